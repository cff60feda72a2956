// Connection points: how an object raises events on the sinks its host advised.
//
// ConnectionPoint is a part of its owner object (not created on its own): its reference count is
// the owner's. The sink list is an array of entries; Advise fills the first empty entry or
// appends one and returns the entry's number + 1 as the cookie; Unadvise releases the sink and
// empties its entry. Sinks are held as IDispatch and called by DISPID only.
//
// Firing (Fire): the entry count is read once at the start; each pass re-reads entry i, skips it
// when it is empty or no longer inside the list (a sink unadvised meanwhile), holds a reference on
// the sink for the call, builds the arguments afresh, calls Invoke(dispid, IID_NULL,
// LOCALE_USER_DEFAULT, DISPATCH_METHOD, arguments, result, no exception info, no argument error)
// and clears the result and the arguments. A failing sink does not stop the loop; the result is
// the last Invoke's HRESULT (S_OK without sinks). When the arguments cannot be built (out of
// memory), the loop stops there with that HRESULT. Sinks advised during a delivery beyond the
// first n entries are not called for it. UI thread only (apartment objects).
#pragma once

#include <vector>

#include "platform/com/dispatch.h"

struct IConnectionPointContainer;
struct IEnumConnections;
struct IEnumConnectionPoints;

struct IConnectionPoint : IUnknown {
  static constexpr IID kIid = MakeGuid("B196B286-BAB4-101A-B69C-00AA00341D07");
  virtual HRESULT GetConnectionInterface(IID* iid) = 0;
  virtual HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) = 0;
  virtual HRESULT Advise(IUnknown* sink, DWORD* cookie) = 0;
  virtual HRESULT Unadvise(DWORD cookie) = 0;
  virtual HRESULT EnumConnections(IEnumConnections** connections) = 0;

 protected:
  ~IConnectionPoint() = default;
};

struct IConnectionPointContainer : IUnknown {
  static constexpr IID kIid = MakeGuid("B196B284-BAB4-101A-B69C-00AA00341D07");
  virtual HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) = 0;
  virtual HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) = 0;

 protected:
  ~IConnectionPointContainer() = default;
};

class ConnectionPoint final : public IConnectionPoint {
 public:
  // owner: the object this point belongs to; it outlives the point.
  ConnectionPoint(IConnectionPointContainer* owner, const IID& eventIid) : owner_(owner), iid_(eventIid) {}
  ~ConnectionPoint();
  ConnectionPoint(const ConnectionPoint&) = delete;
  ConnectionPoint& operator=(const ConnectionPoint&) = delete;

  HRESULT QueryInterface(REFIID iid, void** out) override;
  ULONG AddRef() override { return owner_->AddRef(); }
  ULONG Release() override { return owner_->Release(); }
  HRESULT GetConnectionInterface(IID* iid) override;
  HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override;
  // The sink must answer the event interface's IID or IDispatch; else CONNECT_E_CANNOTCONNECT.
  HRESULT Advise(IUnknown* sink, DWORD* cookie) override;
  HRESULT Unadvise(DWORD cookie) override;
  HRESULT EnumConnections(IEnumConnections** connections) override;

  const IID& EventIid() const { return iid_; }
  // Advised sinks (entries that are not empty).
  std::size_t SinkCount() const;

  // Delivers one event. build(VARIANT* args) fills `count` VARIANTs already initialised, the last
  // declared argument in args[0], and returns S_OK or the failure that ends the delivery.
  template <class Build>
  HRESULT Fire(DISPID dispid, UINT count, Build&& build);

 private:
  HRESULT Deliver(IDispatch* sink, DISPID dispid, VARIANT* args, UINT count);

  IConnectionPointContainer* owner_;
  IID iid_;
  std::vector<IDispatch*> sinks_;
};

template <class Build>
HRESULT ConnectionPoint::Fire(DISPID dispid, UINT count, Build&& build) {
  HRESULT last = S_OK;
  const std::size_t n = sinks_.size();
  std::vector<VARIANT> args(count);
  for (std::size_t i = 0; i < n; ++i) {
    if (i >= sinks_.size() || !sinks_[i]) continue;
    ComPtr<IDispatch> sink(sinks_[i]);
    for (VARIANT& a : args) VariantInit(&a);
    HRESULT built = build(args.data());
    if (FAILED(built)) {
      for (VARIANT& a : args) VariantClear(&a);
      return built;
    }
    last = Deliver(sink.Get(), dispid, args.data(), count);
    for (VARIANT& a : args) VariantClear(&a);
  }
  return last;
}

// Event arguments: the C++ values the firing operations take, as the VARIANT types the event
// interfaces declare. Texts are borrowed zero-terminated wide texts, copied into a new BSTR per
// delivery; a null text travels as a null BSTR.
namespace event_detail {
inline HRESULT Put(VARIANT& v, LONG value) {
  v.vt = VT_I4;
  v.lVal = value;
  return S_OK;
}
inline HRESULT Put(VARIANT& v, LONGLONG value) {
  v.vt = VT_I8;
  v.llVal = value;
  return S_OK;
}
inline HRESULT Put(VARIANT& v, DOUBLE value) {
  v.vt = VT_R8;
  v.dblVal = value;
  return S_OK;
}
inline HRESULT Put(VARIANT& v, VARIANT_BOOL value) {
  v.vt = VT_BOOL;
  v.boolVal = value;
  return S_OK;
}
inline HRESULT Put(VARIANT& v, const WCHAR* text) {
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(text);
  return text && !v.bstrVal ? E_OUTOFMEMORY : S_OK;
}
template <class E>
  requires std::is_enum_v<E>
HRESULT Put(VARIANT& v, E value) {
  return Put(v, static_cast<LONG>(value));
}
}  // namespace event_detail

// Fires one event with typed arguments in declared order.
template <class... A>
HRESULT FireEvent(ConnectionPoint& point, DISPID dispid, const A&... args) {
  constexpr UINT kCount = sizeof...(A);
  return point.Fire(dispid, kCount, [&](VARIANT* slots) {
    HRESULT hr = S_OK;
    UINT index = kCount;
    ((hr = SUCCEEDED(hr) ? event_detail::Put(slots[--index], args) : hr), ...);
    return hr;
  });
}
