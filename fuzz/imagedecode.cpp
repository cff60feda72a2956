// Every image decoder over the same bytes: none may crash, hang or leak on any input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/image/cximage.h"

namespace {

// The decode straight into rows of the size the picture decoded at, with padding to each side
// of a row for the sanitizer to watch.
void DecodeIntoRows(const std::uint8_t* data, std::size_t size, const DecodedImage& decoded, bool png) {
  if (decoded.width <= 0 || decoded.height <= 0 || decoded.width > 1024 || decoded.height > 1024) return;
  const int stride = decoded.width + 3;
  std::vector<std::uint32_t> rows(static_cast<std::size_t>(stride) * decoded.height);
  std::string why;
  if (png) {
    DecodePngInto(data, size, rows.data(), decoded.width, decoded.height, stride, why);
  } else {
    DecodeJpegInto(data, size, rows.data(), decoded.width, decoded.height, stride, why);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  DecodedImage image;
  std::string why;
  DecodePng(data, size, image, why);
  DecodeIntoRows(data, size, image, true);
  DecodeJpeg(data, size, image, why);
  DecodeIntoRows(data, size, image, false);
  DecodeBmp(data, size, image, why);
  DecodeDib(data, size, false, image, why);
  DecodeDib(data, size, true, image, why);
  POINT hotspot;
  DecodeIco(data, size, image, why, &hotspot);
  return 0;
}
