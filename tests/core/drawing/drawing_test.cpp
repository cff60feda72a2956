#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/bmpimg.h"
#include "core/files/logrecorder.h"
#include "core/gdipluscanvas.h"
#include "core/uifonts.h"
#include "platform/gdi/gdi_test_support.h"

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kGreen = RGB(0, 160, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

class GdiLockEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { InitGdiLock(); }
  void TearDown() override { DeleteGdiLock(); }
};
const auto* const kGdiLock = ::testing::AddGlobalTestEnvironment(new GdiLockEnvironment);

// A new w x h bitmap filled with fill; the inner rectangle [1, w-1) x [1, h-1) with inner.
HBITMAP MakeBitmap(int w, int h, COLORREF fill, COLORREF inner) {
  HBITMAP bitmap = CreateCompatibleBitmap(nullptr, w, h);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool border = x == 0 || y == 0 || x == w - 1 || y == h - 1;
      SetPixel(dc, x, y, border ? fill : inner);
    }
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  return bitmap;
}

COLORREF PixelOf(HBITMAP bitmap, int x, int y) {
  int stride = 0;
  const std::uint32_t p = GetBitmapPixels(bitmap, nullptr, nullptr, &stride)[y * stride + x];
  return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
}

using BmpImageTest = GdiLeakTest;

TEST_F(BmpImageTest, DrawsOnlyWhatIsNotTheTopLeftColour) {
  BmpImage image;
  ASSERT_TRUE(image.Init(MakeBitmap(16, 16, kMagenta, kBlue), true, 0, 0));
  int w = 0, h = 0;
  image.GetSize(&w, &h);
  EXPECT_EQ(w, 16);
  EXPECT_EQ(h, 16);

  Canvas target(40, 40);
  target.Fill(kGreen, {0, 0, 40, 40});
  SetBkColor(target.dc(), RGB(1, 2, 3));
  SetTextColor(target.dc(), RGB(4, 5, 6));
  image.DrawTransparent(target.dc(), 10, 10);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      const bool inner = x >= 11 && x < 25 && y >= 11 && y < 25;
      ASSERT_EQ(target.At(x, y), inner ? kBlue : kGreen) << x << "," << y;
    }
  }
  EXPECT_EQ(GetBkColor(target.dc()), RGB(1, 2, 3));
  EXPECT_EQ(GetTextColor(target.dc()), RGB(4, 5, 6));

  // Drawn opaque, the transparent pixels show as black.
  image.Draw(target.dc(), 0, 0);
  EXPECT_EQ(target.At(0, 0), RGB(0, 0, 0));
  EXPECT_EQ(target.At(5, 5), kBlue);
}

TEST_F(BmpImageTest, KeyColourIsUsedWhenTheTopLeftIsNot) {
  BmpImage image;
  ASSERT_TRUE(image.Init(MakeBitmap(4, 4, kMagenta, kBlue), false, kBlue, 0));
  Canvas target(4, 4);
  target.Fill(kGreen, {0, 0, 4, 4});
  image.DrawTransparent(target.dc(), 0, 0);
  EXPECT_EQ(target.At(0, 0), kMagenta);
  EXPECT_EQ(target.At(1, 1), kGreen);
}

TEST_F(BmpImageTest, ToleranceSnapsPixelsNearTheKeyInEveryChannel) {
  struct Case {
    COLORREF pixel;
    int tolerance;
    bool transparent;
  };
  const Case cases[] = {
      {RGB(254, 1, 254), 1, true},
      {RGB(255, 1, 254), 1, false},  // equal to the key in one channel: kept
      {RGB(253, 1, 254), 1, false},  // red off by 2
      {RGB(253, 2, 253), 2, true},
      {RGB(254, 1, 254), 0, false},  // no tolerance: exact key only
      {kMagenta, 0, true},
  };
  for (const Case& c : cases) {
    BmpImage image;
    ASSERT_TRUE(image.Init(MakeBitmap(3, 3, kMagenta, c.pixel), true, 0, c.tolerance));
    Canvas target(3, 3);
    target.Fill(kGreen, {0, 0, 3, 3});
    image.DrawTransparent(target.dc(), 0, 0);
    EXPECT_EQ(target.At(1, 1), c.transparent ? kGreen : c.pixel)
        << std::hex << c.pixel << " tolerance " << c.tolerance;
  }
}

TEST_F(BmpImageTest, StretchedDrawingScalesImageAndMaskAndRestoresTheMode) {
  BmpImage image;
  ASSERT_TRUE(image.Init(MakeBitmap(8, 8, kMagenta, kBlue), true, 0, 0));
  Canvas target(40, 40);
  target.Fill(kGreen, {0, 0, 40, 40});
  SetStretchBltMode(target.dc(), COLORONCOLOR);
  image.DrawTransparentStretched(target.dc(), 4, 4, 32, 32);
  EXPECT_EQ(GetStretchBltMode(target.dc()), COLORONCOLOR);
  EXPECT_EQ(target.At(20, 20), kBlue);
  EXPECT_EQ(target.At(5, 5), kGreen);    // the border, four times as wide, stays transparent
  EXPECT_EQ(target.At(34, 34), kGreen);
  EXPECT_EQ(target.At(2, 20), kGreen);   // outside the rectangle
}

TEST_F(BmpImageTest, InitRefusesWithoutTakingTheBitmap) {
  BmpImage image;
  EXPECT_FALSE(image.Init(nullptr, true, 0, 0));

  HBITMAP first = MakeBitmap(4, 4, kMagenta, kBlue);
  ASSERT_TRUE(image.Init(first, true, 0, 0));
  HBITMAP second = MakeBitmap(6, 6, kGreen, kGreen);
  EXPECT_FALSE(image.Init(second, true, 0, 0));
  int w = 0, h = 0;
  image.GetSize(&w, &h);
  EXPECT_EQ(w, 4);
  EXPECT_EQ(image.Image(), first);
  EXPECT_EQ(PixelOf(second, 2, 2), kGreen);  // untouched, still the caller's
  EXPECT_TRUE(DeleteObject(second));
}

TEST_F(BmpImageTest, UnreadableSizeIsLoggedAndTheHandleStaysTheCallers) {
  LogRecorder log;
  BmpImage image;
  HPEN notABitmap = CreatePen(PS_SOLID, 1, kBlue);
  EXPECT_FALSE(image.Init(reinterpret_cast<HBITMAP>(notABitmap), true, 0, 0));
  EXPECT_TRUE(image.IsEmpty());
  EXPECT_TRUE(log.HasText(u"Unable to load bitmap resource"));
  EXPECT_EQ(log.Lines().at(0).level, LOG_INFO);
  EXPECT_TRUE(DeleteObject(notABitmap));
}

TEST_F(BmpImageTest, FromResourceLoadsKeyedBitmapsAndNeverLeaksTheLoadedOne) {
  LogRecorder log;
  BmpImage image;
  EXPECT_FALSE(image.InitFromResource(9999, true, 0));  // no such bitmap: no log line
  EXPECT_TRUE(log.Lines().empty());
  ASSERT_TRUE(image.InitFromResource(1007, true, 0));
  int w = 0, h = 0;
  image.GetSize(&w, &h);
  EXPECT_EQ(w, 14);
  const int live = GdiLiveObjectCount();
  EXPECT_FALSE(image.InitFromResource(1010, true, 0));  // already holds one
  EXPECT_EQ(GdiLiveObjectCount(), live);
  image.GetSize(&w, &h);
  EXPECT_EQ(w, 14);

  // The corners are the key: drawn transparently they leave the target as it was.
  Canvas target(14, 14);
  target.Fill(kGreen, {0, 0, 14, 14});
  image.DrawTransparent(target.dc(), 0, 0);
  EXPECT_EQ(target.At(0, 0), kGreen);
  EXPECT_NE(target.At(7, 7), kGreen);
}

TEST_F(BmpImageTest, DestroyEmptiesAndAllowsANewImage) {
  BmpImage image;
  ASSERT_TRUE(image.Init(MakeBitmap(4, 4, kMagenta, kBlue), true, 0, 0));
  image.Destroy();
  int w = -1, h = -1;
  image.GetSize(&w, &h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  EXPECT_TRUE(image.IsEmpty());
  EXPECT_TRUE(image.Init(MakeBitmap(5, 5, kMagenta, kBlue), true, 0, 0));
  image.DrawTransparent(nullptr, 0, 0);  // no target: nothing
  image.DrawTransparentStretched(nullptr, 0, 0, 10, 10);
}

TEST_F(BmpImageTest, ReplaceBitmapColorChangesExactMatchesOnly) {
  HBITMAP bitmap = MakeBitmap(4, 4, RGB(255, 255, 255), RGB(0, 0, 255));
  {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SetPixel(dc, 2, 2, RGB(0, 0, 254));
    SelectObject(dc, old);
    DeleteDC(dc);
  }
  ReplaceBitmapColor(bitmap, RGB(0, 0, 255), RGB(255, 128, 64));
  EXPECT_EQ(PixelOf(bitmap, 1, 1), RGB(255, 128, 64));
  EXPECT_EQ(PixelOf(bitmap, 2, 2), RGB(0, 0, 254));
  EXPECT_EQ(PixelOf(bitmap, 0, 0), RGB(255, 255, 255));
  DeleteObject(bitmap);
}

// ---- GdiPlusCanvas ----

using GdiPlusCanvasTest = GdiLeakTest;

int CountDrawn(const Canvas& c, int w, int h, RECT* box) {
  int n = 0;
  *box = {w, h, -1, -1};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (c.At(x, y) == RGB(255, 255, 255)) continue;
      ++n;
      box->left = std::min<LONG>(box->left, x);
      box->top = std::min<LONG>(box->top, y);
      box->right = std::max<LONG>(box->right, x);
      box->bottom = std::max<LONG>(box->bottom, y);
    }
  }
  return n;
}

TEST_F(GdiPlusCanvasTest, CircleLandsInItsDocumentedRectangle) {
  ASSERT_TRUE(StartGdiPlus());
  Canvas viaCanvas(200, 200), direct(200, 200);
  viaCanvas.Fill(RGB(255, 255, 255), {0, 0, 200, 200});
  direct.Fill(RGB(255, 255, 255), {0, 0, 200, 200});
  GdiPlusCanvas canvas{};
  EXPECT_TRUE(canvas.DrawCircle(viaCanvas.dc(), 100, 100, 10, 255, 200, 0, 0, 1.0f));
  canvas.Release();
  {
    Gdiplus::Graphics g(direct.dc());
    g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    Gdiplus::Pen pen(0xFFC80000u, 1.0f);
    g.DrawEllipse(&pen, 89.5f, 89.5f, 20.5f, 20.5f);
  }
  RECT box{};
  ASSERT_GT(CountDrawn(viaCanvas, 200, 200, &box), 0);
  // The outline runs from 89.5 to 110.0 with a pen one pixel wide.
  EXPECT_EQ(box.left, 89);
  EXPECT_EQ(box.top, 89);
  EXPECT_EQ(box.right, 110);
  EXPECT_EQ(box.bottom, 110);
  EXPECT_EQ(viaCanvas.At(100, 100), RGB(255, 255, 255));
  for (int y = 85; y < 115; ++y) {
    for (int x = 85; x < 115; ++x) ASSERT_EQ(viaCanvas.Raw(x, y), direct.Raw(x, y)) << x << "," << y;
  }
}

TEST_F(GdiPlusCanvasTest, FewerThanTwoPointsDrawNothingAndSucceed) {
  Canvas target(20, 20);
  target.Fill(RGB(255, 255, 255), {0, 0, 20, 20});
  GdiPlusCanvas canvas{};
  const POINT one[] = {{10, 10}};
  EXPECT_TRUE(canvas.DrawCurve(target.dc(), one, 1, 255, 0, 0, 0, 4.0f));
  EXPECT_TRUE(canvas.DrawLines(target.dc(), one, 1, 255, 0, 0, 0, 4.0f));
  EXPECT_TRUE(canvas.DrawCurve(target.dc(), nullptr, 0, 255, 0, 0, 0, 4.0f));
  RECT box{};
  EXPECT_EQ(CountDrawn(target, 20, 20, &box), 0);
}

TEST_F(GdiPlusCanvasTest, LinesAndCurvesUseTheArgbPen) {
  EXPECT_EQ(MakePenColor(0x80, 1, 2, 3), 0x80010203u);
  Canvas target(40, 40);
  target.Fill(RGB(255, 255, 255), {0, 0, 40, 40});
  GdiPlusCanvas canvas{};
  EXPECT_TRUE(canvas.DrawLine(target.dc(), 0, 10, 40, 10, 255, 0, 0, 255, 3.0f));
  EXPECT_EQ(target.At(20, 10), RGB(0, 0, 255));
  const POINT points[] = {{2, 30}, {20, 20}, {38, 30}};
  EXPECT_TRUE(canvas.DrawCurve(target.dc(), points, 3, 255, 255, 0, 0, 3.0f));
  EXPECT_EQ(target.At(20, 20), RGB(255, 0, 0));  // the curve passes through its points
  EXPECT_TRUE(canvas.DrawLines(target.dc(), points, 3, 128, 0, 0, 0, 3.0f));
  const COLORREF half = target.At(11, 25);  // on the first segment, half-transparent black
  EXPECT_GT(GetRValue(half), 100);
  EXPECT_LT(GetRValue(half), 160);
}

TEST_F(GdiPlusCanvasTest, GraphicsIsKeptForTheSameTargetAndNeverForADeletedOne) {
  Canvas first(10, 10);
  GdiPlusCanvas canvas{};
  ASSERT_TRUE(canvas.Attach(first.dc()));
  GdiPlusCanvas::Holder* made = canvas.holder;
  ASSERT_TRUE(canvas.Attach(first.dc()));
  EXPECT_EQ(canvas.holder, made);
  EXPECT_EQ(canvas.dc, first.dc());

  // A DC deleted and a new one made: the new handle differs, so drawing goes to the new target.
  HDC gone = CreateCompatibleDC(nullptr);
  ASSERT_TRUE(canvas.Attach(gone));
  DeleteDC(gone);
  EXPECT_FALSE(canvas.DrawLine(gone, 0, 0, 9, 9, 255, 0, 0, 0, 1.0f));
  EXPECT_NE(canvas.LastStatus(), Gdiplus::Ok);
  Canvas second(10, 10);
  second.Fill(RGB(255, 255, 255), {0, 0, 10, 10});
  EXPECT_NE(second.dc(), gone);
  EXPECT_TRUE(canvas.DrawLine(second.dc(), 0, 5, 10, 5, 255, 0, 0, 0, 2.0f));
  EXPECT_EQ(canvas.LastStatus(), Gdiplus::Ok);
  EXPECT_EQ(second.At(5, 5), RGB(0, 0, 0));

  canvas.Release();
  EXPECT_EQ(canvas.holder, nullptr);
  EXPECT_EQ(canvas.dc, nullptr);
}

TEST(StartGdiPlusTest, LaterCallsAlsoSucceed) {
  EXPECT_TRUE(StartGdiPlus());
  EXPECT_TRUE(StartGdiPlus());
}

// ---- fonts ----

using UiFontTest = GdiLeakTest;

TEST_F(UiFontTest, StyleFlagsAndFaceLimit) {
  struct Case {
    int style;
    LONG weight;
    BYTE italic, underline, strikeOut;
  };
  const Case cases[] = {{0, FW_DONTCARE, 0, 0, 0},
                        {kFontBold, FW_BOLD, 0, 0, 0},
                        {kFontItalic | kFontUnderline, FW_DONTCARE, 1, 1, 0},
                        {kFontBold | kFontStrikeOut, FW_BOLD, 0, 0, 1}};
  for (const Case& c : cases) {
    HFONT font = CreateUiFont(u"Tahoma", c.style, 13);
    ASSERT_NE(font, nullptr);
    LOGFONTW lf{};
    ASSERT_EQ(GetObjectW(font, sizeof lf, &lf), static_cast<int>(sizeof lf));
    EXPECT_EQ(lf.lfHeight, 13);
    EXPECT_EQ(lf.lfWidth, 0);
    EXPECT_EQ(lf.lfWeight, c.weight) << c.style;
    EXPECT_EQ(lf.lfItalic, c.italic);
    EXPECT_EQ(lf.lfUnderline, c.underline);
    EXPECT_EQ(lf.lfStrikeOut, c.strikeOut);
    EXPECT_EQ(lf.lfCharSet, DEFAULT_CHARSET);
    EXPECT_EQ(std::u16string(lf.lfFaceName), u"Tahoma");
    DeleteObject(font);
  }
  const std::u16string longFace(40, u'x');
  HFONT font = CreateUiFont(longFace.c_str(), 0, 12);
  LOGFONTW lf{};
  GetObjectW(font, sizeof lf, &lf);
  EXPECT_EQ(std::u16string(lf.lfFaceName), std::u16string(31, u'x'));
  DeleteObject(font);
}

TEST_F(UiFontTest, ProcessFontsAreMadeOnceAndDeleted) {
  CG::CreateUiFonts();
  HFONT title = CG::FontTitle;
  CG::CreateUiFonts();
  EXPECT_EQ(CG::FontTitle, title);
  struct Expected {
    HFONT font;
    LONG height, weight;
  };
  for (const Expected& e : {Expected{CG::FontTitle, 18, FW_BOLD}, Expected{CG::FontBold, 12, FW_BOLD},
                            Expected{CG::FontNormal, 12, FW_DONTCARE}}) {
    LOGFONTW lf{};
    ASSERT_EQ(GetObjectW(e.font, sizeof lf, &lf), static_cast<int>(sizeof lf));
    EXPECT_EQ(lf.lfHeight, e.height);
    EXPECT_EQ(lf.lfWeight, e.weight);
    EXPECT_EQ(std::u16string(lf.lfFaceName), u"Tahoma");
  }
  CG::DeleteUiFonts();
  EXPECT_EQ(CG::FontTitle, nullptr);
  EXPECT_EQ(CG::FontBold, nullptr);
  EXPECT_EQ(CG::FontNormal, nullptr);
}

}  // namespace
