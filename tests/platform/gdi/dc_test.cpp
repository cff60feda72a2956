/*
 * Checks the GDI layer by its visible results: region queries, device pixels, DC state, handle
 * counts and computed text boxes, and also the Gdiplus drawing that sits on a DC. The drawing
 * tests use a Canvas, whose At reads the bitmap itself and so ignores the viewport origin and the
 * clip. DcTest inherits a count of live handles taken before and after each test, and FixedMetrics
 * adds a text measurer with known widths. A test must therefore select the old objects back before
 * it deletes its own, since a selected object is refused and would be counted as a leak.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "gdi_test_support.h"
#include "platform/gdi/gdiplus.h"
#include "platform/win/codepage.h"

namespace {

class DcTest : public GdiLeakTest {};

TEST_F(DcTest, RegionsFromShapesAndTheirCombinations) {
  // The curve is centred on (10, 5); (0, 0) is a corner of the bounding box and lies outside the
  // curve.
  HRGN ellipse = CreateEllipticRgn(0, 0, 20, 10);
  EXPECT_TRUE(PtInRegion(ellipse, 10, 5));
  EXPECT_FALSE(PtInRegion(ellipse, 0, 0));
  RECT box;
  EXPECT_EQ(GetRgnBox(ellipse, &box), COMPLEXREGION);
  EXPECT_EQ(box.top, 0);
  EXPECT_EQ(box.bottom, 10);

  // A pentagram: its centre is covered twice, so winding fills it and alternate leaves it out.
  const POINT star[5] = {{50, 0}, {80, 95}, {0, 35}, {100, 35}, {20, 95}};
  HRGN winding = CreatePolygonRgn(star, 5, WINDING);
  HRGN alternate = CreatePolygonRgn(star, 5, ALTERNATE);
  EXPECT_TRUE(PtInRegion(winding, 50, 50));
  EXPECT_FALSE(PtInRegion(alternate, 50, 50));
  // (50, 10) is in the top spike, which the outline covers once, so the alternate mode fills it
  // too.
  EXPECT_TRUE(PtInRegion(alternate, 50, 10));

  HRGN outer = CreateEllipticRgn(0, 0, 100, 100);
  HRGN inner = CreateEllipticRgn(40, 40, 60, 60);
  // CombineRgn writes into a region that already exists, so an empty rectangle is made first to
  // receive the result.
  HRGN ring = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(CombineRgn(ring, outer, inner, RGN_DIFF), COMPLEXREGION);
  EXPECT_FALSE(PtInRegion(ring, 50, 50));
  // The hole has radius 10 and the outer edge radius 50; (50, 20) is 30 from the centre and so
  // lies in the ring.
  EXPECT_TRUE(PtInRegion(ring, 50, 20));
  HRGN half = CreateRectRgn(50, 0, 100, 100);
  EXPECT_EQ(CombineRgn(ring, ring, half, RGN_AND), COMPLEXREGION) << "dest may be a source";
  EXPECT_FALSE(PtInRegion(ring, 20, 50));
  EXPECT_TRUE(PtInRegion(ring, 80, 50));
  // The point (80, 50) tested above moves to (30, 50), which the next line looks up.
  EXPECT_EQ(OffsetRgn(ring, -50, 0), COMPLEXREGION);
  EXPECT_TRUE(PtInRegion(ring, 30, 50));
  HRGN none = CreateRectRgn(0, 0, 0, 0);
  // The inner ellipse spans x 40 to 60 and the rectangle starts at 50, so a curved right half is
  // left. Combining a region with itself by XOR leaves nothing.
  EXPECT_EQ(CombineRgn(none, inner, half, RGN_AND), COMPLEXREGION) << "half an ellipse";
  EXPECT_EQ(CombineRgn(none, half, half, RGN_XOR), NULLREGION);
  for (HRGN r : {ellipse, winding, alternate, outer, inner, ring, half, none}) DeleteObject(r);
}

TEST_F(DcTest, ClipRegionIsInDeviceCoordinatesUnderAMovedOrigin) {
  Canvas c(60, 60);
  c.Fill(RGB(255, 255, 255), {0, 0, 60, 60});
  // From here device = logical + 10 on both axes. The clip is given in device units, 20 to 30, and
  // GetClipBox reports it in logical units, 10 to 20.
  SetViewportOrgEx(c.dc(), 10, 10, nullptr);
  HRGN clip = CreateRectRgn(20, 20, 30, 30);
  SelectClipRgn(c.dc(), clip);
  // The DC works with a copy of the region, so the handle can go at once while the clip stays in
  // force.
  DeleteObject(clip);
  RECT box;
  EXPECT_EQ(GetClipBox(c.dc(), &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 10);
  EXPECT_EQ(box.top, 10);
  EXPECT_EQ(box.right, 20);
  // The fill covers device 10 to 110 and only the clip limits it. Right and bottom edges are
  // exclusive, so columns 20 to 29 turn red and 30 stays white.
  c.Fill(RGB(255, 0, 0), {0, 0, 100, 100});
  EXPECT_EQ(c.At(19, 25), RGB(255, 255, 255));
  EXPECT_EQ(c.At(20, 20), RGB(255, 0, 0));
  EXPECT_EQ(c.At(29, 29), RGB(255, 0, 0));
  EXPECT_EQ(c.At(30, 25), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(c.dc(), 10, 10), RGB(255, 0, 0)) << "logical (10,10) is device (20,20)";
  EXPECT_EQ(GetPixel(c.dc(), 0, 0), CLR_INVALID) << "outside the clip";

  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  // GetClipRgn returns 1 when a clip is set and 0 when there is none; selecting a null region
  // removes the clip.
  EXPECT_EQ(GetClipRgn(c.dc(), copy), 1);
  SelectClipRgn(c.dc(), nullptr);
  EXPECT_EQ(GetClipRgn(c.dc(), copy), 0);
  DeleteObject(copy);
}

TEST_F(DcTest, SaveAndRestoreBringBackObjectsColoursOriginAndClip) {
  Canvas c(10, 10);
  HPEN pen = CreatePen(PS_SOLID, 2, RGB(1, 2, 3));
  {
    // The inner scope matters: the checks on the old pen, colours, origin and clip come after the
    // guard has been destroyed.
    DcStateGuard guard(c.dc());
    ASSERT_TRUE(guard.Saved());
    SelectObject(c.dc(), pen);
    SetTextColor(c.dc(), RGB(9, 9, 9));
    SetBkMode(c.dc(), TRANSPARENT);
    SetViewportOrgEx(c.dc(), 5, 5, nullptr);
    IntersectClipRect(c.dc(), 0, 0, 1, 1);
    EXPECT_EQ(DeleteObject(pen), FALSE) << "a selected object cannot be deleted";
  }
  EXPECT_EQ(GetCurrentObject(c.dc(), OBJ_PEN), GetStockObject(BLACK_PEN));
  EXPECT_EQ(GetTextColor(c.dc()), RGB(0, 0, 0));
  EXPECT_EQ(GetBkMode(c.dc()), OPAQUE);
  POINT origin;
  GetViewportOrgEx(c.dc(), &origin);
  EXPECT_EQ(origin.x, 0);
  // The probe only has to exist for the call; the answer 0 shows that the clip made inside the
  // scope is gone.
  HRGN probe = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetClipRgn(c.dc(), probe), 0);
  DeleteObject(probe);
  // The same call failed while the pen was selected. It succeeds now because the restore put the
  // black pen back into the DC.
  EXPECT_EQ(DeleteObject(pen), TRUE);
}

TEST_F(DcTest, HandlesAreCountedAndNeverReused) {
  const int before = GdiLiveObjectCount(OBJ_BRUSH);
  HBRUSH a = CreateSolidBrush(RGB(1, 1, 1));
  EXPECT_EQ(GdiLiveObjectCount(OBJ_BRUSH), before + 1);
  ASSERT_TRUE(DeleteObject(a));
  HBRUSH b = CreateSolidBrush(RGB(1, 1, 1));
  // The second brush is made right after the first is deleted and has the same colour, so a table
  // that handed out freed values again would show here.
  EXPECT_NE(a, b);
  EXPECT_FALSE(DeleteObject(a)) << "stale handle";
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(SelectObject(dc, a), nullptr);
  EXPECT_FALSE(DeleteObject(GetStockObject(WHITE_BRUSH)));
  EXPECT_FALSE(DeleteObject(dc)) << "a DC goes with DeleteDC";
  DeleteDC(dc);
  // A deleted DC behaves like any stale handle: it has type 0, and the colour setter answers
  // CLR_INVALID.
  EXPECT_EQ(GetObjectType(dc), 0u);
  EXPECT_EQ(SetTextColor(dc, 0), CLR_INVALID);
  DeleteObject(b);
  // The refused second delete of the first brush must not have lowered the count, or it would end
  // below its starting value.
  EXPECT_EQ(GdiLiveObjectCount(OBJ_BRUSH), before);
}

// A deleted handle stays refused after new objects take its place in the table; values next to
// a live handle were never given out; a handle works on any thread, as it did where it was made.
TEST_F(DcTest, StaleForgedAndOtherThreadsHandles) {
  HBRUSH stale = CreateSolidBrush(RGB(1, 2, 3));
  ASSERT_TRUE(DeleteObject(stale));
  std::vector<HPEN> pens;
  for (int i = 0; i < 64; ++i) {
    pens.push_back(CreatePen(PS_SOLID, 1, RGB(i, 0, 0)));
    EXPECT_NE(static_cast<HGDIOBJ>(pens.back()), static_cast<HGDIOBJ>(stale));
  }
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetObjectType(stale), 0u);
  EXPECT_EQ(SelectObject(dc, stale), nullptr);
  EXPECT_FALSE(DeleteObject(stale));

  const auto live = reinterpret_cast<std::uintptr_t>(pens.front());
  // Each value differs from the live handle in its low or its high bits, so a look-up that
  // compared only part of the handle would accept one. The shift by 40 needs a 64-bit uintptr_t,
  // and the 32-bit mask makes a forgery only if live handles have bits set above the low 32.
  for (const std::uintptr_t forged : {live + 1, live + 8, live ^ (std::uintptr_t{1} << 40), live + (std::uintptr_t{1} << 27),
                                      live & 0xFFFFFFFFu, std::uintptr_t{0x10}}) {
    const auto handle = reinterpret_cast<HGDIOBJ>(forged);
    EXPECT_EQ(GetObjectType(handle), 0u) << std::hex << forged;
    EXPECT_EQ(SelectObject(dc, handle), nullptr) << std::hex << forged;
    EXPECT_FALSE(DeleteObject(handle)) << std::hex << forged;
  }
  EXPECT_EQ(GetObjectType(pens.front()), static_cast<DWORD>(OBJ_PEN)) << "the live pen survives the forged calls";

  HBITMAP made = nullptr, gone = nullptr;
  // The join comes before either handle is read here, so the two variables need no lock.
  std::thread([&] {
    made = CreateCompatibleBitmap(nullptr, 2, 2);
    gone = CreateCompatibleBitmap(nullptr, 2, 2);
    DeleteObject(gone);
  }).join();
  const HGDIOBJ old = SelectObject(dc, made);
  EXPECT_NE(old, nullptr);
  EXPECT_EQ(SelectObject(dc, gone), nullptr);
  // The bitmap must leave the DC before it can be deleted on the next line.
  SelectObject(dc, old);
  EXPECT_TRUE(DeleteObject(made));
  DeleteDC(dc);
  for (HPEN pen : pens) EXPECT_TRUE(DeleteObject(pen));
}

// Lookups run without the lock while other threads add and delete: each thread's own handles
// are found until deleted and refused after, and a handle kept live meanwhile stays found.
TEST_F(DcTest, HandlesMadeAndDeletedOnSeveralThreadsAtOnce) {
  HPEN kept = CreatePen(PS_SOLID, 1, RGB(1, 1, 1));
  // Four threads add to this counter, so it is atomic; it is compared with zero once they have all
  // joined.
  std::atomic<int> faults{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 2000; ++i) {
        HBRUSH brush = CreateSolidBrush(RGB(i, 0, 0));
        if (GetObjectType(brush) != OBJ_BRUSH || GetObjectType(kept) != OBJ_PEN) ++faults;
        DeleteObject(brush);
        // Other threads are creating brushes at this moment, so a freed value given out again
        // could show up as a live type here.
        if (GetObjectType(brush) != 0) ++faults;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(faults.load(), 0);
  EXPECT_TRUE(DeleteObject(kept));
}

TEST_F(DcTest, BitmapSelectedIntoOneDcAtATime) {
  HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 4, 4);
  HDC a = CreateCompatibleDC(nullptr);
  HDC b = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(a, bitmap);
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(SelectObject(b, bitmap), nullptr);
  BITMAP info;
  // GetObjectW returns the number of bytes it wrote, so a full BITMAP gives its own size. The 32
  // bits a pixel checked below are what Canvas::At relies on.
  ASSERT_EQ(GetObjectW(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.bmWidth, 4);
  EXPECT_EQ(info.bmBitsPixel, 32);
  DeleteDC(a);
  EXPECT_TRUE(DeleteObject(bitmap)) << "deleting the DC deselects its bitmap";
  DeleteDC(b);
}

TEST_F(DcTest, ShapesUsePenAndBrush) {
  Canvas c(20, 20);
  c.Fill(RGB(255, 255, 255), {0, 0, 20, 20});
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
  HGDIOBJ oldPen = SelectObject(c.dc(), pen);
  HGDIOBJ oldBrush = SelectObject(c.dc(), brush);
  // Right and bottom are exclusive: the outline runs along rows and columns 2 and 9, and (10, 10)
  // keeps the background.
  Rectangle(c.dc(), 2, 2, 10, 10);
  EXPECT_EQ(c.At(2, 2), RGB(255, 0, 0));
  EXPECT_EQ(c.At(9, 9), RGB(255, 0, 0));
  EXPECT_EQ(c.At(5, 5), RGB(0, 0, 255));
  EXPECT_EQ(c.At(10, 10), RGB(255, 255, 255));
  // The box of this ellipse starts at (10, 10), but the curve does not reach its corner, so that
  // pixel is still white.
  Ellipse(c.dc(), 10, 10, 20, 20);
  EXPECT_EQ(c.At(15, 15), RGB(0, 0, 255));
  EXPECT_EQ(c.At(10, 10), RGB(255, 255, 255));
  MoveToEx(c.dc(), 0, 19, nullptr);
  LineTo(c.dc(), 8, 19);
  EXPECT_EQ(c.At(4, 19), RGB(255, 0, 0));
  SelectObject(c.dc(), oldPen);
  SelectObject(c.dc(), oldBrush);
  DeleteObject(pen);
  DeleteObject(brush);
}

// Makes text widths independent of the installed fonts, so the layout tests can work out their
// numbers by hand.
class FixedMetrics : public DcTest {
 protected:
  void SetUp() override {
    DcTest::SetUp();
    previous_ = SetTextMeasurer(&measurer_);
  }
  void TearDown() override {
    // The old measurer goes back before the fixture is destroyed; otherwise the text code would
    // keep a pointer to a dead measurer_.
    SetTextMeasurer(previous_);
    DcTest::TearDown();
  }
  FixedTextMeasurer measurer_{50};  // 10-pixel cells: 5 pixels a character
  ITextMeasurer* previous_ = nullptr;
};

TEST_F(FixedMetrics, DrawTextLaysOutByTheFlags) {
  Canvas c(200, 100);
  HFONT font = CreateFontW(10, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Tahoma");
  HGDIOBJ old = SelectObject(c.dc(), font);
  SIZE size;
  ASSERT_TRUE(GetTextExtentPoint32W(c.dc(), u"abcd", 4, &size));
  EXPECT_EQ(size.cx, 20);
  EXPECT_EQ(size.cy, 10);

  // width is the box handed in; right and bottom are what DT_CALCRECT must leave in the rectangle.
  struct Case {
    const char16_t* text;
    UINT flags;
    int width;
    LONG right, bottom;
  };
  // At 5 pixels a character, 13 characters take 65. In a box of 40, "one two" takes 35 and "three"
  // moves to a second line, which gives 20 rows. A carriage return with its line feed is one
  // break. With an ellipsis, a box of 30 or 31 holds six whole characters, three of them dots.
  const Case cases[] = {
      {u"one two three", DT_SINGLELINE, 100, 65, 10},
      {u"one two three", DT_WORDBREAK, 40, 35, 20},       // "one two" / "three"
      {u"one\r\ntwo\nx", 0, 100, 15, 30},
      {u"a&&b&c", 0, 100, 20, 10},                        // "a&bc"
      {u"a&&b&c", DT_NOPREFIX, 100, 30, 10},
      {u"abcdefghij", DT_SINGLELINE | DT_END_ELLIPSIS, 30, 30, 10},  // "abc..."
      {u"abcdefghij", DT_WORD_ELLIPSIS, 31, 30, 10},
  };
  for (const Case& k : cases) {
    RECT r{0, 0, k.width, 0};
    // A length of -1 makes the call look for the terminating null. The rectangle starts at row 0,
    // so the height returned equals its bottom.
    const int height = DrawTextW(c.dc(), k.text, -1, &r, k.flags | DT_CALCRECT);
    EXPECT_EQ(r.right, k.right) << ToUtf8(k.text);
    EXPECT_EQ(r.bottom, k.bottom) << ToUtf8(k.text);
    EXPECT_EQ(height, k.bottom);
  }
  SelectObject(c.dc(), old);
  DeleteObject(font);
}

TEST_F(FixedMetrics, DrawTextPlacesTheOpaqueBackgroundWhereTheFlagsSay) {
  Canvas c(100, 40);
  c.Fill(RGB(255, 255, 255), {0, 0, 100, 40});
  HFONT font = CreateFontW(10, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Verdana");
  HGDIOBJ old = SelectObject(c.dc(), font);
  // Opaque mode fills the text box with the background colour, so its position can be read from
  // pixels without knowing the glyph shapes.
  SetBkMode(c.dc(), OPAQUE);
  SetBkColor(c.dc(), RGB(0, 255, 0));
  RECT r{0, 0, 100, 40};
  DrawTextW(c.dc(), u"abcd", 4, &r, DT_SINGLELINE | DT_RIGHT | DT_VCENTER);
  EXPECT_EQ(c.At(79, 20), RGB(255, 255, 255)) << "text box starts at 100 - 20";
  EXPECT_EQ(c.At(81, 16), RGB(0, 255, 0));
  EXPECT_EQ(c.At(81, 14), RGB(255, 255, 255)) << "vertically centred: rows 15 to 24";

  // TA_CENTER centres each line on the point the flags give (here the rectangle's left edge).
  c.Fill(RGB(255, 255, 255), {0, 0, 100, 40});
  SetTextAlign(c.dc(), TA_CENTER | TA_TOP);
  // Centred on x = 50, the 20-pixel text covers columns 40 to 59. DT_NOCLIP is needed for the half
  // that lies left of the rectangle.
  RECT r2{50, 0, 100, 40};
  DrawTextW(c.dc(), u"abcd", 4, &r2, DT_NOCLIP | DT_NOPREFIX);
  EXPECT_EQ(c.At(41, 1), RGB(0, 255, 0));
  EXPECT_EQ(c.At(39, 1), RGB(255, 255, 255));
  SelectObject(c.dc(), old);
  DeleteObject(font);
}

TEST_F(DcTest, MissingFacesFallBackToAnInstalledFace) {
  Canvas c(120, 30);
  c.Fill(RGB(255, 255, 255), {0, 0, 120, 30});
  HFONT font = CreateFontW(18, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Tahoma");
  HGDIOBJ old = SelectObject(c.dc(), font);
  SetBkMode(c.dc(), TRANSPARENT);
  SIZE size;
  GetTextExtentPoint32W(c.dc(), u"Hello", 5, &size);
  // The width depends on the face that was found, so the bound is loose; the height is the cell
  // height asked for.
  EXPECT_GT(size.cx, 20);
  EXPECT_EQ(size.cy, 18);
  TextOutW(c.dc(), 2, 2, u"Hello", 5);
  int dark = 0;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 120; ++x) dark += GetRValue(c.At(x, y)) < 128 ? 1 : 0;
  }
  EXPECT_GT(dark, 30) << "glyphs were drawn";
  SelectObject(c.dc(), old);
  DeleteObject(font);
}

TEST_F(DcTest, AntiAliasedShapesLandWhereGiven) {
  Canvas c(200, 200);
  c.Fill(RGB(255, 255, 255), {0, 0, 200, 200});
  Gdiplus::Graphics g(c.dc());
  ASSERT_EQ(g.GetLastStatus(), Gdiplus::Ok);
  g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
  Gdiplus::Pen pen(0xFFFF0000u, 2.0f);
  // Ring of radius 10 around (100, 100): the outline passes through (110, 100) and (100, 90).
  ASSERT_EQ(g.DrawEllipse(&pen, 90.0f, 90.0f, 20.0f, 20.0f), Gdiplus::Ok);
  // Red ink on white lowers the green channel from 255, so a low green value marks the outline.
  EXPECT_LT(GetGValue(c.At(110, 100)), 128);
  EXPECT_LT(GetGValue(c.At(100, 90)), 128);
  EXPECT_EQ(c.At(100, 100), RGB(255, 255, 255));
  EXPECT_EQ(c.At(115, 100), RGB(255, 255, 255));
  // Half-transparent blue line over white.
  Gdiplus::Pen blue(0x800000FFu, 4.0f);
  ASSERT_EQ(g.DrawLine(&blue, 10.0f, 20.0f, 60.0f, 20.0f), Gdiplus::Ok);
  const COLORREF mid = c.At(30, 20);
  // Alpha 0x80 is 128 of 255, so the white's red falls to 255 - 128 = 127; blue is 255 in both
  // colours and does not change.
  EXPECT_NEAR(GetRValue(mid), 127, 3);
  EXPECT_EQ(GetBValue(mid), 255);
  EXPECT_EQ(c.At(30, 25), RGB(255, 255, 255));
  // A curve through three points passes through each of them.
  const Gdiplus::Point pts[3] = {{20, 150}, {60, 120}, {100, 150}};
  ASSERT_EQ(g.DrawCurve(&pen, pts, 3, 0.3f), Gdiplus::Ok);
  EXPECT_LT(GetGValue(c.At(60, 120)), 160);
  EXPECT_EQ(g.DrawCurve(&pen, pts, 1, 0.3f), Gdiplus::InvalidParameter);
}

TEST_F(DcTest, CardinalSplineTensionZeroIsStraight) {
  const Gdiplus::PointF pts[3] = {{0, 0}, {30, 0}, {30, 30}};
  // Each segment adds two control points and an end point after the first point, so three points
  // fill 1 + 2 * 3 = 7 entries.
  Gdiplus::PointF out[7];
  Gdiplus::CardinalSplineBeziers(pts, 3, 0.0f, out);
  // With zero tension the control points fall on the ends of their segment, which makes the Bezier
  // a straight line.
  EXPECT_FLOAT_EQ(out[1].X, 0);
  EXPECT_FLOAT_EQ(out[2].X, 30);
  Gdiplus::CardinalSplineBeziers(pts, 3, 0.3f, out);
  // Here b is (30, 0), a is (0, 0) and next is (30, 30), so the control point before b is (27,
  // -3).
  EXPECT_FLOAT_EQ(out[2].X, 30 - 0.1f * 30);  // b - t/3 * (next - a)
  EXPECT_FLOAT_EQ(out[2].Y, 0 - 0.1f * 30);
  EXPECT_FLOAT_EQ(out[6].X, 30);
}

TEST_F(DcTest, GraphicsOnADeletedDcFails) {
  HDC dc = CreateCompatibleDC(nullptr);
  Gdiplus::Graphics g(dc);
  // The Graphics outlives its DC, so the draw call itself has to notice the dead handle and return
  // a status.
  DeleteDC(dc);
  Gdiplus::Pen pen(0xFF000000u, 1.0f);
  EXPECT_EQ(g.DrawLine(&pen, 0, 0, 1, 1), Gdiplus::InvalidParameter);
}

}  // namespace
