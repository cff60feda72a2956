// A file replaced whole. The new bytes go to a temporary file beside the target under a name of
// this writer's own (created new, never one that exists, so two writers in one process or two
// never write into one file), which Commit syncs and renames over the target. The target holds
// its old or its new bytes, never a part or a mix of two writers' bytes; the last to commit wins.
// A failure at any step leaves the target as it was and removes the temporary file.
#pragma once

#include <cstddef>
#include <string>

#include "platform/file/file.h"

namespace platform {

// The permission bits of a file readable and writable by its owner only.
inline constexpr unsigned kOwnerOnlyFileMode = 0600;

class WholeFileReplacement {
 public:
  WholeFileReplacement() = default;
  ~WholeFileReplacement();  // an unfinished temporary file is removed
  WholeFileReplacement(const WholeFileReplacement&) = delete;
  WholeFileReplacement& operator=(const WholeFileReplacement&) = delete;

  // Creates the temporary file for target with the permission bits mode (less the umask); an
  // unfinished one is dropped first. The target's folder must exist.
  FileStatus Begin(const WCHAR* target, unsigned mode = kOwnerOnlyFileMode);
  bool IsOpen() const { return file_.IsOpen(); }
  // Appends bytes to the temporary file. A failed write removes it: nothing is open any more.
  FileStatus Write(const void* data, std::size_t count);
  // Syncs the temporary file and renames it over the target; afterwards nothing is open. Nothing
  // begun: ERROR_INVALID_HANDLE.
  FileStatus Commit();
  // Closes and removes the unfinished temporary file.
  void Drop();
  // The temporary file's path while one is open.
  const std::u16string& TemporaryPath() const { return temporary_; }

 private:
  FileStatus Failed(FileStatus status);

  std::u16string target_;
  std::u16string temporary_;
  File file_;
};

// Replaces target whole with count bytes at data, as above.
FileStatus ReplaceFileContents(const WCHAR* target, const void* data, std::size_t count,
                               unsigned mode = kOwnerOnlyFileMode);

}  // namespace platform
