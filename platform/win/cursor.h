// Mouse cursors and the pointer position.
//
// A cursor handle names either a standard cursor (IDC_ARROW, IDC_HAND, IDC_CROSS, ...) or a
// cursor resource of the module. Like the system's shared cursors, handles from LoadCursorW live
// as long as the process and are never destroyed; loading the same cursor twice gives the same
// handle. Nothing here draws: the presenter of the top-level windows reads the current cursor
// (GetCursor, CursorResourceId, StandardCursorId) and shows it: at once when the cursor changes on
// its own thread (SetCursorChangeObserver), else when it next pulls the display's input, which a
// changed cursor asks for (SignalThreadInput); and it feeds the pointer position (SetCursorPos)
// from the display's input.
//
// Threads: the current cursor is per process and, like the pointer position, read and written on
// the UI thread (atomics make reads from the presenter's thread safe). The change observer is set
// and removed on the thread it serves.
#pragma once

#include "platform/win/resource.h"
#include "platform/win/wintypes.h"

inline const WCHAR* const IDC_ARROW = MAKEINTRESOURCEW(32512);
inline const WCHAR* const IDC_IBEAM = MAKEINTRESOURCEW(32513);
inline const WCHAR* const IDC_WAIT = MAKEINTRESOURCEW(32514);
inline const WCHAR* const IDC_CROSS = MAKEINTRESOURCEW(32515);
inline const WCHAR* const IDC_SIZENWSE = MAKEINTRESOURCEW(32642);
inline const WCHAR* const IDC_SIZENESW = MAKEINTRESOURCEW(32643);
inline const WCHAR* const IDC_SIZEWE = MAKEINTRESOURCEW(32644);
inline const WCHAR* const IDC_SIZENS = MAKEINTRESOURCEW(32645);
inline const WCHAR* const IDC_SIZEALL = MAKEINTRESOURCEW(32646);
inline const WCHAR* const IDC_HAND = MAKEINTRESOURCEW(32649);

// instance null: a standard cursor by its IDC_ id; otherwise the module's cursor resource of
// that id (RT_GROUP_CURSOR). Null when there is no such cursor (names given as text are not
// supported).
HCURSOR LoadCursorW(HINSTANCE instance, const WCHAR* name);
// Makes the cursor current (null: no cursor shown) and returns the previous one.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// What a handle names: the resource id of a module cursor, or the IDC_ id of a standard cursor;
// 0 for anything else.
int CursorResourceId(HCURSOR cursor);
int StandardCursorId(HCURSOR cursor);

// The display's side: observer is called on the calling thread, from SetCursor, each time a
// SetCursor on that thread changes the current cursor (GetCursor gives the new one), so the
// cursor is shown before the thread goes on, also into work that retrieves no messages. A change
// on another thread signals that thread's input instead. One observer per process (null removes
// it); returns the previous one.
using CursorChangeObserver = void (*)(void* context);
CursorChangeObserver SetCursorChangeObserver(CursorChangeObserver observer, void* context);

// The pointer in screen coordinates: the last position the presenter reported (0, 0 at start).
BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(int x, int y);
