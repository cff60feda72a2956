// Private to the file and shell layers: failures as Win32 codes, also stored as the calling
// thread's last error.
#pragma once

#include <cerrno>

#include "platform/file/file.h"
#include "platform/win/lasterror.h"

namespace platform::detail {

inline FileStatus Fail(DWORD error) {
  SetLastError(error);
  return FileStatus{error};
}
inline FileStatus FailErrno(int value) { return Fail(Win32ErrorFromErrno(value)); }
inline FileStatus FailErrno() { return FailErrno(errno); }

}  // namespace platform::detail
