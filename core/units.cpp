/*
 * Turns values held in fixed internal units into display text. A formatter typically screens out
 * missing values, converts the rest, writes the number into a local buffer, then copies it or
 * joins it with a unit name in the caller's buffer and returns the length. The formatters take the
 * unit as an argument; FormatPacketValue alone reads the shared CG::Units, and picks the formatter
 * by value kind.
 */
#include "core/units.h"

#include <cmath>

#include "core/boundedtext.h"
#include "core/numbertext.h"
#include "core/numbertext_words.h"

namespace CG {
UnitSettings Units;
}

namespace {

constexpr int kNumberCapacity = 128;
constexpr int kMaxRoundingDecimals = 8;
constexpr int kFallbackRoundingDecimals = 9;
constexpr double kNoFractionLeft = 4503599627370496.0;  // 2^52: doubles from here on are whole
constexpr int kLanguageTurkish = 0;
constexpr int kLanguageArabic = 6;

int Copy(WCHAR* output, int capacity, const WCHAR* text) {
  const int n = WcsCopy(output, capacity, text);
  // A negative result from WcsCopy is reported as a full buffer: capacity - 1 characters, or 0
  // when there is no room at all.
  return n < 0 ? (capacity > 0 ? capacity - 1 : 0) : n;
}

// number, then " " and the name when withName.
int NumberWithName(WCHAR* output, int capacity, const WCHAR* number, bool withName, const WCHAR* name) {
  if (output == nullptr || capacity <= 0) return 0;
  if (withName) {
    ConcatTextW_s3(output, capacity, number, u" ", name);
    // The length is measured in the finished buffer, not summed from the parts, so it matches what
    // the caller can read there.
    return WcsLenSafe(output);
  }
  return Copy(output, capacity, number);
}

// The number text N followed by a fixed suffix.
int NumberWithSuffix(WCHAR* output, int capacity, const WCHAR* number, const WCHAR* suffix) {
  if (output == nullptr || capacity <= 0) return 0;
  ConcatTextW_s2(output, capacity, number, suffix);
  return WcsLenSafe(output);
}

int Dash(WCHAR* output, int capacity) { return Copy(output, capacity, u"-"); }

}  // namespace

// ---- Conversions ---------------------------------------------------------------------------
double RoundToDecimals(double value, int decimals) {
  const int n = decimals >= 0 && decimals <= kMaxRoundingDecimals ? decimals : kFallbackRoundingDecimals;
  const double factor = std::pow(10.0, n);
  const double scaled = value * factor;
  // The test is on the scaled value, so a product that overflows to infinity also returns the
  // input untouched instead of dividing infinity by the factor. Otherwise 0.25 at 1 decimal scales
  // to 2.5, rounds to 3 and comes back as 0.3; -0.25 gives -0.3.
  if (std::isnan(scaled) || std::fabs(scaled) >= kNoFractionLeft) return value;
  return std::round(scaled) / factor;  // std::round rounds halves away from zero
}

double ConvertDistance(double km, int distanceUnit, int decimals) {
  double value = km;
  switch (distanceUnit) {
    case DISTANCE_UNIT_MILE: value = km / kKmPerMile; break;
    case DISTANCE_UNIT_NAUTICAL_MILE: value = km / kKmPerNauticalMile; break;
    case DISTANCE_UNIT_METER: value = km * 1000.0; break;
    case DISTANCE_UNIT_FEET: value = km * 1000.0 * kFeetPerMetre; break;
    default: break;
  }
  // Rounding comes after the conversion, so the decimals count in the target unit: 5 km in miles
  // is 3.1068..., which at 1 decimal becomes 3.1.
  return RoundToDecimals(value, decimals);
}

// Unlike ConvertDistance this does not round; FormatSpeed leaves the decimals to
// FormatLocaleNumber.
double ConvertSpeed(double kmPerHour, int speedUnit) {
  switch (speedUnit) {
    case SPEED_UNIT_MILE_PER_H: return kmPerHour / kKmPerMile;
    case SPEED_UNIT_KNOT: return kmPerHour / kKmPerNauticalMile;
    default: return kmPerHour;
  }
}

// ---- Unit names ----------------------------------------------------------------------------
const WCHAR* GetDistanceUnitName(int distanceUnit) {
  switch (distanceUnit) {
    case DISTANCE_UNIT_KILOMETER: return Words::Text(Words::kKm);
    case DISTANCE_UNIT_MILE: return Words::Text(Words::kMile);
    case DISTANCE_UNIT_NAUTICAL_MILE: return Words::Text(Words::kNauticalMile);
    case DISTANCE_UNIT_METER: return Words::Text(Words::kMetre);
    case DISTANCE_UNIT_FEET: return Words::Text(Words::kFeet);
    default: return u"";
  }
}

const WCHAR* GetSpeedUnitName(int speedUnit) {
  switch (speedUnit) {
    case SPEED_UNIT_KM_PER_H: return Words::Text(Words::kKmPerHour);
    case SPEED_UNIT_MILE_PER_H: return Words::Text(Words::kMph);
    case SPEED_UNIT_KNOT: return Words::Text(Words::kKnot);
    default: return u"";
  }
}

const WCHAR* GetTemperatureUnitName(int temperatureUnit) {
  switch (temperatureUnit) {
    case TEMPERATURE_UNIT_CELSIUS: return u"ºC";
    case TEMPERATURE_UNIT_FAHRENHEIT: return u"ºF";
    default: return u"";
  }
}

// Kinds without a case, such as 0 and 6, give the empty text. The wording can differ from
// FormatPacketValue for the same kind: 7 is kHr here and kHours there, and 13 is a localized word
// here but a fixed " nm" there.
const WCHAR* GetValueKindUnitName(int valueKind) {
  switch (valueKind) {
    case 1: return Words::Text(Words::kKm);
    case 2: return Words::Text(Words::kKmPerHour);
    case 3: return u"%";
    case 4: return u"ºC";
    case 5: return Words::Text(Words::kRpm);
    case 7: return Words::Text(Words::kHr);
    case 8: return Words::Text(Words::kLitre);
    case 9: return Words::Text(Words::kLitrePerHour);
    case 10: return Words::Text(Words::kLitrePer100Km);
    case 11: return Words::Text(Words::kVoltage);
    case 12: return u"mbar";
    case 13: return Words::Text(Words::kNauticalMile);
    case 14: return u"kg";
    case 15: return u"T";
    case 16: return u"º";
    case 17: return u"g";
    default: return u"";
  }
}

// ---- Value texts ---------------------------------------------------------------------------
int FormatDistance(WCHAR* output, int capacity, double km, int distanceUnit, bool withName, bool zeroEmpty,
                   int decimals) {
  WCHAR number[kNumberCapacity] = {};
  // Negative values, the no-value mark and NaN fail both comparisons and leave the number empty.
  // The name is still added below, so the result can be a blank followed by the unit.
  if (km > 0 || (km == 0 && !zeroEmpty)) {
    const bool wholeUnit = distanceUnit == DISTANCE_UNIT_METER || distanceUnit == DISTANCE_UNIT_FEET;
    // Without this check an unknown unit would show plain kilometres, because ConvertDistance
    // falls back to them.
    const bool known = distanceUnit >= DISTANCE_UNIT_KILOMETER && distanceUnit <= DISTANCE_UNIT_FEET;
    if (known) {
      // One count serves both the rounding and the formatting. 1.2346 km in metres is 1234.6,
      // shown as 1235 whatever decimals was passed.
      const int shown = wholeUnit ? 0 : decimals;
      FormatLocaleNumber(number, kNumberCapacity, ConvertDistance(km, distanceUnit, shown), shown);
    }
  }
  return NumberWithName(output, capacity, number, withName, GetDistanceUnitName(distanceUnit));
}

int FormatDistanceMeters(WCHAR* output, int capacity, double metres, int distanceUnit, bool withName,
                         int decimals) {
  // Metres per unit, indexed by DISTANCE_UNIT, so the order must follow the enum. 304.8 metres
  // with unit 4 is 304.8 / 0.3048 = 1000 feet.
  static constexpr double kDivisors[] = {1000.0, kKmPerMile * 1000.0, kKmPerNauticalMile * 1000.0, 1.0,
                                         kMetresPerFoot};
  if (output != nullptr && capacity > 0) output[0] = 0;
  // Written as a negated comparison so that NaN is turned away too. The range check also keeps the
  // index into kDivisors within its five entries.
  if (!(metres > 0) || distanceUnit < DISTANCE_UNIT_KILOMETER || distanceUnit > DISTANCE_UNIT_FEET) return 0;
  WCHAR number[kNumberCapacity];
  FormatLocaleNumber(number, kNumberCapacity, metres / kDivisors[distanceUnit], decimals < 0 ? 0 : decimals);
  return NumberWithName(output, capacity, number, withName, GetDistanceUnitName(distanceUnit));
}

int FormatSpeed(WCHAR* output, int capacity, double kmPerHour, int speedUnit, bool withName, int decimals) {
  if (output != nullptr && capacity > 0) output[0] = 0;
  // Tested before the unit, so a negative speed gives the dash even with an unknown unit. This
  // also covers kNoValueReal.
  if (kmPerHour < 0) return Dash(output, capacity);
  if (speedUnit < SPEED_UNIT_KM_PER_H || speedUnit > SPEED_UNIT_KNOT) return 0;
  WCHAR number[kNumberCapacity];
  FormatLocaleNumber(number, kNumberCapacity, ConvertSpeed(kmPerHour, speedUnit), decimals < 0 ? 0 : decimals);
  return NumberWithName(output, capacity, number, withName, GetSpeedUnitName(speedUnit));
}

int FormatTemperature(WCHAR* output, int capacity, double celsius, int temperatureUnit, bool withName,
                      int decimals) {
  if (output != nullptr && capacity > 0) output[0] = 0;
  // Only the exact mark counts as missing, since temperatures below zero are real readings. It has
  // to be tested before the conversion, which would turn -10000 into -17968.
  if (celsius == kNoValueReal) return Dash(output, capacity);
  if (temperatureUnit != TEMPERATURE_UNIT_CELSIUS && temperatureUnit != TEMPERATURE_UNIT_FAHRENHEIT) return 0;
  // For example 20 degrees Celsius becomes 20 * 1.8 + 32 = 68.
  const double value = temperatureUnit == TEMPERATURE_UNIT_FAHRENHEIT ? celsius * 1.8 + 32.0 : celsius;
  WCHAR number[kNumberCapacity];
  FormatLocaleNumber(number, kNumberCapacity, value, decimals < 0 ? 0 : decimals);
  return NumberWithName(output, capacity, number, withName, GetTemperatureUnitName(temperatureUnit));
}

int AddPercentSign(WCHAR* output, int capacity, const WCHAR* numberText) {
  if (output == nullptr || capacity <= 0) return 0;
  const int language = Words::Language();
  if (language == kLanguageTurkish || language == kLanguageArabic) {
    ConcatTextW_s2(output, capacity, u"%", numberText);
  } else {
    ConcatTextW_s2(output, capacity, numberText, u"%");
  }
  return WcsLenSafe(output);
}

int FormatPercentInt(WCHAR* output, int capacity, int value, bool withSign) {
  if (value == kNoValue) return Dash(output, capacity);
  WCHAR number[kNumberCapacity];
  IntegerToText(number, kNumberCapacity, value, 10);
  return withSign ? AddPercentSign(output, capacity, number) : Copy(output, capacity, number);
}

int FormatPercent(WCHAR* output, int capacity, double value, int decimals, bool withSign) {
  // Other negative percentages are formatted as numbers. Here decimals goes to FormatLocaleNumber
  // as given, without the clamp to 0 that FormatSpeed and FormatTemperature apply.
  if (value == kNoValueReal) return Dash(output, capacity);
  WCHAR number[kNumberCapacity];
  FormatLocaleNumber(number, kNumberCapacity, value, decimals);
  return withSign ? AddPercentSign(output, capacity, number) : Copy(output, capacity, number);
}

int FormatPacketValue(WCHAR* output, int capacity, double value, int decimals, int valueKind) {
  if (output != nullptr && capacity > 0) output[0] = 0;
  // Leaving before the dispatch makes a missing value empty here, where FormatSpeed, FormatPercent
  // and FormatTemperature would write a dash. A negative speed other than -10000 still gets the
  // dash.
  if (value == kNoValueReal) return 0;
  const UnitSettings& units = CG::Units;
  switch (valueKind) {
    // zeroEmpty is off, so a distance of 0 is shown as a number.
    case 1: return FormatDistance(output, capacity, value, units.distanceUnit, true, false, decimals);
    case 2: return FormatSpeed(output, capacity, value, units.speedUnit, true, decimals);
    case 3: return FormatPercent(output, capacity, value, decimals, true);
    case 4: return FormatTemperature(output, capacity, value, units.temperatureUnit, true, decimals);
    // The kinds above follow the user's units or have rules of their own and have already
    // returned. The remaining ones share one plain number and differ only in what is put after it.
    default: break;
  }
  WCHAR number[kNumberCapacity];
  FormatLocaleNumber(number, kNumberCapacity, value, decimals);
  switch (valueKind) {
    case 5: return NumberWithName(output, capacity, number, true, Words::Text(Words::kRpm));
    case 7: return NumberWithName(output, capacity, number, true, Words::Text(Words::kHours));
    case 8: return NumberWithName(output, capacity, number, true, Words::Text(Words::kLitre));
    case 9: return NumberWithName(output, capacity, number, true, Words::Text(Words::kLitrePerHour));
    case 10: return NumberWithName(output, capacity, number, true, Words::Text(Words::kLitrePer100Km));
    // From here the unit is a fixed text that is the same in every language. The suffix carries
    // its own leading blank, because NumberWithSuffix adds none.
    case 11: return NumberWithSuffix(output, capacity, number, u" V");
    case 12: return NumberWithSuffix(output, capacity, number, u" mbar");
    case 13: return NumberWithSuffix(output, capacity, number, u" nm");
    case 14: return NumberWithSuffix(output, capacity, number, u" kg");
    case 15: return NumberWithSuffix(output, capacity, number, u" T");
    case 16: return NumberWithSuffix(output, capacity, number, u" º");
    case 17: return NumberWithSuffix(output, capacity, number, u" g");
    // Kinds without a unit, such as 0 and 6, show the bare number.
    default: return Copy(output, capacity, number);
  }
}
