/*
 * Draws the route of one display slot onto a map pane and tells whether a click lands on it. The
 * entry points for the saved and the computed route look up the record and meet in DrawRoute,
 * which culls, refreshes the slot's pixel cache, strokes the lines and writes the label. HitTest
 * works from what that drawing left in the slot: the cached pixels, the anchor and the label
 * rectangle. A slot that has not been drawn since its last Reset therefore gives no hit.
 */
#include "mapobjects/savedroutes.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include "core/texttable.h"
#include "core/texttablekeys.h"
#include "core/uifonts.h"
#include "map/mapscreen.h"
#include "mapobjects/sessionbinding.h"

namespace MapObjects {

namespace {

// In degrees the two parts of a distance add up to a few hundred at most, far below the starting
// sum of 2e7, so the first segment examined is taken.
constexpr double kLabelBestStart = 1e7;

std::u16string Decimal(std::int32_t value) {
  std::u16string text;
  for (char c : std::to_string(value)) text += static_cast<WCHAR>(c);
  return text;
}

}  // namespace

std::u16string SavedRoutes::LabelText(const RouteRecord& route) {
  const std::u16string metres = Decimal(route.Length) + u" " + GetText(TextKey::METRE_M);
  if (route.Temporary != 0) {
    // The empty text makes DrawRoute leave out the label and keep the slot's LabelBox as it was.
    if (route.Length < 1) return {};
    std::u16string text = std::u16string(GetText(TextKey::MESAFE)) + u" " + metres;
    if (text.size() > kRouteLabelCapacity - 1) text.resize(kRouteLabelCapacity - 1);
    return text;
  }
  if (route.Length < 1) return route.Name;
  return std::u16string(route.Name) + u"\r\n" + metres;
}

namespace {

bool Within(double value, double low, double high) { return low <= value && value < high; }
// Closed at both ends, unlike Within, so a range lies inside itself.
bool Inside(double low, double high, double outerLow, double outerHigh) {
  return outerLow <= low && high <= outerHigh;
}

POINT Pixel(MapScreen& view, double longitude, double latitude) {
  return POINT{view.LongitudeToX(longitude), view.LatitudeToY(latitude)};
}

}  // namespace

RouteTable& SessionRoutes() { return GetSessionTables().Routes; }

bool RouteDisplay::AllocateSegments(std::int32_t n) {
  // The old cache is dropped before the new one is tried, so a failure leaves CacheSize 0 and a
  // stale zoom, which HitTest and the next DrawRoute take as no cache.
  Cache.clear();
  Cache.shrink_to_fit();
  CacheSize = 0;
  ReservedCount = 0;
  CachedZoom = -1;
  if (n <= 0) return false;
  try {
    Cache.resize(static_cast<std::size_t>(n));
  } catch (const std::bad_alloc&) {
    return false;
  }
  CacheSize = n;
  return true;
}

void RouteDisplay::Reset() {
  Cache.clear();
  Cache.shrink_to_fit();
  CacheSize = 0;
  ReservedCount = 0;
  CachedZoom = -1;
  RouteIndex = -1;
  ComputedRouteIndex = -1;
  LabelSegment = -1;
  LabelBox = RECT{0, 0, 0, 0};
}

bool SavedRoutes::Overlaps(const RouteRecord& r, const GeoRect& v) {
  for (double x : {v.west, v.east}) {
    for (double y : {v.south, v.north}) {
      if (Within(x, r.MinLongitude, r.MaxLongitude) && Within(y, r.MinLatitude, r.MaxLatitude)) return true;
    }
  }
  for (double x : {r.MinLongitude, r.MaxLongitude}) {
    for (double y : {r.MinLatitude, r.MaxLatitude}) {
      if (Within(x, v.west, v.east) && Within(y, v.south, v.north)) return true;
    }
  }
  // A cross: one spans the other in one direction while lying within it in the other.
  const bool boxSpansLon = Inside(v.west, v.east, r.MinLongitude, r.MaxLongitude);
  const bool boxSpansLat = Inside(v.south, v.north, r.MinLatitude, r.MaxLatitude);
  const bool viewSpansLon = Inside(r.MinLongitude, r.MaxLongitude, v.west, v.east);
  const bool viewSpansLat = Inside(r.MinLatitude, r.MaxLatitude, v.south, v.north);
  // Route box 0 to 10 by 4 to 5, view 3 to 6 by 0 to 9: no corner of either lies in the other, but
  // the box spans the view's longitudes and the view spans the box's latitudes, so they overlap.
  return (boxSpansLon && viewSpansLat) || (boxSpansLat && viewSpansLon);
}

std::int32_t SavedRoutes::ChooseLabelSegment(const RouteRecord& route) {
  const double cx = (route.MinLongitude + route.MaxLongitude) / 2;
  const double cy = (route.MinLatitude + route.MaxLatitude) / 2;
  double bestX = kLabelBestStart;
  double bestY = kLabelBestStart;
  std::int32_t best = 0;
  for (std::int32_t i = 0; i < route.Count; ++i) {
    const RouteSegment& s = route.Segments[static_cast<std::size_t>(i)];
    // The nearer end is picked for each axis on its own, so dx and dy may come from different
    // ends. With the centre at (5, 5), a segment from (0, 5) to (5, 0) scores 0 + 0.
    const double dx = std::min(std::abs(cx - s.Longitude1), std::abs(cx - s.Longitude2));
    const double dy = std::min(std::abs(cy - s.Latitude1), std::abs(cy - s.Latitude2));
    if (dx + dy < bestX + bestY) {
      bestX = dx;
      bestY = dy;
      best = i;
    }
  }
  return best;
}

void SavedRoutes::DrawShownRoute(HDC dc, MapScreen& view, const GeoRect& bounds, RouteDisplay& slot,
                                 RouteTable& routes) {
  RouteRecord* route = routes.GetAt(slot.RouteIndex);
  if (route == nullptr || route->IsFree() || route->Count < 1) return;
  DrawRoute(dc, view, bounds, slot, *route, routes);
}

void SavedRoutes::DrawRouteAt(HDC dc, MapScreen& view, const GeoRect& bounds, RouteDisplay& slot,
                              RouteTable& routes) {
  if (RouteRecord* route = routes.GetAt(slot.ComputedRouteIndex)) DrawRoute(dc, view, bounds, slot, *route, routes);
}

void SavedRoutes::DrawRoute(HDC dc, MapScreen& view, const GeoRect& bounds, RouteDisplay& slot, RouteRecord& route,
                            const RouteTable& routes) {
  const RECT& rect = view.Rect;
  const int viewWidth = rect.right - rect.left;
  const int viewHeight = rect.bottom - rect.top;
  if (dc == nullptr || routes.Count() == 0 || viewWidth <= 0 || viewHeight <= 0) return;
  if (!Overlaps(route, bounds)) return;
  // With 18 levels the size test applies to zoom 0 to 15. A view 0.8 degrees wide on 800 pixels
  // has 0.001 degrees per pixel, so a route 0.02 degrees wide spans about 20 pixels and is dropped
  // if its height is under 30 too.
  if (view.Zoom < view.GetZoomLevelCount() - kSmallRouteTopLevels) {
    const double lonPerPixel = (bounds.east - bounds.west) / viewWidth;
    const double latPerPixel = (bounds.north - bounds.south) / viewHeight;
    const double spanX = lonPerPixel != 0 ? (route.MaxLongitude - route.MinLongitude) / lonPerPixel : 0;
    const double spanY = latPerPixel != 0 ? (route.MaxLatitude - route.MinLatitude) / latPerPixel : 0;
    if (spanX < kSmallRoutePixels && spanY < kSmallRoutePixels) return;
  }
  // The default is stored in the record because HitTest takes its tolerance from the same field.
  if (route.PenWidth < 1) route.PenWidth = kDefaultRoutePenWidth;
  // Just the segment count and, below, the zoom are compared, so a slot that is given another
  // route relies on Reset to drop the old pixels.
  if (slot.CacheSize != route.Count || slot.Cache.empty()) {
    // AllocateSegments refuses a count below 1, so a computed route without segments stops here,
    // before Segments[0] is read.
    if (!slot.AllocateSegments(route.Count)) return;
  }
  const RouteSegment& first = route.Segments[0];
  if (slot.CachedZoom != view.Zoom) {
    for (std::int32_t i = 0; i < route.Count; ++i) {
      const RouteSegment& s = route.Segments[static_cast<std::size_t>(i)];
      const POINT a = Pixel(view, s.Longitude1, s.Latitude1);
      const POINT b = Pixel(view, s.Longitude2, s.Latitude2);
      slot.Cache[static_cast<std::size_t>(i)] = SegmentPixels{a.x, a.y, b.x, b.y};
    }
    // The anchor must be taken together with the pixels, since later shifts are measured from it.
    slot.Anchor = Pixel(view, first.Longitude1, first.Latitude1);
    slot.CachedZoom = view.Zoom;
  }
  const POINT now = Pixel(view, first.Longitude1, first.Latitude1);
  // If the first point was cached at x 400 and now falls on 370, dx is -30 and every cached x is
  // drawn 30 pixels further left.
  const int dx = now.x - slot.Anchor.x;
  const int dy = now.y - slot.Anchor.y;

  DcStateGuard state(dc);
  HPEN pen = CreatePen(PS_SOLID, route.PenWidth,
                       RGB(static_cast<BYTE>(route.PenRed), static_cast<BYTE>(route.PenGreen),
                           static_cast<BYTE>(route.PenBlue)));
  if (pen != nullptr) {
    SelectObject(dc, pen);
    for (const SegmentPixels& s : slot.Cache) {
      MoveToEx(dc, s.X1 + dx, s.Y1 + dy, nullptr);
      LineTo(dc, s.X2 + dx, s.Y2 + dy);
    }
  }
  if (slot.LabelSegment == -1) slot.LabelSegment = ChooseLabelSegment(route);
  const std::u16string label = LabelText(route);
  // AllocateSegments leaves LabelSegment alone, so an index kept from a longer route can lie past
  // the new cache; the range check then skips the label.
  if (slot.LabelSegment >= 0 && slot.LabelSegment < slot.CacheSize && !label.empty()) {
    const SegmentPixels& s = slot.Cache[static_cast<std::size_t>(slot.LabelSegment)];
    const int x = (s.X1 + s.X2) / 2 + dx;
    const int y = (s.Y1 + s.Y2) / 2 + dy;
    if (CG::FontNormal != nullptr) SelectObject(dc, CG::FontNormal);
    SetTextAlign(dc, TA_CENTER);
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(255, 255, 255));
    SetTextColor(dc, kRouteLabelText);
    RECT box{x, y + 10, x + 200, y + 60};
    constexpr UINT kFormat = DT_WORDBREAK | DT_NOPREFIX | DT_NOCLIP;
    // DT_CALCRECT draws nothing and shrinks or grows box to the text, which is why the real
    // drawing below uses a fresh rectangle.
    DrawTextW(dc, label.c_str(), -1, &box, kFormat | DT_CALCRECT);
    const int half = (box.right - box.left) / 2;
    // The text is centred on x, so the measured box is moved left by half its width: 300 to 390
    // becomes 255 to 345. HitTest compares clicks with this rectangle.
    slot.LabelBox = RECT{box.left - half, box.top, box.right - half, box.bottom};
    RECT draw{x, y + 10, x + 200, y + 60};
    DrawTextW(dc, label.c_str(), -1, &draw, kFormat);
  }
  // GDI does not delete a pen properly while it is selected, so a stock pen takes its place first.
  SelectObject(dc, GetStockObject(BLACK_PEN));
  if (pen != nullptr) DeleteObject(pen);
}

RouteRecord* SavedRoutes::HitTest(int x, int y, MapScreen& view, const RouteDisplay& slot, RouteTable& routes) {
  RouteRecord* route = routes.GetAt(slot.RouteIndex);
  if (slot.CacheSize == 0 || slot.Cache.empty() || route == nullptr || route->Temporary != 0) return nullptr;
  const RECT& label = slot.LabelBox;
  if (label.left <= x && x < label.right && label.top <= y && y < label.bottom) return route;
  // Latitude grows northwards and y downwards, so the top left corner pairs the smallest longitude
  // with the largest latitude.
  const POINT topLeft = Pixel(view, route->MinLongitude, route->MaxLatitude);
  const POINT bottomRight = Pixel(view, route->MaxLongitude, route->MinLatitude);
  if (x < topLeft.x - kRouteHitMargin || x > bottomRight.x + kRouteHitMargin || y < topLeft.y - kRouteHitMargin ||
      y > bottomRight.y + kRouteHitMargin) {
    return nullptr;
  }
  if (route->Count < 1) return nullptr;
  const RouteSegment& first = route->Segments[0];
  const POINT now = Pixel(view, first.Longitude1, first.Latitude1);
  const int dx = now.x - slot.Anchor.x;
  const int dy = now.y - slot.Anchor.y;
  const int w = route->PenWidth;
  for (const SegmentPixels& s : slot.Cache) {
    const int x1 = s.X1 + dx;
    const int x2 = s.X2 + dx;
    const int y1 = s.Y1 + dy;
    const int y2 = s.Y2 + dy;
    // The test uses the segment's bounding rectangle grown by the pen width, not the distance to
    // the line. A segment from (100, 100) to (200, 200) with width 4 is hit from 96 to 203 on both
    // axes, so (190, 110) counts.
    if (std::min(x1, x2) - w <= x && x < std::max(x1, x2) + w && std::min(y1, y2) - w <= y &&
        y < std::max(y1, y2) + w) {
      return route;
    }
  }
  return nullptr;
}

void SavedRoutes::LoadRoutePoints(RouteRecord* route, std::int32_t screenId) {
  GetSessionTables().LoadRouteGeometry(route, screenId);
}

}  // namespace MapObjects
