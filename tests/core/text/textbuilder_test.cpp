/*
 * Checks number formatting, the text builders, the concatenation functions and the growing byte
 * buffer against exact texts, results and capacities. Several formatting tests run a narrow and a
 * wide variant on the same values and require equal output. The builders append pieces through a
 * record of buffer, capacity, length and overflow flag; the concatenation functions join a fixed
 * list of pieces in one call and follow the same cutting rule. In both, the length counts complete
 * pieces, so after a cut the buffer holds more text than the length says.
 */
#include "core/textbuilder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {

// Turns each byte into one unit, which is right for ASCII and for nothing above it.
std::u16string Wide(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// Formats the value with the narrow and the wide function, requires the same text and length from
// both, and returns the narrow text for the caller to compare. The count passed on must not exceed
// the 128 units of the local buffers.
std::string Fixed(double value, int decimals, int width, int count = 128) {
  char buffer[128];
  int n = FormatFixedDoubleA(buffer, count, value, decimals, width);
  EXPECT_EQ(n, static_cast<int>(std::strlen(buffer)));
  WCHAR wide[128];
  EXPECT_EQ(FormatFixedDouble(wide, count, value, decimals, width), n);
  EXPECT_EQ(std::u16string(wide), Wide(buffer));
  return buffer;
}

TEST(FormatFixedDouble, Texts) {
  struct Case {
    double value;
    int decimals, width;
    const char* expected;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // The width pads the integer part, after the sign: -5.5 with width 3 gives "-", then "  5", then
  // ".5". Rounding can carry into the integer part, as 2.9999 becomes 3.00. An exact zero is "0"
  // whatever the decimals and width, while 0.0000004 keeps its six decimals. Values at or past the
  // int64 limits in these rows give "nan", and negative infinity loses its sign.
  const Case cases[] = {
      {3.14159, 2, 0, "3.14"},
      {-5.5, 1, 3, "-  5.5"},
      {0.05, 1, 0, "0.1"},
      {2.9999, 2, 0, "3.00"},
      {0.0, 6, 0, "0"},
      {-0.0, 6, 4, "0"},
      {1e19, 2, 0, "nan"},
      {-9223372036854775808.0, 0, 0, "nan"},
      {nan, 2, 0, "nan"},
      {inf, 2, 0, "inf"},
      {-inf, 2, 0, "inf"},
      // Reals in request packets: six decimals, width 0.
      {29.123456, 6, 0, "29.123456"},
      {-41.0000004, 6, 0, "-41.000000"},
      {40.9999995, 6, 0, "41.000000"},
      {1.5, 6, 0, "1.500000"},
      {0.0000004, 6, 0, "0.000000"},
      {-0.25, 1, 0, "-0.3"},     // halves go away from zero
      {2.7, 0, 0, "2"},          // without decimals the integer part is truncated
      {7.0, 0, 3, "  7"},
      {123456.0, 0, 2, "123456"},  // width is a minimum
      {0.5, 17, 0, "0.50000000000000000"},
      // Refused arguments give "neas".
      {1.0, 18, 0, "neas"},
      {1.0, -1, 0, "neas"},
      {1.0, 2, -1, "neas"},
      {1.0, 100, 27, "neas"},
      {1.0, 2, INT_MAX, "neas"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Fixed(c.value, c.decimals, c.width), c.expected) << c.value << " " << c.decimals << " " << c.width;
  }
}

TEST(FormatFixedDouble, SmallBuffers) {
  EXPECT_EQ(Fixed(3.5, 1, 0, 5), "3.5");
  // 3 + 1 + 1 is 5, which is not below the count of 5, so the call is refused before the value
  // matters. "neas" with its terminator fills exactly these 5 bytes.
  EXPECT_EQ(Fixed(3.5, 3, 1, 5), "neas");           // decimals + width + 1 >= count
  // "123456.5" has 8 characters and needs 9 bytes with the terminator; "12345.5" has 7 and fills
  // the 8 bytes exactly.
  EXPECT_EQ(Fixed(123456.5, 1, 0, 8), "neas");      // the digits do not fit
  EXPECT_EQ(Fixed(12345.5, 1, 0, 8), "12345.5");    // exactly fits
  char tiny[4] = {'#', '#', '#', '#'};
  EXPECT_EQ(FormatFixedDoubleA(tiny, 4, 1.0, 0, 0), 0);  // too small for any answer: empty
  EXPECT_EQ(tiny[0], 0);
  // The untouched second byte shows that just the terminator was written, not a part of "neas".
  EXPECT_EQ(tiny[1], '#');
}

TEST(RoundHalfAwayFromZero, Values) {
  EXPECT_EQ(RoundHalfAwayFromZero(2.5), 3);
  EXPECT_EQ(RoundHalfAwayFromZero(-2.5), -3);
  EXPECT_EQ(RoundHalfAwayFromZero(2.4999), 2);
  EXPECT_EQ(RoundHalfAwayFromZero(-0.4), 0);
  // Values outside the 64-bit range stop at its limits and NaN becomes 0, since converting them
  // directly to an integer is undefined in C++.
  EXPECT_EQ(RoundHalfAwayFromZero(1e300), LLONG_MAX);
  EXPECT_EQ(RoundHalfAwayFromZero(-1e300), LLONG_MIN);
  EXPECT_EQ(RoundHalfAwayFromZero(std::nan("")), 0);
}

TEST(IntegerToText, RadixAndExtremes) {
  struct Case {
    int value, radix, count;
    const char* expected;
    int result;
  };
  // The magnitude of INT_MIN does not fit an int, so a plain negation would overflow; in radix 2
  // it takes a sign and 32 digits, 33 in all. A number that is too long keeps its leading digits:
  // 12345 with count 4 leaves "123" and gives -1. Radix 1 and 17 lie just outside the accepted
  // range and leave an empty text.
  const Case cases[] = {
      {-255, 16, 32, "-ff", 3},
      {INT_MIN, 10, 32, "-2147483648", 11},
      {INT_MAX, 10, 32, "2147483647", 10},
      {0, 10, 32, "0", 1},
      {INT_MIN, 2, 40, "-10000000000000000000000000000000", 33},
      {5, 2, 32, "101", 3},
      {12345, 10, 4, "123", -1},
      {1, 1, 32, "", -1},
      {1, 17, 32, "", -1},
  };
  for (const auto& c : cases) {
    char narrow[40];
    EXPECT_EQ(IntegerToTextA(narrow, c.count, c.value, c.radix), c.result) << c.value << " radix " << c.radix;
    EXPECT_STREQ(narrow, c.expected);
    WCHAR wide[40];
    EXPECT_EQ(IntegerToText(wide, c.count, c.value, c.radix), c.result);
    EXPECT_EQ(std::u16string(wide), Wide(c.expected));
  }
}

TEST(UInt64ToDigits, Padding) {
  char narrow[32];
  EXPECT_EQ(FormatUInt64Padded(narrow, 32, 42, 5, '0'), 5);
  EXPECT_STREQ(narrow, "00042");
  EXPECT_EQ(FormatUInt64Padded(narrow, 32, ULLONG_MAX, 0, ' '), 20);
  EXPECT_STREQ(narrow, "18446744073709551615");
  EXPECT_EQ(FormatUInt64Padded(narrow, 6, 42, 5, '0'), 5);
  // Unlike IntegerToText, this function does not cut: five digits with count 5 leave an empty text
  // and -1.
  EXPECT_EQ(FormatUInt64Padded(narrow, 5, 42, 5, '0'), -1);  // no room for the terminator
  EXPECT_STREQ(narrow, "");
  EXPECT_EQ(FormatUInt64Padded(narrow, 1, 0, 0, '0'), -1);  // count below 2
  WCHAR wide[32];
  EXPECT_EQ(UInt64ToDigits(wide, 32, 7, 3, u' '), 3);
  EXPECT_EQ(std::u16string(wide), u"  7");
  // A width of INT_MAX has to be refused without adding to it, because the sum with a terminator
  // would overflow.
  EXPECT_EQ(UInt64ToDigits(wide, 32, 7, INT_MAX, u' '), -1);
}

TEST(PaddedInt, Format) {
  struct Case {
    // The members are value, width, zero padding and radix, in the order in which the rows below
    // list them.
    PaddedInt p;
    int count;
    const char* expected;
    int result;
  };
  // A negative width aligns to the left and pads with spaces even when zeros are asked for, so 7
  // with width -3 gives "7  ". Widths beyond count - 1 are limited to it. Digits that do not fit
  // are cut and the result is still count - 1, not -1: INT_MIN in radix 2 has 33 characters and
  // gives 11 with count 12. The width INT_MIN cannot be negated as an int and must still work.
  const Case cases[] = {
      {{7, 2, true, 10}, 128, "07", 2},
      {{7, -3, true, 10}, 128, "7  ", 3},
      {{123, 2, true, 10}, 128, "123", 3},
      {{7, 4, false, 10}, 128, "   7", 4},
      {{-7, 4, false, 10}, 128, "  -7", 4},
      {{-7, 4, true, 10}, 128, "-007", 4},  // zeros go after the sign
      {{255, 4, true, 16}, 128, "00ff", 4},
      {{42, 0, true, 10}, 128, "42", 2},
      {{5, 40, true, 10}, 12, "00000000005", 11},       // width limited to count - 1
      {{5, -40, false, 10}, 12, "5          ", 11},
      {{INT_MIN, -2, false, 2}, 12, "-1000000000", 11},  // digits cut: count - 1
      {{INT_MIN, INT_MIN, false, 10}, 16, "-2147483648    ", 15},
      {{1, 2, false, 10}, 11, "", -1},  // count below 12
      {{1, 2, false, 99}, 128, "", -1},
  };
  for (const auto& c : cases) {
    WCHAR buffer[128];
    EXPECT_EQ(c.p.Format(buffer, c.count), c.result) << c.expected;
    EXPECT_EQ(std::u16string(buffer), Wide(c.expected));
  }
}

TEST(ParseHexByte, Digits) {
  EXPECT_EQ(ParseHexByte('7', 'F'), 127);
  EXPECT_EQ(ParseHexByte('f', 'f'), 255);
  EXPECT_EQ(ParseHexByte('z', 'z'), 0);
  // Each digit is judged by itself and an invalid one counts as 0, so 'G','1' is 0 * 16 + 1 and
  // '1','G' is 1 * 16 + 0. A caller cannot tell bad input from a real zero digit.
  EXPECT_EQ(ParseHexByte('G', '1'), 1);
  EXPECT_EQ(ParseHexByte('1', 'G'), 16);
  // 0xC1 is negative where char is signed, so it must not be used directly as a table index.
  EXPECT_EQ(ParseHexByte('\xC1', '1'), 1);
  EXPECT_EQ(ParseHexByteW(u'A', u'0'), 160);
  EXPECT_EQ(ParseHexByteW(u'\uFF11', u'1'), 1);  // a full-width digit is not a hex digit
}

TEST(TextBuilder, OverflowIsStickyAndKeepsTheCutText) {
  char buffer[8];
  TextBuilderA b{buffer, 8, 0, false};
  EXPECT_EQ(b.Append("abc"), 3);
  // After "abc" 4 of the 7 usable characters are left, so "defg" is written and the length stays
  // 3, the end of the last complete piece.
  EXPECT_EQ(b.Append("defghij"), -1);
  EXPECT_STREQ(buffer, "abcdefg");
  EXPECT_TRUE(b.overflow);
  EXPECT_EQ(b.length, 3);
  // The length alone would suggest room for "x" at index 3. The overflow flag is what stops the
  // append; without it the 'd' would be overwritten and the cut text lost.
  EXPECT_EQ(b.Append("x"), -1);
  EXPECT_EQ(b.AppendInt(5), -1);
  EXPECT_EQ(b.AppendDouble(1.0), -1);
  EXPECT_STREQ(buffer, "abcdefg");
  EXPECT_EQ(b.length, 3);
}

TEST(TextBuilder, Appends) {
  char narrow[64];
  TextBuilderA a{narrow, 64, 0, false};
  EXPECT_EQ(a.Append(nullptr), 0);
  EXPECT_EQ(a.Append(""), 0);
  EXPECT_EQ(a.AppendDouble(0.0), 1);
  EXPECT_EQ(a.Append(","), 1);
  // AppendDouble writes six decimals, so 1.5 takes 8 characters, but an exact zero is the single
  // character "0".
  EXPECT_EQ(a.AppendDouble(1.5), 8);
  EXPECT_EQ(a.Append(","), 1);
  EXPECT_EQ(a.AppendInt(-12), 3);
  EXPECT_EQ(a.AppendUInt(4000000000u), 10);
  EXPECT_EQ(a.AppendFixed({2.345, 2, 3}), 6);
  EXPECT_STREQ(narrow, "0,1.500000,-124000000000  2.35");
  // The sum of the results above: 1 + 1 + 8 + 1 + 3 + 10 + 6.
  EXPECT_EQ(a.length, 30);

  WCHAR wide[64];
  TextBuilder w{wide, 64, 0, false};
  EXPECT_EQ(w.AppendInt64(LLONG_MIN), 20);
  EXPECT_EQ(w.Append(u"|"), 1);
  EXPECT_EQ(w.AppendPadded({9, 3, true, 10}), 3);
  EXPECT_EQ(w.AppendUInt(0), 1);
  EXPECT_EQ(w.AppendFixed({-1.0, 1, 0}), 4);
  EXPECT_EQ(std::u16string(wide), u"-9223372036854775808|0090-1.0");

  // A number that does not fit is cut like a text and sets overflow.
  WCHAR small[4];
  TextBuilder s{small, 4, 0, false};
  EXPECT_EQ(s.AppendInt(12345), -1);
  EXPECT_EQ(std::u16string(small), u"123");
  // The length does not move for a cut number either, although three digits are in the buffer.
  EXPECT_EQ(s.length, 0);

  // A record whose length is already at capacity is in overflow, never written past.
  char full[4] = "abc";
  TextBuilderA f{full, 4, 4, false};
  // With length equal to capacity even the terminator would land outside the array, so the append
  // must fail before writing.
  EXPECT_EQ(f.Append("x"), -1);
  EXPECT_TRUE(f.overflow);
}

TEST(ConcatText, NarrowMembers) {
  char buffer[128];
  // Capacity 6 holds "ab" and three characters of "cdef". The result is 2, the length up to the
  // last complete piece, not the 5 characters in the buffer.
  EXPECT_EQ(ConcatTextA_s3(buffer, 6, "ab", "", "cdef"), 2);
  EXPECT_STREQ(buffer, "abcde");
  EXPECT_EQ(ConcatTextA_s3(buffer, 128, "ab", nullptr, "cd"), 4);
  EXPECT_STREQ(buffer, "abcd");
  // Once cut, later pieces (texts and numbers) are skipped.
  EXPECT_EQ(ConcatTextA_sis8(buffer, 5, "abc", 12345, "x", "", "", "", "", "", "", "y"), 3);
  // Capacity 5 leaves one place after "abc", which takes the first digit of 12345. The result 3
  // does not count it, and the final "y" is not written.
  EXPECT_STREQ(buffer, "abc1");

  // -9000000000 is below the range of int, so it would change if it were narrowed to 32 bits on
  // the way.
  EXPECT_EQ(ConcatTextA_s3l(buffer, 128, "U", "535", ",", -9000000000LL), 16);
  EXPECT_STREQ(buffer, "U535,-9000000000");
  // 65535 must stay unsigned; read as a signed 16-bit value it would print as -1.
  EXPECT_EQ(ConcatTextA_s3hs2(buffer, 128, "a", "b", "=", WORD{65535}, ";", "z"), 10);
  EXPECT_STREQ(buffer, "ab=65535;z");
  // BYTE is printed as a number, "255", not as the character with that code.
  EXPECT_EQ(ConcatTextA_susushsisc(buffer, 128, "u", 4294967295u, ",", 0u, ",", WORD{7}, ",", -1, ",", BYTE{255}),
            22);
  EXPECT_STREQ(buffer, "u4294967295,0,7,-1,255");
  // A FixedDouble carries its own decimals and width, while the plain double 0.0 follows the rule
  // of AppendDouble and shrinks to "0".
  EXPECT_EQ(ConcatTextA_s3isfsfsdsc(buffer, 128, "U394", ",", "", 3, ",", FixedDouble{29.5, 6, 0}, ",",
                                    FixedDouble{41.25, 6, 0}, ",", 0.0, ",", BYTE{1}),
            30);
  EXPECT_STREQ(buffer, "U394,3,29.500000,41.250000,0,1");
  EXPECT_EQ(ConcatTextA_s3isdsisds2(buffer, 128, "U847", ",", "", 1, ",", 1.5, ",", 2, ",", -2.25, ",", "end"), 31);
  EXPECT_STREQ(buffer, "U847,1,1.500000,2,-2.250000,end");
  EXPECT_EQ(ConcatTextA_sfsfs3is(buffer, 128, "(", FixedDouble{1, 1, 0}, ",", FixedDouble{2, 1, 0}, ")", "", "#",
                                 9, "."),
            12);
  EXPECT_STREQ(buffer, "(1.0,2.0)#9.");
  EXPECT_EQ(ConcatTextA_sfsfsis2(buffer, 128, "", FixedDouble{1, 0, 0}, "", FixedDouble{2, 0, 0}, "", 3, "", "!"),
            4);
  EXPECT_STREQ(buffer, "123!");

  // The pieces all differ, so a swapped, dropped or repeated argument changes the text.
  EXPECT_EQ(ConcatTextA_s21(buffer, 128, "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",
                            "p", "q", "r", "s", "t", "u"),
            21);
  EXPECT_STREQ(buffer, "abcdefghijklmnopqrstu");
  EXPECT_EQ(ConcatTextA_s14is10(buffer, 128, "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "1", "2", "3", "4",
                                -5, "a", "b", "c", "d", "e", "f", "g", "h", "i", "j"),
            26);
  EXPECT_STREQ(buffer, "12345678901234-5abcdefghij");
}

TEST(ConcatText, CapacityBelowOneWritesNothing) {
  char narrow[4] = {'#', '#', '#', '#'};
  EXPECT_EQ(ConcatTextA_s2(narrow, 0, "a", "b"), 0);
  EXPECT_EQ(ConcatTextA_s2(narrow, -5, "a", "b"), 0);
  // This has to be checked before the call with capacity 1, which writes a terminator there. Both
  // calls return 0, so the result does not tell whether the buffer was terminated.
  EXPECT_EQ(narrow[0], '#');
  EXPECT_EQ(ConcatTextA_s2(nullptr, 4, "a", "b"), 0);
  EXPECT_EQ(ConcatTextA_s2(narrow, 1, "a", "b"), 0);
  EXPECT_EQ(narrow[0], 0);
  WCHAR wide[2] = {u'#', u'#'};
  EXPECT_EQ(ConcatTextW_is2(wide, 0, 5, u"a", u"b"), 0);
  EXPECT_EQ(wide[0], u'#');
}

TEST(ConcatText, WideMembers) {
  WCHAR buffer[128];
  EXPECT_EQ(ConcatTextW_us2(buffer, 128, 4294967295u, u" ", u"x"), 12);
  EXPECT_EQ(std::u16string(buffer), u"4294967295 x");
  EXPECT_EQ(ConcatTextW_sis3is3is2(buffer, 128, u"[", 1, u"]", u"", u"[", 2, u"]", nullptr, u"[", 3, u"]", u""), 9);
  EXPECT_EQ(std::u16string(buffer), u"[1][2][3]");
  const PaddedInt two{5, 2, true, 10};
  EXPECT_EQ(ConcatTextW_s2pspsps(buffer, 128, u"at ", u"", two, u":", two, u":", two, u""), 11);
  EXPECT_EQ(std::u16string(buffer), u"at 05:05:05");
  EXPECT_EQ(ConcatTextW_s4psisis(buffer, 128, u"a", u"b", u"c", u"d", PaddedInt{1, -3, false, 10}, u"|", 2, u"|", 3,
                                 u"."),
            12);
  EXPECT_EQ(std::u16string(buffer), u"abcd1  |2|3.");
  // A surrogate pair counts as two units of the capacity.
  EXPECT_EQ(ConcatTextW_s2(buffer, 4, u"a", u"\U0001F697"), 3);
  // Three units fit: "ab" and the first half of the pair. The cut goes by units and can split a
  // character, unlike the UTF-8 conversions; the result counts "ab" alone.
  EXPECT_EQ(ConcatTextW_s3(buffer, 4, u"ab", u"\U0001F697", u"c"), 2);
  EXPECT_EQ(std::u16string(buffer).size(), 3u);
}

TEST(ConcatText, LogLine) {
  WCHAR buffer[256];
  // The date and time parts are zero-padded to a fixed width, so 42 milliseconds become "042" and
  // not "42", which would read as 420. The year and the number after "file" are passed as plain
  // integers.
  const PaddedInt d2{26, 2, true, 10};
  const PaddedInt m2{12, 2, true, 10};
  const PaddedInt h2{9, 2, true, 10};
  const PaddedInt mi2{5, 2, true, 10};
  const PaddedInt s2{7, 2, true, 10};
  const PaddedInt ms3{42, 3, true, 10};
  int n = ConcatTextW_LogLine(buffer, 256, d2, u".", m2, u".", 2026, u" ", h2, u":", mi2, u":", s2, u".", ms3, u" ",
                              u"drovikan", u" ", u"INFO", u" ", u"file", u"(", 120, u") ", u"Func", u"\r\n");
  const std::u16string expected = u"26.12.2026 09:05:07.042 drovikan INFO file(120) Func\r\n";
  EXPECT_EQ(std::u16string(buffer), expected);
  EXPECT_EQ(n, static_cast<int>(expected.size()));
}

TEST(ByteBuffer, FirstReserve) {
  struct Case {
    int growStep, n, capacity;
  };
  // Each expected capacity is the largest of the grow step, 6000 and one and a half times n: n =
  // 10000 gives 15000, and a step of 4000 is raised to 6000. Zero and negative steps have no
  // effect.
  const Case cases[] = {{10000, 1, 10000}, {4000, 1, 6000}, {0, 1, 6000}, {0, 10000, 15000}, {-5, 1, 6000}};
  for (const auto& c : cases) {
    ByteBuffer b{};
    b.growStep = c.growStep;
    ASSERT_TRUE(b.Reserve(c.n));
    EXPECT_EQ(b.capacity, c.capacity) << c.growStep << "/" << c.n;
    EXPECT_EQ(b.length, 0);
    b.Free();
  }
}

TEST(ByteBuffer, GrowthOfAFilledBuffer) {
  // The members are data, capacity, length and grow step. The block comes from malloc because the
  // buffer takes it over: Reserve may replace it and Free releases it.
  ByteBuffer b{static_cast<char*>(std::malloc(8000)), 8000, 3000, 0};
  ASSERT_NE(b.data, nullptr);
  char* before = b.data;
  EXPECT_TRUE(b.Reserve(10));
  EXPECT_EQ(b.capacity, 8000);
  EXPECT_EQ(b.data, before);
  b.length = 4500;
  std::memcpy(b.data, "kept", 4);
  // The buffer grows by half its capacity, from 8000 to 12000, although 4500 + 10 bytes and a
  // terminator would still fit. Growth may move the block, so a pointer taken earlier, such as
  // before, must not be used afterwards.
  EXPECT_TRUE(b.Reserve(10));
  EXPECT_EQ(b.capacity, 12000);
  EXPECT_EQ(std::memcmp(b.data, "kept", 4), 0);
  b.length = 11000;
  EXPECT_TRUE(b.Reserve(20000));  // needed 20001 + 11000 - 12000 = 19001 > 6000: grow by 19001 * 1.5
  EXPECT_EQ(b.capacity, 12000 + 19001 + 9500);
  b.Free();
  EXPECT_EQ(b.data, nullptr);
  EXPECT_EQ(b.capacity, 0);
}

// A size past the int32 range is refused without wrapping; the buffer is dropped as on any failure.
TEST(ByteBuffer, GrowthThatWouldOverflowFailsCleanly) {
  ByteBuffer b{};
  ASSERT_TRUE(b.Reserve(1));
  b.length = 100;
  // One more byte for the terminator and the 100 in use would pass INT_MAX. On failure the old
  // block is gone as well, so a caller cannot go on with the data it had.
  EXPECT_FALSE(b.Reserve(INT_MAX));
  EXPECT_EQ(b.data, nullptr);
  EXPECT_EQ(b.capacity, 0);
  EXPECT_EQ(b.length, 0);
  ByteBuffer fresh{};
  // The first reservation is checked separately because there is no block or length to start from.
  EXPECT_FALSE(fresh.Reserve(INT_MAX));
  EXPECT_EQ(fresh.data, nullptr);
}

TEST(ByteBuffer, AppendCharKeepsATerminator) {
  ByteBuffer b{};
  b.growStep = 4001;
  for (int i = 0; i < 9000; ++i) ASSERT_EQ(b.AppendChar(static_cast<char>('a' + i % 26)), 1);
  EXPECT_EQ(b.length, 9000);
  // The length leaves out the terminator, so the byte at index length must exist and be 0; 9000
  // characters need a capacity of at least 9001.
  EXPECT_EQ(b.data[9000], 0);
  EXPECT_EQ(std::strlen(b.data), 9000u);
  // 8999 is 346 * 26 + 3, so the last letter is 'd'; a lost or doubled character during growth
  // would shift it.
  EXPECT_EQ(b.data[8999], static_cast<char>('a' + 8999 % 26));
  EXPECT_GE(b.capacity, 9001);
  b.Free();
  // Free clears the block but keeps the grow step, so the buffer can be filled again with the same
  // setting.
  EXPECT_EQ(b.growStep, 4001);
}

}  // namespace
