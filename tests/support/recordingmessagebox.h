// RecordingMessageBox: installs itself as the message-box service for its lifetime, records each
// box (owner, text, caption, type as UTF-8) and answers with Answer.
#pragma once

#include <string>
#include <vector>

#include "platform/dialog/messagebox.h"

class RecordingMessageBox : public platform::IMessageBoxService {
 public:
  struct Box {
    HWND Owner;
    std::u16string Text;
    std::u16string Caption;
    UINT Type;
  };

  RecordingMessageBox() : previous_(platform::SetMessageBoxService(this)) {}
  ~RecordingMessageBox() override { platform::SetMessageBoxService(previous_); }
  RecordingMessageBox(const RecordingMessageBox&) = delete;
  RecordingMessageBox& operator=(const RecordingMessageBox&) = delete;

  int Show(HWND owner, const WCHAR* text, const WCHAR* caption, UINT type) override {
    Boxes.push_back({owner, text, caption, type});
    return Answer;
  }

  int Answer = IDOK;
  std::vector<Box> Boxes;

 private:
  platform::IMessageBoxService* previous_;
};
