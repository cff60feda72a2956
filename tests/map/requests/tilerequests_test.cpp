/*
 * Tests the path of a map tile from request to disk. URL templates are filled in, a queue keeps
 * one entry per tile or bundle, a recording transport collects downloads and server packets, and
 * received images pass through StoreReceivedTile into the tile cache. The fixture points these
 * process-wide services at a temporary folder and a clock that the tests move by hand. A request
 * leaves a queue entry; storing, failing or cancelling removes it, and a failure also starts a
 * hold-back time. Results are read from SnapshotTileQueue, transport_ and the cache files.
 */
#include "map/tilerequests.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/hiddenwindow.h"
#include "core/pathmanager.h"
#include "map/sessiontiles.h"
#include "map/tilecachemanager.h"
#include "net/recvbuf.h"
#include "platform/file/tempfolder.h"
#include "platform/win/clock.h"
#include "session/tileservices.h"
#include "support/maprecorders.h"
#include "support/tileimages.h"

namespace {

// Milliseconds behind the uptime clock. SetUp does not reset the value, so tests move it by steps
// and do not rely on its absolute value.
ULONGLONG g_ticks = 10000000;
ULONGLONG FakeTicks() { return g_ticks; }

// A negative result becomes "<refused>", so a test can compare success and refusal as plain
// strings. The default bundle is 4 by 4 tiles without a margin.
std::string Substitute(const char* path, int z, int x, int y, BundleSettings b = {4, 4, 0}) {
  char out[kTemplateCapacity];
  if (SubstituteTileTemplate(out, kTemplateCapacity, path, z, x, y, "SID", "LIDLIDLI", b) < 0) return "<refused>";
  return out;
}

TEST(TileTemplates, QuadKeys) {
  char quad[64];
  // A digit is the x bit plus twice the y bit, highest level first: x = 3 is 011 and y = 5 is 101,
  // which gives 2, 1, 3. The arguments are x, y, zoom, whereas Substitute takes the zoom first.
  EXPECT_EQ(MakeQuadKey(quad, 64, 3, 5, 3), 3);
  EXPECT_STREQ(quad, "213");
  EXPECT_EQ(MakeQuadKey(quad, 64, 0, 0, 0), 0);
  EXPECT_STREQ(quad, "");
  // A zoom past the int's bits: the levels above bit 31 are 0, then the digits of x and y.
  EXPECT_EQ(MakeQuadKey(quad, 64, 3, 5, 40), 40);
  EXPECT_STREQ(quad, (std::string(37, '0') + "213").c_str());
  EXPECT_EQ(Substitute("/t/<<quad>>?b=<<bing>>", 3, 3, 5), "/t/213?b=213");
}

TEST(TileTemplates, PlaceholdersAreFilledInOrder) {
  EXPECT_EQ(Substitute("/<<z>>/<<x>>/<<y>>.png?a=<<app>>&s=<<sid>>&l=<<lid>>&again=<<z>>", 7, 100, 170),
            "/7/100/170.png?a=desktop&s=SID&l=LIDLIDLI&again=7");
  EXPECT_EQ(Substitute("/no-placeholders", 1, 0, 0), "/no-placeholders");
}

TEST(TileTemplates, WholeWorldBundleAtZoomOne) {
  // The bundle is cut at the world's edge: two tiles each way, so the picture is 512 pixels.
  EXPECT_EQ(Substitute("/w?bbox=<<bbox>>&size=<<size>>&w=<<width>>&h=<<height>>", 1, 0, 0),
            "/w?bbox=-20037508.34278900,-20037508.34278900,20037508.34278900,20037508.34278900"
            "&size=512%2C512&w=512&h=512");
}

TEST(TileTemplates, FixedSizeIsWidenedToTheBundle) {
  // Bx = 2, By = 3, m = 16 in the middle of the world at zoom 10.
  const std::string path = Substitute("/w?b=<<bbox>>&size=256%2C256&f=png", 10, 100, 200, BundleSettings{2, 3, 16});
  // The picture is 2 * 256 + 2 * 16 = 544 wide and 3 * 256 + 2 * 16 = 800 high. A size left at 256
  // would squeeze the whole bundle into one tile's pixels.
  EXPECT_NE(path.find("&size=544%2C800&f=png"), std::string::npos) << path;
  // Without <<bbox>> there is no bundle to fit, so the fixed size stays.
  EXPECT_EQ(Substitute("/w?size=256%2C256", 10, 100, 200, BundleSettings{2, 3, 16}), "/w?size=256%2C256");
  char bbox[300];
  // The expected box starts at the bundle's origin, 101 - 101 % 2 = 100 and 200 - 200 % 3 = 198,
  // moved out by the margin of 16/256 tile. The margins on both sides add 32/256 to each span.
  MakeBBoxString(bbox, 300, 10, 100 - 16 / 256.0, 198 - 16 / 256.0, 2 + 32 / 256.0, 3 + 32 / 256.0);
  EXPECT_EQ(Substitute("<<bbox>>", 10, 101, 200, BundleSettings{2, 3, 16}), bbox);
}

TEST(TileTemplates, ControlBytesAndOverflowAreRefused) {
  // A line break in the path would start a new header line in the HTTP request, so the template is
  // refused as a whole.
  EXPECT_EQ(Substitute("/a\r\nHost: evil/<<z>>", 1, 0, 0), "<refused>");
  // <<app>> becomes "desktop", so the filled text would have 1 + 1990 + 7 + 7 = 2005 characters.
  // It is refused, not cut, as a cut address would ask for something else.
  std::string huge = "/" + std::string(1990, 'a') + "<<app>><<app>>";
  EXPECT_EQ(Substitute(huge.c_str(), 1, 0, 0), "<refused>");
}

TEST(TileKeys, RoundTripWithAnEscapedName) {
  // The zeroed source supplies the terminator that std::copy does not write after the 49
  // characters of the name.
  MapSource source{};
  // A comma separates the fields of a key, so commas inside a name must be escaped. Forty of them
  // make the escaped name much longer than the plain one.
  const std::u16string name = u"Str,eets\\" + std::u16string(40, u',');
  std::copy(name.begin(), name.end(), source.MapName);
  WCHAR key[kTileKeyCapacity];
  ASSERT_GT(MakeTileKey(key, kTileKeyCapacity, &source, 17, 70000, -3), 0);
  WCHAR parsed[kMapTextCapacity];
  int z = -1, x = -1, y = -1;
  // Starts as the opposite of the expected value, so the check below shows that the parser wrote
  // it.
  bool bundle = true;
  ASSERT_TRUE(ParseTileKey(parsed, kMapTextCapacity, &z, &x, &y, &bundle, key));
  EXPECT_EQ(std::u16string(parsed), name);
  EXPECT_EQ(z, 17);
  EXPECT_EQ(x, 70000);
  EXPECT_EQ(y, -3);
  EXPECT_FALSE(bundle);
  // A key with missing fields fails and also resets z: it is 0 afterwards, neither the earlier 17
  // nor the 1 in this key.
  EXPECT_FALSE(ParseTileKey(parsed, kMapTextCapacity, &z, &x, &y, &bundle, u"a,1,2"));
  EXPECT_EQ(z, 0);
}

TEST(StoreBackoff, HoldsForThirtySecondsAcrossTheWrap) {
  // Times are seconds of a 32-bit millisecond counter, which wraps at 4294967.296. A failure at
  // 4294960 asked about at 10 is 7.296 + 10 = 17.296 s old and still held; at 30 it is 37.296 s
  // old and free. At exactly 30 s the hold has ended.
  struct Case {
    double now, failedAt;
    bool active;
  } cases[] = {{100, 100, true}, {129.9, 100, true}, {130, 100, false}, {10, 4294960.0, true}, {30, 4294960.0, false}};
  for (const Case& c : cases) EXPECT_EQ(IsStoreBackoffActive(c.now, c.failedAt), c.active) << c.now;
}

// Sets up process-wide state and puts it back afterwards. temp_ is destroyed after TearDown, so
// the folder still exists while the cache files are released.
class TileRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CG::SetUptimeTickSourceForTesting(&FakeTicks);
    GetMapManager().ClearAll();
    std::filesystem::create_directories(temp_.Utf8("Maps"));
    GetPathManager().SetMapsFolder(temp_.Wide("Maps").c_str());
    InitTileRequestQueue(nullptr);
    // The hold-back state outlives a test, so a failure in an earlier one could otherwise stop the
    // same tile here.
    ClearStoreBackoff();
    SetBundleColumns(4);
    SetBundleRows(4);
    SetBundleMargin(0);
  }
  void TearDown() override {
    FreeTileRequestQueue();
    // The partitions are process-wide; records left in them would refer to files in a folder that
    // is gone by the next test.
    for (int i = 0; i < TileCache::kPartitionCount; ++i) TileCache::GetPartition(i).FreeFiles();
    GetMapManager().ClearAll();
    GetPathManager().SetMapsFolder(nullptr);
    CG::SetUptimeTickSourceForTesting(&GetTickCount64);
  }
  // One text serves as id, version and name, so keys, cache folder and lookups agree. The second
  // and fourth template stay null, which leaves gaps for the rotation test.
  MapSource* Add(const WCHAR* name, const WCHAR* url1, const WCHAR* url3 = nullptr) {
    return GetMapManager().AddMap(name, name, name, u"png", url1, nullptr, url3, nullptr, false, 0, 19, nullptr, 0,
                                  true, false, false);
  }
  // Looks in the cache, not in the queue. The partition comes from the hash of the block file's
  // path, and the final true makes a missing file give null. Without out it just asks the index;
  // with out it loads the image, and the caller must free the buffer.
  bool Cached(const WCHAR* version, int z, int x, int y, RecvBuf* out = nullptr) {
    const std::u16string maps = temp_.Wide("Maps");
    TileCache::TileCacheManagerPartition& p =
        TileCache::GetPartition(TileCache::TileCacheManagerPartition::GetPath(maps.c_str(), version, z, x, y));
    TileCache::TileCacheFile* file = p.GetCacheFile(maps.c_str(), version, z, x, y, true);
    if (file == nullptr) return false;
    if (out == nullptr) return file->HasTile(x, y);
    bool invalid = false;
    return file->_LoadTileFromCache(x, y, out, &invalid);
  }
  int UsedEntries() {
    int n = 0;
    for (const TileRequest& e : SnapshotTileQueue()) n += e.used;
    return n;
  }

  TempFolder temp_;
  RecordingMapTransport transport_;
};

TEST_F(TileRequestTest, TilesOfOneBundleShareAnEntryAndADownload) {
  // <<bbox>> makes this a bundle source. With 4 by 4 bundles, (5, 6) and (7, 5) both round down to
  // (4, 4), so the second request finds the first one's entry. The final 1 in the key marks a
  // bundle; single tiles carry 0.
  MapSource* s = Add(u"wms", u"http://w.test/wms?bbox=<<bbox>>&size=<<size>>");
  RequestTile(s, 5, 5, 6, 3);
  RequestTile(s, 5, 7, 5, 3);
  ASSERT_EQ(transport_.downloads.size(), 1u);
  EXPECT_EQ(transport_.downloads[0].key, u"wms,5,4,4,1");
  EXPECT_EQ(transport_.downloads[0].viewId, 3);
  EXPECT_EQ(transport_.downloads[0].host, u"w.test");
  EXPECT_EQ(UsedEntries(), 1);
  EXPECT_EQ(SnapshotTileQueue()[0].x, 4);
}

TEST_F(TileRequestTest, WaitingRequestIsNotSentAgainAndAStaleOneRestartsAfterSixSeconds) {
  MapSource* s = Add(u"osm", u"http://t.test/<<z>>/<<x>>/<<y>>.png");
  RequestTile(s, 3, 1, 2, 0);
  ASSERT_EQ(transport_.downloads.size(), 1u);
  transport_.waitingNames.push_back(u"osm,3,1,2,0");
  // The request is now 7 s old, but the transport still lists its key as waiting, so age alone
  // does not restart it. The restart further down also shows that this call leaves the queueing
  // time as it was.
  g_ticks += 7000;
  RequestTile(s, 3, 1, 2, 0);
  EXPECT_EQ(transport_.downloads.size(), 1u);
  transport_.waitingNames.clear();
  g_ticks -= 2000;  // 5 s after queueing: still in progress
  RequestTile(s, 3, 1, 2, 0);
  EXPECT_EQ(transport_.downloads.size(), 1u);
  g_ticks += 2000;  // 7 s: the vanished request starts again
  RequestTile(s, 3, 1, 2, 0);
  EXPECT_EQ(transport_.downloads.size(), 2u);
  transport_.anyWaiting = true;  // other requests waiting: no restart
  g_ticks += 7000;
  RequestTile(s, 3, 1, 2, 0);
  EXPECT_EQ(transport_.downloads.size(), 2u);
}

TEST_F(TileRequestTest, RestartedDownloadCarriesTheViewOfTheRequestThatRestartedIt) {
  // View 4 queued the tile and went away; view 5 asks for it later and must get the download.
  MapSource* s = Add(u"osm", u"http://t.test/<<z>>/<<x>>/<<y>>.png");
  RequestTile(s, 3, 1, 2, 4);
  ASSERT_EQ(transport_.downloads.size(), 1u);
  EXPECT_EQ(transport_.downloads[0].viewId, 4);
  g_ticks += 7000;
  // The tile keeps its one queue entry, so the restart must overwrite the viewId stored there, not
  // just pass 5 to the transport.
  RequestTile(s, 3, 1, 2, 5);
  ASSERT_EQ(transport_.downloads.size(), 2u);
  EXPECT_EQ(transport_.downloads[1].viewId, 5);
  EXPECT_EQ(SnapshotTileQueue()[0].viewId, 5);
}

TEST_F(TileRequestTest, TheThreeHundredAndFirstTileDropsTheOldest) {
  MapSource* s = Add(u"osm", u"http://t.test/<<z>>/<<x>>/<<y>>.png");
  // Zoom 10 has columns 0 to 1023, so these tiles are inside the world. The queue holds 300
  // entries, newest first: x = 300 is in slot 0, x = 1 in slot 299, and x = 0 is gone.
  for (int i = 0; i < 301; ++i) RequestTile(s, 10, i, 0, 0);
  EXPECT_EQ(UsedEntries(), 300);
  const std::vector<TileRequest> q = SnapshotTileQueue();
  EXPECT_EQ(q[0].x, 300);
  EXPECT_EQ(q[299].x, 1);
  CancelTileRequest(u"osm", 10, 150, 0);
  EXPECT_EQ(UsedEntries(), 299);
}

TEST_F(TileRequestTest, NoTemplateAsksTheServerAndTemplatesRotate) {
  MapSource* server = GetMapManager().AddMap(u"srv", u"srv", u"Srv,1", u"png", nullptr, nullptr, nullptr, nullptr,
                                             false, 0, 19, nullptr, 0, true, false, false);
  // Without a template the tile is requested from the server by packet. The comma in the name
  // Srv,1 travels as \v in packet and key, since a bare comma would split the field.
  RequestTile(server, 4, 3, 2, 9);
  ASSERT_EQ(transport_.tilePackets.size(), 1u);
  EXPECT_EQ(transport_.tilePackets[0], "U535,Srv\\v1,4,3,2");
  EXPECT_EQ(transport_.tilePacketViews[0], 9);
  EXPECT_EQ(transport_.tilePacketKeys[0], u"Srv\\v1,4,3,2,0");

  MapSource* s = Add(u"two", u"http://one.test/<<z>>", u"https://three.test/<<z>>");
  // Each x gives a new key, so nothing is merged although the templates hold just <<z>>. The
  // rotation skips the empty slots, and the https scheme turns on tls.
  for (int x = 0; x < 4; ++x) RequestTile(s, 4, x, 0, 0);
  ASSERT_EQ(transport_.downloads.size(), 4u);
  EXPECT_EQ(transport_.downloads[0].host, u"one.test");
  EXPECT_EQ(transport_.downloads[1].host, u"three.test");
  EXPECT_TRUE(transport_.downloads[1].tls);
  EXPECT_EQ(transport_.downloads[2].host, u"one.test");
  EXPECT_EQ(transport_.downloads[3].host, u"three.test");
}

TEST_F(TileRequestTest, OutsideTheZoomRangeOrTheWorldNothingIsSent) {
  MapSource* s = Add(u"osm", u"http://t.test/<<z>>/<<x>>/<<y>>.png");
  s->MinZoom = 3;
  // Zoom 2 is below MinZoom. At zoom 3 the world has 8 tiles each way, numbered 0 to 7, so x = 8
  // and y = -1 lie outside.
  RequestTile(s, 2, 0, 0, 0);
  RequestTile(s, 3, 8, 0, 0);
  RequestTile(s, 3, 0, -1, 0);
  EXPECT_TRUE(transport_.downloads.empty());
}

TEST_F(TileRequestTest, StoredTileClearsItsEntryAndAFailedOneIsHeldBack) {
  MapSource* s = Add(u"osm", u"http://t.test/<<z>>/<<x>>/<<y>>.png");
  RequestTile(s, 3, 1, 2, 0);
  ASSERT_EQ(UsedEntries(), 1);
  std::vector<BYTE> png = tiles::SolidPng(0x336699);
  // The key alone tells which source, tile and queue entry the bytes belong to, so it must match
  // the text made for the request.
  StoreReceivedTile(u"osm,3,1,2,0", nullptr, png.data(), static_cast<int>(png.size()));
  EXPECT_EQ(UsedEntries(), 0);
  EXPECT_TRUE(Cached(u"osm", 3, 1, 2));

  RequestTile(s, 3, 4, 4, 0);
  ASSERT_EQ(transport_.downloads.size(), 2u);
  // These 16 bytes are no image, so nothing is stored. The entry goes all the same, and from here
  // the hold-back stops repeats: after 29 s the tile is still held, after 31 s it is sent again.
  StoreReceivedTile(u"osm,3,4,4,0", nullptr, reinterpret_cast<const BYTE*>("<html>404</html>"), 16);
  EXPECT_EQ(UsedEntries(), 0);
  EXPECT_FALSE(Cached(u"osm", 3, 4, 4));
  g_ticks += 29000;
  RequestTile(s, 3, 4, 4, 0);
  EXPECT_EQ(transport_.downloads.size(), 2u);  // held back
  g_ticks += 2000;
  RequestTile(s, 3, 4, 4, 0);
  EXPECT_EQ(transport_.downloads.size(), 3u);
}

// A download that failed (status 500, a reset) is held back like a failed store, so a failing tile
// server is not asked for the same tile on every paint.
TEST_F(TileRequestTest, AFailedDownloadIsHeldBackForThirtySeconds) {
  MapSource* s = Add(u"osm", u"http://t.test/<<z>>/<<x>>/<<y>>.png");
  // Keeps the services set before, so the last line can put them back for later tests.
  ITileServices* previous = SetTileServices(nullptr);
  MapSession::InstallServices();
  SetMapTransport(&transport_);
  RequestTile(s, 3, 4, 4, 0);
  ASSERT_EQ(transport_.downloads.size(), 1u);
  TileKey key;
  ASSERT_TRUE(GetTileServices().ParseTileKey(u"osm,3,4,4,0", &key));
  // No bytes arrive on this path, so StoreReceivedTile is not involved; the failure report itself
  // must remove the entry and start the hold.
  GetTileServices().TileDownloadFailed(key);
  EXPECT_EQ(UsedEntries(), 0);
  g_ticks += 29000;
  RequestTile(s, 3, 4, 4, 0);
  EXPECT_EQ(transport_.downloads.size(), 1u);  // held back
  g_ticks += 2000;
  RequestTile(s, 3, 4, 4, 0);
  EXPECT_EQ(transport_.downloads.size(), 2u);
  SetTileServices(previous);
}

TEST_F(TileRequestTest, ATileIsStoredAlsoWhenTheMapsFolderChangedAfterTheMapWasAdded) {
  // The host sets its data folder after the map list came in: the new Maps folder has no folder
  // for the source yet.
  MapSource* s = Add(u"osm", u"http://t.test/<<z>>/<<x>>/<<y>>.png");
  std::filesystem::create_directories(temp_.Utf8("Later/Maps"));
  GetPathManager().SetMapsFolder(temp_.Wide("Later/Maps").c_str());
  RequestTile(s, 3, 1, 2, 0);
  std::vector<BYTE> png = tiles::SolidPng(0x336699);
  // AddMap made the osm folder under the first Maps folder, so storing has to create the one under
  // Later/Maps.
  StoreReceivedTile(u"osm,3,1,2,0", nullptr, png.data(), static_cast<int>(png.size()));
  EXPECT_EQ(UsedEntries(), 0);
  EXPECT_TRUE(std::filesystem::is_directory(temp_.Utf8("Later/Maps/osm")));
  const std::u16string maps = temp_.Wide("Later/Maps");
  // Cached() looks under Maps, so the lookup is written out here for the other folder.
  TileCache::TileCacheManagerPartition& p =
      TileCache::GetPartition(TileCache::TileCacheManagerPartition::GetPath(maps.c_str(), u"osm", 3, 1, 2));
  TileCache::TileCacheFile* file = p.GetCacheFile(maps.c_str(), u"osm", 3, 1, 2, true);
  ASSERT_NE(file, nullptr) << "the tile's cache file was written";
  EXPECT_TRUE(file->HasTile(1, 2));
}

TEST_F(TileRequestTest, TileOfAnUnknownMapIsNotStoredButItsEntryGoes) {
  MapSource* s = Add(u"osm", u"http://t.test/<<z>>/<<x>>/<<y>>.png");
  RequestTile(s, 3, 1, 2, 0);
  GetMapManager().RemoveMap(u"osm", false);
  std::vector<BYTE> png = tiles::SolidPng(0x336699);
  EXPECT_FALSE(SaveTileToCache(u"osm", 3, 1, 2, nullptr, png.data(), static_cast<int>(png.size())));
  EXPECT_EQ(UsedEntries(), 0);
  // is_empty throws on a missing path, so this also shows that removing the source leaves its
  // folder in place. The loop below looks for files written directly into Maps.
  EXPECT_TRUE(std::filesystem::is_empty(temp_.Utf8("Maps/osm")));
  for (const auto& entry : std::filesystem::directory_iterator(temp_.Utf8("Maps"))) {
    EXPECT_TRUE(entry.is_directory()) << entry.path();
  }
}

TEST_F(TileRequestTest, BundleIsCutIntoItsTiles) {
  SetBundleColumns(2);
  SetBundleRows(3);
  SetBundleMargin(16);
  Add(u"wms", u"http://w.test/wms?bbox=<<bbox>>");
  // Each tile (i, j) of the bundle is filled with its own colour; the margin is black.
  auto colour = [](int x, int y) -> std::uint32_t {
    const int px = x - 16;
    const int py = y - 16;
    if (px < 0 || py < 0 || px >= 512 || py >= 768) return 0;
    // Tile (1, 2) gets 2 * 0x100000 + 3 * 0x40 = 0x2000C0. Adding 1 keeps the first column and row
    // from being black like the margin.
    return 0x100000u * static_cast<std::uint32_t>(px / 256 + 1) + 0x40u * static_cast<std::uint32_t>(py / 256 + 1);
  };
  std::vector<BYTE> bundle = tiles::Encode(tiles::Make(544, 800, colour));
  // The origin (100, 198) is a multiple of 2 and 3, as the key of a real request for this bundle
  // size would have it.
  StoreReceivedTile(u"wms,10,100,198,1", nullptr, bundle.data(), static_cast<int>(bundle.size()));
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < 3; ++j) {
      RecvBuf buffer{};
      ASSERT_TRUE(Cached(u"wms", 10, 100 + i, 198 + j, &buffer)) << i << "," << j;
      CxImage tile;
      ASSERT_TRUE(tile.Decode(reinterpret_cast<const BYTE*>(buffer.data), buffer.length, CXIMAGE_FORMAT_PNG));
      EXPECT_EQ(tile.GetWidth(), 256);
      // Opposite corners are compared: a cut that is off by a pixel would pick up the margin or a
      // neighbour's colour in one of them.
      EXPECT_EQ(tile.GetPixelColor(0, 0), tiles::Ref(colour(16 + i * 256, 16 + j * 256)));
      EXPECT_EQ(tile.GetPixelColor(255, 255), tiles::Ref(colour(16 + i * 256, 16 + j * 256)));
      buffer.Free();
    }
  }
}

TEST_F(TileRequestTest, BundleAtTheWorldsEdgeStoresOnlyTilesInsideIt) {
  Add(u"wms", u"http://w.test/wms?bbox=<<bbox>>");
  // Zoom 1: the world is 2 x 2 tiles; the bundle image covers just those.
  std::vector<BYTE> bundle = tiles::Encode(tiles::Make(512, 512, [](int x, int y) {
    return (x < 256 ? 0x800000u : 0x008000u) + (y < 256 ? 0u : 0x80u);
  }));
  // The bundle setting is 4 by 4, but just columns and rows 0 and 1 exist here, so the expected
  // picture is 512 pixels wide, not 1024.
  StoreReceivedTile(u"wms,1,0,0,1", nullptr, bundle.data(), static_cast<int>(bundle.size()));
  for (int x = 0; x < 2; ++x) {
    for (int y = 0; y < 2; ++y) EXPECT_TRUE(Cached(u"wms", 1, x, y)) << x << y;
  }
  // A bundle image too small for its tiles stores nothing.
  std::vector<BYTE> small = tiles::Encode(tiles::Make(300, 300, [](int, int) { return 0x123456u; }));
  // At zoom 2 the bundle needs 1024 by 1024 pixels. Tile (0, 0) would fit whole into 300, yet it
  // is not kept either: the size is judged for the bundle as a whole.
  StoreReceivedTile(u"wms,2,0,0,1", nullptr, small.data(), static_cast<int>(small.size()));
  EXPECT_FALSE(Cached(u"wms", 2, 0, 0));
  EXPECT_FALSE(Cached(u"wms", 2, 1, 1));
}

}  // namespace
