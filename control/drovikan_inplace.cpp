// The control as a container embeds it: client site, in-place and UI activation, deactivation,
// the extent, drawing into the container's DC and the control information.
#include "control/drovikan.h"
#include "control/typelib.h"

namespace {

// Carries the control through its life inside an OLE container. The container hands over a site,
// then DoVerb leads to InPlaceActivate, which creates the window, and on to UIActivate, which
// takes the focus. InPlaceDeactivate undoes both stages in reverse order. The flags inPlaceActive_
// and uiActive_ record the stage reached, and frame_, document_ and inPlaceSite_ are held between
// activation and deactivation. Extent and view changes are reported through SendOnDataChange and
// the view sink.
constexpr LONG kUseOwnPosition = -1000001;  // below OnDraw's limit: the control's own position
// Tells the container to activate the control as soon as it is visible and to call SetClientSite
// before it loads any state. OLEMISC_RECOMPOSEONRESIZE goes with SetExtent, which announces a new
// picture after a size change.
constexpr DWORD kMiscStatus = OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT |
                              OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST;

}  // namespace

// ---- IOleObject --------------------------------------------------------------------------------

HRESULT CDrovikan::SetClientSite(IOleClientSite* site) {
  // A null site is accepted and detaches the control from its container, so users of clientSite_
  // test it first.
  clientSite_ = site;
  return S_OK;
}

HRESULT CDrovikan::GetClientSite(IOleClientSite** site) {
  if (site == nullptr) return E_POINTER;
  *site = clientSite_.Get();
  // The caller receives its own reference and has to release it, as COM requires of an interface
  // handed out.
  if (*site != nullptr) (*site)->AddRef();
  return S_OK;
}

HRESULT CDrovikan::SetHostNames(LPCOLESTR, LPCOLESTR) { return S_OK; }

HRESULT CDrovikan::Close(DWORD saveOption) {
  // The save comes before the deactivation and needs all three: the save-if-dirty option, a
  // changed control and a client site.
  if (saveOption == OLECLOSE_SAVEIFDIRTY && dirty_ && clientSite_) clientSite_->SaveObject();
  InPlaceDeactivate();
  return S_OK;
}

HRESULT CDrovikan::SetMoniker(DWORD, IMoniker*) { return E_NOTIMPL; }

HRESULT CDrovikan::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
  // The out pointer is nulled even though the call fails, because COM callers may look at it after
  // an error.
  if (moniker != nullptr) *moniker = nullptr;
  return E_NOTIMPL;
}

HRESULT CDrovikan::InitFromData(IDataObject*, BOOL, DWORD) { return E_NOTIMPL; }

HRESULT CDrovikan::GetClipboardData(DWORD, IDataObject** data) {
  if (data != nullptr) *data = nullptr;
  return E_NOTIMPL;
}

// Brings the control to the stage the verb asks for. The window message and the index are ignored;
// the site, parent and position matter just for the activating verbs.
HRESULT CDrovikan::DoVerb(LONG verb, MSG*, IOleClientSite* site, LONG, HWND parent, const RECT* position) {
  switch (verb) {
    case OLEIVERB_INPLACEACTIVATE: return InPlaceActivate(site, parent, position);
    case OLEIVERB_PRIMARY:
    case OLEIVERB_SHOW:
    case OLEIVERB_UIACTIVATE: {
      // UIActivate refuses to run unless the control is in-place active, so that stage comes first
      // and its failure is returned as it is.
      const HRESULT hr = InPlaceActivate(site, parent, position);
      return FAILED(hr) ? hr : UIActivate();
    }
    case OLEIVERB_HIDE:
      // Hiding gives up the UI but keeps the control in-place active with its window, so a later
      // InPlaceActivate merely shows it again.
      UIDeactivate();
      if (window_ != nullptr) ShowWindow(window_, SW_HIDE);
      return S_OK;
    case OLEIVERB_DISCARDUNDOSTATE: return S_OK;
    // An unknown positive verb gets a success code that reports it as invalid, and an unhandled
    // negative one gets an error: 3 gives OLEOBJ_S_INVALIDVERB, OLEIVERB_OPEN (-2) gives
    // E_NOTIMPL.
    default: return verb > 0 ? OLEOBJ_S_INVALIDVERB : E_NOTIMPL;
  }
}

// The site is the one given to DoVerb, else the client site; it must be an in-place site. The
// window is made inside the site's window (or parent) at the site's position.
HRESULT CDrovikan::InPlaceActivate(IOleClientSite* site, HWND parent, const RECT* position) {
  // A repeated activation ignores the new site, parent and position and just makes the window
  // visible.
  if (inPlaceActive_) {
    if (window_ != nullptr) ShowWindow(window_, SW_SHOW);
    return S_OK;
  }
  IOleClientSite* from = site != nullptr ? site : clientSite_.Get();
  if (from == nullptr) return E_UNEXPECTED;
  ComPtr<IOleInPlaceSite> inPlace;
  if (FAILED(from->QueryInterface(IOleInPlaceSite::kIid, inPlace.PutVoid())) || !inPlace) return E_NOINTERFACE;
  // A site refuses with S_FALSE, which FAILED would let pass, hence the comparison with S_OK.
  if (inPlace->CanInPlaceActivate() != S_OK) return E_FAIL;
  inPlace->OnInPlaceActivate();
  inPlaceSite_ = inPlace;
  // Set before the window exists so that InPlaceDeactivate can undo a failed creation below. With
  // the flag still false it would return at once and the site would never hear
  // OnInPlaceDeactivate.
  inPlaceActive_ = true;

  HWND container = nullptr;
  if (FAILED(inPlace->GetWindow(&container)) || container == nullptr) container = parent;
  RECT place = position != nullptr ? *position : RECT{};
  RECT clip = place;
  // The structure's size must be filled in before the call, as the site may check it.
  OLEINPLACEFRAMEINFO frameInfo{sizeof(OLEINPLACEFRAMEINFO), FALSE, nullptr, nullptr, 0};
  frame_.Reset();
  document_.Reset();
  // The site's rectangle counts only when it has an area. If it answers 0, 0, 0, 0 and the caller
  // passed 10, 10, 210, 110, the branch below takes the caller's 200 by 100.
  if (SUCCEEDED(inPlace->GetWindowContext(frame_.Put(), document_.Put(), &place, &clip, &frameInfo)) &&
      place.right > place.left && place.bottom > place.top) {
    // The site's rectangles hold.
  } else if (position != nullptr) {
    place = clip = *position;
  }
  // Without a container or a window the activation is rolled back in full, including the notice
  // already given to the site.
  if (container == nullptr || CreateControlWindow(container, place) == nullptr) {
    InPlaceDeactivate();
    return E_FAIL;
  }
  SetObjectRects(&place, &clip);
  ShowWindow(window_, SW_SHOW);
  if (clientSite_) clientSite_->ShowObject();
  return S_OK;
}

// Can be called repeatedly: the site, frame and document are told once per activation, while the
// focus is set on every successful call.
HRESULT CDrovikan::UIActivate() {
  if (!inPlaceActive_) return E_UNEXPECTED;
  if (!uiActive_) {
    // Set before the calls to the container, so a call that comes back into UIActivate from them
    // skips this block.
    uiActive_ = true;
    if (inPlaceSite_) inPlaceSite_->OnUIActivate();
    if (frame_) frame_->SetActiveObject(this, nullptr);
    if (document_) document_->SetActiveObject(this, nullptr);
    // A null border space tells the frame that the control brings no toolbars of its own.
    if (frame_) frame_->SetBorderSpace(nullptr);
  }
  if (window_ != nullptr) SetFocus(window_);
  return S_OK;
}

void CDrovikan::SetControlFocus(bool grab) {
  if (!inPlaceActive_ || window_ == nullptr) return;
  if (!grab) {
    // Giving up the focus hands it to the parent window but leaves the UI active.
    if (HWND parent = GetParent(window_)) SetFocus(parent);
  } else if (!uiActive_) {
    UIActivate();
  } else {
    SetFocus(window_);
  }
}

HRESULT CDrovikan::EnumVerbs(IEnumOLEVERB** verbs) {
  if (verbs != nullptr) *verbs = nullptr;
  return OLEOBJ_E_NOVERBS;
}

HRESULT CDrovikan::Update() { return S_OK; }
HRESULT CDrovikan::IsUpToDate() { return S_OK; }

HRESULT CDrovikan::GetUserClassID(CLSID* clsid) {
  if (clsid == nullptr) return E_POINTER;
  *clsid = TypeLib::CLSID_Drovikan;
  return S_OK;
}

HRESULT CDrovikan::GetUserType(DWORD, LPOLESTR* userType) {
  if (userType != nullptr) *userType = nullptr;
  return E_NOTIMPL;
}

// Sizes are in HIMETRIC units, 2540 to the inch, so a control two inches wide has cx 5080.
HRESULT CDrovikan::SetExtent(DWORD aspect, SIZEL* size) {
  if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
  if (size == nullptr) return E_POINTER;
  // Negative sizes are refused here because the members are unsigned: a cast -1 would become
  // 4294967295.
  if (size->cx < 0 || size->cy < 0) return E_INVALIDARG;
  // Compared before the members are overwritten. Setting the same size again neither marks the
  // control dirty nor sends a notice.
  const bool resized = static_cast<DWORD>(size->cx) != extentX_ || static_cast<DWORD>(size->cy) != extentY_;
  extentX_ = static_cast<DWORD>(size->cx);
  extentY_ = static_cast<DWORD>(size->cy);
  if (resized) {
    dirty_ = true;
    SendOnDataChange();  // the picture is recomposed at the new size
  }
  return S_OK;
}

HRESULT CDrovikan::GetExtent(DWORD aspect, SIZEL* size) {
  if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
  if (size == nullptr) return E_POINTER;
  size->cx = static_cast<LONG>(extentX_);
  size->cy = static_cast<LONG>(extentY_);
  return S_OK;
}

// Refuses connections and returns 0 as the connection number, which is why Unadvise has none to
// end.
HRESULT CDrovikan::Advise(IAdviseSink*, DWORD* connection) {
  if (connection != nullptr) *connection = 0;
  return OLE_E_ADVISENOTSUPPORTED;
}
HRESULT CDrovikan::Unadvise(DWORD) { return OLE_E_NOCONNECTION; }
HRESULT CDrovikan::EnumAdvise(IEnumSTATDATA** advises) {
  if (advises != nullptr) *advises = nullptr;
  return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT CDrovikan::GetMiscStatus(DWORD aspect, DWORD* status) {
  if (status == nullptr) return E_POINTER;
  *status = aspect == DVASPECT_CONTENT ? kMiscStatus : 0;
  return aspect == DVASPECT_CONTENT ? S_OK : DV_E_DVASPECT;
}

HRESULT CDrovikan::SetColorScheme(LOGPALETTE*) { return E_NOTIMPL; }

// ---- IOleWindow, IOleInPlaceObject --------------------------------------------------------------

HRESULT CDrovikan::GetWindow(HWND* window) {
  if (window == nullptr) return E_POINTER;
  *window = window_;
  // Before activation and after deactivation there is no window: the caller gets a null handle
  // together with E_FAIL.
  return window_ != nullptr ? S_OK : E_FAIL;
}

HRESULT CDrovikan::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }

HRESULT CDrovikan::InPlaceDeactivate() {
  if (!inPlaceActive_) return S_OK;
  // Runs first because it still needs the frame, document and site, which are released below.
  UIDeactivate();
  // Cleared before the window is destroyed, so a call that re-enters during the destruction
  // returns at once.
  inPlaceActive_ = false;
  DestroyControlWindow();
  // Moved into a local, which keeps the site alive for the last call while the member is already
  // empty.
  ComPtr<IOleInPlaceSite> site = std::move(inPlaceSite_);
  frame_.Reset();
  document_.Reset();
  if (site) site->OnInPlaceDeactivate();
  return S_OK;
}

HRESULT CDrovikan::UIDeactivate() {
  if (!uiActive_) return S_OK;
  uiActive_ = false;
  if (document_) document_->SetActiveObject(nullptr, nullptr);
  if (frame_) frame_->SetActiveObject(nullptr, nullptr);
  // FALSE says that no undo state is kept, which fits ReactivateAndUndo not being implemented.
  if (inPlaceSite_) inPlaceSite_->OnUIDeactivate(FALSE);
  return S_OK;
}

HRESULT CDrovikan::ReactivateAndUndo() { return E_NOTIMPL; }

// ---- IOleInPlaceObjectWindowless ------------------------------------------------------------

HRESULT CDrovikan::OnWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (result == nullptr) return E_POINTER;
  *result = 0;
  // S_FALSE tells the container that the message was not handled. With a window the message is
  // sent on to it and its result returned.
  if (window_ == nullptr) return S_FALSE;
  *result = SendMessageW(window_, message, wParam, lParam);
  return S_OK;
}

HRESULT CDrovikan::GetDropTarget(IDropTarget** target) {
  if (target == nullptr) return E_POINTER;
  *target = nullptr;
  return E_NOTIMPL;
}

// ---- IOleInPlaceActiveObject ------------------------------------------------------------------

HRESULT CDrovikan::TranslateAccelerator(MSG*) { return S_FALSE; }
HRESULT CDrovikan::OnFrameWindowActivate(BOOL) { return S_OK; }
HRESULT CDrovikan::OnDocWindowActivate(BOOL) { return S_OK; }
HRESULT CDrovikan::ResizeBorder(const RECT*, IOleInPlaceUIWindow*, BOOL) { return S_OK; }
HRESULT CDrovikan::EnableModeless(BOOL) { return S_OK; }

// ---- IViewObject2 ---------------------------------------------------------------------------

HRESULT CDrovikan::Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC draw, LPCRECTL bounds, LPCRECTL,
                        DrawContinue, ULONG_PTR) {
  if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
  if (draw == nullptr) return E_INVALIDARG;
  // A container may leave out the bounds when the control is in-place active. The left value then
  // tells OnDraw to use the control's own position; an inactive control has none, so the call
  // fails.
  if (bounds == nullptr) return inPlaceActive_ ? OnDraw(draw, RECT{kUseOwnPosition, 0, 0, 0}) : E_INVALIDARG;
  if (bounds->right <= bounds->left || bounds->bottom <= bounds->top) return E_INVALIDARG;
  return OnDraw(draw, *bounds);
}

HRESULT CDrovikan::GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE** colors) {
  if (colors != nullptr) *colors = nullptr;
  return S_FALSE;  // no particular palette
}

HRESULT CDrovikan::Freeze(DWORD, LONG, void*, DWORD* freeze) {
  if (freeze != nullptr) *freeze = 0;
  return E_NOTIMPL;
}
HRESULT CDrovikan::Unfreeze(DWORD) { return E_NOTIMPL; }
// Holds one sink at a time, so a new one replaces the old. A null sink also zeroes the aspects and
// flags, and GetAdvise then reports no connection.
HRESULT CDrovikan::SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink) {
  viewSink_ = sink;
  viewAspects_ = sink != nullptr ? aspects : 0;
  viewFlags_ = sink != nullptr ? flags : 0;
  return S_OK;
}

HRESULT CDrovikan::GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) {
  if (aspects != nullptr) *aspects = viewAspects_;
  if (flags != nullptr) *flags = viewFlags_;
  if (sink != nullptr) {
    *sink = viewSink_.Get();
    if (*sink != nullptr) (*sink)->AddRef();
  }
  return S_OK;
}

void CDrovikan::NotifyViewChange() {
  // The view sink is told only if it asked for the content aspect; -1 stands for the whole view.
  // The data notice below is sent in either case.
  if (viewSink_ && (viewAspects_ & DVASPECT_CONTENT) != 0) viewSink_->OnViewChange(DVASPECT_CONTENT, -1);
  SendOnDataChange();
}

HRESULT CDrovikan::GetExtent(DWORD aspect, LONG, DVTARGETDEVICE*, SIZEL* size) {
  return GetExtent(aspect, size);
}

// ---- IViewObjectEx ---------------------------------------------------------------------------

HRESULT CDrovikan::GetRect(DWORD, RECTL* rect) {
  if (rect == nullptr) return E_POINTER;
  return E_NOTIMPL;  // one drawing for the whole content, no aspect of its own size
}

// Opaque with a solid background means the container need not paint anything behind the control.
HRESULT CDrovikan::GetViewStatus(DWORD* status) {
  if (status == nullptr) return E_POINTER;
  *status = VIEWSTATUS_OPAQUE | VIEWSTATUS_SOLIDBKGND;
  return S_OK;
}

HRESULT CDrovikan::QueryHitPoint(DWORD aspect, const RECT* bounds, POINT location, LONG, DWORD* hit) {
  if (hit == nullptr || bounds == nullptr) return E_POINTER;
  *hit = HITRESULT_OUTSIDE;
  if (aspect != DVASPECT_CONTENT) return E_FAIL;
  // The right and bottom edges lie outside: with bounds 0, 0, 100, 50 the point 99, 49 hits and
  // 100, 49 does not.
  if (PtInRect(bounds, location)) *hit = HITRESULT_HIT;
  return S_OK;
}

HRESULT CDrovikan::QueryHitRect(DWORD aspect, const RECT* bounds, const RECT* location, LONG, DWORD* hit) {
  if (hit == nullptr || bounds == nullptr || location == nullptr) return E_POINTER;
  *hit = HITRESULT_OUTSIDE;
  if (aspect != DVASPECT_CONTENT) return E_FAIL;
  RECT common{};
  // Rectangles that merely share an edge have no common area and count as outside. The
  // intersection itself is not used.
  if (IntersectRect(&common, bounds, location)) *hit = HITRESULT_HIT;
  return S_OK;
}

HRESULT CDrovikan::GetNaturalExtent(DWORD aspect, LONG, DVTARGETDEVICE*, HDC, DVEXTENTINFO* info, SIZEL* size) {
  if (info == nullptr || size == nullptr) return E_POINTER;
  // A natural size exists for the content mode alone; a container that proposes a size of its own
  // is turned down.
  if (aspect != DVASPECT_CONTENT || info->dwExtentMode != DVEXTENT_CONTENT) return E_NOTIMPL;
  size->cx = static_cast<LONG>(kNaturalExtent);
  size->cy = static_cast<LONG>(kNaturalExtent);
  return S_OK;
}

// ---- IOleControl ----------------------------------------------------------------------------

HRESULT CDrovikan::GetControlInfo(CONTROLINFO* info) {
  if (info == nullptr) return E_POINTER;
  // The caller states the structure's size in cb, and a smaller one could not hold the fields
  // written below.
  if (info->cb < sizeof(CONTROLINFO)) return E_INVALIDARG;
  info->hAccel = nullptr;
  info->cAccel = 0;
  info->dwFlags = 0;
  return S_OK;
}

HRESULT CDrovikan::OnMnemonic(MSG*) { return E_NOTIMPL; }
HRESULT CDrovikan::OnAmbientPropertyChange(DISPID) { return S_OK; }

HRESULT CDrovikan::FreezeEvents(BOOL freeze) {
  // Freezes nest: after TRUE, TRUE, FALSE the count is 1 and events are still frozen. An extra
  // FALSE at 0 leaves it at 0, so it cannot cancel a later freeze.
  eventFreezes_ += freeze ? 1 : (eventFreezes_ > 0 ? -1 : 0);
  return S_OK;
}

// ---- ISpecifyPropertyPages, IQuickActivate -----------------------------------------------------

HRESULT CDrovikan::GetPages(CAUUID* pages) {
  // Succeeds with an empty list, which tells the container that there are no property pages.
  if (pages == nullptr) return E_POINTER;
  *pages = CAUUID{};
  return S_OK;
}

// Does in one call what a container otherwise does in several: sets the site, connects the view
// and event sinks and reads both status values.
HRESULT CDrovikan::QuickActivate(QACONTAINER* container, QACONTROL* control) {
  if (container == nullptr || control == nullptr) return E_POINTER;
  if (container->cbSize < sizeof(QACONTAINER) || control->cbSize < sizeof(QACONTROL)) return E_INVALIDARG;
  *control = QACONTROL{};
  HRESULT result = SetClientSite(container->pClientSite);
  if (FAILED(result)) return result;
  if (container->pAdviseSink != nullptr) SetAdvise(DVASPECT_CONTENT, 0, container->pAdviseSink);
  // A failed event connection does not fail the activation: the cookie stays 0, which tells the
  // container that it has no connection to end.
  if (container->pUnkEventSink != nullptr && FAILED(events_.Point().Advise(container->pUnkEventSink, &control->dwEventCookie)))
    control->dwEventCookie = 0;
  GetMiscStatus(DVASPECT_CONTENT, &control->dwMiscStatus);
  GetViewStatus(&control->dwViewStatus);
  return S_OK;
}

HRESULT CDrovikan::SetContentExtent(SIZEL* size) { return SetExtent(DVASPECT_CONTENT, size); }

HRESULT CDrovikan::GetContentExtent(SIZEL* size) { return GetExtent(DVASPECT_CONTENT, size); }
