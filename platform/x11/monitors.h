// The display's monitors for the window layer: their rectangles (RandR monitors, the primary
// first) and the screen size go into the system metrics and the window layer's monitor list, and
// again whenever the server tells of a change of the screen or its monitors.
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

// Asks the server to report changes of the screen and its monitors: RandR's screen, output and
// CRTC changes, and the root window's own configure events (which servers also send when a
// monitor is set or deleted). Returns RandR's event base; -1 without RandR (then only the root's
// configure events come).
int WatchScreenChanges(Display* display);
// For an event that tells of such a change: brings Xlib's screen size up to date, publishes the
// screen again and returns true. False, doing nothing, for any other event.
bool FollowScreenChange(Display* display, int randrEventBase, XEvent& event);

}  // namespace x11
