// The X11 presenter against a private Xvfb: windows of the window layer appear as X windows with
// their painting, and the server's input comes back as the window layer's messages.
#include "platform/x11/presenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/win/cursor.h"
#include "platform/win/keystate.h"
#include "platform/win/widgets.h"
#include "platform/win/window.h"
#include "platform/image/cximage.h"
#include "platform/x11/cursorimage.h"
#include "platform/x11/keymap.h"
#include "tests/support/xvfbpresenter.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace {

struct Seen {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
std::vector<Seen> g_seen;
COLORREF g_fill = RGB(200, 30, 40);

LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC dc = BeginPaint(window, &paint);
      RECT client{};
      GetClientRect(window, &client);
      HBRUSH brush = CreateSolidBrush(g_fill);
      FillRect(dc, &client, brush);
      DeleteObject(brush);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_MOUSEWHEEL:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SETFOCUS:
    case WM_CLOSE: g_seen.push_back(Seen{message, wParam, lParam}); break;
    default: break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

class PresenterTest : public XvfbPresenterTest {
 protected:
  void SetUp() override {
    XvfbPresenterTest::SetUp();
    if (NotStarted()) return;
    WNDCLASSW info{};
    info.lpfnWndProc = RecordingProc;
    info.lpszClassName = u"PresenterTestWindow";
    RegisterClassW(&info);
    g_seen.clear();
    g_fill = RGB(200, 30, 40);
  }
  void TearDown() override {
    for (HWND w : GetTopLevelWindows()) DestroyWindow(w);
    XvfbPresenterTest::TearDown();
    UnregisterClassW(u"PresenterTestWindow", nullptr);
  }

  // Makes a visible top-level window and waits until the server has its X window, so that the
  // test's own connection can ask about it.
  HWND MakeWindow(DWORD style, const char16_t* title, RECT r) {
    HWND window = CreateWindowExW(0, u"PresenterTestWindow", title, style | WS_VISIBLE, r.left, r.top,
                                  r.right - r.left, r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
    presenter_->Sync();
    return window;
  }
  bool SawMessage(UINT message) {
    for (const Seen& s : g_seen) {
      if (s.message == message) return true;
    }
    return false;
  }
  const Seen* Find(UINT message) {
    for (const Seen& s : g_seen) {
      if (s.message == message) return &s;
    }
    return nullptr;
  }
  Window XOf(HWND window) { return static_cast<Window>(presenter_->XWindowOf(window)); }
  XWindowAttributes Attributes(Window w) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(server_.Connection(), w, &attributes);
    return attributes;
  }
};

TEST_F(PresenterTest, AWindowAppearsWhereItIsWithWhatItPaints) {
  HWND window = MakeWindow(WS_OVERLAPPED, u"presented", RECT{20, 30, 220, 130});
  const Window shown = server_.WaitForWindow("presented", 20000);
  ASSERT_NE(shown, 0u);
  EXPECT_EQ(shown, XOf(window));
  const XWindowAttributes attributes = Attributes(shown);
  EXPECT_EQ(attributes.x, 20);
  EXPECT_EQ(attributes.y, 30);
  EXPECT_EQ(attributes.width, 200);
  EXPECT_EQ(attributes.height, 100);
  EXPECT_FALSE(attributes.override_redirect);
  EXPECT_TRUE(PumpUntil([&] { return server_.ReadWindow(shown).At(100, 50) == 0xC81E28; }));

  // A repaint in another colour reaches the X window too.
  g_fill = RGB(10, 120, 240);
  InvalidateRect(window, nullptr, FALSE);
  EXPECT_TRUE(PumpUntil([&] { return server_.ReadWindow(shown).At(5, 5) == 0x0A78F0; }));

  // Moved and resized by the window layer: the X window follows.
  SetWindowPos(window, nullptr, 40, 50, 300, 120, SWP_NOZORDER);
  presenter_->Sync();
  const XWindowAttributes moved = Attributes(shown);
  EXPECT_EQ(moved.x, 40);
  EXPECT_EQ(moved.width, 300);
  EXPECT_EQ(moved.height, 120);
  EXPECT_TRUE(PumpUntil([&] { return server_.ReadWindow(shown).At(290, 110) == 0x0A78F0; }));
}

// Input that Xlib read off the connection while the presenter waited for a reply (here as it
// opens and makes the X cursor of a window already shown) is handled with no further X traffic:
// a window painted before the presenter opened reaches its X window only through the expose.
TEST_F(PresenterTest, InputReadDuringARoundTripIsHandledWithoutFurtherTraffic) {
  presenter_.reset();
  HWND window = CreateWindowExW(0, u"PresenterTestWindow", u"painted before", WS_OVERLAPPED | WS_VISIBLE, 20, 30,
                                200, 100, nullptr, nullptr, nullptr, nullptr);
  UpdateWindow(window);  // painted, with nothing to present it to
  const HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_CROSS));  // a shape not made yet
  OpenPresenter();
  SetCursor(previous);
  const Window shown = XOf(window);
  ASSERT_NE(shown, 0u);
  // Only pumped: a sync of the presenter would read the connection and hide the fault.
  bool painted = false;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPumpLimitMs);
  while (!painted && std::chrono::steady_clock::now() < until) {
    PumpMessagesFor(20);
    painted = server_.ReadWindow(shown).At(100, 50) == 0xC81E28;
  }
  EXPECT_TRUE(painted);
}

TEST_F(PresenterTest, PopupsAreOverrideRedirectAndHiddenOrDestroyedWindowsGoAway) {
  HWND popup = MakeWindow(WS_POPUP, u"popup", RECT{10, 10, 60, 60});
  HWND other = MakeWindow(WS_OVERLAPPED, u"other", RECT{100, 10, 160, 60});
  presenter_->Sync();  // the server has made the windows before this connection asks
  ASSERT_NE(XOf(popup), 0u);
  EXPECT_TRUE(Attributes(XOf(popup)).override_redirect);

  const Window popupX = XOf(popup);
  ShowWindow(popup, SW_HIDE);
  EXPECT_EQ(XOf(popup), 0u);
  DestroyWindow(other);
  EXPECT_EQ(XOf(other), 0u);
  presenter_->Sync();
  for (Window w : server_.MappedTopWindows()) EXPECT_NE(w, popupX);
  EXPECT_TRUE(server_.MappedTopWindows().empty());

  ShowWindow(popup, SW_SHOW);
  EXPECT_NE(XOf(popup), 0u);
}

TEST_F(PresenterTest, TheServersMouseAndKeysBecomeWindowMessages) {
  HWND window = MakeWindow(WS_OVERLAPPED, u"input", RECT{0, 0, 200, 150});
  const Window shown = XOf(window);
  ASSERT_TRUE(PumpUntil([&] { return Attributes(shown).map_state == IsViewable; }));
  const std::string w = std::to_string(shown);
  ASSERT_TRUE(server_.Xdotool({"mousemove", "--window", w, "50", "40", "click", "1"}));
  ASSERT_TRUE(PumpUntil([&] { return SawMessage(WM_LBUTTONUP); }));
  const Seen* down = Find(WM_LBUTTONDOWN);
  ASSERT_NE(down, nullptr);
  EXPECT_EQ(GET_X_LPARAM(down->lParam), 50);
  EXPECT_EQ(GET_Y_LPARAM(down->lParam), 40);
  EXPECT_EQ(down->wParam & MK_LBUTTON, MK_LBUTTON);
  EXPECT_EQ(Find(WM_LBUTTONUP)->wParam & MK_LBUTTON, 0u);

  // Buttons 4 and 5 are one wheel notch each, away from and towards the user.
  g_seen.clear();
  ASSERT_TRUE(server_.Xdotool({"click", "4", "click", "5"}));
  ASSERT_TRUE(PumpUntil([&] { return std::count_if(g_seen.begin(), g_seen.end(), [](const Seen& s) { return s.message == WM_MOUSEWHEEL; }) == 2; }));
  std::vector<int> deltas;
  for (const Seen& s : g_seen) {
    if (s.message == WM_MOUSEWHEEL) deltas.push_back(GET_WHEEL_DELTA_WPARAM(s.wParam));
  }
  EXPECT_EQ(deltas, (std::vector<int>{WHEEL_DELTA, -WHEEL_DELTA}));

  // The focus from the server, then keys as VK codes to the focus window.
  g_seen.clear();
  ASSERT_TRUE(server_.Xdotool({"windowfocus", "--sync", w}));
  ASSERT_TRUE(PumpUntil([&] { return SawMessage(WM_SETFOCUS); }));
  EXPECT_EQ(GetFocus(), window);
  ASSERT_TRUE(server_.Xdotool({"key", "Escape", "key", "q"}));
  ASSERT_TRUE(PumpUntil([&] { return std::count_if(g_seen.begin(), g_seen.end(), [](const Seen& s) { return s.message == WM_KEYUP; }) == 2; }));
  std::vector<WPARAM> keys;
  for (const Seen& s : g_seen) {
    if (s.message == WM_KEYDOWN) keys.push_back(s.wParam);
  }
  EXPECT_EQ(keys, (std::vector<WPARAM>{VK_ESCAPE, 'Q'}));
}

TEST_F(PresenterTest, AResizeByTheServerAndACloseRequestReachTheWindow) {
  HWND window = MakeWindow(WS_OVERLAPPED, u"managed", RECT{0, 0, 100, 80});
  const Window shown = XOf(window);
  presenter_->Sync();
  ASSERT_TRUE(server_.Xdotool({"windowsize", std::to_string(shown), "240", "160"}));
  ASSERT_TRUE(PumpUntil([&] {
    RECT r{};
    GetWindowRect(window, &r);
    return r.right - r.left == 240 && r.bottom - r.top == 160;
  }));

  // The window manager's close request (WM_DELETE_WINDOW) is WM_CLOSE, which destroys it.
  Display* x = server_.Connection();
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = shown;
  close.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
  XSendEvent(x, shown, False, NoEventMask, &close);
  XFlush(x);
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(window); }));
  EXPECT_TRUE(SawMessage(WM_CLOSE));

  // An X window destroyed by another client closes its window as well.
  g_seen.clear();
  HWND second = MakeWindow(WS_OVERLAPPED, u"destroyed", RECT{0, 0, 100, 80});
  presenter_->Sync();
  ASSERT_TRUE(server_.Xdotool({"windowclose", std::to_string(XOf(second))}));
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(second); }));
  EXPECT_TRUE(SawMessage(WM_CLOSE));
}

// A title's names as a window manager reads them: the old names decoded by their own encoding,
// the new ones as UTF-8 bytes.
struct ShownNames {
  std::string legacyType;  // STRING or COMPOUND_TEXT
  std::string legacy;      // WM_NAME decoded, as UTF-8
  std::string legacyIcon;
  std::string utf8;        // _NET_WM_NAME
  std::string utf8Icon;
};

std::string DecodedTextProperty(Display* x, Window w, Atom name, std::string* type) {
  XTextProperty property{};
  if (XGetTextProperty(x, w, &property, name) == 0) return "(none)";
  char* typeName = XGetAtomName(x, property.encoding);
  if (type != nullptr) *type = typeName;
  XFree(typeName);
  char** list = nullptr;
  int count = 0;
  std::string text = "(undecodable)";
  if (Xutf8TextPropertyToTextList(x, &property, &list, &count) == Success && count == 1) text = list[0];
  if (list != nullptr) XFreeStringList(list);
  XFree(property.value);
  return text;
}

std::string Utf8Property(Display* x, Window w, const char* name) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(x, w, XInternAtom(x, name, False), 0, 1024, False, XInternAtom(x, "UTF8_STRING", False), &type,
                         &format, &count, &after, &data) != Success || data == nullptr) {
    return "(none)";
  }
  std::string text(reinterpret_cast<const char*>(data), count);
  XFree(data);
  return type == XInternAtom(x, "UTF8_STRING", False) && format == 8 ? text : "(wrong type)";
}

TEST_F(PresenterTest, TitlesReachTheWindowManagerInLatin1OrCompoundTextAndAsUtf8) {
  struct Case {
    const char16_t* title;
    const char* utf8;
    const char* legacyType;
  };
  const Case cases[] = {
      {u"Drovikan host", "Drovikan host", "STRING"},
      {u"Caf\u00e9 Gr\u00f6\u00dfe \u00a9", "Caf\xc3\xa9 Gr\xc3\xb6\xc3\x9f" "e \xc2\xa9", "STRING"},
      {u"\u00c7al\u0131\u015fma \u0130zmir", "\xc3\x87" "al\xc4\xb1\xc5\x9f" "ma \xc4\xb0zmir", "COMPOUND_TEXT"},
      {u"\u041f\u0440\u0438\u0432\u0435\u0442 \u20ac", "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82 \xe2\x82\xac",
       "COMPOUND_TEXT"},
  };
  Display* x = server_.Connection();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    HWND window = MakeWindow(WS_OVERLAPPED, c.title, RECT{0, 0, 120, 60});
    const Window shown = XOf(window);
    ASSERT_NE(shown, 0u);
    ShownNames names;
    names.legacy = DecodedTextProperty(x, shown, XA_WM_NAME, &names.legacyType);
    names.legacyIcon = DecodedTextProperty(x, shown, XA_WM_ICON_NAME, nullptr);
    names.utf8 = Utf8Property(x, shown, "_NET_WM_NAME");
    names.utf8Icon = Utf8Property(x, shown, "_NET_WM_ICON_NAME");
    EXPECT_EQ(names.legacyType, c.legacyType);
    EXPECT_EQ(names.legacy, c.utf8);
    EXPECT_EQ(names.legacyIcon, c.utf8);
    EXPECT_EQ(names.utf8, c.utf8);
    EXPECT_EQ(names.utf8Icon, c.utf8);
    DestroyWindow(window);
  }
}

// A title set while the window is shown (SetWindowTextW, WM_SETTEXT) replaces its names on the X
// window; one set while it is hidden shows when it is shown again.
TEST_F(PresenterTest, ATitleSetLaterReachesTheShownWindowsNames) {
  Display* x = server_.Connection();
  HWND window = MakeWindow(WS_OVERLAPPED, u"first", RECT{0, 0, 120, 60});
  const Window shown = XOf(window);
  ASSERT_NE(shown, 0u);
  const auto expectNames = [&](Window w, const char* utf8) {
    EXPECT_EQ(DecodedTextProperty(x, w, XA_WM_NAME, nullptr), utf8);
    EXPECT_EQ(DecodedTextProperty(x, w, XA_WM_ICON_NAME, nullptr), utf8);
    EXPECT_EQ(Utf8Property(x, w, "_NET_WM_NAME"), utf8);
    EXPECT_EQ(Utf8Property(x, w, "_NET_WM_ICON_NAME"), utf8);
  };

  ASSERT_TRUE(SetWindowTextW(window, u"Route history"));
  presenter_->Sync();
  expectNames(shown, "Route history");
  SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"\u00c7al\u0131\u015fma \u0130zmir"));
  presenter_->Sync();
  expectNames(shown, "\xc3\x87" "al\xc4\xb1\xc5\x9f" "ma \xc4\xb0zmir");
  SendMessageW(window, WM_SETTEXT, 0, 0);  // no text: an empty title (the old names hold no text to decode)
  presenter_->Sync();
  EXPECT_EQ(Utf8Property(x, shown, "_NET_WM_NAME"), "");
  EXPECT_EQ(Utf8Property(x, shown, "_NET_WM_ICON_NAME"), "");

  ShowWindow(window, SW_HIDE);
  presenter_->Sync();
  ASSERT_EQ(XOf(window), 0u);
  ASSERT_TRUE(SetWindowTextW(window, u"second"));
  ShowWindow(window, SW_SHOW);
  presenter_->Sync();
  ASSERT_NE(XOf(window), 0u);
  expectNames(XOf(window), "second");
}

// What a window was sent: the mouse and key messages with their window.
struct Routed {
  HWND window;
  UINT message;
  LPARAM lParam;
};
std::vector<Routed> g_routed;

// Takes the capture on a press and gives it back on the release, as a drag does.
LRESULT CapturingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
      SetCapture(window);
      g_routed.push_back(Routed{window, message, lParam});
      return 0;
    case WM_LBUTTONUP:
      ReleaseCapture();
      g_routed.push_back(Routed{window, message, lParam});
      return 0;
    case WM_MOUSEMOVE: g_routed.push_back(Routed{window, message, lParam}); return 0;
    default: return RecordingProc(window, message, wParam, lParam);
  }
}

// A drag faster than the queue: the press on one box, moves over the box beside it and out of
// the window over another one, and the release all reach the server in one go. Each is routed
// once the one before it is handled, so the moves and the release go to the box that took the
// capture on the press, in its client coordinates, and the windows under the pointer get none.
TEST_F(PresenterTest, AFastDragOutOfTheWindowStaysWithTheCapturingWindow) {
  WNDCLASSW info{};
  info.lpfnWndProc = CapturingProc;
  info.lpszClassName = u"PresenterTestCapturing";
  RegisterClassW(&info);
  HWND window = MakeWindow(WS_POPUP, u"dragged", RECT{0, 0, 300, 150});
  HWND under = MakeWindow(WS_POPUP, u"under", RECT{300, 200, 500, 350});
  auto box = [&](int left) {
    return CreateWindowExW(0, u"PresenterTestCapturing", u"", WS_CHILD | WS_VISIBLE, left, 10, 130, 130, window,
                           nullptr, nullptr, nullptr);
  };
  HWND pressed = box(10);
  HWND beside = box(160);
  ASSERT_TRUE(PumpUntil([&] {
    return Attributes(XOf(window)).map_state == IsViewable && Attributes(XOf(under)).map_state == IsViewable;
  }));
  g_routed.clear();
  ASSERT_TRUE(server_.Xdotool({"mousemove", "--window", std::to_string(XOf(window)), "50", "40", "mousedown", "1",
                               "mousemove", "220", "60", "mousemove", "400", "300", "mouseup", "1"}));
  ASSERT_TRUE(PumpUntil([&] {
    return std::any_of(g_routed.begin(), g_routed.end(), [](const Routed& r) { return r.message == WM_LBUTTONUP; });
  }));
  EXPECT_EQ(GetCapture(), nullptr);
  const auto down =
      std::find_if(g_routed.begin(), g_routed.end(), [](const Routed& r) { return r.message == WM_LBUTTONDOWN; });
  ASSERT_NE(down, g_routed.end());
  EXPECT_EQ(down->window, pressed);
  for (auto r = down; r != g_routed.end(); ++r) {
    EXPECT_EQ(r->window, pressed) << "message " << r->message << " went to " << (r->window == beside ? "the box beside" : "another window");
  }
  const Routed& up = g_routed.back();
  EXPECT_EQ(up.message, static_cast<UINT>(WM_LBUTTONUP));
  EXPECT_EQ(GET_X_LPARAM(up.lParam), 390);
  EXPECT_EQ(GET_Y_LPARAM(up.lParam), 290);
  const bool overTheOther = std::any_of(down, g_routed.end(), [](const Routed& r) {
    return r.message == WM_MOUSEMOVE && GET_X_LPARAM(r.lParam) == 210 && GET_Y_LPARAM(r.lParam) == 50;
  });
  EXPECT_TRUE(overTheOther) << "the move over the box beside reaches the pressed box";
  DestroyWindow(window);
  DestroyWindow(under);
  UnregisterClassW(u"PresenterTestCapturing", nullptr);
}

// Keys typed at once after a click in an edit box reach that box: the click has moved the focus
// by the time they are routed.
TEST_F(PresenterTest, KeysTypedRightAfterAClickGoToTheClickedEditBox) {
  ASSERT_TRUE(RegisterWidgetClasses());
  HWND window = MakeWindow(WS_OVERLAPPED, u"boxes", RECT{0, 0, 300, 120});
  HWND first = CreateWindowExW(0, kEditClass, u"", WS_CHILD | WS_VISIBLE, 10, 10, 200, 24, window, nullptr, nullptr,
                               nullptr);
  HWND second = CreateWindowExW(0, kEditClass, u"", WS_CHILD | WS_VISIBLE, 10, 60, 200, 24, window, nullptr, nullptr,
                                nullptr);
  const std::string w = std::to_string(XOf(window));
  ASSERT_TRUE(PumpUntil([&] { return Attributes(XOf(window)).map_state == IsViewable; }));
  ASSERT_TRUE(server_.Xdotool({"windowfocus", "--sync", w}));
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == window; }));
  SetFocus(first);
  ASSERT_TRUE(server_.Xdotool({"mousemove", "--window", w, "50", "72", "click", "1", "type", "abc"}));
  auto text = [](HWND box) {
    WCHAR buffer[32] = {};
    GetWindowTextW(box, buffer, 32);
    return std::u16string(buffer);
  };
  ASSERT_TRUE(PumpUntil([&] { return text(second).size() >= 3 || !text(first).empty(); }));
  EXPECT_EQ(text(second), u"abc");
  EXPECT_EQ(text(first), u"");
  EXPECT_EQ(GetFocus(), second);
}

// Shift held as the focus goes to another client's window and released there: the window's
// thread does not keep it down, so a Tab typed back in the window is no Shift+Tab.
TEST_F(PresenterTest, AKeyReleasedAtAnotherClientsWindowDoesNotStayDown) {
  HWND window = MakeWindow(WS_OVERLAPPED, u"held", RECT{0, 0, 200, 150});
  const Window shown = XOf(window);
  Display* own = server_.Connection();
  const Window foreign = XCreateSimpleWindow(own, DefaultRootWindow(own), 250, 0, 100, 100, 0, 0, 0);
  XMapWindow(own, foreign);
  XSync(own, False);
  ASSERT_TRUE(PumpUntil([&] { return Attributes(shown).map_state == IsViewable && Attributes(foreign).map_state == IsViewable; }));
  const std::string w = std::to_string(shown);
  ASSERT_TRUE(server_.Xdotool({"windowfocus", "--sync", w}));
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == window; }));
  ASSERT_TRUE(server_.Xdotool({"keydown", "shift"}));
  ASSERT_TRUE(PumpUntil([&] { return GetKeyState(VK_SHIFT) < 0; }));

  ASSERT_TRUE(server_.Xdotool({"windowfocus", "--sync", std::to_string(foreign), "keyup", "shift"}));
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == nullptr; }));
  EXPECT_TRUE(PumpUntil([&] { return GetKeyState(VK_SHIFT) >= 0; })) << "Shift stays down";

  g_seen.clear();
  ASSERT_TRUE(server_.Xdotool({"windowfocus", "--sync", w, "key", "Tab"}));
  ASSERT_TRUE(PumpUntil([&] { return Find(WM_KEYUP) != nullptr; }));
  EXPECT_EQ(Find(WM_KEYDOWN)->wParam, static_cast<WPARAM>(VK_TAB));
  EXPECT_EQ(GetKeyState(VK_SHIFT), 0);
  XDestroyWindow(own, foreign);
  XSync(own, False);
}

TEST(Keymap, KeysymsBecomeVirtualKeys) {
  const struct {
    unsigned long keysym;
    UINT key;
  } cases[] = {
      {XK_a, 'A'},           {XK_Z, 'Z'},          {XK_7, '7'},           {XK_KP_3, VK_NUMPAD0 + 3},
      {XK_F1, VK_F1},        {XK_F12, VK_F12},     {XK_Escape, VK_ESCAPE}, {XK_Left, VK_LEFT},
      {XK_KP_Add, VK_ADD},   {XK_plus, VK_OEM_PLUS}, {XK_minus, VK_OEM_MINUS}, {XK_Prior, VK_PRIOR},
      {XK_Shift_R, VK_SHIFT}, {XK_Return, VK_RETURN}, {XK_adiaeresis, 0},  {XK_F13, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(VirtualKeyFromKeysym(c.keysym), c.key) << std::hex << c.keysym;
}

}  // namespace

namespace {

// A cursor directory of one PNG image with the hot spot given.
std::vector<BYTE> CursorDirectory(const CxImage& picture, int hotX, int hotY) {
  std::vector<BYTE> png;
  EXPECT_TRUE(picture.Encode(CXIMAGE_FORMAT_PNG, png));
  std::vector<BYTE> out;
  out.reserve(22 + png.size());
  const auto put16 = [&](unsigned v) {
    out.push_back(static_cast<BYTE>(v));
    out.push_back(static_cast<BYTE>(v >> 8));
  };
  put16(0);
  put16(2);  // a cursor directory
  put16(1);  // of one image
  out.push_back(static_cast<BYTE>(picture.GetWidth()));
  out.push_back(static_cast<BYTE>(picture.GetHeight()));
  put16(0);
  put16(static_cast<unsigned>(hotX));
  put16(static_cast<unsigned>(hotY));
  put16(static_cast<unsigned>(png.size()));
  put16(0);
  put16(22);  // the image right after the directory
  put16(0);
  for (BYTE b : png) out.push_back(b);
  return out;
}

TEST(CursorPlanes, DarkPixelsAreTheForegroundAndTransparentOnesLieOutside) {
  CxImage picture(10, 2);
  for (int x = 0; x < 10; ++x) {
    picture.SetPixel(x, 0, 0xFF000000);  // opaque black
    picture.SetPixel(x, 1, 0xFFFFFFFF);  // opaque white
  }
  picture.SetPixel(9, 0, 0x00000000);  // transparent
  CursorPlanes planes;
  const std::vector<BYTE> data = CursorDirectory(picture, 3, 1);
  ASSERT_TRUE(CursorPlanesFromResource(data.data(), data.size(), &planes));
  EXPECT_EQ(planes.Width, 10);
  EXPECT_EQ(planes.HotX, 3);
  EXPECT_EQ(planes.HotY, 1);
  // Two bytes a row, least significant bit first.
  EXPECT_EQ(planes.Mask, (std::vector<std::uint8_t>{0xFF, 0x01, 0xFF, 0x03}));
  EXPECT_EQ(planes.Source, (std::vector<std::uint8_t>{0xFF, 0x01, 0x00, 0x00}));

  // A hot spot outside the picture, a cut or foreign directory: refused, planes empty.
  const std::vector<BYTE> outside = CursorDirectory(picture, 10, 0);
  EXPECT_FALSE(CursorPlanesFromResource(outside.data(), outside.size(), &planes));
  EXPECT_TRUE(planes.Mask.empty());
  EXPECT_FALSE(CursorPlanesFromResource(data.data(), data.size() - 10, &planes));
  std::vector<BYTE> icon = data;
  icon[2] = 1;  // an icon directory
  EXPECT_FALSE(CursorPlanesFromResource(icon.data(), icon.size(), &planes));
  EXPECT_FALSE(CursorPlanesFromResource(data.data(), 8, &planes));
}

}  // namespace
