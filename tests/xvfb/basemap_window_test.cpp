// What a person sees when switching base maps: the host program in a real X window shows the demo's
// Streets base map from the stand-in tile server (a street map, as PNG); the map menu's Map submenu,
// worked with real X keys, switches to the Satellite base map, and the window then shows the
// satellite picture (JPEG tiles asked for with style=satellite) where the streets were.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "map/tileonscreen.h"
#include "tests/support/tileserverprocess.h"
#include "tests/support/xvfbhost.h"

namespace {

constexpr int kLimitMs = 20000;
// Drawing a tile, street map or satellite picture, takes the stand-in a good share of a second on a
// loaded machine, and the view needs some twenty of them: a limit against hanging only.
constexpr int kWholeViewLimitMs = 90000;
constexpr int kSampleStep = 8;

// The street map's colours (tools/peers/tileserver.py) but white, which the tile placeholder's
// checkerboard also holds.
constexpr std::uint32_t kStreetColours[] = {
    0xEEEAE2,  // land
    0xD9D0C5,  // building blocks
    0xC8E2B4,  // parks
    0xAAD3DF,  // water
    0xCDC8C2,  // minor road casing
    0xFDF6C4,  // secondary road
    0xD6C48C,  // its casing
    0xFACE96,  // major road
    0xD6965A,  // its casing
    0x3C3834,  // place names
};

std::uint32_t Rgb(std::uint32_t pixel) { return pixel & 0xFFFFFF; }

bool IsStreetColour(std::uint32_t pixel) {
  for (std::uint32_t colour : kStreetColours) {
    if (Rgb(pixel) == colour) return true;
  }
  return false;
}

bool IsPlaceholder(std::uint32_t pixel) { return Rgb(pixel) == kCheckerGrey || Rgb(pixel) == kCheckerWhite; }

// The sampled points of the picture (the top-left corner, where the navigation panel may be
// drawn, left out).
std::vector<std::pair<int, int>> SamplePoints(const XvfbPixels& picture) {
  std::vector<std::pair<int, int>> points;
  for (int y = kSampleStep / 2; y < picture.Height; y += kSampleStep) {
    for (int x = kSampleStep / 2; x < picture.Width; x += kSampleStep) {
      if (x >= 100 || y >= 260) points.emplace_back(x, y);
    }
  }
  return points;
}

double StreetShare(const XvfbPixels& picture) {
  const std::vector<std::pair<int, int>> points = SamplePoints(picture);
  int street = 0;
  for (const auto& [x, y] : points) street += IsStreetColour(picture.At(x, y)) ? 1 : 0;
  return points.empty() ? 0 : static_cast<double>(street) / static_cast<double>(points.size());
}

// Of the points where streets shows the street map, the share that after shows as something else
// than the street map or the placeholder: the satellite picture.
double ShareTurnedSatellite(const XvfbPixels& streets, const XvfbPixels& after) {
  int before = 0;
  int turned = 0;
  for (const auto& [x, y] : SamplePoints(streets)) {
    if (!IsStreetColour(streets.At(x, y))) continue;
    ++before;
    const std::uint32_t now = after.At(x, y);
    turned += !IsStreetColour(now) && !IsPlaceholder(now) ? 1 : 0;
  }
  return before == 0 ? 0 : static_cast<double>(turned) / before;
}

// The distinct colours among the sampled points.
std::size_t DistinctColours(const XvfbPixels& picture) {
  std::set<std::uint32_t> colours;
  for (const auto& [x, y] : SamplePoints(picture)) colours.insert(Rgb(picture.At(x, y)));
  return colours.size();
}

// The demo's map sources from a stand-in tile server that draws the street map by default.
class BaseMapWindowTest : public XvfbTileHostTest {
 protected:
  static void SetUpTestSuite() { StartPeers({"--style", "street"}); }

  void SetUp() override {
    if (!server_.Running()) GTEST_SKIP() << server_.Problem();
    ASSERT_TRUE(tiles_->Running());
    ASSERT_NO_FATAL_FAILURE(StartHost("drovikan-xvfb-basemap"));
    ASSERT_TRUE(host_->WaitForOutput("vehicles: 4", kLimitMs)) << host_->Output();
  }

  // The mapped top windows other than the host's (the menu and its submenu).
  std::vector<Window> OtherWindows() const {
    std::vector<Window> others;
    for (Window w : server_.MappedTopWindows()) {
      if (w != window_) others.push_back(w);
    }
    return others;
  }
  bool WaitForOtherWindows(std::size_t count) const {
    return XvfbProgram::WaitUntil([&] { return OtherWindows().size() == count; }, kLimitMs);
  }

  static int SatelliteRequests() {
    int count = 0;
    for (const std::string& path : tiles_->RequestPaths()) {
      count += path.find(".jpg?style=satellite") != std::string::npos ? 1 : 0;
    }
    return count;
  }

};

TEST_F(BaseMapWindowTest, TheMapMenuSwitchesFromTheStreetMapToTheSatellitePicture) {
  const XvfbPixels streets = Settled([](const XvfbPixels& p) { return StreetShare(p) > 0.8; }, kWholeViewLimitMs);
  ASSERT_GT(StreetShare(streets), 0.8) << "the window shows the street map";
  EXPECT_EQ(SatelliteRequests(), 0) << "the satellite base map is not shown before it is chosen";

  // The bottom left corner holds no vehicle or map object: the menu starts with its Map submenu,
  // whose first item is the layer, then the base maps, Satellite first.
  ASSERT_TRUE(server_.Xdotool({"mousemove", "--window", W(), "20", "740", "click", "3"}));
  ASSERT_TRUE(WaitForOtherWindows(1)) << "the map menu";
  ASSERT_TRUE(server_.Xdotool({"key", "Down", "Return"}));
  ASSERT_TRUE(WaitForOtherWindows(2)) << "the Map submenu";
  ASSERT_TRUE(server_.Xdotool({"key", "Down", "Return"}));
  ASSERT_TRUE(WaitForOtherWindows(0)) << "the menus close once a base map is chosen";

  ASSERT_TRUE(XvfbProgram::WaitUntil([] { return SatelliteRequests() > 0; }, kLimitMs))
      << "the satellite tiles are asked for as JPEG";
  const XvfbPixels satellite = Settled(
      [&](const XvfbPixels& p) { return ShareTurnedSatellite(streets, p) > 0.9; }, kWholeViewLimitMs);
  EXPECT_GT(ShareTurnedSatellite(streets, satellite), 0.9) << "the satellite picture where the streets were";
  EXPECT_LT(StreetShare(satellite), 0.05) << "no street map left";
  EXPECT_GT(DistinctColours(satellite), 100u) << "fields, woods and water in their many shades";
}

}  // namespace
