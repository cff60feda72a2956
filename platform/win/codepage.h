// Code pages: the process's system code page and the converters between it, UTF-8 and UTF-16.
// Supported code pages: CP_UTF8, 1252 and 1254 (own tables), with CP_ACP naming the system code
// page (a process setting, default 1254). Nothing here allocates except ToUtf8/FromUtf8.
//
// Conversions write whole characters only: when the destination runs out of room, it holds the
// characters that fitted and nothing of the one that did not. Without the error flags, invalid
// input is replaced (U+FFFD for ill-formed UTF-8 or an unpaired surrogate going to UTF-8, '?' or
// the caller's default character for a character the single-byte code page lacks), never refused.
// All functions are safe from any thread.
#pragma once

#include <string>
#include <string_view>

#include "platform/win/wintypes.h"

inline constexpr UINT CP_ACP = 0;
inline constexpr UINT CP_UTF8 = 65001;
inline constexpr UINT CP_WINDOWS_1252 = 1252;
inline constexpr UINT CP_WINDOWS_1254 = 1254;
inline constexpr UINT kDefaultSystemCodePage = CP_WINDOWS_1254;

// Refuse invalid input instead of replacing it.
inline constexpr DWORD MB_ERR_INVALID_CHARS = 0x00000008;
inline constexpr DWORD WC_ERR_INVALID_CHARS = 0x00000080;

// The system code page of this process (never CP_ACP).
UINT GetACP();
// Sets the system code page for the whole process; false (and no change) for an unsupported one.
bool SetACP(UINT codePage);
bool IsValidCodePage(UINT codePage);

// Outcome of a bounded conversion.
struct TextConversion {
  int units = 0;          // destination units written (or needed, when measuring)
  bool complete = false;  // the whole source was converted
  bool valid = true;      // no invalid input was met (replaced, or refused with an error flag)
};

// Converts sourceUnits units of UTF-16 (no terminator implied) to the code page, writing at most
// capacity bytes to dest (no terminator added). A null dest measures: units is the full length.
// With WC_ERR_INVALID_CHARS the conversion stops before the first invalid unit (valid false).
// An unsupported code page converts nothing: {0, false, false}.
TextConversion ConvertWideToCodePage(UINT codePage, DWORD flags, const WCHAR* source, int sourceUnits,
                                     char* dest, int capacity, const char* defaultChar = nullptr,
                                     BOOL* usedDefaultChar = nullptr);
// The reverse direction; a supplementary character needs two free units or is not written.
TextConversion ConvertCodePageToWide(UINT codePage, DWORD flags, const char* source, int sourceBytes,
                                     WCHAR* dest, int capacity);

// The Windows converters. sourceLength -1 converts up to and including the terminator. A
// destination size of 0 returns the size needed. Returns the units written, or 0 on failure
// (bad parameter, unsupported code page, destination too small -- then dest holds the whole
// characters that fitted, unterminated --, or invalid input with the error flag).
int WideCharToMultiByte(UINT codePage, DWORD flags, const WCHAR* source, int sourceLength, char* dest,
                        int destSize, const char* defaultChar, BOOL* usedDefaultChar);
int MultiByteToWideChar(UINT codePage, DWORD flags, const char* source, int sourceLength, WCHAR* dest,
                        int destSize);

// Edge helpers for file names, cairo and the terminal: invalid input becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);
