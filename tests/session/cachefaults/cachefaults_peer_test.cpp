// The definition cache against faults of the host process: the host program is killed at random
// moments of a login, or logs in on a full disk, and the next login, here in the test against the
// same stand-in server and data folder, must show the whole vehicle tree list.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "core/global.h"
#include "core/pathmanager.h"
#include "platform/win/window.h"
#include "session/connection.h"
#include "session/packethandlers.h"
#include "session/screenlink.h"
#include "session/vehiclehandlers.h"
#include "session/vehicletables.h"
#include "support/hostprocess.h"
#include "support/peerprocess.h"
#include "support/peersession.h"
#include "support/peertestparts.h"
#include "support/recordingeventsource.h"

namespace {

constexpr int kTrees = 400;

class AllVehicles : public ISessionVehicleSelection {
 public:
  bool IsNodeShown(int) const override { return true; }
  bool TrackNode(int, bool*) override { return true; }
  int GetFollowedNode() const override { return -1; }
};

// A scenario of four vehicles and kTrees trees whose group names start with prefix; every list
// carries the stamp.
std::string WriteScenario(const std::string& path, const std::string& prefix, const std::string& stamp) {
  std::string json =
      R"({"accounts": [{"user": "demo", "pin1": "1234", "pin2": "5678", "guid": "{6F1C2A10-4B7D-4E21-9C3A-1D2E3F405162}"}],)"
      R"( "vehicles": [{"id": "V1"}, {"id": "V2"}, {"id": "V3"}, {"id": "V4"}], "trees": [)";
  for (int i = 1; i <= kTrees; ++i) {
    const std::string n = std::to_string(i);
    json += (i > 1 ? ", " : "") + std::string(R"({"root_id": )") + n + R"(, "groups": [{"name": ")" + prefix + n +
            R"(", "vehicles": ["V1", "V2"]}, {"name": ")" + prefix + n + R"( b", "vehicles": ["V3", "V4"]}]})";
  }
  json += R"(], "stamps": {"vdef": ")" + stamp + R"(", "vtree": ")" + stamp + R"(", "mapobj": ")" + stamp + "\"}}";
  std::ofstream(path) << json;
  return path;
}

class CacheFaultsPeerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = ::testing::TempDir() + "cachefaults-" + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
            "-" + std::to_string(getpid());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ + "/data");
    data_ = root_ + "/data";
  }
  void TearDown() override {
    if (session_.IsOpen()) LogOut();
    if (mounted_) umount2(data_.c_str(), MNT_DETACH);
    std::filesystem::remove_all(root_);
  }

  std::unique_ptr<PeerProcess> StartPeer(const std::string& prefix, const std::string& stamp) {
    const std::string scenario = WriteScenario(root_ + "/" + stamp + ".json", prefix, stamp);
    return std::make_unique<PeerProcess>(std::vector<std::string>{"--no-simulation", "--scenario", scenario});
  }

  // Logs in here, in the test process, with the host program's data folder, and returns the
  // count of trees shown once the session is up; the tree names' prefix goes to firstName.
  int TreesOfTheNextLogin(const PeerProcess& peer, std::string* firstName = nullptr) {
    Packets::ResetPacketTables();
    InstallVehiclePacketHandlers();
    GetVehicleTables().Reset();
    GetPathManager().SetBaseFolder(std::u16string(data_.begin(), data_.end()).c_str());
    GetPathManager().SetSessionIdentity(&identity_);
    SetSessionTransport(nullptr);
    if (!session_.Open(peer.Port())) {
      LogOut();
      return -1;
    }
    events_ = std::make_unique<RecordingEventSource>();
    events_->OnlineScreen = true;
    link_ = ScreenLink{};
    link_.EventSource = events_.get();
    link_.MapPane = &pane_;
    link_.Vehicles = &vehicles_;
    session_.AddScreen(&link_);
    int trees = -1;
    // The first batch's reply is handled whole in one step, so once connected the list is complete.
    CConnection& connection = session_.C();
    if (connection.StartControlSession(events_.get()) &&
        PumpMessagesUntil([&] { return events_->Count("FireConnected") >= 2 && !connection.IsSessionStarting(); },
                          PeerSession::kSafetyLimitMs)) {
      const VehicleTables& tables = GetVehicleTables();
      trees = tables.TreeCount;
      if (firstName != nullptr && trees > 0 && !tables.Trees[0].Entries.empty()) {
        const std::u16string name = tables.Trees[0].Entries[0].Name;
        *firstName = std::string(name.begin(), name.end());
      }
    }
    LogOut();
    return trees;
  }
  void LogOut() {
    session_.Close();
    GetVehicleTables().Reset();
    Packets::ResetPacketTables();
    GetPathManager().SetSessionIdentity(nullptr);
    GetPathManager().SetBaseFolder(nullptr);
  }

  // Empties the data folder's contents (the folder itself may be a mount point).
  void ForgetTheCache() {
    for (const auto& entry : std::filesystem::directory_iterator(data_)) std::filesystem::remove_all(entry.path());
  }

  std::string root_;
  std::string data_;
  bool mounted_ = false;
  DemoIdentity identity_;
  PeerSession session_;
  std::unique_ptr<RecordingEventSource> events_;
  QuietMapPane pane_{7};
  AllVehicles vehicles_;
  ScreenLink link_;
};

TEST_F(CacheFaultsPeerTest, AHostKilledDuringALoginLeavesACacheTheNextLoginShowsWhole) {
  const auto peer = StartPeer("Group ", "20261220080000");
  ASSERT_TRUE(peer->Running());
  // When the lists arrive in a first login here: after the login object's check, before the
  // session reports connected. The kills fall at random moments of that span and a little around.
  const auto start = std::chrono::steady_clock::now();
  const auto sinceStart = [&] {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
  };
  long accepted = 0, connected = 0;
  {
    HostProcess host(peer->Port(), data_);
    ASSERT_TRUE(host.WaitForLine("login accepted")) << ::testing::PrintToString(host.Lines());
    accepted = sinceStart();
    ASSERT_TRUE(host.WaitForLine("connected")) << ::testing::PrintToString(host.Lines());
    connected = sinceStart();
  }
  std::mt19937 random(std::random_device{}());
  const long margin = (connected - accepted) / 2 + 2000;
  std::uniform_int_distribution<long> moment(std::max(0L, accepted - margin), connected + margin);
  constexpr int kRuns = 30;
  for (int run = 0; run < kRuns; ++run) {
    ForgetTheCache();  // each killed run is a first login, which writes every cache file
    const long killAfterUs = moment(random);
    {
      HostProcess host(peer->Port(), data_);
      ASSERT_TRUE(host.Started());
      std::this_thread::sleep_for(std::chrono::microseconds(killAfterUs));
      host.Kill();
    }
    ASSERT_EQ(TreesOfTheNextLogin(*peer), kTrees) << "run " << run << ", killed after " << killAfterUs << " us";
  }
}

// A full disk under the host program while a changed list arrives, then a login with room again.
TEST_F(CacheFaultsPeerTest, ALoginOnAFullDiskLeavesACacheTheNextLoginShowsWhole) {
  long fileSizeLimit = 0;
  // A tiny file system of its own when the test may mount one; else a file-size limit on the host
  // program, which fails its writes past the limit the same way.
  mounted_ = mount("tmpfs", data_.c_str(), "tmpfs", 0, "size=512k") == 0;
  {
    const auto first = StartPeer("Group ", "20261220080000");
    ASSERT_TRUE(first->Running());
    HostProcess host(first->Port(), data_);
    ASSERT_TRUE(host.WaitForLine("connected")) << ::testing::PrintToString(host.Lines());
  }
  // The changed list takes more room than the old one frees.
  const auto changed = StartPeer("Changed list with longer group names ", "20261221090000");
  ASSERT_TRUE(changed->Running());
  if (mounted_) {
    // Fill the disk but for a few pages: less than the new tree list needs.
    struct statvfs disk {};
    ASSERT_EQ(statvfs(data_.c_str(), &disk), 0);
    const std::size_t room = static_cast<std::size_t>(disk.f_bavail) * disk.f_frsize;
    std::ofstream(data_ + "/filler", std::ios::binary) << std::string(room - 4096, 'x');
  } else {
    fileSizeLimit = 32 * 1024;  // more than any other file of a login, less than the new tree list
  }
  {
    HostProcess host(changed->Port(), data_, "1234", fileSizeLimit);
    ASSERT_TRUE(host.WaitForLine("connected")) << ::testing::PrintToString(host.Lines());
    EXPECT_EQ(host.Stop(), 0);
  }
  std::filesystem::remove(data_ + "/filler");
  std::string name;
  EXPECT_EQ(TreesOfTheNextLogin(*changed, &name), kTrees);
  EXPECT_EQ(name.rfind("Changed list", 0), 0u) << name;
}

}  // namespace
