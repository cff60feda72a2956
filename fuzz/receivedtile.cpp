// Arbitrary bytes as a tile server's answer: stored as the tile of a PNG source, of a JPEG source
// or as a bundle image of a bundle source (cut into its tiles), then every tile the store cached
// is read back and decoded into a tile slot as painting does. Nothing may crash, hang or leak;
// every tile cached passes the image check. The first bytes choose the source, the tile and the
// bundle's shape; the rest is the answer's body.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/pathmanager.h"
#include "fuzz/runfolder.h"
#include "map/mapmanager.h"
#include "map/tilecachemanager.h"
#include "map/tileonscreen.h"
#include "map/tilerequests.h"
#include "net/recvbuf.h"
#include "platform/gdi/gdi.h"
#include "platform/win/codepage.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// A temporary folder of the run's own.
const std::string& Root() { return RunFolder("tile"); }

struct Source {
  const char16_t* name;
  const char16_t* imageType;
  const char16_t* url;
  bool bundle;
};
constexpr Source kSources[] = {
    {u"osm", u"png", u"http://t.test/<<z>>/<<x>>/<<y>>.png", false},
    {u"sat", u"jpg", u"http://s.test/<<z>>/<<x>>/<<y>>.jpg", false},
    {u"wms", u"png", u"http://w.test/wms?bbox=<<bbox>>&size=<<size>>", true},
};

std::u16string Maps() { return FromUtf8(Root() + "/Maps"); }

void SetUp() {
  std::filesystem::create_directories(Root() + "/Maps");
  GetPathManager().SetMapsFolder(Maps().c_str());
  InitTileRequestQueue(nullptr);
  for (const Source& s : kSources) {
    GetMapManager().AddMap(s.name, s.name, s.name, s.imageType, s.url, nullptr, nullptr, nullptr, false, 0, 19,
                           nullptr, 0, true, false, false);
  }
}

// Reads the cached tile back, checks it and decodes it into a fresh slot.
void DecodeCached(HDC reference, const Source& source, int zoom, int x, int y) {
  const std::u16string maps = Maps();
  TileCache::TileCacheManagerPartition& partition =
      TileCache::GetPartition(TileCache::TileCacheManagerPartition::GetPath(maps.c_str(), source.name, zoom, x, y));
  TileCache::TileCacheFile* file = partition.GetCacheFile(maps.c_str(), source.name, zoom, x, y, false);
  if (file == nullptr || !file->HasTile(x, y)) return;
  RecvBuf buffer{};
  bool invalid = false;
  if (file->_LoadTileFromCache(x, y, &buffer, &invalid)) {
    Check(TileCache::IsValidTileImage(buffer.data, buffer.length));
    TileOnScreen slot;
    if (slot.Create(reference)) {
      slot.InitTile(GetMapManager().FindMap(source.name), reinterpret_cast<const BYTE*>(buffer.data), buffer.length,
                    source.imageType);
      slot.Reset();
    }
  }
  buffer.Free();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4 || size > (1 << 18)) return 0;
  static const bool ready = (SetUp(), true);
  (void)ready;
  static HDC reference = CreateCompatibleDC(nullptr);
  const Source& source = kSources[data[0] % std::size(kSources)];
  const int zoom = data[1] % 20;
  // Mostly a tile inside the world, sometimes one just past its edge.
  const int world = 1 << zoom;
  const int x = (data[2] & 0x80) != 0 ? world - 1 + (data[2] & 1) : data[2] % world;
  const int y = (data[3] & 0x80) != 0 ? -(data[3] & 1) : data[3] % world;
  // A bundle of at most 3 x 3 tiles keeps a run short; the margin reaches its full range.
  SetBundleColumns(1 + (data[0] >> 2) % 3);
  SetBundleRows(1 + (data[0] >> 4) % 3);
  SetBundleMargin((data[1] >> 5) * 40);
  ClearStoreBackoff();

  const std::u16string key = std::u16string(source.name) + u"," + FromUtf8(std::to_string(zoom)) + u"," +
                             FromUtf8(std::to_string(x)) + u"," + FromUtf8(std::to_string(y)) +
                             (source.bundle ? u",1" : u",0");
  StoreReceivedTile(key.c_str(), nullptr, data + 4, static_cast<int>(size - 4));

  const BundleSettings bundle = GetBundleSettings();
  const int columns = source.bundle ? bundle.columns : 1;
  const int rows = source.bundle ? bundle.rows : 1;
  for (int i = 0; i < columns; ++i) {
    for (int j = 0; j < rows; ++j) DecodeCached(reference, source, zoom, x + i, y + j);
  }
  for (int i = 0; i < TileCache::kPartitionCount; ++i) TileCache::GetPartition(i).FreeFiles();
  for (const Source& s : kSources) std::filesystem::remove_all(Root() + "/Maps/" + ToUtf8(s.name));
  return 0;
}
