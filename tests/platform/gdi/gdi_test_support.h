// A memory DC with its own colour bitmap, released at the end of the scope.
#pragma once

#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdiinternal.h"

class Canvas {
 public:
  Canvas(int width, int height, bool mono = false) {
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = mono ? CreateBitmap(width, height, 1, 1, nullptr) : CreateCompatibleBitmap(nullptr, width, height);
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
  HBITMAP bitmap() const { return bitmap_; }
  void Fill(COLORREF color, RECT r) const {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc_, &r, brush);
    DeleteObject(brush);
  }
  // Device pixel, whatever the viewport origin and clip.
  COLORREF At(int x, int y) const {
    int w = 0, h = 0, stride = 0;
    const std::uint32_t* px = GetBitmapPixels(bitmap_, &w, &h, &stride);
    if (px == nullptr) return GetMonoBit(bitmap_, x, y) == 1 ? RGB(255, 255, 255) : RGB(0, 0, 0);
    const std::uint32_t p = px[y * stride + x];
    return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
  }
  std::uint32_t Raw(int x, int y) const {
    int stride = 0;
    return GetBitmapPixels(bitmap_, nullptr, nullptr, &stride)[y * stride + x];
  }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

// Leak check: the test fails when it ends with more (or fewer) live GDI handles than it started.
class GdiLeakTest : public ::testing::Test {
 protected:
  void SetUp() override { before_ = GdiLiveObjectCount(); }
  void TearDown() override { EXPECT_EQ(GdiLiveObjectCount(), before_) << "GDI handles leaked"; }

 private:
  int before_ = 0;
};

// Runs body(name) with the drawing layer's eight-pixel kernels and again with its four- and
// one-pixel forms, so that a processor with the wide ones still tests the others.
template <typename Body>
void ForEachKernelWidth(Body&& body) {
  for (const bool wide : {true, false}) {
    gdi_internal::UseWideKernels(wide);
    body(wide ? "wide kernels" : "narrow kernels");
  }
  gdi_internal::UseWideKernels(true);
}
