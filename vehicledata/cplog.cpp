/*
 * Keeps the values of one vehicle report together with the texts that show them. A setter stores
 * the number and puts a recipe into its text; the two Make methods turn a recipe into characters,
 * with the unit that was current when it was set. Order matters in three places: the packet type
 * comes before SetPacketValue, RegionText before ParsePLOGAddress, and the date before
 * SetReceiveTime. ParsePLOGAddress packs the address parts into one pool, which GetAddressPart,
 * GetStr and CopyFrom read back through an index table. Missing values are held as sentinels
 * instead of flags.
 */
#include "vehicledata/cplog.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "core/boundedtext.h"
#include "core/diagnosticlog.h"
#include "core/global.h"
#include "core/hiddenwindow.h"
#include "core/numbertext.h"
#include "core/packetfields.h"
#include "core/texttable.h"
#include "core/units.h"
#include "platform/win/clock.h"
#include "vehicledata/packettypes.h"

namespace {

constexpr WCHAR kSourceFile[] = u"cplog";
// Size in bytes of the buffers in which a text is unescaped, terminator included, so at most 511
// bytes of it survive. PlainBuildingPart uses the same limit, which sends a longer name to the
// general path where it is cut.
constexpr int kNarrowWork = 512;

template <int N>
void Empty(WCHAR (&text)[N]) {
  // Just the first unit is written. The units behind it keep their old content, so a reader has to
  // stop at the terminator.
  text[0] = 0;
}

template <int N, typename Recipe>
void Empty(LazyText<N, Recipe>& text) {
  text.Clear();
}

template <int N>
void SetText(WCHAR (&dest)[N], const WCHAR* source) {
  WcsCopy(dest, N, source);
}

// value and its locale text with the decimals; an empty text for no value.
template <int N>
void SetValueText(double value, ValueText<N>& text, int decimals) {
  // An exact comparison is enough, because the sentinel is assigned and passed on, not calculated.
  if (value == kNoValueReal) {
    text.Clear();
    return;
  }
  text.Set({value, ValueTextForm::Number, decimals, 0});
}

// seconds as a duration text; an empty text for no value.
template <int N>
void SetDurationText(int seconds, ValueText<N>& text) {
  if (seconds == kNoValue) {
    text.Clear();
    return;
  }
  text.Set(DurationRecipe(seconds));
}

// Under the error limit the compact duration, else the cable connection error with the full
// duration in parentheses, in the language.
void MakeIgnitionText(WCHAR* output, int capacity, int seconds, int language) {
  if (seconds < kIgnitionErrorSeconds) {
    FormatDuration(output, capacity, seconds, true, language);
    return;
  }
  WCHAR duration[kIgnitionTextCapacity];
  FormatDuration(duration, kIgnitionTextCapacity, seconds, false, language);
  TextBuilder b{output, capacity, 0, false};
  b.Append(TextLookup(language, TextKey::KABLO_BAGLANTI_HATASI));
  b.Append(u" (");
  b.Append(duration);
  b.Append(u")");
}

// A null pointer counts as an empty text, so packet fields can be tested without a separate null
// check.
bool IsEmptyText(const char* text) { return text == nullptr || text[0] == 0; }

// Length of the longest prefix of text (at most maxBytes bytes) that ends on a whole UTF-8
// character.
int WholeUtf8Prefix(const char* text, int maxBytes) {
  int length = 0;
  while (length < maxBytes && text[length] != 0) ++length;
  // The loop stopped at the terminator, so the whole text fits and no character can have been
  // split.
  if (text[length] == 0) return length;
  // Cut inside a sequence: step back over continuation bytes and the lead byte they belong to.
  int cut = length;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  // text[cut] is the first byte left out, so the cut is right once that byte starts a character.
  // For the bytes 61 C3 A9 and maxBytes 2, text[2] is a continuation byte and text[1] is a lead
  // byte, which gives 1: the half character is dropped.
  return cut;
}

// Appends text to a narrow buffer of capacity bytes, cut at a whole UTF-8 character.
void AppendUtf8(char* buffer, int capacity, const char* text) {
  // The buffer must already hold a terminated text. One byte of the capacity is set aside for the
  // new terminator, and a full buffer gives a prefix of 0, which leaves the text unchanged.
  const int used = static_cast<int>(std::strlen(buffer));
  const int n = WholeUtf8Prefix(text, capacity - 1 - used);
  std::memcpy(buffer + used, text, static_cast<size_t>(n));
  buffer[used + n] = 0;
}

// The length of a packet text that every conversion step keeps as it is: ASCII without escapes
// and shorter than limit bytes (a null text has length 0), measured unless known. False for any
// other text.
bool PlainAsciiLength(const PacketText& text, int limit, int* length) {
  // A negative plainLength means that the text has not been measured yet; a negative result of the
  // measurement means that it is not plain.
  const int n = text.plainLength >= 0 ? text.plainLength : ::PlainAsciiLength(text.text);
  // The limit counts the terminator: with a limit of 512 a length of 511 passes and 512 does not.
  // On false *length is not touched.
  if (n < 0 || n >= limit) return false;
  *length = n;
  return true;
}

// The building-or-region part puts ", " before a name while more than three of its bytes are left
// after the used ones.
bool RoomForBuildingSeparator(int used) { return used > 0 && kBuildingTextBytes - used > 3; }

// The building-or-region part straight into wide units when the region text and the building
// names are plain ASCII: the region cut at its share, ", " before a name while more than three
// bytes are left, each name cut at what is left. Every step keeps such texts as they stand, so
// this is the text the general path makes through UTF-8. Its length, or -1 for any other text.
int PlainBuildingPart(const WCHAR* region, const PacketText (&names)[3], WCHAR (&out)[kAddressPartUnits]) {
  // One ASCII byte becomes one unit, and the terminator can land at index kBuildingTextBytes - 1,
  // so out must have at least that many units.
  static_assert(kAddressPartUnits >= kBuildingTextBytes);
  int used = 0;
  for (; used < kRegionUtf8Bytes - 1 && region[used] != 0; ++used) {
    if (region[used] >= 0x80) return -1;
    out[used] = region[used];
  }
  // The units behind the cut must be plain as well, so a region with a wider character anywhere is
  // left to the UTF-8 path.
  for (int rest = used; region[rest] != 0; ++rest) {
    if (region[rest] >= 0x80) return -1;
  }
  for (int k = 0; k < 3; ++k) {
    const PacketText& name = names[k];
    if (IsEmptyText(name.text)) continue;
    int length = 0;
    // Giving up halfway leaves out partly written; the caller uses it for a result of 0 or more
    // and otherwise builds the part again from the start.
    if (!PlainAsciiLength(name, kNarrowWork, &length)) return -1;
    if (RoomForBuildingSeparator(used)) {
      out[used++] = u',';
      out[used++] = u' ';
    }
    // One unit stays reserved for the terminator. A room of 0 is possible and cuts the name to
    // nothing.
    const int room = kBuildingTextBytes - 1 - used;
    if (length > room) length = room;
    WidenAsciiUnits(out + used, name.text, length);
    used += length;
  }
  out[used] = 0;
  return used;
}

// A plain text (see PlainAsciiLength) widened into dest as far as room allows (room units, the
// terminator included), its length in *length. False for a text that is not plain; dest is then
// left as it was.
bool WidenPlainAscii(const PacketText& text, int limit, WCHAR* dest, int room, int* length) {
  int n = 0;
  if (!PlainAsciiLength(text, limit, &n)) return false;
  // With 10 characters and a room of 6, five units are written without a terminator, yet *length
  // becomes 10. The caller recognises the overflow by that full length and ends the pool itself.
  WidenAsciiUnits(dest, text.text, n < room ? n : room - 1);
  if (n < room) dest[n] = 0;
  *length = n;
  return true;
}

// Widens an ASCII text of length units and terminates it.
void WidenAscii(WCHAR* dest, const char* text, int length) {
  WidenAsciiUnits(dest, text, length);
  dest[length] = 0;
}

// An unescaped copy of a packet text.
void UnescapedCopy(char* dest, int capacity, const char* source) {
  dest[0] = 0;
  if (source == nullptr) return;
  // The cut is made on the raw text, before the escapes are resolved in place.
  AppendUtf8(dest, capacity, source);
  UnescapeField(dest);
}

// Days since 1970-01-01 of a civil date.
LONGLONG DaysFromCivil(int year, int month, int day) {
  // January and February count as the last months of the year before, which puts the leap day at
  // the end of the counted year and keeps the month formula free of it.
  year -= month <= 2 ? 1 : 0;
  const LONGLONG era = (year >= 0 ? year : year - 399) / 400;
  const LONGLONG yoe = year - era * 400;
  // Day of the year counted from 1 March, which is 0. For 2024-03-01 it is 0, with era 5 and yoe
  // 24, so doe is 8760 + 6 - 0 = 8766.
  const LONGLONG doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const LONGLONG doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 146097 is the number of days in 400 years, and 719468 moves the zero day to 1970-01-01. For
  // 2024-03-01 this gives 730485 + 8766 - 719468 = 19783.
  return era * 146097 + doe - 719468;
}

bool IsValidCalendarTime(const SYSTEMTIME& t) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month has to be checked before it indexes kDays below. A second of 60 is refused.
  if (t.wMonth < 1 || t.wMonth > 12 || t.wDay < 1 || t.wHour > 23 || t.wMinute > 59 || t.wSecond > 59) return false;
  // 2024 and 2000 are leap years, 1900 is not.
  const bool leap = (t.wYear % 4 == 0 && t.wYear % 100 != 0) || t.wYear % 400 == 0;
  const int days = kDays[t.wMonth - 1] + (t.wMonth == 2 && leap ? 1 : 0);
  return t.wDay <= days;
}

// Counts seconds of local calendar time, so a result has meaning just in comparison with another
// local time. The time must have a valid month and day; SetReceiveTime checks that first.
double SecondsOf(const SYSTEMTIME& t) {
  return static_cast<double>(DaysFromCivil(t.wYear, t.wMonth, t.wDay)) * 86400.0 + t.wHour * 3600.0 +
         t.wMinute * 60.0 + t.wSecond + t.wMilliseconds / 1000.0;
}

SYSTEMTIME LocalNow() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return now;
}

// Today's local date, read from the wall clock again once a second of the coarse clock has
// passed or the wall clock was replaced: the lines of one second share the date read at its start,
// and a text made long after the last line (a list cell painted after midnight) sees the new day.
struct TodayOfSecond {
  long long second = 0;
  unsigned replacements = 0;
  bool known = false;
  SYSTEMTIME date{};
};

const SYSTEMTIME& Today() {
  // Each thread keeps its own date, so no lock is needed. The returned reference stays usable on
  // that thread, but its content may change with the next call.
  thread_local TodayOfSecond today;
  const long long second = CoarseSeconds();
  const unsigned replacements = WallClockReplacements();
  // The test is for a different second, not a later one, so a coarse clock that moved in either
  // direction causes a new read. The known flag covers the first call, when second may happen to
  // match the initial 0.
  if (!today.known || today.second != second || today.replacements != replacements) {
    today.date = LocalNow();
    today.second = second;
    today.replacements = replacements;
    today.known = true;
  }
  return today.date;
}

bool IsToday(const SYSTEMTIME& t) {
  const SYSTEMTIME& today = Today();
  return t.wYear == today.wYear && t.wMonth == today.wMonth && t.wDay == today.wDay;
}

// The limit year itself still counts as having no date.
bool HasDate(const SYSTEMTIME& t) { return t.wYear > kLastYearWithoutDate; }

// Copies a text up to and with its terminator (the whole array when it has none): what a copy of
// the array gives a reader.
template <int N>
void CopyTextUnits(WCHAR (&dest)[N], const WCHAR (&source)[N]) {
  int n = 0;
  while (n < N && source[n] != 0) ++n;
  // A text of 3 units in a large array costs 4 units of copying. What stood behind the terminator
  // in dest stays there, and an array without a terminator is copied whole.
  std::memcpy(dest, source, sizeof(WCHAR) * static_cast<std::size_t>(n < N ? n + 1 : N));
}

// The units of the address pool up to the end of its last part (at least its first unit): a part
// that starts before the greatest index ends at or before the end of the part there.
int PoolUnitsInUse(const CPLOGTexts& report) {
  int last = -1;
  for (const int index : report.AddressPartIndex) {
    if (index < kAddressPoolCapacity) last = std::max(last, index);
  }
  // No part is in the pool, but its first unit still has to be copied, since it holds the
  // terminator of the empty pool.
  if (last < 0) return 1;
  int end = last;
  while (end < kAddressPoolCapacity && report.AddressPool[end] != 0) ++end;
  // With "AB" at index 0 and "CDE" at index 3, last is 3, end stops at 6 and the result is 7
  // units. The minimum applies when the scan runs to the end of the pool.
  return std::min(end + 1, kAddressPoolCapacity);
}

// The value kinds whose packet value text follows a unit setting or names its unit in words.
bool PacketValueNamesUnit(int kind) { return (kind >= 1 && kind <= 5) || (kind >= 7 && kind <= 10); }

}  // namespace

// The unit field changes its meaning with the form: coordinate format, speed or distance unit,
// value kind for PacketValue, and language for Duration and Ignition. The decimals field is
// likewise a plain flag for PercentInt, and Odometer and Altitude use fixed decimals instead of
// it.
void ValueTextRecipe::Make(WCHAR* output, int capacity) const {
  switch (form) {
    case ValueTextForm::Number: FormatLocaleNumber(output, capacity, value, decimals); return;
    case ValueTextForm::Percent: FormatPercent(output, capacity, value, decimals, false); return;
    case ValueTextForm::Longitude: FormatLongitude(output, capacity, value, false, unit); return;
    case ValueTextForm::Latitude: FormatLatitude(output, capacity, value, false, unit); return;
    case ValueTextForm::Speed: ::FormatSpeed(output, capacity, value, unit, false, decimals); return;
    case ValueTextForm::Odometer: FormatDistance(output, capacity, value, unit, false, true, 2); return;
    case ValueTextForm::Altitude: FormatDistanceMeters(output, capacity, value, unit, false, 0); return;
    case ValueTextForm::Digits: {
      char digits[24];
      *std::to_chars(digits, digits + sizeof digits - 1, static_cast<long>(value)).ptr = 0;
      Utf8ToWide(output, capacity, digits);
      return;
    }
    case ValueTextForm::Integer: IntegerToText(output, capacity, static_cast<int>(value), 10); return;
    case ValueTextForm::PacketValue: FormatPacketValue(output, capacity, value, decimals, unit); return;
    case ValueTextForm::Duration: FormatDuration(output, capacity, static_cast<LONGLONG>(value), true, unit); return;
    case ValueTextForm::Ignition: MakeIgnitionText(output, capacity, static_cast<int>(value), unit); return;
    case ValueTextForm::PercentInt: FormatPercentInt(output, capacity, static_cast<int>(value), decimals == 1); return;
  }
}

// Whether the time is today is decided at this moment and kept in the recipe; Make does not ask
// again. A time without a date skips the look at the clock.
TimeTextRecipe DisplayTimeRecipe(const SYSTEMTIME& time) { return {time, HasDate(time) && IsToday(time)}; }

void TimeTextRecipe::Make(WCHAR* output, int capacity) const {
  // Without a date nothing is written to output, not even a terminator.
  if (!HasDate(time)) return;
  if (today) {
    FormatTimeText(time, output, capacity);
  } else {
    ::FormatDateTime(time, output, capacity, true);
  }
}

// The immediate counterpart of the recipe: it asks for today's date at each call, so a text shown
// after midnight changes from the bare time to date and time. The result is 0 when there is no
// date or no room.
int FormatDisplayTime(const SYSTEMTIME& time, WCHAR* output, int capacity) {
  if (output == nullptr || capacity <= 0) return 0;
  output[0] = 0;
  if (!HasDate(time)) return 0;
  if (IsToday(time)) return FormatTimeText(time, output, capacity);
  return ::FormatDateTime(time, output, capacity, true);
}

// ---- Clearing and copying ------------------------------------------------------------------
CPLOG::CPLOG() {
  LocalDateTime = SYSTEMTIME{};
  for (int& index : AddressPartIndex) index = -1;
  Empty(AddressPool);
  Empty(FullAddress);
  Empty(RouteText);
  Empty(RouteDepartureText);
  Reset();
}

// Takes the measured values and their texts back to "no value". RegionText is emptied too, while
// the address parts, the route texts and the string members such as DriverText survive; Clear
// wipes those as well. A new value member needs its line here, or it carries over into the next
// report.
void CPLOG::Reset() {
  PacketType = -1;
  EventType = EVENTTYPE_EVENT;
  Course = kNoValueReal;
  DoorSensorNo = kNoValue;
  TemperatureSensorNo = kNoValue;
  Temperature = kNoValueReal;
  Empty(TemperatureText);
  Humidity = kNoValueReal;
  Empty(HumidityText);
  Empty(RegionText);
  PowerLevel = kNoValueReal;
  Empty(PowerLevelText);
  FuelLevelPercent = kNoValueReal;
  Empty(FuelLevelPercentText);
  FuelLevelLitre = kNoValueReal;
  Empty(FuelLevelLitreText);
  LiquidLevelPercent = kNoValueReal;
  Empty(LiquidLevelPercentText);
  LiquidLevelLitre = kNoValueReal;
  Empty(LiquidLevelLitreText);
  MixerSpeed = kNoValueReal;
  Empty(MixerSpeedText);
  StatusCode = 0;
  ClearSystemTime(LocalDateTime);
  Empty(DisplayTimeText);
  Longitude = kNoValueReal;
  Empty(LongitudeText);
  Latitude = kNoValueReal;
  Empty(LatitudeText);
  Speed = kNoValueReal;
  Empty(SpeedText);
  Odometer = kNoValueReal;
  Empty(OdometerText);
  IdlingSeconds = kNoValue;
  Empty(IdlingText);
  StandstillSeconds = kNoValue;
  Empty(StandstillText);
  IgnitionSeconds = kNoValue;
  Empty(IgnitionText);
  Altitude = kNoValue;
  Empty(AltitudeText);
  Empty(BackgroundColourText);
  PacketValue = kNoValueReal;
  Empty(PacketValueText);
  SecondValue = kNoValueReal;
  Empty(SecondValueText);
  RadioStatus = kNoValue;
  RadioStatusName = nullptr;
  EngineSpeed = kNoValue;
  Empty(EngineSpeedText);
  FuelLevelChange = kNoValueReal;
  Empty(FuelLevelChangeText);
  // The sentinel is narrowed to short, so any comparison has to narrow it in the same way, as
  // SetGpsSatellites does.
  GpsSatellites = static_cast<short>(kNoValue);
  Empty(GpsSatellitesText);
  ChargePercent = kNoValue;
  // CheckAgeLimits reads 0 as "nothing received" and reports every limit as passed.
  ReceiveTime = 0;
}

void CPLOG::Clear() {
  DriverText.clear();
  CellLocationInfo.clear();
  TrailerId.clear();
  RfidTag.clear();
  for (int& index : AddressPartIndex) index = -1;
  Empty(AddressPool);
  Empty(FullAddress);
  Empty(RouteText);
  Empty(RouteDepartureText);
  Reset();
}

// Takes over a report unless it is older than the one held. With 10:00 held, 09:59 is refused
// while 10:00 and later are copied. A source without a year is refused, and a target without one
// accepts any dated source. True also when source is this object.
bool CPLOG::UpdateFrom(const CPLOG& source) {
  if (&source == this) return true;
  if (source.LocalDateTime.wYear == 0) return false;
  if (LocalDateTime.wYear != 0 && !IsSystemTimeEqual(LocalDateTime, source.LocalDateTime) &&
      !IsSystemTimeLater(source.LocalDateTime, LocalDateTime)) {
    return false;
  }
  CopyFrom(source);
  return true;
}

void CPLOG::CopyFrom(const CPLOG& source) {
  // Needed because memcpy must not be given overlapping memory.
  if (&source == this) return;
  // Assigns the CPLOGValues part alone. The arrays and strings below follow one by one, so a new
  // member outside that base needs its own line here.
  static_cast<CPLOGValues&>(*this) = source;
  CopyTextUnits(RegionText, source.RegionText);
  CopyTextUnits(FullAddress, source.FullAddress);
  CopyTextUnits(RouteText, source.RouteText);
  CopyTextUnits(RouteDepartureText, source.RouteDepartureText);
  CopyTextUnits(BackgroundColourText, source.BackgroundColourText);
  // The amount comes from the source's own index table. Units behind it stay as they were in this
  // pool, and no index refers to them.
  std::memcpy(AddressPool, source.AddressPool, sizeof(WCHAR) * static_cast<std::size_t>(PoolUnitsInUse(source)));
  DriverText = source.DriverText;
  CellLocationInfo = source.CellLocationInfo;
  TrailerId = source.TrailerId;
  RfidTag = source.RfidTag;
}

// Also derives the sensor number from the type. For other types the sensor numbers are not
// touched, so a number from an earlier call remains until Reset.
void CPLOG::SetPacketTypeByCode(const char* code) {
  PacketType = PacketTypeTable::FindByCode(code);
  if (PacketType >= PKT_DOOR_OPENED_SENSOR_1 && PacketType <= PKT_DOOR_CLOSED_SENSOR_6) {
    // The door types run in pairs, one pair for each sensor: offsets 0 and 1 give door 1, offsets
    // 2 and 3 give door 2.
    DoorSensorNo = (PacketType - PKT_DOOR_OPENED_SENSOR_1) / 2 + 1;
  } else if (PacketType >= PKT_TEMPERATURE_SENSOR_1 && PacketType <= PKT_TEMPERATURE_SENSOR_4) {
    TemperatureSensorNo = PacketType - PKT_TEMPERATURE_SENSOR_1 + 1;
  } else if (PacketType >= PKT_TEMPERATURE_ALARM_SENSOR_1 && PacketType <= PKT_TEMPERATURE_ALARM_SENSOR_4) {
    TemperatureSensorNo = PacketType - PKT_TEMPERATURE_ALARM_SENSOR_1 + 1;
  }
}

// ---- Address -------------------------------------------------------------------------------
void CPLOG::ParsePLOGAddress(const char* fullAddress, const char* building1, const char* building2,
                             const char* building3, const char* const parts[kAddressPartCount]) {
  PacketText partTexts[kAddressPartCount];
  // A null parts array is allowed: the loop does not run and partTexts keeps its defaults.
  for (int i = 0; parts != nullptr && i < kAddressPartCount; ++i) partTexts[i].text = parts[i];
  ParsePLOGAddress({fullAddress}, {{building1}, {building2}, {building3}}, partTexts);
}

// Works in three stages: build the building part from RegionText and the names, store each part in
// the pool, then fill FullAddress from the packet or by joining the parts. The entry of parts at
// ADDR_BUILDING is not read, as that part is made from the region and building names.
void CPLOG::ParsePLOGAddress(const PacketText& fullAddress, const PacketText (&buildings)[3],
                             const PacketText (&parts)[kAddressPartCount]) {
  for (int& index : AddressPartIndex) index = -1;
  Empty(AddressPool);
  Empty(FullAddress);
  Empty(RouteText);
  Empty(RouteDepartureText);

  // The building-or-region part: the region text and the non-empty building names, joined in
  // UTF-8 (cut at whole characters) unless all of them are plain ASCII.
  WCHAR plainBuilding[kAddressPartUnits];
  const int plainBuildingLength = PlainBuildingPart(RegionText, buildings, plainBuilding);
  const bool plain = plainBuildingLength >= 0;
  char building[kBuildingTextBytes];
  building[0] = 0;
  if (!plain) {
    // The region gets a share smaller than the whole buffer can hold, so that a long region is cut
    // before the names are added.
    WideToUtf8(building, kRegionUtf8Bytes, RegionText);
    for (const PacketText& name : buildings) {
      if (IsEmptyText(name.text)) continue;
      char unescaped[kNarrowWork];
      UnescapedCopy(unescaped, kNarrowWork, name.text);
      const int used = static_cast<int>(std::strlen(building));
      if (RoomForBuildingSeparator(used)) AppendUtf8(building, kBuildingTextBytes, ", ");
      AppendUtf8(building, kBuildingTextBytes, unescaped);
    }
  }

  // The next free unit of the pool. Each part is stored with its own terminator: "Main" goes to
  // index 0 and moves fill to 5, then "Oak" goes to 5 and moves it to 9.
  int fill = 0;
  for (int i = 0; i < kAddressPartCount; ++i) {
    // A plain ASCII part goes into the pool as it stands: unescaping and conversion keep it.
    int plainLength = 0;
    if (i != ADDR_BUILDING &&
        WidenPlainAscii(parts[i], kAddressPartUnits, AddressPool + fill, kAddressPoolCapacity - fill, &plainLength)) {
      // An empty part takes no space and its index stays -1.
      if (plainLength == 0) continue;
      // The part is already in the pool when this is tested, but it does not count until its index
      // is set. A part that does not fit is dropped whole, and the loop goes on because a shorter
      // one may still fit.
      if (fill + plainLength + 1 > kAddressPoolCapacity) {
        LogWrite(GetDiagnosticLog(), LOG_INFO, kSourceFile, u"CPLOG::ParsePLOGAddress", __LINE__,
                 u"NOT ENOUGH ARRAY SIZE");
        if (fill < kAddressPoolCapacity) AddressPool[fill] = 0;  // the widened prefix left unused
        continue;
      }
      AddressPartIndex[i] = fill;
      fill += plainLength + 1;
      continue;
    }
    if (i == ADDR_BUILDING && plain) {
      if (plainBuildingLength == 0) continue;
      if (fill + plainBuildingLength + 1 > kAddressPoolCapacity) {
        LogWrite(GetDiagnosticLog(), LOG_INFO, kSourceFile, u"CPLOG::ParsePLOGAddress", __LINE__,
                 u"NOT ENOUGH ARRAY SIZE");
        continue;
      }
      // The extra unit carries the terminator along.
      std::memcpy(AddressPool + fill, plainBuilding, sizeof(WCHAR) * static_cast<std::size_t>(plainBuildingLength + 1));
      AddressPartIndex[i] = fill;
      fill += plainBuildingLength + 1;
      continue;
    }
    WCHAR wide[kAddressPartUnits];
    {
      char text[kNarrowWork];
      if (i == ADDR_BUILDING) {
        // Copies the whole array, so kBuildingTextBytes must not be larger than kNarrowWork.
        std::memcpy(text, building, sizeof(building));  // its names are unescaped already
      } else {
        UnescapedCopy(text, kNarrowWork, parts[i].text);
      }
      if (text[0] == 0) continue;
      Utf8ToWide(wide, kAddressPartUnits, text);
    }
    const int length = WcsLenSafe(wide);
    if (length == 0) continue;
    if (fill + length + 1 > kAddressPoolCapacity) {
      LogWrite(GetDiagnosticLog(), LOG_INFO, kSourceFile, u"CPLOG::ParsePLOGAddress", __LINE__,
               u"NOT ENOUGH ARRAY SIZE");
      continue;
    }
    WcsCopy(AddressPool + fill, kAddressPoolCapacity - fill, wide);
    AddressPartIndex[i] = fill;
    fill += length + 1;
  }

  // A full address in the packet takes precedence over the joined parts. The parts are in the pool
  // by now and remain available through GetAddressPart.
  if (!IsEmptyText(fullAddress.text)) {
    int plainLength = 0;
    // The capacity as limit guarantees that WidenAscii has room for its terminator.
    if (PlainAsciiLength(fullAddress, kFullAddressCapacity, &plainLength)) {
      WidenAscii(FullAddress, fullAddress.text, plainLength);
      return;
    }
    char text[kNarrowWork * 2];
    UnescapedCopy(text, kNarrowWork * 2, fullAddress.text);
    Utf8ToWide(FullAddress, kFullAddressCapacity, text);
    return;
  }

  // Join the parts, the postal code left out, an immediate repetition skipped.
  int length = 0;
  const WCHAR* last = nullptr;
  for (int i = 0; i < kAddressPartCount; ++i) {
    if (i == ADDR_POSTAL_CODE) continue;
    const WCHAR* part = GetAddressPart(i);
    if (part[0] == 0) continue;
    // The comparison is with the last part that was added: "A", "A", "B" becomes "A, B", while
    // "A", "B", "A" keeps all three.
    if (last != nullptr && WcsCompareSafe(part, last) == 0) continue;
    if (length > 0) {
      // A road detail is set off by a blank when the report has a road, as in "Main 5"; otherwise
      // it gets a comma like the other parts.
      const bool blank = i == ADDR_ROAD_DETAIL && GetAddressPart(ADDR_ROAD)[0] != 0;
      const int remaining = kFullAddressCapacity - length;
      // Both limits leave at least one unit for the next part besides the terminator: blank + 1 +
      // 1 is 3 units, comma and blank + 1 + 1 is 4.
      if (blank && remaining > 2) {
        FullAddress[length++] = u' ';
      } else if (!blank && remaining > 3) {
        FullAddress[length++] = u',';
        FullAddress[length++] = u' ';
      }
      FullAddress[length] = 0;
    }
    WcsCopy(FullAddress + length, kFullAddressCapacity - length, part);
    // Measured again instead of added up, since the copy may have been cut at the capacity.
    length = WcsLenSafe(FullAddress);
    last = part;
  }
}

// The result is not null: a missing part or a number out of range gives an empty text. The pointer
// leads into this object's pool, so it must not be kept beyond the next parse, copy or Clear.
const WCHAR* CPLOG::GetAddressPart(int part) const {
  if (part < 0 || part >= kAddressPartCount || AddressPartIndex[part] < 0 ||
      AddressPartIndex[part] >= kAddressPoolCapacity) {
    return u"";
  }
  return AddressPool + AddressPartIndex[part];
}

// ---- Setters -------------------------------------------------------------------------------
void CPLOG::SetDateTime(const char* text) {
  SYSTEMTIME parsed{};
  ParseCompactDateTime(&parsed, text);
  LocalDateTime = parsed;
  // Has to follow the assignment above, because the recipe takes a copy of the time and its today
  // flag from it.
  DisplayTimeText.Set(DisplayTimeRecipe(LocalDateTime));
}

namespace {
int CoordinateFormat() {
  // Any setting other than degrees, minutes and seconds is treated as plain degrees.
  return CG::Units.coordinateFormat == CDF_DEGREE_MINUTE_SECOND ? CDF_DEGREE_MINUTE_SECOND : CDF_DEGREES;
}
}  // namespace

void CPLOG::SetLongitude(double degrees) {
  // An unchanged value with a text keeps that text, and with it the coordinate format it was set
  // with. Zero has no text and therefore runs through again each time.
  if (degrees == Longitude && LongitudeText[0] != 0) return;
  Longitude = degrees;
  Empty(LongitudeText);
  if (degrees != 0) LongitudeText.Set({degrees, ValueTextForm::Longitude, 0, CoordinateFormat()});
}

void CPLOG::SetLatitude(double degrees) {
  if (degrees == Latitude && LatitudeText[0] != 0) return;
  Latitude = degrees;
  Empty(LatitudeText);
  if (degrees != 0) LatitudeText.Set({degrees, ValueTextForm::Latitude, 0, CoordinateFormat()});
}

void CPLOG::SetSpeed(double kmPerHour) {
  if (kmPerHour == Speed && SpeedText[0] != 0) return;
  Speed = kmPerHour;
  FormatSpeed();
}

// Sets the text anew from the stored speed and the current unit settings. SetSpeed returns early
// for an unchanged value, so after a change of units this is the method that brings the text up to
// date.
void CPLOG::FormatSpeed() {
  Empty(SpeedText);
  if (Speed == kNoValueReal) return;
  SpeedText.Set({Speed, ValueTextForm::Speed, CG::Units.speedPrecision, CG::Units.speedUnit});
}

void CPLOG::SetOdometer(double km, int distanceUnit) {
  // The distance unit is not part of this test: the same distance with another unit keeps the old
  // text, and FormatOdometer has to be called for the new one.
  if (km == Odometer && OdometerText[0] != 0) return;
  Odometer = km;
  FormatOdometer(distanceUnit);
}

void CPLOG::FormatOdometer(int distanceUnit) {
  Empty(OdometerText);
  // Zero and negative distances are stored but show no text.
  if (Odometer > 0) OdometerText.Set({Odometer, ValueTextForm::Odometer, 2, distanceUnit});
}

void CPLOG::SetFuelLevelPercent(double value) {
  FuelLevelPercent = value;
  SetValueText(value, FuelLevelPercentText, 0);
}

void CPLOG::SetFuelLevelLitre(double value) {
  FuelLevelLitre = value;
  SetValueText(value, FuelLevelLitreText, 0);
}

void CPLOG::SetTemperature(double celsius) {
  Temperature = celsius;
  SetValueText(celsius, TemperatureText, 1);
}

void CPLOG::SetHumidity(double percent) {
  Humidity = percent;
  SetValueText(percent, HumidityText, 1);
}

void CPLOG::SetPowerLevel(double value) {
  PowerLevel = value;
  SetValueText(value, PowerLevelText, 1);
}

void CPLOG::SetMixerSpeed(double value) {
  MixerSpeed = value;
  SetValueText(value, MixerSpeedText, 1);
}

void CPLOG::SetLiquidLevelPercent(double percent) {
  LiquidLevelPercent = percent;
  Empty(LiquidLevelPercentText);
  if (percent != kNoValueReal) LiquidLevelPercentText.Set({percent, ValueTextForm::Percent, 1, 0});
}

void CPLOG::SetLiquidLevelLitre(double litres) {
  LiquidLevelLitre = litres;
  SetValueText(litres, LiquidLevelLitreText, 2);
}

void CPLOG::SetFuelLevelChange(double litres) {
  FuelLevelChange = litres;
  Empty(FuelLevelChangeText);
  // No change shows as an empty text instead of "0"; the sentinel is then caught in SetValueText.
  if (litres != 0) SetValueText(litres, FuelLevelChangeText, 0);
}

void CPLOG::SetEngineSpeed(int rpm) {
  EngineSpeed = rpm;
  Empty(EngineSpeedText);
  // A standing engine with 0 rpm keeps its number but has no text.
  if (rpm >= 1) EngineSpeedText.Set({static_cast<double>(rpm), ValueTextForm::Integer, 0, 0});
}

void CPLOG::SetAltitude(int metres) {
  Altitude = metres;
  Empty(AltitudeText);
  if (metres != kNoValue) AltitudeText.Set({static_cast<double>(metres), ValueTextForm::Altitude, 0, CG::Units.altitudeUnit});
}

void CPLOG::SetGpsSatellites(short count) {
  GpsSatellites = count;
  Empty(GpsSatellitesText);
  if (count != static_cast<short>(kNoValue)) {
    GpsSatellitesText.Set({static_cast<double>(count), ValueTextForm::Integer, 0, 0});
  }
}

void CPLOG::SetStandstillSeconds(int seconds) {
  StandstillSeconds = seconds;
  SetDurationText(seconds, StandstillText);
}

void CPLOG::SetIdlingSeconds(int seconds) {
  IdlingSeconds = seconds;
  SetDurationText(seconds, IdlingText);
}

void CPLOG::SetIgnitionSeconds(int seconds) {
  IgnitionSeconds = seconds;
  Empty(IgnitionText);
  if (seconds != kNoValue) IgnitionText.Set(IgnitionRecipe(seconds));
}

// Reads PacketType for the decimals and the value kind, so the type must be set before. A type
// without a row gets 0 decimals and kind 0.
void CPLOG::SetPacketValue(double value) {
  PacketValue = value;
  const PacketTypeRow* row = PacketTypeTable::GetRow(PacketType);
  const int kind = row != nullptr ? row->ValueKind : 0;
  PacketValueText.Set({value, ValueTextForm::PacketValue, row != nullptr ? row->Decimals : 0, kind});
  // Kinds with a unit setting or a unit name in the user's language are made at once.
  if (PacketValueNamesUnit(kind)) PacketValueText.Text();
  if (PacketType == PKT_LOCATION_MARK || PacketType == PKT_LOCATION_NULL) {
    SecondValue = PacketValue;
    // Copied after the text has been set, so both fields show the same value in the same form.
    SecondValueText = PacketValueText;
  }
}

// Zero stands for "not reported": 0 is stored as kNoValue, 75 as 75.
void CPLOG::SetChargePercent(WORD value) { ChargePercent = value == 0 ? kNoValue : static_cast<int>(value); }

void CPLOG::SetDriverText(const WCHAR* text) { DriverText = text != nullptr ? text : u""; }
void CPLOG::SetDriverText(std::u16string_view text) { DriverText.assign(text); }

// ---- Receive time and age ------------------------------------------------------------------
void CPLOG::SetReceiveTime() {
  // Set first, so that a report without a usable date leaves with this mark and not with the time
  // of an earlier one.
  ReceiveTime = kUnusableReceiveTime;
  if (LocalDateTime.wYear <= kLastYearWithoutDate || !IsValidCalendarTime(LocalDateTime)) return;
  const SYSTEMTIME now = LocalNow();
  double difference = SecondsOf(now) - SecondsOf(LocalDateTime);
  // A stamp ahead of the local clock counts as equally old. With NowSeconds at 1000, a stamp 90
  // seconds behind and one 90 seconds ahead both give 910.
  if (difference < 0) difference = -difference;
  ReceiveTime = CG::NowSeconds - difference;
}

void CPLOG::MarkReceivedNow() { ReceiveTime = CG::NowSeconds; }

// Stores the moment and not the age, so the age keeps growing as NowSeconds advances: an age of 40
// at 500 is stored as 460.
void CPLOG::SetAge(double seconds) { ReceiveTime = CG::NowSeconds - seconds; }

double CPLOG::GetAge() const { return ElapsedSeconds(CG::NowSeconds, ReceiveTime); }

bool CPLOG::HasValidPosition() const {
  // A single zero is a real place on the equator or the prime meridian; the pair 0, 0 is what
  // counts as no position.
  return Longitude != kNoValueReal && Latitude != kNoValueReal && LocalDateTime.wYear > kLastYearWithoutDate &&
         !(Longitude == 0 && Latitude == 0);
}

void CPLOG::CheckAgeLimits(BYTE* shortLimit, BYTE* longLimit, BYTE* maxLimit) const {
  const bool noPosition = (Longitude == 0 && Latitude == 0) || Longitude == kNoValueReal || Latitude == kNoValueReal;
  // Without a receive time or a position all three limits are reported as passed. The date is not
  // looked at here, unlike in HasValidPosition.
  if (ReceiveTime == 0 || noPosition) {
    *shortLimit = *longLimit = *maxLimit = 1;
    return;
  }
  // The three limits are tested independently and an age equal to a limit has not passed it. A
  // MaxGpsErrorSeconds of 0 or less switches the last one off.
  const double age = GetAge();
  *shortLimit = age > CG::ShortGpsErrorLimit() ? 1 : 0;
  *longLimit = age > CG::LongGpsErrorLimit() ? 1 : 0;
  *maxLimit = CG::MaxGpsErrorSeconds > 0 && age > CG::MaxGpsErrorSeconds ? 1 : 0;
}

// ---- Accessors -----------------------------------------------------------------------------
int CPLOG::FormatDateTime(WCHAR* output, int capacity, bool lineBreak, bool smart) const {
  if (output == nullptr || capacity <= 0) return 0;
  output[0] = 0;
  if (!HasDate(LocalDateTime)) return 0;
  // With smart set, a time of today is written without its date, and lineBreak then has no effect.
  if (smart && IsToday(LocalDateTime)) return FormatTimeText(LocalDateTime, output, capacity);
  return ::FormatDateTime(LocalDateTime, output, capacity, lineBreak);
}

int CPLOG::GetStr(WCHAR* output, int capacity, int member) const {
  if (output == nullptr || capacity <= 0) return 0;
  // Emptied before the switch, so an unknown member gives an empty text and 0.
  output[0] = 0;
  auto copy = [&](const WCHAR* text) {
    const int n = WcsCopy(output, capacity, text);
    // A negative result means that the text was cut; the buffer is then full and the length is the
    // capacity without the terminator.
    return n < 0 ? capacity - 1 : n;
  };
  switch (member) {
    case PF_STR_LOCALDATETIME_STRING_FULL:
    case PF_STR_LOCALDATETIME_STRING_SMART:
      return FormatDateTime(output, capacity, false, member == PF_STR_LOCALDATETIME_STRING_SMART);
    case PF_STR_REGION: return copy(RegionText);
    // Reader error codes are translated when the text is read; DriverText itself keeps what was
    // set.
    case PF_STR_SCDRIVER: return copy(TranslateCardReaderError(DriverText.c_str()));
    case PF_STR_BUILDING: return copy(GetAddressPart(ADDR_BUILDING));
    case PF_STR_ROAD: return copy(GetAddressPart(ADDR_ROAD));
    case PF_STR_DISTRICT: return copy(GetAddressPart(ADDR_DISTRICT));
    case PF_STR_VILLAGE: return copy(GetAddressPart(ADDR_VILLAGE));
    case PF_STR_TOWN: return copy(GetAddressPart(ADDR_TOWN));
    case PF_STR_CITY: return copy(GetAddressPart(ADDR_CITY));
    case PF_STR_COUNTRY: return copy(GetAddressPart(ADDR_COUNTRY));
    case PF_STR_LAKE_RIVER_SEA_OCEAN: return copy(GetAddressPart(ADDR_LAKE_RIVER_SEA_OCEAN));
    case PF_STR_POSTAL_CODE: return copy(GetAddressPart(ADDR_POSTAL_CODE));
    case PF_STR_ROUTE: return copy(RouteText);
    case PF_STR_ROUTE_DEPARTURE: return copy(RouteDepartureText);
    case PF_STR_ADDRESS: {
      // A list of its own, not FullAddress: the postal code is included, and repeated parts are
      // not skipped.
      static constexpr int kListed[] = {ADDR_BUILDING, ADDR_ROAD, ADDR_DISTRICT, ADDR_VILLAGE, ADDR_POSTAL_CODE,
                                        ADDR_TOWN, ADDR_CITY, ADDR_COUNTRY, ADDR_LAKE_RIVER_SEA_OCEAN};
      WCHAR list[kAddressListCapacity] = {};
      TextBuilder b{list, kAddressListCapacity, 0, false};
      for (int part : kListed) {
        const WCHAR* text = GetAddressPart(part);
        if (text[0] == 0) continue;
        if (b.length > 0 && b.Append(u", ") < 0) break;
        // When the list is full the loop ends, and what was gathered up to then is still returned.
        if (b.Append(text) < 0) break;
      }
      return copy(list);
    }
    default: return 0;
  }
}

// An unknown member and a value that was not reported can both give kNoValue, so a caller cannot
// tell them apart. The date fields have no sentinel and come back as stored.
int CPLOG::GetInt(int member) const {
  switch (member) {
    case PF_INT_EVENTTYTPE: return EventType;
    case PF_INT_PKTTYPE: return PacketType;
    case PF_INT_LOCALDATETIME_YEAR: return LocalDateTime.wYear;
    case PF_INT_LOCALDATETIME_MONTH: return LocalDateTime.wMonth;
    case PF_INT_LOCALDATETIME_DAY: return LocalDateTime.wDay;
    case PF_INT_LOCALDATETIME_HOUR: return LocalDateTime.wHour;
    case PF_INT_LOCALDATETIME_MINUTE: return LocalDateTime.wMinute;
    case PF_INT_LOCALDATETIME_SECOND: return LocalDateTime.wSecond;
    case PF_INT_LOCALDATETIME_MILLISECOND: return LocalDateTime.wMilliseconds;
    case PF_INT_STANDSTILL: return StandstillSeconds;
    case PF_INT_IDLING: return IdlingSeconds;
    case PF_INT_IGNITION: return IgnitionSeconds;
    case PF_INT_TEMPERATURE_SENSOR_NO: return TemperatureSensorNo;
    case PF_INT_DOOR_SENSOR_NO: return DoorSensorNo;
    case PF_INT_CHARGE_PERCENT: return ChargePercent;
    default: return kNoValue;
  }
}

// The numbers come back as they were set; unit settings affect the texts alone. An unknown member
// gives the same kNoValueReal as a missing value.
double CPLOG::GetDbl(int member) const {
  switch (member) {
    case PF_DBL_LONGITUDE_X: return Longitude;
    case PF_DBL_LATITUDE_Y: return Latitude;
    case PF_DBL_SPEED: return Speed;
    case PF_DBL_COURSE: return Course;
    case PF_DBL_ODOMETER: return Odometer;
    case PF_DBL_TEMPERATURE: return Temperature;
    case PF_DBL_FUELLEVELPERCENT: return FuelLevelPercent;
    case PF_DBL_FUELLEVELLITRE: return FuelLevelLitre;
    case PF_DBL_POWERLEVEL: return PowerLevel;
    case PF_DBL_MIXERSPEED: return MixerSpeed;
    default: return kNoValueReal;
  }
}
