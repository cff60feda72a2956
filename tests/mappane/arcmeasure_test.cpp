// The arc region and the distance measure on the map pane: the sector's stored values, its label,
// its pixels in the pane's paint (ring, wedge, weight), its cached region across pan and zoom, and
// the measure line clicked with the measure tool, its labels and its commands.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/geodesy.h"
#include "core/units.h"
#include "mappane_fixture.h"

namespace {

struct Point {
  int x;
  int y;
};

class ArcMeasureTest : public MapPaneTest {
 protected:
  // The pane pixel at a distance and bearing from (29, 41), the pane's centre.
  Point At(double metres, double bearing) const {
    double lon = 0, lat = 0;
    DestinationPoint(29.0, 41.0, metres, bearing, &lon, &lat);
    return Point{pane_.Screen.LongitudeToX(lon), pane_.Screen.LatitudeToY(lat)};
  }
  void Click(int x, int y) {
    pane_.OnLButtonDown(x, y);
    pane_.OnLButtonUp(x, y);
  }
  std::u16string Distance(double metres) const {
    WCHAR text[65] = {};
    FormatDistanceMeters(text, 65, metres, CG::Units.distanceUnit, true, 3);
    return text;
  }
  std::u16string LabelAt(const RecordingDc& dc, int x, int y) const {
    const int i = dc.FindAt("DrawTextW", x, y - 8);
    return i < 0 ? u"" : dc.Calls[static_cast<size_t>(i)].Text;
  }
};

TEST(ArcRegionSet, ClampsOrdersAndDefaultsWhatItStores) {
  constexpr int kMaxInt = std::numeric_limits<int>::max();
  struct Case {
    double lat;
    int inner, outer;
    double start;
    int r, g, b;
    double wantLat;
    int wantInner, wantOuter;
    double wantStart;
    COLORREF wantColour;
  };
  const Case cases[] = {
      {41, 500, 200, 10, 10, 20, 30, 41, 200, 500, 10, RGB(10, 20, 30)},
      {41, 300, 300, 10, 1, 1, 1, 41, 300, 301, 10, RGB(1, 1, 1)},
      {41, -50, 100, 10, 0, 0, 0, 41, 0, 100, 10, RGB(90, 160, 255)},
      {89.5, 0, 100, 10, 300, -5, 10, 0, 0, 100, 10, RGB(255, 0, 10)},
      {-89, 0, 100, 361, 1, 2, 3, -89, 0, 100, 0, RGB(1, 2, 3)},
      {41, kMaxInt, kMaxInt, 10, 1, 1, 1, 41, kMaxInt - 1, kMaxInt, 10, RGB(1, 1, 1)},
  };
  for (const Case& c : cases) {
    ArcRegion arc;
    arc.Set(29, c.lat, c.inner, c.outer, c.start, 90, c.r, c.g, c.b);
    EXPECT_EQ(arc.CentreLat, c.wantLat);
    EXPECT_EQ(arc.InnerRadius, c.wantInner);
    EXPECT_EQ(arc.OuterRadius, c.wantOuter);
    EXPECT_EQ(arc.StartAngle, c.wantStart);
    EXPECT_EQ(RGB(arc.Red, arc.Green, arc.Blue), c.wantColour) << c.inner << " " << c.outer;
  }
}

TEST(ArcRegionSet, LabelsSizeAndAreaAndResetKeepsOnlyTheColour) {
  ArcRegion arc;
  arc.Set(29, 41, 0, 1000, 0, 90, 10, 20, 30);
  const std::u16string label(arc.Label);
  const auto cut = label.find(u" km\r\n");
  ASSERT_NE(cut, std::u16string::npos) << std::string(label.begin(), label.end());
  EXPECT_EQ(label.substr(cut), u" km\r\n0.79 km2");
  // The size line is twice the half size: half the arc length of the larger span of the box,
  // here the longitude span of 1000 m east at latitude 41.
  double east = 0, unused = 0;
  DestinationPoint(29, 41, 1000, 90, &east, &unused);
  EXPECT_NEAR(arc.Extent, east - 29, 1e-9);
  EXPECT_NEAR(arc.HalfSize, kSphereEarthRadius * arc.Extent / kSphereRadToDeg / 2, 1.0);
  EXPECT_EQ(label.substr(0, cut), u"1.32");
  EXPECT_GT(arc.BoxCentreLon, 29);
  EXPECT_GT(arc.BoxCentreLat, 41);

  arc.Reset();
  EXPECT_EQ(arc.Label[0], 0);
  EXPECT_EQ(arc.OuterRadius, 0);
  EXPECT_EQ(arc.CachedZoom, -1);
  EXPECT_EQ(RGB(arc.Red, arc.Green, arc.Blue), RGB(10, 20, 30));
}

// The label and the box describe the sector as it is drawn: clockwise from the start bearing to
// the end bearing, also when that passes north (an end bearing below the start bearing).
TEST(ArcRegionSet, TheLabelAndTheBoxFollowTheDrawnSectorAlsoAcrossNorth) {
  enum Side { kSouth = -1, kLevel = 0, kNorth = 1 };
  struct Case {
    double start, end;
    const char16_t* area;  // of a disc of 1 km radius, 3.14 km2 whole
    Side box;              // where the box's centre lies from the sector's centre
  };
  const Case cases[] = {
      {90, 270, u"1.57 km2", kSouth},   // east, south, west
      {300, 60, u"1.05 km2", kNorth},   // a third of the disc around north
      {-90, 90, u"1.57 km2", kNorth},   // west, north, east
      {340, 20, u"0.35 km2", kNorth},   // 20 degrees either side of north
      {0, 360, u"3.14 km2", kLevel},    // the whole disc
  };
  for (const Case& c : cases) {
    ArcRegion arc;
    arc.Set(29, 41, 0, 1000, c.start, c.end, 0, 0, 0);
    const std::u16string label(arc.Label);
    const std::u16string area = label.substr(label.find(u"\r\n") + 2);
    EXPECT_EQ(area, c.area) << c.start << " to " << c.end;
    const double north = arc.BoxCentreLat - 41;
    const Side side = std::fabs(north) < 1e-4 ? kLevel : north > 0 ? kNorth : kSouth;
    EXPECT_EQ(side, c.box) << c.start << " to " << c.end << ": " << north;
  }
}

// Beyond a quarter of the globe the plain arctangent folds the angle back; the lengths do not.
TEST(ArcLengths, HoldBeyondNinetyDegreesOfArc) {
  const double metresPerDegree = kSphereEarthRadius / kSphereRadToDeg;
  for (const double degrees : {1.0, 60.0, 89.0, 91.0, 120.0, 179.0}) {
    EXPECT_NEAR(SegmentLength(0, 0, degrees, 0), degrees * metresPerDegree, 1.0) << degrees;
  }
  EXPECT_EQ(SegmentLength(29, 41, 29, 41), 0);
}

TEST_F(ArcMeasureTest, TheSectorFillsItsRingInsideItsBearingsOnly) {
  RecordingDc bare(800, 600);
  pane_.Paint(bare.dc());
  const COLORREF ground = bare.At(400, 300);
  pane_.DrawArcRegion(29.0, 41.0, 2000, 8000, 0, 90, 0, 0, 0);
  EXPECT_GE(events_.Count("InvalidateRect"), 1);
  RecordingDc dc(800, 600);
  pane_.Paint(dc.dc());
  ASSERT_TRUE(pane_.Arc.HasRegion());
  // Blended at the weight of a box 50 to 149 pixels wide (150 of 255) over the map.
  const Point inside = At(5000, 45);
  const COLORREF c = dc.At(inside.x, inside.y);
  EXPECT_NEAR(GetRValue(c), (90 * 150 + GetRValue(ground) * 105) / 255, 2);
  EXPECT_NEAR(GetGValue(c), (160 * 150 + GetGValue(ground) * 105) / 255, 2);
  EXPECT_NEAR(GetBValue(c), (255 * 150 + GetBValue(ground) * 105) / 255, 2);
  for (const Point& outside : {At(1000, 45), At(5000, 180), At(5000, 300), At(9500, 45)}) {
    EXPECT_EQ(dc.At(outside.x, outside.y), bare.At(outside.x, outside.y)) << outside.x << "," << outside.y;
  }
  EXPECT_GE(dc.Find([](const GdiCallRecord& call) { return call.Name == "DrawTextW" && call.Text.find(u" km2") != std::u16string::npos; }), 0);

  pane_.CancelArcRegion();
  RecordingDc after(800, 600);
  pane_.Paint(after.dc());
  EXPECT_EQ(after.At(inside.x, inside.y), bare.At(inside.x, inside.y));
}

TEST_F(ArcMeasureTest, ASectorUnderThreePixelsDrawsNothingNotEvenItsLabel) {
  pane_.Screen.SetView(3, 29.0, 41.0);
  pane_.DrawArcRegion(29.0, 41.0, 0, 1000, 0, 90, 0, 0, 0);
  RecordingDc dc(800, 600);
  pane_.Paint(dc.dc());
  EXPECT_FALSE(pane_.Arc.HasRegion());
  EXPECT_EQ(dc.Find([](const GdiCallRecord& call) { return call.Text.find(u"km") != std::u16string::npos; }), -1);
}

TEST_F(ArcMeasureTest, PanningMovesTheRegionAndZoomingRebuildsIt) {
  pane_.DrawArcRegion(29.0, 41.0, 2000, 8000, 0, 270, 0, 0, 0);
  RecordingDc first(800, 600);
  pane_.Paint(first.dc());
  const HRGN built = pane_.Arc.Region;
  RECT box{};
  GetRgnBox(built, &box);

  pane_.Screen.PanByPixels(40, 0);
  RecordingDc panned(800, 600);
  pane_.Paint(panned.dc());
  EXPECT_EQ(pane_.Arc.Region, built);
  RECT moved{};
  GetRgnBox(pane_.Arc.Region, &moved);
  EXPECT_EQ(moved.left, box.left - 40);
  EXPECT_EQ(moved.right - moved.left, box.right - box.left);
  const Point inside = At(5000, 200);
  RecordingDc bare(800, 600);
  pane_.Arc.OuterRadius = 0;
  pane_.Paint(bare.dc());
  pane_.Arc.OuterRadius = 8000;
  EXPECT_NE(panned.At(inside.x, inside.y), bare.At(inside.x, inside.y));

  pane_.Screen.ZoomStep(1);
  RecordingDc zoomed(800, 600);
  pane_.Paint(zoomed.dc());
  EXPECT_NE(pane_.Arc.Region, built);
  RECT bigger{};
  GetRgnBox(pane_.Arc.Region, &bigger);
  EXPECT_GT(bigger.right - bigger.left, box.right - box.left);
}

TEST_F(ArcMeasureTest, ZoomToArcRegionCentresOnTheSectorsBox) {
  pane_.ZoomToArcRegion();  // nothing to zoom to
  EXPECT_EQ(pane_.Screen.CenterLon, 29.0);
  pane_.DrawArcRegion(30.0, 40.0, 0, 20000, 0, 360, 0, 0, 0);
  pane_.Screen.SetView(4, 29.0, 41.0);
  pane_.ZoomToArcRegion();
  EXPECT_NEAR(pane_.Screen.CenterLon, pane_.Arc.BoxCentreLon, 1e-9);
  EXPECT_NEAR(pane_.Screen.CenterLat, pane_.Arc.BoxCentreLat, 1e-9);
  EXPECT_EQ(pane_.Screen.Zoom, pane_.Screen.GetClosestZoomXY(2.0 * pane_.Arc.HalfSize, true));
}

TEST_F(ArcMeasureTest, ClicksBuildTheLineWithRunningTotalsAndTheCommandsUndoAndDelete) {
  pane_.SetMapTool(MapTools::MT_MEASURE_DISTANCE);
  const Point a{200, 300}, b{400, 300}, c{400, 500}, d{600, 100};
  Click(a.x, a.y);
  ASSERT_TRUE(pane_.Measure.IsOpen());
  RecordingDc one(800, 600);
  pane_.Paint(one.dc());
  EXPECT_EQ(one.At(a.x, a.y), RGB(0, 0, 180));  // a short stroke
  EXPECT_EQ(one.Count("DrawTextW"), 0);

  Click(b.x, b.y);
  Click(c.x, c.y);
  ASSERT_EQ(pane_.Measure.Count(), 2);
  const MeasureSegment ab = pane_.Measure.Segments[0];
  const MeasureSegment bc = pane_.Measure.Segments[1];
  EXPECT_EQ(bc.Lon1, ab.Lon2);
  EXPECT_EQ(bc.Lat1, ab.Lat2);
  const double lengthAB = SegmentLength(ab.Lon1, ab.Lat1, ab.Lon2, ab.Lat2);
  const double lengthBC = SegmentLength(bc.Lon1, bc.Lat1, bc.Lon2, bc.Lat2);
  RecordingDc three(800, 600);
  pane_.Paint(three.dc());
  EXPECT_EQ(three.At(300, 300), RGB(0, 0, 180));
  EXPECT_EQ(three.At(400, 400), RGB(0, 0, 180));
  EXPECT_EQ(LabelAt(three, b.x, b.y), Distance(lengthAB));
  EXPECT_EQ(LabelAt(three, c.x, c.y), Distance(lengthAB + lengthBC));
  EXPECT_EQ(LabelAt(three, a.x, a.y), u"");

  // The line stays when the tool changes; undo drops B-C, and a new click goes on from B.
  pane_.SetMapTool(MapTools::MT_DRAG);
  EXPECT_EQ(pane_.Measure.Count(), 2);
  EXPECT_TRUE(pane_.OnMeasureCommand(kCommandUndoMeasurePoint));
  pane_.SetMapTool(MapTools::MT_MEASURE_DISTANCE);
  Click(d.x, d.y);
  ASSERT_EQ(pane_.Measure.Count(), 2);
  EXPECT_EQ(pane_.Measure.Segments[1].Lon1, ab.Lon2);
  EXPECT_NEAR(pane_.Measure.Segments[1].Lon2, pane_.Screen.XToLongitude(d.x), 1e-9);

  EXPECT_TRUE(pane_.OnMeasureCommand(kCommandDeleteMeasure));
  EXPECT_EQ(pane_.Measure.Count(), 0);
  Click(a.x, a.y);
  Click(b.x, b.y);
  events_.Clear();
  pane_.DeleteMeasureDistance();
  EXPECT_EQ(pane_.Measure.Count(), 0);
  EXPECT_EQ(events_.Count("InvalidateRect"), 1);
  EXPECT_FALSE(pane_.OnMeasureCommand(kCommandDeleteMeasure + 1));
}

}  // namespace
