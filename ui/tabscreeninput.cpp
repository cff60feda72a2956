// The mouse routing of a tab screen. Over a pane means: the pane is visible (a bar: shown) and
// holds the point, left and top inclusive, right and bottom exclusive. The lists take their own
// presses, moves and wheel turns once they are placed in the screen (the online list once it is
// created, the route-history list likewise); until then only the map pane and the bars are
// routed to.
#include "ui/tabscreen.h"

namespace {

constexpr int kDragEdgeMargin = 30;

bool Over(const IRectWnd& pane, int x, int y) {
  return pane.Visible && x >= pane.Rect.left && x < pane.Rect.right && y >= pane.Rect.top && y < pane.Rect.bottom;
}

}  // namespace

RouteHistoryListView* TabScreen::RouteHistoryListAt(int x, int y) {
  if (routeHistoryList_ != &routeHistoryListPane_ || !routeHistoryListPane_.IsCreated()) return nullptr;
  return Over(routeHistoryListPane_, x, y) ? &routeHistoryListPane_ : nullptr;
}

OnlineListView* TabScreen::OnlineListAt(int x, int y) {
  if (onlineList_ != &onlineListPane_ || !onlineListPane_.IsCreated()) return nullptr;
  return Over(onlineListPane_, x, y) ? &onlineListPane_ : nullptr;
}

CListView* TabScreen::ListPaneAt(int x, int y) {
  if (RouteHistoryListView* list = RouteHistoryListAt(x, y)) return list;
  return OnlineListAt(x, y);
}

CListView* TabScreen::ListPaneForRelease(int x, int y) {
  if (routeHistoryListPane_.Capture) return &routeHistoryListPane_;
  if (onlineListPane_.Capture) return &onlineListPane_;
  return ListPaneAt(x, y);
}

void TabScreen::OnLButtonDown(int x, int y) {
  if (listBar_.ContainsPoint(x, y)) {
    listBar_.BeginDrag(POINT{x, y});
  } else if (statusDivider_.ContainsPoint(x, y)) {
    statusDivider_.BeginDrag(POINT{x, y});
  } else if (Over(map_, x, y)) {
    SetFocusedPane(&map_);
    map_.OnLButtonDown(x, y);
  } else if (CListView* list = ListPaneAt(x, y)) {
    SetFocusedPane(list);
    list->OnLButtonDown(x, y);
  } else if (statusBar_ != nullptr && Over(*statusBar_, x, y)) {
    SetFocusedPane(statusBar_);
    if (auto* list = dynamic_cast<CListView*>(statusBar_)) list->OnLButtonDown(x, y);
  }
}

void TabScreen::OnLButtonUp(int x, int y) {
  if (map_.Capture) {
    map_.OnLButtonUp(x, y);
  } else if (listBar_.Dragging || listBar_.ContainsPoint(x, y)) {
    listBar_.EndDrag(POINT{x, y});
  } else if (statusDivider_.Dragging || statusDivider_.ContainsPoint(x, y)) {
    statusDivider_.EndDrag(POINT{x, y});
  } else if (Over(map_, x, y)) {
    map_.OnLButtonUp(x, y);
  } else if (CListView* list = ListPaneForRelease(x, y)) {
    list->OnLButtonUp(x, y);
  }
}

void TabScreen::OnLButtonDblClk(int x, int y, bool* handled) {
  if (handled != nullptr) *handled = true;
  if (listBar_.ContainsPoint(x, y) || statusDivider_.ContainsPoint(x, y)) return;
  if (Over(map_, x, y)) {
    map_.OnLButtonDblClk(x, y);
  } else if (CListView* list = ListPaneAt(x, y)) {
    list->OnLButtonDblClk(x, y);
  }
}

void TabScreen::OnMButtonDown(int x, int y, bool* handled) {
  const bool overMap = Over(map_, x, y);
  if (handled != nullptr) *handled = overMap;
  if (overMap) map_.OnMButtonDown(x, y);
}

void TabScreen::OnMButtonUp(int x, int y, bool* handled) {
  const bool overMap = Over(map_, x, y);
  if (handled != nullptr) *handled = overMap;
  if (overMap) map_.OnMButtonUp(x, y);
}

void TabScreen::OnMouseWheel(int x, int y, int notches, bool* handled) {
  const bool overMap = Over(map_, x, y);
  CListView* list = overMap ? nullptr : ListPaneAt(x, y);
  if (handled != nullptr) *handled = overMap || list != nullptr;
  if (overMap) map_.OnMouseWheel(x, y, notches);
  if (list != nullptr) list->OnMouseWheel(notches * 120);
}

void TabScreen::OnMouseMove(int x, int y) {
  const RECT& s = ScreenRect;
  if (map_.Capture) {
    map_.OnMouseMove(x, y);
  } else if (listBar_.Dragging) {
    // The list bar stops 30 pixels short of the screen's edges.
    if (x < s.left + kDragEdgeMargin || y < s.top + kDragEdgeMargin || x > s.right - kDragEdgeMargin ||
        y > s.bottom - kDragEdgeMargin) {
      return;
    }
    listBar_.DragTo(x, y);
    Layout();
  } else if (statusDivider_.Dragging) {
    statusDivider_.DragTo(x, y);
    Layout();
  } else if (Over(map_, x, y)) {
    map_.OnMouseMove(x, y);
  } else if (CListView* list = ListPaneForRelease(x, y)) {
    list->OnMouseMove(x, y);
  }
}

void TabScreen::OnSetCursor(int x, int y) {
  if (listBar_.ContainsPoint(x, y)) {
    listBar_.SetCursor(POINT{x, y});
  } else if (statusDivider_.ContainsPoint(x, y)) {
    statusDivider_.SetCursor(POINT{x, y});
  } else if (Over(map_, x, y)) {
    map_.OnSetCursor(x, y);
  }
}

void TabScreen::OnDrop(int x, int y) {
  CMapView& map = MapPane();
  if (map.Visible && PointInRect(map.Rect, x, y)) map.OnDropAtPoint(x, y);
}
