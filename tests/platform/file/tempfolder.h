// A temporary folder made on construction and removed (with everything in it) on destruction.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/win/codepage.h"

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "drovikan-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Utf8() const { return path_; }
  std::u16string Wide() const { return FromUtf8(path_); }
  std::u16string Wide(const std::string& below) const { return FromUtf8(path_ + "/" + below); }
  std::string Utf8(const std::string& below) const { return path_ + "/" + below; }

 private:
  std::string path_;
};
