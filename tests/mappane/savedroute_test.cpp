// Map commands that save what the pane shows as a new route on the server: the request line
// each one sends through the session's request client.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/boundedtext.h"
#include "core/texttable.h"
#include "mapobjects/routetable.h"
#include "mappane/mapcontextmenu.h"
#include "mappane_fixture.h"
#include "requestrecorder.h"
#include "routehistory/routehistorydownload.h"
#include "session/connection.h"
#include "support/recordingmessagebox.h"

namespace {

using PaneRequests::RecordingTransport;
using PaneRequests::Sent;

class SavedRouteCommandTest : public MapPaneTest {
 protected:
  void SetUp() override {
    MapPaneTest::SetUp();
    SetSessionTransport(&transport_);
    CreateConnection();
    GetConnection()->Init();
    link_.RouteHistory = &history_;
    history_.SetOwner(&link_);
    pane_.OnlineMode = false;
  }
  void TearDown() override {
    pane_.OnlineMode = true;
    link_.RouteHistory = nullptr;
    DestroyConnection();
    SetSessionTransport(nullptr);
    MapPaneTest::TearDown();
  }
  // One vehicle's reports, a minute apart, at the given positions.
  void ShowHistory(const std::vector<std::pair<double, double>>& points) {
    history_.BeginUpdate(static_cast<int>(points.size()));
    WORD minute = 0;
    for (const auto& [lon, lat] : points) {
      RouteHistory::HostRowValues v;
      v.RowNumber = minute + 1;
      v.Node = u"V1";
      v.PacketCode = u"SPD2";
      v.UtcTime = SYSTEMTIME{2026, 12, 0, 1, 10, minute++, 0, 0};
      v.LocalTime = v.UtcTime;
      v.Longitude = lon;
      v.Latitude = lat;
      v.Speed = 20;
      history_.AddRow(v);
    }
    history_.EndUpdate();
  }
  void Run(int command) { pane_.OnCommand(command, 0, 0, -1, nullptr, -1, items_, kUserMenuItemCount); }

  RecordingTransport transport_;
  RouteHistory::RouteHistoryDownload history_;
  UserMenuItem items_[kUserMenuItemCount];
};

// The route history becomes "U453,9,4," + "Route <local date and time>" + the track pairs, sent
// for this pane; the name is the same that the road-route save gives.
TEST_F(SavedRouteCommandTest, TheShownRouteHistoryIsSentAsARouteNamedRouteAndNow) {
  ShowHistory({{29.0, 41.0}, {29.1, 41.1}, {29.2, 41.2}});
  Run(MapCommand::kSaveRouteHistoryAsRoute);
  ASSERT_EQ(transport_.sent.size(), 1u);
  const Sent& sent = transport_.sent[0];
  EXPECT_EQ(sent.Kind, 0);
  EXPECT_EQ(sent.Id1, pane_.ViewId);
  std::string prefix = "U453,9,4,";
  for (const WCHAR* c = GetText(TextKey::ROTA); *c != 0; ++c) prefix += static_cast<char>(*c);  // ASCII in every language
  prefix += ' ';
  ASSERT_TRUE(sent.Packet.starts_with(prefix)) << sent.Packet;
  const std::string track = ",29.000000,41.000000,29.100000,41.100000,29.100000,41.100000,29.200000,41.200000\r\n";
  ASSERT_TRUE(sent.Packet.ends_with(track)) << sent.Packet;
  const std::string when = sent.Packet.substr(prefix.size(), sent.Packet.size() - prefix.size() - track.size());
  EXPECT_FALSE(when.empty());
  EXPECT_EQ(when.find(','), std::string::npos) << when;  // the date and time stay one field
}

// Deleting a saved route asks first: No sends nothing, Yes asks the server with the route's name
// as one escaped field; nothing is removed here, the server's reply does that.
TEST_F(SavedRouteCommandTest, DeletingASavedRouteAsksAndSendsTheEscapedName) {
  MapObjects::RouteRecord route;
  WcsCopy(route.Name, MapObjects::kRouteNameCapacity, u"Ring, north\\side");
  RecordingMessageBox boxes;
  const auto deleteRoute = [&] {
    pane_.OnCommand(MapCommand::kDeleteSavedRoute, 0, 0, -1, &route, -1, items_, kUserMenuItemCount);
  };
  boxes.Answer = IDNO;
  deleteRoute();
  ASSERT_EQ(boxes.Boxes.size(), 1u);
  EXPECT_EQ(boxes.Boxes[0].Owner, nullptr);
  EXPECT_EQ(boxes.Boxes[0].Caption, GetText(TextKey::SIL));
  EXPECT_EQ(boxes.Boxes[0].Type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
  EXPECT_EQ(boxes.Boxes[0].Text, std::u16string(GetText(TextKey::ROTA)) + u" : Ring, north\\side\r\n\r\n" +
                                     GetText(TextKey::SECILEN_KAYIT_SILINECEKTIR_DEVAM_ETMEK_ISTIYOR_MUSUNUZ));
  EXPECT_TRUE(transport_.sent.empty());

  boxes.Answer = IDYES;
  deleteRoute();
  ASSERT_EQ(transport_.sent.size(), 1u);
  EXPECT_EQ(transport_.sent[0].Packet, "U847,Ring\\v north\\bside\r\n");
  EXPECT_EQ(transport_.sent[0].Kind, 0);
  EXPECT_EQ(transport_.sent[0].Id1, 0);
  EXPECT_EQ(std::u16string(route.Name), u"Ring, north\\side");
}

}  // namespace
