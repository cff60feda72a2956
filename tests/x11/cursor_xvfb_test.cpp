// The X cursor the server shows follows the window layer's SetCursor: the cursor a window chooses
// in WM_SETCURSOR as the pointer enters it, the one a click handler sets, the hidden cursor, a
// standard shape, one set from a timer and one set before the UI thread gets busy, read back from
// the server's sprite through XFIXES.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/win/cursor.h"
#include "platform/win/module.h"
#include "platform/win/resource.h"
#include "platform/win/window.h"
#include "platform/x11/cursorimage.h"
#include "tests/support/xvfbpresenter.h"

#include <X11/extensions/Xfixes.h>

namespace {

constexpr int kZoomInCursor = 679;
constexpr int kDragCursor = 681;

// What the window sets on WM_SETCURSOR, and what a click makes it set.
HCURSOR g_hover = nullptr;
HCURSOR g_afterClick = nullptr;
HCURSOR g_onTimer = nullptr;

LRESULT CursorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETCURSOR: SetCursor(g_hover); return TRUE;
    case WM_LBUTTONDOWN:
      g_hover = g_afterClick;
      SetCursor(g_hover);
      return 0;
    case WM_TIMER:
      KillTimer(window, wParam);
      g_hover = g_onTimer;
      SetCursor(g_hover);
      return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

// The server's current cursor as XFIXES gives it: ARGB pixels row by row.
struct ShownCursor {
  int width = 0;
  int height = 0;
  int hotX = 0;
  int hotY = 0;
  unsigned long serial = 0;
  std::vector<std::uint32_t> pixels;
  bool operator==(const ShownCursor&) const = default;
};

// The picture a two-colour X cursor made of the planes shows: black where the source is set,
// white elsewhere inside the mask, clear outside it.
ShownCursor Expected(const CursorPlanes& planes) {
  ShownCursor c{planes.Width, planes.Height, planes.HotX, planes.HotY, 0, {}};
  const int rowBytes = (planes.Width + 7) / 8;
  for (int y = 0; y < planes.Height; ++y) {
    for (int x = 0; x < planes.Width; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * rowBytes + x / 8;
      const auto bit = static_cast<std::uint8_t>(1u << (x % 8));
      const bool inside = (planes.Mask[at] & bit) != 0;
      const bool dark = (planes.Source[at] & bit) != 0;
      c.pixels.push_back(!inside ? 0u : dark ? 0xFF000000u : 0xFFFFFFFFu);
    }
  }
  return c;
}

// The same picture, the serial left out.
bool SamePicture(ShownCursor a, const ShownCursor& b) {
  a.serial = b.serial;
  return a == b;
}

class CursorXvfbTest : public XvfbPresenterTest {
 protected:
  void SetUp() override {
    XvfbPresenterTest::SetUp();
    if (NotStarted()) return;
    int eventBase = 0, errorBase = 0;
    if (!XFixesQueryExtension(server_.Connection(), &eventBase, &errorBase)) GTEST_SKIP() << "no XFIXES";
    WNDCLASSW info{};
    info.lpfnWndProc = CursorProc;
    info.lpszClassName = u"CursorTestWindow";
    RegisterClassW(&info);
  }
  void TearDown() override {
    for (HWND w : GetTopLevelWindows()) DestroyWindow(w);
    XvfbPresenterTest::TearDown();
    UnregisterClassW(u"CursorTestWindow", nullptr);
    SetCursor(nullptr);
    g_hover = g_afterClick = g_onTimer = nullptr;
  }

  ShownCursor Shown() { return ShownOn(server_.Connection()); }
  static ShownCursor ShownOn(Display* connection) {
    ShownCursor c;
    XFixesCursorImage* image = XFixesGetCursorImage(connection);
    if (image == nullptr) return c;
    c.width = image->width;
    c.height = image->height;
    c.hotX = image->xhot;
    c.hotY = image->yhot;
    c.serial = image->cursor_serial;
    for (int i = 0; i < c.width * c.height; ++i) c.pixels.push_back(static_cast<std::uint32_t>(image->pixels[i]));
    XFree(image);
    return c;
  }
  // The module cursor's picture as the presenter makes it; fails the test when it cannot be read.
  static ShownCursor ModulePicture(int id) {
    HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(id), RT_GROUP_CURSOR);
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, resource)));
    CursorPlanes planes;
    EXPECT_TRUE(bytes != nullptr && CursorPlanesFromResource(bytes, SizeofResource(nullptr, resource), &planes))
        << "cursor resource " << id;
    return Expected(planes);
  }
  // Waits until the server shows a cursor for which test holds; that cursor, or the last one seen.
  ShownCursor WaitForShown(const std::function<bool(const ShownCursor&)>& test) {
    ShownCursor seen;
    PumpUntil([&] { return test(seen = Shown()); });
    return seen;
  }
  // Sets the cursor and keeps the UI thread busy, retrieving no messages and making no call to the
  // presenter, until a second connection, read on a thread of its own, sees the server show a
  // cursor for which test holds (20 s at most); whether it did.
  bool ShownWhileBusy(HCURSOR cursor, const std::function<bool(const ShownCursor&)>& test) {
    Display* reader = XOpenDisplay(server_.Name().c_str());
    if (reader == nullptr) {
      ADD_FAILURE() << "no second connection to " << server_.Name();
      return false;
    }
    std::atomic<bool> seen{false};
    std::atomic<bool> stop{false};
    std::thread watcher([&] {
      while (!stop.load() && !seen.load()) {
        if (test(ShownOn(reader))) {
          seen.store(true);
        } else {
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
      }
    });
    SetCursor(cursor);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPumpLimitMs);
    while (!seen.load() && std::chrono::steady_clock::now() < until) std::this_thread::yield();
    stop.store(true);
    watcher.join();
    XCloseDisplay(reader);
    return seen.load();
  }
};

bool Hidden(const ShownCursor& c) {
  for (std::uint32_t p : c.pixels) {
    if ((p >> 24) != 0) return false;
  }
  return !c.pixels.empty();
}

TEST_F(CursorXvfbTest, TheServersCursorFollowsSetCursor) {
  const HCURSOR zoomIn = LoadCursorW(GetOwnModuleHandle(), MAKEINTRESOURCEW(kZoomInCursor));
  const HCURSOR drag = LoadCursorW(GetOwnModuleHandle(), MAKEINTRESOURCEW(kDragCursor));
  ASSERT_NE(zoomIn, nullptr);
  ASSERT_NE(drag, nullptr);
  const ShownCursor zoomInPicture = ModulePicture(kZoomInCursor);
  const ShownCursor dragPicture = ModulePicture(kDragCursor);
  ASSERT_FALSE(SamePicture(zoomInPicture, dragPicture));

  g_hover = zoomIn;
  g_afterClick = drag;
  CreateWindowExW(0, u"CursorTestWindow", u"cursors", WS_OVERLAPPED | WS_VISIBLE, 20, 30, 300, 200, nullptr,
                  nullptr, nullptr, nullptr);
  presenter_->Sync();
  const Window shown = server_.WaitForWindow("cursors", 20000);
  ASSERT_NE(shown, 0u);

  // The pointer enters the window: the cursor its WM_SETCURSOR chose.
  ASSERT_TRUE(server_.Xdotool({"mousemove", "--window", std::to_string(shown), "150", "100"}));
  const ShownCursor entered = WaitForShown([&](const ShownCursor& c) { return SamePicture(c, zoomInPicture); });
  EXPECT_TRUE(SamePicture(entered, zoomInPicture)) << entered.width << "x" << entered.height;

  // A click whose handler sets another cursor.
  ASSERT_TRUE(ClickAt(shown, 150, 100));
  const ShownCursor clicked = WaitForShown([&](const ShownCursor& c) { return SamePicture(c, dragPicture); });
  EXPECT_TRUE(SamePicture(clicked, dragPicture)) << clicked.width << "x" << clicked.height;

  // No cursor: the server shows nothing where the pointer is.
  g_afterClick = nullptr;
  ASSERT_TRUE(ClickAt(shown, 160, 100));
  EXPECT_TRUE(Hidden(WaitForShown(Hidden)));

  // A standard shape: a cursor of the server's own, neither hidden nor one of the module's; and
  // back to the first, the very cursor shown before.
  g_afterClick = LoadCursorW(nullptr, IDC_CROSS);
  ASSERT_TRUE(ClickAt(shown, 150, 110));
  const ShownCursor cross = WaitForShown([&](const ShownCursor& c) {
    return !Hidden(c) && !SamePicture(c, zoomInPicture) && !SamePicture(c, dragPicture) && !c.pixels.empty();
  });
  EXPECT_FALSE(Hidden(cross));
  EXPECT_FALSE(SamePicture(cross, dragPicture));
  g_afterClick = zoomIn;
  ASSERT_TRUE(ClickAt(shown, 150, 120));
  const ShownCursor again = WaitForShown([&](const ShownCursor& c) { return c.serial == entered.serial; });
  EXPECT_EQ(again.serial, entered.serial);
  EXPECT_TRUE(SamePicture(again, zoomInPicture));

  // Set from a timer, with no input and no painting: only pumped, as a host's message loop does
  // (a sync of the presenter would read the connection and hide the fault).
  g_onTimer = drag;
  SetTimer(GetTopLevelWindows().front(), 1, 10, nullptr);
  bool timedShown = false;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPumpLimitMs);
  while (!timedShown && std::chrono::steady_clock::now() < until) {
    PumpMessagesFor(20);
    timedShown = SamePicture(Shown(), dragPicture);
  }
  EXPECT_TRUE(timedShown);
}

// A cursor set on the UI thread before work that retrieves no messages (the wait cursor of a long
// save) is shown during that work, and so is the next one set before more of it.
TEST_F(CursorXvfbTest, ACursorSetBeforeBusyWorkIsShownDuringIt) {
  const HCURSOR zoomIn = LoadCursorW(GetOwnModuleHandle(), MAKEINTRESOURCEW(kZoomInCursor));
  const HCURSOR drag = LoadCursorW(GetOwnModuleHandle(), MAKEINTRESOURCEW(kDragCursor));
  ASSERT_NE(zoomIn, nullptr);
  ASSERT_NE(drag, nullptr);
  const ShownCursor zoomInPicture = ModulePicture(kZoomInCursor);
  const ShownCursor dragPicture = ModulePicture(kDragCursor);

  g_hover = zoomIn;
  CreateWindowExW(0, u"CursorTestWindow", u"busy", WS_OVERLAPPED | WS_VISIBLE, 20, 30, 300, 200, nullptr, nullptr,
                  nullptr, nullptr);
  presenter_->Sync();
  const Window shown = server_.WaitForWindow("busy", 20000);
  ASSERT_NE(shown, 0u);
  ASSERT_TRUE(server_.Xdotool({"mousemove", "--window", std::to_string(shown), "150", "100"}));
  ASSERT_TRUE(SamePicture(WaitForShown([&](const ShownCursor& c) { return SamePicture(c, zoomInPicture); }),
                          zoomInPicture));

  // Each step from the cursor the one before it left shown.
  EXPECT_TRUE(ShownWhileBusy(drag, [&](const ShownCursor& c) { return SamePicture(c, dragPicture); }))
      << "the module's cursor";
  EXPECT_TRUE(ShownWhileBusy(LoadCursorW(nullptr, IDC_WAIT), [&](const ShownCursor& c) {
    return !c.pixels.empty() && !Hidden(c) && !SamePicture(c, dragPicture) && !SamePicture(c, zoomInPicture);
  })) << "the wait cursor";
  EXPECT_TRUE(ShownWhileBusy(zoomIn, [&](const ShownCursor& c) { return SamePicture(c, zoomInPicture); }))
      << "back to the first";
  EXPECT_TRUE(ShownWhileBusy(nullptr, Hidden)) << "no cursor";
}

}  // namespace
