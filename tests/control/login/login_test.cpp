/*
 * Drives the login object the way a host does and checks both of its outlets: the requests that
 * reach the transport of the test environment and the events that reach a recording sink. Login
 * makes one object with its sink connected, and LoginTest empties the request list before a test
 * starts. Outgoing calls are checked by the packet text, request kind and object id they leave
 * behind. Incoming traffic is simulated by handing text to the process's connection, which finds
 * the receiver through a single login slot held by the newest object. The connection and the proxy
 * settings outlive a test, so each Login has to be gone before the next test counts on the slot.
 */
#include <gtest/gtest.h>

#include "control/login.h"
#include "support/controlfixture.h"
#include "core/global.h"
#include "mapobjects/sessionbinding.h"
#include "platform/win/window.h"
#include "net/proxysettings.h"
#include "platform/win/module.h"
#include "session/sessiontest.h"
#include "support/recordingsink.h"

namespace {

// Set during static initialisation, before a test body can run. The tests read outgoing requests
// from its transport member.
ControlFixture::Environment* g_environment = ControlFixture::AddEnvironment();

// One login object with a sink attached. Members are destroyed in reverse order, so the event
// connection goes first, then the sink, and the object reference last; reordering them would let
// the connection outlive what it joins.
struct Login {
  Login() {
    // A non-fatal check, because the fatal ASSERT macros return from the function and cannot be
    // used in a constructor.
    EXPECT_EQ(CreateComInstance<CLogin>(ILogin::kIid, object.PutVoid()), S_OK);
    events.Connect(*object.Get(), TypeLib::DIID__ILoginEvents, sink);
  }
  // The downcast holds because the constructor made the object as a CLogin. It gives the tests
  // GetId, which is not called through ILogin here.
  CLogin* Impl() { return static_cast<CLogin*>(object.Get()); }
  ComPtr<ILogin> object;
  RecordingSink sink{TypeLib::DIID__ILoginEvents};
  ControlFixture::EventConnection events;
};

class LoginTest : public ::testing::Test {
 protected:
  // The environment is shared by the whole run, so requests left by an earlier test would upset
  // the size checks.
  void SetUp() override { g_environment->transport.Requests.clear(); }
  // Returns a reference, so a clear() through it empties the transport's own list.
  std::vector<SessionTest::QueuedRequest>& Requests() { return g_environment->transport.Requests; }
};

// Each case spoils one argument: an empty or null server, a port of 0, 70000 or -1 (outside 1 to
// 65535), an empty user, an empty or null first pin. The call still answers S_OK; the refusal is
// told only through the event.
TEST_F(LoginTest, InvalidStartSessionArgumentsRaiseLoginResultOneAndSendNothing) {
  struct Case {
    const char16_t* server;
    LONG port;
    const char16_t* user;
    const char16_t* pin1;
  } cases[] = {
      {u"", 4530, u"anna", u"1"},   {nullptr, 4530, u"anna", u"1"}, {u"10.0.0.1", 0, u"anna", u"1"},
      {u"10.0.0.1", 70000, u"anna", u"1"}, {u"10.0.0.1", -1, u"anna", u"1"}, {u"10.0.0.1", 4530, u"", u"1"},
      {u"10.0.0.1", 4530, u"anna", u""},   {u"10.0.0.1", 4530, u"anna", nullptr},
  };
  for (const Case& c : cases) {
    // A new object for each case, so its sink starts empty and exactly one call can be expected.
    Login login;
    Bstr server(c.server), user(c.user), pin1(c.pin1), pin2(u"");
    EXPECT_EQ(login.object->StartSession(server.Get(), c.port, VARIANT_FALSE, user.Get(), pin1.Get(), pin2.Get(),
                                         VARIANT_FALSE),
              S_OK);
    ASSERT_EQ(login.sink.calls.size(), 1u) << c.port;
    EXPECT_EQ(login.sink.calls[0].dispid, 1);
    EXPECT_EQ(login.sink.calls[0].args[0].lVal, TypeLib::LR_INVALID_PARAMETER);
    // The second argument keeps its string type but holds a null pointer, so a host must test for
    // null before reading it.
    EXPECT_EQ(login.sink.calls[0].args[1].vt, VT_BSTR);
    EXPECT_EQ(login.sink.calls[0].args[1].bstrVal, nullptr);
  }
  // The list is not cleared between cases, so one check after the loop covers all eight.
  EXPECT_TRUE(Requests().empty());
}

// Uses 65535, the highest port a TCP address can have, and a null second pin to show that both are
// accepted.
TEST_F(LoginTest, AValidStartSessionSendsTheLoginBatchWithTheObjectsId) {
  Login login;
  Bstr server(u"10.0.0.1"), user(u"anna"), pin1(u"1234");
  login.object->StartSession(server.Get(), 65535, VARIANT_TRUE, user.Get(), pin1.Get(), nullptr, VARIANT_FALSE);
  EXPECT_TRUE(login.sink.calls.empty());
  ASSERT_EQ(Requests().size(), 1u);
  // Three commands travel in one packet, joined by CR LF with none after the last.
  EXPECT_EQ(Requests()[0].Packet(), "U461\r\nU491\r\nLOGN");
  EXPECT_EQ(Requests()[0].Request.Kind, Session::kKindLogin);
  // The same id comes back in Id1 of a reply, as RouteReply below fills it in.
  EXPECT_EQ(Requests()[0].Request.Id1, login.Impl()->GetId());
  // The arguments end up as settings of the shared connection, not only in the packet.
  EXPECT_EQ(GetConnection()->get_ServerPort(), 65535);
  EXPECT_TRUE(GetConnection()->get_UseSSL());
  EXPECT_EQ(std::u16string(GetConnection()->get_User()), u"anna");
}

// The packet is U508, user, email, language, and the email stays empty when a user name is given.
// Text is escaped so that it cannot split the packet: in the sixth case the comma becomes a
// backslash and v, and the CR LF pair becomes a single backslash and r.
TEST_F(LoginTest, ForgotPasswordRequests) {
  // In the UTF-8 case the expected literal is split before "dem", because a hex escape takes every
  // hex digit that follows and would swallow the d and the e.
  struct Case {
    const char16_t* user;
    const char16_t* email;
    int language;
    const char* sent;  // null: nothing sent
  } cases[] = {
      {u"anna", u"a@b.c", 1, "U508,anna,,1"},           // the user name wins
      {u"", u"a@b.c", 0, "U508,,a@b.c,0"},
      {nullptr, u"a@b.c", 15, "U508,,a@b.c,15"},
      {u"o'brien", u"a@b.c", 1, nullptr},                // an apostrophe stops it
      {u"", u"", 1, nullptr},                             // neither
      {u"a,b\r\nc", nullptr, 2, "U508,a\\vb\\rc,,2"},    // separators escaped
      {u"\u00e7i\u011fdem", nullptr, 0, "U508,\xc3\xa7i\xc4\x9f" "dem,,0"},  // UTF-8
  };
  for (const Case& c : cases) {
    // SetUp runs once per test, not once per case, so the list is emptied here.
    Requests().clear();
    Login login;
    Bstr server(u"10.0.0.1"), user(c.user), email(c.email);
    login.object->ForgotPassword(server.Get(), 4530, VARIANT_FALSE, user.Get(), email.Get(),
                                 static_cast<TypeLib::LANGUAGE_LIST>(c.language));
    if (!c.sent) {
      // The message is evaluated only when the check fails, which means the list has an entry and
      // front() is valid.
      EXPECT_TRUE(Requests().empty()) << Requests().front().Packet();
      continue;
    }
    ASSERT_EQ(Requests().size(), 1u) << c.sent;
    EXPECT_EQ(Requests()[0].Packet(), c.sent);
    EXPECT_EQ(Requests()[0].Request.Kind, Session::kKindForgotPassword);
    EXPECT_TRUE(login.sink.calls.empty());
  }
}

// Calls the packet builder directly, without a login object or a connection.
TEST_F(LoginTest, FieldsAreCutToTheirSizesWithoutADanglingEscape) {
  // 100 characters go in and 79 come out, so the field holds at most 79 bytes.
  std::u16string longName(100, u'x');
  EXPECT_EQ(BuildForgotPasswordRequest(longName.c_str(), nullptr, 0), "U508," + std::string(79, 'x') + ",,0");
  // The escaped comma needs bytes 79 and 80. The y behind it is dropped as well, although one byte
  // would still be free once the backslash is gone.
  std::u16string commas = std::u16string(78, u'x') + u",y";
  // "x"*78 then "\v" does not fit in 79 bytes: the lone backslash is dropped.
  EXPECT_EQ(BuildForgotPasswordRequest(commas.c_str(), nullptr, 0), "U508," + std::string(78, 'x') + ",,0");
}

// The server's answers to a request of the given kind, as the reply routing delivers them.
void RouteReply(std::int32_t kind, std::string body, int id) {
  // The view only points into body, which is this function's own copy and lives until the routing
  // call has returned.
  ReplyView view;
  view.Kind = kind;
  view.Id1 = id;
  view.Body = body.data();
  view.Length = static_cast<int>(body.size());
  GetConnection()->RouteReply(view);
}
void RouteLoginReply(std::string body, int id) { RouteReply(Session::kKindLogin, std::move(body), id); }

TEST_F(LoginTest, LoginRepliesGiveTheirResults) {
  {
    Login login;
    // Three lines arrive in one reply but raise one event: the braces text of the C564 line is
    // kept until LOGN,OK and becomes the second argument.
    RouteLoginReply("SESS,S1\r\nC564,{0D1E2F30-4152-6374-8596-A7B8C9DAEBFC}\r\nLOGN,OK\r\n", login.Impl()->GetId());
    ASSERT_EQ(login.sink.calls.size(), 1u);
    EXPECT_EQ(login.sink.calls[0].args[0].lVal, TypeLib::LR_LOGIN_SUCCESSFUL);
    EXPECT_EQ(std::u16string_view(login.sink.calls[0].args[1].bstrVal), u"{0D1E2F30-4152-6374-8596-A7B8C9DAEBFC}");
  }
  {
    Login login;
    RouteLoginReply("LOGN,NOK\r\n", login.Impl()->GetId());
    ASSERT_EQ(login.sink.calls.size(), 1u);
    EXPECT_EQ(login.sink.calls[0].args[0].lVal, TypeLib::LR_INVALID_SERVER_OR_USERNAME_OR_PASSWORD);
  }
  {
    Login login;
    // A request that never got an answer takes this path instead of the reply routing.
    GetConnection()->OnRequestFailed(Session::kKindLogin, login.Impl()->GetId(), 0, nullptr);
    // The result is looked for only after the message queue has run, unlike the routed replies
    // above, whose events are there when the call returns.
    PumpAvailableMessages();
    ASSERT_EQ(login.sink.calls.size(), 1u);
    EXPECT_EQ(login.sink.calls[0].args[0].lVal, TypeLib::LR_UNABLE_TO_CONNECT_TO_SERVER);
    EXPECT_EQ(login.sink.calls[0].args[1].bstrVal, nullptr);
  }
}

// Unlike StartSession, a null server address does not stop this request.
TEST_F(LoginTest, PasswordSupportIsAskedEvenWithoutAServerAddress) {
  Login login;
  login.object->GetServerPasswordSupportStatus(nullptr, 4530, VARIANT_FALSE);
  ASSERT_EQ(Requests().size(), 1u);
  EXPECT_EQ(Requests()[0].Packet(), "U500");
  EXPECT_EQ(Requests()[0].Request.Kind, Session::kKindPasswordSupport);
}

TEST_F(LoginTest, TheNewestLoginObjectHoldsTheSlotAndAnOlderOneLeavesItAlone) {
  // Held by pointer so that the test can choose the order in which the two objects die.
  auto first = std::make_unique<Login>();
  auto second = std::make_unique<Login>();
  // The slot holds the ILoginEventSink part of the object, so the pointer is converted to that
  // base before comparing.
  EXPECT_EQ(GetConnection()->GetLoginObject(), static_cast<ILoginEventSink*>(second->Impl()));
  EXPECT_NE(first->Impl()->GetId(), second->Impl()->GetId());
  // Destroying the older object must not empty a slot that now belongs to the newer one.
  first.reset();
  ASSERT_EQ(GetConnection()->GetLoginObject(), static_cast<ILoginEventSink*>(second->Impl()));
  GetConnection()->GetLoginObject()->FireLoginResult(0, u"{GUID}");
  ASSERT_EQ(second->sink.calls.size(), 1u);
  EXPECT_EQ(second->sink.calls[0].args[0].lVal, 0);
  EXPECT_EQ(std::u16string_view(second->sink.calls[0].args[1].bstrVal), u"{GUID}");
  // The holder itself does empty the slot on its way out, so no dangling pointer stays in the
  // connection.
  second.reset();
  EXPECT_EQ(GetConnection()->GetLoginObject(), nullptr);
}

// Calls the slot's methods directly and reads back the event ids 3, 2, 4 and 5 in the order of the
// calls.
TEST_F(LoginTest, SessionRepliesBecomeEvents) {
  Login login;
  ILoginEventSink* slot = GetConnection()->GetLoginObject();
  slot->FireServerAddrChanged(u"10.0.0.2", 4531);
  slot->FireUnhandledHttpStatus(503, u"head", u"body");
  slot->FireServerPasswordSupportStatusReply(true);
  slot->FireForgotPasswordReply(false, u"no such user");
  ASSERT_EQ(login.sink.calls.size(), 4u);
  EXPECT_EQ(login.sink.calls[0].dispid, 3);
  EXPECT_EQ(login.sink.calls[1].dispid, 2);
  EXPECT_EQ(login.sink.calls[2].dispid, 4);
  EXPECT_EQ(login.sink.calls[2].args[0].boolVal, VARIANT_TRUE);
  EXPECT_EQ(login.sink.calls[3].dispid, 5);
  EXPECT_EQ(login.sink.calls[3].args[0].boolVal, VARIANT_FALSE);
}

TEST_F(LoginTest, PasswordSupportAndForgottenPinRepliesBecomeEventsOnlyInTheirOwnReplies) {
  // Marks a case that must raise nothing; the events checked here have ids from 1 up.
  constexpr DISPID kNone = 0;
  // The same line is tried in replies of different kinds: C576 counts only in a password-support
  // reply and C599 only in a forgot-password reply. In the description an escaped comma is turned
  // back, so a backslash and v between "no" and "such" reads "no,such user".
  struct Case {
    std::int32_t kind;
    const char* body;
    DISPID raised;
    VARIANT_BOOL flag;
    const char16_t* description;
  } cases[] = {
      {Session::kKindPasswordSupport, "C576,1\r\n", 4, VARIANT_TRUE, nullptr},
      {Session::kKindPasswordSupport, "C576,0\r\n", 4, VARIANT_FALSE, nullptr},
      {Session::kKindPasswordSupport, "C576,01\r\n", 4, VARIANT_FALSE, nullptr},  // the first character decides
      {Session::kKindPasswordSupport, "C576\r\n", kNone, 0, nullptr},            // too short
      {Session::kKindSessionBatch, "C576,1\r\n", kNone, 0, nullptr},             // the session's own question
      {Session::kKindDefault, "C576,1\r\n", kNone, 0, nullptr},
      {Session::kKindForgotPassword, "C599,1,done\r\n", 5, VARIANT_TRUE, u"done"},
      {Session::kKindForgotPassword, "C599,0,no\\vsuch user\r\n", 5, VARIANT_FALSE, u"no,such user"},
      {Session::kKindForgotPassword, "C599,1\r\n", kNone, 0, nullptr},  // no description field
      {Session::kKindPasswordSupport, "C599,1,done\r\n", kNone, 0, nullptr},
      {Session::kKindDefault, "C599,1,done\r\n", kNone, 0, nullptr},
  };
  for (const Case& c : cases) {
    Login login;
    RouteReply(c.kind, c.body, login.Impl()->GetId());
    if (c.raised == kNone) {
      EXPECT_TRUE(login.sink.calls.empty()) << c.body << " in a reply of kind " << c.kind;
      continue;
    }
    ASSERT_EQ(login.sink.calls.size(), 1u) << c.body;
    const RecordingSink::Call& call = login.sink.calls[0];
    EXPECT_EQ(call.dispid, c.raised);
    // A C576 event carries just the flag; a C599 event adds the description.
    ASSERT_EQ(call.args.size(), c.description ? 2u : 1u);
    EXPECT_EQ(call.args[0].vt, VT_BOOL);
    EXPECT_EQ(call.args[0].boolVal, c.flag) << c.body;
    if (c.description) {
      ASSERT_EQ(call.args[1].vt, VT_BSTR);
      EXPECT_EQ(std::u16string_view(call.args[1].bstrVal), c.description);
    }
  }
}

TEST_F(LoginTest, TheSameLinesOnThePushChannelOrWithoutALoginObjectRaiseNothing) {
  Login older;
  auto newer = std::make_unique<Login>();
  for (const char* text : {"C576,1", "C599,1,done"}) {
    // ProcessPacket is given a writable buffer, so the literal is copied into a string first.
    std::string line = text;
    GetConnection()->ProcessPacket(line.data(), true, 0, Session::kKindDefault, 0, 0, nullptr);
  }
  EXPECT_TRUE(newer->sink.calls.empty());
  newer.reset();  // the slot is empty now; the older object does not take it back
  // The reply carries the older object's own id and still reaches nobody, so the slot decides who
  // is told, not the id.
  RouteReply(Session::kKindPasswordSupport, "C576,1\r\n", older.Impl()->GetId());
  RouteReply(Session::kKindForgotPassword, "C599,1,done\r\n", older.Impl()->GetId());
  EXPECT_TRUE(older.sink.calls.empty());
}

TEST_F(LoginTest, MembersAreReachedByNameThroughIDispatch) {
  Login login;
  ComPtr<IDispatch> dispatch = login.object.As<IDispatch>();
  // Written in lower case to show that the lookup ignores case. A string object is used because
  // LPOLESTR points to writable characters.
  std::u16string name = u"startsession";
  LPOLESTR names[] = {name.data()};
  DISPID id = 0;
  ASSERT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
  EXPECT_EQ(id, 1);
  // Arguments reversed: UseProxy first, ServerAddr last.
  Variant args[7];
  // COM expects the last declared argument at index 0, hence the descending indexes. The bad port
  // makes the object answer at once with an event, which proves that the arguments arrived in
  // their places.
  args[6] = Variant::Text(u"10.0.0.1");
  args[5] = Variant::I4(0);  // invalid port
  args[4] = Variant::Bool(false);
  args[3] = Variant::Text(u"anna");
  args[2] = Variant::Text(u"1");
  args[1] = Variant::Text(u"");
  args[0] = Variant::Bool(false);
  DISPPARAMS params{args, nullptr, 7, 0};
  // S_OK although the arguments are refused, as with a direct call.
  EXPECT_EQ(dispatch->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr), S_OK);
  ASSERT_EQ(login.sink.calls.size(), 1u);
  EXPECT_EQ(login.sink.calls[0].args[0].lVal, TypeLib::LR_INVALID_PARAMETER);
}

TEST_F(LoginTest, ProxyCredentialsAreStoredProcessWide) {
  Login login;
  Bstr user(u"proxyuser"), password(u"secret");
  login.object->SetProxyLoginInfo(user.Get(), password.Get());
  char storedUser[64] = {}, storedPassword[64] = {};
  EXPECT_TRUE(ProxySettings::GetLoginInfo(storedUser, storedPassword));
  EXPECT_STREQ(storedUser, "proxyuser");
  EXPECT_STREQ(storedPassword, "secret");
  // The stored credentials do not belong to the Login object and would otherwise stay set for
  // later tests.
  ProxySettings::SetLoginInfo(nullptr, nullptr);
}

}  // namespace
