// CDrovikan: the map control a host places on its forms (coclass Drovikan). Every instance owns
// its tab container with its tabs and screens, raises the host events (_IDrovikanEvents) and
// shares the process-wide services (the session, the caches, the hidden window) with the other
// controls and login objects.
//
// Interfaces, as QueryInterface answers them: IDrovikan, IDispatch, IViewObjectEx, IViewObject2,
// IViewObject, IOleInPlaceObjectWindowless, IOleInPlaceObject, IOleWindow, IOleInPlaceActiveObject,
// IOleControl, IOleObject, IPersistStreamInit, IPersist, ISupportErrorInfo, IConnectionPointContainer,
// ISpecifyPropertyPages, IQuickActivate, IPersistStorage, IDataObject, IProvideClassInfo,
// IProvideClassInfo2, IObjectSafety. The control's internal interfaces are never handed out: IRectWndContainer,
// through which its panes pass the keyboard focus, and IDrovikanEventSource, through which every
// part of the system reaches its control (a member object, DrovikanEventSource, since a few of
// its operations share their names with members of IDrovikan).
//
// Life cycle: FinalConstruct makes the tab container with its first tab "All Vehicles" and one
// screen showing all vehicles on the map online, and counts the control into the process-wide
// start-up; it returns S_FALSE (the host still gets the control, without tabs) when the container
// could not be made or the start-up failed. FinalRelease stores the current screen's list
// alignment for the settings file, stops the control's share of the session, frees the
// container (each screen unregisters from the session) and counts out of the start-up, so the
// last control or login object to go writes the settings file once.
//
// Persistence: the extent ("_cx", "_cy" in HIMETRIC) and AutoSize, in the stream format below,
// in a stream of its own or in the stream "Contents" of a storage.
// Safety: the control is safe for untrusted data only; it opens addresses and writes files on the
// host's word, so a page's script must not drive it.
//
// UI thread only (apartment object, no locks).
#pragma once

#include <array>

#include "control/drovikanevents.h"
#include "control/drovikaneventsource.h"
#include "control/droptarget.h"
#include "control/drovikanmemberdefaults.h"
#include "control/memorydc.h"
#include "platform/com/ole.h"
#include "platform/com/datatransfer.h"
#include "platform/com/persist.h"
#include "platform/com/storage.h"
#include "session/idrovikaneventsource.h"
#include "ui/tabmanager.h"

#include <functional>
#include <string>

class IDrovikanEventSource;

class CMapView;

// The persisted properties: "DRVK", a 32-bit version (1), _cx, _cy (32-bit, HIMETRIC) and
// AutoSize (16-bit VARIANT_BOOL), little-endian: 18 bytes.
inline constexpr int kPersistedSize = 18;
inline constexpr DWORD kPersistVersion = 1;
inline constexpr DWORD kNaturalExtent = 5080;  // 2 inches in HIMETRIC units
inline constexpr int kImagePathCapacity = 260;

// The image a member waits for and that the route-history download and the image request produce.
struct PendingImageRequest {
  WCHAR Path[kImagePathCapacity] = {};  // empty: none pending
  int RequestId = 0;
  bool Done = false;
  int ItemCount = 0;
  double Distance = 0;
  bool Failed = false;
};

// The full-screen window that Esc in the full-screen control closes (WM_USER + 1); null: none.
// Set by the full-screen view while it is open.
void SetFullScreenWindow(HWND window);
HWND GetFullScreenWindow();

class CDrovikan : public DrovikanMemberDefaults,
                  public IPersistStreamInit,
                  public IOleObject,
                  public IOleInPlaceObjectWindowless,
                  public IOleInPlaceActiveObject,
                  public IViewObjectEx,
                  public IOleControl,
                  public ISupportErrorInfo,
                  public IConnectionPointContainer,
                  public ISpecifyPropertyPages,
                  public IQuickActivate,
                  public IPersistStorage,
                  public IDataObject,
                  public IRectWndContainer,
                  public IProvideClassInfo2,
                  public IObjectSafety,
                  public ComObjectRoot {
 public:
  CDrovikan();
  ~CDrovikan();
  HRESULT FinalConstruct();
  void FinalRelease();
  HRESULT InternalQueryInterface(REFIID iid, void** out);

  // The control's internal callback interface; valid while the control lives.
  IDrovikanEventSource* EventSource() { return &eventSource_; }
  bool IsFullScreen() const { return fullScreen_; }
  bool IsProgressBarEnabled() const { return progressBar_; }
  // The tab container in use: the own one, else the borrowed one unless the full-screen flag is
  // set; null without either.
  TabManager* GetTabContainer();
  // The active screen of the container's current tab, or null.
  TabScreen* CurrentScreen();
  // Lays the own container out over the control's client rectangle.
  void Layout();
  // The control's client rectangle (given by its window's positioning).
  void SetClientRect(const RECT& rect) { clientRect_ = rect; }
  PendingImageRequest& PendingImage() { return pendingImage_; }
  CProxy_IDrovikanEvents& Events() { return events_; }
  bool HasOwnContainer() const { return ownContainer_ != nullptr; }
  // The control whose IDrovikan this is, when it is a live control of this module; else null.
  static CDrovikan* FromInterface(IDrovikan* control);

  // IDrovikan members of the control object itself.
  HRESULT put_AutoSize(VARIANT_BOOL vbool) override;
  HRESULT get_AutoSize(VARIANT_BOOL* pbool) override;
  HRESULT Attach(IDrovikan* pVal) override;
  // The map image members (drovikan_images.cpp).
  HRESULT SaveImage(BSTR ImagePath, VARIANT_BOOL* pVal) override;
  HRESULT SaveRouteHistoryImage(BSTR ImagePath, BSTR Node, BSTR StartDate, BSTR EndDate, LONG* ItemCount,
                                DOUBLE* Distance, VARIANT_BOOL* pVal) override;
  // The current screen's map through the save dialog.
  HRESULT SaveMapImageAs() override;
  // Writes the current screen's map (format 1 BMP, 3 JPEG, else PNG) and a printable page showing
  // it into the Temp folder and opens the page; *path (when not null) receives the page's path
  // once it is written.
  HRESULT WritePrintPage(LONG format, BSTR* path) override;
  // The control's position in its container (drovikanwindow.cpp).
  HRESULT SetPosition(LONG Left, LONG Top, LONG Width, LONG Height) override;

  // IPersistStreamInit
  HRESULT GetClassID(CLSID* clsid) override;
  HRESULT IsDirty() override;
  HRESULT Load(IStream* stream) override;
  HRESULT Save(IStream* stream, BOOL clearDirty) override;
  HRESULT GetSizeMax(ULARGE_INTEGER* size) override;
  HRESULT InitNew() override;
  // IPersistStorage (drovikan_storage.cpp): the same properties in the same bytes, in the storage's
  // stream "Contents"; IsDirty and GetClassID are those above. Load refuses a storage without a
  // readable "Contents" (logged; the control stays as it was and may be loaded or made new again).
  // The storage given is held until HandsOffStorage or a SaveCompleted with another one.
  HRESULT InitNew(IStorage* storage) override;
  HRESULT Load(IStorage* storage) override;
  HRESULT Save(IStorage* storage, BOOL sameAsLoad) override;
  HRESULT SaveCompleted(IStorage* newStorage) override;
  HRESULT HandsOffStorage() override;
  // IDataObject (drovikan_data.cpp): the control's picture, drawn as IViewObject::Draw draws it at
  // the extent's size in pixels (96 a inch, 8192 at most a side: STG_E_MEDIUMFULL past that), in
  // one format: a device-independent bitmap in global memory (CF_DIB, TYMED_HGLOBAL,
  // DVASPECT_CONTENT, lindex -1; 32 bits a pixel, rows bottom-up), the same for every target
  // device. Other formats are DV_E_FORMATETC, other media DV_E_TYMED. Nothing can be set
  // (SetData, GetDataHere: E_NOTIMPL). Data sinks are kept by a data-advise holder and told
  // (SendOnDataChange) when the extent changes and when the control, having no window, tells its
  // view sink the picture changed.
  HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override;
  HRESULT GetDataHere(FORMATETC* format, STGMEDIUM* medium) override;
  HRESULT QueryGetData(FORMATETC* format) override;
  HRESULT GetCanonicalFormatEtc(FORMATETC* format, FORMATETC* canonical) override;
  HRESULT SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
  HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override;
  HRESULT DAdvise(FORMATETC* format, DWORD advf, IAdviseSink* sink, DWORD* connection) override;
  HRESULT DUnadvise(DWORD connection) override;
  HRESULT EnumDAdvise(IEnumSTATDATA** advises) override;
  // Tells the data sinks the picture changed; nothing without any, and nothing while they are
  // being told already.
  void SendOnDataChange();
  // ISupportErrorInfo: S_OK for IDrovikan only.
  HRESULT InterfaceSupportsErrorInfo(REFIID iid) override;
  // IConnectionPointContainer: one point, _IDrovikanEvents.
  HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override;
  HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;
  // ISpecifyPropertyPages: the control has no property pages (an empty list).
  HRESULT GetPages(CAUUID* pages) override;
  // IQuickActivate: QuickActivate does in one call what a container otherwise does step by step:
  // sets the client site, advises the event sink (when given) on _IDrovikanEvents and the
  // view sink (when given) for DVASPECT_CONTENT, and answers the misc and view status and the
  // event cookie (0: no sink or the sink was refused). There is no property-change point, so the
  // property-notify cookie is 0. A structure smaller than the one known here is refused
  // (E_INVALIDARG) before anything is taken. The content extent is the DVASPECT_CONTENT extent.
  HRESULT QuickActivate(QACONTAINER* container, QACONTROL* control) override;
  HRESULT SetContentExtent(SIZEL* size) override;
  HRESULT GetContentExtent(SIZEL* size) override;
  // IProvideClassInfo2: no type information objects; the default source is _IDrovikanEvents.
  HRESULT GetClassInfo(ITypeInfo** info) override;
  HRESULT GetGUID(DWORD kind, GUID* guid) override;
  // IObjectSafety: only INTERFACESAFE_FOR_UNTRUSTED_DATA is supported.
  HRESULT GetInterfaceSafetyOptions(REFIID iid, DWORD* supported, DWORD* enabled) override;
  HRESULT SetInterfaceSafetyOptions(REFIID iid, DWORD mask, DWORD enabled) override;

  // IRectWndContainer
  void SetFocusedPane(IRectWnd* pane) override;

  // ---- The container's side (drovikan_inplace.cpp) ----
  // IOleObject. DoVerb: OLEIVERB_INPLACEACTIVATE makes the control window inside the container
  // window at the site's position (CanInPlaceActivate, OnInPlaceActivate, GetWindowContext);
  // OLEIVERB_UIACTIVATE, PRIMARY and SHOW also UI-activate it (OnUIActivate, the frame's and the
  // document's SetActiveObject, the keyboard focus); OLEIVERB_HIDE deactivates the UI and hides
  // the window. Close deactivates in place (with OLECLOSE_SAVEIFDIRTY it first asks the site to
  // save a changed control). The extent is kept as given (HIMETRIC, or what the container uses).
  HRESULT SetClientSite(IOleClientSite* site) override;
  HRESULT GetClientSite(IOleClientSite** site) override;
  HRESULT SetHostNames(LPCOLESTR application, LPCOLESTR document) override;
  HRESULT Close(DWORD saveOption) override;
  HRESULT SetMoniker(DWORD which, IMoniker* moniker) override;
  HRESULT GetMoniker(DWORD assign, DWORD which, IMoniker** moniker) override;
  HRESULT InitFromData(IDataObject* data, BOOL creation, DWORD reserved) override;
  HRESULT GetClipboardData(DWORD reserved, IDataObject** data) override;
  HRESULT DoVerb(LONG verb, MSG* message, IOleClientSite* site, LONG index, HWND parent, const RECT* position) override;
  HRESULT EnumVerbs(IEnumOLEVERB** verbs) override;
  HRESULT Update() override;
  HRESULT IsUpToDate() override;
  HRESULT GetUserClassID(CLSID* clsid) override;
  HRESULT GetUserType(DWORD form, LPOLESTR* userType) override;
  HRESULT SetExtent(DWORD aspect, SIZEL* size) override;
  HRESULT GetExtent(DWORD aspect, SIZEL* size) override;
  HRESULT Advise(IAdviseSink* sink, DWORD* connection) override;
  HRESULT Unadvise(DWORD connection) override;
  HRESULT EnumAdvise(IEnumSTATDATA** advises) override;
  HRESULT GetMiscStatus(DWORD aspect, DWORD* status) override;
  HRESULT SetColorScheme(LOGPALETTE* palette) override;
  // IOleWindow (of IOleInPlaceObject and IOleInPlaceActiveObject): the control window.
  HRESULT GetWindow(HWND* window) override;
  HRESULT ContextSensitiveHelp(BOOL enterMode) override;
  // IOleInPlaceObject (SetObjectRects below, with the control window).
  HRESULT InPlaceDeactivate() override;
  HRESULT UIDeactivate() override;
  HRESULT ReactivateAndUndo() override;
  // IOleInPlaceObjectWindowless: the control is window-only, so a message a container hands over
  // goes to the control window (S_FALSE while there is none), and there is no windowless drop
  // target (the control window registers its own).
  HRESULT OnWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  HRESULT GetDropTarget(IDropTarget** target) override;
  // IOleInPlaceActiveObject: translates nothing (S_FALSE), so every key reaches the control
  // window through the container's dispatch.
  HRESULT TranslateAccelerator(MSG* message) override;
  HRESULT OnFrameWindowActivate(BOOL activate) override;
  HRESULT OnDocWindowActivate(BOOL activate) override;
  HRESULT ResizeBorder(const RECT* border, IOleInPlaceUIWindow* window, BOOL frameWindow) override;
  HRESULT EnableModeless(BOOL enable) override;
  // IViewObject2: Draw paints DVASPECT_CONTENT through OnDraw at bounds (null bounds: the
  // control's own position); GetExtent gives the extent.
  HRESULT Draw(DWORD aspect, LONG index, void* aspectInfo, DVTARGETDEVICE* device, HDC targetInfo, HDC draw,
               LPCRECTL bounds, LPCRECTL windowBounds, DrawContinue keepGoing, ULONG_PTR context) override;
  HRESULT GetColorSet(DWORD aspect, LONG index, void* aspectInfo, DVTARGETDEVICE* device, HDC targetInfo,
                      LOGPALETTE** colors) override;
  HRESULT Freeze(DWORD aspect, LONG index, void* aspectInfo, DWORD* freeze) override;
  HRESULT Unfreeze(DWORD freeze) override;
  HRESULT SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink) override;
  HRESULT GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) override;
  // Tells the view sink (SetAdvise, one reference held until it is replaced or the control goes)
  // that the content changed; nothing without a sink for DVASPECT_CONTENT.
  void NotifyViewChange();
  HRESULT GetExtent(DWORD aspect, LONG index, DVTARGETDEVICE* device, SIZEL* size) override;
  // IViewObjectEx: the control paints every pixel of its bounds (opaque, solid background), so
  // every point and rectangle inside the bounds hits it; its natural extent is 5080 x 5080.
  HRESULT GetRect(DWORD aspect, RECTL* rect) override;
  HRESULT GetViewStatus(DWORD* status) override;
  HRESULT QueryHitPoint(DWORD aspect, const RECT* bounds, POINT location, LONG closeHint, DWORD* hit) override;
  HRESULT QueryHitRect(DWORD aspect, const RECT* bounds, const RECT* location, LONG closeHint, DWORD* hit) override;
  HRESULT GetNaturalExtent(DWORD aspect, LONG index, DVTARGETDEVICE* device, HDC targetInfo, DVEXTENTINFO* info,
                           SIZEL* size) override;
  // IOleControl: no mnemonics; FreezeEvents is counted (the events are raised all the same).
  HRESULT GetControlInfo(CONTROLINFO* info) override;
  HRESULT OnMnemonic(MSG* message) override;
  HRESULT OnAmbientPropertyChange(DISPID id) override;
  HRESULT FreezeEvents(BOOL freeze) override;
  bool IsInPlaceActive() const { return inPlaceActive_; }
  bool IsUIActive() const { return uiActive_; }

  // The full-screen window's link between the two controls: this control is the one shown full
  // screen and owner opened it (null: none).
  void SetFullScreen(bool fullScreen, CDrovikan* owner) {
    fullScreen_ = fullScreen;
    fullScreenOwner_ = owner;
  }
  void SetProgressBarEnabled(bool enabled) { progressBar_ = enabled; }

  // ---- Map view and navigation members (drovikan_map.cpp) ----
  HRESULT MoveLeft() override;
  HRESULT MoveRight() override;
  HRESULT MoveUp() override;
  HRESULT MoveDown() override;
  HRESULT ZoomIn() override;
  HRESULT ZoomOut() override;
  HRESULT ZoomInitialScreen() override;
  HRESULT SetInitialScreen(DOUBLE LongitudeX, DOUBLE LatitudeY, LONG ZoomInMeters) override;
  HRESULT ZoomTo(DOUBLE LongitudeX, DOUBLE LatitudeY, LONG Zoom) override;
  HRESULT ZoomIfOutOfMapView(DOUBLE LongitudeX, DOUBLE LatitudeY) override;
  HRESULT MarkCoordinates(DOUBLE LongitudeX, DOUBLE LatitudeY, BSTR Label) override;
  HRESULT CancelMarkCoordinates() override;
  HRESULT DrawArcRegion(DOUBLE CenterX, DOUBLE CenterY, LONG InnerRadius, LONG OuterRadius, DOUBLE StartAngle,
                        DOUBLE EndAngle, LONG Red, LONG Green, LONG Blue) override;
  HRESULT CancelArcRegion() override;
  HRESULT ZoomToArcRegion() override;
  HRESULT DeleteMeasureDistance() override;
  HRESULT GetClosestZoom(DOUBLE DistanceInMeter, LONG* pVal) override;
  HRESULT GetClosestZoomY(DOUBLE DistanceInMeterY, LONG* pVal) override;
  HRESULT get_CenterX(DOUBLE* pVal) override;
  HRESULT get_CenterY(DOUBLE* pVal) override;
  HRESULT get_Zoom(LONG* pVal) override;
  HRESULT put_Zoom(LONG newVal) override;
  HRESULT get_MapTool(TypeLib::MAP_TOOL* pVal) override;
  HRESULT put_MapTool(TypeLib::MAP_TOOL newVal) override;
  HRESULT SelectMap(BSTR MapID, VARIANT_BOOL Selected) override;
  HRESULT get_SelectedMap(BSTR* pVal) override;
  HRESULT put_SelectedMap(BSTR newVal) override;
  HRESULT AddMap(BSTR MapID, BSTR MapVersion, BSTR MapName, BSTR ImageType, BSTR Url1, BSTR Url2, BSTR Url3,
                 BSTR Url4, VARIANT_BOOL IsLayer, LONG MinZoom, LONG MaxZoom, VARIANT_BOOL DeleteCache,
                 VARIANT_BOOL IsSelected) override;
  HRESULT RemoveMap(BSTR MapID, VARIANT_BOOL DeleteCache) override;
  HRESULT RefreshMapList() override;
  HRESULT get_MapListMaxZoom(LONG* pVal) override;

  // ---- IDrovikan: session members, settings switchboard, vehicle and packet-type queries ----
  // (control/drovikan_session.cpp, drovikan_settings.cpp, drovikan_queries.cpp)
  // clang-format off
  HRESULT StartSession(BSTR ServerAddr, LONG ServerPort, BSTR User, BSTR PIN1, BSTR PIN2, VARIANT_BOOL UseProxy) override;
  HRESULT StopSession() override;
  HRESULT get_ServerAddr(BSTR* pVal) override;
  HRESULT put_ServerAddr(BSTR newVal) override;
  HRESULT get_ServerPort(LONG* pVal) override;
  HRESULT put_ServerPort(LONG newVal) override;
  HRESULT get_User(BSTR* pVal) override;
  HRESULT put_User(BSTR newVal) override;
  HRESULT get_PIN1(BSTR* pVal) override;
  HRESULT put_PIN1(BSTR newVal) override;
  HRESULT get_PIN2(BSTR* pVal) override;
  HRESULT put_PIN2(BSTR newVal) override;
  HRESULT get_UseProxy(VARIANT_BOOL* pVal) override;
  HRESULT put_UseProxy(VARIANT_BOOL newVal) override;
  HRESULT get_SessionId(BSTR* pVal) override;
  HRESULT put_SessionId(BSTR newVal) override;
  HRESULT get_Online(VARIANT_BOOL* pVal) override;
  HRESULT put_Online(VARIANT_BOOL newVal) override;
  HRESULT get_UserLanguage(TypeLib::LANGUAGE_LIST* pVal) override;
  HRESULT put_UserLanguage(TypeLib::LANGUAGE_LIST newVal) override;
  HRESULT get_NodeCount(LONG* pVal) override;
  HRESULT GetNodeIndex(BSTR Node, LONG* pVal) override;
  HRESULT GetNode(LONG NodeIndex, BSTR* pVal) override;
  HRESULT GetNodeGroup(LONG NodeIndex, BSTR* pVal) override;
  HRESULT GetVehicle(LONG NodeIndex, BSTR* pVal) override;
  HRESULT GetLicensePlate(LONG NodeIndex, BSTR* pVal) override;
  HRESULT GetDriver(LONG NodeIndex, BSTR* pVal) override;
  HRESULT GetSCDriver(LONG NodeIndex, BSTR* pVal) override;
  HRESULT GetVehicleGSMNo(LONG NodeIndex, BSTR* pVal) override;
  HRESULT GetDriverGSMNo(LONG NodeIndex, BSTR* pVal) override;
  HRESULT GetVehicleClass(LONG NodeIndex, BSTR* pVal) override;
  HRESULT GetVehicleBrand(LONG NodeIndex, BSTR* pVal) override;
  HRESULT GetVehicleModel(LONG NodeIndex, BSTR* pVal) override;
  HRESULT GetVehicleOwner(LONG NodeIndex, BSTR* pVal) override;
  HRESULT IsDisplayable(LONG NodeIndex, VARIANT_BOOL* pVal) override;
  HRESULT IsGPSError(LONG NodeIndex, VARIANT_BOOL* pVal) override;
  HRESULT IsCommunicationError(LONG NodeIndex, VARIANT_BOOL* pVal) override;
  HRESULT GetOneNodeIndex(LONG* pVal) override;
  HRESULT GetNodeIndexByVehicle(BSTR strVehicle, LONG* pVal) override;
  HRESULT GetLocalDateTimeString(LONG NodeIndex, BSTR* pVal) override;
  HRESULT GetLongitudeX(LONG NodeIndex, DOUBLE* pVal) override;
  HRESULT GetLatitudeY(LONG NodeIndex, DOUBLE* pVal) override;
  HRESULT GetSpeed(LONG NodeIndex, DOUBLE* pVal) override;
  HRESULT GetCourse(LONG NodeIndex, DOUBLE* pVal) override;
  HRESULT GetAddress(LONG NodeIndex, BSTR* pVal) override;
  HRESULT GetUseOdoCount(LONG NodeIndex, VARIANT_BOOL* pVal) override;
  HRESULT GetImageName(LONG NodeIndex, BSTR* pVal) override;
  HRESULT SetUseOdoCount(LONG NodeIndex, VARIANT_BOOL Value) override;
  HRESULT SetOdometer(LONG NodeIndex, DOUBLE Value) override;
  HRESULT SetGPSCommunicationErrorDurations(LONG ShortGPSErrorDurationInMinutes, LONG LongGPSErrorDurationInMinutes, LONG MaxGPSErrorDurationInMinutes) override;
  HRESULT get_GPSErrorDuration(LONG* pVal) override;
  HRESULT get_CommunicationErrorDuration(LONG* pVal) override;
  HRESULT get_DisplayDuration(LONG* pVal) override;
  HRESULT get_MapObjectMaxDrawZoom(LONG* pVal) override;
  HRESULT put_MapObjectMaxDrawZoom(LONG newVal) override;
  HRESULT GetPktTypeDescription(TypeLib::PKT_TYPE PktType, BSTR* pVal) override;
  HRESULT GetPktTypeGroupName(TypeLib::PKT_TYPE PktType, BSTR* pVal) override;
  HRESULT IsReportPktType(TypeLib::PKT_TYPE PktType, VARIANT_BOOL* pVal) override;
  HRESULT IsSettingsPktType(TypeLib::PKT_TYPE PktType, VARIANT_BOOL* pVal) override;
  HRESULT IsListAlarmPktType(TypeLib::PKT_TYPE PktType, VARIANT_BOOL* pVal) override;
  HRESULT SetListAlarmPktType(TypeLib::PKT_TYPE PktType, VARIANT_BOOL ShowInList) override;
  HRESULT IsPopupAlarmPktType(TypeLib::PKT_TYPE PktType, VARIANT_BOOL* pVal) override;
  HRESULT SetPopupAlarmPktType(TypeLib::PKT_TYPE PktType, VARIANT_BOOL ShowInPopup) override;
  HRESULT get_PktTypeCount(LONG* pVal) override;
  HRESULT PktTypeArray(LONG SortOrder, TypeLib::PKT_TYPE* pVal) override;
  HRESULT ProcessPacket(BSTR strPacket) override;
  HRESULT get_CoordinateDisplayFormat(TypeLib::COORDINATE_DISPLAY_FORMAT* pVal) override;
  HRESULT put_CoordinateDisplayFormat(TypeLib::COORDINATE_DISPLAY_FORMAT newVal) override;
  HRESULT SetProxyLoginInfo(BSTR Username, BSTR Password) override;
  HRESULT GetStringList(BSTR strParamList, BSTR* pVal) override;
  HRESULT get_DistanceUnit(TypeLib::DISTANCE_UNIT* pVal) override;
  HRESULT put_DistanceUnit(TypeLib::DISTANCE_UNIT newVal) override;
  HRESULT get_DistanceUnitString(BSTR* pVal) override;
  HRESULT get_SpeedUnit(TypeLib::SPEED_UNIT* pVal) override;
  HRESULT put_SpeedUnit(TypeLib::SPEED_UNIT newVal) override;
  HRESULT get_SpeedUnitString(BSTR* pVal) override;
  HRESULT get_TemperatureUnit(TypeLib::TEMPERATURE_UNIT* pVal) override;
  HRESULT put_TemperatureUnit(TypeLib::TEMPERATURE_UNIT newVal) override;
  HRESULT get_TemperatureUnitString(BSTR* pVal) override;
  HRESULT get_IdlingStartDurationInMinutes(LONG* pVal) override;
  HRESULT put_IdlingStartDurationInMinutes(LONG newVal) override;
  HRESULT get_MapAlarmIconDisplayDurationInMinutes(LONG* pVal) override;
  HRESULT put_MapAlarmIconDisplayDurationInMinutes(LONG newVal) override;
  HRESULT get_MapBalloonAlarmIconDisplayDurationInHours(LONG* pVal) override;
  HRESULT put_MapBalloonAlarmIconDisplayDurationInHours(LONG newVal) override;
  HRESULT GetPLOGStr(LONG NodeIndex, TypeLib::PKT_TYPE PktType, TypeLib::PLOG_FIELD_STR fld, BSTR* pVal) override;
  HRESULT GetPLOGInt(LONG NodeIndex, TypeLib::PKT_TYPE PktType, TypeLib::PLOG_FIELD_INT fld, LONG* pVal) override;
  HRESULT GetPLOGDbl(LONG NodeIndex, TypeLib::PKT_TYPE PktType, TypeLib::PLOG_FIELD_DBL fld, DOUBLE* pVal) override;
  HRESULT SetBooleanValue(TypeLib::BOOLEAN_VALUE nType, VARIANT_BOOL bValue) override;
  HRESULT GetBooleanValue(TypeLib::BOOLEAN_VALUE nType, VARIANT_BOOL* pVal) override;
  HRESULT SetIntegerValue(TypeLib::INTEGER_VALUE nType, LONG nValue) override;
  HRESULT GetIntegerValue(TypeLib::INTEGER_VALUE nType, LONG* pVal) override;
  HRESULT SetStringValue(TypeLib::STRING_VALUE nType, BSTR strValue) override;
  HRESULT GetStringValue(TypeLib::STRING_VALUE nType, BSTR* pVal) override;
  HRESULT SetCommandValue(TypeLib::COMMAND_VALUE nType, BSTR ParamList) override;
  HRESULT GetDoubleValue(TypeLib::DOUBLE_VALUE nType, DOUBLE* pVal) override;
  HRESULT get_ViewingPreference(BSTR* pVal) override;
  HRESULT put_ViewingPreference(BSTR newVal) override;
  HRESULT get_Locale(BSTR* pVal) override;
  HRESULT put_Locale(BSTR newVal) override;
  HRESULT SendUserSettings() override;
  HRESULT ChangePassword(BSTR NewPIN1, BSTR NewPIN2) override;
  HRESULT get_UserGUID(BSTR* pVal) override;
  HRESULT get_MinBatteryChargeLevel(LONG* pVal) override;
  HRESULT put_MinBatteryChargeLevel(LONG newVal) override;
  HRESULT LoadDefinitions() override;
  HRESULT IsVersionGreater(BSTR AxVersion, VARIANT_BOOL* pVal) override;
  HRESULT GetUIOption(TypeLib::UIOPTION nUIOption, VARIANT_BOOL* pVal) override;
  HRESULT SetUIOption(TypeLib::UIOPTION nUIOption, VARIANT_BOOL bVal) override;
  HRESULT SetLangString(BSTR strEnum, BSTR strString) override;
  HRESULT get_UseSSL(VARIANT_BOOL* pVal) override;
  HRESULT put_UseSSL(VARIANT_BOOL newVal) override;
  HRESULT get_NodeType(LONG NodeIndex, LONG* pVal) override;
  HRESULT get_PlogExternal(LONG NodeIndex, VARIANT_BOOL* pVal) override;
  HRESULT AddRadioStatusName(LONG Status, BSTR Name) override;
  // clang-format on
  // Shown vehicles, lists and screen (drovikan_vehicles.cpp).
  // clang-format off
  HRESULT ShowVehicles(TypeLib::VEHICLES_ON_MAP VehiclesOnMap, LONGLONG Param1, LONG Param2, LONG Param3, VARIANT_BOOL ZoomToFit) override;
  HRESULT ShowNodes(BSTR GroupType, BSTR GroupName, BSTR Nodes, VARIANT_BOOL ZoomToFit) override;
  HRESULT ShowVTGroup(LONGLONG VTItemID) override;
  HRESULT ZoomToFit() override;
  HRESULT AddToShowVehicles(TypeLib::VEHICLES_ON_MAP VehiclesOnMap, LONG OneNodeIndex, LONGLONG RootID, LONG lft, LONG rgt, TypeLib::VEHICLES_ON_MAP Subgroup, VARIANT_BOOL ZoomToFit) override;
  HRESULT RemoveFromShowVehicles(TypeLib::VEHICLES_ON_MAP VehiclesOnMap, LONG OneNodeIndex, LONGLONG RootID, LONG lft, LONG rgt, TypeLib::VEHICLES_ON_MAP Subgroup, VARIANT_BOOL ZoomToFit) override;
  HRESULT AddGroupToShowVehicles(LONGLONG GroupID, TypeLib::VEHICLES_ON_MAP Subgroup, VARIANT_BOOL ZoomToFit) override;
  HRESULT get_VehiclesOnMap(TypeLib::VEHICLES_ON_MAP* pVal) override;
  HRESULT get_VehiclesOnMapSubGroup(TypeLib::VEHICLES_ON_MAP* pVal) override;
  HRESULT SetVehiclesOnMapSubGroup(TypeLib::VEHICLES_ON_MAP newVal, VARIANT_BOOL ZoomToFit) override;
  HRESULT get_ViewMode(TypeLib::VIEW_MODE* pVal) override;
  HRESULT put_ViewMode(TypeLib::VIEW_MODE newVal) override;
  HRESULT ShowOnlineListViewColumn(TypeLib::COLUMN Column, VARIANT_BOOL Visible) override;
  HRESULT ShowRouteHistoryListViewColumn(TypeLib::COLUMN Column, VARIANT_BOOL Visible) override;
  HRESULT ShowOnlineVehicleLabel(TypeLib::COLUMN Column, VARIANT_BOOL Visible) override;
  HRESULT IsOnlineListViewColumnVisible(TypeLib::COLUMN Column, VARIANT_BOOL* pVal) override;
  HRESULT IsRouteHistoryListViewColumnVisible(TypeLib::COLUMN Column, VARIANT_BOOL* pVal) override;
  HRESULT IsOnlineVehicleLabelVisible(TypeLib::COLUMN Column, VARIANT_BOOL* pVal) override;
  HRESULT RefreshOnlineListView() override;
  HRESULT MouseWheel(LONG ScreenX, LONG ScreenY, LONG Delta) override;
  // clang-format on

  // ---- IDrovikan: map-object and route members (control/drovikan_mapobjects.cpp) ----
  // clang-format off
  HRESULT DeleteMapObject(LONG MOIndex) override;
  HRESULT get_MOArraySize(LONG* pVal) override;
  HRESULT MOIsValid(LONG MOIndex, VARIANT_BOOL* pVal) override;
  HRESULT MO_ID(LONG MOIndex, LONGLONG* pVal) override;
  HRESULT MO_Name(LONG MOIndex, BSTR* pVal) override;
  HRESULT MO_Code(LONG MOIndex, BSTR* pVal) override;
  HRESULT MO_IsPolygon(LONG MOIndex, VARIANT_BOOL* pVal) override;
  HRESULT MO_CenterX(LONG MOIndex, DOUBLE* pVal) override;
  HRESULT MO_CenterY(LONG MOIndex, DOUBLE* pVal) override;
  HRESULT MO_Radius(LONG MOIndex, LONG* pVal) override;
  HRESULT MO_ImageName(LONG MOIndex, BSTR* pVal) override;
  HRESULT MO_CreatedBy(LONG MOIndex, BSTR* pVal) override;
  HRESULT AddedMapObject(LONGLONG MapObjectID) override;
  HRESULT DeletedMapObject(LONGLONG MapObjectID) override;
  HRESULT AddCustomMapObject(BSTR MapObjectName, DOUBLE CenterX, DOUBLE CenterY, BSTR Points, BSTR Color, LONG PixelWidth, BSTR IconName, LONGLONG* pVal) override;
  HRESULT DeleteCustomMapObject(LONGLONG ID) override;
  HRESULT ShowMapObjects(BSTR MapObjectIDList) override;
  HRESULT AddToShowMapObjects(LONGLONG RootID, LONG lft, LONG rgt, VARIANT_BOOL ZoomToFit) override;
  HRESULT RemoveFromShowMapObjects(LONGLONG RootID, LONG lft, LONG rgt, VARIANT_BOOL ZoomToFit) override;
  HRESULT ZoomToMapObject(LONGLONG MapObjectID, LONG Zoom, VARIANT_BOOL Selected) override;
  // The map-object editor (drovikan_editor.cpp).
  HRESULT PopupMapObjectWindow() override;
  HRESULT SetNewMapObjectName(BSTR ImageName) override;
  HRESULT SetNewMapObjectImage(BSTR ImageName) override;
  HRESULT SetNewMapObjectRadius(LONG Radius) override;
  HRESULT SetNewMapObjectToPolygon(VARIANT_BOOL bVal) override;
  HRESULT SetNewMapObjectCoordinates(DOUBLE LongitudeX, DOUBLE LatitudeY) override;
  HRESULT get_NMOCenterX(DOUBLE* pVal) override;
  HRESULT put_NMOCenterX(DOUBLE newVal) override;
  HRESULT get_NMOCenterY(DOUBLE* pVal) override;
  HRESULT put_NMOCenterY(DOUBLE newVal) override;
  HRESULT ResetNewMapObjectInfo() override;
  HRESULT GetNewMapObjectPolygonPoints(BSTR* pVal) override;
  HRESULT StartMapObjectEdit(LONGLONG MapObjectID) override;
  HRESULT EndMapObjectEdit() override;
  HRESULT SetNewMapObjectPresets(const WCHAR* name, const WCHAR* code) override;
  HRESULT SetNewMapObjectHandled(VARIANT_BOOL flag) override;
  HRESULT get_RouteArraySize(LONG* pVal) override;
  HRESULT GetRouteIndex(BSTR RouteName, LONG* pVal) override;
  HRESULT ShowRoute(LONG RouteIndex, VARIANT_BOOL Visible, VARIANT_BOOL ZoomToFit) override;
  HRESULT ZoomToFitRoutes() override;
  HRESULT ShowOneRoute(LONG RouteIndex) override;
  HRESULT HideRoutes() override;
  HRESULT Route_ID(LONG RouteIndex, BSTR* pVal) override;
  HRESULT Route_Name(LONG RouteIndex, BSTR* pVal) override;
  HRESULT Route_RGBColor(LONG RouteIndex, BSTR* pVal) override;
  HRESULT Route_Tolerance(LONG RouteIndex, LONG* pVal) override;
  HRESULT Route_PixelWidth(LONG RouteIndex, LONG* pVal) override;
  HRESULT Route_Distance(LONG RouteIndex, LONG* pVal) override;
  HRESULT Route_CreatedBy(LONG RouteIndex, BSTR* pVal) override;
  HRESULT Route_DateCreatedString(LONG RouteIndex, BSTR* pVal) override;
  HRESULT SaveAsRoute(TypeLib::ROUTE_FROM RouteFrom, BSTR RouteName, BSTR RouteColor, LONG Tolerance, LONG PixelWidth, VARIANT_BOOL* pVal) override;
  // clang-format on

  // Route history (drovikan_routehistory.cpp).
  // clang-format off
  HRESULT NodeRouteHistory(BSTR Node, LONG StartYear, LONG StartMonth, LONG StartDay, LONG StartHour, LONG StartMinute, LONG EndYear, LONG EndMonth, LONG EndDay, LONG EndHour, LONG EndMinute) override;
  HRESULT get_NumberOfPastLocationPackets(LONG* pVal) override;
  HRESULT GetAnimationRate(LONG* pVal) override;
  HRESULT SetAnimationRate(LONG newVal, LONG* pVal) override;
  HRESULT get_RHMode(TypeLib::ROUTE_HISTORY_MODE* pVal) override;
  HRESULT put_RHMode(TypeLib::ROUTE_HISTORY_MODE newVal) override;
  HRESULT RHPauseAnimation() override;
  HRESULT RHResumeAnimation() override;
  HRESULT RHStopAnimation() override;
  HRESULT get_RHIsAnimating(VARIANT_BOOL* pVal) override;
  HRESULT get_RHDotLineMode(TypeLib::DOT_LINE_MODE* pVal) override;
  HRESULT put_RHDotLineMode(TypeLib::DOT_LINE_MODE newVal) override;
  HRESULT RHPktType(LONG RHIndex, TypeLib::PKT_TYPE* pVal) override;
  HRESULT RHDateTime(LONG RHIndex, BSTR* pVal) override;
  HRESULT RHPktDateTime(LONG RHIndex, BSTR* pVal) override;
  HRESULT RHLongitudeX(LONG RHIndex, DOUBLE* pVal) override;
  HRESULT RHLatitudeY(LONG RHIndex, DOUBLE* pVal) override;
  HRESULT RHSpeed(LONG RHIndex, DOUBLE* pVal) override;
  HRESULT RHCourse(LONG RHIndex, LONG* pVal) override;
  HRESULT RHOdometer(LONG RHIndex, DOUBLE* pVal) override;
  HRESULT RHDistance(LONG RHIndex, DOUBLE* pVal) override;
  HRESULT RHDurationInSeconds(LONG RHIndex, LONG* pVal) override;
  HRESULT RHAddress(LONG RHIndex, BSTR* pVal) override;
  HRESULT RH_BeginUpdate(LONG NumberOfRows) override;
  HRESULT RH_AddRow(LONG RowNumber, BSTR Node, BSTR Vehicle, BSTR PktType, BSTR LocalDateTime, BSTR UtcDateTime, LONG EventType, DOUBLE Latitude, DOUBLE Longitude, DOUBLE Speed, DOUBLE Course, DOUBLE Altitude, DOUBLE Odometer, LONG StandStill, LONG Idling, LONG Ignition, BSTR Driver, BSTR Region, BSTR Route, BSTR RouteDeparture, BSTR CellInfo, DOUBLE DoubleValue, DOUBLE DoubleValue2, BSTR StringValue, BSTR Address, LONG RoadSpeedLimit, DOUBLE Distance) override;
  HRESULT RH_EndUpdate() override;
  HRESULT get_RouteHistoryFilter(TypeLib::RHFILTER* pVal) override;
  HRESULT put_RouteHistoryFilter(TypeLib::RHFILTER newVal) override;
  // clang-format on

  // ---- IDrovikan: vehicle commands and server requests (control/drovikan_commands.cpp) ----
  // clang-format off
  HRESULT SendDispTextMessage(BSTR Node, BSTR TextMessage, BSTR Reply1, BSTR Reply2, BSTR Reply3) override;
  HRESULT SendDispMenu(BSTR Node, LONGLONG RootID) override;
  HRESULT CallRequest(BSTR Node, BSTR PhoneNo) override;
  HRESULT OdoCountRequest(BSTR Node) override;
  HRESULT OdoCountCalibration(BSTR Node, BSTR StartOdoCount, BSTR StartKm, BSTR EndOdoCount, BSTR EndKm, VARIANT_BOOL SetOdometer, LONG* pVal) override;
  HRESULT GetCurrentLocation(BSTR Node) override;
  HRESULT BlockFuel(BSTR Node) override;
  HRESULT UnblockFuel(BSTR Node) override;
  HRESULT GetFuelBlockageState(BSTR Node) override;
  HRESULT SetImageName(LONG NodeIndex, BSTR Value) override;
  HRESULT SetEmailAddr(BSTR Email) override;
  HRESULT GetEmailAddr() override;
  HRESULT SendPacketToUser(BSTR ToUser, BSTR Packet) override;
  HRESULT SendPacketToUserGroup(BSTR Packet) override;
  // clang-format on

  // ---- IDrovikan: address search members (control/drovikan_address.cpp) ----
  // clang-format off
  HRESULT GetArrayItemStringValue(TypeLib::ARRAY_STRING_ELEMENT nElement, LONG nArrayIndex, BSTR* pVal) override;
  HRESULT GetArrayItemDoubleValue(TypeLib::ARRAY_DOUBLE_ELEMENT nElement, LONG nArrayIndex, DOUBLE* pVal) override;
  HRESULT SearchAddress(DOUBLE LongitudeX, DOUBLE LatitudeY, LONG UserContextID, BSTR UserContextString, LONG Priority) override;
  HRESULT AddrSearch(DOUBLE LongitudeX, DOUBLE LatitudeY, LONG UserContextID, BSTR UserContextString) override;
  HRESULT AddrWordSearch(BSTR Words, LONG MaxNumberOfResults, DOUBLE CenterX, DOUBLE CenterY, DOUBLE Tolerance, VARIANT_BOOL SearchExactWord, LONG UserContextID) override;
  HRESULT AddrSearchIL(BSTR strRootName, BSTR strWord, LONG UserContextID) override;
  HRESULT AddrSearchILCE(BSTR strRootName, BSTR strWord, BSTR strIL, LONG UserContextID) override;
  HRESULT AddrSearchMAHALLE(BSTR strRootName, BSTR strWord, BSTR strIL, BSTR strILCE, LONG UserContextID) override;
  HRESULT AddrSearchYOL(BSTR strRootName, BSTR strWord, BSTR strIL, BSTR strILCE, BSTR strMAHALLE, LONG UserContextID) override;
  HRESULT AddrGetListIL(BSTR strRootName, LONG UserContextID) override;
  HRESULT AddrGetListILCE(BSTR strRootName, BSTR strIL, LONG UserContextID) override;
  HRESULT AddrGetListMAHALLE(BSTR strRootName, BSTR strIL, BSTR strILCE, LONG UserContextID) override;
  HRESULT AddrGetListYOL(BSTR strRootName, BSTR strIL, BSTR strILCE, BSTR strMAHALLE, LONG UserContextID) override;
  HRESULT FindAddress(LONG nType, BSTR Param1, BSTR Param2, BSTR Param3, VARIANT_BOOL FullSelection) override;
  HRESULT AFName(LONG AFIndex, BSTR* pVal) override;
  HRESULT AFCenterX(LONG AFIndex, DOUBLE* pVal) override;
  HRESULT AFCenterY(LONG AFIndex, DOUBLE* pVal) override;
  // clang-format on

  // ---- IDrovikan: formatters, numbers, distance, alarm sound and user menu items ----
  // (control/drovikan_units.cpp)
  // clang-format off
  HRESULT GetSpeedString(DOUBLE Speed, LONG Precision, VARIANT_BOOL AddUnit, BSTR* pVal) override;
  HRESULT GetDistanceString(DOUBLE DistanceInMeter, LONG Precision, VARIANT_BOOL AddUnit, BSTR* pVal) override;
  HRESULT GetTemperatureString(DOUBLE Temperature, LONG Precision, VARIANT_BOOL AddUnit, BSTR* pVal) override;
  HRESULT GetPercentString(DOUBLE Percent, LONG Precision, BSTR* pVal) override;
  HRESULT GetDurationString(LONG DurationInSeconds, BSTR* pVal) override;
  HRESULT GetLongitudeXString(DOUBLE LongitudeX, VARIANT_BOOL AddLabel, BSTR* pVal) override;
  HRESULT GetLatitudeYString(DOUBLE LatitudeY, VARIANT_BOOL AddLabel, BSTR* pVal) override;
  HRESULT GetCoordinateString(DOUBLE LongitudeX, DOUBLE LatitudeY, BSTR* pVal) override;
  HRESULT IsDouble(BSTR strValue, VARIANT_BOOL* pVal) override;
  HRESULT ToDouble(BSTR strValue, DOUBLE* pVal) override;
  HRESULT Distance(DOUBLE LongitudeX1, DOUBLE LatitudeY1, DOUBLE LongitudeX2, DOUBLE LatitudeY2, DOUBLE* pVal) override;
  HRESULT PlayAlarmSound() override;
  HRESULT StopAlarmSound() override;
  HRESULT GetAlarmSoundType(TypeLib::PKT_TYPE PktType, TypeLib::ALARM_SOUND_TYPE* pVal) override;
  HRESULT SetAlarmSoundType(TypeLib::PKT_TYPE PktType, TypeLib::ALARM_SOUND_TYPE AlarmSoundType) override;
  HRESULT SetAlarmSoundTypeForAllAlarms(TypeLib::ALARM_SOUND_TYPE AlarmSoundType) override;
  HRESULT AddMenuItem(LONG ID, BSTR ItemText) override;
  HRESULT AddNodeMenuItem(LONG ID, BSTR ItemText) override;
  HRESULT AddMapObjectMenuItem(LONG ID, BSTR ItemText) override;
  // clang-format on

  HRESULT GetNodeEventType(LONG NodeIndex, LONG* pVal) override;
  HRESULT GetNodeSensorTemperature(LONG NodeIndex, LONG sensor, DOUBLE* pVal) override;
  HRESULT GetControlId(LONG* pVal) override;

  // The BOOLEAN_VALUE switchboard: what SetBooleanValue applies and GetBooleanValue reads (the
  // event source's SetBooleanValue applies the same table).
  void ApplyBooleanValue(int value, bool on);
  bool ReadBooleanValue(int value);
  bool IsFullScreenFlag() const { return fullScreen_; }
  bool IsProgressBarFlag() const { return progressBar_; }

  // ---- The control window (drovikanwindow.cpp) ----
  // Makes the control's child window (WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN)
  // inside parent at position (the parent's client coordinates) and lays the tabs out over it;
  // the existing window when there is one, null when it cannot be made. Destroyed by
  // DestroyControlWindow (and with its parent).
  HWND CreateControlWindow(HWND parent, const RECT& position);
  void DestroyControlWindow();
  HWND GetControlWindow() const;
  // The window's message map: true when the control handled the message (result set).
  bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  // Paints the control into target at bounds (a left edge below -1000000: the own position):
  // the picture is composed on the off-screen surface in client coordinates and copied once.
  HRESULT OnDraw(HDC target, RECT bounds);
  // The position in the container's coordinates and the visible part of it; see the window's
  // positioning rules in drovikanwindow.cpp.
  HRESULT SetObjectRects(const RECT* position, const RECT* clip) override;
  const RECT& PositionRect() const { return position_; }
  const MemoryDC& Surface() const { return surface_; }
  void ReleaseSurface();
  int WheelRemainder() const { return wheelRemainder_; }

 private:
  friend class DrovikanEventSource;

  bool OnTabBar(TabManager& container, POINT point) const;
  TabScreen* ScreenAt(TabManager& container, POINT point);
  void OnLButtonDown(POINT point);
  void OnLButtonUp(POINT point);
  void OnMouseMove(POINT point);
  void OnContextMenu(HWND window, POINT point);
  void OnSetCursor();
  bool OnMouseWheel(WPARAM wParam, LPARAM lParam);
  bool OnMButtonDown(POINT point);
  bool OnMButtonUp(POINT point);
  bool OnLButtonDblClk(POINT point);
  bool OnKeyDown(int virtualKey, int flags);
  void OnScroll(UINT message, WPARAM wParam, LPARAM lParam);
  bool PrepareSurface(HDC target, int width, int height);

  RECT position_{};
  MemoryDC surface_;

  // The map pane of the current screen, and every map pane of the current tab; none until the
  // control holds its tab container (drovikan_map.cpp).
  CMapView* CurrentMapView();
  template <typename Visit>
  void ForEachMapViewOfCurrentTab(Visit visit);

  CProxy_IDrovikanEvents events_;
  DrovikanEventSource eventSource_;
  TabManager* ownContainer_ = nullptr;
  TabManager* borrowedContainer_ = nullptr;
  CDrovikan* fullScreenOwner_ = nullptr;
  bool syncGuard_ = false;
  int wheelRemainder_ = 0;
  PendingImageRequest pendingImage_;
  // Pumps the thread's messages until the pending image is done or failed (50 s at most).
  void WaitForImage();
  RECT clientRect_{};
  HWND window_ = nullptr;
  // The container's sites while the control is embedded (drovikan_inplace.cpp).
  HRESULT InPlaceActivate(IOleClientSite* site, HWND parent, const RECT* position);
  HRESULT UIActivate();
  // The host's focus switch: true takes the keyboard focus (UI-activating the control first
  // when it is only in place), false hands it to the container's window. Nothing while the
  // control is not active in place.
  void SetControlFocus(bool grab);
  ComPtr<IOleClientSite> clientSite_;
  ComPtr<IOleInPlaceSite> inPlaceSite_;
  ComPtr<IOleInPlaceFrame> frame_;
  ComPtr<IOleInPlaceUIWindow> document_;
  bool inPlaceActive_ = false;
  bool uiActive_ = false;
  int eventFreezes_ = 0;
  DWORD extentX_ = kNaturalExtent;
  DWORD extentY_ = kNaturalExtent;
  VARIANT_BOOL autoSize_ = VARIANT_FALSE;
  bool dirty_ = false;
  // Where the storage persistence is in its container's save sequence, and the storage held.
  enum class StorageState { Uninitialized, Normal, NoScribble, HandsOffFromNormal, HandsOffAfterSave };
  StorageState storageState_ = StorageState::Uninitialized;
  ComPtr<IStorage> storage_;
  ComPtr<IDataAdviseHolder> dataAdvise_;  // made by the first DAdvise or EnumDAdvise
  bool sendingDataChange_ = false;
  DWORD safety_ = 0;
  bool counted_ = false;  // FinalConstruct ran: FinalRelease balances it
  // The window's drop target (BV_DRAG_DROP): registered on the control window while the host
  // wants drops and the window exists; a wish made before the window exists is kept for it.
  CDropTarget dropTarget_{&eventSource_};
  ComPtr<IAdviseSink> viewSink_;
  DWORD viewAspects_ = 0;
  DWORD viewFlags_ = 0;
  bool dropWanted_ = false;
  HWND dropWindow_ = nullptr;  // the window the target is registered on; null: none
  void RegisterDropTarget();
  void RevokeDropTarget();

  // ---- Members' state and helpers (session, settings, queries) ----
  // This control's event source; the current screen's map-view id, or -1 without a current
  // screen.
  IDrovikanEventSource* OwnEventSource();
  bool HasCurrentScreen();
  // The tab container in use, or (for a control class that is its own event source) that source.
  bool HasTabContainer() { return GetTabContainer() != nullptr || OwnEventSource() != EventSource(); }
  int CurrentScreenId();
  bool HasEmailAddress() const;
  // Puts an item into the first free entry of the current screen's user menu table (text cut to
  // 59 units); false without a current screen, without text, or with every entry used.
  bool AddUserMenuItem(LONG id, const WCHAR* text, int kind);
  void RefreshLists();
  // Every screen of every tab of the tab container in use.
  void ForEachScreen(const std::function<void(TabScreen&)>& visit);
  bool fullScreen_ = false;   // BV_FULL_SCREEN
  bool progressBar_ = false;  // BV_PROGRESS_BAR
  std::u16string deviceId_;   // SV_DEVICE_ID, at most 50 units
};
