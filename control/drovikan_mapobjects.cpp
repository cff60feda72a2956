// The map-object and route members: the process-wide map-object store and route table read and
// changed by the host, its own objects drawn from encoded polylines, and the routes and objects
// shown on the current screen's map. Without a current screen the screen members do nothing;
// every member answers S_OK. The editor members (the map-object popup in host mode) are in
// drovikan_editor.cpp.
#include <cstdio>
#include <string>
#include <vector>

#include "control/drovikan.h"
#include "control/memberconventions.h"
#include "mapobjects/polyline.h"
#include "mapobjects/sessionbinding.h"
#include "mapobjects/sessiontables.h"
#include "mappane/mapview.h"
#include "platform/win/clock.h"
#include "session/connection.h"
#include "ui/tabscreen.h"

namespace {

using MapObjects::MapObject;
using MapObjects::RouteRecord;

constexpr const char* kAddedMapObjectCode = "U545";
constexpr int kAddedMapObjectLineBytes = 128;

MapObjects::SessionTables& Tables() { return MapObjects::GetSessionTables(); }

// A used record, or null (free slots and indexes outside the store).
const MapObject* UsedRecord(LONG index) {
  const MapObject* record = Tables().Store.GetAt(index);
  return record != nullptr && record->IsUsed() ? record : nullptr;
}

// A route the host may read: inside the table and named.
const RouteRecord* ValidRoute(LONG index) {
  const RouteRecord* route = Tables().Routes.GetAt(index);
  return route != nullptr && !route->IsFree() ? route : nullptr;
}

// Frees *out and stores NULL first, then the record's text (an empty text when it has none).
void StoreRecordText(LONG index, BSTR* out, const std::u16string MapObject::*field) {
  if (out == nullptr) return;
  Members::StoreText(out, nullptr);
  if (const MapObject* record = UsedRecord(index)) Members::StoreText(out, (record->*field).c_str());
}

void StoreRouteText(LONG index, BSTR* out, const WCHAR* (*field)(const RouteRecord&)) {
  if (out == nullptr) return;
  Members::StoreText(out, nullptr);
  if (const RouteRecord* route = ValidRoute(index)) Members::StoreText(out, field(*route));
}

void StoreRouteValue(LONG index, LONG* out, std::int32_t RouteRecord::*field) {
  if (out == nullptr) return;
  *out = 0;
  if (const RouteRecord* route = ValidRoute(index)) *out = route->*field;
}

// A colour component as the host reads it: above 255 reduced modulo 255; a negative one (never
// sent by the server) as 0.
int ColourComponent(std::int32_t value) {
  if (value < 0) return 0;
  return value > 255 ? value % 255 : value;
}

// The centre of a custom object without one: the first point, the centroid of a polygon, the
// middle point of a line.
MapObjects::CoordinatePair CentreOfList(const MapObjects::MapObjectPoints& list) {
  if (list.Count() == 0) return {};
  switch (list.Kind) {
    case MapObjects::kKindPolygon: return MapObjects::PolygonCentroid(list.Pairs(), list.Count());
    case MapObjects::kKindLine: return list.Pairs()[list.Count() / 2];
    default: return list.Pairs()[0];
  }
}

// The comma-separated decimal ids of ShowMapObjects; empty fields are skipped.
std::vector<LONGLONG> ParseIdList(const WCHAR* text) {
  std::vector<LONGLONG> ids;
  if (text == nullptr) return ids;
  std::string field;
  for (const WCHAR* p = text;; ++p) {
    if (*p == u',' || *p == 0) {
      if (!field.empty()) ids.push_back(std::strtoll(field.c_str(), nullptr, 10));
      field.clear();
      if (*p == 0) break;
    } else if (*p < 0x80) {
      field += static_cast<char>(*p);
    }
  }
  return ids;
}

}  // namespace

// ---- Map objects of the store ---------------------------------------------------------------

HRESULT CDrovikan::get_MOArraySize(LONG* pVal) {
  if (pVal != nullptr) *pVal = Tables().Store.SlotCount();
  return S_OK;
}

HRESULT CDrovikan::MOIsValid(LONG MOIndex, VARIANT_BOOL* pVal) {
  if (pVal != nullptr) *pVal = Members::ToVariantBool(UsedRecord(MOIndex) != nullptr);
  return S_OK;
}

HRESULT CDrovikan::MO_ID(LONG MOIndex, LONGLONG* pVal) {
  if (pVal == nullptr) return S_OK;
  *pVal = 0;
  if (const MapObject* record = UsedRecord(MOIndex)) *pVal = record->Id;
  return S_OK;
}

HRESULT CDrovikan::MO_Name(LONG MOIndex, BSTR* pVal) {
  StoreRecordText(MOIndex, pVal, &MapObject::Name);
  return S_OK;
}

HRESULT CDrovikan::MO_Code(LONG MOIndex, BSTR* pVal) {
  StoreRecordText(MOIndex, pVal, &MapObject::Code);
  return S_OK;
}

HRESULT CDrovikan::MO_ImageName(LONG MOIndex, BSTR* pVal) {
  StoreRecordText(MOIndex, pVal, &MapObject::IconName);
  return S_OK;
}

HRESULT CDrovikan::MO_CreatedBy(LONG MOIndex, BSTR* pVal) {
  StoreRecordText(MOIndex, pVal, &MapObject::SavedBy);
  return S_OK;
}

HRESULT CDrovikan::MO_IsPolygon(LONG MOIndex, VARIANT_BOOL* pVal) {
  if (pVal == nullptr) return S_OK;
  *pVal = VARIANT_FALSE;
  const MapObject* record = UsedRecord(MOIndex);
  const MapObjects::MapObjectPoints* first = record != nullptr ? record->Points.First() : nullptr;
  *pVal = Members::ToVariantBool(first != nullptr && first->Count() > 0 && first->Kind == MapObjects::kKindPolygon);
  return S_OK;
}

HRESULT CDrovikan::MO_CenterX(LONG MOIndex, DOUBLE* pVal) {
  if (pVal == nullptr) return S_OK;
  *pVal = 0;
  const MapObject* record = UsedRecord(MOIndex);
  if (record != nullptr && record->Points.First() != nullptr) *pVal = record->Points.First()->CentreLongitude;
  return S_OK;
}

HRESULT CDrovikan::MO_CenterY(LONG MOIndex, DOUBLE* pVal) {
  if (pVal == nullptr) return S_OK;
  *pVal = 0;
  const MapObject* record = UsedRecord(MOIndex);
  if (record != nullptr && record->Points.First() != nullptr) *pVal = record->Points.First()->CentreLatitude;
  return S_OK;
}

HRESULT CDrovikan::MO_Radius(LONG MOIndex, LONG* pVal) {
  if (pVal == nullptr) return S_OK;
  *pVal = 0;
  if (const MapObject* record = UsedRecord(MOIndex)) *pVal = record->GetCircleRadius();
  return S_OK;
}

HRESULT CDrovikan::DeleteMapObject(LONG MOIndex) {
  // Sent at once, without asking; the object stays until the server removes it.
  Tables().Store.ConfirmAndDelete(Tables().Store.GetAt(MOIndex), false, nullptr, EventSource());
  return S_OK;
}

HRESULT CDrovikan::AddedMapObject(LONGLONG MapObjectID) {
  char line[kAddedMapObjectLineBytes];
  std::snprintf(line, sizeof line, "%s,%lld\r\n", kAddedMapObjectCode, static_cast<long long>(MapObjectID));
  if (CConnection* connection = GetConnection()) connection->SendPacket(line, 0, 0, 0, nullptr, false, false);
  return S_OK;
}

HRESULT CDrovikan::DeletedMapObject(LONGLONG MapObjectID) {
  Tables().Store.RemoveAndRefresh(MapObjectID);
  return S_OK;
}

HRESULT CDrovikan::AddCustomMapObject(BSTR MapObjectName, DOUBLE CenterX, DOUBLE CenterY, BSTR Points, BSTR,
                                      LONG, BSTR IconName, LONGLONG* pVal) {
  if (Points == nullptr || Points[0] == 0) return S_OK;
  MapObjects::SessionTables& tables = Tables();
  const LONGLONG id = tables.NextCustomMapObjectId--;
  // Pairs of (kind, encoded polyline), separated by ";".
  std::vector<std::u16string> fields(1);
  for (const WCHAR* p = Points; *p != 0; ++p) {
    if (*p == u';') {
      fields.emplace_back();
    } else {
      fields.back() += *p;
    }
  }
  if (fields.size() % 2 != 0) return S_OK;
  MapObjects::PointListArray lists;
  if (!lists.Allocate(static_cast<std::int32_t>(fields.size() / 2))) return S_OK;
  std::int32_t decoded = 0;
  for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
    const std::u16string& kind = fields[i];
    const std::u16string& encoded = fields[i + 1];
    if (encoded.empty() || kind.size() != 1 || kind[0] < u'1' || kind[0] > u'3') continue;
    MapObjects::MapObjectPoints& list = lists.Lists[static_cast<std::size_t>(decoded)];
    list.Decode(encoded.c_str(), static_cast<std::int32_t>(encoded.size()), 0);
    list.Kind = kind[0] - u'0';
    ++decoded;
  }
  if (decoded == 0) return S_OK;
  lists.Count = decoded;
  if (CenterX == 0 && CenterY == 0) {
    const MapObjects::CoordinatePair centre = CentreOfList(lists.Lists[0]);
    CenterX = centre.Longitude;
    CenterY = centre.Latitude;
  }
  MapObjects::MapObjectData data;
  data.Id = id;
  data.Name = MapObjectName;
  data.IconName = IconName;
  data.CentreLongitude = CenterX;
  data.CentreLatitude = CenterY;
  GetSystemTime(&data.Date);
  tables.Store.AddOrUpdate(-1, data, std::move(lists), true);
  if (pVal != nullptr) *pVal = id;
  return S_OK;
}

HRESULT CDrovikan::DeleteCustomMapObject(LONGLONG ID) {
  if (Tables().Store.Remove(ID, true) < 0) return S_OK;
  // Every screen that shows objects by tree ranges drops it from its shown list.
  CConnection* connection = GetConnection();
  for (int slot = 0; connection != nullptr && slot < MapObjects::kScreenSlots; ++slot) {
    const ScreenLink* link = connection->GetScreenSlot(slot);
    if (link == nullptr || link->Tab == nullptr) continue;
    MapObjects::SelectedMapObjects& shown = link->Tab->ShownMapObjects();
    if (shown.RangeCount() > 0) shown.Rebuild();
  }
  return S_OK;
}

// ---- Map objects on the current screen ------------------------------------------------------

HRESULT CDrovikan::ShowMapObjects(BSTR MapObjectIDList) {
  CMapView* view = CurrentMapView();
  if (view == nullptr) return S_OK;
  std::vector<LONGLONG> ids;
  try {
    ids = ParseIdList(MapObjectIDList);
  } catch (const std::bad_alloc&) {
    return S_OK;
  }
  Tables().Store.SetVisibleFromList(ids.data(), static_cast<std::int32_t>(ids.size()));
  view->Invalidate();
  return S_OK;
}

HRESULT CDrovikan::AddToShowMapObjects(LONGLONG RootID, LONG lft, LONG rgt, VARIANT_BOOL ZoomToFit) {
  if (TabScreen* screen = CurrentScreen()) screen->AddToShowMapObjects(RootID, lft, rgt, Members::IsTrue(ZoomToFit));
  return S_OK;
}

HRESULT CDrovikan::RemoveFromShowMapObjects(LONGLONG RootID, LONG lft, LONG rgt, VARIANT_BOOL ZoomToFit) {
  TabScreen* screen = CurrentScreen();
  if (screen == nullptr) return S_OK;
  // All three 0 also empties the ShowMapObjects list.
  if (RootID == 0 && lft == 0 && rgt == 0) Tables().Store.SetVisibleFromList(nullptr, 0);
  screen->RemoveFromShowMapObjects(RootID, lft, rgt, Members::IsTrue(ZoomToFit));
  return S_OK;
}

HRESULT CDrovikan::ZoomToMapObject(LONGLONG MapObjectID, LONG Zoom, VARIANT_BOOL) {
  CMapView* view = CurrentMapView();
  if (view == nullptr) return S_OK;
  const std::int32_t index = Tables().Store.GetIndexById(MapObjectID);
  const MapObject* record = Tables().Store.GetAt(index);
  if (record == nullptr) return ZoomInitialScreen();
  view->Screen.PendingDefaultView = false;
  view->Editor.SetSelectedRecord(index);
  const MapObjects::MapObjectPoints* first = record->Points.First();
  return ZoomTo(first != nullptr ? first->CentreLongitude : 0, first != nullptr ? first->CentreLatitude : 0, Zoom);
}

// ---- Saved routes ---------------------------------------------------------------------------

HRESULT CDrovikan::get_RouteArraySize(LONG* pVal) {
  if (pVal != nullptr) *pVal = Tables().Routes.Count();
  return S_OK;
}

HRESULT CDrovikan::GetRouteIndex(BSTR RouteName, LONG* pVal) {
  if (pVal != nullptr) *pVal = Tables().Routes.GetRouteIndex(RouteName);
  return S_OK;
}

HRESULT CDrovikan::Route_ID(LONG RouteIndex, BSTR* pVal) {
  if (pVal == nullptr) return S_OK;
  Members::StoreText(pVal, nullptr);
  if (const RouteRecord* route = ValidRoute(RouteIndex)) {
    const std::string id = std::to_string(route->RouteId);
    const std::u16string text(id.begin(), id.end());
    Members::StoreText(pVal, text.c_str());
  }
  return S_OK;
}

HRESULT CDrovikan::Route_Name(LONG RouteIndex, BSTR* pVal) {
  StoreRouteText(RouteIndex, pVal, [](const RouteRecord& r) -> const WCHAR* { return r.Name; });
  return S_OK;
}

HRESULT CDrovikan::Route_CreatedBy(LONG RouteIndex, BSTR* pVal) {
  StoreRouteText(RouteIndex, pVal, [](const RouteRecord& r) -> const WCHAR* { return r.Description; });
  return S_OK;
}

HRESULT CDrovikan::Route_DateCreatedString(LONG RouteIndex, BSTR* pVal) {
  StoreRouteText(RouteIndex, pVal, [](const RouteRecord& r) -> const WCHAR* { return r.DateText; });
  return S_OK;
}

HRESULT CDrovikan::Route_RGBColor(LONG RouteIndex, BSTR* pVal) {
  if (pVal == nullptr) return S_OK;
  Members::StoreText(pVal, nullptr);
  if (const RouteRecord* route = ValidRoute(RouteIndex)) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02x%02x%02x", ColourComponent(route->PenRed), ColourComponent(route->PenGreen),
                  ColourComponent(route->PenBlue));
    const std::u16string text(hex, hex + 6);
    Members::StoreText(pVal, text.c_str());
  }
  return S_OK;
}

HRESULT CDrovikan::Route_Tolerance(LONG RouteIndex, LONG* pVal) {
  StoreRouteValue(RouteIndex, pVal, &RouteRecord::Percentage);
  return S_OK;
}

HRESULT CDrovikan::Route_PixelWidth(LONG RouteIndex, LONG* pVal) {
  StoreRouteValue(RouteIndex, pVal, &RouteRecord::PenWidth);
  return S_OK;
}

HRESULT CDrovikan::Route_Distance(LONG RouteIndex, LONG* pVal) {
  StoreRouteValue(RouteIndex, pVal, &RouteRecord::Length);
  return S_OK;
}

HRESULT CDrovikan::SaveAsRoute(TypeLib::ROUTE_FROM, BSTR, BSTR, LONG, LONG, VARIANT_BOOL*) { return S_OK; }

// ---- Routes on the current screen -----------------------------------------------------------

HRESULT CDrovikan::ShowRoute(LONG RouteIndex, VARIANT_BOOL Visible, VARIANT_BOOL ZoomToFit) {
  CMapView* view = CurrentMapView();
  if (view == nullptr) return S_OK;
  view->ShowRoute(RouteIndex, Members::IsTrue(Visible));
  if (Members::IsTrue(ZoomToFit)) view->ZoomToFitRoutes(RouteIndex);
  return S_OK;
}

HRESULT CDrovikan::ZoomToFitRoutes() {
  if (CMapView* view = CurrentMapView()) view->ZoomToFitRoutes(-1);
  return S_OK;
}

HRESULT CDrovikan::ShowOneRoute(LONG RouteIndex) {
  CMapView* view = CurrentMapView();
  if (view == nullptr) return S_OK;
  view->ShowOneRoute(RouteIndex);
  const RouteRecord* route = ValidRoute(RouteIndex);
  if (route != nullptr && (route->MinLongitude != 0 || route->MaxLongitude != 0 || route->MinLatitude != 0 ||
                           route->MaxLatitude != 0)) {
    view->Screen.ZoomToFitRect(GeoRect{route->MinLongitude, route->MaxLatitude, route->MaxLongitude, route->MinLatitude},
                               kRouteFitMinWidthMeters, 0, kRouteFitMarginPixels);
  }
  view->Invalidate();
  return S_OK;
}

HRESULT CDrovikan::HideRoutes() {
  if (CMapView* view = CurrentMapView()) view->HideRoutes();
  return S_OK;
}
