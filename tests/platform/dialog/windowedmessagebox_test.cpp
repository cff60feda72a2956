// The windowed message box: shown as a window of the window layer, answered by a click, Enter,
// Esc, closing the box or the end of the program's loop.
#include <gtest/gtest.h>

#include "platform/dialog/windowedmessagebox.h"
#include "platform/gdi/gdi.h"
#include "platform/win/widgets.h"
#include "support/platformleaks.h"

namespace {

using platform::WindowedMessageBox;

class WindowedMessageBoxTest : public PlatformLeakCheck {
 protected:
  // Keeps the measurer this one replaces. TearDown puts it back before the base class runs, as
  // measurer_ dies with the fixture and must not stay installed.
  void SetUp() override { previous_ = SetTextMeasurer(&measurer_); }
  void TearDown() override {
    SetTextMeasurer(previous_);
    PlatformLeakCheck::TearDown();
  }
  // A press and release on the box's button with that id.
  static void ClickButton(HWND box, int id) {
    HWND button = GetDlgItem(box, id);
    ASSERT_NE(button, nullptr);
    RECT boxRect{}, buttonRect{};
    GetWindowRect(box, &boxRect);
    GetWindowRect(button, &buttonRect);
    // Both rectangles share one coordinate system, so the difference is the button's place within
    // the box; 10 more pixels land inside its corner. With the box at 100 and the button at 160, x
    // is 70.
    const POINT at{buttonRect.left - boxRect.left + 10, buttonRect.top - boxRect.top + 10};
    InjectMouseInput(box, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PumpAvailableMessages();
    // The release is not pumped here: it is left for the box's own loop once the OnShown callback
    // has returned.
    InjectMouseInput(box, WM_LBUTTONUP, 0, at);
  }
  // A press of Tab (with Shift held around it), handled before the next key.
  static void Tab(HWND box, bool shift) {
    if (shift) InjectKeyInput(box, WM_KEYDOWN, VK_SHIFT, 0);
    InjectKeyInput(box, WM_KEYDOWN, VK_TAB, 0);
    InjectKeyInput(box, WM_KEYUP, VK_TAB, 0);
    if (shift) InjectKeyInput(box, WM_KEYUP, VK_SHIFT, 0);
    PumpAvailableMessages();
  }

  FixedTextMeasurer measurer_;
  ITextMeasurer* previous_ = nullptr;
};

TEST_F(WindowedMessageBoxTest, AClickOnAButtonIsTheAnswerAndTheBoxShowsItsText) {
  WindowedMessageBox box;
  int darkPixels = 0;
  std::u16string title;
  // Runs while Show is waiting, so it has to leave an answer behind or Show would not return. What
  // it collects is checked afterwards.
  box.OnShown = [&](HWND window) {
    PumpAvailableMessages();  // painted
    WCHAR text[64] = {};
    GetWindowTextW(window, text, 64);
    title = text;
    HWND label = GetDlgItem(window, platform::kMessageBoxTextId);
    POINT origin{};
    int width = 0, height = 0, stride = 0;
    const std::uint32_t* px = GetBitmapPixels(GetWindowSurface(label, &origin), &width, &height, &stride);
    RECT client{};
    GetClientRect(label, &client);
    for (int y = 0; px != nullptr && y < client.bottom; ++y) {
      for (int x = 0; x < client.right; ++x) {
        // The label is drawn at origin within a surface whose stride counts pixels. With origin
        // (20, 15) and stride 400, the label's pixel (3, 2) is at 17 * 400 + 23 = 6823.
        const std::uint32_t p = px[(origin.y + y) * stride + origin.x + x];
        // Adds one when red, green and blue are all below 100. Without a surface the loop is
        // skipped, the sum stays 0 and the check below fails.
        darkPixels += ((p >> 16) & 0xFF) < 100 && ((p >> 8) & 0xFF) < 100 && (p & 0xFF) < 100;
      }
    }
    ClickButton(window, IDNO);
  };
  const std::size_t windows = GetLiveWindowCount();
  EXPECT_EQ(box.Show(nullptr, u"Delete the depot?", u"Confirm", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(title, u"Confirm");
  EXPECT_GT(darkPixels, 10) << "the question is drawn";
  EXPECT_EQ(GetLiveWindowCount(), windows) << "the box is gone";
}

TEST_F(WindowedMessageBoxTest, KeysClosingAndTheEndOfTheLoop) {
  struct Case {
    const char* what;
    UINT type;
    std::function<void(HWND)> act;
    int answer;
  };
  // The first button starts with the focus and Tab wraps round, so with two buttons one Tab or one
  // Shift+Tab reaches No and two Tabs return to Yes. Closing gives No for a question but OK for a
  // box that has only that button. The quit row has to stay last, since its WM_QUIT remains queued
  // and would end any box shown after it.
  const Case cases[] = {
      {"Enter on the first button", MB_YESNO, [](HWND w) { InjectKeyInput(w, WM_KEYDOWN, VK_RETURN, 0); }, IDYES},
      {"Esc", MB_YESNO, [](HWND w) { InjectKeyInput(w, WM_KEYDOWN, VK_ESCAPE, 0); }, IDNO},
      {"closed", MB_YESNO, [](HWND w) { PostMessageW(w, WM_CLOSE, 0, 0); }, IDNO},
      {"a notice closed", MB_OK | MB_ICONWARNING, [](HWND w) { PostMessageW(w, WM_CLOSE, 0, 0); }, IDOK},
      {"Tab, then Enter", MB_YESNO, [](HWND w) { Tab(w, false); InjectKeyInput(w, WM_KEYDOWN, VK_RETURN, 0); }, IDNO},
      {"Tab twice, then Enter", MB_YESNO,
       [](HWND w) { Tab(w, false); Tab(w, false); InjectKeyInput(w, WM_KEYDOWN, VK_RETURN, 0); }, IDYES},
      {"Shift+Tab, then Enter", MB_YESNO, [](HWND w) { Tab(w, true); InjectKeyInput(w, WM_KEYDOWN, VK_RETURN, 0); }, IDNO},
      {"the program ends", MB_YESNO, [](HWND) { PostQuitMessage(3); }, IDNO},
  };
  for (const Case& c : cases) {
    WindowedMessageBox box;
    box.OnShown = c.act;
    EXPECT_EQ(box.Show(nullptr, u"Text", u"Caption", c.type), c.answer) << c.what;
  }
  // The end of the loop is passed on to the outer loop.
  MSG message{};
  ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_QUIT);
  // The exit code given to PostQuitMessage survives being passed on.
  EXPECT_EQ(message.wParam, 3u);
}

TEST_F(WindowedMessageBoxTest, InstalledItAnswersMessageBoxW) {
  WindowedMessageBox box;
  box.OnShown = [](HWND window) { ClickButton(window, IDOK); };
  platform::IMessageBoxService* previous = platform::SetMessageBoxService(&box);
  EXPECT_EQ(MessageBoxW(nullptr, u"Please mark the building location on the map.", u"Add", MB_OK | MB_ICONWARNING), IDOK);
  // The box is a local object, so the earlier service is put back before it goes out of scope.
  platform::SetMessageBoxService(previous);
}

}  // namespace
