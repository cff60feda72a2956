/*
 * Connects the inner parts of one control with its host and with its own tabs and screens. Many
 * methods hand their arguments to the matching firing operation of control_.events_; others start
 * from the tab container or the current screen, either of which may be null, and open, close, move
 * or redraw screens. Map images are made in two stages that share control_.pendingImage_:
 * FirePastLocationDownloadComplete loads the tiles, then OnImageRequestComplete saves the picture
 * and records the outcome. The state that the methods share lives in control_, the session tables
 * and the screens.
 */
#include "control/drovikaneventsource.h"

#include "control/drovikan.h"
#include "core/boundedtext.h"
#include "core/texttable.h"
#include "map/useroptions.h"
#include "mapobjects/addresssearch.h"
#include "mapobjects/sessionbinding.h"
#include "platform/win/window.h"
#include "session/connection.h"
#include "session/vehicletables.h"

namespace {

// Number of elements SelectMaps reads from a non-null selectedMaps, without any length being
// passed. Callers that choose maps must therefore supply at least 64 bools.
constexpr int kSelectedMapCount = 64;
// ShowBalloonAt takes a zoom below this value as a zoom level and a zoom from this value up as a
// width in metres.
constexpr int kZoomAsMetresFrom = 24;
// Stands in for the user option MapObjectMaxDrawZoom when that option is below 10.
constexpr int kDefaultMapObjectWidth = 15000;
constexpr int kFormatBmp = 1;
constexpr int kFormatJpeg = 3;
constexpr int kFormatPng = 4;

// A plain cast without a range check, so special values such as -1 reach the host unchanged.
TypeLib::PKT_TYPE PktType(int value) { return static_cast<TypeLib::PKT_TYPE>(value); }

// A visible list pane counts as shown.
bool IsShown(const IRectWnd* pane) { return pane != nullptr && pane->Visible; }

// Null and an all-false array are different requests: null is passed on as null, while an array of
// false values becomes 64 zero flags. The copy is needed because the screen takes BYTE flags, not
// bools.
void SelectMaps(MapScreen& screen, const bool* selectedMaps) {
  if (selectedMaps == nullptr) {
    screen.SetSelectedMaps(nullptr);
    return;
  }
  BYTE flags[kSelectedMapCount];
  for (int i = 0; i < kSelectedMapCount; ++i) flags[i] = selectedMaps[i] ? 1 : 0;
  screen.SetSelectedMaps(flags);
}

// Reaches the screens of all tabs, not just the current one, in tab order. Before a container
// exists it visits nothing, so callers need no check of their own.
template <class Visit>
void VisitScreens(TabManager* container, Visit&& visit) {
  if (container == nullptr) return;
  for (int i = 0; i < container->Count(); ++i) {
    for (TabScreen& screen : container->Tab(i)->Screens()) visit(screen);
  }
}

}  // namespace

// The result is 0 both when there is no current screen and when that screen has no map pane linked
// to it.
int DrovikanEventSource::GetCurrentScreenId() {
  TabScreen* screen = control_.CurrentScreen();
  return screen != nullptr && screen->Link().MapPane != nullptr ? screen->Link().MapPane->GetViewId() : 0;
}

void DrovikanEventSource::FireNumberOfVehiclesOnMapChanged(int vehicleCount) {
  control_.events_.Fire_NumberOfVehiclesOnMapChanged(vehicleCount);
}
void DrovikanEventSource::FireNumberOfMapObjectsOnMapChanged(int mapObjectCount) {
  control_.events_.Fire_NumberOfMapObjectsOnMapChanged(mapObjectCount);
}

void DrovikanEventSource::UpdateLayout() { control_.Layout(); }

// A null rect means the whole window. FALSE leaves the background unerased. Without a window the
// rectangle is not used, since the view notification carries none.
void DrovikanEventSource::InvalidateRect(const RECT* rect) {
  // Without a window (before in-place activation) the container redraws on the view sink's word.
  if (control_.window_ != nullptr) {
    ::InvalidateRect(control_.window_, rect, FALSE);
  } else {
    control_.NotifyViewChange();
  }
}

void DrovikanEventSource::FireMapClick(double longitude, double latitude) {
  control_.events_.Fire_MapClick(longitude, latitude);
}

// Moves the current map to the object first and tells the host afterwards, so a handler that asks
// for the view gets the new one. No event is sent when there is no tab container, when the index
// gives no used object or when the object has no points. A missing current screen only skips the
// move; the event still goes out.
void DrovikanEventSource::FireSelectedMapObjectChanged(int mapObjectIndex, bool zoomIn) {
  if (control_.GetTabContainer() == nullptr) return;
  const MapObjects::MapObjectStore& store = MapObjects::GetSessionTables().Store;
  const MapObjects::MapObject* object = store.GetAt(mapObjectIndex);
  if (object == nullptr || !object->IsUsed() || object->Points.First() == nullptr) return;
  if (TabScreen* screen = control_.CurrentScreen()) {
    MapScreen& map = screen->GetMapScreen();
    int threshold = GetUserOptions().MapObjectMaxDrawZoom;
    // An option of 0 or 9 gives 15000, while 10 and above are used as they are.
    if (threshold < 10) threshold = kDefaultMapObjectWidth;
    const MapObjects::MapObjectPoints& points = *object->Points.First();
    int zoom = map.Zoom;
    // The zoom changes only when the view is too wide. With a threshold of 15000, a view 20000
    // metres wide goes to one level above the closest zoom for 15000, whereas a view of 8000
    // metres keeps its level and is only centred.
    if (map.GetViewWidthInMeters() >= threshold) zoom = map.GetClosestZoom(threshold, true) + 1;
    map.SetView(zoom, points.CentreLongitude, points.CentreLatitude);
    // Starts from the zoom and centre the map holds after the first SetView, not from the local
    // values, so the two extra levels are added to what the map really shows.
    if (zoomIn) map.SetView(map.Zoom + 2, map.CenterLon, map.CenterLat);
  }
  control_.events_.Fire_SelectedMapObjectChanged(mapObjectIndex);
}

void DrovikanEventSource::FireAddNewMapObject(const WCHAR* name, const WCHAR* code, int radius,
                                              const WCHAR* imageName, double centerX, double centerY) {
  control_.events_.Fire_AddNewMapObject(name, code, radius, imageName, centerX, centerY);
}

// Sets the tool on every screen of the current tab. Other tabs keep theirs, and the host is not
// told here; that is the task of FireMapToolChanged.
void DrovikanEventSource::UpdateCurrentTabMaps(int mapTool) {
  TabManager* container = control_.GetTabContainer();
  TabScreenList* tab = container != nullptr ? container->Tab(container->CurrentTab()) : nullptr;
  if (tab == nullptr) return;
  for (TabScreen& screen : tab->Screens()) screen.MapPane().SetMapTool(mapTool);
}

// Nothing is sent without a current screen or with a null text, although firing itself could
// deliver a null text as a null BSTR.
void DrovikanEventSource::FireZoomChange(const WCHAR* zoom) {
  if (control_.CurrentScreen() == nullptr) return;
  if (zoom != nullptr) control_.events_.Fire_ZoomChange(zoom);
}

void DrovikanEventSource::FireDisplayPLOG(int nodeIndex, int packetType) {
  control_.events_.Fire_DisplayPLOG(nodeIndex, PktType(packetType));
}

// Looks up the packet type that FireDisplayPLOG expects from its caller. Index -1 is passed to the
// host as the pair -1, -1 without a table lookup; any other index reports the type of the node's
// latest report, or nothing if the table has no such node.
void DrovikanEventSource::FireDisplayPLOGForNode(int nodeIndex) {
  if (nodeIndex == -1) {
    control_.events_.Fire_DisplayPLOG(-1, PktType(-1));
    return;
  }
  const CNode* node = GetVehicleTables().Nodes.Get(nodeIndex);
  if (node != nullptr) control_.events_.Fire_DisplayPLOG(nodeIndex, PktType(node->State.LatestReport.PacketType));
}

// Goes through the control's dispatch interface, so the call takes the same way as one made by the
// host.
void DrovikanEventSource::ZoomInitialScreen() { static_cast<IDrovikan&>(control_).ZoomInitialScreen(); }
void DrovikanEventSource::PopupMapObjectWindow() { static_cast<IDrovikan&>(control_).PopupMapObjectWindow(); }

void DrovikanEventSource::FireMapToolChanged(int mapTool) { control_.events_.Fire_MapToolChanged(mapTool); }

// Prepares a screen that has just been opened, for both ShowNodeInNewScreen and
// ShowNodeInCurrentTab. View mode, online mode and map selection come first, then the vehicles,
// and the view is set last, so that the position asked for is the one that remains.
void DrovikanEventSource::ShowSelection(TabScreen& screen, int kind, LONGLONG param1, int param2, int param3, int zoom,
                                        double longitude,
                                        double latitude, const bool* selectedMaps) {
  screen.SetViewMode(kViewModeMap);
  screen.SetOnlineMode(VARIANT_TRUE);
  MapScreen& map = screen.GetMapScreen();
  SelectMaps(map, selectedMaps);
  const NodeTable& nodes = GetVehicleTables().Nodes;
  // For a single vehicle the passed coordinates give way to the vehicle's own. With 10 nodes,
  // param1 = 5 centres on node 5, while param1 = 10 keeps the caller's position. The test is made
  // on the 64-bit value before the cast, so a huge number cannot wrap round to a valid index.
  if (kind == TypeLib::IA_ONE_VEHICLE && param1 >= 0 && param1 < nodes.Count()) {
    const int index = static_cast<int>(param1);
    longitude = nodes.GetLongitudeX(index);
    latitude = nodes.GetLatitudeY(index);
  }
  screen.Vehicles().ShowVehicles(kind, param1, param2, param3, false);
  map.SetView(zoom, longitude, latitude);
}

void DrovikanEventSource::ShowNodeInNewScreen(int kind, LONGLONG param1, int param2, int param3, int zoom,
                                              double longitude, double latitude, const bool* selectedMaps) {
  TabManager* container = control_.GetTabContainer();
  if (container == nullptr) return;
  // Cleared first, so that the tab gets an empty caption rather than random characters if
  // DescribeEntry writes nothing.
  WCHAR caption[kScreenCaptionCapacity] = {};
  VehiclesOnMap().DescribeEntry(caption, kScreenCaptionCapacity, kind, param1, param2, param3);
  TabScreen* screen = container->AddTab(this, &control_, caption);
  if (screen == nullptr) return;
  ShowSelection(*screen, kind, param1, param2, param3, zoom, longitude, latitude, selectedMaps);
  container->SelectTab(container->CurrentTab());  // the new tab, which AddTab made current
}

// Returns null when there is no current tab or the tab yields no further screen. Otherwise the new
// screen gets the container's window, is initialised with the index of its tab and made active,
// and the control is laid out and redrawn because the tab's area now has to be shared. All this is
// finished before ShowNodeInCurrentTab fills the screen. The detail text that SetActiveScreen
// writes is not used, so the tab keeps its caption.
TabScreen* DrovikanEventSource::AddScreenInCurrentTab(TabManager& container) {
  TabScreenList* tab = container.Tab(container.CurrentTab());
  if (tab == nullptr) return nullptr;
  TabScreen* screen = tab->AddScreen();
  if (screen == nullptr) return nullptr;
  screen->Window = container.Painter().Window;
  screen->Init(this, &control_, container.CurrentTab());
  WCHAR detail[kScreenCaptionCapacity];
  tab->SetActiveScreen(screen, detail, kScreenCaptionCapacity);
  UpdateLayout();
  InvalidateRect(nullptr);
  return screen;
}

void DrovikanEventSource::ShowNodeInCurrentTab(int kind, LONGLONG param1, int param2, int param3, int zoom,
                                               double longitude, double latitude, const bool* selectedMaps) {
  TabManager* container = control_.GetTabContainer();
  if (container == nullptr) return;
  if (TabScreen* screen = AddScreenInCurrentTab(*container)) {
    ShowSelection(*screen, kind, param1, param2, param3, zoom, longitude, latitude, selectedMaps);
  }
}

// Only asks the host to open a window; unlike the two methods above it creates no screen itself.
void DrovikanEventSource::FireShowInNewWindow(int kind, LONGLONG param1, int param2, int param3) {
  control_.events_.Fire_ShowInNewWindow(static_cast<TypeLib::VEHICLES_ON_MAP>(kind), param1, param2, param3);
}

// The event goes out for each completed download, whether or not an image is waiting. The pending
// request and the current screen are read only after it, so changes made by the host's handler
// count. An empty Path means that no image is wanted, and a download with another request id
// leaves the waiting image alone.
void DrovikanEventSource::FirePastLocationDownloadComplete(int requestId) {
  control_.events_.Fire_PastLocationDownloadComplete();
  PendingImageRequest& pending = control_.pendingImage_;
  TabScreen* screen = control_.CurrentScreen();
  if (pending.Path[0] == 0 || pending.RequestId != requestId || screen == nullptr) return;
  CConnection* connection = GetConnection();
  if (connection == nullptr) return;
  // One rendering with the downloads made synchronous fetches the tiles the image needs.
  connection->SetBlockingDownload(true);
  // Always PNG, whatever extension Path has, because this pass serves to fetch tiles.
  // OnImageRequestComplete saves to the same path again in the format that the extension asks for.
  screen->SaveMapImage(pending.Path, kFormatPng, false);
  // Has to follow on every way out of the rendering, or later downloads would stay synchronous;
  // keep early returns out from between the two calls.
  connection->SetBlockingDownload(false);
  // Hands the request id back to the connection for the second stage. If it is not accepted, the
  // request is marked as failed here, since no completion would follow to do so.
  if (!connection->OnEvent(static_cast<WPARAM>(requestId))) pending.Failed = true;
}

// Second stage of the image request. A call that passes the id check ends with either Failed or
// Done set. A call with an old id, or with no image pending, changes nothing.
void DrovikanEventSource::OnImageRequestComplete(int requestId) {
  PendingImageRequest& pending = control_.pendingImage_;
  if (pending.Path[0] == 0 || pending.RequestId != requestId) return;
  const WCHAR* dot = nullptr;
  // Finds the last dot. For "maps.v2/track.jpg" it ends at ".jpg" and the format is JPEG. For
  // "maps.v2/track" it stays at ".v2/track", which matches no extension, so format remains 0 and
  // the request fails before anything is saved.
  for (const WCHAR* p = pending.Path; *p != 0; ++p) {
    if (*p == u'.') dot = p;
  }
  int format = 0;
  if (dot != nullptr && WcsICompareSafe(dot, u".png") == 0) format = kFormatPng;
  if (dot != nullptr && (WcsICompareSafe(dot, u".jpg") == 0 || WcsICompareSafe(dot, u".jpeg") == 0)) format = kFormatJpeg;
  if (dot != nullptr && WcsICompareSafe(dot, u".bmp") == 0) format = kFormatBmp;
  TabScreen* screen = control_.CurrentScreen();
  if (format == 0 || screen == nullptr || !screen->SaveMapImage(pending.Path, format, true)) {
    pending.Failed = true;
    return;
  }
  // The rows of the screen's history and its last positive distance.
  RouteHistory::RouteHistoryDownload& history = screen->RouteHistoryData();
  pending.ItemCount = history.GetStat().RowCount;
  pending.Distance = 0;
  // Searches from the newest row index downwards, passing over missing rows and rows without
  // distance. Distances 0, 1200, 3400, 0 give 3400; if no row has a positive distance, the 0 set
  // above stays.
  for (int i = history.GetRowCount() - 1; i >= 0; --i) {
    if (const RouteHistory::RouteHistoryRow* row = history.GetRow(i); row != nullptr && row->Distance > 0) {
      pending.Distance = row->Distance;
      break;
    }
  }
  // Set last, once the count and the distance are filled in, so that whoever sees Done finds both
  // values complete.
  pending.Done = true;
}

void DrovikanEventSource::FireOnGPSLogMapClickClear() { control_.events_.Fire_OnGPSLogMapClickClear(); }

void DrovikanEventSource::FireOnGPSLogMapClick(const WCHAR* vehicle, int durationHours, int durationMinutes,
                                               int durationSeconds, double speed, const WCHAR* distance, int day,
                                               int month, int year, int hour, int minute, int second,
                                               const WCHAR* address) {
  control_.events_.Fire_OnGPSLogMapClick(vehicle, durationHours, durationMinutes, durationSeconds, speed, distance, day,
                                         month, year, hour, minute, second, address);
}

void DrovikanEventSource::FireFileDownloadProgress(int percent) { control_.events_.Fire_FileDownloadProgress(percent); }
void DrovikanEventSource::FireMapObjectPopupWindowClosed() { control_.events_.Fire_MapObjectPopupWindowClosed(); }
void DrovikanEventSource::FireRefreshRouteHistory(short filtered) { control_.events_.Fire_RefreshRouteHistory(filtered); }
void DrovikanEventSource::FireMessage(const WCHAR* text, int type) { control_.events_.Fire_Message(text, type); }

HWND DrovikanEventSource::GetControlWindow() { return control_.window_; }

HDC DrovikanEventSource::GetDC() {
  // A device context of the control window; there is none before the window exists.
  return control_.window_ != nullptr ? ::GetDC(control_.window_) : nullptr;
}

// Must get the context from GetDC above while the control still has the same window. Null is
// accepted, so a caller may pass on the result of GetDC without checking it.
void DrovikanEventSource::ReleaseDC(HDC dc) {
  if (dc != nullptr) ::ReleaseDC(control_.window_, dc);
}

void DrovikanEventSource::SetMouseCapture(bool capture) {
  // The mouse is captured for the control window, which does not exist before in-place activation.
  if (control_.window_ == nullptr) return;
  // Capture is released only while the control's window still holds it; otherwise the call would
  // take the mouse away from another window of the same thread.
  if (capture) {
    ::SetCapture(control_.window_);
  } else if (::GetCapture() == control_.window_) {
    ::ReleaseCapture();
  }
}

void DrovikanEventSource::FireUnhandledHttpStatus(int status, const WCHAR* header, const WCHAR* content) {
  control_.events_.Fire_UnhandledHttpStatus(status, header, content);
}

// Uses the property setter of the control, so a mode chosen inside the control is handled like one
// set by the host.
void DrovikanEventSource::SetViewMode(int viewMode) {
  control_.put_ViewMode(static_cast<TypeLib::VIEW_MODE>(viewMode));
}

// A visible list leads to map only, a hidden one to the hybrid mode with both panes. Starting from
// hybrid, two calls give map and then hybrid again. ToggleMapPane mirrors this, with list mode in
// place of map mode, so neither of them can hide both panes.
void DrovikanEventSource::ToggleListPane() {
  TabScreen* screen = control_.CurrentScreen();
  if (screen == nullptr) return;
  SetViewMode(IsShown(screen->CurrentList()) ? kViewModeMap : kViewModeHybrid);
}

void DrovikanEventSource::ToggleMapPane() {
  TabScreen* screen = control_.CurrentScreen();
  if (screen == nullptr) return;
  SetViewMode(screen->MapPane().Visible ? kViewModeList : kViewModeHybrid);
}

void DrovikanEventSource::SetListAlign(int align, int force) {
  if (TabScreen* screen = control_.CurrentScreen()) screen->SetListAlign(align, force != 0);
}

void DrovikanEventSource::SetViewModeMap() { SetViewMode(kViewModeMap); }
void DrovikanEventSource::SetViewModeList() { SetViewMode(kViewModeList); }

// Counts the screens of the current tab only; 0 also stands for no container or no current tab.
int DrovikanEventSource::GetCurrentTabScreenCount() {
  TabManager* container = control_.GetTabContainer();
  if (container == nullptr) return 0;
  TabScreenList* tab = container->Tab(container->CurrentTab());
  return tab != nullptr ? tab->Count() : 0;
}

void DrovikanEventSource::CloseScreen(TabScreen* screen) {
  TabManager* container = control_.GetTabContainer();
  if (container == nullptr || screen == nullptr) return;
  // The screen is looked for by address first: a screen no tab holds (already closed) is not read.
  int tabIndex = -1;
  for (int i = 0; i < container->Count() && tabIndex < 0; ++i) {
    if (container->Tab(i)->Contains(screen)) tabIndex = i;
  }
  if (tabIndex < 0) return;
  // Read before RemoveScreen, because afterwards the screen may no longer be used.
  IDrovikanEventSource* source = screen->Link().EventSource;
  container->Tab(tabIndex)->RemoveScreen(screen);
  if (source != nullptr) {
    source->UpdateLayout();
    source->InvalidateRect(nullptr);
  }
  // Fetched anew after the removal. If the tab is gone or has no active screen left, there is
  // nothing to activate and the captions stay as they are.
  TabScreenList* tab = container->Tab(tabIndex);
  TabScreen* active = tab != nullptr ? tab->Active() : nullptr;
  if (active == nullptr) return;
  WCHAR title[kScreenCaptionCapacity];
  WCHAR detail[kScreenCaptionCapacity];
  // Activate fills both texts, but only the detail becomes the caption of the tab, and only if
  // Activate returns true.
  if (active->Activate(title, kScreenCaptionCapacity, detail, kScreenCaptionCapacity)) {
    container->SetTabCaption(container->CurrentTab(), detail);
  }
}

TabScreen* DrovikanEventSource::GetCurrentScreen() { return control_.CurrentScreen(); }

// Moves the map first and marks the coordinates afterwards. A zoom of 15 is used as a level, while
// 500 is turned into the closest level for 500 metres. The flag for a pending default view is
// cleared first, since the position is now chosen explicitly.
void DrovikanEventSource::ShowBalloonAt(int zoom, double longitude, double latitude, const WCHAR* label) {
  TabScreen* screen = control_.CurrentScreen();
  if (screen == nullptr) return;
  MapScreen& map = screen->GetMapScreen();
  map.PendingDefaultView = false;
  if (zoom >= kZoomAsMetresFrom) zoom = map.GetClosestZoom(zoom, true);
  map.SetView(zoom, longitude, latitude);
  screen->MapPane().MarkCoordinates(longitude, latitude, label);
}

// Affects the status bar alone: the screen's setting, the pane if there is one, and the divider
// beside it are switched off together. The layout afterwards gives the freed space to the other
// panes.
void DrovikanEventSource::ResetCurrentScreen() {
  TabScreen* screen = control_.CurrentScreen();
  if (screen == nullptr) return;
  screen->SetStatusBarShown(false);
  if (IRectWnd* statusBar = screen->StatusBar()) statusBar->Show(false);
  screen->StatusDivider().Shown = false;
  control_.Layout();
}

void DrovikanEventSource::FireAddressSearchReply(int userContextId, const WCHAR* userContextString, double longitude,
                                                 double latitude, const WCHAR* address, const WCHAR* userMapObject,
                                                 const WCHAR* building, const WCHAR* area, const WCHAR* road,
                                                 const WCHAR* neighbourhood, const WCHAR* village, const WCHAR* town,
                                                 const WCHAR* city, const WCHAR* country, const WCHAR* lakeRiverSea) {
  control_.events_.Fire_AddressSearchReply(userContextId, userContextString, longitude, latitude, address,
                                           userMapObject, building, area, road, neighbourhood, village, town, city,
                                           country, lakeRiverSea);
}

// Differs from FireAddressSearchReply by splitting the road into highway, intercity road and city
// road, and by adding postal code, building number, camera region and responsibility area. Nearly
// all arguments are texts of one type, so the compiler does not notice two that are swapped; their
// order must match the row in DROVIKAN_EVENTS.
void DrovikanEventSource::FireAddrSearchReply(
    int userContextId, const WCHAR* userContextString, double longitude, double latitude, const WCHAR* address,
    const WCHAR* userMapObject, const WCHAR* building, const WCHAR* area, const WCHAR* highway,
    const WCHAR* intercityRoad, const WCHAR* cityRoad, const WCHAR* neighbourhood, const WCHAR* village,
    const WCHAR* town, const WCHAR* city, const WCHAR* country, const WCHAR* lakeRiverSea, const WCHAR* postalCode,
    const WCHAR* buildingNumber, const WCHAR* cameraRegion, const WCHAR* responsibilityArea) {
  control_.events_.Fire_AddrSearchReply(userContextId, userContextString, longitude, latitude, address, userMapObject,
                                        building, area, highway, intercityRoad, cityRoad, neighbourhood, village, town,
                                        city, country, lakeRiverSea, postalCode, buildingNumber, cameraRegion,
                                        responsibilityArea);
}

void DrovikanEventSource::FireReceivePLOG(int nodeIndex, int packetType) {
  control_.events_.Fire_ReceivePLOG(nodeIndex, PktType(packetType));
}
void DrovikanEventSource::FireReceiveRawPacket(const WCHAR* packet) { control_.events_.Fire_ReceiveRawPacket(packet); }
void DrovikanEventSource::FireServerAddrChanged(const WCHAR* address, int port) {
  control_.events_.Fire_ServerAddrChanged(address, port);
}
void DrovikanEventSource::FireAddrWordSearchResult(const WCHAR* words, int count, int userContextId) {
  control_.events_.Fire_AddrWordSearchResult(words, count, userContextId);
}
void DrovikanEventSource::FireAddrSearchILResult(const WCHAR* rootName, const WCHAR* word, int count,
                                                 int userContextId) {
  control_.events_.Fire_AddrSearchILResult(rootName, word, count, userContextId);
}
void DrovikanEventSource::FireAddrSearchILCEResult(const WCHAR* rootName, const WCHAR* word, int count,
                                                   int userContextId) {
  control_.events_.Fire_AddrSearchILCEResult(rootName, word, count, userContextId);
}
void DrovikanEventSource::FireAddrSearchMAHALLEResult(const WCHAR* rootName, const WCHAR* word, int count,
                                                      int userContextId) {
  control_.events_.Fire_AddrSearchMAHALLEResult(rootName, word, count, userContextId);
}
void DrovikanEventSource::FireAddrSearchYOLResult(const WCHAR* rootName, const WCHAR* word, const WCHAR* il, int count,
                                                  int userContextId) {
  control_.events_.Fire_AddrSearchYOLResult(rootName, word, il, count, userContextId);
}
void DrovikanEventSource::FireAddrGetListILResult(const WCHAR* rootName, int count, int userContextId) {
  control_.events_.Fire_AddrGetListILResult(rootName, count, userContextId);
}
void DrovikanEventSource::FireAddrGetListILCEResult(const WCHAR* rootName, const WCHAR* il, int count,
                                                    int userContextId) {
  control_.events_.Fire_AddrGetListILCEResult(rootName, il, count, userContextId);
}
void DrovikanEventSource::FireAddrGetListMAHALLEResult(const WCHAR* rootName, const WCHAR* il, const WCHAR* ilce,
                                                       int count, int userContextId) {
  control_.events_.Fire_AddrGetListMAHALLEResult(rootName, il, ilce, count, userContextId);
}
void DrovikanEventSource::FireAddrGetListYOLResult(const WCHAR* rootName, const WCHAR* il, const WCHAR* ilce,
                                                   const WCHAR* mahalle, int count, int userContextId) {
  control_.events_.Fire_AddrGetListYOLResult(rootName, il, ilce, mahalle, count, userContextId);
}
void DrovikanEventSource::FireAddressFindReply(int type, const WCHAR* param1, const WCHAR* param2, const WCHAR* param3,
                                               int count) {
  control_.events_.Fire_AddressFindReply(type, param1, param2, param3, count);
}

// With false no screen has received the array, so it is still entirely the caller's. With true the
// pointer itself has been handed to the current screen; no copy is made here.
bool DrovikanEventSource::SetAddressFindResults(AddrPoint* results, int count) {
  TabScreen* screen = control_.CurrentScreen();
  if (screen == nullptr) return false;
  screen->SetAddressFindResults(results, count);
  return true;
}

void DrovikanEventSource::FireAddedMapObjectEvent(int mapObjectIndex) {
  control_.events_.Fire_AddedMapObjectEvent(mapObjectIndex);
}
void DrovikanEventSource::FireDeletingMapObjectEvent(int mapObjectIndex) {
  control_.events_.Fire_DeletingMapObjectEvent(mapObjectIndex);
}
void DrovikanEventSource::FireDeletedMapObjectEvent(int mapObjectIndex) {
  control_.events_.Fire_DeletedMapObjectEvent(mapObjectIndex);
}
// Both numbers are cast to their enumerations unchecked, so values outside them would reach the
// host as they are.
void DrovikanEventSource::FireTaskError(int task, int error, const WCHAR* description, const WCHAR* node) {
  control_.events_.Fire_TaskError(static_cast<TypeLib::TASK_ITEM>(task), static_cast<TypeLib::TASK_ERROR_NO>(error),
                                  description, node);
}
// The flag is passed on as a VARIANT_BOOL without conversion. Callers must give VARIANT_TRUE,
// which is -1, or VARIANT_FALSE, not 1 for true.
void DrovikanEventSource::FireFuelBlockageState(int nodeIndex, int error, short blocked) {
  control_.events_.Fire_FuelBlockageState(nodeIndex, static_cast<TypeLib::TASK_ERROR_NO>(error), blocked);
}
void DrovikanEventSource::FireGenericInput(int nodeIndex, int inputNo, const WCHAR* caption,
                                           const WCHAR* description) {
  control_.events_.Fire_GenericInput(nodeIndex, inputNo, caption, description);
}
void DrovikanEventSource::FireMenuItemClick(int id, double longitude, double latitude) {
  control_.events_.Fire_MenuItemClick(id, longitude, latitude);
}
void DrovikanEventSource::FireNodeMenuItemClick(int id, double longitude, double latitude, int nodeIndex) {
  control_.events_.Fire_NodeMenuItemClick(id, longitude, latitude, nodeIndex);
}
void DrovikanEventSource::FireMapObjectMenuItemClick(int id, double longitude, double latitude, int mapObjectIndex) {
  control_.events_.Fire_MapObjectMenuItemClick(id, longitude, latitude, mapObjectIndex);
}
void DrovikanEventSource::FireEmailAddrReply(const WCHAR* email) { control_.events_.Fire_EmailAddrReply(email); }
void DrovikanEventSource::FireEmailAddrNotSet() { control_.events_.Fire_EmailAddrNotSet(); }
void DrovikanEventSource::FireSetEmailAddrReply(short success, const WCHAR* description) {
  control_.events_.Fire_SetEmailAddrReply(success, description);
}

// A full-screen control passes the click to the control it was opened from, where the host's sinks
// are expected. It calls the owner's event source, so an owner that is itself full screen passes
// it on again. The comparison with control_ stops a control that is its own owner from calling
// itself without end.
void DrovikanEventSource::FireNodeAttrLinkClick(const WCHAR* link, const WCHAR* param1, const WCHAR* param2) {
  CDrovikan* owner = control_.fullScreenOwner_;
  if (control_.fullScreen_ && owner != nullptr && owner != &control_) {
    owner->EventSource()->FireNodeAttrLinkClick(link, param1, param2);
    return;
  }
  control_.events_.Fire_NodeAttrLinkClick(link, param1, param2);
}

// Fires directly at the owner's connection point instead of going through its event source. This
// is one step only, so a control that owns itself needs no special test.
void DrovikanEventSource::FireMapObjectAttrLinkClick(const WCHAR* link, const WCHAR* param1, const WCHAR* param2) {
  CDrovikan* owner = control_.fullScreenOwner_;
  CDrovikan& target = control_.fullScreen_ && owner != nullptr ? *owner : control_;
  target.events_.Fire_MapObjectAttrLinkClick(link, param1, param2);
}

// Does nothing for an empty or unknown node id. Otherwise it opens a tab in map mode with online
// mode off, selects the maps and the tab, and requests the history last, when the screen is ready
// to take it.
void DrovikanEventSource::OpenRouteHistoryScreen(const WCHAR* nodeId, int startYear, int startMonth, int startDay,
                                                 int startHour, int startMinute, int endYear, int endMonth, int endDay,
                                                 int endHour, int endMinute, const bool* selectedMaps) {
  TabManager* container = control_.GetTabContainer();
  if (container == nullptr || nodeId == nullptr || nodeId[0] == 0) return;
  NodeTable& nodes = GetVehicleTables().Nodes;
  CNode* node = nodes.Get(nodes.GetNodeIndex(nodeId));
  if (node == nullptr) return;
  WCHAR caption[kScreenCaptionCapacity] = {};
  const WCHAR* pieces[] = {node->UpdateDisplayName().c_str(), u" - ", GetText(TextKey::GECMIS_IZLEME)};
  int length = 0;
  for (const WCHAR* piece : pieces) {
    const int pieceLength = WcsLenSafe(piece);
    // Equality is refused too, to keep room for the terminating null: with a capacity of 64, a
    // length of 60 plus 3 fits and 60 plus 4 does not. A piece that is too long is left out whole,
    // and later, shorter ones may still be added.
    if (length + pieceLength >= kScreenCaptionCapacity) continue;  // each piece only while it fits
    WcsCopy(caption + length, kScreenCaptionCapacity - length, piece);
    length += pieceLength;
  }
  TabScreen* screen = container->AddTab(this, &control_, caption);
  if (screen == nullptr) return;
  screen->SetViewMode(kViewModeMap);
  screen->SetOnlineMode(VARIANT_FALSE);
  SelectMaps(screen->GetMapScreen(), selectedMaps);
  container->SelectTab(container->CurrentTab());
  screen->RequestRouteHistory(0, nodeId, startYear, startMonth, startDay, startHour, startMinute, endYear, endMonth,
                              endDay, endHour, endMinute);
}

void DrovikanEventSource::FireSetVehiclesOnMapText(const WCHAR* groupType, const WCHAR* groupName) {
  control_.events_.Fire_SetVehiclesOnMapText(groupType, groupName);
}

bool DrovikanEventSource::IsFullScreen() { return control_.fullScreen_; }
bool DrovikanEventSource::IsProgressBarEnabled() { return control_.progressBar_; }

void DrovikanEventSource::SetBooleanValue(int id, bool value) {
  static_cast<IDrovikan&>(control_).SetBooleanValue(static_cast<TypeLib::BOOLEAN_VALUE>(id), value ? VARIANT_TRUE : VARIANT_FALSE);
}

void DrovikanEventSource::FireMapObjectNodeMappings(LONGLONG mapObjectId) {
  control_.events_.Fire_MapObjectNodeMappings(mapObjectId);
}

// Takes screen coordinates and turns them into client coordinates if the control has a window;
// without one they are used unchanged. The first argument is ignored.
void DrovikanEventSource::DropAtPoint(void*, int x, int y) {
  TabManager* container = control_.GetTabContainer();
  TabScreenList* tab = container != nullptr ? container->Tab(container->CurrentTab()) : nullptr;
  if (tab == nullptr) return;
  POINT point{x, y};
  if (HWND window = GetControlWindow()) ScreenToClient(window, &point);
  const RECT& bar = container->TabBar();
  // The right and bottom edges are outside. For a bar from 0 to 200 the x value 199 is on it and
  // 200 is not.
  const bool onBar = point.x >= bar.left && point.x < bar.right && point.y >= bar.top && point.y < bar.bottom;
  // The bar blocks a drop only from two tabs up; with a single tab its rectangle is disregarded
  // and the screens get the drop.
  if (container->Count() >= 2 && onBar) return;
  // Each screen of the tab takes the drop only over its own map.
  for (TabScreen& screen : tab->Screens()) screen.OnDrop(point.x, point.y);
}

void DrovikanEventSource::FireDragDropOnNode(const WCHAR* nodeList, int count) {
  control_.events_.Fire_DragDropOnNode(nodeList, count);
}

void DrovikanEventSource::Attach(IDrovikan* other) { static_cast<IDrovikan&>(control_).Attach(other); }

// Names each tab after its first screen, even if another one is active. A tab without screens
// keeps the caption it has.
void DrovikanEventSource::UpdateScreenTitles() {
  TabManager* container = control_.GetTabContainer();
  if (container == nullptr) return;
  for (int i = 0; i < container->Count(); ++i) {
    TabScreen* first = container->Tab(i)->First();
    if (first == nullptr) continue;
    WCHAR caption[kScreenCaptionCapacity];
    first->GetVehiclesCaption(caption, kScreenCaptionCapacity);
    container->SetTabCaption(i, caption);
  }
}

// Makes the other screens of the current tab follow the map that moved. The guard is needed
// because SetView on a follower can lead back here: when A moves B, a report from B returns at
// once instead of moving A again.
void DrovikanEventSource::SyncScreensPosition(int zoom, double longitude, double latitude, MapScreen* source) {
  if (control_.syncGuard_) return;
  TabManager* container = control_.GetTabContainer();
  TabScreenList* tab = container != nullptr ? container->Tab(container->CurrentTab()) : nullptr;
  if (tab == nullptr || source == nullptr) return;
  // Stays -1 if the source map is not in the current tab, and then no screen with a TabIndex of 0
  // or more is moved.
  int sourceTab = -1;
  for (TabScreen& screen : tab->Screens()) {
    if (&screen.GetMapScreen() == source) sourceTab = screen.TabIndex;
  }
  control_.syncGuard_ = true;
  for (TabScreen& screen : tab->Screens()) {
    if (&screen.GetMapScreen() != source && screen.TabIndex == sourceTab) {
      screen.GetMapScreen().SetView(zoom, longitude, latitude);
    }
  }
  // Must be reached once the guard is set; a return inside the loop would switch synchronising off
  // for good.
  control_.syncGuard_ = false;
}

void DrovikanEventSource::FireOpenCameraView(const WCHAR* node, const WCHAR* licensePlate, const WCHAR* dvrId) {
  control_.events_.Fire_OpenCameraView(node, licensePlate, dvrId);
}
void DrovikanEventSource::FireSMSReceived(LONGLONG id, const WCHAR* gsmNo, const WCHAR* message,
                                          const WCHAR* operatorName, const WCHAR* sendDate) {
  control_.events_.Fire_SMSReceived(id, gsmNo, message, operatorName, sendDate);
}
void DrovikanEventSource::FireReceivePacketFromUser(const WCHAR* fromUser, const WCHAR* packet) {
  control_.events_.Fire_ReceivePacketFromUser(fromUser, packet);
}

void DrovikanEventSource::SetCurrentScreenBalloonText(const WCHAR* text) {
  TabScreen* screen = control_.CurrentScreen();
  if (screen == nullptr) return;
  // The session-ended notice, locked on the current screen's map.
  screen->MapPane().Balloon.ShowSessionEnded(text);
  InvalidateRect(&screen->ScreenRect);
}

// Looks through all tabs, since one online screen in a background tab is enough. After the first
// hit IsOnline is no longer asked.
bool DrovikanEventSource::HasOnlineScreen() {
  bool online = false;
  VisitScreens(control_.GetTabContainer(), [&](TabScreen& screen) { online = online || screen.IsOnline(); });
  return online;
}

void DrovikanEventSource::SetCurrentScreenOnline(bool online) {
  if (TabScreen* screen = control_.CurrentScreen()) screen->SetOnlineFlag(online);
}

// The three connection events are held back while no screen is online, so a control whose screens
// are all offline does not report them to its host.
void DrovikanEventSource::FireConnecting() {
  if (HasOnlineScreen()) control_.events_.Fire_Connecting();
}
void DrovikanEventSource::FireConnected() {
  if (HasOnlineScreen()) control_.events_.Fire_Connected();
}
void DrovikanEventSource::FireNotConnected() {
  if (HasOnlineScreen()) control_.events_.Fire_NotConnected();
}

// The screens are reset before the event, so a handler that queries the control does not meet the
// old rows.
void DrovikanEventSource::FireInitLastInfo() {
  ResetScreensPacketData(false);
  control_.events_.Fire_InitLastInfo();
}

void DrovikanEventSource::ResetScreensPacketData(bool) {
  // The screens' lists and vehicle selections drop or reload their rows with their own classes;
  // every screen is laid out again.
  VisitScreens(control_.GetTabContainer(), [](TabScreen& screen) {
    // The layout comes last, so that it arranges each screen after its flags and packet data have
    // been reset.
    screen.Vehicles().ResetVisibleFlags();
    screen.ResetPacketData();
    screen.Layout();
  });
}

// Follows the same order as FireInitLastInfo. The bool is converted explicitly, because automation
// expects -1 for true.
void DrovikanEventSource::FireDefinitionsUpdatedOnline(bool byThisUser) {
  ResetScreensPacketData(false);
  control_.events_.Fire_DefinitionsUpdatedOnline(byThisUser ? VARIANT_TRUE : VARIANT_FALSE);
}

// No filter is applied here: offline screens are called as well, and UpdateNode decides what the
// change means for its screen.
void DrovikanEventSource::UpdateNodeOnOnlineScreens(int nodeIndex, int packetType, int highlight) {
  // The status bar of every online screen follows its vehicle; the online list's rows follow
  // with the list.
  VisitScreens(control_.GetTabContainer(),
               [&](TabScreen& screen) { screen.UpdateNode(nodeIndex, packetType, highlight != 0); });
}

// Marks areas for redrawing and reloads no data. A list or status bar that is missing or hidden is
// passed over.
void DrovikanEventSource::RefreshCurrentScreenLists() {
  if (!HasOnlineScreen()) return;
  TabScreen* screen = control_.CurrentScreen();
  if (screen == nullptr) return;
  for (IRectWnd* list : {screen->OnlineList(), screen->StatusBar()}) {
    if (IsShown(list)) InvalidateRect(&list->Rect);
  }
}

// Marks the online list only; the status bar is not included, and no rows are changed here.
void DrovikanEventSource::ResetAndRefreshCurrentScreenLists() {
  if (!HasOnlineScreen()) return;
  TabScreen* screen = control_.CurrentScreen();
  if (screen == nullptr) return;
  if (IRectWnd* list = screen->OnlineList(); IsShown(list)) InvalidateRect(&list->Rect);
}

void DrovikanEventSource::FireReceiveDispTextMessage(int nodeIndex, const WCHAR* message) {
  control_.events_.Fire_ReceiveDispTextMessage(nodeIndex, message);
}
// The root id stays 64 bits wide all the way and is declared as VT_I8 in the event table, unlike
// the other numbers of this event, which are VT_I4.
void DrovikanEventSource::FireReceiveDispMenuItem(int nodeIndex, LONGLONG rootId, int pageNo, int opCode,
                                                  const WCHAR* message) {
  control_.events_.Fire_ReceiveDispMenuItem(nodeIndex, rootId, pageNo, opCode, message);
}
void DrovikanEventSource::FireReceiveOdoCountValue(int nodeIndex, int count) {
  control_.events_.Fire_ReceiveOdoCountValue(nodeIndex, count);
}
void DrovikanEventSource::FireReceiveOdoCountCalibrationFactor(int nodeIndex, double factor) {
  control_.events_.Fire_ReceiveOdoCountCalibrationFactor(nodeIndex, factor);
}
