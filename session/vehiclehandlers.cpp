#include "session/vehiclehandlers.h"

#include <cstring>
#include <vector>

#include "core/file.h"
#include "core/global.h"
#include "core/inisettings.h"
#include "core/pathmanager.h"
#include "session/alarmservices.h"
#include "session/connection.h"
#include "session/definitioncache.h"
#include "session/packethandlers.h"
#include "session/positionreports.h"
#include "session/sessionlog.h"
#include "session/vehicledefinitions.h"
#include "session/vehicletables.h"

namespace {

using Packets::CacheList;
using Packets::PacketContext;

DefinitionFile FileOf(CacheList list) {
  switch (list) {
    case CacheList::kVehicleDefinitions: return DefinitionFile::kVehicleDefinitions;
    case CacheList::kVehicleTree: return DefinitionFile::kVehicleTree;
    case CacheList::kRouteList: return DefinitionFile::kRouteList;
    case CacheList::kMapObjectList: return DefinitionFile::kMapObjectList;
  }
  return DefinitionFile::kVehicleDefinitions;
}

bool OnReport(CConnection& connection, PacketContext& context) {
  ProcessPLOGPacket(connection, context.line, context.kind);
  return true;
}
bool OnVehicleDefinitions(CConnection& connection, PacketContext& context) {
  return ProcessVehicleDefinitions(connection, context.line);
}
bool OnTreeListStart(CConnection&, PacketContext&) {
  ClearVehicleTreeList();
  return true;
}
bool OnVehicleTree(CConnection&, PacketContext& context) { return ProcessVehicleTree(context.line); }
bool OnNodeAttribute(CConnection&, PacketContext& context) {
  ProcessNodeAttribute(context.line, context.kind);
  return true;
}
bool OnNodeAttributesFinished(CConnection&, PacketContext&) {
  FinishNodeAttributes();
  return true;
}
bool OnRemoveNodeAttribute(CConnection&, PacketContext& context) {
  RemoveNodeAttribute(context.line);
  return true;
}
bool OnDailyOdometer(CConnection& connection, PacketContext& context) {
  ProcessDailyOdometer(connection, context.line, context.kind);
  return true;
}
bool OnDefinitionStamps(CConnection&, PacketContext& context) {
  ProcessDefinitionStamps(context.line);
  return true;
}

bool OnRouteTexts(CConnection& connection, PacketContext& context) {
  ProcessRouteTexts(connection, context.line);
  return true;
}
bool OnEmergencyList(CConnection&, PacketContext& context) {
  ProcessEmergencyList(context.line);
  return true;
}
bool OnTowingList(CConnection&, PacketContext& context) {
  ProcessTowingList(context.line);
  return true;
}
bool OnVehicleImageName(CConnection&, PacketContext& context) {
  ProcessVehicleImageName(context.line);
  return true;
}

int FindNodeService(const char* vehicleId) { return GetVehicleTables().FindNodeA(vehicleId); }

void GetStampService(Packets::StampSlot slot, char* text) {
  UpdateStamps& stamps = GetVehicleTables().Stamps;
  SYSTEMTIME stamp{};
  switch (slot) {
    case Packets::StampSlot::kVehicleDefinitions: stamp = stamps.GetVehicleDefinitionsStamp(); break;
    case Packets::StampSlot::kVehicleTree: stamp = stamps.GetVehicleTreeStamp(); break;
    case Packets::StampSlot::kMapObjectList: stamp = stamps.GetMapObjectListStamp(); break;
  }
  FormatStampText(stamp, text, Packets::kStampTextCapacity);
}

void SaveService(CacheList list, const char* line, bool newFile) {
  GetVehicleTables().CacheWriter.SaveLine(FileOf(list), line, newFile);
}

void DeleteService(CacheList list) {
  GetVehicleTables().CacheWriter.Forget(FileOf(list));
  const std::u16string path = GetDefinitionFilePath(FileOf(list));
  if (!path.empty()) platform::DeleteFile(path.c_str());
}

// A cache file that does not replay whole discards its list's stamp, so that the next login asks
// for the whole list again.
void LoadService(CConnection& connection, CacheList list) {
  const DefinitionFile file = FileOf(list);
  const std::u16string path = GetDefinitionFilePath(file);
  if (LoadPacketFile(connection, path, file)) return;
  LogWrite(GetDiagnosticLog(), LOG_ERROR, u"vehiclehandlers", u"LoadService", __LINE__,
           (u"The cache file did not replay whole; its stamp is discarded: " + path).c_str());
  UpdateStamps& stamps = GetVehicleTables().Stamps;
  switch (list) {
    case CacheList::kVehicleDefinitions: stamps.SetVehicleDefinitionsStamp(SYSTEMTIME{}); break;
    case CacheList::kVehicleTree: stamps.SetVehicleTreeStamp(SYSTEMTIME{}); break;
    case CacheList::kMapObjectList: stamps.SetMapObjectListStamp(SYSTEMTIME{}); break;
    case CacheList::kRouteList: break;
  }
}

void FinishCacheService() { GetVehicleTables().CacheWriter.FinishBatch(); }

void ClearNodeTableService() { GetVehicleTables().FreeNodeTable(); }

// The account the data folders are named after: the session's server address and user name.
class ConnectionIdentity final : public ISessionIdentity {
 public:
  // Any thread: each reads a copy made under the session's identity lock.
  std::u16string GetServerAddress() const override {
    std::u16string address;
    if (const CConnection* connection = GetConnection()) connection->CopyAccountIdentity(&address, nullptr);
    return address;
  }
  std::u16string GetUserName() const override {
    std::u16string user;
    if (const CConnection* connection = GetConnection()) connection->CopyAccountIdentity(nullptr, &user);
    return user;
  }
};

ConnectionIdentity g_identity;

// The attribute labels the settings file keeps with their shown flags.
class AttributeLabels final : public IAttrLabelSource {
 public:
  std::vector<AttrLabelSetting> GetAttrLabels() const override {
    const NodeSubRecordNames& names = GetVehicleTables().AttributeNames;
    std::vector<AttrLabelSetting> labels;
    for (int i = 0; i < names.Count(); ++i) labels.push_back({names[i].Label, names[i].LabelShown != 0});
    return labels;
  }
};

AttributeLabels g_labels;

}  // namespace

void InstallVehiclePacketHandlers() {
  Packets::PacketHandlers& h = Packets::GetPacketHandlers();
  h.ProcessPLOGPacket = &OnReport;
  h.ProcessVehicleDefinitions = &OnVehicleDefinitions;
  h.ClearVehicleTreeList = &OnTreeListStart;
  h.ProcessVehicleTree = &OnVehicleTree;
  h.ProcessNodeAttribute = &OnNodeAttribute;
  h.ProcessNodeAttributesFinished = &OnNodeAttributesFinished;
  h.RemoveNodeAttribute = &OnRemoveNodeAttribute;
  h.ProcessDailyOdometer = &OnDailyOdometer;
  h.ProcessDefinitionStamps = &OnDefinitionStamps;
  h.ProcessRouteTexts = &OnRouteTexts;
  h.ProcessEmergencyList = &OnEmergencyList;
  h.ProcessTowingList = &OnTowingList;
  h.ProcessVehicleImageName = &OnVehicleImageName;
  Packets::PacketServices& s = Packets::GetPacketServices();
  s.FindNodeIndex = &FindNodeService;
  s.GetUpdateStampText = &GetStampService;
  s.SavePacketToFile = &SaveService;
  s.DeleteCacheFile = &DeleteService;
  s.LoadPacketFile = &LoadService;
  s.FinishCacheFiles = &FinishCacheService;
  s.ClearNodeTable = &ClearNodeTableService;
}

void InstallVehicleStartupHooks(CG::StartupHooks& hooks) {
  GetPathManager().SetSessionIdentity(&g_identity);
  GetIniSettings().SetAttrLabelSource(&g_labels);
  hooks.dispose.stopAlarmSound = &StopAlarmSoundAtTearDown;
  hooks.dispose.freeTreeLists = [] {
    GetVehicleTables().FreeTreeLists();
    if (const auto free = Packets::GetPacketServices().FreeMapObjectTrees) free();
  };
  hooks.dispose.freeNodeTable = [] { GetVehicleTables().FreeNodeTable(); };
  hooks.dispose.clearNodeSubRecordNames = [] { GetVehicleTables().AttributeNames.Clear(); };
}
