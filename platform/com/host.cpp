/*
 * Folds the several COM calls behind each host task into one function that stops at the first
 * failing HRESULT. Advise and Unadvise both reach the connection point through FindPoint.
 * InvokeByName and EventSink::Invoke each reverse the argument array, one on the way out and one
 * on the way in, so callers and handlers both work in declared order.
 */
#include "platform/com/host.h"

#include <vector>

#include "platform/win/codepage.h"

HRESULT CreateObjectByProgID(const WCHAR* progId, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  CLSID clsid{};
  HRESULT hr = CLSIDFromProgID(progId, &clsid);
  if (FAILED(hr)) return hr;
  return CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, out);
}

namespace {

// The null test on source here also serves Advise and Unadvise, which pass theirs on unchecked.
HRESULT FindPoint(IUnknown* source, REFIID events, ComPtr<IConnectionPoint>& point) {
  if (!source) return E_POINTER;
  ComPtr<IConnectionPointContainer> container;
  HRESULT hr = source->QueryInterface(IConnectionPointContainer::kIid, container.PutVoid());
  if (FAILED(hr)) return hr;
  return container->FindConnectionPoint(events, point.Put());
}

}  // namespace

HRESULT Advise(IUnknown* source, REFIID events, IUnknown* sink, DWORD* cookie) {
  if (!cookie) return E_POINTER;
  *cookie = 0;
  ComPtr<IConnectionPoint> point;
  HRESULT hr = FindPoint(source, events, point);
  return FAILED(hr) ? hr : point->Advise(sink, cookie);
}

HRESULT Unadvise(IUnknown* source, REFIID events, DWORD cookie) {
  ComPtr<IConnectionPoint> point;
  HRESULT hr = FindPoint(source, events, point);
  return FAILED(hr) ? hr : point->Unadvise(cookie);
}

HRESULT InvokeByName(IDispatch* object, const WCHAR* name, WORD flags, std::span<const Variant> args,
                     VARIANT* result) {
  if (!object || !name) return E_POINTER;
  // LPOLESTR is a pointer to writable text, so the name is copied rather than cast from const.
  std::u16string member = name;
  LPOLESTR names[] = {member.data()};
  DISPID id = DISPID_UNKNOWN;
  HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  if (FAILED(hr)) return hr;
  std::vector<Variant> reversed(args.rbegin(), args.rend());  // Invoke takes the last one first
  // A property put must label its new value with this id. Named ids pair with the front of the
  // argument array, where reversal has put the last declared argument: {index, value} becomes
  // {value, index}, and the one id labels value.
  DISPID put = DISPID_PROPERTYPUT;
  const bool isPut = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
  DISPPARAMS params{reversed.data(), isPut ? &put : nullptr, static_cast<UINT>(reversed.size()), isPut ? 1u : 0u};
  return object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, nullptr, nullptr);
}

std::string VariantToUtf8(const VARIANT& value) {
  // SysStringLen supplies the length, so text after an embedded null is kept.
  if (value.vt == VT_BSTR) return value.bstrVal ? ToUtf8(std::u16string_view(value.bstrVal, SysStringLen(value.bstrVal))) : "";
  Variant text;
  if (FAILED(VariantChangeType(&text, &value, VARIANT_ALPHABOOL, VT_BSTR)) || !text.bstrVal) return "";
  return ToUtf8(std::u16string_view(text.bstrVal, SysStringLen(text.bstrVal)));
}

HRESULT EventSink::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // The event interface is answered with the IDispatch pointer because its events arrive through
  // Invoke.
  if (iid != IUnknown::kIid && iid != IDispatch::kIid && iid != events_) return E_NOINTERFACE;
  *out = static_cast<IDispatch*>(this);
  return S_OK;
}

HRESULT EventSink::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT EventSink::Invoke(DISPID event, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) {
  std::vector<VARIANT> declared;
  if (params) {
    // Decrementing inside the test keeps the unsigned index in range: cArgs 2 visits 1, then 0,
    // and cArgs 0 visits nothing.
    for (UINT i = params->cArgs; i-- > 0;) declared.push_back(params->rgvarg[i]);
  }
  if (onEvent_) onEvent_(event, declared);
  return S_OK;
}
