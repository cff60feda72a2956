// The route-history list: its columns under the user-interface options, the saved visibility with
// the hidden duration columns, red alarm rows, picking a line on the map, the item menu's filter
// commands, the drawing's selection reaching the list, and the comparator.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/inisettings.h"
#include "core/texttable.h"
#include "core/units.h"
#include "core/pathmanager.h"
#include "platform/shell/shell.h"
#include "platform/win/codepage.h"
#include "map/mapmanager.h"
#include "platform/win/menu.h"
#include "platform/win/window.h"
#include "ui/contextmenu.h"
#include "routehistory/routehistorydownload.h"
#include "session/connection.h"
#include "session/vehicletables.h"
#include "support/filebytes.h"
#include "support/recordingeventsource.h"
#include "support/recordingopener.h"
#include "ui/listsort.h"
#include "ui/routehistorylistview.h"
#include "ui/tabscreen.h"
#include "vehicles/vehiclesonmap.h"

// Each name/value pair of the list macro becomes one enumerator. The enum is unscoped, so its
// names convert to int and can go straight into SetUIOption.
#define TEST_UI_ENUMERATOR(name, value) name = value,
enum TestRhUiOption : int { TYPELIB_VALUES_UIOPTION(TEST_UI_ENUMERATOR) };
#undef TEST_UI_ENUMERATOR

namespace {

using RouteHistory::HostRowValues;

// The packet sender is a lambda without a capture, so it can only reach storage like this global.
// SetUp empties it, which makes the indexes in a test count from that test's first request.
std::vector<std::string> g_requests;

// The tests fill this by position as well as by designated initializers, so the order of the
// fields matters to both. The default position equals the map centre from SetUp, so a default row
// lies in the middle of the view.
struct RowSpec {
  const char16_t* Node = u"V1";
  const char16_t* Code = u"SPD2";
  int Minute = 0;
  double Lon = 29.0;
  double Lat = 41.0;
  double Speed = 30;
};

// The settings are global, and TearDown puts back only the three route-history settings and the
// radio switch. A test that changes other global state, such as the units or the connection, has
// to undo that itself.
class RouteHistoryListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GetMapManager().ClearAll();
    // A copy, taken before the test can change any setting.
    saved_ = GetIniSettings();
    g_requests.clear();
    // Outgoing lines end up in g_requests, where a test can compare their text; the three integers
    // are ignored.
    RouteHistory::SetPacketSender(
        [](const char* line, std::int32_t, std::int32_t, std::int32_t) { g_requests.emplace_back(line); });
    screen_.Init(&events_, nullptr, 0);
    MapScreen& map = screen_.GetMapScreen();
    map.SetClientRect(RECT{0, 0, 640, 480});
    // Zoom 12 around 29.0, 41.0 is the view the click test starts from: a row at 31.0, 39.0 lies
    // outside it.
    map.SetView(12, 29.0, 41.0);
  }
  void TearDown() override {
    // The sender is global too and would otherwise go on recording for later tests.
    RouteHistory::SetPacketSender(nullptr);
    IniSettings& settings = GetIniSettings();
    settings.RHListColumns = saved_.RHListColumns;
    settings.RHFilter = saved_.RHFilter;
    settings.RouteHistoryFilterSet = saved_.RouteHistoryFilterSet;
    GetVehicleTables().Switches.EnableRadioStatus = false;
  }

  // Host rows, then the rebuild the members run after them.
  void Fill(const std::vector<RowSpec>& rows) {
    RouteHistory::RouteHistoryDownload& history = screen_.RouteHistoryData();
    history.BeginUpdate(static_cast<int>(rows.size()));
    int number = 0;
    for (const RowSpec& r : rows) {
      HostRowValues v;
      // Row numbers start at 1 while list rows are indexed from 0, so GetRow(1) carries number 2.
      v.RowNumber = ++number;
      v.Node = r.Node;
      // The vehicle repeats the node, so ordering by vehicle and ordering by node agree.
      v.Vehicle = r.Node;
      v.PacketCode = r.Code;
      // Each row falls on 1 December 2026 at 08:MM, with local and UTC time alike. Only Minute
      // tells the times apart, and rows with the same minute tie.
      v.LocalTime.wYear = v.UtcTime.wYear = 2026;
      v.LocalTime.wMonth = v.UtcTime.wMonth = 12;
      v.LocalTime.wDay = v.UtcTime.wDay = 1;
      v.LocalTime.wHour = v.UtcTime.wHour = 8;
      v.LocalTime.wMinute = v.UtcTime.wMinute = static_cast<WORD>(r.Minute);
      v.Longitude = r.Lon;
      v.Latitude = r.Lat;
      v.Speed = r.Speed;
      history.AddRow(v);
    }
    history.EndUpdate();
    // Cleared between loading the rows and the rebuild, so the counts after a Fill cover that
    // rebuild alone and never add up over several calls.
    events_.Clear();
    screen_.MapPane().InitRouteHistoryColumns();
  }

  RouteHistoryListView& List() { return screen_.RouteHistoryListPane(); }
  // Takes a column id, not a position, and gives null when the list lacks that column. A hidden
  // column is still found. The pointer goes into Table.Columns, which a rebuild may replace, so
  // fetch it again after each Fill.
  const ListViewColumn* Column(int id) {
    const int c = List().ColumnIndex(id);
    return c >= 0 ? &List().Table.Columns[static_cast<size_t>(c)] : nullptr;
  }
  // Lists the ids in table order, hidden columns included: being present and being visible are
  // separate things.
  std::vector<int> PresentColumns() {
    std::vector<int> ids;
    for (const ListViewColumn& c : List().Table.Columns) ids.push_back(c.Column);
    return ids;
  }

  IniSettings saved_;
  RecordingEventSource events_;
  TabScreen screen_;
};

}  // namespace

TEST_F(RouteHistoryListTest, ColumnsPresentFollowTheOptionsAndTheRadioSwitch) {
  // The options are set on the connection, so one must exist before the first SetUIOption.
  CreateConnection();
  CConnection* connection = GetConnection();
  ASSERT_NE(connection, nullptr);
  // The 14 columns that need neither an option nor the radio switch, in the order the list must
  // show them.
  const std::vector<int> always = {COL_NO,       COL_NODE,          COL_VEHICLE,       COL_PKTTYPE,
                                   COL_DATETIME, COL_SPEED,         COL_DURATION_HOUR, COL_DURATION_MINUTE,
                                   COL_DURATION_SECOND, COL_DOUBLE_VALUE, COL_ADDRESS, COL_SOURCE,
                                   COL_LATITUDE, COL_LONGITUDE};
  // The counts add up: 14 fixed columns, 1 more with the radio switch, 24 more with all options
  // set. So 14 + 24 = 38, and 39 with both.
  struct Case {
    BYTE options;
    bool radio;
    size_t count;
  } cases[] = {{0, false, 14}, {0, true, 15}, {1, false, 38}, {1, true, 39}};
  for (const Case& c : cases) {
    for (int o = 1; o < Session::kUiOptionCount; ++o) connection->SetUIOption(o, c.options);
    // Options and switch are set before Fill because the rebuild inside it decides which columns
    // exist.
    GetVehicleTables().Switches.EnableRadioStatus = c.radio;
    Fill({{}});
    const std::vector<int> present = PresentColumns();
    EXPECT_EQ(present.size(), c.count) << int(c.options) << c.radio;
    if (c.options == 0 && !c.radio) {
      EXPECT_EQ(present, always);
    }
    if (c.count == 39) {
      EXPECT_EQ(present.back(), COL_CHARGE_PERCENT);
    }
  }
  // One temperature sensor is enough for the temperature column.
  for (int o = 1; o < Session::kUiOptionCount; ++o) connection->SetUIOption(o, 0);
  // With the other options at 0, this sensor alone must bring the column in.
  connection->SetUIOption(UI_TEMPERATURE_SENSOR_3, 1);
  Fill({{}});
  EXPECT_NE(Column(COL_TEMPERATURE), nullptr);
  DestroyConnection();
}

TEST_F(RouteHistoryListTest, SavedVisibilityWithTheDurationColumnsAlwaysHidden) {
  // Value-initialized, so every column not named below is saved as hidden.
  IniSettings::Columns shown{};
  // Both coordinate columns are on because hiding one makes a rebuild with rows fire SetViewMode,
  // and this test expects none. The duration columns are saved as shown to prove that the saved
  // value is overruled.
  for (int c : {COL_NO, COL_LATITUDE, COL_LONGITUDE, COL_DURATION_HOUR, COL_DURATION_MINUTE, COL_DURATION_SECOND}) {
    shown[static_cast<size_t>(c)] = 1;
  }
  GetIniSettings().RHListColumns = shown;
  Fill({{}, {}});
  EXPECT_TRUE(Column(COL_NO)->Visible);
  EXPECT_TRUE(Column(COL_LATITUDE)->Visible);
  EXPECT_FALSE(Column(COL_VEHICLE)->Visible);
  for (int c : {COL_DURATION_HOUR, COL_DURATION_MINUTE, COL_DURATION_SECOND}) EXPECT_FALSE(Column(c)->Visible) << c;
  // Sorted by time, ascending; the table's cells point into the rows.
  EXPECT_TRUE(Column(COL_DATETIME)->Sorted);
  EXPECT_EQ(List().SortDirection, kSortAscending);
  // Both sides are character pointers, so this compares addresses: the cell must point at the
  // row's own text, and an equal copy would fail.
  EXPECT_EQ(List().Table.GetCell(1, List().ColumnIndex(COL_NO))->Text,
            screen_.RouteHistoryData().GetRow(1)->RowNumberText.c_str());
  EXPECT_EQ(events_.Count("SetViewMode"), 0);
  EXPECT_FALSE(List().ShowColumn(COL_ICON, true));  // not a column of this list
}

TEST_F(RouteHistoryListTest, AHiddenCoordinateColumnShowsOnlyTheListOnceThereAreRows) {
  IniSettings::Columns shown{};
  shown[COL_LONGITUDE] = 1;  // latitude hidden
  GetIniSettings().RHListColumns = shown;
  // Single braces give an empty vector, the double braces below one default row. Without rows the
  // hidden latitude has no effect on the view mode.
  Fill({});
  EXPECT_EQ(events_.Count("SetViewMode"), 0);
  Fill({{}});
  EXPECT_EQ(events_.Texts("SetViewMode"), std::vector<std::string>{"SetViewMode(1)"});
  Fill({{}});  // again on every rebuild
  // One and not two, because Fill clears the events before each rebuild.
  EXPECT_EQ(events_.Count("SetViewMode"), 1);
}

TEST_F(RouteHistoryListTest, AlarmRowsAreRed) {
  struct Case {
    const char16_t* code;
    bool red;
  } cases[] = {{u"IDLE", true}, {u"SPD+", true}, {u"D057", true}, {u"MARK", false}, {u"NULL", false}};
  std::vector<RowSpec> rows;
  for (const Case& c : cases) rows.push_back(RowSpec{.Code = c.code});
  Fill(rows);
  for (size_t i = 0; i < std::size(cases); ++i) {
    // A colour of 0 is what a row without an alarm keeps.
    EXPECT_EQ(List().Table.Rows[i].TextColor, cases[i].red ? kAlarmRowColor : 0u) << i;
  }
  // The packet type cell is drawn by its owner and has no text of its own; the name is asked for
  // through GetRowText.
  const ListViewCell* type = List().Table.GetCell(0, List().ColumnIndex(COL_PKTTYPE));
  EXPECT_TRUE(type->OwnerDrawn);
  EXPECT_EQ(type->Text, nullptr);
  EXPECT_EQ(std::u16string(List().GetRowText(0)), screen_.RouteHistoryData().GetRow(0)->PacketTypeName);
  // Row 9 is past the five rows and yields an empty text.
  EXPECT_EQ(std::u16string(List().GetRowText(9)), u"");
}

TEST_F(RouteHistoryListTest, ClickingALinePicksItAndTheSecondClickZoomsIn) {
  // The first row sits on the map's centre, the second two degrees away in both directions, so
  // only the second makes the map move.
  Fill({{.Lon = 29.0, .Lat = 41.0}, {.Node = u"V2", .Minute = 1, .Lon = 31.0, .Lat = 39.0}});
  MapScreen& map = screen_.GetMapScreen();
  const int zoom = map.Zoom;

  List().OnRowClick(1, 0);  // outside the view: centred at the same zoom
  EXPECT_EQ(map.Zoom, zoom);
  EXPECT_NEAR(map.CenterLon, 31.0, 1e-6);
  // The pick also reaches the statistics: the segment of V2 holds a pointer to the chosen row
  // itself.
  EXPECT_EQ(screen_.RouteHistoryData().GetStat().FindSegment(u"V2")->SelectedRow,
            screen_.RouteHistoryData().GetRow(1));

  List().OnRowClick(1, 0);  // the same line again: closer
  EXPECT_GT(map.Zoom, zoom);
  EXPECT_NEAR(map.CenterLon, 31.0, 1e-6);

  // With two rows the valid indexes are 0 and 1, so -1 and 2 lie just outside at either end.
  // Neither may replace the last activated row.
  List().OnRowClick(-1, 0);  // outside the rows: nothing
  List().OnRowClick(2, 0);
  EXPECT_EQ(List().LastActivatedRow, 1);
}

TEST_F(RouteHistoryListTest, DoubleClickWhileOnlyTheListIsShownBringsTheMapBack) {
  Fill({{}});
  // Hiding the map pane stands for the list-only view. A single click leaves that view alone; only
  // the double click asks for mode 2.
  screen_.MapPane().Show(false);
  List().OnRowClick(0, 0);
  EXPECT_EQ(events_.Count("SetViewMode"), 0);
  List().OnRowDoubleClick(0, 0);
  EXPECT_EQ(events_.Texts("SetViewMode"), std::vector<std::string>{"SetViewMode(2)"});
}

TEST_F(RouteHistoryListTest, FilterCommandsStoreTheFilterAndRepeatOnlyAServerQuery) {
  // This query is recorded as g_requests[0], and its presence is what the filter command can
  // repeat.
  ASSERT_TRUE(screen_.RequestRouteHistory(0, u"V9", 2026, 12, 1, 8, 0, 2026, 12, 1, 9, 0));
  List().ExecuteMenuCommand(kCommandDetailedList);
  EXPECT_EQ(RouteHistory::GetRouteHistoryFilter(), RouteHistory::RHF_NO_FILTER);
  EXPECT_EQ(events_.Texts("FireRefreshRouteHistory"), std::vector<std::string>{"FireRefreshRouteHistory(0)"});
  ASSERT_EQ(g_requests.size(), 2u);
  // The repeated query keeps node and time range. The start 8:00 becomes 080000, while the end
  // 9:00 becomes 090059, so the whole last minute is included.
  EXPECT_EQ(g_requests[1], "PLD4,V9,20261201080000,20261201090059,,0");

  // Rows from the host are not asked for again; the host still hears of the change.
  Fill({{}});
  // Drops the two earlier queries, so an empty list afterwards proves that the command sent
  // nothing.
  g_requests.clear();
  List().ExecuteMenuCommand(kCommandFilterStopping);
  EXPECT_EQ(RouteHistory::GetRouteHistoryFilter(), RouteHistory::RHF_FILTER_STOPPING);
  EXPECT_EQ(events_.Texts("FireRefreshRouteHistory"), std::vector<std::string>{"FireRefreshRouteHistory(-1)"});
  EXPECT_TRUE(g_requests.empty());

  // The offset 2 from the first alignment command reaches the host as 3.
  List().ExecuteMenuCommand(kCommandAlignLeft + 2);
  EXPECT_EQ(events_.Texts("SetListAlign"), std::vector<std::string>{"SetListAlign(3, 1)"});
  // An id that belongs to no command is ignored: the count stays at the one event from the filter
  // command above.
  List().ExecuteMenuCommand(12345);
  EXPECT_EQ(events_.Count("FireRefreshRouteHistory"), 1);
}

// "Show In List" writes the list as the route-history report and opens it.
TEST_F(RouteHistoryListTest, ShowInListWritesTheListAsTheReportAndOpensIt) {
  RecordingOpener opener;
  ASSERT_TRUE(opener.Open(u"lister"));

  // Filled by position: node, packet code, minute.
  Fill({{u"V1", u"SPD2", 0}, {u"V1", u"SPD2", 10}});
  List().ExecuteMenuCommand(kCommandShowInList);
  // Showing the report starts a program, so what it was given is read only after the wait.
  platform::WaitForStartedPrograms();
  const std::string path = ToUtf8(GetPathManager().GetFolder(PathFolder::Temp)) + "/routehistory.htm";
  const std::string text = ReadAll(path);
  std::size_t rows = 0;
  for (std::size_t at = text.find("<tr"); at != std::string::npos; at = text.find("<tr", at + 1)) ++rows;
  EXPECT_EQ(rows, 3u) << text;  // the title row and one line per report
  for (const ListViewColumn& column : List().Table.Columns) {
    // An untitled column would be searched for as an empty cell, which any blank value in the
    // report could match.
    if (column.Title == nullptr || column.Title[0] == 0) continue;
    const bool present = text.find("<td>" + ToUtf8(column.Title) + "</td>") != std::string::npos;
    // Works in both directions: a visible column must have its title in the report, a hidden one
    // must not.
    EXPECT_EQ(present, column.Visible) << ToUtf8(column.Title);
  }
  const std::string opened = opener.Opened();
  // Only the first line is compared; without a line break, find returns npos and substr keeps the
  // whole text.
  EXPECT_EQ(opened.substr(0, opened.find('\n')), "file://" + path);
}

TEST_F(RouteHistoryListTest, PlaybackAndMapPicksSelectTheListLine) {
  Fill({{.Minute = 0}, {.Minute = 1}, {.Minute = 2}});
  screen_.MapPane().RouteHistoryDraw.SelectRow(2, true, true);
  EXPECT_EQ(List().SelectedRow, 2);
  EXPECT_TRUE(List().Table.Rows[2].Selected);
  screen_.MapPane().RouteHistoryDraw.SelectRow(-1, true, true);
  EXPECT_EQ(List().SelectedRow, 2);  // no row: the list keeps its line
}

TEST_F(RouteHistoryListTest, ComparatorOrdersByTheColumnsValues) {
  Fill({{.Node = u"B", .Minute = 5, .Speed = 0},
        {.Node = u"A", .Minute = 5, .Speed = 60},
        {.Node = u"C", .Minute = 1, .Speed = RouteHistory::kNoValue}});
  RouteHistory::RouteHistoryDownload& history = screen_.RouteHistoryData();
  // Set by hand after the rebuild to 30, 600 and 90 seconds, so the duration order 0, 2, 1 differs
  // from both the row order and the time order.
  history.GetRow(0)->SecondsToNext = 30;
  history.GetRow(1)->SecondsToNext = 600;
  history.GetRow(2)->SecondsToNext = 90;
  RouteHistoryListView& list = List();
  // Marks one column as sorted and puts Order back to 0, 1, 2 before sorting. Without that reset,
  // a case with ties would depend on the case before it. An id of -1 marks no column. The order is
  // returned as a copy, so later calls don't change it.
  auto orderBy = [&list](int column, int direction) {
    for (ListViewColumn& c : list.Table.Columns) c.Sorted = c.Column == column;
    list.SortDirection = direction;
    for (int i = 0; i < list.Table.RowCount; ++i) list.Table.Order[static_cast<size_t>(i)] = i;
    list.SortDisplayOrder();
    return list.Table.Order;
  };
  struct Case {
    int column;
    int direction;
    std::vector<int> order;
    // Starting from kSortNone, the sort picks the column's own first direction and stores it:
    // descending for speed, ascending for the durations. A direction already chosen stays. The row
    // without a speed comes last either way: 60, 0, none descending and 0, 60, none ascending.
    int directionAfter;
  } cases[] = {
      // Equal times order by node, then row number.
      {COL_DATETIME, kSortAscending, {2, 1, 0}, kSortAscending},
      // First use of speed: descending; no value last.
      {COL_SPEED, kSortNone, {1, 0, 2}, kSortDescending},
      {COL_SPEED, kSortAscending, {0, 1, 2}, kSortAscending},
      // The three duration columns order by the duration in seconds.
      {COL_DURATION_MINUTE, kSortNone, {0, 2, 1}, kSortAscending},
      {COL_DURATION_HOUR, kSortDescending, {1, 2, 0}, kSortDescending},
      {COL_VEHICLE, kSortAscending, {1, 0, 2}, kSortAscending},
      // No sorted column: every pair is equal and the order stays.
      {-1, kSortAscending, {0, 1, 2}, kSortAscending},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(orderBy(c.column, c.direction), c.order) << c.column;
    EXPECT_EQ(list.SortDirection, c.directionAfter) << c.column;
  }
  // Without rows every pair is equal.
  const int a = 0, b = 1;
  RouteHistoryListView empty;
  EXPECT_EQ(RouteHistoryListCompare(&a, &b, &empty), 0);
}

namespace {

// Chooses the command id the test put into the context (0 cancels).
UINT_PTR ChooseGiven(HMENU, HWND, void* context) { return *static_cast<UINT_PTR*>(context); }
// Reports every switch as on, so none of them can keep the filter commands out of the menu.
bool FilterSwitchesOn(int) { return true; }

}  // namespace

TEST_F(RouteHistoryListTest, RightClickMenusOverTheHeaderAndTheLines) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"RouteHistoryMenuOwner";
  RegisterClassW(&wc);
  HWND owner = CreateWindowExW(0, u"RouteHistoryMenuOwner", u"", 0, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  events_.ControlWindow = owner;
  // The reader is global, so the previous one is kept and put back at the end.
  const MenuSwitchReader previousReader = SetMenuSwitchReader(FilterSwitchesOn);
  UINT_PTR choice = 0;
  // The chooser gets the address of choice, so each assignment below decides what the next menu
  // returns. It must be removed before this local goes out of scope.
  SetMenuChooser(ChooseGiven, &choice);
  // Starts the column as shown, so the toggle has to turn 1 into 0.
  GetIniSettings().RHListColumns[COL_VEHICLE] = 1;
  Fill({{}});
  // The menu depends on where the click lands within this rectangle: y = 5 hits the header, y =
  // 100 the area of the lines.
  List().SetRect(RECT{0, 0, 400, 300});

  // Over the header: the column menu toggles the column, and the choice is kept for the next
  // rebuild.
  choice = ListCommand::kFirstRouteHistoryColumn + static_cast<UINT_PTR>(List().ColumnIndex(COL_VEHICLE));
  List().OnContextMenu(owner, 50, 5);
  EXPECT_FALSE(Column(COL_VEHICLE)->Visible);
  EXPECT_EQ(GetIniSettings().RHListColumns[COL_VEHICLE], 0);
  Fill({{}});
  EXPECT_FALSE(Column(COL_VEHICLE)->Visible);

  // Over the lines: the item menu's command runs.
  GetIniSettings().RHFilter = RouteHistory::RHF_NO_FILTER;
  choice = ListCommand::kFilterStopping;
  List().OnContextMenu(owner, 50, 100);
  EXPECT_EQ(RouteHistory::GetRouteHistoryFilter(), RouteHistory::RHF_FILTER_STOPPING);
  EXPECT_EQ(events_.Count("FireRefreshRouteHistory"), 1);
  choice = 0;  // cancelled: nothing
  List().OnContextMenu(owner, 50, 100);
  EXPECT_EQ(events_.Count("FireRefreshRouteHistory"), 1);

  SetMenuChooser(nullptr, nullptr);
  SetMenuSwitchReader(previousReader);
  events_.ControlWindow = nullptr;
  // The order matters: Windows refuses to unregister a class while one of its windows still
  // exists.
  DestroyWindow(owner);
  UnregisterClassW(u"RouteHistoryMenuOwner", nullptr);
  // Each menu built for the three right clicks must be destroyed again, the cancelled one
  // included.
  EXPECT_EQ(GetLiveMenuCount(), 0u);
}

TEST_F(RouteHistoryListTest, UnitColumnsCarryTheCurrentUnitsInTheirTitles) {
  // TearDown doesn't restore the units, so this copy does. The checks below are EXPECT and not
  // ASSERT, since a failing ASSERT would return before the restore.
  const UnitSettings saved = CG::Units;
  // Set before Fill, because the titles are composed during the rebuild.
  CG::Units.speedUnit = SPEED_UNIT_KNOT;
  CG::Units.distanceUnit = DISTANCE_UNIT_MILE;
  Fill({{}});
  const auto title = [this](int column) { return std::u16string(Column(column)->Title); };
  EXPECT_EQ(title(COL_SPEED), std::u16string(GetText(358)) + u" (" + GetSpeedUnitName(SPEED_UNIT_KNOT) + u")");
  EXPECT_EQ(title(COL_DISTANCE), std::u16string(GetText(502)) + u" (" + GetDistanceUnitName(DISTANCE_UNIT_MILE) + u")");
  // The percent sign is fixed and follows no unit setting.
  EXPECT_EQ(title(COL_CHARGE_PERCENT), std::u16string(GetText(574)) + u" (%)");
  EXPECT_EQ(title(COL_NO), std::u16string(GetText(540)));
  EXPECT_EQ(title(COL_RFID), u"RFID");
  CG::Units = saved;
}

TEST_F(RouteHistoryListTest, KeysTheListDoesNotTakeGoToTheMap) {
  screen_.SetOnlineMode(0);
  Fill({{}, {.Minute = 1}});
  screen_.ScreenRect = RECT{0, 0, 640, 480};
  screen_.SetViewMode(kViewModeHybrid);
  // Keys go to the focused pane first, so the list must hold the focus for the test to show what
  // it passes on.
  screen_.SetFocusedPane(&List());
  ASSERT_TRUE(List().Focus);
  MapScreen& map = screen_.GetMapScreen();
  const int zoom = map.Zoom;
  EXPECT_TRUE(screen_.OnKeyDown(0x6D, 0));  // numeric keypad -: the map's
  EXPECT_EQ(map.Zoom, zoom - 1);
  EXPECT_TRUE(screen_.OnKeyDown(0x23, 0));  // End: the list's last line, the map stays
  // Order holds row indexes in display order, so its last entry is the row on the bottom line,
  // whatever the sorting.
  EXPECT_EQ(List().SelectedRow, List().Table.Order.back());
}
