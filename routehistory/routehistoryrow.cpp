#include "routehistory/routehistoryrow.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include "core/numbertext.h"
#include "core/texttable.h"
#include "core/texttablekeys.h"
#include "core/units.h"
#include "session/vehicletables.h"
#include "vehicledata/packettypes.h"

namespace RouteHistory {
namespace {

constexpr int kNumberCapacity = 64;

std::u16string Text(const WCHAR* buffer, int capacity) { return BoundedText(buffer, capacity); }

std::u16string LocaleNumber(double value, int decimals) {
  WCHAR buffer[kNumberCapacity];
  FormatLocaleNumber(buffer, kNumberCapacity, value, decimals);
  return Text(buffer, kNumberCapacity);
}

std::u16string Decimal(std::int32_t value) {
  WCHAR buffer[16];
  FormatDecimalW(buffer, 16, value);
  return buffer;
}

std::u16string MakeSpeedText(double kmPerHour) {
  WCHAR buffer[kNumberCapacity];
  FormatSpeed(buffer, kNumberCapacity, kmPerHour, CG::Units.speedUnit, false, CG::Units.speedPrecision);
  return Text(buffer, kSpeedTextCapacity);
}

std::u16string MakeDistanceText(double km, bool zeroEmpty) {
  WCHAR buffer[kNumberCapacity];
  FormatDistance(buffer, kNumberCapacity, km, CG::Units.distanceUnit, false, zeroEmpty, 2);
  return Text(buffer, kDistanceTextCapacity);
}

std::u16string DurationText(std::int32_t seconds) {
  WCHAR buffer[kNumberCapacity];
  FormatDuration(buffer, kNumberCapacity, seconds, false);
  return buffer;
}

bool IsCode(const WCHAR* code, std::string_view wanted) {
  if (code == nullptr) return false;
  for (char c : wanted) {
    if (*code++ != static_cast<WCHAR>(c)) return false;
  }
  return *code == 0;
}

bool IsAnyCode(const WCHAR* code, std::initializer_list<std::string_view> codes) {
  return std::any_of(codes.begin(), codes.end(), [&](std::string_view c) { return IsCode(code, c); });
}

constexpr std::array<std::string_view, 26> kSpeedCodes = {
    "SPD2", "C445", "C447", "C448", "C328", "C345", "C346", "C330", "C331", "C332", "C335", "C329", "C347",
    "C953", "C954", "C955", "C956", "C957", "C970", "C348", "C958", "C959", "C960", "C961", "C962", "C349"};

std::int32_t Truncate(double value) {
  if (!std::isfinite(value) || value > 2147483647.0 || value < -2147483648.0) return kNoIntValue;
  return static_cast<std::int32_t>(value);
}

}  // namespace

std::u16string BoundedText(const WCHAR* text, int capacity) {
  if (text == nullptr || capacity <= 1) return {};
  std::u16string_view view(text);
  return std::u16string(view.substr(0, static_cast<size_t>(capacity - 1)));
}

int FormatDecimalW(WCHAR* output, int capacity, std::int32_t value) {
  if (output == nullptr || capacity <= 0) return 0;
  char digits[16];
  const int n = static_cast<int>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
  int length = 0;
  for (; length < n && length < capacity - 1; ++length) output[length] = static_cast<WCHAR>(digits[length]);
  output[length] = 0;
  return length;
}

void RouteHistoryRow::SetRowNumber(std::int32_t number) {
  RowNumber = number;
  WCHAR digits[kRowNumberTextCapacity];
  FormatDecimalW(digits, kRowNumberTextCapacity, number);
  RowNumberText = digits;
}

void RouteHistoryRow::SetEventType(std::int32_t eventType) {
  if (eventType == 0 || eventType == kNoIntValue) {
    EventText = GetText(TextKey::PROGRAM);
  } else if (eventType == 1) {
    EventText = GetText(TextKey::ANLIK_DEGER);
  } else if (eventType == 2) {
    EventText = GetText(TextKey::LOG);
  }
}

void RouteHistoryRow::SetTimes(const SYSTEMTIME& local, const SYSTEMTIME& utc) {
  LocalTime = local;
  UtcTime = utc;
  WCHAR buffer[kNumberCapacity];
  FormatDateTime(local, buffer, kNumberCapacity, false);
  DateTimeText = Text(buffer, kDateTimeTextCapacity);
}

void RouteHistoryRow::SetPosition(double longitude, double latitude) {
  Longitude = longitude;
  Latitude = latitude;
  WCHAR buffer[kNumberCapacity];
  FormatLongitude(buffer, kNumberCapacity, longitude, false, CG::Units.coordinateFormat);
  LongitudeText = Text(buffer, kCoordinateTextCapacity);
  FormatLatitude(buffer, kNumberCapacity, latitude, false, CG::Units.coordinateFormat);
  LatitudeText = Text(buffer, kCoordinateTextCapacity);
}

void RouteHistoryRow::SetSpeed(double kmPerHour) {
  Speed = kmPerHour;
  SpeedText = MakeSpeedText(kmPerHour);
}

void RouteHistoryRow::SetCourse(double degrees) {
  if (!std::isfinite(degrees) || degrees > 32767 || degrees < -32768) return;
  auto whole = static_cast<std::int16_t>(degrees);
  if (degrees > 0 && whole == 0) whole = 360;
  Course = whole;
}

void RouteHistoryRow::SetOdometer(double km) {
  Odometer = km;
  OdometerText = MakeDistanceText(km, true);
}

void RouteHistoryRow::SetDistance(double km) {
  Distance = km;
  DistanceText = MakeDistanceText(km, false);
}

void RouteHistoryRow::SetAltitude(std::int32_t metres) {
  Altitude = metres;
  AltitudeText = metres == kNoIntValue ? std::u16string() : Decimal(metres);
}

void RouteHistoryRow::SetDurations(std::int32_t standstill, std::int32_t idling, std::int32_t ignition) {
  if (standstill != kNoIntValue) {
    StandstillSeconds = standstill;
    StandstillText = DurationText(standstill);
  }
  if (idling != kNoIntValue) {
    IdlingSeconds = idling;
    IdlingText = DurationText(idling);
  }
  if (ignition != kNoIntValue) {
    IgnitionSeconds = ignition;
    IgnitionText = DurationText(ignition);
  }
}

void RouteHistoryRow::SetDriver(const WCHAR* text) {
  if (text == nullptr || text[0] == 0) return;
  const WCHAR* translated = TranslateCardReaderError(text);
  Driver = BoundedText(translated != nullptr ? translated : text, kFieldTextCapacity);
}

void RouteHistoryRow::SetSecondsToNext(std::int32_t seconds) {
  SecondsToNext = seconds;
  const std::int32_t hours = seconds >= 3600 ? seconds / 3600 : 0;
  const std::int32_t rest = seconds - hours * 3600;
  HoursText = BoundedText(Decimal(hours).c_str(), kDurationPartCapacity);
  MinutesText = BoundedText(Decimal(rest / 60).c_str(), kDurationPartCapacity);
  SecondsText = BoundedText(Decimal(rest % 60).c_str(), kDurationPartCapacity);
}

void RouteHistoryRow::SetRoadSpeedLimit(std::int32_t limit) {
  RoadSpeedLimit = limit;
  RoadSpeedLimitText = Decimal(limit);
}

void RouteHistoryRow::SetBatteryCharge(std::int32_t percent) {
  BatteryCharge = percent;
  WCHAR buffer[kNumberCapacity];
  FormatPercentInt(buffer, kNumberCapacity, percent, false);
  BatteryChargeText = buffer;
}

void RouteHistoryRow::SetTemperature(double celsius) {
  Temperature = celsius;
  WCHAR buffer[kNumberCapacity];
  FormatTemperature(buffer, kNumberCapacity, celsius, CG::Units.temperatureUnit, false, 1);
  TemperatureText = buffer;
}

void RouteHistoryRow::SetHumidity(double value) {
  Humidity = value;
  HumidityText = LocaleNumber(value, 1);
}

void RouteHistoryRow::SetFuelLevel(double percent, double litres) {
  if (percent != kNoValue) {
    FuelLevelPercent = percent;
    FuelLevelPercentText = LocaleNumber(percent, 0);
  }
  if (litres != kNoValue) {
    FuelLevelLitres = litres;
    FuelLevelLitreText = LocaleNumber(litres, 0);
  }
}

void RouteHistoryRow::SetEngineSpeed(std::int32_t value) {
  EngineSpeed = value;
  EngineSpeedText = Decimal(value);
}

void RouteHistoryRow::SetFuelChange(std::int32_t value) {
  FuelChange = value;
  FuelChangeText = Decimal(value);
}

void RouteHistoryRow::SetLiquidLevel(double percent, double litres) {
  if (percent != kNoValue) {
    LiquidLevelPercent = percent;
    LiquidLevelPercentText = LocaleNumber(percent, 2);
  }
  if (litres != kNoValue) {
    LiquidLevelLitres = litres;
    LiquidLevelLitreText = LocaleNumber(litres, 2);
  }
}

void RouteHistoryRow::SetMixerSpeed(double value) {
  MixerSpeed = value;
  MixerSpeedText = LocaleNumber(value, 1);
}

void RouteHistoryRow::SetPacketType(const WCHAR* code) {
  PacketTypeName.clear();
  if (code == nullptr) {
    PacketType = -1;
    return;
  }
  PacketType = PacketTypeTable::FindByCodeW(code);
  if (PacketType < 0) return;
  int valueKind = 0;
  BYTE hasValue = 0;
  const WCHAR* name = PacketTypeTable::GetNameAndValueKind(PacketType, &valueKind, &hasValue);
  std::u16string text = name != nullptr ? name : u"";
  const WCHAR* unit = nullptr;
  if (hasValue != 0) {
    switch (valueKind) {
      case 2: unit = GetSpeedUnitName(CG::Units.speedUnit); break;
      case 1: unit = GetDistanceUnitName(CG::Units.distanceUnit); break;
      case 4: unit = GetTemperatureUnitName(CG::Units.temperatureUnit); break;
      default: unit = GetValueKindUnitName(valueKind); break;
    }
  }
  if (unit != nullptr && unit[0] != 0) text += u" (" + std::u16string(unit) + u")";
  PacketTypeName = BoundedText(text.c_str(), kPacketTypeNameCapacity);
}

void RouteHistoryRow::SetExtraValue(const WCHAR* code, double value) {
  if (value == kNoValue || !std::isfinite(value)) return;
  std::u16string* specific = nullptr;
  if (code != nullptr && std::any_of(kSpeedCodes.begin(), kSpeedCodes.end(), [&](auto c) { return IsCode(code, c); })) {
    if (value > 0) {
      Value = value;
      ValueText = MakeSpeedText(value);
    }
  } else if (IsAnyCode(code, {"MARK", "NULL"})) {
    SignalValue = value;
    SignalValueText = LocaleNumber(value, 2);
    specific = &SignalValueText;
  } else if (IsAnyCode(code, {"C554", "C553"})) {
    const std::int32_t whole = Truncate(value);
    if (whole >= 0 && whole <= 100) {
      SetBatteryCharge(whole);
    } else {
      BatteryChargeText.clear();
    }
    specific = &BatteryChargeText;
  } else if (IsAnyCode(code, {"C510", "C511", "C512", "C513", "C544", "C545", "C546", "C547"})) {
    SetTemperature(value);
    specific = &TemperatureText;
  } else if (IsAnyCode(code, {"C481", "C651"})) {
    SetHumidity(value);
    specific = &HumidityText;
  } else if (IsCode(code, "C422")) {
    SetFuelLevel(value, kNoValue);
    specific = &FuelLevelPercentText;
  } else if (IsCode(code, "C423")) {
    SetFuelLevel(kNoValue, value);
    specific = &FuelLevelLitreText;
  } else if (IsCode(code, "C896")) {
    SetEngineSpeed(Truncate(value));
    specific = &EngineSpeedText;
  } else if (IsCode(code, "C733")) {
    SetFuelChange(Truncate(value));
    specific = &FuelChangeText;
  } else if (IsCode(code, "C671")) {
    SetLiquidLevel(value, kNoValue);
    specific = &LiquidLevelPercentText;
  } else if (IsCode(code, "C946")) {
    SetLiquidLevel(kNoValue, value);
    specific = &LiquidLevelLitreText;
  } else if (IsAnyCode(code, {"C757", "C756", "C909"})) {
    SetMixerSpeed(value);
    specific = &MixerSpeedText;
  }
  if (specific != nullptr) ValueText = *specific;
  if (ValueText.empty()) {
    const PacketTypeRow* type = PacketTypeTable::GetRow(PacketType);
    Value = value;
    ValueText = LocaleNumber(value, type != nullptr ? type->Decimals : 2);
  }
}

void RouteHistoryRow::Set(const HostRowValues& v) {
  SetRowNumber(v.RowNumber);
  if (v.Node != nullptr && v.Node[0] != 0) Node = v.Node;
  if (v.Vehicle != nullptr && v.Vehicle[0] != 0) {
    Vehicle = v.Vehicle;
  } else if (!Node.empty()) {
    Vehicle = Node;
  }
  SetPacketType(v.PacketCode);
  SetTimes(v.LocalTime, v.UtcTime);
  SetEventType(v.EventType);
  if ((v.Longitude != 0 || v.Latitude != 0) && v.Longitude != kNoValue && v.Latitude != kNoValue) {
    SetPosition(v.Longitude, v.Latitude);
  }
  if (v.Speed >= 0) SetSpeed(v.Speed);
  if (v.Course != kNoValue) SetCourse(v.Course);
  if (v.Altitude == kNoValue) {
    AltitudeText.clear();
  } else {
    SetAltitude(Truncate(v.Altitude));
  }
  if (v.Odometer > 0) SetOdometer(v.Odometer);
  if (v.Distance > 0 || (v.Distance == 0 && v.Odometer > 0)) SetDistance(v.Distance);
  SetDurations(v.Standstill, v.Idling, v.Ignition);
  SetDriver(v.Driver);
  std::u16string address;
  if (v.Region != nullptr && v.Region[0] != 0) address = v.Region;
  if (v.Address != nullptr && v.Address[0] != 0) {
    if (!address.empty()) address += u", ";
    address += v.Address;
  }
  Address = BoundedText(address.c_str(), kAddressCapacity);
  Route = BoundedText(v.Route, kFieldTextCapacity);
  RouteDeparture = BoundedText(v.RouteDeparture, kFieldTextCapacity);
  CellInfo = BoundedText(v.CellInfo, kFieldTextCapacity);
  SetExtraValue(v.PacketCode, v.DoubleValue);
  if (v.DoubleValue2 != kNoValue && IsAnyCode(v.PacketCode, {"MARK", "NULL"}) &&
      GetVehicleTables().Switches.EnableRadioStatus) {
    SetRadioStatus(Truncate(v.DoubleValue2));
  }
  if (v.StringValue != nullptr && v.StringValue[0] != 0 && IsAnyCode(v.PacketCode, {"C748", "C749"})) {
    TrailerText = BoundedText(v.StringValue, kFieldTextCapacity);
  }
  if (v.RoadSpeedLimit > 0) SetRoadSpeedLimit(v.RoadSpeedLimit);
}

void RouteHistoryRow::SetRadioStatus(std::int32_t status) {
  RadioStatus = status;
  RadioStatusName.clear();
  for (const RadioStatusEntry& entry : RadioStatusNames) {
    if (entry.Name[0] != 0 && entry.Status == status) {
      RadioStatusName = entry.Name;
      break;
    }
  }
}

}  // namespace RouteHistory
