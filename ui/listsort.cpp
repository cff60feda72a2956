#include "ui/listsort.h"

#include <cmath>
#include <cstring>

#include "core/numbertext.h"
#include "core/texttable.h"
#include "platform/locale/locale.h"
#include "session/vehicletables.h"
#include "vehicledata/cplog.h"
#include "vehicledata/node.h"
#include "vehicledata/packettypes.h"

namespace {

constexpr double kNoReal = -10000.0;
constexpr int kNoInt = -10000;
constexpr int kAlignedWidth = 50;
constexpr WCHAR kFiller = u'!';

int Sign(double d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); }
int Directed(int result, bool ascending) { return ascending ? result : -result; }

bool HasDate(const SYSTEMTIME& time) { return time.wYear > 2000; }

// The text right-aligned in a field of 50 filler characters (all filler when it is longer).
void AlignRight(const WCHAR* text, WCHAR (&field)[kAlignedWidth + 1]) {
  for (int i = 0; i < kAlignedWidth; ++i) field[i] = kFiller;
  field[kAlignedWidth] = 0;
  const size_t length = text == nullptr ? 0 : std::char_traits<WCHAR>::length(text);
  if (length > static_cast<size_t>(kAlignedWidth)) return;
  std::memcpy(field + (kAlignedWidth - length), text, length * sizeof(WCHAR));
}

// The descending columns of each list; every other column sorts ascending first.
constexpr int kOnlineDescending[] = {
    COL_DATETIME,  COL_SPEED, COL_DAILY_DISTANCE, COL_ODOMETER,
    COL_STANDSTILL, COL_IDLING, COL_IGNTIME, 38, 39, 40, 41, COL_HUMIDITY_DATE,
    50, 51, 52, 53, COL_ALTITUDE, COL_LAST_COMMUNICATION_DATETIME};
constexpr int kRouteHistoryDescending[] = {COL_SPEED};

int AddressPartOfColumn(int column) {
  switch (column) {
    case 56: return ADDR_BUILDING;
    case 57: return ADDR_ROAD;
    case 58: return ADDR_DISTRICT;
    case 59: return ADDR_VILLAGE;
    case 60: return ADDR_POSTAL_CODE;
    case 61: return ADDR_TOWN;
    case 62: return ADDR_CITY;
    case 63: return ADDR_COUNTRY;
    case 64: return ADDR_LAKE_RIVER_SEA_OCEAN;
    default: return -1;
  }
}

const WCHAR* Text(const std::u16string& s) { return s.c_str(); }

}  // namespace

int DefaultSortDirection(SortedList list, int column) {
  auto contains = [column](const auto& table) {
    for (int c : table)
      if (c == column) return true;
    return false;
  };
  const bool descending = list == SortedList::Online ? contains(kOnlineDescending) : contains(kRouteHistoryDescending);
  return descending ? kSortDescending : kSortAscending;
}

int CompareDoubleValues(double a, bool aHasValue, double b, bool bHasValue, bool ascending, bool zeroIsMissing) {
  aHasValue = aHasValue && std::isfinite(a);
  bHasValue = bHasValue && std::isfinite(b);
  if (!aHasValue) return bHasValue ? 1 : 0;
  if (!bHasValue) return -1;
  if (zeroIsMissing) {
    // Zero sorts after every other value in either direction.
    const double last = ascending ? 2e12 : -2e12;
    if (a == 0) a = last;
    if (b == 0) b = last;
  }
  return Directed(Sign(a - b), ascending);
}

int CompareIntValues(int a, bool aHasValue, int b, bool bHasValue, bool ascending, bool zeroIsMissing) {
  if (!aHasValue) return bHasValue ? 1 : 0;
  if (!bHasValue) return -1;
  if (zeroIsMissing) {
    const int last = ascending ? 2147483647 : -2147483647 - 1;
    if (a == 0) a = last;
    if (b == 0) b = last;
  }
  return Directed(a < b ? -1 : (a > b ? 1 : 0), ascending);
}

int ComparePositiveInts(int a, int b, bool ascending) {
  if (a <= 0) return b > 0 ? 1 : 0;
  if (b <= 0) return -1;
  return Directed(a < b ? -1 : (a > b ? 1 : 0), ascending);
}

int CompareReportDates(const SYSTEMTIME& a, const SYSTEMTIME& b, bool ascending) {
  if (!HasDate(a)) return HasDate(b) ? 1 : 0;
  if (!HasDate(b)) return -1;
  if (IsSystemTimeEqual(a, b)) return 0;
  return Directed(IsSystemTimeLater(a, b) ? 1 : -1, ascending);
}

int CompareAddressParts(const CPLOG& a, const CPLOG& b, int column, bool ascending) {
  switch (column) {
    case COL_ADDRESS: return CompareTextNoCase(a.FullAddress, b.FullAddress, ascending);
    case COL_ROUTE: return CompareTextNoCase(a.RouteText, b.RouteText, ascending);
    case COL_ROUTE_DEPARTURE: return CompareTextNoCase(a.RouteDepartureText, b.RouteDepartureText, ascending);
    case COL_ADDRESS_POSTAL_CODE:
      return CompareNaturalText(a.GetAddressPart(ADDR_POSTAL_CODE), b.GetAddressPart(ADDR_POSTAL_CODE), ascending, true);
    default: break;
  }
  const int part = AddressPartOfColumn(column);
  if (part < 0) return 0;
  return CompareTextNoCase(a.GetAddressPart(part), b.GetAddressPart(part), ascending);
}

int CompareNodeNames(int a, int b, bool ascending) {
  const NodeTable& nodes = GetVehicleTables().Nodes;
  const CNode* na = nodes.Get(a);
  const CNode* nb = nodes.Get(b);
  if (na == nullptr || nb == nullptr) return 0;
  return CompareNaturalText(Text(na->DisplayName), Text(nb->DisplayName), ascending, false);
}

namespace {

enum class Tie { None, Names, NamesAscending };

struct OnlineCompare {
  const CNode& a;
  const CNode& b;
  int ia;
  int ib;
  bool asc;

  const CPLOG& ra() const { return a.State.LatestReport; }
  const CPLOG& rb() const { return b.State.LatestReport; }

  int Doubles(double va, bool ha, double vb, bool hb, bool zeroMissing = false) const {
    return CompareDoubleValues(va, ha, vb, hb, asc, zeroMissing);
  }
  int Texts(const std::u16string& ta, const std::u16string& tb) const { return CompareTextNoCase(Text(ta), Text(tb), asc); }
  int TextsW(const WCHAR* ta, const WCHAR* tb) const { return CompareTextNoCase(ta, tb, asc); }
  int NotMissing(double va, double vb, bool zeroMissing) const {
    return Doubles(va, va != kNoReal, vb, vb != kNoReal, zeroMissing);
  }

  static const CPLOG* Report(const CNode& n, int type) { return n.State.GetStored(type); }
  static SYSTEMTIME DateOf(const CPLOG* r) { return r != nullptr ? r->LocalDateTime : SYSTEMTIME{}; }

  bool posA() const { return ra().HasValidPosition(); }
  bool posB() const { return rb().HasValidPosition(); }

  int Column(int column, Tie* tie) const {
    *tie = Tie::Names;
    switch (column) {
      case COL_VEHICLE: *tie = Tie::None; return CompareNodeNames(ia, ib, asc);
      case COL_DATETIME: *tie = Tie::NamesAscending; return CompareReportDates(ra().LocalDateTime, rb().LocalDateTime, asc);
      case COL_SPEED: return Doubles(ra().Speed, posA(), rb().Speed, posB());
      case COL_DAILY_DISTANCE: {
        const double da = a.GetDailyDistance();
        const double db = b.GetDailyDistance();
        return Doubles(da, da >= 0 && posA(), db, db >= 0 && posB());
      }
      case COL_ODOMETER: return Doubles(ra().Odometer, posA(), rb().Odometer, posB(), true);
      case COL_STANDSTILL: return ComparePositiveInts(ra().StandstillSeconds, rb().StandstillSeconds, asc);
      case COL_IDLING: return ComparePositiveInts(ra().IdlingSeconds, rb().IdlingSeconds, asc);
      case COL_IGNTIME: return ComparePositiveInts(ra().IgnitionSeconds, rb().IgnitionSeconds, asc);
      case COL_NODE_GROUP: return Texts(a.Group, b.Group);
      case COL_PKTTYPE:
        return TextsW(PacketTypeTable::GetName(GetUserLanguage(), ra().PacketType), PacketTypeTable::GetName(GetUserLanguage(), rb().PacketType));
      case COL_VEHICLE_PHONE_NO: return Texts(a.VehiclePhone, b.VehiclePhone);
      case COL_DRIVER_PHONE_NO: return Texts(a.DriverPhone, b.DriverPhone);
      case COL_BELONGS_TO: return Texts(a.Owner, b.Owner);
      case COL_VEHICLE_TYPE: return Texts(a.FurtherText1, b.FurtherText1);
      case COL_VEHICLE_CLASS: return Texts(a.VehicleClass, b.VehicleClass);
      case COL_VEHICLE_BRAND: return Texts(a.Brand, b.Brand);
      case COL_VEHICLE_MODEL: return Texts(a.Model, b.Model);
      case COL_LOAD: return Texts(a.FurtherText2, b.FurtherText2);
      case COL_LICENSE_PLATE: return Texts(a.LicensePlate, b.LicensePlate);
      case COL_DRIVER: return Texts(a.Driver, b.Driver);
      case COL_CREW: return Texts(a.AlternateNameE, b.AlternateNameE);
      case COL_SERVICE_NO: return Texts(a.AlternateNameO, b.AlternateNameO);
      case COL_SCDRIVER:
        return TextsW(TranslateCardReaderError(Text(ra().DriverText)), TranslateCardReaderError(Text(rb().DriverText)));
      case COL_LATITUDE: return Doubles(ra().Latitude, posA(), rb().Latitude, posB());
      case COL_LONGITUDE: return Doubles(ra().Longitude, posA(), rb().Longitude, posB());
      case COL_NODE: {
        *tie = Tie::None;
        WCHAR fa[kAlignedWidth + 1];
        WCHAR fb[kAlignedWidth + 1];
        AlignRight(Text(a.VehicleId), fa);
        AlignRight(Text(b.VehicleId), fb);
        return TextsW(fa, fb);
      }
      case COL_CHARGE_PERCENT: return ComparePositiveInts(a.State.ChargePercent, b.State.ChargePercent, asc);
      case COL_HUMIDITY: {
        const CPLOG* ha = Report(a, 80);
        const CPLOG* hb = Report(b, 80);
        auto has = [](const CPLOG* r) { return r != nullptr && r->Humidity != kNoReal && HasDate(r->LocalDateTime); };
        return Doubles(ha ? ha->Humidity : kNoReal, has(ha), hb ? hb->Humidity : kNoReal, has(hb));
      }
      case COL_HUMIDITY_DATE:
        *tie = Tie::NamesAscending;
        return CompareReportDates(DateOf(Report(a, 80)), DateOf(Report(b, 80)), asc);
      case COL_FUEL_LEVEL_PERCENT: return NotMissing(ra().FuelLevelPercent, rb().FuelLevelPercent, true);
      case COL_FUEL_LEVEL_LITRE: return NotMissing(ra().FuelLevelLitre, rb().FuelLevelLitre, true);
      case COL_LIQUID_LEVEL_PERCENT: {
        const CPLOG* la = Report(a, 91);
        const CPLOG* lb = Report(b, 91);
        return NotMissing(la ? la->LiquidLevelPercent : kNoReal, lb ? lb->LiquidLevelPercent : kNoReal, true);
      }
      case COL_LIQUID_LEVEL_LITRE: {
        const CPLOG* la = Report(a, 91);
        const CPLOG* lb = Report(b, 91);
        return NotMissing(la ? la->LiquidLevelLitre : ra().LiquidLevelLitre, lb ? lb->LiquidLevelLitre : rb().LiquidLevelLitre,
                          true);
      }
      case COL_LIQUID_LEVEL_DATE:
        *tie = Tie::NamesAscending;
        return CompareReportDates(DateOf(Report(a, 91)), DateOf(Report(b, 91)), asc);
      case COL_ALTITUDE:
        return CompareIntValues(ra().Altitude, ra().Altitude != kNoInt, rb().Altitude, rb().Altitude != kNoInt, asc, false);
      case COL_ENGINE_SPEED:
        return CompareIntValues(ra().EngineSpeed, ra().EngineSpeed != kNoInt, rb().EngineSpeed, rb().EngineSpeed != kNoInt,
                                asc, false);
      case COL_CELLINFO: return Texts(a.State.CellLocationInfo, b.State.CellLocationInfo);
      case COL_TRAILERID: return Texts(a.State.TrailerId, b.State.TrailerId);
      case COL_RADIO_STATUS: return TextsW(ra().RadioStatusName, rb().RadioStatusName);
      case COL_FUEL_DIFF: return NotMissing(ra().FuelLevelChange, rb().FuelLevelChange, false);
      case COL_POWER_LEVEL: return NotMissing(a.State.PowerLevel, b.State.PowerLevel, false);
      case COL_MIXER_SPEED: {
        auto has = [](const CPLOG& r) { return r.MixerSpeed != kNoReal && HasDate(r.LocalDateTime); };
        return Doubles(ra().MixerSpeed, has(ra()), rb().MixerSpeed, has(rb()));
      }
      case COL_DOUBLE_VALUE: *tie = Tie::None; return NotMissing(ra().PacketValue, rb().PacketValue, false);
      case COL_SIGNAL_LEVEL: *tie = Tie::None; return NotMissing(ra().SecondValue, rb().SecondValue, false);
      case COL_LAST_COMMUNICATION_DATETIME:
        *tie = Tie::NamesAscending;
        return CompareReportDates(a.State.LastCommunication, b.State.LastCommunication, asc);
      default: break;
    }
    if (column == COL_ADDRESS || (column >= COL_ROUTE && column <= COL_ADDRESS_LAKE_RIVER_SEA)) {
      return CompareAddressParts(ra(), rb(), column, asc);
    }
    if (column >= COL_TEMPERATURE_SENSOR_1 && column < COL_TEMPERATURE_SENSOR_1 + 4) {
      const int type = 65 + (column - COL_TEMPERATURE_SENSOR_1);
      const CPLOG* ta = Report(a, type);
      const CPLOG* tb = Report(b, type);
      auto has = [](const CPLOG* r) { return r != nullptr && r->Temperature != kNoReal && HasDate(r->LocalDateTime); };
      return Doubles(ta ? ta->Temperature : kNoReal, has(ta), tb ? tb->Temperature : kNoReal, has(tb));
    }
    if (column >= COL_TEMPERATURE_SENSOR_1_DATE && column < COL_TEMPERATURE_SENSOR_1_DATE + 4) {
      const int sensor = 1 + column - COL_TEMPERATURE_SENSOR_1_DATE;
      *tie = Tie::NamesAscending;
      return CompareReportDates(a.State.GetTemperatureSensorDate(sensor), b.State.GetTemperatureSensorDate(sensor), asc);
    }
    if (column >= COL_DOOR_SENSOR_1 && column < COL_DOOR_SENSOR_1 + 4) {
      const int sensor = 1 + column - COL_DOOR_SENSOR_1;
      const CPLOG* da = a.State.GetLatestDoorPLOG(sensor);
      const CPLOG* db = b.State.GetLatestDoorPLOG(sensor);
      return TextsW(da ? PacketTypeTable::GetName(GetUserLanguage(), da->PacketType) : nullptr,
                    db ? PacketTypeTable::GetName(GetUserLanguage(), db->PacketType) : nullptr);
    }
    if (column >= COL_DOOR_SENSOR_1_DATE && column < COL_DOOR_SENSOR_1_DATE + 4) {
      const int sensor = 1 + column - COL_DOOR_SENSOR_1_DATE;
      *tie = Tie::NamesAscending;
      return CompareReportDates(DateOf(a.State.GetLatestDoorPLOG(sensor)), DateOf(b.State.GetLatestDoorPLOG(sensor)), asc);
    }
    *tie = Tie::None;
    return 0;
  }
};

}  // namespace

int OnlineListCompare(const int* a, const int* b, CListView* list) {
  if (a == nullptr || b == nullptr || list == nullptr) return 0;
  const int sorted = list->SortedColumn();
  if (sorted < 0) return 0;
  const int column = list->Table.Columns[static_cast<size_t>(sorted)].Column;
  if (list->SortDirection == kSortNone) list->SortDirection = DefaultSortDirection(SortedList::Online, column);
  const bool ascending = list->SortDirection != kSortDescending;
  const NodeTable& nodes = GetVehicleTables().Nodes;
  const CNode* na = nodes.Get(*a);
  const CNode* nb = nodes.Get(*b);
  if (na == nullptr || nb == nullptr) return 0;
  const OnlineCompare compare{*na, *nb, *a, *b, ascending};
  Tie tie = Tie::None;
  const int result = compare.Column(column, &tie);
  if (result != 0) return result;
  switch (tie) {
    case Tie::Names: return CompareNodeNames(*a, *b, ascending);
    case Tie::NamesAscending: return CompareNodeNames(*a, *b, true);
    case Tie::None: return 0;
  }
  return 0;
}
