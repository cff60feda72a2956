// The shown-vehicle, list and screen members of the control, called by name as a script host
// calls them, on the control's first screen over a small vehicle table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/drovikan.h"
#include "support/controlfixture.h"
#include "core/global.h"
#include "core/inisettings.h"
#include "core/texttable.h"
#include "core/units.h"
#include "map/mapmanager.h"
#include "platform/com/bstr.h"
#include "platform/com/variant.h"
#include "platform/win/module.h"
#include "mapobjects/sessionbinding.h"
#include "mapobjects/sessiontables.h"
#include "session/connection.h"
#include "session/sessiontest.h"
#include "session/vehicletables.h"
#include "ui/tabmanager.h"
#include "ui/tabscreen.h"

namespace {

// The call in the initializer is what counts: it runs during static initialization, before the
// first test starts. The pointer is only kept and not read, hence maybe_unused.
[[maybe_unused]] ControlFixture::Environment* g_environment = ControlFixture::AddEnvironment();

// Fixture for the tests by member name. Each test starts with vehicles V0 to V2, captioned Car 0
// to Car 2, one tree with root 500 holding the group 501, and a new control. A test acts through
// Call, as a host would, and then reads the result from the control's screens. The vehicle tables,
// the map manager, the INI settings and the units are shared by the whole process, and SetUp and
// TearDown reset just the first two. A test that changes settings, units or map objects has to put
// them back itself.
class VehicleMembersTest : public ::testing::Test {
 protected:
  // Fills the global tables first and creates the control last, so its first screen starts over a
  // table that already holds the three vehicles. A failed ASSERT here makes gtest skip the test
  // body, but TearDown still runs.
  void SetUp() override {
    GetMapManager().ClearAll();
    GetVehicleTables().Reset();
    NodeTable& nodes = GetVehicleTables().Nodes;
    ASSERT_TRUE(nodes.Reset(3));
    // For i = 2 this gives the id V2 and the name Car 2. The suffix is a single character counted
    // up from '0', so the scheme holds for at most ten vehicles.
    for (int i = 0; i < 3; ++i) {
      CNode& node = *nodes.Get(i);
      node.VehicleId = u"V" + std::u16string(1, static_cast<char16_t>(u'0' + i));
      node.DisplayName = u"Car " + std::u16string(1, static_cast<char16_t>(u'0' + i));
    }
    // Has to follow the loop: built earlier, the index would be made before the entries had their
    // ids and names.
    nodes.BuildNameIndex();
    VehicleTree tree;
    tree.RootId = 500;
    VehicleTreeEntry group;
    group.Id = 501;
    group.Kind = 'g';
    // The tests pass this same pair, 1 and 4, as lft and rgt when they name the group by its
    // criteria, and ShowVTGroup must turn the id 501 back into it. Change the values here and
    // those calls have to change too.
    group.LeftBound = 1;
    group.RightBound = 4;
    std::u16string name = u"Fleet";
    std::copy(name.begin(), name.end(), group.Name);
    tree.Entries.push_back(group);
    GetVehicleTables().Trees.push_back(tree);
    ASSERT_EQ(CreateComInstance<CDrovikan>(IDrovikan::kIid, object_.PutVoid()), S_OK);
    // A borrowed pointer to the object that object_ owns, valid until TearDown resets object_. The
    // downcast holds because the object was created as a CDrovikan just above.
    control_ = static_cast<CDrovikan*>(object_.Get());
  }
  // Lets go of the control before emptying the tables, so the vehicles are still there while the
  // control shuts down.
  void TearDown() override {
    object_.Reset();
    GetVehicleTables().Reset();
    GetMapManager().ClearAll();
  }

  // Arguments are listed in the order the member declares them. A property put passes its new
  // value as the one argument together with DISPATCH_PROPERTYPUT. The HRESULT is handed back for
  // the caller to check, so a test whose later steps depend on the call wraps it in ASSERT_EQ.
  HRESULT Call(const char16_t* name, std::vector<Variant> declared, VARIANT* result = nullptr,
               WORD flags = DISPATCH_METHOD) {
    return ControlFixture::CallByName(*control_, name, flags, std::move(declared), result);
  }
  // Uses EXPECT because gtest's ASSERT macros need a function returning void. It reads lVal, so it
  // suits members whose value is a 32-bit integer.
  LONG GetLong(const char16_t* name) {
    Variant result;
    EXPECT_EQ(Call(name, {}, &result, DISPATCH_PROPERTYGET), S_OK);
    return result.lVal;
  }
  // Looks up the current screen on every call, so after a tab switch it gives the new tab's
  // selection. A reference kept from before the switch would still mean the old tab.
  VehiclesOnMap& Selection() { return control_->CurrentScreen()->Vehicles(); }
  // Builds the seven arguments shared by AddToShowVehicles and RemoveFromShowVehicles; root goes
  // as a 64-bit value, the other numbers as 32-bit ones. Fields a kind doesn't need are 0: vehicle
  // 2 is (IA_ONE_VEHICLE, 2, 0, 0, 0), the group is (IA_VEHICLE_TREE, 0, 500, 1, 4), each followed
  // by the subgroup.
  std::vector<Variant> Criteria(LONG kind, LONG node, LONGLONG root, LONG lft, LONG rgt, LONG subgroup) {
    return {Variant::I4(kind), Variant::I4(node), Variant::I8(root), Variant::I4(lft), Variant::I4(rgt),
            Variant::I4(subgroup), Variant::Bool(false)};
  }

  // The owning reference; control_ points at the same object and must not be used after this is
  // reset.
  ComPtr<IDrovikan> object_;
  CDrovikan* control_ = nullptr;
};

TEST_F(VehicleMembersTest, TheFirstScreenShowsEveryVehicleFromTheStart) {
  ASSERT_NE(control_->CurrentScreen(), nullptr);
  EXPECT_EQ(GetLong(u"VehiclesOnMap"), IA_ALL_VEHICLES);
  // The count is of criteria, not vehicles: three vehicles are in the table, but the single
  // all-vehicles entry covers them.
  EXPECT_EQ(Selection().GetInUseCount(), 1);
}

TEST_F(VehicleMembersTest, ShowVehiclesSelectsAndCaptionsTheTab) {
  // For IA_ONE_VEHICLE the 64-bit argument is the vehicle's index in the node table, so 2 means
  // V2, and the tab takes its display name, Car 2.
  ASSERT_EQ(Call(u"ShowVehicles", {Variant::I4(IA_ONE_VEHICLE), Variant::I8(2), Variant::I4(0), Variant::I4(0),
                                   Variant::Bool(false)}),
            S_OK);
  EXPECT_EQ(GetLong(u"VehiclesOnMap"), IA_ONE_VEHICLE);
  EXPECT_EQ(Selection().GetFollowedNode(), 2);
  TabManager* tabs = control_->GetTabContainer();
  EXPECT_EQ(std::u16string(tabs->Caption(tabs->CurrentTab()).Caption), u"Car 2");

  // The vehicles are named by id in one comma-separated text, and the second text becomes the
  // tab's caption.
  ASSERT_EQ(Call(u"ShowNodes", {Variant::Text(u"Route"), Variant::Text(u"Morning"), Variant::Text(u"V0,V1"),
                                Variant::Bool(false)}),
            S_OK);
  // A list of named vehicles belongs to no kind, so the property reads 0.
  EXPECT_EQ(GetLong(u"VehiclesOnMap"), 0);
  EXPECT_EQ(std::u16string(tabs->Caption(tabs->CurrentTab()).Caption), u"Morning");
}

TEST_F(VehicleMembersTest, AddAndRemoveTheSameCriteriaOnce) {
  // A new screen already holds the all-vehicles entry, so the selection is emptied first. Without
  // this the counts below would not start from 0.
  Call(u"ShowVehicles", {Variant::I4(IA_NO_VEHICLE), Variant::I8(0), Variant::I4(0), Variant::I4(0), Variant::Bool(false)});
  ASSERT_EQ(Call(u"AddToShowVehicles", Criteria(IA_VEHICLE_TREE, 0, 500, 1, 4, IA_MOVING)), S_OK);
  // Adding the same criteria again succeeds but makes no second entry, so the count stays at 1.
  ASSERT_EQ(Call(u"AddToShowVehicles", Criteria(IA_VEHICLE_TREE, 0, 500, 1, 4, IA_MOVING)), S_OK);
  EXPECT_EQ(Selection().GetInUseCount(), 1);
  EXPECT_EQ(GetLong(u"VehiclesOnMapSubGroup"), IA_MOVING);
  // The entry was added with IA_MOVING and is removed with subgroup 0, so the subgroup plays no
  // part in finding the entry to remove.
  ASSERT_EQ(Call(u"RemoveFromShowVehicles", Criteria(IA_VEHICLE_TREE, 0, 500, 1, 4, 0)), S_OK);
  EXPECT_EQ(Selection().GetInUseCount(), 0);
  EXPECT_EQ(GetLong(u"VehiclesOnMapSubGroup"), IA_MOVING);  // only kind 0 resets the subgroup
  // Kind 0 empties the whole selection, whatever it holds.
  ASSERT_EQ(Call(u"AddToShowVehicles", Criteria(IA_VEHICLE_TREE, 0, 500, 1, 4, IA_MOVING)), S_OK);
  // A different kind makes a second entry, so the clearing below is tried on more than one.
  ASSERT_EQ(Call(u"AddToShowVehicles", Criteria(IA_ONE_VEHICLE, 2, 0, 0, 0, IA_MOVING)), S_OK);
  ASSERT_EQ(Selection().GetInUseCount(), 2);
  ASSERT_EQ(Call(u"RemoveFromShowVehicles", Criteria(0, 0, 0, 0, 0, 0)), S_OK);
  EXPECT_EQ(Selection().GetInUseCount(), 0);
  EXPECT_EQ(GetLong(u"VehiclesOnMapSubGroup"), IA_ALL_VEHICLES);

  // Here the group's id is enough; the caller gives no root or bounds, unlike with
  // AddToShowVehicles.
  ASSERT_EQ(Call(u"AddGroupToShowVehicles", {Variant::I8(501), Variant::I4(IA_STOPPING), Variant::Bool(false)}), S_OK);
  EXPECT_EQ(Selection().GetInUseCount(), 1);
  EXPECT_EQ(GetLong(u"VehiclesOnMapSubGroup"), IA_STOPPING);
  // IA_ONE_VEHICLE is not taken as a subgroup. The call still returns S_OK, and the subgroup falls
  // back to IA_ALL_VEHICLES instead of staying at IA_STOPPING.
  ASSERT_EQ(Call(u"SetVehiclesOnMapSubGroup", {Variant::I4(IA_ONE_VEHICLE), Variant::Bool(false)}), S_OK);
  EXPECT_EQ(GetLong(u"VehiclesOnMapSubGroup"), IA_ALL_VEHICLES);
}

TEST_F(VehicleMembersTest, ARouteHistoryScreenSendsTheSelectionToTheFirstTab) {
  TabManager* tabs = control_->GetTabContainer();
  TabScreen* first = control_->CurrentScreen();
  TabScreen* second = tabs->AddTab(control_->EventSource(), control_, u"Second");
  ASSERT_NE(second, nullptr);
  tabs->SelectTab(1);
  ASSERT_EQ(control_->CurrentScreen(), second);
  // Online mode 0 turns the second tab into a route-history screen. ShowVehicles is then called
  // while that tab is current, yet the first tab must receive the selection and become the current
  // one.
  second->SetOnlineMode(0);
  ASSERT_EQ(Call(u"ShowVehicles", {Variant::I4(IA_MOVING), Variant::I8(0), Variant::I4(0), Variant::I4(0),
                                   Variant::Bool(false)}),
            S_OK);
  EXPECT_EQ(tabs->CurrentTab(), 0);
  std::int32_t kind = 0;
  // Outputs the caller doesn't need may be null.
  first->Vehicles().GetCriteria(&kind, nullptr, nullptr, nullptr);
  EXPECT_EQ(kind, IA_MOVING);
  // For a kind such as IA_MOVING the caption comes from the text table, not from a vehicle's name.
  // Comparing with GetText keeps the check independent of the wording.
  EXPECT_EQ(std::u16string(tabs->Caption(0).Caption), GetText(329));
}

TEST_F(VehicleMembersTest, ShowVTGroupFindsTheGroupOrReturnsToTheInitialScreen) {
  // From the id 501 alone the control must find the tree and the group's range, giving kind
  // IA_VEHICLE_TREE, root 500 and right bound 4.
  ASSERT_EQ(Call(u"ShowVTGroup", {Variant::I8(501)}), S_OK);
  std::int32_t kind = 0, lft = 0, rgt = 0;
  std::int64_t root = 0;
  Selection().GetCriteria(&kind, &root, &lft, &rgt);
  EXPECT_EQ(kind, IA_VEHICLE_TREE);
  EXPECT_EQ(root, 500);
  EXPECT_EQ(rgt, 4);
  MapScreen& map = control_->CurrentScreen()->GetMapScreen();
  // Moves the map to a known place first, so that a return to the initial view shows as a changed
  // centre.
  map.SetView(14, 10.0, 10.0);
  // No tree holds a group 999. The call still succeeds, and the map leaves longitude 10; the test
  // doesn't fix where it goes.
  ASSERT_EQ(Call(u"ShowVTGroup", {Variant::I8(999)}), S_OK);
  EXPECT_NE(map.CenterLon, 10.0);
}

TEST_F(VehicleMembersTest, ColumnSwitchesKeepToTheColumnRange) {
  Variant visible;
  // Column 84 lies outside the range: asking about it gives false, and switching it on returns
  // S_OK but leaves the columns as they were.
  ASSERT_EQ(Call(u"IsOnlineListViewColumnVisible", {Variant::I4(84)}, &visible), S_OK);
  EXPECT_EQ(visible.boolVal, VARIANT_FALSE);
  // A full copy, not a reference, so it can serve both for the comparison and for putting the
  // settings back at the end.
  const IniSettings before = GetIniSettings();
  ASSERT_EQ(Call(u"ShowOnlineListViewColumn", {Variant::I4(84), Variant::Bool(true)}), S_OK);
  EXPECT_EQ(GetIniSettings().OnlineColumns, before.OnlineColumns);

  ASSERT_EQ(Call(u"ShowOnlineVehicleLabel", {Variant::I4(COL_LICENSE_PLATE), Variant::Bool(true)}), S_OK);
  // A switch made by the host is recorded in a separate SetByHost array besides the column values,
  // which is why both arrays are restored at the end.
  EXPECT_EQ(GetIniSettings().MapLabelColumnsSetByHost[COL_LICENSE_PLATE], 1);
  ASSERT_EQ(Call(u"IsOnlineVehicleLabelVisible", {Variant::I4(COL_LICENSE_PLATE)}, &visible), S_OK);
  EXPECT_EQ(visible.boolVal, VARIANT_TRUE);
  ASSERT_EQ(Call(u"ShowRouteHistoryListViewColumn", {Variant::I4(COL_SPEED), Variant::Bool(false)}), S_OK);
  ASSERT_EQ(Call(u"IsRouteHistoryListViewColumnVisible", {Variant::I4(COL_SPEED)}, &visible), S_OK);
  EXPECT_EQ(visible.boolVal, VARIANT_FALSE);
  GetIniSettings().MapLabelColumns = before.MapLabelColumns;
  GetIniSettings().MapLabelColumnsSetByHost = before.MapLabelColumnsSetByHost;
  GetIniSettings().RHListColumns = before.RHListColumns;
  GetIniSettings().RHListColumnsSetByHost = before.RHListColumnsSetByHost;
}

// A column the host switched on reaches the list only with its rebuild, which keeps the sorted
// column and direction while it is still shown, else sorts by the first sortable one ascending.
TEST_F(VehicleMembersTest, RefreshOnlineListViewRebuildsTheListWithTheHostsColumns) {
  const IniSettings before = GetIniSettings();
  IniSettings::Columns columns{};
  // Starts from three known columns with the licence plate off, so its later appearance can only
  // come from the host's switch.
  columns[COL_ICON] = columns[COL_VEHICLE] = columns[COL_DATETIME] = 1;
  GetIniSettings().OnlineColumns = columns;
  OnlineListView& list = control_->CurrentScreen()->OnlineListPane();
  list.Refresh();
  // ColumnIndex turns a column id into its place in the table, or -1 when the list doesn't have
  // it. A rebuild can move columns, so the places are looked up again after each one.
  const int date = list.ColumnIndex(COL_DATETIME);
  ASSERT_GE(date, 0);
  // Clears the other marks so that exactly one column is sorted. Descending is chosen because the
  // fallback is ascending, so a kept direction can be told from a reset one.
  for (ListViewColumn& column : list.Table.Columns) column.Sorted = false;
  list.Table.Columns[static_cast<size_t>(date)].Sorted = true;
  list.SortDirection = kSortDescending;

  ASSERT_EQ(Call(u"ShowOnlineListViewColumn", {Variant::I4(COL_LICENSE_PLATE), Variant::Bool(true)}), S_OK);
  // The setting has changed, but the table is still the one built before it.
  EXPECT_EQ(list.ColumnIndex(COL_LICENSE_PLATE), -1);
  ASSERT_EQ(Call(u"RefreshOnlineListView", {}), S_OK);
  EXPECT_GE(list.ColumnIndex(COL_LICENSE_PLATE), 0);
  EXPECT_EQ(list.Table.RowCount, 3);
  ASSERT_GE(list.SortedColumn(), 0);
  EXPECT_EQ(list.Table.Columns[static_cast<size_t>(list.SortedColumn())].Column, COL_DATETIME);
  EXPECT_EQ(list.SortDirection, kSortDescending);

  // Now the sorted column itself goes. The sort moves to COL_VEHICLE, although COL_ICON is shown
  // as well, and the direction returns to ascending.
  ASSERT_EQ(Call(u"ShowOnlineListViewColumn", {Variant::I4(COL_DATETIME), Variant::Bool(false)}), S_OK);
  ASSERT_EQ(Call(u"RefreshOnlineListView", {}), S_OK);
  EXPECT_EQ(list.ColumnIndex(COL_DATETIME), -1);
  EXPECT_EQ(list.SortedColumn(), list.ColumnIndex(COL_VEHICLE));
  EXPECT_EQ(list.SortDirection, kSortAscending);
  GetIniSettings().OnlineColumns = before.OnlineColumns;
  GetIniSettings().OnlineColumnsSetByHost = before.OnlineColumnsSetByHost;
}

// The host's route-history column switch reaches the current screen's route-history list at once.
TEST_F(VehicleMembersTest, ARouteHistoryColumnSwitchShowsOrHidesTheListsColumn) {
  const IniSettings before = GetIniSettings();
  RouteHistoryListView& list = control_->CurrentScreen()->RouteHistoryListPane();
  static const RouteHistory::UnitTitleArray titles{};
  // Builds the columns first, since ColumnIndex can find nothing in a table that has none. Empty
  // unit titles will do, as only visibility is checked.
  list.RebuildTable(titles);
  // This place stays good for the whole test: the switch flips the column's Visible flag and
  // leaves the column in the table, unlike the online list, where a hidden column drops out.
  const int speed = list.ColumnIndex(COL_SPEED);
  ASSERT_GE(speed, 0);
  ASSERT_TRUE(list.Table.Columns[static_cast<size_t>(speed)].Visible);
  ASSERT_EQ(Call(u"ShowRouteHistoryListViewColumn", {Variant::I4(COL_SPEED), Variant::Bool(false)}), S_OK);
  EXPECT_FALSE(list.Table.Columns[static_cast<size_t>(speed)].Visible);
  EXPECT_TRUE(list.Table.LayoutDirty);
  ASSERT_EQ(Call(u"ShowRouteHistoryListViewColumn", {Variant::I4(COL_SPEED), Variant::Bool(true)}), S_OK);
  EXPECT_TRUE(list.Table.Columns[static_cast<size_t>(speed)].Visible);
  GetIniSettings().RHListColumns = before.RHListColumns;
  GetIniSettings().RHListColumnsSetByHost = before.RHListColumnsSetByHost;
}

// Choosing vehicles (ShowVehicles, AddToShowVehicles) shows every map object again; ShowNodes
// leaves the host's ShowMapObjects list alone.
TEST_F(VehicleMembersTest, ChoosingVehiclesReleasesTheShownMapObjectsList) {
  MapObjects::MapObjectStore& store = MapObjects::GetSessionTables().Store;
  MapObjects::MapObjectData data;
  data.Name = u"Depot";
  data.CentreLongitude = 29.0;
  data.CentreLatitude = 41.0;
  data.Id = 10;
  // The return value is the object's place in the store, which GetAt takes. It is not the id:
  // SetVisibleFromList goes by the ids 10 and 11.
  const int depot = store.AddOrUpdate(-1, data, MapObjects::PointListArray{}, false);
  data.Id = 11;
  data.Name = u"Yard";
  const int yard = store.AddOrUpdate(-1, data, MapObjects::PointListArray{}, false);
  ASSERT_GE(depot, 0);
  ASSERT_GE(yard, 0);
  // Hides Yard by listing only Depot's id, and checks that it worked, so a later Visible of 1 must
  // come from the call under test.
  auto showOnlyDepot = [&] {
    const LONGLONG ids[] = {10};
    store.SetVisibleFromList(ids, 1);
    ASSERT_EQ(store.GetAt(yard)->Visible, 0);
  };
  showOnlyDepot();
  ASSERT_EQ(Call(u"ShowNodes", {Variant::Text(u""), Variant::Text(u""), Variant::Text(u"V0"), Variant::Bool(false)}),
            S_OK);
  EXPECT_EQ(store.GetAt(yard)->Visible, 0);
  ASSERT_EQ(Call(u"ShowVehicles", {Variant::I4(IA_ALL_VEHICLES), Variant::I8(0), Variant::I4(0), Variant::I4(0),
                                   Variant::Bool(false)}),
            S_OK);
  EXPECT_EQ(store.GetAt(yard)->Visible, 1);
  // ShowVehicles has just shown Yard again, so it must be hidden once more, or the next check
  // would pass without AddToShowVehicles doing anything.
  showOnlyDepot();
  ASSERT_EQ(Call(u"AddToShowVehicles", Criteria(IA_ONE_VEHICLE, 1, 0, 0, 0, 0)), S_OK);
  EXPECT_EQ(store.GetAt(yard)->Visible, 1);
  // The store belongs to the session and TearDown doesn't empty it, so the two objects would
  // otherwise remain for later tests.
  store.FreeAll();
}

// On a route-history screen ZoomToFit fits the map to the route's points.
TEST_F(VehicleMembersTest, ZoomToFitOnARouteHistoryScreenFitsTheRoute) {
  TabScreen* screen = control_->CurrentScreen();
  screen->SetOnlineMode(0);
  RouteHistory::RouteHistoryDownload& history = screen->RouteHistoryData();
  // The rows go in between BeginUpdate, which is given their number, and EndUpdate. RowNumber
  // counts from 1.
  history.BeginUpdate(2);
  for (int i = 0; i < 2; ++i) {
    RouteHistory::HostRowValues v;
    v.RowNumber = i + 1;
    v.Node = u"V1";
    v.PacketCode = u"SPD2";
    v.UtcTime = SYSTEMTIME{2026, 12, 2, 1, 10, static_cast<WORD>(i), 0, 0};
    v.LocalTime = v.UtcTime;
    // The points lie at 33.00 and 33.02 on the same latitude, so the middle of the route is 33.01,
    // 39.0, the centre expected below.
    v.Longitude = 33.0 + i * 0.02;
    v.Latitude = 39.0;
    history.AddRow(v);
  }
  history.EndUpdate();
  MapScreen& map = screen->GetMapScreen();
  // The map is given a size before the fit, and a view far from the route, so the centre can only
  // match if ZoomToFit moves it.
  map.SetClientRect(RECT{0, 0, 600, 400});
  map.SetView(8, 20.0, 50.0);
  ASSERT_EQ(Call(u"ZoomToFit", {}), S_OK);
  EXPECT_NEAR(map.CenterLon, 33.01, 0.01);
  EXPECT_NEAR(map.CenterLat, 39.0, 0.01);
  screen->SetOnlineMode(-1);
}

// A new speed or distance unit reaches the online list's column titles.
TEST_F(VehicleMembersTest, AUnitChangeRetitlesTheOnlineListsColumns) {
  const IniSettings before = GetIniSettings();
  const UnitSettings units = CG::Units;
  IniSettings::Columns columns{};
  columns[COL_VEHICLE] = columns[COL_SPEED] = columns[COL_ODOMETER] = 1;
  GetIniSettings().OnlineColumns = columns;
  OnlineListView& list = control_->CurrentScreen()->OnlineListPane();
  list.Refresh();
  // Looks the column up anew and copies its title, so a title taken before a unit change can be
  // compared with the later one. The column must be in the list, since a missing one gives the
  // index -1.
  auto title = [&](int column) {
    return std::u16string(list.Table.Columns[static_cast<size_t>(list.ColumnIndex(column))].Title);
  };
  const std::u16string kmTitle = title(COL_ODOMETER);
  // Two different units are tried, so whichever was set before, at least one of the calls is a
  // real change.
  for (int unit : {1, 2}) {
    ASSERT_EQ(Call(u"SpeedUnit", {Variant::I4(unit)}, nullptr, DISPATCH_PROPERTYPUT), S_OK);
    EXPECT_EQ(title(COL_SPEED), std::u16string(GetText(358)) + u" (" + GetSpeedUnitName(unit) + u")");
  }
  // Picks a unit other than the current one: 2 becomes 1, and anything else becomes 2. Setting the
  // same unit again would leave the title equal to kmTitle.
  ASSERT_EQ(Call(u"DistanceUnit", {Variant::I4(units.distanceUnit == 2 ? 1 : 2)}, nullptr, DISPATCH_PROPERTYPUT), S_OK);
  EXPECT_NE(title(COL_ODOMETER), kmTitle);
  EXPECT_TRUE(list.Table.LayoutDirty);
  CG::Units = units;
  GetIniSettings().OnlineColumns = before.OnlineColumns;
}

TEST_F(VehicleMembersTest, ViewModeIsTheCurrentScreens) {
  // Sets two different modes in turn, so a getter that returned a fixed value would fail one of
  // the checks.
  ASSERT_EQ(Call(u"ViewMode", {Variant::I4(kViewModeHybrid)}, nullptr, DISPATCH_PROPERTYPUT), S_OK);
  EXPECT_EQ(GetLong(u"ViewMode"), kViewModeHybrid);
  ASSERT_EQ(Call(u"ViewMode", {Variant::I4(kViewModeMap)}, nullptr, DISPATCH_PROPERTYPUT), S_OK);
  EXPECT_EQ(GetLong(u"ViewMode"), kViewModeMap);
}

}  // namespace

namespace {

TEST_F(VehicleMembersTest, ANewScreenForAVehicleShowsItAndIsNamedAfterIt) {
  TabManager* tabs = control_->GetTabContainer();
  // Called on the event source directly, not by name. The control starts with one tab, so the new
  // one is at index 1, and it takes the display name of node 1.
  control_->EventSource()->ShowNodeInNewScreen(IA_ONE_VEHICLE, 1, 0, 0, 12, 29.0, 41.0, nullptr);
  ASSERT_EQ(tabs->Count(), 2);
  EXPECT_EQ(std::u16string(tabs->Caption(1).Caption), u"Car 1");
  TabScreen* screen = tabs->Tab(1)->First();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->Vehicles().GetFollowedNode(), 1);
  // This call changes the selection of the current screen in place instead of adding a tab.
  control_->EventSource()->ShowNodeInCurrentTab(IA_MOVING, 0, 0, 0, 12, 29.0, 41.0, nullptr);
  std::int32_t kind = 0;
  control_->CurrentScreen()->Vehicles().GetCriteria(&kind, nullptr, nullptr, nullptr);
  EXPECT_EQ(kind, IA_MOVING);
}

}  // namespace

// A route history chosen from a vehicle's menu opens its tab and asks for that vehicle's period.
TEST_F(VehicleMembersTest, ARouteHistoryScreenOpenedForAVehicleAsksForItsPeriod) {
  control_->EventSource()->OpenRouteHistoryScreen(u"V1", 2026, 12, 28, 9, 30, 2026, 12, 29, 23, 59, nullptr);
  TabScreen* screen = control_->CurrentScreen();
  ASSERT_NE(screen, nullptr);
  const RouteHistory::RouteHistoryDownload& history = screen->RouteHistoryData();
  EXPECT_EQ(history.GetQueryVehicle(), u"V1");
  const SYSTEMTIME start = history.GetQueryStart();
  const SYSTEMTIME end = history.GetQueryEnd();
  // Compares year to minute, the parts the call was given, and leaves the other SYSTEMTIME fields
  // out.
  EXPECT_EQ(std::vector<int>({start.wYear, start.wMonth, start.wDay, start.wHour, start.wMinute}),
            std::vector<int>({2026, 12, 28, 9, 30}));
  EXPECT_EQ(std::vector<int>({end.wYear, end.wMonth, end.wDay, end.wHour, end.wMinute}),
            std::vector<int>({2026, 12, 29, 23, 59}));
}
