// Reading and writing the fields of server packets for the handlers of this layer: splitting a
// line into all its fields, wire texts (escaped UTF-8) into bounded UTF-16 texts, numbers read
// the C runtime's way (no number gives 0) but independent of the locale and without overflow.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/wintypes.h"

namespace MapObjects {

// Every field of the line, split in place (the pointers point into the line).
std::vector<char*> SplitAllFields(char* line);
// At most maxFields fields; the last keeps the rest.
std::vector<char*> SplitAtMost(char* line, int maxFields);

// The field as UTF-16, cut to capacity - 1 units; unescaped first (in place) when asked.
std::u16string WireText(char* field, int capacity, bool unescape);

// Leading decimal integer (optional sign, leading blanks); 0 when none; clamped to the range.
std::int32_t WireInt(const char* field);
LONGLONG WireInt64(const char* field);
// Leading decimal real; 0 when none.
double WireDouble(const char* field);
// True for a non-empty text of the digits 0 to 9 only.
bool AllDigits(const char* text);

// A wide text as UTF-8 cut to maxBytes for a request line, escaped when escape is set.
std::string Utf8Field(const WCHAR* text, int maxBytes, bool escape);

}  // namespace MapObjects
