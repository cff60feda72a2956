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
// Not there yet (the window record keeps its parent, style, rectangle and title so these can be
// added to it): child window lists and z-order, showing and hiding, moving and sizing messages,
// invalidation and WM_PAINT, input and focus, TranslateMessage's character messages, menus.
#pragma once

#include <cstddef>
#include <functional>

#include "platform/win/wintypes.h"

using WNDPROC = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
using TIMERPROC = void (*)(HWND window, UINT message, UINT_PTR timerId, DWORD tickCount);

inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_NCCREATE = 0x0081;
inline constexpr UINT WM_NCDESTROY = 0x0082;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_APP = 0x8000;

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
// Fills windowClass (name pointer: the caller's) and returns TRUE when the class exists, else
// FALSE with ERROR_CLASS_DOES_NOT_EXIST.
BOOL GetClassInfoW(HINSTANCE instance, LPCWSTR className, WNDCLASSW* windowClass);
// FALSE with ERROR_CLASS_DOES_NOT_EXIST, or ERROR_CLASS_HAS_WINDOWS while windows of it live.
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance);

// ---- Windows ------------------------------------------------------------------------------
// Sends WM_NCCREATE (FALSE fails the creation) and WM_CREATE (-1 fails it) with a
// CREATESTRUCTW; on failure the window is destroyed again (WM_NCDESTROY) and null returned.
// The parent is kept but not used yet; no window is ever shown.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
// From then on posts to the window fail. Its timers are killed, the messages still queued for
// it are handed to its discarded-message hook (or dropped without one), then it receives
// WM_DESTROY and WM_NCDESTROY, and its handle becomes invalid.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
// The owner thread's id (0 for an invalid window); processId, when given, gets the process id.
DWORD GetWindowThreadProcessId(HWND window, DWORD* processId);

// Screen to client coordinates of a window and back: a window's client area starts at the
// position it was created with (windows do not move yet). FALSE for an invalid window.
BOOL ScreenToClient(HWND window, POINT* point);
BOOL ClientToScreen(HWND window, POINT* point);

// The default handling: WM_NCCREATE TRUE, WM_CLOSE destroys the window, everything else 0.
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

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
// Dispatches the calling thread's messages until done() holds (checked before waiting and after
// each message) or timeoutMs have passed (INFINITE: no limit). Returns whether done() held.
// A WM_QUIT met on the way is posted again (PostQuitMessage) and ends the pump with false.
bool PumpMessagesUntil(const std::function<bool()>& done, DWORD timeoutMs);
// Dispatches messages for the given time.
void PumpMessagesFor(DWORD milliseconds);
// Dispatches the messages that are available now, without waiting; returns their number.
std::size_t PumpAvailableMessages();

// ---- Leak checks (tests) -------------------------------------------------------------------
std::size_t GetLiveWindowCount();
std::size_t GetActiveTimerCount();
