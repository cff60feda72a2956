// Keysyms of the X keyboard as the window layer's virtual key codes.
#pragma once

#include "platform/win/wintypes.h"

// The VK code of an X keysym (letters as 'A'..'Z' whatever their case, digits as '0'..'9', the
// keypad's digits and operators as VK_NUMPAD0.., VK_MULTIPLY..); 0 for a keysym without one.
UINT VirtualKeyFromKeysym(unsigned long keysym);
