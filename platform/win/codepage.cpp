/*
 * Converts text between UTF-16 and either UTF-8 or a single-byte code page. Each bounded
 * conversion resolves the code page, picks a decoder and an encoder for it and hands both to one
 * loop, Convert, which passes characters through as code points and counts destination units. The
 * Windows-style entry points wrap this: they check the arguments, measure a terminated source and
 * reduce the outcome to one count. ToUtf8 and FromUtf8 run loops of their own over the same
 * decoders and encoders, growing a string instead of filling a buffer. The only state that changes
 * is the system code page, one atomic value.
 */
#include "platform/win/codepage.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <type_traits>

namespace {

constexpr char32_t kReplacement = 0xFFFD;
// The longest encoding of one character: four bytes of UTF-8. It sizes the temporaries, so an
// encoder passed to Convert must never write more units than this.
constexpr int kMaxEncodedUnits = 4;

std::atomic<UINT> g_systemCodePage{kDefaultSystemCodePage};

// Upper halves (0x80-0xFF) of the single-byte code pages. Bytes the code page leaves undefined map
// to the C1 control of the same value, so every byte converts and converts back unchanged.
using UpperHalf = std::array<char16_t, 128>;

constexpr UpperHalf MakeLatin1Upper() {
  UpperHalf table{};
  for (int i = 0; i < 128; ++i) table[i] = static_cast<char16_t>(0x80 + i);
  return table;
}

// Overwrites 27 of the 32 entries for 0x80-0x9F. The five bytes not listed (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) keep the C1 control that MakeLatin1Upper gave them, so the table must be filled
// before this runs.
constexpr void SetWindowsC1(UpperHalf& table) {
  constexpr std::array<std::pair<int, char16_t>, 27> kC1 = {{
      {0x80, 0x20AC}, {0x82, 0x201A}, {0x83, 0x0192}, {0x84, 0x201E}, {0x85, 0x2026}, {0x86, 0x2020},
      {0x87, 0x2021}, {0x88, 0x02C6}, {0x89, 0x2030}, {0x8A, 0x0160}, {0x8B, 0x2039}, {0x8C, 0x0152},
      {0x8E, 0x017D}, {0x91, 0x2018}, {0x92, 0x2019}, {0x93, 0x201C}, {0x94, 0x201D}, {0x95, 0x2022},
      {0x96, 0x2013}, {0x97, 0x2014}, {0x98, 0x02DC}, {0x99, 0x2122}, {0x9A, 0x0161}, {0x9B, 0x203A},
      {0x9C, 0x0153}, {0x9E, 0x017E}, {0x9F, 0x0178},
  }};
  for (auto [byte, unit] : kC1) table[byte - 0x80] = unit;
}

constexpr UpperHalf MakeWindows1252() {
  UpperHalf table = MakeLatin1Upper();
  SetWindowsC1(table);
  return table;
}

// 1254 is 1252 with eight entries changed. Replacing an entry also takes the old character away:
// byte 0xD0 now reads as U+011E, and U+00D0 has no byte left, so encoding it yields the default
// character.
constexpr UpperHalf MakeWindows1254() {
  UpperHalf table = MakeWindows1252();
  table[0x8E - 0x80] = 0x008E;  // not defined in 1254
  table[0x9E - 0x80] = 0x009E;
  table[0xD0 - 0x80] = 0x011E;
  table[0xDD - 0x80] = 0x0130;
  table[0xDE - 0x80] = 0x015E;
  table[0xF0 - 0x80] = 0x011F;
  table[0xFD - 0x80] = 0x0131;
  table[0xFE - 0x80] = 0x015F;
  return table;
}

constexpr UpperHalf kWindows1252 = MakeWindows1252();
constexpr UpperHalf kWindows1254 = MakeWindows1254();

// One step is enough, because SetACP never stores CP_ACP. Callers resolve once, before converting,
// so a SetACP on another thread cannot change the table halfway through a text.
UINT Resolve(UINT codePage) { return codePage == CP_ACP ? GetACP() : codePage; }

const UpperHalf* SingleByteTable(UINT codePage) {
  switch (codePage) {
    case CP_WINDOWS_1252: return &kWindows1252;
    case CP_WINDOWS_1254: return &kWindows1254;
    default: return nullptr;
  }
}

// A decoded character: its code point (kReplacement when invalid) and the source units it took.
struct Decoded {
  char32_t codePoint;
  int length;
  bool valid;
};

bool IsHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Needs n of at least 1. A high surrogate followed by anything but a low one takes a single unit,
// so the unit after it is decoded on its own. For the pair D83D DE00: 0x10000 + (0x3D << 10) +
// 0x200 = U+1F600.
Decoded DecodeUtf16(const WCHAR* s, int n) {
  char32_t u = s[0];
  if (IsHighSurrogate(u)) {
    if (n > 1 && IsLowSurrogate(s[1])) return {0x10000 + ((u - 0xD800) << 10) + (s[1] - 0xDC00), 2, true};
    return {kReplacement, 1, false};
  }
  if (IsLowSurrogate(u)) return {kReplacement, 1, false};
  return {u, 1, true};
}

// UTF-8 as the Unicode standard defines it (no overlong forms, no surrogates, at most U+10FFFF).
// An ill-formed sequence is replaced per maximal subpart: one U+FFFD for the bytes that began a
// valid sequence before it broke off, or for a single byte that cannot begin one.
Decoded DecodeUtf8(const char* text, int n) {
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  unsigned char b0 = s[0];
  if (b0 < 0x80) return {b0, 1, true};
  int more;
  // The range allowed for the next continuation byte. Some lead bytes narrow it for the second
  // byte only: E0 and F0 raise the lower bound to keep out overlong forms, ED lowers the upper
  // bound to keep out surrogates, and F4 does so to stay within U+10FFFF.
  unsigned char low = 0x80, high = 0xBF;
  char32_t cp;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    more = 1, cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    more = 2, cp = b0 & 0x0F;
    if (b0 == 0xE0) low = 0xA0;
    if (b0 == 0xED) high = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    more = 3, cp = b0 & 0x07;
    if (b0 == 0xF0) low = 0x90;
    if (b0 == 0xF4) high = 0x8F;
  } else {
    return {kReplacement, 1, false};
  }
  for (int i = 1; i <= more; ++i) {
    // The byte that breaks the sequence is not consumed: E2 82 41 fails at i = 2, so two bytes
    // become one U+FFFD and 41 is decoded next. The length is at least 1, which keeps the calling
    // loops moving.
    if (i >= n || s[i] < low || s[i] > high) return {kReplacement, i, false};
    cp = (cp << 6) | (s[i] & 0x3F);
    // From the third byte on, the full continuation range applies again.
    low = 0x80, high = 0xBF;
  }
  return {cp, more + 1, true};
}

// Writes one to four bytes and returns how many; out needs room for four. U+20AC takes the
// three-byte branch: E0|2, 80|2, 80|2C give E2 82 AC.
int EncodeUtf8(char32_t cp, char* out) {
  if (cp < 0x80) {
    out[0] = static_cast<char>(cp);
    return 1;
  }
  if (cp < 0x800) {
    out[0] = static_cast<char>(0xC0 | (cp >> 6));
    out[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (cp >> 12));
    out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (cp & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (cp >> 18));
  out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (cp & 0x3F));
  return 4;
}

int EncodeUtf16(char32_t cp, WCHAR* out) {
  if (cp < 0x10000) {
    out[0] = static_cast<WCHAR>(cp);
    return 1;
  }
  // The 20 bits left after the subtraction are split into two halves of ten: U+1F600 leaves
  // 0xF600, giving D800 + 3D and DC00 + 200, the pair D83D DE00.
  cp -= 0x10000;
  out[0] = static_cast<WCHAR>(0xD800 + (cp >> 10));
  out[1] = static_cast<WCHAR>(0xDC00 + (cp & 0x3FF));
  return 2;
}

// Searches the decoding table backwards, so both directions share one table. False leaves out
// untouched, and the caller supplies the substitute. kReplacement is in neither table, so an
// unpaired surrogate ends up as the substitute too.
bool EncodeSingleByte(const UpperHalf& table, char32_t cp, char* out) {
  if (cp < 0x80) {
    *out = static_cast<char>(cp);
    return true;
  }
  for (int i = 0; i < 128; ++i) {
    if (table[i] == cp) {
      *out = static_cast<char>(0x80 + i);
      return true;
    }
  }
  return false;
}

// The shared conversion loop: decode one character, encode it into a small temporary, and copy it
// only when it fits whole. Stops before the first invalid character when refuseInvalid is set.
// Every code page here maps ASCII (units below 0x80) to itself in one unit both ways, so runs of
// ASCII are copied unit by unit without the decoder.
template <typename From, typename To, typename Decode, typename Encode>
TextConversion Convert(const From* source, int sourceUnits, To* dest, int capacity, bool refuseInvalid,
                       Decode decode, Encode encode) {
  using UnsignedFrom = std::make_unsigned_t<From>;
  TextConversion result;
  int pos = 0;
  while (pos < sourceUnits) {
    // The cast matters where char is signed: without it, bytes from 0x80 up would be negative and
    // pass as ASCII.
    if (static_cast<UnsignedFrom>(source[pos]) < 0x80) {
      int end = pos;
      while (end < sourceUnits && static_cast<UnsignedFrom>(source[end]) < 0x80) ++end;
      // With a null dest the run is only counted and capacity plays no part. Otherwise a run may
      // be cut anywhere, since each unit is a whole character: "abcde" with capacity 3 writes
      // "abc" and returns units 3, complete false.
      if (dest != nullptr) {
        const int room = capacity - result.units;
        const int fits = end - pos < room ? end - pos : room;
        for (int i = 0; i < fits; ++i) dest[result.units + i] = static_cast<To>(source[pos + i]);
        if (fits < end - pos) {
          result.units += fits;
          return result;
        }
      }
      result.units += end - pos;
      pos = end;
      continue;
    }
    Decoded d = decode(source + pos, sourceUnits - pos);
    if (!d.valid) {
      // Stays false for the rest of the conversion, even when the input is replaced and the
      // conversion completes.
      result.valid = false;
      if (refuseInvalid) return result;
    }
    To encoded[kMaxEncodedUnits];
    int n = encode(d.codePoint, encoded);
    if (dest != nullptr) {
      // Checked before copying, so no partial character is written: with capacity 4, "ab" followed
      // by U+20AC stops at units 2, because three bytes do not fit in the two left.
      if (n > capacity - result.units) return result;
      std::memcpy(dest + result.units, encoded, sizeof(To) * static_cast<size_t>(n));
    }
    result.units += n;
    pos += d.length;
  }
  result.complete = true;
  return result;
}

TextConversion Refused() { return {0, false, false}; }

}  // namespace

UINT GetACP() { return g_systemCodePage.load(std::memory_order_relaxed); }

bool IsValidCodePage(UINT codePage) { return codePage == CP_UTF8 || SingleByteTable(codePage) != nullptr; }

bool SetACP(UINT codePage) {
  // CP_ACP has no table and so fails this test, which is what keeps GetACP from ever returning it.
  if (!IsValidCodePage(codePage)) return false;
  g_systemCodePage.store(codePage, std::memory_order_relaxed);
  return true;
}

TextConversion ConvertWideToCodePage(UINT codePage, DWORD flags, const WCHAR* source, int sourceUnits,
                                     char* dest, int capacity, const char* defaultChar, BOOL* usedDefaultChar) {
  // Cleared before the checks, so the caller's flag is defined even when the conversion is
  // refused.
  if (usedDefaultChar != nullptr) *usedDefaultChar = FALSE;
  if (sourceUnits < 0 || capacity < 0 || (source == nullptr && sourceUnits > 0)) return Refused();
  codePage = Resolve(codePage);
  bool refuseInvalid = (flags & WC_ERR_INVALID_CHARS) != 0;
  if (codePage == CP_UTF8) {
    return Convert(source, sourceUnits, dest, capacity, refuseInvalid, DecodeUtf16, EncodeUtf8);
  }
  const UpperHalf* table = SingleByteTable(codePage);
  if (table == nullptr) return Refused();
  // Only the first byte of defaultChar is used.
  char fallback = defaultChar != nullptr ? *defaultChar : '?';
  auto encode = [&](char32_t cp, char* out) {
    if (!EncodeSingleByte(*table, cp, out)) {
      *out = fallback;
      if (usedDefaultChar != nullptr) *usedDefaultChar = TRUE;
    }
    return 1;
  };
  return Convert(source, sourceUnits, dest, capacity, refuseInvalid, DecodeUtf16, encode);
}

TextConversion ConvertCodePageToWide(UINT codePage, DWORD flags, const char* source, int sourceBytes,
                                     WCHAR* dest, int capacity) {
  if (sourceBytes < 0 || capacity < 0 || (source == nullptr && sourceBytes > 0)) return Refused();
  codePage = Resolve(codePage);
  bool refuseInvalid = (flags & MB_ERR_INVALID_CHARS) != 0;
  if (codePage == CP_UTF8) {
    return Convert(source, sourceBytes, dest, capacity, refuseInvalid, DecodeUtf8, EncodeUtf16);
  }
  const UpperHalf* table = SingleByteTable(codePage);
  if (table == nullptr) return Refused();
  // Every byte has an entry in the table, so this decoder never reports invalid input and
  // MB_ERR_INVALID_CHARS has no effect for the single-byte code pages.
  auto decode = [table](const char* s, int) {
    auto byte = static_cast<unsigned char>(*s);
    return Decoded{byte < 0x80 ? char32_t{byte} : char32_t{(*table)[byte - 0x80]}, 1, true};
  };
  return Convert(source, sourceBytes, dest, capacity, refuseInvalid, decode, EncodeUtf16);
}

namespace {

template <typename Unit>
int MeasureWithTerminator(const Unit* text) {
  int n = 0;
  while (text[n] != 0) ++n;
  return n + 1;
}

// The Windows calling convention around a bounded conversion.
template <typename From, typename To, typename Run>
int WindowsConvert(const From* source, int sourceLength, To* dest, int destSize, Run run) {
  if (source == nullptr || sourceLength == 0 || sourceLength < -1 || destSize < 0) return 0;
  if (destSize > 0 && dest == nullptr) return 0;
  // The terminator counts as a source unit, so it is converted with the text and included in the
  // result: U+00E9 and its zero measure 3 bytes in UTF-8.
  if (sourceLength == -1) sourceLength = MeasureWithTerminator(source);
  // A size of 0 becomes a null dest, which is what switches Convert to measuring.
  TextConversion r = run(source, sourceLength, destSize == 0 ? nullptr : dest, destSize);
  // An incomplete conversion becomes 0, although dest may already hold the characters that fitted.
  if (!r.complete) return 0;
  return r.units;
}

}  // namespace

int WideCharToMultiByte(UINT codePage, DWORD flags, const WCHAR* source, int sourceLength, char* dest,
                        int destSize, const char* defaultChar, BOOL* usedDefaultChar) {
  return WindowsConvert(source, sourceLength, dest, destSize, [&](const WCHAR* s, int n, char* d, int cap) {
    return ConvertWideToCodePage(codePage, flags, s, n, d, cap, defaultChar, usedDefaultChar);
  });
}

int MultiByteToWideChar(UINT codePage, DWORD flags, const char* source, int sourceLength, WCHAR* dest,
                        int destSize) {
  return WindowsConvert(source, sourceLength, dest, destSize, [&](const char* s, int n, WCHAR* d, int cap) {
    return ConvertCodePageToWide(codePage, flags, s, n, d, cap);
  });
}

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    if (text[pos] < 0x80) {  // ASCII stays one byte
      out.push_back(static_cast<char>(text[pos++]));
      continue;
    }
    // Four units are enough for any character, and the cap keeps the length within int for very
    // long texts.
    Decoded d = DecodeUtf16(text.data() + pos, static_cast<int>(std::min<size_t>(text.size() - pos, kMaxEncodedUnits)));
    char encoded[kMaxEncodedUnits];
    out.append(encoded, static_cast<size_t>(EncodeUtf8(d.codePoint, encoded)));
    pos += static_cast<size_t>(d.length);
  }
  return out;
}

std::u16string FromUtf8(std::string_view text) {
  std::u16string out;
  // Enough for any input, as no sequence gives more UTF-16 units than it has bytes: four bytes
  // give at most two.
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    Decoded d = DecodeUtf8(text.data() + pos, static_cast<int>(std::min<size_t>(text.size() - pos, kMaxEncodedUnits)));
    WCHAR encoded[2];
    out.append(encoded, static_cast<size_t>(EncodeUtf16(d.codePoint, encoded)));
    pos += static_cast<size_t>(d.length);
  }
  return out;
}
