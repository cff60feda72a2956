// Changed definitions announced on the push channel, against the stand-in application server
// over real sockets: the announcement asks again for the lists in one batch, the batch's
// answers refill the vehicle tables and their cache files, and the echo of the notice that
// follows it tells the host that the definitions were updated.
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/global.h"
#include "core/pathmanager.h"
#include "map/sessiontiles.h"
#include "mapobjects/sessionbinding.h"
#include "platform/win/window.h"
#include "session/connection.h"
#include "session/definitioncache.h"
#include "session/packethandlers.h"
#include "session/screenlink.h"
#include "session/vehiclehandlers.h"
#include "session/vehicletables.h"
#include "support/peerprocess.h"
#include "support/peersession.h"
#include "support/peertestparts.h"
#include "support/recordingeventsource.h"

namespace {

std::string Utf8(const std::u16string& text) { return std::string(text.begin(), text.end()); }

struct Announcement {
  const char* name;
  const char* line;     // pushed by the server
  const char* batch;    // the request text it leads to, as the peer records it
  const char* notice;   // the event the echo raises
};

const Announcement kAnnouncements[] = {
    {"VehicleTreeWithRefresh", "C700,vehicletree,1",
     "\"pkt\": \"U494\\r\\nU510\\r\\nU624\\r\\nPLO3,0,0\\r\\nU467\\r\\nU527\\r\\nU528\\r\\nU580\\r\\nU531\\r\\nU529\\r\\n\"",
     "FireDefinitionsUpdatedOnline(true)"},
    {"MapObjectTree", "C700,mapobjecttree",
     "\"pkt\": \"U494\\r\\nU602\\r\\nU624\\r\\nPLO3,0,0\\r\\nU467\\r\\nU527\\r\\nU528\\r\\nU580\\r\\nU531\\r\\nU529\\r\\n\"",
     "FireDefinitionsUpdatedOnline(false)"},
};

class DefinitionsPeerTest : public PeerSuite<::testing::TestWithParam<Announcement>> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(peer_->Running());
    peer_->Control("clear");
    peer_->Control("silent?on=1");
    char pattern[] = "/tmp/drovikan-defpeer-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    GetPathManager().SetBaseFolder(std::u16string(root_.begin(), root_.end()).c_str());
    GetPathManager().SetSessionIdentity(&identity_);
    // The handlers the library installs: vehicles, the map's session packets, map objects.
    Packets::ResetPacketTables();
    GetVehicleTables().Reset();
    InstallVehiclePacketHandlers();
    MapSession::InstallServices();
    MapObjects::InstallPacketHandlers();
    SetSessionTransport(nullptr);
    ASSERT_TRUE(session_.Open(peer_->Port()));
    events_.OnlineScreen = true;
    link_.EventSource = &events_;
    session_.AddScreen(&link_);
  }
  void TearDown() override {
    session_.Close();
    Packets::ResetPacketTables();
    GetVehicleTables().Reset();
    MapObjects::GetSessionTables().Store.FreeAll();
    GetPathManager().SetSessionIdentity(nullptr);
    GetPathManager().SetBaseFolder(nullptr);
    std::filesystem::remove_all(root_);
  }

  // A whole login: the batches answered, the vehicle lists in, the push channel open at the peer.
  void LogIn() {
    ASSERT_TRUE(session_.LogIn(&events_, [&] {
      return session_.PushChannels(*peer_) == 1 && GetVehicleTables().FindNode(u"V4") >= 0 && GetVehicleTables().TreeCount == 1;
    }));
  }
  CConnection& C() { return session_.C(); }
  static bool PumpUntil(const std::function<bool()>& done) {
    return PumpMessagesUntil(done, PeerSession::kSafetyLimitMs);
  }
  static bool Exists(DefinitionFile file) { return std::filesystem::exists(Utf8(GetDefinitionFilePath(file))); }

  DemoIdentity identity_;
  PeerSession session_{PeerSession::Connection::kProcess};
  std::string root_;
  RecordingEventSource events_;
  ScreenLink link_;
};

TEST_P(DefinitionsPeerTest, AnnouncedChangesAreFetchedAgainAndTheHostIsTold) {
  const Announcement& a = GetParam();
  LogIn();
  ASSERT_EQ(events_.Count("FireDefinitionsUpdatedOnline"), 0);
  // The batch's list answers rewrite the cache file.
  std::filesystem::remove(Utf8(GetDefinitionFilePath(DefinitionFile::kVehicleDefinitions)));
  ASSERT_FALSE(Exists(DefinitionFile::kVehicleDefinitions));

  // The session's channel is open (checked at login); a channel of an earlier session may still
  // count until the peer sees it closed.
  ASSERT_EQ(peer_->Control("push", std::string(a.line) + "\r\n").find("\"channels\": 0"), std::string::npos);
  ASSERT_TRUE(PumpUntil([&] {
    return events_.Count("FireDefinitionsUpdatedOnline") > 0 && Exists(DefinitionFile::kVehicleDefinitions);
  })) << ::testing::PrintToString(events_.Texts());
  EXPECT_EQ(events_.Texts("FireDefinitionsUpdatedOnline"), std::vector<std::string>{a.notice});

  const std::vector<std::string> requests = peer_->Requests();
  EXPECT_EQ(CountContaining(requests, a.batch), 1) << ::testing::PrintToString(requests);
  EXPECT_EQ(CountContaining(requests, "\"pkt\": \"U376\""), 1) << ::testing::PrintToString(requests);
  // The full lists replaced the ones from the login rather than adding to them.
  EXPECT_EQ(GetVehicleTables().Nodes.Count(), 5) << "four vehicles and the empty last record";
  EXPECT_EQ(GetVehicleTables().TreeCount, 1);
  EXPECT_TRUE(C().IsPushSocketOpen());
}

INSTANTIATE_TEST_SUITE_P(Lists, DefinitionsPeerTest, ::testing::ValuesIn(kAnnouncements),
                         [](const ::testing::TestParamInfo<Announcement>& info) { return info.param.name; });

}  // namespace
