// The pane's information balloon as a click opens and closes it: the route-history points under
// the click on a route-history screen, the context changes that close it, and the address of the
// point asked of the server when a click shows nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/texttable.h"
#include "mappane_fixture.h"
#include "mapobjects/mapobjectstore.h"
#include "mapobjects/sessionbinding.h"
#include "mapobjects/sessiontables.h"
#include "requestrecorder.h"
#include "routehistory/routehistorydownload.h"
#include "session/connection.h"
#include "routehistory/routehistoryrow.h"

namespace {

class PaneBalloonTest : public MapPaneTest {
 protected:
  void SetUp() override {
    MapPaneTest::SetUp();
    link_.RouteHistory = &history_;
  }
  void TearDown() override {
    link_.RouteHistory = nullptr;
    MapPaneTest::TearDown();
  }
  // Reports of one vehicle, minute by minute, at the given longitudes on latitude 41, each with
  // the address of its place in the list (the last one for the rest).
  void Fill(std::initializer_list<double> longitudes, std::vector<std::u16string> addresses = {u"Harbour Road"}) {
    history_.BeginUpdate(static_cast<int>(longitudes.size()));
    int minute = 0;
    for (double lon : longitudes) {
      RouteHistory::HostRowValues v;
      v.RowNumber = minute + 1;
      v.Node = u"V1";
      v.PacketCode = u"SPD2";
      v.UtcTime = SYSTEMTIME{2026, 12, 2, 1, 10, static_cast<WORD>(minute++), 0, 0};
      v.LocalTime = v.UtcTime;
      v.Longitude = lon;
      v.Latitude = 41.0;
      v.Speed = 42;
      v.Address = addresses[std::min<std::size_t>(static_cast<std::size_t>(minute - 1), addresses.size() - 1)].c_str();
      history_.AddRow(v);
    }
    history_.EndUpdate();
  }
  void Click(int x, int y) {
    pane_.OnLButtonDown(x, y);
    pane_.OnLButtonUp(x, y);
  }

  RouteHistory::RouteHistoryDownload history_;
};

}  // namespace

TEST_F(PaneBalloonTest, AClickOnARouteHistoryScreenListsTheReportsUnderIt) {
  pane_.OnlineMode = false;
  Fill({29.0, 29.0, 29.5});
  const int x = pane_.Screen.LongitudeToX(29.0);
  const int y = pane_.Screen.LatitudeToY(41.0);
  Click(x, y);
  const BalloonTable& table = pane_.Balloon.Main;
  EXPECT_EQ(table.Kind, kBalloonRouteHistory);
  ASSERT_EQ(table.Rows, 3);  // the header and the two reports at the point
  EXPECT_EQ(std::u16string(table.Cell(1, 1).Text), u"1");
  EXPECT_EQ(std::u16string(table.Cell(2, 1).Text), u"2");
  EXPECT_EQ(std::u16string(table.Cell(2, table.Columns - 1).Text), u"Harbour Road");

  // A click where no report lies closes it.
  Click(x + 300, y + 200);
  EXPECT_FALSE(table.HasRows());
}

TEST_F(PaneBalloonTest, ZoomingAndChangingTheToolCloseTheBalloon) {
  RecordingDc dc{800, 600};
  pane_.Balloon.ShowText(100, 100, u"An address");
  pane_.Paint(dc.dc());
  EXPECT_TRUE(pane_.Balloon.Main.HasRows());
  pane_.Screen.ZoomStep(1);
  pane_.Paint(dc.dc());
  EXPECT_FALSE(pane_.Balloon.Main.HasRows());

  pane_.Balloon.ShowText(100, 100, u"An address");
  pane_.SetMapTool(MapTools::MT_ZOOM_IN);
  EXPECT_FALSE(pane_.Balloon.Main.HasRows());

  // Escape back to the drag tool is a tool change as well.
  pane_.Balloon.ShowText(100, 100, u"An address");
  EXPECT_TRUE(pane_.OnKeyDown(0x1B, 0));
  EXPECT_EQ(pane_.Tool.Tool, MapTools::MT_DRAG);
  EXPECT_FALSE(pane_.Balloon.Main.HasRows());
}

// Showing the list beside or above the map moves and resizes the pane while the map keeps its
// centre: the open balloon keeps pointing at the place it was opened for, also when the pane
// moves back (as the image export does for its off-screen paint).
TEST_F(PaneBalloonTest, TheBalloonStaysOnItsPlaceWhenThePaneMoves) {
  RecordingDc dc{800, 600};
  const auto anchorIsOnThePlace = [&] {
    EXPECT_EQ(pane_.Balloon.AnchorX, pane_.Screen.LongitudeToX(29.02));
    EXPECT_EQ(pane_.Balloon.AnchorY, pane_.Screen.LatitudeToY(41.01));
    pane_.Paint(dc.dc());
    EXPECT_EQ(pane_.Balloon.Main.Box.left, pane_.Balloon.AnchorX + 8);
    EXPECT_EQ(pane_.Balloon.Main.Box.bottom, pane_.Balloon.AnchorY - 9);
  };
  pane_.Balloon.ShowText(pane_.Screen.LongitudeToX(29.02), pane_.Screen.LatitudeToY(41.01), u"An address");
  pane_.Paint(dc.dc());
  pane_.SetRect(RECT{300, 100, 800, 600});
  ASSERT_TRUE(pane_.Balloon.Main.HasRows());
  anchorIsOnThePlace();
  pane_.SetRect(RECT{0, 0, 800, 600});
  anchorIsOnThePlace();
}

TEST_F(PaneBalloonTest, RouteHistoryRowsCutLongAddressesAndTakeTheSpeedAndDistanceColumnsByOption) {
  constexpr int kSpeedOption = 46;
  constexpr int kOdometerOption = 5;
  pane_.OnlineMode = false;
  const std::u16string limit(55, u'a');  // the longest address shown whole
  const std::u16string over = std::u16string(52, u'b') + u"cccc";
  const std::u16string sixty = std::u16string(52, u'd') + std::u16string(8, u'e');
  Fill({29.0, 29.0, 29.0}, {limit, over, sixty});
  const int x = pane_.Screen.LongitudeToX(29.0);
  const int y = pane_.Screen.LatitudeToY(41.0);
  CreateConnection();
  struct Session {
    ~Session() { DestroyConnection(); }
  } session;
  struct Case {
    bool speed, odometer;
    int columns;
  };
  for (const Case c : {Case{false, false, 4}, Case{true, false, 5}, Case{false, true, 5}, Case{true, true, 6}}) {
    GetConnection()->SetUIOption(kSpeedOption, c.speed ? 1 : 0);
    GetConnection()->SetUIOption(kOdometerOption, c.odometer ? 1 : 0);
    pane_.Balloon.Main.Clear();
    Click(x, y);
    const BalloonTable& table = pane_.Balloon.Main;
    ASSERT_EQ(table.Kind, kBalloonRouteHistory);
    ASSERT_EQ(table.Columns, c.columns) << c.speed << c.odometer;
    ASSERT_EQ(table.Rows, 4);
    const int address = table.Columns - 1;
    EXPECT_EQ(std::u16string(table.Cell(0, address).Text), GetText(10));
    EXPECT_EQ(std::u16string(table.Cell(1, address).Text), limit);
    EXPECT_EQ(std::u16string(table.Cell(2, address).Text), std::u16string(52, u'b') + u"...");
    EXPECT_EQ(std::u16string(table.Cell(3, address).Text), std::u16string(52, u'd') + u"...");
  }
}

// The pane with a connection whose request client records what it is given.
class AddressOnClickTest : public MapPaneTest {
 protected:
  void SetUp() override {
    MapPaneTest::SetUp();
    SetSessionTransport(&transport_);
    CreateConnection();
    GetConnection()->Init();
  }
  void TearDown() override {
    MapObjects::GetSessionTables().Store.FreeAll();
    DestroyConnection();
    SetSessionTransport(nullptr);
    MapPaneTest::TearDown();
  }
  void Click(int x, int y) {
    pane_.OnLButtonDown(x, y);
    pane_.OnLButtonUp(x, y);
  }

  PaneRequests::RecordingTransport transport_;
};

// With the option on, a click asks the server for the address of the point only when the balloon
// showed nothing or a text before the click and still does after it: a click on a map object, or
// one that closes an object's balloon, asks nothing.
TEST_F(AddressOnClickTest, AClickWithNothingToShowAsksForTheAddressOfThePoint) {
  MapObjects::MapObjectData data;
  data.Id = 5;
  data.Name = u"Depot";
  data.CentreLongitude = 29.0;
  data.CentreLatitude = 41.0;
  data.Radius = 80;
  ASSERT_GE(MapObjects::GetSessionTables().Store.AddOrUpdate(-1, data, MapObjects::PointListArray{}, false), 0);
  const int objectX = pane_.Screen.LongitudeToX(29.0);
  const int objectY = pane_.Screen.LatitudeToY(41.0);
  const int emptyX = objectX + 200;
  const int emptyY = objectY + 100;
  char expected[96];
  std::snprintf(expected, sizeof expected, "U591,%.6f,%.6f,,1,,,,,1", pane_.Screen.XToLongitude(emptyX),
                pane_.Screen.YToLatitude(emptyY));
  struct Case {
    const char* what;
    bool option;
    bool onObject;
    bool asks;
  };
  const Case cases[] = {
      {"nothing there", true, false, true},
      {"the object's balloon", true, true, false},
      {"closing the object's balloon", true, false, false},
      {"nothing there again", true, false, true},
      {"the option off", false, false, false},
  };
  for (const Case& c : cases) {
    GetMapPaneOptions().GetAddressOnMapClick = c.option;
    transport_.sent.clear();
    Click(c.onObject ? objectX : emptyX, c.onObject ? objectY : emptyY);
    EXPECT_EQ(pane_.Balloon.Main.Kind, c.onObject ? kBalloonMapObjects : kBalloonEmpty) << c.what;
    ASSERT_EQ(transport_.sent.size(), c.asks ? 1u : 0u) << c.what;
    if (c.asks) {
      EXPECT_EQ(transport_.sent[0].Packet, expected) << c.what;
      EXPECT_EQ(transport_.sent[0].Id1, pane_.ViewId) << c.what;
    }
  }
}
