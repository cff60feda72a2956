// The route-history list's comparator: rows are storage indexes into the list's history; the
// values are the rows' own fields, read in place.
#include "core/numbertext.h"
#include "routehistory/routehistorydownload.h"
#include "routehistory/routehistoryrow.h"
#include "ui/listsort.h"
#include "ui/routehistorylistview.h"
#include "vehicles/vehiclesonmap.h"

using RouteHistory::RouteHistoryRow;

namespace {

constexpr double kNoReal = RouteHistory::kNoValue;
constexpr int kNoInt = RouteHistory::kNoIntValue;

// Flips a result for descending order. Results that must hold in both directions, such as missing
// values going last in Measured, are returned without it.
int Directed(int result, bool ascending) { return ascending ? result : -result; }

const WCHAR* Text(const std::u16string& s) { return s.c_str(); }

// Has to list the same columns as TextOfColumn: one listed here alone would compare two nulls, and
// one listed there alone would never have its text read.
bool IsTextColumn(int column) {
  switch (column) {
    case COL_VEHICLE: case COL_ADDRESS: case COL_PKTTYPE: case COL_SCDRIVER: case COL_NODE: case COL_SOURCE:
    case COL_ROUTE: case COL_ROUTE_DEPARTURE: case COL_CELLINFO: case COL_RFID: case COL_TRAILERID:
    case COL_RADIO_STATUS:
      return true;
    default: return false;
  }
}

// The row's text of a text column (null: empty).
const WCHAR* TextOfColumn(const RouteHistoryRow& r, int column) {
  switch (column) {
    case COL_VEHICLE: return Text(r.Vehicle);
    case COL_ADDRESS: return Text(r.Address);
    case COL_PKTTYPE: return Text(r.PacketTypeName);
    case COL_SCDRIVER: return Text(r.Driver);
    case COL_NODE: return Text(r.Node);
    case COL_SOURCE: return r.EventText;
    case COL_ROUTE: return Text(r.Route);
    case COL_ROUTE_DEPARTURE: return Text(r.RouteDeparture);
    case COL_CELLINFO: return Text(r.CellInfo);
    case COL_RFID: return Text(r.Rfid);
    case COL_TRAILERID: return Text(r.TrailerText);
    case COL_RADIO_STATUS: return Text(r.RadioStatusName);
    default: return nullptr;
  }
}

struct RowCompare {
  const RouteHistoryRow& a;
  const RouteHistoryRow& b;
  bool asc;

  // A field equal to kNoReal is passed on as absent. Among the callers, the four fuel and liquid
  // level columns set zeroMissing.
  int Reals(double va, double vb, bool zeroMissing = false) const {
    return CompareDoubleValues(va, va != kNoReal, vb, vb != kNoReal, asc, zeroMissing);
  }
  int Ints(int va, int vb) const { return CompareIntValues(va, va != kNoInt, vb, vb != kNoInt, asc, false); }
  // Zero and negative values count as absent here, unlike in Ints, where kNoInt alone does.
  int PositiveInts(int va, int vb) const { return CompareIntValues(va, va > 0, vb, vb > 0, asc, false); }

  // A measured value: rows without one last, then by packet type, then by value.
  int Measured(double va, double vb) const {
    const bool ha = va != kNoReal;
    const bool hb = vb != kNoReal;
    if (!ha) return hb ? 1 : 0;
    if (!hb) return -1;
    // Values of different packet types are not ranked against each other: ascending, type "A" with
    // 5 comes before type "B" with 3. The number decides within one type.
    const int byType = CompareTextNoCase(Text(a.PacketTypeName), Text(b.PacketTypeName), asc);
    return byType != 0 ? byType : CompareDoubleValues(va, true, vb, true, asc, false);
  }

  // The column's comparison; *tie is set when equal rows go on to the time and number.
  int Column(int column, bool* tie) const {
    *tie = true;
    if (IsTextColumn(column)) return CompareTextNoCase(TextOfColumn(a, column), TextOfColumn(b, column), asc);
    switch (column) {
      case COL_NO:
        *tie = false;
        return CompareIntValues(a.RowNumber, true, b.RowNumber, true, asc, false);
      case COL_DATETIME: {
        *tie = false;
        int result = CompareRowTimes(a, b, asc);
        // Equal times go on to the node and then the row number here, so the common tie-break is
        // switched off.
        if (result == 0) result = CompareTextNoCase(Text(a.Node), Text(b.Node), asc);
        if (result == 0) result = CompareIntValues(a.RowNumber, true, b.RowNumber, true, asc, false);
        return result;
      }
      case COL_SPEED: return Reals(a.Speed, b.Speed);
      case COL_LATITUDE: return Reals(a.Latitude, b.Latitude);
      case COL_LONGITUDE: return Reals(a.Longitude, b.Longitude);
      case COL_TEMPERATURE: return Reals(a.Temperature, b.Temperature);
      case COL_HUMIDITY: return Reals(a.Humidity, b.Humidity);
      case COL_MIXER_SPEED: return Reals(a.MixerSpeed, b.MixerSpeed);
      case COL_DURATION_HOUR:
      case COL_DURATION_MINUTE:
      case COL_DURATION_SECOND: {
        *tie = false;
        // All three duration columns order by the whole duration, so ascending, 59 seconds come
        // before 3600 even when the seconds column is the sorted one. Equal durations fall back to
        // the time alone.
        if (a.SecondsToNext != b.SecondsToNext) return Directed(a.SecondsToNext < b.SecondsToNext ? -1 : 1, asc);
        return CompareRowTimes(a, b, asc);
      }
      case COL_ODOMETER: return CompareDoubleValues(a.Odometer, a.Odometer > 0, b.Odometer, b.Odometer > 0, asc, false);
      case COL_STANDSTILL: return PositiveInts(a.StandstillSeconds, b.StandstillSeconds);
      case COL_IDLING: return PositiveInts(a.IdlingSeconds, b.IdlingSeconds);
      case COL_IGNTIME: return PositiveInts(a.IgnitionSeconds, b.IgnitionSeconds);
      case COL_DISTANCE:
        *tie = false;
        // Both distances count as present, and equal ones stay equal, with no tie-break by time.
        return CompareDoubleValues(a.Distance, true, b.Distance, true, asc, true);
      case COL_CHARGE_PERCENT: return Ints(a.BatteryCharge, b.BatteryCharge);
      case COL_ALTITUDE: return Ints(a.Altitude, b.Altitude);
      case COL_ENGINE_SPEED: return Ints(a.EngineSpeed, b.EngineSpeed);
      case COL_FUEL_DIFF: return Ints(a.FuelChange, b.FuelChange);
      case COL_FUEL_LEVEL_PERCENT: return Reals(a.FuelLevelPercent, b.FuelLevelPercent, true);
      case COL_FUEL_LEVEL_LITRE: return Reals(a.FuelLevelLitres, b.FuelLevelLitres, true);
      case COL_LIQUID_LEVEL_PERCENT: return Reals(a.LiquidLevelPercent, b.LiquidLevelPercent, true);
      case COL_LIQUID_LEVEL_LITRE: return Reals(a.LiquidLevelLitres, b.LiquidLevelLitres, true);
      case COL_ROAD_SPEED_LIMIT: {
        const int la = a.RoadSpeedLimit;
        const int lb = b.RoadSpeedLimit;
        // Rows without a limit go last in both directions: 0 against 50 gives 1 and 50 against 0
        // gives -1, whatever asc says. Two rows without one give 0 and go on to time and number.
        if (la <= 0) return lb > 0 ? 1 : 0;
        if (lb <= 0) return -1;
        return CompareIntValues(la, true, lb, true, asc, true);
      }
      case COL_DOUBLE_VALUE: return Measured(a.Value, b.Value);
      case COL_SIGNAL_LEVEL: return Measured(a.SignalValue, b.SignalValue);
      // A column with no comparison reports the rows as equal and asks for no tie-break.
      default:
        *tie = false;
        return 0;
    }
  }
};

// wDayOfWeek is left out, as it follows from the date.
bool SameUtcTime(const SYSTEMTIME& a, const SYSTEMTIME& b) {
  return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay && a.wHour == b.wHour &&
         a.wMinute == b.wMinute && a.wSecond == b.wSecond && a.wMilliseconds == b.wMilliseconds;
}

}  // namespace

int CompareRowTimes(const RouteHistoryRow& a, const RouteHistoryRow& b, bool ascending) {
  // CompareSystemTime is used as a yes or no and cannot report equality. Without this test two
  // equal times would give the same sign in both argument orders, which a sort cannot work with.
  if (SameUtcTime(a.UtcTime, b.UtcTime)) return 0;
  return Directed(RouteHistory::CompareSystemTime(b.UtcTime, a.UtcTime) ? 1 : -1, ascending);
}

int CompareRowTimesThenNumber(const RouteHistoryRow& a, const RouteHistoryRow& b, bool ascending) {
  const int result = CompareRowTimes(a, b, ascending);
  return result != 0 ? result : CompareIntValues(a.RowNumber, true, b.RowNumber, true, ascending, false);
}

int RouteHistoryListCompare(const int* a, const int* b, CListView* list) {
  // Zero means equal; it is also the answer whenever the list, its history or a row cannot be had.
  if (a == nullptr || b == nullptr || list == nullptr) return 0;
  auto* view = dynamic_cast<RouteHistoryListView*>(list);
  RouteHistory::RouteHistoryDownload* history = view != nullptr ? view->History() : nullptr;
  if (history == nullptr || history->GetStat().RowCount == 0) return 0;
  const int sorted = list->SortedColumn();
  if (sorted < 0) return 0;
  // SortedColumn gives a position in the table; the Column stored there is the COL_ id that the
  // comparisons switch on.
  const int column = list->Table.Columns[static_cast<size_t>(sorted)].Column;
  // The first comparison stores the default direction in the list itself, so later ones use the
  // same. Any direction other than descending then counts as ascending.
  if (list->SortDirection == kSortNone) list->SortDirection = DefaultSortDirection(SortedList::RouteHistory, column);
  const bool ascending = list->SortDirection != kSortDescending;
  const RouteHistoryRow* ra = history->GetRow(*a);
  const RouteHistoryRow* rb = history->GetRow(*b);
  if (ra == nullptr || rb == nullptr) return 0;
  const RowCompare compare{*ra, *rb, ascending};
  bool tie = false;
  const int result = compare.Column(column, &tie);
  // Zero with tie set goes on: two rows of equal speed are ordered by time, then by row number, in
  // the column's direction.
  if (result != 0 || !tie) return result;
  return CompareRowTimesThenNumber(*ra, *rb, ascending);
}
