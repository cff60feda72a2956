// GUIDs: the 128-bit identifiers of classes, interfaces and libraries, their text form
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (parsed ignoring case, formatted upper-case) and
// compile-time literals.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/win/wintypes.h"

struct GUID {
  std::uint32_t Data1 = 0;
  std::uint16_t Data2 = 0;
  std::uint16_t Data3 = 0;
  std::uint8_t Data4[8] = {};

  friend constexpr bool operator==(const GUID& a, const GUID& b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
    for (int i = 0; i < 8; ++i) {
      if (a.Data4[i] != b.Data4[i]) return false;
    }
    return true;
  }
};
using IID = GUID;
using CLSID = GUID;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

inline constexpr IID IID_NULL{};

namespace guid_detail {
constexpr int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Parses the 36 units "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX" at text; false on any other shape.
template <class Char>
constexpr bool ParseBare(const Char* text, GUID& out) {
  constexpr int kDashes[] = {8, 13, 18, 23};
  std::uint8_t bytes[16] = {};
  int nibble = 0;
  for (int i = 0; i < 36; ++i) {
    bool dash = i == kDashes[0] || i == kDashes[1] || i == kDashes[2] || i == kDashes[3];
    if (dash) {
      if (text[i] != '-') return false;
      continue;
    }
    int v = HexValue(static_cast<char16_t>(text[i]));
    if (v < 0) return false;
    bytes[nibble / 2] = static_cast<std::uint8_t>((bytes[nibble / 2] << 4) | v);
    ++nibble;
  }
  out.Data1 = (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
              bytes[3];
  out.Data2 = static_cast<std::uint16_t>((bytes[4] << 8) | bytes[5]);
  out.Data3 = static_cast<std::uint16_t>((bytes[6] << 8) | bytes[7]);
  for (int i = 0; i < 8; ++i) out.Data4[i] = bytes[8 + i];
  return true;
}
}  // namespace guid_detail

// A GUID from a literal without braces, checked at compile time: MakeGuid("0002...-0046").
consteval GUID MakeGuid(const char (&text)[37]) {
  GUID g;
  if (!guid_detail::ParseBare(text, g)) throw "malformed GUID literal";
  return g;
}

// "{...}" with exactly 38 units, hex digits in either case; nothing else is accepted.
std::optional<GUID> ParseGuid(std::u16string_view text);
// Upper-case text with braces, 38 units.
std::u16string FormatGuid(const GUID& guid);
