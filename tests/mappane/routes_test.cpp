// The pane's routes and map objects: the session's route handlers reaching the pane, the shown
// saved routes and the road route with its waypoints and commands, drawn in the pane's paint.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "mappane_fixture.h"
#include "mapobjects/mapobjectimagelist.h"
#include "mapobjects/selectedmapobjects.h"
#include "session/connection.h"
#include "support/inerttransport.h"

namespace {

using MapObjects::GetSessionTables;
using MapObjects::RouteRecord;

constexpr COLORREF kWhite = RGB(255, 255, 255);

class PaneRoutesTest : public MapPaneTest {
 protected:
  void SetUp() override {
    MapPaneTest::SetUp();
    SetSessionTransport(&transport_);
    CreateConnection();
    GetConnection()->Init();
    GetConnection()->AddScreen(&link_);
    GetIniSettings().ShowBuildingRegion = 1;
    MapObjects::CreateMapObjectImageList();  // made at attach in the module
  }
  void TearDown() override {
    GetConnection()->RemoveScreen(&link_);
    DestroyConnection();
    SetSessionTransport(nullptr);
    GetSessionTables().Routes.Clear();
    GetSessionTables().Store.FreeAll();
    MapObjects::FreeMapObjectImageList();
    MapPaneTest::TearDown();
  }
  // A saved route from the server's route packet, between two pixels of the pane.
  int AddSavedRoute(const char* name, POINT a, POINT b, const char* colour = "0,160,0") {
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "C499,9,4,%s,%s,100,5,%.6f,%.6f,%.6f,%.6f", name, colour,
                  pane_.Screen.XToLongitude(a.x), pane_.Screen.YToLatitude(a.y), pane_.Screen.XToLongitude(b.x),
                  pane_.Screen.YToLatitude(b.y));
    GetSessionTables().ProcessRoute(buffer, false, false, 0);
    return GetSessionTables().Routes.GetRouteIndex(std::u16string(name, name + std::strlen(name)).c_str());
  }
  void RoadReply(double lon1, double lat1, double lon2, double lat2, int viewId) {
    // Two points at 1e-5 degrees, as the routing service encodes them.
    auto encode = [](long long v) {
      unsigned long long z = v < 0 ? ~(static_cast<unsigned long long>(v) << 1) : static_cast<unsigned long long>(v) << 1;
      std::string out;
      while (z >= 0x20) {
        out += static_cast<char>((0x20 | (z & 0x1F)) + 63);
        z >>= 5;
      }
      out += static_cast<char>(z + 63);
      return out;
    };
    const long long y1 = std::llround(lat1 * 1e5), x1 = std::llround(lon1 * 1e5);
    const long long y2 = std::llround(lat2 * 1e5), x2 = std::llround(lon2 * 1e5);
    const std::string json = "{\"route_geometry\":\"" + encode(y1) + encode(x1) + encode(y2 - y1) + encode(x2 - x1) +
                             "\",\"route_summary\":{\"total_distance\":4321}}";
    GetSessionTables().ProcessRoadRouteReply(json.data(), static_cast<int>(json.size()), viewId);
  }
  COLORREF Mid(RecordingDc& dc, POINT a, POINT b) { return dc.At((a.x + b.x) / 2, (a.y + b.y) / 2); }

  TestSupport::InertTransport transport_;
};

TEST_F(PaneRoutesTest, ShownSavedRoutesAreDrawnUnderTheMapObjects) {
  const POINT a{100, 100}, b{500, 100};
  const int north = AddSavedRoute("North", a, b);
  pane_.ShowRoute(north, true);
  pane_.ShowRoute(north, true);  // once only
  EXPECT_EQ(pane_.ShownRoutes[0].RouteIndex, north);
  EXPECT_EQ(pane_.ShownRoutes[1].RouteIndex, -1);
  RecordingDc dc(800, 600);
  pane_.Paint(dc.dc());
  EXPECT_EQ(Mid(dc, a, b), RGB(0, 160, 0));
  // The route is found under the pointer in its slot.
  EXPECT_EQ(MapObjects::SavedRoutes::HitTest(300, 100, pane_.Screen, pane_.ShownRoutes[0]),
            GetSessionTables().Routes.GetAt(north));

  const int south = AddSavedRoute("South", POINT{100, 400}, POINT{500, 400}, "200,0,0");
  pane_.ShowOneRoute(south);
  EXPECT_EQ(pane_.ShownRoutes[0].RouteIndex, south);
  RecordingDc again(800, 600);
  pane_.Paint(again.dc());
  EXPECT_NE(Mid(again, a, b), RGB(0, 160, 0));
  EXPECT_EQ(again.At(300, 400), RGB(200, 0, 0));
  pane_.ShowRoute(south, false);
  EXPECT_EQ(pane_.ShownRoutes[0].RouteIndex, -1);
  pane_.ShowRoute(north, true);
  pane_.ShowRoute(south, true);
  pane_.HideRoutes();
  for (const auto& slot : pane_.ShownRoutes) EXPECT_EQ(slot.RouteIndex, -1);
}

TEST_F(PaneRoutesTest, ZoomToFitRoutesFitsTheShownRoutes) {
  const int north = AddSavedRoute("North", POINT{10, 10}, POINT{30, 20});
  const RouteRecord* route = GetSessionTables().Routes.GetAt(north);
  pane_.ShowRoute(north, true);
  const int zoom = pane_.Screen.Zoom;
  pane_.ZoomToFitRoutes(-1);
  EXPECT_GT(pane_.Screen.Zoom, zoom);
  EXPECT_NEAR(pane_.Screen.CenterLon, (route->MinLongitude + route->MaxLongitude) / 2, 1e-3);
  // The route's geometry arriving for this pane fits the map to it through the session.
  pane_.Screen.SetView(5, 29.0, 41.0);
  char geometry[200];
  std::snprintf(geometry, sizeof geometry, "C559,0,North,x,1,%.6f,%.6f,%.6f,%.6f", route->MinLongitude,
                route->MaxLatitude, route->MaxLongitude, route->MinLatitude);
  ASSERT_TRUE(GetSessionTables().ProcessRouteGeometry(geometry, true, pane_.ViewId));
  EXPECT_GT(pane_.Screen.Zoom, 5);
}

// Six slots: a seventh route finds none; a computed road route never takes one and loses the
// slot it had; fitting by index needs no slot, and fitting the shown ones takes the union.
TEST_F(PaneRoutesTest, SlotsHoldSixSavedRoutesAndFittingFollowsTheRoutesKind) {
  std::vector<int> routes;
  for (int i = 0; i < 7; ++i) {
    const std::string name = "R" + std::to_string(i);
    routes.push_back(AddSavedRoute(name.c_str(), POINT{100 + 80 * i, 100}, POINT{120 + 80 * i, 140}));
    ASSERT_GE(routes.back(), 0);
  }
  for (int i = 0; i < 7; ++i) pane_.ShowRoute(routes[static_cast<std::size_t>(i)], true);
  const auto slots = [&] {
    std::vector<int> held;
    for (const auto& slot : pane_.ShownRoutes) held.push_back(slot.RouteIndex);
    return held;
  };
  EXPECT_EQ(slots(), (std::vector<int>{routes[0], routes[1], routes[2], routes[3], routes[4], routes[5]}));

  RouteRecord* first = GetSessionTables().Routes.GetAt(routes[0]);
  first->Temporary = 1;  // now a computed road route
  pane_.ShowRoute(routes[0], true);
  EXPECT_EQ(slots(), (std::vector<int>{-1, routes[1], routes[2], routes[3], routes[4], routes[5]}));
  const int zoom = pane_.Screen.Zoom;
  const double lon = pane_.Screen.CenterLon;
  pane_.ZoomToFitRoutes(routes[0]);
  EXPECT_EQ(pane_.Screen.Zoom, zoom);
  EXPECT_EQ(pane_.Screen.CenterLon, lon);

  // The seventh route is in no slot and is still fitted by its index.
  const RouteRecord* last = GetSessionTables().Routes.GetAt(routes[6]);
  pane_.ZoomToFitRoutes(routes[6]);
  EXPECT_GT(pane_.Screen.Zoom, zoom);
  EXPECT_NEAR(pane_.Screen.CenterLon, (last->MinLongitude + last->MaxLongitude) / 2, 1e-3);

  // Routes in slots 2 and 5 only: the union of their boxes.
  for (int i : {1, 3, 4}) pane_.ShowRoute(routes[static_cast<std::size_t>(i)], false);
  EXPECT_EQ(slots(), (std::vector<int>{-1, -1, routes[2], -1, -1, routes[5]}));
  const RouteRecord* west = GetSessionTables().Routes.GetAt(routes[2]);
  const RouteRecord* east = GetSessionTables().Routes.GetAt(routes[5]);
  pane_.ZoomToFitRoutes(-1);
  EXPECT_NEAR(pane_.Screen.CenterLon, (west->MinLongitude + east->MaxLongitude) / 2, 1e-3);
  first->Temporary = 0;
}

TEST_F(PaneRoutesTest, WaypointsTheRoutingReplyAndTheRoadRouteCommands) {
  pane_.SetMapTool(MapTools::MT_SHORTEST_PATH);
  events_.Clear();
  const POINT a{200, 300}, b{600, 300};
  pane_.OnLButtonDown(a.x, a.y);
  pane_.OnLButtonUp(a.x, a.y);
  pane_.OnLButtonDown(b.x, b.y);
  pane_.OnLButtonUp(b.x, b.y);
  ASSERT_EQ(pane_.Road.Count(), 2);
  EXPECT_GE(events_.Count("InvalidateRect"), 2);

  // The service's answer for this pane fills its computed-route slot; another pane's does not.
  RoadReply(pane_.Road.Points()[0].Longitude, pane_.Road.Points()[0].Latitude, pane_.Road.Points()[1].Longitude,
            pane_.Road.Points()[1].Latitude, pane_.ViewId + 100);
  EXPECT_EQ(pane_.ComputedRoute.ComputedRouteIndex, -1);
  RoadReply(pane_.Road.Points()[0].Longitude, pane_.Road.Points()[0].Latitude, pane_.Road.Points()[1].Longitude,
            pane_.Road.Points()[1].Latitude, pane_.ViewId);
  const int computed = pane_.ComputedRoute.ComputedRouteIndex;
  ASSERT_GE(computed, 0);
  RecordingDc dc(800, 600);
  pane_.Paint(dc.dc());
  EXPECT_EQ(dc.At(400, 300), RGB(0, 0, 255));
  EXPECT_NE(dc.At(a.x + 5, a.y - 20), kWhite);  // the first waypoint's flag

  // Undo drops the last waypoint; the computed route is drawn only while waypoints remain.
  EXPECT_TRUE(pane_.OnRoadRouteCommand(MapObjects::kCommandUndoWaypoint));
  EXPECT_EQ(pane_.Road.Count(), 1);
  EXPECT_TRUE(pane_.OnRoadRouteCommand(MapObjects::kCommandDeleteRoute));
  EXPECT_EQ(pane_.Road.Count(), 0);
  EXPECT_EQ(pane_.ComputedRoute.ComputedRouteIndex, -1);
  EXPECT_TRUE(GetSessionTables().Routes.GetAt(computed)->IsFree());
  EXPECT_TRUE(pane_.OnRoadRouteCommand(MapObjects::kCommandUndoWaypoint));  // nothing left: nothing done
  RecordingDc empty(800, 600);
  pane_.Paint(empty.dc());
  EXPECT_NE(empty.At(400, 300), RGB(0, 0, 255));

  // Asking for a route returns the tool to dragging.
  pane_.SetMapTool(MapTools::MT_SHORTEST_PATH);
  EXPECT_TRUE(pane_.OnRoadRouteCommand(MapObjects::kCommandShortestRoute));
  EXPECT_EQ(pane_.Tool.Tool, MapTools::MT_DRAG);
  EXPECT_FALSE(pane_.OnRoadRouteCommand(32777));
}

TEST_F(PaneRoutesTest, MapObjectsAreDrawnWhenShownAndTheShownSetChoosesThem) {
  MapObjects::MapObjectData data;
  data.Id = 11;
  data.Name = u"Depot";
  data.CentreLongitude = pane_.Screen.XToLongitude(400);
  data.CentreLatitude = pane_.Screen.YToLatitude(300);
  GetSessionTables().Store.AddOrUpdate(-1, data, MapObjects::PointListArray{}, false);
  GetSessionTables().Store.GetAt(0)->Visible = 0;
  RecordingDc hidden(800, 600);
  pane_.Paint(hidden.dc());
  EXPECT_LT(hidden.Find([](const GdiCallRecord& c) { return c.Text == u"Depot"; }), 0);
  // The screen's shown set draws its objects whatever their visible byte.
  MapObjects::SelectedMapObjects shown;
  ASSERT_TRUE(shown.Rebuild(GetSessionTables().Store, {}));
  pane_.ShownObjects = &shown;
  RecordingDc listed(800, 600);
  pane_.Paint(listed.dc());
  EXPECT_GE(listed.Find([](const GdiCallRecord& c) { return c.Text == u"Depot"; }), 0);
  GetIniSettings().ShowBuildingRegion = 0;
  RecordingDc off(800, 600);
  pane_.Paint(off.dc());
  EXPECT_LT(off.Find([](const GdiCallRecord& c) { return c.Text == u"Depot"; }), 0);
  GetIniSettings().ShowBuildingRegion = 1;
  pane_.ShownObjects = nullptr;
}

}  // namespace
