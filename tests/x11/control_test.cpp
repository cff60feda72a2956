// The online list and the information balloon as a person sees them: the control in a host window
// shown on a private Xvfb, the list under the map with a row per vehicle, a real click on a header
// title that reverses the rows on screen, a real click on a row that marks it and has the status
// bar show its vehicle, a real click on a vehicle on the map that opens its balloon, and a real
// drag of the bar between the map and the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>
#include <string>

#include "control/drovikan.h"
#include "core/drawingstartup.h"
#include "core/texttable.h"
#include "core/hiddenwindow.h"
#include "core/inisettings.h"
#include "mapobjects/mapobjectstore.h"
#include "mapobjects/sessionbinding.h"
#include "mapobjects/sessiontables.h"
#include "platform/win/module.h"
#include "platform/win/window.h"
#include "session/connection.h"
#include "session/sessiontest.h"
#include "session/vehicletables.h"
#include "tests/support/filebytes.h"
#include "tests/support/hostwindow.h"
#include "mappane/mapcontextmenu.h"
#include "ui/contextmenu.h"
#include "platform/win/menu.h"
#include "tests/support/recordingopener.h"
#include "tests/support/xvfbpresenter.h"
#include "ui/tabmanager.h"
#include "ui/tabscreen.h"
#include "vehicledata/node.h"
#include "vehicles/vehicleimgslots.h"

namespace {

const WCHAR* const kHostClass = u"OnlineListXHost";
constexpr int kWidth = 640;
constexpr int kHeight = 800;
constexpr std::uint32_t kSelectedRow = 0x0476BC;  // the list's selected-row colour as the X server shows it
constexpr std::uint32_t kBalloonPale = 0xFFFFE6;  // the balloon's background likewise

class ControlOnXTest : public XvfbPresenterTest {
 protected:
  // The process as the library sets it up, for this suite only (the presenter tests of this
  // binary run without it).
  static void SetUpTestSuite() {
    previous_ = SetSessionTransport(&transport_);
    CG::StartupHooks& hooks = CG::GetStartupHooks();
    InstallDrawingStartupHooks(hooks);
    InstallSessionStartupHooks(hooks);
    InstallVehicleImageStartupHooks(hooks);
    MapObjects::InstallPacketHandlers();
    hooks.dispose.saveSettings = [] {};
    InitProcessGlobals(GetOwnModuleHandle());
  }
  static void TearDownTestSuite() {
    FreeProcessGlobals();
    SetSessionTransport(previous_);
  }

  void SetUp() override {
    XvfbPresenterTest::SetUp();
    if (NotStarted()) return;
    savedColumns_ = GetIniSettings().OnlineColumns;
    IniSettings::Columns columns{};
    columns[COL_ICON] = columns[COL_VEHICLE] = 1;
    GetIniSettings().OnlineColumns = columns;
    MakeVehicles(vehicleCount_);

    ASSERT_EQ(CreateComInstance<CDrovikan>(IDrovikan::kIid, object_.PutVoid()), S_OK);
    host_ = hostWindow_.Create(RECT{0, 0, kWidth, kHeight}, u"Drovikan list", WS_OVERLAPPED | WS_VISIBLE);
    ASSERT_NE(host_, nullptr);
    ASSERT_NE(Control()->CreateControlWindow(host_, RECT{0, 0, kWidth, kHeight}), nullptr);
    TabScreen& screen = Screen();
    if (mapOnly_) {
      screen.SetViewMode(kViewModeMap);
    } else {
      screen.SetStatusBarShown(true);
      screen.SetViewMode(kViewModeHybrid);
      screen.SetListAlign(4, true);  // the list under the map
      screen.OnlineListPane().Refresh();
    }
    shown_ = server_.WaitForWindow("Drovikan list", 20000);
    ASSERT_NE(shown_, 0u);
    ASSERT_TRUE(PumpUntil([&] { return server_.ReadWindow(shown_).Width == kWidth; }));
  }
  void TearDown() override {
    if (object_.Get() != nullptr) Control()->DestroyControlWindow();
    object_ = nullptr;
    hostWindow_.Destroy();
    XvfbPresenterTest::TearDown();
    GetIniSettings().OnlineColumns = savedColumns_;
    GetVehicleTables().Reset();
  }

  // Alder, Birch and Cedar (V0 to V2); more vehicles are "Vehicle 4" (V4), "Vehicle 5", ...
  static void MakeVehicles(int count) {
    GetVehicleTables().Reset();
    NodeTable& nodes = GetVehicleTables().Nodes;
    ASSERT_TRUE(nodes.Reset(count));
    const char16_t* names[] = {u"Alder", u"Birch", u"Cedar"};
    for (int i = 0; i < count; ++i) {
      CNode& n = *nodes.Get(i);
      const std::string number = i < 3 ? std::to_string(i) : std::to_string(i + 1);
      n.VehicleId = u"V" + std::u16string(number.begin(), number.end());
      n.DisplayName = i < 3 ? std::u16string(names[i]) : u"Vehicle " + std::u16string(number.begin(), number.end());
      const std::string plate = std::to_string(i + 1);
      n.LicensePlate = u"35 KL " + std::u16string(plate.begin(), plate.end());
      n.IconName = u"dot.png";
      CPLOG& r = n.State.LatestReport;
      r.LocalDateTime = SYSTEMTIME{2026, 12, 2, 1, 9, 0, 0, 0};
      r.SetLongitude(27.1 + i * 0.01);
      r.SetLatitude(38.4);
      r.ReceiveTime = CG::NowSeconds - 5;
    }
    nodes.BuildNameIndex();
  }

  CDrovikan* Control() { return static_cast<CDrovikan*>(object_.Get()); }
  // Pumps until the opener was given something (20 s at most, for a loaded machine).
  bool WaitForOpened(const RecordingOpener& opener) {
    for (int i = 0; i < 1000; ++i) {
      PumpMessagesFor(20);
      presenter_->Sync();
      if (!opener.Opened().empty()) return true;
    }
    return false;
  }
  TabScreen& Screen() { return *Control()->GetTabContainer()->CurrentScreen(); }
  OnlineListView& List() { return Screen().OnlineListPane(); }

  bool Click(int x, int y) { return ClickAt(shown_, x, y); }
  // The top of the row at display position p, in the control's (and the X window's) coordinates.
  int RowTop(int p) {
    int y = List().Rect.top + List().Table.HeaderHeight;
    for (int i = 0; i < p; ++i) y += List().Table.Rows[static_cast<size_t>(List().Table.Order[i])].Height;
    return y;
  }
  // The pixels of the vehicle-name cell of display position p.
  XvfbPixels NameCell(const XvfbPixels& window, int p) {
    const ListViewColumn& name = List().Table.Columns[1];
    const int left = List().Rect.left + List().Table.Columns[0].Width + List().GridLineWidth + 2;
    XvfbPixels cell;
    cell.Width = name.Width - 4;
    cell.Height = List().Table.Rows[static_cast<size_t>(List().Table.Order[p])].Height - 2;
    for (int y = 0; y < cell.Height; ++y) {
      for (int x = 0; x < cell.Width; ++x) cell.Pixels.push_back(window.At(left + x, RowTop(p) + 1 + y));
    }
    return cell;
  }

  int vehicleCount_ = 3;
  bool mapOnly_ = false;
  inline static SessionTest::RecordingTransport transport_;
  inline static ISessionTransport* previous_ = nullptr;
  IniSettings::Columns savedColumns_{};
  ComPtr<IDrovikan> object_;
  TestHostWindow hostWindow_{kHostClass};
  HWND host_ = nullptr;
  Window shown_ = 0;
};

// Sixty vehicles: more rows than the list under the map can show.
class LongListOnXTest : public ControlOnXTest {
 protected:
  LongListOnXTest() { vehicleCount_ = 60; }

  // Pumps until done holds (20 s at most, for a loaded machine).
  bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 1000; ++i) {
      PumpMessagesFor(20);
      presenter_->Sync();
      if (done()) return true;
    }
    return false;
  }
  bool Xdo(const std::vector<std::string>& arguments) { return server_.Xdotool(arguments); }
  std::string At(int value) const { return std::to_string(value); }
  // The thumb of the list's vertical bar on screen: the middle of the run of its colour between
  // the arrows in the bar's middle column; -1 when none shows.
  int ThumbMiddle(const XvfbPixels& window) const {
    const RECT bar = const_cast<LongListOnXTest*>(this)->List().VerticalBar().Rect;
    const int x = (bar.left + bar.right) / 2;
    int first = -1;
    int last = -1;
    for (int y = bar.top + 16; y < bar.bottom - 16; ++y) {
      if (window.At(x, y) != kThumbColour) continue;
      if (first < 0) first = y;
      last = y;
    }
    return first < 0 ? -1 : (first + last) / 2;
  }
  // Where the bar's position puts the thumb's middle: the track between the 16-pixel arrows holds
  // the thumb at the page's share of the range, moved by the position's share of the rest.
  int ExpectedThumbMiddle() {
    const ListScrollBar& bar = List().VerticalBar();
    const int track = (bar.Rect.bottom - bar.Rect.top) - 32;
    const int length = std::clamp(track * bar.Page / (bar.Max + 1), 8, track);
    const int start = bar.Rect.top + 16 + (bar.MaxPos() > 0 ? (track - length) * bar.Pos / bar.MaxPos() : 0);
    return start + (length - 1) / 2;
  }
  bool ThumbShownWhereThePositionSays() {
    return std::abs(ThumbMiddle(server_.ReadWindow(shown_)) - ExpectedThumbMiddle()) <= 2;
  }
  static constexpr std::uint32_t kThumbColour = 0xCDCDCD;
};

}  // namespace

// A screen that shows only the map: its online list was never laid out.
class MapOnlyOnXTest : public ControlOnXTest {
 protected:
  MapOnlyOnXTest() { mapOnly_ = true; }
};

// The map menu's "Show In List", chosen with real clicks on a screen without a list, still lists
// the vehicles in the page it opens.
TEST_F(MapOnlyOnXTest, ShowInListFromTheMapMenuListsTheVehiclesWithoutAListOnTheScreen) {
  ASSERT_FALSE(List().IsFilled());
  // The real map menu, as the module installs it (the suite's set-up does not).
  const MapMenuPresenter previousPresenter = SetMapMenuPresenter(nullptr);
  InstallContextMenus();
  RecordingOpener opener;
  ASSERT_TRUE(opener.Open(u"demo"));
  // When the menu is up, a click on its "Show In List" item (found by its command id).
  struct Chooser {
    X11Presenter* presenter;
    XvfbServer* server;
    bool clicked = false;
  } chooser{presenter_.get(), &server_};
  SetMenuChooser(
      [](HMENU menu, HWND window, void* raw) -> UINT_PTR {
        auto* c = static_cast<Chooser*>(raw);
        const auto popup = static_cast<Window>(c->presenter->XWindowOf(window));
        if (popup == 0) return kMenuKeepTracking;
        int y = 2;  // the popup's frame, then 22 pixels an item and 7 a separator
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
          const bool separator = (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR) != 0;
          if (!separator && GetMenuItemID(menu, i) == MapCommand::kShowInList) {
            c->clicked = c->server->Xdotool(
                {"mousemove", "--window", std::to_string(popup), "40", std::to_string(y + 11), "click", "1"});
            break;
          }
          y += separator ? 7 : 22;
        }
        SetMenuChooser(nullptr, nullptr);  // the click decides
        return kMenuKeepTracking;
      },
      &chooser);
  ASSERT_TRUE(ClickAt(shown_, kWidth / 2, kHeight / 2, "3"));
  const bool opened = WaitForOpened(opener);
  SetMenuChooser(nullptr, nullptr);
  SetMapMenuPresenter(previousPresenter);
  SetTabMenuPresenter(nullptr);
  ASSERT_TRUE(chooser.clicked) << "the menu had no Show In List item";
  ASSERT_TRUE(opened) << "no page was opened";
  std::string path = opener.Opened();
  path = path.substr(0, path.find('\n'));
  if (path.starts_with("file://")) path = path.substr(7);
  const std::string page = ReadAll(path);
  for (const char* name : {"Alder", "Birch", "Cedar"}) EXPECT_NE(page.find(name), std::string::npos) << name;
  opener.Close();
}

TEST_F(LongListOnXTest, TheListsScrollBarScrollsItsRowsByArrowPageClickThumbDragAndWheel) {
  const ListScrollBar& bar = List().VerticalBar();
  ASSERT_NE(bar.Window, nullptr);
  ASSERT_TRUE(WaitFor([&] { return bar.Shown && bar.Enabled && bar.MaxPos() > 0; })) << "nothing to scroll";
  const RECT r = bar.Rect;
  EXPECT_EQ(r.right, List().Rect.right);
  EXPECT_EQ(r.right - r.left, 16);
  const int x = (r.left + r.right) / 2;
  int thumbAtTop = -1;
  ASSERT_TRUE(WaitFor([&] { return (thumbAtTop = ThumbMiddle(server_.ReadWindow(shown_))) > 0; }))
      << "the bar shows no thumb";
  const XvfbPixels top = server_.ReadWindow(shown_);
  const int firstRowY = RowTop(0) + 4;

  // The down arrow: one line (a held button could repeat; a click is one press) and the rows move.
  ASSERT_TRUE(Click(x, r.bottom - 6));
  ASSERT_TRUE(WaitFor([&] { return bar.Pos > 0; })) << "the arrow did not scroll";
  EXPECT_LT(bar.Pos, 60);
  ASSERT_TRUE(WaitFor([&] {
    return server_.ReadWindow(shown_).CountDifferent(top, List().Rect.left, firstRowY, r.left, firstRowY + 10) > 20;
  })) << "the rows did not move on screen";

  // A click on the track below the thumb: a page further.
  const int beforePage = bar.Pos;
  ASSERT_TRUE(Click(x, r.bottom - 24));
  ASSERT_TRUE(WaitFor([&] { return bar.Pos >= std::min(beforePage + bar.Page / 2, bar.MaxPos()); }))
      << "the page click did not scroll a page";

  // The thumb dragged to the bar's end: the last page, and the thumb drawn there.
  ASSERT_TRUE(WaitFor([&] { return ThumbShownWhereThePositionSays(); })) << "the thumb does not follow the position";
  const int thumb = ExpectedThumbMiddle();
  EXPECT_GT(thumb, thumbAtTop);
  const std::string window = std::to_string(shown_);
  // Each step waits for the last one: the bar takes the mouse at the press, and the moves after it
  // must reach it and not the window under the pointer.
  ASSERT_TRUE(Xdo({"mousemove", "--window", window, At(x), At(thumb), "mousedown", "1"}));
  ASSERT_TRUE(WaitFor([&] { return GetCapture() == bar.Window; })) << "the press on the thumb did not take the mouse";
  ASSERT_TRUE(Xdo({"mousemove", "--window", window, At(x), At(thumb + 20)}));
  ASSERT_TRUE(WaitFor([&] { return bar.Pos > beforePage + bar.Page / 2; })) << "the thumb did not follow the pointer";
  ASSERT_TRUE(Xdo({"mousemove", "--window", window, At(x), At(r.bottom + 40)}));
  ASSERT_TRUE(WaitFor([&] { return bar.Pos == bar.MaxPos(); })) << "the drag past the end did not reach it";
  ASSERT_TRUE(Xdo({"mouseup", "1"}));
  ASSERT_TRUE(WaitFor([&] { return GetCapture() == nullptr; })) << "the release did not end the drag";
  ASSERT_TRUE(WaitFor([&] { return bar.Pos == bar.MaxPos(); })) << "the drag did not reach the end: " << bar.Pos;
  ASSERT_TRUE(WaitFor([&] { return ThumbShownWhereThePositionSays(); })) << "the thumb is not drawn at the end";
  EXPECT_GT(ExpectedThumbMiddle(), (r.top + r.bottom) / 2);

  // The wheel over the bar scrolls the list back up.
  const int atEnd = bar.Pos;
  ASSERT_TRUE(Xdo({"mousemove", "--window", window, At(x), At((r.top + r.bottom) / 2), "click", "4"}));
  ASSERT_TRUE(WaitFor([&] { return bar.Pos < atEnd; })) << "the wheel over the bar did not scroll";
}

TEST_F(ControlOnXTest, AHeaderClickReversesTheRowsAndARowClickSelectsItsVehicle) {
  ASSERT_TRUE(List().Visible);
  ASSERT_GT(List().Rect.top, 0);  // under the map
  ASSERT_EQ(List().Table.RowCount, 3);
  XvfbPixels before;
  ASSERT_TRUE(PumpUntil([&] {
    before = server_.ReadWindow(shown_);
    return NameCell(before, 0).CountDifferent(NameCell(before, 2), 0, 0, 10000, 10000) > 0;
  })) << "the rows do not show their vehicles' names";
  const XvfbPixels firstName = NameCell(before, 0);
  const XvfbPixels lastName = NameCell(before, 2);

  // The vehicle column is sorted A to Z; a click on its title sorts Z to A.
  const RECT title = List().Table.Columns[1].TitleRect;
  ASSERT_TRUE(Click(List().Rect.left + title.left + 5, List().Rect.top + List().Table.HeaderHeight / 2));
  ASSERT_TRUE(PumpUntil([&] {
    const XvfbPixels now = server_.ReadWindow(shown_);
    return NameCell(now, 0).CountDifferent(lastName, 0, 0, 10000, 10000) == 0 &&
           NameCell(now, 2).CountDifferent(firstName, 0, 0, 10000, 10000) == 0;
  })) << "the header click did not reverse the rows on screen";
  EXPECT_EQ(List().SortDirection, kSortDescending);

  // A click on the second row marks it in the selected colour and the status bar shows it.
  const XvfbPixels statusBefore = server_.ReadWindow(shown_);
  const int rowY = RowTop(1) + 4;
  const int row = List().Table.Order[1];
  ASSERT_TRUE(Click(List().Rect.left + List().Table.Columns[0].Width + 30, rowY));
  ASSERT_TRUE(PumpUntil([&] { return server_.ReadWindow(shown_).At(List().Rect.right - 30, rowY) == kSelectedRow; }))
      << "the clicked row is not drawn selected";
  EXPECT_EQ(List().SelectedRow, row);
  EXPECT_EQ(Screen().StatusBarPane().NodeIndex(), row);
  const RECT bar = Screen().StatusBarPane().Rect;
  ASSERT_TRUE(PumpUntil([&] {
    return server_.ReadWindow(shown_).CountDifferent(statusBefore, bar.left, bar.top, bar.right, bar.bottom) > 50;
  })) << "the status bar did not show the vehicle";
}

TEST_F(ControlOnXTest, AClickOnAVehicleOnTheMapOpensItsBalloon) {
  MapScreen& map = Screen().GetMapScreen();
  map.SetView(14, 27.1, 38.4);
  Screen().MapPane().Invalidate();
  const CPLOG& report = GetVehicleTables().Nodes.Get(0)->State.LatestReport;
  const int x = map.LongitudeToX(report.Longitude);
  const int y = map.LatitudeToY(report.Latitude);
  ASSERT_TRUE(x > 0 && x < kWidth && y > 0 && y < Screen().MapPane().Rect.bottom);
  ASSERT_TRUE(Click(x, y));
  MapObjects::MapBalloon& balloon = Screen().MapPane().Balloon;
  ASSERT_TRUE(PumpUntil([&] { return balloon.Main.HasRows(); })) << "no balloon after the click";
  EXPECT_EQ(balloon.Main.Kind, kBalloonVehicles);
  const RECT box = balloon.Main.Box;
  // The pale yellow box with the vehicle's details appears on screen.
  ASSERT_TRUE(PumpUntil([&] {
    const XvfbPixels now = server_.ReadWindow(shown_);
    int pale = 0;
    for (int py = box.top + 2; py < box.bottom - 2; ++py) {
      for (int px = box.left + 2; px < box.right - 2; ++px) pale += now.At(px, py) == kBalloonPale ? 1 : 0;
    }
    return pale > (box.right - box.left) * (box.bottom - box.top) / 2;
  })) << "the balloon is not drawn";
  bool plate = false;
  for (int r = 0; r < balloon.Main.Rows; ++r) plate = plate || balloon.Main.Cell(r, 1).Text == u"35 KL 1";
  EXPECT_TRUE(plate);
}

// A real click on a map object's centre, away from every vehicle, opens the balloon of that object:
// a circle with a radius is named a region, and its pale box with the texts shows on screen.
TEST_F(ControlOnXTest, AClickOnARegionOnTheMapOpensItsBalloonNamingIt) {
  MapScreen& map = Screen().GetMapScreen();
  map.SetView(14, 27.1, 38.4);
  MapObjects::MapObjectData data;
  data.Id = 41;
  data.Name = u"Harbour";
  data.CentreLongitude = 27.105;
  data.CentreLatitude = 38.395;
  data.Radius = 120;
  MapObjects::MapObjectStore& store = MapObjects::GetSessionTables().Store;
  ASSERT_GE(store.AddOrUpdate(-1, data, MapObjects::PointListArray{}, false), 0);
  struct Emptied {
    MapObjects::MapObjectStore& store;
    ~Emptied() { store.FreeAll(); }
  } emptied{store};
  Screen().MapPane().Invalidate();
  const int x = map.LongitudeToX(data.CentreLongitude);
  const int y = map.LatitudeToY(data.CentreLatitude);
  ASSERT_TRUE(x > 0 && x < kWidth && y > 0 && y < Screen().MapPane().Rect.bottom);
  ASSERT_TRUE(Click(x, y));
  MapObjects::MapBalloon& balloon = Screen().MapPane().Balloon;
  ASSERT_TRUE(PumpUntil([&] { return balloon.Main.HasRows(); })) << "no balloon after the click";
  EXPECT_EQ(balloon.Main.Kind, kBalloonMapObjects);
  EXPECT_EQ(std::u16string(balloon.Main.Cell(0, 0).Text), std::u16string(GetText(119)) + u":");
  EXPECT_EQ(std::u16string(balloon.Main.Cell(0, 1).Text), u"Harbour");
  // The box is pale with dark text in it.
  const RECT box = balloon.Main.Box;
  ASSERT_TRUE(PumpUntil([&] {
    const XvfbPixels now = server_.ReadWindow(shown_);
    int pale = 0, dark = 0;
    for (int py = box.top + 2; py < box.bottom - 2; ++py) {
      for (int px = box.left + 2; px < box.right - 2; ++px) {
        const std::uint32_t p = now.At(px, py);
        pale += p == kBalloonPale ? 1 : 0;
        dark += ((p >> 16) & 0xFF) < 80 && ((p >> 8) & 0xFF) < 80 && (p & 0xFF) < 80 ? 1 : 0;
      }
    }
    return pale > (box.right - box.left) * (box.bottom - box.top) / 2 && dark > 50;
  })) << "the balloon is not drawn with its texts";
}

// The list bar between the map and the list, dragged with the real mouse: the bar follows the
// pointer, the map ends and the list starts at its new place, and the bar is painted there.
TEST_F(ControlOnXTest, ARealDragOfTheListBarResizesTheMapAndTheList) {
  Splitter& bar = Screen().ListBar();
  ASSERT_TRUE(bar.Shown);
  ASSERT_FALSE(bar.Vertical);  // the list lies under the map
  const RECT before = bar.Rect;
  const int listBottom = List().Rect.bottom;
  const int x = kWidth / 2;
  const int from = (before.top + before.bottom) / 2;
  const int to = from - 150;
  const std::string window = std::to_string(shown_);
  ASSERT_TRUE(server_.Xdotool({"mousemove", "--window", window, std::to_string(x), std::to_string(from), "mousedown",
                               "1"}));
  ASSERT_TRUE(PumpUntil([&] { return bar.Dragging; })) << "the press did not start a drag";
  ASSERT_TRUE(server_.Xdotool({"mousemove", "--window", window, std::to_string(x), std::to_string(from - 60)}));
  ASSERT_TRUE(server_.Xdotool({"mousemove", "--window", window, std::to_string(x), std::to_string(to), "mouseup",
                               "1"}));
  ASSERT_TRUE(PumpUntil([&] { return !bar.Dragging && bar.Rect.top != before.top; }));
  EXPECT_EQ(bar.Rect.top, to);
  EXPECT_EQ(bar.Rect.bottom - bar.Rect.top, before.bottom - before.top);
  EXPECT_EQ(Screen().MapPane().Rect.bottom, bar.Rect.top);
  EXPECT_EQ(List().Rect.top, bar.Rect.bottom);
  EXPECT_EQ(List().Rect.bottom, listBottom);
  // On screen: the bar's colour at its new place, no longer at its old one.
  const std::uint32_t barColour = (GetRValue(bar.Color) << 16) | (GetGValue(bar.Color) << 8) | GetBValue(bar.Color);
  ASSERT_TRUE(PumpUntil([&] {
    const XvfbPixels now = server_.ReadWindow(shown_);
    return now.At(x, to + 2) == barColour && now.At(x, from) != barColour;
  })) << "the bar is not painted at its new place";
}

// The control's picture as a container takes it as data (a device-independent bitmap at the
// extent's size) is, pixel for pixel, what the person sees in the window.
TEST_F(ControlOnXTest, ThePictureAContainerTakesAsDataIsWhatTheWindowShows) {
  ComPtr<IOleObject> ole = object_.As<IOleObject>();
  ComPtr<IDataObject> data = object_.As<IDataObject>();
  ASSERT_TRUE(ole && data);
  SIZEL extent{(kWidth * 2540 + 48) / 96, (kHeight * 2540 + 48) / 96};  // the window's size in HIMETRIC
  ASSERT_EQ(ole->SetExtent(DVASPECT_CONTENT, &extent), S_OK);
  // The data's pixels as 0xRRGGBB, top row first.
  const auto takePicture = [&] {
    XvfbPixels picture;
    FORMATETC format{CF_DIB, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium;
    if (FAILED(data->GetData(&format, &medium))) return picture;
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(medium.hGlobal));
    BITMAPINFOHEADER header{};
    std::memcpy(&header, bytes, sizeof header);
    if (GlobalSize(medium.hGlobal) == sizeof header + static_cast<std::size_t>(header.biWidth) * header.biHeight * 4) {
      picture.Width = header.biWidth;
      picture.Height = header.biHeight;
      for (int y = picture.Height - 1; y >= 0; --y) {
        const BYTE* row = bytes + sizeof header + static_cast<std::size_t>(y) * picture.Width * 4;
        for (int x = 0; x < picture.Width; ++x) {
          picture.Pixels.push_back((row[x * 4 + 2] << 16) | (row[x * 4 + 1] << 8) | row[x * 4]);
        }
      }
    }
    GlobalUnlock(medium.hGlobal);
    ReleaseStgMedium(&medium);
    return picture;
  };
  // The lists' scroll bars are windows of their own, on the window but not in the control's
  // picture: the online list's and the status bar's.
  const RECT bars[] = {List().VerticalBar().Rect, Screen().StatusBarPane().VerticalBar().Rect};
  auto differences = [&](const XvfbPixels& picture, const XvfbPixels& shown) {
    int count = picture.CountDifferent(shown, 0, 0, kWidth, kHeight);
    for (const RECT& bar : bars) count -= picture.CountDifferent(shown, bar.left, bar.top, bar.right, bar.bottom);
    return count;
  };
  XvfbPixels shown;
  XvfbPixels picture;
  const bool same = PumpUntil([&] {
    shown = server_.ReadWindow(shown_);
    picture = takePicture();
    return picture.Width == kWidth && picture.Height == kHeight && differences(picture, shown) == 0;
  });
  ASSERT_EQ(picture.Width, kWidth);
  ASSERT_EQ(picture.Height, kHeight);
  EXPECT_TRUE(same) << differences(picture, shown) << " pixels differ";
  const XvfbPixels firstName = NameCell(picture, 0);
  EXPECT_NE(firstName.Pixels, NameCell(picture, 1).Pixels) << "the rows' names are in the picture";
}
