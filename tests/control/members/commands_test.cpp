// The vehicle command members through IDispatch: the exact request line of each, what makes a
// member send nothing, the odometer calibration's answers, and the line rules (ids that would
// start another field, escaped free texts, an over-long line that shortens only its free text).
#include <string>

#include "memberstest.h"

namespace MembersTest {
namespace {

class CommandMembersTest : public MembersFixture {
 protected:
  Variant Calibrate(const char16_t* start, const char16_t* startKm, const char16_t* end, const char16_t* endKm,
                    bool set = true) {
    return Call(u"OdoCountCalibration", {Variant::Text(u"V1"), Variant::Text(start), Variant::Text(startKm),
                                         Variant::Text(end), Variant::Text(endKm), Variant::Bool(set)});
  }
};

TEST_F(CommandMembersTest, EachMemberSendsItsRequestLine) {
  Call(u"SendDispTextMessage", {Variant::Text(u"V1"), Variant::Text(u"Stop, now"), Variant::Text(u""),
                                Variant::Text(u""), Variant::Text(u"")});
  Call(u"SendDispTextMessage", {Variant::Text(u"V1"), Variant::Text(u"Go"), Variant::Text(u"Yes"),
                                Variant::Text(u"No\r\n"), Variant::Text(u"a\\b")});
  Call(u"SendDispMenu", {Variant::Text(u"V1"), Variant::I8(-42)});
  Call(u"CallRequest", {Variant::Text(u"V1"), Variant::Text(u"+90 555")});
  Call(u"OdoCountRequest", {Variant::Text(u"V1")});
  Call(u"GetCurrentLocation", {Variant::Text(u"V1")});
  Call(u"BlockFuel", {Variant::Text(u"V1")});
  Call(u"UnblockFuel", {Variant::Text(u"V1")});
  Call(u"GetFuelBlockageState", {Variant::Text(u"V1")});
  Call(u"SetEmailAddr", {Variant::NullText()});
  Call(u"SetEmailAddr", {Variant::Text(u"a,b@x.test")});
  Call(u"GetEmailAddr", {});
  Call(u"SendPacketToUser", {Variant::Text(u"ayşe"), Variant::Text(u"l1\r\nl2,x")});
  Call(u"SendPacketToUserGroup", {Variant::Text(u"all\nof,us")});
  const std::vector<std::string> expected = {
      "DISN,V1,0,YES,,,,Stop\\v now",
      "DISN,V1,0,YES,Yes,No\\r,a\\bb,Go",
      "U424,V1,-42",
      "CALR,V1,+90 555",
      "U358,V1",
      "U466,V1",
      "U495,V1",
      "U496,V1",
      "U499,V1",
      "U505,",
      "U505,a\\vb@x.test",
      "U506",
      "U598,ay\xC5\x9F" "e,l1\\rl2\\vx",
      "U599,all\\rof\\vus",
  };
  EXPECT_EQ(Packets(), expected);
  ASSERT_EQ(transport_.Requests.size(), expected.size());
  EXPECT_TRUE(transport_.Requests[12].Request.Post) << "packets to users go as a POST";
  EXPECT_TRUE(transport_.Requests[13].Request.Post);
}

TEST_F(CommandMembersTest, MissingArgumentsAndUnsafeIdsSendNothing) {
  Call(u"SendDispTextMessage", {Variant::Text(u"V1"), Variant::Text(u""), Variant::Text(u"a"), Variant::Text(u"b"),
                                Variant::Text(u"c")});
  Call(u"SendDispTextMessage", {Variant::NullText(), Variant::Text(u"m"), Variant::Text(u""), Variant::Text(u""),
                                Variant::Text(u"")});
  Call(u"CallRequest", {Variant::Text(u"V1"), Variant::Text(u"")});
  Call(u"SendPacketToUser", {Variant::Text(u""), Variant::Text(u"p")});
  Call(u"SendPacketToUser", {Variant::Text(u"u"), Variant::NullText()});
  Call(u"SendPacketToUserGroup", {Variant::Text(u"")});
  // An id with a comma or a line break would start another field or another request.
  for (const char16_t* id : {u"V1,U497", u"V1\r\nU452", u""}) {
    for (const char16_t* member : {u"OdoCountRequest", u"GetCurrentLocation", u"BlockFuel", u"UnblockFuel",
                                   u"GetFuelBlockageState"}) {
      Call(member, {Variant::Text(id)});
    }
    Call(u"SendDispMenu", {Variant::Text(id), Variant::I8(1)});
    Call(u"CallRequest", {Variant::Text(id), Variant::Text(u"1")});
  }
  EXPECT_TRUE(Packets().empty());
}

TEST_F(CommandMembersTest, OdometerCalibrationAnswers) {
  struct Case {
    const char16_t* start;
    const char16_t* startKm;
    const char16_t* end;
    const char16_t* endKm;
    LONG answer;
  } cases[] = {
      {u"100", u"12,5", u"200", u"20", 0},   {u"100", u"12.5", u"100", u"20", 2},  // counts must rise
      {u"100", u"12.5", u"200", u"0", 2},    {u"100", u"12.5", u"200", u"", 1},
      {u"1a0", u"12.5", u"200", u"20", 2},   {u"100", u"20", u"200", u"12.5", 2},  // km must rise
      {u"100", u"-1", u"200", u"20", 2},     {u"99999999999999999999", u"1", u"200", u"20", 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Calibrate(c.start, c.startKm, c.end, c.endKm).lVal, c.answer)
        << SessionTest::Narrow(c.start) << " " << SessionTest::Narrow(c.startKm);
  }
  Calibrate(u"0007", u"1", u"8", u"2.25", false);
  ASSERT_EQ(Packets().size(), 2u);
  EXPECT_EQ(Packets()[0], "U356,V1,100,12.500000,200,20.000000,1");
  EXPECT_EQ(Packets()[1], "U356,V1,7,1.000000,8,2.250000,0");
  // An id that is not request-safe is an invalid value.
  EXPECT_EQ(Call(u"OdoCountCalibration", {Variant::Text(u"V,1"), Variant::Text(u"1"), Variant::Text(u"1"),
                                          Variant::Text(u"2"), Variant::Text(u"2"), Variant::Bool(true)})
                .lVal,
            2);
  EXPECT_EQ(Packets().size(), 2u);
}

TEST_F(CommandMembersTest, ImageNameIsStoredAndSent) {
  Line("C458,2,V1,P1");
  Call(u"SetImageName", {Variant::I4(0), Variant::Text(u"truck,red")});
  EXPECT_EQ(Text(Call(u"GetImageName", {Variant::I4(0)})), u"truck,red");
  Call(u"SetImageName", {Variant::I4(0), Variant::NullText()});
  EXPECT_EQ(Text(Call(u"GetImageName", {Variant::I4(0)})), u"");
  const LONG count = Get(u"NodeCount").lVal;
  Call(u"SetImageName", {Variant::I4(count), Variant::Text(u"x")});  // past the node table: nothing
  Call(u"SetImageName", {Variant::I4(-1), Variant::Text(u"x")});
  const std::vector<std::string> expected = {"U367,V1,truck\\vred", "U367,V1,"};
  EXPECT_EQ(Packets(), expected);
}

TEST_F(CommandMembersTest, AnOverlongLineShortensOnlyItsFreeText) {
  const std::u16string node(200, u'N');
  const std::u16string message(300, u',');  // every comma doubles when escaped
  Call(u"SendDispTextMessage", {Variant::Text(node), Variant::Text(message), Variant::Text(u"r1"),
                                Variant::Text(u"r2"), Variant::Text(u"r3")});
  ASSERT_EQ(Packets().size(), 1u);
  const std::string line = Packets()[0];
  const std::string fixed = "DISN," + std::string(200, 'N') + ",0,YES,r1,r2,r3,";
  ASSERT_EQ(line.compare(0, fixed.size(), fixed), 0) << line;
  const std::string text = line.substr(fixed.size());
  EXPECT_LE(line.size(), 511u);
  EXPECT_EQ(text.size() % 2, 0u) << "no escape is cut in half";
  for (size_t i = 0; i < text.size(); i += 2) EXPECT_EQ(text.substr(i, 2), "\\v");

  // A multi-byte image name is cut at a whole character.
  Line("C458,2," + std::string(250, 'V') + ",P1");
  Call(u"SetImageName", {Variant::I4(0), Variant::Text(std::u16string(100, u'ş'))});
  ASSERT_EQ(Packets().size(), 2u);
  const std::string image = Packets()[1].substr(5 + 250 + 1);
  EXPECT_EQ(image.size(), 42u);  // 299 - 257 bytes, an even count of two-byte characters
}

}  // namespace
}  // namespace MembersTest
