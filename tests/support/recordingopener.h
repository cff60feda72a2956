// RecordingOpener: a user's folders below a root folder, with the opener program replaced by a
// script that appends each path or address it is given, one a line, to <root>/opened, and no
// browser named by the environment. For tests of the pages and files the library writes and then
// opens. Close (or the destructor) waits for the started opener, puts the opener and the path
// manager's folder and identity back, and removes the root when Open made it.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "core/pathmanager.h"
#include "platform/shell/shell.h"
#include "platform/win/codepage.h"
#include "tests/support/filebytes.h"
#include "tests/support/scopedenv.h"

class RecordingOpener {
 public:
  RecordingOpener() = default;
  RecordingOpener(const RecordingOpener&) = delete;
  RecordingOpener& operator=(const RecordingOpener&) = delete;
  ~RecordingOpener() { Close(); }

  // The user's folders (server 127.0.0.1) below root/Tesmoly; an empty root makes a new folder
  // under /tmp, removed again by Close.
  ::testing::AssertionResult Open(const std::u16string& user, const std::string& root = {}) {
    identity_.user = user;
    if (root.empty()) {
      char pattern[] = "/tmp/drovikan-opened-XXXXXX";
      if (mkdtemp(pattern) == nullptr) return ::testing::AssertionFailure() << "no folder under /tmp";
      root_ = pattern;
      ownsRoot_ = true;
    } else {
      root_ = root;
    }
    GetPathManager().SetBaseFolder(FromUtf8(root_ + "/Tesmoly").c_str());
    GetPathManager().SetSessionIdentity(&identity_);
    open_ = true;
    if (!GetPathManager().BuildPaths()) return ::testing::AssertionFailure() << "the folders were not made";
    const std::string opener = root_ + "/opener.sh";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << root_ << "/opened'\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    platform::SetOpenerProgram(opener);
    command_.emplace("DROVIKAN_BROWSER_COMMAND", nullptr);
    browser_.emplace("BROWSER", nullptr);
    return ::testing::AssertionSuccess();
  }

  void Close() {
    if (!open_) return;
    open_ = false;
    platform::WaitForStartedPrograms();
    platform::SetOpenerProgram({});
    command_.reset();
    browser_.reset();
    GetPathManager().SetSessionIdentity(nullptr);
    GetPathManager().SetBaseFolder(nullptr);
    if (ownsRoot_) std::filesystem::remove_all(root_);
    ownsRoot_ = false;
  }

  // What the opener was given so far, one a line (the started openers waited for first).
  std::string Opened() const {
    platform::WaitForStartedPrograms();
    return ReadAll(root_ + "/opened");
  }
  const std::string& Root() const { return root_; }

 private:
  class Identity : public ISessionIdentity {
   public:
    std::u16string GetServerAddress() const override { return u"127.0.0.1"; }
    std::u16string GetUserName() const override { return user; }
    std::u16string user;
  };

  Identity identity_;
  std::optional<ScopedEnv> command_;  // no browser command while open: the opener is used
  std::optional<ScopedEnv> browser_;
  std::string root_;
  bool ownsRoot_ = false;
  bool open_ = false;
};
