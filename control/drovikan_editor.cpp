// The map-object editor members: the current screen's editor popup driven by the host without its
// window (host mode: each member sets it, so the editor keeps the host's values), the popup
// window itself, and the presets and handled flag of the further operations. Without a current
// screen the members do nothing; every member answers S_OK.
#include <cmath>
#include <string>

#include "control/drovikan.h"
#include "control/memberconventions.h"
#include "mapobjects/sessionbinding.h"
#include "mapobjects/sessiontables.h"
#include "mappane/mapobjectpopup.h"
#include "mappane/mapview.h"

namespace {

// Lets a host build, read back or edit a map object through the current screen's editor while the
// popup stays closed. A typical change takes this path: CurrentMapView finds the view, HostEditor
// switches its editor to host mode, the edited object changes and Invalidate repaints the map. The
// store's EditedId is shared state beside the editor. StartMapObjectEdit sets it to the stored
// object being edited; ResetNewMapObjectInfo and EndMapObjectEdit set it back to kNoEditedId.
constexpr double kHostNoCoordinate = -10000;

MapObjects::MapObjectStore& Store() { return MapObjects::GetSessionTables().Store; }

// The current screen's editor in host mode, or null without a current screen.
MapObjectPopup* HostEditor(CMapView* view) {
  if (view == nullptr) return nullptr;
  // Runs for reads too, so a getter such as get_NMOCenterX also switches the editor to host mode.
  view->Editor.SetHostMode();
  return &view->Editor;
}

// Null when the edited object has no points list, so callers test the result before they read the
// centre.
const MapObjects::MapObjectPoints* FirstList(MapObjectPopup& editor) { return editor.Edited().Points.First(); }

}  // namespace

HRESULT CDrovikan::PopupMapObjectWindow() {
  if (CMapView* view = CurrentMapView()) view->Editor.Open();
  return S_OK;
}

HRESULT CDrovikan::SetNewMapObjectName(BSTR ImageName) {
  if (CMapView* view = CurrentMapView()) {
    view->Editor.SetHostMode();
    view->SetNewMapObjectName(ImageName);
  }
  return S_OK;
}

HRESULT CDrovikan::SetNewMapObjectImage(BSTR ImageName) {
  if (CMapView* view = CurrentMapView()) {
    view->Editor.SetHostMode();
    view->SetNewMapObjectImage(ImageName);
  }
  return S_OK;
}

HRESULT CDrovikan::SetNewMapObjectRadius(LONG Radius) {
  CMapView* view = CurrentMapView();
  // HostEditor returns null for a null view, so view needs no test of its own inside the branch.
  if (MapObjectPopup* editor = HostEditor(view)) {
    editor->SetRadius(Radius);
    view->Invalidate();
  }
  return S_OK;
}

HRESULT CDrovikan::SetNewMapObjectToPolygon(VARIANT_BOOL bVal) {
  CMapView* view = CurrentMapView();
  if (MapObjectPopup* editor = HostEditor(view)) {
    // Every value but VARIANT_FALSE counts as true, so a host that passes 1 instead of
    // VARIANT_TRUE (-1) still gets polygon mode.
    editor->SetMode(bVal != VARIANT_FALSE ? MapObjectPopup::kModePolygon : MapObjectPopup::kModeCircle);
    view->Invalidate();
  }
  return S_OK;
}

HRESULT CDrovikan::SetNewMapObjectCoordinates(DOUBLE LongitudeX, DOUBLE LatitudeY) {
  CMapView* view = CurrentMapView();
  MapObjectPopup* editor = HostEditor(view);
  if (editor == nullptr) return S_OK;
  // Written as a negated conjunction so that NaN, which fails every comparison, is refused too. A
  // latitude of 95 is refused and the edited object stays as it was.
  if (!(LongitudeX >= -360 && LongitudeX <= 360 && LatitudeY >= -90 && LatitudeY <= 90)) return S_OK;
  // The point 0, 0 counts as not given, while 0, 41 is accepted because both values must be zero.
  if ((LongitudeX == 0 && LatitudeY == 0) || LongitudeX == kHostNoCoordinate || LatitudeY == kHostNoCoordinate) return S_OK;
  editor->Edited().SetCircle(LongitudeX, LatitudeY, -1);
  view->Screen.SetView(view->Screen.Zoom, LongitudeX, LatitudeY);
  view->Invalidate();
  return S_OK;
}

HRESULT CDrovikan::get_NMOCenterX(DOUBLE* pVal) {
  if (pVal == nullptr) return S_OK;
  *pVal = 0;
  if (MapObjectPopup* editor = HostEditor(CurrentMapView())) {
    if (const MapObjects::MapObjectPoints* first = FirstList(*editor)) *pVal = first->CentreLongitude;
  }
  return S_OK;
}

HRESULT CDrovikan::put_NMOCenterX(DOUBLE newVal) {
  CMapView* view = CurrentMapView();
  if (MapObjectPopup* editor = HostEditor(view)) {
    // The longitude alone is given here: the latitude argument lies one below kNoCoordinateLimit,
    // and the radius is -1, not the 0 that put_NMOCenterY passes.
    editor->Edited().SetCircle(newVal, MapObjects::kNoCoordinateLimit - 1, -1);
    view->Invalidate();
  }
  return S_OK;
}

HRESULT CDrovikan::get_NMOCenterY(DOUBLE* pVal) {
  if (pVal == nullptr) return S_OK;
  *pVal = 0;
  if (MapObjectPopup* editor = HostEditor(CurrentMapView())) {
    if (const MapObjects::MapObjectPoints* first = FirstList(*editor)) *pVal = first->CentreLatitude;
  }
  return S_OK;
}

HRESULT CDrovikan::put_NMOCenterY(DOUBLE newVal) {
  CMapView* view = CurrentMapView();
  if (MapObjectPopup* editor = HostEditor(view)) {
    // The latitude alone sets the radius to 0, as the host's members always did.
    editor->Edited().SetCircle(MapObjects::kNoCoordinateLimit - 1, newVal, 0);
    view->Invalidate();
  }
  return S_OK;
}

// Drops a running edit but leaves the stored object in place, while EndMapObjectEdit removes it
// from the store.
HRESULT CDrovikan::ResetNewMapObjectInfo() {
  CMapView* view = CurrentMapView();
  if (MapObjectPopup* editor = HostEditor(view)) {
    editor->Reset();
    Store().EditedId = MapObjects::kNoEditedId;
    view->Invalidate();
  }
  return S_OK;
}

HRESULT CDrovikan::GetNewMapObjectPolygonPoints(BSTR* pVal) {
  if (pVal == nullptr) return S_OK;
  // Done before the screen is looked up, so without one the host gets the null text and not a
  // leftover value.
  Members::StoreText(pVal, nullptr);
  if (MapObjectPopup* editor = HostEditor(CurrentMapView())) {
    std::u16string text;
    editor->GetPolygonPointsText(text);
    Members::StoreText(pVal, text.c_str());
  }
  return S_OK;
}

HRESULT CDrovikan::StartMapObjectEdit(LONGLONG MapObjectID) {
  CMapView* view = CurrentMapView();
  MapObjectPopup* editor = HostEditor(view);
  if (editor == nullptr) return S_OK;
  const MapObjects::MapObject* record = Store().GetAt(Store().GetIndexById(MapObjectID));
  // An unknown or unused id leaves the edited object and EditedId unchanged, though the editor is
  // in host mode by now.
  if (record == nullptr || !record->IsUsed()) return S_OK;
  MapObjects::MapObject& edited = editor->Edited();
  // Cleared first, so a field that is not copied below cannot keep a value from the object edited
  // before.
  edited.Clear();
  edited.Id = record->Id;
  edited.Name = record->Name;
  edited.Code = record->Code;
  edited.Type = record->Type;
  edited.Category = record->Category;
  edited.IconName = record->IconName;
  edited.SavedBy = record->SavedBy;
  edited.Date = record->Date;
  const MapObjects::MapObjectPoints* first = record->Points.First();
  // When the record has no list or the allocation fails, the edit still starts, without points and
  // with the mode unchanged.
  if (first != nullptr && edited.Points.Allocate(1)) {
    MapObjects::MapObjectPoints& copy = edited.Points.Lists[0];
    copy.CopyPoints(*first);  // a failed copy is logged and leaves the list empty
    copy.Kind = first->Kind;
    copy.SetCentre(first->CentreLongitude, first->CentreLatitude);
    // The list's kind doubles as the editor mode. This call keeps the points, so the list just
    // copied survives the mode change.
    editor->SetModeKeepingPoints(static_cast<MapObjectPopup::Mode>(first->Kind));
  }
  Store().EditedId = MapObjectID;
  view->Invalidate();
  return S_OK;
}

HRESULT CDrovikan::EndMapObjectEdit() {
  CMapView* view = CurrentMapView();
  MapObjectPopup* editor = HostEditor(view);
  if (editor == nullptr) return S_OK;
  // Must come before EditedId is cleared below, since that id names the record to remove. With no
  // edit running, the editor is just reset.
  if (Store().EditedId != MapObjects::kNoEditedId) Store().Remove(Store().EditedId, true);
  editor->Reset();
  Store().EditedId = MapObjects::kNoEditedId;
  view->Invalidate();
  return S_OK;
}

HRESULT CDrovikan::SetNewMapObjectPresets(const WCHAR* name, const WCHAR* code) {
  if (CMapView* view = CurrentMapView()) view->Editor.SetPresets(name, code);
  return S_OK;
}

HRESULT CDrovikan::SetNewMapObjectHandled(VARIANT_BOOL flag) {
  if (CMapView* view = CurrentMapView()) view->Editor.SetHandled(flag != VARIANT_FALSE);
  return S_OK;
}
