/*
 * Checks the two comma-separated texts built from vehicle data, the "nodelist" of a node table and
 * the "vtree" of vehicle trees, then the sorted indexes, the name comparison and the label list
 * that stand beside them. Fill turns plain rows into a NodeTable and Entry makes one tree entry,
 * so a test can state its input as a small table. The numbers in the expected texts are table
 * indexes for vehicles and entry ids for groups. Name searches read an index, which has to be
 * built after the entries are set.
 */
#include "vehicledata/vehicletree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/packetfields.h"
#include "recordfixture.h"

namespace {

class VehicleTreeTest : public RecordTest {};

struct Vehicle {
  const char16_t* id;
  const char16_t* plate;
  const char16_t* group;
};

// The display name is refreshed once the three texts are set, and the name index is built last,
// when the nodes have their names. ASSERT_TRUE needs a void function, so the table comes in by
// reference.
void Fill(NodeTable& table, const std::vector<Vehicle>& vehicles) {
  ASSERT_TRUE(table.Reset(static_cast<int>(vehicles.size())));
  for (size_t i = 0; i < vehicles.size(); ++i) {
    CNode& n = *table.Get(static_cast<int>(i));
    n.VehicleId = vehicles[i].id;
    n.LicensePlate = vehicles[i].plate;
    n.Group = vehicles[i].group;
    n.UpdateDisplayName();
  }
  table.BuildNameIndex();
}

// A count of -1 stands for a group that came without one, which makes the list builder count the
// vehicles itself.
VehicleTreeEntry Entry(LONGLONG id, int left, int right, char kind, const char16_t* name, int count = -1) {
  VehicleTreeEntry e;
  e.Id = id;
  e.LeftBound = left;
  e.RightBound = right;
  e.Kind = static_cast<BYTE>(kind);
  WcsCopy(e.Name, kTreeNameCapacity, name);
  e.GroupCount = count;
  return e;
}

// ---- "nodelist" ----------------------------------------------------------------------------
TEST_F(VehicleTreeTest, NodeListOrdersPlatesThenIdsNumbersLast) {
  // The number after a text is its row in the table. 9 goes before 10 by value, where a text sort
  // would reverse them, and 06xyz counts as text because of its letters.
  NodeTable t;
  Fill(t, {
              {u"V9", u"10", u""},        // 0
              {u"V8", u"9", u""},         // 1
              {u"V7", u"06xyz", u""},     // 2
              {u"12", u"", u""},          // 3: no plate, all-digit id
              {u"B", u"", u""},           // 4: no plate
              {u"V6", u"34ABC12", u"G"},  // 5
              {u"7", u"", u""},           // 6
          });
  std::u16string out;
  BuildNodeListString(out, t);
  // Plates first: texts ignoring case, then all-digit plates by value; then the ids the same way.
  EXPECT_EQ(out, u"nodelist,06xyz,2,34ABC12 (G),5,9,1,10,0,B,4,7,6,12,3");
}

TEST_F(VehicleTreeTest, NodeListLeavesOutNamelessVehiclesAndEscapesCommas) {
  NodeTable t;
  // A comma would end the field, so it is written as a backslash and a v. Row 1 has neither plate
  // nor id and gives no pair.
  Fill(t, {{u"V1", u"A,B", u"North, East"}, {u"", u"", u""}});
  std::u16string out;
  BuildNodeListString(out, t);
  EXPECT_EQ(out, u"nodelist,A\\vB (North\\v East),0");

  NodeTable empty;
  std::u16string only;
  BuildNodeListString(only, empty);
  EXPECT_EQ(only, u"nodelist");
}

TEST_F(VehicleTreeTest, NodeListTextIsCutAt50Units) {
  NodeTable t;
  // 48 letters, the space and the opening bracket make 50, so the group and its closing bracket
  // are lost; the index follows outside that limit.
  const std::u16string name(48, u'n');
  Fill(t, {{u"V1", name.c_str(), u"Group"}});
  std::u16string out;
  BuildNodeListString(out, t);
  EXPECT_EQ(out, u"nodelist," + name + u" (,0");
}

// ---- "vtree" -------------------------------------------------------------------------------
TEST_F(VehicleTreeTest, TreeListCountsVehiclesInsideGroupsWithoutACount) {
  std::vector<VehicleTree> trees(3);
  trees[0].RootId = 100;
  // beta spans 1 to 10 and encloses 2-3, 4-5 and 6-7, which gives 3. The other group shows its
  // sent 7 although no entry lies between 13 and 20.
  trees[0].Entries = {
      Entry(1, 1, 10, 'g', u"beta"),  Entry(2, 2, 3, 'n', u"V1"),         Entry(3, 4, 5, 'n', u"V2"),
      Entry(4, 6, 7, 'n', u"V3"),     Entry(5, 11, 12, 'n', u"V4"),       // outside the group
      Entry(-6, 13, 20, 'g', u"Alpha, West", 7),                         // a sent count
  };
  trees[1].RootId = 0;  // a free slot
  trees[1].Entries = {Entry(7, 1, 2, 'g', u"free")};
  trees[2].RootId = -5;
  trees[2].Entries = {Entry(8, 1, 2, 'g', u"negative")};
  std::u16string out;
  BuildVehicleTreeString(out, trees);
  EXPECT_EQ(out, u"vtree,Alpha\\v West (7),-6,beta (3),1");

  std::u16string none;
  BuildVehicleTreeString(none, {});
  EXPECT_EQ(none, u"vtree");
}

// ---- Indexes and search --------------------------------------------------------------------
TEST_F(VehicleTreeTest, FindByNameIsExactAndTakesTheFirstInNameOrder) {
  VehicleTree tree;
  EXPECT_EQ(tree.FindByName(u"A"), -1);
  tree.Entries = {Entry(30, 0, 0, 'n', u"b"), Entry(10, 0, 0, 'n', u"A"), Entry(-20, 0, 0, 'g', u"b"),
                  Entry(40, 0, 0, 'n', u"AB"), Entry(50, 0, 0, 'n', u"\u00e7")};
  EXPECT_EQ(tree.FindByName(u"A"), -1);  // no indexes yet
  tree.BuildIndexes();
  // The indexes hold positions in Entries. The two b entries keep their entry order, 0 before 2,
  // so FindByName gives 0 although entry 2 has the smaller id.
  EXPECT_EQ(tree.NameIndex(), (std::vector<int>{1, 3, 0, 2, 4}));
  EXPECT_EQ(tree.IdIndex(), (std::vector<int>{2, 1, 0, 3, 4}));
  EXPECT_EQ(tree.FindByName(u"b"), 0);
  EXPECT_EQ(tree.FindByName(u"AB"), 3);
  EXPECT_EQ(tree.FindByName(u"\u00e7"), 4);
  EXPECT_EQ(tree.FindByName(u"B"), -1);
  EXPECT_EQ(tree.FindByName(u"a"), -1);
  EXPECT_EQ(tree.FindByName(u""), -1);
  EXPECT_EQ(tree.FindByName(u"zz"), -1);

  tree.Entries.clear();
  tree.BuildIndexes();
  EXPECT_FALSE(tree.HasIndexes());
}

TEST_F(VehicleTreeTest, CompareNamePointersIsOrdinal) {
  EXPECT_EQ(CompareNamePointers(u"a", u"B"), 1);
  EXPECT_EQ(CompareNamePointers(u"B", u"a"), -1);
  EXPECT_EQ(CompareNamePointers(u"A", u"AB"), -1);
  EXPECT_EQ(CompareNamePointers(u"\u00e7", u"z"), 1);
  EXPECT_EQ(CompareNamePointers(nullptr, u""), 0);
}

// ---- Attribute labels ----------------------------------------------------------------------
TEST_F(VehicleTreeTest, LabelListGetsNewLabelsWithStableMenuIds) {
  NodeTable t;
  ASSERT_TRUE(t.Reset(2));
  auto add = [&t](int node, const char16_t* label) {
    t.Get(node)->Attributes.AddOrUpdate(u"S", label, 1, nullptr, u"", nullptr, nullptr, nullptr, 0, false, nullptr);
  };
  add(0, u"speed");
  add(0, u"Area");
  add(1, u"speed");
  NodeSubRecordNames names;
  names.Rebuild(t);
  ASSERT_EQ(names.Count(), 2);
  // Menu ids follow the order in which labels are first met, the list follows the text: speed was
  // met first and holds 34100, yet Area is listed first.
  EXPECT_EQ(names[0].Label, u"Area");
  EXPECT_EQ(names[0].MenuId, 34101);
  EXPECT_EQ(names[0].SecondMenuId, 34201);
  EXPECT_EQ(names[1].Label, u"speed");
  EXPECT_EQ(names[1].MenuId, 34100);

  add(1, u"Speed");  // another text by ordinal comparison
  add(1, u"brake");
  // Labels known from the first build keep their ids and the new ones take the next free numbers,
  // so an open menu's commands stay valid.
  names.Rebuild(t);
  ASSERT_EQ(names.Count(), 4);
  EXPECT_EQ(names[0].Label, u"Area");
  EXPECT_EQ(names[0].MenuId, 34101);
  EXPECT_EQ(names[1].Label, u"brake");
  EXPECT_EQ(names[1].MenuId, 34103);
  // The lookup ignores case, although labels differing in case are separate entries.
  EXPECT_EQ(names.Find(u"AREA"), &names[0]);
  EXPECT_EQ(names.Find(u"none"), nullptr);
}

TEST_F(VehicleTreeTest, LabelListHoldsAtMost100Labels) {
  NodeTable t;
  ASSERT_TRUE(t.Reset(1));
  for (int i = 0; i < 120; ++i) {
    // The second character differs from label to label, so 120 distinct labels compete for the
    // places.
    const std::u16string label = u"L" + std::u16string(1, static_cast<char16_t>(0x100 + i));
    t.Get(0)->Attributes.AddOrUpdate(u"S", label.c_str(), 1, nullptr, u"", nullptr, nullptr, nullptr, 0, false,
                                     nullptr);
  }
  NodeSubRecordNames names;
  names.Rebuild(t);
  EXPECT_EQ(names.Count(), NodeSubRecordNames::kMaxEntries);
}

}  // namespace
