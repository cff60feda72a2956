/*
 * Hosts one COM control in a window. Create makes the object, hands it the client site and asks it
 * to activate; during that call the object comes back through the site parts for its window, frame
 * and rectangle. Those answers are read live from hostWindow_ and rectangle_, so both are filled
 * in before the object exists. Close takes the same steps back and also serves as the cleanup when
 * activation fails.
 */
#include "control/embedactivex.h"

#include "platform/com/persist.h"

namespace Ax {

CEmbedActiveX::CEmbedActiveX() : clientSite_(*this), inPlaceSite_(*this), inPlaceFrame_(*this) {}

CEmbedActiveX::~CEmbedActiveX() { Close(); }

IOleObject* CEmbedActiveX::Create(CreateObject make, HWND host, int x, int y, int width, int height) {
  // The old object goes first, even if the new arguments then turn out to be unusable.
  Close();
  if (host == nullptr || make == nullptr) return nullptr;
  rectangle_ = RECT{x, y, x + width, y + height};
  hostWindow_ = host;
  IOleObject* object = nullptr;
  if (FAILED(make(IOleObject::kIid, reinterpret_cast<void**>(&object))) || object == nullptr) {
    hostWindow_ = nullptr;
    return nullptr;
  }
  // Stored before the site is handed over, so calls the object makes while activating find it, and
  // Close can release it on failure.
  object_ = object;
  object->SetClientSite(&clientSite_);
  IPersistStreamInit* persist = nullptr;
  if (SUCCEEDED(object->QueryInterface(IPersistStreamInit::kIid, reinterpret_cast<void**>(&persist))) &&
      persist != nullptr) {
    // A new object that persists through a stream expects InitNew or Load before use; there is no
    // saved state to load.
    persist->InitNew();
    persist->Release();
  }
  SIZEL extent{width, height};  // pixels: the object lays itself out in them
  object->SetExtent(DVASPECT_CONTENT, &extent);
  if (FAILED(object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, &clientSite_, 0, host, &rectangle_))) {
    Close();
    return nullptr;
  }
  return object_;
}

void CEmbedActiveX::Close() {
  if (object_ != nullptr) {
    IOleObject* object = object_;
    // Cleared first because the object may call the site while it closes: OnPosRectChange then
    // returns early, and a nested Close finds nothing to release twice.
    object_ = nullptr;
    object->Close(OLECLOSE_NOSAVE);
    // The site dies with this container: the object must not keep a pointer to it.
    object->SetClientSite(nullptr);
    object->Release();
  }
  hostWindow_ = nullptr;
}

HRESULT CEmbedActiveX::QueryInterface(REFIID iid, void** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  if (iid == IUnknown::kIid || iid == IOleClientSite::kIid) *out = static_cast<IOleClientSite*>(&clientSite_);
  if (iid == IOleInPlaceSite::kIid || iid == IOleWindow::kIid) *out = static_cast<IOleInPlaceSite*>(&inPlaceSite_);
  return *out != nullptr ? S_OK : E_NOINTERFACE;
}

// ---- the client site ------------------------------------------------------------------------

HRESULT CEmbedActiveX::ClientSite::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
  if (moniker != nullptr) *moniker = nullptr;
  return E_NOTIMPL;
}

HRESULT CEmbedActiveX::ClientSite::GetContainer(IOleContainer** container) {
  if (container != nullptr) *container = nullptr;
  return E_NOINTERFACE;
}

// ---- the in-place site ----------------------------------------------------------------------

HRESULT CEmbedActiveX::InPlaceSite::GetWindow(HWND* window) {
  if (window == nullptr) return E_POINTER;
  *window = owner_.hostWindow_;
  return S_OK;
}

// A null document tells the object that the frame window is also the document window. The clip
// equals the position, so nothing is cut off. The frame is handed out without AddRef because the
// parts count no references.
HRESULT CEmbedActiveX::InPlaceSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                                     RECT* position, RECT* clip, OLEINPLACEFRAMEINFO* frameInfo) {
  if (frame == nullptr || document == nullptr || position == nullptr || clip == nullptr || frameInfo == nullptr) {
    return E_POINTER;
  }
  *frame = &owner_.inPlaceFrame_;
  *document = nullptr;
  *position = owner_.rectangle_;
  *clip = owner_.rectangle_;
  frameInfo->fMDIApp = FALSE;
  frameInfo->hwndFrame = owner_.hostWindow_;
  frameInfo->haccel = nullptr;
  frameInfo->cAccelEntries = 0;
  return S_OK;
}

// The object only announces the rectangle it wants. It is recorded, then confirmed through
// SetObjectRects, which is the call that makes an in-place object move.
HRESULT CEmbedActiveX::InPlaceSite::OnPosRectChange(const RECT* position) {
  if (position == nullptr) return E_POINTER;
  owner_.rectangle_ = *position;
  if (owner_.object_ == nullptr) return S_OK;
  IOleInPlaceObject* inPlace = nullptr;
  if (SUCCEEDED(owner_.object_->QueryInterface(IOleInPlaceObject::kIid, reinterpret_cast<void**>(&inPlace))) &&
      inPlace != nullptr) {
    inPlace->SetObjectRects(position, position);
    inPlace->Release();
  }
  return S_OK;
}

// ---- the in-place frame ---------------------------------------------------------------------

HRESULT CEmbedActiveX::InPlaceFrame::QueryInterface(REFIID, void** out) {
  if (out != nullptr) *out = nullptr;
  return E_NOTIMPL;
}

HRESULT CEmbedActiveX::InPlaceFrame::GetWindow(HWND* window) {
  if (window == nullptr) return E_POINTER;
  *window = owner_.hostWindow_;
  return S_OK;
}

}  // namespace Ax
