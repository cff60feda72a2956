// IDrovikanEventSource: how every part of the system reaches "its" control, to raise a host event,
// to repaint or lay out, to get a device context or the mouse capture, to switch, open or close
// screens, and to read the control's switches. The only implementation is CDrovikan.
//
// The slot order is fixed (103 operations): do not insert, remove or reorder them.
//
// Contracts shared by every operation:
//  - Thread: the host's UI thread only. Worker threads post to the hidden window instead.
//  - Operations may be re-entered through host event handlers (a sink calling a member that calls
//    back in); only SyncScreensPosition guards against that.
//  - Texts are zero-terminated UTF-16, borrowed for the call, and may be null (a null text reaches
//    the host as the empty string). Coordinates are doubles, longitude first.
//  - Event arguments named as VARIANT_BOOL values (short) are handed on unchanged; callers pass
//    -1 (true) or 0 (false).
//  - Node indexes are positions in the process-wide vehicle table; map-object indexes positions in
//    the map-object store; request ids are those given to the session's requests.
//  - An operation that needs the control's tab container or current screen does nothing (and
//    answers 0, false or null) when there is none. No operation reports an error.
//  - Enumerations of the type library (VEHICLES_ON_MAP, MAP_TOOL, VIEW_MODE, BOOLEAN_VALUE,
//    PKT_TYPE, TASK_ITEM, TASK_ERROR_NO) travel as their int values.
//
// It lives with the session, its lowest caller: the session, the map, the map objects and the
// panes call it, the control (above them all) implements it. It names the types of the layers
// above only by forward declaration.
#pragma once

#include "platform/win/wintypes.h"

class CDrovikan;
class TabScreen;
class MapScreen;
struct IDrovikan;
struct AddrPoint;

class IDrovikanEventSource {
 public:
  // Slot 0: the map-view id of the current screen (matched by CConnection::FindEventSource);
  // 0 without container or current screen.
  virtual int GetCurrentScreenId() = 0;
  // Slot 1: fires NumberOfVehiclesOnMapChanged.
  virtual void FireNumberOfVehiclesOnMapChanged(int vehicleCount) = 0;
  // Slot 2: fires NumberOfMapObjectsOnMapChanged.
  virtual void FireNumberOfMapObjectsOnMapChanged(int mapObjectCount) = 0;
  // Slot 3: lays out the control's own tab container.
  virtual void UpdateLayout() = 0;
  // Slot 4: has the host repaint that part of the control's window (null: the whole control).
  virtual void InvalidateRect(const RECT* rect) = 0;
  // Slot 5: fires MapClick.
  virtual void FireMapClick(double longitude, double latitude) = 0;
  // Slot 6: moves the view to the map object, then fires SelectedMapObjectChanged; nothing for a
  // map object without points.
  virtual void FireSelectedMapObjectChanged(int mapObjectIndex, bool zoomIn) = 0;
  // Slot 7: fires AddNewMapObject.
  virtual void FireAddNewMapObject(const WCHAR* name, const WCHAR* code, int radius, const WCHAR* imageName,
                                   double centerX, double centerY) = 0;
  // Slot 8: sets the MAP_TOOL on the map view of every screen of the current tab.
  virtual void UpdateCurrentTabMaps(int mapTool) = 0;
  // Slot 9: clears the current screen's balloon unless it is kept open, then fires ZoomChange
  // (not for a null text).
  virtual void FireZoomChange(const WCHAR* zoom) = 0;
  // Slot 10: fires DisplayPLOG.
  virtual void FireDisplayPLOG(int nodeIndex, int packetType) = 0;
  // Slot 11: -1 fires DisplayPLOG(-1, -1); a node index fires DisplayPLOG with the type of the
  // vehicle's latest report; any other value does nothing.
  virtual void FireDisplayPLOGForNode(int nodeIndex) = 0;
  // Slot 12: the control's ZoomInitialScreen member.
  virtual void ZoomInitialScreen() = 0;
  // Slot 13: the control's PopupMapObjectWindow member.
  virtual void PopupMapObjectWindow() = 0;
  // Slot 14: fires MapToolChanged.
  virtual void FireMapToolChanged(int mapTool) = 0;
  // Slot 15: a new tab with one screen showing the selection (kind is a VEHICLES_ON_MAP value);
  // selectedMaps points to 64 flags, or null for the first base map only.
  virtual void ShowNodeInNewScreen(int kind, LONGLONG param1, int param2, int param3, int zoom, double longitude,
                                   double latitude, const bool* selectedMaps) = 0;
  // Slot 16: as slot 15, as a new screen inside the current tab.
  virtual void ShowNodeInCurrentTab(int kind, LONGLONG param1, int param2, int param3, int zoom, double longitude,
                                    double latitude, const bool* selectedMaps) = 0;
  // Slot 17: fires ShowInNewWindow.
  virtual void FireShowInNewWindow(int kind, LONGLONG param1, int param2, int param3) = 0;
  // Slot 18: fires PastLocationDownloadComplete, then pre-renders a pending image of that request.
  virtual void FirePastLocationDownloadComplete(int requestId) = 0;
  // Slot 19: writes the pending image file when the id is the pending request's.
  virtual void OnImageRequestComplete(int requestId) = 0;
  // Slot 20: fires OnGPSLogMapClickClear.
  virtual void FireOnGPSLogMapClickClear() = 0;
  // Slot 21: fires OnGPSLogMapClick.
  virtual void FireOnGPSLogMapClick(const WCHAR* vehicle, int durationHours, int durationMinutes, int durationSeconds,
                                    double speed, const WCHAR* distance, int day, int month, int year, int hour,
                                    int minute, int second, const WCHAR* address) = 0;
  // Slot 22: fires FileDownloadProgress.
  virtual void FireFileDownloadProgress(int percent) = 0;
  // Slot 23: fires MapObjectPopupWindowClosed.
  virtual void FireMapObjectPopupWindowClosed() = 0;
  // Slot 24: fires RefreshRouteHistory.
  virtual void FireRefreshRouteHistory(short filtered) = 0;
  // Slot 25: fires Message (nothing calls it).
  virtual void FireMessage(const WCHAR* text, int type) = 0;
  // Slot 26: the control's window (a windowless control: its site's window); null before
  // in-place activation.
  virtual HWND GetControlWindow() = 0;
  // Slot 27: a device context of the window of slot 26 for immediate drawing, or null.
  virtual HDC GetDC() = 0;
  // Slot 28: releases a device context from slot 27; null does nothing.
  virtual void ReleaseDC(HDC dc) = 0;
  // Slot 29: takes (true) or releases (false) the mouse for the control.
  virtual void SetMouseCapture(bool capture) = 0;
  // Slot 30: fires UnhandledHttpStatus.
  virtual void FireUnhandledHttpStatus(int status, const WCHAR* header, const WCHAR* content) = 0;
  // Slot 31: the control's put_ViewMode (a VIEW_MODE value).
  virtual void SetViewMode(int viewMode) = 0;
  // Slot 32: switches between the map alone and the map with the list.
  virtual void ToggleListPane() = 0;
  // Slot 33: switches between the list alone and the map with the list.
  virtual void ToggleMapPane() = 0;
  // Slot 34: TabScreen::SetListAlign on the current screen.
  virtual void SetListAlign(int align, int force) = 0;
  // Slot 35: shows the map alone.
  virtual void SetViewModeMap() = 0;
  // Slot 36: shows the list alone.
  virtual void SetViewModeList() = 0;
  // Slot 37: the number of screens of the current tab; 0 without one.
  virtual int GetCurrentTabScreenCount() = 0;
  // Slot 38: removes the screen from its tab and deletes it; callers close a screen only while
  // its tab holds at least two.
  virtual void CloseScreen(TabScreen* screen) = 0;
  // Slot 39: the current screen, or null. Borrowed: valid until the screen is closed.
  virtual TabScreen* GetCurrentScreen() = 0;
  // Slot 40: zooms and centres the current screen on the point and marks it with the label;
  // a zoom of 24 or more is a view width in metres.
  virtual void ShowBalloonAt(int zoom, double longitude, double latitude, const WCHAR* label) = 0;
  // Slot 41: hides the current screen's status bar, then lays out.
  virtual void ResetCurrentScreen() = 0;
  // Slot 42: fires AddressSearchReply.
  virtual void FireAddressSearchReply(int userContextId, const WCHAR* userContextString, double longitude,
                                      double latitude, const WCHAR* address, const WCHAR* userMapObject,
                                      const WCHAR* building, const WCHAR* area, const WCHAR* road,
                                      const WCHAR* neighbourhood, const WCHAR* village, const WCHAR* town,
                                      const WCHAR* city, const WCHAR* country, const WCHAR* lakeRiverSea) = 0;
  // Slot 43: fires AddrSearchReply.
  virtual void FireAddrSearchReply(int userContextId, const WCHAR* userContextString, double longitude, double latitude,
                                   const WCHAR* address, const WCHAR* userMapObject, const WCHAR* building,
                                   const WCHAR* area, const WCHAR* highway, const WCHAR* intercityRoad,
                                   const WCHAR* cityRoad, const WCHAR* neighbourhood, const WCHAR* village,
                                   const WCHAR* town, const WCHAR* city, const WCHAR* country,
                                   const WCHAR* lakeRiverSea, const WCHAR* postalCode, const WCHAR* buildingNumber,
                                   const WCHAR* cameraRegion, const WCHAR* responsibilityArea) = 0;
  // Slot 44: fires ReceivePLOG.
  virtual void FireReceivePLOG(int nodeIndex, int packetType) = 0;
  // Slot 45: fires ReceiveRawPacket.
  virtual void FireReceiveRawPacket(const WCHAR* packet) = 0;
  // Slot 46: fires ServerAddrChanged.
  virtual void FireServerAddrChanged(const WCHAR* address, int port) = 0;
  // Slot 47: fires AddrWordSearchResult.
  virtual void FireAddrWordSearchResult(const WCHAR* words, int count, int userContextId) = 0;
  // Slots 48 to 50: fire AddrSearchILResult, AddrSearchILCEResult, AddrSearchMAHALLEResult.
  virtual void FireAddrSearchILResult(const WCHAR* rootName, const WCHAR* word, int count, int userContextId) = 0;
  virtual void FireAddrSearchILCEResult(const WCHAR* rootName, const WCHAR* word, int count, int userContextId) = 0;
  virtual void FireAddrSearchMAHALLEResult(const WCHAR* rootName, const WCHAR* word, int count, int userContextId) = 0;
  // Slot 51: fires AddrSearchYOLResult.
  virtual void FireAddrSearchYOLResult(const WCHAR* rootName, const WCHAR* word, const WCHAR* il, int count,
                                       int userContextId) = 0;
  // Slots 52 to 55: fire the AddrGetList events.
  virtual void FireAddrGetListILResult(const WCHAR* rootName, int count, int userContextId) = 0;
  virtual void FireAddrGetListILCEResult(const WCHAR* rootName, const WCHAR* il, int count, int userContextId) = 0;
  virtual void FireAddrGetListMAHALLEResult(const WCHAR* rootName, const WCHAR* il, const WCHAR* ilce, int count,
                                            int userContextId) = 0;
  virtual void FireAddrGetListYOLResult(const WCHAR* rootName, const WCHAR* il, const WCHAR* ilce, const WCHAR* mahalle,
                                        int count, int userContextId) = 0;
  // Slot 56: fires AddressFindReply.
  virtual void FireAddressFindReply(int type, const WCHAR* param1, const WCHAR* param2, const WCHAR* param3,
                                    int count) = 0;
  // Slot 57: true: the current screen took ownership of the array of count records (and freed
  // its previous one). false: nothing was taken (no current screen) and the caller still owns
  // and frees the records.
  virtual bool SetAddressFindResults(AddrPoint* results, int count) = 0;
  // Slots 58 to 60: fire AddedMapObjectEvent, DeletingMapObjectEvent, DeletedMapObjectEvent.
  virtual void FireAddedMapObjectEvent(int mapObjectIndex) = 0;
  virtual void FireDeletingMapObjectEvent(int mapObjectIndex) = 0;
  virtual void FireDeletedMapObjectEvent(int mapObjectIndex) = 0;
  // Slot 61: fires TaskError (task is a TASK_ITEM, error a TASK_ERROR_NO value).
  virtual void FireTaskError(int task, int error, const WCHAR* description, const WCHAR* node) = 0;
  // Slot 62: fires FuelBlockageState.
  virtual void FireFuelBlockageState(int nodeIndex, int error, short blocked) = 0;
  // Slot 63: fires GenericInput (input number 1 to 4).
  virtual void FireGenericInput(int nodeIndex, int inputNo, const WCHAR* caption, const WCHAR* description) = 0;
  // Slots 64 to 66: fire MenuItemClick, NodeMenuItemClick, MapObjectMenuItemClick.
  virtual void FireMenuItemClick(int id, double longitude, double latitude) = 0;
  virtual void FireNodeMenuItemClick(int id, double longitude, double latitude, int nodeIndex) = 0;
  virtual void FireMapObjectMenuItemClick(int id, double longitude, double latitude, int mapObjectIndex) = 0;
  // Slots 67 to 69: fire EmailAddrReply, EmailAddrNotSet, SetEmailAddrReply.
  virtual void FireEmailAddrReply(const WCHAR* email) = 0;
  virtual void FireEmailAddrNotSet() = 0;
  virtual void FireSetEmailAddrReply(short success, const WCHAR* description) = 0;
  // Slots 70 and 71: fire NodeAttrLinkClick and MapObjectAttrLinkClick; a full-screen control
  // passes them to the control that opened the full-screen window.
  virtual void FireNodeAttrLinkClick(const WCHAR* link, const WCHAR* param1, const WCHAR* param2) = 0;
  virtual void FireMapObjectAttrLinkClick(const WCHAR* link, const WCHAR* param1, const WCHAR* param2) = 0;
  // Slot 72: a new tab showing the vehicle's route history for the period; selectedMaps as in
  // slot 15.
  virtual void OpenRouteHistoryScreen(const WCHAR* nodeId, int startYear, int startMonth, int startDay, int startHour,
                                      int startMinute, int endYear, int endMonth, int endDay, int endHour,
                                      int endMinute, const bool* selectedMaps) = 0;
  // Slot 73: fires SetVehiclesOnMapText.
  virtual void FireSetVehiclesOnMapText(const WCHAR* groupType, const WCHAR* groupName) = 0;
  // Slot 74: the control's full-screen flag (BV_FULL_SCREEN).
  virtual bool IsFullScreen() = 0;
  // Slot 75: the control's progress-bar flag (BV_PROGRESS_BAR).
  virtual bool IsProgressBarEnabled() = 0;
  // Slot 76: applies one BOOLEAN_VALUE setting; unknown ids do nothing.
  virtual void SetBooleanValue(int id, bool value) = 0;
  // Slot 77: fires MapObjectNodeMappings.
  virtual void FireMapObjectNodeMappings(LONGLONG mapObjectId) = 0;
  // Slot 78: a drop at (x, y) in screen coordinates; the data object is not read.
  virtual void DropAtPoint(void* dataObject, int x, int y) = 0;
  // Slot 79: fires DragDropOnNode.
  virtual void FireDragDropOnNode(const WCHAR* nodeList, int count) = 0;
  // Slot 80: the control's Attach member (nothing calls it).
  virtual void Attach(IDrovikan* other) = 0;
  // Slot 81: the control object itself.
  virtual CDrovikan* GetControl() = 0;
  // Slot 82: rebuilds the tab captions from their first screens (after a language change).
  virtual void UpdateScreenTitles() = 0;
  // Slot 83: moves every other screen of the source's tab to the view; guarded against re-entry.
  virtual void SyncScreensPosition(int zoom, double longitude, double latitude, MapScreen* source) = 0;
  // Slot 84: fires OpenCameraView.
  virtual void FireOpenCameraView(const WCHAR* node, const WCHAR* licensePlate, const WCHAR* dvrId) = 0;
  // Slot 85: fires SMSReceived.
  virtual void FireSMSReceived(LONGLONG id, const WCHAR* gsmNo, const WCHAR* message, const WCHAR* operatorName,
                               const WCHAR* sendDate) = 0;
  // Slot 86: fires ReceivePacketFromUser.
  virtual void FireReceivePacketFromUser(const WCHAR* fromUser, const WCHAR* packet) = 0;
  // Slot 87: shows the text in the current screen's balloon and repaints the screen.
  virtual void SetCurrentScreenBalloonText(const WCHAR* text) = 0;
  // Slot 88: true when any screen of the control is in online mode.
  virtual bool HasOnlineScreen() = 0;
  // Slot 89: sets the current screen's online-mode flag (the flag only).
  virtual void SetCurrentScreenOnline(bool online) = 0;
  // Slots 90 to 92: fire Connecting, Connected, NotConnected, only when slot 88 is true.
  virtual void FireConnecting() = 0;
  virtual void FireConnected() = 0;
  virtual void FireNotConnected() = 0;
  // Slot 93: ResetScreensPacketData(false), then fires InitLastInfo.
  virtual void FireInitLastInfo() = 0;
  // Slot 94: every screen drops (true) or reloads (false) its vehicle data.
  virtual void ResetScreensPacketData(bool drop) = 0;
  // Slot 95: ResetScreensPacketData(false), then fires DefinitionsUpdatedOnline.
  virtual void FireDefinitionsUpdatedOnline(bool byThisUser) = 0;
  // Slot 96: updates the vehicle's row and status on every online screen.
  virtual void UpdateNodeOnOnlineScreens(int nodeIndex, int a, int b) = 0;
  // Slot 97: repaints the current screen's online list and status bar when they hold changes.
  virtual void RefreshCurrentScreenLists() = 0;
  // Slot 98: as slot 97 after resetting the list rows' visibility states.
  virtual void ResetAndRefreshCurrentScreenLists() = 0;
  // Slot 99: fires ReceiveDispTextMessage.
  virtual void FireReceiveDispTextMessage(int nodeIndex, const WCHAR* message) = 0;
  // Slot 100: fires ReceiveDispMenuItem.
  virtual void FireReceiveDispMenuItem(int nodeIndex, LONGLONG rootId, int pageNo, int opCode,
                                       const WCHAR* message) = 0;
  // Slot 101: fires ReceiveOdoCountValue.
  virtual void FireReceiveOdoCountValue(int nodeIndex, int count) = 0;
  // Slot 102: fires ReceiveOdoCountCalibrationFactor.
  virtual void FireReceiveOdoCountCalibrationFactor(int nodeIndex, double factor) = 0;

  // Declared after the slots so that it does not shift them. Callers never own a control through
  // this interface (the control's lifetime follows its COM references).
  virtual ~IDrovikanEventSource() = default;
};
