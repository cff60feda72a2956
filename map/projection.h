// The spherical Web Mercator projection of every map drawing: square tiles of 256 pixels and 24
// zoom levels (0 to 23). World pixels are the pixel coordinates of the whole map at one zoom
// level, origin at the north-west corner, x to the east, y to the south.
//
// Integer results never overflow: every world-pixel value is computed in double and saturated to
// the int32 range, so longitude 180 at zoom 23 (2^31 pixels) reads as INT32_MAX.
//
// Threads: the tables are filled once at attach, before any other thread exists, and only read
// afterwards; every function here is safe from any thread.
#pragma once

#include <cstdint>

#include "platform/win/wintypes.h"

inline constexpr int kZoomLevelCount = 24;
inline constexpr int kTileSize = 256;
inline constexpr double kNoCoordinate = -10000.0;           // NUMERIC_NULL
inline constexpr std::int32_t kNoScreenCoordinate = -1000000;
inline constexpr double kDegreesToRadians = 0.017453292519943295;
inline constexpr double kRadiansToDegrees = 57.29577951308232;
inline constexpr double kDistanceDegreesPerRadian = 57.2957795;
inline constexpr double kEarthRadiusMeters = 6371393.0;

// The per-zoom tables, indexed by zoom level.
struct ZoomLevelTables {
  double PixelsPerDegree[kZoomLevelCount];
  double PixelsPerRadian[kZoomLevelCount];
  double HalfWorldPixels[kZoomLevelCount];
  std::int32_t TileCount[kZoomLevelCount];
  double DegreesPerTile[kZoomLevelCount];
};

// The process-wide tables. Filled by FillZoomLevelTables (the attach step); also filled on first
// use, so a program that never attached still gets the right values.
const ZoomLevelTables& GetZoomLevelTables();
void FillZoomLevelTables();

// A longitude/latitude rectangle, degrees, in this order.
struct GeoRect {
  double west;
  double north;
  double east;
  double south;
};

// Truncates toward zero, then rounds a remainder of one half or more away from zero. Saturates at
// the int32 range; NaN gives 0.
std::int32_t RoundHalfAway(double value);
// A double truncated toward zero into the int32 range (NaN gives 0).
std::int32_t SaturateToInt32(double value);
std::int32_t SaturateToInt32(std::int64_t value);

// z is clamped to 0..23 by every function below.
std::int32_t LongitudeToWorldX(double lon, int z, double scale);
std::int32_t LatitudeToWorldY(double lat, int z, double scale);
void LonLatToWorldPixel(std::int32_t* x, std::int32_t* y, double lon, double lat, int z, double scale);
// The world pixel divided by (scale * 256), truncated toward zero.
void LonLatToTile(std::int32_t* tx, std::int32_t* ty, int z, double lon, double lat, double scale);
// The rectangle covered by rect when its centre shows (lon, lat) at zoom z. False with zeroed
// bounds when rect has no width or no height. West and east are not wrapped.
bool ComputeViewBounds(int z, const RECT& rect, double lon, double lat, double scale, GeoRect* bounds);
// The great-circle distance along the parallel at lat from lonA to lonB, metres, walked in steps
// of at most 89.9 degrees.
double DistanceAlongParallel(double lat, double lonA, double lonB);
// The screen coordinate of a coordinate in a view whose centre would be the given centre. False
// (output unchanged) for a view without width (height) or the no-value coordinate.
bool LongitudeToScreenXAt(std::int32_t* x, double lon, double centerLon, int left, int width, int z, double scale);
bool LatitudeToScreenYAt(std::int32_t* y, double lat, double centerLat, int top, int height, int z, double scale);
// The inverse of LatitudeToWorldY for a world y given as a double, at scale 1.
double WorldYToLatitude(double worldY, int z);
double WorldXToLongitude(double worldX, int z);
// Clamps a zoom level into 0..23.
int ClampZoomLevel(int z);
