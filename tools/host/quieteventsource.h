// An event source that does nothing: the base of the console host's event source, which prints
// the events a host receives and leaves the control services unanswered.
#pragma once

#include "session/idrovikaneventsource.h"

// Answers the event source interface with nothing behind it: members without a result have empty
// bodies, and those with one return 0, false or null. A host derives from it and overrides the
// events it wants to see; the rest are swallowed here. The class has no fields, so nothing passed
// to one member can be read back through another, and the order of calls does not matter. Pointer
// arguments are neither read, kept nor freed, which leaves them with the caller. The `override` on
// the members ties them to the interface: a signature changed there stops the build instead of
// leaving an unrelated function here.
class QuietEventSource : public IDrovikanEventSource {
 public:
  // A fixed answer, whatever screens a derived host may have. A host with screens of its own
  // overrides this together with GetCurrentScreen and GetCurrentTabScreenCount, so that the three
  // agree.
  int GetCurrentScreenId() override { return 0; }
  void FireNumberOfVehiclesOnMapChanged(int) override {}
  void FireNumberOfMapObjectsOnMapChanged(int) override {}
  void UpdateLayout() override {}
  void InvalidateRect(const RECT*) override {}
  void FireMapClick(double, double) override {}
  void FireSelectedMapObjectChanged(int, bool) override {}
  void FireAddNewMapObject(const WCHAR*, const WCHAR*, int, const WCHAR*, double, double) override {}
  void UpdateCurrentTabMaps(int) override {}
  void FireZoomChange(const WCHAR*) override {}
  void FireDisplayPLOG(int, int) override {}
  void FireDisplayPLOGForNode(int) override {}
  void ZoomInitialScreen() override {}
  void PopupMapObjectWindow() override {}
  void FireMapToolChanged(int) override {}
  void ShowNodeInNewScreen(int, LONGLONG, int, int, int, double, double, const bool*) override {}
  void ShowNodeInCurrentTab(int, LONGLONG, int, int, int, double, double, const bool*) override {}
  void FireShowInNewWindow(int, LONGLONG, int, int) override {}
  void FirePastLocationDownloadComplete(int) override {}
  void OnImageRequestComplete(int) override {}
  void FireOnGPSLogMapClickClear() override {}
  void FireOnGPSLogMapClick(const WCHAR*, int, int, int, double, const WCHAR*, int, int, int, int, int, int, const WCHAR*) override {}
  void FireFileDownloadProgress(int) override {}
  void FireMapObjectPopupWindowClosed() override {}
  void FireRefreshRouteHistory(short) override {}
  void FireMessage(const WCHAR*, int) override {}
  // Null stands for no window. A caller has to test for it before using the result as a parent or
  // as a place to draw.
  HWND GetControlWindow() override { return nullptr; }
  // No device context is made, so ReleaseDC has nothing to give back. A derived class that returns
  // a real one here overrides ReleaseDC as well, or the context is not released.
  HDC GetDC() override { return nullptr; }
  void ReleaseDC(HDC) override {}
  void SetMouseCapture(bool) override {}
  void FireUnhandledHttpStatus(int, const WCHAR*, const WCHAR*) override {}
  void SetViewMode(int) override {}
  void ToggleListPane() override {}
  void ToggleMapPane() override {}
  void SetListAlign(int, int) override {}
  void SetViewModeMap() override {}
  void SetViewModeList() override {}
  // Fits the null from GetCurrentScreen: a loop over the screens runs no times, and there is no
  // current one to ask for.
  int GetCurrentTabScreenCount() override { return 0; }
  // The screen passed in is neither closed nor deleted; it stays as it was.
  void CloseScreen(TabScreen*) override {}
  TabScreen* GetCurrentScreen() override { return nullptr; }
  void ShowBalloonAt(int, double, double, const WCHAR*) override {}
  void ResetCurrentScreen() override {}
  void FireAddressSearchReply(int, const WCHAR*, double, double, const WCHAR*, const WCHAR*, const WCHAR*, const WCHAR*, const WCHAR*, const WCHAR*, const WCHAR*, const WCHAR*, const WCHAR*, const WCHAR*, const WCHAR*) override {}
  void FireAddrSearchReply(int, const WCHAR*, double, double, const WCHAR*, const WCHAR*, const WCHAR*, const WCHAR*, const WCHAR*, const WCHAR*, const WCHAR*, const WCHAR*, const WCHAR*, const WCHAR*, const WCHAR*, const WCHAR*, const WCHAR*, const WCHAR*, const WCHAR*, const WCHAR*, const WCHAR*) override {}
  void FireReceivePLOG(int, int) override {}
  void FireReceiveRawPacket(const WCHAR*) override {}
  void FireServerAddrChanged(const WCHAR*, int) override {}
  void FireAddrWordSearchResult(const WCHAR*, int, int) override {}
  void FireAddrSearchILResult(const WCHAR*, const WCHAR*, int, int) override {}
  void FireAddrSearchILCEResult(const WCHAR*, const WCHAR*, int, int) override {}
  void FireAddrSearchMAHALLEResult(const WCHAR*, const WCHAR*, int, int) override {}
  void FireAddrSearchYOLResult(const WCHAR*, const WCHAR*, const WCHAR*, int, int) override {}
  void FireAddrGetListILResult(const WCHAR*, int, int) override {}
  void FireAddrGetListILCEResult(const WCHAR*, const WCHAR*, int, int) override {}
  void FireAddrGetListMAHALLEResult(const WCHAR*, const WCHAR*, const WCHAR*, int, int) override {}
  void FireAddrGetListYOLResult(const WCHAR*, const WCHAR*, const WCHAR*, const WCHAR*, int, int) override {}
  void FireAddressFindReply(int, const WCHAR*, const WCHAR*, const WCHAR*, int) override {}
  // Returns false without looking at the array or its count, so a null array or a count of 0 gives
  // the same result.
  bool SetAddressFindResults(AddrPoint*, int) override { return false; }
  void FireAddedMapObjectEvent(int) override {}
  void FireDeletingMapObjectEvent(int) override {}
  void FireDeletedMapObjectEvent(int) override {}
  void FireTaskError(int, int, const WCHAR*, const WCHAR*) override {}
  void FireFuelBlockageState(int, int, short) override {}
  void FireGenericInput(int, int, const WCHAR*, const WCHAR*) override {}
  void FireMenuItemClick(int, double, double) override {}
  void FireNodeMenuItemClick(int, double, double, int) override {}
  void FireMapObjectMenuItemClick(int, double, double, int) override {}
  void FireEmailAddrReply(const WCHAR*) override {}
  void FireEmailAddrNotSet() override {}
  void FireSetEmailAddrReply(short, const WCHAR*) override {}
  void FireNodeAttrLinkClick(const WCHAR*, const WCHAR*, const WCHAR*) override {}
  void FireMapObjectAttrLinkClick(const WCHAR*, const WCHAR*, const WCHAR*) override {}
  void OpenRouteHistoryScreen(const WCHAR*, int, int, int, int, int, int, int, int, int, int, const bool*) override {}
  void FireSetVehiclesOnMapText(const WCHAR*, const WCHAR*) override {}
  // A constant, not a stored state: no setter of this class can change it.
  bool IsFullScreen() override { return false; }
  bool IsProgressBarEnabled() override { return false; }
  void SetBooleanValue(int, bool) override {}
  void FireMapObjectNodeMappings(LONGLONG) override {}
  // The untyped pointer is ignored, so nothing is taken over or released here.
  void DropAtPoint(void*, int, int) override {}
  void FireDragDropOnNode(const WCHAR*, int) override {}
  // The pointer is dropped, neither stored nor counted, so GetControl returns null even after
  // Attach. A derived class that needs the control keeps the pointer itself and overrides both.
  void Attach(IDrovikan*) override {}
  CDrovikan* GetControl() override { return nullptr; }
  void UpdateScreenTitles() override {}
  void SyncScreensPosition(int, double, double, MapScreen*) override {}
  void FireOpenCameraView(const WCHAR*, const WCHAR*, const WCHAR*) override {}
  void FireSMSReceived(LONGLONG, const WCHAR*, const WCHAR*, const WCHAR*, const WCHAR*) override {}
  void FireReceivePacketFromUser(const WCHAR*, const WCHAR*) override {}
  void SetCurrentScreenBalloonText(const WCHAR*) override {}
  // Stays false even after SetCurrentScreenOnline(true), because that call stores nothing.
  bool HasOnlineScreen() override { return false; }
  void SetCurrentScreenOnline(bool) override {}
  void FireConnecting() override {}
  void FireConnected() override {}
  void FireNotConnected() override {}
  void FireInitLastInfo() override {}
  void ResetScreensPacketData(bool) override {}
  void FireDefinitionsUpdatedOnline(bool) override {}
  void UpdateNodeOnOnlineScreens(int, int, int) override {}
  void RefreshCurrentScreenLists() override {}
  void ResetAndRefreshCurrentScreenLists() override {}
  void FireReceiveDispTextMessage(int, const WCHAR*) override {}
  void FireReceiveDispMenuItem(int, LONGLONG, int, int, const WCHAR*) override {}
  void FireReceiveOdoCountValue(int, int) override {}
  void FireReceiveOdoCountCalibrationFactor(int, double) override {}
};
