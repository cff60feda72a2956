/*
 * Checks the conversions between values and display texts: durations, locale numbers, angles and
 * coordinates, dates, padded fields and text comparison. Expected texts are in English and depend
 * on the user's locale, so an environment sets the language once and LocaleScope switches the
 * number format for one block. Fast routines are held against slower references: the decimals
 * against scientific text, the direct number path against the plain-text one, and the date parser
 * against fields cut from the same string. Random inputs use fixed seeds, so a failure comes back
 * on the next run.
 */
#include "core/numbertext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>
#include <string>

#include "core/texttable.h"
#include "platform/locale/locale.h"

namespace {

// The texts below are the English ones.
class EnglishTexts : public ::testing::Environment {
 public:
  void SetUp() override { SetUserLanguage(ENGLISH); }
};
// Registered while globals are initialised, before the tests run. GoogleTest takes ownership of
// the object, so it is not deleted here.
const auto* const kEnglish = ::testing::AddGlobalTestEnvironment(new EnglishTexts);

// Sets the user's locale for one test and restores it afterwards.
class LocaleScope {
 public:
  // The old record is saved before anything changes. Setting a locale does not alter the number
  // format in use, so ReadLocaleNumberFormat has to follow here and in the destructor.
  explicit LocaleScope(const char* name) : saved_(GetUserLocale()) {
    LocaleRecord r;
    FindKnownLocale(name, &r);
    SetUserLocale(r);
    ReadLocaleNumberFormat();
  }
  explicit LocaleScope(const LocaleRecord& r) : saved_(GetUserLocale()) {
    SetUserLocale(r);
    ReadLocaleNumberFormat();
  }
  // Scopes may be nested: destructors run in reverse order, so each one puts back the locale that
  // its own constructor found.
  ~LocaleScope() {
    SetUserLocale(saved_);
    ReadLocaleNumberFormat();
  }

 private:
  LocaleRecord saved_;
};

// Returns the text, or "<fail>" when the formatter returns 0. On success the count includes the
// terminator, so "2.5" gives 4.
std::u16string Locale(double value, int decimals) {
  WCHAR out[64];
  const int n = FormatLocaleNumber(out, 64, value, decimals);
  if (n == 0) return u"<fail>";
  EXPECT_EQ(n, static_cast<int>(std::u16string(out).size()) + 1);
  return out;
}

// Here the count leaves the terminator out, unlike that of FormatLocaleNumber.
std::u16string Duration(LONGLONG s, bool compact) {
  WCHAR out[80];
  const int n = FormatDuration(out, 80, s, compact);
  EXPECT_EQ(n, static_cast<int>(std::u16string(out).size()));
  return out;
}

// The largest unit decides the form: days show hours and minutes, hours show minutes, minutes show
// seconds, and smaller rests are dropped. 90061 is 86400 + 3600 + 60 + 1, and its last second
// disappears. The compact form leaves out a zero second unit, but not once there are days. A
// negative duration gets one sign in front.
TEST(FormatDuration, FullAndCompactForms) {
  struct Case {
    LONGLONG seconds;
    const char16_t* full;
    const char16_t* compact;
  } cases[] = {
      {0, u"", u""},
      {59, u"59 sec", u"59 sec"},
      {61, u"1 min 1 sec", u"1 min 1 sec"},
      {120, u"2 min 0 sec", u"2 min"},
      {3600, u"1 hr 0 min", u"1 hr"},
      {3661, u"1 hr 1 min", u"1 hr 1 min"},
      {90061, u"1 day(s) 1 hr 1 min", u"1 day(s) 1 hr 1 min"},
      {86400, u"1 day(s) 0 hr 0 min", u"1 day(s) 0 hr 0 min"},
      {-61, u"-1 min 1 sec", u"-1 min 1 sec"},
      {-3600, u"-1 hr 0 min", u"-1 hr"},
      {10000000000LL, u"115740 day(s) 17 hr 46 min", u"115740 day(s) 17 hr 46 min"},
      {-2147483648LL, u"-24855 day(s) 3 hr 14 min", u"-24855 day(s) 3 hr 14 min"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Duration(c.seconds, false), c.full) << c.seconds;
    EXPECT_EQ(Duration(c.seconds, true), c.compact) << c.seconds;
  }
  WCHAR small[6];
  // A short buffer cuts the text, and the count is that of the characters written.
  EXPECT_EQ(FormatDuration(small, 6, 61, false), 5);
  EXPECT_EQ(std::u16string(small), u"1 min");
}

TEST(FormatLocaleNumber, AutomaticAndFixedDecimals) {
  LocaleScope en("en_US");
  EXPECT_EQ(Locale(2.5, -1), u"2.5");
  EXPECT_EQ(Locale(3.0, -1), u"3");
  EXPECT_EQ(Locale(0.0, -1), u"0");
  EXPECT_EQ(Locale(1234.5678, 2), u"1,234.57");
  EXPECT_EQ(Locale(1234.5678, -1), u"1,234.5678");  // no binary noise
  // The sum is slightly above 0.3 in binary. Automatic decimals stop at 15 significant digits,
  // which hides that.
  EXPECT_EQ(Locale(0.1 + 0.2, -1), u"0.3");
  EXPECT_EQ(Locale(-0.125, -1), u"-0.125");
  // Nothing of this value is left within 15 decimals, so it shows as zero.
  EXPECT_EQ(Locale(1e-20, -1), u"0");
  EXPECT_EQ(Locale(123456789012.5, -1), u"123,456,789,012.5");
  EXPECT_EQ(Locale(0.0, 2), u"0.00");
  EXPECT_EQ(Locale(-2.0, 0), u"-2");
  EXPECT_EQ(Locale(53.9957, 0), u"54");  // rounded, not truncated
  // Halves are rounded away from zero, on the negative side too.
  EXPECT_EQ(Locale(2.5, 0), u"3");
  EXPECT_EQ(Locale(-2.5, 0), u"-3");
  EXPECT_EQ(Locale(2.345, 2), u"2.35");
  EXPECT_EQ(Locale(NAN, 2), u"<fail>");
  EXPECT_EQ(Locale(INFINITY, -1), u"<fail>");
  // Lies above 2^63, which is about 9.22e18, and is refused instead of being shown wrongly.
  EXPECT_EQ(Locale(1e19, 0), u"<fail>");
  // Holds text beforehand, so the empty result shows that a failed call clears the buffer.
  // "1,234.5" would need 8 characters with its terminator.
  WCHAR tiny[4] = u"xyz";
  EXPECT_EQ(FormatLocaleNumber(tiny, 4, 1234.5, 1), 0);
  EXPECT_EQ(tiny[0], 0);
}

// The decimals of a value's first 15 significant digits as its 15-digit scientific text shows
// them, the definition the quick reading must meet: values at, just beside and far from every
// power of ten, values that round up to the next power at 15 digits, and a spread of others.
TEST(FormatLocaleNumber, SignificantDecimalsMatchTheScientificText) {
  // Reference result: one digit before the point and 14 behind it make 15 significant digits, so
  // the decimals are 14 minus the exponent, held within 0 to 15. 1234.5678 has exponent 3 and
  // gives 11; 0.001 would give 17 and is held at 15.
  auto byText = [](double value) {
    char text[40];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 14);
    if (ec != std::errc()) return -1;
    const std::string s(text, end);
    const std::size_t e = s.find('e');
    const int decimals = 14 - (e == std::string::npos ? 0 : std::stoi(s.substr(e + 1)));
    return std::clamp(decimals, 0, 15);
  };
  std::vector<double> values = {0.0, -0.0, std::nan(""), HUGE_VAL, -HUGE_VAL, 5e-324, 1e300, -1e-300};
  for (int k = -24; k <= 24; ++k) {
    // Parsed from text to get the double nearest to the power of ten; repeated multiplication
    // would drift.
    const double power = std::stod("1e" + std::to_string(k));
    for (const double factor : {1.0, 1 - 1e-15, 1 + 1e-15, 1 - 5e-15, 1 + 5e-15, 1 - 1e-12, 1 + 1e-12, 1 - 2e-12,
                                1 + 2e-12, 1 - 1e-9, 2.5, 9.5, 0.5}) {
      double value = power * factor;
      // Takes the value and the next three doubles above it, as a single step can decide whether
      // 15 digits round up to the next power.
      for (int step = 0; step < 4; ++step) {
        values.push_back(value);
        values.push_back(-value);
        value = std::nextafter(value, HUGE_VAL);
      }
    }
    // The exponent is lowered by the digit count, so the digits lie behind the point: for k = 0
    // the first text is 0.999999999999999. That one keeps its 15 digits, while 9999999999999995
    // has 16 and rounds up to the next power.
    for (const char* digits : {"999999999999999", "9999999999999995", "9999999999999994", "99999999999999949",
                               "99999999999999951", "100000000000000049"}) {
      values.push_back(std::stod(std::string(digits) + "e" + std::to_string(k - static_cast<int>(std::strlen(digits)))));
    }
  }
  std::mt19937_64 random(3);
  for (int i = 0; i < 100000; ++i) {
    const double mantissa = std::uniform_real_distribution<double>(1, 10)(random);
    values.push_back(mantissa * std::pow(10.0, static_cast<int>(random() % 50) - 25));
  }
  for (const double value : values) {
    // Infinities and NaN have no exponent to read; the function answers 14 for them.
    EXPECT_EQ(SignificantDecimals(value), std::isfinite(value) ? byText(value) : 14) << std::hexfloat << value;
  }
}

// The direct path gives the text of the plain-text path for values of every kind (halves at the
// cut, carries into the integer, negative values that round to zero, zero, values beyond 2^63),
// every decimals setting, locales with other separators, groupings and negative forms, and
// buffers too small for the text.
TEST(FormatLocaleNumber, TheDirectPathGivesThePlainTextPathsText) {
  // Chosen by hand for the hard spots: halves, carries such as 9.995, negatives that round to
  // zero, the limit near 2^63 and values that cannot be formatted.
  std::vector<double> values = {0.0, -0.0, 0.5, -0.5, 1.5, 2.5, 0.05, 0.15, 0.25, 0.35, 1.005, 2.675, 9.995, 99.95,
                                -0.004, -0.0049, 0.999999, 999999.9999995, 1234.5678, -1234567.5, 28.123456,
                                41.0000005, 123456789.25, 1e14 + 0.7, 1e15 + 3, 9.2e18, 1e19, -1e19, 1e-7, 5e-324,
                                std::nan(""), HUGE_VAL, 12345.0, 0.1 + 0.2, 1.0 / 3, -2.0 / 3};
  std::mt19937_64 random(5);
  for (int i = 0; i < 3000; ++i) {
    const double mantissa = std::uniform_real_distribution<double>(-10, 10)(random);
    values.push_back(mantissa * std::pow(10.0, static_cast<int>(random() % 24) - 8));
    // Rounds to thousandths and then adds half a unit of the third or the second decimal, so many
    // values sit on or beside a rounding limit.
    values.push_back(std::round(mantissa * 1000) / 1000 + (random() % 2 ? 0.0005 : 0.005));
  }
  LocaleRecord plain = EnglishUsLocale();
  LocaleRecord noLeadingZero = plain;
  // The locale variants cover the sign forms: order 0 puts negatives in brackets, 2 is a sign and
  // a blank in front, 3 a sign behind. Grouping "0" turns separators off.
  noLeadingZero.leadingZero = 0;
  noLeadingZero.negativeOrder = 0;
  LocaleRecord trailingSign = plain;
  trailingSign.negativeOrder = 3;
  LocaleRecord spaced = plain;
  spaced.negativeOrder = 2;
  LocaleRecord ungrouped = plain;
  ungrouped.grouping[0] = u'0';
  ungrouped.grouping[1] = 0;
  std::vector<LocaleRecord> locales = {plain, noLeadingZero, trailingSign, spaced, ungrouped};
  for (const char* name : {"tr_TR", "en_IN", "fr_FR", "az_AZ"}) {
    LocaleRecord r;
    ASSERT_TRUE(FindKnownLocale(name, &r)) << name;
    locales.push_back(r);
  }
  for (const LocaleRecord& locale : locales) {
    LocaleScope scope(locale);
    for (const double value : values) {
      for (const int decimals : {-1, 0, 1, 2, 3, 6, 15, 17, 18}) {
        // 64 holds the usual texts, 6 is enough for some of them, and 1 leaves room for the
        // terminator alone.
        for (const int capacity : {64, 6, 1}) {
          WCHAR direct[64];
          WCHAR byText[64];
          const int n = FormatLocaleNumber(direct, capacity, value, decimals);
          const int m = FormatLocaleNumberByText(byText, capacity, value, decimals);
          ASSERT_EQ(n, m) << locale.name << " " << std::hexfloat << value << " " << decimals << " " << capacity;
          // Compared after failures as well, so both paths must leave the same text in the buffer
          // when they return 0.
          ASSERT_EQ(std::u16string(direct), std::u16string(byText))
              << locale.name << " " << std::hexfloat << value << " " << decimals << " " << capacity;
        }
      }
    }
  }
}

// A number said to fit always gets its text, in forms with long separators, groups of one digit
// and every sign form; the short numbers of a report's value texts fit the usual forms.
TEST(LocaleNumberFits, ANumberSaidToFitGetsItsText) {
  LocaleRecord plain = EnglishUsLocale();
  LocaleRecord wide = plain;
  // Separators of five and two characters, with a separator after each single digit, make texts
  // far longer than usual. copy adds no terminator, so it is set by hand.
  std::u16string(u"<dec>").copy(wide.decimalSeparator, 5);
  wide.decimalSeparator[5] = 0;
  std::u16string(u"''").copy(wide.thousandSeparator, 2);
  wide.thousandSeparator[2] = 0;
  wide.grouping[0] = u'1';
  wide.grouping[1] = 0;
  std::vector<LocaleRecord> locales = {plain, wide};
  for (const UINT order : {0u, 2u, 3u, 4u}) {
    LocaleRecord r = plain;
    r.negativeOrder = order;
    locales.push_back(r);
  }
  // Several values gain a digit when rounded: 9.96 becomes 10.0 and 999.96 becomes 1,000.0 at one
  // decimal. An estimate from the unrounded value would be too short.
  const double values[] = {0.0, -0.0, 0.04, -0.05, 9.96, -9.96, 12.6, -99.95, 99.94, 999.96, -9999.5, 123456.7, 1e15};
  for (const LocaleRecord& locale : locales) {
    LocaleScope scope(locale);
    for (const double value : values) {
      for (const int decimals : {0, 1, 2, 6}) {
        for (const int capacity : {2, 5, 8, 16, 32}) {
          WCHAR out[32];
          // Tested in one direction only: a yes must hold, while a no may be overcautious. The
          // count includes the terminator, so more than 1 means that there is real text.
          if (LocaleNumberFits(value, decimals, capacity)) {
            EXPECT_GT(FormatLocaleNumber(out, capacity, value, decimals), 1) << value << " " << decimals << " " << capacity;
          }
        }
      }
    }
  }
  LocaleScope scope(plain);
  EXPECT_TRUE(LocaleNumberFits(12.6, 1, 8));
  EXPECT_TRUE(LocaleNumberFits(-24.5, 1, 8));
  EXPECT_FALSE(LocaleNumberFits(std::nan(""), 1, 8));
  // Automatic decimals leave the length open, so the answer is no even for a large buffer.
  EXPECT_FALSE(LocaleNumberFits(1.5, -1, 64));
}

TEST(FormatLocaleNumber, InjectedLocales) {
  {
    LocaleScope tr("tr_TR");
    EXPECT_EQ(Locale(1234.5678, 2), u"1.234,57");
    EXPECT_EQ(Locale(-1234567.5, 1), u"-1.234.567,5");
  }
  {
    LocaleScope in("en_IN");
    // Indian grouping: three digits at the end, then groups of two.
    EXPECT_EQ(Locale(123456789.25, 2), u"12,34,56,789.25");
  }
  LocaleRecord r = EnglishUsLocale();
  r.negativeOrder = 0;
  r.leadingZero = 0;
  {
    LocaleScope custom(r);
    // Bracketed negatives combined with no leading zero.
    EXPECT_EQ(Locale(-0.5, 1), u"(.5)");
  }
  r.negativeOrder = 4;
  {
    LocaleScope custom(r);
    EXPECT_EQ(Locale(-1500, 0), u"1,500 -");
  }
}

TEST(FormatLocaleNumber, FormatIsKeptUntilReadAgain) {
  LocaleScope en("en_US");
  LocaleRecord de;
  FindKnownLocale("de_DE", &de);
  const LocaleRecord saved = GetUserLocale();
  SetUserLocale(de);
  // The record already says German, but the format read earlier still applies until
  // ReadLocaleNumberFormat is called.
  EXPECT_EQ(Locale(1.5, 1), u"1.5");
  ReadLocaleNumberFormat();
  EXPECT_EQ(Locale(1.5, 1), u"1,5");
  // Only the record is put back; the scope's destructor reads the format again.
  SetUserLocale(saved);
}

TEST(FormatDoubleText, PlainDigits) {
  WCHAR out[16];
  EXPECT_EQ(FormatDoubleText(out, 16, 3.14159, 2, 0), 4);
  EXPECT_EQ(std::u16string(out), u"3.14");
  // "3.14" and its terminator need 5 characters. A text that would be cut counts as a failure
  // here.
  EXPECT_EQ(FormatDoubleText(out, 3, 3.14159, 2, 0), 0);  // cut
}

TEST(SplitDegrees, AsSpecified) {
  double d, m, s;
  SplitDegrees(38.7525, &d, &m, &s);
  EXPECT_EQ(d, 38);
  EXPECT_EQ(m, 45);
  EXPECT_NEAR(s, 9, 1e-6);
  SplitDegrees(-38.75, &d, &m, &s);
  EXPECT_EQ(d, -38);
  EXPECT_EQ(m, -45);
  EXPECT_NEAR(s, 0, 1e-9);
  // Minutes are rounded down, not towards zero: 0.7525 degrees are 45.15 minutes, so -45.15
  // becomes -46 and the seconds make up for it with +51. The three parts still add up to the
  // angle, as the last check shows.
  SplitDegrees(-38.7525, &d, &m, &s);
  EXPECT_EQ(d, -38);
  EXPECT_EQ(m, -46);
  EXPECT_NEAR(s, 51, 1e-6);
  EXPECT_NEAR(d + m / 60 + s / 3600, -38.7525, 1e-12);
}

TEST(SplitDegreesToText, SignInFrontOfTheMagnitude) {
  struct Case {
    double angle;
    const char16_t* d;
    const char16_t* m;
    const char16_t* s;
  } cases[] = {
      {38.7525, u"38", u"45", u"09"},
      {-38.7525, u"-38", u"45", u"09"},
      {-0.5, u"-0", u"30", u"00"},
      {5.0, u"5", u"00", u"00"},
      {10.9999999999, u"11", u"00", u"00"},
  };
  for (const Case& c : cases) {
    WCHAR d[8], m[8], s[8];
    SplitDegreesToText(d, m, s, 8, c.angle);
    EXPECT_EQ(std::u16string(d), c.d) << c.angle;
    EXPECT_EQ(std::u16string(m), c.m) << c.angle;
    EXPECT_EQ(std::u16string(s), c.s) << c.angle;
  }
}

std::u16string Lat(double v, bool label, int format) {
  WCHAR out[64];
  const int n = FormatLatitude(out, 64, v, label, format);
  EXPECT_EQ(n, static_cast<int>(std::u16string(out).size()));
  return out;
}
std::u16string Lon(double v, bool label, int format) {
  WCHAR out[64];
  FormatLongitude(out, 64, v, label, format);
  return out;
}
std::u16string Coords(double lon, double lat, int format) {
  WCHAR out[96];
  const int n = FormatCoordinates(out, 96, lon, lat, format);
  EXPECT_EQ(n, static_cast<int>(std::u16string(out).size()));
  return out;
}

// A single value pads its degrees with zeros to three places, a pair pads them with blanks. The
// labels stay North and East for negative values, with the sign on the number. Coords takes the
// longitude first although the text begins with the latitude.
TEST(Coordinates, EveryDisplayFormat) {
  LocaleScope en("en_US");
  EXPECT_EQ(Lat(38.5, false, CDF_DEGREE_MINUTE_SECOND), u"038º 30' 00\"");
  EXPECT_EQ(Lat(38.7525, true, CDF_DEGREE_MINUTE_SECOND), u"North: 038º 45' 09\"");
  EXPECT_EQ(Lon(-38.7525, true, CDF_DEGREE_MINUTE_SECOND), u"East: -038º 45' 09\"");
  EXPECT_EQ(Lat(39.92, true, CDF_DEGREES), u"Latitude: 39.920000º");
  EXPECT_EQ(Lon(32.85, true, CDF_DEGREES), u"Longitude: 32.850000º");
  // One value alone has no grid position, so this format gives the plain number, as the degree
  // format does.
  EXPECT_EQ(Lat(32.85, false, CDF_UNIVERSAL_TRANSVERSE_MERCATOR), u"32.850000");
  EXPECT_EQ(Lon(32.85, false, CDF_DEGREES), Lat(32.85, false, CDF_DEGREES));
  // A value out of range or NaN gives an empty text; a pair is empty as soon as one of its values
  // is bad.
  EXPECT_EQ(Lat(361, false, CDF_DEGREES), u"");
  EXPECT_EQ(Lat(NAN, true, CDF_DEGREE_MINUTE_SECOND), u"");

  EXPECT_EQ(Coords(32.85, 38.5, CDF_DEGREE_MINUTE_SECOND), u"North:  38º 30' 00\"  East:  32º 51' 00\"");
  EXPECT_EQ(Coords(-5.25, -0.5, CDF_DEGREE_MINUTE_SECOND), u"North:  -0º 30' 00\"  East:  -5º 15' 00\"");
  EXPECT_EQ(Coords(-122.5, 45.0, CDF_DEGREE_MINUTE_SECOND), u"North:  45º 00' 00\"  East: -122º 30' 00\"");
  EXPECT_EQ(Coords(32.85, 39.92, CDF_DEGREES), u"Latitude: 39.920000º  Longitude: 32.850000º");
  // The zone is the whole part of (32.85 + 180) / 6, which is 35, plus 1. The letter is the
  // latitude band, not a hemisphere: S covers 32 to 40 degrees north.
  EXPECT_EQ(Coords(32.85, 39.92, CDF_UNIVERSAL_TRANSVERSE_MERCATOR), u"36 S  487181 E  4418888 N");
  // Band H lies south of the equator, where northings are counted down from 10,000,000.
  EXPECT_EQ(Coords(18.4, -33.9, CDF_UNIVERSAL_TRANSVERSE_MERCATOR), u"34 H  259583 E  6245888 N");
  EXPECT_EQ(Coords(32.85, 91, CDF_DEGREES), u"");
  EXPECT_EQ(Coords(361, 39, CDF_DEGREES), u"");
  EXPECT_EQ(Coords(NAN, 39, CDF_DEGREES), u"");
  LocaleScope tr("tr_TR");
  EXPECT_EQ(Lat(39.92, false, CDF_DEGREES), u"39,920000");
}

TEST(Coordinates, CutAtCapacity) {
  WCHAR out[8];
  // Seven characters and the terminator fill the buffer, and the text is cut in the middle of the
  // minutes.
  EXPECT_EQ(FormatLatitude(out, 8, 38.5, false, CDF_DEGREE_MINUTE_SECOND), 7);
  EXPECT_EQ(std::u16string(out), u"038º 30");
}

TEST(DateTimeText, LocaleDateAndTime) {
  LocaleScope en("en_US");
  SYSTEMTIME t{2021, 8, 2, 31, 12, 5, 9, 0};
  WCHAR out[64];
  EXPECT_EQ(FormatDateTime(t, out, 64, false), 21);
  EXPECT_EQ(std::u16string(out), u"8/31/2021 12:05:09 PM");
  // The flag puts a line break between date and time instead of a blank.
  FormatDateTime(t, out, 64, true);
  EXPECT_EQ(std::u16string(out), u"8/31/2021\r\n12:05:09 PM");
  EXPECT_EQ(FormatDateTime(t, out, 6, false), 5);
  EXPECT_EQ(std::u16string(out), u"8/31/");
  EXPECT_EQ(FormatTimeText(t, out, 64), 11);
  EXPECT_EQ(std::u16string(out), u"12:05:09 PM");
  // An all-zero time counts as no time: the result is 0 and the buffer is cleared.
  SYSTEMTIME zero{};
  EXPECT_EQ(FormatTimeText(zero, out, 64), 0);
  EXPECT_EQ(out[0], 0);
  LocaleScope tr("tr_TR");
  FormatDateTime(t, out, 64, false);
  EXPECT_EQ(std::u16string(out), u"31.08.2021 12:05:09");
}

// The order is month, day, year, then the time, which is one of the two layouts that
// ParseCompactDateTime reads.
TEST(DateTimeDigits, FourteenDigits) {
  SYSTEMTIME t{2021, 8, 2, 31, 12, 5, 9, 0};
  char out[32];
  EXPECT_TRUE(FormatDateTimeDigits(out, 32, &t));
  EXPECT_STREQ(out, "08312021120509");
  SYSTEMTIME zero{};
  EXPECT_FALSE(FormatDateTimeDigits(out, 32, &zero));
  EXPECT_STREQ(out, "");
  EXPECT_FALSE(FormatDateTimeDigits(out, 32, nullptr));
  EXPECT_FALSE(FormatDateTimeDigits(nullptr, 32, &t));
  // Fourteen digits need 15 characters with the terminator, so this buffer is one short and
  // nothing is written but the empty text.
  EXPECT_FALSE(FormatDateTimeDigits(out, 14, &t));
  EXPECT_STREQ(out, "");
}

// A first character of 0 or 1 means that the month leads, anything else that the year does:
// "08312021..." and "20210831..." are the same day. With a valid length but a bad digit or field,
// the time becomes 1/1/1 at midnight, so a caller has to look at the result and not just at the
// fields.
TEST(CompactDateTime, ParserTable) {
  struct Case {
    const char* text;
    bool valid;
    WORD year, month, day, hour, minute, second, ms;
  } cases[] = {
      {"20210831120000", true, 2021, 8, 31, 12, 0, 0, 0},
      {"08312021120000", true, 2021, 8, 31, 12, 0, 0, 0},
      {"12312021235959", true, 2021, 12, 31, 23, 59, 59, 0},
      {"20210831120000123", true, 2021, 8, 31, 12, 0, 0, 123},
      {"20210231000000", true, 2021, 2, 31, 0, 0, 0, 0},  // the day is not checked against the month
      {"20211331120000", false, 1, 1, 1, 0, 0, 0, 0},
      {"20210800120000", false, 1, 1, 1, 0, 0, 0, 0},
      {"20210831240000", false, 1, 1, 1, 0, 0, 0, 0},
      {"20210831126000", false, 1, 1, 1, 0, 0, 0, 0},
      {"00000000000000", false, 1, 1, 1, 0, 0, 0, 0},     // MMDD layout, month 0
      {"2021083112000:", false, 1, 1, 1, 0, 0, 0, 0},     // not a digit
      {"2021-8-31 1200", false, 1, 1, 1, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SYSTEMTIME t{};
    // Preset to show that the parser leaves the day of the week alone in good and bad cases.
    t.wDayOfWeek = 5;
    EXPECT_EQ(ParseCompactDateTime(&t, c.text), c.valid) << c.text;
    EXPECT_EQ(t.wYear, c.year) << c.text;
    EXPECT_EQ(t.wMonth, c.month) << c.text;
    EXPECT_EQ(t.wDay, c.day) << c.text;
    EXPECT_EQ(t.wHour, c.hour) << c.text;
    EXPECT_EQ(t.wMinute, c.minute) << c.text;
    EXPECT_EQ(t.wSecond, c.second) << c.text;
    EXPECT_EQ(t.wMilliseconds, c.ms) << c.text;
    EXPECT_EQ(t.wDayOfWeek, 5) << c.text;
  }
  // Lengths of 0, 13, 15 and 18. Only 14 and 17 are accepted, and another length leaves the time
  // as it was.
  for (const char* rejected : {"", "2021083112000", "202108311200001", "202108311200001234"}) {
    SYSTEMTIME t{7, 7, 7, 7, 7, 7, 7, 7};
    EXPECT_FALSE(ParseCompactDateTime(&t, rejected)) << rejected;
    EXPECT_EQ(t.wYear, 7) << rejected;  // untouched
  }
  SYSTEMTIME t{};
  EXPECT_FALSE(ParseCompactDateTime(&t, nullptr));
}

// Random texts of 14 and 17 characters in both layouts, with a character that is not a digit now
// and then: each field is the number its characters make, and the text is valid exactly when all
// are digits and the fields are in range.
TEST(CompactDateTime, RandomTextsReadFieldByField) {
  std::mt19937 random(17);
  // '/' and ':' are the neighbours of '0' and '9' in ASCII and catch a range check that is off by
  // one; '\x80' is negative where char is signed.
  const char odd[] = {'/', ':', ' ', 'a', '\x80', '-'};
  for (int round = 0; round < 20000; ++round) {
    // Fields mostly in range, now and then just beyond, in either layout.
    const unsigned year = random() % 10000, month = random() % 14, day = random() % 33;
    const unsigned hour = random() % 25, minute = random() % 61, second = random() % 61, ms = random() % 1000;
    char buffer[32];
    if (random() % 2 == 0) {
      std::snprintf(buffer, sizeof buffer, "%02u%02u%04u%02u%02u%02u%03u", month, day, year, hour, minute, second, ms);
    } else {
      std::snprintf(buffer, sizeof buffer, "%04u%02u%02u%02u%02u%02u%03u", year, month, day, hour, minute, second, ms);
    }
    // Cutting at 14 drops the milliseconds, which were written last.
    const int length = round % 3 == 0 ? 17 : 14;
    std::string text(buffer, static_cast<size_t>(length));
    if (round % 7 == 0) text[random() % static_cast<unsigned>(length)] = odd[random() % sizeof odd];
    const bool digits = text.find_first_not_of("0123456789") == std::string::npos;
    auto number = [&](int start, int count) {
      return std::stoi(text.substr(static_cast<size_t>(start), static_cast<size_t>(count)));
    };
    SYSTEMTIME t{};
    const bool valid = ParseCompactDateTime(&t, text.c_str());
    if (!digits) {
      EXPECT_FALSE(valid) << text;
      EXPECT_EQ(t.wYear, 1) << text;
      continue;
    }
    // The expectation is read from the finished text, not from the numbers above. A text written
    // year first with the year 1234 starts with 1 and must be read month first, as month 12.
    const bool monthFirst = text[0] == '0' || text[0] == '1';
    const int y = monthFirst ? number(4, 4) : number(0, 4);
    const int mo = monthFirst ? number(0, 2) : number(4, 2);
    const int d = monthFirst ? number(2, 2) : number(6, 2);
    const int h = number(8, 2), mi = number(10, 2), se = number(12, 2);
    // Milliseconds need no check, as three digits cannot exceed 999. Year 0 is rejected.
    const bool inRange = y != 0 && mo >= 1 && mo <= 12 && d >= 1 && d <= 31 && h <= 23 && mi <= 59 && se <= 59;
    ASSERT_EQ(valid, inRange) << text;
    if (!inRange) continue;
    EXPECT_EQ(t.wYear, y) << text;
    EXPECT_EQ(t.wMonth, mo) << text;
    EXPECT_EQ(t.wDay, d) << text;
    EXPECT_EQ(t.wHour, h) << text;
    EXPECT_EQ(t.wMinute, mi) << text;
    EXPECT_EQ(t.wSecond, se) << text;
    EXPECT_EQ(t.wMilliseconds, length == 17 ? number(14, 3) : 0) << text;
  }
}

// This wrapper returns true whenever there is a target. A text that is null or of the wrong length
// clears the fields to 0, whereas a bad field gives the 1/1/1 of the parser, so the two cases can
// be told apart by the year.
TEST(CompactDateTime, ParseSystemTime) {
  SYSTEMTIME t{9, 9, 3, 9, 9, 9, 9, 9};
  EXPECT_TRUE(ParseSystemTime(&t, "2021083112000"));
  EXPECT_EQ(t.wYear, 0);
  EXPECT_EQ(t.wMonth, 0);
  EXPECT_EQ(t.wDayOfWeek, 3);
  EXPECT_TRUE(ParseSystemTime(&t, "20211331120000"));
  EXPECT_EQ(t.wYear, 1);
  EXPECT_EQ(t.wDay, 1);
  EXPECT_TRUE(ParseSystemTime(&t, "20210831120509"));
  EXPECT_EQ(t.wSecond, 9);
  EXPECT_TRUE(ParseSystemTime(&t, nullptr));
  EXPECT_EQ(t.wYear, 0);
  EXPECT_FALSE(ParseSystemTime(nullptr, "20210831120509"));
}

TEST(SystemTime, LaterEqualAndClear) {
  const SYSTEMTIME a{2021, 8, 1, 31, 12, 0, 0, 500};
  SYSTEMTIME b = a;
  // The day of the week takes no part in either comparison.
  b.wDayOfWeek = 6;
  EXPECT_FALSE(IsSystemTimeLater(a, b));
  EXPECT_TRUE(IsSystemTimeEqual(a, b));
  b.wMilliseconds = 499;
  EXPECT_TRUE(IsSystemTimeLater(a, b));
  EXPECT_FALSE(IsSystemTimeLater(b, a));
  b = a;
  b.wYear = 2022;
  // January 2022 against August 2021: the year must decide before the month is looked at.
  b.wMonth = 1;
  EXPECT_TRUE(IsSystemTimeLater(b, a));
  SYSTEMTIME c = a;
  ClearSystemTime(c);
  EXPECT_EQ(c.wYear, 0);
  EXPECT_EQ(c.wMilliseconds, 0);
  // Clearing leaves the day of the week as it was.
  EXPECT_EQ(c.wDayOfWeek, 1);
}

TEST(Fields, PaddingAndRadix) {
  char narrow[16];
  EXPECT_EQ(FormatIntField(narrow, 16, PaddedInt{7, 2, true, 10}), 2);
  EXPECT_STREQ(narrow, "07");
  // "07" would fit, but a capacity of 11 is refused whatever the number's length, and the buffer
  // is emptied.
  EXPECT_EQ(FormatIntField(narrow, 11, PaddedInt{7, 2, true, 10}), -1);
  EXPECT_STREQ(narrow, "");
  char raw[16];
  TextBuilderA b{raw, 16, 0, false};
  b.Append("x");
  // Appends behind the "x" already there and returns the length of the field alone, 3.
  EXPECT_EQ(AppendIntField(b, PaddedInt{5, 3, true, 10}), 3);
  EXPECT_STREQ(raw, "x005");
  TextBuilderA tiny{raw, 3, 0, false};
  EXPECT_EQ(AppendIntField(tiny, PaddedInt{1234, 0, false, 10}), -1);
  EXPECT_TRUE(tiny.overflow);
  // Once the builder has overflowed it refuses a single digit too, so a text cannot go on behind a
  // gap.
  EXPECT_EQ(AppendIntField(tiny, PaddedInt{1, 0, false, 10}), -1);

  WCHAR out[16];
  // The sign of the width is ignored here. With capacity 4 in the next call, the padding stops at
  // three characters.
  EXPECT_EQ(PadRightToWidth(out, 16, u"ab", -5), 5);
  EXPECT_EQ(std::u16string(out), u"ab   ");
  EXPECT_EQ(PadRightToWidth(out, 4, u"ab", 9), 3);
  EXPECT_EQ(std::u16string(out), u"ab ");
  EXPECT_EQ(PadLeftToWidth(out, 16, u"7", 3, u'0'), 3);
  EXPECT_EQ(std::u16string(out), u"007");
  // A text already wider than the field is kept whole; only the capacity cuts it, as the next call
  // shows.
  EXPECT_EQ(PadLeftToWidth(out, 16, u"1234", 3, u'0'), 4);
  EXPECT_EQ(PadLeftToWidth(out, 3, u"1234", 2, u'0'), 2);
  EXPECT_EQ(std::u16string(out), u"12");

  // Zero must still give one digit, which a loop that stops at zero would miss.
  EXPECT_EQ(UInt32ToTextRadix(out, 16, 0, 16), 1);
  EXPECT_EQ(std::u16string(out), u"0");
  EXPECT_EQ(UInt32ToTextRadix(out, 16, 0xBEEF, 16), 4);
  EXPECT_EQ(std::u16string(out), u"beef");
  EXPECT_EQ(UInt32ToTextRadix(out, 16, 5, 2), 3);
  EXPECT_EQ(std::u16string(out), u"101");
  EXPECT_EQ(UInt32ToTextRadix(out, 3, 12345, 10), -1);
  EXPECT_EQ(UInt32ToTextRadix(out, 16, 5, 17), -1);
  WCHAR wide[70];
  EXPECT_EQ(UInt64ToTextRadix(wide, 70, 18446744073709551615ULL, 10), 20);
  EXPECT_EQ(std::u16string(wide), u"18446744073709551615");

  EXPECT_EQ(FormatTwoPaddedNumbers(wide, 70, 0x1A2B, 0, false, 16, 0xFF, 0, false, 16), 6);
  EXPECT_EQ(std::u16string(wide), u"1a2bff");
  // A negative width puts the blanks behind the number: "007" is followed by "9" and two blanks.
  FormatTwoPaddedNumbers(wide, 70, 7, 3, true, 10, 9, -3, false, 10);
  EXPECT_EQ(std::u16string(wide), u"0079  ");
  FormatTwoPaddedNumbers(wide, 70, 7, 3, false, 10, 9, 2, true, 10);
  EXPECT_EQ(std::u16string(wide), u"  709");
}

TEST(Compare, TextNoCase) {
  EXPECT_EQ(CompareTextNoCase(u"abc", u"ABC", true), 0);
  EXPECT_EQ(CompareTextNoCase(u"abc", u"abd", true), -1);
  EXPECT_EQ(CompareTextNoCase(u"abc", u"abd", false), 1);
  // Empty texts go last in both directions, so the flag that reverses other results does not apply
  // to them. A null text counts as empty.
  EXPECT_EQ(CompareTextNoCase(u"", u"a", true), 1);
  EXPECT_EQ(CompareTextNoCase(u"", u"a", false), 1);
  EXPECT_EQ(CompareTextNoCase(u"a", nullptr, false), -1);
  EXPECT_EQ(CompareTextNoCase(nullptr, u"", true), 0);
}

// Texts that are whole numbers are compared by value, others character by character: "34ABC" comes
// before "9" because 3 is less than 9, unless numbersFirst moves the pure number ahead. Empty
// texts go last in either direction.
TEST(Compare, NaturalText) {
  struct Case {
    const char16_t* a;
    const char16_t* b;
    bool ascending;
    bool numbersFirst;
    int expected;
  } cases[] = {
      {u"9", u"10", true, false, -1},
      {u"9", u"10", false, false, 1},
      {u"010", u"10", true, false, 1},  // "!..010" against "!..!10": "0" sorts after "!"
      {u"34ABC", u"9", true, false, -1},
      {u"34ABC", u"9", true, true, 1},
      {u"34ABC", u"9", false, false, 1},
      {u"abc", u"ABD", true, false, -1},
      {u"", u"9", true, true, 1},
      {u"", u"9", false, false, 1},
      {u"9", u"", true, false, -1},
      {u"", u"", true, false, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompareNaturalText(c.a, c.b, c.ascending, c.numbersFirst), c.expected)
        << std::string(c.a, c.a + std::u16string(c.a).size()) << " " << c.ascending << c.numbersFirst;
  }
  // Both numbers are too long for the padded form, so their digits no longer count and 51 ones
  // equal 60 nines.
  const std::u16string longA(51, u'1');
  const std::u16string longB(60, u'9');
  EXPECT_EQ(CompareNaturalText(longA.c_str(), longB.c_str(), true, false), 0);
  EXPECT_EQ(CompareNaturalText(longA.c_str(), u"5", true, false), -1);  // all "!" sorts first
}

}  // namespace
