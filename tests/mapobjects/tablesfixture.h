// A SessionTables over recorded screens, with a data folder tree in a fresh temporary folder.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "core/pathmanager.h"
#include "mapobjects/sessiontables.h"
#include "support/filebytes.h"
#include "support/recordingmessagebox.h"
#include "support/recordingsessionport.h"

class TestIdentity : public ISessionIdentity {
 public:
  std::u16string GetServerAddress() const override { return u"127.0.0.1"; }
  std::u16string GetUserName() const override { return u"tester"; }
};

class TablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so the pattern has to be a writable array.
    char pattern[] = "/tmp/drovikan-mapobjects-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    const std::u16string base = Wide(root_ + "/Tesmoly");
    GetPathManager().SetBaseFolder(base.c_str());
    // The path manager outlives the fixture but points to its member, so TearDown has to take the
    // pointer back.
    GetPathManager().SetSessionIdentity(&identity_);
    ASSERT_TRUE(GetPathManager().BuildPaths());
  }
  void TearDown() override {
    GetPathManager().SetSessionIdentity(nullptr);
    GetPathManager().SetBaseFolder(nullptr);
    std::filesystem::remove_all(root_);
  }

  // Converts character by character, which holds for ASCII text only.
  static std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }
  static std::string Narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }
  std::string Folder(PathFolder folder) { return Narrow(GetPathManager().GetFolder(folder)); }
  // Every file below the temporary root, relative to it.
  std::vector<std::string> AllFiles() {
    std::vector<std::string> files;
    // Walks the whole root, so a file that lands in a wrong folder below it is counted too.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root_)) {
      if (entry.is_regular_file()) files.push_back(entry.path().string().substr(root_.size()));
    }
    return files;
  }
  // Runs a handler on a writable copy of the line.
  template <typename Handler>
  static void Run(const std::string& line, Handler handler) {
    // The handler may write into its line; the caller's string stays intact for later comparisons.
    std::string copy = line;
    handler(copy.data());
  }

  TestIdentity identity_;
  std::string root_;
  RecordingSessionPort port;
  // Must stay below port, which it is built from: members are constructed in order of declaration
  // and destroyed in reverse.
  MapObjects::SessionTables tables{port};
  RecordingMessageBox boxes;
};
