// Shared by the tests of the shared library: a registry file of its own in a temporary folder,
// a dump of the registry tree, and the library's entry points found with dlsym.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/com/creation.h"
#include "platform/registry/registry.h"
#include "platform/win/codepage.h"

namespace ModuleTest {

inline std::string LibraryPath() { return std::string(DROVIKAN_BINARY_DIR) + "/libdrovikan.so"; }

// The four exports, looked up in the library as a host would: the library is loaded while this
// lives.
struct Exports {
  Exports() {
    handle = ::dlopen(LibraryPath().c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return;
    getClassObject = reinterpret_cast<DllGetClassObjectProc>(::dlsym(handle, "DllGetClassObject"));
    canUnloadNow = reinterpret_cast<DllCanUnloadNowProc>(::dlsym(handle, "DllCanUnloadNow"));
    registerServer = reinterpret_cast<HRESULT (*)()>(::dlsym(handle, "DllRegisterServer"));
    unregisterServer = reinterpret_cast<HRESULT (*)()>(::dlsym(handle, "DllUnregisterServer"));
  }
  ~Exports() {
    if (handle) ::dlclose(handle);
  }
  Exports(const Exports&) = delete;
  Exports& operator=(const Exports&) = delete;
  void* handle = nullptr;
  DllGetClassObjectProc getClassObject = nullptr;
  DllCanUnloadNowProc canUnloadNow = nullptr;
  HRESULT (*registerServer)() = nullptr;
  HRESULT (*unregisterServer)() = nullptr;
};

// Every key below the key, depth first in creation order, with its REG_SZ values:
//   Key\Sub
//     @ = default
//     Name = text
inline void DumpKey(HKEY key, const std::string& path, std::string& out) {
  out += path + "\n";
  for (DWORD i = 0;; ++i) {
    WCHAR name[256];
    DWORD nameLength = 256, type = 0, size = 0;
    BYTE data[2048];
    size = sizeof data;
    if (RegEnumValueW(key, i, name, &nameLength, nullptr, &type, data, &size) != ERROR_SUCCESS) break;
    std::u16string text;
    if (type == REG_SZ) text.assign(reinterpret_cast<const WCHAR*>(data), size / sizeof(WCHAR));
    while (!text.empty() && text.back() == 0) text.pop_back();
    out += "  " + (nameLength == 0 ? std::string("@") : ToUtf8(std::u16string(name, nameLength))) + " = " +
           ToUtf8(text) + "\n";
  }
  for (DWORD i = 0;; ++i) {
    WCHAR name[256];
    DWORD nameLength = 256;
    if (RegEnumKeyExW(key, i, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    HKEY child = nullptr;
    std::u16string childName(name, nameLength);
    if (RegOpenKeyExW(key, childName.c_str(), 0, KEY_READ, &child) != ERROR_SUCCESS) continue;
    DumpKey(child, path + "\\" + ToUtf8(childName), out);
    RegCloseKey(child);
  }
}

inline std::string DumpClassesRoot() {
  std::string out;
  DumpKey(HKEY_CLASSES_ROOT, "HKCR", out);
  return out;
}

inline bool KeyExists(const char16_t* path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

// A registry file of its own for each test.
class RegistryFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("drovikan-module-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    SetRegistryFileForTesting((folder_ / "registry.txt").string());
  }
  void TearDown() override {
    SetRegistryFileForTesting("");
    std::filesystem::remove_all(folder_);
  }
  std::filesystem::path folder_;
  Exports exports_;
};

}  // namespace ModuleTest
