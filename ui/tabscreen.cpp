/*
 * Joins a map pane, an online list, a route-history list, a status bar and two bars into one
 * screen around a shared link_. Init wires the panes to the link and registers it with the
 * connection; the destructor takes it out again. SetViewMode shows and hides panes, SetListAlign
 * collects the visible ones into the two slots of focusable_ in screen order, and Layout places
 * those slots on either side of the list bar. Keyboard focus moves between the same slots, so both
 * Layout and the key handling depend on the last SetListAlign.
 */
#include "ui/tabscreen.h"

#include <algorithm>

#include "core/boundedtext.h"
#include "mapobjects/addresssearch.h"
#include "mapobjects/sessionbinding.h"
#include "platform/gdi/gdi.h"
#include "platform/image/cximage.h"
#include "session/connection.h"
#include "ui/panecolors.h"

namespace {

constexpr int kVirtualKeyTab = 9;
constexpr int kMinBarCoordinate = 20;
constexpr int kBarEndMargin = 26;
constexpr int kStatusBarHeight = 180;

// An all-zero rectangle stands for a bar that has not been placed yet.
bool IsZero(const RECT& r) { return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0; }

bool Intersects(HDC dc, const RECT& rect) {
  RECT clip{};
  if (GetClipBox(dc, &clip) == 0) return true;  // no clip box: everything is visible
  RECT overlap{};
  return IntersectRect(&overlap, &clip, &rect) != 0;
}

void FillBar(HDC dc, const Splitter& bar) {
  if (bar.Shown && Intersects(dc, bar.Rect)) bar.Draw(dc);
}

void EmptyText(WCHAR* buffer, int capacity) {
  if (buffer != nullptr && capacity > 0) buffer[0] = 0;
}

}  // namespace

// ---- TabScreen -------------------------------------------------------------------------------

TabScreen::TabScreen() {
  // The pointers start at the screen's own panes and AttachListPanes may replace them. Comparing
  // one with the address of the own pane shows whether calls that exist only on the concrete type
  // may be made.
  statusBar_ = &statusBarPane_;
  onlineList_ = &onlineListPane_;
  routeHistoryList_ = &routeHistoryListPane_;
}

TabScreen::~TabScreen() {
  map_.Dispose();
  ClearLists();
  SetAddressFindResults(nullptr, 0);
  shownObjects_.Free();
  if (registered_) {
    // The connection was given the address of link_, so it is told before that member goes away.
    // registered_ is true only when AddScreen accepted the link, and GetConnection may give null
    // by now.
    if (CConnection* connection = GetConnection()) connection->RemoveScreen(&link_);
    registered_ = false;
  }
  TabIndex = -1;
  // The link goes before the map pane (it is declared after it); the pane no longer reaches it.
  map_.Link = nullptr;
}

bool TabScreen::Init(IDrovikanEventSource* eventSource, IRectWndContainer* container, int tabIndex) {
  link_.Vehicles = &vehicles_;
  vehicles_.SetLink(&link_);
  vehicles_.SetScreen(this);
  link_.EventSource = eventSource;
  link_.RouteHistory = &routeHistory_;
  routeHistory_.ResetQuery();
  link_.Tab = this;
  map_.Init(&link_);  // the link's map pane and map screen become the pane's
  map_.ShownObjects = &shownObjects_;
  TabIndex = tabIndex;
  map_.Container = container;
  if (onlineList_ != nullptr) onlineList_->Container = container;
  statusBarPane_.Link = &link_;
  onlineListPane_.Link = &link_;
  routeHistoryListPane_.Link = &link_;
  routeHistoryListPane_.Container = container;
  map_.RouteHistoryDraw.List = &routeHistoryListPane_;

  listBar_.SetLink(&link_);
  listBar_.Shown = true;
  listBar_.Color = PaneColors::Splitter;
  ShowPane(statusBar_, false);
  statusBarShown_ = false;
  statusDivider_.SetLink(&link_);
  statusDivider_.Shown = true;
  statusDivider_.Color = PaneColors::Splitter;
  statusDivider_.Vertical = false;

  // Registered last, when the link has its vehicles, panes and event source, so the connection
  // gets a complete link. A refusal is kept in registered_ and does not make Init fail.
  if (CConnection* connection = GetConnection()) registered_ = connection->AddScreen(&link_);
  return true;
}

void TabScreen::AttachListPanes(IRectWnd* onlineList, IRectWnd* routeHistoryList, IRectWnd* statusBar) {
  onlineList_ = onlineList;
  routeHistoryList_ = routeHistoryList;
  statusBar_ = statusBar;
  if (onlineList_ != nullptr) onlineList_->Container = map_.Container;
  if (routeHistoryList_ != nullptr) routeHistoryList_->Container = map_.Container;
  map_.RouteHistoryDraw.List = routeHistoryList_ == &routeHistoryListPane_ ? &routeHistoryListPane_ : nullptr;
}

void TabScreen::UpdateNode(int nodeIndex, int packetType, bool highlight) {
  if (!map_.OnlineMode) return;
  if (onlineList_ == &onlineListPane_) onlineListPane_.UpdateRow(nodeIndex, highlight);
  if (statusBar_ == &statusBarPane_) statusBarPane_.ShowNode(nodeIndex, packetType, highlight);
}

void TabScreen::ResetPacketData() {
  // The list's cells point into the old records: refill it from the new table.
  if (onlineListPane_.IsFilled()) onlineListPane_.Refresh();
  statusBarPane_.OnVehicleTableReset();
}

void TabScreen::ClearBalloonUnlessPinned() { map_.Balloon.CloseOnContextChange(); }

int TabScreen::SetAllListRowStates(int state) { return onlineListPane_.SetAllRowStates(state); }

void TabScreen::SetListRowState(int row, int state) { onlineListPane_.SetRowState(row, state); }

void TabScreen::RefilterList() { onlineListPane_.Refilter(); }

bool TabScreen::GetOnlineListTable(VehicleListTable* table) {
  // A screen that shows only the map has never laid its list out: the list is filled from the
  // vehicles and its columns measured for the screen's width now, as its first layout would do.
  if (!onlineListPane_.IsFilled()) {
    onlineListPane_.Refresh();
    onlineListPane_.MeasureColumns(ScreenRect.right - ScreenRect.left);
  }
  return onlineListPane_.CopyTable(table);
}

bool TabScreen::Activate(WCHAR* title, int titleCapacity, WCHAR* detail, int detailCapacity) {
  map_.Screen.NotifyZoomChange(true);
  EmptyText(title, titleCapacity);
  EmptyText(detail, detailCapacity);
  vehicles_.SetForcePost();
  if (map_.OnlineMode) {
    vehicles_.UpdateDescription(title, titleCapacity, detail, detailCapacity);
    return true;
  }
  // Route history: one vehicle, with the captions of the route-history data.
  vehicles_.PostShownCount(1);
  routeHistory_.GetCaption(title, titleCapacity, detail, detailCapacity);
  return false;
}

void TabScreen::GetVehiclesCaption(WCHAR* buffer, int capacity) {
  WCHAR title[kScreenCaptionCapacity] = {};
  vehicles_.GetDescription(title, kScreenCaptionCapacity, buffer, capacity);
}

void TabScreen::ClearLists() {
  // The online list lets go of its rows; the next layout creates and fills it again.
  onlineListPane_.Clear();
}

void TabScreen::SetOnlineMode(short mode) {
  const bool online = map_.OnlineMode;
  // The lists are cleared only when the mode changes, and only for the values 0 and -1; a repeated
  // call keeps the rows.
  if ((online && mode == 0) || (!online && mode == -1)) ClearLists();
  map_.OnlineMode = mode != 0;
}

int TabScreen::GetViewMode() const {
  if (map_.ViewState == PaneViewState::Alone) return kViewModeMap;
  IRectWnd* list = CurrentList();
  if (list != nullptr && list->ViewState == PaneViewState::Alone) return kViewModeList;
  return kViewModeHybrid;
}

void TabScreen::ShowPane(IRectWnd* pane, bool shown) {
  if (pane != nullptr) pane->Show(shown);
}

void TabScreen::SetStatusPanes(bool shown) {
  ShowPane(statusBar_, shown);
  statusDivider_.Shown = shown;
}

void TabScreen::SetViewMode(int mode) {
  IRectWnd* list = CurrentList();
  // The list of the other mode is never shown beside this one.
  IRectWnd* other = map_.OnlineMode ? routeHistoryList_ : onlineList_;
  if (other != list) ShowPane(other, false);
  auto setState = [](IRectWnd* pane, PaneViewState state) {
    if (pane != nullptr) pane->ViewState = state;
  };
  switch (mode) {
    case kViewModeMap:
      map_.ViewState = PaneViewState::Alone;
      setState(onlineList_, PaneViewState::Hidden);
      setState(routeHistoryList_, PaneViewState::Hidden);
      map_.Show(true);
      ShowPane(onlineList_, false);
      ShowPane(routeHistoryList_, false);
      // statusBarShown_ is left as it is, so the list and hybrid modes bring the status bar back
      // if it was wanted.
      SetStatusPanes(false);
      listBar_.Shown = false;
      break;
    case kViewModeList:
      map_.ViewState = PaneViewState::Hidden;
      setState(list, PaneViewState::Alone);
      map_.Show(false);
      ShowPane(list, true);
      if (statusBarShown_) SetStatusPanes(true);
      listBar_.Shown = false;
      break;
    case kViewModeHybrid:
      map_.ViewState = PaneViewState::Beside;
      setState(list, PaneViewState::Beside);
      map_.Show(true);
      ShowPane(list, true);
      if (statusBarShown_) SetStatusPanes(true);
      listBar_.Shown = true;
      break;
    default:
      break;
  }
  // Forced, because the alignment may be the same while the visible panes are not: focusable_ must
  // be rebuilt from their new Visible flags before Layout places them. An unknown mode gets here
  // too and also ends in a fresh layout.
  SetListAlign(ListAlignment(), true);
  Layout();
  Invalidate();
}

// Alignment 1 puts the list left of the map, 2 right of it, 3 above it and 4 below it; other
// values count as 1. Even numbers put the map first, and 3 and 4 lay the bar horizontally.
void TabScreen::SetListAlign(int align, bool force) {
  if (align < 1 || align > 4) align = 1;
  IRectWnd* list = CurrentList();
  if (!force && ListAlignment() == align) return;

  IRectWnd* mapPane = &map_;
  const bool listVisible = list != nullptr && list->Visible;
  const bool mapFirst = align == 4 || align == 2;
  IRectWnd* order[2] = {mapFirst ? mapPane : list, mapFirst ? list : mapPane};
  focusable_[0] = focusable_[1] = nullptr;
  int slot = 0;
  // Visible panes fill the slots from 0, so a lone pane is always in slot 0 and slot 1 is null.
  for (IRectWnd* pane : order) {
    if (pane != nullptr && pane->Visible) focusable_[slot++] = pane;
  }

  const bool horizontal = align == 3 || align == 4;
  listBar_.Vertical = !horizontal;
  // A reference, so the position computed below is stored for this alignment and found again at
  // the next switch to it.
  RECT& remembered = remembered_[align - 1];
  const RECT& s = ScreenRect;
  // The first use puts the bar in the middle of the screen. Without a visible list or a screen
  // rectangle the entry stays zero, and PlaceListBar picks the middle later.
  if (listVisible && IsZero(remembered) && !IsZero(s)) {
    if (horizontal) {
      const int y = (s.top + s.bottom - kBarThickness) / 2;
      remembered = RECT{s.left, y, s.right, y + kBarThickness};
    } else {
      const int x = (s.left + s.right - kBarThickness) / 2;
      remembered = RECT{x, s.top, x + kBarThickness, s.bottom};
    }
  }
  listBar_.SetRect(remembered);

  const bool anyFocus = (focusable_[0] != nullptr && focusable_[0]->Focus) ||
                        (focusable_[1] != nullptr && focusable_[1]->Focus);
  if (!anyFocus) {
    // Keys go to the pane with the Focus flag, so the first visible pane gets it when neither has
    // it; without this OnKeyDown would turn the keys away.
    if (IRectWnd* first = focusable_[0] != nullptr ? focusable_[0] : focusable_[1]) first->Focus = true;
  }
  listBar_.Shown = mapPane->Visible && listVisible;
  listAlign_ = align;
  if (list != nullptr) list->Alignment = align;
  Layout();
}

int TabScreen::ListAlignment() const {
  IRectWnd* list = CurrentList();
  return list != nullptr ? list->Alignment : listAlign_;
}

RECT TabScreen::PlaceListBar(const RECT& s) {
  RECT bar = listBar_.Rect;
  if (listBar_.Vertical) {
    int x = IsZero(bar) ? (s.left + s.right) / 2 - kBarThickness / 2 : bar.left;
    // The upper limit is applied last and so wins when the two collide. With a right edge of 800,
    // a bar at 790 is moved to 774. The cast is needed because RECT holds LONG and std::min wants
    // equal types.
    x = std::min(std::max(x, kMinBarCoordinate), static_cast<int>(s.right) - kBarEndMargin);
    bar = RECT{x, s.top, x + kBarThickness, s.bottom};
  } else {
    int y = IsZero(bar) ? (s.top + s.bottom) / 2 - kBarThickness / 2 : bar.top;
    y = std::min(std::max(y, kMinBarCoordinate), static_cast<int>(s.bottom) - kBarEndMargin);
    bar = RECT{s.left, y, s.right, y + kBarThickness};
  }
  listBar_.SetRect(bar);
  return bar;
}

void TabScreen::PlacePane(IRectWnd* pane, RECT p) {
  // The status bar is carved out of the bottom of the online list's rectangle. For a list from 0
  // to 600 with no divider placed yet, y is 600 - 180 = 420: the list ends at 420, the divider
  // follows, and the status bar takes the rest down to 600.
  if (pane == onlineList_ && statusBar_ != nullptr && statusBar_->Visible) {
    const RECT& divider = statusDivider_.Rect;
    int y = IsZero(divider) ? p.bottom - kStatusBarHeight : divider.top;
    y = std::min(std::max(y, static_cast<int>(p.top) + kMinBarCoordinate), static_cast<int>(p.bottom) - kBarEndMargin);
    statusDivider_.SetRect(RECT{p.left, y, p.right, y + kBarThickness});
    const RECT barRect{p.left, y + kBarThickness, p.right, p.bottom};
    if (statusBar_ == &statusBarPane_ && Window != nullptr) statusBarPane_.CreatePane(Window, barRect);
    statusBar_->SetRect(barRect);
    p.bottom = y;
  }
  // Created at the first placement, when both a parent window and a rectangle are known. A list
  // that was filled earlier, as GetOnlineListTable may do, keeps its rows.
  if (pane == &onlineListPane_ && Window != nullptr && !onlineListPane_.IsCreated()) {
    onlineListPane_.CreateListPane(Window, p);
    if (onlineListPane_.IsCreated() && !onlineListPane_.IsFilled()) onlineListPane_.Refresh();
  }
  if (pane == &routeHistoryListPane_ && Window != nullptr && !routeHistoryListPane_.IsCreated()) {
    // The table is the rows' own (InitRouteHistoryColumns); creating the pane keeps it.
    routeHistoryListPane_.CreateListPane(Window, p);
  }
  pane->SetRect(p);
}

void TabScreen::Layout() {
  const RECT s = ScreenRect;
  if (s.right - s.left <= 0 || s.bottom - s.top <= 0) return;
  // Done before the panes are placed, because PlacePane gives space to the status bar while it is
  // visible.
  if (!map_.OnlineMode) SetStatusPanes(false);

  RECT bar{};
  if (listBar_.Shown) bar = PlaceListBar(s);
  if (IRectWnd* pane = focusable_[0]) {
    RECT p = s;
    if (listBar_.Shown) {
      // The first slot ends where the bar begins, and the second starts where the bar ends. With
      // the bar hidden, a pane gets the whole screen.
      if (listBar_.Vertical) p.right = bar.left;
      else p.bottom = bar.top;
    }
    PlacePane(pane, p);
  }
  if (IRectWnd* pane = focusable_[1]) {
    RECT p = s;
    if (listBar_.Shown) {
      if (listBar_.Vertical) p.left = bar.right;
      else p.top = bar.bottom;
    }
    PlacePane(pane, p);
  }
}

void TabScreen::Draw(HDC dc) {
  if (dc == nullptr) return;
  if (map_.Visible && Intersects(dc, map_.Rect)) map_.Paint(dc);
  for (IRectWnd* pane : {onlineList_, routeHistoryList_, statusBar_}) {
    // Panes that are not a CListView are not painted here. dynamic_cast also gives null for a null
    // pointer, so detached panes need no check of their own.
    auto* list = dynamic_cast<CListView*>(pane);
    if (list != nullptr && list->Visible && list->IsCreated() && Intersects(dc, list->Rect)) list->Paint(dc);
  }
  FillBar(dc, listBar_);
  FillBar(dc, statusDivider_);
}

bool TabScreen::SaveMapImage(const WCHAR* path, int format, bool write) {
  return map_.SaveImage(path, format, write);
}

void TabScreen::Invalidate() {
  if (link_.EventSource != nullptr) link_.EventSource->InvalidateRect(&ScreenRect);
}

void TabScreen::SetFocusedPane(IRectWnd* pane) {
  // Null, or a pane that is not in a slot, takes the focus from both panes.
  const bool known = pane != nullptr && (pane == focusable_[0] || pane == focusable_[1]);
  for (IRectWnd* slot : focusable_) {
    if (slot != nullptr) slot->Focus = known && slot == pane;
  }
}

bool TabScreen::IsCapturingMouse() const {
  IRectWnd* list = CurrentList();
  return map_.Capture || (list != nullptr && list->Capture) || listBar_.Dragging || statusDivider_.Dragging;
}

bool TabScreen::FocusedPaneKey(IRectWnd* pane, int virtualKey, int flags) {
  // A list takes its own keys first and leaves the rest to the map pane.
  if (pane == &onlineListPane_) return onlineListPane_.OnKey(virtualKey, flags);
  if (pane == &routeHistoryListPane_) return routeHistoryListPane_.OnKey(virtualKey, flags);
  return pane->OnKeyDown(virtualKey, flags);
}

bool TabScreen::OnKeyDown(int virtualKey, int flags) {
  int focused = -1;
  for (int i = 0; i < 2; ++i) {
    if (focusable_[i] != nullptr && focusable_[i]->Focus) focused = i;
  }
  if (focused < 0) return false;
  if (virtualKey != kVirtualKeyTab) return FocusedPaneKey(focusable_[focused], virtualKey, flags);
  focusable_[focused]->Focus = false;
  // The two slots are 0 and 1, so 1 - focused is the other one.
  IRectWnd* next = focusable_[1 - focused];
  if (next != nullptr) next->Focus = true;
  return true;
}

void TabScreen::AddToShowMapObjects(LONGLONG rootId, int left, int right, bool zoomToFit) {
  shownObjects_.Add(rootId, left, right);
  shownObjects_.Rebuild();
  ShowMapObjectsChanged(zoomToFit);
}

void TabScreen::RemoveFromShowMapObjects(LONGLONG rootId, int left, int right, bool zoomToFit) {
  shownObjects_.Remove(rootId, left, right);
  if (rootId != 0) shownObjects_.Rebuild();
  ShowMapObjectsChanged(zoomToFit);
}

void TabScreen::ShowMapObjectsChanged(bool zoomToFit) {
  RECT box{};
  const bool found = MapObjects::GetSessionTables().Store.GetBoundingBox(&box, map_.Screen, shownObjects_.Shown().data(),
                                                                        shownObjects_.ShownCount());
  if (zoomToFit) {
    if (found) {
      map_.Screen.ZoomToPixelRect(box, (box.left + box.right) / 2, (box.top + box.bottom) / 2, 0);
    } else {
      map_.Screen.ZoomInitialScreen();
    }
  }
  // Fired even without a zoom or a found box, so the host hears a count of 0 as well.
  if (link_.EventSource != nullptr) link_.EventSource->FireNumberOfMapObjectsOnMapChanged(shownObjects_.ShownCount());
}

// Takes over the array and frees the one held before, so the new array must not be the one already
// held. Null with 0 just frees, as in the destructor; a count given with null is stored as 0.
void TabScreen::SetAddressFindResults(AddrPoint* results, int count) {
  if (addressFind_ != nullptr) FreeAddrPoints(addressFind_);
  addressFind_ = results;
  addressFindCount_ = results != nullptr ? count : 0;
}

bool TabScreen::RequestRouteHistory(std::int32_t tag, const WCHAR* node, int startYear, int startMonth, int startDay,
                                    int startHour, int startMinute, int endYear, int endMonth, int endDay, int endHour,
                                    int endMinute) {
  // The running animation and an unpinned balloon belong to the old route, so they end before the
  // new request goes out. This happens even if the request is then not sent.
  map_.RouteHistoryDraw.StopTimer();
  map_.RouteHistoryDraw.Animating = false;
  ClearBalloonUnlessPinned();
  const bool sent = routeHistory_.Request(tag, node, startYear, startMonth, startDay, startHour, startMinute, endYear,
                                          endMonth, endDay, endHour, endMinute, &link_);
  // The host hears the screen's captions (the texts themselves are not kept here).
  WCHAR title[kScreenCaptionCapacity];
  WCHAR name[kScreenCaptionCapacity];
  routeHistory_.GetCaption(title, kScreenCaptionCapacity, name, kScreenCaptionCapacity);
  return sent;
}
