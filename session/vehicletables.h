// The vehicle tables of the session: the vehicle table with its index, the vehicle trees, the
// labels of the attribute rows, the RFID tags seen per vehicle, the definition update stamps, and
// the process-wide switches the position reports read. One process-wide instance; the packet
// handlers of the vehicle packets fill it.
//
// Thread: UI thread only.
#pragma once

#include <memory>
#include <vector>

#include "platform/win/wintypes.h"
#include "session/definitioncache.h"
#include "vehicledata/node.h"
#include "vehicledata/vehicletree.h"

// The RFID tags each vehicle reported as present (packet types 138 and 139).
struct RfidTagEntry {
  static constexpr int kNodeIdCapacity = 51;
  static constexpr int kTagCount = 25;
  static constexpr int kTagCapacity = 40;
  WCHAR NodeId[kNodeIdCapacity];  // empty: a free entry
  WCHAR Tags[kTagCount][kTagCapacity];  // empty: a free slot
};

class RfidTagTable {
 public:
  static constexpr int kEntryCount = 50;

  // The entry of that vehicle id (ordinal comparison), or null.
  RfidTagEntry* FindNode(const WCHAR* nodeId);
  // Adds the tag to the vehicle's entry (taking a free entry when it has none); a tag already
  // held, a full entry or a full table changes nothing.
  void AddTag(const WCHAR* nodeId, const WCHAR* tag);
  // Frees every slot of the vehicle's entry that holds the tag.
  void RemoveTag(const WCHAR* nodeId, const WCHAR* tag);

  RfidTagEntry Entries[kEntryCount] = {};
};

// The host's switches and the limits the position reports read (process-wide).
struct ReportSwitches {
  bool FilterMark = true;             // BV_PLOG_EVENT_FILTER_MARK
  bool FilterNull = true;             // BV_PLOG_EVENT_FILTER_NULL
  bool ShowPopupAlarmWindows = false;  // BV_SHOW_POPUP_ALARM_WINDOWS
  bool EnableRadioStatus = false;     // BV_ENABLE_RADIO_STATUS
  int BatchReportAgeLimit = 60;       // seconds; set by the user options
};

// The names of the radio states (field 61 of a report); filled through the control.
struct RadioStatusEntry {
  static constexpr int kNameCapacity = 51;
  int Status;
  WCHAR Name[kNameCapacity];  // empty: no name
};
inline constexpr int kRadioStatusCount = 32;
extern RadioStatusEntry RadioStatusNames[kRadioStatusCount];

class VehicleTables {
 public:
  // The vehicle of that id (UTF-8, at most 50 characters); -1 for an unknown or empty id.
  int FindNodeA(const char* vehicleId) const;
  int FindNode(const WCHAR* vehicleId) const;
  bool HasNodeTable() const { return Nodes.Count() > 0; }

  // Every tree's entries and indexes freed, no trees.
  void FreeTreeLists();
  // Every vehicle record freed and the RFID tags with them (the session's tables emptied: tear-down,
  // a new server or user). New definitions replace the records only.
  void FreeNodeTable();
  // The whole record back to its start state (tests, tear-down).
  void Reset();

  NodeTable Nodes;
  std::vector<VehicleTree> Trees;  // a tree with root id 0 is a free slot
  int TreeCount = 0;
  NodeSubRecordNames AttributeNames;
  std::unique_ptr<RfidTagTable> RfidTags;
  UpdateStamps Stamps;
  DefinitionCacheWriter CacheWriter;
  ReportSwitches Switches;
};

VehicleTables& GetVehicleTables();
