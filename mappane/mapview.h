// CMapView: the map pane of one tab screen. A windowless pane: it draws into the device context
// the control hands to Paint, and takes the mouse and keys of its screen (points in the control
// window's client coordinates).
//
// What it draws, bottom up: the tiles of its MapScreen, the six shown saved routes, the computed
// road route, the map objects, the address word-search pins, the vehicles' marked coordinate,
// the arc region, the zoom box, the distance-measure line, the road route's waypoints, the
// navigation panel, the company logo, the title icons, the progress bar and the zoom level. The
// vehicles and the route history are drawn by their owners in their places of the paint order
// (see Paint). The information balloon is drawn last but the zoom level, while the tool is
// MT_DRAG; presses, releases, moves and the cursor over its box go to it first, and a click on
// the map fills it with what lies under the pointer.
//
// The vehicles are drawn by the screen's selection (the link's Vehicles, a VehiclesOnMap) in their
// place of the paint order.
//
// Owns: its MapScreen (view state and decoded tiles), the navigation panel, the title icon
// bitmaps, the two label fonts, the route display slots, the road route, the arc region, the
// measure line and the information balloon. Borrows: the
// screen's ScreenLink (the event source, the tab screen), which the screen keeps alive while the
// pane lives, and the screen's shown map objects. While initialised the pane is registered with
// the session as the target of its packet handlers (routes shown, zoom to a route, the marked
// address).
//
// Invalidation goes through the event source: Invalidate asks for the pane rectangle,
// InvalidateAll for the whole control; both clear RedrawPending. Without an event source (no host
// window yet) neither does anything.
//
// Threads: UI thread only, except IsTileVisible (see MapScreen).
#pragma once

#include <cstddef>
#include <string>

#include "core/bmpimg.h"
#include "map/mapscreen.h"
#include "mapobjects/mapballoon.h"
#include "mappane/balloonroutehistory.h"
#include "mapobjects/roadroute.h"
#include "mapobjects/savedroutes.h"
#include "routehistory/routehistorydc.h"
#include "mapobjects/sessionport.h"
#include "mappane/arcregion.h"
#include "mappane/mapcontextmenu.h"
#include "mappane/mapobjectpopup.h"
#include "mappane/maptool.h"
#include "mappane/measureline.h"
#include "mappane/navigationpanel.h"
#include "mappane/progressbar.h"
#include "mappane/userlogo.h"
#include "mappane/rectwnd.h"
#include "platform/gdi/gdi.h"
#include "session/screenlink.h"

namespace MapObjects {
class SelectedMapObjects;
}

inline constexpr int kMarkedTextCapacity = 200;
// ZoomToFitRect of a route: at least this wide, no further zoom steps, this margin.
inline constexpr int kRouteFitMinWidthMeters = 5000;
inline constexpr int kRouteFitMarginPixels = 12;
inline constexpr int kMarkedAddressCapacity = 300;
// A click is a release within this many pixels of the press, on both axes.
inline constexpr int kClickTolerance = 4;
inline constexpr BYTE kSavedJpegQuality = 85;
// The proposed name of a saved map image: each of its date and time pieces at most this long,
// the whole name (and a chosen path) shorter than kImageFileNameLength.
inline constexpr std::size_t kImageNamePieceLength = 32;
inline constexpr std::size_t kImageFileNameLength = 260;

// "map ", the date with each character a file name cannot hold turned into '.', a blank, and
// the time with each such character turned into '-'.
std::u16string DefaultImageFileName(const WCHAR* date, const WCHAR* time);
// The image format of the save dialog's type: the second entry JPEG, the third BMP, any other PNG.
int ImageFormatForFilter(int filterIndex);

class CMapView final : public IRectWnd, public ISessionMapPane, public IMapScreenOwner {
 public:
  CMapView();
  ~CMapView() override;
  CMapView(const CMapView&) = delete;
  CMapView& operator=(const CMapView&) = delete;

  // ---- Life cycle ----------------------------------------------------------------------------
  // Attaches the pane to its screen's link (the link's MapPane and Screen become this pane's),
  // loads the title icons and creates the label fonts. Always true.
  bool Init(ScreenLink* link);
  // Releases the GDI resources early (tile slots, icons, fonts, the slider's saved strip).
  void Dispose();

  // ---- The pane in its window (IRectWnd) ------------------------------------------------------
  void Show(bool visible) override;
  // Moves the pane; a new width re-reports the zoom text; any change repaints.
  void SetRect(const RECT& rect) override;
  void InvalidateAll();
  // Draws every layer into dc, clipped to the pane rectangle; dc's clip is restored afterwards.
  void Paint(HDC dc);
  // Paints the pane, without the navigation panel and the title icons, into a bitmap of its size
  // and, with save, writes it to path (format 1 BMP, 3 JPEG at quality 85, 4 PNG). The file is
  // written under a temporary name beside path and renamed over it, so an existing file is only
  // ever replaced whole. False when nothing was painted or, with save, nothing was written.
  bool SaveImage(const WCHAR* path, int format, bool save);
  // Asks for a file name and type through the save-file dialog (PNG, JPEG or BMP; the proposed
  // name is "map " with the date and time) and saves the image there. False when the dialog was
  // cancelled or nothing was written.
  bool SaveImageAs();

  // ---- Marked coordinate ----------------------------------------------------------------------
  void MarkCoordinates(double lon, double lat, const WCHAR* label);
  void CancelMarkCoordinates();
  // Takes the address only for the marked point (compared to four decimals) and a label set.
  void SetMarkedAddress(double lon, double lat, const WCHAR* address);
  void SetLargeIcons(bool large);

  // ---- Tools, mouse and keys ------------------------------------------------------------------
  void SetMapTool(int tool);
  void OnLButtonDown(int x, int y);
  void OnLButtonUp(int x, int y);
  void OnLButtonDblClk(int x, int y);
  void OnMButtonDown(int x, int y);
  void OnMButtonUp(int x, int y);
  void OnMouseMove(int x, int y);
  // notches: the wheel delta divided by 120, positive away from the user.
  void OnMouseWheel(int x, int y, int notches);
  void OnSetCursor(int x, int y);
  // Something was dropped at the point: the shown vehicles within 20 pixels of it (at most 200)
  // reach the host as DragDropOnNode with their ids, comma-separated. Online screens only.
  void OnDropAtPoint(int x, int y);
  // True when the key was handled (the screen may use other keys itself).
  bool OnKeyDown(int virtualKey, int flags) override;

  // ---- Context menu ---------------------------------------------------------------------------
  // A right click at (x, y): finds what lies under the point, has the installed map menu shown
  // and runs the chosen command. userItems: the screen's host items, whose command ids the menu
  // writes.
  void OnContextMenu(int x, int y, UserMenuItem* userItems, int userItemCount);
  // Runs a chosen map-menu command for what lay under (x, y): the vehicle at nodeIndex (-1 none),
  // the saved route (null none), the map object at mapObjectIndex (-1 none). Ids out of range or
  // naming nothing do nothing.
  void OnCommand(int command, int x, int y, int nodeIndex, const MapObjects::RouteRecord* route, int mapObjectIndex,
                 UserMenuItem* userItems, int userItemCount);
  // The vehicle the right click at (x, y) is about, -1 for none: the followed vehicle wherever
  // the click was, else (live screens only) the shown vehicle within 15 px on both axes that is
  // closer than every other candidate on both axes.
  int HitTestVehicle(int x, int y) const;

  // ---- The new map object (the host's seams of the editor) --------------------------------------
  // The edited object's name or icon path (null: empty); the pane repaints.
  void SetNewMapObjectName(const WCHAR* name);
  void SetNewMapObjectImage(const WCHAR* imageName);

  // ---- Routes ---------------------------------------------------------------------------------
  // Adds the saved route to the first free of the six slots (asking for its geometry when it has
  // none) or, with visible false, removes it from every slot; repaints.
  void ShowRoute(int routeIndex, bool visible);
  // Only this route in the slots.
  void ShowOneRoute(int routeIndex);
  // Fits the map to the route, or with -1 to every shown route.
  void ZoomToFitRoutes(int routeIndex);
  // Empties the six slots; repaints.
  void HideRoutes();
  // The map menu's road-route commands (shortest, fastest, delete, undo); false for another id.
  bool OnRoadRouteCommand(int id);
  // The map menu's measure commands (undo the last point, delete the line); false for another id.
  bool OnMeasureCommand(int id);

  // ---- Arc region and measure line (the host's members) ----------------------------------------
  // ArcRegion::Set, then a repaint.
  void DrawArcRegion(double centreLon, double centreLat, int innerRadius, int outerRadius, double startAngle,
                     double endAngle, int red, int green, int blue);
  void CancelArcRegion();
  // Fits the map to the arc region; nothing without one.
  void ZoomToArcRegion();
  // Empties the measure line; repaints.
  void DeleteMeasureDistance();

  // ---- ISessionMapPane and IMapScreenOwner ----------------------------------------------------
  int GetViewId() const override { return ViewId; }
  void Invalidate() override;
  bool IsRedrawPending() const override { return RedrawPending; }
  void SetRedrawPending() override { RedrawPending = true; }
  double GetLastDisplayPLOGTime() const override { return LastDisplayPLOGTime; }
  void SetLastDisplayPLOGTime(double seconds) override { LastDisplayPLOGTime = seconds; }
  // With the host's progress bar enabled: places the bar at the pane's top right and sets its
  // percentage; otherwise nothing, not even the stored percentage.
  void SetProgress(int percent) override;
  // The drawing's unit titles and the screen's route-history list table, rebuilt from the rows.
  void InitRouteHistoryColumns() override { RouteHistoryDraw.InitColumnTitles(Link); }
  IRouteHistoryDrawing* GetRouteHistoryDrawing() override { return &RouteHistoryDraw; }
  bool IsTileVisible(const WCHAR* mapName, int zoom, int x, int y) const override {
    return Screen.IsTileVisible(mapName, zoom, x, y);
  }
  bool IsMapSelected(const WCHAR* mapName) const override { return Screen.IsMapSelected(mapName); }
  int GetZoom() const override { return Screen.Zoom; }
  void ResetTile(int zoom, int x, int y) override { Screen.ResetTile(zoom, x, y); }
  void ResetAllTiles() override { Screen.ResetAllTiles(); }
  void ResetMapObjectPopup() override { Editor.ResetIconList(); }
  IDrovikanEventSource* GetEventSource() override { return Link != nullptr ? Link->EventSource : nullptr; }
  // A BSTR copy of the text posted to the hidden window as HWM_ZOOM_CHANGED with the event
  // source; the copy is freed here when it cannot be posted.
  bool PostZoomChange(const WCHAR* text) override;

  // ---- State ----------------------------------------------------------------------------------
  // The pane's rectangle, view state, visible, capture and focus flags are those of IRectWnd,
  // which the screen sets through the pane base.

  MapScreen Screen;
  MapToolState Tool;
  SE::NavigationPanel NavPanel;
  ProgressBar Progress;
  UserLogo Logo;
  ArcRegion Arc;
  MeasureLine Measure;
  bool LineSavePending = false;
  bool OnlineMode = true;
  // The screen's route history on the map and its playback (drawn when not in online mode).
  RouteHistory::RouteHistoryDC RouteHistoryDraw;
  bool ShowFullScreenItem = true;
  bool ShowNewWindowItem = true;
  bool Dragging = false;
  int DragStartX = 0;
  int DragStartY = 0;
  int DragLastX = 0;
  int DragLastY = 0;
  bool Panning = false;
  int PanStartX = 0;
  int PanStartY = 0;
  int PanLastX = 0;
  int PanLastY = 0;
  bool Marked = false;
  double MarkedLon = 0;
  double MarkedLat = 0;
  WCHAR MarkedText[kMarkedTextCapacity] = {};
  WCHAR MarkedAddress[kMarkedAddressCapacity] = {};
  HFONT MarkFont = nullptr;
  HFONT MarkFontBold = nullptr;
  double LastDisplayPLOGTime = 0;
  bool ViewModeIconsVisible = true;
  ScreenLink* Link = nullptr;
  bool RedrawPending = false;
  int ViewId = 0;
  RECT ViewModeIconRect{0, 0, 0, 0};
  RECT CloseIconRect{0, 0, 0, 0};
  BmpImage RestoreIcon;
  BmpImage MaximizeIcon;
  BmpImage CloseIcon;
  RECT PreviousRect{0, 0, 0, 0};
  MapObjects::RouteDisplay ShownRoutes[MapObjects::kSavedRouteSlots];
  MapObjects::RouteDisplay ComputedRoute;
  MapObjects::RoadRoute Road;
  // The screen's shown map objects; null or empty: every visible object is drawn.
  const MapObjects::SelectedMapObjects* ShownObjects = nullptr;
  MapObjects::MapBalloon Balloon;
  // The map-object editor of this pane: its popup window while open, and the new object it builds
  // (drawn with the map objects while the window is open or the host drives it).
  MapObjectPopup Editor{*this};
  // The route-history points a click lists on a route-history screen: the pane's own drawing's
  // unless replaced (null lists none). Borrowed.
  MapObjects::IBalloonRouteHistory* BalloonRouteHistory = &balloonRouteHistory_;

 private:
  // The session's packet handlers acting on this pane.
  class SessionActions final : public MapObjects::IMapPaneActions {
   public:
    explicit SessionActions(CMapView& pane) : pane_(pane) {}
    int GetViewId() const override { return pane_.ViewId; }
    void Invalidate() override { pane_.Invalidate(); }
    int LongitudeToX(double longitude) const override { return pane_.Screen.LongitudeToX(longitude); }
    int LatitudeToY(double latitude) const override { return pane_.Screen.LatitudeToY(latitude); }
    void ShowBalloonText(int x, int y, const WCHAR* text) override {
      pane_.Balloon.ShowText(x, y, text);
      pane_.Invalidate();
    }
    void SetMarkedAddress(double longitude, double latitude, const WCHAR* text) override {
      pane_.SetMarkedAddress(longitude, latitude, text);
    }
    void ZoomToFitRect(double minLongitude, double maxLongitude, double minLatitude, double maxLatitude,
                       int minWidthMeters, int minSteps, int marginPixels) override;
    int ShowRoute(int routeIndex, bool temporary) override;
    void DropRoute(int routeIndex) override;
    // The editor popup's list page follows the store (the host's own objects, with negative ids,
    // are never listed); its icon chooser shows arrived icons.
    void InsertMapObjectRow(int index, const MapObjects::MapObject& object) override {
      if (object.Id >= 0) pane_.Editor.AddListRow(index, object, true);
    }
    void RemoveMapObjectRow(int index) override { pane_.Editor.RemoveListRow(index, true); }
    void RedrawMapObjectPopup() override { pane_.Editor.InvalidateChooser(); }
    void ReloadCompanyLogo() override { pane_.Logo.Reload(); }
    void RemoveCompanyLogo() override { pane_.Logo.Remove(); }

   private:
    CMapView& pane_;
  };
  SessionActions sessionActions_{*this};
  PaneBalloonRouteHistory balloonRouteHistory_{RouteHistoryDraw};

  IDrovikanEventSource* Events() const { return Link != nullptr ? Link->EventSource : nullptr; }
  void LoadTitleIcons(bool large);
  void DestroyTitleIcons();
  void DeleteFonts();
  bool PanelShown() const;

  // The off-screen rendering of SaveImage; the caller deletes the bitmap. Null when it fails.
  HBITMAP RenderImage();

  // Paint steps.
  void DrawLogo(HDC dc);
  void SetPaneClip(HDC dc, HRGN* saved);
  void DrawRoutes(HDC dc, const GeoRect& bounds);
  void DrawMapObjects(HDC dc);
  void DrawWordSearchPins(HDC dc);
  void DrawMarkedCoordinate(HDC dc);
  void DrawZoomBoxAtPointer(HDC dc);
  void DrawTitleIcons(HDC dc);
  void DrawZoomLevel(HDC dc);
  // The road route was saved as a route and the server showed it: the line, the waypoints and the
  // computed route are dropped and the tool goes back to MT_DRAG.
  void EndLineSave();

  // Map-menu command groups.
  void OnUserItemCommand(int command, int x, int y, int nodeIndex, int mapObjectIndex, const UserMenuItem* items,
                         int count);
  void OnMapSourceCommand(int index);
  void OnAttributeLabelCommand(int command);
  void OpenRouteHistoryPeriod(const RouteHistoryPeriod& period, const CNode& node);
  void RunFixedCommand(int command, int nodeIndex, const MapObjects::RouteRecord* route, int mapObjectIndex);
  // Sends the road route with its computed geometry as a new saved route ("U587,9").
  void SaveRoadRouteAsRoute();
  // The shown route history (one segment) saved on the server as a route named "Route" and now.
  void SaveRouteHistoryAsRoute();
  // Asks, then asks the server to delete the saved route ("U847"); the reply removes it.
  void AskToDeleteSavedRoute(const MapObjects::RouteRecord& route);

  // Mouse helpers.
  bool OnTitleIconDown(int x, int y);
  bool OnPanelUp(int x, int y);
  void EndDrag(int x, int y, bool click);
  void OnClick(int x, int y);
  void OpenBalloon(int x, int y);
  bool OverBalloon(int x, int y) const { return Balloon.Main.HasRows() && Balloon.Main.InBox(x, y); }
  void FollowWordSearch();
};

// Asks the host to open the vehicle's route history for a period of the route-history menus:
// from the period's start (midnight for a period of days) to 23:59 today, over the maps the
// flags select.
void OpenRouteHistoryForPeriod(IDrovikanEventSource& events, const CNode& vehicle, const RouteHistoryPeriod& period,
                               const bool (&maps)[kMapSourceCount]);

// Whether the point lies in the rectangle (left and top edges in, right and bottom out).
inline bool PointInRect(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }
