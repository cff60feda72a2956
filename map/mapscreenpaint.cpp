// MapScreen's tile painting: the tiles that cover the view, the slot of each (from the slots
// already decoded, else composed from the cache of every selected source), the substitutes from
// one or two levels up, the checkerboard, white rows past the poles, and the visibility test of
// the HTTP worker threads.
#include <cstdint>

#include "core/diagnosticlog.h"
#include "core/pathmanager.h"
#include "map/mapscreen.h"
#include "map/tilecachemanager.h"
#include "map/tilerequests.h"
#include "net/recvbuf.h"

namespace {

void PaintWhite(HDC dc, int left, int top, int right, int bottom) {
  HBRUSH white = CreateSolidBrush(0xFFFFFF);
  if (white == nullptr) return;
  RECT r{left, top, right, bottom};
  FillRect(dc, &r, white);
  DeleteObject(white);
}

// Reads the tile of one source under its partition's lock; a bad entry is deleted there.
bool ReadCachedTile(const std::u16string& maps, const MapSource& source, int z, int x, int y, RecvBuf* buffer) {
  // The same arguments pick the partition here and the file inside it below, so the lock that is
  // taken is the one covering that file.
  const int p = TileCache::TileCacheManagerPartition::GetPath(maps.c_str(), source.MapVersion, z, x, y);
  TileCache::TileCacheManagerPartition& partition = TileCache::GetPartition(p);
  // Held until the function returns: the file pointer, the read and the possible delete all fall
  // under one hold of the lock.
  WriteLockScope hold(&partition.lock, u"TileCache::TileCacheManagerPartition::LoadTileFromCache");
  TileCache::TileCacheFile* file = partition.GetCacheFile(maps.c_str(), source.MapVersion, z, x, y, true);
  if (file == nullptr) return false;
  bool invalid = false;
  if (file->_LoadTileFromCache(x, y, buffer, &invalid)) return true;
  // A tile that is simply absent leaves invalid false and the file untouched; only an entry
  // flagged as bad is removed.
  if (invalid) file->DeleteTile(x, y);
  return false;
}

// Takes the partition lock itself. LoadSourceIntoSlot calls it after ReadCachedTile has returned
// and so released its own hold.
void DeleteCachedTile(const std::u16string& maps, const MapSource& source, int z, int x, int y) {
  const int p = TileCache::TileCacheManagerPartition::GetPath(maps.c_str(), source.MapVersion, z, x, y);
  TileCache::TileCacheManagerPartition& partition = TileCache::GetPartition(p);
  WriteLockScope hold(&partition.lock, u"TileCache::TileCacheManagerPartition::DeleteTileFromCache");
  TileCache::TileCacheFile* file = partition.GetCacheFile(maps.c_str(), source.MapVersion, z, x, y, true);
  if (file != nullptr) file->DeleteTile(x, y);
}

}  // namespace

// Compares against the wrapped column and row, while GetFreeMapImageOnScreen stores coordinates as
// it was given them. Callers there must therefore pass wrapped values, as PaintTiles does, or the
// slot would not be found again. The zoom is checked before it reaches WrapTileXY.
int MapScreen::FindTileOnScreen(int zoom, int x, int y) const {
  if (zoom < 0 || zoom >= kZoomLevelCount) return -1;
  WrapTileXY(zoom, &x, &y);
  for (std::size_t i = 0; i < Slots.size(); ++i) {
    const TileOnScreen& s = Slots[i];
    if (!s.IsFree() && s.zoom == zoom && s.x == x && s.y == y) return static_cast<int>(i);
  }
  return -1;
}

void MapScreen::ResetTile(int zoom, int x, int y) {
  const int i = FindTileOnScreen(zoom, x, y);
  if (i >= 0) Slots[static_cast<std::size_t>(i)].Reset();
}

void MapScreen::ResetAllTiles() {
  for (TileOnScreen& slot : Slots) slot.Reset();
  InvalidateOwner();
}

// The return value tells whether the cache held the tile, and drawn whether its bytes decoded, so
// the caller can tell a miss (false, false) from an undecodable entry (true, false). An empty maps
// folder counts as a miss.
bool MapScreen::LoadSourceIntoSlot(HDC /*dc*/, TileOnScreen& slot, const MapSource& source, int zoom, int x, int y,
                                   bool* drawn) {
  *drawn = false;
  const std::u16string maps = GetPathManager().GetMapsFolder();
  if (maps.empty()) return false;
  RecvBuf buffer{};
  const bool read = ReadCachedTile(maps, source, zoom, x, y, &buffer);
  if (read) {
    if (slot.InitTile(&source, reinterpret_cast<const BYTE*>(buffer.data), buffer.length, source.ImageType)) {
      *drawn = true;
    } else {
      // Not decodable: the entry goes and the tile is fetched again. What other sources drew
      // into the slot stays.
      DeleteCachedTile(maps, source, zoom, x, y);
    }
  }
  buffer.Free();
  return read;
}

// A tile already held is returned at once, without asking again for sources that were missing when
// it was composed; dropping the slot makes the next paint compose it anew. The result is an index
// because growing Slots can move its elements, and -1 means Create failed.
int MapScreen::GetFreeMapImageOnScreen(HDC dc, int zoom, int x, int y, bool request) {
  if (const int found = FindTileOnScreen(zoom, x, y); found >= 0) return found;
  int index = -1;
  for (std::size_t i = 0; i < Slots.size(); ++i) {
    if (Slots[i].IsFree()) {
      index = static_cast<int>(i);
      break;
    }
  }
  if (index < 0) {
    index = static_cast<int>(Slots.size());
    Slots.resize(Slots.size() + kSlotGrowth);
  }
  // Taken only after the resize, which would invalidate an earlier reference.
  TileOnScreen& slot = Slots[static_cast<std::size_t>(index)];
  if (!slot.Create(dc)) return -1;
  MapManager& maps = GetMapManager();
  // Sources go into the one slot in table order. The slot receives its zoom, column and row once
  // at least one of them has drawn.
  for (int i = 0; i < kMapSourceCount; ++i) {
    MapSource& source = maps.Slot(i);
    if (!IsSlotSelected(i) || !source.InUse() || zoom < source.MinZoom || zoom > source.MaxZoom) continue;
    bool drawn = false;
    const bool read = LoadSourceIntoSlot(dc, slot, source, zoom, x, y, &drawn);
    if (drawn) {
      slot.zoom = zoom;
      slot.x = x;
      slot.y = y;
      continue;
    }
    if (request) RequestTile(&source, zoom, x, y, ViewIdOfOwner());
    // Read but not decodable: it was asked for again just now; a copy that still does not decode
    // (a JPEG from a source declared PNG) is not fetched on every paint but held back.
    if (read) HoldBackTile(source.MapName, zoom, x, y);
  }
  return index;
}

bool MapScreen::PaintTiles(HDC dc, GeoRect* bounds) {
  if (Zoom == -1) SetZoomIndex(GetClosestZoom(GetMapManager().Initial().WidthMeters, false));
  GeoRect b{};
  // Must precede the use of CenterLon below: it may shift the centre by whole turns, and bounds
  // and centre have to agree.
  if (!GetViewBounds(&b)) return false;
  if (bounds != nullptr) *bounds = b;
  const int z = Zoom;
  if (z < 0 || z >= GetZoomLevelCount()) return false;

  std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  LonLatToTile(&x0, &y0, z, b.west, b.north, 1.0);
  LonLatToTile(&x1, &y1, z, b.east, b.south, 1.0);
  PaintedZoom.store(z);

  std::int32_t cx = 0, cy = 0;
  LonLatToWorldPixel(&cx, &cy, CenterLon, CenterLat, z, 1.0);
  // Screen position of the left edge of column x0. With x0 = 10, a client area from 0 to 800 and
  // cx = 2900, it is 2560 + 400 - 2900 = 60. The sum is 64-bit because tile times 256 can exceed
  // 32 bits.
  std::int64_t sx = static_cast<std::int64_t>(x0) * 256 + (static_cast<std::int64_t>(Rect.left) + Rect.right) / 2 - cx;
  std::int64_t sy = (static_cast<std::int64_t>(Rect.top) + Rect.bottom) / 2 + static_cast<std::int64_t>(y0) * 256 - cy;
  if (sx > Rect.left) {
    // Smallest number of extra columns that closes the gap at the left: for sx = 60, k = 59 / 256
    // + 1 = 1, so sx becomes -196; for sx = 256, k is still 1 and sx becomes exactly 0.
    const std::int64_t k = (sx - Rect.left - 1) / 256 + 1;
    x0 = SaturateToInt32(static_cast<std::int64_t>(x0) - k);
    sx -= 256 * k;
  }
  while (sy > Rect.top) {
    --y0;
    sy -= 256;
  }
  // Stored after the widening above, so that IsTileVisible also accepts the added columns and
  // rows.
  PaintedTiles[0].store(x0);
  PaintedTiles[1].store(y0);
  PaintedTiles[2].store(x1);
  PaintedTiles[3].store(y1);

  // Frees slots the previous paint did not use, before this paint looks for free ones. The flags
  // are cleared only afterwards, so a tile outlives its last use by one paint.
  for (TileOnScreen& slot : Slots) {
    if (!slot.drawn) slot.Reset();
  }
  for (TileOnScreen& slot : Slots) slot.drawn = false;

  const int n = GetZoomLevelTables().TileCount[z];
  std::int64_t lastBottom = sy;
  std::int64_t px = sx;
  for (std::int64_t i = x0; i <= x1; ++i, px += 256) {
    std::int64_t py = sy;
    for (std::int64_t j = y0; j <= y1; ++j, py += 256) {
      const int sxi = static_cast<int>(px);
      const int syi = static_cast<int>(py);
      lastBottom = py + 256;
      if (j < 0 || j >= n) {
        PaintWhite(dc, sxi, syi, sxi + 256, syi + 256);
        continue;
      }
      // Columns wrap around the globe, negative ones included: with n = 8, i = -1 gives 7 and i =
      // 8 gives 0. Rows do not wrap, hence the white above.
      int c = static_cast<int>(((i % n) + n) % n);
      int row = static_cast<int>(j);
      int s = GetFreeMapImageOnScreen(dc, z, c, row, true);
      if (s >= 0) {
        Slots[static_cast<std::size_t>(s)].drawn = true;
        if (Slots[static_cast<std::size_t>(s)].Draw(dc, sxi, syi, 256)) continue;
      }
      if (z > 0) {
        // Halving finds the covering tile one level up: column 13, row 6 at zoom 5 lies in column
        // 6, row 3 at zoom 4. Passing false keeps substitutes from causing downloads; the wanted
        // tile was already requested above.
        const int s1 = GetFreeMapImageOnScreen(dc, z - 1, c / 2, row / 2, false);
        if (s1 >= 0) {
          Slots[static_cast<std::size_t>(s1)].drawn = true;
          if (Slots[static_cast<std::size_t>(s1)].DrawQuarter2x(dc, sxi, syi, z, c, row, 256)) continue;
        }
      }
      if (z >= 2) {
        // Two levels up the divisor is 4, so column 13, row 6 becomes column 3, row 1.
        const int s2 = GetFreeMapImageOnScreen(dc, z - 2, c / 4, row / 4, false);
        if (s2 >= 0) {
          Slots[static_cast<std::size_t>(s2)].drawn = true;
          if (Slots[static_cast<std::size_t>(s2)].DrawQuarter4x(dc, sxi, syi, z, c, row, 256)) continue;
        }
      }
      DrawTilePlaceholder(dc, sxi, syi);
    }
  }
  // Covers the strip under the last row when the tiles end above the bottom of the client area.
  if (lastBottom < Rect.bottom) PaintWhite(dc, Rect.left, static_cast<int>(lastBottom), Rect.right, Rect.bottom);
  return true;
}

bool MapScreen::IsTileVisible(const WCHAR* mapName, int zoom, int x, int y) const {
  if (!GetMapManager().HasMapNamed(mapName)) return false;
  if (zoom < 0 || zoom >= GetZoomLevelCount() || zoom != PaintedZoom.load()) return false;
  const std::int64_t firstX = PaintedTiles[0].load();
  const std::int64_t firstY = PaintedTiles[1].load();
  const std::int64_t lastX = PaintedTiles[2].load();
  const std::int64_t lastY = PaintedTiles[3].load();
  if (y < firstY || y > lastY) return false;
  const std::int64_t n = GetZoomLevelTables().TileCount[zoom];
  // Painted columns are unwrapped while x is a column within one world, so copies up to three
  // world widths either way are tried. With n = 4 and columns -2 to 1 painted, x = 3 matches at k
  // = -1.
  for (int k = -3; k <= 3; ++k) {
    const std::int64_t v = x + k * n;
    if (v >= firstX && v <= lastX) return true;
  }
  return false;
}
