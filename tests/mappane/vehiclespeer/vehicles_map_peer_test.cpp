// The vehicles on the map pane live against the stand-in application server: a pushed report
// moves the vehicle's marker on the pane's pixels, and a vehicle of a downloaded picture set is
// drawn with the set's picture once its file arrived (asked for while painting).
#include <gtest/gtest.h>

#include <unistd.h>

#include <ctime>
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
#include "platform/win/window.h"
#include "session/connection.h"
#include "session/packethandlers.h"
#include "session/vehiclehandlers.h"
#include "session/vehicletables.h"
#include "support/maprecorders.h"
#include "support/peerprocess.h"
#include "support/panepeerworld.h"
#include "support/peersession.h"
#include "support/peertestparts.h"
#include "support/recordingeventsource.h"
#include "vehicles/vehicleimages.h"
#include "vehicles/vehicleimg.h"
#include "vehicles/vehicleimgslots.h"
#include "vehicles/vehiclesonmap.h"

namespace {

constexpr COLORREF kStoppedTruck = RGB(210, 30, 30);  // the peer's pictures
constexpr COLORREF kMovingTruck = RGB(20, 160, 60);
constexpr COLORREF kAgedTruck = RGB(120, 120, 120);
constexpr COLORREF kEmptyTile = RGB(220, 220, 220);  // the squares of a map without tiles

std::string NowText() {
  const std::time_t now = std::time(nullptr);
  char text[16];
  std::strftime(text, sizeof text, "%Y%m%d%H%M%S", std::localtime(&now));
  return text;
}

// The picture requests through this test's own session (the process has no session object).
class ConnectionRequests : public IVehicleImageRequests {
 public:
  bool IsQueued(const WCHAR* name) override { return connection != nullptr && connection->IsRequestQueued(name); }
  void Send(const char* packet, const WCHAR* name) override {
    if (connection != nullptr) connection->SendPacket(packet, 0, 0, 0, name, false, false);
  }
  CConnection* connection = nullptr;
};

class VehiclesMapPeerTest : public PanePeerTest {
 protected:
  void LogIn() {
    ASSERT_NO_FATAL_FAILURE(OpenPane());
    requests_.connection = &session_.C();
    GetVehicleImages().SetRequests(&requests_);
    link_.Vehicles = &selection_;
    selection_.SetLink(&link_);
    session_.AddScreen(&link_);
    ASSERT_TRUE(session_.LogIn(&events_, [&] {
      const CNode* v2 = Vehicle(u"V2");
      return v2 != nullptr && v2->State.LatestReport.LocalDateTime.wYear > 2000;
    }));
  }

  CNode* Vehicle(const char16_t* id) { return GetVehicleTables().Nodes.Get(GetVehicleTables().FindNode(id)); }

  // Pixels of the colour (or, with any, of any colour but the empty map's) in the box of the half
  // size.
  int Count(int cx, int cy, int half, COLORREF colour, bool any = false) {
    int n = 0;
    for (int y = cy - half; y <= cy + half; ++y) {
      for (int x = cx - half; x <= cx + half; ++x) {
        const COLORREF c = GetPixel(image_.Dc(), x, y);
        n += any ? c != 0xFFFFFF && c != kEmptyTile : c == colour;
      }
    }
    return n;
  }

  // Pixels of the peer's pictures (stopped, moving or aged) around the point.
  int Trucks(int x, int y) {
    return Count(x, y, 24, kStoppedTruck) + Count(x, y, 24, kMovingTruck) + Count(x, y, 24, kAgedTruck);
  }

  ConnectionRequests requests_;
  VehiclesOnMap selection_;
};

TEST_F(VehiclesMapPeerTest, APushedReportMovesTheMarkerOnThePane) {
  LogIn();
  selection_.ShowVehicles(IA_ONE_VEHICLE, GetVehicleTables().FindNode(u"V1"), 0, 0, false);
  const CNode& v1 = *Vehicle(u"V1");
  pane_.Screen.SetView(15, v1.State.LatestReport.Longitude, v1.State.LatestReport.Latitude);
  Paint();
  const int x0 = pane_.Screen.LongitudeToX(v1.State.LatestReport.Longitude);
  const int y0 = pane_.Screen.LatitudeToY(v1.State.LatestReport.Latitude);
  ASSERT_GT(Count(x0, y0, 6, 0, true), 30) << "the marker at the vehicle's first position";

  // 0.012 degrees east at zoom 15: about 280 pixels to the right, inside the view.
  const double lon = v1.State.LatestReport.Longitude + 0.012;
  const double lat = v1.State.LatestReport.Latitude;
  char line[160];
  std::snprintf(line, sizeof line, "PLOG,V1,MARK,%s,%.6f,%.6f,50,90\r\n", NowText().c_str(), lon, lat);
  peer_->Control("push", line);
  ASSERT_TRUE(PumpUntil([&] { return v1.State.LatestReport.Longitude == std::stod(std::to_string(lon)); }));
  EXPECT_TRUE(pane_.IsRedrawPending() || events_.Count("InvalidateRect") > 0) << "the pane is asked to repaint";
  Paint();
  const int x1 = pane_.Screen.LongitudeToX(lon);
  ASSERT_GT(x1 - x0, 250);
  ASSERT_LT(x1, 790);
  ASSERT_EQ(pane_.Screen.LongitudeToX(v1.State.LatestReport.Longitude - 0.012), x0) << "the view stayed";
  EXPECT_EQ(Count(x0, y0, 6, 0, true), 0) << "the old place is empty";
  EXPECT_GT(Count(x1, y0, 6, 0, true), 30) << "the marker at the new place";
  EXPECT_GT(Count(x1, y0, 20, kMarkerMoving), 0) << "moving: the blue marker and its heading arrow";
}

TEST_F(VehiclesMapPeerTest, APictureSetVehicleIsDrawnWithTheDownloadedPicture) {
  LogIn();
  ASSERT_TRUE(PumpUntil([&] { return GetVehicleImages().GetSet(0) != nullptr && GetVehicleImages().GetSet(0)->Count == 12; }));
  const CNode& v2 = *Vehicle(u"V2");
  ASSERT_EQ(v2.ImageName, u"truck");
  selection_.ShowVehicles(IA_ALL_VEHICLES, 0, 0, 0, false);
  pane_.Screen.SetView(15, v2.State.LatestReport.Longitude, v2.State.LatestReport.Latitude);
  const int x = pane_.Screen.LongitudeToX(v2.State.LatestReport.Longitude);
  const int y = pane_.Screen.LatitudeToY(v2.State.LatestReport.Latitude);
  Paint();  // no file yet: the built-in icon, and the pictures are asked for
  EXPECT_EQ(Trucks(x, y), 0);
  ASSERT_TRUE(PumpUntil([&] {
    const VehicleImageSet* set = GetVehicleImages().GetSet(0);
    for (int i = 0; i < set->Count; ++i) {
      if (set->Images[static_cast<std::size_t>(i)].Bitmap.IsEmpty()) return false;
    }
    return true;
  })) << "every picture of the set arrived and loaded" << ::testing::PrintToString(peer_->Requests());
  EXPECT_GE(CountContaining(peer_->Requests(), "U521,truck_"), 12);
  const std::u16string file = GetPathManager().MakeFilePath(PathFolder::VehicleImg, u"truck_0_0.png");
  EXPECT_TRUE(std::filesystem::exists(std::string(file.begin(), file.end())));
  Paint();
  EXPECT_GT(Trucks(x, y), 20) << "the set's picture";
}

}  // namespace
