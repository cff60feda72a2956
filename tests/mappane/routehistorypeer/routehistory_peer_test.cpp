// Route history against the stand-in application server: a screen asks for a period, the reply
// fills its rows, and playback moves the vehicle along the track on the pane's pixels, tick by
// tick of the hidden window's timer.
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

#include "routehistory/routehistorydownload.h"

namespace {

CConnection* g_connection = nullptr;

void SendToTestSession(const char* line, std::int32_t kind, std::int32_t id1, std::int32_t id2) {
  if (g_connection != nullptr) g_connection->SendPacket(line, kind, id1, id2, nullptr, false, false);
}

class RouteHistoryPeerTest : public PanePeerTest {
 protected:
  void TearDown() override {
    if (session_.IsOpen()) LogOut();
    PanePeerTest::TearDown();
  }

  void LogIn() {
    ASSERT_NO_FATAL_FAILURE(OpenPane());
    link_.RouteHistory = &history_;
    events_.ControlWindow = reinterpret_cast<HWND>(1);
    g_connection = &session_.C();
    session_.AddScreen(&link_);
    ASSERT_TRUE(session_.LogIn(&events_));
  }
  void LogOut() {
    pane_.RouteHistoryDraw.StopTimer();
    g_connection = nullptr;
    session_.Close();
  }

  // Pixels of any colour but white and the empty map's grey in the box of the half size.
  int Drawn(int cx, int cy, int half) {
    int n = 0;
    for (int y = cy - half; y <= cy + half; ++y) {
      for (int x = cx - half; x <= cx + half; ++x) {
        const COLORREF c = GetPixel(image_.Dc(), x, y);
        n += c != 0xFFFFFF && c != RGB(220, 220, 220);
      }
    }
    return n;
  }

  RouteHistory::RouteHistoryDownload history_;
};

TEST_F(RouteHistoryPeerTest, ARequestedPeriodIsPlayedBackOnThePane) {
  LogIn();
  RouteHistory::SetPacketSender(&SendToTestSession);
  pane_.OnlineMode = false;
  pane_.RouteHistoryDraw.Mode = RouteHistory::RH_ANIMATE_ON_MAP;
  pane_.RouteHistoryDraw.SetAnimationRate(9);
  ASSERT_TRUE(history_.Request(0, u"V1", 2026, 12, 1, 8, 0, 2026, 12, 1, 9, 30, &link_));
  ASSERT_TRUE(PumpUntil([&] { return history_.GetStat().RowCount == 10; }))
      << ::testing::PrintToString(peer_->Requests());
  EXPECT_GE(CountContaining(peer_->Requests(), "PLD4,V1,20261201080000,20261201093059,,1"), 1);
  EXPECT_EQ(history_.GetTitleVehicle(), u"Vehicle V1");
  EXPECT_EQ(events_.Count("FirePastLocationDownloadComplete"), 1);
  // The fourth report lies 0.03 degrees east of the first.
  const RouteHistory::RouteHistoryRow& first = *history_.GetRow(0);
  const RouteHistory::RouteHistoryRow& fourth = *history_.GetRow(3);
  ASSERT_TRUE(pane_.RouteHistoryDraw.Animating);
  ASSERT_LE(history_.GetStat().AnimationPosition, 1);
  const int y = pane_.Screen.LatitudeToY(first.Latitude);
  Paint();
  const int x0 = pane_.Screen.LongitudeToX(first.Longitude);
  const int x3 = pane_.Screen.LongitudeToX(fourth.Longitude);
  ASSERT_GT(x3 - x0, 30) << "the reports lie apart on the pane";
  EXPECT_GT(Drawn(x0, y, 4), 0) << "the vehicle at its first report";
  EXPECT_EQ(Drawn(x3, y, 3), 0) << "nothing yet at the fourth report";

  ASSERT_TRUE(PumpUntil([&] { return history_.GetStat().AnimationPosition >= 3; })) << "the timer ticks";
  Paint();
  EXPECT_GT(Drawn(x3, y, 4), 0) << "the track reached the fourth report";
  EXPECT_GE(events_.Count("FireOnGPSLogMapClick"), 3);
  ASSERT_TRUE(PumpUntil([&] { return !pane_.RouteHistoryDraw.Animating; })) << "the playback ends after the last row";
  EXPECT_EQ(history_.GetStat().AnimationPosition, 9);
  RouteHistory::SetPacketSender(nullptr);
}

}  // namespace
