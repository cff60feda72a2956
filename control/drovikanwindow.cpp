// The control window: its message map, the routing of mouse, wheel and keys to the tab bar or the
// screen under the pointer, painting through the off-screen surface, positioning and layout.
#include <cstdlib>
#include <limits>

#include "control/drovikan.h"
#include "core/diagnosticlog.h"
#include "platform/win/cursor.h"
#include "platform/win/window.h"
#include "ui/listview.h"
#include "ui/panecolors.h"
#include "ui/scrollbarowners.h"

namespace {

constexpr WCHAR kWindowClass[] = u"DrovikanControlWindow";
constexpr DWORD kControlWindowStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;  // 0x56000000
// Spare pixels added to each side of the off-screen bitmap, so that small changes of size can
// reuse it; PrepareSurface shows the arithmetic.
constexpr int kSurfaceBand = 50;
// OnDraw takes a left edge below this value as a request to draw at position_. The value itself
// still counts as a real coordinate.
constexpr LONG kUseOwnPosition = -1000000;
// Must stay equal to FullScreen::kCloseMessage: OnKeyDown posts it, and the full-screen window's
// procedure acts on that number.
constexpr UINT kCloseFullScreen = WM_USER + 1;

// Set when the full-screen window has opened and cleared when its record is disposed of. OnKeyDown
// reads it to know where to post the close message.
HWND g_fullScreenWindow = nullptr;

// The right and bottom edges are outside, so rectangles that share an edge never both claim a
// point: {0, 0, 10, 10} holds (9, 9) but not (10, 9).
bool Contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }
bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
// The macros keep the sign of each 16-bit half. A pointer 5 pixels left of the origin gives -5,
// where a plain LOWORD would give 65531.
POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

LRESULT ControlWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    // The create parameter is the CDrovikan that CreateControlWindow passed as this. Storing it on
    // the window is what lets later messages find their control.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    return TRUE;
  }
  auto* control = reinterpret_cast<CDrovikan*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  LRESULT result = 0;
  // A message that arrives before the pointer is stored, or that the control declines, gets the
  // default handling.
  if (control != nullptr && control->ProcessWindowMessage(window, message, wParam, lParam, result)) return result;
  return DefWindowProcW(window, message, wParam, lParam);
}

bool RegisterControlClass() {
  WNDCLASSW info{};
  // Registering the same name twice fails, so the lookup comes first; a second control then shares
  // the class.
  if (GetClassInfoW(nullptr, kWindowClass, &info)) return true;
  // Without this style Windows sends a second WM_LBUTTONDOWN for a double click, and
  // OnLButtonDblClk would not be called.
  info.style = CS_DBLCLKS;
  info.lpfnWndProc = ControlWindowProc;
  info.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  info.lpszClassName = kWindowClass;
  return RegisterClassW(&info) != 0;
}

}  // namespace

void SetFullScreenWindow(HWND window) { g_fullScreenWindow = window; }
HWND GetFullScreenWindow() { return g_fullScreenWindow; }

// ---- The window ------------------------------------------------------------------------------

HWND CDrovikan::CreateControlWindow(HWND parent, const RECT& position) {
  // A repeated call returns the existing window and ignores the new parent and position.
  if (window_ != nullptr) return window_;
  if (!RegisterControlClass()) return nullptr;
  position_ = position;
  // Same size as position_ but with its origin at zero: position {10, 20, 210, 120} gives {0, 0,
  // 200, 100}.
  clientRect_ = RECT{0, 0, position.right - position.left, position.bottom - position.top};
  // window_ is assigned when this call returns, so messages handled during creation still see it
  // as null.
  window_ = CreateWindowExW(0, kWindowClass, u"", kControlWindowStyle, position.left, position.top,
                            position.right - position.left, position.bottom - position.top, parent, nullptr, nullptr,
                            this);
  Layout();
  // A drop target needs a window handle, so a wish recorded earlier in dropWanted_ is carried out
  // here. RegisterDropTarget does nothing if creation failed.
  if (dropWanted_) RegisterDropTarget();
  return window_;
}

void CDrovikan::DestroyControlWindow() {
  // The registration is tied to the window handle, so it has to be withdrawn while the window
  // still exists.
  RevokeDropTarget();
  HWND window = window_;
  // Cleared before DestroyWindow, which sends messages back into this object; handlers run by them
  // find no window, and a nested call destroys nothing twice.
  window_ = nullptr;
  if (window != nullptr) DestroyWindow(window);
}

HWND CDrovikan::GetControlWindow() const { return window_; }

void CDrovikan::RegisterDropTarget() {
  if (dropWindow_ != nullptr || window_ == nullptr) return;
  // dropWindow_ is set on success alone. It makes a second registration a no-op and tells
  // RevokeDropTarget which window to revoke.
  if (SUCCEEDED(RegisterDragDrop(window_, &dropTarget_))) dropWindow_ = window_;
}

void CDrovikan::RevokeDropTarget() {
  if (dropWindow_ != nullptr) RevokeDragDrop(dropWindow_);
  dropWindow_ = nullptr;
}

// Returns true when the message is dealt with, and result then goes back to Windows; false hands
// the message to DefWindowProcW.
bool CDrovikan::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  result = 0;
  switch (message) {
    // OnDraw covers the client area with one copy, so erasing it first would only add flicker.
    case WM_ERASEBKGND: result = 1; return true;
    case WM_LBUTTONDOWN: OnLButtonDown(PointOf(lParam)); return true;
    case WM_LBUTTONUP: OnLButtonUp(PointOf(lParam)); return true;
    case WM_MOUSEMOVE: OnMouseMove(PointOf(lParam)); return true;
    case WM_CONTEXTMENU: OnContextMenu(reinterpret_cast<HWND>(wParam), PointOf(lParam)); return true;
    // Taking the message keeps DefWindowProcW from putting the class arrow back over the cursor a
    // screen has chosen.
    case WM_SETCURSOR: OnSetCursor(); return true;
    // From here to the double click, the handler's own answer decides whether default processing
    // follows.
    case WM_MOUSEWHEEL: return OnMouseWheel(wParam, lParam);
    case WM_MBUTTONDOWN: return OnMButtonDown(PointOf(lParam));
    case WM_MBUTTONUP: return OnMButtonUp(PointOf(lParam));
    case WM_LBUTTONDBLCLK: return OnLButtonDblClk(PointOf(lParam));
    case WM_KEYDOWN: OnKeyDown(static_cast<int>(wParam), static_cast<int>(lParam)); return true;
    case WM_CHAR: return false;
    // Inside a dialog, the dialog manager would otherwise keep Tab, the arrows, Enter and Escape
    // for itself.
    case WM_GETDLGCODE: result = DLGC_WANTALLKEYS; return true;
    case WM_VSCROLL:
    case WM_HSCROLL: OnScroll(message, wParam, lParam); return true;
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      // BeginPaint also validates the update region. Without the BeginPaint and EndPaint pair
      // Windows would go on sending WM_PAINT.
      HDC dc = BeginPaint(window, &paint);
      RECT client{};
      GetClientRect(window, &client);
      if (dc != nullptr) OnDraw(dc, client);
      EndPaint(window, &paint);
      return true;
    }
    default: return false;
  }
}

// ---- Hit rules -------------------------------------------------------------------------------

bool CDrovikan::OnTabBar(TabManager& container, POINT point) const {
  // With fewer than two tabs the bar takes no input, and a point in its rectangle is offered to
  // the screens instead.
  return container.Count() >= 2 && Contains(container.TabBar(), point);
}

// Returns the first screen of the current tab that holds the point, or null when none does or
// there is no current tab. Callers treat null as nothing to do.
TabScreen* CDrovikan::ScreenAt(TabManager& container, POINT point) {
  TabScreenList* tab = container.Tab(container.CurrentTab());
  if (tab == nullptr) return nullptr;
  for (TabScreen& screen : tab->Screens()) {
    if (Contains(screen.ScreenRect, point)) return &screen;
  }
  return nullptr;
}

// ---- Mouse -----------------------------------------------------------------------------------

void CDrovikan::OnLButtonDown(POINT point) {
  TabManager* container = GetTabContainer();
  if (container == nullptr) return;
  if (window_ != nullptr) {
    HWND focus = GetFocus();
    // Focus held by a child window stays there, so a click does not pull it away from that child.
    if (focus != window_ && !IsChild(window_, focus)) SetFocus(window_);
  }
  if (OnTabBar(*container, point)) {
    container->OnTabBarLButtonDown(point);
    return;
  }
  if (TabScreen* screen = ScreenAt(*container, point)) {
    container->ActivateScreen(screen);
    screen->OnLButtonDown(point.x, point.y);
  }
}

void CDrovikan::OnLButtonUp(POINT point) {
  TabManager* container = GetTabContainer();
  if (container == nullptr) return;
  TabScreen* current = container->CurrentScreen();
  // A capturing screen gets the release before any position test, so a drag that ends over the tab
  // bar or another screen still finishes where it began.
  if (current != nullptr && current->IsCapturingMouse()) {
    current->OnLButtonUp(point.x, point.y);
    return;
  }
  if (OnTabBar(*container, point)) {
    container->TabMenu(point);
    return;
  }
  if (TabScreenList* tab = container->Tab(container->CurrentTab())) {
    // Without a capture every screen of the tab hears the release, wherever the pointer is.
    for (TabScreen& screen : tab->Screens()) screen.OnLButtonUp(point.x, point.y);
  }
}

void CDrovikan::OnMouseMove(POINT point) {
  TabManager* container = GetTabContainer();
  if (container == nullptr) return;
  // Every screen of the current tab: each one filters by its capture or by the position.
  if (TabScreenList* tab = container->Tab(container->CurrentTab())) {
    for (TabScreen& screen : tab->Screens()) screen.OnMouseMove(point.x, point.y);
  }
}

void CDrovikan::OnContextMenu(HWND window, POINT point) {
  TabManager* container = GetTabContainer();
  if (container == nullptr) return;
  // WM_CONTEXTMENU carries screen coordinates, unlike the button messages, while the hit tests
  // work in client coordinates.
  ScreenToClient(window, &point);
  if (OnTabBar(*container, point)) {
    container->OnTabBarContextMenu(point);
    return;
  }
  if (TabScreen* screen = ScreenAt(*container, point)) {
    container->ActivateScreen(screen);
    screen->OnContextMenu(point.x, point.y);
  }
}

void CDrovikan::OnSetCursor() {
  TabManager* container = GetTabContainer();
  if (container == nullptr) return;
  POINT point{};
  // WM_SETCURSOR brings no position, so the pointer is asked for and converted.
  GetCursorPos(&point);
  ScreenToClient(GetControlWindow(), &point);
  if (OnTabBar(*container, point)) {
    const bool hand = container->OnTabBarSetCursor(point) == TabBarCursor::Hand;
    SetCursor(LoadCursorW(nullptr, hand ? IDC_HAND : IDC_ARROW));
    return;
  }
  if (TabScreenList* tab = container->Tab(container->CurrentTab())) {
    // Strips are tested before the screens, so where the two overlap the strip's arrow wins and
    // the screen is not asked.
    for (const BorderStrip& strip : tab->Strips()) {
      if (Contains(strip.Rect, point)) {
        SetCursor(LoadCursorW(nullptr, IDC_ARROW));
        return;
      }
    }
  }
  if (TabScreen* screen = ScreenAt(*container, point)) screen->OnSetCursor(point.x, point.y);
}

bool CDrovikan::OnMouseWheel(WPARAM wParam, LPARAM lParam) {
  TabManager* container = GetTabContainer();
  if (container == nullptr) return true;
  // Fine-grained wheels send parts of a notch (120), which add up here. Three deltas of 50 give
  // 50, 100 and 150: no step twice, then one step with 30 left over. Division truncates toward
  // zero, so -150 gives -1 step and leaves -30.
  wheelRemainder_ += GET_WHEEL_DELTA_WPARAM(wParam);
  const int steps = wheelRemainder_ / WHEEL_DELTA;
  if (steps == 0) return true;
  wheelRemainder_ %= WHEEL_DELTA;
  POINT point = PointOf(lParam);
  // Wheel messages also carry screen coordinates.
  ScreenToClient(GetControlWindow(), &point);
  // Starts as true, so a wheel turn over no screen is swallowed. A screen that clears it sends the
  // message on to DefWindowProcW, which passes it to the parent window.
  bool handled = true;
  if (TabScreen* screen = ScreenAt(*container, point)) screen->OnMouseWheel(point.x, point.y, steps, &handled);
  return handled;
}

bool CDrovikan::OnMButtonDown(POINT point) {
  TabManager* container = GetTabContainer();
  if (container == nullptr) return true;
  if (OnTabBar(*container, point)) {
    container->OnTabBarMButtonDown(point);
    return true;
  }
  bool handled = true;
  if (TabScreen* screen = ScreenAt(*container, point)) screen->OnMButtonDown(point.x, point.y, &handled);
  return handled;
}

bool CDrovikan::OnMButtonUp(POINT point) {
  TabManager* container = GetTabContainer();
  if (container == nullptr) return true;
  bool handled = true;
  if (TabScreen* screen = ScreenAt(*container, point)) screen->OnMButtonUp(point.x, point.y, &handled);
  return handled;
}

bool CDrovikan::OnLButtonDblClk(POINT point) {
  TabManager* container = GetTabContainer();
  if (container == nullptr) return true;
  bool handled = true;
  if (TabScreen* screen = ScreenAt(*container, point)) {
    // The second press of a double click arrives as this message in place of WM_LBUTTONDOWN, so
    // the screen is activated here too.
    container->ActivateScreen(screen);
    screen->OnLButtonDblClk(point.x, point.y, &handled);
  }
  return handled;
}

// ---- Keys and scroll bars --------------------------------------------------------------------

bool CDrovikan::OnKeyDown(int virtualKey, int flags) {
  if (GetTabContainer() == nullptr) return true;
  TabScreen* screen = CurrentScreen();
  if (screen == nullptr) return true;
  const bool handled = screen->OnKeyDown(virtualKey, flags);
  // Escape leaves full screen only if the screen had no use for it. The close is posted, not sent,
  // because it destroys the window this control lives in; this handler must return first.
  if (!handled && virtualKey == static_cast<int>(VK_ESCAPE) && fullScreen_ && g_fullScreenWindow != nullptr) {
    PostMessageW(g_fullScreenWindow, kCloseFullScreen, 0, 0);
  }
  return handled;
}

// A scroll bar's message goes to the list that registered the bar (nothing for another window).
void CDrovikan::OnScroll(UINT message, WPARAM wParam, LPARAM lParam) {
  // A zero lParam means the message comes from a window's built-in scroll bar, not from a scroll
  // bar control with its own handle.
  if (GetTabContainer() == nullptr || lParam == 0) return;
  const auto bar = reinterpret_cast<HWND>(lParam);
  if (CListView* list = GetListScrollBarRegistry().Find(bar)) list->OnScrollMessage(bar, message, wParam);
}

// ---- Painting --------------------------------------------------------------------------------

HRESULT CDrovikan::OnDraw(HDC target, RECT bounds) {
  if (bounds.left < kUseOwnPosition) bounds = position_;
  TabManager* container = GetTabContainer();
  // With no tabs to show, white goes straight to the target and no surface is needed.
  if (container == nullptr) {
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(target, &bounds, white);
    DeleteObject(white);
    return S_OK;
  }
  const int w = bounds.right - bounds.left;
  const int h = bounds.bottom - bounds.top;
  if (!PrepareSurface(target, w, h)) return S_OK;
  // The panes draw in client coordinates on a surface whose origin stays at (0, 0); only the
  // final copy goes to the host's bounds.
  HDC dc = surface_.Dc;
  if (TabScreenList* tab = container->Tab(container->CurrentTab())) {
    // The tab bar is drawn last, over borders and screens. The target sees one finished copy, so
    // no half-drawn state shows.
    tab->DrawBorders(dc, PaneColors::Splitter);
    for (TabScreen& screen : tab->Screens()) screen.Draw(dc);
  }
  container->DrawTabBar(dc);
  BitBlt(target, bounds.left, bounds.top, w, h, dc, 0, 0, SRCCOPY);
  return S_OK;
}

bool CDrovikan::PrepareSurface(HDC target, int w, int h) {
  if (w <= 0 || h <= 0) return false;
  MemoryDC& s = surface_;
  // The surface is reused while the size lies within the band below its own. One made for 800 x
  // 600 measures 850 x 650 and serves widths 800 to 850 and heights 600 to 650; a width of 799 or
  // 851 builds a new one.
  if (s.Exists() && s.Width - kSurfaceBand <= w && w <= s.Width && s.Height - kSurfaceBand <= h && h <= s.Height) {
    s.DrawnWidth = w;
    s.DrawnHeight = h;
    return true;
  }
  s.Release();
  HDC dc = CreateCompatibleDC(target);
  if (dc == nullptr) return false;
  // Made from target and not from dc: a new memory DC holds a monochrome bitmap, and a bitmap
  // compatible with it would have no colours.
  HBITMAP bitmap = CreateCompatibleBitmap(target, w + kSurfaceBand, h + kSurfaceBand);
  if (bitmap == nullptr) {
    DeleteDC(dc);
    return false;
  }
  s.Dc = dc;
  s.Bitmap = bitmap;
  // The DC's first bitmap is kept because GDI cannot delete a bitmap while it is selected; this
  // one has to be selected back before that.
  s.Previous = SelectObject(dc, bitmap);
  s.Width = w + kSurfaceBand;
  s.Height = h + kSurfaceBand;
  s.DrawnWidth = w;
  s.DrawnHeight = h;
  return true;
}

void CDrovikan::ReleaseSurface() { surface_.Release(); }

// ---- Position and layout ---------------------------------------------------------------------

namespace {

constexpr const WCHAR* kWindowLogFile = u"drovikanwindow";

bool FitsLong(long long value) {
  return value >= std::numeric_limits<LONG>::min() && value <= std::numeric_limits<LONG>::max();
}

// Whether the rectangle's width and height, and so every coordinate inside it, fit a LONG.
bool HasRepresentableSize(const RECT& r) {
  // The subtraction is done in 64 bits. Left -2000000000 and right 2000000000 are both valid, yet
  // their width of 4000000000 exceeds the LONG maximum of 2147483647.
  return FitsLong(static_cast<long long>(r.right) - r.left) && FitsLong(static_cast<long long>(r.bottom) - r.top);
}

// The caller passes its own __LINE__, since the macro used here would name this helper instead.
void LogRefusedRect(const WCHAR* function, int line) {
  LogWrite(GetDiagnosticLog(), LOG_ERROR, kWindowLogFile, function, line, u"Position out of range, ignored");
}

}  // namespace

// The rectangle serves as position and clip alike; an empty one changes nothing, and one whose
// corner lies past the coordinate range is refused.
HRESULT CDrovikan::SetPosition(LONG Left, LONG Top, LONG Width, LONG Height) {
  // Widened before adding, because a LONG sum could overflow: Left 2147483000 plus Width 1000 is
  // 2147484000, past the maximum, and is refused.
  const long long right = static_cast<long long>(Left) + Width;
  const long long bottom = static_cast<long long>(Top) + Height;
  if (!FitsLong(right) || !FitsLong(bottom)) {
    LogRefusedRect(u"CDrovikan::SetPosition", __LINE__);
    return S_OK;
  }
  const RECT r{Left, Top, static_cast<LONG>(right), static_cast<LONG>(bottom)};
  SetObjectRects(&r, &r);
  return S_OK;
}

HRESULT CDrovikan::SetObjectRects(const RECT* position, const RECT* clip) {
  if (position == nullptr) return E_POINTER;
  // An empty or inverted rectangle is ignored with success, and the last good position stays.
  if (position->left >= position->right || position->top >= position->bottom) return S_OK;
  if (!HasRepresentableSize(*position)) {
    LogRefusedRect(u"CDrovikan::SetObjectRects", __LINE__);
    return S_OK;
  }
  // An unchanged position ends here, which spares the window a move and the panes a new layout.
  if (SameRect(*position, position_)) return S_OK;
  if (clip == nullptr) return E_POINTER;
  position_ = *position;
  clientRect_ = RECT{0, 0, position->right - position->left, position->bottom - position->top};
  if (window_ != nullptr) {
    RECT visible{};
    // A window region is needed when the clip cuts part of the position away, and it is measured
    // from the window's corner. Position {100, 100, 300, 200} with clip {150, 0, 400, 400} leaves
    // {150, 100, 300, 200}, so the region is {50, 0, 200, 100}.
    if (IntersectRect(&visible, position, clip) && !SameRect(visible, *position)) {
      HRGN region = CreateRectRgn(visible.left - position->left, visible.top - position->top,
                                  visible.right - position->left, visible.bottom - position->top);
      // After a successful call the system owns the region, so it must not be deleted or used
      // here.
      SetWindowRgn(window_, region, TRUE);
    } else {
      // A null region removes a trim left by an earlier clip.
      SetWindowRgn(window_, nullptr, TRUE);
    }
    // The flags keep the window's place in the stacking order and leave activation alone.
    SetWindowPos(window_, nullptr, position->left, position->top, position->right - position->left,
                 position->bottom - position->top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Runs after clientRect_ has its new size, and also when there is no window yet.
  Layout();
  return S_OK;
}
