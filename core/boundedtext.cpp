/*
 * Copies, compares, searches and converts zero-terminated texts within fixed buffers, for bytes
 * and for 16-bit units. Templates hold the shared logic, and the public functions pick the unit
 * type and the stopping rule. Capacities count units including the terminator. Copies and
 * conversions that write a cut result still terminate it and return -1, so callers can tell it
 * from a whole one. The ASCII scan and widening work in blocks that stay inside the given length.
 */
#include "core/boundedtext.h"

#include <charconv>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>

#include "platform/win/codepage.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

template <typename Unit>
int LengthOf(const Unit* text) {
  if (text == nullptr) return 0;
  int n = 0;
  while (text[n] != 0) ++n;
  return n;
}

// Copies at most count units of source (stopping early at its terminator when stopAtTerminator)
// into dest and terminates. Returns the copied length, or -1 when the text was cut.
template <typename Unit>
int CopyBounded(Unit* dest, int capacity, const Unit* source, int count, bool stopAtTerminator) {
  // Without a usable buffer nothing is written, not even a terminator.
  if (dest == nullptr || capacity < 1) return -1;
  if (source == nullptr) {
    dest[0] = 0;
    return 0;
  }
  if (count < 0) {
    dest[0] = 0;
    return -1;
  }
  // One unit is kept for the terminator: with capacity 4, "abc" fits and returns 3, while "abcd"
  // leaves "abc" and returns -1.
  int room = capacity - 1;
  int n = 0;
  while (n < room && n < count && (!stopAtTerminator || source[n] != 0)) {
    dest[n] = source[n];
    ++n;
  }
  dest[n] = 0;
  // n < count is tested first, so a counted source is not read past its count.
  bool cut = n < count && (!stopAtTerminator || source[n] != 0);
  return cut ? -1 : n;
}

template <typename Unit>
int CopyText(Unit* dest, int capacity, const Unit* source) {
  constexpr int kUnbounded = 0x7FFFFFFF;
  return CopyBounded(dest, capacity, source, kUnbounded, true);
}

template <typename Unit>
bool StartsWith(const Unit* text, const Unit* pattern) {
  for (; *pattern != 0; ++text, ++pattern) {
    // A text that ends early stops the loop here, as its terminator differs from the pattern's
    // non-zero unit; nothing beyond it is read.
    if (*text != *pattern) return false;
  }
  return true;
}

// Every cut returns -1: a caller must be able to tell a whole result from a cut one.
template <typename Unit>
int ReplaceAll(Unit* dest, int capacity, const Unit* source, const Unit* pattern, const Unit* replacement) {
  if (dest == nullptr || capacity < 1) return -1;
  // dest is cleared before source is read, so the two must not overlap.
  dest[0] = 0;
  if (source == nullptr || pattern == nullptr || pattern[0] == 0 || replacement == nullptr) return -1;
  const int patternLength = LengthOf(pattern);
  int out = 0;
  while (*source != 0) {
    // Matches are taken from the left and inserted text is not searched again: replacing "aa" by
    // "b" in "aaa" gives "ba" and returns 2. An empty pattern is refused above because it would
    // match without advancing.
    if (StartsWith(source, pattern)) {
      int copied = CopyText(dest + out, capacity - out, replacement);
      // CopyText has already terminated what fitted, so dest holds a readable partial result.
      if (copied < 0) return -1;
      out += copied;
      source += patternLength;
    } else {
      if (out == capacity - 1) {
        dest[out] = 0;
        return -1;
      }
      dest[out++] = *source++;
    }
  }
  dest[out] = 0;
  return out;
}

template <typename Unit>
int CompareOrdinal(const Unit* a, const Unit* b) {
  using U = std::make_unsigned_t<Unit>;
  static const Unit kEmpty[1] = {0};
  if (a == nullptr) a = kEmpty;
  if (b == nullptr) b = kEmpty;
  for (;; ++a, ++b) {
    // Compared as unsigned, so bytes from 0x80 up sort after ASCII even where char is signed. A
    // null text counts as empty.
    U x = static_cast<U>(*a), y = static_cast<U>(*b);
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
  }
}

// Case folding of the C runtime in its default ("C") locale: only the ASCII letters A-Z fold.
template <typename Unit>
int FoldAscii(Unit unit) {
  using U = std::make_unsigned_t<Unit>;
  int u = static_cast<U>(unit);
  return (u >= 'A' && u <= 'Z') ? u + ('a' - 'A') : u;
}

template <typename Unit>
bool EqualsFolded(const Unit* text, const Unit* pattern, int count) {
  for (int i = 0; i < count; ++i) {
    if (FoldAscii(text[i]) != FoldAscii(pattern[i])) return false;
  }
  return true;
}

template <typename Unit>
const Unit* FindExact(const Unit* text, const Unit* pattern) {
  for (; *text != 0; ++text) {
    if (StartsWith(text, pattern)) return text;
  }
  return nullptr;
}

// An exact occurrence wins over an earlier case-insensitive one.
template <typename Unit>
const Unit* FindIgnoringCase(const Unit* text, const Unit* pattern) {
  if (text == nullptr || pattern == nullptr || text[0] == 0 || pattern[0] == 0) return nullptr;
  // Searching for "abc" in "ABC abc" gives position 4, not 0.
  if (const Unit* exact = FindExact(text, pattern)) return exact;
  const int textLength = LengthOf(text);
  const int patternLength = LengthOf(pattern);
  // This bound keeps EqualsFolded, which has no terminator test of its own, inside the text.
  for (int pos = 0; pos + patternLength <= textLength; ++pos) {
    if (EqualsFolded(text + pos, pattern, patternLength)) return text + pos;
  }
  return nullptr;
}

// Shared frame of the four bounded conversions. convert(dest, room) converts the whole source
// into at most room units, writing whole characters only.
template <typename Unit, typename Run>
int ConvertBounded(Unit* dest, int capacity, bool sourceIsNull, Run convert) {
  // A missing buffer gives 0 here, unlike the copies, which give -1.
  if (dest == nullptr || capacity < 1) return 0;
  if (sourceIsNull) {
    dest[0] = 0;
    return 0;
  }
  TextConversion r = convert(dest, capacity - 1);
  // The converter got one unit less than the capacity, so the terminator has a place even when the
  // buffer is full.
  dest[r.units] = 0;
  return r.complete ? r.units : -1;
}

// The numeric prefix strtod accepts, restricted to decimal forms: [sign] digits [. digits]
// [e [sign] digits], with at least one digit in the mantissa. Returns its length, 0 when none.
int NumericPrefixLength(const WCHAR* s) {
  auto isDigit = [](WCHAR c) { return c >= u'0' && c <= u'9'; };
  int i = 0;
  if (s[i] == u'+' || s[i] == u'-') ++i;
  int digits = 0;
  while (isDigit(s[i])) ++i, ++digits;
  if (s[i] == u'.') {
    ++i;
    while (isDigit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (s[i] == u'e' || s[i] == u'E') {
    int j = i + 1;
    if (s[j] == u'+' || s[j] == u'-') ++j;
    // The exponent counts only when a digit follows: "12.5e+x" has a prefix of length 4, and the
    // "e+" is left out. A lone "." gives 0, ".5" gives 2.
    if (isDigit(s[j])) {
      while (isDigit(s[j])) ++j;
      i = j;
    }
  }
  return i;
}

locale_t ClassicLocale() {
  // Made once and kept for the process. With this locale the decimal separator is a point whatever
  // setlocale has chosen.
  static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return classic;
}

double ParseNumber(const char* text) { return strtod_l(text, nullptr, ClassicLocale()); }

bool IsBlank(WCHAR c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

}  // namespace

int StrLenSafe(const char* text) { return LengthOf(text); }

namespace {

// Whether any byte of the word has its high bit set or is a backslash.
template <typename Word>
bool AnyOddByte(Word word) {
  // All bits set divided by 0xFF gives 0x01 in each byte: 0xFFFFFFFF / 0xFF = 0x01010101.
  // Multiplying it by a byte value repeats that value across the word.
  constexpr Word kOnes = static_cast<Word>(~Word{0}) / 0xFF;  // 0x01 in every byte
  constexpr Word kHighs = kOnes * 0x80;
  constexpr Word kLows = kOnes * 0x7F;
  const Word x = word ^ (kOnes * '\\');  // a backslash becomes 0
  // Marks zero bytes with 0x80. A backslash is 0 in x: 0 + 0x7F = 0x7F, whose complement is 0x80.
  // 'A' gives 0x41 ^ 0x5C = 0x1D, then 0x9C, and the ORs fill it to 0xFF, whose complement is 0.
  const Word zeros = static_cast<Word>(~(((x & kLows) + kLows) | x | kLows));  // no carry crosses a byte
  return ((word & kHighs) | zeros) != 0;
}

template <typename Word>
Word WordAt(const char* text) {
  Word word;
  // memcpy allows any alignment, which the overlapping reads at the end of a text need.
  std::memcpy(&word, text, sizeof word);
  return word;
}

#if defined(__SSE2__)
bool AnyOddByte(__m128i block) {
  // The comparison sets matching bytes to 0xFF, so after the OR the high bit of a byte shows both
  // conditions, and movemask collects these bits.
  return _mm_movemask_epi8(_mm_or_si128(block, _mm_cmpeq_epi8(block, _mm_set1_epi8('\\')))) != 0;
}

__m128i BlockAt(const char* text) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(text)); }

// Sixteen, eight or four bytes as as many wide units.
void Widen16(WCHAR* dest, const char* text) {
  const __m128i block = BlockAt(text);
  // Interleaving with zero bytes puts each text byte in the low half of a unit. The result equals
  // the character for ASCII, which is what callers should pass.
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dest), _mm_unpacklo_epi8(block, _mm_setzero_si128()));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + 8), _mm_unpackhi_epi8(block, _mm_setzero_si128()));
}
void Widen8(WCHAR* dest, const char* text) {
  const __m128i block = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(text));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dest), _mm_unpacklo_epi8(block, _mm_setzero_si128()));
}
void Widen4(WCHAR* dest, const char* text) {
  const __m128i block = _mm_cvtsi32_si128(static_cast<int>(WordAt<std::uint32_t>(text)));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(dest), _mm_unpacklo_epi8(block, _mm_setzero_si128()));
}
#endif

}  // namespace

// Whole blocks inside the text's length, the last one overlapping the one before it where the
// length is not a multiple of the block.
int PlainAsciiLength(const char* text) {
  // The result is the length when the text has neither a byte from 0x80 up nor a backslash,
  // otherwise -1. Null and empty texts both give 0.
  if (text == nullptr) return 0;
  const int length = static_cast<int>(std::strlen(text));
#if defined(__SSE2__)
  if (length >= 16) {
    int i = 0;
    for (; i + 16 <= length; i += 16) {
      if (AnyOddByte(BlockAt(text + i))) return -1;
    }
    // For length 20 the loop checks bytes 0 to 15 and this block checks 4 to 19. With a multiple
    // of 16, i equals length and the extra read is skipped.
    return i < length && AnyOddByte(BlockAt(text + length - 16)) ? -1 : length;
  }
#else
  if (length >= 16) {
    int i = 0;
    for (; i + 8 <= length; i += 8) {
      if (AnyOddByte(WordAt<std::uint64_t>(text + i))) return -1;
    }
    return i < length && AnyOddByte(WordAt<std::uint64_t>(text + length - 8)) ? -1 : length;
  }
#endif
  // Two words cover lengths 8 to 15, since the second starts at or before the end of the first;
  // 4-byte words do the same below for 4 to 7.
  if (length >= 8) {
    return AnyOddByte(WordAt<std::uint64_t>(text)) || AnyOddByte(WordAt<std::uint64_t>(text + length - 8)) ? -1
                                                                                                         : length;
  }
  if (length >= 4) {
    return AnyOddByte(WordAt<std::uint32_t>(text)) || AnyOddByte(WordAt<std::uint32_t>(text + length - 4)) ? -1
                                                                                                         : length;
  }
  for (int i = 0; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x80 || byte == '\\') return -1;
  }
  return length;
}

// The same blocks: units written twice get the same values.
void WidenAsciiUnits(WCHAR* dest, const char* text, int count) {
#if defined(__SSE2__)
  // dest needs room for count units, and no terminator is added.
  if (count >= 16) {
    int i = 0;
    for (; i + 16 <= count; i += 16) Widen16(dest + i, text + i);
    if (i < count) Widen16(dest + count - 16, text + count - 16);
    return;
  }
  // With count 11 the blocks start at 0 and 3, so units 3 to 7 are written twice.
  if (count >= 8) {
    Widen8(dest, text);
    Widen8(dest + count - 8, text + count - 8);
    return;
  }
  if (count >= 4) {
    Widen4(dest, text);
    Widen4(dest + count - 4, text + count - 4);
    return;
  }
#endif
  // The unsigned cast prevents sign extension, so the loop gives the same units as the zero-filled
  // blocks.
  for (int i = 0; i < count; ++i) dest[i] = static_cast<WCHAR>(static_cast<unsigned char>(text[i]));
}
int WcsLenSafe(const WCHAR* text) { return LengthOf(text); }

int StrCopy(char* dest, int capacity, const char* source) { return CopyText(dest, capacity, source); }
int WcsCopy(WCHAR* dest, int capacity, const WCHAR* source) { return CopyText(dest, capacity, source); }
int StrCopyTo(char* dest, int capacity, const char* source) { return CopyText(dest, capacity, source); }
int WcsCopyTo(WCHAR* dest, int capacity, const WCHAR* source) { return CopyText(dest, capacity, source); }

// The counted copies do not stop at a terminator: zeros are copied like other units, so source
// must have count readable units unless dest fills first. ParseVersion meets this by limiting
// count to the text's length.
int StrCopyN(char* dest, int capacity, const char* source, int count) {
  return CopyBounded(dest, capacity, source, count, false);
}
int WcsCopyN(WCHAR* dest, int capacity, const WCHAR* source, int count) {
  return CopyBounded(dest, capacity, source, count, false);
}
int WcsCopyCount(WCHAR* dest, int capacity, const WCHAR* source, int count) {
  return CopyBounded(dest, capacity, source, count, false);
}

int StrReplaceAll(char* dest, int capacity, const char* source, const char* pattern, const char* replacement) {
  return ReplaceAll(dest, capacity, source, pattern, replacement);
}
int WcsReplaceAll(WCHAR* dest, int capacity, const WCHAR* source, const WCHAR* pattern, const WCHAR* replacement) {
  return ReplaceAll(dest, capacity, source, pattern, replacement);
}

int WcsReplaceChar(WCHAR* text, int count, WCHAR from, WCHAR to) {
  if (text == nullptr) return 0;
  if (count < 0) count = WcsLenSafe(text);
  for (int i = 0; i < count && text[i] != 0; ++i) {
    if (text[i] == from) text[i] = to;
  }
  // This is the given or measured length, not the number of replacements, and a given count is
  // returned even if the text ended sooner.
  return count;
}

int StrCompareSafe(const char* a, const char* b) { return CompareOrdinal(a, b); }
int WcsCompareSafe(const WCHAR* a, const WCHAR* b) { return CompareOrdinal(a, b); }

int WcsICompareSafe(const WCHAR* a, const WCHAR* b) {
  bool aEmpty = a == nullptr || a[0] == 0;
  bool bEmpty = b == nullptr || b[0] == 0;
  if (aEmpty) return bEmpty ? 0 : -1;
  if (bEmpty) return 1;
  for (;; ++a, ++b) {
    int x = FoldAscii(*a), y = FoldAscii(*b);
    // Between non-empty texts the result is a difference, not just -1 or 1: "a" against "C" gives
    // -2. Callers should use the sign alone.
    if (x != y || x == 0) return x - y;
  }
}

const char* StrIFind(const char* text, const char* pattern) { return FindIgnoringCase(text, pattern); }
const WCHAR* WcsIFind(const WCHAR* text, const WCHAR* pattern) { return FindIgnoringCase(text, pattern); }

// The length passed on leaves out the terminator, which ConvertBounded adds itself. On -1, dest
// holds the leading characters that fitted.
int WideToAnsi(char* dest, int capacity, const WCHAR* source) {
  return ConvertBounded(dest, capacity, source == nullptr, [&](char* d, int room) {
    return ConvertWideToCodePage(CP_ACP, 0, source, WcsLenSafe(source), d, room);
  });
}

int WideToUtf8(char* dest, int capacity, const WCHAR* source) {
  return ConvertBounded(dest, capacity, source == nullptr, [&](char* d, int room) {
    return ConvertWideToCodePage(CP_UTF8, 0, source, WcsLenSafe(source), d, room);
  });
}

int Utf8ToWide(WCHAR* dest, int capacity, const char* source) {
  return ConvertBounded(dest, capacity, source == nullptr, [&](WCHAR* d, int room) {
    return ConvertCodePageToWide(CP_UTF8, 0, source, StrLenSafe(source), d, room);
  });
}

int AnsiToWide(WCHAR* dest, int capacity, const char* source, int byteCount) {
  // -1 means up to the terminator; lower values are refused with an empty dest. A byteCount of 0
  // or more is used as it stands, so source must hold that many bytes.
  if (byteCount < -1) {
    if (dest != nullptr && capacity >= 1) dest[0] = 0;
    return -1;
  }
  return ConvertBounded(dest, capacity, source == nullptr, [&](WCHAR* d, int room) {
    int bytes = byteCount == -1 ? StrLenSafe(source) : byteCount;
    return ConvertCodePageToWide(CP_ACP, 0, source, bytes, d, room);
  });
}

double WcsToDouble(const WCHAR* text) {
  if (text == nullptr) return 0.0;
  while (IsBlank(*text)) ++text;
  // Text after the number is ignored, so "  12.5km" gives 12.5. A text without a number gives 0.0,
  // the same as a real zero.
  const int length = NumericPrefixLength(text);
  if (length == 0) return 0.0;
  constexpr int kStackDigits = 128;
  char narrow[kStackDigits];
  if (length < kStackDigits) {
    // Narrowing loses nothing: the prefix contains just digits, signs, a point and an exponent
    // letter. Up to 127 characters fit with the terminator.
    for (int i = 0; i < length; ++i) narrow[i] = static_cast<char>(text[i]);
    narrow[length] = 0;
    return ParseNumber(narrow);
  }
  std::string longNumber(text, text + length);  // only absurdly long digit runs get here
  return ParseNumber(longNumber.c_str());
}
