// Tile keys and URL templates: ParseTileKey on any UTF-16 text, and any template filled for a
// tile, session id and bundle the input picks. A parsed key stays within its map name's
// capacity; a filled template is -1 with an empty output or fits its buffer without control
// bytes. Nothing may crash or leak.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "map/tilerequests.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  // Bytes 0-7: zoom, x, y, bundle; the rest is the key (as UTF-16 units) and the template.
  const int zoom = static_cast<std::int8_t>(data[0]);
  const int x = static_cast<int>(data[1] << 8 | data[2]) - 256;
  const int y = static_cast<int>(data[3] << 8 | data[4]);
  const BundleSettings bundle{1 + data[5] % 30, 1 + data[6] % 30, data[7]};
  const std::string rest(reinterpret_cast<const char*>(data + 8), size - 8);
  const std::size_t split = rest.find('\n');
  const std::string keyBytes = rest.substr(0, split);
  std::string pathTemplate = split == std::string::npos ? rest : rest.substr(split + 1);
  if (pathTemplate.find('\0') != std::string::npos) pathTemplate.resize(pathTemplate.find('\0'));

  std::u16string key;
  for (std::size_t i = 0; i + 1 < keyBytes.size(); i += 2) {
    key.push_back(static_cast<char16_t>(static_cast<unsigned char>(keyBytes[i]) | static_cast<unsigned char>(keyBytes[i + 1]) << 8));
  }
  if (key.find(u'\0') != std::u16string::npos) key.resize(key.find(u'\0'));
  constexpr int kNameCapacity = 51;
  WCHAR name[kNameCapacity + 1];
  name[kNameCapacity] = 0x7777;  // a guard unit past the capacity
  int parsedZoom = 0, parsedX = 0, parsedY = 0;
  bool isBundle = false;
  if (ParseTileKey(name, kNameCapacity, &parsedZoom, &parsedX, &parsedY, &isBundle, key.c_str())) {
    if (std::char_traits<char16_t>::length(name) >= static_cast<std::size_t>(kNameCapacity)) __builtin_trap();
  }
  if (name[kNameCapacity] != 0x7777) __builtin_trap();

  constexpr int kCapacity = 512;
  char out[kCapacity + 1];
  out[kCapacity] = 0x55;
  const int length = SubstituteTileTemplate(out, kCapacity, pathTemplate.c_str(), zoom, x, y,
                                            (data[5] & 0x80) != 0 ? "S-1" : nullptr, nullptr, bundle);
  if (out[kCapacity] != 0x55) __builtin_trap();
  if (length < 0) {
    if (out[0] != 0) __builtin_trap();
  } else {
    if (length >= kCapacity || static_cast<int>(std::strlen(out)) != length) __builtin_trap();
    for (int i = 0; i < length; ++i) {
      if (static_cast<unsigned char>(out[i]) < 0x20 || out[i] == 0x7F) __builtin_trap();
    }
  }
  return 0;
}
