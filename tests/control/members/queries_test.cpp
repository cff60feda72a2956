// The vehicle and packet-type queries through IDispatch: defaults outside the table, the report
// fields by packet type, the age flags, the packet-type options and the two text lists.
#include "core/global.h"
#include "memberstest.h"

namespace MembersTest {
namespace {


class QueryMembersTest : public MembersFixture {
 protected:
  void SetUp() override {
    MembersFixture::SetUp();
    Line("C458,2,V1,P1,V2,P2");
    Line("PLOG,V1,MARK,20210831120000,32.85,39.92,45,90");
  }
};

TEST_F(QueryMembersTest, OutsideTheTableEveryQueryGivesItsDefault) {
  EXPECT_EQ(Get(u"NodeCount").lVal, 3);  // the definitions keep an empty last record
  EXPECT_EQ(Call(u"GetNodeIndex", {Variant::Text(u"V2")}).lVal, 1);
  EXPECT_EQ(Call(u"GetNodeIndex", {Variant::Text(u"V9")}).lVal, -1);
  EXPECT_EQ(Call(u"GetNodeIndexByVehicle", {Variant::Text(u"P2")}).lVal, 1);
  EXPECT_EQ(Call(u"GetNodeIndexByVehicle", {Variant::Text(u"")}).lVal, -1);
  for (LONG index : {-1, 3}) {
    SCOPED_TRACE(index);
    for (const char16_t* member : {u"GetNode", u"GetVehicle", u"GetLicensePlate", u"GetVehicleGSMNo",
                                   u"GetImageName", u"GetLocalDateTimeString", u"GetAddress"}) {
      EXPECT_TRUE(IsNull(Call(member, {Variant::I4(index)}))) << SessionTest::Narrow(member);
    }
    for (const char16_t* member : {u"GetLongitudeX", u"GetLatitudeY", u"GetSpeed", u"GetCourse"}) {
      EXPECT_EQ(Call(member, {Variant::I4(index)}).dblVal, -10000) << SessionTest::Narrow(member);
    }
    EXPECT_EQ(Call(u"GetPLOGStr", {Variant::I4(index), Variant::I4(1), Variant::I4(PF_STR_NODE)}).bstrVal[0], 0);
    EXPECT_EQ(Call(u"GetPLOGInt", {Variant::I4(index), Variant::I4(1), Variant::I4(PF_INT_NODEINDEX)}).lVal, -10000);
    EXPECT_FALSE(Call(u"GetUseOdoCount", {Variant::I4(index)}).boolVal);
    EXPECT_FALSE(Call(u"IsGPSError", {Variant::I4(index)}).boolVal);
  }
  // A vehicle that never reported.
  EXPECT_EQ(Call(u"GetLongitudeX", {Variant::I4(1)}).dblVal, -10000);
  EXPECT_TRUE(IsNull(Call(u"GetLocalDateTimeString", {Variant::I4(1)})));
  EXPECT_EQ(Text(Call(u"GetNode", {Variant::I4(1)})), u"V2");
  EXPECT_EQ(Get(u"NodeType", {Variant::I4(1)}).lVal, -1);
}

TEST_F(QueryMembersTest, ReportFieldsByPacketType) {
  EXPECT_DOUBLE_EQ(Call(u"GetLongitudeX", {Variant::I4(0)}).dblVal, 32.85);
  EXPECT_DOUBLE_EQ(Call(u"GetSpeed", {Variant::I4(0)}).dblVal, 45);
  // Type 1 is the latest report of any type; a type that never arrived has nothing.
  EXPECT_DOUBLE_EQ(Call(u"GetPLOGDbl", {Variant::I4(0), Variant::I4(1), Variant::I4(PF_DBL_LATITUDE_Y)}).dblVal,
                   39.92);
  EXPECT_EQ(Call(u"GetPLOGDbl", {Variant::I4(0), Variant::I4(PKT_EMERGENCY), Variant::I4(PF_DBL_SPEED)}).dblVal,
            -10000);
  EXPECT_EQ(Call(u"GetPLOGDbl", {Variant::I4(0), Variant::I4(1), Variant::I4(99)}).dblVal, -10000);
  EXPECT_EQ(Call(u"GetPLOGInt", {Variant::I4(0), Variant::I4(1), Variant::I4(PF_INT_PKTTYPE)}).lVal,
            PKT_LOCATION_MARK);
  EXPECT_EQ(Call(u"GetPLOGInt", {Variant::I4(0), Variant::I4(1), Variant::I4(PF_INT_NODEINDEX)}).lVal, 0);
  EXPECT_EQ(Call(u"GetPLOGInt", {Variant::I4(0), Variant::I4(1), Variant::I4(PF_INT_LOCALDATETIME_YEAR)}).lVal, 2021);
  EXPECT_EQ(Call(u"GetPLOGInt", {Variant::I4(0), Variant::I4(1), Variant::I4(PF_INT_GMTDATETIME_YEAR)}).lVal, -10000);
  // The vehicle id comes without a report of that type; an empty text for a field it lacks.
  EXPECT_EQ(Text(Call(u"GetPLOGStr", {Variant::I4(1), Variant::I4(PKT_EMERGENCY), Variant::I4(PF_STR_NODE)})), u"V2");
  Variant empty = Call(u"GetPLOGStr", {Variant::I4(0), Variant::I4(PKT_EMERGENCY), Variant::I4(PF_STR_ROAD)});
  EXPECT_FALSE(IsNull(empty));
  EXPECT_EQ(Text(empty), u"");
  EXPECT_FALSE(Text(Call(u"GetPLOGStr", {Variant::I4(0), Variant::I4(1), Variant::I4(PF_STR_LOCALDATETIME_STRING_FULL)}))
                   .empty());
}

// A temperature report of V2 with address parts and a temperature (field 32).
std::string TemperatureReport() {
  std::vector<std::string> f(37);
  f[0] = "PLOG";
  f[1] = "V2";
  f[2] = "C510";
  f[3] = "20210831121500";
  f[4] = "32.5";
  f[5] = "39.5";
  f[6] = "30";
  f[7] = "180";
  f[19] = "Main road";
  f[23] = "Ankara";
  f[32] = "4.5";
  std::string line;
  for (std::size_t i = 0; i < f.size(); ++i) line += (i ? "," : "") + f[i];
  return line;
}

TEST_F(QueryMembersTest, FieldsOfAStoredReportByType) {
  Line(TemperatureReport());
  const LONG v2 = 1;
  const auto str = [&](int type, int field) {
    return Text(Call(u"GetPLOGStr", {Variant::I4(v2), Variant::I4(type), Variant::I4(field)}));
  };
  const auto dbl = [&](int type, int field) {
    return Call(u"GetPLOGDbl", {Variant::I4(v2), Variant::I4(type), Variant::I4(field)}).dblVal;
  };
  EXPECT_EQ(str(PKT_TEMPERATURE_SENSOR_1, PF_STR_ROAD), u"Main road");
  EXPECT_EQ(str(PKT_TEMPERATURE_SENSOR_1, PF_STR_CITY), u"Ankara");
  EXPECT_EQ(str(PKT_TEMPERATURE_SENSOR_1, PF_STR_ADDRESS), u"Main road, Ankara");
  EXPECT_EQ(str(PKT_TEMPERATURE_SENSOR_1, PF_STR_GMTDATETIME_STRING_FULL), u"");
  EXPECT_DOUBLE_EQ(dbl(PKT_TEMPERATURE_SENSOR_1, PF_DBL_TEMPERATURE), 4.5);
  EXPECT_DOUBLE_EQ(dbl(PKT_LOCATION_MARK, PF_DBL_COURSE), 180);
  EXPECT_EQ(Call(u"GetPLOGInt", {Variant::I4(v2), Variant::I4(PKT_TEMPERATURE_SENSOR_1),
                                 Variant::I4(PF_INT_LOCALDATETIME_MINUTE)}).lVal, 15);
  EXPECT_EQ(Call(u"GetPLOGInt", {Variant::I4(v2), Variant::I4(PKT_TEMPERATURE_SENSOR_1),
                                 Variant::I4(PF_INT_RH_DURATION_IN_SECONDS)}).lVal, -10000);
  // The class's further operations read the same stored report.
  DOUBLE temperature = 0;
  control_.GetNodeSensorTemperature(v2, 1, &temperature);
  EXPECT_DOUBLE_EQ(temperature, 4.5);
  control_.GetNodeSensorTemperature(v2, 2, &temperature);
  EXPECT_EQ(temperature, -10000);
  LONG eventType = -1;
  control_.GetNodeEventType(v2, &eventType);
  EXPECT_EQ(eventType, 0);
}

TEST_F(QueryMembersTest, AgeFlagsNeedAValidPosition) {
  CG::SetGpsErrorDurations(60, 120, 0);
  CG::NowSeconds += 90;
  EXPECT_TRUE(Call(u"IsGPSError", {Variant::I4(0)}).boolVal);
  EXPECT_FALSE(Call(u"IsCommunicationError", {Variant::I4(0)}).boolVal);
  CG::NowSeconds += 60;
  EXPECT_TRUE(Call(u"IsCommunicationError", {Variant::I4(0)}).boolVal);
  Line("PLOG,V2,MARK,20210831120000,0,0,45,90");  // at 0,0: no valid position
  CG::NowSeconds += 1000;
  EXPECT_FALSE(Call(u"IsGPSError", {Variant::I4(1)}).boolVal);
  Call(u"SetGPSCommunicationErrorDurations", {Variant::I4(30), Variant::I4(10), Variant::I4(0)});
  EXPECT_EQ(Get(u"GPSErrorDuration").lVal, 30);
  EXPECT_EQ(Get(u"CommunicationErrorDuration").lVal, 30);  // raised to the GPS limit
  CG::SetGpsErrorDurations(1200, 3600, 172800);
}

TEST_F(QueryMembersTest, PacketTypeOptions) {
  EXPECT_EQ(Get(u"PktTypeCount").lVal, 385);
  EXPECT_EQ(Call(u"PktTypeArray", {Variant::I4(0)}).lVal, -1);
  EXPECT_EQ(Call(u"PktTypeArray", {Variant::I4(385)}).lVal, -1);
  Call(u"SetListAlarmPktType", {Variant::I4(PKT_LOCATION_MARK), Variant::Bool(true)});
  EXPECT_EQ(C().GetPktTypeOptions()[PKT_LOCATION_MARK].ListAlarm, 1);
  EXPECT_FALSE(Call(u"IsListAlarmPktType", {Variant::I4(PKT_LOCATION_MARK)}).boolVal);
  Call(u"SetPopupAlarmPktType", {Variant::I4(PKT_EMERGENCY), Variant::Bool(true)});
  EXPECT_TRUE(Call(u"IsPopupAlarmPktType", {Variant::I4(PKT_EMERGENCY)}).boolVal);
  Call(u"SetPopupAlarmPktType", {Variant::I4(0), Variant::Bool(true)});  // outside 1..384
  EXPECT_FALSE(Call(u"IsPopupAlarmPktType", {Variant::I4(0)}).boolVal);
  EXPECT_FALSE(Call(u"IsReportPktType", {Variant::I4(400)}).boolVal);
  EXPECT_EQ(Text(Call(u"GetPktTypeDescription", {Variant::I4(400)})), u"");
  EXPECT_FALSE(Text(Call(u"GetPktTypeDescription", {Variant::I4(PKT_EMERGENCY)})).empty());
}

TEST_F(QueryMembersTest, ListsAndDisplayNames) {
  EXPECT_EQ(Text(Call(u"GetStringList", {Variant::Text(u"nodelist,ignored")})), u"nodelist,P1,0,P2,1");
  EXPECT_EQ(Text(Call(u"GetStringList", {Variant::Text(u"vtree")})), u"vtree");
  EXPECT_TRUE(IsNull(Call(u"GetStringList", {Variant::Text(u"VTREE")})));
  EXPECT_TRUE(IsNull(Call(u"GetStringList", {Variant::NullText()})));
  Put(u"ViewingPreference", Variant::Text(u"Xyz"));
  EXPECT_EQ(Text(Get(u"ViewingPreference")), u"P");
  Put(u"ViewingPreference", Variant::Text(u"N"));
  EXPECT_EQ(Text(Call(u"GetVehicle", {Variant::I4(0)})), u"V1");  // the id
  Put(u"ViewingPreference", Variant::Text(u"P"));
  EXPECT_EQ(Text(Call(u"GetVehicle", {Variant::I4(0)})), u"P1");
}

TEST_F(QueryMembersTest, RadioStatusNamesStopAtThirtyTwo) {
  for (int i = 0; i < 33; ++i) Call(u"AddRadioStatusName", {Variant::I4(i), Variant::Text(u"state")});
  EXPECT_EQ(RadioStatusNames[31].Status, 31);
  int named = 0;
  for (const RadioStatusEntry& entry : RadioStatusNames) named += entry.Name[0] != 0;
  EXPECT_EQ(named, 32);
  for (RadioStatusEntry& entry : RadioStatusNames) entry = {};
}

TEST_F(QueryMembersTest, AUnitChangeRebuildsTheStoredTexts) {
  const CPLOG& latest = GetVehicleTables().Nodes.Get(0)->State.LatestReport;
  const std::u16string kmh(latest.SpeedText);
  Put(u"SpeedUnit", Variant::I4(SPEED_UNIT_MILE_PER_H));
  EXPECT_NE(std::u16string(latest.SpeedText), kmh);
  EXPECT_NE(Text(Get(u"SpeedUnitString")), u"km/h");
  Put(u"SpeedUnit", Variant::I4(SPEED_UNIT_KM_PER_H));
  EXPECT_EQ(std::u16string(latest.SpeedText), kmh);
}

}  // namespace
}  // namespace MembersTest
