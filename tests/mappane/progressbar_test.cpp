// The download progress bar, read back from the pixels of the host's device context.
#include <gtest/gtest.h>

#include "mappane_fixture.h"

namespace {

constexpr COLORREF kMapColour = RGB(10, 120, 30);
constexpr COLORREF kFill = RGB(85, 85, 255);
constexpr COLORREF kBorder = RGB(0, 0, 170);

class ProgressBarTest : public MapPaneTest {
 protected:
  void SetUp() override {
    MapPaneTest::SetUp();
    hostDc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateCompatibleBitmap(hostDc_, 800, 600);
    old_ = SelectObject(hostDc_, bitmap_);
    HBRUSH brush = CreateSolidBrush(kMapColour);
    RECT all{0, 0, 800, 600};
    FillRect(hostDc_, &all, brush);
    DeleteObject(brush);
    events_.Dc = hostDc_;
    events_.ProgressBarEnabled = true;
    pane_.Show(true);
  }
  void TearDown() override {
    events_.Dc = nullptr;
    SelectObject(hostDc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(hostDc_);
    MapPaneTest::TearDown();
  }
  // The bar's top-left corner for the 800 x 600 pane at (0, 0).
  static constexpr int kX = 800 - 190;
  static constexpr int kY = 6;
  COLORREF At(int x, int y) const { return GetPixel(hostDc_, kX + x, kY + y); }

  HDC hostDc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

TEST_F(ProgressBarTest, HalfWayFillsSeventyPixelsInsideTheBorder) {
  pane_.SetProgress(50);
  EXPECT_EQ(pane_.Progress.Percent, 50);
  EXPECT_EQ(pane_.Progress.X, kX);
  EXPECT_EQ(pane_.Progress.Y, kY);
  EXPECT_EQ(At(0, 0), kBorder);
  EXPECT_EQ(At(144, 14), kBorder);
  EXPECT_EQ(At(1, 7), RGB(255, 255, 255));
  EXPECT_EQ(At(2, 7), kFill);
  EXPECT_EQ(At(71, 7), kFill);
  EXPECT_EQ(At(72, 7), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(hostDc_, kX - 1, kY), kMapColour);
  EXPECT_EQ(GetPixel(hostDc_, kX + 145, kY + 15), kMapColour);
  EXPECT_EQ(events_.Count("InvalidateRect"), 0);  // drawn straight, the pane is not repainted
}

TEST_F(ProgressBarTest, ZeroAndAHundredHideTheBarAndPutTheMapBack) {
  for (int hiding : {100, -5}) {
    SCOPED_TRACE(hiding);
    pane_.SetProgress(30);
    ASSERT_EQ(At(2, 7), kFill);
    pane_.SetProgress(hiding);
    EXPECT_EQ(pane_.Progress.Percent, hiding < 0 ? 0 : 100);
    EXPECT_EQ(At(0, 0), kMapColour);
    EXPECT_EQ(At(2, 7), kMapColour);
    EXPECT_EQ(pane_.Progress.SavedBitmap, nullptr);
  }
}

TEST_F(ProgressBarTest, DisabledBarKeepsEvenItsPercentage) {
  events_.ProgressBarEnabled = false;
  pane_.SetProgress(50);
  EXPECT_EQ(pane_.Progress.Percent, 0);
  EXPECT_EQ(At(0, 0), kMapColour);
}

TEST_F(ProgressBarTest, WithoutAHostDcThePercentageIsStillStored) {
  events_.Dc = nullptr;
  pane_.SetProgress(40);
  EXPECT_EQ(pane_.Progress.Percent, 40);
  EXPECT_EQ(At(0, 0), kMapColour);
}

TEST_F(ProgressBarTest, APaneOutOfSightDrawsNothing) {
  pane_.Show(false);
  pane_.SetProgress(50);
  EXPECT_EQ(pane_.Progress.Percent, 50);
  EXPECT_EQ(At(0, 0), kMapColour);
}

TEST_F(ProgressBarTest, ThePaneDrawsTheBarOverTheMapWhileItRuns) {
  pane_.SetProgress(50);
  pane_.Paint(hostDc_);
  EXPECT_EQ(At(2, 7), kFill);
  EXPECT_EQ(At(0, 0), kBorder);
}

}  // namespace
