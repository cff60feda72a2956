/*
 * Routes a drag over a top-level window to the drop target registered for the window under the
 * pointer, and provides the data object that carries dropped text and file names. A drag starts
 * with DragEnterWindow, which stores the data; each DragOverWindow looks the target up again and
 * switches targets when it changed; DropOnWindow or DragLeaveWindow ends the drag and lets the
 * data go. The registrations and the current drag are process-wide and kept without a lock, so
 * these calls must not overlap. GetDropText and GetDropFileNames are the reading side: they accept
 * any IDataObject and copy what it renders.
 */
#include "platform/win/dragdrop.h"

#include <cstring>
#include <iterator>
#include <map>

#include "platform/win/window.h"

namespace {

// The registered targets, each holding one reference.
std::map<HWND, IDropTarget*>& Targets() {
  // Never destroyed, so no target is released during static destruction, when its own code may no
  // longer be usable.
  static auto* targets = new std::map<HWND, IDropTarget*>();
  return *targets;
}

// The drag under way: the target it is over and what it carries.
struct CurrentDrag {
  // Set only once DragEnter has succeeded, so a target stored here is one that is owed a DragLeave
  // or a Drop.
  ComPtr<IDropTarget> Target;
  // Kept while the drag moves between targets, because each newly entered one is given it.
  ComPtr<IDataObject> Data;
};
CurrentDrag& Drag() {
  static auto* drag = new CurrentDrag();
  return *drag;
}

// The pointer is copied out first because erasing invalidates the iterator. The entry goes before
// the reference does, so the map never holds a pointer it no longer owns.
void DropRegistration(std::map<HWND, IDropTarget*>::iterator at) {
  IDropTarget* target = at->second;
  Targets().erase(at);
  target->Release();
}

// Registrations of windows that were destroyed without revoking them.
void SweepDestroyed() {
  for (auto at = Targets().begin(); at != Targets().end();) {
    // Taken before the entry can be erased; erasing from a map leaves the other iterators valid.
    auto next = std::next(at);
    if (!IsWindow(at->first)) {
      // The window is gone, so the drag forgets its target without a DragLeave.
      if (Drag().Target.Get() == at->second) Drag().Target.Reset();
      DropRegistration(at);
    }
    at = next;
  }
}

// The registered target of the deepest window under the point, or of its nearest ancestor.
IDropTarget* TargetAt(HWND topLevel, POINT screen) {
  // Destroyed windows are noticed only here and in RegisterDragDrop; until then their targets keep
  // their reference. The pointer returned below is borrowed from the map.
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

// Does nothing when no target is entered, so callers need not check. The data stays, since the
// drag may go on to another target.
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
  // Goes in as the effects the source allows and comes out as the target's choice.
  DWORD effect = allowed;
  // A target that refuses entry is not stored, so the next DragOverWindow over it tries DragEnter
  // again.
  if (FAILED(target->DragEnter(drag.Data.Get(), keyState, POINTL{point.x, point.y}, &effect))) return DROPEFFECT_NONE;
  drag.Target = target;
  return effect;
}

}  // namespace

HRESULT RegisterDragDrop(HWND window, IDropTarget* target) {
  if (target == nullptr) return E_INVALIDARG;
  if (window == nullptr || !IsWindow(window)) return DRAGDROP_E_INVALIDHWND;
  SweepDestroyed();
  // A second target is refused rather than swapped in; the window must be revoked first.
  if (Targets().contains(window)) return DRAGDROP_E_ALREADYREGISTERED;
  // This reference belongs to the map entry and is given back by DropRegistration.
  target->AddRef();
  Targets()[window] = target;
  return S_OK;
}

HRESULT RevokeDragDrop(HWND window) {
  const auto found = Targets().find(window);
  if (found == Targets().end()) return DRAGDROP_E_NOTREGISTERED;
  // A target revoked while the drag is over it still gets its DragLeave. During its own Drop it is
  // no longer the current one, so revoking itself there sends none.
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
  // The count is kept in a local because the member is gone after the delete.
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

namespace {

// A global block holding bytes, or null without memory.
HGLOBAL CopyToGlobal(const void* bytes, std::size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  void* to = GlobalLock(block);
  if (to == nullptr) {
    if (block != nullptr) GlobalFree(block);
    return nullptr;
  }
  std::memcpy(to, bytes, size);
  GlobalUnlock(block);
  return block;
}

// The names one after the other, each with its zero, and one more zero.
std::u16string NameList(const std::vector<std::u16string>& files) {
  std::u16string list;
  for (const std::u16string& name : files) {
    list += name;
    list += u'\0';
  }
  list += u'\0';
  return list;
}

// The bytes of a format's HGLOBAL rendering; empty when there is none.
std::vector<BYTE> GlobalData(IDataObject* data, CLIPFORMAT format) {
  if (data == nullptr) return {};
  FORMATETC asked{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium;
  if (FAILED(data->GetData(&asked, &medium))) return {};
  std::vector<BYTE> bytes;
  if (medium.tymed == TYMED_HGLOBAL) {
    if (const auto* from = static_cast<const BYTE*>(GlobalLock(medium.hGlobal))) {
      // GlobalSize may exceed the size asked for at allocation, so the copy can end in extra
      // bytes; the readers stop at the zeros instead of relying on the length.
      bytes.assign(from, from + GlobalSize(medium.hGlobal));
      GlobalUnlock(medium.hGlobal);
    }
  }
  // After a successful GetData the medium is the caller's to free, also when it is of a kind not
  // read here.
  ReleaseStgMedium(&medium);
  return bytes;
}

// UTF-16 units from bytes (an odd last byte is dropped), up to the first zero.
std::u16string WideText(const BYTE* bytes, std::size_t size) {
  std::u16string text(size / 2, u'\0');
  if (!text.empty()) std::memcpy(text.data(), bytes, text.size() * 2);
  // Without a zero, find gives npos and substr keeps the whole text.
  return text.substr(0, text.find(u'\0'));
}

}  // namespace

// Lists a format only when there is content for it. QueryGetData applies the same conditions, and
// the two must be changed together.
std::vector<FORMATETC> DropData::Formats() const {
  std::vector<FORMATETC> formats;
  if (!text_.empty()) formats.push_back({CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL});
  if (!files_.empty()) formats.push_back({CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL});
  return formats;
}

HRESULT DropData::QueryGetData(FORMATETC* format) {
  if (format == nullptr) return E_INVALIDARG;
  const bool offered = (format->cfFormat == CF_UNICODETEXT && !text_.empty()) ||
                       (format->cfFormat == CF_HDROP && !files_.empty());
  if (!offered) return DV_E_FORMATETC;
  if (format->dwAspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
  if (format->lindex != -1) return DV_E_LINDEX;
  // tymed is a set of bits: a caller may accept several media, and it is enough that HGLOBAL is
  // among them.
  return (format->tymed & TYMED_HGLOBAL) != 0 ? S_OK : DV_E_TYMED;
}

HRESULT DropData::GetData(FORMATETC* format, STGMEDIUM* medium) {
  if (format == nullptr || medium == nullptr) return E_INVALIDARG;
  *medium = STGMEDIUM{};
  // Past this check the format is one of the two offered, which is why a plain else can stand for
  // CF_HDROP below.
  if (const HRESULT hr = QueryGetData(format); FAILED(hr)) return hr;
  HGLOBAL block = nullptr;
  if (format->cfFormat == CF_UNICODETEXT) {
    // One unit more than the text, for the terminator: "ab" takes 6 bytes.
    block = CopyToGlobal(text_.c_str(), (text_.size() + 1) * sizeof(char16_t));
  } else {
    const std::u16string list = NameList(files_);
    std::vector<BYTE> bytes(sizeof(DROPFILES) + list.size() * sizeof(char16_t));
    // The first member is the offset of the name list, which follows the header directly; the last
    // marks the names as UTF-16.
    const DROPFILES header{sizeof(DROPFILES), POINT{0, 0}, FALSE, TRUE};
    std::memcpy(bytes.data(), &header, sizeof header);
    std::memcpy(bytes.data() + sizeof header, list.data(), list.size() * sizeof(char16_t));
    block = CopyToGlobal(bytes.data(), bytes.size());
  }
  if (block == nullptr) return E_OUTOFMEMORY;
  medium->tymed = TYMED_HGLOBAL;
  medium->hGlobal = block;
  return S_OK;
}

HRESULT DropData::GetCanonicalFormatEtc(FORMATETC*, FORMATETC* canonical) {
  if (canonical == nullptr) return E_INVALIDARG;
  canonical->ptd = nullptr;
  return DATA_S_SAMEFORMATETC;
}

HRESULT DropData::EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) {
  if (formats == nullptr) return E_POINTER;
  *formats = nullptr;
  if (direction != DATADIR_GET) return E_NOTIMPL;
  const std::vector<FORMATETC> offered = Formats();
  return CreateFormatEnumerator(offered, formats);
}

HRESULT DropData::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD* connection) {
  if (connection != nullptr) *connection = 0;
  return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT DropData::EnumDAdvise(IEnumSTATDATA** advises) {
  if (advises != nullptr) *advises = nullptr;
  return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT GetDropText(IDataObject* data, std::u16string* text) {
  if (text == nullptr) return E_POINTER;
  const std::vector<BYTE> bytes = GlobalData(data, CF_UNICODETEXT);
  *text = WideText(bytes.data(), bytes.size());
  // S_FALSE passes SUCCEEDED, so a caller that needs text must compare with S_OK.
  return text->empty() ? S_FALSE : S_OK;
}

HRESULT GetDropFileNames(IDataObject* data, std::vector<std::u16string>* names) {
  if (names == nullptr) return E_POINTER;
  names->clear();
  const std::vector<BYTE> bytes = GlobalData(data, CF_HDROP);
  DROPFILES header{};
  if (bytes.size() < sizeof header) return S_FALSE;
  std::memcpy(&header, bytes.data(), sizeof header);
  // The offset comes from the data's source. The lower bound keeps the list clear of the header;
  // the upper one keeps the subtraction below from wrapping around. Lists of single-byte names are
  // not read.
  if (!header.fWide || header.pFiles < sizeof header || header.pFiles > bytes.size()) return S_FALSE;
  std::u16string list((bytes.size() - header.pFiles) / 2, u'\0');
  std::memcpy(list.data(), bytes.data() + header.pFiles, list.size() * 2);
  // Names up to the empty one; a list without its closing zero holds only the names it ended.
  for (std::size_t start = 0; start < list.size();) {
    // For a 0 b c 0 0 the rounds find ends at 1 and 4, giving "a" and "bc"; the third starts and
    // ends at 5, the empty name that closes the list.
    const std::size_t end = list.find(u'\0', start);
    if (end == std::u16string::npos || end == start) break;
    names->push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return names->empty() ? S_FALSE : S_OK;
}

DWORD DragEnterWindow(HWND topLevel, IDataObject* data, POINT point, DWORD keyState, DWORD allowed) {
  // A drag that was never ended is left first, while its own data is still in place. The new data
  // must be stored before EnterTarget, which hands it to DragEnter.
  LeaveCurrent();
  Drag().Data = data;
  return EnterTarget(TargetAt(topLevel, point), point, keyState, allowed);
}

DWORD DragOverWindow(HWND topLevel, POINT point, DWORD keyState, DWORD allowed) {
  IDropTarget* target = TargetAt(topLevel, point);
  if (target == nullptr || target != Drag().Target.Get()) return EnterTarget(target, point, keyState, allowed);
  DWORD effect = allowed;
  // A failed DragOver does not end the visit: the target stays current and is asked again on the
  // next move.
  if (FAILED(target->DragOver(keyState, POINTL{point.x, point.y}, &effect))) return DROPEFFECT_NONE;
  return effect;
}

void DragLeaveWindow() {
  LeaveCurrent();
  Drag().Data.Reset();
}

DWORD DropOnWindow(HWND topLevel, IDataObject* data, POINT point, DWORD keyState, DWORD allowed) {
  CurrentDrag& drag = Drag();
  // Null keeps the data given to DragEnterWindow.
  if (data != nullptr) drag.Data = data;
  IDropTarget* target = TargetAt(topLevel, point);
  // The drop may land on a target the last move did not reach, so that one is entered first. If it
  // refuses, it does not become current and gets no Drop.
  DWORD effect = target != nullptr ? EnterTarget(target, point, keyState, allowed) : DROPEFFECT_NONE;
  if (target != nullptr && drag.Target.Get() == target) {
    // The target is held across its own Drop, which may revoke it.
    ComPtr<IDropTarget> hold = drag.Target;
    // Cleared before the call because Drop takes the place of DragLeave.
    drag.Target.Reset();
    effect = allowed;
    if (FAILED(hold->Drop(drag.Data.Get(), keyState, POINTL{point.x, point.y}, &effect))) effect = DROPEFFECT_NONE;
  } else {
    LeaveCurrent();
  }
  // Released only after Drop has returned, as the target reads the data during that call.
  drag.Data.Reset();
  return effect;
}

}  // namespace platform
