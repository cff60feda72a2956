// Packet fields: counting and splitting comma-separated packet texts in place, escaping a field
// before it goes into a packet and unescaping it after it was split out, and the Base64 encoder
// for HTTP Basic credentials.
//
// Field escapes (a backslash and one letter): backslash -> "\b", comma -> "\v", and a CR LF pair,
// a lone CR or a lone LF -> "\r". Unescaping turns "\r" into CR LF.
//
// All operations work on caller buffers; none allocates, logs or throws. A split writes
// terminators over the delimiters it uses, so the field pointers point into the split text and
// are valid only as long as it is.
#pragma once

#include "platform/win/wintypes.h"

// 1 + the number of delimiter units in the text (an empty or null text gives 1).
int CountFields(const char* text, char delimiter);
int CountFieldsW(const WCHAR* text, WCHAR delimiter);

// 1 + the number of positions at which the delimiter text begins; every position is tested, so
// overlapping occurrences all count. An empty or null delimiter gives 1.
int CountFieldsByString(const char* text, const char* delimiter);

// Splits the text in place into at most maxFields fields; the last field keeps the rest of the
// text, delimiters included. Returns the number of fields stored (at least 1), or 0 without
// writing when the array, the text or maxFields < 1 leaves nothing to store.
int SplitFields(char** fields, int maxFields, char* text, char delimiter);
int SplitFieldsW(WCHAR** fields, int maxFields, WCHAR* text, WCHAR delimiter);
// SplitFields, telling too whether the text was plain ASCII (PlainAsciiLength): its length
// then, else -1 (-1 too when nothing was split).
int SplitPlainFields(char** fields, int maxFields, char* text, char delimiter, int* plainLength);

// As SplitFields, at every position where the delimiter text begins (the scan resumes at the next
// position, not behind the delimiter). An empty or null delimiter leaves the text whole.
int SplitFieldsByString(char** fields, int maxFields, char* text, const char* delimiter);

// Escaped copy of source into dest (capacity in units with the terminator); returns its length.
// The copy stops, terminated, when it holds capacity - 1 units: an escape that does not fit whole
// is cut after its backslash. Capacity below 1, or dest equal to source, returns 0 without
// writing; a null source gives the empty text.
int EscapeField(char* dest, int capacity, const char* source);
int EscapeFieldW(WCHAR* dest, int capacity, const WCHAR* source);

// Unescapes in place ("\v" -> comma, "\b" -> backslash, "\r" -> CR LF); a backslash before any
// other unit or before the terminator is kept. Returns the new length (0 for a null text).
int UnescapeField(char* text);
int UnescapeFieldW(WCHAR* text);

// A numeric field as strtod reads it in the C locale (leading blanks, sign, decimal and hexadecimal
// forms, infinity and NaN; the longest valid prefix; 0 for none), whatever the process locale: the
// server always writes a point. A plain decimal number takes a fast path with the same result.
double FieldToDouble(const char* text);
// A numeric field as strtol reads it in base 10 (leading blanks, sign, the longest digit prefix,
// clamped to the long range; 0 for none), with a fast path for plain digits.
long FieldToLong(const char* text);

// Standard Base64 (RFC 4648 section 4: A-Z, a-z, 0-9, "+", "/", "=" padding, no line breaks).
class Base64Coding {
 public:
  virtual ~Base64Coding() = default;

  // Units needed for the text of length input bytes, terminator included.
  static constexpr long long EncodedCapacity(int length) { return (static_cast<long long>(length) + 2) / 3 * 4 + 1; }

  // Writes the Base64 text of data[0..length) and a terminator into output. Returns false and
  // writes nothing when the capacity is below EncodedCapacity(length), the length is negative or
  // data is null with a non-zero length.
  virtual bool Encode(const BYTE* data, int length, char* output, int capacity);
};
