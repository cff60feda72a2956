// The online list and the information balloon as a person sees them: the control in a host window
// shown on a private Xvfb, the list under the map with a row per vehicle, a real click on a header
// title that reverses the rows on screen, a real click on a row that marks it and has the status
// bar show its vehicle, a real click on a vehicle on the map that opens its balloon, and a real
// drag of the bar between the map and the list.
#include <gtest/gtest.h>

#include <cstring>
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
#include "tests/support/hostwindow.h"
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
    MakeVehicles();

    ASSERT_EQ(CreateComInstance<CDrovikan>(IDrovikan::kIid, object_.PutVoid()), S_OK);
    host_ = hostWindow_.Create(RECT{0, 0, kWidth, kHeight}, u"Drovikan list", WS_OVERLAPPED | WS_VISIBLE);
    ASSERT_NE(host_, nullptr);
    ASSERT_NE(Control()->CreateControlWindow(host_, RECT{0, 0, kWidth, kHeight}), nullptr);
    TabScreen& screen = Screen();
    screen.SetStatusBarShown(true);
    screen.SetViewMode(kViewModeHybrid);
    screen.SetListAlign(4, true);  // the list under the map
    screen.OnlineListPane().Refresh();
    shown_ = server_.WaitForWindow("Drovikan list", 5000);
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

  static void MakeVehicles() {
    GetVehicleTables().Reset();
    NodeTable& nodes = GetVehicleTables().Nodes;
    ASSERT_TRUE(nodes.Reset(3));
    const char16_t* names[] = {u"Alder", u"Birch", u"Cedar"};
    for (int i = 0; i < 3; ++i) {
      CNode& n = *nodes.Get(i);
      n.VehicleId = std::u16string(u"V") + static_cast<char16_t>(u'0' + i);
      n.DisplayName = names[i];
      n.LicensePlate = std::u16string(u"35 KL ") + static_cast<char16_t>(u'1' + i);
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

  inline static SessionTest::RecordingTransport transport_;
  inline static ISessionTransport* previous_ = nullptr;
  IniSettings::Columns savedColumns_{};
  ComPtr<IDrovikan> object_;
  TestHostWindow hostWindow_{kHostClass};
  HWND host_ = nullptr;
  Window shown_ = 0;
};

}  // namespace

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
  XvfbPixels shown;
  XvfbPixels picture;
  const bool same = PumpUntil([&] {
    shown = server_.ReadWindow(shown_);
    picture = takePicture();
    return picture.Width == kWidth && picture.Height == kHeight && picture.Pixels == shown.Pixels;
  });
  ASSERT_EQ(picture.Width, kWidth);
  ASSERT_EQ(picture.Height, kHeight);
  EXPECT_TRUE(same) << picture.CountDifferent(shown, 0, 0, kWidth, kHeight) << " pixels differ";
  const XvfbPixels firstName = NameCell(picture, 0);
  EXPECT_NE(firstName.Pixels, NameCell(picture, 1).Pixels) << "the rows' names are in the picture";
}
