#include "platform/win/dragdrop.h"

#include <iterator>
#include <map>

#include "platform/win/window.h"

namespace {

// The registered targets, each holding one reference.
std::map<HWND, IDropTarget*>& Targets() {
  static auto* targets = new std::map<HWND, IDropTarget*>();
  return *targets;
}

// The drag under way: the target it is over and what it carries.
struct CurrentDrag {
  ComPtr<IDropTarget> Target;
  ComPtr<IDataObject> Data;
};
CurrentDrag& Drag() {
  static auto* drag = new CurrentDrag();
  return *drag;
}

void DropRegistration(std::map<HWND, IDropTarget*>::iterator at) {
  IDropTarget* target = at->second;
  Targets().erase(at);
  target->Release();
}

// Registrations of windows that were destroyed without revoking them.
void SweepDestroyed() {
  for (auto at = Targets().begin(); at != Targets().end();) {
    auto next = std::next(at);
    if (!IsWindow(at->first)) {
      if (Drag().Target.Get() == at->second) Drag().Target.Reset();
      DropRegistration(at);
    }
    at = next;
  }
}

// The registered target of the deepest window under the point, or of its nearest ancestor.
IDropTarget* TargetAt(HWND topLevel, POINT screen) {
  SweepDestroyed();
  if (topLevel == nullptr || !IsWindow(topLevel)) return nullptr;
  POINT client = screen;
  ScreenToClient(topLevel, &client);
  for (HWND window = ChildWindowFromPointDeep(topLevel, &client); window != nullptr; window = GetParent(window)) {
    const auto found = Targets().find(window);
    if (found != Targets().end()) return found->second;
  }
  return nullptr;
}

void LeaveCurrent() {
  CurrentDrag& drag = Drag();
  if (drag.Target) drag.Target->DragLeave();
  drag.Target.Reset();
}

// Moves the drag onto the target (leaving the one before, entering this one); the effect taken.
DWORD EnterTarget(IDropTarget* target, POINT point, DWORD keyState, DWORD allowed) {
  CurrentDrag& drag = Drag();
  if (drag.Target.Get() == target) return allowed;
  LeaveCurrent();
  if (target == nullptr) return DROPEFFECT_NONE;
  DWORD effect = allowed;
  if (FAILED(target->DragEnter(drag.Data.Get(), keyState, POINTL{point.x, point.y}, &effect))) return DROPEFFECT_NONE;
  drag.Target = target;
  return effect;
}

}  // namespace

HRESULT RegisterDragDrop(HWND window, IDropTarget* target) {
  if (target == nullptr) return E_INVALIDARG;
  if (window == nullptr || !IsWindow(window)) return DRAGDROP_E_INVALIDHWND;
  SweepDestroyed();
  if (Targets().contains(window)) return DRAGDROP_E_ALREADYREGISTERED;
  target->AddRef();
  Targets()[window] = target;
  return S_OK;
}

HRESULT RevokeDragDrop(HWND window) {
  const auto found = Targets().find(window);
  if (found == Targets().end()) return DRAGDROP_E_NOTREGISTERED;
  if (Drag().Target.Get() == found->second) LeaveCurrent();
  DropRegistration(found);
  return S_OK;
}

namespace platform {

ComPtr<IDataObject> DropData::Make(std::u16string text, std::vector<std::u16string> files) {
  return ComPtr<IDataObject>(new DropData(std::move(text), std::move(files)));
}

HRESULT DropData::QueryInterface(REFIID iid, void** out) { return QueryInterfaces<IDataObject>(this, iid, out); }

ULONG DropData::Release() {
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

HRESULT DropData::GetText(std::u16string* text) {
  if (text == nullptr) return E_POINTER;
  *text = text_;
  return text_.empty() ? S_FALSE : S_OK;
}

HRESULT DropData::GetFileNames(std::vector<std::u16string>* names) {
  if (names == nullptr) return E_POINTER;
  *names = files_;
  return files_.empty() ? S_FALSE : S_OK;
}

DWORD DragEnterWindow(HWND topLevel, IDataObject* data, POINT point, DWORD keyState, DWORD allowed) {
  LeaveCurrent();
  Drag().Data = data;
  return EnterTarget(TargetAt(topLevel, point), point, keyState, allowed);
}

DWORD DragOverWindow(HWND topLevel, POINT point, DWORD keyState, DWORD allowed) {
  IDropTarget* target = TargetAt(topLevel, point);
  if (target == nullptr || target != Drag().Target.Get()) return EnterTarget(target, point, keyState, allowed);
  DWORD effect = allowed;
  if (FAILED(target->DragOver(keyState, POINTL{point.x, point.y}, &effect))) return DROPEFFECT_NONE;
  return effect;
}

void DragLeaveWindow() {
  LeaveCurrent();
  Drag().Data.Reset();
}

DWORD DropOnWindow(HWND topLevel, IDataObject* data, POINT point, DWORD keyState, DWORD allowed) {
  CurrentDrag& drag = Drag();
  if (data != nullptr) drag.Data = data;
  IDropTarget* target = TargetAt(topLevel, point);
  DWORD effect = target != nullptr ? EnterTarget(target, point, keyState, allowed) : DROPEFFECT_NONE;
  if (target != nullptr && drag.Target.Get() == target) {
    // The target is held across its own Drop, which may revoke it.
    ComPtr<IDropTarget> hold = drag.Target;
    drag.Target.Reset();
    effect = allowed;
    if (FAILED(hold->Drop(drag.Data.Get(), keyState, POINTL{point.x, point.y}, &effect))) effect = DROPEFFECT_NONE;
  } else {
    LeaveCurrent();
  }
  drag.Data.Reset();
  return effect;
}

}  // namespace platform
