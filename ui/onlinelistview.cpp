#include "ui/onlinelistview.h"

#include <algorithm>

#include "core/hiddenwindow.h"
#include "core/textbuilder.h"
#include "core/texttable.h"
#include "core/units.h"
#include "map/mapscreen.h"
#include "session/connection.h"
#include "session/vehicletables.h"
#include "ui/listsort.h"
#include "ui/tabscreen.h"
#include "vehicledata/cplog.h"
#include "vehicledata/node.h"
#include "vehicledata/packettypes.h"
#include "vehicles/vehiclemarker.h"
#include "vehicles/vehiclesonmap.h"

#define ONLINE_LIST_ENUMERATOR(name, value) name = value,
enum OnlineUiOption : int { TYPELIB_VALUES_UIOPTION(ONLINE_LIST_ENUMERATOR) };
#undef ONLINE_LIST_ENUMERATOR

namespace {

constexpr int kRadioStatusSwitch = -1;
constexpr int kHumidityType = 80;
constexpr int kLiquidLevelType = 91;
constexpr int kMinCentreZoom = 6;
constexpr int kListMarkerSize = 80;
constexpr COLORREF kBlack = 0;

bool OptionOn(int option) {
  if (option == 0) return true;
  if (option == kRadioStatusSwitch) return GetVehicleTables().Switches.EnableRadioStatus;
  CConnection* connection = GetConnection();
  return connection == nullptr || connection->GetUIOption(option) != 0;  // all on at start
}

const WCHAR* PacketTypeName(int type) {
  return type >= 0 && type < kPacketTypeCount ? PacketTypeTable::GetName(GetUserLanguage(), type) : nullptr;
}

const WCHAR* DisplayTime(const CPLOG* report) { return report != nullptr ? report->DisplayTimeText.Text() : nullptr; }

void MakeTitle(WCHAR* out, const WCHAR* text, const WCHAR* unit, const WCHAR* close) {
  TextBuilder b{out, kOnlineTitleCapacity, 0, false};
  out[0] = 0;
  b.Append(text);
  b.Append(u" (");
  b.Append(unit);
  b.Append(close);
}

constexpr int kAddressParts[9] = {ADDR_BUILDING, ADDR_ROAD, ADDR_DISTRICT, ADDR_VILLAGE, ADDR_POSTAL_CODE,
                                  ADDR_TOWN,     ADDR_CITY, ADDR_COUNTRY,  ADDR_LAKE_RIVER_SEA_OCEAN};

// The text a column shows for the vehicle; null for an empty cell.
const WCHAR* CellText(const CNode& node, int column) {
  const CPLOG& r = node.State.LatestReport;
  if (column >= COL_ADDRESS_BUILDING_REGION && column <= COL_ADDRESS_LAKE_RIVER_SEA) {
    return r.GetAddressPart(kAddressParts[column - COL_ADDRESS_BUILDING_REGION]);
  }
  if (column >= COL_TEMPERATURE_SENSOR_1 && column <= COL_TEMPERATURE_SENSOR_4_DATE) {
    const int offset = column - COL_TEMPERATURE_SENSOR_1;
    const CPLOG* t = node.State.GetStored(65 + offset / 2);
    if (t == nullptr) return nullptr;
    return offset % 2 == 0 ? t->TemperatureText : t->DisplayTimeText;
  }
  if (column >= COL_DOOR_SENSOR_1 && column <= COL_DOOR_SENSOR_4_DATE) {
    const int offset = column - COL_DOOR_SENSOR_1;
    const CPLOG* door = node.State.GetLatestDoorPLOG(1 + offset / 2);
    if (door == nullptr) return nullptr;
    return offset % 2 == 0 ? PacketTypeName(door->PacketType) : door->DisplayTimeText;
  }
  const CPLOG* liquid = node.State.GetStored(kLiquidLevelType);
  const CPLOG* humidity = node.State.GetStored(kHumidityType);
  switch (column) {
    case COL_VEHICLE: return node.DisplayName.c_str();
    case COL_LICENSE_PLATE: return node.LicensePlate.c_str();
    case COL_DRIVER: return node.Driver.c_str();
    case COL_CREW: return node.AlternateNameE.c_str();
    case COL_SERVICE_NO: return node.AlternateNameO.c_str();
    case COL_NODE: return node.VehicleId.c_str();
    case COL_NODE_GROUP: return node.Group.c_str();
    case COL_VEHICLE_PHONE_NO: return node.VehiclePhone.c_str();
    case COL_DRIVER_PHONE_NO: return node.DriverPhone.c_str();
    case COL_BELONGS_TO: return node.Owner.c_str();
    case COL_VEHICLE_TYPE: return node.FurtherText1.c_str();
    case COL_VEHICLE_CLASS: return node.VehicleClass.c_str();
    case COL_VEHICLE_BRAND: return node.Brand.c_str();
    case COL_VEHICLE_MODEL: return node.Model.c_str();
    case COL_LOAD: return node.FurtherText2.c_str();
    case COL_SCDRIVER: return TranslateCardReaderError(r.DriverText.c_str());
    case COL_DATETIME: return r.DisplayTimeText;
    case COL_LAST_COMMUNICATION_DATETIME: return node.State.LastCommunicationText;
    case COL_SPEED: return r.SpeedText;
    case COL_PKTTYPE: return PacketTypeName(r.PacketType);
    case COL_DOUBLE_VALUE: return r.PacketValueText;
    case COL_RADIO_STATUS: return r.RadioStatusName;
    case COL_DAILY_DISTANCE: return node.DailyDistanceText;
    case COL_ODOMETER: return r.OdometerText;
    case COL_ALTITUDE: return r.AltitudeText;
    case COL_CELLINFO: return node.State.CellLocationInfo.c_str();
    case COL_STANDSTILL: return r.StandstillText;
    case COL_IDLING: return r.IdlingText;
    case COL_IGNTIME: return r.IgnitionText;
    case COL_FUEL_LEVEL_PERCENT: return r.FuelLevelPercentText;
    case COL_FUEL_LEVEL_LITRE: return r.FuelLevelLitreText;
    case COL_TRAILERID: return node.State.TrailerId.c_str();
    case COL_MIXER_SPEED: return r.MixerSpeedText;
    case COL_HUMIDITY: return humidity != nullptr ? humidity->HumidityText.Text() : nullptr;
    case COL_HUMIDITY_DATE: return DisplayTime(humidity);
    case COL_LIQUID_LEVEL_PERCENT: return liquid != nullptr ? liquid->LiquidLevelPercentText.Text() : nullptr;
    case COL_LIQUID_LEVEL_LITRE: return liquid != nullptr ? liquid->LiquidLevelLitreText.Text() : r.LiquidLevelLitreText.Text();
    case COL_LIQUID_LEVEL_DATE: return DisplayTime(liquid);
    case COL_ROUTE: return r.RouteText;
    case COL_ROUTE_DEPARTURE: return r.RouteDepartureText;
    case COL_ADDRESS: return r.FullAddress;
    case COL_LATITUDE: return r.LatitudeText;
    case COL_LONGITUDE: return r.LongitudeText;
    case COL_CHARGE_PERCENT: return node.State.ChargePercentText;
    case COL_POWER_LEVEL: return node.State.PowerLevelText;
    default: return nullptr;  // the signal level is not kept as a text yet
  }
}

}  // namespace

const std::array<OnlineColumnEntry, 72> kOnlineColumns = {{
    {COL_ICON, 0, 383, 10, false},
    {COL_VEHICLE, 0, 54, 90, false},
    {COL_LICENSE_PLATE, UI_LICENSEPLATE, 577, 90, false},
    {COL_DRIVER, UI_DRIVER, 732, 90, false},
    {COL_CREW, UI_CREW, 254, 90, false},
    {COL_SERVICE_NO, UI_SERVICE_NO, 649, 90, false},
    {COL_NODE, 0, 188, 80, false},
    {COL_NODE_GROUP, 0, 318, 160, false},
    {COL_VEHICLE_PHONE_NO, UI_VEHICLEPHONENO, 78, 80, false},
    {COL_DRIVER_PHONE_NO, UI_DRIVERPHONENO, 748, 80, false},
    {COL_BELONGS_TO, UI_OWNER, 621, 80, false},
    {COL_VEHICLE_TYPE, UI_VEHICLETYPE, 79, 80, false},
    {COL_VEHICLE_CLASS, UI_VEHICLECLASS, 57, 80, false},
    {COL_VEHICLE_BRAND, UI_VEHICLEBRAND, 71, 80, false},
    {COL_VEHICLE_MODEL, UI_VEHICLEMODEL, 72, 80, false},
    {COL_LOAD, UI_LOAD, 884, 80, false},
    {COL_SCDRIVER, UI_DRIVER_IDENTIFICATION_UNIT, 746, 80, false},
    {COL_DATETIME, 0, 785, 90, true},
    {COL_LAST_COMMUNICATION_DATETIME, 0, 712, 90, false},
    {COL_SPEED, UI_SPEED, 0, 80, false},
    {COL_PKTTYPE, 0, 818, 80, false},
    {COL_DOUBLE_VALUE, 0, 207, 80, false},
    {COL_SIGNAL_LEVEL, UI_SIGNAL_LEVEL, 689, 80, false},
    {COL_RADIO_STATUS, kRadioStatusSwitch, 791, 80, false},
    {COL_DAILY_DISTANCE, UI_ODOMETER, 0, 80, false},
    {COL_ODOMETER, UI_ODOMETER, 0, 80, false},
    {COL_ALTITUDE, UI_ALTITUDE, 0, 80, false},
    {COL_CELLINFO, UI_CELLINFO, 364, 80, true},
    {COL_STANDSTILL, UI_STANDSTILL, 232, 80, false},
    {COL_IDLING, UI_IDLING, 596, 80, false},
    {COL_IGNTIME, UI_IDLING, 458, 80, false},
    {COL_FUEL_LEVEL_PERCENT, UI_FUEL, 849, 80, false},
    {COL_FUEL_LEVEL_LITRE, UI_FUEL, 846, 80, false},
    {COL_TRAILERID, UI_TRAILERID, 223, 80, false},
    {COL_MIXER_SPEED, UI_MIXERSPEED, 509, 80, false},
    {COL_HUMIDITY, UI_HUMIDITY, 0, 80, false},
    {COL_HUMIDITY_DATE, UI_HUMIDITY, 535, 80, false},
    {COL_TEMPERATURE_SENSOR_1, UI_TEMPERATURE_SENSOR_1, 677, 80, false},
    {COL_TEMPERATURE_SENSOR_1_DATE, UI_TEMPERATURE_SENSOR_1, 681, 80, true},
    {COL_TEMPERATURE_SENSOR_2, UI_TEMPERATURE_SENSOR_2, 678, 80, false},
    {COL_TEMPERATURE_SENSOR_2_DATE, UI_TEMPERATURE_SENSOR_2, 682, 80, true},
    {COL_TEMPERATURE_SENSOR_3, UI_TEMPERATURE_SENSOR_3, 679, 80, false},
    {COL_TEMPERATURE_SENSOR_3_DATE, UI_TEMPERATURE_SENSOR_3, 683, 80, true},
    {COL_TEMPERATURE_SENSOR_4, UI_TEMPERATURE_SENSOR_4, 680, 80, false},
    {COL_TEMPERATURE_SENSOR_4_DATE, UI_TEMPERATURE_SENSOR_4, 684, 80, true},
    {COL_DOOR_SENSOR_1, UI_DOOR_SENSOR_1, 425, 80, false},
    {COL_DOOR_SENSOR_1_DATE, UI_DOOR_SENSOR_1, 429, 80, true},
    {COL_DOOR_SENSOR_2, UI_DOOR_SENSOR_2, 426, 80, false},
    {COL_DOOR_SENSOR_2_DATE, UI_DOOR_SENSOR_2, 430, 80, true},
    {COL_DOOR_SENSOR_3, UI_DOOR_SENSOR_3, 427, 80, false},
    {COL_DOOR_SENSOR_3_DATE, UI_DOOR_SENSOR_3, 431, 80, true},
    {COL_DOOR_SENSOR_4, UI_DOOR_SENSOR_4, 428, 80, false},
    {COL_DOOR_SENSOR_4_DATE, UI_DOOR_SENSOR_4, 432, 80, true},
    {COL_LIQUID_LEVEL_PERCENT, UI_LIQUID_LEVEL, 698, 70, false},
    {COL_LIQUID_LEVEL_LITRE, UI_LIQUID_LEVEL, 696, 70, false},
    {COL_LIQUID_LEVEL_DATE, UI_LIQUID_LEVEL, 697, 80, true},
    {COL_ROUTE, UI_ROUTE, 599, 0, false},
    {COL_ROUTE_DEPARTURE, UI_ROUTE, 603, 0, false},
    {COL_ADDRESS_BUILDING_REGION, UI_BUILDING_REGION, 103, 140, false},
    {COL_ADDRESS_ROAD, UI_ROAD, 880, 140, false},
    {COL_ADDRESS_NEIGHBOURHOOD, UI_NEIGHBOURHOOD, 493, 0, false},
    {COL_ADDRESS_VILLAGE, UI_VILLAGE, 469, 0, false},
    {COL_ADDRESS_POSTAL_CODE, UI_POSTALCODE, 585, 0, false},
    {COL_ADDRESS_TOWN, UI_TOWN, 386, 0, false},
    {COL_ADDRESS_CITY, UI_CITY, 633, 0, false},
    {COL_ADDRESS_COUNTRY, UI_COUNTRY, 819, 0, false},
    {COL_ADDRESS_LAKE_RIVER_SEA, UI_RIVER_SEA, 12, 0, false},
    {COL_ADDRESS, 0, 10, 0, false},
    {COL_LATITUDE, 0, 268, 70, false},
    {COL_LONGITUDE, 0, 138, 70, false},
    {COL_CHARGE_PERCENT, UI_BATTERY_CHARGE_LEVEL, 0, 70, false},
    {COL_POWER_LEVEL, UI_POWERLEVEL, 0, 70, false},
}};

OnlineListView::OnlineListView() {
  Comparator = OnlineListCompare;
  columnIndex_.fill(-1);
}

OnlineListView::~OnlineListView() {
  filled_ = false;
  Release();
}

void OnlineListView::Clear() {
  filled_ = false;
  Release();
}

int OnlineListView::ColumnIndex(int column) const {
  return column >= 0 && column < kColumnCount ? columnIndex_[static_cast<size_t>(column)] : -1;
}

int OnlineListView::AssignColumns(const IniSettings::Columns& shown) {
  columnIndex_.fill(-1);
  short taken = 0;
  for (const OnlineColumnEntry& entry : kOnlineColumns) {
    if (shown[static_cast<size_t>(entry.Column)] == 0 || !OptionOn(entry.Option)) continue;
    columnIndex_[static_cast<size_t>(entry.Column)] = taken++;
  }
  return taken;
}

void OnlineListView::SetSpeedTitle() {
  MakeTitle(speedTitle_, GetText(358), GetSpeedUnitName(CG::Units.speedUnit), u")");
}
void OnlineListView::SetDailyDistanceTitle() {
  MakeTitle(dailyDistanceTitle_, GetText(323), GetDistanceUnitName(CG::Units.distanceUnit), u")");
}
void OnlineListView::SetOdometerTitle() {
  MakeTitle(odometerTitle_, GetText(504), GetDistanceUnitName(CG::Units.distanceUnit), u")");
}
void OnlineListView::SetAltitudeTitle() {
  MakeTitle(altitudeTitle_, GetText(892), GetDistanceUnitName(CG::Units.altitudeUnit), u")");
}

void OnlineListView::RebuildUnitTitles() {
  SetSpeedTitle();
  SetDailyDistanceTitle();
  SetOdometerTitle();
  SetAltitudeTitle();
  Table.LayoutDirty = true;
}

void OnlineListView::MakeTitles() {
  SetSpeedTitle();
  SetDailyDistanceTitle();
  SetOdometerTitle();
  SetAltitudeTitle();
  MakeTitle(chargeTitle_, GetText(574), u"%", u")");
  MakeTitle(powerTitle_, GetText(14), u"V", u")");
  MakeTitle(humidityTitle_, GetText(533), u"%", u")");
}

const WCHAR* OnlineListView::TitleOf(const OnlineColumnEntry& entry) const {
  switch (entry.Column) {
    case COL_SPEED: return speedTitle_;
    case COL_DAILY_DISTANCE: return dailyDistanceTitle_;
    case COL_ODOMETER: return odometerTitle_;
    case COL_ALTITUDE: return altitudeTitle_;
    case COL_CHARGE_PERCENT: return chargeTitle_;
    case COL_POWER_LEVEL: return powerTitle_;
    case COL_HUMIDITY: return humidityTitle_;
    default: return GetText(entry.TitleKey);
  }
}

void OnlineListView::BuildColumns() {
  MakeTitles();
  const int count = AssignColumns(GetIniSettings().OnlineColumns);
  MinRowHeight = 0;
  if (!Table.Create(GetVehicleTables().Nodes.Count(), count)) {
    if (count == 0) RepaintIfVisible();
    return;
  }
  for (const OnlineColumnEntry& entry : kOnlineColumns) {
    const int index = ColumnIndex(entry.Column);
    if (index < 0) continue;
    ListViewColumn& column = Table.Columns[static_cast<size_t>(index)];
    column.Title = TitleOf(entry);
    column.Column = entry.Column;
    column.MinWidth = entry.MinWidth;
    column.SingleLine = !entry.Wrap;
    column.RightAligned = false;
    column.NotSortable = entry.Column == COL_ICON;
    if (entry.Column == COL_ICON) MinRowHeight = kIconRowHeight;
  }
}

void OnlineListView::FillRow(const CNode& node, int row) {
  for (const OnlineColumnEntry& entry : kOnlineColumns) {
    const int index = ColumnIndex(entry.Column);
    if (index < 0 || entry.Column == COL_ICON) continue;
    Table.SetCell(row, index, CellText(node, entry.Column), row);
  }
}

void OnlineListView::ApplySavedListAlign() {
  if (alignmentApplied_) return;
  IniSettings& settings = GetIniSettings();
  if (!settings.Load()) return;
  alignmentApplied_ = true;  // first: the new alignment lays the screen out again, which may refill the list
  if (IDrovikanEventSource* events = EventSource()) events->SetListAlign(settings.LVAlign, false);
}

void OnlineListView::Refresh() {
  ApplySavedListAlign();
  const int sorted = SortedColumn();
  const int sortedId = sorted >= 0 ? Table.Columns[static_cast<size_t>(sorted)].Column : -1;
  BuildColumns();
  const NodeTable& nodes = GetVehicleTables().Nodes;
  const int icon = ColumnIndex(COL_ICON);
  if (Table.HasCells()) {
    for (int r = 0; r < Table.RowCount; ++r) {
      Table.SetRowColor(r, kBlack);
      if (icon >= 0) {
        Table.SetCell(r, icon, nullptr, r);
        Table.GetCell(r, icon)->OwnerDrawn = true;
      }
      if (const CNode* node = nodes.Get(r)) FillRow(*node, r);
    }
    const int keep = ColumnIndex(sortedId);
    if (keep >= 0) {
      Table.Columns[static_cast<size_t>(keep)].Sorted = true;
    } else {
      for (ListViewColumn& column : Table.Columns) {
        if (column.NotSortable) continue;
        column.Sorted = true;
        SortDirection = kSortAscending;
        break;
      }
    }
    for (ListViewRow& row : Table.Rows) row.State = kRowUndecided;
  }
  Resort();
  filled_ = true;
}

void OnlineListView::UpdateRow(int nodeIndex, bool highlight) {
  const NodeTable& nodes = GetVehicleTables().Nodes;
  if (Table.RowCount == 0 || !Table.HasCells() || !IsCreated()) return;
  if (nodeIndex < 0 || nodeIndex >= Table.RowCount || Table.ColumnCount == 0) return;
  const ListViewCell* first = Table.GetCell(nodeIndex, 0);
  const CNode* node = first != nullptr ? nodes.Get(first->Parameter) : nullptr;
  if (node == nullptr) return;
  ListViewRow& row = Table.Rows[static_cast<size_t>(nodeIndex)];
  const int before = row.State;
  row.State = kRowUndecided;
  row.Remeasure = true;
  FillRow(*node, nodeIndex);
  Table.SetRowColor(nodeIndex, kBlack);
  const bool shown = DecideRow(nodeIndex);
  if (!shown && before == kRowHidden) return;  // hidden and still hidden: nothing to repaint
  if (highlight) {
    const double now = GetUptimeSeconds();
    for (int c = 0; c < Table.ColumnCount; ++c) Table.SetCellStamp(nodeIndex, c, now);
  }
  Resort();
}

void OnlineListView::CentreOnRowVehicle(int row, int column, bool showMap) {
  const NodeTable& nodes = GetVehicleTables().Nodes;
  const ListViewCell* cell = Table.GetCell(row, column);
  if (cell == nullptr || !nodes.IsValid(cell->Parameter) || Link == nullptr || Link->MapPane == nullptr) return;
  const int nodeIndex = cell->Parameter;
  int zoom = Link->MapPane->GetZoom();
  if (nodeIndex == lastCentred_) {
    zoom += 2;
  } else {
    lastCentred_ = nodeIndex;
    zoom = std::max(zoom, kMinCentreZoom);
  }
  const CPLOG& report = nodes.Get(nodeIndex)->State.LatestReport;
  if (Link->Screen != nullptr) Link->Screen->SetView(zoom, report.Longitude, report.Latitude);
  TabScreen* screen = Link->Tab;
  if (screen == nullptr) return;
  if (showMap && !screen->MapPane().Visible && EventSource() != nullptr) EventSource()->SetViewMode(kViewModeHybrid);
  screen->ClearBalloonUnlessPinned();
  screen->StatusBarPane().SetNode(nodeIndex);
}

bool OnlineListView::IsRowShown(int row) {
  return Link != nullptr && Link->Vehicles != nullptr && Link->Vehicles->IsNodeShown(row);
}

void OnlineListView::OnColumnClick(int column) {
  if (SortDirection != kSortNone || column < 0 || column >= Table.ColumnCount) return;
  SortDirection = DefaultSortDirection(SortedList::Online, Table.Columns[static_cast<size_t>(column)].Column);
}

void OnlineListView::OnShownRowCountChanged(int count) {
  if (Link != nullptr && Link->Tab != nullptr) Link->Tab->Vehicles().PostShownCount(count);
}

void OnlineListView::Invalidate(const RECT& rect) {
  if (Visible && Link != nullptr && Link->EventSource != nullptr) Link->EventSource->InvalidateRect(&rect);
}

int OnlineListView::SetAllRowStates(int state) {
  for (ListViewRow& row : Table.Rows) row.State = state;
  return Table.RowCount;
}

void OnlineListView::SetRowState(int row, int state) {
  if (row >= 0 && row < Table.RowCount) Table.Rows[static_cast<size_t>(row)].State = state;
}

void OnlineListView::Refilter() {
  Table.LayoutDirty = true;
  RepaintIfVisible();
}

bool OnlineListView::CopyTable(VehicleListTable* out) const {
  if (out == nullptr || !filled_) return false;
  out->Columns.clear();
  out->Rows.clear();
  for (const ListViewColumn& column : Table.Columns) {
    out->Columns.push_back({column.Width, column.Title != nullptr ? column.Title : u"", column.Visible});
  }
  const NodeTable& nodes = GetVehicleTables().Nodes;
  for (int r = 0; r < Table.RowCount; ++r) {
    // Row r is vehicle record r; the empty record that ends the vehicle table is no vehicle.
    const CNode* node = nodes.Get(r);
    if (node == nullptr || node->VehicleId.empty()) continue;
    std::vector<std::u16string>& texts = out->Rows.emplace_back();
    for (int c = 0; c < Table.ColumnCount; ++c) {
      const ListViewCell* cell = Table.GetCell(r, c);
      texts.emplace_back(cell != nullptr && cell->Text != nullptr ? cell->Text : u"");
    }
  }
  return true;
}

bool OnlineListView::OnKey(int key, int flags) {
  if (CListView::OnKeyDown(key, flags)) return true;
  return Link != nullptr && Link->Tab != nullptr && Link->Tab->MapPane().OnKeyDown(key, flags);
}

void OnlineListView::OnMapButton() {
  if (IDrovikanEventSource* events = EventSource()) events->SetViewModeMap();
}

void OnlineListView::OnToggleMapButton() {
  if (IDrovikanEventSource* events = EventSource()) events->ToggleMapPane();
}

void OnlineListView::OnListAlignChanged(int alignment) {
  if (IDrovikanEventSource* events = EventSource()) events->SetListAlign(alignment, false);
}

bool OnlineListView::DrawCell(HDC dc, int nodeIndex, RECT* rect, bool measure) {
  CNode* node = GetVehicleTables().Nodes.Get(nodeIndex);
  if (node == nullptr || rect == nullptr || Link == nullptr || Link->Tab == nullptr) return false;
  TabScreen& screen = *Link->Tab;
  bool a = false;
  bool b = false;
  if (!screen.Vehicles().IsNodeShown(-1, nodeIndex, &a, &b)) return false;
  const MapScreen& map = screen.GetMapScreen();
  VehicleMarkerInput in = VehicleMarkerInputOf(*node, a, b, map.Zoom, map.GetZoomLevelCount());
  in.HeadingAllowed = true;
  in.StatusIcons = true;
  in.StatusIconLeft = true;
  in.RequestedSize = kListMarkerSize;
  in.CentreAnchor = true;
  in.Large = true;
  VehicleMarker marker;
  if (measure) {
    int width = 0;
    int height = 0;
    in.OutWidth = &width;
    in.OutHeight = &height;
    if (!marker.Build(in)) return false;
    rect->right = rect->left + width;
    rect->bottom = rect->top + height;
    return true;
  }
  return BuildAndPlace(marker, dc, in, node->BackgroundColour, true, (rect->left + rect->right) / 2,
                       (rect->top + rect->bottom) / 2, true, node->State.HasLocationNullReport());
}
