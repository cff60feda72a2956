// The route-history members: requesting a vehicle's history from the server, rows pushed by the
// host, reading the current screen's rows, and steering their playback on the map. Every member
// answers S_OK; without a current screen (or with an index outside the rows) it does nothing.
#include <cstdio>

#include "control/drovikan.h"
#include "control/memberconventions.h"
#include "core/boundedtext.h"
#include "core/numbertext.h"
#include "core/units.h"
#include "platform/com/bstr.h"
#include "routehistory/routehistorydc.h"
#include "routehistory/routehistorydownload.h"
#include "ui/tabscreen.h"

namespace {

using RouteHistory::RouteHistoryRow;

// Host calls become operations on the route-history data of the current TabScreen or on the
// RouteHistoryDraw object of the current map pane. Rows arrive in a bracket: RH_BeginUpdate, one
// RH_AddRow per row, then RH_EndUpdate, which resets the drawing and starts it on the finished
// set. The row readers fetch their row through RowOf by index and convert units on the way out. A
// failed lookup does not show in the HRESULT: numeric outputs keep the caller's value, while text
// outputs become NULL.
RouteHistoryRow* RowOf(TabScreen* screen, LONG index) {
  return screen != nullptr ? screen->RouteHistoryData().GetRow(index) : nullptr;
}

// Frees the string already in *out before storing the new one, so the host must pass NULL or a
// valid BSTR in it, not an uninitialized pointer. SysAllocString(NULL) returns NULL, which is how
// callers clear an output. The text must not point into the old string, since that is gone before
// the copy is made.
void SetText(BSTR* out, const WCHAR* text) {
  if (out == nullptr) return;
  SysFreeString(*out);
  *out = SysAllocString(text);
}

}  // namespace

HRESULT CDrovikan::NodeRouteHistory(BSTR node, LONG startYear, LONG startMonth, LONG startDay, LONG startHour,
                                    LONG startMinute, LONG endYear, LONG endMonth, LONG endDay, LONG endHour,
                                    LONG endMinute) {
  TabScreen* screen = CurrentScreen();
  // An empty BSTR can arrive as a null pointer or as a zero-length string; both are refused, so a
  // request always names a node.
  if (screen == nullptr || node == nullptr || node[0] == 0) return S_OK;
  screen->RequestRouteHistory(0, node, startYear, startMonth, startDay, startHour, startMinute, endYear, endMonth,
                              endDay, endHour, endMinute);
  return S_OK;
}

HRESULT CDrovikan::RH_BeginUpdate(LONG numberOfRows) {
  if (TabScreen* screen = CurrentScreen()) screen->RouteHistoryData().BeginUpdate(numberOfRows);
  return S_OK;
}

// Gathers the arguments into one HostRowValues, which AddRow takes as a unit. The assignments
// follow the parameter order; keep it that way, because two swapped DOUBLEs such as latitude and
// longitude would compile without complaint.
HRESULT CDrovikan::RH_AddRow(LONG rowNumber, BSTR node, BSTR vehicle, BSTR pktType, BSTR localDateTime,
                             BSTR utcDateTime, LONG eventType, DOUBLE latitude, DOUBLE longitude, DOUBLE speed,
                             DOUBLE course, DOUBLE altitude, DOUBLE odometer, LONG standStill, LONG idling,
                             LONG ignition, BSTR driver, BSTR region, BSTR route, BSTR routeDeparture, BSTR cellInfo,
                             DOUBLE doubleValue, DOUBLE doubleValue2, BSTR stringValue, BSTR address,
                             LONG roadSpeedLimit, DOUBLE distance) {
  TabScreen* screen = CurrentScreen();
  if (screen == nullptr) return S_OK;
  RouteHistory::HostRowValues v;
  v.RowNumber = rowNumber;
  v.Node = node;
  v.Vehicle = vehicle;
  v.PacketCode = pktType;
  // Both time texts go through the same reader, so the host has to write local and UTC time in the
  // same notation.
  v.LocalTime = Members::ReadHostDateTime(localDateTime);
  v.UtcTime = Members::ReadHostDateTime(utcDateTime);
  v.EventType = eventType;
  v.Latitude = latitude;
  v.Longitude = longitude;
  v.Speed = speed;
  v.Course = course;
  v.Altitude = altitude;
  v.Odometer = odometer;
  v.Standstill = standStill;
  v.Idling = idling;
  v.Ignition = ignition;
  v.Driver = driver;
  v.Region = region;
  v.Route = route;
  v.RouteDeparture = routeDeparture;
  v.CellInfo = cellInfo;
  v.DoubleValue = doubleValue;
  v.DoubleValue2 = doubleValue2;
  v.StringValue = stringValue;
  v.Address = address;
  v.RoadSpeedLimit = roadSpeedLimit;
  v.Distance = distance;
  screen->RouteHistoryData().AddRow(v);
  return S_OK;
}

HRESULT CDrovikan::RH_EndUpdate() {
  TabScreen* screen = CurrentScreen();
  if (screen == nullptr) return S_OK;
  // The data is completed before the pane is touched, so the steps below work from the finished
  // rows.
  screen->RouteHistoryData().EndUpdate();
  CMapView& pane = screen->MapPane();
  // Drops the drawing state of the previous history. It has to come before the start of playback
  // below, or it would act on state that has just been set up.
  pane.RouteHistoryDraw.Clear();
  pane.InitRouteHistoryColumns();
  // Playback starts by itself in the animation mode alone; in another mode the route is shown as a
  // whole.
  if (pane.RouteHistoryDraw.Mode == RouteHistory::RH_ANIMATE_ON_MAP) {
    pane.RouteHistoryDraw.StartAnimation();
  } else {
    pane.RouteHistoryDraw.ZoomToFit();
  }
  pane.Invalidate();
  return S_OK;
}

// Without a current screen *value keeps what the caller put there, so a host should preset it, for
// instance to 0.
HRESULT CDrovikan::get_NumberOfPastLocationPackets(LONG* value) {
  TabScreen* screen = CurrentScreen();
  if (screen != nullptr && value != nullptr) *value = screen->RouteHistoryData().GetStat().RowCount;
  return S_OK;
}

// The cast relies on the row's packet type using the same numbers as TypeLib::PKT_TYPE.
HRESULT CDrovikan::RHPktType(LONG index, TypeLib::PKT_TYPE* value) {
  if (RouteHistoryRow* row = RowOf(CurrentScreen(), index); row != nullptr && value != nullptr) {
    *value = static_cast<TypeLib::PKT_TYPE>(row->PacketType);
  }
  return S_OK;
}

HRESULT CDrovikan::RHDateTime(LONG index, BSTR* value) {
  RouteHistoryRow* row = RowOf(CurrentScreen(), index);
  if (row == nullptr || value == nullptr) {
    // This branch is reached when either pointer is null, so value is tested again before it is
    // cleared. Clearing keeps a host that reads rows in a loop from seeing the previous row's
    // text.
    if (value != nullptr) SetText(value, nullptr);
    return S_OK;
  }
  WCHAR text[64];
  FormatDateTime(row->LocalTime, text, 64, false);
  SetText(value, text);
  return S_OK;
}

// Gives the local time as bare digits from year down to second, each padded with zeros, so the
// texts sort in time order: hour 7, minute 5 and second 9 end the text with 070509.
HRESULT CDrovikan::RHPktDateTime(LONG index, BSTR* value) {
  RouteHistoryRow* row = RowOf(CurrentScreen(), index);
  if (row == nullptr || value == nullptr) {
    if (value != nullptr) SetText(value, nullptr);
    return S_OK;
  }
  const SYSTEMTIME& t = row->LocalTime;
  // Six WORD fields of at most 5 digits make 30 characters plus the terminator, so 32 bytes hold
  // even out-of-range values.
  char digits[32];
  std::snprintf(digits, sizeof digits, "%04u%02u%02u%02u%02u%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                t.wSecond);
  WCHAR text[32];
  Utf8ToWide(text, 32, digits);
  SetText(value, text);
  return S_OK;
}

HRESULT CDrovikan::RHLongitudeX(LONG index, DOUBLE* value) {
  if (RouteHistoryRow* row = RowOf(CurrentScreen(), index); row != nullptr && value != nullptr) *value = row->Longitude;
  return S_OK;
}

HRESULT CDrovikan::RHLatitudeY(LONG index, DOUBLE* value) {
  if (RouteHistoryRow* row = RowOf(CurrentScreen(), index); row != nullptr && value != nullptr) *value = row->Latitude;
  return S_OK;
}

// Converted at read time, so after put_SpeedUnit the same row gives another number while its
// stored speed stays as it is.
HRESULT CDrovikan::RHSpeed(LONG index, DOUBLE* value) {
  if (RouteHistoryRow* row = RowOf(CurrentScreen(), index); row != nullptr && value != nullptr) {
    *value = ConvertSpeed(row->Speed, CG::Units.speedUnit);
  }
  return S_OK;
}

HRESULT CDrovikan::RHCourse(LONG index, LONG* value) {
  if (RouteHistoryRow* row = RowOf(CurrentScreen(), index); row != nullptr && value != nullptr) *value = row->Course;
  return S_OK;
}

// Returned as stored, without the conversion to the current distance unit that RHDistance applies.
HRESULT CDrovikan::RHOdometer(LONG index, DOUBLE* value) {
  if (RouteHistoryRow* row = RowOf(CurrentScreen(), index); row != nullptr && value != nullptr) *value = row->Odometer;
  return S_OK;
}

HRESULT CDrovikan::RHDistance(LONG index, DOUBLE* value) {
  if (RouteHistoryRow* row = RowOf(CurrentScreen(), index); row != nullptr && value != nullptr) {
    *value = ConvertDistance(row->Distance, CG::Units.distanceUnit, 2);
  }
  return S_OK;
}

HRESULT CDrovikan::RHDurationInSeconds(LONG index, LONG* value) {
  if (RouteHistoryRow* row = RowOf(CurrentScreen(), index); row != nullptr && value != nullptr) {
    *value = row->SecondsToNext;
  }
  return S_OK;
}

// An index without a row gives NULL, while a row whose address is empty gives a zero-length
// string.
HRESULT CDrovikan::RHAddress(LONG index, BSTR* value) {
  RouteHistoryRow* row = RowOf(CurrentScreen(), index);
  if (value != nullptr) SetText(value, row != nullptr ? row->Address.c_str() : nullptr);
  return S_OK;
}

HRESULT CDrovikan::GetAnimationRate(LONG* value) {
  CMapView* pane = CurrentMapView();
  if (pane != nullptr && value != nullptr) *value = pane->RouteHistoryDraw.Rate;
  return S_OK;
}

HRESULT CDrovikan::SetAnimationRate(LONG newValue, LONG* value) {
  CMapView* pane = CurrentMapView();
  if (pane == nullptr) return S_OK;
  pane->RouteHistoryDraw.SetAnimationRate(newValue);
  // Read back from the drawing rather than echoed from newValue, so the host learns the rate
  // actually in force.
  if (value != nullptr) *value = pane->RouteHistoryDraw.Rate;
  return S_OK;
}

HRESULT CDrovikan::get_RHMode(TypeLib::ROUTE_HISTORY_MODE* value) {
  CMapView* pane = CurrentMapView();
  if (pane != nullptr && value != nullptr) *value = static_cast<TypeLib::ROUTE_HISTORY_MODE>(pane->RouteHistoryDraw.Mode);
  return S_OK;
}

HRESULT CDrovikan::put_RHMode(TypeLib::ROUTE_HISTORY_MODE newValue) {
  if (CMapView* pane = CurrentMapView()) pane->RouteHistoryDraw.SetMode(static_cast<int>(newValue));
  return S_OK;
}

// Leaves Animating to RHStopAnimation, which separates a pause that RHResumeAnimation can take up
// from an end of playback.
HRESULT CDrovikan::RHPauseAnimation() {
  if (CMapView* pane = CurrentMapView()) pane->RouteHistoryDraw.StopTimer();
  return S_OK;
}

HRESULT CDrovikan::RHResumeAnimation() {
  if (CMapView* pane = CurrentMapView()) pane->RouteHistoryDraw.ResumeAnimation();
  return S_OK;
}

HRESULT CDrovikan::RHStopAnimation() {
  if (CMapView* pane = CurrentMapView()) {
    pane->RouteHistoryDraw.StopTimer();
    pane->RouteHistoryDraw.Animating = false;
  }
  return S_OK;
}

// Set to FALSE before the lookup, so unlike GetAnimationRate and get_RHMode this reader gives a
// defined answer even without a current pane.
HRESULT CDrovikan::get_RHIsAnimating(VARIANT_BOOL* value) {
  if (value == nullptr) return S_OK;
  *value = VARIANT_FALSE;
  if (CMapView* pane = CurrentMapView(); pane != nullptr && pane->RouteHistoryDraw.Animating) *value = VARIANT_TRUE;
  return S_OK;
}

HRESULT CDrovikan::get_RHDotLineMode(TypeLib::DOT_LINE_MODE* value) {
  CMapView* pane = CurrentMapView();
  if (pane != nullptr && value != nullptr) {
    *value = static_cast<TypeLib::DOT_LINE_MODE>(pane->RouteHistoryDraw.DotLineMode);
  }
  return S_OK;
}

// The mode is stored twice: in the shared settings, even when no pane is current, and in the
// current pane's drawing, which is the copy get_RHDotLineMode reads. Other open panes are not
// updated here.
HRESULT CDrovikan::put_RHDotLineMode(TypeLib::DOT_LINE_MODE newValue) {
  RouteHistory::GetSettings().DotLineMode = static_cast<int>(newValue);
  if (CMapView* pane = CurrentMapView()) {
    pane->RouteHistoryDraw.DotLineMode = static_cast<int>(newValue);
    pane->Invalidate();
  }
  return S_OK;
}

// The filter belongs to no screen, so it can be read and set without a current one.
HRESULT CDrovikan::get_RouteHistoryFilter(TypeLib::RHFILTER* value) {
  if (value != nullptr) *value = static_cast<TypeLib::RHFILTER>(RouteHistory::GetRouteHistoryFilter());
  return S_OK;
}

HRESULT CDrovikan::put_RouteHistoryFilter(TypeLib::RHFILTER newValue) {
  RouteHistory::SetRouteHistoryFilter(static_cast<int>(newValue), true);
  return S_OK;
}
