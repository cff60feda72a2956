// What a person sees of a vehicle's background colour: under Xvfb, a colour list from the server
// ("C538") paints the colour behind the vehicle on the host's map, also when its colour text has
// fewer than six digits, and an empty colour text takes it away again.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/xvfbhost.h"
#include "tests/support/xvfbmarks.h"

namespace {

constexpr int kLimitMs = 20000;

// Pixels that are plainly red: the colour drawn nearly opaque over the map.
int RedPixels(const XvfbPixels& picture) {
  int red = 0;
  for (std::uint32_t pixel : picture.Pixels) {
    const std::uint32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    red += r > 190 && g < 90 && b < 90 ? 1 : 0;
  }
  return red;
}

class VehicleColourTest : public XvfbHostTest {
 protected:
  void SetUp() override {
    if (!server_.Running()) GTEST_SKIP() << server_.Problem();
    peer_->Control("clear");
    ASSERT_NO_FATAL_FAILURE(StartHost("drovikan-xvfb-colours", {"--centre-on", "V3"}));
    ASSERT_TRUE(host_->WaitForOutput("vehicles: 4", kLimitMs)) << host_->Output();
    ASSERT_TRUE(host_->WaitForOutput("connected", kLimitMs)) << host_->Output();
    ASSERT_TRUE(host_->WaitForOutput("map centred on V3", kLimitMs)) << host_->Output();
  }
  bool Push(const std::string& line) { return PushWhenChannelOpen(*peer_, line, 20000); }
};

TEST_F(VehicleColourTest, AShortColourTextPaintsItsRedBehindTheVehicle) {
  // The centred view, V3 and its neighbour in it: the view before the centring shows no vehicle,
  // and on a busy machine it can still be on the screen for a while after "map centred".
  const int before = RedPixels(Settled([](const XvfbPixels& p) { return MarksOf(p).Count > 50; }));
  // Two digits: red only; the missing green and blue digits count as 0.
  ASSERT_TRUE(Push("C538,V3,FF\r\n"));
  int shown = 0;
  server_.WaitForPicture(window_, [&](const XvfbPixels& p) {
    shown = RedPixels(p);
    return shown > before + 150;
  }, kLimitMs);
  EXPECT_GT(shown, before + 150) << "the red disc behind V3; " << host_->Output();

  ASSERT_TRUE(Push("C538,V3,\r\n"));
  int after = shown;
  server_.WaitForPicture(window_, [&](const XvfbPixels& p) {
    after = RedPixels(p);
    return after <= before + 20;
  }, kLimitMs);
  EXPECT_LE(after, before + 20) << "an empty colour text takes the colour away";
}

}  // namespace
