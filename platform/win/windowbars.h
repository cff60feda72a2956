// The scroll bars of a window made with WS_VSCROLL or WS_HSCROLL: scroll bar widgets that the
// window layer owns and keeps along the window's right and bottom edges, outside its client area.
// The layer places them; the widget set draws them and sends their requests to the window
// itself with lParam 0. Internal to platform/win.
#pragma once

#include "platform/win/widgets.h"

namespace winkernel {

// Made by the widget set when the window is created: a vertical or horizontal bar child of owner,
// null when it cannot be made (the window then has no such bar).
HWND CreateOwnScrollBar(HWND owner, bool vertical);
// The window's own bar (SB_HORZ or SB_VERT), shown or not; null when it has none.
HWND GetOwnScrollBar(HWND window, int bar);
// The window is another window's own bar.
bool IsOwnScrollBar(HWND window);
// Shows or hides the window's own bar (its style bit follows); when the client area changes size
// the window is repainted and receives WM_SIZE.
void ShowOwnScrollBar(HWND window, int bar, bool show);

}  // namespace winkernel
