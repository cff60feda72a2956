// Map objects, routes and address answers against the stand-in application server over real
// sockets: the one session object with the network layer's HTTP client, the hidden window's pump
// delivering the replies to the dispatcher, files in a temporary data folder.
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "core/global.h"
#include "core/pathmanager.h"
#include "mapobjects/sessionbinding.h"
#include "platform/win/window.h"
#include "session/connection.h"
#include "session/packethandlers.h"
#include "support/mapobjectpeerworld.h"
#include "support/peerprocess.h"
#include "support/peersession.h"
#include "support/peertestparts.h"
#include "support/recordingeventsource.h"
#include "support/recordingsessionport.h"

namespace MapObjects {
namespace {

// Both panes carry this id and the requests are sent with it, which ties the replies to this view.
constexpr int kViewId = 7;

class MapObjectsPeerTest : public PeerSuite<> {
 protected:
  // The link receives its pane and event source before AddScreen hands it to the session.
  void SetUp() override {
    ASSERT_TRUE(peer_->Running());
    peer_->Control("clear");
    ASSERT_TRUE(world_.Open(*peer_, "drovikan-mopeer-", false));
    link_.MapPane = &pane_;
    link_.EventSource = &source_;
    world_.Session().AddScreen(&link_);
    RegisterMapPaneActions(&pane_, &actions_);
  }
  void TearDown() override {
    UnregisterMapPaneActions(&pane_);
    world_.Close();
  }

  CConnection& C() { return world_.C(); }
  // Replies are delivered only while messages are pumped, so a test has to wait here after sending
  // before it reads any state. False means the time limit ran out first.
  static bool PumpUntil(const std::function<bool()>& done) {
    return PumpMessagesUntil(done, PeerSession::kSafetyLimitMs);
  }
  // Narrows the folder name unit by unit, which is right for ASCII paths only.
  std::string DataFile(const char* name) {
    const std::u16string f = GetPathManager().GetFolder(PathFolder::Data);
    return std::string(f.begin(), f.end()) + "/" + name;
  }
  // Looks the route up anew on each call, because Clear and a fresh list replace the records. Null
  // until the list has arrived.
  RouteRecord* North() { return GetSessionTables().Routes.GetRoute(u"North"); }

  MapObjectPeerWorld world_;
  QuietMapPane pane_{kViewId};
  RecordingMapPane actions_{kViewId};
  RecordingEventSource source_;
  ScreenLink link_;
};

TEST_F(MapObjectsPeerTest, ARouteIsFetchedCachedAndLoadedFromItsFileAfterARestart) {
  C().SendPacket("U543\r\n", 0, kViewId, 0, nullptr, false, false);
  ASSERT_TRUE(PumpUntil([&] { return North() != nullptr; }));
  // The list brings the route without its points. With no file yet, this sends U489, and the
  // points arrive later through the pump.
  GetSessionTables().LoadRouteGeometry(North(), kViewId);
  ASSERT_TRUE(PumpUntil([&] { return North()->Count > 0; }));
  EXPECT_EQ(North()->Count, 2);
  EXPECT_TRUE(std::filesystem::exists(DataFile("rt12_3.dat")));
  EXPECT_EQ(actions_.Count("Zoom"), 1);
  EXPECT_EQ(CountContaining(peer_->Requests(), "\"pkt\": \"U489,North\""), 1);

  // As after a restart: the route list again, the geometry from the file, no second request.
  GetSessionTables().Routes.Clear();
  C().SendPacket("U543\r\n", 0, kViewId, 0, nullptr, false, false);
  ASSERT_TRUE(PumpUntil([&] { return North() != nullptr; }));
  GetSessionTables().LoadRouteGeometry(North(), kViewId);
  // Checked without pumping: the points from the file are there as soon as LoadRouteGeometry
  // returns.
  EXPECT_EQ(North()->Count, 2);
  EXPECT_EQ(CountContaining(peer_->Requests(), "U489"), 1);
}

TEST_F(MapObjectsPeerTest, AMapClickShowsTheAddressAndAHostSearchReachesTheHost) {
  // This call ends in a balloon on the pane and leaves the host alone. The second one, with
  // request number 5 and its own text, raises the host event, which hands both back.
  GetSessionTables().SendAddrSearch(kViewId, 32.85, 39.92, 0, nullptr, 1);
  ASSERT_TRUE(PumpUntil([&] { return actions_.Count("Balloon") > 0; }));
  EXPECT_EQ(source_.Count("FireAddrSearchReply"), 0);
  GetSessionTables().SendAddrSearch(kViewId, 32.85, 39.92, 5, u"where", 0);
  ASSERT_TRUE(PumpUntil([&] { return source_.Count("FireAddrSearchReply") > 0; }));
  EXPECT_NE(source_.Texts("FireAddrSearchReply")[0].find("FireAddrSearchReply(5, \"where\", 32.85, 39.92"),
            std::string::npos);
}

TEST_F(MapObjectsPeerTest, AnAddedObjectComesBackFromTheServer) {
  ASSERT_TRUE(GetSessionTables().SendAddMapObject(kViewId, u"Shed", u"S1", 32.5, 39.5, 50, "", nullptr, nullptr,
                                                  nullptr));
  ASSERT_TRUE(PumpUntil([&] { return source_.Count("FireAddedMapObjectEvent") > 0; }));
  // An Id that is not in the store gives index -1, for which GetAt returns null, so the assertion
  // below catches a missing object. The Id 101 comes from the server; the request carries none.
  const MapObject* shed = GetSessionTables().Store.GetAt(GetSessionTables().Store.GetIndexById(101));
  ASSERT_NE(shed, nullptr);
  EXPECT_EQ(shed->Name, u"Shed");
  EXPECT_EQ(shed->GetCircleRadius(), 50);
}

}  // namespace
}  // namespace MapObjects
