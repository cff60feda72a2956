/*
 * Checks number, date and time formatting, case-insensitive text comparison, and number parsing.
 * The formatting tests pass a filled NUMBERFMT or a pattern, or let the user locale supply one,
 * then compare the text written and treat a return of 0 as a refusal. The user locale is shared by
 * the whole process, so the tests that change it run in a fixture that saves it first and puts it
 * back afterwards.
 */
#include "platform/locale/locale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "tests/support/scopedenv.h"

namespace {

// Formats into a fixed buffer and turns a refusal into the text "<fail>", so that tables can
// compare refusals and results alike. The defaults are a point for decimals, a comma between
// groups and a zero before a bare fraction.
std::u16string Number(const char16_t* value, UINT digits, UINT grouping, UINT negativeOrder,
                      const char16_t* dec = u".", const char16_t* thou = u",", UINT leadingZero = 1) {
  NUMBERFMT f{digits, leadingZero, grouping, dec, thou, negativeOrder};
  WCHAR out[64];
  const int n = GetNumberFormat(value, &f, out, 64);
  if (n == 0) return u"<fail>";
  // The returned length counts the terminator: "123" gives 4.
  EXPECT_EQ(n, static_cast<int>(std::u16string(out).size()) + 1);
  return out;
}

// Saves the user locale before each test and restores it after, so a locale chosen with Use does
// not leak into later tests.
class LocaleTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = GetUserLocale(); }
  void TearDown() override { SetUserLocale(saved_); }
  void Use(const char* name) {
    LocaleRecord r;
    ASSERT_TRUE(FindKnownLocale(name, &r)) << name;
    SetUserLocale(r);
  }
  LocaleRecord saved_;
};

TEST(NumberFormat, GroupingAndRounding) {
  // The digits of the grouping number are group sizes, read from the decimal point outwards. The
  // last size repeats, so 3 gives 1,234,567 and 32 gives 12,34,56,789. A closing 0 ends the
  // grouping instead: 30 splits off one group of three and leaves 1234,567. Halves round away from
  // zero, and the carry comes before the grouping, so 999.995 with two digits becomes 1,000.00
  // with a separator it did not have before.
  struct Case {
    const char16_t* value;
    UINT digits;
    UINT grouping;
    const char16_t* expected;
  } cases[] = {
      {u"1234.5678", 2, 3, u"1,234.57"},
      {u"1234567", 0, 3, u"1,234,567"},
      {u"123", 0, 3, u"123"},
      {u"123456789", 0, 32, u"12,34,56,789"},
      {u"1234567", 0, 30, u"1234,567"},
      {u"1234567", 0, 0, u"1234567"},
      {u"999.995", 2, 3, u"1,000.00"},
      {u"0.5", 0, 3, u"1"},
      {u"0.25", 1, 3, u"0.3"},
      {u"2.5", 3, 3, u"2.500"},
      {u".5", 1, 3, u"0.5"},
      {u"007", 0, 3, u"7"},
      {u"0", 2, 3, u"0.00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Number(c.value, c.digits, c.grouping, 1), c.expected);
  }
}

TEST(NumberFormat, NegativeOrdersAndSeparators) {
  // The order picks the negative form: 0 parentheses, 1 a leading minus, 2 a leading minus and
  // space, 3 a trailing minus, 4 a space and trailing minus.
  EXPECT_EQ(Number(u"-1234.5", 1, 3, 0), u"(1,234.5)");
  EXPECT_EQ(Number(u"-1234.5", 1, 3, 1), u"-1,234.5");
  EXPECT_EQ(Number(u"-1234.5", 1, 3, 2), u"- 1,234.5");
  EXPECT_EQ(Number(u"-1234.5", 1, 3, 3), u"1,234.5-");
  EXPECT_EQ(Number(u"-1234.5", 1, 3, 4), u"1,234.5 -");
  EXPECT_EQ(Number(u"-0.001", 2, 3, 1), u"0.00");  // rounds to zero: no sign
  EXPECT_EQ(Number(u"1234.5", 1, 3, 1, u",", u"."), u"1.234,5");
  // With leadingZero 0 the zero before the decimal point is dropped.
  EXPECT_EQ(Number(u"0.5", 1, 3, 1, u".", u",", 0), u".5");
}

TEST(NumberFormat, RefusesWhatIsNotAPlainNumber) {
  // The value must be digits with at most one leading minus and one point. Exponents, a plus sign,
  // blanks and trailing letters are refused as a whole; no leading part is formatted.
  for (const char16_t* bad : {u"", u"-", u"1.2.3", u"1e5", u"12a", u"+1", u" 1"}) {
    EXPECT_EQ(Number(bad, 2, 3, 1), u"<fail>");
  }
  // The value is fine here, but negative order 9 lies outside 0 to 4. It is refused even though
  // the number is positive and would not use it.
  NUMBERFMT f{2, 1, 3, u".", u",", 9};
  WCHAR out[16];
  EXPECT_EQ(GetNumberFormat(u"1", &f, out, 16), 0);
}

TEST(NumberFormat, TooSmallOutputLeavesEmptyText) {
  NUMBERFMT f{2, 1, 3, u".", u",", 1};
  // Filled beforehand, so that an emptied buffer can be told from an untouched one.
  WCHAR out[8] = u"xxxxxxx";
  EXPECT_EQ(GetNumberFormat(u"1234.5", &f, out, 8), 0);  // "1,234.50" needs 9 units
  EXPECT_EQ(out[0], 0);
  // A size of 0 returns 0; it does not ask for the needed length as it does in Win32.
  EXPECT_EQ(GetNumberFormat(u"1234.5", &f, out, 0), 0);
}

TEST(Grouping, TextToNumber) {
  // A closing ";0" adds no digit, and leaving it out gives the same number: "3;0" and "3" are both
  // 3. A lone "0" and a null pointer both mean no grouping.
  EXPECT_EQ(GroupingNumber(u"3;0"), 3u);
  EXPECT_EQ(GroupingNumber(u"3;2;0"), 32u);
  EXPECT_EQ(GroupingNumber(u"3"), 3u);
  EXPECT_EQ(GroupingNumber(u"0"), 0u);
  EXPECT_EQ(GroupingNumber(nullptr), 0u);
}

TEST_F(LocaleTest, KnownLocalesAndUserFormat) {
  // The encoding after the dot does not take part in the lookup.
  Use("tr_TR.UTF-8");
  WCHAR out[32];
  NUMBERFMT f = UserNumberFormat(2);
  ASSERT_GT(GetNumberFormat(u"1234.5678", &f, out, 32), 0);
  EXPECT_EQ(std::u16string(out), u"1.234,57");
  Use("en_IN");
  // Fetched again after the switch, because the format describes the locale in force when it is
  // asked for.
  f = UserNumberFormat(0);
  ASSERT_GT(GetNumberFormat(u"1234567", &f, out, 32), 0);
  EXPECT_EQ(std::u16string(out), u"12,34,567");
  // A bare language finds its full record, de_DE.
  Use("de");
  EXPECT_STREQ(GetUserLocale().name, "de_DE");
  LocaleRecord r;
  // An unknown name returns false yet still fills the record with en_US, so a caller that ignores
  // the result has a usable locale.
  EXPECT_FALSE(FindKnownLocale("xx_YY", &r));
  EXPECT_STREQ(r.name, "en_US");
  EXPECT_FALSE(FindKnownLocale("C", &r));
}

TEST_F(LocaleTest, EnvironmentNamesTheDefault) {
  // All three variables are cleared first, so the settings of the machine running the test cannot
  // decide the result.
  const ScopedEnv all("LC_ALL", nullptr);
  const ScopedEnv numeric("LC_NUMERIC", nullptr);
  const ScopedEnv lang("LANG", nullptr);
  EXPECT_STREQ(LocaleFromEnvironment().name, "en_US");
  setenv("LANG", "de_DE.UTF-8", 1);
  EXPECT_STREQ(LocaleFromEnvironment().name, "de_DE");
  // LC_ALL outranks LANG, which still says de_DE.
  setenv("LC_ALL", "tr_TR.UTF-8", 1);
  EXPECT_STREQ(LocaleFromEnvironment().name, "tr_TR");
  // POSIX in LC_ALL gives en_US and does not fall through to the German LANG.
  setenv("LC_ALL", "POSIX", 1);
  EXPECT_STREQ(LocaleFromEnvironment().name, "en_US");
}

TEST_F(LocaleTest, DateAndTimePatterns) {
  // The third field is the day of the week and the fourth the day of the month: Tuesday, 31 August
  // 2021, 9:05:07.
  SYSTEMTIME t{2021, 8, 2, 31, 9, 5, 7, 0};
  // A single letter writes the number unpadded and a doubled one pads it to two digits, except
  // that y and yy both give the last two digits of the year. Quoted text is copied, and two quotes
  // inside it stand for one. A single t keeps just the first letter of AM or PM.
  struct Case {
    const char16_t* pattern;
    bool date;
    const char16_t* expected;
  } cases[] = {
      {u"M/d/yyyy", true, u"8/31/2021"},
      {u"dd.MM.yy", true, u"31.08.21"},
      {u"d-M-y", true, u"31-8-21"},
      {u"'Day' d", true, u"Day 31"},
      {u"'it''s' d", true, u"it's 31"},
      {u"H:mm:ss", false, u"9:05:07"},
      {u"HH:m:s", false, u"09:5:7"},
      {u"h:mm tt", false, u"9:05 AM"},
      {u"hh t", false, u"09 A"},
  };
  Use("en_US");
  for (const Case& c : cases) {
    WCHAR out[40];
    const int n = c.date ? GetDateFormat(&t, c.pattern, out, 40) : GetTimeFormat(&t, c.pattern, out, 40);
    ASSERT_GT(n, 0);
    EXPECT_EQ(std::u16string(out), c.expected);
  }
  // Hour 0 is shown as 12 AM on the twelve-hour clock, and 23 as 11 PM. A null pattern takes the
  // user locale's own.
  SYSTEMTIME evening{2021, 1, 0, 2, 0, 30, 0, 0};
  WCHAR out[40];
  GetTimeFormat(&evening, nullptr, out, 40);
  EXPECT_EQ(std::u16string(out), u"12:30:00 AM");
  evening.wHour = 23;
  GetTimeFormat(&evening, nullptr, out, 40);
  EXPECT_EQ(std::u16string(out), u"11:30:00 PM");
  GetDateFormat(&evening, nullptr, out, 40);
  EXPECT_EQ(std::u16string(out), u"1/2/2021");
  Use("de_DE");
  GetDateFormat(&evening, nullptr, out, 40);
  EXPECT_EQ(std::u16string(out), u"02.01.2021");
  // "02.01.2021" needs 11 units with its terminator, so 5 are too few and the buffer is left
  // empty.
  EXPECT_EQ(GetDateFormat(&evening, nullptr, out, 5), 0);
  EXPECT_EQ(out[0], 0);
  // A null time is refused, where Win32 would take the current one.
  EXPECT_EQ(GetDateFormat(nullptr, nullptr, out, 40), 0);
}

TEST_F(LocaleTest, DatesAndTimesThatDoNotExistAreRefused) {
  // Each call checks just its own half of the time: all zeros is no date, but it is a valid
  // midnight. The day of the week is 0 throughout, even where that is the wrong day, and such
  // dates still format.
  struct Case {
    SYSTEMTIME time;
    bool date;
    bool formatted;
  } cases[] = {
      {{2024, 2, 0, 29, 0, 0, 0, 0}, true, true},     // a leap day
      {{2023, 2, 0, 29, 0, 0, 0, 0}, true, false},    // not in a common year
      {{1900, 2, 0, 29, 0, 0, 0, 0}, true, false},    // nor in a century that is not a leap year
      {{2000, 2, 0, 29, 0, 0, 0, 0}, true, true},
      {{2021, 4, 0, 31, 0, 0, 0, 0}, true, false},
      {{2021, 13, 0, 1, 0, 0, 0, 0}, true, false},
      {{0, 0, 0, 0, 0, 0, 0, 0}, true, false},        // a date that was never read
      {{0, 0, 0, 0, 0, 0, 0, 0}, false, true},        // midnight
      {{2021, 1, 0, 1, 23, 59, 59, 999}, false, true},
      {{2021, 1, 0, 1, 24, 0, 0, 0}, false, false},
      {{2021, 1, 0, 1, 12, 60, 0, 0}, false, false},
      {{2021, 1, 0, 1, 12, 0, 60, 0}, false, false},
  };
  Use("en_US");
  for (const Case& c : cases) {
    WCHAR out[40] = u"x";
    const int n = c.date ? GetDateFormat(&c.time, nullptr, out, 40) : GetTimeFormat(&c.time, nullptr, out, 40);
    const SYSTEMTIME& t = c.time;
    EXPECT_EQ(n > 0, c.formatted) << t.wYear << "-" << t.wMonth << "-" << t.wDay << " " << t.wHour << ":" << t.wMinute;
    if (!c.formatted) {
      EXPECT_EQ(out[0], 0);
    }
  }
}

TEST_F(LocaleTest, PrefixComparisonTakesItsCasingRuleFromTheCaller) {
  Use("en_US");
  EXPECT_TRUE(StartsWithIgnoreCase(u"İZMİR Depo", u"izmir", true));
  EXPECT_TRUE(StartsWithIgnoreCase(u"ISPARTA", u"ısp", true));
  EXPECT_FALSE(StartsWithIgnoreCase(u"ISPARTA", u"isp", true));
  EXPECT_TRUE(StartsWithIgnoreCase(u"ISPARTA", u"isp", false));
  EXPECT_TRUE(StartsWithIgnoreCase(u"Şişli", u"ŞİŞ", true));
  EXPECT_TRUE(StartsWithIgnoreCase(u"abc", u"", true));
  // A null pointer counts as empty text on either side, and an empty prefix matches everything.
  EXPECT_TRUE(StartsWithIgnoreCase(u"abc", nullptr, false));
  EXPECT_TRUE(StartsWithIgnoreCase(nullptr, u"", false));
  EXPECT_FALSE(StartsWithIgnoreCase(nullptr, u"a", false));
  EXPECT_FALSE(StartsWithIgnoreCase(u"ab", u"abc", false));
}

TEST_F(LocaleTest, CaseFoldingComparison) {
  Use("en_US");
  // A length of -1 means up to the terminator; otherwise just that many units are compared.
  EXPECT_EQ(CompareTextIgnoreCase(u"ABC", -1, u"abc", -1), 0);
  EXPECT_EQ(CompareTextIgnoreCase(u"abc", -1, u"abd", -1), -1);
  EXPECT_EQ(CompareTextIgnoreCase(u"ab", -1, u"ABC", -1), -1);
  EXPECT_EQ(CompareTextIgnoreCase(nullptr, -1, u"", -1), 0);
  EXPECT_EQ(CompareTextIgnoreCase(u"ÇÖĞÜŞ", -1, u"çöğüş", -1), 0);
  // Both small sigmas, σ and the word-final ς, fold to the same unit.
  EXPECT_EQ(CompareTextIgnoreCase(u"ΑΒΓΣ", -1, u"αβγς", -1), 0);
  EXPECT_EQ(CompareTextIgnoreCase(u"МОСКВА ЁЖ", -1, u"москва ёж", -1), 0);
  EXPECT_EQ(CompareTextIgnoreCase(u"ƏŞȚ", -1, u"əşț", -1), 0);
  EXPECT_EQ(CompareTextIgnoreCase(u"IX", -1, u"ix", -1), 0);
  EXPECT_NE(CompareTextIgnoreCase(u"İ", -1, u"i", -1), 0);
  EXPECT_EQ(CompareTextIgnoreCase(u"abcX", 3, u"ABCY", 3), 0);
  Use("tr_TR");
  EXPECT_EQ(CompareTextIgnoreCase(u"ISPARTA", -1, u"ısparta", -1), 0);
  EXPECT_EQ(CompareTextIgnoreCase(u"İZMİR", -1, u"izmir", -1), 0);
  EXPECT_NE(CompareTextIgnoreCase(u"IZMIR", -1, u"izmir", -1), 0);
}

TEST(FoldCase, SingleUnits) {
  // These units sit where a simple rule for capitals breaks. Ÿ has its small letter in another
  // block, × lies among the accented capitals without being a letter, and ĸ has no capital. Up to
  // ĸ the even code is the capital, while just after it, from Ĺ on, the odd one is.
  EXPECT_EQ(FoldCase(u'Ÿ', false), u'ÿ');
  EXPECT_EQ(FoldCase(u'ſ', false), u's');
  EXPECT_EQ(FoldCase(u'×', false), u'×');
  EXPECT_EQ(FoldCase(u'Ĺ', false), u'ĺ');
  EXPECT_EQ(FoldCase(u'ĸ', false), u'ĸ');
  EXPECT_EQ(FoldCase(u'ı', false), u'ı');
  EXPECT_EQ(FoldCase(u'Ά', false), u'ά');
  EXPECT_EQ(FoldCase(u'Ѐ', false), u'ѐ');
  EXPECT_EQ(FoldCase(u'Ӂ', false), u'ӂ');
  EXPECT_EQ(FoldCase(u'1', true), u'1');
}

TEST(ParseNumbers, RealsAreLocaleIndependent) {
  // Parsing skips leading blanks and takes the longest numeric start, so "12,5" stops at the comma
  // and "1e" drops its unfinished exponent. Text without a number gives 0, while nan and
  // infinities give kParsedNoValue. Values too large are held at the largest finite double.
  struct Case {
    const char* text;
    double expected;
  } cases[] = {
      {"32.85", 32.85},  {"  -1.5e2x", -150.0}, {"+7", 7.0},       {"12,5", 12.0}, {"", 0.0},
      {"abc", 0.0},      {".5", 0.5},           {"-", 0.0},        {"1e", 1.0},    {"nan", kParsedNoValue},
      {"-INF", kParsedNoValue}, {"infinity", kParsedNoValue}, {"1e400", 1.7976931348623157e308}, {"1e-400", 0.0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(ParseDoubleText(c.text), c.expected) << c.text;
  EXPECT_DOUBLE_EQ(ParseDoubleText(nullptr), 0.0);
  EXPECT_DOUBLE_EQ(ParseDoubleTextW(u"39.92"), 39.92);
}

TEST(ParseNumbers, Integers) {
  EXPECT_EQ(ParseIntText("45"), 45);
  EXPECT_EQ(ParseIntText(" -12abc"), -12);
  EXPECT_EQ(ParseIntText("3.9"), 3);
  EXPECT_EQ(ParseIntText("x1"), 0);
  // Values out of range stop at the nearest limit of the type instead of wrapping.
  EXPECT_EQ(ParseIntText("99999999999"), 2147483647);
  EXPECT_EQ(ParseIntText("-99999999999"), -2147483647 - 1);
  EXPECT_EQ(ParseInt64Text("9223372036854775807"), 9223372036854775807LL);
  EXPECT_EQ(ParseInt64TextW(u"-100"), -100);
  EXPECT_EQ(ParseIntTextW(nullptr), 0);
}

}  // namespace
