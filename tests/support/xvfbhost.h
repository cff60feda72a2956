// The host program under the Xvfb harness (xvfb.h): tools/host shown in a real X window against
// the stand-in server, with the demo account and a data folder of its own; a suite fixture that
// starts it; and a report pushed once the host's push channel is open.
//
//   class MyTest : public XvfbHostTest {
//     void SetUp() override {
//       if (!server_.Running()) GTEST_SKIP() << server_.Problem();
//       ASSERT_NO_FATAL_FAILURE(StartHost("drovikan-xvfb-my"));   // window_ is the host's window
//     }
//   };
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/peerprocess.h"
#include "tests/support/tileserverprocess.h"
#include "tests/support/xvfb.h"

// The host program's window title.
inline constexpr char kXvfbHostTitle[] = "Drovikan host";
// How long the host tests wait for the host: a limit against hanging only, never a timing.
inline constexpr int kXvfbHostLimitMs = 20000;
// How long the host tests wait for every tile in view: the stand-in tile server draws each tile in
// Python (a good share of a second on a loaded machine, some twenty to a view), and a tile whose
// reply is lost or whose download failed is asked for again only after the tile reply time-out
// (15 s) or the 30 s hold-back of a failed tile. A limit against hanging only.
inline constexpr int kXvfbWholeMapLimitMs = 15000 + 30000 + kXvfbHostLimitMs;

// The host program as a client of an X server, logged in as the demo account (its PINs in the
// environment) to the stand-in server on 127.0.0.1:port. Its data folder, named after `folder`
// and this process, is emptied before the start (then handed to prepare, when given, to put
// files in before the program starts) and removed when the object goes (after the program is
// stopped).
class XvfbHostProgram : public XvfbProgram {
 public:
  using Prepare = std::function<void(const std::filesystem::path& dataFolder)>;
  XvfbHostProgram(const XvfbServer& server, int port, const std::string& folder,
                  const std::vector<std::string>& extraArguments = {}, const Prepare& prepare = {})
      : XvfbHostProgram(Prepared(FreshDataFolder(folder), prepare), server, port, extraArguments) {}
  ~XvfbHostProgram() {
    Stop();
    std::error_code ignored;
    std::filesystem::remove_all(data_, ignored);
  }

  const std::filesystem::path& DataFolder() const { return data_; }

 private:
  XvfbHostProgram(std::filesystem::path data, const XvfbServer& server, int port,
                  const std::vector<std::string>& extraArguments)
      : XvfbProgram(Arguments(data, port, extraArguments), server.Name()), data_(std::move(data)) {}

  // An empty data folder for this process; the PINs go into the environment the program inherits.
  static std::filesystem::path FreshDataFolder(const std::string& folder) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / (folder + "-" + std::to_string(::getpid()));
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
    setenv("DROVIKAN_PIN1", "1234", 1);
    setenv("DROVIKAN_PIN2", "5678", 1);
    return data;
  }
  static std::filesystem::path Prepared(std::filesystem::path data, const Prepare& prepare) {
    if (prepare) prepare(data);
    return data;
  }
  static std::vector<std::string> Arguments(const std::filesystem::path& data, int port,
                                            const std::vector<std::string>& extraArguments) {
    std::vector<std::string> arguments = {std::string(DROVIKAN_BINARY_DIR) + "/tools/host/host",
                                          "--port",
                                          std::to_string(port),
                                          "--user",
                                          "demo",
                                          "--data-folder",
                                          data.string()};
    arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
    return arguments;
  }

  std::filesystem::path data_;
};

// The local time as a report line's date text (yyyyMMddHHmmss).
inline std::string ReportTimeNow() {
  const std::time_t now = std::time(nullptr);
  char text[16];
  std::strftime(text, sizeof text, "%Y%m%d%H%M%S", std::localtime(&now));
  return text;
}

// Pushes a report line through the stand-in server as soon as a push channel is open to it,
// trying again for up to limitMs; false when no channel opened in time.
inline bool PushWhenChannelOpen(PeerProcess& peer, const std::string& line, int limitMs) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  for (;;) {
    if (peer.Control("push", line).find("\"channels\": 0") == std::string::npos) return true;
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

// A suite of host tests: one stand-in server without simulation for the suite (no tile server,
// so the map shows its placeholder; no vehicle moves by itself), a fresh X server for each test,
// and the host program started by StartHost, stopped at tear-down expecting a clean exit.
class XvfbHostTest : public PeerSuite<> {
 protected:
  void TearDown() override {
    if (host_) {
      EXPECT_EQ(host_->Stop(), 0) << host_->Output();
    }
    host_.reset();
  }

  // Starts the host program against the suite's stand-in server and waits for its window
  // (window_); a fatal failure when the server or the window is missing. prepare, when given,
  // fills the fresh data folder before the start.
  void StartHost(const std::string& folder, const std::vector<std::string>& extraArguments = {},
                 const XvfbHostProgram::Prepare& prepare = {}) {
    ASSERT_TRUE(peer_->Running());
    host_ = std::make_unique<XvfbHostProgram>(server_, peer_->Port(), folder, extraArguments, prepare);
    window_ = server_.WaitForWindow(kXvfbHostTitle, kXvfbHostLimitMs);
    ASSERT_NE(window_, 0u) << host_->Output();
  }
  // The host window's id as xdotool takes it.
  std::string W() const { return std::to_string(window_); }
  // The window's picture once two reads a moment apart agree (painting has settled) and check
  // accepts it; the last picture read when that does not happen within limitMs.
  XvfbPixels Settled(const std::function<bool(const XvfbPixels&)>& check, int limitMs = kXvfbHostLimitMs) {
    XvfbPixels last;
    return server_.WaitForPicture(window_, [&](const XvfbPixels& now) {
      const bool same = now.Pixels == last.Pixels;
      last = now;
      if (!same) std::this_thread::sleep_for(std::chrono::milliseconds(150));
      return same && check(now);
    }, limitMs);
  }

  XvfbServer server_;
  std::unique_ptr<XvfbHostProgram> host_;
  Window window_ = 0;
};

// A suite of host tests whose stand-in server points its map sources at a stand-in tile server of
// the suite (tiles_). StartPeers starts both: the tile server with tileArguments, the stand-in
// server without simulation with peerArguments and the tile server's address.
class XvfbTileHostTest : public XvfbHostTest {
 protected:
  static void StartPeers(const std::vector<std::string>& tileArguments = {},
                         std::vector<std::string> peerArguments = {}) {
    tiles_ = new TileServerProcess(tileArguments);
    peerArguments.insert(peerArguments.begin(), "--no-simulation");
    peerArguments.push_back("--tile-url");
    peerArguments.push_back("http://127.0.0.1:" + std::to_string(tiles_->Port()));
    peer_ = new PeerProcess(peerArguments);
  }
  static void TearDownTestSuite() {
    XvfbHostTest::TearDownTestSuite();
    delete tiles_;
    tiles_ = nullptr;
  }

  inline static TileServerProcess* tiles_ = nullptr;
};
