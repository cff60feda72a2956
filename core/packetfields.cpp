#include "core/packetfields.h"

#include <locale.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/boundedtext.h"

namespace {

template <typename Ch>
int CountFieldsT(const Ch* text, Ch delimiter) {
  int count = 1;
  if (text == nullptr) return count;
  for (const Ch* p = text; *p != 0; ++p) {
    if (*p == delimiter) ++count;
  }
  return count;
}

template <typename Ch>
int SplitFieldsT(Ch** fields, int maxFields, Ch* text, Ch delimiter) {
  if (fields == nullptr || text == nullptr || maxFields < 1) return 0;
  int count = 1;
  fields[0] = text;
  for (Ch* p = text; *p != 0 && count < maxFields; ++p) {
    if (*p == delimiter) {
      *p = 0;
      fields[count++] = p + 1;
    }
  }
  return count;
}

// The narrow split, eight bytes at a time: the text's length is found first, so every load stays
// inside it; the tail goes byte by byte. With plainLength, also whether the whole text is plain
// ASCII (PlainAsciiLength): each block is checked as it is loaded, the rest before it is split.
int SplitNarrow(char** fields, int maxFields, char* text, char delimiter, int* plainLength) {
  if (fields == nullptr || text == nullptr || maxFields < 1) return 0;
  constexpr std::uint64_t kLows = 0x7F7F7F7F7F7F7F7Full;
  const std::uint64_t pattern = 0x0101010101010101ull * static_cast<unsigned char>(delimiter);
  const int length = static_cast<int>(std::strlen(text));
  char* const end = text + length;
  int count = 1;
  fields[0] = text;
  char* p = text;
  bool plain = true;
#if defined(__SSE2__)
  // Sixteen bytes at a time while a whole block of delimiters still fits the fields; the block
  // goes back with its delimiters ended.
  const __m128i delimiters = _mm_set1_epi8(delimiter);
  const __m128i backslashes = _mm_set1_epi8('\\');
  __m128i odd = _mm_setzero_si128();
  for (; count + 16 <= maxFields && end - p >= 16; p += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    odd = _mm_or_si128(odd, _mm_or_si128(block, _mm_cmpeq_epi8(block, backslashes)));
    const __m128i hits = _mm_cmpeq_epi8(block, delimiters);
    auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
    if (mask == 0) continue;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_andnot_si128(hits, block));
    for (; mask != 0; mask &= mask - 1) fields[count++] = p + std::countr_zero(mask) + 1;
  }
  plain = _mm_movemask_epi8(odd) == 0;
#endif
  if (plainLength != nullptr) *plainLength = plain && PlainAsciiLength(p) >= 0 ? length : -1;
  for (; count < maxFields && end - p >= 8; p += 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    word ^= pattern;
    // The high bit of exactly the bytes equal to the delimiter (no carry crosses a byte).
    std::uint64_t hits = ~(((word & kLows) + kLows) | word | kLows);
    for (; hits != 0 && count < maxFields; hits &= hits - 1) {
      const int at = std::countr_zero(hits) / 8;
      p[at] = 0;
      fields[count++] = p + at + 1;
    }
  }
  for (; p < end && count < maxFields; ++p) {
    if (*p == delimiter) {
      *p = 0;
      fields[count++] = p + 1;
    }
  }
  return count;
}

int Length(const char* text) {
  int n = 0;
  while (text[n] != 0) ++n;
  return n;
}

bool MatchesAt(const char* text, int pos, const char* delimiter, int delimiterLength) {
  for (int i = 0; i < delimiterLength; ++i) {
    if (text[pos + i] != delimiter[i]) return false;
  }
  return true;
}

// The escape letter for a unit that must be escaped, or 0. A CR directly followed by LF is one
// line break: *consumed tells how many source units the escape stands for.
template <typename Ch>
Ch EscapeLetter(const Ch* source, int* consumed) {
  *consumed = 1;
  switch (source[0]) {
    case '\\':
      return 'b';
    case ',':
      return 'v';
    case '\r':
      if (source[1] == '\n') *consumed = 2;
      return 'r';
    case '\n':
      return 'r';
    default:
      return 0;
  }
}

template <typename Ch>
int EscapeFieldT(Ch* dest, int capacity, const Ch* source) {
  if (dest == nullptr || capacity < 1) return 0;
  const int limit = capacity - 1;
  int length = 0;
  if (source != nullptr) {
    const Ch* p = source;
    while (*p != 0 && length < limit) {
      int consumed = 1;
      const Ch letter = EscapeLetter(p, &consumed);
      if (letter == 0) {
        dest[length++] = *p;
      } else {
        dest[length++] = '\\';
        if (length < limit) dest[length++] = letter;  // else cut after the backslash
      }
      p += consumed;
    }
  }
  dest[length] = 0;
  return length;
}

template <typename Ch>
int UnescapeFieldT(Ch* text) {
  if (text == nullptr) return 0;
  int out = 0;
  for (int in = 0; text[in] != 0; ++in) {
    if (text[in] == '\\') {
      const Ch next = text[in + 1];
      if (next == 'v') {
        text[out++] = ',';
        ++in;
        continue;
      }
      if (next == 'b') {
        text[out++] = '\\';
        ++in;
        continue;
      }
      if (next == 'r') {
        text[out++] = '\r';
        text[out++] = '\n';
        ++in;
        continue;
      }
    }
    text[out++] = text[in];
  }
  text[out] = 0;
  return out;
}

}  // namespace

int CountFields(const char* text, char delimiter) { return CountFieldsT(text, delimiter); }
int CountFieldsW(const WCHAR* text, WCHAR delimiter) { return CountFieldsT(text, delimiter); }

int CountFieldsByString(const char* text, const char* delimiter) {
  if (text == nullptr || delimiter == nullptr || delimiter[0] == 0) return 1;
  const int last = Length(text) - Length(delimiter);
  const int delimiterLength = Length(delimiter);
  int count = 1;
  for (int pos = 0; pos <= last; ++pos) {
    if (MatchesAt(text, pos, delimiter, delimiterLength)) ++count;
  }
  return count;
}

int SplitFields(char** fields, int maxFields, char* text, char delimiter) {
  if (delimiter == 0) return SplitFieldsT(fields, maxFields, text, delimiter);
  return SplitNarrow(fields, maxFields, text, delimiter, nullptr);
}

int SplitPlainFields(char** fields, int maxFields, char* text, char delimiter, int* plainLength) {
  *plainLength = -1;
  if (delimiter == 0) {
    const int length = PlainAsciiLength(text);
    const int count = SplitFieldsT(fields, maxFields, text, delimiter);
    if (count > 0) *plainLength = length;
    return count;
  }
  return SplitNarrow(fields, maxFields, text, delimiter, plainLength);
}

int SplitFieldsW(WCHAR** fields, int maxFields, WCHAR* text, WCHAR delimiter) {
  return SplitFieldsT(fields, maxFields, text, delimiter);
}

int SplitFieldsByString(char** fields, int maxFields, char* text, const char* delimiter) {
  if (fields == nullptr || text == nullptr || maxFields < 1) return 0;
  fields[0] = text;
  if (delimiter == nullptr || delimiter[0] == 0) return 1;
  const int delimiterLength = Length(delimiter);
  const int last = Length(text) - delimiterLength;  // fixed before any terminator is written
  int count = 1;
  for (int pos = 0; pos <= last; ++pos) {
    // Terminators written so far lie before pos, so the comparison reads only original units.
    if (!MatchesAt(text, pos, delimiter, delimiterLength)) continue;
    if (count >= maxFields) break;
    text[pos] = 0;
    fields[count++] = text + pos + delimiterLength;
  }
  return count;
}

int EscapeField(char* dest, int capacity, const char* source) {
  if (dest == source) return 0;
  return EscapeFieldT(dest, capacity, source);
}

int EscapeFieldW(WCHAR* dest, int capacity, const WCHAR* source) {
  // Escaping grows the text, so an in-place copy would overwrite units not yet read.
  if (dest == source) return 0;
  return EscapeFieldT(dest, capacity, source);
}

int UnescapeField(char* text) {
  if (text == nullptr) return 0;
  // Fields are short: a plain scan finds the first escape sooner than a library search.
  int start = 0;
  while (text[start] != 0 && text[start] != '\\') ++start;
  if (text[start] == 0) return start;  // nothing to unescape
  return start + UnescapeFieldT(text + start);
}
int UnescapeFieldW(WCHAR* text) { return UnescapeFieldT(text); }

bool Base64Coding::Encode(const BYTE* data, int length, char* output, int capacity) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  if (output == nullptr || length < 0 || (data == nullptr && length > 0)) return false;
  if (capacity < EncodedCapacity(length)) return false;

  int out = 0;
  int in = 0;
  for (; in + 3 <= length; in += 3) {
    const DWORD group = (DWORD{data[in]} << 16) | (DWORD{data[in + 1]} << 8) | DWORD{data[in + 2]};
    output[out++] = kAlphabet[(group >> 18) & 0x3F];
    output[out++] = kAlphabet[(group >> 12) & 0x3F];
    output[out++] = kAlphabet[(group >> 6) & 0x3F];
    output[out++] = kAlphabet[group & 0x3F];
  }
  const int rest = length - in;
  if (rest > 0) {
    DWORD group = DWORD{data[in]} << 16;
    if (rest == 2) group |= DWORD{data[in + 1]} << 8;
    output[out++] = kAlphabet[(group >> 18) & 0x3F];
    output[out++] = kAlphabet[(group >> 12) & 0x3F];
    output[out++] = rest == 2 ? kAlphabet[(group >> 6) & 0x3F] : '=';
    output[out++] = '=';
  }
  output[out] = 0;
  return true;
}

namespace {

locale_t ClassicNumericLocale() {
  static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return classic;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

namespace {

// The decimal digits from p on appended to *value (wrapping past 2^64, which the caller rules
// out by their count); the first byte that is not a digit.
const char* AppendDigits(const char* p, unsigned long long* value) {
  unsigned long long v = *value;
  for (unsigned digit; (digit = static_cast<unsigned char>(*p) - unsigned{'0'}) <= 9; ++p) v = v * 10 + digit;
  *value = v;
  return p;
}

// Ten to the powers a double holds exactly.
constexpr double kExactTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A whole field of the form [-]digits[.digits] whose digits make an integer of at most 2^53 with
// at most 22 of them after the point: that integer and the power of ten are exact doubles, so
// their quotient is the correctly rounded value, the one strtod gives.
bool ExactDecimal(const char* text, double* value) {
  const char* p = text;
  const bool negative = *p == '-';
  if (negative) ++p;
  const char* const first = p;
  unsigned long long mantissa = 0;
  p = AppendDigits(p, &mantissa);
  const int integerDigits = static_cast<int>(p - first);
  if (integerDigits == 0) return false;
  int decimals = 0;
  if (*p == '.') {
    const char* const fraction = p + 1;
    p = AppendDigits(fraction, &mantissa);
    decimals = static_cast<int>(p - fraction);
  }
  if (*p != 0 || integerDigits + decimals > 19 || decimals > 22 || mantissa > (1ULL << 53)) return false;
  const double whole = static_cast<double>(mantissa);
  const double magnitude = decimals == 0 ? whole : whole / kExactTens[decimals];
  *value = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace

double FieldToDouble(const char* text) {
  if (text == nullptr || text[0] == 0) return 0.0;
  double exact = 0;
  if (ExactDecimal(text, &exact)) return exact;
  // The fast path takes a field that is a number from its first to its last byte and starts like
  // a decimal one; anything else (blanks, "+", "0x", a trailing rest) goes the C library's way.
  if (IsDigit(text[0]) || (text[0] == '-' && IsDigit(text[1]))) {
    const std::size_t length = std::strlen(text);
    double value = 0;
    const auto [end, error] = std::from_chars(text, text + length, value);
    if (error == std::errc() && end == text + length) return value;
  }
  return strtod_l(text, nullptr, ClassicNumericLocale());
}

long FieldToLong(const char* text) {
  if (text == nullptr || text[0] == 0) return 0;
  // Up to 18 digits after an optional minus cannot overflow: read them here, up to the first
  // byte that is not a digit, as strtol does.
  const bool negative = text[0] == '-';
  const char* digits = negative ? text + 1 : text;
  if (IsDigit(digits[0])) {
    unsigned long long value = 0;
    const char* const stop = AppendDigits(digits, &value);
    if (stop - digits <= 18) return negative ? -static_cast<long>(value) : static_cast<long>(value);
  }
  if (IsDigit(text[0]) || (text[0] == '-' && IsDigit(text[1]))) {
    long value = 0;
    const auto [end, error] = std::from_chars(text, text + std::strlen(text), value);
    if (error == std::errc()) return value;  // the longest digit prefix, as strtol reads it
  }
  return std::strtol(text, nullptr, 10);
}
