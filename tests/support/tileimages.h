// Real PNG and JPEG tiles for the map tests, made with the imaging kit, and pixel reading.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/image/cximage.h"

namespace tiles {

// Straight colour 0xRRGGBB with alpha into the kit's premultiplied BGRA.
inline std::uint32_t Premultiplied(std::uint32_t rgb, int alpha) {
  auto mul = [alpha](std::uint32_t c) { return (c * static_cast<std::uint32_t>(alpha) + 127) / 255; };
  return (static_cast<std::uint32_t>(alpha) << 24) | (mul((rgb >> 16) & 0xFF) << 16) | (mul((rgb >> 8) & 0xFF) << 8) |
         mul(rgb & 0xFF);
}

// An image whose pixel (x, y) has colour(x, y) (0xRRGGBB) and alpha(x, y).
template <typename Colour>
CxImage Make(int width, int height, Colour colour, int alpha = 255) {
  CxImage image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.SetPixel(x, y, Premultiplied(colour(x, y), alpha));
  }
  return image;
}

inline std::vector<BYTE> Encode(const CxImage& image, DWORD type = CXIMAGE_FORMAT_PNG) {
  std::vector<BYTE> out;
  image.Encode(type, out);
  return out;
}

inline std::vector<BYTE> SolidPng(std::uint32_t rgb, int alpha = 255) {
  return Encode(Make(256, 256, [rgb](int, int) { return rgb; }, alpha));
}

// COLORREF 0x00BBGGRR of an 0xRRGGBB colour.
inline COLORREF Ref(std::uint32_t rgb) {
  return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

inline bool Near(COLORREF a, COLORREF b, int tolerance = 6) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (d > tolerance || d < -tolerance) return false;
  }
  return true;
}

// A memory DC with a width x height bitmap; released by the destructor.
class Canvas {
 public:
  Canvas(int width, int height) {
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateCompatibleBitmap(dc_, width, height);
    old_ = SelectObject(dc_, bitmap_);
  }
  ~Canvas() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  HDC dc() const { return dc_; }
  COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }

 private:
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

}  // namespace tiles
