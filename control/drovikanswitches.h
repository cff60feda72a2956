// The process-wide switches of the settings switchboard that no lower layer keeps yet: menu item
// offers, route-history icons and filter menu, the vehicle-clustering numbers and the routing
// polyline resolution. One value for every control of the process; the defaults are the ones
// the control starts with. UI thread only. The map pane's own switches (large icons, the close
// icon, the address on a map click, the zoom level on the map) live with the map pane
// (MapPaneOptions).
#pragma once

struct DrovikanSwitches {
  bool ShowVehiclesInNewWindowSupport = true;  // BV_SHOW_VEHICLES_IN_NEW_WINDOW_SUPPORT
  bool ShowRouteHistoryFilterMenu = true;       // BV_SHOW_ROUTEHISTORY_FILTER_MENU
  bool RouteHistoryLargeIcon = false;           // BV_ROUTEHISTORY_LARGE_ICON
  bool ShowShortestPathMenuItem = true;         // BV_SHOW_SHORTEST_PATH_MENU_ITEM
  bool ShowFastestPathMenuItem = true;          // BV_SHOW_FASTEST_PATH_MENU_ITEM
  bool VehicleClustering = false;               // BV_VEHICLE_CLUSTERING
  int OsrmCoordinateResolution = 5;             // IV_OSRM_COORDINATE_RESOLUTION
  int ClusterStartZoom = 15;                    // IV_CLUSTER_START_ZOOM
  int ClusterAlgorithm = 0;                     // IV_CLUSTER_ALGORITHM
  int RadioEmergencyStatus = 6;                 // IV_RADIO_EMERGENCY_STATUS
};

// The one record, made on first use and never destroyed.
DrovikanSwitches& GetDrovikanSwitches();
