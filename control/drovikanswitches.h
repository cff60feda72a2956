// The process-wide switches of the settings switchboard that no lower layer keeps yet: menu item
// offers, route-history icons and filter menu, the vehicle-clustering numbers and the routing
// polyline resolution. One value for every control of the process; the defaults are the ones
// the control starts with. UI thread only.
#pragma once

struct DrovikanSwitches {
  bool ShowVehiclesInNewWindowSupport = true;  // BV_SHOW_VEHICLES_IN_NEW_WINDOW_SUPPORT
  bool LargeIcons = true;                       // BV_LARGE_ICONS (not readable back)
  bool ShowCloseWindowIcon = true;              // BV_SHOW_CLOSE_WINDOW_ICON
  bool GetAddressOnMapClick = false;            // BV_GET_ADDRESS_ON_MAP_CLICK
  bool ShowRouteHistoryFilterMenu = true;       // BV_SHOW_ROUTEHISTORY_FILTER_MENU
  bool RouteHistoryLargeIcon = false;           // BV_ROUTEHISTORY_LARGE_ICON
  bool ShowShortestPathMenuItem = true;         // BV_SHOW_SHORTEST_PATH_MENU_ITEM
  bool ShowFastestPathMenuItem = true;          // BV_SHOW_FASTEST_PATH_MENU_ITEM
  bool ShowZoomLevelOnMap = false;              // BV_SHOW_ZOOM_LEVEL_ON_MAP
  bool VehicleClustering = false;               // BV_VEHICLE_CLUSTERING
  int OsrmCoordinateResolution = 5;             // IV_OSRM_COORDINATE_RESOLUTION
  int ClusterStartZoom = 15;                    // IV_CLUSTER_START_ZOOM
  int ClusterAlgorithm = 0;                     // IV_CLUSTER_ALGORITHM
  int RadioEmergencyStatus = 6;                 // IV_RADIO_EMERGENCY_STATUS
};

// The one record, made on first use and never destroyed.
DrovikanSwitches& GetDrovikanSwitches();
