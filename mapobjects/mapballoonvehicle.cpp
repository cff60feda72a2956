// The rows of one vehicle in the information balloon: its identity, driver, distance, battery,
// RFID cards, tyres, trailer, channel, attributes, late sensors, states, and its latest and
// recent reports.
#include <algorithm>
#include <string>
#include <vector>

#include "core/globalimageset.h"
#include "core/hiddenwindow.h"
#include "core/numbertext.h"
#include "core/textbuilder.h"
#include "core/texttable.h"
#include "core/units.h"
#include "mapobjects/mapballoon.h"
#include "mapobjects/sessiontables.h"
#include "mapobjects/sessionbinding.h"
#include "platform/file/file.h"
#include "platform/win/clock.h"
#include "session/connection.h"
#include "session/vehicletables.h"
#include "vehicledata/node.h"
#include "vehicledata/packettypes.h"
#include "vehicles/vehicleimg.h"

namespace MapObjects {

namespace {

constexpr int kCanGroup = 150;
constexpr int kObdGroup = 541;
// Ten minutes: older reports are left out of the CAN and OBD sections.
constexpr double kGroupReportSeconds = 600;
// For the vehicle with this id the fuel rows are left out of the latest and the recent reports.
const WCHAR kFuelHiddenVehicle[] = u"181809";
const WCHAR kDriverPhotoLink[] = u"SCDriver";

const WCHAR* Tx(int key) { return GetText(key); }

std::u16string NumberText(long long n) {
  const std::string digits = std::to_string(n);
  return std::u16string(digits.begin(), digits.end());
}

// A picture of the shared set, null while it is not loaded.
const CxImage* Picture(CxImage GlobalImageSet::*member) {
  const GlobalImageSet* images = CG::GetGlobalImageSet();
  // The validity test matters as much as the null test: a set can exist while one of its pictures
  // holds no image.
  return images != nullptr && (images->*member).IsValid() ? &(images->*member) : nullptr;
}
// The warning picture is the shared yellow one.
const CxImage* WarningPicture() { return Picture(&GlobalImageSet::WarningYellow); }
// The communication channels show the status icons the map marker uses for them.
constexpr int kSmsIconId = 1071;
constexpr int kSatelliteIconId = 1070;
const CxImage* StatusPicture(int resourceId) {
  const GlobalImageSet* images = CG::GetGlobalImageSet();
  const CxImage* icon = images != nullptr ? images->Find(resourceId) : nullptr;
  return icon != nullptr && icon->IsValid() ? icon : nullptr;
}

void BlankRow(BalloonTable& table) { table.AddTextValueRow(u" ", u" "); }

// Joins with one space, "45" and "km/h" giving "45 km/h", and cuts the result to capacity - 1
// characters.
std::u16string Joined(const WCHAR* a, const WCHAR* b, size_t capacity) {
  std::u16string text = std::u16string(a) + u" " + b;
  if (text.size() > capacity - 1) text.resize(capacity - 1);
  return text;
}

// Whole seconds from now (local time, no milliseconds) to the date-time; negative when past.
LONGLONG SecondsUntil(const SYSTEMTIME& when) {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  // The milliseconds are dropped so that the difference is counted between whole seconds.
  now.wMilliseconds = 0;
  std::int64_t a = 0;
  std::int64_t b = 0;
  // Both are local times: their difference is what counts.
  if (!platform::SystemTimeToUnix(when, &a) || !platform::SystemTimeToUnix(now, &b)) return 0;
  return a - b;
}

// Whether the report's packet date lies less than 10 minutes before now.
bool IsRecentGroupReport(const CPLOG& report) {
  // The sign is turned, so a past date gives a positive age: 599 seconds is recent, 600 is not,
  // and a date in the future counts as recent. A failed conversion gives age 0, which would pass
  // as well, so the year test is needed to turn away an unset date.
  const LONGLONG age = -SecondsUntil(report.LocalDateTime);
  return report.LocalDateTime.wYear != 0 && age < static_cast<LONGLONG>(kGroupReportSeconds);
}

// Collects the reports first, so that the title and the closing blank row appear only when the
// group has a recent one. The rows come out in ascending packet type, not by date.
void AddGroupSection(BalloonTable& table, const CNode& vehicle, int group, int titleKey) {
  std::vector<const CPLOG*> reports;
  for (int type = 0; type < kPacketTypeCount; ++type) {
    const PacketTypeRow* row = PacketTypeTable::GetRow(type);
    if (row == nullptr || row->GroupKey != group) continue;
    const CPLOG* report = vehicle.State.GetStored(type);
    if (report != nullptr && IsRecentGroupReport(*report)) reports.push_back(report);
  }
  if (reports.empty()) return;
  table.AddIconTextValueRow(Picture(&GlobalImageSet::BalloonCanBus), Tx(titleKey), u" ");
  for (const CPLOG* report : reports) {
    const PacketTypeRow* row = PacketTypeTable::GetRow(report->PacketType);
    // Values of kind 1 get a row only above zero; written with the negation, the test drops NaN
    // too.
    if (row->ValueKind == 1 && !(report->PacketValue > 0)) continue;
    WCHAR value[64] = {};
    FormatPacketValue(value, 64, report->PacketValue, row->Decimals, row->ValueKind);
    table.AddLabelValueRow(PacketTypeTable::GetName(GetUserLanguage(), report->PacketType), value);
  }
  BlankRow(table);
}

// The fuel quota of the vehicle, in M3 with 3 decimals: the total received, and what is left of
// the quota once some was received.
void AddFuelQuotaRows(BalloonTable& table, const CNode& vehicle) {
  const SessionTables::FuelQuota* quota = GetSessionTables().FindFuelQuota(vehicle.VehicleId);
  if (quota == nullptr) return;
  WCHAR number[64] = {};
  // With nothing received yet the section is just the blank row. With a quota of 100 and 37.5
  // received, 62.5 is left; more received than the quota gives a negative rest, which is shown as
  // it is.
  if (quota->TotalReceived > 0) {
    ConcatTextW_fs(number, 64, FixedDouble{quota->TotalReceived, 3, 0}, u" M3");
    table.AddLabelValueRow(u"Toplam Alınan Yakıt Miktarı", number);
    if (quota->Quota > 0) {
      ConcatTextW_fs(number, 64, FixedDouble{quota->Quota - quota->TotalReceived, 3, 0}, u" M3");
      table.AddLabelValueRow(u"Kalan Kota", number);
    }
  }
  BlankRow(table);
}

void AddTyreRows(BalloonTable& table, const TyreReport& tyre) {
  const bool flags[6] = {tyre.HighPressure != 0,     tyre.LowPressure != 0,      tyre.HighTemperature != 0,
                         tyre.RapidLeak != 0,        tyre.SensorLowBattery != 0, tyre.NoSensorSignal != 0};
  // An empty position marks a slot without a tyre.
  if (tyre.Position[0] == 0) return;
  // A tyre that has a position but no pressure, no temperature and no flag set has nothing to
  // tell, so not even its title is added.
  if (!(tyre.PressurePsi > 0) && tyre.Temperature == 0 && std::none_of(flags, flags + 6, [](bool f) { return f; })) {
    return;
  }
  table.AddIconTextValueRow(Picture(&GlobalImageSet::BalloonTyre), Tx(483), tyre.Position);
  // These text keys run parallel to the flags array above; both must keep the same order, or a
  // warning would carry another one's text.
  const int flagKeys[6] = {890, 239, 891, 363, 812, 811};
  for (int i = 0; i < 6; ++i) {
    if (flags[i]) table.AddIconTextValueRow(WarningPicture(), Tx(flagKeys[i]), u" ");
  }
  WCHAR date[300] = {};
  ::FormatDateTime(tyre.Time, date, 300, false);
  table.AddLabelValueRow(Tx(785), date);
  if (tyre.PressurePsi > 0) {
    WCHAR number[64] = {};
    FormatLocaleNumber(number, 64, tyre.PressurePsi, 1);
    table.AddLabelValueRow(Tx(480), (std::u16string(number) + u" psi").c_str());
  }
  // Zero counts as no reading, so a tyre at exactly 0 degrees gets no temperature row.
  if (tyre.Temperature != 0) {
    WCHAR text[64] = {};
    FormatTemperature(text, 64, tyre.Temperature, CG::Units.temperatureUnit, true, 0);
    table.AddLabelValueRow(Tx(482), text);
  }
  BlankRow(table);
}

void AddAttributeRows(BalloonTable& table, CNode& vehicle) {
  bool any = false;
  for (int i = 0; i < vehicle.Attributes.Count(); ++i) {
    const NodeSubRecord& attribute = vehicle.Attributes[i];
    // Free slots and attributes without a value are skipped and do not count for the closing blank
    // row.
    if (attribute.IsFree() || attribute.Value.empty()) continue;
    const WCHAR* label = attribute.Label.c_str();
    // Two fixed Turkish labels are swapped for entries of the text table, so that they follow the
    // user's language. The match is exact; other labels are shown as they came.
    if (attribute.Label == u"Araç Fotoğraf") label = Tx(67);
    if (attribute.Label == u"Sürücü Fotoğraf") label = Tx(738);
    // A kind-6 attribute shows the time left until its date; the stored value stays as it came.
    WCHAR left[81] = {};
    const WCHAR* value = attribute.Value.c_str();
    if (attribute.Kind == 6) {
      // A date that has passed gives the formatter a negative number of seconds. The buffer lives
      // until the end of this pass, long enough for the row call below.
      FormatDuration(left, 81, SecondsUntil(attribute.DateTime), false);
      value = left;
    }
    table.AddLabelValueRow(label, value, attribute.Text1.c_str(), attribute.Text2.c_str(), attribute.Text3.c_str());
    any = true;
  }
  if (any) BlankRow(table);
}

void AddSensorRows(BalloonTable& table, const CNode& vehicle) {
  // Sensor numbers start at 1, and the same number is shown in the title.
  for (int sensor = 1; sensor <= kTemperatureSensorCount; ++sensor) {
    int interval = 0;
    const CPLOG* report = nullptr;
    // The call also fills in the interval and the report. The report can still be null for a late
    // sensor, so its temperature and date rows are tested separately below.
    if (!vehicle.IsTemperatureSensorLate(sensor, &interval, &report)) continue;
    const std::u16string title = std::u16string(Tx(639)) + u": " + NumberText(sensor);
    table.AddIconTextValueRow(Picture(&GlobalImageSet::BalloonTemperature), title.c_str(), u" ");
    table.AddTextValueRow(Tx(661), u"");
    WCHAR duration[51] = {};
    FormatDuration(duration, 51, interval, true);
    table.AddLabelValueRow(Tx(673), duration);
    if (report != nullptr) {
      const std::u16string temperature =
          std::u16string(report->TemperatureText) + u" " + GetTemperatureUnitName(CG::Units.temperatureUnit);
      table.AddLabelValueRow(Tx(651), temperature.c_str());
      WCHAR date[256] = {};
      report->FormatDateTime(date, 256, false, false);
      table.AddLabelValueRow(Tx(785), date);
    }
    BlankRow(table);
  }
}

// Compares year, month, day and so on in that order, so 1 February comes after 31 January although
// its day is smaller. The day of the week is left out. Equal times give false both ways, as the
// sort requires of its comparison.
bool Newer(const CPLOG* a, const CPLOG* b) {
  const SYSTEMTIME& x = a->LocalDateTime;
  const SYSTEMTIME& y = b->LocalDateTime;
  const auto key = [](const SYSTEMTIME& t) {
    return std::tuple(t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds);
  };
  return key(x) > key(y);
}

void AddRecentReports(BalloonTable& table, const CNode& vehicle, bool fuel) {
  CConnection* connection = GetConnection();
  // Without a connection the default of the settings type applies.
  const double limit = connection != nullptr ? connection->GetUserSettings().BalloonAlarmIconDurationSeconds
                                             : SessionUserSettings{}.BalloonAlarmIconDurationSeconds;
  std::vector<const CPLOG*> reports;
  for (const auto& stored : vehicle.State.PerType) {
    if (stored == nullptr || stored->PacketType == -1) continue;
    // A limit of 0 means no limit. Otherwise a report must be younger than the limit; one exactly
    // at it is dropped.
    if (limit != 0 && !(stored->GetAge() < limit)) continue;
    reports.push_back(stored.get());
  }
  // Newest first. The sort is stable, so reports with the same time keep the order in which they
  // are stored.
  std::stable_sort(reports.begin(), reports.end(), Newer);
  // -2 can match no report in the list on the first pass, since even -1, the mark of an empty
  // report, was filtered out above.
  int previousType = -2;
  for (const CPLOG* report : reports) {
    // Only neighbours in the sorted list are compared: of a run of reports of one type the newest
    // is shown.
    if (report->PacketType == previousType) continue;
    previousType = report->PacketType;
    MapBalloon::AddReportRows(table, *report, CG::Units.speedUnit,
                              {.BlankFirst = true, .TypeHeader = true, .Satellites = false, .Value = true, .Fuel = fuel});
  }
}

// Tests the raw reader text, so it must be given the report itself and not the text that
// TranslateCardReaderError makes of it.
bool IsCardReaderError(const CPLOG& report) {
  return report.DriverText == u"Error FFFFFFFF" || report.DriverText == u"Error 00000001" ||
         report.DriverText == u"Error 00000002";
}

}  // namespace

// A linear search in which the first record wins when a name occurs twice. The pointer leads into
// the session's driver table, so it must not be kept beyond a change of that table.
const TextRecord* FindDriverByName(const std::u16string& name) {
  if (name.empty()) return nullptr;
  for (const TextRecord& record : GetSessionTables().DriverTable.Records) {
    if (record.Texts[0] == name) return &record;
  }
  return nullptr;
}

// Null is accepted, so a caller can pass the result of FindDriverByName on without a test.
void MapBalloon::AddDriverRows(BalloonTable& table, const TextRecord* driver) {
  if (driver == nullptr) return;
  // Texts: name, driver phone, cell phones 1 to 3, photo reference, identity, employee number.
  const std::u16string& identity = driver->Texts[6];
  const std::u16string& employee = driver->Texts[7];
  const std::u16string cell = Tx(319);
  const std::pair<std::u16string, const std::u16string*> rows[] = {
      {Tx(786), &identity},         {Tx(685), &employee},         {Tx(748), &driver->Texts[1]},
      {cell, &driver->Texts[2]},    {cell + u" 2", &driver->Texts[3]}, {cell + u" 3", &driver->Texts[4]}};
  for (const auto& [label, text] : rows) {
    if (!text->empty()) table.AddLabelValueRow(label.c_str(), text->c_str());
  }
  const std::u16string& photo = driver->Texts[5];
  // The row shows a fixed text instead of the photo reference. The reference and the constant go
  // along as the extra texts of the row, in the places where attribute rows pass theirs.
  if (!photo.empty()) table.AddLabelValueRow(Tx(738), Tx(306), photo.c_str(), kDriverPhotoLink, nullptr);
}

// Used for the latest report as well as for the recent ones; the flags select what differs. Most
// rows depend on their value being present, while the date row is added for each report.
void MapBalloon::AddReportRows(BalloonTable& table, const CPLOG& report, int speedUnit, ReportFlags flags) {
  const int type = report.PacketType;
  const PacketTypeRow* row = PacketTypeTable::GetRow(type);
  const WCHAR* name = PacketTypeTable::GetName(GetUserLanguage(), type);
  if (flags.BlankFirst) BlankRow(table);
  const CxImage* icon = GetPacketTypeIcon(type, report.Speed, false, report.IdlingSeconds, report.PacketValue);
  WCHAR text[256] = {};
  // These two types show humidity in the icon row itself, even when no type header was asked for.
  if (type == 80 || type == 81) {
    FormatPercent(text, 256, report.Humidity, 1, true);
    table.AddIconLabelValueRow(icon, name, text);
  } else if (flags.TypeHeader) {
    // CAN and OBD reports go under the common title of their group; a type without a table row
    // falls to group 0 and uses its own name.
    const int group = row != nullptr ? row->GroupKey : 0;
    const WCHAR* header = group == kCanGroup ? Tx(150) : group == kObdGroup ? Tx(541) : name;
    table.AddIconTextValueRow(icon, header, u" ");
  }
  // The table row supplies the decimals and the kind, so a type without one cannot be formatted
  // here. Type 88 and types 65 to 72 get no value row either.
  if (flags.Value && report.PacketValue != kNoValueReal && type != 88 && !(type >= 65 && type <= 72) &&
      row != nullptr) {
    FormatPacketValue(text, 256, report.PacketValue, row->Decimals, row->ValueKind);
    table.AddLabelValueRow(name, text);
  }
  report.FormatDateTime(text, 256, false, false);
  table.AddLabelValueRow(Tx(785), text);
  const std::u16string temperatureUnit = GetTemperatureUnitName(CG::Units.temperatureUnit);
  if (report.TemperatureText[0] != 0) {
    table.AddLabelValueRow(Tx(651), (std::u16string(report.TemperatureText) + u" " + temperatureUnit).c_str());
  }
  // The sensor number is shown for types 21 to 32, both ends included.
  if (type >= 21 && type <= 32) table.AddLabelValueRow(Tx(639), NumberText(report.DoorSensorNo).c_str());
  if (type != 7 && type != 8 && report.SpeedText[0] != 0) {
    table.AddLabelValueRow(Tx(358), Joined(report.SpeedText, GetSpeedUnitName(speedUnit), 256).c_str());
  }
  // Tested against the no-value mark and not against zero, so an altitude of 0 is shown.
  if (report.Altitude != kNoValue) {
    FormatDistanceMeters(text, 256, report.Altitude, CG::Units.altitudeUnit, true, 0);
    table.AddLabelValueRow(Tx(892), text);
  }
  if (flags.Satellites && report.GpsSatellitesText[0] != 0) table.AddLabelValueRow(Tx(304), report.GpsSatellitesText);
  if (report.StandstillText[0] != 0) table.AddLabelValueRow(Tx(232), report.StandstillText);
  if (report.IgnitionSeconds > 0) table.AddLabelValueRow(Tx(458), report.IgnitionText);
  if (report.IdlingText[0] != 0) table.AddLabelValueRow(Tx(596), report.IdlingText);
  if (report.EngineSpeedText[0] != 0) table.AddLabelValueRow(Tx(521), report.EngineSpeedText);
  if (report.RouteText[0] != 0) table.AddLabelValueRow(Tx(599), report.RouteText);
  if (report.RouteDepartureText[0] != 0) table.AddLabelValueRow(Tx(603), report.RouteDepartureText);
  const std::u16string litre = std::u16string(u" ") + Tx(487);
  // The flag hides the three fuel values only; the liquid level rows further down do not depend on
  // it.
  if (flags.Fuel) {
    if (report.FuelLevelPercent > 0) {
      FormatPercent(text, 256, report.FuelLevelPercent, 0, true);
      table.AddLabelValueRow(Tx(845), text);
    }
    // Percent and litre use the same label, and a report that has both gets two rows.
    if (report.FuelLevelLitre > 0) {
      table.AddLabelValueRow(Tx(845), (std::u16string(report.FuelLevelLitreText) + litre).c_str());
    }
    if (report.FuelLevelChangeText[0] != 0) {
      table.AddLabelValueRow(Tx(843), (std::u16string(report.FuelLevelChangeText) + litre).c_str());
    }
  }
  if (report.LiquidLevelPercent > 0) {
    FormatPercent(text, 256, report.LiquidLevelPercent, 1, true);
    table.AddLabelValueRow(Tx(695), text);
  }
  if (report.LiquidLevelLitre > 0) {
    table.AddLabelValueRow(Tx(695), (std::u16string(report.LiquidLevelLitreText) + litre).c_str());
  }
  if (report.MixerSpeedText[0] != 0) {
    table.AddLabelValueRow(Tx(509), Joined(report.MixerSpeedText, Tx(214), 256).c_str());
  }
  if (!report.RfidTag.empty()) table.AddLabelValueRow(u"RFID", report.RfidTag.c_str());
  if (!report.TrailerId.empty()) table.AddLabelValueRow(Tx(223), report.TrailerId.c_str());
  const WCHAR* card = TranslateCardReaderError(report.DriverText.c_str());
  // Reader errors are left out here; the vehicle's own card row shows them with an error picture.
  if (!IsCardReaderError(report) && card != nullptr && card[0] != 0) {
    table.AddLabelValueRow(Tx(746), card);
    // Just types 46 and 47 add the driver's details, found by taking the card text as a driver
    // name.
    if (type == 46 || type == 47) AddDriverRows(table, FindDriverByName(card));
  }
  if (report.FullAddress[0] != 0) table.AddLabelValueRow(Tx(10), report.FullAddress);
}

// Sets the layout in either case, but clears only on request: the map-object balloon passes false
// to append linked vehicles below its own rows. The order of the calls is the order on screen,
// from identity through sections and warnings to the reports.
void MapBalloon::BuildVehicleRows(BalloonTable& table, CNode& vehicle, bool clear) {
  table.Columns = 2;
  table.Grid = false;
  if (clear) table.Clear();
  const CPLOG& latest = vehicle.State.LatestReport;
  const std::pair<int, const std::u16string*> identity[] = {{318, &vehicle.Group}, {577, &vehicle.LicensePlate}};
  for (const auto& [key, text] : identity) {
    if (!text->empty()) table.AddLabelValueRow(Tx(key), text->c_str());
  }
  // A driver name without a record in the driver table gets no row at all.
  if (const TextRecord* driver = FindDriverByName(vehicle.Driver)) {
    table.AddLabelValueRow(Tx(732), vehicle.Driver.c_str());
    AddDriverRows(table, driver);
  }
  const std::pair<int, const std::u16string*> details[] = {
      {649, &vehicle.State.DefinitionText}, {78, &vehicle.VehiclePhone}, {57, &vehicle.VehicleClass}};
  for (const auto& [key, text] : details) {
    if (!text->empty()) table.AddLabelValueRow(Tx(key), text->c_str());
  }
  // With both known, brand and model share one row under a joined label; with one known, it keeps
  // its own label.
  if (!vehicle.Brand.empty() && !vehicle.Model.empty()) {
    table.AddLabelValueRow(Joined(Tx(499), Tx(517), 200).c_str(),
                           Joined(vehicle.Brand.c_str(), vehicle.Model.c_str(), 512).c_str());
  } else if (!vehicle.Brand.empty()) {
    table.AddLabelValueRow(Tx(499), vehicle.Brand.c_str());
  } else if (!vehicle.Model.empty()) {
    table.AddLabelValueRow(Tx(517), vehicle.Model.c_str());
  }
  if (!vehicle.Owner.empty()) table.AddLabelValueRow(Tx(621), vehicle.Owner.c_str());
  table.AddLabelValueRow(GetText_CIHAZ_NO(), vehicle.VehicleId.c_str());

  WCHAR text[128] = {};
  if (latest.Odometer > 0) {
    const double daily = vehicle.GetDailyDistance();
    // A negative distance means that there is no figure to show, so dots take its place. Without
    // an odometer reading the row is left out altogether.
    if (daily < 0) {
      table.AddLabelValueRow(Tx(323), u"...");
    } else {
      FormatDistance(text, 128, daily, CG::Units.distanceUnit, true, false, 1);
      table.AddLabelValueRow(Tx(323), text);
    }
  }
  if (GetVehicleTables().Switches.EnableRadioStatus && latest.RadioStatusName != nullptr &&
      latest.RadioStatusName[0] != 0) {
    table.AddLabelValueRow(Tx(791), latest.RadioStatusName);
  }
  if (!vehicle.BatteryVoltageText.empty()) {
    table.AddLabelValueRow(Tx(14), (vehicle.BatteryVoltageText + u" V").c_str());
  }
  // The charge comes from the stored report of type 64, not from the latest report, and is shown
  // above zero only.
  if (const CPLOG* charge = vehicle.State.GetStored(64); charge != nullptr && charge->PacketValue > 0) {
    FormatPercent(text, 128, charge->PacketValue, 0, true);
    table.AddLabelValueRow(Tx(574), text);
  }
  BlankRow(table);

  AddFuelQuotaRows(table, vehicle);
  VehicleTables& vehicleTables = GetVehicleTables();
  if (RfidTagEntry* rfid = vehicleTables.RfidTags != nullptr ? vehicleTables.RfidTags->FindNode(vehicle.VehicleId.c_str())
                                                             : nullptr) {
    bool titled = false;
    for (const WCHAR* tag : rfid->Tags) {
      if (tag[0] == 0) continue;
      // The title waits for the first tag that is not empty, so an entry with none gets no title.
      if (!titled) table.AddTextValueRow(u"RFID Listesi:", u"");
      titled = true;
      table.AddTextValueRow(tag, u"");
    }
    BlankRow(table);
  }
  for (const TyreReport& tyre : vehicle.Tyres) AddTyreRows(table, tyre);
  if (!vehicle.State.TrailerId.empty()) {
    table.AddLabelValueRow(Tx(223), vehicle.State.TrailerId.c_str());
    BlankRow(table);
  }
  const CPLOG* cardSource = vehicle.State.GetStored(2);
  // A stored report of type 2 is preferred as the source of the card. If there is none, or it
  // holds another type, the latest report takes its place.
  if (cardSource == nullptr || cardSource->PacketType != 2) cardSource = &latest;
  const WCHAR* card = TranslateCardReaderError(cardSource->DriverText.c_str());
  if (card != nullptr && card[0] != 0) {
    // Errors stay visible here and are told apart by the picture. The test uses the raw text of
    // the same report that the translated one came from.
    const CxImage* cardPicture = IsCardReaderError(*cardSource) ? Picture(&GlobalImageSet::BalloonCardError)
                                                                     : Picture(&GlobalImageSet::BalloonCard);
    table.AddIconLabelValueRow(cardPicture, Tx(746), card);
    AddDriverRows(table, FindDriverByName(card));
    BlankRow(table);
  }
  if (latest.StatusCode == 2) {
    table.AddIconTextValueRow(StatusPicture(kSmsIconId), Tx(191), u"");
    BlankRow(table);
  } else if (latest.StatusCode == 7) {
    table.AddIconTextValueRow(StatusPicture(kSatelliteIconId), Tx(195), u"");
    BlankRow(table);
  }
  AddGroupSection(table, vehicle, kCanGroup, 155);
  AddGroupSection(table, vehicle, kObdGroup, 542);
  AddAttributeRows(table, vehicle);
  AddSensorRows(table, vehicle);
  if (vehicle.State.Emergency != 0) table.AddIconTextValueRow(WarningPicture(), Tx(55), u"", nullptr, nullptr, nullptr, 0, 8);
  if (vehicle.IsIdlingOverLimit()) {
    table.AddIconTextValueRow(Picture(&GlobalImageSet::BalloonIdling), Tx(73), u"", nullptr, nullptr, nullptr, 0, 8);
  }
  if (!vehicle.State.CellLocationInfo.empty()) table.AddLabelValueRow(Tx(364), vehicle.State.CellLocationInfo.c_str());
  BYTE gpsError = 0;
  BYTE communicationError = 0;
  BYTE maxLimit = 0;
  latest.CheckAgeLimits(&gpsError, &communicationError, &maxLimit);
  // Either error is enough, and both together still give one notice.
  if (gpsError != 0 || communicationError != 0) {
    table.AddIconTextValueRow(Picture(&GlobalImageSet::BalloonNoLocation), Tx(466), u"");
    table.AddTextValueRow(u" ", u"");
  }
  table.AddTextValueRow(Tx(714), u"");
  const bool fuel = vehicle.VehicleId != kFuelHiddenVehicle;
  // The latest report stands under the title just added, so it needs neither a blank row nor a
  // type header; it is also the one that shows the satellites.
  AddReportRows(table, latest, CG::Units.speedUnit,
                {.BlankFirst = false, .TypeHeader = false, .Satellites = true, .Value = false, .Fuel = fuel});
  AddRecentReports(table, vehicle, fuel);
}

}  // namespace MapObjects
