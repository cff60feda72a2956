// What a person sees of a lost push channel: the host program's window keeps showing live
// vehicles. After the stand-in server drops the channel, the session is started again within
// seconds (not at the watchdog's minute) and a report pushed then moves the vehicle on screen.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/xvfbhost.h"

namespace {

constexpr int kLimitMs = 20000;  // well under the watchdog's 55 s no-data limit plus its strikes

// The rightmost pure red, green or blue pixel: the vehicle markers and labels (the map shows its
// placeholder, which holds none of them). The navigation panel's corner is left out.
int RightmostMark(const XvfbPixels& picture) {
  int right = -1;
  for (int y = 0; y < picture.Height; ++y) {
    for (int x = 0; x < picture.Width; ++x) {
      if (y < 40 && x > picture.Width - 80) continue;
      const std::uint32_t p = picture.At(x, y);
      const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      const bool mark = (r >= 200 && g <= 70 && b <= 70) || (b >= 180 && r <= 40 && g <= 60) ||
                        (g >= 140 && r <= 40 && b <= 80);
      if (mark && x > right) right = x;
    }
  }
  return right;
}

TEST(FaultsWindowTest, AfterADroppedChannelAPushedReportStillMovesTheVehicleOnScreen) {
  XvfbServer server;
  if (!server.Running()) GTEST_SKIP() << server.Problem();
  PeerProcess peer({"--no-simulation"});
  ASSERT_TRUE(peer.Running());
  XvfbHostProgram host(server, peer.Port(), "drovikan-xvfb-faults");
  const Window window = server.WaitForWindow(kXvfbHostTitle, kLimitMs);
  ASSERT_NE(window, 0u) << host.Output();
  ASSERT_TRUE(host.WaitForOutput("connected", kLimitMs)) << host.Output();
  int start = -1;
  server.WaitForPicture(window, [&](const XvfbPixels& p) { return (start = RightmostMark(p)) > 0; }, kLimitMs);
  ASSERT_GT(start, 0) << "vehicles on the map";

  peer.Control("drop");
  ASSERT_TRUE(host.WaitForOutput("not connected", kLimitMs)) << host.Output();
  // V4 drives east of the others; the push reaches the host once its channel is open again.
  const std::string line = "PLOG,V4,SPD2," + ReportTimeNow() + ",32.875000,39.941900,30,90\r\n";
  ASSERT_TRUE(PushWhenChannelOpen(peer, line, kLimitMs)) << "the channel was not opened again in time\n"
                                                          << host.Output();
  ASSERT_TRUE(host.WaitForOutput("ReceivePLOG V4", kLimitMs)) << host.Output();
  int moved = -1;
  server.WaitForPicture(window, [&](const XvfbPixels& p) { return (moved = RightmostMark(p)) > start + 40; }, kLimitMs);
  EXPECT_GT(moved, start + 40) << "the marker is drawn further east";
  EXPECT_EQ(host.Stop(), 0) << host.Output();
}

}  // namespace
