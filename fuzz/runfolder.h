// The temporary folder of a fuzz run: made at the first call, removed when the run ends (libFuzzer
// ends with exit()). A target names it once; every later call returns the same folder.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace runfolder {

// Never destroyed, so the removal at exit can still read it.
inline std::string*& Path() {
  static std::string* path = nullptr;
  return path;
}
inline void Remove() {
  if (Path() != nullptr) std::filesystem::remove_all(*Path());
}

}  // namespace runfolder

// "/tmp/drovikan-fuzz-<name>-XXXXXX", made on the first call.
inline const std::string& RunFolder(const char* name) {
  static const std::string& folder = [name]() -> const std::string& {
    std::string pattern = std::string("/tmp/drovikan-fuzz-") + name + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) __builtin_trap();
    runfolder::Path() = new std::string(pattern);
    std::atexit(&runfolder::Remove);
    return *runfolder::Path();
  }();
  return folder;
}
