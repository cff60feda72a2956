// The formatter, number, distance, alarm and user-menu members: texts of speeds, distances,
// temperatures, percentages, durations and coordinates exactly as the control shows them (in the
// process-wide units), numbers typed by the user, the great-circle distance, the alarm sound and
// its per-packet-type setting, and the host's items in the current screen's context menus.
// Every member answers S_OK; out texts are freed before they are replaced. UI thread only.
#include <algorithm>
#include <cmath>

#include "control/drovikan.h"
#include "control/memberconventions.h"
#include "core/boundedtext.h"
#include "core/numbertext.h"
#include "core/units.h"
#include "session/alarmservices.h"
#include "session/connection.h"
#include "ui/tabscreen.h"
#include "vehicledata/packettypes.h"

namespace {

constexpr int kFormattedTextCapacity = 64;       // 63 characters
constexpr int kDurationMemberCapacity = 81;    // 80 characters
constexpr int kCoordinateMemberCapacity = 81;  // 80 characters
constexpr int kNumberTextUnits = 80;
constexpr double kEarthRadiusMetres = 6371393;
constexpr double kDegreesPerRadian = 57.2957795;
constexpr int kFirstSoundType = 1;
constexpr int kFirstReadableSoundType = 2;
constexpr int kLastSoundType = 384;

void StoreBuffer(BSTR* out, const WCHAR* text) { Members::StoreText(out, text); }

// The number text with the locale's decimal separator and every comma turned into ".", within
// 80 characters.
void NormaliseNumber(WCHAR (&normal)[kNumberTextUnits + 1], const WCHAR* text) {
  WCHAR copy[kNumberTextUnits + 1];
  WcsCopyN(copy, kNumberTextUnits + 1, text, std::min(WcsLenSafe(text), kNumberTextUnits));
  const WCHAR* separator = LocaleDecimalSeparator();
  if (separator != nullptr && separator[0] != 0 && WcsCompareSafe(separator, u".") != 0) {
    if (WcsReplaceAll(normal, kNumberTextUnits + 1, copy, separator, u".") < 0) WcsCopy(normal, kNumberTextUnits + 1, copy);
  } else {
    WcsCopy(normal, kNumberTextUnits + 1, copy);
  }
  WcsReplaceChar(normal, -1, u',', u'.');
}

// Digits with at most one ".", not first, after one optional leading "-".
bool IsPlainDecimal(const WCHAR* text) {
  if (text[0] == 0) return false;
  const WCHAR* p = text[0] == u'-' ? text + 1 : text;
  const WCHAR* start = p;
  bool point = false;
  for (; *p != 0; ++p) {
    if (*p >= u'0' && *p <= u'9') continue;
    if (*p != u'.' || point || p == start) return false;
    point = true;
  }
  return true;
}

bool IsReadableSoundType(LONG type) { return type >= kFirstReadableSoundType && type <= kLastSoundType; }
bool IsSettableSoundType(LONG type) { return type >= kFirstSoundType && type <= kLastSoundType; }

PktTypeOption* SoundOptionRow(LONG type) {
  CConnection* connection = GetConnection();
  return connection != nullptr ? &connection->GetPktTypeOptions()[type] : nullptr;
}

}  // namespace

HRESULT CDrovikan::GetSpeedString(DOUBLE Speed, LONG Precision, VARIANT_BOOL AddUnit, BSTR* pVal) {
  if (pVal == nullptr) return S_OK;
  WCHAR text[kFormattedTextCapacity] = {};
  FormatSpeed(text, kFormattedTextCapacity, Speed, CG::Units.speedUnit, Members::IsTrue(AddUnit), Precision);
  StoreBuffer(pVal, text);
  return S_OK;
}

HRESULT CDrovikan::GetDistanceString(DOUBLE DistanceInMeter, LONG Precision, VARIANT_BOOL AddUnit, BSTR* pVal) {
  if (pVal == nullptr) return S_OK;
  WCHAR text[kFormattedTextCapacity] = {};
  FormatDistanceMeters(text, kFormattedTextCapacity, DistanceInMeter, CG::Units.distanceUnit, Members::IsTrue(AddUnit),
                       Precision);
  StoreBuffer(pVal, text);
  return S_OK;
}

HRESULT CDrovikan::GetTemperatureString(DOUBLE Temperature, LONG Precision, VARIANT_BOOL AddUnit, BSTR* pVal) {
  if (pVal == nullptr) return S_OK;
  WCHAR text[kFormattedTextCapacity] = {};
  FormatTemperature(text, kFormattedTextCapacity, Temperature, CG::Units.temperatureUnit, Members::IsTrue(AddUnit),
                    Precision);
  StoreBuffer(pVal, text);
  return S_OK;
}

HRESULT CDrovikan::GetPercentString(DOUBLE Percent, LONG Precision, BSTR* pVal) {
  if (pVal == nullptr) return S_OK;
  WCHAR text[kFormattedTextCapacity] = {};
  FormatPercent(text, kFormattedTextCapacity, Percent, Precision, true);
  StoreBuffer(pVal, text);
  return S_OK;
}

HRESULT CDrovikan::GetDurationString(LONG DurationInSeconds, BSTR* pVal) {
  if (pVal == nullptr) return S_OK;
  WCHAR text[kDurationMemberCapacity] = {};
  FormatDuration(text, kDurationMemberCapacity, DurationInSeconds, false);
  StoreBuffer(pVal, text);
  return S_OK;
}

HRESULT CDrovikan::GetLongitudeXString(DOUBLE LongitudeX, VARIANT_BOOL AddLabel, BSTR* pVal) {
  if (pVal == nullptr) return S_OK;
  WCHAR text[kFormattedTextCapacity] = {};
  FormatLongitude(text, kFormattedTextCapacity, LongitudeX, Members::IsTrue(AddLabel), CG::Units.coordinateFormat);
  StoreBuffer(pVal, text);
  return S_OK;
}

HRESULT CDrovikan::GetLatitudeYString(DOUBLE LatitudeY, VARIANT_BOOL AddLabel, BSTR* pVal) {
  if (pVal == nullptr) return S_OK;
  WCHAR text[kFormattedTextCapacity] = {};
  FormatLatitude(text, kFormattedTextCapacity, LatitudeY, Members::IsTrue(AddLabel), CG::Units.coordinateFormat);
  StoreBuffer(pVal, text);
  return S_OK;
}

HRESULT CDrovikan::GetCoordinateString(DOUBLE LongitudeX, DOUBLE LatitudeY, BSTR* pVal) {
  if (pVal == nullptr) return S_OK;
  WCHAR text[kCoordinateMemberCapacity] = {};
  FormatCoordinates(text, kCoordinateMemberCapacity, LongitudeX, LatitudeY, CG::Units.coordinateFormat);
  StoreBuffer(pVal, text);
  return S_OK;
}

HRESULT CDrovikan::IsDouble(BSTR strValue, VARIANT_BOOL* pVal) {
  bool answer = false;
  if (strValue != nullptr && strValue[0] != 0) {
    WCHAR normal[kNumberTextUnits + 1];
    NormaliseNumber(normal, strValue);
    answer = IsPlainDecimal(normal);
  }
  if (pVal != nullptr) *pVal = Members::ToVariantBool(answer);
  return S_OK;
}

HRESULT CDrovikan::ToDouble(BSTR strValue, DOUBLE* pVal) {
  if (pVal == nullptr) return S_OK;
  *pVal = 0;
  if (strValue == nullptr || strValue[0] == 0) return S_OK;
  WCHAR normal[kNumberTextUnits + 1];
  NormaliseNumber(normal, strValue);
  *pVal = WcsToDouble(normal);
  return S_OK;
}

HRESULT CDrovikan::Distance(DOUBLE LongitudeX1, DOUBLE LatitudeY1, DOUBLE LongitudeX2, DOUBLE LatitudeY2,
                            DOUBLE* pVal) {
  if (pVal == nullptr) return S_OK;
  const double phi1 = LatitudeY1 / kDegreesPerRadian;
  const double phi2 = LatitudeY2 / kDegreesPerRadian;
  const double deltaLambda = (LongitudeX2 - LongitudeX1) / kDegreesPerRadian;
  const double c = std::sin(phi1) * std::sin(phi2) + std::cos(phi1) * std::cos(phi2) * std::cos(deltaLambda);
  *pVal = c >= 1 ? 0 : kEarthRadiusMetres * std::acos(std::max(c, -1.0));
  return S_OK;
}

HRESULT CDrovikan::PlayAlarmSound() {
  GetAlarmServices().PlayAlarmWave(false);
  return S_OK;
}

HRESULT CDrovikan::StopAlarmSound() {
  GetAlarmServices().StopAlarmWave();
  return S_OK;
}

HRESULT CDrovikan::GetAlarmSoundType(TypeLib::PKT_TYPE PktType, TypeLib::ALARM_SOUND_TYPE* pVal) {
  if (pVal == nullptr) return S_OK;
  const PktTypeOption* row = IsReadableSoundType(PktType) ? SoundOptionRow(PktType) : nullptr;
  *pVal = row != nullptr ? static_cast<TypeLib::ALARM_SOUND_TYPE>(row->AlarmSoundType) : TypeLib::AST_NO_SOUND;
  return S_OK;
}

HRESULT CDrovikan::SetAlarmSoundType(TypeLib::PKT_TYPE PktType, TypeLib::ALARM_SOUND_TYPE AlarmSoundType) {
  if (!IsSettableSoundType(PktType)) return S_OK;
  if (PktTypeOption* row = SoundOptionRow(PktType)) row->AlarmSoundType = AlarmSoundType;
  return S_OK;
}

HRESULT CDrovikan::SetAlarmSoundTypeForAllAlarms(TypeLib::ALARM_SOUND_TYPE AlarmSoundType) {
  for (int type = kFirstSoundType; type <= kLastSoundType; ++type) {
    if (PacketTypeTable::kRows[type].Information != 0) continue;
    if (PktTypeOption* row = SoundOptionRow(type)) row->AlarmSoundType = AlarmSoundType;
  }
  return S_OK;
}

bool CDrovikan::AddUserMenuItem(LONG id, const WCHAR* text, int kind) {
  TabScreen* screen = CurrentScreen();
  if (screen == nullptr || text == nullptr || text[0] == 0) return false;
  for (int i = 0; i < kUserMenuItemCount; ++i) {
    UserMenuItem& item = screen->UserMenuItems()[i];
    if (item.Text[0] != 0) continue;
    item.CommandId = id;
    WcsCopyN(item.Text, kUserMenuTextCapacity, text, std::min(WcsLenSafe(text), kUserMenuTextCapacity - 1));
    item.MenuKind = kind;
    return true;
  }
  return false;
}

HRESULT CDrovikan::AddMenuItem(LONG ID, BSTR ItemText) {
  AddUserMenuItem(ID, ItemText, 0);
  return S_OK;
}

HRESULT CDrovikan::AddNodeMenuItem(LONG ID, BSTR ItemText) {
  AddUserMenuItem(ID, ItemText, 1);
  return S_OK;
}

HRESULT CDrovikan::AddMapObjectMenuItem(LONG ID, BSTR ItemText) {
  AddUserMenuItem(ID, ItemText, 2);
  return S_OK;
}
