// The list pane's table, layout, painting and input, on a real DC and a real parent window.
#include <atomic>

#include "listfixture.h"
#include "platform/win/cursor.h"
#include "ui/scrollbarowners.h"

using namespace ListInput;

namespace {

// Milliseconds returned by FakeTicks; a test moves time by storing a new value instead of waiting.
std::atomic<ULONGLONG> g_tickMs{100000};
ULONGLONG FakeTicks() { return g_tickMs.load(); }

// A negative result puts the first row ahead: for rows 3 and 1 it returns -1, so 3 leads. Zero
// comes back only for the same index.
int ColumnOrderCompare(const int* a, const int* b, CListView*) {
  // Descending by row index.
  return *a == *b ? 0 : (*a > *b ? -1 : 1);
}

}  // namespace

TEST_F(ListFixture, StretchesTheFreeColumnsOverThe300PxPane) {
  Make({0, 0, 300, 200}, 2, 3);
  OwnerDrawAll();  // every cell measures 30 + margins = 40 px
  // The minimum exceeds the 40 px measured, so this column becomes 100 and takes no share of the
  // spare width. It has to be set before Paint, which computes the widths.
  list.Table.Columns[0].MinWidth = 100;
  Paint();
  EXPECT_EQ(list.Table.Columns[0].Width, 100);
  // The spare 101 px are halved with integer division, so each free column gets 50 and one pixel
  // is left unused. The widths add up to 280, and the content is 3 px wider than that.
  EXPECT_EQ(list.Table.Columns[1].Width, 90);  // 40 + 101 / 2
  EXPECT_EQ(list.Table.Columns[2].Width, 90);
  EXPECT_EQ(list.Table.ContentWidth, 283);
  EXPECT_FALSE(list.HorizontalBar().Shown);
  EXPECT_TRUE(list.VerticalBar().Shown);
}

TEST_F(ListFixture, EmptyTablePaintsTheHeaderWithADisabledVerticalBar) {
  Make({0, 0, 300, 200}, 0, 2);
  Paint();
  EXPECT_TRUE(list.VerticalBar().Shown);
  EXPECT_FALSE(list.VerticalBar().Enabled);
  EXPECT_EQ(list.VerticalBar().Max, 0);
  EXPECT_EQ(dc.At(10, 100), 0x00FFFFFFu);  // the background, no rows
  EXPECT_TRUE(list.shownCounts.empty());
  // With no rows the range is 0, so a wheel turn must leave the position at 0.
  list.OnMouseWheel(-120);
  EXPECT_EQ(list.VerticalBar().Pos, 0);
}

TEST_F(ListFixture, ZeroColumnsLeaveAnEmptyTable) {
  list.CreateListPane(parent, {0, 0, 100, 100});
  // A table without columns is refused as a whole: the row count becomes 0 rather than 5, and
  // later cell access answers nullptr or false.
  EXPECT_FALSE(list.Table.Create(5, 0));
  EXPECT_EQ(list.Table.RowCount, 0);
  EXPECT_EQ(list.Table.GetCell(0, 0), nullptr);
  EXPECT_FALSE(list.Table.SetCell(0, 0, u"x", 0));
}

TEST_F(ListFixture, SingleLineTextWidensItsColumnWrappingTextGrowsTheRowSpanningDoesNeither) {
  Make({0, 0, 400, 300}, 3, 2);
  const WCHAR* longText = u"a rather long text that will not fit into a small column at all";
  list.Table.Columns[0].MinWidth = 50;
  list.Table.Columns[1].MinWidth = 50;
  // Turning SingleLine off makes the column wrap, so long text in it adds height to the row
  // instead of width to the column.
  list.Table.Columns[1].SingleLine = false;
  list.Table.SetCell(0, 0, longText, 0);
  Paint();
  const int wide = list.Table.Columns[0].Width;
  EXPECT_GT(wide, 150);  // far past the 50 px minimum, whichever sans face stands in for Arial

  // The second half starts from a new table so that the long single-line text no longer counts;
  // the column settings are therefore made again.
  list.Table.Create(3, 2);
  list.Table.Columns[0].MinWidth = 50;
  list.Table.Columns[1].MinWidth = 50;
  list.Table.Columns[1].SingleLine = false;
  list.Table.SetCell(0, 1, longText, 0);
  list.Table.SetCell(1, 0, longText, 0);
  // The cell covers both columns. Its long text stands in column 0, which must still end up
  // narrower than it was in the first half.
  list.Table.GetCell(1, 0)->Span = 2;
  Paint();
  EXPECT_LT(list.Table.Columns[0].Width, wide);
  EXPECT_GT(list.Table.Rows[0].Height, list.Table.Rows[2].Height);
  EXPECT_EQ(list.Table.Rows[2].Height, 12);  // an empty cell counts as 10 px plus the margins
}

TEST_F(ListFixture, ChangeHighlightLastsTwoSecondsOnTheOneClock) {
  // The clock is replaced before the stamp is taken, so that the stamp and the paints are measured
  // on the same time.
  CG::SetUptimeTickSourceForTesting(FakeTicks);
  g_tickMs = 100000;
  Make({0, 0, 300, 200}, 2, 2);
  list.Table.SetCell(0, 0, u"A", 0);
  const double stamp = GetUptimeSeconds();
  list.Table.SetCellStamp(0, 0, stamp);
  Paint();
  const int y = 22 + 3;  // inside row 0, below the header
  EXPECT_EQ(dc.At(2, y), 0x00FFC864u);
  EXPECT_NE(dc.At(list.Table.Columns[0].Width + 5, y), 0x00FFC864u);

  // 1999 ms after the stamp the cell is still highlighted and keeps its stamp.
  g_tickMs = 101999;
  Paint();
  EXPECT_EQ(dc.At(2, y), 0x00FFC864u);
  EXPECT_GT(list.Table.GetCell(0, 0)->Stamp, 0);

  // At exactly 2000 ms the highlight is over, and the paint that finds this also resets the stamp
  // to 0.
  g_tickMs = 102000;
  Paint();
  EXPECT_NE(dc.At(2, y), 0x00FFC864u);
  EXPECT_EQ(list.Table.GetCell(0, 0)->Stamp, 0);

  // A stamp taken after the paint's own reading is fresh, never a wrapped old one.
  list.Table.SetCellStamp(0, 0, GetUptimeSeconds() + 0.5);
  // The stamp is 102.5 s while the clock still reads 102.0, an age of -0.5 s. It has to count as
  // new; taken as unsigned, that difference would be a huge age.
  Paint();
  EXPECT_EQ(dc.At(2, y), 0x00FFC864u);
  // Passing nullptr takes the fake clock out again, so later tests do not run on a frozen time.
  CG::SetUptimeTickSourceForTesting(nullptr);
}

TEST_F(ListFixture, PendingSortRunsAtTheNextPaintAndStaysStable) {
  Make({0, 0, 300, 200}, 4, 1);
  list.Comparator = ColumnOrderCompare;
  EXPECT_TRUE(list.SortPending);
  Paint();
  EXPECT_EQ(list.Table.Order, (std::vector<int>{3, 2, 1, 0}));
  EXPECT_FALSE(list.SortPending);
  // This comparator calls every pair equal. The list already stands in reverse order, so a stable
  // sort must leave 3, 2, 1, 0 and not go back to the table order.
  list.Comparator = [](const int*, const int*, CListView*) { return 0; };
  list.Resort();
  Paint();
  EXPECT_EQ(list.Table.Order, (std::vector<int>{3, 2, 1, 0}));  // equal rows keep their order
}

TEST_F(ListFixture, HiddenRowsAreDecidedOnceAndNotCounted) {
  Make({0, 0, 300, 200}, 4, 1);
  list.hiddenRows = {false, true, false, true};
  Paint();
  Paint();
  // Two paints over four rows ask only four times, because the first answer is kept in the row.
  // The count of two shown rows is likewise reported once.
  EXPECT_EQ(list.shownAsks, 4);
  EXPECT_EQ(list.shownCounts, (std::vector<int>{2}));
}

// MakeRows ends with a paint, so row heights, display order and scroll range are ready before a
// test sends input. Rows take 18 px each: 3 or 5 of them fit below the header, while 20 need 360
// px and scroll.
class ListInputTest : public ListFixture {
 protected:
  // 20 rows of 18 px under a 22 px header, in a 300 x 200 pane.
  void MakeRows(int rows = 20) {
    Make({0, 0, 300, 200}, rows, 2);
    OwnerDrawAll();
    list.Table.Columns[0].Title = u"Vehicle";
    list.Table.Columns[1].Title = u"Icon";
    list.Table.Columns[1].NotSortable = true;
    // Sorting by index keeps each row at its own display position, so RowY(i) points at row i. The
    // comparator ignores the direction, so header clicks do not move rows either.
    list.Comparator = [](const int* a, const int* b, CListView*) { return *a - *b; };
    Paint();
  }
  // A point 5 px inside display row i, for example 45 for row 1. It holds only while the list is
  // not scrolled and no row above is hidden.
  int RowY(int i) const { return 22 + 18 * i + 5; }
};

TEST_F(ListInputTest, HitKindsOfHeaderRowAndNothing) {
  MakeRows(3);
  EXPECT_TRUE(list.HitTest(10, 5));
  EXPECT_EQ(list.HitKind, kListHitHeader);
  EXPECT_EQ(list.HitColumn, 0);
  EXPECT_TRUE(list.HitTest(list.Table.Columns[0].Width + 4, RowY(1)));
  EXPECT_EQ(list.HitKind, kListHitRow);
  EXPECT_EQ(list.HitRow, 1);
  EXPECT_EQ(list.HitColumn, 1);
  // RowY(5) is 117, but three rows end at 22 + 54 = 76, so the point lies below the content.
  EXPECT_FALSE(list.HitTest(10, RowY(5)));
  EXPECT_EQ(list.HitKind, kListHitNone);
}

TEST_F(ListInputTest, HitTestFindsNoRowBeforeTheFirstPaint) {
  Make({0, 0, 300, 200}, 3, 1);
  // The rows exist in the table, but without a paint there is no layout to place y = 40 in; Page
  // Down is declined for that reason too.
  EXPECT_FALSE(list.HitTest(10, 40));
  EXPECT_FALSE(list.OnKeyDown(kKeyNext, 0));
}

TEST_F(ListInputTest, HeaderClicksChooseToggleAndReportTheColumn) {
  MakeRows(3);
  list.OnLButtonDown(10, 5);
  EXPECT_TRUE(list.Table.Columns[0].Sorted);
  EXPECT_EQ(list.SortDirection, kSortNone);  // the owner chooses the first direction
  EXPECT_TRUE(list.SortPending);
  list.SortDirection = kSortAscending;
  list.OnLButtonDown(10, 5);
  // From the second click on the same title the direction flips each time, so it only needs the
  // owner's first choice to start from.
  EXPECT_EQ(list.SortDirection, kSortDescending);
  list.OnLButtonDown(10, 5);
  EXPECT_EQ(list.SortDirection, kSortAscending);

  Paint();
  const int iconTitle = list.Table.Columns[0].Width + 8;
  list.OnLButtonDown(iconTitle, 5);  // not sortable: the sorted column stays
  EXPECT_TRUE(list.Table.Columns[0].Sorted);
  EXPECT_FALSE(list.Table.Columns[1].Sorted);
  // The paint above had already run the earlier request, so this click set it again, even though
  // the sorted column did not change.
  EXPECT_TRUE(list.SortPending);
  // The owner is told about clicks on the column that cannot be sorted as well, hence the final 1.
  EXPECT_EQ(list.columnClicks, (std::vector<int>{0, 0, 0, 1}));
  list.OnMouseMove(iconTitle, 5);
  EXPECT_EQ(list.LastCursor(), LoadCursorW(nullptr, IDC_ARROW));
  // The hit is moved to the sortable title first, so that the cursor is chosen for column 0 and
  // not for the icon title.
  list.HitTest(10, 5);
  list.OnMouseMove(10, 5);
  EXPECT_EQ(list.LastCursor(), LoadCursorW(nullptr, IDC_HAND));
}

TEST_F(ListInputTest, WithoutComparatorTitleClicksSortNothingAndLeaveTheCursor) {
  MakeRows(3);
  list.Comparator = nullptr;
  list.SortPending = false;
  list.OnLButtonDown(10, 5);
  EXPECT_FALSE(list.SortPending);
  EXPECT_EQ(list.LastCursor(), nullptr);
  list.OnMouseMove(10, 5);
  EXPECT_EQ(list.LastCursor(), nullptr);
}

TEST_F(ListInputTest, RowClickSelectsAndReports) {
  MakeRows(3);
  list.OnLButtonDown(5, RowY(2));
  EXPECT_EQ(list.SelectedRow, 2);
  EXPECT_TRUE(list.Table.Rows[2].Selected);
  list.OnLButtonDown(5, RowY(0));
  EXPECT_FALSE(list.Table.Rows[2].Selected);
  // The second number tells how the row was chosen: 0 for the mouse, 1 for the Return key.
  EXPECT_EQ(list.rowClicks, (std::vector<std::pair<int, int>>{{2, 0}, {0, 0}}));
  list.OnLButtonDblClk(5, RowY(1));
  EXPECT_EQ(list.doubleClicks, (std::vector<std::pair<int, int>>{{1, 0}}));
}

TEST_F(ListInputTest, SelectionDisabledStillReportsTheClickButKeysAnswerFalse) {
  MakeRows(3);
  list.SelectionEnabled = false;
  list.OnLButtonDown(5, RowY(1));
  EXPECT_EQ(list.SelectedRow, -1);
  EXPECT_FALSE(list.Table.Rows[1].Selected);
  // The owner still hears of the click when nothing may be selected, so its own reaction to a
  // click keeps working.
  EXPECT_EQ(list.rowClicks.size(), 1u);
  EXPECT_FALSE(list.OnKeyDown(kKeyHome, 0));
}

TEST_F(ListInputTest, KeysMoveTheSelectionAndStopAtTheEnds) {
  MakeRows(5);
  list.hiddenRows = {false, false, true, false, false};
  // MakeRows has already painted, so each row is decided and hiddenRows is not asked again; the
  // stored state must be changed as well.
  list.Table.Rows[2].State = kRowHidden;
  EXPECT_TRUE(list.OnKeyDown(kKeyHome, 0));
  EXPECT_EQ(list.SelectedRow, 0);
  // False means that the list did not use the key: the selection is already on the first row and
  // does not wrap round.
  EXPECT_FALSE(list.OnKeyDown(kKeyUp, 0));
  EXPECT_TRUE(list.OnKeyDown(kKeyDown, 0));
  EXPECT_TRUE(list.OnKeyDown(kKeyDown, 0));
  EXPECT_EQ(list.SelectedRow, 3);  // the hidden row is skipped
  EXPECT_TRUE(list.OnKeyDown(kKeyEnd, 0));
  EXPECT_EQ(list.SelectedRow, 4);
  EXPECT_FALSE(list.OnKeyDown(kKeyDown, 0));
  EXPECT_TRUE(list.OnKeyDown(kKeyReturn, 0));
  EXPECT_EQ(list.rowClicks.back(), (std::pair<int, int>{4, 1}));
  EXPECT_FALSE(list.OnKeyDown(0x41, 0));
}

TEST_F(ListInputTest, NewTableKeepsTheSelectedIndexWithoutAMark) {
  MakeRows(5);
  list.SelectRow(2);
  list.Table.Create(5, 2);
  // Create builds new rows without marks but leaves SelectedRow alone, so Down continues from 2 to
  // 3.
  EXPECT_EQ(list.SelectedRow, 2);
  EXPECT_FALSE(list.Table.Rows[2].Selected);
  EXPECT_TRUE(list.OnKeyDown(kKeyDown, 0));
  EXPECT_EQ(list.SelectedRow, 3);
}

TEST_F(ListInputTest, PageDownOnTheLastPageSelectsTheLastRowThenAnswersFalse) {
  MakeRows(5);  // all five rows fit
  list.SelectRow(0);
  EXPECT_TRUE(list.OnKeyDown(kKeyNext, 0));
  EXPECT_EQ(list.SelectedRow, 4);
  EXPECT_FALSE(list.OnKeyDown(kKeyNext, 0));
}

TEST_F(ListInputTest, PageDownBelowThePaneScrollsTheTargetToTheTop) {
  MakeRows(20);
  list.SelectRow(0);
  EXPECT_TRUE(list.OnKeyDown(kKeyNext, 0));
  const int target = list.SelectedRow;
  EXPECT_GT(target, 5);
  // The target row's top becomes the scroll position, at 18 px per row; a target of 9, for
  // instance, would give 162.
  EXPECT_EQ(list.VerticalBar().Pos, 18 * target);
  EXPECT_EQ(list.TopPosition, target);
}

TEST_F(ListInputTest, WheelScrollsByThirtyWhenTheContentDoesNotFit) {
  MakeRows(20);
  // Only the sign of the wheel amount counts: -1 and -500 both scroll down 30 px. Three turns back
  // from 60 stop at 0 instead of reaching -30.
  list.OnMouseWheel(-1);
  EXPECT_EQ(list.VerticalBar().Pos, 30);
  list.OnMouseWheel(-500);
  EXPECT_EQ(list.VerticalBar().Pos, 60);
  list.OnMouseWheel(120);
  list.OnMouseWheel(120);
  list.OnMouseWheel(120);
  EXPECT_EQ(list.VerticalBar().Pos, 0);
}

TEST_F(ListInputTest, ContentThatFitsIgnoresWheelAndBar) {
  MakeRows(3);
  list.OnMouseWheel(-1);
  list.VScroll(kLineDown, 0);
  EXPECT_EQ(list.VerticalBar().Pos, 0);
  EXPECT_FALSE(list.VerticalBar().Enabled);
  EXPECT_TRUE(list.VerticalBar().Shown);
}

TEST_F(ListInputTest, ScrollMessagesReachThePaneThroughTheRegistry) {
  MakeRows(20);
  // The handle is copied because it is needed again after Release, to check that the registry has
  // dropped the bar.
  const HWND bar = list.VerticalBar().Window;
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(GetListScrollBarRegistry().Find(bar), &list);
  list.OnScrollMessage(bar, kMessageVScroll, kLineDown);
  EXPECT_EQ(list.VerticalBar().Pos, 10);
  // The horizontal bar's window with a vertical message matches neither bar, so the position must
  // stay at 10.
  list.OnScrollMessage(list.HorizontalBar().Window, kMessageVScroll, kLineDown);  // wrong pair
  EXPECT_EQ(list.VerticalBar().Pos, 10);
  list.Release();
  EXPECT_EQ(GetListScrollBarRegistry().Find(bar), nullptr);
}

// The parent of the panes is often hidden while they are laid out (a window being made or
// switched to another screen): a bar hidden then stays hidden once the parent shows.
TEST_F(ListInputTest, ABarHiddenWhileItsParentIsHiddenStaysHiddenWhenTheParentShows) {
  MakeRows(20);
  const HWND bar = list.VerticalBar().Window;
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(IsWindowVisible(parent), FALSE);
  // IsWindowVisible answers FALSE for any child of a hidden parent, so the bar's own WS_VISIBLE
  // style is read until the parent shows.
  ASSERT_NE(GetWindowLongPtrW(bar, GWL_STYLE) & WS_VISIBLE, 0);  // shown with the pane
  list.Show(false);
  EXPECT_EQ(GetWindowLongPtrW(bar, GWL_STYLE) & WS_VISIBLE, 0);
  ShowWindow(parent, SW_SHOW);
  EXPECT_EQ(IsWindowVisible(bar), FALSE);
  list.Show(true);
  EXPECT_NE(IsWindowVisible(bar), FALSE);
}

TEST_F(ListInputTest, HeaderDropPicksTheZone) {
  MakeRows(3);
  const RECT screen{0, 0, 400, 400};
  list.OnHeaderDrop({200, 50}, screen);
  list.OnHeaderDrop({200, 350}, screen);
  list.OnHeaderDrop({350, 200}, screen);
  list.OnHeaderDrop({50, 200}, screen);
  list.OnHeaderDrop({200, 200}, screen);
  // Five drops give four alignments: top 3, bottom 4, right 2 and left 1, while the drop in the
  // centre at (200, 200) changes nothing.
  EXPECT_EQ(list.alignments, (std::vector<int>{3, 4, 2, 1}));
}
