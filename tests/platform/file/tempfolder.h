// A temporary folder made on construction and removed (with everything in it) on destruction.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/win/codepage.h"

class TempFolder {
 public:
  TempFolder() {
    // mkdtemp replaces the six X characters in place, so it needs a writable string of its own.
    std::string pattern = (std::filesystem::temp_directory_path() / "drovikan-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempFolder() {
    // The overload taking an error code reports a failed removal there and does not throw for it
    // out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy would remove the folder while the other object still uses it.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Utf8() const { return path_; }
  std::u16string Wide() const { return FromUtf8(path_); }
  std::u16string Wide(const std::string& below) const { return FromUtf8(path_ + "/" + below); }
  std::string Utf8(const std::string& below) const { return path_ + "/" + below; }
  // The names in the folder itself, sorted.
  std::vector<std::string> Names() const {
    // The iterator gives entries in no set order, so the sort is what lets tests compare with a
    // literal list.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::string path_;
};
