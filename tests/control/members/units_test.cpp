// The number, distance, formatter, alarm-sound and alarm-type members through IDispatch.
#include <cmath>

#include "core/units.h"
#include "memberstest.h"
#include "session/alarmservices.h"

namespace MembersTest {
namespace {

class UnitMembersTest : public MembersFixture {
 protected:
  bool IsDouble(const char16_t* text) {
    return Call(u"IsDouble", {text ? Variant::Text(text) : Variant::NullText()}).boolVal == VARIANT_TRUE;
  }
  double Distance(double x1, double y1, double x2, double y2) {
    return Call(u"Distance", {Variant::R8(x1), Variant::R8(y1), Variant::R8(x2), Variant::R8(y2)}).dblVal;
  }
};

TEST_F(UnitMembersTest, IsDoubleAcceptsOneSeparatorNotFirst) {
  struct Case {
    const char16_t* text;
    bool answer;
  } cases[] = {{u"12.5", true},   {u"12,5", true},  {u"1,234.5", false}, {u".5", false}, {u"1e5", false},
               {u"-3", true},     {u"-", true},     {u"", false},        {u"--3", false}, {u"3-", false},
               {u"-.5", false},   {u"7", true},     {u" 7", false}};
  for (const Case& c : cases) EXPECT_EQ(IsDouble(c.text), c.answer) << SessionTest::Narrow(c.text);
  EXPECT_FALSE(IsDouble(nullptr));
  EXPECT_DOUBLE_EQ(Call(u"ToDouble", {Variant::Text(u"12,5")}).dblVal, 12.5);
  EXPECT_DOUBLE_EQ(Call(u"ToDouble", {Variant::Text(u"abc")}).dblVal, 0);
  EXPECT_DOUBLE_EQ(Call(u"ToDouble", {Variant::NullText()}).dblVal, 0);
}

TEST_F(UnitMembersTest, DistanceOverTheWholeSphere) {
  EXPECT_EQ(Distance(32.8, 39.9, 32.8, 39.9), 0);
  EXPECT_NEAR(Distance(30, 40, 30, 41), 111200, 100);
  const double half = Distance(0, 0, 180, 0);
  EXPECT_NEAR(half, 20016000, 2000);
  // Past a quarter of the globe the distance keeps growing with the angle.
  double previous = 0;
  for (int longitude = 30; longitude <= 180; longitude += 30) {
    const double d = Distance(0, 0, longitude, 0);
    EXPECT_GT(d, previous) << longitude;
    previous = d;
  }
}

TEST_F(UnitMembersTest, AlarmTypesAndTheSound) {
  auto type = [&](LONG pkt) { return Call(u"GetAlarmSoundType", {Variant::I4(pkt)}).lVal; };
  Call(u"SetAlarmSoundType", {Variant::I4(1), Variant::I4(0)});  // the location mark
  EXPECT_EQ(type(1), 2) << "the location mark never sounds";
  EXPECT_EQ(type(0), 2);
  EXPECT_EQ(type(385), 2);
  Call(u"SetAlarmSoundType", {Variant::I4(7), Variant::I4(1)});
  EXPECT_EQ(type(7), 1);
  Call(u"SetAlarmSoundTypeForAllAlarms", {Variant::I4(0)});
  int information = -1;
  for (int t = 2; t <= 384 && information < 0; ++t) {
    if (PacketTypeTable::kRows[t].Information != 0) information = t;
  }
  ASSERT_GT(information, 0);
  Call(u"SetAlarmSoundType", {Variant::I4(information), Variant::I4(2)});
  Call(u"SetAlarmSoundTypeForAllAlarms", {Variant::I4(1)});
  EXPECT_EQ(type(information), 2) << "information types keep theirs";
  EXPECT_EQ(type(7), 1);

  RecordingAlarmServices sound;
  IAlarmServices* previous = SetAlarmServices(&sound);
  Call(u"PlayAlarmSound", {});
  Call(u"StopAlarmSound", {});
  SetAlarmServices(previous);
  ASSERT_EQ(sound.Entries.size(), 2u);
  EXPECT_EQ(sound.Entries[0].What, RecordingAlarmServices::Kind::kSoundOnce);
  EXPECT_EQ(sound.Entries[1].What, RecordingAlarmServices::Kind::kStop);
}

TEST_F(UnitMembersTest, FormattersFollowTheUnits) {
  EXPECT_EQ(Text(Call(u"GetDistanceString", {Variant::R8(0), Variant::I4(2), Variant::Bool(true)})), u"");
  EXPECT_EQ(Text(Call(u"GetSpeedString", {Variant::R8(-1), Variant::I4(0), Variant::Bool(false)})), u"-");
  EXPECT_EQ(Text(Call(u"GetTemperatureString", {Variant::R8(-10000), Variant::I4(0), Variant::Bool(true)})), u"-");
  EXPECT_FALSE(Text(Call(u"GetDurationString", {Variant::I4(3661)})).empty());
  EXPECT_FALSE(Text(Call(u"GetCoordinateString", {Variant::R8(32.5), Variant::R8(39.5)})).empty());
  EXPECT_EQ(Text(Call(u"GetLatitudeYString", {Variant::R8(1000), Variant::Bool(true)})), u"");
}

}  // namespace
}  // namespace MembersTest
