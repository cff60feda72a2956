// The session members through IDispatch: what StartSession accepts, the write-only PINs, the
// server address, the password change request, packet injection and the version comparison.
#include <cstring>

#include "control/memberconventions.h"
#include "core/texttable.h"
#include "memberstest.h"

namespace MembersTest {
namespace {

class SessionMembersTest : public MembersFixture {};

TEST_F(SessionMembersTest, StartSessionStoresNothingForAnInvalidArgument) {
  struct Case {
    const char16_t* server;
    LONG port;
    const char16_t* user;
    const char16_t* pin1;
  } invalid[] = {{u"10.0.0.1", 0, u"anna", u"1"},
                 {u"10.0.0.1", 65536, u"anna", u"1"},
                 {u"", 4530, u"anna", u"1"},
                 {u"10.0.0.1", 4530, u"", u"1"},
                 {u"10.0.0.1", 4530, u"anna", u""}};
  for (const Case& c : invalid) {
    Call(u"StartSession", {Variant::Text(c.server), Variant::I4(c.port), Variant::Text(c.user),
                           Variant::Text(c.pin1), Variant::Text(u"2"), Variant::Bool(false)});
    EXPECT_EQ(C().GetServerHost()[0], 0);
    EXPECT_EQ(C().get_User()[0], 0);
    EXPECT_TRUE(transport_.Requests.empty());
  }
  // An empty PIN2 is accepted: everything is stored and the session starts.
  Call(u"StartSession", {Variant::Text(u"10.0.0.1"), Variant::I4(4531), Variant::Text(u"anna"),
                         Variant::Text(u"1234"), Variant::Text(u""), Variant::Bool(false)});
  EXPECT_EQ(Text(Get(u"ServerAddr")), u"10.0.0.1");
  EXPECT_EQ(Get(u"ServerPort").lVal, 4531);
  EXPECT_EQ(Text(Get(u"User")), u"anna");
  ASSERT_FALSE(transport_.Requests.empty());
  EXPECT_EQ(Packets().front(), "U452");
}

TEST_F(SessionMembersTest, PinsAreWriteOnlyAndKeptToFiftyCharacters) {
  const std::u16string sixty(60, u'7');
  Put(u"PIN1", Variant::Text(sixty));
  Put(u"PIN2", Variant::Text(u"secret"));
  EXPECT_TRUE(IsNull(Get(u"PIN1")));
  EXPECT_TRUE(IsNull(Get(u"PIN2")));
  EXPECT_EQ(std::u16string(C().get_PIN1()), sixty.substr(0, 50));
  // A shorter PIN leaves nothing of the longer one behind.
  Put(u"PIN1", Variant::Text(u"12"));
  const WCHAR* stored = C().get_PIN1();
  for (int i = 2; i < Session::kPinCapacity; ++i) EXPECT_EQ(stored[i], 0) << i;
}

TEST_F(SessionMembersTest, ServerAddressReadsAsTheResolvedAddress) {
  Put(u"ServerAddr", Variant::Text(u"server.test"));
  EXPECT_EQ(Text(Get(u"ServerAddr")), u"10.0.0.1");
  Put(u"ServerPort", Variant::I4(0x10000 + 80));
  EXPECT_EQ(Get(u"ServerPort").lVal, 80);  // the low 16 bits
  Put(u"SessionId", Variant::Text(u"abc"));
  EXPECT_EQ(Text(Get(u"SessionId")), u"abc");
  Call(u"StopSession", {});
  EXPECT_EQ(Text(Get(u"SessionId")), u"");
  EXPECT_EQ(Get(u"Online").boolVal, VARIANT_FALSE);
}

TEST_F(SessionMembersTest, ChangePasswordSendsEscapedPinsAndAnEmptyRequest) {
  Call(u"ChangePassword", {Variant::NullText(), Variant::NullText()});
  Call(u"ChangePassword", {Variant::Text(u"a,b"), Variant::Text(u"c")});
  ASSERT_EQ(Packets().size(), 2u);
  EXPECT_EQ(Packets()[0], "U497,");
  EXPECT_EQ(Packets()[1], "U497,a\\vb,c");
  EXPECT_TRUE(transport_.Requests[1].Request.Post) << "new PINs never go in a URL";
}

TEST_F(SessionMembersTest, ProcessPacketFeedsLongLinesWhole) {
  Line("C458,2,V1,P1");
  std::string tail(4980, 'x');
  std::u16string line = u"PLOG,V1,MARK,20210831120000,32.85,39.92,45,90,";
  line.append(tail.begin(), tail.end());
  ASSERT_GT(line.size(), 1023u);
  Call(u"ProcessPacket", {Variant::Text(line)});
  EXPECT_DOUBLE_EQ(Call(u"GetLongitudeX", {Variant::I4(0)}).dblVal, 32.85);
  Call(u"ProcessPacket", {Variant::NullText()});  // nothing
}

TEST_F(SessionMembersTest, VersionComparisonByParts) {
  struct Case {
    const char16_t* version;
    bool greater;
  } cases[] = {{u"1.1.4.111", true},  {u"2,0,0,0", true},   {u"1.2.0.0", true},    {u"1.1.4.110", false},
               {u"1.0.9.0", false},   {u"1.1.3.999", false}, {u"1.1.4", false},     {u"1.1.4.11a", false},
               {u"1..4.111", false},  {u"", false},          {u"1.1.4.111.1", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(Call(u"IsVersionGreater", {Variant::Text(c.version)}).boolVal, c.greater ? VARIANT_TRUE : VARIANT_FALSE)
        << SessionTest::Narrow(c.version);
  }
}

TEST_F(SessionMembersTest, LanguageLocaleAndTextOverrides) {
  Put(u"UserLanguage", Variant::I4(1));
  EXPECT_EQ(Get(u"UserLanguage").lVal, 1);
  Put(u"Locale", Variant::Text(u"tr-TR-long"));
  EXPECT_EQ(Text(Get(u"Locale")), u"tr-TR-l");
  Put(u"Locale", Variant::NullText());
  EXPECT_EQ(Text(Get(u"Locale")), u"");

  const WCHAR* name = kTextRows[5].Name;
  std::u16string upper(name);
  for (auto& c : upper) c = c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
  Call(u"SetLangString", {Variant::Text(upper), Variant::Text(u"Overridden")});
  EXPECT_EQ(std::u16string(TextLookup(1, 5)), u"Overridden");
  Call(u"SetLangString", {Variant::Text(u"NO_SUCH_KEY_NAME"), Variant::Text(u"x")});  // nothing
  Put(u"UserLanguage", Variant::I4(0));
}

TEST(MemberConventionsTest, RequestLinesRefuseIdsThatStartAnotherField) {
  EXPECT_TRUE(Members::IsRequestSafeNodeId(u"V1", u"test"));
  for (const char16_t* id : {u"", u"V1,U497", u"V1\r\nU452", u"V1\n"}) {
    EXPECT_FALSE(Members::IsRequestSafeNodeId(id, u"test")) << SessionTest::Narrow(id);
  }
  EXPECT_FALSE(Members::IsRequestSafeNodeId(nullptr, u"test"));
}

}  // namespace
}  // namespace MembersTest
