/*
 * Checks the conversions between longitude and latitude, world pixels, tiles and screen points,
 * all as free functions without a screen. The world is a square of 256 pixels at zoom 0 that
 * doubles with each level, and results are ints, so zoom 23 sits right at the limit of the type.
 * Many cases therefore look at saturation, at the poles and at the antimeridian.
 */
#include "map/projection.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

TEST(ZoomLevelTables, ValuesPerLevel) {
  const ZoomLevelTables& t = GetZoomLevelTables();
  EXPECT_DOUBLE_EQ(t.PixelsPerDegree[0], 256.0 / 360.0);
  EXPECT_DOUBLE_EQ(t.PixelsPerRadian[0], 256.0 / 6.283185307179586);
  EXPECT_DOUBLE_EQ(t.HalfWorldPixels[0], 128.0);
  EXPECT_EQ(t.TileCount[0], 1);
  EXPECT_DOUBLE_EQ(t.DegreesPerTile[0], 360.0);
  // Half the world at zoom 23 is 128 x 2^23 pixels, so the full width is 2^31, one more than the
  // largest int.
  EXPECT_DOUBLE_EQ(t.HalfWorldPixels[23], 1073741824.0);
  EXPECT_EQ(t.TileCount[23], 1 << 23);
  EXPECT_DOUBLE_EQ(t.DegreesPerTile[10], 360.0 / 1024);
}

// Converting a double outside the int range, or NaN, is undefined in C++, so both must be caught
// before the cast.
TEST(RoundHalfAway, RoundsAwayFromZeroAndSaturates) {
  struct Case {
    double in;
    int out;
  } cases[] = {{2.5, 3}, {-2.5, -3}, {2.49, 2}, {-2.49, -2}, {0.0, 0}, {1e12, INT_MAX}, {-1e12, INT_MIN},
               {NAN, 0}};
  for (const Case& c : cases) EXPECT_EQ(RoundHalfAway(c.in), c.out) << c.in;
}

TEST(WorldPixels, ZoomZeroCorners) {
  EXPECT_EQ(LongitudeToWorldX(-180, 0, 1.0), 0);
  EXPECT_EQ(LongitudeToWorldX(0, 0, 1.0), 128);
  EXPECT_EQ(LongitudeToWorldX(180, 0, 1.0), 256);
  EXPECT_EQ(LatitudeToWorldY(0, 0, 1.0), 128);
  EXPECT_EQ(LongitudeToWorldX(90, 1, 2.0), 768);  // 384 scaled by 2
}

TEST(WorldPixels, ZoomTwentyThreeSaturatesOnlyAtTheEdge) {
  EXPECT_EQ(LongitudeToWorldX(180, 23, 1.0), INT_MAX);
  // One ten-thousandth of a degree is about 597 pixels here, so this value still fits and must not
  // be clamped.
  EXPECT_EQ(LongitudeToWorldX(179.9999, 23, 1.0), 2147483051);
  EXPECT_EQ(LongitudeToWorldX(-180, 23, 1.0), 0);
  // Far past the antimeridian the value saturates instead of wrapping.
  EXPECT_EQ(LongitudeToWorldX(540, 23, 1.0), INT_MAX);
  EXPECT_EQ(LongitudeToWorldX(-540, 23, 1.0), INT_MIN);
}

// The Mercator formula goes to infinity at the poles. Clamping the sine gives every latitude from
// about 89.19 up the same finite row.
TEST(WorldPixels, PolesArePinnedByTheSineClamp) {
  for (int z : {0, 5, 23}) {
    EXPECT_EQ(LatitudeToWorldY(90, z, 1.0), LatitudeToWorldY(89.19, z, 1.0)) << z;
    EXPECT_EQ(LatitudeToWorldY(-90, z, 1.0), LatitudeToWorldY(-89.19, z, 1.0)) << z;
  }
  EXPECT_EQ(LatitudeToWorldY(90, 3, 1.0) + LatitudeToWorldY(-90, 3, 1.0), 2048);
}

// A small negative world x divided by 256 gives column 0 and not -1, so callers that need the
// column left of the edge must floor it themselves.
TEST(WorldPixels, TileOfNegativeWorldXTruncatesTowardZero) {
  int tx = 9;
  int ty = 9;
  LonLatToTile(&tx, &ty, 2, 10.0, 10.0, 1.0);
  EXPECT_EQ(tx, 2);
  EXPECT_EQ(ty, 1);
  LonLatToTile(&tx, &ty, 2, -190.0, 0.0, 1.0);  // world x -7
  EXPECT_EQ(tx, 0);
}

TEST(ViewBounds, EmptyRectangleGivesZeroBounds) {
  // Starts with non-zero bounds to show that a refused rectangle overwrites them.
  GeoRect b{1, 2, 3, 4};
  EXPECT_FALSE(ComputeViewBounds(5, RECT{0, 0, 0, 100}, 10, 10, 1.0, &b));
  EXPECT_EQ(b.west, 0);
  EXPECT_EQ(b.south, 0);
  EXPECT_FALSE(ComputeViewBounds(5, RECT{0, 0, 100, 0}, 10, 10, 1.0, &b));
}

TEST(ViewBounds, WholeWorldAtZoomZero) {
  GeoRect b{};
  ASSERT_TRUE(ComputeViewBounds(0, RECT{0, 0, 256, 256}, 0, 0, 1.0, &b));
  EXPECT_DOUBLE_EQ(b.west, -180);
  EXPECT_DOUBLE_EQ(b.east, 180);
  EXPECT_NEAR(b.north, 85.0511, 1e-3);
  EXPECT_NEAR(b.south, -85.0511, 1e-3);
}

TEST(ViewBounds, AcrossTheAntimeridianAreNotWrapped) {
  GeoRect b{};
  // At zoom 3 the world is 2048 pixels wide, so half the 512 pixel view is 45 degrees and the east
  // edge is 224, past 180. The rectangle's offset plays no part.
  ASSERT_TRUE(ComputeViewBounds(3, RECT{10, 20, 522, 276}, 179.0, 0, 1.0, &b));
  EXPECT_DOUBLE_EQ(b.west, 179.0 - 45.0);
  EXPECT_DOUBLE_EQ(b.east, 179.0 + 45.0);
}

TEST(DistanceAlongParallel, HalfTheEquatorInThreeSteps) {
  EXPECT_EQ(DistanceAlongParallel(0, 5, 5), 0.0);
  EXPECT_NEAR(DistanceAlongParallel(0, 0, 180), 20016321.0, 30.0);
  EXPECT_NEAR(DistanceAlongParallel(0, 180, 0), DistanceAlongParallel(0, 0, 180), 1e-6);
  // One step of 10 degrees on the equator is an arc of 10 degrees.
  EXPECT_NEAR(DistanceAlongParallel(0, 0, 10), 10 / 57.2957795 * 6371393.0, 1.0);
  // A parallel at 60 degrees is half as long as the equator, so the result must stay just above or
  // below one half.
  EXPECT_LT(DistanceAlongParallel(60, 0, 10), DistanceAlongParallel(0, 0, 10) * 0.51);
}

TEST(ScreenAt, ConvertsAroundTheGivenCentre) {
  int x = -5;
  int y = -5;
  ASSERT_TRUE(LongitudeToScreenXAt(&x, 0, 0, 100, 400, 4, 1.0));
  // Half the width of 400 plus the offset 100 gives 300.
  EXPECT_EQ(x, 300);
  ASSERT_TRUE(LatitudeToScreenYAt(&y, 0, 0, 50, 200, 4, 1.0));
  EXPECT_EQ(y, 150);
  EXPECT_FALSE(LongitudeToScreenXAt(&x, kNoCoordinate, 0, 0, 400, 4, 1.0));
  EXPECT_FALSE(LatitudeToScreenYAt(&y, 10, 0, 0, 0, 4, 1.0));
  // The refused call above left x as it was.
  EXPECT_EQ(x, 300);
  // Saturated world pixels do not overflow the sum.
  ASSERT_TRUE(LongitudeToScreenXAt(&x, 180, -180, INT_MAX - 10, 400, 23, 1.0));
  EXPECT_EQ(x, INT_MAX);
}

}  // namespace
