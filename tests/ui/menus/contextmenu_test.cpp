// The context menus as their trees: which items appear for what lies under the pointer, the
// switches, rights and user-interface options; their ids, checks, greyed items and order; the
// host items' ids; right-to-left popups; and what a choice or a cancel returns.
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <string>
#include <vector>

#include "core/typelibenums.h"
#include "core/inisettings.h"
#include "core/texttable.h"
#include "map/mapmanager.h"
#include "mapobjects/mapobjectstore.h"
#include "mapobjects/routetable.h"
#include "platform/win/menu.h"
#include "platform/win/window.h"
#include "session/connection.h"
#include "ui/contextmenu.h"
#include "support/quietlist.h"
#include "support/recordingeventsource.h"
#include "ui/listview.h"
#include "ui/tabmanager.h"
#include "ui/tabscreen.h"
#include "vehicledata/node.h"

// Each pair in the type library's lists becomes one enumerator, so the tests can write options and
// switches by name instead of by number.
#define TEST_UI_ENUMERATOR(name, value) name = value,
namespace {
enum TestUiOption : int { TYPELIB_VALUES_UIOPTION(TEST_UI_ENUMERATOR) };
enum TestSwitch : int { TYPELIB_VALUES_BOOLEAN_VALUE(TEST_UI_ENUMERATOR) };
}  // namespace
#undef TEST_UI_ENUMERATOR

namespace {

// Holds the switches that are on; a value that is absent reads as off. It is a global because the
// reader is a plain function with no context to carry a set. SetUp fills it anew, so a test may
// insert into it without cleaning up.
std::set<int> g_switches;
bool ReadTestSwitch(int value) { return g_switches.count(value) != 0; }

// Each UTF-16 unit beyond ASCII becomes one '?', and a null text gives an empty string, so the
// expected lines can stay plain narrow strings.
std::string Narrow(const WCHAR* text) {
  std::string out;
  for (; text != nullptr && *text != 0; ++text) out += *text < 128 ? static_cast<char>(*text) : '?';
  return out;
}

// One line per item: indentation by depth, "-" for a separator, else the id (">" for a submenu)
// and the text, with [grey] and [x] marks.
void Dump(HMENU menu, int depth, std::vector<std::string>* lines) {
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    // Items are addressed by position because separators and submenus have no command id to look
    // them up by.
    const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
    std::string line(static_cast<std::size_t>(depth) * 2, ' ');
    if ((state & MF_SEPARATOR) != 0) {
      lines->push_back(line + "-");
      continue;
    }
    WCHAR text[200];
    GetMenuStringW(menu, static_cast<UINT>(i), text, 200, MF_BYPOSITION);
    HMENU sub = GetSubMenu(menu, i);
    // A submenu has no id of its own, so ">" takes its place. An ordinary item at depth 1 comes
    // out as "  32998 Vehicle Clustering".
    line += sub != nullptr ? std::string(">") : std::to_string(GetMenuItemID(menu, i));
    line += " " + Narrow(text);
    if ((state & MF_GRAYED) != 0) line += " [grey]";
    if ((state & MF_CHECKED) != 0) line += " [x]";
    lines->push_back(line);
    // The submenu's lines go in directly after its title. Section depends on this order to find
    // where a submenu ends.
    if (sub != nullptr) Dump(sub, depth + 1, lines);
  }
}

// Every popup of the tree that has items has its first item marked right to left.
bool AllRightToLeft(HMENU menu) {
  // An empty popup has no item that could carry the mark, so it passes. Without this the query for
  // item 0 would fail and the whole tree would count as left to right.
  if (GetMenuItemCount(menu) == 0) return true;
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_FTYPE;
  // TRUE makes the 0 a position rather than a command id. A query that fails counts as not right
  // to left.
  if (!GetMenuItemInfoW(menu, 0, TRUE, &info) || (info.fType & MFT_RIGHTORDER) == 0) return false;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    if (HMENU sub = GetSubMenu(menu, i); sub != nullptr && !AllRightToLeft(sub)) return false;
  }
  return true;
}

// `lines` and `rightToLeft` are written each time a menu is shown, while `choice` is set by the
// test beforehand and stands for the user's click. A choice of 0 is a cancelled menu.
struct Seen {
  std::vector<std::string> lines;
  bool rightToLeft = false;
  UINT_PTR choice = 0;
};
Seen g_seen;

// Takes the place of the user while a popup is tracked. The tree is copied into text here because
// the popups do not outlive the call that shows them. Clearing first means that g_seen describes
// the latest menu alone.
UINT_PTR Record(HMENU menu, HWND, void*) {
  g_seen.lines.clear();
  Dump(menu, 0, &g_seen.lines);
  g_seen.rightToLeft = AllRightToLeft(menu);
  return g_seen.choice;
}

// A list that records its repaints and decides nothing else.
class PlainList final : public QuietList {
 public:
  void Invalidate(const RECT&) override { ++repaints; }
  int repaints = 0;
};

LRESULT OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

// The lines from the one starting with `first` up to (not including) the next line at the same
// or a lower depth: one submenu's content with its title.
std::vector<std::string> Section(const std::vector<std::string>& lines, const std::string& first) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The text is searched for anywhere in the line, so an indented title is found too, and the
    // first match wins. "> R" would also match "> Route History", so a short title needs a menu
    // without such a neighbour.
    if (lines[i].find(first) == std::string::npos) continue;
    const std::size_t depth = lines[i].find_first_not_of(' ');
    out.push_back(lines[i]);
    // Depth is the count of leading spaces, two per level. For a title at 0, an indented separator
    // "  -" still belongs to the section, while a "-" at 0 ends it.
    for (std::size_t j = i + 1; j < lines.size() && lines[j].find_first_not_of(' ') > depth; ++j) {
      out.push_back(lines[j]);
    }
    break;
  }
  // Empty when no line matches, which is how a test shows that a submenu is absent.
  return out;
}

bool Has(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& line : lines) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

// The language, switch reader, menu chooser and map list are shared by the whole process, so the
// fixture sets them before each test and puts them back or clears them afterwards. The tests
// change the request, its arrays or the switches, then call Map() and read g_seen.
class ContextMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSW info{};
    info.lpfnWndProc = OwnerProc;
    info.lpszClassName = u"ContextMenuTestOwner";
    RegisterClassW(&info);
    owner_ = CreateWindowExW(0, u"ContextMenuTestOwner", u"", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr,
                             nullptr);
    SetUserLanguage(ENGLISH);
    // Just these three are on at the start. No user right is among them, so items that depend on a
    // right appear greyed until a test adds it.
    g_switches = {BV_SHOW_VEHICLES_IN_NEW_WINDOW_SUPPORT, BV_SHOW_FASTEST_PATH_MENU_ITEM,
                  BV_SHOW_SHORTEST_PATH_MENU_ITEM};
    previousReader_ = SetMenuSwitchReader(ReadTestSwitch);
    SetMenuChooser(Record, nullptr);
    // Drops what an earlier test left behind, above all a `choice` that would otherwise be
    // returned for this test's menus.
    g_seen = Seen{};
    GetMapManager().ClearAll();
    vehicle_.VehicleId = u"34ABC";
    vehicle_.DisplayName = u"Truck";
    request_.Owner = owner_;
    request_.X = 10;
    request_.Y = 10;
    // The request points at the fixture's own arrays, so a change to items_ or selected_ shows in
    // the next Map() without setting the request up again.
    request_.UserItems = items_;
    request_.UserItemCount = kUserMenuItemCount;
    request_.SelectedMaps = selected_;
  }
  void TearDown() override {
    SetMenuChooser(nullptr, nullptr);
    SetMenuSwitchReader(previousReader_);
    SetUserLanguage(TURKISH);
    GetMapManager().ClearAll();
    // The window goes before its class, since a class cannot be unregistered while a window of it
    // still exists.
    DestroyWindow(owner_);
    UnregisterClassW(u"ContextMenuTestOwner", nullptr);
    EXPECT_EQ(GetLiveMenuCount(), 0u) << "a popup was left behind";
  }

  // `slot` is the place in the host's array and `hostId` the host's own number, which is not the
  // id shown in the menu. The kind picks the place: 0 among the map items, 1 in the vehicle's
  // submenu, 2 in the map object's submenu.
  void AddItem(int slot, int hostId, const char16_t* text, int kind) {
    items_[slot].CommandId = hostId;
    std::u16string copy = text;
    for (std::size_t i = 0; i < copy.size(); ++i) items_[slot].Text[i] = copy[i];
    items_[slot].MenuKind = kind;
  }

  // Builds with a new ContextMenu each time, so two calls in one test differ only through the
  // request, the arrays and the global settings. Returns the chosen id, or 0 after a cancel.
  int Map() { return ContextMenu().MenuMap(request_); }

  HWND owner_ = nullptr;
  MenuSwitchReader previousReader_ = nullptr;
  CNode vehicle_;
  UserMenuItem items_[kUserMenuItemCount];
  std::atomic<bool> selected_[kMapSourceCount] = {};
  MapMenuRequest request_;
};

TEST_F(ContextMenuTest, AVehicleShowsItsTitleItsSubmenuAndRouteHistoryAboveTheMapItems) {
  AddItem(0, 501, u"Map item", 0);
  AddItem(1, 502, u"Call driver", 1);
  request_.Vehicle = &vehicle_;
  Map();
  // This is a reference, so the second Map() below replaces what it shows. The checks after that
  // call read g_seen.lines directly.
  const std::vector<std::string>& lines = g_seen.lines;
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "> Truck (34ABC)");
  // The host's vehicle item comes first (first id), then the map item: ids follow menu order.
  EXPECT_EQ(Section(lines, "> Truck (34ABC)"),
            (std::vector<std::string>{"> Truck (34ABC)", "  32889 Call driver", "  -", "  32772 Get Current Location [grey]",
                                      "  32921 Show In New Tab", "  32969 Show In New Tile"}));
  // The id given to the item is written back into its slot. That ties a choice of 32889 to the
  // host's item 502.
  EXPECT_EQ(items_[1].MenuCommand, 32889);
  EXPECT_EQ(items_[0].MenuCommand, 32890);
  EXPECT_TRUE(Has(lines, "32890 Map item"));
  // Without the route-history right every period is there, greyed.
  const std::vector<std::string> history = Section(lines, "> Route History");
  // Thirteen is the title plus the twelve lines below it, counting those of the nested popup,
  // which is why the index 2 line is indented by four.
  ASSERT_EQ(history.size(), 13u);
  EXPECT_EQ(history[1], "  > Within The Day [grey]");
  EXPECT_EQ(history[2], "    32994 Last 1 Hour [grey]");
  EXPECT_EQ(history[12], "  32919 Last 7 Days [grey]");

  g_switches.insert(BV_USERRIGHT_ROUTE_HISTORY);
  g_switches.insert(BV_USERRIGHT_GET_CURRENT_LOCATION);
  // With the display name equal to the vehicle id the title shows it once, as "34ABC" and not
  // "34ABC (34ABC)".
  vehicle_.DisplayName = u"34ABC";
  // The emergency state, the camera address and the stock flag with its two switches together
  // bring the three items at the end of the submenu that the first menu lacked.
  vehicle_.State.Emergency = 1;
  vehicle_.CameraAddress = u"dvr-7";
  vehicle_.InStock = 1;
  g_switches.insert(BV_UI_ENABLE_DEVICES_IN_STOCK);
  g_switches.insert(BV_USERRIGHT_MOVE_NODES_TO_STOCK);
  Map();
  EXPECT_EQ(Section(g_seen.lines, "> 34ABC"),
            (std::vector<std::string>{"> 34ABC", "  32889 Call driver", "  -", "  32772 Get Current Location",
                                      "  32921 Show In New Tab", "  32969 Show In New Tile", "  32783 Stop Emergency Alarm",
                                      "  32886 Open Camera View", "  32868 Remove Device from Stock"}));
  EXPECT_FALSE(Has(Section(g_seen.lines, "> Route History"), "[grey]"));
}

TEST_F(ContextMenuTest, HostMapItemsAndTheFixedGroupsComeInOrder) {
  AddItem(0, 11, u"One", 0);
  AddItem(3, 12, u"Two", 0);
  AddItem(7, 13, u"Three", 0);
  AddItem(8, 14, u"", 0);  // a free slot stays out
  // A leftover id is planted here to show that building the menu resets an unused slot to 0, so an
  // old id cannot be taken for a current one.
  items_[8].MenuCommand = 999;
  EXPECT_EQ(Map(), 0);
  // Ids run on without gaps although the slots do not: slots 0, 3 and 7 get 32889, 32890 and
  // 32891.
  EXPECT_EQ(items_[0].MenuCommand, 32889);
  EXPECT_EQ(items_[3].MenuCommand, 32890);
  EXPECT_EQ(items_[7].MenuCommand, 32891);
  EXPECT_EQ(items_[8].MenuCommand, 0);
  // The whole tree is compared, so an extra item anywhere fails the test. "> Map" has nothing
  // beneath it because SetUp cleared the map sources.
  const std::vector<std::string> expected = {
      "32889 One", "32890 Two", "32891 Three", "-", "> Map", "-", "32781 Save as Startup Screen", "-",
      "32773 Save Screen", "32784 Show In List", "-", "> View", "  32998 Vehicle Clustering", "  32876 Building / Region",
      "  32984 Building / Region Label [x]", "  32877 Map Control Bar", "  32943 Alarm Icons"};
  EXPECT_EQ(g_seen.lines, expected);
}

TEST_F(ContextMenuTest, RoadRouteMeasureAndWindowGroupsFollowThePaneAndTheSwitches) {
  request_.HasRoadRoutePoints = true;
  request_.HasRoadRoute = true;
  request_.HasMeasurePoints = true;
  request_.NewTabItems = true;
  request_.NewWindowItem = true;
  request_.FullScreenItem = true;
  Map();
  // Keeps the top level only, so the content of the submenus does not matter to this comparison.
  std::vector<std::string> top;
  for (const std::string& line : g_seen.lines) {
    if (line[0] != ' ') top.push_back(line);
  }
  const std::vector<std::string> head = {"32880 Delete", "32881 Undo", "32879 Find the Fastest Route",
                                         "32878 Find the Shorthest Route", "32884 Save As Route [grey]", "-",
                                         "> Measure Distance", "-", "> Map", "-", "32922 Show Full Screen",
                                         "32920 Open New Tab", "32968 Open New Tile", "32782 Open New Window", "-"};
  // Guards the iterator range below, which would run past the end if the menu were shorter than
  // the expected head.
  ASSERT_GE(top.size(), head.size());
  EXPECT_EQ(std::vector<std::string>(top.begin(), top.begin() + static_cast<long>(head.size())), head);

  // In full screen: Close Full Screen, and never Open New Window.
  request_.InFullScreen = true;
  Map();
  EXPECT_TRUE(Has(g_seen.lines, "32923 Close Full Screen"));
  EXPECT_FALSE(Has(g_seen.lines, "Show Full Screen"));
  EXPECT_FALSE(Has(g_seen.lines, "Open New Window"));
}

TEST_F(ContextMenuTest, MapSourcesListLayersFirstThenBaseMapsEachFromTheHighestIndex) {
  MapManager& maps = GetMapManager();
  const char16_t* names[] = {u"Base A", u"Base B", u"Layer", u"Base C"};
  const char16_t* ids[] = {u"a", u"b", u"l", u"c"};
  // A source's menu id is 34000 plus the index at which it was added, so Layer, added third and
  // the only one flagged as a layer, is 34002. The base maps then follow as 34003, 34001 and
  // 34000.
  for (int i = 0; i < 4; ++i) {
    ASSERT_NE(maps.AddMap(ids[i], u"v1", names[i], u"png", u"http://127.0.0.1/{z}", nullptr, nullptr, nullptr, i == 2,
                          0, 18, nullptr, 0, true, false, false),
              nullptr);
  }
  selected_[1] = true;
  Map();
  EXPECT_EQ(Section(g_seen.lines, "> Map"),
            (std::vector<std::string>{"> Map", "  34002 Layer", "  -", "  34003 Base C", "  34001 Base B [x]",
                                      "  34000 Base A"}));
  // A chosen source id comes back as chosen.
  g_seen.choice = 34003;
  EXPECT_EQ(Map(), 34003);
}

TEST_F(ContextMenuTest, MapObjectRouteAndViewModeSubmenus) {
  MapObjects::MapObject object;
  object.Name = u"Depot";
  object.Points.Count = 1;
  MapObjects::RouteRecord route;
  route.Name[0] = u'R';
  request_.MapObject = &object;
  request_.Route = &route;
  request_.ViewModeSubmenu = true;
  // Mode 2 ticks Line, the third entry, although its id comes straight after that of Dot.
  request_.DrawingMode = 2;
  AddItem(2, 77, u"Inspect", 2);
  // With this right on, the map object's Delete is enabled while the route's Delete is still
  // greyed.
  g_switches.insert(BV_USERRIGHT_DEFINE_MAP_OBJECT);
  Map();
  EXPECT_EQ(Section(g_seen.lines, "> Depot"),
            (std::vector<std::string>{"> Depot", "  32889 Inspect", "  -", "  32778 Delete"}));
  EXPECT_EQ(Section(g_seen.lines, "> R"), (std::vector<std::string>{"> R", "  32885 Delete [grey]"}));
  EXPECT_EQ(Section(g_seen.lines, "> View Mode"),
            (std::vector<std::string>{"> View Mode", "  32869 Dot", "  32986 Dot and Line", "  32870 Line [x]"}));
  // A computed road route (kind 1) has no submenu of its own.
  route.Temporary = 1;
  Map();
  EXPECT_TRUE(Section(g_seen.lines, "> R").empty());
}

TEST_F(ContextMenuTest, LabelAndColumnMenusFollowTheUserInterfaceOptions) {
  CreateConnection();
  CConnection* connection = GetConnection();
  ASSERT_NE(connection, nullptr);
  // The connection outlives this test, so its options are saved here and put back at the end.
  BYTE before[Session::kUiOptionCount];
  for (int o = 0; o < Session::kUiOptionCount; ++o) before[o] = connection->GetUIOption(o);
  // Starts at 1, so option 0 keeps its value and all the others are turned off.
  for (int o = 1; o < Session::kUiOptionCount; ++o) connection->SetUIOption(o, 0);
  request_.LabelSubmenu = true;

  Map();
  const std::vector<std::string> labels = Section(g_seen.lines, "> Label");
  EXPECT_FALSE(Has(labels, "Speed"));
  EXPECT_FALSE(Has(labels, "Driver Identification Unit"));
  EXPECT_TRUE(Has(labels, "32828 Vehicle"));

  ContextMenu columns;
  columns.MenuOnlineListViewColumns(owner_, POINT{5, 5});
  EXPECT_FALSE(Has(g_seen.lines, "Speed"));
  // Unlike the label menu, the column menu offers this entry even while its option is off. Speed
  // is left out of both.
  EXPECT_TRUE(Has(g_seen.lines, "32798 Driver Identification Unit"));
  EXPECT_EQ(g_seen.lines.front(), "32785 Icon [x]");

  connection->SetUIOption(UI_SPEED, 1);
  connection->SetUIOption(UI_DRIVER_IDENTIFICATION_UNIT, 1);
  Map();
  EXPECT_TRUE(Has(Section(g_seen.lines, "> Label"), "32845 Speed"));
  EXPECT_TRUE(Has(Section(g_seen.lines, "> Label"), "32843 Driver Identification Unit"));
  columns.MenuOnlineListViewColumns(owner_, POINT{5, 5});
  EXPECT_TRUE(Has(g_seen.lines, "32788 Speed"));
  for (int o = 0; o < Session::kUiOptionCount; ++o) connection->SetUIOption(o, before[o]);
}

TEST_F(ContextMenuTest, ListItemMenuAlignsAndOffersTheRouteHistoryFilters) {
  ContextMenu menu;
  g_seen.choice = ListCommand::kAlignTop;
  // The 2 is the current alignment and ticks Align Right. Without a vehicle the menu starts
  // directly with the alignment submenu.
  EXPECT_EQ(menu.MenuListViewItem(owner_, POINT{1, 1}, nullptr, 2, items_, kUserMenuItemCount, false, 0),
            ListCommand::kAlignTop);
  EXPECT_EQ(g_seen.lines, (std::vector<std::string>{"> Align List", "  32820 Align Left", "  32821 Align Right [x]",
                                                    "  32822 Align Top", "  32823 Align Bottom", "32784 Show In List"}));
  g_switches.insert(BV_SHOW_ROUTEHISTORY_FILTER_MENU);
  g_switches.insert(BV_SHOW_MENU_ITEM_RH_FILTER_STOPPING);
  g_seen.choice = 0;
  // With both filter switches on, the closing arguments true and 1 bring in the stopping filter
  // already ticked.
  menu.MenuListViewItem(owner_, POINT{1, 1}, &vehicle_, 1, items_, kUserMenuItemCount, true, 1);
  EXPECT_EQ(g_seen.lines.front(), "> Truck (34ABC)");
  EXPECT_EQ(std::vector<std::string>(g_seen.lines.end() - 2, g_seen.lines.end()),
            (std::vector<std::string>{"-", "32946 Filter Stopping Locations [x]"}));
}

TEST_F(ContextMenuTest, RouteHistoryColumnMenuTogglesTheChosenColumn) {
  PlainList list;
  list.Visible = true;
  ContextMenu menu;
  // A list without columns gives -1, the same result as a cancelled menu.
  EXPECT_EQ(menu.MenuRouteHistoryListViewColumns(owner_, POINT{1, 1}, list), -1);
  list.Table.Columns.resize(3);
  list.Table.Columns[0].Title = u"Time";
  list.Table.Columns[2].Title = u"Speed";
  list.Table.Columns[2].Width = 40;
  list.Table.ContentWidth = 100;
  // The id counts from the column's index, not its place in the menu. Column 1 has no title and is
  // left out, yet Speed at index 2 keeps 32770.
  g_seen.choice = ListCommand::kFirstRouteHistoryColumn + 2;
  EXPECT_EQ(menu.MenuRouteHistoryListViewColumns(owner_, POINT{1, 1}, list), 2);
  EXPECT_EQ(g_seen.lines, (std::vector<std::string>{"32768 Time [x]", "32770 Speed [x]"}));
  EXPECT_FALSE(list.Table.Columns[2].Visible);
  // Hiding the column takes its width out of the content: 100 - 40 = 60.
  EXPECT_EQ(list.Table.ContentWidth, 60);
  EXPECT_TRUE(list.Table.LayoutDirty);
  EXPECT_EQ(list.repaints, 1);
  g_seen.choice = 0;
  EXPECT_EQ(menu.MenuRouteHistoryListViewColumns(owner_, POINT{1, 1}, list), -1);
  EXPECT_FALSE(list.Table.Columns[2].Visible);
}

TEST_F(ContextMenuTest, PersianOpensEveryPopupRightToLeft) {
  request_.Vehicle = &vehicle_;
  request_.LabelSubmenu = true;
  Map();
  // The English menu shows that the mark is absent by default, so the result after the switch to
  // Persian is due to the language.
  EXPECT_FALSE(g_seen.rightToLeft);
  SetUserLanguage(PERSIAN);
  Map();
  EXPECT_TRUE(g_seen.rightToLeft);
}

TEST_F(ContextMenuTest, VehicleTitlesAreCutToTheirBuffer) {
  // The size of 8 includes the terminator, so "Truck (34ABC)" is cut to its first seven
  // characters, "Truck (". The shorter "34ABC" fits whole.
  WCHAR title[8];
  vehicle_.DisplayName = u"Truck";
  ContextMenu::FormatVehicleTitle(title, 8, vehicle_);
  EXPECT_EQ(std::u16string(title), u"Truck (");
  vehicle_.DisplayName = u"34ABC";
  ContextMenu::FormatVehicleTitle(title, 8, vehicle_);
  EXPECT_EQ(std::u16string(title), u"34ABC");
}

// The screen's right click over its online list: the column menu over the header, the item menu
// below it, each command run by the screen.
TEST_F(ContextMenuTest, TheScreenRunsTheOnlineListsMenus) {
  RecordingEventSource source;
  source.ControlWindow = owner_;
  TabManager tabs;
  tabs.SetEventSource(&source);
  TabScreen* screen = tabs.AddTab(&source, nullptr, u"All Vehicles");
  ASSERT_NE(screen, nullptr);
  screen->AttachListPanes(&screen->OnlineListPane(), &screen->RouteHistoryListPane(), &screen->StatusBarPane());
  screen->ScreenRect = RECT{0, 0, 606, 400};
  screen->SetViewMode(kViewModeHybrid);
  // Read after the view mode has laid out the panes, because both clicks below are placed relative
  // to this rectangle.
  const RECT list = screen->OnlineListPane().Rect;
  ASSERT_TRUE(screen->OnlineListPane().Visible);

  IniSettings& settings = GetIniSettings();
  // The settings are shared by the process, so the value is kept and restored once the toggle has
  // been checked.
  const BYTE shown = settings.OnlineColumns[COL_SPEED];
  g_seen.choice = 32788;  // Speed
  screen->OnContextMenu(list.left + 10, list.top + 5);
  ASSERT_FALSE(g_seen.lines.empty());
  EXPECT_EQ(g_seen.lines.front(), "32785 Icon [x]") << "the column menu";
  EXPECT_NE(settings.OnlineColumns[COL_SPEED], shown);
  EXPECT_EQ(settings.OnlineColumnsSetByHost[COL_SPEED], 1);
  settings.OnlineColumns[COL_SPEED] = shown;

  // Forgets the events of the column menu, so the check at the end sees those of the item menu
  // alone.
  source.Clear();
  g_seen.choice = ListCommand::kAlignBottom;
  screen->OnContextMenu(list.left + 10, list.bottom - 10);
  ASSERT_FALSE(g_seen.lines.empty());
  EXPECT_EQ(g_seen.lines.front(), "> Align List") << "the item menu, without a vehicle";
  EXPECT_EQ(source.Texts("SetListAlign"), (std::vector<std::string>{"SetListAlign(4, 1)"}));
}

}  // namespace

namespace {

// A menu tracked on a thread that does not own the owner window is still decided there, and the
// owner the thread made for it goes away with the menu.
TEST_F(ContextMenuTest, AMenuTrackedOnAnotherThreadReturnsTheChoice) {
  g_seen.choice = 4711;
  const std::size_t windows = GetLiveWindowCount();
  // Neither the expected id nor the 0 of a cancel, so a thread that never stored a result would be
  // noticed.
  int chosen = -1;
  std::thread other([&] {
    HMENU popup = CreatePopupMenu();
    AppendMenuW(popup, MF_STRING, 4711, u"Item");
    chosen = ContextMenu::Track(popup, owner_, POINT{5, 5});
    DestroyMenu(popup);
  });
  // The thread writes `chosen` and g_seen through shared memory, so both may be read only after
  // the join.
  other.join();
  EXPECT_EQ(chosen, 4711);
  EXPECT_EQ(g_seen.lines, (std::vector<std::string>{"4711 Item"}));
  EXPECT_EQ(GetLiveWindowCount(), windows);
}

}  // namespace
