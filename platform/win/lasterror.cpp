/*
 * Keeps an error code for each thread, translates errno values into such codes and looks up their
 * English text. The parts meet only in the caller's hands: Win32ErrorFromErrno returns a code
 * without storing it, so a caller passes the result to SetLastError itself, and
 * FormatSystemMessageW takes the code as an argument and does not read the stored one. It does
 * overwrite the stored code when it fails, so a caller still needing that code must fetch it
 * first.
 */
#include "platform/win/lasterror.h"

#include <cerrno>

namespace {

// Each thread starts at ERROR_SUCCESS and has its own value, so no lock is needed.
thread_local DWORD t_lastError = ERROR_SUCCESS;

// One table row; text points to a string literal, so it lives as long as the process and is never
// freed.
struct SystemMessage {
  DWORD code;
  const char16_t* text;
};

// The English messages, sorted by code.
constexpr SystemMessage kMessages[] = {
    {ERROR_SUCCESS, u"The operation completed successfully."},
    {ERROR_INVALID_FUNCTION, u"Incorrect function."},
    {ERROR_FILE_NOT_FOUND, u"The file cannot be found."},
    {ERROR_PATH_NOT_FOUND, u"The path cannot be found."},
    {ERROR_TOO_MANY_OPEN_FILES, u"Too many files are open."},
    {ERROR_ACCESS_DENIED, u"Access is denied."},
    {ERROR_INVALID_HANDLE, u"The handle is not valid."},
    {ERROR_NOT_ENOUGH_MEMORY, u"There is not enough memory to complete this operation."},
    {ERROR_BAD_FORMAT, u"The file format is not valid."},
    {ERROR_INVALID_DATA, u"The data is not valid."},
    {ERROR_OUTOFMEMORY, u"There is not enough memory to complete this operation."},
    {ERROR_NO_MORE_FILES, u"There are no more files."},
    {ERROR_WRITE_PROTECT, u"The medium is write-protected."},
    {ERROR_NOT_READY, u"The device is not ready."},
    {ERROR_SEEK, u"The position in the file cannot be set."},
    {ERROR_WRITE_FAULT, u"The device cannot be written to."},
    {ERROR_READ_FAULT, u"The device cannot be read from."},
    {ERROR_GEN_FAILURE, u"A device attached to the system is not working."},
    {ERROR_SHARING_VIOLATION, u"The file is being used by another process."},
    {ERROR_LOCK_VIOLATION, u"A part of the file is locked by another process."},
    {ERROR_HANDLE_EOF, u"The end of the file has been reached."},
    {ERROR_HANDLE_DISK_FULL, u"The disk is full."},
    {ERROR_NOT_SUPPORTED, u"The request is not supported."},
    {ERROR_FILE_EXISTS, u"The file exists."},
    {ERROR_INVALID_PARAMETER, u"The parameter is incorrect."},
    {ERROR_BROKEN_PIPE, u"The pipe has been ended."},
    {ERROR_DISK_FULL, u"There is not enough space on the disk."},
    {ERROR_INSUFFICIENT_BUFFER, u"The data area passed to a system call is too small."},
    {ERROR_INVALID_NAME, u"The file name, folder name or volume label syntax is incorrect."},
    {ERROR_MOD_NOT_FOUND, u"The module cannot be found."},
    {ERROR_NEGATIVE_SEEK, u"The position in the file would be before its start."},
    {ERROR_DIR_NOT_EMPTY, u"The folder is not empty."},
    {ERROR_BAD_PATHNAME, u"The path is not valid."},
    {ERROR_BUSY, u"The resource is in use."},
    {ERROR_ALREADY_EXISTS, u"The file cannot be created because it already exists."},
    {ERROR_FILENAME_EXCED_RANGE, u"The file name is too long."},
    {ERROR_MORE_DATA, u"More data is available."},
    {ERROR_NO_MORE_ITEMS, u"There are no more items."},
    {ERROR_DIRECTORY, u"The folder name is not valid."},
    {ERROR_MR_MID_NOT_FOUND, u"There is no message for this error code."},
    {ERROR_ARITHMETIC_OVERFLOW, u"The result is too large for its type."},
    {ERROR_OPERATION_ABORTED, u"The operation was stopped before it completed."},
    {ERROR_IO_PENDING, u"The operation is still in progress."},
    {ERROR_NOACCESS, u"The memory location cannot be accessed."},
    {ERROR_NO_UNICODE_TRANSLATION, u"The text holds a character that has no mapping in the target code page."},
    {ERROR_NOT_FOUND, u"Element not found."},
    {ERROR_CANCELLED, u"The operation was cancelled by the user."},
    {ERROR_CONNECTION_REFUSED, u"The remote computer refused the connection."},
    {ERROR_INTERNAL_ERROR, u"An internal error occurred."},
    {ERROR_INVALID_WINDOW_HANDLE, u"The window handle is not valid."},
    {ERROR_CLASS_ALREADY_EXISTS, u"The window class is already registered."},
    {ERROR_CLASS_DOES_NOT_EXIST, u"The window class does not exist."},
    {ERROR_CLASS_HAS_WINDOWS, u"The window class still has open windows."},
    {ERROR_INVALID_INDEX, u"The index is not valid."},
    {ERROR_INVALID_THREAD_ID, u"The thread id is not valid."},
    {ERROR_TIMEOUT, u"The operation returned because the time-out period expired."},
    {WSAEINTR, u"A blocking call was interrupted."},
    {WSAEBADF, u"The socket handle is not valid."},
    {WSAEACCES, u"Access to the socket was denied by its access permissions."},
    {WSAEFAULT, u"A pointer argument of a socket call is not valid."},
    {WSAEINVAL, u"An argument of a socket call is not valid."},
    {WSAEMFILE, u"Too many sockets are open."},
    {WSAEWOULDBLOCK, u"The non-blocking socket operation cannot be completed at once."},
    {WSAEINPROGRESS, u"A blocking socket operation is in progress."},
    {WSAEALREADY, u"An operation is already in progress on the non-blocking socket."},
    {WSAENOTSOCK, u"The operation was attempted on something that is not a socket."},
    {WSAEDESTADDRREQ, u"A destination address is required."},
    {WSAEMSGSIZE, u"The message is larger than the socket's buffer or limit."},
    {WSAEPROTOTYPE, u"The protocol does not support the socket type."},
    {WSAENOPROTOOPT, u"The socket option or level is unknown or not supported."},
    {WSAEPROTONOSUPPORT, u"The protocol is not supported."},
    {WSAEOPNOTSUPP, u"The operation is not supported for this socket."},
    {WSAEAFNOSUPPORT, u"The address family is not supported."},
    {WSAEADDRINUSE, u"The socket address is already in use."},
    {WSAEADDRNOTAVAIL, u"The requested address is not valid in its context."},
    {WSAENETDOWN, u"The network is down."},
    {WSAENETUNREACH, u"The network cannot be reached."},
    {WSAENETRESET, u"The connection was reset because a keep-alive check failed."},
    {WSAECONNABORTED, u"The connection was aborted by the local host."},
    {WSAECONNRESET, u"The connection was reset by the remote host."},
    {WSAENOBUFS, u"There is no buffer space for the socket operation."},
    {WSAEISCONN, u"The socket is already connected."},
    {WSAENOTCONN, u"The socket is not connected."},
    {WSAESHUTDOWN, u"The socket has been shut down in that direction."},
    {WSAETIMEDOUT, u"The connection attempt timed out: the remote host did not answer in time."},
    {WSAECONNREFUSED, u"The remote host actively refused the connection."},
    {WSAEHOSTUNREACH, u"The remote host cannot be reached."},
    {WSANOTINITIALISED, u"The socket layer has not been started."},
    {WSAHOST_NOT_FOUND, u"The host name is not known."},
    {WSATRY_AGAIN, u"The host name could not be looked up for now; try again later."},
    {WSANO_RECOVERY, u"The name lookup failed for good."},
    {WSANO_DATA, u"The name is valid but has no data of the requested type."},
};

// Scans from the start and stops at the first match, so the result does not depend on the table
// being sorted. Null means that the code has no row; ERROR_SUCCESS does have one and is found like
// the others.
const char16_t* FindMessage(DWORD code) {
  for (const SystemMessage& message : kMessages) {
    if (message.code == code) return message.text;
  }
  return nullptr;
}

}  // namespace

DWORD GetLastError() { return t_lastError; }

void SetLastError(DWORD errorCode) { t_lastError = errorCode; }

// Files and sockets share this one switch, and errno does not say which kind of call failed.
// EACCES, EBADF, EMFILE, EINVAL and EFAULT therefore give the general codes, for sockets too, and
// not WSAEACCES, WSAEBADF, WSAEMFILE, WSAEINVAL or WSAEFAULT. The last error is left alone.
DWORD Win32ErrorFromErrno(int errnoValue) {
  switch (errnoValue) {
    case 0: return ERROR_SUCCESS;
    // ENOENT covers a missing folder along the path as well as a missing file, so
    // ERROR_PATH_NOT_FOUND comes only from ENOTDIR, where a part of the path is not a folder.
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    // A read-only file system counts as refused access, not as ERROR_WRITE_PROTECT.
    case EROFS: return ERROR_ACCESS_DENIED;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case EBADF: return ERROR_INVALID_HANDLE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    // ERROR_FILE_EXISTS is never returned from here; code that tests for an existing file after
    // this mapping has to compare with ERROR_ALREADY_EXISTS.
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case EISDIR: return ERROR_DIRECTORY;
    case EBUSY:
    case ETXTBSY: return ERROR_BUSY;
    case EIO: return ERROR_GEN_FAILURE;
    // Also what a write to a closed socket connection gives, so it does not prove that a pipe was
    // involved.
    case EPIPE: return ERROR_BROKEN_PIPE;
    case ESPIPE: return ERROR_SEEK;
    case EFBIG:
    case EOVERFLOW: return ERROR_ARITHMETIC_OVERFLOW;
    case ENOSYS:
    // On Linux EOPNOTSUPP has the same value as ENOTSUP, so unsupported socket operations end
    // here; a separate case for it would be a duplicate label and not compile.
    case ENOTSUP: return ERROR_NOT_SUPPORTED;
    case ECANCELED: return ERROR_OPERATION_ABORTED;
    case EFAULT: return ERROR_NOACCESS;
    case ENXIO:
    case ENODEV: return ERROR_NOT_READY;
    case EILSEQ: return ERROR_NO_UNICODE_TRANSLATION;
    case EINTR: return WSAEINTR;
    // On Linux EWOULDBLOCK is the same value. The code is a socket one even when the call was not
    // on a socket, for example a file lock that another process holds.
    case EAGAIN: return WSAEWOULDBLOCK;
    case EINPROGRESS: return WSAEINPROGRESS;
    case EALREADY: return WSAEALREADY;
    case ENOTSOCK: return WSAENOTSOCK;
    case EDESTADDRREQ: return WSAEDESTADDRREQ;
    case EMSGSIZE: return WSAEMSGSIZE;
    case EPROTOTYPE: return WSAEPROTOTYPE;
    case ENOPROTOOPT: return WSAENOPROTOOPT;
    case EPROTONOSUPPORT: return WSAEPROTONOSUPPORT;
    case EAFNOSUPPORT: return WSAEAFNOSUPPORT;
    case EADDRINUSE: return WSAEADDRINUSE;
    case EADDRNOTAVAIL: return WSAEADDRNOTAVAIL;
    case ENETDOWN: return WSAENETDOWN;
    case ENETUNREACH: return WSAENETUNREACH;
    case ENETRESET: return WSAENETRESET;
    case ECONNABORTED: return WSAECONNABORTED;
    case ECONNRESET: return WSAECONNRESET;
    case ENOBUFS: return WSAENOBUFS;
    case EISCONN: return WSAEISCONN;
    case ENOTCONN: return WSAENOTCONN;
    case ESHUTDOWN: return WSAESHUTDOWN;
    case ETIMEDOUT: return WSAETIMEDOUT;
    case ECONNREFUSED: return WSAECONNREFUSED;
    case EHOSTUNREACH:
    case EHOSTDOWN: return WSAEHOSTUNREACH;
    // An errno not listed above, or a negative value, lands here, so the result is ERROR_SUCCESS
    // for 0 alone.
    default: return ERROR_GEN_FAILURE;
  }
}

// Checks everything before it copies, so the caller gets the whole message or none of it, never a
// cut one. As no message in the table is empty, a result of 0 means failure; success leaves the
// last error as it was.
DWORD FormatSystemMessageW(DWORD errorCode, WCHAR* buffer, DWORD capacity) {
  if (buffer == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Emptied first, so the failure returns below leave a terminated string; with capacity 0 there
  // is no unit to write.
  if (capacity > 0) buffer[0] = 0;
  const char16_t* text = FindMessage(errorCode);
  if (text == nullptr) {
    SetLastError(ERROR_MR_MID_NOT_FOUND);
    return 0;
  }
  DWORD length = 0;
  while (text[length] != 0) ++length;
  // length leaves out the terminator: "The file exists." has 16 units, so a capacity of 17 is
  // enough and 16 is refused.
  if (length + 1 > capacity) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // Runs to length inclusive, which copies the terminating zero too.
  for (DWORD i = 0; i <= length; ++i) buffer[i] = text[i];
  return length;
}
