// Display units and the texts of values in them. Values are kept in fixed internal units
// (km, km/h, degrees Celsius, percent, metres for altitude) and converted only when shown.
// -10000 (kNoValue) means "no value" throughout.
//
// The unit settings are process-wide plain values, read and written on the UI thread; holders of
// stored display texts rebuild them when a unit changes.
#pragma once

#include "platform/win/wintypes.h"

inline constexpr int kNoValue = -10000;
inline constexpr double kNoValueReal = -10000.0;

enum DISTANCE_UNIT : int {
  DISTANCE_UNIT_KILOMETER = 0,
  DISTANCE_UNIT_MILE = 1,
  DISTANCE_UNIT_NAUTICAL_MILE = 2,
  DISTANCE_UNIT_METER = 3,
  DISTANCE_UNIT_FEET = 4,
};
enum SPEED_UNIT : int { SPEED_UNIT_KM_PER_H = 0, SPEED_UNIT_MILE_PER_H = 1, SPEED_UNIT_KNOT = 2 };
enum TEMPERATURE_UNIT : int { TEMPERATURE_UNIT_CELSIUS = 0, TEMPERATURE_UNIT_FAHRENHEIT = 1 };

inline constexpr double kKmPerMile = 1.609344;
inline constexpr double kKmPerNauticalMile = 1.852;
inline constexpr double kFeetPerMetre = 3.2808399;
inline constexpr double kMetresPerFoot = 0.3048;

struct UnitSettings {
  int distanceUnit = DISTANCE_UNIT_KILOMETER;
  int speedUnit = SPEED_UNIT_KM_PER_H;
  int temperatureUnit = TEMPERATURE_UNIT_CELSIUS;
  int coordinateFormat = 0;                  // COORDINATE_DISPLAY_FORMAT
  int speedPrecision = 0;                    // IV_SPEED_PRECISION: decimals of speed texts
  int altitudeUnit = DISTANCE_UNIT_METER;    // a DISTANCE_UNIT, from the server's user options
};

namespace CG {
extern UnitSettings Units;
}

// ---- Conversions ---------------------------------------------------------------------------
// Half away from zero at the decimal (0..8; any other count rounds at 9 decimals). Values whose
// scaled magnitude has no fraction left (2^52 and beyond) come back unchanged; NaN stays NaN.
double RoundToDecimals(double value, int decimals);
// The distance in the unit (unknown units: km), rounded to the decimals.
double ConvertDistance(double km, int distanceUnit, int decimals);
// The speed in the unit (unknown units: km/h).
double ConvertSpeed(double kmPerHour, int speedUnit);

// ---- Unit names ----------------------------------------------------------------------------
// The localized name; the empty text for an unknown unit. Never null.
const WCHAR* GetDistanceUnitName(int distanceUnit);
const WCHAR* GetSpeedUnitName(int speedUnit);
// "ºC", "ºF" or empty.
const WCHAR* GetTemperatureUnitName(int temperatureUnit);
// The unit of a packet value kind for column titles (not following the user's units).
const WCHAR* GetValueKindUnitName(int valueKind);

// ---- Value texts ---------------------------------------------------------------------------
// "With name" appends one blank and the unit name, also after an empty number. Each returns the
// length of the text written.
//
// km > 0, or 0 with zeroEmpty off: the number (units 0..2 with the decimals; metres and feet with
// none); another unit or any other value: the empty number.
int FormatDistance(WCHAR* output, int capacity, double km, int distanceUnit, bool withName, bool zeroEmpty,
                   int decimals);
// Empty (0) unless metres > 0 and the unit is 0..4.
int FormatDistanceMeters(WCHAR* output, int capacity, double metres, int distanceUnit, bool withName,
                         int decimals);
// "-" for a negative speed; empty (0) for an unknown unit.
int FormatSpeed(WCHAR* output, int capacity, double kmPerHour, int speedUnit, bool withName, int decimals);
// "-" for -10000; empty for an unknown unit.
int FormatTemperature(WCHAR* output, int capacity, double celsius, int temperatureUnit, bool withName,
                      int decimals);
// "-" for -10000; else the integer, with the percent sign when withSign.
int FormatPercentInt(WCHAR* output, int capacity, int value, bool withSign);
// "-" for -10000; else the locale number, with the percent sign when withSign.
int FormatPercent(WCHAR* output, int capacity, double value, int decimals, bool withSign);
// "%" before the number in Turkish (0) and Arabic (6), after it in every other language.
int AddPercentSign(WCHAR* output, int capacity, const WCHAR* numberText);
// A report's value by its packet type's value kind (1 distance, 2 speed, 3 percent, 4 temperature,
// 5.. named units); the empty text for -10000.
int FormatPacketValue(WCHAR* output, int capacity, double value, int decimals, int valueKind);
