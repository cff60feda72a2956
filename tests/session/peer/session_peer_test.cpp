// The session against the stand-in application server over real sockets: the network layer's
// HTTP client and socket, the hidden window's pump driving the ticks, a recording event source.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>

#include "core/global.h"
#include "core/hiddenwindow.h"
#include "net/socketex.h"
#include "platform/win/clock.h"
#include "platform/win/module.h"
#include "platform/win/window.h"
#include "session/connection.h"
#include "session/packethandlers.h"
#include "support/peerprocess.h"
#include "support/peersession.h"
#include "support/peertestparts.h"
#include "support/recordingeventsource.h"

namespace {

constexpr DWORD kSafetyLimitMs = 20000;  // a limit against hanging only, never a timing

// The clock the ticks read: real time until a test moves it on.
std::atomic<ULONGLONG> g_clockOffsetMs{0};
ULONGLONG TestClock() { return GetTickCount64() + g_clockOffsetMs.load(); }

// The reports handled, and apart from them the marker lines the tests push (PLOG,MARKER).
std::atomic<int> g_reports{0};
std::atomic<int> g_markers{0};
bool CountReport(CConnection&, Packets::PacketContext& context) {
  ++(std::strstr(context.line, "MARKER") != nullptr ? g_markers : g_reports);
  return true;
}

class SessionPeerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    InitTlsLibrary();
    peer_ = new PeerProcess({"--no-simulation", "--tls"});
  }
  static void TearDownTestSuite() {
    delete peer_;
    peer_ = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(peer_->Running());
    peer_->Control("clear");
    peer_->Control("reply-form?form=length");
    peer_->Control("silent?on=1");
    SetTlsCaFile(peer_->CaFile());
    g_clockOffsetMs = 0;
    g_reports = 0;
    g_markers = 0;
    CG::SetUptimeTickSourceForTesting(&TestClock);
    Packets::ResetPacketTables();
    Packets::GetPacketHandlers().ProcessPLOGPacket = &CountReport;
    SetSessionTransport(nullptr);
    ASSERT_TRUE(session_.Open(peer_->Port()));
    control_.OnlineScreen = true;
    link_.EventSource = &control_;
    session_.AddScreen(&link_);
  }
  void TearDown() override {
    session_.Close();
    CG::SetUptimeTickSourceForTesting(&GetTickCount64);
    Packets::ResetPacketTables();
  }

  CConnection& C() { return session_.C(); }
  bool PumpUntil(const std::function<bool()>& done) { return PumpMessagesUntil(done, kSafetyLimitMs); }

  // The demo account (as the session helper stores it) at the port, with the second PIN and TLS.
  void Configure(int port, const WCHAR* pin2 = u"5678", bool tls = false) {
    C().put_ServerPort(port);
    C().put_UseSSL(tls);
    C().put_PIN2(pin2);
  }
  bool Online() {
    return C().GetConnectionState() == 2 && C().IsPushSocketOpen() && control_.Count("FireInitLastInfo") > 0 &&
           control_.Count("FireConnected") > 0;
  }
  // Logs in and waits until the push channel has answered "ONLN,OK" (it posts connected again).
  void LogIn(int port, bool tls = false) {
    Configure(port, u"5678", tls);
    ASSERT_TRUE(C().StartControlSession(&control_));
    ASSERT_TRUE(PumpUntil([&] { return Online() && PushChannels() == 1 && ClientIdle(); }))
        << ::testing::PrintToString(control_.Texts());
    // A marker line pushed now arrives after everything the channel carried so far, "ONLN,OK"
    // included; once it is in, the channel is quiet. It is told apart from the reports, which
    // the last replies (posted before the client ran dry) may still add to meanwhile.
    const int markers = g_markers.load();
    peer_->Control("push", "PLOG,MARKER\r\n");
    ASSERT_TRUE(PumpUntil([&] { return g_markers.load() == markers + 1; }))
        << "reports " << g_reports.load() << "; " << ::testing::PrintToString(control_.Texts());
    PumpAvailableMessages();  // the last replies, posted before the client ran dry
  }
  // The peer's open push channels of the current session.
  int PushChannels() {
    return PeerProcess::NumberAfter(peer_->Control("channels?sid=" + std::string(C().GetSessionId())),
                                    "\"channels\": ");
  }
  // Every request queued on client 0 has been answered.
  bool ClientIdle() {
    int count = 0;
    double done = 0;
    C().GetHttpClient(0)->GetProgress(&count, &done);
    return count == 0 || done >= count;
  }
  void LogInWithReplyForm(const char* form);
  int Pushes() { return CountContaining(peer_->Requests(), "\"pkt\": \"ONLN\""); }
  // Moves the clock past the no-data limit; the ticks then count strikes until the restart.
  void Silence(int seconds) { g_clockOffsetMs += static_cast<ULONGLONG>(seconds) * 1000; }

  static PeerProcess* peer_;
  PeerSession session_;
  RecordingEventSource control_;
  ScreenLink link_;
};

PeerProcess* SessionPeerTest::peer_ = nullptr;

TEST_F(SessionPeerTest, AFullLoginSendsTheBatchesAndOpensThePushChannel) {
  LogIn(peer_->Port());
  EXPECT_STRNE(C().GetSessionId(), "");
  const std::vector<std::string> requests = peer_->Requests();
  ASSERT_GE(requests.size(), 4u) << ::testing::PrintToString(requests);
  EXPECT_EQ(CountContaining(requests, "\"pkt\": \"U452\""), 1);
  EXPECT_EQ(CountContaining(requests, "\"pkt\": \"LOGN\\r\\nU582\\r\\nU461"), 1);
  EXPECT_EQ(CountContaining(requests, "\"pkt\": \"U512,"), 1);
  // The forms that carry the PINs went as POST; the push request carries sid and lid only.
  for (const std::string& r : requests) {
    if (r.find("\"pin1\"") != std::string::npos) {
      EXPECT_NE(r.find("\"method\": \"POST\""), std::string::npos) << r;
    }
  }
  EXPECT_EQ(Pushes(), 1);
  std::string push;
  for (const std::string& r : requests) {
    if (r.find("\"pkt\": \"ONLN\"") != std::string::npos) push = r;
  }
  EXPECT_NE(push.find("\"keys\": [\"sid\", \"lid\", \"pkt\", \"axver\", \"osver\", \"ld\", \"occ\", \"app\"]"),
            std::string::npos)
      << push;

  EXPECT_EQ(g_reports.load(), 4);  // the last report of each vehicle, in the first batch's reply
  g_reports = 0;
  peer_->Control("push", "PLOG,V1,20261229010101\r\nPLOG,V2,20261229010102\r\n");
  EXPECT_TRUE(PumpUntil([&] { return g_reports.load() == 2; }));
}

TEST_F(SessionPeerTest, AWrongPinIsRefusedAndNoPushChannelOpens) {
  Configure(peer_->Port(), u"0000");
  C().StartControlSession(&control_);
  ASSERT_TRUE(PumpUntil([&] { return C().IsLoginRefused(); }));
  EXPECT_EQ(std::u16string(C().get_User()), u"");
  EXPECT_STREQ(C().GetSessionId(), "");
  // The refused login gets no echo; the other two requests are answered all the same.
  ASSERT_TRUE(PumpUntil([&] { return peer_->Requests().size() == 3 && ClientIdle(); }));
  C().CloseConnectionThread();
  EXPECT_EQ(Pushes(), 0);
  EXPECT_EQ(C().GetConnectionState(), 0);
}

TEST_F(SessionPeerTest, ASilentChannelIsRestartedByTheWatchdog) {
  LogIn(peer_->Port());
  Silence(60);
  ASSERT_TRUE(PumpUntil([&] { return Pushes() == 2; }));
  EXPECT_TRUE(PumpUntil([&] { return Online() && C().GetWatchdogStrikes() == 0; }));
}

// The channel is started again after the first restart delay, well before the watchdog's limit.
TEST_F(SessionPeerTest, TheZeroChunkClosesAndTheSessionIsStartedAgain) {
  LogIn(peer_->Port());
  peer_->Control("end");
  ASSERT_TRUE(PumpUntil([&] { return C().GetConnectionState() == 0; }));
  EXPECT_FALSE(C().IsPushSocketOpen());
  EXPECT_EQ(C().GetScheduledRestartDelay(), 5.0);
  Silence(6);
  ASSERT_TRUE(PumpUntil(
      [&] { return Pushes() == 2 && Online() && PushChannels() == 1; }));
  g_reports = 0;
  peer_->Control("push", "PLOG,V1\r\n");
  EXPECT_TRUE(PumpUntil([&] { return g_reports.load() == 1; }));
}

TEST_F(SessionPeerTest, AFramingErrorClosesThePushChannel) {
  LogIn(peer_->Port());
  peer_->Control("framing-error");
  EXPECT_TRUE(PumpUntil([&] { return C().GetConnectionState() == 0; }));
}

TEST_F(SessionPeerTest, AServerAddressChangeMovesTheSessionToASecondServer) {
  PeerProcess second({"--no-simulation"});
  ASSERT_TRUE(second.Running());
  LogIn(peer_->Port());
  peer_->Control("fault?name=csva&value=127.0.0.1," + std::to_string(second.Port()));
  C().SendPacket("U376", 0, 0, 0, nullptr, false, false);
  ASSERT_TRUE(PumpUntil([&] { return C().get_ServerPort() == second.Port(); }));
  EXPECT_EQ(control_.Count("FireServerAddrChanged"), 1);
  EXPECT_EQ(C().GetConnectionState(), 0);
  // The session id of the first server means nothing to the second: it asks for a new login.
  Silence(60);
  ASSERT_TRUE(PumpUntil([&] { return CountContaining(second.Requests(), "\"pkt\": \"U452\"") >= 1; }));
}

TEST_F(SessionPeerTest, AReloginRequestStartsTheSessionAgainWithItsSessionId) {
  LogIn(peer_->Port());
  const std::string sid = C().GetSessionId();
  peer_->Control("clear");
  peer_->Control("fault?name=relogin&count=1");  // the next request with a session id gets "C605"
  C().SendPacket("U376", 0, 0, 0, nullptr, false, false);
  ASSERT_TRUE(PumpUntil([&] { return control_.Count("FireDefinitionsUpdatedOnline") == 1; }));
  EXPECT_EQ(control_.Last("FireDefinitionsUpdatedOnline")->Text(), "FireDefinitionsUpdatedOnline(false)");
  EXPECT_EQ(std::string(C().GetSessionId()), sid);
  const std::vector<std::string> requests = peer_->Requests();
  EXPECT_EQ(CountContaining(requests, "\"pkt\": \"U452\""), 1);
  // The new batches log in with the session the server named: no user, no PINs, no "U461".
  int batches = 0;
  for (const std::string& r : requests) {
    if (r.find("\"pkt\": \"LOGN\\r\\n") == std::string::npos && r.find("\"pkt\": \"U512,") == std::string::npos) {
      continue;
    }
    ++batches;
    EXPECT_NE(r.find("\"keys\": [\"sid\", \"lid\", \"pkt\""), std::string::npos) << r;
    EXPECT_EQ(r.find("\"user\""), std::string::npos) << r;
    EXPECT_EQ(r.find("U461"), std::string::npos) << r;
  }
  EXPECT_EQ(batches, 2);
  // The server took the session id: the push channel comes back on the same session.
  EXPECT_TRUE(PumpUntil([&] { return Pushes() == 1 && Online() && ClientIdle(); }));
  g_reports = 0;
  peer_->Control("push", "PLOG,V1\r\n");
  EXPECT_TRUE(PumpUntil([&] { return g_reports.load() == 1; }));
}

TEST_F(SessionPeerTest, ARequestAnswered404IsNeverSentAgain) {
  LogIn(peer_->Port());
  peer_->Control("clear");
  peer_->Control("fault?name=status&value=404");
  C().SendPacket("U999", 0, 0, 0, nullptr, false, false);
  C().SendPacket("U998", 0, 0, 0, nullptr, false, false);
  ASSERT_TRUE(PumpUntil([&] { return peer_->Requests().size() == 2; })) << ::testing::PrintToString(peer_->Requests());
  C().SendPacket("U999", 0, 0, 0, nullptr, false, false);
  C().SendPacket("U997", 0, 0, 0, nullptr, false, false);
  ASSERT_TRUE(PumpUntil([&] { return CountContaining(peer_->Requests(), "U997") == 1; }))
      << ::testing::PrintToString(peer_->Requests());
  EXPECT_EQ(CountContaining(peer_->Requests(), "U999"), 1) << ::testing::PrintToString(peer_->Requests());
}

// Every reply of the login in one framing; a reply's lines all reach the dispatcher.
void SessionPeerTest::LogInWithReplyForm(const char* form) {
  peer_->Control(std::string("reply-form?form=") + form);
  LogIn(peer_->Port());
  EXPECT_EQ(g_reports.load(), 4);
  peer_->Control("reply-lines", "ZZZ1\r\nZZZ2\r\n");
  C().SendPacket("U376", 0, 0, 0, nullptr, false, false);
  EXPECT_TRUE(PumpUntil([&] { return control_.Count("FireReceiveRawPacket") == 2; }));
}

TEST_F(SessionPeerTest, GzipReplies) { LogInWithReplyForm("gzip"); }
TEST_F(SessionPeerTest, GzipRepliesOfTwoMembers) { LogInWithReplyForm("gzip2"); }
TEST_F(SessionPeerTest, ChunkedRepliesInArbitrarySplits) { LogInWithReplyForm("chunked"); }

TEST_F(SessionPeerTest, AFormOverFourThousandBytesGoesAsPostAndRequestsShareTheConnection) {
  LogIn(peer_->Port());
  peer_->Control("clear");
  const std::string big = "U999," + std::string(4100, 'x');
  C().SendPacket("U376", 8, 0, 0, nullptr, false, false);
  C().SendPacket(big.c_str(), 0, 0, 0, nullptr, false, false);
  C().SendPacket("U376", 8, 0, 0, nullptr, false, false);
  ASSERT_TRUE(PumpUntil([&] { return control_.Count("FireDefinitionsUpdatedOnline") == 2; }));
  const std::vector<std::string> requests = peer_->Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_NE(requests[0].find("\"method\": \"GET\""), std::string::npos);
  EXPECT_NE(requests[1].find("\"method\": \"POST\""), std::string::npos);
  const int connection = PeerProcess::NumberAfter(requests[0], "\"connection\": ");
  for (const std::string& r : requests) EXPECT_EQ(PeerProcess::NumberAfter(r, "\"connection\": "), connection);
}

TEST_F(SessionPeerTest, TheSameLoginOverTls) {
  ASSERT_GT(peer_->TlsPort(), 0);
  LogIn(peer_->TlsPort(), true);
  g_reports = 0;
  peer_->Control("push", "PLOG,V1\r\n");
  EXPECT_TRUE(PumpUntil([&] { return g_reports.load() == 1; }));
}

}  // namespace
