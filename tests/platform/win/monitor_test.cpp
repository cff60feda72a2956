/*
 * Checks which monitor a rectangle or window is assigned to and what is reported about that
 * monitor. The fixture sets a fixed layout of two monitors before each test and clears it
 * afterwards. Handles say nothing by themselves, so Index turns one back into a place in the
 * layout by way of its rectangle.
 */
#include <gtest/gtest.h>

#include "platform/win/metrics.h"
#include "platform/win/monitor.h"

namespace {

// Two monitors side by side, the second larger and to the right of the primary.
const RECT kMonitors[] = {{0, 0, 1024, 768}, {1024, 0, 2944, 1080}};

class MonitorTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetMonitors(kMonitors); }
  void TearDown() override { platform::SetMonitors({}); }
  // Gives -1 when the handle has no info, as for a null monitor, and -2 when its rectangle is not
  // in the layout. Left and right are enough to tell these two monitors apart.
  static int Index(HMONITOR monitor) {
    MONITORINFO info{sizeof(MONITORINFO), {}, {}, 0};
    if (!GetMonitorInfoW(monitor, &info)) return -1;
    for (int i = 0; i < 2; ++i) {
      if (info.rcMonitor.left == kMonitors[i].left && info.rcMonitor.right == kMonitors[i].right) return i;
    }
    return -2;
  }
};

TEST_F(MonitorTest, ARectangleBelongsToTheMonitorItOverlapsMostElseToItsFallback) {
  struct Case {
    RECT rect;
    DWORD flags;
    int monitor;  // -1: no monitor
  } const cases[] = {
      {{10, 10, 100, 100}, MONITOR_DEFAULTTONULL, 0},
      {{2000, 500, 2100, 600}, MONITOR_DEFAULTTONULL, 1},
      {{1000, 10, 1100, 100}, MONITOR_DEFAULTTONULL, 1},          // 24 px on the first, 76 on the second
      {{1000, 700, 1040, 900}, MONITOR_DEFAULTTONULL, 1},         // below the primary's bottom edge
      {{3000, 100, 3100, 200}, MONITOR_DEFAULTTONULL, -1},        // right of everything
      {{3000, 100, 3100, 200}, MONITOR_DEFAULTTOPRIMARY, 0},
      {{3000, 100, 3100, 200}, MONITOR_DEFAULTTONEAREST, 1},
      {{100, 900, 200, 1000}, MONITOR_DEFAULTTONEAREST, 0},       // under the primary, 132 px away
      {{-500, -500, -400, -400}, MONITOR_DEFAULTTONEAREST, 0},
  };
  // Overlap is measured by area. The rectangle from (1000, 700) to (1040, 900) has 24 * 68 = 1632
  // pixels on the first monitor and 16 * 200 = 3200 on the second, so the second wins.
  for (const Case& c : cases) {
    EXPECT_EQ(Index(MonitorFromRect(&c.rect, c.flags)), c.monitor)
        << c.rect.left << "," << c.rect.top << " flags " << c.flags;
  }
  EXPECT_EQ(MonitorFromWindow(nullptr, MONITOR_DEFAULTTONULL), nullptr);
  // A null window has no rectangle, so the fallback flag decides, and nearest gives the primary.
  EXPECT_EQ(Index(MonitorFromWindow(nullptr, MONITOR_DEFAULTTONEAREST)), 0);
}

TEST_F(MonitorTest, TheInfoGivesTheWholeMonitorAndMarksThePrimary) {
  EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 2);
  const RECT onSecond{2000, 10, 2010, 20};
  MONITORINFO info{sizeof(MONITORINFO), {}, {}, 0};
  ASSERT_TRUE(GetMonitorInfoW(MonitorFromRect(&onSecond, MONITOR_DEFAULTTONULL), &info));
  EXPECT_EQ(info.rcMonitor.right, 2944);
  EXPECT_EQ(info.rcMonitor.bottom, 1080);
  EXPECT_EQ(info.dwFlags, 0u);
  ASSERT_TRUE(GetMonitorInfoW(MonitorFromRect(&onSecond, MONITOR_DEFAULTTONULL), &info));
  // One byte short of the structure is enough to be refused.
  MONITORINFO small{sizeof(MONITORINFO) - 1, {}, {}, 0};
  EXPECT_FALSE(GetMonitorInfoW(MonitorFromRect(&onSecond, MONITOR_DEFAULTTONULL), &small));
  EXPECT_FALSE(GetMonitorInfoW(reinterpret_cast<HMONITOR>(7), &info));

  // Back to none: one monitor of the screen size, the primary.
  const RECT empty[] = {{5, 5, 5, 9}};
  platform::SetMonitors(empty);
  EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 1);
  // The fallback is needed because this rectangle was placed for the second monitor, which no
  // longer exists.
  ASSERT_TRUE(GetMonitorInfoW(MonitorFromRect(&onSecond, MONITOR_DEFAULTTONEAREST), &info));
  EXPECT_EQ(info.rcMonitor.right, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(info.dwFlags, MONITORINFOF_PRIMARY);
}

}  // namespace
