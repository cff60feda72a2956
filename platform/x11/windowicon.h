// A window's icons as the window manager reads them: the _NET_WM_ICON property, a list of
// pictures, each its width, its height and then its pixels row by row from the top as straight
// (not premultiplied) ARGB, one cardinal each.
#pragma once

#include <vector>

#include "platform/win/icon.h"

// The property's cardinals (unsigned long: what Xlib takes for 32-bit properties) for the icons,
// null and repeated ones left out; empty when no icon is live.
std::vector<unsigned long> NetWmIconCardinals(const std::vector<HICON>& icons);
