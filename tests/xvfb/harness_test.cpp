// The Xvfb harness itself: a window of another client that went away, asked about by the test,
// fails the request instead of ending the test process.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/xvfb.h"

namespace {

TEST(XvfbHarnessTest, AWindowThatWentAwayReadsAsNothingAndTheTestGoesOn) {
  XvfbServer server;
  if (!server.Running()) GTEST_SKIP() << server.Problem();
  Display* other = XOpenDisplay(server.Name().c_str());
  ASSERT_NE(other, nullptr);
  const Window gone = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 40, 30, 0, 0, 0xFFFFFF);
  XStoreName(other, gone, "going away");
  XMapWindow(other, gone);
  XSync(other, False);
  ASSERT_EQ(server.WaitForWindow("going away", 20000), gone);
  // Its client ends: the server destroys the window.
  XCloseDisplay(other);
  ASSERT_TRUE(XvfbProgram::WaitUntil([&] {
    const std::vector<Window> mapped = server.MappedTopWindows();
    return std::find(mapped.begin(), mapped.end(), gone) == mapped.end();
  }, 20000));

  const XvfbPixels picture = server.ReadWindow(gone);
  EXPECT_EQ(picture.Width, 0);
  EXPECT_TRUE(picture.Pixels.empty());
  XWindowAttributes attributes{};
  EXPECT_EQ(XGetWindowAttributes(server.Connection(), gone, &attributes), 0);
  XImage* image = XGetImage(server.Connection(), gone, 0, 0, 40, 30, AllPlanes, ZPixmap);
  EXPECT_EQ(image, nullptr);
  if (image != nullptr) XDestroyImage(image);
  // The connection still answers.
  EXPECT_EQ(server.WaitForWindow("going away", 0), 0u);
}

}  // namespace
