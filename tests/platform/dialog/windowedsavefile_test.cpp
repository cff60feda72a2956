// The windowed Save-As box: a name typed and taken with its default extension, the refusals of an
// over-long path and of an existing file the user does not replace, the type chosen, and the ways
// to cancel.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dialog/windowedsavefile.h"
#include "platform/gdi/gdi.h"
#include "platform/win/codepage.h"
#include "platform/win/widgets.h"
#include "support/platformleaks.h"
#include "support/recordingmessagebox.h"

namespace {

std::string FromUtf16ForTrace(const char16_t* text) { return ToUtf8(text); }

using platform::SaveFileAnswer;
using platform::SaveFileRequest;
using platform::WindowedSaveFileBox;

class WindowedSaveFileTest : public PlatformLeakCheck {
 protected:
  void SetUp() override {
    previous_ = SetTextMeasurer(&measurer_);
    folder_ = std::filesystem::path(::testing::TempDir()) / ("savebox-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    request_.Filters = {{u"HTML", u"*.htm"}, {u"Text", u"*.txt"}};
    request_.DefaultExtension = u"htm";
    request_.PromptOverwrite = true;
  }
  void TearDown() override {
    std::filesystem::remove_all(folder_);
    SetTextMeasurer(previous_);
    PlatformLeakCheck::TearDown();
  }
  static void Click(HWND box, int id) {
    HWND control = GetDlgItem(box, id);
    ASSERT_NE(control, nullptr);
    RECT boxRect{}, rect{};
    GetWindowRect(box, &boxRect);
    GetWindowRect(control, &rect);
    const POINT at{rect.left - boxRect.left + 8, rect.top - boxRect.top + 8};
    InjectMouseInput(box, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PumpAvailableMessages();
    InjectMouseInput(box, WM_LBUTTONUP, 0, at);
    PumpAvailableMessages();
  }
  // Replaces the name with typed text.
  static void TypeName(HWND box, const std::u16string& text) {
    HWND name = GetDlgItem(box, platform::kSaveFileNameId);
    SetWindowTextW(name, u"");
    SetFocus(name);
    for (char16_t c : text) InjectCharInput(box, c);
    PumpAvailableMessages();
  }
  std::u16string In(const std::string& leaf) const { return FromUtf8((folder_ / leaf).string()); }

  FixedTextMeasurer measurer_;
  ITextMeasurer* previous_ = nullptr;
  std::filesystem::path folder_;
  SaveFileRequest request_;
};

TEST_F(WindowedSaveFileTest, ATypedNameIsTakenWithTheDefaultExtensionAndTheChosenType) {
  WindowedSaveFileBox box;
  std::u16string proposed;
  box.OnShown = [&](HWND window) {
    WCHAR text[300] = {};
    GetWindowTextW(GetDlgItem(window, platform::kSaveFileNameId), text, 300);
    proposed = text;
    TypeName(window, In("list"));
    SendMessageW(GetDlgItem(window, platform::kSaveFileTypeId), CB_SETCURSEL, 1, 0);
    Click(window, platform::kSaveFileSaveId);
  };
  request_.FileName = u"Building - Region List";
  SaveFileAnswer answer;
  ASSERT_TRUE(box.Show(request_, &answer));
  EXPECT_EQ(proposed, u"Building - Region List");
  EXPECT_EQ(answer.Path, In("list.txt")) << "the chosen type's extension";
  EXPECT_EQ(answer.FilterIndex, 2);
}

TEST(SaveFileNameWithExtension, TheChosenTypesExtensionJoinsANameWithoutOneOfTheOfferedOnes) {
  SaveFileRequest request;
  request.Filters = {{u"PNG", u"*.png"}, {u"JPG - JPEG", u"*.jpg;*.jpeg"}, {u"BMP", u"*.bmp"}};
  request.DefaultExtension = u"png";
  struct Case {
    const char16_t* name;
    int filter;
    const char16_t* taken;
  };
  const Case cases[] = {
      {u"map", 1, u"map.png"},
      {u"map", 2, u"map.jpg"},
      {u"map", 3, u"map.bmp"},
      {u"map 18.12.2026 14-30-05", 1, u"map 18.12.2026 14-30-05.png"},  // the proposed name's dots are no extension
      {u"/tmp/v1.2/map", 1, u"/tmp/v1.2/map.png"},                      // a folder's dot neither
      {u"map.png", 1, u"map.png"},
      {u"map.JPEG", 1, u"map.JPEG"},  // an offered extension of another type, any case, stays
      {u"map.txt", 2, u"map.txt.jpg"},
      {u"map.", 1, u"map."},      // a final dot asks for no extension
      {u".hidden", 1, u".hidden.png"},
      {u"map", 0, u"map.png"},    // no type chosen: the default
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::SaveFileNameWithExtension(c.name, request, c.filter), c.taken) << FromUtf16ForTrace(c.name);
  }

  // A type that takes every name keeps any extension; without a default extension nothing is added.
  request.Filters.push_back({u"All files", u"*.*"});
  EXPECT_EQ(platform::SaveFileNameWithExtension(u"notes.txt", request, 4), u"notes.txt");
  EXPECT_EQ(platform::SaveFileNameWithExtension(u"notes", request, 4), u"notes.png");
  request.DefaultExtension.clear();
  EXPECT_EQ(platform::SaveFileNameWithExtension(u"notes", request, 1), u"notes");
}

TEST_F(WindowedSaveFileTest, AnExistingFileIsReplacedOnlyAfterYesAndALongPathIsRefused) {
  std::ofstream(folder_ / "old.htm") << "kept";
  RecordingMessageBox boxes;
  boxes.Answer = IDNO;
  WindowedSaveFileBox box;
  int questions = 0;
  bool stayedAfterNo = false;
  bool stayedAfterLong = false;
  box.OnShown = [&](HWND window) {
    TypeName(window, std::u16string(300, u'a'));
    Click(window, platform::kSaveFileSaveId);
    stayedAfterLong = IsWindow(window) && boxes.Boxes.size() == 1;
    TypeName(window, In("old.htm"));
    Click(window, platform::kSaveFileSaveId);
    questions = static_cast<int>(boxes.Boxes.size());
    stayedAfterNo = IsWindow(window);
    boxes.Answer = IDYES;
    InjectKeyInput(window, WM_KEYDOWN, VK_RETURN, 0);
  };
  request_.MaxPathLength = 259;
  SaveFileAnswer answer;
  ASSERT_TRUE(box.Show(request_, &answer));
  EXPECT_TRUE(stayedAfterLong);
  EXPECT_TRUE(stayedAfterNo);
  EXPECT_EQ(questions, 2);
  ASSERT_EQ(boxes.Boxes.size(), 3u);
  EXPECT_EQ(boxes.Boxes[1].Type & MB_BUTTONS_MASK, MB_YESNO);
  EXPECT_EQ(answer.Path, In("old.htm"));
}

TEST_F(WindowedSaveFileTest, CancelEscClosingAndTheEndOfTheLoopChooseNothing) {
  const std::function<void(HWND)> cancels[] = {
      [](HWND w) { Click(w, platform::kSaveFileCancelId); },
      [](HWND w) { InjectKeyInput(w, WM_KEYDOWN, VK_ESCAPE, 0); },
      [](HWND w) { PostMessageW(w, WM_CLOSE, 0, 0); },
      [](HWND) { PostQuitMessage(0); },
      [](HWND w) { TypeName(w, u"   "); Click(w, platform::kSaveFileSaveId); PostMessageW(w, WM_CLOSE, 0, 0); },
  };
  for (const auto& cancel : cancels) {
    WindowedSaveFileBox box;
    box.OnShown = cancel;
    SaveFileAnswer answer;
    answer.Path = u"untouched";
    EXPECT_FALSE(box.Show(request_, &answer));
    EXPECT_EQ(answer.Path, u"untouched");
  }
  MSG message{};
  ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_QUIT);
}

// Tab moves round the name, the type and the two buttons in their order, Shift+Tab back. Each
// press comes as one burst (Shift down, Tab, Shift up) before the box handles any of it: the Tab
// still reads Shift as down.
TEST_F(WindowedSaveFileTest, TabAndShiftTabGoRoundTheNameTheTypeAndTheButtons) {
  WindowedSaveFileBox box;
  std::vector<int> focused;
  box.OnShown = [&](HWND window) {
    focused.push_back(GetDlgCtrlID(GetFocus()));
    auto tab = [&](bool shift) {
      if (shift) InjectKeyInput(window, WM_KEYDOWN, VK_SHIFT, 0);
      InjectKeyInput(window, WM_KEYDOWN, VK_TAB, 0);
      InjectKeyInput(window, WM_KEYUP, VK_TAB, 0);
      if (shift) InjectKeyInput(window, WM_KEYUP, VK_SHIFT, 0);
      PumpAvailableMessages();
      focused.push_back(GetDlgCtrlID(GetFocus()));
    };
    for (int i = 0; i < 4; ++i) tab(false);
    for (int i = 0; i < 2; ++i) tab(true);
    // Two Tabs queued before the first is handled: the second goes on from where the first left.
    InjectKeyInput(window, WM_KEYDOWN, VK_TAB, 0);
    InjectKeyInput(window, WM_KEYDOWN, VK_TAB, 0);
    PumpAvailableMessages();
    focused.push_back(GetDlgCtrlID(GetFocus()));
    InjectKeyInput(window, WM_KEYDOWN, VK_ESCAPE, 0);
  };
  SaveFileAnswer answer;
  EXPECT_FALSE(box.Show(request_, &answer));
  using platform::kSaveFileCancelId, platform::kSaveFileNameId, platform::kSaveFileSaveId, platform::kSaveFileTypeId;
  const std::vector<int> expected = {kSaveFileNameId, kSaveFileTypeId,   kSaveFileSaveId, kSaveFileCancelId,
                                     kSaveFileNameId, kSaveFileCancelId, kSaveFileSaveId, kSaveFileNameId};
  EXPECT_EQ(focused, expected);
}

}  // namespace
