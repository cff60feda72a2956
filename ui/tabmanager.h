// TabManager: the content of one control window: up to 40 tabs, each holding one or more
// TabScreens in a grid, with a 22-pixel tab bar along the top while two or more tabs exist. It
// adds, selects and closes tabs, keeps their captions, gives the tab menu, arranges each tab's
// screens with the border strips between them, and applies the colour and icon-size settings to
// every screen.
//
// Owns its tabs and their screens (a screen's address never changes while it lives) and the tab
// strip painter's state. Borrows the owning control's event source, which a control that takes
// the container over replaces (SetEventSource). UI thread only.
#pragma once

#include <list>
#include <span>
#include <vector>

#include "ui/tabscreen.h"
#include "ui/tabstrippainter.h"

inline constexpr int kMaxTabs = 40;
inline constexpr int kTabCaptionCapacity = 50;
inline constexpr int kTabBarHeight = 22;
inline constexpr int kScreenGap = 3;
inline constexpr int kTabMenuFirstCommand = 32500;
inline constexpr int kScreenDetailCapacity = 100;

// The colour settings the container applies (the type library's STRING_VALUE ids).
inline constexpr int kColorSplitter = 5;
inline constexpr int kColorListHeader = 6;
inline constexpr int kColorListHeaderText = 7;
inline constexpr int kColorListRow = 8;
inline constexpr int kColorListAlternateRow = 9;
inline constexpr int kColorListSelectedRow = 10;
inline constexpr int kColorListHighlightedRow = 11;
inline constexpr int kColorListBorder = 12;

// One of the four strips around a screen of a tab with two or more screens.
struct BorderStrip {
  RECT Rect{};
  bool Vertical = false;
};

// N cells of area in rows, neighbours 2 * gap apart (see TabScreenList::ArrangeScreens); at most
// 99 rows, the rows growing longer beyond 99 x 99 screens. Empty for N <= 0.
std::vector<RECT> SplitIntoGrid(int count, const RECT& area, int gap);

// One tab: its screens in order, the active one, and the border strips of the last arrangement.
class TabScreenList {
 public:
  TabScreenList() = default;
  TabScreenList(TabScreenList&&) = default;
  TabScreenList& operator=(TabScreenList&&) = default;

  // Appends a new screen; the tab's first screen becomes its active one. Null without memory.
  TabScreen* AddScreen();
  // Destroys every screen; no active screen remains.
  void DeleteAll();
  // Unlinks and destroys the screen; the first remaining screen becomes active when it was the
  // active one. False when the screen is not in this tab.
  bool RemoveScreen(TabScreen* screen);
  // Makes a screen of this tab the active one and activates it (detail text into the buffer).
  // False when it is not in the tab or already active.
  bool SetActiveScreen(TabScreen* screen, WCHAR* detail, int detailCapacity);
  // Lays the screens out in a grid over area and builds four border strips per screen.
  void ArrangeScreens(const RECT& area, HWND window);
  // Fills the border strips with the colour when the tab has two or more screens.
  void DrawBorders(HDC dc, COLORREF color) const;

  bool Contains(const TabScreen* screen) const;
  int Count() const { return static_cast<int>(screens_.size()); }
  TabScreen* First() { return screens_.empty() ? nullptr : &screens_.front(); }
  TabScreen* Active() const { return active_; }
  std::list<TabScreen>& Screens() { return screens_; }
  const std::vector<BorderStrip>& Strips() const { return strips_; }

 private:
  std::vector<BorderStrip> strips_;
  std::list<TabScreen> screens_;
  TabScreen* active_ = nullptr;
};

struct TabCaption {
  WCHAR Caption[kTabCaptionCapacity] = {};
  RECT TabRect{};
  RECT CloseRect{};
  bool HasCloseBox = true;
};

// One entry of the tab menu: every tab with its caption, the current one checked.
struct TabMenuItem {
  int Command;
  const WCHAR* Caption;
  bool Checked;
};

// Shows the tab menu at a point of the control window and returns the chosen command (0 for
// none). The context menus install it; without one the tab menu chooses nothing.
using TabMenuPresenter = int (*)(HWND window, POINT at, std::span<const TabMenuItem> items, bool rightToLeft);
void SetTabMenuPresenter(TabMenuPresenter presenter);

enum class TabBarCursor { Arrow, Hand };

class TabManager {
 public:
  TabManager();
  ~TabManager();
  TabManager(const TabManager&) = delete;
  TabManager& operator=(const TabManager&) = delete;

  // The owning control's event source; the painter is prepared with it.
  void SetEventSource(IDrovikanEventSource* source);
  IDrovikanEventSource* GetEventSource() const { return source_; }

  // A new tab with one screen, made current; null at 40 tabs or without memory.
  TabScreen* AddTab(IDrovikanEventSource* source, IRectWndContainer* container, const WCHAR* caption);
  // Activates a screen of the current tab and puts its detail text on the tab.
  bool ActivateScreen(TabScreen* screen);
  void SelectTab(int index);
  void CloseTab(int index);
  // Null gives an empty caption; 50 characters or more end in "..." after 46.
  void SetTabCaption(int index, const WCHAR* caption);
  void DrawTabBar(HDC dc);
  // The control's layout: with two or more tabs the top 22 pixels of the client rectangle are the
  // tab bar; every tab arranges its screens over the rest.
  void Arrange(const RECT& client, HWND window);

  // The tab bar's mouse handlers (points in client coordinates).
  void OnTabBarLButtonDown(POINT point);
  void TabMenu(POINT point);
  void OnTabBarMButtonDown(POINT point);
  TabBarCursor OnTabBarSetCursor(POINT point) const;
  void OnTabBarContextMenu(POINT) {}
  // The tab menu's entries and the handling of its chosen command.
  std::vector<TabMenuItem> TabMenuItems() const;
  void OnTabMenuCommand(int command);

  // A colour setting: the last six characters of text as RRGGBB; shorter texts change nothing.
  void SetColor(int type, const WCHAR* text);
  void SetLargeIcons(bool large);
  void RefreshOnlineLists();

  // Removes the screen from the tab that holds it (see TabScreenList::RemoveScreen); the index of
  // that tab, or -1 when no tab holds it.
  int RemoveScreen(TabScreen* screen);

  int Count() const { return count_; }
  int CurrentTab() const { return current_; }
  // Null outside 0 .. count - 1.
  TabScreenList* Tab(int index);
  TabScreen* CurrentScreen();
  const TabCaption& Caption(int index) const { return captions_[index]; }
  TabCaption& MutableCaption(int index) { return captions_[index]; }
  const RECT& TabBar() const { return tabBar_; }
  TabStripPainter& Painter() { return painter_; }
  bool LargeIcons() const { return largeIcons_; }

 private:
  bool InBar(POINT point, const RECT& rect) const;
  int DrawnCount() const;
  void ShowScreenPanes(TabScreen& screen, bool shown);

  TabScreenList tabs_[kMaxTabs];
  TabCaption captions_[kMaxTabs];
  int count_ = 0;
  RECT tabBar_{};
  int current_ = 0;
  TabStripPainter painter_;
  IDrovikanEventSource* source_ = nullptr;
  bool largeIcons_ = false;
};
