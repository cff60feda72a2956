// The display's monitors for the window layer: their rectangles (RandR monitors, the primary
// first) and the screen size go into the system metrics and the window layer's monitor list.
// A server without RandR 1.5 monitors counts as one monitor covering its screen.
//
// Thread: the thread that owns the display connection.
#pragma once

#include <X11/Xlib.h>

#include <vector>

#include "platform/win/wintypes.h"

namespace x11 {

// The display's monitors, the primary one first; empty when the server lists none.
std::vector<RECT> ReadMonitors(Display* display);
// Sets the window layer's screen size and monitors from the display.
void PublishScreen(Display* display);

}  // namespace x11
