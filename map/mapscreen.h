// MapScreen: the geometry and state of one map view (rectangle, zoom level, centre, the map
// sources it shows, the decoded tiles held for painting, the zoom box, the last zoom text), its
// coordinate conversions, navigation and tile painting. Each map pane owns one.
//
// Threads: UI thread only, except IsTileVisible, which HTTP worker threads call: it reads the
// painted range, the painted zoom and the selection flags, each an atomic value, and the
// source table through MapManager::HasMapNamed. A stale answer costs one needless or one missed
// download, which a later paint corrects.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "map/mapmanager.h"
#include "map/projection.h"
#include "map/tileonscreen.h"
#include "platform/gdi/gdi.h"
#include "platform/win/wintypes.h"

class IDrovikanEventSource;

// The pane that owns a MapScreen, as the screen needs it.
class IMapScreenOwner {
 public:
  virtual ~IMapScreenOwner() = default;
  virtual int GetViewId() const = 0;
  virtual void Invalidate() = 0;
  virtual IDrovikanEventSource* GetEventSource() = 0;
  // Hands the zoom text to the host (HWM_ZOOM_CHANGED with a BSTR copy); false when it could not
  // be posted (the copy is then freed by the owner).
  virtual bool PostZoomChange(const WCHAR* text) = 0;
};

inline constexpr int kZoomTextCapacity = 32;
inline constexpr int kSlotGrowth = 50;

class MapScreen {
 public:
  MapScreen() = default;
  ~MapScreen() { Dispose(); }
  MapScreen(const MapScreen&) = delete;
  MapScreen& operator=(const MapScreen&) = delete;

  // ---- Life cycle ----------------------------------------------------------------------------
  // Initial screen at zoom 6, PendingDefaultView set, selection from the sources' IsSelected;
  // the screen joins the process-wide list that UpdateMapSources and the tile notices walk.
  void Init();
  void SetOwner(IMapScreenOwner* owner) { Owner = owner; }
  void SetClientRect(const RECT& rect) { Rect = rect; }
  // Releases every slot and leaves the process-wide list.
  void Dispose();

  // ---- Projection of this view ---------------------------------------------------------------
  std::int32_t SetZoomIndex(int z);
  std::int32_t LongitudeToX(double lon) const;
  std::int32_t LatitudeToY(double lat) const;
  double XToLongitude(int x) const;
  double YToLatitude(int y) const;
  // Normalises the centre longitude into [-180, 180] (bounds shifted alike).
  bool GetViewBounds(GeoRect* bounds);
  int GetZoomLevelCount() const;
  std::int32_t GetViewWidthInMeters();
  int GetClosestZoom(double distance, bool strict) const;
  int GetClosestZoomY(double distance, bool strict) const;
  int GetClosestZoomXY(double distance, bool strict) const;

  // ---- Navigation ----------------------------------------------------------------------------
  void SetView(int zoom, double lon, double lat);
  void SetInitialScreen(double lon, double lat, int widthMeters);
  void ZoomInitialScreen();
  void ZoomToDistance(int meters, bool strict);
  void ScaleView(double factor);
  void ScaleViewAt(int x, int y, double factor);
  void ZoomAtPoint(int x, int y, int steps);
  // SetView (zoom + n) about the current centre (the level is clamped there).
  void ZoomStep(int n) { SetView(Zoom + n, CenterLon, CenterLat); }
  void PanByPixels(int dx, int dy);
  void MoveUp();
  void MoveDown();
  void MoveLeft();
  void MoveRight();
  void ZoomToFitRect(const GeoRect& rect, int minWidthMeters, int minSteps, int marginPx);
  void ZoomToPixelRect(const RECT& box, int x, int y, int minSteps);
  void SaveViewAsInitialScreen();
  bool IsInView(double lon, double lat, int marginX, int marginY) const;
  void FireMapClickAt(int x, int y);
  void NotifyZoomChange(bool force);

  // ---- Map sources of the view ---------------------------------------------------------------
  void SelectMap(const WCHAR* mapId, bool selected);
  void SelectMapByName(const WCHAR* mapName, bool selected);
  void SetSelectedMaps(const BYTE* flags);
  void SendSelectedMaps();
  bool IsMapSelected(const WCHAR* mapName) const;
  const WCHAR* GetSelectedMapName() const;
  bool IsSlotSelected(int slot) const { return SelectedMaps[slot].load(std::memory_order_relaxed); }

  // ---- Zoom box ------------------------------------------------------------------------------
  void SetZoomBox(HDC dc, int x0, int y0, int x1, int y1, const RECT& clip);
  void ClearZoomBox(HDC dc);
  bool GetZoomBox(RECT* box) const;
  void DrawZoomBox(HDC dc, const RECT& box);

  // ---- Tiles ---------------------------------------------------------------------------------
  bool PaintTiles(HDC dc, GeoRect* bounds);
  int GetFreeMapImageOnScreen(HDC dc, int zoom, int x, int y, bool request);
  int FindTileOnScreen(int zoom, int x, int y) const;
  void ResetTile(int zoom, int x, int y);
  void ResetAllTiles();
  // Any thread.
  bool IsTileVisible(const WCHAR* mapName, int zoom, int x, int y) const;
  int GetSlotCount() const { return static_cast<int>(Slots.size()); }
  const TileOnScreen& GetSlot(int index) const { return Slots[static_cast<std::size_t>(index)]; }

  // ---- State (fields in their fixed order) --------------------------------------------------
  IMapScreenOwner* Owner = nullptr;
  std::atomic<bool> SelectedMaps[kMapSourceCount] = {};
  bool PendingDefaultView = false;
  RECT Rect{0, 0, 0, 0};
  std::atomic<std::int32_t> PaintedZoom{-1};
  std::atomic<std::int32_t> PaintedTiles[4] = {};
  std::vector<TileOnScreen> Slots;
  std::int32_t Zoom = -1;
  double CenterLon = 0;
  std::int32_t CenterWorldX = 0;
  double CenterLat = 0;
  std::int32_t CenterWorldY = 0;
  RECT ZoomBox{-1, 0, 0, 0};
  WCHAR LastZoomText[kZoomTextCapacity] = {};

 private:
  struct WidthCache {
    std::int32_t marker = 0;
    double degreesPerTile = 0;
    RECT rect{0, 0, 0, 0};
    double lon = 0;
    double lat = 0;
    std::int32_t meters = 0;
  };

  void InvalidateOwner();
  void SetCenter(double lon, double lat);
  int ViewIdOfOwner() const;
  bool LoadSourceIntoSlot(HDC dc, TileOnScreen& slot, const MapSource& source, int zoom, int x, int y, bool* drawn);

  WidthCache widthCache_;
  bool registered_ = false;
};

// The zoom text of a view width: "4999 m", "7.5 km" (locale decimal), "12 km". Returns the length.
int FormatZoomText(WCHAR* out, int capacity, int meters);

// The process-wide list of initialised map screens (UI thread).
void ForEachMapScreen(void (*visit)(MapScreen& screen, void* context), void* context);
// Every screen whose PendingDefaultView is set shows the initial screen; every screen takes the
// sources' IsSelected flags and drops its tiles (C617, and the host's RemoveMap).
void UpdateMapSources();
// A tile of a source was stored: every screen at that zoom that selects the source drops its
// slot of the tile and redraws.
void NotifyTileCached(const WCHAR* mapName, int zoom, int x, int y);
// Every screen that shows the map at the zoom repaints (and so asks for the tiles it lacks).
void RepaintScreensShowing(const WCHAR* mapName, int zoom);
// The cache expiry of every tenth tick: screens showing a cleared source drop their tiles.
void AgeTileCaches();
