/*
 * Checks where the application's folders lie and how other programs are started. The folder tests
 * steer the lookup with environment variables that point into a temporary folder. The opener tests
 * start a small script in place of the desktop's opener; it writes down its arguments, which are
 * read once the program has ended.
 */
#include "platform/shell/shell.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "tests/platform/file/tempfolder.h"
#include "tests/support/filebytes.h"
#include "tests/support/scopedenv.h"

namespace {

TEST(SpecialFolderTest, XdgVariablesThenHome) {
  TempFolder temp;
  ScopedEnv home("HOME", temp.Utf8().c_str());
  {
    // The trailing slash is dropped from the result.
    ScopedEnv data("XDG_DATA_HOME", temp.Utf8("xdgdata/").c_str());
    ScopedEnv config("XDG_CONFIG_HOME", temp.Utf8("xdgconfig").c_str());
    // With true the folder is created as well; with false its path is just worked out, and nothing
    // appears on disk.
    EXPECT_EQ(platform::GetSpecialFolder(platform::SpecialFolder::LocalAppData, true), temp.Wide("xdgdata"));
    EXPECT_TRUE(std::filesystem::is_directory(temp.Utf8("xdgdata")));
    EXPECT_EQ(platform::GetSpecialFolder(platform::SpecialFolder::RoamingAppData, false), temp.Wide("xdgconfig"));
    EXPECT_FALSE(std::filesystem::exists(temp.Utf8("xdgconfig")));
  }
  {
    // Unset or relative XDG variables fall back to the folders below home.
    ScopedEnv data("XDG_DATA_HOME", nullptr);
    ScopedEnv config("XDG_CONFIG_HOME", "relative/path");
    EXPECT_EQ(platform::GetSpecialFolder(platform::SpecialFolder::LocalAppData, true), temp.Wide(".local/share"));
    EXPECT_TRUE(std::filesystem::is_directory(temp.Utf8(".local/share")));
    EXPECT_EQ(platform::GetSpecialFolder(platform::SpecialFolder::RoamingAppData, false), temp.Wide(".config"));
  }
  EXPECT_EQ(platform::GetFallbackDataRoot(), temp.Wide("Tesmoly"));
}

TEST(SpecialFolderTest, AFolderThatCannotBeCreatedIsEmpty) {
  TempFolder temp;
  // A plain file stands where a parent folder would be needed, so creation fails and the result is
  // empty.
  std::ofstream(temp.Utf8("file")) << "x";
  ScopedEnv data("XDG_DATA_HOME", temp.Utf8("file/below").c_str());
  EXPECT_EQ(platform::GetSpecialFolder(platform::SpecialFolder::LocalAppData, true), u"");
}

// Provides a script that stands in for the opener. It appends each argument on a line of its own,
// so the record shows how many arguments arrived as well as their text.
class OpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    script_ = temp_.Utf8("opener.sh");
    std::ofstream(script_) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << temp_.Utf8("record")
                           << "'; done\n";
    // Without the execute permission the script could not be started.
    std::filesystem::permissions(script_, std::filesystem::perms::owner_all);
  }
  // The chosen opener is kept for the whole process, so it is reset for the tests that follow.
  void TearDown() override { platform::SetOpenerProgram({}); }

  std::string Record() {
    // The record is complete only after the started program has ended, so it must be waited for
    // before reading.
    platform::WaitForStartedPrograms();
    return ReadAll(temp_.Utf8("record"));
  }

  TempFolder temp_;
  std::string script_;
};

TEST_F(OpenerTest, TheTargetIsOneArgumentAndNeverShellText) {
  platform::SetOpenerProgram(script_);
  // A shell would split this at the blanks, run touch after the semicolon and expand the
  // parentheses. As a single argument it arrives as one unchanged line, and no file appears.
  std::u16string target = u"http://h/a b;touch " + temp_.Wide("pwned") + u" $(id) \u00E7";
  ASSERT_TRUE(platform::ShellOpen(target).ok());
  EXPECT_EQ(Record(), ToUtf8(target) + "\n");
  EXPECT_FALSE(std::filesystem::exists(temp_.Utf8("pwned")));
}

TEST_F(OpenerTest, TheEnvironmentNamesTheOpener) {
  ScopedEnv opener("DROVIKAN_OPENER", script_.c_str());
  EXPECT_EQ(platform::GetOpenerProgram(), script_);
  ASSERT_TRUE(platform::ShellOpen(u"/tmp/report.html").ok());
  EXPECT_EQ(Record(), "/tmp/report.html\n");
  ScopedEnv none("DROVIKAN_OPENER", nullptr);
  EXPECT_EQ(platform::GetOpenerProgram(), "xdg-open");
}

TEST_F(OpenerTest, AMissingProgramFails) {
  // A program that cannot be started shows up in the result of the call itself.
  EXPECT_FALSE(platform::StartProgram(temp_.Utf8("missing"), u"x").ok());
  EXPECT_FALSE(platform::StartProgram("", u"x").ok());
  platform::WaitForStartedPrograms();  // nothing is left running
}

TEST(BrowserCommandTest, OwnVariableThenBrowser) {
  ScopedEnv own("DROVIKAN_BROWSER_COMMAND", "\"/opt/b/browser\" --new %1");
  EXPECT_EQ(platform::GetDefaultBrowserCommand(), u"\"/opt/b/browser\" --new %1");
  ScopedEnv noOwn("DROVIKAN_BROWSER_COMMAND", nullptr);
  ScopedEnv browser("BROWSER", "firstbrowser:second");
  // BROWSER may list several commands separated by colons; the first one is taken.
  EXPECT_EQ(platform::GetDefaultBrowserCommand(), u"firstbrowser");
  ScopedEnv noBrowser("BROWSER", nullptr);
  EXPECT_EQ(platform::GetDefaultBrowserCommand(), u"");
}

}  // namespace
