// JPEG through libjpeg; its errors leave the decoder by longjmp to the one setjmp here.
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/image/codecs.h"

// After our headers: jpeglib.h defines TRUE and FALSE as macros when they are not macros yet.
#include <jpeglib.h>

using namespace image_internal;

namespace {

struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void OnError(j_common_ptr info) {
  auto* err = reinterpret_cast<ErrorManager*>(info->err);
  (*info->err->format_message)(info, err->message);
  std::longjmp(err->jump, 1);
}

void OnMessage(j_common_ptr, int) {}

// The state a decode keeps across the setjmp: all of it lives outside the jumping frame's locals.
struct DecodeState {
  jpeg_decompress_struct info{};
  ErrorManager err{};
  std::vector<BYTE> row;
  bool created = false;
};

// Where the decoded rows go: a picture of its own, or rows of the caller's that take only a
// picture of their exact size.
struct RowTarget {
  DecodedImage* image = nullptr;
  std::uint32_t* rows = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;
  bool unsuitable = false;  // set when the caller's rows do not fit the picture; nothing written
};

// The scanlines into the target, converted to premultiplied BGRA. Called inside RunDecode's jump
// frame: a decoder error leaves it by longjmp, so it holds nothing that needs destroying.
void ReadRows(DecodeState& s, RowTarget& target) {
  const int width = static_cast<int>(s.info.output_width);
  const int height = static_cast<int>(s.info.output_height);
  std::uint32_t* rows = target.rows;
  int stride = target.stride;
  if (rows == nullptr) {
    target.image->width = width;
    target.image->height = height;
    target.image->pixels.resize(static_cast<size_t>(width) * height);
    rows = target.image->pixels.data();
    stride = width;
  }
  s.row.resize(static_cast<size_t>(width) * 3);
  while (s.info.output_scanline < s.info.output_height) {
    const int y = static_cast<int>(s.info.output_scanline);
    JSAMPROW samples[1] = {s.row.data()};
    if (jpeg_read_scanlines(&s.info, samples, 1) != 1) break;
    std::uint32_t* out = rows + static_cast<size_t>(y) * stride;
    for (int x = 0; x < width; ++x) {
      const BYTE* p = &s.row[static_cast<size_t>(x) * 3];
      out[x] = Premultiply(p[2], p[1], p[0], 255);
    }
  }
  // Rows the decoder gave none for are opaque black.
  for (int y = static_cast<int>(s.info.output_scanline); y < height; ++y) {
    std::fill_n(rows + static_cast<size_t>(y) * stride, width, 0xFF000000u);
  }
}

bool RunDecode(DecodeState& s, const BYTE* data, size_t size, RowTarget& target, std::string& why) {
  s.info.err = jpeg_std_error(&s.err.base);
  s.err.base.error_exit = OnError;
  s.err.base.emit_message = OnMessage;
  if (setjmp(s.err.jump) != 0) {
    why = s.err.message;
    return false;
  }
  jpeg_create_decompress(&s.info);
  s.created = true;
  jpeg_mem_src(&s.info, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(&s.info, TRUE) != JPEG_HEADER_OK) {
    why = "no JPEG header";
    return false;
  }
  if (!SizeAllowed(s.info.image_width, s.info.image_height, why)) return false;
  if (target.rows != nullptr && (static_cast<long long>(s.info.image_width) != target.width ||
                                 static_cast<long long>(s.info.image_height) != target.height)) {
    target.unsuitable = true;
    return false;
  }
  s.info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&s.info);
  if (s.info.output_components != 3) {
    why = "unsupported JPEG colour layout";
    return false;
  }
  ReadRows(s, target);
  jpeg_finish_decompress(&s.info);
  return true;
}

bool StartsAsJpeg(const BYTE* data, size_t size) {
  return data != nullptr && size >= 4 && data[0] == 0xFF && data[1] == 0xD8;
}

struct EncodeState {
  jpeg_compress_struct info{};
  ErrorManager err{};
  std::vector<BYTE> row;
  unsigned char* buffer = nullptr;
  unsigned long bytes = 0;
  bool created = false;
};

bool RunEncode(EncodeState& s, const DecodedImage& image, int quality, std::string& why) {
  s.info.err = jpeg_std_error(&s.err.base);
  s.err.base.error_exit = OnError;
  s.err.base.emit_message = OnMessage;
  if (setjmp(s.err.jump) != 0) {
    why = s.err.message;
    return false;
  }
  jpeg_create_compress(&s.info);
  s.created = true;
  jpeg_mem_dest(&s.info, &s.buffer, &s.bytes);
  s.info.image_width = static_cast<JDIMENSION>(image.width);
  s.info.image_height = static_cast<JDIMENSION>(image.height);
  s.info.input_components = 3;
  s.info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&s.info);
  jpeg_set_quality(&s.info, quality, TRUE);
  jpeg_start_compress(&s.info, TRUE);
  s.row.resize(static_cast<size_t>(image.width) * 3);
  while (s.info.next_scanline < s.info.image_height) {
    const size_t y = s.info.next_scanline;
    for (int x = 0; x < image.width; ++x) {
      // Translucent pixels are flattened onto black (what premultiplied colour is).
      const std::uint32_t p = image.pixels[y * image.width + x];
      s.row[x * 3] = static_cast<BYTE>(p >> 16);
      s.row[x * 3 + 1] = static_cast<BYTE>(p >> 8);
      s.row[x * 3 + 2] = static_cast<BYTE>(p);
    }
    JSAMPROW rows[1] = {s.row.data()};
    jpeg_write_scanlines(&s.info, rows, 1);
  }
  jpeg_finish_compress(&s.info);
  return true;
}

}  // namespace

bool DecodeJpeg(const BYTE* data, size_t size, DecodedImage& out, std::string& why) {
  out = DecodedImage{};
  if (!StartsAsJpeg(data, size)) {
    why = "not a JPEG";
    return false;
  }
  auto state = std::make_unique<DecodeState>();
  RowTarget target;
  target.image = &out;
  const bool ok = RunDecode(*state, data, size, target, why);
  if (state->created) jpeg_destroy_decompress(&state->info);
  if (!ok) out = DecodedImage{};
  return ok;
}

OpaqueDecode DecodeJpegInto(const BYTE* data, size_t size, std::uint32_t* rows, int width, int height, int stride,
                            std::string& why) {
  if (!StartsAsJpeg(data, size)) {
    why = "not a JPEG";
    return OpaqueDecode::Failed;
  }
  auto state = std::make_unique<DecodeState>();
  RowTarget target;
  target.rows = rows;
  target.width = width;
  target.height = height;
  target.stride = stride;
  const bool ok = RunDecode(*state, data, size, target, why);
  if (state->created) jpeg_destroy_decompress(&state->info);
  if (ok) return OpaqueDecode::Decoded;
  return target.unsuitable ? OpaqueDecode::Unsuitable : OpaqueDecode::Failed;
}

namespace image_internal {

bool EncodeJpeg(const DecodedImage& image, int quality, std::vector<BYTE>& out, std::string& why) {
  auto state = std::make_unique<EncodeState>();
  const bool ok = RunEncode(*state, image, quality, why);
  if (ok) out.assign(state->buffer, state->buffer + state->bytes);
  if (state->created) jpeg_destroy_compress(&state->info);
  std::free(state->buffer);
  return ok;
}

}  // namespace image_internal
