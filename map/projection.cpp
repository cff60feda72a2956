/*
 * Converts between longitude and latitude, world pixels, tile numbers and screen positions, using
 * per-zoom tables that are filled once. The forward functions clamp the zoom level, compute in
 * double, round to a whole pixel at scale 1 and then apply the scale. The screen functions take
 * the difference of two such world pixels and add the middle of the view.
 */
#include "map/projection.h"

#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>

namespace {

ZoomLevelTables g_tables{};
std::once_flag g_filled;

void FillTables() {
  // The world width is held in double because at zoom 23 it is 2^31, one more than an int32 can
  // hold.
  double w = 256.0;
  for (int z = 0; z < kZoomLevelCount; ++z) {
    g_tables.PixelsPerDegree[z] = w / 360.0;
    g_tables.PixelsPerRadian[z] = w / 6.283185307179586;
    g_tables.HalfWorldPixels[z] = w * 0.5;
    g_tables.TileCount[z] = static_cast<std::int32_t>(std::pow(2.0, z));
    g_tables.DegreesPerTile[z] = 360.0 / g_tables.TileCount[z];
    w *= 2.0;
  }
}

const ZoomLevelTables& T() { return GetZoomLevelTables(); }

}  // namespace

const ZoomLevelTables& GetZoomLevelTables() {
  // FillZoomLevelTables uses the same flag, so whichever call comes first fills the tables and
  // concurrent callers wait until they are complete.
  std::call_once(g_filled, FillTables);
  return g_tables;
}

void FillZoomLevelTables() { std::call_once(g_filled, FillTables); }

int ClampZoomLevel(int z) { return z < 0 ? 0 : (z >= kZoomLevelCount ? kZoomLevelCount - 1 : z); }

std::int32_t SaturateToInt32(double value) {
  // Converting NaN or an out-of-range double to an integer is undefined in C++, so these cases are
  // settled before the cast.
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

std::int32_t SaturateToInt32(std::int64_t value) {
  if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

std::int32_t RoundHalfAway(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  std::int64_t t = static_cast<std::int64_t>(value);
  // 2.5 truncates to 2 with 0.5 left over and becomes 3; the next line turns -2.5 into -3 in the
  // same way.
  if (value >= 0 && value - static_cast<double>(t) >= 0.5) ++t;
  if (value < 0 && static_cast<double>(t) - value >= 0.5) --t;
  return SaturateToInt32(t);
}

std::int32_t LongitudeToWorldX(double lon, int z, double scale) {
  z = ClampZoomLevel(z);
  // Rounding comes before scaling. At zoom 0, longitude 90 gives 64 + 128 = 192, and scale 2 then
  // makes it 384.
  std::int32_t x = RoundHalfAway(T().PixelsPerDegree[z] * lon + T().HalfWorldPixels[z]);
  return SaturateToInt32(static_cast<double>(x) * scale);
}

std::int32_t LatitudeToWorldY(double lat, int z, double scale) {
  z = ClampZoomLevel(z);
  double s = std::sin(lat * kDegreesToRadians);
  // At a pole the sine reaches 1 or -1 and the logarithm below would be infinite. With the limit,
  // latitude 90 at zoom 0 gives -74, a little above the map's top edge.
  if (s <= -0.9999) s = -0.9999;
  if (s >= 0.9999) s = 0.9999;
  double y = T().HalfWorldPixels[z] - 0.5 * std::log((1 + s) / (1 - s)) * T().PixelsPerRadian[z];
  return SaturateToInt32(static_cast<double>(RoundHalfAway(y)) * scale);
}

void LonLatToWorldPixel(std::int32_t* x, std::int32_t* y, double lon, double lat, int z, double scale) {
  *x = LongitudeToWorldX(lon, z, scale);
  *y = LatitudeToWorldY(lat, z, scale);
}

void LonLatToTile(std::int32_t* tx, std::int32_t* ty, int z, double lon, double lat, double scale) {
  std::int32_t wx = 0;
  std::int32_t wy = 0;
  LonLatToWorldPixel(&wx, &wy, lon, lat, z, scale);
  // At zoom 1 and scale 1, longitude 90 on the equator is world pixel (384, 256), which is tile
  // (1, 1). A scale below 1/256 truncates the divisor to 0, hence the replacement by 1.
  std::int32_t divisor = SaturateToInt32(scale * 256.0);
  if (divisor == 0) divisor = 1;
  *tx = wx / divisor;
  *ty = wy / divisor;
}

double WorldXToLongitude(double worldX, int z) {
  z = ClampZoomLevel(z);
  return (worldX - T().HalfWorldPixels[z]) / T().PixelsPerDegree[z];
}

double WorldYToLatitude(double worldY, int z) {
  z = ClampZoomLevel(z);
  double v = (worldY - T().HalfWorldPixels[z]) / T().PixelsPerRadian[z];
  return (2.0 * std::atan(std::exp(-v)) - 1.5707963267948966) * kRadiansToDegrees;
}

bool ComputeViewBounds(int z, const RECT& rect, double lon, double lat, double scale, GeoRect* bounds) {
  *bounds = GeoRect{0, 0, 0, 0};
  std::int64_t width = static_cast<std::int64_t>(rect.right) - rect.left;
  std::int64_t height = static_cast<std::int64_t>(rect.bottom) - rect.top;
  if (width == 0 || height == 0) return false;
  z = ClampZoomLevel(z);
  // Longitude is linear in pixels, so half the width converts directly: 256 pixels at zoom 0 and
  // scale 1 give 180 degrees to each side.
  double half = T().DegreesPerTile[z] / (scale * 256.0) * static_cast<double>(width) * 0.5;
  std::int32_t cx = 0;
  std::int32_t cy = 0;
  LonLatToWorldPixel(&cx, &cy, lon, lat, z, scale);
  std::int64_t mid = (static_cast<std::int64_t>(rect.top) + rect.bottom) / 2;
  auto edgeLatitude = [&](std::int64_t edge) {
    // Latitude is not linear, so each edge is moved into world pixels, divided back to scale 1 and
    // inverted by itself. The sum is 64-bit because cy may be saturated.
    double v = (static_cast<double>(edge + cy - mid) / scale - T().HalfWorldPixels[z]) / T().PixelsPerRadian[z];
    return (2.0 * std::atan(std::exp(-v)) - 1.5707963267948966) * kRadiansToDegrees;
  };
  *bounds = GeoRect{lon - half, edgeLatitude(rect.top), lon + half, edgeLatitude(rect.bottom)};
  return true;
}

double DistanceAlongParallel(double lat, double lonA, double lonB) {
  if (lonA == lonB) return 0.0;
  double a = lonA < lonB ? lonA : lonB;
  double b = lonA < lonB ? lonB : lonA;
  double phi = lat / kDistanceDegreesPerRadian;
  double c = std::cos(phi) * std::cos(phi);
  double s = std::sin(phi) * std::sin(phi);
  double sum = 0.0;
  for (double start = a; start < b;) {
    // The arc tangent below gives the right angle only while o is positive. Steps under 90 degrees
    // ensure that; 0 to 180 is walked as 89.9, 89.9 and 0.2.
    double end = b < start + 89.9 ? b : start + 89.9;
    double o = std::cos((end - start) / kDistanceDegreesPerRadian) * c + s;
    // For a tiny step rounding can bring o to 1 or above, where the root would be zero or NaN, so
    // such a step adds nothing.
    if (o < 1.0) sum += std::fabs(std::atan(std::sqrt(1.0 - o * o) / o) * kEarthRadiusMeters);
    if (end <= start) break;  // a span too small to advance in double
    start = end;
  }
  return sum;
}

bool LongitudeToScreenXAt(std::int32_t* x, double lon, double centerLon, int left, int width, int z, double scale) {
  if (width <= 0 || lon == kNoCoordinate) return false;
  // The sum is 64-bit since two saturated world pixels can differ by more than an int32. At zoom 0
  // and scale 1, longitude 90 in an 800-pixel view at left 0, centred on 0, lands on 400 + 192 -
  // 128 = 464.
  std::int64_t v = static_cast<std::int64_t>(left) + width / 2 + LongitudeToWorldX(lon, z, scale) -
                   LongitudeToWorldX(centerLon, z, scale);
  *x = SaturateToInt32(v);
  return true;
}

bool LatitudeToScreenYAt(std::int32_t* y, double lat, double centerLat, int top, int height, int z, double scale) {
  if (height <= 0 || lat == kNoCoordinate) return false;
  std::int64_t v = static_cast<std::int64_t>(top) + height / 2 + LatitudeToWorldY(lat, z, scale) -
                   LatitudeToWorldY(centerLat, z, scale);
  *y = SaturateToInt32(v);
  return true;
}
