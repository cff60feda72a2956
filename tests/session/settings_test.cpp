// Session settings: which setters tear the session down and which only store.
#include <functional>
#include <utility>

#include "session/tileservices.h"
#include "sessiontest.h"

namespace SessionTest {
namespace {

// Checks which connection setters close the push connection, forget the session id, reset HTTP
// client 0 or clear the node table, and which leave all of that alone. SettingsTest brings up a
// connected session and only then takes its baselines, so a test sees just what its own setter
// causes. The node table hook counts in a static, which outlives a test and so has to be zeroed in
// SetUp. ClientResetTest adds a recording tile service to the same start, to see which queued tile
// names are handed back when client 0 drops its queue.
struct NodeTableClears {
  static inline int count = 0;
  static void Clear() { ++count; }
};

class SettingsTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    NodeTableClears::count = 0;
    Packets::GetPacketServices().ClearNodeTable = &NodeTableClears::Clear;
    control_.OnlineScreen = true;
    C().AddScreen(&screen_.Link);
    Configure();
    C().put_SessionId(u"S-1");
    C().StartConnectionThread();
    FinishConnectionThread();
    ASSERT_EQ(C().GetConnectionState(), 2);
    // A baseline, not zero: tests ask whether Disposed has grown since the session came up.
    disposed_ = Client0()->Disposed;
    // Zeroed again, with the recorder, so that nothing counted or recorded while connecting shows
    // up in a test.
    NodeTableClears::count = 0;
    control_.Clear();
  }
  // Needs both state 2 and an open push socket, so a false result proves only that at least one of
  // them is gone.
  bool Connected() const { return connection_->GetConnectionState() == 2 && connection_->IsPushSocketOpen(); }

  RecordingEventSource control_;
  // Takes the address of control_, so it is declared after it: control_ is constructed first and
  // destroyed last.
  Screen screen_{5, &control_};
  int disposed_ = 0;
};

// The setter compares resolved addresses, not texts: the stored host text changes, while
// everything tied to the address stays.
TEST_F(SettingsTest, TheSameServerAgainKeepsSessionVehiclesAndChannel) {
  C().put_ServerAddr(u"server.test");  // resolves to the current address
  EXPECT_EQ(Narrow(C().GetServerHost()), "server.test");
  EXPECT_STREQ(C().GetSessionId(), "S-1");
  EXPECT_TRUE(Connected());
  EXPECT_EQ(Client0()->Disposed, disposed_);
  EXPECT_EQ(NodeTableClears::count, 0);
}

TEST_F(SettingsTest, AnotherServerForgetsTheSession) {
  C().put_ServerAddr(u"other.test");
  EXPECT_STREQ(C().GetSessionId(), "");
  EXPECT_FALSE(Connected());
  EXPECT_GT(Client0()->Disposed, disposed_);
  EXPECT_EQ(NodeTableClears::count, 1);
  EXPECT_EQ(control_.Texts("ResetScreensPacketData"), std::vector<std::string>{"ResetScreensPacketData(true)"});
  WCHAR address[32];
  C().get_ServerAddr(address, 32);
  EXPECT_EQ(Narrow(address), "10.0.0.2");
}

TEST_F(SettingsTest, AnEmptyServerDropsTheSessionButKeepsTheVehicles) {
  C().put_ServerAddr(u"");
  EXPECT_STREQ(C().GetSessionId(), "");
  EXPECT_FALSE(Connected());
  EXPECT_EQ(C().GetServerAddress(), 0u);
  // Unlike a change to another server, clearing the server leaves the node table alone.
  EXPECT_EQ(NodeTableClears::count, 0);
  WCHAR address[32];
  C().get_ServerAddr(address, 32);
  EXPECT_EQ(Narrow(address), "0.0.0.0");
}

// The text is stored even when the lookup fails, so a non-empty host does not imply a usable
// address.
TEST_F(SettingsTest, AnUnresolvableHostIsStoredWithAddressZero) {
  C().put_ServerAddr(u"nowhere.test");
  EXPECT_EQ(Narrow(C().GetServerHost()), "nowhere.test");
  EXPECT_EQ(C().GetServerAddress(), 0u);
}

TEST_F(SettingsTest, PortAndTls) {
  // Writing the port already in use changes nothing; 4531 below differs and closes the connection,
  // yet the session id survives.
  C().put_ServerPort(4530);
  EXPECT_TRUE(Connected());
  EXPECT_EQ(Client0()->Disposed, disposed_);
  C().put_ServerPort(4531);
  EXPECT_FALSE(Connected());
  EXPECT_EQ(C().get_ServerPort(), 4531);
  EXPECT_STREQ(C().GetSessionId(), "S-1");

  // Reconnects without setting a session id again, since the port change kept it.
  C().StartConnectionThread();
  FinishConnectionThread();
  ASSERT_TRUE(Connected());
  // A fresh baseline: the port change above came after disposed_ was taken, so the old value could
  // no longer show what put_UseSSL does.
  const int disposed = Client0()->Disposed;
  C().put_UseSSL(false);  // unchanged, still closes
  EXPECT_FALSE(Connected());
  EXPECT_GT(Client0()->Disposed, disposed);
  C().put_UseSSL(true);
  EXPECT_TRUE(C().get_UseSSL());
}

// The first call names the current user and keeps everything. The second differs in one capital
// letter and gets the teardown of a new user, node table included.
TEST_F(SettingsTest, AUserDifferingOnlyInLetterCaseIsAnotherUser) {
  C().put_User(u"anna");
  EXPECT_TRUE(Connected());
  EXPECT_STREQ(C().GetSessionId(), "S-1");
  C().put_User(u"Anna");
  EXPECT_FALSE(Connected());
  EXPECT_STREQ(C().GetSessionId(), "");
  EXPECT_EQ(NodeTableClears::count, 1);
  EXPECT_EQ(Narrow(C().get_User()), "Anna");
}

TEST_F(SettingsTest, AnEmptyUserClosesButKeepsTheVehicles) {
  // Null is stored as an empty text. As with an empty server, the session goes but the node table
  // is not cleared.
  C().put_User(nullptr);
  EXPECT_EQ(Narrow(C().get_User()), "");
  EXPECT_STREQ(C().GetSessionId(), "");
  EXPECT_FALSE(Connected());
  EXPECT_EQ(NodeTableClears::count, 0);
}

TEST_F(SettingsTest, TextsAreCutToTheirFields) {
  const std::u16string longText(80, u'p');
  C().put_PIN1(longText.c_str());
  // PINs and the user name hold 50 UTF-16 units, while the session id holds 63 bytes of UTF-8.
  EXPECT_EQ(std::u16string(C().get_PIN1()), std::u16string(50, u'p'));
  C().put_PIN2(nullptr);
  EXPECT_EQ(Narrow(C().get_PIN2()), "");
  C().put_SessionId(std::u16string(70, u's').c_str());
  EXPECT_EQ(std::string(C().GetSessionId()), std::string(63, 's'));
  // A cut never leaves half a character: 31 two-byte characters are 62 bytes.
  C().put_SessionId(std::u16string(40, u'\u00e7').c_str());
  // A 32nd character would need 64 bytes, one more than the 63 available, so it is dropped whole.
  EXPECT_EQ(std::string(C().GetSessionId()).size(), 62u);
  WCHAR back[80];
  C().get_SessionId(back, 80);
  EXPECT_EQ(std::u16string(back), std::u16string(31, u'\u00e7'));
  C().put_SessionId(nullptr);
  EXPECT_STREQ(C().GetSessionId(), "");
  EXPECT_TRUE(Connected());  // PINs and the session id only store
  // Comes after the Connected check, because changing the user closes the connection.
  C().put_User(longText.c_str());
  EXPECT_EQ(std::u16string(C().get_User()), std::u16string(50, u'p'));
}

// The lookup goes by the control's address: control_ was registered through screen_ in SetUp,
// while the second source belongs to no screen.
TEST_F(SettingsTest, OnlineIsTrueForAControlWithARegisteredScreen) {
  RecordingEventSource other;
  EXPECT_TRUE(C().get_Online(&control_));
  EXPECT_FALSE(C().get_Online(&other));
  EXPECT_FALSE(C().get_Online(nullptr));
}

}  // namespace
}  // namespace SessionTest

namespace SessionTest {
namespace {

// The setter only stores the choice; the open connection is left as it is.
TEST_F(SettingsTest, ProxyUseIsSwitchedForLaterConnections) {
  C().put_UseProxy(true);
  EXPECT_TRUE(C().get_UseProxy());
  C().put_UseProxy(false);
  EXPECT_FALSE(C().get_UseProxy());
  EXPECT_TRUE(Connected());
}

}  // namespace
}  // namespace SessionTest

namespace SessionTest {
namespace {

// Only the tile requests a reset dropped are told.
class DroppedTiles final : public ITileServices {
 public:
  bool ParseTileKey(const WCHAR*, TileKey*) override { return false; }
  bool IsTileCached(const WCHAR*, int, int, int) override { return false; }
  void CancelTileRequest(const TileKey&) override {}
  void TileDownloadFailed(const TileKey&) override {}
  void TileRequestDropped(const WCHAR* name) override { names.push_back(Narrow(name)); }
  void StoreReceivedTile(const WCHAR*, int, const char*, int) override {}
  void AgeTileCaches(CConnection&) override {}
  void ProcessRoadRouteReply(const char*, int, int) override {}
  // Kept in call order; the tests compare the whole list, so order and duplicates count.
  std::vector<std::string> names;
};

class ClientResetTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    // Installed after the base SetUp, so that names dropped while connecting do not reach the
    // recorder.
    previous_ = SetTileServices(&tiles_);
  }
  void TearDown() override {
    // Restored before the base TearDown and before tiles_ is destroyed, so the global pointer
    // never refers to a dead member.
    SetTileServices(previous_);
    SettingsTest::TearDown();
  }
  DroppedTiles tiles_;
  ITileServices* previous_ = nullptr;
};

// Each setter that resets HTTP client 0 hands the tile requests it dropped back to the map, so
// their tiles are asked for again instead of waiting as started for ever.
TEST_F(ClientResetTest, EveryResetOfClientZeroHandsItsWaitingTileRequestsBack) {
  // The entries run in order on one connection with no reconnect between them, so each must change
  // the value its predecessor left. The port therefore goes up by one, and the last entry picks a
  // name unlike the current one: after the empty user the first character is not 'x', so it sets
  // "x".
  const std::vector<std::pair<const char*, std::function<void(CConnection&)>>> resets = {
      {"UseSSL", [](CConnection& c) { c.put_UseSSL(false); }},
      {"ServerPort", [](CConnection& c) { c.put_ServerPort(c.get_ServerPort() + 1); }},
      {"ServerAddr other", [](CConnection& c) { c.put_ServerAddr(u"other.test"); }},
      {"ServerAddr empty", [](CConnection& c) { c.put_ServerAddr(u""); }},
      {"User empty", [](CConnection& c) { c.put_User(nullptr); }},
      {"User other", [](CConnection& c) { c.put_User(c.get_User()[0] == u'x' ? u"y" : u"x"); }},
  };
  for (const auto& [name, reset] : resets) {
    tiles_.names.clear();
    // Refilled in each round, so the names seen later can only come from this round's reset.
    Client0()->QueuedTileNames = {u"Streets,13,1,2,0", u"Streets,13,1,3,0"};
    const int disposed = Client0()->Disposed;
    reset(C());
    ASSERT_GT(Client0()->Disposed, disposed) << name;
    EXPECT_EQ(tiles_.names, (std::vector<std::string>{"Streets,13,1,2,0", "Streets,13,1,3,0"})) << name;
  }
}

// The same server written another way keeps the session and client 0, but the client is bound to
// the old text and would drop its queue when its next request rebinds it: the tile requests
// waiting there are handed back first, and the request goes to the new text.
TEST_F(ClientResetTest, AServerWrittenAnotherWayHandsBackWhatClientZeroDropsOnRebinding) {
  // Binds client 0 to the text of the current address, which the next line confirms.
  C().SendPacket("U376", Session::kKindDefault, 0, 0, nullptr, false, false);
  ASSERT_EQ(Narrow(Client0()->GetHost()), "10.0.0.1");
  C().put_ServerAddr(u"server.test");  // the same address
  // Filled after the setter, so the name recorded below must come from the rebinding in
  // SendPacket.
  Client0()->QueuedTileNames = {u"Streets,13,1,2,0"};
  EXPECT_TRUE(tiles_.names.empty()) << "nothing is dropped by the setter";
  C().SendPacket("U376", Session::kKindDefault, 0, 0, nullptr, false, false);
  EXPECT_EQ(tiles_.names, std::vector<std::string>{"Streets,13,1,2,0"});
  EXPECT_EQ(transport_.Requests.back().Host, "server.test");
  // Bound to the text it is given, the next request drops nothing.
  tiles_.names.clear();
  Client0()->QueuedTileNames = {u"Streets,13,1,3,0"};
  C().SendPacket("U376", Session::kKindDefault, 0, 0, nullptr, false, false);
  EXPECT_TRUE(tiles_.names.empty());
}

// Each call either repeats a value that resolves to the current one or only stores its text, even
// when the session id really changes.
TEST_F(ClientResetTest, SettersThatKeepClientZeroHandNothingBack) {
  Client0()->QueuedTileNames = {u"Streets,13,1,2,0"};
  C().put_ServerPort(C().get_ServerPort());
  C().put_ServerAddr(u"server.test");
  C().put_PIN1(u"0000");
  C().put_SessionId(u"S-2");
  EXPECT_TRUE(tiles_.names.empty());
}

}  // namespace
}  // namespace SessionTest
