// The map pane's right click: which vehicle it is about, what it hands to the menu, and the
// commands it runs for the chosen id (host items, map sources, periods, view switches).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/typelibenums.h"
#include "mappane/mapcontextmenu.h"
#include "mappane_fixture.h"
#include "platform/win/clock.h"
#include "session/vehicletables.h"
#include "support/recordingsavefile.h"
#include "vehicledata/node.h"
#include "vehicles/vehiclesonmap.h"

#define MENU_TEST_ENUMERATOR(name, value) name = value,
namespace {
enum MenuTestVehicles : int { TYPELIB_VALUES_VEHICLES_ON_MAP(MENU_TEST_ENUMERATOR) };
}  // namespace
#undef MENU_TEST_ENUMERATOR

namespace {

constexpr int kClickX = 400;
constexpr int kClickY = 300;

struct Presented {
  int calls = 0;
  MapMenuRequest request;
  int choice = 0;
  int assign = 0;  // a user item slot whose MenuCommand the menu gives `choice`, -1 none
};
Presented g_presented;

int Present(const MapMenuRequest& request) {
  ++g_presented.calls;
  g_presented.request = request;
  if (g_presented.assign >= 0 && request.UserItems != nullptr) {
    request.UserItems[g_presented.assign].MenuCommand = g_presented.choice;
  }
  return g_presented.choice;
}

class MapMenuTest : public MapPaneTest {
 protected:
  void SetUp() override {
    MapPaneTest::SetUp();
    GetVehicleTables().Reset();
    selection_.SetLink(&link_);
    link_.Vehicles = &selection_;
    previous_ = SetMapMenuPresenter(Present);
    g_presented = Presented{};
    g_presented.assign = -1;
  }
  void TearDown() override {
    SetMapMenuPresenter(previous_);
    GetVehicleTables().Reset();
    MapPaneTest::TearDown();
  }

  // Vehicles at pixel offsets from the click point, every one shown.
  void PlaceVehicles(const std::vector<POINT>& offsets) {
    NodeTable& nodes = GetVehicleTables().Nodes;
    ASSERT_TRUE(nodes.Reset(static_cast<int>(offsets.size())));
    for (std::size_t i = 0; i < offsets.size(); ++i) {
      CNode& node = *nodes.Get(static_cast<int>(i));
      node.VehicleId = u"V" + std::u16string(1, static_cast<char16_t>(u'0' + i));
      node.DisplayName = node.VehicleId;
      node.State.LatestReport.Longitude = pane_.Screen.XToLongitude(kClickX + offsets[i].x);
      node.State.LatestReport.Latitude = pane_.Screen.YToLatitude(kClickY + offsets[i].y);
    }
    selection_.ShowVehicles(IA_ALL_VEHICLES, 0, 0, 0, false);
  }

  void RightClick(int choice) {
    g_presented.choice = choice;
    pane_.OnContextMenu(kClickX, kClickY, items_, kUserMenuItemCount);
  }

  VehiclesOnMap selection_;
  MapMenuPresenter previous_ = nullptr;
  UserMenuItem items_[kUserMenuItemCount];
};

TEST_F(MapMenuTest, AVehicleMustBeCloserOnBothAxesToWin) {
  struct Case {
    std::vector<POINT> offsets;
    int expected;
  };
  const Case cases[] = {
      {{{3, 10}, {10, 3}}, 0},   // the second is closer on one axis only: the first stays
      {{{10, 3}, {3, 10}}, 0},
      {{{5, 5}, {2, 2}}, 1},     // closer on both
      {{{14, 14}}, 0},           // still a candidate
      {{{15, 0}}, -1},           // 15 is outside
      {{{0, -15}}, -1},
      {{{4, 4}, {4, 4}}, 0},     // equal distances: the earlier one
  };
  for (const Case& c : cases) {
    PlaceVehicles(c.offsets);
    EXPECT_EQ(pane_.HitTestVehicle(kClickX, kClickY), c.expected) << "first offset " << c.offsets[0].x;
  }
  // A route-history screen has no vehicle under the pointer.
  pane_.OnlineMode = false;
  EXPECT_EQ(pane_.HitTestVehicle(kClickX, kClickY), -1);
}

TEST_F(MapMenuTest, AFollowedVehicleIsTakenWhereverTheClickWas) {
  PlaceVehicles({{200, 200}, {300, -200}});
  selection_.ShowVehicles(IA_ONE_VEHICLE, 1, 0, 0, false);
  EXPECT_EQ(pane_.HitTestVehicle(kClickX, kClickY), 1);
  RightClick(0);
  ASSERT_EQ(g_presented.calls, 1);
  EXPECT_EQ(g_presented.request.Vehicle, GetVehicleTables().Nodes.Get(1));
  EXPECT_TRUE(g_presented.request.ProgrammedRegionsItem);
}

TEST_F(MapMenuTest, TheRequestDescribesALiveOrARouteHistoryScreen) {
  GetIniSettings().MapAlarmIcons = 1;
  GetIniSettings().RHAlarmIcons = 0;
  RightClick(0);
  MapMenuRequest live = g_presented.request;
  EXPECT_TRUE(live.LabelSubmenu);
  EXPECT_FALSE(live.ViewModeSubmenu);
  EXPECT_EQ(live.UserItems, items_);
  EXPECT_TRUE(live.NewTabItems);
  EXPECT_TRUE(live.AlarmIconsChecked);
  EXPECT_FALSE(live.HasMeasurePoints);
  EXPECT_EQ(live.X, kClickX);

  pane_.OnlineMode = false;
  pane_.RouteHistoryDraw.DotLineMode = 2;
  RightClick(0);
  const MapMenuRequest& history = g_presented.request;
  EXPECT_FALSE(history.LabelSubmenu);
  EXPECT_TRUE(history.ViewModeSubmenu);
  EXPECT_EQ(history.DrawingMode, 2);
  EXPECT_EQ(history.UserItems, nullptr);
  EXPECT_EQ(history.UserItemCount, 0);
  EXPECT_FALSE(history.NewTabItems);
  EXPECT_FALSE(history.NewWindowItem);
  EXPECT_FALSE(history.AlarmIconsChecked);
  EXPECT_FALSE(history.TraceItem);
}

TEST_F(MapMenuTest, ARightClickWithAZoomToolReturnsToDraggingEvenWhenCancelled) {
  pane_.SetMapTool(MapTools::MT_ZOOM_IN);
  events_.Clear();
  RightClick(0);
  EXPECT_EQ(pane_.Tool.Tool, MapTools::MT_DRAG);
  EXPECT_EQ(events_.Count("FireMapToolChanged"), 1);
  // Over the view-mode icons no menu opens.
  pane_.ViewModeIconsVisible = true;
  pane_.ViewModeIconRect = RECT{kClickX - 5, kClickY - 5, kClickX + 5, kClickY + 5};
  RightClick(0);
  EXPECT_EQ(g_presented.calls, 1);
}

TEST_F(MapMenuTest, HostItemsFireTheirEventWithThePointAndWhatLayUnderIt) {
  PlaceVehicles({{1, 1}});
  items_[4].CommandId = 70;
  items_[4].Text[0] = u'x';
  g_presented.assign = 4;
  const double lon = pane_.Screen.XToLongitude(kClickX);
  const double lat = pane_.Screen.YToLatitude(kClickY);
  struct Case {
    int kind;
    std::string expected;
  };
  const Case cases[] = {
      {0, "FireMenuItemClick(70, " + RecordingEventSource::Format(lon) + ", " + RecordingEventSource::Format(lat) + ")"},
      {1, "FireNodeMenuItemClick(70, " + RecordingEventSource::Format(lon) + ", " + RecordingEventSource::Format(lat) +
              ", 0)"},
      {2, ""},  // no map object under the pointer
  };
  for (const Case& c : cases) {
    items_[4].MenuKind = c.kind;
    events_.Clear();
    RightClick(MapCommand::kFirstUserItem + 3);
    std::vector<std::string> fired;
    for (const RecordedCall& call : events_.Calls) {
      if (call.Name.find("MenuItemClick") != std::string::npos) fired.push_back(call.Text());
    }
    EXPECT_EQ(fired, c.expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.expected})
        << "kind " << c.kind;
  }
}

TEST_F(MapMenuTest, MapSourcesKeepTheLastBaseMapAndToggleLayers) {
  MapManager& maps = GetMapManager();
  const char16_t* ids[] = {u"a", u"b", u"l"};
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(maps.AddMap(ids[i], u"v1", ids[i], u"png", u"http://127.0.0.1/{z}", nullptr, nullptr, nullptr, i == 2, 0,
                          18, nullptr, 0, true, false, false),
              nullptr);
  }
  pane_.Screen.SelectedMaps[0] = true;
  transport_.requests.clear();
  // The only selected base map chosen again stays selected and is sent again.
  pane_.OnCommand(MapCommand::kFirstMapSource + 0, 0, 0, -1, nullptr, -1, items_, kUserMenuItemCount);
  EXPECT_TRUE(pane_.Screen.SelectedMaps[0]);
  ASSERT_EQ(transport_.requests.size(), 1u);
  EXPECT_EQ(transport_.requests[0], "U597,a");
  // A layer toggles without touching the base maps; another base map replaces the first.
  pane_.OnCommand(MapCommand::kFirstMapSource + 2, 0, 0, -1, nullptr, -1, items_, kUserMenuItemCount);
  EXPECT_TRUE(pane_.Screen.SelectedMaps[0]);
  EXPECT_TRUE(pane_.Screen.SelectedMaps[2]);
  pane_.OnCommand(MapCommand::kFirstMapSource + 1, 0, 0, -1, nullptr, -1, items_, kUserMenuItemCount);
  EXPECT_FALSE(pane_.Screen.SelectedMaps[0]);
  EXPECT_TRUE(pane_.Screen.SelectedMaps[1]);
  EXPECT_TRUE(pane_.Screen.SelectedMaps[2]);
  EXPECT_EQ(transport_.requests.back(), "U597,b,l");
  // A slot past the sources, or a freed one, does nothing.
  const std::size_t sent = transport_.requests.size();
  pane_.OnCommand(MapCommand::kFirstMapSource + 7, 0, 0, -1, nullptr, -1, items_, kUserMenuItemCount);
  EXPECT_EQ(transport_.requests.size(), sent);
}

TEST_F(MapMenuTest, PeriodsOpenTheRouteHistoryFromTheirStartToTonight) {
  PlaceVehicles({{0, 0}});
  SYSTEMTIME utc{2026, 3, 0, 1, 8, 30, 15, 0};
  SYSTEMTIME local{2026, 3, 0, 1, 10, 30, 15, 0};
  SetWallClockForTesting(&utc, &local);
  struct Case {
    int command;
    const char* start;  // year, month, day, hour, minute
  };
  const Case cases[] = {
      {MapCommand::kToday, "2026, 3, 1, 0, 0"},
      {MapCommand::kYesterdayAndToday, "2026, 2, 28, 0, 0"},
      {MapCommand::kLast7Days, "2026, 2, 23, 0, 0"},
      {MapCommand::kLast3Hours, "2026, 3, 1, 7, 30"},
      {MapCommand::kLast10Hours, "2026, 3, 1, 0, 30"},
  };
  // The command opens the vehicle's route history from the case's start to the end of today.
  const auto expectOpened = [&](const Case& c) {
    events_.Clear();
    pane_.OnCommand(c.command, 0, 0, 0, nullptr, -1, items_, kUserMenuItemCount);
    const std::vector<std::string> opened = events_.Texts("OpenRouteHistoryScreen");
    ASSERT_EQ(opened.size(), 1u) << c.command;
    EXPECT_EQ(opened[0].substr(0, opened[0].rfind(", ")),
              std::string("OpenRouteHistoryScreen(\"V0\", ") + c.start + ", 2026, 3, 1, 23, 59")
        << c.command;
  };
  for (const Case& c : cases) expectOpened(c);
  // An hour range started shortly after midnight begins on the day before, on the first of the
  // month in the month before.
  SYSTEMTIME earlyUtc{2026, 3, 0, 1, 3, 20, 0, 0};
  SYSTEMTIME early{2026, 3, 0, 1, 5, 20, 0, 0};
  SetWallClockForTesting(&earlyUtc, &early);
  for (const Case& c : {Case{MapCommand::kLast10Hours, "2026, 2, 28, 19, 20"},
                        Case{MapCommand::kLast3Days, "2026, 2, 27, 0, 0"}}) {
    expectOpened(c);
  }
  SetWallClockForTesting(&utc, &local);
  // Without a vehicle nothing opens.
  events_.Clear();
  pane_.OnCommand(MapCommand::kToday, 0, 0, -1, nullptr, -1, items_, kUserMenuItemCount);
  EXPECT_EQ(events_.Count("OpenRouteHistoryScreen"), 0);
  SetWallClockForTesting(nullptr, nullptr);
}

TEST_F(MapMenuTest, ViewSwitchesAndLabelColumnsToggle) {
  IniSettings& settings = GetIniSettings();
  const IniSettings saved = settings;
  settings.ShowBuildingRegionLabels = 1;
  settings.MapLabelColumns[COL_SPEED] = 0;
  settings.MapLabelColumnsSetByHost[COL_SPEED] = 0;
  pane_.OnCommand(MapCommand::kBuildingRegionLabel, 0, 0, -1, nullptr, -1, items_, kUserMenuItemCount);
  EXPECT_EQ(settings.ShowBuildingRegionLabels, 0);
  pane_.OnCommand(32845, 0, 0, -1, nullptr, -1, items_, kUserMenuItemCount);  // the speed label
  EXPECT_EQ(settings.MapLabelColumns[COL_SPEED], 1);
  EXPECT_EQ(settings.MapLabelColumnsSetByHost[COL_SPEED], 1);
  pane_.OnCommand(32845, 0, 0, -1, nullptr, -1, items_, kUserMenuItemCount);
  EXPECT_EQ(settings.MapLabelColumns[COL_SPEED], 0);
  settings = saved;
}

// An attribute-label item switches its label on every vehicle's rows whose label matches it
// ignoring case, and leaves other labels alone; an id no label carries changes nothing.
TEST_F(MapMenuTest, AnAttributeLabelSwitchesTheRowsOfItsLabelIgnoringCase) {
  NodeTable& nodes = GetVehicleTables().Nodes;
  ASSERT_TRUE(nodes.Reset(2));
  bool isNew = false;
  const auto addRow = [&](int node, const WCHAR* label) {
    nodes.Get(node)->Attributes.AddOrUpdate(u"Sensors", label, 0, nullptr, u"1", nullptr, nullptr, nullptr, 0, false,
                                            &isNew);
  };
  addRow(0, u"Fuel level");
  addRow(0, u"Door");
  NodeSubRecordNames& names = GetVehicleTables().AttributeNames;
  names.Rebuild(nodes);
  addRow(1, u"FUEL LEVEL");  // arrived after the names were made
  NodeSubRecordName* fuel = names.Find(u"Fuel level");
  ASSERT_NE(fuel, nullptr);
  const auto shown = [&] {
    return std::vector<int>{nodes.Get(0)->Attributes[0].LabelShown, nodes.Get(0)->Attributes[1].LabelShown,
                            nodes.Get(1)->Attributes[0].LabelShown};
  };
  pane_.OnCommand(fuel->MenuId, 0, 0, -1, nullptr, -1, items_, kUserMenuItemCount);
  EXPECT_EQ(fuel->LabelShown, 1);
  EXPECT_EQ(shown(), (std::vector<int>{1, 0, 1}));
  pane_.OnCommand(NodeSubRecordNames::kFirstMenuId + 99, 0, 0, -1, nullptr, -1, items_, kUserMenuItemCount);
  EXPECT_EQ(shown(), (std::vector<int>{1, 0, 1}));
  pane_.OnCommand(fuel->MenuId, 0, 0, -1, nullptr, -1, items_, kUserMenuItemCount);
  EXPECT_EQ(fuel->LabelShown, 0);
  EXPECT_EQ(shown(), (std::vector<int>{0, 0, 0}));
  names.Clear();
}

// A right click on the restore/maximize icon opens no menu; one on the close icon, or on the
// icon's place while the icons are hidden, opens it.
TEST_F(MapMenuTest, TheViewModeIconTakesNoRightClick) {
  pane_.ViewModeIconRect = RECT{764, 4, 778, 18};
  pane_.CloseIconRect = RECT{781, 4, 795, 18};
  pane_.OnContextMenu(770, 10, items_, kUserMenuItemCount);
  EXPECT_EQ(g_presented.calls, 0);
  pane_.OnContextMenu(787, 10, items_, kUserMenuItemCount);
  EXPECT_EQ(g_presented.calls, 1);
  pane_.ViewModeIconsVisible = false;
  pane_.OnContextMenu(770, 10, items_, kUserMenuItemCount);
  EXPECT_EQ(g_presented.calls, 2);
  pane_.ViewModeIconsVisible = true;
}

TEST(AddSecondsToDateTimeTest, ShiftsWithinTheCalendarAndRefusesBadRecords) {
  struct Case {
    SYSTEMTIME in;
    double seconds;
    bool ok;
    SYSTEMTIME out;
  };
  const Case cases[] = {
      {{2024, 3, 5, 1, 0, 10, 0, 0}, -86400, true, {2024, 2, 5, 29, 0, 10, 0, 0}},       // leap day
      {{2026, 1, 4, 1, 0, 0, 0, 0}, -1, true, {2025, 12, 4, 31, 23, 59, 59, 0}},         // year back
      {{2026, 6, 1, 30, 12, 0, 0, 0}, 0.25, true, {2026, 6, 1, 30, 12, 0, 0, 250}},       // milliseconds
      {{2026, 2, 0, 30, 0, 0, 0, 0}, 60, false, {2026, 2, 0, 30, 0, 0, 0, 0}},            // no such day
      {{2026, 1, 0, 1, 24, 0, 0, 0}, 60, false, {2026, 1, 0, 1, 24, 0, 0, 0}},            // no such hour
      {{1601, 1, 0, 1, 0, 0, 0, 0}, -1, false, {1601, 1, 0, 1, 0, 0, 0, 0}},              // before the range
  };
  for (const Case& c : cases) {
    SYSTEMTIME t = c.in;
    EXPECT_EQ(AddSecondsToDateTime(&t, c.seconds), c.ok) << c.in.wYear << "-" << c.in.wMonth << "-" << c.in.wDay;
    EXPECT_EQ(t.wYear, c.out.wYear);
    EXPECT_EQ(t.wMonth, c.out.wMonth);
    EXPECT_EQ(t.wDay, c.out.wDay);
    EXPECT_EQ(t.wDayOfWeek, c.in.wDayOfWeek) << "the day of week is kept";
    EXPECT_EQ(t.wHour, c.out.wHour);
    EXPECT_EQ(t.wMinute, c.out.wMinute);
    EXPECT_EQ(t.wSecond, c.out.wSecond);
    EXPECT_EQ(t.wMilliseconds, c.out.wMilliseconds);
  }
}

// "Save Screen" asks the save dialog; "Show In List" on a route-history screen writes the list's
// report, and on a live screen does not.
TEST_F(MapMenuTest, SaveScreenAndShowInListReachTheDialogAndTheRouteHistoryReport) {
  RecordingSaveFile dialog;
  dialog.Cancel = true;
  pane_.OnCommand(MapCommand::kSaveScreen, 0, 0, -1, nullptr, -1, items_, kUserMenuItemCount);
  EXPECT_EQ(dialog.Requests.size(), 1u);

  struct ReportList : RouteHistory::IRouteHistoryList {
    void RebuildTable(const RouteHistory::UnitTitleArray&) override {}
    bool SelectListRow(int) override { return false; }
    bool IsListRowFullyVisible(int) override { return false; }
    void ScrollListRowToTop(int) override {}
    void SaveHtmlReport() override { ++reports; }
    int reports = 0;
  } list;
  pane_.RouteHistoryDraw.List = &list;
  pane_.OnCommand(MapCommand::kShowInList, 0, 0, -1, nullptr, -1, items_, kUserMenuItemCount);
  EXPECT_EQ(list.reports, 0);
  pane_.OnlineMode = false;
  pane_.OnCommand(MapCommand::kShowInList, 0, 0, -1, nullptr, -1, items_, kUserMenuItemCount);
  EXPECT_EQ(list.reports, 1);
  pane_.RouteHistoryDraw.List = nullptr;
  pane_.OnlineMode = true;
}

}  // namespace
