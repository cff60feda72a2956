/*
 * Works out, creates and hands out the folder tree: a base folder, Maps and Desktop, and below
 * Desktop one folder per server and user with five subfolders. Paths are computed lazily: setters
 * mark the record dirty, and the next GetFolder rebuilds it before reading. One mutex guards the
 * fields, and the methods ending in Locked expect the caller to hold it. Deletion first checks the
 * target against the base and maps folders.
 */
#include "core/pathmanager.h"

#include "core/boundedtext.h"
#include "core/diagnosticlog.h"
#include "core/file.h"
#include "core/textbuilder.h"
#include "platform/file/file.h"
#include "platform/shell/shell.h"

namespace {

constexpr const WCHAR* kSource = u"pathmanager";
// Used twice: as the last part of the default base folder, and as the text a path must contain
// before IsDeletableLocked accepts it. A change here affects both.
constexpr const WCHAR* kTreeName = u"/Tesmoly";

// A folder text longer than the record's fields is treated as unknown, never cut.
bool FitsField(const std::u16string& text) { return text.size() < static_cast<std::size_t>(kPathCapacity); }

std::u16string WithoutTrailingSeparator(const WCHAR* folder) {
  std::u16string text(folder);
  // The size test keeps a lone "/" from becoming empty, which would read as no folder at all.
  if (text.size() > 1 && (text.back() == u'/' || text.back() == u'\\')) text.pop_back();
  return text;
}

// The result of the creation is dropped, so a path in the record is no proof that its folder
// exists.
void CreateIfMissing(const std::u16string& folder) {
  if (!platform::FolderExists(folder.c_str())) platform::CreateFolder(folder.c_str());
}

// The base folder could not be created: this may run on a worker thread, so it is logged, not
// shown.
void LogBaseFolderFailure(const std::u16string& base, DWORD error) {
  WCHAR message[kSystemMessageCapacity];
  FormatSystemError(message, kSystemMessageCapacity, error);
  WCHAR text[kLogTextCapacity];
  TextBuilder builder{text, kLogTextCapacity, 0, false};
  text[0] = 0;
  builder.Append(u"Unable to create folder ");
  builder.Append(base.c_str());
  builder.Append(u" ");
  builder.Append(message);
  LogWrite(GetDiagnosticLog(), LOG_ERROR, kSource, u"PathManager::BuildPaths", __LINE__, text);
}

// Compares whole components between separators of either kind: "/a/../b" is caught, "/a..b" is
// not. IsAtOrBelow compares plain text, so a ".." component could otherwise lead out of a root
// whose prefix matches.
bool HasDotComponent(const std::u16string& path) {
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find_first_of(u"/\\", start);
    if (end == std::u16string::npos) end = path.size();
    std::u16string_view part(path.data() + start, end - start);
    if (part == u"." || part == u"..") return true;
    start = end + 1;
  }
  return false;
}

bool IsAtOrBelow(const std::u16string& path, const std::u16string& root) {
  if (root.empty() || path.compare(0, root.size(), root) != 0) return false;
  // The unit after the prefix must be a separator; otherwise "/x/Maps2" would count as lying below
  // "/x/Maps".
  return path.size() == root.size() || path[root.size()] == u'/';
}

// Collects the digits from the lowest up and then writes them reversed, without leading zeros or a
// terminator. The do loop makes zero give "0". The caller must have room for up to 16 units.
void AppendHex(WCHAR* dest, int* length, ULONGLONG value) {
  WCHAR digits[16];
  int count = 0;
  do {
    digits[count++] = u"0123456789abcdef"[value & 0xF];
    value >>= 4;
  } while (value != 0);
  while (count > 0) dest[(*length)++] = digits[--count];
}

}  // namespace

// Polynomial hash that wraps at 32 bits; "ab" gives 97 * 101 + 98 = 9895. Null and empty texts
// give 0. The result becomes part of a folder name on disk, so a different formula would leave
// existing session folders unfound.
DWORD HashText101(const WCHAR* text) {
  DWORD hash = 0;
  for (const WCHAR* c = text; c != nullptr && *c != 0; ++c) hash = hash * 101u + *c;
  return hash;
}

DWORD SumTextChars(const WCHAR* text) {
  DWORD sum = 0;
  for (const WCHAR* c = text; c != nullptr && *c != 0; ++c) sum += *c;
  return sum;
}

// Joins the hex of a 64-bit value (server hash in the upper half, user hash in the lower) and the
// hex of both character sums. Server "a" and user "b" give 6100000062 and c3, so the name is
// "6100000062c3". The result is the length, or -1 when the buffer cannot hold the longest name of
// 24 digits and a terminator.
int MakeSessionFolderName(WCHAR* dest, int capacity, const WCHAR* serverAddress, const WCHAR* userName) {
  constexpr int kLongestName = 16 + 8;
  if (dest == nullptr || capacity < 1) return -1;
  dest[0] = 0;
  if (capacity <= kLongestName) return -1;
  ULONGLONG v = (static_cast<ULONGLONG>(HashText101(serverAddress)) << 32) | HashText101(userName);
  DWORD s = SumTextChars(userName) + SumTextChars(serverAddress);
  int length = 0;
  AppendHex(dest, &length, v);
  AppendHex(dest, &length, s);
  dest[length] = 0;
  return length;
}

void PathManager::SetSessionIdentity(const ISessionIdentity* identity) {
  // Only the pointer is kept, so the identity must stay alive while it is set. Its getters are
  // called with lock_ held and must not call back into this object.
  std::lock_guard<std::mutex> hold(lock_);
  identity_ = identity;
  dirty_ = true;
}

bool PathManager::BuildPaths() {
  std::lock_guard<std::mutex> hold(lock_);
  return BuildPathsLocked();
}

// Fills the record from the base folder downwards, creating folders on the way. Each early return
// leaves dirty_ as it was and the session folders empty, so after a failed build on a dirty record
// the next GetFolder tries again.
bool PathManager::BuildPathsLocked() {
  // The session folders belong to the account the record was built for: they are recomputed.
  temp_.clear();
  data_.clear();
  files_.clear();
  mapObImg_.clear();
  vehicleImg_.clear();

  // A custom base is kept as set. Otherwise the local application data folder is preferred, then
  // the roaming one, then the platform's fallback root, which gets no tree name appended.
  if (!customBase_) {
    std::u16string folder = platform::GetSpecialFolder(platform::SpecialFolder::LocalAppData, true);
    if (folder.empty()) folder = platform::GetSpecialFolder(platform::SpecialFolder::RoamingAppData, true);
    base_ = folder.empty() ? platform::GetFallbackDataRoot() : folder + kTreeName;
    if (!FitsField(base_)) base_.clear();
  }
  if (base_.empty()) return false;
  if (!platform::FolderExists(base_.c_str())) {
    platform::FileStatus status = platform::CreateFolder(base_.c_str());
    if (!status) LogBaseFolderFailure(base_, status.error);
  }
  // Maps and Desktop come before the identity test, so they are available even when no session is
  // known.
  if (!customMaps_) {
    maps_ = base_ + u"/Maps";
    if (FitsField(maps_)) CreateIfMissing(maps_); else maps_.clear();
  }
  desktop_ = base_ + u"/Desktop";
  if (!FitsField(desktop_)) {
    desktop_.clear();
    return false;
  }
  CreateIfMissing(desktop_);

  if (identity_ == nullptr) return false;
  std::u16string server = identity_->GetServerAddress();
  std::u16string user = identity_->GetUserName();
  if (server.empty() || user.empty()) return false;
  WCHAR name[kSessionFolderNameCapacity];
  if (MakeSessionFolderName(name, kSessionFolderNameCapacity, server.c_str(), user.c_str()) < 0 ||
      !_File::IsValidFileName(name)) {
    return false;
  }
  // The length is tested with the longest subfolder before anything is created, so either all five
  // session paths fit or none is set.
  std::u16string session = desktop_ + u"/" + name;
  // The longest sub-folder name is "/VehicleImg".
  if (!FitsField(session + u"/VehicleImg")) return false;
  CreateIfMissing(session);
  temp_ = session + u"/Temp";
  data_ = session + u"/Data";
  files_ = session + u"/Files";
  mapObImg_ = session + u"/MapObImg";
  vehicleImg_ = session + u"/VehicleImg";
  for (const std::u16string* folder : {&temp_, &data_, &files_, &mapObImg_, &vehicleImg_}) CreateIfMissing(*folder);
  // Reached only when every path is set; from here on GetFolder returns the stored texts without
  // rebuilding.
  dirty_ = false;
  return true;
}

void PathManager::SetBaseFolder(const WCHAR* folder) {
  std::lock_guard<std::mutex> hold(lock_);
  // Cleared first, so a null, empty or too long text returns to the default base: InvalidateLocked
  // then empties base_, and the next build computes it anew.
  customBase_ = false;
  if (folder != nullptr && folder[0] != 0) {
    std::u16string text = WithoutTrailingSeparator(folder);
    if (FitsField(text)) {
      base_ = std::move(text);
      customBase_ = true;
    } else {
      LogWriteText(GetDiagnosticLog(), kSource, u"PathManager::SetBaseFolder", __LINE__, u"Folder text too long");
    }
  }
  InvalidateLocked();
}

void PathManager::SetMapsFolder(const WCHAR* folder) {
  std::lock_guard<std::mutex> hold(lock_);
  customMaps_ = false;
  if (folder != nullptr && folder[0] != 0) {
    std::u16string text = WithoutTrailingSeparator(folder);
    if (FitsField(text)) {
      maps_ = std::move(text);
      customMaps_ = true;
    } else {
      LogWriteText(GetDiagnosticLog(), kSource, u"PathManager::SetMapsFolder", __LINE__, u"Folder text too long");
    }
  }
  // Must follow the flag update, because InvalidateLocked keeps maps_ only while customMaps_ is
  // set.
  InvalidateLocked();
}

void PathManager::Invalidate() {
  std::lock_guard<std::mutex> hold(lock_);
  InvalidateLocked();
}

// Custom folders survive because a rebuild could not derive them again; everything else is emptied
// and recomputed on demand.
void PathManager::InvalidateLocked() {
  if (!customBase_) base_.clear();
  desktop_.clear();
  if (!customMaps_) maps_.clear();
  temp_.clear();
  data_.clear();
  files_.clear();
  mapObImg_.clear();
  vehicleImg_.clear();
  dirty_ = true;
}

// Unlike Invalidate, this leaves the current texts in place until the next build replaces them.
void PathManager::MarkDirty() {
  std::lock_guard<std::mutex> hold(lock_);
  dirty_ = true;
}

bool PathManager::IsDirty() const {
  std::lock_guard<std::mutex> hold(lock_);
  return dirty_;
}

// Returns a reference into the record, valid only under the lock; GetFolder therefore copies the
// text before releasing it.
std::u16string& PathManager::FieldLocked(PathFolder folder) {
  switch (folder) {
    case PathFolder::Base: return base_;
    case PathFolder::Desktop: return desktop_;
    case PathFolder::Maps: return maps_;
    case PathFolder::Temp: return temp_;
    case PathFolder::Data: return data_;
    case PathFolder::Files: return files_;
    case PathFolder::MapObImg: return mapObImg_;
    case PathFolder::VehicleImg: break;
  }
  return vehicleImg_;
}

std::u16string PathManager::GetFolder(PathFolder folder) {
  std::lock_guard<std::mutex> hold(lock_);
  // The build result is ignored: a folder that could not be worked out comes back as an empty
  // text.
  if (dirty_) BuildPathsLocked();
  return FieldLocked(folder);
}

int PathManager::CopyFolder(PathFolder folder, WCHAR* dest, int capacity) {
  if (dest == nullptr || capacity < 1) return 0;
  std::u16string text = GetFolder(folder);
  // All or nothing: a path that does not fit yields an empty text and 0, not a shortened path that
  // might name another folder.
  if (WcsCopy(dest, capacity, text.c_str()) < 0) {
    dest[0] = 0;
    return 0;
  }
  return static_cast<int>(text.size());
}

std::u16string PathManager::MakeFilePath(PathFolder folder, const WCHAR* fileName) {
  // The name is checked before it is joined to the folder; an empty result stands for a bad name,
  // an unknown folder or a path that is too long.
  if (!_File::IsValidFileName(fileName)) return {};
  std::u16string path = GetFolder(folder);
  if (path.empty()) return {};
  path += u'/';
  path += fileName;
  if (!FitsField(path)) return {};
  return path;
}

// Three conditions must hold: no dot components, the tree name somewhere in the path, and a place
// at or below the base or maps folder. A custom folder without the tree name is thus refused.
bool PathManager::IsDeletableLocked(const std::u16string& folder) const {
  if (folder.empty() || HasDotComponent(folder)) return false;
  if (WcsIFind(folder.c_str(), kTreeName) == nullptr) return false;
  return IsAtOrBelow(folder, base_) || IsAtOrBelow(folder, maps_);
}

bool PathManager::DeleteAllFiles(const WCHAR* folder, bool removeFolders) {
  if (folder == nullptr || folder[0] == 0) return false;
  std::u16string target(folder);
  while (target.size() > 1 && target.back() == u'/') target.pop_back();
  {
    std::lock_guard<std::mutex> hold(lock_);
    // The roots must be current before the target is compared with them. The lock ends with this
    // block, so the slow tree deletion does not hold up other threads.
    if (dirty_) BuildPathsLocked();
    if (!IsDeletableLocked(target)) {
      WCHAR text[kLogTextCapacity];
      ConcatTextW_s2(text, kLogTextCapacity, u"Refused to delete in ", target.c_str());
      LogWrite(GetDiagnosticLog(), LOG_ERROR, kSource, u"PathManager::DeleteAllFiles", __LINE__, text);
      return false;
    }
  }
  // Failures on single entries are ignored: what could not be removed stays.
  platform::DeleteTree(target.c_str(), removeFolders, [](const std::u16string& path, bool isFolder) {
    WCHAR text[kLogTextCapacity];
    ConcatTextW_s2(text, kLogTextCapacity, isFolder ? u"Deleting directory " : u"Deleting file ", path.c_str());
    LogWriteText(GetDiagnosticLog(), kSource, u"PathManager::DeleteAllFiles", __LINE__, text);
  });
  // True means the target was accepted, not that every entry is gone.
  return true;
}

void PathManager::DeleteMapFiles(bool removeFolders) {
  // GetFolder releases the lock before DeleteAllFiles takes it; holding it across both calls would
  // deadlock on the non-recursive mutex.
  std::u16string maps = GetFolder(PathFolder::Maps);
  if (!maps.empty()) DeleteAllFiles(maps.c_str(), removeFolders);
}

PathManager& GetPathManager() {
  // Allocated once and never deleted, so the object stays usable for code that runs during static
  // destruction.
  static PathManager* const instance = new PathManager();
  return *instance;
}

// Empties the record but keeps the object; a later GetFolder would build the paths again.
void ResetPathManagerAtTearDown() { GetPathManager().Invalidate(); }
