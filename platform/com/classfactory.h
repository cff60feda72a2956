// Class objects: IClassFactory for a creatable class and the lookup of a module's object map.
// A class object is one static object per class; its reference count does not keep the module
// loaded (the host uses LockServer for that). No aggregation.
#pragma once

#include <span>

#include "platform/com/unknown.h"

struct IClassFactory : IUnknown {
  static constexpr IID kIid = MakeGuid("00000001-0000-0000-C000-000000000046");
  virtual HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** out) = 0;
  virtual HRESULT LockServer(BOOL lock) = 0;

 protected:
  ~IClassFactory() = default;
};

template <class T>
class ClassFactory final : public IClassFactory {
 public:
  static ClassFactory& Instance() {
    static ClassFactory factory;
    return factory;
  }
  HRESULT QueryInterface(REFIID iid, void** out) override {
    return QueryInterfaces<IClassFactory>(this, iid, out);
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    return CreateComInstance<T>(iid, out);
  }
  HRESULT LockServer(BOOL lock) override {
    if (lock) {
      ComModuleLock();
    } else {
      ComModuleUnlock();
    }
    return S_OK;
  }

 private:
  ClassFactory() = default;
};

// One creatable class of a module.
struct ObjectMapEntry {
  const CLSID* clsid;
  IClassFactory* (*factory)();
};

template <class T>
IClassFactory* FactoryOf() {
  return &ClassFactory<T>::Instance();
}

// DllGetClassObject over an object map: the class object of clsid asked for iid, or
// CLASS_E_CLASSNOTAVAILABLE.
inline HRESULT GetClassObjectFromMap(std::span<const ObjectMapEntry> map, REFCLSID clsid, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  for (const ObjectMapEntry& entry : map) {
    if (*entry.clsid == clsid) return entry.factory()->QueryInterface(iid, out);
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}
