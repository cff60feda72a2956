// The tab strip as drawn into a memory DC with fixed text metrics: tab placement, the overflow
// rule, the close boxes and the current tab's look, checked by rectangles and pixels.
#include <gtest/gtest.h>

#include "support/recordingeventsource.h"
#include "ui/tabmanager.h"
#include "ui/tabstrippainter.h"

namespace {

constexpr int kCharWidth = 7;  // FixedTextMeasurer(50) at height 15

class TabStripTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = SetTextMeasurer(&measurer_);
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateCompatibleBitmap(nullptr, 400, 40);
    old_ = SelectObject(dc_, bitmap_);
    painter_.Init(&source_);
    for (int i = 1; i < kMaxTabs; ++i) captions_[i].HasCloseBox = true;
    captions_[0].HasCloseBox = false;
  }
  void TearDown() override {
    painter_.Dispose();
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
    SetTextMeasurer(previous_);
  }
  void Caption(int index, const char16_t* text) {
    int i = 0;
    for (; text[i] != 0; ++i) captions_[index].Caption[i] = text[i];
    captions_[index].Caption[i] = 0;
  }
  COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }

  FixedTextMeasurer measurer_{50};
  ITextMeasurer* previous_ = nullptr;
  RecordingEventSource source_;
  TabStripPainter painter_;
  TabCaption captions_[kMaxTabs];
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

TEST_F(TabStripTest, TabsArePlacedFromTheLeftTwoPixelsApartAndAllFit) {
  Caption(0, u"ABCD");
  Caption(1, u"");
  Caption(2, u"XY");
  const RECT bar{0, 10, 400, 32};
  painter_.Draw(dc_, bar, captions_, 3, 1);
  const int close = painter_.CloseImageWidth();
  ASSERT_GT(close, 0);
  // Tab 0 has no close box: text + 20; an empty caption counts 30 wide, with a close box + 26.
  EXPECT_EQ(captions_[0].TabRect.left, 0);
  EXPECT_EQ(captions_[0].TabRect.right, 4 * kCharWidth + 20);
  EXPECT_EQ(captions_[1].TabRect.left, captions_[0].TabRect.right + 2);
  EXPECT_EQ(captions_[1].TabRect.right - captions_[1].TabRect.left, 56 + close);
  EXPECT_EQ(captions_[2].TabRect.right - captions_[2].TabRect.left, 2 * kCharWidth + 26 + close);
  EXPECT_EQ(captions_[2].TabRect.top, 10);
  EXPECT_EQ(captions_[2].TabRect.bottom, 32);
  EXPECT_EQ(painter_.DrawnCount, 3);
  EXPECT_TRUE(IsRectEmpty(&painter_.MenuButton));  // the tab menu cannot open
  // The close box sits right after the text, vertically centred.
  const RECT& box = captions_[2].CloseRect;
  EXPECT_EQ(box.left, captions_[2].TabRect.right - 6 - close);
  EXPECT_EQ(box.right - box.left, close);
  EXPECT_EQ(box.top, 10 + (22 - close) / 2);
  EXPECT_TRUE(IsRectEmpty(&captions_[0].CloseRect));

  // The bar's face, the current tab white and open at the bottom, the others framed there.
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  EXPECT_EQ(At(399, 20), face);
  const RECT& current = captions_[1].TabRect;
  EXPECT_EQ(At(current.left + 3, 12), RGB(255, 255, 255));
  EXPECT_EQ(At(current.left, 20), kTabFrameColor);
  EXPECT_EQ(At(current.left + 5, 31), RGB(255, 255, 255));
  EXPECT_EQ(At(captions_[0].TabRect.left + 5, 31), kTabFrameColor);
  EXPECT_EQ(At(captions_[0].TabRect.left + 3, 12), face);
  EXPECT_EQ(At(current.left, 10), face);  // the cut corner
}

TEST_F(TabStripTest, TabsThatDoNotFitGiveWayToTheOverflowButton) {
  for (int i = 0; i < 5; ++i) Caption(i, u"Vehicles");  // 56 wide: tabs of 76, then 82 + the close box
  const RECT bar{0, 0, 250, 22};
  painter_.Draw(dc_, bar, captions_, 5, 0);
  const int limit = 250 - painter_.OverflowImageWidth() - 6;
  EXPECT_EQ(painter_.DrawnCount, 2);
  EXPECT_LE(captions_[1].TabRect.right, limit - 3);
  EXPECT_GT(captions_[2].TabRect.right, limit - 3);
  EXPECT_EQ(painter_.MenuButton.left, limit);
  EXPECT_EQ(painter_.MenuButton.right - painter_.MenuButton.left, painter_.OverflowImageWidth());

  // A first tab wider than the bar is still drawn; only the later ones are dropped.
  Caption(0, u"A caption much wider than the whole bar is");
  painter_.Draw(dc_, RECT{0, 0, 120, 22}, captions_, 2, 0);
  EXPECT_EQ(painter_.DrawnCount, 1);
  EXPECT_FALSE(IsRectEmpty(&painter_.MenuButton));
}

TEST_F(TabStripTest, WithoutADeviceContextItAsksTheControlAndOtherwiseKeepsTheRectangles) {
  Caption(0, u"A");
  Caption(1, u"B");
  painter_.Draw(dc_, RECT{0, 0, 400, 22}, captions_, 2, 0);
  const RECT before = captions_[1].TabRect;
  Caption(1, u"A longer caption");

  painter_.Window = nullptr;  // no window: nothing at all
  painter_.Draw(nullptr, RECT{0, 0, 400, 22}, captions_, 2, 0);
  EXPECT_EQ(source_.Count("GetDC"), 0);
  EXPECT_EQ(captions_[1].TabRect.right, before.right);

  painter_.Window = reinterpret_cast<HWND>(0x10);
  source_.Dc = nullptr;  // the control gives no DC
  painter_.Draw(nullptr, RECT{0, 0, 400, 22}, captions_, 2, 0);
  EXPECT_EQ(source_.Count("GetDC"), 1);
  EXPECT_EQ(captions_[1].TabRect.right, before.right);

  source_.Dc = dc_;
  painter_.Draw(nullptr, RECT{0, 0, 400, 22}, captions_, 2, 0);
  EXPECT_GT(captions_[1].TabRect.right, before.right);
  EXPECT_EQ(source_.Count("ReleaseDC"), 1);
}

}  // namespace
