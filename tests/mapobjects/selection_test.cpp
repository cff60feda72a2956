// The shown map objects of a screen: ranges of the map-object trees, unions per tree and the
// intersection across trees.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "mapobjects/mapobjectstore.h"
#include "mapobjects/selectedmapobjects.h"

namespace MapObjects {
namespace {

// A tree whose entries stand for objects: {object id, lft, rgt}.
NodeTree Tree(LONGLONG root, std::initializer_list<std::array<int, 3>> entries) {
  NodeTree tree;
  tree.RootId = root;
  for (const auto& e : entries) {
    VehicleTreeEntry entry;
    entry.Kind = 'n';
    entry.SecondId = e[0];
    entry.LeftBound = e[1];
    entry.RightBound = e[2];
    tree.Entries.push_back(entry);
  }
  return tree;
}

class SelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (LONGLONG id : {1, 2, 3, 4}) {
      MapObjectData data;
      data.Id = id;
      data.CentreLongitude = 32;
      data.CentreLatitude = 39;
      store.AddOrUpdate(-1, data, PointListArray{}, false);
    }
    // Tree 50: objects 1..3 in [2, 9], object 4 in [12, 13]. Tree -7 knows objects 1, 2 and 4.
    trees.push_back(Tree(50, {{1, 2, 3}, {2, 4, 5}, {3, 6, 7}, {4, 12, 13}}));
    trees.push_back(Tree(-7, {{1, 2, 3}, {2, 10, 11}, {4, 20, 21}}));
  }
  std::vector<std::int32_t> Shown() {
    selection.Rebuild(store, trees);
    return selection.Shown();
  }

  MapObjectStore store;
  std::vector<NodeTree> trees;
  SelectedMapObjects selection;
};

TEST_F(SelectionTest, RangesOfOneTreeFormAUnion) {
  selection.Add(50, 2, 5);
  selection.Add(50, 2, 5);
  EXPECT_EQ(selection.RangeCount(), 1);
  EXPECT_EQ(Shown(), (std::vector<std::int32_t>{0, 1}));
  selection.Add(50, 12, 13);
  EXPECT_EQ(Shown(), (std::vector<std::int32_t>{0, 1, 3}));
  // A removed range leaves the others of its tree.
  selection.Remove(50, 2, 5);
  EXPECT_EQ(Shown(), (std::vector<std::int32_t>{3}));
}

TEST_F(SelectionTest, RangesOfTwoTreesIntersect) {
  selection.Add(50, 1, 20);
  selection.Add(-7, 0, 15);
  // Object 3 is missing from tree -7, object 4 lies outside its range there.
  EXPECT_EQ(Shown(), (std::vector<std::int32_t>{0, 1}));
  // The slots stand sorted by root, largest first, empty ones between positive and negative.
  selection.Add(50, 12, 13);
  selection.Remove(50, 12, 13);
  ASSERT_EQ(selection.Slots().size(), 10u);
  EXPECT_EQ(selection.Slots()[0].Key.RootId, 50);
  EXPECT_EQ(selection.Slots()[1].Key.RootId, 0);
  EXPECT_EQ(selection.Slots()[9].Key.RootId, -7);
  EXPECT_EQ(selection.Slots()[9].Copy, selection.Slots()[9].Key);
  EXPECT_EQ(Shown(), (std::vector<std::int32_t>{0, 1}));
}

TEST_F(SelectionTest, UnknownTreesShowNothingAndNoRangeShowsAll) {
  selection.Add(99, 0, 100);
  EXPECT_TRUE(Shown().empty());
  selection.Remove(99, 0, 100);
  EXPECT_EQ(selection.RangeCount(), 0);
  EXPECT_EQ(Shown(), (std::vector<std::int32_t>{0, 1, 2, 3}));
  // Root 0 with a range does nothing; all three 0 frees the selection.
  selection.Add(50, 2, 3);
  selection.Add(0, 1, 2);
  EXPECT_EQ(selection.RangeCount(), 1);
  selection.Rebuild(store, trees);
  selection.Add(0, 0, 0);
  EXPECT_EQ(selection.RangeCount(), 0);
  EXPECT_TRUE(selection.Shown().empty());
  EXPECT_TRUE(selection.Slots().empty());
  selection.Add(50, 2, 3);
  selection.Remove(0, 0, 0);
  EXPECT_TRUE(selection.Slots().empty());
  // Free slots of the store are never listed.
  store.Remove(2, false);
  EXPECT_EQ(Shown(), (std::vector<std::int32_t>{0, 2, 3}));
}

}  // namespace
}  // namespace MapObjects
