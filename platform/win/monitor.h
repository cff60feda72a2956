// The monitors of the screen, as the window layer knows them: each one's rectangle in screen
// coordinates, the first one the primary. A program that shows windows on a display (the X
// presenter) sets them from that display; without one there is one monitor covering the screen
// size of the system metrics. Setting them also sets the metrics' monitor count.
//
// Thread: any (the list is guarded). A monitor handle stays valid until the list is set again.
#pragma once

#include <span>

#include "platform/win/wintypes.h"

struct HMONITOR__;
using HMONITOR = HMONITOR__*;

inline constexpr DWORD MONITOR_DEFAULTTONULL = 0;
inline constexpr DWORD MONITOR_DEFAULTTOPRIMARY = 1;
inline constexpr DWORD MONITOR_DEFAULTTONEAREST = 2;
inline constexpr DWORD MONITORINFOF_PRIMARY = 1;

struct MONITORINFO {
  DWORD cbSize;
  RECT rcMonitor;  // the whole monitor
  RECT rcWork;     // the part windows are placed in (the whole monitor here: no task bars)
  DWORD dwFlags;   // MONITORINFOF_PRIMARY for the primary monitor
};

// The monitor that the rectangle overlaps most; when it overlaps none: null, the primary or the
// nearest one (by the distance between the rectangles), as flags says.
HMONITOR MonitorFromRect(const RECT* rect, DWORD flags);
// The same for a window's rectangle on the screen; for no window, the flags' fallback.
HMONITOR MonitorFromWindow(HWND window, DWORD flags);
// FALSE for an unknown handle or a cbSize below the record's size.
BOOL GetMonitorInfoW(HMONITOR monitor, MONITORINFO* info);

namespace platform {
// Sets the monitors (empty rectangles are left out; none left: one monitor covering the screen
// size) and the metrics' monitor count.
void SetMonitors(std::span<const RECT> monitors);
}  // namespace platform
