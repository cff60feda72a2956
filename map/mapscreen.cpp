/*
 * Holds the centre, zoom level and map selection of one view and converts between coordinates and
 * client pixels. CenterWorldX and CenterWorldY are derived from CenterLon, CenterLat and Zoom, and
 * must be recomputed when one of these changes. Most navigation works out a target and ends in
 * SetView, which limits the level, repaints and reports the new scale; PanByPixels sets the centre
 * itself. Init enters a view in a process-wide list and Dispose takes it out; changes to sources
 * and cached tiles reach the views through that list.
 */
#include "map/mapscreen.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "session/idrovikaneventsource.h"
#include "core/boundedtext.h"
#include "core/numbertext.h"
#include "core/packetfields.h"
#include "core/textbuilder.h"
#include "core/texttable.h"
#include "map/maptransport.h"
#include "platform/win/clock.h"

namespace {

// The list is built on first use and does not own the screens, so a registered screen must be
// disposed before its memory goes away.
std::vector<MapScreen*>& Screens() {
  static std::vector<MapScreen*> screens;
  return screens;
}

const ZoomLevelTables& T() { return GetZoomLevelTables(); }

// Subtracting in 64 bits keeps extreme edges from overflowing: right 2147483647 and left -1
// saturate to 2147483647. An inverted rectangle gives a negative size, which callers reject with
// their tests for zero or less.
std::int32_t Width(const RECT& r) { return SaturateToInt32(static_cast<std::int64_t>(r.right) - r.left); }
std::int32_t Height(const RECT& r) { return SaturateToInt32(static_cast<std::int64_t>(r.bottom) - r.top); }

}  // namespace

void ForEachMapScreen(void (*visit)(MapScreen& screen, void* context), void* context) {
  // A copy: a visit may dispose a screen.
  const std::vector<MapScreen*> screens = Screens();
  // Screens registered during the walk are not visited. A visit must not destroy a screen that is
  // still to come, since the copy keeps its pointer.
  for (MapScreen* screen : screens) visit(*screen, context);
}

// ---- Life cycle -----------------------------------------------------------------------------

void MapScreen::Init() {
  // A screen that is initialised again first gives up its tiles and its place in the list, so it
  // is never listed twice.
  Dispose();
  Owner = nullptr;
  Rect = RECT{0, 0, 0, 0};
  PaintedZoom.store(-1);
  for (auto& v : PaintedTiles) v.store(0);
  // A left edge of -1 means that no box is shown; ClearZoomBox and GetZoomBox test for it.
  ZoomBox = RECT{-1, 0, 0, 0};
  LastZoomText[0] = 0;
  widthCache_ = WidthCache{};
  const InitialScreen& initial = GetMapManager().Initial();
  CenterLon = initial.Lon;
  CenterLat = initial.Lat;
  // Projects the centre, so CenterLon and CenterLat must be set before this call.
  SetZoomIndex(6);
  // Level 6 is provisional: UpdateMapSources later picks a level from the initial width, unless
  // SetView has run by then and cleared this flag.
  PendingDefaultView = true;
  for (int i = 0; i < kMapSourceCount; ++i) SelectedMaps[i].store(GetMapManager().Slot(i).IsSelected);
  if (!registered_) {
    Screens().push_back(this);
    registered_ = true;
  }
}

void MapScreen::Dispose() {
  // Slots are reset before the vector drops them. A second Dispose finds no slots and no
  // registration, and so does nothing more.
  for (TileOnScreen& slot : Slots) slot.Reset();
  Slots.clear();
  Slots.shrink_to_fit();
  LastZoomText[0] = 0;
  if (registered_) {
    auto& screens = Screens();
    screens.erase(std::remove(screens.begin(), screens.end(), this), screens.end());
    registered_ = false;
  }
}

void MapScreen::InvalidateOwner() {
  if (Owner != nullptr) Owner->Invalidate();
}

int MapScreen::ViewIdOfOwner() const { return Owner != nullptr ? Owner->GetViewId() : 0; }

// ---- Projection of this view ----------------------------------------------------------------

std::int32_t MapScreen::SetZoomIndex(int z) {
  // The level is stored unchecked; SetView limits it before calling.
  Zoom = z;
  CenterWorldX = LongitudeToWorldX(CenterLon, z, 1.0);
  CenterWorldY = LatitudeToWorldY(CenterLat, z, 1.0);
  return CenterWorldY;
}

void MapScreen::SetCenter(double lon, double lat) {
  CenterLon = lon;
  CenterLat = lat;
  CenterWorldX = LongitudeToWorldX(CenterLon, Zoom, 1.0);
  CenterWorldY = LatitudeToWorldY(CenterLat, Zoom, 1.0);
}

std::int32_t MapScreen::LongitudeToX(double lon) const {
  if (lon == kNoCoordinate || Width(Rect) <= 0) return kNoScreenCoordinate;
  // The centre lands on Rect.left plus half the width. In a view from 0 to 800 with CenterWorldX
  // 1000, a point at world X 1100 gets x = 400 + 1100 + 0 - 1000 = 500. The sum is made in 64 bits
  // and saturated at the end.
  return SaturateToInt32(static_cast<std::int64_t>(Width(Rect) / 2) + LongitudeToWorldX(lon, Zoom, 1.0) + Rect.left -
                         CenterWorldX);
}

std::int32_t MapScreen::LatitudeToY(double lat) const {
  if (lat == kNoCoordinate || Height(Rect) <= 0) return kNoScreenCoordinate;
  return SaturateToInt32(static_cast<std::int64_t>(Height(Rect) / 2) + LatitudeToWorldY(lat, Zoom, 1.0) + Rect.top -
                         CenterWorldY);
}

double MapScreen::XToLongitude(int x) const {
  if (Width(Rect) <= 0) return 0;
  // Zoom indexes the tables below, so it is clamped first.
  const int z = ClampZoomLevel(Zoom);
  // Reverses LongitudeToX, but in doubles: the exact middle of Rect is used, 400.5 for a width of
  // 801, where LongitudeToX takes 400.
  return (x - (static_cast<double>(Rect.left) + Rect.right) * 0.5 + LongitudeToWorldX(CenterLon, z, 1.0) -
          T().HalfWorldPixels[z]) /
         T().PixelsPerDegree[z];
}

double MapScreen::YToLatitude(int y) const {
  if (Height(Rect) <= 0) return 0;
  const int z = ClampZoomLevel(Zoom);
  // The pixel's distance from the middle is added to the centre's world Y, and WorldYToLatitude
  // turns the sum back into a latitude.
  const double worldY = LatitudeToWorldY(CenterLat, z, 1.0) + (y - (static_cast<double>(Rect.top) + Rect.bottom) * 0.5);
  return WorldYToLatitude(worldY, z);
}

// Has a side effect: a centre beyond 180 degrees either way is wrapped back and the bounds move
// with it. Longitudes taken from this view before and after the call may therefore differ by whole
// turns.
bool MapScreen::GetViewBounds(GeoRect* bounds) {
  if (!ComputeViewBounds(Zoom, Rect, CenterLon, CenterLat, 1.0, bounds)) return false;
  if (!std::isfinite(CenterLon)) return true;
  double shift = 0;
  // For a centre of 190, round(190 / 360) is 1 and the shift is -360, giving -170. The two tests
  // below catch a result still just outside the range.
  if (CenterLon > 180.0 || CenterLon < -180.0) shift = -360.0 * std::round(CenterLon / 360.0);
  if (CenterLon + shift > 180.0) shift -= 360.0;
  if (CenterLon + shift < -180.0) shift += 360.0;
  if (shift != 0) {
    CenterLon += shift;
    // The edges move by the same shift and may pass 180: a view 40 degrees wide around -170 has
    // its west edge at -190.
    bounds->west += shift;
    bounds->east += shift;
    CenterWorldX = LongitudeToWorldX(CenterLon, Zoom, 1.0);
  }
  return true;
}

int MapScreen::GetZoomLevelCount() const { return GetMapManager().ZoomLevelCount(SelectedMaps); }

std::int32_t MapScreen::GetViewWidthInMeters() {
  if (Zoom < 0 || Zoom >= GetZoomLevelCount()) return 0;
  const double dpt = T().DegreesPerTile[Zoom];
  // One remembered result, valid while level, rectangle and centre are all unchanged;
  // DegreesPerTile stands for the level in the key. A failed computation is remembered too, as 0.
  if (widthCache_.marker == 256 && widthCache_.degreesPerTile == dpt && widthCache_.lon == CenterLon &&
      widthCache_.lat == CenterLat && std::memcmp(&widthCache_.rect, &Rect, sizeof Rect) == 0) {
    return widthCache_.meters;
  }
  widthCache_.marker = 256;
  widthCache_.degreesPerTile = dpt;
  widthCache_.rect = Rect;
  widthCache_.lon = CenterLon;
  widthCache_.lat = CenterLat;
  GeoRect b{};
  std::int32_t meters = 0;
  if (ComputeViewBounds(Zoom, Rect, CenterLon, CenterLat, 1.0, &b)) {
    meters = SaturateToInt32(std::fabs(std::trunc(DistanceAlongParallel(CenterLat, b.west, b.east))));
  }
  widthCache_.meters = meters;
  return meters;
}

namespace {

// The view measure of one level: pixels along the centre latitude.
double LevelWidth(int level, int pixels, double lat) {
  // A tile is 256 pixels wide, so 1024 pixels span four times DegreesPerTile.
  const double spanDeg = T().DegreesPerTile[level] * (1.0 / 256) * pixels;
  return spanDeg < 0 ? DistanceAlongParallel(lat, spanDeg, 0) : DistanceAlongParallel(lat, 0, spanDeg);
}

// Walks from the widest level inwards and stops when the difference no longer shrinks. With level
// widths 8000, 4000, 2000 and 1000 and a distance of 1200, strict accepts only wider levels and
// gives 2 (800 over), while the absolute difference gives 3 (200 under). Without a suitable level
// the result is 0.
int ClosestZoomFor(int pixels, double lat, double distance, bool strict, int levelCount) {
  double best = 2000000000.0;
  int result = 0;
  for (int i = 0; i < levelCount && i < kZoomLevelCount; ++i) {
    double diff = LevelWidth(i, pixels, lat) - distance;
    if (!strict) diff = std::fabs(diff);
    if (diff > 0) {
      if (best > diff) {
        best = diff;
        result = i;
      } else {
        break;
      }
    }
  }
  return result;
}

}  // namespace

int MapScreen::GetClosestZoom(double distance, bool strict) const {
  const int widthPx = Width(Rect);
  // With no width to measure, the lowest level that SetView allows is returned.
  if (widthPx < 1) return 2;
  // Widths are measured at the present CenterLat, not at the latitude of a place the caller is
  // about to show.
  return ClosestZoomFor(widthPx, CenterLat, distance, strict, GetZoomLevelCount());
}

int MapScreen::GetClosestZoomY(double distance, bool strict) const {
  const int heightPx = Height(Rect);
  // SetView reads a negative level as "keep the current one".
  if (heightPx < 1) return -1;
  return ClosestZoomFor(heightPx, CenterLat, distance, strict, GetZoomLevelCount());
}

int MapScreen::GetClosestZoomXY(double distance, bool strict) const {
  const int widthPx = Width(Rect);
  const int heightPx = Height(Rect);
  if (widthPx < 1 || heightPx < 1) return -1;
  const int count = GetZoomLevelCount();
  if (count <= 0) return 0;
  double bestX = 2000000000.0;
  double bestY = 2000000000.0;
  int result = 0;
  for (int i = 0; i < count && i < kZoomLevelCount; ++i) {
    double dx = LevelWidth(i, widthPx, CenterLat) - distance;
    double dy = LevelWidth(i, heightPx, CenterLat) - distance;
    if (!strict) {
      dx = std::fabs(dx);
      dy = std::fabs(dy);
    }
    if (dx > 0 && dy > 0) {
      // A deeper level must be closer in both directions. If two levels measure 4000 by 2000 and
      // 2000 by 1000, a strict distance of 1500 stays at the first, because 1000 is too short.
      if (bestX > dx && bestY > dy) {
        bestX = dx;
        bestY = dy;
        result = i;
      } else {
        break;
      }
    }
  }
  return result;
}

// ---- Navigation -----------------------------------------------------------------------------

void MapScreen::SetView(int zoom, double lon, double lat) {
  // From here on the view has a chosen place, and UpdateMapSources must not replace it with the
  // initial screen.
  PendingDefaultView = false;
  const bool outside = lon < -360 || lon > 360 || lat < -360 || lat > 360 || !std::isfinite(lon) || !std::isfinite(lat);
  // The point 0, 0 counts as "no position", like kNoCoordinate; the initial screen then replaces
  // the requested level as well.
  if (outside || (lon == 0 && lat == 0) || lon == kNoCoordinate || lat == kNoCoordinate) {
    const InitialScreen& initial = GetMapManager().Initial();
    zoom = GetClosestZoom(initial.WidthMeters, false);
    lon = initial.Lon;
    lat = initial.Lat;
  } else if (zoom == 0 || zoom == 1) {
    zoom = 2;
  }
  SetCenter(lon, lat);
  // A negative level keeps the current one, which the Move methods rely on.
  int h = zoom < 0 ? Zoom : zoom;
  const int count = GetZoomLevelCount();
  if (h >= count) h = count - 1;
  // The lower limit comes last and wins: with a count of 1, h becomes 0 and then 2.
  if (h < 2) h = 2;
  SetZoomIndex(h);
  InvalidateOwner();
  // Reads Zoom, Rect and the centre, so it has to follow the calls that set them.
  NotifyZoomChange(false);
}

void MapScreen::SetInitialScreen(double lon, double lat, int widthMeters) {
  InitialScreen& initial = GetMapManager().Initial();
  // The initial screen is shared, so this changes the start of all views, though only this one
  // moves. A NaN fails the comparisons and takes the other branch.
  if (lon >= -360 && lon <= 360 && lat >= -90 && lat <= 90 && widthMeters > 0) {
    initial = InitialScreen{lon, lat, widthMeters};
  } else {
    initial = InitialScreen{0, 0, 0};
  }
  SetView(GetClosestZoom(initial.WidthMeters, false), initial.Lon, initial.Lat);
}

void MapScreen::ZoomInitialScreen() {
  const InitialScreen initial = GetMapManager().Initial();
  SetView(GetClosestZoom(initial.WidthMeters, false), initial.Lon, initial.Lat);
}

void MapScreen::ZoomToDistance(int meters, bool strict) { SetView(GetClosestZoom(meters, strict), CenterLon, CenterLat); }

void MapScreen::ScaleView(double factor) {
  GeoRect b{};
  if (!GetViewBounds(&b)) return;
  // A factor below 1 asks for a narrower view and zooms in; above 1 it zooms out.
  const double w = DistanceAlongParallel(CenterLat, b.west, b.east) * factor;
  SetView(GetClosestZoom(std::trunc(w), false), CenterLon, CenterLat);
}

void MapScreen::ScaleViewAt(int x, int y, double factor) {
  // Taken before GetViewBounds, which may wrap the centre. The point becomes the new centre,
  // whereas ZoomAtPoint keeps it under the cursor.
  const double lon = XToLongitude(x);
  const double lat = YToLatitude(y);
  GeoRect b{};
  if (!GetViewBounds(&b)) return;
  const double w = DistanceAlongParallel(CenterLat, b.west, b.east) * factor;
  SetView(GetClosestZoom(std::trunc(w), false), lon, lat);
}

void MapScreen::ZoomAtPoint(int x, int y, int steps) {
  if (steps == 0 || Zoom == -1) return;
  const double lon = XToLongitude(x);
  const double lat = YToLatitude(y);
  const int count = GetZoomLevelCount();
  int h = Zoom + steps;
  if (h < 2) h = 2;
  if (h >= count) h = count - 1;
  std::int32_t px = 0;
  std::int32_t py = 0;
  LonLatToWorldPixel(&px, &py, lon, lat, h, 1.0);
  // The new centre is the point's world pixel less its offset from the middle, so the point stays
  // where it was on screen. At x = 600 in a view from 0 to 800 the offset is 200, and a point at
  // world pixel 5000 puts the centre at 4800.
  const double cx = static_cast<double>(px) - (x - Rect.left - Width(Rect) / 2);
  const double cy = static_cast<double>(py) - (y - Rect.top - Height(Rect) / 2);
  SetView(h, WorldXToLongitude(cx, h), WorldYToLatitude(cy, h));
}

// Positive dx moves the centre east and positive dy moves it north. SetView is bypassed: the level
// stays, no zoom change is reported and PendingDefaultView is kept.
void MapScreen::PanByPixels(int dx, int dy) {
  const int z = ClampZoomLevel(Zoom);
  if (Width(Rect) <= 0) {
    CenterLon = 0;
  } else {
    CenterLon = (static_cast<double>(dx) + CenterWorldX - T().HalfWorldPixels[z]) / T().PixelsPerDegree[z];
  }
  CenterWorldX = LongitudeToWorldX(CenterLon, Zoom, 1.0);
  const int verticalCentre = static_cast<int>((static_cast<std::int64_t>(Rect.top) + Rect.bottom) / 2);
  // YToLatitude still works from the old CenterLat here, so CenterWorldY is recomputed only
  // afterwards.
  CenterLat = YToLatitude(SaturateToInt32(static_cast<std::int64_t>(verticalCentre) - dy));
  CenterWorldY = LatitudeToWorldY(CenterLat, Zoom, 1.0);
  InvalidateOwner();
}

void MapScreen::MoveUp() {
  GeoRect b{};
  // The old north edge becomes the centre, a step of half a view; the other Move methods do the
  // same with their edges.
  if (GetViewBounds(&b)) SetView(-1, CenterLon, b.north);
}
void MapScreen::MoveDown() {
  GeoRect b{};
  if (GetViewBounds(&b)) SetView(-1, CenterLon, b.south);
}
void MapScreen::MoveLeft() {
  GeoRect b{};
  // The west edge may lie below -180; SetView accepts up to 360 either way and GetViewBounds wraps
  // it later.
  if (GetViewBounds(&b)) SetView(-1, b.west, CenterLat);
}
void MapScreen::MoveRight() {
  GeoRect b{};
  if (GetViewBounds(&b)) SetView(-1, b.east, CenterLat);
}

void MapScreen::ZoomToFitRect(const GeoRect& rect, int minWidthMeters, int minSteps, int marginPx) {
  const int width = Width(Rect);
  const int height = Height(Rect);
  if (width <= 0 || height <= 0 || rect.west == kNoCoordinate) return;
  const double lon = (rect.west + rect.east) / 2;
  const double lat = (rect.north + rect.south) / 2;
  const int count = GetZoomLevelCount();
  int best = 0;
  for (int z = 0; z < count && z < kZoomLevelCount; ++z) {
    std::int32_t xw = 0, xe = 0, yn = 0, ys = 0;
    LongitudeToScreenXAt(&xw, rect.west, lon, Rect.left, width, z, 1.0);
    LongitudeToScreenXAt(&xe, rect.east, lon, Rect.left, width, z, 1.0);
    LatitudeToScreenYAt(&yn, rect.north, lat, Rect.top, height, z, 1.0);
    LatitudeToScreenYAt(&ys, rect.south, lat, Rect.top, height, z, 1.0);
    auto inX = [&](std::int32_t v) { return v >= Rect.left + marginPx && v <= Rect.right - marginPx; };
    auto inY = [&](std::int32_t v) { return v >= Rect.top + marginPx && v <= Rect.bottom - marginPx; };
    // Deeper levels push the edges further apart, so the search ends at the first one that does
    // not fit. With a margin of 12 in a view from 0 to 800, x must lie within 12 to 788.
    if (!(inX(xw) && inX(xe) && inY(yn) && inY(ys))) break;
    best = z;
  }
  if (minWidthMeters > 0) {
    // Backs out until the view is at least minWidthMeters wide; if no level is, best stays as it
    // was.
    for (int z = best; z >= 0; --z) {
      GeoRect b{};
      if (!ComputeViewBounds(z, Rect, CenterLon, CenterLat, 1.0, &b)) continue;
      if (std::trunc(DistanceAlongParallel(CenterLat, b.west, b.east)) >= minWidthMeters) {
        best = z;
        break;
      }
    }
  }
  // The minimum step outranks the fit: at Zoom 10 with best 10 and minSteps 1 the view goes to 11,
  // even if the rectangle then overflows it.
  if (minSteps != 0 && best - Zoom < minSteps) best = Zoom + minSteps;
  SetView(best, lon, lat);
}

void MapScreen::ZoomToPixelRect(const RECT& box, int x, int y, int minSteps) {
  if (Width(Rect) <= 0 || Height(Rect) <= 0) return;
  int level = Zoom;
  double lon = CenterLon;
  double lat = CenterLat;
  // An all-zero box stands for a plain click: centre on x, y and aim for half the present width.
  if (box.left == 0 && box.top == 0 && box.right == 0 && box.bottom == 0) {
    lon = XToLongitude(x);
    lat = YToLatitude(y);
    GeoRect b{};
    if (GetViewBounds(&b)) level = GetClosestZoom(std::trunc(DistanceAlongParallel(CenterLat, b.west, b.east) / 2), false);
  } else if (std::abs(box.right - box.left) < 4 && std::abs(box.bottom - box.top) < 4) {
    lon = (XToLongitude(box.left) + XToLongitude(box.right)) / 2;
    lat = (YToLatitude(box.top) + YToLatitude(box.bottom)) / 2;
    // A box under 4 pixels both ways is too small to fit. The view zooms in towards a quarter of
    // its width, and strict prefers a level that still shows more than that.
    level = GetClosestZoom(GetViewWidthInMeters() / 4, true);
    if (minSteps != 0 && level - Zoom < minSteps) level = Zoom + minSteps;
  } else {
    // Takes box edges as already sorted, left before right and top before bottom, which is how
    // GetZoomBox returns them.
    GeoRect rect{XToLongitude(box.left), YToLatitude(box.top), XToLongitude(box.right), YToLatitude(box.bottom)};
    ZoomToFitRect(rect, 0, minSteps, 12);
    return;
  }
  SetView(level, lon, lat);
}

void MapScreen::SaveViewAsInitialScreen() {
  const int width = GetViewWidthInMeters();
  GetMapManager().Initial() = InitialScreen{CenterLon, CenterLat, width};
  GetMapTransport().SendMapViewCentre(CenterLon, CenterLat, width);
}

bool MapScreen::IsInView(double lon, double lat, int marginX, int marginY) const {
  // Held in 64 bits so that adding a margin to an edge cannot overflow. A negative margin widens
  // the area.
  const std::int64_t x = LongitudeToX(lon);
  const std::int64_t y = LatitudeToY(lat);
  return x >= static_cast<std::int64_t>(Rect.left) + marginX && x <= static_cast<std::int64_t>(Rect.right) - marginX &&
         y >= static_cast<std::int64_t>(Rect.top) + marginY && y <= static_cast<std::int64_t>(Rect.bottom) - marginY;
}

void MapScreen::FireMapClickAt(int x, int y) {
  if (Owner == nullptr || Owner->GetEventSource() == nullptr) return;
  Owner->GetEventSource()->FireMapClick(XToLongitude(x), YToLatitude(y));
}

int FormatZoomText(WCHAR* out, int capacity, int w) {
  TextBuilder b{out, capacity, 0, false};
  out[0] = 0;
  // Below 5000 whole metres are shown, below 10000 kilometres with one decimal, above that whole
  // kilometres cut off: 7340 gives 7.3 and 12900 gives 12.
  if (w < 5000) {
    b.AppendInt(w);
    b.Append(u" ");
    b.Append(GetText(TextKey::METRE_M));
  } else {
    if (w < 10000) {
      WCHAR number[32];
      FormatLocaleNumber(number, 32, w / 1000.0, 1);
      b.Append(number);
    } else {
      b.AppendInt(w / 1000);
    }
    b.Append(u" ");
    b.Append(GetText(TextKey::KM));
  }
  return b.length;
}

void MapScreen::NotifyZoomChange(bool force) {
  const std::int32_t w = GetViewWidthInMeters();
  if (w <= 0) return;
  WCHAR text[64];
  FormatZoomText(text, 63, w);
  // Small moves often leave the rounded text unchanged, so the owner hears of a new text only,
  // unless force is set.
  if (!force && WcsCompareSafe(text, LastZoomText) == 0) return;
  if (Owner != nullptr) Owner->PostZoomChange(text);
  WcsCopy(LastZoomText, kZoomTextCapacity, text);
}

// ---- Map sources of the view ----------------------------------------------------------------

namespace {

// No fallback, unlike MapManager::FindMap: an unknown, null or empty text gives -1.
int FindSlotBy(const WCHAR* text, bool byName) {
  if (text == nullptr || text[0] == 0) return -1;
  MapManager& maps = GetMapManager();
  for (int i = 0; i < kMapSourceCount; ++i) {
    const MapSource& s = maps.Slot(i);
    if (s.InUse() && WcsCompareSafe(byName ? s.MapName : s.MapID, text) == 0) return i;
  }
  return -1;
}

}  // namespace

void MapScreen::SelectMap(const WCHAR* mapId, bool selected) {
  const int slot = FindSlotBy(mapId, false);
  if (slot < 0) return;
  MapManager& maps = GetMapManager();
  // Maps that are not layers exclude one another, while layers switch on their own. Choosing
  // another base map keeps the layers, and switching a base map off leaves no base map selected.
  if (!maps.Slot(slot).IsLayer) {
    for (int i = 0; i < kMapSourceCount; ++i) {
      if (!maps.Slot(i).IsLayer) SelectedMaps[i].store(false);
    }
  }
  SelectedMaps[slot].store(selected);
  SendSelectedMaps();
  ResetAllTiles();
  InvalidateOwner();
}

void MapScreen::SelectMapByName(const WCHAR* mapName, bool selected) {
  const int slot = FindSlotBy(mapName, true);
  if (slot < 0) return;
  SelectMap(GetMapManager().Slot(slot).MapID, selected);
}

// A non-null flags must hold kMapSourceCount entries. Null adds the first non-layer slot to the
// flags already set. Unlike SelectMap, nothing is sent.
void MapScreen::SetSelectedMaps(const BYTE* flags) {
  if (flags != nullptr) {
    for (int i = 0; i < kMapSourceCount; ++i) SelectedMaps[i].store(flags[i] != 0);
  } else {
    for (int i = 0; i < kMapSourceCount; ++i) {
      if (!GetMapManager().Slot(i).IsLayer) {
        SelectedMaps[i].store(true);
        break;
      }
    }
  }
  ResetAllTiles();
  InvalidateOwner();
}

void MapScreen::SendSelectedMaps() {
  char line[64 * 210 + 8];
  TextBuilderA b{line, static_cast<int>(sizeof line), 0, false};
  line[0] = 0;
  b.Append("U597");
  MapManager& maps = GetMapManager();
  for (int i = 0; i < kMapSourceCount; ++i) {
    const MapSource& s = maps.Slot(i);
    if (!IsSlotSelected(i) || s.MapID[0] == 0) continue;
    // A MapID has at most 50 UTF-16 units, so its UTF-8 form needs no more than 150 bytes and a
    // terminator.
    char utf8[200];
    char escaped[420];
    if (WideToUtf8(utf8, sizeof utf8, s.MapID) == 0) continue;
    EscapeField(escaped, sizeof escaped, utf8);
    b.Append(",");
    b.Append(escaped);
  }
  // With nothing selected the bare code goes out.
  GetMapTransport().SendRequest(line);
}

bool MapScreen::IsMapSelected(const WCHAR* mapName) const {
  const int slot = FindSlotBy(mapName, true);
  return slot >= 0 && IsSlotSelected(slot);
}

const WCHAR* MapScreen::GetSelectedMapName() const {
  for (int i = 0; i < kMapSourceCount; ++i) {
    // The lowest selected slot wins, layer or not. The pointer leads into the shared table, so its
    // text changes when that slot does.
    if (IsSlotSelected(i) && GetMapManager().Slot(i).InUse()) return GetMapManager().Slot(i).MapName;
  }
  return u"";
}

// ---- Zoom box -------------------------------------------------------------------------------

void MapScreen::DrawZoomBox(HDC dc, const RECT& box) {
  HPEN pen = CreatePen(PS_DOT, 1, 0);
  if (pen == nullptr) return;
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  // This raster mode inverts what is beneath, so drawing the same box twice restores the picture.
  // The null brush keeps the inside untouched.
  const int oldRop = SetROP2(dc, R2_NOTXORPEN);
  Rectangle(dc, box.left, box.top, box.right, box.bottom);
  SetROP2(dc, oldRop);
  // The old objects go back first, because a pen must not be deleted while it is selected into a
  // device context.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
}

void MapScreen::SetZoomBox(HDC dc, int x0, int y0, int x1, int y1, const RECT& clip) {
  // std::clamp needs its lower bound not above the upper one; std::max ensures that for an
  // inverted clip.
  x1 = std::clamp(x1, static_cast<int>(clip.left), static_cast<int>(std::max(clip.left, clip.right)));
  y1 = std::clamp(y1, static_cast<int>(clip.top), static_cast<int>(std::max(clip.top, clip.bottom)));
  // Sorted, so a drag to the left works too: x0 300 and x1 100 give left 100 and right 300. A box
  // already on screen is not erased here; that takes ClearZoomBox first.
  RECT box{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
  if (dc != nullptr) DrawZoomBox(dc, box);
  ZoomBox = box;
}

void MapScreen::ClearZoomBox(HDC dc) {
  if (ZoomBox.left == -1) return;
  // The second drawing erases the box, so dc must still show the first one. With a null dc the box
  // is just forgotten.
  if (dc != nullptr) DrawZoomBox(dc, ZoomBox);
  ZoomBox.left = -1;
}

bool MapScreen::GetZoomBox(RECT* box) const {
  if (ZoomBox.left == -1) {
    *box = RECT{0, 0, 0, 0};
    return false;
  }
  *box = RECT{std::min(ZoomBox.left, ZoomBox.right), std::min(ZoomBox.top, ZoomBox.bottom),
              std::max(ZoomBox.left, ZoomBox.right), std::max(ZoomBox.top, ZoomBox.bottom)};
  return true;
}

// ---- Process-wide walks ---------------------------------------------------------------------

void UpdateMapSources() {
  ForEachMapScreen(
      [](MapScreen& screen, void*) {
        if (screen.PendingDefaultView) {
          screen.PendingDefaultView = false;
          const InitialScreen initial = GetMapManager().Initial();
          screen.SetInitialScreen(initial.Lon, initial.Lat, initial.WidthMeters);
        }
      },
      nullptr);
  ForEachMapScreen(
      [](MapScreen& screen, void*) {
        // Overwrites the view's own selection with the flags of the shared table.
        for (int i = 0; i < kMapSourceCount; ++i) screen.SelectedMaps[i].store(GetMapManager().Slot(i).IsSelected);
        screen.ResetAllTiles();
      },
      nullptr);
}

void NotifyTileCached(const WCHAR* mapName, int zoom, int x, int y) {
  // The visitor is a plain function pointer and cannot capture, so the arguments travel through
  // context. The walk ends before this function returns, which keeps the borrowed name valid.
  struct Tile {
    const WCHAR* name;
    int zoom, x, y;
  } tile{mapName, zoom, x, y};
  ForEachMapScreen(
      [](MapScreen& screen, void* context) {
        const Tile& t = *static_cast<Tile*>(context);
        if (screen.Zoom != t.zoom || !screen.IsMapSelected(t.name)) return;
        // Resets the one tile that arrived, so the rest of the view keeps its pictures.
        if (screen.FindTileOnScreen(t.zoom, t.x, t.y) >= 0) screen.ResetTile(t.zoom, t.x, t.y);
        if (screen.Owner != nullptr) screen.Owner->Invalidate();
      },
      &tile);
}

void RepaintScreensShowing(const WCHAR* mapName, int zoom) {
  struct Map {
    const WCHAR* name;
    int zoom;
  } map{mapName, zoom};
  ForEachMapScreen(
      [](MapScreen& screen, void* context) {
        const Map& m = *static_cast<Map*>(context);
        // Asks for a repaint alone; no tile is reset.
        if (screen.Zoom == m.zoom && screen.IsMapSelected(m.name) && screen.Owner != nullptr) screen.Owner->Invalidate();
      },
      &map);
}

void AgeTileCaches() {
  bool cleared[kMapSourceCount];
  if (GetMapManager().ExpireCaches(GetTickCount(), cleared) == 0) return;
  ForEachMapScreen(
      [](MapScreen& screen, void* context) {
        const bool* flags = static_cast<const bool*>(context);
        for (int i = 0; i < kMapSourceCount; ++i) {
          // One expired source among the selected maps is enough to drop all tiles of the view, so
          // the walk through the slots stops there.
          if (flags[i] && screen.IsMapSelected(GetMapManager().Slot(i).MapName)) {
            screen.ResetAllTiles();
            return;
          }
        }
      },
      cleared);
}
