// What a person sees: the host program shows the control in a real X window under Xvfb, against
// the stand-in server; input goes through the X server (xdotool) and the window's
// pixels are read back from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "tests/support/xvfbhost.h"
#include "tests/support/xvfbmarks.h"

namespace {

constexpr int kLimitMs = 20000;
// How long the whole map may take: a tile whose reply is lost is asked for again only after the
// tile reply time-out (15 s), and one whose download failed (a reply cut short, a loaded tile
// server refusing) only after the 30 s hold-back of a failed tile; the start-up can meet both. A
// limit against hanging only.
constexpr int kWholeMapLimitMs = 15000 + 30000 + kLimitMs;

// The grey squares of the checkerboard placeholder a tile shows until its picture is painted.
constexpr std::uint32_t kPlaceholderGrey = 0xDCDCDC;
// The stand-in's two map-object icons (coloured squares), which replace the default icon once
// their files arrive, after the map-object list.
constexpr std::uint32_t kWarehouseIcon = 0xC83C14;
constexpr std::uint32_t kYardIcon = 0x148C3C;

int CountOf(const XvfbPixels& picture, std::uint32_t colour) {
  return static_cast<int>(std::count(picture.Pixels.begin(), picture.Pixels.end(), colour));
}

// Everything in view has arrived: every tile is painted (no placeholder left) and both map objects
// show their own icons. Tiles and icons that come later change the picture, and the icons move
// the marks' centroid the drag tests measure.
bool WholeMap(const XvfbPixels& picture) {
  return CountOf(picture, kPlaceholderGrey) == 0 && CountOf(picture, kWarehouseIcon) > 0 &&
         CountOf(picture, kYardIcon) > 0;
}
// What WholeMap saw, for a failure's message.
std::string WhatIsPainted(const XvfbPixels& picture) {
  return "placeholder pixels " + std::to_string(CountOf(picture, kPlaceholderGrey)) + ", warehouse icon pixels " +
         std::to_string(CountOf(picture, kWarehouseIcon)) + ", yard icon pixels " +
         std::to_string(CountOf(picture, kYardIcon));
}

// No tile server: the map's tiles come from the stand-in application server itself, whose tile
// colours leave the strong colours in the window to the vehicles and the map objects.
class HostWindowTest : public XvfbHostTest {
 protected:
  void SetUp() override {
    if (!server_.Running()) GTEST_SKIP() << server_.Problem();
    ASSERT_NO_FATAL_FAILURE(StartHost("drovikan-xvfb"));
    ASSERT_TRUE(host_->WaitForOutput("vehicles: 4", kLimitMs)) << host_->Output();
  }

  bool Mouse(const std::vector<std::string>& steps) {
    std::vector<std::string> arguments;
    for (const std::string& step : steps) arguments.push_back(step);
    return server_.Xdotool(arguments);
  }
};

TEST_F(HostWindowTest, TheControlFillsTheWindowWithTheMapAndItsVehicles) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(server_.Connection(), window_, &attributes);
  EXPECT_EQ(attributes.width, 1024);
  EXPECT_EQ(attributes.height, 768);
  const XvfbPixels picture = Settled([](const XvfbPixels& p) { return MarksOf(p).Count > 50; });
  const Marks marks = MarksOf(picture);
  EXPECT_GT(marks.Count, 50) << "vehicle markers on the map";
  // One tab: no tab bar; the map covers the whole client area.
  int distinct = 0;
  for (int x = 0; x < picture.Width; x += 97) distinct += picture.At(x, 400) != picture.At(0, 400) ? 1 : 0;
  EXPECT_GT(distinct, 0) << "the map is drawn across the window, not one flat fill";
}

TEST_F(HostWindowTest, ADragPansTheMapAndTheWheelZoomsIt) {
  const XvfbPixels before =
      Settled([](const XvfbPixels& p) { return MarksOf(p).Count > 50 && WholeMap(p); }, kWholeMapLimitMs);
  ASSERT_TRUE(WholeMap(before)) << "every tile and icon in view is painted: " << WhatIsPainted(before);
  const Marks start = MarksOf(before);
  ASSERT_TRUE(Mouse({"mousemove", "--window", W(), "300", "300", "mousedown", "1", "mousemove", "--window", W(), "320",
                     "310", "mousemove", "--window", W(), "360", "340", "mouseup", "1"}));
  const XvfbPixels panned = Settled([&](const XvfbPixels& p) { return std::abs(MarksOf(p).X - start.X - 60) < 6; });
  const Marks moved = MarksOf(panned);
  EXPECT_NEAR(moved.X - start.X, 60, 6) << "the markers follow the drag";
  EXPECT_NEAR(moved.Y - start.Y, 40, 6);

  // One notch away from the user zooms in about the pointer: the markers spread out.
  const int spread = moved.Right - moved.Left + moved.Bottom - moved.Top;
  ASSERT_TRUE(Mouse({"mousemove", "--window", W(), std::to_string(static_cast<int>(moved.X)),
                     std::to_string(static_cast<int>(moved.Y)), "click", "4"}));
  const XvfbPixels zoomed = Settled([&](const XvfbPixels& p) {
    const Marks m = MarksOf(p);
    return m.Right - m.Left + m.Bottom - m.Top > spread * 13 / 10;
  });
  const Marks closer = MarksOf(zoomed);
  EXPECT_GT(closer.Right - closer.Left + closer.Bottom - closer.Top, spread * 13 / 10);
}

TEST_F(HostWindowTest, APushedReportMovesTheVehicleOnTheScreen) {
  ASSERT_TRUE(host_->WaitForOutput("connected", kLimitMs)) << host_->Output();
  const XvfbPixels before = Settled([](const XvfbPixels& p) { return MarksOf(p).Count > 50; });
  const Marks start = MarksOf(before);
  // V4 drives east of the others: the coloured pixels' centroid moves right, their box widens.
  const std::string line = "PLOG,V4,SPD2," + ReportTimeNow() + ",32.875000,39.941900,30,90\r\n";
  ASSERT_TRUE(PushWhenChannelOpen(*peer_, line, 20000));
  ASSERT_TRUE(host_->WaitForOutput("ReceivePLOG V4", kLimitMs)) << host_->Output();
  const XvfbPixels after = Settled([&](const XvfbPixels& p) { return MarksOf(p).Right > start.Right + 40; });
  const Marks moved = MarksOf(after);
  EXPECT_GT(moved.Right, start.Right + 40) << "the marker is drawn further east";
  EXPECT_GT(before.CountDifferent(after, 0, 0, before.Width, before.Height), 100);
}

// The local time seconds from now as a report line's date text.
std::string ReportTimeIn(int seconds) {
  const std::time_t then = std::time(nullptr) + seconds;
  char text[16];
  std::strftime(text, sizeof text, "%Y%m%d%H%M%S", std::localtime(&then));
  return text;
}

// One chunk of the push channel as the server frames it.
std::string PushChunk(const std::string& data) {
  char size[16];
  std::snprintf(size, sizeof size, "%zx\r\n", data.size());
  return size + data + "\r\n";
}

// Two reports in one write, framed in three chunks that cut each report (the second cut just
// between a CR and its LF): the vehicle is drawn where the second one puts it.
TEST_F(HostWindowTest, ReportsCutAcrossChunksMoveTheVehicleToTheLastOne) {
  ASSERT_TRUE(host_->WaitForOutput("connected", kLimitMs)) << host_->Output();
  const XvfbPixels before = Settled([](const XvfbPixels& p) { return MarksOf(p).Count > 50; });
  const Marks start = MarksOf(before);
  ASSERT_TRUE(PushWhenChannelOpen(*peer_, "SONL\r\n", 20000));
  // V4 first a little west of where it is, then east of the others.
  const std::string first = "PLOG,V4,SPD2," + ReportTimeIn(0) + ",32.850000,39.941900,30,270\r\n";
  const std::string second = "PLOG,V4,SPD2," + ReportTimeIn(1) + ",32.875000,39.941900,30,90\r\n";
  const std::size_t cut = second.size() - 1;
  peer_->Control("push-raw", PushChunk(first.substr(0, 17)) + PushChunk(first.substr(17) + second.substr(0, 9)) +
                                 PushChunk(second.substr(9, cut - 9)) + PushChunk(second.substr(cut)));
  ASSERT_TRUE(host_->WaitForOutput("ReceivePLOG V4", kLimitMs)) << host_->Output();
  const XvfbPixels after = Settled([&](const XvfbPixels& p) { return MarksOf(p).Right > start.Right + 40; });
  EXPECT_GT(MarksOf(after).Right, start.Right + 40) << "the marker is drawn at the second report's place";
}

// Vehicles and labels drawn again (the labels from the text cache) after a drag away and back:
// the whole window comes back as it was, pixel for pixel. The first picture waits for every tile
// and icon in view: ones that arrive later would count as pixels the drags failed to restore.
TEST_F(HostWindowTest, AfterADragAwayAndBackTheVehiclesAndTheirLabelsLookAsBefore) {
  ASSERT_TRUE(host_->WaitForOutput("connected", kLimitMs)) << host_->Output();  // the login's reports are in
  const XvfbPixels first =
      Settled([](const XvfbPixels& p) { return MarksOf(p).Count > 50 && WholeMap(p); }, kWholeMapLimitMs);
  ASSERT_TRUE(WholeMap(first)) << "every tile and icon in view is painted: " << WhatIsPainted(first);
  const Marks start = MarksOf(first);
  ASSERT_TRUE(Mouse({"mousemove", "--window", W(), "300", "300", "mousedown", "1", "mousemove", "--window", W(), "330",
                     "320", "mousemove", "--window", W(), "380", "350", "mouseup", "1"}));
  Settled([&](const XvfbPixels& p) { return std::abs(MarksOf(p).X - start.X - 80) < 6; });
  ASSERT_TRUE(Mouse({"mousemove", "--window", W(), "380", "350", "mousedown", "1", "mousemove", "--window", W(), "350",
                     "330", "mousemove", "--window", W(), "300", "300", "mouseup", "1"}));
  const XvfbPixels back = Settled([&](const XvfbPixels& p) { return std::abs(MarksOf(p).X - start.X) < 1; });
  EXPECT_EQ(back.CountDifferent(first, 0, 0, first.Width, first.Height), 0);
}

// The pure blue of the heading arrows (drawn through their masks).
bool IsArrowBlue(std::uint32_t p) { return (p & 0xFF) >= 180 && ((p >> 16) & 0xFF) <= 40 && ((p >> 8) & 0xFF) <= 60; }

// Where the arrow's blue lies beside the marker, across: the blue pixels' mean column less the
// middle of all marks, both east of column left; 0 when there is no blue there.
double ArrowSide(const XvfbPixels& picture, int left) {
  int blue = 0;
  double blueX = 0;
  int first = picture.Width, last = -1;
  for (int y = 0; y < picture.Height; ++y) {
    for (int x = left; x < picture.Width; ++x) {
      if (y < 40 && x > picture.Width - 80) continue;
      const std::uint32_t p = picture.At(x, y);
      if (!IsMark(p)) continue;
      first = std::min(first, x);
      last = std::max(last, x);
      if (IsArrowBlue(p)) ++blue, blueX += x;
    }
  }
  return blue == 0 ? 0 : blueX / blue - (first + last) / 2.0;
}

TEST_F(HostWindowTest, TheHeadingArrowOfAMovingVehicleTurnsWithItsCourse) {
  ASSERT_TRUE(host_->WaitForOutput("connected", kLimitMs)) << host_->Output();
  const Marks start = MarksOf(Settled([](const XvfbPixels& p) { return MarksOf(p).Count > 50; }));
  // V4 drives east of the others, heading east, then turns round on the spot.
  const int east = start.Right + 20;
  ASSERT_TRUE(PushWhenChannelOpen(*peer_, "PLOG,V4,SPD2," + ReportTimeIn(0) + ",32.875000,39.941900,30,90\r\n", 20000));
  const XvfbPixels heading = Settled([&](const XvfbPixels& p) { return ArrowSide(p, east) > 3; });
  EXPECT_GT(ArrowSide(heading, east), 3) << "the arrow is drawn on the marker's east side";

  const std::string back = "PLOG,V4,SPD2," + ReportTimeIn(1) + ",32.875000,39.941900,30,270\r\n";
  ASSERT_TRUE(PushWhenChannelOpen(*peer_, back, 20000));
  const XvfbPixels turned = Settled([&](const XvfbPixels& p) { return ArrowSide(p, east) < -3; });
  EXPECT_LT(ArrowSide(turned, east), -3) << "the arrow is drawn on the marker's west side";
}

// The leftmost run of columns at least 20 wide that are white from row y - 2 to y + 2 (the face
// of the current tab in the tab bar, not a one-pixel line of a tile); {-1, -1} when there is none.
std::pair<int, int> WhiteRun(const XvfbPixels& picture, int y) {
  const auto white = [&](int x) {
    for (int dy = -2; dy <= 2; ++dy) {
      if (picture.At(x, y + dy) != 0xFFFFFF) return false;
    }
    return true;
  };
  for (int x = 0; x < picture.Width;) {
    int end = x;
    while (end < picture.Width && white(end)) ++end;
    if (end - x >= 20) return {x, end};
    x = end + 1;
  }
  return {-1, -1};
}

TEST_F(HostWindowTest, ANewTabFromTheMapMenuBringsTheTabBarAndShowsItAndAClickOnATabSelectsIt) {
  const XvfbPixels before = Settled([](const XvfbPixels& p) { return MarksOf(p).Count > 50; });
  EXPECT_EQ(WhiteRun(before, 17).first, -1) << "one tab: no tab bar";
  // A right click on an empty spot of the map opens the map menu in a popup window of its own.
  ASSERT_TRUE(Mouse({"mousemove", "--window", W(), "900", "700", "click", "3"}));
  Window menu = 0;
  ASSERT_TRUE(XvfbProgram::WaitUntil([&] {
    for (Window w : server_.MappedTopWindows()) {
      XWindowAttributes a{};
      if (w != window_ && XGetWindowAttributes(server_.Connection(), w, &a) && a.override_redirect) menu = w;
    }
    return menu != 0;
  }, kLimitMs));
  // The map menu of an empty spot: Map, then Show Full Screen, then Open New Tab.
  ASSERT_TRUE(server_.Xdotool({"key", "Down", "key", "Down", "key", "Down", "key", "Return"}));
  const XvfbPixels twoTabs = Settled([](const XvfbPixels& p) { return WhiteRun(p, 17).first >= 20; });
  const std::pair<int, int> opened = WhiteRun(twoTabs, 17);
  ASSERT_GE(opened.first, 20) << "the tab bar, with the new second tab's white face as the current one";

  // A real click on the first tab makes it the current one: the white face moves left.
  ASSERT_TRUE(Mouse({"mousemove", "--window", W(), "20", "11", "click", "1"}));
  const XvfbPixels switched = Settled([&](const XvfbPixels& p) {
    const int left = WhiteRun(p, 17).first;
    return left >= 0 && left < opened.first;
  });
  const int left = WhiteRun(switched, 17).first;
  EXPECT_GE(left, 0);
  EXPECT_LT(left, opened.first) << "the first tab is the current one";
}

}  // namespace
