// The process-wide switches that every map pane reads while painting and handling the mouse.
// The control's settings switchboard writes them (the BOOLEAN_VALUE members); the defaults are
// the ones the control starts with. UI thread only.
#pragma once

struct MapPaneOptions {
  bool LargeIcons = true;            // BV_LARGE_ICONS: the large title icons
  bool ShowCloseWindowIcon = true;   // BV_SHOW_CLOSE_WINDOW_ICON: draw and handle the close icon
  bool GetAddressOnMapClick = false; // BV_GET_ADDRESS_ON_MAP_CLICK
  bool ShowZoomLevelOnMap = false;   // BV_SHOW_ZOOM_LEVEL_ON_MAP: the level number over the map
};

// The one record, made on first use and never destroyed.
MapPaneOptions& GetMapPaneOptions();
