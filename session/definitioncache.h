// The definition cache files and the update stamps. The packets that carried the vehicle
// definitions, the vehicle trees and the route list are kept as received in files of the
// account's Data folder; the stamp of the server's version of each list is kept in
// "usrupdef.dat". At login the stamps go with the list requests; when the server answers that a
// list is unchanged, its cache file is replayed through the packet dispatcher.
//
// Thread: UI thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/win/wintypes.h"

class CConnection;

// The stamp record file: int32 version 2, then 24 SYSTEMTIME slots of 16 bytes, little-endian.
class UpdateStamps {
 public:
  static constexpr int kVersion = 2;
  static constexpr int kSlotCount = 24;
  static constexpr std::size_t kRecordSize = 4 + kSlotCount * 16;  // 388
  static constexpr int kVehicleDefinitionsSlot = 1;
  static constexpr int kVehicleTreeSlot = 2;
  static constexpr int kMapObjectListSlot = 3;
  static constexpr int kFifthStampSlot = 5;

  // True when the file held a valid record (size a multiple of 388, version 2); otherwise the
  // record becomes empty. Without a Data folder: false, the record stays.
  bool Load();
  // Writes the record (version 2); true when written.
  bool Save();

  // The stamps the list requests carry: the definitions' and the tree's only while their cache
  // file exists (zero otherwise); the map-object stamp as stored.
  SYSTEMTIME GetVehicleDefinitionsStamp();
  SYSTEMTIME GetVehicleTreeStamp();
  SYSTEMTIME GetMapObjectListStamp();
  // Load, set the slot, save.
  void SetVehicleDefinitionsStamp(const SYSTEMTIME& stamp) { SetSlot(kVehicleDefinitionsSlot, stamp); }
  void SetVehicleTreeStamp(const SYSTEMTIME& stamp) { SetSlot(kVehicleTreeSlot, stamp); }
  void SetMapObjectListStamp(const SYSTEMTIME& stamp) { SetSlot(kMapObjectListSlot, stamp); }
  void SetStamp5(const SYSTEMTIME& stamp) { SetSlot(kFifthStampSlot, stamp); }

  const SYSTEMTIME& Slot(int slot) const { return slots_[slot]; }
  // The record as written to the file, and read back from such bytes.
  void Serialize(BYTE (&bytes)[kRecordSize]) const;
  bool Deserialize(const BYTE* bytes, std::size_t count);
  void Clear();

 private:
  void SetSlot(int slot, const SYSTEMTIME& stamp);

  SYSTEMTIME slots_[kSlotCount] = {};
};

// The cache files by name, in the account's Data folder; empty when the folder is not known.
enum class DefinitionFile { kVehicleDefinitions, kVehicleTree, kMapObjectList, kRouteList, kUpdateStamps };
std::u16string GetDefinitionFilePath(DefinitionFile file);

// Appends the line and CR LF to the file; with newList an existing file is deleted first.
// An empty path does nothing.
void SavePacketToFile(const std::u16string& path, const char* line, bool newList);
// Replays every line of the file through the dispatcher: not live, request kind 0.
void LoadPacketFile(CConnection& connection, const std::u16string& path);
// "C371" and "M327": stores the stamps the line carries.
void ProcessDefinitionStamps(char* line);
// The 14-digit request text of a stamp (MMDDYYYYhhmmss); empty for the zero stamp.
void FormatStampText(const SYSTEMTIME& stamp, char* text, int capacity);
