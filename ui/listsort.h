// Sorting of the lists by one column: the typed compare functions, the default sort direction of
// every column (one table), and the online list's comparator.
//
// Every compare function returns -1, 0 or 1 (a first, equal, b first) and is a strict weak order
// in either direction: a row without a value (an empty text, a missing or non-finite number, a
// date of year 2000 or earlier) sorts after every row with a value in both directions, and two
// rows without a value are equal.
//
// UI thread (the comparators read the process-wide vehicle table).
#pragma once

#include "core/numbertext.h"  // CompareTextNoCase, CompareNaturalText
#include "platform/win/wintypes.h"
#include "ui/listview.h"

class CPLOG;

// Column ids of the lists (the host's column enumeration, by value).
namespace ListCol {
inline constexpr int kUndefined = -1;
inline constexpr int kIcon = 0;
inline constexpr int kNo = 1;
inline constexpr int kVehicle = 2;
inline constexpr int kDateTime = 3;
inline constexpr int kSpeed = 5;
inline constexpr int kDailyDistance = 9;
inline constexpr int kOdometer = 10;
inline constexpr int kStandstill = 11;
inline constexpr int kIdling = 12;
inline constexpr int kIgnitionTime = 13;
inline constexpr int kAddress = 15;
inline constexpr int kNodeGroup = 16;
inline constexpr int kPacketType = 17;
inline constexpr int kVehiclePhone = 18;
inline constexpr int kDriverPhone = 19;
inline constexpr int kBelongsTo = 20;
inline constexpr int kVehicleType = 21;
inline constexpr int kVehicleClass = 22;
inline constexpr int kVehicleBrand = 23;
inline constexpr int kVehicleModel = 24;
inline constexpr int kSmartCardDriver = 25;
inline constexpr int kLoad = 26;
inline constexpr int kLatitude = 27;
inline constexpr int kLongitude = 28;
inline constexpr int kLicensePlate = 29;
inline constexpr int kDriver = 30;
inline constexpr int kCrew = 31;
inline constexpr int kNode = 32;
inline constexpr int kChargePercent = 33;
inline constexpr int kTemperatureSensor1 = 34;
inline constexpr int kTemperatureSensor1Date = 38;
inline constexpr int kHumidity = 44;
inline constexpr int kHumidityDate = 45;
inline constexpr int kDoorSensor1 = 46;
inline constexpr int kDoorSensor1Date = 50;
inline constexpr int kRoute = 54;
inline constexpr int kRouteDeparture = 55;
inline constexpr int kBuildingRegion = 56;
inline constexpr int kPostalCode = 60;
inline constexpr int kLakeRiverSea = 64;
inline constexpr int kFuelLevelPercent = 65;
inline constexpr int kFuelLevelLitre = 66;
inline constexpr int kLiquidLevelPercent = 67;
inline constexpr int kLiquidLevelLitre = 68;
inline constexpr int kLiquidLevelDate = 69;
inline constexpr int kAltitude = 70;
inline constexpr int kCellInfo = 71;
inline constexpr int kEngineSpeed = 72;
inline constexpr int kFuelDiff = 73;
inline constexpr int kPowerLevel = 74;
inline constexpr int kTrailerId = 76;
inline constexpr int kMixerSpeed = 77;
inline constexpr int kServiceNo = 78;
inline constexpr int kDoubleValue = 80;
inline constexpr int kLastCommunication = 81;
inline constexpr int kSignalLevel = 82;
inline constexpr int kRadioStatus = 83;
inline constexpr int kMaxValue = 84;
}  // namespace ListCol

// Which list a default direction is asked for.
enum class SortedList { Online, RouteHistory };

// The direction a column sorts in when it is first chosen: kSortDescending or kSortAscending.
int DefaultSortDirection(SortedList list, int column);

int CompareDoubleValues(double a, bool aHasValue, double b, bool bHasValue, bool ascending, bool zeroIsMissing);
int CompareIntValues(int a, bool aHasValue, int b, bool bHasValue, bool ascending, bool zeroIsMissing);
int ComparePositiveInts(int a, int b, bool ascending);
int CompareReportDates(const SYSTEMTIME& a, const SYSTEMTIME& b, bool ascending);
int CompareAddressParts(const CPLOG& a, const CPLOG& b, int column, bool ascending);
// By the vehicles' display names (numbers first = false); 0 for an index outside the table.
int CompareNodeNames(int a, int b, bool ascending);

// The online list's comparator: rows are vehicle indexes of the process-wide vehicle table. Picks
// the sort column's default direction on the first call after a new column was chosen.
int OnlineListCompare(const int* a, const int* b, CListView* list);
