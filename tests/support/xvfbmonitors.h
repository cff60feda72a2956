// Monitors on a test's X server, set and deleted through RandR as another client of the server
// would (a server's own monitor covering the screen cannot be taken away).
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include "platform/win/wintypes.h"

// Sets the monitor of the name on the rectangle (screen coordinates), primary or not, and waits
// until the server has handled it.
inline void SetXMonitor(Display* display, const char* name, const RECT& place, bool primary) {
  XRRMonitorInfo* info = XRRAllocateMonitor(display, 0);
  info->name = XInternAtom(display, name, False);
  info->primary = primary ? True : False;
  info->automatic = False;
  info->x = place.left;
  info->y = place.top;
  info->width = place.right - place.left;
  info->height = place.bottom - place.top;
  info->mwidth = info->width / 4;
  info->mheight = info->height / 4;
  XRRSetMonitor(display, DefaultRootWindow(display), info);
  XRRFreeMonitors(info);
  XSync(display, False);
}

// Deletes the monitor of the name and waits until the server has handled it.
inline void DeleteXMonitor(Display* display, const char* name) {
  XRRDeleteMonitor(display, DefaultRootWindow(display), XInternAtom(display, name, False));
  XSync(display, False);
}
