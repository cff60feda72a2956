#include "platform/win/module.h"

#include <dlfcn.h>
#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "platform/win/codepage.h"
#include "platform/win/lasterror.h"

namespace {

bool ReadExecutablePath(std::string* path) {
  char buffer[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
  if (length <= 0 || length >= static_cast<ssize_t>(sizeof buffer)) {
    SetLastError(length < 0 ? Win32ErrorFromErrno(errno) : ERROR_FILENAME_EXCED_RANGE);
    return false;
  }
  path->assign(buffer, static_cast<std::size_t>(length));
  return true;
}

// The path of the loaded object whose load address is module.
bool ReadModulePath(HMODULE module, std::string* path) {
  Dl_info info{};
  if (dladdr(module, &info) == 0 || info.dli_fbase != module || info.dli_fname == nullptr) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return false;
  }
  char resolved[PATH_MAX];
  if (info.dli_fname[0] == 0 || realpath(info.dli_fname, resolved) == nullptr) {
    // The main program may be named as it was started, or not at all; /proc knows its real path.
    return ReadExecutablePath(path);
  }
  path->assign(resolved);
  return true;
}

// Copies text into fileName as GetModuleFileNameW does: whole characters only when cut.
DWORD CopyOut(const std::u16string& text, LPWSTR fileName, DWORD size) {
  if (text.size() < size) {
    text.copy(fileName, text.size());
    fileName[text.size()] = 0;
    return static_cast<DWORD>(text.size());
  }
  DWORD keep = size - 1;
  if (keep > 0 && (text[keep - 1] & 0xFC00) == 0xD800) --keep;  // do not split a surrogate pair
  text.copy(fileName, keep);
  fileName[keep] = 0;
  SetLastError(ERROR_INSUFFICIENT_BUFFER);
  return size;
}

}  // namespace

HMODULE ModuleHandleFromAddress(const void* address) {
  Dl_info info{};
  if (address == nullptr || dladdr(address, &info) == 0) return nullptr;
  return static_cast<HMODULE>(info.dli_fbase);
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size) {
  if (fileName == nullptr || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  fileName[0] = 0;
  std::string path;
  if (module == nullptr) {
    if (!ReadExecutablePath(&path)) return 0;
  } else if (!ReadModulePath(module, &path)) {
    return 0;
  }
  return CopyOut(FromUtf8(path), fileName, size);
}
