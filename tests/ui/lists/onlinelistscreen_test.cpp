// The online list inside a real screen: the vehicle marker in its icon cell, the header buttons,
// a click and a double click on a row (the map, the balloon and the status bar follow), keys the
// list leaves to the map, the vehicle selection setting the list's rows, and the item menu of a
// right click on a row.
#include <gtest/gtest.h>

#include <string>

#include "core/typelibenums.h"
#include "core/bmpimg.h"
#include "core/global.h"
#include "core/hiddenwindow.h"
#include "core/texttable.h"
#include "map/mapmanager.h"
#include "mappane/mapcontextmenu.h"
#include "platform/win/clock.h"
#include "platform/win/menu.h"
#include "platform/win/window.h"
#include "session/vehicletables.h"
#include "support/gdicalllog.h"
#include "support/recordingeventsource.h"
#include "ui/contextmenu.h"
#include "ui/tabscreen.h"
#include "vehicledata/node.h"
#include "vehicles/vehicleshtmlexport.h"

#define TEST_SWITCH_ENUMERATOR(name, value) name = value,
enum TestSwitch : int { TYPELIB_VALUES_BOOLEAN_VALUE(TEST_SWITCH_ENUMERATOR) };
#undef TEST_SWITCH_ENUMERATOR

namespace {

constexpr COLORREF kWhite = 0x00FFFFFF;
constexpr int kKeyAdd = 0x6B;

class OnlineListScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"OnlineListScreenParent";
    RegisterClassW(&wc);
    parent_ = CreateWindowExW(0, u"OnlineListScreenParent", u"", 0, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent_, nullptr);
    saved_ = GetIniSettings().OnlineColumns;
    savedLoaded_ = GetIniSettings().Loaded;
    savedAlign_ = GetIniSettings().LVAlign;
    GetIniSettings().Loaded = 0;  // no settings file: nothing saved to apply
    IniSettings::Columns columns{};
    columns[COL_ICON] = columns[COL_VEHICLE] = 1;
    GetIniSettings().OnlineColumns = columns;

    CG::NowSeconds = 100000.0;
    CG::SetGpsErrorDurations(1200, 3600, 172800);
    GetMapManager().ClearAll();
    GetMapManager().Initial() = InitialScreen{29.0, 41.0, 50000};
    FillVehicles(3);

    screen_.Init(&events_, nullptr, 0);
    screen_.Window = parent_;
    screen_.ScreenRect = RECT{0, 0, 800, 600};
    screen_.Vehicles().ShowVehicles(IA_ALL_VEHICLES, 0, 0, 0, false);
    screen_.SetViewMode(kViewModeList);  // the list alone: created and filled by the layout
    ASSERT_TRUE(List().IsCreated());
    ASSERT_TRUE(List().IsFilled());
    Paint();
    events_.Clear();
  }
  void TearDown() override {
    GetIniSettings().OnlineColumns = saved_;
    GetIniSettings().Loaded = savedLoaded_;
    GetIniSettings().LVAlign = savedAlign_;
    List().Clear();
    GetVehicleTables().Nodes.Reset(0);
    DestroyWindow(parent_);
    UnregisterClassW(u"OnlineListScreenParent", nullptr);
  }

  // Three vehicles "V0" to "V2" in a table of the given number of records; the records after them
  // stay empty, as the one the vehicle definitions leave at the end of the table.
  static void FillVehicles(int records) {
    NodeTable& nodes = GetVehicleTables().Nodes;
    ASSERT_TRUE(nodes.Reset(records));
    for (int i = 0; i < 3; ++i) {
      CNode& n = *nodes.Get(i);
      n.VehicleId = std::u16string(u"V") + static_cast<char16_t>(u'0' + i);
      n.DisplayName = std::u16string(u"Truck ") + static_cast<char16_t>(u'0' + i);
      n.IconName = u"dot.png";
      CPLOG& r = n.State.LatestReport;
      r.SetLongitude(29.0 + i * 0.01);
      r.SetLatitude(41.0 + i * 0.01);
      r.ReceiveTime = CG::NowSeconds - 5;
    }
    nodes.BuildNameIndex();
  }
  OnlineListView& List() { return screen_.OnlineListPane(); }
  void Paint() { List().Paint(dc_.dc()); }
  // The centre of the display row's vehicle-name cell.
  POINT RowPoint(int position) {
    int y = List().Rect.top + List().Table.HeaderHeight;
    for (int p = 0; p < position; ++p) y += List().Table.Rows[static_cast<size_t>(List().Table.Order[p])].Height;
    const int iconWidth = List().Table.Columns[0].Width + List().GridLineWidth;
    return POINT{List().Rect.left + iconWidth + 20, y + 5};
  }
  int RowAt(int position) { return List().Table.Order[static_cast<size_t>(position)]; }
  // Pixels of the row's icon cell that are not the white row colour.
  int MarkedIconPixels(int position) {
    int top = List().Rect.top + List().Table.HeaderHeight;
    for (int p = 0; p < position; ++p) top += List().Table.Rows[static_cast<size_t>(RowAt(p))].Height;
    const int bottom = top + List().Table.Rows[static_cast<size_t>(RowAt(position))].Height;
    int marked = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = List().Rect.left; x < List().Rect.left + List().Table.Columns[0].Width; ++x) {
        marked += dc_.At(x, y) != kWhite ? 1 : 0;
      }
    }
    return marked;
  }

  HWND parent_ = nullptr;
  IniSettings::Columns saved_{};
  BYTE savedLoaded_ = 0;
  INT savedAlign_ = 1;
  RecordingEventSource events_;
  TabScreen screen_;
  RecordingDc dc_{800, 600};
};

// What the menu chooser saw: the title of the menu's first item; it chooses `Choice`.
struct SeenMenu {
  std::u16string FirstTitle;
  UINT_PTR Choice = 0;
};

UINT_PTR RecordMenu(HMENU menu, HWND, void* context) {
  auto* seen = static_cast<SeenMenu*>(context);
  WCHAR text[128] = {};
  GetMenuStringW(menu, 0, text, 128, MF_BYPOSITION);
  seen->FirstTitle = text;
  return seen->Choice;
}

}  // namespace

TEST_F(OnlineListScreenTest, TheIconCellShowsTheVehiclesMarker) {
  for (int p = 0; p < 3; ++p) EXPECT_GT(MarkedIconPixels(p), 20) << p;
  // The marker is measured: the icon column is wider than its 10-px minimum.
  EXPECT_GT(List().Table.Columns[0].Width, 10);
  // Outside the table the owner draws nothing.
  RECT cell{};
  EXPECT_FALSE(List().DrawCell(dc_.dc(), 3, &cell, true));
  EXPECT_FALSE(List().DrawCell(dc_.dc(), -1, &cell, true));
}

TEST_F(OnlineListScreenTest, TheHeaderButtonsShowTheMapAloneOrToggleIt) {
  BmpImage close;
  ASSERT_TRUE(close.InitFromResource(1010, true, 0));
  int closeWidth = 0, closeHeight = 0;
  close.GetSize(&closeWidth, &closeHeight);
  const int closeRight = List().Rect.right - 16 - 3;
  const int top = List().Rect.top + 4;
  List().OnLButtonDown(closeRight - 2, top + 2);
  List().OnLButtonUp(closeRight - 2, top + 2);
  EXPECT_EQ(events_.Texts(), (std::vector<std::string>{"SetViewModeMap()"}));

  events_.Clear();
  const int toggleRight = closeRight - closeWidth - 3;
  List().OnLButtonDown(toggleRight - 2, top + 2);
  List().OnLButtonUp(toggleRight - 2, top + 2);
  EXPECT_EQ(events_.Texts(), (std::vector<std::string>{"ToggleMapPane()"}));
}

// A press on the view toggle whose release went to another pane: a double click that follows
// lands on whatever row moved under the pointer, so it reports nothing until the pane sees a release.
TEST_F(OnlineListScreenTest, ADoubleClickAfterAPressOnTheViewToggleWaitsForARelease) {
  BmpImage close;
  ASSERT_TRUE(close.InitFromResource(1010, true, 0));
  int closeWidth = 0, closeHeight = 0;
  close.GetSize(&closeWidth, &closeHeight);
  const int toggleRight = List().Rect.right - 16 - 3 - closeWidth - 3;
  const int top = List().Rect.top + 4;
  List().OnLButtonDown(toggleRight - 2, top + 2);
  ASSERT_EQ(events_.Count("ToggleMapPane"), 1);

  events_.Clear();
  const POINT row = RowPoint(0);
  List().OnLButtonDblClk(row.x, row.y);
  EXPECT_EQ(events_.Count("SetViewMode"), 0);
  List().OnLButtonUp(row.x, row.y);
  List().OnLButtonDblClk(row.x, row.y);
  EXPECT_EQ(events_.Count("SetViewMode"), 1);
}

TEST_F(OnlineListScreenTest, AClickCentresTheHiddenMapADoubleClickAlsoShowsIt) {
  MapScreen& map = screen_.GetMapScreen();
  const POINT row = RowPoint(0);
  const CPLOG& report = GetVehicleTables().Nodes.Get(RowAt(0))->State.LatestReport;
  screen_.MapPane().Balloon.ShowText(10, 10, u"An address");
  ASSERT_TRUE(screen_.MapPane().Balloon.Main.HasRows());

  List().OnLButtonDown(row.x, row.y);
  List().OnLButtonUp(row.x, row.y);
  EXPECT_EQ(events_.Count("SetViewMode"), 0);
  EXPECT_NEAR(map.CenterLon, report.Longitude, 1e-6);
  EXPECT_NEAR(map.CenterLat, report.Latitude, 1e-6);
  EXPECT_FALSE(screen_.MapPane().Balloon.Main.HasRows());
  EXPECT_EQ(screen_.StatusBarPane().NodeIndex(), RowAt(0));

  // A pinned balloon stays; a double click shows the map beside the list.
  screen_.MapPane().Balloon.ShowText(10, 10, u"An address");
  screen_.MapPane().Balloon.KeepOpen = true;
  List().OnLButtonDblClk(row.x, row.y);
  ASSERT_NE(events_.Last("SetViewMode"), nullptr);
  EXPECT_EQ(events_.Last("SetViewMode")->Text(), "SetViewMode(2)");
  EXPECT_TRUE(screen_.MapPane().Balloon.Main.HasRows());
}

// Clicking the same vehicle again zooms in by two; another vehicle starts again at max(zoom, 6).
TEST_F(OnlineListScreenTest, ClickingTheSameVehicleAgainZoomsInByTwo) {
  MapScreen& map = screen_.GetMapScreen();
  const auto click = [&](int position) {
    const POINT row = RowPoint(position);
    List().OnLButtonDown(row.x, row.y);
    List().OnLButtonUp(row.x, row.y);
    return map.Zoom;
  };
  map.SetView(3, map.CenterLon, map.CenterLat);
  EXPECT_EQ(click(0), 6);
  EXPECT_EQ(click(0), 8);
  EXPECT_EQ(click(1), 8);  // max(8, 6)
  map.SetView(5, map.CenterLon, map.CenterLat);
  EXPECT_EQ(click(0), 6) << "back to the first vehicle: a first click again, not 5 + 2";
}

TEST_F(OnlineListScreenTest, KeysTheListDoesNotTakeGoToTheMap) {
  // The keys arrive as the control passes them: to the screen, whose focused pane is the list.
  ASSERT_TRUE(List().Focus);
  MapScreen& map = screen_.GetMapScreen();
  const int zoom = map.Zoom;
  EXPECT_TRUE(screen_.OnKeyDown(kKeyAdd, 0));
  EXPECT_EQ(map.Zoom, zoom + 1);
  // Home is the list's own: the first row is selected, the map does not return to its start.
  map.SetView(12, 30.0, 40.0);
  EXPECT_TRUE(screen_.OnKeyDown(ListInput::kKeyHome, 0));
  EXPECT_EQ(List().SelectedRow, RowAt(0));
  EXPECT_EQ(map.Zoom, 12);
  // Escape with the drag tool: neither the list nor the map takes it, so the control may use it.
  EXPECT_FALSE(screen_.OnKeyDown(27, 0));
}

TEST_F(OnlineListScreenTest, TheSelectionDecidesWhichRowsTheListShows) {
  screen_.Vehicles().ShowVehicles(IA_ONE_VEHICLE, 1, 0, 0, false);
  EXPECT_EQ(List().Table.Rows[0].State, kRowHidden);
  EXPECT_EQ(List().Table.Rows[1].State, kRowShown);
  EXPECT_EQ(List().Table.Rows[2].State, kRowHidden);
  EXPECT_TRUE(List().Table.LayoutDirty);
  EXPECT_GT(events_.Count("InvalidateRect"), 0);

  screen_.Vehicles().ShowVehicles(IA_ALL_VEHICLES, 0, 0, 0, false);
  for (const ListViewRow& row : List().Table.Rows) EXPECT_EQ(row.State, kRowUndecided);
  Paint();
  for (int p = 0; p < 3; ++p) EXPECT_GT(MarkedIconPixels(p), 20) << p;
}

TEST_F(OnlineListScreenTest, TheExportedTableHoldsEveryRowAndColumn) {
  VehicleListTable table;
  ASSERT_TRUE(screen_.GetOnlineListTable(&table));
  ASSERT_EQ(table.Columns.size(), 2u);
  EXPECT_EQ(table.Columns[1].Title, std::u16string(GetText(54)));
  EXPECT_EQ(table.Columns[1].Width, List().Table.Columns[1].Width);
  ASSERT_EQ(table.Rows.size(), 3u);
  EXPECT_EQ(table.Rows[2], (std::vector<std::u16string>{u"", u"Truck 2"}));  // the marker cell has no text
  // A list not filled yet (the screen never laid it out) is filled for the export.
  List().Clear();
  ASSERT_TRUE(screen_.GetOnlineListTable(&table));
  EXPECT_EQ(table.Rows.size(), 3u);
  EXPECT_TRUE(List().IsFilled());
  EXPECT_GT(table.Columns[1].Width, 0) << "measured for the screen's width";
}

// The vehicle table ends with an empty record: it is no vehicle, so the export neither lists it as
// an empty row nor counts it ("Total 4 vehicles" for three).
TEST_F(OnlineListScreenTest, TheExportLeavesOutTheEmptyRecordAtTheEndOfTheTable) {
  FillVehicles(4);
  List().Refresh();
  VehicleListTable table;
  ASSERT_TRUE(screen_.GetOnlineListTable(&table));
  ASSERT_EQ(table.Rows.size(), 3u);
  for (const auto& row : table.Rows) EXPECT_NE(row[1], u"");
  const std::u16string page = BuildShownVehiclesPage(table, u"Vehicles On Map", u"Total %1 vehicles");
  EXPECT_NE(page.find(u"Total 3 vehicles"), std::u16string::npos);
}

TEST_F(OnlineListScreenTest, TheSavedAlignmentIsTakenOnceTheSettingsAreLoaded) {
  EXPECT_EQ(events_.Count("SetListAlign"), 0);
  List().ApplySavedListAlign();
  EXPECT_EQ(events_.Count("SetListAlign"), 0);  // still nothing loaded
  GetIniSettings().Loaded = 1;
  GetIniSettings().LVAlign = 4;
  List().Refresh();
  ASSERT_EQ(events_.Count("SetListAlign"), 1);
  EXPECT_EQ(events_.Last("SetListAlign")->Args[0], "4");
  List().Refresh();
  List().ApplySavedListAlign();
  EXPECT_EQ(events_.Count("SetListAlign"), 1);
}

// The screen hands the control's mouse over the list to it: a press and release select the row,
// a double click shows the hidden map, the wheel scrolls nothing that fits.
TEST_F(OnlineListScreenTest, TheScreenRoutesTheMouseOverTheListToIt) {
  const POINT row = RowPoint(2);
  screen_.OnLButtonDown(row.x, row.y);
  screen_.OnLButtonUp(row.x, row.y);
  EXPECT_EQ(List().SelectedRow, RowAt(2));
  EXPECT_EQ(screen_.StatusBarPane().NodeIndex(), RowAt(2));
  bool handled = false;
  screen_.OnLButtonDblClk(row.x, row.y, &handled);
  EXPECT_TRUE(handled);
  ASSERT_NE(events_.Last("SetViewMode"), nullptr);
  screen_.OnMouseWheel(row.x, row.y, -1, &handled);
  EXPECT_TRUE(handled);
}

TEST_F(OnlineListScreenTest, ARightClickOnARowOffersThatRowsVehicleWhicheverCellIsHit) {
  events_.ControlWindow = parent_;
  SeenMenu seen;
  seen.Choice = MapCommand::kShowInNewTab;
  SetMenuChooser(RecordMenu, &seen);
  const int iconWidth = List().Table.Columns[0].Width;
  struct Case {
    const char* where;
    int position;
    int x;  // from the list's left edge
  };
  const Case cases[] = {
      {"the icon cell", 1, iconWidth / 2},
      {"the name cell", 2, iconWidth + 20},
      {"right of the last column", 0, List().Rect.right - List().Rect.left - 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    events_.Clear();
    seen.FirstTitle.clear();
    const int node = RowAt(c.position);
    const CNode& vehicle = *GetVehicleTables().Nodes.Get(node);
    screen_.OnContextMenu(List().Rect.left + c.x, RowPoint(c.position).y);
    EXPECT_EQ(seen.FirstTitle, vehicle.DisplayName + u" (" + vehicle.VehicleId + u")");
    const std::vector<std::string> shown = events_.Texts("ShowNodeInNewScreen");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("ShowNodeInNewScreen(2, " + std::to_string(node) + ", ", 0), 0u) << shown[0];
  }
  // Below the rows the menu has no vehicle.
  seen.Choice = 0;
  screen_.OnContextMenu(List().Rect.left + 20, List().Rect.bottom - 5);
  EXPECT_EQ(seen.FirstTitle, std::u16string(GetText(TextKey::LISTEYI_YASLA)));
  SetMenuChooser(nullptr, nullptr);
}

// The item menu's periods run from their start (midnight for whole days) to tonight 23:59; below
// the rows there is no vehicle and nothing opens.
TEST_F(OnlineListScreenTest, TheItemMenusPeriodsOpenTheRouteHistoryFromTheirStartToTonight) {
  events_.ControlWindow = parent_;
  SeenMenu seen;
  SetMenuChooser(RecordMenu, &seen);
  // The periods are greyed without the route-history right.
  const MenuSwitchReader previous =
      SetMenuSwitchReader([](int value) { return value == BV_USERRIGHT_ROUTE_HISTORY; });
  struct Case {
    int command;
    SYSTEMTIME now;     // local
    const char* start;  // year, month, day, hour, minute
    const char* end;
  };
  const Case cases[] = {
      {MapCommand::kLast3Days, {2026, 12, 3, 30, 15, 40, 0, 0}, "2026, 12, 28, 0, 0", "2026, 12, 30, 23, 59"},
      {MapCommand::kLast5Hours, {2026, 12, 3, 30, 3, 10, 0, 0}, "2026, 12, 29, 22, 10", "2026, 12, 30, 23, 59"},
      {MapCommand::kLast5Hours, {2027, 1, 5, 1, 3, 10, 0, 0}, "2026, 12, 31, 22, 10", "2027, 1, 1, 23, 59"},
  };
  const int node = RowAt(0);
  const std::u16string& wide = GetVehicleTables().Nodes.Get(node)->VehicleId;
  const std::string id(wide.begin(), wide.end());  // the fixture's ids are ASCII
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    SetWallClockForTesting(&c.now, &c.now);
    events_.Clear();
    seen.Choice = c.command;
    screen_.OnContextMenu(RowPoint(0).x, RowPoint(0).y);
    const std::vector<std::string> opened = events_.Texts("OpenRouteHistoryScreen");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].rfind("OpenRouteHistoryScreen(\"" + id + "\", " + c.start + ", " + c.end, 0), 0u)
        << opened[0];
  }
  events_.Clear();
  seen.Choice = MapCommand::kLast3Days;
  screen_.OnContextMenu(List().Rect.left + 20, List().Rect.bottom - 5);
  EXPECT_EQ(events_.Count("OpenRouteHistoryScreen"), 0);
  SetWallClockForTesting(nullptr, nullptr);
  SetMenuSwitchReader(previous);
  SetMenuChooser(nullptr, nullptr);
}

TEST_F(OnlineListScreenTest, TheStatusBarToggleShowsTheFirstRowsVehicleAndKeepsItWhenHidden) {
  ASSERT_FALSE(screen_.IsStatusBarShown());
  ASSERT_LT(screen_.StatusBarPane().NodeIndex(), 0);
  screen_.ToggleStatusBar();
  EXPECT_TRUE(screen_.IsStatusBarShown());
  EXPECT_TRUE(screen_.StatusBarPane().Visible);
  EXPECT_TRUE(screen_.StatusDivider().Shown);
  EXPECT_EQ(screen_.StatusBarPane().NodeIndex(), RowAt(0)) << "the first displayed row's vehicle";
  EXPECT_LT(List().Rect.bottom, screen_.StatusBarPane().Rect.bottom) << "laid out under the list";

  screen_.ToggleStatusBar();
  EXPECT_FALSE(screen_.IsStatusBarShown());
  EXPECT_FALSE(screen_.StatusBarPane().Visible);
  EXPECT_FALSE(screen_.StatusDivider().Shown);
  EXPECT_EQ(screen_.StatusBarPane().NodeIndex(), RowAt(0)) << "hiding keeps the vehicle";

  // A bar that holds a vehicle shows that one again.
  screen_.StatusBarPane().SetNode(RowAt(2));
  screen_.ToggleStatusBar();
  EXPECT_EQ(screen_.StatusBarPane().NodeIndex(), RowAt(2));
}
