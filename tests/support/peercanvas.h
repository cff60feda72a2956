// The canvas the peer tests paint into: a memory DC with a colour bitmap selected, its pixels
// read back. Create after the drawing lock is made, Free before it goes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/gdi/gdi.h"

class PeerCanvas {
 public:
  PeerCanvas(int width, int height) : width_(width), height_(height) {}
  explicit PeerCanvas(int size) : PeerCanvas(size, size) {}
  void Create() {
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateCompatibleBitmap(nullptr, width_, height_);
    old_ = SelectObject(dc_, bitmap_);
  }
  void Free() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC Dc() const { return dc_; }
  void FillWhite() {
    const RECT all{0, 0, width_, height_};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  std::uint32_t Pixel(int x, int y) const {
    int w = 0, h = 0, stride = 0;
    return GetBitmapPixels(bitmap_, &w, &h, &stride)[y * stride + x];
  }
  // Pixels of the box (clipped to the canvas) within the tolerance of the colour in every channel.
  int CountNear(const RECT& box, int r, int g, int b, int tolerance) const {
    int n = 0;
    for (int y = std::max<int>(0, box.top); y < std::min<int>(height_, box.bottom); ++y) {
      for (int x = std::max<int>(0, box.left); x < std::min<int>(width_, box.right); ++x) {
        const std::uint32_t p = Pixel(x, y);
        const int pr = (p >> 16) & 0xFF, pg = (p >> 8) & 0xFF, pb = p & 0xFF;
        n += std::abs(pr - r) <= tolerance && std::abs(pg - g) <= tolerance && std::abs(pb - b) <= tolerance ? 1 : 0;
      }
    }
    return n;
  }

 private:
  int width_;
  int height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
};
