// The screen's right click: the online list's column or item menu over the online list, the
// route-history list's menus over that list, the map pane's menu over the map. The online
// list's menu commands are run here.
#include "core/inisettings.h"
#include "mapobjects/sessionbinding.h"
#include "mapobjects/sessiontables.h"
#include "mappane/mapcontextmenu.h"
#include "session/vehicletables.h"
#include "ui/contextmenu.h"
#include "ui/routehistorylistview.h"
#include "ui/tabscreen.h"
#include "vehicledata/node.h"

namespace {

constexpr int kOneVehicle = 2;  // VEHICLES_ON_MAP IA_ONE_VEHICLE

bool Over(const IRectWnd* pane, int x, int y) { return pane != nullptr && pane->Visible && PointInRect(pane->Rect, x, y); }

void SelectedMapsOf(const MapScreen& screen, bool flags[kMapSourceCount]) {
  for (int i = 0; i < kMapSourceCount; ++i) flags[i] = screen.IsSlotSelected(i);
}

bool OpenPeriod(int command, const CNode& vehicle, const MapScreen& screen, IDrovikanEventSource* events) {
  const RouteHistoryPeriod* period = FindRouteHistoryPeriod(command);
  if (period == nullptr) return false;
  if (vehicle.VehicleId.empty() || events == nullptr) return true;
  bool flags[kMapSourceCount];
  SelectedMapsOf(screen, flags);
  OpenRouteHistoryForPeriod(*events, vehicle, *period, flags);
  return true;
}

// The online list's right click: the column menu over its header, the item menu elsewhere, and
// the chosen command run. Returns the command.
int OnlineListMenu(TabScreen& screen, OnlineListView& list, HWND owner, int x, int y) {
  IDrovikanEventSource* events = screen.Link().EventSource;
  list.HitTest(x, y);
  ContextMenu menu;
  if (list.HitKind == kListHitHeader) {
    const int command = menu.MenuOnlineListViewColumns(events != nullptr ? events->GetControlWindow() : owner,
                                                       POINT{x, y});
    const int column = ContextMenu::OnlineColumnOfCommand(command);
    if (column >= 0) {
      IniSettings& settings = GetIniSettings();
      BYTE& shown = settings.OnlineColumns[static_cast<std::size_t>(column)];
      shown = shown != 0 ? 0 : 1;
      settings.OnlineColumnsSetByHost[static_cast<std::size_t>(column)] = 1;
      list.Refresh();
    }
    return command;
  }
  NodeTable& nodes = GetVehicleTables().Nodes;
  const ListViewCell* cell = list.Table.GetCell(list.HitRow, list.HitColumn);
  const CNode* vehicle = cell != nullptr ? nodes.Get(cell->Parameter) : nullptr;
  const int command = menu.MenuListViewItem(owner, POINT{x, y}, vehicle, list.Alignment, screen.UserMenuItems(),
                                            kUserMenuItemCount, false, 0);
  if (command >= ListCommand::kAlignLeft && command <= ListCommand::kAlignBottom) {
    if (events != nullptr) events->SetListAlign(command - ListCommand::kAlignLeft + 1, 1);
    return command;
  }
  if (command == MapCommand::kShowInList) {
    if (auto* selection = dynamic_cast<VehiclesOnMap*>(screen.Link().Vehicles)) selection->ExportHtml();
    return command;
  }
  const int column = ContextMenu::OnlineColumnOfCommand(command);
  if (column >= 0) return command;  // only the column menu offers these
  if (vehicle == nullptr) return command;
  MapObjects::SessionTables& tables = MapObjects::GetSessionTables();
  const MapScreen& map = screen.MapPane().Screen;
  switch (command) {
    case MapCommand::kGetCurrentLocation: tables.SendGetCurrentLocation(vehicle->VehicleId.c_str()); break;
    case MapCommand::kMoveToStock: tables.SendU450(vehicle->VehicleId.c_str()); break;
    case MapCommand::kRemoveFromStock: tables.SendU451(vehicle->VehicleId.c_str()); break;
    case MapCommand::kShowInNewTab:
    case MapCommand::kShowInNewTile: {
      const int index = nodes.GetNodeIndex(vehicle->VehicleId.c_str());
      if (index < 0 || events == nullptr) break;
      bool flags[kMapSourceCount];
      SelectedMapsOf(map, flags);
      if (command == MapCommand::kShowInNewTab) {
        events->ShowNodeInNewScreen(kOneVehicle, index, 0, 0, map.Zoom, map.CenterLon, map.CenterLat, flags);
      } else {
        events->ShowNodeInCurrentTab(kOneVehicle, index, 0, 0, map.Zoom, map.CenterLon, map.CenterLat, flags);
      }
      break;
    }
    default: OpenPeriod(command, *vehicle, map, events); break;
  }
  return command;
}

}  // namespace

void TabScreen::ToggleStatusBar() {
  auto* bar = dynamic_cast<OnlineStatusBar*>(StatusBar());
  if (IsStatusBarShown()) {
    SetStatusBarShown(false);
    SetStatusPanes(false);
    Layout();
    return;
  }
  SetStatusBarShown(true);
  auto* list = dynamic_cast<OnlineListView*>(OnlineList());
  if (bar != nullptr && bar->NodeIndex() < 0 && list != nullptr) {
    for (int row : list->Table.Order) {
      if (!list->DecideRow(row)) continue;
      const ListViewCell* cell = list->Table.GetCell(row, 0);
      if (cell != nullptr && GetVehicleTables().Nodes.IsValid(cell->Parameter)) bar->SetNode(cell->Parameter);
      break;
    }
  }
  SetStatusPanes(true);
  Layout();
}

void TabScreen::OnContextMenu(int x, int y) {
  if (RouteHistoryListView* list = RouteHistoryListAt(x, y)) {
    list->OnContextMenu(Window, x, y);
    return;
  }
  IDrovikanEventSource* events = Link().EventSource;
  HWND owner = events != nullptr ? events->GetControlWindow() : Window;
  if (IsOnline() && Over(OnlineList(), x, y)) {
    auto* list = dynamic_cast<OnlineListView*>(OnlineList());
    const int command = list != nullptr ? OnlineListMenu(*this, *list, owner, x, y) : 0;
    if (command == ListCommand::kToggleStatusBar) ToggleStatusBar();
    return;
  }
  CMapView& map = MapPane();
  if (!map.Visible || !PointInRect(map.Rect, x, y)) return;
  map.OnContextMenu(x, y, UserMenuItems(), kUserMenuItemCount);
}
