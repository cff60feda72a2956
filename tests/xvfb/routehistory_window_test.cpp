// What a person sees of a route history: the host program shows a vehicle's route history of
// today from the stand-in server, the list of its reports beside the map in a real X window under
// Xvfb; a click on a line through the X server (xdotool) selects it and marks that report on the
// map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/xvfbhost.h"

namespace {

constexpr int kLimitMs = 20000;

// The list's row backgrounds and its selected row, as the window's 0x00RRGGBB pixels.
constexpr std::uint32_t kOddRow = 0xE6EFF5;
constexpr std::uint32_t kEvenRow = 0xFAFAFF;
constexpr std::uint32_t kSelectedRow = 0x0476BC;

int CountIn(const XvfbPixels& p, int left, int right, std::uint32_t colour) {
  int count = 0;
  for (int y = 0; y < p.Height; ++y) {
    for (int x = left; x < right && x < p.Width; ++x) count += p.At(x, y) == colour ? 1 : 0;
  }
  return count;
}

class RouteHistoryWindowTest : public XvfbHostTest {
 protected:
  void SetUp() override {
    if (!server_.Running()) GTEST_SKIP() << server_.Problem();
    ASSERT_NO_FATAL_FAILURE(StartHost("drovikan-xvfb-rh", {"--route-history", "V1"}));
  }
};

TEST_F(RouteHistoryWindowTest, TheReportsAreListedBesideTheMapAndAClickedLineIsSelected) {
  ASSERT_TRUE(host_->WaitForOutput("route history: ", kLimitMs)) << host_->Output();
  ASSERT_EQ(host_->Output().find("route history: 0 rows"), std::string::npos) << host_->Output();
  // The list sits left of the map: striped rows there, none on the map's side.
  const XvfbPixels listed = Settled([](const XvfbPixels& p) {
    return CountIn(p, 0, p.Width / 2, kOddRow) > 2000 && CountIn(p, 0, p.Width / 2, kEvenRow) > 2000;
  }, kLimitMs);
  const int half = listed.Width / 2;
  EXPECT_GT(CountIn(listed, 0, half, kOddRow), 2000) << "striped lines of reports";
  EXPECT_LT(CountIn(listed, half + 10, listed.Width, kOddRow), CountIn(listed, 0, half, kOddRow) / 10)
      << "the map keeps the right half";
  EXPECT_EQ(CountIn(listed, 0, half, kSelectedRow), 0);

  // A click on the fourth line selects it; the map marks that report.
  ASSERT_TRUE(server_.Xdotool({"mousemove", "--window", std::to_string(window_), "120", "90", "click", "1"}));
  // The list and the map are painted one after the other: the picture is read until both show the pick.
  const auto mapMarked = [&](const XvfbPixels& p) {
    return listed.CountDifferent(p, half + 10, 0, listed.Width, listed.Height) > 100;
  };
  const XvfbPixels picked = server_.WaitForPicture(
      window_, [&](const XvfbPixels& p) { return CountIn(p, 0, p.Width / 2, kSelectedRow) > 500 && mapMarked(p); },
      kLimitMs);
  EXPECT_GT(CountIn(picked, 0, half, kSelectedRow), 500) << "the clicked line is drawn selected";
  EXPECT_TRUE(mapMarked(picked)) << "the map marks the picked report";
}

}  // namespace
