// The small widget set of the window layer: static text, edit, push and radio buttons, the
// drop-down list combo box, the up-down arrows and the report list view. Each is a window class
// (registered by RegisterWidgetClasses with a null module instance) whose procedure keeps the
// widget's state, paints it with the drawing layer into the top-level window's surface and tells
// its parent what the user did:
//   WM_COMMAND  wParam MAKEWPARAM(control id, code), lParam the control: EN_CHANGE (an edit's text
//               changed, by typing or by WM_SETTEXT), BN_CLICKED, CBN_SELCHANGE (chosen by the
//               user, not by CB_SETCURSEL), CBN_DROPDOWN, CBN_CLOSEUP.
//   WM_NOTIFY   lParam an NMHDR-headed record valid during the call: UDN_DELTAPOS (NMUPDOWN; a
//               nonzero answer refuses the step), LVN_ITEMCHANGED (NMLISTVIEW), LVN_ITEMACTIVATE
//               (NMITEMACTIVATE on a double click or Enter).
//   WM_CTLCOLORSTATIC  wParam the DC, lParam the static: the parent's brush (not owned) fills the
//               static's background; 0 leaves the button face.
//
// A disabled widget (EnableWindow FALSE, WS_DISABLED) draws greyed and ignores mouse and keys.
// Texts are UTF-16 and taken as they are typed. A widget's state is freed with its window.
//
// Thread: the UI thread, like the windows themselves.
#pragma once

#include <cstdint>

#include "platform/win/menu.h"  // WM_COMMAND
#include "platform/win/window.h"

// ---- Messages shared by the widgets ----------------------------------------------------------
inline constexpr UINT WM_ENABLE = 0x000A;
inline constexpr UINT WM_SETFONT = 0x0030;
inline constexpr UINT WM_GETFONT = 0x0031;
inline constexpr UINT WM_NOTIFY = 0x004E;
inline constexpr UINT WM_CTLCOLORSTATIC = 0x0138;

inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;
inline constexpr DWORD WS_VSCROLL = 0x00200000;
inline constexpr DWORD WS_HSCROLL = 0x00100000;
inline constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
inline constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
inline constexpr DWORD WS_EX_TOPMOST = 0x00000008;

struct NMHDR {
  HWND hwndFrom;
  UINT_PTR idFrom;
  INT code;
};

// ---- Class names ----------------------------------------------------------------------------
inline constexpr const WCHAR* kStaticClass = u"STATIC";
inline constexpr const WCHAR* kEditClass = u"EDIT";
inline constexpr const WCHAR* kButtonClass = u"BUTTON";
inline constexpr const WCHAR* kComboBoxClass = u"COMBOBOX";
inline constexpr const WCHAR* kUpDownClass = u"msctls_updown32";
inline constexpr const WCHAR* kListViewClass = u"SysListView32";

inline constexpr const WCHAR* kScrollBarClass = u"SCROLLBAR";

// Registers the widget classes once per process (later calls do nothing). TRUE when they exist.
BOOL RegisterWidgetClasses();

// ---- Window text and state -----------------------------------------------------------------
// WM_SETTEXT / WM_GETTEXTLENGTH through the window's procedure. A widget keeps its text as the
// window's title too, so GetWindowTextW (window.h) reads what the widget shows, typed or set.
BOOL SetWindowTextW(HWND window, const WCHAR* text);
int GetWindowTextLengthW(HWND window);
// Sets or clears WS_DISABLED, sends WM_ENABLE and repaints; a disabled window that has the focus
// loses it. Returns TRUE when the window was disabled before.
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);
// The control id (GWLP_ID) and the child of parent with that id (null when none).
int GetDlgCtrlID(HWND window);
HWND GetDlgItem(HWND parent, int id);

// Tab and Shift+Tab: moves the focus from the widget to the next (previous) tab stop among its
// siblings, in creation order and round; from a window with widgets inside, to its first (last)
// one. A tab stop is a visible, enabled widget with WS_TABSTOP; of a radio group only the checked
// button. Every widget does this with its own Tab key. FALSE when there is no stop to go to.
BOOL MoveFocusToNextTabStop(HWND from, BOOL previous);

// A typed character from the display: WM_CHAR to the focus window when it is the top-level window
// or one of its children, else to the top-level window. FALSE when nothing takes it.
BOOL InjectCharInput(HWND topLevel, WCHAR character);

// ---- Static ---------------------------------------------------------------------------------
inline constexpr DWORD SS_LEFT = 0x0000;
inline constexpr DWORD SS_CENTER = 0x0001;
inline constexpr DWORD SS_RIGHT = 0x0002;

// ---- Edit -----------------------------------------------------------------------------------
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;
inline constexpr DWORD ES_NUMBER = 0x2000;
inline constexpr WORD EN_CHANGE = 0x0300;
inline constexpr UINT EM_GETSEL = 0x00B0;
inline constexpr UINT EM_SETSEL = 0x00B1;         // wParam caret position (the selection is a caret)
inline constexpr UINT EM_SETLIMITTEXT = 0x00C5;   // wParam the most units the user may type (0: no limit)
inline constexpr UINT EM_GETLIMITTEXT = 0x00D5;

// ---- Buttons --------------------------------------------------------------------------------
inline constexpr DWORD BS_PUSHBUTTON = 0x0000;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
inline constexpr DWORD BS_AUTORADIOBUTTON = 0x0009;
inline constexpr DWORD BS_TYPEMASK = 0x000F;
inline constexpr DWORD BS_FLAT = 0x8000;
inline constexpr WORD BN_CLICKED = 0;
inline constexpr UINT BM_GETCHECK = 0x00F0;
inline constexpr UINT BM_SETCHECK = 0x00F1;
inline constexpr UINT BM_CLICK = 0x00F5;
inline constexpr WPARAM BST_UNCHECKED = 0;
inline constexpr WPARAM BST_CHECKED = 1;
// An auto radio button checks itself when clicked and unchecks the auto radio buttons of its
// group: its siblings from the nearest WS_GROUP one before it (in creation order) up to the next.

// ---- Combo box (drop-down list) -------------------------------------------------------------
// The field is one text row high; the height given at creation is the height of the dropped
// list, a WS_POPUP top-level window below the field that holds the mouse capture while open.
inline constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
inline constexpr DWORD CBS_AUTOHSCROLL = 0x0040;
inline constexpr DWORD CBS_SORT = 0x0100;
inline constexpr WORD CBN_SELCHANGE = 1;
inline constexpr WORD CBN_DROPDOWN = 7;
inline constexpr WORD CBN_CLOSEUP = 8;
inline constexpr UINT VK_F4 = 0x73;  // opens and closes the dropped list
inline constexpr UINT CB_ADDSTRING = 0x0143;       // lParam text; the new index (sorted with CBS_SORT)
inline constexpr UINT CB_DELETESTRING = 0x0144;
inline constexpr UINT CB_GETCOUNT = 0x0146;
inline constexpr UINT CB_GETCURSEL = 0x0147;
inline constexpr UINT CB_GETLBTEXT = 0x0148;       // wParam index, lParam buffer (room for the text + 1)
inline constexpr UINT CB_GETLBTEXTLEN = 0x0149;
inline constexpr UINT CB_RESETCONTENT = 0x014B;
inline constexpr UINT CB_SETCURSEL = 0x014E;       // -1 chooses nothing
inline constexpr UINT CB_SHOWDROPDOWN = 0x014F;
inline constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
inline constexpr LRESULT CB_ERR = -1;

// The dropped list of a combo box (null while closed).
HWND GetComboDropList(HWND comboBox);

// ---- Scroll bar ----------------------------------------------------------------------------
// A track between two arrow buttons with a thumb in it: top to bottom with SBS_VERT, else left to
// right. The bar keeps a range (nMin..nMax), a page and a position between nMin and
// nMax - (page - 1), and tells its parent what the user asks, with the bar as lParam: WM_VSCROLL
// from a vertical bar, WM_HSCROLL from a horizontal one, wParam MAKEWPARAM(code, position):
//   - a press on an arrow: SB_LINEUP / SB_LINEDOWN (left, right), on the track before or after
//     the thumb: SB_PAGEUP / SB_PAGEDOWN; held, the request repeats (after 400 ms, then every
//     50 ms; a page request only while the thumb has not reached the pointer);
//   - dragging the thumb: SB_THUMBTRACK for each move with the position under the pointer (in
//     the high word, cut to 16 bits; GetScrollInfo SIF_TRACKPOS gives it whole), at the release
//     SB_THUMBPOSITION;
//   - every press ends with SB_ENDSCROLL at its release.
// The bar moves its thumb only when told (SetScrollInfo), except while the thumb is dragged, when
// it shows it under the pointer. The wheel over the bar goes to the parent. A bar with nothing to
// scroll (a page that covers the range) draws without its thumb; with SIF_DISABLENOSCROLL, or
// disabled (EnableWindow), it draws greyed and takes no input.
//
// A window made with WS_VSCROLL (WS_HSCROLL) has a bar of its own along its right (bottom) edge,
// SM_CXVSCROLL (SM_CYHSCROLL) thick, inside its window rectangle and outside its client area
// (GetClientRect, painting and the mouse inside it leave the bar out). SB_VERT (SB_HORZ) names it
// in SetScrollInfo and GetScrollInfo; its requests come to the window itself as WM_VSCROLL
// (WM_HSCROLL) with lParam 0. Setting the range or page so that there is nothing to scroll hides
// the bar, and its room joins the client area (WM_SIZE), unless SIF_DISABLENOSCROLL keeps it
// shown and disabled; a range or page to scroll shows it again. It goes with its window.
inline constexpr DWORD SBS_HORZ = 0x0000;
inline constexpr DWORD SBS_VERT = 0x0001;
inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;
inline constexpr int SB_CTL = 2;  // a scroll bar window itself
inline constexpr int SB_LINEUP = 0;
inline constexpr int SB_LINELEFT = 0;
inline constexpr int SB_LINEDOWN = 1;
inline constexpr int SB_LINERIGHT = 1;
inline constexpr int SB_PAGEUP = 2;
inline constexpr int SB_PAGELEFT = 2;
inline constexpr int SB_PAGEDOWN = 3;
inline constexpr int SB_PAGERIGHT = 3;
inline constexpr int SB_THUMBPOSITION = 4;
inline constexpr int SB_THUMBTRACK = 5;
inline constexpr int SB_TOP = 6;
inline constexpr int SB_BOTTOM = 7;
inline constexpr int SB_ENDSCROLL = 8;
inline constexpr UINT SIF_RANGE = 0x0001;
inline constexpr UINT SIF_PAGE = 0x0002;
inline constexpr UINT SIF_POS = 0x0004;
inline constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
inline constexpr UINT SIF_TRACKPOS = 0x0010;
inline constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
inline constexpr UINT SBM_SETSCROLLINFO = 0x00E9;  // wParam redraw, lParam SCROLLINFO; the position
inline constexpr UINT SBM_GETSCROLLINFO = 0x00EA;  // lParam SCROLLINFO (fMask picks)
struct SCROLLINFO {
  UINT cbSize;
  UINT fMask;
  int nMin;
  int nMax;
  UINT nPage;
  int nPos;
  int nTrackPos;  // while the thumb is dragged, its position; else the position
};
// The state of a scroll bar window (bar SB_CTL) or of a window's own bar (SB_VERT, SB_HORZ; 0 /
// FALSE for a window without that bar). The page is kept within the range's span and the
// position within the range less the page. Returns the position.
int SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, BOOL redraw);
BOOL GetScrollInfo(HWND window, int bar, SCROLLINFO* info);

// ---- Up-down --------------------------------------------------------------------------------
// With UDS_SETBUDDYINT the position is read from the buddy's text before a step and written back
// after it (decimal, no thousands separators). With UDS_ALIGNRIGHT the arrows take the right end
// of the buddy, which gives up that width. A press on the upper half steps up, the lower half
// down; held, the step repeats and grows by the acceleration table. A step is announced first
// (UDN_DELTAPOS, refusable), then taken, then the parent gets WM_VSCROLL (SB_THUMBPOSITION and
// the position) with the up-down as lParam.
inline constexpr DWORD UDS_SETBUDDYINT = 0x0002;
inline constexpr DWORD UDS_ALIGNRIGHT = 0x0004;
inline constexpr DWORD UDS_NOTHOUSANDS = 0x0080;
inline constexpr INT UDN_DELTAPOS = -722;
inline constexpr UINT UDM_SETBUDDY = 0x0469;       // wParam the buddy; returns the previous one
inline constexpr UINT UDM_GETBUDDY = 0x046A;
inline constexpr UINT UDM_SETACCEL = 0x046B;       // wParam count, lParam UDACCEL array (copied)
inline constexpr UINT UDM_SETRANGE32 = 0x046F;     // wParam low, lParam high
inline constexpr UINT UDM_GETRANGE32 = 0x0470;     // wParam, lParam: int* low, high
inline constexpr UINT UDM_SETPOS32 = 0x0471;       // lParam position (kept in range)
inline constexpr UINT UDM_GETPOS32 = 0x0472;
inline constexpr int UD_ARROW_WIDTH = 16;
struct UDACCEL {
  UINT nSec;  // seconds held before this step applies
  UINT nInc;  // the step
};
struct NMUPDOWN {
  NMHDR hdr;
  int iPos;    // the position before the step
  int iDelta;  // the step (negative: down)
};

// ---- List view (report) ---------------------------------------------------------------------
// A header row of columns, then one row per item, each with a text per column and a caller's
// value (lParam). A click selects and focuses the row under it (full row); the wheel and the
// up/down/home/end keys scroll and move the focus.
inline constexpr DWORD LVS_REPORT = 0x0001;
inline constexpr DWORD LVS_SINGLESEL = 0x0004;
inline constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;
inline constexpr DWORD LVS_SORTASCENDING = 0x0010;  // rows kept ordered by their first text
inline constexpr DWORD LVS_EX_FULLROWSELECT = 0x0020;
inline constexpr UINT LVM_GETITEMCOUNT = 0x1004;
inline constexpr UINT LVM_DELETEITEM = 0x1008;
inline constexpr UINT LVM_DELETEALLITEMS = 0x1009;
inline constexpr UINT LVM_GETNEXTITEM = 0x100C;     // wParam start (-1: from the top), lParam LVNI_ flags
inline constexpr UINT LVM_ENSUREVISIBLE = 0x1013;
inline constexpr UINT LVM_SETITEMSTATE = 0x102B;    // wParam row, lParam LVITEMW (state, stateMask)
inline constexpr UINT LVM_SETEXTENDEDLISTVIEWSTYLE = 0x1036;
inline constexpr UINT LVM_GETITEMW = 0x104B;        // lParam LVITEMW: iItem, iSubItem, mask
inline constexpr UINT LVM_SETITEMW = 0x104C;
inline constexpr UINT LVM_INSERTITEMW = 0x104D;     // returns the row it went to, -1 on failure
inline constexpr UINT LVM_FINDITEMW = 0x1053;       // wParam start (-1), lParam LVFINDINFOW
inline constexpr UINT LVM_INSERTCOLUMNW = 0x1061;   // wParam position, lParam LVCOLUMNW
inline constexpr UINT LVM_GETITEMTEXTW = 0x1073;    // wParam row, lParam LVITEMW (iSubItem, pszText, cchTextMax)
inline constexpr UINT LVM_SETITEMTEXTW = 0x1074;    // wParam row, lParam LVITEMW (iSubItem, pszText)
inline constexpr UINT LVIF_TEXT = 0x0001;
inline constexpr UINT LVIF_PARAM = 0x0004;
inline constexpr UINT LVIF_STATE = 0x0008;
inline constexpr UINT LVIS_FOCUSED = 0x0001;
inline constexpr UINT LVIS_SELECTED = 0x0002;
inline constexpr UINT LVNI_ALL = 0x0000;
inline constexpr UINT LVNI_FOCUSED = 0x0001;
inline constexpr UINT LVNI_SELECTED = 0x0002;
inline constexpr UINT LVFI_PARAM = 0x0001;
inline constexpr UINT LVFI_STRING = 0x0002;
inline constexpr UINT LVCF_FMT = 0x0001;
inline constexpr UINT LVCF_WIDTH = 0x0002;
inline constexpr UINT LVCF_TEXT = 0x0004;
inline constexpr INT LVN_ITEMCHANGED = -101;
inline constexpr INT LVN_ITEMACTIVATE = -114;
struct LVITEMW {
  UINT mask;
  int iItem;
  int iSubItem;
  UINT state;
  UINT stateMask;
  LPWSTR pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
};
struct LVCOLUMNW {
  UINT mask;
  int fmt;
  int cx;
  LPWSTR pszText;
  int cchTextMax;
  int iSubItem;
};
struct LVFINDINFOW {
  UINT flags;
  LPCWSTR psz;
  LPARAM lParam;
};
struct NMLISTVIEW {
  NMHDR hdr;
  int iItem;
  int iSubItem;
  UINT uNewState;
  UINT uOldState;
  UINT uChanged;  // LVIF_STATE
  POINT ptAction;
  LPARAM lParam;
};
struct NMITEMACTIVATE {
  NMHDR hdr;
  int iItem;
  int iSubItem;
  UINT uNewState;
  UINT uOldState;
  UINT uChanged;
  POINT ptAction;
  LPARAM lParam;
};
// The list's header height and row height in pixels (from its font), and its first shown row.
int GetListViewHeaderHeight(HWND listView);
int GetListViewRowHeight(HWND listView);
int GetListViewTopIndex(HWND listView);
