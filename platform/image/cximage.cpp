/*
 * Holds a picture as premultiplied 32-bit pixels, top row first and without row padding, and moves
 * it between files, memory, bitmaps and device contexts. Load reads a file into memory and hands
 * it to Decode, which picks a codec by format; Save goes the other way through Encode. Decode,
 * Crop, Resample and CreateFromHBITMAP finish in Adopt, which replaces size, pixels, alpha flag
 * and format together. Decode, Load and CreateFromHBITMAP empty the picture first, so a failure
 * there leaves it empty, with the reason in error_.
 */
#include "platform/image/cximage.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

#include "platform/image/codecs.h"
#include "platform/win/codepage.h"

using namespace image_internal;

namespace {

// Lets File close its handle on every return path. The result of fclose is dropped here, so Save
// closes its file itself.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Counts up to the terminating zero, which the path must have. A null path is treated as an empty
// one.
std::string PathOf(const WCHAR* path) {
  std::u16string_view view;
  if (path != nullptr) {
    size_t n = 0;
    while (path[n] != 0) ++n;
    view = std::u16string_view(path, n);
  }
  return ToUtf8(view);
}

// Copies the pixels into the form the encoders take, leaving the picture itself unchanged.
DecodedImage AsDecoded(int width, int height, bool alpha, const std::vector<std::uint32_t>& pixels) {
  DecodedImage d;
  d.width = width;
  d.height = height;
  d.alpha = alpha;
  d.pixels = pixels;
  return d;
}

// A cairo surface over a copy of the pixels (the caller destroys it).
cairo_surface_t* SurfaceOf(int width, int height, const std::vector<std::uint32_t>& pixels) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s));
  // Cairo gives the stride in bytes; halving it twice gives pixels, the unit of the pointer
  // arithmetic below.
  const int stride = cairo_image_surface_get_stride(s) / 4;
  for (int y = 0; y < height; ++y) std::copy_n(&pixels[static_cast<size_t>(y) * width], width, data + y * stride);
  // Cairo must be told that the pixels were written behind its back.
  cairo_surface_mark_dirty(s);
  return s;
}

}  // namespace

// Starts as opaque black. A refused size leaves the picture empty and its reason is dropped, so
// callers have to test IsValid.
CxImage::CxImage(int width, int height) {
  std::string why;
  if (SizeAllowed(width, height, why)) {
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * height, 0xFF000000u);
  }
}

// Returns false so that a caller can record the reason and leave in one statement.
bool CxImage::Fail(const char* why) {
  error_ = why;
  return false;
}

// Takes over pixels, which must hold exactly width x height values, and clears the last error. It
// returns true so that callers can end with it.
bool CxImage::Adopt(int width, int height, std::vector<std::uint32_t> pixels, bool alpha, DWORD type) {
  width_ = width;
  height_ = height;
  pixels_ = std::move(pixels);
  alpha_ = alpha;
  type_ = type;
  error_.clear();
  return true;
}

bool CxImage::Decode(const BYTE* data, size_t size, DWORD type) {
  Destroy();
  // Resolved before decoding, so that the format stored with the picture is the detected one, not
  // unknown.
  if (type == CXIMAGE_FORMAT_UNKNOWN) type = DetectImageFormat(data, size);
  DecodedImage d;
  std::string why;
  bool ok = false;
  switch (type) {
    case CXIMAGE_FORMAT_PNG: ok = DecodePng(data, size, d, why); break;
    case CXIMAGE_FORMAT_JPG: ok = DecodeJpeg(data, size, d, why); break;
    case CXIMAGE_FORMAT_BMP: ok = DecodeBmp(data, size, d, why); break;
    case CXIMAGE_FORMAT_ICO: ok = DecodeIco(data, size, d, why); break;
    default: why = "unknown image format"; break;
  }
  if (!ok) {
    error_ = why;
    return false;
  }
  return Adopt(d.width, d.height, std::move(d.pixels), d.alpha, type);
}

// Decodes into the caller's rows instead of a picture of its own. The stride counts pixels, as the
// test against width shows. Unsuitable returned from here leaves rows and why untouched; BMP and
// ICO end that way too.
OpaqueDecode DecodeOpaqueInto(const BYTE* data, size_t size, DWORD type, std::uint32_t* rows, int width, int height,
                              int stride, std::string& why) {
  if (rows == nullptr || width <= 0 || height <= 0 || stride < width) return OpaqueDecode::Unsuitable;
  if (type == CXIMAGE_FORMAT_UNKNOWN) type = DetectImageFormat(data, size);
  switch (type) {
    case CXIMAGE_FORMAT_PNG: return DecodePngInto(data, size, rows, width, height, stride, why);
    case CXIMAGE_FORMAT_JPG: return DecodeJpegInto(data, size, rows, width, height, stride, why);
    default: return OpaqueDecode::Unsuitable;
  }
}

bool CxImage::Load(const WCHAR* path, DWORD type) {
  Destroy();
  File f(std::fopen(PathOf(path).c_str(), "rb"));
  if (!f) return Fail("cannot open the file");
  std::vector<BYTE> bytes;
  BYTE chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f.get())) > 0) {
    // Checked before appending, so the buffer never grows past the limit, whatever the file's
    // length.
    if (bytes.size() + n > kMaxFileBytes) return Fail("file too large");
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  // fread returns 0 both at the end and on an error; only ferror tells them apart.
  if (std::ferror(f.get())) return Fail("cannot read the file");
  return Decode(bytes.data(), bytes.size(), type);
}

// Clears out first, so an empty picture or an unsupported format leaves it empty. The codec's
// reason is dropped, as this const method does not set error_.
bool CxImage::Encode(DWORD type, std::vector<BYTE>& out) const {
  out.clear();
  if (!IsValid()) return false;
  const DecodedImage d = AsDecoded(width_, height_, alpha_, pixels_);
  std::string why;
  switch (type) {
    case CXIMAGE_FORMAT_PNG: return EncodePng(d, out, why);
    case CXIMAGE_FORMAT_JPG: return EncodeJpeg(d, jpegQuality_, out, why);
    case CXIMAGE_FORMAT_BMP: return EncodeBmp(d, out, why);
    default: return false;
  }
}

// Encodes before opening, so a picture that cannot be encoded does not truncate an existing file.
bool CxImage::Save(const WCHAR* path, DWORD type) const {
  std::vector<BYTE> bytes;
  if (!Encode(type, bytes)) return false;
  File f(std::fopen(PathOf(path).c_str(), "wb"));
  if (!f) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size();
  // Buffered bytes may reach the disk only at the close, so its result counts as well. release()
  // keeps File from closing the handle twice, and testing written last means the close happens
  // even after a short write.
  return std::fclose(f.release()) == 0 && written;
}

std::uint32_t CxImage::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

// Writes outside the picture are ignored. alpha_ is only ever switched on here: painting the last
// translucent pixel opaque does not clear it.
void CxImage::SetPixel(int x, int y, std::uint32_t premultiplied) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * width_ + x] = premultiplied;
  if ((premultiplied >> 24) != 0xFF) alpha_ = true;
}

COLORREF CxImage::GetPixelColor(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
  // Gives the straight colour, without its alpha; a fully transparent pixel comes out as black.
  const Straight s = Unpremultiply(GetPixel(x, y));
  return RGB(s.r, s.g, s.b);
}

// Clamps the rectangle to the picture, so left -5 and right 10 give 10 columns, not 15. If nothing
// remains, neither picture is changed.
bool CxImage::Crop(int left, int top, int right, int bottom, CxImage* dest) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, width_);
  bottom = std::min(bottom, height_);
  if (!IsValid() || left >= right || top >= bottom) return false;
  const int w = right - left;
  const int h = bottom - top;
  // The part is built apart from pixels_, because the target may be this very picture.
  std::vector<std::uint32_t> part(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    std::copy_n(&pixels_[static_cast<size_t>(top + y) * width_ + left], w, &part[static_cast<size_t>(y) * w]);
  }
  CxImage& target = dest != nullptr ? *dest : *this;
  return target.Adopt(w, h, std::move(part), alpha_, type_);
}

bool CxImage::Resample(int width, int height, int mode, CxImage* dest) {
  std::string why;
  if (!IsValid() || !SizeAllowed(width, height, why)) return false;
  cairo_surface_t* src = SurfaceOf(width_, height_, pixels_);
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(out);
  cairo_scale(cr, static_cast<double>(width) / width_, static_cast<double>(height) / height_);
  cairo_set_source_surface(cr, src, 0, 0);
  // Filter and extend belong to the source pattern, so they are set after the source is.
  cairo_pattern_set_filter(cairo_get_source(cr), mode == 0 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
  // Without padding, samples beyond the border would be transparent and fade the edges.
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  // Replaces the target instead of blending over it, so translucent pixels keep their alpha.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(out);
  std::vector<std::uint32_t> scaled(static_cast<size_t>(width) * height);
  const auto* data = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(out));
  const int stride = cairo_image_surface_get_stride(out) / 4;
  for (int y = 0; y < height; ++y) std::copy_n(data + y * stride, width, &scaled[static_cast<size_t>(y) * width]);
  cairo_surface_destroy(out);
  cairo_surface_destroy(src);
  CxImage& target = dest != nullptr ? *dest : *this;
  const bool alpha = alpha_;
  const DWORD type = type_;
  return target.Adopt(width, height, std::move(scaled), alpha, type);
}

// Copies the pixels into a new bitmap that the caller must delete; null when the picture is empty
// or the bitmap cannot be made.
HBITMAP CxImage::MakeBitmap() const {
  if (!IsValid()) return nullptr;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width_;
  // A negative height makes the rows run top to bottom like pixels_, and 32-bit rows have no
  // padding, so one copy below covers them all.
  info.bmiHeader.biHeight = -height_;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap == nullptr) return nullptr;
  std::copy(pixels_.begin(), pixels_.end(), static_cast<std::uint32_t*>(bits));
  return bitmap;
}

// Returns 1 when drawn and 0 otherwise. A cx or cy of 0 or less means the picture's own size on
// that side. Only a stretched picture needs the temporary bitmap and DC.
long CxImage::Draw(HDC dc, long x, long y, long cx, long cy, const RECT* clip, bool /*smooth*/) const {
  if (!IsValid() || GetObjectType(dc) == 0) return 0;
  if (cx <= 0) cx = width_;
  if (cy <= 0) cy = height_;
  if (cx == width_ && cy == height_) {
    // At its own size the picture blends straight from its pixels.
    std::optional<DcStateGuard> guard;
    if (clip != nullptr) {
      guard.emplace(dc);
      IntersectClipRect(dc, clip->left, clip->top, clip->right, clip->bottom);
    }
    return AlphaBlendPixels(dc, static_cast<int>(x), static_cast<int>(y), pixels_.data(), width_, height_, width_,
                            alpha_)
               ? 1
               : 0;
  }
  HBITMAP bitmap = MakeBitmap();
  HDC source = CreateDCOnBitmap(bitmap);
  long drawn = 0;
  if (source != nullptr) {
    DcStateGuard guard(dc);
    if (clip != nullptr) IntersectClipRect(dc, clip->left, clip->top, clip->right, clip->bottom);
    // The per-pixel alpha flag is set only for pictures marked as having alpha.
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, static_cast<BYTE>(alpha_ ? AC_SRC_ALPHA : 0)};
    drawn = AlphaBlend(dc, static_cast<int>(x), static_cast<int>(y), static_cast<int>(cx), static_cast<int>(cy),
                       source, 0, 0, width_, height_, blend)
                ? 1
                : 0;
    // The DC goes before the bitmap it was made on.
    DeleteDC(source);
  }
  DeleteObject(bitmap);
  return drawn;
}

// Copies the pixels, so the bitmap stays the caller's. The format becomes unknown, since no file
// was read.
bool CxImage::CreateFromHBITMAP(HBITMAP bitmap) {
  Destroy();
  int w = 0, h = 0, stride = 0;
  const std::uint32_t* px = GetBitmapPixels(bitmap, &w, &h, &stride);
  if (px == nullptr || w <= 0 || h <= 0) return Fail("not a colour bitmap");
  std::vector<std::uint32_t> copy(static_cast<size_t>(w) * h);
  bool alpha = false;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = px[y * stride + x];
      // One pixel below full alpha is enough to mark the whole picture.
      alpha = alpha || (p >> 24) != 0xFF;
      copy[static_cast<size_t>(y) * w + x] = p;
    }
  }
  return Adopt(w, h, std::move(copy), alpha, CXIMAGE_FORMAT_UNKNOWN);
}

// Empties the picture but leaves error_ as it was. clear() alone would keep the memory, hence the
// request to shrink.
bool CxImage::Destroy() {
  width_ = 0;
  height_ = 0;
  alpha_ = false;
  type_ = CXIMAGE_FORMAT_UNKNOWN;
  pixels_.clear();
  pixels_.shrink_to_fit();
  return true;
}
