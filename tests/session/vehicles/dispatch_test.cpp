// Who hears of a report: ReceivePLOG with its filters and batch ages, DisplayPLOG with the per-pane
// intervals and the followed vehicle, the alarm popup and sound, the screen updates.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/inisettings.h"
#include "vehicletest.h"

namespace {

using Kind = RecordingAlarmServices::Kind;
using VehicleTest::FakeScreen;

// Tests here send report lines through the fixture's Packet and then look at two recordings: what
// each FakeScreen was told, and what the alarm services were asked to show or play. The vehicles
// are defined and the alarm sound is off before each test body runs.
class Dispatch : public VehicleTest::VehicleFixture {
 protected:
  void SetUp() override {
    VehicleFixture::SetUp();
    DefineVehicles();
    GetIniSettings().AlarmSound = 0;
  }
  void TearDown() override {
    // The ini settings are global, so a test that turned the sound on would hand it to the next
    // one without this reset.
    GetIniSettings().AlarmSound = 0;
    VehicleFixture::TearDown();
  }
  ReportSwitches& Switches() { return GetVehicleTables().Switches; }
  // The type indexes the option table directly, so pass a known packet type here, not the -1 of an
  // unknown code.
  PktTypeOption& Option(int type) { return connection_->GetPktTypeOptions()[type]; }
  std::vector<RecordingAlarmServices::Entry>& Alarms() { return GetRecordingAlarmServices().Entries; }

  // A report of V1 with an address (or none) at the current process time.
  void Report(const std::string& code = "MARK", bool address = true, std::int32_t kind = 0,
              const std::string& family = "PLOG") {
    // Counting before use dates the first report 12:00:11 and each later one a second after it, so
    // no report is older than the one before. The seconds stay valid for 49 reports in one test.
    // The display intervals run on CG::NowSeconds, which this does not move.
    ++second_;
    std::string line = family + ",V1," + code + ",202108311200" + std::to_string(10 + second_) + ",32.85,39.92,45,90";
    // The line so far ends at field 7, so 29 commas put the text in field 36, the full address.
    if (address) line += std::string(29, ',') + "Kizilay";
    Packet(line, kind);
  }
  int second_ = 0;
};

TEST_F(Dispatch, FiltersDecideReceivePLOGOnly) {
  FakeScreen& screen = AddScreen();
  Report("MARK");
  EXPECT_TRUE(screen.Calls("FireReceivePLOG").empty()) << "the MARK filter is on at start";
  EXPECT_EQ(screen.Calls("FireDisplayPLOG"), (std::vector<std::string>{"FireDisplayPLOG(0, 1)"}));
  Switches().FilterMark = false;
  CG::NowSeconds += 3;
  Report("MARK");
  EXPECT_EQ(screen.Calls("FireReceivePLOG"), (std::vector<std::string>{"FireReceivePLOG(0, 1)"}));

  // The MARK call recorded above would otherwise still be in the list that has to be empty here.
  screen.Events.Clear();
  Report("NULL");
  EXPECT_TRUE(screen.Calls("FireReceivePLOG").empty()) << "the NULL filter is on at start";
  Switches().FilterNull = false;
  Report("NULL");
  EXPECT_EQ(screen.Calls("FireReceivePLOG"), (std::vector<std::string>{"FireReceivePLOG(0, 2)"}));
}

TEST_F(Dispatch, ReceivePLOGOncePerOnlineScreen) {
  FakeScreen& first = AddScreen();
  FakeScreen& second = AddScreen();
  FakeScreen& offline = AddScreen();
  offline.Events.OnlineScreen = false;
  Report("SPD2");
  EXPECT_EQ(first.Calls("FireReceivePLOG").size(), 1u);
  EXPECT_EQ(second.Calls("FireReceivePLOG").size(), 1u);
  EXPECT_TRUE(offline.Calls("FireReceivePLOG").empty());
  EXPECT_EQ(first.Calls("UpdateNodeOnOnlineScreens"), (std::vector<std::string>{"UpdateNodeOnOnlineScreens(0, 9, 1)"}));
  // Being offline holds back FireReceivePLOG but not this update: the offline screen's event
  // source is still called once.
  EXPECT_EQ(offline.Calls("UpdateNodeOnOnlineScreens").size(), 1u);
}

TEST_F(Dispatch, BatchReportsByAge) {
  FakeScreen& screen = AddScreen();
  const auto batch = [&](int age) {
    screen.Events.Clear();
    Packet("C649," + std::to_string(age) + ",PLO3,V1,SPD2,20210831120000,32.85,39.92,45,90", 2);
  };
  // The age limit is inclusive: a report 61 s old is not announced, one 60 s old still is.
  batch(61);
  EXPECT_TRUE(screen.Calls("FireReceivePLOG").empty());
  batch(60);
  EXPECT_EQ(screen.Calls("FireReceivePLOG").size(), 1u);
  EXPECT_TRUE(screen.Calls("FireDisplayPLOG").empty()) << "batch reports are never displayed";
  // With the filter off and an age of just 5 s, neither the filter nor the age can explain the
  // silence checked below.
  Switches().FilterMark = false;
  screen.Events.Clear();
  Packet("C649,5,PLO3,V1,MARK,20210831120000,32.85,39.92,45,90", 2);
  EXPECT_TRUE(screen.Calls("FireReceivePLOG").empty()) << "batch positions are not announced";
  EXPECT_TRUE(screen.Pane.RedrawPending) << "but the pane that shows the vehicle is redrawn";
}

TEST_F(Dispatch, DisplayIntervalWithAndWithoutAddress) {
  FakeScreen& screen = AddScreen();
  Report("MARK", true);
  CG::NowSeconds += 2;
  Report("MARK", true);
  EXPECT_EQ(screen.Calls("FireDisplayPLOG").size(), 1u) << "2 s after the last one";
  // The interval counts from the last display, not from the last report: the report refused at 2 s
  // does not restart it, so the one at 3 s passes.
  CG::NowSeconds += 1;
  Report("MARK", true);
  EXPECT_EQ(screen.Calls("FireDisplayPLOG").size(), 2u) << "3 s with an address";

  FakeScreen& plain = AddScreen();
  screen.Events.Clear();
  // The first pane last displayed at 3 s, so this report comes 18 s later and the next one 19 s
  // later. The new pane has no display behind it and takes its first report at once.
  CG::NowSeconds += 18;
  Report("MARK", false);
  EXPECT_TRUE(screen.Calls("FireDisplayPLOG").empty()) << "18 s without an address";
  EXPECT_EQ(plain.Calls("FireDisplayPLOG").size(), 1u) << "each pane keeps its own time";
  CG::NowSeconds += 1;
  Report("MARK", false);
  EXPECT_EQ(screen.Calls("FireDisplayPLOG").size(), 1u) << "19 s";
}

TEST_F(Dispatch, FollowedVehicleHasNoInterval) {
  FakeScreen& follower = AddScreen();
  follower.Selection.Followed = Node(u"V1");
  FakeScreen& other = AddScreen();
  other.Selection.Followed = Node(u"V2");
  Report();
  Report();
  // The clock stands still between the two reports, so an interval would have let just the first
  // through. The pane that follows V2 gets neither, although it has no earlier display to wait
  // for.
  EXPECT_EQ(follower.Calls("FireDisplayPLOG").size(), 2u);
  EXPECT_TRUE(other.Calls("FireDisplayPLOG").empty());
}

TEST_F(Dispatch, NoDisplayWithoutPositionOrSelection) {
  FakeScreen& screen = AddScreen();
  Packet("PLOG,V1,MARK,20210831120000,0,0,45,90");
  EXPECT_TRUE(screen.Calls("FireDisplayPLOG").empty()) << "0, 0 counts as no position";
  // This pane has displayed nothing so far, so the silence below cannot come from an interval.
  screen.Selection.Shows = false;
  Report();
  EXPECT_TRUE(screen.Calls("FireDisplayPLOG").empty());
  FakeScreen& noPane = AddScreen();
  noPane.Link.MapPane = nullptr;
  Report();
  EXPECT_TRUE(noPane.Calls("FireDisplayPLOG").empty());
}

TEST_F(Dispatch, LogValuesReachOnlyTheHost) {
  FakeScreen& screen = AddScreen();
  // MARK has to pass the filter for the host call to be seen at all; the PLO2 code is what makes
  // this report a log value.
  Switches().FilterMark = false;
  Report("MARK", true, 0, "PLO2");
  EXPECT_EQ(screen.Calls("FireReceivePLOG").size(), 1u);
  EXPECT_TRUE(screen.Calls("FireDisplayPLOG").empty());
  EXPECT_TRUE(screen.Calls("UpdateNodeOnOnlineScreens").empty());
  EXPECT_TRUE(screen.Selection.Tracked.empty());
}

// An event source whose host hands the control another packet while it is told of a report.
class InjectingEvents : public RecordingEventSource {
 public:
  std::function<void()> OnReceive;
  void FireReceivePLOG(int nodeIndex, int packetType) override {
    RecordingEventSource::FireReceivePLOG(nodeIndex, packetType);
    if (!OnReceive) return;
    // The hook runs once. It is moved to a local and the member emptied before the call, so an
    // injected packet that leads back here finds nothing to run. The explicit nullptr is needed
    // because a moved-from std::function is in an unspecified state.
    const std::function<void()> inject = std::move(OnReceive);
    OnReceive = nullptr;
    inject();
  }
};

TEST_F(Dispatch, AReportHandledWhileAnotherIsToldLeavesTheOtherAsItWas) {
  FakeScreen& screen = AddScreen();
  InjectingEvents events;
  events.OnlineScreen = true;
  screen.Link.EventSource = &events;
  Option(PKT_SPEED_ALARM).PopupAlarm = 1;
  Switches().ShowPopupAlarmWindows = true;
  // V2's packet is handled while V1's FireReceivePLOG call is still running. Were both reports to
  // share one working record, V1's popup and position could end up with V2's MARK and 30.5.
  events.OnReceive = [&] { Packet("PLOG,V2,MARK,20210831120500,30.5,40.5,10,0"); };
  Report("SPD2");
  // The local event source dies with the test body, before TearDown runs, so the screen must not
  // keep pointing at it.
  screen.Link.EventSource = &screen.Events;
  ASSERT_EQ(Alarms().size(), 1u);
  EXPECT_EQ(Alarms()[0].NodeIndex, Node(u"V1"));
  EXPECT_EQ(Alarms()[0].PacketType, PKT_SPEED_ALARM) << "the popup shows the report it was raised for";
  EXPECT_EQ(NodeOf(u"V1").State.LatestReport.Longitude, 32.85);
  EXPECT_EQ(NodeOf(u"V2").State.LatestReport.Longitude, 30.5);
}

TEST_F(Dispatch, PopupNeedsSwitchAndOption) {
  AddScreen();
  Option(PKT_SPEED_ALARM).PopupAlarm = 1;
  Report("SPD2");
  EXPECT_TRUE(Alarms().empty()) << "popups are off at start";
  Switches().ShowPopupAlarmWindows = true;
  Report("SPD2");
  ASSERT_EQ(Alarms().size(), 1u);
  EXPECT_EQ(Alarms()[0].What, Kind::kPopup);
  EXPECT_EQ(Alarms()[0].PacketType, PKT_SPEED_ALARM);
  Option(PKT_LOCATION_MARK).PopupAlarm = 1;
  // Switch, option and filter now all let MARK through, so the count can stay at 1 just because of
  // the type.
  Switches().FilterMark = false;
  Report("MARK");
  EXPECT_EQ(Alarms().size(), 1u) << "never for MARK";
}

TEST_F(Dispatch, SoundBySoundType) {
  AddScreen();
  Option(PKT_SPEED_ALARM).ListAlarm = 1;
  Report("SPD2");
  EXPECT_TRUE(Alarms().empty()) << "the sound is off at start";
  GetIniSettings().AlarmSound = 1;
  const std::pair<int, std::vector<Kind>> cases[] = {
      {0, {Kind::kSoundOnce}}, {1, {Kind::kSoundLoop}}, {2, {}}};
  for (const auto& [soundType, expected] : cases) {
    // A loop left running by the round for type 1 would affect the next one. The stop comes before
    // the clear so that nothing it records is counted among the kinds.
    GetRecordingAlarmServices().StopAlarmWave();
    Alarms().clear();
    Option(PKT_SPEED_ALARM).AlarmSoundType = soundType;
    Report("SPD2");
    std::vector<Kind> kinds;
    for (const auto& entry : Alarms()) kinds.push_back(entry.What);
    EXPECT_EQ(kinds, expected) << "sound type " << soundType;
  }
  Alarms().clear();
  // Type 2, left over from the last round, is silent by itself. With type 0 back, the silence
  // below comes from the batch kind and then from the missing alarm option.
  Option(PKT_SPEED_ALARM).AlarmSoundType = 0;
  Packet("PLO3,V1,SPD2,20210831130000,32.85,39.92,45,90", 2);
  EXPECT_TRUE(Alarms().empty()) << "no sound for a batch";
  Option(PKT_SPEED_ALARM).ListAlarm = 0;
  Report("SPD2");
  EXPECT_TRUE(Alarms().empty()) << "no sound without an alarm option";
}

TEST_F(Dispatch, LoopedSoundPlaysOnceUntilStopped) {
  AddScreen();
  GetIniSettings().AlarmSound = 1;
  Option(PKT_SPEED_ALARM).ListAlarm = 1;
  Option(PKT_SPEED_ALARM).AlarmSoundType = 1;
  Report("SPD2");
  Report("SPD2");
  EXPECT_EQ(Alarms().size(), 1u);
  StopAlarmSoundAtTearDown();
  EXPECT_EQ(Alarms().back().What, Kind::kStop);
  EXPECT_FALSE(GetRecordingAlarmServices().IsAlarmSoundLooping());
}

TEST_F(Dispatch, UnknownPacketTypeReadsNoOptionRow) {
  FakeScreen& screen = AddScreen();
  GetIniSettings().AlarmSound = 1;
  // Sound and popups are both on, so that nothing but the unknown type keeps the alarms quiet. Its
  // -1 used as an index would read before the first option row. The host is still told, with -1 as
  // the type.
  Switches().ShowPopupAlarmWindows = true;
  Report("ZZZZ");
  EXPECT_EQ(screen.Calls("FireReceivePLOG"), (std::vector<std::string>{"FireReceivePLOG(0, -1)"}));
  EXPECT_TRUE(Alarms().empty());
}

}  // namespace
