// The screen's right click: the map pane opens its menu with the screen's host items.
#include "ui/tabscreen.h"

void TabScreen::OnContextMenu(int x, int y) {
  CMapView& map = MapPane();
  if (!map.Visible || !PointInRect(map.Rect, x, y)) return;
  map.OnContextMenu(x, y, UserMenuItems(), kUserMenuItemCount);
}
