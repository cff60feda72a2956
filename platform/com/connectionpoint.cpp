#include "platform/com/connectionpoint.h"

ConnectionPoint::~ConnectionPoint() {
  for (IDispatch* sink : sinks_) {
    if (sink) sink->Release();
  }
}

HRESULT ConnectionPoint::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (iid != IConnectionPoint::kIid && iid != IUnknown::kIid) return E_NOINTERFACE;
  *out = static_cast<IConnectionPoint*>(this);
  AddRef();
  return S_OK;
}

HRESULT ConnectionPoint::GetConnectionInterface(IID* iid) {
  if (!iid) return E_POINTER;
  *iid = iid_;
  return S_OK;
}

HRESULT ConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** container) {
  if (!container) return E_POINTER;
  *container = owner_;
  owner_->AddRef();
  return S_OK;
}

HRESULT ConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) {
  if (!cookie) return E_POINTER;
  *cookie = 0;
  if (!sink) return E_POINTER;
  void* p = nullptr;
  if (FAILED(sink->QueryInterface(iid_, &p)) && FAILED(sink->QueryInterface(IDispatch::kIid, &p))) {
    return CONNECT_E_CANNOTCONNECT;
  }
  auto* dispatch = static_cast<IDispatch*>(p);
  for (std::size_t i = 0; i < sinks_.size(); ++i) {
    if (!sinks_[i]) {
      sinks_[i] = dispatch;
      *cookie = static_cast<DWORD>(i + 1);
      return S_OK;
    }
  }
  sinks_.push_back(dispatch);
  *cookie = static_cast<DWORD>(sinks_.size());
  return S_OK;
}

HRESULT ConnectionPoint::Unadvise(DWORD cookie) {
  if (cookie == 0 || cookie > sinks_.size() || !sinks_[cookie - 1]) return CONNECT_E_NOCONNECTION;
  IDispatch* sink = sinks_[cookie - 1];
  sinks_[cookie - 1] = nullptr;
  sink->Release();
  return S_OK;
}

HRESULT ConnectionPoint::EnumConnections(IEnumConnections** connections) {
  if (connections) *connections = nullptr;
  return E_NOTIMPL;
}

std::size_t ConnectionPoint::SinkCount() const {
  std::size_t count = 0;
  for (IDispatch* sink : sinks_) count += sink != nullptr;
  return count;
}

HRESULT ConnectionPoint::Deliver(IDispatch* sink, DISPID dispid, VARIANT* args, UINT count) {
  DISPPARAMS params{count > 0 ? args : nullptr, nullptr, count, 0};
  VARIANT result;
  VariantInit(&result);
  HRESULT hr = sink->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &result, nullptr, nullptr);
  VariantClear(&result);
  return hr;
}
