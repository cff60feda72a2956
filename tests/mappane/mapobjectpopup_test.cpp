// The map-object editor popup driven as a person drives it: its window and widgets under injected
// mouse and typed characters, clicks on the map pane with the add-object tool, and the events and
// objects that come out; the list page and its saved page; the icon chooser without pictures.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/numbertext.h"
#include "core/pathmanager.h"
#include "core/texttable.h"
#include "core/units.h"
#include "mapobjects/mapobjectimagelist.h"
#include "mappane/mapobjectpopup.h"
#include "mappane_fixture.h"
#include "platform/image/cximage.h"
#include "platform/win/codepage.h"
#include "platform/win/widgets.h"
#include "requestrecorder.h"
#include "session/connection.h"
#include "support/inerttransport.h"
#include "tests/support/mapobjecticons.h"
#include "support/recordingmessagebox.h"
#include "support/recordingsavefile.h"

namespace {

using MapObjects::GetSessionTables;

// An event source whose host takes the new object over, as a host does through
// SetNewMapObjectHandled while it handles AddNewMapObject.
class HandlingEventSource : public RecordingEventSource {
 public:
  MapObjectPopup* Popup = nullptr;
  bool Handle = false;
  void FireAddNewMapObject(const WCHAR* name, const WCHAR* code, int radius, const WCHAR* imageName, double centerX,
                           double centerY) override {
    RecordingEventSource::FireAddNewMapObject(name, code, radius, imageName, centerX, centerY);
    if (Handle && Popup != nullptr) Popup->SetHandled(true);
  }
};

class MapObjectPopupTest : public MapPaneTest {
 protected:
  void SetUp() override {
    MapPaneTest::SetUp();
    previousLanguage_ = GetUserLanguage();
    SetUserLanguage(ENGLISH);
    previousFormat_ = CG::Units.coordinateFormat;
    CG::Units.coordinateFormat = CDF_DEGREES;
    measurer_ = SetTextMeasurer(&fixed_);
    GetSessionTables().Store.FreeAll();
  }
  void TearDown() override {
    pane_.Editor.Close(false);
    GetSessionTables().Store.FreeAll();
    SetTextMeasurer(measurer_);
    CG::Units.coordinateFormat = previousFormat_;
    SetUserLanguage(previousLanguage_);
    MapPaneTest::TearDown();
  }

  MapObjectPopup& Editor() { return pane_.Editor; }

  // A press and release at a point of a window of the popup (client coordinates).
  void Click(HWND window, int x, int y, bool twice = false) {
    HWND top = Editor().Window();
    POINT point{x, y};
    ClientToScreen(window, &point);
    RECT rect{};
    GetWindowRect(top, &rect);
    const POINT inTop{point.x - rect.left, point.y - rect.top};
    for (int i = 0; i < (twice ? 2 : 1); ++i) {
      InjectMouseInput(top, WM_LBUTTONDOWN, MK_LBUTTON, inTop);
      PumpAvailableMessages();
      InjectMouseInput(top, WM_LBUTTONUP, 0, inTop);
      PumpAvailableMessages();
    }
  }
  void Type(HWND edit, const std::u16string& text) {
    SetFocus(edit);
    for (char16_t c : text) InjectCharInput(Editor().Window(), c);
    PumpAvailableMessages();
  }
  static std::u16string Text(HWND window) {
    WCHAR text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
  }
  // A click on the map pane with the add-object tool at a pane pixel.
  void MapClick(int x, int y) {
    pane_.OnLButtonDown(x, y);
    pane_.OnLButtonUp(x, y);
  }
  const MapObjects::MapObjectPoints* First() { return Editor().Edited().Points.First(); }
  void AddStored(LONGLONG id, const WCHAR* name, double lon, double lat, int radius) {
    MapObjects::MapObjectData data;
    data.Id = id;
    data.Name = name;
    data.Code = u"C";
    data.CentreLongitude = lon;
    data.CentreLatitude = lat;
    data.Radius = radius;
    GetSessionTables().Store.AddOrUpdate(-1, data, MapObjects::PointListArray{}, false);
  }

  FixedTextMeasurer fixed_;
  ITextMeasurer* measurer_ = nullptr;
  int previousLanguage_ = 0;
  int previousFormat_ = 0;
};

TEST_F(MapObjectPopupTest, OpeningSelectsTheAddToolAndClosingReturnsToDragAtTheKeptPlace) {
  ASSERT_TRUE(Editor().Open());
  HWND window = Editor().Window();
  EXPECT_EQ(Text(window), u"Add Building / Region");
  EXPECT_EQ(events_.Texts("UpdateCurrentTabMaps"), (std::vector<std::string>{"UpdateCurrentTabMaps(3)"}));
  EXPECT_EQ(Text(Editor().RadiusEdit()), u"50");
  EXPECT_EQ(SendMessageW(Editor().CircleRadio(), BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));

  // Opening an open popup only shows it again: the page and the points stay.
  Editor().SetCenter(29.1, 41.1, true);
  ASSERT_TRUE(Editor().Open());
  EXPECT_EQ(Editor().Window(), window);
  EXPECT_NE(First(), nullptr);
  EXPECT_EQ(events_.Count("UpdateCurrentTabMaps"), 1);

  SetWindowPos(window, nullptr, 120, 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  events_.Clear();
  SendMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_FALSE(Editor().IsOpen());
  EXPECT_EQ(events_.Texts(), (std::vector<std::string>{"FireMapObjectPopupWindowClosed()", "UpdateCurrentTabMaps(0)"}));
  EXPECT_EQ(First(), nullptr);
  ASSERT_TRUE(Editor().Open());
  RECT rect{};
  GetWindowRect(Editor().Window(), &rect);
  EXPECT_EQ(rect.left, 120);
  EXPECT_EQ(rect.top, 80);
  EXPECT_EQ(rect.right - rect.left, kMapObjectPopupWidth);
}

TEST_F(MapObjectPopupTest, PolygonClickedOnTheMapPointByPoint) {
  ASSERT_TRUE(Editor().Open());
  pane_.SetMapTool(MapTools::MT_ADD_MAP_OBJECT);
  Click(Editor().PolygonRadio(), 5, 13);
  EXPECT_EQ(Editor().GetMode(), MapObjectPopup::kModePolygon);
  const POINT clicks[3] = {{300, 300}, {500, 300}, {400, 450}};
  double lon = 0, lat = 0;
  for (const POINT& p : clicks) {
    MapClick(p.x, p.y);
    lon += pane_.Screen.XToLongitude(p.x) / 3;
    lat += pane_.Screen.YToLatitude(p.y) / 3;
  }
  ASSERT_NE(First(), nullptr);
  EXPECT_EQ(First()->Kind, MapObjects::kKindPolygon);
  EXPECT_EQ(First()->Count(), 3);
  EXPECT_NEAR(First()->CentreLongitude, lon, 1e-9);
  EXPECT_NEAR(First()->CentreLatitude, lat, 1e-6);
  std::u16string points;
  Editor().GetPolygonPointsText(points);
  EXPECT_EQ(std::count(points.begin(), points.end(), u';'), 5);

  // The map menu's undo of the last point, twice.
  for (int i = 0; i < 2; ++i) pane_.OnCommand(MapCommand::kUndoEditorPoint, 0, 0, -1, nullptr, -1, nullptr, 0);
  EXPECT_EQ(First()->Count(), 1);
  EXPECT_EQ(First()->CentreLongitude, 0);
  EXPECT_EQ(First()->CentreLatitude, 0);
  EXPECT_FALSE(Editor().AddPolygonPoint(0, 0));

  pane_.OnCommand(MapCommand::kDeleteEditorPoints, 0, 0, -1, nullptr, -1, nullptr, 0);
  EXPECT_EQ(First(), nullptr);
  Editor().AddPolygonPoint(29.5, 41.5);
  // Back to the circle: the clicked points go.
  Click(Editor().CircleRadio(), 5, 13);
  EXPECT_EQ(Editor().GetMode(), MapObjectPopup::kModeCircle);
  EXPECT_EQ(First(), nullptr);
}

TEST_F(MapObjectPopupTest, CircleNamedPlacedSizedAndSaved) {
  ASSERT_TRUE(Editor().Open());
  pane_.SetMapTool(MapTools::MT_ADD_MAP_OBJECT);
  Type(Editor().NameEdit(), u"Depot \xFF21");  // a full-width letter stays as typed
  Type(Editor().CodeEdit(), u"D1");
  MapClick(400, 300);
  const double lon = pane_.Screen.XToLongitude(400);
  const double lat = pane_.Screen.YToLatitude(300);
  ASSERT_NE(First(), nullptr);
  EXPECT_EQ(First()->Kind, MapObjects::kKindCircle);
  EXPECT_NEAR(First()->CentreLongitude, lon, 1e-9);
  // The click is written into the coordinate edits (six decimals), which does not count as
  // typing: the centre stays the clicked point.
  const std::u16string typed = Text(Editor().CoordinateEdit(0, 0));
  EXPECT_NEAR(std::stod(std::string(typed.begin(), typed.end())), lat, 1e-6);
  EXPECT_EQ(typed.size() - typed.find(u'.'), 7u);
  EXPECT_NEAR(First()->CentreLatitude, lat, 1e-9);

  // One step up on the radius arrows.
  Click(Editor().RadiusArrows(), 4, 3);
  EXPECT_EQ(Text(Editor().RadiusEdit()), u"51");
  events_.Clear();
  Click(Editor().SaveButton(), 40, 10);
  const RecordedCall* added = events_.Last("FireAddNewMapObject");
  ASSERT_NE(added, nullptr);
  ASSERT_EQ(added->Args.size(), 6u);
  EXPECT_EQ(added->Args[0], "\"Depot \xEF\xBC\xA1\"");
  EXPECT_EQ(added->Args[1], "\"D1\"");
  EXPECT_EQ(added->Args[2], "51");
  EXPECT_FALSE(Editor().IsOpen());
  EXPECT_EQ(events_.Texts("UpdateCurrentTabMaps"), (std::vector<std::string>{"UpdateCurrentTabMaps(0)"}));
}

TEST_F(MapObjectPopupTest, SaveWithoutALocationWarnsAndKeepsThePopupOpen) {
  RecordingMessageBox boxes;
  ASSERT_TRUE(Editor().Open());
  Type(Editor().RadiusEdit(), u"0");  // a typed radius alone is no location
  Click(Editor().SaveButton(), 40, 10);
  ASSERT_EQ(boxes.Boxes.size(), 1u);
  EXPECT_EQ(boxes.Boxes[0].Text, u"Please mark the building location on the map.");
  EXPECT_EQ(boxes.Boxes[0].Caption, u"Add Building / Region");
  EXPECT_EQ(boxes.Boxes[0].Type & MB_ICONWARNING, MB_ICONWARNING);
  EXPECT_TRUE(Editor().IsOpen());
  EXPECT_EQ(events_.Count("FireAddNewMapObject"), 0);
}

TEST(MapObjectPopupHandled, TheHostTakesTheObjectOverAndThePopupCloses) {
  HandlingEventSource events;
  ScreenLink link;
  link.EventSource = &events;
  CMapView pane;
  pane.Init(&link);
  events.Popup = &pane.Editor;
  events.Handle = true;
  ASSERT_TRUE(pane.Editor.Open());
  pane.Editor.SetCenter(29, 41, false);
  pane.Editor.Save();
  EXPECT_EQ(events.Count("FireAddNewMapObject"), 1);
  EXPECT_FALSE(pane.Editor.IsOpen());
  EXPECT_EQ(events.Count("FireMapObjectPopupWindowClosed"), 1);
  pane.Dispose();
}

// The saved polygon's request line: its points, like every real in a request line, with six
// decimals and exactly 0 as "0".
class MapObjectPopupRequestTest : public MapObjectPopupTest {
 protected:
  void SetUp() override {
    MapObjectPopupTest::SetUp();
    SetSessionTransport(&transport_);
    CreateConnection();
    GetConnection()->Init();
  }
  void TearDown() override {
    DestroyConnection();
    SetSessionTransport(nullptr);
    MapObjectPopupTest::TearDown();
  }
  PaneRequests::RecordingTransport transport_;
};

TEST_F(MapObjectPopupRequestTest, APolygonPointOnTheZeroMeridianOrTheEquatorIsSentAsZero) {
  ASSERT_TRUE(Editor().Open());
  pane_.SetMapTool(MapTools::MT_ADD_MAP_OBJECT);
  Click(Editor().PolygonRadio(), 5, 13);
  Type(Editor().NameEdit(), u"Gulf");
  ASSERT_TRUE(Editor().AddPolygonPoint(0, 1.5));
  ASSERT_TRUE(Editor().AddPolygonPoint(2.25, 0));
  ASSERT_TRUE(Editor().AddPolygonPoint(-1.125, 3));
  Editor().Save();
  ASSERT_EQ(transport_.sent.size(), 1u);
  const std::string& line = transport_.sent[0].Packet;
  EXPECT_TRUE(line.starts_with("U511,Gulf,")) << line;
  EXPECT_TRUE(line.ends_with(",,0;1.500000;2.250000;0;-1.125000;3.000000")) << line;
}

TEST_F(MapObjectPopupTest, TypedCoordinatesPlaceTheCircleAndBringTheMapClose) {
  struct Case {
    int format;
    std::u16string latitude[3];
    std::u16string longitude[3];
    bool taken;
    double wantLat;
  };
  const Case cases[] = {
      {CDF_DEGREE_MINUTE_SECOND, {u"41", u"0", u"30"}, {u"29", u"0", u"0"}, true, 41.0083333333},
      {CDF_DEGREE_MINUTE_SECOND, {u"41", u"0", u""}, {u"29", u"0", u"0"}, false, 0},
      {CDF_DEGREES, {u"40,5"}, {u"29.25"}, true, 40.5},
      {CDF_DEGREES, {u"89"}, {u"29.25"}, false, 0},
      {CDF_DEGREES, {u"40.5"}, {u"-180"}, false, 0},
      {CDF_DEGREES, {u"4"}, {u"29.25"}, false, 0},
  };
  for (const Case& c : cases) {
    CG::Units.coordinateFormat = c.format;
    pane_.Screen.SetView(5, 29.0, 41.0);
    ASSERT_TRUE(Editor().Open());
    const int parts = c.format == CDF_DEGREE_MINUTE_SECOND ? 3 : 1;
    for (int part = 0; part < parts; ++part) {
      Type(Editor().CoordinateEdit(1, part), c.longitude[part]);
      Type(Editor().CoordinateEdit(0, part), c.latitude[part]);
    }
    if (c.taken) {
      ASSERT_NE(First(), nullptr) << c.latitude[0].size();
      EXPECT_NEAR(First()->CentreLatitude, c.wantLat, 1e-9);
      EXPECT_NEAR(pane_.Screen.CenterLat, c.wantLat, 1e-6);
      EXPECT_LE(pane_.Screen.GetViewWidthInMeters(), kTypedViewWidthMeters);
    } else {
      EXPECT_EQ(First(), nullptr);
    }
    Editor().Close(false);
  }
}

TEST_F(MapObjectPopupTest, TheRadiusIsRefusedBelowTenAndOutsideTheCircle) {
  struct Case {
    bool polygon;
    int radius;
    bool taken;
  };
  const Case cases[] = {{false, 5, false}, {false, 9, false}, {false, 0, true}, {false, 20, true}, {true, 20, false}};
  for (const Case& c : cases) {
    Editor().Reset();
    if (c.polygon) Editor().SetMode(MapObjectPopup::kModePolygon);
    Editor().SetCenter(29, 41, false);
    EXPECT_EQ(Editor().SetRadius(c.radius), c.taken) << c.radius;
    if (c.taken) {
      EXPECT_EQ(Editor().Edited().GetCircleRadius(), c.radius);
    }
  }
}

TEST_F(MapObjectPopupTest, TheTabsShowThePageAndTheListFollowsTheStore) {
  AddStored(11, u"Depot", 29.1, 41.1, 250);
  AddStored(-2, u"Host's own", 29.2, 41.2, 0);
  AddStored(12, u"Airport", 29.3, 41.3, 0);
  ASSERT_TRUE(Editor().Open());
  EXPECT_EQ(SendMessageW(Editor().List(), LVM_GETITEMCOUNT, 0, 0), 2) << "the host's own object is not listed";
  EXPECT_EQ(Editor().ListTitle(), u"Building / Region List - 2 item(s)");
  PumpAvailableMessages();

  // The shown tab is white, the other one button face.
  const RECT tabNew = Editor().TabRect(0);
  const RECT tabList = Editor().TabRect(1);
  POINT origin{};
  HBITMAP surface = GetWindowSurface(Editor().Window(), &origin);
  int width = 0, height = 0, stride = 0;
  const std::uint32_t* px = GetBitmapPixels(surface, &width, &height, &stride);
  ASSERT_NE(px, nullptr);
  const auto at = [&](int x, int y) { return px[(origin.y + y) * stride + origin.x + x] & 0xFFFFFF; };
  EXPECT_EQ(at(tabNew.left + 3, tabNew.bottom - 3), 0xFFFFFFu);
  EXPECT_NE(at(tabList.left + 3, tabList.bottom - 3), 0xFFFFFFu);

  // The list page: the tool goes back to drag, the list and its buttons show.
  events_.Clear();
  Click(Editor().Window(), tabList.left + 5, tabList.top + 5);
  EXPECT_FALSE(Editor().OnNewPage());
  EXPECT_TRUE(IsWindowVisible(Editor().List()));
  EXPECT_FALSE(IsWindowVisible(Editor().SaveButton()));
  EXPECT_EQ(events_.Texts("UpdateCurrentTabMaps"), (std::vector<std::string>{"UpdateCurrentTabMaps(0)"}));

  // Sorted by name: Airport (index 2) first. A click selects it; a double click selects it again.
  const int row = GetListViewHeaderHeight(Editor().List()) + GetListViewRowHeight(Editor().List()) / 2;
  Click(Editor().List(), 30, row);
  Click(Editor().List(), 30, row, true);
  EXPECT_EQ(events_.Texts("FireSelectedMapObjectChanged"),
            (std::vector<std::string>{"FireSelectedMapObjectChanged(2, false)", "FireSelectedMapObjectChanged(2, true)"}));
  EXPECT_EQ(Editor().SelectedRecord(), 2);

  // The server removes an object: the session hands the removal to every screen's editor; its row
  // goes and the title counts one less.
  const int removed = GetSessionTables().Store.Remove(11, true);
  Editor().RemoveListRow(removed, true);
  EXPECT_EQ(SendMessageW(Editor().List(), LVM_GETITEMCOUNT, 0, 0), 1);
  EXPECT_EQ(Editor().ListTitle(), u"Building / Region List - 1 item(s)");

  // Back on the "New" page the selection is dropped and the host told.
  events_.Clear();
  Click(Editor().Window(), tabNew.left + 5, tabNew.top + 5);
  EXPECT_TRUE(Editor().OnNewPage());
  EXPECT_EQ(events_.Texts("FireSelectedMapObjectChanged"),
            (std::vector<std::string>{"FireSelectedMapObjectChanged(-1, false)"}));
}

// With the screen registered, the open list page follows the store's notified changes: a new
// object of the server gets a row, a removed one loses it, and the tab title counts along.
TEST_F(MapObjectPopupTest, TheOpenListFollowsTheStoresNotifiedChanges) {
  TestSupport::InertTransport transport;
  SetSessionTransport(&transport);
  CreateConnection();
  GetConnection()->Init();
  GetConnection()->AddScreen(&link_);
  AddStored(11, u"Depot", 29.1, 41.1, 250);
  ASSERT_TRUE(Editor().Open());
  const auto rows = [&] { return SendMessageW(Editor().List(), LVM_GETITEMCOUNT, 0, 0); };
  EXPECT_EQ(rows(), 1);

  MapObjects::MapObjectData data;
  data.Id = 12;
  data.Name = u"Airport";
  data.CentreLongitude = 29.3;
  data.CentreLatitude = 41.3;
  const int added = GetSessionTables().Store.AddOrUpdate(-1, data, MapObjects::PointListArray{}, true);
  ASSERT_GE(added, 0);
  EXPECT_EQ(rows(), 2);
  EXPECT_EQ(Editor().ListTitle(), u"Building / Region List - 2 item(s)");

  // The host's own objects stay out of the list, as when it was filled.
  data.Id = -2;
  data.Name = u"Host's own";
  ASSERT_GE(GetSessionTables().Store.AddOrUpdate(-1, data, MapObjects::PointListArray{}, true), 0);
  EXPECT_EQ(rows(), 2);

  GetSessionTables().Store.Remove(11, true);
  EXPECT_EQ(rows(), 1);
  EXPECT_EQ(Editor().ListTitle(), u"Building / Region List - 1 item(s)");

  GetConnection()->RemoveScreen(&link_);
  DestroyConnection();
  SetSessionTransport(nullptr);
}

TEST_F(MapObjectPopupTest, TheSavedListPageHoldsEverySlotEscaped) {
  AddStored(11, u"Depot <A&B>", 29.1, 41.1, 250);
  AddStored(-2, u"Host's \"own\"", 29.2, 41.2, 0);
  AddStored(12, u"Airport", 29.3, 41.3, 0);
  ASSERT_TRUE(Editor().Open());
  EXPECT_EQ(MapObjectPopup::SuggestedListFileName(), u"Building - Region List");
  const std::string page = ToUtf8(Editor().BuildListPage());
  std::ifstream golden(std::string(DROVIKAN_SOURCE_DIR) + "/tests/fixtures/mapobjectlist/list.htm", std::ios::binary);
  ASSERT_TRUE(golden.good());
  std::stringstream expected;
  expected << golden.rdbuf();
  EXPECT_EQ(page, expected.str());

  // "Save the List": the Save-As box proposes the name; the page lands whole where it points, and
  // a cancelled box writes nothing.
  RecordingSaveFile dialog;
  const std::string folder = ::testing::TempDir() + "mapobjectlist-" + std::to_string(::getpid());
  std::filesystem::create_directories(folder);
  const std::string target = folder + "/list.htm";
  dialog.Path = std::u16string(target.begin(), target.end());
  Editor().SaveList();
  ASSERT_EQ(dialog.Requests.size(), 1u);
  EXPECT_EQ(dialog.Requests[0].FileName, u"Building - Region List");
  EXPECT_EQ(dialog.Requests[0].DefaultExtension, u"htm");
  EXPECT_TRUE(dialog.Requests[0].PromptOverwrite);
  std::ifstream written(target, std::ios::binary);
  std::stringstream bytes;
  bytes << written.rdbuf();
  EXPECT_EQ(bytes.str(), expected.str());
  std::filesystem::remove(target);
  dialog.Cancel = true;
  Editor().SaveList();
  EXPECT_FALSE(std::filesystem::exists(target));
  std::filesystem::remove_all(folder);
}

TEST_F(MapObjectPopupTest, TheChooserWithoutPicturesChoosesNothing) {
  MapObjects::CreateMapObjectImageList();
  MapObjects::MapObjectImageList* images = MapObjects::GetMapObjectImageList();
  ASSERT_NE(images, nullptr);
  char line[] = "C661,Banks,/a.png,,0,Parks,/b.png,,0,Banks,/c.png,,0";
  ASSERT_TRUE(images->LoadFromServerList(line));
  ASSERT_TRUE(Editor().Open());
  PumpAvailableMessages();
  EXPECT_EQ(SendMessageW(Editor().GroupBox(), CB_GETCOUNT, 0, 0), 4) << "an empty entry and one per run of a group";
  // No picture could be loaded: nothing can be hit and a click chooses nothing.
  EXPECT_EQ(Editor().IconAtPoint(20, 20), -1);
  Click(Editor().Chooser(), 20, 20);
  EXPECT_EQ(Editor().ChosenIcon(), -1);
  EXPECT_EQ(std::u16string(Editor().ReadControls().IconName), u"/a.png") << "the first entry's path";
  // A list row's icon that the list lacks is added and chosen.
  Editor().SelectIconByName(u"/new.png");
  EXPECT_EQ(Editor().ChosenIcon(), 3);
  // Scrolling stays at 0 when the content fits.
  SendMessageW(Editor().Chooser(), WM_VSCROLL, 1, 0);
  EXPECT_EQ(Editor().ChooserScroll(), 0);
  Editor().Close(false);
  MapObjects::FreeMapObjectImageList();
}

// The chooser with pictures: three 20 x 16 icons in the map-object image folder, in the groups
// Banks, Parks, Banks.
class IconChooserTest : public MapObjectPopupTest {
 protected:
  void SetUp() override {
    MapObjectPopupTest::SetUp();
    ASSERT_TRUE(icons_.Make({{"Banks", "a.png"}, {"Parks", "b.png"}, {"Banks", "c.png"}}));
    ASSERT_TRUE(Editor().Open());
    PumpAvailableMessages();
  }
  void TearDown() override {
    Editor().Close(false);
    MapObjectPopupTest::TearDown();
  }
  // The top-left corner of the cell showing the entry, found by probing the chooser.
  POINT CellOf(std::int32_t entry) {
    for (int y = 0; y < 250; ++y) {
      for (int x = 0; x < 300; ++x) {
        if (Editor().IconAtPoint(x, y) == entry) return POINT{x, y};
      }
    }
    return POINT{-1, -1};
  }
  COLORREF ChooserPixel(int x, int y) {
    POINT origin{};
    int width = 0, height = 0, stride = 0;
    const std::uint32_t* px = GetBitmapPixels(GetWindowSurface(Editor().Chooser(), &origin), &width, &height, &stride);
    const std::uint32_t p = px[(origin.y + y) * stride + origin.x + x];
    return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
  }

  MapObjectIcons icons_;
};

TEST_F(IconChooserTest, CellsUnderTheirGroupHeadersAreHoveredAndChosen) {
  const POINT a = CellOf(0), b = CellOf(1), c = CellOf(2);
  ASSERT_GE(a.x, 0);
  ASSERT_GE(b.x, 0);
  ASSERT_GE(c.x, 0);
  // One header per run of a group: the three cells lie on three rows, each below its header.
  EXPECT_LT(a.y, b.y);
  EXPECT_LT(b.y, c.y);
  EXPECT_EQ(a.x, 8);
  EXPECT_EQ(c.x, 8);
  EXPECT_EQ(Editor().IconAtPoint(a.x + 32, a.y + 5), -1) << "a cell is the icon and 12 pixels";
  EXPECT_EQ(Editor().IconAtPoint(a.x + 31, a.y + 27), 0);

  // The first icon is chosen until the user clicks: its cell is filled.
  EXPECT_EQ(ChooserPixel(a.x + 2, a.y + 2), RGB(200, 200, 255));
  EXPECT_EQ(ChooserPixel(b.x + 2, b.y + 2), RGB(255, 255, 255));
  Click(Editor().Chooser(), b.x + 3, b.y + 3);
  EXPECT_EQ(Editor().ChosenIcon(), 1);
  EXPECT_EQ(ChooserPixel(b.x + 2, b.y + 2), RGB(200, 200, 255));
  EXPECT_EQ(ChooserPixel(a.x + 2, a.y + 2), RGB(255, 255, 255));
  EXPECT_EQ(Editor().ReadControls().IconName, u"/b.png");
  EXPECT_EQ(events_.Texts("UpdateCurrentTabMaps").back(), "UpdateCurrentTabMaps(3)");

  // Hovering marks the cell under the mouse.
  RECT chooser{}, top{};
  GetWindowRect(Editor().Chooser(), &chooser);
  GetWindowRect(Editor().Window(), &top);
  InjectMouseInput(Editor().Window(), WM_MOUSEMOVE, 0,
                   POINT{chooser.left - top.left + c.x + 5, chooser.top - top.top + c.y + 5});
  PumpAvailableMessages();
  EXPECT_EQ(Editor().HotIcon(), 2);
}

TEST_F(IconChooserTest, TheGroupBoxLimitsTheCellsToItsGroup) {
  // Open the group box and pick "Parks" (sorted: "", Banks, Banks, Parks).
  HWND box = Editor().GroupBox();
  Click(box, 20, 5);
  HWND list = GetComboDropList(box);
  ASSERT_NE(list, nullptr);
  const int row = 17;
  Click(list, 20, 1 + 3 * row + row / 2);
  ASSERT_EQ(SendMessageW(box, CB_GETCURSEL, 0, 0), 3);
  PumpAvailableMessages();
  EXPECT_GE(CellOf(1).x, 0);
  EXPECT_LT(CellOf(0).x, 0);
  EXPECT_LT(CellOf(2).x, 0);
  // The empty entry shows every group again.
  Click(box, 20, 5);
  Click(GetComboDropList(box), 20, 1 + row / 2);
  PumpAvailableMessages();
  EXPECT_GE(CellOf(0).x, 0);
  EXPECT_GE(CellOf(2).x, 0);
}

TEST_F(IconChooserTest, ASmallerWindowScrollsTheCellsWithinTheContent) {
  // The chooser follows the window's size; 70 pixels are less than the three rows need.
  SetWindowPos(Editor().Window(), nullptr, 0, 0, kMapObjectPopupWidth, kChooserTop + 70, SWP_NOMOVE | SWP_NOZORDER);
  PumpAvailableMessages();
  RECT client{};
  GetClientRect(Editor().Chooser(), &client);
  ASSERT_EQ(client.bottom, 70);
  const int content = Editor().ChooserContentHeight();
  ASSERT_GT(content, 70);
  const POINT before = CellOf(0);
  SendMessageW(Editor().Chooser(), WM_VSCROLL, 1, 0);  // a line down
  PumpAvailableMessages();
  EXPECT_EQ(Editor().ChooserScroll(), 16);
  EXPECT_EQ(CellOf(0).y, before.y - 16);
  for (int i = 0; i < 20; ++i) SendMessageW(Editor().Chooser(), WM_VSCROLL, 3, 0);  // pages down
  EXPECT_EQ(Editor().ChooserScroll(), content) << "stops at the content height";
  InjectMouseWheel(Editor().Window(), WHEEL_DELTA, 0, POINT{50, kChooserTop + 20});
  PumpAvailableMessages();
  EXPECT_EQ(Editor().ChooserScroll(), content - 20);
  for (int i = 0; i < 20; ++i) SendMessageW(Editor().Chooser(), WM_VSCROLL, 0, 0);  // lines up
  EXPECT_EQ(Editor().ChooserScroll(), 0);
}

// Another group, or a new icon list, is shown from its top: a scroll position kept from the longer
// content would leave the chooser blank, with no bar to scroll back by.
TEST_F(IconChooserTest, AGroupChosenAfterScrollingIsShownFromItsTop) {
  SetWindowPos(Editor().Window(), nullptr, 0, 0, kMapObjectPopupWidth, kChooserTop + 70, SWP_NOMOVE | SWP_NOZORDER);
  PumpAvailableMessages();
  for (int i = 0; i < 20; ++i) SendMessageW(Editor().Chooser(), WM_VSCROLL, 3, 0);  // pages down
  PumpAvailableMessages();
  ASSERT_GT(Editor().ChooserScroll(), 70);
  ASSERT_LT(CellOf(2).x, 0) << "scrolled past every cell";
  Editor().FilterIconList(u"Parks");
  PumpAvailableMessages();
  EXPECT_EQ(Editor().ChooserScroll(), 0);
  const POINT parks = CellOf(1);
  EXPECT_GE(parks.x, 0) << "the group's one cell is in view";
  EXPECT_LT(parks.y, 70);
}

// The chooser's own scroll bar along its right edge: set from the content at each paint, driven by
// presses on its arrow and its dragged thumb, disabled while everything fits.
TEST_F(IconChooserTest, TheChoosersBarShowsTheContentAndItsArrowAndThumbScrollIt) {
  HWND chooser = Editor().Chooser();
  RECT window{}, client{};
  SetWindowPos(Editor().Window(), nullptr, 0, 0, kMapObjectPopupWidth, kChooserTop + 70, SWP_NOMOVE | SWP_NOZORDER);
  PumpAvailableMessages();
  GetWindowRect(chooser, &window);
  GetClientRect(chooser, &client);
  ASSERT_EQ(client.bottom, 70);
  const int barX = client.right + 8;
  EXPECT_EQ(window.right - window.left - client.right, 16) << "the bar's room is not the client area's";
  const int content = Editor().ChooserContentHeight();
  ASSERT_GT(content, 70);
  SCROLLINFO bar{sizeof bar, SIF_ALL, -1, -1, 0, -1, -1};
  ASSERT_TRUE(GetScrollInfo(chooser, SB_VERT, &bar));
  EXPECT_EQ(bar.nMin, 0);
  EXPECT_EQ(bar.nMax, content);
  EXPECT_EQ(bar.nPage, 70u);
  EXPECT_EQ(bar.nPos, 0);
  EXPECT_NE(ChooserPixel(barX, 35), RGB(255, 255, 255)) << "the white content does not cover the bar";

  // The down arrow: a line down, and the bar follows.
  Click(chooser, barX, 70 - 4);
  EXPECT_EQ(Editor().ChooserScroll(), 16);
  ASSERT_TRUE(GetScrollInfo(chooser, SB_VERT, &bar));
  EXPECT_EQ(bar.nPos, 16);

  // The thumb taken and dragged to the track's end: the content follows to the bar's last position.
  RECT top{};
  GetWindowRect(Editor().Window(), &top);
  const int trackTop = 16;
  const int trackLength = 70 - 2 * 16;
  const int thumbLength = std::max(8, static_cast<int>(trackLength * 70 / (content + 1)));
  const int thumbStart = trackTop + (trackLength - thumbLength) * 16 / (content - 69);
  const POINT press{window.left - top.left + barX, window.top - top.top + thumbStart + thumbLength / 2};
  InjectMouseInput(Editor().Window(), WM_LBUTTONDOWN, MK_LBUTTON, press);
  PumpAvailableMessages();
  InjectMouseInput(Editor().Window(), WM_MOUSEMOVE, MK_LBUTTON, POINT{press.x, press.y + 200});
  PumpAvailableMessages();
  InjectMouseInput(Editor().Window(), WM_LBUTTONUP, 0, POINT{press.x, press.y + 200});
  PumpAvailableMessages();
  EXPECT_EQ(Editor().ChooserScroll(), content - 69) << "the bar's last position";
  ASSERT_TRUE(GetScrollInfo(chooser, SB_VERT, &bar));
  EXPECT_EQ(bar.nPos, content - 69);

  // Everything fits again: no range, and the bar stays there, disabled.
  SetWindowPos(Editor().Window(), nullptr, 0, 0, kMapObjectPopupWidth, kMapObjectPopupHeight, SWP_NOMOVE | SWP_NOZORDER);
  Editor().FilterIconList(u"Parks");
  PumpAvailableMessages();
  ASSERT_TRUE(GetScrollInfo(chooser, SB_VERT, &bar));
  EXPECT_EQ(bar.nMax, 0);
  EXPECT_EQ(bar.nPage, 0u);
  GetClientRect(chooser, &client);
  EXPECT_EQ(barX, client.right + 8) << "the bar is still shown";
  Click(chooser, barX, client.bottom - 4);
  EXPECT_EQ(Editor().ChooserScroll(), 0);
}

}  // namespace
