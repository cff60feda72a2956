// A small vehicle table for the vehicle-layer tests: vehicles with ids "V0".."Vn-1", each with a
// fresh report at a position, one tree ("g" group holding the vehicles as leaves), the process
// clock and the report-age limits set, and a map screen bound to a screen link.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/global.h"
#include "core/hiddenwindow.h"
#include "map/mapmanager.h"
#include "map/mapscreen.h"
#include "session/screenlink.h"
#include "session/vehicletables.h"
#include "support/maprecorders.h"
#include "support/recordingeventsource.h"
#include "support/stubmappane.h"
#include "vehicles/vehiclesonmap.h"

// The list and balloon of a screen, recorded.
class RecordingSelectionScreen : public IVehicleSelectionScreen {
 public:
  void ClearBalloonUnlessPinned() override { ++balloonClears; }
  int SetAllListRowStates(int state) override {
    allStates.push_back(state);
    return rows;
  }
  void SetListRowState(int row, int state) override { rowStates.push_back({row, state}); }
  void RefilterList() override { ++refilters; }
  int rows = 0;
  int balloonClears = 0;
  int refilters = 0;
  std::vector<int> allStates;
  std::vector<std::pair<int, int>> rowStates;
};

class RecordingPane : public StubMapPane {
 public:
  RecordingPane() : StubMapPane(3, 0) {}
};

class VehiclesFixture : public ::testing::Test {
 protected:
  static constexpr double kNow = 100000.0;

  void SetUp() override {
    CG::NowSeconds = kNow;
    CG::SetGpsErrorDurations(1200, 3600, 172800);
    GetVehicleTables().Reset();
    GetMapManager().ClearAll();
    GetMapManager().Initial() = InitialScreen{29.0, 41.0, 50000};
    screen_.Init();
    screen_.SetOwner(&owner_);
    screen_.SetClientRect(RECT{0, 0, 640, 480});
    screen_.SetView(12, 29.0, 41.0);
    link_.MapPane = &pane_;
    link_.Screen = &screen_;
    link_.EventSource = &events_;
    selection_.SetLink(&link_);
    selection_.SetScreen(&list_);
  }
  void TearDown() override {
    GetVehicleTables().Reset();
    screen_.Dispose();
    GetMapManager().ClearAll();
  }

  // n vehicles, each with a fresh report at (29 + i * 0.001, 41), speed 0.
  void MakeVehicles(int n) {
    NodeTable& nodes = GetVehicleTables().Nodes;
    ASSERT_TRUE(nodes.Reset(n));
    for (int i = 0; i < n; ++i) {
      CNode& node = *nodes.Get(i);
      node.VehicleId = u"V" + Wide(i);
      node.DisplayName = u"Car " + Wide(i);
      CPLOG& r = node.State.LatestReport;
      r.LocalDateTime.wYear = 2026;
      r.LocalDateTime.wMonth = 12;
      r.LocalDateTime.wDay = 1;
      r.Longitude = 29.0 + i * 0.001;
      r.Latitude = 41.0;
      r.Speed = 0;
      r.PacketType = 1;
      r.ReceiveTime = kNow - 10;
    }
    nodes.BuildNameIndex();
  }

  // One tree, root id 500: group 501 (lft 1, rgt 2n + 2) holding each vehicle as a leaf
  // (lft 2i + 2, rgt 2i + 3).
  void MakeTree(int n) {
    VehicleTables& tables = GetVehicleTables();
    tables.Trees.resize(1);
    VehicleTree& tree = tables.Trees[0];
    tree.RootId = 500;
    tree.Entries.clear();
    VehicleTreeEntry group;
    group.Id = 501;
    group.Kind = 'g';
    group.LeftBound = 1;
    group.RightBound = 2 * n + 2;
    Copy(group.Name, u"Fleet");
    tree.Entries.push_back(group);
    for (int i = 0; i < n; ++i) {
      VehicleTreeEntry leaf;
      leaf.Id = 600 + i;
      leaf.Kind = 'n';
      leaf.LeftBound = 2 * i + 2;
      leaf.RightBound = 2 * i + 3;
      leaf.NodeIndex = i;
      Copy(leaf.Name, (u"V" + Wide(i)).c_str());
      tree.Entries.push_back(leaf);
    }
    tree.BuildIndexes();
    tables.TreeCount = 1;
  }

  CNode& Node(int i) { return *GetVehicleTables().Nodes.Get(i); }
  void Age(int i, double seconds) { Node(i).State.LatestReport.ReceiveTime = kNow - seconds; }

  static std::u16string Wide(int i) {
    std::u16string s;
    for (char c : std::to_string(i)) s += static_cast<char16_t>(c);
    return s;
  }
  static void Copy(WCHAR* dest, const WCHAR* text) {
    int i = 0;
    for (; text[i] != 0 && i < kTreeNameCapacity - 1; ++i) dest[i] = text[i];
    dest[i] = 0;
  }

  RecordingMapOwner owner_;
  RecordingMapTransport transport_;
  MapScreen screen_;
  RecordingPane pane_;
  RecordingEventSource events_;
  RecordingSelectionScreen list_;
  ScreenLink link_;
  VehiclesOnMap selection_;
};
