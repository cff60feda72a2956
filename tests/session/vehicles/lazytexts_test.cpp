// Display texts made when first read: every text of a fixture's reports, made late (after the
// clock passed midnight and the year's end, the units and the language changed, the record was
// copied or reused), is the text made at once when the report came in.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/numbertext.h"
#include "core/texttable.h"
#include "core/units.h"
#include "platform/locale/locale.h"
#include "platform/win/clock.h"
#include "session/positionreports.h"
#include "vehicledata/cplog.h"
#include "vehicledata/packettypes.h"
#include "vehicletest.h"

namespace {

using Texts = std::map<std::string, std::u16string>;

std::string CodeOf(int type) {
  char code[8];
  PacketTypeTable::GetCode(code, 8, type);
  return code;
}

std::u16string S(const WCHAR* text) { return text; }

// Every display text of a report, by name.
Texts TextsOf(const CPLOG& r) {
  return {
      {"DisplayTime", S(r.DisplayTimeText)},
      {"Longitude", S(r.LongitudeText)},
      {"Latitude", S(r.LatitudeText)},
      {"Speed", S(r.SpeedText)},
      {"Odometer", S(r.OdometerText)},
      {"Altitude", S(r.AltitudeText)},
      {"Standstill", S(r.StandstillText)},
      {"Idling", S(r.IdlingText)},
      {"Ignition", S(r.IgnitionText)},
      {"GpsSatellites", S(r.GpsSatellitesText)},
      {"Temperature", S(r.TemperatureText)},
      {"Humidity", S(r.HumidityText)},
      {"PowerLevel", S(r.PowerLevelText)},
      {"FuelLevelPercent", S(r.FuelLevelPercentText)},
      {"FuelLevelLitre", S(r.FuelLevelLitreText)},
      {"LiquidLevelPercent", S(r.LiquidLevelPercentText)},
      {"LiquidLevelLitre", S(r.LiquidLevelLitreText)},
      {"MixerSpeed", S(r.MixerSpeedText)},
      {"EngineSpeed", S(r.EngineSpeedText)},
      {"FuelLevelChange", S(r.FuelLevelChangeText)},
      {"PacketValue", S(r.PacketValueText)},
      {"SecondValue", S(r.SecondValueText)},
  };
}

// A report line: the code, the vehicle, then the fields from 2 on (index 2 first).
std::string Line(const std::string& code, const std::string& vehicle, const std::map<int, std::string>& fields) {
  std::string line = code + "," + vehicle;
  const int last = fields.empty() ? 1 : fields.rbegin()->first;
  for (int i = 2; i <= last; ++i) {
    auto it = fields.find(i);
    line += "," + (it != fields.end() ? it->second : std::string());
  }
  return line;
}

// The numeric fields of a report line, each set to the same text.
std::map<int, std::string> AllNumbers(const std::string& type, const std::string& date, const std::string& value) {
  std::map<int, std::string> fields{{2, type}, {3, date}};
  for (int i : {4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 28, 30, 31, 32, 33, 34, 38, 42, 45, 46, 52, 56}) fields[i] = value;
  return fields;
}

// The first packet type of every value kind (the kind decides the packet value's form).
std::vector<std::string> OneTypePerValueKind() {
  std::vector<std::string> codes;
  std::vector<bool> seen(64, false);
  for (int type = 0; type < kPacketTypeCount; ++type) {
    const PacketTypeRow* row = PacketTypeTable::GetRow(type);
    if (row == nullptr || row->ValueKind < 0 || row->ValueKind >= 64 || seen[static_cast<size_t>(row->ValueKind)]) {
      continue;
    }
    char code[8];
    if (PacketTypeTable::GetCode(code, 8, type) <= 0 || code[0] == 0) continue;
    seen[static_cast<size_t>(row->ValueKind)] = true;
    codes.push_back(code);
  }
  return codes;
}

// The report lines of the fixture, for one vehicle: every report code, the status codes, every
// value kind, odd numbers, empty fields, and dates on both sides of midnight and of the year's end.
std::vector<std::string> FixtureLines(const std::string& vehicle) {
  const std::string mark = CodeOf(PKT_LOCATION_MARK);
  const std::vector<std::string> dates = {"20261231235959", "20261231000000", "20270101000000", "20261230120000",
                                          "19991231120000", "",               "2026123",        "20261332250000"};
  const std::vector<std::string> values = {"",     "0",     "-0",    "12.345", "-4.25", "0.05",  "2.5",  "-10000",
                                           "1e300", "nan",  "-inf",  "1e-7",   "99999.95", "123456789", "abc", "7"};
  std::vector<std::string> lines;
  for (const std::string& value : values) lines.push_back(Line("PLOG", vehicle, AllNumbers(mark, "20261231120000", value)));
  for (const std::string& date : dates) {
    for (const char* code : {"PLOG", "PLO1", "PLO2", "PLO3"}) {
      lines.push_back(Line(code, vehicle, AllNumbers(mark, date, "45.5")));
    }
    lines.push_back(CodeOf(PKT_IGNITION_TURNED_ON) + "," + vehicle + "," + date);
    lines.push_back("C649,30," + Line("PLOG", vehicle, AllNumbers(mark, date, "3")));
  }
  for (const std::string& type : OneTypePerValueKind()) {
    for (const char* value : {"1234.567", "-2.5", "0", "", "-10000"}) {
      lines.push_back(Line("PLOG", vehicle, AllNumbers(type, "20261231235959", value)));
    }
  }
  // Durations up to and beyond the cable error, satellites and engine speeds beyond their texts.
  for (const char* seconds : {"59", "3599", "71999", "72000", "900000"}) {
    lines.push_back(Line("PLOG", vehicle, {{2, mark}, {3, "20261231235959"}, {4, "32.85"}, {5, "-39.92"},
                                           {11, seconds}, {12, seconds}, {13, seconds}, {14, seconds}, {38, seconds}}));
  }
  return lines;
}

struct Settings {
  const char* locale;
  UnitSettings units;
  int language;
};

UnitSettings OtherUnits() {
  UnitSettings u;
  u.distanceUnit = DISTANCE_UNIT_MILE;
  u.speedUnit = SPEED_UNIT_KNOT;
  u.temperatureUnit = TEMPERATURE_UNIT_FAHRENHEIT;
  u.coordinateFormat = CDF_DEGREE_MINUTE_SECOND;
  u.speedPrecision = 2;
  u.altitudeUnit = DISTANCE_UNIT_FEET;
  return u;
}

class LazyTexts : public VehicleTest::VehicleFixture {
 protected:
  void TearDown() override {
    LazyTextTesting::MakeAtOnce = false;
    SetWallClockForTesting(nullptr, nullptr);
    SetUserLocale(EnglishUsLocale());
    ReadLocaleNumberFormat();
    SetUserLanguage(ENGLISH);
    CG::Units = UnitSettings{};
    VehicleFixture::TearDown();
  }

  // The settings and the wall clock reports come in under.
  static void Apply(const Settings& s, const SYSTEMTIME& now) {
    SetWallClockForTesting(&now, &now);
    CG::Units = s.units;
    SetUserLanguage(s.language);
  }

  int Parse(const std::string& line, CPLOG& report) {
    std::string copy = line;
    return ParsePLOGPacket(GetVehicleTables(), report, copy.data());
  }

  static void ExpectSame(const Texts& atOnce, const Texts& late, const std::string& what) {
    for (const auto& [name, text] : atOnce) {
      EXPECT_EQ(VehicleTest::Utf8(late.at(name)), VehicleTest::Utf8(text)) << name << " of " << what;
    }
  }
};

constexpr SYSTEMTIME kBeforeMidnight{2026, 12, 4, 31, 23, 59, 59, 500};
constexpr SYSTEMTIME kAfterMidnight{2027, 1, 5, 1, 0, 0, 1, 500};

TEST_F(LazyTexts, TextsReadLateAreTheTextsReadAtOnce) {
  DefineVehicles();
  const Settings rounds[][2] = {
      {{"en_US", UnitSettings{}, ENGLISH}, {"en_US", OtherUnits(), GERMAN}},
      {{"de_DE", OtherUnits(), GERMAN}, {"de_DE", UnitSettings{}, ENGLISH}},
      {{"tr_TR", UnitSettings{}, TURKISH}, {"tr_TR", OtherUnits(), FRENCH}},
      {{"en_IN", OtherUnits(), ENGLISH}, {"en_IN", UnitSettings{}, RUSSIAN}},
  };
  for (const auto& round : rounds) {
    LocaleRecord locale;
    ASSERT_TRUE(FindKnownLocale(round[0].locale, &locale));
    SetUserLocale(locale);
    ReadLocaleNumberFormat();
    Apply(round[0], kBeforeMidnight);
    const std::vector<std::string> lines = FixtureLines("V1");

    std::vector<Texts> atOnce;
    std::vector<CPLOG> late(lines.size()), copied(lines.size()), reused(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      CPLOG now;
      LazyTextTesting::MakeAtOnce = true;
      Parse(lines[i], now);
      LazyTextTesting::MakeAtOnce = false;
      atOnce.push_back(TextsOf(now));
      Parse(lines[i], late[i]);
      copied[i] = late[i];  // copied before any text was made
      Parse(lines[(i + 1) % lines.size()], reused[i]);
      TextsOf(reused[i]);  // made for another line, then dropped by the reparse
      Parse(lines[i], reused[i]);
    }

    Apply(round[1], kAfterMidnight);
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::string what = lines[i] + " in " + round[0].locale;
      ExpectSame(atOnce[i], TextsOf(late[i]), what);
      ExpectSame(atOnce[i], TextsOf(copied[i]), what + " (copied)");
      ExpectSame(atOnce[i], TextsOf(reused[i]), what + " (reused)");
    }
  }
}

// The same through the vehicle records: V1's records take the reports with their texts made at
// once, V2's the same reports with texts made when first read, after the day, the units and the
// language changed.
TEST_F(LazyTexts, StoredRecordsReadLateShowTheTextsOfTheirReports) {
  DefineVehicles();
  Apply({"en_US", UnitSettings{}, ENGLISH}, kBeforeMidnight);
  const std::vector<std::string> first = FixtureLines("V1"), second = FixtureLines("V2");
  auto storedTexts = [](const CNode& node) {
    const NodeState& state = node.State;
    std::vector<Texts> texts{TextsOf(state.LatestReport),
                             {{"LastCommunication", S(state.LastCommunicationText)},
                              {"PowerLevel", S(state.PowerLevelText)},
                              {"ChargePercent", S(state.ChargePercentText)},
                              {"ChargePercentNoSign", S(state.ChargePercentTextNoSign)}}};
    for (const auto& stored : node.State.PerType) {
      if (stored) texts.push_back(TextsOf(*stored));
    }
    return texts;
  };
  LazyTextTesting::MakeAtOnce = true;
  for (const std::string& line : first) Packet(line);
  LazyTextTesting::MakeAtOnce = false;
  for (const std::string& line : second) Packet(line);

  Apply({"en_US", OtherUnits(), GERMAN}, kAfterMidnight);
  const std::vector<Texts> atOnce = storedTexts(NodeOf(u"V1")), late = storedTexts(NodeOf(u"V2"));
  ASSERT_EQ(late.size(), atOnce.size());
  for (size_t i = 0; i < late.size(); ++i) ExpectSame(atOnce[i], late[i], "stored record " + std::to_string(i));
}

}  // namespace
