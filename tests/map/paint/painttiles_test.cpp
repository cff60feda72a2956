/*
 * Paints a map screen into an in-memory canvas and checks single pixels, the download requests
 * recorded by the transport, and the tiles left in the cache. Tiles get in through
 * SaveTileToCache, the same store that the paint reads, and a store also reaches the screen, which
 * drops its kept picture of that tile. A missing tile is drawn from an enlarged ancestor or as a
 * checkerboard and is requested. The map manager, path manager, request queue and cache partitions
 * are process-wide, so the fixture builds them up and takes them down around each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/hiddenwindow.h"
#include "core/pathmanager.h"
#include "map/mapscreen.h"
#include "map/tilecachemanager.h"
#include "map/tilerequests.h"
#include "platform/file/tempfolder.h"
#include "platform/win/clock.h"
#include "support/maprecorders.h"
#include "support/tileimages.h"

namespace {

using tiles::Near;
using tiles::Ref;

// The colour code of a tile: red from the zoom, green from the column, blue from the row.
std::uint32_t TileColour(int z, int x, int y) {
  // Tile (4, 3) of zoom 3 becomes red 64, green 50, blue 45. Columns and rows repeat their shade
  // after 40, more than the 8 per axis at the zooms painted with it.
  return (static_cast<std::uint32_t>(40 + z * 8) << 16) | (static_cast<std::uint32_t>(30 + x * 5 % 200) << 8) |
         static_cast<std::uint32_t>(30 + y * 5 % 200);
}

class PaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GetMapManager().ClearAll();
    std::filesystem::create_directories(temp_.Utf8("Maps"));
    GetPathManager().SetMapsFolder(temp_.Wide("Maps").c_str());
    InitTileRequestQueue(nullptr);
    // The hold on refetching is process-wide, and several tests use the same zoom 3 tiles, so one
    // left behind would suppress requests another test counts.
    ClearStoreBackoff();
    base_ = AddSource(u"base", false);
    screen_.Init();
    screen_.SetOwner(&owner_);
    // Must match the size of canvas_ and the half size of 256 used in TileAt.
    screen_.SetClientRect(RECT{0, 0, 512, 512});
  }
  // The screen goes first, while the queue and the maps it uses still exist. The cache files are
  // freed before temp_ is destroyed, so no partition keeps a file of a folder that is gone.
  void TearDown() override {
    screen_.Dispose();
    FreeTileRequestQueue();
    for (int i = 0; i < TileCache::kPartitionCount; ++i) TileCache::GetPartition(i).FreeFiles();
    GetMapManager().ClearAll();
    GetPathManager().SetMapsFolder(nullptr);
  }
  // One text serves as all three names, so tests can use it for the cache as well as for
  // selecting. The template makes the request paths of the form /3/4/3.png that the tests search
  // for.
  MapSource* AddSource(const WCHAR* name, bool layer) {
    MapSource* s = GetMapManager().AddMap(name, name, name, u"png", u"http://t.test/<<z>>/<<x>>/<<y>>.png", nullptr,
                                          nullptr, nullptr, layer, 0, 19, nullptr, 0, true, false, true);
    return s;
  }
  void Store(const WCHAR* name, int z, int x, int y, const std::vector<BYTE>& image) {
    // A failing ASSERT in a helper returns from the helper alone; the test is marked failed but
    // goes on.
    ASSERT_TRUE(SaveTileToCache(name, z, x, y, nullptr, image.data(), static_cast<int>(image.size())));
  }
  void StoreCoded(int z, int x, int y) { Store(u"base", z, x, y, tiles::SolidPng(TileColour(z, x, y))); }
  // A tile of the map "layer": white on its left half, clear on its right.
  void StoreHalfWhiteLayer(int z, int x, int y) {
    CxImage half = tiles::Make(256, 256, [](int, int) { return 0xFFFFFFu; });
    for (int py = 0; py < 256; ++py) {
      // Clears the right half, columns 128 to 255, to fully transparent so that the base can show
      // through there.
      for (int px = 128; px < 256; ++px) half.SetPixel(px, py, 0);
    }
    Store(u"layer", z, x, y, tiles::Encode(half));
  }
  // The tile under screen point (px, py) of the 512 x 512 view.
  void TileAt(int px, int py, int* x, int* y) {
    const std::int64_t wx = static_cast<std::int64_t>(screen_.CenterWorldX) + px - 256;
    const std::int64_t wy = static_cast<std::int64_t>(screen_.CenterWorldY) + py - 256;
    // Columns wrap and rows do not. At zoom 2 a world x of -7 floors to -1 and wraps to column 3,
    // where plain division would give 0. A row above the pole stays negative, which callers test
    // for.
    const std::int64_t n = 1LL << screen_.Zoom;
    *x = static_cast<int>((((wx >= 0 ? wx / 256 : (wx - 255) / 256)) % n + n) % n);
    *y = static_cast<int>(wy >= 0 ? wy / 256 : (wy - 255) / 256);
  }
  // Passes on the result of PaintTiles, which is false for an empty view. The bounds it fills in
  // are not looked at.
  bool Paint() {
    GeoRect b{};
    return screen_.PaintTiles(canvas_.dc(), &b);
  }

  // Members are destroyed in reverse order, so the screen goes before the transport and the owner,
  // and the temporary folder goes last.
  TempFolder temp_;
  RecordingMapOwner owner_;
  RecordingMapTransport transport_;
  MapScreen screen_;
  MapSource* base_ = nullptr;
  tiles::Canvas canvas_{512, 512};
};

TEST_F(PaintTest, EmptyCachePaintsCheckerboardsAndAsksForEveryTile) {
  screen_.SetView(3, 10, 10);
  ASSERT_TRUE(Paint());
  // PaintedTiles holds first column, first row, last column, last row, with both ends included,
  // hence the + 1.
  const int columns = screen_.PaintedTiles[2] - screen_.PaintedTiles[0] + 1;
  const int rows = screen_.PaintedTiles[3] - screen_.PaintedTiles[1] + 1;
  EXPECT_EQ(transport_.downloads.size(), static_cast<std::size_t>(columns * rows));
  EXPECT_EQ(transport_.downloads[0].viewId, 7);
  // Every pixel is the white or the grey of a checkerboard.
  for (int p = 0; p < 512; p += 37) {
    const COLORREF c = canvas_.At(p, 511 - p);
    EXPECT_TRUE(c == kCheckerGrey || c == kCheckerWhite) << p;
  }
}

TEST_F(PaintTest, ArrivedTileIsShownAtItsPlaceOnTheNextPaint) {
  screen_.SetView(3, 10, 10);
  ASSERT_TRUE(Paint());
  int tx = 0, ty = 0;
  TileAt(300, 300, &tx, &ty);
  // Storing the tile resets its slot on the screen; otherwise the second paint could draw the
  // checkerboard it had kept.
  StoreCoded(3, tx, ty);
  ASSERT_TRUE(Paint());
  EXPECT_TRUE(Near(canvas_.At(300, 300), Ref(TileColour(3, tx, ty))));
  // A point in another tile still shows the checkerboard.
  int ox = 0, oy = 0;
  TileAt(20, 20, &ox, &oy);
  // The two points are 280 pixels apart on each axis, more than a tile's 256, so they cannot share
  // one.
  ASSERT_FALSE(ox == tx && oy == ty);
  const COLORREF c = canvas_.At(20, 20);
  EXPECT_TRUE(c == kCheckerGrey || c == kCheckerWhite);
}

TEST_F(PaintTest, ColumnsRepeatAcrossTheAntimeridianAndRowsPastThePoleAreWhite) {
  for (int x = 0; x < 4; ++x) {
    for (int y = 0; y < 4; ++y) StoreCoded(2, x, y);
  }
  // At zoom 2 the world is 1024 pixels wide and the centre falls at about 1024, so screen x 200 is
  // world x 968 in column 3, and 300 is 1068, which wraps to column 0. The centre's world y is
  // about 115, so the top 141 or so screen rows lie past the pole.
  screen_.SetView(2, 179.9, 80);
  ASSERT_TRUE(Paint());
  for (int px : {10, 200, 260, 500}) {
    for (int py : {300, 500}) {
      int tx = 0, ty = 0;
      TileAt(px, py, &tx, &ty);
      if (ty < 0) continue;
      EXPECT_TRUE(Near(canvas_.At(px, py), Ref(TileColour(2, tx, ty)))) << px << "," << py;
    }
  }
  int tx = 0, ty = 0;
  TileAt(100, 5, &tx, &ty);
  ASSERT_LT(ty, 0);
  EXPECT_EQ(canvas_.At(100, 5), 0xFFFFFFu);
  // Both sides of the antimeridian are the tiles of columns 3 and 0.
  TileAt(200, 300, &tx, &ty);
  EXPECT_EQ(tx, 3);
  TileAt(300, 300, &tx, &ty);
  EXPECT_EQ(tx, 0);
}

TEST_F(PaintTest, MissingTilesShowTheEnlargedParentOrGrandparent) {
  auto quadrants = [](int x, int y) -> std::uint32_t {
    return (x < 128 ? 0xA00000u : 0x00A000u) + (y < 128 ? 0u : 0xA0u);
  };
  // Fills zoom 4 completely and nothing deeper, so any tile at zoom 5 or 6 has to come from an
  // enlarged ancestor.
  for (int x = 0; x < 16; ++x) {
    for (int y = 0; y < 16; ++y) Store(u"base", 4, x, y, tiles::Encode(tiles::Make(256, 256, quadrants)));
  }
  screen_.SetView(5, 10, 10);
  ASSERT_TRUE(Paint());
  for (int px : {30, 300}) {
    int tx = 0, ty = 0;
    TileAt(px, px, &tx, &ty);
    // The zoom-5 tile is one quadrant of its zoom-4 parent.
    const std::uint32_t expected = quadrants(tx % 2 == 0 ? 0 : 200, ty % 2 == 0 ? 0 : 200);
    EXPECT_TRUE(Near(canvas_.At(px, px), Ref(expected))) << px;
  }
  screen_.SetView(6, 10, 10);
  ASSERT_TRUE(Paint());
  int tx = 0, ty = 0;
  TileAt(100, 100, &tx, &ty);
  // A sixteenth: quadrant of the 4 x 4 split, halves of the grandparent's own quadrants.
  const std::uint32_t expected = quadrants((tx % 4) * 64 + 1, (ty % 4) * 64 + 1);
  EXPECT_TRUE(Near(canvas_.At(100, 100), Ref(expected)));
}

TEST_F(PaintTest, CorruptCachedTileIsDeletedAndRequestedInTheSamePaint) {
  screen_.SetView(3, 10, 10);
  int tx = 0, ty = 0;
  TileAt(256, 256, &tx, &ty);
  // Passes the image check (a PNG frame ending at IEND) but does not decode.
  const BYTE fake[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 1, 'I', 'H', 'D', 'R', 7, 0, 0, 0, 0,
                       0,    0,   0,   0,   'I',  'E',  'N',  'D',  0, 0, 0, 0};
  ASSERT_TRUE(SaveTileToCache(u"base", 3, tx, ty, nullptr, fake, sizeof fake));
  // Drops what was recorded so far, so a match below must come from this one paint.
  transport_.downloads.clear();
  ASSERT_TRUE(Paint());
  bool asked = false;
  for (const auto& d : transport_.downloads) {
    if (d.path == "/3/" + std::to_string(tx) + "/" + std::to_string(ty) + ".png") asked = true;
  }
  EXPECT_TRUE(asked);
  const std::u16string maps = temp_.Wide("Maps");
  TileCache::TileCacheFile* file =
      TileCache::GetPartition(TileCache::TileCacheManagerPartition::GetPath(maps.c_str(), u"base", 3, tx, ty))
          .GetCacheFile(maps.c_str(), u"base", 3, tx, ty, true);
  ASSERT_NE(file, nullptr);
  // The bad tile is gone from the cache file although the file itself still exists, so a later
  // paint cannot read it again.
  EXPECT_FALSE(file->HasTile(tx, ty));
}

// The tick source is a plain function pointer and cannot carry state, so the fake time lives in a
// global.
ULONGLONG g_ticks = 50000000;
ULONGLONG FakeTicks() { return g_ticks; }

TEST_F(PaintTest, TileThatStillDoesNotDecodeAfterItsRefetchIsHeldBackThirtySeconds) {
  CG::SetUptimeTickSourceForTesting(&FakeTicks);
  screen_.SetView(3, 10, 10);
  int tx = 0, ty = 0;
  TileAt(256, 256, &tx, &ty);
  const std::string path = "/3/" + std::to_string(tx) + "/" + std::to_string(ty) + ".png";
  auto asked = [&] {
    int n = 0;
    for (const auto& d : transport_.downloads) n += d.path == path;
    return n;
  };
  // A JPEG from a source declared PNG: it passes the image check but is decoded as PNG.
  const std::vector<BYTE> jpeg =
      tiles::Encode(tiles::Make(256, 256, [](int, int) { return 0x336699u; }), CXIMAGE_FORMAT_JPG);
  // Puts the undecodable copy back, drops the kept slot so the paint must read the cache again,
  // and counts requests from zero.
  auto storeAndPaint = [&] {
    ASSERT_TRUE(SaveTileToCache(u"base", 3, tx, ty, nullptr, jpeg.data(), static_cast<int>(jpeg.size())));
    screen_.ResetTile(3, tx, ty);
    transport_.downloads.clear();
    ASSERT_TRUE(Paint());
  };
  storeAndPaint();
  EXPECT_EQ(asked(), 1);  // deleted and asked for again once
  g_ticks += 1000;
  storeAndPaint();  // the new copy is just as bad
  EXPECT_EQ(asked(), 0);
  // 28 seconds after the second failure the tile is still held back. Downloads are not cleared
  // from here on, so the counts add up.
  g_ticks += 28000;
  screen_.ResetTile(3, tx, ty);
  ASSERT_TRUE(Paint());
  EXPECT_EQ(asked(), 0);
  // Now 30 seconds have passed since the second failure, counted from that one and not from the
  // first, and the tile is asked for again.
  g_ticks += 2000;
  ASSERT_TRUE(Paint());
  EXPECT_EQ(asked(), 1);
  // The tick source is process-wide, so the real clock has to be put back for the tests that
  // follow.
  CG::SetUptimeTickSourceForTesting(&GetTickCount64);
}

TEST_F(PaintTest, LayerIsComposedOverTheBaseInOneSlot) {
  MapSource* layer = AddSource(u"layer", true);
  ASSERT_NE(layer, nullptr);
  screen_.SetSelectedMaps(nullptr);
  screen_.SelectMap(u"layer", true);
  // The view is centred on tile (4, 3) of zoom 3, which covers the screen from 128 to 384.
  screen_.SetView(3, WorldXToLongitude(4.5 * 256, 3), WorldYToLatitude(3.5 * 256, 3));
  StoreCoded(3, 4, 3);
  StoreHalfWhiteLayer(3, 4, 3);
  ASSERT_TRUE(Paint());
  EXPECT_GE(screen_.FindTileOnScreen(3, 4, 3), 0);
  // Screen x 140 is pixel 12 of the tile, in the layer's white half; x 370 is pixel 242, in the
  // clear half, where the base colour must come through.
  EXPECT_TRUE(Near(canvas_.At(140, 200), Ref(0xFFFFFF)));
  EXPECT_TRUE(Near(canvas_.At(370, 200), Ref(TileColour(3, 4, 3))));
  // The next paint draws from the slot kept: no new slots.
  const int slots = screen_.GetSlotCount();
  ASSERT_TRUE(Paint());
  EXPECT_EQ(screen_.GetSlotCount(), slots);
}

TEST_F(PaintTest, ArrivedTileResetsOnlyItsSlot) {
  screen_.SetView(3, 10, 10);
  ASSERT_TRUE(Paint());
  int tx = 0, ty = 0;
  TileAt(300, 300, &tx, &ty);
  // Painting may already have invalidated the owner, so the count starts again just before the
  // store.
  owner_.invalidations = 0;
  StoreCoded(3, tx, ty);
  EXPECT_GT(owner_.invalidations, 0);
  EXPECT_LT(screen_.FindTileOnScreen(3, tx, ty), 0);  // a slot without identity is found by nobody
}

TEST_F(PaintTest, VisibilityFollowsThePaintedRange) {
  screen_.SetView(4, 10, 10);
  ASSERT_TRUE(Paint());
  const int x0 = screen_.PaintedTiles[0];
  const int y0 = screen_.PaintedTiles[1];
  EXPECT_TRUE(screen_.IsTileVisible(u"base", 4, x0, y0));
  // Zoom 4 has 16 columns, and the same column counts as visible in repeats of the world up to
  // three widths away, but not four.
  EXPECT_TRUE(screen_.IsTileVisible(u"base", 4, x0 + 3 * 16, y0));
  EXPECT_FALSE(screen_.IsTileVisible(u"base", 4, x0 + 4 * 16, y0));
  EXPECT_FALSE(screen_.IsTileVisible(u"base", 5, x0, y0));
  EXPECT_FALSE(screen_.IsTileVisible(u"base", 4, x0, screen_.PaintedTiles[3] + 1));
  EXPECT_TRUE(screen_.IsTileVisible(u"unknown", 4, x0, y0));  // found through slot 0
  // With no maps left even the tile that was visible before is reported as not visible.
  GetMapManager().ClearAll();
  EXPECT_FALSE(screen_.IsTileVisible(u"base", 4, x0, y0));
}

TEST_F(PaintTest, EmptyViewPaintsNothing) {
  screen_.SetClientRect(RECT{0, 0, 0, 512});
  EXPECT_FALSE(Paint());
}

}  // namespace
