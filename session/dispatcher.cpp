// The packet dispatcher: every server line, pushed, replied or replayed, goes through
// CConnection::ProcessPacket, which finds the line's code in the table below (first match in
// table order wins) and runs its handler.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

#include "session/idrovikaneventsource.h"
#include "core/boundedtext.h"
#include "core/packetfields.h"
#include "session/connection.h"
#include "session/dispatcher.h"
#include "session/sessionlog.h"

namespace Packets {

namespace {

constexpr const WCHAR* kSource = u"dispatcher";
constexpr int kVehicleIdCapacity = 51;
constexpr int kDiscTextCapacity = 512;
constexpr int kMenuItemTextCapacity = 300;
constexpr int kNumberTextCapacity = 64;

bool Ignore(CConnection&, PacketContext&) { return true; }

int FindNode(const char* vehicleId) {
  const PacketServices& services = GetPacketServices();
  if (services.FindNodeIndex == nullptr || vehicleId == nullptr) return -1;
  // Vehicle ids are at most 50 characters; a longer field names no vehicle.
  char id[kVehicleIdCapacity * 4];
  if (StrCopy(id, sizeof id, vehicleId) < 0) return -1;
  return services.FindNodeIndex(id);
}

// The vehicle of field 1 and the first registered screen whose control has an online screen;
// either missing: no target.
struct VehicleTarget {
  IDrovikanEventSource* source = nullptr;
  int nodeIndex = -1;
};

VehicleTarget FindVehicleTarget(CConnection& connection, const char* vehicleId) {
  VehicleTarget target;
  target.nodeIndex = FindNode(vehicleId);
  if (target.nodeIndex >= 0) target.source = connection.FirstOnlineEventSource();
  return target;
}

bool ProcessDispText(CConnection& connection, PacketContext& context) {
  char* fields[Session::kMaxPacketFields];
  if (SplitFields(fields, Session::kMaxPacketFields, context.line, ',') < 5) return true;
  const VehicleTarget target = FindVehicleTarget(connection, fields[1]);
  if (target.source == nullptr) return true;
  WCHAR text[kDiscTextCapacity];
  AnsiToWide(text, kDiscTextCapacity, fields[4], -1);
  target.source->FireReceiveDispTextMessage(target.nodeIndex, text);
  return true;
}

bool ProcessDispMenuItem(CConnection& connection, PacketContext& context) {
  char* fields[Session::kMaxPacketFields];
  if (SplitFields(fields, Session::kMaxPacketFields, context.line, ',') < 6) return true;
  const VehicleTarget target = FindVehicleTarget(connection, fields[1]);
  if (target.source == nullptr) return true;
  UnescapeField(fields[5]);
  WCHAR text[kMenuItemTextCapacity];
  Utf8ToWide(text, kMenuItemTextCapacity, fields[5]);
  target.source->FireReceiveDispMenuItem(target.nodeIndex, std::strtoll(fields[2], nullptr, 10),
                                         static_cast<int>(std::strtol(fields[3], nullptr, 10)),
                                         static_cast<int>(std::strtol(fields[4], nullptr, 10)), text);
  return true;
}

bool ProcessOdoCountValue(CConnection& connection, PacketContext& context) {
  char* fields[Session::kMaxPacketFields];
  if (SplitFields(fields, Session::kMaxPacketFields, context.line, ',') < 4) return true;
  const VehicleTarget target = FindVehicleTarget(connection, fields[1]);
  if (target.source == nullptr) return true;
  target.source->FireReceiveOdoCountValue(target.nodeIndex, static_cast<int>(std::strtol(fields[3], nullptr, 10)));
  return true;
}

bool ProcessOdoCalibrationFactor(CConnection& connection, PacketContext& context) {
  char* fields[Session::kMaxPacketFields];
  if (SplitFields(fields, Session::kMaxPacketFields, context.line, ',') < 3) return true;
  const VehicleTarget target = FindVehicleTarget(connection, fields[1]);
  if (target.source == nullptr) return true;
  WCHAR text[kNumberTextCapacity];
  Utf8ToWide(text, kNumberTextCapacity, fields[2]);
  target.source->FireReceiveOdoCountCalibrationFactor(target.nodeIndex, WcsToDouble(text));
  return true;
}

// "C660": the list named in field 1 has not changed since its cache file was written.
bool ProcessListUnchanged(CConnection& connection, PacketContext& context) {
  char* fields[Session::kMaxPacketFields];
  if (SplitFields(fields, 3, context.line, ',') < 2) return true;
  const PacketServices& services = GetPacketServices();
  // Field 1 is split off with the rest of the line, so the code is matched as a packet code.
  const char* request = fields[1];
  CacheList list;
  if (MatchPacketCode(request, "U494")) {
    list = CacheList::kVehicleDefinitions;
  } else if (MatchPacketCode(request, "U510")) {
    list = CacheList::kVehicleTree;
  } else if (MatchPacketCode(request, "U512")) {
    list = CacheList::kMapObjectList;
    if (services.ResetMapObjectStore != nullptr) services.ResetMapObjectStore();
  } else {
    return true;
  }
  if (services.LoadPacketFile != nullptr) services.LoadPacketFile(connection, list);
  return true;
}

bool ProcessSessionIdPacket(CConnection& connection, PacketContext& context) {
  connection.ProcessSessionId(context.line);
  return true;
}
bool ProcessBatchEchoPacket(CConnection& connection, PacketContext& context) {
  connection.ProcessBatchEcho(context.kind);
  return true;
}
bool ProcessServerAddressChangePacket(CConnection& connection, PacketContext& context) {
  connection.ProcessServerAddressChange(context.line);
  return true;
}
bool ProcessReloginPacket(CConnection& connection, PacketContext&) {
  connection.ProcessRelogin();
  return true;
}
bool ProcessLoginReplyPacket(CConnection& connection, PacketContext& context) {
  connection.ProcessLoginReply(context.line, context.kind);
  return true;
}

bool LogThenRemoveMapObjects(CConnection& connection, PacketContext& context) {
  Session::LogData(kSource, u"CConnection::ProcessPacket", __LINE__, context.line);
  return GetPacketHandlers().ProcessMapObjectRemove(connection, context);
}
bool LogThenMapObjectsChanged(CConnection& connection, PacketContext& context) {
  Session::LogData(kSource, u"CConnection::ProcessPacket", __LINE__, context.line);
  return GetPacketHandlers().ProcessMapObjectsChanged(connection, context);
}

// Binary data follows these lines in the reply: the rest of the reply is not dispatched.
bool StopThen(CConnection& connection, PacketContext& context, PacketHandler handler) {
  if (context.continueFlag != nullptr) *context.continueFlag = 0;
  return handler(connection, context);
}
bool MapObjectImageFilePacket(CConnection& c, PacketContext& x) {
  return StopThen(c, x, GetPacketHandlers().ProcessMapObjectImageFile);
}
bool VehicleImageFilePacket(CConnection& c, PacketContext& x) {
  return StopThen(c, x, GetPacketHandlers().ProcessVehicleImageFile);
}
bool UserFilePacket(CConnection& c, PacketContext& x) { return StopThen(c, x, GetPacketHandlers().ProcessUserFile); }

// A row names either one of the dispatcher's own handlers or a slot of the handler table.
#define OWN(code, handler) DispatchEntry{code, false, CacheList{}, false, &handler, nullptr}
#define SLOT(code, slot) DispatchEntry{code, false, CacheList{}, false, nullptr, &PacketHandlers::slot}
#define CACHED_SLOT(code, list, fresh, slot) \
  DispatchEntry{code, true, CacheList::list, fresh, nullptr, &PacketHandlers::slot}
#define CACHED_OWN(code, list, fresh, handler) DispatchEntry{code, true, CacheList::list, fresh, &handler, nullptr}

constexpr DispatchEntry kTable[] = {
    SLOT("PLOG", ProcessPLOGPacket),
    SLOT("PLO1", ProcessPLOGPacket),
    SLOT("PLO2", ProcessPLOGPacket),
    SLOT("PLO3", ProcessPLOGPacket),
    SLOT("C649", ProcessPLOGPacket),
    SLOT("C506", ProcessRouteTexts),
    OWN("SONL", Ignore),
    OWN("DISC", ProcessDispText),
    OWN("C456", ProcessDispMenuItem),
    SLOT("C436", ProcessEmergencyList),
    SLOT("C438", ProcessTowingList),
    OWN("C386", ProcessOdoCountValue),
    OWN("C418", ProcessOdoCalibrationFactor),
    OWN("C660", ProcessListUnchanged),
    CACHED_SLOT("C458", kVehicleDefinitions, true, ProcessVehicleDefinitions),
    CACHED_SLOT("C323", kVehicleTree, true, ClearVehicleTreeList),
    CACHED_SLOT("M323", kVehicleTree, true, ClearVehicleTreeList),
    CACHED_SLOT("C607", kVehicleTree, false, ProcessVehicleTree),
    CACHED_OWN("C325", kVehicleTree, false, Ignore),
    CACHED_OWN("M325", kVehicleTree, false, Ignore),
    SLOT("C734", ClearMapObjectTreeList),
    SLOT("C735", ProcessMapObjectTree),
    SLOT("C460", ProcessNodeAttribute),
    SLOT("C614", ProcessNodeAttributesFinished),
    SLOT("C462", RemoveNodeAttribute),
    SLOT("C611", ProcessMapObjectField),
    SLOT("C613", RemoveDuplicateFields),
    SLOT("C612", RemoveMapObjectField),
    SLOT("C399", ProcessVehicleImageName),
    SLOT("C496", ProcessInStockRight),
    SLOT("C495", ProcessNodesInStock),
    SLOT("C487", ProcessUserAddressSearchReply),
    SLOT("C717", ProcessAddrSearchReply),
    CACHED_SLOT("C498", kRouteList, true, ClearRouteTable),
    SLOT("C557", ProcessRouteTableSize),
    SLOT("C558", ProcessRouteRecord),
    CACHED_SLOT("C499", kRouteList, false, ProcessRoute),
    SLOT("C543", RemoveRoute),
    SLOT("C559", ProcessRouteGeometry),
    SLOT("C541", ProcessTemporaryRoute),
    SLOT("UOPT", ProcessUserOptions),
    SLOT("C820", ProcessGpsErrorDurations),
    OWN("SESS", ProcessSessionIdPacket),
    SLOT("C564", ProcessUserGuid),
    SLOT("C576", ProcessPasswordSupport),
    SLOT("C565", ProcessNodeColour),
    SLOT("C566", ProcessNodeColour),
    SLOT("C371", ProcessDefinitionStamps),
    SLOT("M327", ProcessDefinitionStamps),
    SLOT("C609", ProcessMapObjectListReload),
    SLOT("C608", ProcessMapObjectAdd),
    SLOT("C718", ProcessMapObjectAddReply),
    OWN("C610", LogThenRemoveMapObjects),
    OWN("C391", LogThenMapObjectsChanged),
    SLOT("C455", ParseMapListStart),
    SLOT("C721", ParseMapLine),
    SLOT("C722", ParseSelectedMaps),
    SLOT("C617", ParseInitialScreen),
    OWN("U376", ProcessBatchEchoPacket),
    SLOT("C661", LoadMapObjectImageList),
    OWN("C480", MapObjectImageFilePacket),
    OWN("C635", VehicleImageFilePacket),
    SLOT("C420", UpdateUserLogo),
    OWN("C421", UserFilePacket),
    SLOT("C531", ClearNodeMapObjectLists),
    SLOT("C529", ProcessNodeMapObjectList),
    SLOT("C532", ProcessUserRights),
    SLOT("C639", ProcessUserPktTypeOptions),
    SLOT("C533", ProcessAddressFindReply),
    OWN("CSVA", ProcessServerAddressChangePacket),
    SLOT("C567", ClearNodeColours),
    SLOT("C538", ProcessNodeColourList),
    SLOT("C539", ProcessServiceUrls),
    SLOT("C700", ProcessUpdatedDefinitions),
    OWN("C605", ProcessReloginPacket),
    SLOT("C575", ProcessFuelBlockageState),
    SLOT("C580", ProcessTaskError),
    SLOT("C597", ProcessEmailAddr),
    SLOT("C598", ProcessEmailAddrNotSet),
    SLOT("C599", ProcessForgotPasswordReply),
    SLOT("C600", ProcessSetEmailAddrReply),
    SLOT("C732", ProcessUIOptions),
    SLOT("C702", ProcessNodeLevelList),
    SLOT("C706", ProcessNodeLinks),
    SLOT("C703", ProcessNodeLevel),
    SLOT("C704", ProcessMapDataChanged),
    SLOT("C582", ProcessGenericInput),
    SLOT("C583", ProcessGenericInput),
    SLOT("C584", ProcessGenericInput),
    SLOT("C585", ProcessGenericInput),
    SLOT("C586", ProcessGenericInput),
    SLOT("C587", ProcessGenericInput),
    SLOT("C588", ProcessGenericInput),
    SLOT("C589", ProcessGenericInput),
    SLOT("C634", ProcessVehicleImageSet),
    SLOT("C644", ProcessDailyOdometer),
    SLOT("C640", ProcessSensorIntervalList),
    SLOT("C652", ClearNodeMapObjectLists2),
    SLOT("C653", ProcessNodeMapObjectList2),
    SLOT("C654", AddNodeMapObject2),
    SLOT("C655", RemoveNodeMapObject2),
    SLOT("C650", ProcessMapObjectNodes),
    SLOT("C656", ProcessDriverTable),
    SLOT("C641", ProcessSensorInterval),
    OWN("C818", Ignore),
    SLOT("C819", ProcessTyreReport),
    SLOT("C678", ProcessAddrWordSearchReply),
    SLOT("C679", ProcessAddrSearchILReply),
    SLOT("C680", ProcessAddrSearchILCEReply),
    SLOT("C681", ProcessAddrSearchMAHALLEReply),
    SLOT("C682", ProcessAddrSearchYOLReply),
    SLOT("C683", ProcessAddrGetListILReply),
    SLOT("C684", ProcessAddrGetListILCEReply),
    SLOT("C685", ProcessAddrGetListMAHALLEReply),
    SLOT("C686", ProcessAddrGetListYOLReply),
    SLOT("C724", ProcessPacketFromUser),
    SLOT("C522", ProcessSmsReceived),
    OWN("ONLN", ProcessLoginReplyPacket),
    OWN("LOGN", ProcessLoginReplyPacket),
    OWN("PING", Ignore),
    OWN("C736", Ignore),
    OWN("C439", Ignore),
    OWN("C350", Ignore),
};

#undef OWN
#undef SLOT
#undef CACHED_SLOT
#undef CACHED_OWN

constexpr int kTableSize = static_cast<int>(std::size(kTable));

std::uint32_t CodeKey(const char* code) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(code[3]));
}

// The codes are distinct, so a lookup by code finds the same entry as the first match in table
// order would.
struct CodeIndex {
  std::array<std::pair<std::uint32_t, const DispatchEntry*>, kTableSize> entries;
  CodeIndex() {
    for (int i = 0; i < kTableSize; ++i) entries[i] = {CodeKey(kTable[i].code), &kTable[i]};
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  }
};

const CodeIndex& GetCodeIndex() {
  static const CodeIndex index;
  return index;
}

}  // namespace

const DispatchEntry* GetDispatchTable(int* count) {
  if (count != nullptr) *count = kTableSize;
  return kTable;
}

bool MatchPacketCode(const char* line, const char* code) {
  if (line == nullptr || code == nullptr) return false;
  for (int i = 0; i < 4; ++i) {
    if (line[i] == 0 || line[i] != code[i]) return false;
  }
  return line[4] == ',' || line[4] == 0;
}

bool IsAllDigits(const char* text) {
  if (text == nullptr || *text == 0) return false;
  for (const char* p = text; *p != 0; ++p) {
    if (*p < '0' || *p > '9') return false;
  }
  return true;
}

const DispatchEntry* FindDispatchEntry(const char* line) {
  if (line == nullptr || line[0] == 0) return nullptr;
  // The report family first: by far the most frequent lines.
  if (IsReportLine(line)) {
    return line[3] == 'G' ? &kTable[0] : &kTable[1];
  }
  for (int i = 0; i < 4; ++i) {
    if (line[i] == 0) return nullptr;
  }
  if (line[4] != ',' && line[4] != 0) return nullptr;
  const std::uint32_t key = CodeKey(line);
  const auto& entries = GetCodeIndex().entries;
  const auto it = std::lower_bound(entries.begin(), entries.end(), key,
                                   [](const auto& entry, std::uint32_t k) { return entry.first < k; });
  return it != entries.end() && it->first == key ? it->second : nullptr;
}

}  // namespace Packets

bool CConnection::ProcessPacket(char* line, bool live, int bodyLength, std::int32_t kind, std::int32_t id1,
                                std::int32_t id2, BYTE* continueFlag) {
  if (line == nullptr || line[0] == 0) return false;
  const Packets::DispatchEntry* entry = Packets::FindDispatchEntry(line);
  if (entry == nullptr) {
    ProcessUnhandledPacket(line);
    return false;
  }
  const Packets::PacketServices& services = Packets::GetPacketServices();
  if (live && entry->hasCacheFile && services.SavePacketToFile != nullptr) {
    services.SavePacketToFile(entry->cacheList, line, entry->newFile);
  }
  Packets::PacketContext context{line, live, bodyLength, kind, id1, id2, continueFlag};
  const Packets::PacketHandler handler =
      entry->handler != nullptr ? entry->handler : Packets::GetPacketHandlers().*(entry->slot);
  const bool ok = handler(*this, context);
  if (!ok && entry->hasCacheFile && entry->cacheList == Packets::CacheList::kVehicleDefinitions &&
      services.DeleteCacheFile != nullptr) {
    services.DeleteCacheFile(Packets::CacheList::kVehicleDefinitions);
  }
  return ok;
}

void CConnection::FinishPacketBatch() {
  if (const auto finish = Packets::GetPacketServices().FinishCacheFiles) finish();
}

void CConnection::ProcessUnhandledPacket(const char* line) {
  Session::LogInfo(u"dispatcher", u"CConnection::ProcessPacket", __LINE__, u"Unhandled packet");
  Session::LogData(u"dispatcher", u"CConnection::ProcessPacket", __LINE__, line);
  IDrovikanEventSource* source = FirstEventSource();
  if (source == nullptr) return;
  const int capacity = StrLenSafe(line) + 1;
  std::u16string text(static_cast<std::size_t>(capacity), u'\0');
  Utf8ToWide(text.data(), capacity, line);
  source->FireReceiveRawPacket(text.c_str());
}
