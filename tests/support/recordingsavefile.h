// RecordingSaveFile: installs itself as the save-file dialog service for its lifetime, records each
// request and answers as scripted: with Path and FilterIndex, or cancelled while Cancel is set.
#pragma once

#include <string>
#include <vector>

#include "platform/dialog/savefile.h"

class RecordingSaveFile : public platform::ISaveFileService {
 public:
  RecordingSaveFile() : previous_(platform::SetSaveFileService(this)) {}
  ~RecordingSaveFile() override { platform::SetSaveFileService(previous_); }
  RecordingSaveFile(const RecordingSaveFile&) = delete;
  RecordingSaveFile& operator=(const RecordingSaveFile&) = delete;

  bool Show(const platform::SaveFileRequest& request, platform::SaveFileAnswer* answer) override {
    Requests.push_back(request);
    if (Cancel) return false;
    answer->Path = Path;
    answer->FilterIndex = FilterIndex;
    return true;
  }

  bool Cancel = false;
  std::u16string Path;
  int FilterIndex = 1;
  std::vector<platform::SaveFileRequest> Requests;

 private:
  platform::ISaveFileService* previous_;
};
