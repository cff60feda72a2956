// CPLOG: one position or status report of one vehicle, with the display texts the lists,
// balloons, labels, members and events show for it.
//
// Display texts: a report keeps its values as numbers; most of its texts are LazyTexts, made from
// the value the first time they are read (vehicledata/lazytext.h) and dropped when the value is
// set again. Each recipe takes the unit settings, the user language and the "today" of the moment
// the value was stored, so a text made late is the text made at once. The number and date
// formats follow the user's locale, which the process reads once. Packet values whose unit is
// named in words are made at once. A text made late reads the words of the text table (and the
// host's replacements of them) as they stood when its value was stored.
//
// Units inside the record: degrees, km/h, km (odometer), metres (altitude), seconds, degrees
// Celsius, percent, litres. No value: -10000 for numbers, the empty text for texts, year 0 for
// the local date-time (any year up to 2000 counts as no date), -1 for an absent address part.
//
// Thread: UI thread only, reads included (a first read writes the text into the record), which
// is where reports arrive and where they are shown. Value semantics: a record copies whole (its
// four owned texts included, and its texts made or not); the radio-status name is borrowed from
// RadioStatusNames, whose entries live for the process.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "platform/win/wintypes.h"
#include "vehicledata/lazytext.h"

enum PLOG_EVENTTYPE : int { EVENTTYPE_EVENT = 0, EVENTTYPE_CURRENTVALUE = 1, EVENTTYPE_LOGVALUE = 2 };

enum PLOG_FIELD_STR : int {
  PF_STR_NODE = 1,
  PF_STR_GMTDATETIME_STRING_FULL = 3,
  PF_STR_GMTDATETIME_STRING_SMART = 4,
  PF_STR_LOCALDATETIME_STRING_FULL = 5,
  PF_STR_LOCALDATETIME_STRING_SMART = 6,
  PF_STR_REGION = 7,
  PF_STR_SCDRIVER = 9,
  PF_STR_USERMAPOBJECT = 10,
  PF_STR_BUILDING = 11,
  PF_STR_AREA = 12,
  PF_STR_ROAD = 13,
  PF_STR_DISTRICT = 14,
  PF_STR_VILLAGE = 15,
  PF_STR_TOWN = 16,
  PF_STR_CITY = 17,
  PF_STR_COUNTRY = 18,
  PF_STR_LAKE_RIVER_SEA_OCEAN = 19,
  PF_STR_ROUTE = 20,
  PF_STR_ADDRESS = 21,
  PF_STR_ROUTE_DEPARTURE = 22,
  PF_STR_POSTAL_CODE = 23,
};

enum PLOG_FIELD_INT : int {
  PF_INT_NODEINDEX = 1,
  PF_INT_EVENTTYTPE = 2,
  PF_INT_PKTTYPE = 3,
  PF_INT_GMTDATETIME_YEAR = 4,
  PF_INT_GMTDATETIME_MONTH = 5,
  PF_INT_GMTDATETIME_DAY = 6,
  PF_INT_GMTDATETIME_HOUR = 7,
  PF_INT_GMTDATETIME_MINUTE = 8,
  PF_INT_GMTDATETIME_SECOND = 9,
  PF_INT_LOCALDATETIME_YEAR = 10,
  PF_INT_LOCALDATETIME_MONTH = 11,
  PF_INT_LOCALDATETIME_DAY = 12,
  PF_INT_LOCALDATETIME_HOUR = 13,
  PF_INT_LOCALDATETIME_MINUTE = 14,
  PF_INT_LOCALDATETIME_SECOND = 15,
  PF_INT_STANDSTILL = 16,
  PF_INT_IDLING = 17,
  PF_INT_IGNITION = 18,
  PF_INT_TEMPERATURE_SENSOR_NO = 19,
  PF_INT_DOOR_SENSOR_NO = 20,
  PF_INT_CHARGE_PERCENT = 21,
  PF_INT_RH_DURATION_IN_SECONDS = 22,
  PF_INT_GMTDATETIME_MILLISECOND = 23,
  PF_INT_LOCALDATETIME_MILLISECOND = 24,
};

enum PLOG_FIELD_DBL : int {
  PF_DBL_LONGITUDE_X = 1,
  PF_DBL_LATITUDE_Y = 2,
  PF_DBL_SPEED = 3,
  PF_DBL_COURSE = 4,
  PF_DBL_ODOMETER = 5,
  PF_DBL_TEMPERATURE = 6,
  PF_DBL_FUELLEVELPERCENT = 7,
  PF_DBL_FUELLEVELLITRE = 8,
  PF_DBL_POWERLEVEL = 9,
  PF_DBL_MIXERSPEED = 10,
};

// The twelve address parts, by their index in AddressPartIndex.
enum PLOG_ADDRESS_PART : int {
  ADDR_LEADING_1 = 0,
  ADDR_LEADING_2 = 1,
  ADDR_BUILDING = 2,
  ADDR_ROAD = 3,
  ADDR_ROAD_DETAIL = 4,
  ADDR_DISTRICT = 5,
  ADDR_VILLAGE = 6,
  ADDR_POSTAL_CODE = 7,
  ADDR_TOWN = 8,
  ADDR_CITY = 9,
  ADDR_COUNTRY = 10,
  ADDR_LAKE_RIVER_SEA_OCEAN = 11,
};

inline constexpr int kAddressPartCount = 12;
inline constexpr int kAddressPoolCapacity = 251;
inline constexpr int kFullAddressCapacity = 201;
inline constexpr int kRegionTextCapacity = 81;
inline constexpr int kRouteTextCapacity = 40;
inline constexpr int kDisplayTimeCapacity = 32;
inline constexpr int kCoordinateTextCapacity = 16;
inline constexpr int kValueTextCapacity = 8;
inline constexpr int kOdometerTextCapacity = 14;
inline constexpr int kDurationTextCapacity = 22;
inline constexpr int kIgnitionTextCapacity = 50;
inline constexpr int kColourTextCapacity = 42;
inline constexpr int kPacketValueTextCapacity = 32;
inline constexpr int kSatelliteTextCapacity = 4;
inline constexpr int kAddressListCapacity = 1024;       // PF_STR_ADDRESS: 1023 units
inline constexpr int kBuildingTextBytes = 100;          // the building/region part, UTF-8
inline constexpr int kRegionUtf8Bytes = 51;             // the region text's share of it
inline constexpr int kAddressPartUnits = 100;           // one part converted: 99 units
inline constexpr double kUnusableReceiveTime = -2000000000.0;
inline constexpr int kIgnitionErrorSeconds = 72000;   // from here on the cable has failed
inline constexpr int kLastYearWithoutDate = 2000;

// How a value's display text is made: each form is the formatter the record uses for that text.
enum class ValueTextForm : unsigned char {
  Number,         // the locale number with `decimals`
  Percent,        // the locale number with `decimals`, no sign ("-" for no value)
  Longitude,      // `unit`: the coordinate format
  Latitude,
  Speed,          // `unit`: the speed unit, `decimals`: the speed precision
  Odometer,       // `unit`: the distance unit, 2 decimals
  Altitude,       // `unit`: the altitude unit, metres in, no decimals
  Digits,         // the integer's decimal digits, cut at the capacity
  Integer,        // the integer as IntegerToText writes it
  PacketValue,    // `decimals` and `unit` (the value kind) of the packet type
  Duration,       // the compact duration of `value` seconds, in the language `unit`
  Ignition,       // the same, from 72000 s on the cable connection error and the full duration
  PercentInt,     // the integer ("-" for no value), with the percent sign when `decimals` is 1
};

struct ValueTextRecipe {
  double value;
  ValueTextForm form;
  int decimals;
  int unit;
  void Make(WCHAR* output, int capacity) const;
};

// The display time: the time alone when the date was today when stored, else the short date,
// CR LF and the time; the empty text without a date.
struct TimeTextRecipe {
  SYSTEMTIME time;
  bool today;
  void Make(WCHAR* output, int capacity) const;
};

template <int N>
using ValueText = LazyText<N, ValueTextRecipe>;

// The recipe of the display time of a local date-time, with today as of now.
TimeTextRecipe DisplayTimeRecipe(const SYSTEMTIME& time);
// The recipes of a duration text and of the ignition text, in the current user language. Inline,
// so that a report line's parse builds them in place in the record.
inline ValueTextRecipe DurationRecipe(int seconds) {
  return {static_cast<double>(seconds), ValueTextForm::Duration, 0, GetUserLanguage()};
}
inline ValueTextRecipe IgnitionRecipe(int seconds) {
  return {static_cast<double>(seconds), ValueTextForm::Ignition, 0, GetUserLanguage()};
}

// A text of a packet line (narrow UTF-8, still escaped; null for none) with its length when it is
// known to be plain: ASCII without a backslash, which unescaping and the UTF-8 conversion keep as
// it stands. plainLength -1: nothing is known of it.
struct PacketText {
  const char* text = nullptr;
  int plainLength = -1;
};

// The plain values and shorter display texts of a report. Trivially copyable: a copy takes the
// texts not yet made as their recipes.
struct CPLOGValues {
  int PacketType;
  int EventType;
  double Course;
  int DoorSensorNo;
  int TemperatureSensorNo;
  double Temperature;
  ValueText<kValueTextCapacity> TemperatureText;
  double Humidity;
  ValueText<kValueTextCapacity> HumidityText;
  int AddressPartIndex[kAddressPartCount];
  double PowerLevel;
  ValueText<kValueTextCapacity> PowerLevelText;
  double FuelLevelPercent;
  ValueText<kValueTextCapacity> FuelLevelPercentText;
  double FuelLevelLitre;
  ValueText<kValueTextCapacity> FuelLevelLitreText;
  double LiquidLevelPercent;
  ValueText<kValueTextCapacity> LiquidLevelPercentText;
  double LiquidLevelLitre;
  ValueText<kValueTextCapacity> LiquidLevelLitreText;
  double MixerSpeed;
  ValueText<kValueTextCapacity> MixerSpeedText;
  int StatusCode;  // also the reporting channel (2 SMS, 7 satellite)
  SYSTEMTIME LocalDateTime;
  LazyText<kDisplayTimeCapacity, TimeTextRecipe> DisplayTimeText;
  double Longitude;
  ValueText<kCoordinateTextCapacity> LongitudeText;
  double Latitude;
  ValueText<kCoordinateTextCapacity> LatitudeText;
  double Speed;
  ValueText<kValueTextCapacity> SpeedText;
  double Odometer;
  ValueText<kOdometerTextCapacity> OdometerText;
  int IdlingSeconds;
  ValueText<kDurationTextCapacity> IdlingText;
  int StandstillSeconds;
  ValueText<kDurationTextCapacity> StandstillText;
  int IgnitionSeconds;
  ValueText<kIgnitionTextCapacity> IgnitionText;
  int Altitude;
  ValueText<kValueTextCapacity> AltitudeText;
  double PacketValue;
  ValueText<kPacketValueTextCapacity> PacketValueText;
  double SecondValue;
  ValueText<kPacketValueTextCapacity> SecondValueText;
  int RadioStatus;
  const WCHAR* RadioStatusName;  // an entry of RadioStatusNames (not owned); null for none
  int EngineSpeed;
  ValueText<kValueTextCapacity> EngineSpeedText;
  double FuelLevelChange;
  ValueText<kValueTextCapacity> FuelLevelChangeText;
  short GpsSatellites;
  ValueText<kSatelliteTextCapacity> GpsSatellitesText;
  int ChargePercent;
  double ReceiveTime;
};
static_assert(std::is_trivially_copyable_v<CPLOGValues>);

// The longer texts of a report, apart from the values: a record copied into another copies them
// only up to their ends.
struct CPLOGTexts : CPLOGValues {
  WCHAR RegionText[kRegionTextCapacity];
  WCHAR FullAddress[kFullAddressCapacity];
  WCHAR RouteText[kRouteTextCapacity];
  WCHAR RouteDepartureText[kRouteTextCapacity];
  WCHAR BackgroundColourText[kColourTextCapacity];
  WCHAR AddressPool[kAddressPoolCapacity];  // the parts at AddressPartIndex, each terminated
};
static_assert(std::is_trivially_copyable_v<CPLOGTexts>);

class CPLOG : public CPLOGTexts {
 public:
  // Every field at its cleared value, the address data empty.
  CPLOG();

  // Every value to its cleared value (packet type -1, event type 0, status 0, receive time 0,
  // other numbers -10000, display texts empty, the local date-time zeroed but for its day of the
  // week). The owned texts and the address data are left as they are.
  void Reset();
  // Empties the owned texts (their storage kept for the next report), empties the address data
  // (indexes -1, pool, full address, route and route-departure texts), then Reset.
  void Clear();
  // Copies the source when it has a date and either this record has none, the dates are equal,
  // or the source is later. True when copied.
  bool UpdateFrom(const CPLOG& source);
  // Copies the source: what a copy assignment gives (every value, text, the address data and the
  // owned texts), the longer texts copied only up to their terminators.
  void CopyFrom(const CPLOG& source);
  // The packet type of the code (-1 when unknown) and, for the door and temperature types, the
  // sensor number.
  void SetPacketTypeByCode(const char* code);

  // Fills the address parts and the full address from the report's texts as they came in the
  // line (narrow UTF-8, still escaped; any may be null): each is unescaped here, once. parts[]
  // holds the twelve texts in index order (null for none); its building entry is replaced by the
  // region text joined with the three building names, so set the region text first. Empties the
  // route and route-departure texts too. A part that no longer fits into the pool is logged and
  // left absent. Without a full address the parts are joined (the postal code left out).
  void ParsePLOGAddress(const char* fullAddress, const char* building1, const char* building2,
                        const char* building3, const char* const parts[kAddressPartCount]);
  // The same, where the caller may already know which texts are plain (their lengths given).
  void ParsePLOGAddress(const PacketText& fullAddress, const PacketText (&buildings)[3],
                        const PacketText (&parts)[kAddressPartCount]);

  // The date-time from a compact packet date (year 0 when the length is wrong, year 1 when it
  // does not validate) and its display text (time alone when today, empty without a date).
  void SetDateTime(const char* text);
  // Values and their texts. The coordinate, speed and odometer setters format only when the value
  // changed or its text is empty.
  void SetLongitude(double degrees);
  void SetLatitude(double degrees);
  void SetSpeed(double kmPerHour);
  void FormatSpeed();
  void SetOdometer(double km, int distanceUnit);
  void FormatOdometer(int distanceUnit);
  void SetFuelLevelPercent(double value);
  void SetFuelLevelLitre(double value);
  // The further values of a report line with their texts: temperature, humidity, power level and
  // mixer speed with 1 decimal; liquid level percent with 1 decimal and no percent sign, litres
  // with 2; the fuel level change with none (empty for 0); the engine speed (empty below 1); the
  // altitude in the altitude unit; the satellite count. -10000 gives the empty text.
  void SetTemperature(double celsius);
  void SetHumidity(double percent);
  void SetPowerLevel(double value);
  void SetMixerSpeed(double value);
  void SetLiquidLevelPercent(double percent);
  void SetLiquidLevelLitre(double litres);
  void SetFuelLevelChange(double litres);
  void SetEngineSpeed(int rpm);
  void SetAltitude(int metres);
  void SetGpsSatellites(short count);
  // Seconds and their compact duration texts. From 72000 s on the ignition text is the cable
  // connection error with the full duration in parentheses.
  void SetStandstillSeconds(int seconds);
  void SetIdlingSeconds(int seconds);
  void SetIgnitionSeconds(int seconds);
  // The value and its text by the value kind and decimals of this report's packet type.
  void SetPacketValue(double value);
  void SetChargePercent(WORD value);
  void SetDriverText(const WCHAR* text);
  void SetDriverText(std::u16string_view text);

  // Receive times on the process clock (CG::NowSeconds).
  void SetReceiveTime();
  void MarkReceivedNow();
  void SetAge(double seconds);
  // Now minus the receive time, across the 32-bit tick wrap.
  double GetAge() const;
  void CheckAgeLimits(BYTE* shortLimit, BYTE* longLimit, BYTE* maxLimit) const;
  // Longitude and latitude set, the year after 2000, and not both 0.
  bool HasValidPosition() const;

  // The local date-time: with smart and a date of today the time alone; else the short date,
  // CR LF (lineBreak) or a blank, and the time; the empty text without a date. Returns the length.
  int FormatDateTime(WCHAR* output, int capacity, bool lineBreak, bool smart) const;
  // Accessors of the host; numbers outside the members listed give -10000, texts the empty text.
  int GetStr(WCHAR* output, int capacity, int member) const;
  int GetInt(int member) const;
  double GetDbl(int member) const;
  // An address part, or the empty text when absent.
  const WCHAR* GetAddressPart(int part) const;

  std::u16string DriverText;
  std::u16string CellLocationInfo;
  std::u16string TrailerId;
  std::u16string RfidTag;
};

// The display time of a local date-time: the time alone when it falls on today, else the short
// date, CR LF and the time; the empty text for no date (year 2000 or earlier). Returns the length.
int FormatDisplayTime(const SYSTEMTIME& time, WCHAR* output, int capacity);
