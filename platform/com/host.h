// What a host program does with a component's objects, in one call each: create an object by its
// ProgID, advise an event sink on one of its connection points, call a member by name, and read
// an argument as text. EventSink is a ready sink that hands every event to a function.
//
// All of it runs on the host's UI thread: the objects made are apartment objects of the calling
// thread, and events arrive there while it pumps its messages (GetMessageW/DispatchMessageW or
// PumpMessagesUntil in platform/win/window.h).
#pragma once

#include <functional>
#include <span>
#include <string>

#include "platform/com/connectionpoint.h"
#include "platform/com/creation.h"

// CLSIDFromProgID and CoCreateInstance of an in-process server: the object's iid interface.
HRESULT CreateObjectByProgID(const WCHAR* progId, REFIID iid, void** out);

// Advises sink on the source's connection point for events (found through
// IConnectionPointContainer); the cookie is what Unadvise takes.
HRESULT Advise(IUnknown* source, REFIID events, IUnknown* sink, DWORD* cookie);
HRESULT Unadvise(IUnknown* source, REFIID events, DWORD cookie);

// Calls the member name of object (GetIDsOfNames, then Invoke) with the arguments in their
// declared order; flags is DISPATCH_METHOD, DISPATCH_PROPERTYGET or DISPATCH_PROPERTYPUT. The
// result, when wanted, receives the member's return value.
HRESULT InvokeByName(IDispatch* object, const WCHAR* name, WORD flags, std::span<const Variant> args,
                     VARIANT* result = nullptr);

// A value as text (UTF-8): numbers and booleans as VariantChangeType writes them ("True"/"False"),
// texts as they are, "" for empty and null values and for values that have no text form.
std::string VariantToUtf8(const VARIANT& value);

// An event sink for one event interface: every event reaches onEvent with its DISPID and its
// arguments in their declared order (the first declared argument first). Its reference count is
// not counted: it lives as long as its owner keeps it, which must be until it is unadvised.
class EventSink final : public IDispatch {
 public:
  using Handler = std::function<void(DISPID event, std::span<const VARIANT> args)>;
  EventSink(const IID& events, Handler onEvent) : events_(events), onEvent_(std::move(onEvent)) {}

  HRESULT QueryInterface(REFIID iid, void** out) override;
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT GetTypeInfoCount(UINT* count) override;
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID event, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override;

 private:
  IID events_;
  Handler onEvent_;
};
