/*
 * Formats numbers, dates and times by a locale record, compares text without regard to case, and
 * reads numbers from text. One record is shared by the whole process: it is made from the
 * environment on first use, replaced by SetUserLocale, and supplies the defaults that callers do
 * not pass. The formatters write through a BoundedOutput, so refused input and lack of room both
 * end in Finish giving 0. Numbers are rounded as decimal digits, with no binary floating point
 * involved. The parsers ignore the record and expect '.' as the decimal point.
 */
#include "platform/locale/locale.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>

#include "platform/locale/boundedoutput.h"
#include "platform/locale/digitgroups.h"
#include "platform/win/clock.h"

namespace {

// ---- Records -------------------------------------------------------------------------------
template <int N>
void SetText(WCHAR (&dest)[N], const char16_t* source) {
  // A longer source is cut to N - 1 units, which keeps room for the terminator.
  int i = 0;
  for (; source[i] != 0 && i < N - 1; ++i) dest[i] = source[i];
  dest[i] = 0;
}

// A row of the built-in table. The grouping is in its text form, such as "3;2;0", which
// GroupingNumber converts when a number is formatted. Empty am and pm texts make a t field print
// nothing.
struct KnownLocale {
  const char* name;
  const char16_t* decimal;
  const char16_t* thousand;
  const char16_t* grouping;
  UINT negativeOrder;
  const char16_t* shortDate;
  const char16_t* timeFormat;
  const char16_t* am;
  const char16_t* pm;
  bool turkish;
};

// The first entry of a language is the one a bare language name finds.
constexpr KnownLocale kKnownLocales[] = {
    {"en_US", u".", u",", u"3;0", 1, u"M/d/yyyy", u"h:mm:ss tt", u"AM", u"PM", false},
    {"en_GB", u".", u",", u"3;0", 1, u"dd/MM/yyyy", u"HH:mm:ss", u"AM", u"PM", false},
    {"en_IN", u".", u",", u"3;2;0", 1, u"dd-MM-yyyy", u"HH:mm:ss", u"AM", u"PM", false},
    {"tr_TR", u",", u".", u"3;0", 1, u"d.MM.yyyy", u"HH:mm:ss", u"ÖÖ", u"ÖS", true},
    {"az_AZ", u",", u"\u00A0", u"3;0", 1, u"dd.MM.yyyy", u"H:mm:ss", u"AM", u"PM", true},
    {"de_DE", u",", u".", u"3;0", 1, u"dd.MM.yyyy", u"HH:mm:ss", u"", u"", false},
    {"fr_FR", u",", u"\u202F", u"3;0", 1, u"dd/MM/yyyy", u"HH:mm:ss", u"", u"", false},
    {"ro_RO", u",", u".", u"3;0", 1, u"dd.MM.yyyy", u"HH:mm:ss", u"a.m.", u"p.m.", false},
    {"ru_RU", u",", u"\u00A0", u"3;0", 1, u"dd.MM.yyyy", u"H:mm:ss", u"", u"", false},
};

LocaleRecord MakeRecord(const KnownLocale& known) {
  LocaleRecord r{};
  // The record starts zeroed and the copy stops one short of the array, so even a cut name stays
  // terminated.
  std::strncpy(r.name, known.name, sizeof(r.name) - 1);
  SetText(r.decimalSeparator, known.decimal);
  SetText(r.thousandSeparator, known.thousand);
  SetText(r.grouping, known.grouping);
  r.leadingZero = 1;
  r.negativeOrder = known.negativeOrder;
  SetText(r.shortDate, known.shortDate);
  SetText(r.timeFormat, known.timeFormat);
  SetText(r.amDesignator, known.am);
  SetText(r.pmDesignator, known.pm);
  r.turkishCasing = known.turkish;
  return r;
}

// The environment is read once, on the first call; later changes to its variables have no effect.
// SetUserLocale assigns into this same object, so a reference from GetUserLocale shows the new
// values afterwards.
LocaleRecord& CurrentRecord() {
  static LocaleRecord record = LocaleFromEnvironment();
  return record;
}

// ---- Number formatting ---------------------------------------------------------------------
constexpr int kMaxNumberDigits = 400;

// A decimal number with its point implied after integerCount digits: "-12.5" is negative with
// digits 125, integerCount 2 and count 3. Only the first count entries of digits are set.
struct PlainNumber {
  bool negative = false;
  char digits[kMaxNumberDigits];  // integer digits then fraction digits, no point
  int integerCount = 0;
  int count = 0;
};

// Takes an optional '-', digits and at most one '.'. "5." and ".5" pass; "", "-", "+5" and " 5"
// fail, as does a number with more than kMaxNumberDigits digits. n must be freshly constructed
// because the counts are added to.
bool ParsePlainNumber(const WCHAR* text, PlainNumber* n) {
  int i = 0;
  if (text[i] == u'-') {
    n->negative = true;
    ++i;
  }
  bool point = false;
  int digitsSeen = 0;
  for (; text[i] != 0; ++i) {
    const WCHAR c = text[i];
    if (c == u'.') {
      if (point) return false;
      point = true;
      continue;
    }
    if (c < u'0' || c > u'9') return false;
    if (n->count >= kMaxNumberDigits) return false;
    n->digits[n->count++] = static_cast<char>(c);
    if (!point) ++n->integerCount;
    ++digitsSeen;
  }
  return digitsSeen > 0;
}

// Rounds half up to the given fraction digits, pads with zeros, drops leading integer zeros.
bool RoundPlainNumber(PlainNumber* n, int decimals) {
  // The number of digits that stay. For 12.345 with two decimals it is 2 + 2 = 4, the fifth digit
  // is '5', and 1234 becomes 1235, read as 12.35.
  const int keep = n->integerCount + decimals;
  // One place stays free for the extra digit a carry can add below.
  if (keep > kMaxNumberDigits - 1) return false;
  // Decided before the padding and the new count, which would hide the first dropped digit. The
  // sign is held apart, so negative numbers round away from zero at a half.
  const bool roundUp = keep < n->count && n->digits[keep] >= '5';
  for (int i = n->count; i < keep; ++i) n->digits[i] = '0';
  n->count = keep;
  if (roundUp) {
    int i = keep - 1;
    for (; i >= 0; --i) {
      if (n->digits[i] == '9') {
        n->digits[i] = '0';
      } else {
        ++n->digits[i];
        break;
      }
    }
    if (i < 0) {  // all nines carried out: one more integer digit
      // 9.99 with one decimal keeps 99, which carries to 00 and becomes 100 with two integer
      // digits: 10.0.
      std::memmove(n->digits + 1, n->digits, static_cast<size_t>(n->count));
      n->digits[0] = '1';
      ++n->count;
      ++n->integerCount;
    }
  }
  // 007 becomes 7, and 0.50 keeps no integer digit at all; PutIntegerGrouped then decides whether
  // a zero is shown.
  int lead = 0;
  while (lead < n->integerCount && n->digits[lead] == '0') ++lead;
  if (lead > 0) {
    std::memmove(n->digits, n->digits + lead, static_cast<size_t>(n->count - lead));
    n->count -= lead;
    n->integerCount -= lead;
  }
  // Looked at after rounding, so that -0.004 with two decimals gives 0.00 and not -0.00.
  bool zero = true;
  for (int i = 0; i < n->count; ++i) zero = zero && n->digits[i] == '0';
  if (zero) n->negative = false;
  return true;
}

// No integer digits means a value below one. With LeadingZero 0 it prints as ".50", but without
// fraction digits a 0 is put regardless, or the number would be empty.
void PutIntegerGrouped(BoundedOutput& out, const PlainNumber& n, const NUMBERFMT& f) {
  if (n.integerCount == 0) {
    if (f.LeadingZero != 0 || f.NumDigits == 0) out.Put(u'0');
    return;
  }
  PutGroupedDigits(out, std::string_view(n.digits, static_cast<size_t>(n.integerCount)), f.Grouping, f.lpThousandSep);
}

// Writes the number without its sign, which GetNumberFormat places. RoundPlainNumber has left
// exactly NumDigits digits after integerCount, so the loop needs no padding.
void PutMagnitude(BoundedOutput& out, const PlainNumber& n, const NUMBERFMT& f) {
  PutIntegerGrouped(out, n, f);
  if (f.NumDigits > 0) {
    out.Put(f.lpDecimalSep);
    for (int i = n.integerCount; i < n.count; ++i) out.Put(static_cast<WCHAR>(n.digits[i]));
  }
}

// ---- Date and time patterns ----------------------------------------------------------------
void PutNumber(BoundedOutput& out, int value, int minDigits) {
  char text[16];
  auto [end, ec] = std::to_chars(text, text + sizeof(text), value);
  (void)ec;
  // minDigits only pads and never cuts: 5 with two digits gives 05, 2024 stays 2024.
  for (int pad = minDigits - static_cast<int>(end - text); pad > 0; --pad) out.Put(u'0');
  for (const char* p = text; p < end; ++p) out.Put(static_cast<WCHAR>(*p));
}

enum class PatternKind { kDate, kTime };

// p must point at a pattern letter. On the terminator the scan could run past the end of the text.
int RunLength(const WCHAR* p) {
  int n = 1;
  while (p[n] == p[0]) ++n;
  return n;
}

void PutDateField(BoundedOutput& out, const SYSTEMTIME& t, WCHAR letter, int run) {
  switch (letter) {
    case u'd':
      PutNumber(out, t.wDay, run >= 2 ? 2 : 1);
      break;
    case u'M':
      PutNumber(out, t.wMonth, run >= 2 ? 2 : 1);
      break;
    case u'y':
      // The year 2005 gives 5 for y, 05 for yy and 2005 for longer runs.
      if (run <= 2) {
        PutNumber(out, t.wYear % 100, run == 2 ? 2 : 1);
      } else {
        PutNumber(out, t.wYear, 4);
      }
      break;
    default:
      break;
  }
}

void PutTimeField(BoundedOutput& out, const SYSTEMTIME& t, WCHAR letter, int run, const LocaleRecord& locale) {
  const int width = run >= 2 ? 2 : 1;
  switch (letter) {
    case u'H':
      PutNumber(out, t.wHour, width);
      break;
    case u'h': {
      // On the 12-hour clock, hours 0 and 12 both show as 12, and 13 shows as 1.
      const int h = t.wHour % 12;
      PutNumber(out, h == 0 ? 12 : h, width);
      break;
    }
    case u'm':
      PutNumber(out, t.wMinute, width);
      break;
    case u's':
      PutNumber(out, t.wSecond, width);
      break;
    case u't': {
      const WCHAR* designator = t.wHour < 12 ? locale.amDesignator : locale.pmDesignator;
      // A single t puts the designator's first unit. The check for an empty designator matters
      // because putting its terminator would end the output text early.
      if (run >= 2) {
        out.Put(designator);
      } else if (designator[0] != 0) {
        out.Put(designator[0]);
      }
      break;
    }
    default:
      break;
  }
}

// Each kind knows only its own letters, so an H in a date pattern or an M in a time pattern is
// copied as ordinary text.
bool IsPatternLetter(PatternKind kind, WCHAR c) {
  if (kind == PatternKind::kDate) return c == u'd' || c == u'M' || c == u'y';
  return c == u'H' || c == u'h' || c == u'm' || c == u's' || c == u't';
}

// Walks the pattern once: quoted text is copied without its quotes, a run of one field letter
// becomes one field, and anything else is copied as it stands.
int FormatByPattern(PatternKind kind, const SYSTEMTIME* time, const WCHAR* pattern, WCHAR* output, int capacity) {
  BoundedOutput out{output, capacity};
  if (time == nullptr || pattern == nullptr) {
    // Marking the output as full makes Finish empty the buffer and give 0, the same result as an
    // overflow.
    out.full = true;
    return out.Finish();
  }
  const LocaleRecord& locale = CurrentRecord();
  for (const WCHAR* p = pattern; *p != 0;) {
    if (*p == u'\'') {
      ++p;
      if (*p == u'\'') {  // '' is one quote
        out.Put(u'\'');
        ++p;
        continue;
      }
      // Inside quotes a doubled quote stands for one and the section goes on: 'o''clock' gives
      // o'clock. A section left open runs to the end of the pattern.
      while (*p != 0) {
        if (*p == u'\'') {
          if (p[1] == u'\'') {
            out.Put(u'\'');
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        out.Put(*p++);
      }
      continue;
    }
    if (IsPatternLetter(kind, *p)) {
      const int run = RunLength(p);
      if (kind == PatternKind::kDate) {
        PutDateField(out, *time, *p, run);
      } else {
        PutTimeField(out, *time, *p, run, locale);
      }
      p += run;
      continue;
    }
    out.Put(*p++);
  }
  return out.Finish();
}

// ---- Case folding --------------------------------------------------------------------------
// Pairs where the upper case is even and the lower case the next odd unit.
bool InEvenOddRange(WCHAR c) {
  // The gaps matter. 0x0130 and 0x0131 are the dotted and dotless i, which depend on the language,
  // and 0x0138 has no partner, which is why the pairs after it start on an odd unit.
  return (c >= 0x0100 && c <= 0x012F) || (c >= 0x0132 && c <= 0x0137) || (c >= 0x014A && c <= 0x0177) ||
         (c >= 0x01DE && c <= 0x01EF) || (c >= 0x01F8 && c <= 0x021F) || (c >= 0x0222 && c <= 0x0233) ||
         (c >= 0x0246 && c <= 0x024F) || (c >= 0x0370 && c <= 0x0373) || (c >= 0x03D8 && c <= 0x03EF) ||
         (c >= 0x0460 && c <= 0x0481) || (c >= 0x048A && c <= 0x04BF) || (c >= 0x04D0 && c <= 0x052F);
}
// Pairs where the upper case is odd and the lower case the next even unit.
bool InOddEvenRange(WCHAR c) {
  return (c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E) || (c >= 0x01CD && c <= 0x01DC) ||
         (c >= 0x04C1 && c <= 0x04CE);
}

// Single mappings that follow no range rule; FoldCase comes here last, and a unit not listed folds
// to itself. Several units may share a target: 0x03D1 and 0x03F4 both fold to theta, so they
// compare equal to it and to each other.
WCHAR FoldSpecial(WCHAR c) {
  switch (c) {
    case 0x00B5: return 0x03BC;  // micro sign
    case 0x0178: return 0x00FF;
    case 0x017F: return 0x0073;  // long s
    case 0x018F: return 0x0259;  // schwa (Azerbaijani)
    // These digraphs have a capital, a title-case and a small form; the first two fold to the
    // third.
    case 0x01C4: case 0x01C5: return 0x01C6;
    case 0x01C7: case 0x01C8: return 0x01C9;
    case 0x01CA: case 0x01CB: return 0x01CC;
    case 0x01F1: case 0x01F2: return 0x01F3;
    case 0x0376: return 0x0377;
    case 0x037F: return 0x03F3;
    case 0x0386: return 0x03AC;
    case 0x0388: return 0x03AD;
    case 0x0389: return 0x03AE;
    case 0x038A: return 0x03AF;
    case 0x038C: return 0x03CC;
    case 0x038E: return 0x03CD;
    case 0x038F: return 0x03CE;
    case 0x03C2: return 0x03C3;  // final sigma
    case 0x03CF: return 0x03D7;
    case 0x03D0: return 0x03B2;
    case 0x03D1: return 0x03B8;
    case 0x03D5: return 0x03C6;
    case 0x03D6: return 0x03C0;
    case 0x03F0: return 0x03BA;
    case 0x03F1: return 0x03C1;
    case 0x03F4: return 0x03B8;
    case 0x03F5: return 0x03B5;
    case 0x03F7: return 0x03F8;
    case 0x03F9: return 0x03F2;
    case 0x03FA: return 0x03FB;
    case 0x04C0: return 0x04CF;
    default: return c;
  }
}

// ---- Number parsing ------------------------------------------------------------------------
constexpr int kMaxNumberText = 400;

// The blanks of isspace in the C locale, whatever the process locale is. A negative char arrives
// as a very large unsigned value and is no blank.
bool IsBlank(unsigned c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Copies the numeric prefix of a text (after blanks) into an ASCII buffer; a '+' sign is dropped.
template <typename Unit>
int NumberPrefix(const Unit* text, char* out, bool real) {
  // A null text gives an empty prefix, which the parsers read as 0.
  if (text == nullptr) return 0;
  int i = 0;
  while (IsBlank(static_cast<unsigned>(text[i]))) ++i;
  int n = 0;
  auto at = [&](int k) { return static_cast<unsigned>(text[k]); };
  if (at(i) == '+' || at(i) == '-') {
    // from_chars accepts a minus sign but no plus sign, so a plus is only stepped over.
    if (at(i) == '-') out[n++] = '-';
    ++i;
  }
  if (real) {
    // nan / inf forms are recognised by their letters; from_chars reads them.
    auto lower = [&](int k) { return at(k) >= 'A' && at(k) <= 'Z' ? at(k) + 32 : at(k); };
    // The tests stop at the first letter that differs, so they do not read past the terminator of
    // a short text. Just three letters are copied, so "Infinity" reads as inf.
    if ((lower(i) == 'n' && lower(i + 1) == 'a' && lower(i + 2) == 'n') ||
        (lower(i) == 'i' && lower(i + 1) == 'n' && lower(i + 2) == 'f')) {
      out[n++] = static_cast<char>(lower(i));
      out[n++] = static_cast<char>(lower(i + 1));
      out[n++] = static_cast<char>(lower(i + 2));
      return n;
    }
  }
  // Stops one short of the buffer size; the rest of a longer number is ignored.
  for (; n < kMaxNumberText - 1; ++i) {
    const unsigned c = at(i);
    const bool digit = c >= '0' && c <= '9';
    // A sign counts only straight after an exponent letter: "1e-5" is taken whole, "1-5" ends at
    // 1. The grammar is left to from_chars, which reads 1.2 from "1.2.3".
    const bool realPart = real && (c == '.' || c == 'e' || c == 'E' ||
                                   ((c == '+' || c == '-') && n > 0 && (out[n - 1] == 'e' || out[n - 1] == 'E')));
    if (!digit && !realPart) break;
    out[n++] = static_cast<char>(c);
  }
  return n;
}

template <typename Unit>
double ParseDouble(const Unit* text) {
  char buffer[kMaxNumberText];
  const int n = NumberPrefix(text, buffer, true);
  double value = 0.0;
  const auto result = std::from_chars(buffer, buffer + n, value, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    // Overflow keeps its sign at the largest finite magnitude; underflow reads as 0.
    const bool negative = n > 0 && buffer[0] == '-';
    const char* e = std::strpbrk(buffer, "eE");
    const bool bigExponent = e != nullptr && e[1] != '-';
    if (!bigExponent) return 0.0;
    return negative ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
  }
  // Text without a number, such as "abc" or a lone sign, reads as 0.
  if (result.ec != std::errc()) return 0.0;
  // Reached by the nan and inf forms, which parse successfully but are not finite.
  if (!std::isfinite(value)) return kParsedNoValue;
  return value;
}

// The prefix holds a sign and digits only, so "3.7" gives 3 and "0x10" gives 0. A value out of
// range is clamped: "-99999999999" as a 32-bit int gives the smallest int.
template <typename Int, typename Unit>
Int ParseInteger(const Unit* text) {
  char buffer[kMaxNumberText];
  const int n = NumberPrefix(text, buffer, false);
  Int value = 0;
  const auto result = std::from_chars(buffer, buffer + n, value);
  if (result.ec == std::errc::result_out_of_range) {
    return n > 0 && buffer[0] == '-' ? std::numeric_limits<Int>::min() : std::numeric_limits<Int>::max();
  }
  return result.ec == std::errc() ? value : 0;
}

}  // namespace

// ---- Records -------------------------------------------------------------------------------
const LocaleRecord& GetUserLocale() { return CurrentRecord(); }

// Works on a copy, as the argument is const and may be the current record itself. An unknown
// negative order becomes 1, the plain leading minus.
void SetUserLocale(const LocaleRecord& record) {
  LocaleRecord copy = record;
  copy.name[sizeof(copy.name) - 1] = 0;
  if (copy.negativeOrder > kNegativeOrderMax) copy.negativeOrder = 1;
  CurrentRecord() = copy;
}

// Relies on en_US staying the first row of the table.
LocaleRecord EnglishUsLocale() { return MakeRecord(kKnownLocales[0]); }

// The record is set to US English before anything is checked, so it is usable even when the result
// is false. record must not be null.
bool FindKnownLocale(const char* name, LocaleRecord* record) {
  *record = EnglishUsLocale();
  if (name == nullptr) return false;
  const std::string_view full(name);
  // Cuts the encoding and modifier: "tr_TR.UTF-8" is looked up as "tr_TR".
  const std::string_view base = full.substr(0, full.find_first_of(".@"));
  if (base.empty()) return false;
  for (const KnownLocale& known : kKnownLocales) {
    if (base == known.name) {
      *record = MakeRecord(known);
      return true;
    }
  }
  // Only a bare language falls back to its first row: "en" finds en_US, while "de_AT" matches
  // nothing.
  if (base.size() == 2) {
    for (const KnownLocale& known : kKnownLocales) {
      if (std::string_view(known.name).substr(0, 2) == base) {
        *record = MakeRecord(known);
        return true;
      }
    }
  }
  return false;
}

// The first variable that is set and not empty decides, even when its locale is not in the table:
// with LC_ALL=C and LANG=tr_TR the result is US English.
LocaleRecord LocaleFromEnvironment() {
  LocaleRecord record = EnglishUsLocale();
  for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] != 0) {
      FindKnownLocale(value, &record);
      break;
    }
  }
  return record;
}

// ---- Number formatting ---------------------------------------------------------------------
UINT GroupingNumber(const WCHAR* groupingText) {
  // Joins the sizes into the number form: "3;0" gives 3 and "3;2;0" gives 32. The closing 0 is
  // dropped because PutGroupedDigits repeats the last size by itself.
  UINT number = 0;
  for (int i = 0; groupingText != nullptr && groupingText[i] != 0; ++i) {
    const WCHAR c = groupingText[i];
    // The limit keeps the number to nine digits, at most 999999999, so it cannot overflow a UINT.
    if (c >= u'1' && c <= u'9' && number < 100000000u) number = number * 10 + (c - u'0');
  }
  return number;
}

// The separators point into the current record, so a format kept across SetUserLocale sees the new
// texts.
NUMBERFMT UserNumberFormat(UINT decimals) {
  const LocaleRecord& r = CurrentRecord();
  return NUMBERFMT{decimals, r.leadingZero, GroupingNumber(r.grouping), r.decimalSeparator, r.thousandSeparator,
                   r.negativeOrder};
}

// Without a format, the user's with two decimals is used. For -1234.5 in US English, order 0 gives
// (1,234.50) and order 1 gives -1,234.50.
int GetNumberFormat(const WCHAR* value, const NUMBERFMT* format, WCHAR* output, int capacity) {
  BoundedOutput out{output, capacity};
  const NUMBERFMT f = format != nullptr ? *format : UserNumberFormat(2);
  PlainNumber n;
  // The order counts: NumDigits is limited before it is cast to int, and the text is parsed before
  // it is rounded. Any failed test refuses the whole number.
  const bool valid = value != nullptr && f.lpDecimalSep != nullptr && f.lpThousandSep != nullptr &&
                     f.NegativeOrder <= kNegativeOrderMax && f.NumDigits < 100 && ParsePlainNumber(value, &n) &&
                     RoundPlainNumber(&n, static_cast<int>(f.NumDigits));
  if (!valid) {
    out.full = true;
    return out.Finish();
  }
  if (!n.negative) {
    PutMagnitude(out, n, f);
    return out.Finish();
  }
  switch (f.NegativeOrder) {
    case 0:
      out.Put(u'(');
      PutMagnitude(out, n, f);
      out.Put(u')');
      break;
    case 2:
      out.Put(u"- ");
      PutMagnitude(out, n, f);
      break;
    case 3:
      PutMagnitude(out, n, f);
      out.Put(u'-');
      break;
    case 4:
      PutMagnitude(out, n, f);
      out.Put(u" -");
      break;
    default:
      out.Put(u'-');
      PutMagnitude(out, n, f);
      break;
  }
  return out.Finish();
}

// ---- Date and time -------------------------------------------------------------------------
int GetDateFormat(const SYSTEMTIME* time, const WCHAR* pattern, WCHAR* output, int capacity) {
  // A day that is not in the calendar is handled like a missing time: empty text and 0.
  if (time != nullptr && !IsCalendarDay(time->wYear, time->wMonth, time->wDay)) time = nullptr;
  return FormatByPattern(PatternKind::kDate, time, pattern != nullptr ? pattern : CurrentRecord().shortDate, output,
                         capacity);
}

int GetTimeFormat(const SYSTEMTIME* time, const WCHAR* pattern, WCHAR* output, int capacity) {
  if (time != nullptr && !IsClockTime(time->wHour, time->wMinute, time->wSecond, time->wMilliseconds)) time = nullptr;
  return FormatByPattern(PatternKind::kTime, time, pattern != nullptr ? pattern : CurrentRecord().timeFormat, output,
                         capacity);
}

// ---- Comparison ----------------------------------------------------------------------------
WCHAR FoldCase(WCHAR c, bool turkish) {
  if (c < 0x80) {
    if (turkish && c == u'I') return 0x0131;
    return c >= u'A' && c <= u'Z' ? static_cast<WCHAR>(c + 0x20) : c;
  }
  if (c == 0x0130) return turkish ? u'i' : c;
  // Latin-1, Greek and Cyrillic capitals lie 0x20 below their small letters. 0x00D7 is the
  // multiplication sign and 0x03A2 is unassigned, so both are left out.
  if ((c >= 0x00C0 && c <= 0x00DE && c != 0x00D7) || (c >= 0x0391 && c <= 0x03AB && c != 0x03A2) ||
      (c >= 0x0410 && c <= 0x042F)) {
    return static_cast<WCHAR>(c + 0x20);
  }
  // 0x0401 folds to 0x0451.
  if (c >= 0x0400 && c <= 0x040F) return static_cast<WCHAR>(c + 0x50);
  if (c >= 0x03FD && c <= 0x03FF) return static_cast<WCHAR>(c - 0x82);
  if (InEvenOddRange(c)) return (c & 1) == 0 ? static_cast<WCHAR>(c + 1) : c;
  if (InOddEvenRange(c)) return (c & 1) == 1 ? static_cast<WCHAR>(c + 1) : c;
  return FoldSpecial(c);
}

// Gives -1, 0 or 1 by the first differing folded unit; if there is none, the shorter text comes
// first. This is code unit order, not a language's alphabetical order. A negative length means the
// text is terminated, and a null text counts as empty whatever its length.
int CompareTextIgnoreCase(const WCHAR* a, int lengthA, const WCHAR* b, int lengthB) {
  const bool turkish = CurrentRecord().turkishCasing;
  auto length = [](const WCHAR* t, int given) {
    if (t == nullptr) return 0;
    if (given >= 0) return given;
    int n = 0;
    while (t[n] != 0) ++n;
    return n;
  };
  const int na = length(a, lengthA);
  const int nb = length(b, lengthB);
  for (int i = 0; i < na && i < nb; ++i) {
    const WCHAR fa = FoldCase(a[i], turkish);
    const WCHAR fb = FoldCase(b[i], turkish);
    if (fa != fb) return fa < fb ? -1 : 1;
  }
  if (na == nb) return 0;
  return na < nb ? -1 : 1;
}

// Casing comes from the caller here, not from the current record. A null or empty prefix matches
// any text, a null one included.
bool StartsWithIgnoreCase(const WCHAR* text, const WCHAR* prefix, bool turkish) {
  if (prefix == nullptr) return true;
  if (text == nullptr) return prefix[0] == 0;
  for (; *prefix != 0; ++text, ++prefix) {
    // The end of text is tested before folding, so a text shorter than the prefix fails without a
    // read beyond it.
    if (*text == 0 || FoldCase(*text, turkish) != FoldCase(*prefix, turkish)) return false;
  }
  return true;
}

// ---- Number parsing ------------------------------------------------------------------------
double ParseDoubleText(const char* text) { return ParseDouble(text); }
double ParseDoubleTextW(const WCHAR* text) { return ParseDouble(text); }
int ParseIntText(const char* text) { return ParseInteger<int>(text); }
int ParseIntTextW(const WCHAR* text) { return ParseInteger<int>(text); }
LONGLONG ParseInt64Text(const char* text) { return ParseInteger<LONGLONG>(text); }
LONGLONG ParseInt64TextW(const WCHAR* text) { return ParseInteger<LONGLONG>(text); }
