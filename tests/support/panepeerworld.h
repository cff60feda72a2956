// The process-wide objects a map pane needs against the stand-in server (the drawing lock, the
// vehicle pictures, fonts, map sources, tile queue, packet handlers, vehicle tables and a data
// folder of its own), set up and torn down in one place for the pane's peer tests, the
// 800 x 600 bitmap they paint into, and the suite fixture that holds them with the pane.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/bmpimg.h"
#include "core/global.h"
#include "core/globalimageset.h"
#include "core/inisettings.h"
#include "core/pathmanager.h"
#include "core/uifonts.h"
#include "map/mapmanager.h"
#include "map/tilerequests.h"
#include "mapobjects/sessionbinding.h"
#include "mappane/mappaneoptions.h"
#include "mappane/mapview.h"
#include "platform/gdi/gdi.h"
#include "session/packethandlers.h"
#include "session/screenlink.h"
#include "session/vehiclehandlers.h"
#include "session/vehicletables.h"
#include "tests/support/peercanvas.h"
#include "tests/support/peerprocess.h"
#include "tests/support/peersession.h"
#include "tests/support/peertestparts.h"
#include "tests/support/recordingeventsource.h"
#include "vehicles/vehicleimages.h"
#include "vehicles/vehicleimgslots.h"

// Starts the pane's world on an empty data folder at `data`, with `identity` as the session's.
inline void SetUpPaneWorld(const std::string& data, ISessionIdentity* identity) {
  std::filesystem::remove_all(data);
  InitGdiLock();
  CreateVehicleImgSlots();
  CG::CreateGlobalImageSet();
  CG::LoadGlobalImages();
  CG::CreateUiFonts();
  GetMapManager().ClearAll();
  InitTileRequestQueue(nullptr);
  GetMapPaneOptions() = MapPaneOptions{};
  GetIniSettings().MapLabelColumns = {};
  Packets::ResetPacketTables();
  InstallVehiclePacketHandlers();
  MapObjects::InstallPacketHandlers();
  MapObjects::SetVehicleImages(&GetVehicleImages());
  GetVehicleTables().Reset();
  GetPathManager().SetBaseFolder(std::u16string(data.begin(), data.end()).c_str());
  GetPathManager().SetSessionIdentity(identity);
  SetSessionTransport(nullptr);
}

// Ends what SetUpPaneWorld started and removes the data folder.
inline void TearDownPaneWorld(const std::string& data) {
  GetVehicleImages().Clear();
  GetVehicleImages().SetRequests(nullptr);
  MapObjects::SetVehicleImages(nullptr);
  GetVehicleTables().Reset();
  Packets::ResetPacketTables();
  GetPathManager().SetSessionIdentity(nullptr);
  GetPathManager().SetBaseFolder(nullptr);
  FreeTileRequestQueue();
  CG::DeleteUiFonts();
  CG::FreeGlobalImages();
  CG::DestroyGlobalImageSet();
  DestroyVehicleImgSlots();
  DeleteGdiLock();
  std::filesystem::remove_all(data);
}

// A suite of map-pane tests against the stand-in application server (PeerSuite): the pane's world
// on a data folder of the test process's own, the pane of 800 x 600 painted into the bitmap, and
// the session a test opens with OpenPane and logs in. TearDown closes what is still open.
class PanePeerTest : public PeerSuite<> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(peer_->Running());
    peer_->Control("clear");
    peer_->Control("silent?on=1");
    data_ = ::testing::TempDir() + "pane-peer-" + std::to_string(getpid());
    SetUpPaneWorld(data_, &identity_);
    image_.Create();
  }
  void TearDown() override {
    session_.Close();
    pane_.Dispose();
    image_.Free();
    TearDownPaneWorld(data_);
  }

  // Opens the session and puts the pane on the screen link with the events as its source (an
  // online screen, the only tab); the caller adds the link once it has set it up.
  void OpenPane() {
    ASSERT_TRUE(session_.Open(peer_->Port()));
    events_.OnlineScreen = true;
    events_.CurrentTabScreenCount = 1;
    link_.EventSource = &events_;
    pane_.Init(&link_);
    pane_.SetRect(RECT{0, 0, 800, 600});
  }
  static bool PumpUntil(const std::function<bool()>& done) {
    return PumpMessagesUntil(done, PeerSession::kSafetyLimitMs);
  }
  // Paints the pane over a white bitmap.
  void Paint() {
    image_.FillWhite();
    pane_.Paint(image_.Dc());
  }

  DemoIdentity identity_;
  std::string data_;
  PeerSession session_;
  RecordingEventSource events_;
  ScreenLink link_;
  CMapView pane_;
  PeerCanvas image_{800, 600};
};
