// The shown-vehicle, list and screen members: which vehicles the current screen shows, fitting
// the map to them, the screen's view mode and the column switches of the lists and map labels.
// Every member answers S_OK; without a current screen (or tab container) it does nothing.
#include "control/drovikan.h"

#include "core/inisettings.h"
#include "mapobjects/sessionbinding.h"
#include "mapobjects/sessiontables.h"
#include "session/vehicletables.h"
#include "ui/tabmanager.h"
#include "platform/win/window.h"
#include "ui/tabscreen.h"
#include "vehicles/vehiclesonmap.h"

namespace {

bool IsTrue(VARIANT_BOOL value) { return value != VARIANT_FALSE; }
bool IsColumn(int column) { return column >= 0 && column < kColumnCount; }

// The caption of the container's current tab from the screen's selection (at most 199 units).
void UpdateTabCaption(TabManager* container, TabScreen& screen) {
  if (container == nullptr) return;
  WCHAR caption[kScreenCaptionCapacity] = {};
  screen.GetVehiclesCaption(caption, kScreenCaptionCapacity);
  container->SetTabCaption(container->CurrentTab(), caption);
}

// The screen a new selection goes to: the current screen when it is online, else the first screen
// of the first tab (*selectFirst set); null when there is none.
TabScreen* SelectionTarget(TabManager* container, TabScreen* current, bool* selectFirst) {
  *selectFirst = false;
  if (container == nullptr) return nullptr;
  if (current != nullptr && current->IsOnline()) return current;
  TabScreenList* first = container->Tab(0);
  TabScreen* screen = first != nullptr ? first->First() : nullptr;
  *selectFirst = screen != nullptr;
  return screen;
}

// Choosing vehicles shows every map object again: the ShowMapObjects list is released.
void ReleaseShownMapObjects() { MapObjects::GetSessionTables().Store.SetVisibleFromList(nullptr, 0); }

template <typename Change>
void ChangeSelection(TabManager* container, TabScreen* current, Change change) {
  bool selectFirst = false;
  TabScreen* target = SelectionTarget(container, current, &selectFirst);
  if (target == nullptr) return;
  change(target->Vehicles());
  if (selectFirst) container->SelectTab(0);
  UpdateTabCaption(container, *target);
}

}  // namespace

HRESULT CDrovikan::ShowVehicles(TypeLib::VEHICLES_ON_MAP kind, LONGLONG param1, LONG param2, LONG param3,
                                VARIANT_BOOL zoomToFit) {
  ChangeSelection(GetTabContainer(), CurrentScreen(), [&](VehiclesOnMap& vehicles) {
    ReleaseShownMapObjects();
    vehicles.ShowVehicles(kind, param1, param2, param3, IsTrue(zoomToFit));
  });
  return S_OK;
}

HRESULT CDrovikan::ShowNodes(BSTR groupType, BSTR groupName, BSTR nodes, VARIANT_BOOL zoomToFit) {
  ChangeSelection(GetTabContainer(), CurrentScreen(), [&](VehiclesOnMap& vehicles) {
    vehicles.ShowNodes(groupType, groupName, nodes, IsTrue(zoomToFit));
  });
  return S_OK;
}

HRESULT CDrovikan::ShowVTGroup(LONGLONG itemId) {
  for (const VehicleTree& tree : GetVehicleTables().Trees) {
    if (tree.RootId <= 0) continue;
    for (const VehicleTreeEntry& entry : tree.Entries) {
      if (entry.Id == itemId) return ShowVehicles(TypeLib::IA_VEHICLE_TREE, tree.RootId, entry.LeftBound, entry.RightBound, VARIANT_TRUE);
    }
  }
  return ZoomInitialScreen();
}

HRESULT CDrovikan::ZoomToFit() {
  TabScreen* screen = CurrentScreen();
  if (screen == nullptr) return S_OK;
  screen->GetMapScreen().PendingDefaultView = false;
  if (screen->IsOnline()) {
    const int first = screen->Vehicles().ZoomToFit();
    EventSource()->FireDisplayPLOGForNode(first);
  } else {
    screen->MapPane().RouteHistoryDraw.ZoomToFit();
  }
  return S_OK;
}

HRESULT CDrovikan::AddToShowVehicles(TypeLib::VEHICLES_ON_MAP kind, LONG node, LONGLONG rootId, LONG lft, LONG rgt,
                                     TypeLib::VEHICLES_ON_MAP subgroup, VARIANT_BOOL zoomToFit) {
  TabScreen* screen = CurrentScreen();
  if (screen == nullptr) return S_OK;
  ReleaseShownMapObjects();
  VehiclesOnMap& vehicles = screen->Vehicles();
  vehicles.AddEntry(kind, node, rootId, lft, rgt);
  vehicles.SetSubgroup(subgroup);
  vehicles.Update(IsTrue(zoomToFit));
  UpdateTabCaption(GetTabContainer(), *screen);
  return S_OK;
}

HRESULT CDrovikan::RemoveFromShowVehicles(TypeLib::VEHICLES_ON_MAP kind, LONG node, LONGLONG rootId, LONG lft, LONG rgt,
                                          TypeLib::VEHICLES_ON_MAP, VARIANT_BOOL zoomToFit) {
  TabScreen* screen = CurrentScreen();
  if (screen == nullptr) return S_OK;
  screen->Vehicles().RemoveEntry(kind, node, rootId, lft, rgt);
  screen->Vehicles().Update(IsTrue(zoomToFit));
  UpdateTabCaption(GetTabContainer(), *screen);
  return S_OK;
}

HRESULT CDrovikan::AddGroupToShowVehicles(LONGLONG groupId, TypeLib::VEHICLES_ON_MAP subgroup, VARIANT_BOOL zoomToFit) {
  TabScreen* screen = CurrentScreen();
  if (screen == nullptr) return S_OK;
  screen->Vehicles().AddGroup(groupId, subgroup);
  screen->Vehicles().Update(IsTrue(zoomToFit));
  UpdateTabCaption(GetTabContainer(), *screen);
  return S_OK;
}

HRESULT CDrovikan::get_VehiclesOnMap(TypeLib::VEHICLES_ON_MAP* value) {
  if (value == nullptr) return S_OK;
  *value = TypeLib::IA_NO_VEHICLE;
  TabScreen* screen = CurrentScreen();
  if (screen == nullptr || !screen->IsOnline()) return S_OK;
  std::int32_t kind = 0;
  screen->Vehicles().GetCriteria(&kind, nullptr, nullptr, nullptr);
  *value = static_cast<TypeLib::VEHICLES_ON_MAP>(kind);
  return S_OK;
}

HRESULT CDrovikan::get_VehiclesOnMapSubGroup(TypeLib::VEHICLES_ON_MAP* value) {
  if (value == nullptr) return S_OK;
  *value = TypeLib::IA_NO_VEHICLE;
  if (TabScreen* screen = CurrentScreen()) *value = static_cast<TypeLib::VEHICLES_ON_MAP>(screen->Vehicles().GetSubgroup());
  return S_OK;
}

HRESULT CDrovikan::SetVehiclesOnMapSubGroup(TypeLib::VEHICLES_ON_MAP subgroup, VARIANT_BOOL zoomToFit) {
  TabScreen* screen = CurrentScreen();
  if (screen == nullptr) return S_OK;
  screen->Vehicles().SetSubgroup(subgroup);
  screen->Vehicles().Update(IsTrue(zoomToFit));
  UpdateTabCaption(GetTabContainer(), *screen);
  return S_OK;
}

HRESULT CDrovikan::get_ViewMode(TypeLib::VIEW_MODE* value) {
  if (value == nullptr) return S_OK;
  if (TabScreen* screen = CurrentScreen()) *value = static_cast<TypeLib::VIEW_MODE>(screen->GetViewMode());
  return S_OK;
}

HRESULT CDrovikan::put_ViewMode(TypeLib::VIEW_MODE mode) {
  TabScreen* screen = CurrentScreen();
  if (screen == nullptr) return S_OK;
  screen->SetViewMode(mode);
  // The list alone takes the keys: the control window gets the keyboard focus.
  if (mode == kViewModeList) {
    if (HWND window = GetControlWindow()) SetFocus(window);
  }
  return S_OK;
}

HRESULT CDrovikan::ShowOnlineListViewColumn(TypeLib::COLUMN column, VARIANT_BOOL visible) {
  if (CurrentScreen() == nullptr || !IsColumn(column)) return S_OK;
  IniSettings& settings = GetIniSettings();
  settings.OnlineColumnsSetByHost[static_cast<std::size_t>(column)] = 1;
  settings.OnlineColumns[static_cast<std::size_t>(column)] = IsTrue(visible) ? 1 : 0;
  return S_OK;
}

HRESULT CDrovikan::ShowRouteHistoryListViewColumn(TypeLib::COLUMN column, VARIANT_BOOL visible) {
  if (CurrentScreen() == nullptr || !IsColumn(column)) return S_OK;
  IniSettings& settings = GetIniSettings();
  settings.RHListColumnsSetByHost[static_cast<std::size_t>(column)] = 1;
  settings.RHListColumns[static_cast<std::size_t>(column)] = IsTrue(visible) ? 1 : 0;
  CurrentScreen()->RouteHistoryListPane().ShowColumn(column, IsTrue(visible));
  return S_OK;
}

HRESULT CDrovikan::ShowOnlineVehicleLabel(TypeLib::COLUMN column, VARIANT_BOOL visible) {
  TabScreen* screen = CurrentScreen();
  if (screen == nullptr || !IsColumn(column)) return S_OK;
  IniSettings& settings = GetIniSettings();
  settings.MapLabelColumnsSetByHost[static_cast<std::size_t>(column)] = 1;
  settings.MapLabelColumns[static_cast<std::size_t>(column)] = IsTrue(visible) ? 1 : 0;
  screen->MapPane().Invalidate();
  return S_OK;
}

HRESULT CDrovikan::RefreshOnlineListView() {
  if (TabScreen* screen = CurrentScreen()) screen->OnlineListPane().Refresh();
  return S_OK;
}

// The wheel handler at once, as a WM_MOUSEWHEEL with Delta in the high word (no key flags) and the
// screen point as two 16-bit values.
HRESULT CDrovikan::MouseWheel(LONG screenX, LONG screenY, LONG delta) {
  OnMouseWheel(MAKEWPARAM(0, static_cast<int>(delta)), MAKELPARAM(static_cast<int>(screenX), static_cast<int>(screenY)));
  return S_OK;
}

HRESULT CDrovikan::IsOnlineListViewColumnVisible(TypeLib::COLUMN column, VARIANT_BOOL* value) {
  if (value != nullptr) {
    *value = IsColumn(column) && GetIniSettings().OnlineColumns[static_cast<std::size_t>(column)] != 0 ? VARIANT_TRUE
                                                                                                       : VARIANT_FALSE;
  }
  return S_OK;
}

HRESULT CDrovikan::IsRouteHistoryListViewColumnVisible(TypeLib::COLUMN column, VARIANT_BOOL* value) {
  if (value != nullptr) {
    *value = IsColumn(column) && GetIniSettings().RHListColumns[static_cast<std::size_t>(column)] != 0 ? VARIANT_TRUE
                                                                                                       : VARIANT_FALSE;
  }
  return S_OK;
}

HRESULT CDrovikan::IsOnlineVehicleLabelVisible(TypeLib::COLUMN column, VARIANT_BOOL* value) {
  if (value != nullptr) {
    *value = IsColumn(column) && GetIniSettings().MapLabelColumns[static_cast<std::size_t>(column)] != 0
                 ? VARIANT_TRUE
                 : VARIANT_FALSE;
  }
  return S_OK;
}
