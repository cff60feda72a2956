// Texts of numbers, dates, durations and coordinates for the user, the compact date-times of
// packets, the fixed-format fields of requests and file names, and the text comparisons of the
// sorted lists.
//
// Every formatter writes into a caller's buffer of the given capacity (UTF-16 units, or bytes for
// the narrow ones, terminator included), always terminates when the capacity is at least 1, and
// cuts what does not fit. Numbers follow the user's locale (platform/locale/locale.h) through the
// stored locale number format; durations and coordinate labels take their words from the text
// table in the current language.
//
// Threads: UI thread (the stored number format and the text table are read without a lock).
#pragma once

#include "core/diagnosticlog.h"
#include "core/textbuilder.h"
#include "platform/win/wintypes.h"

enum COORDINATE_DISPLAY_FORMAT : int {
  CDF_DEGREES = 0,
  CDF_DEGREE_MINUTE_SECOND = 1,
  CDF_UNIVERSAL_TRANSVERSE_MERCATOR = 2,
};

inline constexpr int kPlainNumberCapacity = 128;     // FormatDoubleText's work buffer
inline constexpr int kAutomaticDecimals = -1;        // FormatLocaleNumber: decimals from the value
inline constexpr int kMaxAutomaticDecimals = 15;
inline constexpr int kSignificantDigits = 15;        // what automatic decimals keep of a value
inline constexpr int kDateTimeDigitsCapacity = 32;   // bytes callers pass to FormatDateTimeDigits
inline constexpr int kLogConcatCapacity = 800;       // LogWriteConcat: 799 units and the terminator

// ---- Numbers -------------------------------------------------------------------------------
// The value in the user's locale. decimals < 0: as many as the value has among its first 15
// significant digits (at most 15, trailing zeros dropped: 2.5 -> one, 3.0 -> none). Returns the
// units written with the terminator, 0 on failure (a NaN, an infinity, a magnitude of 2^63 or
// more, or no room: the output holds the empty text).
int FormatLocaleNumber(WCHAR* output, int capacity, double value, int decimals);
// Whether FormatLocaleNumber surely gives the value a text in capacity units (a text it makes
// is never empty): true only where the longest text the number format can make of it fits;
// false says nothing.
bool LocaleNumberFits(double value, int decimals, int capacity);
// The same text by way of the plain fixed-point text and the locale's number format; the
// definition FormatLocaleNumber's direct path follows (for comparison).
int FormatLocaleNumberByText(WCHAR* output, int capacity, double value, int decimals);
// Decimals among the first 15 significant digits of the value (14 minus the decimal exponent of
// the value rounded to 15 digits), from 0 to 15; 14 for 0, NaN and the infinities.
int SignificantDecimals(double value);
// Reads the locale number format again from the user's locale. The format is read on the first
// FormatLocaleNumber and kept; call this after the locale changed.
void ReadLocaleNumberFormat();
// The locale's decimal separator (read on first use, as FormatLocaleNumber reads it).
const WCHAR* LocaleDecimalSeparator();
// The plain digits of the value (FormatFixedDouble into 128 units, then copied): its length, 0
// when the text is empty or was cut.
int FormatDoubleText(WCHAR* output, int capacity, double value, int decimals, int width);

// ---- Dates, times and durations ------------------------------------------------------------
// The locale's short date, CR LF (lineBreak) or one blank, and the locale's time. Returns the
// length, or capacity - 1 when cut.
int FormatDateTime(const SYSTEMTIME& time, WCHAR* output, int capacity, bool lineBreak);
// The locale's time alone; the empty text for year 0. Returns the length.
int FormatTimeText(const SYSTEMTIME& time, WCHAR* output, int capacity);
// "1 hr 1 min", "-1 min 1 sec", "2 min" (compact) ...; the empty text for 0. Returns the length.
int FormatDuration(WCHAR* output, int capacity, LONGLONG seconds, bool compact);
// The same with the words of a language (a LANGUAGE_LIST value).
int FormatDuration(WCHAR* output, int capacity, LONGLONG seconds, bool compact, int language);

// The fourteen digits MMDDYYYYhhmmss. False, with the empty text, for a null time, year 0 or a
// capacity below 15; false for a null output.
bool FormatDateTimeDigits(char* output, int capacity, const SYSTEMTIME* time);
// Parses a compact date-time (ParseCompactDateTime) into a zeroed record and copies every member
// but the day of the week into *time. True even when the text does not parse (year 0 for a
// wrong length, year 1 for a text of the right length that does not validate); false only for a
// null output.
bool ParseSystemTime(SYSTEMTIME* time, const char* text);
// A packet date: 14 digits, YYYYMMDDhhmmss, or MMDDYYYYhhmmss when the first is "0" or "1",
// optionally followed by 3 digits of milliseconds. A null text or a length other than 14 or 17
// fails and leaves *time untouched; a text of the right length with a non-digit or a value out
// of range sets 0001-01-01 00:00:00.000 and fails. The day of the week is never touched.
bool ParseCompactDateTime(SYSTEMTIME* time, const char* text);

// True when a is strictly later than b (year to millisecond; the day of the week ignored).
bool IsSystemTimeLater(const SYSTEMTIME& a, const SYSTEMTIME& b);
bool IsSystemTimeEqual(const SYSTEMTIME& a, const SYSTEMTIME& b);
// Zeroes every member except the day of the week.
void ClearSystemTime(SYSTEMTIME& time);

// ---- Coordinates ---------------------------------------------------------------------------
// whole degrees = the angle truncated toward zero; minutes = floor(fraction x 60); seconds =
// (fraction x 60 - minutes) x 60. The three add up to the angle (negative minutes for negative
// angles).
void SplitDegrees(double angle, double* degrees, double* minutes, double* seconds);
// Degrees as a signed integer, minutes and whole seconds as two digits each, built from the
// magnitude of the angle; a negative angle puts "-" before the degrees ("-0" when they are 0).
void SplitDegreesToText(WCHAR* degreeText, WCHAR* minuteText, WCHAR* secondText, int capacity, double angle);
// One coordinate: empty for NaN or outside -360..360. CDF_DEGREE_MINUTE_SECOND: "038º 45' 09\""
// (a negative value: "-038º ..."), with the label "North: " / "East: "; otherwise the locale
// number with 6 decimals, with the label "Latitude: " / "Longitude: " and "º". Returns the length.
int FormatLatitude(WCHAR* output, int capacity, double degrees, bool label, int format);
int FormatLongitude(WCHAR* output, int capacity, double degrees, bool label, int format);
// A position: empty for NaN, a longitude outside -360..360 or a latitude outside -90..90.
// Returns the length.
int FormatCoordinates(WCHAR* output, int capacity, double longitude, double latitude, int format);

// ---- Fixed-format fields -------------------------------------------------------------------
// The narrow twin of PaddedInt::Format (capacity below 12: the empty text and -1).
int FormatIntField(char* output, int capacity, PaddedInt value);
// Formats into 128 bytes and appends: an empty text appends nothing and returns 0; a builder in
// overflow returns -1; a text that does not fit sets the overflow flag and returns -1.
int AppendIntField(TextBuilderA& builder, PaddedInt value);
// The text followed by blanks up to |width| units (at most capacity - 1). Returns the length.
int PadRightToWidth(WCHAR* output, int capacity, const WCHAR* text, int width);
// width - length fill units and then the text, when the text is shorter than width (at most
// capacity - 1); returns the width. Else the text (capacity - 1 when cut).
int PadLeftToWidth(WCHAR* output, int capacity, const WCHAR* text, int width, WCHAR fill);
// Digits of "0123456789abcdef" without leading zeros; radix 2..16. The length, or -1 when cut or
// for another radix (the empty text).
int UInt32ToTextRadix(WCHAR* output, int capacity, DWORD value, int radix);
int UInt64ToTextRadix(WCHAR* output, int capacity, ULONGLONG value, int radix);
// The first number padded by its width (0 none; below 0 blanks on the right; above 0 on the left
// with "0" when zeroPad, else blanks), then the second formatted the same way. Returns the length.
int FormatTwoPaddedNumbers(WCHAR* output, int capacity, ULONGLONG first, int firstWidth, bool firstZeroPad,
                           int firstRadix, DWORD second, int secondWidth, bool secondZeroPad, int secondRadix);

// LogWrite at INFO of text1 followed by text2, together cut to 799 units (text2 is dropped when
// text1 alone was cut).
void LogWriteConcat(DiagnosticLog* log, const WCHAR* file, const WCHAR* function, int line, const WCHAR* text1,
                    const WCHAR* text2);

// ---- Comparison of list texts --------------------------------------------------------------
// -1, 0 or 1. An empty text sorts after every non-empty one in both directions (two empty texts
// are equal); otherwise the user's locale compares ignoring case, reversed when not ascending.
// Null is the empty text.
int CompareTextNoCase(const WCHAR* a, const WCHAR* b, bool ascending);
// As CompareTextNoCase, except for texts made only of the digits 0 to 9: two of them compare by
// value (right-aligned in 50 places; longer ones compare equal); one of them against another
// non-empty text sorts before it when numbersFirst, else after it (both reversed when not
// ascending). An empty text still sorts last.
int CompareNaturalText(const WCHAR* a, const WCHAR* b, bool ascending, bool numbersFirst);
