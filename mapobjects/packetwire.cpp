/*
 * Turns server lines into usable values and wide texts back into request bytes. The two split
 * functions write pointers into a field array and leave the text in the caller's line, so that
 * line must outlive the fields. Each field then goes through a text or number reader, where a null
 * field gives an empty text or 0.
 */
#include "mapobjects/packetwire.h"

#include <charconv>
#include <cctype>
#include <climits>
#include <cmath>

#include "core/boundedtext.h"
#include "core/packetfields.h"
#include "core/textbuilder.h"

namespace MapObjects {

std::vector<char*> SplitAllFields(char* line) {
  if (line == nullptr) return {};
  const int count = CountFields(line, ',');
  std::vector<char*> fields(static_cast<std::size_t>(count));
  fields.resize(static_cast<std::size_t>(SplitFields(fields.data(), count, line, ',')));
  return fields;
}

std::vector<char*> SplitAtMost(char* line, int maxFields) {
  if (line == nullptr) return {};
  std::vector<char*> fields(static_cast<std::size_t>(maxFields));
  fields.resize(static_cast<std::size_t>(SplitFields(fields.data(), maxFields, line, ',')));
  return fields;
}

// Unescaping comes first because it works on the bytes in place, so the caller's field is changed.
// The buffer counts the terminator, and the final resize drops the unused zeros.
std::u16string WireText(char* field, int capacity, bool unescape) {
  if (field == nullptr || capacity < 1) return {};
  if (unescape) UnescapeField(field);
  std::u16string text(static_cast<std::size_t>(capacity), u'\0');
  Utf8ToWide(text.data(), capacity, field);
  text.resize(static_cast<std::size_t>(WcsLenSafe(text.c_str())));
  return text;
}

namespace {

const char* SkipBlanks(const char* p) {
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f') ++p;
  return p;
}

LONGLONG ReadInteger(const char* field, LONGLONG low, LONGLONG high) {
  if (field == nullptr) return 0;
  const char* p = SkipBlanks(field);
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  // Accumulate toward the sign so that the lowest value is reachable; saturate at the range.
  LONGLONG value = 0;
  // With high 2147483647 and value 214748364, a next digit 7 still fits, but 8 exceeds (high - 8)
  // / 10 = 214748363 and gives high. Once there, further digits leave it unchanged.
  for (; *p >= '0' && *p <= '9'; ++p) {
    const int digit = *p - '0';
    if (!negative) {
      value = value > (high - digit) / 10 ? high : value * 10 + digit;
    } else {
      value = value < (low + digit) / 10 ? low : value * 10 - digit;
    }
  }
  return value;
}

}  // namespace

std::int32_t WireInt(const char* field) { return static_cast<std::int32_t>(ReadInteger(field, INT32_MIN, INT32_MAX)); }

LONGLONG WireInt64(const char* field) { return ReadInteger(field, LLONG_MIN, LLONG_MAX); }

double WireDouble(const char* field) {
  if (field == nullptr) return 0;
  const char* p = SkipBlanks(field);
  // from_chars accepts neither leading blanks nor a plus sign, so both are skipped beforehand.
  if (*p == '+') ++p;
  double value = 0;
  const char* end = p;
  while (*end != 0) ++end;
  const auto result = std::from_chars(p, end, value, std::chars_format::general);
  // The finite test is needed because from_chars also parses "inf" and "nan".
  if (result.ec != std::errc() || !std::isfinite(value)) return 0;
  return value;
}

bool AllDigits(const char* text) {
  if (text == nullptr || *text == 0) return false;
  for (const char* p = text; *p != 0; ++p) {
    if (*p < '0' || *p > '9') return false;
  }
  return true;
}

std::string Utf8Field(const WCHAR* text, int maxBytes, bool escape) {
  if (text == nullptr || text[0] == 0) return {};
  std::string utf8(static_cast<std::size_t>(maxBytes) + 1, '\0');
  // maxBytes limits the text before escaping, so the escaped result can be longer.
  WideToUtf8(utf8.data(), maxBytes + 1, text);
  utf8.resize(static_cast<std::size_t>(StrLenSafe(utf8.c_str())));
  if (!escape) return utf8;
  std::string escaped(utf8.size() * 2 + 1, '\0');
  EscapeField(escaped.data(), static_cast<int>(escaped.size()), utf8.c_str());
  escaped.resize(static_cast<std::size_t>(StrLenSafe(escaped.c_str())));
  return escaped;
}

}  // namespace MapObjects
