/*
 * Checks the geometry beneath map objects: how a list of coordinate pairs grows, shrinks and is
 * copied, how encoded polyline text is decoded into it, and how a polygon's centroid is found. A
 * circle lives in the same kind of list, as a centre and two pairs, and the last tests follow what
 * SetCircle does to a list that already holds something. No session or window is involved, and the
 * tests share nothing but one example text.
 */
#include "mapobjects/polyline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace MapObjects {
namespace {

// The worked example of the encoded polyline format: three points, precision 5.
constexpr const WCHAR* kExample = u"_p~iF~ps|U_ulLnnqC_mqNvxq`@";

// Capacity is looked at right after the first pair and after each pair that no longer fitted: 32,
// then 32 + 16 = 48, 48 + 24 = 72 and 72 + 36 = 108.
TEST(MapObjectPoints, GrowsBy32ThenByHalf) {
  MapObjectPoints list;
  const int expected[] = {32, 48, 72, 108};
  int next = 0;
  for (int i = 0; i < 108; ++i) {
    ASSERT_TRUE(list.GetNewCoordinate(i + 1, -(i + 1)));
    if (list.Count() == 1 || list.Count() == 33 || list.Count() == 49 || list.Count() == 73) {
      EXPECT_EQ(list.Capacity(), expected[next++]) << "after " << list.Count();
    }
  }
  EXPECT_EQ(list.Pairs()[107].Longitude, 108);
  EXPECT_EQ(list.Pairs()[0].Latitude, -1);
}

// Half of 1 is 0 in whole numbers, so growing by half alone would never make room for the second
// pair; the capacity goes to 32 instead.
TEST(MapObjectPoints, SmallReservationStillGrows) {
  MapObjectPoints list;
  ASSERT_TRUE(list.SetInitialCapacity(1));
  ASSERT_TRUE(list.GetNewCoordinate(1, 1));
  ASSERT_TRUE(list.GetNewCoordinate(2, 2));
  EXPECT_EQ(list.Capacity(), 32);
  EXPECT_EQ(list.Count(), 2);
}

// The unused part of the buffer is kept at zero, so reading up to Capacity() never meets leftover
// values.
TEST(MapObjectPoints, PairsBeyondCountAreZero) {
  MapObjectPoints list;
  list.GetNewCoordinate(1, 2);
  for (int i = 1; i < list.Capacity(); ++i) {
    EXPECT_EQ(list.Pairs()[i].Longitude, 0);
    EXPECT_EQ(list.Pairs()[i].Latitude, 0);
  }
}

TEST(MapObjectPoints, InitialCapacityKeepsEnoughAndReplacesLess) {
  MapObjectPoints list;
  list.GetNewCoordinate(1, 1);
  ASSERT_TRUE(list.SetInitialCapacity(10));  // 32 is enough: unchanged
  EXPECT_EQ(list.Capacity(), 32);
  EXPECT_EQ(list.Count(), 1);
  // Asking for more than there is replaces the buffer and drops the points in it, so a reservation
  // belongs before the first pair.
  ASSERT_TRUE(list.SetInitialCapacity(40));
  EXPECT_EQ(list.Capacity(), 40);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Pairs()[0].Longitude, 0);
}

TEST(MapObjectPoints, CompactAndCopy) {
  MapObjectPoints list;
  list.Kind = kKindLine;
  list.SetCentre(5, 6);
  list.GetNewCoordinate(1, 2);
  list.GetNewCoordinate(3, 4);
  ASSERT_TRUE(list.CompactArray());
  EXPECT_EQ(list.Capacity(), 2);

  MapObjectPoints copy;
  copy.GetNewCoordinate(9, 9);
  // Copying replaces the pair already there and takes over kind, centre and the compact capacity
  // of 2.
  copy.CopyPoints(list);
  EXPECT_EQ(copy.Count(), 2);
  EXPECT_EQ(copy.Capacity(), 2);
  EXPECT_EQ(copy.Kind, kKindLine);
  EXPECT_EQ(copy.CentreLatitude, 6);
  EXPECT_EQ(copy.Pairs()[1].Longitude, 3);

  // A list without a buffer copies as such: Pairs() becomes null, so callers have to go by
  // Count().
  MapObjectPoints empty;
  copy.CopyPoints(empty);
  EXPECT_EQ(copy.Count(), 0);
  EXPECT_EQ(copy.Capacity(), 0);
  EXPECT_EQ(copy.Pairs(), nullptr);

  list.SetCount(0);
  ASSERT_TRUE(list.CompactArray());
  EXPECT_EQ(list.Pairs(), nullptr);
}

TEST(Polyline, DecodesTheStandardExample) {
  MapObjectPoints list;
  // Length 0 means the whole text up to its terminator. The text gives latitude before longitude,
  // and each point after the first as a difference: 38.5 + 2.2 = 40.7 and -120.2 - 0.75 = -120.95.
  ASSERT_TRUE(list.Decode(kExample, 0, 5));
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Capacity(), 3);
  const CoordinatePair expected[] = {{-120.2, 38.5}, {-120.95, 40.7}, {-126.453, 43.252}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(list.Pairs()[i].Longitude, expected[i].Longitude, 1e-9) << i;
    EXPECT_NEAR(list.Pairs()[i].Latitude, expected[i].Latitude, 1e-9) << i;
  }
}

TEST(Polyline, PrecisionSixIsTenTimesSmaller) {
  MapObjectPoints five;
  MapObjectPoints six;
  five.Decode(kExample, 0, 5);
  // Precision 0 selects six decimals, so the same digits read 3.85 instead of 38.5.
  six.Decode(kExample, 0, 0);
  ASSERT_EQ(six.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(six.Pairs()[i].Longitude * 10, five.Pairs()[i].Longitude, 1e-9);
    EXPECT_NEAR(six.Pairs()[i].Latitude * 10, five.Pairs()[i].Latitude, 1e-9);
  }
}

TEST(Polyline, ShortTextsAreRefused) {
  MapObjectPoints list;
  // The pair added here must be gone after a refused text: a failed Decode leaves the list empty,
  // not as it was.
  list.GetNewCoordinate(1, 1);
  EXPECT_FALSE(list.Decode(nullptr, 0, 5));
  EXPECT_FALSE(list.Decode(u"", 0, 5));
  EXPECT_FALSE(list.Decode(u"_", 0, 5));
  EXPECT_EQ(list.Count(), 0);
}

TEST(Polyline, TruncatedInputDropsTheUnfinishedPoint) {
  struct Case {
    int length;
    int points;
  } cases[] = {
      {5, 0},   // "_p~iF": a latitude without its longitude
      {8, 0},   // the longitude runs past the end
      {10, 1},  // one full pair
      {14, 1},  // the second latitude is complete, its longitude missing
      {27, 3},  // the whole text
  };
  for (const Case& c : cases) {
    MapObjectPoints list;
    // True does not promise any points: at length 5 the call succeeds with none, and Pairs() is
    // null.
    EXPECT_TRUE(list.Decode(kExample, c.length, 5)) << c.length;
    EXPECT_EQ(list.Count(), c.points) << c.length;
    EXPECT_EQ(list.Capacity(), c.points) << c.length;
  }
  MapObjectPoints none;
  none.Decode(kExample, 5, 5);
  EXPECT_EQ(none.Pairs(), nullptr);
}

TEST(Polyline, HostileInputIsBoundedAndWraps) {
  // Long runs of continuation characters end a value after seven groups; huge values wrap
  // instead of overflowing.
  std::u16string text(200, u'~');
  // '?' stands for five zero bits with no continuation. The first one ends the value begun by the
  // last four '~' (200 = 28 * 7 + 4), the second is a value of its own, making 30 values or 15
  // pairs.
  text += u"??";
  MapObjectPoints list;
  ASSERT_TRUE(list.Decode(text.c_str(), 0, 0));
  EXPECT_EQ(list.Count(), 15);  // 28 values of seven groups, one of five, one of one
  for (int i = 0; i < list.Count(); ++i) {
    EXPECT_TRUE(std::isfinite(list.Pairs()[i].Longitude));
    // The sums are kept in 32 bits, so at six decimals no coordinate can exceed 2^31 / 1000000 =
    // 2147.483648.
    EXPECT_LE(std::fabs(list.Pairs()[i].Latitude), 2147.483648 + 1e-9);
  }
  // Characters below '?' and beyond ASCII decode without fault.
  const std::u16string odd = u"\x01\x02\xFFFF\x7F\x20";
  MapObjectPoints other;
  EXPECT_TRUE(other.Decode(odd.c_str(), 0, 5));
}

TEST(Polyline, ReadValueStopsAtSevenGroups) {
  const std::u16string text(9, u'~');
  std::int32_t position = 0;
  std::int32_t value = 0;
  ASSERT_TRUE(ReadPolylineValue(text.c_str(), 9, &position, &value));
  EXPECT_EQ(position, 7);
  // Only two characters are left and both ask for a continuation, so the read fails and the
  // position stays where it was.
  EXPECT_FALSE(ReadPolylineValue(text.c_str(), 9, &position, &value));
  EXPECT_EQ(position, 7);
}

TEST(Centroid, ShoelaceRuleAndDegenerateCases) {
  const CoordinatePair square[] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  CoordinatePair c = PolygonCentroid(square, 4);
  EXPECT_DOUBLE_EQ(c.Longitude, 1);
  EXPECT_DOUBLE_EQ(c.Latitude, 1);
  // Walking the corners the other way flips the sign of both the area and the weighted sums, so
  // the quotient is the same.
  const CoordinatePair reversed[] = {{0, 2}, {2, 2}, {2, 0}, {0, 0}};
  c = PolygonCentroid(reversed, 4);
  EXPECT_DOUBLE_EQ(c.Longitude, 1);
  EXPECT_DOUBLE_EQ(c.Latitude, 1);
  const CoordinatePair triangle[] = {{32.1, 39.9}, {32.2, 39.9}, {32.2, 40.0}};
  c = PolygonCentroid(triangle, 3);
  EXPECT_NEAR(c.Longitude, (32.1 + 32.2 + 32.2) / 3, 1e-9);
  EXPECT_NEAR(c.Latitude, (39.9 + 39.9 + 40.0) / 3, 1e-9);
  // Points on one line enclose no area to divide by; the result is 0, 0, as it is for fewer than
  // three points.
  const CoordinatePair collinear[] = {{1, 1}, {2, 2}, {3, 3}};
  c = PolygonCentroid(collinear, 3);
  EXPECT_EQ(c.Longitude, 0);
  EXPECT_EQ(c.Latitude, 0);
  c = PolygonCentroid(square, 2);
  EXPECT_EQ(c.Longitude, 0);
}

TEST(Circle, SetCircleKeepsValuesAtTheNoValueMarker) {
  MapObjectGeometry object;
  object.SetCircle(32.85, 39.92, 250);
  ASSERT_EQ(object.Points.Count, 1);
  const MapObjectPoints& list = object.Points.Lists[0];
  EXPECT_EQ(list.Kind, kKindCircle);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(object.GetCircleRadius(), 250);
  const double edge250 = object.GetCircleEdgeLongitude();
  EXPECT_GT(edge250, 32.85);
  EXPECT_EQ(list.Pairs()[0].Latitude, 39.92);

  // -10000 leaves the centre as it is, but the edge is still worked out again from the kept centre
  // and the new radius.
  object.SetCircle(-10000, -10000, 75);
  EXPECT_EQ(list.CentreLongitude, 32.85);
  EXPECT_EQ(list.CentreLatitude, 39.92);
  EXPECT_EQ(object.GetCircleRadius(), 75);
  EXPECT_LT(object.GetCircleEdgeLongitude(), edge250);

  // A radius of -1 keeps the 75 while the centre moves.
  object.SetCircle(30, 40, -1);
  EXPECT_EQ(object.GetCircleRadius(), 75);
  EXPECT_EQ(list.CentreLongitude, 30);
}

TEST(Circle, ZeroRadiusZeroCentreAndImpossibleEdge) {
  MapObjectGeometry object;
  object.SetCircle(30, 40, 0);
  EXPECT_EQ(object.GetCircleRadius(), 0);
  EXPECT_EQ(object.GetCircleEdgeLongitude(), 0);
  EXPECT_EQ(object.Points.Lists[0].Pairs()[0].Latitude, 0);

  // A centre of 0, 0 counts as not set: the radius is stored, but no edge is computed.
  object.SetCircle(0, 0, 500);
  EXPECT_EQ(object.GetCircleRadius(), 500);
  EXPECT_EQ(object.GetCircleEdgeLongitude(), 0);

  // Farther than the parallel reaches: no edge, never NaN.
  object.SetCircle(10, 89.9999, 2000000000);
  EXPECT_EQ(object.Points.Lists[0].Pairs()[0].Longitude, 0);
  EXPECT_EQ(object.Points.Lists[0].Pairs()[0].Latitude, 0);
}

TEST(Circle, PolygonBecomesCircleInItsOwnList) {
  MapObjectGeometry object;
  ASSERT_TRUE(object.Points.Allocate(1));
  MapObjectPoints& list = object.Points.Lists[0];
  list.Kind = kKindPolygon;
  for (int i = 0; i < 5; ++i) list.GetNewCoordinate(i + 1, i + 1);
  // The polygon's buffer is reused: five pairs become two, the capacity stays at 32 and references
  // to the list remain good.
  object.SetCircle(30, 40, 100);
  EXPECT_EQ(&object.Points.Lists[0], &list);
  EXPECT_EQ(list.Capacity(), 32);
  EXPECT_EQ(list.Count(), 2);

  MapObjectGeometry two;
  two.Points.Allocate(2);
  // A circle needs exactly one list, so the two present are cut down to one.
  two.SetCircle(30, 40, 100);
  EXPECT_EQ(two.Points.Count, 1);
  EXPECT_EQ(two.GetCircleRadius(), 100);
}

TEST(Circle, ReadersOfOtherKindsGiveZero) {
  MapObjectGeometry object;
  EXPECT_EQ(object.GetCircleRadius(), 0);
  EXPECT_EQ(object.GetCircleEdgeLongitude(), 0);
  object.Points.Allocate(1);
  object.Points.Lists[0].Kind = kKindPolygon;
  // Two pairs are what a circle has as well, so only Kind tells the readers to answer 0.
  object.Points.Lists[0].GetNewCoordinate(7, 7);
  object.Points.Lists[0].GetNewCoordinate(8, 8);
  EXPECT_EQ(object.GetCircleRadius(), 0);
  EXPECT_EQ(object.GetCircleEdgeLongitude(), 0);
}

TEST(Centroid, UpdatePolygonCenterOnlyForPolygons) {
  MapObjectGeometry object;
  object.Points.Allocate(1);
  MapObjectPoints& list = object.Points.Lists[0];
  list.Kind = kKindLine;
  list.SetCentre(9, 9);
  for (const auto& p : {CoordinatePair{0, 0}, {2, 0}, {2, 2}, {0, 2}}) list.GetNewCoordinate(p.Longitude, p.Latitude);
  object.UpdatePolygonCenter();
  EXPECT_EQ(list.CentreLongitude, 9);
  list.Kind = kKindPolygon;
  object.UpdatePolygonCenter();
  EXPECT_DOUBLE_EQ(list.CentreLongitude, 1);
  EXPECT_DOUBLE_EQ(list.CentreLatitude, 1);
}

}  // namespace
}  // namespace MapObjects
