// Growable receive buffer: sockets append what they read, replies hand their bodies over in one.
// A plain record without a constructor; zero-filled it is an empty buffer. Whenever data is not
// null the byte after the data is zero, so the data can be searched as text.
// Not thread-safe: one owner at a time.
#pragma once

#include <cstdint>

#include "platform/win/wintypes.h"

namespace platform {
class File;
}

struct RecvBuf {
  char* data;
  int capacity;     // bytes in the block
  int length;       // bytes of data held
  int growthCount;  // growths since the buffer was last emptied or freed

  // Copies count bytes after the data. Count 0 is true, below 0 false. When the data, the new
  // bytes and the terminator do not fit, the capacity becomes length + count + step + 1 (see
  // GrowthStep). A failed growth frees the block, zeroes all four fields and returns false.
  bool Append(const void* bytes, int count);
  // Room for count more bytes after the data, grown as Append(count) grows it: where a reader
  // writes them (a socket read straight into the buffer), then Commit takes what it wrote. Null
  // for a count below 1, or after a failed growth, which frees the block and zeroes all fields.
  char* AppendSpace(int count);
  // The first n bytes of the room AppendSpace gave become data (0 <= n <= its count; other
  // values do nothing), followed by the terminator.
  void Commit(int n);
  // Room for n bytes plus the terminator. Nothing when the capacity is at least n + 1; else one
  // growth to exactly n + 1 bytes. A failure frees the block, zeroes all fields, returns false.
  bool Reserve(int n);
  // Drops the first n bytes (1 <= n <= length; other values do nothing). When nothing is left the
  // growth count returns to 0 and a block larger than shrinkSize is reallocated to shrinkSize.
  void ShiftLeft(int n, int shrinkSize);
  // Frees the block and zeroes all fields.
  void Free();
  // Reads count bytes at offset of the file at path and appends them (count 0 appends nothing).
  // False, the buffer's content unchanged, when the file cannot be opened for reading, is empty
  // or shorter than offset + count (checked before the buffer grows), or the read comes short;
  // the failure is logged. A failed growth frees the buffer as Reserve does.
  bool AppendFileRange(const WCHAR* path, long long offset, int count);
  // The same from a file already open for reading; path only names it in the log. knownSize is
  // a size the caller saw this file at (0 for none): a range inside it is read without asking
  // the file's size again (a file cut shorter since reads short and fails as above).
  bool AppendFileRange(platform::File& file, const WCHAR* path, long long offset, int count,
                       std::uint64_t knownSize = 0);

  // A heap-made buffer (reply bodies): New gives a zeroed one or null; Delete frees block and object.
  static RecvBuf* New();
  void Delete();
};

// The growth step for a buffer that has grown growthCount times.
constexpr int RecvBufGrowthStep(int growthCount) {
  if (growthCount <= 4) return 5000;
  if (growthCount <= 8) return 300000;
  return 3000000;
}
