/*
 * Tests in-place field splitting, field escaping, Base64 encoding and number reading, partly
 * against literal results and partly against slower reference computations. Splitting and
 * unescaping write into the text they are given, so the helpers take their text by value and
 * return copies of the results. The escape and unescape helpers also check the returned length
 * against the position of the terminator, so each use of them tests both. Random inputs come from
 * fixed seeds, which makes a failing text come up again on the next run.
 */
#include "core/packetfields.h"

#include <gtest/gtest.h>

#include <locale.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "core/boundedtext.h"

namespace {

// Each returned pointer is read as a terminated string, so this also checks that the split put a
// terminator at the end of each field. The vector has at least one slot even for a maximum of 0,
// which keeps fields.data() a real pointer.
std::vector<std::string> Split(std::string text, int maxFields, char delimiter) {
  std::vector<char*> fields(maxFields > 0 ? maxFields : 1, nullptr);
  const int n = SplitFields(fields.data(), maxFields, text.data(), delimiter);
  // The strings are copied out here, before text and the pointers into it go away.
  return {fields.begin(), fields.begin() + n};
}

std::vector<std::string> SplitByString(std::string text, int maxFields, const char* delimiter) {
  // The vector is sized directly from maxFields, so callers must not pass a negative maximum.
  std::vector<char*> fields(maxFields, nullptr);
  const int n = SplitFieldsByString(fields.data(), maxFields, text.data(), delimiter);
  return {fields.begin(), fields.begin() + n};
}

// The buffer starts full of '#', so the terminator found below is one that EscapeField wrote. Pass
// a capacity of at least 1: with 0 nothing gets terminated and the length check would run past the
// buffer.
std::string Escape(const std::string& source, int capacity) {
  std::vector<char> out(capacity > 0 ? capacity : 1, '#');
  const int n = EscapeField(out.data(), capacity, source.c_str());
  EXPECT_EQ(n, static_cast<int>(std::char_traits<char>::length(out.data())));
  return {out.data(), static_cast<size_t>(n)};
}

std::string Unescape(std::string text) {
  const int n = UnescapeField(text.data());
  EXPECT_EQ(n, static_cast<int>(std::char_traits<char>::length(text.c_str())));
  // The string keeps its old size while its content shrinks, so the leftover tail is cut off:
  // "\\b\\b" goes in as four characters and comes back as two.
  return text.substr(0, n);
}

std::string Base64(const std::string& data) {
  // The capacity has to include the terminator, because the result is read back as a C string.
  std::vector<char> out(Base64Coding::EncodedCapacity(static_cast<int>(data.size())));
  Base64Coding coder;
  EXPECT_TRUE(coder.Encode(reinterpret_cast<const BYTE*>(data.data()), static_cast<int>(data.size()), out.data(),
                           static_cast<int>(out.size())));
  return out.data();
}

TEST(CountFields, CountsDelimitersPlusOne) {
  EXPECT_EQ(CountFields("", ','), 1);
  // Null counts as empty text and gives 1, whereas SplitFields returns 0 for null, so the two
  // disagree there.
  EXPECT_EQ(CountFields(nullptr, ','), 1);
  EXPECT_EQ(CountFields("a,,b", ','), 3);
  EXPECT_EQ(CountFields(",", ','), 2);
  EXPECT_EQ(CountFieldsW(u"PLOG,1,2,3", u','), 4);
  EXPECT_EQ(CountFieldsW(u"", u','), 1);
}

TEST(CountFields, ByStringCountsOverlappingOccurrences) {
  EXPECT_EQ(CountFieldsByString("a\r\nb\r\nc", "\r\n"), 3);
  EXPECT_EQ(CountFieldsByString("aaaa", "aa"), 4);  // positions 0, 1 and 2
  EXPECT_EQ(CountFieldsByString("ab", "abc"), 1);
  EXPECT_EQ(CountFieldsByString("abc", ""), 1);
  EXPECT_EQ(CountFieldsByString("", "x"), 1);
}

TEST(SplitFields, LastFieldKeepsTheRestAtTheMaximum) {
  EXPECT_EQ(Split("PLOG,a,b,c", 3, ','), (std::vector<std::string>{"PLOG", "a", "b,c"}));
  EXPECT_EQ(Split("PLOG,a,b,c", 10, ','), (std::vector<std::string>{"PLOG", "a", "b", "c"}));
  EXPECT_EQ(Split("PLOG,a,b,c", 1, ','), (std::vector<std::string>{"PLOG,a,b,c"}));
  // Empty pieces are kept, and a delimiter at the very end opens one more empty field.
  EXPECT_EQ(Split("a,,b,", 10, ','), (std::vector<std::string>{"a", "", "b", ""}));
  EXPECT_EQ(Split("", 5, ','), (std::vector<std::string>{""}));
}

// Random texts of the alphabet's bytes up to maxLength bytes long at every offset of an 8-byte
// word, split with every maximum: the fields are the text's pieces between delimiters, the last
// keeping the rest. SplitPlainFields splits the same and tells the text's PlainAsciiLength.
void SplitRandomTexts(int maxLength, unsigned seed, const std::string& alphabet) {
  std::mt19937 random(seed);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const int length = static_cast<int>(random() % static_cast<unsigned>(maxLength + 1));
    for (int i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
    // Every fifth round splits at a byte with the high bit set, which is negative where char is
    // signed.
    const char delimiter = round % 5 == 4 ? '\xac' : ',';
    // Starting with one empty piece makes empty text one field, and n delimiters n + 1 fields.
    std::vector<std::string> pieces{""};
    for (char c : text) {
      if (c == delimiter) {
        pieces.emplace_back();
      } else {
        pieces.back() += c;
      }
    }
    // The maximum runs from 1 to one more than the number of pieces, so it falls below, on and
    // above the real count.
    for (int maxFields = 1; maxFields <= static_cast<int>(pieces.size()) + 1; ++maxFields) {
      std::vector<std::string> expected(pieces.begin(), pieces.begin() + std::min<size_t>(pieces.size(), maxFields));
      // Pieces beyond the maximum are joined back onto the last field: "a,b,c" with a maximum of 2
      // expects "a" and "b,c".
      for (size_t i = expected.size(); i < pieces.size(); ++i) expected.back() += std::string(1, delimiter) + pieces[i];
      const std::string padded = std::string(round % 8, 'p') + text;  // the text at another offset
      std::string copy = padded;
      std::vector<char*> fields(static_cast<size_t>(maxFields), nullptr);
      const int n = SplitFields(fields.data(), maxFields, copy.data() + round % 8, delimiter);
      // A failed ASSERT leaves only this function, so a test that calls it twice still makes its
      // second call.
      ASSERT_EQ(std::vector<std::string>(fields.begin(), fields.begin() + n), expected) << text << " " << maxFields;
      // The first split wrote terminators into copy, so it is restored before the second.
      copy = padded;
      int plainLength = 0;
      const int m = SplitPlainFields(fields.data(), maxFields, copy.data() + round % 8, delimiter, &plainLength);
      ASSERT_EQ(std::vector<std::string>(fields.begin(), fields.begin() + m), expected) << text << " " << maxFields;
      // The expected length is taken from the unsplit text and must come out the same for every
      // maximum.
      ASSERT_EQ(plainLength, PlainAsciiLength(text.c_str())) << text << " " << maxFields;
    }
  }
}

// Bytes with the high bit set and the delimiter's neighbours among the delimiters.
const std::string kOddBytes = {',', ',', 'a', '+', '-', '\x80', '\xac', '\xff', '\x01'};
// Plain bytes, a quarter of them delimiters, and one in a hundred a backslash or a byte above 0x7F.
const std::string kMostlyPlain = std::string(50, ',') + std::string(74, 'a') + std::string(74, '9') + "\\" + "\xac";

TEST(SplitFields, RandomTextsSplitAtEveryDelimiterUpToTheMaximum) { SplitRandomTexts(40, 7, kOddBytes); }

// Texts long enough, with delimiters enough, for the split to go sixteen bytes at a time and to
// leave that way as the maximum comes near.
TEST(SplitFields, LongRandomTextsSplitAsShortOnes) {
  SplitRandomTexts(200, 8, kOddBytes);
  SplitRandomTexts(120, 9, kMostlyPlain);
}

TEST(SplitFields, RefusesWithoutRoomOrText) {
  char text[] = "a,b";
  char* fields[2] = {nullptr, nullptr};
  EXPECT_EQ(SplitFields(fields, 0, text, ','), 0);
  EXPECT_EQ(SplitFields(fields, 2, nullptr, ','), 0);
  // A refused call touches neither the pointer slots nor the text.
  EXPECT_EQ(fields[0], nullptr);
  EXPECT_STREQ(text, "a,b");
}

TEST(SplitFields, WideSplitsInPlace) {
  std::u16string text = u"C510,12.5,x";
  std::array<WCHAR*, 2> fields{};
  ASSERT_EQ(SplitFieldsW(fields.data(), 2, text.data(), u','), 2);
  EXPECT_EQ(std::u16string(fields[0]), u"C510");
  EXPECT_EQ(std::u16string(fields[1]), u"12.5,x");
  // "C510" takes units 0 to 3 and the comma unit 4, so the second field starts at 5.
  EXPECT_EQ(fields[1], text.data() + 5);  // points into the split text
}

TEST(SplitFields, ByString) {
  EXPECT_EQ(SplitByString("a\r\nb\r\nc", 5, "\r\n"), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(SplitByString("a\r\nb\r\nc", 2, "\r\n"), (std::vector<std::string>{"a", "b\r\nc"}));
  EXPECT_EQ(SplitByString("a||b", 5, "||"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(SplitByString("abc", 5, ""), (std::vector<std::string>{"abc"}));
  // A self-overlapping delimiter: each position where it begins starts a field.
  EXPECT_EQ(SplitByString("xaaay", 5, "aa"), (std::vector<std::string>{"x", "ay", "y"}));
  // "aa" begins at offsets 1 and 2, so fields start at 0, 3 and 4, and the last two overlap. The
  // count must match the three fields of the split.
  EXPECT_EQ(CountFieldsByString("xaaay", "aa"), 3);
}

TEST(EscapeField, EscapesTheFramingCharacters) {
  EXPECT_EQ(Escape("a,b\\c\r\nd", 64), "a\\vb\\bc\\rd");
  // Eight characters become ten: the comma and the backslash grow to two each, while CR LF
  // together become one two-character escape.
  EXPECT_EQ(Escape("a,b\\c\r\nd", 64).size(), 10u);
  EXPECT_EQ(Escape("x\ry\nz\n\r", 64), "x\\ry\\rz\\r\\r");  // LF CR is two line breaks
  EXPECT_EQ(Escape("plain", 64), "plain");
  EXPECT_EQ(Escape("", 64), "");
}

TEST(EscapeField, StopsAtTheCapacity) {
  // The capacity includes the terminator, so 1 leaves no room for text.
  EXPECT_EQ(Escape("abc", 1), "");
  EXPECT_EQ(Escape("x,", 3), "x\\");  // the escape is cut after its backslash
  EXPECT_EQ(Escape("x,", 4), "x\\v");
  EXPECT_EQ(Escape("abcdef", 4), "abc");
  EXPECT_EQ(Escape("\r\n\r\n", 4), "\\r\\");
}

TEST(EscapeField, RefusedCallsWriteNothing) {
  char buffer[8] = "keep";
  EXPECT_EQ(EscapeField(buffer, 0, "a"), 0);
  EXPECT_STREQ(buffer, "keep");
  // Escaping can lengthen the text, so a source that is also the destination is refused.
  EXPECT_EQ(EscapeField(buffer, 8, buffer), 0);
  EXPECT_STREQ(buffer, "keep");
  // A null source still terminates the buffer. This call comes last because it wipes the "keep"
  // that the earlier checks rely on.
  EXPECT_EQ(EscapeField(buffer, 8, nullptr), 0);
  EXPECT_STREQ(buffer, "");

  WCHAR wide[8] = u"keep";
  EXPECT_EQ(EscapeFieldW(wide, 8, wide), 0);
  EXPECT_EQ(std::u16string(wide), u"keep");
}

TEST(EscapeField, WideMatchesNarrow) {
  WCHAR out[16];
  EXPECT_EQ(EscapeFieldW(out, 16, u"a,b\\c\r\nd"), 10);
  EXPECT_EQ(std::u16string(out), u"a\\vb\\bc\\rd");
  EXPECT_EQ(EscapeFieldW(out, 3, u"x,"), 2);
  EXPECT_EQ(std::u16string(out), u"x\\");
}

TEST(UnescapeField, RestoresEscapesAndKeepsUnknownOnes) {
  EXPECT_EQ(Unescape("a\\vb\\rc\\bd\\qe"), "a,b\r\nc\\d\\qe");
  EXPECT_EQ(Unescape("end\\"), "end\\");
  EXPECT_EQ(Unescape("\\"), "\\");
  EXPECT_EQ(Unescape("\\\\v"), "\\,");  // a kept backslash does not swallow the next escape
  EXPECT_EQ(Unescape("\\b\\b"), "\\\\");
  EXPECT_EQ(Unescape(""), "");
  EXPECT_EQ(UnescapeField(nullptr), 0);
}

TEST(UnescapeField, RoundTripTurnsLineBreaksIntoCrLf) {
  char escaped[64];
  // CR, LF and CR LF all escape to the same \r, so which one stood there is lost and each comes
  // back as CR LF.
  EscapeField(escaped, sizeof escaped, "1,2\\3\r4\n5\r\n6");
  EXPECT_EQ(Unescape(escaped), "1,2\\3\r\n4\r\n5\r\n6");

  WCHAR wide[] = u"a\\vb\\rc\\bd\\qe\\";
  // The twelve units include CR and LF from the single \r, the unknown \q kept whole, and the lone
  // backslash at the end.
  EXPECT_EQ(UnescapeFieldW(wide), 12);
  EXPECT_EQ(std::u16string(wide), u"a,b\r\nc\\d\\qe\\");
}

TEST(Base64Coding, Rfc4648Vectors) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"abc", "YWJj"},
      {"ab", "YWI="},   {"a", "YQ=="},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(Base64(input), expected) << input;
  // The explicit length keeps the zero byte in the input. The 24 bits split into 63, 63, 56 and 0,
  // which are '/', '/', '4' and 'A'.
  EXPECT_EQ(Base64(std::string("\xFF\xFE\x00", 3)), "//4A");
}

TEST(Base64Coding, LongInputHasNoLineBreaks) {
  const std::string text = Base64(std::string(60, 'x'));
  // 60 bytes make 20 groups of four characters. That is longer than the 76-character lines of
  // MIME, so an encoder that wraps lines would show here.
  EXPECT_EQ(text.size(), 80u);
  EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
}

TEST(Base64Coding, FailsRatherThanOverrun) {
  Base64Coding coder;
  const BYTE data[] = {'a', 'b', 'c', 'd'};
  char out[9];
  std::fill(std::begin(out), std::end(out), '#');
  EXPECT_FALSE(coder.Encode(data, 4, out, 8));  // needs 8 characters and the terminator
  EXPECT_EQ(out[0], '#');
  EXPECT_TRUE(coder.Encode(data, 4, out, 9));
  EXPECT_STREQ(out, "YWJjZA==");
  EXPECT_FALSE(coder.Encode(data, -1, out, 9));
  EXPECT_FALSE(coder.Encode(nullptr, 1, out, 9));
  // Even empty data needs one character for the terminator, while null data is accepted when its
  // length is 0.
  EXPECT_FALSE(coder.Encode(data, 0, out, 0));
  EXPECT_TRUE(coder.Encode(nullptr, 0, out, 1));
  EXPECT_STREQ(out, "");
}

}  // namespace

// The numeric field readers give what the C library gives in the C locale, bit for bit, for the
// plain forms of the fast path and for every form that leaves it.
TEST(NumericFields, ReadAsTheCLibraryReadsThem) {
  // An explicit C locale keeps the decimal point a '.' for strtod_l, whatever locale the process
  // has set.
  const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  const char* const texts[] = {"",        "0",          "-0",        "7",          "32.85",     "-12.345678",
                               "41.0000005", "0.1",     "5.",        ".5",         "-.5",       "+3.5",
                               " 12",     "12x",        "1e5",       "1e",         "2.5E-3",    "0x1A",
                               "-0x10",   "inf",        "-inf",      "nan",        "1e400",     "-1e400",
                               "1e-400",  "4.9e-324",   "123456789012345678901234567890", "-",  "abc",
                               "9223372036854775807",   "9223372036854775808", "-9223372036854775809",
                               "00012",   "12,5",       "3.14159265358979323846264338327950288",
                               "9007199254740992", "9007199254740993", "-9007199254740993.5", "0.1234567890123456789012",
                               "1.00000000000000000000001", "1234567890123456789", "12345678901234567890", "0.3"};
  std::vector<std::string> numbers(std::begin(texts), std::end(texts));
  std::mt19937_64 random(21);
  for (int i = 0; i < 20000; ++i) {
    // Gives 1 to 17 digits. The longest go past 2^53, a 16-digit number, above which a double no
    // longer holds every integer, so rounding is tested too.
    std::string digits = std::to_string(random() % 100000000000000000ULL).substr(0, 1 + random() % 17);
    // For "325", point 0 gives ".325", 2 gives "32.5", and 3 leaves the digits without a point.
    const std::size_t point = random() % (digits.size() + 1);
    if (point < digits.size()) digits.insert(point, ".");
    numbers.push_back((random() % 2 ? "-" : "") + digits);
  }
  for (const std::string& number : numbers) {
    const char* text = number.c_str();
    const double expected = strtod_l(text, nullptr, classic);
    const double value = FieldToDouble(text);
    // NaN has many bit patterns, so it is enough that both values are NaN.
    if (std::isnan(expected)) {
      EXPECT_TRUE(std::isnan(value)) << text;
    } else {
      // Comparing bytes tells -0 from 0, which == would treat as equal.
      EXPECT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << text << ": " << value << " != " << expected;
    }
    // strtol stops at the first character that is not a decimal digit, so "32.85" reads as 32 and
    // "0x1A" as 0. Values out of range are clamped to the limits of long.
    EXPECT_EQ(FieldToLong(text), std::strtol(text, nullptr, 10)) << text;
  }
  // Null is checked apart from the table because the C functions used as reference do not accept
  // it.
  EXPECT_EQ(FieldToDouble(nullptr), 0.0);
  EXPECT_EQ(FieldToLong(nullptr), 0);
  freelocale(classic);
}
