// The map-object store: the one process-wide table of the user's map objects (buildings and
// regions as circles, polygons, lines or points, with texts, icon, linked vehicles and custom
// field rows). The server session fills it from the server's list and updates, the host adds and
// removes objects, and the editor popup edits one object at a time.
//
// Indexes are stable while an object exists; a record without point lists is a free slot and is
// reused by the next new object. Changes made one object at a time are announced through the
// store's listener (every registered screen hears them); loading the whole list is not announced.
//
// Thread: the UI thread only; no locks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mapobjects/polyline.h"
#include "platform/win/wintypes.h"
#include "vehicledata/node.h"

class IDrovikanEventSource;

namespace MapObjects {

inline constexpr std::int32_t kMinStoreSlots = 100;
inline constexpr std::int32_t kNoEditedId = -1;
inline constexpr int kDeletePromptCapacity = 512;
// The request that asks the server to delete an object.
inline constexpr const char* kDeleteRequestCode = "U513";

// What the store announces. The session's implementation fans each call out over the registered
// screens: the editor popup's list row, the map view's repaint and the host event.
class IMapObjectStoreListener {
 public:
  virtual ~IMapObjectStoreListener() = default;
  virtual void OnMapObjectAdded(std::int32_t index) = 0;
  virtual void OnMapObjectDeleting(std::int32_t index) = 0;
  virtual void OnMapObjectDeleted(std::int32_t index) = 0;
  // Every registered screen's map view is redrawn.
  virtual void RedrawAllScreens() = 0;
  // The map-object image list starts again (the store was reset).
  virtual void ResetImageList() = 0;
};

// How requests reach the application server (the session's SendPacket).
class IPacketSender {
 public:
  virtual ~IPacketSender() = default;
  // text: one or more request lines, each ending in CR LF. name: the request's name (may be null).
  virtual void SendPacket(const char* text, std::int32_t kind, std::int32_t id1, std::int32_t id2,
                          const WCHAR* name) = 0;
};

struct MapObject : MapObjectGeometry {
  LONGLONG Id = 0;
  std::u16string Name;
  std::u16string Code;
  std::u16string Type;
  std::u16string Category;
  std::u16string IconName;
  std::u16string SavedBy;
  SYSTEMTIME Date{};  // year 0: no date
  std::u16string Address;
  std::vector<std::int32_t> LinkedVehicles;  // node indexes; -1 entries are skipped
  NodeSubRecordList Fields;                   // the custom field rows
  BYTE Visible = 0;

  bool IsUsed() const { return Points.Count > 0; }
  // Frees the texts, point lists, linked vehicles and field rows; id, date and visible stay.
  void Clear();
};

// The texts and values of one object as AddOrUpdate receives them. Null or empty texts stay
// empty.
struct MapObjectData {
  const WCHAR* Name = nullptr;
  const WCHAR* Code = nullptr;
  const WCHAR* Type = nullptr;
  const WCHAR* Category = nullptr;
  double CentreLongitude = 0;
  double CentreLatitude = 0;
  std::int32_t Radius = 0;
  const WCHAR* IconName = nullptr;
  const WCHAR* SavedBy = nullptr;
  SYSTEMTIME Date{};
  LONGLONG Id = 0;
  const WCHAR* Address = nullptr;
};

class MapObjectStore {
 public:
  MapObjectStore() = default;
  MapObjectStore(const MapObjectStore&) = delete;
  MapObjectStore& operator=(const MapObjectStore&) = delete;

  // Borrowed; null silences the announcements (and the deletes are then not sent).
  void SetListener(IMapObjectStoreListener* listener) { listener_ = listener; }
  void SetPacketSender(IPacketSender* sender) { sender_ = sender; }

  // Frees everything, then max(n, 100) empty slots; false (store empty) without memory.
  bool Allocate(std::int32_t n);
  void FreeAll();
  // FreeAll, the map-object image folder made sure of, and the image list started again.
  void Reset();

  // Stores an object into a slot: index -1 takes the record with the same id, else the first
  // free slot, else the store grows by max(100, slots / 2). A given index is used as it is. Takes
  // the point lists (the caller's array is emptied). -1 for an object with centre (0, 0) and no
  // lists, an index outside the slots or a failed growth.
  std::int32_t AddOrUpdate(std::int32_t index, const MapObjectData& data, PointListArray&& lists, bool notify);
  // Clears the record with that id; -1 when absent, else its index.
  std::int32_t Remove(LONGLONG id, bool notify);
  // Clears the record with that id and redraws every screen; no events.
  void RemoveAndRefresh(LONGLONG id);
  std::int32_t GetIndexById(LONGLONG id) const;
  // Null outside the slots; the record may be a free slot.
  MapObject* GetAt(std::int32_t index);
  const MapObject* GetAt(std::int32_t index) const;
  // The record is used and its name starts with the text, ignoring case by the Turkish rule
  // (I/ı, İ/i); an empty text matches every used record.
  bool NameStartsWith(std::int32_t index, const WCHAR* text) const;

  // One field row of an object: when the object with that id exists and its name equals the
  // given one exactly, the row with both keys is added or updated (sorted again unless the
  // request kind is 2). False when nothing changed.
  bool SetField(LONGLONG id, const WCHAR* objectName, const WCHAR* firstKey, const WCHAR* secondKey, int kind,
                const SYSTEMTIME* date, const WCHAR* value, const WCHAR* text1, const WCHAR* text2, const WCHAR* text3,
                int order, std::int32_t requestKind);
  // The first row with both keys (absent keys count as empty) loses its texts and becomes free.
  void RemoveField(LONGLONG id, const WCHAR* objectName, const WCHAR* firstKey, const WCHAR* secondKey);
  // Every record's rows by order number, then first key, then second key (ignoring case, empty
  // last).
  void SortFields();

  // A non-empty list shows only the listed objects; an empty one shows all again once a list was
  // active.
  void SetVisibleFromList(const LONGLONG* ids, std::int32_t count);

  // Asks (when confirm is set; No gives false) and sends the server's delete request for the
  // record. False for an absent record, an empty store or a record without point lists. True
  // without sending when there is no event source. The object stays until the server removes it.
  bool ConfirmAndDelete(const MapObject* record, bool confirm, HWND owner, IDrovikanEventSource* eventSource);
  // The question ConfirmAndDelete asks (at most 511 units).
  static std::u16string DeletePrompt(const MapObject& record);

  std::int32_t SlotCount() const { return static_cast<std::int32_t>(records_.size()); }
  bool IsShowListActive() const { return showListActive_ != 0; }
  std::int32_t LabelKind() const { return 0; }
  LONGLONG EditedId = kNoEditedId;

 private:
  std::int32_t FindFreeSlot();

  BYTE showListActive_ = 0;
  std::vector<MapObject> records_;
  IMapObjectStoreListener* listener_ = nullptr;
  IPacketSender* sender_ = nullptr;
};

}  // namespace MapObjects
