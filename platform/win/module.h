// Module handles and file names. Safe from any thread.
#pragma once

#include "platform/win/wintypes.h"

// The module that holds this code: the shared library when the system runs as one, else the
// executable. Never null.
HMODULE GetOwnModuleHandle();

// The full path of a module: null means the process's executable (read from /proc/self/exe);
// otherwise a handle from GetOwnModuleHandle. Paths use '/'. Returns the units written without
// the terminator; when the path does not fit, a terminated prefix of size - 1 units, size as the
// result and ERROR_INSUFFICIENT_BUFFER; 0 with the last error set when the path cannot be read.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);
