// The registry file: any bytes as the store's file, then every key and value walked and read,
// one value written (which rewrites the file whole) and the new file read back. What was read
// before the write must read the same after it. Nothing may crash, hang or leak.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/registry/registry.h"

namespace {

std::string g_path;

void RemoveFiles() {
  std::remove(g_path.c_str());
}

// Every value below key, depth first, as "path=type:bytes" lines.
void Walk(HKEY key, const std::u16string& path, std::vector<std::string>& seen, int depth) {
  if (depth > 16) return;
  for (DWORD i = 0;; ++i) {
    WCHAR name[256];
    DWORD nameLength = 256;
    DWORD type = 0;
    BYTE data[512];
    DWORD size = sizeof data;
    const LSTATUS status = RegEnumValueW(key, i, name, &nameLength, nullptr, &type, data, &size);
    if (status == ERROR_NO_MORE_ITEMS) break;
    if (status != ERROR_SUCCESS) continue;
    seen.push_back(std::string(path.begin(), path.end()) + "=" + std::to_string(type) + ":" +
                   std::string(reinterpret_cast<const char*>(data), size));
  }
  for (DWORD i = 0;; ++i) {
    WCHAR name[256];
    DWORD nameLength = 256;
    const LSTATUS status = RegEnumKeyExW(key, i, name, &nameLength, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_NO_MORE_ITEMS) break;
    if (status != ERROR_SUCCESS) continue;
    HKEY child = nullptr;
    if (RegOpenKeyExW(key, name, 0, KEY_READ, &child) != ERROR_SUCCESS) continue;
    Walk(child, path + u"\\" + name, seen, depth + 1);
    RegCloseKey(child);
  }
}

std::vector<std::string> WalkAll() {
  std::vector<std::string> seen;
  for (HKEY root : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) Walk(root, u"", seen, 0);
  return seen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (g_path.empty()) {
    g_path = "/tmp/drovikan-fuzz-registry-" + std::to_string(getpid()) + ".txt";
    std::atexit(&RemoveFiles);
  }
  {
    std::ofstream out(g_path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  SetRegistryFileForTesting(g_path);
  const std::vector<std::string> before = WalkAll();
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Fuzz", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) ==
      ERROR_SUCCESS) {
    const DWORD value = 7;
    RegSetValueExW(key, u"Written", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
  }
  SetRegistryFileForTesting(g_path);  // read the rewritten file afresh
  std::vector<std::string> after = WalkAll();
  // The written value is new; everything read before reads the same.
  for (const std::string& entry : before) {
    bool found = false;
    for (const std::string& now : after) found = found || now == entry;
    if (!found) __builtin_trap();
  }
  return 0;
}
