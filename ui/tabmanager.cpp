/*
 * Keeps the tabs of a control window in two parallel arrays, tabs_ and captions_, whose first
 * count_ entries are in use. Arrange cuts the client rectangle into tab bar and screen area, and
 * each tab splits that area with SplitIntoGrid and lays its screens out. The mouse handlers test
 * points against rectangles held by the painter and the captions, and end in SelectTab or
 * CloseTab. Closing a tab moves the later ones down, so an index holds until the next close, while
 * a screen pointer holds until that screen is destroyed.
 */
#include "ui/tabmanager.h"

#include <new>

#include "core/boundedtext.h"
#include "core/diagnosticlog.h"
#include "core/textbuilder.h"
#include "platform/gdi/gdi.h"
#include "session/connection.h"
#include "ui/panecolors.h"

namespace {

constexpr int kMaxGridRows = 100;
constexpr WCHAR kEllipsis[] = u"...";

TabMenuPresenter g_tabMenuPresenter = nullptr;

bool Holds(const RECT& rect, POINT point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

// Moves the edges of the cell that are not on the area's border inward by the gap.
RECT Inset(RECT cell, const RECT& area, int gap) {
  // An edge on the area's border stays where it is, so the gap opens between neighbours alone:
  // with a gap of 3, two cells that meet at x = 150 end at 147 and start at 153.
  if (cell.left != area.left) cell.left += gap;
  if (cell.top != area.top) cell.top += gap;
  if (cell.right != area.right) cell.right -= gap;
  if (cell.bottom != area.bottom) cell.bottom -= gap;
  return cell;
}

}  // namespace

// The row count is the largest n with n * n <= count, and the first row takes what the full rows
// leave over. Five screens in a 300 x 200 area give 2 rows with 3 per full row: two cells 150 wide
// on top and three cells 100 wide below.
std::vector<RECT> SplitIntoGrid(int count, const RECT& area, int gap) {
  std::vector<RECT> cells;
  if (count <= 0) return cells;
  if (count == 1) {
    cells.push_back(area);
    return cells;
  }
  int rows = 1;
  for (int n = 2; n < kMaxGridRows && n * n <= count; ++n) rows = n;
  const int perRow = (count + rows - 1) / rows;
  const int firstRow = count - (rows - 1) * perRow;
  if (firstRow <= 0) return cells;  // more screens than the grid holds
  const int width = area.right - area.left;
  const int rowHeight = (area.bottom - area.top) / rows;
  cells.reserve(static_cast<std::size_t>(count));
  for (int row = 0; row < rows; ++row) {
    const int inRow = row == 0 ? firstRow : perRow;
    const int cellWidth = width / inRow;
    const int top = area.top + row * rowHeight;
    // Integer division leaves pixels over. The last row, like the last cell of a row, takes them
    // by ending exactly on the area's edge, which Inset also relies on to recognise a border: a
    // width of 100 in 3 cells gives 33, 33 and 34.
    const int bottom = row == rows - 1 ? area.bottom : top + rowHeight;
    for (int i = 0; i < inRow; ++i) {
      const int left = area.left + i * cellWidth;
      const int right = i == inRow - 1 ? area.right : left + cellWidth;
      cells.push_back(Inset(RECT{left, top, right, bottom}, area, gap));
    }
  }
  return cells;
}

void SetTabMenuPresenter(TabMenuPresenter presenter) { g_tabMenuPresenter = presenter; }

// ---- TabScreenList ---------------------------------------------------------------------------

TabScreen* TabScreenList::AddScreen() {
  try {
    TabScreen& screen = screens_.emplace_back();
    if (active_ == nullptr) active_ = &screen;
    return &screen;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void TabScreenList::DeleteAll() {
  active_ = nullptr;
  screens_.clear();
}

bool TabScreenList::Contains(const TabScreen* screen) const {
  for (const TabScreen& s : screens_) {
    if (&s == screen) return true;
  }
  return false;
}

bool TabScreenList::RemoveScreen(TabScreen* screen) {
  for (auto it = screens_.begin(); it != screens_.end(); ++it) {
    if (&*it != screen) continue;
    const bool wasActive = active_ == screen;
    screens_.erase(it);
    if (wasActive) active_ = screens_.empty() ? nullptr : &screens_.front();
    return true;
  }
  return false;
}

bool TabScreenList::SetActiveScreen(TabScreen* screen, WCHAR* detail, int detailCapacity) {
  if (screen == nullptr || screen == active_ || !Contains(screen)) return false;
  active_ = screen;
  WCHAR title[kScreenCaptionCapacity];
  screen->Activate(title, kScreenCaptionCapacity, detail, detailCapacity);
  return true;
}

void TabScreenList::ArrangeScreens(const RECT& area, HWND window) {
  strips_.clear();
  std::vector<RECT> cells;
  try {
    cells = SplitIntoGrid(Count(), area, kScreenGap);
  } catch (const std::bad_alloc&) {
    return;
  }
  std::size_t i = 0;
  for (TabScreen& screen : screens_) {
    if (i >= cells.size()) break;
    const RECT& c = cells[i++];
    // Window and ScreenRect must be set before Layout, which reads both: it returns at once for an
    // empty rectangle and creates list panes only with a window.
    screen.Window = window;
    screen.ScreenRect = c;
    screen.Layout();
    const int g = kScreenGap;
    // The strips lie outside the cell, one gap wide on each side. Neighbouring cells are two gaps
    // apart, so their facing strips fill the space: between 147 and 153, one covers 147 to 150 and
    // the other 150 to 153.
    strips_.push_back({RECT{c.left - g, c.top - g, c.left, c.bottom + g}, true});
    strips_.push_back({RECT{c.left - g, c.top - g, c.right + g, c.top}, false});
    strips_.push_back({RECT{c.right, c.top - g, c.right + g, c.bottom + g}, true});
    strips_.push_back({RECT{c.left - g, c.bottom, c.right + g, c.bottom + g}, false});
  }
}

void TabScreenList::DrawBorders(HDC dc, COLORREF color) const {
  // ArrangeScreens makes four strips per screen, so fewer than five means one screen or none, and
  // no borders.
  if (dc == nullptr || strips_.size() < 5) return;
  HBRUSH brush = CreateSolidBrush(color);
  if (brush == nullptr) return;
  for (const BorderStrip& strip : strips_) FillRect(dc, &strip.Rect, brush);
  DeleteObject(brush);
}

// ---- TabManager ------------------------------------------------------------------------------

TabManager::TabManager() { captions_[0].HasCloseBox = false; }

TabManager::~TabManager() {
  for (TabScreenList& tab : tabs_) tab.DeleteAll();
  painter_.Dispose();
}

void TabManager::SetEventSource(IDrovikanEventSource* source) {
  source_ = source;
  painter_.Init(source);
}

TabScreenList* TabManager::Tab(int index) { return index >= 0 && index < count_ ? &tabs_[index] : nullptr; }

TabScreen* TabManager::CurrentScreen() {
  TabScreenList* tab = Tab(current_);
  return tab != nullptr ? tab->Active() : nullptr;
}

TabScreen* TabManager::AddTab(IDrovikanEventSource* source, IRectWndContainer* container, const WCHAR* caption) {
  if (count_ >= kMaxTabs) return nullptr;
  const int index = count_;
  TabScreen* screen = tabs_[index].AddScreen();
  if (screen == nullptr) return nullptr;
  WcsCopy(captions_[index].Caption, kTabCaptionCapacity, caption);
  if (index >= 1) captions_[index].HasCloseBox = true;
  screen->Window = painter_.Window;
  screen->Init(source, container, index);
  current_ = index;
  ++count_;
  if (source_ != nullptr) {
    source_->UpdateLayout();
    source_->InvalidateRect(nullptr);
  }
  return screen;
}

bool TabManager::ActivateScreen(TabScreen* screen) {
  TabScreenList* tab = Tab(current_);
  if (tab == nullptr) return false;
  WCHAR detail[kScreenDetailCapacity] = {};
  if (!tab->SetActiveScreen(screen, detail, kScreenDetailCapacity)) return false;
  if (detail[0] != 0) SetTabCaption(current_, detail);
  return true;
}

// Panes whose ViewState is Hidden are passed over, so hiding a tab and showing it again keeps the
// view mode of its screens. In a map-only screen both lists are Hidden and stay out of sight.
void TabManager::ShowScreenPanes(TabScreen& screen, bool shown) {
  auto apply = [shown](IRectWnd* pane) {
    if (pane != nullptr && pane->ViewState != PaneViewState::Hidden) pane->Show(shown);
  };
  // Only the list of the screen's mode is ever shown.
  IRectWnd* other = screen.IsOnline() ? screen.RouteHistoryList() : screen.OnlineList();
  if (other != nullptr && other != screen.CurrentList()) other->Show(false);
  apply(screen.CurrentList());
  if (screen.IsStatusBarShown()) apply(screen.StatusBar());
  apply(&screen.MapPane());
}

// There is no early return for the tab that is already current, because CloseTab calls this to
// show whatever tab now sits at that index.
void TabManager::SelectTab(int index) {
  if (index < 0 || index >= count_) return;
  current_ = index;
  for (int i = 0; i < count_; ++i) {
    if (i == index) continue;
    for (TabScreen& screen : tabs_[i].Screens()) ShowScreenPanes(screen, false);
  }
  if (TabScreen* active = tabs_[index].Active()) {
    WCHAR title[kScreenCaptionCapacity];
    WCHAR detail[kScreenCaptionCapacity];
    active->Activate(title, kScreenCaptionCapacity, detail, kScreenCaptionCapacity);
  }
  for (TabScreen& screen : tabs_[index].Screens()) ShowScreenPanes(screen, true);
  if (source_ != nullptr) source_->InvalidateRect(nullptr);
}

void TabManager::CloseTab(int index) {
  if (index < 0 || index >= count_) return;
  tabs_[index].DeleteAll();
  for (int i = index; i + 1 < count_; ++i) {
    // Moving a list hands over its nodes, so the screens keep their addresses and the copied
    // active_ pointer stays right.
    tabs_[i] = std::move(tabs_[i + 1]);
    captions_[i] = captions_[i + 1];
  }
  // After a shift the last slot still has the active_ pointer of the screens that moved out of it.
  // It is reset for the next AddTab, whose first screen becomes active only when active_ is null.
  tabs_[count_ - 1] = TabScreenList();
  captions_[count_ - 1] = TabCaption();
  // Must come after the shift and the reset, since both can leave a close box on slot 0.
  captions_[0].HasCloseBox = false;
  --count_;
  // Screens keep the index of the tab they were made in; the tabs after it moved down.
  for (int i = index; i < count_; ++i) {
    for (TabScreen& screen : tabs_[i].Screens()) screen.TabIndex = i;
  }
  // With tabs 0 to 2 and 2 current, closing 2 makes 1 current. Closing the sole tab gives -1,
  // which SelectTab ignores.
  if (current_ >= count_) current_ = count_ - 1;
  if (count_ == 1 && source_ != nullptr) source_->UpdateLayout();
  SelectTab(current_);
}

void TabManager::SetTabCaption(int index, const WCHAR* caption) {
  if (index < 0 || index >= count_) return;
  WCHAR* target = captions_[index].Caption;
  // A negative result is taken as a text that did not fit. The last four places, 46 to 49, are
  // then overwritten with the three dots and the terminating zero.
  if (WcsCopy(target, kTabCaptionCapacity, caption) < 0) {
    WcsCopy(target + kTabCaptionCapacity - 4, 4, kEllipsis);
  }
  if (count_ > 1) painter_.Draw(nullptr, tabBar_, captions_, count_, current_);
}

void TabManager::DrawTabBar(HDC dc) {
  if (count_ > 1) painter_.Draw(dc, tabBar_, captions_, count_, current_);
}

void TabManager::Arrange(const RECT& client, HWND window) {
  painter_.Window = window;
  RECT area = client;
  if (count_ >= 2) {
    tabBar_ = RECT{client.left, client.top, client.right, client.top + kTabBarHeight};
    area.top += kTabBarHeight;
  }
  for (int i = 0; i < count_; ++i) tabs_[i].ArrangeScreens(area, window);
}

bool TabManager::InBar(POINT point, const RECT& rect) const { return Holds(rect, point); }

int TabManager::DrawnCount() const { return painter_.DrawnCount < count_ ? painter_.DrawnCount : count_; }

// The menu button and the close boxes are checked first and leave the press without effect,
// because TabMenu acts on those places; otherwise a press on a close box could also select its
// tab.
void TabManager::OnTabBarLButtonDown(POINT point) {
  if (InBar(point, painter_.MenuButton)) return;
  for (int i = 0; i < DrawnCount(); ++i) {
    if (captions_[i].HasCloseBox && InBar(point, captions_[i].CloseRect)) return;
  }
  for (int i = 0; i < DrawnCount(); ++i) {
    if (InBar(point, captions_[i].TabRect)) {
      if (i != current_) SelectTab(i);
      return;
    }
  }
}

std::vector<TabMenuItem> TabManager::TabMenuItems() const {
  std::vector<TabMenuItem> items;
  for (int i = 0; i < count_; ++i) items.push_back({kTabMenuFirstCommand + i, captions_[i].Caption, i == current_});
  return items;
}

void TabManager::OnTabMenuCommand(int command) {
  // Command 32502 selects tab 2. The presenter's 0 for no choice gives -32500 and fails the range
  // check.
  const int index = command - kTabMenuFirstCommand;
  if (index >= 0 && index < count_) SelectTab(index);
}

void TabManager::TabMenu(POINT point) {
  if (!InBar(point, painter_.MenuButton)) {
    for (int i = 0; i < DrawnCount(); ++i) {
      if (captions_[i].HasCloseBox && InBar(point, captions_[i].CloseRect)) {
        CloseTab(i);
        return;
      }
    }
    return;
  }
  if (count_ <= 0 || g_tabMenuPresenter == nullptr) return;
  HWND window = nullptr;
  if (TabScreen* first = tabs_[0].First()) window = first->Window;
  const POINT at{painter_.MenuButton.left - 1, painter_.MenuButton.bottom + 1};
  const std::vector<TabMenuItem> items = TabMenuItems();
  OnTabMenuCommand(g_tabMenuPresenter(window, at, items, IsRightToLeftLayout()));
}

void TabManager::OnTabBarMButtonDown(POINT point) {
  for (int i = 1; i < DrawnCount(); ++i) {
    if (InBar(point, captions_[i].TabRect)) {
      CloseTab(i);
      return;
    }
  }
}

TabBarCursor TabManager::OnTabBarSetCursor(POINT point) const {
  if (InBar(point, painter_.MenuButton)) return TabBarCursor::Hand;
  for (int i = 0; i < DrawnCount(); ++i) {
    if (captions_[i].HasCloseBox && InBar(point, captions_[i].CloseRect)) return TabBarCursor::Hand;
  }
  return TabBarCursor::Arrow;
}

void TabManager::SetColor(int type, const WCHAR* text) {
  const int length = WcsLenSafe(text);
  if (text == nullptr || length < 6) return;
  // Counting from the end lets a prefix pass: "#336699" is read as 33, 66 and 99. A pair that
  // parses to a negative value counts as 0.
  const WCHAR* hex = text + length - 6;
  auto channel = [hex](int i) {
    const int value = ParseHexByteW(hex[i], hex[i + 1]);
    return static_cast<BYTE>(value < 0 ? 0 : value > 255 ? 255 : value);
  };
  const COLORREF color = RGB(channel(0), channel(2), channel(4));
  switch (type) {
    case kColorSplitter:
      // The shared value is what TabScreen::Init copies into the bars of later screens; existing
      // screens hold their own copies, which are updated one by one.
      PaneColors::Splitter = color;
      for (int i = 0; i < count_; ++i) {
        for (TabScreen& screen : tabs_[i].Screens()) {
          screen.ListBar().Color = color;
          screen.StatusDivider().Color = color;
        }
      }
      break;
    case kColorListHeader:
      PaneColors::ListHeader = color;
      break;
    case kColorListBorder:
      PaneColors::ListBorder = color;
      break;
    default:
      // The row colours belong to the lists of each screen, which take them when they are placed.
      break;
  }
}

void TabManager::SetLargeIcons(bool large) {
  largeIcons_ = large;
  // The lists' header buttons follow with the lists; the map panes reload their title icons.
  for (int i = 0; i < count_; ++i) {
    for (TabScreen& screen : tabs_[i].Screens()) screen.MapPane().SetLargeIcons(large);
  }
}

void TabManager::RefreshOnlineLists() {
  for (int i = 0; i < count_; ++i) {
    for (TabScreen& screen : tabs_[i].Screens()) {
      screen.OnlineListPane().RebuildUnitTitles();
      IRectWnd* list = screen.OnlineList();
      if (list != nullptr && list->Visible) {
        list->SetRect(list->Rect);
        screen.Invalidate();
      }
    }
  }
}

int TabManager::RemoveScreen(TabScreen* screen) {
  for (int i = 0; i < count_; ++i) {
    // The tab stays even when this was its last screen; the index tells the caller which tab to
    // look at.
    if (tabs_[i].RemoveScreen(screen)) return i;
  }
  return -1;
}
