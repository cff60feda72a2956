// TabScreen: one working area of a tab: a map pane and a list pane side by side or stacked around
// a movable list bar, with an optional status bar under the online vehicle list. A screen is
// online (live vehicles, the online list) or in route-history mode (one vehicle's past reports,
// the route-history list).
//
// Owns: its map pane (which keeps the screen's online-mode flag), its vehicle selection (the
// link's Vehicles, drawn by the map pane), the list bar and the status divider, the host's 21 menu items, the latest
// address-find results and its ScreenLink, which it registers with the session in Init and
// removes in its destructor (the link's address never changes while the screen lives). Borrows:
// the control's event source and pane container, and the list panes placed in it by their
// owners (AttachListPanes; each may be null, and a missing pane is neither shown nor laid out).
//
// Coordinates are client coordinates of the control window. UI thread only.
#pragma once

#include <memory>

#include "mapobjects/selectedmapobjects.h"
#include "mappane/mapview.h"
#include "mappane/rectwnd.h"
#include "routehistory/routehistorydownload.h"
#include "session/idrovikaneventsource.h"
#include "session/screenlink.h"
#include "ui/onlinelistview.h"
#include "ui/onlinestatusbar.h"
#include "ui/routehistorylistview.h"
#include "ui/splitter.h"
#include "vehicles/vehiclesonmap.h"

// The screen's view modes (the type library's VM_MAP, VM_LIST, VM_HYBRID).
inline constexpr int kViewModeMap = 0;
inline constexpr int kViewModeList = 1;
inline constexpr int kViewModeHybrid = 2;

inline constexpr int kScreenCaptionCapacity = 200;
inline constexpr int kBarThickness = 6;

class TabScreen final : public IVehicleSelectionScreen {
 public:
  TabScreen();
  ~TabScreen() override;
  TabScreen(const TabScreen&) = delete;
  TabScreen& operator=(const TabScreen&) = delete;

  // Wires the link and the panes and registers the link with the session (not registered when
  // all of the session's screen slots are taken). Always true.
  bool Init(IDrovikanEventSource* eventSource, IRectWndContainer* container, int tabIndex);
  // The list panes' owners place them here; null leaves a place empty. The screen's own status
  // bar is placed from construction.
  void AttachListPanes(IRectWnd* onlineList, IRectWnd* routeHistoryList, IRectWnd* statusBar);
  // A report of that vehicle was applied: an online screen's status bar follows it.
  void UpdateNode(int nodeIndex, int packetType, bool highlight);
  // The vehicle table was dropped or rebuilt: the status bar lets go of the old records.
  void ResetPacketData();

  // IVehicleSelectionScreen: what the vehicle selection asks of the screen's balloon and its
  // online list (the list's rows are the vehicle table's records).
  void ClearBalloonUnlessPinned() override;
  int SetAllListRowStates(int state) override;
  void SetListRowState(int row, int state) override;
  void RefilterList() override;
  bool GetOnlineListTable(VehicleListTable* table) override;

  // Makes the screen current: the host hears its zoom again, and its caption texts are written
  // (both terminated, empty while the screen has no vehicle selection). True when it gave them.
  bool Activate(WCHAR* title, int titleCapacity, WCHAR* detail, int detailCapacity);
  // The vehicle selection's detail text; empty while the screen has none.
  void GetVehiclesCaption(WCHAR* buffer, int capacity);

  // mode: -1 online, 0 route history; 1 switches to online without clearing the lists.
  void SetOnlineMode(short mode);
  bool IsOnline() const { return map_.OnlineMode; }
  // Sets the online-mode flag only (the lists are not switched).
  void SetOnlineFlag(bool online) { map_.OnlineMode = online; }

  int GetViewMode() const;
  void SetViewMode(int mode);
  // align: 1 list left, 2 right, 3 above, 4 below; other values count as 1.
  void SetListAlign(int align, bool force);
  // The alignment of the list the screen shows (the last one chosen while no list is placed).
  int ListAlignment() const;
  void Layout();
  // Paints the map pane and the bars that intersect the clip box.
  void Draw(HDC dc);
  // Renders the map pane once into a bitmap of its size (which asks for missing tiles) and, with
  // write, saves it: format 1 BMP, 3 JPEG, 4 PNG. False when nothing could be rendered or saved.
  bool SaveMapImage(const WCHAR* path, int format, bool write);
  // Has the control repaint the screen rectangle.
  void Invalidate();
  // Gives the focus flag to that focusable pane and takes it from the other; a pane that is not
  // one of them leaves both cleared.
  void SetFocusedPane(IRectWnd* pane);
  bool IsCapturingMouse() const;
  // Tab moves the focus to the next focusable pane; other keys go to the focused pane (a list
  // passes the keys it does not take on to the map pane).
  bool OnKeyDown(int virtualKey, int flags);
  // The control's mouse messages for this screen (tabscreeninput.cpp): each goes to the bar or
  // the pane that is visible and holds the point; handled reports whether one took it.
  void OnLButtonDown(int x, int y);
  void OnLButtonUp(int x, int y);
  void OnLButtonDblClk(int x, int y, bool* handled);
  void OnMButtonDown(int x, int y, bool* handled);
  void OnMButtonUp(int x, int y, bool* handled);
  void OnMouseWheel(int x, int y, int notches, bool* handled);
  void OnMouseMove(int x, int y);
  void OnSetCursor(int x, int y);
  // A right click: the map pane's menu when the point lies in the shown map pane.
  void OnContextMenu(int x, int y);
  // Hides a shown status bar (its vehicle kept), or shows it: a bar without a vehicle takes the
  // online list's first displayed row's vehicle. Lays the screen out again.
  void ToggleStatusBar();
  // A drop at a point of the control window: the map pane under it takes it.
  void OnDrop(int x, int y);

  // The shown map objects: a range of a map-object tree added or removed (all 0 removes every
  // range), the shown records rebuilt, the map fitted to them when asked (the initial screen when
  // none is found) and the host told how many are shown.
  void AddToShowMapObjects(LONGLONG rootId, int left, int right, bool zoomToFit);
  void RemoveFromShowMapObjects(LONGLONG rootId, int left, int right, bool zoomToFit);
  MapObjects::SelectedMapObjects& ShownMapObjects() { return shownObjects_; }

  // Takes ownership of count results (FreeAddrPoints), freeing the previous ones.
  void SetAddressFindResults(AddrPoint* results, int count);
  const AddrPoint* GetAddressFindResults() const { return addressFind_; }
  int GetAddressFindCount() const { return addressFindCount_; }

  // Stops the pane's playback and asks the server for the vehicle's route history of the period
  // (tag travels with the reply); false when nothing was sent.
  bool RequestRouteHistory(std::int32_t tag, const WCHAR* node, int startYear, int startMonth, int startDay,
                           int startHour, int startMinute, int endYear, int endMonth, int endDay, int endHour,
                           int endMinute);
  RouteHistory::RouteHistoryDownload& RouteHistoryData() { return routeHistory_; }

  ScreenLink& Link() { return link_; }
  CMapView& MapPane() { return map_; }
  VehiclesOnMap& Vehicles() { return vehicles_; }
  MapScreen& GetMapScreen() { return map_.Screen; }
  IRectWnd* CurrentList() const { return map_.OnlineMode ? onlineList_ : routeHistoryList_; }
  IRectWnd* OnlineList() const { return onlineList_; }
  IRectWnd* RouteHistoryList() const { return routeHistoryList_; }
  IRectWnd* StatusBar() const { return statusBar_; }
  OnlineStatusBar& StatusBarPane() { return statusBarPane_; }
  OnlineListView& OnlineListPane() { return onlineListPane_; }
  RouteHistoryListView& RouteHistoryListPane() { return routeHistoryListPane_; }
  Splitter& ListBar() { return listBar_; }
  Splitter& StatusDivider() { return statusDivider_; }
  bool IsStatusBarShown() const { return statusBarShown_; }
  void SetStatusBarShown(bool shown) { statusBarShown_ = shown; }
  IRectWnd* FocusablePane(int slot) const { return focusable_[slot]; }
  const RECT& RememberedBarRect(int align) const { return remembered_[align - 1]; }
  UserMenuItem* UserMenuItems() { return menuItems_; }

  HWND Window = nullptr;  // the control window, given at creation and at every arrangement
  RECT ScreenRect{};
  int TabIndex = -1;

 private:
  bool FocusedPaneKey(IRectWnd* pane, int virtualKey, int flags);
  void ClearLists();
  void ShowPane(IRectWnd* pane, bool shown);
  void SetStatusPanes(bool shown);
  RECT PlaceListBar(const RECT& s);
  void PlacePane(IRectWnd* pane, RECT p);
  // The route-history list when it is the screen's own and shown over the point, else null.
  RouteHistoryListView* RouteHistoryListAt(int x, int y);
  OnlineListView* OnlineListAt(int x, int y);
  // The created list pane under the point (either list), or null.
  CListView* ListPaneAt(int x, int y);
  // The list holding the mouse, else the one under the point.
  CListView* ListPaneForRelease(int x, int y);
  void ShowMapObjectsChanged(bool zoomToFit);

  MapObjects::SelectedMapObjects shownObjects_;
  CMapView map_;
  VehiclesOnMap vehicles_;
  RouteHistory::RouteHistoryDownload routeHistory_;
  OnlineListView onlineListPane_;
  IRectWnd* onlineList_ = nullptr;
  Splitter listBar_;
  RouteHistoryListView routeHistoryListPane_;
  IRectWnd* routeHistoryList_ = nullptr;
  UserMenuItem menuItems_[kUserMenuItemCount];
  Splitter statusDivider_;
  IRectWnd* statusBar_ = nullptr;
  OnlineStatusBar statusBarPane_;
  bool statusBarShown_ = false;
  int listAlign_ = 1;
  IRectWnd* focusable_[2] = {nullptr, nullptr};
  RECT remembered_[4] = {};
  AddrPoint* addressFind_ = nullptr;
  int addressFindCount_ = 0;
  ScreenLink link_;
  bool registered_ = false;
};
