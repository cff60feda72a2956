#include "control/drovikan.h"

#include "core/global.h"

CDrovikan::CDrovikan() : events_(this) {}

HRESULT CDrovikan::FinalConstruct() {
  counted_ = true;
  // Every creation counts once, also when the start-up fails: the control then lives on without
  // what the start-up provides and the host still gets it.
  return CG::GlobalInit() ? S_OK : S_FALSE;
}

void CDrovikan::FinalRelease() {
  if (counted_) CG::GlobalDispose();
  counted_ = false;
}

HRESULT CDrovikan::InternalQueryInterface(REFIID iid, void** out) {
  return QueryInterfaces<IDrovikan, IDispatch, IConnectionPointContainer>(this, iid, out);
}

HRESULT CDrovikan::EnumConnectionPoints(IEnumConnectionPoints** points) {
  if (points) *points = nullptr;
  return E_NOTIMPL;
}

HRESULT CDrovikan::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
  if (!point) return E_POINTER;
  *point = nullptr;
  if (iid != TypeLib::DIID__IDrovikanEvents) return CONNECT_E_NOCONNECTION;
  *point = &events_.Point();
  (*point)->AddRef();
  return S_OK;
}
