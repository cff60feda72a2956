/*
 * Checks what MessageBoxW answers with no service installed, and with a RecordingMessageBox that
 * takes the calls for as long as it lives.
 */
#include "platform/dialog/messagebox.h"

#include <gtest/gtest.h>

#include "support/recordingmessagebox.h"

namespace {

TEST(MessageBox, TheDefaultGivesTheSafeAnswerAtOnce) {
  EXPECT_EQ(MessageBoxW(nullptr, u"Delete?", u"Delete", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(MessageBoxW(nullptr, u"Saved", nullptr, MB_OK | MB_ICONWARNING), IDOK);
  EXPECT_EQ(MessageBoxW(nullptr, nullptr, nullptr, MB_OK), IDOK);
}

TEST(MessageBox, AnInstalledServiceSeesTheBoxAndAnswers) {
  {
    RecordingMessageBox boxes;
    boxes.Answer = IDYES;
    EXPECT_EQ(MessageBoxW(nullptr, u"Delete?", u"Delete", MB_YESNO | MB_ICONQUESTION), IDYES);
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].Text, u"Delete?");
    EXPECT_EQ(boxes.Boxes[0].Caption, u"Delete");
    EXPECT_EQ(boxes.Boxes[0].Type, MB_YESNO | MB_ICONQUESTION);
    // The recorder returns its Answer whatever buttons were asked for, so even an OK box gives
    // IDYES. Null text is recorded as an empty string.
    EXPECT_EQ(MessageBoxW(nullptr, nullptr, nullptr, MB_OK), IDYES);
    EXPECT_EQ(boxes.Boxes[1].Text, u"");
  }
  // Uninstalled with the recorder: the default answers again.
  EXPECT_EQ(MessageBoxW(nullptr, u"Delete?", u"Delete", MB_YESNO), IDNO);
}

}  // namespace
