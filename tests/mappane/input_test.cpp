/*
 * Feeds mouse, wheel and key calls to the pane's handlers and checks the view, the tool, the
 * cursor and the events that come out. A left press on the map starts a drag and takes the mouse
 * capture, moves pan the map or stretch a zoom box, and the release ends it as a click, a pan or a
 * zoom. Recorded events add up over a test, so some tests clear them before the part they count.
 * The title icons get their rectangles from Paint, so tests that use those rectangles paint first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/win/cursor.h"
#include "platform/win/module.h"
#include "mappane_fixture.h"

namespace {

using namespace MapTools;
using MapInputTest = MapPaneTest;

struct ClickCase {
  int dx, dy;
  bool click;
};

// A release within 4 pixels of the press on both axes is a click; 5 on one axis is a pan.
TEST_F(MapInputTest, ClickThresholdIsFourPixels) {
  // The axes are judged apart: (4, 4) is a click although the distance is about 5.7 pixels, and
  // (4, 5) is a pan because one axis is over.
  const ClickCase cases[] = {{0, 0, true}, {4, 4, true}, {-4, 4, true}, {5, 0, false}, {0, -5, false}, {4, 5, false}};
  for (const ClickCase& c : cases) {
    pane_.Screen.SetView(10, 29.0, 41.0);
    events_.Clear();
    const double lon = pane_.Screen.XToLongitude(300);
    const double lat = pane_.Screen.YToLatitude(300);
    pane_.OnLButtonDown(300, 300);
    pane_.OnMouseMove(300 + c.dx, 300 + c.dy);
    pane_.OnLButtonUp(300 + c.dx, 300 + c.dy);
    EXPECT_EQ(events_.Count("FireMapClick"), c.click ? 1 : 0) << c.dx << "," << c.dy;
    // Either way the drag moved the map with the pointer.
    EXPECT_NEAR(pane_.Screen.XToLongitude(300 + c.dx), lon, 1e-9) << c.dx << "," << c.dy;
    EXPECT_NEAR(pane_.Screen.YToLatitude(300 + c.dy), lat, 1e-3) << c.dx << "," << c.dy;
    EXPECT_EQ(events_.Texts("SetMouseCapture"),
              (std::vector<std::string>{"SetMouseCapture(true)", "SetMouseCapture(false)"}));
    EXPECT_FALSE(pane_.Dragging);
    EXPECT_FALSE(pane_.Capture);
  }
}

TEST_F(MapInputTest, DragPansTheMapWithThePointer) {
  const double lon = pane_.Screen.XToLongitude(400);
  const double lat = pane_.Screen.YToLatitude(300);
  pane_.OnLButtonDown(400, 300);
  // Two moves in a row: the steps must add up to (100, -40) with no drift between them. The
  // release is at the last move's point and adds nothing.
  pane_.OnMouseMove(450, 280);
  pane_.OnMouseMove(500, 260);
  pane_.OnLButtonUp(500, 260);
  // The point that was under the press is under the release.
  EXPECT_NEAR(pane_.Screen.XToLongitude(500), lon, 1e-9);
  EXPECT_NEAR(pane_.Screen.YToLatitude(260), lat, 1e-3);
  EXPECT_EQ(events_.Count("FireMapClick"), 0);
}

TEST_F(MapInputTest, MiddleButtonPansWithEveryTool) {
  pane_.SetMapTool(MT_ZOOM_IN);
  const double lon = pane_.Screen.XToLongitude(200);
  pane_.OnMButtonDown(200, 200);
  EXPECT_TRUE(pane_.Capture);
  pane_.OnMouseMove(260, 200);
  pane_.OnMButtonUp(260, 200);
  EXPECT_NEAR(pane_.Screen.XToLongitude(260), lon, 1e-9);
  EXPECT_FALSE(pane_.Panning);
  EXPECT_FALSE(pane_.Capture);
}

TEST_F(MapInputTest, ReservedToolPansAndClicksLikeDrag) {
  pane_.SetMapTool(MT_RESERVED);
  pane_.OnLButtonDown(100, 100);
  pane_.OnLButtonUp(101, 101);
  EXPECT_EQ(events_.Count("FireMapClick"), 1);
}

TEST_F(MapInputTest, WheelZoomsAroundThePointerDownToLevelTwo) {
  const double lon = pane_.Screen.XToLongitude(600);
  const double lat = pane_.Screen.YToLatitude(150);
  pane_.OnMouseWheel(600, 150, 2);
  EXPECT_EQ(pane_.Screen.Zoom, 12);
  EXPECT_NEAR(pane_.Screen.XToLongitude(600), lon, 1e-4);
  EXPECT_NEAR(pane_.Screen.YToLatitude(150), lat, 1e-4);
  pane_.OnMouseWheel(600, 150, -20);
  EXPECT_EQ(pane_.Screen.Zoom, 2);
  pane_.OnMouseWheel(600, 150, -1);  // towards the user at level 2: stays
  EXPECT_EQ(pane_.Screen.Zoom, 2);
  pane_.OnMouseWheel(600, 150, 40);  // 20 levels without a source: at most 19
  EXPECT_EQ(pane_.Screen.Zoom, 19);
}

TEST_F(MapInputTest, ZoomInClickZoomsAboutThePointAndABoxFitsIt) {
  RecordingDc dc(800, 600);
  events_.Dc = dc.dc();
  pane_.SetMapTool(MT_ZOOM_IN);
  // A click brings the clicked longitude to the centre, unlike the wheel, which keeps the point
  // under the pointer.
  const double lon = pane_.Screen.XToLongitude(200);
  pane_.OnLButtonDown(200, 300);
  pane_.OnLButtonUp(200, 300);
  EXPECT_GT(pane_.Screen.Zoom, 10);
  EXPECT_NEAR(pane_.Screen.CenterLon, lon, 1e-9);
  EXPECT_EQ(events_.Count("FireMapClick"), 0);

  // A dragged box: drawn with the NOTXOR pen on the control's DC, erased the same way.
  pane_.Screen.SetView(10, 29.0, 41.0);
  RECT boxRect{};
  // Read before the press: the same pixel is compared while the box is shown and after it is
  // erased. It lies on the box's top edge, which runs along y = 300 from x = 200.
  const COLORREF before = dc.At(250, 300);
  pane_.OnLButtonDown(200, 300);
  pane_.OnMouseMove(300, 400);
  ASSERT_TRUE(pane_.Screen.GetZoomBox(&boxRect));
  EXPECT_EQ(boxRect.left, 200);
  EXPECT_EQ(boxRect.bottom, 400);
  EXPECT_NE(dc.At(250, 300), before);  // the dotted top edge inverted what lay there
  pane_.OnMouseMove(320, 420);         // the old box erased, the new one drawn
  // One rectangle for the first move and two for the second (erase and draw) make 3; the release
  // erases once more and makes 4. Drawing twice with NOTXOR restores the pixels, so an erase must
  // repeat exactly the box last drawn.
  EXPECT_EQ(dc.Count("Rectangle"), 3);
  // The box spans x = 200 to 320, so its middle is 260. The longitude is taken before the release,
  // since the zoom changes what lies under that pixel.
  const double centreLon = pane_.Screen.XToLongitude(260);
  pane_.OnLButtonUp(320, 420);
  EXPECT_EQ(dc.Count("Rectangle"), 4);
  EXPECT_EQ(dc.At(250, 300), before);  // erased by drawing it again
  EXPECT_FALSE(pane_.Screen.GetZoomBox(&boxRect));
  EXPECT_GT(pane_.Screen.Zoom, 10);
  EXPECT_NEAR(pane_.Screen.CenterLon, centreLon, 1e-9);
  EXPECT_EQ(events_.Count("ReleaseDC"), events_.Count("GetDC"));
}

TEST_F(MapInputTest, ZoomOutClickDoublesTheWidthAroundThePoint) {
  pane_.SetMapTool(MT_ZOOM_OUT);
  const double lon = pane_.Screen.XToLongitude(100);
  pane_.OnLButtonDown(100, 100);
  pane_.OnLButtonUp(100, 100);
  EXPECT_EQ(pane_.Screen.Zoom, 9);
  EXPECT_NEAR(pane_.Screen.CenterLon, lon, 1e-9);
}

TEST_F(MapInputTest, DoubleClickZoomsInExceptWithZoomToolsAndOverThePanel) {
  pane_.OnLButtonDblClk(36 + 5, 75 + 5);  // the zoom-in button, panel hidden: still nothing
  EXPECT_EQ(pane_.Screen.Zoom, 10);
  pane_.OnLButtonDblClk(500, 300);
  EXPECT_EQ(pane_.Screen.Zoom, 11);
  pane_.SetMapTool(MT_ZOOM_OUT);
  pane_.OnLButtonDblClk(500, 300);
  EXPECT_EQ(pane_.Screen.Zoom, 11);
}

struct KeyCase {
  int key;
  bool handled;
  const char* what;
};

TEST_F(MapInputTest, KeyTable) {
  // Key 27 is refused here because the drag tool is already active; with another tool it is
  // handled.
  const KeyCase cases[] = {{36, true, "home"},  {106, true, "home"}, {37, true, "west"},   {38, true, "north"},
                           {39, true, "east"},  {40, true, "south"}, {107, true, "in"},    {109, true, "out"},
                           {65, false, "none"}, {27, false, "none"}};
  for (const KeyCase& c : cases) {
    pane_.Screen.SetView(10, 29.0, 41.0);
    // Taken before the key is sent: an arrow key puts the centre on the edge of the old view, so
    // it moves the map by about half a view.
    GeoRect b{};
    pane_.Screen.GetViewBounds(&b);
    EXPECT_EQ(pane_.OnKeyDown(c.key, 0), c.handled) << c.key;
    const std::string what = c.what;
    const MapScreen& s = pane_.Screen;
    if (what == "west") {
      EXPECT_DOUBLE_EQ(s.CenterLon, b.west);
    }
    if (what == "east") {
      EXPECT_DOUBLE_EQ(s.CenterLon, b.east);
    }
    if (what == "north") {
      EXPECT_DOUBLE_EQ(s.CenterLat, b.north);
    }
    if (what == "south") {
      EXPECT_DOUBLE_EQ(s.CenterLat, b.south);
    }
    if (what == "in") {
      EXPECT_EQ(s.Zoom, 11);
    }
    if (what == "out") {
      EXPECT_EQ(s.Zoom, 9);
    }
    if (what == "home") {
      EXPECT_DOUBLE_EQ(s.CenterLon, GetMapManager().Initial().Lon) << c.key;
    }
    if (what == "none") {
      EXPECT_EQ(s.Zoom, 10);
    }
  }
}

TEST_F(MapInputTest, EscapeReturnsToDragOnlyFromAnotherTool) {
  pane_.SetMapTool(MT_MEASURE_DISTANCE);
  // Drops the event from choosing the measuring tool, so the list below holds Escape's alone.
  events_.Clear();
  EXPECT_TRUE(pane_.OnKeyDown(27, 0));
  EXPECT_EQ(pane_.Tool.Tool, MT_DRAG);
  EXPECT_EQ(events_.Texts("FireMapToolChanged"), std::vector<std::string>{"FireMapToolChanged(0)"});
  EXPECT_EQ(events_.Count("InvalidateRect"), 0);  // the next paint shows it
  EXPECT_FALSE(pane_.OnKeyDown(27, 0));
}

TEST_F(MapInputTest, ToolChangesRaiseTheEventOnceAndIgnoreBadValues) {
  GetIniSettings().ShowBuildingRegion = 0;
  // The second call changes nothing and the last two values are out of range, so one event is
  // raised. All four calls still invalidate the pane, which gives the count of 4 below.
  pane_.SetMapTool(MT_ADD_MAP_OBJECT);
  pane_.SetMapTool(MT_ADD_MAP_OBJECT);
  pane_.SetMapTool(MT_MAX_TOOL_RESERVED);
  pane_.SetMapTool(-1);
  EXPECT_EQ(events_.Texts("FireMapToolChanged"), std::vector<std::string>{"FireMapToolChanged(3)"});
  EXPECT_EQ(pane_.Tool.Tool, MT_ADD_MAP_OBJECT);
  EXPECT_EQ(GetIniSettings().ShowBuildingRegion, 1);
  EXPECT_EQ(events_.Count("InvalidateRect"), 4);
}

TEST_F(MapInputTest, CursorsFollowTheToolAndTheHotSpots) {
  RecordingDc dc(800, 600);
  pane_.Paint(dc.dc());  // places the title icons
  struct Case {
    int tool;
    bool dragging;
    int resource;
  } cases[] = {{MT_DRAG, false, 0},    {MT_DRAG, true, 681},           {MT_ZOOM_IN, false, 679},
               {MT_ZOOM_OUT, true, 680}, {MT_MEASURE_DISTANCE, false, 682}, {MT_SHORTEST_PATH, false, 682}};
  for (const Case& c : cases) {
    // Written directly instead of through SetMapTool, so no events or other effects of a tool
    // change come in.
    pane_.Tool.Tool = c.tool;
    pane_.Dragging = c.dragging;
    pane_.OnSetCursor(400, 300);
    EXPECT_EQ(CursorResourceId(GetCursor()), c.resource) << c.tool;
    if (c.resource == 0) {
      EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW));
    }
  }
  pane_.Dragging = false;
  // The tool left by the loop has its own cursor (682), so the hand shows that a hot spot goes
  // before the tool.
  pane_.OnSetCursor(pane_.ViewModeIconRect.left, pane_.ViewModeIconRect.top);
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
  GetIniSettings().NavigationBar = 1;
  pane_.OnSetCursor(36, 75);
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
}

TEST_F(MapInputTest, TitleIconPressesToggleOrCloseAndStartNoDrag) {
  RecordingDc dc(800, 600);
  pane_.Paint(dc.dc());
  pane_.OnLButtonDown(pane_.ViewModeIconRect.left, pane_.ViewModeIconRect.top);
  EXPECT_EQ(events_.Count("ToggleListPane"), 1);
  pane_.OnLButtonDown(pane_.CloseIconRect.left, pane_.CloseIconRect.top);
  EXPECT_EQ(events_.Count("SetViewModeList"), 1);
  // With two screens on the tab the close icon closes the screen; the press before this switched
  // to the list instead.
  events_.CurrentTabScreenCount = 2;
  // The last pixel inside: a RECT's right and bottom edges are exclusive, as the press on the
  // right edge below shows by starting a drag.
  pane_.OnLButtonDown(pane_.CloseIconRect.right - 1, pane_.CloseIconRect.bottom - 1);
  EXPECT_EQ(events_.Count("CloseScreen"), 1);
  pane_.OnLButtonDown(pane_.CloseIconRect.right, pane_.CloseIconRect.top);  // right edge: outside
  EXPECT_TRUE(pane_.Dragging);
  // Ends this drag, so that Dragging at the end of the test can come from the last press alone.
  pane_.OnLButtonUp(pane_.CloseIconRect.right, pane_.CloseIconRect.top);
  GetMapPaneOptions().ShowCloseWindowIcon = false;  // the close icon then takes no press
  pane_.OnLButtonDown(pane_.CloseIconRect.left, pane_.CloseIconRect.top);
  EXPECT_EQ(events_.Count("CloseScreen"), 1);
  EXPECT_TRUE(pane_.Dragging);
}

}  // namespace
