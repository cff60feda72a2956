// What a window manager sees of a window's icons: the shown X window's _NET_WM_ICON holds the
// window's pictures (its own, else its class's), small then large, as straight ARGB, and follows
// WM_SETICON while the window is shown.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "platform/win/icon.h"
#include "platform/win/window.h"
#include "tests/support/xvfbpresenter.h"

#include <X11/Xatom.h>

namespace {

class WindowIconTest : public XvfbPresenterTest {
 protected:
  void TearDown() override {
    for (HWND w : GetTopLevelWindows()) DestroyWindow(w);
    XvfbPresenterTest::TearDown();
    UnregisterClassW(u"WindowIconTestWindow", nullptr);
  }

  // The X window's _NET_WM_ICON, empty when it has none.
  std::vector<unsigned long> NetWmIcon(Window window) {
    Display* x = server_.Connection();
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    if (XGetWindowProperty(x, window, XInternAtom(x, "_NET_WM_ICON", False), 0, 1 << 20, False, XA_CARDINAL, &type,
                           &format, &count, &after, &data) == Success &&
        data != nullptr) {
      // Xlib hands 32-bit items back as longs, sign-extended.
      const auto* items = reinterpret_cast<const long*>(data);
      if (format == 32) {
        for (unsigned long i = 0; i < count; ++i) values.push_back(static_cast<unsigned long>(items[i]) & 0xFFFFFFFFul);
      }
      XFree(data);
    }
    return values;
  }

  // The property holds exactly these icons' pictures, in order, as straight ARGB.
  static void ExpectPictures(const std::vector<unsigned long>& icon, std::initializer_list<HICON> icons) {
    std::size_t at = 0;
    for (HICON expected : icons) {
      platform::IconImage picture;
      ASSERT_TRUE(platform::IconPicture(expected, &picture));
      ASSERT_GE(icon.size(), at + 2 + picture.pixels.size());
      ASSERT_EQ(icon[at], static_cast<unsigned long>(picture.width));
      ASSERT_EQ(icon[at + 1], static_cast<unsigned long>(picture.height));
      at += 2;
      for (std::uint32_t pixel : picture.pixels) {
        const unsigned long argb = icon[at++];
        const unsigned alpha = pixel >> 24;
        ASSERT_EQ(argb >> 24, alpha);
        if (alpha == 0xFF) {
          ASSERT_EQ(argb & 0xFFFFFFu, pixel & 0xFFFFFFu) << "opaque pixels keep their colour";
        }
        if (alpha != 0 && alpha != 0xFF) {
          // Straight colour: multiplied by the alpha again it gives the premultiplied channel back.
          const unsigned red = (argb >> 16) & 0xFF;
          ASSERT_NEAR(static_cast<int>(red * alpha / 255), static_cast<int>((pixel >> 16) & 0xFF), 1);
        }
      }
    }
    EXPECT_EQ(at, icon.size());
  }

  // A shown window of a class of the icons (null for none).
  HWND ShowWindowOfClass(HICON big, HICON small) {
    WNDCLASSEXW info{};
    info.cbSize = sizeof(info);
    info.lpfnWndProc = DefWindowProcW;
    info.lpszClassName = u"WindowIconTestWindow";
    info.hIcon = big;
    info.hIconSm = small;
    if (RegisterClassExW(&info) == 0) return nullptr;
    HWND window = CreateWindowExW(0, u"WindowIconTestWindow", u"icon", WS_OVERLAPPED | WS_VISIBLE, 10, 10, 120, 90,
                                  nullptr, nullptr, nullptr, nullptr);
    presenter_->Sync();
    return window;
  }
  Window Shown(HWND window) { return static_cast<Window>(presenter_->XWindowOf(window)); }
};

TEST_F(WindowIconTest, AShownWindowCarriesItsClassIconsPicture) {
  HICON big = LoadIconW(nullptr, MAKEINTRESOURCEW(112));
  HICON small = static_cast<HICON>(LoadImageW(nullptr, MAKEINTRESOURCEW(112), IMAGE_ICON, 16, 16, LR_SHARED));
  ASSERT_NE(big, nullptr);
  ASSERT_NE(small, nullptr);
  HWND window = ShowWindowOfClass(big, small);
  ASSERT_NE(window, nullptr);
  const Window shown = Shown(window);
  ASSERT_NE(shown, 0u);

  const std::vector<unsigned long> icon = NetWmIcon(shown);
  ASSERT_EQ(icon.size(), 2 + 16 * 16 + 2 + 32 * 32u);
  ExpectPictures(icon, {small, big});
}

TEST_F(WindowIconTest, AnIconSetWhileTheWindowIsShownReachesTheWindowManager) {
  HWND window = ShowWindowOfClass(nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  const Window shown = Shown(window);
  ASSERT_NE(shown, 0u);
  EXPECT_TRUE(NetWmIcon(shown).empty()) << "no icon: no property";

  HICON big = static_cast<HICON>(LoadImageW(nullptr, MAKEINTRESOURCEW(112), IMAGE_ICON, 48, 48, LR_SHARED));
  HICON small = static_cast<HICON>(LoadImageW(nullptr, MAKEINTRESOURCEW(112), IMAGE_ICON, 16, 16, LR_SHARED));
  ASSERT_NE(big, nullptr);
  ASSERT_NE(small, nullptr);
  SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
  presenter_->Sync();
  ASSERT_NO_FATAL_FAILURE(ExpectPictures(NetWmIcon(shown), {big}));
  SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
  presenter_->Sync();
  ASSERT_NO_FATAL_FAILURE(ExpectPictures(NetWmIcon(shown), {small, big}));

  SendMessageW(window, WM_SETICON, ICON_BIG, 0);
  SendMessageW(window, WM_SETICON, ICON_SMALL, 0);
  presenter_->Sync();
  EXPECT_TRUE(NetWmIcon(shown).empty()) << "the icons cleared: the property is gone";
}

}  // namespace
