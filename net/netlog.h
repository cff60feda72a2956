// Log lines of the network layer: texts built from pieces, error codes with their system text.
// Request texts are masked (MaskSecretsInRequestTextA) before they reach these calls.
#pragma once

#include <string>
#include <string_view>

#include "core/diagnosticlog.h"
#include "platform/win/wintypes.h"

namespace netlog {

void Write(LogLevel level, const WCHAR* file, const WCHAR* function, int line, std::u16string_view text);
// text + " " + code + " " + the code's system message.
void WriteError(const WCHAR* file, const WCHAR* function, int line, std::u16string_view text, DWORD code);
// A narrow text (UTF-8 or ASCII), masked for secrets first.
void WriteMasked(LogLevel level, const WCHAR* file, const WCHAR* function, int line, std::u16string_view prefix,
                 std::string_view narrow);

std::u16string Number(long long value);
std::u16string Widen(std::string_view ascii);

}  // namespace netlog
