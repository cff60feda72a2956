// Request sending: the form of every request to the application server, the POST rule, the
// request id and the clients of other hosts.
#include <cctype>

#include "sessiontest.h"

namespace SessionTest {
namespace {

// Sends packets and plain HTTP requests through a CConnection and checks what reaches the
// fixture's recording transport; no network is touched. Each accepted request lands as a copy in
// transport_.Requests, and transport_.Clients lists the HTTP clients in the order they were made.
// The fixture's Init has already made client 0 when a test body starts, so client counts begin at
// one and request counts at zero. SendPacket requests are judged by their form fields,
// SendHttpRequest ones by the client, host and port they were given. The URL encoding test at the
// end calls its function directly and needs no fixture.
class RequestsTest : public SessionFixture {};

using Keys = std::vector<std::string>;

// The state grows between the three sends: first no identity, then a user with PIN 1, then a
// session id. The session id replaces both user and PIN although they are still set.
TEST_F(RequestsTest, TheIdentityFieldsFollowTheSessionIdOrTheUser) {
  C().put_ServerAddr(u"10.0.0.1");
  C().SendPacket("U376", 0, 0, 0, nullptr, false, false);
  C().put_User(u"anna");
  C().put_PIN1(u"1234");
  C().SendPacket("U376", 0, 0, 0, nullptr, false, false);  // empty PIN 2 is left out
  C().put_SessionId(u"S-9");
  C().SendPacket("U376", 0, 0, 0, nullptr, false, false);
  ASSERT_EQ(transport_.Requests.size(), 3u);
  // Vectors compare element by element, so these checks fix the order of the fields as well as
  // their presence.
  EXPECT_EQ(FormKeys(transport_.Requests[0].Request.Query), (Keys{"lid", "pkt", "axver", "ld", "app"}));
  EXPECT_EQ(FormKeys(transport_.Requests[1].Request.Query), (Keys{"user", "pin1", "lid", "pkt", "axver", "ld", "app"}));
  EXPECT_EQ(FormKeys(transport_.Requests[2].Request.Query), (Keys{"sid", "lid", "pkt", "axver", "ld", "app"}));
  const std::string& query = transport_.Requests[2].Request.Query;
  EXPECT_EQ(FormValue(query, "sid"), "S-9");
  EXPECT_EQ(FormValue(query, "pkt"), "U376");
  // FormValue decodes before comparing; on the wire the dots travel as %2E.
  EXPECT_EQ(FormValue(query, "axver"), "1.1.4.110");
  EXPECT_EQ(FormValue(query, "ld"), "1");
  EXPECT_EQ(FormValue(query, "app"), "desktop");
  EXPECT_EQ(std::string(transport_.Requests[2].Request.Path), "/tesmoly");
  EXPECT_EQ(transport_.Requests[2].Host, "10.0.0.1");
  // The test sets an address but no port, so 4530 is the port the connection uses when none was
  // given.
  EXPECT_EQ(transport_.Requests[2].Port, 4530);
}

TEST_F(RequestsTest, PinsNeverTravelInAUrl) {
  Configure();
  // The packet is short and the sixth argument does not ask for POST. The form has no session id
  // and so carries the PINs, which leaves them as the reason for the POST below.
  C().SendPacket("U452", 12, 0, 0, nullptr, false, false);
  ASSERT_EQ(transport_.Requests.size(), 1u);
  EXPECT_TRUE(transport_.Requests[0].Request.Post);
  EXPECT_EQ(FormValue(transport_.Requests[0].Request.Query, "pin2"), "5678");
}

TEST_F(RequestsTest, AFormLongerThanFourThousandBytesGoesAsPost) {
  C().put_ServerAddr(u"10.0.0.1");
  C().put_SessionId(u"S");
  // The form without the packet: "sid=S&lid=XXXXXXXX&pkt=" ... "&axver=1%2E1%2E4%2E110&ld=1&app=desktop".
  const std::size_t fixed = std::string("sid=S&lid=12345678&pkt=&axver=1%2E1%2E4%2E110&ld=1&app=desktop").size();
  for (const auto& [length, post] : {std::pair{4000, false}, std::pair{4001, true}}) {
    // The fixed part is 62 bytes, so the packets are 3938 and 3939 letters long. 'A' is not
    // percent-encoded, so each letter adds exactly one byte and the form hits 4000 (still GET) and
    // 4001 (POST).
    const std::string packet(length - fixed, 'A');
    C().SendPacket(packet.c_str(), 0, 0, 0, nullptr, false, false);
    const SessionRequest& request = transport_.Requests.back().Request;
    EXPECT_EQ(request.FormLength(), static_cast<std::size_t>(length));
    EXPECT_EQ(request.Post, post) << length;
  }
  // The sixth argument asks for POST whatever the length; this form is far below the limit.
  C().SendPacket("U1", 0, 0, 0, nullptr, true, false);
  EXPECT_TRUE(transport_.Requests.back().Request.Post);
}

TEST_F(RequestsTest, KindIdsNameAndQueueTravelWithTheRequest) {
  C().put_ServerAddr(u"10.0.0.1");
  C().SendPacket("PLD4,1", 6, 17, 23, u"route name", false, true);
  // An empty packet and a null one queue nothing, so the count of one below belongs to the first
  // send.
  C().SendPacket("", 0, 0, 0, nullptr, false, false);
  C().SendPacket(nullptr, 0, 0, 0, nullptr, false, false);
  ASSERT_EQ(transport_.Requests.size(), 1u);
  const QueuedRequest& queued = transport_.Requests[0];
  EXPECT_EQ(queued.Request.Kind, 6);
  EXPECT_EQ(queued.Request.Id1, 17);
  EXPECT_EQ(queued.Request.Id2, 23);
  EXPECT_EQ(Narrow(queued.Request.Name), "route name");
  EXPECT_TRUE(queued.SecondQueue);
  EXPECT_EQ(FormValue(queued.Request.Query, "pkt"), "PLD4,1");
  // FormValue would accept a bare comma too, so the raw query is searched to prove that the comma
  // was encoded.
  EXPECT_NE(queued.Request.Query.find("pkt=PLD4%2C1"), std::string::npos);
}

TEST_F(RequestsTest, TheRequestIdHasEightLettersOrDigitsAndLastsUntilInit) {
  // Copied into a string, so the later checks compare with the text as it was at this call.
  const std::string lid = C().GetLid();
  ASSERT_EQ(lid.size(), 8u);
  // isalnum is undefined for negative values, which a plain char may hold; hence the cast.
  for (char c : lid) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << lid;
  EXPECT_EQ(std::string(C().GetLid()), lid);
  C().put_ServerAddr(u"10.0.0.1");
  C().SendPacket("U1", 0, 0, 0, nullptr, false, false);
  EXPECT_EQ(FormValue(transport_.Requests[0].Request.Query, "lid"), lid);
}

TEST_F(RequestsTest, OtherHostsGetOneClientEachComparedCaseSensitively) {
  // One usable pair and three that are left out: an empty name, a null value and an empty value.
  // The query expected below is therefore just "?x=1".
  const char* const parameters[][2] = {{"x", "1"}, {"", "2"}, {"y", nullptr}, {"z", ""}};
  C().SendHttpRequest(u"tiles.test", 80, false, "/a", 1, 5, 0, u"k", false, parameters, 4, "ref");
  C().SendHttpRequest(u"tiles.test", 80, false, "/b", 1, 5, 0, u"k", false, nullptr, 0, nullptr);
  C().SendHttpRequest(u"Tiles.test", 80, false, "/c", 1, 5, 0, u"k", false, nullptr, 0, nullptr);
  EXPECT_EQ(transport_.Clients.size(), 3u);  // client 0, then one per distinct host text
  // Client indexes follow the order of first use: 1 serves "tiles.test" and 2 serves "Tiles.test",
  // while the request for "/b" went back to client 1.
  EXPECT_EQ(C().GetHttpClient(1), transport_.Clients[1]);
  EXPECT_EQ(C().GetHttpClient(2), transport_.Clients[2]);
  ASSERT_EQ(transport_.Requests.size(), 3u);
  EXPECT_EQ(transport_.Requests[0].Request.Query, "?x=1");
  EXPECT_EQ(std::string(transport_.Requests[0].Request.Referer), "ref");
  // A tile download waits 15 s for its reply; other kinds keep the client's read time-out.
  EXPECT_EQ(transport_.Requests[0].Request.ReplyTimeoutMs, 15000);
  C().SendHttpRequest(u"tiles.test", 80, false, "/d", 6, 5, 0, u"k", false, nullptr, 0, nullptr);
  ASSERT_EQ(transport_.Requests.size(), 4u);
  EXPECT_EQ(transport_.Requests[3].Request.ReplyTimeoutMs, 0);
}

// A client serves one host and port: two services on one host at different ports get a client
// each, rather than rebinding one client to and fro and dropping each other's waiting requests.
TEST_F(RequestsTest, OneHostAtTwoPortsGetsAClientForEach) {
  C().SendHttpRequest(u"tiles.test", 8080, false, "/a", 1, 5, 0, u"a", false, nullptr, 0, nullptr);
  C().SendHttpRequest(u"tiles.test", 8081, false, "/b", 1, 5, 0, u"b", false, nullptr, 0, nullptr);
  // The first port again, after another port was used: the request must find client 1 by host and
  // port, not take the client used last or make a third.
  C().SendHttpRequest(u"tiles.test", 8080, false, "/c", 1, 5, 0, u"c", false, nullptr, 0, nullptr);
  ASSERT_EQ(transport_.Clients.size(), 3u);  // client 0, then one per host and port
  EXPECT_EQ(C().GetHttpClient(1)->GetPort(), 8080);
  EXPECT_EQ(C().GetHttpClient(2)->GetPort(), 8081);
  ASSERT_EQ(transport_.Requests.size(), 3u);
  EXPECT_EQ(transport_.Requests[2].Port, 8080);
  // An index past the last client made gives null.
  EXPECT_EQ(C().GetHttpClient(3), nullptr);
}

TEST_F(RequestsTest, AFortiethHostFindsNoClientAndBadArgumentsSendNothing) {
  for (int i = 0; i < 39; ++i) {
    // Gives the hosts "hA" to "hg" (65 + 38 = 103). With client 0 these 39 hosts use up all 40
    // clients.
    const std::u16string host = u"h" + std::u16string(1, static_cast<char16_t>(u'A' + i));
    C().SendHttpRequest(host.c_str(), 80, false, "/t", 1, 1, 0, nullptr, false, nullptr, 0, nullptr);
  }
  ASSERT_EQ(transport_.Requests.size(), 39u);
  C().SendHttpRequest(u"fortieth", 80, false, "/t", 1, 1, 0, nullptr, false, nullptr, 0, nullptr);
  C().SendHttpRequest(u"", 80, false, "/t", 1, 1, 0, nullptr, false, nullptr, 0, nullptr);
  // Host "hA" already has a client, so the empty path here and the over-long one below are refused
  // for the path itself, not for want of a client.
  C().SendHttpRequest(u"hA", 80, false, "", 1, 1, 0, nullptr, false, nullptr, 0, nullptr);
  const std::string longPath(2000, 'p');
  C().SendHttpRequest(u"hA", 80, false, longPath.c_str(), 1, 1, 0, nullptr, false, nullptr, 0, nullptr);
  EXPECT_EQ(transport_.Requests.size(), 39u);
}

// A host the client refuses (it does not resolve) leaves its client unbound; that client serves the
// next new host instead of keeping a slot, so such requests never use up the clients.
TEST_F(RequestsTest, AClientLeftUnboundByARefusedHostServesTheNextHost) {
  transport_.Unresolvable = {"nowhere.test"};
  // Fifty refusals are more than the 39 clients available to other hosts; if each kept a slot, the
  // request to tiles.test afterwards would find none.
  for (int i = 0; i < 50; ++i) {
    C().SendHttpRequest(u"nowhere.test", 80, false, "/t", 1, 1, 0, nullptr, false, nullptr, 0, nullptr);
  }
  EXPECT_TRUE(transport_.Requests.empty());
  EXPECT_EQ(transport_.Clients.size(), 2u);  // client 0 and the one the refused host left unbound
  C().SendHttpRequest(u"tiles.test", 80, false, "/t", 1, 1, 0, nullptr, false, nullptr, 0, nullptr);
  ASSERT_EQ(transport_.Requests.size(), 1u);
  EXPECT_EQ(transport_.Clients.size(), 2u);
  // The client the refused host left unbound now carries the new host, and the client count has
  // not grown.
  EXPECT_EQ(Narrow(C().GetHttpClient(1)->GetHost()), "tiles.test");
}

TEST_F(RequestsTest, AnOverLongPathToANewHostTakesNoClientSlot) {
  const std::string longPath(2000, 'p');
  // Enough new hosts to take all remaining clients. The path must be checked before a client is
  // made for the host, or the last request would find no slot.
  for (int i = 0; i < 39; ++i) {
    const std::u16string host = u"new" + std::u16string(1, static_cast<char16_t>(u'A' + i));
    C().SendHttpRequest(host.c_str(), 80, false, longPath.c_str(), 1, 1, 0, nullptr, false, nullptr, 0, nullptr);
  }
  EXPECT_TRUE(transport_.Requests.empty());
  EXPECT_EQ(transport_.Clients.size(), 1u);  // client 0 only
  C().SendHttpRequest(u"tiles.test", 80, false, "/t", 1, 1, 0, nullptr, false, nullptr, 0, nullptr);
  ASSERT_EQ(transport_.Requests.size(), 1u);
  EXPECT_EQ(transport_.Requests[0].Host, "tiles.test");
}

TEST_F(RequestsTest, WithoutClientZeroNothingIsSent) {
  // SetUp has already made client 0, so the connection is disposed and initialised again with the
  // factory failing. The flag must be set before Init, which asks for the client.
  transport_.CanMakeClients = false;
  C().Dispose();
  C().Init();
  EXPECT_EQ(C().GetHttpClient(0), nullptr);
  C().put_ServerAddr(u"10.0.0.1");
  C().SendPacket("U1", 0, 0, 0, nullptr, false, false);
  EXPECT_TRUE(transport_.Requests.empty());
}

TEST_F(RequestsTest, TheBlockingSwitchMakesTheRequestWait) {
  C().put_ServerAddr(u"10.0.0.1");
  // The switch is read when a request is sent: the same packet waits while it is on and is queued
  // normally after it is off.
  C().SetBlockingDownload(true);
  C().SendPacket("U535", 1, 0, 0, nullptr, false, false);
  C().SetBlockingDownload(false);
  C().SendPacket("U535", 1, 0, 0, nullptr, false, false);
  EXPECT_TRUE(transport_.Requests[0].Synchronous);
  EXPECT_FALSE(transport_.Requests[1].Synchronous);
}

TEST_F(RequestsTest, QueuedRequestsOfAKindAreDroppedOnEveryClient) {
  C().SendHttpRequest(u"a.test", 80, false, "/a", 1, 0, 0, nullptr, false, nullptr, 0, nullptr);
  C().SendHttpRequest(u"b.test", 80, false, "/b", 1, 0, 0, nullptr, false, nullptr, 0, nullptr);
  ASSERT_EQ(transport_.Clients.size(), 3u);
  C().RemoveQueuedRequests(6);
  // Client 0 is included although neither request went to it. The fake merely notes the kind, so
  // this proves that the call reaches each client, not that requests vanish.
  for (RecordingHttpClient* client : transport_.Clients) {
    EXPECT_EQ(client->RemovedKinds, std::vector<std::int32_t>{6});
  }
}

TEST(UrlEncodingTest, KeepsLettersDigitsAndFiveSignsAndEncodesEverythingElse) {
  std::string out;
  // The signs / < > ? and _ stay; the space, hyphen, dot, &, = and % become upper-case hex. The
  // last two bytes are one UTF-8 letter and are encoded byte by byte, so bytes above 127 must be
  // handled as unsigned.
  AppendUrlEncoded(out, "aZ09/<>?_ -.&=%\xC3\xA7");
  EXPECT_EQ(out, "aZ09/<>?_%20%2D%2E%26%3D%25%C3%A7");
}

}  // namespace
}  // namespace SessionTest
