// CDropTarget: the control window's drop target. Every drag over the control is taken as a copy;
// a drop hands the point to the control's DropAtPoint service, which gives it to the map pane
// under it (the vehicles near the point reach the host as DragDropOnNode). What is dragged is not
// read.
//
// A member of the control object: it lives and dies with the control, so Release never frees it.
// Borrows the control's event source. UI thread only.
#pragma once

#include <atomic>

#include "platform/win/dragdrop.h"

class IDrovikanEventSource;

class CDropTarget final : public IDropTarget {
 public:
  explicit CDropTarget(IDrovikanEventSource* owner) : owner_(owner) {}

  HRESULT QueryInterface(REFIID iid, void** out) override;
  ULONG AddRef() override { return static_cast<ULONG>(++references_); }
  ULONG Release() override { return static_cast<ULONG>(--references_); }
  HRESULT DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;
  HRESULT DragOver(DWORD keyState, POINTL point, DWORD* effect) override;
  HRESULT DragLeave() override { return S_OK; }
  HRESULT Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;

 private:
  IDrovikanEventSource* owner_;
  std::atomic<LONG> references_{0};
};
