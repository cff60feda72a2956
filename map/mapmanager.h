// The map sources: one process-wide table of up to 64 tile services shared by all controls,
// filled by the host (AddMap, RemoveMap) and by the server's map list (C455, C721, C722, C617),
// and the process-wide initial screen of every view.
//
// A source's MapVersion names its cache folder under the Maps folder, so it must be one plain
// folder name: a version holding '/', '\', ':', "..", a control character or only dots is
// refused (logged, the source is not added). A Referer holding a control byte is dropped.
//
// Threads: the table is changed on the UI thread only, under the table's lock; HTTP worker
// threads only ask HasMapNamed, which takes the same lock. UI-thread readers read without it.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "net/url.h"
#include "platform/win/wintypes.h"

inline constexpr int kMapSourceCount = 64;
inline constexpr int kMapTextCapacity = 51;
inline constexpr int kImageTypeCapacity = 8;
inline constexpr int kMapUrlCount = 4;
inline constexpr int kRefererCapacity = 400;
inline constexpr int kMaxMapZoom = 23;

struct MapSource {
  WCHAR MapID[kMapTextCapacity];
  WCHAR MapVersion[kMapTextCapacity];
  WCHAR MapName[kMapTextCapacity];
  WCHAR ImageType[kImageTypeCapacity];
  std::int32_t MinZoom;
  std::int32_t MaxZoom;
  bool IsLayer;
  bool IsSelected;
  ParsedUrl Urls[kMapUrlCount];
  std::int32_t NextUrl;
  char Referer[kRefererCapacity];
  std::int32_t CacheLifetime;
  std::uint32_t LastCacheClear;
  bool AddedByHost;

  bool InUse() const { return MapName[0] != 0; }
  // The first template contains "<<bbox>>": tiles come in bundles.
  bool IsBundleSource() const;
  // Empties the source's cache folder (every partition forgets its files) and notes the time.
  void DeleteAllCacheFiles();
  void Clear();
};

struct InitialScreen {
  double Lon;
  double Lat;
  std::int32_t WidthMeters;
};

class MapManager {
 public:
  constexpr MapManager() = default;
  MapManager(const MapManager&) = delete;
  MapManager& operator=(const MapManager&) = delete;

  MapSource* AddMap(const WCHAR* mapId, const WCHAR* mapVersion, const WCHAR* mapName, const WCHAR* imageType,
                    const WCHAR* url1, const WCHAR* url2, const WCHAR* url3, const WCHAR* url4, bool isLayer,
                    int minZoom, int maxZoom, const char* referer, int cacheLifetime, bool addedByHost,
                    bool deleteCache, bool isSelected);
  void RemoveMap(const WCHAR* mapId, bool deleteCache);
  MapSource* FindMap(const WCHAR* mapName);
  // Removes every source the host did not add; cache files stay.
  void ClearMaps();
  // Every source cleared, count 0 (tear-down and the statics step).
  void ClearAll();

  // Whether FindMap would find a source for that name; safe from any thread.
  bool HasMapNamed(const WCHAR* mapName) const;
  // The MapVersion of the source named exactly mapName into version (51 units); false when
  // there is none. Any thread.
  bool CopyVersionOf(const WCHAR* mapName, WCHAR* version) const;
  // The largest MaxZoom + 1 over the slots whose flag is set; 20 when none. Any thread.
  int ZoomLevelCount(const std::atomic<bool>* selected) const;
  // The cache expiry of every tenth tick: deletes the caches whose lifetime has passed (or that
  // were never cleared) and returns their slot flags (1 = cleared now) in cleared.
  int ExpireCaches(DWORD tickNow, bool cleared[kMapSourceCount]);

  // Server map list. Each does nothing unless live. The line is split in place.
  void ParseMapListStart(char* line, bool live);  // C455
  void ParseMapLine(char* line, bool live);       // C721
  void ParseSelectedMaps(char* line, bool live);  // C722
  // C617: true when the initial screen was taken (the caller then runs UpdateMapSources).
  bool ParseInitialScreen(char* line, bool live);

  // The application server that "<<mapserver>>" in a template stands for.
  void SetApplicationServer(const WCHAR* host, int port);

  int Count() const { return count_; }
  MapSource& Slot(int index) { return maps_[index]; }
  const MapSource& Slot(int index) const { return maps_[index]; }
  InitialScreen& Initial() { return initial_; }

 private:
  void ClearSlotLocked(MapSource& source);

  mutable std::mutex lock_;
  int count_ = 0;
  MapSource maps_[kMapSourceCount] = {};
  InitialScreen initial_{35.5, 38.98, 2330000};
  WCHAR serverHost_[kParsedUrlHostCapacity] = {};
  int serverPort_ = 0;
};

MapManager& GetMapManager();

// The rules of the decisions above, for the server list and the host alike.
bool IsSafeFolderName(const WCHAR* name);
bool IsSafeHeaderValue(const char* value);
