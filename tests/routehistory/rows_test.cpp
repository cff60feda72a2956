// Host rows, their order and segments, and the row setters' tables.
#include <cmath>
#include <limits>

#include "core/texttable.h"
#include "core/texttablekeys.h"
#include "session/vehicletables.h"
#include "vehicledata/node.h"
#include "routehistoryfixture.h"

using namespace RouteHistory;

// BeginUpdate sets the most rows the update will take. Four rows are offered against a count of 3,
// and the fourth is dropped without making EndUpdate fail.
TEST_F(RouteHistoryTest, BeginUpdateReservesRowsAndExtraAddRowsAreIgnored) {
  History().BeginUpdate(3);
  for (int i = 0; i < 4; ++i) AddHostRow(u"A", i, 29.0 + i * 0.01, 41.0);
  ASSERT_TRUE(History().EndUpdate());
  EXPECT_EQ(Stat().RowCount, 3);
  EXPECT_EQ(History().GetRowCount(), 3);
  EXPECT_TRUE(History().IsFromHost());
  // Repeat needs an earlier Request. Rows given by the host leave nothing to send again.
  EXPECT_FALSE(History().Repeat());

  // A new update replaces the earlier rows even when its count is 0: the three rows and their
  // segments go, and the row offered is ignored.
  History().BeginUpdate(0);
  AddHostRow(u"A", 0, 29.0, 41.0);
  ASSERT_TRUE(History().EndUpdate());
  EXPECT_EQ(Stat().RowCount, 0);
  EXPECT_EQ(Stat().SegmentCount, 0);
}

// The host's count is a limit, not a size: a count far past the rows sent takes no memory for
// rows that never come.
TEST_F(RouteHistoryTest, AHugeRowCountFromTheHostKeepsTheRowsSent) {
  History().BeginUpdate(std::numeric_limits<int>::max());
  AddHostRow(u"A", 0, 29.0, 41.0);
  AddHostRow(u"A", 10, 29.1, 41.0);
  ASSERT_TRUE(History().EndUpdate());
  EXPECT_EQ(History().GetRowCount(), 2);
  EXPECT_EQ(Stat().RowCount, 2);
  ASSERT_NE(History().GetRow(1), nullptr);
  // Index 2 lies within the announced count but past the rows received, and gives null. Callers
  // must go by the row count, not by the number passed to BeginUpdate.
  EXPECT_EQ(History().GetRow(2), nullptr);
}

// Segments are cut in order of arrival, at each change of node, so A, A, B, A makes three and the
// second run of A does not join the first. The order goes by time instead: minutes 0, 10, 5, 20
// give rows 0, 2, 1, 3, with B's row between the two of A's first segment.
TEST_F(RouteHistoryTest, SegmentsFollowRunsOfNodesAndTheOrderInterleavesByTime) {
  History().BeginUpdate(4);
  AddHostRow(u"A", 0, 29.0, 41.0);
  AddHostRow(u"A", 10, 29.1, 41.0);
  AddHostRow(u"B", 5, 29.2, 41.0);
  AddHostRow(u"A", 20, 29.3, 41.0);
  ASSERT_TRUE(History().EndUpdate());
  ASSERT_EQ(Stat().SegmentCount, 3);
  EXPECT_EQ(*Stat().Segments[0].Node, u"A");
  EXPECT_EQ(Stat().Segments[0].FirstRow, 0);
  EXPECT_EQ(Stat().Segments[0].LastRow, 1);
  EXPECT_EQ(*Stat().Segments[1].Node, u"B");
  EXPECT_EQ(Stat().Segments[1].FirstRow, 2);
  EXPECT_EQ(Stat().Segments[1].LastRow, 2);
  EXPECT_EQ(Stat().Segments[2].FirstRow, 3);
  EXPECT_EQ(Stat().Segments[2].LastRow, 3);
  EXPECT_EQ(Stat().Order, (std::vector<int>{0, 2, 1, 3}));
  // The animation position stands on the last of the four entries of the order once the update
  // ends.
  EXPECT_EQ(Stat().AnimationPosition, 3);
  // Equal times: node text first, then row number.
  History().BeginUpdate(3);
  // B comes first by row number but last in the order, because the node text is compared before
  // the number. The two A rows then keep their own sequence, which gives 1, 2, 0.
  AddHostRow(u"B", 0, 29.0, 41.0);
  AddHostRow(u"A", 0, 29.0, 41.0);
  AddHostRow(u"A", 0, 29.0, 41.0);
  ASSERT_TRUE(History().EndUpdate());
  EXPECT_EQ(Stat().Order, (std::vector<int>{1, 2, 0}));
}

// A segment starts at the first row with a node. The row without one is still stored, so the
// segment begins at index 1 and not at 0.
TEST_F(RouteHistoryTest, LeadingRowsWithoutNodeBelongToNoSegment) {
  History().BeginUpdate(3);
  AddHostRow(u"", 0, 29.0, 41.0);
  AddHostRow(u"A", 1, 29.0, 41.0);
  AddHostRow(u"A", 2, 29.0, 41.0);
  ASSERT_TRUE(History().EndUpdate());
  ASSERT_EQ(Stat().SegmentCount, 1);
  EXPECT_EQ(Stat().Segments[0].FirstRow, 1);
  EXPECT_EQ(Stat().Segments[0].LastRow, 2);
}

TEST_F(RouteHistoryTest, HostRowSetTable) {
  struct Case {
    double course;
    int stored;
  };
  // The course is cut to a whole number, 45.9 to 45. Cutting 0.5 would give 0, so it is stored as
  // 360 and stays distinct from a course of exactly 0.
  for (const Case& c : {Case{0.5, 360}, Case{0, 0}, Case{-10000, 0}, Case{45.9, 45}}) {
    RouteHistoryRow row;
    HostRowValues v;
    v.Course = c.course;
    row.Set(v);
    EXPECT_EQ(row.Course, c.stored) << c.course;
  }
  RouteHistoryRow origin;
  HostRowValues v;
  v.Longitude = 0;
  v.Latitude = 0;
  origin.Set(v);
  // Zero in both coordinates means no position, so the longitude is replaced by kNoValue. With
  // only the longitude at 0, as in the next row, both numbers are kept, yet the position still
  // does not count as valid.
  EXPECT_EQ(origin.Longitude, RouteHistory::kNoValue);
  EXPECT_FALSE(origin.HasValidPosition());
  RouteHistoryRow onMeridian;
  v.Latitude = 40;
  onMeridian.Set(v);
  EXPECT_EQ(onMeridian.Longitude, 0);
  EXPECT_EQ(onMeridian.Latitude, 40);
  EXPECT_FALSE(onMeridian.HasValidPosition());

  struct EventCase {
    int type;
    const WCHAR* text;
  };
  // A type without a text, such as 7, leaves EventText null rather than empty, so code that shows
  // it must allow for null.
  for (const EventCase& c : {EventCase{1, GetText(TextKey::ANLIK_DEGER)}, EventCase{-10000, GetText(TextKey::PROGRAM)},
                             EventCase{2, GetText(TextKey::LOG)}, EventCase{7, nullptr}}) {
    RouteHistoryRow row;
    HostRowValues e;
    e.EventType = c.type;
    row.Set(e);
    EXPECT_EQ(row.EventText, c.text) << c.type;
  }

  RouteHistoryRow named;
  HostRowValues n;
  n.Node = u"N1";
  n.Region = u"Region";
  n.Address = u"Street 1";
  n.Odometer = 12.5;
  n.Distance = 0;
  named.Set(n);
  // The node text stands in as the vehicle's name when nothing else names it, and the region is
  // put in front of the address with a comma.
  EXPECT_EQ(named.Vehicle, u"N1");
  EXPECT_EQ(named.Address, u"Region, Street 1");
  EXPECT_FALSE(named.DistanceText.empty());  // 0 while the odometer is above 0
}

TEST_F(RouteHistoryTest, SetExtraValueTable) {
  struct Case {
    const char16_t* code;
    double value;
    std::u16string RouteHistoryRow::*text;
  };
  // 120 gives no battery charge text, but the number is not lost: it stays in Value, and ValueText
  // begins with it.
  RouteHistoryRow battery;
  battery.SetPacketType(u"C553");
  battery.SetExtraValue(u"C553", 120);
  EXPECT_TRUE(battery.BatteryChargeText.empty());
  EXPECT_EQ(battery.Value, 120);
  EXPECT_FALSE(battery.ValueText.empty());
  EXPECT_EQ(battery.ValueText.find(u'1'), 0u);

  RouteHistoryRow slow;
  slow.SetPacketType(u"C447");
  slow.SetExtraValue(u"C447", 0);
  // Zero is a real reading and gets its text; only kNoValue means that there is none.
  EXPECT_EQ(slow.Value, 0);
  EXPECT_FALSE(slow.ValueText.empty());

  // No packet type is set first: SetExtraValue picks the target field by the code it is passed,
  // not by the row's type.
  RouteHistoryRow temperature;
  temperature.SetExtraValue(u"C510", 21.5);
  EXPECT_EQ(temperature.Temperature, 21.5);
  EXPECT_EQ(temperature.ValueText, temperature.TemperatureText);
  EXPECT_EQ(temperature.Value, RouteHistory::kNoValue);  // the number goes only to its own field

  RouteHistoryRow fuel;
  fuel.SetExtraValue(u"C423", 40.4);
  EXPECT_EQ(fuel.FuelLevelLitres, 40.4);
  EXPECT_EQ(fuel.FuelLevelLitreText, u"40");

  RouteHistoryRow engine;
  engine.SetExtraValue(u"C896", 1500.9);
  // The engine speed is cut, not rounded: 1500.9 gives 1500 in both the number and the text.
  EXPECT_EQ(engine.EngineSpeed, 1500);
  EXPECT_EQ(engine.ValueText, u"1500");

  RouteHistoryRow none;
  none.SetExtraValue(u"C510", RouteHistory::kNoValue);
  EXPECT_EQ(none.Temperature, RouteHistory::kNoValue);
  EXPECT_TRUE(none.ValueText.empty());

  RouteHistoryRow unknown;
  unknown.SetPacketType(u"ZZZZ");
  // An unknown code gives type -1 and an empty name, so the type must be checked before it is used
  // as an index.
  EXPECT_EQ(unknown.PacketType, -1);
  EXPECT_TRUE(unknown.PacketTypeName.empty());
}

TEST_F(RouteHistoryTest, SecondValueOfLocationRowsIsTheRadioStatusWhileEnabled) {
  RadioStatusEntry& entry = RadioStatusNames[0];
  // RadioStatusNames is shared by the whole process. The entry is copied here and put back at the
  // end, which is reached even after a failed case because the loop uses only EXPECT checks.
  const RadioStatusEntry saved = entry;
  entry.Status = 3;
  std::u16string(u"Busy").copy(entry.Name, 4);
  // copy writes the four letters without a terminator, so the end is set by hand.
  entry.Name[4] = 0;
  // The value is cut to a status, 3.7 to 3, and then looked up. Status 5 has no entry, so the
  // number is kept with an empty name. A switched-off feature, a code such as SPD2 that is no
  // location row, or a missing value leaves kNoIntValue.
  struct Case {
    bool enabled;
    const char16_t* code;
    double value;
    int status;
    std::u16string name;
  } cases[] = {
      {true, u"MARK", 3.7, 3, u"Busy"}, {true, u"NULL", 5, 5, u""},          {false, u"MARK", 3, kNoIntValue, u""},
      {true, u"SPD2", 3, kNoIntValue, u""}, {true, u"MARK", RouteHistory::kNoValue, kNoIntValue, u""},
  };
  for (const Case& c : cases) {
    GetVehicleTables().Switches.EnableRadioStatus = c.enabled;
    RouteHistoryRow row;
    HostRowValues v;
    v.PacketCode = c.code;
    v.DoubleValue2 = c.value;
    row.Set(v);
    EXPECT_EQ(row.RadioStatus, c.status) << c.enabled << c.value;
    EXPECT_EQ(row.RadioStatusName, c.name) << c.enabled << c.value;
  }
  GetVehicleTables().Switches.EnableRadioStatus = false;
  entry = saved;
}

TEST_F(RouteHistoryTest, CaptionNamesTheQueriedVehicleOnceItIsKnown) {
  NodeTable& nodes = GetVehicleTables().Nodes;
  ASSERT_TRUE(nodes.Reset(2));
  nodes.Get(0)->VehicleId = u"V1";
  nodes.Get(1)->VehicleId = u"V7";
  nodes.Get(1)->DisplayName = u"Truck Seven";
  // Built after the ids are set, so that the lookup by vehicle id finds V7.
  nodes.BuildNameIndex();
  // Both buffers start with text, so the empty results below prove that GetCaption clears them
  // when it has nothing to show.
  WCHAR title[32] = u"old";
  WCHAR name[6] = u"old";
  History().GetCaption(title, 32, name, 6);  // no query yet
  EXPECT_EQ(std::u16string(title), u"");
  EXPECT_EQ(std::u16string(name), u"");

  ASSERT_TRUE(History().Request(0, u"V7", 2026, 3, 4, 8, 0, 2026, 3, 4, 9, 0, &bench_.link));
  // Drops the events raised by Request, so the count below covers GetCaption alone.
  bench_.events.Clear();
  History().GetCaption(title, 32, name, 6);
  EXPECT_EQ(std::u16string(title), GetText(287));
  // Six characters of room hold five letters and the terminator, so "Truck Seven" ends after
  // "Truck".
  EXPECT_EQ(std::u16string(name), u"Truck");  // cut to its capacity
  EXPECT_EQ(bench_.events.Count("FireSetVehiclesOnMapText"), 1);

  ASSERT_TRUE(History().Request(0, u"V9", 2026, 3, 4, 8, 0, 2026, 3, 4, 9, 0, &bench_.link));
  History().GetCaption(title, 32, name, 6);
  // V9 is not in the node table, and the caption of the earlier query must not remain.
  EXPECT_EQ(std::u16string(title), u"");
  nodes.Reset(0);
}
