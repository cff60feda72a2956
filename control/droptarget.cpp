#include "control/droptarget.h"

#include "session/idrovikaneventsource.h"

HRESULT CDropTarget::QueryInterface(REFIID iid, void** out) { return QueryInterfaces<IDropTarget>(this, iid, out); }

HRESULT CDropTarget::DragEnter(IDataObject*, DWORD, POINTL, DWORD* effect) {
  if (effect != nullptr) *effect = DROPEFFECT_COPY;
  return S_OK;
}

HRESULT CDropTarget::DragOver(DWORD, POINTL, DWORD* effect) {
  if (effect != nullptr) *effect = DROPEFFECT_COPY;
  return S_OK;
}

HRESULT CDropTarget::Drop(IDataObject* data, DWORD, POINTL point, DWORD* effect) {
  if (effect != nullptr) *effect = DROPEFFECT_COPY;
  if (owner_ != nullptr) owner_->DropAtPoint(data, point.x, point.y);
  return S_OK;
}
