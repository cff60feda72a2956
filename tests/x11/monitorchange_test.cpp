// Monitors added and removed while the presenter runs: another X client sets a monitor on the
// server and deletes it again, and the window layer's monitor list and count follow.
#include <gtest/gtest.h>

#include "platform/win/metrics.h"
#include "platform/win/monitor.h"
#include "tests/support/xvfbmonitors.h"
#include "tests/support/xvfbpresenter.h"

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

  SetXMonitor(server_.Connection(), "RIGHT", kRight, true);
  ASSERT_TRUE(PumpUntil([] { return GetSystemMetrics(SM_CMONITORS) == 2; }));
  EXPECT_TRUE(Is(MonitorAt(1500, 100), kRight)) << "the right half goes to the new primary";
  EXPECT_TRUE(Is(MonitorAt(100, 100), whole));
  MONITORINFO primary{sizeof(MONITORINFO), {}, {}, 0};
  ASSERT_TRUE(GetMonitorInfoW(MonitorFromRect(&kRight, MONITOR_DEFAULTTONULL), &primary));
  EXPECT_EQ(primary.dwFlags & MONITORINFOF_PRIMARY, MONITORINFOF_PRIMARY);

  DeleteXMonitor(server_.Connection(), "RIGHT");
  ASSERT_TRUE(PumpUntil([] { return GetSystemMetrics(SM_CMONITORS) == 1; }));
  EXPECT_TRUE(Is(MonitorAt(1500, 100), whole));
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), kScreenWidth);
}

}  // namespace
