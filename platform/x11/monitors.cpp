/*
 * Keeps the window layer's screen size and monitor list in step with the X server.
 * WatchScreenChanges subscribes once and returns the event base that FollowScreenChange needs to
 * recognise RandR events; each recognised event publishes everything afresh.
 */
#include "platform/x11/monitors.h"

#include <X11/extensions/Xrandr.h>

#include "platform/win/metrics.h"
#include "platform/win/monitor.h"

namespace x11 {

std::vector<RECT> ReadMonitors(Display* display) {
  std::vector<RECT> monitors;
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  // XRRGetMonitors needs RandR 1.5, so a 1.4 server yields an empty list here.
  if (!XRRQueryExtension(display, &eventBase, &errorBase) || !XRRQueryVersion(display, &major, &minor) ||
      major < 1 || (major == 1 && minor < 5)) {
    return monitors;
  }
  int count = 0;
  XRRMonitorInfo* listed = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
  if (listed == nullptr) return monitors;
  for (int i = 0; i < count; ++i) {
    const XRRMonitorInfo& m = listed[i];
    const RECT place{m.x, m.y, m.x + m.width, m.y + m.height};
    if (m.primary) {
      // The others keep the server's order: A, B (primary), C becomes B, A, C.
      monitors.insert(monitors.begin(), place);
    } else {
      monitors.push_back(place);
    }
  }
  XRRFreeMonitors(listed);
  return monitors;
}

void PublishScreen(Display* display) {
  const int screen = DefaultScreen(display);
  const std::vector<RECT> monitors = ReadMonitors(display);
  platform::SetScreenMetrics(DisplayWidth(display, screen), DisplayHeight(display, screen), 1);
  platform::SetMonitors(monitors);
}

int WatchScreenChanges(Display* display) {
  const Window root = DefaultRootWindow(display);
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, root, &attributes);
  // XSelectInput replaces this client's whole mask for the window, so the events already selected
  // on the root are carried over.
  XSelectInput(display, root, attributes.your_event_mask | StructureNotifyMask);
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  if (!XRRQueryExtension(display, &eventBase, &errorBase) || !XRRQueryVersion(display, &major, &minor)) return -1;
  int mask = RRScreenChangeNotifyMask;
  // Output and CRTC notifications exist from RandR 1.2 on; a 1.1 server is asked for screen
  // changes only.
  if (major > 1 || minor >= 2) mask |= RROutputChangeNotifyMask | RRCrtcChangeNotifyMask;
  XRRSelectInput(display, root, mask);
  return eventBase;
}

bool FollowScreenChange(Display* display, int randrEventBase, XEvent& event) {
  const bool rootConfigured = event.type == ConfigureNotify && event.xconfigure.window == DefaultRootWindow(display);
  const bool randr = randrEventBase >= 0 && (event.type == randrEventBase + RRScreenChangeNotify ||
                                             event.type == randrEventBase + RRNotify);
  if (!rootConfigured && !randr) return false;
  // Must come before publishing: DisplayWidth and DisplayHeight return sizes cached by Xlib, which
  // this call refreshes from the event.
  XRRUpdateConfiguration(&event);
  PublishScreen(display);
  return true;
}

}  // namespace x11
