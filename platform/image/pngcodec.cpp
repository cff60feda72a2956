// PNG through libpng's simplified interface (no setjmp in our code).
#include <png.h>

#include <cstring>

#include "platform/image/codecs.h"

using namespace image_internal;

namespace {

// Checks the signature and reads the header of a PNG in memory into image. False with why set
// when it is not a PNG or its header does not read (image then holds nothing to free).
bool BeginPngRead(const BYTE* data, size_t size, png_image& image, std::string& why) {
  // The size test comes first because png_sig_cmp reads eight bytes; a shorter buffer is refused
  // without being read.
  if (data == nullptr || size < 8 || png_sig_cmp(data, 0, 8) != 0) {
    why = "not a PNG";
    return false;
  }
  // libpng expects the control structure zeroed, with the version set, before the first call. The
  // callers leave it uninitialised, so this is where it becomes valid.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) {
    why = image.message;
    png_image_free(&image);
    return false;
  }
  return true;
}

}  // namespace

// The picture is built in two buffers: libpng writes straight BGRA bytes into one, and the loop
// premultiplies them into out.pixels. out is filled only after libpng has succeeded, so a failure
// leaves it empty.
bool DecodePng(const BYTE* data, size_t size, DecodedImage& out, std::string& why) {
  out = DecodedImage{};
  png_image image;
  if (!BeginPngRead(data, size, image, why)) return false;
  // Checked on the header alone, before any buffer is sized from these dimensions.
  if (!SizeAllowed(image.width, image.height, why)) {
    png_image_free(&image);
    return false;
  }
  // Must be read before the next line: the format set there has the alpha flag for any picture.
  const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  image.format = PNG_FORMAT_BGRA;
  // PNG_IMAGE_SIZE depends on the format just set: four bytes a pixel, so 10 x 5 needs 200.
  std::vector<BYTE> straight(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, straight.data(), 0, nullptr)) {
    why = image.message;
    png_image_free(&image);
    return false;
  }
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.pixels.resize(static_cast<size_t>(out.width) * out.height);
  for (size_t i = 0; i < out.pixels.size(); ++i) {
    const BYTE* p = &straight[i * 4];
    // Half-transparent pure red, bytes 0, 0, 255, 128, becomes 0x80800000.
    out.pixels[i] = Premultiply(p[0], p[1], p[2], p[3]);
  }
  out.alpha = alpha;
  png_image_free(&image);
  return true;
}

OpaqueDecode DecodePngInto(const BYTE* data, size_t size, std::uint32_t* rows, int width, int height, int stride,
                           std::string& why) {
  png_image image;
  if (!BeginPngRead(data, size, image, why)) return OpaqueDecode::Failed;
  // Tested before libpng gets the rows, so Unsuitable leaves them untouched and the caller can
  // still decode the same data with DecodePng.
  if (static_cast<long long>(image.width) != width || static_cast<long long>(image.height) != height ||
      (image.format & PNG_FORMAT_FLAG_ALPHA) != 0) {
    png_image_free(&image);
    return OpaqueDecode::Unsuitable;
  }
  // Without an alpha channel every pixel comes out at alpha 255: straight and premultiplied agree.
  image.format = PNG_FORMAT_BGRA;
  // libpng counts the row stride in components, not pixels: a stride of 100 pixels is passed as
  // 400. Being positive, it puts the top row first.
  if (!png_image_finish_read(&image, nullptr, rows, static_cast<png_int_32>(stride) * 4, nullptr)) {
    why = image.message;
    png_image_free(&image);
    return OpaqueDecode::Failed;
  }
  png_image_free(&image);
  return OpaqueDecode::Decoded;
}

namespace image_internal {

// src.pixels must hold width x height entries, since the byte buffer is sized from the dimensions
// but filled by the pixel count.
bool EncodePng(const DecodedImage& src, std::vector<BYTE>& out, std::string& why) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(src.width);
  image.height = static_cast<png_uint_32>(src.height);
  image.format = src.alpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
  const int channels = src.alpha ? 4 : 3;
  std::vector<BYTE> straight(static_cast<size_t>(src.width) * src.height * channels);
  for (size_t i = 0; i < src.pixels.size(); ++i) {
    // A picture without alpha is opaque, so its premultiplied channels already are the straight
    // ones and need no division.
    const Straight s = src.alpha ? Unpremultiply(src.pixels[i])
                                 : Straight{static_cast<BYTE>(src.pixels[i]), static_cast<BYTE>(src.pixels[i] >> 8),
                                            static_cast<BYTE>(src.pixels[i] >> 16), 255};
    BYTE* d = &straight[i * channels];
    d[0] = s.b;
    d[1] = s.g;
    d[2] = s.r;
    if (src.alpha) d[3] = s.a;
  }
  png_alloc_size_t bytes = 0;
  // With no memory given, this call only reports the needed size in bytes; the second call takes
  // that as the room available and sets it to the length written.
  if (!png_image_write_to_memory(&image, nullptr, &bytes, 0, straight.data(), 0, nullptr)) {
    why = image.message;
    return false;
  }
  out.resize(bytes);
  if (!png_image_write_to_memory(&image, out.data(), &bytes, 0, straight.data(), 0, nullptr)) {
    why = image.message;
    out.clear();
    return false;
  }
  out.resize(bytes);
  return true;
}

}  // namespace image_internal
