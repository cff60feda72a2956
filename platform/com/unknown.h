// IUnknown and what every object of the component model needs: interface identities, ordered
// QueryInterface tables, the smart pointer ComPtr, the module lock and the object life cycle.
//
// Life cycle of a class T created by CreateComInstance<T> (the class library's rules):
//   constructor -> module lock taken -> T::FinalConstruct() (S_OK and S_FALSE are success) ->
//   handed out; the last Release -> T::FinalRelease() -> destructor -> module lock given back.
//   A failing FinalConstruct also runs FinalRelease before the object is deleted, so every
//   constructed object runs FinalRelease exactly once.
// Objects are apartment objects: their reference counts belong to the creating thread. The module
// lock count is atomic and may be read from any thread (DllCanUnloadNow).
#pragma once

#include <atomic>
#include <new>
#include <tuple>
#include <utility>

#include "platform/com/guid.h"
#include "platform/com/hresult.h"

struct IUnknown {
  static constexpr IID kIid = MakeGuid("00000000-0000-0000-C000-000000000046");
  virtual HRESULT QueryInterface(REFIID iid, void** out) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  ~IUnknown() = default;
};

// Module lock: one count per live object and per LockServer(TRUE). Safe from any thread. Each
// module (the executable and every shared library) has a count of its own, as an in-process server
// answers DllCanUnloadNow for its own objects only: the count and these functions are hidden.
namespace com_detail {
__attribute__((visibility("hidden"))) inline std::atomic<LONG> g_moduleLocks{0};
}  // namespace com_detail
__attribute__((visibility("hidden"))) inline void ComModuleLock() {
  com_detail::g_moduleLocks.fetch_add(1, std::memory_order_relaxed);
}
__attribute__((visibility("hidden"))) inline void ComModuleUnlock() {
  com_detail::g_moduleLocks.fetch_sub(1, std::memory_order_relaxed);
}
__attribute__((visibility("hidden"))) inline LONG ComModuleLockCount() {
  return com_detail::g_moduleLocks.load(std::memory_order_relaxed);
}

// Owning interface pointer. Null is a valid state; every non-null pointer holds one reference.
template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(T* p) : p_(p) {  // NOLINT: implicit from a borrowed pointer, takes a reference
    if (p_) p_->AddRef();
  }
  ComPtr(const ComPtr& o) : ComPtr(o.p_) {}
  ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  ComPtr& operator=(ComPtr o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  ~ComPtr() { Reset(); }

  // Takes over a reference the caller already owns.
  static ComPtr Adopt(T* p) {
    ComPtr c;
    c.p_ = p;
    return c;
  }
  T* Detach() { return std::exchange(p_, nullptr); }
  void Reset() {
    if (T* p = std::exchange(p_, nullptr)) p->Release();
  }
  // For out-parameters: releases what is held and returns the slot to fill.
  T** Put() {
    Reset();
    return &p_;
  }
  void** PutVoid() { return reinterpret_cast<void**>(Put()); }

  T* Get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

  template <class U>
  ComPtr<U> As() const {
    ComPtr<U> out;
    if (p_) p_->QueryInterface(U::kIid, out.PutVoid());
    return out;
  }

 private:
  T* p_ = nullptr;
};

// QueryInterface tables. Entries are interfaces, or Via<I, Base> for an interface reached through
// one of several bases (IDispatch through the dual interface). IUnknown answers with the first.
template <class I, class Base>
struct Via {};

namespace com_detail {
template <class E>
struct Entry {
  using Interface = E;
  using Base = E;
};
template <class I, class B>
struct Entry<Via<I, B>> {
  using Interface = I;
  using Base = B;
};
template <class E, class Self>
IUnknown* Cast(Self* self) {
  return static_cast<typename Entry<E>::Interface*>(static_cast<typename Entry<E>::Base*>(self));
}
}  // namespace com_detail

template <class... Entries, class Self>
HRESULT QueryInterfaces(Self* self, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  IUnknown* found = nullptr;
  void* pointer = nullptr;
  auto match = [&]<class E>() {
    using Interface = typename com_detail::Entry<E>::Interface;
    if (found || iid != Interface::kIid) return;
    auto* p = static_cast<Interface*>(static_cast<typename com_detail::Entry<E>::Base*>(self));
    found = p;
    pointer = p;
  };
  (match.template operator()<Entries>(), ...);
  if (!found && iid == IUnknown::kIid) {
    using First = std::tuple_element_t<0, std::tuple<Entries...>>;
    found = com_detail::Cast<First>(self);
    pointer = found;
  }
  if (!found) return E_NOINTERFACE;
  found->AddRef();
  *out = pointer;
  return S_OK;
}

// Base of every creatable class: the default life-cycle hooks.
class ComObjectRoot {
 public:
  HRESULT FinalConstruct() { return S_OK; }
  void FinalRelease() {}
};

// The most derived class of a created object: reference count, module lock, life cycle.
// T provides InternalQueryInterface(iid, out) and derives from ComObjectRoot.
template <class T>
class ComObject final : public T {
 public:
  ComObject() { ComModuleLock(); }
  ~ComObject() { ComModuleUnlock(); }
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

  HRESULT QueryInterface(REFIID iid, void** out) override { return this->InternalQueryInterface(iid, out); }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    ULONG left = --refs_;
    if (left == 0) Destroy();
    return left;
  }

  // Runs FinalRelease and deletes; a reference taken and dropped inside FinalRelease is harmless.
  void Destroy() {
    refs_ = 1;
    this->FinalRelease();
    delete this;
  }

 private:
  ULONG refs_ = 0;
};

// Creates T, runs FinalConstruct and asks the new object for iid.
template <class T>
HRESULT CreateComInstance(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  auto* object = new (std::nothrow) ComObject<T>();
  if (!object) return E_OUTOFMEMORY;
  object->AddRef();  // keeps the object alive through FinalConstruct
  HRESULT hr = object->FinalConstruct();
  if (FAILED(hr)) {
    object->Destroy();
    return hr;
  }
  hr = object->QueryInterface(iid, out);
  object->Release();
  return hr;
}
