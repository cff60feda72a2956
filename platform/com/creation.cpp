#include "platform/com/creation.h"

#include <dlfcn.h>

#include <map>
#include <mutex>
#include <string>

#include "platform/registry/registry.h"
#include "platform/win/codepage.h"

namespace {

std::optional<std::u16string> DefaultText(const std::u16string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
  WCHAR text[1024] = {};
  DWORD size = sizeof text - sizeof(WCHAR);
  DWORD type = 0;
  LSTATUS status = RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS || type != REG_SZ) return std::nullopt;
  text[size / sizeof(WCHAR)] = 0;
  return std::u16string(text);
}

struct Libraries {
  std::mutex lock;
  std::map<std::string, void*> open;  // path -> dlopen handle
};

Libraries& TheLibraries() {
  static Libraries* libraries = new Libraries();  // process lifetime
  return *libraries;
}

void* OpenLibrary(const std::string& path) {
  Libraries& libraries = TheLibraries();
  std::lock_guard<std::mutex> guard(libraries.lock);
  auto it = libraries.open.find(path);
  if (it != libraries.open.end()) return it->second;
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle) libraries.open.emplace(path, handle);
  return handle;
}

}  // namespace

HRESULT CLSIDFromProgID(const WCHAR* progId, CLSID* clsid) {
  if (!progId || !clsid) return E_INVALIDARG;
  std::u16string name = progId;
  // A version-independent ProgID names its current version; a short chain, never a loop.
  for (int hop = 0; hop < 4; ++hop) {
    std::optional<std::u16string> current = DefaultText(name + u"\\CurVer");
    if (!current || current->empty() || *current == name) break;
    name = *current;
  }
  std::optional<std::u16string> text = DefaultText(name + u"\\CLSID");
  if (!text) return CO_E_CLASSSTRING;
  std::optional<GUID> parsed = ParseGuid(*text);
  if (!parsed) return CO_E_CLASSSTRING;
  *clsid = *parsed;
  return S_OK;
}

HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void*, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!(context & CLSCTX_INPROC_SERVER)) return REGDB_E_CLASSNOTREG;
  std::optional<std::u16string> path = DefaultText(u"CLSID\\" + FormatGuid(clsid) + u"\\InprocServer32");
  if (!path || path->empty()) return REGDB_E_CLASSNOTREG;
  void* library = OpenLibrary(ToUtf8(*path));
  if (!library) return CO_E_DLLNOTFOUND;
  auto getClassObject = reinterpret_cast<DllGetClassObjectProc>(::dlsym(library, "DllGetClassObject"));
  if (!getClassObject) return CO_E_ERRORINDLL;
  return getClassObject(clsid, iid, out);
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  ComPtr<IClassFactory> factory;
  HRESULT hr = CoGetClassObject(clsid, context, nullptr, IClassFactory::kIid, factory.PutVoid());
  if (FAILED(hr)) return hr;
  return factory->CreateInstance(outer, iid, out);
}

void CoFreeUnusedLibraries() {
  Libraries& libraries = TheLibraries();
  std::lock_guard<std::mutex> guard(libraries.lock);
  for (auto it = libraries.open.begin(); it != libraries.open.end();) {
    auto canUnload = reinterpret_cast<DllCanUnloadNowProc>(::dlsym(it->second, "DllCanUnloadNow"));
    if (canUnload && canUnload() == S_OK) {
      ::dlclose(it->second);
      it = libraries.open.erase(it);
    } else {
      ++it;
    }
  }
}
