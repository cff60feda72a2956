/*
 * Turns host-supplied texts into values and keeps strings handed back to a host properly owned.
 * Version texts are parsed whole into number arrays before they are compared, so a malformed text
 * on either side answers false.
 */
#include "control/memberconventions.h"

#include <cstdint>

#include "core/boundedtext.h"
#include "core/diagnosticlog.h"
#include "core/numbertext.h"

namespace Members {

namespace {

constexpr int kVersionCapacity = 64;
constexpr int kVersionParts = 4;

// Splits a version text at dots (commas count as dots) into exactly four numbers.
bool ParseVersion(const WCHAR* text, std::int64_t (&parts)[kVersionParts]) {
  WCHAR copy[kVersionCapacity];
  const int length = WcsLenSafe(text);
  // A cut here cannot change the answer: four parts of nine digits with three separators take 39
  // units, so a text longer than 63 fails anyway. Null text gives an empty copy, refused below for
  // its missing digits.
  WcsCopyN(copy, kVersionCapacity, text, length < kVersionCapacity - 1 ? length : kVersionCapacity - 1);
  int part = 0;
  int digits = 0;
  std::int64_t value = 0;
  for (const WCHAR* p = copy;; ++p) {
    const WCHAR c = *p;
    if (c == u'.' || c == u',' || c == 0) {
      if (digits == 0 || part >= kVersionParts) return false;
      parts[part++] = value;
      value = 0;
      digits = 0;
      if (c == 0) break;
      continue;
    }
    if (c < u'0' || c > u'9') return false;
    // Parts longer than any version number are not numbers to compare.
    if (++digits > 9) return false;
    value = value * 10 + (c - u'0');
  }
  return part == kVersionParts;
}

}  // namespace

void StoreText(BSTR* out, const WCHAR* text) {
  if (out == nullptr) return;
  // The old string is freed before text is read, so text must not point into *out, and *out must
  // hold a valid BSTR or null on entry.
  SysFreeString(*out);
  *out = text != nullptr ? SysAllocString(text) : nullptr;
}

void StoreText(BSTR* out, const WCHAR* text, int length) {
  if (out == nullptr) return;
  SysFreeString(*out);
  *out = text != nullptr ? SysAllocStringLen(text, static_cast<UINT>(length < 0 ? 0 : length)) : nullptr;
}

bool IsVersionGreater(const WCHAR* axVersion, const WCHAR* own) {
  if (axVersion == nullptr || axVersion[0] == 0) return false;
  std::int64_t given[kVersionParts];
  std::int64_t mine[kVersionParts];
  if (!ParseVersion(axVersion, given) || !ParseVersion(own, mine)) return false;
  for (int i = 0; i < kVersionParts; ++i) {
    if (given[i] != mine[i]) return given[i] > mine[i];
  }
  return false;
}

bool IsRequestSafeNodeId(const WCHAR* node, const WCHAR* member) {
  if (node == nullptr || node[0] == 0) return false;
  for (const WCHAR* p = node; *p != 0; ++p) {
    if (*p == u'\r' || *p == u'\n' || *p == u',') {
      LogWrite(GetDiagnosticLog(), LOG_ERROR, u"drovikan", member, __LINE__,
               u"Vehicle id with a line break or a comma refused; nothing sent");
      return false;
    }
  }
  return true;
}

SYSTEMTIME ReadHostDateTime(BSTR text) {
  SYSTEMTIME time{};
  if (text == nullptr) return time;
  char narrow[32];
  // A text that needs more than 31 UTF-8 bytes is cut, gives -1 and leaves the time all zero.
  if (WideToUtf8(narrow, 32, text) < 0) return time;
  ParseSystemTime(&time, narrow);
  time.wDayOfWeek = 0;
  return time;
}

}  // namespace Members
