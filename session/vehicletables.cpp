/*
 * Keeps the RFID tags reported per vehicle in fixed arrays and empties the session's vehicle
 * tables. An entry or a slot is free when its text starts with a zero unit, so adding a tag claims
 * the first free one and removing a tag clears that one unit. FreeNodeTable also drops the tag
 * table, so RfidTags is null afterwards.
 */
#include "session/vehicletables.h"

#include "core/boundedtext.h"

RadioStatusEntry RadioStatusNames[kRadioStatusCount] = {};

namespace {


bool IsEmpty(const WCHAR* text) { return text == nullptr || text[0] == 0; }

}  // namespace

// ---- RFID tags -----------------------------------------------------------------------------

RfidTagEntry* RfidTagTable::FindNode(const WCHAR* nodeId) {
  // Free entries hold an empty NodeId, so an empty id must stop here or it would match the first
  // of them.
  if (IsEmpty(nodeId)) return nullptr;
  for (RfidTagEntry& entry : Entries) {
    if (WcsCompareSafe(entry.NodeId, nodeId) == 0) return &entry;
  }
  return nullptr;
}

void RfidTagTable::AddTag(const WCHAR* nodeId, const WCHAR* tag) {
  if (IsEmpty(nodeId) || IsEmpty(tag)) return;
  RfidTagEntry* entry = FindNode(nodeId);
  if (entry == nullptr) {
    for (RfidTagEntry& candidate : Entries) {
      if (candidate.NodeId[0] == 0) {
        entry = &candidate;
        WcsCopy(entry->NodeId, RfidTagEntry::kNodeIdCapacity, nodeId);
        break;
      }
    }
    if (entry == nullptr) return;
  }
  // The tag is compared in the bounded form a slot holds; a longer tag would otherwise not equal
  // its own stored copy.
  WCHAR stored[RfidTagEntry::kTagCapacity];
  WcsCopy(stored, RfidTagEntry::kTagCapacity, tag);
  // Removal leaves gaps, so the whole entry is checked for the tag before the first free slot is
  // taken.
  for (const auto& slot : entry->Tags) {
    if (WcsCompareSafe(slot, stored) == 0) return;
  }
  for (auto& slot : entry->Tags) {
    if (slot[0] == 0) {
      WcsCopy(slot, RfidTagEntry::kTagCapacity, stored);
      return;
    }
  }
}

void RfidTagTable::RemoveTag(const WCHAR* nodeId, const WCHAR* tag) {
  RfidTagEntry* entry = FindNode(nodeId);
  if (entry == nullptr || IsEmpty(tag)) return;
  WCHAR stored[RfidTagEntry::kTagCapacity];
  WcsCopy(stored, RfidTagEntry::kTagCapacity, tag);
  for (auto& slot : entry->Tags) {
    if (WcsCompareSafe(slot, stored) == 0) slot[0] = 0;
  }
}

// ---- Tables --------------------------------------------------------------------------------

int VehicleTables::FindNode(const WCHAR* vehicleId) const { return Nodes.GetNodeIndex(vehicleId); }

int VehicleTables::FindNodeA(const char* vehicleId) const { return Nodes.GetNodeIndexA(vehicleId); }

void VehicleTables::FreeTreeLists() {
  Trees.clear();
  TreeCount = 0;
}

void VehicleTables::FreeNodeTable() {
  Nodes.Reset(0);
  RfidTags.reset();
}

void VehicleTables::Reset() {
  FreeNodeTable();
  FreeTreeLists();
  AttributeNames.Clear();
  RfidTags.reset();
  Stamps.Clear();
  CacheWriter.Reset();
  Switches = ReportSwitches{};
}

VehicleTables& GetVehicleTables() {
  static VehicleTables tables;
  return tables;
}
