// Drag and drop into the window layer's windows. A window registers the drop target that takes
// what is dropped on it (RegisterDragDrop); whatever carries a drag into the process (the X
// presenter's drag-and-drop protocol, tests) hands it to the window layer through the drop entry
// point (DragEnterWindow ... DropOnWindow), which finds the registered target of the window under
// the point, or of its nearest ancestor that has one, and calls it in the usual order.
//
// The dragged data is offered by an IDataObject as text (CF_UNICODETEXT) and as a list of file
// names (CF_HDROP), both in global memory; DropData is the plain one the entry point's callers
// build, and GetDropText and GetDropFileNames read either from any data object.
//
// Thread: the UI thread (the registrations belong to it).
#pragma once

#include <string>
#include <vector>

#include "platform/com/datatransfer.h"
#include "platform/win/wintypes.h"

inline constexpr DWORD DROPEFFECT_NONE = 0;
inline constexpr DWORD DROPEFFECT_COPY = 1;
inline constexpr DWORD DROPEFFECT_MOVE = 2;
inline constexpr DWORD DROPEFFECT_LINK = 4;
inline constexpr HRESULT DRAGDROP_E_NOTREGISTERED = static_cast<HRESULT>(0x80040100L);
inline constexpr HRESULT DRAGDROP_E_ALREADYREGISTERED = static_cast<HRESULT>(0x80040101L);
inline constexpr HRESULT DRAGDROP_E_INVALIDHWND = static_cast<HRESULT>(0x80040102L);

struct POINTL {
  LONG x;
  LONG y;
};

// The file list of CF_HDROP: this header, then the names (pFiles bytes from its start), each
// ending in a zero, and one more zero after the last; fWide: the names are UTF-16.
inline constexpr CLIPFORMAT CF_HDROP = 15;
struct DROPFILES {
  DWORD pFiles;
  POINT pt;
  BOOL fNC;
  BOOL fWide;
};

// A window's drop target. point is in screen coordinates; effect comes in as the effects the
// source allows and goes out as the one the target takes.
struct IDropTarget : IUnknown {
  static constexpr IID kIid = MakeGuid("00000122-0000-0000-C000-000000000046");
  virtual HRESULT DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) = 0;
  virtual HRESULT DragOver(DWORD keyState, POINTL point, DWORD* effect) = 0;
  virtual HRESULT DragLeave() = 0;
  virtual HRESULT Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) = 0;

 protected:
  ~IDropTarget() = default;
};

// The window's target (one reference held while registered; a destroyed window's registration is
// dropped, its reference released, when it is next looked up or revoked).
HRESULT RegisterDragDrop(HWND window, IDropTarget* target);
HRESULT RevokeDragDrop(HWND window);

namespace platform {

// The text a drag offers (CF_UNICODETEXT, up to its first zero): S_OK, or S_FALSE (text emptied)
// when it offers none.
HRESULT GetDropText(IDataObject* data, std::u16string* text);
// The absolute paths a drag offers (a wide CF_HDROP): S_OK, or S_FALSE (list emptied) when it
// offers none or a list that does not hold together.
HRESULT GetDropFileNames(IDataObject* data, std::vector<std::u16string>* names);

// The text and file names a drag offers; either may be empty, and only what is there is offered.
// Nothing can be set and nobody advised.
class DropData final : public IDataObject {
 public:
  static ComPtr<IDataObject> Make(std::u16string text, std::vector<std::u16string> files);
  HRESULT QueryInterface(REFIID iid, void** out) override;
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override;
  HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override;
  HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT QueryGetData(FORMATETC* format) override;
  HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC* canonical) override;
  HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override;
  HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD* connection) override;
  HRESULT DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT EnumDAdvise(IEnumSTATDATA** advises) override;

 private:
  DropData(std::u16string text, std::vector<std::u16string> files)
      : text_(std::move(text)), files_(std::move(files)) {}
  ~DropData() = default;
  // The formats there is data for.
  std::vector<FORMATETC> Formats() const;
  ULONG references_ = 0;
  std::u16string text_;
  std::vector<std::u16string> files_;
};

// The drop entry point. topLevel is the top-level window under the pointer; point is in screen
// coordinates. Each returns the effect the target takes (DROPEFFECT_NONE where no window under
// the point has a target). A drag is entered once, moved any number of times and ends with a
// leave or a drop; entering another window leaves the previous one first.
DWORD DragEnterWindow(HWND topLevel, IDataObject* data, POINT point, DWORD keyState, DWORD allowed);
DWORD DragOverWindow(HWND topLevel, POINT point, DWORD keyState, DWORD allowed);
void DragLeaveWindow();
DWORD DropOnWindow(HWND topLevel, IDataObject* data, POINT point, DWORD keyState, DWORD allowed);

}  // namespace platform
