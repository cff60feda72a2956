// The host program's member calls under Xvfb: `--call 'Member args'` and `Member=value` reach the
// control's members by name once the vehicles are in, their results and failures are printed, and
// what they change is seen in the window; members that take or return a PIN or a password are
// refused before anything starts. A selection shown in a new window (the map menu's "Open New
// Window") opens a second real window with its own control showing that selection.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/scopedenv.h"
#include "tests/support/xvfbhost.h"
#include "tests/support/xvfbmarks.h"

namespace {

constexpr int kLimitMs = 20000;
// The stand-in's V4: its index in the vehicle table (the calls test reads it back).
constexpr int kV4 = 3;

class HostCallsTest : public XvfbHostTest {
 protected:
  void Start(const std::string& folder, const std::vector<std::string>& arguments) {
    if (!server_.Running()) GTEST_SKIP() << server_.Problem();
    ASSERT_NO_FATAL_FAILURE(StartHost(folder, arguments));
    ASSERT_TRUE(host_->WaitForOutput("vehicles: 4", kLimitMs)) << host_->Output();
  }
  // A mapped top-level window other than the host's first one that match accepts; 0 when none.
  Window MappedOther(bool (*match)(const XWindowAttributes&)) {
    for (Window w : server_.MappedTopWindows()) {
      XWindowAttributes a{};
      if (w != window_ && XGetWindowAttributes(server_.Connection(), w, &a) && match(a)) return w;
    }
    return 0;
  }
  static bool IsMenu(const XWindowAttributes& a) { return a.override_redirect; }
  static bool IsWholeScreen(const XWindowAttributes& a) { return a.width == 1280 && a.height == 1024; }
  // A window's picture once two reads a moment apart agree and check accepts it.
  XvfbPixels SettledOf(Window window, const std::function<bool(const XvfbPixels&)>& check) {
    XvfbPixels last;
    return server_.WaitForPicture(window, [&](const XvfbPixels& now) {
      const bool same = now.Pixels == last.Pixels;
      last = now;
      if (!same) std::this_thread::sleep_for(std::chrono::milliseconds(150));
      return same && check(now);
    }, kLimitMs);
  }
};

TEST_F(HostCallsTest, CallsByMemberNamePrintTheirResultsAndWhyOthersFailed) {
  ASSERT_NO_FATAL_FAILURE(Start("drovikan-xvfb-calls",
                                {"--call", "GetNodeIndex \"V4\"", "--call", "GetVehicle 3", "--call", "NodeCount",
                                 "--call", "getnode 0", "--call", "IsDouble \"2.5\"", "SpeedUnit=1", "--call",
                                 "SpeedUnit", "--call", "NoSuchMember 1", "--call", "GetNode", "--call",
                                 "GetNode many", "NodeCount=5"}));
  const std::vector<std::string> lines = {
      "call GetNodeIndex \"V4\" = 3",
      "call GetVehicle 3 = \"06 JKL 404\"",
      "call NodeCount = 5",
      "call getnode 0 = \"V1\"",
      "call IsDouble \"2.5\" = true",
      "call SpeedUnit=1: done",
      "call SpeedUnit = 1",
      "call NoSuchMember 1: failed: the control has no member of that name (0x80020006)",
      "call GetNode: failed: wrong number of arguments (0x8002000E)",
      "call GetNode many: failed: argument 1 does not fit its parameter's type (0x80020005)",
      "call NodeCount=5: failed: the member is not a property that can be set (0x80020003)",
  };
  ASSERT_TRUE(host_->WaitForOutput(lines.back(), kLimitMs)) << host_->Output();
  const std::string output = host_->Output();
  std::size_t at = 0;
  for (const std::string& line : lines) {
    const std::size_t found = output.find(line + "\n", at);
    ASSERT_NE(found, std::string::npos) << "in order: " << line << "\n" << output;
    at = found + line.size();
  }
}

// A refused login brings no vehicles: the calls are not made, and the program says so.
TEST_F(HostCallsTest, AfterARefusedLoginTheCallsAreNotMade) {
  ASSERT_TRUE(peer_->Running());
  ScopedEnv pin1("DROVIKAN_PIN1", "1234");
  ScopedEnv pin2("DROVIKAN_PIN2", "0000");
  XvfbProgram host({std::string(DROVIKAN_BINARY_DIR) + "/tools/host/host", "--headless", "--port",
                    std::to_string(peer_->Port()), "--user", "demo", "--call", "NodeCount"},
                   "");
  ASSERT_TRUE(host.WaitForOutput("member calls not made: no vehicles come without a login\n", kLimitMs))
      << host.Output();
  EXPECT_EQ(host.Output().find("call NodeCount"), std::string::npos) << host.Output();
  EXPECT_EQ(host.Stop(), 0) << host.Output();
}

// Refused before the program starts anything: a PIN on the command line, in an option or in a
// call of a member that takes or returns one.
TEST(HostCallsRefusalTest, PinsAndPasswordsNeverComeFromTheCommandLine) {
  const std::vector<std::vector<std::string>> refused = {
      {"--pin1", "1234"},
      {"--pin2", "5678"},
      {"--call", "PIN1"},
      {"--call", "pin2"},
      {"PIN1=1234"},
      {"--call", "StartSession \"127.0.0.1\" 1 \"demo\" \"1234\" \"5678\" false"},
      {"--call", "ChangePassword \"1\" \"2\""},
      {"--call", "SetProxyLoginInfo \"user\" \"secret\""},
      {"--call", "GetNode \"unclosed"},
      {"--call", "7Up"},
  };
  for (const std::vector<std::string>& extra : refused) {
    std::vector<std::string> arguments = {std::string(DROVIKAN_BINARY_DIR) + "/tools/host/host", "--headless",
                                          "--port", "1", "--user", "demo"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    XvfbProgram host(arguments, "");
    ASSERT_TRUE(host.WaitForExit(kLimitMs)) << extra.back();
    const int status = host.Stop();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << extra.back() << " status " << status;
    EXPECT_EQ(host.Output(), "") << extra.back() << ": nothing started, nothing printed";
  }
}

// The host's call makes the map follow V4 alone; the map menu's "Open New Window" then asks the
// host for a window of that selection: a second real window, with a control of its own, shows V4
// alone in its middle.
TEST_F(HostCallsTest, ANewWindowFromTheMapMenuShowsTheSelectionInASecondWindow) {
  ASSERT_NO_FATAL_FAILURE(Start("drovikan-xvfb-newwindow",
                                {"--call", "ShowVehicles 2 " + std::to_string(kV4) + " 0 0 true"}));
  ASSERT_TRUE(host_->WaitForOutput("call ShowVehicles 2 3 0 0 true: done", kLimitMs)) << host_->Output();
  ASSERT_GT(MarksOf(SettledOf(window_, [](const XvfbPixels& p) { return MarksOf(p).Count > 20; })).Count, 20)
      << "V4 on the map";

  // The map menu of a screen that follows one vehicle, wherever the click: the vehicle, Route
  // History, Map, Show Full Screen, Open New Tab, Open New Tile, then Open New Window.
  ASSERT_TRUE(server_.Xdotool({"mousemove", "--window", W(), "700", "150", "click", "3"}));
  ASSERT_TRUE(XvfbProgram::WaitUntil([&] { return MappedOther(IsMenu) != 0; }, kLimitMs));
  std::vector<std::string> keys;
  for (int i = 0; i < 7; ++i) keys.insert(keys.end(), {"key", "Down"});
  keys.insert(keys.end(), {"key", "Return"});
  ASSERT_TRUE(server_.Xdotool(keys));
  ASSERT_TRUE(host_->WaitForOutput("ShowInNewWindow 2 3 0 0", kLimitMs)) << host_->Output();
  const Window second = server_.WaitForWindow("Drovikan host 2", kLimitMs);
  ASSERT_NE(second, 0u) << host_->Output();
  ASSERT_NE(second, window_);
  EXPECT_TRUE(host_->WaitForOutput("window \"Drovikan host 2\": vehicles on the map: 1\n", kLimitMs))
      << host_->Output();
  // V4 in the middle of the second window, its marker and its label.
  const XvfbPixels shown = SettledOf(second, [&](const XvfbPixels& p) {
    const Marks m = MarksOf(p);
    return m.Count > 20 && std::abs(m.X - p.Width / 2.0) < 40 && std::abs(m.Y - p.Height / 2.0) < 40;
  });
  const Marks v4 = MarksOf(shown);
  EXPECT_EQ(shown.Width, 1024);
  EXPECT_GT(v4.Count, 20);
  EXPECT_NEAR(v4.X, shown.Width / 2.0, 40);
  EXPECT_NEAR(v4.Y, shown.Height / 2.0, 40);

  // The window manager's close request on the second window closes it; the first one stays.
  Display* x = server_.Connection();
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = second;
  close.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
  XSendEvent(x, second, False, NoEventMask, &close);
  XFlush(x);
  ASSERT_TRUE(host_->WaitForOutput("window \"Drovikan host 2\" closed", kLimitMs)) << host_->Output();
  EXPECT_TRUE(XvfbProgram::WaitUntil([&] {
    XWindowAttributes a{};
    return !XGetWindowAttributes(server_.Connection(), second, &a) || a.map_state != IsViewable;
  }, kLimitMs)) << "the second window went away";
  EXPECT_EQ(server_.WaitForWindow(kXvfbHostTitle, kLimitMs), window_) << "the first window is still there";
  EXPECT_EQ(host_->Output().find("stopping"), std::string::npos) << host_->Output();
}

// The map menu's "Show Full Screen": the control opens a window of its own over the whole screen,
// with a second control inside that takes the tabs over (made through the host's registry); Escape
// closes it and the host's window shows the map again.
TEST_F(HostCallsTest, ShowFullScreenFromTheMapMenuOpensAWindowOverTheWholeScreen) {
  ASSERT_NO_FATAL_FAILURE(Start("drovikan-xvfb-fullscreen", {}));
  ASSERT_GT(MarksOf(SettledOf(window_, [](const XvfbPixels& p) { return MarksOf(p).Count > 50; })).Count, 50);
  ASSERT_TRUE(server_.Xdotool({"mousemove", "--window", W(), "900", "700", "click", "3"}));
  ASSERT_TRUE(XvfbProgram::WaitUntil([&] { return MappedOther(IsMenu) != 0; }, kLimitMs));
  // The map menu of an empty spot: Map, then Show Full Screen.
  ASSERT_TRUE(server_.Xdotool({"key", "Down", "key", "Down", "key", "Return"}));
  Window full = 0;
  ASSERT_TRUE(XvfbProgram::WaitUntil([&] { return (full = MappedOther(IsWholeScreen)) != 0; }, kLimitMs))
      << host_->Output();
  const XvfbPixels shown = SettledOf(full, [](const XvfbPixels& p) { return MarksOf(p).Count > 50; });
  EXPECT_GT(MarksOf(shown).Count, 50) << "the vehicles on the whole screen";

  ASSERT_TRUE(server_.Xdotool({"key", "Escape"}));
  EXPECT_TRUE(XvfbProgram::WaitUntil([&] { return MappedOther(IsWholeScreen) == 0; }, kLimitMs))
      << "the window closed";
  EXPECT_GT(MarksOf(SettledOf(window_, [](const XvfbPixels& p) { return MarksOf(p).Count > 50; })).Count, 50)
      << "the host's window shows the map again";
}

}  // namespace
