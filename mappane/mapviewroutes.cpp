// The map pane's routes and map objects: the six shown saved routes, the computed road route with
// its waypoints and commands, the map-object layer, and what the session's packet handlers do
// on the pane.
#include <algorithm>

#include "core/inisettings.h"
#include "mapobjects/selectedmapobjects.h"
#include "mapobjects/sessionbinding.h"
#include "mappane/mapview.h"
#include "session/vehicletables.h"

namespace {

using MapObjects::RouteDisplay;
using MapObjects::RouteRecord;
using MapObjects::SavedRoutes;
using MapObjects::SessionRoutes;

// A named route of the store that is not the computed road route (temporary flag 1).
bool IsSavedRoute(const RouteRecord* route) { return route != nullptr && !route->IsFree() && route->Temporary != 1; }

// The bounds of a route's box as the map screen fits them; false for a box of all 0.
bool RouteBounds(const RouteRecord& route, GeoRect* bounds) {
  if (route.MinLongitude == 0 && route.MaxLongitude == 0 && route.MinLatitude == 0 && route.MaxLatitude == 0) {
    return false;
  }
  *bounds = GeoRect{route.MinLongitude, route.MaxLatitude, route.MaxLongitude, route.MinLatitude};
  return true;
}

void Merge(GeoRect& into, const GeoRect& box, bool first) {
  if (first) {
    into = box;
    return;
  }
  into.west = std::min(into.west, box.west);
  into.east = std::max(into.east, box.east);
  into.north = std::max(into.north, box.north);
  into.south = std::min(into.south, box.south);
}

}  // namespace

// ---- Paint steps ----------------------------------------------------------------------------

void CMapView::DrawRoutes(HDC dc, const GeoRect& bounds) {
  for (RouteDisplay& slot : ShownRoutes) SavedRoutes::DrawShownRoute(dc, Screen, bounds, slot);
  if (Road.Count() > 0) SavedRoutes::DrawRouteAt(dc, Screen, bounds, ComputedRoute);
}

void CMapView::DrawMapObjects(HDC dc) {
  const IniSettings& settings = GetIniSettings();
  if (settings.ShowBuildingRegion == 0) return;
  const CNode* followed = nullptr;
  if (Link != nullptr && Link->Vehicles != nullptr) followed = GetVehicleTables().Nodes.Get(Link->Vehicles->GetFollowedNode());
  MapObjects::MapObjectStore& store = MapObjects::GetSessionTables().Store;
  const bool labels = settings.ShowBuildingRegionLabels != 0;
  // The editor's selected record is highlighted and the object it builds drawn over the others.
  const std::int32_t selected = Editor.SelectedRecord();
  const MapObjects::MapObject& edited = Editor.ReadControls();
  const bool drawEdited = Editor.ShowsEditedObject();
  if (ShownObjects != nullptr && ShownObjects->ShownCount() > 0) {
    store.DrawListed(dc, Screen, selected, &edited, drawEdited, followed, labels, ShownObjects->Shown().data(),
                     ShownObjects->ShownCount());
  } else {
    store.DrawVisible(dc, Screen, selected, &edited, drawEdited, followed, labels);
  }
}

// ---- Shown routes ---------------------------------------------------------------------------

void CMapView::ShowRoute(int routeIndex, bool visible) {
  if (routeIndex < 0 || routeIndex >= SessionRoutes().Count()) return;
  for (RouteDisplay& slot : ShownRoutes) {
    if (slot.RouteIndex == routeIndex) slot.Reset();
  }
  if (visible) {
    RouteRecord* route = SessionRoutes().GetAt(routeIndex);
    auto free = std::find_if(std::begin(ShownRoutes), std::end(ShownRoutes),
                             [](const RouteDisplay& slot) { return slot.RouteIndex == -1; });
    // With all six slots in use, or for a computed road route (it has its own slot) or a free
    // record, nothing is shown and nothing is loaded.
    if (free != std::end(ShownRoutes) && IsSavedRoute(route)) {
      free->Reset();
      free->RouteIndex = routeIndex;
      if (route->Count == 0) SavedRoutes::LoadRoutePoints(route, ViewId);
    }
  }
  Invalidate();
}

void CMapView::ShowOneRoute(int routeIndex) {
  for (RouteDisplay& slot : ShownRoutes) slot.Reset();
  ShowRoute(routeIndex, true);
}

void CMapView::HideRoutes() {
  for (RouteDisplay& slot : ShownRoutes) slot.Reset();
  Invalidate();
}

void CMapView::ZoomToFitRoutes(int routeIndex) {
  GeoRect fit{};
  bool any = false;
  if (routeIndex == -1) {
    for (const RouteDisplay& slot : ShownRoutes) {
      const RouteRecord* route = SessionRoutes().GetAt(slot.RouteIndex);
      GeoRect box{};
      if (slot.RouteIndex < 0 || !IsSavedRoute(route) || !RouteBounds(*route, &box)) continue;
      Merge(fit, box, !any);
      any = true;
    }
  } else {
    // One route by its index, shown or not.
    const RouteRecord* route = routeIndex >= 0 ? SessionRoutes().GetAt(routeIndex) : nullptr;
    if (!IsSavedRoute(route)) return;
    any = RouteBounds(*route, &fit);
  }
  if (any) Screen.ZoomToFitRect(fit, kRouteFitMinWidthMeters, 0, kRouteFitMarginPixels);
  Invalidate();
}

// ---- The road route -------------------------------------------------------------------------

bool CMapView::OnRoadRouteCommand(int id) {
  switch (id) {
    case MapObjects::kCommandShortestRoute:
    case MapObjects::kCommandFastestRoute:
      Road.RequestRoute(id == MapObjects::kCommandFastestRoute, ViewId, MapObjects::SessionRoadRouteRequests());
      SetMapTool(MapTools::MT_DRAG);
      return true;
    case MapObjects::kCommandDeleteRoute:
      Road.FreePoints();
      if (RouteRecord* computed = SessionRoutes().GetAt(ComputedRoute.ComputedRouteIndex)) {
        if (computed->Temporary != 0) computed->Clear();
      }
      ComputedRoute.Reset();
      Invalidate();
      return true;
    case MapObjects::kCommandUndoWaypoint:
      if (Road.RemoveLast()) Invalidate();
      return true;
    default:
      return false;
  }
}

bool CMapView::OnMeasureCommand(int id) {
  switch (id) {
    case kCommandUndoMeasurePoint:
      Measure.RemoveLast();
      Invalidate();
      return true;
    case kCommandDeleteMeasure:
      Measure.Clear();
      Invalidate();
      return true;
    default:
      return false;
  }
}

void CMapView::DrawArcRegion(double centreLon, double centreLat, int innerRadius, int outerRadius, double startAngle,
                             double endAngle, int red, int green, int blue) {
  Arc.Set(centreLon, centreLat, innerRadius, outerRadius, startAngle, endAngle, red, green, blue);
  Invalidate();
}

void CMapView::CancelArcRegion() {
  Arc.Reset();
  Invalidate();
}

void CMapView::ZoomToArcRegion() {
  Arc.ZoomTo(Screen);
  Invalidate();
}

void CMapView::DeleteMeasureDistance() {
  Measure.Clear();
  Invalidate();
}

void CMapView::EndLineSave() {
  if (RouteRecord* computed = SessionRoutes().GetAt(ComputedRoute.ComputedRouteIndex)) {
    if (computed->Temporary == 1) computed->Clear();
  }
  LineSavePending = false;
  Measure.Clear();
  Road.FreePoints();
  ComputedRoute.Reset();
  SetMapTool(MapTools::MT_DRAG);
}

// ---- What the session's handlers do on the pane ---------------------------------------------

void CMapView::SessionActions::ZoomToFitRect(double minLongitude, double maxLongitude, double minLatitude,
                                             double maxLatitude, int minWidthMeters, int minSteps,
                                             int marginPixels) {
  pane_.Screen.ZoomToFitRect(GeoRect{minLongitude, maxLatitude, maxLongitude, minLatitude}, minWidthMeters,
                             minSteps, marginPixels);
  pane_.Invalidate();
}

int CMapView::SessionActions::ShowRoute(int routeIndex, bool temporary) {
  // A route shown by the server replaces the route history shown before.
  if (pane_.Link != nullptr && pane_.Link->RouteHistory != nullptr) pane_.Link->RouteHistory->Clear();
  if (pane_.LineSavePending) pane_.EndLineSave();
  int released = -1;
  if (temporary) {
    released = pane_.ComputedRoute.ComputedRouteIndex;
    pane_.ComputedRoute.Reset();
    pane_.ComputedRoute.ComputedRouteIndex = routeIndex;
  } else {
    pane_.ShownRoutes[0].Reset();
    pane_.ShownRoutes[0].RouteIndex = routeIndex;
  }
  pane_.Invalidate();
  return released;
}

void CMapView::SessionActions::DropRoute(int routeIndex) {
  for (RouteDisplay& slot : pane_.ShownRoutes) {
    if (slot.RouteIndex == routeIndex) slot.Reset();
  }
  if (pane_.ComputedRoute.ComputedRouteIndex == routeIndex) pane_.ComputedRoute.Reset();
  pane_.Invalidate();
}
