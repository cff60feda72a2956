#include <gtest/gtest.h>

#include "core/texttable.h"
#include "mappane/mapviewmembers.h"
#include "mappane_fixture.h"

namespace {

using namespace MapViewMembers;

class MapMembersTest : public MapPaneTest {
 protected:
  void AddSource(const WCHAR* id, const WCHAR* name, bool layer, int maxZoom, bool selected) {
    AddHostMap(id, id, name, u"png", nullptr, nullptr, nullptr, nullptr, layer, 0, maxZoom, false, selected);
  }
};

TEST_F(MapMembersTest, ZoomToTakesLevelsUpTo23AndWidthsAbove) {
  AddSource(u"deep", u"Deep", false, 23, true);
  ASSERT_EQ(pane_.Screen.GetZoomLevelCount(), 24);
  ZoomTo(pane_.Screen, 29.5, 41.5, 23);
  EXPECT_EQ(pane_.Screen.Zoom, 23);
  EXPECT_DOUBLE_EQ(pane_.Screen.CenterLon, 29.5);
  ZoomTo(pane_.Screen, 29.5, 41.5, 24);  // 24 metres of view width
  EXPECT_EQ(pane_.Screen.Zoom, pane_.Screen.GetClosestZoom(24, true));
  EXPECT_LT(pane_.Screen.Zoom, 23);
  EXPECT_GE(pane_.Screen.GetViewWidthInMeters(), 24);
  ZoomTo(pane_.Screen, 29.5, 41.5, 5000);
  EXPECT_GE(pane_.Screen.GetViewWidthInMeters(), 5000);
  EXPECT_FALSE(pane_.Screen.PendingDefaultView);
}

TEST_F(MapMembersTest, ZoomIfOutOfMapViewRecentresOnlyNearTheEdges) {
  GeoRect b{};
  ASSERT_TRUE(pane_.Screen.GetViewBounds(&b));
  const double margin = (b.east - b.west) / 20;
  events_.Clear();
  ZoomIfOutOfMapView(pane_.Screen, pane_.Screen.CenterLon, pane_.Screen.CenterLat);
  EXPECT_EQ(events_.Count("InvalidateRect"), 0);  // at the centre: nothing changes
  ZoomIfOutOfMapView(pane_.Screen, b.west + margin * 1.5, pane_.Screen.CenterLat);
  EXPECT_EQ(events_.Count("InvalidateRect"), 0);  // inside the margin band's inner side
  ZoomIfOutOfMapView(pane_.Screen, b.east - margin * 0.5, 41.0);
  EXPECT_DOUBLE_EQ(pane_.Screen.CenterLon, b.east - margin * 0.5);
  EXPECT_EQ(pane_.Screen.Zoom, 10);
  const double lon = pane_.Screen.CenterLon;
  ZoomIfOutOfMapView(pane_.Screen, lon, b.north + 5);  // beyond the top edge
  EXPECT_DOUBLE_EQ(pane_.Screen.CenterLat, b.north + 5);
}

TEST_F(MapMembersTest, SelectedMapTextsPickTheirSources) {
  SetUserLanguage(ENGLISH);
  AddSource(u"street", u"Street", false, 19, false);
  AddSource(u"google", u"Google Map", false, 19, false);
  AddSource(u"roads", u"Roads", true, 19, false);
  SelectMapByHostText(pane_.Screen, u"Tesmoly");  // no source of that name: the first source
  EXPECT_EQ(std::u16string(pane_.Screen.GetSelectedMapName()), u"Street");
  SelectMapByHostText(pane_.Screen, u"MapGoogleStreet");
  EXPECT_EQ(std::u16string(pane_.Screen.GetSelectedMapName()), u"Google Map");
  EXPECT_FALSE(pane_.Screen.IsMapSelected(u"Street"));  // a base map clears the others
  SelectMapByHostText(pane_.Screen, u"Roads");
  EXPECT_TRUE(pane_.Screen.IsMapSelected(u"Google Map"));  // a layer keeps them
  EXPECT_TRUE(pane_.Screen.IsMapSelected(u"Roads"));
  SelectMapByHostText(pane_.Screen, u"");
  SelectMapByHostText(pane_.Screen, nullptr);
  SelectMapByHostText(pane_.Screen, u"Unknown");
  EXPECT_TRUE(pane_.Screen.IsMapSelected(u"Google Map"));
  AddSource(u"own", u"Tesmoly", false, 19, false);  // the views take the sources' own selection
  SelectMapByHostText(pane_.Screen, u"Tesmoly");
  EXPECT_EQ(std::u16string(pane_.Screen.GetSelectedMapName()), u"Tesmoly");
  EXPECT_FALSE(pane_.Screen.IsMapSelected(u"Street"));
}

TEST_F(MapMembersTest, HostSourcesReachEveryViewAndTheMaxZoomFollowsThem) {
  EXPECT_EQ(MapListMaxZoom(), 0);
  AddSource(u"a", u"A", false, 17, true);
  AddSource(u"b", u"B", false, 21, false);
  EXPECT_EQ(MapListMaxZoom(), 21);
  EXPECT_TRUE(pane_.Screen.IsMapSelected(u"A"));  // the views took the list
  EXPECT_EQ(pane_.Screen.GetZoomLevelCount(), 18);
  RemoveHostMap(u"b", false);
  EXPECT_EQ(MapListMaxZoom(), 17);
}

}  // namespace
