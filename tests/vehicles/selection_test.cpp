/*
 * Checks which vehicles a selection shows on the map and what selecting does to the screen, the
 * list and the events. A test makes vehicles with MakeVehicles, chooses some through ShowVehicles,
 * ShowNodes, AddEntry or AddGroup, may narrow the choice with SetSubgroup, and then asks
 * IsNodeShown. The entries or the name list say what is selected, and the subgroup is a further
 * condition on top. The fixture's screen_, list_, pane_ and events_ record the side effects. Age
 * limits and the connection are process-wide, so tests that change them depend on clean-up.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/texttable.h"
#include "map/useroptions.h"
#include "session/connection.h"
#include "vehicledata/packettypeenum.h"
#include "vehiclesfixture.h"

namespace {

using SelectionTest = VehiclesFixture;

// One vehicle (index 0) prepared by a case, matched against one kind.
struct MatchCase {
  const char* what;
  std::int32_t kind;
  // A plain function pointer, so cases can use the named functions below or a lambda without
  // captures that combines several of them. `latest` refers to the latest report inside `node`, so
  // a change through either one is seen by the selection.
  void (*prepare)(CNode& node, CPLOG& latest);
  bool expected;
};

// Changes nothing: the case then runs on the vehicle as MakeVehicles leaves it, which counts as
// standing still with a recent report.
void Fresh(CNode&, CPLOG&) {}
void Moving(CNode&, CPLOG& r) { r.Speed = 40; }
void InStock(CNode& n, CPLOG&) { n.InStock = 1; }
void Mode3(CNode& n, CPLOG&) { n.VisibilityLevel = 3; }
void Mode2(CNode& n, CPLOG&) { n.VisibilityLevel = 2; }
void NoPosition(CNode&, CPLOG& r) { r.Longitude = kNoValueReal; }
void Idling(CNode&, CPLOG& r) { r.IdlingSeconds = 30; }
// Idling time alone would match; the packet type then tells that the engine is off, and this must
// win.
void IdlingIgnitionOff(CNode&, CPLOG& r) {
  r.IdlingSeconds = 30;
  r.PacketType = PKT_IGNITION_TURNED_OFF;
}
void Emergency(CNode& n, CPLOG&) { n.State.Emergency = 1; }
void Towed(CNode& n, CPLOG&) { n.State.Towing = 1; }
void TowedOld(CNode& n, CPLOG& r) {
  n.State.Towing = 1;
  // 1300 seconds is just past the 1200 that the fixture uses as the shorter limit, so the report
  // counts as old.
  r.ReceiveTime -= 1300;
}
void LowBattery(CNode& n, CPLOG&) { n.State.ChargePercent = 5; }
void EmptyBattery(CNode& n, CPLOG&) { n.State.ChargePercent = 0; }
// One character is enough, since the departure counts by its text not being empty.
void RouteDeparture(CNode&, CPLOG& r) { r.RouteDepartureText[0] = u'R'; }
void OldReport(CNode&, CPLOG& r) { r.ReceiveTime -= 1300; }
// Stores a separate report under its own packet type and leaves the latest report as it was, so
// the vehicle has a good last position and also a newer or equally new notice of lost GPS. The
// equal receive time is what makes the notice current. The node owns the stored report.
void NoGps(CNode& n, CPLOG& r) {
  auto stored = std::make_unique<CPLOG>();
  stored->PacketType = PKT_LOCATION_NULL;
  stored->ReceiveTime = r.ReceiveTime;
  n.State.PerType[PKT_LOCATION_NULL] = std::move(stored);
}
void NoGpsOld(CNode& n, CPLOG& r) {
  // Reuses NoGps and then ages just the stored notice by 4000 seconds, past the longer limit of
  // 3600, while the latest report stays fresh.
  NoGps(n, r);
  n.State.PerType[PKT_LOCATION_NULL]->ReceiveTime -= 4000;
}
void Alarm(CNode&, CPLOG& r) { r.PacketType = 40; }

// Each row gives a kind, a change to the vehicle and whether it should be shown. Several rows come
// in pairs that differ in a single condition, so a failure points at one rule. Naming a vehicle
// directly overrides the stock flag and level 2 but not level 3, and an emergency is the one state
// here that is shown to match with an old report.
TEST_F(SelectionTest, MatchesEntryFollowsTheRulesOfEachKind) {
  const MatchCase cases[] = {
      {"all, fresh", IA_ALL_VEHICLES, Fresh, true},
      {"in stock hidden from all", IA_ALL_VEHICLES, InStock, false},
      {"in stock shown alone", IA_ONE_VEHICLE, InStock, true},
      {"in stock shown as stock", IA_DEVICES_IN_STOCK, InStock, true},
      {"stock needs the flag", IA_DEVICES_IN_STOCK, Fresh, false},
      {"mode 3 never", IA_ONE_VEHICLE, Mode3, false},
      {"mode 2 alone", IA_ONE_VEHICLE, Mode2, true},
      {"mode 2 not in all", IA_ALL_VEHICLES, Mode2, false},
      {"stopping", IA_STOPPING, Fresh, true},
      {"stopping, not moving", IA_MOVING, Fresh, false},
      {"moving", IA_MOVING, Moving, true},
      {"moving is not stopping", IA_STOPPING, Moving, false},
      {"no position is never stopping", IA_STOPPING, NoPosition, false},
      {"no position is never moving", IA_MOVING, NoPosition, false},
      {"stopping needs a fresh report", IA_STOPPING, OldReport, false},
      {"a no-GPS report is not stopping", IA_STOPPING, NoGps, false},
      {"communication fine", IA_COMMUNICATION_ERROR, Fresh, false},
      {"communication error", IA_COMMUNICATION_ERROR, OldReport, true},
      {"idling", IA_IDLING, Idling, true},
      {"idling after ignition off is not", IA_IDLING, IdlingIgnitionOff, false},
      {"no position never idles", IA_IDLING, [](CNode& n, CPLOG& r) { Idling(n, r); NoPosition(n, r); }, false},
      {"emergency", IA_EMERGENCY, Emergency, true},
      {"emergency ignores age", IA_EMERGENCY, [](CNode& n, CPLOG& r) { Emergency(n, r); OldReport(n, r); }, true},
      {"towed", IA_BEING_HIJACKED, Towed, true},
      {"towed with an old report", IA_BEING_HIJACKED, TowedOld, false},
      {"no GPS", IA_GPS_NULL, NoGps, true},
      {"no GPS too old", IA_GPS_NULL, NoGpsOld, false},
      {"alarm type without the list flag", IA_SENT_ALARM, Alarm, false},
      {"location mark is no alarm", IA_SENT_ALARM, Fresh, false},
      {"low battery", IA_BATTERY_CHARGE_LOW, LowBattery, true},
      {"battery 0 is unknown", IA_BATTERY_CHARGE_LOW, EmptyBattery, false},
      {"route departure", IA_ROUTE_DEPARTURE, RouteDeparture, true},
      {"route departure needs a departure", IA_ROUTE_DEPARTURE, Fresh, false},
      {"stopping or moving", IA_STOPPING_MOVING, Moving, true},
      {"stopping or moving without GPS", IA_STOPPING_MOVING, NoGps, false},
      {"no temperature data", IA_TEMPERATURE, Fresh, false},
      {"a gap kind matches nothing", 9, Fresh, false},
      {"past the last kind", 28, Fresh, false},
  };
  for (const MatchCase& c : cases) {
    // Makes the vehicle anew for each case, so the changes of one don't leak into the next.
    MakeVehicles(1);
    CNode& node = Node(0);
    c.prepare(node, node.State.LatestReport);
    bool a = false, b = false;
    selection_.ShowVehicles(c.kind == IA_ONE_VEHICLE ? IA_ONE_VEHICLE : c.kind, 0, 0, 0, false);
    EXPECT_EQ(selection_.IsNodeShown(-1, 0, &a, &b), c.expected) << c.what;
  }
}

// Before the first log-in sets the limits, the communication-error and no-GPS kinds measure ages
// against the default limits, not against zero.
TEST_F(SelectionTest, AgeKindsUseTheDefaultLimitsBeforeAnyAreSet) {
  // The limits are global, so they are saved here and put back at the end for the tests that
  // follow.
  const double saved[] = {CG::ShortGpsErrorSeconds, CG::LongGpsErrorSeconds};
  CG::ShortGpsErrorSeconds = 0;
  CG::LongGpsErrorSeconds = 0;
  MakeVehicles(1);
  // The notice is as fresh as the latest report. With a limit of zero, the report could count as a
  // communication error and the notice as too old, and both checks below would turn over.
  NoGps(Node(0), Node(0).State.LatestReport);
  selection_.ShowVehicles(IA_COMMUNICATION_ERROR, 0, 0, 0, false);
  EXPECT_FALSE(selection_.IsNodeShown(0));
  selection_.ShowVehicles(IA_GPS_NULL, 0, 0, 0, false);
  EXPECT_TRUE(selection_.IsNodeShown(0));
  CG::ShortGpsErrorSeconds = saved[0];
  CG::LongGpsErrorSeconds = saved[1];
}

TEST_F(SelectionTest, SentAlarmFollowsTheListAlarmOption) {
  // The option that makes a packet type an alarm for the list belongs to the connection, so one
  // has to exist. It is taken down again at the end because it is shared by the process.
  CreateConnection();
  MakeVehicles(1);
  Node(0).State.LatestReport.PacketType = 40;
  GetConnection()->GetPktTypeOptions()[40].ListAlarm = 1;
  selection_.ShowVehicles(IA_SENT_ALARM, 0, 0, 0, false);
  EXPECT_TRUE(selection_.IsNodeShown(0));
  // An alarm counts only while its report is fresh, and 1300 seconds is past that limit.
  Age(0, 1300);
  EXPECT_FALSE(selection_.IsNodeShown(0));
  DestroyConnection();
}

// The maximum age is checked on top of the kind. It hides an old vehicle from broad selections
// such as all vehicles or a whole group, but not when the selection names that single vehicle,
// when its visibility level is 1, or when the subgroup itself looks for communication errors.
TEST_F(SelectionTest, TheMaximumAgeHidesVehiclesUnlessTheSelectionAsksForThem) {
  MakeVehicles(2);
  MakeTree(2);
  Age(0, 200000);  // beyond the 172800 s maximum
  selection_.ShowVehicles(IA_ALL_VEHICLES, 0, 0, 0, false);
  EXPECT_FALSE(selection_.IsNodeShown(0));
  EXPECT_TRUE(selection_.IsNodeShown(1));

  // The fixture numbers the tree so that a node's range encloses those of its children: with two
  // vehicles the group is 1 to 6 and the leaves are 2 to 3 and 4 to 5.
  selection_.ShowVehicles(IA_VEHICLE_TREE, 500, 1, 6, false);  // the whole group
  EXPECT_FALSE(selection_.IsNodeShown(0));
  EXPECT_TRUE(selection_.IsNodeShown(1));
  selection_.ShowVehicles(IA_VEHICLE_TREE, 500, 2, 3, false);  // one leaf
  EXPECT_TRUE(selection_.IsNodeShown(0));

  selection_.ShowVehicles(IA_ALL_VEHICLES, 0, 0, 0, false);
  Node(0).VisibilityLevel = 1;
  EXPECT_TRUE(selection_.IsNodeShown(0));
  // Takes the exemption away again, so the checks below depend on the subgroup alone.
  Node(0).VisibilityLevel = 0;

  selection_.SetSubgroup(IA_COMMUNICATION_ERROR);
  EXPECT_TRUE(selection_.IsNodeShown(0));  // old enough for the subgroup, kept by it
  selection_.SetSubgroup(IA_STOPPING_MOVING);
  EXPECT_FALSE(selection_.IsNodeShown(0));

  // A third limit of 0 switches the maximum off; it does not mean that everything is too old.
  CG::SetGpsErrorDurations(1200, 3600, 0);  // no maximum: nothing hidden for its age
  selection_.SetSubgroup(IA_ALL_VEHICLES);
  EXPECT_TRUE(selection_.IsNodeShown(0));
}

TEST_F(SelectionTest, SubgroupNarrowsEveryEntry) {
  MakeVehicles(3);
  Node(1).State.LatestReport.Speed = 50;
  selection_.ShowVehicles(IA_ALL_VEHICLES, 0, 0, 0, false);
  selection_.SetSubgroup(IA_MOVING);
  EXPECT_FALSE(selection_.IsNodeShown(0));
  EXPECT_TRUE(selection_.IsNodeShown(1));
  // These values are not accepted as a subgroup and turn into all vehicles. The subgroup is
  // IA_MOVING before the first pass, so that one proves a real change.
  for (std::int32_t k : {0, 2, 3}) {
    selection_.SetSubgroup(k);
    EXPECT_EQ(selection_.GetSubgroup(), IA_ALL_VEHICLES) << k;
  }
}

TEST_F(SelectionTest, NameListSelectsByIdAndKeepsTheSubgroup) {
  MakeVehicles(4);
  Node(2).State.LatestReport.Speed = 10;
  // The text is split at each comma and sorted, with repeats and empty parts kept: "", V2, V2, V3,
  // nobody. Capital letters sort before small ones, which puts "nobody" last. An id without a
  // vehicle stays in the list with index -1.
  selection_.ShowNodes(u"Route", u"Morning", u"V3,V2,,nobody,V2", false);
  ASSERT_EQ(selection_.Names().Count(), 5);
  EXPECT_EQ(selection_.Names()[0].Id, u"");  // the empty id between two commas stays, sorted first
  EXPECT_EQ(selection_.Names()[1].Id, u"V2");
  EXPECT_EQ(selection_.Names()[4].NodeIndex, -1);  // "nobody"
  EXPECT_FALSE(selection_.IsNodeShown(0));
  EXPECT_TRUE(selection_.IsNodeShown(2));
  EXPECT_TRUE(selection_.IsNodeShown(3));
  EXPECT_EQ(selection_.Names().Find(u"V2"), 1);  // the first of the equal ids

  selection_.SetSubgroup(IA_MOVING);
  EXPECT_TRUE(selection_.IsNodeShown(2));
  // V3 is still in the name list but stands still, so the subgroup removes it. V2 moves at 10 and
  // stays.
  EXPECT_FALSE(selection_.IsNodeShown(3));

  // Entries added later do not count while the list is there.
  selection_.AddEntry(IA_ALL_VEHICLES, 0, 0, 0, 0);
  EXPECT_FALSE(selection_.IsNodeShown(0));

  std::int32_t kind = -1;
  // The entry added above is stored and reported even though the name list decides what is shown.
  selection_.GetCriteria(&kind, nullptr, nullptr, nullptr);
  EXPECT_EQ(kind, IA_ALL_VEHICLES);
  // A new name list drops the entries made before it, so the kind goes back to 0.
  selection_.ShowNodes(nullptr, nullptr, u"V1", false);
  selection_.GetCriteria(&kind, nullptr, nullptr, nullptr);
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(selection_.FindFirstShownNode(), -1);
  // The index is past the four vehicles and the output pointers are null; both must be taken
  // without harm to the caller.
  EXPECT_FALSE(selection_.IsNodeShown(-1, 99, nullptr, nullptr));
}

// An entry keeps two forms: what was requested and what it comes down to. The range 4 to 5 covers
// only the leaf of V1, so the effective form is that one vehicle and the map can follow it, while
// the requested form stays a tree range so that the entry can still be removed by the values it
// was added with.
TEST_F(SelectionTest, ATreeRangeOfOneLeafBecomesThatVehicle) {
  MakeVehicles(3);
  MakeTree(3);
  selection_.ShowVehicles(IA_VEHICLE_TREE, 500, 4, 5, false);  // the leaf of V1
  // Slots are allocated ten at a time, so the size is 10 with a single entry in use.
  ASSERT_EQ(selection_.Entries().size(), 10u);
  const VehiclesOnMapEntry& entry = selection_.Entries()[0];
  EXPECT_EQ(entry.Effective.Kind, IA_ONE_VEHICLE);
  EXPECT_EQ(entry.Effective.NodeIndex, 1);
  EXPECT_EQ(entry.Requested.Kind, IA_VEHICLE_TREE);
  std::int32_t kind = 0, p2 = -1, p3 = -1;
  std::int64_t p1 = -1;
  selection_.GetCriteria(&kind, &p1, &p2, &p3);
  EXPECT_EQ(kind, IA_ONE_VEHICLE);
  EXPECT_EQ(p1, 1);
  EXPECT_EQ(selection_.GetFollowedNode(), 1);

  // With three vehicles the group spans 1 to 8. It holds more than one leaf, so it stays a tree
  // range and its criteria come back as they were given.
  selection_.ShowVehicles(IA_VEHICLE_TREE, 500, 1, 8, false);  // the group
  selection_.GetCriteria(&kind, &p1, &p2, &p3);
  EXPECT_EQ(kind, IA_VEHICLE_TREE);
  EXPECT_EQ(p1, 500);
  EXPECT_EQ(p3, 8);
  EXPECT_TRUE(selection_.IsNodeShown(2));
  EXPECT_EQ(selection_.FindFirstShownNode(), 0);
  selection_.ShowVehicles(IA_VEHICLE_TREE, 777, 1, 8, false);  // no such tree
  EXPECT_FALSE(selection_.IsNodeShown(0));
  EXPECT_EQ(selection_.FindFirstShownNode(), -1);
}

TEST_F(SelectionTest, EntriesAreAddedOnceAndRemovedByTheirRequestedValues) {
  MakeVehicles(3);
  MakeTree(3);
  selection_.AddEntry(IA_ONE_VEHICLE, 1, 0, 0, 0);
  // The same entry a second time and an entry of kind 0 are both ignored, so one remains in use.
  selection_.AddEntry(IA_ONE_VEHICLE, 1, 0, 0, 0);
  selection_.AddEntry(0, 0, 0, 0, 0);
  EXPECT_EQ(selection_.GetInUseCount(), 1);
  // AddEntry takes the vehicle index before the tree id, unlike ShowVehicles, where the tree id
  // comes straight after the kind. Each pass has a different right end and so makes its own entry:
  // 1 + 11 = 12, which no longer fits in ten slots and grows them to 20.
  for (int i = 0; i < 11; ++i) selection_.AddEntry(IA_VEHICLE_TREE, 0, 500, 1, 100 + i);
  EXPECT_EQ(selection_.GetInUseCount(), 12);
  EXPECT_EQ(selection_.Entries().size(), 20u);  // grown by ten twice
  selection_.RemoveEntry(IA_ONE_VEHICLE, 1, 0, 0, 0);
  EXPECT_EQ(selection_.GetInUseCount(), 11);
  // Removal only marks the slot with kind 0. The other entries don't move, so code that walks the
  // slots has to step over free ones.
  EXPECT_EQ(selection_.Entries()[0].Requested.Kind, 0);
  selection_.RemoveEntry(IA_ONE_VEHICLE, 1, 0, 0, 0);  // no match: unchanged
  EXPECT_EQ(selection_.GetInUseCount(), 11);
  selection_.AddEntry(IA_MOVING, 0, 0, 0, 0);  // takes the freed first slot
  EXPECT_EQ(selection_.Entries()[0].Requested.Kind, IA_MOVING);

  selection_.SetSubgroup(IA_STOPPING);
  // Kind 0 is not an entry to look for here but a request to clear everything, the subgroup
  // included.
  selection_.RemoveEntry(0, 0, 0, 0, 0);  // kind 0 empties the whole selection
  EXPECT_EQ(selection_.GetInUseCount(), 0);
  EXPECT_EQ(selection_.GetSubgroup(), IA_ALL_VEHICLES);

  selection_.AddGroup(501, IA_MOVING);
  EXPECT_EQ(selection_.GetInUseCount(), 1);
  EXPECT_EQ(selection_.GetSubgroup(), IA_MOVING);
  selection_.AddGroup(501, IA_STOPPING);  // the group is there: only the subgroup changes
  EXPECT_EQ(selection_.GetInUseCount(), 1);
  EXPECT_EQ(selection_.GetSubgroup(), IA_STOPPING);
  // An unusable group id changes nothing at all, so the subgroup passed along with it is not taken
  // either.
  selection_.AddGroup(999, IA_MOVING);
  EXPECT_EQ(selection_.GetSubgroup(), IA_STOPPING);
}

// The last argument asks for the map to move, yet there is nothing to show, so neither a repaint
// nor an event follows. Only the balloon is cleared, since it may belong to a vehicle that is no
// longer selected.
TEST_F(SelectionTest, ShowingNoVehicleEmptiesTheSelectionSilently) {
  MakeVehicles(2);
  selection_.ShowVehicles(IA_NO_VEHICLE, 0, 0, 0, true);
  EXPECT_EQ(selection_.GetInUseCount(), 0);
  EXPECT_FALSE(selection_.IsNodeShown(0));
  EXPECT_EQ(pane_.invalidations, 0);
  EXPECT_TRUE(events_.Calls.empty());
  EXPECT_EQ(list_.balloonClears, 1);
}

TEST_F(SelectionTest, SelectingTheSameVehicleAgainZoomsInByTwo) {
  MakeVehicles(2);
  list_.rows = 2;
  screen_.SetView(8, 29.0, 41.0);
  selection_.ShowVehicles(IA_ONE_VEHICLE, 1, 0, 0, true);
  EXPECT_EQ(screen_.Zoom, 8);  // the larger of the current zoom and 6
  // All list rows are cleared first and then row 1 is set, so a row marked earlier doesn't stay
  // marked.
  EXPECT_EQ(list_.allStates.back(), 0);
  EXPECT_EQ(list_.rowStates.back(), (std::pair<int, int>{1, 1}));
  selection_.ShowVehicles(IA_ONE_VEHICLE, 1, 0, 0, true);
  // Selecting the vehicle that is already selected adds two to the zoom, 8 + 2 = 10.
  EXPECT_EQ(screen_.Zoom, 10);
  const int levels = screen_.GetZoomLevelCount();
  // From here a step of two would reach the number of levels itself, which is past the last valid
  // index, so the zoom stops one below it.
  screen_.SetView(levels - 2, 29.0, 41.0);
  selection_.ShowVehicles(IA_ONE_VEHICLE, 1, 0, 0, true);
  EXPECT_EQ(screen_.Zoom, levels - 1);  // one step below the top
  EXPECT_EQ(events_.Texts("FireDisplayPLOGForNode").back(), "FireDisplayPLOGForNode(1)");
  EXPECT_EQ(events_.Count("FireSetVehiclesOnMapText"), 3);
  EXPECT_EQ(list_.refilters, 3);
}

// The return value and the repaint flag depend on whether the reporting vehicle is shown. When a
// single vehicle is selected, the view also moves to keep it in sight; for broader kinds it only
// asks for a repaint.
TEST_F(SelectionTest, TrackNodeFollowsOneVehicleAndRepaintsForShownOnes) {
  MakeVehicles(3);
  selection_.ShowVehicles(IA_ONE_VEHICLE, 1, 0, 0, false);
  bool repaint = false;
  Node(1).State.LatestReport.Longitude = 35.0;  // far outside the view
  EXPECT_TRUE(selection_.TrackNode(1, &repaint));
  EXPECT_TRUE(repaint);
  EXPECT_NEAR(screen_.CenterLon, 35.0, 1e-6);
  // The flag is cleared before each call, so a true value can come only from the call that
  // follows.
  repaint = false;
  // Vehicle 2 is not the selected one, so its report must neither move the view nor cause a
  // repaint.
  EXPECT_FALSE(selection_.TrackNode(2, &repaint));
  EXPECT_FALSE(repaint);

  selection_.ShowVehicles(IA_MOVING, 0, 0, 0, false);
  Node(2).State.LatestReport.Speed = 30;
  repaint = false;
  EXPECT_TRUE(selection_.TrackNode(2, &repaint));
  EXPECT_TRUE(repaint);
  repaint = false;
  EXPECT_FALSE(selection_.TrackNode(0, &repaint));
  EXPECT_FALSE(repaint);
  selection_.ShowVehicles(IA_NO_VEHICLE, 0, 0, 0, false);
  // With nothing selected, no vehicle is tracked.
  EXPECT_FALSE(selection_.TrackNode(0, &repaint));
}

TEST_F(SelectionTest, DescriptionNamesTheSelectionAndCutsLongDetails) {
  MakeVehicles(2);
  MakeTree(2);
  WCHAR title[kDescriptionCapacity] = {};
  WCHAR detail[kDescriptionCapacity] = {};
  selection_.ShowVehicles(IA_ONE_VEHICLE, 1, 0, 0, false);
  selection_.GetDescription(title, kDescriptionCapacity, detail, kDescriptionCapacity);
  EXPECT_EQ(std::u16string(title), GetText(54));
  EXPECT_EQ(std::u16string(detail), u"Car 1");

  selection_.ShowVehicles(IA_VEHICLE_TREE, 500, 1, 6, false);
  selection_.SetSubgroup(IA_MOVING);
  selection_.GetDescription(title, kDescriptionCapacity, detail, kDescriptionCapacity);
  EXPECT_EQ(std::u16string(title), GetText(318));
  // The subgroup is named first and the group after it, with a comma and a blank between.
  EXPECT_EQ(std::u16string(detail), std::u16string(GetText(329)) + u", Fleet");

  const std::u16string longName(300, u'x');
  selection_.ShowNodes(nullptr, longName.c_str(), u"V0", false);
  selection_.GetDescription(title, kDescriptionCapacity, detail, kDescriptionCapacity);
  EXPECT_EQ(std::u16string(title), GetText(318));
  const std::u16string cut(detail);
  // A name of 300 characters is cut to 199, of which 196 are kept and three are the dots.
  ASSERT_EQ(cut.size(), 199u);
  EXPECT_EQ(cut.substr(196), u"...");

  // An empty title is treated like the null one above and gets the general text 318; the detail is
  // then the name alone.
  selection_.ShowNodes(u"", u"Team", u"V0", false);
  selection_.GetDescription(title, kDescriptionCapacity, detail, kDescriptionCapacity);
  EXPECT_EQ(std::u16string(title), GetText(318));
  EXPECT_EQ(std::u16string(detail), u"Team");
  EXPECT_EQ(events_.Texts("FireSetVehiclesOnMapText").back(), "FireSetVehiclesOnMapText(\"" +
                                                                  RecordingEventSource::Utf8(GetText(318)) +
                                                                  "\", \"Team\")");
}

// The view must take in the outermost vehicles, here at 28.0 and 30.0, so its centre lands near
// 29.0. Vehicle 1 lies between them and doesn't widen it. When no vehicle matches, the result is
// -1.
TEST_F(SelectionTest, ZoomToFitCoversTheSelectedVehicles) {
  MakeVehicles(3);
  Node(0).State.LatestReport.Longitude = 28.0;
  Node(2).State.LatestReport.Longitude = 30.0;
  selection_.ShowVehicles(IA_ALL_VEHICLES, 0, 0, 0, false);
  EXPECT_EQ(selection_.ZoomToFit(), 0);
  EXPECT_TRUE(screen_.IsInView(28.0, 41.0, 0, 0));
  EXPECT_TRUE(screen_.IsInView(30.0, 41.0, 0, 0));
  EXPECT_NEAR(screen_.CenterLon, 29.0, 0.05);
  selection_.ShowVehicles(IA_EMERGENCY, 0, 0, 0, false);
  EXPECT_EQ(selection_.ZoomToFit(), -1);
}

TEST_F(SelectionTest, VehiclesAtAPointAreTakenFromASquareBox) {
  MakeVehicles(3);
  selection_.ShowVehicles(IA_ALL_VEHICLES, 0, 0, 0, false);
  // This is where the fixture puts vehicle 1, so a box of two pixels finds it and not its
  // neighbours.
  const int x = screen_.LongitudeToX(29.001);
  const int y = screen_.LatitudeToY(41.0);
  CNode* found[4] = {};
  const int near = selection_.GetVehiclesAtPoint(x, y, 2, found, 4);
  ASSERT_EQ(near, 1);
  EXPECT_EQ(found[0], &Node(1));
  // The box takes in all three vehicles, but the search stops when the caller's array is full.
  // Without an array nothing is written and the count is 0.
  EXPECT_EQ(selection_.GetVehiclesAtPoint(x, y, 1000, found, 2), 2);  // stops at the maximum
  EXPECT_EQ(selection_.GetVehiclesAtPoint(x, y, 1000, nullptr, 2), 0);
}

TEST_F(SelectionTest, TheCountIsPostedOnlyWhenItChangesOrIsForced) {
  ASSERT_TRUE(CG::CreateHiddenWindow(nullptr));
  MSG message{};
  // Empties the queue of this one message and returns the last count posted, or -1 when none was
  // waiting. The filter leaves other messages alone.
  auto posted = [&] {
    int last = -1;
    while (PeekMessageW(&message, CG::HiddenWindow.load(), HWM_VEHICLES_ON_MAP, HWM_VEHICLES_ON_MAP, PM_REMOVE)) {
      last = static_cast<int>(message.lParam);
    }
    return last;
  };
  selection_.PostShownCount(4);
  EXPECT_EQ(posted(), 4);
  // The same count again must not post, as the hidden window has already been told.
  selection_.PostShownCount(4);
  EXPECT_EQ(posted(), -1);
  selection_.SetForcePost();
  selection_.PostShownCount(4);
  EXPECT_EQ(posted(), 4);
  // The message carries its sender as a pointer to the interface. The cast comes first because the
  // address of a base class may differ from that of the whole object, and the receiver gets only
  // the number.
  EXPECT_EQ(message.wParam, reinterpret_cast<WPARAM>(static_cast<IDrovikanEventSource*>(&events_)));
  CG::DestroyHiddenWindow();
}

}  // namespace
