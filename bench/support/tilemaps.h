// What the tile-painting benchmarks share: a maps folder of their own under /tmp with one base map
// "b" (PNG tiles, zooms 0 to 19) whose tiles they store into its cache, and the patterned tile
// picture of a tile column and row (distinct per tile, so nothing decodes from a shared copy).
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/pathmanager.h"
#include "map/mapmanager.h"
#include "map/tilecachemanager.h"
#include "platform/image/cximage.h"
#include "platform/win/codepage.h"

namespace BenchSupport {

inline std::vector<BYTE> TilePng(int x, int y) {
  CxImage image(256, 256);
  for (int py = 0; py < 256; ++py) {
    for (int px = 0; px < 256; ++px) {
      const std::uint32_t r = (px * 3 + x * 17) & 0xFF;
      const std::uint32_t g = (py * 5 + y * 29) & 0xFF;
      const std::uint32_t b = ((px ^ py) + x + y) & 0xFF;
      image.SetPixel(px, py, 0xFF000000u | (r << 16) | (g << 8) | b);
    }
  }
  std::vector<BYTE> out;
  image.Encode(CXIMAGE_FORMAT_PNG, out);
  return out;
}

// The folder /tmp/<prefix>XXXXXX/Maps as the maps folder while it lives, and a data tree of a
// signed-in account beside it (as a pane after login sees: its folders are known, not rebuilt on
// every use); AddBaseMap registers "b". The destructor closes the cache files, forgets the maps
// and the account and removes the folder.
class BenchMapsFolder {
 public:
  explicit BenchMapsFolder(const char* prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
    root_ = mkdtemp(pattern.data());
    std::filesystem::create_directories(root_ + "/Maps");
    GetPathManager().SetBaseFolder(FromUtf8(root_ + "/Tesmoly").c_str());
    GetPathManager().SetMapsFolder(FromUtf8(root_ + "/Maps").c_str());
    GetPathManager().SetSessionIdentity(&identity_);
    GetPathManager().BuildPaths();
  }
  ~BenchMapsFolder() {
    for (int i = 0; i < TileCache::kPartitionCount; ++i) TileCache::GetPartition(i).FreeFiles();
    GetMapManager().ClearAll();
    GetPathManager().SetSessionIdentity(nullptr);
    GetPathManager().SetMapsFolder(nullptr);
    GetPathManager().SetBaseFolder(nullptr);
    std::filesystem::remove_all(root_);
  }
  BenchMapsFolder(const BenchMapsFolder&) = delete;
  BenchMapsFolder& operator=(const BenchMapsFolder&) = delete;

  static void AddBaseMap() {
    GetMapManager().AddMap(u"b", u"b", u"b", u"png", nullptr, nullptr, nullptr, nullptr, false, 0, 19, nullptr, 0,
                           true, false, true);
  }

 private:
  class Account final : public ISessionIdentity {
   public:
    std::u16string GetServerAddress() const override { return u"127.0.0.1"; }
    std::u16string GetUserName() const override { return u"bench"; }
  };

  Account identity_;
  std::string root_;
};

}  // namespace BenchSupport
