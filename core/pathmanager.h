// The data-folder tree of the machine user: one base folder (the application-data folder +
// "/Tesmoly", or the host's root path) with "/Maps" and "/Desktop", and one session folder per
// server and user combination under Desktop holding "/Temp", "/Data", "/Files", "/MapObImg" and
// "/VehicleImg", so that two accounts never share cached files.
//
// One process-wide instance. Every call is safe from any thread: the record is guarded by one
// lock, held while the tree is rebuilt, so a reader never sees a half-written folder text. An
// empty folder means "not known": readers produce no path and touch no disk.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "platform/win/wintypes.h"

// Where the session folder's name comes from. Implemented by the session object; its calls are
// made with the PathManager lock held, so they must not call back into PathManager.
class ISessionIdentity {
 public:
  virtual ~ISessionIdentity() = default;
  virtual std::u16string GetServerAddress() const = 0;
  virtual std::u16string GetUserName() const = 0;
};

enum class PathFolder { Base, Desktop, Maps, Temp, Data, Files, MapObImg, VehicleImg };

// Capacity of every folder text, terminator included.
inline constexpr int kPathCapacity = MAX_PATH;
inline constexpr int kSessionFolderNameCapacity = 64;

// h = h * 101 + unit over the UTF-16 units, 32-bit with wrap-around (0 for null).
DWORD HashText101(const WCHAR* text);
// The 32-bit sum of the UTF-16 units (0 for null).
DWORD SumTextChars(const WCHAR* text);
// HashText101(server) * 2^32 + HashText101(user) in lower-case hex, then
// SumTextChars(user) + SumTextChars(server) in lower-case hex ("a", "b" give "6100000062c3").
// Returns the length, or -1 when capacity is too small (dest then empty).
int MakeSessionFolderName(WCHAR* dest, int capacity, const WCHAR* serverAddress, const WCHAR* userName);

class PathManager {
 public:
  PathManager() = default;
  PathManager(const PathManager&) = delete;
  PathManager& operator=(const PathManager&) = delete;

  // The identity is borrowed; null (the default) means no session: the session folders stay
  // empty. The caller keeps it alive until it is replaced.
  void SetSessionIdentity(const ISessionIdentity* identity);

  // Recomputes and creates the folders; true when the whole tree including the session folders
  // was built. Failures to create folders show up as missing files; only the base folder's is
  // logged.
  bool BuildPaths();

  // A non-empty text becomes the base (or Maps) folder, one trailing separator removed, and is
  // kept across invalidations; null or empty returns to the default. Both invalidate.
  void SetBaseFolder(const WCHAR* folder);
  void SetMapsFolder(const WCHAR* folder);

  // Clears every folder the host did not set and marks the record dirty (tear-down).
  void Invalidate();
  // The server address or the user name changed: the folders are recomputed on next use.
  void MarkDirty();
  bool IsDirty() const;

  // The folder, after BuildPaths when the record is dirty; empty when it is not known.
  std::u16string GetFolder(PathFolder folder);
  // The same into a caller buffer: the length, or 0 (dest empty) when unknown or too long.
  int CopyFolder(PathFolder folder, WCHAR* dest, int capacity);
  std::u16string GetMapsFolder() { return GetFolder(PathFolder::Maps); }

  // folder + "/" + fileName, where fileName must pass _File::IsValidFileName (every name that
  // comes from the server goes through here or MakeSafeFileName). Empty when the folder is not
  // known or the name is refused.
  std::u16string MakeFilePath(PathFolder folder, const WCHAR* fileName);

  // Empties folder depth first (with removeFolders also removing its sub-folders), logging each
  // path it deletes. Refuses (false, nothing touched) a null or empty folder, one without a
  // "/Tesmoly" component, one holding a "." or ".." component, and one that is not at or below
  // the base folder or the Maps folder. Symbolic links are removed, never followed.
  bool DeleteAllFiles(const WCHAR* folder, bool removeFolders);
  // DeleteAllFiles on the Maps folder (nothing when it is not known).
  void DeleteMapFiles(bool removeFolders);

 private:
  bool BuildPathsLocked();
  void InvalidateLocked();
  std::u16string& FieldLocked(PathFolder folder);
  bool IsDeletableLocked(const std::u16string& folder) const;

  mutable std::mutex lock_;
  bool dirty_ = true;
  bool customBase_ = false;
  bool customMaps_ = false;
  const ISessionIdentity* identity_ = nullptr;
  std::u16string base_;
  std::u16string desktop_;
  std::u16string maps_;
  std::u16string temp_;
  std::u16string data_;
  std::u16string files_;
  std::u16string mapObImg_;
  std::u16string vehicleImg_;
};

// The process-wide instance: made on first use and never destroyed, so it outlives every
// static object that may still read folders at exit.
PathManager& GetPathManager();

// The tear-down step (the slot dispose.resetPathManager of CG::StartupHooks): Invalidate on the
// process-wide instance.
void ResetPathManagerAtTearDown();
