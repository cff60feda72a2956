/*
 * Checks how distances, speeds, temperatures, percentages and packet values are converted, rounded
 * and written as text with their unit names. The results depend on three pieces of process-wide
 * state: the user language, the locale's number format and CG::Units. English is set once before
 * the tests run, while the fixture gives each of its tests the US locale and default units and
 * puts the old ones back. The language is not part of that restore, so a test that changes it has
 * to set English again itself.
 */
#include "core/units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "core/numbertext.h"
#include "core/texttable.h"
#include "platform/locale/locale.h"

namespace {

// The texts below are the English ones.
class EnglishTexts : public ::testing::Environment {
 public:
  void SetUp() override { SetUserLanguage(ENGLISH); }
};
// Runs during static initialisation, since an environment has to be registered before the tests
// start. GoogleTest owns the object and deletes it, so nothing here may.
const auto* const kEnglish = ::testing::AddGlobalTestEnvironment(new EnglishTexts);

class UnitsTest : public ::testing::Test {
 protected:
  // The old values are saved before anything is overwritten, and the number format is read again
  // after the locale changes so that separators such as the comma in "1,500" follow it.
  void SetUp() override {
    savedLocale_ = GetUserLocale();
    savedUnits_ = CG::Units;
    SetUserLocale(EnglishUsLocale());
    ReadLocaleNumberFormat();
    CG::Units = UnitSettings{};
  }
  void TearDown() override {
    SetUserLocale(savedLocale_);
    ReadLocaleNumberFormat();
    CG::Units = savedUnits_;
  }
  LocaleRecord savedLocale_;
  UnitSettings savedUnits_;
};


// Runs a formatter on a 64-unit buffer and also checks its return value, which must be the length
// of the text without the terminator. Empty results must therefore return 0.
std::u16string Text(const std::function<int(WCHAR*, int)>& format) {
  WCHAR out[64];
  const int n = format(out, 64);
  EXPECT_EQ(n, static_cast<int>(std::u16string(out).size()));
  return out;
}

// Halves move away from zero, so 2.5 gives 3 and -2.5 gives -3. A decimal count of 12 or -1 acts
// as 9. Scaling 30000000.126 by 100 gives 3000000012.6, more than a 32-bit integer holds, and
// 1e300 must come back unchanged.
TEST(RoundToDecimals, HalfAwayFromZeroWithoutOverflow) {
  EXPECT_DOUBLE_EQ(RoundToDecimals(2.3451, 2), 2.35);
  EXPECT_DOUBLE_EQ(RoundToDecimals(-2.3451, 2), -2.35);
  EXPECT_DOUBLE_EQ(RoundToDecimals(2.5, 0), 3.0);
  EXPECT_DOUBLE_EQ(RoundToDecimals(-2.5, 0), -3.0);
  EXPECT_DOUBLE_EQ(RoundToDecimals(0.1234567891234, 12), 0.123456789);  // 9 decimals
  EXPECT_DOUBLE_EQ(RoundToDecimals(0.1234567891234, -1), 0.123456789);
  EXPECT_DOUBLE_EQ(RoundToDecimals(0.123456789, 8), 0.12345679);
  EXPECT_DOUBLE_EQ(RoundToDecimals(30000000.126, 2), 30000000.13);  // beyond 2^31 scaled
  EXPECT_DOUBLE_EQ(RoundToDecimals(1e300, 2), 1e300);
  EXPECT_DOUBLE_EQ(RoundToDecimals(-1e300, 9), -1e300);
  EXPECT_TRUE(std::isnan(RoundToDecimals(NAN, 2)));
}

TEST(Conversions, DistanceAndSpeed) {
  EXPECT_DOUBLE_EQ(ConvertDistance(10, DISTANCE_UNIT_MILE, 2), 6.21);
  EXPECT_DOUBLE_EQ(ConvertDistance(10, DISTANCE_UNIT_NAUTICAL_MILE, 3), 5.4);
  EXPECT_DOUBLE_EQ(ConvertDistance(1.5, DISTANCE_UNIT_METER, 0), 1500);
  EXPECT_DOUBLE_EQ(ConvertDistance(1, DISTANCE_UNIT_FEET, 1), 3280.8);
  // An unknown distance unit leaves the value in kilometres but still rounds it: 1.234 becomes
  // 1.2.
  EXPECT_DOUBLE_EQ(ConvertDistance(1.234, 9, 1), 1.2);
  // Speeds take no decimal count and come back unrounded, so the expected value is the full
  // quotient, about 62.137.
  EXPECT_DOUBLE_EQ(ConvertSpeed(100, SPEED_UNIT_MILE_PER_H), 100 / 1.609344);
  EXPECT_DOUBLE_EQ(ConvertSpeed(100, SPEED_UNIT_KNOT), 100 / 1.852);
  EXPECT_DOUBLE_EQ(ConvertSpeed(100, 7), 100);
}

TEST_F(UnitsTest, DistanceTexts) {
  EXPECT_EQ(Text([](WCHAR* o, int c) { return FormatDistance(o, c, 10, DISTANCE_UNIT_MILE, true, false, 2); }),
            u"6.21 mile");
  // Metres and feet are written whole even though two decimals are asked for: 1.5 km is 1,500 m,
  // or 4,921.26 ft shown as 4,921.
  EXPECT_EQ(Text([](WCHAR* o, int c) { return FormatDistance(o, c, 1.5, DISTANCE_UNIT_METER, false, false, 2); }),
            u"1,500");
  EXPECT_EQ(Text([](WCHAR* o, int c) { return FormatDistance(o, c, 1.5, DISTANCE_UNIT_FEET, true, false, 2); }),
            u"4,921 ft");
  // The second flag blanks only a zero number. The unit name and its leading space remain, whereas
  // the negative distance below gives no text at all.
  EXPECT_EQ(Text([](WCHAR* o, int c) { return FormatDistance(o, c, 0, DISTANCE_UNIT_KILOMETER, true, true, 2); }),
            u" km");
  EXPECT_EQ(Text([](WCHAR* o, int c) { return FormatDistance(o, c, 0, DISTANCE_UNIT_KILOMETER, true, false, 2); }),
            u"0.00 km");
  EXPECT_EQ(Text([](WCHAR* o, int c) { return FormatDistance(o, c, -3, DISTANCE_UNIT_KILOMETER, false, false, 2); }),
            u"");
  // Unit 9 yields an empty text here, although ConvertDistance passes such a value through as
  // kilometres.
  EXPECT_EQ(Text([](WCHAR* o, int c) { return FormatDistance(o, c, 3, 9, false, false, 2); }), u"");
  EXPECT_EQ(Text([](WCHAR* o, int c) { return FormatDistanceMeters(o, c, 1852, DISTANCE_UNIT_NAUTICAL_MILE, true, 1); }),
            u"1.0 nm");
  EXPECT_EQ(Text([](WCHAR* o, int c) { return FormatDistanceMeters(o, c, 100, DISTANCE_UNIT_FEET, false, -2); }),
            u"328");
  // Zero metres gives an empty text even with the name requested, unlike FormatDistance, which
  // writes "0.00 km" for zero.
  EXPECT_EQ(Text([](WCHAR* o, int c) { return FormatDistanceMeters(o, c, 0, DISTANCE_UNIT_METER, true, 0); }), u"");
  EXPECT_EQ(Text([](WCHAR* o, int c) { return FormatDistanceMeters(o, c, 5, 5, true, 0); }), u"");
}

TEST_F(UnitsTest, SpeedTemperatureAndPercent) {
  // A negative speed becomes a bare dash, without the unit name that was asked for.
  EXPECT_EQ(Text([](WCHAR* o, int c) { return FormatSpeed(o, c, -1, SPEED_UNIT_KM_PER_H, true, 0); }), u"-");
  EXPECT_EQ(Text([](WCHAR* o, int c) { return FormatSpeed(o, c, 100, SPEED_UNIT_MILE_PER_H, false, 0); }), u"62");
  EXPECT_EQ(Text([](WCHAR* o, int c) { return FormatSpeed(o, c, 100, SPEED_UNIT_KNOT, true, 1); }), u"54.0 kn");
  EXPECT_EQ(Text([](WCHAR* o, int c) { return FormatSpeed(o, c, 45, SPEED_UNIT_KM_PER_H, true, -1); }), u"45 km/h");
  EXPECT_EQ(Text([](WCHAR* o, int c) { return FormatSpeed(o, c, 45, 3, true, 0); }), u"");
  EXPECT_EQ(Text([](WCHAR* o, int c) { return FormatTemperature(o, c, 20, TEMPERATURE_UNIT_FAHRENHEIT, true, 1); }),
            u"68.0 ºF");
  // -10000 stands for no value and prints as a dash; ordinary negative temperatures such as -5.25
  // are still formatted, here rounded away from zero to -5.3.
  EXPECT_EQ(Text([](WCHAR* o, int c) { return FormatTemperature(o, c, -10000, TEMPERATURE_UNIT_CELSIUS, true, 1); }),
            u"-");
  EXPECT_EQ(Text([](WCHAR* o, int c) { return FormatTemperature(o, c, -5.25, TEMPERATURE_UNIT_CELSIUS, false, 1); }),
            u"-5.3");
  EXPECT_EQ(Text([](WCHAR* o, int c) { return FormatTemperature(o, c, 1, 2, true, 1); }), u"");
  EXPECT_EQ(Text([](WCHAR* o, int c) { return FormatPercentInt(o, c, 45, true); }), u"45%");
  EXPECT_EQ(Text([](WCHAR* o, int c) { return FormatPercentInt(o, c, 45, false); }), u"45");
  EXPECT_EQ(Text([](WCHAR* o, int c) { return FormatPercentInt(o, c, -10000, true); }), u"-");
  EXPECT_EQ(Text([](WCHAR* o, int c) { return FormatPercent(o, c, 12.34, 1, true); }), u"12.3%");
  EXPECT_EQ(Text([](WCHAR* o, int c) { return FormatPercent(o, c, -10000, 1, true); }), u"-");
  EXPECT_EQ(std::u16string(GetTemperatureUnitName(TEMPERATURE_UNIT_CELSIUS)), u"ºC");
  EXPECT_EQ(std::u16string(GetTemperatureUnitName(5)), u"");
  EXPECT_EQ(std::u16string(GetSpeedUnitName(SPEED_UNIT_MILE_PER_H)), u"mph");
  EXPECT_EQ(std::u16string(GetDistanceUnitName(DISTANCE_UNIT_NAUTICAL_MILE)), u"nm");
  EXPECT_EQ(std::u16string(GetDistanceUnitName(-1)), u"");
}

// Kinds 0, 6, 18 and 19 have no unit, so only the number is written. The last row shows that
// -10000 gives an empty text here, not the dash of the single-value formatters.
TEST_F(UnitsTest, PacketValueByKindFollowsTheUnits) {
  struct Case {
    int kind;
    double value;
    int decimals;
    const char16_t* expected;
  } cases[] = {
      {1, 10, 2, u"10.00 km"},    {2, 90, 0, u"90 km/h"},    {3, 45.5, 1, u"45.5%"},    {4, 21.25, 1, u"21.3 ºC"},
      {5, 2500, 0, u"2,500 rpm"}, {7, 12, 0, u"12 hour(s)"}, {8, 40, 0, u"40 liter"}, {9, 2.5, 1, u"2.5 lt/hr"},
      {10, 7.5, 1, u"7.5 lt/100km"}, {11, 12.6, 1, u"12.6 V"}, {12, 950, 0, u"950 mbar"}, {13, 300, 0, u"300 nm"},
      {14, 80, 0, u"80 kg"},      {15, 3, 0, u"3 T"},        {16, 45, 0, u"45 º"},      {17, 1.25, 2, u"1.25 g"},
      {0, 7, 0, u"7"},            {6, 7, 0, u"7"},           {18, 7, 0, u"7"},          {19, 7.5, 1, u"7.5"},
      {11, -10000, 1, u""},
  };
  for (const Case& c : cases) {
    WCHAR out[64];
    FormatPacketValue(out, 64, c.value, c.decimals, c.kind);
    EXPECT_EQ(std::u16string(out), c.expected) << c.kind;
  }
  // Kinds 1, 2 and 4 take their unit from these settings: 10 km becomes 6.21 mile, 100 km/h
  // becomes 54 kn and 20 ºC becomes 68.0 ºF. The fixture restores the settings afterwards.
  CG::Units.distanceUnit = DISTANCE_UNIT_MILE;
  CG::Units.speedUnit = SPEED_UNIT_KNOT;
  CG::Units.temperatureUnit = TEMPERATURE_UNIT_FAHRENHEIT;
  WCHAR out[64];
  FormatPacketValue(out, 64, 10, 2, 1);
  EXPECT_EQ(std::u16string(out), u"6.21 mile");
  FormatPacketValue(out, 64, 100, 0, 2);
  EXPECT_EQ(std::u16string(out), u"54 kn");
  FormatPacketValue(out, 64, 20, 1, 4);
  EXPECT_EQ(std::u16string(out), u"68.0 ºF");
}

// Miles are selected, yet kind 1 must still be named "km". Names may differ from the suffix after
// a value: kind 11 is "Voltage" here but "V" there, and kind 7 is "hr" but "hour(s)". No fixture
// is used, so the test saves and restores the units itself.
TEST(ValueKindUnitName, TitlesIgnoreTheUserUnits) {
  struct Case {
    int kind;
    const char16_t* name;
  } cases[] = {{1, u"km"}, {2, u"km/h"}, {3, u"%"}, {4, u"ºC"}, {5, u"rpm"}, {6, u""}, {7, u"hr"},
               {8, u"liter"}, {9, u"lt/hr"}, {10, u"lt/100km"}, {11, u"Voltage"}, {12, u"mbar"}, {13, u"nm"},
               {14, u"kg"}, {15, u"T"}, {16, u"º"}, {17, u"g"}, {18, u""}, {0, u""}, {-1, u""}};
  const UnitSettings saved = CG::Units;
  CG::Units.distanceUnit = DISTANCE_UNIT_MILE;
  for (const Case& c : cases) EXPECT_EQ(std::u16string(GetValueKindUnitName(c.kind)), c.name) << c.kind;
  CG::Units = saved;
}

TEST_F(UnitsTest, PercentSignFollowsTheLanguage) {
  WCHAR out[16];
  // Turkish and Arabic put the sign before the number; German and English put it after.
  for (int language : {TURKISH, ARABIC}) {
    SetUserLanguage(language);
    FormatPercentInt(out, 16, 45, true);
    EXPECT_EQ(std::u16string(out), u"%45") << language;
  }
  SetUserLanguage(GERMAN);
  FormatPercent(out, 16, 45, 0, true);
  EXPECT_EQ(std::u16string(out), u"45%");
  // Needed beyond this test as well: TearDown does not restore the language, and other tests
  // expect English texts.
  SetUserLanguage(ENGLISH);
  AddPercentSign(out, 16, u"7");
  EXPECT_EQ(std::u16string(out), u"7%");
}

TEST_F(UnitsTest, CutTextsStayTerminated) {
  // Room for four characters and the terminator. "6.21" fills it exactly, so " mile" is left out
  // whole instead of being cut.
  WCHAR out[5];
  FormatDistance(out, 5, 10, DISTANCE_UNIT_MILE, true, false, 2);
  EXPECT_EQ(std::u16string(out), u"6.21");  // the name piece did not fit whole
  // The capacity passed is 3, less than the real array, which leaves two characters: the number
  // itself is cut, and "12.6 V" ends as "12".
  FormatPacketValue(out, 3, 12.6, 1, 11);
  EXPECT_EQ(std::u16string(out), u"12");
}

}  // namespace
