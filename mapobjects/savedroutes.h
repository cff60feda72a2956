// Saved routes and the computed road route on a map pane: RouteDisplay, one display slot of a
// pane (the pane holds six for saved routes and one for the computed route), and SavedRoutes,
// the drawing and hit test of a slot's route from the session's route table.
//
// A slot caches its route's segments projected at one zoom level, so that panning only shifts
// the cached pixels by the movement of the first point; the projection is redone when the zoom
// changes or the route changes size. The label segment is chosen once per slot, until Reset.
//
// The route table is the session's (borrowed for each call; tests pass their own). UI thread,
// inside the pane's paint and right click.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "map/projection.h"
#include "mapobjects/routetable.h"
#include "platform/gdi/gdi.h"

class MapScreen;

namespace MapObjects {

inline constexpr int kSavedRouteSlots = 6;
inline constexpr int kSmallRoutePixels = 30;   // routes smaller than this in both directions...
inline constexpr int kSmallRouteTopLevels = 2; // ...are drawn only at the top two zoom levels
inline constexpr int kDefaultRoutePenWidth = 4;
inline constexpr int kRouteHitMargin = 5;
inline constexpr int kRouteLabelCapacity = 80;
inline constexpr COLORREF kRouteLabelText = RGB(0, 128, 128);

struct SegmentPixels {
  std::int32_t X1 = 0;
  std::int32_t Y1 = 0;
  std::int32_t X2 = 0;
  std::int32_t Y2 = 0;
};

// One display slot of a map pane. A plain member of the pane: default-constructed empty.
struct RouteDisplay {
  std::int32_t RouteIndex = -1;          // saved route shown here, -1 none
  std::int32_t ComputedRouteIndex = -1;  // road-route result shown here, -1 none
  std::vector<SegmentPixels> Cache;      // the segments at CachedZoom
  std::int32_t CacheSize = 0;
  std::int32_t ReservedCount = 0;
  std::int32_t CachedZoom = -1;          // -1: stale
  POINT Anchor{0, 0};                    // pixel of the first point when the cache was made
  RECT LabelBox{0, 0, 0, 0};
  std::int32_t LabelSegment = -1;        // -1: not chosen yet

  // Frees the cache and makes n zeroed entries (cache size n, reserved 0, zoom stale); false
  // (no cache) when memory runs out.
  bool AllocateSegments(std::int32_t n);
  // Frees the cache, both indexes and the label segment -1, the label box empty.
  void Reset();
};

// The session's route table.
RouteTable& SessionRoutes();

class SavedRoutes {
 public:
  // The slot's saved route, when its index is valid and the route has a name and a segment.
  static void DrawShownRoute(HDC dc, MapScreen& view, const GeoRect& bounds, RouteDisplay& slot,
                             RouteTable& routes = SessionRoutes());
  // The slot's computed route, when its index is valid.
  static void DrawRouteAt(HDC dc, MapScreen& view, const GeoRect& bounds, RouteDisplay& slot,
                          RouteTable& routes = SessionRoutes());
  // Culls (the route's box against the view, and routes under 30 x 30 pixels below the top two
  // zoom levels), draws the segments from the slot's cache and the label. A pen width below 1
  // becomes 4 in the record.
  static void DrawRoute(HDC dc, MapScreen& view, const GeoRect& bounds, RouteDisplay& slot, RouteRecord& route,
                        const RouteTable& routes = SessionRoutes());
  // The slot's saved route when the point is on its label or within the pen width of a segment;
  // null for a computed route, a slot without cache or an index outside the table.
  static RouteRecord* HitTest(int x, int y, MapScreen& view, const RouteDisplay& slot,
                              RouteTable& routes = SessionRoutes());
  // The route's geometry from its cache file, else the geometry request.
  static void LoadRoutePoints(RouteRecord* route, std::int32_t screenId);

  // The label drawn for the route: a computed route's distance ("" below 1 m), a saved route's
  // name with its distance on a second line when it has one.
  static std::u16string LabelText(const RouteRecord& route);
  // Whether the route's box and the view's rectangle overlap (exposed for the tests).
  static bool Overlaps(const RouteRecord& route, const GeoRect& bounds);
  // The segment that carries the label: nearest the box's centre, the earliest on ties.
  static std::int32_t ChooseLabelSegment(const RouteRecord& route);
};

}  // namespace MapObjects
