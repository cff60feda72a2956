// The map view and navigation members: they steer the map of the current screen, or the
// process-wide map sources. Without a current screen the screen members do nothing; every
// member answers S_OK.
#include "control/drovikan.h"
#include "mapobjects/sessionbinding.h"
#include "mapobjects/sessiontables.h"
#include "mappane/mapview.h"
#include "mappane/mapviewmembers.h"
#include "session/connection.h"

namespace {

// Translates the host's navigation calls into operations on a map view. Calls about what is shown
// fetch the view anew through CurrentMapView and skip their work when it is null; put_MapTool
// instead visits all screens of the current tab. AddMap, RemoveMap and get_MapListMaxZoom go to
// MapViewMembers and need no screen, and RefreshMapList needs a connection. Getters that write a
// default first give the host a defined value even without a screen.
bool IsTrue(VARIANT_BOOL value) { return value != VARIANT_FALSE; }

}  // namespace

// The pointer refers to the pane inside the current screen, so it is fetched for each call and not
// kept: the current screen can change between calls.
CMapView* CDrovikan::CurrentMapView() {
  TabScreen* screen = CurrentScreen();
  return screen != nullptr ? &screen->MapPane() : nullptr;
}

template <typename Visit>
void CDrovikan::ForEachMapViewOfCurrentTab(Visit visit) {
  TabManager* container = GetTabContainer();
  TabScreenList* tab = container != nullptr ? container->Tab(container->CurrentTab()) : nullptr;
  // Covers both a missing tab container and a container that has no current tab.
  if (tab == nullptr) return;
  for (TabScreen& screen : tab->Screens()) visit(screen.MapPane());
}

HRESULT CDrovikan::MoveLeft() {
  if (CMapView* view = CurrentMapView()) view->Screen.MoveLeft();
  return S_OK;
}

HRESULT CDrovikan::MoveRight() {
  if (CMapView* view = CurrentMapView()) view->Screen.MoveRight();
  return S_OK;
}

HRESULT CDrovikan::MoveUp() {
  if (CMapView* view = CurrentMapView()) view->Screen.MoveUp();
  return S_OK;
}

HRESULT CDrovikan::MoveDown() {
  if (CMapView* view = CurrentMapView()) view->Screen.MoveDown();
  return S_OK;
}

HRESULT CDrovikan::ZoomIn() {
  if (CMapView* view = CurrentMapView()) {
    // Cleared before the view changes, because the host's own choice of view now takes the place
    // of the pending default one.
    view->Screen.PendingDefaultView = false;
    view->Screen.ScaleView(0.5);
  }
  return S_OK;
}

HRESULT CDrovikan::ZoomOut() {
  if (CMapView* view = CurrentMapView()) {
    view->Screen.PendingDefaultView = false;
    view->Screen.ScaleView(2.0);
  }
  return S_OK;
}

HRESULT CDrovikan::ZoomInitialScreen() {
  if (CMapView* view = CurrentMapView()) {
    view->Screen.PendingDefaultView = false;
    view->Screen.ZoomInitialScreen();
  }
  return S_OK;
}

// Leaves PendingDefaultView alone, unlike ZoomInitialScreen, which clears it and then moves the
// map.
HRESULT CDrovikan::SetInitialScreen(DOUBLE LongitudeX, DOUBLE LatitudeY, LONG ZoomInMeters) {
  if (CMapView* view = CurrentMapView()) view->Screen.SetInitialScreen(LongitudeX, LatitudeY, ZoomInMeters);
  return S_OK;
}

HRESULT CDrovikan::ZoomTo(DOUBLE LongitudeX, DOUBLE LatitudeY, LONG Zoom) {
  if (CMapView* view = CurrentMapView()) MapViewMembers::ZoomTo(view->Screen, LongitudeX, LatitudeY, Zoom);
  return S_OK;
}

HRESULT CDrovikan::ZoomIfOutOfMapView(DOUBLE LongitudeX, DOUBLE LatitudeY) {
  if (CMapView* view = CurrentMapView()) MapViewMembers::ZoomIfOutOfMapView(view->Screen, LongitudeX, LatitudeY);
  return S_OK;
}

HRESULT CDrovikan::MarkCoordinates(DOUBLE LongitudeX, DOUBLE LatitudeY, BSTR Label) {
  if (CMapView* view = CurrentMapView()) {
    view->MarkCoordinates(LongitudeX, LatitudeY, Label);
    // Besides the mark on the map, a search for the same point goes out through the session
    // tables. It carries the view's id and an empty text, so the coordinates are what it searches
    // by.
    MapObjects::GetSessionTables().SendAddrSearch(view->ViewId, LongitudeX, LatitudeY, 0, u"", 2);
  }
  return S_OK;
}

HRESULT CDrovikan::CancelMarkCoordinates() {
  if (CMapView* view = CurrentMapView()) view->CancelMarkCoordinates();
  return S_OK;
}

HRESULT CDrovikan::DrawArcRegion(DOUBLE CenterX, DOUBLE CenterY, LONG InnerRadius, LONG OuterRadius, DOUBLE StartAngle,
                                 DOUBLE EndAngle, LONG Red, LONG Green, LONG Blue) {
  if (CMapView* view = CurrentMapView()) {
    view->DrawArcRegion(CenterX, CenterY, InnerRadius, OuterRadius, StartAngle, EndAngle, Red, Green, Blue);
  }
  return S_OK;
}

HRESULT CDrovikan::CancelArcRegion() {
  if (CMapView* view = CurrentMapView()) view->CancelArcRegion();
  return S_OK;
}

HRESULT CDrovikan::ZoomToArcRegion() {
  if (CMapView* view = CurrentMapView()) view->ZoomToArcRegion();
  return S_OK;
}

HRESULT CDrovikan::DeleteMeasureDistance() {
  if (CMapView* view = CurrentMapView()) view->DeleteMeasureDistance();
  return S_OK;
}

HRESULT CDrovikan::GetClosestZoom(DOUBLE DistanceInMeter, LONG* pVal) {
  CMapView* view = CurrentMapView();
  // Without a current screen *pVal keeps the caller's value, while get_Zoom would write 0.
  if (view != nullptr && pVal != nullptr) *pVal = view->Screen.GetClosestZoom(DistanceInMeter, true);
  return S_OK;
}

HRESULT CDrovikan::GetClosestZoomY(DOUBLE DistanceInMeterY, LONG* pVal) {
  CMapView* view = CurrentMapView();
  if (view != nullptr && pVal != nullptr) *pVal = view->Screen.GetClosestZoomY(DistanceInMeterY, true);
  return S_OK;
}

HRESULT CDrovikan::get_CenterX(DOUBLE* pVal) {
  if (pVal == nullptr) return S_OK;
  *pVal = 0;
  if (CMapView* view = CurrentMapView()) *pVal = view->Screen.CenterLon;
  return S_OK;
}

HRESULT CDrovikan::get_CenterY(DOUBLE* pVal) {
  if (pVal == nullptr) return S_OK;
  *pVal = 0;
  if (CMapView* view = CurrentMapView()) *pVal = view->Screen.CenterLat;
  return S_OK;
}

HRESULT CDrovikan::get_Zoom(LONG* pVal) {
  if (pVal == nullptr) return S_OK;
  *pVal = 0;
  // The host's zoom is the width of the view in metres and not a level, so a larger number means a
  // map further out. put_Zoom takes a distance as well.
  if (CMapView* view = CurrentMapView()) *pVal = view->Screen.GetViewWidthInMeters();
  return S_OK;
}

HRESULT CDrovikan::put_Zoom(LONG newVal) {
  if (CMapView* view = CurrentMapView()) view->Screen.ZoomToDistance(newVal, true);
  return S_OK;
}

HRESULT CDrovikan::get_MapTool(TypeLib::MAP_TOOL* pVal) {
  if (pVal == nullptr) return S_OK;
  *pVal = TypeLib::MT_DRAG;
  if (CMapView* view = CurrentMapView()) *pVal = static_cast<TypeLib::MAP_TOOL>(view->Tool.Tool);
  return S_OK;
}

HRESULT CDrovikan::put_MapTool(TypeLib::MAP_TOOL newVal) {
  // The tool is set on every screen of the tab, so switching between them keeps it; get_MapTool
  // reads the current screen alone.
  ForEachMapViewOfCurrentTab([newVal](CMapView& view) { view.SetMapTool(newVal); });
  return S_OK;
}

HRESULT CDrovikan::SelectMap(BSTR MapID, VARIANT_BOOL Selected) {
  // An empty id ends the call here, before the focus is moved.
  if (MapID == nullptr || MapID[0] == 0) return S_OK;
  if (CMapView* view = CurrentMapView()) view->Screen.SelectMap(MapID, IsTrue(Selected));
  // The control then takes the keyboard focus, once it has a window.
  if (HWND window = GetControlWindow()) SetFocus(window);
  return S_OK;
}

HRESULT CDrovikan::get_SelectedMap(BSTR* pVal) {
  if (pVal == nullptr) return S_OK;
  // The text passed in is freed, so the host must hand over null or a valid BSTR, never an
  // uninitialised pointer. The pointer is then nulled, so without a screen it does not refer to
  // freed memory.
  SysFreeString(*pVal);
  *pVal = nullptr;
  // SysAllocString makes a copy, which the host owns and has to free.
  if (CMapView* view = CurrentMapView()) *pVal = SysAllocString(view->Screen.GetSelectedMapName());
  return S_OK;
}

HRESULT CDrovikan::put_SelectedMap(BSTR newVal) {
  if (CMapView* view = CurrentMapView()) MapViewMembers::SelectMapByHostText(view->Screen, newVal);
  return S_OK;
}

HRESULT CDrovikan::AddMap(BSTR MapID, BSTR MapVersion, BSTR MapName, BSTR ImageType, BSTR Url1, BSTR Url2, BSTR Url3,
                          BSTR Url4, VARIANT_BOOL IsLayer, LONG MinZoom, LONG MaxZoom, VARIANT_BOOL DeleteCache,
                          VARIANT_BOOL IsSelected) {
  // The host's VARIANT_BOOL values are turned into bool here; the texts are passed on as they
  // came, null included.
  MapViewMembers::AddHostMap(MapID, MapVersion, MapName, ImageType, Url1, Url2, Url3, Url4, IsTrue(IsLayer), MinZoom,
                             MaxZoom, IsTrue(DeleteCache), IsTrue(IsSelected));
  return S_OK;
}

HRESULT CDrovikan::RemoveMap(BSTR MapID, VARIANT_BOOL DeleteCache) {
  MapViewMembers::RemoveHostMap(MapID, IsTrue(DeleteCache));
  return S_OK;
}

HRESULT CDrovikan::RefreshMapList() {
  if (CConnection* connection = GetConnection()) {
    // Sends the request alone and returns without waiting for the list. Without a connection
    // nothing is sent, and the host still gets S_OK.
    connection->SendPacket(MapViewMembers::kRefreshMapListRequest, Session::kKindDefault, 0, 0, nullptr, false, false);
  }
  return S_OK;
}

HRESULT CDrovikan::get_MapListMaxZoom(LONG* pVal) {
  // The value comes from the map list and not from a view, so it is available without a current
  // screen.
  if (pVal != nullptr) *pVal = MapViewMembers::MapListMaxZoom();
  return S_OK;
}
