// Map objects, a saved route and a road route drawn onto a map view's bitmap against the stand-in
// server: the object list and the icon list from the server, icon files fetched into their folder,
// the route's geometry, and the road route from the routing service, all over real sockets with
// the hidden window's pump delivering the replies.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/global.h"
#include "core/pathmanager.h"
#include "map/mapmanager.h"
#include "map/mapscreen.h"
#include "mapobjects/mapobjectimagelist.h"
#include "mapobjects/roadroute.h"
#include "mapobjects/savedroutes.h"
#include "mapobjects/sessionbinding.h"
#include "platform/win/window.h"
#include "session/connection.h"
#include "session/packethandlers.h"
#include "support/maprecorders.h"
#include "support/mapobjectpeerworld.h"
#include "support/peerprocess.h"
#include "support/peersession.h"
#include "support/peertestparts.h"
#include "support/recordingeventsource.h"
#include "support/recordingsessionport.h"

namespace MapObjects {
namespace {

constexpr int kViewId = 7;
constexpr int kSize = 512;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

class OnMapPeerTest : public PeerSuite<> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(peer_->Running());
    peer_->Control("clear");
    ASSERT_TRUE(world_.Open(*peer_, "drovikan-onmap-", true));
    link_.MapPane = &pane_;
    link_.EventSource = &source_;
    world_.Session().AddScreen(&link_);
    RegisterMapPaneActions(&pane_, &actions_);

    GetMapManager().ClearAll();
    view_.Init();
    view_.SetOwner(&owner_);
    view_.SetClientRect(RECT{0, 0, kSize, kSize});
    view_.SetView(12, 32.85, 39.92);
    canvas_.Create();
  }
  void TearDown() override {
    canvas_.Free();
    view_.Dispose();
    UnregisterMapPaneActions(&pane_);
    world_.Close();
  }

  CConnection& C() { return world_.C(); }
  static bool PumpUntil(const std::function<bool()>& done) {
    return PumpMessagesUntil(done, PeerSession::kSafetyLimitMs);
  }

  // One paint of the pane's layers that come from here: routes, objects, waypoints.
  void Paint(RouteDisplay* slots, int count, RouteDisplay* computed, const RoadRoute* road) {
    canvas_.FillWhite();
    HDC dc = canvas_.Dc();
    GeoRect bounds{};
    ASSERT_TRUE(view_.GetViewBounds(&bounds));
    for (int i = 0; i < count; ++i) SavedRoutes::DrawShownRoute(dc, view_, bounds, slots[i]);
    if (computed != nullptr) SavedRoutes::DrawRouteAt(dc, view_, bounds, *computed);
    GetSessionTables().Store.DrawVisible(dc, view_, -1, nullptr, false, nullptr, true);
    if (road != nullptr) road->Draw(dc);
  }
  std::string IconFile(const char* name) { return MapObjectPeerWorld::FileIn(PathFolder::MapObImg, name); }
  // The pixel of a coordinate in the view.
  POINT At(double lon, double lat) { return POINT{view_.LongitudeToX(lon), view_.LatitudeToY(lat)}; }

  MapObjectPeerWorld world_;
  QuietMapPane pane_{kViewId};
  RecordingMapPane actions_{kViewId};
  RecordingEventSource source_;
  ScreenLink link_;
  RecordingMapOwner owner_;
  MapScreen view_;
  PeerCanvas canvas_{kSize};
};

TEST_F(OnMapPeerTest, ObjectsWithTheirFetchedIconsAndLabelsAndASavedRouteAppearOnThePixels) {
  MapObjectStore& store = GetSessionTables().Store;
  C().SendPacket("U512,\r\nU543\r\n", 0, kViewId, 0, nullptr, false, false);
  ASSERT_TRUE(PumpUntil([&] {
    return store.GetIndexById(11) >= 0 && GetMapObjectImageList()->Count == 2 &&
           GetSessionTables().Routes.GetRoute(u"North") != nullptr;
  }));
  RouteRecord* north = GetSessionTables().Routes.GetRoute(u"North");
  SavedRoutes::LoadRoutePoints(north, kViewId);
  ASSERT_TRUE(PumpUntil([&] { return north->Count > 0; }));

  RouteDisplay slots[kSavedRouteSlots];
  slots[0].RouteIndex = GetSessionTables().Routes.GetRouteIndex(u"North");
  // The first paint draws the default icon and asks for the icon files.
  Paint(slots, kSavedRouteSlots, nullptr, nullptr);
  ASSERT_TRUE(PumpUntil([&] {
    return std::filesystem::exists(IconFile("warehouse")) && std::filesystem::exists(IconFile("yard"));
  }));
  EXPECT_EQ(CountContaining(peer_->Requests(), "\"pkt\": \"U441,warehouse\""), 1);
  PumpUntil([&] { return GetMapObjectImageList()->Entries[0].LastTry == 0; });
  Paint(slots, kSavedRouteSlots, nullptr, nullptr);

  // The objects with their fetched icons and labels, and the saved route.
  const POINT middle = ExpectTheDemoObjectsDrawn(canvas_, kSize, [&](double lon, double lat) { return At(lon, lat); });
  // A right click on the route finds it.
  EXPECT_EQ(SavedRoutes::HitTest(middle.x, middle.y, view_, slots[0]), north);
}

// The session resets HTTP client 0 while the icon requests wait on it (as the start-up's TLS
// setting does right after the login): the pane repaints and the icons are asked for again at
// once, not after their 30 s retry time.
TEST_F(OnMapPeerTest, IconsWhoseRequestsTheSessionDroppedAreAskedForAgainAtOnce) {
  C().SendPacket("U512,\r\nU543\r\n", 0, kViewId, 0, nullptr, false, false);
  ASSERT_TRUE(PumpUntil([&] { return GetSessionTables().Store.GetIndexById(11) >= 0 && GetMapObjectImageList()->Count == 2; }));
  // A request of no consequence is held at the server, so the icon requests wait in the queue.
  ASSERT_FALSE(peer_->Control("fault?name=delay&value=5&count=1").empty());
  C().SendPacket("U000", 0, 0, 0, nullptr, false, false);
  Paint(nullptr, 0, nullptr, nullptr);
  const std::vector<std::u16string> waiting = C().GetHttpClient(0)->NamesOfType(Session::kKindDefault);
  ASSERT_EQ(std::count(waiting.begin(), waiting.end(), u"warehouse"), 1);
  ASSERT_EQ(std::count(waiting.begin(), waiting.end(), u"yard"), 1);
  int repaints = actions_.Count("Invalidate");

  C().put_UseSSL(false);
  EXPECT_TRUE(PumpUntil([&] {
    // Painted only when the pane asked to be, as a window is.
    if (actions_.Count("Invalidate") != repaints) {
      repaints = actions_.Count("Invalidate");
      Paint(nullptr, 0, nullptr, nullptr);
    }
    return std::filesystem::exists(IconFile("warehouse")) && std::filesystem::exists(IconFile("yard"));
  }));
  EXPECT_EQ(CountContaining(peer_->Requests(), "\"pkt\": \"U441,warehouse\""), 1);
  EXPECT_EQ(CountContaining(peer_->Requests(), "\"pkt\": \"U441,yard\""), 1);
}

TEST_F(OnMapPeerTest, ARoadRouteIsAskedOfTheRoutingServiceAndDrawn) {
  const std::string url = "http://127.0.0.1:" + std::to_string(peer_->Port()) + "/route?z=12<<osrmloc>>";
  GetRoutingServices().SetUrl(false, std::u16string(url.begin(), url.end()).c_str());
  RoadRoute road;
  road.Init(&view_);
  road.AddPoint(32.80, 39.90);
  road.AddPoint(32.90, 39.95);
  ASSERT_TRUE(road.RequestRoute(false, kViewId, SessionRoadRouteRequests()));
  ASSERT_TRUE(PumpUntil([&] { return actions_.Count("ShowRoute") > 0; }));
  EXPECT_EQ(CountContaining(peer_->Requests(), "/route"), 1);
  const int index = GetSessionTables().Routes.GetRouteIndex(u"VELTO_PATH7");
  ASSERT_GE(index, 0);
  const RouteRecord* computed = GetSessionTables().Routes.GetAt(index);
  EXPECT_EQ(computed->Count, 2);
  EXPECT_GT(computed->Length, 8000);

  RouteDisplay slot;
  slot.ComputedRouteIndex = index;
  Paint(nullptr, 0, &slot, &road);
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

}  // namespace
}  // namespace MapObjects
