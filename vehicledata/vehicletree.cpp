/*
 * Sorts and searches the vehicle trees and writes the host's two text lists. Each list is built in
 * the same way: fixed-size work records are filled, sorted and then appended entry by entry, so
 * the node table and the trees stay unchanged. A tree's name search relies on BuildIndexes having
 * run after its entries were last changed. The label list is kept between rebuilds, so that a
 * label retains its menu ids when others join it.
 */
#include "vehicledata/vehicletree.h"

#include <algorithm>
#include <new>

#include "core/boundedtext.h"
#include "core/textbuilder.h"
#include "core/numbertext.h"
#include "core/packetfields.h"
#include "platform/locale/locale.h"

namespace {

// Null becomes an empty view, so the comparisons and searches built on this need no null check of
// their own.
std::u16string_view View(const WCHAR* text) { return text != nullptr ? std::u16string_view(text) : u""; }

// Appends "," + the text escaped into escapedCapacity units + "," + the number, whole or not at
// all.
template <int EscapedCapacity>
void AppendEntry(std::u16string& output, const WCHAR* text, const std::u16string& number) {
  WCHAR escaped[EscapedCapacity];
  EscapeFieldW(escaped, EscapedCapacity, text);
  try {
    std::u16string piece;
    // Room for the escaped text, the number and both commas, so the appends to the piece do not
    // allocate again.
    piece.reserve(static_cast<size_t>(EscapedCapacity) + number.size() + 2);
    piece += u',';
    piece += escaped;
    piece += u',';
    piece += number;
    output += piece;  // strong guarantee: on failure the output is unchanged
  } catch (const std::bad_alloc&) {
  }
}

// The digits and the minus sign are ASCII, so each char widens to one UTF-16 unit.
std::u16string Decimal(LONGLONG value) {
  const std::string narrow = std::to_string(value);
  return std::u16string(narrow.begin(), narrow.end());
}

// The work records of the two lists: fixed texts, so that one allocation holds them all.
struct NodeListRecord {
  WCHAR ListText[kTreeNameCapacity];
  WCHAR PreferenceText[kTreeNameCapacity];
  WCHAR VehicleId[kTreeNameCapacity];
  // Sorting moves the records, so each carries its place in the node table for the output.
  int NodeIndex;
};

struct GroupRecord {
  WCHAR Text[kTreeNameCapacity];
  LONGLONG Id;
};

// Returns a reference, hence the static empty text. 'N' and unlisted letters give the empty text,
// which makes the node list sort by vehicle id.
const std::u16string& PreferenceText(const CNode& node) {
  static const std::u16string kEmpty;
  switch (CG::ViewingPreference) {
    case u'P': return node.LicensePlate;
    case u'S': return node.Driver;
    case u'E': return node.AlternateNameE;
    case u'O': return node.AlternateNameO;
    default: return kEmpty;
  }
}

}  // namespace

// Both indexes hold positions in Entries, so adding, removing, reordering or renaming entries
// calls for a new build.
void VehicleTree::BuildIndexes() {
  idIndex_.clear();
  nameIndex_.clear();
  if (Entries.empty()) return;
  try {
    idIndex_.resize(Entries.size());
    nameIndex_.resize(Entries.size());
  } catch (const std::bad_alloc&) {
    // The second resize can fail after the first succeeded; clearing both keeps them either
    // complete or absent together.
    idIndex_.clear();
    nameIndex_.clear();
    return;
  }
  // Starting from entry order, the stable sorts leave equal ids or names in that order.
  for (size_t i = 0; i < Entries.size(); ++i) idIndex_[i] = nameIndex_[i] = static_cast<int>(i);
  std::stable_sort(idIndex_.begin(), idIndex_.end(), [this](int a, int b) {
    return Entries[static_cast<size_t>(a)].Id < Entries[static_cast<size_t>(b)].Id;
  });
  std::stable_sort(nameIndex_.begin(), nameIndex_.end(), [this](int a, int b) {
    return View(Entries[static_cast<size_t>(a)].Name) < View(Entries[static_cast<size_t>(b)].Name);
  });
}

int VehicleTree::FindByName(const WCHAR* name) const {
  if (Entries.empty() || nameIndex_.empty() || name == nullptr) return -1;
  const std::u16string_view wanted = View(name);
  // Finds the first name not below the wanted one. Among entries with equal names that is the one
  // earliest in Entries; the equality test below rejects a mere neighbour.
  auto first = std::lower_bound(nameIndex_.begin(), nameIndex_.end(), wanted, [this](int i, std::u16string_view w) {
    return View(Entries[static_cast<size_t>(i)].Name) < w;
  });
  if (first == nameIndex_.end() || View(Entries[static_cast<size_t>(*first)].Name) != wanted) return -1;
  return *first;
}

int CompareNamePointers(const WCHAR* a, const WCHAR* b) {
  const int r = View(a).compare(View(b));
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

void BuildNodeListString(std::u16string& output, const NodeTable& nodes) {
  output += u"nodelist";
  if (nodes.Count() == 0) return;
  std::vector<NodeListRecord> records;
  try {
    records.resize(static_cast<size_t>(nodes.Count()));
  } catch (const std::bad_alloc&) {
    return;
  }
  for (int i = 0; i < nodes.Count(); ++i) {
    const CNode& node = *nodes.Get(i);
    NodeListRecord& r = records[static_cast<size_t>(i)];
    r = NodeListRecord{};
    r.NodeIndex = i;
    // The blank record still takes part in the sort, and its empty list text drops it from the
    // output.
    if (node.DisplayName.empty()) continue;
    TextBuilder list{r.ListText, kTreeNameCapacity, 0, false};
    list.Append(node.DisplayName.c_str());
    if (!node.Group.empty()) {
      list.Append(u" (");
      list.Append(node.Group.c_str());
      list.Append(u")");
    }
    WcsCopy(r.VehicleId, kTreeNameCapacity, node.VehicleId.c_str());
    WcsCopy(r.PreferenceText, kTreeNameCapacity, PreferenceText(node).c_str());
  }
  // Past the first test both records are of the same sort, so prefA picks the key for both. With
  // plates B2, none and A1 the order is A1, B2, then the vehicle without a plate.
  std::stable_sort(records.begin(), records.end(), [](const NodeListRecord& a, const NodeListRecord& b) {
    const bool prefA = a.PreferenceText[0] != 0;
    const bool prefB = b.PreferenceText[0] != 0;
    if (prefA != prefB) return prefA;
    const WCHAR* ka = prefA ? a.PreferenceText : a.VehicleId;
    const WCHAR* kb = prefA ? b.PreferenceText : b.VehicleId;
    return CompareNaturalText(ka, kb, true, false) < 0;
  });
  for (const NodeListRecord& r : records) {
    if (r.ListText[0] == 0) continue;
    AppendEntry<kNodeListEscapedCapacity>(output, r.ListText, Decimal(r.NodeIndex));
  }
}

namespace {

// The vehicles of the tree that lie inside the group by the nested-set rule.
int CountVehiclesInside(const VehicleTree& tree, const VehicleTreeEntry& group) {
  int count = 0;
  for (const VehicleTreeEntry& e : tree.Entries) {
    if (e.Kind == 'n' && group.LeftBound < e.LeftBound && e.RightBound < group.RightBound) ++count;
  }
  return count;
}

}  // namespace

void BuildVehicleTreeString(std::u16string& output, const std::vector<VehicleTree>& trees) {
  output += u"vtree";
  // This pass must skip the same trees and entries as the filling pass below, which takes records
  // by a running position without a bounds check.
  size_t groups = 0;
  for (const VehicleTree& tree : trees) {
    if (tree.RootId <= 0) continue;
    for (const VehicleTreeEntry& e : tree.Entries) groups += e.Kind == 'g' ? 1 : 0;
  }
  if (groups == 0) return;
  std::vector<GroupRecord> records;
  try {
    records.resize(groups);
  } catch (const std::bad_alloc&) {
    return;
  }
  size_t next = 0;
  for (const VehicleTree& tree : trees) {
    if (tree.RootId <= 0) continue;
    for (const VehicleTreeEntry& group : tree.Entries) {
      if (group.Kind != 'g') continue;
      GroupRecord& r = records[next++];
      r = GroupRecord{};
      r.Id = group.Id;
      // Only -1 leads to counting; a sent count of 0 is shown as 0.
      const int count = group.GroupCount == -1 ? CountVehiclesInside(tree, group) : group.GroupCount;
      TextBuilder text{r.Text, kTreeNameCapacity, 0, false};
      text.Append(group.Name);
      text.Append(u" (");
      text.AppendInt(count);
      text.Append(u")");
    }
  }
  // The compared text includes the count, and equal texts keep the order of the trees and their
  // entries.
  std::stable_sort(records.begin(), records.end(), [](const GroupRecord& a, const GroupRecord& b) {
    return CompareTextIgnoreCase(a.Text, -1, b.Text, -1) < 0;
  });
  for (const GroupRecord& r : records) AppendEntry<kTreeListEscapedCapacity>(output, r.Text, Decimal(r.Id));
}

void NodeSubRecordNames::Rebuild(const NodeTable& nodes) {
  // Numbering starts here for an empty list and otherwise continues after the largest ids in use:
  // with 34100 to 34102 and 34200 to 34202 taken, the next label gets 34103 and 34203.
  int nextMenuId = kFirstMenuId;
  int nextSecondMenuId = kFirstSecondMenuId;
  if (!entries_.empty()) {
    int largest = 0;
    int largestSecond = 0;
    bool anyText = false;
    for (const NodeSubRecordName& e : entries_) {
      if (!e.Label.empty()) {
        largest = anyText ? std::max(largest, e.MenuId) : e.MenuId;
        anyText = true;
      }
      largestSecond = std::max(largestSecond, e.SecondMenuId);
    }
    if (anyText) nextMenuId = largest + 1;
    nextSecondMenuId = largestSecond + 1;
  }
  for (int i = 0; i < nodes.Count(); ++i) {
    const NodeSubRecordList& rows = nodes.Get(i)->Attributes;
    for (int r = 0; r < rows.Count(); ++r) {
      const std::u16string& label = rows[r].Label;
      if (label.empty()) continue;
      // This comparison is exact, so "Fuel" and "fuel" get an entry each; Find ignores case and
      // returns whichever of them is sorted first.
      const bool listed = std::any_of(entries_.begin(), entries_.end(),
                                      [&label](const NodeSubRecordName& e) { return e.Label == label; });
      // The limit also keeps the two id ranges apart: counted from an empty list, the hundredth
      // entry gets 34199, just below the first second id.
      if (listed || Count() >= kMaxEntries) continue;
      try {
        entries_.push_back(NodeSubRecordName{label, 0, nextMenuId, 0, nextSecondMenuId});
      } catch (const std::bad_alloc&) {
        continue;  // without memory the label gets no entry
      }
      // The ids advance only after a successful insertion, so a label that was skipped uses up
      // none.
      ++nextMenuId;
      ++nextSecondMenuId;
    }
  }
  const size_t n = entries_.size();
  // After each outer pass position i - 1 holds the smallest remaining label. Whole entries are
  // swapped, so ids and flags stay with their labels and the ids need not ascend in the sorted
  // list. The quadratic cost is bounded by the 100 entries.
  for (size_t i = 1; i < n; ++i) {
    for (size_t j = i; j < n; ++j) {
      if (CompareTextNoCase(entries_[i - 1].Label.c_str(), entries_[j].Label.c_str(), true) > 0) {
        std::swap(entries_[i - 1], entries_[j]);
      }
    }
  }
}

// The pointer leads into the vector, so it must not be kept across Rebuild, which can move
// entries, or Clear.
NodeSubRecordName* NodeSubRecordNames::Find(const WCHAR* label) {
  if (label == nullptr) return nullptr;
  for (NodeSubRecordName& e : entries_) {
    if (CompareTextIgnoreCase(e.Label.c_str(), -1, label, -1) == 0) return &e;
  }
  return nullptr;
}
