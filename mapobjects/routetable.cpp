/*
 * Holds route records that are reused rather than removed: clearing one empties its name, and
 * AddRecord hands out such a record before it grows the table. A record's index therefore stays
 * the same until the whole table is cleared. Segments go in three steps: AllocSegments sets the
 * room, AddSegment fills it, and ComputeBounds reads the stored ones.
 */
#include "mapobjects/routetable.h"

#include <algorithm>
#include <new>

#include "core/boundedtext.h"

namespace MapObjects {

// Zero segments is a success with nothing to store; a negative count fails, but the old segments
// are gone in either case.
bool RouteRecord::AllocSegments(std::int32_t n) {
  Segments.clear();
  Segments.shrink_to_fit();
  Count = 0;
  if (n <= 0) return n == 0;
  try {
    Segments.resize(static_cast<std::size_t>(n));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool RouteRecord::AddSegment(const RouteSegment& segment) {
  if (!segment.IsComplete() || Count >= Capacity()) return false;
  Segments[static_cast<std::size_t>(Count++)] = segment;
  return true;
}

void RouteRecord::ComputeBounds() {
  MinLongitude = MaxLongitude = MinLatitude = MaxLatitude = 0;
  for (std::int32_t i = 0; i < Count; ++i) {
    const RouteSegment& s = Segments[static_cast<std::size_t>(i)];
    // Starting from the first segment keeps the initial zeros out of the result; longitudes 4 to 6
    // would otherwise give 0 to 6.
    if (i == 0) {
      MinLongitude = MaxLongitude = s.Longitude1;
      MinLatitude = MaxLatitude = s.Latitude1;
    }
    MinLongitude = std::min({MinLongitude, s.Longitude1, s.Longitude2});
    MaxLongitude = std::max({MaxLongitude, s.Longitude1, s.Longitude2});
    MinLatitude = std::min({MinLatitude, s.Latitude1, s.Latitude2});
    MaxLatitude = std::max({MaxLatitude, s.Latitude1, s.Latitude2});
  }
}

void RouteRecord::Clear() { *this = RouteRecord{}; }

std::int32_t RouteTable::GetRouteIndex(const WCHAR* name) const {
  if (name == nullptr || name[0] == 0) return -1;
  for (std::size_t i = 0; i < records_.size(); ++i) {
    const RouteRecord& r = *records_[i];
    if (!r.IsFree() && WcsICompareSafe(r.Name, name) == 0) return static_cast<std::int32_t>(i);
  }
  return -1;
}

RouteRecord* RouteTable::GetRoute(const WCHAR* name) { return GetAt(GetRouteIndex(name)); }

RouteRecord* RouteTable::GetAt(std::int32_t index) {
  return index >= 0 && index < Count() ? records_[static_cast<std::size_t>(index)].get() : nullptr;
}

std::int32_t RouteTable::IndexOf(const RouteRecord* record) const {
  for (std::size_t i = 0; i < records_.size(); ++i) {
    if (records_[i].get() == record) return static_cast<std::int32_t>(i);
  }
  return -1;
}

RouteRecord* RouteTable::AddRecord(std::int32_t n) {
  for (auto& record : records_) {
    if (record->IsFree()) {
      record->Clear();
      return record.get();
    }
  }
  const std::size_t first = records_.size();
  try {
    // At least one record is added even for n of 0 or less, so the one at first exists below.
    for (std::int32_t i = 0; i < std::max(n, 1); ++i) records_.push_back(std::make_unique<RouteRecord>());
  } catch (const std::bad_alloc&) {
    // Drops the records added before memory ran out, so the table is as it was.
    records_.resize(first);
    return nullptr;
  }
  return records_[first].get();
}

void RouteTable::Clear() {
  records_.clear();
  records_.shrink_to_fit();
}

}  // namespace MapObjects
