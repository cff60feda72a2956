/*
 * Keeps a screen's selected tree ranges in a sorted slot array and resolves them to the store
 * indexes of the objects to show. Add and Remove change just the ranges; the shown list follows at
 * the next Rebuild, which asks Contains about each used record. Contains walks the slots once and
 * relies on the sort to keep the ranges of one tree side by side.
 */
#include "mapobjects/selectedmapobjects.h"

#include <algorithm>
#include <new>

#include "mapobjects/mapobjectstore.h"
#include "mapobjects/sessionbinding.h"

namespace MapObjects {

namespace {

const NodeTree* FindTree(const std::vector<NodeTree>& trees, LONGLONG rootId) {
  for (const NodeTree& tree : trees) {
    if (tree.RootId == rootId) return &tree;
  }
  return nullptr;
}

// The tree entry that stands for the object, or null.
const VehicleTreeEntry* FindObjectEntry(const NodeTree& tree, LONGLONG objectId) {
  for (const VehicleTreeEntry& entry : tree.Entries) {
    if (entry.SecondId == objectId) return &entry;
  }
  return nullptr;
}

}  // namespace

void SelectedMapObjects::Free() {
  shown_.clear();
  shown_.shrink_to_fit();
  slots_.clear();
  slots_.shrink_to_fit();
  ranges_ = 0;
}

// Without this order a tree's ranges could be split into two groups, and Contains would demand a
// match in both.
void SelectedMapObjects::Sort() {
  std::stable_sort(slots_.begin(), slots_.end(),
                   [](const MapObjectRangeSlot& a, const MapObjectRangeSlot& b) { return a.Key.RootId > b.Key.RootId; });
}

void SelectedMapObjects::Add(LONGLONG rootId, std::int32_t left, std::int32_t right) {
  if (rootId == 0) {
    if (left == 0 && right == 0) Free();
    return;
  }
  const MapObjectRange range{rootId, left, right};
  for (const MapObjectRangeSlot& slot : slots_) {
    if (slot.Key == range) return;
  }
  auto free = std::find_if(slots_.begin(), slots_.end(), [](const MapObjectRangeSlot& s) { return s.IsEmpty(); });
  if (free == slots_.end()) {
    try {
      const std::size_t at = slots_.size();
      slots_.resize(at + kRangeSlotGrowth);
      // The resize invalidates iterators, so the first new slot is found again by its index; the
      // added slots start out empty.
      free = slots_.begin() + static_cast<std::ptrdiff_t>(at);
    } catch (const std::bad_alloc&) {
      return;
    }
  }
  free->Key = range;
  free->Copy = range;
  Sort();
  ++ranges_;
}

void SelectedMapObjects::Remove(LONGLONG rootId, std::int32_t left, std::int32_t right) {
  if (rootId == 0 && left == 0 && right == 0) {
    Free();
    return;
  }
  const MapObjectRange range{rootId, left, right};
  for (MapObjectRangeSlot& slot : slots_) {
    if (!slot.IsEmpty() && slot.Key == range) {
      slot = MapObjectRangeSlot{};
      --ranges_;
      break;
    }
  }
  Sort();
}

// With ranges 1-10 and 20-30 in tree 9 and 5-6 in tree 4, an object at 22-23 in tree 9 passes that
// group through its second range, then must also lie within 5-6 in tree 4.
bool SelectedMapObjects::Contains(LONGLONG objectId, const std::vector<NodeTree>& trees) const {
  bool anyRange = false;
  bool inGroup = false;
  LONGLONG groupRoot = 0;
  for (const MapObjectRangeSlot& slot : slots_) {
    if (slot.IsEmpty()) continue;
    if (anyRange && slot.Key.RootId != groupRoot) {
      if (!inGroup) return false;  // the previous tree's group ended without the object
      inGroup = false;
    }
    anyRange = true;
    groupRoot = slot.Key.RootId;
    if (objectId == 0) return false;
    const NodeTree* tree = FindTree(trees, slot.Key.RootId);
    const VehicleTreeEntry* entry = tree != nullptr ? FindObjectEntry(*tree, objectId) : nullptr;
    // An object missing from a named tree cannot lie in any of its ranges, so the answer is final.
    if (entry == nullptr) return false;
    if (entry->LeftBound >= slot.Key.Left && entry->RightBound <= slot.Key.Right) inGroup = true;
  }
  // The loop judges a group when the next one begins, so the last group is judged here.
  return !anyRange || inGroup;
}

bool SelectedMapObjects::Rebuild(const MapObjectStore& store, const std::vector<NodeTree>& trees) {
  shown_.clear();
  shown_.shrink_to_fit();
  std::size_t matching = 0;
  for (std::int32_t i = 0; i < store.SlotCount(); ++i) {
    const MapObject* record = store.GetAt(i);
    // Counting first lets a single reserve hold the whole list, so the push_back calls below need
    // no further memory.
    if (record->IsUsed() && Contains(record->Id, trees)) ++matching;
  }
  if (matching == 0) return true;
  try {
    shown_.reserve(matching);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (std::int32_t i = 0; i < store.SlotCount(); ++i) {
    const MapObject* record = store.GetAt(i);
    if (record->IsUsed() && Contains(record->Id, trees)) shown_.push_back(i);
  }
  return true;
}

bool SelectedMapObjects::Rebuild() {
  SessionTables& tables = GetSessionTables();
  return Rebuild(tables.Store, tables.MapObjectTrees);
}

}  // namespace MapObjects
