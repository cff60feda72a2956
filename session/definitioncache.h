// The definition cache files and the update stamps. The packets that carried the vehicle
// definitions, the vehicle trees and the route list are kept as received in files of the
// account's Data folder; the stamp of the server's version of each list is kept in
// "usrupdef.dat". At login the stamps go with the list requests; when the server answers that a
// list is unchanged, its cache file is replayed through the packet dispatcher.
//
// A stamp tells the server that the cache file holds its version of the list, so the files are
// kept whole against kills and full disks: each is built under a temporary name beside it and
// renamed over it once complete, and a list's stamp is stored only after its file is in place. A
// cache file that does not replay whole has its stamp discarded, so the next login asks for the
// list again.
//
// Thread: UI thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/file/wholefile.h"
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
  // Writes the record (version 2) through a temporary file; true when it is in place. A failed
  // write leaves the old file as it was.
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
inline constexpr int kDefinitionFileCount = 5;
std::u16string GetDefinitionFilePath(DefinitionFile file);

// One file put in place whole: the bytes go to a temporary file of this writer's own beside path,
// which Finish syncs and renames over path, so the file at path holds either its old or its new
// contents, never a part, nor lines of two writers. Owns the open temporary file.
class WholeFileWriter {
 public:
  // Begins a new file for path (an unfinished one is dropped). An empty path begins nothing.
  void Begin(const std::u16string& path);
  // Adds bytes to the file begun. Without one, begins one for path that starts with the current
  // contents of the file at path, so that lines are added to it.
  void Add(const std::u16string& path, const void* data, std::size_t count);
  bool IsOpen() const { return !path_.empty(); }
  // True when the new file is in place. A failed write or rename is logged, leaves the old file as
  // it was and removes the temporary one. Nothing begun: false.
  bool Finish();
  // Removes the unfinished temporary file.
  void Drop();

 private:
  void Fail(const WCHAR* step, const platform::FileStatus& status);

  std::u16string path_;
  platform::WholeFileReplacement file_;
  bool failed_ = false;
};

// The cache files and stamps of the session's account as the live lines write them. The
// vehicle-definition and map-object lists are one line each and go in place with their line; the
// vehicle-tree and route lists go in place at the end of the batch of lines that carried them.
class DefinitionCacheWriter {
 public:
  // A live line of the file's list; newList begins a new file.
  void SaveLine(DefinitionFile file, const char* line, bool newList);
  // The file was deleted: a stamp held for it waits for a new file.
  void Forget(DefinitionFile file);
  // A stamp of "C371" or "M327": a list's stamp is held until its file is in place (the fifth
  // stamp, which names no file, is stored at once).
  void HoldStamp(int slot, const SYSTEMTIME& stamp);
  // The end of a batch of lines (a reply, a read of the push channel, a host's line): the files
  // still open go in place, then the stamps of the lists whose files are in place are stored.
  void FinishBatch();
  // Drops the unfinished files and the held stamps (tear-down, another account).
  void Reset();

 private:
  WholeFileWriter files_[kDefinitionFileCount];
  // A new file was put in place since its list's stamp was last stored.
  bool inPlace_[kDefinitionFileCount] = {};
  std::optional<SYSTEMTIME> held_[UpdateStamps::kSlotCount];
};

// Replays every line of the file through the dispatcher: not live, request kind 0. True when the
// file replayed whole: it ends with its line end (the map-object list has none), starts its list
// with the list's first code, and every line was taken by its handler. No file, or an empty path:
// true (nothing to replay).
bool LoadPacketFile(CConnection& connection, const std::u16string& path, DefinitionFile file);
// "C371" and "M327": hands the stamps the line carries to the session's cache writer.
void ProcessDefinitionStamps(char* line);
// The 14-digit request text of a stamp (MMDDYYYYhhmmss); empty for the zero stamp.
void FormatStampText(const SYSTEMTIME& stamp, char* text, int capacity);
