// The localized words the number, unit and coordinate texts use, by text key, and the current
// user language. Private to core's formatters.
#pragma once

#include "platform/win/wintypes.h"

namespace Words {

inline constexpr int kSec = 623;
inline constexpr int kMin = 200;
inline constexpr int kHr = 611;
inline constexpr int kDays = 320;
inline constexpr int kNorth = 479;
inline constexpr int kEast = 220;
inline constexpr int kLatitude = 268;
inline constexpr int kLongitude = 138;
inline constexpr int kKm = 453;
inline constexpr int kMile = 514;
inline constexpr int kNauticalMile = 537;
inline constexpr int kMetre = 506;
inline constexpr int kFeet = 274;
inline constexpr int kKmPerHour = 454;
inline constexpr int kMph = 532;
inline constexpr int kKnot = 455;
inline constexpr int kRpm = 608;
inline constexpr int kHours = 610;
inline constexpr int kLitre = 487;
inline constexpr int kLitrePerHour = 489;
inline constexpr int kLitrePer100Km = 490;
inline constexpr int kVoltage = 830;

// The text of the key in the current language; never null.
const WCHAR* Text(int key);
// The text of the key in a language (a LANGUAGE_LIST value); never null.
const WCHAR* Text(int language, int key);
// The current LANGUAGE_LIST value.
int Language();

}  // namespace Words
