/*
 * Checks conversion between UTF-16 and UTF-8 or the single-byte code pages 1252 and 1254, through
 * the Windows-style calls, the ToUtf8 and FromUtf8 helpers and the bounded functions that return a
 * TextConversion. The C library's iconv is the reference for the single-byte tables and for
 * well-formed UTF-8, while hand-written cases cover ill-formed text, bad parameters and short
 * destinations. The active code page belongs to the process and some tests change it, so the
 * fixture puts the default back after each one.
 */
#include "platform/win/codepage.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

class CodePageTest : public ::testing::Test {
 protected:
  // Runs even when a failed ASSERT leaves the test body early, so a changed code page does not
  // reach the next test.
  void TearDown() override { SetACP(kDefaultSystemCodePage); }
};

TEST_F(CodePageTest, SystemCodePageIsAProcessSetting) {
  EXPECT_EQ(GetACP(), 1254u);
  EXPECT_TRUE(SetACP(1252));
  EXPECT_EQ(GetACP(), 1252u);
  EXPECT_FALSE(SetACP(932));  // unsupported: unchanged
  // CP_ACP stands for whichever code page is active, so it cannot itself be made the active one.
  EXPECT_FALSE(SetACP(CP_ACP));
  EXPECT_EQ(GetACP(), 1252u);
  EXPECT_TRUE(IsValidCodePage(CP_UTF8));
  EXPECT_FALSE(IsValidCodePage(437));
}

// Our single-byte tables against the C library's converter, byte by byte. The C library leaves
// the bytes the code page does not define unmapped; ours map them to the C1 control of that value.
void ExpectTableMatchesIconv(UINT codePage, const char* iconvName) {
  // Naming the byte order keeps iconv from writing a byte order mark ahead of the character.
  iconv_t cd = iconv_open("UTF-16LE", iconvName);
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1)) << iconvName;
  for (int byte = 1; byte < 256; ++byte) {
    char in[1] = {static_cast<char>(byte)};
    WCHAR ours[2] = {};
    ASSERT_EQ(MultiByteToWideChar(codePage, 0, in, 1, ours, 2), 1);
    char outBytes[4] = {};
    char* inPtr = in;
    size_t inLeft = 1;
    char* outPtr = outBytes;
    size_t outLeft = sizeof outBytes;
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) {
      EXPECT_EQ(ours[0], byte) << codePage << " byte " << byte;
      // Puts the descriptor back into its initial state after the failed call, so the next byte
      // starts afresh.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    } else {
      // Joins the two bytes low one first, through unsigned char so that values from 0x80 up are
      // not sign-extended. For the euro sign the bytes AC 20 give 0x20AC.
      auto theirs = static_cast<WCHAR>(static_cast<unsigned char>(outBytes[0]) |
                                       (static_cast<unsigned char>(outBytes[1]) << 8));
      EXPECT_EQ(ours[0], theirs) << codePage << " byte " << byte;
    }
    char back[2] = {};
    ASSERT_EQ(WideCharToMultiByte(codePage, 0, ours, 1, back, 2, nullptr, nullptr), 1);
    // Holds for the undefined bytes too: the control character they map to must convert back to
    // the same byte.
    EXPECT_EQ(static_cast<unsigned char>(back[0]), byte) << "round trip of " << byte;
  }
  iconv_close(cd);
}

TEST_F(CodePageTest, SingleByteTablesMatchTheCLibrary) {
  ExpectTableMatchesIconv(1252, "CP1252");
  ExpectTableMatchesIconv(1254, "CP1254");
}

std::string IconvConvert(const char* to, const char* from, const void* data, size_t bytes) {
  iconv_t cd = iconv_open(to, from);
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
  // Room for a single call in either direction: a UTF-16 unit of 2 bytes becomes at most 3 in
  // UTF-8, and a UTF-8 byte at most 2 in UTF-16.
  std::string out(bytes * 2 + 16, '\0');
  char* in = const_cast<char*>(static_cast<const char*>(data));
  char* outPtr = out.data();
  size_t inLeft = bytes, outLeft = out.size();
  EXPECT_NE(iconv(cd, &in, &inLeft, &outPtr, &outLeft), static_cast<size_t>(-1));
  iconv_close(cd);
  // iconv lowers outLeft as it writes, so the difference is the number of bytes produced.
  out.resize(out.size() - outLeft);
  return out;
}

// Every scalar value, both directions, against the C library's converter.
TEST_F(CodePageTest, Utf8MatchesTheCLibraryForEveryCharacter) {
  std::u16string all;
  for (char32_t cp = 1; cp <= 0x10FFFF; ++cp) {
    // Surrogates are not characters of their own and have no valid UTF-8 form.
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    if (cp < 0x10000) {
      all += static_cast<char16_t>(cp);
    } else {
      // Splits the character into a surrogate pair. U+1F600 less 0x10000 is 0xF600; its upper
      // bits, 0x3D, give 0xD83D and its lower ten, 0x200, give 0xDE00.
      all += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      all += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    }
  }
  const std::string utf8 = ToUtf8(all);
  // The units are passed as raw memory under the name UTF-16LE, which fits a little-endian
  // machine.
  EXPECT_EQ(utf8, IconvConvert("UTF-8", "UTF-16LE", all.data(), all.size() * 2));
  EXPECT_EQ(FromUtf8(utf8), all);
  const int n = static_cast<int>(utf8.size());
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, all.data(), static_cast<int>(all.size()), nullptr, 0,
                                nullptr, nullptr),
            n);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), n, nullptr, 0),
            static_cast<int>(all.size()));
}

TEST_F(CodePageTest, WindowsCallingConvention) {
  char out[16];
  // -1 converts the terminator too and counts it.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u00E9t\u00E9", -1, out, 16, nullptr, nullptr), 6);
  // Two bytes for each accented letter, one for the t and one for the terminator make the 6
  // counted above.
  EXPECT_STREQ(out, "\xC3\xA9t\xC3\xA9");
  // Size 0 measures.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\U0001F600", 2, nullptr, 0, nullptr, nullptr), 4);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xF0\x9F\x98\x80", -1, nullptr, 0), 3);
  // Too small: 0, and only whole characters were written.
  std::memset(out, '#', sizeof out);
  // The letter takes 1 byte and the euro sign 3, so the text needs 4 and the destination has 3.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a\u20AC", 2, out, 3, nullptr, nullptr), 0);
  EXPECT_EQ(out[0], 'a');
  EXPECT_EQ(out[1], '#');
  // Bad parameters.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, nullptr, 3, out, 16, nullptr, nullptr), 0);
  // A length of 0 is an error and not an empty result, so a caller has to handle empty text
  // itself. Of the negative lengths, -1 is accepted and -2 refused.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", 0, out, 16, nullptr, nullptr), 0);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", -2, out, 16, nullptr, nullptr), 0);
  EXPECT_EQ(WideCharToMultiByte(437, 0, u"a", 1, out, 16, nullptr, nullptr), 0);
  // A null destination is accepted for measuring, with size 0, but not with a capacity of 4.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "a", 1, nullptr, 4), 0);
}

TEST_F(CodePageTest, AcpFollowsTheSetting) {
  char out[4];
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u0131", 1, out, 4, nullptr, nullptr), 1);
  // The dotless i has a place in code page 1254, the default, but none in 1252, where the caller's
  // substitute is written and reported instead.
  EXPECT_EQ(static_cast<unsigned char>(out[0]), 0xFD);
  ASSERT_TRUE(SetACP(1252));
  BOOL usedDefault = FALSE;
  const char star = '*';
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u0131", 1, out, 4, &star, &usedDefault), 1);
  EXPECT_EQ(out[0], '*');
  EXPECT_TRUE(usedDefault);
  ASSERT_TRUE(SetACP(CP_UTF8));
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u0131", 1, out, 4, nullptr, nullptr), 2);
}

// Ill-formed UTF-8 becomes one U+FFFD per maximal subpart; with MB_ERR_INVALID_CHARS it is refused.
TEST_F(CodePageTest, InvalidUtf8) {
  struct Case {
    std::string input;
    std::u16string expected;
  };
  // E2 82 is a proper start of a three-byte character, so both bytes together become one U+FFFD.
  // In E0 80 80 the second byte cannot follow E0, so each of the three bytes is replaced
  // separately.
  const Case cases[] = {
      {"\x80", u"\uFFFD"},
      {"\xC0\xAF", u"\uFFFD\uFFFD"},           // overlong
      {"\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},  // overlong, first continuation out of range
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"\xE2\x82z", u"\uFFFDz"},                // broken off
      {"\xF0\x9F\x98", u"\uFFFD"},
      {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
      {"\xEF\xBB\xBFx", u"\uFEFFx"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FromUtf8(c.input), c.expected);
    WCHAR out[8];
    int n = MultiByteToWideChar(CP_UTF8, 0, c.input.data(), static_cast<int>(c.input.size()), out, 8);
    // The length was given explicitly, so no terminator is converted and n has to bound the
    // string.
    EXPECT_EQ(std::u16string(out, static_cast<size_t>(n)), c.expected);
    // Validity is read off the expected text, so a row whose input properly encodes U+FFFD itself
    // would be taken for ill-formed.
    bool valid = c.expected.find(u'\uFFFD') == std::u16string::npos;
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, c.input.data(), static_cast<int>(c.input.size()),
                                  out, 8) != 0,
              valid);
  }
  char out[8];
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, u"a\xDC00", 2, out, 8, nullptr, nullptr), 0);
}

TEST_F(CodePageTest, EdgeHelpersRoundTrip) {
  const std::u16string text = u"Stra\u00DFe \u0130stanbul \U0001F697 \u20AC";
  EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
  EXPECT_EQ(ToUtf8(u"\U0001F697"), "\xF0\x9F\x9A\x97");
  EXPECT_EQ(ToUtf8(u"x\xD83D"), "x\xEF\xBF\xBD");  // a high surrogate at the end stands alone
  // The explicit length keeps the embedded zero, which the helper must convert like any other
  // character.
  EXPECT_EQ(ToUtf8(std::u16string(u"a\0b", 3)), std::string("a\0b", 3));
  EXPECT_EQ(FromUtf8(""), u"");
}

// A pair cut by the destination is not half written.
TEST_F(CodePageTest, BoundedConversionWritesWholeCharacters) {
  WCHAR out[4] = {u'#', u'#', u'#', u'#'};
  // The 5 bytes make 3 units, the letter and a surrogate pair. With room for 2, the pair does not
  // fit and only the letter is written.
  TextConversion r = ConvertCodePageToWide(CP_UTF8, 0, "a\xF0\x9F\x98\x80", 5, out, 2);
  EXPECT_EQ(r.units, 1);
  EXPECT_FALSE(r.complete);
  EXPECT_EQ(out[1], u'#');
  TextConversion measured = ConvertWideToCodePage(CP_UTF8, 0, u"a\xD800", 2, nullptr, 0);
  // The lone surrogate is measured as U+FFFD, 3 bytes after the 1 of the letter. The result is
  // complete yet not valid, so the two flags have to be checked separately.
  EXPECT_EQ(measured.units, 4);
  EXPECT_TRUE(measured.complete);
  EXPECT_FALSE(measured.valid);
}

// Mixed ASCII runs and longer characters, cut at every capacity: the whole characters that fit,
// nothing written past them, complete only when everything fit; measuring gives the full length.
TEST_F(CodePageTest, EveryCapacityGivesTheWholeCharactersThatFit) {
  // Some literals are split after an escape because a hex escape takes every hex digit that
  // follows: \xAC10 would be read as one number.
  const std::string narrow[] = {"plain ascii only", "Istiklal Cd. \xC3\x9C\xC3\xA7 yol", "\xE2\x82\xAC" "10 \xF0\x9F\x9A\x97 ok",
                                "ab\x80" "cd\xE2\x82z", std::string("a\0b", 3)};
  for (const std::string& text : narrow) {
    const std::u16string full = FromUtf8(text);
    const int bytes = static_cast<int>(text.size());
    EXPECT_EQ(ConvertCodePageToWide(CP_UTF8, 0, text.data(), bytes, nullptr, 0).units, static_cast<int>(full.size()));
    // Goes one past the full length, so that a destination with room to spare is covered too.
    for (int capacity = 0; capacity <= static_cast<int>(full.size()) + 1; ++capacity) {
      int fit = std::min(capacity, static_cast<int>(full.size()));
      // If the last unit that fits is the first half of a pair, the whole pair must be left out,
      // so one unit less is expected.
      if (fit > 0 && fit < static_cast<int>(full.size()) && full[fit - 1] >= 0xD800 && full[fit - 1] <= 0xDBFF) --fit;
      // The spare cells keep out[fit] inside the string at every capacity, and their filler shows
      // any write past the result.
      std::u16string out(static_cast<std::size_t>(capacity) + 2, u'#');
      const TextConversion r = ConvertCodePageToWide(CP_UTF8, 0, text.data(), bytes, out.data(), capacity);
      EXPECT_EQ(r.units, fit) << text << " capacity " << capacity;
      EXPECT_EQ(r.complete, fit == static_cast<int>(full.size())) << text << " capacity " << capacity;
      EXPECT_EQ(out.substr(0, static_cast<std::size_t>(fit)), full.substr(0, static_cast<std::size_t>(fit)));
      EXPECT_EQ(out[static_cast<std::size_t>(fit)], u'#') << text << " capacity " << capacity;
    }
  }
  const std::u16string wide[] = {u"plain", u"yol \u00DC\u00E7 ok", u"x\U0001F697y", u"a\xDC00" u"b"};
  for (const std::u16string& text : wide) {
    for (UINT codePage : {static_cast<UINT>(CP_UTF8), static_cast<UINT>(CP_WINDOWS_1254)}) {
      const int units = static_cast<int>(text.size());
      // The measured length sizes the full conversion, which then serves as the reference for each
      // shorter capacity.
      const int length = ConvertWideToCodePage(codePage, 0, text.data(), units, nullptr, 0).units;
      std::string full(static_cast<std::size_t>(length), '#');
      ASSERT_TRUE(ConvertWideToCodePage(codePage, 0, text.data(), units, full.data(), length).complete);
      for (int capacity = 0; capacity <= length; ++capacity) {
        std::string out(static_cast<std::size_t>(capacity) + 1, '#');
        const TextConversion r = ConvertWideToCodePage(codePage, 0, text.data(), units, out.data(), capacity);
        EXPECT_LE(r.units, capacity);
        EXPECT_EQ(r.complete, capacity == length);
        EXPECT_EQ(out.substr(0, static_cast<std::size_t>(r.units)), full.substr(0, static_cast<std::size_t>(r.units)));
        EXPECT_EQ(out[static_cast<std::size_t>(r.units)], '#');
        // Cut at a character boundary, and only where the next character does not fit.
        if (capacity < length) {
          // Finds where the first unwritten character ends by stepping over its UTF-8 continuation
          // bytes. If a two-byte letter starts at 4 and the capacity is 5, next becomes 6, which
          // proves that the letter did not fit.
          int next = r.units + 1;
          while (next < length && (static_cast<unsigned char>(full[static_cast<std::size_t>(next)]) & 0xC0) == 0x80 &&
                 codePage == CP_UTF8) {
            ++next;
          }
          EXPECT_GT(next, capacity) << "capacity " << capacity;
          // In UTF-8 the first byte left out must not be a continuation byte. For code page 1254
          // the comparison value 0x100 can never equal a masked byte, so the check passes for any
          // character.
          EXPECT_NE(static_cast<unsigned char>(full[static_cast<std::size_t>(r.units)]) & 0xC0, codePage == CP_UTF8 ? 0x80 : 0x100);
        }
      }
    }
  }
}

}  // namespace
