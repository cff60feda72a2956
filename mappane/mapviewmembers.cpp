#include "mappane/mapviewmembers.h"

#include "core/boundedtext.h"
#include "core/texttable.h"
#include "map/mapmanager.h"
#include "map/mapscreen.h"
#include "mappane/mapview.h"

namespace MapViewMembers {

namespace {

constexpr const WCHAR* kOwnMapId = u"Tesmoly";

struct BuiltInMap {
  const WCHAR* id;
  TextKey text;
};
constexpr BuiltInMap kBuiltInMaps[] = {{u"MapGoogleSatelliteHybrid", TextKey::GOOGLE_UYDU_KARMA},
                                       {u"MapGoogleSatellite", TextKey::GOOGLE_UYDU},
                                       {u"MapGooglePhysicalHybrid", TextKey::GOOGLE_ARAZI},
                                       {u"MapGoogleStreet", TextKey::GOOGLE_HARITA}};

}  // namespace

void ZoomTo(MapScreen& screen, double lon, double lat, int zoom) {
  screen.PendingDefaultView = false;
  if (zoom > kHighestZoomLevel) zoom = screen.GetClosestZoom(zoom, true);
  screen.SetView(zoom, lon, lat);
}

void ZoomIfOutOfMapView(MapScreen& screen, double lon, double lat) {
  GeoRect b{};
  if (!screen.GetViewBounds(&b)) return;
  const double margin = (b.east - b.west) / 20;
  if (lon < b.west + margin || lon > b.east - margin || lat > b.north - margin || lat < b.south + margin) {
    screen.PendingDefaultView = false;
    screen.SetView(screen.Zoom, lon, lat);
  }
}

void SelectMapByHostText(MapScreen& screen, const WCHAR* text) {
  if (text == nullptr || text[0] == 0) return;
  MapManager& maps = GetMapManager();
  if (WcsCompareSafe(text, kOwnMapId) == 0) {
    // Only a source of that very name (FindMap would fall back to the first source).
    for (int i = 0; i < kMapSourceCount; ++i) {
      if (maps.Slot(i).InUse() && WcsCompareSafe(maps.Slot(i).MapName, kOwnMapId) == 0) {
        screen.SelectMapByName(kOwnMapId, true);
        return;
      }
    }
    for (int i = 0; i < kMapSourceCount; ++i) {
      if (maps.Slot(i).InUse()) {
        screen.SelectMapByName(maps.Slot(i).MapName, true);
        return;
      }
    }
    return;
  }
  for (const BuiltInMap& map : kBuiltInMaps) {
    if (WcsCompareSafe(text, map.id) == 0) {
      screen.SelectMapByName(GetText(map.text), true);
      return;
    }
  }
  screen.SelectMapByName(text, true);
}

int MapListMaxZoom() {
  int best = 0;
  for (int i = 0; i < kMapSourceCount; ++i) {
    const MapSource& s = GetMapManager().Slot(i);
    if (s.InUse() && s.MaxZoom > best) best = s.MaxZoom;
  }
  return best;
}

void AddHostMap(const WCHAR* mapId, const WCHAR* mapVersion, const WCHAR* mapName, const WCHAR* imageType,
                const WCHAR* url1, const WCHAR* url2, const WCHAR* url3, const WCHAR* url4, bool isLayer, int minZoom,
                int maxZoom, bool deleteCache, bool isSelected) {
  GetMapManager().AddMap(mapId, mapVersion, mapName, imageType, url1, url2, url3, url4, isLayer, minZoom, maxZoom, "", 0,
                         true, deleteCache, isSelected);
  UpdateMapSources();
}

void RemoveHostMap(const WCHAR* mapId, bool deleteCache) {
  GetMapManager().RemoveMap(mapId, deleteCache);
  UpdateMapSources();
}

}  // namespace MapViewMembers
