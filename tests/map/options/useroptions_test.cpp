/*
 * Feeds server lines straight to the parsers for user options, rights, packet type options,
 * service addresses and changed definitions, with no session in between. Each parser takes a
 * writable character buffer, which is why the lines are held in std::string objects and passed
 * through data(). Results land partly in the records handed in and partly in process-wide settings
 * such as CG, the watchdog limits and the vehicle tables. The tests mostly look at the edges:
 * absent against empty fields, wrong field counts, and numbers out of range.
 */
#include "map/useroptions.h"

#include <gtest/gtest.h>

#include <string>

#include "core/global.h"
#include "core/units.h"
#include "session/connection.h"
#include "session/vehicletables.h"
#include "vehicledata/node.h"
#include "vehicledata/packettypes.h"

namespace {

class UserOptionsTest : public ::testing::Test {
 protected:
  // Gives each test the same start for the records and for most of the globals that UOPT writes.
  // The GPS error durations and BatchReportAgeLimit are not among them, so a test must set those
  // before it relies on them.
  void SetUp() override {
    options_ = UserOptions{};
    session_ = SessionUserSettings{};
    CG::IdlingStartDurationInMinutes = 10;
    CG::ViewingPreference = u'P';
    CG::Units = UnitSettings{};
    GetWatchdogLimits() = WatchdogLimits{};
  }
  // Parses a private copy because the parser wants a writable buffer. options_ and session_ carry
  // over between calls in one test, which lets a second line show what an empty field keeps.
  bool Uopt(const std::string& line) {
    std::string copy = line;
    return ApplyUserOptions(copy.data(), options_, session_);
  }
  UserOptions options_;
  SessionUserSettings session_;
};

// An unknown preference letter falls back to P. A missing field 20 switches SpeedAlarmIconsPersist
// off, while the battery level survives the missing field 9. A line with no field at all is
// refused.
TEST_F(UserOptionsTest, UnknownPreferenceAndTheOnlyFieldThatActsWhenAbsent) {
  session_.SpeedAlarmIconsPersist = 1;
  options_.MinBatteryChargeLevel = 33;
  CG::ViewingPreference = u'S';
  EXPECT_TRUE(Uopt("UOPT,X"));
  EXPECT_EQ(CG::ViewingPreference, u'P');
  EXPECT_EQ(session_.SpeedAlarmIconsPersist, 0);
  EXPECT_EQ(options_.MinBatteryChargeLevel, 33);
  EXPECT_FALSE(Uopt("UOPT"));
}

TEST_F(UserOptionsTest, PreferenceLocaleAndCoordinates) {
  ASSERT_TRUE(Uopt("UOPT,S,tr-TR,1"));
  EXPECT_EQ(CG::ViewingPreference, u'S');
  EXPECT_EQ(std::u16string(options_.Locale), u"tr-TR");
  EXPECT_EQ(CG::Units.coordinateFormat, 1);
  ASSERT_TRUE(Uopt("UOPT,E,,2"));
  EXPECT_EQ(CG::Units.coordinateFormat, 2);
  // An unknown coordinate format becomes 0 instead of keeping the 2 set just before.
  ASSERT_TRUE(Uopt("UOPT,E,,7"));
  EXPECT_EQ(CG::Units.coordinateFormat, 0);
}

TEST_F(UserOptionsTest, OverLongLocaleAndGuidAreCutNotEmptied) {
  ASSERT_TRUE(Uopt("UOPT,S,zh-Hant-TW,,,,,,,," + std::string(70, 'g')));
  // The locale is cut after 7 characters, so the script part survives and the region is lost.
  EXPECT_EQ(std::u16string(options_.Locale), u"zh-Hant");
  EXPECT_EQ(std::u16string(options_.UserGuid), std::u16string(63, u'g'));
}

TEST_F(UserOptionsTest, LimitsAndDurations) {
  // The fields count from 1 at the P. Field 7 is 0 and gives the draw zoom 220000, field 9 is -5
  // and is raised to 0, and field 15 is 0 and is raised to 1 minute. Fields 16, 17, 18 and 25 are
  // the distance, speed, temperature and altitude units.
  ASSERT_TRUE(Uopt("UOPT,P,,,,,,0,,-5,guid-1,,,2,3,0,1,2,1,,1,,,,,4"));
  EXPECT_EQ(options_.MapObjectMaxDrawZoom, 220000);
  EXPECT_EQ(options_.MinBatteryChargeLevel, 0);
  EXPECT_EQ(std::u16string(options_.UserGuid), u"guid-1");
  EXPECT_EQ(session_.MapAlarmIconDurationSeconds, 120);
  EXPECT_EQ(session_.BalloonAlarmIconDurationSeconds, 10800);
  EXPECT_EQ(CG::IdlingStartDurationInMinutes, 1);
  EXPECT_EQ(CG::Units.distanceUnit, 1);
  EXPECT_EQ(CG::Units.speedUnit, 2);
  EXPECT_EQ(CG::Units.temperatureUnit, 1);
  EXPECT_EQ(session_.SpeedAlarmIconsPersist, 1);
  EXPECT_EQ(CG::Units.altitudeUnit, 4);
  // Multiplying this many minutes by 60 cannot fit a 32-bit int, so the result is held at the
  // largest one.
  ASSERT_TRUE(Uopt("UOPT,P,,,,,,,,,,,,99999999999"));
  EXPECT_EQ(session_.MapAlarmIconDurationSeconds, 2147483647);
  EXPECT_EQ(options_.MinBatteryChargeLevel, 0);  // empty fields keep the value
}

TEST_F(UserOptionsTest, GpsErrorDurationsAreSetTogether) {
  // Fields 4 to 6 arrive in minutes and are stored in seconds: 30 becomes 1800, 90 becomes 5400
  // and 600 becomes 36000.
  ASSERT_TRUE(Uopt("UOPT,P,,,30,90,600"));
  EXPECT_EQ(CG::ShortGpsErrorSeconds, 1800);
  EXPECT_EQ(CG::LongGpsErrorSeconds, 5400);
  EXPECT_EQ(CG::MaxGpsErrorSeconds, 36000);
  // Field 5 alone moves the long limit to 7200, and the empty field 4 leaves the short one at
  // 1800.
  ASSERT_TRUE(Uopt("UOPT,P,,,,120"));
  EXPECT_EQ(CG::ShortGpsErrorSeconds, 1800);
  EXPECT_EQ(CG::LongGpsErrorSeconds, 7200);
}

// Numbers too large for a 32-bit setting are held at its limit instead of wrapping into
// another value (4294967296 would wrap to 0, 4294967297 to 1).
TEST_F(UserOptionsTest, OverLargeNumbersDoNotWrap) {
  // Each number is picked so that wrapping would show: in field 20, 4294967296 would wrap to 0 and
  // turn the flag off, yet it must read as 1.
  ASSERT_TRUE(Uopt("UOPT,P,,,,,,,,,,,,,,,4294967297,4294967296,4294967297,,4294967296,,,,,4294967296,,4294967297"));
  EXPECT_EQ(CG::Units.distanceUnit, 2147483647);
  EXPECT_EQ(CG::Units.speedUnit, 2147483647);
  EXPECT_EQ(CG::Units.temperatureUnit, 2147483647);
  EXPECT_EQ(session_.SpeedAlarmIconsPersist, 1);
  EXPECT_EQ(CG::Units.altitudeUnit, 2147483647);
  EXPECT_EQ(GetVehicleTables().Switches.BatchReportAgeLimit, 2147483647);
  ASSERT_TRUE(Uopt("UOPT,P,,,,,,,,,,,,,,,-4294967295"));
  // Written as a subtraction because 2147483648 does not fit an int, so the minimum cannot be
  // spelled as one negated int literal.
  EXPECT_EQ(CG::Units.distanceUnit, -2147483647 - 1);
  // SetUp does not touch this switch, so the test sets it to 60 before it ends.
  GetVehicleTables().Switches.BatchReportAgeLimit = 60;
}

// The rows fit a no-data limit of the field plus 15 and a strike limit of half the field, rounded
// down and capped at 10: 5 gives 20 and 2. Negative input counts as 0, and the sum stops at the
// largest int instead of overflowing.
TEST_F(UserOptionsTest, WatchdogLimitsFromFieldTwentySix) {
  struct Case {
    const char* n;
    int noData, strikes;
  } cases[] = {{"20", 35, 10},
               {"5", 20, 2},
               {"1", 16, 0},
               {"-7", 15, 0},
               {"2147483647", 2147483647, 10},
               {"99999999999999", 2147483647, 10}};
  for (const Case& c : cases) {
    ASSERT_TRUE(Uopt(std::string("UOPT,P,,,,,,,,,,,,,,,,,,,,,,,,,") + c.n + ",45"));
    EXPECT_EQ(GetWatchdogLimits().NoDataLimitSeconds, c.noData) << c.n;
    EXPECT_EQ(GetWatchdogLimits().StrikeLimit, c.strikes) << c.n;
    EXPECT_EQ(GetVehicleTables().Switches.BatchReportAgeLimit, 45);
  }
}

TEST(UserRights, ShortPacketClearsAndFieldsMapToTheirBytes) {
  BYTE rights[kUserRightCount] = {};
  for (BYTE& r : rights) r = 1;
  // Eight fields are too few, yet the packet is not ignored: bytes 0 to 44 are cleared, so the
  // user loses those rights.
  std::string nine = "C532,1,1,1,1,1,1,1,1";
  ApplyUserRights(nine.data(), rights);
  for (int i = 0; i <= 44; ++i) EXPECT_EQ(rights[i], 0) << i;
  EXPECT_EQ(rights[45], 1);  // kept by every C532 that does not set it

  std::string line = "C532,1,0,1,1,1";
  // Fills fields 6 to 46 with zeros except field 26, so a set byte can be traced to one field.
  for (int f = 6; f <= 46; ++f) line += f == 26 ? ",1" : ",0";
  ApplyUserRights(line.data(), rights);
  EXPECT_EQ(rights[0], 1);
  EXPECT_EQ(rights[1], 0);
  EXPECT_EQ(rights[2], 1);
  // Field 5 lands in byte 8: field numbers and byte indexes do not run in step.
  EXPECT_EQ(rights[8], 1);
  EXPECT_EQ(rights[10], 1);  // field 26
  EXPECT_EQ(rights[6], 0);
  // Counting the set bytes catches a field that also writes somewhere not checked above. Fields 1,
  // 3, 5 and 26 account for the 4.
  int set = 0;
  for (int i = 0; i <= 44; ++i) set += rights[i];
  EXPECT_EQ(set, 4);  // field 4 set nothing
}

TEST(PktTypeOptions, RowsOfSevenFields) {
  static PktTypeOption rows[Session::kPacketTypeCount];
  static std::int32_t order[Session::kPacketTypeCount];
  // Starts every row with non-zero options so that a row the packet does not mention shows whether
  // it was cleared.
  for (int i = 0; i < Session::kPacketTypeCount; ++i) rows[i] = PktTypeOption{i, 1, 1, 1, 1, 2};
  std::string line = "C639,C333,1,0,0,0,1,x";
  ASSERT_TRUE(ApplyPktTypeOptions(line.data(), rows, order));
  const int type = PacketTypeTable::FindByCode("C333");
  ASSERT_GE(type, 0);
  EXPECT_EQ(rows[type].ListAlarm, 1);
  EXPECT_EQ(rows[type].PopupAlarm, 0);
  EXPECT_EQ(rows[type].AlarmSoundType, 1);
  // The modulo keeps the neighbour's index inside the table even if C333 is the last type.
  EXPECT_EQ(rows[(type + 1) % Session::kPacketTypeCount].ListAlarm, 0);
  EXPECT_EQ(rows[(type + 1) % Session::kPacketTypeCount].AlarmSoundType, 0);

  rows[3].ListAlarm = 1;
  // Eight fields are not a whole number of seven-field rows. The packet is refused before anything
  // is cleared, so rows[3] keeps its 1.
  std::string nine = "C639,C333,1,0,0,0,1,x,y";
  EXPECT_FALSE(ApplyPktTypeOptions(nine.data(), rows, order));
  EXPECT_EQ(rows[3].ListAlarm, 1);
  // No rows at all is a valid count: the packet is accepted and switches every option off.
  std::string alone = "C639";
  ASSERT_TRUE(ApplyPktTypeOptions(alone.data(), rows, order));
  EXPECT_EQ(rows[type].ListAlarm, 0);
  // The order is a permutation sorted by name.
  bool seen[Session::kPacketTypeCount] = {};
  // With as many entries as types, a repeated index would leave some other type unseen.
  for (int i = 0; i < Session::kPacketTypeCount; ++i) seen[order[i]] = true;
  for (bool s : seen) EXPECT_TRUE(s);
}

TEST(ServiceUrls, WholePacketReplacesEveryText) {
  WCHAR* urls[kServiceUrlCount] = {};
  std::string line = "C539,1,u1,3,u3";
  ASSERT_TRUE(ApplyServiceUrls(line.data(), urls));
  EXPECT_EQ(std::u16string(urls[0]), u"u1");
  EXPECT_EQ(urls[1], nullptr);
  EXPECT_EQ(std::u16string(urls[2]), u"u3");
  // A number without its text is refused as a whole, and the old texts stay.
  std::string even = "C539,1";
  EXPECT_FALSE(ApplyServiceUrls(even.data(), urls));
  EXPECT_EQ(std::u16string(urls[0]), u"u1");
  // Slot 21 lies past the last one, so the pair is skipped, but the packet itself is valid and
  // still empties all slots.
  std::string outside = "C539,21,x";
  ASSERT_TRUE(ApplyServiceUrls(outside.data(), urls));
  for (WCHAR* url : urls) EXPECT_EQ(url, nullptr);
  std::string notDigits = "C539,1a,x,+2,y";
  ASSERT_TRUE(ApplyServiceUrls(notDigits.data(), urls));
  for (WCHAR* url : urls) EXPECT_EQ(url, nullptr);
}

// A slot number is its decimal digits, leading zeros included; anything else skips the pair.
TEST(ServiceUrls, SlotNumbersWithLeadingZeros) {
  // Leading zeros may make the number any length, so digits cannot be limited by count, and twenty
  // nines must not overflow into a valid slot.
  const struct {
    const char* number;
    int slot;  // 0: no slot takes the text
  } cases[] = {
      {"01", 1},  {"001", 1}, {"0000000000000000000000007", 7}, {"020", 20}, {"20", 20},
      {"00", 0},  {"021", 0}, {"99999999999999999999", 0},     {"0x1", 0},  {" 1", 0},
  };
  for (const auto& c : cases) {
    WCHAR* urls[kServiceUrlCount] = {};
    std::string line = std::string("C539,") + c.number + ",http://h/x";
    ASSERT_TRUE(ApplyServiceUrls(line.data(), urls)) << c.number;
    for (int i = 0; i < kServiceUrlCount; ++i) {
      if (i + 1 == c.slot) {
        ASSERT_NE(urls[i], nullptr) << c.number;
        EXPECT_EQ(std::u16string(urls[i]), u"http://h/x") << c.number;
      } else {
        EXPECT_EQ(urls[i], nullptr) << c.number << " slot " << i + 1;
      }
      // The texts are allocated with new[] and belong to whoever holds the array. Slots that
      // stayed null make this a no-op.
      delete[] urls[i];
    }
  }
}

TEST(UpdatedDefinitions, BatchByTheChangedList) {
  std::string batch;
  bool refresh = false;
  std::string tree = "C700,vehicletree,1";
  ASSERT_TRUE(BuildUpdatedDefinitionsBatch(tree.data(), &batch, &refresh));
  EXPECT_EQ(batch, "U494\r\nU510\r\nU624\r\nPLO3,0,0\r\nU467\r\nU527\r\nU528\r\nU580\r\nU531\r\nU529\r\n");
  EXPECT_TRUE(refresh);
  std::string other = "C700,VehicleTree";
  // Reuses the same string and flag, so the checks below also prove that each call replaces the
  // old batch instead of adding to it.
  ASSERT_TRUE(BuildUpdatedDefinitionsBatch(other.data(), &batch, &refresh));
  EXPECT_EQ(batch.find("U510"), std::string::npos);
  EXPECT_EQ(batch.find("U602"), std::string::npos);
  EXPECT_FALSE(refresh);
  std::string objects = "C700,mapobjecttree,0";
  ASSERT_TRUE(BuildUpdatedDefinitionsBatch(objects.data(), &batch, &refresh));
  EXPECT_EQ(batch.rfind("U494\r\nU602\r\n", 0), 0u);
  std::string alone = "C700";
  EXPECT_FALSE(BuildUpdatedDefinitionsBatch(alone.data(), &batch, &refresh));
}

TEST(MapDataChanged, OnlyAOneDropsTheCache) {
  std::string yes = "C704,1";
  std::string no = "C704,0";
  std::string alone = "C704";
  EXPECT_TRUE(IsMapDataChangedDrop(yes.data()));
  EXPECT_FALSE(IsMapDataChangedDrop(no.data()));
  EXPECT_FALSE(IsMapDataChangedDrop(alone.data()));
}

}  // namespace
