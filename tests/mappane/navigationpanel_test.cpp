#include <gtest/gtest.h>

#include "mappane_fixture.h"

namespace {

// The panel of a pane at (100, 50): L = 100, T = 50.
class NavigationPanelTest : public MapPaneTest {
 protected:
  void SetUp() override {
    MapPaneTest::SetUp();
    GetIniSettings().NavigationBar = 1;
    pane_.SetRect(RECT{100, 50, 900, 650});
    pane_.Screen.SetView(10, 29.0, 41.0);
    events_.Clear();
  }
  void Click(int x, int y) { PressRelease(x, y, x, y); }
  void PressRelease(int x0, int y0, int x1, int y1) {
    pane_.OnLButtonDown(x0, y0);
    pane_.OnLButtonUp(x1, y1);
  }
  void PaintOnce() { pane_.Paint(dc_.dc()); }

  RecordingDc dc_{1000, 700};
};

TEST_F(NavigationPanelTest, ElementsSitAtTheirPlacesWithTheirBitmapSizes) {
  const SE::NavigationPanel& p = pane_.NavPanel;
  struct Place {
    const SE::CScreenElement* e;
    int left, top, width, height;
  } places[] = {{&p.Left, 116, 80, 19, 19},   {&p.Right, 156, 80, 19, 19},   {&p.Up, 136, 60, 19, 19},
                {&p.Down, 136, 100, 19, 19},  {&p.InitialScreen, 136, 80, 19, 19}, {&p.ZoomIn, 136, 125, 19, 19},
                {&p.ZoomOut, 136, 273, 19, 19}, {&p.Bar, 140, 146, 9, 125}};
  for (const Place& place : places) {
    EXPECT_EQ(place.e->left, place.left);
    EXPECT_EQ(place.e->top, place.top);
    EXPECT_EQ(place.e->width, place.width);
    EXPECT_EQ(place.e->height, place.height);
  }
  EXPECT_EQ(p.Slider.width, 17);
  EXPECT_EQ(p.Slider.height, 9);
  // Left and top edges belong to an element, right and bottom edges do not.
  EXPECT_EQ(p.HitTest(116, 80), &p.Left);
  EXPECT_EQ(p.HitTest(116 + 18, 80 + 18), &p.Left);
  EXPECT_EQ(p.HitTest(116 + 19, 80), nullptr);
  EXPECT_EQ(p.HitTest(116, 80 + 19), nullptr);
}

TEST_F(NavigationPanelTest, ButtonsActOnlyWhenPressedAndReleasedOnThemselves) {
  const double lat = pane_.Screen.CenterLat;
  PressRelease(140, 64, 140, 104);  // down on Up, up on Down
  EXPECT_EQ(pane_.Screen.CenterLat, lat);
  EXPECT_EQ(pane_.NavPanel.Pressed, nullptr);
  GeoRect b{};
  pane_.Screen.GetViewBounds(&b);
  Click(140, 104);  // Down
  EXPECT_DOUBLE_EQ(pane_.Screen.CenterLat, b.south);
  EXPECT_FALSE(pane_.Dragging);
  EXPECT_EQ(events_.Count("SetMouseCapture"), 0);

  Click(140, 130);  // ZoomIn keeps the centre
  EXPECT_EQ(pane_.Screen.Zoom, 11);
  EXPECT_DOUBLE_EQ(pane_.Screen.CenterLat, b.south);
  Click(140, 280);  // ZoomOut
  EXPECT_EQ(pane_.Screen.Zoom, 10);
  Click(120, 85);  // Left
  EXPECT_DOUBLE_EQ(pane_.Screen.CenterLon, b.west);
  Click(140, 85);  // InitialScreen
  EXPECT_DOUBLE_EQ(pane_.Screen.CenterLon, GetMapManager().Initial().Lon);
}

TEST_F(NavigationPanelTest, HiddenPanelTakesNoPress) {
  GetIniSettings().NavigationBar = 0;
  Click(140, 130);
  EXPECT_EQ(pane_.Screen.Zoom, 10);
  EXPECT_EQ(events_.Count("FireMapClick"), 1);  // an ordinary click on the map
}

// With 20 levels: the bar's top row is level 19; near its bottom level 0, which the view raises
// to 2.
TEST_F(NavigationPanelTest, BarPressJumpsToTheLevelOfItsHeight) {
  struct Case {
    int y, level;
  } cases[] = {{146, 19}, {270, 2}, {146 + 62, 10}, {146 + 125 - 3 * 125 / 19 - 3, 3}};
  for (const Case& c : cases) {
    pane_.Screen.SetView(10, 29.0, 41.0);
    Click(144, c.y);
    EXPECT_EQ(pane_.Screen.Zoom, c.level) << c.y;
  }
  EXPECT_EQ(SE::TrackLevel(1, 125, 20), 0);
  EXPECT_EQ(SE::TrackLevel(125, 125, 20), 19);
  EXPECT_EQ(SE::TrackLevel(50, 125, 1), 0);
}

TEST_F(NavigationPanelTest, SliderFollowsTheZoomOnTheTrack) {
  SE::CButtonSlider& s = pane_.NavPanel.Slider;
  pane_.Screen.SetView(19, 29.0, 41.0);
  PaintOnce();
  EXPECT_EQ(s.TrackTop, 148);              // bar top + 2
  EXPECT_EQ(s.TrackBottom, 267 - 9);       // bar top + height - 4, less the thumb
  EXPECT_EQ(s.left, 144 - 8);              // centred on bar left + 4
  EXPECT_EQ(s.top, s.TrackTop);            // the last level at the top
  pane_.Screen.SetView(2, 29.0, 41.0);
  PaintOnce();
  EXPECT_EQ(s.top, s.TrackBottom);         // level 2 at the bottom
  pane_.Screen.SetView(10, 29.0, 41.0);
  PaintOnce();
  // (20 - 10 - 1) * 110 / 17 = 58.24 -> 58
  EXPECT_EQ(s.top, 148 + 58);
}

TEST_F(NavigationPanelTest, SliderDragMovesTheThumbAndTheReleaseSetsTheLevel) {
  SE::CButtonSlider& s = pane_.NavPanel.Slider;
  events_.Dc = dc_.dc();
  PaintOnce();
  const int thumbTop = s.top;
  pane_.OnLButtonDown(s.left + 3, thumbTop + 2);
  EXPECT_EQ(pane_.NavPanel.Pressed, &s);
  EXPECT_EQ(pane_.NavPanel.Captured, &s);
  EXPECT_EQ(s.GrabOffset, 2);
  EXPECT_EQ(events_.Texts("SetMouseCapture"), std::vector<std::string>{"SetMouseCapture(true)"});

  dc_.Clear();
  pane_.OnMouseMove(s.left + 3, 100);  // far above the track: held at its top, drawn at once
  EXPECT_EQ(s.top, s.TrackTop);
  EXPECT_GE(dc_.FindAt("BitBlt", s.left, s.TrackTop), 0);
  EXPECT_EQ(pane_.Screen.Zoom, 10);  // no zoom change while dragging
  EXPECT_EQ(events_.Count("InvalidateRect"), 0);

  PaintOnce();  // a repaint during the drag leaves the thumb where the drag put it
  EXPECT_EQ(s.top, s.TrackTop);

  // Released 30 pixels above the track: the level of the release point, lowered to the last one.
  pane_.OnLButtonUp(s.left + 3, s.TrackTop - 30);
  EXPECT_EQ(pane_.Screen.Zoom, 19);
  EXPECT_EQ(pane_.NavPanel.Captured, nullptr);
  EXPECT_EQ(pane_.NavPanel.Pressed, nullptr);
  // Released by the slider, then once more by the pane's release handling.
  EXPECT_EQ(events_.Texts("SetMouseCapture"), (std::vector<std::string>{"SetMouseCapture(true)",
                                                                        "SetMouseCapture(false)", "SetMouseCapture(false)"}));

  // A release in the middle of the track: (258 - y) / (110 / 19), half up.
  PaintOnce();
  pane_.OnLButtonDown(s.left + 3, s.top + 1);
  pane_.OnLButtonUp(s.left + 3, 258 - 52);  // 52 / 5.789 = 8.98 -> 9
  EXPECT_EQ(pane_.Screen.Zoom, 9);
}

TEST_F(NavigationPanelTest, SliderMoveBeforeAnyPaintDoesNothing) {
  SE::CButtonSlider& s = pane_.NavPanel.Slider;
  pane_.NavPanel.Pressed = &s;
  const int top = s.top;
  s.OnMouseMove(0, 400);
  EXPECT_EQ(s.top, top);
  pane_.NavPanel.Pressed = nullptr;
}

TEST_F(NavigationPanelTest, FewLevelsPutTheThumbInTheMiddle) {
  GetMapManager().AddMap(u"m", u"m", u"small", u"png", nullptr, nullptr, nullptr, nullptr, false, 0, 2, nullptr, 0,
                         true, false, true);
  pane_.Screen.SetSelectedMaps(nullptr);
  ASSERT_EQ(pane_.Screen.GetZoomLevelCount(), 3);
  PaintOnce();
  SE::CButtonSlider& s = pane_.NavPanel.Slider;
  EXPECT_EQ(s.top, (s.TrackTop + s.TrackBottom) / 2);
}

TEST_F(NavigationPanelTest, MovesOverTheElementsReportHovering) {
  EXPECT_TRUE(pane_.NavPanel.OnMouseMove(140, 130));
  EXPECT_EQ(pane_.NavPanel.Hovered, &pane_.NavPanel.ZoomIn);
  EXPECT_FALSE(pane_.NavPanel.OnMouseMove(500, 500));
  EXPECT_EQ(pane_.NavPanel.Hovered, nullptr);
}

}  // namespace
