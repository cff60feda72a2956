/*
 * Runs the bounded copy, replace, compare, find and conversion functions over tables of input,
 * capacity, expected text and expected result. A capacity includes the terminator, so a text of at
 * most capacity minus one units fits; a cut gives -1 and leaves the part that fitted, terminated,
 * in the buffer. Tests that write mostly take a fresh guarded buffer per call, compare text and
 * result, then look for changes past the capacity. The conversion fixture sets a shared code page
 * before each of its tests and restores the default afterwards, because the ANSI conversions
 * depend on it.
 */
#include "core/boundedtext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "platform/win/codepage.h"

namespace {

constexpr char kGuard = '#';

// A narrow buffer with guard bytes after the capacity, to catch writes past it.
struct GuardedA {
  // The array has to be larger than the largest capacity a test passes, or GuardIntact has nothing
  // to look at. The replace cases go up to 81, which leaves 15 guard bytes.
  char data[96];
  explicit GuardedA() { std::memset(data, kGuard, sizeof data); }
  bool GuardIntact(int capacity) const {
    // The capacity must not be negative: the cast would turn -3 into a huge index, the loop would
    // not run and the check would pass. Tests with a negative capacity therefore ask for
    // GuardIntact(0), which covers the whole array.
    for (size_t i = static_cast<size_t>(capacity); i < sizeof data; ++i) {
      if (data[i] != kGuard) return false;
    }
    return true;
  }
};

// The UTF-16 counterpart of GuardedA. It is filled unit by unit because memset works on bytes and
// would leave 0x2323 in each unit instead of 0x0023.
struct GuardedW {
  WCHAR data[96];
  GuardedW() {
    for (auto& c : data) c = u'#';
  }
  bool GuardIntact(int capacity) const {
    for (size_t i = static_cast<size_t>(capacity); i < 96; ++i) {
      if (data[i] != u'#') return false;
    }
    return true;
  }
};

TEST(BoundedText, LengthOfNullIsZero) {
  EXPECT_EQ(StrLenSafe(nullptr), 0);
  EXPECT_EQ(WcsLenSafe(nullptr), 0);
  EXPECT_EQ(StrLenSafe("abc"), 3);
  EXPECT_EQ(WcsLenSafe(u"ab\U0001F600"), 4);  // surrogate pairs count as two units
}

struct CopyCase {
  const char* source;
  int capacity;
  const char* expected;
  int result;
};

TEST(BoundedText, CopyCutsAtCapacityMinusOneAndReportsIt) {
  const CopyCase cases[] = {
      {"abcdef", 4, "abc", -1}, {"abcdef", 7, "abcdef", 6}, {"abcdef", 6, "abcde", -1},
      {"abcdef", 1, "", -1},    {"", 1, "", 0},             {nullptr, 5, "", 0},
  };
  for (const auto& c : cases) {
    // Both functions must have the same signature to share this list. Each gets its own buffer, so
    // text left by the first cannot make the second pass.
    for (auto copy : {StrCopy, StrCopyTo}) {
      GuardedA buf;
      EXPECT_EQ(copy(buf.data, c.capacity, c.source), c.result) << c.source << " cap " << c.capacity;
      EXPECT_STREQ(buf.data, c.expected);
      EXPECT_TRUE(buf.GuardIntact(c.capacity));
    }
    for (auto copy : {WcsCopy, WcsCopyTo}) {
      GuardedW buf;
      // Widening byte by byte is enough because the sources are ASCII. A null source is handled
      // apart, since strlen must not see it.
      std::u16string wide = c.source ? std::u16string(c.source, c.source + std::strlen(c.source)) : u"";
      // wide.c_str() is not null even for an empty string, so the null case has to pass nullptr
      // itself; otherwise it would only repeat the empty source.
      EXPECT_EQ(copy(buf.data, c.capacity, c.source ? wide.c_str() : nullptr), c.result);
      EXPECT_EQ(std::u16string(buf.data), std::u16string(c.expected, c.expected + std::strlen(c.expected)));
      EXPECT_TRUE(buf.GuardIntact(c.capacity));
    }
  }
}

TEST(BoundedText, CopyWithoutRoomWritesNothing) {
  GuardedA buf;
  // With no room even for a terminator the buffer cannot be made an empty string, so the result is
  // -1 and the first byte must still be a guard.
  EXPECT_EQ(StrCopy(buf.data, 0, "abc"), -1);
  EXPECT_EQ(StrCopyN(buf.data, -3, "abc", 2), -1);
  EXPECT_TRUE(buf.GuardIntact(0));
  GuardedW wbuf;
  EXPECT_EQ(WcsCopy(wbuf.data, 0, u"abc"), -1);
  EXPECT_EQ(WcsCopyCount(wbuf.data, 0, u"abc", 1), -1);
  EXPECT_TRUE(wbuf.GuardIntact(0));
}

TEST(BoundedText, CopyNCopiesExactlyCountUnits) {
  struct Case {
    int capacity, count;
    const char* expected;
    int result;
  };
  // The terminator comes on top of the count: 3 units need capacity 4, and with capacity 3 the
  // copy is cut to "ab". A count of 0 is a valid empty copy with result 0, while -1 also empties
  // the buffer but gives -1.
  const Case cases[] = {{10, 3, "abc", 3}, {3, 3, "ab", -1}, {4, 3, "abc", 3}, {10, 0, "", 0}, {10, -1, "", -1}};
  for (const auto& c : cases) {
    GuardedA buf;
    EXPECT_EQ(StrCopyN(buf.data, c.capacity, "abcdef", c.count), c.result) << c.capacity << "/" << c.count;
    EXPECT_STREQ(buf.data, c.expected);
    EXPECT_TRUE(buf.GuardIntact(c.capacity));
    for (auto copy : {WcsCopyN, WcsCopyCount}) {
      GuardedW wbuf;
      EXPECT_EQ(copy(wbuf.data, c.capacity, u"abcdef", c.count), c.result);
      EXPECT_EQ(std::u16string(wbuf.data).size(), std::strlen(c.expected));
    }
  }
  // Terminators inside the counted units are copied, not looked for.
  char out[8];
  EXPECT_EQ(StrCopyN(out, 8, "a\0b", 3), 3);
  // Four bytes are compared with memcmp because a string comparison would stop at the inner zero
  // and miss both the 'b' and the final terminator.
  EXPECT_EQ(std::memcmp(out, "a\0b\0", 4), 0);
  // A null source counts as empty whatever the count says, so the result is 0 and the earlier "a"
  // is wiped.
  EXPECT_EQ(StrCopyN(out, 8, nullptr, 3), 0);
  EXPECT_STREQ(out, "");
}

struct ReplaceCase {
  const char* source;
  const char* pattern;
  const char* replacement;
  int capacity;
  const char* expected;
  int result;
};

TEST(BoundedText, ReplaceAll) {
  // Capacity 6 leaves 5 units for "ab-cd", so "ab" is followed by "123" from the replacement and
  // the result is -1. A null argument or an empty pattern also gives -1, but with an empty buffer,
  // so callers cannot tell a cut from a refusal by the result alone.
  const ReplaceCase cases[] = {
      {"a,b,c", ",", ".", 81, "a.b.c", 5},
      {"x<<z>>y", "<<z>>", "12", 81, "x12y", 4},
      {"xyz", "<<z>>", "12", 81, "xyz", 3},
      {"aaa", "a", "aa", 81, "aaaaaa", 6},     // the replacement is not searched again
      {"aaaa", "aa", "b", 81, "bb", 2},        // matches do not overlap
      {"a-b", "-", "", 81, "ab", 2},           // an empty replacement deletes
      {"ab-cd", "-", "12345", 6, "ab123", -1},  // cut inside the replacement
      {"abcdef", "x", "y", 4, "abc", -1},      // plain characters run out of room: a cut, too
      {"abc", "x", "y", 4, "abc", 3},          // exactly fits
      {"ab", "b", "cd", 4, "acd", 3},          // replacement exactly fills the room
      {nullptr, "a", "b", 8, "", -1},
      {"abc", nullptr, "b", 8, "", -1},
      {"abc", "", "b", 8, "", -1},
      {"abc", "a", nullptr, 8, "", -1},
  };
  for (const auto& c : cases) {
    GuardedA buf;
    EXPECT_EQ(StrReplaceAll(buf.data, c.capacity, c.source, c.pattern, c.replacement), c.result)
        << (c.source ? c.source : "(null)") << " / " << (c.pattern ? c.pattern : "(null)");
    EXPECT_STREQ(buf.data, c.expected);
    EXPECT_TRUE(buf.GuardIntact(c.capacity));
  }
  EXPECT_EQ(StrReplaceAll(nullptr, 8, "a", "a", "b"), -1);
  GuardedA untouched;
  // As with the copies, capacity 0 leaves the buffer as it was, without a terminator.
  EXPECT_EQ(StrReplaceAll(untouched.data, 0, "a", "a", "b"), -1);
  EXPECT_TRUE(untouched.GuardIntact(0));
}

TEST(BoundedText, WideReplaceAllAndReplaceChar) {
  WCHAR out[32];
  EXPECT_EQ(WcsReplaceAll(out, 32, u"Total %1 vehicles", u"%1", u"12"), 17);
  EXPECT_EQ(std::u16string(out), u"Total 12 vehicles");
  // Capacity 5 leaves 4 units: 'a', 'b' and the two halves of the surrogate pair. The 'x' no
  // longer fits, so the text ends after the pair and -1 is returned.
  EXPECT_EQ(WcsReplaceAll(out, 5, u"ab%1cd", u"%1", u"\U0001F600x"), -1);  // capacities count units
  EXPECT_EQ(std::u16string(out), u"ab\U0001F600");

  // The texts are arrays because the replacement happens in place and a string literal must not be
  // written to.
  WCHAR text[] = u"a/b/c";
  // A count of -1 means up to the terminator, and the result is then the length.
  EXPECT_EQ(WcsReplaceChar(text, -1, u'/', u'_'), 5);
  EXPECT_EQ(std::u16string(text), u"a_b_c");
  WCHAR part[] = u"a/b/c";
  // The count limits how many units are looked at, not how many are replaced: the slash at index 1
  // changes, the one at index 3 stays, and the result is 2 although one unit changed.
  EXPECT_EQ(WcsReplaceChar(part, 2, u'/', u'_'), 2);
  EXPECT_EQ(std::u16string(part), u"a_b/c");
  WCHAR shortText[] = u"a/";
  EXPECT_EQ(WcsReplaceChar(shortText, 10, u'/', u'_'), 10);  // stops at the terminator
  EXPECT_EQ(std::u16string(shortText), u"a_");
  EXPECT_EQ(WcsReplaceChar(nullptr, 5, u'a', u'b'), 0);
}

TEST(BoundedText, OrdinalCompareUsesUnsignedUnits) {
  EXPECT_EQ(StrCompareSafe(nullptr, ""), 0);
  // Null compares as an empty text, so it equals "" and sorts before "a".
  EXPECT_EQ(StrCompareSafe("a", nullptr), 1);
  EXPECT_EQ(StrCompareSafe("ab", "abc"), -1);
  // As a signed char 0xE9 would be -23 and sort before 'z' (122); the comparison has to go through
  // unsigned values.
  EXPECT_EQ(StrCompareSafe("\xE9", "z"), 1);  // 0xE9 sorts after 'z'
  EXPECT_EQ(StrCompareSafe("B", "a"), -1);
  EXPECT_EQ(WcsCompareSafe(u"\xE9", u"z"), 1);
  // The pair starts with the unit 0xD83D, which is below 0xFFFF, although its code point is above
  // it.
  EXPECT_EQ(WcsCompareSafe(u"\U0001F600", u"\xFFFF"), -1);  // ordinal on units, not code points
  EXPECT_EQ(WcsCompareSafe(u"abc", u"abc"), 0);
}

TEST(BoundedText, CaseInsensitiveCompare) {
  EXPECT_EQ(WcsICompareSafe(nullptr, u""), 0);
  EXPECT_EQ(WcsICompareSafe(u"", u"x"), -1);
  EXPECT_EQ(WcsICompareSafe(u"x", nullptr), 1);
  EXPECT_EQ(WcsICompareSafe(u"Hello", u"hELLO"), 0);
  EXPECT_LT(WcsICompareSafe(u"abc", u"ABD"), 0);
  EXPECT_GT(WcsICompareSafe(u"abcd", u"ABC"), 0);
  // The direction of folding matters here: '_' is 0x5F, between 'Z' (0x5A) and 'a' (0x61). Folding
  // to upper case instead would make 'a' 0x41 and reverse the order.
  EXPECT_LT(WcsICompareSafe(u"_", u"a"), 0);         // 'A'..'Z' fold before comparing: '_' < 'a'
  EXPECT_NE(WcsICompareSafe(u"\xC9", u"\xE9"), 0);  // only ASCII letters fold
}

TEST(BoundedText, CaseInsensitiveFind) {
  const char* header = "Content-Length: 5";
  // EXPECT_EQ on char pointers compares addresses, so this checks the position of the match and
  // not its text.
  EXPECT_EQ(StrIFind(header, "content-length"), header);
  const char* text = "aBc abc";
  // An exact match anywhere in the text is preferred to an earlier one that differs in case: "abc"
  // is found at 4, not at 0. "ABC" has no exact match, so the first case-insensitive one counts.
  EXPECT_EQ(StrIFind(text, "abc"), text + 4);  // the exact match wins
  EXPECT_EQ(StrIFind(text, "ABC"), text);
  EXPECT_EQ(StrIFind("abc", "abcd"), nullptr);
  EXPECT_EQ(StrIFind("abc", "x"), nullptr);
  // An empty pattern finds nothing, unlike strstr, which would return the start of the text.
  EXPECT_EQ(StrIFind("abc", ""), nullptr);
  EXPECT_EQ(StrIFind("", "a"), nullptr);
  EXPECT_EQ(StrIFind(nullptr, "a"), nullptr);
  EXPECT_EQ(StrIFind("a", nullptr), nullptr);
  const char* tail = "xxAB";
  EXPECT_EQ(StrIFind(tail, "ab"), tail + 2);  // a match at the very end
  const WCHAR* wide = u"Transfer-Encoding: CHUNKED";
  EXPECT_EQ(WcsIFind(wide, u"chunked"), wide + 19);
  EXPECT_EQ(WcsIFind(wide, u"gzip"), nullptr);
}

class ConversionTest : public ::testing::Test {
 protected:
  // The assertion in SetUp keeps the test body from running under a wrong code page, where its
  // byte values would not hold.
  void SetUp() override { ASSERT_TRUE(SetACP(CP_WINDOWS_1254)); }
  void TearDown() override { SetACP(kDefaultSystemCodePage); }
};

TEST_F(ConversionTest, WideToUtf8CutsAtWholeCharacters) {
  struct Case {
    const WCHAR* source;
    int capacity;
    const char* expected;
    int result;
  };
  // The room is counted in bytes, but a character is written whole or not at all. "ab" plus the
  // 3-byte euro sign plus the terminator needs 6; with 5 the text ends after "ab" and two bytes
  // stay unused.
  const Case cases[] = {
      {u"abc", 4, "abc", 3},
      {u"abcd", 4, "abc", -1},
      {u"ab\u20AC", 6, "ab\xE2\x82\xAC", 5},
      {u"ab\u20AC", 5, "ab", -1},  // the euro sign needs 3 bytes
      {u"a\U0001F600", 6, "a\xF0\x9F\x98\x80", 5},
      {u"a\U0001F600", 5, "a", -1},
      {u"a\xD800z", 8, "a\xEF\xBF\xBDz", 5},  // an unpaired surrogate becomes U+FFFD
      {u"", 1, "", 0},
      {nullptr, 4, "", 0},
  };
  for (const auto& c : cases) {
    GuardedA buf;
    EXPECT_EQ(WideToUtf8(buf.data, c.capacity, c.source), c.result) << c.expected;
    EXPECT_STREQ(buf.data, c.expected);
    EXPECT_TRUE(buf.GuardIntact(c.capacity));
  }
  GuardedA untouched;
  // Capacity 0 gives 0 here, whereas the copy functions return -1 for it.
  EXPECT_EQ(WideToUtf8(untouched.data, 0, u"abc"), 0);
  EXPECT_TRUE(untouched.GuardIntact(0));
}

TEST_F(ConversionTest, Utf8ToWideCutsAtWholeCharacters) {
  struct Case {
    const char* source;
    int capacity;
    std::u16string expected;
    int result;
  };
  // Capacity 3 leaves two units: 'a' takes one, and the pair for U+1F600 needs two, so it is
  // dropped whole. The literal "a\xFF" "b" is split because 'b' is a hex digit and would otherwise
  // join the escape.
  const Case cases[] = {
      {"abc", 4, u"abc", 3},
      {"abc", 3, u"ab", -1},
      {"\xC4\x9F\xC3\xBC", 3, u"\u011F\u00FC", 2},
      {"a\xF0\x9F\x98\x80", 4, u"a\U0001F600", 3},
      {"a\xF0\x9F\x98\x80", 3, u"a", -1},  // no half of a surrogate pair
      {"a\xFF" "b", 8, u"a\uFFFDb", 3},
      {"a\xE2\x82", 8, u"a\uFFFD", 2},  // a sequence broken off by the end
      {nullptr, 4, u"", 0},
  };
  for (const auto& c : cases) {
    GuardedW buf;
    EXPECT_EQ(Utf8ToWide(buf.data, c.capacity, c.source), c.result) << c.source;
    EXPECT_EQ(std::u16string(buf.data), c.expected);
    EXPECT_TRUE(buf.GuardIntact(c.capacity));
  }
}

// A plain text (ASCII, no backslash) has its length, whatever its length against the 16-byte
// blocks; a byte above 0x7F or a backslash anywhere makes it not plain. Widening keeps every unit
// and writes no further.
TEST(BoundedText, PlainAsciiLengthAndWidening) {
  EXPECT_EQ(PlainAsciiLength(nullptr), 0);
  EXPECT_EQ(PlainAsciiLength(""), 0);
  // Lengths 1 to 40 cover texts shorter than a 16-byte block, exact multiples (16 and 32) and
  // tails of different sizes after one or two blocks.
  for (int length = 1; length <= 40; ++length) {
    std::string text;
    for (int i = 0; i < length; ++i) {
      // The values run from '!' (33) to at most 'z' (122). A step of 7 makes neighbours differ, so
      // a unit widened into the wrong place shows up.
      const char c = static_cast<char>('!' + (i * 7) % 90);  // printable ASCII
      text += c == '\\' ? 'x' : c;
    }
    ASSERT_EQ(PlainAsciiLength(text.c_str()), length) << text;
    GuardedW wide;
    WidenAsciiUnits(wide.data, text.c_str(), length);
    // WidenAsciiUnits writes no terminator, so the string is built with an explicit length, and
    // the next unit must still be the guard.
    EXPECT_EQ(std::u16string(wide.data, static_cast<size_t>(length)), std::u16string(text.begin(), text.end()));
    EXPECT_EQ(wide.data[length], u'#');
    // 0x80 and 0xFF are the lowest and highest bytes outside ASCII. Placing them first, in the
    // middle and last reaches both whole blocks and the tail.
    for (const char odd : {'\\', '\x80', '\xff'}) {
      for (const int at : {0, length / 2, length - 1}) {
        std::string marked = text;
        marked[static_cast<size_t>(at)] = odd;
        EXPECT_EQ(PlainAsciiLength(marked.c_str()), -1) << length << " " << at;
      }
    }
  }
}

TEST_F(ConversionTest, AnsiConversionsUseTheSystemCodePage) {
  char narrow[16];
  EXPECT_EQ(WideToAnsi(narrow, 16, u"\u015Eim\u015Fek"), 6);
  EXPECT_STREQ(narrow, "\xDEim\xFE" "ek");
  EXPECT_EQ(WideToAnsi(narrow, 16, u"a\u4E2D"), 2);  // a character 1254 lacks becomes '?'
  EXPECT_STREQ(narrow, "a?");
  EXPECT_EQ(WideToAnsi(narrow, 4, u"abcdef"), -1);
  EXPECT_STREQ(narrow, "abc");

  WCHAR wide[16];
  EXPECT_EQ(AnsiToWide(wide, 16, "abcdef", 3), 3);
  EXPECT_EQ(std::u16string(wide), u"abc");
  // A length of -1 reads up to the terminator, 0 gives an empty text with result 0, and other
  // negative lengths such as -2 are refused with -1 and an empty buffer.
  EXPECT_EQ(AnsiToWide(wide, 16, "\xD0\xDD\x80", -1), 3);
  EXPECT_EQ(std::u16string(wide), u"\u011E\u0130\u20AC");
  EXPECT_EQ(AnsiToWide(wide, 16, "abc", 0), 0);
  EXPECT_EQ(std::u16string(wide), u"");
  EXPECT_EQ(AnsiToWide(wide, 3, "abcdef", -1), -1);
  EXPECT_EQ(std::u16string(wide), u"ab");
  EXPECT_EQ(AnsiToWide(wide, 16, "abc", -2), -1);
  EXPECT_EQ(std::u16string(wide), u"");

  // The same bytes 0xD0 0xDD now give other letters, so the conversions must follow a code page
  // change between calls. TearDown undoes this switch too.
  ASSERT_TRUE(SetACP(CP_WINDOWS_1252));
  EXPECT_EQ(AnsiToWide(wide, 16, "\xD0\xDD", -1), 2);
  EXPECT_EQ(std::u16string(wide), u"\u00D0\u00DD");
  EXPECT_EQ(WideToAnsi(narrow, 16, u"\u011E"), 1);
  EXPECT_STREQ(narrow, "?");
}

TEST(BoundedText, WcsToDouble) {
  struct Case {
    const WCHAR* text;
    double expected;
  };
  // The longest valid number at the start counts and the rest is ignored: "1e+" has no exponent
  // digits, so it is read as 1. The words nan and inf and hex notation, which strtod would accept,
  // give 0, and so does a leading U+3000, which is not skipped as a blank.
  const Case cases[] = {
      {u"12.5km", 12.5}, {u"", 0.0},        {nullptr, 0.0},    {u"  \t-3.25", -3.25}, {u"+7", 7.0},
      {u"1e3x", 1000.0}, {u"2.5E-1", 0.25}, {u"1e", 1.0},      {u"1e+", 1.0},         {u".5", 0.5},
      {u"5.", 5.0},      {u"-", 0.0},       {u".", 0.0},       {u"abc", 0.0},         {u"nan", 0.0},
      {u"inf", 0.0},     {u"0x10", 0.0},    {u"1,5", 1.0},     {u"\x3000" u"1", 0.0},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(WcsToDouble(c.text), c.expected) << (c.text ? std::string(c.text, c.text + WcsLenSafe(c.text)) : "null");
  }
  // 301 digits make sure that a long number is not cut to some shorter length, which would change
  // its magnitude.
  std::u16string longNumber = u"1" + std::u16string(300, u'0');
  EXPECT_DOUBLE_EQ(WcsToDouble(longNumber.c_str()), 1e300);
  EXPECT_EQ(WcsToDouble(u"1e999"), HUGE_VAL);
}

}  // namespace
