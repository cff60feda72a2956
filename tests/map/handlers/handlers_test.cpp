// The map layer's packet handlers behind the session's dispatcher: server lines go through
// CConnection::ProcessPacket and what they send is read from the recording transport.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/pathmanager.h"
#include "map/mapmanager.h"
#include "map/mapscreen.h"
#include "map/sessiontiles.h"
#include "map/useroptions.h"
#include "vehicledata/node.h"
#include "platform/file/tempfolder.h"
#include "session/sessiontest.h"
#include "vehicledata/packettypes.h"

namespace {

// Runs every test against a real session object while the map manager and the path manager stay
// process-wide, so SetUp and TearDown must clear both or one test's maps and folder would leak
// into the next.
class MapHandlersTest : public SessionTest::SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    MapSession::InstallServices();
    GetMapManager().ClearAll();
    GetMapManager().Initial() = InitialScreen{35.5, 38.98, 2330000};
    // The folder deletion only touches a tree with a Tesmoly component.
    std::filesystem::create_directories(temp_.Utf8("Tesmoly/Maps"));
    // Points the path manager at the temporary tree before any line is processed, so folders made
    // for server maps and the tile deletion act inside temp_.
    GetPathManager().SetMapsFolder(temp_.Wide("Tesmoly/Maps").c_str());
  }
  // Undoes this fixture's own globals first and leaves the session to the base class last, the
  // reverse of SetUp. temp_ is destroyed after this, when the path manager no longer names it.
  void TearDown() override {
    GetMapManager().ClearAll();
    GetPathManager().SetMapsFolder(nullptr);
    SessionFixture::TearDown();
  }
  // Returns the first recorded request whose packet begins with the text, since rfind at position
  // 0 can match nowhere else. The pointer refers into transport_.Requests and must not be used
  // after that list is cleared.
  const SessionTest::QueuedRequest* Sent(const std::string& packetStart) const {
    for (const auto& r : transport_.Requests) {
      if (r.Packet().rfind(packetStart, 0) == 0) return &r;
    }
    return nullptr;
  }
  TempFolder temp_;
};

TEST_F(MapHandlersTest, DefinitionsChangedSendsTheBatchThenTheRefreshNotice) {
  Configure();
  Line("C700,vehicletree,1");
  const SessionTest::QueuedRequest* batch = Sent("U494\r\nU510\r\nU624");
  ASSERT_NE(batch, nullptr);
  EXPECT_EQ(batch->Request.Kind, Session::kKindSessionBatch);
  const SessionTest::QueuedRequest* notice = Sent("U376");
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->Request.Kind, Session::kKindDefinitionsUpdatedByUser);
  // Sent returns the first match, so without this the U376 of the first line would answer for the
  // second one.
  transport_.Requests.clear();
  // Without the lower-case name and the 1, U510 drops out of the batch and the notice goes out as
  // kKindRelogin.
  Line("C700,VehicleTree");
  ASSERT_NE(Sent("U494\r\nU624"), nullptr);
  ASSERT_NE(Sent("U376"), nullptr);
  EXPECT_EQ(Sent("U376")->Request.Kind, Session::kKindRelogin);
}

TEST_F(MapHandlersTest, ServerMapListAndDefaultViewReachThePendingScreens) {
  MapScreen screen;
  screen.Init();
  screen.SetClientRect(RECT{0, 0, 400, 300});
  Line("C455");
  Line("C721,osm,v1,Streets,png,x,http://t.test/<<z>>/<<x>>/<<y>>.png,,,,0");
  Line("C722,osm");
  // Moves the centre of a screen that was initialised before any of these lines and ends its wait
  // for a default view.
  Line("C617,x,29.5,41.0,20000");
  EXPECT_DOUBLE_EQ(screen.CenterLon, 29.5);
  EXPECT_FALSE(screen.PendingDefaultView);
  EXPECT_TRUE(screen.IsMapSelected(u"Streets"));
  // The folder takes its name from the second field, v1, while the selection above is looked up by
  // the third, Streets.
  EXPECT_TRUE(std::filesystem::is_directory(temp_.Utf8("Tesmoly/Maps/v1")));
  screen.Dispose();
}

TEST_F(MapHandlersTest, MapDataChangedDropsTheTileFiles) {
  std::filesystem::create_directories(temp_.Utf8("Tesmoly/Maps/v1"));
  // The stream is a temporary, so the file is closed at the end of this statement; Windows would
  // refuse to delete it while open.
  std::ofstream(temp_.Utf8("Tesmoly/Maps/v1/05_0_0.c01")) << "x";
  Line("C704,0");
  EXPECT_TRUE(std::filesystem::exists(temp_.Utf8("Tesmoly/Maps/v1/05_0_0.c01")));
  Line("C704,1");
  EXPECT_FALSE(std::filesystem::exists(temp_.Utf8("Tesmoly/Maps/v1/05_0_0.c01")));
}

TEST_F(MapHandlersTest, UserLinesFillTheSessionsRecords) {
  Line("UOPT,P,,,,,,,,,guid-7");
  EXPECT_EQ(std::u16string(C().GetUserGuid()), u"guid-7");
  // Slot numbers in the packet start at 1, so slot 2 is read back at index 1.
  Line("C539,2,https://a.test/x");
  ASSERT_NE(C().GetWebServiceUrls()[1], nullptr);
  EXPECT_EQ(std::u16string(C().GetWebServiceUrls()[1]), u"https://a.test/x");
  Line("C639,C333,1,1,0,0,2,x");
  const int type = PacketTypeTable::FindByCode("C333");
  EXPECT_EQ(C().GetPktTypeOptions()[type].PopupAlarm, 1);
  EXPECT_EQ(C().GetPktTypeOptions()[type].AlarmSoundType, 2);
  Line("C532,1,1,1,1,1,1,1,1,1,1");
  EXPECT_EQ(GetUserRights()[0], 1);
}

// Field 10 of the user options is the user GUID as sent: an empty field empties it, a line
// without the field keeps it, and the text is neither unescaped nor longer than 63 characters.
TEST_F(MapHandlersTest, UserOptionsGuidIsFieldTenAsSent) {
  // The cases share one session and depend on their order: the second line stops at field 9 and
  // must still show the GUID left by the first.
  const struct {
    std::string line;
    std::u16string guid;
  } cases[] = {
      {"UOPT,P,,,,,,,,,{6F1C2A10-4B7D}", u"{6F1C2A10-4B7D}"},
      {"UOPT,P,,,,,,,,", u"{6F1C2A10-4B7D}"},
      {"UOPT,P,,,,,,,,,", u""},
      {"UOPT,P,,,,,,,,,a\\vb\\bc,x", u"a\\vb\\bc"},
      {"UOPT,P,,,,,,,,," + std::string(70, 'g'), std::u16string(63, u'g')},
  };
  for (const auto& c : cases) {
    Line(c.line);
    EXPECT_EQ(std::u16string(C().GetUserGuid()), c.guid) << c.line;
  }
  // Puts in a GUID that no line has sent, so the next check also fails if the handler writes back
  // the 63 characters of the last case.
  C().SetUserGuid(u"g-2");
  Line("UOPT,S");
  EXPECT_EQ(std::u16string(C().GetUserGuid()), u"g-2");
}

TEST_F(MapHandlersTest, TheInStockRightIsSetExactlyByC496) {
  Line("C496,1");
  EXPECT_EQ(GetUserRights()[kDevicesInStockByte], 1);
  Line("C532,1,1,1,1,1,1,1,1,1,1,0");  // field 11 only ever sets it
  EXPECT_EQ(GetUserRights()[kDevicesInStockByte], 1);
  Line("C496,0");
  EXPECT_EQ(GetUserRights()[kDevicesInStockByte], 0);
  // The leading digit counts and the trailing text is ignored, so 1x sets the right.
  Line("C496,1x");
  EXPECT_EQ(GetUserRights()[kDevicesInStockByte], 1);
  Line("C496");  // too short: unchanged
  EXPECT_EQ(GetUserRights()[kDevicesInStockByte], 1);
  // An empty field is still a field and reads as 0, unlike the bare C496 before it.
  Line("C496,");
  EXPECT_EQ(GetUserRights()[kDevicesInStockByte], 0);
}

TEST_F(MapHandlersTest, UserOptionsReachTheSessionsOneRecord) {
  // Field 13 is in minutes and field 14 in hours: 2 becomes 120 seconds and 3 becomes 10800. Field
  // 15 is the idling time, field 20 the persistence flag.
  Line("UOPT,P,,,,,,,,,,,,2,3,4,,,,,1");
  EXPECT_EQ(C().GetUserSettings().MapAlarmIconDurationSeconds, 120.0);
  EXPECT_EQ(C().GetUserSettings().BalloonAlarmIconDurationSeconds, 10800.0);
  EXPECT_EQ(C().GetUserSettings().SpeedAlarmIconsPersist, 1);
  EXPECT_EQ(CG::IdlingStartDurationInMinutes, 4);
  Line("UOPT,P");
  EXPECT_EQ(C().GetUserSettings().SpeedAlarmIconsPersist, 0);
  // This value is process-wide and the fixture does not reset it, so the test puts back 10 itself.
  CG::IdlingStartDurationInMinutes = 10;
}

}  // namespace
