/*
 * Embeds an OLE control in a window, and separately draws a control into a picture. The
 * constructor makes the window, gives the control its site, starts its storage, sets its extent
 * and activates it, in that order. After that the window procedure finds the HostWindow through
 * the window's user data and passes on size changes and closing. Closing clears `embedded_` and
 * `window_`, while the reference in `object_` stays until the destructor lets it go. DrawSnapshot
 * uses none of this state and needs no window.
 */
#include "windowhost.h"

#include "platform/com/persist.h"
#include "platform/gdi/gdi.h"
#include "platform/image/cximage.h"
#include "platform/win/codepage.h"
#include "platform/win/window.h"

namespace {

constexpr WCHAR kWindowClass[] = u"DrovikanHostWindow";
// One inch is 25.4 mm, so 2540 units of 0.01 mm.
constexpr LONG kHimetricPerInch = 2540;
constexpr LONG kPixelsPerInch = 96;

}  // namespace

// The container's side: client site, in-place site and frame in one object owned by the window
// (references are not counted; it outlives the embedding).
class HostSite final : public IOleClientSite, public IOleInPlaceSite, public IOleInPlaceFrame {
 public:
  explicit HostSite(HWND window) : window_(window) {}

  // The casts matter: with several bases, each interface has its own address within the object.
  // IUnknown is answered through the IOleClientSite base, so its identity stays the same. The
  // frame interface is not found here; the control gets it from GetWindowContext.
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (iid == IUnknown::kIid || iid == IOleClientSite::kIid) *out = static_cast<IOleClientSite*>(this);
    if (iid == IOleInPlaceSite::kIid || iid == IOleWindow::kIid) *out = static_cast<IOleInPlaceSite*>(this);
    return *out != nullptr ? S_OK : E_NOINTERFACE;
  }
  // A constant instead of a count: a Release by the control cannot delete the site, which belongs
  // to the HostWindow.
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }

  HRESULT SaveObject() override { return E_NOTIMPL; }
  HRESULT GetMoniker(DWORD, DWORD, IMoniker** moniker) override {
    if (moniker != nullptr) *moniker = nullptr;
    return E_NOTIMPL;
  }
  HRESULT GetContainer(IOleContainer** container) override {
    if (container != nullptr) *container = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT ShowObject() override { return S_OK; }
  HRESULT OnShowWindow(BOOL) override { return S_OK; }
  HRESULT RequestNewObjectLayout() override { return E_NOTIMPL; }

  // One body serves both the in-place site and the frame, as both stand for the same window.
  HRESULT GetWindow(HWND* window) override {
    if (window == nullptr) return E_POINTER;
    *window = window_;
    return S_OK;
  }
  HRESULT ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

  HRESULT CanInPlaceActivate() override { return S_OK; }
  HRESULT OnInPlaceActivate() override { return S_OK; }
  HRESULT OnUIActivate() override { return S_OK; }
  // Position and clip are both the whole client area, so the control fills the window. A null
  // document window tells the control that the frame is also its document window. The accelerator
  // table is empty.
  HRESULT GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, RECT* position, RECT* clip,
                           OLEINPLACEFRAMEINFO* info) override {
    *frame = this;
    *document = nullptr;
    GetClientRect(window_, position);
    *clip = *position;
    info->fMDIApp = FALSE;
    info->hwndFrame = window_;
    info->haccel = nullptr;
    info->cAccelEntries = 0;
    return S_OK;
  }
  HRESULT Scroll(SIZE) override { return E_NOTIMPL; }
  HRESULT OnUIDeactivate(BOOL) override { return S_OK; }
  HRESULT OnInPlaceDeactivate() override { return S_OK; }
  HRESULT DiscardUndoState() override { return E_NOTIMPL; }
  HRESULT DeactivateAndUndo() override { return E_NOTIMPL; }
  HRESULT OnPosRectChange(const RECT*) override { return S_OK; }

  HRESULT GetBorder(RECT*) override { return E_NOTIMPL; }
  HRESULT RequestBorderSpace(const BORDERWIDTHS*) override { return E_NOTIMPL; }
  HRESULT SetBorderSpace(const BORDERWIDTHS*) override { return S_OK; }
  HRESULT SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }
  HRESULT InsertMenus(HMENU, OLEMENUGROUPWIDTHS*) override { return E_NOTIMPL; }
  HRESULT SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
  HRESULT RemoveMenus(HMENU) override { return E_NOTIMPL; }
  HRESULT SetStatusText(LPCOLESTR) override { return S_OK; }
  HRESULT EnableModeless(BOOL) override { return S_OK; }
  HRESULT TranslateAccelerator(MSG*, WORD) override { return E_NOTIMPL; }

 private:
  HWND window_;
};

LRESULT HostWindow::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null until WM_NCCREATE has stored the pointer, so the cases below test it before use.
  auto* self = reinterpret_cast<HostWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case WM_NCCREATE:
      SetWindowLongPtrW(window, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
      return TRUE;
    case WM_SIZE:
      // A size message that arrives during creation finds `object_` still empty, and Resize
      // returns at once.
      if (self != nullptr) self->Resize(LOWORD(static_cast<std::uintptr_t>(lParam)), HIWORD(static_cast<std::uintptr_t>(lParam)));
      return 0;
    case WM_ERASEBKGND: return 1;  // the control paints the whole client area
    case WM_CLOSE:
      // The control goes first, while its parent window is still there.
      if (self != nullptr && self->object_) {
        self->object_->Close(OLECLOSE_NOSAVE);
        // From here Open() is false and Resize does nothing. `object_` is kept, so the destructor
        // can still clear the client site and release the control.
        self->embedded_ = false;
      }
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      // Keeps the destructor from destroying a window that is already gone.
      if (self != nullptr) self->window_ = nullptr;
      return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

HostWindow::HostWindow(IUnknown* control, const std::u16string& title) {
  WNDCLASSW info{};
  // The class is registered once; a second host window finds it and skips this.
  if (!GetClassInfoW(nullptr, kWindowClass, &info)) {
    info.lpfnWndProc = &HostWindow::Proc;
    info.lpszClassName = kWindowClass;
    RegisterClassW(&info);
  }
  window_ = CreateWindowExW(0, kWindowClass, title.c_str(), WS_OVERLAPPED | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr,
                            nullptr, nullptr, this);
  if (window_ == nullptr || control == nullptr) return;
  site_ = std::make_unique<HostSite>(window_);
  if (FAILED(control->QueryInterface(IOleObject::kIid, object_.PutVoid())) || !object_) return;
  object_->SetClientSite(site_.get());
  // A second reference for the interface queries below.
  ComPtr<IOleObject> object = object_;
  ComPtr<IPersistStorage> kept = object.As<IPersistStorage>();
  // The steps run from left to right and stop at the first failure: no storage persistence, no
  // storage made, or InitNew refused. The stream branch is tried then, and it drops a storage that
  // was made but not used.
  if (kept && SUCCEEDED(CreateMemoryStorage(STGM_READWRITE, storage_.Put())) && SUCCEEDED(kept->InitNew(storage_.Get()))) {
    // The control is kept in the window's storage.
  } else if (ComPtr<IPersistStreamInit> persist = object.As<IPersistStreamInit>()) {
    storage_.Reset();
    persist->InitNew();
  }
  RECT client{};
  GetClientRect(window_, &client);
  // The extent is in HIMETRIC units (0.01 mm), the screen has 96 pixels an inch.
  SIZEL extent{client.right * kHimetricPerInch / kPixelsPerInch, client.bottom * kHimetricPerInch / kPixelsPerInch};
  object_->SetExtent(DVASPECT_CONTENT, &extent);
  // UI activation is tried only when in-place activation worked, and both have to succeed for
  // Open() to be true.
  embedded_ = SUCCEEDED(object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site_.get(), 0, window_, &client)) &&
              SUCCEEDED(object_->DoVerb(OLEIVERB_UIACTIVATE, nullptr, site_.get(), 0, window_, &client));
}

HostWindow::~HostWindow() {
  if (object_) {
    object_->Close(OLECLOSE_NOSAVE);
    object_->SetClientSite(nullptr);
    // Released here by hand because `site_` is declared after `object_` and would otherwise be
    // destroyed first, under a control still held.
    object_.Reset();
  }
  if (window_ != nullptr) DestroyWindow(window_);
}

bool HostWindow::Open() const { return window_ != nullptr && embedded_; }

void HostWindow::Resize(int width, int height) {
  // Empty sizes are ignored, so the control keeps its last rectangle.
  if (!embedded_ || !object_ || width <= 0 || height <= 0) return;
  ComPtr<IOleInPlaceObject> inPlace = object_.As<IOleInPlaceObject>();
  const RECT place{0, 0, width, height};
  if (inPlace) inPlace->SetObjectRects(&place, &place);
}

bool DrawSnapshot(IUnknown* control, int width, int height, const std::string& path, std::string& why) {
  ComPtr<IViewObject2> view;
  if (control == nullptr || FAILED(control->QueryInterface(IViewObject2::kIid, view.PutVoid())) || !view) {
    why = "the control does not draw (no IViewObject2)";
    return false;
  }
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(nullptr, width, height);
  if (dc == nullptr || bitmap == nullptr) {
    if (dc != nullptr) DeleteDC(dc);
    if (bitmap != nullptr) DeleteObject(bitmap);
    why = "no memory for the picture";
    return false;
  }
  HGDIOBJ previous = SelectObject(dc, bitmap);
  const RECTL bounds{0, 0, width, height};
  const HRESULT drawn = view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, dc, &bounds, nullptr, nullptr, 0);
  // The bitmap is taken out of the context before it is read below: GDI does not allow a selected
  // bitmap to be used freely elsewhere.
  SelectObject(dc, previous);
  DeleteDC(dc);
  bool saved = false;
  // With an empty path the drawing itself is the test, and success is reported without a file.
  if (SUCCEEDED(drawn) && path.empty()) {
    saved = true;
  } else if (SUCCEEDED(drawn)) {
    CxImage image;
    saved = image.CreateFromHBITMAP(bitmap) && image.Save(FromUtf8(path).c_str(), CXIMAGE_FORMAT_PNG);
    if (!saved) why = "the file could not be written";
  } else {
    why = "the control could not draw";
  }
  DeleteObject(bitmap);
  return saved;
}
