// The X11 presenter: shows the window layer's top-level windows on an X display and feeds the
// display's input back into the window layer.
//
// Every visible top-level window gets an X window of its position and size (WS_POPUP windows
// override-redirect, so menus and popups appear where they are put and are not decorated by a
// window manager). What a window paints reaches its X window through the window layer's present
// hook (the changed rectangle of the backing surface, copied with XPutImage); an expose copies the
// exposed part again. A window's icons (its own, else its class's) are its X window's
// _NET_WM_ICON, sent again when WM_SETICON changes them; its title is its names (windowname.h),
// sent again when WM_SETTEXT changes it. Buttons, motion, the wheel (buttons 4
// and 5, WHEEL_DELTA a notch), keys (keysyms as VK codes), focus, a move or resize by the window
// manager and a close request become the window layer's input (the Inject functions,
// SetWindowPos, WM_CLOSE; an X window destroyed by another client closes its window too). The
// current cursor (SetCursor) is shown as the matching X cursor, sent at once when it changes on
// the UI thread. Text and file lists dragged from other X clients are dropped through the window
// layer's drop entry point (XdndTarget). The display's screen size and monitors reach the window
// layer when the presenter opens and again whenever the server tells of a change (monitors.h).
//
// Threads: opened, used and closed on the UI thread, whose message waits end when the X connection
// has input (a watcher thread only polls the connection's descriptor; every Xlib call is made on
// the UI thread). The control itself never opens a presenter: a host program that shows windows
// does, so the control keeps working with no display.
//
// Bad input from the display (an event for an unknown window, a failed request) is logged to
// stderr and dropped.
#pragma once

#include <memory>

#include "platform/win/wintypes.h"

class X11Presenter {
 public:
  // Connects to displayName (null: $DISPLAY) and shows the top-level windows that exist and those
  // made later. Null, with the reason on stderr, when the display cannot be opened.
  static std::unique_ptr<X11Presenter> Open(const char* displayName);
  ~X11Presenter();
  X11Presenter(const X11Presenter&) = delete;
  X11Presenter& operator=(const X11Presenter&) = delete;

  // The X window showing a top-level window (0 when it is not shown).
  unsigned long XWindowOf(HWND topLevel) const;
  // Sends what is buffered to the server and waits until it has handled it.
  void Sync();

  struct Impl;

 private:
  explicit X11Presenter(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};
