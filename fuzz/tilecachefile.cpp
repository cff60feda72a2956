// Arbitrary bytes as a ".c01" block file: the index is read, the tiles of its entries are loaded
// (bad entries are found invalid and deleted), one tile is written; nothing may crash, every tile
// handed out passes the image check, and a tile written reads back whole.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/runfolder.h"
#include "map/tilecachemanager.h"
#include "net/recvbuf.h"
#include "platform/win/codepage.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// A temporary folder, with its "v" folder, of the run's own.
const std::string& Root() {
  const std::string& root = RunFolder("c01");
  static const bool made = (mkdir((root + "/v").c_str(), 0700), true);
  (void)made;
  return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) return 0;
  const std::string path = Root() + "/v/05_0_0.c01";
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  const std::u16string maps = FromUtf8(Root());
  TileCache::TileCacheManagerPartition partition{};
  TileCache::TileCacheFile* file = partition.GetCacheFile(maps.c_str(), u"v", 5, 0, 0, true);
  Check(file != nullptr);
  RecvBuf buffer{};
  file->_LoadCacheFileHeader();
  int loads = 0;
  for (int i = 0; i < TileCache::kIndexEntries && loads < 64; ++i) {
    if (TileCache::ReadIndexOffset(file->header, i) == 0 && TileCache::ReadIndexSize(file->header, i) == 0) continue;
    ++loads;
    const int x = i / TileCache::kBlockTiles;
    const int y = i % TileCache::kBlockTiles;
    bool invalid = false;
    if (file->_LoadTileFromCache(x, y, &buffer, &invalid)) {
      Check(TileCache::IsValidTileImage(buffer.data, buffer.length));
    } else if (invalid) {
      file->DeleteTile(x, y);
      Check(!file->HasTile(x, y));
    }
  }
  static const uint8_t kPng[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0, 'I', 'E', 'N', 'D', 0, 0, 0, 0};
  if (file->_AddTileToCache(3, 4, kPng, sizeof kPng, nullptr)) {
    bool invalid = false;
    Check(file->_LoadTileFromCache(3, 4, &buffer, &invalid));
    Check(buffer.length == static_cast<int>(sizeof kPng));
  }
  buffer.Free();
  partition.FreeFiles();
  return 0;
}
