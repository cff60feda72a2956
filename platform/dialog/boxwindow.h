// What the windowed boxes share of their top-level window: the class registration, the plain
// face painted behind the controls, the place on screen and the modal loop. UI thread only.
#pragma once

#include <functional>

#include "platform/win/window.h"

namespace platform {

// Registers the box class once per process (a class already registered counts as success), with
// the arrow cursor. False when the registration fails.
bool RegisterBoxWindowClass(const WCHAR* className, WNDPROC procedure);

// What a box's window procedure leaves to the shared handling: WM_PAINT fills the invalid part
// with the button face colour, WM_ERASEBKGND erases nothing (1), Tab on the box itself focuses its
// first (Shift+Tab its last) tab stop, the rest goes to DefWindowProcW.
LRESULT DefBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The top left corner of a box of the size: centred on the owner's window, else near the top left
// of the screen.
POINT BoxPosition(HWND owner, int width, int height);

// The box's modal loop: dispatches the thread's messages until `decided` holds or the box is
// gone, then destroys the box if it still exists. A key press (WM_KEYDOWN) aimed at the box or
// one of its children goes first to `takeKey`, which returns true when it took the key (the
// message is then not dispatched). A WM_QUIT ends the loop and is posted again for the caller's
// loop.
void RunBoxModalLoop(HWND box, const std::function<bool()>& decided, const std::function<bool(WPARAM key)>& takeKey);

}  // namespace platform
