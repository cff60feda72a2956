// CommaNumbers: the calling thread reads numbers the German way (a decimal comma), as in a host
// that set its locale from the desktop's; the locale is made with localedef in a temporary folder
// and is in force while the object lives. Active() says whether that worked.
#pragma once

#include <locale.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "tests/support/scopedenv.h"

class CommaNumbers {
 public:
  CommaNumbers() {
    folder_ = std::filesystem::temp_directory_path() / ("drovikan-locale-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    const std::string command =
        "localedef -i de_DE -f UTF-8 '" + (folder_ / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return;
    locPath_.emplace("LOCPATH", folder_.c_str());
#if defined(__SANITIZE_ADDRESS__)
    // The C library keeps what it read of LOCPATH for the rest of the process.
    const __lsan::ScopedDisabler keptByTheLibrary;
#endif
    locale_ = newlocale(LC_NUMERIC_MASK, "de_DE.UTF-8", static_cast<locale_t>(nullptr));
    if (locale_ != static_cast<locale_t>(nullptr)) previous_ = uselocale(locale_);
  }
  ~CommaNumbers() {
    if (locale_ != static_cast<locale_t>(nullptr)) {
      uselocale(previous_);
      freelocale(locale_);
    }
    locPath_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  // True when the thread now reads "1.5" as 1 (the comma locale is in force).
  bool Active() const {
    return locale_ != static_cast<locale_t>(nullptr) && std::strtod("1.5", nullptr) == 1.0;
  }

 private:
  std::filesystem::path folder_;
  std::optional<ScopedEnv> locPath_;  // the folder while the locale is made and in use
  locale_t locale_ = static_cast<locale_t>(nullptr);
  locale_t previous_ = static_cast<locale_t>(nullptr);
};
