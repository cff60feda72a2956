// The keyboard state of the window layer (window.cpp), for the keys whose meaning depends on a
// held key, such as Shift+Tab.
#pragma once

// Whether a key is down as the calling thread's retrieved messages leave it: negative (the high
// bit set) while it is down. Kept from the key messages GetMessageW and PeekMessageW (PM_REMOVE)
// take from the queue, so a handler reads the state at the time of its own message, not of input
// that came later.
short GetKeyState(int virtualKey);
