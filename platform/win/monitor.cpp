/*
 * Keeps a guarded list of monitor rectangles and answers which one a rectangle or window belongs
 * to. Each query works on its own copy of the list from Monitors(), so the lock is not held while
 * areas and gaps are compared. MonitorFromWindow reduces to MonitorFromRect, whose handle encodes
 * a list index that GetMonitorInfoW decodes again.
 */
#include "platform/win/monitor.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <mutex>
#include <vector>

#include "platform/win/metrics.h"
#include "platform/win/window.h"

namespace {

std::mutex g_lock;
std::vector<RECT> g_monitors;  // empty: one monitor of the metrics' screen size

std::vector<RECT> Monitors() {
  std::lock_guard<std::mutex> hold(g_lock);
  if (!g_monitors.empty()) return g_monitors;
  return {RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}};
}

// Handles are the monitor's index plus one.
HMONITOR HandleOf(std::size_t index) { return reinterpret_cast<HMONITOR>(static_cast<std::uintptr_t>(index + 1)); }

// The shared area, computed in 64 bits. {0,0,100,100} and {90,50,200,200} share 10 x 50 = 500; a
// negative width or height means they are apart, and testing both keeps two negatives from
// multiplying to a positive area.
std::int64_t Overlap(const RECT& a, const RECT& b) {
  const std::int64_t width = std::int64_t{std::min(a.right, b.right)} - std::max(a.left, b.left);
  const std::int64_t height = std::int64_t{std::min(a.bottom, b.bottom)} - std::max(a.top, b.top);
  return width > 0 && height > 0 ? width * height : 0;
}

// The squared gap between two rectangles (0 when they touch or overlap).
std::int64_t Gap(const RECT& a, const RECT& b) {
  // At most one of the two differences is positive; 0 stands for overlap on that axis. Gaps of 30
  // across and 40 down give 2500, and the root is not needed to compare distances.
  const std::int64_t dx = std::max<std::int64_t>({0, std::int64_t{b.left} - a.right, std::int64_t{a.left} - b.right});
  const std::int64_t dy = std::max<std::int64_t>({0, std::int64_t{b.top} - a.bottom, std::int64_t{a.top} - b.bottom});
  return dx * dx + dy * dy;
}

}  // namespace

HMONITOR MonitorFromRect(const RECT* rect, DWORD flags) {
  const std::vector<RECT> monitors = Monitors();
  if (rect != nullptr) {
    std::size_t best = monitors.size();
    std::int64_t most = 0;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
      // The strict comparison lets the lower index win a tie, and an area of 0 never counts as a
      // match.
      if (const std::int64_t area = Overlap(*rect, monitors[i]); area > most) {
        most = area;
        best = i;
      }
    }
    if (best < monitors.size()) return HandleOf(best);
    if (flags == MONITOR_DEFAULTTONEAREST) {
      std::int64_t nearest = std::numeric_limits<std::int64_t>::max();
      for (std::size_t i = 0; i < monitors.size(); ++i) {
        if (const std::int64_t gap = Gap(*rect, monitors[i]); gap < nearest) {
          nearest = gap;
          best = i;
        }
      }
      return HandleOf(best);
    }
  }
  // Also reached for a null rectangle, where even MONITOR_DEFAULTTONEAREST gives the primary
  // because there is nothing to measure from.
  return flags == MONITOR_DEFAULTTONULL ? nullptr : HandleOf(0);
}

HMONITOR MonitorFromWindow(HWND window, DWORD flags) {
  RECT place{};
  if (window == nullptr || !GetWindowRect(window, &place)) return MonitorFromRect(nullptr, flags);
  // A window without size still lies somewhere: it counts as one pixel.
  place.right = std::max(place.right, place.left + 1);
  place.bottom = std::max(place.bottom, place.top + 1);
  return MonitorFromRect(&place, flags);
}

BOOL GetMonitorInfoW(HMONITOR monitor, MONITORINFO* info) {
  if (info == nullptr || info->cbSize < sizeof(MONITORINFO) || monitor == nullptr) return FALSE;
  const std::vector<RECT> monitors = Monitors();
  // Null was refused above, so subtracting one cannot wrap; a handle from a longer, earlier list
  // fails the range check below.
  const auto index = reinterpret_cast<std::uintptr_t>(monitor) - 1;
  if (index >= monitors.size()) return FALSE;
  info->rcMonitor = monitors[index];
  info->rcWork = monitors[index];
  info->dwFlags = index == 0 ? MONITORINFOF_PRIMARY : 0;
  return TRUE;
}

namespace platform {

void SetMonitors(std::span<const RECT> monitors) {
  std::vector<RECT> kept;
  for (const RECT& r : monitors) {
    if (r.right > r.left && r.bottom > r.top) kept.push_back(r);
  }
  // Counted before kept is moved from; an empty list still stands for one monitor.
  const int count = static_cast<int>(std::max<std::size_t>(kept.size(), 1));
  {
    std::lock_guard<std::mutex> hold(g_lock);
    g_monitors = std::move(kept);
  }
  SetScreenMetrics(0, 0, count);  // the size stays; only the count changes
}

}  // namespace platform
