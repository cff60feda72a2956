// OffscreenMapView: a map view without a window. It owns a MapScreen and a bitmap of the view's
// size, takes part in the session as a map pane (the tile filter asks it which tiles are still
// visible), paints its tiles into the bitmap and writes the bitmap as a PNG file. The host
// program uses it for map snapshots. UI thread, except IsTileVisible (see MapScreen).
#pragma once

#include "map/mapscreen.h"
#include "session/screenlink.h"

class OffscreenMapView final : public ISessionMapPane, public IMapScreenOwner {
 public:
  OffscreenMapView(int width, int height, int viewId);
  ~OffscreenMapView() override;
  OffscreenMapView(const OffscreenMapView&) = delete;
  OffscreenMapView& operator=(const OffscreenMapView&) = delete;

  MapScreen& Screen() { return screen_; }
  // Paints the tiles (white when the view cannot be painted); false without a bitmap.
  bool Paint();
  // The bitmap as a PNG file; false when it cannot be written.
  bool SavePng(const WCHAR* path) const;
  // No tile request is waiting in the tile queue.
  static bool TilesSettled();

  // ISessionMapPane and IMapScreenOwner.
  int GetViewId() const override { return viewId_; }
  void Invalidate() override {}
  bool IsRedrawPending() const override { return false; }
  void SetRedrawPending() override {}
  double GetLastDisplayPLOGTime() const override { return 0; }
  void SetLastDisplayPLOGTime(double) override {}
  void SetProgress(int) override {}
  void InitRouteHistoryColumns() override {}
  IRouteHistoryDrawing* GetRouteHistoryDrawing() override { return nullptr; }
  bool IsTileVisible(const WCHAR* mapName, int zoom, int x, int y) const override;
  bool IsMapSelected(const WCHAR* mapName) const override { return screen_.IsMapSelected(mapName); }
  int GetZoom() const override { return screen_.Zoom; }
  void ResetTile(int zoom, int x, int y) override { screen_.ResetTile(zoom, x, y); }
  void ResetAllTiles() override { screen_.ResetAllTiles(); }
  IDrovikanEventSource* GetEventSource() override { return nullptr; }
  bool PostZoomChange(const WCHAR*) override { return true; }

 private:
  MapScreen screen_;
  int width_;
  int height_;
  int viewId_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
};
