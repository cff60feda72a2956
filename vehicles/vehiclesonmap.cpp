/*
 * Holds a screen's choice of vehicles as reusable criterion slots plus a narrowing subgroup, or as
 * a sorted id list that takes precedence over the slots. Queries, zooming and tracking put each
 * vehicle record through the same test, which reads the session's tables afresh, so the answer
 * follows new reports. A new selection first clears the old one, then fills a slot or the list,
 * and only then sets row states, moves or repaints the map, refilters the list and tells the host
 * the new description. The in-use count ties these paths together: at 0, searching and tracking
 * stop at once.
 */
#include "vehicles/vehiclesonmap.h"

#include <algorithm>
#include <new>

#include "session/idrovikaneventsource.h"
#include "core/global.h"
#include "core/hiddenwindow.h"
#include "core/units.h"
#include "platform/win/window.h"
#include "core/texttable.h"
#include "map/mapscreen.h"
#include "map/useroptions.h"
#include "session/connection.h"
#include "session/vehicletables.h"
#include "vehicledata/cplog.h"
#include "vehicledata/node.h"
#include "vehicledata/packettypeenum.h"
#include "vehicledata/vehicletree.h"

namespace {

// Halving any int-sized list ends after about 31 probes, so this bound only backs up the low/high
// test in Find.
constexpr int kMaxBisectionProbes = 300;
constexpr int kEntryGrowth = 10;
constexpr int kEntryDescriptionCapacity = 300;
// Start value for the search for the youngest report; it also caps the ages found there.
constexpr double kCommunicationAgeStart = 2147483647.0;

NodeTable& Nodes() { return GetVehicleTables().Nodes; }

// Ordinal comparison of UTF-16 units: -1, 0 or 1.
int CompareOrdinal(std::u16string_view a, std::u16string_view b) {
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

struct AgeFlags {
  bool a = false;
  bool b = false;
  bool c = false;
};

AgeFlags AgeFlagsOf(const CNode& node) {
  BYTE a = 0, b = 0, c = 0;
  node.State.LatestReport.CheckAgeLimits(&a, &b, &c);
  return {a != 0, b != 0, c != 0};
}

// A report's age for the communication test: a report never received counts as "now" old.
double ReportAge(const CPLOG& report) { return report.ReceiveTime == 0 ? CG::NowSeconds : report.GetAge(); }

// Within 1 to 27 this leaves 1 to 6, 11 and 18 to 27 as kinds that DescribeEntry goes on to
// describe.
bool IsNoEnumerator(std::int32_t kind) { return (kind >= 7 && kind <= 10) || (kind >= 12 && kind <= 17); }

// The description of the kinds that describe themselves by a fixed text; 0 for the others.
int DescriptionTextKey(std::int32_t kind) {
  switch (kind) {
    case IA_ALL_VEHICLES: return 816;
    case IA_STOPPING: return 233;
    case IA_MOVING: return 329;
    case IA_COMMUNICATION_ERROR: return 101;
    case IA_IDLING: return 594;
    case IA_EMERGENCY: return 4;
    case IA_BEING_HIJACKED: return 158;
    case IA_GPS_NULL: return 315;
    case IA_SENT_ALARM: return 17;
    case IA_DEVICES_IN_STOCK: return 724;
    case IA_BATTERY_CHARGE_LOW: return 575;
    case IA_ROUTE_DEPARTURE: return 604;
    case IA_TEMPERATURE: return 670;
    case IA_TEMPERATURE_SEND_ERROR: return 672;
    case IA_STOPPING_MOVING: return 467;
    default: return 0;
  }
}

// Copies text into out (capacity units with the terminator); false when it was cut.
bool CopyText(WCHAR* out, int capacity, std::u16string_view text) {
  if (out == nullptr || capacity <= 0) return false;
  // One unit is held back for the terminator: with capacity 5, a text of 4 units fits, while one
  // of 6 units is copied as 4 and reported as cut.
  const auto n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(capacity - 1));
  std::copy_n(text.data(), n, out);
  out[n] = 0;
  return n == text.size();
}

// A cut detail ends in "..." (buffers of more than 4 units).
void MarkCut(WCHAR* out, int capacity) {
  // Relies on CopyText having just filled the buffer, so the terminator stands at capacity - 1.
  // With capacity 5 the dots go to units 1 to 3 and the terminator at 4 survives.
  if (capacity <= 4) return;
  const int end = capacity - 1;
  out[end - 3] = u'.';
  out[end - 2] = u'.';
  out[end - 1] = u'.';
}

}  // namespace

// ---- VehicleNameList ---------------------------------------------------------------------------

bool VehicleNameList::Parse(const WCHAR* ids) {
  items_.clear();
  if (ids == nullptr || ids[0] == 0) return true;
  try {
    std::u16string_view rest(ids);
    while (true) {
      const auto comma = rest.find(u',');
      Item item;
      // Without a further comma the position is npos and substr takes the whole rest. A trailing
      // comma therefore yields one more, empty id: "A," gives "A" and "".
      item.Id = std::u16string(rest.substr(0, comma));
      item.NodeIndex = Nodes().GetNodeIndex(item.Id.c_str());
      items_.push_back(std::move(item));
      if (comma == std::u16string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
  } catch (const std::bad_alloc&) {
    // Drops the ids already split off, so a failed parse never leaves half a selection behind.
    items_.clear();
    return false;
  }
  // Find bisects and depends on this order. Duplicates are kept: "b,a,b" becomes a, b, b. The sort
  // can stand outside the try block because std::stable_sort falls back to a slower method when it
  // gets no extra memory.
  std::stable_sort(items_.begin(), items_.end(),
                   [](const Item& x, const Item& y) { return CompareOrdinal(x.Id, y.Id) < 0; });
  return true;
}

bool VehicleNameList::CompareAt(const WCHAR* id, int index, int* order) const {
  // Leaves *order untouched for an index outside the list. Find's backward walk relies on the
  // false result to stop before index 0.
  if (index < 0 || index >= Count()) return false;
  *order = CompareOrdinal(id != nullptr ? std::u16string_view(id) : std::u16string_view(), items_[index].Id);
  return true;
}

int VehicleNameList::Find(const WCHAR* id) const {
  int low = 0, high = Count() - 1;
  for (int probes = 0; low <= high && probes < kMaxBisectionProbes; ++probes) {
    const int mid = low + (high - low) / 2;
    int order = 0;
    CompareAt(id, mid, &order);
    if (order == 0) {
      // Bisection may land on any of several equal ids. In a, b, b the search for b hits index 1
      // first, and the walk ends there because index 0 differs.
      int first = mid;
      while (CompareAt(id, first - 1, &order) && order == 0) --first;
      return first;
    }
    if (order < 0) high = mid - 1;
    else low = mid + 1;
  }
  return -1;
}

const VehicleTree* FindTreeByRootId(std::int64_t rootId) {
  const VehicleTables& tables = GetVehicleTables();
  for (const VehicleTree& tree : tables.Trees) {
    // Root id 0 marks a tree that is not in use, so looking for 0 gives null instead of such a
    // tree.
    if (tree.RootId != 0 && tree.RootId == rootId) return &tree;
  }
  return nullptr;
}

// ---- Matching ------------------------------------------------------------------------------------

bool VehiclesOnMap::MatchesEntry(int t, int n, bool a, bool b, bool c, std::int32_t k, std::int32_t e,
                                 std::int64_t r, std::int32_t lft, std::int32_t rgt) const {
  const CNode* node = Nodes().Get(n);
  if (node == nullptr || node->VehicleId.empty()) return false;
  // Vehicles in stock stay out of every criterion except the one naming the vehicle itself and the
  // one listing the stock.
  if (node->InStock != 0 && k != IA_ONE_VEHICLE && k != IA_DEVICES_IN_STOCK) return false;
  const int mode = node->VisibilityLevel;
  // In the trees' left/right numbering a range whose bounds differ by 1, such as 4 to 5, has room
  // for no children, so it stands for a single leaf.
  const bool oneLeafRange = k == IA_VEHICLE_TREE && rgt - lft == 1;
  // Level 3 hides the vehicle from every criterion; level 2 shows it only when it is picked
  // singly, by index or by a one-leaf range.
  if (mode == 3) return false;
  if (mode == 2 && k != IA_ONE_VEHICLE && !oneLeafRange) return false;
  if (k == IA_ONE_VEHICLE || k == IA_DEVICES_IN_STOCK || k == IA_COMMUNICATION_ERROR || oneLeafRange || mode == 1 ||
      mode == 2) {
    // Only the all-vehicles and tree cases below read c. Clearing it keeps a vehicle of level 1,
    // or one picked by a one-leaf range, from being dropped there for its old report.
    c = false;
  }
  const CPLOG& latest = node->State.LatestReport;
  const bool aged = a || b;
  switch (k) {
    case IA_ALL_VEHICLES:
      // A maximum of 0 switches the age limit off for this kind; the tree case tests c without
      // that exception.
      return CG::MaxGpsErrorSeconds == 0 || !c;
    case IA_ONE_VEHICLE:
      return n == e;
    case IA_VEHICLE_TREE: {
      if (c) return false;
      const VehicleTree* tree = FindTreeByRootId(r);
      if (tree == nullptr) return false;
      // t saves the lookup by name when the caller is already walking the tree's entries. It must
      // be an index into this tree's entries, or -1.
      int leaf = t;
      if (leaf == -1) leaf = tree->FindByName(node->VehicleId.c_str());
      if (leaf < 0 || leaf >= static_cast<int>(tree->Entries.size())) return false;
      const int leafLft = tree->Entries[static_cast<std::size_t>(leaf)].LeftBound;
      // Ranges nest and never straddle, so the leaf's left bound alone decides. For the range 2 to
      // 9 a leaf at 4 is inside and one at 10 is not.
      return lft <= leafLft && leafLft < rgt;
    }
    case IA_STOPPING:
    case IA_MOVING:
      // A speed counts only while the report is recent and no location-null report stands against
      // it; otherwise the vehicle is neither stopping nor moving.
      if (aged || node->State.HasLocationNullReport()) return false;
      return k == IA_STOPPING ? latest.Speed <= 0 : latest.Speed > 0;
    case IA_COMMUNICATION_ERROR: {
      double smallest = std::min(kCommunicationAgeStart, ReportAge(latest));
      // The vehicle counts as silent only when even its youngest report of any type is too old.
      // With ages 900 and 40 and a limit of 600, the smallest is 40 and the vehicle does not
      // match.
      for (const auto& stored : node->State.PerType) {
        if (stored) smallest = std::min(smallest, ReportAge(*stored));
      }
      return smallest >= CG::ShortGpsErrorLimit();
    }
    case IA_IDLING:
      return !aged && node->IsIdling();
    case IA_EMERGENCY:
      return node->State.Emergency != 0;
    case IA_BEING_HIJACKED:
      return !aged && node->State.Towing != 0;
    case IA_GPS_NULL: {
      // Needs a stored location-null report that is still younger than the long limit; an older
      // one no longer counts.
      const CPLOG* noGps = node->State.GetStored(PKT_LOCATION_NULL);
      return noGps != nullptr && ReportAge(*noGps) < CG::LongGpsErrorLimit();
    }
    case IA_SENT_ALARM: {
      const int p = latest.PacketType;
      // The packet type indexes the connection's option table below, so its range is checked
      // first.
      if (aged || p == PKT_LOCATION_MARK || p < 0 || p >= kPacketTypeCount) return false;
      CConnection* connection = GetConnection();
      return connection != nullptr && connection->GetPktTypeOptions()[p].ListAlarm != 0;
    }
    case IA_DEVICES_IN_STOCK:
      return node->InStock != 0;
    case IA_BATTERY_CHARGE_LOW: {
      const int charge = node->State.ChargePercent;
      // A charge of 0 or less never counts as low. With a minimum of 20, 15 matches but 20 and 0
      // do not.
      return !aged && charge > 0 && charge < GetUserOptions().MinBatteryChargeLevel;
    }
    case IA_ROUTE_DEPARTURE:
      return !aged && latest.RouteDepartureText[0] != 0;
    case IA_TEMPERATURE:
      return node->HasTemperatureData();
    case IA_TEMPERATURE_SEND_ERROR:
      return node->AnyTemperatureSensorLate();
    case IA_STOPPING_MOVING:
      return !aged && !node->State.HasLocationNullReport();
    default:
      return false;
  }
}

bool VehiclesOnMap::IsNodeShown(int t, int n, bool* shortAge, bool* longAge) const {
  const CNode* node = Nodes().Get(n);
  if (node == nullptr) return false;
  AgeFlags age = AgeFlagsOf(*node);
  // The flags are handed out before the selection is tested, so the caller gets them for a vehicle
  // that is not shown as well.
  if (shortAge != nullptr) *shortAge = age.a;
  if (longAge != nullptr) *longAge = age.b;
  // Done before any entry is tested. Otherwise a tree or all-vehicles entry could drop a vehicle
  // for its age before the subgroup had a chance to select it.
  if (subgroup_ == IA_COMMUNICATION_ERROR || (subgroup_ >= 18 && subgroup_ <= 26)) age.c = false;
  // While the id list has items the entries are not consulted at all; the vehicle must be in the
  // list and also pass the subgroup.
  if (names_.Count() > 0) {
    if (names_.Find(node->VehicleId.c_str()) < 0) return false;
    return MatchesEntry(t, n, age.a, age.b, age.c, subgroup_, -1, 0, 0, 0);
  }
  for (const VehiclesOnMapEntry& slot : entries_) {
    const auto& v = slot.Effective;
    // Removed entries leave gaps, so a free slot is skipped and does not end the search.
    if (v.Kind == 0) continue;
    bool m = MatchesEntry(t, n, age.a, age.b, age.c, v.Kind, v.NodeIndex, v.RootId, v.Lft, v.Rgt);
    // Entries add to each other, while the subgroup narrows each of them: a tree entry with the
    // moving subgroup shows that group's moving vehicles. The -1 values are placeholders, as
    // SetSubgroup keeps out the two kinds that would read them.
    if (m && subgroup_ != IA_ALL_VEHICLES && subgroup_ != v.Kind) {
      m = MatchesEntry(t, n, age.a, age.b, age.c, subgroup_, -1, -1, -1, -1);
    }
    if (m) return true;
  }
  return false;
}

// ---- Changes -------------------------------------------------------------------------------------

VehiclesOnMapEntry* VehiclesOnMap::FindRequested(const VehiclesOnMapEntry::Values& values) {
  for (VehiclesOnMapEntry& slot : entries_) {
    if (slot.Requested.Kind != 0 && slot.Requested == values) return &slot;
  }
  return nullptr;
}

bool VehiclesOnMap::AddSlot(const VehiclesOnMapEntry::Values& requested) {
  auto free = std::find_if(entries_.begin(), entries_.end(), [](const auto& s) { return s.Requested.Kind == 0; });
  if (free == entries_.end()) {
    try {
      // When memory runs out the resize leaves the old slots as they were, so the existing
      // selection goes on working.
      entries_.resize(entries_.size() + kEntryGrowth);
    } catch (const std::bad_alloc&) {
      return false;
    }
    // The first of the new slots: growing from 10 to 20 gives index 10. The iterator is taken anew
    // because the resize may have moved the vector.
    free = entries_.end() - kEntryGrowth;
  }
  free->Requested = requested;
  ResolveEntry(*free);
  ++inUse_;
  return true;
}

void VehiclesOnMap::AddEntry(std::int32_t kind, std::int32_t node, std::int64_t root, std::int32_t lft,
                             std::int32_t rgt) {
  // Kind 0 is the mark of a free slot, so it cannot be stored as a criterion.
  if (kind == 0) return;
  const VehiclesOnMapEntry::Values requested{kind, node, root, lft, rgt};
  // A repeated request is ignored, which keeps the in-use count equal to the number of distinct
  // criteria.
  if (FindRequested(requested) != nullptr) return;
  AddSlot(requested);
}

void VehiclesOnMap::ResolveEntry(VehiclesOnMapEntry& entry) const {
  // Copied first, so each early return below leaves a criterion that can still be matched as
  // requested.
  entry.Effective = entry.Requested;
  const auto& r = entry.Requested;
  if (r.Kind != IA_VEHICLE_TREE || r.Rgt - r.Lft != 1) return;
  const VehicleTree* tree = FindTreeByRootId(r.RootId);
  if (tree == nullptr) return;
  for (const VehicleTreeEntry& e : tree->Entries) {
    if (e.LeftBound == r.Lft && e.RightBound == r.Rgt) {
      // For example, the requested tree range 4 to 5 whose entry points to record 12 becomes the
      // one-vehicle criterion for 12. That lets the single-vehicle paths, such as following and
      // the zoom, apply to it.
      if (Nodes().IsValid(e.NodeIndex)) entry.Effective = {IA_ONE_VEHICLE, e.NodeIndex, 0, 0, 0};
      return;
    }
  }
}

void VehiclesOnMap::RemoveEntry(std::int32_t kind, std::int32_t node, std::int64_t root, std::int32_t lft,
                                std::int32_t rgt) {
  if (kind == 0) {
    ClearEntries();
    return;
  }
  // The comparison uses the requested values, so a caller removes an entry with the same numbers
  // it added, even when the entry was resolved to a single vehicle.
  if (VehiclesOnMapEntry* slot = FindRequested({kind, node, root, lft, rgt})) {
    *slot = VehiclesOnMapEntry{};
    --inUse_;
  }
}

void VehiclesOnMap::ClearEntries() {
  // Frees the slots but keeps the vector's size, so the next entry added goes into slot 0.
  std::fill(entries_.begin(), entries_.end(), VehiclesOnMapEntry{});
  inUse_ = 0;
  subgroup_ = IA_ALL_VEHICLES;
  names_.Clear();
  groupType_.clear();
  groupName_.clear();
  hasGroupType_ = false;
  hasGroupName_ = false;
}

void VehiclesOnMap::SetSubgroup(std::int32_t kind) {
  // A subgroup carries no vehicle index or tree range, so the two kinds that need them fall back
  // to no narrowing.
  subgroup_ = (kind == 0 || kind == IA_ONE_VEHICLE || kind == IA_VEHICLE_TREE) ? IA_ALL_VEHICLES : kind;
}

// Adds the group to the present selection instead of replacing it. Repainting, refiltering and the
// new description are left to the caller; Update does all three.
void VehiclesOnMap::AddGroup(std::int64_t groupId, std::int32_t subgroup) {
  if (Nodes().Count() == 0) return;
  SetAllRowStates(2);
  ClearVisibleFlags();
  for (const VehicleTree& tree : GetVehicleTables().Trees) {
    if (tree.RootId == 0) continue;
    for (const VehicleTreeEntry& e : tree.Entries) {
      if (e.Id != groupId) continue;
      const VehiclesOnMapEntry::Values requested{IA_VEHICLE_TREE, 0, tree.RootId, e.LeftBound, e.RightBound};
      // A group that is already selected also counts as success, so calling again with another
      // subgroup changes the narrowing without adding a second slot.
      if (FindRequested(requested) != nullptr || AddSlot(requested)) SetSubgroup(subgroup);
      return;
    }
  }
}

void VehiclesOnMap::ShowVehicles(std::int32_t k, std::int64_t p1, std::int32_t p2, std::int32_t p3, bool zoomToFit) {
  if (screen_ != nullptr) screen_->ClearBalloonUnlessPinned();
  ClearEntries();
  // p1 is a vehicle index for one kind and a tree's root id for the other, which is why it is 64
  // bits wide.
  if (k == IA_ONE_VEHICLE) AddEntry(IA_ONE_VEHICLE, static_cast<std::int32_t>(p1), 0, 0, 0);
  else if (k == IA_VEHICLE_TREE) AddEntry(IA_VEHICLE_TREE, 0, p1, p2, p3);
  else AddEntry(k, 0, 0, 0, 0);
  // Kind 0 or a failed allocation ends here; the steps below read the first slot and need it to be
  // filled.
  if (inUse_ == 0) return;
  ClearVisibleFlags();
  if (k == IA_ONE_VEHICLE) {
    // A single vehicle needs no filter: all rows are hidden and its own is shown. The row count
    // returned here bounds p1, and without a screen it is 0, so no row is touched.
    const int rows = SetAllRowStates(0);
    if (p1 >= 0 && p1 < rows && screen_ != nullptr) screen_->SetListRowState(static_cast<int>(p1), 1);
  } else {
    lastSingleVehicle_ = -1;
    SetAllRowStates(2);
  }
  MapScreen* map = Screen();
  if (k == IA_ONE_VEHICLE) {
    // ClearEntries freed every slot, so the new entry is in front. Its effective part is read,
    // like everywhere that matching matters.
    const int vehicle = entries_.front().Effective.NodeIndex;
    int targetZoom = 6;
    const int zoom = map != nullptr ? map->Zoom : 0;
    // Showing the same vehicle again moves closer by two levels, or by one near the end: with 12
    // levels, zoom 6 goes to 8 and zoom 10 to 11.
    if (vehicle == lastSingleVehicle_) {
      const int levels = map != nullptr ? map->GetZoomLevelCount() : 0;
      targetZoom = zoom + 2 < levels ? zoom + 2 : zoom + 1;
    } else {
      // Recorded without a zoom request too, so a later call with one already counts as a repeat.
      // A new vehicle gets at least level 6: zoom 3 becomes 6, and 9 stays.
      lastSingleVehicle_ = vehicle;
      targetZoom = std::max(zoom, 6);
    }
    if (!zoomToFit) {
      FireDisplayForNode(FindFirstShownNode());
      InvalidatePane();
    } else {
      const CNode* node = Nodes().Get(vehicle);
      if (map != nullptr) {
        // Even a vehicle picked by index can fail the test, for instance at visibility level 3;
        // the map then goes to its initial view.
        if (node != nullptr && IsNodeShown(-1, vehicle, nullptr, nullptr)) {
          map->SetView(targetZoom, node->State.LatestReport.Longitude, node->State.LatestReport.Latitude);
        } else {
          map->ZoomInitialScreen();
        }
      }
      FireDisplayForNode(FindFirstShownNode());
    }
  } else if (k == 1 || k == 3 || k == 4 || k == 5 || k == 6 || k == 11 || (k >= 18 && k <= 27)) {
    if (zoomToFit) ZoomToFit();
    else InvalidatePane();
    FireDisplayForNode(FindFirstShownNode());
  } else if (zoomToFit) {
    if (map != nullptr) map->ZoomInitialScreen();
    FireDisplayForNode(-1);
  } else {
    InvalidatePane();
  }
  // Comes after the selection is complete, because rows in state 2 ask the filter, which must see
  // the new criteria.
  RefilterList();
  UpdateDescription();
}

void VehiclesOnMap::ShowNodes(const WCHAR* groupType, const WCHAR* groupName, const WCHAR* ids, bool zoomToFit) {
  if (screen_ != nullptr) screen_->ClearBalloonUnlessPinned();
  ClearEntries();
  ClearVisibleFlags();
  lastSingleVehicle_ = -1;
  SetAllRowStates(2);
  // Null means the caller gave no type, while an empty text is a given type that GetDescription
  // replaces with a general title. The flag keeps the two apart.
  if (groupType != nullptr) {
    groupType_ = groupType;
    hasGroupType_ = true;
  }
  if (groupName != nullptr) {
    groupName_ = groupName;
    hasGroupName_ = true;
  }
  if (ids != nullptr && ids[0] != 0) {
    if (!names_.Parse(ids)) return;
    // Counts the ids as given, unknown and repeated ones included. No slot is filled, so without
    // this the selection would look empty to TrackNode and GetDescription.
    inUse_ = names_.Count();
    if (zoomToFit) ZoomToFit();
    else InvalidatePane();
    FireDisplayForNode(FindFirstShownNode());
  } else if (zoomToFit) {
    if (MapScreen* map = Screen()) map->ZoomInitialScreen();
    FireDisplayForNode(-1);
  } else {
    InvalidatePane();
  }
  RefilterList();
  UpdateDescription();
}

void VehiclesOnMap::Update(bool zoomToFit) {
  if (zoomToFit) ZoomToFit();
  else InvalidatePane();
  lastSingleVehicle_ = -1;
  SetAllRowStates(2);
  // The search can test the whole table, so it is skipped when there is no one to tell.
  if (EventSource() != nullptr) FireDisplayForNode(FindFirstShownNode());
  RefilterList();
  UpdateDescription();
}

int VehiclesOnMap::ZoomToFit() {
  // Starts inside out so that the first position sets all four sides. Positions (10, 50) and (14,
  // 47), longitude first, give west 10, east 14, north 50, south 47.
  GeoRect box{360, -90, -360, 90};  // west, north, east, south
  int first = -1;
  const NodeTable& nodes = Nodes();
  for (int i = 0; i < nodes.Count(); ++i) {
    const CPLOG& report = nodes.Get(i)->State.LatestReport;
    // A report without a position would stretch the box to the placeholder value.
    if (report.Longitude == kNoValueReal || report.Latitude == kNoValueReal) continue;
    if (!IsNodeShown(-1, i, nullptr, nullptr)) continue;
    if (first < 0) first = i;
    box.west = std::min(box.west, report.Longitude);
    box.east = std::max(box.east, report.Longitude);
    box.north = std::max(box.north, report.Latitude);
    box.south = std::min(box.south, report.Latitude);
  }
  if (MapScreen* map = Screen()) {
    if (first >= 0) map->ZoomToFitRect(box, 20000, 0, 12);
    else map->ZoomInitialScreen();
  }
  return first;
}

// ---- Queries -------------------------------------------------------------------------------------

int VehiclesOnMap::FindFirstShownNode() const {
  const NodeTable& nodes = Nodes();
  if (nodes.Count() == 0 || inUse_ == 0) return -1;
  for (const VehiclesOnMapEntry& slot : entries_) {
    const auto& v = slot.Effective;
    if (v.Kind == 0) continue;
    if (v.Kind == IA_VEHICLE_TREE) {
      const VehicleTree* tree = FindTreeByRootId(v.RootId);
      if (tree == nullptr) return -1;
      for (int i = 0; i < static_cast<int>(tree->Entries.size()); ++i) {
        const VehicleTreeEntry& e = tree->Entries[static_cast<std::size_t>(i)];
        // Goes through the group in tree order, not table order. Passing i spares the test a
        // lookup by name for this tree.
        if (e.LeftBound >= v.Lft && e.RightBound <= v.Rgt && nodes.IsValid(e.NodeIndex) &&
            IsNodeShown(i, e.NodeIndex, nullptr, nullptr)) {
          return e.NodeIndex;
        }
      }
      return -1;
    }
    for (int i = 0; i < nodes.Count(); ++i) {
      if (IsNodeShown(-1, i, nullptr, nullptr)) return i;
    }
  }
  return -1;
}

void VehiclesOnMap::GetCriteria(std::int32_t* kind, std::int64_t* p1, std::int32_t* p2, std::int32_t* p3) const {
  std::int32_t k = 0, b = 0, c = 0;
  std::int64_t a = 0;
  for (const VehiclesOnMapEntry& slot : entries_) {
    // Reports the first filled slot only, in its effective form, so a one-leaf tree range comes
    // back as a single vehicle. With no filled slot all results are 0.
    const auto& v = slot.Effective;
    if (v.Kind == 0) continue;
    k = v.Kind;
    if (k == IA_ONE_VEHICLE) a = v.NodeIndex;
    if (k == IA_VEHICLE_TREE) {
      a = v.RootId;
      b = v.Lft;
      c = v.Rgt;
    }
    break;
  }
  if (kind != nullptr) *kind = k;
  if (p1 != nullptr) *p1 = a;
  if (p2 != nullptr) *p2 = b;
  if (p3 != nullptr) *p3 = c;
}

CNode* VehiclesOnMap::GetOneVehicleNode() const {
  if (entries_.empty() || entries_.front().Effective.Kind != IA_ONE_VEHICLE) return nullptr;
  return Nodes().Get(entries_.front().Effective.NodeIndex);
}

int VehiclesOnMap::GetFollowedNode() const {
  const CNode* node = GetOneVehicleNode();
  // The record is fetched only to confirm that the index still has one; otherwise the result is
  // -1.
  return node != nullptr ? entries_.front().Effective.NodeIndex : -1;
}

int VehiclesOnMap::GetVehiclesAtPoint(int x, int y, int d, CNode** out, int maximum) const {
  if (out == nullptr || maximum < 1) return 0;
  const MapScreen* map = Screen();
  if (map == nullptr) return 0;
  NodeTable& nodes = Nodes();
  int taken = 0;
  for (int i = 0; i < nodes.Count() && taken < maximum; ++i) {
    if (!IsNodeShown(-1, i, nullptr, nullptr)) continue;
    CNode* node = nodes.Get(i);
    const int px = map->LongitudeToX(node->State.LatestReport.Longitude);
    const int py = map->LatitudeToY(node->State.LatestReport.Latitude);
    // The distance is exclusive and tested per axis, so the hit area is a square: d = 8 accepts
    // offsets from -7 to 7. The pointers stored are borrowed from the vehicle table.
    if (std::abs(px - x) < d && std::abs(py - y) < d) out[taken++] = node;
  }
  return taken;
}

// The result says whether the vehicle belongs to the selection. *repaint is only ever set to true,
// so the caller must initialise it and may collect it over several vehicles.
bool VehiclesOnMap::TrackNode(int n, bool* repaint) {
  if (inUse_ == 0) return false;
  if (inUse_ == 1 && !entries_.empty() && names_.Count() == 0 && entries_.front().Effective.Kind == IA_ONE_VEHICLE) {
    if (n == entries_.front().Effective.NodeIndex) {
      const CNode* node = Nodes().Get(n);
      MapScreen* map = Screen();
      if (node != nullptr && map != nullptr) {
        const CPLOG& report = node->State.LatestReport;
        // The map moves only when the followed vehicle fails this test, which avoids shifting the
        // view with every report; the zoom stays.
        if (!map->IsInView(report.Longitude, report.Latitude, 100, 50)) {
          map->SetView(map->Zoom, report.Longitude, report.Latitude);
        }
      }
      if (repaint != nullptr) *repaint = true;
      return true;
    }
  } else if (IsNodeShown(-1, n, nullptr, nullptr)) {
    if (repaint != nullptr) *repaint = true;
    return true;
  }
  // A vehicle that no longer matches may still be on the pane from the last drawing, and a repaint
  // is needed to remove it.
  if (IsVisible(n) && repaint != nullptr) *repaint = true;
  return false;
}

void VehiclesOnMap::DescribeEntry(WCHAR* out, int capacity, std::int32_t kind, std::int64_t p1, std::int32_t lft,
                                  std::int32_t rgt) const {
  if (out == nullptr || capacity <= 0) return;
  out[0] = 0;
  if (kind < 1 || kind > 27 || IsNoEnumerator(kind)) return;
  const NodeTable& nodes = Nodes();
  if (kind == IA_ONE_VEHICLE) {
    if (p1 >= 0 && p1 < nodes.Count()) CopyText(out, capacity, nodes.Get(static_cast<int>(p1))->DisplayName);
    return;
  }
  if (kind == IA_VEHICLE_TREE) {
    const VehicleTree* tree = FindTreeByRootId(p1);
    if (tree == nullptr) return;
    for (const VehicleTreeEntry& e : tree->Entries) {
      if (e.LeftBound != lft || e.RightBound != rgt) continue;
      // A group entry's name is itself the text to show; for the others the name is a vehicle id,
      // which leads to the record's display name.
      if (e.Kind != 'g') {
        if (const CNode* node = nodes.Get(nodes.GetNodeIndex(e.Name))) CopyText(out, capacity, node->DisplayName);
      } else {
        CopyText(out, capacity, e.Name);
      }
      return;
    }
    return;
  }
  if (const int key = DescriptionTextKey(kind)) {
    if (const WCHAR* text = GetText(key)) CopyText(out, capacity, text);
  }
}

void VehiclesOnMap::GetDescription(WCHAR* title, int titleCapacity, WCHAR* detail, int detailCapacity) const {
  // Both texts are emptied first, so each early return leaves them terminated.
  CopyText(title, titleCapacity, u"");
  CopyText(detail, detailCapacity, u"");
  const WCHAR* group = GetText(318);
  if (hasGroupType_) {
    CopyText(title, titleCapacity, groupType_.empty() ? std::u16string_view(group) : std::u16string_view(groupType_));
    if (hasGroupName_ && !groupName_.empty() && !CopyText(detail, detailCapacity, groupName_)) {
      MarkCut(detail, detailCapacity);
    }
    return;
  }
  if (hasGroupName_) {
    CopyText(title, titleCapacity, group);
    if (!CopyText(detail, detailCapacity, groupName_)) MarkCut(detail, detailCapacity);
    return;
  }
  const bool oneVehicle = inUse_ == 1 && !entries_.empty() && entries_.front().Effective.Kind == IA_ONE_VEHICLE;
  CopyText(title, titleCapacity, oneVehicle ? GetText(54) : group);
  if (inUse_ == 0) return;
  std::u16string joined;
  auto add = [&](std::int32_t kind, std::int64_t p1, std::int32_t lft, std::int32_t rgt) {
    WCHAR piece[kEntryDescriptionCapacity] = {};
    DescribeEntry(piece, kEntryDescriptionCapacity, kind, p1, lft, rgt);
    // A criterion without a text adds nothing, not even a separator.
    if (piece[0] == 0) return;
    if (!joined.empty()) joined += u", ";
    joined += piece;
  };
  if (subgroup_ != IA_ALL_VEHICLES) add(subgroup_, 0, 0, 0);
  for (const VehiclesOnMapEntry& slot : entries_) {
    const auto& v = slot.Effective;
    // With a subgroup set, the all-vehicles text would only blur it, so the subgroup's text stands
    // alone.
    if (v.Kind == 0 || (v.Kind == IA_ALL_VEHICLES && subgroup_ != IA_ALL_VEHICLES)) continue;
    add(v.Kind, v.Kind == IA_ONE_VEHICLE ? v.NodeIndex : v.RootId, v.Lft, v.Rgt);
  }
  // With a detail buffer of 200 units, a longer list keeps 199 and its last three, 196 to 198,
  // become dots.
  if (!CopyText(detail, detailCapacity, joined)) MarkCut(detail, detailCapacity);
}

void VehiclesOnMap::UpdateDescription() {
  WCHAR title[kDescriptionCapacity] = {};
  WCHAR detail[kDescriptionCapacity] = {};
  UpdateDescription(title, kDescriptionCapacity, detail, kDescriptionCapacity);
}

void VehiclesOnMap::UpdateDescription(WCHAR* title, int titleCapacity, WCHAR* detail, int detailCapacity) {
  GetDescription(title, titleCapacity, detail, detailCapacity);
  if (IDrovikanEventSource* source = EventSource()) source->FireSetVehiclesOnMapText(title, detail);
}

// ---- Count and paint state -------------------------------------------------------------------------

void VehiclesOnMap::PostShownCount(int count) {
  // Called after each paint, so an unchanged count is not posted again unless a post was forced.
  // The force lasts for one call.
  if (!forcePost_ && count == lastPostedCount_) return;
  forcePost_ = false;
  lastPostedCount_ = count;
  const HWND hidden = CG::HiddenWindow.load();
  if (hidden != nullptr) {
    // PostMessageW does not wait for the receiver, so painting is not held up. The event source
    // travels along to tell which screen the count belongs to.
    PostMessageW(hidden, HWM_VEHICLES_ON_MAP, reinterpret_cast<WPARAM>(EventSource()), static_cast<LPARAM>(count));
  }
}

bool VehiclesOnMap::ResetVisibleFlags() {
  visible_.clear();
  visible_.shrink_to_fit();
  const int count = Nodes().Count();
  if (count <= 0) return true;
  try {
    // One flag per record at this moment. Records added later lie outside the vector and read as
    // not visible until the next reset.
    visible_.assign(static_cast<std::size_t>(count), 0);
  } catch (const std::bad_alloc&) {
    visible_.clear();
    return false;
  }
  return true;
}

bool VehiclesOnMap::IsVisible(int n) const {
  return n >= 0 && n < static_cast<int>(visible_.size()) && visible_[static_cast<std::size_t>(n)] != 0;
}

void VehiclesOnMap::SetVisible(int n, bool visible) {
  if (n >= 0 && n < static_cast<int>(visible_.size())) visible_[static_cast<std::size_t>(n)] = visible ? 1 : 0;
}

void VehiclesOnMap::ClearVisibleFlags() { std::fill(visible_.begin(), visible_.end(), 0); }

// ---- Screen parts ----------------------------------------------------------------------------------

void VehiclesOnMap::InvalidatePane() const {
  if (link_ != nullptr && link_->MapPane != nullptr) link_->MapPane->Invalidate();
}

void VehiclesOnMap::FireDisplayForNode(int nodeIndex) const {
  if (IDrovikanEventSource* source = EventSource()) source->FireDisplayPLOGForNode(nodeIndex);
}

void VehiclesOnMap::RefilterList() const {
  if (screen_ != nullptr) screen_->RefilterList();
}

int VehiclesOnMap::SetAllRowStates(int state) const { return screen_ != nullptr ? screen_->SetAllListRowStates(state) : 0; }
