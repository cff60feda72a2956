// What the map pane's right click hands to the menu builder, and the host's own menu items.
//
// The pane finds what lies under the pointer and collects the state that decides the items
// (MapMenuRequest); the builder (the windows layer's context menus, installed at start-up) shows
// the menu and returns the chosen command id; the pane then runs the command itself. Without an
// installed builder the menu chooses nothing.
//
// UI thread only. Every pointer of a request is borrowed for the call.
#pragma once

#include <cstdint>

#include "map/mapmanager.h"
#include "platform/win/wintypes.h"

class CNode;
namespace MapObjects {
struct MapObject;
struct RouteRecord;
}  // namespace MapObjects

inline constexpr int kUserMenuItemCount = 21;
inline constexpr int kUserMenuTextCapacity = 60;

// An item the host adds to a screen's context menus; free while its text is empty.
struct UserMenuItem {
  int CommandId = 0;
  WCHAR Text[kUserMenuTextCapacity] = {};
  int MenuKind = 0;     // 0 map menu, 1 vehicle menu, 2 map-object menu
  int MenuCommand = 0;  // the command number the context menu last gave it
};

// The map menu's command ids that the pane runs.
namespace MapCommand {
inline constexpr int kGetCurrentLocation = 32772;
inline constexpr int kSaveScreen = 32773;
inline constexpr int kDeleteMapObject = 32778;
inline constexpr int kSaveAsStartupScreen = 32781;
inline constexpr int kOpenNewWindow = 32782;
inline constexpr int kStopEmergencyAlarm = 32783;
inline constexpr int kShowInList = 32784;
inline constexpr int kFirstLabelColumn = 32826;
inline constexpr int kLastLabelColumn = 33002;
inline constexpr int kMoveToStock = 32867;
inline constexpr int kRemoveFromStock = 32868;
inline constexpr int kDot = 32869;
inline constexpr int kLine = 32870;
inline constexpr int kSaveRouteHistoryAsRoute = 32872;  // not in a menu: the host or a test runs it
inline constexpr int kDotAndLine = 32986;
inline constexpr int kBuildingRegion = 32876;
inline constexpr int kNavigationBar = 32877;
inline constexpr int kShortestRoute = 32878;
inline constexpr int kFastestRoute = 32879;
inline constexpr int kDeleteRoadRoute = 32880;
inline constexpr int kUndoRoadRoute = 32881;
inline constexpr int kUndoMeasure = 32882;
inline constexpr int kDeleteMeasure = 32883;
inline constexpr int kSaveAsRoute = 32884;
inline constexpr int kDeleteSavedRoute = 32885;
inline constexpr int kOpenCameraView = 32886;
inline constexpr int kFirstUserItem = 32889;
inline constexpr int kLastUserItem = 32909;
inline constexpr int kDeleteEditorPoints = 32911;
inline constexpr int kUndoEditorPoint = 32912;
inline constexpr int kToday = 32913;
inline constexpr int kYesterdayAndToday = 32914;
inline constexpr int kLast3Days = 32915;
inline constexpr int kLast4Days = 32916;
inline constexpr int kLast5Days = 32917;
inline constexpr int kLast6Days = 32918;
inline constexpr int kLast7Days = 32919;
inline constexpr int kOpenNewTab = 32920;
inline constexpr int kShowInNewTab = 32921;
inline constexpr int kShowFullScreen = 32922;
inline constexpr int kCloseFullScreen = 32923;
inline constexpr int kStopAlarmSound = 32942;
inline constexpr int kAlarmIcons = 32943;
inline constexpr int kOpenNewTile = 32968;
inline constexpr int kShowInNewTile = 32969;
inline constexpr int kOnlyProgrammedRegions = 32972;
inline constexpr int kBuildingRegionLabel = 32984;
inline constexpr int kShowTrace = 32985;
inline constexpr int kLast1Hour = 32994;
inline constexpr int kLast3Hours = 32995;
inline constexpr int kLast5Hours = 32996;
inline constexpr int kLast10Hours = 32997;
inline constexpr int kVehicleClustering = 32998;
inline constexpr int kFirstMapSource = 34000;
inline constexpr int kFirstAttributeLabel = 34100;
inline constexpr int kFirstIgnored = 34200;
inline constexpr int kLastIgnored = 34299;
}  // namespace MapCommand

// The route-history periods of the vehicle menu: seconds added to now, and whether the start
// keeps its time of day (the hour ranges) or starts at midnight (the day ranges).
struct RouteHistoryPeriod {
  int Command;
  int Seconds;
  bool Hours;
};
inline constexpr RouteHistoryPeriod kRouteHistoryPeriods[] = {
    {MapCommand::kToday, 0, false},           {MapCommand::kYesterdayAndToday, -86400, false},
    {MapCommand::kLast3Days, -172800, false}, {MapCommand::kLast4Days, -259200, false},
    {MapCommand::kLast5Days, -345600, false}, {MapCommand::kLast6Days, -432000, false},
    {MapCommand::kLast7Days, -518400, false}, {MapCommand::kLast1Hour, -3600, true},
    {MapCommand::kLast3Hours, -10800, true},  {MapCommand::kLast5Hours, -18000, true},
    {MapCommand::kLast10Hours, -36000, true},
};

// The period a menu command opens; null for a command that opens none.
constexpr const RouteHistoryPeriod* FindRouteHistoryPeriod(int command) {
  for (const RouteHistoryPeriod& period : kRouteHistoryPeriods)
    if (period.Command == command) return &period;
  return nullptr;
}

// Everything the map menu depends on, in the order the pane collects it.
struct MapMenuRequest {
  HWND Owner = nullptr;
  int X = 0;  // the pointer, client coordinates of Owner
  int Y = 0;
  const CNode* Vehicle = nullptr;
  const MapObjects::MapObject* MapObject = nullptr;
  const MapObjects::RouteRecord* Route = nullptr;
  bool LabelSubmenu = false;
  bool AtHighestZoom = false;
  bool AtLowestZoom = false;
  bool ViewModeSubmenu = false;
  int DrawingMode = 0;  // 0 dot, 1 dot and line, 2 line
  bool OneVehicleHistory = false;
  bool NavigationBarItem = true;
  bool HasMeasurePoints = false;
  bool HasRoadRoutePoints = false;
  bool HasRoadRoute = false;
  UserMenuItem* UserItems = nullptr;  // the builder writes each item's MenuCommand
  int UserItemCount = 0;
  bool EditorHasPolygon = false;
  bool FullScreenItem = false;
  bool InFullScreen = false;
  bool NewWindowItem = false;
  bool NewTabItems = false;
  bool AlarmIconsItem = true;
  bool AlarmIconsChecked = false;
  const std::atomic<bool>* SelectedMaps = nullptr;  // kMapSourceCount flags
  bool ProgrammedRegionsItem = false;
  bool TraceItem = false;
  bool TraceChecked = false;
};

// Shows the map menu and returns the chosen command id, 0 for none.
using MapMenuPresenter = int (*)(const MapMenuRequest& request);
// Process-wide; null: no menu. Returns the previous one.
MapMenuPresenter SetMapMenuPresenter(MapMenuPresenter presenter);
MapMenuPresenter GetMapMenuPresenter();

// Shifts a date and time by seconds (whole 100 ns steps) within the system's date range (years
// 1601 to 30827); milliseconds are taken as 0 and come back set, the day of week is kept. False,
// with the record unchanged, for a record that is not a valid date and time or a shift past the
// range.
bool AddSecondsToDateTime(SYSTEMTIME* time, double seconds);
