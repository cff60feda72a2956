// A popup menu taller than the screen under Xvfb: cut to the screen with an arrow band at its top
// and bottom, scrolled by the wheel and by the keys, and the item under the pointer after the
// scroll is the one chosen.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/win/menu.h"
#include "platform/win/window.h"
#include "tests/support/xvfbpresenter.h"

namespace {

const WCHAR* const kOwnerClass = u"TallMenuOwner";
constexpr int kItems = 80;  // 80 items of 22 pixels: far taller than the 1024-pixel screen
constexpr UINT kFirstId = 1000;
constexpr int kArrowBand = 16;
constexpr int kFrame = 2;
constexpr int kItemHeight = 22;

class TallMenuTest : public XvfbPresenterTest {
 protected:
  void SetUp() override {
    XvfbPresenterTest::SetUp();
    if (NotStarted()) return;
    WNDCLASSW info{};
    info.lpfnWndProc = DefWindowProcW;
    info.lpszClassName = kOwnerClass;
    RegisterClassW(&info);
    owner_ = CreateWindowExW(0, kOwnerClass, u"menu owner", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                             nullptr, nullptr, nullptr);
    ASSERT_NE(owner_, nullptr);
    menu_ = CreatePopupMenu();
    for (int i = 0; i < kItems; ++i) {
      const std::u16string text = u"Item " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
                                  std::u16string(1, static_cast<char16_t>(u'0' + i / 26));
      AppendMenuW(menu_, MF_STRING, kFirstId + i, text.c_str());
    }
    presenter_->Sync();
  }
  void TearDown() override {
    SetMenuChooser(nullptr, nullptr);
    if (menu_ != nullptr) DestroyMenu(menu_);
    if (owner_ != nullptr) DestroyWindow(owner_);
    XvfbPresenterTest::TearDown();
    UnregisterClassW(kOwnerClass, nullptr);
  }

  // Tracks the menu at (100, 100); each time its loop is idle, step runs with the popup's X
  // window until it returns true (after 1000 idle turns, 20 s at least, the menu is cancelled).
  // The chosen id.
  UINT Track(const std::function<bool(Window popup, HWND window)>& step) {
    struct Context {
      TallMenuTest* test;
      const std::function<bool(Window, HWND)>* step;
      int calls;
    } context{this, &step, 0};
    auto chooser = [](HMENU, HWND window, void* raw) -> UINT_PTR {
      auto* c = static_cast<Context*>(raw);
      if (++c->calls > 1000) return 0;
      PumpMessagesFor(20);
      c->test->presenter_->Sync();
      const auto popup = static_cast<Window>(c->test->presenter_->XWindowOf(window));
      if (popup == 0 || !(*c->step)(popup, window)) {
        PostMessageW(c->test->owner_, WM_USER, 0, 0);  // the loop comes back here when idle again
        return kMenuKeepTracking;
      }
      SetMenuChooser(nullptr, nullptr);  // from here on the menu takes the server's input
      return kMenuKeepTracking;
    };
    SetMenuChooser(chooser, &context);
    return static_cast<UINT>(TrackPopupMenuEx(menu_, TPM_RETURNCMD, 100, 100, owner_, nullptr));
  }
  // Dark pixels (the arrow's) in a band of the popup's picture.
  static int DarkIn(const XvfbPixels& picture, int top, int bottom) {
    int dark = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = 0; x < picture.Width; ++x) dark += (picture.At(x, y) & 0xFFFFFF) < 0x404040 ? 1 : 0;
    }
    return dark;
  }
  // The y of the middle of the item at a position when the items are scrolled by scroll pixels.
  static int ItemMiddle(int index, int scroll) { return kFrame + kArrowBand - scroll + index * kItemHeight + kItemHeight / 2; }

  HWND owner_ = nullptr;
  HMENU menu_ = nullptr;
};

TEST_F(TallMenuTest, ItIsCutToTheScreenAndTheWheelScrollsTheItemUnderThePointer) {
  RECT shown{};
  int darkDown = 0;
  int darkUp = -1;
  const UINT chosen = Track([&](Window popup, HWND window) {
    GetWindowRect(window, &shown);
    const XvfbPixels picture = server_.ReadWindow(popup);
    if (picture.Height != shown.bottom - shown.top) return false;
    darkUp = DarkIn(picture, kFrame, kFrame + kArrowBand);
    darkDown = DarkIn(picture, picture.Height - kFrame - kArrowBand, picture.Height - kFrame);
    if (darkDown == 0) return false;  // not painted yet
    // Two notches down (three items each), then a click on the first item shown.
    const std::string w = std::to_string(popup);
    return server_.Xdotool({"mousemove", "--window", w, "60", std::to_string(ItemMiddle(6, 6 * kItemHeight)), "click",
                            "5", "click", "5", "click", "1"});
  });
  EXPECT_GE(shown.top, 0);
  EXPECT_LE(shown.bottom, 1024);
  EXPECT_EQ(shown.bottom - shown.top, 1024) << "cut to the screen's height";
  EXPECT_GT(darkDown, 10) << "the down arrow shows";
  EXPECT_EQ(darkUp, 0) << "the up arrow is greyed at the top";
  EXPECT_EQ(chosen, kFirstId + 6);
}

TEST_F(TallMenuTest, UpWithNothingHighlightedShowsTheLastItemAndEnterChoosesIt) {
  bool arrowsSwapped = false;
  int step = 0;
  const UINT chosen = Track([&](Window popup, HWND window) {
    const std::string w = std::to_string(popup);
    if (step == 0) {
      // Not before the popup is shown: the pointer and the key would go to what lies under it.
      RECT shown{};
      GetWindowRect(window, &shown);
      const XvfbPixels first = server_.ReadWindow(popup);
      if (first.Height != shown.bottom - shown.top ||
          DarkIn(first, first.Height - kFrame - kArrowBand, first.Height - kFrame) == 0) {
        return false;
      }
      // The pointer on the popup's left frame, beside the items and between the arrows, so that the
      // keys reach the popup, no item is highlighted and no arrow scrolls it (resting on the up
      // arrow would take it back up, a step a tick, once Up has scrolled it to the end); Up then
      // highlights the last item.
      if (!server_.Xdotool({"mousemove", "--window", w, "0", std::to_string(ItemMiddle(3, 0)), "key", "Up"})) {
        return false;
      }
      step = 1;
      return false;
    }
    // Scrolled to the end: the up arrow shows, the down arrow is greyed.
    const XvfbPixels picture = server_.ReadWindow(popup);
    if (DarkIn(picture, kFrame, kFrame + kArrowBand) == 0 ||
        DarkIn(picture, picture.Height - kFrame - kArrowBand, picture.Height - kFrame) != 0) {
      return false;
    }
    arrowsSwapped = true;
    return server_.Xdotool({"key", "Return"});
  });
  EXPECT_TRUE(arrowsSwapped);
  EXPECT_EQ(chosen, kFirstId + kItems - 1);
}

}  // namespace
