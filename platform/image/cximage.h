// The imaging kit: one decoded picture in memory, decoded from PNG (libpng), JPEG (libjpeg),
// BMP and ICO/CUR (own readers), cropped, resampled, drawn into a DC with its per-pixel alpha, and
// encoded back to PNG, JPEG or BMP.
//
// Pixels are 32-bit premultiplied BGRA (the drawing layer's layout), top row first. Decoders
// never trust the input: malformed or truncated data makes Decode return false with the image
// left empty and GetLastError telling why; no input crashes, loops or allocates beyond the limits
// below. An object belongs to one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"

enum ENUM_CXIMAGE_FORMATS : DWORD {
  CXIMAGE_FORMAT_UNKNOWN = 0,
  CXIMAGE_FORMAT_BMP = 1,
  CXIMAGE_FORMAT_JPG = 3,
  CXIMAGE_FORMAT_PNG = 4,
  CXIMAGE_FORMAT_ICO = 5,
};

class CxImage {
 public:
  // Images wider or taller than this, or with more pixels than kMaxPixels, are refused.
  static constexpr int kMaxSide = 16384;
  static constexpr long long kMaxPixels = 1LL << 24;
  // Files larger than this are not read.
  static constexpr size_t kMaxFileBytes = 64u << 20;
  static constexpr BYTE kDefaultJpegQuality = 90;

  CxImage() = default;
  // An opaque black image of the given size (empty when the size is refused).
  CxImage(int width, int height);

  // CXIMAGE_FORMAT_UNKNOWN picks the format from the data's signature.
  bool Decode(const BYTE* data, size_t size, DWORD type);
  // path is UTF-16; the format as for Decode.
  bool Load(const WCHAR* path, DWORD type);
  bool Encode(DWORD type, std::vector<BYTE>& out) const;
  bool Save(const WCHAR* path, DWORD type) const;

  bool IsValid() const { return width_ > 0 && height_ > 0; }
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  // True when the picture has an alpha channel (some pixel may be less than opaque).
  bool AlphaIsValid() const { return alpha_; }
  DWORD GetType() const { return type_; }
  const std::string& GetLastError() const { return error_; }
  void SetJpegQuality(BYTE quality) { jpegQuality_ = quality == 0 ? 1 : (quality > 100 ? 100 : quality); }
  BYTE GetJpegQuality() const { return jpegQuality_; }

  // Premultiplied BGRA of (x, y), 0 outside.
  std::uint32_t GetPixel(int x, int y) const;
  void SetPixel(int x, int y, std::uint32_t premultiplied);
  // Straight colour of (x, y) without alpha, CLR_INVALID outside.
  COLORREF GetPixelColor(int x, int y) const;
  const std::uint32_t* Pixels() const { return pixels_.data(); }
  std::uint32_t* Pixels() { return pixels_.data(); }

  // The part [left, right) x [top, bottom) (kept inside the image) into dest, or into this image
  // when dest is null. False when nothing of it lies inside.
  bool Crop(int left, int top, int right, int bottom, CxImage* dest = nullptr);
  // Scales to width x height: mode 0 nearest pixel, otherwise smooth. Into dest or this image.
  bool Resample(int width, int height, int mode = 1, CxImage* dest = nullptr);
  // Draws the image at (x, y), scaled to cx x cy when they are given (> 0), blending its alpha
  // over what the DC holds; clip (logical coordinates) limits what is touched. The DC's state is
  // left as it was. Returns 1 when drawn, 0 otherwise (empty image, bad DC).
  long Draw(HDC dc, long x = 0, long y = 0, long cx = -1, long cy = -1, const RECT* clip = nullptr,
            bool smooth = false) const;
  // A copy of the pixels of a colour bitmap (opaque unless the bitmap holds alpha).
  bool CreateFromHBITMAP(HBITMAP bitmap);
  // A new 32-bit bitmap holding the image (the caller deletes it); null when empty.
  HBITMAP MakeBitmap() const;

  bool Destroy();

 private:
  bool Fail(const char* why);
  bool Adopt(int width, int height, std::vector<std::uint32_t> pixels, bool alpha, DWORD type);

  int width_ = 0;
  int height_ = 0;
  bool alpha_ = false;
  DWORD type_ = CXIMAGE_FORMAT_UNKNOWN;
  BYTE jpegQuality_ = kDefaultJpegQuality;
  std::vector<std::uint32_t> pixels_;
  std::string error_;
};

// What a decode straight into a caller's rows did.
enum class OpaqueDecode {
  Decoded,     // the picture fills the rows
  Unsuitable,  // another size or an alpha channel: nothing written, decode it as a CxImage
  Failed,      // malformed data (why tells): the rows may be partly written
};
// Decodes a PNG or JPEG of exactly width x height without an alpha channel straight into rows
// (stride pixels apart, stride >= width): the opaque premultiplied BGRA pixels CxImage::Decode
// would hold. Other types are Unsuitable.
OpaqueDecode DecodeOpaqueInto(const BYTE* data, size_t size, DWORD type, std::uint32_t* rows, int width, int height,
                              int stride, std::string& why);

// The decoders and encoders behind CxImage, for the fuzz targets and tests. Each decoder fills
// width, height, pixels (premultiplied BGRA) and alpha, or returns false with why set.
struct DecodedImage {
  int width = 0;
  int height = 0;
  bool alpha = false;
  std::vector<std::uint32_t> pixels;
};
bool DecodePng(const BYTE* data, size_t size, DecodedImage& out, std::string& why);
bool DecodeJpeg(const BYTE* data, size_t size, DecodedImage& out, std::string& why);
OpaqueDecode DecodePngInto(const BYTE* data, size_t size, std::uint32_t* rows, int width, int height, int stride,
                           std::string& why);
OpaqueDecode DecodeJpegInto(const BYTE* data, size_t size, std::uint32_t* rows, int width, int height, int stride,
                            std::string& why);
bool DecodeBmp(const BYTE* data, size_t size, DecodedImage& out, std::string& why);
// A file without its 14-byte file header (the DIB as held in icons and bitmap resources).
bool DecodeDib(const BYTE* data, size_t size, bool iconMask, DecodedImage& out, std::string& why);
// The largest picture of an icon or cursor file; hotspot (may be null) gets a cursor's hot spot.
bool DecodeIco(const BYTE* data, size_t size, DecodedImage& out, std::string& why, POINT* hotspot = nullptr);

// The directory of an icon or cursor file (also a group icon or group cursor resource): the
// readers above and the window icons and X cursors choose their picture from it.
struct IconDirectoryEntry {
  int width = 0;   // 1 to 256 (a stored 0 means 256)
  int height = 0;  // likewise
  POINT hotspot{};  // a cursor's hot spot; 0, 0 in an icon
  std::uint32_t bytes = 0;
  std::uint32_t offset = 0;  // of the picture in the file; checked only when it is decoded
};
struct IconDirectory {
  bool cursor = false;
  std::vector<IconDirectoryEntry> entries;  // 1 to 256, in file order
};
// False (why set) unless the data starts with a reserved 0, type 1 (icon) or 2 (cursor) and 1 to
// 256 entries of 16 bytes that all lie within it.
bool ReadIconDirectory(const BYTE* data, size_t size, IconDirectory& directory, std::string& why);
// The entry's picture, a PNG or a DIB with its mask; false (why set) when it lies outside the data,
// is shorter than 8 bytes or does not decode.
bool DecodeIconPicture(const BYTE* data, size_t size, const IconDirectoryEntry& entry, DecodedImage& out,
                       std::string& why);
DWORD DetectImageFormat(const BYTE* data, size_t size);
