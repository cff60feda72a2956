// The one-pass masked picture draw against the two blits it stands for (the mask with SRCAND in
// black and white, then the picture with SRCPAINT, each through a DC of its own), pixel for pixel,
// over positions that clip, clip regions, a viewport origin, a monochrome target and DC colours
// other than black and white; and the calls it refuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gdi_test_support.h"

namespace {

constexpr int kDestWidth = 29, kDestHeight = 11;
constexpr int kWidth = 19, kHeight = 5;  // wider than a vector step, with a remainder
constexpr COLORREF kKey = RGB(255, 0, 255);

// The picture: the key colour in a scattered pattern, white, black and other colours elsewhere.
std::uint32_t PicturePixel(int x, int y) {
  if ((x * 7 + y * 3) % 5 == 0) return 0xFFFF00FFu;
  static const std::uint32_t kPixels[] = {0xFF123456u, 0xFFFFFFFFu, 0xFF000000u, 0xFF80FF01u, 0x80402010u};
  return kPixels[(x + y) % std::size(kPixels)];
}

// Destination pixels, some not opaque.
std::uint32_t DestPixel(int x, int y) {
  const std::uint32_t v = static_cast<std::uint32_t>(x * 37 + y * 91) * 2654435761u;
  return ((x + y) % 4 == 0 ? 0x80000000u : 0xFF000000u) | (v & 0x7F7F7Fu);
}

void FillPixels(HBITMAP bitmap, std::uint32_t (*pixel)(int, int)) {
  int w = 0, h = 0, stride = 0;
  std::uint32_t* px = GetBitmapPixels(bitmap, &w, &h, &stride);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) px[y * stride + x] = pixel(x, y);
  }
}

// Every pixel of a canvas, alpha included (monochrome ones as black or white).
std::vector<std::uint32_t> PixelsOf(const Canvas& canvas) {
  std::vector<std::uint32_t> out;
  for (int y = 0; y < kDestHeight; ++y) {
    for (int x = 0; x < kDestWidth; ++x) {
      const bool mono = GetBitmapPixels(canvas.bitmap(), nullptr, nullptr, nullptr) == nullptr;
      out.push_back(mono ? canvas.At(x, y) : canvas.Raw(x, y));
    }
  }
  return out;
}

// The picture and its mask (set where the picture holds the key colour), selected into no DC.
struct Picture {
  HBITMAP image = CreateCompatibleBitmap(nullptr, kWidth, kHeight);
  HBITMAP mask = CreateBitmap(kWidth, kHeight, 1, 1, nullptr);
  Picture() {
    FillPixels(image, PicturePixel);
    HDC from = CreateCompatibleDC(nullptr);
    HDC to = CreateCompatibleDC(nullptr);
    HGDIOBJ oldFrom = SelectObject(from, image);
    HGDIOBJ oldTo = SelectObject(to, mask);
    SetBkColor(from, kKey);
    BitBlt(to, 0, 0, kWidth, kHeight, from, 0, 0, SRCCOPY);
    SelectObject(from, oldFrom);
    SelectObject(to, oldTo);
    DeleteDC(from);
    DeleteDC(to);
  }
  ~Picture() {
    DeleteObject(image);
    DeleteObject(mask);
  }
};

struct Case {
  const char* name;
  int x, y;
  POINT viewport;
  std::vector<RECT> clip;  // device rectangles, joined; none for no clip
  bool mono;
};

const Case kCases[] = {
    {"inside", 4, 3, {0, 0}, {}, false},
    {"negative origin", -5, -2, {0, 0}, {}, false},
    {"past right and bottom", 20, 8, {0, 0}, {}, false},
    {"one pixel left at the corner", 28, 10, {0, 0}, {}, false},
    {"wholly outside", 40, 3, {0, 0}, {}, false},
    {"clip rectangle", 2, 2, {0, 0}, {{5, 3, 14, 9}}, false},
    {"clip of two parts", 2, 2, {0, 0}, {{0, 0, 7, 4}, {10, 4, 25, 11}}, false},
    {"viewport origin and clip", -1, 1, {3, 2}, {{0, 4, 17, 8}}, false},
    {"clip outside the picture", 2, 2, {0, 0}, {{0, 9, 29, 11}}, false},
    {"monochrome target", 4, 3, {0, 0}, {}, true},
    {"monochrome target, clipped", 15, -1, {0, 0}, {{16, 0, 29, 3}}, true},
};

void Prepare(const Canvas& dst, const Case& c) {
  if (c.mono) {
    // Black and white stripes.
    for (int x = 0; x < kDestWidth; x += 2) dst.Fill(RGB(255, 255, 255), {x, 0, x + 1, kDestHeight});
  } else {
    FillPixels(dst.bitmap(), DestPixel);
  }
  SetViewportOrgEx(dst.dc(), c.viewport.x, c.viewport.y, nullptr);
  if (!c.clip.empty()) {
    HRGN clip = CreateRectRgn(0, 0, 0, 0);
    for (const RECT& r : c.clip) {
      HRGN part = CreateRectRgnIndirect(&r);
      CombineRgn(clip, clip, part, RGN_OR);
      DeleteObject(part);
    }
    SelectClipRgn(dst.dc(), clip);
    DeleteObject(clip);
  }
  // Colours the masked draw must not use.
  SetTextColor(dst.dc(), RGB(10, 200, 30));
  SetBkColor(dst.dc(), RGB(90, 0, 170));
}

class MaskedDrawTest : public GdiLeakTest {};

TEST_F(MaskedDrawTest, OnePassDrawsWhatTheMaskAndPictureBlitsDraw) {
  ForEachKernelWidth([&](const char* kernels) {
    for (const Case& c : kCases) {
      Picture picture;
      Canvas expected(kDestWidth, kDestHeight, c.mono);
      Prepare(expected, c);
      {
        HDC image = CreateCompatibleDC(expected.dc());
        HDC mask = CreateCompatibleDC(expected.dc());
        HGDIOBJ oldImage = SelectObject(image, picture.image);
        HGDIOBJ oldMask = SelectObject(mask, picture.mask);
        const COLORREF text = SetTextColor(expected.dc(), RGB(0, 0, 0));
        const COLORREF back = SetBkColor(expected.dc(), RGB(255, 255, 255));
        BitBlt(expected.dc(), c.x, c.y, kWidth, kHeight, mask, 0, 0, SRCAND);
        BitBlt(expected.dc(), c.x, c.y, kWidth, kHeight, image, 0, 0, SRCPAINT);
        SetTextColor(expected.dc(), text);
        SetBkColor(expected.dc(), back);
        SelectObject(image, oldImage);
        SelectObject(mask, oldMask);
        DeleteDC(image);
        DeleteDC(mask);
      }

      Canvas actual(kDestWidth, kDestHeight, c.mono);
      Prepare(actual, c);
      EXPECT_TRUE(DrawMaskedBitmap(actual.dc(), c.x, c.y, picture.image, picture.mask)) << c.name;
      EXPECT_EQ(PixelsOf(actual), PixelsOf(expected)) << c.name << ", " << kernels;
      EXPECT_EQ(GetTextColor(actual.dc()), RGB(10, 200, 30)) << c.name;
      EXPECT_EQ(GetBkColor(actual.dc()), RGB(90, 0, 170)) << c.name;
    }
  });
}

TEST_F(MaskedDrawTest, RefusedCallsDrawNothing) {
  Canvas dst(kDestWidth, kDestHeight);
  FillPixels(dst.bitmap(), DestPixel);
  const std::vector<std::uint32_t> before = PixelsOf(dst);
  HBITMAP image = CreateCompatibleBitmap(nullptr, kWidth, kHeight);
  HBITMAP mask = CreateBitmap(kWidth, kHeight, 1, 1, nullptr);
  HBITMAP colourMask = CreateCompatibleBitmap(nullptr, kWidth, kHeight);
  HBITMAP smallMask = CreateBitmap(kWidth - 1, kHeight, 1, 1, nullptr);
  HBITMAP stale = CreateBitmap(kWidth, kHeight, 1, 1, nullptr);
  DeleteObject(stale);
  HDC holder = CreateCompatibleDC(nullptr);
  HBITMAP held = CreateCompatibleBitmap(nullptr, kWidth, kHeight);
  HGDIOBJ old = SelectObject(holder, held);

  const struct {
    const char* name;
    HDC dc;
    HBITMAP image, mask;
  } kRefused[] = {
      {"no DC", nullptr, image, mask},
      {"a bitmap for a DC", reinterpret_cast<HDC>(image), image, mask},
      {"no picture", dst.dc(), nullptr, mask},
      {"stale mask", dst.dc(), image, stale},
      {"colour mask", dst.dc(), image, colourMask},
      {"monochrome picture", dst.dc(), mask, mask},
      {"mask of another size", dst.dc(), image, smallMask},
      {"picture selected into a DC", dst.dc(), held, mask},
      {"the target itself", dst.dc(), dst.bitmap(), mask},
  };
  for (const auto& c : kRefused) {
    EXPECT_FALSE(DrawMaskedBitmap(c.dc, 0, 0, c.image, c.mask)) << c.name;
    EXPECT_EQ(PixelsOf(dst), before) << c.name;
  }
  SelectObject(holder, old);
  DeleteDC(holder);
  for (HBITMAP b : {image, mask, colourMask, smallMask, held}) DeleteObject(b);
}

}  // namespace
