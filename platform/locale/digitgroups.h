// Digit grouping of the number formatters: the integer digits of a number with the thousands
// separator between the groups that a number form's grouping marks.
#pragma once

#include <string_view>

#include "platform/locale/boundedoutput.h"
#include "platform/win/wintypes.h"

// Puts the ASCII digits (most significant first) into out, the separator before each group
// boundary. grouping is the number form of NUMBERFMT: its decimal digits are the group sizes from
// the decimal point leftwards, the last one repeating, a 0 digit ending them without repetition
// (3 = 1,234,567; 32 = 12,34,567; 30 = 1234,567; 0 = no separators). A null separator puts none.
void PutGroupedDigits(BoundedOutput& out, std::string_view digits, UINT grouping, const WCHAR* separator);
