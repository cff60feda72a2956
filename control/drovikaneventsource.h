// DrovikanEventSource: the IDrovikanEventSource of one control. It raises the control's host
// events, repaints and lays the control out, and serves the control's tab container and current
// screen to every part of the system (see session/idrovikaneventsource.h for each operation's
// contract). It is a part of its control (never handed out through QueryInterface) and lives as
// long as the control. UI thread only.
#pragma once

#include "session/idrovikaneventsource.h"

class CDrovikan;
class TabManager;
class TabScreen;

class DrovikanEventSource final : public IDrovikanEventSource {
 public:
  explicit DrovikanEventSource(CDrovikan& control) : control_(control) {}
  DrovikanEventSource(const DrovikanEventSource&) = delete;
  DrovikanEventSource& operator=(const DrovikanEventSource&) = delete;

  int GetCurrentScreenId() override;
  void FireNumberOfVehiclesOnMapChanged(int vehicleCount) override;
  void FireNumberOfMapObjectsOnMapChanged(int mapObjectCount) override;
  void UpdateLayout() override;
  void InvalidateRect(const RECT* rect) override;
  void FireMapClick(double longitude, double latitude) override;
  void FireSelectedMapObjectChanged(int mapObjectIndex, bool zoomIn) override;
  void FireAddNewMapObject(const WCHAR* name, const WCHAR* code, int radius, const WCHAR* imageName, double centerX,
                           double centerY) override;
  void UpdateCurrentTabMaps(int mapTool) override;
  void FireZoomChange(const WCHAR* zoom) override;
  void FireDisplayPLOG(int nodeIndex, int packetType) override;
  void FireDisplayPLOGForNode(int nodeIndex) override;
  void ZoomInitialScreen() override;
  void PopupMapObjectWindow() override;
  void FireMapToolChanged(int mapTool) override;
  void ShowNodeInNewScreen(int kind, LONGLONG param1, int param2, int param3, int zoom, double longitude,
                           double latitude, const bool* selectedMaps) override;
  void ShowNodeInCurrentTab(int kind, LONGLONG param1, int param2, int param3, int zoom, double longitude,
                            double latitude, const bool* selectedMaps) override;
  void FireShowInNewWindow(int kind, LONGLONG param1, int param2, int param3) override;
  void FirePastLocationDownloadComplete(int requestId) override;
  void OnImageRequestComplete(int requestId) override;
  void FireOnGPSLogMapClickClear() override;
  void FireOnGPSLogMapClick(const WCHAR* vehicle, int durationHours, int durationMinutes, int durationSeconds,
                            double speed, const WCHAR* distance, int day, int month, int year, int hour, int minute,
                            int second, const WCHAR* address) override;
  void FireFileDownloadProgress(int percent) override;
  void FireMapObjectPopupWindowClosed() override;
  void FireRefreshRouteHistory(short filtered) override;
  void FireMessage(const WCHAR* text, int type) override;
  HWND GetControlWindow() override;
  HDC GetDC() override;
  void ReleaseDC(HDC dc) override;
  void SetMouseCapture(bool capture) override;
  void FireUnhandledHttpStatus(int status, const WCHAR* header, const WCHAR* content) override;
  void SetViewMode(int viewMode) override;
  void ToggleListPane() override;
  void ToggleMapPane() override;
  void SetListAlign(int align, int force) override;
  void SetViewModeMap() override;
  void SetViewModeList() override;
  int GetCurrentTabScreenCount() override;
  void CloseScreen(TabScreen* screen) override;
  TabScreen* GetCurrentScreen() override;
  void ShowBalloonAt(int zoom, double longitude, double latitude, const WCHAR* label) override;
  void ResetCurrentScreen() override;
  void FireAddressSearchReply(int userContextId, const WCHAR* userContextString, double longitude, double latitude,
                              const WCHAR* address, const WCHAR* userMapObject, const WCHAR* building,
                              const WCHAR* area, const WCHAR* road, const WCHAR* neighbourhood, const WCHAR* village,
                              const WCHAR* town, const WCHAR* city, const WCHAR* country,
                              const WCHAR* lakeRiverSea) override;
  void FireAddrSearchReply(int userContextId, const WCHAR* userContextString, double longitude, double latitude,
                           const WCHAR* address, const WCHAR* userMapObject, const WCHAR* building, const WCHAR* area,
                           const WCHAR* highway, const WCHAR* intercityRoad, const WCHAR* cityRoad,
                           const WCHAR* neighbourhood, const WCHAR* village, const WCHAR* town, const WCHAR* city,
                           const WCHAR* country, const WCHAR* lakeRiverSea, const WCHAR* postalCode,
                           const WCHAR* buildingNumber, const WCHAR* cameraRegion,
                           const WCHAR* responsibilityArea) override;
  void FireReceivePLOG(int nodeIndex, int packetType) override;
  void FireReceiveRawPacket(const WCHAR* packet) override;
  void FireServerAddrChanged(const WCHAR* address, int port) override;
  void FireAddrWordSearchResult(const WCHAR* words, int count, int userContextId) override;
  void FireAddrSearchILResult(const WCHAR* rootName, const WCHAR* word, int count, int userContextId) override;
  void FireAddrSearchILCEResult(const WCHAR* rootName, const WCHAR* word, int count, int userContextId) override;
  void FireAddrSearchMAHALLEResult(const WCHAR* rootName, const WCHAR* word, int count, int userContextId) override;
  void FireAddrSearchYOLResult(const WCHAR* rootName, const WCHAR* word, const WCHAR* il, int count,
                               int userContextId) override;
  void FireAddrGetListILResult(const WCHAR* rootName, int count, int userContextId) override;
  void FireAddrGetListILCEResult(const WCHAR* rootName, const WCHAR* il, int count, int userContextId) override;
  void FireAddrGetListMAHALLEResult(const WCHAR* rootName, const WCHAR* il, const WCHAR* ilce, int count,
                                    int userContextId) override;
  void FireAddrGetListYOLResult(const WCHAR* rootName, const WCHAR* il, const WCHAR* ilce, const WCHAR* mahalle,
                                int count, int userContextId) override;
  void FireAddressFindReply(int type, const WCHAR* param1, const WCHAR* param2, const WCHAR* param3,
                            int count) override;
  bool SetAddressFindResults(AddrPoint* results, int count) override;
  void FireAddedMapObjectEvent(int mapObjectIndex) override;
  void FireDeletingMapObjectEvent(int mapObjectIndex) override;
  void FireDeletedMapObjectEvent(int mapObjectIndex) override;
  void FireTaskError(int task, int error, const WCHAR* description, const WCHAR* node) override;
  void FireFuelBlockageState(int nodeIndex, int error, short blocked) override;
  void FireGenericInput(int nodeIndex, int inputNo, const WCHAR* caption, const WCHAR* description) override;
  void FireMenuItemClick(int id, double longitude, double latitude) override;
  void FireNodeMenuItemClick(int id, double longitude, double latitude, int nodeIndex) override;
  void FireMapObjectMenuItemClick(int id, double longitude, double latitude, int mapObjectIndex) override;
  void FireEmailAddrReply(const WCHAR* email) override;
  void FireEmailAddrNotSet() override;
  void FireSetEmailAddrReply(short success, const WCHAR* description) override;
  void FireNodeAttrLinkClick(const WCHAR* link, const WCHAR* param1, const WCHAR* param2) override;
  void FireMapObjectAttrLinkClick(const WCHAR* link, const WCHAR* param1, const WCHAR* param2) override;
  void OpenRouteHistoryScreen(const WCHAR* nodeId, int startYear, int startMonth, int startDay, int startHour,
                              int startMinute, int endYear, int endMonth, int endDay, int endHour, int endMinute,
                              const bool* selectedMaps) override;
  void FireSetVehiclesOnMapText(const WCHAR* groupType, const WCHAR* groupName) override;
  bool IsFullScreen() override;
  bool IsProgressBarEnabled() override;
  void SetBooleanValue(int id, bool value) override;
  void FireMapObjectNodeMappings(LONGLONG mapObjectId) override;
  void DropAtPoint(void* dataObject, int x, int y) override;
  void FireDragDropOnNode(const WCHAR* nodeList, int count) override;
  void Attach(IDrovikan* other) override;
  CDrovikan* GetControl() override { return &control_; }
  void UpdateScreenTitles() override;
  void SyncScreensPosition(int zoom, double longitude, double latitude, MapScreen* source) override;
  void FireOpenCameraView(const WCHAR* node, const WCHAR* licensePlate, const WCHAR* dvrId) override;
  void FireSMSReceived(LONGLONG id, const WCHAR* gsmNo, const WCHAR* message, const WCHAR* operatorName,
                       const WCHAR* sendDate) override;
  void FireReceivePacketFromUser(const WCHAR* fromUser, const WCHAR* packet) override;
  void SetCurrentScreenBalloonText(const WCHAR* text) override;
  bool HasOnlineScreen() override;
  void SetCurrentScreenOnline(bool online) override;
  void FireConnecting() override;
  void FireConnected() override;
  void FireNotConnected() override;
  void FireInitLastInfo() override;
  void ResetScreensPacketData(bool drop) override;
  void FireDefinitionsUpdatedOnline(bool byThisUser) override;
  void UpdateNodeOnOnlineScreens(int nodeIndex, int a, int b) override;
  void RefreshCurrentScreenLists() override;
  void ResetAndRefreshCurrentScreenLists() override;
  void FireReceiveDispTextMessage(int nodeIndex, const WCHAR* message) override;
  void FireReceiveDispMenuItem(int nodeIndex, LONGLONG rootId, int pageNo, int opCode, const WCHAR* message) override;
  void FireReceiveOdoCountValue(int nodeIndex, int count) override;
  void FireReceiveOdoCountCalibrationFactor(int nodeIndex, double factor) override;


 private:
  TabScreen* AddScreenInCurrentTab(TabManager& container);
  void ShowSelection(TabScreen& screen, int kind, LONGLONG param1, int param2, int param3, int zoom, double longitude,
                     double latitude, const bool* selectedMaps);

  CDrovikan& control_;
};
