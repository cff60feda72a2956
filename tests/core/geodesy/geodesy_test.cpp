/*
 * Checks the conversion of latitude and longitude to UTM, the ellipsoid table it draws on, two
 * distance calculations on a sphere, and the formatter for a number, a text and a character. The
 * UTM results are compared with values from an independent series, then the zone and band rules
 * are probed at their edges. The sphere tests use the length of one degree as their yardstick.
 * Invalid input matters as much as good input here, because the functions differ in what they
 * leave in their outputs.
 */
#include "core/geodesy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Metres per degree on a sphere of radius 6371393, about 111201.8.
constexpr double kOneDegreeOfEquator = 6371393.0 * 3.14159265358979323846 / 180.0;

// Expected values computed independently with the Krüger series (6th order in n) on the same
// ellipsoid (a = 6378137, e² = 0.00669438).
struct UtmCase {
  double latitude;
  double longitude;
  int zone;
  double easting;
  double northing;
  const char16_t* zoneText;
};
// The last row lies on the central meridian of zone 31, 31 * 6 - 183 = 3 degrees, so its easting
// is exactly the false easting of 500000. Southern rows have 10000000 added to the northing.
constexpr UtmCase kUtmCases[] = {
    {39.92, 32.85, 36, 487181.113, 4418888.831, u"36 S"},
    {60, 5, 32, 276979.926, 6658157.202, u"32 V"},      // Norway: 32, not 31
    {63.5, 11.9, 32, 644337.331, 7044569.708, u"32 V"},
    {75, 20, 33, 644293.433, 8329692.651, u"33 X"},     // Svalbard
    {78.22, 15.65, 33, 514813.527, 8683004.153, u"33 X"},
    {-33.9, 18.4, 34, 259583.222, 6245888.045, u"34 H"},  // southern false northing
    {-0.5, -78.5, 17, 778265.778, 9944681.960, u"17 M"},
    {41.0082, 28.9784, 35, 666370.505, 4541552.487, u"35 T"},
    {51.4778, -0.0015, 30, 708213.951, 5707224.543, u"30 U"},
    {0.0, 3.0, 31, 500000.000, 0.000, u"31 N"},
};

TEST(Utm, MatchesIndependentSeries) {
  for (const UtmCase& c : kUtmCases) {
    double northing = 0, easting = 0;
    WCHAR zone[16];
    // The northing is returned before the easting; both are doubles, so swapping them would
    // compile.
    ASSERT_TRUE(LatLonToUtm(kEllipsoidWgs84, c.latitude, c.longitude, &northing, &easting, zone, 16));
    EXPECT_EQ(std::u16string(zone), c.zoneText) << c.latitude << "," << c.longitude;
    EXPECT_EQ(UtmZone(c.latitude, c.longitude), c.zone);
    EXPECT_NEAR(easting, c.easting, 0.05) << c.latitude << "," << c.longitude;
    EXPECT_NEAR(northing, c.northing, 0.05) << c.latitude << "," << c.longitude;
  }
}

TEST(Utm, ZoneExceptionsAndLongitudeNormalisation) {
  EXPECT_EQ(UtmZone(60, 2.9), 31);
  EXPECT_EQ(UtmZone(64, 5), 31);  // the Norway band ends below 64
  // Between 72 and 84 degrees zone 32 is not used: zone 31 reaches up to 9 degrees and 33 starts
  // there. At 42 degrees the ordinary rule holds again, (42 + 180) / 6 + 1 = 38.
  EXPECT_EQ(UtmZone(72, 8.9), 31);
  EXPECT_EQ(UtmZone(72, 9), 33);
  EXPECT_EQ(UtmZone(72, 21), 35);
  EXPECT_EQ(UtmZone(72, 33), 37);
  EXPECT_EQ(UtmZone(72, 42), 38);
  EXPECT_EQ(UtmZone(71.9, 8), 32);
  EXPECT_EQ(UtmZone(0, -180), 1);
  EXPECT_EQ(UtmZone(0, 179.9), 60);
  double n1, e1, n2, e2;
  WCHAR z1[16], z2[16];
  LatLonToUtm(kEllipsoidWgs84, 39.92, 32.85, &n1, &e1, z1, 16);
  // The longitude becomes -327.15, the same meridian one turn back, so zone and coordinates must
  // agree.
  LatLonToUtm(kEllipsoidWgs84, 39.92, 32.85 - 360.0, &n2, &e2, z2, 16);
  EXPECT_EQ(std::u16string(z1), std::u16string(z2));
  EXPECT_NEAR(e1, e2, 1e-6);
  EXPECT_NEAR(n1, n2, 1e-6);
  // Valid ellipsoid ids run from 1 to 23. A refused call also empties the zone text, which still
  // held the result from above.
  EXPECT_FALSE(LatLonToUtm(0, 39.92, 32.85, &n1, &e1, z1, 16));
  EXPECT_FALSE(LatLonToUtm(24, 39.92, 32.85, &n1, &e1, z1, 16));
  EXPECT_EQ(z1[0], 0);
}

TEST(Utm, BandLetters) {
  struct {
    double latitude;
    WCHAR band;
  } cases[] = {{84, u'X'}, {72, u'X'}, {71.99, u'W'}, {84.5, u'Z'}, {-80.5, u'Z'}, {-80, u'C'}, {0, u'N'},
               {-0.1, u'M'}, {39.92, u'S'}, {-33.9, u'H'}, {8, u'P'}, {-8, u'M'}, {56, u'V'}, {NAN, u'Z'}};
  // Bands are 8 degrees high and include their lower edge: 8 is P, -8 is M. X is the exception and
  // reaches up to and including 84. Latitudes outside -80 to 84 give Z, and so does NaN, which
  // fails every range comparison.
  for (const auto& c : cases) EXPECT_EQ(UtmBandLetter(c.latitude), c.band) << c.latitude;
}

TEST(Ellipsoids, Table) {
  // The placeholder fills slot 0, so from 1 on an entry's index equals its id and the table can be
  // indexed by id.
  EXPECT_EQ(ReferenceEllipsoids[0].id, -1);
  EXPECT_EQ(std::u16string(ReferenceEllipsoids[0].name), u"Placeholder");
  for (int i = 1; i < kReferenceEllipsoidCount; ++i) EXPECT_EQ(ReferenceEllipsoids[i].id, i);
  EXPECT_EQ(std::u16string(ReferenceEllipsoids[23].name), u"WGS-84");
  EXPECT_EQ(ReferenceEllipsoids[23].equatorialRadius, 6378137);
  EXPECT_EQ(ReferenceEllipsoids[23].eccentricitySquared, 0.00669438);
  EXPECT_EQ(std::u16string(ReferenceEllipsoids[4].name), u"Bessel 1841 (Nambia) ");
}

// Moves east along a parallel. At 60 degrees the parallel is half as long as the equator, so the
// same distance covers about two degrees instead of one.
TEST(Sphere, LongitudeAtDistance) {
  double lon = 0, lat = 0;
  int flag = 0;
  LongitudeAtDistance(30, 0, 111194, &lon, &lat, &flag);
  EXPECT_EQ(flag, 1);
  EXPECT_NEAR(lon, 30 + 111194 / kOneDegreeOfEquator, 1e-6);
  EXPECT_EQ(lat, 0);
  LongitudeAtDistance(30, 60, 111194, &lon, &lat, &flag);
  EXPECT_NEAR(lon - 30, 2.0, 0.01);
  EXPECT_EQ(lat, 60);
  // Zero distance returns the starting point and a negative one returns zeros, both with flag 0,
  // so the flag alone does not tell them apart.
  LongitudeAtDistance(30, 60, 0, &lon, &lat, &flag);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(lon, 30);
  EXPECT_EQ(lat, 60);
  LongitudeAtDistance(30, 60, -5, &lon, &lat, &flag);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(lon, 0);
  EXPECT_EQ(lat, 0);
  // This parallel is only about 70 km around, so no point on it is 5000 km away. The flag is still
  // 1; a caller has to check the longitude for NaN.
  LongitudeAtDistance(30, 89.9, 5000000, &lon, &lat, &flag);  // beyond the parallel
  EXPECT_EQ(flag, 1);
  EXPECT_TRUE(std::isnan(lon));
}

TEST(Sphere, DestinationPoint) {
  double lon = 0, lat = 0;
  ASSERT_TRUE(DestinationPoint(30, 40, 10000, 90, &lon, &lat));
  double east = 0, ignored = 0;
  int flag = 0;
  LongitudeAtDistance(30, 40, 10000, &east, &ignored, &flag);
  // Exact equality: a bearing of 90 gives the same result as LongitudeAtDistance and keeps the
  // latitude.
  EXPECT_EQ(lon, east);
  EXPECT_EQ(lat, 40);
  ASSERT_TRUE(DestinationPoint(30, 40, 10000, 0, &lon, &lat));
  EXPECT_NEAR(lon, 30, 1e-9);
  EXPECT_NEAR(lat, 40 + 10000 / kOneDegreeOfEquator, 1e-4);
  ASSERT_TRUE(DestinationPoint(30, 40, 10000, 180, &lon, &lat));
  EXPECT_NEAR(lat, 40 - 10000 / kOneDegreeOfEquator, 1e-4);
  double lon450 = 0, lat450 = 0;
  // 450 is 90 plus a full turn. It is the same direction but does not take the due-east shortcut,
  // so the results agree only within a tolerance.
  ASSERT_TRUE(DestinationPoint(30, 40, 10000, 450, &lon450, &lat450));  // general path
  EXPECT_NEAR(lon450, east, 1e-6);
  EXPECT_NEAR(lat450, 40, 0.01);
  // A bearing out of range leaves the outputs as they were, so callers must look at the return
  // value.
  lon = lat = 123;
  EXPECT_FALSE(DestinationPoint(30, 40, 10000, 18001, &lon, &lat));
  EXPECT_FALSE(DestinationPoint(30, 40, 10000, -18001, &lon, &lat));
  EXPECT_EQ(lon, 123);
  EXPECT_EQ(lat, 123);
}

TEST(FormatIntTextChar, PiecesStopAtTheFirstThatDoesNotFit) {
  WCHAR out[16];
  EXPECT_EQ(FormatIntTextChar(out, 16, 35, u" ", u'S'), 4);
  EXPECT_EQ(std::u16string(out), u"35 S");
  EXPECT_EQ(FormatIntTextChar(out, 16, -7, u"", u'X'), 3);
  EXPECT_EQ(std::u16string(out), u"-7X");
  EXPECT_EQ(FormatIntTextChar(out, 16, 0, nullptr, u'N'), 2);
  EXPECT_EQ(std::u16string(out), u"0N");
  // Four places hold three characters and the terminator, so the final letter is dropped. The
  // return value is the length written, not the length needed.
  EXPECT_EQ(FormatIntTextChar(out, 4, 35, u" ", u'S'), 3);
  EXPECT_EQ(std::u16string(out), u"35 ");
  EXPECT_EQ(FormatIntTextChar(out, 3, 35, u" ", u'S'), 2);
  EXPECT_EQ(std::u16string(out), u"35");
  // "35" does not fit together with its terminator. A number is left out whole, because a cut one
  // would read as a different value.
  EXPECT_EQ(FormatIntTextChar(out, 2, 35, u" ", u'S'), 0);
  EXPECT_EQ(out[0], 0);
}

}  // namespace
