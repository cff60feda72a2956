// The process-wide switches of the settings switchboard that no lower layer keeps yet: menu item
// offers, the route-history filter menu, the radio emergency status. One value for
// every control of the process; the defaults are the ones the control starts with. UI thread
// only. The switches other layers read live with them: the map pane's (MapPaneOptions), the
// vehicle drawing's (VehicleDrawSettings), the road route's (RoutingServices, the session
// tables' polyline precision).
#pragma once

struct DrovikanSwitches {
  bool ShowVehiclesInNewWindowSupport = true;  // BV_SHOW_VEHICLES_IN_NEW_WINDOW_SUPPORT
  bool ShowRouteHistoryFilterMenu = true;       // BV_SHOW_ROUTEHISTORY_FILTER_MENU
  bool ShowShortestPathMenuItem = true;         // BV_SHOW_SHORTEST_PATH_MENU_ITEM
  bool ShowFastestPathMenuItem = true;          // BV_SHOW_FASTEST_PATH_MENU_ITEM
  int RadioEmergencyStatus = 6;                 // IV_RADIO_EMERGENCY_STATUS
};

// The one record, made on first use and never destroyed.
DrovikanSwitches& GetDrovikanSwitches();

// A BOOLEAN_VALUE switch or user right that is the same for every control of the process; false
// for the values kept per control (the progress bar, full screen, the e-mail address and the
// current screen's menu offers).
bool ReadSharedBooleanValue(int value);
