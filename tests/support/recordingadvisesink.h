// An advise sink that records what it is told: each data change with the format and what the
// medium held (its kind and, for global memory, the bytes), and each view change's aspect and
// index. Its reference
// count is counted, not owned: it lives on the test's stack and tests read References() to see
// that a holder let it go.
#pragma once

#include <functional>
#include <vector>

#include "platform/com/datatransfer.h"

class RecordingAdviseSink final : public IAdviseSink {
 public:
  struct DataChange {
    FORMATETC format;
    DWORD tymed;
    std::vector<BYTE> bytes;  // the HGLOBAL medium's bytes; empty for any other medium
  };
  struct ViewChange {
    DWORD aspect;
    LONG index;
    bool operator==(const ViewChange&) const = default;
  };
  std::vector<DataChange> dataChanges;
  std::vector<ViewChange> viewChanges;
  // Runs inside OnDataChange, after the change is recorded (to unadvise from there, say).
  std::function<void()> onDataChange;

  HRESULT QueryInterface(REFIID iid, void** out) override {
    *out = iid == IUnknown::kIid || iid == IAdviseSink::kIid ? this : nullptr;
    if (*out == nullptr) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override { return --refs_; }
  ULONG References() const { return refs_; }

  void OnDataChange(FORMATETC* format, STGMEDIUM* medium) override {
    DataChange change{*format, medium->tymed, {}};
    if (medium->tymed == TYMED_HGLOBAL) {
      if (const auto* bytes = static_cast<const BYTE*>(GlobalLock(medium->hGlobal))) {
        change.bytes.assign(bytes, bytes + GlobalSize(medium->hGlobal));
        GlobalUnlock(medium->hGlobal);
      }
    }
    dataChanges.push_back(std::move(change));
    if (onDataChange) onDataChange();
  }
  void OnViewChange(DWORD aspect, LONG index) override { viewChanges.push_back({aspect, index}); }
  void OnRename(IMoniker*) override {}
  void OnSave() override {}
  void OnClose() override {}

 private:
  ULONG refs_ = 0;
};
