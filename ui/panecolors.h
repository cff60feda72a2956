// The process-wide colours of the screens' bars and lists, as the host last set them. New screens
// and lists take them when they are made; the tab container's SetColor changes them. UI thread.
#pragma once

#include "platform/win/wintypes.h"

namespace PaneColors {
inline COLORREF Splitter = 0x00DD9300;    // red 0, green 147, blue 221
inline COLORREF ListHeader = 0x00DDE2E4;  // red 228, green 226, blue 221
inline COLORREF ListBorder = 0x00C8C8C8;  // red, green and blue 200
}  // namespace PaneColors
