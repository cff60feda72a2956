// Position reports: the field table, the drops, the effects on the vehicle record.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/texttable.h"
#include "session/positionreports.h"
#include "vehicledata/cplog.h"
#include "vehicletest.h"

namespace {

using VehicleTest::Utf8;

// A report line with the given fields set (the others empty), up to the last one given.
std::string ReportLine(const std::string& code, const std::vector<std::pair<int, std::string>>& set) {
  // Four fields are the fewest a report may have, so a line built from an empty set is still
  // accepted. The caller can replace these defaults by giving their index, as in {2, "C333"}.
  std::vector<std::string> fields(4);
  fields[0] = code;
  fields[1] = "V1";
  fields[2] = "MARK";
  fields[3] = "20210831120000";
  for (const auto& [index, text] : set) {
    // The vector grows to the highest index given and the gaps stay empty, so the pairs may come
    // in any order. For {70, "rest"} it gets 71 fields, and a later {63, ...} fills one of them.
    if (static_cast<int>(fields.size()) <= index) fields.resize(static_cast<std::size_t>(index) + 1);
    fields[static_cast<std::size_t>(index)] = text;
  }
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) line += (i ? "," : "") + fields[i];
  return line;
}

// Tests use Packet where they look at what a line does to the vehicle record, and Parse where the
// CPLOG it fills is enough.
class Reports : public VehicleTest::VehicleFixture {
 protected:
  // Parses without applying; the vehicle's index or -1.
  int Parse(const std::string& line, CPLOG& report) {
    // The parser takes a writable buffer, so it gets a copy and the caller's line stays whole for
    // messages and further use. The copy is gone on return, so whatever a test reads from the
    // report later must be held by the report itself.
    std::string copy = line;
    return ParsePLOGPacket(GetVehicleTables(), report, copy.data());
  }
};

TEST_F(Reports, StoresPositionSpeedAndCourse) {
  DefineVehicles();
  Packet("PLOG,V1,MARK,20210831120000,32.85,39.92,45,90");
  const CPLOG& latest = NodeOf(u"V1").State.LatestReport;
  EXPECT_EQ(latest.Longitude, 32.85);
  EXPECT_EQ(latest.Latitude, 39.92);
  EXPECT_EQ(latest.Speed, 45);
  EXPECT_EQ(latest.Course, 90);
  EXPECT_EQ(latest.PacketType, PKT_LOCATION_MARK);
  EXPECT_EQ(latest.LocalDateTime.wYear, 2021);
  EXPECT_EQ(latest.LocalDateTime.wHour, 12);
}

TEST_F(Reports, ReadsTheFieldTable) {
  DefineVehicles();
  CPLOG r;
  // Each field has its own value, so two mixed-up indexes would show. Some are there for a rule:
  // field 9 writes its comma as the escape \v, since a bare comma would end the field; field 12 is
  // not all digits; field 31 is zero; field 32 is empty; field 42 is negative.
  const std::string line = ReportLine(
      "PLO1", {{4, "32.5"},  {5, "39.5"},   {6, "80"},        {7, "270"},  {8, "1234.5"}, {9, "Zone\\vA"},
               {10, "850"},  {11, "120"},   {12, "x1"},       {13, "60"},  {14, "7"},     {15, "Driver One"},
               {16, "Depot"}, {19, "Main Road"}, {23, "Ankara"}, {27, "Route 5"}, {28, "55"}, {29, "Dep 9"},
               {30, "40.5"}, {31, "0"},     {32, ""},         {33, "61"},  {34, "12.25"}, {35, "7"},
               {36, "Full Address"}, {38, "1500"}, {42, "-3"}, {44, "cell"}, {45, "1.5"}, {46, "12.6"},
               {50, "TAG"}, {51, "TR1"},    {52, "3.5"},      {55, "FF8000"}, {56, "99"}});
  ASSERT_EQ(Parse(line, r), Node(u"V1"));
  EXPECT_EQ(r.EventType, EVENTTYPE_CURRENTVALUE);
  EXPECT_EQ(r.Longitude, 32.5);
  EXPECT_EQ(r.Latitude, 39.5);
  EXPECT_EQ(r.Speed, 80);
  EXPECT_EQ(r.Course, 270);
  EXPECT_EQ(r.Odometer, 1234.5);
  EXPECT_EQ(Utf8(r.RegionText), "Zone,A");
  EXPECT_EQ(r.Altitude, 850);
  EXPECT_EQ(r.StandstillSeconds, 120);
  EXPECT_EQ(r.IdlingSeconds, kNoValue) << "a field that is not all digits is not read";
  EXPECT_EQ(r.IgnitionSeconds, 60);
  EXPECT_EQ(r.GpsSatellites, 7);
  EXPECT_EQ(Utf8(r.GpsSatellitesText), "7");
  EXPECT_EQ(Utf8(r.DriverText), "Driver One");
  EXPECT_EQ(Utf8(r.RouteText), "Route 5");
  EXPECT_EQ(r.ChargePercent, 55);
  EXPECT_EQ(Utf8(r.RouteDepartureText), "Dep 9");
  EXPECT_EQ(r.FuelLevelPercent, 40.5);
  EXPECT_EQ(r.FuelLevelLitre, kNoValueReal) << "only values above 0";
  EXPECT_EQ(r.Temperature, kNoValueReal) << "an empty temperature is no value";
  EXPECT_EQ(r.Humidity, 61);
  EXPECT_EQ(r.LiquidLevelPercent, 12.25);
  EXPECT_EQ(r.StatusCode, 7);
  EXPECT_EQ(Utf8(r.FullAddress), "Full Address");
  EXPECT_EQ(r.EngineSpeed, 1500);
  EXPECT_EQ(r.FuelLevelChange, -3);
  EXPECT_EQ(Utf8(r.CellLocationInfo), "cell");
  EXPECT_EQ(r.LiquidLevelLitre, 1.5);
  EXPECT_EQ(r.PowerLevel, 12.6);
  EXPECT_EQ(Utf8(r.RfidTag), "TAG");
  EXPECT_EQ(Utf8(r.TrailerId), "TR1");
  EXPECT_EQ(r.MixerSpeed, 3.5);
  EXPECT_EQ(Utf8(r.BackgroundColourText), "FF8000");
  EXPECT_EQ(r.PacketValue, 99);
  EXPECT_EQ(r.SecondValue, 99) << "MARK keeps the value as its second value too";
  // The address parts come from separate fields, here 19 for the road and 23 for the city,
  // independently of the full address in field 36.
  EXPECT_EQ(Utf8(r.GetAddressPart(ADDR_ROAD)), "Main Road");
  EXPECT_EQ(Utf8(r.GetAddressPart(ADDR_CITY)), "Ankara");
}

// Every text a report keeps, and the numbers read beside them.
std::vector<std::u16string> TextsOf(const CPLOG& r) {
  std::vector<std::u16string> texts = {r.RegionText,     r.FullAddress, r.RouteText, r.RouteDepartureText,
                                       r.BackgroundColourText, r.DriverText, r.CellLocationInfo, r.TrailerId,
                                       r.RfidTag};
  for (int part = 0; part < kAddressPartCount; ++part) texts.emplace_back(r.GetAddressPart(part));
  // Numbers are compared as text with the six decimals std::to_string writes. The characters are
  // plain ASCII, so widening them one by one gives valid UTF-16.
  for (const double value : {r.Longitude, r.Latitude, r.Speed, r.Odometer, r.Temperature, r.PowerLevel}) {
    const std::string digits = std::to_string(value);
    texts.emplace_back(digits.begin(), digits.end());
  }
  return texts;
}

// A line of plain ASCII is read the way one with escapes or other bytes is: its fields cut at the
// same capacities (region, route, driver, address parts, the full address, owned texts), empty
// and absent fields alike, a wrapped line and the 64th field keeping the rest. The same line
// with a non-ASCII byte in a field no report reads (37) goes the general way.
TEST_F(Reports, APlainLineIsReadAsAnyOther) {
  DefineVehicles();
  const std::string long300(300, 'x');
  // Many lengths come in neighbouring pairs, such as 80 and 81 for the region, 50 and 51 for the
  // driver or 200 and 201 for the full address, so that a cut one character apart between the two
  // ways of reading shows up.
  const std::vector<std::vector<std::pair<int, std::string>>> lines = {
      {{4, "32.5"}, {5, "39.5"}, {9, "Zone 1"}, {15, "Driver One"}, {16, "Depot"}, {19, "Main Road"}, {36, "Full"}},
      {{9, std::string(80, 'r')}, {15, std::string(50, 'd')}, {27, std::string(39, 'q')}, {29, std::string(40, 'p')}},
      {{9, std::string(81, 'r')}, {15, std::string(51, 'd')}, {16, std::string(60, 'b')}, {17, "B2"}, {18, "B3"}},
      {{19, std::string(99, 'a')}, {20, std::string(100, 'b')}, {21, long300}, {22, "Town"}, {23, "City"}},
      {{36, std::string(200, 'f')}, {44, long300}, {50, long300}, {51, std::string(255, 't')}, {55, "FF8000"}},
      {{36, std::string(201, 'f')}, {40, "Lead 1"}, {41, "Lead 2"}, {39, "No 5"}, {26, "34430"}},
      {{16, ""}, {17, "Gate 2"}, {18, ""}, {19, ""}, {23, "City"}, {24, "City"}, {36, ""}},
      {{9, "Z"}, {15, ""}, {70, "rest"}, {63, "a,b"}},
  };
  for (const auto& fields : lines) {
    std::vector<std::pair<int, std::string>> marked = fields;
    marked.emplace_back(37, "\xC3\xA9");
    // The plain line gets a field 37 as well. Both lines then have the same number of fields and
    // differ in nothing but the bytes of that one.
    std::vector<std::pair<int, std::string>> plain = fields;
    plain.emplace_back(37, "e");
    for (const std::string prefix : {"", "C649,30,"}) {
      CPLOG byPlain, byGeneral;
      ASSERT_EQ(Parse(prefix + ReportLine("PLOG", plain), byPlain), Node(u"V1"));
      ASSERT_EQ(Parse(prefix + ReportLine("PLOG", marked), byGeneral), Node(u"V1"));
      // The two readings are compared with each other, not with expected texts; ReadsTheFieldTable
      // is the test that pins the values themselves.
      EXPECT_EQ(TextsOf(byPlain), TextsOf(byGeneral)) << prefix + ReportLine("PLOG", plain);
    }
  }
}

TEST_F(Reports, EventTypeByCode) {
  DefineVehicles();
  // PLOG and PLO3 give the same event type, so the type alone does not tell them apart.
  const std::pair<const char*, int> cases[] = {
      {"PLOG", EVENTTYPE_EVENT}, {"PLO3", EVENTTYPE_EVENT}, {"PLO1", EVENTTYPE_CURRENTVALUE}, {"PLO2", EVENTTYPE_LOGVALUE}};
  for (const auto& [code, type] : cases) {
    CPLOG r;
    ASSERT_GE(Parse(ReportLine(code, {}), r), 0) << code;
    EXPECT_EQ(r.EventType, type) << code;
  }
}

TEST_F(Reports, DateFieldForms) {
  DefineVehicles();
  struct Case {
    const char* date;
    // Read year first, "08312021" would be year 831 and month 20, so it is taken as month, day,
    // year. "20211331" works in neither order, since month 13 and month 20 do not exist, and gives
    // 1/1/1. That keeps a bad date apart from an empty one, which stays all zero.
    int year, month, day;
  } cases[] = {{"20210831120000", 2021, 8, 31}, {"08312021120000", 2021, 8, 31}, {"", 0, 0, 0},
               {"20211331120000", 1, 1, 1}};
  for (const Case& c : cases) {
    CPLOG r;
    ASSERT_GE(Parse(ReportLine("PLOG", {{3, c.date}}), r), 0) << c.date;
    EXPECT_EQ(r.LocalDateTime.wYear, c.year) << c.date;
    EXPECT_EQ(r.LocalDateTime.wMonth, c.month) << c.date;
    EXPECT_EQ(r.LocalDateTime.wDay, c.day) << c.date;
  }
  CPLOG r;
  // A date that is too short costs the report just its date, whereas one longer than 14 characters
  // drops the whole line.
  ASSERT_GE(Parse("PLOG,V1,MARK,2021083112000", r), 0);
  EXPECT_EQ(r.LocalDateTime.wYear, 0) << "13 characters: no date";
}

// A code that only looks like a report's is read as a status packet's code: no position is read.
TEST_F(Reports, ACodeNearAReportsIsNoReport) {
  DefineVehicles();
  for (const char* code : {"PLO", "PLOGG", "PLO4", "PLO0", "PLOg", "plog", "PLOG ", "PLO1X", "P", ""}) {
    CPLOG r;
    // The return value is left unchecked on purpose of the rule tested: whether or not the line is
    // accepted, no position may be read from it.
    Parse(ReportLine(code, {{4, "32.5"}, {5, "39.5"}}), r);
    EXPECT_EQ(r.Longitude, kNoValueReal) << code;
  }
}

TEST_F(Reports, DroppedLines) {
  CPLOG r;
  // This has to run before DefineVehicles, while there is no table to look V1 up in.
  EXPECT_EQ(Parse("PLOG,V1,MARK,20210831120000", r), -1) << "no vehicle table yet";
  DefineVehicles();
  const char* dropped[] = {
      "PLOG,V1,MARK",                         // 3 fields
      "PLOG,V1,MARKX,20210831120000",         // code of 5 characters
      "PLOG,V1,MARK,202108311200001",         // date of 15 characters
      "PLOG,V1,MARK,20210831120000123",       // the 17-character form is refused here
      "PLOG,V9,MARK,20210831120000",          // unknown vehicle
      "PLOG,v1,MARK,20210831120000",          // ids are case-sensitive
      "PLOG,,MARK,20210831120000",            // an empty id names no vehicle
      "C649,30,PLOG,V1",                      // wrapped line of 2 fields
  };
  for (const char* line : dropped) EXPECT_EQ(Parse(line, r), -1) << line;
  const CNode& v1 = NodeOf(u"V1");
  Packet("PLOG,V1,MARK");
  // Year 0 is what a record holds before its first report, so it shows that nothing was written.
  EXPECT_EQ(v1.State.LatestReport.LocalDateTime.wYear, 0) << "a dropped line leaves the vehicle alone";
}

TEST_F(Reports, UnknownPacketCodeInAReportIsAppliedWithoutType) {
  DefineVehicles();
  Packet("PLOG,V1,ZZZZ,20210831120000,32.85,39.92,45,90");
  const CNode& v1 = NodeOf(u"V1");
  // In a report the unknown code costs just the type: the position is still stored, nothing is
  // logged, and no per-type record is made because -1 has no slot. The same kind of code in a
  // status packet drops the line and logs it, as WrappedStatusPacket shows.
  EXPECT_EQ(v1.State.LatestReport.PacketType, -1);
  EXPECT_EQ(v1.State.LatestReport.Longitude, 32.85);
  EXPECT_FALSE(log_.Contains("Undefined packet type"));
  for (const auto& stored : v1.State.PerType) EXPECT_EQ(stored, nullptr);
}

TEST_F(Reports, WrappedStatusPacket) {
  DefineVehicles();
  CPLOG r;
  ASSERT_EQ(Parse("C649,30,C333,V1,20210831120000", r), Node(u"V1"));
  EXPECT_EQ(r.PacketType, PKT_IGNITION_TURNED_ON);
  EXPECT_EQ(r.LocalDateTime.wYear, 2021);
  // The 30 after C649 is the report's age in seconds, taken off the process clock. The comparison
  // is exact because the clock does not move during the test.
  EXPECT_EQ(r.ReceiveTime, CG::NowSeconds - 30);
  Packet("C649,30,C333,V1,20210831120000");
  EXPECT_EQ(NodeOf(u"V1").State.IgnitionState, 1);

  EXPECT_EQ(Parse("C649,30,XXXX,V1,20210831120000", r), -1);
  EXPECT_TRUE(log_.Contains("Undefined packet type XXXX"));
}

TEST_F(Reports, WrappedReportKeepsItsFieldNumbers) {
  DefineVehicles();
  CPLOG r;
  // Field numbers count from the inner code, not from C649: the longitude is field 4 of the
  // wrapped report, though it is the seventh item on the whole line.
  ASSERT_EQ(Parse("C649,12,PLO2,V2,MARK,20210831120000,30.5,40.5,10", r), Node(u"V2"));
  EXPECT_EQ(r.EventType, EVENTTYPE_LOGVALUE);
  EXPECT_EQ(r.Longitude, 30.5);
  EXPECT_EQ(r.Speed, 10);
}

TEST_F(Reports, PositionRing) {
  DefineVehicles();
  const CNode& v1 = NodeOf(u"V1");
  Packet("PLO3,V1,MARK,20210831115000,30.0,40.0,10,0", 2);
  EXPECT_EQ(v1.NewestRingIndex, 0);
  EXPECT_EQ(v1.Ring[0].Longitude, 30.0);
  Packet("PLOG,V1,MARK,20210831120000,30.1,40.1,20,5");
  EXPECT_EQ(v1.NewestRingIndex, 1);
  EXPECT_EQ(v1.Ring[1].Longitude, 30.1);
  EXPECT_EQ(v1.Ring[1].Speed, 20);
  Packet("PLOG,V1,MARK,20210831120100,0,0,20,5");
  EXPECT_EQ(v1.NewestRingIndex, 1) << "0, 0 is no position";
  // This report is dated 11:59, a minute before the newest one in the ring, and so takes no slot.
  Packet("PLOG,V1,MARK,20210831115900,30.2,40.2,20,5");
  EXPECT_EQ(v1.NewestRingIndex, 1) << "an older report does not move the ring";
  // Fifteen newer reports, dated 12:02:10 to 12:02:24, move the index from 1 through 15 and on to
  // 0. Each takes a slot although the position stays the same. Slot 1 is not reached again and
  // still holds 30.1.
  for (int i = 0; i < 15; ++i) Packet("PLOG,V1,MARK,202108311202" + std::to_string(10 + i) + ",31,41,1,1");
  EXPECT_EQ(v1.NewestRingIndex, 0) << "the ring wraps from 15 to 0";
  Packet("PLO3,V1,MARK,20210831130000,32,42,1,1", 2);
  EXPECT_EQ(v1.NewestRingIndex, 0);
  // The index was 0 before this batch report too, so it cannot show the restart. Slot 1 can: it
  // held 30.1 and is now cleared.
  EXPECT_EQ(v1.Ring[1].Longitude, 0) << "a batch report restarts the ring";
}

TEST_F(Reports, PositionRingHoldsAnOutOfRangeSpeedOrCourseAsNoValue) {
  DefineVehicles();
  const CNode& v1 = NodeOf(u"V1");
  // Both numbers lie far outside an int, and converting such a double to int is undefined in C++,
  // so the range must be checked first. The position is stored all the same.
  Packet("PLOG,V1,MARK,20210831120000,30.1,40.1,4555555555555555555555,-9e99");
  EXPECT_EQ(v1.Ring[v1.NewestRingIndex].Longitude, 30.1);
  EXPECT_EQ(v1.Ring[v1.NewestRingIndex].Speed, kNoValue);
  EXPECT_EQ(v1.Ring[v1.NewestRingIndex].Course, kNoValue);
  Packet("PLOG,V1,MARK,20210831120100,30.2,40.2,2147483647.5,359.9");
  // The fraction is cut off, not rounded. 2147483647.5 is above the largest int but still fits
  // once cut, so the range check must let it through.
  EXPECT_EQ(v1.Ring[v1.NewestRingIndex].Speed, 2147483647);
  EXPECT_EQ(v1.Ring[v1.NewestRingIndex].Course, 359);
}

TEST_F(Reports, IgnitionDurationText) {
  DefineVehicles();
  CPLOG r;
  // 71999 s is one second short of 20 hours, the point from which the duration is shown as a cable
  // error with the time in brackets.
  ASSERT_GE(Parse(ReportLine("PLOG", {{13, "71999"}}), r), 0);
  EXPECT_EQ(Utf8(r.IgnitionText).find("Cable"), std::string::npos);
  EXPECT_FALSE(Utf8(r.IgnitionText).empty());
  ASSERT_GE(Parse(ReportLine("PLOG", {{13, "72000"}}), r), 0);
  // The same report is parsed again after its text was read, so the earlier text must not survive.
  // rfind with position 0 tests for a prefix: the error text comes first, then the bracket.
  EXPECT_EQ(Utf8(r.IgnitionText).rfind(Utf8(GetText(static_cast<int>(TextKey::KABLO_BAGLANTI_HATASI))) + " (", 0), 0u);
  EXPECT_EQ(Utf8(r.IgnitionText).back(), ')');
}

// A duration past what an int holds is not read, rather than wrapped round into another one.
TEST_F(Reports, ADurationPastAnIntIsNotRead) {
  DefineVehicles();
  // 2147483648 is one past the largest int. 4294967416 is 2^32 + 120 and would pass for a
  // believable 120 s if it wrapped in 32 bits. The last number does not fit in 64 bits either.
  for (const char* seconds : {"2147483648", "4294967416", "99999999999999999999999"}) {
    CPLOG r;
    ASSERT_GE(Parse(ReportLine("PLOG", {{11, seconds}, {12, seconds}, {13, seconds}}), r), 0) << seconds;
    EXPECT_EQ(r.StandstillSeconds, kNoValue) << seconds;
    EXPECT_EQ(r.IdlingSeconds, kNoValue) << seconds;
    EXPECT_EQ(r.IgnitionSeconds, kNoValue) << seconds;
    EXPECT_EQ(Utf8(r.StandstillText), "") << seconds;
    EXPECT_EQ(Utf8(r.IdlingText), "") << seconds;
    EXPECT_EQ(Utf8(r.IgnitionText), "") << seconds;
  }
  CPLOG r;
  ASSERT_GE(Parse(ReportLine("PLOG", {{11, "2147483647"}}), r), 0);
  EXPECT_EQ(r.StandstillSeconds, 2147483647);
  EXPECT_FALSE(Utf8(r.StandstillText).empty());
}

// A duration is read only when every byte of its field is a digit; leading zeros do not count
// against the int's range.
TEST_F(Reports, ADurationIsReadOnlyFromDigits) {
  DefineVehicles();
  // Several of these would get through the C library's number parsing, which skips leading blanks,
  // takes a sign and stops at the first odd character: "12a" would become 12. The \v stands for a
  // comma, so that field is no plain number in either form.
  for (const char* seconds : {"-5", "+5", " 5", "5 ", "12a", "0x10", "1.5", "1\\v2"}) {
    CPLOG r;
    ASSERT_GE(Parse(ReportLine("PLOG", {{11, seconds}, {12, seconds}, {13, seconds}}), r), 0) << seconds;
    EXPECT_EQ(r.StandstillSeconds, kNoValue) << seconds;
    EXPECT_EQ(r.IdlingSeconds, kNoValue) << seconds;
    EXPECT_EQ(r.IgnitionSeconds, kNoValue) << seconds;
  }
  // The second text is 22 characters long but its value is the largest int, so the limit has to be
  // on the value and not on the length. Zero counts as a duration, unlike the fuel litres, where 0
  // means no value.
  for (const auto& [text, seconds] : {std::pair{"007", 7}, std::pair{"0000000000002147483647", 2147483647},
                                      std::pair{"0", 0}}) {
    CPLOG r;
    ASSERT_GE(Parse(ReportLine("PLOG", {{11, text}, {12, text}, {13, text}}), r), 0) << text;
    EXPECT_EQ(r.StandstillSeconds, seconds) << text;
    EXPECT_EQ(r.IdlingSeconds, seconds) << text;
    EXPECT_EQ(r.IgnitionSeconds, seconds) << text;
  }
}

// A type code past 4 bytes or a date past 14 drops the line, whether the line is plain ASCII or
// not (a non-ASCII byte in field 37, which no report reads) and whether the date is its last field.
TEST_F(Reports, ATypeOrDateTooLongDropsTheLine) {
  DefineVehicles();
  struct Case {
    const char* type;
    const char* date;
    bool read;
  };
  for (const char* field37 : {"", "\xc3\xa9"}) {
    for (const Case& c : {Case{"MARK", "20210831120000", true}, Case{"MARKS", "20210831120000", false},
                          Case{"MARK", "202108311200001", false}}) {
      std::vector<std::pair<int, std::string>> set{{2, c.type}, {3, c.date}};
      // Without field 37 the line ends at the date. With it, 34 more fields follow, so a date
      // ended by the line's end and one ended by a comma are both covered.
      if (field37[0] != 0) set.emplace_back(37, field37);
      CPLOG r;
      EXPECT_EQ(Parse(ReportLine("PLOG", set), r) >= 0, c.read) << c.type << " " << c.date << " " << field37;
    }
  }
}

TEST_F(Reports, CardRemovalEmptiesTheDriverText) {
  DefineVehicles();
  Packet(ReportLine("PLOG", {{4, "30"}, {5, "40"}, {15, "Driver One"}}));
  EXPECT_EQ(Utf8(NodeOf(u"V1").State.LatestReport.DriverText), "Driver One");
  // The removal report carries a driver name of its own, which must not be shown either: the SCR-
  // code empties the text whatever field 15 says.
  Packet(ReportLine("PLOG", {{2, "SCR-"}, {3, "20210831120100"}, {15, "Driver Two"}}));
  EXPECT_EQ(Utf8(NodeOf(u"V1").State.LatestReport.DriverText), "");
}

TEST_F(Reports, BackgroundColour) {
  DefineVehicles();
  Packet(ReportLine("PLOG", {{2, "C538"}, {55, "FF8000"}}));
  // A COLORREF keeps red in its lowest byte, so the text FF8000, which is red 255, green 128 and
  // blue 0, becomes 0x0080FF.
  EXPECT_EQ(NodeOf(u"V1").BackgroundColour, static_cast<COLORREF>(0x0080FF));
  Packet(ReportLine("PLOG", {{2, "C538"}, {55, "GG0000"}}));
  // An unreadable colour is stored as 0 and does not leave the earlier one in place.
  EXPECT_EQ(NodeOf(u"V1").BackgroundColour, static_cast<COLORREF>(0));
}

TEST(ParseRgbHex, Table) {
  struct Case {
    // Each pair of digits is one channel, and a missing or unreadable pair gives 0. A lone digit
    // counts as the high half of its pair, so "F" is 15 * 16 = 240. Digits after the third pair
    // are ignored.
    const char* text;
    int red, green, blue;
  } cases[] = {{"FF8000", 255, 128, 0}, {"ff8000", 255, 128, 0}, {"GG0000", 0, 0, 0}, {"", 0, 0, 0},
               {nullptr, 0, 0, 0},      {"F", 240, 0, 0},        {"0102", 1, 2, 0},  {"10203040", 16, 32, 48}};
  for (const Case& c : cases) {
    // Starting at -1 makes an output that was left unwritten show up, also for the null text.
    int red = -1, green = -1, blue = -1;
    ParseRgbHex(c.text, &red, &green, &blue);
    // A null char pointer must not be streamed, hence the substitute word.
    EXPECT_EQ(red, c.red) << (c.text ? c.text : "null");
    EXPECT_EQ(green, c.green) << (c.text ? c.text : "null");
    EXPECT_EQ(blue, c.blue) << (c.text ? c.text : "null");
  }
}

TEST_F(Reports, RfidTagTable) {
  DefineVehicles();
  // C800 adds the tag in field 50 to the vehicle's list and C801 removes it; kind 2 sends the same
  // report as part of a batch.
  const auto tag = [&](const char* code, int n, std::int32_t kind = 0) {
    Packet(ReportLine("PLOG", {{2, code}, {50, "T" + std::to_string(n)}}), kind);
  };
  tag("C800", 0, 2);
  EXPECT_EQ(GetVehicleTables().RfidTags, nullptr) << "batch reports change nothing";
  Packet(ReportLine("PLOG", {{2, "C800"}}));
  EXPECT_EQ(GetVehicleTables().RfidTags, nullptr) << "nor does a report without a tag";
  // T0 to T25 are 26 tags for 25 places, so T25 is the one left out.
  for (int i = 0; i < 26; ++i) tag("C800", i);
  tag("C800", 3);
  RfidTagEntry* entry = GetVehicleTables().RfidTags->FindNode(u"V1");
  ASSERT_NE(entry, nullptr);
  int used = 0;
  // A slot whose first character is zero is free.
  for (const auto& slot : entry->Tags) used += slot[0] != 0;
  EXPECT_EQ(used, 25) << "the 26th tag is dropped, a repeated one is not added twice";
  for (const auto& slot : entry->Tags) EXPECT_NE(Utf8(slot), "T25");
  tag("C801", 3);
  for (const auto& slot : entry->Tags) EXPECT_NE(Utf8(slot), "T3");
  tag("C801", 4, 2);
  bool hasT4 = false;
  for (const auto& slot : entry->Tags) hasT4 = hasT4 || Utf8(slot) == "T4";
  EXPECT_TRUE(hasT4) << "a batch removal changes nothing";

  // New definitions keep the tags: only the emptying of the session's tables drops them.
  DefineVehicles();
  // The table is fetched anew after the definitions, and the entry pointer from above is not used
  // again.
  ASSERT_NE(GetVehicleTables().RfidTags, nullptr);
  EXPECT_NE(GetVehicleTables().RfidTags->FindNode(u"V1"), nullptr);
  GetVehicleTables().FreeNodeTable();
  EXPECT_EQ(GetVehicleTables().RfidTags, nullptr);
}

TEST_F(Reports, NoSignalReportMarkedInvalidByAPosition) {
  DefineVehicles();
  Packet(ReportLine("PLOG", {{2, "NULL"}, {3, "20210831120000"}}));
  const CPLOG* noSignal = GetNodePLOG(Node(u"V1"), PKT_LOCATION_NULL);
  ASSERT_NE(noSignal, nullptr);
  EXPECT_EQ(noSignal->PacketType, PKT_LOCATION_NULL);
  // This position is dated 11:00, an hour before the no-signal report, and arrives as a batch.
  Packet(ReportLine("PLO3", {{3, "20210831110000"}, {4, "30"}, {5, "40"}}), 2);
  EXPECT_EQ(noSignal->PacketType, PKT_LOCATION_NULL) << "an older batch report leaves it";
  // The date is again 11:00, but this time the report comes live and the no-signal record loses
  // its type. The change is seen through the pointer fetched earlier, so the stored record is
  // altered in place and not replaced.
  Packet(ReportLine("PLOG", {{3, "20210831110000"}, {4, "30"}, {5, "40"}}));
  EXPECT_EQ(noSignal->PacketType, -1);
}

TEST_F(Reports, GetNodePLOG) {
  DefineVehicles();
  Packet(ReportLine("PLOG", {{2, "C333"}, {4, "30"}, {5, "40"}}));
  const int v1 = Node(u"V1");
  // MARK is answered with the latest report itself, even though the last one received was a C333.
  // Other types are answered from their own stored records, and a type not yet received gives
  // null, as do a negative type and an unknown vehicle index.
  EXPECT_EQ(GetNodePLOG(v1, PKT_LOCATION_MARK), &NodeOf(u"V1").State.LatestReport);
  ASSERT_NE(GetNodePLOG(v1, PKT_IGNITION_TURNED_ON), nullptr);
  EXPECT_EQ(GetNodePLOG(v1, PKT_IGNITION_TURNED_ON)->PacketType, PKT_IGNITION_TURNED_ON);
  EXPECT_EQ(GetNodePLOG(v1, PKT_EMERGENCY), nullptr);
  EXPECT_EQ(GetNodePLOG(v1, 385), nullptr);
  EXPECT_EQ(GetNodePLOG(v1, -1), nullptr);
  EXPECT_EQ(GetNodePLOG(99, PKT_LOCATION_MARK), nullptr);
}

TEST_F(Reports, OnlyKindsZeroAndTwo) {
  DefineVehicles();
  std::string line = "PLOG,V1,MARK,20210831120000,30,40";
  // ProcessPLOGPacket is called directly to see its return value, and it needs a writable line.
  // The line itself is well formed, so the refusal comes from the kind.
  EXPECT_EQ(ProcessPLOGPacket(*connection_, line.data(), Session::kKindRouteHistory), -1);
  EXPECT_EQ(NodeOf(u"V1").State.LatestReport.LocalDateTime.wYear, 0);
}

}  // namespace
