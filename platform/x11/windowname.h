// A window's title as X window managers read it. WM_NAME and WM_ICON_NAME hold it in an encoding
// every client knows: Latin-1 (type STRING) when each character has a Latin-1 byte, else
// COMPOUND_TEXT; _NET_WM_NAME and _NET_WM_ICON_NAME hold it exactly as UTF8_STRING, which
// current window managers prefer.
#pragma once

#include <string_view>

struct _XDisplay;

// Sets the four names of window. A character no compound text can carry shows as the
// encoder's default in the old names only.
void SetXWindowName(_XDisplay* display, unsigned long window, std::u16string_view title);
