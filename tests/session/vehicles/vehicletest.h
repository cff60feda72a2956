// Fixtures of the vehicle packet tests: a session object with registered fake screens, the
// vehicle handlers installed, a log sink, a process clock the test moves, and a temporary data
// folder for the cache files.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/diagnosticlog.h"
#include "core/hiddenwindow.h"
#include "core/pathmanager.h"
#include "session/alarmservices.h"
#include "session/connection.h"
#include "session/packethandlers.h"
#include "session/screenlink.h"
#include "session/vehiclehandlers.h"
#include "session/vehicletables.h"
#include "support/recordingeventsource.h"

namespace VehicleTest {

// Encodes each UTF-16 unit on its own: one byte below 0x80, two below 0x800, three from there on.
// The shifts bind tighter than the ORs, so 0x131 gives 0xC0 | 4 and 0x80 | 0x31, the bytes C4 B1.
inline std::string Utf8(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | c >> 6));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | c >> 12));
      out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}
// A null pointer gives an empty string, so a sink may be handed a null text.
inline std::string Utf8(const WCHAR* text) { return Utf8(std::u16string(text != nullptr ? text : u"")); }

// Keeps only the text of a line; the level and the middle argument are dropped, so a test cannot
// tell lines apart by them.
class CapturingLog : public ILogSink {
 public:
  void WriteLine(LogLevel, const WCHAR*, const WCHAR* text) override { Lines.push_back(Utf8(text)); }
  // Matches case-sensitively within one stored line; a text spread over two lines is not found.
  bool Contains(const std::string& text) const {
    for (const std::string& line : Lines) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
  std::vector<std::string> Lines;
};

class FakePane : public ISessionMapPane {
 public:
  int GetViewId() const override { return 1; }
  void Invalidate() override { ++Invalidated; }
  bool IsRedrawPending() const override { return RedrawPending; }
  // Nothing in the pane clears the flag again: a test that expects a second request sets
  // RedrawPending back to false itself.
  void SetRedrawPending() override { RedrawPending = true; }
  double GetLastDisplayPLOGTime() const override { return LastDisplay; }
  void SetLastDisplayPLOGTime(double seconds) override { LastDisplay = seconds; }
  void SetProgress(int) override {}
  void InitRouteHistoryColumns() override {}
  IRouteHistoryDrawing* GetRouteHistoryDrawing() override { return nullptr; }
  bool IsTileVisible(const WCHAR*, int, int, int) const override { return false; }
  bool IsMapSelected(const WCHAR*) const override { return false; }
  int GetZoom() const override { return 10; }
  void ResetTile(int, int, int) override {}
  void ResetAllTiles() override {}

  int Invalidated = 0;
  bool RedrawPending = false;
  double LastDisplay = 0;
};

// A selection that shows every vehicle (or one followed vehicle).
class FakeSelection : public ISessionVehicleSelection {
 public:
  bool IsNodeShown(int) const override { return Shows; }
  // Writes *repaint only when the vehicle is shown and otherwise leaves the caller's value alone.
  // The index is recorded in both cases, so Tracked also lists the vehicles that were turned down.
  bool TrackNode(int nodeIndex, bool* repaint) override {
    if (Shows) *repaint = true;
    Tracked.push_back(nodeIndex);
    return Shows;
  }
  int GetFollowedNode() const override { return Followed; }

  bool Shows = true;
  int Followed = -1;
  std::vector<int> Tracked;
};

// Link points at the sibling members, so a copied or moved screen would still refer to the old
// object. The fixture therefore keeps each one on the heap.
struct FakeScreen {
  FakeScreen() {
    Events.OnlineScreen = true;
    Link.MapPane = &Pane;
    Link.Vehicles = &Selection;
    Link.EventSource = &Events;
  }
  // The recorded calls of one name, as texts.
  std::vector<std::string> Calls(const std::string& name) const {
    std::vector<std::string> out;
    for (const RecordedCall& call : Events.Calls) {
      if (call.Name == name) out.push_back(call.Text());
    }
    return out;
  }
  FakePane Pane;
  FakeSelection Selection;
  RecordingEventSource Events;
  ScreenLink Link;
};

class TestIdentity : public ISessionIdentity {
 public:
  std::u16string GetServerAddress() const override { return u"127.0.0.1"; }
  std::u16string GetUserName() const override { return u"demo"; }
};

class VehicleFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Packets::ResetPacketTables();
    InstallVehiclePacketHandlers();
    GetVehicleTables().Reset();
    // The entries are cleared again after the stop, so that whatever the stop itself records does
    // not show up in a test.
    GetRecordingAlarmServices().Entries.clear();
    GetRecordingAlarmServices().StopAlarmWave();
    GetRecordingAlarmServices().Entries.clear();
    previousSink_ = SetLogSink(GetDiagnosticLog(), &log_);
    // Time stands at 1000 s until a test changes it, and it is set before the connection is
    // constructed.
    CG::NowSeconds = 1000.0;
    connection_ = std::make_unique<CConnection>();
  }
  // The order matters: screens leave the connection while both still exist, and the sink is put
  // back only after the connection is gone, so its last lines still reach log_.
  void TearDown() override {
    for (auto& screen : screens_) connection_->RemoveScreen(&screen->Link);
    connection_.reset();
    SetLogSink(GetDiagnosticLog(), previousSink_);
    GetVehicleTables().Reset();
    Packets::ResetPacketTables();
    // Set only by UseDataFolder. The path manager outlives the fixture and holds a pointer to
    // identity_, which has to be withdrawn here.
    if (!dataRoot_.empty()) {
      GetPathManager().SetSessionIdentity(nullptr);
      GetPathManager().SetBaseFolder(nullptr);
      std::filesystem::remove_all(dataRoot_);
    }
  }

  // The returned reference stays valid when more screens are added, since the vector moves only
  // the owning pointers.
  FakeScreen& AddScreen() {
    screens_.push_back(std::make_unique<FakeScreen>());
    connection_->AddScreen(&screens_.back()->Link);
    return *screens_.back();
  }

  // Dispatches one line as the server sent it.
  void Packet(const std::string& line, std::int32_t kind = 0, bool live = true) {
    // ProcessPacket takes a writable buffer, so it gets a copy and the caller's line stays
    // unchanged.
    std::string copy = line;
    connection_->ProcessPacket(copy.data(), live, static_cast<int>(copy.size()), kind, 0, 0, nullptr);
  }

  // The vehicle table V1, V2, V3 (plates P1, P2, P3).
  void DefineVehicles() { Packet("C458,2,V1,P1,V2,P2,V3,P3"); }

  int Node(const char16_t* id) const { return GetVehicleTables().FindNode(id); }
  // The pointer is not checked, so the id must already be in the table, for example after
  // DefineVehicles.
  CNode& NodeOf(const char16_t* id) { return *GetVehicleTables().Nodes.Get(Node(id)); }

  // A data folder of its own for the cache files.
  std::u16string UseDataFolder() {
    // Test name and process id keep tests that run side by side apart; a leftover folder of the
    // same name is removed first.
    const std::string root = ::testing::TempDir() + "vehicles-" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
                             std::to_string(getpid());
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    dataRoot_ = root;
    GetPathManager().SetBaseFolder(std::u16string(root.begin(), root.end()).c_str());
    GetPathManager().SetSessionIdentity(&identity_);
    return GetPathManager().GetFolder(PathFolder::Data);
  }

  CapturingLog log_;
  std::unique_ptr<CConnection> connection_;
  std::vector<std::unique_ptr<FakeScreen>> screens_;

 private:
  // Not owned; held only to be put back in TearDown.
  ILogSink* previousSink_ = nullptr;
  TestIdentity identity_;
  std::string dataRoot_;
};

}  // namespace VehicleTest
