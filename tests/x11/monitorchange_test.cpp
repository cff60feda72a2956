// Monitors added and removed while the presenter runs: another X client sets a monitor on the
// server, and the window layer's monitor list and count follow without a restart.
#include <gtest/gtest.h>

#include "platform/win/metrics.h"
#include "platform/win/monitor.h"
#include "tests/support/xvfbpresenter.h"

#include <X11/extensions/Xrandr.h>

namespace {

constexpr int kScreenWidth = 2048;
constexpr int kScreenHeight = 768;
const RECT kRight{1024, 0, 2048, 768};

class MonitorChangeTest : public XvfbPresenterTest {
 protected:
  MonitorChangeTest() : XvfbPresenterTest(kScreenWidth, kScreenHeight) {}
  void TearDown() override {
    XvfbPresenterTest::TearDown();
    platform::SetMonitors({});
  }

  // Sets (or, with add false, deletes) the primary monitor on the screen's right half, as another
  // client of the server.
  void SetRightMonitor(bool add) {
    Display* x = server_.Connection();
    const Atom name = XInternAtom(x, "RIGHT", False);
    if (add) {
      XRRMonitorInfo* info = XRRAllocateMonitor(x, 0);
      info->name = name;
      info->primary = True;
      info->automatic = False;
      info->x = kRight.left;
      info->y = kRight.top;
      info->width = kRight.right - kRight.left;
      info->height = kRight.bottom - kRight.top;
      info->mwidth = info->width / 4;
      info->mheight = info->height / 4;
      XRRSetMonitor(x, DefaultRootWindow(x), info);
      XRRFreeMonitors(info);
    } else {
      XRRDeleteMonitor(x, DefaultRootWindow(x), name);
    }
    XSync(x, False);
  }
  // The window layer's rectangle of the monitor a point lies on.
  static RECT MonitorAt(int x, int y) {
    const RECT point{x, y, x + 1, y + 1};
    MONITORINFO info{sizeof(MONITORINFO), {}, {}, 0};
    GetMonitorInfoW(MonitorFromRect(&point, MONITOR_DEFAULTTONULL), &info);
    return info.rcMonitor;
  }
  static bool Is(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  }
};

TEST_F(MonitorChangeTest, AMonitorSetOrDeletedWhileThePresenterRunsReachesTheWindowLayer) {
  const RECT whole{0, 0, kScreenWidth, kScreenHeight};
  ASSERT_EQ(GetSystemMetrics(SM_CMONITORS), 1);
  ASSERT_TRUE(Is(MonitorAt(1500, 100), whole));

  SetRightMonitor(true);
  ASSERT_TRUE(PumpUntil([] { return GetSystemMetrics(SM_CMONITORS) == 2; }));
  EXPECT_TRUE(Is(MonitorAt(1500, 100), kRight)) << "the right half goes to the new primary";
  EXPECT_TRUE(Is(MonitorAt(100, 100), whole));
  MONITORINFO primary{sizeof(MONITORINFO), {}, {}, 0};
  ASSERT_TRUE(GetMonitorInfoW(MonitorFromRect(&kRight, MONITOR_DEFAULTTONULL), &primary));
  EXPECT_EQ(primary.dwFlags & MONITORINFOF_PRIMARY, MONITORINFOF_PRIMARY);

  SetRightMonitor(false);
  ASSERT_TRUE(PumpUntil([] { return GetSystemMetrics(SM_CMONITORS) == 1; }));
  EXPECT_TRUE(Is(MonitorAt(1500, 100), whole));
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), kScreenWidth);
}

}  // namespace
