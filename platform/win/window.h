// Window classes, windows, per-thread message queues and timers.
//
// Each thread gets its own message queue on first use (creating a window or a timer, reading or
// waiting for messages). A window belongs to the thread that created it; its procedure runs only
// on that thread, from DispatchMessageW or SendMessageW. A handler may run a nested message loop
// (GetMessageW/PeekMessageW/DispatchMessageW, MsgWaitForMultipleObjects, PumpMessagesUntil).
//
// Retrieval order of a queue: posted messages (window and thread messages, oldest first), then
// WM_QUIT once PostQuitMessage was called and no posted message waits, then WM_TIMER of the
// timer that fell due first. A timer's WM_TIMER is made at retrieval, so it never waits behind
// a posted message and at most one per timer is pending however many periods have passed; when
// it is removed, the timer's next due time is one period after the removal.
//
// Thread safety
//   Any thread:   PostMessageW, PostThreadMessageW, IsWindow, GetWindowThreadProcessId,
//                 RegisterClassW, GetClassInfoW, UnregisterClassW, Get/SetWindowLongPtrW,
//                 the leak counters.
//   Owner thread (the window's, or the caller's own queue): CreateWindowExW (the caller becomes
//                 the owner), DestroyWindow, SendMessageW, SetTimer, KillTimer, GetMessageW,
//                 PeekMessageW, DispatchMessageW, PostQuitMessage, MsgWaitForMultipleObjects,
//                 the pump helpers, SetDiscardedMessageHook. From another thread these fail with
//                 ERROR_ACCESS_DENIED (SendMessageW across threads is not supported).
//
// Handles of windows, like kernel handles, are never reused: a destroyed window's handle fails
// with ERROR_INVALID_WINDOW_HANDLE.
//
// Payloads: a message in a queue carries whatever its sender put in wParam/lParam. A failed post
// leaves it with the sender; a message still queued when its window is destroyed goes to the
// window's discarded-message hook; a message already taken from the queue belongs to whoever took
// it (DispatchMessageW of a message whose window has gone since returns 0 and calls nothing).
// Thread messages still queued when a thread ends are dropped.
//
// Child windows, geometry and painting: a window created with WS_CHILD lives inside its parent's
// client area, at a position in the parent's client coordinates; any other window is top-level,
// positioned in screen coordinates. A window has no frame: its client area is the whole window,
// less the scroll bars of a window made with WS_VSCROLL or WS_HSCROLL (widgets.h), which lie
// along its right and bottom edges. Client and window coordinates have the same origin.
// Each top-level window owns one backing surface (a colour bitmap of its size, made on first
// paint), on which the DCs of the window and of all its children draw; the presenter of the
// display (platform/x11) or a test reads the pixels back from it (GetWindowSurface) and is told
// what changed (SetWindowPresentHook). InvalidateRect merges rectangles into the window's update
// region; a queue reports WM_PAINT for a window with a non-empty update region after its posted
// messages and before its timers, until BeginPaint (or DefWindowProcW, or the end of the
// dispatch) validates it.
//
// Input: the presenter (or a test) feeds the mouse and the keyboard through the Inject functions
// below, which post the window messages to the window under the pointer (the capture window while
// there is one) and to the focus window. Capture and focus are per process (one UI thread).
//
// Popup menus are in platform/win/menu.h.
// Not there: z-order between siblings (the later-created sibling is on top),
// TranslateMessage's character messages, disabled windows, non-client areas other than the scroll
// bars (the corner square between two bars is not drawn, and presses on it reach the window with
// a point outside its client area).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/win/wintypes.h"

struct HRGN__;
using HRGN = HRGN__*;
struct HBITMAP__;
using HBITMAP = HBITMAP__*;

using WNDPROC = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
using TIMERPROC = void (*)(HWND window, UINT message, UINT_PTR timerId, DWORD tickCount);

inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_CONTEXTMENU = 0x007B;
inline constexpr UINT WM_GETICON = 0x007F;
inline constexpr UINT WM_SETICON = 0x0080;
inline constexpr UINT WM_NCCREATE = 0x0081;
inline constexpr UINT WM_NCDESTROY = 0x0082;
inline constexpr UINT WM_GETDLGCODE = 0x0087;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;
inline constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
inline constexpr UINT WM_MOUSEWHEEL = 0x020A;
inline constexpr UINT WM_CAPTURECHANGED = 0x0215;
inline constexpr UINT WM_APP = 0x8000;

// Window styles.
inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
inline constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
// Frame styles: accepted and kept; the layer draws no frame (the display's window manager may).
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
// Class styles: CS_DBLCLKS turns a second press soon after the first into a double click.
inline constexpr UINT CS_VREDRAW = 0x0001;
inline constexpr UINT CS_HREDRAW = 0x0002;
inline constexpr UINT CS_DBLCLKS = 0x0008;

// Mouse and key state (wParam of mouse messages).
inline constexpr WPARAM MK_LBUTTON = 0x0001;
inline constexpr WPARAM MK_RBUTTON = 0x0002;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;
inline constexpr WPARAM MK_MBUTTON = 0x0010;
inline constexpr int WHEEL_DELTA = 120;
inline constexpr int HTCLIENT = 1;
inline constexpr LRESULT DLGC_WANTARROWS = 0x0001;
inline constexpr LRESULT DLGC_WANTTAB = 0x0002;
inline constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
inline constexpr WPARAM SIZE_RESTORED = 0;

// Virtual key codes.
inline constexpr UINT VK_BACK = 0x08;
inline constexpr UINT VK_TAB = 0x09;
inline constexpr UINT VK_RETURN = 0x0D;
inline constexpr UINT VK_SHIFT = 0x10;
inline constexpr UINT VK_CONTROL = 0x11;
inline constexpr UINT VK_MENU = 0x12;
inline constexpr UINT VK_PAUSE = 0x13;
inline constexpr UINT VK_CAPITAL = 0x14;
inline constexpr UINT VK_ESCAPE = 0x1B;
inline constexpr UINT VK_SPACE = 0x20;
inline constexpr UINT VK_PRIOR = 0x21;
inline constexpr UINT VK_NEXT = 0x22;
inline constexpr UINT VK_END = 0x23;
inline constexpr UINT VK_HOME = 0x24;
inline constexpr UINT VK_LEFT = 0x25;
inline constexpr UINT VK_UP = 0x26;
inline constexpr UINT VK_RIGHT = 0x27;
inline constexpr UINT VK_DOWN = 0x28;
inline constexpr UINT VK_INSERT = 0x2D;
inline constexpr UINT VK_DELETE = 0x2E;
inline constexpr UINT VK_NUMPAD0 = 0x60;
inline constexpr UINT VK_MULTIPLY = 0x6A;
inline constexpr UINT VK_ADD = 0x6B;
inline constexpr UINT VK_SEPARATOR = 0x6C;
inline constexpr UINT VK_SUBTRACT = 0x6D;
inline constexpr UINT VK_DECIMAL = 0x6E;
inline constexpr UINT VK_DIVIDE = 0x6F;
inline constexpr UINT VK_F1 = 0x70;
inline constexpr UINT VK_F12 = 0x7B;
inline constexpr UINT VK_OEM_PLUS = 0xBB;
inline constexpr UINT VK_OEM_COMMA = 0xBC;
inline constexpr UINT VK_OEM_MINUS = 0xBD;
inline constexpr UINT VK_OEM_PERIOD = 0xBE;

// Packing of message parameters; coordinates are signed 16-bit halves.
constexpr WORD LOWORD(std::uintptr_t value) { return static_cast<WORD>(value & 0xFFFF); }
constexpr WORD HIWORD(std::uintptr_t value) { return static_cast<WORD>((value >> 16) & 0xFFFF); }
constexpr LPARAM MAKELPARAM(int low, int high) {
  return static_cast<LPARAM>(static_cast<std::uint32_t>(static_cast<WORD>(low)) |
                             (static_cast<std::uint32_t>(static_cast<WORD>(high)) << 16));
}
constexpr WPARAM MAKEWPARAM(int low, int high) { return static_cast<WPARAM>(static_cast<std::uint32_t>(MAKELPARAM(low, high))); }
constexpr int GET_X_LPARAM(LPARAM value) { return static_cast<short>(LOWORD(static_cast<std::uintptr_t>(value))); }
constexpr int GET_Y_LPARAM(LPARAM value) { return static_cast<short>(HIWORD(static_cast<std::uintptr_t>(value))); }
constexpr int GET_WHEEL_DELTA_WPARAM(WPARAM value) { return static_cast<short>(HIWORD(value)); }
constexpr WORD GET_KEYSTATE_WPARAM(WPARAM value) { return LOWORD(value); }

struct WNDCLASSW {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCWSTR lpszMenuName;
  LPCWSTR lpszClassName;
};

// The class with its small icon as well; cbSize must be sizeof(WNDCLASSEXW).
struct WNDCLASSEXW {
  UINT cbSize;
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCWSTR lpszMenuName;
  LPCWSTR lpszClassName;
  HICON hIconSm;
};

// wParam of WM_SETICON and WM_GETICON.
inline constexpr WPARAM ICON_SMALL = 0;
inline constexpr WPARAM ICON_BIG = 1;

// lParam of WM_NCCREATE and WM_CREATE; valid during those calls only.
struct CREATESTRUCTW {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCWSTR lpszName;
  LPCWSTR lpszClass;
  DWORD dwExStyle;
};

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};

// ---- Classes ------------------------------------------------------------------------------
// A class is known by its module instance and its name (compared without regard to ASCII case).
// The class extra bytes and window extra bytes are not supported (must be 0).
// Returns a nonzero atom; 0 with ERROR_CLASS_ALREADY_EXISTS, ERROR_INVALID_PARAMETER.
ATOM RegisterClassW(const WNDCLASSW* windowClass);
// As RegisterClassW, keeping the small icon too (the class only borrows both icons: they must
// outlive it). ERROR_INVALID_PARAMETER also for a wrong cbSize.
ATOM RegisterClassExW(const WNDCLASSEXW* windowClass);
// Fills windowClass (name pointer: the caller's) and returns TRUE when the class exists, else
// FALSE with ERROR_CLASS_DOES_NOT_EXIST.
BOOL GetClassInfoW(HINSTANCE instance, LPCWSTR className, WNDCLASSW* windowClass);
// FALSE with ERROR_CLASS_DOES_NOT_EXIST, or ERROR_CLASS_HAS_WINDOWS while windows of it live.
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance);

// ---- Windows ------------------------------------------------------------------------------
// Sends WM_NCCREATE (FALSE fails the creation) and WM_CREATE (-1 fails it) with a
// CREATESTRUCTW; on failure the window is destroyed again (WM_NCDESTROY) and null returned.
// The class is the module's own (registered with that instance), else the system's of that name
// (registered without one, like the widgets). The parent is kept but not used yet; no window is
// ever shown.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
// From then on posts to the window fail. Its timers are killed, the messages still queued for
// it are handed to its discarded-message hook (or dropped without one), then it receives
// WM_DESTROY and WM_NCDESTROY, and its handle becomes invalid.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
// The owner thread's id (0 for an invalid window); processId, when given, gets the process id.
DWORD GetWindowThreadProcessId(HWND window, DWORD* processId);

// Screen to client coordinates of a window and back (a child's client area lies at its position
// in its parent's client area). FALSE for an invalid window.
BOOL ScreenToClient(HWND window, POINT* point);
BOOL ClientToScreen(HWND window, POINT* point);

// The default handling: WM_NCCREATE TRUE; WM_CLOSE destroys the window; WM_PAINT validates
// (BeginPaint/EndPaint); WM_ERASEBKGND fills the update area with the class brush (1) or does
// nothing without one (0); WM_SETCURSOR asks the parent first, then sets the class cursor over the
// client area (TRUE when a cursor was set); WM_RBUTTONUP sends WM_CONTEXTMENU (wParam the window,
// lParam the pointer in screen coordinates); WM_CONTEXTMENU and WM_MOUSEWHEEL of a child go on to
// its parent; WM_SETTEXT replaces the title (lParam the text, null empty; TRUE), WM_GETTEXT copies
// it like GetWindowTextW (wParam the capacity, lParam the buffer), WM_GETTEXTLENGTH its length;
// WM_SETICON sets the window's own ICON_SMALL or ICON_BIG icon (lParam, borrowed; null clears it)
// and returns the one it had, WM_GETICON returns it (0 for another wParam); everything else 0.
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// ---- Geometry -----------------------------------------------------------------------------
HWND GetParent(HWND window);
// TRUE when child is a descendant (child, grandchild, ...) of parent.
BOOL IsChild(HWND parent, HWND child);
// (0, 0, width, height) of the client area: the window less its own scroll bars.
BOOL GetClientRect(HWND window, RECT* rect);
// The window's rectangle in screen coordinates.
BOOL GetWindowRect(HWND window, RECT* rect);
inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOREDRAW = 0x0008;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;
// Moves and sizes the window (position in the parent's client coordinates, or in screen
// coordinates for a top-level window). A move sends WM_MOVE (lParam the new position), a change
// of size WM_SIZE (SIZE_RESTORED, lParam the client area's width and height) and invalidates the
// whole window; the
// area it left in the parent is invalidated too. A top-level window's surface follows its size
// (what was drawn is kept where it still fits). insertAfter is ignored (no z-order).
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOW = 5;
// Sets or clears WS_VISIBLE (WM_SHOWWINDOW is sent on a change); returns whether it was visible.
BOOL ShowWindow(HWND window, int command);
// The window and all its ancestors have WS_VISIBLE.
BOOL IsWindowVisible(HWND window);
// The window region (window coordinates): only its inside is drawn and receives the mouse. The
// layer takes ownership of region (null removes the region). Returns nonzero on success.
int SetWindowRgn(HWND window, HRGN region, BOOL redraw);
// The deepest visible window under a point of a top-level window's client area (the window
// itself when no child holds it); point comes back in that window's client coordinates.
HWND ChildWindowFromPointDeep(HWND topLevel, POINT* point);

// ---- Painting -----------------------------------------------------------------------------
struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;  // the background still needs erasing (WM_ERASEBKGND returned 0)
  RECT rcPaint; // the bounding box of the area to paint, client coordinates
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
};
// Adds a rectangle (client coordinates; null: the whole client area) to the update region.
// erase TRUE makes the next BeginPaint send WM_ERASEBKGND. Any thread.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
// Adds a region (client coordinates) to the update region. Any thread.
BOOL InvalidateRgn(HWND window, HRGN region, BOOL erase);
// Removes a rectangle (null: all) from the update region.
BOOL ValidateRect(HWND window, const RECT* rect);
// The bounding box of the update region (client coordinates); FALSE when it is empty.
BOOL GetUpdateRect(HWND window, RECT* rect, BOOL erase);
inline constexpr UINT RDW_INVALIDATE = 0x0001;
inline constexpr UINT RDW_ERASE = 0x0004;
inline constexpr UINT RDW_ALLCHILDREN = 0x0080;
inline constexpr UINT RDW_UPDATENOW = 0x0100;
// RDW_INVALIDATE (with RDW_ERASE) the rectangle or region (both null: the whole window),
// RDW_ALLCHILDREN also every descendant, RDW_UPDATENOW then paints at once (UpdateWindow).
BOOL RedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags);
// Sends WM_PAINT now when the update region is not empty (and to every descendant that needs it).
BOOL UpdateWindow(HWND window);
// Starts painting: the update region is taken (and validated), WM_ERASEBKGND is sent when erasing
// was asked for, and the returned DC draws in client coordinates, clipped to the part of the
// update region that is visible (inside the window region and every ancestor; without the visible
// children when the window has WS_CLIPCHILDREN). Null when the window cannot be painted (hidden,
// empty, or no surface could be made).
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
// Ends painting; the presenter is told about rcPaint.
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
// A DC of the window's visible client area (no update region involved); null window: a memory
// DC compatible with the display. Every DC from GetDC goes back through ReleaseDC, which tells
// the presenter that the window's area changed.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
// The backing surface of a top-level window (or of a child's top-level window) and where the
// window's client area lies on it; null before the first paint. Owned by the window layer, valid
// until the window is resized or destroyed.
HBITMAP GetWindowSurface(HWND window, POINT* originOnSurface);
// Called on the painting thread after EndPaint or ReleaseDC of the top-level window or any of its
// children, with the changed area in the top-level window's client coordinates. One per window.
using WindowPresentHook = void (*)(HWND topLevel, const RECT& changed, void* context);
BOOL SetWindowPresentHook(HWND topLevel, WindowPresentHook hook, void* context);
// The icons a top-level window shows: its own (WM_SETICON), else its class's; a missing small
// icon is the large one and the other way round. FALSE for an invalid window.
BOOL GetShownWindowIcons(HWND window, HICON* big, HICON* small);

// ---- Capture and focus ---------------------------------------------------------------------
// The window that gets every mouse message until ReleaseCapture; returns the previous one.
// A window that loses the capture (to another window, by ReleaseCapture or being destroyed)
// receives WM_CAPTURECHANGED (lParam the new capture window).
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();
// Moves the keyboard focus: WM_KILLFOCUS (wParam the new focus) to the old window, then
// WM_SETFOCUS (wParam the old focus) to the new one. Null takes the focus away. Returns the
// previous focus window.
HWND SetFocus(HWND window);
HWND GetFocus();

// ---- Input from the display (the presenter and tests) ----------------------------------------
// A mouse message (WM_MOUSEMOVE, WM_?BUTTONDOWN/UP) at a point of the top-level window's client
// area, with the MK_ state in keys. The pointer position (GetCursorPos) is updated; the target
// is the capture window, else the deepest visible window under the point. Without capture, a
// move or press first sends WM_SETCURSOR (wParam the target, lParam HTCLIENT and the message) to
// the target. A second press of the same button within 500 ms and 4 pixels on a window whose
// class has CS_DBLCLKS becomes a double click. The message is posted with the point in the
// target's client coordinates. FALSE when nothing takes it.
BOOL InjectMouseInput(HWND topLevel, UINT message, WPARAM keys, POINT clientPoint);
// A wheel turn of delta (WHEEL_DELTA per notch, positive away from the user): WM_MOUSEWHEEL to
// the capture window or the window under the point, wParam keys and delta, lParam the point in
// screen coordinates.
BOOL InjectMouseWheel(HWND topLevel, int delta, WPARAM keys, POINT clientPoint);
// WM_KEYDOWN/WM_KEYUP (or the SYS forms) with a virtual key to the focus window when it is the
// top-level window or one of its children, else to the top-level window.
BOOL InjectKeyInput(HWND topLevel, UINT message, UINT virtualKey, LPARAM flags);
// The display gave the top-level window the keyboard focus (true) or took it (false): the focus
// goes back to the window inside it that had it last (else the top-level window), or away.
void InjectFocusChange(HWND topLevel, bool focused);
// The display took the keyboard from the top-level window while keys may be held: their releases
// go to another window. GetKeyState of the window's thread reads every key up from the messages
// retrieved after this point of its queue on (keys pressed after it count again).
void InjectKeysReleased(HWND topLevel);

inline constexpr int GWLP_WNDPROC = -4;
inline constexpr int GWLP_HINSTANCE = -6;
inline constexpr int GWLP_ID = -12;
inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;
inline constexpr int GWLP_USERDATA = -21;
// The indexes above; others fail with ERROR_INVALID_INDEX. Set returns the previous value.
LONG_PTR GetWindowLongPtrW(HWND window, int index);
LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value);

// Receives, on the destroying thread, each message that was still queued for a window when it
// was destroyed, so that the owner frees what the message carries. One hook per window; null
// removes it.
using DiscardedMessageHook = void (*)(const MSG& message, void* context);
BOOL SetDiscardedMessageHook(HWND window, DiscardedMessageHook hook, void* context);

// ---- Messages -----------------------------------------------------------------------------
// Queues a message for the window's owner thread. FALSE with ERROR_INVALID_WINDOW_HANDLE when the
// window is gone or being destroyed: the sender still owns whatever the message carries.
// A null window posts a thread message to the calling thread.
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// FALSE with ERROR_INVALID_THREAD_ID when that thread has no message queue.
BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
// The calling thread's queue reports WM_QUIT (wParam exitCode) once no posted message waits.
void PostQuitMessage(int exitCode);
// Calls the window procedure at once on the window's own thread.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Filters: window null takes messages of every window and thread messages; a window takes only
// its own. min and max both 0 take every message, else messages from min to max (WM_QUIT is
// always taken).
// Waits for a message: >0 for a message, 0 for WM_QUIT, -1 on error.
BOOL GetMessageW(MSG* message, HWND window, UINT filterMin, UINT filterMax);
inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;
inline constexpr UINT PM_NOYIELD = 0x0002;  // accepted, no effect
// Does not wait. TRUE when a message was found; with PM_NOREMOVE it stays queued.
BOOL PeekMessageW(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);
// No keyboard input yet: always FALSE.
BOOL TranslateMessage(const MSG* message);
// Calls the message's window procedure (or a WM_TIMER's TIMERPROC) and returns its result; 0 for
// thread messages and for a window that is gone.
LRESULT DispatchMessageW(const MSG* message);

// ---- Timers -------------------------------------------------------------------------------
inline constexpr UINT USER_TIMER_MINIMUM = 10;
// Periods below USER_TIMER_MINIMUM are raised to it. With a window: (window, id) names the timer,
// setting it again restarts it with the new period; returns id (1 for id 0, which is a timer
// like any other). Without a window: a new thread timer whose nonzero id is returned. 0 on failure.
// A TIMERPROC, when given, is called by DispatchMessageW instead of the window procedure.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC timerProc);
// FALSE with ERROR_INVALID_PARAMETER when no such timer exists. A WM_TIMER not yet removed from
// the queue disappears with the timer.
BOOL KillTimer(HWND window, UINT_PTR id);

// ---- Waiting ------------------------------------------------------------------------------
inline constexpr DWORD QS_ALLINPUT = 0x04FF;
inline constexpr DWORD QS_ALLPOSTMESSAGE = 0x0100;
inline constexpr DWORD QS_POSTMESSAGE = 0x0008;
inline constexpr DWORD QS_TIMER = 0x0010;
// Waits until one of the handles is signalled (WAIT_OBJECT_0 + index, lowest first), or the
// calling thread's queue holds a message that GetMessageW would take now (WAIT_OBJECT_0 + count:
// a posted message, WM_QUIT or a due timer, including ones that were already there), or the time
// runs out (WAIT_TIMEOUT). count may be 0. waitAll TRUE is not supported (WAIT_FAILED with
// ERROR_NOT_SUPPORTED). The wake mask is accepted; every kind of message wakes.
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds,
                                DWORD wakeMask);

// ---- Pump helpers (tests and the host program) ---------------------------------------------
// Dispatches the calling thread's messages until done() holds (checked before waiting, after
// each message and every 20 ms while no message comes) or timeoutMs have passed (INFINITE: no
// limit). Returns whether done() held.
// A WM_QUIT met on the way is posted again (PostQuitMessage) and ends the pump with false.
bool PumpMessagesUntil(const std::function<bool()>& done, DWORD timeoutMs);
// Dispatches messages for the given time.
void PumpMessagesFor(DWORD milliseconds);
// Dispatches the messages that are available now, without waiting; returns their number.
std::size_t PumpAvailableMessages();

// ---- The display's side (the presenter) -----------------------------------------------------
// What happened to a top-level window, told to the observer on the window's thread: kCreated
// after WM_CREATE, kShown/kHidden after WM_SHOWWINDOW, kMoved after WM_MOVE/WM_SIZE, kIconChanged
// after WM_SETICON (through DefWindowProcW) gave it another icon of its own, kTitleChanged after
// WM_SETTEXT (through DefWindowProcW, so also SetWindowTextW) gave it another title, kDestroyed
// before WM_DESTROY (the handle is still valid then).
enum class TopLevelChange { kCreated, kShown, kHidden, kMoved, kIconChanged, kTitleChanged, kDestroyed };
using TopLevelWindowObserver = void (*)(HWND topLevel, TopLevelChange change, void* context);
// One observer per process (null removes it); returns the previous one.
TopLevelWindowObserver SetTopLevelWindowObserver(TopLevelWindowObserver observer, void* context);
// The live top-level windows, in creation order.
std::vector<HWND> GetTopLevelWindows();
// The window's title: copies up to capacity - 1 units and a terminating 0; returns the count.
int GetWindowTextW(HWND window, LPWSTR text, int capacity);

// Input from outside the queue (the display connection) for the calling thread's queue: once
// SignalThreadInput marks it ready, the next GetMessageW, PeekMessageW or message wait of that
// thread ends its wait and calls pull (on the thread, outside the layer's lock, never nested in
// itself), which feeds the input through the Inject functions. Null pull removes the source.
using ThreadInputPull = void (*)(void* context);
BOOL SetThreadInputSource(ThreadInputPull pull, void* context);
// Any thread: marks the thread's input ready and wakes its wait. FALSE when the thread has no
// queue or no input source.
BOOL SignalThreadInput(DWORD threadId);
// Input read from the display (on the thread that owns its windows), routed when the thread
// retrieves it, as the system's own input is: deliver (one of the Inject calls) runs in
// GetMessageW or PeekMessageW once no posted message their filter admits is waiting, one piece
// after another in order, before WM_PAINT and timers. So the moves and the release after a press
// go to the window that took the capture on the press, and keys after a click to the window the
// click focused. FALSE for an empty deliver.
BOOL PostDisplayInput(std::function<void()> deliver);

// ---- Leak checks (tests) -------------------------------------------------------------------
std::size_t GetLiveWindowCount();
std::size_t GetActiveTimerCount();
