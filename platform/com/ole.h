// The interfaces between an embedded control and its container: the container's sites
// (IOleClientSite, IOleInPlaceSite, IOleInPlaceFrame) and the control's side (IOleObject,
// IOleInPlaceObject, IOleInPlaceObjectWindowless, IOleInPlaceActiveObject, IViewObject2,
// IViewObjectEx, IOleControl, ISpecifyPropertyPages, IQuickActivate), with the verbs, aspects
// and flags they take. Slots are in the order the component model fixes; the interfaces passed
// along but never called here (monikers, verb enumerators) are only named, and the data objects
// and their formats are in platform/com/datatransfer.h.
#pragma once

#include <cstdint>

#include "platform/com/dispatch.h"
#include "platform/win/window.h"

struct IMoniker;
struct IOleContainer;
struct IDataObject;
struct IEnumOLEVERB;
struct FORMATETC;
struct STGMEDIUM;
struct IEnumSTATDATA;
struct IDropTarget;
struct LOGPALETTE;
struct DVTARGETDEVICE;
struct HACCEL__;
using HACCEL = HACCEL__*;
using HOLEMENU = void*;
using USHORT = unsigned short;
using ULONG_PTR = std::uintptr_t;
struct OLEMENUGROUPWIDTHS;

// A container's sink for an object's changes; the control sends only OnViewChange, when its
// picture changed while it has no window to repaint.
struct IAdviseSink : IUnknown {
  static constexpr IID kIid = MakeGuid("0000010F-0000-0000-C000-000000000046");
  virtual void OnDataChange(FORMATETC* format, STGMEDIUM* medium) = 0;
  virtual void OnViewChange(DWORD aspect, LONG index) = 0;
  virtual void OnRename(IMoniker* moniker) = 0;
  virtual void OnSave() = 0;
  virtual void OnClose() = 0;

 protected:
  ~IAdviseSink() = default;
};

// Sizes in HIMETRIC (0.01 mm) or, where a caller says so, pixels.
struct SIZEL {
  LONG cx;
  LONG cy;
};
using RECTL = RECT;
using LPCRECTL = const RECTL*;
using BORDERWIDTHS = RECT;

inline constexpr LONG OLEIVERB_PRIMARY = 0;
inline constexpr LONG OLEIVERB_SHOW = -1;
inline constexpr LONG OLEIVERB_OPEN = -2;
inline constexpr LONG OLEIVERB_HIDE = -3;
inline constexpr LONG OLEIVERB_UIACTIVATE = -4;
inline constexpr LONG OLEIVERB_INPLACEACTIVATE = -5;
inline constexpr LONG OLEIVERB_DISCARDUNDOSTATE = -6;

inline constexpr DWORD DVASPECT_CONTENT = 1;
inline constexpr DWORD OLECLOSE_SAVEIFDIRTY = 0;
inline constexpr DWORD OLECLOSE_NOSAVE = 1;
inline constexpr DWORD OLECLOSE_PROMPTSAVE = 2;

inline constexpr DWORD OLEMISC_RECOMPOSEONRESIZE = 0x1;
inline constexpr DWORD OLEMISC_CANTLINKINSIDE = 0x10;
inline constexpr DWORD OLEMISC_INSIDEOUT = 0x80;
inline constexpr DWORD OLEMISC_ACTIVATEWHENVISIBLE = 0x100;
inline constexpr DWORD OLEMISC_SETCLIENTSITEFIRST = 0x20000;

inline constexpr HRESULT OLE_E_NOCONNECTION = MakeHresult(0x80040004u);
inline constexpr HRESULT OLE_E_ADVISENOTSUPPORTED = MakeHresult(0x80040003u);
inline constexpr HRESULT OLE_E_NOTRUNNING = MakeHresult(0x80040005u);
inline constexpr HRESULT OLE_E_INVALIDRECT = MakeHresult(0x8004000Du);
inline constexpr HRESULT OLEOBJ_E_NOVERBS = MakeHresult(0x80040180u);
inline constexpr HRESULT OLEOBJ_S_INVALIDVERB = MakeHresult(0x00040180u);
inline constexpr HRESULT DV_E_DVASPECT = MakeHresult(0x8004006Bu);
inline constexpr HRESULT VIEW_E_DRAW = MakeHresult(0x80040140u);

// What a view says of its drawing (IViewObjectEx::GetViewStatus).
inline constexpr DWORD VIEWSTATUS_OPAQUE = 0x1;
inline constexpr DWORD VIEWSTATUS_SOLIDBKGND = 0x2;

// Answers of IViewObjectEx's hit tests.
inline constexpr DWORD HITRESULT_OUTSIDE = 0;
inline constexpr DWORD HITRESULT_TRANSPARENT = 1;
inline constexpr DWORD HITRESULT_CLOSE = 2;
inline constexpr DWORD HITRESULT_HIT = 3;

// The sizing mode a container asks IViewObjectEx::GetNaturalExtent for.
inline constexpr DWORD DVEXTENT_CONTENT = 0;
inline constexpr DWORD DVEXTENT_INTEGRAL = 1;

struct DVEXTENTINFO {
  ULONG cb;
  DWORD dwExtentMode;
  SIZEL sizelProposed;
};

struct OLEINPLACEFRAMEINFO {
  UINT cb;
  BOOL fMDIApp;
  HWND hwndFrame;
  HACCEL haccel;
  UINT cAccelEntries;
};

struct CONTROLINFO {
  ULONG cb;
  HACCEL hAccel;
  USHORT cAccel;
  DWORD dwFlags;
};

struct IOleWindow : IUnknown {
  static constexpr IID kIid = MakeGuid("00000114-0000-0000-C000-000000000046");
  virtual HRESULT GetWindow(HWND* window) = 0;
  virtual HRESULT ContextSensitiveHelp(BOOL enterMode) = 0;

 protected:
  ~IOleWindow() = default;
};

struct IOleInPlaceActiveObject;

struct IOleInPlaceUIWindow : IOleWindow {
  static constexpr IID kIid = MakeGuid("00000115-0000-0000-C000-000000000046");
  virtual HRESULT GetBorder(RECT* border) = 0;
  virtual HRESULT RequestBorderSpace(const BORDERWIDTHS* widths) = 0;
  virtual HRESULT SetBorderSpace(const BORDERWIDTHS* widths) = 0;
  virtual HRESULT SetActiveObject(IOleInPlaceActiveObject* object, LPCOLESTR name) = 0;

 protected:
  ~IOleInPlaceUIWindow() = default;
};

struct IOleInPlaceFrame : IOleInPlaceUIWindow {
  static constexpr IID kIid = MakeGuid("00000116-0000-0000-C000-000000000046");
  virtual HRESULT InsertMenus(HMENU shared, OLEMENUGROUPWIDTHS* widths) = 0;
  virtual HRESULT SetMenu(HMENU shared, HOLEMENU descriptor, HWND activeObject) = 0;
  virtual HRESULT RemoveMenus(HMENU shared) = 0;
  virtual HRESULT SetStatusText(LPCOLESTR text) = 0;
  virtual HRESULT EnableModeless(BOOL enable) = 0;
  virtual HRESULT TranslateAccelerator(MSG* message, WORD id) = 0;

 protected:
  ~IOleInPlaceFrame() = default;
};

struct IOleClientSite : IUnknown {
  static constexpr IID kIid = MakeGuid("00000118-0000-0000-C000-000000000046");
  virtual HRESULT SaveObject() = 0;
  virtual HRESULT GetMoniker(DWORD assign, DWORD which, IMoniker** moniker) = 0;
  virtual HRESULT GetContainer(IOleContainer** container) = 0;
  virtual HRESULT ShowObject() = 0;
  virtual HRESULT OnShowWindow(BOOL show) = 0;
  virtual HRESULT RequestNewObjectLayout() = 0;

 protected:
  ~IOleClientSite() = default;
};

struct IOleInPlaceSite : IOleWindow {
  static constexpr IID kIid = MakeGuid("00000119-0000-0000-C000-000000000046");
  virtual HRESULT CanInPlaceActivate() = 0;
  virtual HRESULT OnInPlaceActivate() = 0;
  virtual HRESULT OnUIActivate() = 0;
  // The frame and document window come with one reference each (either may be null); position
  // and clip in the container window's client coordinates.
  virtual HRESULT GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, RECT* position,
                                   RECT* clip, OLEINPLACEFRAMEINFO* frameInfo) = 0;
  virtual HRESULT Scroll(SIZE extent) = 0;
  virtual HRESULT OnUIDeactivate(BOOL undoable) = 0;
  virtual HRESULT OnInPlaceDeactivate() = 0;
  virtual HRESULT DiscardUndoState() = 0;
  virtual HRESULT DeactivateAndUndo() = 0;
  virtual HRESULT OnPosRectChange(const RECT* position) = 0;

 protected:
  ~IOleInPlaceSite() = default;
};

struct IOleObject : IUnknown {
  static constexpr IID kIid = MakeGuid("00000112-0000-0000-C000-000000000046");
  virtual HRESULT SetClientSite(IOleClientSite* site) = 0;
  virtual HRESULT GetClientSite(IOleClientSite** site) = 0;
  virtual HRESULT SetHostNames(LPCOLESTR application, LPCOLESTR document) = 0;
  virtual HRESULT Close(DWORD saveOption) = 0;
  virtual HRESULT SetMoniker(DWORD which, IMoniker* moniker) = 0;
  virtual HRESULT GetMoniker(DWORD assign, DWORD which, IMoniker** moniker) = 0;
  virtual HRESULT InitFromData(IDataObject* data, BOOL creation, DWORD reserved) = 0;
  virtual HRESULT GetClipboardData(DWORD reserved, IDataObject** data) = 0;
  virtual HRESULT DoVerb(LONG verb, MSG* message, IOleClientSite* site, LONG index, HWND parent,
                         const RECT* position) = 0;
  virtual HRESULT EnumVerbs(IEnumOLEVERB** verbs) = 0;
  virtual HRESULT Update() = 0;
  virtual HRESULT IsUpToDate() = 0;
  virtual HRESULT GetUserClassID(CLSID* clsid) = 0;
  virtual HRESULT GetUserType(DWORD form, LPOLESTR* userType) = 0;
  virtual HRESULT SetExtent(DWORD aspect, SIZEL* size) = 0;
  virtual HRESULT GetExtent(DWORD aspect, SIZEL* size) = 0;
  virtual HRESULT Advise(IAdviseSink* sink, DWORD* connection) = 0;
  virtual HRESULT Unadvise(DWORD connection) = 0;
  virtual HRESULT EnumAdvise(IEnumSTATDATA** advises) = 0;
  virtual HRESULT GetMiscStatus(DWORD aspect, DWORD* status) = 0;
  virtual HRESULT SetColorScheme(LOGPALETTE* palette) = 0;

 protected:
  ~IOleObject() = default;
};

struct IOleInPlaceObject : IOleWindow {
  static constexpr IID kIid = MakeGuid("00000113-0000-0000-C000-000000000046");
  virtual HRESULT InPlaceDeactivate() = 0;
  virtual HRESULT UIDeactivate() = 0;
  virtual HRESULT SetObjectRects(const RECT* position, const RECT* clip) = 0;
  virtual HRESULT ReactivateAndUndo() = 0;

 protected:
  ~IOleInPlaceObject() = default;
};

struct IOleInPlaceObjectWindowless : IOleInPlaceObject {
  static constexpr IID kIid = MakeGuid("1C2056CC-5EF4-101B-8BC8-00AA003E3B29");
  // S_OK when the object handled the message (its answer in *result), S_FALSE when the container
  // handles it.
  virtual HRESULT OnWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) = 0;
  // The drop target of a windowless object (one reference), or null.
  virtual HRESULT GetDropTarget(IDropTarget** target) = 0;

 protected:
  ~IOleInPlaceObjectWindowless() = default;
};

struct IOleInPlaceActiveObject : IOleWindow {
  static constexpr IID kIid = MakeGuid("00000117-0000-0000-C000-000000000046");
  // S_OK when the object translated the message, S_FALSE when the container dispatches it.
  virtual HRESULT TranslateAccelerator(MSG* message) = 0;
  virtual HRESULT OnFrameWindowActivate(BOOL activate) = 0;
  virtual HRESULT OnDocWindowActivate(BOOL activate) = 0;
  virtual HRESULT ResizeBorder(const RECT* border, IOleInPlaceUIWindow* window, BOOL frameWindow) = 0;
  virtual HRESULT EnableModeless(BOOL enable) = 0;

 protected:
  ~IOleInPlaceActiveObject() = default;
};

using DrawContinue = BOOL (*)(ULONG_PTR context);

struct IViewObject : IUnknown {
  static constexpr IID kIid = MakeGuid("0000010D-0000-0000-C000-000000000046");
  // Draws into draw at bounds (the DC's coordinates).
  virtual HRESULT Draw(DWORD aspect, LONG index, void* aspectInfo, DVTARGETDEVICE* device, HDC targetInfo, HDC draw,
                       LPCRECTL bounds, LPCRECTL windowBounds, DrawContinue keepGoing, ULONG_PTR context) = 0;
  virtual HRESULT GetColorSet(DWORD aspect, LONG index, void* aspectInfo, DVTARGETDEVICE* device, HDC targetInfo,
                              LOGPALETTE** colors) = 0;
  virtual HRESULT Freeze(DWORD aspect, LONG index, void* aspectInfo, DWORD* freeze) = 0;
  virtual HRESULT Unfreeze(DWORD freeze) = 0;
  virtual HRESULT SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink) = 0;
  virtual HRESULT GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) = 0;

 protected:
  ~IViewObject() = default;
};

struct IViewObject2 : IViewObject {
  static constexpr IID kIid = MakeGuid("00000127-0000-0000-C000-000000000046");
  virtual HRESULT GetExtent(DWORD aspect, LONG index, DVTARGETDEVICE* device, SIZEL* size) = 0;

 protected:
  ~IViewObject2() = default;
};

struct IViewObjectEx : IViewObject2 {
  static constexpr IID kIid = MakeGuid("3AF24292-0C96-11CE-A0CF-00AA00600AB8");
  virtual HRESULT GetRect(DWORD aspect, RECTL* rect) = 0;
  virtual HRESULT GetViewStatus(DWORD* status) = 0;
  // The point or rectangle in the coordinates of bounds; *hit is one of HITRESULT_*.
  virtual HRESULT QueryHitPoint(DWORD aspect, const RECT* bounds, POINT location, LONG closeHint, DWORD* hit) = 0;
  virtual HRESULT QueryHitRect(DWORD aspect, const RECT* bounds, const RECT* location, LONG closeHint, DWORD* hit) = 0;
  // The size in HIMETRIC the object would like for the mode and proposal in info.
  virtual HRESULT GetNaturalExtent(DWORD aspect, LONG index, DVTARGETDEVICE* device, HDC targetInfo,
                                   DVEXTENTINFO* info, SIZEL* size) = 0;

 protected:
  ~IViewObjectEx() = default;
};

struct IOleControl : IUnknown {
  static constexpr IID kIid = MakeGuid("B196B288-BAB4-101A-B69C-00AA00341D07");
  virtual HRESULT GetControlInfo(CONTROLINFO* info) = 0;
  virtual HRESULT OnMnemonic(MSG* message) = 0;
  virtual HRESULT OnAmbientPropertyChange(DISPID id) = 0;
  virtual HRESULT FreezeEvents(BOOL freeze) = 0;

 protected:
  ~IOleControl() = default;
};

// A list of GUIDs the callee allocates with CoTaskMemAlloc and the caller frees; the empty list
// is { 0, nullptr }.
struct CAUUID {
  ULONG cElems = 0;
  GUID* pElems = nullptr;
};

struct ISpecifyPropertyPages : IUnknown {
  static constexpr IID kIid = MakeGuid("B196B28B-BAB4-101A-B69C-00AA00341D07");
  virtual HRESULT GetPages(CAUUID* pages) = 0;

 protected:
  ~ISpecifyPropertyPages() = default;
};

// The container's side of a quick activation. The interfaces a control is handed here and does
// not use are only named.
struct IPropertyNotifySink;
struct IFont;
struct IOleUndoManager;
struct IBindHost;
struct IOleControlSite;
struct IServiceProvider;
struct HPALETTE__;
using OLE_COLOR = DWORD;

struct QACONTAINER {
  ULONG cbSize = sizeof(QACONTAINER);
  IOleClientSite* pClientSite = nullptr;
  IAdviseSink* pAdviseSink = nullptr;
  IPropertyNotifySink* pPropertyNotifySink = nullptr;
  IUnknown* pUnkEventSink = nullptr;
  DWORD dwAmbientFlags = 0;
  OLE_COLOR colorFore = 0;
  OLE_COLOR colorBack = 0;
  IFont* pFont = nullptr;
  IOleUndoManager* pUndoMgr = nullptr;
  DWORD dwAppearance = 0;
  LONG lcid = 0;
  HPALETTE__* hpal = nullptr;
  IBindHost* pBindHost = nullptr;
  IOleControlSite* pOleControlSite = nullptr;
  IServiceProvider* pServiceProvider = nullptr;
};

// The control's answer to a quick activation.
struct QACONTROL {
  ULONG cbSize = sizeof(QACONTROL);
  DWORD dwMiscStatus = 0;
  DWORD dwViewStatus = 0;
  DWORD dwEventCookie = 0;
  DWORD dwPropNotifyCookie = 0;
  DWORD dwPointerActivationPolicy = 0;
};

struct IQuickActivate : IUnknown {
  static constexpr IID kIid = MakeGuid("CF51ED10-62FE-11CF-BF86-00A0C9034836");
  virtual HRESULT QuickActivate(QACONTAINER* container, QACONTROL* control) = 0;
  virtual HRESULT SetContentExtent(SIZEL* size) = 0;
  virtual HRESULT GetContentExtent(SIZEL* size) = 0;

 protected:
  ~IQuickActivate() = default;
};
