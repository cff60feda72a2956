// What a person sees of the saved start-up screen: in the host program's real X window the user
// zooms the map in about a point off its centre, then saves that view with the map menu's "Save as
// Startup Screen" (real X input). The view goes to the stand-in server, which keeps it for the
// account; the host program started again (with a fresh data folder, so the view can only come
// from the server) opens on that same view instead of the account's usual one.
//
// The stand-in's tiles carry their address in their background colour (red 40 + 8 * zoom), so the
// window's pixels tell the zoom; the same view shows the same pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tests/support/tileserverprocess.h"
#include "tests/support/tilezooms.h"
#include "tests/support/xvfbhost.h"

namespace {

constexpr int kLimitMs = 20000;
constexpr int kSampleStep = 8;

// Whether every tile in view is painted with the tiles of zoom.
bool WholeMapOfZoom(const XvfbPixels& picture, int zoom) { return ShareOfZoom(picture, zoom) > kWholeMapShare; }

// The item counts of a menu's groups, top to bottom, from its picture: a separator is a row drawn
// across in the colour of the menu's frame, and an item is 22 pixels high.
std::vector<int> MenuGroups(const XvfbPixels& menu) {
  constexpr int kItemHeight = 22;
  constexpr int kInset = 10;
  std::vector<int> groups;
  if (menu.Width <= 2 * kInset || menu.Height < 2) return groups;
  const std::uint32_t frame = menu.At(menu.Width / 2, 0) & 0xFFFFFF;
  int previous = 0;
  for (int y = 1; y < menu.Height; ++y) {
    bool across = true;
    for (int x = kInset; x < menu.Width - kInset && across; ++x) across = (menu.At(x, y) & 0xFFFFFF) == frame;
    if (!across) continue;
    groups.push_back((y - previous) / kItemHeight);
    previous = y;
  }
  return groups;
}

// The share of sampled pixels that two pictures have alike.
double ShareAlike(const XvfbPixels& a, const XvfbPixels& b) {
  int same = 0;
  int samples = 0;
  for (int y = 0; y < a.Height; y += kSampleStep) {
    for (int x = 0; x < a.Width; x += kSampleStep) {
      ++samples;
      same += (a.At(x, y) & 0xFFFFFF) == (b.At(x, y) & 0xFFFFFF) ? 1 : 0;
    }
  }
  return samples == 0 ? 0 : static_cast<double>(same) / samples;
}

// The demo account with its map sources from a stand-in tile server of the suite.
class StartupScreenWindowTest : public XvfbTileHostTest {
 protected:
  static void SetUpTestSuite() { StartPeers(); }

  void SetUp() override {
    if (!server_.Running()) GTEST_SKIP() << server_.Problem();
    ASSERT_TRUE(tiles_->Running());
  }

  // Starts the host and waits for its map to settle on the tiles of one zoom; that picture.
  XvfbPixels StartAndSettle(const std::string& folder) {
    StartHost(folder);
    if (host_ == nullptr || window_ == 0) return {};
    EXPECT_TRUE(host_->WaitForOutput("vehicles: 4", kLimitMs)) << host_->Output();
    return Settled([](const XvfbPixels& p) { return WholeMapOfZoom(p, ZoomShown(p)); }, kXvfbWholeMapLimitMs);
  }

  std::vector<Window> OtherWindows() const {
    std::vector<Window> others;
    for (Window w : server_.MappedTopWindows()) {
      if (w != window_) others.push_back(w);
    }
    return others;
  }

  // The start-up screen lines the server has received (a request holds at most one).
  std::vector<std::string> SavedScreens() const {
    std::vector<std::string> found;
    for (const std::string& request : peer_->Requests()) {
      const std::size_t at = request.find("U377,");
      if (at != std::string::npos) found.push_back(request.substr(at, request.find_first_of("\"\\", at) - at));
    }
    return found;
  }

};

TEST_F(StartupScreenWindowTest, TheSavedViewIsWhereTheNextLoginOpens) {
  const XvfbPixels usual = StartAndSettle("drovikan-xvfb-startup");
  ASSERT_TRUE(WholeMapOfZoom(usual, 13)) << "the account's usual start-up screen, zoom 13";

  // One notch of the wheel above and left of the centre: zoom 14 about that point.
  ASSERT_TRUE(server_.Xdotool({"mousemove", "--window", W(), "300", "250", "click", "4"}));
  const XvfbPixels chosen = Settled([](const XvfbPixels& p) { return WholeMapOfZoom(p, 14); }, kXvfbWholeMapLimitMs);
  ASSERT_TRUE(WholeMapOfZoom(chosen, 14)) << "the map at zoom 14, every tile painted";

  // The map menu at the bottom left corner, where nothing lies.
  ASSERT_TRUE(server_.Xdotool({"mousemove", "--window", W(), "20", "740", "click", "3"}));
  ASSERT_TRUE(XvfbProgram::WaitUntil([&] { return OtherWindows().size() == 1; }, kLimitMs)) << "the map menu";
  const XvfbPixels menu = server_.WaitForPicture(
      OtherWindows().front(), [](const XvfbPixels& p) { return MenuGroups(p).size() >= 4; }, kLimitMs);
  const std::vector<int> groups = MenuGroups(menu);
  ASSERT_GE(groups.size(), 4u) << "the map menu's groups";
  // The Map submenu; the window items, when the host has any; Save as Startup Screen alone; Save
  // Screen and Show In List; ...
  const bool windowItems = !(groups[1] == 1 && groups[2] == 2);
  const int downs = groups[0] + (windowItems ? groups[1] : 0) + 1;
  std::vector<std::string> keys = {"key"};
  for (int i = 0; i < downs; ++i) keys.push_back("Down");
  keys.push_back("Return");
  ASSERT_TRUE(server_.Xdotool(keys));
  ASSERT_TRUE(XvfbProgram::WaitUntil([&] { return OtherWindows().empty(); }, kLimitMs));
  ASSERT_TRUE(XvfbProgram::WaitUntil([&] { return !SavedScreens().empty(); }, kLimitMs))
      << "the view goes to the server";
  const std::vector<std::string> saved = SavedScreens();
  ASSERT_EQ(saved.size(), 1u);
  double lon = 0;
  double lat = 0;
  int width = 0;
  ASSERT_EQ(std::sscanf(saved[0].c_str(), "U377,%lf,%lf,%d", &lon, &lat, &width), 3) << saved[0];
  EXPECT_GT(width, 4000) << saved[0];  // 1024 pixels of zoom 14: some 7 to 10 km
  EXPECT_LT(width, 12000) << saved[0];

  EXPECT_EQ(host_->Stop(), 0) << host_->Output();
  host_.reset();

  StartAndSettle("drovikan-xvfb-startup");
  ASSERT_NE(host_, nullptr);
  const XvfbPixels same =
      Settled([&](const XvfbPixels& p) { return ShareAlike(chosen, p) > 0.95; }, kXvfbWholeMapLimitMs);
  EXPECT_EQ(ZoomShown(same), 14) << "the saved zoom";
  EXPECT_GT(ShareAlike(chosen, same), 0.95) << "the saved view, as it was on screen";
  EXPECT_LT(ShareAlike(usual, same), 0.5) << "not the account's usual view";
}

}  // namespace
