/*
 * Checks the tab bar, the grid of screens, the draggable bars and the pane layout without a real
 * control. A RecordingEventSource plays the host and notes the calls made to it, so tests can
 * check both the resulting state and what the host was told. Tests of a whole tab set go through
 * TabManager, whose Arrange hands each screen its rectangle; ScreenTest sets that rectangle by
 * hand and lets SetViewMode or Layout place the panes. Nothing paints the tab bar here, so tests
 * that click on it first fill in the rectangles painting would leave.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/recordingeventsource.h"
#include "platform/gdi/gdi.h"
#include "platform/win/cursor.h"
#include "ui/panecolors.h"
#include "ui/tabmanager.h"

namespace {

// Turns a wide caption into UTF-8, so that it compares with plain literals and prints readably
// when a check fails.
std::string Text(const WCHAR* text) { return RecordingEventSource::Utf8(text); }

// Name lookup from inside gtest's templates does not reach this unnamed namespace, so EXPECT_EQ
// cannot use the operator. The tests compare in place with EXPECT_TRUE and add Show to print the
// actual rectangle.
bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Show(const RECT& r) {
  return "{" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + "}";
}

// A list pane as a screen sees it: shows, moves and takes keys.
class TestPane final : public IRectWnd {
 public:
  // Starts hidden, so a test that finds the pane visible knows that the screen showed it.
  TestPane() { Visible = false; }
  void Show(bool visible) override { Visible = visible; }
  void SetRect(const RECT& rect) override {
    Rect = rect;
    // Counts each call, even one with an unchanged rectangle, so a test can tell no layout from a
    // layout that moved nothing.
    ++moves;
  }
  bool OnKeyDown(int key, int) override {
    keys.push_back(key);
    // Reports the key as handled, which the screen's own OnKeyDown passes on as its result.
    return true;
  }
  int moves = 0;
  std::vector<int> keys;
};

TEST(SplitIntoGridTest, RowsOfTheDocumentedShapesWithSixPixelsBetweenNeighbours) {
  const RECT area{0, 0, 600, 400};
  struct Case {
    int count;
    std::vector<int> perRow;
  } cases[] = {{1, {1}}, {2, {2}}, {3, {3}}, {4, {2, 2}}, {5, {2, 3}}, {7, {3, 4}}, {9, {3, 3, 3}}, {10, {2, 4, 4}}};
  for (const Case& c : cases) {
    // The last argument is half the gap: each cell gives up 3 pixels on a side that faces a
    // neighbour, which makes 6 between two cells.
    const std::vector<RECT> cells = SplitIntoGrid(c.count, area, 3);
    ASSERT_EQ(static_cast<int>(cells.size()), c.count);
    std::vector<int> perRow;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      // Cells come row by row, so a change of top starts a new row. For a count of 5 the tops are
      // 0, 0, 203, 203, 203, which gives {2, 3}.
      if (i == 0 || cells[i].top != cells[i - 1].top) perRow.push_back(0);
      ++perRow.back();
    }
    EXPECT_EQ(perRow, c.perRow) << c.count;
    // The outer edges are not pulled in: the last cell must reach the area's right and bottom
    // exactly.
    EXPECT_EQ(cells.back().right, 600) << c.count;
    EXPECT_EQ(cells.back().bottom, 400) << c.count;
  }
  const std::vector<RECT> two = SplitIntoGrid(2, area, 3);
  EXPECT_TRUE(two[0] == (RECT{0, 0, 297, 400})) << Show(two[0]);
  EXPECT_TRUE(two[1] == (RECT{303, 0, 600, 400})) << Show(two[1]);
  const std::vector<RECT> five = SplitIntoGrid(5, area, 3);  // 2 over 3
  // Two columns split 600 at 300 and two rows split 400 at 200; taking 3 off each gives 297 and
  // 197. The lower row has three columns of 200, so its first cell ends at 197 and its last starts
  // at 403.
  EXPECT_TRUE(five[0] == (RECT{0, 0, 297, 197})) << Show(five[0]);
  EXPECT_TRUE(five[2] == (RECT{0, 203, 197, 400})) << Show(five[2]);
  EXPECT_TRUE(five[4] == (RECT{403, 203, 600, 400})) << Show(five[4]);
  // A count of zero gives an empty list, so the division into rows must not be reached with
  // nothing to place.
  EXPECT_TRUE(SplitIntoGrid(0, area, 3).empty());
}

class TabsTest : public ::testing::Test {
 protected:
  void SetUp() override { tabs_.SetEventSource(&source_); }
  TabScreen* Add(const WCHAR* caption = u"All Vehicles") { return tabs_.AddTab(&source_, nullptr, caption); }

  // Declared before the manager and so destroyed after it, because the manager is given its
  // address.
  RecordingEventSource source_;
  TabManager tabs_;
};

TEST_F(TabsTest, AddingTabsUpToFortyEachCurrentAndLaidOut) {
  TabScreen* first = Add();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->TabIndex, 0);
  EXPECT_EQ(first->Link().Tab, first);
  EXPECT_EQ(first->Link().EventSource, &source_);
  // The exact list matters: adding one tab asks the host for one layout and one repaint, in that
  // order.
  EXPECT_EQ(source_.Texts(), (std::vector<std::string>{"UpdateLayout()", "InvalidateRect(null)"}));
  EXPECT_FALSE(tabs_.Caption(0).HasCloseBox);
  for (int i = 1; i < kMaxTabs; ++i) ASSERT_NE(Add(u"more"), nullptr);
  EXPECT_EQ(tabs_.Count(), kMaxTabs);
  EXPECT_EQ(tabs_.CurrentTab(), kMaxTabs - 1);
  EXPECT_TRUE(tabs_.Caption(1).HasCloseBox);
  // At the limit AddTab returns null and leaves the existing tabs as they are, so callers must
  // check the result.
  EXPECT_EQ(Add(u"one too many"), nullptr);
  EXPECT_EQ(tabs_.Count(), kMaxTabs);
}

TEST_F(TabsTest, CaptionsAreCutWithThreeDotsFromFiftyCharacters) {
  Add();
  Add();
  // 49 characters is the longest caption kept whole. One of 50 is cut to 46 plus three dots, which
  // is 49 again.
  const std::u16string fits(49, u'a');
  tabs_.SetTabCaption(1, fits.c_str());
  EXPECT_EQ(Text(tabs_.Caption(1).Caption), std::string(49, 'a'));
  const std::u16string longer(50, u'b');
  tabs_.SetTabCaption(1, longer.c_str());
  EXPECT_EQ(Text(tabs_.Caption(1).Caption), std::string(46, 'b') + "...");
  // A null caption counts as empty text.
  tabs_.SetTabCaption(1, nullptr);
  EXPECT_EQ(Text(tabs_.Caption(1).Caption), "");
  source_.Clear();
  // A made-up handle that is never used as a window; the painter only needs one that is not null
  // before it asks the host for a device context.
  tabs_.Painter().Window = reinterpret_cast<HWND>(0x10);
  tabs_.SetTabCaption(0, u"x");
  EXPECT_EQ(source_.Count("GetDC"), 1);  // the bar repaints at once with two tabs
  // With two tabs, index 5 is out of range and the call must change nothing.
  tabs_.SetTabCaption(5, u"outside");
  EXPECT_EQ(Text(tabs_.Caption(0).Caption), "x");
}

TEST_F(TabsTest, TheTabMenuListsEveryTabAndSelectsTheChosenOne) {
  Add(u"All Vehicles");
  Add(u"Truck 7");
  Add(u"Route");
  tabs_.SelectTab(1);
  const std::vector<TabMenuItem> items = tabs_.TabMenuItems();
  ASSERT_EQ(items.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    // The command is the first menu command plus the tab index, which is how OnTabMenuCommand
    // finds the tab again.
    EXPECT_EQ(items[i].Command, kTabMenuFirstCommand + i);
    EXPECT_EQ(items[i].Checked, i == 1);
  }
  EXPECT_EQ(Text(items[2].Caption), "Route");
  tabs_.OnTabMenuCommand(kTabMenuFirstCommand + 2);
  EXPECT_EQ(tabs_.CurrentTab(), 2);
  // One past the last tab and one before the first: both are ignored and tab 2 stays current.
  tabs_.OnTabMenuCommand(kTabMenuFirstCommand + 3);
  tabs_.OnTabMenuCommand(kTabMenuFirstCommand - 1);
  EXPECT_EQ(tabs_.CurrentTab(), 2);

  // The menu opens below the menu button through the installed presenter.
  static POINT shownAt;
  // Statics, because the presenter lambda has no captures and can reach only such variables.
  static std::size_t shownItems;
  SetTabMenuPresenter([](HWND, POINT at, std::span<const TabMenuItem> menu, bool) {
    shownAt = at;
    shownItems = menu.size();
    // The returned command is carried out as the user's choice, so tab 0 becomes current below.
    return kTabMenuFirstCommand;
  });
  tabs_.Painter().MenuButton = RECT{500, 2, 520, 20};
  tabs_.TabMenu(POINT{505, 10});
  // The presenter is set outside this fixture's objects, so it is taken out again before later
  // tests run.
  SetTabMenuPresenter(nullptr);
  // The menu opens one pixel left of the button and one below it: 500 - 1 = 499 and 20 + 1 = 21.
  EXPECT_EQ(shownAt.x, 499);
  EXPECT_EQ(shownAt.y, 21);
  EXPECT_EQ(shownItems, 3u);
  EXPECT_EQ(tabs_.CurrentTab(), 0);
}

TEST_F(TabsTest, TabBarClicksSelectAndCloseOnlyTheDrawnTabs) {
  Add(u"zero");
  Add(u"one");
  Add(u"two");
  // Hit testing looks at the drawn tabs only, so the count and the rectangles are set by hand. Tab
  // 1 covers x 100 to 200, with its close box at 180 to 196.
  tabs_.Painter().DrawnCount = 3;
  for (int i = 0; i < 3; ++i) {
    tabs_.MutableCaption(i).TabRect = RECT{i * 100, 0, i * 100 + 100, 22};
    tabs_.MutableCaption(i).CloseRect = RECT{i * 100 + 80, 4, i * 100 + 96, 18};
  }
  tabs_.OnTabBarLButtonDown(POINT{150, 10});
  EXPECT_EQ(tabs_.CurrentTab(), 1);
  EXPECT_EQ(tabs_.OnTabBarSetCursor(POINT{185, 10}), TabBarCursor::Hand);
  EXPECT_EQ(tabs_.OnTabBarSetCursor(POINT{150, 10}), TabBarCursor::Arrow);
  tabs_.OnTabBarMButtonDown(POINT{50, 10});  // the first tab is never closed
  EXPECT_EQ(tabs_.Count(), 3);
  tabs_.SelectTab(2);
  tabs_.TabMenu(POINT{285, 10});  // the close box of the current last tab
  EXPECT_EQ(tabs_.Count(), 2);
  // Closing the current last tab moves the selection to the one before it.
  EXPECT_EQ(tabs_.CurrentTab(), 1);
  EXPECT_EQ(Text(tabs_.Caption(1).Caption), "one");
  tabs_.OnTabBarMButtonDown(POINT{150, 10});
  EXPECT_EQ(tabs_.Count(), 1);
  EXPECT_EQ(tabs_.CurrentTab(), 0);
  // Going from three tabs to two asks for no layout, since the bar stays; only the step down to
  // one tab adds the fourth call.
  EXPECT_EQ(source_.Count("UpdateLayout"), 4);  // three tabs added, then the bar went
}

TEST_F(TabsTest, TheScreenGridFollowsResizesAndTheTabBar) {
  TabScreen* first = Add();
  tabs_.Arrange(RECT{0, 0, 800, 600}, nullptr);
  // A single tab shows no tab bar, so its screen gets the whole area.
  EXPECT_TRUE(first->ScreenRect == (RECT{0, 0, 800, 600})) << Show(first->ScreenRect);
  EXPECT_TRUE(tabs_.Tab(0)->Strips().size() == 4u);

  TabScreen* second = tabs_.Tab(0)->AddScreen();
  second->Init(&source_, nullptr, 0);
  second->SetViewMode(kViewModeMap);
  tabs_.Arrange(RECT{0, 0, 800, 600}, nullptr);
  // Half of 800 is 400, less 3 on each side of the middle.
  EXPECT_TRUE(first->ScreenRect == (RECT{0, 0, 397, 600})) << Show(first->ScreenRect);
  EXPECT_TRUE(second->ScreenRect == (RECT{403, 0, 800, 600})) << Show(second->ScreenRect);
  ASSERT_EQ(tabs_.Tab(0)->Strips().size(), 8u);
  // Each screen has four strips, so index 2 belongs to the first screen. The strip fills its half
  // of the gap, 397 to 400, and runs 3 pixels past the screen at the top and bottom.
  EXPECT_TRUE(tabs_.Tab(0)->Strips()[2].Rect == (RECT{397, -3, 400, 603}));  // right strip of the first
  EXPECT_TRUE(tabs_.Tab(0)->Strips()[2].Vertical);

  tabs_.Arrange(RECT{0, 0, 400, 300}, nullptr);
  EXPECT_TRUE(second->ScreenRect == (RECT{203, 0, 400, 300})) << Show(second->ScreenRect);
  EXPECT_TRUE(second->GetMapScreen().Rect == second->MapPane().Rect);

  TabScreen* other = Add(u"second tab");
  tabs_.Arrange(RECT{0, 0, 400, 300}, nullptr);
  // The second tab brings the 22-pixel bar, and all screens now start below it, including the one
  // on the tab that is not current.
  EXPECT_TRUE(tabs_.TabBar() == (RECT{0, 0, 400, 22}));
  EXPECT_TRUE(other->ScreenRect == (RECT{0, 22, 400, 300})) << Show(other->ScreenRect);
  EXPECT_TRUE(first->ScreenRect == (RECT{0, 22, 197, 300})) << Show(first->ScreenRect);
  tabs_.CloseTab(1);
  tabs_.Arrange(RECT{0, 0, 400, 300}, nullptr);
  EXPECT_TRUE(first->ScreenRect == (RECT{0, 0, 197, 300})) << Show(first->ScreenRect);
}

TEST_F(TabsTest, SelectingATabHidesTheOtherTabsPanes) {
  TabScreen* first = Add();
  first->SetViewMode(kViewModeMap);
  TabScreen* second = Add();
  second->SetViewMode(kViewModeMap);
  tabs_.SelectTab(1);
  EXPECT_FALSE(first->MapPane().Visible);
  EXPECT_TRUE(second->MapPane().Visible);
  // No view mode is set again here: a hidden tab keeps its mode, and selecting it brings its panes
  // back.
  tabs_.SelectTab(0);
  EXPECT_TRUE(first->MapPane().Visible);
  EXPECT_FALSE(second->MapPane().Visible);
  EXPECT_EQ(tabs_.CurrentScreen(), first);
}

TEST_F(TabsTest, SplitterColourFromTheLastSixHexDigits) {
  TabScreen* screen = Add();
  // The colour is shared by all screens, so it is saved here and put back at the end for the tests
  // that follow.
  const COLORREF before = PaneColors::Splitter;
  tabs_.SetColor(kColorSplitter, u"#ff0000");
  EXPECT_EQ(screen->ListBar().Color, RGB(255, 0, 0));
  EXPECT_EQ(PaneColors::Splitter, RGB(255, 0, 0));
  // Fewer than six digits are ignored and the earlier colour stays.
  tabs_.SetColor(kColorSplitter, u"00ff");
  EXPECT_EQ(screen->ListBar().Color, RGB(255, 0, 0));
  tabs_.SetColor(kColorListBorder, u"0a0b0c");
  EXPECT_EQ(PaneColors::ListBorder, RGB(10, 11, 12));
  PaneColors::Splitter = before;
}

class ScreenTest : public TabsTest {
 protected:
  void SetUp() override {
    TabsTest::SetUp();
    screen_ = Add();
    screen_->AttachListPanes(&online_, &history_, &status_);
    // The width is 300 + 6 + 300, so a centred 6-pixel bar leaves two equal panes.
    screen_->ScreenRect = RECT{0, 0, 606, 400};
  }
  TabScreen* screen_ = nullptr;
  TestPane online_;
  TestPane history_;
  TestPane status_;
};

TEST_F(ScreenTest, HybridWithTheListLeftPutsTheBarInTheMiddleAndFocusesTheList) {
  screen_->SetViewMode(kViewModeHybrid);
  EXPECT_EQ(screen_->GetViewMode(), kViewModeHybrid);
  EXPECT_TRUE(online_.Visible);
  EXPECT_TRUE(screen_->ListBar().Shown);
  EXPECT_TRUE(screen_->ListBar().Rect == (RECT{300, 0, 306, 400})) << Show(screen_->ListBar().Rect);
  EXPECT_TRUE(online_.Rect == (RECT{0, 0, 300, 400})) << Show(online_.Rect);
  EXPECT_TRUE(screen_->MapPane().Rect == (RECT{306, 0, 606, 400})) << Show(screen_->MapPane().Rect);
  EXPECT_EQ(screen_->FocusablePane(0), &online_);
  EXPECT_TRUE(online_.Focus);
  EXPECT_FALSE(screen_->MapPane().Focus);

  // Tab moves the focus to the map; other keys go to the focused pane.
  EXPECT_TRUE(screen_->OnKeyDown(9, 0));
  EXPECT_TRUE(screen_->MapPane().Focus);
  EXPECT_FALSE(online_.Focus);
  // With two panes, a second Tab comes back to the list. The Tab key itself is never passed on,
  // which is why the list has recorded only key 40 below.
  EXPECT_TRUE(screen_->OnKeyDown(9, 0));
  EXPECT_TRUE(screen_->OnKeyDown(40, 0));
  EXPECT_EQ(online_.keys, (std::vector<int>{40}));

  // Below: the bar turns horizontal at its own remembered place.
  screen_->SetListAlign(4, false);
  EXPECT_FALSE(screen_->ListBar().Vertical);
  // The bar is centred in the height now: (400 - 6) / 2 = 197, and 197 + 6 = 203.
  EXPECT_TRUE(screen_->ListBar().Rect == (RECT{0, 197, 606, 203})) << Show(screen_->ListBar().Rect);
  // Pane order follows position: the map is on top now, so it comes first.
  EXPECT_EQ(screen_->FocusablePane(0), &screen_->MapPane());
  EXPECT_TRUE(online_.Rect == (RECT{0, 203, 606, 400})) << Show(online_.Rect);
}

TEST_F(ScreenTest, AMovedBarGoesBackToItsRememberedPlaceAndStaysClearOfTheEdges) {
  screen_->SetViewMode(kViewModeHybrid);
  screen_->ListBar().Rect = RECT{2, 0, 8, 400};  // dragged towards the left edge
  screen_->Layout();
  // Layout keeps 20 pixels free on either side of the bar. On the right, the 6-pixel bar can start
  // no further than 606 - 26 = 580.
  EXPECT_EQ(screen_->ListBar().Rect.left, 20);
  screen_->ListBar().Rect = RECT{700, 0, 706, 400};
  screen_->Layout();
  EXPECT_EQ(screen_->ListBar().Rect.left, 606 - 26);
  screen_->SetViewMode(kViewModeHybrid);
  // The limits moved the bar but not its remembered place, so setting the view mode returns it to
  // 300.
  EXPECT_EQ(screen_->ListBar().Rect.left, 300);
}

TEST_F(ScreenTest, DraggingTheListBarStopsShortOfTheEdgesAndTheViewModePutsItBack) {
  screen_->SetViewMode(kViewModeHybrid);
  // The press is 2 pixels inside the bar, which covers 300 to 306. That offset is not kept: a move
  // to 402 puts the left edge at 402, not 400.
  screen_->OnLButtonDown(302, 100);
  EXPECT_TRUE(screen_->ListBar().Dragging);
  EXPECT_TRUE(screen_->IsCapturingMouse());
  EXPECT_EQ(source_.Last("SetMouseCapture")->Text(), "SetMouseCapture(true)");
  screen_->OnMouseMove(402, 100);  // the bar's left edge follows the pointer
  EXPECT_EQ(screen_->ListBar().Rect.left, 402);
  EXPECT_EQ(screen_->ListBar().Rect.right, 408);
  EXPECT_TRUE(online_.Rect == (RECT{0, 0, 402, 400})) << Show(online_.Rect);
  EXPECT_TRUE(screen_->MapPane().Rect == (RECT{408, 0, 606, 400})) << Show(screen_->MapPane().Rect);
  // The last allowed position would be about 606 - 30 = 576. A move beyond it is dropped, not
  // clamped, so the bar stays at 402.
  screen_->OnMouseMove(590, 100);  // within 30 pixels of the right edge: ignored
  EXPECT_EQ(screen_->ListBar().Rect.left, 402);
  screen_->OnLButtonUp(590, 100);
  EXPECT_FALSE(screen_->ListBar().Dragging);
  EXPECT_EQ(source_.Last("SetMouseCapture")->Text(), "SetMouseCapture(false)");
  screen_->SetViewMode(kViewModeHybrid);
  EXPECT_EQ(screen_->ListBar().Rect.left, 300);
}

TEST(SplitterTest, ABarThatIsNotDraggedOrNotShownStaysPutAndIsNotHit) {
  Splitter bar;
  EXPECT_TRUE(bar.Vertical);
  EXPECT_EQ(bar.Color, 0x00C8C8C8u);
  EXPECT_FALSE(bar.Shown || bar.Dragging || bar.Captured);
  EXPECT_EQ(bar.Link, nullptr);

  bar.SetRect(RECT{100, 0, 106, 300});
  bar.DragTo(150, 40);  // hover: no drag
  EXPECT_TRUE(bar.Rect == (RECT{100, 0, 106, 300})) << Show(bar.Rect);
  EXPECT_FALSE(bar.ContainsPoint(102, 10));  // not shown
  bar.Shown = true;
  // The left and top edges belong to the bar; the right and bottom ones, 106 and 300, do not.
  EXPECT_TRUE(bar.ContainsPoint(100, 0));
  EXPECT_FALSE(bar.ContainsPoint(106, 10));
  EXPECT_FALSE(bar.ContainsPoint(102, 300));

  // A horizontal bar keeps its height and its left and right edges.
  bar.Vertical = false;
  bar.SetRect(RECT{0, 50, 400, 56});
  bar.BeginDrag(POINT{10, 52});  // no link yet: the drag still runs
  EXPECT_TRUE(bar.Dragging && bar.Captured);
  // Only y counts for a horizontal bar: its top becomes 90 and the height of 6 puts the bottom at
  // 96.
  bar.DragTo(300, 90);
  EXPECT_TRUE(bar.Rect == (RECT{0, 90, 400, 96})) << Show(bar.Rect);
  bar.EndDrag(POINT{300, 90});
  EXPECT_FALSE(bar.Dragging || bar.Captured);
}

TEST(SplitterTest, TheCursorFollowsTheAxis) {
  Splitter bar;
  bar.SetCursor(POINT{});
  EXPECT_EQ(StandardCursorId(GetCursor()), 32644);  // west-east
  bar.Vertical = false;
  bar.SetCursor(POINT{});
  EXPECT_EQ(StandardCursorId(GetCursor()), 32645);  // north-south
}

TEST_F(ScreenTest, OverABarTheCursorIsItsSizingCursorAndAMoveRepaintsTheBar) {
  screen_->SetViewMode(kViewModeHybrid);
  screen_->OnSetCursor(303, 10);
  EXPECT_EQ(StandardCursorId(GetCursor()), 32644);
  // Clears the calls made by the layout, so that a repaint found below comes from the drag.
  source_.Clear();
  screen_->OnLButtonDown(302, 100);
  screen_->OnMouseMove(250, 100);
  EXPECT_FALSE(source_.Texts("InvalidateRect").empty());
  screen_->OnLButtonUp(250, 100);
  EXPECT_FALSE(screen_->IsCapturingMouse());
  EXPECT_FALSE(screen_->ListBar().Captured);
  EXPECT_EQ(screen_->ListBar().Rect.left, 250);
}

TEST_F(ScreenTest, TheStatusDividerDragsWithoutTheEdgeRuleButStaysInsideTheList) {
  screen_->SetStatusBarShown(true);
  screen_->SetViewMode(kViewModeList);
  ASSERT_TRUE(screen_->StatusDivider().Rect == (RECT{0, 220, 606, 226}));
  screen_->OnSetCursor(10, 222);
  EXPECT_EQ(StandardCursorId(GetCursor()), 32645);
  screen_->OnLButtonDown(10, 222);
  EXPECT_TRUE(screen_->IsCapturingMouse());
  // The divider moves to 100 to 106, so the list ends at 100 and the status pane starts at 106.
  // The two always meet the divider without a gap.
  screen_->OnMouseMove(10, 100);
  EXPECT_TRUE(status_.Rect == (RECT{0, 106, 606, 400})) << Show(status_.Rect);
  EXPECT_TRUE(online_.Rect == (RECT{0, 0, 606, 100})) << Show(online_.Rect);
  // Unlike the list bar, a move past the limit is clamped here: 5 becomes 20, and 399 becomes 374.
  screen_->OnMouseMove(10, 5);  // no 30-pixel rule, but at least 20 below the list's top
  EXPECT_EQ(screen_->StatusDivider().Rect.top, 20);
  screen_->OnMouseMove(10, 399);  // at most 26 above the list's bottom
  EXPECT_EQ(screen_->StatusDivider().Rect.top, 400 - 26);
  screen_->OnLButtonUp(10, 399);
  EXPECT_FALSE(screen_->StatusDivider().Dragging);
  EXPECT_EQ(source_.Last("SetMouseCapture")->Text(), "SetMouseCapture(false)");
}

TEST_F(ScreenTest, OnlyShownBarsArePainted) {
  screen_->ScreenRect = RECT{0, 0, 60, 40};
  screen_->SetViewMode(kViewModeHybrid);
  screen_->ListBar().Color = RGB(10, 200, 30);
  screen_->SetViewMode(kViewModeHybrid);  // bar at x 27..33
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 60, 40);
  HGDIOBJ old = SelectObject(dc, bitmap);
  screen_->Draw(dc);
  EXPECT_EQ(GetPixel(dc, 28, 20), RGB(10, 200, 30));
  // The right edge is exclusive, so pixel 33 is the first one past the bar.
  EXPECT_EQ(GetPixel(dc, 33, 20) == RGB(10, 200, 30), false);
  screen_->ListBar().Shown = false;
  RECT all{0, 0, 60, 40};
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  // Wipes the first drawing; otherwise the old bar colour would still be there and the check below
  // would prove nothing.
  FillRect(dc, &all, white);
  DeleteObject(white);
  screen_->Draw(dc);
  EXPECT_NE(GetPixel(dc, 28, 20), RGB(10, 200, 30));
  // The bitmap has to leave the device context before it can be deleted.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

TEST_F(ScreenTest, ShownMapObjectRangesAreCountedToTheHost) {
  source_.Clear();
  screen_->AddToShowMapObjects(42, 1, 10, false);
  EXPECT_EQ(screen_->ShownMapObjects().RangeCount(), 1);
  screen_->AddToShowMapObjects(42, 1, 10, false);  // held once
  EXPECT_EQ(screen_->ShownMapObjects().RangeCount(), 1);
  screen_->RemoveFromShowMapObjects(0, 0, 0, true);  // every range; nothing found: the initial screen
  EXPECT_EQ(screen_->ShownMapObjects().RangeCount(), 0);
  // Each of the three calls reports to the host, even the repeated add that changed nothing. The
  // number is 0 because no objects were found.
  EXPECT_EQ(source_.Texts("FireNumberOfMapObjectsOnMapChanged"),
            (std::vector<std::string>(3, "FireNumberOfMapObjectsOnMapChanged(0)")));
  // The map pane points at the screen's own set of ranges, so later changes reach it without a
  // copy.
  EXPECT_EQ(screen_->MapPane().ShownObjects, &screen_->ShownMapObjects());
}

TEST_F(ScreenTest, TheStatusBarTakesTheLowest174PixelsOfTheList) {
  screen_->SetStatusBarShown(true);
  screen_->SetViewMode(kViewModeList);
  EXPECT_EQ(screen_->GetViewMode(), kViewModeList);
  EXPECT_FALSE(screen_->MapPane().Visible);
  EXPECT_TRUE(status_.Visible);
  EXPECT_TRUE(screen_->StatusDivider().Shown);
  // Worked from the bottom: 400 - 174 = 226 is the top of the status pane, and the 6-pixel divider
  // above it starts at 220.
  EXPECT_TRUE(status_.Rect == (RECT{0, 226, 606, 400})) << Show(status_.Rect);
  EXPECT_TRUE(screen_->StatusDivider().Rect == (RECT{0, 220, 606, 226}));
  EXPECT_TRUE(online_.Rect == (RECT{0, 0, 606, 220})) << Show(online_.Rect);

  // A route-history screen never shows the status bar.
  screen_->SetOnlineMode(0);
  screen_->SetViewMode(kViewModeList);
  screen_->Layout();
  EXPECT_FALSE(status_.Visible);
  EXPECT_FALSE(screen_->StatusDivider().Shown);
  EXPECT_EQ(screen_->CurrentList(), &history_);
  // The status bar is still switched on, but this mode leaves it out, so the history list gets the
  // full height.
  EXPECT_TRUE(history_.Rect == (RECT{0, 0, 606, 400})) << Show(history_.Rect);
}

TEST_F(ScreenTest, MapAloneTakesTheScreenAndTabLeavesNoPaneFocused) {
  screen_->SetViewMode(kViewModeMap);
  EXPECT_EQ(screen_->GetViewMode(), kViewModeMap);
  EXPECT_FALSE(online_.Visible);
  EXPECT_FALSE(screen_->ListBar().Shown);
  EXPECT_TRUE(screen_->MapPane().Rect == (RECT{0, 0, 606, 400}));
  EXPECT_TRUE(screen_->MapPane().Focus);
  // With one focusable pane, Tab steps past it and still counts as handled. The next Tab finds no
  // focused pane and returns false.
  EXPECT_TRUE(screen_->OnKeyDown(9, 0));
  EXPECT_FALSE(screen_->MapPane().Focus);
  EXPECT_FALSE(screen_->OnKeyDown(9, 0));
}

TEST_F(ScreenTest, AnEmptyScreenRectangleLaysNothingOut) {
  screen_->ScreenRect = RECT{};
  // Taken after SetUp, so that moves made while attaching the panes do not count.
  const int moves = online_.moves;
  screen_->SetViewMode(kViewModeHybrid);
  EXPECT_EQ(online_.moves, moves);
  // No place is remembered from an empty screen; a bar centred in zero width would otherwise be
  // kept for later layouts.
  EXPECT_TRUE(screen_->RememberedBarRect(1) == (RECT{}));
}

}  // namespace
