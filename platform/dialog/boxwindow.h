// What the windowed boxes share of their top-level window: the class registration and the plain
// face painted behind the controls. UI thread only.
#pragma once

#include "platform/win/window.h"

namespace platform {

// Registers the box class once per process (a class already registered counts as success), with
// the arrow cursor. False when the registration fails.
bool RegisterBoxWindowClass(const WCHAR* className, WNDPROC procedure);

// Answers WM_PAINT: fills the invalid part with the button face colour.
void PaintBoxFace(HWND window);

}  // namespace platform
