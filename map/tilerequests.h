// Tile requests: the process-wide queue of wanted tiles, the download request built from a
// source's URL templates (or the server's "U535" for sources without one), and the storing of
// the answer, a single tile or a bundle image cut into 256 x 256 PNG tiles.
//
// Life cycle of a queue entry: queued (inProgress 0) -> started (inProgress 1) -> cleared when
// its tile is stored (or its store failed), when its request fails, is dropped as no longer
// visible (CancelTileRequest) or is dropped by a reset of its HTTP client, unsent or with its reply
// cut (the tile is then asked for again at the next paint), or when 300 newer entries push it out. A started
// entry whose request vanished otherwise is restarted only after 6 s, when the same tile is asked
// for again while no HTTP client has any request waiting. A tile whose store failed (not an image, an empty body,
// a missing or read-only folder, a full disk), or whose cached copy does not decode, is not asked
// for again for 30 s.
//
// Substituted URLs are never logged: they may carry the session id. A substituted path holding a
// control byte is refused.
//
// Threads: the queue is guarded by its own lock, which is never held while a download starts or
// while the transport is asked about its queues; ParseTileKey and CancelTileRequest are safe
// from HTTP worker threads, everything else runs on the UI thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "map/mapmanager.h"
#include "platform/win/wintypes.h"

class CxImage;

inline constexpr int kTileQueueSize = 300;
// An escaped map name (every unit may double) and four numbers with their commas.
inline constexpr int kTileKeyCapacity = 2 * kMapTextCapacity + 60;
inline constexpr int kTemplateCapacity = 2000;
inline constexpr double kRestartAfterSeconds = 6.0;
inline constexpr double kFailedStoreBackoffSeconds = 30.0;

struct TileRequest {
  bool used;
  WCHAR MapName[kMapTextCapacity];
  std::int32_t zoom;
  std::int32_t x;
  std::int32_t y;
  std::int32_t viewId;
  bool inProgress;
  double queuedAt;
};

// The host's bundle settings (IV_BBOX_TILE_X_COUNT, IV_BBOX_TILE_Y_COUNT, IV_BBOX_MORE_PIXELS).
struct BundleSettings {
  int columns;  // 1..30
  int rows;     // 1..30
  int margin;   // 0..256 pixels on every side
};
BundleSettings GetBundleSettings();
void SetBundleColumns(int value);
void SetBundleRows(int value);
void SetBundleMargin(int value);

bool InitTileRequestQueue(HWND hiddenWindow);
void FreeTileRequestQueue();
void RequestTile(MapSource* source, int zoom, int x, int y, int viewId);
void DownloadTile(MapSource* source, int zoom, int x, int y, int viewId);
void CancelTileRequest(const WCHAR* mapName, int zoom, int x, int y);
// A copy of the queue's entries (tests and diagnostics).
std::vector<TileRequest> SnapshotTileQueue();

int MakeTileKey(WCHAR* out, int capacity, const MapSource* source, int zoom, int x, int y);
bool ParseTileKey(WCHAR* mapName, int capacity, int* zoom, int* x, int* y, bool* bundle, const WCHAR* key);
// The quadkey digits of (x, y) from zoom down to 1 (at most 49 kept); returns the length.
int MakeQuadKey(char* out, int capacity, int x, int y, int zoom);
int MakeBBoxString(char* out, int capacity, int zoom, double bx, double by, double w, double h);
// The template's path and query with every placeholder filled, for the tile (x, y) (already
// aligned for a bundle source). -1 (out empty) when the result does not fit or holds a control
// byte. sessionId and downloadId may be null (empty).
int SubstituteTileTemplate(char* out, int capacity, const char* pathTemplate, int zoom, int x, int y,
                           const char* sessionId, const char* downloadId, const BundleSettings& bundle);

void StoreReceivedTile(const WCHAR* key, void* context, const BYTE* data, int size);
bool SaveTileToCache(const WCHAR* mapName, int zoom, int x, int y, void* context, const BYTE* data, int size);
bool CropToPngBuffer(std::vector<BYTE>* out, const CxImage& image, int left, int top, int right, int bottom);

// Whether a tile whose store failed at failedAt is still held back at now.
bool IsStoreBackoffActive(double now, double failedAt);
// Holds the tile back from RequestTile for kFailedStoreBackoffSeconds from now (a cached copy that
// does not decode is treated like a failed store).
void HoldBackTile(const WCHAR* mapName, int zoom, int x, int y);
// Forgets the held-back tiles (tests, and a new session).
void ClearStoreBackoff();
