// The screen's right click: the route-history list under the pointer opens its own menus; else
// the map pane opens its menu with the screen's host items.
#include "ui/tabscreen.h"

void TabScreen::OnContextMenu(int x, int y) {
  if (RouteHistoryListView* list = RouteHistoryListAt(x, y)) {
    list->OnContextMenu(Window, x, y);
    return;
  }
  CMapView& map = MapPane();
  if (!map.Visible || !PointInRect(map.Rect, x, y)) return;
  map.OnContextMenu(x, y, UserMenuItems(), kUserMenuItemCount);
}
