/*
 * Writes a file's new content under a temporary name and renames it into place. Begin, any number
 * of Write calls and Commit run in that order on one object; a failed Write or Commit goes through
 * Failed to Drop, which the destructor also calls. A non-empty temporary_ marks a file still to be
 * deleted.
 */
#include "platform/file/wholefile.h"

#include <sys/random.h>

#include <atomic>
#include <cstdint>

#include "platform/file/errors.h"

namespace platform {

namespace {

constexpr int kNameTries = 100;
constexpr int kTagLength = 6;

// Six letters or digits for a temporary file's name: random where the system gives randomness,
// a per-process count otherwise (the create-new open keeps names apart either way).
std::u16string NameTag() {
  static constexpr char16_t kLetters[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  // Less one for the terminating null, which leaves 62 characters.
  constexpr unsigned kLetterCount = sizeof kLetters / sizeof kLetters[0] - 1;
  static std::atomic<std::uint64_t> count{0};
  std::uint64_t bits = 0;
  if (getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits)) {
    bits = count.fetch_add(1) * 0x9E3779B97F4A7C15ull;
  }
  std::u16string tag;
  // Takes base-62 digits, lowest first: bits of 63 gives "BBAAAA".
  for (int i = 0; i < kTagLength; ++i) {
    tag += kLetters[bits % kLetterCount];
    bits /= kLetterCount;
  }
  return tag;
}

}  // namespace

WholeFileReplacement::~WholeFileReplacement() { Drop(); }

FileStatus WholeFileReplacement::Begin(const WCHAR* target, unsigned mode) {
  Drop();
  if (target == nullptr) return detail::Fail(ERROR_INVALID_PARAMETER);
  if (target[0] == 0) return detail::Fail(ERROR_PATH_NOT_FOUND);
  for (int attempt = 0; attempt < kNameTries; ++attempt) {
    std::u16string temporary = std::u16string(target) + u"." + NameTag() + u".tmp";
    const FileStatus status = file_.Open(temporary.c_str(), FileAccess::Write, FileDisposition::CreateNew, mode);
    // Only a taken name is worth another tag; any other error would meet the next name too.
    if (status.error == ERROR_FILE_EXISTS) continue;
    if (!status) return status;
    // Recorded only once the open has succeeded, so Drop never deletes a file this object did not
    // create.
    target_ = target;
    temporary_ = std::move(temporary);
    return {};
  }
  return detail::Fail(ERROR_FILE_EXISTS);
}

FileStatus WholeFileReplacement::Write(const void* data, std::size_t count) {
  if (!IsOpen()) return detail::Fail(ERROR_INVALID_HANDLE);
  std::size_t done = 0;
  const FileStatus status = file_.Write(data, count, &done);
  return status ? status : Failed(status);
}

FileStatus WholeFileReplacement::Commit() {
  if (!IsOpen()) return detail::Fail(ERROR_INVALID_HANDLE);
  // Synced before the rename, or a crash could leave the target's name on bytes that never reached
  // the disk.
  const FileStatus synced = file_.Sync();
  if (!synced) return Failed(synced);
  file_.Close();
  const FileStatus renamed = ReplaceFile(temporary_.c_str(), target_.c_str());
  if (!renamed) return Failed(renamed);
  // The temporary name is gone now; clearing it keeps a later Drop from deleting whatever takes
  // that name next.
  target_.clear();
  temporary_.clear();
  return {};
}

void WholeFileReplacement::Drop() {
  file_.Close();
  if (!temporary_.empty()) {
    const DWORD error = GetLastError();  // a failure being reported stays the thread's last error
    DeleteFile(temporary_.c_str());
    SetLastError(error);
  }
  target_.clear();
  temporary_.clear();
}

FileStatus WholeFileReplacement::Failed(FileStatus status) {
  Drop();
  return detail::Fail(status.error);
}

// A failed step skips the rest, and its status is the one returned.
FileStatus ReplaceFileContents(const WCHAR* target, const void* data, std::size_t count, unsigned mode) {
  WholeFileReplacement file;
  FileStatus status = file.Begin(target, mode);
  if (status) status = file.Write(data, count);
  if (status) status = file.Commit();
  return status;
}

}  // namespace platform
