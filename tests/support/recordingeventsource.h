// RecordingEventSource: an IDrovikanEventSource for tests. Every call is recorded in order with
// its name and its arguments rendered as text; the host-service operations answer with the public
// values below, which a test sets beforehand.
//
// Argument texts: integers in decimal; doubles in the shortest form that reads back exactly;
// bools "true"/"false"; wide texts as quoted UTF-8 ("abc"), a null text as null; a RECT as
// {left,top,right,bottom}; the 64 selected-map flags as 64 digits 0/1; other pointers as
// RecordingEventSource::Ptr(p) renders them; any null pointer as null.
//
// SetAddressFindResults takes the array only when AcceptAddressFindResults is set; the recorder
// then keeps the pointer in TakenAddressFindResults and the test frees it.
#pragma once

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/codepage.h"
#include "session/idrovikaneventsource.h"

// Turns calls on the event source interface into text that tests can compare. An override passes
// its name and arguments to Record, which picks a Format overload for each argument by its type
// and appends one RecordedCall to Calls. Overrides that return a value then answer from a public
// field, so a test sets those fields before it runs the code under test. Arguments are rendered
// during the call, so a record stays readable after the caller's strings, rectangles and flag
// arrays are gone. Count, Last and Texts only read Calls, and Clear empties it between phases of a
// test.
struct RecordedCall {
  std::string Name;
  // One rendered text per parameter, in parameter order. Wide texts keep their added quotes here,
  // so a test compares with "\"abc\"" and not with "abc". Index this vector when a text argument
  // may itself hold a comma, because Text joins the entries without escaping.
  std::vector<std::string> Args;

  // "Name(arg, arg)".
  std::string Text() const {
    // With the arguments 29.5 and 41.0, FireMapClick gives "FireMapClick(29.5, 41)"; a call
    // without arguments, such as UpdateLayout, gives "UpdateLayout()".
    std::string text = Name + "(";
    for (size_t i = 0; i < Args.size(); ++i) {
      if (i > 0) text += ", ";
      text += Args[i];
    }
    return text + ")";
  }
};

// The recorder has no lock, so the calls into it and the reads by the test have to happen on one
// thread or be ordered by the test. It owns nothing that its pointers and handles refer to; the
// test keeps those objects alive for as long as the code under test may ask for them.
class RecordingEventSource : public IDrovikanEventSource {
 public:
  // The number of flags that the const bool* overload of Format reads. An array passed as
  // selectedMaps must have at least this many entries, since the pointer carries no length.
  static constexpr int kSelectedMapCount = 64;

  // Answers of the host-service operations.
  int CurrentScreenId = 0;
  // Handed out by GetControlWindow exactly as set. It stays null unless the test supplies a
  // window, so code that needs a real one requires this to be set first.
  HWND ControlWindow = nullptr;
  // Handed out by each GetDC call, the same handle every time. ReleaseDC only records, so the DC
  // remains the test's to free, for example one borrowed from a memory canvas.
  HDC Dc = nullptr;
  // A fixed answer: a recorded CloseScreen does not lower it. A test that needs the count to
  // follow the calls has to change it itself.
  int CurrentTabScreenCount = 0;
  // Returned by GetCurrentScreen, null by default. ResetCurrentScreen and CloseScreen leave it as
  // it is, so it must not outlive the screen it points to.
  TabScreen* CurrentScreen = nullptr;
  bool AcceptAddressFindResults = false;
  bool FullScreen = false;
  bool ProgressBarEnabled = false;
  CDrovikan* Control = nullptr;
  bool OnlineScreen = false;

  // The last array taken by SetAddressFindResults; the test owns it.
  AddrPoint* TakenAddressFindResults = nullptr;
  // Written together with the pointer and only on an accepted call. After a refused call both
  // still describe the array accepted before it, or null and 0 when there was none.
  int TakenAddressFindCount = 0;

  // Holds queries as well as events: GetCurrentScreenId or IsFullScreen adds an entry just as
  // FireConnected does. A test that compares the whole sequence must therefore expect the queries
  // too, or filter by name.
  std::vector<RecordedCall> Calls;

  // Drops the records only; the answer fields and the taken address array keep their values. It
  // matters before a second login with the same recorder, because PeerSession::LogIn waits for at
  // least two FireConnected records, and two left from the first login would satisfy that part at
  // once.
  void Clear() { Calls.clear(); }

  // Matches the whole name with case, so "FireAddrSearchILResult" does not count
  // FireAddrSearchILCEResult. The result covers the calls since the last Clear, and 0 means that
  // there were none.
  int Count(std::string_view name) const {
    int n = 0;
    for (const RecordedCall& call : Calls) n += call.Name == name ? 1 : 0;
    return n;
  }

  // The most recent call of that name, or null.
  const RecordedCall* Last(std::string_view name) const {
    // Searching from the back makes the first match the latest call. The result points into Calls,
    // so the next recorded call may move the entry and Clear destroys it; copy what is needed
    // before letting the code under test run on.
    for (auto it = Calls.rbegin(); it != Calls.rend(); ++it) {
      if (it->Name == name) return &*it;
    }
    return nullptr;
  }

  // Every call as RecordedCall::Text, in order.
  std::vector<std::string> Texts() const {
    // Builds a fresh copy, so the result stays valid while further calls are recorded.
    // PeerSession::LogIn prints it when a login does not complete, which shows how far the session
    // got.
    std::vector<std::string> texts;
    for (const RecordedCall& call : Calls) texts.push_back(call.Text());
    return texts;
  }

  // Only the calls of that name, as RecordedCall::Text.
  std::vector<std::string> Texts(std::string_view name) const {
    std::vector<std::string> texts;
    for (const RecordedCall& call : Calls) {
      // The same exact comparison as in Count, so the size of this list equals Count for that
      // name.
      if (call.Name == name) texts.push_back(call.Text());
    }
    return texts;
  }

  // Gives the text to expect for an argument recorded by address. The form of %p depends on the C
  // library, so a test should build its expectation with this method and not write out a literal.
  // Null is handled first because libraries print it differently.
  static std::string Ptr(const void* p) {
    if (p == nullptr) return "null";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%p", p);
    return buffer;
  }

  // UTF-8, unpaired surrogates as U+FFFD.
  static std::string Utf8(const WCHAR* text) { return ToUtf8(text); }

  // The overloads are chosen by the static type of the parameter. An unsigned int would match
  // several of them equally well and not compile, so a new parameter type of that sort needs its
  // own overload.
  static std::string Format(int v) { return std::to_string(v); }
  // Flags declared as short are rendered as numbers: a value of -1 gives "-1" and 1 gives "1", not
  // "true".
  static std::string Format(short v) { return std::to_string(v); }
  // Keeps the full 64 bits, so an id such as 5000000000 appears whole.
  static std::string Format(LONGLONG v) { return std::to_string(v); }
  static std::string Format(bool v) { return v ? "true" : "false"; }
  // A whole number has no decimal point: 41.0 gives "41", the same text as the int 41, while 0.1
  // gives "0.1". Unlike printf, to_chars ignores the locale, so the separator is a point
  // everywhere.
  static std::string Format(double v) {
    char buffer[64];
    // The shortest form of a double takes at most 24 characters, as in "-2.2250738585072014e-308",
    // so the buffer cannot run out and the error code need not be looked at.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    // to_chars writes no terminating zero; the end of the text is result.ptr, and building the
    // string from the buffer alone would read past it.
    return std::string(buffer, result.ptr);
  }
  // The quotes keep three cases apart: a null pointer gives null, an empty text gives "" and the
  // text null gives "null" in quotes. Quotes within the text are not escaped.
  static std::string Format(const WCHAR* text) { return text == nullptr ? "null" : "\"" + Utf8(text) + "\""; }
  // Reads the rectangle during the call, so a caller may pass the address of a local. A rectangle
  // from 0,0 to 10,20 gives "{0,0,10,20}".
  static std::string Format(const RECT* r) {
    if (r == nullptr) return "null";
    return "{" + std::to_string(r->left) + "," + std::to_string(r->top) + "," + std::to_string(r->right) + "," +
           std::to_string(r->bottom) + "}";
  }
  // Treats every const bool* as the start of a selected-map array, so a pointer to a single bool
  // must not be recorded through it.
  static std::string Format(const bool* selectedMaps) {
    if (selectedMaps == nullptr) return "null";
    std::string flags;
    // Flag 0 comes first: with only flags 0 and 2 set, the text is "101" followed by 61 zeros.
    for (int i = 0; i < kSelectedMapCount; ++i) flags += selectedMaps[i] ? '1' : '0';
    return flags;
  }
  // Catches the pointers without an overload of their own. Without it they would convert to bool
  // and be recorded as "true" or "false". For const WCHAR*, const RECT* and const bool* the plain
  // overloads win over the template, but a non-const WCHAR* or RECT* would match here exactly and
  // be recorded as an address, so such a parameter needs the const form.
  template <typename T>
  static std::string Format(T* p) {
    return Ptr(p);
  }

  // --- IDrovikanEventSource, in slot order ---
  int GetCurrentScreenId() override {
    // Recording comes before the answer in all the overrides that return a value, so the query is
    // in Calls whatever the field holds.
    Record("GetCurrentScreenId");
    return CurrentScreenId;
  }
  void FireNumberOfVehiclesOnMapChanged(int vehicleCount) override {
    Record("FireNumberOfVehiclesOnMapChanged", vehicleCount);
  }
  void FireNumberOfMapObjectsOnMapChanged(int mapObjectCount) override {
    Record("FireNumberOfMapObjectsOnMapChanged", mapObjectCount);
  }
  void UpdateLayout() override { Record("UpdateLayout"); }
  // A null rectangle is recorded as "InvalidateRect(null)", which differs from an empty one,
  // "{0,0,0,0}".
  void InvalidateRect(const RECT* rect) override { Record("InvalidateRect", rect); }
  void FireMapClick(double longitude, double latitude) override { Record("FireMapClick", longitude, latitude); }
  void FireSelectedMapObjectChanged(int mapObjectIndex, bool zoomIn) override {
    Record("FireSelectedMapObjectChanged", mapObjectIndex, zoomIn);
  }
  void FireAddNewMapObject(const WCHAR* name, const WCHAR* code, int radius, const WCHAR* imageName, double centerX,
                           double centerY) override {
    Record("FireAddNewMapObject", name, code, radius, imageName, centerX, centerY);
  }
  void UpdateCurrentTabMaps(int mapTool) override { Record("UpdateCurrentTabMaps", mapTool); }
  void FireZoomChange(const WCHAR* zoom) override { Record("FireZoomChange", zoom); }
  void FireDisplayPLOG(int nodeIndex, int packetType) override { Record("FireDisplayPLOG", nodeIndex, packetType); }
  void FireDisplayPLOGForNode(int nodeIndex) override { Record("FireDisplayPLOGForNode", nodeIndex); }
  void ZoomInitialScreen() override { Record("ZoomInitialScreen"); }
  void PopupMapObjectWindow() override { Record("PopupMapObjectWindow"); }
  void FireMapToolChanged(int mapTool) override { Record("FireMapToolChanged", mapTool); }
  void ShowNodeInNewScreen(int kind, LONGLONG param1, int param2, int param3, int zoom, double longitude,
                           double latitude, const bool* selectedMaps) override {
    // The flags are copied into the record as digits, so the caller may change or free its array
    // afterwards.
    Record("ShowNodeInNewScreen", kind, param1, param2, param3, zoom, longitude, latitude, selectedMaps);
  }
  void ShowNodeInCurrentTab(int kind, LONGLONG param1, int param2, int param3, int zoom, double longitude,
                            double latitude, const bool* selectedMaps) override {
    Record("ShowNodeInCurrentTab", kind, param1, param2, param3, zoom, longitude, latitude, selectedMaps);
  }
  void FireShowInNewWindow(int kind, LONGLONG param1, int param2, int param3) override {
    Record("FireShowInNewWindow", kind, param1, param2, param3);
  }
  void FirePastLocationDownloadComplete(int requestId) override {
    Record("FirePastLocationDownloadComplete", requestId);
  }
  void OnImageRequestComplete(int requestId) override { Record("OnImageRequestComplete", requestId); }
  void FireOnGPSLogMapClickClear() override { Record("FireOnGPSLogMapClickClear"); }
  void FireOnGPSLogMapClick(const WCHAR* vehicle, int durationHours, int durationMinutes, int durationSeconds,
                            double speed, const WCHAR* distance, int day, int month, int year, int hour, int minute,
                            int second, const WCHAR* address) override {
    // The date follows the order day, month, year, starting at Args[6]; the address is Args[12].
    // OpenRouteHistoryScreen orders its dates the other way round.
    Record("FireOnGPSLogMapClick", vehicle, durationHours, durationMinutes, durationSeconds, speed, distance, day,
           month, year, hour, minute, second, address);
  }
  void FireFileDownloadProgress(int percent) override { Record("FireFileDownloadProgress", percent); }
  void FireMapObjectPopupWindowClosed() override { Record("FireMapObjectPopupWindowClosed"); }
  void FireRefreshRouteHistory(short filtered) override { Record("FireRefreshRouteHistory", filtered); }
  void FireMessage(const WCHAR* text, int type) override { Record("FireMessage", text, type); }
  HWND GetControlWindow() override {
    Record("GetControlWindow");
    return ControlWindow;
  }
  HDC GetDC() override {
    Record("GetDC");
    return Dc;
  }
  // Records the handle it was given, so a test can check it against Ptr(Dc) and compare the counts
  // of GetDC and ReleaseDC to see that each DC was given back.
  void ReleaseDC(HDC dc) override { Record("ReleaseDC", dc); }
  void SetMouseCapture(bool capture) override { Record("SetMouseCapture", capture); }
  void FireUnhandledHttpStatus(int status, const WCHAR* header, const WCHAR* content) override {
    Record("FireUnhandledHttpStatus", status, header, content);
  }
  void SetViewMode(int viewMode) override { Record("SetViewMode", viewMode); }
  void ToggleListPane() override { Record("ToggleListPane"); }
  void ToggleMapPane() override { Record("ToggleMapPane"); }
  void SetListAlign(int align, int force) override { Record("SetListAlign", align, force); }
  void SetViewModeMap() override { Record("SetViewModeMap"); }
  void SetViewModeList() override { Record("SetViewModeList"); }
  int GetCurrentTabScreenCount() override {
    Record("GetCurrentTabScreenCount");
    return CurrentTabScreenCount;
  }
  void CloseScreen(TabScreen* screen) override { Record("CloseScreen", screen); }
  TabScreen* GetCurrentScreen() override {
    Record("GetCurrentScreen");
    return CurrentScreen;
  }
  void ShowBalloonAt(int zoom, double longitude, double latitude, const WCHAR* label) override {
    Record("ShowBalloonAt", zoom, longitude, latitude, label);
  }
  void ResetCurrentScreen() override { Record("ResetCurrentScreen"); }
  void FireAddressSearchReply(int userContextId, const WCHAR* userContextString, double longitude, double latitude,
                              const WCHAR* address, const WCHAR* userMapObject, const WCHAR* building,
                              const WCHAR* area, const WCHAR* road, const WCHAR* neighbourhood, const WCHAR* village,
                              const WCHAR* town, const WCHAR* city, const WCHAR* country,
                              const WCHAR* lakeRiverSea) override {
    // This reply and FireAddrSearchReply differ in name and in layout. Both have the address at
    // Args[4], but this one has a single road field, so the town is Args[11] here and Args[13]
    // there.
    Record("FireAddressSearchReply", userContextId, userContextString, longitude, latitude, address, userMapObject,
           building, area, road, neighbourhood, village, town, city, country, lakeRiverSea);
  }
  void FireAddrSearchReply(int userContextId, const WCHAR* userContextString, double longitude, double latitude,
                           const WCHAR* address, const WCHAR* userMapObject, const WCHAR* building, const WCHAR* area,
                           const WCHAR* highway, const WCHAR* intercityRoad, const WCHAR* cityRoad,
                           const WCHAR* neighbourhood, const WCHAR* village, const WCHAR* town, const WCHAR* city,
                           const WCHAR* country, const WCHAR* lakeRiverSea, const WCHAR* postalCode,
                           const WCHAR* buildingNumber, const WCHAR* cameraRegion,
                           const WCHAR* responsibilityArea) override {
    // Has 21 arguments; the four from postalCode on, Args[17] to Args[20], have no counterpart in
    // FireAddressSearchReply.
    Record("FireAddrSearchReply", userContextId, userContextString, longitude, latitude, address, userMapObject,
           building, area, highway, intercityRoad, cityRoad, neighbourhood, village, town, city, country, lakeRiverSea,
           postalCode, buildingNumber, cameraRegion, responsibilityArea);
  }
  void FireReceivePLOG(int nodeIndex, int packetType) override { Record("FireReceivePLOG", nodeIndex, packetType); }
  void FireReceiveRawPacket(const WCHAR* packet) override { Record("FireReceiveRawPacket", packet); }
  void FireServerAddrChanged(const WCHAR* address, int port) override {
    Record("FireServerAddrChanged", address, port);
  }
  void FireAddrWordSearchResult(const WCHAR* words, int count, int userContextId) override {
    Record("FireAddrWordSearchResult", words, count, userContextId);
  }
  void FireAddrSearchILResult(const WCHAR* rootName, const WCHAR* word, int count, int userContextId) override {
    Record("FireAddrSearchILResult", rootName, word, count, userContextId);
  }
  void FireAddrSearchILCEResult(const WCHAR* rootName, const WCHAR* word, int count, int userContextId) override {
    Record("FireAddrSearchILCEResult", rootName, word, count, userContextId);
  }
  void FireAddrSearchMAHALLEResult(const WCHAR* rootName, const WCHAR* word, int count, int userContextId) override {
    Record("FireAddrSearchMAHALLEResult", rootName, word, count, userContextId);
  }
  void FireAddrSearchYOLResult(const WCHAR* rootName, const WCHAR* word, const WCHAR* il, int count,
                               int userContextId) override {
    Record("FireAddrSearchYOLResult", rootName, word, il, count, userContextId);
  }
  void FireAddrGetListILResult(const WCHAR* rootName, int count, int userContextId) override {
    Record("FireAddrGetListILResult", rootName, count, userContextId);
  }
  void FireAddrGetListILCEResult(const WCHAR* rootName, const WCHAR* il, int count, int userContextId) override {
    Record("FireAddrGetListILCEResult", rootName, il, count, userContextId);
  }
  void FireAddrGetListMAHALLEResult(const WCHAR* rootName, const WCHAR* il, const WCHAR* ilce, int count,
                                    int userContextId) override {
    Record("FireAddrGetListMAHALLEResult", rootName, il, ilce, count, userContextId);
  }
  void FireAddrGetListYOLResult(const WCHAR* rootName, const WCHAR* il, const WCHAR* ilce, const WCHAR* mahalle,
                                int count, int userContextId) override {
    Record("FireAddrGetListYOLResult", rootName, il, ilce, mahalle, count, userContextId);
  }
  void FireAddressFindReply(int type, const WCHAR* param1, const WCHAR* param2, const WCHAR* param3,
                            int count) override {
    Record("FireAddressFindReply", type, param1, param2, param3, count);
  }
  bool SetAddressFindResults(AddrPoint* results, int count) override {
    // Recorded before the decision, so a refused offer is visible as well. Only the address and
    // the count are kept as text; the points themselves are not read.
    Record("SetAddressFindResults", results, count);
    // With the flag off the method returns false and stores nothing, which lets a test follow the
    // caller's path for a host that does not take the array.
    if (!AcceptAddressFindResults) return false;
    // An accepted call replaces the pointer without freeing the earlier array, so a test that
    // expects several has to free each one before the next arrives.
    TakenAddressFindResults = results;
    TakenAddressFindCount = count;
    return true;
  }
  void FireAddedMapObjectEvent(int mapObjectIndex) override { Record("FireAddedMapObjectEvent", mapObjectIndex); }
  void FireDeletingMapObjectEvent(int mapObjectIndex) override { Record("FireDeletingMapObjectEvent", mapObjectIndex); }
  void FireDeletedMapObjectEvent(int mapObjectIndex) override { Record("FireDeletedMapObjectEvent", mapObjectIndex); }
  void FireTaskError(int task, int error, const WCHAR* description, const WCHAR* node) override {
    Record("FireTaskError", task, error, description, node);
  }
  void FireFuelBlockageState(int nodeIndex, int error, short blocked) override {
    Record("FireFuelBlockageState", nodeIndex, error, blocked);
  }
  void FireGenericInput(int nodeIndex, int inputNo, const WCHAR* caption, const WCHAR* description) override {
    Record("FireGenericInput", nodeIndex, inputNo, caption, description);
  }
  void FireMenuItemClick(int id, double longitude, double latitude) override {
    Record("FireMenuItemClick", id, longitude, latitude);
  }
  void FireNodeMenuItemClick(int id, double longitude, double latitude, int nodeIndex) override {
    Record("FireNodeMenuItemClick", id, longitude, latitude, nodeIndex);
  }
  void FireMapObjectMenuItemClick(int id, double longitude, double latitude, int mapObjectIndex) override {
    Record("FireMapObjectMenuItemClick", id, longitude, latitude, mapObjectIndex);
  }
  void FireEmailAddrReply(const WCHAR* email) override { Record("FireEmailAddrReply", email); }
  void FireEmailAddrNotSet() override { Record("FireEmailAddrNotSet"); }
  void FireSetEmailAddrReply(short success, const WCHAR* description) override {
    Record("FireSetEmailAddrReply", success, description);
  }
  void FireNodeAttrLinkClick(const WCHAR* link, const WCHAR* param1, const WCHAR* param2) override {
    Record("FireNodeAttrLinkClick", link, param1, param2);
  }
  void FireMapObjectAttrLinkClick(const WCHAR* link, const WCHAR* param1, const WCHAR* param2) override {
    Record("FireMapObjectAttrLinkClick", link, param1, param2);
  }
  void OpenRouteHistoryScreen(const WCHAR* nodeId, int startYear, int startMonth, int startDay, int startHour,
                              int startMinute, int endYear, int endMonth, int endDay, int endHour, int endMinute,
                              const bool* selectedMaps) override {
    // Each date runs from year down to minute: the start is Args[1] to Args[5], the end Args[6] to
    // Args[10], and the map flags are Args[11].
    Record("OpenRouteHistoryScreen", nodeId, startYear, startMonth, startDay, startHour, startMinute, endYear, endMonth,
           endDay, endHour, endMinute, selectedMaps);
  }
  void FireSetVehiclesOnMapText(const WCHAR* groupType, const WCHAR* groupName) override {
    Record("FireSetVehiclesOnMapText", groupType, groupName);
  }
  bool IsFullScreen() override {
    Record("IsFullScreen");
    return FullScreen;
  }
  bool IsProgressBarEnabled() override {
    Record("IsProgressBarEnabled");
    return ProgressBarEnabled;
  }
  void SetBooleanValue(int id, bool value) override { Record("SetBooleanValue", id, value); }
  void FireMapObjectNodeMappings(LONGLONG mapObjectId) override { Record("FireMapObjectNodeMappings", mapObjectId); }
  // The data object is recorded by address alone; no method is called on it and no reference is
  // taken.
  void DropAtPoint(void* dataObject, int x, int y) override { Record("DropAtPoint", dataObject, x, y); }
  void FireDragDropOnNode(const WCHAR* nodeList, int count) override { Record("FireDragDropOnNode", nodeList, count); }
  // Nothing is attached: the pointer becomes text and is not kept, so GetControl goes on returning
  // the Control field.
  void Attach(IDrovikan* other) override { Record("Attach", other); }
  CDrovikan* GetControl() override {
    Record("GetControl");
    return Control;
  }
  void UpdateScreenTitles() override { Record("UpdateScreenTitles"); }
  void SyncScreensPosition(int zoom, double longitude, double latitude, MapScreen* source) override {
    Record("SyncScreensPosition", zoom, longitude, latitude, source);
  }
  void FireOpenCameraView(const WCHAR* node, const WCHAR* licensePlate, const WCHAR* dvrId) override {
    Record("FireOpenCameraView", node, licensePlate, dvrId);
  }
  void FireSMSReceived(LONGLONG id, const WCHAR* gsmNo, const WCHAR* message, const WCHAR* operatorName,
                       const WCHAR* sendDate) override {
    Record("FireSMSReceived", id, gsmNo, message, operatorName, sendDate);
  }
  void FireReceivePacketFromUser(const WCHAR* fromUser, const WCHAR* packet) override {
    Record("FireReceivePacketFromUser", fromUser, packet);
  }
  void SetCurrentScreenBalloonText(const WCHAR* text) override { Record("SetCurrentScreenBalloonText", text); }
  bool HasOnlineScreen() override {
    Record("HasOnlineScreen");
    return OnlineScreen;
  }
  // Does not touch OnlineScreen. HasOnlineScreen gives the same answer before and after this call
  // unless the test changes the field.
  void SetCurrentScreenOnline(bool online) override { Record("SetCurrentScreenOnline", online); }
  void FireConnecting() override { Record("FireConnecting"); }
  // PeerSession::LogIn counts this record by its name and expects it at least twice, so the string
  // must stay in step with the one used there.
  void FireConnected() override { Record("FireConnected"); }
  void FireNotConnected() override { Record("FireNotConnected"); }
  void FireInitLastInfo() override { Record("FireInitLastInfo"); }
  void ResetScreensPacketData(bool drop) override { Record("ResetScreensPacketData", drop); }
  void FireDefinitionsUpdatedOnline(bool byThisUser) override { Record("FireDefinitionsUpdatedOnline", byThisUser); }
  void UpdateNodeOnOnlineScreens(int nodeIndex, int a, int b) override {
    Record("UpdateNodeOnOnlineScreens", nodeIndex, a, b);
  }
  void RefreshCurrentScreenLists() override { Record("RefreshCurrentScreenLists"); }
  void ResetAndRefreshCurrentScreenLists() override { Record("ResetAndRefreshCurrentScreenLists"); }
  void FireReceiveDispTextMessage(int nodeIndex, const WCHAR* message) override {
    Record("FireReceiveDispTextMessage", nodeIndex, message);
  }
  void FireReceiveDispMenuItem(int nodeIndex, LONGLONG rootId, int pageNo, int opCode, const WCHAR* message) override {
    Record("FireReceiveDispMenuItem", nodeIndex, rootId, pageNo, opCode, message);
  }
  void FireReceiveOdoCountValue(int nodeIndex, int count) override {
    Record("FireReceiveOdoCountValue", nodeIndex, count);
  }
  void FireReceiveOdoCountCalibrationFactor(int nodeIndex, double factor) override {
    Record("FireReceiveOdoCountCalibrationFactor", nodeIndex, factor);
  }

 private:
  // The name is typed by hand at each call and is what Count, Last and Texts search for, so it has
  // to match the override it stands in. The arguments arrive with their declared types, which is
  // what lets Format choose the right overload.
  template <typename... Args>
  void Record(const char* name, const Args&... args) {
    // The pack expands to one string per argument in the order given, and to an empty list when
    // there are none. Adding an entry can move the whole vector, which ends the validity of
    // pointers obtained from Last.
    Calls.push_back(RecordedCall{name, {Format(args)...}});
  }
};
