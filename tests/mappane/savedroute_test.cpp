// Map commands that save what the pane shows as a new route on the server: the request line
// each one sends through the session's request client.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/texttable.h"
#include "mappane/mapcontextmenu.h"
#include "mappane_fixture.h"
#include "routehistory/routehistorydownload.h"
#include "session/connection.h"
#include "session/sessiontransport.h"
#include "support/inerttransport.h"

namespace {

// The "pkt" value of a query, percent-decoded.
std::string PacketOf(const std::string& query) {
  const std::string key = "pkt=";
  std::size_t start = query.starts_with(key) ? 0 : query.find("&" + key);
  if (start == std::string::npos) return {};
  start += query.starts_with(key) ? key.size() : key.size() + 1;
  std::string value;
  for (std::size_t i = start; i < query.size() && query[i] != '&'; ++i) {
    if (query[i] == '%' && i + 2 < query.size()) {
      value.push_back(static_cast<char>(std::strtol(query.substr(i + 1, 2).c_str(), nullptr, 16)));
      i += 2;
    } else {
      value.push_back(query[i] == '+' ? ' ' : query[i]);
    }
  }
  return value;
}

struct Sent {
  std::string Packet;
  int Kind;
  int Id1;
};

class RecordingClient final : public ISessionHttpClient {
 public:
  explicit RecordingClient(std::vector<Sent>* log) : log_(log) {}
  void Get(const WCHAR*, int, bool, const SessionRequest& request, bool, bool) override {
    log_->push_back({PacketOf(request.Query), request.Kind, request.Id1});
  }
  const WCHAR* GetHost() const override { return u""; }
  void Dispose() override {}
  void CloseIdleConnection() override {}
  bool ContainsName(const WCHAR*) override { return false; }
  void RemoveByType(std::int32_t) override {}
  void GetProgress(int* count, double* done) override {
    *count = 0;
    *done = 0;
  }
  void ExitThread() override {}

 private:
  std::vector<Sent>* log_;
};

// Request client 0 records what it is given; nothing reaches a network.
class RecordingTransport final : public ISessionTransport {
 public:
  std::unique_ptr<ISessionHttpClient> NewHttpClient(CConnection*) override {
    return std::make_unique<RecordingClient>(&sent);
  }
  std::unique_ptr<IPushSocket> NewPushSocket() override { return std::make_unique<TestSupport::InertSocket>(); }
  std::uint32_t ResolveAddress(const WCHAR*) override { return 0; }
  void FormatAddress(WCHAR* dest, int capacity, std::uint32_t) override {
    if (capacity > 0) dest[0] = 0;
  }
  bool BuildGetRequestText(std::string&, const WCHAR*, int, bool, const char*, const std::string&) override {
    return false;
  }
  bool ViewResponse(Http::CHttpResponse*, ReplyView*) override { return false; }
  void FreeResponse(Http::CHttpResponse*) override {}
  std::vector<Sent> sent;
};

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

}  // namespace
