// The screen as the system metrics describe it: its size and the number of monitors. A program
// that shows windows on a display (the X presenter) sets them from that display; without one the
// screen is 1024 x 768 on one monitor.
//
// Thread: any (the values are atomic).
#pragma once

#include "platform/win/wintypes.h"

inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CXVSCROLL = 2;  // a vertical scroll bar's width: 16
inline constexpr int SM_CYHSCROLL = 3;  // a horizontal scroll bar's height: 16
inline constexpr int SM_CXICON = 11;  // the large window icon: 32 x 32
inline constexpr int SM_CYICON = 12;
inline constexpr int SM_CXSMICON = 49;  // the small window icon: 16 x 16
inline constexpr int SM_CYSMICON = 50;
inline constexpr int SM_CMONITORS = 80;

// The metric, 0 for one the layer does not know.
int GetSystemMetrics(int index);

namespace platform {
// Sets the screen size (ignored unless both are positive) and the monitor count (at least 1).
void SetScreenMetrics(int width, int height, int monitors);
}  // namespace platform
