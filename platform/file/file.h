// The file system as the system sees it: paths are UTF-16 texts (converted to UTF-8 at the
// system call), failures are Win32 error codes (errno is mapped in one place), file times are
// SYSTEMTIME records read and written in UTC (timegm/gmtime), so stamps never depend on the
// machine's time zone.
//
// Every call is safe from any thread; a File object belongs to one thread at a time. A failing
// call also sets the calling thread's last error to the code it returns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/wintypes.h"

namespace platform {

// A Win32 error code: 0 (ERROR_SUCCESS) on success.
struct FileStatus {
  DWORD error = 0;

  bool ok() const { return error == 0; }
  explicit operator bool() const { return ok(); }
};

// What opening does when the file exists or not (the values of the Windows dispositions).
enum class FileDisposition : int {
  CreateNew = 1,         // create; fails with ERROR_FILE_EXISTS when it exists
  CreateAlways = 2,      // create, or empty an existing file
  OpenExisting = 3,      // open; fails with ERROR_FILE_NOT_FOUND when it is missing
  OpenAlways = 4,        // open, or create when missing; existing bytes are kept
  TruncateExisting = 5,  // open and empty; fails when it is missing
};

enum class FileAccess { Read, Write, ReadWrite };

// Tells files apart: two paths or open files with equal identities name the same file.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;

  bool operator==(const FileIdentity&) const = default;
};

// Files are created readable and writable by their owner only; folders likewise.
// An open file; closed by its destructor. Move-only.
class File {
 public:
  File() = default;
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Opens path (a folder is refused with ERROR_ACCESS_DENIED). On failure *this stays closed.
  FileStatus Open(const WCHAR* path, FileAccess access, FileDisposition disposition);
  // The same, creating a missing file with the permission bits createMode (less the umask).
  FileStatus Open(const WCHAR* path, FileAccess access, FileDisposition disposition, unsigned createMode);
  bool IsOpen() const { return fd_ >= 0; }
  void Close();

  // Reads or writes at the current position, which moves on. done receives the bytes moved;
  // a read stops early only at the end of the file, a write only on an error.
  FileStatus Read(void* buffer, std::size_t count, std::size_t* done);
  FileStatus Write(const void* data, std::size_t count, std::size_t* done);
  // The same at an absolute offset; the current position does not move.
  FileStatus ReadAt(std::uint64_t offset, void* buffer, std::size_t count, std::size_t* done);
  FileStatus WriteAt(std::uint64_t offset, const void* data, std::size_t count, std::size_t* done);

  FileStatus Seek(std::uint64_t offset);  // from the start
  FileStatus SeekToEnd();
  FileStatus Size(std::uint64_t* size) const;
  // The identity of the open file, which stays that of the file opened even after the path is
  // deleted or names another file.
  FileStatus Identity(FileIdentity* identity) const;
  // Takes the file's advisory write lock (exclusive, not waiting; flock), which stands for an
  // open with read sharing only: while this open file holds it, another open of the file that
  // asks for it, in this process or another, gets ERROR_SHARING_VIOLATION. Opens that do not ask
  // (readers) are not affected. Released when the file is closed.
  FileStatus LockForWriting();
  // Sets the last-access and last-write times (the creation time cannot be set here).
  FileStatus SetTimes(const SYSTEMTIME& utc);
  FileStatus Sync();

 private:
  friend class MappedView;

  int fd_ = -1;
};

enum class FileKind { File, Folder, SymbolicLink, Other };

// What a first-file search reports of a path.
struct FileFindData {
  FileKind kind = FileKind::Other;
  std::uint64_t size = 0;
  SYSTEMTIME lastWriteTime{};   // UTC
  SYSTEMTIME lastAccessTime{};  // UTC
  std::u16string name;          // the last component of the path
};

// Follows a symbolic link at the end of the path. ERROR_FILE_NOT_FOUND when it does not exist.
FileStatus GetFileInfo(const WCHAR* path, FileFindData* info);
bool PathExists(const WCHAR* path);
// The identity of the file at path (a symbolic link is followed).
FileStatus GetFileIdentity(const WCHAR* path, FileIdentity* identity);
// The same with the file's size in bytes at that moment (0 on failure).
FileStatus GetFileIdentity(const WCHAR* path, FileIdentity* identity, std::uint64_t* size);
bool FolderExists(const WCHAR* path);

// Creates one folder; its parent must exist. ERROR_ALREADY_EXISTS when the path exists.
FileStatus CreateFolder(const WCHAR* path);
// Removes a file or a symbolic link (never what the link points to).
FileStatus DeleteFile(const WCHAR* path);
// Removes an empty folder.
FileStatus RemoveFolder(const WCHAR* path);
// Renames source over target atomically (both in one file system); target is replaced whole.
FileStatus ReplaceFile(const WCHAR* source, const WCHAR* target);

struct FolderEntry {
  std::u16string name;
  FileKind kind = FileKind::Other;  // a symbolic link is reported as a link, not followed
};

// The entries of a folder, without "." and "..", in no particular order.
FileStatus ListFolder(const WCHAR* path, std::vector<FolderEntry>* entries);

// Empties folder depth first: files and symbolic links are removed (links never followed, so
// nothing outside the folder is touched), sub-folders are emptied and, with removeFolders,
// removed. beforeDelete (may be empty) is told each path (folder + "/" + name ...) just before
// it is removed, with isFolder set for a folder. Failures on single entries are skipped; the
// result is the first failure met, or the failure to open folder itself.
using DeleteVisitor = std::function<void(const std::u16string& path, bool isFolder)>;
FileStatus DeleteTree(const WCHAR* folder, bool removeFolders, const DeleteVisitor& beforeDelete);

// A SYSTEMTIME read as UTC to seconds since 1970 and back. False for an invalid record.
bool SystemTimeToUnix(const SYSTEMTIME& utc, std::int64_t* seconds);
SYSTEMTIME UnixToSystemTime(std::int64_t seconds, int milliseconds = 0);

// The UTF-8 form of a path text, as handed to the system (invalid UTF-16 becomes U+FFFD).
std::string PathToUtf8(std::u16string_view path);

}  // namespace platform
