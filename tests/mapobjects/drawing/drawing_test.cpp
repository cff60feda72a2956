// Drawing of map objects into a map view's bitmap, and the hit tests under the pointer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/inisettings.h"
#include "map/mapmanager.h"
#include "map/mapscreen.h"
#include "map/useroptions.h"
#include "mapobjects/mapobjectimagelist.h"
#include "mapobjects/mapobjectstore.h"
#include "mapobjects/tablesfixture.h"
#include "session/vehicletables.h"
#include "support/maprecorders.h"
#include "core/boundedtext.h"
#include "vehicledata/packettypeenum.h"

namespace MapObjects {
namespace {

// Bitmap and client area are both 512 pixels square, so the view's centre, 32.85 and 39.92, falls
// on about pixel 256, 256.
constexpr int kSize = 512;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

// Draws into a memory bitmap that starts out white, so that drawing shows up as pixels that are no
// longer white. Tests place objects by pixel through Lon and Lat, draw with DrawAll, and then
// count colours in a box or ask the store for a hit. Settings and tables are shared by the whole
// process, hence the fixed values in SetUp and the resets in TearDown.
class DrawingTest : public TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    CreateMapObjectImageList();
    GetMapManager().ClearAll();
    view.Init();
    view.SetOwner(&owner);
    view.SetClientRect(RECT{0, 0, kSize, kSize});
    // Lon and Lat convert through the view, so they are usable only once its size, zoom and centre
    // are set.
    view.SetView(15, 32.85, 39.92);
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateCompatibleBitmap(nullptr, kSize, kSize);
    old = SelectObject(dc, bitmap);
    Clear();
    GetIniSettings().ShowBuildingRegion = 1;
    GetIniSettings().ShowOnlyProgrammedRegions = 0;
    GetIniSettings().MapLabelColumns.fill(0);
    GetUserOptions().MapObjectMaxDrawZoom = 220000;
  }
  void TearDown() override {
    // A bitmap cannot be deleted properly while it is selected into a device context, so the old
    // one goes back first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    view.Dispose();
    FreeMapObjectImageList();
    GetVehicleTables().Nodes.Reset(0);
    GetUserOptions().MapObjectMaxDrawZoom = 220000;
    TablesTest::TearDown();
  }
  void Clear() {
    const RECT all{0, 0, kSize, kSize};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  std::uint32_t Pixel(int x, int y) {
    int w = 0, h = 0, stride = 0;
    const std::uint32_t* pixels = GetBitmapPixels(bitmap, &w, &h, &stride);
    // The stride is counted in pixels here, not bytes, because it indexes 32-bit values.
    return pixels[y * stride + x];
  }
  int ChangedPixels() {
    int w = 0, h = 0, stride = 0, n = 0;
    const std::uint32_t* pixels = GetBitmapPixels(bitmap, &w, &h, &stride);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) n += pixels[y * stride + x] != kWhite ? 1 : 0;
    }
    return n;
  }
  // Pixels of about this colour (each channel within 40) in the box.
  int CountNear(const RECT& box, int r, int g, int b) {
    int n = 0;
    // The box is clamped to the bitmap, so a caller may pass one that reaches over the edge. The
    // explicit int is needed because RECT holds LONG values.
    for (int y = std::max<int>(0, box.top); y < std::min<int>(kSize, box.bottom); ++y) {
      for (int x = std::max<int>(0, box.left); x < std::min<int>(kSize, box.right); ++x) {
        const std::uint32_t p = Pixel(x, y);
        const int pr = (p >> 16) & 0xFF, pg = (p >> 8) & 0xFF, pb = p & 0xFF;
        n += std::abs(pr - r) < 40 && std::abs(pg - g) < 40 && std::abs(pb - b) < 40 ? 1 : 0;
      }
    }
    return n;
  }
  // Pixels of the label's teal, anti-aliased over white (green and blue alike, red lower).
  int CountTeal(const RECT& box) {
    int n = 0;
    for (int y = std::max<int>(0, box.top); y < std::min<int>(kSize, box.bottom); ++y) {
      for (int x = std::max<int>(0, box.left); x < std::min<int>(kSize, box.right); ++x) {
        const std::uint32_t p = Pixel(x, y);
        const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        // White and the outline's blue (0, 0, 220) both give g - r = 0, so neither is counted as
        // label text.
        n += g - r > 30 && std::abs(g - b) < 12 ? 1 : 0;
      }
    }
    return n;
  }
  // Returns the store index, which is what hit tests report; the id is a separate number. A radius
  // of 0 gives an object with only an icon and label.
  int AddCircle(LONGLONG id, const WCHAR* name, double lon, double lat, int radius) {
    MapObjectData data;
    data.Id = id;
    data.Name = name;
    data.CentreLongitude = lon;
    data.CentreLatitude = lat;
    data.Radius = radius;
    return tables.Store.AddOrUpdate(-1, data, PointListArray{}, false);
  }
  // The centre stays at 0, 0 unless given. The polygon tests leave it so and still expect the icon
  // inside the shape; the line test passes its own midpoint.
  int AddList(LONGLONG id, const WCHAR* name, int kind, std::initializer_list<CoordinatePair> pairs,
              double lon = 0, double lat = 0) {
    PointListArray lists;
    lists.Allocate(1);
    lists.Lists[0].Kind = kind;
    for (const CoordinatePair& p : pairs) lists.Lists[0].GetNewCoordinate(p.Longitude, p.Latitude);
    MapObjectData data;
    data.Id = id;
    data.Name = name;
    data.CentreLongitude = lon;
    data.CentreLatitude = lat;
    return tables.Store.AddOrUpdate(-1, data, std::move(lists), false);
  }
  // The coordinate of a pixel of the view.
  double Lon(int x) { return view.XToLongitude(x); }
  double Lat(int y) { return view.YToLatitude(y); }
  void DrawAll(const CNode* filter = nullptr) { tables.Store.DrawVisible(dc, view, -1, nullptr, false, filter, true); }

  RecordingMapOwner owner;
  MapScreen view;
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
};

TEST(MapObjectTables, IconScaleLineWidthAndCircleAlpha) {
  // The scale grows up to zoom 17 and holds through 20, but 21 and above drop back to the
  // smallest, 0.37.
  const std::pair<int, double> scales[] = {{0, 0.37}, {8, 0.37},  {9, 0.44},  {12, 0.65}, {16, 0.93},
                                           {17, 1.0}, {20, 1.0},  {21, 0.37}, {23, 0.37}};
  for (const auto& [zoom, scale] : scales) EXPECT_NEAR(GetMapObjectIconScale(zoom), scale, 1e-9) << zoom;
  const std::pair<int, int> widths[] = {{3, 5}, {10, 5}, {11, 6}, {15, 10}, {16, 12}, {17, 14}, {20, 14}};
  for (const auto& [zoom, width] : widths) EXPECT_EQ(GetMapObjectLineWidth(zoom), width) << zoom;
  // The pairs sit on both sides of the steps: radius 10 gets no fill, 11 to 69 get 70, and 70
  // already gets 60. Larger circles are fainter.
  const std::pair<int, int> alphas[] = {{10, 0}, {11, 70}, {69, 70}, {70, 60}, {119, 60}, {120, 40}, {200, 35}};
  for (const auto& [radius, alpha] : alphas) EXPECT_EQ(GetCircleFillAlpha(radius), alpha) << radius;
}

TEST_F(DrawingTest, TheViewWidthLimitGatesDrawingAndHits) {
  const int index = AddCircle(11, u"Depot", 32.85, 39.92, 250);
  const int width = view.GetViewWidthInMeters();
  ASSERT_GT(width, 0);
  // The limit is inclusive: one metre less than the view's width hides everything, while a limit
  // equal to the width draws.
  GetUserOptions().MapObjectMaxDrawZoom = width - 1;
  DrawAll();
  EXPECT_EQ(ChangedPixels(), 0);
  EXPECT_EQ(tables.Store.HitTest(256, 256, kContextMenuTolerance, view, nullptr), -1);
  GetUserOptions().MapObjectMaxDrawZoom = width;
  DrawAll();
  EXPECT_GT(ChangedPixels(), 0);
  EXPECT_EQ(tables.Store.HitTest(256, 256, kContextMenuTolerance, view, nullptr), index);
  // Not shown at all: nothing is hit.
  GetIniSettings().ShowBuildingRegion = 0;
  EXPECT_EQ(tables.Store.HitTest(256, 256, kContextMenuTolerance, view, nullptr), -1);
}

TEST_F(DrawingTest, AFollowedVehicleShowsOnlyItsTiedObjectsAtAnyWidth) {
  AddCircle(11, u"Depot", 32.85, 39.92, 250);
  const int tied = AddCircle(12, u"Yard", Lon(300), Lat(300), 0);
  GetUserOptions().MapObjectMaxDrawZoom = 1;
  CNode node;
  // The list holds object ids, not store indexes. With the limit at 1 metre, nothing would show
  // without this filter.
  node.MapObjects1.Ids = {12};
  DrawAll(&node);
  // This box lies just under the view's centre, where Depot's label would be.
  EXPECT_EQ(CountTeal(RECT{200, 230, 312, 300}), 0);
  EXPECT_GT(ChangedPixels(), 0);
  EXPECT_EQ(tables.Store.HitTest(300, 300, kContextMenuTolerance, view, &node), tied);
  EXPECT_EQ(tables.Store.HitTest(256, 256, kContextMenuTolerance, view, &node), -1);
  // Without tied objects and with "only programmed regions", the second list decides.
  node.MapObjects1.Ids.clear();
  GetIniSettings().ShowOnlyProgrammedRegions = 1;
  EXPECT_EQ(tables.Store.HitTest(300, 300, kContextMenuTolerance, view, &node), -1);
  // The first list is empty now, so the result turns from no hit to a hit through this list alone.
  node.MapObjects2.Ids = {12};
  EXPECT_EQ(tables.Store.HitTest(300, 300, kContextMenuTolerance, view, &node), tied);
}

TEST_F(DrawingTest, HitTestKeepsTheBestDistanceInBothDirections) {
  const int first = AddCircle(11, u"A", Lon(206), Lat(205), 0);
  AddCircle(12, u"B", Lon(203), Lat(210), 0);  // nearer in x, farther in y
  // From 200, 200 the first object is 6 and 5 pixels away, the second 3 and 10. The second is
  // better in x only, so it does not replace the first.
  EXPECT_EQ(tables.Store.HitTest(200, 200, 15, view, nullptr), first);
  // Only the centre counts, strictly within the tolerance; a hidden object is still hit.
  tables.Store.GetAt(first)->Visible = 0;
  EXPECT_EQ(tables.Store.HitTest(200, 200, 15, view, nullptr), first);
  // 221 - 206 is 15, exactly the tolerance, and therefore a miss.
  EXPECT_EQ(tables.Store.HitTest(221, 200, 15, view, nullptr), -1);
  const MapObject* found[26] = {};
  EXPECT_EQ(tables.Store.GetObjectsAtPoint(200, 200, 18, found, 26, view, nullptr), 2);
  // The array size caps the result: two objects are in reach, but only the first in store order is
  // written and counted.
  EXPECT_EQ(tables.Store.GetObjectsAtPoint(200, 200, 18, found, 1, view, nullptr), 1);
  EXPECT_EQ(found[0], tables.Store.GetAt(first));
}

TEST_F(DrawingTest, CirclesGetAFillByTheirRadius) {
  // A radius of about 100 pixels: alpha 60 over white.
  const double metres = view.GetViewWidthInMeters() * 100.0 / kSize;
  AddCircle(11, u"", 32.85, 39.92, static_cast<int>(metres));
  DrawAll();
  // About 61 pixels from the centre: well inside the circle, yet clear of both the icon and the
  // outline.
  const std::uint32_t inside = Pixel(256 + 60, 256 + 10);
  EXPECT_NEAR(static_cast<int>((inside >> 16) & 0xFF), 255 - (255 - 90) * 60 / 255, 3);
  EXPECT_NEAR(static_cast<int>((inside >> 8) & 0xFF), 255 - (255 - 160) * 60 / 255, 3);
  EXPECT_EQ(Pixel(256 + 120, 256), kWhite);  // outside the circle
  // A small circle gets no fill, only its icon.
  Clear();
  tables.Store.FreeAll();
  // About 5 pixels of radius, below the 11 at which a fill begins.
  AddCircle(12, u"", 32.85, 39.92, static_cast<int>(metres / 20));
  DrawAll();
  EXPECT_LE(ChangedPixels(), 81);
}

TEST_F(DrawingTest, PolygonsLinesIconsAndLabels) {
  AddList(11, u"Yard", kKindPolygon, {{Lon(100), Lat(100)}, {Lon(200), Lat(100)}, {Lon(200), Lat(200)}, {Lon(100), Lat(200)}});
  DrawAll();
  // The outline in blue, the default icon at the centroid and the label in teal below it.
  EXPECT_GT(CountNear(RECT{120, 97, 180, 104}, 0, 0, 220), 60);
  EXPECT_GT(CountNear(RECT{96, 120, 104, 180}, 0, 0, 220), 60);
  EXPECT_GT(ChangedPixels() - CountNear(RECT{0, 0, kSize, kSize}, 0, 0, 220), 0);
  EXPECT_GT(CountTeal(RECT{120, 155, 180, 180}), 10);
  EXPECT_EQ(CountTeal(RECT{100, 105, 200, 145}), 0);
  // A line is wider at a higher zoom and drawn translucent blue.
  Clear();
  tables.Store.FreeAll();
  AddList(12, u"", kKindLine, {{Lon(50), Lat(300)}, {Lon(450), Lat(300)}}, Lon(250), Lat(300));
  DrawAll();
  int thick = 0;
  // Counts down one column at x = 400, far from the icon at 250. The view is at zoom 15, where the
  // line width is 10, so 9 to 12 leaves room for soft edges.
  for (int y = 285; y < 315; ++y) thick += Pixel(400, y) != kWhite ? 1 : 0;
  EXPECT_GE(thick, 9);
  EXPECT_LE(thick, 12);
  // Labels can be switched off.
  Clear();
  tables.Store.FreeAll();
  AddCircle(13, u"Depot", 32.85, 39.92, 0);
  tables.Store.DrawVisible(dc, view, -1, nullptr, false, nullptr, false);
  EXPECT_EQ(CountTeal(RECT{200, 260, 320, 300}), 0);
}

TEST_F(DrawingTest, ObjectsOutsideTheViewAndHiddenObjectsAreNotDrawn) {
  const int hidden = AddCircle(11, u"A", 32.85, 39.92, 0);
  AddCircle(12, u"B", Lon(-100), Lat(-100), 0);
  tables.Store.GetAt(hidden)->Visible = 0;
  DrawAll();
  EXPECT_EQ(ChangedPixels(), 0);
  // The shown set draws its objects whatever their visible byte and the view width.
  GetUserOptions().MapObjectMaxDrawZoom = 1;
  // 99 is no index in the store; it must be skipped without disturbing the valid entry before it.
  const std::int32_t list[] = {hidden, 99};
  tables.Store.DrawListed(dc, view, hidden, nullptr, false, nullptr, true, list, 2);
  EXPECT_GT(ChangedPixels(), 0);
  EXPECT_GT(CountNear(RECT{240, 240, 272, 272}, 200, 200, 255), 50);  // the highlight box
}

TEST_F(DrawingTest, TheEditedObjectIsDrawnFromTheEditorsCopy) {
  const int stored = AddCircle(11, u"Depot", 32.85, 39.92, 0);
  // The edited object is named by its id, while DrawVisible below gets its store index.
  tables.Store.EditedId = 11;
  MapObject edited;
  edited.Name = u"Moved";
  edited.SetCircle(Lon(100), Lat(100), 0);
  tables.Store.DrawVisible(dc, view, stored, &edited, true, nullptr, true);
  EXPECT_EQ(CountNear(RECT{240, 240, 272, 272}, 200, 200, 255), 0);  // not from the store
  EXPECT_GT(CountNear(RECT{84, 84, 116, 116}, 200, 200, 255), 50);    // an existing object: highlighted
  // Without this the store would go on treating id 11 as being edited.
  tables.Store.EditedId = kNoEditedId;
}

TEST_F(DrawingTest, TheBoundingBoxOfTheListedObjects) {
  const int a = AddCircle(11, u"A", Lon(100), Lat(120), 0);
  const int b = AddList(12, u"B", kKindPolygon, {{Lon(300), Lat(300)}, {Lon(400), Lat(300)}, {Lon(400), Lat(350)}});
  // 77 matches no stored object and must not affect the box; on its own, as in the last check, it
  // yields no box at all.
  const std::int32_t list[] = {a, b, 77};
  RECT box{};
  ASSERT_TRUE(tables.Store.GetBoundingBox(&box, view, list, 3));
  // The box reaches 30 pixels beyond the outermost points: 100 - 30 and 120 - 30 at the top left,
  // 400 + 30 and 350 + 30 at the bottom right.
  EXPECT_NEAR(box.left, 70, 1);
  EXPECT_NEAR(box.top, 90, 1);
  EXPECT_NEAR(box.right, 430, 1);
  EXPECT_NEAR(box.bottom, 380, 1);
  EXPECT_FALSE(tables.Store.GetBoundingBox(&box, view, list + 2, 1));
}

TEST_F(DrawingTest, LabelsListTheLinkedVehiclesSensorValues) {
  NodeTable& nodes = GetVehicleTables().Nodes;
  ASSERT_TRUE(nodes.Reset(3));
  for (int i = 0; i < 3; ++i) {
    auto report = std::make_unique<CPLOG>();
    // Builds 21.5, 22.5 and 23.5 for nodes 0, 1 and 2, so the label shows which vehicle each line
    // came from and in what order.
    const std::u16string value = u"2" + std::u16string(1, static_cast<WCHAR>(u'1' + i)) + u".5";
    WcsCopy(report->TemperatureText, kValueTextCapacity, value.c_str());
    nodes.Get(i)->State.PerType[PKT_TEMPERATURE_SENSOR_1] = std::move(report);
  }
  const int index = AddCircle(11, u"Cold store", 32.85, 39.92, 0);
  MapObject& record = *tables.Store.GetAt(index);
  // -1 stands for no vehicle and must be passed over, not looked up in the node table.
  record.LinkedVehicles = {0, -1, 1, 2};
  EXPECT_EQ(MapObjectStore::BuildLabel(record), u"Cold store");
  GetIniSettings().MapLabelColumns[34] = 1;  // temperature sensor 1
  EXPECT_EQ(MapObjectStore::BuildLabel(record), u"Cold store\r\n21.5 ºC\r\n22.5 ºC\r\n23.5 ºC");
  // A label that would not fit takes nothing more.
  record.Name = std::u16string(498, u'x');
  EXPECT_EQ(MapObjectStore::BuildLabel(record), record.Name);
}

}  // namespace
}  // namespace MapObjects
