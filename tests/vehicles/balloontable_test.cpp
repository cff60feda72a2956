// The balloon table: storage, layout and placement, drawing, drag scrolling, clicks, links and
// right-to-left mirroring, on a real memory DC with the table's own font.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/texttable.h"
#include "core/uifonts.h"
#include "platform/win/cursor.h"
#include "session/connection.h"
#include "session/screenlink.h"
#include "support/recordingeventsource.h"
#include "support/tileimages.h"
#include "vehicles/balloontable.h"

namespace {

constexpr RECT kView{0, 0, 400, 300};

// Runs a table against a recording event source whose DC is the test canvas. What the table asks
// of its window, such as InvalidateRect or GetDC, ends up in events_, and what it draws ends up in
// canvas_.
class BalloonTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    link_.EventSource = &events_;
    events_.Dc = canvas_.dc();
    table_.CreateGdiObjects(&link_);
    table_.Columns = 2;
    table_.Grid = false;
  }

  // The text extent of the table's font.
  SIZE Extent(const std::u16string& text) {
    // GetTextExtentPoint32W measures with the font selected in the DC, so the table's own font has
    // to be in place for the expected widths to match the layout.
    HGDIOBJ old = SelectObject(canvas_.dc(), table_.NormalFont);
    SIZE size{0, 0};
    GetTextExtentPoint32W(canvas_.dc(), text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(canvas_.dc(), old);
    return size;
  }
  void Draw(int x, int y, const RECT& view = kView) { table_.Draw(canvas_.dc(), x, y, view); }
  // n label rows "Row i": "value".
  void FillRows(int n) {
    // The letters start again at A after 26 rows; repeated labels do no harm, since rows are added
    // without a look at earlier ones.
    for (int i = 0; i < n; ++i) table_.AddLabelValueRow((u"Row " + std::u16string(1, u'A' + i % 26)).c_str(), u"v");
  }

  // The order matters: members are destroyed in reverse, so the table goes before the link, event
  // source and canvas it works with.
  tiles::Canvas canvas_{400, 300};
  RecordingEventSource events_;
  ScreenLink link_;
  BalloonTable table_;
};

TEST_F(BalloonTableTest, StorageGrowsByTwentyRowsAndRowFormsNeedTwoColumnsAndAText) {
  table_.AddLabelValueRow(u"A", u"1");
  EXPECT_EQ(table_.Rows, 1);
  EXPECT_EQ(table_.Capacity, 40);  // 20 rows of 2 cells
  // One row plus 19 fills the first 20 exactly; the 21st row then adds another 20 rows of 2 cells,
  // 80 cells in total.
  FillRows(19);
  EXPECT_EQ(table_.Capacity, 40);
  table_.AddLabelValueRow(u"U", u"21");
  EXPECT_EQ(table_.Capacity, 80);
  EXPECT_EQ(table_.Cell(0, 0).Text, u"A:");
  EXPECT_EQ(table_.Cell(0, 1).Text, u"1");

  table_.Clear();
  EXPECT_EQ(table_.Capacity, 0);
  EXPECT_EQ(table_.Columns, 2);  // columns and GDI objects stay
  // An empty text and a null text are both refused, and the row count stays at 0.
  table_.AddTextValueRow(u"", u"x");
  table_.AddLabelValueRow(nullptr, u"x");
  EXPECT_EQ(table_.Rows, 0);
  // Both row forms fill exactly two cells, so one column is too few and three would leave a cell
  // without content.
  for (int columns : {1, 3}) {
    table_.Columns = columns;
    table_.AddLabelValueRow(u"A", u"1");
    table_.AddIconTextValueRow(nullptr, u"B", u"2");
    EXPECT_EQ(table_.Rows, 0) << columns;
  }
}

TEST_F(BalloonTableTest, FreeLayoutStacksRowsWithSpacingsAndPlacesTheBoxAboveTheAnchor) {
  table_.AddTextValueRow(u"Name", u"Value", nullptr, nullptr, nullptr, 4, 2);
  table_.AddTextValueRow(u"Wider label", u"x");
  Draw(100, 200);
  const SIZE name = Extent(u"Name");
  const SIZE value = Extent(u"Value");
  const SIZE wide = Extent(u"Wider label");
  const SIZE x = Extent(u"x");
  const BalloonCell& a = table_.Cell(0, 0);
  EXPECT_EQ(a.Left, 0);
  // A cell reaches 4 pixels past its text, and the next cell starts there. The widths belong to
  // the row alone: the wider label in row 1 does not push the value of row 0.
  EXPECT_EQ(a.Right, name.cx + 4);
  EXPECT_EQ(a.Top, 4);
  EXPECT_EQ(a.Bottom, 4 + name.cy);
  EXPECT_EQ(table_.Cell(0, 1).Left, name.cx + 4);
  // The first row takes its 4 pixels above, the text height and its 2 pixels below.
  const int firstRow = name.cy + 6;
  EXPECT_EQ(table_.Cell(1, 0).Top, firstRow);
  // The wider row decides. Its two cells add 4 pixels each, which gives the 8, and the margins on
  // both sides add 12.
  EXPECT_EQ(table_.ContentWidth, std::max(name.cx + value.cx, wide.cx + x.cx) + 8 + 12);
  EXPECT_EQ(table_.ContentHeight, firstRow + wide.cy + 12);
  // With the anchor at (100, 200) the box starts 8 pixels to the right and ends 9 pixels above,
  // then grows upwards by the content height.
  EXPECT_EQ(table_.Box.left, 108);
  EXPECT_EQ(table_.Box.bottom, 191);
  EXPECT_EQ(table_.Box.top, 191 - table_.ContentHeight);
  EXPECT_FALSE(table_.NeedsLayout);
}

TEST_F(BalloonTableTest, GridColumnsAddRightSpacingCentreCellsAndOnlyGrowUntilAClear) {
  table_.Grid = true;
  table_.AddLabelValueRow(u"A much longer label", u"1");
  Draw(10, 200);
  const int wide = table_.ColumnWidths[0];
  EXPECT_EQ(wide, Extent(u"A much longer label:").cx + kBalloonRowSpacing + kBalloonCellGap);
  EXPECT_EQ(table_.Cell(0, 1).Left, wide);

  // Re-filled without a clear: the wide column stays.
  table_.Rows = 0;
  // "B:" is far narrower than the first label, so an unchanged width shows that a new layout takes
  // over the earlier column widths instead of starting from zero.
  table_.AddLabelValueRow(u"B", u"2");
  Draw(10, 200);
  EXPECT_EQ(table_.ColumnWidths[0], wide);
  EXPECT_EQ(table_.Cell(0, 1).Left, wide);

  table_.Clear();
  table_.Columns = 1;
  // AddRow is handed a pointer to as many cells as the table has columns; with one column a single
  // cell is a full row.
  NewBalloonCell wideCell{.Text = u"wide wide wide"};
  NewBalloonCell centred{.Text = u"c", .Centred = true};
  table_.AddRow(&wideCell);
  table_.AddRow(&centred);
  Draw(10, 200);
  // The free space is split in half using the new text's width alone, which also shows that Clear
  // dropped the wide column from before.
  EXPECT_EQ(table_.Cell(1, 0).Left, (Extent(u"wide wide wide").cx - Extent(u"c").cx) / 2);
}

// A list balloon (vehicles, route-history points, map objects) gives most of its cells no right
// spacing: the texts of neighbouring columns are still kept apart, as in the free layout.
TEST_F(BalloonTableTest, GridCellsWithoutRightSpacingDoNotTouchTheirNeighbours) {
  table_.Grid = true;
  table_.Columns = 3;
  NewBalloonCell header[3] = {{.Text = u"Vehicle"}, {.Text = u"Time"}, {.Text = u"Speed"}};
  NewBalloonCell row[3] = {{.Text = u"06 ABC 101"}, {.Text = u"11:37:34 PM"}, {.Text = u"42"}};
  table_.AddRow(header);
  table_.AddRow(row);
  Draw(10, 200);
  for (int r = 0; r < 2; ++r) {
    for (int c = 1; c < 3; ++c) {
      EXPECT_GE(table_.Cell(r, c).Left, table_.Cell(r, c - 1).Right + kBalloonCellGap) << r << "," << c;
    }
  }
  // The widest text of a column can come from either row: the data row decides the first two
  // columns, the header "Speed" the third. The gap is also added after the last column, hence
  // three gaps.
  const int columns = Extent(u"06 ABC 101").cx + Extent(u"11:37:34 PM").cx + Extent(u"Speed").cx;
  EXPECT_EQ(table_.ContentWidth, columns + 3 * kBalloonCellGap + 2 * kBalloonMargin);
}

TEST_F(BalloonTableTest, TheBoxIsKeptInsideTheView) {
  FillRows(3);
  // Unclamped, the box would start at 403 and end at 11. It is moved, not shrunk, until it is 2
  // pixels from the top and from the right edge.
  Draw(395, 20);  // above the top, beyond the right edge
  EXPECT_EQ(table_.Box.top, 2);
  EXPECT_EQ(table_.Box.right, 398);
  EXPECT_EQ(table_.Box.right - table_.Box.left, table_.ContentWidth);

  // The rows are the same as in the draw before, so a new layout is requested by hand; the rows
  // added further down bring it about themselves.
  table_.NeedsLayout = true;
  Draw(100, 200, RECT{0, 0, 30, 300});  // wider than the view: pushed back to the left edge
  ASSERT_GT(table_.ContentWidth, 30);
  // Keeping the right edge inside would push the left edge out of the view. The left limit wins
  // and the box is cut to 26 pixels, from 2 to 28.
  EXPECT_EQ(table_.Box.left, 2);
  EXPECT_EQ(table_.Box.right, 28);

  FillRows(20);  // taller than the view: cut at its bottom
  Draw(100, 200, RECT{0, 0, 400, 120});
  EXPECT_EQ(table_.Box.top, 2);
  // The bottom stays 3 pixels above the view's end, so 115 of the content's pixels fit and the
  // rest is reached by scrolling.
  EXPECT_EQ(table_.Box.bottom, 117);
  EXPECT_GT(table_.ContentHeight, 115);
}

TEST_F(BalloonTableTest, DrawingFillsAndFramesTheBoxAndLeavesTheDcAsItWas) {
  FillRows(2);
  HRGN clip = CreateRectRgn(0, 0, 300, 300);
  SelectClipRgn(canvas_.dc(), clip);
  // SelectClipRgn works with a copy of the region, so the handle can go at once.
  DeleteObject(clip);
  // SetTextColor returns the colour it replaces. The later call uses this to check the colour and
  // put the first one back in one step.
  const COLORREF colour = SetTextColor(canvas_.dc(), RGB(1, 2, 3));
  Draw(100, 200);
  const RECT box = table_.Box;
  EXPECT_EQ(canvas_.At(box.left, box.top), RGB(50, 50, 50));
  // The right and bottom of the box are exclusive, so the last frame pixel lies one before them.
  EXPECT_EQ(canvas_.At(box.right - 1, box.bottom - 1), RGB(50, 50, 50));
  EXPECT_EQ(canvas_.At(box.left + 2, box.top + 2), RGB(255, 255, 230));
  EXPECT_EQ(canvas_.At(box.right + 1, box.top + 2), RGB(0, 0, 0));
  EXPECT_EQ(SetTextColor(canvas_.dc(), colour), RGB(1, 2, 3));
  HRGN after = CreateRectRgn(0, 0, 0, 0);
  // A result of 1 means that the DC has a clip region; 0 would mean that drawing had removed it.
  ASSERT_EQ(GetClipRgn(canvas_.dc(), after), 1);
  RECT bounds{};
  GetRgnBox(after, &bounds);
  DeleteObject(after);
  EXPECT_EQ(bounds.right, 300);

  BalloonTable empty;
  // This table has no rows and no GDI objects, so Draw has to return before it uses either, and
  // equally before it touches a null DC.
  empty.Draw(canvas_.dc(), 10, 10, kView);  // no storage: nothing
  empty.Draw(nullptr, 10, 10, kView);
}

TEST_F(BalloonTableTest, DraggingScrollsByThePointerMovementWithinTheOverflow) {
  FillRows(20);
  Draw(100, 200, RECT{0, 0, 400, 120});
  // The offset is zero or negative: it runs from 0, with the first row in sight, down to box
  // height less content height, with the last row in sight.
  const int overflow = (table_.Box.bottom - table_.Box.top) - table_.ContentHeight;
  ASSERT_LT(overflow, 0);
  const int x = table_.Box.left + 5;
  const int low = table_.Box.bottom - 5;
  const int high = table_.Box.top + 5;
  // One drag from (x, from) to (x, to): press, the first move only records the point.
  auto drag = [&](int from, int to) {
    table_.OnLButtonDown(x, from);
    EXPECT_TRUE(table_.OnMouseMove(x, from, true));
    EXPECT_TRUE(table_.OnMouseMove(x, to, true));
    table_.OnLButtonUp(x, to);
  };
  events_.Clear();
  drag(low, low - 10);
  EXPECT_EQ(table_.ScrollY, -10);
  EXPECT_EQ(events_.Count("InvalidateRect"), 1);
  EXPECT_TRUE(table_.HasRows());  // a drag is no click
  // One drag covers the box height less 10 pixels, 105 for a box of 115, so several are needed.
  // The last one is cut off at the limit.
  int expected = -10;
  while (expected > overflow) {
    drag(low, high);
    expected = std::max(overflow, expected - (low - high));
    EXPECT_EQ(table_.ScrollY, expected);
  }
  events_.Clear();
  drag(low, high);  // at the limit: nothing moves, nothing is repainted
  EXPECT_EQ(table_.ScrollY, overflow);
  EXPECT_EQ(events_.Count("InvalidateRect"), 0);
  const BalloonCell& last = table_.Cell(table_.Rows - 1, 0);
  // At the limit the last row ends exactly one margin above the bottom of the box, with no empty
  // strip below it.
  EXPECT_EQ(table_.HitRect(last).bottom + kBalloonMargin, table_.Box.bottom);
  for (int i = 0; i < 10; ++i) drag(high, low);
  EXPECT_EQ(table_.ScrollY, 0);  // down stops at 0
  EXPECT_EQ(table_.ScrollX, 0);  // the width fits
  // Outside the box the move is not taken, which leaves it to whatever lies behind the balloon.
  EXPECT_FALSE(table_.OnMouseMove(table_.Box.right + 1, high, true));
}

TEST_F(BalloonTableTest, AReleaseWithinFourPixelsIsAClickThatClosesTheTable) {
  struct Case {
    int dx, dy;
    bool closes;
  };
  // The two axes are tested separately: (4, 4) is still a click although the straight distance is
  // above 5, while 5 on one axis is too far.
  for (const Case c : {Case{4, 4, true}, Case{-4, 0, true}, Case{5, 0, false}, Case{0, -5, false}}) {
    table_.Clear();
    FillRows(2);
    events_.Clear();
    table_.OnLButtonDown(150, 150);
    EXPECT_TRUE(table_.ButtonDown);
    table_.OnLButtonUp(150 + c.dx, 150 + c.dy);
    EXPECT_FALSE(table_.ButtonDown);
    EXPECT_FALSE(table_.Dragging);
    EXPECT_EQ(table_.HasRows(), !c.closes) << c.dx << "," << c.dy;
    EXPECT_EQ(events_.Count("InvalidateRect"), c.closes ? 1 : 0);
    if (c.closes) {
      // A null rectangle repaints the whole window, so the area the closed balloon covered is
      // drawn again.
      EXPECT_EQ(events_.Calls.back().Text(), "InvalidateRect(null)");
    }
  }
}

TEST_F(BalloonTableTest, LinkCellsReportTheirTextsHoverAndShowTheHand) {
  // One non-empty reference is enough to make the value cell a link. The null third one comes back
  // as an empty text, not as a null pointer.
  table_.AddTextValueRow(u"Photo", u"Show", u"ref-1", u"SCDriver", nullptr);
  table_.AddTextValueRow(u"Plain", u"text");
  Draw(100, 200);
  const RECT link = table_.HitRect(table_.Cell(0, 1));
  const RECT plain = table_.HitRect(table_.Cell(1, 1));
  BalloonLink texts;
  ASSERT_TRUE(table_.HitTestLink(link.left, link.top, &texts));
  EXPECT_EQ(*texts.Text, u"Show");
  EXPECT_EQ(*texts.LinkA, u"ref-1");
  EXPECT_EQ(*texts.LinkB, u"SCDriver");
  EXPECT_TRUE(texts.LinkC->empty());
  EXPECT_FALSE(table_.HitTestLink(link.right, link.top, nullptr));  // the right edge is outside
  EXPECT_FALSE(table_.HitTestLink(plain.left, plain.top, nullptr));

  events_.Clear();
  EXPECT_TRUE(table_.OnMouseMove(link.left + 1, link.top + 1, true));
  EXPECT_TRUE(table_.Cell(0, 1).Hovered);
  // A change of hover draws straight to the window's DC instead of waiting for a paint, and the DC
  // has to be given back, hence the matching counts.
  EXPECT_EQ(events_.Count("GetDC"), 1);  // redrawn at once
  EXPECT_EQ(events_.Count("ReleaseDC"), 1);
  table_.OnSetCursor(link.left + 1, link.top + 1);
  // System cursors are shared, so loading the same one again gives the same handle and the handles
  // can be compared.
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
  table_.OnMouseMove(plain.left + 1, plain.top + 1, true);
  EXPECT_FALSE(table_.Cell(0, 1).Hovered);
  table_.OnSetCursor(plain.left + 1, plain.top + 1);
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW));

  // The box edge is inside the box, outside the cells that end there.
  EXPECT_TRUE(table_.OnMouseMove(table_.Box.right, table_.Box.bottom, true));
  EXPECT_FALSE(table_.HitTestLink(table_.Box.right, link.top, nullptr));
}

// The mirroring happens when HitRect is asked, without a new layout: in a box from 100 to 300, a
// cell from 240 to 290 moves to 110 to 160 and keeps its width.
TEST_F(BalloonTableTest, RightToLeftMirrorsCellsInsideTheBox) {
  table_.AddTextValueRow(u"Label", u"Value", u"a", nullptr, nullptr);
  Draw(100, 200);
  const RECT ltr = table_.HitRect(table_.Cell(0, 1));
  CConnection connection;
  connection.SetUserLanguage(ARABIC);
  ASSERT_TRUE(IsRightToLeftLayout());
  const RECT rtl = table_.HitRect(table_.Cell(0, 1));
  // The direction is read by a free function and outlasts this table, so it is put back for the
  // tests that follow.
  connection.SetUserLanguage(ENGLISH);
  EXPECT_EQ(rtl.left, table_.Box.left + table_.Box.right - ltr.right);
  EXPECT_EQ(rtl.right - rtl.left, ltr.right - ltr.left);
  EXPECT_LT(rtl.left, ltr.left);  // the value column now stands on the left
}

}  // namespace
