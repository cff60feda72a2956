/*
 * Builds log texts from pieces and hands them to the diagnostic log; WriteError and WriteMasked
 * both end in Write, which applies the length limit.
 */
#include "net/netlog.h"

#include <vector>

#include "platform/win/codepage.h"

namespace netlog {

void Write(LogLevel level, const WCHAR* file, const WCHAR* function, int line, std::u16string_view text) {
  // The cut leaves one unit of kLogTextCapacity for the terminator, and the copy supplies the
  // terminator that a string_view need not have.
  std::u16string copy(text.substr(0, kLogTextCapacity - 1));
  LogWrite(GetDiagnosticLog(), level, file, function, line, copy.c_str());
}

void WriteError(const WCHAR* file, const WCHAR* function, int line, std::u16string_view text, DWORD code) {
  WCHAR message[kSystemMessageCapacity];
  FormatSystemError(message, kSystemMessageCapacity, code);
  std::u16string full(text);
  full += u" ";
  full += Number(code);
  full += u" ";
  full += message;
  Write(LOG_ERROR, file, function, line, full);
}

void WriteMasked(LogLevel level, const WCHAR* file, const WCHAR* function, int line, std::u16string_view prefix,
                 std::string_view narrow) {
  std::string source(narrow.substr(0, kLogTextCapacity * 2));
  // The extra 16 bytes keep the buffer non-empty even for an empty text.
  std::vector<char> masked(source.size() * 3 + 16);
  MaskSecretsInRequestTextA(masked.data(), static_cast<int>(masked.size()), source.c_str());
  std::u16string full(prefix);
  full += FromUtf8(masked.data());
  Write(level, file, function, line, full);
}

std::u16string Number(long long value) { return Widen(std::to_string(value)); }

std::u16string Widen(std::string_view ascii) {
  std::u16string out;
  out.reserve(ascii.size());
  // Going through unsigned char prevents sign extension: byte 0xE9 becomes 0x00E9, not 0xFFE9.
  for (char c : ascii) out += static_cast<char16_t>(static_cast<unsigned char>(c));
  return out;
}

}  // namespace netlog
