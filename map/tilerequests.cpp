/*
 * Turns the tiles a map view wants into downloads and stores the answers as cached PNG tiles.
 * RequestTile puts a tile at the front of a fixed queue, and StartWaitingDownloads hands waiting
 * entries to DownloadTile, which picks a URL, fills its template and passes it to the current
 * IMapTransport. StoreReceivedTile takes the answer, knows its tile only from the text key built
 * by MakeTileKey, and ends in SaveTileToCache. Failed tiles go into a small ring that RequestTile
 * consults before it queues anything. InitTileRequestQueue must run first, since RequestTile does
 * nothing until then.
 */
#include "map/tilerequests.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>

#include "core/boundedtext.h"
#include "core/diagnosticlog.h"
#include "core/hiddenwindow.h"
#include "core/packetfields.h"
#include "core/pathmanager.h"
#include "core/textbuilder.h"
#include "map/maptransport.h"
#include "map/mapscreen.h"
#include "map/projection.h"
#include "map/tilecachemanager.h"
#include "platform/file/file.h"
#include "platform/image/cximage.h"

namespace {

constexpr const WCHAR* kLogFile = u"tilerequests";
// A 65th failure overwrites the oldest record, so that tile can be asked for again before its
// back-off has run out.
constexpr int kBackoffSlots = 64;

// One failed tile. A record counts only while used is set and failedAt is recent enough; an
// expired one simply stays until it is overwritten.
struct HeldBackTile {
  bool used;
  WCHAR MapName[kMapTextCapacity];
  int zoom, x, y;
  double failedAt;
};

// Guards the queue, its marker and the held-back tiles.
std::mutex g_lock;
// Says that requests are accepted, not that g_queue exists: the array is allocated by the first
// RequestTile that needs it.
std::atomic<bool> g_initialised{false};
TileRequest* g_queue = nullptr;
HeldBackTile g_heldBack[kBackoffSlots] = {};
// Next ring slot to overwrite; after slot 63 it wraps to (63 + 1) % 64 = 0.
int g_nextHeldBack = 0;

std::atomic<int> g_columns{4};
std::atomic<int> g_rows{4};
std::atomic<int> g_margin{0};

// Eight characters and a terminator. A zero first byte means DownloadId has not made the id yet.
char g_downloadId[9] = {};

void Log(const WCHAR* function, int line, const WCHAR* text) {
  LogWrite(GetDiagnosticLog(), LOG_ERROR, kLogFile, function, line, text);
}

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

bool SameTile(const WCHAR* name, int zoom, int x, int y, const WCHAR* otherName, int otherZoom, int otherX, int otherY) {
  return zoom == otherZoom && x == otherX && y == otherY && WcsCompareSafe(name, otherName) == 0;
}

// Under g_lock.
int FindEntryLocked(const WCHAR* name, int zoom, int x, int y) {
  // The result is a slot index, or -1 when the tile is not queued. It holds only while g_lock is
  // kept, because RequestTile shifts the entries when it inserts one.
  if (g_queue == nullptr) return -1;
  for (int i = 0; i < kTileQueueSize; ++i) {
    const TileRequest& e = g_queue[i];
    if (e.used && SameTile(e.MapName, e.zoom, e.x, e.y, name, zoom, x, y)) return i;
  }
  return -1;
}

// Repeated failures can leave several records of one tile, so an expired match does not end the
// search: a later slot may hold one that is still active.
bool IsHeldBackLocked(const WCHAR* name, int zoom, int x, int y, double now) {
  for (const HeldBackTile& t : g_heldBack) {
    if (t.used && SameTile(t.MapName, t.zoom, t.x, t.y, name, zoom, x, y) && IsStoreBackoffActive(now, t.failedAt)) {
      return true;
    }
  }
  return false;
}

// Takes g_lock itself, and std::mutex is not recursive, so it must not be called by code that
// already holds the lock. The same goes for ClearEntry.
void HoldBack(const WCHAR* name, int zoom, int x, int y) {
  std::lock_guard<std::mutex> hold(g_lock);
  HeldBackTile& t = g_heldBack[g_nextHeldBack];
  g_nextHeldBack = (g_nextHeldBack + 1) % kBackoffSlots;
  t.used = true;
  WcsCopy(t.MapName, kMapTextCapacity, name);
  t.zoom = zoom;
  t.x = x;
  t.y = y;
  t.failedAt = GetUptimeSeconds();
}

void ClearEntry(const WCHAR* name, int zoom, int x, int y) {
  std::lock_guard<std::mutex> hold(g_lock);
  const int i = FindEntryLocked(name, zoom, x, y);
  // Zeroing resets used and leaves a gap in the array. Gaps are not closed; they move towards the
  // end as new entries are inserted at the front.
  if (i >= 0) std::memset(static_cast<void*>(&g_queue[i]), 0, sizeof g_queue[i]);
}

// Moves a tile to the first tile of its bundle, so that all tiles of one bundle share one queue
// entry and one key. The second modulo keeps the remainder non-negative: with 4 columns, x = 10
// gives 10 - 2 = 8, and x = -1 gives -1 - 3 = -4, not 0.
void AlignToBundle(const MapSource* source, int* x, int* y) {
  if (!source->IsBundleSource()) return;
  const BundleSettings b = GetBundleSettings();
  *x -= ((*x % b.columns) + b.columns) % b.columns;
  *y -= ((*y % b.rows) + b.rows) % b.rows;
}

// The id is made at the first call and then stays the same for the life of the process, so every
// filled template carries the same value.
const char* DownloadId() {
  if (g_downloadId[0] == 0) {
    WCHAR id[9];
    MakeRandomName(id, 9, u"");
    for (int i = 0; i < 8; ++i) g_downloadId[i] = static_cast<char>(id[i]);
    g_downloadId[8] = 0;
  }
  return g_downloadId;
}

// Replaces every pattern in text (capacity bytes); false when the result does not fit.
bool Replace(char* text, int capacity, const char* pattern, const char* value) {
  // The early return spares the allocation for the many placeholders a template does not use.
  // Otherwise a copy is needed, because text is both the source and the destination of the
  // replacement.
  if (std::strstr(text, pattern) == nullptr) return true;
  std::unique_ptr<char[]> copy(new char[static_cast<std::size_t>(capacity)]);
  StrCopy(copy.get(), capacity, text);
  return StrReplaceAll(text, capacity, copy.get(), pattern, value) >= 0;
}

// One bundle extent: the first tile (with the margin before it) and the extent clamped at the
// far edge of the world, in tiles.
struct BundleExtent {
  double first;
  double size;
};
// Example with origin 4, count 4 and margin 64: m is 0.25, first is 3.75 and end is 8.25, so size
// is 4.5 tiles. If the world is only 8 tiles wide, end is held at 8 and size is 4.25. The near
// edge is not clamped, so origin 0 gives first = -0.25.
BundleExtent ClampedExtent(int origin, int count, int margin, int zoom) {
  const double n = GetZoomLevelTables().TileCount[ClampZoomLevel(zoom)];
  const double m = margin / 256.0;
  const double first = origin - m;
  const double end = std::fmin(n, origin + count + m);
  return BundleExtent{first, end - first};
}

// Starts every waiting entry, the newest first, since insertion is at index 0. The search begins
// again from the front in each round because the queue may have changed while the lock was free.
void StartWaitingDownloads() {
  for (;;) {
    TileRequest entry{};
    {
      std::lock_guard<std::mutex> hold(g_lock);
      if (g_queue == nullptr) return;
      int i = 0;
      while (i < kTileQueueSize && !(g_queue[i].used && !g_queue[i].inProgress)) ++i;
      if (i == kTileQueueSize) return;
      // Marked before the lock is released, so that the next round skips this entry; the loop ends
      // because of it. The copy is what DownloadTile works from, as the slot may move meanwhile.
      g_queue[i].inProgress = true;
      entry = g_queue[i];
    }
    MapSource* source = GetMapManager().FindMap(entry.MapName);
    if (source != nullptr) DownloadTile(source, entry.zoom, entry.x, entry.y, entry.viewId);
  }
}

}  // namespace

// ---- Settings -------------------------------------------------------------------------------

BundleSettings GetBundleSettings() { return BundleSettings{g_columns.load(), g_rows.load(), g_margin.load()}; }
// The lower limit of 1 matters: columns and rows are used as divisors in AlignToBundle and
// SubstituteTileTemplate.
void SetBundleColumns(int value) { g_columns.store(Clamp(value, 1, 30)); }
void SetBundleRows(int value) { g_rows.store(Clamp(value, 1, 30)); }
void SetBundleMargin(int value) { g_margin.store(Clamp(value, 0, 256)); }

void HoldBackTile(const WCHAR* mapName, int zoom, int x, int y) { HoldBack(mapName, zoom, x, y); }

bool IsStoreBackoffActive(double now, double failedAt) {
  // The comparison is strict, so a tile is free again once exactly kFailedStoreBackoffSeconds have
  // passed.
  return ElapsedSeconds(now, failedAt) < kFailedStoreBackoffSeconds;
}

void ClearStoreBackoff() {
  std::lock_guard<std::mutex> hold(g_lock);
  // Clearing the flags is enough, as the lookup tests used first. g_nextHeldBack may stay where it
  // is, since any slot can start the ring.
  for (HeldBackTile& t : g_heldBack) t.used = false;
}

// ---- Queue ----------------------------------------------------------------------------------

bool InitTileRequestQueue(HWND /*hiddenWindow*/) {
  g_initialised.store(true);
  return true;
}

// Leaves g_initialised set, so a later RequestTile allocates a new, empty queue.
void FreeTileRequestQueue() {
  std::lock_guard<std::mutex> hold(g_lock);
  delete[] g_queue;
  g_queue = nullptr;
}

// Returns all slots, the unused ones included, so callers must test used. The result is empty when
// no queue is allocated.
std::vector<TileRequest> SnapshotTileQueue() {
  std::lock_guard<std::mutex> hold(g_lock);
  if (g_queue == nullptr) return {};
  return std::vector<TileRequest>(g_queue, g_queue + kTileQueueSize);
}

void CancelTileRequest(const WCHAR* mapName, int zoom, int x, int y) { ClearEntry(mapName, zoom, x, y); }

void RequestTile(MapSource* source, int zoom, int x, int y, int viewId) {
  if (!g_initialised.load() || source == nullptr || !source->InUse()) return;
  const double now = GetUptimeSeconds();
  // Both positions are needed for the back-off test. A bundle that could not be cut is held back
  // under its first tile, while a single tile that failed to store is held back under its own
  // position. With 4 x 4 bundles a request for (6, 5) therefore checks (6, 5) and (4, 4).
  const int askedX = x;
  const int askedY = y;
  AlignToBundle(source, &x, &y);
  WCHAR key[kTileKeyCapacity];
  MakeTileKey(key, kTileKeyCapacity, source, zoom, x, y);
  bool found = false;
  double queuedAt = 0;
  {
    std::lock_guard<std::mutex> hold(g_lock);
    if (IsHeldBackLocked(source->MapName, zoom, askedX, askedY, now) ||
        IsHeldBackLocked(source->MapName, zoom, x, y, now)) {
      return;
    }
    if (g_queue == nullptr) {
      // The trailing parentheses zero the array, so every slot starts as unused.
      g_queue = new (std::nothrow) TileRequest[kTileQueueSize]();
      if (g_queue == nullptr) {
        Log(u"RequestTile", __LINE__, u"NOT ENOUGH MEMORY");
        return;
      }
    }
    const int i = FindEntryLocked(source->MapName, zoom, x, y);
    if (i >= 0) {
      found = true;
      // Copied out because the transport is asked below without the lock, when the slot may
      // already belong to another tile.
      queuedAt = g_queue[i].queuedAt;
    } else {
      // Moves every entry one slot back to free index 0. The last slot falls off the end, even if
      // its download has been started.
      std::memmove(static_cast<void*>(&g_queue[1]), &g_queue[0], sizeof(TileRequest) * (kTileQueueSize - 1));
      TileRequest& e = g_queue[0];
      std::memset(static_cast<void*>(&e), 0, sizeof e);
      e.used = true;
      WcsCopy(e.MapName, kMapTextCapacity, source->MapName);
      e.zoom = zoom;
      e.x = x;
      e.y = y;
      e.viewId = viewId;
      e.queuedAt = now;
    }
  }
  // An entry that already exists is left alone while its request waits in the transport. It is set
  // back to waiting only when the transport is idle and the entry is older than
  // kRestartAfterSeconds; StartWaitingDownloads then picks it up like a new one.
  if (found) {
    IMapTransport& transport = GetMapTransport();
    if (transport.HasWaitingRequestNamed(key)) return;
    if (!transport.AnyRequestWaiting() && ElapsedSeconds(now, queuedAt) > kRestartAfterSeconds) {
      std::lock_guard<std::mutex> hold(g_lock);
      // Searched again because the lock was released in between: the entry may have moved or been
      // cleared.
      const int i = FindEntryLocked(source->MapName, zoom, x, y);
      if (i >= 0) {
        // The restarted download belongs to the view asking now: the one that queued it may be gone.
        g_queue[i].inProgress = false;
        g_queue[i].viewId = viewId;
      }
    }
  }
  StartWaitingDownloads();
}

// ---- Keys and templates ---------------------------------------------------------------------

int MakeTileKey(WCHAR* out, int capacity, const MapSource* source, int zoom, int x, int y) {
  // A key reads "name,zoom,x,y,flag", for example "Roads,12,2200,1343,1" for a bundle source.
  // RequestTile looks for a waiting request by this text and DownloadTile sends it along, so both
  // must build it from the same aligned position.
  if (out == nullptr || capacity < 1) return 0;
  WCHAR name[2 * kMapTextCapacity];
  // The name is escaped so that a comma in it does not look like a field separator to
  // ParseTileKey.
  EscapeFieldW(name, 2 * kMapTextCapacity, source != nullptr ? source->MapName : u"");
  TextBuilder b{out, capacity, 0, false};
  out[0] = 0;
  b.Append(name);
  b.Append(u",");
  b.AppendInt(zoom);
  b.Append(u",");
  b.AppendInt(x);
  b.Append(u",");
  b.AppendInt(y);
  b.Append(source != nullptr && source->IsBundleSource() ? u",1" : u",0");
  return b.length;
}

// Reverses MakeTileKey. With fewer than five fields it returns false, sets the numbers to 0 and
// does not write mapName. Splitting cuts the text in place, hence the local copy of key.
bool ParseTileKey(WCHAR* mapName, int capacity, int* zoom, int* x, int* y, bool* bundle, const WCHAR* key) {
  WCHAR copy[kTileKeyCapacity];
  WcsCopy(copy, kTileKeyCapacity, key);
  WCHAR* f[5] = {};
  const int n = SplitFieldsW(f, 5, copy, u',');
  if (n < 5) {
    *zoom = 0;
    *x = 0;
    *y = 0;
    *bundle = false;
    return false;
  }
  UnescapeFieldW(f[0]);
  WcsCopy(mapName, capacity, f[0]);
  // Text without leading digits reads as 0, so a true result does not prove that the numbers were
  // well formed.
  auto toInt = [](const WCHAR* text) {
    char narrow[32];
    WideToUtf8(narrow, 32, text);
    return std::atoi(narrow);
  };
  *zoom = toInt(f[1]);
  *x = toInt(f[2]);
  *y = toInt(f[3]);
  *bundle = f[4][0] == u'1';
  return true;
}

int MakeQuadKey(char* out, int capacity, int x, int y, int zoom) {
  if (out == nullptr || capacity < 1) return 0;
  int length = 0;
  // A level past the int's bits has no bit of x or y: its digit is 0.
  const auto bit = [](int value, int level) { return level < 32 ? (static_cast<unsigned>(value) >> level) & 1u : 0u; };
  // Each digit joins one bit of x with twice the same bit of y, the highest level first. For x = 3
  // (011), y = 5 (101) and zoom 3 the digits are 0 + 2, 1 + 0 and 1 + 2, giving "213". Zoom 0
  // gives an empty string.
  for (int k = zoom; k >= 1 && length < 49 && length < capacity - 1; --k) {
    const int digit = static_cast<int>(bit(x, k - 1) + 2 * bit(y, k - 1));
    out[length++] = static_cast<char>('0' + digit);
  }
  out[length] = 0;
  return length;
}

// Converts an extent in tiles to Web Mercator metres, written as minX,minY,maxX,maxY. t is the
// width of one tile and o half the width of the world. Tile rows count downwards from the north
// while the projection's y grows northwards, so by yields maxY. With 2 tiles across the world,
// tile (0, 0) of size 1 x 1 spans x from -20037508.342789 to 0 and y from 0 to 20037508.342789.
int MakeBBoxString(char* out, int capacity, int zoom, double bx, double by, double w, double h) {
  const double n = GetZoomLevelTables().TileCount[ClampZoomLevel(zoom)];
  const double t = 40075016.685578 / n;
  const double o = 20037508.342789;
  const double minX = bx * t - o;
  const double maxX = std::fmin(n, bx + w) * t - o;
  const double maxY = o - by * t;
  const double minY = o - std::fmin(n, by + h) * t;
  TextBuilderA b{out, capacity < 300 ? capacity : 300, 0, false};
  out[0] = 0;
  b.AppendFixed(FixedDouble{minX, 8, 0});
  b.Append(",");
  b.AppendFixed(FixedDouble{minY, 8, 0});
  b.Append(",");
  b.AppendFixed(FixedDouble{maxX, 8, 0});
  b.Append(",");
  b.AppendFixed(FixedDouble{maxY, 8, 0});
  return b.length;
}

int SubstituteTileTemplate(char* out, int capacity, const char* pathTemplate, int zoom, int x, int y,
                           const char* sessionId, const char* downloadId, const BundleSettings& bundle) {
  if (out == nullptr || capacity < 1) return -1;
  if (StrCopy(out, capacity, pathTemplate) < 0) {
    out[0] = 0;
    return -1;
  }
  char number[32];
  // Once one replacement does not fit, the && chain skips the rest, and the common exit at the end
  // empties out.
  bool ok = true;
  IntegerToTextA(number, 32, zoom, 10);
  ok = ok && Replace(out, capacity, "<<z>>", number);
  IntegerToTextA(number, 32, x, 10);
  ok = ok && Replace(out, capacity, "<<x>>", number);
  IntegerToTextA(number, 32, y, 10);
  ok = ok && Replace(out, capacity, "<<y>>", number);
  ok = ok && Replace(out, capacity, "<<app>>", "desktop");
  ok = ok && Replace(out, capacity, "<<sid>>", sessionId != nullptr ? sessionId : "");
  ok = ok && Replace(out, capacity, "<<lid>>", downloadId != nullptr ? downloadId : "");
  // The template itself is tested, not the partly filled out. Width, height and size placeholders
  // are filled only for templates that also hold a bounding box.
  if (ok && std::strstr(pathTemplate, "<<bbox>>") != nullptr) {
    // Aligning again changes nothing for a position that is already aligned, and gives the box the
    // same first tile as the bundle.
    const int x0 = x - ((x % bundle.columns) + bundle.columns) % bundle.columns;
    const int y0 = y - ((y % bundle.rows) + bundle.rows) % bundle.rows;
    const BundleExtent ex = ClampedExtent(x0, bundle.columns, bundle.margin, zoom);
    const BundleExtent ey = ClampedExtent(y0, bundle.rows, bundle.margin, zoom);
    char bbox[300];
    MakeBBoxString(bbox, 300, zoom, ex.first, ey.first, ex.size, ey.size);
    // Pixel size of the picture at 256 pixels per tile: an extent of 4.5 tiles gives 1152, and one
    // cut to 4.25 at the far edge gives 1088. The box and the size come from the same extent, so
    // the scale stays the same at the edge.
    const int w = RoundHalfAway(ex.size * 256);
    const int h = RoundHalfAway(ey.size * 256);
    char size[64];
    char width[16];
    char height[16];
    IntegerToTextA(width, 16, w, 10);
    IntegerToTextA(height, 16, h, 10);
    ConcatTextA_s3(size, 64, width, "%2C", height);
    char sizeParam[80];
    ConcatTextA_s2(sizeParam, 80, "size=", size);
    ok = ok && Replace(out, capacity, "<<bbox>>", bbox);
    ok = ok && Replace(out, capacity, "<<size>>", size);
    // A template may carry the size of a single tile as fixed text; it is replaced so that the
    // size agrees with the larger box.
    ok = ok && Replace(out, capacity, "size=256%2C256", sizeParam);
    ok = ok && Replace(out, capacity, "<<width>>", width);
    ok = ok && Replace(out, capacity, "<<height>>", height);
  }
  char quad[64];
  MakeQuadKey(quad, 64, x, y, zoom);
  ok = ok && Replace(out, capacity, "<<quad>>", quad);
  ok = ok && Replace(out, capacity, "<<bing>>", quad);
  // Tested after all replacements, because the session id and the other inserted values can bring
  // in characters that the template did not have.
  if (!ok || !IsSafeHeaderValue(out)) {
    out[0] = 0;
    return -1;
  }
  return StrLenSafe(out);
}

// ---- Downloads ------------------------------------------------------------------------------

void DownloadTile(MapSource* source, int zoom, int x, int y, int viewId) {
  // Positions outside the source's zoom range or the world are dropped here, before any URL is
  // used up. The zoom check must come before TileCount is indexed.
  if (source == nullptr || !source->InUse() || zoom < source->MinZoom || zoom > source->MaxZoom) return;
  if (zoom < 0 || zoom >= kZoomLevelCount) return;
  const int n = GetZoomLevelTables().TileCount[zoom];
  if (x < 0 || y < 0 || x >= n || y >= n) return;
  int chosen = -1;
  for (int attempt = 0; attempt < kMapUrlCount; ++attempt) {
    // Takes the URLs in turn, starting at NextUrl and passing over slots without a host. The
    // double modulo gives a valid index even if NextUrl is negative or too large. After
    // kMapUrlCount attempts every slot has been tried.
    const int i = ((source->NextUrl % kMapUrlCount) + kMapUrlCount) % kMapUrlCount;
    if (source->Urls[i].host[0] != 0) {
      chosen = i;
      break;
    }
    source->NextUrl = (i + 1) % kMapUrlCount;
  }
  WCHAR key[kTileKeyCapacity];
  MakeTileKey(key, kTileKeyCapacity, source, zoom, x, y);
  IMapTransport& transport = GetMapTransport();
  // Without any usable URL the tile is asked for by packet, with the same key, so the answer can
  // be matched in the same way.
  if (chosen < 0) {
    char name[128];
    char escaped[256];
    WideToUtf8(name, 128, source->MapName);
    EscapeField(escaped, 256, name);
    char line[256];
    TextBuilderA b{line, 256, 0, false};
    line[0] = 0;
    b.Append("U535,");
    b.Append(escaped);
    b.Append(",");
    b.AppendInt(zoom);
    b.Append(",");
    b.AppendInt(x);
    b.Append(",");
    b.AppendInt(y);
    if (!b.overflow) transport.SendTilePacket(line, viewId, key);
    return;
  }
  const ParsedUrl& url = source->Urls[chosen];
  char sessionId[128] = {};
  transport.GetSessionId(sessionId, sizeof sessionId);
  std::unique_ptr<char[]> path(new char[kTemplateCapacity]);
  if (SubstituteTileTemplate(path.get(), kTemplateCapacity, url.path, zoom, x, y, sessionId, DownloadId(),
                             GetBundleSettings()) < 0) {
    LogWriteConcat(GetDiagnosticLog(), LOG_ERROR, kLogFile, u"DownloadTile", __LINE__,
                   u"Tile address refused (too long or control characters) for map ", source->MapName);
  } else {
    transport.SendTileHttpRequest(url.host, url.port, url.tls != 0, path.get(), viewId, key,
                                  source->Referer[0] != 0 ? source->Referer : nullptr);
  }
  // Moves on after a refused address too, so the next tile tries the following URL.
  source->NextUrl = (chosen + 1) % kMapUrlCount;
}

// ---- Storing --------------------------------------------------------------------------------

bool CropToPngBuffer(std::vector<BYTE>* out, const CxImage& image, int left, int top, int right, int bottom) {
  // Cleared first, so that an early return leaves no bytes of an earlier tile. right and bottom
  // are exclusive: a full tile at the origin is 0, 0, 256, 256.
  out->clear();
  if (left < 0 || top < 0 || right > image.GetWidth() || bottom > image.GetHeight() || right <= left || bottom <= top) {
    return false;
  }
  CxImage piece;
  // Crop works on a copy, so the caller can go on cutting further tiles from the same picture.
  CxImage source = image;
  if (!source.Crop(left, top, right, bottom, &piece)) return false;
  return piece.Encode(CXIMAGE_FORMAT_PNG, *out) && !out->empty();
}

// Stores one tile and settles its request whatever the outcome. No maps folder, no cache file or a
// failed write all leave stored false, and the tile is then held back. A map that is no longer
// known gets no back-off record.
bool SaveTileToCache(const WCHAR* mapName, int zoom, int x, int y, void* /*context*/, const BYTE* data, int size) {
  bool stored = false;
  MapSource* source = nullptr;
  MapManager& maps = GetMapManager();
  for (int i = 0; i < kMapSourceCount && source == nullptr; ++i) {
    if (maps.Slot(i).InUse() && WcsCompareSafe(maps.Slot(i).MapName, mapName) == 0) source = &maps.Slot(i);
  }
  const std::u16string mapsFolder = GetPathManager().GetMapsFolder();
  if (source == nullptr) {
    LogWriteConcat(GetDiagnosticLog(), LOG_ERROR, kLogFile, u"SaveTileToCache", __LINE__,
                   u"Tile for an unknown map not stored: ", mapName);
  } else if (!mapsFolder.empty()) {
    // The source's folder was made when the map was added, under the Maps folder known then; a
    // data folder set later (or a folder removed since) is given it now, else nothing is stored.
    const std::u16string folder = mapsFolder + u"/" + source->MapVersion;
    if (!platform::FolderExists(folder.c_str()) && !platform::CreateFolder(folder.c_str())) {
      LogWriteConcat(GetDiagnosticLog(), LOG_ERROR, kLogFile, u"SaveTileToCache", __LINE__,
                     u"Unable to create directory ", folder.c_str());
    }
    const int p = TileCache::TileCacheManagerPartition::GetPath(mapsFolder.c_str(), source->MapVersion, zoom, x, y);
    TileCache::TileCacheManagerPartition& partition = TileCache::GetPartition(p);
    // Taken before GetCacheFile and held until the tile is written, so the file found stays under
    // the partition's lock throughout.
    WriteLockScope hold(&partition.lock, u"TileCache::TileCacheManagerPartition::AddTileToCache");
    TileCache::TileCacheFile* file =
        partition.GetCacheFile(mapsFolder.c_str(), source->MapVersion, zoom, x, y, false);
    WCHAR errors[400];
    TextBuilder errorText{errors, 400, 0, false};
    errors[0] = 0;
    if (file != nullptr) stored = file->_AddTileToCache(x, y, data, size, &errorText);
  }
  // The entry and the back-off are settled before the notification, so a RequestTile made in
  // response already finds a failed tile held back. For a bundle, only its first tile matches a
  // queue entry.
  ClearEntry(mapName, zoom, x, y);
  if (!stored && source != nullptr) HoldBack(mapName, zoom, x, y);
  NotifyTileCached(mapName, zoom, x, y);
  return stored;
}

void StoreReceivedTile(const WCHAR* key, void* context, const BYTE* data, int size) {
  if (key == nullptr || key[0] == 0) return;
  WCHAR mapName[kMapTextCapacity];
  int zoom = 0, x = 0, y = 0;
  bool bundle = false;
  if (!ParseTileKey(mapName, kMapTextCapacity, &zoom, &x, &y, &bundle, key)) return;
  const BundleSettings b = GetBundleSettings();
  // A 1 x 1 bundle is a single tile, so its bytes are stored as received, without decoding and
  // encoding again.
  if (!bundle || (b.columns == 1 && b.rows == 1)) {
    SaveTileToCache(mapName, zoom, x, y, context, data, size);
    return;
  }
  CxImage image;
  if (data == nullptr || size <= 0 || !image.Decode(data, static_cast<size_t>(size), CXIMAGE_FORMAT_PNG)) {
    Log(u"StoreReceivedTile", __LINE__, u"Bundle image cannot be decoded");
    ClearEntry(mapName, zoom, x, y);
    HoldBack(mapName, zoom, x, y);
    return;
  }
  const int n = GetZoomLevelTables().TileCount[ClampZoomLevel(zoom)];
  // Only the tiles inside the world are cut; the picture must hold all of them, else it was
  // drawn for another extent and nothing of it is stored.
  const int columns = x < 0 ? 0 : std::min(b.columns, n - x);
  // Example: with 3 rows, y = 6 and a world of 8 tiles, only min(3, 2) = 2 rows exist. A position
  // at or past the edge gives 0 or less and is rejected below.
  const int rows = y < 0 ? 0 : std::min(b.rows, n - y);
  // Only the margin before the tiles is required, as the one after them is cut off at the far
  // edge. Two columns with a margin of 64 need 64 + 512 = 576 pixels. The settings are those of
  // now, not of the request, so a change in between can also end here.
  if (columns <= 0 || rows <= 0 || image.GetWidth() < b.margin + columns * 256 ||
      image.GetHeight() < b.margin + rows * 256) {
    Log(u"StoreReceivedTile", __LINE__, u"Bundle image does not fit its tiles");
    ClearEntry(mapName, zoom, x, y);
    HoldBack(mapName, zoom, x, y);
    return;
  }
  for (int i = 0; i < b.columns; ++i) {
    for (int j = 0; j < b.rows; ++j) {
      if (x + i >= n || y + j >= n || x + i < 0 || y + j < 0) continue;  // outside the world
      std::vector<BYTE> png;
      // Skips the leading margin: with a margin of 64, the tile at i = 1 covers pixels 320 up to
      // but not including 576.
      const int left = i * 256 + b.margin;
      const int top = j * 256 + b.margin;
      if (!CropToPngBuffer(&png, image, left, top, left + 256, top + 256)) {
        Log(u"StoreReceivedTile", __LINE__, u"Bundle image too small for its tiles");
        // Tiles already stored from this picture stay in the cache; the back-off is recorded for
        // the bundle's first tile.
        ClearEntry(mapName, zoom, x, y);
        HoldBack(mapName, zoom, x, y);
        return;
      }
      SaveTileToCache(mapName, zoom, x + i, y + j, context, png.data(), static_cast<int>(png.size()));
    }
  }
}

// ---- Default transport ----------------------------------------------------------------------

namespace {

// Stands in while no transport is set: requests vanish and nothing is ever waiting. Queue entries
// therefore stay started, and RequestTile may try them again after kRestartAfterSeconds.
class OfflineTransport : public IMapTransport {
 public:
  void SendRequest(const char*) override {}
  void SendTilePacket(const char*, int, const WCHAR*) override {}
  void SendTileHttpRequest(const WCHAR*, int, bool, const char*, int, const WCHAR*, const char*) override {}
  bool HasWaitingRequestNamed(const WCHAR*) override { return false; }
  bool AnyRequestWaiting() override { return false; }
  void GetSessionId(char* dest, int capacity) override {
    if (capacity > 0) dest[0] = 0;
  }
  void SendMapViewCentre(double, double, int) override {}
};

OfflineTransport g_offline;
// Not owned: nothing here deletes the transport, so it must outlive its use. Null selects
// g_offline.
std::atomic<IMapTransport*> g_transport{nullptr};

}  // namespace

// Returns the previous transport, or null if none was set, so the caller can put it back later.
IMapTransport* SetMapTransport(IMapTransport* transport) { return g_transport.exchange(transport); }

IMapTransport& GetMapTransport() {
  IMapTransport* t = g_transport.load();
  return t != nullptr ? *t : g_offline;
}
