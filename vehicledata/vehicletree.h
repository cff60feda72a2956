// The vehicle trees (groups holding vehicles and further groups, as nested-set rows) and the
// trees of map objects, their sorted indexes and the search by name; the "nodelist" and "vtree"
// text lists of the host; and NodeSubRecordNames, the distinct labels of the attribute rows.
//
// Thread: UI thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/win/wintypes.h"
#include "vehicledata/node.h"

inline constexpr int kTreeNameCapacity = 51;
inline constexpr int kListTextUnits = 50;          // a list text is cut to this many units
inline constexpr int kNodeListEscapedCapacity = 81;
inline constexpr int kTreeListEscapedCapacity = 64;

struct VehicleTreeEntry {
  LONGLONG Id = 0;
  int LeftBound = 0;
  int RightBound = 0;
  BYTE Kind = 0;  // 'g' group, 'n' vehicle
  WCHAR Name[kTreeNameCapacity] = {};
  LONGLONG SecondId = 0;
  int NodeIndex = -1;
  int GroupCount = -1;  // -1: not sent
};

class VehicleTree {
 public:
  // Rebuilds the id index (signed ids ascending) and the name index (UTF-16 units as unsigned
  // numbers ascending); with no entries, or when memory runs out, the tree has no indexes.
  void BuildIndexes();
  // The index of the first entry in name order with exactly this name, or -1.
  int FindByName(const WCHAR* name) const;
  bool HasIndexes() const { return !nameIndex_.empty(); }
  const std::vector<int>& IdIndex() const { return idIndex_; }
  const std::vector<int>& NameIndex() const { return nameIndex_; }

  LONGLONG RootId = 0;  // 0: a free slot
  std::vector<VehicleTreeEntry> Entries;

 private:
  std::vector<int> idIndex_;
  std::vector<int> nameIndex_;
};

// The trees of the map-object list share the layout and the operations.
using NodeTree = VehicleTree;

// The output grows as needed; a piece that cannot be appended whole is dropped, and without
// memory for the work records the output holds only the list's name.
//
// Appends "nodelist" and, for every vehicle with a display name, "," + its list text (display
// name and " (group)", cut to 50 units, escaped) + "," + its node index; vehicles with a
// preference text (plate, driver, alternate names by the viewing preference) first by it, the
// others by vehicle id (CompareNaturalText, ascending, numbers last).
void BuildNodeListString(std::u16string& output, const NodeTable& nodes);
// Appends "vtree" and, for every group of every tree with a positive root id, "," + its name and
// " (count)" (cut to 50 units, escaped) + "," + its id, sorted by that text ignoring case. The
// count is the sent one, or the vehicles inside the group's bounds when none was sent.
void BuildVehicleTreeString(std::u16string& output, const std::vector<VehicleTree>& trees);

// Ordinal comparison of two texts (UTF-16 units as unsigned numbers; null is empty): -1, 0 or 1.
int CompareNamePointers(const WCHAR* a, const WCHAR* b);

struct NodeSubRecordName {
  std::u16string Label;
  BYTE LabelShown = 0;
  int MenuId = 0;
  BYTE SecondFlag = 0;
  int SecondMenuId = 0;
};

class NodeSubRecordNames {
 public:
  static constexpr int kMaxEntries = 100;
  static constexpr int kFirstMenuId = 34100;
  static constexpr int kFirstSecondMenuId = 34200;

  // Adds the labels not yet listed (ordinal comparison) of every vehicle's attribute rows, with
  // the next menu ids, up to 100 entries, then sorts by label (CompareTextNoCase).
  void Rebuild(const NodeTable& nodes);
  // The entry whose label equals the text ignoring case, or null.
  NodeSubRecordName* Find(const WCHAR* label);
  void Clear() { entries_.clear(); }

  int Count() const { return static_cast<int>(entries_.size()); }
  const NodeSubRecordName& operator[](int i) const { return entries_[static_cast<size_t>(i)]; }
  NodeSubRecordName& operator[](int i) { return entries_[static_cast<size_t>(i)]; }

 private:
  std::vector<NodeSubRecordName> entries_;
};
