// A map pane as the session sees it that shows nothing: no redraw pending, no tile visible and no
// map selected, no route-history drawing, and a last displayed report at time 0, so no display is
// held back. It counts its invalidations. A test derives from it and overrides what it watches.
#pragma once

#include "session/screenlink.h"

class StubMapPane : public ISessionMapPane {
 public:
  explicit StubMapPane(int viewId, int zoom = 10) : viewId_(viewId), zoom_(zoom) {}

  int GetViewId() const override { return viewId_; }
  void Invalidate() override { ++invalidations; }
  bool IsRedrawPending() const override { return false; }
  void SetRedrawPending() override {}
  double GetLastDisplayPLOGTime() const override { return 0; }
  void SetLastDisplayPLOGTime(double) override {}
  void SetProgress(int) override {}
  void InitRouteHistoryColumns() override {}
  IRouteHistoryDrawing* GetRouteHistoryDrawing() override { return nullptr; }
  bool IsTileVisible(const WCHAR*, int, int, int) const override { return false; }
  bool IsMapSelected(const WCHAR*) const override { return false; }
  int GetZoom() const override { return zoom_; }
  void ResetTile(int, int, int) override {}
  void ResetAllTiles() override {}

  int invalidations = 0;

 private:
  int viewId_;
  int zoom_;
};
