// Renders a page as a reader's browser shows it: Debian's Chromium run headless on a local file,
// for its screenshot (decoded) and the DOM it built. Tests skip, saying why, where it cannot
// start (not installed, or no way to run it here).
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/image/cximage.h"
#include "platform/win/codepage.h"
#include "tests/support/filebytes.h"

class HeadlessBrowser {
 public:
  HeadlessBrowser() {
    for (const char* candidate : {"/usr/bin/chromium", "/usr/bin/chromium-browser"}) {
      if (::access(candidate, X_OK) == 0) {
        program_ = candidate;
        break;
      }
    }
    char pattern[] = "/tmp/drovikan-browser-XXXXXX";
    if (::mkdtemp(pattern) != nullptr) folder_ = pattern;
  }
  ~HeadlessBrowser() {
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }
  HeadlessBrowser(const HeadlessBrowser&) = delete;
  HeadlessBrowser& operator=(const HeadlessBrowser&) = delete;

  // Empty when the browser can run; else the reason it cannot.
  std::string Unavailable() const {
    if (program_.empty()) return "chromium is not installed (tools/setup installs it)";
    if (folder_.empty()) return "no temporary folder for the browser's profile";
    return {};
  }

  // Loads the page (an absolute path) in a window of the size and keeps its screenshot and DOM.
  // False, with why set, when the browser did not produce them.
  bool Render(const std::string& page, int width, int height, std::string* why) {
    const std::string shot = folder_ + "/shot.png";
    const std::string dom = folder_ + "/dom.html";
    std::filesystem::remove(shot);
    const std::string common = "timeout 120 '" + program_ + "' --headless --no-sandbox --disable-gpu --no-first-run " +
                               "--user-data-dir='" + folder_ + "/profile' ";
    const std::string url = "'file://" + page + "'";
    const int shotStatus = std::system((common + "--window-size=" + std::to_string(width) + "," +
                                        std::to_string(height) + " --screenshot='" + shot + "' " + url +
                                        " >/dev/null 2>&1")
                                           .c_str());
    const int domStatus = std::system((common + "--dump-dom " + url + " >'" + dom + "' 2>/dev/null").c_str());
    if (shotStatus != 0 || domStatus != 0 || !Screenshot.Load(FromUtf8(shot).c_str(), CXIMAGE_FORMAT_PNG)) {
      *why = "chromium did not render the page (exit " + std::to_string(shotStatus) + ", " +
             std::to_string(domStatus) + ")";
      return false;
    }
    Dom = ReadAll(dom);
    return true;
  }

  // Pixels of the screenshot with exactly this colour.
  int CountPixels(COLORREF colour) const {
    int n = 0;
    for (int y = 0; y < static_cast<int>(Screenshot.GetHeight()); ++y) {
      for (int x = 0; x < static_cast<int>(Screenshot.GetWidth()); ++x) n += Screenshot.GetPixelColor(x, y) == colour;
    }
    return n;
  }

  CxImage Screenshot;
  std::string Dom;

 private:
  std::string program_;
  std::string folder_;
};
