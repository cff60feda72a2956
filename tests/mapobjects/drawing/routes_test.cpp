// Saved routes and the road route on a map view's bitmap: culling, the segment cache per zoom,
// labels, hit tests, waypoints and the routing requests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/globalimageset.h"
#include "core/texttable.h"
#include "core/texttablekeys.h"
#include "map/mapmanager.h"
#include "map/mapscreen.h"
#include "mapobjects/roadroute.h"
#include "mapobjects/savedroutes.h"
#include "core/boundedtext.h"
#include "support/maprecorders.h"

namespace MapObjects {
namespace {

constexpr int kSize = 512;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

class RoutesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GetMapManager().ClearAll();
    view.Init();
    view.SetOwner(&owner);
    view.SetClientRect(RECT{0, 0, kSize, kSize});
    view.SetView(15, 32.85, 39.92);
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateCompatibleBitmap(nullptr, kSize, kSize);
    old = SelectObject(dc, bitmap);
    Clear();
  }
  void TearDown() override {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    view.Dispose();
  }
  void Clear() {
    const RECT all{0, 0, kSize, kSize};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  std::uint32_t Pixel(int x, int y) {
    int w = 0, h = 0, stride = 0;
    return GetBitmapPixels(bitmap, &w, &h, &stride)[y * stride + x];
  }
  int ChangedPixels() {
    int w = 0, h = 0, stride = 0, n = 0;
    const std::uint32_t* pixels = GetBitmapPixels(bitmap, &w, &h, &stride);
    for (int i = 0; i < h * stride; ++i) n += pixels[i] != kWhite ? 1 : 0;
    return n;
  }
  // A route through the pixels of the current view (one segment per neighbour pair).
  RouteRecord& AddRoute(const WCHAR* name, std::initializer_list<POINT> pixels, int width = 3) {
    RouteRecord& r = *routes.AddRecord(10);
    WcsCopy(r.Name, kRouteNameCapacity, name);
    r.PenRed = 255;
    r.PenGreen = 0;
    r.PenBlue = 0;
    r.PenWidth = width;
    std::vector<POINT> p(pixels);
    r.AllocSegments(static_cast<int>(p.size()) - 1);
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
      r.AddSegment({view.XToLongitude(p[i].x), view.YToLatitude(p[i].y), view.XToLongitude(p[i + 1].x),
                    view.YToLatitude(p[i + 1].y)});
    }
    r.ComputeBounds();
    return r;
  }
  GeoRect Bounds() {
    GeoRect b{};
    view.GetViewBounds(&b);
    return b;
  }
  void Draw(RouteDisplay& slot) { SavedRoutes::DrawShownRoute(dc, view, Bounds(), slot, routes); }

  RecordingMapOwner owner;
  MapScreen view;
  RouteTable routes;
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
};

TEST_F(RoutesTest, RoutesOutsideTheViewAreCulledAndCrossingOnesDrawn) {
  RouteRecord& outside = AddRoute(u"Out", {{-300, -300}, {-100, -200}});
  RouteRecord& crossing = AddRoute(u"Cross", {{-400, 250}, {900, 260}});
  EXPECT_FALSE(SavedRoutes::Overlaps(outside, Bounds()));
  EXPECT_TRUE(SavedRoutes::Overlaps(crossing, Bounds()));
  RouteDisplay slot;
  slot.RouteIndex = 0;
  Draw(slot);
  EXPECT_EQ(ChangedPixels(), 0);
  slot.RouteIndex = 1;
  Draw(slot);
  EXPECT_NE(Pixel(256, 255), kWhite);
}

TEST_F(RoutesTest, SmallRoutesShowOnlyAtTheTopTwoLevels) {
  ASSERT_EQ(view.GetZoomLevelCount(), 20);
  for (const auto& [zoom, drawn] : {std::pair{17, false}, std::pair{18, true}}) {
    view.SetView(zoom, 32.85, 39.92);
    routes.Clear();
    AddRoute(u"Tiny", {{250, 250}, {270, 270}});
    Clear();
    RouteDisplay slot;
    slot.RouteIndex = 0;
    Draw(slot);
    EXPECT_EQ(Pixel(260, 260) != kWhite, drawn) << zoom;
  }
}

TEST_F(RoutesTest, PanningShiftsTheCacheAndAZoomProjectsAgain) {
  RouteRecord& r = AddRoute(u"North", {{100, 100}, {300, 100}, {300, 300}}, 0);
  RouteDisplay slot;
  slot.RouteIndex = 0;
  Draw(slot);
  EXPECT_EQ(r.PenWidth, 4);  // a missing width becomes 4 in the record
  ASSERT_EQ(slot.CacheSize, 2);
  EXPECT_EQ(slot.CachedZoom, 15);
  const std::vector<SegmentPixels> cached = slot.Cache;
  // Pan by 50 pixels: the cache stays, the drawing moves.
  view.SetView(15, view.XToLongitude(256 + 50), view.CenterLat);
  Clear();
  Draw(slot);
  EXPECT_EQ(slot.Cache[1].X1, cached[1].X1);
  EXPECT_NE(Pixel(250, 200), kWhite);
  EXPECT_EQ(Pixel(300, 200), kWhite);
  view.SetView(16, view.CenterLon, view.CenterLat);
  Draw(slot);
  EXPECT_EQ(slot.CachedZoom, 16);
  EXPECT_NE(slot.Cache[1].X1, cached[1].X1);
}

TEST_F(RoutesTest, LabelsAndHitTests) {
  RouteRecord& saved = AddRoute(u"North", {{100, 100}, {400, 100}});
  EXPECT_EQ(SavedRoutes::LabelText(saved), u"North");
  saved.Length = 1250;
  const std::u16string metres = GetText(TextKey::METRE_M);
  EXPECT_EQ(SavedRoutes::LabelText(saved), u"North\r\n1250 " + metres);
  RouteRecord& computed = AddRoute(u"VELTO_PATH7", {{100, 400}, {400, 400}});
  computed.Temporary = 1;
  EXPECT_EQ(SavedRoutes::LabelText(computed), u"");
  computed.Length = 80;
  EXPECT_EQ(SavedRoutes::LabelText(computed), std::u16string(GetText(TextKey::MESAFE)) + u" 80 " + metres);

  RouteDisplay slot;
  slot.RouteIndex = 0;
  EXPECT_EQ(SavedRoutes::HitTest(250, 100, view, slot, routes), nullptr);  // no cache yet
  Draw(slot);
  EXPECT_GT(slot.LabelBox.bottom, slot.LabelBox.top);
  EXPECT_LT(slot.LabelBox.left, 250);
  EXPECT_GT(slot.LabelBox.right, 250);
  EXPECT_EQ(SavedRoutes::HitTest(250, 101, view, slot, routes), &saved);
  EXPECT_EQ(SavedRoutes::HitTest(250, 90, view, slot, routes), nullptr);
  // The label is found far from the line.
  EXPECT_EQ(SavedRoutes::HitTest(250, slot.LabelBox.bottom - 2, view, slot, routes), &saved);
  // A computed route is never hit.
  RouteDisplay road;
  road.ComputedRouteIndex = 1;
  road.RouteIndex = 1;
  SavedRoutes::DrawRouteAt(dc, view, Bounds(), road, routes);
  EXPECT_GT(road.CacheSize, 0);
  EXPECT_EQ(SavedRoutes::HitTest(250, 400, view, road, routes), nullptr);
  road.Reset();
  EXPECT_EQ(road.RouteIndex, -1);
  EXPECT_EQ(road.ComputedRouteIndex, -1);
  EXPECT_EQ(road.CacheSize, 0);
}

class RecordingRoadRequests : public IRoadRouteRequests {
 public:
  void SendServiceRequest(const ParsedUrl& service, const char* path, std::int32_t screenId) override {
    sent.push_back(RecordingEventSourceText(service.host) + ":" + std::to_string(service.port) + path + " #" +
                   std::to_string(screenId));
  }
  void SendServerRequest(const char* line, std::int32_t screenId) override {
    sent.push_back(std::string(line) + "#" + std::to_string(screenId));
  }
  static std::string RecordingEventSourceText(const WCHAR* text) {
    std::string out;
    for (; *text != 0; ++text) out += static_cast<char>(*text);
    return out;
  }
  std::vector<std::string> sent;
};

TEST_F(RoutesTest, RoadRouteRequestsInBothModes) {
  RoadRoute road;
  road.Init(&view);
  ASSERT_TRUE(road.AddPoint(32.8, 39.9));
  ASSERT_TRUE(road.AddPoint(32.85, 39.95));
  EXPECT_EQ(road.Capacity(), 128);
  RecordingRoadRequests requests;
  RoutingServices none;
  EXPECT_TRUE(road.RequestRoute(true, 7, requests, none));
  EXPECT_EQ(requests.sent.back(), "U484,2,32.800000,39.900000,32.850000,39.950000#7");
  EXPECT_TRUE(road.RequestRoute(false, 7, requests, none));
  EXPECT_EQ(requests.sent.back().substr(0, 7), "U484,1,");

  ASSERT_TRUE(road.AddPoint(32.9, 40));
  RoutingServices services;
  services.SetUrl(false, u"http://127.0.0.1:5000/viaroute?z=14<<osrmloc>>&instructions=false");
  EXPECT_TRUE(road.RequestRoute(false, 9, requests, services));
  EXPECT_EQ(requests.sent.back(),
            "127.0.0.1:5000/viaroute?z=14&loc=39.900000,32.800000&loc=39.950000,32.850000&loc=40.000000,32.900000"
            "&instructions=false #9");
  // The fastest kind has no address of its own here: it goes to the server.
  EXPECT_TRUE(road.RequestRoute(true, 9, requests, services));
  EXPECT_EQ(requests.sent.back().substr(0, 7), "U484,2,");
  // Without the placeholder, or too long, nothing is sent.
  services.SetUrl(false, u"http://127.0.0.1:5000/viaroute");
  const std::size_t before = requests.sent.size();
  EXPECT_FALSE(road.RequestRoute(false, 9, requests, services));
  ByteBuffer long_{};
  long_.growStep = 4000;
  for (int i = 0; i < 300; ++i) road.AddPoint(32.9, 40);
  road.ToLocParams(long_);
  EXPECT_GT(long_.length, kRoutingPathBytes);
  EXPECT_TRUE(FillRoutingPath("/r?<<osrmloc>>", long_).empty());
  long_.Free();
  EXPECT_EQ(requests.sent.size(), before);
}

TEST_F(RoutesTest, WaypointsUndoAndEncodedPolylines) {
  RoadRoute road;
  road.Init(&view);
  EXPECT_FALSE(road.RemoveLast());
  road.AddPoint(32.85, 39.92);
  EXPECT_TRUE(road.RemoveLast());
  EXPECT_EQ(road.Count(), 0);
  // The same text at the two resolutions differs by a factor of ten.
  ASSERT_TRUE(road.ParseEncoded("_p~iF~ps|U_ulLnnqC", 5));
  ASSERT_EQ(road.Count(), 2);
  EXPECT_NEAR(road.Points()[0].Latitude, 38.5, 1e-9);
  EXPECT_NEAR(road.Points()[0].Longitude, -120.2, 1e-9);
  ASSERT_TRUE(road.ParseEncoded("_p~iF~ps|U_ulLnnqC", 0));
  EXPECT_NEAR(road.Points()[0].Latitude, 3.85, 1e-9);
  EXPECT_FALSE(road.ParseEncoded("_", 5));
  EXPECT_EQ(road.Count(), 0);
  // A latitude without its longitude adds nothing.
  ASSERT_TRUE(road.ParseEncoded("_p~iF~ps|U_ulL", 5));
  EXPECT_EQ(road.Count(), 1);
}

TEST_F(RoutesTest, WaypointsAreDrawnAsNumberedFlags) {
  CG::CreateGlobalImageSet();
  CG::LoadGlobalImages();
  RoadRoute road;
  road.Init(&view);
  road.Draw(dc);
  EXPECT_EQ(ChangedPixels(), 0);
  road.AddPoint(view.XToLongitude(200), view.YToLatitude(200));
  road.Draw(dc);
  // The flag stands above the point; its number is written below it on yellow.
  int flag = 0;
  for (int y = 168; y < 200; ++y) {
    for (int x = 197; x < 222; ++x) flag += Pixel(x, y) != kWhite ? 1 : 0;
  }
  EXPECT_GT(flag, 50);
  int yellow = 0;
  for (int y = 200; y < 235; ++y) {
    for (int x = 190; x < 210; ++x) yellow += Pixel(x, y) == 0xFFFFFF96u ? 1 : 0;
  }
  EXPECT_GT(yellow, 10);
  road.RemoveLast();
  Clear();
  road.Draw(dc);
  EXPECT_EQ(ChangedPixels(), 0);
  CG::FreeGlobalImages();
  CG::DestroyGlobalImageSet();
}

}  // namespace
}  // namespace MapObjects
