// The vehicle data live against the stand-in application server over real sockets: the first
// login caches the definitions and their stamps, the next one replays them from the cache, batch
// positions stay off the screens, and pushed reports move the vehicles, also in the host program.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "core/global.h"
#include "core/pathmanager.h"
#include "net/socketex.h"
#include "platform/win/window.h"
#include "session/connection.h"
#include "session/definitioncache.h"
#include "session/packethandlers.h"
#include "session/screenlink.h"
#include "session/vehiclehandlers.h"
#include "session/vehicletables.h"
#include "support/filebytes.h"
#include "support/hostprocess.h"
#include "support/peerprocess.h"
#include "support/peersession.h"
#include "support/peertestparts.h"
#include "support/recordingeventsource.h"
#include "support/refusingport.h"

namespace {

constexpr DWORD kSafetyLimitMs = 20000;  // a limit against hanging only, never a timing

std::string Utf8(const std::u16string& text) { return std::string(text.begin(), text.end()); }

std::string NowText() {
  const std::time_t now = std::time(nullptr);
  char text[16];
  std::strftime(text, sizeof text, "%Y%m%d%H%M%S", std::localtime(&now));
  return text;
}

class AllVehicles : public ISessionVehicleSelection {
 public:
  bool IsNodeShown(int) const override { return true; }
  bool TrackNode(int, bool*) override { return true; }
  int GetFollowedNode() const override { return -1; }
};

class VehiclesPeerTest : public PeerSuite<> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(peer_->Running());
    peer_->Control("clear");
    peer_->Control("silent?on=1");
    // The peer counts the channels of earlier tests until a write to them fails, and a push to
    // one of them would count as taken by this test's host: empty lines are pushed until none is
    // left.
    for (DWORD waited = 0; waited < kSafetyLimitMs; waited += 10) {
      if (peer_->Control("push", "\r\n").find("\"channels\": 0") != std::string::npos) break;
      usleep(10 * 1000);
    }
    // One folder per test and process: ctest runs the tests side by side.
    data_ = ::testing::TempDir() + "vehicles-peer-" + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
            "-" + std::to_string(getpid());
    std::filesystem::remove_all(data_);
    Packets::ResetPacketTables();
    InstallVehiclePacketHandlers();
    GetVehicleTables().Reset();
    GetPathManager().SetBaseFolder(std::u16string(data_.begin(), data_.end()).c_str());
    GetPathManager().SetSessionIdentity(&identity_);
    SetSessionTransport(nullptr);
  }
  void TearDown() override {
    LogOut();
    GetVehicleTables().Reset();
    Packets::ResetPacketTables();
    GetPathManager().SetSessionIdentity(nullptr);
    GetPathManager().SetBaseFolder(nullptr);
    std::filesystem::remove_all(data_);
  }

  void LogIn() {
    ASSERT_TRUE(session_.Open(peer_->Port()));
    events_ = std::make_unique<RecordingEventSource>();
    events_->OnlineScreen = true;
    link_ = ScreenLink{};
    link_.EventSource = events_.get();
    link_.MapPane = &pane_;
    link_.Vehicles = &vehicles_;
    session_.AddScreen(&link_);
    ASSERT_TRUE(session_.LogIn(events_.get(), [&] { return session_.PushChannels(*peer_) == 1; }));
  }
  void LogOut() { session_.Close(); }

  bool PumpUntil(const std::function<bool()>& done) { return PumpMessagesUntil(done, kSafetyLimitMs); }
  // Pushes the line once the host's push channel is open at the peer (a push before reaches no
  // channel and is not kept, so it is repeated until one channel took it).
  static bool PushWhenOpen(const std::string& line) { return PushWhenOpen(*peer_, line); }
  static bool PushWhenOpen(const PeerProcess& peer, const std::string& line) {
    for (DWORD waited = 0; waited < kSafetyLimitMs; waited += 10) {
      if (peer.Control("push", line).find("\"channels\": 0") == std::string::npos) return true;
      usleep(10 * 1000);
    }
    return false;
  }
  // The host, told that the server could not be reached, is in again once the server answers
  // (through its own new login or the control's next attempt, whichever comes first): with the
  // user, not with the session the server does not know, and the new session brings reports.
  static void ExpectInAgain(HostProcess& host, const PeerProcess& server) {
    ASSERT_TRUE(server.Running());
    ASSERT_TRUE(host.WaitForLine("vehicles: 4")) << ::testing::PrintToString(host.Lines());
    ASSERT_TRUE(PushWhenOpen(server, "PLOG,V3,SPD2," + NowText() + ",32.910000,39.960000,97,15" +
                                         std::string(29, ',') + "Esenboga\r\n"));
    ASSERT_TRUE(host.WaitForLine("ReceivePLOG V3")) << ::testing::PrintToString(host.Lines());
    const std::vector<std::string> requests = server.Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_NE(requests.front().find("\"user\""), std::string::npos) << requests.front();
    for (const std::string& line : host.Lines()) EXPECT_EQ(line.find("server refused"), std::string::npos) << line;
    EXPECT_EQ(host.Stop(), 0);
  }
  std::u16string File(DefinitionFile file) { return GetDefinitionFilePath(file); }
  bool Exists(DefinitionFile file) { return std::filesystem::exists(Utf8(File(file))); }
  int Vehicle(const char16_t* id) { return GetVehicleTables().FindNode(id); }

  DemoIdentity identity_;
  std::string data_;
  PeerSession session_;
  std::unique_ptr<RecordingEventSource> events_;
  QuietMapPane pane_{7};
  AllVehicles vehicles_;
  ScreenLink link_;
};

TEST_F(VehiclesPeerTest, FirstLoginCachesTheSecondReplays) {
  LogIn();
  ASSERT_TRUE(PumpUntil([&] { return Vehicle(u"V4") >= 0 && GetVehicleTables().TreeCount == 1; }));
  EXPECT_TRUE(Exists(DefinitionFile::kVehicleDefinitions));
  EXPECT_TRUE(Exists(DefinitionFile::kVehicleTree));
  char stamp[Packets::kStampTextCapacity] = {};
  Packets::GetPacketServices().GetUpdateStampText(Packets::StampSlot::kVehicleDefinitions, stamp);
  EXPECT_STREQ(stamp, "12202026080000");
  EXPECT_EQ(CountContaining(peer_->Requests(), "U494,\\r\\n"), 1) << "the first login has no stamp";
  LogOut();

  GetVehicleTables().Reset();
  peer_->Control("clear");
  LogIn();
  ASSERT_TRUE(PumpUntil([&] { return Vehicle(u"V4") >= 0 && GetVehicleTables().TreeCount == 1; }));
  const std::vector<std::string> requests = peer_->Requests();
  EXPECT_EQ(CountContaining(requests, "U494,12202026080000"), 1);
  EXPECT_EQ(CountContaining(requests, "U510,12202026080000"), 1);
  EXPECT_EQ(GetVehicleTables().Nodes.Count(), 5) << "four vehicles and the empty last record, from the cache";
  EXPECT_EQ(Utf8(GetVehicleTables().Nodes.Get(Vehicle(u"V1"))->LicensePlate), "06 ABC 101");
}

TEST_F(VehiclesPeerTest, BatchPositionsStayOffTheScreensAndPushedReportsMoveVehicles) {
  LogIn();
  ASSERT_TRUE(PumpUntil([&] {
    const CNode* v4 = GetVehicleTables().Nodes.Get(Vehicle(u"V4"));
    return v4 != nullptr && v4->State.LatestReport.LocalDateTime.wYear > 2000;
  }));
  EXPECT_EQ(events_->Count("FireDisplayPLOG"), 0) << ::testing::PrintToString(events_->Texts());
  EXPECT_EQ(events_->Count("FireReceivePLOG"), 0) << "batch positions are not announced";
  const CNode& v1 = *GetVehicleTables().Nodes.Get(Vehicle(u"V1"));
  const int ring = v1.NewestRingIndex;

  const std::string line = "PLOG,V1,SPD2," + NowText() + ",32.900000,39.950000,88,10\r\n";
  peer_->Control("push", line);
  ASSERT_TRUE(PumpUntil([&] { return v1.State.LatestReport.Longitude == 32.9; }));
  EXPECT_EQ(v1.State.LatestReport.Speed, 88);
  EXPECT_EQ(v1.NewestRingIndex, (ring + 1) % kPositionRingSize);
  EXPECT_EQ(events_->Count("FireReceivePLOG"), 1);
  EXPECT_EQ(events_->Count("FireDisplayPLOG"), 1);
}

// ---- The host program --------------------------------------------------------------------------

TEST_F(VehiclesPeerTest, APushedReportReachesTheHostProgram) {
  HostProcess host(peer_->Port(), data_ + "/host");
  ASSERT_TRUE(host.WaitForLine("vehicles: 4")) << ::testing::PrintToString(host.Lines());
  ASSERT_TRUE(host.WaitForLine("connected")) << ::testing::PrintToString(host.Lines());
  ASSERT_TRUE(PushWhenOpen("PLOG,V3,SPD2," + NowText() + ",32.910000,39.960000,97,15" + std::string(29, ',') + "Esenboga\r\n"));
  ASSERT_TRUE(host.WaitForLine("ReceivePLOG V3")) << ::testing::PrintToString(host.Lines());
  const std::string report = host.Lines().back();
  EXPECT_NE(report.find("lat 39.9600 lon 32.9100"), std::string::npos) << report;
  EXPECT_NE(report.find("97"), std::string::npos) << report;
  EXPECT_NE(report.find("Esenboga"), std::string::npos) << report;
  for (const std::string& line : host.Lines()) EXPECT_EQ(line.find("5678"), std::string::npos) << "PINs are never printed";
  EXPECT_EQ(host.Stop(), 0);
}

// A parked vehicle that repeats its report with a new time is printed once; a change prints again.
TEST_F(VehiclesPeerTest, TheHostProgramPrintsARepeatedReportOnce) {
  HostProcess host(peer_->Port(), data_ + "/parked");
  ASSERT_TRUE(host.WaitForLine("connected")) << ::testing::PrintToString(host.Lines());
  const std::string parked = ",32.854700,39.941900,0,0" + std::string(29, ',') + "Ulus\r\n";
  ASSERT_TRUE(PushWhenOpen("PLOG,V4,SPD2," + NowText() + parked));
  ASSERT_TRUE(host.WaitForLine("ReceivePLOG V4")) << ::testing::PrintToString(host.Lines());
  sleep(1);  // the next report carries a later time
  ASSERT_TRUE(PushWhenOpen("PLOG,V4,SPD2," + NowText() + parked));
  ASSERT_TRUE(PushWhenOpen("PLOG,V4,SPD2," + NowText() + ",32.854700,39.941900,12,0" + std::string(29, ',') +
                           "Ulus\r\n"));
  ASSERT_TRUE(host.WaitForLine("12 km/h")) << ::testing::PrintToString(host.Lines());
  int reports = 0;
  for (const std::string& line : host.Lines()) reports += line.find("ReceivePLOG V4") != std::string::npos ? 1 : 0;
  EXPECT_EQ(reports, 2) << ::testing::PrintToString(host.Lines());
}

// A failed connection says why, after "connecting": a refused login, or the connection error with
// the time of the next try.
TEST_F(VehiclesPeerTest, TheHostProgramGivesTheReasonOfAFailedConnection) {
  {
    HostProcess host(peer_->Port(), data_ + "/refused", "0000");
    ASSERT_TRUE(host.WaitForLine("not connected")) << ::testing::PrintToString(host.Lines());
    EXPECT_NE(host.Lines().back().find("refused the login of demo"), std::string::npos) << host.Lines().back();
    EXPECT_EQ(host.Lines().front().rfind("connecting", 0), 0u) << host.Lines().front();
  }
  const TestSupport::RefusingPort down;
  ASSERT_NE(down.Port(), 0);
  const int closedPort = down.Port();
  HostProcess host(closedPort, data_ + "/closed");
  ASSERT_TRUE(host.WaitForLine("not connected")) << ::testing::PrintToString(host.Lines());
  const std::string& line = host.Lines().back();
  EXPECT_NE(line.find("cannot connect to 127.0.0.1:" + std::to_string(closedPort) + ": Connection refused"),
            std::string::npos) << line;
  EXPECT_NE(line.find("; trying again every 2 s"), std::string::npos) << line;
}

}  // namespace

namespace {

// A CA file that cannot be used ends the host at start with the reason, before any connection.
TEST_F(VehiclesPeerTest, TheHostProgramRefusesACaFileItCannotRead) {
  std::filesystem::create_directories(data_ + "/folder.pem");
  std::ofstream(data_ + "/empty.pem").close();
  struct Case {
    std::string file;
    bool throughEnvironment;
    std::string reason;
  };
  const Case cases[] = {
      {data_ + "/missing.pem", false, "No such file or directory"},
      {data_ + "/missing.pem", true, "No such file or directory"},
      {data_ + "/folder.pem", false, "it is a folder, not a file"},
      {data_ + "/empty.pem", false, "the file is empty"},
  };
  for (const Case& c : cases) {
    HostProcess::Options options;
    options.ErrorsToo = true;
    if (c.throughEnvironment) {
      options.Environment = {"DROVIKAN_CA_FILE=" + c.file};
    } else {
      options.Arguments = {"--tls", "--ca-file", c.file};
    }
    HostProcess host(peer_->Port(), data_ + "/ca", options);
    EXPECT_EQ(host.Wait(), 2) << c.file;
    ASSERT_EQ(host.Lines().size(), 1u) << ::testing::PrintToString(host.Lines());
    EXPECT_EQ(host.Lines()[0], "host: cannot read the CA file " + c.file + ": " + c.reason);
  }
}

// A port that is no port number ends the host at start with the reason (the last --port given is
// the one taken); a number that does not fit an int is not wrapped round into one.
TEST_F(VehiclesPeerTest, TheHostProgramRefusesAPortOutsideOneTo65535) {
  for (const char* port : {"0", "65536", "4294971826", "-1", "80x", "", " 80", "+80"}) {
    HostProcess::Options options;
    options.ErrorsToo = true;
    options.Arguments = {"--port", port};
    HostProcess host(peer_->Port(), data_ + "/port", options);
    EXPECT_EQ(host.Wait(), 2) << port;
    ASSERT_EQ(host.Lines().size(), 1u) << ::testing::PrintToString(host.Lines());
    EXPECT_EQ(host.Lines()[0], "host: --port takes a port number from 1 to 65535, not \"" + std::string(port) + "\"");
  }
}

// A readable CA file is the one the server's certificate is checked against.
TEST_F(VehiclesPeerTest, TheHostProgramLogsInOverTlsWithTheGivenCaFile) {
  PeerProcess tls({"--no-simulation", "--tls"});
  ASSERT_TRUE(tls.Running());
  HostProcess::Options options;
  options.Arguments = {"--tls", "--ca-file", tls.CaFile()};
  HostProcess host(tls.TlsPort(), data_ + "/tls", options);
  ASSERT_TRUE(host.WaitForLine("vehicles: 4")) << ::testing::PrintToString(host.Lines());
  ASSERT_TRUE(host.WaitForLine("connected")) << ::testing::PrintToString(host.Lines());
  EXPECT_EQ(host.Lines().front(), "connecting to 127.0.0.1:" + std::to_string(tls.TlsPort()) + " (TLS) as demo");
  EXPECT_EQ(host.Stop(), 0);
}

// Without the CA file the server's certificate is not trusted: the host says so once instead of
// logging in again and again at a server that takes connections.
TEST_F(VehiclesPeerTest, TheHostProgramPointsAtTheCertificateWhenTheTlsLoginFails) {
  PeerProcess tls({"--no-simulation", "--tls"});
  ASSERT_TRUE(tls.Running());
  HostProcess::Options options;
  options.Arguments = {"--tls"};
  options.Environment = {"DROVIKAN_CA_FILE="};
  HostProcess host(tls.TlsPort(), data_ + "/untrusted", options);
  ASSERT_TRUE(host.WaitForLine("not connected")) << ::testing::PrintToString(host.Lines());
  EXPECT_EQ(host.Lines().back(),
            "not connected: the login could not be sent to the server (is its TLS certificate trusted? --ca-file); "
            "the control tries again within a minute");
  EXPECT_EQ(host.Stop(), 0);
  for (const std::string& line : host.Lines()) EXPECT_EQ(line.find("connecting again"), std::string::npos) << line;
}

// What the control saves at its release, the list's alignment among it, is what the next run of
// the host starts with and saves again.
TEST_F(VehiclesPeerTest, TheHostProgramKeepsTheSavedListAlignmentAcrossRuns) {
  const std::string data = data_ + "/settings";
  std::filesystem::create_directories(data);
  {
    HostProcess host(peer_->Port(), data);
    ASSERT_TRUE(host.WaitForLine("vehicles: 4")) << ::testing::PrintToString(host.Lines());
    EXPECT_EQ(host.Stop(), 0);
  }
  std::string file;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(data)) {
    if (entry.path().filename() == "drovikan.ini") file = entry.path().string();
  }
  ASSERT_FALSE(file.empty()) << "the first run saved no settings";
  std::string text = ReadAll(file);
  const std::size_t at = text.find("LVAlign=1\r\n");
  ASSERT_NE(at, std::string::npos) << text.substr(0, 80);
  text.replace(at, 9, "LVAlign=3");  // the list below the map, as a user set it last time
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  for (int run = 0; run < 2; ++run) {
    HostProcess host(peer_->Port(), data);
    ASSERT_TRUE(host.WaitForLine("vehicles: 4")) << ::testing::PrintToString(host.Lines());
    ASSERT_TRUE(host.WaitForLine("connected")) << ::testing::PrintToString(host.Lines());
    EXPECT_EQ(host.Stop(), 0);
    EXPECT_NE(ReadAll(file).find("[Settings]\r\nLVAlign=3\r\n"), std::string::npos) << "run " << run << ": " << ReadAll(file).substr(0, 80);
  }
}

// After an outage the host logs in again by itself, once the restarted server (which has forgotten
// the session) answers; the new session brings reports again.
TEST_F(VehiclesPeerTest, TheHostProgramLogsInAgainOnceTheServerIsBack) {
  auto server = std::make_unique<PeerProcess>(std::vector<std::string>{"--no-simulation"});
  ASSERT_TRUE(server->Running());
  const std::string port = std::to_string(server->Port());
  HostProcess host(server->Port(), data_ + "/outage");
  ASSERT_TRUE(host.WaitForLine("vehicles: 4")) << ::testing::PrintToString(host.Lines());
  ASSERT_TRUE(PushWhenOpen(*server, "PLOG,V4,SPD2," + NowText() + ",32.854700,39.941900,0,0" + std::string(29, ',') +
                                        "Ulus\r\n"));
  server.reset();
  ASSERT_TRUE(host.WaitForLine("not connected")) << ::testing::PrintToString(host.Lines());
  EXPECT_EQ(host.Lines().back(),
            "not connected: cannot connect to 127.0.0.1:" + port + ": Connection refused; trying again every 2 s");
  server = std::make_unique<PeerProcess>(std::vector<std::string>{"--no-simulation", "--port", port});
  ExpectInAgain(host, *server);
}

// A server that is down when the host starts is tried again until it answers.
TEST_F(VehiclesPeerTest, TheHostProgramLogsInOnceAServerDownAtStartAnswers) {
  auto down = std::make_unique<TestSupport::RefusingPort>();
  const int port = down->Port();
  ASSERT_NE(port, 0);
  HostProcess host(port, data_ + "/late");
  ASSERT_TRUE(host.WaitForLine("not connected")) << ::testing::PrintToString(host.Lines());
  EXPECT_EQ(host.Lines().back(), "not connected: cannot connect to 127.0.0.1:" + std::to_string(port) +
                                     ": Connection refused; trying again every 2 s");
  down.reset();  // the server comes up on the port
  PeerProcess server({"--no-simulation", "--port", std::to_string(port)});
  ExpectInAgain(host, server);
}

// A connection the server closed while it still answers is left to the control's watchdog, and
// the text says so.
TEST_F(VehiclesPeerTest, TheHostProgramSaysWhoTriesAgainAfterTheServerClosedTheConnection) {
  HostProcess host(peer_->Port(), data_ + "/dropped");
  ASSERT_TRUE(host.WaitForLine("vehicles: 4")) << ::testing::PrintToString(host.Lines());
  ASSERT_TRUE(host.WaitForLine("connected")) << ::testing::PrintToString(host.Lines());
  ASSERT_TRUE(PushWhenOpen("PLOG,V4,SPD2," + NowText() + ",32.854700,39.941900,0,0" + std::string(29, ',') + "Ulus\r\n"));
  peer_->Control("drop");
  ASSERT_TRUE(host.WaitForLine("not connected")) << ::testing::PrintToString(host.Lines());
  EXPECT_EQ(host.Lines().back(), "not connected: the server closed the connection; the control tries again within 65 s");
}

// Leaving the live view for a route history closes the connection on purpose: nothing claims a
// retry.
TEST_F(VehiclesPeerTest, TheHostProgramGoesOfflineForARouteHistoryWithoutARetry) {
  HostProcess::Options options;
  options.Arguments = {"--route-history", "V1"};
  HostProcess host(peer_->Port(), data_ + "/history", options);
  ASSERT_TRUE(host.WaitForLine("route history asked for V1")) << ::testing::PrintToString(host.Lines());
  const std::vector<std::string>& lines = host.Lines();
  EXPECT_EQ(lines[lines.size() - 2], "offline while the route history of V1 is shown");
  EXPECT_EQ(host.Stop(), 0);
  for (const std::string& line : host.Lines()) EXPECT_EQ(line.find("trying again"), std::string::npos) << line;
}

// A data folder that does not exist yet is made with its parents and holds what the session
// stores; one that cannot be made ends the host at start with the reason.
TEST_F(VehiclesPeerTest, TheHostProgramMakesItsDataFolder) {
  const std::string data = data_ + "/new/deeper";
  {
    HostProcess host(peer_->Port(), data);
    ASSERT_TRUE(host.WaitForLine("vehicles: 4")) << ::testing::PrintToString(host.Lines());
    EXPECT_EQ(host.Stop(), 0);
  }
  bool stored = false;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(data)) {
    stored = stored || entry.path().filename() == "vdef2.dat";
  }
  EXPECT_TRUE(stored) << "the vehicle definitions were not stored in " << data;

  std::ofstream(data_ + "/file") << "in the way";
  HostProcess::Options options;
  options.ErrorsToo = true;
  HostProcess refused(peer_->Port(), data_ + "/file/data", options);
  EXPECT_EQ(refused.Wait(), 2);
  ASSERT_EQ(refused.Lines().size(), 1u) << ::testing::PrintToString(refused.Lines());
  EXPECT_EQ(refused.Lines()[0].rfind("host: cannot make the data folder " + data_ + "/file/data: ", 0), 0u)
      << refused.Lines()[0];
}

}  // namespace
