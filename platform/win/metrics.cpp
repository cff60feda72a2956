/*
 * Answers metric queries from three process-wide atomics, which a display may replace, and from
 * fixed icon and scroll bar sizes.
 */
#include "platform/win/metrics.h"

#include <algorithm>
#include <atomic>

namespace {

std::atomic<int> g_width{1024};
std::atomic<int> g_height{768};
std::atomic<int> g_monitors{1};

}  // namespace

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN: return g_width.load();
    case SM_CYSCREEN: return g_height.load();
    case SM_CMONITORS: return g_monitors.load();
    case SM_CXICON:
    case SM_CYICON: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return 16;
    default: return 0;
  }
}

namespace platform {

void SetScreenMetrics(int width, int height, int monitors) {
  // A size of 0 x 0 leaves the stored size alone, so SetScreenMetrics(0, 0, 2) changes just the
  // monitor count.
  if (width > 0 && height > 0) {
    g_width = width;
    g_height = height;
  }
  g_monitors = std::max(monitors, 1);
}

}  // namespace platform
