// ScreenLink: what each tab screen registers with the session so that server events reach it,
// and the narrow views of the screen's parts that the session calls. The screen's owners (the
// map pane, the route-history drawing, the route-history data) live in layers above the session
// and implement these interfaces; the session only borrows them.
//
// Threads: every call here is made on the UI thread, except ISessionMapPane::IsTileVisible, which
// the HTTP worker threads call while the UI thread may repaint (its answer may be stale, never
// unsafe: the pane keeps its painted tile range in atomics).
#pragma once

#include "platform/win/wintypes.h"

class IDrovikanEventSource;
class TabScreen;
class MapScreen;

// A screen's vehicle selection (VehiclesOnMap) as the session sees it.
class ISessionVehicleSelection {
 public:
  virtual ~ISessionVehicleSelection() = default;
  // True when the screen shows the vehicle at that position of the vehicle table.
  virtual bool IsNodeShown(int nodeIndex) const = 0;
  // True when the selection shows the vehicle. Sets *repaint when the pane must be repainted
  // (a vehicle followed alone is also kept in view).
  virtual bool TrackNode(int nodeIndex, bool* repaint) = 0;
  // The vehicle the screen follows alone (its first criteria entry is one vehicle), or -1.
  virtual int GetFollowedNode() const = 0;
};

// The route-history drawing of a map pane (RouteHistoryDC).
class IRouteHistoryDrawing {
 public:
  virtual ~IRouteHistoryDrawing() = default;
  // The first value of the pane's route-history drawing (the host's RHMode); 0 zooms to the
  // track after a download, any other value animates it.
  virtual int GetMode() const = 0;
  // Stops the animation timer, deletes the drawing's bitmap and zeroes the drawing state; the
  // mode is kept.
  virtual void Clear() = 0;
  // True when the timer id is the drawing's animation timer (the animation then advances).
  virtual bool OnTimer(UINT_PTR timerId) = 0;
  // Rewinds to the first row, zooms to the track and restarts the timer.
  virtual void StartAnimation() = 0;
  // Zooms the map to the bounding box of the valid route-history points.
  virtual void ZoomToFit() = 0;
};

// A screen's route-history data (RouteHistoryDownload).
class IRouteHistoryData {
 public:
  virtual ~IRouteHistoryData() = default;
  // Turns a reply body (lines at CR LF, not terminated) into the screen's rows and statistics.
  virtual void ParseReply(const char* body, int length) = 0;
  // Clears rows and statistics and resets the pane's route-history state.
  virtual void Clear() = 0;
};

// A screen's map pane (CMapView) as the session sees it.
class ISessionMapPane {
 public:
  virtual ~ISessionMapPane() = default;
  // The process-unique map-view id given at construction; requests made for the pane carry it.
  virtual int GetViewId() const = 0;
  // Repaints the pane on the next pass.
  virtual void Invalidate() = 0;
  // The pane asked to be redrawn after the tick (RedrawPending); reading clears nothing.
  virtual bool IsRedrawPending() const = 0;
  // Asks for a repaint after the tick.
  virtual void SetRedrawPending() = 0;
  // When the pane last raised DisplayPLOG (process clock seconds; 0 at start).
  virtual double GetLastDisplayPLOGTime() const = 0;
  virtual void SetLastDisplayPLOGTime(double seconds) = 0;
  virtual void SetProgress(int percent) = 0;
  virtual void InitRouteHistoryColumns() = 0;
  // Borrowed; may be null.
  virtual IRouteHistoryDrawing* GetRouteHistoryDrawing() = 0;
  // The map screen's tile state, for the tile filter and the cache ageing.
  virtual bool IsTileVisible(const WCHAR* mapName, int zoom, int x, int y) const = 0;
  virtual bool IsMapSelected(const WCHAR* mapName) const = 0;
  virtual int GetZoom() const = 0;
  virtual void ResetTile(int zoom, int x, int y) = 0;
  virtual void ResetAllTiles() = 0;
  // The map-object icon list changed: the pane's map-object editor popup, when it has one,
  // rebuilds its icon list with no filter. A pane without the popup does nothing.
  virtual void ResetMapObjectPopup() {}
};

// One registered screen. Every pointer may be null; none is owned. The screen keeps the record
// alive while it is registered and unregisters it before it goes.
struct ScreenLink {
  ISessionMapPane* MapPane = nullptr;
  MapScreen* Screen = nullptr;
  ISessionVehicleSelection* Vehicles = nullptr;
  IDrovikanEventSource* EventSource = nullptr;
  IRouteHistoryData* RouteHistory = nullptr;
  TabScreen* Tab = nullptr;
};
