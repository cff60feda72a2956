// Whole-file reads and writes of the system's own files (settings, definition caches, images,
// reports). Paths are wide texts; every operation returns false or null on failure after logging
// it under the source name "file" (path, " Error: ", the Win32 code and its text). The file is
// always closed before an operation returns. Safe from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/file/file.h"
#include "platform/win/wintypes.h"

namespace _File {

// The dispositions SaveFile accepts (the values of the Windows dispositions).
inline constexpr int kCreateNew = 1;
inline constexpr int kCreateAlways = 2;
inline constexpr int kOpenExisting = 3;
inline constexpr int kOpenAlways = 4;

// The largest file LoadFile reads whole.
inline constexpr std::uint64_t kMaxLoadSize = 0x7FFFFFFFu;

// Reads the whole file into a new buffer of size + 1 bytes, the last one zero. byteCount gets
// the size read (0 on failure); outOfMemory is set when the buffer could not be allocated.
// Null for a null or empty path, a file that cannot be opened, an empty file, a file larger than
// kMaxLoadSize, or a read error.
std::unique_ptr<char[]> LoadFile(const WCHAR* path, std::size_t* byteCount = nullptr, bool* outOfMemory = nullptr);

// Opens path for writing with disposition 1 to 4 (any other value: false, nothing touched),
// moves to offset when it is non-zero and writes count bytes. When all were written and time has
// a non-zero year, the file's times are set to it (read as UTC). A count of 0 returns true right
// after opening. Dispositions 3 and 4 keep the bytes outside the written range.
bool SaveFile(const WCHAR* path, const void* data, std::uint64_t offset, std::size_t count, int disposition,
              const SYSTEMTIME* time = nullptr);

// Creates or replaces the whole file.
bool OverwriteFile(const WCHAR* path, const void* data, std::size_t count);

struct FilePiece {
  const void* data;
  std::size_t count;
};

// Opens or creates the file and writes the pieces in order at its end; false at the first
// failing step (the pieces written before it stay).
bool AppendFile(const WCHAR* path, const FilePiece* pieces, int pieceCount);

// True when path (a file or a folder) exists; fills findData when given. False for a null or
// empty path.
bool FileExists(const WCHAR* path, platform::FileFindData* findData = nullptr);

// False for a null or empty name, ".", "..", and a name holding any of \ / : * ? " < > |
// or a control character (below U+0020, or U+007F).
bool IsValidFileName(const WCHAR* name);

// Copies at most capacity-1 units of source into dest, each of " * / : < > ? \ | and every
// control character replaced by replacement (itself replaced by '_' when it is one of those);
// a result of "." or ".." has its dots replaced too. Always terminated; capacity at least 1.
// Returns the length written.
int MakeSafeFileName(WCHAR* dest, int capacity, const WCHAR* source, WCHAR replacement);

}  // namespace _File
