/*
 * Fills the route-history list from the linked download and answers its clicks, menus and keys.
 * RebuildTable decides which columns exist, records their table positions in columnIndex_, fills
 * the rows, sorts them by time and applies the saved visibility. Column ids (COL_) and table
 * positions are different numbers, and ColumnIndex is the way from the first to the second. Row
 * numbers given to Row, DrawCell and OnRowActivate are indexes into the download's storage. The
 * download, screen, map pane and event source are reached through Link, and those that can be
 * absent are tested before use.
 */
#include "ui/routehistorylistview.h"

#include <algorithm>
#include <bitset>

#include "core/inisettings.h"
#include "core/texttable.h"
#include "map/mapscreen.h"
#include "platform/com/variant.h"
#include "platform/image/cximage.h"
#include "routehistory/routehistorydownload.h"
#include "ui/routehistoryreport.h"
#include "routehistory/routehistoryrow.h"
#include "session/connection.h"
#include "session/idrovikaneventsource.h"
#include "session/vehicletables.h"
#include "ui/contextmenu.h"
#include "ui/listsort.h"
#include "ui/tabscreen.h"
#include "vehicledata/packettypes.h"
#include "vehicles/vehicleimg.h"
#include "vehicles/vehiclesonmap.h"

#define RH_LIST_ENUMERATOR(name, value) name = value,
// Turns the name and value pairs of TYPELIB_VALUES_UIOPTION into enumerators, so the option
// numbers are kept in that list alone.
enum RouteHistoryUiOption : int { TYPELIB_VALUES_UIOPTION(RH_LIST_ENUMERATOR) };
#undef RH_LIST_ENUMERATOR

using RouteHistory::RouteHistoryDownload;
using RouteHistory::RouteHistoryRow;

namespace {

// Zero and the two negative values are not real UI options: OptionOn answers them before it would
// ask the connection for an option by number, so they must not coincide with one.
constexpr int kAlways = 0;
constexpr int kRadioStatusSwitch = -1;
constexpr int kAnyTemperatureSensor = -2;
constexpr int kViewModeListOnly = 1;
constexpr int kViewModeBoth = 2;
constexpr int kInViewMarginX = 40;
constexpr int kInViewMarginY = 30;
constexpr int kIconGap = 2;
constexpr UINT kNameFormat = DT_NOPREFIX | DT_NOCLIP | DT_SINGLELINE | DT_VCENTER;

// The radio status switch comes from the vehicle tables and is tested first, so it holds without a
// connection too; the other optional columns count as on until there is one. The temperature
// column needs just one of four sensors: options 0, 0, 1, 0 turn it on.
bool OptionOn(int option) {
  if (option == kAlways) return true;
  if (option == kRadioStatusSwitch) return GetVehicleTables().Switches.EnableRadioStatus;
  CConnection* connection = GetConnection();
  if (connection == nullptr) return true;  // all on at start
  if (option == kAnyTemperatureSensor) {
    for (int sensor : {UI_TEMPERATURE_SENSOR_1, UI_TEMPERATURE_SENSOR_2, UI_TEMPERATURE_SENSOR_3,
                       UI_TEMPERATURE_SENSOR_4}) {
      if (connection->GetUIOption(sensor) != 0) return true;
    }
    return false;
  }
  return connection->GetUIOption(option) != 0;
}

// The packet codes of the alarm rows.
constexpr const char* kAlarmCodes[] = {
    "SPD+", "SPD-", "ACC+", "ACC-", "SPD2", "C445", "C447", "C448", "C328", "C345", "C330", "C331", "C332", "C335",
    "C329", "C953", "C954", "C956", "C955", "C957", "C970", "C958", "C959", "C961", "C960", "C962", "IDLE", "REG+",
    "REG-", "ROT+", "ROT-", "C604", "SCR+", "SCR-", "C521", "HJAK", "HJA-", "ACDT", "C544", "C545", "C546", "C547",
    "C333", "C334", "ACLC", "ACL-", "C671", "BOOT", "C548", "C549", "C553", "C574", "C592", "C551", "C552", "NTID",
    "C664", "C665", "C696", "C707", "C711", "C712", "C733", "C914", "C915", "C725", "C744", "C745", "C746", "C747",
    "D088", "D089", "D090", "D091", "C760", "C761", "D092", "D093", "D094", "D095", "C748", "C749", "C750", "C751",
    "C752", "C753", "C754", "C755", "C756", "C757", "C812", "C916", "C917", "C800", "C801", "C918", "C919", "C920",
    "C921", "C759", "SLLM", "D052", "D055", "D053", "D056", "D054", "D057"};

// The codes are resolved to packet type ids once, at the first call, and kept as bits, so
// colouring a row costs one bit test instead of a search through the codes. A later change to the
// packet type table would not be noticed.
const std::bitset<kPacketTypeCount>& AlarmTypes() {
  static const std::bitset<kPacketTypeCount> types = [] {
    std::bitset<kPacketTypeCount> set;
    for (const char* code : kAlarmCodes) {
      const int id = PacketTypeTable::FindByCode(code);
      // A code the table does not know gives an id outside the range and is skipped.
      if (id >= 0 && id < kPacketTypeCount) set.set(static_cast<size_t>(id));
    }
    return set;
  }();
  return types;
}

const WCHAR* Owned(const std::u16string& text) { return text.c_str(); }

// The text a column shows for the row; null for an empty cell and for the drawn type cell.
const WCHAR* CellText(const RouteHistoryRow& r, int column) {
  // The pointers lead into the row itself, except for COL_SOURCE, whose field is already a
  // pointer, so they hold only while the row and its strings stay unchanged. COL_PKTTYPE is absent
  // on purpose: it falls to the default, and DrawCell paints that cell.
  switch (column) {
    case COL_NO: return Owned(r.RowNumberText);
    case COL_NODE: return Owned(r.Node);
    case COL_VEHICLE: return Owned(r.Vehicle);
    case COL_DATETIME: return Owned(r.DateTimeText);
    case COL_SPEED: return Owned(r.SpeedText);
    case COL_DURATION_HOUR: return Owned(r.HoursText);
    case COL_DURATION_MINUTE: return Owned(r.MinutesText);
    case COL_DURATION_SECOND: return Owned(r.SecondsText);
    case COL_DOUBLE_VALUE: return Owned(r.ValueText);
    case COL_SIGNAL_LEVEL: return Owned(r.SignalValueText);
    case COL_RADIO_STATUS: return Owned(r.RadioStatusName);
    case COL_DISTANCE: return Owned(r.DistanceText);
    case COL_ODOMETER: return Owned(r.OdometerText);
    case COL_ALTITUDE: return Owned(r.AltitudeText);
    case COL_CELLINFO: return Owned(r.CellInfo);
    case COL_STANDSTILL: return Owned(r.StandstillText);
    case COL_IDLING: return Owned(r.IdlingText);
    case COL_IGNTIME: return Owned(r.IgnitionText);
    case COL_ENGINE_SPEED: return Owned(r.EngineSpeedText);
    case COL_FUEL_LEVEL_PERCENT: return Owned(r.FuelLevelPercentText);
    case COL_FUEL_LEVEL_LITRE: return Owned(r.FuelLevelLitreText);
    case COL_FUEL_DIFF: return Owned(r.FuelChangeText);
    case COL_LIQUID_LEVEL_PERCENT: return Owned(r.LiquidLevelPercentText);
    case COL_LIQUID_LEVEL_LITRE: return Owned(r.LiquidLevelLitreText);
    case COL_SCDRIVER: return Owned(r.Driver);
    case COL_TEMPERATURE: return Owned(r.TemperatureText);
    case COL_HUMIDITY: return Owned(r.HumidityText);
    case COL_ROUTE: return Owned(r.Route);
    case COL_ROUTE_DEPARTURE: return Owned(r.RouteDeparture);
    case COL_TRAILERID: return Owned(r.TrailerText);
    case COL_MIXER_SPEED: return Owned(r.MixerSpeedText);
    case COL_RFID: return Owned(r.Rfid);
    case COL_ROAD_SPEED_LIMIT: return Owned(r.RoadSpeedLimitText);
    case COL_ADDRESS: return Owned(r.Address);
    case COL_SOURCE: return r.EventText;
    case COL_LATITUDE: return Owned(r.LatitudeText);
    case COL_LONGITUDE: return Owned(r.LongitudeText);
    case COL_CHARGE_PERCENT: return Owned(r.BatteryChargeText);
    default: return nullptr;
  }
}

}  // namespace

using namespace RouteHistory;

// The order here is the order of the columns in the table. An entry gives the column id, the
// option that enables it, the title's text key, the index of a title with a unit (-1 for none),
// the least width and the single-line flag. A unit title wins over the text key: COL_DISTANCE has
// key 0 and takes kDistanceTitle from the array passed to RebuildTable.
const std::array<RouteHistoryColumnEntry, kRouteHistoryColumnCount> kRouteHistoryColumns = {{
    {COL_NO, kAlways, 540, -1, 30, true},
    {COL_NODE, kAlways, 163, -1, 80, true},
    {COL_VEHICLE, kAlways, 54, -1, 80, true},
    {COL_PKTTYPE, kAlways, 818, -1, 80, true},
    {COL_DATETIME, kAlways, 785, -1, 40, true},
    {COL_SPEED, kAlways, 0, kSpeedTitle, 40, false},
    {COL_DURATION_HOUR, kAlways, 611, -1, 25, false},
    {COL_DURATION_MINUTE, kAlways, 200, -1, 25, false},
    {COL_DURATION_SECOND, kAlways, 623, -1, 25, false},
    {COL_DOUBLE_VALUE, kAlways, 207, -1, 0, true},
    {COL_SIGNAL_LEVEL, UI_SIGNAL_LEVEL, 689, -1, 0, true},
    {COL_RADIO_STATUS, kRadioStatusSwitch, 791, -1, 0, true},
    {COL_DISTANCE, UI_ODOMETER, 0, kDistanceTitle, 60, true},
    {COL_ODOMETER, UI_ODOMETER, 0, kOdometerTitle, 60, true},
    {COL_ALTITUDE, UI_ALTITUDE, 0, kAltitudeTitle, 40, true},
    {COL_CELLINFO, UI_CELLINFO, 364, -1, 60, true},
    {COL_STANDSTILL, UI_STANDSTILL, 232, -1, 60, true},
    {COL_IDLING, UI_IDLING, 596, -1, 60, true},
    {COL_IGNTIME, UI_IDLING, 458, -1, 60, true},
    {COL_ENGINE_SPEED, UI_ENGINE_SPEED, 521, -1, 40, true},
    {COL_FUEL_LEVEL_PERCENT, UI_FUEL, 849, -1, 40, true},
    {COL_FUEL_LEVEL_LITRE, UI_FUEL, 846, -1, 40, true},
    {COL_FUEL_DIFF, UI_FUEL, 844, -1, 40, true},
    {COL_LIQUID_LEVEL_PERCENT, UI_LIQUID_LEVEL, 698, -1, 40, true},
    {COL_LIQUID_LEVEL_LITRE, UI_LIQUID_LEVEL, 696, -1, 40, true},
    {COL_SCDRIVER, UI_DRIVER_IDENTIFICATION_UNIT, 746, -1, 80, true},
    {COL_TEMPERATURE, kAnyTemperatureSensor, 0, kTemperatureTitle, 40, true},
    {COL_HUMIDITY, UI_HUMIDITY, 0, kHumidityTitle, 40, true},
    {COL_ROUTE, UI_ROUTE, 599, -1, 0, true},
    {COL_ROUTE_DEPARTURE, UI_ROUTE, 603, -1, 0, true},
    {COL_TRAILERID, UI_TRAILERID, 223, -1, 0, true},
    {COL_MIXER_SPEED, UI_MIXERSPEED, 509, -1, 0, true},
    {COL_RFID, UI_RFID, 0, -1, 0, true},
    {COL_ROAD_SPEED_LIMIT, UI_ROAD_SPEED_LIMIT, 344, -1, 0, true},
    {COL_ADDRESS, kAlways, 10, -1, 0, true},
    {COL_SOURCE, kAlways, 441, -1, 40, true},
    {COL_LATITUDE, kAlways, 268, -1, 60, true},
    {COL_LONGITUDE, kAlways, 138, -1, 60, true},
    {COL_CHARGE_PERCENT, UI_BATTERY_CHARGE_LEVEL, 0, kBatteryTitle, 40, false},
}};

// The range is tested first because bitset::test throws on a position outside the set; a type of
// -1 is simply no alarm.
bool IsRouteHistoryAlarmType(int packetType) {
  return packetType >= 0 && packetType < kPacketTypeCount && AlarmTypes().test(static_cast<size_t>(packetType));
}

RouteHistoryListView::RouteHistoryListView() {
  Comparator = RouteHistoryListCompare;
  // -1 marks a column that is not in the table, which is true of them all until the first
  // RebuildTable.
  columnIndex_.fill(-1);
}

RouteHistoryListView::~RouteHistoryListView() { Release(); }

// Looked up at each call instead of being kept, so a download replaced in Link is picked up. The
// result is null without a link or when the linked object is of another type.
RouteHistoryDownload* RouteHistoryListView::History() const {
  return Link != nullptr ? dynamic_cast<RouteHistoryDownload*>(Link->RouteHistory) : nullptr;
}

// A non-null result also means that History is not null, which OnRowActivate relies on.
RouteHistoryRow* RouteHistoryListView::Row(int index) const {
  RouteHistoryDownload* history = History();
  if (history == nullptr || index < 0 || index >= history->GetStat().RowCount) return nullptr;
  return history->GetRow(index);
}

int RouteHistoryListView::ColumnIndex(int column) const {
  return column >= 0 && column < static_cast<int>(columnIndex_.size()) ? columnIndex_[static_cast<size_t>(column)] : -1;
}

// Returns false for a column that the options left out of the table. An unchanged state returns
// true early and saves a new layout and a repaint.
bool RouteHistoryListView::ShowColumn(int column, bool visible) {
  const int index = ColumnIndex(column);
  if (index < 0 || index >= Table.ColumnCount) return false;
  ListViewColumn& entry = Table.Columns[static_cast<size_t>(index)];
  if (entry.Visible == visible) return true;
  entry.Visible = visible;
  Table.LayoutDirty = true;
  RepaintIfVisible();
  return true;
}

void RouteHistoryListView::FillRow(const RouteHistoryRow& row, int index) {
  if (IsRouteHistoryAlarmType(row.PacketType)) Table.SetRowColor(index, kAlarmRowColor);
  for (const RouteHistoryColumnEntry& entry : kRouteHistoryColumns) {
    const int c = ColumnIndex(entry.Column);
    if (c < 0) continue;
    Table.SetCell(index, c, CellText(row, entry.Column), index);
    // This cell got no text from CellText; the flag leaves it to DrawCell, which adds the icon.
    if (entry.Column == COL_PKTTYPE) Table.GetCell(index, c)->OwnerDrawn = true;
  }
}

void RouteHistoryListView::RebuildTable(const UnitTitleArray& unitTitles) {
  if (Link == nullptr) return;
  RouteHistoryDownload* history = History();
  const int n = history != nullptr ? history->GetStat().RowCount : 0;

  columnIndex_.fill(-1);
  short present = 0;
  for (const RouteHistoryColumnEntry& entry : kRouteHistoryColumns) {
    // Positions are given without gaps. The first ten entries are always present and take 0 to 9;
    // with the signal level option off that column keeps -1, and the radio status column, if on,
    // gets 10.
    if (OptionOn(entry.Option)) columnIndex_[static_cast<size_t>(entry.Column)] = present++;
  }
  // The selection and the scroll position refer to the old rows, so they are dropped before the
  // table is replaced.
  SelectedRow = -1;
  TopPosition = -1;
  if (!Table.Create(n, present)) {
    // Without a table the positions just given would point at columns that do not exist, so
    // ColumnIndex must answer -1 again.
    columnIndex_.fill(-1);
    return;
  }
  for (const RouteHistoryColumnEntry& entry : kRouteHistoryColumns) {
    const int c = ColumnIndex(entry.Column);
    if (c < 0) continue;
    ListViewColumn& column = Table.Columns[static_cast<size_t>(c)];
    if (entry.UnitTitle >= 0) {
      column.Title = unitTitles[static_cast<size_t>(entry.UnitTitle)].c_str();
    } else {
      // The RFID entry is the one with neither a text key nor a unit title.
      column.Title = entry.TitleKey != 0 ? GetText(entry.TitleKey) : u"RFID";
    }
    column.Column = entry.Column;
    column.MinWidth = entry.MinWidth;
    column.SingleLine = entry.SingleLine;
    column.RightAligned = false;
  }
  for (int i = 0; i < n; ++i) {
    if (const RouteHistoryRow* row = history->GetRow(i)) FillRow(*row, i);
  }

  // The comparator reads the sorted column and the direction from the list, so both are set before
  // Resort; with no sorted column it would call the rows equal.
  if (const int sorted = ColumnIndex(COL_DATETIME); sorted >= 0) Table.Columns[static_cast<size_t>(sorted)].Sorted = true;
  SortDirection = kSortAscending;
  for (ListViewRow& row : Table.Rows) row.State = kRowShown;
  Resort();

  const IniSettings::Columns& saved = GetIniSettings().RHListColumns;
  // Columns missing from the table are passed too; ShowColumn turns them down with false.
  for (int column = 0; column < kColumnCount; ++column) ShowColumn(column, saved[static_cast<size_t>(column)] != 0);
  // Has to follow the saved settings: the three duration columns start hidden after a rebuild,
  // whatever was saved.
  for (int column : {COL_DURATION_HOUR, COL_DURATION_MINUTE, COL_DURATION_SECOND}) ShowColumn(column, false);

  const auto hidden = [this](int column) {
    const int c = ColumnIndex(column);
    return c < 0 || !Table.Columns[static_cast<size_t>(c)].Visible;
  };
  // Runs last because it depends on the final visibility. With at least one row and either
  // coordinate column absent or hidden, the view goes to the list alone; otherwise the view mode
  // is left as it is.
  if (n >= 1 && (hidden(COL_LATITUDE) || hidden(COL_LONGITUDE)) && Link->EventSource != nullptr) {
    Link->EventSource->SetViewMode(kViewModeListOnly);
  }
}

void RouteHistoryListView::OnRowActivate(int row, int, bool doubleClick) {
  RouteHistoryDownload* history = History();
  RouteHistoryRow* picked = Row(row);
  if (picked == nullptr || Link == nullptr) return;
  TabScreen* tab = Link->Tab;
  if (tab != nullptr) tab->MapPane().Balloon.CloseOnContextChange();
  // The choice is stored in the segment of the row's node, so each segment keeps its own selected
  // row.
  if (RouteHistorySegment* segment = history->GetStat().FindSegment(picked->Node)) segment->SelectedRow = picked;

  MapScreen* screen = Link->Screen;
  ISessionMapPane* pane = Link->MapPane;
  if (row == LastActivatedRow) {
    if (picked->HasValidPosition() && screen != nullptr) {
      const double width = screen->GetViewWidthInMeters();
      // A second activation of the same row changes the zoom: a view 1000 metres wide asks for the
      // zoom closest to 200. If that is the present zoom, it goes one step on, so the activation
      // still has an effect.
      int zoom = screen->GetClosestZoom(width / 5, false);
      if (zoom == screen->Zoom) ++zoom;
      screen->SetView(zoom, picked->Longitude, picked->Latitude);
    }
  } else {
    LastActivatedRow = row;
    if (picked->HasValidPosition() && screen != nullptr) {
      // A point already inside the view, at least the margins from its edges, needs a repaint and
      // no move, so the map does not jump while the user walks through neighbouring rows.
      if (screen->IsInView(picked->Longitude, picked->Latitude, kInViewMarginX, kInViewMarginY)) {
        if (pane != nullptr) pane->Invalidate();
      } else {
        screen->SetView(screen->Zoom, picked->Longitude, picked->Latitude);
      }
    } else if (pane != nullptr) {
      // There is no position to move to, or no screen, but the selected row has changed, so the
      // pane is still repainted.
      pane->Invalidate();
    }
  }
  // A double click also brings up a hidden map next to the list; a visible one is left alone.
  if (doubleClick && tab != nullptr && !tab->MapPane().Visible && Link->EventSource != nullptr) {
    Link->EventSource->SetViewMode(kViewModeBoth);
  }
}

void RouteHistoryListView::OnContextMenu(HWND owner, int x, int y) {
  IDrovikanEventSource* events = Link != nullptr ? Link->EventSource : nullptr;
  HWND window = events != nullptr ? events->GetControlWindow() : owner;
  // Sets HitKind, which decides between the header's column menu and the row menu.
  HitTest(x, y);
  ContextMenu menus;
  if (HitKind == kListHitHeader) {
    // The menu toggles the column itself; the choice also becomes the list's saved visibility,
    // so that the next rebuild and the next start keep it.
    const int index = menus.MenuRouteHistoryListViewColumns(window, POINT{x, y}, *this);
    if (index < 0 || index >= Table.ColumnCount) return;
    const ListViewColumn& column = Table.Columns[static_cast<size_t>(index)];
    // The menu's index is a table position, while the settings are kept by column id. Saving under
    // the position would change another column as soon as an option removes one before it.
    if (column.Column >= 0 && column.Column < kColumnCount) {
      GetIniSettings().RHListColumns[static_cast<size_t>(column.Column)] = column.Visible ? 1 : 0;
    }
    return;
  }
  ExecuteMenuCommand(menus.MenuListViewItem(window, POINT{x, y}, nullptr, Alignment, nullptr, 0, true,
                                            GetRouteHistoryFilter()));
}

void RouteHistoryListView::ExecuteMenuCommand(int command) {
  IDrovikanEventSource* events = Link != nullptr ? Link->EventSource : nullptr;
  if (command >= kCommandAlignLeft && command <= kCommandAlignBottom) {
    // The align commands are consecutive and the alignments count from 1, so kCommandAlignLeft
    // gives 1 and the command after it gives 2.
    if (events != nullptr) events->SetListAlign(command - kCommandAlignLeft + 1, 1);
    return;
  }
  if (command == kCommandShowInList) {
    SaveHtmlReport();
    return;
  }
  if (command != kCommandDetailedList && command != kCommandFilterStopping) return;
  const bool stopping = command == kCommandFilterStopping;
  // The filter is set before the host is told and the download repeated, so both find the new one
  // in place.
  SetRouteHistoryFilter(stopping ? RHF_FILTER_STOPPING : RHF_NO_FILTER, false);
  if (events != nullptr) events->FireRefreshRouteHistory(stopping ? VARIANT_TRUE : VARIANT_FALSE);
  // The download is fetched after the event has been fired, not held across the host's handler.
  if (RouteHistoryDownload* history = History()) history->Repeat();
}

void RouteHistoryListView::SaveHtmlReport() {
  if (RouteHistoryDownload* history = History()) SaveRouteHistoryReport(*this, *history);
}

// A hidden list asks for no repaint; a visible one passes the rectangle to the control, which owns
// the window.
void RouteHistoryListView::Invalidate(const RECT& rect) {
  if (Visible && Link != nullptr && Link->EventSource != nullptr) Link->EventSource->InvalidateRect(&rect);
}

bool RouteHistoryListView::OnKey(int key, int flags) {
  // The list gets the key first, and the map pane is offered only what the list did not take.
  if (CListView::OnKeyDown(key, flags)) return true;
  return Link != nullptr && Link->Tab != nullptr && Link->Tab->MapPane().OnKeyDown(key, flags);
}

void RouteHistoryListView::OnMapButton() {
  if (Link != nullptr && Link->EventSource != nullptr) Link->EventSource->SetViewModeMap();
}

void RouteHistoryListView::OnToggleMapButton() {
  if (Link != nullptr && Link->EventSource != nullptr) Link->EventSource->ToggleMapPane();
}

void RouteHistoryListView::OnListAlignChanged(int alignment) {
  if (Link != nullptr && Link->EventSource != nullptr) Link->EventSource->SetListAlign(alignment, 0);
}

bool RouteHistoryListView::DrawCell(HDC dc, int row, RECT* rect, bool measure) {
  const RouteHistoryRow* r = Row(row);
  if (r == nullptr || rect == nullptr) return false;
  // Fetched for measuring as well as drawing, with the same arguments, so the measured width fits
  // the icon that is drawn.
  const CxImage* icon = GetPacketTypeIcon(r->PacketType, r->Speed, false, r->IdlingSeconds, r->Value);
  const std::u16string& name = r->PacketTypeName;
  const int length = static_cast<int>(name.size());
  const int iconWidth = icon != nullptr ? static_cast<int>(icon->GetWidth()) : 0;
  const int iconHeight = icon != nullptr ? static_cast<int>(icon->GetHeight()) : 0;
  if (measure) {
    if (icon != nullptr) {
      // Measuring gives a rectangle at 0, 0: an icon of 16 by 16 with text of 50 by 14 needs 50 +
      // 16 + 2 = 68 by the larger height, 16.
      RECT text{0, 0, 0, 0};
      DrawTextW(dc, name.c_str(), length, &text, DT_CALCRECT | kNameFormat);
      *rect = RECT{0, 0, (text.right - text.left) + iconWidth + kIconGap,
                   std::max(iconHeight, static_cast<int>(text.bottom - text.top))};
    } else {
      // With no icon DrawTextW writes the text's size straight into the caller's rectangle.
      DrawTextW(dc, name.c_str(), length, rect, DT_CALCRECT | kNameFormat);
    }
    return true;
  }
  // A copy, so that moving the text past the icon leaves the caller's rectangle as it was.
  RECT text = *rect;
  if (icon != nullptr) {
    icon->Draw(dc, rect->left, rect->top);
    text.left += iconWidth + kIconGap;
  }
  DrawTextW(dc, name.c_str(), length, &text, kNameFormat);
  return true;
}

// Gives the packet type name, the text DrawCell paints, and an empty string instead of null when
// there is no such row.
const WCHAR* RouteHistoryListView::GetRowText(int row) {
  const RouteHistoryRow* r = Row(row);
  return r != nullptr ? r->PacketTypeName.c_str() : u"";
}
