// Child windows, painting into the top-level window's surface, capture, focus and the input that
// the presenter injects: driven with posted and injected messages, checked by the surface's pixels.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/win/cursor.h"
#include "platform/win/keystate.h"
#include "platform/win/window.h"
#include "support/platformleaks.h"

namespace {

const WCHAR* const kPaintClass = u"PaintTestClass";

struct Seen {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// Every window of the test class paints its whole client area in its colour (user data) and
// records what it was sent.
std::vector<Seen> g_seen;
std::vector<RECT> g_paintBoxes;
COLORREF g_colors[8];
HCURSOR g_cursorOnSetCursor = nullptr;

LRESULT PaintProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_NCCREATE && message != WM_CREATE) g_seen.push_back(Seen{window, message, wParam, lParam});
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC dc = BeginPaint(window, &paint);
      g_paintBoxes.push_back(paint.rcPaint);
      if (dc != nullptr) {
        RECT client{};
        GetClientRect(window, &client);
        HBRUSH brush = CreateSolidBrush(g_colors[GetWindowLongPtrW(window, GWLP_USERDATA)]);
        FillRect(dc, &client, brush);
        DeleteObject(brush);
      }
      EndPaint(window, &paint);
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_SETCURSOR:
      if (g_cursorOnSetCursor == nullptr) return DefWindowProcW(window, message, wParam, lParam);
      SetCursor(g_cursorOnSetCursor);
      return TRUE;
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

class WindowPaintTest : public PlatformLeakCheck {
 protected:
  void SetUp() override {
    WNDCLASSW windowClass{};
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = PaintProc;
    windowClass.lpszClassName = kPaintClass;
    ASSERT_NE(RegisterClassW(&windowClass), 0);
    g_seen.clear();
    g_paintBoxes.clear();
    g_cursorOnSetCursor = nullptr;
    g_colors[0] = RGB(255, 255, 255);
    g_colors[1] = RGB(255, 0, 0);
    g_colors[2] = RGB(0, 0, 255);
    gdiBefore_ = GdiLiveObjectCount();
  }
  void TearDown() override {
    ReleaseCapture();
    SetFocus(nullptr);
    for (HWND window : windows_) DestroyWindow(window);
    EXPECT_TRUE(UnregisterClassW(kPaintClass, nullptr));
    EXPECT_EQ(GdiLiveObjectCount(), gdiBefore_) << "drawing objects left behind";
    PlatformLeakCheck::TearDown();
  }
  HWND Make(HWND parent, DWORD style, RECT r, int color) {
    HWND window = CreateWindowExW(0, kPaintClass, u"", style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                                  nullptr, nullptr, nullptr);
    SetWindowLongPtrW(window, GWLP_USERDATA, color);
    if (parent == nullptr) windows_.push_back(window);
    return window;
  }
  static COLORREF Pixel(HWND window, int x, int y) {
    int width = 0, height = 0, stride = 0;
    const std::uint32_t* px = GetBitmapPixels(GetWindowSurface(window, nullptr), &width, &height, &stride);
    if (px == nullptr || x >= width || y >= height) return CLR_INVALID;
    const std::uint32_t p = px[y * stride + x];
    return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
  }
  static int Count(UINT message, HWND window = nullptr) {
    int n = 0;
    for (const Seen& seen : g_seen) n += seen.message == message && (window == nullptr || seen.window == window);
    return n;
  }
  static const Seen* Last(UINT message) {
    for (auto it = g_seen.rbegin(); it != g_seen.rend(); ++it) {
      if (it->message == message) return &*it;
    }
    return nullptr;
  }

  std::vector<HWND> windows_;
  int gdiBefore_ = 0;
};

TEST_F(WindowPaintTest, ChildGeometryFollowsTheParent) {
  HWND top = Make(nullptr, WS_VISIBLE, {100, 50, 400, 250}, 0);
  HWND child = Make(top, WS_CHILD | WS_VISIBLE, {10, 20, 110, 80}, 1);
  EXPECT_EQ(GetParent(child), top);
  EXPECT_TRUE(IsChild(top, child));
  EXPECT_FALSE(IsChild(child, top));
  POINT p{115, 75};
  ASSERT_TRUE(ScreenToClient(child, &p));
  EXPECT_EQ(p.x, 5);
  EXPECT_EQ(p.y, 5);
  RECT r{};
  GetWindowRect(child, &r);
  EXPECT_EQ(r.left, 110);
  EXPECT_EQ(r.bottom, 130);
  GetClientRect(child, &r);
  EXPECT_EQ(r.right, 100);
  EXPECT_EQ(r.bottom, 60);

  g_seen.clear();
  EXPECT_TRUE(SetWindowPos(child, nullptr, 30, 40, 150, 90, SWP_NOZORDER | SWP_NOACTIVATE));
  const Seen* size = Last(WM_SIZE);
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(size->lParam)), 150);
  EXPECT_EQ(HIWORD(static_cast<std::uintptr_t>(size->lParam)), 90);
  EXPECT_EQ(Count(WM_MOVE, child), 1);
  g_seen.clear();
  SetWindowPos(child, nullptr, 0, 0, 150, 90, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_EQ(Count(WM_SIZE) + Count(WM_MOVE), 0);  // nothing changed
}

TEST_F(WindowPaintTest, InvalidationsMergeIntoOnePaintOfTheirArea) {
  HWND top = Make(nullptr, WS_VISIBLE, {0, 0, 100, 100}, 0);
  PumpAvailableMessages();  // the first paint of the new window
  EXPECT_EQ(Pixel(top, 50, 50), RGB(255, 255, 255));
  g_paintBoxes.clear();

  g_colors[0] = RGB(0, 255, 0);
  RECT a{10, 10, 20, 20};
  RECT b{30, 40, 35, 45};
  InvalidateRect(top, &a, FALSE);
  InvalidateRect(top, &b, FALSE);
  PumpAvailableMessages();
  ASSERT_EQ(g_paintBoxes.size(), 1u);  // one WM_PAINT for both
  EXPECT_EQ(g_paintBoxes[0].left, 10);
  EXPECT_EQ(g_paintBoxes[0].bottom, 45);
  // Only the update region was painted, although the handler filled the whole client area.
  EXPECT_EQ(Pixel(top, 15, 15), RGB(0, 255, 0));
  EXPECT_EQ(Pixel(top, 32, 42), RGB(0, 255, 0));
  EXPECT_EQ(Pixel(top, 25, 25), RGB(255, 255, 255));
  EXPECT_EQ(Pixel(top, 90, 90), RGB(255, 255, 255));

  // Posted messages come before WM_PAINT; UpdateWindow paints at once.
  InvalidateRect(top, nullptr, FALSE);
  PostMessageW(top, WM_USER, 0, 0);
  MSG message{};
  ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_USER);
  UpdateWindow(top);
  EXPECT_EQ(Pixel(top, 90, 90), RGB(0, 255, 0));
  EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE));
}

TEST_F(WindowPaintTest, ChildrenPaintOnTheTopLevelSurfaceAndParentsClipThem) {
  HWND top = Make(nullptr, WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 100, 100}, 0);
  HWND child = Make(top, WS_CHILD | WS_VISIBLE, {20, 20, 60, 60}, 1);
  PumpAvailableMessages();
  EXPECT_EQ(Pixel(top, 10, 10), RGB(255, 255, 255));
  EXPECT_EQ(Pixel(top, 30, 30), RGB(255, 0, 0));
  POINT origin{};
  EXPECT_EQ(GetWindowSurface(child, &origin), GetWindowSurface(top, nullptr));
  EXPECT_EQ(origin.x, 20);

  // The parent's repaint leaves the child alone.
  g_colors[0] = RGB(0, 0, 0);
  InvalidateRect(top, nullptr, FALSE);
  UpdateWindow(top);
  EXPECT_EQ(Pixel(top, 10, 10), RGB(0, 0, 0));
  EXPECT_EQ(Pixel(top, 30, 30), RGB(255, 0, 0));

  // A window region limits what the child paints.
  SetWindowRgn(child, CreateRectRgn(0, 0, 10, 10), TRUE);
  g_colors[1] = RGB(0, 0, 255);
  UpdateWindow(top);
  EXPECT_EQ(Pixel(top, 25, 25), RGB(0, 0, 255));
  EXPECT_EQ(Pixel(top, 40, 40), RGB(0, 0, 0));

  // Hidden: no paint; the parent repaints what it uncovered.
  ShowWindow(child, SW_HIDE);
  SetWindowRgn(child, nullptr, FALSE);
  EXPECT_FALSE(IsWindowVisible(child));
  PumpAvailableMessages();
  EXPECT_EQ(Pixel(top, 25, 25), RGB(0, 0, 0));
}

TEST_F(WindowPaintTest, AResizedSurfaceKeepsWhatWasDrawnAndThePresenterHearsOfPaints) {
  HWND top = Make(nullptr, WS_VISIBLE, {0, 0, 50, 50}, 1);
  static std::vector<RECT> presented;
  presented.clear();
  SetWindowPresentHook(top, [](HWND, const RECT& changed, void*) { presented.push_back(changed); }, nullptr);
  PumpAvailableMessages();
  ASSERT_EQ(presented.size(), 1u);
  EXPECT_EQ(presented[0].right, 50);

  ValidateRect(top, nullptr);
  SetWindowPos(top, nullptr, 0, 0, 80, 60, SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW);
  int width = 0, height = 0, stride = 0;
  GetBitmapPixels(GetWindowSurface(top, nullptr), &width, &height, &stride);
  EXPECT_EQ(width, 80);
  EXPECT_EQ(height, 60);
  EXPECT_EQ(Pixel(top, 40, 40), RGB(255, 0, 0));  // kept
  EXPECT_FALSE(GetUpdateRect(top, nullptr, FALSE));

  HDC dc = GetDC(top);
  ASSERT_NE(dc, nullptr);
  SetPixel(dc, 70, 55, RGB(0, 0, 255));
  ReleaseDC(top, dc);
  EXPECT_EQ(Pixel(top, 70, 55), RGB(0, 0, 255));
  ASSERT_EQ(presented.size(), 2u);
  EXPECT_EQ(presented[1].right, 80);
}

TEST_F(WindowPaintTest, MouseGoesToTheWindowUnderThePointerOrTheCapture) {
  HWND top = Make(nullptr, WS_VISIBLE, {100, 100, 300, 300}, 0);
  HWND child = Make(top, WS_CHILD | WS_VISIBLE, {50, 50, 150, 150}, 1);
  g_cursorOnSetCursor = LoadCursorW(nullptr, IDC_HAND);
  g_seen.clear();
  InjectMouseInput(top, WM_LBUTTONDOWN, MK_LBUTTON, POINT{60, 70});
  PumpAvailableMessages();
  const Seen* down = Last(WM_LBUTTONDOWN);
  ASSERT_NE(down, nullptr);
  EXPECT_EQ(down->window, child);
  EXPECT_EQ(GET_X_LPARAM(down->lParam), 10);
  EXPECT_EQ(GET_Y_LPARAM(down->lParam), 20);
  EXPECT_EQ(Count(WM_SETCURSOR, child), 1);  // before the press
  EXPECT_EQ(GetCursor(), g_cursorOnSetCursor);
  POINT pointer{};
  GetCursorPos(&pointer);
  EXPECT_EQ(pointer.x, 160);

  // With the capture, a point outside goes to the capture window, in its coordinates (negative).
  SetCapture(child);
  g_seen.clear();
  InjectMouseInput(top, WM_MOUSEMOVE, MK_LBUTTON, POINT{5, 5});
  PumpAvailableMessages();
  const Seen* move = Last(WM_MOUSEMOVE);
  ASSERT_NE(move, nullptr);
  EXPECT_EQ(move->window, child);
  EXPECT_EQ(GET_X_LPARAM(move->lParam), -45);
  EXPECT_EQ(Count(WM_SETCURSOR), 0);
  ReleaseCapture();
  EXPECT_EQ(Count(WM_CAPTURECHANGED, child), 1);

  // A second press soon after on a CS_DBLCLKS window is a double click.
  g_seen.clear();
  InjectMouseInput(top, WM_LBUTTONUP, 0, POINT{60, 70});
  InjectMouseInput(top, WM_LBUTTONDOWN, MK_LBUTTON, POINT{61, 70});
  PumpAvailableMessages();
  EXPECT_EQ(Count(WM_LBUTTONDBLCLK, child), 1);

  // Wheel: screen coordinates and the delta in the high word; outside the child, the top-level.
  g_seen.clear();
  InjectMouseWheel(top, -WHEEL_DELTA, 0, POINT{10, 20});
  PumpAvailableMessages();
  const Seen* wheel = Last(WM_MOUSEWHEEL);
  ASSERT_NE(wheel, nullptr);
  EXPECT_EQ(wheel->window, top);
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel->wParam), -120);
  EXPECT_EQ(GET_X_LPARAM(wheel->lParam), 110);
  EXPECT_EQ(GET_Y_LPARAM(wheel->lParam), 120);

  // A right button release of the child becomes a context menu with the screen point, which the
  // child's default handling passes to its parent.
  g_seen.clear();
  InjectMouseInput(top, WM_RBUTTONUP, 0, POINT{60, 70});
  PumpAvailableMessages();
  ASSERT_EQ(Count(WM_CONTEXTMENU), 2);
  const Seen* menu = Last(WM_CONTEXTMENU);
  EXPECT_EQ(menu->window, top);
  EXPECT_EQ(reinterpret_cast<HWND>(menu->wParam), child);
  EXPECT_EQ(GET_X_LPARAM(menu->lParam), 160);
}

TEST_F(WindowPaintTest, KeysGoToTheFocusWindowAndFocusChangesAreAnnounced) {
  HWND top = Make(nullptr, WS_VISIBLE, {0, 0, 100, 100}, 0);
  HWND child = Make(top, WS_CHILD | WS_VISIBLE, {0, 0, 50, 50}, 1);
  g_seen.clear();
  InjectKeyInput(top, WM_KEYDOWN, VK_ESCAPE, 0);
  SetFocus(child);
  EXPECT_EQ(GetFocus(), child);
  InjectKeyInput(top, WM_KEYDOWN, VK_LEFT, 0);
  PumpAvailableMessages();
  ASSERT_EQ(Count(WM_KEYDOWN), 2);
  EXPECT_EQ(Last(WM_KEYDOWN)->window, child);
  EXPECT_EQ(Last(WM_KEYDOWN)->wParam, VK_LEFT);
  EXPECT_EQ(Count(WM_SETFOCUS, child), 1);

  // The display takes the focus away and gives it back: the child has it again.
  InjectFocusChange(top, false);
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(Count(WM_KILLFOCUS, child), 1);
  InjectFocusChange(top, true);
  EXPECT_EQ(GetFocus(), child);

  DestroyWindow(child);
  EXPECT_EQ(GetFocus(), nullptr);
}

// A key held as the display takes the focus is released at another window: from that point of the
// queue on it reads up, while keys pressed after it count again.
TEST_F(WindowPaintTest, KeysHeldWhenTheFocusGoesReadUpAfterwards) {
  HWND top = Make(nullptr, WS_VISIBLE, {0, 0, 100, 100}, 0);
  PumpAvailableMessages();
  InjectKeyInput(top, WM_KEYDOWN, VK_SHIFT, 0);
  InjectKeyInput(top, WM_KEYDOWN, VK_CONTROL, 0);
  PumpAvailableMessages();
  EXPECT_LT(GetKeyState(VK_SHIFT), 0);
  EXPECT_LT(GetKeyState(VK_CONTROL), 0);

  InjectFocusChange(top, false);
  InjectKeysReleased(top);
  InjectKeyInput(top, WM_KEYDOWN, VK_CONTROL, 0);  // pressed again after the focus came back
  MSG peeked{};
  ASSERT_TRUE(PeekMessageW(&peeked, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(peeked.message, static_cast<UINT>(WM_KEYDOWN)) << "the mark is no message";
  EXPECT_LT(GetKeyState(VK_SHIFT), 0) << "a look at the queue takes nothing";
  g_seen.clear();
  PumpAvailableMessages();
  EXPECT_EQ(GetKeyState(VK_SHIFT), 0);
  EXPECT_LT(GetKeyState(VK_CONTROL), 0);
  ASSERT_EQ(Count(WM_KEYDOWN), 1);
  EXPECT_EQ(Last(WM_KEYDOWN)->wParam, static_cast<WPARAM>(VK_CONTROL));

  // With nothing after it, the next retrieval applies it and returns nothing of it.
  InjectKeysReleased(top);
  MSG taken{};
  EXPECT_FALSE(PeekMessageW(&taken, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(GetKeyState(VK_CONTROL), 0);
}

}  // namespace
