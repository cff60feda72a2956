/*
 * Builds the popup menus of the map, the lists and the tabs as Win32 menu trees, shows them and
 * hands back the chosen command id. A menu method fills a root through PopupBuilder and attaches
 * submenus, which the root then owns; after tracking, the whole tree is destroyed. What is
 * offered, greyed or ticked comes from the switch reader, the connection's options, the ini
 * settings and the caller's request. Host items receive their command ids while the menu is
 * filled. Acting on the command is left to the caller, except that the route-history column menu
 * toggles the column itself.
 */
#include "ui/contextmenu.h"

#include <algorithm>
#include <span>

#include "core/diagnosticlog.h"
#include "core/inisettings.h"
#include "core/textbuilder.h"
#include "core/texttable.h"
#include "mapobjects/mapobjectstore.h"
#include "mapobjects/routetable.h"
#include "session/alarmservices.h"
#include "session/connection.h"
#include "session/vehicletables.h"
#include "ui/listview.h"
#include "ui/tabmanager.h"
#include "vehicledata/node.h"
#include "vehicles/vehiclesonmap.h"

// Turns each name and value pair of the type library lists into an enumerator, so the UI_ and BV_
// constants used below cannot drift from those lists. It is undefined again right after the two
// enums.
#define CONTEXT_MENU_ENUMERATOR(name, value) name = value,
namespace {
enum MenuUiOption : int { TYPELIB_VALUES_UIOPTION(CONTEXT_MENU_ENUMERATOR) };
enum MenuSwitch : int { TYPELIB_VALUES_BOOLEAN_VALUE(CONTEXT_MENU_ENUMERATOR) };
}  // namespace
#undef CONTEXT_MENU_ENUMERATOR

namespace {

const WCHAR* const kFile = u"contextmenu.cpp";
constexpr int kMapTitleCapacity = 128;
constexpr int kListTitleCapacity = 80;
constexpr int kMaxMenuMapSources = 100;
constexpr int kTypeTextCapacity = 80;

// Shared by every menu and null until SetMenuSwitchReader is called.
MenuSwitchReader g_switchReader = nullptr;

// Without a reader every switch is off, while UiOption without a connection is on. A menu opened
// that early therefore offers the optional columns but greys the items that need a user right.
bool Switch(int value) { return g_switchReader != nullptr && g_switchReader(value); }

bool UiOption(int option) {
  const CConnection* connection = GetConnection();
  return connection == nullptr || connection->GetUIOption(option) != 0;  // every option is on at start
}

const WCHAR* Text(TextKey key) { return GetText(key); }

// A popup being filled; the popups it makes are destroyed with it (attached) or by Destroy.
class PopupBuilder {
 public:
  explicit PopupBuilder(HMENU menu) : menu_(menu) {}
  HMENU Get() const { return menu_; }
  // The id must not be 0, because Track returns 0 when nothing was chosen.
  void Add(int id, const WCHAR* text, bool greyed = false, bool checked = false) {
    UINT flags = MF_STRING;
    if (greyed) flags |= MF_GRAYED;
    if (checked) flags |= MF_CHECKED;
    AppendMenuW(menu_, flags, static_cast<UINT_PTR>(id), text);
  }
  void Add(int id, TextKey key, bool greyed = false, bool checked = false) { Add(id, Text(key), greyed, checked); }
  void Separator() { AppendMenuW(menu_, MF_SEPARATOR, 0, nullptr); }
  // Attaches a submenu; one that could not be made (null) is left out, one that could not be
  // attached is destroyed.
  bool Attach(HMENU submenu, const WCHAR* text) {
    if (submenu == nullptr) return false;
    // Once appended, the submenu belongs to this menu and goes with it when the root is destroyed,
    // so the caller must not destroy it as well.
    if (AppendMenuW(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(submenu), text)) return true;
    DestroyMenu(submenu);
    return false;
  }
  bool Attach(HMENU submenu, TextKey key) { return Attach(submenu, Text(key)); }
  // Lets a caller compare the count before and after a group of items and add a separator only
  // when the group is not empty.
  int Count() const { return GetMenuItemCount(menu_); }

 private:
  // Borrowed: the builder has no destructor that frees it, so whoever created the menu attaches it
  // or destroys it.
  HMENU menu_;
};

// Every popup of the tree, depth first.
void CollectPopups(HMENU menu, std::vector<HMENU>* popups) {
  popups->push_back(menu);
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    if (HMENU sub = GetSubMenu(menu, i)) CollectPopups(sub, popups);
  }
}

// Each popup has to be marked by itself, because SetRightToLeft changes only the first item of the
// popup it is given.
void MarkTreeRightToLeft(HMENU menu) {
  std::vector<HMENU> popups;
  CollectPopups(menu, &popups);
  for (HMENU popup : popups) ContextMenu::SetRightToLeft(popup);
}

// The logged line number is the same for every caller, so the operation name is what tells one
// menu from another in the log.
void DestroyTree(HMENU menu, const WCHAR* operation) {
  if (!DestroyMenu(menu)) LogWriteError(GetDiagnosticLog(), kFile, operation, __LINE__, GetLastError());
}

// Shows the tree (right to left when the language asks for it) and destroys it.
int TrackAndDestroy(HMENU menu, HWND owner, POINT point, const WCHAR* operation) {
  // Marking waits until the tree is complete, since a popup attached later would be missed.
  if (ContextMenu::IsRightToLeftLayout()) MarkTreeRightToLeft(menu);
  const int id = ContextMenu::Track(menu, owner, point);
  // Track has already returned the id by now, so nothing refers to the menu any more.
  DestroyTree(menu, operation);
  return id;
}

// Adds the host's items of one kind, each with the next command id; true when any was added.
bool AddUserItems(PopupBuilder& popup, UserMenuItem* items, int count, int kind, int* nextCommand) {
  bool any = false;
  // A null array is accepted and adds nothing, whatever the count says.
  for (int i = 0; items != nullptr && i < count; ++i) {
    UserMenuItem& item = items[i];
    // The kind selects the place in the menu: 0 for the map menu itself, 1 for the vehicle submenu
    // and 2 for the map object submenu. Items with an empty text are skipped and use up no id.
    if (item.MenuKind != kind || item.Text[0] == 0) continue;
    // The id is written back into the host's item so that the host can match the returned command
    // to it. The counter runs on across the calls for one menu: two vehicle items take the first
    // two ids, and a map object item then takes the third.
    item.MenuCommand = (*nextCommand)++;
    popup.Add(item.MenuCommand, item.Text);
    any = true;
  }
  return any;
}

// Clears the ids of the previous menu. An item that is not offered this time keeps 0, so it cannot
// be mistaken for the choice made.
void ResetUserItems(UserMenuItem* items, int count) {
  for (int i = 0; items != nullptr && i < count; ++i) items[i].MenuCommand = 0;
}

// ---- The column table ------------------------------------------------------------------------

enum class Offer { kAlways, kOption, kRadioStatus, kOptionForLabels };

// One row serves both the label menu and the online list's column menu. The two command ids differ
// so that the same column can be told apart by the menu it was chosen in.
struct ColumnEntry {
  // Also the index into the MapLabelColumns and OnlineColumns settings, from which the tick is
  // read.
  int Column;
  TextKey Key;
  Offer When;
  int Option;  // the UIOPTION of kOption and kOptionForLabels
  int LabelId;  // 0: not in the label menu
  int ColumnId;
};

using K = TextKey;
// The order of the rows is the order of the items in both menus. Ids do not follow the row order,
// so they are looked up and never computed. One option can govern several rows: UI_IDLING decides
// both COL_IDLING and COL_IGNTIME.
constexpr ColumnEntry kColumns[] = {
    {COL_ICON, K::IKON, Offer::kAlways, 0, 0, 32785},
    {COL_VEHICLE, K::ARAC, Offer::kAlways, 0, 32828, 32819},
    {COL_LICENSE_PLATE, K::PLAKA, Offer::kOption, UI_LICENSEPLATE, 32829, 32814},
    {COL_DRIVER, K::SURUCU, Offer::kOption, UI_DRIVER, 32830, 32815},
    {COL_CREW, K::EKIP, Offer::kOption, UI_CREW, 32831, 32816},
    {COL_SERVICE_NO, K::SERVIS_NO, Offer::kOption, UI_SERVICE_NO, 32832, 32817},
    {COL_NODE, K::CIHAZ_NO, Offer::kAlways, 0, 32833, 32818},
    {COL_NODE_GROUP, K::GRUP, Offer::kAlways, 0, 32834, 32786},
    {COL_VEHICLE_PHONE_NO, K::ARAC_TEL_NO, Offer::kOption, UI_VEHICLEPHONENO, 32835, 32790},
    {COL_DRIVER_PHONE_NO, K::SURUCU_TEL_NO, Offer::kOption, UI_DRIVERPHONENO, 32836, 32791},
    {COL_BELONGS_TO, K::SAHIBI, Offer::kOption, UI_OWNER, 32837, 32792},
    {COL_VEHICLE_TYPE, K::ARAC_TIPI, Offer::kOption, UI_VEHICLETYPE, 32838, 32793},
    {COL_VEHICLE_CLASS, K::ARAC_CINSI, Offer::kOption, UI_VEHICLECLASS, 32839, 32794},
    {COL_VEHICLE_BRAND, K::ARAC_MARKASI, Offer::kOption, UI_VEHICLEBRAND, 32840, 32795},
    {COL_VEHICLE_MODEL, K::ARAC_MODELI, Offer::kOption, UI_VEHICLEMODEL, 32841, 32796},
    {COL_LOAD, K::YUK, Offer::kOption, UI_LOAD, 32842, 32797},
    {COL_SCDRIVER, K::SURUCU_TANIMA_BIRIMI, Offer::kOptionForLabels, UI_DRIVER_IDENTIFICATION_UNIT, 32843, 32798},
    {COL_DATETIME, K::TARIH, Offer::kAlways, 0, 32844, 32787},
    {COL_LAST_COMMUNICATION_DATETIME, K::SON_ILETISIM_TARIHI, Offer::kAlways, 0, 32887, 32888},
    {COL_SPEED, K::HIZ, Offer::kOption, UI_SPEED, 32845, 32788},
    {COL_PKTTYPE, K::TUR, Offer::kOption, UI_TYPE, 32846, 32789},
    {COL_DOUBLE_VALUE, K::DEGER, Offer::kAlways, 0, 32924, 32987},
    {COL_SIGNAL_LEVEL, K::SINYAL_SEVIYESI, Offer::kOption, UI_SIGNAL_LEVEL, 33000, 32999},
    {COL_RADIO_STATUS, K::TELSIZ_DURUMU, Offer::kRadioStatus, 0, 33002, 33001},
    {COL_DAILY_DISTANCE, K::GUNLUK_MESAFE, Offer::kOption, UI_ODOMETER, 32970, 32971},
    {COL_ODOMETER, K::MESAFE_SAYACI, Offer::kOption, UI_ODOMETER, 32847, 32799},
    {COL_ALTITUDE, K::YUKSEKLIK, Offer::kOption, UI_ALTITUDE, 32826, 32824},
    {COL_CELLINFO, K::HUCRE_BOLGE_BILGISI, Offer::kOption, UI_CELLINFO, 32827, 32825},
    {COL_STANDSTILL, K::DURAKLAMA_SURESI, Offer::kOption, UI_STANDSTILL, 32848, 32873},
    {COL_IDLING, K::ROLANTI_SURESI, Offer::kOption, UI_IDLING, 32849, 32874},
    {COL_IGNTIME, K::KONTAK_ACIK_SURESI, Offer::kOption, UI_IDLING, 32850, 32875},
    {COL_FUEL_LEVEL_PERCENT, K::YAKIT_SEVIYESI_YUZDE, Offer::kOption, UI_FUEL, 32973, 32975},
    {COL_FUEL_LEVEL_LITRE, K::YAKIT_SEVIYESI_LITRE, Offer::kOption, UI_FUEL, 32974, 32976},
    {COL_TRAILERID, K::DORSE, Offer::kOption, UI_TRAILERID, 32990, 32991},
    {COL_MIXER_SPEED, K::MIKSER_DONUS_HIZI, Offer::kOption, UI_MIXERSPEED, 32992, 32993},
    {COL_HUMIDITY, K::NEM, Offer::kOption, UI_HUMIDITY, 32948, 32950},
    {COL_HUMIDITY_DATE, K::NEM_TARIHI, Offer::kOption, UI_HUMIDITY, 32949, 32951},
    {COL_TEMPERATURE_SENSOR_1, K::SICAKLIK_SENSOR_1, Offer::kOption, UI_TEMPERATURE_SENSOR_1, 32925, 32934},
    {COL_TEMPERATURE_SENSOR_1_DATE, K::SICAKLIK_TARIHI_SENSOR_1, Offer::kOption, UI_TEMPERATURE_SENSOR_1, 32929, 32938},
    {COL_TEMPERATURE_SENSOR_2, K::SICAKLIK_SENSOR_2, Offer::kOption, UI_TEMPERATURE_SENSOR_2, 32926, 32935},
    {COL_TEMPERATURE_SENSOR_2_DATE, K::SICAKLIK_TARIHI_SENSOR_2, Offer::kOption, UI_TEMPERATURE_SENSOR_2, 32930, 32939},
    {COL_TEMPERATURE_SENSOR_3, K::SICAKLIK_SENSOR_3, Offer::kOption, UI_TEMPERATURE_SENSOR_3, 32927, 32936},
    {COL_TEMPERATURE_SENSOR_3_DATE, K::SICAKLIK_TARIHI_SENSOR_3, Offer::kOption, UI_TEMPERATURE_SENSOR_3, 32931, 32940},
    {COL_TEMPERATURE_SENSOR_4, K::SICAKLIK_SENSOR_4, Offer::kOption, UI_TEMPERATURE_SENSOR_4, 32928, 32937},
    {COL_TEMPERATURE_SENSOR_4_DATE, K::SICAKLIK_TARIHI_SENSOR_4, Offer::kOption, UI_TEMPERATURE_SENSOR_4, 32932, 32941},
    {COL_DOOR_SENSOR_1, K::KAPI_SENSOR_1, Offer::kOption, UI_DOOR_SENSOR_1, 32952, 32960},
    {COL_DOOR_SENSOR_1_DATE, K::KAPI_TARIHI_SENSOR_1, Offer::kOption, UI_DOOR_SENSOR_1, 32956, 32964},
    {COL_DOOR_SENSOR_2, K::KAPI_SENSOR_2, Offer::kOption, UI_DOOR_SENSOR_2, 32953, 32961},
    {COL_DOOR_SENSOR_2_DATE, K::KAPI_TARIHI_SENSOR_2, Offer::kOption, UI_DOOR_SENSOR_2, 32957, 32965},
    {COL_DOOR_SENSOR_3, K::KAPI_SENSOR_3, Offer::kOption, UI_DOOR_SENSOR_3, 32954, 32962},
    {COL_DOOR_SENSOR_3_DATE, K::KAPI_TARIHI_SENSOR_3, Offer::kOption, UI_DOOR_SENSOR_3, 32958, 32966},
    {COL_DOOR_SENSOR_4, K::KAPI_SENSOR_4, Offer::kOption, UI_DOOR_SENSOR_4, 32955, 32963},
    {COL_DOOR_SENSOR_4_DATE, K::KAPI_TARIHI_SENSOR_4, Offer::kOption, UI_DOOR_SENSOR_4, 32959, 32967},
    {COL_LIQUID_LEVEL_PERCENT, K::SIVI_SEVIYESI_YUZDE, Offer::kOption, UI_LIQUID_LEVEL, 32977, 32980},
    {COL_LIQUID_LEVEL_LITRE, K::SIVI_SEVIYESI_LITRE, Offer::kOption, UI_LIQUID_LEVEL, 32978, 32981},
    {COL_LIQUID_LEVEL_DATE, K::SIVI_SEVIYESI_TARIHI, Offer::kOption, UI_LIQUID_LEVEL, 32979, 32982},
    {COL_ROUTE, K::ROTA, Offer::kOption, UI_ROUTE, 32861, 32810},
    {COL_ROUTE_DEPARTURE, K::ROTA_IHLALI, Offer::kOption, UI_ROUTE, 32862, 32811},
    {COL_ADDRESS_BUILDING_REGION, K::BINA_BOLGE, Offer::kOption, UI_BUILDING_REGION, 32852, 32801},
    {COL_ADDRESS_ROAD, K::YOL, Offer::kOption, UI_ROAD, 32853, 32802},
    {COL_ADDRESS_NEIGHBOURHOOD, K::MAHALLE, Offer::kOption, UI_NEIGHBOURHOOD, 32854, 32803},
    {COL_ADDRESS_VILLAGE, K::KOY, Offer::kOption, UI_VILLAGE, 32855, 32804},
    {COL_ADDRESS_POSTAL_CODE, K::POSTA_KODU, Offer::kOption, UI_POSTALCODE, 32856, 32805},
    {COL_ADDRESS_TOWN, K::ILCE, Offer::kOption, UI_TOWN, 32857, 32806},
    {COL_ADDRESS_CITY, K::SEHIR, Offer::kOption, UI_CITY, 32858, 32807},
    {COL_ADDRESS_COUNTRY, K::ULKE, Offer::kOption, UI_COUNTRY, 32859, 32808},
    {COL_ADDRESS_LAKE_RIVER_SEA, K::AKARSU_DENIZ, Offer::kOption, UI_RIVER_SEA, 32860, 32809},
    {COL_ADDRESS, K::ADRES__Adres, Offer::kAlways, 0, 0, 32800},
    {COL_LATITUDE, K::ENLEM, Offer::kAlways, 0, 32863, 32812},
    {COL_LONGITUDE, K::BOYLAM, Offer::kAlways, 0, 32864, 32813},
    {COL_CHARGE_PERCENT, K::PIL_SARJ_SEVIYESI, Offer::kOption, UI_BATTERY_CHARGE_LEVEL, 32865, 32910},
    {COL_POWER_LEVEL, K::AKU_VOLTAJI, Offer::kOption, UI_POWERLEVEL, 32988, 32989},
};

bool Offered(const ColumnEntry& entry, bool forLabels) {
  switch (entry.When) {
    case Offer::kAlways: return true;
    case Offer::kOption: return UiOption(entry.Option);
    case Offer::kRadioStatus: return Switch(BV_ENABLE_RADIO_STATUS);
    // The column menu offers such a row regardless of the option, the label menu only with the
    // option on. With UI_DRIVER_IDENTIFICATION_UNIT off, COL_SCDRIVER is still listed as 32798
    // among the columns but not as 32843 among the labels.
    case Offer::kOptionForLabels: return !forLabels || UiOption(entry.Option);
  }
  return false;
}

// Null means the popup could not be created. MenuLabels passes that on to Attach, which leaves the
// submenu out, and MenuOnlineListViewColumns returns 0 for it.
HMENU FillPopup(const std::vector<ContextMenuItem>& items) {
  HMENU menu = CreatePopupMenu();
  if (menu == nullptr) return nullptr;
  PopupBuilder popup(menu);
  for (const ContextMenuItem& item : items) popup.Add(item.CommandId, item.Text, false, item.Checked != 0);
  return menu;
}

// ---- The map menu's groups ---------------------------------------------------------------------

void AddMapSources(PopupBuilder& popup, const std::atomic<bool>* selected) {
  const MapManager& maps = GetMapManager();
  // The slot index is used for the manager, the selection array and the command id alike, so it is
  // held below the smallest of the three limits.
  const int count = std::min(maps.Count(), std::min(kMaxMenuMapSources, kMapSourceCount));
  auto addGroup = [&](bool layers) {
    bool any = false;
    // Runs from the highest slot down, so later slots are listed first. Slots of the other group
    // and slots without an id are passed over.
    for (int i = count - 1; i >= 0; --i) {
      const MapSource& source = maps.Slot(i);
      if (source.IsLayer != layers || source.MapID[0] == 0) continue;
      // Relaxed order is enough because the flag decides only the tick and no other data is read
      // on the strength of it.
      const bool checked = selected != nullptr && selected[i].load(std::memory_order_relaxed);
      // The id comes from the slot, not from the position in the menu: slot 5 is kFirstMapSource +
      // 5 even when slots before it are skipped.
      popup.Add(MapCommand::kFirstMapSource + i, source.MapName, false, checked);
      any = true;
    }
    return any;
  };
  // Layers come first, and the separator is added only when there are some, so the menu does not
  // open with a line.
  if (addGroup(true)) popup.Separator();
  addGroup(false);
}

void AddWindowItems(PopupBuilder& menu, const MapMenuRequest& r) {
  if (!(r.InFullScreen || r.FullScreenItem || r.NewWindowItem || r.NewTabItems)) return;
  // The flags alone do not prove that an item is added: with only NewWindowItem set and the
  // new-window switch off, nothing is. Comparing counts avoids a second separator after the one
  // the caller has just added.
  const int before = menu.Count();
  const bool newWindows = Switch(BV_SHOW_VEHICLES_IN_NEW_WINDOW_SUPPORT);
  // Leaving full screen does not depend on the new-window switch, so a user can get out even when
  // the switch is off. Entering it does.
  if (r.InFullScreen) menu.Add(MapCommand::kCloseFullScreen, K::TAM_EKRANI_KAPAT);
  else if (r.FullScreenItem && newWindows) menu.Add(MapCommand::kShowFullScreen, K::TAM_EKRAN_GOSTER);
  if (r.NewTabItems) {
    menu.Add(MapCommand::kOpenNewTab, K::YENI_SEKME_AC);
    menu.Add(MapCommand::kOpenNewTile, K::YENI_BOLME_AC);
  }
  if (!r.InFullScreen && newWindows && r.NewWindowItem) menu.Add(MapCommand::kOpenNewWindow, K::YENI_PENCERE_AC);
  if (menu.Count() > before) menu.Separator();
}

HMENU MenuView(const MapMenuRequest& r) {
  HMENU view = CreatePopupMenu();
  if (view == nullptr) return nullptr;
  PopupBuilder popup(view);
  const IniSettings& settings = GetIniSettings();
  // The ticks show the present state from three sources: switches, ini settings and the request.
  // Nothing is toggled here; the caller does that from the returned command.
  popup.Add(MapCommand::kVehicleClustering, K::HARITADA_ARAC_GRUPLAMA, false, Switch(BV_VEHICLE_CLUSTERING));
  popup.Add(MapCommand::kBuildingRegion, K::BINA_BOLGE, false, Switch(BV_SHOW_MAP_OBJECTS));
  popup.Add(MapCommand::kBuildingRegionLabel, K::BINA_BOLGE_ETIKETI, false, settings.ShowBuildingRegionLabels != 0);
  if (r.ProgrammedRegionsItem) {
    popup.Add(MapCommand::kOnlyProgrammedRegions, K::SADECE_PROGRAMLI_BOLGELERI_GOSTER, false,
              settings.ShowOnlyProgrammedRegions != 0);
  }
  if (r.NavigationBarItem) popup.Add(MapCommand::kNavigationBar, K::HARITA_KONTROL_CUBUGU, false, Switch(BV_NAVIGATION_BAR));
  if (r.AlarmIconsItem) popup.Add(MapCommand::kAlarmIcons, K::ALARM_IKONLARI, false, r.AlarmIconsChecked);
  if (r.TraceItem) popup.Add(MapCommand::kShowTrace, K::IZ_GOSTER, false, r.TraceChecked);
  return view;
}

// A mode other than 0, 1 or 2 leaves the three items unticked.
HMENU MenuViewMode(int mode) {
  HMENU popupMenu = CreatePopupMenu();
  if (popupMenu == nullptr) return nullptr;
  PopupBuilder popup(popupMenu);
  popup.Add(MapCommand::kDot, K::NOKTA, false, mode == 0);
  popup.Add(MapCommand::kDotAndLine, K::NOKTA_VE_CIZGI, false, mode == 1);
  popup.Add(MapCommand::kLine, K::CIZGI, false, mode == 2);
  return popupMenu;
}

// The one greyed flag applies to every item, which suits submenus governed by a single user right.
HMENU MenuOf(std::initializer_list<ContextMenuItem> items, bool greyed) {
  HMENU menu = CreatePopupMenu();
  if (menu == nullptr) return nullptr;
  PopupBuilder popup(menu);
  for (const ContextMenuItem& item : items) popup.Add(item.CommandId, item.Text, greyed, false);
  return menu;
}

// The map object's submenu: the host's map-object items, then Delete.
HMENU MenuMapObject(UserMenuItem* items, int count, int* nextCommand) {
  HMENU menu = CreatePopupMenu();
  if (menu == nullptr) return nullptr;
  PopupBuilder popup(menu);
  // The separator depends on a host item having been added, so Delete stands alone at the top when
  // there is none.
  if (AddUserItems(popup, items, count, 2, nextCommand)) popup.Separator();
  // Without the right, Delete stays visible but greyed rather than disappearing.
  popup.Add(MapCommand::kDeleteMapObject, K::SIL, !Switch(BV_USERRIGHT_DEFINE_MAP_OBJECT));
  return menu;
}

HMENU MenuEditorPolygon() {
  HMENU menu = CreatePopupMenu();
  if (menu == nullptr) return nullptr;
  PopupBuilder popup(menu);
  popup.Add(MapCommand::kDeleteEditorPoints, K::SIL, !Switch(BV_USERRIGHT_DEFINE_MAP_OBJECT));
  popup.Add(MapCommand::kUndoEditorPoint, K::GERI_AL);
  return menu;
}

// The tab menu through the same popups.
int PresentTabMenu(HWND window, POINT at, std::span<const TabMenuItem> items, bool rightToLeft) {
  HMENU menu = CreatePopupMenu();
  if (menu == nullptr) return 0;
  PopupBuilder popup(menu);
  for (const TabMenuItem& item : items) popup.Add(item.Command, item.Caption, false, item.Checked);
  // This menu has no submenus, so marking the one popup is enough. The direction is the caller's
  // argument here, not the user's language as in TrackAndDestroy.
  if (rightToLeft) ContextMenu::SetRightToLeft(menu);
  const int id = ContextMenu::Track(menu, window, at);
  DestroyTree(menu, u"TabManager::TabMenu");
  return id;
}

int PresentMapMenu(const MapMenuRequest& request) {
  // A new object for each menu starts with an empty items_, so MenuLabels builds its list from the
  // current settings each time.
  ContextMenu menu;
  return menu.MenuMap(request);
}

}  // namespace

// Returns the reader that was in place so that a caller can put it back later. Passing null turns
// every switch off.
MenuSwitchReader SetMenuSwitchReader(MenuSwitchReader reader) {
  MenuSwitchReader previous = g_switchReader;
  g_switchReader = reader;
  return previous;
}

// Registers the tab and map menus as callbacks, so the tab manager and the map code reach them
// without calling this class directly.
void InstallContextMenus() {
  SetTabMenuPresenter(PresentTabMenu);
  SetMapMenuPresenter(PresentMapMenu);
}

// ---- Helpers ------------------------------------------------------------------------------

int ContextMenu::OnlineColumnOfCommand(int command) {
  // Only column ids are compared: 32814 gives COL_LICENSE_PLATE, while 32829, the label id of the
  // same row, gives -1.
  for (const ColumnEntry& entry : kColumns) {
    if (entry.ColumnId == command) return entry.Column;
  }
  return -1;
}

bool ContextMenu::IsRightToLeftLayout() {
  const int language = GetUserLanguage();
  return language == ARABIC || language == PERSIAN;
}

void ContextMenu::FormatVehicleTitle(WCHAR* buffer, int capacity, const CNode& vehicle) {
  if (buffer == nullptr || capacity <= 0) return;
  buffer[0] = 0;
  TextBuilder b{buffer, capacity, 0, false};
  b.Append(vehicle.DisplayName.c_str());
  // The id is added only when it says something new: name "Van 3" with id "V17" gives "Van 3
  // (V17)", but name and id both "V17" give just "V17".
  if (vehicle.DisplayName != vehicle.VehicleId) {
    b.Append(u" (");
    b.Append(vehicle.VehicleId.c_str());
    b.Append(u")");
  }
}

void ContextMenu::SetRightToLeft(HMENU popup) {
  WCHAR text[kTypeTextCapacity + 1] = {};
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_FTYPE | MIIM_STRING;
  info.dwTypeData = text;
  info.cch = kTypeTextCapacity;
  // Fails for a popup without items, which is then left as it is.
  if (!GetMenuItemInfoW(popup, 0, TRUE, &info)) return;
  // The flags are added to the type that was read, so a first item that is a separator remains
  // one.
  info.fType |= MFT_RIGHTORDER | MFT_RIGHTJUSTIFY;
  // Only the type is written back. The text buffer holds at most 80 characters, and a vehicle
  // title can be longer, so writing the text as well could cut it short.
  info.fMask = MIIM_FTYPE;
  SetMenuItemInfoW(popup, 0, TRUE, &info);
}

// The class of the hidden window that owns a menu tracked on a thread other than its owner's.
constexpr WCHAR kTrackOwnerClass[] = u"DrovikanMenuOwner";

bool EnsureTrackOwnerClass() {
  WNDCLASSW info{};
  if (GetClassInfoW(nullptr, kTrackOwnerClass, &info)) return true;
  info.lpfnWndProc = DefWindowProcW;
  info.lpszClassName = kTrackOwnerClass;
  // Another thread may register the class between the check above and this call. Registration then
  // fails, but the class exists, which the second lookup confirms.
  return RegisterClassW(&info) != 0 || GetClassInfoW(nullptr, kTrackOwnerClass, &info);
}

int ContextMenu::Track(HMENU popup, HWND owner, POINT point) {
  HWND trackOwner = owner;
  HWND temporary = nullptr;
  // TrackPopupMenuEx needs an owner window that belongs to the calling thread. When the owner
  // lives on another thread, a hidden child of it created here takes its place.
  if (GetWindowThreadProcessId(owner, nullptr) != GetCurrentThreadId() && EnsureTrackOwnerClass()) {
    // A window of this thread must own the menu.
    temporary = CreateWindowExW(0, kTrackOwnerClass, u"", WS_CHILD, 0, 0, 0, 0, owner, nullptr, nullptr, nullptr);
    // If the window cannot be created, tracking is still tried with the original owner.
    if (temporary != nullptr) trackOwner = temporary;
  }
  // The point is in the owner's client coordinates, so it is converted with the owner and not with
  // the temporary window.
  ClientToScreen(owner, &point);
  // With TPM_RETURNCMD the call blocks until the menu closes and returns the id instead of posting
  // a command message; 0 means dismissed or failed. TPM_NONOTIFY keeps menu notifications from the
  // owner.
  const int id = TrackPopupMenuEx(popup, TPM_RETURNCMD | TPM_NONOTIFY, point.x, point.y, trackOwner, nullptr);
  if (temporary != nullptr) DestroyWindow(temporary);
  return id;
}

// ---- Submenus -------------------------------------------------------------------------------

HMENU ContextMenu::MenuVehicleItems(const CNode& vehicle, UserMenuItem* userItems, int userItemCount,
                                    int* nextCommand) {
  HMENU menu = CreatePopupMenu();
  if (menu == nullptr) return nullptr;
  PopupBuilder popup(menu);
  if (AddUserItems(popup, userItems, userItemCount, 1, nextCommand)) popup.Separator();
  // The option decides whether the item appears at all, the user right only whether it can be
  // chosen.
  if (UiOption(UI_GET_CURRENT_LOCATION)) {
    popup.Add(MapCommand::kGetCurrentLocation, K::ANLIK_KONUM_ISTE, !Switch(BV_USERRIGHT_GET_CURRENT_LOCATION));
  }
  popup.Add(MapCommand::kShowInNewTab, K::YENI_SEKMEDE_GOSTER);
  popup.Add(MapCommand::kShowInNewTile, K::YENI_BOLMEDE_GOSTER);
  if (vehicle.State.Emergency != 0) popup.Add(MapCommand::kStopEmergencyAlarm, K::ACIL_DURUM_ALARMINI_DURDUR);
  if (!vehicle.CameraAddress.empty()) popup.Add(MapCommand::kOpenCameraView, K::KAMERA_GORUNTUSUNU_AC);
  // Here a missing right hides the item instead of greying it. When both switches are on exactly
  // one of the two appears, depending on whether the device is in stock.
  if (Switch(BV_UI_ENABLE_DEVICES_IN_STOCK) && Switch(BV_USERRIGHT_MOVE_NODES_TO_STOCK)) {
    if (vehicle.InStock == 0) popup.Add(MapCommand::kMoveToStock, K::CIHAZI_STOGA_AKTAR);
    else popup.Add(MapCommand::kRemoveFromStock, K::CIHAZI_STOKTAN_CIKAR);
  }
  return menu;
}

HMENU ContextMenu::MenuWithinTheDay() {
  const bool greyed = !Switch(BV_USERRIGHT_ROUTE_HISTORY);
  return MenuOf({{MapCommand::kLast1Hour, Text(K::SON_1_SAAT)},
                 {MapCommand::kLast3Hours, Text(K::SON_3_SAAT)},
                 {MapCommand::kLast5Hours, Text(K::SON_5_SAAT)},
                 {MapCommand::kLast10Hours, Text(K::SON_10_SAAT)}},
                greyed);
}

HMENU ContextMenu::MenuRouteHistory() {
  HMENU menu = CreatePopupMenu();
  if (menu == nullptr) return nullptr;
  PopupBuilder popup(menu);
  const bool greyed = !Switch(BV_USERRIGHT_ROUTE_HISTORY);
  HMENU withinDay = MenuWithinTheDay();
  // A popup item has no command id, so it is greyed by position, and it is at position 0 because
  // it is attached first. The result of Attach is tested since otherwise there would be no such
  // item to grey.
  if (popup.Attach(withinDay, K::GUN_ICI) && greyed) EnableMenuItem(menu, 0, MF_BYPOSITION | MF_GRAYED);
  const std::pair<int, TextKey> days[] = {
      {MapCommand::kToday, K::BUGUN},         {MapCommand::kYesterdayAndToday, K::DUN_VE_BUGUN},
      {MapCommand::kLast3Days, K::SON_3_GUN}, {MapCommand::kLast4Days, K::SON_4_GUN},
      {MapCommand::kLast5Days, K::SON_5_GUN}, {MapCommand::kLast6Days, K::SON_6_GUN},
      {MapCommand::kLast7Days, K::SON_7_GUN},
  };
  for (const auto& [id, key] : days) popup.Add(id, key, greyed);
  return menu;
}

HMENU ContextMenu::MenuLabels() {
  // The list is built once and kept for later calls on the same object. MenuOnlineListViewColumns
  // fills the same items_, so the label menu relies on an object that has not shown the column
  // menu.
  if (items_.empty()) {
    const NodeSubRecordNames& names = GetVehicleTables().AttributeNames;
    for (int i = 0; i < names.Count(); ++i) {
      // The item keeps a pointer into the attribute's label, so the names must stay unchanged
      // until the popup has been filled.
      items_.push_back({names[i].MenuId, names[i].Label.c_str(), names[i].LabelShown});
    }
    const IniSettings& settings = GetIniSettings();
    for (const ColumnEntry& entry : kColumns) {
      // A label id of 0 marks rows without a map label, such as COL_ICON and COL_ADDRESS.
      if (entry.LabelId == 0 || !Offered(entry, true)) continue;
      items_.push_back({entry.LabelId, Text(entry.Key), settings.MapLabelColumns[static_cast<std::size_t>(entry.Column)]});
    }
  }
  return FillPopup(items_);
}

// ---- The menus ------------------------------------------------------------------------------

int ContextMenu::MenuMap(const MapMenuRequest& r) {
  ResetUserItems(r.UserItems, r.UserItemCount);
  // One counter serves the whole menu, so host items under the vehicle, under the map object and
  // at the top level never share an id.
  int next = MapCommand::kFirstUserItem;
  HMENU root = CreatePopupMenu();
  if (root == nullptr) return 0;
  PopupBuilder menu(root);

  if (GetAlarmServices().IsAlarmSoundLooping()) {
    menu.Add(MapCommand::kStopAlarmSound, K::ALARM_SESINI_DURDUR);
    menu.Separator();
  }
  if (r.HasRoadRoutePoints) {
    menu.Add(MapCommand::kDeleteRoadRoute, K::SIL);
    menu.Add(MapCommand::kUndoRoadRoute, K::GERI_AL);
    if (Switch(BV_SHOW_FASTEST_PATH_MENU_ITEM)) menu.Add(MapCommand::kFastestRoute, K::EN_HIZLI_YOLU_CIZ);
    if (Switch(BV_SHOW_SHORTEST_PATH_MENU_ITEM)) menu.Add(MapCommand::kShortestRoute, K::EN_KISA_YOLU_CIZ);
  }
  if (r.HasRoadRoute && UiOption(UI_ROUTE)) {
    menu.Add(MapCommand::kSaveAsRoute, K::ROTA_OLARAK_KAYDET, !Switch(BV_USERRIGHT_DEFINE_ROUTE));
  }
  // Both groups above share this separator, which is why it is tested on its own.
  if (r.HasRoadRoutePoints || r.HasRoadRoute) menu.Separator();
  if (r.HasMeasurePoints) {
    menu.Attach(MenuOf({{MapCommand::kDeleteMeasure, Text(K::SIL)}, {MapCommand::kUndoMeasure, Text(K::GERI_AL)}},
                       false),
                K::MESAFE_OLCME);
    menu.Separator();
  }
  if (r.Vehicle != nullptr) {
    WCHAR title[kMapTitleCapacity];
    FormatVehicleTitle(title, kMapTitleCapacity, *r.Vehicle);
    menu.Attach(MenuVehicleItems(*r.Vehicle, r.UserItems, r.UserItemCount, &next), title);
    menu.Attach(MenuRouteHistory(), K::GECMIS_IZLEME);
    menu.Separator();
  }
  if (r.MapObject != nullptr && r.MapObject->IsUsed()) {
    menu.Attach(MenuMapObject(r.UserItems, r.UserItemCount, &next), r.MapObject->Name.c_str());
    menu.Separator();
  }
  if (r.EditorHasPolygon) {
    menu.Attach(MenuEditorPolygon(), K::COKGEN_BOLGE);
    menu.Separator();
  }
  // A route whose Temporary is 1 gets no submenu, so it cannot be deleted from here as a saved
  // route.
  if (r.Route != nullptr && r.Route->Temporary != 1) {
    menu.Attach(MenuOf({{MapCommand::kDeleteSavedRoute, Text(K::SIL)}}, !Switch(BV_USERRIGHT_DEFINE_ROUTE)),
                r.Route->Name);
    menu.Separator();
  }
  if (AddUserItems(menu, r.UserItems, r.UserItemCount, 0, &next)) menu.Separator();
  if (HMENU sources = CreatePopupMenu()) {
    PopupBuilder popup(sources);
    AddMapSources(popup, r.SelectedMaps);
    menu.Attach(sources, K::HARITA);
  }
  menu.Separator();
  AddWindowItems(menu, r);
  menu.Add(MapCommand::kSaveAsStartupScreen, K::ACILIS_EKRANI_OLARAK_KAYDET);
  menu.Separator();
  menu.Add(MapCommand::kSaveScreen, K::EKRANI_KAYDET);
  menu.Add(MapCommand::kShowInList, K::LISTEDE_GOSTER);
  menu.Separator();
  menu.Attach(MenuView(r), K::GORUNUM);
  if (r.LabelSubmenu) {
    menu.Separator();
    menu.Attach(MenuLabels(), K::ETIKET);
  }
  if (r.ViewModeSubmenu) {
    menu.Separator();
    menu.Attach(MenuViewMode(r.DrawingMode), K::GOSTERIM_SEKLI);
  }
  // X and Y are client coordinates of the owner, as Track expects.
  return TrackAndDestroy(root, r.Owner, POINT{r.X, r.Y}, u"ContextMenu::MenuMap");
}

// Alignment runs from 1 for left to 4 for bottom, and another value ticks nothing. Without a
// vehicle the menu starts with the alignment submenu.
int ContextMenu::MenuListViewItem(HWND owner, POINT point, const CNode* vehicle, int alignment,
                                  UserMenuItem* userItems, int userItemCount, bool filterItems, int currentFilter) {
  ResetUserItems(userItems, userItemCount);
  int next = MapCommand::kFirstUserItem;
  HMENU root = CreatePopupMenu();
  if (root == nullptr) return 0;
  PopupBuilder menu(root);
  if (vehicle != nullptr) {
    WCHAR title[kListTitleCapacity];
    FormatVehicleTitle(title, kListTitleCapacity, *vehicle);
    menu.Attach(MenuVehicleItems(*vehicle, userItems, userItemCount, &next), title);
    menu.Attach(MenuRouteHistory(), K::GECMIS_IZLEME);
    menu.Separator();
  }
  if (HMENU align = CreatePopupMenu()) {
    PopupBuilder popup(align);
    popup.Add(ListCommand::kAlignLeft, K::SOLA_YASLA, false, alignment == 1);
    popup.Add(ListCommand::kAlignRight, K::SAGA_YASLA, false, alignment == 2);
    popup.Add(ListCommand::kAlignTop, K::YUKARI_YASLA, false, alignment == 3);
    popup.Add(ListCommand::kAlignBottom, K::ASAGI_YASLA, false, alignment == 4);
    menu.Attach(align, K::LISTEYI_YASLA);
  }
  menu.Add(MapCommand::kShowInList, K::LISTEDE_GOSTER);
  if (filterItems && Switch(BV_SHOW_ROUTEHISTORY_FILTER_MENU)) {
    const bool noFilter = Switch(BV_SHOW_MENU_ITEM_RH_NO_FILTER);
    const bool stopping = Switch(BV_SHOW_MENU_ITEM_RH_FILTER_STOPPING);
    // Either filter item can be switched off by itself, so the separator is added only when at
    // least one of them follows.
    if (noFilter || stopping) menu.Separator();
    if (noFilter) menu.Add(ListCommand::kDetailedList, K::DETAYLI_LISTE, false, currentFilter == 0);
    if (stopping) menu.Add(ListCommand::kFilterStopping, K::DURAN_KONUMLARI_FILTRELE, false, currentFilter == 1);
  }
  return TrackAndDestroy(root, owner, point, u"ContextMenu::MenuListViewItem");
}

int ContextMenu::MenuOnlineListViewColumns(HWND owner, POINT point) {
  // The list is rebuilt on each call so that offers and ticks follow the current settings. The
  // returned id can be turned back into a column with OnlineColumnOfCommand.
  items_.clear();
  const IniSettings& settings = GetIniSettings();
  for (const ColumnEntry& entry : kColumns) {
    if (!Offered(entry, false)) continue;
    items_.push_back({entry.ColumnId, Text(entry.Key), settings.OnlineColumns[static_cast<std::size_t>(entry.Column)]});
  }
  HMENU menu = FillPopup(items_);
  if (menu == nullptr) return 0;
  return TrackAndDestroy(menu, owner, point, u"ContextMenu::MenuOnlineListViewColumns");
}

int ContextMenu::MenuRouteHistoryListViewColumns(HWND owner, POINT point, CListView& list) {
  std::vector<ListViewColumn>& columns = list.Table.Columns;
  if (columns.empty()) return -1;
  HMENU menu = CreatePopupMenu();
  if (menu == nullptr) return -1;
  PopupBuilder popup(menu);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (columns[i].Title == nullptr) continue;
    // The id is built from the column's place in the vector, so untitled columns leave gaps: if
    // column 1 has no title, column 2 still gets the first id plus 2.
    popup.Add(ListCommand::kFirstRouteHistoryColumn + static_cast<int>(i), columns[i].Title, false, columns[i].Visible);
  }
  const int id = TrackAndDestroy(menu, owner, point, u"ContextMenu::MenuRouteHistoryListViewColumns");
  const int index = id - ListCommand::kFirstRouteHistoryColumn;
  // Dismissal returns 0, which would give a negative index. The range check keeps the lookup below
  // within the vector.
  if (id == 0 || index < 0 || index >= static_cast<int>(columns.size())) return -1;
  ListViewColumn& column = columns[static_cast<std::size_t>(index)];
  column.Visible = !column.Visible;
  // Adjusts the total by the one column that changed: at 400, showing a column of width 80 gives
  // 480, and hiding it again gives 400.
  list.Table.ContentWidth += column.Visible ? column.Width : -column.Width;
  // Column positions depend on which columns are visible, so the layout is marked for renewal even
  // while the list is hidden. Only a visible list is repainted.
  list.Table.LayoutDirty = true;
  if (list.Visible) list.Invalidate(list.Rect);
  return index;
}
