/*
 * Appends a byte range of a file to a RecvBuf, from a path or from a file already open. The path
 * form opens the file and passes it on; the other checks the range, reserves the exact room, reads
 * into it and moves length last, so a failed read leaves the old content in place.
 */
#include <cstdint>

#include "core/diagnosticlog.h"
#include "net/recvbuf.h"
#include "platform/file/file.h"

namespace {

void LogFailure(const WCHAR* path, DWORD error) {
  LogWriteConcat(GetDiagnosticLog(), LOG_ERROR, u"recvbuf", u"RecvBuf::AppendFileRange", __LINE__,
                 u"Unable to read file range ", path != nullptr ? path : u"");
  if (error != 0) LogWriteError(GetDiagnosticLog(), u"recvbuf", u"RecvBuf::AppendFileRange", __LINE__, error);
}

}  // namespace

bool RecvBuf::AppendFileRange(const WCHAR* path, long long offset, int count) {
  if (path == nullptr || offset < 0 || count < 0) return false;
  platform::File file;
  if (platform::FileStatus status = file.Open(path, platform::FileAccess::Read, platform::FileDisposition::OpenExisting);
      !status) {
    LogFailure(path, status.error);
    return false;
  }
  return AppendFileRange(file, path, offset, count);
}

bool RecvBuf::AppendFileRange(platform::File& file, const WCHAR* path, long long offset, int count,
                              std::uint64_t knownSize) {
  if (!file.IsOpen() || offset < 0 || count < 0) return false;
  if (count == 0) return true;
  // The range must lie inside the file before anything is reserved: a corrupt count (a cache
  // index entry near 2 GiB) must not allocate what the file cannot hold.
  const std::uint64_t end = static_cast<std::uint64_t>(offset) + static_cast<std::uint64_t>(count);
  // With offset 100, count 50 and knownSize 200, end is 150 and the size is not asked for. A
  // knownSize of 0 leads to the query, because count is at least 1 here.
  if (end > knownSize) {
    std::uint64_t fileSize = 0;
    if (platform::FileStatus status = file.Size(&fileSize); !status || fileSize == 0 || end > fileSize) {
      LogFailure(path, status.error);
      return false;
    }
  }
  // A file cut shorter since reads short, which fails below.
  const int oldLength = data == nullptr ? 0 : length;
  // The sum is taken in 64 bits and kept below INT_MAX, so that the terminator's extra byte still
  // fits an int capacity.
  if (static_cast<long long>(oldLength) + count >= 0x7FFFFFFF || !Reserve(oldLength + count)) {
    LogWrite(GetDiagnosticLog(), LOG_ERROR, u"recvbuf", u"RecvBuf::AppendFileRange", __LINE__, u"NOT ENOUGH MEMORY");
    return false;
  }
  std::size_t done = 0;
  platform::FileStatus status = file.ReadAt(static_cast<std::uint64_t>(offset), data + oldLength, static_cast<std::size_t>(count), &done);
  if (!status || done != static_cast<std::size_t>(count)) {
    // A short read may have overwritten the old terminator; length has not moved yet, so putting
    // the zero back restores the buffer.
    data[oldLength] = 0;
    LogFailure(path, status.error);
    return false;
  }
  length = oldLength + count;
  data[length] = 0;
  return true;
}
