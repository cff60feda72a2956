// An event sink for tests: answers IDispatch (and an optional event IID), records each Invoke
// with copies of its arguments in declared order, and can run a hook inside the call.
#pragma once

#include <functional>
#include <vector>

#include "platform/com/dispatch.h"

class RecordingSink final : public IDispatch {
 public:
  struct Call {
    DISPID dispid;
    WORD flags;
    LCID lcid;
    bool namedArgs;
    std::vector<Variant> args;  // declared order (the reverse of rgvarg)
  };

  explicit RecordingSink(IID eventIid = IID_NULL) : eventIid_(eventIid) {}

  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid == IUnknown::kIid || iid == IDispatch::kIid || (iid == eventIid_ && iid != IID_NULL)) {
      *out = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID dispid, REFIID, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                 UINT*) override {
    Call call{dispid, flags, lcid, params->cNamedArgs != 0 || params->rgdispidNamedArgs != nullptr, {}};
    for (UINT i = params->cArgs; i-- > 0;) {
      Variant copy;
      VariantCopy(&copy, &params->rgvarg[i]);
      call.args.push_back(copy);
    }
    calls.push_back(std::move(call));
    if (onInvoke) onInvoke(dispid);
    return result;
  }

  ULONG refs = 0;  // the sink lives on the test's stack; the count only shows who holds it
  HRESULT result = S_OK;
  std::function<void(DISPID)> onInvoke;
  std::vector<Call> calls;

 private:
  IID eventIid_;
};
