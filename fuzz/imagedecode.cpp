// Every image decoder over the same bytes: none may crash, hang or leak on any input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/image/cximage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  DecodedImage image;
  std::string why;
  DecodePng(data, size, image, why);
  DecodeJpeg(data, size, image, why);
  DecodeBmp(data, size, image, why);
  DecodeDib(data, size, false, image, why);
  DecodeDib(data, size, true, image, why);
  POINT hotspot;
  DecodeIco(data, size, image, why, &hotspot);
  return 0;
}
