/*
 * Carries out Win32-style file and folder operations with POSIX calls. A path is first checked and
 * converted to UTF-8 by SystemPath, then passed to the system call, and a failure comes back as a
 * FileStatus that is also the thread's last error. File owns one descriptor, -1 when closed, which
 * must be opened before the other operations work. Folder listing and tree deletion share
 * ReadNames, and deletion then works through folder descriptors rather than full paths. The time
 * functions at the end convert between SYSTEMTIME in UTC and Unix seconds.
 */
#include "platform/file/file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <ctime>
#include <limits>
#include <memory>
#include <utility>

#include "platform/file/errors.h"
#include "platform/win/clock.h"
#include "platform/win/codepage.h"

namespace platform {

using detail::Fail;
using detail::FailErrno;

namespace {

// Access for the owner alone; the process's umask can only take further bits away.
constexpr mode_t kFileMode = 0600;
constexpr mode_t kFolderMode = 0700;
// Deeper folders are left in place by DeleteTree (each level holds one descriptor).
constexpr int kMaxDeleteDepth = 64;

// The UTF-8 path of a system call; false (with the error set) for a null or empty path.
bool SystemPath(const WCHAR* path, std::string* out, FileStatus* status) {
  if (path == nullptr) {
    *status = Fail(ERROR_INVALID_PARAMETER);
    return false;
  }
  if (path[0] == 0) {
    *status = Fail(ERROR_PATH_NOT_FOUND);
    return false;
  }
  *out = PathToUtf8(path);
  return true;
}

// SymbolicLink can only come from a mode read without following links (lstat, or fstatat with
// AT_SYMLINK_NOFOLLOW); stat reports the target's kind.
FileKind KindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::File;
  if (S_ISDIR(mode)) return FileKind::Folder;
  if (S_ISLNK(mode)) return FileKind::SymbolicLink;
  return FileKind::Other;
}

// Joins access and disposition into open() flags. *valid turns false for a disposition outside the
// enum, and the flags returned then must not be used.
int OpenFlags(FileAccess access, FileDisposition disposition, bool* valid) {
  // O_CLOEXEC keeps the descriptor from being inherited by a program started with exec.
  int flags = O_CLOEXEC;
  switch (access) {
    case FileAccess::Read: flags |= O_RDONLY; break;
    case FileAccess::Write: flags |= O_WRONLY; break;
    case FileAccess::ReadWrite: flags |= O_RDWR; break;
  }
  *valid = true;
  switch (disposition) {
    // O_EXCL makes the check and the creation one step, so an existing file fails with EEXIST even
    // when it appeared a moment ago.
    case FileDisposition::CreateNew: return flags | O_CREAT | O_EXCL;
    case FileDisposition::CreateAlways: return flags | O_CREAT | O_TRUNC;
    case FileDisposition::OpenExisting: return flags;
    case FileDisposition::OpenAlways: return flags | O_CREAT;
    case FileDisposition::TruncateExisting: return flags | O_TRUNC;
  }
  *valid = false;
  return flags;
}

bool Truncates(FileDisposition disposition) {
  return disposition == FileDisposition::CreateAlways || disposition == FileDisposition::TruncateExisting;
}

SYSTEMTIME TimeOfStat(const struct timespec& ts) {
  // Nanoseconds are cut to whole milliseconds: 123456789 becomes 123.
  return UnixToSystemTime(ts.tv_sec, static_cast<int>(ts.tv_nsec / 1000000));
}

void FillFindData(const struct stat& st, FileKind kind, const WCHAR* path, FileFindData* info) {
  info->kind = kind;
  // Folders, links and other kinds report 0, whatever st_size holds for them.
  info->size = kind == FileKind::File ? static_cast<std::uint64_t>(st.st_size) : 0;
  info->lastWriteTime = TimeOfStat(st.st_mtim);
  info->lastAccessTime = TimeOfStat(st.st_atim);
  std::u16string_view text(path);
  while (text.size() > 1 && text.back() == u'/') text.remove_suffix(1);
  // The name comes from the path as given, not from the disk: "/a/b//" gives "b", and a path
  // without a slash gives itself.
  std::size_t slash = text.find_last_of(u'/');
  info->name = std::u16string(slash == std::u16string_view::npos ? text : text.substr(slash + 1));
}

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

// Names of the entries of an open folder (the descriptor is taken over), "." and ".." left out.
FileStatus ReadNames(int fd, std::vector<std::pair<std::string, FileKind>>* names) {
  // On success the DIR owns the descriptor and closedir closes it. On failure it still belongs to
  // this function, hence the close below, which comes after errno was read because close may
  // change it.
  std::unique_ptr<DIR, DirCloser> dir(fdopendir(fd));
  if (!dir) {
    FileStatus status = FailErrno();
    close(fd);
    return status;
  }
  // readdir returns null both at the end and on an error; only errno tells them apart, so it must
  // be 0 before the call.
  errno = 0;
  while (struct dirent* entry = readdir(dir.get())) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    FileKind kind = FileKind::Other;
    switch (entry->d_type) {
      case DT_REG: kind = FileKind::File; break;
      case DT_DIR: kind = FileKind::Folder; break;
      case DT_LNK: kind = FileKind::SymbolicLink; break;
      // Some file systems leave d_type unknown, so the entry itself is asked, without following a
      // link. If that fails the kind stays Other.
      default: {
        struct stat st;
        if (fstatat(dirfd(dir.get()), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) kind = KindOfMode(st.st_mode);
      }
    }
    names->emplace_back(std::move(name), kind);
    errno = 0;
  }
  // The names read before the error stay in the list.
  if (errno != 0) return FailErrno();
  return {};
}

// Empties one folder, going on after a failure so that as much as possible is removed, and returns
// the first failure. Entries are opened and removed by name relative to folderFd; the path only
// serves to tell the visitor. The caller keeps folderFd and closes it.
FileStatus DeleteEntries(int folderFd, const std::u16string& folderPath, bool removeFolders,
                         const DeleteVisitor& beforeDelete, int depth) {
  // ReadNames closes the descriptor it is given, while folderFd is still needed for openat and
  // unlinkat.
  int listFd = dup(folderFd);
  if (listFd < 0) return FailErrno();
  std::vector<std::pair<std::string, FileKind>> names;
  // The whole list is read before anything is deleted, so the deletions cannot disturb the
  // reading.
  FileStatus result = ReadNames(listFd, &names);
  auto note = [&result](FileStatus status) {
    if (result.ok() && !status.ok()) result = status;
  };
  for (const auto& [name, kind] : names) {
    std::u16string path = folderPath + u"/" + FromUtf8(name);
    if (kind == FileKind::Folder) {
      // The entries of the top folder have depth 0, so folders are entered down to depth 63; one
      // found at depth 64 is reported and left.
      if (depth >= kMaxDeleteDepth) {
        note(Fail(ERROR_FILENAME_EXCED_RANGE));
        continue;
      }
      // O_NOFOLLOW: a folder swapped for a link since it was listed is not entered.
      int childFd = openat(folderFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (childFd < 0) {
        note(FailErrno());
        continue;
      }
      // If something inside could not be removed, removing the folder fails as well, but note
      // keeps the earlier error, which tells the cause.
      note(DeleteEntries(childFd, path, removeFolders, beforeDelete, depth + 1));
      close(childFd);
      if (!removeFolders) continue;
      // Called before the attempt, so the visitor also hears of entries whose removal then fails.
      if (beforeDelete) beforeDelete(path, true);
      if (unlinkat(folderFd, name.c_str(), AT_REMOVEDIR) != 0) note(FailErrno());
    } else {
      if (beforeDelete) beforeDelete(path, false);
      // unlinkat removes a link itself, never its target.
      if (unlinkat(folderFd, name.c_str(), 0) != 0) note(FailErrno());
    }
  }
  return result;
}

}  // namespace

std::string PathToUtf8(std::u16string_view path) { return ToUtf8(path); }

// ---- File ------------------------------------------------------------------------------------

File::~File() { Close(); }

// The source is left at -1, so its destructor does not close the descriptor that moved.
File::File(File&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

File& File::operator=(File&& other) noexcept {
  // Without this check, assigning a file to itself would close it.
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

void File::Close() {
  if (fd_ >= 0) close(fd_);
  // Makes a second Close harmless; otherwise it could close a number the system had since given to
  // another file.
  fd_ = -1;
}

FileStatus File::Open(const WCHAR* path, FileAccess access, FileDisposition disposition) {
  return Open(path, access, disposition, kFileMode);
}

FileStatus File::Open(const WCHAR* path, FileAccess access, FileDisposition disposition, unsigned createMode) {
  // The held file is closed first, so after a failed Open the object is closed, not still on the
  // old file.
  Close();
  FileStatus status;
  std::string systemPath;
  if (!SystemPath(path, &systemPath, &status)) return status;
  bool valid = false;
  int flags = OpenFlags(access, disposition, &valid);
  // Truncating needs write access; POSIX leaves O_TRUNC with O_RDONLY undefined, so the pair is
  // refused before open().
  if (!valid || (access == FileAccess::Read && Truncates(disposition))) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  int fd;
  do {
    // The mode matters only when the file is created; the mask keeps the nine permission bits.
    fd = open(systemPath.c_str(), flags, static_cast<mode_t>(createMode & 0777));
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    // The codes CreateFile gives for these two.
    if (errno == EEXIST) return Fail(ERROR_FILE_EXISTS);
    if (errno == EISDIR) return Fail(ERROR_ACCESS_DENIED);
    return FailErrno();
  }
  struct stat st;
  // open() accepts a folder for reading, so it is refused here, with the same code that EISDIR
  // gives for writing.
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    close(fd);
    return Fail(ERROR_ACCESS_DENIED);
  }
  fd_ = fd;
  return {};
}

// Reads from the current position and moves it. The loop is needed because read may return less
// than asked; success with *done below count means the end of the file. After a failure *done
// still tells how much was read.
FileStatus File::Read(void* buffer, std::size_t count, std::size_t* done) {
  *done = 0;
  if (fd_ < 0) return Fail(ERROR_INVALID_HANDLE);
  auto* bytes = static_cast<char*>(buffer);
  while (*done < count) {
    ssize_t n = read(fd_, bytes + *done, count - *done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return FailErrno();
    if (n == 0) break;
    *done += static_cast<std::size_t>(n);
  }
  return {};
}

FileStatus File::Write(const void* data, std::size_t count, std::size_t* done) {
  *done = 0;
  if (fd_ < 0) return Fail(ERROR_INVALID_HANDLE);
  const auto* bytes = static_cast<const char*>(data);
  while (*done < count) {
    ssize_t n = write(fd_, bytes + *done, count - *done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return FailErrno();
    // Treated as a failure because trying again after 0 bytes could loop forever.
    if (n == 0) return Fail(ERROR_DISK_FULL);
    *done += static_cast<std::size_t>(n);
  }
  return {};
}

// Like Read, but pread takes the offset and leaves the file position alone.
FileStatus File::ReadAt(std::uint64_t offset, void* buffer, std::size_t count, std::size_t* done) {
  *done = 0;
  if (fd_ < 0) return Fail(ERROR_INVALID_HANDLE);
  // off_t is signed, so a larger offset would turn negative in the cast.
  if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
    return Fail(ERROR_NEGATIVE_SEEK);
  }
  auto* bytes = static_cast<char*>(buffer);
  while (*done < count) {
    // With offset 100 and count 50, a first part of 20 bytes makes the next call ask for 30 at
    // 120.
    ssize_t n = pread(fd_, bytes + *done, count - *done, static_cast<off_t>(offset + *done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return FailErrno();
    if (n == 0) break;
    *done += static_cast<std::size_t>(n);
  }
  return {};
}

// Writes at the offset without moving the file position; after a failure *done tells how many
// bytes went out before it.
FileStatus File::WriteAt(std::uint64_t offset, const void* data, std::size_t count, std::size_t* done) {
  *done = 0;
  if (fd_ < 0) return Fail(ERROR_INVALID_HANDLE);
  if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
    return Fail(ERROR_NEGATIVE_SEEK);
  }
  const auto* bytes = static_cast<const char*>(data);
  while (*done < count) {
    ssize_t n = pwrite(fd_, bytes + *done, count - *done, static_cast<off_t>(offset + *done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return FailErrno();
    if (n == 0) return Fail(ERROR_DISK_FULL);
    *done += static_cast<std::size_t>(n);
  }
  return {};
}

FileStatus File::Seek(std::uint64_t offset) {
  if (fd_ < 0) return Fail(ERROR_INVALID_HANDLE);
  if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
    return Fail(ERROR_NEGATIVE_SEEK);
  }
  // A position past the end is allowed; the file grows only when something is written there.
  if (lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) return FailErrno();
  return {};
}

FileStatus File::SeekToEnd() {
  if (fd_ < 0) return Fail(ERROR_INVALID_HANDLE);
  if (lseek(fd_, 0, SEEK_END) < 0) return FailErrno();
  return {};
}

FileStatus File::Size(std::uint64_t* size) const {
  *size = 0;
  if (fd_ < 0) return Fail(ERROR_INVALID_HANDLE);
  struct stat st;
  if (fstat(fd_, &st) != 0) return FailErrno();
  *size = static_cast<std::uint64_t>(st.st_size);
  return {};
}

// Takes an exclusive lock without waiting: a lock held elsewhere gives ERROR_SHARING_VIOLATION at
// once. flock is advisory, so it only stops others who also call it. There is no unlock here;
// closing the descriptor releases it.
FileStatus File::LockForWriting() {
  if (fd_ < 0) return Fail(ERROR_INVALID_HANDLE);
  for (;;) {
    if (flock(fd_, LOCK_EX | LOCK_NB) == 0) return {};
    if (errno == EWOULDBLOCK) return Fail(ERROR_SHARING_VIOLATION);
    if (errno != EINTR) return FailErrno();
  }
}

// Device and inode together name the file itself, so two paths to one file, such as hard links,
// give equal identities.
FileStatus File::Identity(FileIdentity* identity) const {
  *identity = {};
  if (fd_ < 0) return Fail(ERROR_INVALID_HANDLE);
  struct stat st;
  if (fstat(fd_, &st) != 0) return FailErrno();
  *identity = FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
  return {};
}

FileStatus File::SetTimes(const SYSTEMTIME& utc) {
  if (fd_ < 0) return Fail(ERROR_INVALID_HANDLE);
  std::int64_t seconds = 0;
  if (!SystemTimeToUnix(utc, &seconds)) return Fail(ERROR_INVALID_PARAMETER);
  struct timespec times[2];
  times[0].tv_sec = static_cast<time_t>(seconds);
  times[0].tv_nsec = static_cast<long>(utc.wMilliseconds) * 1000000L;
  // times[0] is the access time and times[1] the modification time; both get the same value.
  times[1] = times[0];
  if (futimens(fd_, times) != 0) return FailErrno();
  return {};
}

FileStatus File::Sync() {
  if (fd_ < 0) return Fail(ERROR_INVALID_HANDLE);
  // Waits until the system has passed the written data on to the storage device.
  if (fsync(fd_) != 0) return FailErrno();
  return {};
}

// ---- Paths and folders -----------------------------------------------------------------------

FileStatus GetFileInfo(const WCHAR* path, FileFindData* info) {
  FileStatus status;
  std::string systemPath;
  if (!SystemPath(path, &systemPath, &status)) return status;
  struct stat st;
  FileKind kind;
  if (stat(systemPath.c_str(), &st) == 0) {
    kind = KindOfMode(st.st_mode);
  } else {
    // Kept before lstat can change errno, so the caller gets the reason the target could not be
    // reached. The last error is therefore set even when the link is then found.
    FileStatus failure = FailErrno();
    // A link whose target is gone still exists as a link.
    if (lstat(systemPath.c_str(), &st) != 0) return failure;
    kind = FileKind::SymbolicLink;
  }
  // A null info asks only whether the path exists, as PathExists does.
  if (info != nullptr) FillFindData(st, kind, path, info);
  return {};
}

bool PathExists(const WCHAR* path) { return GetFileInfo(path, nullptr).ok(); }

FileStatus GetFileIdentity(const WCHAR* path, FileIdentity* identity) {
  std::uint64_t size = 0;
  return GetFileIdentity(path, identity, &size);
}

FileStatus GetFileIdentity(const WCHAR* path, FileIdentity* identity, std::uint64_t* size) {
  *identity = {};
  *size = 0;
  FileStatus status;
  std::string systemPath;
  if (!SystemPath(path, &systemPath, &status)) return status;
  struct stat st;
  // Follows links, so a link has the identity and size of its target.
  if (stat(systemPath.c_str(), &st) != 0) return FailErrno();
  *identity = FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
  *size = static_cast<std::uint64_t>(st.st_size);
  return {};
}

bool FolderExists(const WCHAR* path) {
  FileFindData info;
  // A link to a folder counts as a folder, because GetFileInfo follows it.
  return GetFileInfo(path, &info).ok() && info.kind == FileKind::Folder;
}

// Makes one level only; the parent must exist. Anything already at the path, file or folder, gives
// ERROR_ALREADY_EXISTS.
FileStatus CreateFolder(const WCHAR* path) {
  FileStatus status;
  std::string systemPath;
  if (!SystemPath(path, &systemPath, &status)) return status;
  if (mkdir(systemPath.c_str(), kFolderMode) == 0) return {};
  if (errno == EEXIST) return Fail(ERROR_ALREADY_EXISTS);
  return FailErrno();
}

FileStatus DeleteFile(const WCHAR* path) {
  FileStatus status;
  std::string systemPath;
  if (!SystemPath(path, &systemPath, &status)) return status;
  struct stat st;
  // lstat does not follow links, so a link to a folder passes this check and is removed as a link.
  if (lstat(systemPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return Fail(ERROR_ACCESS_DENIED);
  if (unlink(systemPath.c_str()) != 0) return FailErrno();
  return {};
}

FileStatus RemoveFolder(const WCHAR* path) {
  FileStatus status;
  std::string systemPath;
  if (!SystemPath(path, &systemPath, &status)) return status;
  // rmdir removes only an empty folder; DeleteTree can empty it first.
  if (rmdir(systemPath.c_str()) != 0) {
    if (errno == ENOTDIR) return Fail(ERROR_DIRECTORY);
    return FailErrno();
  }
  return {};
}

FileStatus ReplaceFile(const WCHAR* source, const WCHAR* target) {
  FileStatus status;
  std::string from;
  std::string to;
  if (!SystemPath(source, &from, &status) || !SystemPath(target, &to, &status)) return status;
  // rename swaps the target in one step, so others see the old file or the new one, never a gap.
  // Both paths must lie on the same file system, else it fails.
  if (rename(from.c_str(), to.c_str()) != 0) return FailErrno();
  return {};
}

FileStatus ListFolder(const WCHAR* path, std::vector<FolderEntry>* entries) {
  entries->clear();
  FileStatus status;
  std::string systemPath;
  if (!SystemPath(path, &systemPath, &status)) return status;
  int fd = open(systemPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return FailErrno();
  std::vector<std::pair<std::string, FileKind>> names;
  status = ReadNames(fd, &names);
  // Also done after a read error, so the entries found so far come back with the failure. The
  // order is the one readdir gave, not sorted.
  for (auto& [name, kind] : names) entries->push_back(FolderEntry{FromUtf8(name), kind});
  return status;
}

// Deletes what the folder holds but not the folder itself. Without removeFolders the files go and
// the subfolders stay. The top path may be a link to a folder; links below it are removed, not
// entered.
FileStatus DeleteTree(const WCHAR* folder, bool removeFolders, const DeleteVisitor& beforeDelete) {
  FileStatus status;
  std::string systemPath;
  if (!SystemPath(folder, &systemPath, &status)) return status;
  int fd = open(systemPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return FailErrno();
  status = DeleteEntries(fd, std::u16string(folder), removeFolders, beforeDelete, 0);
  close(fd);
  return status;
}

// ---- Times -----------------------------------------------------------------------------------

bool SystemTimeToUnix(const SYSTEMTIME& utc, std::int64_t* seconds) {
  // Checked first because timegm would quietly carry bad values over: 30 February 2023 would
  // become 2 March.
  if (!IsCalendarDay(utc.wYear, utc.wMonth, utc.wDay) ||
      !IsClockTime(utc.wHour, utc.wMinute, utc.wSecond, utc.wMilliseconds)) {
    return false;
  }
  struct tm fields = {};
  fields.tm_year = utc.wYear - 1900;
  fields.tm_mon = utc.wMonth - 1;
  fields.tm_mday = utc.wDay;
  fields.tm_hour = utc.wHour;
  fields.tm_min = utc.wMinute;
  fields.tm_sec = utc.wSecond;
  // timegm reads the fields as UTC, where mktime would apply the local time zone. Milliseconds are
  // not part of the result; SetTimes adds them itself.
  time_t value = timegm(&fields);
  *seconds = static_cast<std::int64_t>(value);
  return true;
}

SYSTEMTIME UnixToSystemTime(std::int64_t seconds, int milliseconds) {
  SYSTEMTIME result{};
  time_t value = static_cast<time_t>(seconds);
  struct tm fields;
  // Years outside 1601 to 30827, the range of SYSTEMTIME, give the all-zero result; its month 0
  // marks it as no real date.
  if (gmtime_r(&value, &fields) == nullptr || fields.tm_year + 1900 < 1601 || fields.tm_year + 1900 > 30827) {
    return result;
  }
  result.wYear = static_cast<WORD>(fields.tm_year + 1900);
  result.wMonth = static_cast<WORD>(fields.tm_mon + 1);
  result.wDayOfWeek = static_cast<WORD>(fields.tm_wday);
  result.wDay = static_cast<WORD>(fields.tm_mday);
  result.wHour = static_cast<WORD>(fields.tm_hour);
  result.wMinute = static_cast<WORD>(fields.tm_min);
  result.wSecond = static_cast<WORD>(fields.tm_sec);
  // A value outside 0 to 999 becomes 0 and does not carry into the seconds.
  result.wMilliseconds = static_cast<WORD>(milliseconds < 0 || milliseconds > 999 ? 0 : milliseconds);
  return result;
}

}  // namespace platform
