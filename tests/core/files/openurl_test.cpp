/*
 * Runs COpenUrl against small shell scripts that stand in for the system opener and the browser,
 * and checks which script was started and with what arguments. The scripts append to one record
 * file in a temporary folder, and the fixture waits for started programs before it reads that
 * file. Refusals and failed starts show up in the diagnostic log instead. A separate table test
 * covers cutting the program path out of a command line.
 */
#include "core/openurl.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/shell/shell.h"
#include "platform/win/codepage.h"
#include "tests/core/files/logrecorder.h"
#include "tests/platform/file/tempfolder.h"
#include "tests/support/filebytes.h"
#include "tests/support/scopedenv.h"

namespace {

// A leading quote takes everything up to the next quote, or to the end if there is none; otherwise
// the program ends at the first space after leading blanks. So "  firefox %u" gives "firefox".
TEST(BrowserProgramTest, FromTheRegisteredCommand) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"\"C:\\Program Files\\B\\browser.exe\" -osint -url \"%1\"", u"C:\\Program Files\\B\\browser.exe"},
      {u"C:\\B\\BROWSER.EXE %1", u"C:\\B\\BROWSER.EXE"},
      {u"\"/opt/b/my browser\" --new-window %s", u"/opt/b/my browser"},
      {u"  firefox %u", u"firefox"},
      {u"/usr/bin/browser", u"/usr/bin/browser"},
      {u"\"unterminated", u"unterminated"},
      {u"", u""},
      {u"   ", u""},
  };
  for (const auto& [command, program] : cases) {
    EXPECT_EQ(COpenUrl::BrowserProgramFromCommand(command), program) << ToUtf8(command);
  }
}

class OpenUrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    opener_ = MakeRecorder("opener.sh", "opener");
    browser_ = MakeRecorder("my browser.sh", "browser");
    platform::SetOpenerProgram(opener_);
  }
  void TearDown() override { platform::SetOpenerProgram({}); }

  // A program that appends "<label>:<argument>" for each argument to the record file.
  std::string MakeRecorder(const std::string& name, const std::string& label) {
    // The loop writes one line per argument, so a text that was split at a space would show as two
    // "label:" lines.
    std::string path = temp_.Utf8(name);
    std::ofstream(path) << "#!/bin/sh\nfor a in \"$@\"; do printf '" << label << ":%s\\n' \"$a\" >> '"
                        << temp_.Utf8("record") << "'; done\n";
    // The script is started as a program, so it needs the execute permission.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
  }

  std::string Record() {
    // Started programs run on their own; reading before they end could find the record missing or
    // incomplete.
    platform::WaitForStartedPrograms();
    return ReadAll(temp_.Utf8("record"));
  }

  // Both variables start without a value, so a browser configured on the machine cannot receive
  // the test's URLs.
  ScopedEnv command_{"DROVIKAN_BROWSER_COMMAND", nullptr};
  ScopedEnv browserVariable_{"BROWSER", nullptr};
  TempFolder temp_;
  std::string opener_;
  std::string browser_;
};

// Quotes, "&" and "$(x)" arrive unchanged, which shows that no shell interprets the text on its
// way to the opener.
TEST_F(OpenUrlTest, TheOpenerGetsTheTextAsOneArgument) {
  COpenUrl::OpenUrl(u"https://example.test/a?b=1&c=\"2\" $(x)", false);
  EXPECT_EQ(Record(), "opener:https://example.test/a?b=1&c=\"2\" $(x)\n");
}

TEST_F(OpenUrlTest, TheDefaultBrowserGetsTheUrl) {
  // The script's file name contains a space, so the command must quote it.
  std::string command = "\"" + browser_ + "\" --new-window \"%1\"";
  setenv("DROVIKAN_BROWSER_COMMAND", command.c_str(), 1);
  COpenUrl::OpenUrl(u"http://h/p", true);
  EXPECT_EQ(Record(), "browser:http://h/p\n");
}

TEST_F(OpenUrlTest, WithoutABrowserTheOpenerIsUsed) {
  COpenUrl::OpenUrl(u"http://h/p", true);
  EXPECT_EQ(Record(), "opener:http://h/p\n");
}

// A text that begins with a dash could be taken as an option by the started program. No script
// runs here, so the record stays empty, and the four refusals leave at least four log lines.
TEST_F(OpenUrlTest, EmptyTextsAndOptionsAreRefused) {
  LogRecorder log;
  COpenUrl::OpenUrl(nullptr, false);
  COpenUrl::OpenUrl(u"", false);
  COpenUrl::OpenUrl(u"--help", false);
  COpenUrl::OpenUrl(u"-x", true);
  EXPECT_EQ(Record(), "");
  EXPECT_GE(log.Lines().size(), 4u);
}

TEST_F(OpenUrlTest, AFailedStartIsLogged) {
  // Starting a file that does not exist fails with ENOENT, which is 2 on Linux.
  platform::SetOpenerProgram(temp_.Utf8("missing"));
  LogRecorder log;
  COpenUrl::OpenUrl(u"http://h/p", false);
  EXPECT_TRUE(log.HasTextStartingWith(u"2 "));  // the error code and its text
}

}  // namespace
