// What the host's map view and navigation members do to one map pane or to the process-wide
// map sources, apart from finding the current screen (the control does that). UI thread only.
#pragma once

#include "platform/win/wintypes.h"

class CMapView;
class MapScreen;

namespace MapViewMembers {

// The highest zoom level: a larger host zoom is a view width in metres.
inline constexpr int kHighestZoomLevel = 23;

// Centres the view on the point at the zoom (a level up to 23, else a width in metres, for
// which the deepest level whose view is at least that wide is taken).
void ZoomTo(MapScreen& screen, double lon, double lat, int zoom);
// Centres the view on the point, keeping the zoom, when the point lies within a twentieth of the
// view's width in degrees of an edge (or outside); nothing when the view has no bounds.
void ZoomIfOutOfMapView(MapScreen& screen, double lon, double lat);
// The selected-map property: the system's own map id "Tesmoly" selects the source of that name
// (else the first source); the built-in ids select the source named by their localized text;
// any other text names a source. Null or empty does nothing.
void SelectMapByHostText(MapScreen& screen, const WCHAR* text);
// The largest MaxZoom among the sources in use; 0 when there is none.
int MapListMaxZoom();
// Adds (or replaces) a source for the host and gives every view the new list.
void AddHostMap(const WCHAR* mapId, const WCHAR* mapVersion, const WCHAR* mapName, const WCHAR* imageType,
                const WCHAR* url1, const WCHAR* url2, const WCHAR* url3, const WCHAR* url4, bool isLayer, int minZoom,
                int maxZoom, bool deleteCache, bool isSelected);
// Removes a source and gives every view the new list.
void RemoveHostMap(const WCHAR* mapId, bool deleteCache);
// The request line that asks the server for the map-source lists again.
inline constexpr const char* kRefreshMapListRequest = "U595\r\nU596";

}  // namespace MapViewMembers
