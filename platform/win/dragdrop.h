// Drag and drop into the window layer's windows. A window registers the drop target that takes
// what is dropped on it (RegisterDragDrop); whatever carries a drag into the process (the X
// presenter's drag-and-drop protocol, tests) hands it to the window layer through the drop entry
// point (DragEnterWindow ... DropOnWindow), which finds the registered target of the window under
// the point, or of its nearest ancestor that has one, and calls it in the usual order.
//
// The dragged data is offered by an IDataObject as text and as a list of file names; DropData is
// the plain one the entry point's callers build.
//
// Thread: the UI thread (the registrations belong to it).
#pragma once

#include <string>
#include <vector>

#include "platform/com/unknown.h"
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

// What a drag carries.
struct IDataObject : IUnknown {
  static constexpr IID kIid = MakeGuid("0000010E-0000-0000-C000-000000000046");
  // S_OK with the text when the drag offers text; S_FALSE (text emptied) when it does not.
  virtual HRESULT GetText(std::u16string* text) = 0;
  // S_OK with the absolute paths when the drag offers files; S_FALSE (list emptied) otherwise.
  virtual HRESULT GetFileNames(std::vector<std::u16string>* names) = 0;

 protected:
  ~IDataObject() = default;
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

// The text and file names a drag offers; either may be empty.
class DropData final : public IDataObject {
 public:
  static ComPtr<IDataObject> Make(std::u16string text, std::vector<std::u16string> files);
  HRESULT QueryInterface(REFIID iid, void** out) override;
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override;
  HRESULT GetText(std::u16string* text) override;
  HRESULT GetFileNames(std::vector<std::u16string>* names) override;

 private:
  DropData(std::u16string text, std::vector<std::u16string> files)
      : text_(std::move(text)), files_(std::move(files)) {}
  ~DropData() = default;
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
