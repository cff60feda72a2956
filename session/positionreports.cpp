/*
 * Turns one comma-separated vehicle report line into a CPLOG, stores it in the vehicle's node and
 * passes the news on to screens, popup windows and alarm sounds. ProcessPLOGPacket borrows a
 * record and runs ApplyReport, which parses the line, updates the node's latest report, position
 * ring and status values, and then calls DispatchNodeReport. That order matters: parsing clears
 * the record first, and dispatch reads the node state that applying has just written. The kind of
 * the request decides along the way whether a report counts as news or as part of a batch that
 * stays quiet.
 */
#include "session/positionreports.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>

#include "session/idrovikaneventsource.h"
#include "core/boundedtext.h"
#include "core/diagnosticlog.h"
#include "core/hiddenwindow.h"
#include "core/inisettings.h"
#include "core/numbertext.h"
#include "core/packetfields.h"
#include "core/texttable.h"
#include "core/units.h"
#include "session/alarmservices.h"
#include "session/connection.h"
#include "session/screenlink.h"
#include "session/vehicletables.h"
#include "vehicledata/cplog.h"
#include "vehicledata/node.h"
#include "vehicledata/packettypes.h"

namespace {

constexpr const WCHAR* kSource = u"positionreports";
// The highest field read is 61, and a C649 line puts two fields in front of it, so index 63 is the
// last one needed and 64 slots just suffice.
constexpr int kMaxReportFields = 64;
// Both text capacities count the terminator: a driver text is cut at 50 units, an owned text at
// 255.
constexpr int kDriverCapacity = 51;
constexpr int kOwnedTextCapacity = 256;
// Seconds between two DisplayPLOG events on a screen that follows no vehicle: the short interval
// applies when the vehicle's latest report has an address, the long one when it has none.
constexpr double kAddressDisplayInterval = 3.0;
constexpr double kPlainDisplayInterval = 19.0;

// ---- Field readers -------------------------------------------------------------------------

// The fields of one report line, with bounds-checked access. In a plain line (ASCII without a
// backslash) every field is a text that unescaping and the UTF-8 conversion keep as it stands,
// its length the distance to the next field.
struct ReportFields {
  char** fields;
  int count;
  bool plain;
  const char* end;  // the end of the last field

  // Valid only in a plain line, since end is null otherwise. The 1 taken off is the separator: in
  // "PLOG,17,5" field 1 starts at offset 5 and field 2 at 8, so the length is 8 - 1 - 5 = 2.
  int Length(int i) const { return static_cast<int>((i + 1 < count ? fields[i + 1] - 1 : end) - fields[i]); }
  PacketText Packet(int i) const {
    if (!Has(i)) return {};
    // Without a plain line there is no end pointer to measure from, so -1 is passed in place of a
    // length.
    return {fields[i], plain ? Length(i) : -1};
  }

  // The length of field i (< count): known from the split in a plain line, else measured.
  std::size_t TextLength(int i) const { return plain ? static_cast<std::size_t>(Length(i)) : std::strlen(fields[i]); }
  bool Has(int i) const { return i < count; }
  const char* At(int i) const { return i < count ? fields[i] : nullptr; }
  bool NonEmpty(int i) const { return Has(i) && fields[i][0] != 0; }
  // A missing field reads as 0 here and in Real, so a caller that must tell absence from zero has
  // to ask Has or NonEmpty first.
  long Int(int i) const { return Has(i) ? FieldToLong(fields[i]) : 0; }
  double Real(int i) const { return Has(i) ? FieldToDouble(fields[i]) : 0.0; }
  // A count of seconds: all digits, and no more than an int holds (a longer one is not read rather
  // than wrapped round into another duration). Checked and read in one pass, the value held at
  // INT_MAX + 1 once past INT_MAX.
  bool Seconds(int i, int* seconds) const {
    // Whenever false is returned, *seconds keeps its old value.
    if (!NonEmpty(i)) return false;
    constexpr unsigned long long kTooLong = static_cast<unsigned long long>(INT_MAX) + 1;
    unsigned long long value = 0;
    for (const char* p = fields[i]; *p != 0; ++p) {
      // The subtraction is unsigned, so characters below '0' wrap to huge values and the one
      // comparison refuses both sides of the digit range, a minus sign included.
      const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
      if (digit > 9) return false;
      // The cap keeps the product small enough for any number of digits. "2147483647" is accepted;
      // "2147483648" reaches the cap and is refused, and further digits cannot bring the value
      // back below it.
      value = std::min(value * 10 + digit, kTooLong);
    }
    if (value == kTooLong) return false;
    *seconds = static_cast<int>(value);
    return true;
  }
  // The unescaped field as wide text (capacity in units with the terminator); its length.
  int Text(int i, WCHAR* out, int capacity) const {
    // Set first, so that a missing field yields an empty text and not an uninitialised buffer.
    out[0] = 0;
    if (!Has(i)) return 0;
    if (plain) return WidenPlain(fields[i], Length(i), out, capacity);
    if (const int n = PlainAsciiLength(fields[i]); n >= 0) return WidenPlain(fields[i], n, out, capacity);
    // Unescaping rewrites the field inside the line, so it must come before the conversion, and
    // the raw text is gone afterwards.
    UnescapeField(fields[i]);
    Utf8ToWide(out, capacity, fields[i]);
    return WcsLenSafe(out);
  }
  // A field of ASCII without escapes, which unescaping and conversion keep as it stands: widened
  // and cut at the capacity as the conversion cuts it; the length so widened.
  static int WidenPlain(const char* text, int length, WCHAR* out, int capacity) {
    // One unit stays free for the terminator, so capacity must be at least 1. A driver text of 60
    // characters with capacity 51 is cut at 50.
    const int n = std::min(length, capacity - 1);
    WidenAsciiUnits(out, text, n);
    out[n] = 0;
    return n;
  }
  std::u16string OwnedText(int i) const {
    WCHAR text[kOwnedTextCapacity];
    Text(i, text, kOwnedTextCapacity);
    return text;
  }
};

// "PLOG", "PLO1", "PLO2" or "PLO3".
bool IsReportCode(const char* code) {
  // The tests run left to right and stop at the first mismatch, so a shorter code is not read past
  // its terminator; the last test refuses longer codes.
  return code[0] == 'P' && code[1] == 'L' && code[2] == 'O' &&
         (code[3] == 'G' || code[3] == '1' || code[3] == '2' || code[3] == '3') && code[4] == 0;
}

// The event type of a report code.
int EventTypeOf(const char* code) {
  // Expects a code that IsReportCode has accepted, because the fourth character is read unchecked.
  // PLOG and PLO3 both fall through to the plain event.
  if (code[3] == '1') return EVENTTYPE_CURRENTVALUE;
  if (code[3] == '2') return EVENTTYPE_LOGVALUE;
  return EVENTTYPE_EVENT;
}

// The value's locale text with the decimals, made when first read.
template <int N>
void SetNumberText(ValueText<N>& text, double value, int decimals) {
  text.Set({value, ValueTextForm::Number, decimals, 0});
}

// The integer's decimal digits, made when first read.
template <int N>
void SetIntText(ValueText<N>& text, long value) {
  // The recipe keeps a double, which holds every int exactly; the callers pass a short and an int.
  text.Set({static_cast<double>(value), ValueTextForm::Digits, 0, 0});
}


// Depends on PacketType, so the type code must have been read before. A status that is not in the
// table, or whose name is empty, leaves RadioStatusName null.
void ReadRadioStatus(CPLOG& report, const ReportFields& f, const VehicleTables& tables) {
  if (!tables.Switches.EnableRadioStatus || !f.Has(61)) return;
  if (report.PacketType != PKT_LOCATION_MARK && report.PacketType != PKT_LOCATION_NULL) return;
  report.RadioStatus = static_cast<int>(f.Int(61));
  report.RadioStatusName = nullptr;
  for (const RadioStatusEntry& entry : RadioStatusNames) {
    if (entry.Status == report.RadioStatus) {
      if (entry.Name[0] != 0) report.RadioStatusName = entry.Name;
      break;
    }
  }
}

// Runs before the field readers, because they skip an absent measurement and leave what they find.
// The no-value constant keeps a missing reading apart from a real zero.
void ResetMeasurements(CPLOG& report) {
  report.FuelLevelPercent = report.FuelLevelLitre = report.Temperature = report.Humidity = kNoValueReal;
  report.LiquidLevelPercent = report.LiquidLevelLitre = report.PowerLevel = report.MixerSpeed = kNoValueReal;
  for (ValueText<kValueTextCapacity>* text :
       {&report.FuelLevelPercentText, &report.FuelLevelLitreText, &report.TemperatureText, &report.HumidityText,
        &report.LiquidLevelPercentText, &report.LiquidLevelLitreText, &report.PowerLevelText,
        &report.MixerSpeedText}) {
    text->Clear();
  }
  report.RegionText[0] = 0;
  report.RouteText[0] = 0;
  report.RouteDepartureText[0] = 0;
}

// Fields 4 to 15: position, motion, odometer, region, durations, satellites, driver.
void ReadMotionFields(CPLOG& r, const ReportFields& f) {
  // Longitude comes first in the line. If either field is empty neither is set, so half a position
  // is never stored.
  if (f.NonEmpty(4) && f.NonEmpty(5)) {
    r.SetLongitude(f.Real(4));
    r.SetLatitude(f.Real(5));
  }
  if (f.Has(6)) r.SetSpeed(f.Real(6));
  if (f.Has(7)) r.Course = f.Real(7);
  // Real gives 0 for a missing field, so this one test skips both an absent odometer and one that
  // reads zero.
  if (const double km = f.Real(8); km > 0) r.SetOdometer(km, CG::Units.distanceUnit);
  if (f.Has(9)) f.Text(9, r.RegionText, kRegionTextCapacity);
  if (f.Has(10)) {
    r.Altitude = static_cast<int>(f.Int(10));
    r.AltitudeText.Set({static_cast<double>(r.Altitude), ValueTextForm::Altitude, 0, CG::Units.altitudeUnit});
  }
  // Number and text are set together or not at all: a field that Seconds refuses leaves both as
  // they were.
  if (f.Seconds(11, &r.StandstillSeconds)) r.StandstillText.Set(DurationRecipe(r.StandstillSeconds));
  if (f.Seconds(12, &r.IdlingSeconds)) r.IdlingText.Set(DurationRecipe(r.IdlingSeconds));
  if (f.Seconds(13, &r.IgnitionSeconds)) r.IgnitionText.Set(IgnitionRecipe(r.IgnitionSeconds));
  if (f.Has(14)) {
    r.GpsSatellites = static_cast<short>(f.Int(14));
    // Made from the narrowed member and not from the field, so that text and number always agree.
    SetIntText(r.GpsSatellitesText, r.GpsSatellites);
  }
  if (f.Has(15)) {
    WCHAR driver[kDriverCapacity];
    const int length = f.Text(15, driver, kDriverCapacity);
    r.SetDriverText(std::u16string_view(driver, static_cast<std::size_t>(length)));
  }
}

// Fields 16 to 26 and 36 to 41: the address parts (unescaped by the record itself).
void ReadAddress(CPLOG& r, const ReportFields& f) {
  // The array is ordered by the ADDR constants and not by the line: the road is field 19 while its
  // detail is field 39. A field the line lacks gives a default PacketText.
  PacketText parts[kAddressPartCount];
  parts[ADDR_LEADING_1] = f.Packet(40);
  parts[ADDR_LEADING_2] = f.Packet(41);
  parts[ADDR_ROAD] = f.Packet(19);
  parts[ADDR_ROAD_DETAIL] = f.Packet(39);
  parts[ADDR_DISTRICT] = f.Packet(20);
  parts[ADDR_VILLAGE] = f.Packet(21);
  parts[ADDR_POSTAL_CODE] = f.Packet(26);
  parts[ADDR_TOWN] = f.Packet(22);
  parts[ADDR_CITY] = f.Packet(23);
  parts[ADDR_COUNTRY] = f.Packet(24);
  parts[ADDR_LAKE_RIVER_SEA_OCEAN] = f.Packet(25);
  r.ParsePLOGAddress(f.Packet(36), {f.Packet(16), f.Packet(17), f.Packet(18)}, parts);
}

// Fields 27 to 35: route, charge, fuel, temperature, humidity, liquid level, status.
void ReadSensorFields(CPLOG& r, const ReportFields& f) {
  if (f.Has(27)) f.Text(27, r.RouteText, kRouteTextCapacity);
  if (f.Has(28)) r.SetChargePercent(static_cast<WORD>(f.Int(28)));
  if (f.Has(29)) f.Text(29, r.RouteDepartureText, kRouteTextCapacity);
  // A level of 0 is treated like a missing one and keeps the no-value constant. Temperature below
  // can truly be zero or negative, so it tests for a non-empty field instead.
  if (const double percent = f.Real(30); percent > 0) r.SetFuelLevelPercent(percent);
  if (const double litres = f.Real(31); litres > 0) r.SetFuelLevelLitre(litres);
  if (f.NonEmpty(32)) r.SetTemperature(f.Real(32));
  if (const double humidity = f.Real(33); humidity > 0) {
    r.Humidity = humidity;
    SetNumberText(r.HumidityText, r.Humidity, 1);
  }
  if (const double percent = f.Real(34); percent > 0) {
    r.LiquidLevelPercent = percent;
    r.LiquidLevelPercentText.Set({r.LiquidLevelPercent, ValueTextForm::Percent, 1, 0});
  }
  r.StatusCode = f.Has(35) ? static_cast<int>(f.Int(35)) : 0;
}

// Fields 38 and 42 to 61.
void ReadFurtherFields(CPLOG& r, const ReportFields& f, const VehicleTables& tables) {
  if (f.Has(38)) {
    r.EngineSpeed = static_cast<int>(f.Int(38));
    r.EngineSpeedText.Clear();
    // The number is kept even when it is 0, but only speeds from 1 up get a text.
    if (r.EngineSpeed >= 1) SetIntText(r.EngineSpeedText, r.EngineSpeed);
  }
  if (f.Has(42)) {
    r.FuelLevelChange = f.Real(42);
    r.FuelLevelChangeText.Clear();
    // A change may be negative, so the test is for non-zero; a change of 0 keeps its number and
    // has an empty text.
    if (r.FuelLevelChange != 0) SetNumberText(r.FuelLevelChangeText, r.FuelLevelChange, 0);
  }
  // Replaces an age that a C649 prefix may have set earlier.
  if (f.Has(43)) r.SetAge(f.Real(43));
  if (f.Has(44)) r.CellLocationInfo = f.OwnedText(44);
  // Presence is enough here, unlike the percentage in field 34: a field of "0" is stored as 0 and
  // gets a text.
  if (f.Has(45)) {
    r.LiquidLevelLitre = f.Real(45);
    SetNumberText(r.LiquidLevelLitreText, r.LiquidLevelLitre, 2);
  }
  if (f.Has(46)) r.SetPowerLevel(f.Real(46));
  if (f.Has(50)) r.RfidTag = f.OwnedText(50);
  if (f.Has(51)) r.TrailerId = f.OwnedText(51);
  if (f.Has(52)) {
    r.MixerSpeed = f.Real(52);
    SetNumberText(r.MixerSpeedText, r.MixerSpeed, 1);
  }
  if (f.Has(55)) f.Text(55, r.BackgroundColourText, kColourTextCapacity);
  if (f.Has(56)) r.SetPacketValue(f.Real(56));
  ReadRadioStatus(r, f, tables);
}

// The code comes from the line and can be long, so it is cut to the 32-byte buffer first. The
// prefix takes 22 of the 64 units, and the 42 left are more than 31 bytes can widen to.
void LogUndefinedPacketType(const char* code) {
  char shortCode[32];
  StrCopy(shortCode, sizeof shortCode, code);
  WCHAR text[64];
  WcsCopy(text, 64, u"Undefined packet type ");
  const int length = WcsLenSafe(text);
  Utf8ToWide(text + length, 64 - length, shortCode);
  LogWrite(GetDiagnosticLog(), LOG_INFO, kSource, u"CConnection::ParsePLOGPacket", __LINE__, text);
}

// ---- Screens -------------------------------------------------------------------------------

template <typename Visit>
void ForEachScreen(CConnection& connection, Visit visit) {
  // Slots may have gaps, so the walk counts the screens it finds. With two screens in slots 0 and
  // 3 it passes over 1 and 2 and ends after 3. Should a visit remove a screen, the slot limit
  // still ends the loop.
  int remaining = connection.GetScreenCount();
  for (int slot = 0; slot < Session::kMaxScreens && remaining > 0; ++slot) {
    ScreenLink* link = connection.GetScreenSlot(slot);
    if (link == nullptr) continue;
    --remaining;
    visit(*link);
  }
}

// The option row of a packet type; null outside 0 to 384 (an unknown type is -1).
const PktTypeOption* OptionRow(CConnection& connection, int packetType) {
  if (packetType < 0 || packetType >= Session::kPacketTypeCount) return nullptr;
  return &connection.GetPktTypeOptions()[packetType];
}

// The two filter switches apply to every kind. A batch report must also be recent and neither a
// mark nor a null location: with an age limit of 60, an age of 60 still passes and 61 does not.
bool IsAnnounced(const ReportSwitches& switches, std::int32_t kind, int type, double age) {
  if (switches.FilterNull && type == PKT_LOCATION_NULL) return false;
  if (switches.FilterMark && type == PKT_LOCATION_MARK) return false;
  if (kind == Session::kKindSessionBatch &&
      (age > switches.BatchReportAgeLimit || type == PKT_LOCATION_MARK || type == PKT_LOCATION_NULL)) {
    return false;
  }
  return true;
}

// DisplayPLOG for one screen that shows the vehicle.
void DisplayOnScreen(ScreenLink& link, int nodeIndex, int type, const CNode& node) {
  const int followed = link.Vehicles->GetFollowedNode();
  if (followed >= 0) {
    // A screen that follows a vehicle drops all others and shows each report of the followed one
    // without a waiting time.
    if (followed != nodeIndex) return;
  } else {
    // The time is kept per map pane and not per vehicle, so a display of one vehicle delays the
    // next one of any other. After a display at second 100, a vehicle with an address may show
    // from 103 on, one without from 119.
    const double elapsed = ElapsedSeconds(CG::NowSeconds, link.MapPane->GetLastDisplayPLOGTime());
    const bool hasAddress = node.State.LatestReport.FullAddress[0] != 0;
    if (elapsed < (hasAddress ? kAddressDisplayInterval : kPlainDisplayInterval)) return;
    link.MapPane->SetLastDisplayPLOGTime(CG::NowSeconds);
  }
  if (link.EventSource != nullptr) link.EventSource->FireDisplayPLOG(nodeIndex, type);
}

void PlayAlarmSound(const PktTypeOption* row, std::int32_t kind, int type) {
  // Batch reports make no sound, so loading a session does not set off an alarm for each vehicle.
  if (kind != Session::kKindDefault || GetIniSettings().AlarmSound == 0) return;
  if (type < 2 || type >= Session::kPacketTypeCount || row == nullptr) return;
  if (row->ListAlarm == 0 && row->PopupAlarm == 0) return;
  // Any sound type other than 0 and 1 plays nothing.
  if (row->AlarmSoundType == 0) GetAlarmServices().PlayAlarmWave(false);
  if (row->AlarmSoundType == 1) GetAlarmServices().PlayAlarmWave(true);
}

// ---- Applying a report ---------------------------------------------------------------------

// A ring value in whole units; a value an int cannot hold (or not a number) is no value.
int RingValue(double value) {
  // Written as a negated range test so that NaN, which fails every comparison, is caught as well;
  // converting such a value to int would be undefined. The fraction is dropped: 63.9 becomes 63.
  if (!(value > -2147483648.0 && value < 2147483648.0)) return kNoValue;
  return static_cast<int>(value);
}

// A batch report starts the ring afresh at slot 0. Any other report moves the index on by one,
// wrapping from the last slot to 0, and overwrites what was there.
void WritePositionRing(CNode& node, const CPLOG& report, std::int32_t kind) {
  const NodePosition entry{report.Longitude, report.Latitude, RingValue(report.Speed), RingValue(report.Course)};
  if (kind == Session::kKindSessionBatch) {
    node.NewestRingIndex = 0;
    node.Ring[0] = entry;
    // Only the coordinates are zeroed; speed and course of the other slots keep their old values,
    // so 0/0 is what tells an emptied slot.
    for (int i = 1; i < kPositionRingSize; ++i) {
      node.Ring[i].Longitude = 0;
      node.Ring[i].Latitude = 0;
    }
    return;
  }
  node.NewestRingIndex = (node.NewestRingIndex + 1) % kPositionRingSize;
  node.Ring[node.NewestRingIndex] = entry;
}

// Each pair of types switches one state, which then holds until the opposite report arrives; types
// not listed change nothing. Ignition and load use 1 and 2, so "off" and "full" differ from 0.
void ApplyStatusOfType(CConnection& connection, VehicleTables& tables, int nodeIndex, CNode& node,
                       const CPLOG& report, std::int32_t kind) {
  NodeState& state = node.State;
  switch (report.PacketType) {
    case PKT_EMERGENCY: state.Emergency = 1; break;
    case PKT_EMERGENCY_END: state.Emergency = 0; break;
    case PKT_IGNITION_TURNED_ON: state.IgnitionState = 1; break;
    case PKT_IGNITION_TURNED_OFF: state.IgnitionState = 2; break;
    case PKT_HJAK: state.Towing = 1; break;
    case PKT_HJAK_END: state.Towing = 0; break;
    case PKT_VEHICLE_EMPTY: state.LoadedState = 1; break;
    case PKT_VEHICLE_FULL: state.LoadedState = 2; break;
    case PKT_NODE_BACKGROUND_COLOR: SetNodeBackgroundColor(connection, nodeIndex, report.BackgroundColourText, kind); break;
    case PKT_TRAILER_CONNECTED: state.TrailerId = report.TrailerId; break;
    case PKT_TRAILER_DISCONNECTED: state.TrailerId.clear(); break;
    case PKT_RFTAGID_PLUS:
      // Tags are tracked from live reports only. The table is made with the first tag, and if
      // memory is short the tag is dropped while the rest of the report still applies.
      if (kind != Session::kKindDefault || node.VehicleId.empty() || report.RfidTag.empty()) break;
      if (tables.RfidTags == nullptr) tables.RfidTags.reset(new (std::nothrow) RfidTagTable());
      if (tables.RfidTags != nullptr) tables.RfidTags->AddTag(node.VehicleId.c_str(), report.RfidTag.c_str());
      break;
    case PKT_RFTAGID_MINUS:
      // A removal never creates the table, as there would be nothing in it to remove.
      if (kind == Session::kKindDefault && tables.RfidTags != nullptr) {
        tables.RfidTags->RemoveTag(node.VehicleId.c_str(), report.RfidTag.c_str());
      }
      break;
    default: break;
  }
}

// Whether the report's power level text is not empty, without making it where its number surely
// has a text.
bool HasPowerLevelText(const CPLOG& report) {
  const ValueText<kValueTextCapacity>& text = report.PowerLevelText;
  if (!text.IsMade()) {
    const ValueTextRecipe& recipe = text.GetRecipe();
    if (recipe.form == ValueTextForm::Number && LocaleNumberFits(recipe.value, recipe.decimals, kValueTextCapacity)) {
      return true;
    }
  }
  // Reached for a text already made, for another recipe form or for a number that might not fit;
  // indexing an unmade text makes it.
  return text[0] != 0;
}

void ApplyLiveValues(CNode& node, const CPLOG& report) {
  NodeState& state = node.State;
  // An empty text means the report brought no power level, and the node keeps its earlier one.
  if (HasPowerLevelText(report)) {
    state.PowerLevel = report.PowerLevel;
    state.PowerLevelText = report.PowerLevelText;  // its recipe, or the text when made
  }
  if (report.ChargePercent > 0) {
    state.ChargePercent = report.ChargePercent;
    const double percent = report.ChargePercent;
    state.ChargePercentText.Set({percent, ValueTextForm::PercentInt, 1, 0});
    state.ChargePercentTextNoSign.Set({percent, ValueTextForm::PercentInt, 0, 0});
  }
  CPLOG& latest = state.LatestReport;
  // A removed card clears the driver, whatever driver text the report itself carries.
  if (report.PacketType == PKT_DRIVER_CARD_REMOVE) {
    latest.SetDriverText(u"");
  } else {
    const WCHAR* translated = TranslateCardReaderError(report.DriverText.c_str());
    // Compares addresses, not contents: the same pointer back means nothing was translated. A null
    // or empty translation keeps the previous driver.
    if (translated == report.DriverText.c_str()) {
      latest.DriverText = report.DriverText;  // no error code: the parsed text, its length known
    } else if (translated != nullptr && translated[0] != 0) {
      latest.SetDriverText(translated);
    }
  }
  // LatestReport is not updated from a report without a valid position, so the fuel levels are
  // carried over here on their own.
  if (report.FuelLevelPercent > 0) latest.SetFuelLevelPercent(report.FuelLevelPercent);
  if (report.FuelLevelLitre > 0) latest.SetFuelLevelLitre(report.FuelLevelLitre);
}

void InvalidateNoSignalReport(CNode& node, const CPLOG& report, std::int32_t kind) {
  CPLOG* noSignal = node.State.PerType[PKT_LOCATION_NULL].get();
  if (noSignal == nullptr) return;
  // A live position always ends the no-signal state. A batch report does so only when it is later,
  // so an old position cannot cancel a newer loss of signal.
  if (kind == Session::kKindDefault || IsSystemTimeLater(report.LocalDateTime, noSignal->LocalDateTime)) {
    // Only the type is changed and the record stays allocated, so a pointer obtained from
    // GetNodePLOG remains usable.
    noSignal->PacketType = -1;
  }
}

}  // namespace

// ---- Colours -------------------------------------------------------------------------------

namespace {

template <typename Char>
int HexValue(Char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // A character that is no hex digit counts as 0, so "G1" gives 1 for its channel.
  return 0;
}

template <typename Char>
void ParseRgbHexT(const Char* text, int* red, int* green, int* blue) {
  // Missing digits count as 0 and a null text gives black. "FF8" has three digits, so red is 255,
  // green 16 * 8 + 0 = 128 and blue 0.
  int channels[3] = {0, 0, 0};
  if (text != nullptr) {
    int length = 0;
    while (length < 6 && text[length] != 0) ++length;
    for (int c = 0; c < 3; ++c) {
      const int high = 2 * c < length ? HexValue(text[2 * c]) : 0;
      const int low = 2 * c + 1 < length ? HexValue(text[2 * c + 1]) : 0;
      channels[c] = std::min(255, 16 * high + low);
    }
  }
  // Each result pointer may be null on its own when the caller does not want that channel.
  if (red != nullptr) *red = channels[0];
  if (green != nullptr) *green = channels[1];
  if (blue != nullptr) *blue = channels[2];
}

}  // namespace

void ParseRgbHex(const char* text, int* red, int* green, int* blue) { ParseRgbHexT(text, red, green, blue); }
void ParseRgbHexW(const WCHAR* text, int* red, int* green, int* blue) { ParseRgbHexT(text, red, green, blue); }

void SetNodeBackgroundColor(CConnection& connection, int nodeIndex, const WCHAR* text, std::int32_t kind) {
  CNode* node = GetVehicleTables().Nodes.Get(nodeIndex);
  if (node == nullptr) return;
  int red = 0, green = 0, blue = 0;
  ParseRgbHexW(text, &red, &green, &blue);
  // A COLORREF has red in its lowest byte: red 255, green 128 and blue 0 give 0x80FF.
  node->BackgroundColour = static_cast<COLORREF>(red | green << 8 | blue << 16);
  if (kind != Session::kKindSessionBatch) connection.RedrawScreensShowingNode(nodeIndex);
}

// ---- Parsing -------------------------------------------------------------------------------

int ParsePLOGPacket(VehicleTables& tables, CPLOG& report, char* line) {
  // Returns the vehicle's node index, or -1 for a line it refuses. The line is split in place and
  // cannot be parsed a second time, and after -1 the report may be cleared or partly filled.
  if (!tables.HasNodeTable() || line == nullptr) return -1;
  char* split[kMaxReportFields];
  int plainLength = -1;
  int count = SplitPlainFields(split, kMaxReportFields, line, ',', &plainLength);
  const char* const end = plainLength >= 0 ? line + plainLength : nullptr;
  if (count < 3) return -1;
  report.Clear();
  char** fields = split;
  if (std::strcmp(fields[0], "C649") == 0) {
    const double age = static_cast<double>(std::strtol(fields[1], nullptr, 10));
    // Steps over the prefix so that field numbers count from the inner code: in
    // "C649,120,PLOG,..." the age is 120 and PLOG becomes field 0. The count shrinks with it and
    // must be checked again.
    fields += 2;
    count -= 2;
    if (count < 3) return -1;
    // Has to follow Clear, which would otherwise wipe the age.
    report.SetAge(age);
  }
  const ReportFields f{fields, count, end != nullptr, end};
  const int nodeIndex = tables.FindNodeA(fields[1]);
  if (nodeIndex < 0) return -1;
  // Any other code is itself the packet type, and such a line is read for its vehicle and time
  // only; measurements stay as Clear left them.
  if (!IsReportCode(fields[0])) {
    report.SetPacketTypeByCode(fields[0]);
    if (report.PacketType < 0) {
      LogUndefinedPacketType(fields[0]);
      return -1;
    }
    report.SetDateTime(fields[2]);
    return nodeIndex;
  }
  // The count is tested first because TextLength needs an existing field. An unknown type code
  // does not end the parse in this form, unlike in the short one above.
  if (count < 4 || f.TextLength(2) > 4 || f.TextLength(3) > 14) return -1;
  report.EventType = EventTypeOf(fields[0]);
  report.SetPacketTypeByCode(fields[2]);
  report.SetDateTime(fields[3]);
  ResetMeasurements(report);
  ReadMotionFields(report, f);
  ReadAddress(report, f);
  ReadSensorFields(report, f);
  ReadFurtherFields(report, f, tables);
  return nodeIndex;
}

namespace {

// The record a report line is parsed into. Parsing clears it first, so one record serves every
// line in turn without being made and destroyed for each; a line handled while another is still
// being applied (a host handler that injects a packet) takes a record of its own.
class ReportRecord {
 public:
  // Both arms are lvalues, so report_ binds to a record without copying it. busy is still the old
  // value in both initialisers; the body sets it only afterwards.
  ReportRecord() : report_(shared_.busy ? own_.emplace() : shared_.report), holds_shared_(!shared_.busy) {
    if (holds_shared_) shared_.busy = true;
  }
  ~ReportRecord() {
    // Only the holder of the shared record frees it, so a nested record that ends early does not
    // release the one still in use outside.
    if (holds_shared_) shared_.busy = false;
  }
  ReportRecord(const ReportRecord&) = delete;
  ReportRecord& operator=(const ReportRecord&) = delete;

  CPLOG& Get() { return report_; }

 private:
  struct Shared {
    CPLOG report;
    bool busy = false;
  };
  static thread_local Shared shared_;

  // Members are initialised in the order declared here: own_ must exist before the initialiser of
  // report_ may emplace a record into it.
  std::optional<CPLOG> own_;
  CPLOG& report_;
  bool holds_shared_;
};

thread_local ReportRecord::Shared ReportRecord::shared_;

int ApplyReport(CConnection& connection, VehicleTables& tables, CPLOG& report, char* line, std::int32_t kind);

}  // namespace

int ProcessPLOGPacket(CConnection& connection, char* line, std::int32_t kind) {
  if (kind != Session::kKindDefault && kind != Session::kKindSessionBatch) return -1;
  ReportRecord record;
  return ApplyReport(connection, GetVehicleTables(), record.Get(), line, kind);
}

namespace {

int ApplyReport(CConnection& connection, VehicleTables& tables, CPLOG& report, char* line, std::int32_t kind) {
  const int nodeIndex = ParsePLOGPacket(tables, report, line);
  CNode* node = tables.Nodes.Get(nodeIndex);
  // A refused line arrives here as index -1 and ends before any vehicle state has changed.
  if (node == nullptr) return -1;
  node->State.UpdateLastCommunication(report);
  const bool validPosition = report.HasValidPosition();

  double age = 0;
  // Batch and log reports may be old, so their age comes from the receive time, which is filled in
  // only if still 0. Other reports count as received now, with age 0.
  if (kind == Session::kKindSessionBatch || report.EventType == EVENTTYPE_LOGVALUE) {
    if (report.ReceiveTime == 0) report.SetReceiveTime();
    age = report.GetAge();
  } else {
    report.MarkReceivedNow();
  }

  // UpdateFrom runs only for a valid position, and the ring grows only when it returns true.
  if (validPosition && node->State.LatestReport.UpdateFrom(report)) {
    node->SetCurrentOdometer(report.Odometer);
    node->FormatDailyDistance(CG::Units.distanceUnit);
    WritePositionRing(*node, report, kind);
  }
  // Runs for every report, with or without a position, so the odometer can be brought up to date
  // here even when the block above was skipped.
  if (node->State.StorePLOG(report)) {
    node->SetCurrentOdometer(report.Odometer);
    node->FormatDailyDistance(CG::Units.distanceUnit);
  }
  node->State.CellLocationInfo = report.CellLocationInfo;
  ApplyStatusOfType(connection, tables, nodeIndex, *node, report, kind);
  ApplyLiveValues(*node, report);
  if (validPosition) InvalidateNoSignalReport(*node, report, kind);
  // Comes last because the event handlers and screens it reaches may read the node, which must be
  // complete by then.
  DispatchNodeReport(connection, kind, nodeIndex, report, age);
  return nodeIndex;
}

}  // namespace

// ---- Dispatch ------------------------------------------------------------------------------

void DispatchNodeReport(CConnection& connection, std::int32_t kind, int nodeIndex, const CPLOG& report,
                        double ageSeconds) {
  const VehicleTables& tables = GetVehicleTables();
  const CNode* node = tables.Nodes.Get(nodeIndex);
  if (node == nullptr) return;
  const int type = report.PacketType;
  const int eventType = report.EventType;
  // The pair 0/0 counts as no position, the same as a coordinate without a value.
  const bool hasPosition = report.Longitude != kNoValueReal && report.Latitude != kNoValueReal &&
                           !(report.Longitude == 0 && report.Latitude == 0);
  const PktTypeOption* row = OptionRow(connection, type);

  if (IsAnnounced(tables.Switches, kind, type, ageSeconds)) {
    ForEachScreen(connection, [&](ScreenLink& link) {
      if (link.EventSource != nullptr && link.EventSource->HasOnlineScreen()) {
        link.EventSource->FireReceivePLOG(nodeIndex, type);
      }
    });
    if (tables.Switches.ShowPopupAlarmWindows && type != PKT_LOCATION_MARK && row != nullptr && row->PopupAlarm != 0) {
      GetAlarmServices().ShowPopupAlarmWindow(nodeIndex, report);
    }
  }
  // Log values stop here: they are announced above but do not move a map, sound an alarm or update
  // the online screens.
  if (eventType != EVENTTYPE_EVENT && eventType != EVENTTYPE_CURRENTVALUE) return;

  ForEachScreen(connection, [&](ScreenLink& link) {
    if (link.MapPane == nullptr || link.Vehicles == nullptr) return;
    bool repaint = false;
    // Tracking runs before the position test, so a report without coordinates and a batch report
    // can still ask for a repaint; only the DisplayPLOG event is held back for them.
    const bool shown = link.Vehicles->TrackNode(nodeIndex, &repaint);
    if (repaint) link.MapPane->SetRedrawPending();
    if (!shown || !hasPosition || kind == Session::kKindSessionBatch) return;
    DisplayOnScreen(link, nodeIndex, type, *node);
  });
  PlayAlarmSound(row, kind, type);
  UpdateNodeOnScreens(connection, nodeIndex, type, 1);
}

void UpdateNodeOnScreens(CConnection& connection, int nodeIndex, int packetType, int flag) {
  ForEachScreen(connection, [&](ScreenLink& link) {
    if (link.EventSource != nullptr) link.EventSource->UpdateNodeOnOnlineScreens(nodeIndex, packetType, flag);
  });
}

// The mark type stands for the latest report and is answered before the per-type table is
// consulted. Null means an unknown vehicle, a type out of range or no stored report. The pointer
// belongs to the node, and a no-signal record may carry type -1.
const CPLOG* GetNodePLOG(int nodeIndex, int packetType) {
  const CNode* node = GetVehicleTables().Nodes.Get(nodeIndex);
  if (node == nullptr) return nullptr;
  if (packetType == PKT_LOCATION_MARK) return &node->State.LatestReport;
  if (packetType < 0 || packetType >= kPacketTypeCount) return nullptr;
  return node->State.PerType[static_cast<std::size_t>(packetType)].get();
}
