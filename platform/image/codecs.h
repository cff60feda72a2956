// Encoders and pixel helpers shared by the imaging kit's codecs. Internal to platform/image.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/image/cximage.h"

namespace image_internal {

// Straight (b, g, r, a) to premultiplied BGRA and back.
inline std::uint32_t Premultiply(BYTE b, BYTE g, BYTE r, BYTE a) {
  auto mul = [a](BYTE c) { return static_cast<std::uint32_t>((c * a + 127) / 255); };
  return (static_cast<std::uint32_t>(a) << 24) | (mul(r) << 16) | (mul(g) << 8) | mul(b);
}
struct Straight {
  BYTE b, g, r, a;
};
inline Straight Unpremultiply(std::uint32_t p) {
  const BYTE a = static_cast<BYTE>(p >> 24);
  auto div = [a](std::uint32_t c) -> BYTE {
    if (a == 0) return 0;
    const std::uint32_t v = (c * 255 + a / 2) / a;
    return static_cast<BYTE>(v > 255 ? 255 : v);
  };
  return Straight{div(p & 0xFF), div((p >> 8) & 0xFF), div((p >> 16) & 0xFF), a};
}

// Checks a size against the kit's limits.
bool SizeAllowed(long long width, long long height, std::string& why);

bool EncodePng(const DecodedImage& image, std::vector<BYTE>& out, std::string& why);
bool EncodeJpeg(const DecodedImage& image, int quality, std::vector<BYTE>& out, std::string& why);
bool EncodeBmp(const DecodedImage& image, std::vector<BYTE>& out, std::string& why);

}  // namespace image_internal
