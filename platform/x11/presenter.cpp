#include "platform/x11/presenter.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "platform/gdi/gdi.h"
#include "platform/win/codepage.h"
#include "platform/win/cursor.h"
#include "platform/win/resource.h"
#include "platform/win/metrics.h"
#include "platform/win/sync.h"
#include "platform/win/widgets.h"
#include "platform/win/window.h"
#include "platform/x11/cursorimage.h"
#include "platform/x11/windowicon.h"
#include "platform/x11/windowname.h"
#include "platform/x11/keymap.h"
#include "platform/x11/monitors.h"
#include "platform/x11/xdnd.h"

// Xlib last: its macros (None, Bool, Status, True, False) stay out of our headers.
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>

namespace {

constexpr unsigned kWheelUp = 4;
constexpr unsigned kWheelDown = 5;
constexpr long kEventMask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                            KeyPressMask | KeyReleaseMask | FocusChangeMask | StructureNotifyMask;

int LogXError(Display* display, XErrorEvent* error) {
  char text[128] = {};
  XGetErrorText(display, error->error_code, text, sizeof text);
  std::fprintf(stderr, "x11: request %d failed: %s (dropped)\n", error->request_code, text);
  return 0;
}

// The character a key press types (its keysym with the modifiers applied): Latin-1 keysyms are
// their characters, 0x01000000 + code point keysyms the code point, Backspace 8; 0 for keys that type nothing
// and for presses with Ctrl or Alt held, which are commands.
char32_t TypedCharacter(XKeyEvent& e) {
  if ((e.state & (ControlMask | Mod1Mask)) != 0) return 0;
  KeySym sym = NoSymbol;
  char bytes[8];
  XLookupString(&e, bytes, sizeof bytes, &sym, nullptr);
  if (sym == XK_BackSpace) return 0x08;  // as a translated Backspace
  if ((sym >= 0x20 && sym <= 0x7E) || (sym >= 0xA0 && sym <= 0xFF)) return static_cast<char32_t>(sym);
  if ((sym & 0xFF000000) == 0x01000000) {
    const auto code = static_cast<char32_t>(sym & 0x00FFFFFF);
    return code >= 0x20 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF) ? code : 0;
  }
  return 0;
}

// The typed character as WM_CHAR (two for a character beyond the basic plane).
void InjectTyped(HWND topLevel, char32_t character) {
  if (character == 0) return;
  if (character < 0x10000) {
    InjectCharInput(topLevel, static_cast<WCHAR>(character));
    return;
  }
  const char32_t v = character - 0x10000;
  InjectCharInput(topLevel, static_cast<WCHAR>(0xD800 + (v >> 10)));
  InjectCharInput(topLevel, static_cast<WCHAR>(0xDC00 + (v & 0x3FF)));
}

WPARAM KeysFromState(unsigned state) {
  WPARAM keys = 0;
  if ((state & Button1Mask) != 0) keys |= MK_LBUTTON;
  if ((state & Button2Mask) != 0) keys |= MK_MBUTTON;
  if ((state & Button3Mask) != 0) keys |= MK_RBUTTON;
  if ((state & ShiftMask) != 0) keys |= MK_SHIFT;
  if ((state & ControlMask) != 0) keys |= MK_CONTROL;
  return keys;
}

WPARAM KeyOfButton(unsigned button) {
  switch (button) {
    case Button1: return MK_LBUTTON;
    case Button2: return MK_MBUTTON;
    case Button3: return MK_RBUTTON;
    default: return 0;
  }
}

UINT ButtonMessage(unsigned button, bool down) {
  switch (button) {
    case Button1: return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case Button2: return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    case Button3: return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    default: return 0;
  }
}

unsigned XCursorShape(int standardId) {
  switch (standardId) {
    case 32513: return XC_xterm;               // IDC_IBEAM
    case 32514: return XC_watch;               // IDC_WAIT
    case 32515: return XC_crosshair;           // IDC_CROSS
    case 32642: return XC_bottom_right_corner; // IDC_SIZENWSE
    case 32643: return XC_bottom_left_corner;  // IDC_SIZENESW
    case 32644: return XC_sb_h_double_arrow;   // IDC_SIZEWE
    case 32645: return XC_sb_v_double_arrow;   // IDC_SIZENS
    case 32646: return XC_fleur;               // IDC_SIZEALL
    case 32649: return XC_hand2;               // IDC_HAND
    default: return XC_left_ptr;               // IDC_ARROW and anything else
  }
}

}  // namespace

// One X window per shown top-level window.
struct ShownWindow {
  Window window = 0;
  RECT rect{};  // where the X window is, as last asked for or reported (screen coordinates)
};

struct X11Presenter::Impl {
  Display* display = nullptr;
  DWORD uiThread = 0;
  Atom deleteWindow = 0;
  Atom protocols = 0;
  Atom netWmIcon = 0;
  int randrEventBase = -1;  // -1: the server has no RandR
  std::map<HWND, ShownWindow> shown;
  std::map<Window, HWND> byXWindow;
  std::map<unsigned, Cursor> cursors;  // X cursor shape -> cursor
  std::map<int, Cursor> moduleCursors;  // cursor resource id -> cursor (0: not made)
  Cursor blank = 0;
  HCURSOR lastCursor = reinterpret_cast<HCURSOR>(-1);
  TopLevelWindowObserver previousObserver = nullptr;
  std::unique_ptr<XdndTarget> xdnd;  // drops from other clients

  // The watcher: polls the connection and signals the UI thread; waits for a pull in between.
  std::thread watcher;
  std::mutex mutex;
  std::condition_variable pulled;
  bool armed = true;
  bool stopping = false;
  int wake[2] = {-1, -1};
  int connection = -1;  // the X connection's descriptor, read once on the UI thread

  void ShowIfVisible(HWND topLevel);
  void Hide(HWND topLevel);
  void Follow(HWND topLevel);
  void CopyToX(HWND topLevel, const RECT& area);
  void Pull();
  void Handle(const XEvent& event);
  void UpdateCursor();
  void SetIcon(HWND topLevel, Window window);
  void IconChanged(HWND topLevel);
  void SetTitle(HWND topLevel, Window window);
  void TitleChanged(HWND topLevel);
  Cursor ModuleCursor(int resourceId);
  void Watch();
  void FlushAndSignalPending();
  void Deliver(std::function<void()> inject);

  // Cleared when the presenter closes: input still waiting to be routed then is routed without
  // it.
  std::shared_ptr<bool> open = std::make_shared<bool>(true);
};

namespace {

void OnPresent(HWND topLevel, const RECT& changed, void* context) {
  auto* impl = static_cast<X11Presenter::Impl*>(context);
  impl->CopyToX(topLevel, changed);
  impl->UpdateCursor();
  impl->FlushAndSignalPending();
}

void OnTopLevelChange(HWND topLevel, TopLevelChange change, void* context) {
  auto* impl = static_cast<X11Presenter::Impl*>(context);
  switch (change) {
    case TopLevelChange::kCreated:
    case TopLevelChange::kShown: impl->ShowIfVisible(topLevel); break;
    case TopLevelChange::kHidden:
    case TopLevelChange::kDestroyed: impl->Hide(topLevel); break;
    case TopLevelChange::kMoved: impl->Follow(topLevel); break;
    case TopLevelChange::kIconChanged: impl->IconChanged(topLevel); break;
    case TopLevelChange::kTitleChanged: impl->TitleChanged(topLevel); break;
  }
  impl->FlushAndSignalPending();
}

void OnPull(void* context) { static_cast<X11Presenter::Impl*>(context)->Pull(); }

// SetCursor changed the cursor on the UI thread: it is defined and sent now, since the thread may
// go on into work that pulls no input for a while (a long save under the wait cursor).
void OnCursorChange(void* context) {
  auto* impl = static_cast<X11Presenter::Impl*>(context);
  impl->UpdateCursor();
  impl->FlushAndSignalPending();
}

}  // namespace

void X11Presenter::Impl::ShowIfVisible(HWND topLevel) {
  if (shown.count(topLevel) != 0 || !IsWindowVisible(topLevel)) return;
  RECT rect{};
  GetWindowRect(topLevel, &rect);
  const int width = std::max(1L, static_cast<long>(rect.right - rect.left));
  const int height = std::max(1L, static_cast<long>(rect.bottom - rect.top));
  const bool popup = (static_cast<DWORD>(GetWindowLongPtrW(topLevel, GWL_STYLE)) & WS_POPUP) != 0;
  XSetWindowAttributes attributes{};
  attributes.override_redirect = popup ? True : False;
  attributes.background_pixel = WhitePixel(display, DefaultScreen(display));
  attributes.event_mask = kEventMask;
  const Window window =
      XCreateWindow(display, DefaultRootWindow(display), rect.left, rect.top, width, height, 0, CopyFromParent,
                    InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
  SetTitle(topLevel, window);
  XClassHint hint{const_cast<char*>("drovikan"), const_cast<char*>("Drovikan")};
  XSetClassHint(display, window, &hint);
  XSetWMProtocols(display, window, &deleteWindow, 1);
  SetIcon(topLevel, window);
  xdnd->MakeAware(window);
  if (!popup) {
    // Placed where the window layer has it, also under a window manager.
    XSizeHints* hints = XAllocSizeHints();
    hints->flags = USPosition | USSize;
    hints->x = rect.left;
    hints->y = rect.top;
    hints->width = width;
    hints->height = height;
    XSetWMNormalHints(display, window, hints);
    XFree(hints);
  }
  shown[topLevel] = ShownWindow{window, rect};
  byXWindow[window] = topLevel;
  SetWindowPresentHook(topLevel, &OnPresent, this);
  XMapRaised(display, window);
  lastCursor = reinterpret_cast<HCURSOR>(-1);
  UpdateCursor();
}

void X11Presenter::Impl::Hide(HWND topLevel) {
  auto found = shown.find(topLevel);
  if (found == shown.end()) return;
  SetWindowPresentHook(topLevel, nullptr, nullptr);
  byXWindow.erase(found->second.window);
  XDestroyWindow(display, found->second.window);
  shown.erase(found);
}

void X11Presenter::Impl::Follow(HWND topLevel) {
  auto found = shown.find(topLevel);
  if (found == shown.end()) return;
  RECT rect{};
  GetWindowRect(topLevel, &rect);
  const RECT& known = found->second.rect;
  if (rect.left == known.left && rect.top == known.top && rect.right == known.right && rect.bottom == known.bottom) return;
  found->second.rect = rect;
  XMoveResizeWindow(display, found->second.window, rect.left, rect.top,
                    std::max(1L, static_cast<long>(rect.right - rect.left)),
                    std::max(1L, static_cast<long>(rect.bottom - rect.top)));
}

void X11Presenter::Impl::CopyToX(HWND topLevel, const RECT& area) {
  auto found = shown.find(topLevel);
  if (found == shown.end()) return;
  POINT origin{};
  HBITMAP surface = GetWindowSurface(topLevel, &origin);
  int width = 0;
  int height = 0;
  int stride = 0;
  std::uint32_t* pixels = surface != nullptr ? GetBitmapPixels(surface, &width, &height, &stride) : nullptr;
  if (pixels == nullptr) {
    // Nothing painted yet: the window paints on its next WM_PAINT and presents then.
    InvalidateRect(topLevel, &area, FALSE);
    return;
  }
  const int left = std::max(0L, static_cast<long>(area.left));
  const int top = std::max(0L, static_cast<long>(area.top));
  const int right = std::min(static_cast<long>(width), static_cast<long>(area.right));
  const int bottom = std::min(static_cast<long>(height), static_cast<long>(area.bottom));
  if (left >= right || top >= bottom) return;
  const int screen = DefaultScreen(display);
  // The surface's pixels are 0xAARRGGBB words: a 24-bit TrueColor ZPixmap as they stand.
  XImage* image = XCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen), ZPixmap, 0,
                               reinterpret_cast<char*>(pixels), width, height, 32, stride * 4);
  if (image == nullptr) return;
  XPutImage(display, found->second.window, DefaultGC(display, screen), image, left, top, left, top, right - left,
            bottom - top);
  image->data = nullptr;  // the surface's pixels stay the window layer's
  XDestroyImage(image);
}

// The window's icons (small first) as _NET_WM_ICON; the property removed without an icon.
void X11Presenter::Impl::SetIcon(HWND topLevel, Window window) {
  HICON big = nullptr;
  HICON small = nullptr;
  const std::vector<unsigned long> cardinals =
      GetShownWindowIcons(topLevel, &big, &small) ? NetWmIconCardinals({small, big}) : std::vector<unsigned long>{};
  if (cardinals.empty()) {
    XDeleteProperty(display, window, netWmIcon);
    return;
  }
  XChangeProperty(display, window, netWmIcon, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(cardinals.data()), static_cast<int>(cardinals.size()));
}

// A shown window's icon changed: the window manager gets the new pictures.
void X11Presenter::Impl::IconChanged(HWND topLevel) {
  auto found = shown.find(topLevel);
  if (found != shown.end()) SetIcon(topLevel, found->second.window);
}

void X11Presenter::Impl::SetTitle(HWND topLevel, Window window) {
  WCHAR title[256] = {};
  GetWindowTextW(topLevel, title, 256);
  SetXWindowName(display, window, title);
}

void X11Presenter::Impl::TitleChanged(HWND topLevel) {
  auto found = shown.find(topLevel);
  if (found != shown.end()) SetTitle(topLevel, found->second.window);
}

void X11Presenter::Impl::UpdateCursor() {
  HCURSOR cursor = GetCursor();
  if (cursor == lastCursor) return;
  lastCursor = cursor;
  Cursor shape = blank;
  if (cursor != nullptr) {
    const int resource = CursorResourceId(cursor);
    shape = resource != 0 ? ModuleCursor(resource) : 0;
    if (shape == 0) {
      const unsigned id = XCursorShape(StandardCursorId(cursor));
      auto found = cursors.find(id);
      if (found == cursors.end()) found = cursors.emplace(id, XCreateFontCursor(display, id)).first;
      shape = found->second;
    }
  }
  for (const auto& [topLevel, window] : shown) XDefineCursor(display, window.window, shape);
}

// The module cursor resource as a two-colour X cursor (black where the picture is dark, white
// elsewhere inside it); 0 when the resource cannot be read (the font cursor is used then).
Cursor X11Presenter::Impl::ModuleCursor(int resourceId) {
  if (auto found = moduleCursors.find(resourceId); found != moduleCursors.end()) return found->second;
  Cursor made = 0;
  HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(resourceId), RT_GROUP_CURSOR);
  const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, resource)));
  CursorPlanes planes;
  if (bytes != nullptr && CursorPlanesFromResource(bytes, SizeofResource(nullptr, resource), &planes)) {
    const Window root = DefaultRootWindow(display);
    Pixmap source = XCreateBitmapFromData(display, root, reinterpret_cast<const char*>(planes.Source.data()),
                                          planes.Width, planes.Height);
    Pixmap mask = XCreateBitmapFromData(display, root, reinterpret_cast<const char*>(planes.Mask.data()),
                                        planes.Width, planes.Height);
    XColor black{};
    XColor white{};
    white.red = white.green = white.blue = 0xFFFF;
    made = XCreatePixmapCursor(display, source, mask, &black, &white, planes.HotX, planes.HotY);
    XFreePixmap(display, source);
    XFreePixmap(display, mask);
  } else {
    std::fprintf(stderr, "x11: cursor resource %d cannot be read; the arrow stands in\n", resourceId);
  }
  moduleCursors[resourceId] = made;
  return made;
}

void X11Presenter::Impl::Handle(const XEvent& event) {
  auto found = byXWindow.find(event.xany.window);
  if (found == byXWindow.end()) return;  // a window already gone, or not ours
  const HWND topLevel = found->second;
  switch (event.type) {
    case Expose: {
      const XExposeEvent& e = event.xexpose;
      CopyToX(topLevel, RECT{e.x, e.y, e.x + e.width, e.y + e.height});
      break;
    }
    case ConfigureNotify: {
      // A window manager moved or resized the window: the window layer follows. The position is
      // read back in root coordinates (a managed window lies inside its frame).
      const XConfigureEvent& e = event.xconfigure;
      int x = 0;
      int y = 0;
      Window child = 0;
      XTranslateCoordinates(display, e.window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
      const RECT rect{x, y, x + e.width, y + e.height};
      ShownWindow& window = shown[topLevel];
      const RECT& known = window.rect;
      if (rect.left == known.left && rect.top == known.top && rect.right == known.right && rect.bottom == known.bottom) break;
      window.rect = rect;
      SetWindowPos(topLevel, nullptr, x, y, e.width, e.height, SWP_NOZORDER | SWP_NOACTIVATE);
      break;
    }
    case MotionNotify: {
      const XMotionEvent& e = event.xmotion;
      Deliver([=] { InjectMouseInput(topLevel, WM_MOUSEMOVE, KeysFromState(e.state), POINT{e.x, e.y}); });
      break;
    }
    case ButtonPress:
    case ButtonRelease: {
      const XButtonEvent& e = event.xbutton;
      const bool down = event.type == ButtonPress;
      const POINT point{e.x, e.y};
      if (e.button == kWheelUp || e.button == kWheelDown) {
        const int delta = e.button == kWheelUp ? WHEEL_DELTA : -WHEEL_DELTA;
        const WPARAM keys = KeysFromState(e.state);
        if (down) Deliver([=] { InjectMouseWheel(topLevel, delta, keys, point); });
        break;
      }
      const UINT message = ButtonMessage(e.button, down);
      if (message == 0) break;  // side buttons and horizontal scrolling: not taken
      // X reports the state before the event; the window layer's keys hold the state after it.
      WPARAM keys = KeysFromState(e.state);
      keys = down ? (keys | KeyOfButton(e.button)) : (keys & ~KeyOfButton(e.button));
      Deliver([=] { InjectMouseInput(topLevel, message, keys, point); });
      break;
    }
    case KeyPress:
    case KeyRelease: {
      XKeyEvent e = event.xkey;
      const UINT key = VirtualKeyFromKeysym(XLookupKeysym(&e, 0));
      const bool down = event.type == KeyPress;
      const char32_t typed = down ? TypedCharacter(e) : 0;
      if (key == 0) {
        // A character without a virtual key (a letter of another script) is still typed.
        Deliver([=] { InjectTyped(topLevel, typed); });
        break;
      }
      const bool alt = (e.state & Mod1Mask) != 0 || key == VK_MENU;
      const UINT message = down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
      // Repeat count 1 and the scan code; a release also has the previous-state and transition bits.
      LPARAM flags = 1 | (static_cast<LPARAM>(e.keycode & 0xFF) << 16);
      if (!down) flags |= (LPARAM{1} << 30) | (LPARAM{1} << 31);
      Deliver([=] {
        InjectKeyInput(topLevel, message, key, flags);
        InjectTyped(topLevel, typed);  // after its key, as a translated key message comes
      });
      break;
    }
    case FocusIn:
    case FocusOut:
      if (event.xfocus.detail == NotifyPointer) break;
      InjectFocusChange(topLevel, event.type == FocusIn);
      // A key held as the focus leaves is released at another window: it must not stay down for
      // this one (a Shift that reads held makes the next Tab go backwards). After the keys read
      // before the focus went, in their order.
      if (event.type == FocusOut) Deliver([=] { InjectKeysReleased(topLevel); });
      break;
    case SelectionNotify: xdnd->Handle(event, topLevel); break;
    case DestroyNotify: {
      // Destroyed by another client: the window is gone from the display, which closes it.
      SetWindowPresentHook(topLevel, nullptr, nullptr);
      shown.erase(topLevel);
      byXWindow.erase(found);
      PostMessageW(topLevel, WM_CLOSE, 0, 0);
      break;
    }
    case ClientMessage:
      if (xdnd->Handle(event, topLevel)) break;
      if (static_cast<Atom>(event.xclient.message_type) == protocols &&
          static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow) {
        PostMessageW(topLevel, WM_CLOSE, 0, 0);
      }
      break;
    default: break;
  }
}

// Mouse and key input is routed when the window layer's queue gets to it, not as it is read: a
// press read together with the moves after it has taken the capture by the time they are routed
// (and a click has moved the focus before the keys typed after it). The cursor the routed input
// chose (WM_SETCURSOR) is shown at once.
void X11Presenter::Impl::Deliver(std::function<void()> inject) {
  PostDisplayInput([this, inject = std::move(inject), open = open] {
    inject();
    if (!*open) return;
    UpdateCursor();
    FlushAndSignalPending();
  });
}

void X11Presenter::Impl::Pull() {
  // Until nothing is pending after the cursor is brought up to date: making a cursor can wait for
  // a reply, and input read meanwhile is in Xlib's queue, where the watcher cannot see it.
  do {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (x11::FollowScreenChange(display, randrEventBase, event)) continue;
      Handle(event);
    }
    UpdateCursor();
  } while (XPending(display) > 0);
  std::lock_guard<std::mutex> lock(mutex);
  armed = true;
  pulled.notify_one();
}

// Every call into the presenter from the window layer ends here. Any Xlib call that waits for a
// reply (a cursor made, a property read, a sync) reads all the input that came before the reply
// into Xlib's queue (or the connection's buffer); the watcher only sees the descriptor, which is
// empty then, so that input would wait for the next unrelated event. XPending flushes, takes what
// was read into the queue and tells how much is there.
void X11Presenter::Impl::FlushAndSignalPending() {
  if (XPending(display) > 0) SignalThreadInput(uiThread);
}

void X11Presenter::Impl::Watch() {
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex);
      pulled.wait(lock, [this] { return armed || stopping; });
      if (stopping) return;
    }
    pollfd fds[2] = {{connection, POLLIN, 0}, {wake[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents != 0) return;
    if ((fds[0].revents & (POLLHUP | POLLERR)) != 0) {
      std::fprintf(stderr, "x11: the display connection was closed\n");
    }
    {
      std::lock_guard<std::mutex> lock(mutex);
      armed = false;
    }
    SignalThreadInput(uiThread);
    if ((fds[0].revents & (POLLHUP | POLLERR)) != 0) return;
  }
}

std::unique_ptr<X11Presenter> X11Presenter::Open(const char* displayName) {
  Display* display = XOpenDisplay(displayName);
  if (display == nullptr) {
    const char* name = displayName != nullptr ? displayName : std::getenv("DISPLAY");
    std::fprintf(stderr, "x11: cannot open the display %s\n", name != nullptr ? name : "(DISPLAY is not set)");
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->display = display;
  if (::pipe2(impl->wake, O_CLOEXEC) != 0) {
    XCloseDisplay(display);
    std::fprintf(stderr, "x11: cannot make the watcher's pipe\n");
    return nullptr;
  }
  XSetErrorHandler(&LogXError);
  impl->uiThread = GetCurrentThreadId();
  impl->connection = ConnectionNumber(display);
  impl->deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  impl->protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  impl->netWmIcon = XInternAtom(display, "_NET_WM_ICON", False);
  impl->xdnd = std::make_unique<XdndTarget>(display);
  impl->randrEventBase = x11::WatchScreenChanges(display);
  x11::PublishScreen(display);
  // The hidden cursor: an empty 1x1 bitmap.
  char empty = 0;
  Pixmap pixmap = XCreateBitmapFromData(display, DefaultRootWindow(display), &empty, 1, 1);
  XColor black{};
  impl->blank = XCreatePixmapCursor(display, pixmap, pixmap, &black, &black, 0, 0);
  XFreePixmap(display, pixmap);

  Impl* raw = impl.get();
  SetThreadInputSource(&OnPull, raw);
  impl->previousObserver = SetTopLevelWindowObserver(&OnTopLevelChange, raw);
  SetCursorChangeObserver(&OnCursorChange, raw);
  for (HWND topLevel : GetTopLevelWindows()) raw->ShowIfVisible(topLevel);
  raw->FlushAndSignalPending();  // what the round trips above read in is not seen by the watcher
  impl->watcher = std::thread([raw] { raw->Watch(); });
  return std::unique_ptr<X11Presenter>(new X11Presenter(std::move(impl)));
}

X11Presenter::X11Presenter(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

X11Presenter::~X11Presenter() {
  Impl& impl = *impl_;
  *impl.open = false;
  {
    std::lock_guard<std::mutex> lock(impl.mutex);
    impl.stopping = true;
    impl.pulled.notify_one();
  }
  const char byte = 0;
  (void)!::write(impl.wake[1], &byte, 1);
  impl.watcher.join();
  ::close(impl.wake[0]);
  ::close(impl.wake[1]);
  SetCursorChangeObserver(nullptr, nullptr);
  SetTopLevelWindowObserver(impl.previousObserver, nullptr);
  SetThreadInputSource(nullptr, nullptr);
  while (!impl.shown.empty()) impl.Hide(impl.shown.begin()->first);
  for (const auto& [id, cursor] : impl.cursors) XFreeCursor(impl.display, cursor);
  for (const auto& [id, cursor] : impl.moduleCursors) {
    if (cursor != 0) XFreeCursor(impl.display, cursor);
  }
  XFreeCursor(impl.display, impl.blank);
  impl.xdnd.reset();
  XCloseDisplay(impl.display);
}

unsigned long X11Presenter::XWindowOf(HWND topLevel) const {
  auto found = impl_->shown.find(topLevel);
  return found != impl_->shown.end() ? found->second.window : 0;
}

void X11Presenter::Sync() {
  XSync(impl_->display, False);
  impl_->FlushAndSignalPending();
}
