/*
 * Turns numbers, durations, times and coordinates into display text, reads compact date texts
 * back, and compares times and list texts. Numbers take two routes: FormatLocaleNumber picks how
 * many decimals the value carries, tries QuickLocaleNumber on integers, and falls back to the
 * fixed-point text and GetNumberFormat where that declines. Both use one stored copy of the
 * locale's number format, read on first use and kept until ReadLocaleNumberFormat is called.
 * Longer texts are put together by Writer, which cuts at the caller's capacity and keeps the
 * buffer terminated.
 */
#include "core/numbertext.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/boundedtext.h"
#include "core/geodesy.h"
#include "core/numbertext_words.h"
#include "platform/locale/boundedoutput.h"
#include "platform/locale/digitgroups.h"
#include "platform/locale/locale.h"

namespace {

// The locale number format, read once and kept (ReadLocaleNumberFormat reads it again).
struct StoredNumberFormat {
  bool read = false;
  WCHAR decimalSeparator[kLocaleSeparatorCapacity] = {};
  WCHAR thousandSeparator[kLocaleSeparatorCapacity] = {};
  UINT leadingZero = 1;
  UINT negativeOrder = 1;
  UINT grouping = 3;
};
// Separators are handed out as pointers into this record (LocaleDecimalSeparator, NUMBERFMT), so a
// later ReadLocaleNumberFormat changes the text behind a pointer that is still held.
StoredNumberFormat g_numberFormat;

void ReadNumberFormat() {
  const LocaleRecord& locale = GetUserLocale();
  WcsCopy(g_numberFormat.decimalSeparator, kLocaleSeparatorCapacity, locale.decimalSeparator);
  WcsCopy(g_numberFormat.thousandSeparator, kLocaleSeparatorCapacity, locale.thousandSeparator);
  g_numberFormat.leadingZero = locale.leadingZero;
  g_numberFormat.negativeOrder = locale.negativeOrder;
  g_numberFormat.grouping = GroupingNumber(locale.grouping);
  g_numberFormat.read = true;
}

constexpr WCHAR kDegreeSign[] = u"º";
constexpr int kMaxPlainDecimals = 17;  // FormatFixedDouble's limit

// Appends to a caller buffer, cutting at the capacity; the buffer stays terminated.
struct Writer {
  WCHAR* buffer;
  int capacity;
  int length = 0;
  bool cut = false;

  // Emptied at once: functions that make a Writer and then return early on bad input leave an
  // empty text, not an untouched buffer.
  Writer(WCHAR* b, int c) : buffer(b), capacity(c) {
    if (buffer != nullptr && capacity > 0) buffer[0] = 0;
  }
  void Put(const WCHAR* text) {
    if (buffer == nullptr || capacity <= 0 || text == nullptr) return;
    for (int i = 0; text[i] != 0; ++i) {
      // One slot is kept for the terminator: "abcd" at capacity 4 becomes "abc". Once full, later
      // Puts add nothing, so no text follows a gap.
      if (length + 1 >= capacity) {
        cut = true;
        break;
      }
      buffer[length++] = text[i];
    }
    buffer[length] = 0;
  }
  void Put(WCHAR unit) {
    const WCHAR text[2] = {unit, 0};
    Put(text);
  }
  void PutInt(LONGLONG value) {
    WCHAR digits[24];
    char narrow[24];
    auto [end, ec] = std::to_chars(narrow, narrow + sizeof(narrow), value);
    (void)ec;
    int n = 0;
    for (const char* p = narrow; p < end; ++p) digits[n++] = static_cast<WCHAR>(*p);
    digits[n] = 0;
    Put(digits);
  }
  void PutPadded(int value, int width, bool zeroPad) {
    WCHAR text[kPlainNumberCapacity];
    PaddedInt{value, width, zeroPad, 10}.Format(text, kPlainNumberCapacity);
    Put(text);
  }
};

bool IsAllDigits(const WCHAR* text) {
  if (text == nullptr || text[0] == 0) return false;
  for (int i = 0; text[i] != 0; ++i) {
    if (text[i] < u'0' || text[i] > u'9') return false;
  }
  return true;
}

bool IsEmpty(const WCHAR* text) { return text == nullptr || text[0] == 0; }

// SignificantDecimals read from the value's scientific text at 15 digits: right for every value,
// the slow way.
int SignificantDecimalsByText(double value) {
  char text[40];
  auto [end, ec] = std::to_chars(text, text + sizeof(text), value, std::chars_format::scientific,
                                 kSignificantDigits - 1);
  if (ec != std::errc()) return 0;
  *end = 0;
  const char* e = text;
  while (*e != 0 && *e != 'e') ++e;
  // The exponent says where the digits start: 1234.5 is "1.23450000000000e+03", so 14 - 3 = 11
  // decimals complete the 15 digits. From 1e15 up the result would be negative and becomes 0.
  const int exponent = *e == 'e' ? std::atoi(e + 1) : 0;
  const int decimals = kSignificantDigits - 1 - exponent;
  if (decimals < 0) return 0;
  return decimals > kMaxAutomaticDecimals ? kMaxAutomaticDecimals : decimals;
}

// 1e-20 to 1e20, as near as doubles hold them.
constexpr double kDecimalPowers[] = {1e-20, 1e-19, 1e-18, 1e-17, 1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10,
                                     1e-9,  1e-8,  1e-7,  1e-6,  1e-5,  1e-4,  1e-3,  1e-2,  1e-1,  1e0,   1e1,
                                     1e2,   1e3,   1e4,   1e5,   1e6,   1e7,   1e8,   1e9,   1e10,  1e11,  1e12,
                                     1e13,  1e14,  1e15,  1e16,  1e17,  1e18,  1e19,  1e20};
constexpr int kLowestPower = -20;
// Far enough from a power of ten that neither the rounding to 15 digits nor the table's own
// rounding can move the value across it.
constexpr double kPowerMargin = 1e-12;

}  // namespace

// The decimals needed to show the value to 15 significant digits, capped at kMaxAutomaticDecimals.
// The table finds the decimal exponent without formatting; zero has its own answer, and NaN,
// values outside the table and values close to a power of ten go through the text.
int SignificantDecimals(double value) {
  const double magnitude = std::fabs(value);
  if (magnitude == 0) return kSignificantDigits - 1;  // "0.00000000000000e+00"
  constexpr int kPowers = static_cast<int>(std::size(kDecimalPowers));
  if (magnitude >= kDecimalPowers[0] && magnitude < kDecimalPowers[kPowers - 1]) {
    // upper_bound points at the first power above the magnitude, so one back is the greatest power
    // not above it. For 1234.5 that is 1e3 at index 23: exponent 23 - 20 = 3. The range test above
    // makes sure that k + 1 exists.
    int k = static_cast<int>(std::upper_bound(kDecimalPowers, kDecimalPowers + kPowers, magnitude) - kDecimalPowers) - 1;
    const double low = kDecimalPowers[k];
    const double high = kDecimalPowers[k + 1];
    // From 1 up the table's powers are exact: a value equal to one has its exponent.
    const bool exactPower = magnitude == low && k + kLowestPower >= 0;
    // Near a power the exponent may change with the rounding: 999.9999999999999 is
    // 1.00000000000000e+03 at 15 digits, exponent 3, though it lies below 1e3. Only the text route
    // sees that.
    if (exactPower || (magnitude > low * (1 + kPowerMargin) && magnitude < high * (1 - kPowerMargin))) {
      const int decimals = kSignificantDigits - 1 - (k + kLowestPower);
      if (decimals < 0) return 0;
      return decimals > kMaxAutomaticDecimals ? kMaxAutomaticDecimals : decimals;
    }
  }
  return SignificantDecimalsByText(value);
}

namespace {

int DecimalsWithoutTrailingZeros(const WCHAR* plain) {
  int point = -1;
  int length = 0;
  for (; plain[length] != 0; ++length) {
    if (plain[length] == u'.') point = length;
  }
  if (point < 0) return 0;
  int last = length - 1;
  while (last > point && plain[last] == u'0') --last;
  return last - point;
}

// The magnitude of an angle split for display: whole degrees, minutes and whole seconds. Seconds
// within a microsecond below a whole second count as that second (60 carries into the minutes).
struct DmsParts {
  bool negative;
  int degrees;
  int minutes;
  int seconds;
};

// Splits the magnitude and keeps the sign apart, since -0.5 has 0 whole degrees and would lose it.
// 38.7525 gives 38, 45 and seconds that may come out as 8.9999999; adding 1e-6 before the floor
// makes them 9.
DmsParts SplitForDisplay(double angle) {
  double d = 0, m = 0, s = 0;
  SplitDegrees(std::fabs(angle), &d, &m, &s);
  DmsParts parts{angle < 0, static_cast<int>(d), static_cast<int>(m), static_cast<int>(std::floor(s + 1e-6))};
  // The added microsecond can make 60 seconds, and these in turn 60 minutes: 7 degrees, 59 minutes
  // and 59.9999999 seconds show as 8, 0 and 0.
  if (parts.seconds >= 60) {
    parts.seconds -= 60;
    ++parts.minutes;
  }
  if (parts.minutes >= 60) {
    parts.minutes -= 60;
    ++parts.degrees;
  }
  return parts;
}

// "038º 45' 09\"" (zero-padded degrees) or " 38º 45' 09\"" (blank-padded); the sign goes in front
// of the degree digits.
void PutDms(Writer& w, double angle, bool zeroPadDegrees) {
  const DmsParts p = SplitForDisplay(angle);
  // The sign counts in the blank-padded width but not in the zero-padded one: -5 gives "-005" here
  // and " -5" below. Degrees wider than the field are not cut.
  if (zeroPadDegrees) {
    if (p.negative) w.Put(u'-');
    w.PutPadded(p.degrees, 3, true);
  } else {
    WCHAR signedDegrees[16];
    Writer d(signedDegrees, 16);
    if (p.negative) d.Put(u'-');
    d.PutInt(p.degrees);
    WCHAR padded[16];
    PadLeftToWidth(padded, 16, signedDegrees, 3, u' ');
    w.Put(padded);
  }
  w.Put(kDegreeSign);
  w.Put(u' ');
  w.PutPadded(p.minutes, 2, true);
  w.Put(u"' ");
  w.PutPadded(p.seconds, 2, true);
  w.Put(u'"');
}

int FormatOneCoordinate(WCHAR* output, int capacity, double value, bool label, int format, int dmsLabel,
                        int decimalLabel) {
  Writer w(output, capacity);
  // The Writer above has already emptied the output. NaN needs its own test because both range
  // comparisons are false for it.
  if (std::isnan(value) || value < -360.0 || value > 360.0) return 0;
  if (format == CDF_DEGREE_MINUTE_SECOND) {
    if (label) {
      w.Put(Words::Text(dmsLabel));
      w.Put(u": ");
    }
    PutDms(w, value, true);
    return w.length;
  }
  WCHAR number[kPlainNumberCapacity];
  FormatLocaleNumber(number, kPlainNumberCapacity, value, 6);
  if (label) {
    w.Put(Words::Text(decimalLabel));
    w.Put(u": ");
    w.Put(number);
    w.Put(kDegreeSign);
  } else {
    w.Put(number);
  }
  return w.length;
}

int DigitValue(char c) { return c - '0'; }

int FieldValue(const char* text, int start, int count, bool* digits) {
  int value = 0;
  for (int i = start; i < start + count; ++i) {
    // The flag is only ever cleared, so one flag can gather several fields; the caller sets it to
    // true first. The value means nothing once it is false.
    if (text[i] < '0' || text[i] > '9') *digits = false;
    value = value * 10 + DigitValue(text[i]);
  }
  return value;
}

int RadixText(WCHAR* output, int capacity, ULONGLONG value, int radix) {
  if (output == nullptr || capacity <= 0) return -1;
  output[0] = 0;
  if (radix < 2 || radix > 16) return -1;
  static constexpr char kDigits[] = "0123456789abcdef";
  // 64 binary digits are the longest case. Digits come out lowest first and are turned round
  // below; the do loop lets 0 give one digit.
  WCHAR reversed[65];
  int n = 0;
  do {
    reversed[n++] = static_cast<WCHAR>(kDigits[value % static_cast<ULONGLONG>(radix)]);
    value /= static_cast<ULONGLONG>(radix);
  } while (value != 0);
  int written = 0;
  for (; written < n && written < capacity - 1; ++written) output[written] = reversed[n - 1 - written];
  output[written] = 0;
  return written < n ? -1 : written;
}

int PadNumber(WCHAR* output, int capacity, const WCHAR* digits, int width, bool zeroPad) {
  // The sign of the width picks the side: "7" becomes "  7" at 3, "007" at 3 with zeros, and "7  "
  // at -3, where blanks are used whatever zeroPad says.
  if (width == 0) {
    const int n = WcsCopy(output, capacity, digits);
    return n < 0 ? capacity - 1 : n;
  }
  if (width < 0) return PadRightToWidth(output, capacity, digits, width);
  return PadLeftToWidth(output, capacity, digits, width, zeroPad ? u'0' : u' ');
}

}  // namespace

// ---- Numbers -------------------------------------------------------------------------------
const WCHAR* LocaleDecimalSeparator() {
  if (!g_numberFormat.read) ReadNumberFormat();
  return g_numberFormat.decimalSeparator;
}

void ReadLocaleNumberFormat() { ReadNumberFormat(); }

int FormatDoubleText(WCHAR* output, int capacity, double value, int decimals, int width) {
  WCHAR plain[kPlainNumberCapacity];
  FormatFixedDouble(plain, kPlainNumberCapacity, value, decimals, width);
  const int n = WcsCopy(output, capacity, plain);
  return n < 0 ? 0 : n;
}

namespace {

constexpr double kTwoTo63 = 9223372036854775808.0;


// The integer digits with the locale's separators.
void PutGroupedInteger(BoundedOutput& out, ULONGLONG integer) {
  char digits[24];
  const char* end = std::to_chars(digits, digits + sizeof digits, integer).ptr;
  PutGroupedDigits(out, std::string_view(digits, static_cast<size_t>(end - digits)), g_numberFormat.grouping,
                   g_numberFormat.thousandSeparator);
}

// The locale text of the value straight from its integer and fraction: the plain text's digits
// as the fixed-point text has them (the fraction at plainDecimals, rounded half away from zero),
// then rounded half up at the shown decimals (automatic: the plain fraction without its trailing
// zeros), as the number format rounds the plain text. False, writing nothing, for the cases the
// plain text path handles (no finite value below 2^63, more than 17 decimals, an unknown
// negative order).
bool QuickLocaleNumber(WCHAR* output, int capacity, double value, int decimals, int plainDecimals, int* result) {
  // Written as a negated range so that NaN is declined too. Below 2^63 the integer part fits the
  // cast, and at most 17 decimals keep the scaled fraction within 64 bits.
  if (!(value > -kTwoTo63 && value < kTwoTo63) || plainDecimals < 0 || plainDecimals > kMaxPlainDecimals ||
      decimals > plainDecimals || g_numberFormat.negativeOrder > kNegativeOrderMax) {
    return false;
  }
  const bool negative = value < 0;
  const double magnitude = negative ? -value : value;
  ULONGLONG integer = 0;
  ULONGLONG fraction = 0;
  if (value != 0.0) {
    integer = static_cast<ULONGLONG>(magnitude);
    if (plainDecimals > 0) {
      const ULONGLONG scale = kPowersOfTen[plainDecimals];
      fraction = static_cast<ULONGLONG>(
          RoundHalfAwayFromZero(static_cast<double>(scale) * (magnitude - static_cast<double>(integer))));
      // Rounding can lift the fraction to a whole: 0.99999 at 4 plain decimals scales to 9999.9
      // and rounds to 10000, so the fraction becomes 0 and the integer 1.
      if (fraction >= scale) {
        fraction = 0;
        ++integer;
      }
    }
  } else {
    plainDecimals = 0;  // the plain text of zero is "0"
  }
  int shown = decimals;
  if (shown < 0) {
    shown = plainDecimals;
    for (ULONGLONG f = fraction; shown > 0 && f % 10 == 0; f /= 10) --shown;
    if (fraction == 0) shown = 0;
  }
  const int dropped = plainDecimals - shown;
  ULONGLONG kept = fraction;
  if (dropped > 0) {
    kept = fraction / kPowersOfTen[dropped];
    // Half up by the first dropped digit alone. With 4 plain and 2 shown decimals, 1234.5678 has
    // fraction 5678: kept is 56, the remainder 78 has first digit 7, so 57. The carry case is
    // 0.996 from 3 to 2 decimals: 99 becomes 100, which is 1.00.
    if (fraction % kPowersOfTen[dropped] / kPowersOfTen[dropped - 1] >= 5 && ++kept == kPowersOfTen[shown]) {
      kept = 0;
      ++integer;
    }
  } else if (dropped < 0) {
    kept = fraction * kPowersOfTen[-dropped];  // zero: only the plain text of zero has fewer decimals
  }
  BoundedOutput out{output, capacity};
  auto magnitudeText = [&] {
    // A zero integer part is left out where the locale wants ".5" for 0.5, but with no decimals
    // shown the 0 is written, as the text would otherwise be empty.
    if (integer != 0) {
      PutGroupedInteger(out, integer);
    } else if (g_numberFormat.leadingZero != 0 || shown == 0) {
      out.Put(u'0');
    }
    if (shown > 0) {
      out.Put(g_numberFormat.decimalSeparator);
      char digits[24];
      const int n = static_cast<int>(std::to_chars(digits, digits + sizeof digits, kept).ptr - digits);
      for (int i = n; i < shown; ++i) out.Put(u'0');
      for (int i = 0; i < n; ++i) out.Put(static_cast<WCHAR>(digits[i]));
    }
  };
  // A value that rounds to zero loses its sign: -0.004 at 2 decimals has no minus.
  if (!negative || (integer == 0 && kept == 0)) {
    magnitudeText();
  } else {
    // Minus 1.1 in the orders 0 to 4: "(1.1)", "-1.1", "- 1.1", "1.1-", "1.1 -". Larger orders
    // were declined at the top, so the default is order 1.
    switch (g_numberFormat.negativeOrder) {
      case 0:
        out.Put(u'(');
        magnitudeText();
        out.Put(u')');
        break;
      case 2:
        out.Put(u"- ");
        magnitudeText();
        break;
      case 3:
        magnitudeText();
        out.Put(u'-');
        break;
      case 4:
        magnitudeText();
        out.Put(u" -");
        break;
      default:
        out.Put(u'-');
        magnitudeText();
        break;
    }
  }
  *result = out.Finish();
  return true;
}

}  // namespace

// An upper estimate made without formatting: true means that the text fits with its terminator,
// false only that this is not certain. For 1234.5 at 2 decimals with one-unit separators: 2 for
// the sign, 4 digits, 3 separators and 1 + 2 for the decimals make 12, so capacity 13 is enough.
bool LocaleNumberFits(double value, int decimals, int capacity) {
  if (!g_numberFormat.read) ReadNumberFormat();
  constexpr double kLimit = 1e15;  // well inside the direct path's range
  if (!(value > -kLimit && value < kLimit) || decimals < 0 || decimals > kMaxPlainDecimals ||
      g_numberFormat.negativeOrder > kNegativeOrderMax) {
    return false;
  }
  // Rounding can add at most one to the integer part; a digit per group at the most, the sign
  // form at most two units, then the separator and the decimals.
  const auto integer = static_cast<ULONGLONG>(value < 0 ? -value : value) + 1;
  char digits[24];
  const int count = static_cast<int>(std::to_chars(digits, digits + sizeof digits, integer).ptr - digits);
  const int longest = 2 + count + (count - 1) * WcsLenSafe(g_numberFormat.thousandSeparator) +
                      (decimals > 0 ? WcsLenSafe(g_numberFormat.decimalSeparator) + decimals : 0);
  return longest < capacity;
}

int FormatLocaleNumber(WCHAR* output, int capacity, double value, int decimals) {
  if (output == nullptr || capacity <= 0) return 0;
  output[0] = 0;
  if (!g_numberFormat.read) ReadNumberFormat();
  if (decimals <= kMaxPlainDecimals) {
    const int significant = SignificantDecimals(value);
    const int plainDecimals = decimals < 0 ? significant : (decimals > significant ? decimals : significant);
    int result = 0;
    if (QuickLocaleNumber(output, capacity, value, decimals, plainDecimals, &result)) return result;
  }
  return FormatLocaleNumberByText(output, capacity, value, decimals);
}

// The plain fixed-point text of the value put into the locale's number format.
int FormatLocaleNumberByText(WCHAR* output, int capacity, double value, int decimals) {
  if (output == nullptr || capacity <= 0) return 0;
  output[0] = 0;
  if (!g_numberFormat.read) ReadNumberFormat();
  // The plain text carries the value's significant digits, so the number format rounds it once
  // at the shown decimals (FormatFixedDouble would truncate at 0 decimals).
  WCHAR plain[kPlainNumberCapacity];
  const int significant = SignificantDecimals(value);
  int shown = decimals;
  if (decimals < 0) {
    FormatDoubleText(plain, kPlainNumberCapacity, value, significant, 0);
    shown = DecimalsWithoutTrailingZeros(plain);
  } else {
    const int plainDecimals = decimals > significant ? decimals : significant;
    FormatDoubleText(plain, kPlainNumberCapacity, value, plainDecimals > kMaxPlainDecimals ? decimals : plainDecimals,
                     0);
  }
  const NUMBERFMT format{static_cast<UINT>(shown), g_numberFormat.leadingZero, g_numberFormat.grouping,
                         g_numberFormat.decimalSeparator, g_numberFormat.thousandSeparator,
                         g_numberFormat.negativeOrder};
  return GetNumberFormat(plain, &format, output, capacity);
}

// ---- Dates, times and durations ------------------------------------------------------------
int FormatDateTime(const SYSTEMTIME& time, WCHAR* output, int capacity, bool lineBreak) {
  WCHAR date[kLocalePatternCapacity * 2];
  WCHAR clock[kLocalePatternCapacity * 2];
  if (GetDateFormat(&time, nullptr, date, kLocalePatternCapacity * 2) == 0) date[0] = 0;
  if (GetTimeFormat(&time, nullptr, clock, kLocalePatternCapacity * 2) == 0) clock[0] = 0;
  Writer w(output, capacity);
  w.Put(date);
  w.Put(lineBreak ? u"\r\n" : u" ");
  w.Put(clock);
  return w.length;
}

int FormatTimeText(const SYSTEMTIME& time, WCHAR* output, int capacity) {
  Writer w(output, capacity);
  // Year 0 is what ClearSystemTime leaves and stands for no time; the text is then empty.
  if (time.wYear == 0) return 0;
  WCHAR clock[kLocalePatternCapacity * 2];
  if (GetTimeFormat(&time, nullptr, clock, kLocalePatternCapacity * 2) == 0) return 0;
  w.Put(clock);
  return w.length;
}

int FormatDuration(WCHAR* output, int capacity, LONGLONG seconds, bool compact) {
  return FormatDuration(output, capacity, seconds, compact, Words::Language());
}

// Shows the leading units only: seconds, minutes with seconds, hours with minutes, or days with
// hours and minutes. 93784 seconds are 1 day, 2 hours, 3 minutes and 4 seconds; the 4 is dropped.
// compact leaves out a zero second unit, so 3600 shows the hour alone, but does not shorten texts
// from one day up. 0 gives an empty text.
int FormatDuration(WCHAR* output, int capacity, LONGLONG seconds, bool compact, int language) {
  Writer w(output, capacity);
  if (seconds == 0) return 0;
  ULONGLONG s = static_cast<ULONGLONG>(seconds);
  if (seconds < 0) {
    w.Put(u'-');
    s = 0 - s;  // the magnitude, also for the most negative value
  }
  const ULONGLONG d = s / 86400, h = (s % 86400) / 3600, m = (s % 3600) / 60, r = s % 60;
  auto put = [&w, language](ULONGLONG value, int key, bool blankBefore) {
    if (blankBefore) w.Put(u' ');
    WCHAR digits[24];
    UInt64ToTextRadix(digits, 24, value, 10);
    w.Put(digits);
    w.Put(u' ');
    w.Put(Words::Text(language, key));
  };
  if (s < 60) {
    put(r, Words::kSec, false);
  } else if (s < 3600) {
    put(m, Words::kMin, false);
    if (!compact || r > 0) put(r, Words::kSec, true);
  } else if (s < 86400) {
    put(h, Words::kHr, false);
    if (!compact || m > 0) put(m, Words::kMin, true);
  } else {
    put(d, Words::kDays, false);
    put(h, Words::kHr, true);
    put(m, Words::kMin, true);
  }
  return w.length;
}

bool FormatDateTimeDigits(char* output, int capacity, const SYSTEMTIME* time) {
  constexpr int kDigits = 14;
  if (output == nullptr) return false;
  if (capacity > 0) output[0] = 0;
  if (time == nullptr || time->wYear == 0 || capacity < kDigits + 1) return false;
  // Month first, then day, year and time: 5 March 2000, 07:08:09 gives "03052000070809".
  // ParseCompactDateTime reads that order back since the text begins with 0 or 1.
  const int fields[6][2] = {{time->wMonth, 2}, {time->wDay, 2},    {time->wYear, 4},
                            {time->wHour, 2},  {time->wMinute, 2}, {time->wSecond, 2}};
  int pos = 0;
  for (const auto& field : fields) {
    int value = field[0];
    for (int i = field[1] - 1; i >= 0; --i) {
      output[pos + i] = static_cast<char>('0' + value % 10);
      value /= 10;
    }
    pos += field[1];
  }
  output[pos] = 0;
  return true;
}

namespace {

// The date and time fields of a compact text, and whether all their characters are digits.
struct CompactFields {
  int year, month, day, hour, minute, second;
  bool digits;
};

// Whether all eight bytes of the word are decimal digits: high nibble 3, and still 3 with 6
// added (no byte carries once every high nibble is 3).
bool EightDigits(std::uint64_t word) {
  constexpr std::uint64_t kHighNibbles = 0xF0F0F0F0F0F0F0F0ull;
  constexpr std::uint64_t kThrees = 0x3030303030303030ull;
  // The second test weeds out the six characters after "9" that share its high nibble: ":" is
  // 0x3A, and 0x3A + 6 = 0x40.
  return (word & kHighNibbles) == kThrees && ((word + 0x0606060606060606ull) & kHighNibbles) == kThrees;
}

// The two-digit numbers of the word's byte pairs (0-1, 2-3, 4-5, 6-7), pair k in bits 16k up.
std::uint64_t DigitPairs(std::uint64_t word) {
  const std::uint64_t d = word - 0x3030303030303030ull;
  // On a little-endian machine the first character is the lowest byte. In each pair that byte
  // becomes ten times the first digit plus the second: "42" gives 4 * 10 + 2. A byte holds at most
  // 99, so nothing carries into its neighbour, and the mask drops the odd bytes.
  return (d * 10 + (d >> 8)) & 0x00FF00FF00FF00FFull;
}

int PairAt(std::uint64_t pairs, int k) { return static_cast<int>((pairs >> (16 * k)) & 0xFF); }

// The fields of a text of at least 14 characters; the first 14 as two overlapping words where
// they are all digits.
CompactFields ReadCompactFields(const char* text) {
  // A month begins with 0 or 1, so this digit tells the two orders apart; in exchange the
  // year-first order works only for years that begin with 2 or more.
  const bool monthFirst = text[0] == '0' || text[0] == '1';
  std::uint64_t head, tail;  // characters 0 to 7 and 6 to 13
  std::memcpy(&head, text, 8);
  // Loaded from character 6, not 8, so that the read ends at the 14th character; from 8 it would
  // pass the terminator of a 14-character text. Pair 0 of the tail therefore repeats the end of
  // the date and is not used.
  std::memcpy(&tail, text + 6, 8);
  if (std::endian::native == std::endian::little && EightDigits(head) && EightDigits(tail)) {
    const std::uint64_t date = DigitPairs(head);
    const std::uint64_t clock = DigitPairs(tail);
    const int hour = PairAt(clock, 1), minute = PairAt(clock, 2), second = PairAt(clock, 3);
    if (monthFirst) {
      return {PairAt(date, 2) * 100 + PairAt(date, 3), PairAt(date, 0), PairAt(date, 1), hour, minute, second, true};
    }
    return {PairAt(date, 0) * 100 + PairAt(date, 1), PairAt(date, 2), PairAt(date, 3), hour, minute, second, true};
  }
  CompactFields f{};
  f.digits = true;
  f.year = monthFirst ? FieldValue(text, 4, 4, &f.digits) : FieldValue(text, 0, 4, &f.digits);
  f.month = monthFirst ? FieldValue(text, 0, 2, &f.digits) : FieldValue(text, 4, 2, &f.digits);
  f.day = monthFirst ? FieldValue(text, 2, 2, &f.digits) : FieldValue(text, 6, 2, &f.digits);
  f.hour = FieldValue(text, 8, 2, &f.digits);
  f.minute = FieldValue(text, 10, 2, &f.digits);
  f.second = FieldValue(text, 12, 2, &f.digits);
  return f;
}

}  // namespace

bool ParseCompactDateTime(SYSTEMTIME* time, const char* text) {
  if (time == nullptr || text == nullptr) return false;
  // Counting stops at 18, enough to tell a longer text from the two accepted lengths: 14, or 17
  // with milliseconds.
  int length = 0;
  while (text[length] != 0 && length < 18) ++length;
  // A wrong length leaves time as it was, while a right length with bad fields sets it to day 1,
  // month 1, year 1, midnight. The day of the week is not written in either case.
  if (length != 14 && length != 17) return false;
  CompactFields f = ReadCompactFields(text);
  const int milliseconds = length == 17 ? FieldValue(text, 14, 3, &f.digits) : 0;
  // The day may be up to 31 in any month. Hours, minutes and seconds need no lower bound because
  // digits cannot make a negative number.
  const bool valid = f.digits && f.year != 0 && f.month >= 1 && f.month <= 12 && f.day >= 1 && f.day <= 31 &&
                     f.hour <= 23 && f.minute <= 59 && f.second <= 59;
  if (!valid) {
    time->wYear = 1;
    time->wMonth = 1;
    time->wDay = 1;
    time->wHour = time->wMinute = time->wSecond = time->wMilliseconds = 0;
    return false;
  }
  time->wYear = static_cast<WORD>(f.year);
  time->wMonth = static_cast<WORD>(f.month);
  time->wDay = static_cast<WORD>(f.day);
  time->wHour = static_cast<WORD>(f.hour);
  time->wMinute = static_cast<WORD>(f.minute);
  time->wSecond = static_cast<WORD>(f.second);
  time->wMilliseconds = static_cast<WORD>(milliseconds);
  return true;
}

bool ParseSystemTime(SYSTEMTIME* time, const char* text) {
  if (time == nullptr) return false;
  SYSTEMTIME parsed{};
  // The result is not passed on: true means only that time was given. A null text or one of wrong
  // length leaves year 0, bad fields leave year 1.
  ParseCompactDateTime(&parsed, text);
  const WORD dayOfWeek = time->wDayOfWeek;
  *time = parsed;
  time->wDayOfWeek = dayOfWeek;
  return true;
}

namespace {

// The members that order times, most significant first, as two keys compared in turn: each
// member keeps its 16 bits, so the keys order as the members do (the day of the week is left out).
struct TimeKeys {
  std::uint64_t high, low;
};

TimeKeys KeysOf(const SYSTEMTIME& t) {
  // Four 16-bit members fill the first key, so a difference in the year outweighs any in month,
  // day or hour; minute, second and milliseconds count only when the first keys are equal.
  return {std::uint64_t{t.wYear} << 48 | std::uint64_t{t.wMonth} << 32 | std::uint64_t{t.wDay} << 16 | t.wHour,
          std::uint64_t{t.wMinute} << 32 | std::uint64_t{t.wSecond} << 16 | t.wMilliseconds};
}

}  // namespace

bool IsSystemTimeLater(const SYSTEMTIME& a, const SYSTEMTIME& b) {
  const TimeKeys x = KeysOf(a), y = KeysOf(b);
  return x.high != y.high ? x.high > y.high : x.low > y.low;
}

bool IsSystemTimeEqual(const SYSTEMTIME& a, const SYSTEMTIME& b) {
  const TimeKeys x = KeysOf(a), y = KeysOf(b);
  return x.high == y.high && x.low == y.low;
}

void ClearSystemTime(SYSTEMTIME& time) {
  // Year 0 marks the time as empty for FormatTimeText and FormatDateTimeDigits; the day of the
  // week survives, as in ParseSystemTime.
  const WORD dayOfWeek = time.wDayOfWeek;
  time = SYSTEMTIME{};
  time.wDayOfWeek = dayOfWeek;
}

// ---- Coordinates ---------------------------------------------------------------------------
void SplitDegrees(double angle, double* degrees, double* minutes, double* seconds) {
  // trunc and floor part ways below zero: -0.51 gives 0, -31 and about 24, while 0.51 gives 0, 30
  // and about 36. SplitForDisplay therefore passes the absolute value.
  const double whole = std::trunc(angle);
  const double fraction = angle - whole;
  const double m = std::floor(fraction * 60.0);
  *degrees = whole;
  *minutes = m;
  *seconds = (fraction * 60.0 - m) * 60.0;
}

// The three buffers share one capacity, so each must be that large. -0.5 gives "-0", "30" and
// "00": the sign stays even with 0 degrees.
void SplitDegreesToText(WCHAR* degreeText, WCHAR* minuteText, WCHAR* secondText, int capacity, double angle) {
  const DmsParts p = SplitForDisplay(angle);
  Writer d(degreeText, capacity);
  if (p.negative) d.Put(u'-');
  d.PutInt(p.degrees);
  Writer m(minuteText, capacity);
  m.PutPadded(p.minutes, 2, true);
  Writer s(secondText, capacity);
  s.PutPadded(p.seconds, 2, true);
}

int FormatLatitude(WCHAR* output, int capacity, double degrees, bool label, int format) {
  return FormatOneCoordinate(output, capacity, degrees, label, format, Words::kNorth, Words::kLatitude);
}

int FormatLongitude(WCHAR* output, int capacity, double degrees, bool label, int format) {
  return FormatOneCoordinate(output, capacity, degrees, label, format, Words::kEast, Words::kLongitude);
}

int FormatCoordinates(WCHAR* output, int capacity, double longitude, double latitude, int format) {
  Writer w(output, capacity);
  // Stricter than FormatLatitude, which lets a latitude run to 360 either way; NaN is tested apart
  // because comparisons with it are false. The output is already empty here.
  if (std::isnan(longitude) || std::isnan(latitude) || longitude < -360.0 || longitude > 360.0 ||
      latitude < -90.0 || latitude > 90.0) {
    return 0;
  }
  if (format == CDF_DEGREE_MINUTE_SECOND) {
    w.Put(Words::Text(Words::kNorth));
    w.Put(u": ");
    PutDms(w, latitude, false);
    w.Put(u"  ");
    w.Put(Words::Text(Words::kEast));
    w.Put(u": ");
    PutDms(w, longitude, false);
    return w.length;
  }
  if (format == CDF_UNIVERSAL_TRANSVERSE_MERCATOR) {
    double northing = 0, easting = 0;
    WCHAR zone[16];
    LatLonToUtm(kEllipsoidWgs84, latitude, longitude, &northing, &easting, zone, 16);
    w.Put(zone);
    w.Put(u"  ");
    w.PutInt(static_cast<LONGLONG>(easting));
    w.Put(u" E  ");
    w.PutInt(static_cast<LONGLONG>(northing));
    w.Put(u" N");
    return w.length;
  }
  WCHAR number[kPlainNumberCapacity];
  w.Put(Words::Text(Words::kLatitude));
  w.Put(u": ");
  FormatLocaleNumber(number, kPlainNumberCapacity, latitude, 6);
  w.Put(number);
  w.Put(u"º  ");
  w.Put(Words::Text(Words::kLongitude));
  w.Put(u": ");
  FormatLocaleNumber(number, kPlainNumberCapacity, longitude, 6);
  w.Put(number);
  w.Put(kDegreeSign);
  return w.length;
}

// ---- Fixed-format fields -------------------------------------------------------------------
int FormatIntField(char* output, int capacity, PaddedInt value) {
  if (output == nullptr) return -1;
  WCHAR wide[kPlainNumberCapacity];
  const int n = value.Format(wide, capacity < kPlainNumberCapacity ? capacity : kPlainNumberCapacity);
  if (n < 0 || capacity <= 0) {
    if (capacity > 0) output[0] = 0;
    return -1;
  }
  int i = 0;
  for (; wide[i] != 0 && i < capacity - 1; ++i) output[i] = static_cast<char>(wide[i]);
  output[i] = 0;
  return n;
}

int AppendIntField(TextBuilderA& builder, PaddedInt value) {
  if (builder.overflow) return -1;
  char text[kPlainNumberCapacity];
  if (FormatIntField(text, kPlainNumberCapacity, value) <= 0 || text[0] == 0) return 0;
  return builder.Append(text);
}

int PadRightToWidth(WCHAR* output, int capacity, const WCHAR* text, int width) {
  if (output == nullptr || capacity <= 0) return 0;
  int length = WcsCopy(output, capacity, text);
  if (length < 0) length = capacity - 1;
  // The sign of the width is ignored, and the wider type lets the lowest int be negated. The
  // target is held to the buffer; a text longer than the width is kept, not cut to it.
  LONGLONG target = width < 0 ? -static_cast<LONGLONG>(width) : width;
  if (target > capacity - 1) target = capacity - 1;
  while (length < target) output[length++] = u' ';
  output[length] = 0;
  return length;
}

int PadLeftToWidth(WCHAR* output, int capacity, const WCHAR* text, int width, WCHAR fill) {
  if (output == nullptr || capacity <= 0) return 0;
  const int length = WcsLenSafe(text);
  const int target = width > capacity - 1 ? capacity - 1 : width;
  // The fill goes before the whole text, a sign included: "-5" at width 3 with blanks is " -5". A
  // text as wide as the target or wider is copied as it is, as far as the buffer goes.
  if (length < target) {
    const int pad = target - length;
    for (int i = 0; i < pad; ++i) output[i] = fill;
    for (int i = 0; i < length; ++i) output[pad + i] = text[i];
    output[target] = 0;
    return target;
  }
  const int n = WcsCopy(output, capacity, text);
  return n < 0 ? capacity - 1 : n;
}

int UInt32ToTextRadix(WCHAR* output, int capacity, DWORD value, int radix) {
  return RadixText(output, capacity, value, radix);
}

int UInt64ToTextRadix(WCHAR* output, int capacity, ULONGLONG value, int radix) {
  return RadixText(output, capacity, value, radix);
}

int FormatTwoPaddedNumbers(WCHAR* output, int capacity, ULONGLONG first, int firstWidth, bool firstZeroPad,
                           int firstRadix, DWORD second, int secondWidth, bool secondZeroPad, int secondRadix) {
  if (output == nullptr || capacity <= 0) return 0;
  WCHAR digits[70];
  WCHAR padded[kPlainNumberCapacity];
  Writer w(output, capacity);
  // 5 at width 2 with zeros, then 255 in radix 16 at width 4 with blanks, gives "05  ff".
  UInt64ToTextRadix(digits, 70, first, firstRadix);
  PadNumber(padded, kPlainNumberCapacity, digits, firstWidth, firstZeroPad);
  w.Put(padded);
  UInt32ToTextRadix(digits, 70, second, secondRadix);
  PadNumber(padded, kPlainNumberCapacity, digits, secondWidth, secondZeroPad);
  w.Put(padded);
  return w.length;
}

void LogWriteConcat(DiagnosticLog* log, const WCHAR* file, const WCHAR* function, int line, const WCHAR* text1,
                    const WCHAR* text2) {
  WCHAR text[kLogConcatCapacity];
  Writer w(text, kLogConcatCapacity);
  w.Put(text1);
  if (!w.cut) w.Put(text2);
  LogWrite(log, LOG_INFO, file, function, line, text);
}

// ---- Comparison of list texts --------------------------------------------------------------
int CompareTextNoCase(const WCHAR* a, const WCHAR* b, bool ascending) {
  // Empty texts are settled before the direction is applied, so they come last in ascending and
  // descending lists alike.
  if (IsEmpty(a)) return IsEmpty(b) ? 0 : 1;
  if (IsEmpty(b)) return -1;
  const int result = CompareTextIgnoreCase(a, -1, b, -1);
  return ascending ? result : -result;
}

int CompareNaturalText(const WCHAR* a, const WCHAR* b, bool ascending, bool numbersFirst) {
  constexpr int kField = 50;
  const bool numberA = IsAllDigits(a);
  const bool numberB = IsAllDigits(b);
  int result = 0;
  if (numberA && numberB) {
    auto align = [](const WCHAR* text, WCHAR* field) {
      const int length = WcsLenSafe(text);
      // Right-aligned over "!", which sorts before "0", so the shorter number is the smaller: "9"
      // meets "10" as "!9" against "10". Leading zeros count as length, so "7" comes before "007".
      for (int i = 0; i < kField; ++i) field[i] = u'!';
      field[kField] = 0;
      if (length <= kField) {
        for (int i = 0; i < length; ++i) field[kField - length + i] = text[i];
      }
    };
    WCHAR fieldA[kField + 1];
    WCHAR fieldB[kField + 1];
    align(a, fieldA);
    align(b, fieldB);
    result = WcsCompareSafe(fieldA, fieldB);
    result = result < 0 ? -1 : (result > 0 ? 1 : 0);
  } else if (numberA != numberB) {
    // An empty text stays last whatever the direction.
    if (IsEmpty(a)) return 1;
    if (IsEmpty(b)) return -1;
    result = (numberA == numbersFirst) ? -1 : 1;
  } else {
    // Returned at once, since the direction is already applied there and would be reversed a
    // second time below.
    return CompareTextNoCase(a, b, ascending);
  }
  return ascending ? result : -result;
}
