/*
 * Checks the blits by setting up tiny bitmaps, drawing once or twice and reading single pixels or
 * bits back. The cases cover raster operations, conversion between one-bit and colour bitmaps,
 * clipping, stretching, alpha blending and a pen that inverts. Expected colours are written out as
 * constants, with a few levels of tolerance where averaging or blending rounds. Bitmaps and pens
 * that a test makes by hand are deleted only after they are selected out or their DC is gone.
 */
#include <gtest/gtest.h>

#include "gdi_test_support.h"

namespace {

class BlitTest : public GdiLeakTest {};

TEST_F(BlitTest, RasterOperationsCombineSourceAndDestination) {
  struct Case {
    DWORD rop;
    COLORREF expected;
  };
  // The table can be checked by channel. For red, 0xF0 and 0x3C give 0x30 by AND, 0xFC by OR and
  // 0xCC by XOR, and NOT of the source gives 0x0F.
  const COLORREF source = RGB(0xF0, 0x0F, 0x55);
  const COLORREF dest = RGB(0x3C, 0xFF, 0x00);
  const Case cases[] = {
      {SRCCOPY, source},
      {SRCAND, RGB(0x30, 0x0F, 0x00)},
      {SRCPAINT, RGB(0xFC, 0xFF, 0x55)},
      {SRCINVERT, RGB(0xCC, 0xF0, 0x55)},
      {NOTSRCCOPY, RGB(0x0F, 0xF0, 0xAA)},
      {BLACKNESS, RGB(0, 0, 0)},
      {WHITENESS, RGB(255, 255, 255)},
  };
  for (const Case& c : cases) {
    Canvas src(4, 4), dst(4, 4);
    src.Fill(source, {0, 0, 4, 4});
    dst.Fill(dest, {0, 0, 4, 4});
    // Covers columns and rows 1 to 2 of a 4 by 4 bitmap, so the corners at 0, 0 and 3, 3 must keep
    // the old colour.
    ASSERT_TRUE(BitBlt(dst.dc(), 1, 1, 2, 2, src.dc(), 0, 0, c.rop));
    EXPECT_EQ(dst.At(1, 1), c.expected) << std::hex << c.rop;
    EXPECT_EQ(dst.At(2, 2), c.expected) << std::hex << c.rop;
    EXPECT_EQ(dst.At(0, 0), dest) << "outside the target rectangle";
    EXPECT_EQ(dst.At(3, 3), dest);
  }
}

TEST_F(BlitTest, ColourToMonoSetsPixelsOfTheSourceBackgroundColour) {
  Canvas colour(3, 1), mono(3, 1, true);
  SetPixel(colour.dc(), 0, 0, RGB(255, 0, 255));
  // One level of red away from the background colour, so the match has to be exact.
  SetPixel(colour.dc(), 1, 0, RGB(254, 0, 255));
  SetPixel(colour.dc(), 2, 0, RGB(255, 255, 255));
  // In this direction the colour is taken from the source DC. Pixels equal to it become 1, and the
  // others 0.
  SetBkColor(colour.dc(), RGB(255, 0, 255));
  ASSERT_TRUE(BitBlt(mono.dc(), 0, 0, 3, 1, colour.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(GetMonoBit(mono.bitmap(), 0, 0), 1);
  EXPECT_EQ(GetMonoBit(mono.bitmap(), 1, 0), 0);
  EXPECT_EQ(GetMonoBit(mono.bitmap(), 2, 0), 0) << "white is not the background colour here";
}

TEST_F(BlitTest, MonoToColourPaintsClearBitsInTextColourAndSetBitsInBackgroundColour) {
  // The highest bit is the leftmost pixel. Rows given to CreateBitmap are padded to 16 bits, hence
  // the second byte.
  const BYTE bits[2] = {0x80, 0x00};  // pixel 0 set, pixel 1 clear
  HBITMAP maskBitmap = CreateBitmap(2, 1, 1, 1, bits);
  HDC maskDc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(maskDc, maskBitmap);
  Canvas dst(2, 1);
  // In this direction both colours are taken from the destination DC.
  SetTextColor(dst.dc(), RGB(10, 20, 30));
  SetBkColor(dst.dc(), RGB(200, 100, 50));
  ASSERT_TRUE(BitBlt(dst.dc(), 0, 0, 2, 1, maskDc, 0, 0, SRCCOPY));
  EXPECT_EQ(dst.At(0, 0), RGB(200, 100, 50));
  EXPECT_EQ(dst.At(1, 0), RGB(10, 20, 30));
  // The bitmap is selected out first, since it should not be deleted while a DC holds it.
  SelectObject(maskDc, old);
  DeleteObject(maskBitmap);
  DeleteDC(maskDc);
}

TEST_F(BlitTest, MaskAndImageGiveTransparentDrawing) {
  // The two-operation transparency: AND the mask (white where transparent) with white background
  // and black text colour, then OR the image whose transparent pixels are black.
  Canvas image(2, 1), mask(2, 1, true), target(2, 1);
  SetPixel(image.dc(), 0, 0, RGB(0, 0, 0));        // transparent
  SetPixel(image.dc(), 1, 0, RGB(0, 128, 255));    // opaque
  SetPixel(mask.dc(), 0, 0, RGB(255, 255, 255));
  SetPixel(mask.dc(), 1, 0, RGB(0, 0, 0));
  target.Fill(RGB(90, 90, 90), {0, 0, 2, 1});
  SetBkColor(target.dc(), RGB(255, 255, 255));
  SetTextColor(target.dc(), RGB(0, 0, 0));
  // The order matters. At pixel 0 the white mask keeps 90 and OR with black leaves it; at pixel 1
  // the black mask clears the target and OR brings in the image. With OR first, the mask would
  // wipe out the image at pixel 1.
  BitBlt(target.dc(), 0, 0, 2, 1, mask.dc(), 0, 0, SRCAND);
  BitBlt(target.dc(), 0, 0, 2, 1, image.dc(), 0, 0, SRCPAINT);
  EXPECT_EQ(target.At(0, 0), RGB(90, 90, 90));
  EXPECT_EQ(target.At(1, 0), RGB(0, 128, 255));
}

TEST_F(BlitTest, BitBltKeepsToTheSourceBitmapAndTheDestinationClip) {
  Canvas src(2, 2), dst(6, 6);
  src.Fill(RGB(255, 0, 0), {0, 0, 2, 2});
  dst.Fill(RGB(0, 0, 255), {0, 0, 6, 6});
  HRGN clip = CreateRectRgn(0, 0, 3, 6);
  SelectClipRgn(dst.dc(), clip);
  DeleteObject(clip);
  // Destination column x takes source column x - 2, so column 1 asks for -1, column 2 gets 0 and
  // column 3 would get 1 but is clipped. Row 3 asks for source row 2, which a bitmap two rows high
  // lacks.
  ASSERT_TRUE(BitBlt(dst.dc(), 1, 1, 5, 5, src.dc(), -1, 0, SRCCOPY));
  EXPECT_EQ(dst.At(1, 1), RGB(0, 0, 255)) << "source column -1 does not exist";
  EXPECT_EQ(dst.At(2, 1), RGB(255, 0, 0));
  EXPECT_EQ(dst.At(3, 1), RGB(0, 0, 255)) << "clipped";
  EXPECT_EQ(dst.At(2, 3), RGB(0, 0, 255)) << "below the source";
}

TEST_F(BlitTest, CopyKeepsAlphaSoSavedPixelsRestoreExactly) {
  BITMAPINFO info{};
  // The negative height asks for rows stored from the top down.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, -1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(dib, nullptr);
  static_cast<std::uint32_t*>(bits)[0] = 0x80402010u;
  static_cast<std::uint32_t*>(bits)[1] = 0xFF00FF00u;
  HDC dibDc = CreateDCOnBitmap(dib);
  Canvas saved(2, 1);
  BitBlt(saved.dc(), 0, 0, 2, 1, dibDc, 0, 0, SRCCOPY);
  // Cleared so that the value read at the end can only have come from the saved copy, alpha byte
  // 0x80 included.
  static_cast<std::uint32_t*>(bits)[0] = 0;
  BitBlt(dibDc, 0, 0, 2, 1, saved.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(static_cast<std::uint32_t*>(bits)[0], 0x80402010u);
  EXPECT_EQ(static_cast<std::uint32_t*>(bits)[1], 0xFF00FF00u);
  DeleteDC(dibDc);
  DeleteObject(dib);
}

TEST_F(BlitTest, StretchBltHalftoneAveragesAndNearestPicks) {
  Canvas src(2, 1), dst(1, 1);
  SetPixel(src.dc(), 0, 0, RGB(0, 0, 0));
  SetPixel(src.dc(), 1, 0, RGB(200, 100, 0));
  // The mode is read from the destination DC. Averaging the two source pixels gives 100 red and 50
  // green.
  SetStretchBltMode(dst.dc(), HALFTONE);
  ASSERT_TRUE(StretchBlt(dst.dc(), 0, 0, 1, 1, src.dc(), 0, 0, 2, 1, SRCCOPY));
  const COLORREF mixed = dst.At(0, 0);
  EXPECT_NEAR(GetRValue(mixed), 100, 3);
  EXPECT_NEAR(GetGValue(mixed), 50, 3);

  Canvas big(4, 2);
  SetStretchBltMode(big.dc(), COLORONCOLOR);
  // Each source pixel doubles in both directions, so columns 0 and 1 take source column 0, and
  // columns 2 and 3 take source column 1, with no mixed colour between them.
  ASSERT_TRUE(StretchBlt(big.dc(), 0, 0, 4, 2, src.dc(), 0, 0, 2, 1, SRCCOPY));
  EXPECT_EQ(big.At(1, 1), RGB(0, 0, 0));
  EXPECT_EQ(big.At(2, 0), RGB(200, 100, 0));
}

TEST_F(BlitTest, AlphaBlendWithConstantAndPerPixelAlpha) {
  Canvas src(1, 1), dst(2, 1);
  src.Fill(RGB(255, 0, 0), {0, 0, 1, 1});
  dst.Fill(RGB(0, 0, 255), {0, 0, 2, 1});
  // An alpha of 128 out of 255 leaves 128 of the red and 127 of the blue beneath it.
  ASSERT_TRUE(AlphaBlend(dst.dc(), 0, 0, 1, 1, src.dc(), 0, 0, 1, 1, BLENDFUNCTION{AC_SRC_OVER, 0, 128, 0}));
  const COLORREF c = dst.At(0, 0);
  EXPECT_NEAR(GetRValue(c), 128, 2);
  EXPECT_NEAR(GetBValue(c), 127, 2);
  EXPECT_EQ(dst.At(1, 0), RGB(0, 0, 255));

  // Per-pixel: a premultiplied half-transparent green over blue.
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 1, -1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  *static_cast<std::uint32_t*>(bits) = 0x80008000u;
  HDC dibDc = CreateDCOnBitmap(dib);
  // Column 1 is still pure blue here. The green is premultiplied and is added as it stands, 128,
  // while the blue keeps 255 - 128 = 127.
  ASSERT_TRUE(
      AlphaBlend(dst.dc(), 1, 0, 1, 1, dibDc, 0, 0, 1, 1, BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA}));
  const COLORREF p = dst.At(1, 0);
  EXPECT_NEAR(GetGValue(p), 128, 2);
  EXPECT_NEAR(GetBValue(p), 127, 2);
  // The source rectangle is two wide on a bitmap of one pixel. AlphaBlend fails on this, where
  // BitBlt merely leaves out the columns that do not exist.
  EXPECT_FALSE(AlphaBlend(dst.dc(), 0, 0, 1, 1, dibDc, 0, 0, 2, 1, BLENDFUNCTION{AC_SRC_OVER, 0, 255, 0}))
      << "source rectangle outside the source bitmap";
  DeleteDC(dibDc);
  DeleteObject(dib);
}

TEST_F(BlitTest, NotXorPenDrawnTwiceRestoresThePixels) {
  Canvas c(20, 20);
  c.Fill(RGB(10, 200, 30), {0, 0, 20, 20});
  HPEN pen = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
  HGDIOBJ oldPen = SelectObject(c.dc(), pen);
  // Without the hollow brush, Rectangle would also fill the inside, and the check at 8, 8 would
  // fail.
  HGDIOBJ oldBrush = SelectObject(c.dc(), GetStockObject(NULL_BRUSH));
  // The result is NOT (destination XOR pen). With a black pen that is NOT destination, so 10, 200,
  // 30 turns into 245, 55, 225, and a second pass turns it back.
  SetROP2(c.dc(), R2_NOTXORPEN);
  Rectangle(c.dc(), 2, 2, 15, 15);
  EXPECT_EQ(c.At(2, 2), RGB(255 - 10, 255 - 200, 255 - 30)) << "black pen NOTXOR inverts";
  EXPECT_EQ(c.At(8, 8), RGB(10, 200, 30)) << "hollow inside";
  Rectangle(c.dc(), 2, 2, 15, 15);
  // Reads the whole row of the top edge, including the columns beyond both ends of the rectangle,
  // so a pixel left inverted anywhere in it shows.
  for (int x = 0; x < 20; ++x) EXPECT_EQ(c.At(x, 2), RGB(10, 200, 30)) << x;
  SelectObject(c.dc(), oldPen);
  SelectObject(c.dc(), oldBrush);
  DeleteObject(pen);
}

}  // namespace
