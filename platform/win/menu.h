// Popup menus: a tree of items (commands with ids, separators, submenus; checked and greyed
// states; right-to-left popups) and its tracking.
//
// A menu is known by its handle; like window handles, menu handles are never reused, so a
// destroyed menu's handle fails with ERROR_INVALID_MENU_HANDLE. A submenu attached with MF_POPUP
// belongs to its parent from then on: DestroyMenu of the parent destroys it too.
//
// Tracking (TrackPopupMenu, TrackPopupMenuEx) runs on the owner window's thread: the popup is
// shown as a WS_POPUP top-level window of the window layer, drawn by the layer itself (the
// display's presenter shows such windows above the others), and a nested message loop runs until
// an item is chosen or the menu is cancelled. That loop dispatches every other message (timers,
// posted messages, paints), so the owner keeps working while the menu is open. While it runs the
// menu has the mouse capture and takes every key press:
//   - moving over an item highlights it, over a submenu item opens the submenu;
//   - releasing the left button (also the right one with TPM_RIGHTBUTTON) over an enabled
//     command chooses it; pressing a button outside every open popup cancels;
//   - Up/Down move the highlight, Right (Left in a right-to-left popup) opens the highlighted
//     submenu, Left (Right) or Escape closes the deepest popup (Escape on the first cancels),
//     Return chooses or opens the highlighted item;
//   - WM_QUIT (posted again), EndMenu, losing the capture or the owner going away cancel.
// A popup taller than the screen is cut to the screen's height and scrolls its items between an
// up and a down arrow at its top and bottom (greyed at the end they point to): resting the
// pointer on an arrow scrolls an item every 60 ms, a press on it one item, a wheel notch three;
// Up and Down scroll the highlighted item into view. Scrolling closes the popup's submenus.
// A chooser (tests) can decide instead of input: see SetMenuChooser.
//
// Thread: a menu may be built on any thread but is used by one thread at a time; tracking runs
// on the calling thread, which must own the owner window. One menu is tracked at a time.
#pragma once

#include <cstddef>

#include "platform/win/wintypes.h"

inline constexpr UINT WM_COMMAND = 0x0111;

// AppendMenuW, EnableMenuItem, CheckMenuItem and GetMenuState flags.
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_UNCHECKED = 0x0000;
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_SEPARATOR = 0x0800;

// MENUITEMINFOW members.
inline constexpr UINT MIIM_STATE = 0x0001;
inline constexpr UINT MIIM_ID = 0x0002;
inline constexpr UINT MIIM_SUBMENU = 0x0004;
inline constexpr UINT MIIM_TYPE = 0x0010;  // fType and the text together
inline constexpr UINT MIIM_STRING = 0x0040;
inline constexpr UINT MIIM_FTYPE = 0x0100;
inline constexpr UINT MFT_STRING = 0x0000;
inline constexpr UINT MFT_SEPARATOR = 0x0800;
// On a popup's first item: the whole popup is laid out right to left.
inline constexpr UINT MFT_RIGHTORDER = 0x2000;
inline constexpr UINT MFT_RIGHTJUSTIFY = 0x4000;
inline constexpr UINT MFS_ENABLED = 0x0000;
inline constexpr UINT MFS_GRAYED = 0x0003;
inline constexpr UINT MFS_DISABLED = MFS_GRAYED;
inline constexpr UINT MFS_CHECKED = 0x0008;

// TrackPopupMenu(Ex) flags.
inline constexpr UINT TPM_LEFTBUTTON = 0x0000;
inline constexpr UINT TPM_LEFTALIGN = 0x0000;
inline constexpr UINT TPM_TOPALIGN = 0x0000;
inline constexpr UINT TPM_RIGHTBUTTON = 0x0002;
inline constexpr UINT TPM_CENTERALIGN = 0x0004;
inline constexpr UINT TPM_RIGHTALIGN = 0x0008;
inline constexpr UINT TPM_VCENTERALIGN = 0x0010;
inline constexpr UINT TPM_BOTTOMALIGN = 0x0020;
inline constexpr UINT TPM_NONOTIFY = 0x0080;
inline constexpr UINT TPM_RETURNCMD = 0x0100;
inline constexpr UINT TPM_LAYOUTRTL = 0x8000;

inline constexpr DWORD ERROR_INVALID_MENU_HANDLE = 1401;
inline constexpr DWORD ERROR_POPUP_ALREADY_ACTIVE = 1446;

struct MENUITEMINFOW {
  UINT cbSize;
  UINT fMask;
  UINT fType;
  UINT fState;
  UINT wID;
  HMENU hSubMenu;
  void* hbmpChecked;    // not supported
  void* hbmpUnchecked;  // not supported
  DWORD_PTR dwItemData; // not supported
  LPWSTR dwTypeData;    // the text: a buffer of cch units on Get, a terminated text on Set
  UINT cch;
  void* hbmpItem;       // not supported
};

struct TPMPARAMS {
  UINT cbSize;
  RECT rcExclude;  // accepted, not used
};

// ---- Building -------------------------------------------------------------------------------
HMENU CreatePopupMenu();
HMENU CreateMenu();
// Destroys the menu and every submenu attached to it. FALSE with ERROR_INVALID_MENU_HANDLE.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
// Appends an item: a separator (MF_SEPARATOR), a submenu (MF_POPUP, idOrSubmenu the HMENU, which
// the menu then owns; a menu can be attached once) or a command (idOrSubmenu its 16-bit id),
// with MF_GRAYED/MF_DISABLED and MF_CHECKED as its state. Null text counts as empty.
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idOrSubmenu, LPCWSTR text);
// Sets MF_ENABLED/MF_GRAYED/MF_DISABLED of an item (MF_BYCOMMAND: the first item with that id,
// searched through the submenus too; MF_BYPOSITION: the item at that position). Returns the
// previous state (MF_GRAYED|MF_DISABLED bits), or -1 when there is no such item.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);
// Sets MF_CHECKED/MF_UNCHECKED; returns the previous check (MF_CHECKED or 0), -1 for no item.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
// The item's MF_ flags (type and state), -1 (as UINT) for no item.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
// -1 for an invalid menu.
int GetMenuItemCount(HMENU menu);
// The command id at a position: -1 (as UINT) for a submenu, 0 for a separator, -1 for none.
UINT GetMenuItemID(HMENU menu, int position);
HMENU GetSubMenu(HMENU menu, int position);
// Copies the item's text (up to capacity - 1 units and a 0); returns the number of units copied,
// or the text's length when text is null; 0 for no item.
int GetMenuStringW(HMENU menu, UINT item, LPWSTR text, int capacity, UINT flags);
// byPosition FALSE: item is a command id. fMask picks the members read or written; MIIM_STRING
// (or MIIM_TYPE) on Get copies at most cch - 1 units and sets cch to the text's length.
BOOL GetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFOW* info);
BOOL SetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFOW* info);

// ---- Tracking -------------------------------------------------------------------------------
// Shows the popup at (x, y) in screen coordinates (TPM_RIGHTALIGN/TPM_LAYOUTRTL: x is its right
// edge, TPM_BOTTOMALIGN: y its bottom) and tracks it. Popups are kept on the screen
// (GetSystemMetrics): one that would pass an edge moves inside, and a submenu that does not fit
// beside its parent opens on the parent's other side. With TPM_RETURNCMD the result is the chosen
// command id, 0 when cancelled; otherwise the choice is posted to the owner as WM_COMMAND (wParam
// the id, lParam 0) and the result is TRUE when something was chosen. FALSE (0) with
// ERROR_INVALID_MENU_HANDLE, ERROR_INVALID_WINDOW_HANDLE, ERROR_ACCESS_DENIED (owner of another
// thread) or ERROR_POPUP_ALREADY_ACTIVE.
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const TPMPARAMS* params);
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);
// Cancels the menu being tracked (from a timer or a posted message during tracking).
BOOL EndMenu();

// ---- Tests ----------------------------------------------------------------------------------
// The popup window of the menu being tracked at a depth (0 the first popup, 1 its open submenu,
// ...), null when none.
HWND GetTrackedMenuWindow(int depth);
// Decides tracked menus without input. Called on the tracking thread whenever the tracking loop
// has no message left to dispatch, with the tracked menu and its first popup window (shown and
// painted by then). Returns the command id to choose (one that is not an enabled command of the
// tree counts as a cancel), 0 to cancel, or kMenuKeepTracking to wait for the next message or
// input. Process-wide; null returns to real input. Returns the previous chooser.
inline constexpr UINT_PTR kMenuKeepTracking = ~UINT_PTR{0};
using MenuChooser = UINT_PTR (*)(HMENU menu, HWND menuWindow, void* context);
MenuChooser SetMenuChooser(MenuChooser chooser, void* context);

// Leak checks (tests).
std::size_t GetLiveMenuCount();
