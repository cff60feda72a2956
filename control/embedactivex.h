// A minimal in-place container: one embedded control activated in place in a window the caller
// owns. The container is at once the object's client site, its in-place site and its in-place
// frame; the parts are views of the container that count no references (the container's life is
// its owner's).
//
// The container holds one reference to the embedded object until Close (or its destructor),
// which closes the object without saving and takes the site back from it. UI thread only.
#pragma once

#include "platform/com/ole.h"

namespace Ax {

// Makes the object to embed and answers the asked interface (CreateComInstance<T> fits).
using CreateObject = HRESULT (*)(REFIID iid, void** out);

class CEmbedActiveX {
 public:
  CEmbedActiveX();
  virtual ~CEmbedActiveX();
  CEmbedActiveX(const CEmbedActiveX&) = delete;
  CEmbedActiveX& operator=(const CEmbedActiveX&) = delete;

  // Creates the object and activates it in place in host at {x, y, x + width, y + height}: client
  // site, InitNew when it persists through a stream, the extent in pixels, then the in-place
  // verb. The object (the container keeps the reference; the caller gets none), or null when
  // there is no host window, the object cannot be made or does not activate (nothing is kept
  // then). One object at a time: a second Create closes the first.
  IOleObject* Create(CreateObject make, HWND host, int x, int y, int width, int height);
  // Closes the object without saving and lets it go; nothing when none is held.
  void Close();
  IOleObject* Object() const { return object_; }
  HWND HostWindow() const { return hostWindow_; }
  const RECT& Rectangle() const { return rectangle_; }

  // IUnknown and IOleClientSite give the client-site part, IOleInPlaceSite (and IOleWindow) the
  // in-place-site part; anything else null and E_NOINTERFACE. No reference is counted.
  virtual HRESULT QueryInterface(REFIID iid, void** out);

 private:
  class ClientSite final : public IOleClientSite {
   public:
    explicit ClientSite(CEmbedActiveX& owner) : owner_(owner) {}
    HRESULT QueryInterface(REFIID iid, void** out) override { return owner_.QueryInterface(iid, out); }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT SaveObject() override { return E_NOTIMPL; }
    HRESULT GetMoniker(DWORD, DWORD, IMoniker** moniker) override;
    HRESULT GetContainer(IOleContainer** container) override;
    HRESULT ShowObject() override { return S_OK; }
    HRESULT OnShowWindow(BOOL) override { return S_OK; }
    HRESULT RequestNewObjectLayout() override { return E_NOTIMPL; }

   private:
    CEmbedActiveX& owner_;
  };

  class InPlaceFrame final : public IOleInPlaceFrame {
   public:
    explicit InPlaceFrame(CEmbedActiveX& owner) : owner_(owner) {}
    HRESULT QueryInterface(REFIID, void** out) override;
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT GetWindow(HWND* window) override;
    HRESULT ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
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
    CEmbedActiveX& owner_;
  };

  class InPlaceSite final : public IOleInPlaceSite {
   public:
    explicit InPlaceSite(CEmbedActiveX& owner) : owner_(owner) {}
    HRESULT QueryInterface(REFIID iid, void** out) override { return owner_.QueryInterface(iid, out); }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT GetWindow(HWND* window) override;
    HRESULT ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    HRESULT CanInPlaceActivate() override { return S_OK; }
    HRESULT OnInPlaceActivate() override { return S_OK; }
    HRESULT OnUIActivate() override { return S_OK; }
    HRESULT GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, RECT* position, RECT* clip,
                             OLEINPLACEFRAMEINFO* frameInfo) override;
    HRESULT Scroll(SIZE) override { return E_NOTIMPL; }
    HRESULT OnUIDeactivate(BOOL) override { return S_OK; }
    HRESULT OnInPlaceDeactivate() override { return S_OK; }
    HRESULT DiscardUndoState() override { return E_NOTIMPL; }
    HRESULT DeactivateAndUndo() override { return E_NOTIMPL; }
    HRESULT OnPosRectChange(const RECT* position) override;

   private:
    CEmbedActiveX& owner_;
  };

  IOleObject* object_ = nullptr;
  ClientSite clientSite_;
  InPlaceSite inPlaceSite_;
  InPlaceFrame inPlaceFrame_;
  HWND hostWindow_ = nullptr;
  RECT rectangle_{};
};

}  // namespace Ax
