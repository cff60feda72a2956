// The full-screen window: the control's tabs shown on the whole screen. A borderless top-level
// window holds a second control, which takes over the owner control's tab container (Attach), so
// the same tabs and screens paint and take input there; Escape, or the map's leave-full-screen
// command, closes the window (message WM_USER + 1 to it) and gives the container back. One
// full-screen window at most per process.
//
// The second control is embedded in place through a minimal container (Ax::CEmbedActiveX).
//
// UI thread only. Closing pumps the thread's queue once; a close message for another window, or
// when none is open, is ignored.
#pragma once

#include "platform/win/wintypes.h"

class CDrovikan;

namespace FullScreen {

inline constexpr UINT kCloseMessage = 0x0400 + 1;  // WM_USER + 1

// Opens the window for the owner control, whose control window owns it. False, leaving no window
// behind, when one is open already or a step fails (window failures are logged).
bool CreateFullScreenWnd(HWND ownerWindow, CDrovikan* owner);
// Asks the open full-screen window to close; nothing when none is open.
void CloseFullScreen();
// Closes the window at once when owner opened it (the owner is going away).
void CloseForOwner(CDrovikan* owner);
// The control that opened the open full-screen window; null when none is open.
CDrovikan* GetOwnerControl();
// The map pane's full-screen commands open and close the window through these functions.
void InstallPaneHooks();
// The open full-screen window; null when none is open.
HWND GetWindow();

}  // namespace FullScreen
