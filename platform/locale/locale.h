// The user's locale: one process-wide record of number, date and time conventions, the
// formatting calls that follow it, case-insensitive text comparison, and the parsing of numbers
// that come from the wire or from files (which never follows the locale).
//
// The record starts as the locale named by the environment (LC_ALL, LC_NUMERIC, LANG) when it
// is one of the known locales, else as the en-US record; SetUserLocale replaces it (tests set it
// explicitly). Nothing here depends on the C library's locale.
//
// Threads: the record is read and replaced on the UI thread; the parsers and the case folding
// are pure and safe from any thread.
#pragma once

#include "platform/win/wintypes.h"

// ---- The locale record ---------------------------------------------------------------------
inline constexpr int kLocaleSeparatorCapacity = 16;  // units with the terminator
inline constexpr int kLocaleGroupingCapacity = 10;
inline constexpr int kLocalePatternCapacity = 80;
inline constexpr int kLocaleDesignatorCapacity = 16;

// Negative-number orders: 0 "(1.1)", 1 "-1.1", 2 "- 1.1", 3 "1.1-", 4 "1.1 -".
inline constexpr UINT kNegativeOrderMax = 4;

struct LocaleRecord {
  char name[16];                                  // "en_US"
  WCHAR decimalSeparator[kLocaleSeparatorCapacity];
  WCHAR thousandSeparator[kLocaleSeparatorCapacity];
  // Group sizes from the decimal point leftwards, separated by ';'; a final 0 (or a final size
  // without one) repeats the last size: "3;0" = 1,234,567; "3;2;0" = 12,34,567.
  WCHAR grouping[kLocaleGroupingCapacity];
  UINT leadingZero;                               // 1: "0.5", 0: ".5"
  UINT negativeOrder;                             // 0 .. kNegativeOrderMax
  // Short date and time patterns: d dd M MM yy yyyy H HH h hh m mm s ss t tt; text in single
  // quotes is literal ('' is one quote); any other character is copied.
  WCHAR shortDate[kLocalePatternCapacity];
  WCHAR timeFormat[kLocalePatternCapacity];
  WCHAR amDesignator[kLocaleDesignatorCapacity];
  WCHAR pmDesignator[kLocaleDesignatorCapacity];
  bool turkishCasing;                             // I/ı and İ/i pair up when ignoring case
};

// The current record. The reference stays valid; its contents change with SetUserLocale.
const LocaleRecord& GetUserLocale();
// Replaces the current record (copied).
void SetUserLocale(const LocaleRecord& record);

// The known record for a POSIX locale name ("tr_TR", "de_DE.UTF-8", "en_IN@x", or a language
// alone, "tr"); false when the name is not known (the output is then the en-US record).
bool FindKnownLocale(const char* name, LocaleRecord* record);
// The en-US record.
LocaleRecord EnglishUsLocale();
// The record the environment names (the first set of LC_ALL, LC_NUMERIC, LANG), else en-US.
LocaleRecord LocaleFromEnvironment();

// ---- Number formatting ---------------------------------------------------------------------
// The number format of one call. grouping is the number form: each decimal digit one group size,
// from the decimal point leftwards, the last repeating (3 = 1,234,567; 32 = 12,34,567; 0 = none);
// a 0 digit after the sizes stops the repetition (30 = 1234,567).
struct NUMBERFMT {
  UINT NumDigits;
  UINT LeadingZero;
  UINT Grouping;
  const WCHAR* lpDecimalSep;
  const WCHAR* lpThousandSep;
  UINT NegativeOrder;
};

// The grouping text of a record in the number form: its digits 1 to 9 in order ("3;0" -> 3,
// "3;2;0" -> 32).
UINT GroupingNumber(const WCHAR* groupingText);
// The current record as a number format with the given decimals.
NUMBERFMT UserNumberFormat(UINT decimals);

// Formats a plain number text (an optional '-', digits, optionally '.' and digits; nothing else)
// by the format, or by the current record with its decimals when format is null (then 2).
// The value is rounded half up at the format's decimals; a value that rounds to zero loses its
// sign. Returns the units written with the terminator; 0 when the text is not a plain number,
// the format is invalid or the output has no room for the whole text (the output then holds the
// empty text when capacity > 0).
int GetNumberFormat(const WCHAR* value, const NUMBERFMT* format, WCHAR* output, int capacity);

// ---- Date and time formatting --------------------------------------------------------------
// Formats the date members of time (year, month, day) by the pattern, or by the current short
// date pattern when null. Returns the units written with the terminator; 0 when the output has
// no room for the whole text, time is null or its date is no calendar day (the output then holds
// the empty text).
int GetDateFormat(const SYSTEMTIME* time, const WCHAR* pattern, WCHAR* output, int capacity);
// The same for the time members (hour, minute, second) by the pattern or the current time
// pattern; 0 also when they name no time of day.
int GetTimeFormat(const SYSTEMTIME* time, const WCHAR* pattern, WCHAR* output, int capacity);

// ---- Comparison ----------------------------------------------------------------------------
// The simple case folding of one UTF-16 unit (Latin, Latin-1, Latin Extended-A and the letters
// of Extended-B the supported languages use, Greek, Cyrillic); with turkish, 'I' folds to 'ı'
// and 'İ' to 'i'. Other units are returned unchanged.
WCHAR FoldCase(WCHAR unit, bool turkish);
// Compares the folded texts unit by unit (unsigned), by the current record's casing rule.
// A length below 0 means "up to the terminator"; a null text is empty. -1, 0 or 1.
int CompareTextIgnoreCase(const WCHAR* a, int lengthA, const WCHAR* b, int lengthB);

// Whether text begins with prefix, both folded by FoldCase with the given rule (not the current
// record's: for texts whose language is known, such as Turkish names). A null text is empty; an
// empty prefix begins every text.
bool StartsWithIgnoreCase(const WCHAR* text, const WCHAR* prefix, bool turkish);

// ---- Parsing numbers from the wire and from files ------------------------------------------
// The no-value marker: what a NaN or an infinity reads as.
inline constexpr double kParsedNoValue = -10000.0;

// A decimal real as the C library reads one in the "C" locale, without following any locale:
// leading blanks, an optional sign, digits with an optional '.' fraction and exponent; reading
// stops at the first unit that does not fit. No digits give 0; "nan" and "inf" forms give
// kParsedNoValue; an out-of-range magnitude gives the largest finite value of its sign or 0.
double ParseDoubleText(const char* text);
double ParseDoubleTextW(const WCHAR* text);
// A decimal integer: leading blanks, an optional sign, digits up to the first non-digit. No
// digits give 0; a value beyond the type's range is clamped to it.
int ParseIntText(const char* text);
int ParseIntTextW(const WCHAR* text);
LONGLONG ParseInt64Text(const char* text);
LONGLONG ParseInt64TextW(const WCHAR* text);
