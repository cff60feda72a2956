// The map pane's right click: what lies under the pointer, the state its menu depends on, and
// the command dispatcher that runs the chosen item.
#include <chrono>
#include <cstdlib>
#include <string>

#include "core/inisettings.h"
#include "core/numbertext.h"
#include "core/boundedtext.h"
#include "core/packetfields.h"
#include "core/textbuilder.h"
#include "core/texttable.h"
#include "mapobjects/mapobjectstore.h"
#include "mapobjects/sessionbinding.h"
#include "mapobjects/sessiontables.h"
#include "mappane/mapcontextmenu.h"
#include "mappane/mapview.h"
#include "mappane/fullscreenhooks.h"
#include "platform/dialog/messagebox.h"
#include "platform/win/clock.h"
#include "session/alarmservices.h"
#include "session/idrovikaneventsource.h"
#include "session/connection.h"
#include "session/vehicletables.h"
#include "vehicledata/node.h"
#include "vehicles/vehicledrawsettings.h"
#include "vehicles/vehiclesonmap.h"

using MapObjects::RouteRecord;

namespace {

// The one presenter behind the right click of every pane, swapped by SetMapMenuPresenter. While it
// is null, OnContextMenu still does its tidying and hit tests but takes the command as 0, so
// nothing runs.
MapMenuPresenter g_mapMenuPresenter = nullptr;

// Compared with >=, so an offset of 14 pixels on an axis still hits and 15 misses.
constexpr int kHitTolerance = 15;      // pixels, each axis
// Must stay above kHitTolerance: the tolerance test comes first, so the first candidate that
// passes it also beats this start value.
constexpr int kHitBestStart = 100;     // the best distances a candidate must beat
// Bytes, terminating 0 included, for both the UTF-8 name and its escaped form in
// AskToDeleteSavedRoute.
constexpr int kRouteNameCapacity = 51;
constexpr int kSavedRouteNameBytes = 128;
// Roomy for the delete line: "U847," takes 5 bytes, the escaped name at most 50, the line end 2
// and the terminating 0 one, 58 in all.
constexpr int kDeleteRouteLineBytes = 256;
constexpr int kQuestionCapacity = 512;
constexpr int kRouteTitleCapacity = 51;
constexpr int kDateTimeCapacity = 46;
constexpr int kOneVehicle = 2;  // VEHICLES_ON_MAP IA_ONE_VEHICLE

// The map label column each label command toggles.
struct LabelCommand {
  int Command;
  int Column;
};
// The ids have gaps (32850 is followed by 32852, 32865 by 32887), so the column is looked up here
// and not computed from the id. OnCommand searches this table after its range checks; an id that
// falls inside one of those ranges would never get here. Column is used as an index into the label
// column arrays of the settings.
constexpr LabelCommand kLabelCommands[] = {
    {32826, COL_ALTITUDE}, {32827, COL_CELLINFO}, {32828, COL_VEHICLE}, {32829, COL_LICENSE_PLATE},
    {32830, COL_DRIVER}, {32831, COL_CREW}, {32832, COL_SERVICE_NO}, {32833, COL_NODE},
    {32834, COL_NODE_GROUP}, {32835, COL_VEHICLE_PHONE_NO}, {32836, COL_DRIVER_PHONE_NO},
    {32837, COL_BELONGS_TO}, {32838, COL_VEHICLE_TYPE}, {32839, COL_VEHICLE_CLASS}, {32840, COL_VEHICLE_BRAND},
    {32841, COL_VEHICLE_MODEL}, {32842, COL_LOAD}, {32843, COL_SCDRIVER}, {32844, COL_DATETIME},
    {32845, COL_SPEED}, {32846, COL_PKTTYPE}, {32847, COL_ODOMETER}, {32848, COL_STANDSTILL},
    {32849, COL_IDLING}, {32850, COL_IGNTIME}, {32852, COL_ADDRESS_BUILDING_REGION}, {32853, COL_ADDRESS_ROAD},
    {32854, COL_ADDRESS_NEIGHBOURHOOD}, {32855, COL_ADDRESS_VILLAGE}, {32856, COL_ADDRESS_POSTAL_CODE},
    {32857, COL_ADDRESS_TOWN}, {32858, COL_ADDRESS_CITY}, {32859, COL_ADDRESS_COUNTRY},
    {32860, COL_ADDRESS_LAKE_RIVER_SEA}, {32861, COL_ROUTE}, {32862, COL_ROUTE_DEPARTURE}, {32863, COL_LATITUDE},
    {32864, COL_LONGITUDE}, {32865, COL_CHARGE_PERCENT}, {32887, COL_LAST_COMMUNICATION_DATETIME},
    {32924, COL_DOUBLE_VALUE}, {32925, COL_TEMPERATURE_SENSOR_1}, {32926, COL_TEMPERATURE_SENSOR_2},
    {32927, COL_TEMPERATURE_SENSOR_3}, {32928, COL_TEMPERATURE_SENSOR_4}, {32929, COL_TEMPERATURE_SENSOR_1_DATE},
    {32930, COL_TEMPERATURE_SENSOR_2_DATE}, {32931, COL_TEMPERATURE_SENSOR_3_DATE},
    {32932, COL_TEMPERATURE_SENSOR_4_DATE}, {32948, COL_HUMIDITY}, {32949, COL_HUMIDITY_DATE},
    {32952, COL_DOOR_SENSOR_1}, {32953, COL_DOOR_SENSOR_2}, {32954, COL_DOOR_SENSOR_3}, {32955, COL_DOOR_SENSOR_4},
    {32956, COL_DOOR_SENSOR_1_DATE}, {32957, COL_DOOR_SENSOR_2_DATE}, {32958, COL_DOOR_SENSOR_3_DATE},
    {32959, COL_DOOR_SENSOR_4_DATE}, {32970, COL_DAILY_DISTANCE}, {32973, COL_FUEL_LEVEL_PERCENT},
    {32974, COL_FUEL_LEVEL_LITRE}, {32977, COL_LIQUID_LEVEL_PERCENT}, {32978, COL_LIQUID_LEVEL_LITRE},
    {32979, COL_LIQUID_LEVEL_DATE}, {32988, COL_POWER_LEVEL}, {32990, COL_TRAILERID}, {32992, COL_MIXER_SPEED},
    {33000, COL_SIGNAL_LEVEL}, {33002, COL_RADIO_STATUS},
};

// Any nonzero value counts as on and the result is 0 or 1: 0 becomes 1, 1 becomes 0 and 5 becomes
// 0.
void Toggle(BYTE& flag) { flag = flag != 0 ? 0 : 1; }

// Null for a missing link, for a link without vehicles and for a vehicles object of another class,
// so callers need one null check for all three.
VehiclesOnMap* SelectionOf(ScreenLink* link) {
  return link != nullptr ? dynamic_cast<VehiclesOnMap*>(link->Vehicles) : nullptr;
}

// Accepts any index, -1 included, so callers may pass a "nothing hit" result unchecked. A slot
// below the count can still be empty, so the result needs a null check in either case.
const CNode* NodeAt(int index) {
  NodeTable& nodes = GetVehicleTables().Nodes;
  return index >= 0 && index < nodes.Count() ? nodes.Get(index) : nullptr;
}

// The selection follows one vehicle: its first criteria entry is of that kind with a vehicle.
int FollowedNodeIndex(const VehiclesOnMap* vehicles) {
  if (vehicles == nullptr) return -1;
  std::int32_t kind = 0;
  std::int64_t parameter = 0;
  std::int32_t left = 0;
  std::int32_t right = 0;
  // The comma runs GetCriteria first, for the kind it writes, and then tests that kind. The start
  // value 0 differs from kOneVehicle, so a kind left unwritten counts as not following.
  if (vehicles->GetCriteria(&kind, &parameter, &left, &right), kind != kOneVehicle) return -1;
  return vehicles->GetFollowedNode();
}

// Appends the characters without the terminating 0; whoever passes the buffer on as a C string has
// to add it.
void AppendText(ByteBuffer& buffer, const char* text) {
  for (const char* p = text; *p != 0; ++p) buffer.AppendChar(*p);
}

// "," a "," b "," c "," d for each segment of the route, with 6 decimals.
void AppendSegmentsText(const RouteRecord& route, ByteBuffer& buffer) {
  // Bounded by the capacity as well as by Count, so a Count larger than the stored array can't
  // lead to a read past its end.
  for (int i = 0; i < route.Count && i < route.Capacity(); ++i) {
    const MapObjects::RouteSegment& segment = route.Segments[static_cast<std::size_t>(i)];
    // Each value brings its own leading comma, so the text can follow a field directly. Two
    // segments give eight values and eight commas; a route without segments adds nothing, which
    // SaveRoadRouteAsRoute relies on to see whether there is geometry.
    for (double value : {segment.Longitude1, segment.Latitude1, segment.Longitude2, segment.Latitude2}) {
      AppendText(buffer, ",");
      AppendText(buffer, FixedSixDecimals(value).c_str());
    }
  }
}

}  // namespace

// Returns the presenter it replaces, so a caller can put it back later. Passing null turns the
// menu off.
MapMenuPresenter SetMapMenuPresenter(MapMenuPresenter presenter) {
  MapMenuPresenter previous = g_mapMenuPresenter;
  g_mapMenuPresenter = presenter;
  return previous;
}

MapMenuPresenter GetMapMenuPresenter() { return g_mapMenuPresenter; }

// Shifts the time by a signed number of seconds through calendar arithmetic, so months and leap
// days come out right: 2024-03-01 00:00:00 with -86400 gives 2024-02-29 00:00:00. The fields are
// written after the last check, so a false return leaves the time as it was. The milliseconds
// passed in don't count towards the start.
bool AddSecondsToDateTime(SYSTEMTIME* time, double seconds) {
  using namespace std::chrono;
  if (time == nullptr) return false;
  const year_month_day date{year{time->wYear}, month{time->wMonth}, day{time->wDay}};
  // The range of the system's file times, and whole fields only.
  if (!date.ok() || time->wYear < 1601 || time->wYear > 30827 || time->wHour > 23 || time->wMinute > 59 ||
      time->wSecond > 59) {
    return false;
  }
  // Tenths of a microsecond, so 1.5 seconds are 15000000 ticks.
  const double ticks = seconds * 1e7;
  // Keeps the cast to long long below in range. Written as a negated "inside" test so that NaN,
  // for which both comparisons are false, is refused too.
  if (!(ticks > -9.2e18 && ticks < 9.2e18)) return false;
  const auto start = sys_days{date} + hours{time->wHour} + minutes{time->wMinute} + std::chrono::seconds{time->wSecond};
  const auto shifted = time_point_cast<microseconds>(start) + microseconds{static_cast<long long>(ticks) / 10};
  // Rounds down and not towards zero, which matters before 1970: one second before the epoch
  // belongs to the previous day at 23:59:59, and the time of day stays non-negative.
  const auto dayStart = floor<days>(shifted);
  const year_month_day result{dayStart};
  if (static_cast<int>(result.year()) < 1601 || static_cast<int>(result.year()) > 30827) return false;
  const hh_mm_ss clock{shifted - dayStart};
  time->wYear = static_cast<WORD>(static_cast<int>(result.year()));
  time->wMonth = static_cast<WORD>(static_cast<unsigned>(result.month()));
  time->wDay = static_cast<WORD>(static_cast<unsigned>(result.day()));
  time->wHour = static_cast<WORD>(clock.hours().count());
  time->wMinute = static_cast<WORD>(clock.minutes().count());
  time->wSecond = static_cast<WORD>(clock.seconds().count());
  // Comes from the fraction of the added seconds alone: adding 1.5 to a whole second leaves 500
  // here.
  time->wMilliseconds = static_cast<WORD>(duration_cast<milliseconds>(clock.subseconds()).count());
  return true;
}

// ---- The vehicle under the pointer ------------------------------------------------------------

int CMapView::HitTestVehicle(int x, int y) const {
  VehiclesOnMap* vehicles = SelectionOf(Link);
  const int followed = FollowedNodeIndex(vehicles);
  // A followed vehicle is the answer wherever the pointer is. OnContextMenu allows for this by
  // also looking for a map object when the result is the followed vehicle.
  if (followed != -1) return followed;
  // Past the followed vehicle, hits are looked for in online mode alone; a route history view gets
  // -1.
  if (!OnlineMode || vehicles == nullptr) return -1;
  NodeTable& nodes = GetVehicleTables().Nodes;
  int best = -1;
  int bestDx = kHitBestStart;
  int bestDy = kHitBestStart;
  for (int i = 0; i < nodes.Count(); ++i) {
    const CNode* node = nodes.Get(i);
    // Empty slots and vehicles that the view's selection doesn't show can't be hit.
    if (node == nullptr || !vehicles->IsNodeShown(-1, i, nullptr, nullptr)) continue;
    const CPLOG& report = node->State.LatestReport;
    const int dx = std::abs(x - Screen.LongitudeToX(report.Longitude));
    const int dy = std::abs(y - Screen.LatitudeToY(report.Latitude));
    // Tests a square around the pointer, each axis by itself, on the position from the latest
    // report.
    if (dx >= kHitTolerance || dy >= kHitTolerance) continue;
    // A candidate wins only when it is closer on both axes.
    if (dx < bestDx && dy < bestDy) {
      // If neither of two candidates is closer on both axes, the earlier index stays: with the
      // first at 5 and 5 pixels, a later one at 2 and 8 doesn't replace it.
      best = i;
      bestDx = dx;
      bestDy = dy;
    }
  }
  return best;
}

// ---- The menu ---------------------------------------------------------------------------------

void CMapView::OnContextMenu(int x, int y, UserMenuItem* userItems, int userItemCount) {
  // A right click on the view mode icon, while it is visible, opens no menu and leaves the
  // balloon, the tool and any drag alone.
  if (ViewModeIconsVisible && PointInRect(ViewModeIconRect, x, y)) return;
  if (!Balloon.KeepOpen) Balloon.Main.Clear();
  IDrovikanEventSource* events = Events();
  if (Tool.Tool == MapTools::MT_ZOOM_IN || Tool.Tool == MapTools::MT_ZOOM_OUT) {
    // A right click ends the zoom tools. The half-drawn box has to be cleared while Dragging still
    // tells that there is one, so this comes before the flag is reset below.
    if (Dragging && events != nullptr) {
      if (HDC dc = events->GetDC()) {
        Screen.ClearZoomBox(dc);
        events->ReleaseDC(dc);
      }
    }
    SetMapTool(MapTools::MT_DRAG);
  }
  Dragging = false;

  VehiclesOnMap* vehicles = SelectionOf(Link);
  const int followed = FollowedNodeIndex(vehicles);
  const int nodeIndex = HitTestVehicle(x, y);
  const CNode* vehicle = NodeAt(nodeIndex);

  MapObjects::MapObjectStore& store = MapObjects::GetSessionTables().Store;
  int mapObjectIndex = -1;
  const MapObjects::MapObject* mapObject = nullptr;
  // A vehicle really under the pointer hides the map objects beneath it. The followed vehicle is
  // reported for any point, so it must not block them, or no map object could be reached in a view
  // that follows a vehicle.
  if (vehicle == nullptr || nodeIndex == followed) {
    const CNode* filter = vehicles != nullptr ? vehicles->GetOneVehicleNode() : nullptr;
    mapObjectIndex = store.HitTest(x, y, kHitTolerance, Screen, filter);
    mapObject = store.GetAt(mapObjectIndex);
  }

  const RouteRecord* route = nullptr;
  // The first slot with a hit wins. Each pass overwrites route, so it ends as null when no slot
  // matches.
  for (const MapObjects::RouteDisplay& slot : ShownRoutes) {
    if ((route = MapObjects::SavedRoutes::HitTest(x, y, Screen, slot)) != nullptr) break;
  }

  const IniSettings& settings = GetIniSettings();
  MapMenuRequest request;
  request.Owner = events != nullptr ? events->GetControlWindow() : nullptr;
  request.X = x;
  request.Y = y;
  // Outside online mode the menu gets no vehicle, though nodeIndex may still hold the followed one
  // and goes on to OnCommand.
  request.Vehicle = OnlineMode ? vehicle : nullptr;
  request.MapObject = mapObject;
  request.Route = route;
  request.LabelSubmenu = OnlineMode;
  // Zoom counts from 0, so with 20 levels the highest is 19.
  request.AtHighestZoom = Screen.Zoom >= Screen.GetZoomLevelCount() - 1;
  request.AtLowestZoom = Screen.Zoom <= 0;
  request.ViewModeSubmenu = !OnlineMode;
  request.DrawingMode = OnlineMode ? 0 : RouteHistoryDraw.DotLineMode;
  request.NavigationBarItem = true;
  request.HasMeasurePoints = Measure.Count() > 0;
  request.HasRoadRoutePoints = Road.Count() > 0;
  request.HasRoadRoute = ComputedRoute.ComputedRouteIndex != -1;
  request.UserItems = OnlineMode ? userItems : nullptr;
  request.UserItemCount = OnlineMode ? userItemCount : 0;
  // The editor's polygon commands while a polygon is being drawn.
  request.EditorHasPolygon = Editor.GetMode() == MapObjectPopup::kModePolygon && Editor.ShowsEditedObject();
  request.FullScreenItem = ShowFullScreenItem;
  request.InFullScreen = events != nullptr && events->IsFullScreen();
  request.NewWindowItem = OnlineMode && ShowNewWindowItem;
  request.NewTabItems = OnlineMode;
  request.AlarmIconsItem = true;
  // Online and route history views keep separate alarm icon settings; kAlarmIcons in
  // RunFixedCommand toggles the same one that is read here.
  request.AlarmIconsChecked = (OnlineMode ? settings.MapAlarmIcons : settings.RHAlarmIcons) != 0;
  request.SelectedMaps = Screen.SelectedMaps;
  request.ProgrammedRegionsItem = OnlineMode && followed != -1;
  request.TraceItem = OnlineMode;
  request.TraceChecked = OnlineMode && settings.MapShowTrace != 0;

  // The presenter gets the whole state in the request and returns the chosen command, 0 for none.
  const int command = g_mapMenuPresenter != nullptr ? g_mapMenuPresenter(request) : 0;
  if (command != 0) {
    // The vehicle and the map object go on as indexes, with -1 for none, and the route as a
    // pointer that may be null. x and y are still the point of the click, so host items report the
    // place where the menu was opened.
    OnCommand(command, x, y, vehicle != nullptr ? nodeIndex : -1, route, mapObjectIndex, userItems, userItemCount);
  }
  // Cleared a second time so that neither the menu nor the command leaves a drag running.
  Dragging = false;
}

// ---- The commands -----------------------------------------------------------------------------

void CMapView::OnUserItemCommand(int command, int x, int y, int nodeIndex, int mapObjectIndex, const UserMenuItem* items,
                                 int count) {
  const double lon = Screen.XToLongitude(x);
  const double lat = Screen.YToLatitude(y);
  int hostId = 0;
  const UserMenuItem* first = nullptr;
  for (int i = 0; items != nullptr && i < count; ++i) {
    if (items[i].MenuCommand != command) continue;
    // The first item with this command decides the kind of event. The host's id comes from the
    // first one that also has a text and a nonzero CommandId, and stays 0 when there is none.
    if (first == nullptr) first = &items[i];
    if (hostId == 0 && items[i].Text[0] != 0) hostId = items[i].CommandId;
  }
  IDrovikanEventSource* events = Events();
  if (first == nullptr || events == nullptr) return;
  switch (first->MenuKind) {
    case 0: events->FireMenuItemClick(hostId, lon, lat); break;
    case 1:
      // Vehicle and map object items fire no event without a target, since the host would get an
      // index that points at nothing.
      if (NodeAt(nodeIndex) != nullptr) events->FireNodeMenuItemClick(hostId, lon, lat, nodeIndex);
      break;
    case 2:
      if (mapObjectIndex != -1) events->FireMapObjectMenuItemClick(hostId, lon, lat, mapObjectIndex);
      break;
    default: break;
  }
}

void CMapView::OnMapSourceCommand(int index) {
  MapManager& maps = GetMapManager();
  // The slot must hold a source, not only lie below the count.
  if (index < 0 || index >= maps.Count() || index >= kMapSourceCount || !maps.Slot(index).InUse()) return;
  // Layers are switched one by one, on top of any base map. Base maps replace each other: choosing
  // an unselected one clears the rest.
  if (maps.Slot(index).IsLayer) {
    Screen.SelectedMaps[index] = !Screen.SelectedMaps[index];
  } else if (Screen.SelectedMaps[index]) {
    int selectedBaseMaps = 0;
    for (int i = 0; i < kMapSourceCount; ++i) {
      if (Screen.SelectedMaps[i] && maps.Slot(i).InUse() && !maps.Slot(i).IsLayer) ++selectedBaseMaps;
    }
    // A selected base map is switched off only while another one is selected, so this command
    // can't leave the view without a base map.
    if (selectedBaseMaps > 1) Screen.SelectedMaps[index] = false;
  } else {
    for (int i = 0; i < kMapSourceCount; ++i) {
      if (maps.Slot(i).InUse() && !maps.Slot(i).IsLayer) Screen.SelectedMaps[i] = false;
    }
    Screen.SelectedMaps[index] = true;
  }
  const int levels = Screen.GetZoomLevelCount();
  // After the change the zoom may lie past the last level: with 18 levels, index 20 becomes 17.
  if (Screen.Zoom >= levels) Screen.SetZoomIndex(levels - 1);
  Screen.ResetAllTiles();
  Screen.SendSelectedMaps();
}

void CMapView::OnAttributeLabelCommand(int command) {
  VehicleTables& tables = GetVehicleTables();
  CConnection* connection = GetConnection();
  NodeSubRecordName* entry = nullptr;
  for (int i = 0; i < tables.AttributeNames.Count(); ++i) {
    // Attribute labels get their menu ids at run time, so the entry is found by id and not through
    // kLabelCommands.
    if (tables.AttributeNames[i].MenuId == command) {
      entry = &tables.AttributeNames[i];
      break;
    }
  }
  if (entry != nullptr) {
    Toggle(entry->LabelShown);
    for (int i = 0; i < tables.Nodes.Count(); ++i) {
      CNode* node = tables.Nodes.Get(i);
      if (node == nullptr) continue;
      for (int r = 0; r < node->Attributes.Count(); ++r) {
        NodeSubRecord& row = node->Attributes[r];
        // The flag is copied into each matching row of each vehicle, matched by label without
        // regard to case. Copying the new value, and not toggling the row, brings rows that
        // differed back in step.
        if (WcsICompareSafe(row.Label.c_str(), entry->Label.c_str()) == 0) row.LabelShown = entry->LabelShown;
      }
    }
  }
  if (connection != nullptr) connection->RedrawAllScreens();
}

// Opens the history from the shifted start up to today at 23:59. With now at 2024-05-10 14:30,
// Seconds at -86400 and Hours off, the start is 2024-05-09 00:00; with Hours on it is 2024-05-09
// 14:30.
void OpenRouteHistoryForPeriod(IDrovikanEventSource& events, const CNode& vehicle, const RouteHistoryPeriod& period,
                               const bool (&maps)[kMapSourceCount]) {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  SYSTEMTIME start = now;
  // A shift that fails falls back to now, so the call below gets a valid date in any case.
  if (period.Seconds != 0 && !AddSecondsToDateTime(&start, period.Seconds)) start = now;
  if (!period.Hours) {
    start.wHour = 0;
    start.wMinute = 0;
  }
  events.OpenRouteHistoryScreen(vehicle.VehicleId.c_str(), start.wYear, start.wMonth, start.wDay, start.wHour,
                                start.wMinute, now.wYear, now.wMonth, now.wDay, 23, 59, maps);
}

void CMapView::OpenRouteHistoryPeriod(const RouteHistoryPeriod& period, const CNode& node) {
  IDrovikanEventSource* events = Events();
  if (events == nullptr) return;
  // The callee takes a reference to a plain array of exactly kMapSourceCount flags, so the
  // selection is copied into one.
  bool flags[kMapSourceCount];
  for (int i = 0; i < kMapSourceCount; ++i) flags[i] = Screen.SelectedMaps[i];
  OpenRouteHistoryForPeriod(*events, node, period, flags);
}

void CMapView::OnCommand(int command, int x, int y, int nodeIndex, const RouteRecord* route, int mapObjectIndex,
                         UserMenuItem* userItems, int userItemCount) {
  // The ranges are tested before the single ids, and the first match ends the dispatch. The user
  // and ignored ranges include their last id, while the map source and attribute ranges stop short
  // of the next range's first id.
  if (command >= MapCommand::kFirstUserItem && command <= MapCommand::kLastUserItem) {
    OnUserItemCommand(command, x, y, nodeIndex, mapObjectIndex, userItems, userItemCount);
    return;
  }
  if (command >= MapCommand::kFirstMapSource && command < MapCommand::kFirstAttributeLabel) {
    OnMapSourceCommand(command - MapCommand::kFirstMapSource);
    return;
  }
  if (command >= MapCommand::kFirstAttributeLabel && command < MapCommand::kFirstIgnored) {
    OnAttributeLabelCommand(command);
    return;
  }
  if (command >= MapCommand::kFirstIgnored && command <= MapCommand::kLastIgnored) return;
  for (const LabelCommand& label : kLabelCommands) {
    if (label.Command != command) continue;
    IniSettings& settings = GetIniSettings();
    Toggle(settings.MapLabelColumns[static_cast<std::size_t>(label.Column)]);
    // Marks the column as explicitly set, whether the toggle turned it on or off.
    settings.MapLabelColumnsSetByHost[static_cast<std::size_t>(label.Column)] = 1;
    Invalidate();
    return;
  }
  if (const RouteHistoryPeriod* period = FindRouteHistoryPeriod(command)) {
    // The command counts as handled even without a vehicle and doesn't fall through to the
    // handlers below.
    if (const CNode* node = NodeAt(nodeIndex)) OpenRouteHistoryPeriod(*period, *node);
    return;
  }
  // Both handlers return true for an id of theirs, also when there was nothing to undo or delete,
  // so RunFixedCommand sees just the ids that neither knows.
  if (OnRoadRouteCommand(command) || OnMeasureCommand(command)) return;
  RunFixedCommand(command, nodeIndex, route, mapObjectIndex);
}

void CMapView::RunFixedCommand(int command, int nodeIndex, const RouteRecord* route, int mapObjectIndex) {
  IDrovikanEventSource* events = Events();
  VehiclesOnMap* vehicles = SelectionOf(Link);
  const CNode* node = NodeAt(nodeIndex);
  MapObjects::SessionTables& tables = MapObjects::GetSessionTables();
  IniSettings& settings = GetIniSettings();
  bool flags[kMapSourceCount];
  for (int i = 0; i < kMapSourceCount; ++i) flags[i] = Screen.SelectedMaps[i];
  // Filled by GetCriteria in several cases. They stand before the switch because C++ doesn't let a
  // case label jump past an initialized variable in the same scope.
  std::int32_t kind = 0;
  std::int64_t parameter = 0;
  std::int32_t left = 0;
  std::int32_t right = 0;
  switch (command) {
    case MapCommand::kDeleteEditorPoints: Editor.ClearPoints(); break;
    case MapCommand::kUndoEditorPoint: Editor.RemoveLastPoint(); break;
    case MapCommand::kGetCurrentLocation: {
      // Falls back to the followed vehicle when the click brought no node.
      const CNode* target = node != nullptr ? node : NodeAt(FollowedNodeIndex(vehicles));
      if (target != nullptr) tables.SendGetCurrentLocation(target->VehicleId.c_str());
      break;
    }
    case MapCommand::kDeleteMapObject:
      tables.Store.ConfirmAndDelete(tables.Store.GetAt(mapObjectIndex), true,
                                    events != nullptr ? events->GetControlWindow() : nullptr, events);
      break;
    case MapCommand::kSaveAsStartupScreen: Screen.SaveViewAsInitialScreen(); break;
    case MapCommand::kOpenNewWindow:
      if (vehicles == nullptr || events == nullptr) break;
      vehicles->GetCriteria(&kind, &parameter, &left, &right);
      events->FireShowInNewWindow(kind, parameter, left, right);
      break;
    case MapCommand::kStopEmergencyAlarm:
      if (node != nullptr) tables.SendU415(node->VehicleId.c_str());
      break;
    case MapCommand::kShowInList:
      // Two different exports share this command: the report of the route history, or the list of
      // the vehicles in an online view.
      if (!OnlineMode) {
        RouteHistoryDraw.SaveHtmlReport();
      } else if (vehicles != nullptr) {
        vehicles->ExportHtml();
      }
      break;
    case MapCommand::kSaveScreen: SaveImageAs(); break;
    case MapCommand::kShowFullScreen:
      // The hooks are optional; without one the command does nothing.
      if (GetFullScreenHooks().Open != nullptr && events != nullptr) GetFullScreenHooks().Open(events);
      break;
    case MapCommand::kCloseFullScreen:
      if (GetFullScreenHooks().Close != nullptr) GetFullScreenHooks().Close();
      break;
    case MapCommand::kMoveToStock:
      if (node != nullptr) tables.SendU450(node->VehicleId.c_str());
      break;
    case MapCommand::kRemoveFromStock:
      if (node != nullptr) tables.SendU451(node->VehicleId.c_str());
      break;
    case MapCommand::kDot:
    case MapCommand::kDotAndLine:
    case MapCommand::kLine:
      // The numbers 0, 1 and 2 are also what OnContextMenu hands to the menu as DrawingMode, so
      // both must change together.
      RouteHistoryDraw.DotLineMode = command == MapCommand::kDot ? 0 : command == MapCommand::kDotAndLine ? 1 : 2;
      Invalidate();
      break;
    case MapCommand::kBuildingRegion: Toggle(settings.ShowBuildingRegion); InvalidateAll(); break;
    case MapCommand::kBuildingRegionLabel: Toggle(settings.ShowBuildingRegionLabels); InvalidateAll(); break;
    case MapCommand::kOnlyProgrammedRegions: Toggle(settings.ShowOnlyProgrammedRegions); InvalidateAll(); break;
    case MapCommand::kNavigationBar: Toggle(settings.NavigationBar); InvalidateAll(); break;
    case MapCommand::kAlarmIcons:
      Toggle(OnlineMode ? settings.MapAlarmIcons : settings.RHAlarmIcons);
      InvalidateAll();
      break;
    case MapCommand::kShowTrace: Toggle(settings.MapShowTrace); Invalidate(); break;
    case MapCommand::kVehicleClustering:
      GetVehicleDrawSettings().Clustering = !GetVehicleDrawSettings().Clustering;
      InvalidateAll();
      break;
    case MapCommand::kSaveAsRoute: SaveRoadRouteAsRoute(); break;
    case MapCommand::kSaveRouteHistoryAsRoute: SaveRouteHistoryAsRoute(); break;
    case MapCommand::kDeleteSavedRoute:
      if (route != nullptr) AskToDeleteSavedRoute(*route);
      break;
    case MapCommand::kOpenCameraView:
      if (node != nullptr && events != nullptr) {
        // Copies, so the three texts stay valid during the event even if the host's handler
        // changes the vehicle's record.
        const std::u16string id = node->VehicleId;
        const std::u16string plate = node->LicensePlate;
        const std::u16string dvr = node->State.DefinitionText;
        events->FireOpenCameraView(id.c_str(), plate.c_str(), dvr.c_str());
      }
      break;
    case MapCommand::kOpenNewTab:
    case MapCommand::kOpenNewTile:
      if (vehicles == nullptr || events == nullptr) break;
      // These two commands carry over what the whole view shows, its criteria included. The
      // kShowInNewTab pair below opens the clicked vehicle alone, with the same zoom, centre and
      // maps.
      vehicles->GetCriteria(&kind, &parameter, &left, &right);
      if (command == MapCommand::kOpenNewTab) {
        events->ShowNodeInNewScreen(kind, parameter, left, right, Screen.Zoom, Screen.CenterLon, Screen.CenterLat, flags);
      } else {
        events->ShowNodeInCurrentTab(kind, parameter, left, right, Screen.Zoom, Screen.CenterLon, Screen.CenterLat, flags);
      }
      break;
    case MapCommand::kShowInNewTab:
    case MapCommand::kShowInNewTile:
      if (node == nullptr || events == nullptr) break;
      if (command == MapCommand::kShowInNewTab) {
        // The criteria are built by hand: the one-vehicle kind with the node index as its
        // parameter.
        events->ShowNodeInNewScreen(kOneVehicle, nodeIndex, 0, 0, Screen.Zoom, Screen.CenterLon, Screen.CenterLat, flags);
      } else {
        events->ShowNodeInCurrentTab(kOneVehicle, nodeIndex, 0, 0, Screen.Zoom, Screen.CenterLon, Screen.CenterLat, flags);
      }
      break;
    case MapCommand::kStopAlarmSound: GetAlarmServices().StopAlarmWave(); break;
    default: break;  // ids without a command of their own are ignored
  }
}

namespace {

// "Route" and the local date and time, as UTF-8 escaped for a packet field (at most 128 bytes).
void NewRouteNameField(char (&escaped)[kSavedRouteNameBytes]) {
  WCHAR name[kRouteTitleCapacity] = {};
  WCHAR when[kDateTimeCapacity] = {};
  SYSTEMTIME now{};
  GetLocalTime(&now);
  FormatDateTime(now, when, kDateTimeCapacity, false);
  // The builder writes into name, which is why the conversion below reads name and not the
  // builder.
  TextBuilder title{name, kRouteTitleCapacity, 0, false};
  title.Append(GetText(TextKey::ROTA));
  title.Append(u" ");
  title.Append(when);
  char utf8[kSavedRouteNameBytes];
  WideToUtf8(utf8, kSavedRouteNameBytes, name);
  // Escaping comes last, on the finished UTF-8 text, so that a special character in the title
  // can't break the fields of the packet line.
  EscapeField(escaped, kSavedRouteNameBytes, utf8);
}

}  // namespace

void CMapView::SaveRoadRouteAsRoute() {
  MapObjects::RouteTable& routes = MapObjects::SessionRoutes();
  const RouteRecord* computed = routes.GetAt(ComputedRoute.ComputedRouteIndex);
  // Without a computed route there is nothing to save; the tool still goes back to dragging, as it
  // does after a save.
  if (computed == nullptr) {
    SetMapTool(MapTools::MT_DRAG);
    return;
  }
  char escaped[kSavedRouteNameBytes];
  NewRouteNameField(escaped);

  ByteBuffer line{nullptr, 0, 0, 1024};
  auto append = [&line](const char* text) { AppendText(line, text); };
  // Enough for any 32-bit int: at most 11 characters with the sign, plus the terminating 0.
  char number[16];
  IntegerToTextA(number, sizeof number, Road.Count(), 10);
  append("U587,9,");
  append(number);
  append(",");
  append(escaped);
  append(",255,0,0,100,5");
  // The waypoints come first, as many as the number written above says, and the computed segments
  // follow. That number is what separates the two groups of coordinates, so it has to be the count
  // of the waypoints.
  Road.ToLonLatText(line);
  // Remembers the length so that the check below can tell whether any segment was added; a line
  // without geometry isn't sent.
  const int beforeGeometry = line.length;
  AppendSegmentsText(*computed, line);
  // Set before the packet goes out. The waypoints and the computed route stay on the pane until
  // EndLineSave drops them, which SessionActions::ShowRoute calls when it finds this flag set.
  LineSavePending = true;
  if (line.length > beforeGeometry) {
    append("\r\n");
    if (CConnection* connection = GetConnection()) {
      // The appends don't terminate the text, so the 0 is added by hand before the raw data is
      // passed on.
      line.AppendChar(0);
      connection->SendPacket(line.data, 0, ViewId, 0, nullptr, true, false);
    }
  }
  // The buffer is released by hand, on the sent and the unsent path alike; a return added above
  // this line would have to free it too.
  line.Free();
  SetMapTool(MapTools::MT_DRAG);
}

void CMapView::SaveRouteHistoryAsRoute() {
  char escaped[kSavedRouteNameBytes];
  NewRouteNameField(escaped);
  std::string track;
  RouteHistoryDraw.BuildTrackSegmentsText(track);
  std::string line = "U453,9,4,";
  line += escaped;
  // No separator is added between the name and the track, so the track text has to bring its own
  // leading comma, as AppendSegmentsText does.
  line += track;
  line += "\r\n";
  if (CConnection* connection = GetConnection()) connection->SendPacket(line.c_str(), 0, ViewId, 0, nullptr, false, false);
}

void CMapView::AskToDeleteSavedRoute(const RouteRecord& route) {
  WCHAR question[kQuestionCapacity] = {};
  TextBuilder text{question, kQuestionCapacity, 0, false};
  text.Append(GetText(TextKey::ROTA));
  text.Append(u" : ");
  text.Append(route.Name);
  text.Append(u"\r\n\r\n");
  text.Append(GetText(TextKey::SECILEN_KAYIT_SILINECEKTIR_DEVAM_ETMEK_ISTIYOR_MUSUNUZ));
  // Any answer but Yes, closing the box included, leaves without sending.
  if (MessageBoxW(nullptr, question, GetText(TextKey::SIL), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  char utf8[kRouteNameCapacity];
  char escaped[kRouteNameCapacity];
  WideToUtf8(utf8, kRouteNameCapacity, route.Name);
  EscapeField(escaped, kRouteNameCapacity, utf8);
  char line[kDeleteRouteLineBytes];
  ConcatTextA_s3(line, kDeleteRouteLineBytes, "U847,", escaped, "\r\n");
  // This sends the request and changes nothing locally: the record and the slots that show it stay
  // as they are here. SessionActions::DropRoute is what takes a route off the pane.
  if (CConnection* connection = GetConnection()) connection->SendPacket(line, 0, 0, 0, nullptr, false, false);
}
