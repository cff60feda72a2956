// A report line's fields go through the record setters into a vehicle of the table; its display
// texts are read back, the display units are switched and the texts are rebuilt.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/boundedtext.h"
#include "core/packetfields.h"
#include "platform/locale/locale.h"
#include "recordfixture.h"
#include "vehicledata/cplog.h"
#include "vehicledata/node.h"
#include "vehicledata/vehicletree.h"

namespace {

class ReportToVehicleTest : public RecordTest {};

std::u16string Str(const CPLOG& r, int member) {
  WCHAR out[1100];
  r.GetStr(out, 1100, member);
  return out;
}

// The fields of a report line in the layout the server sends, applied with the record's setters.
void ApplyLine(char* line, CPLOG& r) {
  char* f[64] = {};
  const int count = SplitFields(f, 64, line, ',');
  ASSERT_GE(count, 27);
  r.Clear();
  r.EventType = EVENTTYPE_EVENT;
  r.SetPacketTypeByCode(f[2]);
  r.SetDateTime(f[3]);
  r.SetLongitude(ParseDoubleText(f[4]));
  r.SetLatitude(ParseDoubleText(f[5]));
  r.SetSpeed(ParseDoubleText(f[6]));
  r.Course = ParseDoubleText(f[7]);
  r.SetOdometer(ParseDoubleText(f[8]), CG::Units.distanceUnit);
  UnescapeField(f[9]);
  Utf8ToWide(r.RegionText, kRegionTextCapacity, f[9]);
  r.SetAltitude(ParseIntText(f[10]));
  r.SetStandstillSeconds(ParseIntText(f[11]));
  r.SetIdlingSeconds(ParseIntText(f[12]));
  r.SetIgnitionSeconds(ParseIntText(f[13]));
  r.SetGpsSatellites(static_cast<short>(ParseIntText(f[14])));
  WCHAR driver[51];
  Utf8ToWide(driver, 51, f[15]);
  r.SetDriverText(driver);
  // Leading parts, building, road, road detail, district, village, postal code, town, city,
  // country, lake or sea; the texts are handed over still escaped.
  const char* parts[kAddressPartCount] = {nullptr, nullptr, nullptr, f[19], nullptr, f[20],
                                          f[21],   f[26],   f[22],   f[23], f[24],   f[25]};
  r.ParsePLOGAddress(nullptr, f[16], f[17], f[18], parts);
  r.MarkReceivedNow();
}

TEST_F(ReportToVehicleTest, TextsOfAReportInAVehicleFollowTheUnits) {
  NodeTable table;
  ASSERT_TRUE(table.Reset(2));
  table.Get(0)->VehicleId = u"V0";
  table.Get(1)->VehicleId = u"V1";
  table.Get(1)->LicensePlate = u"06 XYZ 99";
  table.Get(1)->UpdateDisplayName();
  table.BuildNameIndex();

  char line[] =
      "PLOG,V1,C333,20210831120000,32.85,39.92,45,90,1234.5,Depot,850,120,0,3700,9,Ali,Hall\\vA,,,"
      "Main St,Cankaya,Cankaya,Oldtown,Ankara,Turkey,,06100";
  const int index = table.GetNodeIndexA("V1");
  ASSERT_EQ(index, 1);
  CNode& node = *table.Get(index);

  CPLOG report;
  ApplyLine(line, report);
  ASSERT_TRUE(report.HasValidPosition());
  ASSERT_TRUE(node.State.LatestReport.UpdateFrom(report));
  ASSERT_TRUE(node.State.StorePLOG(report));
  node.SetCurrentOdometer(report.Odometer);
  node.SetDailyOdometerStart(0, 1200);
  node.State.UpdateLastCommunication(report.LocalDateTime);

  const CPLOG& latest = node.State.LatestReport;
  EXPECT_EQ(latest.PacketType, PKT_IGNITION_TURNED_ON);
  EXPECT_EQ(std::u16string(table.GetVehicle(index)), u"06 XYZ 99");
  EXPECT_EQ(std::u16string(latest.DisplayTimeText), u"12:00:00 PM");
  EXPECT_EQ(std::u16string(node.State.LastCommunicationText), u"12:00:00 PM");
  EXPECT_EQ(std::u16string(latest.LongitudeText), u"32.850000");
  EXPECT_EQ(std::u16string(latest.SpeedText), u"45");
  EXPECT_EQ(std::u16string(latest.OdometerText), u"1,234.50");
  EXPECT_EQ(std::u16string(node.DailyDistanceText), u"34.50");
  EXPECT_EQ(std::u16string(latest.AltitudeText), u"850");
  EXPECT_EQ(std::u16string(latest.StandstillText), u"2 min");
  EXPECT_EQ(std::u16string(latest.IdlingText), u"");
  EXPECT_EQ(std::u16string(latest.IgnitionText), u"1 hr 1 min");
  EXPECT_EQ(std::u16string(table.GetSCDriver(index)), u"Ali");
  EXPECT_EQ(std::u16string(table.GetAddress(index)), u"Depot, Hall,A, Main St, Cankaya, Oldtown, Ankara, Turkey");
  EXPECT_EQ(Str(latest, PF_STR_ADDRESS), u"Depot, Hall,A, Main St, Cankaya, Cankaya, 06100, Oldtown, Ankara, Turkey");
  EXPECT_EQ(node.State.NewestStored, node.State.GetStored(PKT_IGNITION_TURNED_ON));

  // Miles, miles per hour with one decimal, feet, degrees-minutes-seconds.
  CG::Units.distanceUnit = DISTANCE_UNIT_MILE;
  CG::Units.speedUnit = SPEED_UNIT_MILE_PER_H;
  CG::Units.speedPrecision = 1;
  CG::Units.altitudeUnit = DISTANCE_UNIT_FEET;
  CG::Units.coordinateFormat = CDF_DEGREE_MINUTE_SECOND;
  for (CPLOG* r : {&node.State.LatestReport, node.State.PerType[PKT_IGNITION_TURNED_ON].get()}) {
    r->FormatSpeed();
    r->FormatOdometer(CG::Units.distanceUnit);
  }
  node.FormatDailyDistance(CG::Units.distanceUnit);
  EXPECT_EQ(std::u16string(latest.SpeedText), u"28.0");
  EXPECT_EQ(std::u16string(latest.OdometerText), u"767.08");
  EXPECT_EQ(std::u16string(node.State.GetStored(PKT_IGNITION_TURNED_ON)->SpeedText), u"28.0");
  EXPECT_EQ(std::u16string(node.DailyDistanceText), u"21.44");  // 34.5 / 1.609344

  // The next report of the vehicle is formatted in the new units from the start.
  char next[] =
      "PLOG,V1,C334,20210831121000,32.5,39.75,0,0,1240,,850,0,0,0,7,,,,,Main St,,,,,,,";
  ApplyLine(next, report);
  ASSERT_TRUE(node.State.LatestReport.UpdateFrom(report));
  EXPECT_EQ(std::u16string(latest.LongitudeText), u"032\u00ba 30' 00\"");
  EXPECT_EQ(std::u16string(latest.LatitudeText), u"039\u00ba 45' 00\"");
  EXPECT_EQ(std::u16string(latest.AltitudeText), u"2,789");  // 850 m in feet
  EXPECT_EQ(std::u16string(latest.SpeedText), u"0.0");
  EXPECT_EQ(std::u16string(table.GetAddress(index)), u"Main St");
  EXPECT_EQ(std::u16string(table.GetSCDriver(index)), u"");
}

}  // namespace
