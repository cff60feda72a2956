// Map tiles end to end: the map screen paints into an off-screen DC, the tile requests go
// through the session's HTTP clients over real sockets to the stand-in tile server, the replies
// come back through the hidden window and land in the ".c01" files, and the next paint shows them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "core/hiddenwindow.h"
#include "core/pathmanager.h"
#include "map/mapscreen.h"
#include "map/sessiontiles.h"
#include "map/tilecachemanager.h"
#include "map/tilerequests.h"
#include "platform/file/tempfolder.h"
#include "platform/win/module.h"
#include "platform/win/window.h"
#include "session/connection.h"
#include "session/screenlink.h"
#include "session/sessiontransport.h"
#include "session/tileservices.h"
#include "support/peerprocess.h"
#include "support/stubmappane.h"
#include "support/tileimages.h"
#include "support/tileserverprocess.h"

namespace {

constexpr DWORD kSafetyLimitMs = 30000;  // against hanging only, never a timing
// 25 commas and 25 backslashes: 50 units that escape to 100.
const std::u16string& LongName() {
  static const std::u16string name = std::u16string(25, u',') + std::u16string(25, u'\\');
  return name;
}

// The colour code the tile server paints a tile with (see tools/peers/README.md).
COLORREF ServerColour(int z, int x, int y) {
  const std::uint32_t r = 40 + 8 * z;
  const std::uint32_t g = 30 + (x * 37) % 200;
  const std::uint32_t b = 30 + (y * 53) % 200;
  return tiles::Ref((r << 16) | (g << 8) | b);
}

// The map pane as the session sees it, around one MapScreen.
class TestPane final : public StubMapPane, public IMapScreenOwner {
 public:
  TestPane() : StubMapPane(41) {}
  // The screen's owner and the session's pane are one.
  int GetViewId() const override { return StubMapPane::GetViewId(); }
  void Invalidate() override { StubMapPane::Invalidate(); }
  bool IsTileVisible(const WCHAR* mapName, int zoom, int x, int y) const override {
    return screen.IsTileVisible(mapName, zoom, x, y);
  }
  bool IsMapSelected(const WCHAR* mapName) const override { return screen.IsMapSelected(mapName); }
  int GetZoom() const override { return screen.Zoom; }
  void ResetTile(int zoom, int x, int y) override { screen.ResetTile(zoom, x, y); }
  void ResetAllTiles() override { screen.ResetAllTiles(); }
  IDrovikanEventSource* GetEventSource() override { return nullptr; }
  bool PostZoomChange(const WCHAR*) override { return true; }

  MapScreen screen;
};

class TilesEndToEnd : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = new TileServerProcess(); }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(server_->Running());
    server_->Control("clear");
    std::filesystem::create_directories(temp_.Utf8("Maps"));
    GetPathManager().SetMapsFolder(temp_.Wide("Maps").c_str());
    SetSessionTransport(nullptr);
    CreateConnection();
    ASSERT_NE(GetConnection(), nullptr);
    ASSERT_TRUE(CG::CreateHiddenWindow(GetOwnModuleHandle()));
    GetConnection()->Init();
    MapSession::InstallServices();
    InitTileRequestQueue(CG::HiddenWindow);
    ClearStoreBackoff();
    GetMapManager().ClearAll();
    const std::string port = std::to_string(server_->Port());
    const std::u16string base = u"http://127.0.0.1:" + std::u16string(port.begin(), port.end());
    const std::u16string png = base + u"/tile/<<z>>/<<x>>/<<y>>.png";
    const std::u16string jpg = base + u"/tile/<<z>>/<<x>>/<<y>>.jpg";
    GetMapManager().AddMap(u"png", u"png", u"png", u"png", png.c_str(), nullptr, nullptr, nullptr, false, 0, 19, nullptr,
                           0, true, false, true);
    GetMapManager().AddMap(u"jpg", u"jpg", u"jpg", u"jpg", jpg.c_str(), nullptr, nullptr, nullptr, false, 0, 19, nullptr,
                           0, true, false, false);
    // A name of 50 units that escapes to twice its length: the tile keys must carry it whole.
    GetMapManager().AddMap(u"long", u"long", LongName().c_str(), u"png", png.c_str(), nullptr, nullptr, nullptr, false, 0, 19,
                           nullptr, 0, true, false, false);
    OpenPane();
  }
  void TearDown() override {
    ClosePane();
    GetConnection()->Dispose();
    PumpAvailableMessages();
    CG::DestroyHiddenWindow();
    DestroyConnection();
    FreeTileRequestQueue();
    FreeCacheRecords();
    GetMapManager().ClearAll();
    GetPathManager().SetMapsFolder(nullptr);
  }

  void OpenPane() {
    pane_ = std::make_unique<TestPane>();
    pane_->screen.Init();
    pane_->screen.SetOwner(pane_.get());
    pane_->screen.SetClientRect(RECT{0, 0, 600, 400});
    link_ = ScreenLink{};
    link_.MapPane = pane_.get();
    link_.Screen = &pane_->screen;
    ASSERT_TRUE(GetConnection()->AddScreen(&link_));
  }
  void ClosePane() {
    GetConnection()->RemoveScreen(&link_);
    pane_->screen.Dispose();
    pane_.reset();
  }
  static void FreeCacheRecords() {
    for (int i = 0; i < TileCache::kPartitionCount; ++i) TileCache::GetPartition(i).FreeFiles();
  }
  bool Paint() { return pane_->screen.PaintTiles(canvas_.dc(), nullptr); }

  struct Tile {
    int x, y;
    bool operator<(const Tile& o) const { return x != o.x ? x < o.x : y < o.y; }
  };
  // The tiles of the painted range that lie inside the world (columns wrapped).
  std::set<Tile> PaintedTiles() {
    std::set<Tile> out;
    const MapScreen& s = pane_->screen;
    const int n = 1 << s.PaintedZoom.load();
    for (int x = s.PaintedTiles[0]; x <= s.PaintedTiles[2]; ++x) {
      for (int y = std::max(0, s.PaintedTiles[1].load()); y <= std::min(n - 1, s.PaintedTiles[3].load()); ++y) {
        out.insert(Tile{((x % n) + n) % n, y});
      }
    }
    return out;
  }
  bool AllCached(const WCHAR* map, const std::set<Tile>& wanted, int zoom) {
    for (const Tile& t : wanted) {
      if (!GetTileServices().IsTileCached(map, zoom, t.x, t.y)) return false;
    }
    return true;
  }
  int UsedQueueEntries() {
    int n = 0;
    for (const TileRequest& e : SnapshotTileQueue()) n += e.used;
    return n;
  }
  // The tile under screen point (px, py) of the 600 x 400 view.
  void TileAt(int px, int py, int* x, int* y) {
    const MapScreen& s = pane_->screen;
    const std::int64_t wx = static_cast<std::int64_t>(s.CenterWorldX) + px - 300;
    const std::int64_t wy = static_cast<std::int64_t>(s.CenterWorldY) + py - 200;
    const std::int64_t n = 1LL << s.Zoom;
    *x = static_cast<int>(((wx / 256) % n + n) % n);
    *y = static_cast<int>(wy / 256);
  }
  // Screen points that fall on the pure colour code of their tile.
  std::vector<POINT> PurePoints() {
    std::vector<POINT> points;
    const MapScreen& s = pane_->screen;
    for (int py = 5; py < 400; py += 23) {
      for (int px = 5; px < 600; px += 29) {
        const std::int64_t wx = static_cast<std::int64_t>(s.CenterWorldX) + px - 300;
        const std::int64_t wy = static_cast<std::int64_t>(s.CenterWorldY) + py - 200;
        const int lx = static_cast<int>(wx % 64);
        const int ly = static_cast<int>(wy % 64);
        if (wx < 0 || wy < 0 || lx < 10 || lx > 54 || ly < 10 || ly > 54 || wy % 256 < 24) continue;
        points.push_back(POINT{px, py});
      }
    }
    return points;
  }
  void ExpectServerColours(int tolerance) {
    const std::vector<POINT> points = PurePoints();
    ASSERT_GT(points.size(), 20u);
    for (const POINT& p : points) {
      int x = 0, y = 0;
      TileAt(p.x, p.y, &x, &y);
      EXPECT_TRUE(tiles::Near(canvas_.At(p.x, p.y), ServerColour(pane_->screen.Zoom, x, y), tolerance))
          << p.x << "," << p.y << " tile " << x << "," << y;
    }
  }

  static TileServerProcess* server_;
  TempFolder temp_;
  std::unique_ptr<TestPane> pane_;
  ScreenLink link_{};
  tiles::Canvas canvas_{600, 400};
};

TileServerProcess* TilesEndToEnd::server_ = nullptr;

TEST_F(TilesEndToEnd, EmptyCacheThenTheServersTilesThenTheCacheAlone) {
  pane_->screen.SetView(4, 10, 20);
  ASSERT_TRUE(Paint());
  for (const POINT& p : PurePoints()) {
    const COLORREF c = canvas_.At(p.x, p.y);
    EXPECT_TRUE(c == kCheckerGrey || c == kCheckerWhite) << p.x << "," << p.y;
  }
  const std::set<Tile> wanted = PaintedTiles();
  ASSERT_TRUE(PumpMessagesUntil([&] { return AllCached(u"png", wanted, 4) && UsedQueueEntries() == 0; },
                                kSafetyLimitMs));
  ASSERT_TRUE(Paint());
  ExpectServerColours(2);
  EXPECT_EQ(server_->RequestPaths().size(), wanted.size());

  // A fresh start: no slots, no cache records, no queue. The paint comes from the files alone.
  ClosePane();
  FreeCacheRecords();
  FreeTileRequestQueue();
  InitTileRequestQueue(CG::HiddenWindow);
  server_->Control("clear");
  OpenPane();
  pane_->screen.SetView(4, 10, 20);
  ASSERT_TRUE(Paint());
  ExpectServerColours(2);
  PumpAvailableMessages();
  EXPECT_TRUE(server_->RequestPaths().empty());
  EXPECT_EQ(UsedQueueEntries(), 0);
}

TEST_F(TilesEndToEnd, JpegTilesAndGzipOrChunkedReplies) {
  pane_->screen.SelectMap(u"jpg", true);
  server_->Control("fault?name=gzip&count=2");
  server_->Control("fault?name=chunked&count=2");
  pane_->screen.SetView(3, 10, 20);
  ASSERT_TRUE(Paint());
  const std::set<Tile> wanted = PaintedTiles();
  ASSERT_TRUE(PumpMessagesUntil([&] { return AllCached(u"jpg", wanted, 3) && UsedQueueEntries() == 0; },
                                kSafetyLimitMs));
  ASSERT_TRUE(Paint());
  ExpectServerColours(6);  // JPEG blocks keep their mean colour up to rounding
}

TEST_F(TilesEndToEnd, AMapWithALongEscapedNameGetsItsTiles) {
  ASSERT_EQ(LongName().size(), 50u);
  pane_->screen.SelectMap(u"long", true);
  pane_->screen.SetView(3, 10, 20);
  ASSERT_TRUE(Paint());
  const std::set<Tile> wanted = PaintedTiles();
  ASSERT_TRUE(PumpMessagesUntil([&] { return AllCached(LongName().c_str(), wanted, 3) && UsedQueueEntries() == 0; },
                                kSafetyLimitMs));
  ASSERT_TRUE(Paint());
  ExpectServerColours(2);
}

TEST_F(TilesEndToEnd, TilesScrolledAwayBeforeTheyWereFetchedAreDroppedOnTheWorker) {
  server_->Control("fault?name=hold&count=1&match=/tile/");
  pane_->screen.SetView(6, 10, 20);
  ASSERT_TRUE(Paint());
  const std::set<Tile> old = PaintedTiles();
  ASSERT_GT(old.size(), 4u);
  // The worker holds the first request at the server; the others wait in its queue.
  ASSERT_TRUE(PumpMessagesUntil([&] { return server_->RequestPaths().size() == 1; }, kSafetyLimitMs));
  pane_->screen.SetView(6, -100, -30);
  ASSERT_TRUE(Paint());
  const std::set<Tile> now = PaintedTiles();
  server_->Control("release");
  ASSERT_TRUE(PumpMessagesUntil([&] { return AllCached(u"png", now, 6) && UsedQueueEntries() == 0; },
                                kSafetyLimitMs));
  const std::vector<std::string> paths = server_->RequestPaths();
  EXPECT_EQ(paths.size(), now.size() + 1) << ::testing::PrintToString(paths);
  int oldFetched = 0;
  for (const Tile& t : old) {
    const std::string path = "/tile/6/" + std::to_string(t.x) + "/" + std::to_string(t.y) + ".png";
    oldFetched += std::count(paths.begin(), paths.end(), path) > 0 ? 1 : 0;
  }
  EXPECT_EQ(oldFetched, 1);  // only the one that was already at the server
}

// A map without tile addresses: its tiles come from the application server ("U535"), on the
// session's HTTP client 0, from the stand-in server, which answers with the tile server's pictures.
class ServerTilesEndToEnd : public TilesEndToEnd {
 protected:
  static void SetUpTestSuite() {
    TilesEndToEnd::SetUpTestSuite();
    peer_ = new PeerProcess({"--no-simulation"});
  }
  static void TearDownTestSuite() {
    delete peer_;
    peer_ = nullptr;
    TilesEndToEnd::TearDownTestSuite();
  }

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(TilesEndToEnd::SetUp());
    ASSERT_TRUE(peer_->Running());
    peer_->Control("clear");
    GetMapManager().AddMap(u"server", u"server", u"server", u"png", nullptr, nullptr, nullptr, nullptr, false, 0, 19,
                           nullptr, 0, true, false, false);
    pane_->screen.SelectMap(u"png", false);
    pane_->screen.SelectMap(u"server", true);
    CConnection& c = *GetConnection();
    c.put_ServerAddr(u"127.0.0.1");
    c.put_ServerPort(peer_->Port());
    c.put_User(u"demo");
    c.put_PIN1(u"1234");
    c.put_PIN2(u"5678");
  }

  // Paints when the view asked to be painted since the last paint, as a window does.
  void PaintWhenInvalidated() {
    if (pane_->invalidations == painted_) return;
    painted_ = pane_->invalidations;
    Paint();
  }

  static PeerProcess* peer_;
  int painted_ = 0;
};

PeerProcess* ServerTilesEndToEnd::peer_ = nullptr;

// The session resets HTTP client 0 while the view's tile requests wait on it (as the start-up's
// TLS setting does right after the login): the tiles of the dropped requests are asked for again
// at once and painted, with no other paint than the ones the view asks for.
TEST_F(ServerTilesEndToEnd, TilesWhoseRequestsTheSessionDroppedAreAskedForAgainAtOnce) {
  // The first request is held at the server, so the others still wait in the client's queue.
  ASSERT_FALSE(peer_->Control("fault?name=delay&value=5&count=1").empty());
  pane_->screen.SetView(6, 10, 20);
  ASSERT_TRUE(Paint());
  ASSERT_GT(PaintedTiles().size(), 4u);
  std::set<Tile> dropped;
  for (const std::u16string& name : GetConnection()->GetHttpClient(0)->NamesOfType(Session::kKindTile)) {
    TileKey key;
    ASSERT_TRUE(GetTileServices().ParseTileKey(name.c_str(), &key));
    dropped.insert(Tile{key.X, key.Y});
  }
  ASSERT_FALSE(dropped.empty());
  painted_ = pane_->invalidations;

  GetConnection()->put_UseSSL(false);
  EXPECT_TRUE(PumpMessagesUntil(
      [&] {
        PaintWhenInvalidated();
        return AllCached(u"server", dropped, 6);
      },
      kSafetyLimitMs))
      << "tiles whose requests were dropped: " << dropped.size();
  int asked = 0;
  for (const std::string& request : peer_->Requests()) asked += request.find("U535,server,6,") != std::string::npos;
  EXPECT_GE(asked, static_cast<int>(dropped.size()));
}

// The reset cuts the tile reply being read (a slow reply, half its body in): that tile is handed
// back like the waiting ones and painted at once, not held back as a failure of the server.
TEST_F(ServerTilesEndToEnd, ATileWhoseReplyTheResetCutIsAskedForAgainAtOnce) {
  ASSERT_FALSE(peer_->Control("fault?name=trickle&count=1").empty());
  pane_->screen.SetView(6, 10, 20);
  ASSERT_TRUE(Paint());
  const std::set<Tile> wanted = PaintedTiles();
  ASSERT_GT(wanted.size(), 4u);
  ISessionHttpClient& client = *GetConnection()->GetHttpClient(0);
  // Completed replies count whole; the one being read adds its part, above 0.3 once its header is in.
  const auto bodyPartlyRead = [&] {
    int queued = 0;
    double done = 0;
    client.GetProgress(&queued, &done);
    return done > 0.35 && done < 1.0;
  };
  ASSERT_TRUE(PumpMessagesUntil(bodyPartlyRead, kSafetyLimitMs));
  ASSERT_EQ(peer_->Requests().size(), 1u);
  const std::string first = peer_->Requests()[0];
  const std::size_t at = first.find("U535,server,6,");
  ASSERT_NE(at, std::string::npos) << first;
  const std::string cut = first.substr(at, first.find('"', at) - at) + '"';
  painted_ = pane_->invalidations;

  GetConnection()->put_UseSSL(false);
  EXPECT_TRUE(PumpMessagesUntil(
      [&] {
        PaintWhenInvalidated();
        return AllCached(u"server", wanted, 6) && UsedQueueEntries() == 0;
      },
      kSafetyLimitMs));
  const std::vector<std::string> requests = peer_->Requests();
  const auto asksForCut = [&](const std::string& request) { return request.find(cut) != std::string::npos; };
  EXPECT_EQ(std::count_if(requests.begin(), requests.end(), asksForCut), 2) << cut;
}

}  // namespace
