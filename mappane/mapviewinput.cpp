// The pane's mouse tools and keys.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "session/idrovikaneventsource.h"
#include "core/inisettings.h"
#include "mapobjects/sessionbinding.h"
#include "mapobjects/sessiontables.h"
#include "mappane/fullscreenhooks.h"
#include "mappane/mappaneoptions.h"
#include "mappane/mapview.h"
#include "platform/win/cursor.h"
#include "vehicles/vehiclesonmap.h"

using namespace MapTools;

namespace {

// Virtual keys of the key table.
constexpr int kVkEscape = 27;
constexpr int kVkHome = 36;
constexpr int kVkLeft = 37;
constexpr int kVkUp = 38;
constexpr int kVkRight = 39;
constexpr int kVkDown = 40;
constexpr int kVkMultiply = 106;
constexpr int kVkAdd = 107;
constexpr int kVkSubtract = 109;

// The tolerance of the word search's centre: at most 12 degrees.
constexpr double kWordSearchMaxTolerance = 12.0;

bool IsZoomTool(int tool) { return tool == MT_ZOOM_IN || tool == MT_ZOOM_OUT; }

}  // namespace

void CMapView::SetMapTool(int tool) {
  Balloon.CloseOnContextChange();
  Tool.SetTool(tool);
  Invalidate();
}

// ---- Left button ----------------------------------------------------------------------------

bool CMapView::OnTitleIconDown(int x, int y) {
  if (!ViewModeIconsVisible) return false;
  IDrovikanEventSource* events = Events();
  if (PointInRect(ViewModeIconRect, x, y)) {
    if (events != nullptr) events->ToggleListPane();
    return true;
  }
  if (GetMapPaneOptions().ShowCloseWindowIcon && PointInRect(CloseIconRect, x, y)) {
    if (events == nullptr) return true;
    if (events->GetCurrentTabScreenCount() > 1) {
      events->CloseScreen(Link != nullptr ? Link->Tab : nullptr);
    } else if (events->IsFullScreen()) {
      if (GetFullScreenHooks().Close != nullptr) GetFullScreenHooks().Close();
    } else {
      events->SetViewModeList();
    }
    return true;
  }
  return false;
}

void CMapView::OnLButtonDown(int x, int y) {
  if (OverBalloon(x, y)) {
    if (!Balloon.Locked) Balloon.Main.OnLButtonDown(x, y);
    return;
  }
  if (OnTitleIconDown(x, y)) return;
  if (PanelShown()) {
    if (SE::CScreenElement* element = NavPanel.HitTest(x, y)) {
      NavPanel.Pressed = element;
      element->OnLButtonDown(x, y);
      return;
    }
  }
  Dragging = true;
  DragStartX = DragLastX = x;
  DragStartY = DragLastY = y;
  if (IDrovikanEventSource* events = Events()) events->SetMouseCapture(true);
  Capture = true;
  if (!OnlineMode) RouteHistoryDraw.SelectPointAt(x, y);
}

bool CMapView::OnPanelUp(int x, int y) {
  if (Dragging || !PanelShown()) return false;
  if (SE::CScreenElement* captured = NavPanel.Captured) {
    captured->OnLButtonUp(x, y);
    NavPanel.Pressed = nullptr;
    NavPanel.SetCapture(nullptr, false);
    return true;
  }
  SE::CScreenElement* element = NavPanel.HitTest(x, y);
  if (element == nullptr) return false;
  if (element == NavPanel.Pressed) element->OnLButtonUp(x, y);
  NavPanel.Pressed = nullptr;
  NavPanel.Captured = nullptr;
  return true;
}

void CMapView::EndDrag(int x, int y, bool click) {
  Dragging = false;
  IDrovikanEventSource* events = Events();
  if (Tool.Tool == MT_ZOOM_IN) {
    RECT box{};
    Screen.GetZoomBox(&box);
    Screen.ZoomToPixelRect(box, x, y, 1);
    HDC dc = events != nullptr ? events->GetDC() : nullptr;
    Screen.ClearZoomBox(dc);
    if (dc != nullptr) events->ReleaseDC(dc);
  } else if (Tool.Tool == MT_ZOOM_OUT) {
    RECT box{};
    Screen.GetZoomBox(&box);
    HDC dc = events != nullptr ? events->GetDC() : nullptr;
    Screen.ClearZoomBox(dc);
    if (dc != nullptr) events->ReleaseDC(dc);
    const bool hasBox = box.right - box.left > 0 && box.bottom - box.top > 0;
    const int cx = hasBox ? static_cast<int>((static_cast<long long>(box.left) + box.right) / 2) : x;
    const int cy = hasBox ? static_cast<int>((static_cast<long long>(box.top) + box.bottom) / 2) : y;
    Screen.ScaleViewAt(cx, cy, 2.0);
  } else if (click) {
    Screen.FireMapClickAt(x, y);
  }
  if (events != nullptr) events->SetMouseCapture(false);
  Capture = false;
}

void CMapView::OnClick(int x, int y) {
  if (Tool.Tool == MT_SHORTEST_PATH) {
    // A waypoint that cannot be stored is dropped; the pane is redrawn anyway.
    Road.AddPoint(Screen.XToLongitude(x), Screen.YToLatitude(y));
    Invalidate();
    return;
  }
  if (Tool.Tool == MT_MEASURE_DISTANCE) {
    // A point that cannot be stored empties the line; the pane is redrawn either way.
    Measure.AddPoint(Screen.XToLongitude(x), Screen.YToLatitude(y));
    RedrawPending = false;
    Invalidate();
  }
  if (Tool.Tool == MT_ADD_MAP_OBJECT) {
    // The editor's circle centre or next polygon point; it redraws the pane itself.
    const double lon = Screen.XToLongitude(x);
    const double lat = Screen.YToLatitude(y);
    if (Editor.GetMode() == MapObjectPopup::kModeCircle) {
      Editor.SetCenter(lon, lat, true);
    } else {
      Editor.AddPolygonPoint(lon, lat);
    }
    return;
  }
  const auto onlyText = [](int kind) { return kind == kBalloonEmpty || kind == kBalloonText; };
  const bool textBefore = onlyText(Balloon.Main.Kind);
  OpenBalloon(x, y);
  if (GetMapPaneOptions().GetAddressOnMapClick && textBefore && onlyText(Balloon.Main.Kind)) {
    MapObjects::GetSessionTables().SendAddrSearch(ViewId, Screen.XToLongitude(x), Screen.YToLatitude(y), 0, nullptr,
                                                  1);
  }
}

// The balloon of what lies under the press point: vehicles (or route-history points), else map
// objects.
void CMapView::OpenBalloon(int, int) {
  const bool hadRows = Balloon.Main.HasRows();
  auto* vehicles = Link != nullptr ? dynamic_cast<VehiclesOnMap*>(Link->Vehicles) : nullptr;
  int hits = 0;
  if (OnlineMode) {
    if (vehicles != nullptr) hits = Balloon.ShowVehicles(DragLastX, DragLastY, *vehicles);
  } else if (BalloonRouteHistory != nullptr) {
    hits = Balloon.ShowRouteHistoryPoints(DragLastX, DragLastY, *BalloonRouteHistory);
  }
  if (hits == 0) {
    hits = Balloon.ShowMapObjects(DragLastX, DragLastY, vehicles != nullptr ? vehicles->GetOneVehicleNode() : nullptr);
  }
  if (hits > 0 || hadRows) {
    RedrawPending = false;
    Invalidate();
  }
}

void CMapView::FollowWordSearch() {
  MapObjects::SessionTables& tables = MapObjects::GetSessionTables();
  MapObjects::AddrWordSearchResults& search = tables.WordSearch;
  if (search.Words.empty() || static_cast<int>(search.OwnerView) != ViewId) return;
  if (search.CentreX == Screen.CenterLon && search.CentreY == Screen.CenterLat) return;
  search.CentreX = Screen.CenterLon;
  search.CentreY = Screen.CenterLat;
  double tolerance = search.Tolerance;
  GeoRect bounds{};
  if (Screen.GetViewBounds(&bounds)) tolerance = std::min(kWordSearchMaxTolerance, bounds.east - bounds.west);
  const std::u16string words = search.Words;
  tables.SendAddrWordSearch(words.c_str(), search.MaxResults, Screen.CenterLon, Screen.CenterLat, tolerance,
                            search.Exact != 0, static_cast<std::int32_t>(search.Context), ViewId);
}

void CMapView::OnLButtonUp(int x, int y) {
  if (Balloon.Main.ButtonDown || OverBalloon(x, y)) Balloon.OnLButtonUp(x, y);
  if (OnPanelUp(x, y)) return;
  const bool click = std::abs(x - DragStartX) <= kClickTolerance && std::abs(y - DragStartY) <= kClickTolerance;
  if (Dragging) EndDrag(x, y, click);
  if (click) OnClick(x, y);
  FollowWordSearch();
}

void CMapView::OnLButtonDblClk(int x, int y) {
  if (IsZoomTool(Tool.Tool)) return;
  if (ViewModeIconsVisible && PointInRect(ViewModeIconRect, x, y)) {
    if (IDrovikanEventSource* events = Events()) events->ToggleListPane();
    return;
  }
  if (NavPanel.HitTest(x, y) != nullptr) return;
  Screen.ScaleViewAt(x, y, 0.5);
}

// ---- Middle button, moves, wheel, cursor ----------------------------------------------------

void CMapView::OnMButtonDown(int x, int y) {
  Panning = true;
  PanStartX = PanLastX = x;
  PanStartY = PanLastY = y;
  if (IDrovikanEventSource* events = Events()) events->SetMouseCapture(true);
  Capture = true;
}

void CMapView::OnMButtonUp(int, int) {
  if (IDrovikanEventSource* events = Events()) events->SetMouseCapture(false);
  Capture = false;
  Panning = false;
}

void CMapView::OnMouseMove(int x, int y) {
  if (Panning) {
    Screen.PanByPixels(PanLastX - x, y - PanLastY);
    Screen.NotifyZoomChange(false);
    PanLastX = x;
    PanLastY = y;
    return;
  }
  if (Balloon.Main.OnMouseMove(x, y, Events() != nullptr)) return;
  if (!Dragging && PanelShown() && NavPanel.OnMouseMove(x, y)) return;
  if (!Dragging) return;
  Tool.SetCursor(true);
  Balloon.CloseOnContextChange();
  if (IsZoomTool(Tool.Tool)) {
    IDrovikanEventSource* events = Events();
    HDC dc = events != nullptr ? events->GetDC() : nullptr;
    Screen.ClearZoomBox(dc);
    Screen.SetZoomBox(dc, DragLastX, DragLastY, x, y, Rect);
    if (dc != nullptr) events->ReleaseDC(dc);
    return;
  }
  Screen.PanByPixels(DragLastX - x, y - DragLastY);
  Screen.NotifyZoomChange(false);
  DragLastX = x;
  DragLastY = y;
}

void CMapView::OnMouseWheel(int x, int y, int notches) { Screen.ZoomAtPoint(x, y, notches); }

void CMapView::OnSetCursor(int x, int y) {
  if (OverBalloon(x, y)) {
    Balloon.Main.OnSetCursor(x, y);
    return;
  }
  const bool overIcon = ViewModeIconsVisible && (PointInRect(ViewModeIconRect, x, y) ||
                                                 (GetMapPaneOptions().ShowCloseWindowIcon && PointInRect(CloseIconRect, x, y)));
  if (overIcon || (PanelShown() && NavPanel.OnMouseMove(x, y))) {
    SetCursor(LoadCursorW(nullptr, IDC_HAND));
    return;
  }
  Tool.SetCursor(Dragging);
}

// ---- Drops ----------------------------------------------------------------------------------

void CMapView::OnDropAtPoint(int x, int y) {
  constexpr int kDropDistance = 20;
  constexpr int kDropMaxVehicles = 200;
  auto* vehicles = Link != nullptr ? dynamic_cast<VehiclesOnMap*>(Link->Vehicles) : nullptr;
  IDrovikanEventSource* events = Events();
  if (!OnlineMode || vehicles == nullptr || events == nullptr) return;
  CNode* hits[kDropMaxVehicles] = {};
  const int count = vehicles->GetVehiclesAtPoint(x, y, kDropDistance, hits, kDropMaxVehicles);
  if (count <= 0) return;
  std::u16string ids;
  for (int i = 0; i < count; ++i) {
    if (!ids.empty()) ids += u',';
    ids += hits[i]->VehicleId;
  }
  events->FireDragDropOnNode(ids.c_str(), count);
}

// ---- Keys -----------------------------------------------------------------------------------

bool CMapView::OnKeyDown(int virtualKey, int) {
  switch (virtualKey) {
    case kVkEscape:
      if (Tool.Tool == MT_DRAG) return false;
      Balloon.CloseOnContextChange();  // a tool change; the next paint shows both
      Tool.SetTool(MT_DRAG);
      return true;
    case kVkHome:
    case kVkMultiply: Screen.ZoomInitialScreen(); return true;
    case kVkLeft: Screen.MoveLeft(); return true;
    case kVkUp: Screen.MoveUp(); return true;
    case kVkRight: Screen.MoveRight(); return true;
    case kVkDown: Screen.MoveDown(); return true;
    case kVkAdd: Screen.ZoomStep(1); return true;
    case kVkSubtract: Screen.ZoomStep(-1); return true;
    default: return false;
  }
}
