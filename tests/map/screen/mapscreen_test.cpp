/*
 * Tests how a map view turns a centre, a zoom level and a client rectangle into pixels, degrees
 * and metres, and how it reacts to selection, zooming, panning and the initial screen. A screen
 * takes its first position from the map manager in Init and needs a client rectangle before its
 * conversions give real results. The manager is shared state that supplies the sources and the
 * initial screen. The recording owner and transport collect what a screen sends out.
 */
#include "map/mapscreen.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/texttable.h"
#include "support/maprecorders.h"

namespace {

class MapScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GetMapManager().ClearAll();
    // Init reads this value, so it has to be set first.
    GetMapManager().Initial() = InitialScreen{35.5, 38.98, 2330000};
    screen_.Init();
    screen_.SetOwner(&owner_);
    // 512 by 256 pixels, placed away from the origin with its centre at (356, 178), so a
    // conversion that forgets the left or top offset shows up.
    screen_.SetClientRect(RECT{100, 50, 612, 306});
  }
  void TearDown() override {
    screen_.Dispose();
    GetMapManager().ClearAll();
  }
  MapSource* Add(const WCHAR* id, bool layer, int maxZoom = 19) {
    return GetMapManager().AddMap(id, id, id, u"png", nullptr, nullptr, nullptr, nullptr, layer, 0, maxZoom, nullptr,
                                  0, true, false, false);
  }
  RecordingMapOwner owner_;
  RecordingMapTransport transport_;
  // Declared last and so destroyed first, while the owner it points to still exists.
  MapScreen screen_;
};

TEST_F(MapScreenTest, InitShowsTheInitialScreenAtZoomSix) {
  EXPECT_EQ(screen_.Zoom, 6);
  EXPECT_DOUBLE_EQ(screen_.CenterLon, 35.5);
  EXPECT_TRUE(screen_.PendingDefaultView);
  EXPECT_EQ(screen_.CenterWorldX, LongitudeToWorldX(35.5, 6, 1.0));
}

TEST_F(MapScreenTest, ViewConversionsRoundTripAtTheCentre) {
  screen_.SetView(5, 10, 20);
  EXPECT_FALSE(screen_.PendingDefaultView);
  EXPECT_EQ(screen_.LongitudeToX(10), 356);
  EXPECT_EQ(screen_.LatitudeToY(20), 178);
  EXPECT_NEAR(screen_.XToLongitude(356), 10, 360.0 / (256 << 5));  // up to the pixel rounding
  EXPECT_NEAR(screen_.YToLatitude(178), 20, 0.05);
  EXPECT_EQ(screen_.LongitudeToX(kNoCoordinate), kNoScreenCoordinate);
  EXPECT_EQ(screen_.LatitudeToY(kNoCoordinate), kNoScreenCoordinate);
  // An empty rectangle has no scale, so the answers are fixed ones: no screen coordinate,
  // longitude 0, zoom 2, and -1 from GetClosestZoomY.
  screen_.SetClientRect(RECT{5, 5, 5, 5});
  EXPECT_EQ(screen_.LongitudeToX(10), kNoScreenCoordinate);
  EXPECT_EQ(screen_.LatitudeToY(20), kNoScreenCoordinate);
  EXPECT_EQ(screen_.XToLongitude(3), 0);
  EXPECT_EQ(screen_.GetClosestZoom(1000, false), 2);
  EXPECT_EQ(screen_.GetClosestZoomY(1000, false), -1);
}

TEST_F(MapScreenTest, ViewBoundsBringTheCentreBackIntoTheWorld) {
  // 190 degrees is the same meridian as -170. At zoom 5, 512 pixels span 360 / 32 * 2 = 22.5
  // degrees, half of it 11.25. The west edge is then -181.25: the centre is wrapped but the edges
  // are not, which keeps west below east.
  screen_.SetView(5, 190, 10);
  GeoRect b{};
  ASSERT_TRUE(screen_.GetViewBounds(&b));
  EXPECT_DOUBLE_EQ(screen_.CenterLon, -170);
  const double half = 360.0 / 32 / 256 * 512 / 2;
  EXPECT_NEAR(b.west, -170 - half, 1e-9);
  EXPECT_NEAR(b.east, -170 + half, 1e-9);
  EXPECT_EQ(screen_.CenterWorldX, LongitudeToWorldX(-170, 5, 1.0));
  // A pan far past the antimeridian is brought back in one go.
  screen_.CenterLon = 900;
  // 900 - 3 * 360 = -180. The result is -180 and not 180, so the upper end is outside the range.
  ASSERT_TRUE(screen_.GetViewBounds(&b));
  EXPECT_DOUBLE_EQ(screen_.CenterLon, -180);
}

TEST_F(MapScreenTest, ZoomLevelsAreClampedByTheSelectedSources) {
  EXPECT_EQ(screen_.GetZoomLevelCount(), 20);
  // The lower limit of this view is 2. The upper one is the level count minus one: 19 at first, 22
  // once the deeper source is selected.
  screen_.SetView(1, 10, 10);
  EXPECT_EQ(screen_.Zoom, 2);
  screen_.SetView(25, 10, 10);
  EXPECT_EQ(screen_.Zoom, 19);
  Add(u"deep", false, 22);
  screen_.SelectMap(u"deep", true);
  EXPECT_EQ(screen_.GetZoomLevelCount(), 23);
  screen_.SetView(25, 10, 10);
  EXPECT_EQ(screen_.Zoom, 22);
}

TEST_F(MapScreenTest, NoPositionGoesToTheInitialScreen) {
  screen_.SetView(9, 10, 10);
  // This call and the two SetView calls below lack a usable position: (0, 0), no latitude, a
  // longitude of 400. The centre then comes from the initial screen, and here the zoom is worked
  // out from its stored width.
  screen_.SetView(-1, 0, 0);
  EXPECT_DOUBLE_EQ(screen_.CenterLon, 35.5);
  EXPECT_DOUBLE_EQ(screen_.CenterLat, 38.98);
  EXPECT_EQ(screen_.Zoom, screen_.GetClosestZoom(2330000, false));
  screen_.SetView(9, 10, kNoCoordinate);
  EXPECT_DOUBLE_EQ(screen_.CenterLon, 35.5);
  screen_.SetView(9, 400, 10);
  EXPECT_DOUBLE_EQ(screen_.CenterLon, 35.5);
}

TEST_F(MapScreenTest, ClosestZoomStrictAndNot) {
  screen_.SetClientRect(RECT{0, 0, 256, 256});
  // The longitude is slightly off 0 because (0, 0) would count as no position.
  screen_.SetView(5, 0.001, 0);
  // Level widths at the equator: level 5 is 11.25 degrees (about 1251 km), level 6 about 625 km.
  EXPECT_EQ(screen_.GetClosestZoom(1000000, false), 5);
  EXPECT_EQ(screen_.GetClosestZoom(700000, false), 6);
  // Strict asks for a level that shows the whole width: level 6 shows about 625 km, less than 700,
  // so the answer is 5. No level shows 1e12 m, and the answer is then 0.
  EXPECT_EQ(screen_.GetClosestZoom(700000, true), 5);
  EXPECT_EQ(screen_.GetClosestZoom(1e12, true), 0);
  EXPECT_EQ(screen_.GetClosestZoomXY(700000, true), 5);
}

TEST_F(MapScreenTest, ViewWidthIsMeasuredAtTheCentreLatitude) {
  screen_.SetClientRect(RECT{0, 0, 256, 100});
  screen_.SetView(5, 0.001, 0);
  EXPECT_NEAR(screen_.GetViewWidthInMeters(), 11.25 / 57.2957795 * 6371393.0, 2);
  const int cached = screen_.GetViewWidthInMeters();
  // A width kept from the call before must not survive the zoom change: level 6 shows half of what
  // level 5 does.
  screen_.SetView(6, 0.001, 0);
  EXPECT_LT(screen_.GetViewWidthInMeters(), cached);
}

TEST_F(MapScreenTest, ZoomTextAndItsNotification) {
  // The language is shared by the process, so the test sets it again at its end.
  SetUserLanguage(ENGLISH);
  WCHAR text[64];
  FormatZoomText(text, 64, 4999);
  EXPECT_EQ(std::u16string(text), std::u16string(u"4999 ") + GetText(TextKey::METRE_M));
  FormatZoomText(text, 64, 7500);
  EXPECT_EQ(std::u16string(text), std::u16string(u"7.5 ") + GetText(TextKey::KM));
  FormatZoomText(text, 64, 12345);
  EXPECT_EQ(std::u16string(text), std::u16string(u"12 ") + GetText(TextKey::KM));

  owner_.zoomTexts.clear();
  // An unchanged zoom text is reported once; passing true reports it again.
  screen_.NotifyZoomChange(false);
  screen_.NotifyZoomChange(false);
  EXPECT_EQ(owner_.zoomTexts.size(), 1u);
  screen_.NotifyZoomChange(true);
  EXPECT_EQ(owner_.zoomTexts.size(), 2u);
  SetUserLanguage(TURKISH);
}

TEST_F(MapScreenTest, SelectingABaseMapKeepsTheLayers) {
  Add(u"A", false);
  Add(u"B", false);
  Add(u"L", true);
  screen_.SelectMap(u"A", true);
  screen_.SelectMap(u"L", true);
  // Choosing base map B drops base map A but not layer L. The request carries the whole selection,
  // not the difference.
  screen_.SelectMapByName(u"B", true);
  EXPECT_FALSE(screen_.IsMapSelected(u"A"));
  EXPECT_TRUE(screen_.IsMapSelected(u"B"));
  EXPECT_TRUE(screen_.IsMapSelected(u"L"));
  EXPECT_EQ(transport_.requests.back(), "U597,B,L");
  EXPECT_EQ(std::u16string(screen_.GetSelectedMapName()), u"B");
  // Deselecting the base map puts no other in its place.
  screen_.SelectMap(u"B", false);
  EXPECT_FALSE(screen_.IsMapSelected(u"B"));
  EXPECT_TRUE(screen_.IsMapSelected(u"L"));
  EXPECT_EQ(transport_.requests.back(), "U597,L");
  const std::size_t sent = transport_.requests.size();
  screen_.SelectMap(u"nope", true);
  EXPECT_EQ(transport_.requests.size(), sent);
}

TEST_F(MapScreenTest, ZoomBoxIsOrderedAndClamped) {
  // The corners may come in either order: x runs from 100 to 50 and is swapped. The bottom of 300
  // is cut to the 280 of the limiting rectangle.
  screen_.SetZoomBox(nullptr, 100, 100, 50, 300, RECT{0, 0, 400, 280});
  RECT box{};
  ASSERT_TRUE(screen_.GetZoomBox(&box));
  EXPECT_EQ(box.left, 50);
  EXPECT_EQ(box.top, 100);
  EXPECT_EQ(box.right, 100);
  EXPECT_EQ(box.bottom, 280);
  screen_.ClearZoomBox(nullptr);
  EXPECT_FALSE(screen_.GetZoomBox(&box));
  // A failed call also clears the output; right was 100 before.
  EXPECT_EQ(box.right, 0);
}

TEST_F(MapScreenTest, WheelZoomKeepsThePointUnderTheCursor) {
  screen_.SetView(8, 29.0, 41.0);
  const double lon = screen_.XToLongitude(200);
  const double lat = screen_.YToLatitude(100);
  // The centre has to move for the point to stay under the cursor. The tolerance is one pixel of
  // longitude at zoom 10, 360 / 262144 or about 0.0014 degrees.
  screen_.ZoomAtPoint(200, 100, 2);
  EXPECT_EQ(screen_.Zoom, 10);
  EXPECT_NEAR(screen_.XToLongitude(200), lon, 360.0 / (256 << 10));
  EXPECT_NEAR(screen_.YToLatitude(100), lat, 360.0 / (256 << 10));
}

TEST_F(MapScreenTest, PanMovesByPixels) {
  screen_.SetView(4, 1e-9, 0);  // (0, 0) would mean "no position"
  // At zoom 4 the world is 16 tiles wide, so 256 pixels are 22.5 degrees. A positive first
  // argument moves the centre east, a positive second one north.
  screen_.PanByPixels(256, 0);
  EXPECT_NEAR(screen_.CenterLon, 360.0 / 16, 1e-9);
  EXPECT_EQ(owner_.invalidations > 0, true);
  screen_.PanByPixels(0, 256);  // up by one tile
  EXPECT_GT(screen_.CenterLat, 20);
}

TEST_F(MapScreenTest, InvalidInitialScreenIsStoredAsZero) {
  // Latitude 95 is out of range, so the width of 1000 is not kept. The valid call below stores its
  // values and also moves this view.
  screen_.SetInitialScreen(10, 95, 1000);
  EXPECT_EQ(GetMapManager().Initial().WidthMeters, 0);
  screen_.SetInitialScreen(29, 41, 50000);
  EXPECT_DOUBLE_EQ(screen_.CenterLon, 29);
  EXPECT_EQ(GetMapManager().Initial().WidthMeters, 50000);
  screen_.SaveViewAsInitialScreen();
  ASSERT_EQ(transport_.centres.size(), 3u);
  EXPECT_DOUBLE_EQ(transport_.centres[0], 29);
}

TEST_F(MapScreenTest, ServerDefaultViewReachesOnlyPendingScreens) {
  MapScreen other;
  other.Init();
  other.SetClientRect(RECT{0, 0, 400, 300});
  other.SetView(9, 10, 10);
  Add(u"A", false)->IsSelected = true;
  GetMapManager().Initial() = InitialScreen{29.0, 41.0, 30000};
  // No screen is passed in, yet both are reached. The pending one takes the new position and stops
  // being pending; the other got its position from SetView and keeps it, but still takes over the
  // selection.
  UpdateMapSources();
  EXPECT_DOUBLE_EQ(screen_.CenterLon, 29.0);
  EXPECT_FALSE(screen_.PendingDefaultView);
  EXPECT_DOUBLE_EQ(other.CenterLon, 10);
  EXPECT_TRUE(other.IsMapSelected(u"A"));
  other.Dispose();
}

}  // namespace
