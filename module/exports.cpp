// The entry points of the in-process server, with C linkage: class objects, the unload query and
// self-registration into the registry stand-in. Registration needs no object and no start-up.
#include <string>

#include "control/objectmap.h"
#include "control/registration.h"
#include "platform/win/module.h"

namespace {

std::u16string OwnPath() {
  WCHAR path[4096] = {};
  DWORD length = GetModuleFileNameW(GetOwnModuleHandle(), path, 4096);
  return std::u16string(path, length);
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  return GetClassObjectFromMap(ServerObjectMap(), clsid, iid, out);
}

__attribute__((visibility("default"))) HRESULT DllCanUnloadNow() {
  return ComModuleLockCount() == 0 ? S_OK : S_FALSE;
}

__attribute__((visibility("default"))) HRESULT DllRegisterServer() { return DrovikanRegisterServer(OwnPath()); }

__attribute__((visibility("default"))) HRESULT DllUnregisterServer() { return DrovikanUnregisterServer(OwnPath()); }

}  // extern "C"
