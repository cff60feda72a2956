// The vehicle and packet-type queries of the control: the node table by NodeIndex, the latest
// report and the stored report of each packet type, the packet-type options, the text lists of
// the vehicles and trees, the viewing preference, the radio-status names and the GPS and
// communication error limits. Everything is process-wide (one node table for every control);
// the members only look it up. UI thread only; the node data changes only there.
#include <cmath>
#include <string>

#include "control/drovikan.h"
#include "control/memberconventions.h"
#include "core/boundedtext.h"
#include "core/global.h"
#include "core/texttable.h"
#include "core/units.h"
#include "session/connection.h"
#include "session/positionreports.h"
#include "session/vehicletables.h"
#include "ui/tabscreen.h"
#include "vehicledata/node.h"
#include "vehicledata/packettypes.h"
#include "vehicledata/vehicletree.h"

namespace {

constexpr int kDateTimeCapacity = 64;
constexpr int kPlogTextCapacity = 500;  // 499 units and the terminator
constexpr int kFirstSettablePktType = 1;
constexpr int kLastPktType = Session::kPacketTypeCount - 1;

NodeTable& Nodes() { return GetVehicleTables().Nodes; }

const CNode* NodeAt(LONG index) { return Nodes().Get(index); }

bool IsPktTypeRow(LONG type) { return type >= 0 && type <= kLastPktType; }

const PktTypeOption* OptionRow(LONG type) {
  CConnection* connection = GetConnection();
  if (connection == nullptr || !IsPktTypeRow(type)) return nullptr;
  return &connection->GetPktTypeOptions()[type];
}

PktTypeOption* SettableOptionRow(LONG type) {
  CConnection* connection = GetConnection();
  if (connection == nullptr || type < kFirstSettablePktType || type > kLastPktType) return nullptr;
  return &connection->GetPktTypeOptions()[type];
}

// A text of the node, or NULL outside the table.
template <class Field>
void StoreNodeText(LONG index, BSTR* out, Field field) {
  const CNode* node = NodeAt(index);
  Members::StoreText(out, node != nullptr ? field(*node).c_str() : nullptr);
}

// The age flags of the latest report: {GPS error, communication error}.
struct AgeFlags {
  bool gps = false;
  bool communication = false;
};
AgeFlags LatestReportAge(LONG index) {
  AgeFlags flags;
  const CNode* node = NodeAt(index);
  if (node == nullptr || !node->State.LatestReport.HasValidPosition()) return flags;
  BYTE gps = 0, communication = 0, display = 0;
  node->State.LatestReport.CheckAgeLimits(&gps, &communication, &display);
  flags.gps = gps != 0;
  flags.communication = communication != 0;
  return flags;
}

// The first comma-separated field of a parameter list (at most 16 fields are looked at).
std::u16string FirstField(const WCHAR* list) {
  std::u16string text(list);
  const std::size_t comma = text.find(u',');
  return comma == std::u16string::npos ? text : text.substr(0, comma);
}

LONG Minutes(double seconds) { return static_cast<LONG>(seconds / 60.0); }

}  // namespace

HRESULT CDrovikan::get_NodeCount(LONG* pVal) {
  if (pVal != nullptr) *pVal = Nodes().Count();
  return S_OK;
}

HRESULT CDrovikan::GetNodeIndex(BSTR Node, LONG* pVal) {
  if (pVal != nullptr) *pVal = Nodes().GetNodeIndex(Node);
  return S_OK;
}

HRESULT CDrovikan::GetNodeIndexByVehicle(BSTR strVehicle, LONG* pVal) {
  if (pVal == nullptr) return S_OK;
  *pVal = -1;
  if (strVehicle == nullptr || strVehicle[0] == 0) return S_OK;
  const std::u16string_view wanted(strVehicle, SysStringLen(strVehicle));
  for (int i = 0; i < Nodes().Count(); ++i) {
    if (Nodes().Get(i)->DisplayName == wanted) {
      *pVal = i;
      return S_OK;
    }
  }
  return S_OK;
}

HRESULT CDrovikan::GetNode(LONG NodeIndex, BSTR* pVal) {
  if (pVal != nullptr) StoreNodeText(NodeIndex, pVal, [](const CNode& n) -> const std::u16string& { return n.VehicleId; });
  return S_OK;
}

HRESULT CDrovikan::GetNodeGroup(LONG NodeIndex, BSTR* pVal) {
  if (pVal != nullptr) Members::StoreText(pVal, Nodes().GetNodeGroup(NodeIndex));
  return S_OK;
}

HRESULT CDrovikan::GetVehicle(LONG NodeIndex, BSTR* pVal) {
  if (pVal != nullptr) Members::StoreText(pVal, Nodes().GetVehicle(NodeIndex));
  return S_OK;
}

HRESULT CDrovikan::GetLicensePlate(LONG NodeIndex, BSTR* pVal) {
  if (pVal != nullptr) Members::StoreText(pVal, Nodes().GetLicensePlate(NodeIndex));
  return S_OK;
}

HRESULT CDrovikan::GetDriver(LONG NodeIndex, BSTR* pVal) {
  if (pVal != nullptr) Members::StoreText(pVal, Nodes().GetDriver(NodeIndex));
  return S_OK;
}

HRESULT CDrovikan::GetSCDriver(LONG NodeIndex, BSTR* pVal) {
  if (pVal != nullptr) Members::StoreText(pVal, Nodes().GetSCDriver(NodeIndex));
  return S_OK;
}

HRESULT CDrovikan::GetAddress(LONG NodeIndex, BSTR* pVal) {
  if (pVal != nullptr) Members::StoreText(pVal, Nodes().GetAddress(NodeIndex));
  return S_OK;
}

HRESULT CDrovikan::GetVehicleGSMNo(LONG NodeIndex, BSTR* pVal) {
  if (pVal != nullptr) StoreNodeText(NodeIndex, pVal, [](const CNode& n) -> const std::u16string& { return n.VehiclePhone; });
  return S_OK;
}

HRESULT CDrovikan::GetDriverGSMNo(LONG NodeIndex, BSTR* pVal) {
  if (pVal != nullptr) StoreNodeText(NodeIndex, pVal, [](const CNode& n) -> const std::u16string& { return n.DriverPhone; });
  return S_OK;
}

HRESULT CDrovikan::GetVehicleClass(LONG NodeIndex, BSTR* pVal) {
  if (pVal != nullptr) StoreNodeText(NodeIndex, pVal, [](const CNode& n) -> const std::u16string& { return n.VehicleClass; });
  return S_OK;
}

HRESULT CDrovikan::GetVehicleBrand(LONG NodeIndex, BSTR* pVal) {
  if (pVal != nullptr) StoreNodeText(NodeIndex, pVal, [](const CNode& n) -> const std::u16string& { return n.Brand; });
  return S_OK;
}

HRESULT CDrovikan::GetVehicleModel(LONG NodeIndex, BSTR* pVal) {
  if (pVal != nullptr) StoreNodeText(NodeIndex, pVal, [](const CNode& n) -> const std::u16string& { return n.Model; });
  return S_OK;
}

HRESULT CDrovikan::GetVehicleOwner(LONG NodeIndex, BSTR* pVal) {
  if (pVal != nullptr) StoreNodeText(NodeIndex, pVal, [](const CNode& n) -> const std::u16string& { return n.Owner; });
  return S_OK;
}

HRESULT CDrovikan::GetImageName(LONG NodeIndex, BSTR* pVal) {
  if (pVal != nullptr) StoreNodeText(NodeIndex, pVal, [](const CNode& n) -> const std::u16string& { return n.ImageName; });
  return S_OK;
}

HRESULT CDrovikan::GetLocalDateTimeString(LONG NodeIndex, BSTR* pVal) {
  if (pVal == nullptr) return S_OK;
  const CNode* node = NodeAt(NodeIndex);
  if (node == nullptr || !node->State.LatestReport.HasValidPosition()) {
    Members::StoreText(pVal, nullptr);
    return S_OK;
  }
  WCHAR text[kDateTimeCapacity] = {};
  Nodes().GetLocalDateTimeString(NodeIndex, text, kDateTimeCapacity);
  Members::StoreText(pVal, text);
  return S_OK;
}

HRESULT CDrovikan::GetLongitudeX(LONG NodeIndex, DOUBLE* pVal) {
  if (pVal != nullptr) *pVal = Nodes().GetLongitudeX(NodeIndex);
  return S_OK;
}

HRESULT CDrovikan::GetLatitudeY(LONG NodeIndex, DOUBLE* pVal) {
  if (pVal != nullptr) *pVal = Nodes().GetLatitudeY(NodeIndex);
  return S_OK;
}

HRESULT CDrovikan::GetSpeed(LONG NodeIndex, DOUBLE* pVal) {
  if (pVal != nullptr) *pVal = Nodes().GetSpeed(NodeIndex);
  return S_OK;
}

HRESULT CDrovikan::GetCourse(LONG NodeIndex, DOUBLE* pVal) {
  if (pVal == nullptr) return S_OK;
  const double course = Nodes().GetCourse(NodeIndex);
  *pVal = course == 0.0 ? 0.0 : course;  // -0 reads as 0
  return S_OK;
}

HRESULT CDrovikan::IsDisplayable(LONG NodeIndex, VARIANT_BOOL* pVal) {
  TabScreen* screen = CurrentScreen();
  if (pVal == nullptr || screen == nullptr) return S_OK;
  const CNode* node = NodeAt(NodeIndex);
  const ISessionVehicleSelection* vehicles = screen->Link().Vehicles;
  *pVal = Members::ToVariantBool(node != nullptr && vehicles != nullptr && vehicles->IsNodeShown(NodeIndex) &&
                                 node->State.LatestReport.Longitude != kNoValueReal &&
                                 node->State.LatestReport.Latitude != kNoValueReal);
  return S_OK;
}

HRESULT CDrovikan::IsGPSError(LONG NodeIndex, VARIANT_BOOL* pVal) {
  if (pVal != nullptr) *pVal = Members::ToVariantBool(LatestReportAge(NodeIndex).gps);
  return S_OK;
}

HRESULT CDrovikan::IsCommunicationError(LONG NodeIndex, VARIANT_BOOL* pVal) {
  if (pVal != nullptr) *pVal = Members::ToVariantBool(LatestReportAge(NodeIndex).communication);
  return S_OK;
}

HRESULT CDrovikan::GetOneNodeIndex(LONG* pVal) {
  if (pVal == nullptr) return S_OK;
  // The vehicle the current screen follows alone (its first selection entry is one vehicle).
  TabScreen* screen = CurrentScreen();
  const ISessionVehicleSelection* vehicles = screen != nullptr ? screen->Link().Vehicles : nullptr;
  *pVal = vehicles != nullptr ? vehicles->GetFollowedNode() : -1;
  return S_OK;
}

HRESULT CDrovikan::GetUseOdoCount(LONG NodeIndex, VARIANT_BOOL* pVal) {
  if (pVal == nullptr) return S_OK;
  const CNode* node = NodeAt(NodeIndex);
  *pVal = Members::ToVariantBool(node != nullptr && node->UseOdometerCount != 0);
  return S_OK;
}

HRESULT CDrovikan::SetUseOdoCount(LONG NodeIndex, VARIANT_BOOL Value) {
  if (CNode* node = Nodes().Get(NodeIndex)) node->UseOdometerCount = Members::IsTrue(Value) ? 1 : 0;
  return S_OK;
}

HRESULT CDrovikan::SetOdometer(LONG NodeIndex, DOUBLE Value) {
  if (CNode* node = Nodes().Get(NodeIndex)) node->State.LatestReport.SetOdometer(Value, CG::Units.distanceUnit);
  return S_OK;
}

HRESULT CDrovikan::get_NodeType(LONG NodeIndex, LONG* pVal) {
  if (const CNode* node = NodeAt(NodeIndex); node != nullptr && pVal != nullptr) *pVal = node->DefinitionInteger;
  return S_OK;
}

HRESULT CDrovikan::get_PlogExternal(LONG NodeIndex, VARIANT_BOOL* pVal) {
  if (const CNode* node = NodeAt(NodeIndex); node != nullptr && pVal != nullptr) {
    *pVal = Members::ToVariantBool(node->DefinitionFlag != 0);
  }
  return S_OK;
}

HRESULT CDrovikan::GetNodeEventType(LONG NodeIndex, LONG* pVal) {
  if (pVal == nullptr) return S_OK;
  const CNode* node = NodeAt(NodeIndex);
  *pVal = node != nullptr ? node->State.LatestReport.EventType : 0;
  return S_OK;
}

HRESULT CDrovikan::GetNodeSensorTemperature(LONG NodeIndex, LONG sensor, DOUBLE* pVal) {
  const CNode* node = NodeAt(NodeIndex);
  if (pVal == nullptr || node == nullptr) return S_OK;
  *pVal = kNoValueReal;
  if (sensor < 1 || sensor > kTemperatureSensorCount) return S_OK;
  if (const CPLOG* report = node->State.GetStored(PKT_TEMPERATURE_SENSOR_1 + sensor - 1)) *pVal = report->Temperature;
  return S_OK;
}

// ---- Stored reports by packet type ------------------------------------------------------

HRESULT CDrovikan::GetPLOGStr(LONG NodeIndex, TypeLib::PKT_TYPE PktType, TypeLib::PLOG_FIELD_STR fld, BSTR* pVal) {
  if (pVal == nullptr) return S_OK;
  Members::StoreText(pVal, nullptr);
  const CNode* node = NodeAt(NodeIndex);
  if (node == nullptr) {
    Members::StoreText(pVal, u"");
    return S_OK;
  }
  if (fld == TypeLib::PF_STR_NODE) {
    Members::StoreText(pVal, node->VehicleId.c_str());
    return S_OK;
  }
  WCHAR text[kPlogTextCapacity] = {};
  if (const CPLOG* report = GetNodePLOG(NodeIndex, PktType)) report->GetStr(text, kPlogTextCapacity, fld);
  Members::StoreText(pVal, text);
  return S_OK;
}

HRESULT CDrovikan::GetPLOGInt(LONG NodeIndex, TypeLib::PKT_TYPE PktType, TypeLib::PLOG_FIELD_INT fld, LONG* pVal) {
  if (pVal == nullptr) return S_OK;
  *pVal = kNoValue;
  if (!Nodes().IsValid(NodeIndex)) return S_OK;
  if (fld == TypeLib::PF_INT_NODEINDEX) {
    *pVal = NodeIndex;
    return S_OK;
  }
  if (const CPLOG* report = GetNodePLOG(NodeIndex, PktType)) *pVal = report->GetInt(fld);
  return S_OK;
}

HRESULT CDrovikan::GetPLOGDbl(LONG NodeIndex, TypeLib::PKT_TYPE PktType, TypeLib::PLOG_FIELD_DBL fld, DOUBLE* pVal) {
  if (pVal == nullptr) return S_OK;
  *pVal = kNoValueReal;
  if (const CPLOG* report = GetNodePLOG(NodeIndex, PktType)) *pVal = report->GetDbl(fld);
  return S_OK;
}

// ---- Packet types and their options ---------------------------------------------------------

HRESULT CDrovikan::get_PktTypeCount(LONG* pVal) {
  if (pVal != nullptr) *pVal = Session::kPacketTypeCount;
  return S_OK;
}

HRESULT CDrovikan::PktTypeArray(LONG SortOrder, TypeLib::PKT_TYPE* pVal) {
  if (pVal == nullptr) return S_OK;
  *pVal = TypeLib::PKT_UNDEFINED;
  CConnection* connection = GetConnection();
  if (connection == nullptr || SortOrder < 1 || SortOrder > kLastPktType) return S_OK;
  const std::int32_t type = connection->GetPktTypeOrder()[SortOrder];
  if (type >= kFirstSettablePktType && type <= kLastPktType) *pVal = static_cast<TypeLib::PKT_TYPE>(type);
  return S_OK;
}

HRESULT CDrovikan::GetPktTypeDescription(TypeLib::PKT_TYPE PktType, BSTR* pVal) {
  if (pVal != nullptr) {
    Members::StoreText(pVal, IsPktTypeRow(PktType) ? PacketTypeTable::GetName(GetUserLanguage(), PktType) : u"");
  }
  return S_OK;
}

HRESULT CDrovikan::GetPktTypeGroupName(TypeLib::PKT_TYPE PktType, BSTR* pVal) {
  if (pVal != nullptr) {
    Members::StoreText(pVal, IsPktTypeRow(PktType) ? PacketTypeTable::GetGroupName(GetUserLanguage(), PktType) : u"");
  }
  return S_OK;
}

HRESULT CDrovikan::IsReportPktType(TypeLib::PKT_TYPE PktType, VARIANT_BOOL* pVal) {
  const PktTypeOption* row = OptionRow(PktType);
  if (pVal != nullptr) *pVal = Members::ToVariantBool(row != nullptr && row->ReportType != 0);
  return S_OK;
}

HRESULT CDrovikan::IsSettingsPktType(TypeLib::PKT_TYPE PktType, VARIANT_BOOL* pVal) {
  const PktTypeOption* row = OptionRow(PktType);
  if (pVal != nullptr) *pVal = Members::ToVariantBool(row != nullptr && row->SettingsType != 0);
  return S_OK;
}

HRESULT CDrovikan::IsListAlarmPktType(TypeLib::PKT_TYPE PktType, VARIANT_BOOL* pVal) {
  const PktTypeOption* row = PktType == TypeLib::PKT_LOCATION_MARK ? nullptr : OptionRow(PktType);
  if (pVal != nullptr) *pVal = Members::ToVariantBool(row != nullptr && row->ListAlarm != 0);
  return S_OK;
}

HRESULT CDrovikan::SetListAlarmPktType(TypeLib::PKT_TYPE PktType, VARIANT_BOOL ShowInList) {
  if (PktTypeOption* row = SettableOptionRow(PktType)) row->ListAlarm = Members::IsTrue(ShowInList) ? 1 : 0;
  return S_OK;
}

HRESULT CDrovikan::IsPopupAlarmPktType(TypeLib::PKT_TYPE PktType, VARIANT_BOOL* pVal) {
  const PktTypeOption* row = PktType == TypeLib::PKT_LOCATION_MARK ? nullptr : OptionRow(PktType);
  if (pVal != nullptr) *pVal = Members::ToVariantBool(row != nullptr && row->PopupAlarm != 0);
  return S_OK;
}

HRESULT CDrovikan::SetPopupAlarmPktType(TypeLib::PKT_TYPE PktType, VARIANT_BOOL ShowInPopup) {
  if (PktTypeOption* row = SettableOptionRow(PktType)) row->PopupAlarm = Members::IsTrue(ShowInPopup) ? 1 : 0;
  return S_OK;
}

// ---- Lists, display names, radio states, error limits ---------------------------------------

HRESULT CDrovikan::GetStringList(BSTR strParamList, BSTR* pVal) {
  if (pVal == nullptr) return S_OK;
  Members::StoreText(pVal, nullptr);
  if (strParamList == nullptr || strParamList[0] == 0) return S_OK;
  const std::u16string name = FirstField(strParamList);
  std::u16string list;
  if (name == u"vtree") {
    BuildVehicleTreeString(list, GetVehicleTables().Trees);
  } else if (name == u"nodelist") {
    BuildNodeListString(list, Nodes());
  } else {
    return S_OK;
  }
  Members::StoreText(pVal, list.c_str(), static_cast<int>(list.size()));
  return S_OK;
}

HRESULT CDrovikan::get_ViewingPreference(BSTR* pVal) {
  const WCHAR text[2] = {CG::ViewingPreference, 0};
  if (pVal != nullptr) Members::StoreText(pVal, text);
  return S_OK;
}

HRESULT CDrovikan::put_ViewingPreference(BSTR newVal) {
  const WCHAR first = newVal != nullptr ? newVal[0] : 0;
  const bool known = first == u'E' || first == u'N' || first == u'O' || first == u'P' || first == u'S';
  CG::ViewingPreference = known ? first : u'P';
  for (int i = 0; i < Nodes().Count(); ++i) Nodes().Get(i)->UpdateDisplayName();
  if (CConnection* connection = GetConnection()) connection->RedrawAllScreens();
  return S_OK;
}

HRESULT CDrovikan::AddRadioStatusName(LONG Status, BSTR Name) {
  if (Name == nullptr || Name[0] == 0) return S_OK;
  for (RadioStatusEntry& entry : RadioStatusNames) {
    if (entry.Name[0] != 0) continue;
    entry.Status = Status;
    const int length = WcsLenSafe(Name);
    const int kept = length < RadioStatusEntry::kNameCapacity - 1 ? length : RadioStatusEntry::kNameCapacity - 1;
    WcsCopyN(entry.Name, RadioStatusEntry::kNameCapacity, Name, kept);
    return S_OK;
  }
  return S_OK;
}

HRESULT CDrovikan::SetGPSCommunicationErrorDurations(LONG ShortGPSErrorDurationInMinutes,
                                                     LONG LongGPSErrorDurationInMinutes,
                                                     LONG MaxGPSErrorDurationInMinutes) {
  CG::SetGpsErrorDurations(ShortGPSErrorDurationInMinutes * 60.0, LongGPSErrorDurationInMinutes * 60.0,
                           MaxGPSErrorDurationInMinutes * 60.0);
  return S_OK;
}

HRESULT CDrovikan::get_GPSErrorDuration(LONG* pVal) {
  if (pVal != nullptr) *pVal = Minutes(CG::ShortGpsErrorSeconds);
  return S_OK;
}

HRESULT CDrovikan::get_CommunicationErrorDuration(LONG* pVal) {
  if (pVal != nullptr) *pVal = Minutes(CG::LongGpsErrorSeconds);
  return S_OK;
}

HRESULT CDrovikan::get_DisplayDuration(LONG* pVal) {
  if (pVal != nullptr) *pVal = Minutes(CG::MaxGpsErrorSeconds);
  return S_OK;
}
