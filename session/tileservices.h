// What the session's tick, tile filter and reply routing need of the map tiles (tile keys, the
// tile cache, the tile request queue, the map sources' cache lifetimes) and of the road-route
// reply. The map layer installs its implementation; the default does nothing and parses no key.
//
// Threads: ParseTileKey, IsTileCached, CancelTileRequest and TileDownloadFailed are called on HTTP worker threads
// (the tile filter); the others on the UI thread.
#pragma once

#include "platform/win/wintypes.h"

class CConnection;

struct TileKey {
  static constexpr int kMapNameCapacity = 64;
  WCHAR MapName[kMapNameCapacity] = {};
  int Zoom = 0;
  int X = 0;
  int Y = 0;
  bool Bundle = false;
  int Columns = 1;  // a bundle's block of tiles, counted before the cut at 2^zoom
  int Rows = 1;
};

class ITileServices {
 public:
  virtual ~ITileServices() = default;
  virtual bool ParseTileKey(const WCHAR* name, TileKey* key) = 0;
  // The tile's cache file holds it (under the partition's write lock).
  virtual bool IsTileCached(const WCHAR* mapName, int zoom, int x, int y) = 0;
  virtual void CancelTileRequest(const TileKey& key) = 0;
  // A tile download that failed (no connection, a reset by the server, a cut reply, a status
  // other than 200): its request goes and the tile is held back like a failed store.
  virtual void TileDownloadFailed(const TileKey& key) = 0;
  // A tile request (named by its key) that a client reset dropped, unsent or with its reply cut:
  // its entry goes and the screens that want the tile repaint, so it is asked for again at once.
  // UI thread.
  virtual void TileRequestDropped(const WCHAR* name) = 0;
  // A tile reply (request kind 1): stores the body as the named tile for the map view.
  virtual void StoreReceivedTile(const WCHAR* name, int mapViewId, const char* body, int length) = 0;
  // Every tenth tick: clears the tile caches whose lifetime has passed and resets the tiles of
  // the screens that show those sources.
  virtual void AgeTileCaches(CConnection& connection) = 0;
  // A road-route reply (request kind 10) for the map view.
  virtual void ProcessRoadRouteReply(const char* body, int length, int mapViewId) = 0;
};

// Null installs the default; returns the previous one (null for the default). UI thread, before
// any request is queued.
ITileServices* SetTileServices(ITileServices* services);
ITileServices& GetTileServices();
