// ContextMenu: every right-click menu of the control, built as a popup menu of the window layer,
// shown and tracked, and the chosen command id returned to the caller, which runs it: the map
// pane's menu (with the vehicle, route-history, map-object, map-source, view and label
// submenus), the list item menu and the column menus of the two lists, and the tab menu.
//
// Which items appear depends on what lies under the pointer (the caller's request), on the
// BOOLEAN_VALUE switches and user rights (read through the installed switch reader) and on the
// session's user-interface options (all on without a session). Texts come from the text table in
// the user language; with ARABIC or PERSIAN every popup opens right to left.
//
// Every popup is destroyed after tracking; a failing DestroyMenu is logged under the operation's
// name. UI thread only; tracking runs a nested message loop (see platform/win/menu.h).
#pragma once

#include <vector>

#include "mappane/mapcontextmenu.h"
#include "platform/win/menu.h"
#include "platform/win/window.h"

class CNode;
class CListView;

// One entry of a column table.
struct ContextMenuItem {
  int CommandId = 0;
  const WCHAR* Text = nullptr;  // a text of the text table, not owned
  BYTE Checked = 0;
};

// Reads a BOOLEAN_VALUE switch or user right for the menus. The control installs its reader;
// without one every switch reads false. Returns the previous reader.
using MenuSwitchReader = bool (*)(int booleanValue);
MenuSwitchReader SetMenuSwitchReader(MenuSwitchReader reader);

// The list item menu's commands that the lists run.
namespace ListCommand {
inline constexpr int kAlignLeft = 32820;
inline constexpr int kAlignRight = 32821;
inline constexpr int kAlignTop = 32822;
inline constexpr int kAlignBottom = 32823;
inline constexpr int kDetailedList = 32944;
inline constexpr int kFilterStopping = 32946;
inline constexpr int kFirstRouteHistoryColumn = 32768;
inline constexpr int kToggleStatusBar = 32866;  // run by the screen
}  // namespace ListCommand

class ContextMenu {
 public:
  ContextMenu() = default;
  ContextMenu(const ContextMenu&) = delete;
  ContextMenu& operator=(const ContextMenu&) = delete;

  // The map pane's menu; writes every user item's MenuCommand (0 for items it leaves out).
  // Returns the chosen command id, 0 for none.
  int MenuMap(const MapMenuRequest& request);
  // The item menu of a list: the vehicle's submenus (with a vehicle), the alignment submenu
  // (alignment 1 left to 4 bottom checked), "Show In List" and, with filterItems, the
  // route-history filter items (currentFilter checked). Returns the chosen id, 0 for none.
  int MenuListViewItem(HWND owner, POINT point, const CNode* vehicle, int alignment, UserMenuItem* userItems,
                       int userItemCount, bool filterItems, int currentFilter);
  // The online list's column menu: one item per offered column, checked when shown.
  int MenuOnlineListViewColumns(HWND owner, POINT point);
  // The route-history list's column menu: one item per titled column (32768 + index), checked
  // when visible. A chosen column has its visibility toggled here (the list's content width
  // follows, its layout is marked and a visible list repainted). Returns the column index, -1
  // for none (also for a list without columns).
  int MenuRouteHistoryListViewColumns(HWND owner, POINT point, CListView& list);

  // Submenus, each a new popup (null when none could be made). nextCommand is the next host
  // item id to give (in and out).
  HMENU MenuVehicleItems(const CNode& vehicle, UserMenuItem* userItems, int userItemCount, int* nextCommand);
  HMENU MenuWithinTheDay();
  // The route-history periods: the within-the-day submenu and the day ranges; every item greyed
  // without the route-history right.
  HMENU MenuRouteHistory();
  // The map-label items: the vehicle attribute names, then the offered label columns. Builds the
  // holder's table only when it has none.
  HMENU MenuLabels();

  // The vehicle's display name, followed by " (" id ")" when the two differ; cut to capacity.
  static void FormatVehicleTitle(WCHAR* buffer, int capacity, const CNode& vehicle);
  // Marks the popup right to left (its first item's type).
  static void SetRightToLeft(HMENU popup);
  // Shows the popup at a point of the owner's client area and returns the chosen id (0: none).
  static int Track(HMENU popup, HWND owner, POINT point);
  // The COLUMN an online-list column-menu command toggles, -1 for another id.
  static int OnlineColumnOfCommand(int command);
  // True for the languages written right to left.
  static bool IsRightToLeftLayout();

  // Frees the column table.
  void Free() { items_.clear(); }
  const std::vector<ContextMenuItem>& Items() const { return items_; }

 private:
  std::vector<ContextMenuItem> items_;
};

// Installs the map menu and the tab menu presenters of the lower layers (start-up).
void InstallContextMenus();
