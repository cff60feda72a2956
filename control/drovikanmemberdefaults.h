// DrovikanMemberDefaults: IDispatch over the IDrovikan table, and every IDrovikan member
// answering E_NOTIMPL. The control class derives from it and overrides the members of each
// family as that family is built, so a member nobody provides yet is still dispatched (and
// early-bound) in its slot.
//
// After the interface's slots come the control class's further operations, in their fixed
// order; they are not part of IDrovikan and are reached only through the class.
#pragma once

#include "control/idrovikan.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"

#define DROVIKAN_DEFAULT_MEMBER(kind, dispid, name, params) \
  HRESULT COM_CXX_NAME(kind, name) params override { return E_NOTIMPL; }

class DrovikanMemberDefaults : public DispatchImpl<IDrovikan, &DrovikanDispatchTable> {
 public:
  IDROVIKAN_MEMBERS(DROVIKAN_DEFAULT_MEMBER)

  // Further operations of the control class, in slot order after the interface. The unused
  // ones have no caller; they only keep the slots of the class.
  virtual HRESULT UnusedPair(LONG a, LONG b) { return S_OK; }
  virtual HRESULT GetNodeEventType(LONG NodeIndex, LONG* pVal) { return E_NOTIMPL; }
  // The fixed value 15000, stored when pVal is not null.
  virtual HRESULT GetFixedValue(LONG* pVal) {
    if (pVal) *pVal = 15000;
    return S_OK;
  }
  virtual HRESULT UnusedSingle(LONG a) { return S_OK; }
  virtual HRESULT UnusedPairAgain(LONG a, LONG b) { return UnusedPair(a, b); }
  virtual HRESULT SaveMapImageAs() { return E_NOTIMPL; }
  virtual HRESULT SetNewMapObjectPresets(const WCHAR* name, const WCHAR* code) { return E_NOTIMPL; }
  virtual HRESULT SetNewMapObjectHandled(VARIANT_BOOL flag) { return E_NOTIMPL; }
  virtual HRESULT WritePrintPage(LONG format, BSTR* path) { return E_NOTIMPL; }
  virtual HRESULT GetNodeSensorTemperature(LONG NodeIndex, LONG sensor, DOUBLE* pVal) { return E_NOTIMPL; }
  virtual HRESULT GetControlId(LONG* pVal) { return E_NOTIMPL; }
  virtual HRESULT IsListAlarmPktTypeAgain(TypeLib::PKT_TYPE PktType, VARIANT_BOOL* pVal) {
    return IsListAlarmPktType(PktType, pVal);
  }
  virtual HRESULT IsPopupAlarmPktTypeAgain(TypeLib::PKT_TYPE PktType, VARIANT_BOOL* pVal) {
    return IsPopupAlarmPktType(PktType, pVal);
  }

 protected:
  ~DrovikanMemberDefaults() = default;
};

#undef DROVIKAN_DEFAULT_MEMBER
#pragma GCC diagnostic pop
