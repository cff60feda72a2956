/*
 * Exercises the CPLOG report record: parsing addresses and dates, setting values with their
 * display texts, reading members back, copying between records and judging the age of a report.
 * Address tests hand the part texts to ParsePLOGAddress by index and read the results through
 * GetStr or the joined FullAddress. Display units, error durations and the process clock live in
 * CG, outside the record, and several tests assign them. A display text is formed when its value
 * is set or a Format method is called, so the order of unit changes and setters matters. Values
 * that are not known are expected as kNoValue or kNoValueReal with an empty text.
 */
#include "vehicledata/cplog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/diagnosticlog.h"
#include "recordfixture.h"

namespace {

// Adds nothing to RecordTest; TEST_F uses the class name as the suite name, so these tests are
// listed as CplogTest.
class CplogTest : public RecordTest {};

// The buffer is well above the 600-odd characters of the longest text given here, so a cut seen in
// a test comes from the record and not from this helper.
std::u16string Str(const CPLOG& r, int member) {
  WCHAR out[1100];
  r.GetStr(out, 1100, member);
  return out;
}

// The address-part texts of a report line by index, as they came in the line (escaped).
struct Parts {
  // Null, the start value, stands for a part that did not come in the line.
  const char* p[kAddressPartCount] = {};
  // Stores the pointer and not the characters, so the text must outlive the parse. Returning the
  // object allows chains on a temporary; its array passed as an argument lasts until the end of
  // that full expression, which covers the call.
  Parts& Set(int index, const char* text) {
    p[index] = text;
    return *this;
  }
};

// Collects the texts of the diagnostic log for as long as the object lives. The constructor puts
// itself in as the sink and keeps the former one, the destructor puts that one back, so a test
// that fails early with ASSERT also restores the log. It must be declared before the call whose
// lines are wanted.
class LogLines : public ILogSink {
 public:
  LogLines() { previous_ = SetLogSink(GetDiagnosticLog(), this); }
  ~LogLines() override { SetLogSink(GetDiagnosticLog(), previous_); }
  // Copies the text and ignores the level and the second argument.
  void WriteLine(LogLevel, const WCHAR*, const WCHAR* text) override { lines.emplace_back(text); }
  std::vector<std::u16string> lines;

 private:
  ILogSink* previous_ = nullptr;
};

// ---- Address parts and the joined full address ---------------------------------------------
TEST_F(CplogTest, JoinsTheFullAddressFromTheParts) {
  struct Case {
    Parts parts;
    const char16_t* full;
  };
  const Case cases[] = {
      // A road detail follows its road after a blank, everything else after ", ".
      {Parts().Set(ADDR_ROAD, "Main St").Set(ADDR_ROAD_DETAIL, "No 5").Set(ADDR_TOWN, "Oldtown"),
       u"Main St No 5, Oldtown"},
      {Parts().Set(ADDR_ROAD_DETAIL, "No 5").Set(ADDR_TOWN, "Oldtown"), u"No 5, Oldtown"},
      // A part equal to the one before it appears once; the postal code never.
      {Parts().Set(ADDR_DISTRICT, "Cankaya").Set(ADDR_VILLAGE, "Cankaya").Set(ADDR_POSTAL_CODE, "06100")
           .Set(ADDR_CITY, "Ankara"),
       u"Cankaya, Ankara"},
      // Only consecutive repetitions are dropped.
      {Parts().Set(ADDR_LEADING_1, "X").Set(ADDR_ROAD, "Y").Set(ADDR_TOWN, "X"), u"X, Y, X"},
      {Parts().Set(ADDR_COUNTRY, "Turkey").Set(ADDR_LAKE_RIVER_SEA_OCEAN, "Black Sea"), u"Turkey, Black Sea"},
      {Parts(), u""},
  };
  for (const Case& c : cases) {
    CPLOG r;
    // With no full address given, the record has to join one from the parts.
    r.ParsePLOGAddress(nullptr, nullptr, nullptr, nullptr, c.parts.p);
    EXPECT_EQ(std::u16string(r.FullAddress), c.full);
  }
}

// The list read with PF_STR_ADDRESS differs from FullAddress: it keeps the repeated "Cankaya" and
// the postal code, both of which the joined address drops.
TEST_F(CplogTest, AddressListKeepsEveryPartAndThePostalCode) {
  CPLOG r;
  r.ParsePLOGAddress(nullptr, nullptr, nullptr, nullptr,
                     Parts().Set(ADDR_LEADING_1, "Lead").Set(ADDR_ROAD, "Main St").Set(ADDR_ROAD_DETAIL, "No 5")
                         .Set(ADDR_DISTRICT, "Cankaya").Set(ADDR_VILLAGE, "Cankaya").Set(ADDR_POSTAL_CODE, "06100")
                         .Set(ADDR_CITY, "Ankara").p);
  // Leading parts and the road detail belong to the joined address only.
  EXPECT_EQ(Str(r, PF_STR_ADDRESS), u"Main St, Cankaya, Cankaya, 06100, Ankara");
  EXPECT_EQ(Str(r, PF_STR_POSTAL_CODE), u"06100");
  EXPECT_EQ(Str(r, PF_STR_VILLAGE), u"Cankaya");
  EXPECT_EQ(Str(r, PF_STR_TOWN), u"");
  // An absent part has index -1 and reads as an empty text, so callers need no check of their own.
  EXPECT_EQ(r.AddressPartIndex[ADDR_TOWN], -1);
}

TEST_F(CplogTest, GivenFullAddressIsTakenAsItIsAndThePartsStayReadable) {
  CPLOG r;
  // The escape "\v" in the line stands for a comma, so the text becomes "Somewhere, 5". It wins
  // over "Main St, Ankara", which the parts would have given.
  r.ParsePLOGAddress("Somewhere\\v 5", nullptr, nullptr, nullptr,
                     Parts().Set(ADDR_ROAD, "Main St").Set(ADDR_CITY, "Ankara").p);
  EXPECT_EQ(std::u16string(r.FullAddress), u"Somewhere, 5");
  EXPECT_EQ(Str(r, PF_STR_ROAD), u"Main St");
  EXPECT_EQ(Str(r, PF_STR_CITY), u"Ankara");
}

TEST_F(CplogTest, BuildingPartIsTheRegionAndTheBuildingNamesUnescapedOnce) {
  CPLOG r;
  // The region has to be in place before the parse, because the building part is put together
  // during it.
  WcsCopy(r.RegionText, kRegionTextCapacity, u"Depot");
  // "\v" is a comma; "\bv" is a backslash followed by "v" and must not become a comma.
  r.ParsePLOGAddress(nullptr, "Hall\\vA", "", "C:\\bv", Parts().Set(ADDR_BUILDING, "ignored").p);
  EXPECT_EQ(Str(r, PF_STR_BUILDING), u"Depot, Hall,A, C:\\v");
  EXPECT_EQ(std::u16string(r.FullAddress), u"Depot, Hall,A, C:\\v");

  CPLOG noRegion;
  noRegion.ParsePLOGAddress(nullptr, nullptr, "Gate 2", nullptr, Parts().p);
  // Without a region the text starts with the name and has no separator in front.
  EXPECT_EQ(Str(noRegion, PF_STR_BUILDING), u"Gate 2");
}

TEST_F(CplogTest, RegionShareOfTheBuildingPartIsCutAtAWholeCharacter) {
  CPLOG r;
  // 49 ASCII letters and a two-byte letter: the 50-byte share would split the letter.
  std::u16string region(49, u'a');
  region += u"\u015f";
  WcsCopy(r.RegionText, kRegionTextCapacity, region.c_str());
  r.ParsePLOGAddress(nullptr, nullptr, nullptr, nullptr, Parts().p);
  EXPECT_EQ(Str(r, PF_STR_BUILDING), std::u16string(49, u'a'));
}

TEST_F(CplogTest, PartThatNoLongerFitsThePoolIsLoggedAndLeftAbsent) {
  LogLines log;
  const std::string long99(99, 'x');
  const std::string long60(60, 'y');
  CPLOG r;
  // 100 + 100 units are used; the third long part needs 100 of the 51 left, the short one fits.
  r.ParsePLOGAddress(nullptr, nullptr, nullptr, nullptr,
                     Parts().Set(ADDR_ROAD, long99.c_str()).Set(ADDR_DISTRICT, long99.c_str())
                         .Set(ADDR_VILLAGE, long60.c_str()).Set(ADDR_TOWN, "Town").p);
  // 60 letters and a terminator are 61 units, more than the 51 left. The part is left out whole
  // and not shortened to fit.
  EXPECT_EQ(r.AddressPartIndex[ADDR_VILLAGE], -1);
  // Running out of room for one part does not end the parse: "Town" needs 5 units and is still
  // stored.
  EXPECT_EQ(Str(r, PF_STR_TOWN), u"Town");
  EXPECT_EQ(Str(r, PF_STR_ROAD).size(), 99u);
  // One line for one dropped part; the parts that fit log nothing.
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0], u"NOT ENOUGH ARRAY SIZE");
}

TEST_F(CplogTest, PartAfterAPoolFilledToItsLastUnitIsLoggedAndLeftAbsent) {
  LogLines log;
  const std::string long99(99, 'x');
  const std::string long50(50, 'y');
  CPLOG r;
  // 100 + 100 + 51 units fill the pool to its end; the town has no room left at all.
  r.ParsePLOGAddress(nullptr, nullptr, nullptr, nullptr,
                     Parts().Set(ADDR_ROAD, long99.c_str()).Set(ADDR_DISTRICT, long99.c_str())
                         .Set(ADDR_VILLAGE, long50.c_str()).Set(ADDR_TOWN, "Town").p);
  // 50 letters and the terminator take exactly the 51 units left, so the last unit of the pool can
  // be used.
  EXPECT_EQ(Str(r, PF_STR_VILLAGE).size(), 50u);
  EXPECT_EQ(r.AddressPartIndex[ADDR_TOWN], -1);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0], u"NOT ENOUGH ARRAY SIZE");
}

// Parts and full addresses around the lengths where a text is cut (99 units a part, 200 the full
// address), plain or with an escape or a character beyond ASCII, come out the same way.
TEST_F(CplogTest, PartsAndFullAddressesAreCutAtTheirCapacities) {
  struct Case {
    std::string text;
    std::u16string part;
    std::u16string full;
  };
  auto ascii = [](std::size_t n, char c) { return std::string(n, c); };
  auto wide = [](std::size_t n, char16_t c) { return std::u16string(n, c); };
  // The limits count UTF-16 units after unescaping and decoding, not bytes of the line. 99 letters
  // and "\xc3\x87" are 101 bytes but 100 units: the part loses the last one, the full address
  // keeps it. Likewise 97 letters and "\v" are 98 units and fit both.
  const Case cases[] = {
      {"Road", u"Road", u"Road"},
      {ascii(98, 'r'), wide(98, u'r'), wide(98, u'r')},
      {ascii(99, 'r'), wide(99, u'r'), wide(99, u'r')},
      {ascii(100, 'r'), wide(99, u'r'), wide(100, u'r')},
      {ascii(200, 'r'), wide(99, u'r'), wide(200, u'r')},
      {ascii(201, 'r'), wide(99, u'r'), wide(200, u'r')},
      {ascii(97, 'r') + "\\v", wide(97, u'r') + u",", wide(97, u'r') + u","},
      {ascii(99, 'r') + "\\v", wide(99, u'r'), wide(99, u'r') + u","},
      {ascii(98, 'r') + "\xc3\x87", wide(98, u'r') + u"\u00c7", wide(98, u'r') + u"\u00c7"},
      {ascii(99, 'r') + "\xc3\x87", wide(99, u'r'), wide(99, u'r') + u"\u00c7"},
      {"A\\bB", u"A\\B", u"A\\B"},
  };
  for (const Case& c : cases) {
    CPLOG r;
    r.ParsePLOGAddress(nullptr, nullptr, nullptr, nullptr, Parts().Set(ADDR_ROAD, c.text.c_str()).p);
    EXPECT_EQ(Str(r, PF_STR_ROAD), c.part) << c.text;
    // A second record takes the same text as a given full address, so the two limits are measured
    // apart from each other.
    CPLOG full;
    full.ParsePLOGAddress(c.text.c_str(), nullptr, nullptr, nullptr, Parts().p);
    EXPECT_EQ(std::u16string(full.FullAddress), c.full) << c.text;
  }
}

// The building part from plain ASCII texts equals the one the same texts give through the escapes
// (a comma written as its escape): region and names around the region's share and the part's
// capacity, empty names, and one name beyond ASCII.
TEST_F(CplogTest, PlainBuildingNamesGiveTheTextsTheirEscapedFormsGive) {
  auto ascii = [](std::size_t n, char c) { return std::string(n, c); };
  // The names are written with plain commas; the escaped form is derived from them in the loop.
  struct Case {
    std::u16string region;
    std::string names[3];
  };
  const Case cases[] = {
      {u"Zone 3", {"Depot", "", ""}},
      {u"", {"Depot,A", "", "Gate,7"}},
      {u"", {"", "", ""}},
      {std::u16string(50, u'z'), {"B,1", "", ""}},
      {std::u16string(80, u'z'), {"B,1", "C,2", "D,3"}},
      {std::u16string(45, u'z'), {ascii(40, 'b') + ",", ascii(9, 'c') + ",", "d,"}},
      {std::u16string(94, u'z').substr(0, 49), {ascii(44, 'b') + ",", "c,", "e,"}},
      {u"z", {ascii(95, 'b') + ",", "c,", ""}},
      {u"z", {ascii(600, 'b') + ",", "", ""}},
      {u"Zone", {"\xc3\x87,", "B,", ""}},
  };
  for (const Case& c : cases) {
    std::string escaped[3];
    for (int k = 0; k < 3; ++k) {
      // Turning commas into "\v" is enough for an equal text, because none of the names contains a
      // backslash that would need an escape too.
      for (char ch : c.names[k]) escaped[k] += ch == ',' ? std::string("\\v") : std::string(1, ch);
    }
    std::u16string texts[2];
    // Form 0 passes the names as written, form 1 their escaped form. A fresh record for each keeps
    // the first result out of the second.
    for (int form = 0; form < 2; ++form) {
      const std::string* names = form == 0 ? c.names : escaped;
      CPLOG r;
      WcsCopy(r.RegionText, kRegionTextCapacity, c.region.c_str());
      r.ParsePLOGAddress(nullptr, names[0].c_str(), names[1].c_str(), names[2].c_str(), Parts().p);
      texts[form] = Str(r, PF_STR_BUILDING);
    }
    EXPECT_EQ(texts[0], texts[1]) << c.names[0];
    // Comparing the two forms with each other would also pass if both were wrong in the same way,
    // so one case is tied to a written-out text.
    if (c.names[0] == "Depot") {
      EXPECT_EQ(texts[0], u"Zone 3, Depot");
    }
  }
}

TEST_F(CplogTest, ParseAddressEmptiesTheRouteTexts) {
  CPLOG r;
  WcsCopy(r.RouteText, kRouteTextCapacity, u"R1");
  WcsCopy(r.RouteDepartureText, kRouteTextCapacity, u"D1");
  // A null array of parts is accepted. The route texts are emptied even though nothing was given,
  // so a caller has to set them after the parse.
  r.ParsePLOGAddress(nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(Str(r, PF_STR_ROUTE), u"");
  EXPECT_EQ(Str(r, PF_STR_ROUTE_DEPARTURE), u"");
}

// ---- Dates ---------------------------------------------------------------------------------
TEST_F(CplogTest, DateTimeAndItsDisplayTexts) {
  struct Case {
    const char* text;
    int year;
    const char16_t* display;
    const char16_t* smart;
    const char16_t* full;
  };
  // Both year first and month first are read: 20210831 and 08312021 are the same day. Texts of
  // 8/31/2021 show the time alone, while the day before keeps its date. DisplayTimeText puts a
  // line break between date and time, the smart text a blank.
  const Case cases[] = {
      {"20210831120000", 2021, u"12:00:00 PM", u"12:00:00 PM", u"8/31/2021 12:00:00 PM"},
      {"08312021120000", 2021, u"12:00:00 PM", u"12:00:00 PM", u"8/31/2021 12:00:00 PM"},
      {"20210830235959", 2021, u"8/30/2021\r\n11:59:59 PM", u"8/30/2021 11:59:59 PM", u"8/30/2021 11:59:59 PM"},
      {"20210831120000123", 2021, u"12:00:00 PM", u"12:00:00 PM", u"8/31/2021 12:00:00 PM"},
      {"2021083112000", 0, u"", u"", u""},   // 13 characters: no date
      {"20211331120000", 1, u"", u"", u""},  // month 13: year 1, no date either
  };
  for (const Case& c : cases) {
    CPLOG r;
    r.SetDateTime(c.text);
    // The year tells the two failures apart: 0 for a text of the wrong length, 1 for a date that
    // does not exist. Both have empty display texts.
    EXPECT_EQ(r.LocalDateTime.wYear, c.year) << c.text;
    EXPECT_EQ(std::u16string(r.DisplayTimeText), c.display) << c.text;
    EXPECT_EQ(Str(r, PF_STR_LOCALDATETIME_STRING_SMART), c.smart) << c.text;
    EXPECT_EQ(Str(r, PF_STR_LOCALDATETIME_STRING_FULL), c.full) << c.text;
  }
  CPLOG r;
  r.SetDateTime("20210831120000123");
  // The three digits after the seconds are the milliseconds.
  EXPECT_EQ(r.GetInt(PF_INT_LOCALDATETIME_MILLISECOND), 123);
  EXPECT_EQ(r.GetInt(PF_INT_LOCALDATETIME_DAY), 31);
}

TEST_F(CplogTest, FormatDateTimeJoinsWithLineBreakOrBlank) {
  CPLOG r;
  r.SetDateTime("20210831120000");
  WCHAR out[64];
  // The third argument chooses the line break over the blank. The fourth, when true, leaves out
  // the date for this day, as the next call shows.
  r.FormatDateTime(out, 64, true, false);
  EXPECT_EQ(std::u16string(out), u"8/31/2021\r\n12:00:00 PM");
  r.FormatDateTime(out, 64, false, true);
  EXPECT_EQ(std::u16string(out), u"12:00:00 PM");
  CPLOG undated;
  // The buffer still holds the text of the call before, so the check below proves that an undated
  // record empties it.
  EXPECT_EQ(undated.FormatDateTime(out, 64, true, false), 0);
  EXPECT_EQ(std::u16string(out), u"");
}

// ---- Values and their texts ----------------------------------------------------------------
TEST_F(CplogTest, CoordinateTextsFollowTheDisplayFormat) {
  CPLOG r;
  // Zero is kept as the value but shown as no text.
  r.SetLongitude(0);
  EXPECT_EQ(std::u16string(r.LongitudeText), u"");
  EXPECT_EQ(r.Longitude, 0);
  r.SetLongitude(32.85);
  r.SetLatitude(-39.92);
  EXPECT_EQ(std::u16string(r.LongitudeText), u"32.850000");
  EXPECT_EQ(std::u16string(r.LatitudeText), u"-39.920000");

  // Changing the format does not touch texts that are already made; a record shows the new format
  // once a different value arrives.
  CG::Units.coordinateFormat = CDF_DEGREE_MINUTE_SECOND;
  r.SetLongitude(32.85);  // the same value: its text is not rebuilt
  EXPECT_EQ(std::u16string(r.LongitudeText), u"32.850000");
  // 32.5 degrees are 32 degrees and 0.5 * 60 = 30 minutes, with no seconds left.
  r.SetLongitude(32.5);
  EXPECT_EQ(std::u16string(r.LongitudeText), u"032\u00ba 30' 00\"");
  // UTM has no single-axis form: decimal degrees.
  CG::Units.coordinateFormat = CDF_UNIVERSAL_TRANSVERSE_MERCATOR;
  r.SetLatitude(39.5);
  EXPECT_EQ(std::u16string(r.LatitudeText), u"39.500000");
}

TEST_F(CplogTest, SpeedAndOdometerTextsInTheUnits) {
  CPLOG r;
  r.SetSpeed(45);
  EXPECT_EQ(std::u16string(r.SpeedText), u"45");
  CG::Units.speedUnit = SPEED_UNIT_MILE_PER_H;
  CG::Units.speedPrecision = 1;
  // The speed stays stored as 45; FormatSpeed makes the text again from it in the new unit and
  // precision.
  r.FormatSpeed();
  EXPECT_EQ(std::u16string(r.SpeedText), u"28.0");  // 45 / 1.609344 = 27.96

  r.SetOdometer(1234.5, DISTANCE_UNIT_KILOMETER);
  EXPECT_EQ(std::u16string(r.OdometerText), u"1,234.50");
  // The unit given here decides the text alone, so the odometer need not be set again for another
  // unit.
  r.FormatOdometer(DISTANCE_UNIT_MILE);
  EXPECT_EQ(std::u16string(r.OdometerText), u"767.08");  // 1234.5 / 1.609344 = 767.083
  // As with the coordinates, zero is a stored value with an empty text.
  r.SetOdometer(0, DISTANCE_UNIT_KILOMETER);
  EXPECT_EQ(std::u16string(r.OdometerText), u"");
  EXPECT_EQ(r.GetDbl(PF_DBL_ODOMETER), 0);
}

TEST_F(CplogTest, FurtherValueTexts) {
  CPLOG r;
  r.SetTemperature(-4.26);
  r.SetHumidity(55);
  r.SetLiquidLevelPercent(12.34);
  r.SetLiquidLevelLitre(7.5);
  r.SetFuelLevelPercent(40.4);
  // Zero gives no text for the fuel change and the engine speed. Further down, -12.6 rounds to
  // "-13", just as -4.26 rounds to "-4.3".
  r.SetFuelLevelChange(0);
  r.SetEngineSpeed(0);
  r.SetAltitude(850);
  r.SetGpsSatellites(9);
  EXPECT_EQ(std::u16string(r.TemperatureText), u"-4.3");
  EXPECT_EQ(std::u16string(r.HumidityText), u"55.0");
  EXPECT_EQ(std::u16string(r.LiquidLevelPercentText), u"12.3");
  EXPECT_EQ(std::u16string(r.LiquidLevelLitreText), u"7.50");
  EXPECT_EQ(std::u16string(r.FuelLevelPercentText), u"40");
  EXPECT_EQ(std::u16string(r.FuelLevelChangeText), u"");
  EXPECT_EQ(std::u16string(r.EngineSpeedText), u"");
  EXPECT_EQ(std::u16string(r.AltitudeText), u"850");
  EXPECT_EQ(std::u16string(r.GpsSatellitesText), u"9");
  r.SetFuelLevelChange(-12.6);
  r.SetEngineSpeed(1800);
  EXPECT_EQ(std::u16string(r.FuelLevelChangeText), u"-13");
  EXPECT_EQ(std::u16string(r.EngineSpeedText), u"1800");
  // Setting the marker for no value removes the text of the value before it; it is not printed as
  // a number.
  r.SetTemperature(kNoValueReal);
  EXPECT_EQ(std::u16string(r.TemperatureText), u"");
}

TEST_F(CplogTest, IgnitionTextTurnsIntoTheCableErrorFrom20Hours) {
  CPLOG r;
  // 72000 s are 20 * 3600. One second less is 19 hours, 59 minutes and 59 seconds, and the seconds
  // are dropped, not rounded up.
  r.SetIgnitionSeconds(71999);
  EXPECT_EQ(std::u16string(r.IgnitionText), u"19 hr 59 min");
  r.SetIgnitionSeconds(72000);
  EXPECT_EQ(std::u16string(r.IgnitionText), u"Cable Connection Error (20 hr 0 min)");
  // The error is a matter of the text; the stored seconds stay readable.
  EXPECT_EQ(r.GetInt(PF_INT_IGNITION), 72000);
}

TEST_F(CplogTest, ChargePercentZeroIsNoValue) {
  CPLOG r;
  // Zero is turned into kNoValue when it is set, while a number far above 100 is stored as it
  // came.
  r.SetChargePercent(0);
  EXPECT_EQ(r.GetInt(PF_INT_CHARGE_PERCENT), kNoValue);
  r.SetChargePercent(65535);
  EXPECT_EQ(r.GetInt(PF_INT_CHARGE_PERCENT), 65535);
}

TEST_F(CplogTest, PacketValueOfTheMarkTypeIsAlsoTheSecondValue) {
  CPLOG r;
  // The type is set first, since what SetPacketValue does with the second value depends on it.
  r.SetPacketTypeByCode("MARK");
  r.SetPacketValue(12);
  EXPECT_EQ(r.SecondValue, 12);
  EXPECT_EQ(std::u16string(r.SecondValueText), std::u16string(r.PacketValueText));
  CPLOG other;
  other.SetPacketTypeByCode(CodeOf(PKT_IGNITION_TURNED_ON).c_str());
  other.SetPacketValue(3);
  // For a type other than MARK the second value stays at its marker.
  EXPECT_EQ(other.SecondValue, kNoValueReal);
}

TEST_F(CplogTest, AccessorsOutsideTheirMembersGiveNoValue) {
  CPLOG r;
  r.SetDateTime("20210831120000");
  // These members have a number but no value in this record, so the answer is kNoValue even though
  // a date is set.
  EXPECT_EQ(r.GetInt(PF_INT_GMTDATETIME_YEAR), kNoValue);
  EXPECT_EQ(r.GetInt(PF_INT_NODEINDEX), kNoValue);
  EXPECT_EQ(r.GetInt(PF_INT_LOCALDATETIME_YEAR), 2021);
  EXPECT_EQ(r.GetDbl(11), kNoValueReal);
  EXPECT_EQ(Str(r, PF_STR_NODE), u"");
  EXPECT_EQ(Str(r, PF_STR_AREA), u"");
  r.DriverText = u"Driver A";
  EXPECT_EQ(Str(r, PF_STR_SCDRIVER), u"Driver A");
  WCHAR small[4];
  // Four units hold three characters and the terminator. The result is the number of characters
  // written, not the 8 of the whole text.
  EXPECT_EQ(r.GetStr(small, 4, PF_STR_SCDRIVER), 3);
  EXPECT_EQ(std::u16string(small), u"Dri");
}

// ---- Packet types --------------------------------------------------------------------------
TEST_F(CplogTest, PacketTypeByCodeSetsTheSensorNumbers) {
  struct Case {
    int type;
    int door;
    int temperature;
  };
  // Opening and closing of one door are neighbouring types, so the type after "sensor 1 opened" is
  // still door 1 and the one before "sensor 6 closed" still door 6. A door number therefore
  // advances once in two types. Types of one kind of sensor leave the other number at kNoValue.
  const Case cases[] = {
      {PKT_DOOR_OPENED_SENSOR_1, 1, kNoValue},      {PKT_DOOR_OPENED_SENSOR_1 + 1, 1, kNoValue},
      {PKT_DOOR_CLOSED_SENSOR_6, 6, kNoValue},      {PKT_DOOR_CLOSED_SENSOR_6 - 1, 6, kNoValue},
      {PKT_TEMPERATURE_SENSOR_1, kNoValue, 1},      {PKT_TEMPERATURE_SENSOR_4, kNoValue, 4},
      {PKT_TEMPERATURE_ALARM_SENSOR_1, kNoValue, 1}, {PKT_TEMPERATURE_ALARM_SENSOR_4, kNoValue, 4},
      {PKT_IGNITION_TURNED_ON, kNoValue, kNoValue},
  };
  for (const Case& c : cases) {
    CPLOG r;
    r.SetPacketTypeByCode(CodeOf(c.type).c_str());
    EXPECT_EQ(r.PacketType, c.type);
    EXPECT_EQ(r.GetInt(PF_INT_DOOR_SENSOR_NO), c.door) << c.type;
    EXPECT_EQ(r.GetInt(PF_INT_TEMPERATURE_SENSOR_NO), c.temperature) << c.type;
  }
  CPLOG unknown;
  // An unknown code gives type -1, the same as after a reset.
  unknown.SetPacketTypeByCode("XXXX");
  EXPECT_EQ(unknown.PacketType, -1);
}

// ---- Clearing and copying ------------------------------------------------------------------
TEST_F(CplogTest, ResetKeepsOwnedTextsAndAddressClearDropsThem) {
  CPLOG r;
  r.DriverText = u"D";
  r.TrailerId = u"T";
  r.SetSpeed(50);
  r.ParsePLOGAddress("Full", nullptr, nullptr, nullptr, Parts().Set(ADDR_CITY, "Ankara").p);
  // Reset takes the values of the report back to their markers but leaves the driver text and the
  // address. A record that is filled for another vehicle or place needs Clear.
  r.Reset();
  EXPECT_EQ(r.Speed, kNoValueReal);
  EXPECT_EQ(std::u16string(r.SpeedText), u"");
  EXPECT_EQ(r.PacketType, -1);
  EXPECT_EQ(r.DriverText, u"D");
  EXPECT_EQ(Str(r, PF_STR_CITY), u"Ankara");
  r.Clear();
  EXPECT_EQ(r.DriverText, u"");
  EXPECT_EQ(r.TrailerId, u"");
  EXPECT_EQ(Str(r, PF_STR_CITY), u"");
  EXPECT_EQ(std::u16string(r.FullAddress), u"");
}

TEST_F(CplogTest, UpdateFromTakesOnlyDatedReportsThatAreNotOlder) {
  CPLOG stored;
  CPLOG undated;
  undated.SetSpeed(10);
  // A report without a date cannot be ordered in time, so it is refused and the stored record
  // stays as it was.
  EXPECT_FALSE(stored.UpdateFrom(undated));
  EXPECT_EQ(stored.Speed, kNoValueReal);

  CPLOG first;
  first.SetDateTime("20210831120000");
  first.SetSpeed(20);
  first.DriverText = u"Driver A";
  EXPECT_TRUE(stored.UpdateFrom(first));
  EXPECT_EQ(std::u16string(stored.SpeedText), u"20");
  EXPECT_EQ(stored.DriverText, u"Driver A");

  CPLOG older;
  // One second older than the stored report is enough to be refused.
  older.SetDateTime("20210831115959");
  older.SetSpeed(30);
  EXPECT_FALSE(stored.UpdateFrom(older));
  EXPECT_EQ(stored.Speed, 20);

  CPLOG sameTime;
  // An equal time counts as not older, so a repeated report replaces the stored one.
  sameTime.SetDateTime("20210831120000");
  sameTime.SetSpeed(40);
  EXPECT_TRUE(stored.UpdateFrom(sameTime));
  EXPECT_EQ(stored.Speed, 40);
  // The update takes over the whole report and does not merge: the new one has no driver, so the
  // former "Driver A" is gone.
  EXPECT_EQ(stored.DriverText, u"");

  CPLOG later;
  later.SetDateTime("20210831120000001");
  EXPECT_TRUE(stored.UpdateFrom(later));
}

// A record that held longer texts, updated from one with shorter texts, reads as a copy of it.
TEST_F(CplogTest, UpdateFromReadsAsACopyOfTheSource) {
  // Fills nearly all kinds of text a record holds, with lengths that follow from the word, so two
  // calls give records of different layout.
  auto fill = [](CPLOG& r, const char* date, const char* word, const char* full) {
    r.SetDateTime(date);
    WcsCopy(r.RegionText, kRegionTextCapacity, std::u16string(u"Region ").append(60, word[0]).c_str());
    WcsCopy(r.BackgroundColourText, kColourTextCapacity, u"FF00FF");
    const std::string part = std::string(word) + " " + word;
    const Parts parts = Parts().Set(ADDR_ROAD, part.c_str()).Set(ADDR_CITY, word).Set(ADDR_COUNTRY, part.c_str());
    r.ParsePLOGAddress(full, word, nullptr, nullptr, parts.p);
    // The route texts follow the parse because the parse empties them.
    WcsCopy(r.RouteText, kRouteTextCapacity, u"Route");
    WcsCopy(r.RouteDepartureText, kRouteTextCapacity, u"Departure");
    r.SetSpeed(12);
    r.DriverText = u"Driver";
  };
  CPLOG stored;
  fill(stored, "20210831120000", "Longer-names-of-places-than-the-next-report-has", nullptr);
  CPLOG source;
  // One second later than the stored record, otherwise the update would be refused. The shorter
  // word makes any rest of the longer texts visible.
  fill(source, "20210831120001", "Ab", "Full");
  // An emptied text checks that the update also removes "Departure" from the stored record instead
  // of skipping it.
  source.RouteDepartureText[0] = 0;
  ASSERT_TRUE(stored.UpdateFrom(source));
  // Plain assignment is the reference that the update has to equal.
  CPLOG copy;
  copy = source;
  // Walks the text members by number, so a member added between these two is compared as well.
  for (int member = PF_STR_NODE; member <= PF_STR_POSTAL_CODE; ++member) {
    EXPECT_EQ(Str(stored, member), Str(copy, member)) << member;
  }
  for (int part = 0; part < kAddressPartCount; ++part) {
    EXPECT_EQ(std::u16string(stored.GetAddressPart(part)), copy.GetAddressPart(part)) << part;
    // The indexes must agree too, not just the texts, so the parts end up placed as in the source.
    EXPECT_EQ(stored.AddressPartIndex[part], copy.AddressPartIndex[part]) << part;
  }
  EXPECT_EQ(std::u16string(stored.FullAddress), u"Full");
  EXPECT_EQ(std::u16string(stored.RegionText), copy.RegionText);
  EXPECT_EQ(std::u16string(stored.RouteText), u"Route");
  EXPECT_EQ(std::u16string(stored.RouteDepartureText), u"");
  EXPECT_EQ(std::u16string(stored.BackgroundColourText), u"FF00FF");
  EXPECT_EQ(std::u16string(stored.SpeedText), u"12");
  EXPECT_EQ(stored.DriverText, u"Driver");
}

// ---- Receive time and age limits -----------------------------------------------------------
TEST_F(CplogTest, ReceiveTimeFromThePacketTime) {
  // The wall clock is 30 s ahead of the packet time used first. That age is taken from kNow, since
  // ReceiveTime is kept on the process clock and not as a date.
  SetWallClock(MakeTime(2021, 8, 31, 12, 0, 30));
  CPLOG r;
  r.SetDateTime("20210831120000");
  r.SetReceiveTime();
  EXPECT_DOUBLE_EQ(r.ReceiveTime, kNow - 30);
  r.SetDateTime("20210831120100");  // a packet time ahead of the local clock counts the same
  r.SetReceiveTime();
  EXPECT_DOUBLE_EQ(r.ReceiveTime, kNow - 30);

  // A date in the year 2000, a 30 February and no text at all lead to the same marker.
  for (const char* unusable : {"20000101000000", "20210230120000", ""}) {
    CPLOG u;
    u.SetDateTime(unusable);
    u.SetReceiveTime();
    EXPECT_EQ(u.ReceiveTime, kUnusableReceiveTime) << unusable;
  }
}

TEST_F(CplogTest, AgeLimitsOnTheProcessClock) {
  struct Case {
    double age;
    BYTE shortLimit, longLimit, maxLimit;
  };
  // A limit has to be exceeded, not just reached: an age of 1200 is still within the short limit,
  // 1200.5 is not. The longest limit is 172800 s, or 48 hours.
  const Case cases[] = {
      {0, 0, 0, 0},         {1200, 0, 0, 0},      {1200.5, 1, 0, 0},
      {3601, 1, 1, 0},      {172800, 1, 1, 0},    {172801, 1, 1, 1},
  };
  for (const Case& c : cases) {
    CPLOG r;
    r.SetLongitude(32.85);
    r.SetLatitude(39.92);
    r.SetAge(c.age);
    // The flags start at 9, so a 0 in the result was written by the call and was not there before.
    BYTE s = 9, l = 9, m = 9;
    r.CheckAgeLimits(&s, &l, &m);
    EXPECT_EQ(s, c.shortLimit) << c.age;
    EXPECT_EQ(l, c.longLimit) << c.age;
    EXPECT_EQ(m, c.maxLimit) << c.age;
  }
  // A maximum of 0 turns that check off: even 1e7 s, about 115 days, leaves the flag at 0.
  CG::SetGpsErrorDurations(1200, 3600, 0);  // no maximum
  CPLOG r;
  // The position is needed in these tests, because a record without one has all the flags set
  // whatever its age.
  r.SetLongitude(32.85);
  r.SetLatitude(39.92);
  r.SetAge(1e7);
  BYTE s, l, m;
  r.CheckAgeLimits(&s, &l, &m);
  EXPECT_EQ(m, 0);
}

// Before the account's durations arrive the stored durations read 0, yet a fresh report is not
// old: the age is measured against 1200 and 3600 s, and there is no maximum.
TEST_F(CplogTest, AgeLimitsBeforeAnyDurationWasSetUseTheDefaults) {
  CG::ShortGpsErrorSeconds = CG::LongGpsErrorSeconds = CG::MaxGpsErrorSeconds = 0;
  const struct {
    double age;
    BYTE shortLimit, longLimit;
  } cases[] = {{5, 0, 0}, {1200, 0, 0}, {1201, 1, 0}, {3601, 1, 1}, {1e7, 1, 1}};
  for (const auto& c : cases) {
    CPLOG r;
    r.SetLongitude(32.85);
    r.SetLatitude(39.92);
    r.SetAge(c.age);
    BYTE s = 9, l = 9, m = 9;
    r.CheckAgeLimits(&s, &l, &m);
    EXPECT_EQ(s, c.shortLimit) << c.age;
    EXPECT_EQ(l, c.longLimit) << c.age;
    EXPECT_EQ(m, 0) << c.age;
  }
  // The defaults are used for the comparison and not written back, so the stored duration still
  // reads 0.
  EXPECT_EQ(CG::ShortGpsErrorSeconds, 0);
}

TEST_F(CplogTest, AgeLimitsAllSetWithoutReceiveTimeOrPosition) {
  auto limits = [](const CPLOG& r) {
    BYTE s = 0, l = 0, m = 0;
    r.CheckAgeLimits(&s, &l, &m);
    // The sum of the three flags is 3 when all of them are set.
    return s + l + m;
  };
  CPLOG zero;
  zero.SetLongitude(0);
  zero.SetLatitude(0);
  // Received just now, so age cannot be the cause; the position 0, 0 alone sets the flags.
  zero.MarkReceivedNow();  // a new report
  EXPECT_EQ(limits(zero), 3);
  CPLOG halfKnown;
  // One coordinate without the other is no position either.
  halfKnown.SetLongitude(32.85);
  halfKnown.MarkReceivedNow();
  EXPECT_EQ(limits(halfKnown), 3);
  // Here the position is complete and what is missing is the receive time.
  CPLOG notReceived;
  notReceived.SetLongitude(32.85);
  notReceived.SetLatitude(39.92);
  EXPECT_EQ(limits(notReceived), 3);
}

TEST_F(CplogTest, AgeAcrossTheTickWrap) {
  CPLOG r;
  r.ReceiveTime = 4294967.0;  // received just before the 32-bit tick count wrapped
  CG::NowSeconds = 10.0;
  // A 32-bit count of milliseconds wraps after 4294967.296 s. From 4294967.0 to the wrap are 0.296
  // s, and 10 s after it make 10.296; a plain difference would be far below zero.
  EXPECT_NEAR(r.GetAge(), 10.296, 1e-9);
}

TEST_F(CplogTest, ValidPositionNeedsBothCoordinatesADateAndNotZeroZero) {
  CPLOG r;
  r.SetLongitude(32.85);
  r.SetLatitude(39.92);
  EXPECT_FALSE(r.HasValidPosition());  // no date yet
  r.SetDateTime("20210831120000");
  EXPECT_TRUE(r.HasValidPosition());
  // The date is still set, so it is the pair 0, 0 that makes the position invalid.
  r.SetLongitude(0);
  r.SetLatitude(0);
  EXPECT_FALSE(r.HasValidPosition());
}

}  // namespace
