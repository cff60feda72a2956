// The map pane's paint against the stand-in server: map objects with the icons fetched into their
// folder and their labels, a saved route shown in one of the pane's slots, and a road route asked
// of the routing service from the pane's waypoints and commands, read back from the pane's
// pixels. Real sockets; the hidden window's pump delivers the replies.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "core/global.h"
#include "core/pathmanager.h"
#include "map/mapmanager.h"
#include "map/mapscreen.h"
#include "mapobjects/mapobjectimagelist.h"
#include "mapobjects/roadroute.h"
#include "mapobjects/savedroutes.h"
#include "mapobjects/sessionbinding.h"
#include "mappane/mapview.h"
#include "platform/win/window.h"
#include "session/connection.h"
#include "session/packethandlers.h"
#include "support/mapobjectpeerworld.h"
#include "support/peerprocess.h"
#include "support/peersession.h"
#include "support/peertestparts.h"
#include "support/recordingeventsource.h"

namespace MapObjects {
namespace {

constexpr int kSize = 512;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

class PaneOnMapPeerTest : public PeerSuite<> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(peer_->Running());
    peer_->Control("clear");
    ASSERT_TRUE(world_.Open(*peer_, "drovikan-paneonmap-", true));
    GetMapManager().ClearAll();
    link_.EventSource = &source_;
    pane_.Init(&link_);
    pane_.SetRect(RECT{0, 0, kSize, kSize});
    pane_.Screen.SetView(12, 32.85, 39.92);
    pane_.ViewModeIconsVisible = false;
    world_.Session().AddScreen(&link_);
    canvas_.Create();
  }
  void TearDown() override {
    canvas_.Free();
    world_.Session().Close();
    pane_.Dispose();
    world_.Close();
  }

  CConnection& C() { return world_.C(); }
  static bool PumpUntil(const std::function<bool()>& done) {
    return PumpMessagesUntil(done, PeerSession::kSafetyLimitMs);
  }

  void Paint() {
    canvas_.FillWhite();
    pane_.Paint(canvas_.Dc());
  }
  std::string IconFile(const char* name) { return MapObjectPeerWorld::FileIn(PathFolder::MapObImg, name); }
  // The pixel of a coordinate in the view.
  POINT At(double lon, double lat) { return POINT{pane_.Screen.LongitudeToX(lon), pane_.Screen.LatitudeToY(lat)}; }

  MapObjectPeerWorld world_;
  RecordingEventSource source_;
  ScreenLink link_;
  CMapView pane_;
  PeerCanvas canvas_{kSize};
};

TEST_F(PaneOnMapPeerTest, ObjectsWithTheirFetchedIconsAndLabelsAndASavedRouteAppearOnThePixels) {
  MapObjectStore& store = GetSessionTables().Store;
  C().SendPacket("U512,\r\nU543\r\n", 0, pane_.ViewId, 0, nullptr, false, false);
  ASSERT_TRUE(PumpUntil([&] {
    return store.GetIndexById(11) >= 0 && GetMapObjectImageList()->Count == 2 &&
           GetSessionTables().Routes.GetRoute(u"North") != nullptr;
  }));
  RouteRecord* north = GetSessionTables().Routes.GetRoute(u"North");
  // Shown on the pane: its geometry is asked for, and its arrival fits the map to the route.
  pane_.ShowRoute(GetSessionTables().Routes.GetRouteIndex(u"North"), true);
  ASSERT_TRUE(PumpUntil([&] { return north->Count > 0; }));
  pane_.Screen.SetView(12, 32.85, 39.92);
  // The first paint draws the default icon and asks for the icon files.
  Paint();
  ASSERT_TRUE(PumpUntil([&] {
    return std::filesystem::exists(IconFile("warehouse")) && std::filesystem::exists(IconFile("yard"));
  }));
  EXPECT_EQ(CountContaining(peer_->Requests(), "\"pkt\": \"U441,warehouse\""), 1);
  PumpUntil([&] { return GetMapObjectImageList()->Entries[0].LastTry == 0; });
  Paint();

  // The objects with their fetched icons and labels, and the saved route.
  const POINT middle = ExpectTheDemoObjectsDrawn(canvas_, kSize, [&](double lon, double lat) { return At(lon, lat); });
  // A right click on the route finds it.
  EXPECT_EQ(SavedRoutes::HitTest(middle.x, middle.y, pane_.Screen, pane_.ShownRoutes[0]), north);
}

TEST_F(PaneOnMapPeerTest, ARoadRouteIsAskedOfTheRoutingServiceAndDrawn) {
  const std::string url = "http://127.0.0.1:" + std::to_string(peer_->Port()) + "/route?z=12<<osrmloc>>";
  GetRoutingServices().SetUrl(false, std::u16string(url.begin(), url.end()).c_str());
  // Two clicks with the road-route tool, then the shortest-route command.
  pane_.SetMapTool(MapTools::MT_SHORTEST_PATH);
  for (const POINT p : {At(32.80, 39.90), At(32.90, 39.95)}) {
    pane_.OnLButtonDown(p.x, p.y);
    pane_.OnLButtonUp(p.x, p.y);
  }
  ASSERT_EQ(pane_.Road.Count(), 2);
  ASSERT_TRUE(pane_.OnRoadRouteCommand(kCommandShortestRoute));
  EXPECT_EQ(pane_.Tool.Tool, MapTools::MT_DRAG);
  ASSERT_TRUE(PumpUntil([&] { return pane_.ComputedRoute.ComputedRouteIndex >= 0; }));
  EXPECT_EQ(CountContaining(peer_->Requests(), "/route"), 1);
  const std::string id = std::to_string(pane_.ViewId);
  const int index = GetSessionTables().Routes.GetRouteIndex((u"VELTO_PATH" + std::u16string(id.begin(), id.end())).c_str());
  EXPECT_EQ(pane_.ComputedRoute.ComputedRouteIndex, index);
  const RouteRecord* computed = GetSessionTables().Routes.GetAt(index);
  ASSERT_NE(computed, nullptr);
  EXPECT_EQ(computed->Count, 2);
  EXPECT_GT(computed->Length, 8000);

  Paint();
  // The blue route through the service's midpoint, and the two numbered flags.
  const POINT middle = At(32.85, 39.925);
  EXPECT_GT(canvas_.CountNear(RECT{middle.x - 3, middle.y - 3, middle.x + 4, middle.y + 4}, 0, 0, 255, 10), 3);
  for (const POINT p : {At(32.80, 39.90), At(32.90, 39.95)}) {
    int flag = 0;
    for (int y = p.y - 32; y < p.y; ++y) {
      for (int x = p.x - 3; x < p.x + 22; ++x) flag += canvas_.Pixel(x, y) != kWhite ? 1 : 0;
    }
    EXPECT_GT(flag, 50);
    EXPECT_GT(canvas_.CountNear(RECT{p.x - 10, p.y + 5, p.x + 10, p.y + 25}, 255, 255, 150, 0), 10);
  }
}

TEST_F(PaneOnMapPeerTest, WithoutARoutingServiceTheServerAnswersTheRoadRoute) {
  pane_.SetMapTool(MapTools::MT_SHORTEST_PATH);
  for (const POINT p : {At(32.80, 39.90), At(32.90, 39.95)}) {
    pane_.OnLButtonDown(p.x, p.y);
    pane_.OnLButtonUp(p.x, p.y);
  }
  ASSERT_TRUE(pane_.OnRoadRouteCommand(kCommandFastestRoute));
  ASSERT_TRUE(PumpUntil([&] { return pane_.ComputedRoute.ComputedRouteIndex >= 0; }));
  EXPECT_EQ(CountContaining(peer_->Requests(), "U484,2,"), 1);
  EXPECT_EQ(CountContaining(peer_->Requests(), "\"method\": \"POST\""), 1);
  Paint();
  const POINT middle = At(32.85, 39.925);
  EXPECT_GT(canvas_.CountNear(RECT{middle.x - 3, middle.y - 3, middle.x + 4, middle.y + 4}, 0, 0, 255, 10), 3);
}

}  // namespace
}  // namespace MapObjects
