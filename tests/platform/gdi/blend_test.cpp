// The unscaled blends (AlphaBlend at constant alpha 255 and AlphaBlendPixels) against cairo's own
// source-over of the same pixels, and the raster operations against a per-pixel model, over
// positions that clip: negative origins, past the edges, a clip region and a viewport origin; over
// rows of every width the blends take in steps of eight, four and one pixels.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gdi_test_support.h"

namespace {

constexpr int kDestWidth = 37, kDestHeight = 12;
// Rows wider than two eight-pixel steps and a four-pixel one, with a remainder.
constexpr int kSourceWidth = 23, kSourceHeight = 7;

// Source pixels over the cases that matter: alpha 0 with and without colour, 255, values between,
// and channels above their alpha (not premultiplied: the sum saturates). Row 5 is wholly
// transparent and row 6 wholly opaque, but for one pixel in the middle of each.
std::uint32_t SourcePixel(int x, int y) {
  // There are 11 values and a row is 23 wide, which leaves 1 over two rounds, so each patterned
  // row starts one entry later than the row above. The same value thus meets different positions
  // within the blend steps.
  static const std::uint32_t kPixels[] = {0x00000000u, 0xFF123456u, 0x80404040u, 0x01FFFFFFu, 0x00FF0080u,
                                          0x7F7F0000u, 0xC0FFC0A0u, 0xFE010203u, 0x40FF00FFu, 0xFFFFFFFFu,
                                          0x10101010u};
  // The pixel at 12 has alpha 0 but carries colour, which source-over still adds. A shortcut that
  // took a run for empty by its alpha alone would lose it.
  if (y == 5) return x == 12 ? 0x00FF0080u : 0;
  // The largest product, at x = 22, is 0xDCF308, which fits in 24 bits and leaves the alpha at
  // 255.
  if (y == 6) return x == 13 ? 0x80404040u : 0xFF000000u | static_cast<std::uint32_t>(x * 0x0A0B0C);
  return kPixels[(y * kSourceWidth + x) % std::size(kPixels)];
}

// Destination pixels, some not opaque.
std::uint32_t DestPixel(int x, int y) {
  // The mask holds each channel to 0x7F at most, so pixels with alpha 0x80 are still validly
  // premultiplied. The unsigned product may wrap; only its low bits are used.
  const std::uint32_t v = static_cast<std::uint32_t>(x * 37 + y * 91);
  return ((x + y) % 4 == 0 ? 0x80000000u : 0xFF000000u) | ((v * 2654435761u) & 0x7F7F7Fu);
}

// The stride counts pixels, not bytes, because it indexes 32-bit values.
void FillPixels(HBITMAP bitmap, std::uint32_t (*pixel)(int, int)) {
  int w = 0, h = 0, stride = 0;
  std::uint32_t* px = GetBitmapPixels(bitmap, &w, &h, &stride);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) px[y * stride + x] = pixel(x, y);
  }
}

// Copies row by row and leaves out any padding after the width, so the result compares directly
// with a reference of the same size.
std::vector<std::uint32_t> PixelsOf(HBITMAP bitmap) {
  int w = 0, h = 0, stride = 0;
  const std::uint32_t* px = GetBitmapPixels(bitmap, &w, &h, &stride);
  std::vector<std::uint32_t> out;
  for (int y = 0; y < h; ++y) out.insert(out.end(), px + y * stride, px + y * stride + w);
  return out;
}

// The block's device position is x, y plus the viewport origin, while the clip is already in
// device units and is not shifted. In "viewport origin and clip", -1, 0 becomes 2, 2, and the clip
// leaves columns 2 to 20 and rows 3 to 7.
struct Case {
  const char* name;
  int x, y;                 // destination, logical
  int sx, sy, width, height;  // source rectangle
  POINT viewport;           // the destination DC's viewport origin
  // Taken as no clip when right is not greater than left; top and bottom are not looked at for
  // this.
  RECT clip;                // device clip; empty for none
  // When false, the source counts as opaque whatever its alpha bytes hold.
  bool sourceAlpha;
};

// The widths choose the steps: 23 is two eights, a four and three ones, 17 is two eights and a
// one, and 7 is a four and three ones. Clipping gives further widths: at x = 25 only 12 of 23
// columns fit, an eight and a four.
const Case kCases[] = {
    {"inside", 3, 2, 0, 0, 23, 7, {0, 0}, {}, true},
    {"no source alpha", 3, 2, 0, 0, 23, 7, {0, 0}, {}, false},
    {"seven wide", 3, 2, 0, 0, 7, 5, {0, 0}, {}, true},
    {"negative origin", -3, -2, 0, 0, 23, 7, {0, 0}, {}, true},
    {"past right and bottom", 25, 8, 0, 0, 23, 7, {0, 0}, {}, true},
    {"odd part of the source", 1, 1, 2, 1, 3, 3, {0, 0}, {}, true},
    {"odd part of the wide rows", 4, 1, 3, 4, 17, 3, {0, 0}, {}, true},
    {"one pixel", 36, 11, 6, 4, 1, 1, {0, 0}, {}, true},
    {"clip region", 2, 1, 0, 0, 23, 7, {0, 0}, {4, 2, 19, 9}, true},
    {"viewport origin and clip", -1, 0, 0, 0, 23, 7, {3, 2}, {0, 3, 21, 8}, false},
    {"clip past the bitmap's edges", 20, -1, 0, 0, 23, 7, {1, 1}, {-4, -3, 40, 20}, true},
    {"wholly outside", 40, 20, 0, 0, 23, 7, {0, 0}, {}, true},
};

// What cairo draws for the case: the source rectangle over the destination at device position,
// inside the clip and the destination.
std::vector<std::uint32_t> CairoReference(const Case& c) {
  cairo_surface_t* dest = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kDestWidth, kDestHeight);
  cairo_surface_t* src = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSourceWidth, kSourceHeight);
  auto* d = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(dest));
  auto* s = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(src));
  // Cairo gives strides in bytes, and the pointers here step by four.
  const int dstride = cairo_image_surface_get_stride(dest) / 4, sstride = cairo_image_surface_get_stride(src) / 4;
  for (int y = 0; y < kDestHeight; ++y) {
    for (int x = 0; x < kDestWidth; ++x) d[y * dstride + x] = DestPixel(x, y);
  }
  for (int y = 0; y < kSourceHeight; ++y) {
    // Forcing the alpha to 255 makes source-over a plain copy of the colour, the reference for a
    // blend that ignores source alpha.
    for (int x = 0; x < kSourceWidth; ++x) s[y * sstride + x] = SourcePixel(x, y) | (c.sourceAlpha ? 0 : 0xFF000000u);
  }
  // Cairo has to be told of pixels written behind its back before it draws with the surfaces.
  cairo_surface_mark_dirty(dest);
  cairo_surface_mark_dirty(src);
  cairo_t* cr = cairo_create(dest);
  if (c.clip.right > c.clip.left) {
    cairo_rectangle(cr, c.clip.left, c.clip.top, c.clip.right - c.clip.left, c.clip.bottom - c.clip.top);
    cairo_clip(cr);
  }
  const int dx = c.x + c.viewport.x, dy = c.y + c.viewport.y;
  cairo_rectangle(cr, dx, dy, c.width, c.height);
  // A second clip intersects with the first, so the paint stays inside both the case's clip and
  // the block.
  cairo_clip(cr);
  // Places the source's origin so that pixel sx, sy lands on dx, dy. With x = 1 and sx = 2 the
  // origin is at -1, and column 2 falls on column 1.
  cairo_set_source_surface(cr, src, dx - c.sx, dy - c.sy);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(dest);
  // The pixels belong to the surface, so they are copied out before it is destroyed.
  std::vector<std::uint32_t> out;
  for (int y = 0; y < kDestHeight; ++y) out.insert(out.end(), d + y * dstride, d + y * dstride + kDestWidth);
  cairo_surface_destroy(src);
  cairo_surface_destroy(dest);
  return out;
}

void Prepare(const Canvas& dst, const Case& c) {
  FillPixels(dst.bitmap(), DestPixel);
  SetViewportOrgEx(dst.dc(), c.viewport.x, c.viewport.y, nullptr);
  if (c.clip.right > c.clip.left) {
    // Selecting a clip region gives the DC a copy, so the region can be deleted at once.
    HRGN clip = CreateRectRgn(c.clip.left, c.clip.top, c.clip.right, c.clip.bottom);
    SelectClipRgn(dst.dc(), clip);
    DeleteObject(clip);
  }
}

class BlendTest : public GdiLeakTest {};

TEST_F(BlendTest, UnscaledAlphaBlendDrawsWhatCairoSourceOverDraws) {
  Canvas src(kSourceWidth, kSourceHeight);
  FillPixels(src.bitmap(), SourcePixel);
  ForEachKernelWidth([&](const char* kernels) {
    for (const Case& c : kCases) {
      // A fresh destination for each case, as the result depends on the pixels already there.
      Canvas dst(kDestWidth, kDestHeight);
      Prepare(dst, c);
      // With the constant alpha at 255 only the per-pixel alpha counts, and without AC_SRC_ALPHA
      // not even that.
      const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, static_cast<BYTE>(c.sourceAlpha ? AC_SRC_ALPHA : 0)};
      ASSERT_TRUE(AlphaBlend(dst.dc(), c.x, c.y, c.width, c.height, src.dc(), c.sx, c.sy, c.width, c.height, blend))
          << c.name;
      EXPECT_EQ(PixelsOf(dst.bitmap()), CairoReference(c)) << c.name << ", " << kernels;
    }
  });
}

TEST_F(BlendTest, PixelBlockBlendDrawsWhatCairoSourceOverDraws) {
  std::vector<std::uint32_t> block;
  ForEachKernelWidth([&](const char* kernels) {
    for (const Case& c : kCases) {
      block.clear();
      // Packs just the source rectangle, so its stride is the width and its first pixel is sx, sy.
      // The same cairo reference then holds for both entry points.
      for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) block.push_back(SourcePixel(c.sx + x, c.sy + y));
      }
      Canvas dst(kDestWidth, kDestHeight);
      Prepare(dst, c);
      ASSERT_TRUE(AlphaBlendPixels(dst.dc(), c.x, c.y, block.data(), c.width, c.height, c.width, c.sourceAlpha))
          << c.name;
      EXPECT_EQ(PixelsOf(dst.bitmap()), CairoReference(c)) << c.name << ", " << kernels;
    }
  });
}

TEST_F(BlendTest, PixelBlockBlendRejectsBadBlocks) {
  Canvas dst(4, 4);
  const std::uint32_t pixel = 0xFF00FF00u;
  // Refused in turn: no pixels, a width of zero, a stride of 1 for rows of 2, and no DC.
  EXPECT_FALSE(AlphaBlendPixels(dst.dc(), 0, 0, nullptr, 1, 1, 1, true));
  EXPECT_FALSE(AlphaBlendPixels(dst.dc(), 0, 0, &pixel, 0, 1, 1, true));
  EXPECT_FALSE(AlphaBlendPixels(dst.dc(), 0, 0, &pixel, 2, 1, 1, true)) << "stride shorter than a row";
  EXPECT_FALSE(AlphaBlendPixels(nullptr, 0, 0, &pixel, 1, 1, 1, true));
}

TEST_F(BlendTest, PixelBlockBlendOntoMonoKeepsBlackAndWhite) {
  Canvas mono(3, 1, true);
  const std::uint32_t row[] = {0xFFFFFFFFu, 0xFF101010u, 0x00000000u};
  // Starts from white, so the black pixel must come from the blend and the last white one from
  // being left alone.
  BitBlt(mono.dc(), 0, 0, 3, 1, nullptr, 0, 0, WHITENESS);
  ASSERT_TRUE(AlphaBlendPixels(mono.dc(), 0, 0, row, 3, 1, 3, true));
  EXPECT_EQ(mono.At(0, 0), RGB(255, 255, 255));
  EXPECT_EQ(mono.At(1, 0), RGB(0, 0, 0));
  EXPECT_EQ(mono.At(2, 0), RGB(255, 255, 255)) << "a transparent pixel leaves the white";
}

// The raster operations per pixel, as the blit combines a colour source with the destination.
std::uint32_t Model(DWORD rop, std::uint32_t s, std::uint32_t d) {
  // Only a plain copy carries the source's alpha over. The other operations combine the 24 colour
  // bits and set alpha to 255, so 0x00FF0080 inverted gives 0xFF00FF7F.
  switch (rop) {
    case SRCCOPY: return s;
    case SRCAND: return 0xFF000000u | (s & d & 0xFFFFFF);
    case SRCPAINT: return 0xFF000000u | ((s | d) & 0xFFFFFF);
    case SRCINVERT: return 0xFF000000u | ((s ^ d) & 0xFFFFFF);
    case NOTSRCCOPY: return 0xFF000000u | (~s & 0xFFFFFF);
    default: return d;
  }
}

TEST_F(BlendTest, RasterOperationsTouchExactlyTheClippedRectangle) {
  Canvas src(kSourceWidth, kSourceHeight);
  FillPixels(src.bitmap(), SourcePixel);
  for (const DWORD rop : {SRCCOPY, SRCAND, SRCPAINT, SRCINVERT, NOTSRCCOPY}) {
    for (const Case& c : kCases) {
      Canvas dst(kDestWidth, kDestHeight);
      Prepare(dst, c);
      ASSERT_TRUE(BitBlt(dst.dc(), c.x, c.y, c.width, c.height, src.dc(), c.sx, c.sy, rop)) << c.name;
      const std::vector<std::uint32_t> got = PixelsOf(dst.bitmap());
      const int dx = c.x + c.viewport.x, dy = c.y + c.viewport.y;
      for (int y = 0; y < kDestHeight; ++y) {
        for (int x = 0; x < kDestWidth; ++x) {
          const bool inBlock = x >= dx && x < dx + c.width && y >= dy && y < dy + c.height;
          const bool inClip = c.clip.right <= c.clip.left ||
                              (x >= c.clip.left && x < c.clip.right && y >= c.clip.top && y < c.clip.bottom);
          // Outside the block or the clip the old pixel is expected, so a stray write fails too.
          // Inside, the offset from dx picks the source column: with dx = -3, column 0 takes
          // source column 3.
          const std::uint32_t expected =
              inBlock && inClip ? Model(rop, SourcePixel(c.sx + x - dx, c.sy + y - dy), DestPixel(x, y)) : DestPixel(x, y);
          // Stops the test at the first wrong pixel, where one bad case could otherwise report up
          // to 444.
          ASSERT_EQ(got[y * kDestWidth + x], expected) << c.name << " rop " << std::hex << rop << " at " << std::dec
                                                       << x << "," << y;
        }
      }
    }
  }
}

}  // namespace
