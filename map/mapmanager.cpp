/*
 * Keeps the table of tile sources and the start view in one static object, fed by the host's calls
 * and by the server's packet lines. A slot is taken while its MapName is not empty, and count_ has
 * to follow that state. AddMap is the way in: ParseMapLine splits and converts a packet line, then
 * calls it. LastCacheClear holds the time from which ExpireCaches measures a source's lifetime.
 * Cache files and folders are handled without lock_ held, so a thread asking for a name does not
 * wait for the disk.
 */
#include "map/mapmanager.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/boundedtext.h"
#include "core/diagnosticlog.h"
#include "core/packetfields.h"
#include "core/pathmanager.h"
#include "core/textbuilder.h"
#include "map/tilecachemanager.h"
#include "platform/file/file.h"
#include "platform/win/clock.h"

namespace {

constexpr const WCHAR* kLogFile = u"mapmanager";

MapManager g_mapManager;

void Log(const WCHAR* function, int line, const WCHAR* text) {
  LogWrite(GetDiagnosticLog(), LOG_ERROR, kLogFile, function, line, text);
}

int ClampZoom(int z) { return z < 0 ? 0 : (z > kMaxMapZoom ? kMaxMapZoom : z); }

// A split text field, unescaped and converted from UTF-8 into dest.
void FieldToWide(WCHAR* dest, int capacity, char* field) {
  // Unescaping comes after the line was split, so a character restored here cannot act as a field
  // separator.
  UnescapeField(field);
  // A conversion that yields nothing leaves an empty string, so dest never keeps what the buffer
  // held before.
  if (Utf8ToWide(dest, capacity, field) == 0) dest[0] = 0;
}

// The fallback stands for a null field only: text without digits gives 0 through atoi.
int FieldToInt(const char* field, int fallback) { return field == nullptr ? fallback : std::atoi(field); }

}  // namespace

MapManager& GetMapManager() { return g_mapManager; }

// The name becomes one path component below the Maps folder, where cache files are deleted. "v1.2"
// passes; "v1..2", "a/b" and "." are refused.
bool IsSafeFolderName(const WCHAR* name) {
  if (name == nullptr || name[0] == 0) return false;
  bool onlyDots = true;
  for (const WCHAR* p = name; *p != 0; ++p) {
    const WCHAR c = *p;
    if (c < 0x20 || c == 0x7F || c == u'/' || c == u'\\' || c == u':') return false;
    // Reading p[1] stays inside the text, because *p is not the terminator here.
    if (c == u'.' && p[1] == u'.') return false;
    if (c != u'.') onlyDots = false;
  }
  return !onlyDots;
}

// A CR or LF in the value would end the HTTP header line and begin another one. Null and empty
// values pass, and so do bytes from 0x80 up; the unsigned cast keeps those from comparing as
// negative numbers.
bool IsSafeHeaderValue(const char* value) {
  for (const char* p = value; p != nullptr && *p != 0; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

bool MapSource::IsBundleSource() const { return std::strstr(Urls[0].path, "<<bbox>>") != nullptr && Urls[0].host[0] != 0; }

// Zero bytes are the free state: MapName is empty, so InUse is false. LastCacheClear is zeroed as
// well, so a caller that needs it must save it first.
void MapSource::Clear() { std::memset(static_cast<void*>(this), 0, sizeof *this); }

void MapSource::DeleteAllCacheFiles() {
  const std::u16string maps = GetPathManager().GetMapsFolder();
  if (!maps.empty() && IsSafeFolderName(MapVersion)) {
    const std::u16string folder = maps + u"/" + MapVersion;
    for (int i = 0; i < TileCache::kPartitionCount; ++i) {
      TileCache::TileCacheManagerPartition& partition = TileCache::GetPartition(i);
      // One partition is locked at a time, so the others stay usable during the deletion.
      WriteLockScope hold(&partition.lock, u"TileCache::TileCacheManagerPartition::DeleteAllCacheFiles");
      partition.DeleteAllFiles(folder.c_str());
    }
  }
  // The time is noted even when no folder was known or the version was refused, so the lifetime
  // starts again in that case too.
  LastCacheClear = GetTickCount();
}

// AddMap passes these values to Parse while it reads the templates; sources already in the table
// are not parsed again.
void MapManager::SetApplicationServer(const WCHAR* host, int port) {
  std::lock_guard<std::mutex> hold(lock_);
  WcsCopy(serverHost_, kParsedUrlHostCapacity, host);
  serverPort_ = port;
}

// Updates the slot with the same MapID or takes the first free one. Null comes back for a missing
// id or version, a refused version, a full table or an empty name. The returned pointer leads into
// the table, and its slot can later be cleared or given to another map.
MapSource* MapManager::AddMap(const WCHAR* mapId, const WCHAR* mapVersion, const WCHAR* mapName,
                              const WCHAR* imageType, const WCHAR* url1, const WCHAR* url2, const WCHAR* url3,
                              const WCHAR* url4, bool isLayer, int minZoom, int maxZoom, const char* referer,
                              int cacheLifetime, bool addedByHost, bool deleteCache, bool isSelected) {
  if (mapId == nullptr || mapId[0] == 0 || mapVersion == nullptr || mapVersion[0] == 0) return nullptr;
  if (!IsSafeFolderName(mapVersion)) {
    LogWriteConcat(GetDiagnosticLog(), LOG_ERROR, kLogFile, u"MapManager::AddMap", __LINE__,
                   u"Map version is not a folder name, map not added: ", mapId);
    return nullptr;
  }
  MapSource* source = nullptr;
  {
    // This scope covers the table change alone. The mutex is not recursive, so it must be released
    // before the nameless case below locks it again.
    std::lock_guard<std::mutex> hold(lock_);
    for (MapSource& slot : maps_) {
      if (slot.MapID[0] != 0 && WcsCompareSafe(slot.MapID, mapId) == 0) {
        source = &slot;
        break;
      }
    }
    if (source == nullptr) {
      for (MapSource& slot : maps_) {
        if (!slot.InUse()) {
          source = &slot;
          // Counted before the name is known; the nameless case below takes it back. A slot found
          // by its id is already counted.
          ++count_;
          break;
        }
      }
    }
    if (source == nullptr) {
      Log(u"MapManager::AddMap", __LINE__, u"Not enough map array size");
      return nullptr;
    }
    // Clear would zero the stamp, and with a lifetime set a zero stamp makes the code below delete
    // the cache. The text arguments must not point into this slot, since they are copied after
    // Clear.
    const std::uint32_t lastClear = source->LastCacheClear;
    source->Clear();
    source->LastCacheClear = lastClear;
    WcsCopy(source->MapID, kMapTextCapacity, mapId);
    WcsCopy(source->MapVersion, kMapTextCapacity, mapVersion);
    WcsCopy(source->MapName, kMapTextCapacity, mapName);
    WcsCopy(source->ImageType, kImageTypeCapacity, imageType);
    source->MinZoom = ClampZoom(minZoom);
    source->MaxZoom = ClampZoom(maxZoom);
    source->IsLayer = isLayer;
    source->IsSelected = isSelected;
    source->AddedByHost = addedByHost;
    const WCHAR* urls[kMapUrlCount] = {url1, url2, url3, url4};
    for (int i = 0; i < kMapUrlCount; ++i) {
      // An empty template leaves its entry zeroed; with no host in the first entry, IsBundleSource
      // returns false.
      if (urls[i] != nullptr && urls[i][0] != 0) source->Urls[i].Parse(urls[i], serverHost_, serverPort_);
    }
    if (referer != nullptr && !IsSafeHeaderValue(referer)) {
      Log(u"MapManager::AddMap", __LINE__, u"Referer with control characters dropped");
    } else {
      StrCopy(source->Referer, kRefererCapacity, referer);
    }
    source->CacheLifetime = cacheLifetime;
  }
  // A source without a name is no source (the slot stays free).
  if (!source->InUse()) {
    // Sending a known id again with an empty name also ends here, which removes that source and
    // lowers count_.
    std::lock_guard<std::mutex> hold(lock_);
    source->Clear();
    --count_;
    return nullptr;
  }
  // A source with a lifetime but no noted clear starts with an empty cache, so files of unknown
  // age are not served.
  if (deleteCache || (source->CacheLifetime > 0 && source->LastCacheClear == 0)) source->DeleteAllCacheFiles();
  const std::u16string maps = GetPathManager().GetMapsFolder();
  if (!maps.empty()) {
    const std::u16string folder = maps + u"/" + source->MapVersion;
    // A failure to create the folder is logged and the source is returned all the same.
    if (!platform::FolderExists(folder.c_str())) {
      platform::FileStatus status = platform::CreateFolder(folder.c_str());
      if (!status) {
        WCHAR text[kLogTextCapacity];
        WCHAR message[kSystemMessageCapacity];
        FormatSystemError(message, kSystemMessageCapacity, status.error);
        TextBuilder b{text, kLogTextCapacity, 0, false};
        text[0] = 0;
        b.Append(u"Unable to create directory ");
        b.Append(folder.c_str());
        b.Append(u" Error: ");
        b.AppendUInt(status.error);
        b.Append(u" ");
        b.Append(message);
        Log(u"MapManager::AddMap", __LINE__, text);
      }
    }
  }
  return source;
}

// The caller holds lock_ and lowers count_ itself.
void MapManager::ClearSlotLocked(MapSource& source) { source.Clear(); }

void MapManager::RemoveMap(const WCHAR* mapId, bool deleteCache) {
  if (mapId == nullptr) return;
  for (MapSource& slot : maps_) {
    if (slot.InUse() && WcsCompareSafe(slot.MapID, mapId) == 0) {
      // Deleting needs MapVersion, so it has to come before the slot is cleared.
      if (deleteCache) slot.DeleteAllCacheFiles();
      std::lock_guard<std::mutex> hold(lock_);
      ClearSlotLocked(slot);
      --count_;
      return;
    }
  }
}

MapSource* MapManager::FindMap(const WCHAR* mapName) {
  if (count_ == 0) return nullptr;
  if (mapName != nullptr && mapName[0] != 0) {
    for (MapSource& slot : maps_) {
      if (slot.InUse() && WcsCompareSafe(slot.MapName, mapName) == 0) return &slot;
    }
  }
  // An unknown, null or empty name falls back to slot 0 and to no other slot, so null is possible
  // while count_ is above 0.
  return maps_[0].InUse() ? &maps_[0] : nullptr;
}

// Must follow the same rules as FindMap, fallback included. It returns no pointer, because the
// slot may change once the lock is released.
bool MapManager::HasMapNamed(const WCHAR* mapName) const {
  std::lock_guard<std::mutex> hold(lock_);
  if (count_ == 0) return false;
  if (mapName != nullptr && mapName[0] != 0) {
    for (const MapSource& slot : maps_) {
      if (slot.InUse() && WcsCompareSafe(slot.MapName, mapName) == 0) return true;
    }
  }
  return maps_[0].InUse();
}

// Unlike FindMap there is no fallback, and version is left untouched when the result is false.
bool MapManager::CopyVersionOf(const WCHAR* mapName, WCHAR* version) const {
  std::lock_guard<std::mutex> hold(lock_);
  for (const MapSource& slot : maps_) {
    if (slot.InUse() && WcsCompareSafe(slot.MapName, mapName) == 0) {
      WcsCopy(version, kMapTextCapacity, slot.MapVersion);
      return true;
    }
  }
  return false;
}

int MapManager::ZoomLevelCount(const std::atomic<bool>* selected) const {
  std::lock_guard<std::mutex> hold(lock_);
  int best = 0;
  for (int i = 0; i < kMapSourceCount; ++i) {
    // With selected sources reaching 17 and 19 the result is 20, levels 0 to 19. The relaxed load
    // is enough, since the flags guard no other data.
    if (selected[i].load(std::memory_order_relaxed) && maps_[i].MaxZoom + 1 > best) best = maps_[i].MaxZoom + 1;
  }
  return best == 0 ? 20 : best;
}

void MapManager::ClearMaps() {
  std::lock_guard<std::mutex> hold(lock_);
  for (MapSource& slot : maps_) {
    if (slot.InUse() && !slot.AddedByHost) {
      ClearSlotLocked(slot);
      --count_;
    }
  }
}

void MapManager::ClearAll() {
  std::lock_guard<std::mutex> hold(lock_);
  for (MapSource& slot : maps_) slot.Clear();
  count_ = 0;
}

int MapManager::ExpireCaches(DWORD tickNow, bool cleared[kMapSourceCount]) {
  int count = 0;
  for (int i = 0; i < kMapSourceCount; ++i) {
    cleared[i] = false;
    MapSource& source = maps_[i];
    if (!source.InUse() || source.CacheLifetime <= 0) continue;
    // The unsigned subtraction survives the wrap of the tick counter: from 0xFFFFFF00 to
    // 0x00000100 is 512 ms. After about 24.8 days the signed age turns negative, which counts as
    // expired.
    const auto age = static_cast<std::int32_t>(tickNow - source.LastCacheClear);
    if (source.LastCacheClear == 0 || age < 0 ||
        static_cast<std::int64_t>(age) > static_cast<std::int64_t>(source.CacheLifetime) * 1000) {
      source.DeleteAllCacheFiles();
      if (source.LastCacheClear == 0) source.LastCacheClear = 1;  // a clear at tick 0 still counts
      cleared[i] = true;
      ++count;
    }
  }
  return count;
}

// ---- Server map list ------------------------------------------------------------------------

void MapManager::ParseMapListStart(char* /*line*/, bool live) {
  // Host sources survive; the map lines that follow fill the table again.
  if (live) ClearMaps();
}

void MapManager::ParseMapLine(char* line, bool live) {
  if (!live || line == nullptr) return;
  char* f[16] = {};
  const int n = SplitFields(f, 16, line, ',');
  // Fields up to 10, the layer flag, are required; those from 11 on have defaults.
  if (n < 11) return;
  static constexpr int kUrlCapacity = 2000;
  auto wide = [](char* field, int capacity) {
    std::u16string text(static_cast<std::size_t>(capacity), u'\0');
    FieldToWide(text.data(), capacity, field);
    text.resize(std::char_traits<char16_t>::length(text.c_str()));
    return text;
  };
  const std::u16string id = wide(f[1], kMapTextCapacity);
  const std::u16string version = wide(f[2], kMapTextCapacity);
  const std::u16string name = wide(f[3], kMapTextCapacity);
  const std::u16string type = wide(f[4], kImageTypeCapacity);
  std::u16string urls[kMapUrlCount];
  for (int i = 0; i < kMapUrlCount; ++i) urls[i] = wide(f[6 + i], kUrlCapacity);
  const bool isLayer = std::atoi(f[10]) != 0;
  const int minZoom = n > 11 ? FieldToInt(f[11], 0) : 0;
  // A line ending before this field gets level 19. A missing lifetime becomes 0, which
  // ExpireCaches skips.
  const int maxZoom = n > 12 ? FieldToInt(f[12], 19) : 19;
  const char* referer = nullptr;
  if (n > 13) {
    UnescapeField(f[13]);
    referer = f[13];
  }
  const int lifetime = n > 14 ? FieldToInt(f[14], 0) : 0;
  AddMap(id.c_str(), version.c_str(), name.c_str(), type.c_str(), urls[0].c_str(), urls[1].c_str(), urls[2].c_str(),
         urls[3].c_str(), isLayer, minZoom, maxZoom, referer, lifetime, false, false, false);
}

void MapManager::ParseSelectedMaps(char* line, bool live) {
  if (!live || line == nullptr) return;
  char* f[kMapSourceCount + 2] = {};
  const int n = SplitFields(f, kMapSourceCount + 2, line, ',');
  if (n < 2) return;
  for (int i = 1; i < n; ++i) {
    WCHAR id[kMapTextCapacity];
    FieldToWide(id, kMapTextCapacity, f[i]);
    if (id[0] == 0) continue;
    for (MapSource& slot : maps_) {
      if (slot.InUse() && WcsCompareSafe(slot.MapID, id) == 0) {
        // Flags are set here and never taken back, and an id not in the table is ignored, so the
        // map lines must come first.
        slot.IsSelected = true;
        break;
      }
    }
  }
}

bool MapManager::ParseInitialScreen(char* line, bool live) {
  if (!live || line == nullptr) return false;
  char* f[8] = {};
  const int n = SplitFields(f, 8, line, ',');
  if (n <= 4) return false;
  WCHAR text[64];
  Utf8ToWide(text, 64, f[2]);
  const double lon = WcsToDouble(text);
  Utf8ToWide(text, 64, f[3]);
  const double lat = WcsToDouble(text);
  const int width = std::atoi(f[4]);
  // Zero means "not given" and keeps the earlier value; the result is true even if nothing
  // changed.
  if (lon != 0) initial_.Lon = lon;
  if (lat != 0) initial_.Lat = lat;
  if (width > 0) initial_.WidthMeters = width;
  return true;
}
