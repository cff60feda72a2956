// RouteHistoryRow: one past report of a vehicle in a screen's route history, with its values and
// the texts the list, the map and the host read. Texts are owned by the row (std::u16string, never
// null; an empty text is empty). A number that is not known holds kNoValue.
//
// Thread: the UI thread only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win/wintypes.h"

namespace RouteHistory {

// The marker of a value the report did not carry.
inline constexpr double kNoValue = -10000;
inline constexpr int kNoIntValue = -10000;

// Capacities (terminator included) of the fixed-size texts.
inline constexpr int kRowNumberTextCapacity = 6;
inline constexpr int kDateTimeTextCapacity = 28;
inline constexpr int kCoordinateTextCapacity = 14;
inline constexpr int kSpeedTextCapacity = 8;
inline constexpr int kDurationPartCapacity = 6;
inline constexpr int kDistanceTextCapacity = 16;
inline constexpr int kAddressCapacity = 1024;
inline constexpr int kFieldTextCapacity = 300;
inline constexpr int kPacketTypeNameCapacity = 256;

// Every argument of RouteHistoryRow::Set (the host's RH_AddRow), in its order.
struct HostRowValues {
  std::int32_t RowNumber = 0;
  const WCHAR* Node = nullptr;
  const WCHAR* Vehicle = nullptr;
  const WCHAR* PacketCode = nullptr;
  SYSTEMTIME LocalTime{};
  SYSTEMTIME UtcTime{};
  std::int32_t EventType = 0;
  double Latitude = kNoValue;
  double Longitude = kNoValue;
  double Speed = kNoValue;
  double Course = kNoValue;
  double Altitude = kNoValue;
  double Odometer = kNoValue;
  std::int32_t Standstill = kNoIntValue;
  std::int32_t Idling = kNoIntValue;
  std::int32_t Ignition = kNoIntValue;
  const WCHAR* Driver = nullptr;
  const WCHAR* Region = nullptr;
  const WCHAR* Route = nullptr;
  const WCHAR* RouteDeparture = nullptr;
  const WCHAR* CellInfo = nullptr;
  double DoubleValue = kNoValue;
  double DoubleValue2 = kNoValue;
  const WCHAR* StringValue = nullptr;
  const WCHAR* Address = nullptr;
  std::int32_t RoadSpeedLimit = 0;
  double Distance = 0;
};

struct RouteHistoryRow {
  std::int32_t RowNumber = 0;
  std::u16string RowNumberText;
  const WCHAR* EventText = nullptr;  // a localized text; not owned
  SYSTEMTIME LocalTime{};
  SYSTEMTIME UtcTime{};
  std::u16string DateTimeText;
  std::u16string LongitudeText;
  std::u16string LatitudeText;
  double Longitude = kNoValue;
  double Latitude = kNoValue;
  double Speed = kNoValue;
  std::u16string SpeedText;
  std::int16_t Course = 0;
  std::int16_t ScreenX = 0;
  std::int16_t ScreenY = 0;
  std::int32_t PacketType = -1;
  std::int32_t SecondsToNext = 0;
  std::u16string HoursText, MinutesText, SecondsText;
  double Odometer = kNoValue;
  std::u16string OdometerText;
  double Distance = 0;
  std::u16string DistanceText;
  std::u16string Node;
  std::u16string Vehicle;
  std::u16string PacketTypeName;
  std::u16string StandstillText, IdlingText, IgnitionText;
  std::u16string Driver;
  std::u16string TemperatureText;
  std::u16string HumidityText;
  std::u16string Route;
  std::u16string RouteDeparture;
  std::u16string Address;
  std::u16string BatteryChargeText;
  std::u16string FuelLevelPercentText, FuelLevelLitreText;
  std::u16string AltitudeText;
  std::u16string EngineSpeedText, FuelChangeText;
  std::u16string CellInfo;
  std::u16string LiquidLevelPercentText, LiquidLevelLitreText;
  std::u16string TrailerText;
  std::u16string MixerSpeedText;
  std::u16string Rfid;
  std::u16string ValueText;
  std::u16string SignalValueText;
  std::u16string RadioStatusName;
  std::u16string RoadSpeedLimitText;
  std::int32_t StandstillSeconds = kNoIntValue;
  std::int32_t IdlingSeconds = kNoIntValue;
  std::int32_t IgnitionSeconds = kNoIntValue;
  double Temperature = kNoValue;
  double Humidity = kNoValue;
  std::int32_t BatteryCharge = kNoIntValue;
  double FuelLevelPercent = kNoValue;
  double FuelLevelLitres = kNoValue;
  std::int32_t Altitude = kNoIntValue;
  std::int32_t EngineSpeed = kNoIntValue;
  std::int32_t FuelChange = kNoIntValue;
  double LiquidLevelPercent = kNoValue;
  double LiquidLevelLitres = kNoValue;
  double MixerSpeed = kNoValue;
  double Value = kNoValue;
  double SignalValue = kNoValue;
  std::int32_t RadioStatus = kNoIntValue;
  std::int32_t RoadSpeedLimit = kNoIntValue;

  // A position is valid when neither coordinate is 0 and neither is kNoValue.
  bool HasValidPosition() const {
    return Longitude != 0 && Latitude != 0 && Longitude != kNoValue && Latitude != kNoValue;
  }

  // Fills the row from the host's values (see HostRowValues).
  void Set(const HostRowValues& values);
  // The packet type of a code (-1 unknown) and its localized name with the unit in brackets.
  void SetPacketType(const WCHAR* code);
  // Stores one number by the row's packet code; nothing for kNoValue.
  void SetExtraValue(const WCHAR* code, double value);

  // Field setters shared by the host and the server paths.
  void SetRowNumber(std::int32_t number);
  void SetEventType(std::int32_t eventType);
  void SetTimes(const SYSTEMTIME& local, const SYSTEMTIME& utc);
  void SetPosition(double longitude, double latitude);
  void SetSpeed(double kmPerHour);
  void SetCourse(double degrees);
  void SetOdometer(double km);
  void SetDistance(double km);
  void SetAltitude(std::int32_t metres);
  void SetDurations(std::int32_t standstill, std::int32_t idling, std::int32_t ignition);
  void SetDriver(const WCHAR* text);
  void SetSecondsToNext(std::int32_t seconds);
  void SetRoadSpeedLimit(std::int32_t limit);
  void SetBatteryCharge(std::int32_t percent);
  void SetTemperature(double celsius);
  void SetHumidity(double value);
  void SetFuelLevel(double percent, double litres);
  void SetEngineSpeed(std::int32_t value);
  void SetFuelChange(std::int32_t value);
  void SetLiquidLevel(double percent, double litres);
  void SetMixerSpeed(double value);
  // The status and its name from the session's radio-status names (empty without one).
  void SetRadioStatus(std::int32_t status);
};

// The text, cut to capacity - 1 units.
std::u16string BoundedText(const WCHAR* text, int capacity);
// A signed 32-bit decimal into a bounded wide buffer; returns its length.
int FormatDecimalW(WCHAR* output, int capacity, std::int32_t value);

}  // namespace RouteHistory
