// The Save-As box as a person uses it under Xvfb: the proposed name taken with Enter, and a type
// chosen in the dropped list with the mouse and a name typed on the server's keyboard. A name
// without one of the offered extensions is answered with the chosen type's extension.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/dialog/windowedsavefile.h"
#include "platform/win/codepage.h"
#include "platform/win/widgets.h"
#include "tests/support/xvfbpresenter.h"

namespace {

using platform::SaveFileAnswer;
using platform::SaveFileRequest;
using platform::WindowedSaveFileBox;

class SaveFileXvfbTest : public XvfbPresenterTest {
 protected:
  void SetUp() override {
    XvfbPresenterTest::SetUp();
    if (NotStarted()) return;
    request_.Title = u"Save map picture";
    request_.Filters = {{u"PNG - Portable Network Graphics", u"*.png"},
                        {u"JPG - JPEG", u"*.jpg;*.jpeg"},
                        {u"BMP - Windows Bitmap", u"*.bmp"}};
    request_.DefaultExtension = u"png";
  }

  // Pumps the window layer's messages until done holds (20 s at most, for a loaded machine).
  bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 1000; ++i) {
      PumpMessagesFor(20);
      presenter_->Sync();
      if (done()) return true;
    }
    return false;
  }
  // Waits for the box's X window to be viewable; 0 when it is not.
  Window Shown(HWND box) {
    const auto shown = static_cast<Window>(presenter_->XWindowOf(box));
    if (shown == 0) return 0;
    const bool viewable = WaitFor([&] {
      XWindowAttributes attributes{};
      return XGetWindowAttributes(server_.Connection(), shown, &attributes) && attributes.map_state == IsViewable;
    });
    return viewable ? shown : 0;
  }
  // A child's point in its box's coordinates (its top-left corner moved by dx, dy).
  static POINT InBox(HWND box, int id, int dx, int dy) {
    RECT boxRect{}, rect{};
    GetWindowRect(box, &boxRect);
    GetWindowRect(GetDlgItem(box, id), &rect);
    return POINT{rect.left - boxRect.left + dx, rect.top - boxRect.top + dy};
  }
  static std::string Leaf(const std::u16string& path) {
    return std::filesystem::path(ToUtf8(path)).filename().string();
  }

  SaveFileRequest request_;
};

TEST_F(SaveFileXvfbTest, TheProposedNameTakenWithEnterGetsTheDefaultExtension) {
  request_.FileName = u"map 18.12.2026 14-30-05";
  WindowedSaveFileBox box;
  bool driven = false;
  box.OnShown = [&](HWND window) {
    const Window shown = Shown(window);
    if (shown == 0) {
      PostMessageW(window, WM_CLOSE, 0, 0);
      return;
    }
    const POINT name = InBox(window, platform::kSaveFileNameId, 300, 8);  // right of the text
    HWND nameBox = GetDlgItem(window, platform::kSaveFileNameId);
    driven = ClickAt(shown, name.x, name.y) && WaitFor([&] { return GetFocus() == nameBox; }) &&
             server_.Xdotool({"key", "Return"});
    if (!driven) PostMessageW(window, WM_CLOSE, 0, 0);
  };
  SaveFileAnswer answer;
  ASSERT_TRUE(box.Show(request_, &answer));
  EXPECT_TRUE(driven);
  EXPECT_EQ(Leaf(answer.Path), "map 18.12.2026 14-30-05.png");
  EXPECT_EQ(answer.FilterIndex, 1);
}

TEST_F(SaveFileXvfbTest, ATypeChosenInTheDroppedListGivesItsExtensionToATypedName) {
  WindowedSaveFileBox box;
  bool dropped = false;
  bool typed = false;
  auto drive = [&](HWND window) {
    const Window shown = Shown(window);
    if (shown == 0) return false;
    // The type list: dropped by a click on its field, its second entry clicked.
    HWND type = GetDlgItem(window, platform::kSaveFileTypeId);
    const POINT field = InBox(window, platform::kSaveFileTypeId, 40, 8);
    ClickAt(shown, field.x, field.y);
    Window list = 0;
    dropped = WaitFor([&] {
      HWND drop = GetComboDropList(type);
      list = drop != nullptr ? static_cast<Window>(presenter_->XWindowOf(drop)) : 0;
      return list != 0;
    });
    if (!dropped) return false;
    RECT listRect{};
    GetClientRect(GetComboDropList(type), &listRect);
    const int rowHeight = (listRect.bottom - 2) / 3;
    ClickAt(list, 40, 1 + rowHeight + rowHeight / 2);
    if (!WaitFor([&] { return SendMessageW(type, CB_GETCURSEL, 0, 0) == 1 && GetComboDropList(type) == nullptr; })) {
      return false;
    }
    // A name typed into the name box, then Save clicked.
    const POINT name = InBox(window, platform::kSaveFileNameId, 20, 8);
    ClickAt(shown, name.x, name.y);
    HWND nameBox = GetDlgItem(window, platform::kSaveFileNameId);
    if (!WaitFor([&] { return GetFocus() == nameBox; })) return false;
    server_.Xdotool({"type", "--delay", "20", "route"});
    typed = WaitFor([&] {
      WCHAR text[32] = {};
      GetWindowTextW(GetDlgItem(window, platform::kSaveFileNameId), text, 32);
      return std::u16string(text) == u"route";
    });
    const POINT save = InBox(window, platform::kSaveFileSaveId, 20, 10);
    return typed && ClickAt(shown, save.x, save.y);
  };
  // Whatever failed, the box is closed so that its loop ends.
  box.OnShown = [&](HWND window) {
    if (!drive(window)) PostMessageW(window, WM_CLOSE, 0, 0);
  };
  SaveFileAnswer answer;
  ASSERT_TRUE(box.Show(request_, &answer));
  EXPECT_TRUE(dropped);
  EXPECT_TRUE(typed);
  EXPECT_EQ(Leaf(answer.Path), "route.jpg");
  EXPECT_EQ(answer.FilterIndex, 2);
}

}  // namespace
