/*
 * Keeps the map objects in a vector of slots, where an object's index is its slot and removal
 * empties the slot without moving the others. Additions replace the record with the same id or
 * take a free slot, and the vector grows when none is left, which may move every record. Lookups
 * by id are linear and pass over free slots. A listener hears of changes when the caller asks for
 * it, while the delete dialog only sends a request to the server and leaves the record in place.
 */
#include "mapobjects/mapobjectstore.h"

#include <algorithm>
#include <new>
#include <string>

#include "session/idrovikaneventsource.h"
#include "core/boundedtext.h"
#include "core/pathmanager.h"
#include "core/texttable.h"
#include "core/texttablekeys.h"
#include "platform/dialog/messagebox.h"
#include "core/file.h"
#include "platform/file/file.h"
#include "platform/locale/locale.h"

namespace MapObjects {

namespace {

std::u16string TextOrEmpty(const WCHAR* text) { return text != nullptr ? std::u16string(text) : std::u16string(); }

}  // namespace

// Remove relies on this alone to free a slot. Id, Date and Visible keep their old values, which is
// why searches test IsUsed before they compare an id.
void MapObject::Clear() {
  Name.clear();
  Code.clear();
  Type.clear();
  Category.clear();
  IconName.clear();
  SavedBy.clear();
  Address.clear();
  Points.Free();
  LinkedVehicles.clear();
  LinkedVehicles.shrink_to_fit();
  Fields = NodeSubRecordList{};
}

bool MapObjectStore::Allocate(std::int32_t n) {
  FreeAll();
  try {
    // A zero or negative n still gives kMinStoreSlots slots. The old records are already gone by
    // now, so a failure leaves an empty store, not the previous one.
    records_.resize(static_cast<std::size_t>(std::max(n, kMinStoreSlots)));
  } catch (const std::bad_alloc&) {
    records_.clear();
    return false;
  }
  return true;
}

void MapObjectStore::FreeAll() {
  records_.clear();
  records_.shrink_to_fit();
}

void MapObjectStore::Reset() {
  FreeAll();
  std::u16string folder = GetPathManager().GetFolder(PathFolder::MapObImg);
  while (!folder.empty() && (folder.back() == u'\\' || folder.back() == u'/')) folder.pop_back();
  // The folder is created after its trailing separators are cut off, so that the test and the
  // creation both get the plain folder name.
  if (!folder.empty() && !_File::FileExists(folder.c_str())) platform::CreateFolder(folder.c_str());
  if (listener_ != nullptr) listener_->ResetImageList();
}

// Takes the lowest free slot. A full store grows by half its size, but by at least kMinStoreSlots:
// 1000 slots become 1500 if the minimum is no larger than 500, and index 1000 is returned. Growing
// invalidates pointers to records; -1 means no memory or an index beyond 32 bits.
std::int32_t MapObjectStore::FindFreeSlot() {
  for (std::size_t i = 0; i < records_.size(); ++i) {
    if (!records_[i].IsUsed()) return static_cast<std::int32_t>(i);
  }
  const std::size_t first = records_.size();
  const std::size_t growth = std::max<std::size_t>(kMinStoreSlots, records_.size() / 2);
  if (first + growth > static_cast<std::size_t>(INT32_MAX)) return -1;
  try {
    records_.resize(first + growth);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  return static_cast<std::int32_t>(first);
}

// Index -1 means find the place by id; any other index must be an existing slot, whose content is
// overwritten. The texts in data must not belong to the record being replaced, as that record is
// cleared before they are copied.
std::int32_t MapObjectStore::AddOrUpdate(std::int32_t index, const MapObjectData& data, PointListArray&& lists,
                                         bool notify) {
  PointListArray taken = std::move(lists);
  // The caller's lists are left empty in every case, even when the object is refused below.
  lists.Count = 0;
  // A centre of exactly 0,0 counts as no position, so such an object is accepted only if it brings
  // its own points.
  if (data.CentreLongitude == 0 && data.CentreLatitude == 0 && taken.Count == 0) return -1;
  if (index == -1) {
    index = GetIndexById(data.Id);
    if (index < 0) index = FindFreeSlot();
  }
  if (index < 0 || index >= SlotCount()) return -1;
  // Worked out before the record is cleared, while its old id can still be compared. Overwriting a
  // slot that held another id does not count as a replacement.
  const bool replaced = records_[static_cast<std::size_t>(index)].IsUsed() &&
                        records_[static_cast<std::size_t>(index)].Id == data.Id;

  MapObject& record = records_[static_cast<std::size_t>(index)];
  record.Clear();
  // Starting from a fresh record also drops the linked vehicles and the extra fields of the object
  // that was replaced.
  record = MapObject{};
  record.Visible = 1;
  record.Name = TextOrEmpty(data.Name);
  record.Code = TextOrEmpty(data.Code);
  record.Type = TextOrEmpty(data.Type);
  record.Category = TextOrEmpty(data.Category);
  record.IconName = TextOrEmpty(data.IconName);
  record.SavedBy = TextOrEmpty(data.SavedBy);
  if (taken.Count == 0) {
    record.SetCircle(data.CentreLongitude, data.CentreLatitude, data.Radius);
  } else {
    record.Points = std::move(taken);
    MapObjectPoints& first = record.Points.Lists[0];
    // A polygon's centre is calculated from its points and the supplied one is ignored; other
    // kinds take the centre from data.
    if (first.Kind == kKindPolygon) {
      record.UpdatePolygonCenter();
    } else {
      first.SetCentre(data.CentreLongitude, data.CentreLatitude);
    }
  }
  record.Id = data.Id;
  record.Date = data.Date;
  record.Address = TextOrEmpty(data.Address);
  // Told last, so that the listener finds a complete record at the index.
  if (notify && listener_ != nullptr) listener_->OnMapObjectAdded(index, replaced);
  return index;
}

std::int32_t MapObjectStore::Remove(LONGLONG id, bool notify) {
  const std::int32_t index = GetIndexById(id);
  if (index < 0) return -1;
  // The first call comes while the record can still be read, the second once the slot is empty.
  // Both get the same index, as removal moves nothing.
  if (notify && listener_ != nullptr) listener_->OnMapObjectDeleting(index);
  records_[static_cast<std::size_t>(index)].Clear();
  if (notify && listener_ != nullptr) listener_->OnMapObjectDeleted(index);
  return index;
}

// Unlike Remove, this reports no single deletion and just has all screens redrawn.
void MapObjectStore::RemoveAndRefresh(LONGLONG id) {
  const std::int32_t index = GetIndexById(id);
  if (index < 0) return;
  records_[static_cast<std::size_t>(index)].Clear();
  if (listener_ != nullptr) listener_->RedrawAllScreens();
}

std::int32_t MapObjectStore::GetIndexById(LONGLONG id) const {
  for (std::size_t i = 0; i < records_.size(); ++i) {
    if (records_[i].IsUsed() && records_[i].Id == id) return static_cast<std::int32_t>(i);
  }
  return -1;
}

MapObject* MapObjectStore::GetAt(std::int32_t index) {
  return index >= 0 && index < SlotCount() ? &records_[static_cast<std::size_t>(index)] : nullptr;
}

const MapObject* MapObjectStore::GetAt(std::int32_t index) const {
  return index >= 0 && index < SlotCount() ? &records_[static_cast<std::size_t>(index)] : nullptr;
}

bool MapObjectStore::NameStartsWith(std::int32_t index, const WCHAR* text) const {
  const MapObject* record = GetAt(index);
  if (record == nullptr || !record->IsUsed()) return false;
  // The names are Turkish: I/ı and İ/i pair up whatever the user's locale.
  return StartsWithIgnoreCase(record->Name.c_str(), text, true);
}

namespace {

std::u16string KeyText(const WCHAR* key) { return key != nullptr ? std::u16string(key) : std::u16string(); }

}  // namespace

bool MapObjectStore::SetField(LONGLONG id, const WCHAR* objectName, const WCHAR* firstKey, const WCHAR* secondKey,
                              int kind, const SYSTEMTIME* date, const WCHAR* value, const WCHAR* text1,
                              const WCHAR* text2, const WCHAR* text3, int order, std::int32_t requestKind) {
  // An unknown id gives index -1, for which GetAt returns null. The name must match exactly as
  // well, so a field meant for an object since renamed is not stored.
  MapObject* record = GetAt(GetIndexById(id));
  if (record == nullptr || record->Name != KeyText(objectName)) return false;
  bool isNew = false;
  return record->Fields.AddOrUpdate(firstKey, secondKey, kind, date, value, text1, text2, text3, order,
                                    requestKind != 2, &isNew) != nullptr;
}

void MapObjectStore::RemoveField(LONGLONG id, const WCHAR* objectName, const WCHAR* firstKey, const WCHAR* secondKey) {
  MapObject* record = GetAt(GetIndexById(id));
  if (record == nullptr || record->Name != KeyText(objectName)) return;
  const std::u16string first = KeyText(firstKey);
  const std::u16string second = KeyText(secondKey);
  for (int i = 0; i < record->Fields.Count(); ++i) {
    NodeSubRecord& row = record->Fields[i];
    if (row.IsFree() || row.Section != first || row.Label != second) continue;
    // The row is reset where it stands, so the other rows keep their positions, and only the first
    // match is removed.
    row = NodeSubRecord{};
    return;
  }
}

void MapObjectStore::SortFields() {
  for (MapObject& record : records_) record.Fields.Sort();
}

void MapObjectStore::SetVisibleFromList(const LONGLONG* ids, std::int32_t count) {
  if (ids == nullptr || count <= 0) {
    // An empty list means show everything. If no list was active the records are left alone, which
    // saves the walk.
    if (showListActive_ == 0) return;
    for (MapObject& record : records_) record.Visible = 1;
    showListActive_ = 0;
    return;
  }
  showListActive_ = 1;
  for (MapObject& record : records_) {
    // Hidden first and shown only on a match, so free slots end up hidden too.
    record.Visible = 0;
    if (record.IsUsed() && std::find(ids, ids + count, record.Id) != ids + count) record.Visible = 1;
  }
}

std::u16string MapObjectStore::DeletePrompt(const MapObject& record) {
  // A radius of 1 or more makes the prompt speak of a region, anything less of a building.
  std::u16string text = GetText(record.GetCircleRadius() >= 1 ? TextKey::BOLGE : TextKey::BINA);
  text += u" : ";
  text += record.Name;
  text += u"\r\n\r\n";
  text += GetText(TextKey::SECILEN_KAYIT_SILINECEKTIR_DEVAM_ETMEK_ISTIYOR_MUSUNUZ);
  // The capacity counts the terminator, so the text may hold one character less.
  if (text.size() > kDeletePromptCapacity - 1) text.resize(kDeletePromptCapacity - 1);
  return text;
}

// True means that the deletion was not declined, not that a request went out: without an event
// source or a sender nothing is sent. The record stays in the store here.
bool MapObjectStore::ConfirmAndDelete(const MapObject* record, bool confirm, HWND owner,
                                      IDrovikanEventSource* eventSource) {
  if (record == nullptr || records_.empty() || !record->IsUsed()) return false;
  // The box runs a message loop that may grow the store and move its records: only the id is
  // used after it.
  const LONGLONG id = record->Id;
  if (confirm) {
    const std::u16string prompt = DeletePrompt(*record);
    // Cleared so that nothing below can use the pointer once the box has run.
    record = nullptr;
    if (MessageBoxW(owner, prompt.c_str(), GetText(TextKey::SIL), MB_YESNO | MB_ICONQUESTION) != IDYES) {
      return false;
    }
  }
  if (eventSource == nullptr) return true;
  const std::string line = std::string(kDeleteRequestCode) + "," + std::to_string(id) + "\r\n";
  if (sender_ != nullptr) sender_->SendPacket(line.c_str(), 0, eventSource->GetCurrentScreenId(), 0, nullptr);
  return true;
}

}  // namespace MapObjects
