// SelectedMapObjects: the map objects one screen shows when the host names them by ranges of the
// server's map-object trees (nested sets: a node's descendants have their lft and rgt inside its
// range). The ranges are grouped by tree; an object is shown when, for every tree named, it lies
// inside one of that tree's ranges (the intersection over the trees of the union of each tree's
// ranges). Without a range every object is shown. The shown list holds the store indexes that
// the ranges resolve to; the map pane draws only those while the list is not empty.
//
// Each TabScreen owns one. The trees belong to the session (borrowed for each call). UI thread.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win/wintypes.h"
#include "vehicledata/vehicletree.h"

namespace MapObjects {

class MapObjectStore;

inline constexpr int kRangeSlotGrowth = 10;

struct MapObjectRange {
  LONGLONG RootId = 0;  // 0: an empty slot
  std::int32_t Left = 0;
  std::int32_t Right = 0;
  bool operator==(const MapObjectRange&) const = default;
};

// A slot holds the range twice, as a key and as its copy; both carry the same values.
struct MapObjectRangeSlot {
  MapObjectRange Key;
  MapObjectRange Copy;
  bool IsEmpty() const { return Key.RootId == 0; }
};

class SelectedMapObjects {
 public:
  // Root 0 with lft and rgt 0 frees the whole selection (root 0 otherwise does nothing); a range
  // already held is not added twice; slots grow by 10 and are sorted by root id, largest first.
  void Add(LONGLONG rootId, std::int32_t left, std::int32_t right);
  // All three 0 frees the selection; otherwise the first slot with exactly this range is emptied.
  void Remove(LONGLONG rootId, std::int32_t left, std::int32_t right);
  // The shown list: every used store record (slot order) that Contains accepts. False only when
  // the list cannot be allocated (it is then empty).
  bool Rebuild(const MapObjectStore& store, const std::vector<NodeTree>& trees);
  bool Rebuild();  // over the session's store and map-object trees
  bool Contains(LONGLONG objectId, const std::vector<NodeTree>& trees) const;
  void Free();

  const std::vector<std::int32_t>& Shown() const { return shown_; }
  std::int32_t ShownCount() const { return static_cast<std::int32_t>(shown_.size()); }
  std::int32_t RangeCount() const { return ranges_; }
  const std::vector<MapObjectRangeSlot>& Slots() const { return slots_; }

 private:
  void Sort();

  std::vector<std::int32_t> shown_;
  std::vector<MapObjectRangeSlot> slots_;  // size = the slot capacity
  std::int32_t ranges_ = 0;
};

}  // namespace MapObjects
