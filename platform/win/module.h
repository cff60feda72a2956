// Module handles and file names. Safe from any thread.
//
// A module handle is the load address of a loaded object: the executable or a shared library.
#pragma once

#include "platform/win/wintypes.h"

// The module that holds the loaded object containing address; null when no loaded object holds it.
HMODULE ModuleHandleFromAddress(const void* address);

// The module that holds the calling code: the shared library when the caller is built into one,
// else the executable. Every module has its own copy of this function (it is hidden), so it never
// names the platform library on behalf of its caller. Never null.
__attribute__((visibility("hidden"))) inline HMODULE GetOwnModuleHandle() {
  static const HMODULE module = [] {
    HMODULE found = ModuleHandleFromAddress(reinterpret_cast<const void*>(&GetOwnModuleHandle));
    static char fallback;
    return found != nullptr ? found : reinterpret_cast<HMODULE>(&fallback);
  }();
  return module;
}

// The full path of a module: null means the process's executable (read from /proc/self/exe);
// otherwise a handle of a loaded module (GetOwnModuleHandle, ModuleHandleFromAddress). Paths use
// '/'. Returns the units written without the terminator; when the path does not fit, a terminated
// prefix of size - 1 units, size as the result and ERROR_INSUFFICIENT_BUFFER; 0 with the last
// error set when the path cannot be read (ERROR_MOD_NOT_FOUND for a handle of no loaded module).
DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);
