/*
 * Joins the session's packet dispatch, its connection and its map panes to the one SessionTables
 * object. InstallPacketHandlers fills the dispatch tables with small functions that unpack a
 * PacketContext and call the matching SessionTables method. In the other direction SessionTables
 * works through ConnectionPort, which looks up the current connection, screen link or pane at the
 * time of the call. Panes can register richer actions than a repaint, and the last functions
 * gather session values for outgoing requests.
 */
#include "mapobjects/sessionbinding.h"

#include <cstring>
#include <map>
#include <vector>

#include "core/global.h"
#include "core/texttable.h"
#include "core/units.h"
#include "map/sessiontiles.h"
#include "map/useroptions.h"
#include "mapobjects/mapobjectimagelist.h"
#include "mapobjects/roadroute.h"
#include "session/connection.h"
#include "session/packethandlers.h"
#include "session/screenlink.h"
#include "session/vehicletables.h"

namespace MapObjects {

namespace {

using Packets::PacketContext;

// The binding's objects are made on first use and never destroyed by the runtime: the tear-down
// slots still reach them after the C++ statics are gone.
std::map<ISessionMapPane*, IMapPaneActions*>& PaneActions() {
  // The map holds borrowed pointers on both sides, so a pane has to be unregistered before it or
  // its actions object goes away.
  static auto* actions = new std::map<ISessionMapPane*, IMapPaneActions*>();
  return *actions;
}

// Null until SetMapObjectImageRetry is called, which InstallPacketHandlers does; a retry before
// that is dropped.
void (*g_imageRetry)(const WCHAR* path) = nullptr;
// Borrowed and possibly null; the functions here that call through it test it first.
IVehicleImages* g_vehicleImages = nullptr;

// A pane that registered no actions: its id and its repaint; everything else is skipped.
class RepaintOnlyPane : public IMapPaneActions {
 public:
  // Has to come before any other call, because GetViewId and Invalidate use pane_ unchecked.
  // GetMapPane binds each time before it hands the object out.
  void Bind(ISessionMapPane* pane) { pane_ = pane; }
  int GetViewId() const override { return pane_->GetViewId(); }
  void Invalidate() override { pane_->Invalidate(); }
  int LongitudeToX(double) const override { return 0; }
  int LatitudeToY(double) const override { return 0; }
  void ShowBalloonText(int, int, const WCHAR*) override {}
  void SetMarkedAddress(double, double, const WCHAR*) override {}
  void ZoomToFitRect(double, double, double, double, int, int, int) override {}
  // -1 is the same value that RouteDisplay uses for no route shown.
  int ShowRoute(int, bool) override { return -1; }
  void DropRoute(int) override {}
  void InsertMapObjectRow(int, const MapObject&) override {}
  void RemoveMapObjectRow(int) override {}
  void RedrawMapObjectPopup() override {}
  void ReloadCompanyLogo() override {}
  void RemoveCompanyLogo() override {}

 private:
  ISessionMapPane* pane_ = nullptr;
};

// The way out of SessionTables into the running session. Methods that need the connection fetch it
// on each call instead of keeping it, so they go on working when it is replaced and do nothing, or
// return null or false, while there is none.
class ConnectionPort : public SessionPort {
 public:
  void SendPacket(const char* text, std::int32_t kind, std::int32_t id1, std::int32_t id2,
                  const WCHAR* name) override {
    if (CConnection* c = GetConnection()) c->SendPacket(text, kind, id1, id2, name, false, false);
  }
  IDrovikanEventSource* GetEventSource(int slot) override {
    const ScreenLink* link = Link(slot);
    return link != nullptr ? link->EventSource : nullptr;
  }
  IMapPaneActions* GetMapPane(int slot) override {
    const ScreenLink* link = Link(slot);
    if (link == nullptr || link->MapPane == nullptr) return nullptr;
    const auto found = PaneActions().find(link->MapPane);
    if (found != PaneActions().end()) return found->second;
    fallback_[slot].Bind(link->MapPane);
    return &fallback_[slot];
  }
  void RedrawAllScreens() override {
    if (CConnection* c = GetConnection()) c->RedrawAllScreens();
  }
  void RedrawScreensShowingNode(int nodeIndex) override {
    if (CConnection* c = GetConnection()) c->RedrawScreensShowingNode(nodeIndex);
  }
  bool ReportPasswordSupport(bool supported) override {
    ILoginEventSink* login = Login();
    // False tells the caller that no login object was there to take the reply; true means that the
    // event was fired.
    if (login == nullptr) return false;
    login->FireServerPasswordSupportStatusReply(supported);
    return true;
  }
  bool ReportForgotPassword(bool success, const WCHAR* description) override {
    ILoginEventSink* login = Login();
    if (login == nullptr) return false;
    login->FireForgotPasswordReply(success, description);
    return true;
  }
  void SetUserGuid(const WCHAR* guid) override {
    if (CConnection* c = GetConnection()) c->SetUserGuid(guid);
  }
  NodeTable* GetNodeTable() override { return &GetVehicleTables().Nodes; }
  void SetUiOption(int option, BYTE value) override {
    if (CConnection* c = GetConnection()) c->SetUIOption(option, value);
  }
  IVehicleImages* GetVehicleImages() override { return g_vehicleImages; }
  int FindNodeIndex(const char* vehicleId) override {
    const auto find = Packets::GetPacketServices().FindNodeIndex;
    // -1 stands for three cases alike: no lookup service installed, a null id, or whatever the
    // lookup itself reports as -1.
    return find != nullptr && vehicleId != nullptr ? find(vehicleId) : -1;
  }
  bool IsRequestQueued(const WCHAR* name) override {
    CConnection* c = GetConnection();
    return c != nullptr && c->IsRequestQueued(name);
  }
  void RetryMapObjectImage(const WCHAR* path) override {
    if (g_imageRetry != nullptr) g_imageRetry(path);
  }
  void SaveMapObjectListLine(const char* line) override {
    // The line is dropped without notice when no save service is installed.
    if (auto save = Packets::GetPacketServices().SavePacketToFile) save(Packets::CacheList::kMapObjectList, line, true);
  }

 private:
  static const ScreenLink* Link(int slot) {
    CConnection* c = GetConnection();
    // The range is checked before GetScreenSlot is asked, so callers may pass any slot number and
    // need to test just for null.
    return c != nullptr && slot >= 0 && slot < kScreenSlots ? c->GetScreenSlot(slot) : nullptr;
  }
  static ILoginEventSink* Login() {
    CConnection* c = GetConnection();
    return c != nullptr ? c->GetLoginObject() : nullptr;
  }

  RepaintOnlyPane fallback_[kScreenSlots];
};

// The icon requests of the map-object image list: on the session's second queue.
class ConnectionImageRequests : public IMapObjectImageRequests {
 public:
  bool IsRequestQueued(const WCHAR* name) override {
    CConnection* c = GetConnection();
    return c != nullptr && c->IsRequestQueued(name);
  }
  void SendImageRequest(const char* line, const WCHAR* name) override {
    // The last flag is what differs from ConnectionPort::SendPacket; here it is true.
    if (CConnection* c = GetConnection()) c->SendPacket(line, 0, 0, 0, name, false, true);
  }
};

class ConnectionRoadRouteRequests : public IRoadRouteRequests {
 public:
  void SendServiceRequest(const ParsedUrl& service, const char* path, std::int32_t screenId) override {
    if (CConnection* c = GetConnection()) {
      // The service is addressed by its own host and port instead of the packet channel. The reply
      // comes back through OnRoadRouteReply, which InstallPacketHandlers registers with
      // MapSession.
      c->SendHttpRequest(service.host, service.port, service.tls != 0, path, kRoadRouteKind, screenId, 0, nullptr,
                         false, nullptr, 0, nullptr);
    }
  }
  void SendServerRequest(const char* line, std::int32_t screenId) override {
    // The screen id takes the id1 place of SendPacket, with kind and id2 left at 0.
    if (CConnection* c = GetConnection()) c->SendPacket(line, 0, screenId, 0, nullptr, true, false);
  }
};

ConnectionPort& Port() {
  static auto* port = new ConnectionPort();
  return *port;
}

SessionTables& Tables() { return GetSessionTables(); }

// The payload behind the line's CR LF, measured from the line's start (never negative).
std::int32_t PayloadLength(const PacketContext& x, std::size_t lineLength) {
  // The sum is done in signed 64 bits so that a short body goes below zero instead of wrapping. A
  // body of 120 with a line of 40 leaves 78; a body that ends with its line gives -2, returned as
  // -1. Zero is a present but empty payload.
  const long long rest = static_cast<long long>(x.bodyLength) - static_cast<long long>(lineLength) - 2;
  return rest < 0 ? -1 : static_cast<std::int32_t>(rest);
}

// Like the handlers after it, this one returns true whatever the table method did, so the result
// says nothing about whether the line was understood.
bool OnMapObjectList(CConnection&, PacketContext& x) {
  Tables().ProcessMapObjectList(x.line, x.live);
  return true;
}
bool OnMapObjectAdd(CConnection&, PacketContext& x) {
  Tables().ProcessMapObjectAdd(x.line, x.kind);
  return true;
}
bool OnMapObjectAddReply(CConnection&, PacketContext& x) {
  Tables().ProcessMapObjectAddReply(x.line);
  return true;
}
bool OnMapObjectRemove(CConnection&, PacketContext& x) {
  Tables().ProcessMapObjectRemove(x.line, x.kind);
  return true;
}
bool OnMapObjectsChanged(CConnection&, PacketContext&) {
  Tables().ProcessMapObjectsChanged();
  return true;
}
bool OnRoute(CConnection&, PacketContext& x) {
  Tables().ProcessRoute(x.line, false, x.live, x.id1);
  return true;
}
bool OnTemporaryRoute(CConnection&, PacketContext& x) {
  // Passes true where OnRoute passes x.live, so a temporary route is treated as live whatever the
  // context says.
  Tables().ProcessRoute(x.line, true, true, x.id1);
  return true;
}
bool OnRemoveRoute(CConnection&, PacketContext& x) {
  Tables().RemoveRoute(x.line);
  return true;
}
bool OnRouteGeometry(CConnection&, PacketContext& x) {
  Tables().ProcessRouteGeometry(x.line, x.live, x.id1);
  return true;
}
bool OnRouteRecord(CConnection&, PacketContext& x) {
  Tables().ProcessRouteRecord(x.line);
  return true;
}
bool OnClearRoutes(CConnection&, PacketContext&) {
  Tables().ClearRoutes();
  return true;
}

// Shared by eight address replies, four searches and four lists. The reply's type is not passed
// on, so ProcessAddrListReply has just the line and the two ids to tell them apart.
bool OnAddrListReply(CConnection&, PacketContext& x) {
  Tables().ProcessAddrListReply(x.line, x.id1, x.id2);
  return true;
}
bool OnAddrWordSearchReply(CConnection&, PacketContext& x) {
  Tables().ProcessAddrWordSearchReply(x.line, x.id1, x.id2);
  return true;
}
bool OnAddrSearchReply(CConnection&, PacketContext& x) {
  Tables().ProcessAddrSearchReply(x.line, x.id1, x.id2);
  return true;
}
bool OnUserAddressSearchReply(CConnection&, PacketContext& x) {
  Tables().ProcessUserAddressSearchReply(x.line, x.id1);
  return true;
}
bool OnAddressFindReply(CConnection&, PacketContext& x) {
  Tables().ProcessAddressFindReply(x.line, x.id1);
  return true;
}
bool OnUserLogo(CConnection&, PacketContext& x) {
  Tables().UpdateUserLogo(x.line);
  return true;
}

// Handlers that read only the line, and those that also need the request kind.
template <void (SessionTables::*Handler)(char*)>
bool LineOnly(CConnection&, PacketContext& x) {
  (Tables().*Handler)(x.line);
  return true;
}
// The method is a template argument, so each use becomes a plain function of its own, whose
// address fits the handler table without any stored state.
template <void (SessionTables::*Handler)(char*, std::int32_t)>
bool LineAndKind(CConnection&, PacketContext& x) {
  (Tables().*Handler)(x.line, x.kind);
  return true;
}

template <void (SessionTables::*Handler)()>
bool NoFields(CConnection&, PacketContext&) {
  (Tables().*Handler)();
  return true;
}
template <void (SessionTables::*Handler)(char*, const char*, std::int32_t)>
bool WithPayload(CConnection&, PacketContext& x) {
  // Measured before Handler runs, because the handler gets a writable line and could shorten it.
  // For a line of 30 characters in a body of 100, the payload starts at offset 32 and has 68
  // bytes; without one the handler gets null and -1.
  const std::size_t length = std::strlen(x.line);
  const std::int32_t payload = PayloadLength(x, length);
  (Tables().*Handler)(x.line, payload >= 0 ? x.line + length + 2 : nullptr, payload);
  return true;
}
bool OnNodeMapObjectList(CConnection&, PacketContext& x) {
  // The flag picks the list: false here and in OnClearNodeMapObjectLists, true in the two handlers
  // whose names end in 2. A filling handler and its clearing handler must pass the same value.
  Tables().ProcessNodeMapObjectList(x.line, false);
  return true;
}
bool OnNodeMapObjectList2(CConnection&, PacketContext& x) {
  Tables().ProcessNodeMapObjectList(x.line, true);
  return true;
}
bool OnClearNodeMapObjectLists(CConnection&, PacketContext&) {
  Tables().ClearNodeMapObjectLists(false);
  return true;
}
bool OnClearNodeMapObjectLists2(CConnection&, PacketContext&) {
  Tables().ClearNodeMapObjectLists(true);
  return true;
}

void ResetStore() { Tables().Store.Reset(); }

// C661: the server's icon list; every screen's editor popup takes the new icons.
bool OnMapObjectImageList(CConnection& connection, PacketContext& x) {
  MapObjectImageList* images = GetMapObjectImageList();
  // When there is no image list, or LoadFromServerList returns false, the popups keep what they
  // have.
  if (images == nullptr || !images->LoadFromServerList(x.line)) return true;
  connection.ResetMapObjectPopups();  // the editor popups' icon lists, unfiltered
  for (int slot = 0; slot < kScreenSlots; ++slot) {
    // Comes after the reset above, so that the panes redraw from the lists already reset. A pane
    // without registered actions ignores the call.
    if (IMapPaneActions* pane = Port().GetMapPane(slot)) pane->RedrawMapObjectPopup();
  }
  return true;
}

void RetryImageOfList(const WCHAR* path) {
  // The image list is looked up at the time of the retry, so no pointer to it is held in between.
  if (MapObjectImageList* images = GetMapObjectImageList()) images->RetryImage(path);
}

// A named request that a reset of the session's client dropped goes back to whichever owner asked
// for it (an icon file, a vehicle picture, a route's geometry), and the map panes repaint so that
// what is still missing is asked for again at once.
void OnRequestDropped(const WCHAR* name) {
  // Nothing here works out whose name it is: the image list, the vehicle images and the route
  // geometry are all told, and each has to recognise its own.
  if (MapObjectImageList* images = GetMapObjectImageList()) images->RequestDropped(name);
  if (g_vehicleImages != nullptr) g_vehicleImages->ImageRequestDropped(name);
  Tables().RouteGeometryRequestDropped(name);
  for (int slot = 0; slot < kScreenSlots; ++slot) {
    if (IMapPaneActions* pane = Port().GetMapPane(slot)) pane->Invalidate();
  }
}

void OnRoadRouteReply(const char* body, int length, int mapViewId) {
  Tables().ProcessRoadRouteReply(body, length, mapViewId);
}

// CConnection::Dispose's share of this layer: the address search, the vehicle image sets, the
// vehicle link lines (indexes into the vehicle table about to be freed) and the driver table.
void FreeSessionTables() {
  SessionTables& tables = Tables();
  tables.WordSearch.Clear();
  tables.ListQuery.Clear();
  if (g_vehicleImages != nullptr) g_vehicleImages->FreeImageSets();
  // Emptied in place: the vehicle layer holds the address of NodeLinks from InstallPacketHandlers,
  // so the container itself must stay where it is.
  tables.NodeLinks.clear();
  tables.DriverTable.Records.clear();
  tables.FuelQuotas.clear();
}
void FreeMapObjectTrees() { Tables().ClearMapObjectTrees(); }

}  // namespace

IRoadRouteRequests& SessionRoadRouteRequests() {
  static auto* requests = new ConnectionRoadRouteRequests();
  return *requests;
}

SessionTables& GetSessionTables() {
  // Made on the first call, whichever code makes it, so nothing depends on the order in which
  // statics are set up. The port is made first, as the constructor's argument.
  static auto* tables = new SessionTables(Port());
  return *tables;
}

// Writes this layer's entries into the shared handler and service tables. A packet or service call
// that comes earlier does not reach SessionTables through them. A second run would store the same
// pointers again, as the objects behind them are made once.
void InstallPacketHandlers() {
  // The vehicle layer draws the link lines that C706 fills.
  SetVehicleLinkGroups(&GetSessionTables().NodeLinks);
  Packets::PacketHandlers& h = Packets::GetPacketHandlers();
  h.ProcessMapObjectListReload = &OnMapObjectList;
  h.ProcessMapObjectAdd = &OnMapObjectAdd;
  h.ProcessMapObjectAddReply = &OnMapObjectAddReply;
  h.ProcessMapObjectRemove = &OnMapObjectRemove;
  h.ProcessMapObjectsChanged = &OnMapObjectsChanged;
  h.ProcessMapObjectImageFile = &WithPayload<&SessionTables::ProcessMapObjectImageFile>;
  h.ProcessRoute = &OnRoute;
  h.ProcessTemporaryRoute = &OnTemporaryRoute;
  h.RemoveRoute = &OnRemoveRoute;
  h.ProcessRouteGeometry = &OnRouteGeometry;
  h.ProcessRouteRecord = &OnRouteRecord;
  h.ClearRouteTable = &OnClearRoutes;
  // The size packet shares the handler of the clear packet: it empties the table, and the line
  // with the size is not read.
  h.ProcessRouteTableSize = &OnClearRoutes;
  h.ProcessAddrWordSearchReply = &OnAddrWordSearchReply;
  // The eight address entries from here on share OnAddrListReply; a reply that needs its own
  // treatment must get its own handler.
  h.ProcessAddrSearchILReply = &OnAddrListReply;
  h.ProcessAddrSearchILCEReply = &OnAddrListReply;
  h.ProcessAddrSearchMAHALLEReply = &OnAddrListReply;
  h.ProcessAddrSearchYOLReply = &OnAddrListReply;
  h.ProcessAddrGetListILReply = &OnAddrListReply;
  h.ProcessAddrGetListILCEReply = &OnAddrListReply;
  h.ProcessAddrGetListMAHALLEReply = &OnAddrListReply;
  h.ProcessAddrGetListYOLReply = &OnAddrListReply;
  h.ProcessAddrSearchReply = &OnAddrSearchReply;
  h.ProcessUserAddressSearchReply = &OnUserAddressSearchReply;
  h.ProcessAddressFindReply = &OnAddressFindReply;
  h.ProcessUserGuid = &LineOnly<&SessionTables::ProcessUserGuid>;
  h.ProcessPasswordSupport = &LineAndKind<&SessionTables::ProcessPasswordSupport>;
  h.ProcessEmailAddr = &LineOnly<&SessionTables::ProcessEmailAddr>;
  h.ProcessEmailAddrNotSet = &LineOnly<&SessionTables::ProcessEmailAddrNotSet>;
  h.ProcessSetEmailAddrReply = &LineOnly<&SessionTables::ProcessSetEmailAddrReply>;
  h.ProcessForgotPasswordReply = &LineAndKind<&SessionTables::ProcessForgotPasswordReply>;
  h.ProcessTaskError = &LineOnly<&SessionTables::ProcessTaskError>;
  h.ProcessFuelBlockageState = &LineOnly<&SessionTables::ProcessFuelBlockageState>;
  h.ProcessGenericInput = &LineOnly<&SessionTables::ProcessGenericInput>;
  h.ProcessSmsReceived = &LineOnly<&SessionTables::ProcessSmsReceived>;
  h.ProcessPacketFromUser = &LineOnly<&SessionTables::ProcessPacketFromUser>;
  h.ProcessNodesInStock = &LineOnly<&SessionTables::ProcessNodesInStock>;
  h.ProcessNodeColourList = &LineAndKind<&SessionTables::ProcessNodeColourList>;
  h.ProcessNodeColour = &LineOnly<&SessionTables::ProcessNodeColour>;
  h.ClearNodeColours = &NoFields<&SessionTables::ClearNodeColours>;
  h.ProcessNodeLevelList = &LineOnly<&SessionTables::ProcessNodeLevelList>;
  h.ProcessNodeLevel = &LineOnly<&SessionTables::ProcessNodeLevel>;
  h.ProcessNodeMapObjectList = &OnNodeMapObjectList;
  h.ProcessNodeMapObjectList2 = &OnNodeMapObjectList2;
  h.ClearNodeMapObjectLists = &OnClearNodeMapObjectLists;
  h.ClearNodeMapObjectLists2 = &OnClearNodeMapObjectLists2;
  h.AddNodeMapObject2 = &LineOnly<&SessionTables::AddNodeMapObject2>;
  h.RemoveNodeMapObject2 = &LineOnly<&SessionTables::RemoveNodeMapObject2>;
  h.ProcessSensorIntervalList = &LineOnly<&SessionTables::ProcessSensorIntervalList>;
  h.ProcessSensorInterval = &LineOnly<&SessionTables::ProcessSensorInterval>;
  h.ProcessTyreReport = &LineOnly<&SessionTables::ProcessTyreReport>;
  h.ProcessDriverTable = &LineOnly<&SessionTables::ProcessDriverTable>;
  h.ProcessMapObjectNodes = &LineOnly<&SessionTables::ProcessMapObjectNodes>;
  h.ProcessNodeLinks = &LineOnly<&SessionTables::ProcessNodeLinks>;
  h.ProcessUIOptions = &LineOnly<&SessionTables::ProcessUIOptions>;
  h.ClearMapObjectTreeList = &NoFields<&SessionTables::ClearMapObjectTrees>;
  h.ProcessMapObjectTree = &LineOnly<&SessionTables::ProcessMapObjectTree>;
  h.ProcessVehicleImageSet = &LineOnly<&SessionTables::ProcessVehicleImageSet>;
  h.ProcessVehicleImageFile = &WithPayload<&SessionTables::ProcessVehicleImageFile>;
  h.ProcessUserFile = &WithPayload<&SessionTables::ProcessUserFile>;
  h.UpdateUserLogo = &OnUserLogo;
  h.ProcessGpsErrorDurations = &LineOnly<&SessionTables::ProcessGpsErrorDurations>;
  h.ProcessMapObjectField = &LineAndKind<&SessionTables::ProcessMapObjectField>;
  h.RemoveMapObjectField = &LineOnly<&SessionTables::RemoveMapObjectField>;
  h.RemoveDuplicateFields = &NoFields<&SessionTables::RemoveDuplicateMapObjectFields>;
  h.LoadMapObjectImageList = &OnMapObjectImageList;
  // Services differ from the handlers above: other code calls them by itself, not in answer to one
  // packet, so they take no PacketContext.
  Packets::GetPacketServices().ResetMapObjectStore = &ResetStore;
  // Static because only its address is passed on, and it has to outlive this function.
  static auto* imageRequests = new ConnectionImageRequests();
  SetMapObjectImageRequests(imageRequests);
  // Closes the retry path: SessionTables calls the port's RetryMapObjectImage, that calls
  // g_imageRetry, and this function hands the path to the image list.
  SetMapObjectImageRetry(&RetryImageOfList);
  MapSession::SetRoadRouteReplyHandler(&OnRoadRouteReply);

  Packets::GetPacketServices().FreeSessionTables = &FreeSessionTables;
  Packets::GetPacketServices().FreeMapObjectTrees = &FreeMapObjectTrees;
  Packets::GetPacketServices().RequestDropped = &OnRequestDropped;
}

void InstallMapObjectStartupHooks(CG::StartupHooks& hooks) {
  // Both hooks empty their table and leave the SessionTables object standing, so later calls in
  // the tear-down still find it. The lambdas capture nothing, and each looks the object up when it
  // runs.
  hooks.dispose.freeMapObjectStore = [] { GetSessionTables().Store.FreeAll(); };
  hooks.statics.destroyRouteTable = [] { GetSessionTables().Routes.Clear(); };
}

void SendUserSettingsOfSession() {
  UserSettingsValues values;
  const UserOptions& options = GetUserOptions();
  values.Locale = options.Locale;
  values.MapObjectMaxDrawZoom = options.MapObjectMaxDrawZoom;
  values.MinBatteryChargeLevel = options.MinBatteryChargeLevel;
  values.ViewingPreference = CG::ViewingPreference;
  values.CoordinateFormat = CG::Units.coordinateFormat;
  values.ShortGpsErrorSeconds = CG::ShortGpsErrorSeconds;
  values.LongGpsErrorSeconds = CG::LongGpsErrorSeconds;
  values.MaxGpsErrorSeconds = CG::MaxGpsErrorSeconds;
  values.Language = GetUserLanguage();
  // The option is kept in minutes and sent in seconds: 5 becomes 300.
  values.IdlingStartSeconds = CG::IdlingStartDurationInMinutes * 60.0;
  values.DistanceUnit = CG::Units.distanceUnit;
  values.SpeedUnit = CG::Units.speedUnit;
  values.TemperatureUnit = CG::Units.temperatureUnit;
  // Sized for every packet type and zeroed up front, so without a connection the full number of
  // rows still goes out, with default contents.
  std::vector<PacketTypeOptionRow> rows(Session::kPacketTypeCount);
  if (CConnection* c = GetConnection()) {
    values.MapAlarmIconSeconds = c->GetUserSettings().MapAlarmIconDurationSeconds;
    values.BalloonAlarmIconSeconds = c->GetUserSettings().BalloonAlarmIconDurationSeconds;
    // Hides the UserOptions reference of the same name above; inside this block options is the
    // connection's array, which must hold kPacketTypeCount entries.
    const PktTypeOption* options = c->GetPktTypeOptions();
    for (int i = 0; i < Session::kPacketTypeCount; ++i) {
      rows[static_cast<std::size_t>(i)] = {options[i].ListAlarm, options[i].PopupAlarm, options[i].AlarmSoundType};
    }
  }
  GetSessionTables().SendUserSettings(values, rows.data(), static_cast<int>(rows.size()));
}

void SendListRequestsOfSession(std::int32_t viewId) {
  // Zeroed so that it is a terminated string even when no stamp service is installed to fill it.
  char stamp[Packets::kStampTextCapacity] = {};
  if (auto get = Packets::GetPacketServices().GetUpdateStampText) get(Packets::StampSlot::kMapObjectList, stamp);
  GetSessionTables().SendListRequests(viewId, stamp);
}

void RegisterMapPaneActions(ISessionMapPane* pane, IMapPaneActions* actions) {
  // Registering a pane again replaces its earlier actions. A null on either side is ignored, so
  // GetMapPane does not find a null entry.
  if (pane != nullptr && actions != nullptr) PaneActions()[pane] = actions;
}

void UnregisterMapPaneActions(ISessionMapPane* pane) { PaneActions().erase(pane); }

void SetMapObjectImageRetry(void (*retry)(const WCHAR* path)) { g_imageRetry = retry; }

// The object stays the caller's. Passing null before it is destroyed detaches it, and the image
// steps in OnRequestDropped and FreeSessionTables are then skipped.
void SetVehicleImages(IVehicleImages* images) { g_vehicleImages = images; }

}  // namespace MapObjects
