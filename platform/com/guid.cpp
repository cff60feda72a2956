/*
 * Converts GUIDs to and from braced text, leaving the digit and dash checks to
 * guid_detail::ParseBare.
 */
#include "platform/com/guid.h"

std::optional<GUID> ParseGuid(std::u16string_view text) {
  // The length is tested first because front and back are undefined on an empty view, and
  // ParseBare reads 36 units without a bound of its own.
  if (text.size() != 38 || text.front() != u'{' || text.back() != u'}') return std::nullopt;
  GUID g;
  if (!guid_detail::ParseBare(text.data() + 1, g)) return std::nullopt;
  return g;
}

std::u16string FormatGuid(const GUID& guid) {
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  std::u16string out;
  out.reserve(38);
  auto put = [&](std::uint64_t value, int digits) {
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out.push_back(kHex[(value >> shift) & 0xF]);
  };
  out.push_back(u'{');
  put(guid.Data1, 8);
  out.push_back(u'-');
  put(guid.Data2, 4);
  out.push_back(u'-');
  put(guid.Data3, 4);
  out.push_back(u'-');
  put(guid.Data4[0], 2);
  put(guid.Data4[1], 2);
  out.push_back(u'-');
  for (int i = 2; i < 8; ++i) put(guid.Data4[i], 2);
  out.push_back(u'}');
  return out;
}
