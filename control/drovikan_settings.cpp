// The settings switchboard of the control: the keyed members SetBooleanValue/GetBooleanValue,
// SetIntegerValue/GetIntegerValue, SetStringValue/GetStringValue, SetCommandValue,
// GetDoubleValue and SetUIOption/GetUIOption, and the option properties that share the
// process-wide settings the server's user options set (units, coordinate format, durations,
// map-object zoom limit, battery level). Each key names a setting that lives in the process-wide
// settings, in this control, or in the current screen; values nobody keeps are ignored by set
// and read as FALSE, 0 or NULL. Every member returns S_OK. UI thread only.
#include <cstring>
#include <functional>
#include <memory>
#include <new>

#include "control/drovikan.h"
#include "control/drovikanswitches.h"
#include "mappane/mappaneoptions.h"
#include "control/memberconventions.h"
#include "core/boundedtext.h"
#include "core/global.h"
#include "core/inisettings.h"
#include "core/pathmanager.h"
#include "core/texttable.h"
#include "core/units.h"
#include "map/mapmanager.h"
#include "map/tilerequests.h"
#include "map/useroptions.h"
#include "mapobjects/roadroute.h"
#include "mapobjects/sessionbinding.h"
#include "mapobjects/sessiontables.h"
#include "mappane/mapview.h"
#include "session/connection.h"
#include "session/idrovikaneventsource.h"
#include "session/vehicletables.h"
#include "ui/tabmanager.h"
#include "vehicles/vehicledrawsettings.h"
#include "ui/tabscreen.h"
#include "vehicledata/node.h"
#include "vehicledata/packettypes.h"

namespace {

using namespace TypeLib;

// Numeric keys from the host's type library are mapped to the places where the settings live,
// together with the side effects a change needs, such as a redraw, rebuilt texts or a closed push
// connection. The Boolean, integer and string families have separate write and read switches, so a
// key present in just one of them can only be written or only be read. Boolean reads pass through
// ReadBooleanValue, which answers for this control and its screens, and then
// ReadSharedBooleanValue, which covers shared settings and user rights. Unit setters store the
// unit first and then bring the vehicles' ready-made texts and the lists into line.
constexpr int kMinBundleTiles = 1;
constexpr int kMaxBundleTiles = 30;
constexpr int kMaxBundleMargin = 256;
constexpr int kMaxBatteryLevel = 100;
constexpr int kRawPacketPostLength = 1000;
constexpr int kDeviceIdLength = 50;

// Both bounds are inclusive, and low must not exceed high: Clamp(0, 1, 30) gives 1 and Clamp(45,
// 1, 30) gives 30.
int Clamp(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

// The field of the rights packet C532 whose "1" grants the right of a BOOLEAN_VALUE, or 0.
int RightField(int value) {
  // The cases listed one by one are those whose field number does not follow from the key by the
  // subtractions below. The result 0 can mean "not a right" because the field numbers used here
  // begin at 1.
  switch (value) {
    case BV_USERRIGHT_TRACK_VEHICLES: return 1;
    case BV_USERRIGHT_TAKE_REPORT: return 2;
    case BV_USERRIGHT_ROUTE_HISTORY: return 3;
    case BV_USERRIGHT_DEFINE_MAP_OBJECT: return 5;
    case BV_USERRIGHT_DEFINE_LICENSE_PLATE: return 27;
    case BV_USERRIGHT_DEFINE_DRIVER: return 28;
    case BV_USERRIGHT_DEFINE_CREW: return 29;
    case BV_USERRIGHT_DEFINE_NODE_MAPPINGS: return 30;
    case BV_USERRIGHT_DEFINE_VEHICLE_TREE: return 31;
    case BV_USERRIGHT_GET_CURRENT_LOCATION: return 32;
    case BV_USERRIGHT_GET_CURRENT_TEMPERATURE: return 33;
    case BV_USERRIGHT_CHANGE_USER_OPTIONS: return 34;
    case BV_USERRIGHT_CHANGE_VEHICLE_ICONS: return 35;
    case BV_USERRIGHT_DEFINE_NODE_PROGRAM_TEMPLATE: return 36;
    case BV_SERVER_PASSWORD_SUPPORT: return 37;
    case BV_SERVER_SHORTEST_PATH_SUPPORT: return 38;
    case BV_USERRIGHT_MOVE_NODES_TO_STOCK: return 39;
    case BV_USERRIGHT_BUZZER_SC_PROGRAM: return 40;
    case BV_USERRIGHT_REGION_ALARM_FILTER: return 41;
    case BV_USERRIGHT_DEFINE_USER: return 42;
    case BV_USERRIGHT_ALL_NODES: return 43;
    case BV_USERRIGHT_SHOW_UI_ONESECOND_PERIODIC_INTERVAL: return 44;
    case BV_USERRIGHT_GENERIC_ADMIN_RIGHT: return 45;
    case BV_USERRIGHT_PROGRAM_REGION_SCHEDULE: return 46;
    default: break;
  }
  // 13..16 are fields 6..9, 17 is field 10, 18..30 are fields 12..24, 31 and 32 fields 25, 26.
  if (value >= BV_USERRIGHT_PHONE_CALL_INITIATED_BY_BUTTON_IN_VEHICLE && value <= BV_USERRIGHT_TURN_OFF_DEVICE) {
    // Key 13 gives field 6 and key 17 gives field 10. The next range subtracts one less, so key 18
    // gives field 12; field 11 belongs to no key of this function.
    return value - 7;
  }
  // Both range tests depend on the enumerators staying consecutive. A new value inserted among
  // them would move the later keys to the wrong fields without any compile error.
  if (value >= BV_USERRIGHT_PROGRAM_PERIODIC && value <= BV_USERRIGHT_DEFINE_ROUTE) return value - 6;
  return 0;
}

// A byte number outside the table, negative ones included, counts as a right that is not granted,
// so callers can pass the result of UserRightByteOfField without testing it.
bool HasRightByte(int byte) { return byte >= 0 && byte < kUserRightCount && GetUserRights()[byte] != 0; }

// Any of the vehicle-programming rights (values 13 to 16 and 18 to 30).
bool HasAnyProgrammingRight() {
  for (int value = BV_USERRIGHT_PHONE_CALL_INITIATED_BY_BUTTON_IN_VEHICLE; value <= BV_USERRIGHT_PROGRAM_ODOMETER;
       ++value) {
    // This key lies in the middle of the numeric range but is no programming right; holding it
    // alone must not make the generic right read as TRUE.
    if (value == BV_USERRIGHT_TURN_OFF_DEVICE) continue;
    // Two mappings follow each other: from the key to the packet field, then from the field to its
    // byte in the rights table.
    if (HasRightByte(UserRightByteOfField(RightField(value)))) return true;
  }
  return false;
}

// Rebuilds the distance texts of every vehicle and of each of its reports.
void RebuildDistanceTexts(int unit) {
  // The nodes and reports keep finished texts, so a new unit shows only after each text has been
  // formatted again.
  NodeTable& nodes = GetVehicleTables().Nodes;
  for (int i = 0; i < nodes.Count(); ++i) {
    CNode* node = nodes.Get(i);
    node->FormatDailyDistance(unit);
    node->State.LatestReport.FormatOdometer(unit);
    for (auto& report : node->State.PerType) {
      // The slots per packet type can be empty, hence the test; the latest report is a plain
      // member and always there.
      if (report) report->FormatOdometer(unit);
    }
  }
}

// The packet's value text is rebuilt along with the speed, using the decimals and the value kind
// of its packet type.
void RebuildSpeedTexts(CPLOG& report) {
  report.FormatSpeed();
  const PacketTypeRow* row = PacketTypeTable::GetRow(report.PacketType);
  // A report whose type has no row, or lies outside 0 to kPacketTypeCount - 1, gets a new speed
  // text but keeps its old value text.
  if (row == nullptr || report.PacketType < 0 || report.PacketType >= kPacketTypeCount) return;
  FormatPacketValue(report.PacketValueText, kPacketValueTextCapacity, report.PacketValue, row->Decimals,
                    row->ValueKind);
}

// Takes no unit, unlike RebuildDistanceTexts, because FormatSpeed has no parameter for one. The
// new unit must therefore already be in CG::Units when this runs.
void RebuildAllSpeedTexts() {
  NodeTable& nodes = GetVehicleTables().Nodes;
  for (int i = 0; i < nodes.Count(); ++i) {
    CNode* node = nodes.Get(i);
    RebuildSpeedTexts(node->State.LatestReport);
    for (auto& report : node->State.PerType) {
      if (report) RebuildSpeedTexts(*report);
    }
  }
}

// The custom data folders: a differing text marks the tree out of date and closes the push
// connection, so the session reconnects with the new folders.
void SetCustomFolder(const WCHAR* text, PathFolder folder) {
  PathManager& paths = GetPathManager();
  bool changed = false;
  if (text != nullptr) {
    // Folders are worked out on demand. While the tree is marked dirty GetFolder could still give
    // an outdated path, so the paths are built before the comparison.
    if (paths.IsDirty()) paths.BuildPaths();
    changed = paths.GetFolder(folder) != std::u16string(text);
    if (changed) paths.MarkDirty();
  }
  if (folder == PathFolder::Maps) {
    paths.SetMapsFolder(text);
  } else {
    paths.SetBaseFolder(text);
  }
  // Closed after the folder has been stored, so a reconnect finds the new one. Setting the same
  // folder again costs no reconnect, and a null text is passed on to the setter without counting
  // as a change.
  if (CConnection* connection = GetConnection(); connection != nullptr && changed) connection->CloseOnlineConnection();
}

// A raw request: a four-character code, alone or followed by "," or CR and its fields.
void SendRawPacket(const WCHAR* text, int screenId) {
  const int length = WcsLenSafe(text);
  // "U497" alone and "U497,A" pass these two tests; "U49" is too short, and "U4970" has neither a
  // comma nor a CR after its fourth character.
  if (length < 4) return;
  if (length > 4 && text[4] != u',' && text[4] != u'\r') return;
  CConnection* connection = GetConnection();
  if (connection == nullptr) return;
  // UTF-8 needs at most 3 bytes per UTF-16 unit: sized for the worst case, nothing is cut.
  const std::size_t capacity = static_cast<std::size_t>(length) * 3 + 1;
  std::unique_ptr<char[]> utf8(new (std::nothrow) char[capacity]);
  if (!utf8) return;
  // A negative result means the conversion failed, and nothing is sent.
  if (WideToUtf8(utf8.get(), static_cast<int>(capacity), text) < 0) return;
  // The POST threshold is compared with the UTF-16 length of the text, not with the bytes sent:
  // 1000 units stay below it, 1001 exceed it.
  connection->SendPacket(utf8.get(), Session::kKindRawPacket, screenId, 0, nullptr, length > kRawPacketPostLength,
                         false);
}

// A routing-service address, parsed with the application server's host and port as defaults; the
// previous address of that kind goes, and one that does not parse leaves the service without one.
void SetRoutingUrl(bool fastest, const WCHAR* url) {
  MapObjects::RoutingServices& services = MapObjects::GetRoutingServices();
  ParsedUrl& target = fastest ? services.Fastest : services.Shortest;
  bool& has = fastest ? services.HasFastest : services.HasShortest;
  // The service is switched off and its old address cleared before url is looked at, so a null or
  // empty url is the way to remove a service.
  has = false;
  target = ParsedUrl{};
  if (url == nullptr || url[0] == 0) return;
  const CConnection* connection = GetConnection();
  const WCHAR* host = connection != nullptr ? connection->GetServerHost() : nullptr;
  const int port = connection != nullptr ? connection->get_ServerPort() : 0;
  // Parsing alone is not enough: an address that ends up without a host, as can happen when there
  // is no connection to supply the default, leaves the service off.
  has = target.Parse(url, host, port) && target.host[0] != 0;
}

}  // namespace

DrovikanSwitches& GetDrovikanSwitches() {
  // A function-local static, created on the first call and shared by every control in the process,
  // so a switch set through one control is seen by all.
  static DrovikanSwitches switches;
  return switches;
}

// ---- BOOLEAN_VALUE ------------------------------------------------------------------------

void CDrovikan::ApplyBooleanValue(int value, bool on) {
  DrovikanSwitches& switches = GetDrovikanSwitches();
  ReportSwitches& reports = GetVehicleTables().Switches;
  // Can be null. The cases that use it test for that, so their values are lost without a
  // connection, while the other cases still store theirs.
  CConnection* connection = GetConnection();
  switch (value) {
    case BV_NAVIGATION_BAR:
      GetIniSettings().NavigationBar = on ? 1 : 0;
      // The setting is shared, but only this control's event source is asked to repaint.
      if (IDrovikanEventSource* source = OwnEventSource()) source->InvalidateRect(nullptr);
      break;
    case BV_PROGRESS_BAR: progressBar_ = on; break;
    case BV_ALARM_SOUND: GetIniSettings().AlarmSound = on ? 1 : 0; break;
    // Writes into the rights table itself, at the byte ReadSharedBooleanValue tests for the same
    // key. The BV_USERRIGHT keys have no case in this switch, so the host can read those rights
    // but not set them.
    case BV_UI_ENABLE_DEVICES_IN_STOCK: GetUserRights()[kDevicesInStockByte] = on ? 1 : 0; break;
    case BV_PLOG_EVENT_FILTER_MARK: reports.FilterMark = on; break;
    case BV_PLOG_EVENT_FILTER_NULL: reports.FilterNull = on; break;
    case BV_SHOW_VEHICLES_IN_NEW_WINDOW_SUPPORT: switches.ShowVehiclesInNewWindowSupport = on; break;
    case BV_FULL_SCREEN: fullScreen_ = on; break;
    case BV_LARGE_ICONS: GetMapPaneOptions().LargeIcons = on; break;
    case BV_SHOW_CLOSE_WINDOW_ICON: GetMapPaneOptions().ShowCloseWindowIcon = on; break;
    case BV_GET_ADDRESS_ON_MAP_CLICK: GetMapPaneOptions().GetAddressOnMapClick = on; break;
    case BV_SHOW_ROUTEHISTORY_FILTER_MENU: switches.ShowRouteHistoryFilterMenu = on; break;
    case BV_ROUTEHISTORY_LARGE_ICON: RouteHistory::GetDrawingSwitches().LargeIcon = on; break;
    case BV_SHOW_SHORTEST_PATH_MENU_ITEM: switches.ShowShortestPathMenuItem = on; break;
    case BV_SHOW_FASTEST_PATH_MENU_ITEM: switches.ShowFastestPathMenuItem = on; break;
    case BV_SHOW_ROUTE_HISTORY_ALARM_ICONS: GetIniSettings().RHAlarmIcons = on ? 1 : 0; break;
    case BV_SHOW_MAP_OBJECTS: GetIniSettings().ShowBuildingRegion = on ? 1 : 0; break;
    case BV_BLOCKING_DOWNLOAD:
      if (connection != nullptr) connection->SetBlockingDownload(on);
      break;
    case BV_SHOW_ZOOM_LEVEL_ON_MAP: GetMapPaneOptions().ShowZoomLevelOnMap = on; break;
    case BV_SHOW_POPUP_ALARM_WINDOWS: reports.ShowPopupAlarmWindows = on; break;
    case BV_VEHICLE_CLUSTERING: GetVehicleDrawSettings().Clustering = on; break;
    case BV_SHOW_MENU_ITEM_RH_NO_FILTER:
      // Switch 0 is the item without a filter and switch 1 the one for stopping;
      // ReadSharedBooleanValue uses the same two numbers.
      if (connection != nullptr) connection->SetRouteHistoryMenuSwitch(0, on);
      break;
    case BV_SHOW_MENU_ITEM_RH_FILTER_STOPPING:
      if (connection != nullptr) connection->SetRouteHistoryMenuSwitch(1, on);
      break;
    case BV_ENABLE_RADIO_STATUS: reports.EnableRadioStatus = on; break;
    case BV_SHOW_IN_NEW_WINDOW_MENU_ITEM:
      // The flag lives in each map pane, so this reaches the screens that exist now; a screen
      // opened later does not get its value from here. The same holds for the next two keys.
      ForEachScreen([on](TabScreen& screen) { screen.MapPane().ShowNewWindowItem = on; });
      break;
    case BV_SHOW_FULL_SCREEN_MENU_ITEM:
      ForEachScreen([on](TabScreen& screen) { screen.MapPane().ShowFullScreenItem = on; });
      break;
    case BV_VIEW_MODE_ICONS_VISIBLE:
      ForEachScreen([on](TabScreen& screen) { screen.MapPane().ViewModeIconsVisible = on; });
      break;
    case BV_DRAG_DROP:
      // The wish is remembered as well as acted on at once. Registering or revoking runs on every
      // call, also when the value has not changed, so both functions have to bear being called
      // twice in a row.
      dropWanted_ = on;
      if (on) {
        RegisterDropTarget();
      } else {
        RevokeDropTarget();
      }
      break;
    case BV_SET_FOCUS: SetControlFocus(on); break;
    default: break;
  }
  // Large icons have two homes: the pane option set in the switch above, and the tab container,
  // which has to be told separately when there is one.
  if (value == BV_LARGE_ICONS) {
    if (TabManager* container = GetTabContainer()) container->SetLargeIcons(on);
  }
}

// Uses no control or screen, so it answers only for shared state and for the connection. A key
// without a case is tried as a user right; one that is not a right either gives false.
bool ReadSharedBooleanValue(int value) {
  const DrovikanSwitches& switches = GetDrovikanSwitches();
  const ReportSwitches& reports = GetVehicleTables().Switches;
  const CConnection* connection = GetConnection();
  switch (value) {
    case BV_NAVIGATION_BAR: return GetIniSettings().NavigationBar != 0;
    case BV_ALARM_SOUND: return GetIniSettings().AlarmSound != 0;
    case BV_UI_ENABLE_DEVICES_IN_STOCK: return HasRightByte(kDevicesInStockByte);
    // No single field stands for this key: it is true as soon as one of the programming rights is
    // held.
    case BV_USERRIGHT_PROGRAM_VEHICLES_GENERIC: return HasAnyProgrammingRight();
    case BV_USERRIGHT_DEFINE_SERVICE_NO: return HasRightByte(kServiceNumberRightByte);
    case BV_PLOG_EVENT_FILTER_MARK: return reports.FilterMark;
    case BV_PLOG_EVENT_FILTER_NULL: return reports.FilterNull;
    case BV_SHOW_VEHICLES_IN_NEW_WINDOW_SUPPORT: return switches.ShowVehiclesInNewWindowSupport;
    case BV_SHOW_CLOSE_WINDOW_ICON: return GetMapPaneOptions().ShowCloseWindowIcon;
    case BV_GET_ADDRESS_ON_MAP_CLICK: return GetMapPaneOptions().GetAddressOnMapClick;
    case BV_SHOW_ROUTEHISTORY_FILTER_MENU: return switches.ShowRouteHistoryFilterMenu;
    case BV_ROUTEHISTORY_LARGE_ICON: return RouteHistory::GetDrawingSwitches().LargeIcon;
    case BV_SHOW_SHORTEST_PATH_MENU_ITEM: return switches.ShowShortestPathMenuItem;
    case BV_SHOW_FASTEST_PATH_MENU_ITEM: return switches.ShowFastestPathMenuItem;
    case BV_SHOW_ROUTE_HISTORY_ALARM_ICONS: return GetIniSettings().RHAlarmIcons != 0;
    case BV_SHOW_MAP_OBJECTS: return GetIniSettings().ShowBuildingRegion != 0;
    case BV_BLOCKING_DOWNLOAD: return connection != nullptr && connection->IsBlockingDownload();
    case BV_SHOW_ZOOM_LEVEL_ON_MAP: return GetMapPaneOptions().ShowZoomLevelOnMap;
    case BV_SHOW_POPUP_ALARM_WINDOWS: return reports.ShowPopupAlarmWindows;
    case BV_VEHICLE_CLUSTERING: return GetVehicleDrawSettings().Clustering;
    case BV_SHOW_MENU_ITEM_RH_NO_FILTER: return connection != nullptr && connection->GetRouteHistoryMenuSwitch(0);
    case BV_SHOW_MENU_ITEM_RH_FILTER_STOPPING:
      return connection != nullptr && connection->GetRouteHistoryMenuSwitch(1);
    case BV_ENABLE_RADIO_STATUS: return reports.EnableRadioStatus;
    default: break;
  }
  const int field = RightField(value);
  // Field 0 is sorted out first, so an unknown key never reaches the field-to-byte mapping.
  return field != 0 && HasRightByte(UserRightByteOfField(field));
}

// For the two menu items set on all screens the current screen speaks for the rest, and without
// one the answer is false. Keys not handled here go on to ReadSharedBooleanValue.
bool CDrovikan::ReadBooleanValue(int value) {
  switch (value) {
    case BV_PROGRESS_BAR: return progressBar_;
    case BV_USER_HAS_EMAIL_ADDR: return HasEmailAddress();
    case BV_FULL_SCREEN: return fullScreen_;
    case BV_SHOW_IN_NEW_WINDOW_MENU_ITEM: {
      TabScreen* screen = CurrentScreen();
      return screen != nullptr && screen->MapPane().ShowNewWindowItem;
    }
    case BV_SHOW_FULL_SCREEN_MENU_ITEM: {
      TabScreen* screen = CurrentScreen();
      return screen != nullptr && screen->MapPane().ShowFullScreenItem;
    }
    case BV_VIEW_MODE_ICONS_VISIBLE: {
      // The first screen's flag of each tab; the last tab with a screen decides.
      bool visible = false;
      if (TabManager* container = GetTabContainer()) {
        for (int i = 0; i < container->Count(); ++i) {
          // A tab without screens leaves the result as it was: first screens with true, then none,
          // then false give false.
          if (TabScreen* first = container->Tab(i)->First()) visible = first->MapPane().ViewModeIconsVisible;
        }
      }
      return visible;
    }
    default: return ReadSharedBooleanValue(value);
  }
}

HRESULT CDrovikan::SetBooleanValue(TypeLib::BOOLEAN_VALUE nType, VARIANT_BOOL bValue) {
  // IsTrue turns the COM value into a bool here, so ApplyBooleanValue and everything behind it
  // never deal with VARIANT_TRUE, which is -1.
  ApplyBooleanValue(nType, Members::IsTrue(bValue));
  return S_OK;
}

HRESULT CDrovikan::GetBooleanValue(TypeLib::BOOLEAN_VALUE nType, VARIANT_BOOL* pVal) {
  if (pVal == nullptr) return S_OK;
  *pVal = VARIANT_FALSE;
  *pVal = Members::ToVariantBool(ReadBooleanValue(nType));
  return S_OK;
}

// ---- INTEGER_VALUE ------------------------------------------------------------------------

HRESULT CDrovikan::SetIntegerValue(TypeLib::INTEGER_VALUE nType, LONG nValue) {
  DrovikanSwitches& switches = GetDrovikanSwitches();
  switch (nType) {
    case IV_OSRM_COORDINATE_RESOLUTION: MapObjects::GetSessionTables().RoadRoutePrecision = nValue; break;
    case IV_CLUSTER_START_ZOOM: GetVehicleDrawSettings().ClusterStartZoom = nValue; break;
    case IV_CLUSTER_ALGORITHM:
      GetVehicleDrawSettings().ClusterAlgorithm = nValue;
      // A new algorithm asks for a redraw of all screens at once; the start zoom above is stored
      // without one.
      if (CConnection* connection = GetConnection()) connection->RedrawAllScreens();
      break;
    case IV_SPEED_PRECISION: CG::Units.speedPrecision = nValue; break;
    // Tile counts out of range are pulled to the nearest limit rather than refused: 0 becomes 1
    // and 50 becomes 30. The host can read the resulting value back under the same key.
    case IV_BBOX_TILE_X_COUNT: SetBundleColumns(Clamp(nValue, kMinBundleTiles, kMaxBundleTiles)); break;
    case IV_BBOX_TILE_Y_COUNT: SetBundleRows(Clamp(nValue, kMinBundleTiles, kMaxBundleTiles)); break;
    // Unlike the tile counts, the margin may be 0; negative values become 0, and anything above
    // 256 becomes 256.
    case IV_BBOX_MORE_PIXELS: SetBundleMargin(Clamp(nValue, 0, kMaxBundleMargin)); break;
    case IV_RADIO_EMERGENCY_STATUS: switches.RadioEmergencyStatus = nValue; break;
    default: break;
  }
  return S_OK;
}

HRESULT CDrovikan::GetIntegerValue(TypeLib::INTEGER_VALUE nType, LONG* pVal) {
  if (pVal == nullptr) return S_OK;
  const DrovikanSwitches& switches = GetDrovikanSwitches();
  switch (nType) {
    // Can only be read, and gives -1 when the control has no event source.
    case IV_CONTEXT_ID: *pVal = CurrentScreenId(); break;
    case IV_OSRM_COORDINATE_RESOLUTION: *pVal = MapObjects::GetSessionTables().RoadRoutePrecision; break;
    case IV_CLUSTER_START_ZOOM: *pVal = GetVehicleDrawSettings().ClusterStartZoom; break;
    case IV_CLUSTER_ALGORITHM: *pVal = GetVehicleDrawSettings().ClusterAlgorithm; break;
    case IV_SPEED_PRECISION: *pVal = CG::Units.speedPrecision; break;
    case IV_BBOX_TILE_X_COUNT: *pVal = GetBundleSettings().columns; break;
    case IV_BBOX_TILE_Y_COUNT: *pVal = GetBundleSettings().rows; break;
    case IV_BBOX_MORE_PIXELS: *pVal = GetBundleSettings().margin; break;
    case IV_RADIO_EMERGENCY_STATUS: *pVal = switches.RadioEmergencyStatus; break;
    case IV_INITIAL_ZOOM_IN_METERS: *pVal = GetMapManager().Initial().WidthMeters; break;
    // The zoom level and the map size are the current screen's; without one the value stays.
    case IV_CURRENT_ZOOM_LEVEL:
      if (const CMapView* view = CurrentMapView()) *pVal = view->Screen.Zoom;
      break;
    case IV_MAP_WIDTH:
      // The difference of the edges is the width, with no 1 to add: from 10 to 810 makes 800.
      if (const CMapView* view = CurrentMapView()) *pVal = view->Screen.Rect.right - view->Screen.Rect.left;
      break;
    case IV_MAP_HEIGHT:
      if (const CMapView* view = CurrentMapView()) *pVal = view->Screen.Rect.bottom - view->Screen.Rect.top;
      break;
    // An unknown key is answered with 0, whereas the three screen keys above leave the caller's
    // number alone when no screen is current. A host that must tell the cases apart should preset
    // the variable.
    default: *pVal = 0; break;
  }
  return S_OK;
}

// ---- STRING_VALUE -------------------------------------------------------------------------

HRESULT CDrovikan::SetStringValue(TypeLib::STRING_VALUE nType, BSTR strValue) {
  switch (nType) {
    case SV_ROOT_PATH: SetCustomFolder(strValue, PathFolder::Base); break;
    case SV_MAPS_PATH: SetCustomFolder(strValue, PathFolder::Maps); break;
    case SV_SNDPKT:
      // Needs a tab container, since the request is sent in the name of the current screen.
      if (strValue != nullptr && HasTabContainer()) SendRawPacket(strValue, CurrentScreenId());
      break;
    case SV_DEVICE_ID: {
      // The zero-filled buffer is one unit longer than the label may be, so a text cut at 50 units
      // still ends properly.
      WCHAR label[kDeviceIdLength + 1] = {};
      const int length = WcsLenSafe(strValue);
      WcsCopyN(label, kDeviceIdLength + 1, strValue, length < kDeviceIdLength ? length : kDeviceIdLength);
      // The label is kept twice: deviceId_ is what GetStringValue returns, and
      // SetDeviceNumberLabel passes it on for use outside this control.
      deviceId_ = label;
      SetDeviceNumberLabel(label);
      break;
    }
    case SV_APP: CG::SetAppName(strValue); break;
    default:
      // The range test depends on the colour keys being consecutive, from the splitter to the list
      // view border. The container gets the key itself and sorts out which colour is meant;
      // without a container the colour is dropped.
      if (nType >= SV_COLOR_SPLITTER && nType <= SV_COLOR_LISTVIEW_BORDER) {
        if (TabManager* container = GetTabContainer()) container->SetColor(nType, strValue);
      }
      if (nType == SV_OSRM_SHORTEST_PATH_URL || nType == SV_OSRM_FASTEST_PATH_URL) {
        SetRoutingUrl(nType == SV_OSRM_FASTEST_PATH_URL, strValue);
      }
      break;
  }
  return S_OK;
}

HRESULT CDrovikan::GetStringValue(TypeLib::STRING_VALUE nType, BSTR* pVal) {
  if (pVal == nullptr) return S_OK;
  // Cleared before the switch, so a key without a case, or a web-service key without a connection,
  // reads as NULL and no earlier text is left behind.
  Members::StoreText(pVal, nullptr);
  switch (nType) {
    case SV_ROOT_PATH: Members::StoreText(pVal, GetPathManager().GetFolder(PathFolder::Base).c_str()); break;
    case SV_MAPS_PATH: Members::StoreText(pVal, GetPathManager().GetFolder(PathFolder::Maps).c_str()); break;
    case SV_ACTIVEX_VERSION: Members::StoreText(pVal, Members::kControlVersion); break;
    case SV_DEVICE_ID: Members::StoreText(pVal, deviceId_.c_str()); break;
    default:
      if (nType >= SV_WEBSERVICE_URL_1_Report2 && nType <= SV_WEBSERVICE_URL_10_Reserved) {
        if (CConnection* connection = GetConnection()) {
          // The distance from the first key is the index: the first key reads entry 0 and the one
          // after it entry 1. The list therefore has to be in key order and reach as far as the
          // last key.
          Members::StoreText(pVal, connection->GetWebServiceUrls()[nType - SV_WEBSERVICE_URL_1_Report2]);
        }
      }
      break;
  }
  return S_OK;
}

// Deleting the map cache is the one command acted on, and it needs no text, which is why the
// second parameter has no name. Other commands are ignored.
HRESULT CDrovikan::SetCommandValue(TypeLib::COMMAND_VALUE nType, BSTR) {
  if (nType != CV_DELETE_MAP_CACHE) return S_OK;
  if (CConnection* connection = GetConnection()) connection->DeleteMapFiles(false);
  return S_OK;
}

HRESULT CDrovikan::GetDoubleValue(TypeLib::DOUBLE_VALUE nType, DOUBLE* pVal) {
  if (pVal == nullptr) return S_OK;
  // Looked up once for both mark keys and possibly null. The initial centre comes from the map
  // manager and can be read without any screen.
  const CMapView* view = CurrentMapView();
  switch (nType) {
    case DV_INITIAL_CENTERX: *pVal = GetMapManager().Initial().Lon; break;
    case DV_INITIAL_CENTERY: *pVal = GetMapManager().Initial().Lat; break;
    // The point last marked on the current screen's map; without a current screen it stays.
    case DV_MARK_COORDINATES_LONX:
      if (view != nullptr) *pVal = view->MarkedLon;
      break;
    case DV_MARK_COORDINATES_LATY:
      if (view != nullptr) *pVal = view->MarkedLat;
      break;
    default: *pVal = 0; break;
  }
  return S_OK;
}

// ---- UIOPTION -----------------------------------------------------------------------------

HRESULT CDrovikan::GetUIOption(TypeLib::UIOPTION nUIOption, VARIANT_BOOL* pVal) {
  if (pVal == nullptr) return S_OK;
  const CConnection* connection = GetConnection();
  *pVal = Members::ToVariantBool(connection != nullptr && connection->GetUIOption(nUIOption) != 0);
  return S_OK;
}

HRESULT CDrovikan::SetUIOption(TypeLib::UIOPTION nUIOption, VARIANT_BOOL bVal) {
  // The connection keeps options as numbers, so the VARIANT_BOOL is reduced to 1 or 0 instead of
  // being stored as -1; GetUIOption accepts any nonzero value as TRUE.
  if (CConnection* connection = GetConnection()) connection->SetUIOption(nUIOption, Members::IsTrue(bVal) ? 1 : 0);
  return S_OK;
}

// ---- Units, formats and durations ---------------------------------------------------------

HRESULT CDrovikan::get_DistanceUnit(TypeLib::DISTANCE_UNIT* pVal) {
  // The unit is held as a plain number with the same values as the type library's enumeration, so
  // a cast is all the translation there is.
  if (pVal != nullptr) *pVal = static_cast<TypeLib::DISTANCE_UNIT>(CG::Units.distanceUnit);
  return S_OK;
}

HRESULT CDrovikan::put_DistanceUnit(TypeLib::DISTANCE_UNIT newVal) {
  // The order matters: first the unit, then the vehicles' texts, then the lists. Refreshing the
  // lists earlier would lay them out with the old texts.
  CG::Units.distanceUnit = newVal;
  RebuildDistanceTexts(newVal);
  RefreshLists();
  return S_OK;
}

HRESULT CDrovikan::get_DistanceUnitString(BSTR* pVal) {
  if (pVal != nullptr) Members::StoreText(pVal, GetDistanceUnitName(CG::Units.distanceUnit));
  return S_OK;
}

HRESULT CDrovikan::get_SpeedUnit(TypeLib::SPEED_UNIT* pVal) {
  if (pVal != nullptr) *pVal = static_cast<TypeLib::SPEED_UNIT>(CG::Units.speedUnit);
  return S_OK;
}

HRESULT CDrovikan::put_SpeedUnit(TypeLib::SPEED_UNIT newVal) {
  // Must be stored before the rebuild, because the rebuild is not told the unit.
  CG::Units.speedUnit = newVal;
  RebuildAllSpeedTexts();
  RefreshLists();
  return S_OK;
}

HRESULT CDrovikan::get_SpeedUnitString(BSTR* pVal) {
  if (pVal != nullptr) Members::StoreText(pVal, GetSpeedUnitName(CG::Units.speedUnit));
  return S_OK;
}

HRESULT CDrovikan::get_TemperatureUnit(TypeLib::TEMPERATURE_UNIT* pVal) {
  if (pVal != nullptr) *pVal = static_cast<TypeLib::TEMPERATURE_UNIT>(CG::Units.temperatureUnit);
  return S_OK;
}

HRESULT CDrovikan::put_TemperatureUnit(TypeLib::TEMPERATURE_UNIT newVal) {
  // Stored only; unlike the distance and speed units, this one triggers no rebuild of vehicle
  // texts here.
  CG::Units.temperatureUnit = newVal;
  return S_OK;
}

HRESULT CDrovikan::get_TemperatureUnitString(BSTR* pVal) {
  if (pVal != nullptr) Members::StoreText(pVal, GetTemperatureUnitName(CG::Units.temperatureUnit));
  return S_OK;
}

HRESULT CDrovikan::get_CoordinateDisplayFormat(TypeLib::COORDINATE_DISPLAY_FORMAT* pVal) {
  if (pVal != nullptr) *pVal = static_cast<TypeLib::COORDINATE_DISPLAY_FORMAT>(CG::Units.coordinateFormat);
  return S_OK;
}

HRESULT CDrovikan::put_CoordinateDisplayFormat(TypeLib::COORDINATE_DISPLAY_FORMAT newVal) {
  CG::Units.coordinateFormat = newVal;
  return S_OK;
}

HRESULT CDrovikan::get_IdlingStartDurationInMinutes(LONG* pVal) {
  if (pVal != nullptr) *pVal = CG::IdlingStartDurationInMinutes;
  return S_OK;
}

HRESULT CDrovikan::put_IdlingStartDurationInMinutes(LONG newVal) {
  CG::IdlingStartDurationInMinutes = newVal;
  return S_OK;
}

HRESULT CDrovikan::get_MapAlarmIconDisplayDurationInMinutes(LONG* pVal) {
  CConnection* connection = GetConnection();
  // The setting is kept in seconds, and the cast drops a begun minute: 90 seconds read as 1.
  // Without a connection *pVal is left unchanged.
  if (pVal != nullptr && connection != nullptr) {
    *pVal = static_cast<LONG>(connection->GetUserSettings().MapAlarmIconDurationSeconds / 60);
  }
  return S_OK;
}

HRESULT CDrovikan::put_MapAlarmIconDisplayDurationInMinutes(LONG newVal) {
  // Multiplying by 60.0 computes the product in floating point, so a large number of minutes
  // cannot overflow a 32-bit LONG; 40000000 minutes are 2400000000 seconds, more than a LONG can
  // hold.
  if (CConnection* connection = GetConnection()) connection->GetUserSettings().MapAlarmIconDurationSeconds = newVal * 60.0;
  return S_OK;
}

HRESULT CDrovikan::get_MapBalloonAlarmIconDisplayDurationInHours(LONG* pVal) {
  CConnection* connection = GetConnection();
  // A begun hour is dropped in the same way: 5400 seconds read as 1 hour.
  if (pVal != nullptr && connection != nullptr) {
    *pVal = static_cast<LONG>(connection->GetUserSettings().BalloonAlarmIconDurationSeconds / 3600);
  }
  return S_OK;
}

HRESULT CDrovikan::put_MapBalloonAlarmIconDisplayDurationInHours(LONG newVal) {
  if (CConnection* connection = GetConnection()) {
    connection->GetUserSettings().BalloonAlarmIconDurationSeconds = newVal * 3600.0;
  }
  return S_OK;
}

HRESULT CDrovikan::get_MapObjectMaxDrawZoom(LONG* pVal) {
  if (pVal != nullptr) *pVal = GetUserOptions().MapObjectMaxDrawZoom;
  return S_OK;
}

HRESULT CDrovikan::put_MapObjectMaxDrawZoom(LONG newVal) {
  GetUserOptions().MapObjectMaxDrawZoom = newVal;
  return S_OK;
}

HRESULT CDrovikan::get_MinBatteryChargeLevel(LONG* pVal) {
  if (pVal != nullptr) *pVal = GetUserOptions().MinBatteryChargeLevel;
  return S_OK;
}

HRESULT CDrovikan::put_MinBatteryChargeLevel(LONG newVal) {
  // A percentage outside the range is pulled to the nearest end: 150 is stored as 100 and -5 as 0.
  GetUserOptions().MinBatteryChargeLevel = Clamp(newVal, 0, kMaxBatteryLevel);
  return S_OK;
}

// Visits the screens tab by tab, in the container's order, and does nothing without a container.
// The callback gets a reference into the list being walked, so it may change a screen but must not
// add or remove screens or tabs.
void CDrovikan::ForEachScreen(const std::function<void(TabScreen&)>& visit) {
  TabManager* container = GetTabContainer();
  if (container == nullptr) return;
  for (int i = 0; i < container->Count(); ++i) {
    if (TabScreenList* tab = container->Tab(i)) {
      for (TabScreen& screen : tab->Screens()) visit(screen);
    }
  }
}

void CDrovikan::RefreshLists() {
  // Every online list takes the new unit titles and lays itself out again.
  if (TabManager* container = GetTabContainer()) container->RefreshOnlineLists();
}

// The session tables hold just a flag, so this tells whether there is an address without giving
// access to the address itself.
bool CDrovikan::HasEmailAddress() const { return MapObjects::GetSessionTables().HasEmailAddress != 0; }
