// The session life cycle: switching a control's session on and off, the login batches, the
// replies that steer the session, the connection thread, the push session and the watchdog.
#include <functional>

#include "core/diagnosticlog.h"
#include "sessiontest.h"

namespace SessionTest {
namespace {

const char* const kFirstBatchWithoutSid =
    "LOGN\r\nU582\r\nU461\r\nU595\r\nU596\r\nU516\r\nU374\r\nU494,20261201101010\r\nU510,\r\nU543\r\nU602\r\n"
    "U488\r\nU375\r\nU624\r\nPLO3,0,0\r\nU393\r\nU467\r\nU471\r\nU525\r\nU520\r\nU527\r\nU528\r\nU482\r\nU500\r\n"
    "U507\r\nU600\r\nU580\r\nU584\r\nU532\r\nU376\r\n";
const char* const kSecondBatch = "U512,20261202000000\r\nU446\r\nU531\r\nU529\r\nU613\r\nU614\r\n";

void TestStamps(Packets::StampSlot slot, char* text) {
  const char* stamp = slot == Packets::StampSlot::kVehicleDefinitions ? "20261201101010"
                      : slot == Packets::StampSlot::kMapObjectList     ? "20261202000000"
                                                                       : "";
  std::strcpy(text, stamp);
}

class LifecycleTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    Packets::GetPacketServices().GetUpdateStampText = &TestStamps;
    control_.OnlineScreen = true;
    C().AddScreen(&screen_.Link);
  }
  // The login as the control's StartSession makes it, up to the first batch's echo.
  void LogIn() {
    Configure();
    C().StartControlSession(&control_);
    Line("LOGN,OK", 2);
    Line("SESS,S-1", 2);
    Line("U376", 2);
    FinishConnectionThread();
  }

  RecordingEventSource control_;
  Screen screen_{5, &control_};
};

TEST_F(LifecycleTest, StartControlSessionSetsTheScreenOnlineAndSendsTheBatches) {
  EXPECT_FALSE(C().StartControlSession(nullptr));
  Configure();
  EXPECT_TRUE(C().StartControlSession(&control_));
  EXPECT_EQ(control_.Texts("SetCurrentScreenOnline"), std::vector<std::string>{"SetCurrentScreenOnline(true)"});
  ASSERT_EQ(transport_.Requests.size(), 3u);
  EXPECT_EQ(transport_.Requests[0].Packet(), "U452");
  EXPECT_EQ(transport_.Requests[0].Request.Kind, 12);
  EXPECT_EQ(transport_.Requests[1].Packet(), kFirstBatchWithoutSid);
  EXPECT_EQ(transport_.Requests[1].Request.Kind, 2);
  EXPECT_EQ(transport_.Requests[2].Packet(), kSecondBatch);
  EXPECT_EQ(transport_.Requests[2].Request.Kind, 2);
  EXPECT_TRUE(C().IsSessionStarting());
  EXPECT_TRUE(C().IsListBatchSent());
  EXPECT_EQ(C().GetLastDataTime(), 1000.0);

  C().StartSession();  // already under way
  EXPECT_EQ(transport_.Requests.size(), 3u);
}

TEST_F(LifecycleTest, WithASessionIdTheFirstBatchDoesNotAskForU461) {
  Configure();
  C().put_SessionId(u"S-1");
  C().StartSession();
  std::string expected = kFirstBatchWithoutSid;
  expected.erase(expected.find("U461\r\n"), 6);
  EXPECT_EQ(transport_.Requests[1].Packet(), expected);
}

TEST_F(LifecycleTest, NoServerNoSession) {
  C().put_User(u"anna");
  C().StartSession();
  EXPECT_TRUE(transport_.Requests.empty());
  EXPECT_FALSE(C().IsSessionStarting());
}

TEST_F(LifecycleTest, TheFirstBatchEchoStartsTheConnectionThreadWhichSendsThePushRequest) {
  LogIn();
  EXPECT_EQ(control_.Count("FireInitLastInfo"), 1);
  EXPECT_EQ(Socket().Connects(), 1);
  EXPECT_EQ(Socket().LastHost(), "10.0.0.1");
  EXPECT_EQ(Socket().LastPort(), 4530);
  EXPECT_EQ(C().GetConnectionState(), 2);
  EXPECT_FALSE(C().IsSessionStarting());
  EXPECT_EQ(control_.Count("FireConnecting"), 1);
  const std::vector<std::string> sent = Socket().Sent();
  ASSERT_EQ(sent.size(), 1u);
  const std::string& text = sent[0];
  ASSERT_EQ(text.rfind("GET /tesmoly?", 0), 0u) << text;
  const std::string query = text.substr(std::strlen("GET /tesmoly"), text.find(' ', 4) - std::strlen("GET /tesmoly"));
  EXPECT_EQ(FormKeys(query), (std::vector<std::string>{"sid", "lid", "pkt", "axver", "osver", "ld", "occ", "app"}));
  EXPECT_EQ(FormValue(query, "sid"), "S-1");
  EXPECT_EQ(FormValue(query, "pkt"), "ONLN");
  EXPECT_EQ(FormValue(query, "occ"), "1");
  EXPECT_EQ(FormValue(query, "lid"), std::string(C().GetLid()));
  EXPECT_NE(text.find("\r\nHost: 10.0.0.1:4530\r\n"), std::string::npos);
  EXPECT_NE(text.find("Connection: keep-alive"), std::string::npos);
  EXPECT_EQ(text.find("Accept-Encoding"), std::string::npos);
}

// The log never shows the session id of a request it records.
class LogLines : public ILogSink {
 public:
  void WriteLine(LogLevel, const WCHAR*, const WCHAR* text) override {
    std::lock_guard<std::mutex> guard(lock);
    lines.push_back(Narrow(text));
  }
  std::mutex lock;
  std::vector<std::string> lines;
};

TEST_F(LifecycleTest, TheLoggedPushRequestHidesTheSessionId) {
  LogLines log;
  ILogSink* previous = SetLogSink(GetDiagnosticLog(), &log);
  LogIn();
  SetLogSink(GetDiagnosticLog(), previous);
  bool sawRequest = false;
  for (const std::string& line : log.lines) {
    EXPECT_EQ(line.find("S-1"), std::string::npos) << line;
    sawRequest = sawRequest || line.find("pkt=ONLN") != std::string::npos;
  }
  EXPECT_TRUE(sawRequest);
}

TEST_F(LifecycleTest, TheEchoByKind) {
  Configure();
  Line("U376", 0);
  Line("U376", 8);
  Line("U376", 9);
  EXPECT_EQ(control_.Texts("FireDefinitionsUpdatedOnline"),
            (std::vector<std::string>{"FireDefinitionsUpdatedOnline(false)", "FireDefinitionsUpdatedOnline(true)"}));
  EXPECT_EQ(control_.Count("FireInitLastInfo"), 0);
  C().CloseConnectionThread();
  EXPECT_EQ(Socket().Connects(), 0);
}

TEST_F(LifecycleTest, TheConnectionThreadRefusesWithoutAddressIdentityOrAfterARefusal) {
  C().StartConnectionThread();  // no address
  Configure();
  C().put_User(nullptr);
  C().StartConnectionThread();  // no identity
  Configure();
  Line("LOGN,NOK", 2);
  Configure();
  C().StartConnectionThread();  // refused login
  Pump();
  EXPECT_EQ(Socket().Connects(), 0);
  EXPECT_GE(control_.Count("FireNotConnected"), 3);
  Line("LOGN,OK", 2);
  C().StartConnectionThread();
  FinishConnectionThread();
  EXPECT_EQ(Socket().Connects(), 1);
}

TEST_F(LifecycleTest, ANewThreadWaitsForThePreviousOneToEnd) {
  Configure();
  Socket().Hold();
  C().StartConnectionThread();
  Socket().WaitForConnects(1);
  C().StartConnectionThread();  // the first still connects: deferred
  EXPECT_EQ(Socket().Connects(), 1);
  Socket().Release();
  C().CloseConnectionThread();
  C().ProcessEvents();  // the tick starts the deferred one
  FinishConnectionThread();
  EXPECT_EQ(Socket().Connects(), 2);
}

TEST_F(LifecycleTest, GoingOfflineCancelsADeferredStart) {
  struct Case {
    const char* how;
    void (*goOffline)(CConnection& c, RecordingEventSource& control);
  };
  const Case cases[] = {
      {"StopControlSession",
       [](CConnection& c, RecordingEventSource& control) {
         control.OnlineScreen = false;
         c.StopControlSession(&control);
       }},
      {"CloseOnlineConnection", [](CConnection& c, RecordingEventSource&) { c.CloseOnlineConnection(); }},
      {"Dispose", [](CConnection& c, RecordingEventSource&) { c.Dispose(); }},
  };
  Configure();
  for (const Case& c : cases) {
    control_.OnlineScreen = true;
    C().AddScreen(&screen_.Link);
    if (!C().GetHttpClient(0)) C().Init(), Configure();
    const int connects = Socket().Connects();
    Socket().Hold();
    C().StartConnectionThread();
    Socket().WaitForConnects(connects + 1);
    C().StartConnectionThread();  // deferred: the first one still connects
    Socket().Release();
    C().CloseConnectionThread();
    c.goOffline(C(), control_);
    C().ProcessEvents();
    C().CloseConnectionThread();
    EXPECT_EQ(Socket().Connects(), connects + 1) << c.how;
    C().CloseOnlineConnection();
    Pump();
  }
}

TEST_F(LifecycleTest, ATickWhoseReadEndsTheChannelStillRedrawsTheChangedPanes) {
  LogIn();
  screen_.Pane.RedrawPending = true;  // as a dispatched line marks it
  const int before = screen_.Pane.Invalidated;
  Socket().Deliver("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n6\r\nZZZ\r\n\r\n0\r\n\r\n");
  C().ProcessEvents();
  EXPECT_EQ(C().GetConnectionState(), 0);
  EXPECT_EQ(screen_.Pane.Invalidated, before + 1);
}

TEST_F(LifecycleTest, InitZeroesTheWholeUserAndPinFields) {
  Configure();
  C().put_User(u"a-rather-long-user-name");
  C().put_PIN1(u"secret-pin-one");
  C().put_PIN2(u"secret-pin-two");
  C().Init();
  for (const WCHAR* field : {C().get_User(), C().get_PIN1(), C().get_PIN2()}) {
    for (int i = 0; i < Session::kPinCapacity; ++i) EXPECT_EQ(field[i], 0) << i;
  }
}

TEST_F(LifecycleTest, AFailedConnectOrSendLeavesTheChannelClosed) {
  Configure();
  Pump();
  control_.Clear();
  Socket().SetConnectResult(false);
  C().StartConnectionThread();
  FinishConnectionThread();
  EXPECT_EQ(C().GetConnectionState(), 0);
  EXPECT_EQ(control_.Count("FireNotConnected"), 1);
  Socket().SetConnectResult(true);
  Socket().SetSendResult(false);
  C().StartConnectionThread();
  FinishConnectionThread();
  EXPECT_EQ(C().GetConnectionState(), 0);
  EXPECT_FALSE(C().IsPushSocketOpen());
}

TEST_F(LifecycleTest, LoginReplyTable) {
  LoginRecorder login;
  C().SetLoginObject(&login);
  C().SetUserGuid(u"G");
  struct Case {
    const char* line;
    int kind;
    bool refused;
    const char* loginCall;  // null: none
    const char* balloon;    // null: none
  };
  const Case cases[] = {
      {"LOGN,OK", 2, false, nullptr, nullptr},
      {"LOGN,OK", 3, false, "LoginResult(0, G)", nullptr},
      {"LOGN,NOK", 3, true, "LoginResult(3, null)", nullptr},
      {"LOGN,NOK,x,DBL,Logged in elsewhere", 2, true, nullptr, "Logged in elsewhere"},
      {"LOGN,NOK,x,DBL", 2, true, nullptr, ""},
      {"LOGN,NOK,x,OTHER,text", 2, true, nullptr, nullptr},
      {"ONLN,NOK", 3, true, nullptr, nullptr},
      {"LOGN,ok", 3, false, nullptr, nullptr},
      {"LOGN", 3, false, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    Configure();
    C().put_SessionId(u"S");
    Line("LOGN,OK", 2);
    login.Calls.clear();
    control_.Clear();
    Line(c.line, c.kind);
    EXPECT_EQ(C().IsLoginRefused(), c.refused) << c.line;
    EXPECT_EQ(login.Calls.size(), c.loginCall ? 1u : 0u) << c.line;
    if (c.loginCall != nullptr && !login.Calls.empty()) {
      EXPECT_EQ(login.Calls[0], c.loginCall);
    }
    const auto balloons = control_.Texts("SetCurrentScreenBalloonText");
    EXPECT_EQ(balloons.size(), c.balloon ? 1u : 0u) << c.line;
    if (c.balloon != nullptr && !balloons.empty()) {
      EXPECT_EQ(balloons[0], "SetCurrentScreenBalloonText(\"" + std::string(c.balloon) + "\")");
    }
    if (c.refused) {
      EXPECT_STREQ(C().GetSessionId(), "") << c.line;
      EXPECT_EQ(Narrow(C().get_User()), "") << c.line;
      EXPECT_EQ(Narrow(C().get_PIN1()), "") << c.line;
    }
  }
  C().SetLoginObject(nullptr);
}

TEST_F(LifecycleTest, AnOnlnOkIsAnnouncedEvenWhenAlreadyConnected) {
  LogIn();
  control_.Clear();
  Line("ONLN,OK");
  Pump();
  EXPECT_EQ(control_.Count("FireConnected"), 1);
}

TEST_F(LifecycleTest, TheSessionIdIsTakenFromSessCutTo63Bytes) {
  Line("SESS," + std::string(80, 'x'));
  EXPECT_EQ(std::string(C().GetSessionId()), std::string(63, 'x'));
  Line("SESS");
  EXPECT_EQ(std::string(C().GetSessionId()), std::string(63, 'x'));
}

TEST_F(LifecycleTest, ReloginLogsInAgainWithTheSessionId) {
  Configure();
  C().put_SessionId(u"NAMED");
  Line("C605");
  EXPECT_STREQ(C().GetSessionId(), "NAMED");
  ASSERT_EQ(transport_.Requests.size(), 4u);  // U452, both batches, then the echo request
  for (const QueuedRequest& r : transport_.Requests) {
    EXPECT_EQ(FormKeys(r.Request.Query).front(), "sid") << r.Packet();
    EXPECT_EQ(r.Request.Query.find("pin1"), std::string::npos) << r.Packet();
  }
  EXPECT_EQ(transport_.Requests[1].Packet().find("U461"), std::string::npos);
  EXPECT_EQ(transport_.Requests[3].Packet(), "U376");
  EXPECT_EQ(transport_.Requests[3].Request.Kind, 8);
}

TEST_F(LifecycleTest, ReloginStartsASessionAndAlwaysAsksForTheEcho) {
  Configure();
  C().StartSession();
  transport_.Requests.clear();
  Line("C605");  // a start is under way: only the echo request goes out
  ASSERT_EQ(transport_.Requests.size(), 1u);
  EXPECT_EQ(transport_.Requests[0].Packet(), "U376");
  EXPECT_EQ(transport_.Requests[0].Request.Kind, 8);
}

TEST_F(LifecycleTest, AServerAddressChange) {
  LoginRecorder login;
  C().SetLoginObject(&login);
  LogIn();
  RecordingHttpClient* client0 = Client0();
  const int disposed = client0->Disposed;
  Line("CSVA,server.test,4530");  // same address, same port: only the host text and the events
  EXPECT_EQ(Narrow(C().GetServerHost()), "server.test");
  EXPECT_STREQ(C().GetSessionId(), "S-1");
  EXPECT_EQ(client0->Disposed, disposed);
  EXPECT_EQ(C().GetConnectionState(), 2);
  EXPECT_EQ(login.Calls, std::vector<std::string>{"ServerAddrChanged(server.test, 4530)"});
  EXPECT_EQ(control_.Count("FireServerAddrChanged"), 1);

  Line("CSVA,other.test,4600");  // a new port and a new address
  EXPECT_EQ(C().get_ServerPort(), 4600);
  EXPECT_EQ(C().GetServerAddress(), 0x0200000Au);
  EXPECT_STREQ(C().GetSessionId(), "");
  EXPECT_GT(client0->Disposed, disposed);
  EXPECT_EQ(C().GetConnectionState(), 0);

  Line("CSVA,x,99999");  // not a port: dropped
  Line("CSVA,x");
  EXPECT_EQ(C().get_ServerPort(), 4600);
  Line("CSVA,,4600");
  EXPECT_EQ(Narrow(C().GetServerHost()), "");
  EXPECT_EQ(C().GetServerAddress(), 0u);
  EXPECT_EQ(login.Calls.size(), 2u) << ::testing::PrintToString(login.Calls);  // none for an empty host
  C().SetLoginObject(nullptr);
}

TEST_F(LifecycleTest, StoppingTheLastOnlineControlClosesThePushHalf) {
  LogIn();
  RecordingEventSource other;
  C().StopControlSession(&other);  // a control without screens: nothing
  EXPECT_EQ(C().GetConnectionState(), 2);
  control_.OnlineScreen = false;
  C().put_Online(false, &control_);
  EXPECT_EQ(control_.Last("SetCurrentScreenOnline")->Text(), "SetCurrentScreenOnline(false)");
  EXPECT_EQ(C().GetConnectionState(), 0);
  EXPECT_FALSE(C().IsPushSocketOpen());
}

TEST_F(LifecycleTest, StartingWhileConnectedOnlySetsTheScreenOnline) {
  LogIn();
  transport_.Requests.clear();
  C().put_Online(true, &control_);
  EXPECT_TRUE(transport_.Requests.empty());
  EXPECT_EQ(control_.Count("SetCurrentScreenOnline"), 2);
}

TEST_F(LifecycleTest, PushedLinesAreDispatchedLiveAndTheZeroChunkCloses) {
  LogIn();
  Socket().Deliver("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n9\r\nONLN,OK\r\n\r\n6\r\nZZZ");
  CG::NowSeconds = 1010.0;
  C().ProcessEvents();
  EXPECT_EQ(C().GetLastDataTime(), 1010.0);
  Socket().Deliver("Z\r\n\r\n0\r\n\r\n");
  C().ProcessEvents();
  Pump();
  EXPECT_EQ(control_.Texts("FireReceiveRawPacket"), std::vector<std::string>{"FireReceiveRawPacket(\"ZZZZ\")"});
  EXPECT_GE(control_.Count("FireConnected"), 1);
  EXPECT_EQ(C().GetConnectionState(), 0);
  EXPECT_FALSE(C().IsPushSocketOpen());
}

// A peer close on the push socket is seen at the next tick: the channel is closed and the host
// told it is not connected, instead of showing "connected" until the watchdog's minute.
TEST_F(LifecycleTest, APushChannelClosedByThePeerIsReportedNotConnectedAtOnce) {
  LogIn();
  Socket().Deliver("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n9\r\nONLN,OK\r\n\r\n");
  C().ProcessEvents();
  Pump();
  const int before = control_.Count("FireNotConnected");
  ASSERT_EQ(C().GetConnectionState(), 2);
  Socket().ClosePeer();
  C().ProcessEvents();
  Pump();
  EXPECT_EQ(C().GetConnectionState(), 0);
  EXPECT_FALSE(C().IsPushSocketOpen());
  EXPECT_GT(control_.Count("FireNotConnected"), before);
}

// ---- Restarts after a fault ---------------------------------------------------------------------

class RestartTest : public LifecycleTest {
 protected:
  // The push channel connected and accepted, as after a session's first batch echo.
  void ChannelUp() {
    Line("U376", Session::kKindSessionBatch);
    FinishConnectionThread();
    Socket().Deliver("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n9\r\nONLN,OK\r\n\r\n");
    C().ProcessEvents();
    Pump();
    ASSERT_EQ(C().GetConnectionState(), 2);
  }
  // Ticks until the session is started again (U452 sent), at most limit seconds in steps of
  // 0.1 s; the seconds it took, or -1.
  double SecondsUntilRestart(double limit) {
    transport_.Requests.clear();
    const double from = CG::NowSeconds;
    for (int step = 0; step <= limit * 10; ++step) {
      const double waited = step / 10.0;
      CG::NowSeconds = from + waited;
      C().ProcessEvents();
      const std::vector<std::string> sent = SentPackets();
      if (!sent.empty()) return sent.front() == "U452" ? waited : -1.0;
    }
    return -1.0;
  }
  void FailTheStart() {
    C().OnRequestFailed(Session::kKindSessionBatch, 0, 0, nullptr);
    C().ProcessEvents();
  }
};

// Each way a channel ends, and each way a session start fails, starts the session again after
// 5 s rather than at the watchdog's minute.
TEST_F(RestartTest, AnEndedChannelOrAFailedStartIsStartedAgainAfterFiveSeconds) {
  LogIn();
  const struct {
    const char* fault;
    std::function<void()> cause;
  } faults[] = {
      {"peer close", [this] { Socket().ClosePeer(); }},
      {"end chunk", [this] { Socket().Deliver("0\r\n\r\n"); }},
      {"framing error", [this] { Socket().Deliver("zz\r\nx"); }},
      {"push connect refused",
       [this] {
         C().CloseOnlineConnection();
         Socket().SetConnectResult(false);
         C().StartConnectionThread();
         FinishConnectionThread();
         Socket().SetConnectResult(true);
       }},
      {"session start failed",
       [this] {
         C().CloseOnlineConnection();
         C().OnRequestFailed(Session::kKindSessionBatch, 0, 0, nullptr);
       }},
  };
  for (const auto& f : faults) {
    ChannelUp();
    f.cause();
    C().ProcessEvents();
    Pump();
    EXPECT_EQ(C().GetConnectionState(), 0) << f.fault;
    EXPECT_NEAR(SecondsUntilRestart(60.0), 5.0, 0.15) << f.fault;
  }
}

TEST_F(RestartTest, TheDelayDoublesUpToTheWatchdogsLimitAndAWorkingChannelResetsIt) {
  LogIn();
  ChannelUp();
  Socket().ClosePeer();
  C().ProcessEvents();
  for (const double expected : {5.0, 10.0, 20.0, 40.0, 55.0, 55.0}) {
    EXPECT_NEAR(SecondsUntilRestart(60.0), expected, 0.15);
    FailTheStart();
  }
  ChannelUp();
  Socket().ClosePeer();
  C().ProcessEvents();
  EXPECT_NEAR(SecondsUntilRestart(60.0), 5.0, 0.15);
}

// A refused login is started again only by the host: neither the restart nor the watchdog tries it.
TEST_F(RestartTest, ARefusedLoginIsNeverStartedAgainByItself) {
  for (const char* refusal : {"LOGN,NOK", "ONLN,NOK"}) {
    Configure();
    C().StartControlSession(&control_);
    Line("U376", Session::kKindSessionBatch);
    FinishConnectionThread();
    Socket().Deliver(std::string("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\na\r\n") + refusal +
                     "\r\n\r\n");  // a chunk of 10 bytes
    C().ProcessEvents();
    Pump();
    ASSERT_TRUE(C().IsLoginRefused()) << refusal;
    EXPECT_EQ(SecondsUntilRestart(200.0), -1.0) << refusal;
  }
}

TEST_F(LifecycleTest, WatchdogLimitsFromTheUserOption) {
  struct Case {
    int n, limit, strikes;
  };
  for (const Case& c : {Case{40, 55, 10}, Case{10, 25, 5}, Case{1, 16, 0}, Case{30, 45, 10}}) {
    const WatchdogLimits limits = WatchdogLimitsFromOption(c.n);
    EXPECT_EQ(limits.NoDataLimitSeconds, c.limit) << c.n;
    EXPECT_EQ(limits.StrikeLimit, c.strikes) << c.n;
  }
}

TEST_F(LifecycleTest, ASilentChannelIsRestartedOnTheTenthTickPastTheLimit) {
  LogIn();
  transport_.Requests.clear();
  const double start = C().GetLastDataTime();
  for (int tick = 1; tick <= 9; ++tick) {
    CG::NowSeconds = start + 55.5 + tick;
    C().ProcessEvents();
    EXPECT_EQ(C().GetWatchdogStrikes(), tick);
  }
  EXPECT_TRUE(transport_.Requests.empty());
  CG::NowSeconds += 1;
  C().ProcessEvents();
  EXPECT_EQ(C().GetWatchdogStrikes(), 0);
  EXPECT_FALSE(C().IsPushSocketOpen());
  ASSERT_EQ(transport_.Requests.size(), 3u);  // U452 and both batches
  EXPECT_EQ(transport_.Requests[0].Packet(), "U452");
}

TEST_F(LifecycleTest, TheWatchdogMeasuresAcrossTheTickWrap) {
  LogIn();
  CG::NowSeconds = 4294967.0;
  Socket().Deliver("x");
  C().ProcessEvents();  // data arrives just before the wrap
  const int strikes = C().GetWatchdogStrikes();
  CG::NowSeconds = 20.0;  // 20.296 s later
  C().ProcessEvents();
  EXPECT_EQ(C().GetWatchdogStrikes(), strikes);
  // Across the wrap an age over the limit counts: 4294960 -> 60 is 67.296 s.
  Socket().Deliver("y");
  CG::NowSeconds = 4294960.0;
  C().ProcessEvents();  // the data of this tick is the last
  const int before = C().GetWatchdogStrikes();
  CG::NowSeconds = 60.0;
  C().ProcessEvents();
  EXPECT_EQ(C().GetWatchdogStrikes(), before + 1);
}

TEST(PushSocketRead, OnlyAPeerCloseOrARealErrorEndsTheConnection) {
  EXPECT_FALSE(PushReadEndsConnection(false, false, 0));                     // data or nothing waiting
  EXPECT_FALSE(PushReadEndsConnection(false, true, WSAEWOULDBLOCK));         // try again next tick
  EXPECT_TRUE(PushReadEndsConnection(true, false, 0));                       // the peer closed
  EXPECT_TRUE(PushReadEndsConnection(false, true, WSAECONNRESET));
  EXPECT_TRUE(PushReadEndsConnection(true, true, 0));                        // a TLS error
}

TEST_F(LifecycleTest, NoWatchdogWithoutAnOnlineScreen) {
  LogIn();
  control_.OnlineScreen = false;
  CG::NowSeconds += 1000;
  C().ProcessEvents();
  EXPECT_EQ(C().GetWatchdogStrikes(), 0);
}

}  // namespace
}  // namespace SessionTest
