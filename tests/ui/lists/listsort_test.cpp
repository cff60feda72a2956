// The typed comparisons, the default directions and the online list's comparator over a real
// vehicle table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "listfixture.h"
#include "session/vehicletables.h"
#include "ui/listsort.h"

namespace {

// NaN passed with its has-value flag set, to check that a number that is not finite still counts
// as no value.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The month stays January, so test dates differ only in year, day and hour; Date(2024, 2) is the
// second of January, not February.
SYSTEMTIME Date(int year, int day = 1, int hour = 0) {
  SYSTEMTIME t{};
  t.wYear = static_cast<WORD>(year);
  t.wMonth = 1;
  t.wDay = static_cast<WORD>(day);
  t.wHour = static_cast<WORD>(hour);
  return t;
}

}  // namespace

TEST(ListCompare, MissingValuesSortLastInBothDirections) {
  for (bool asc : {true, false}) {
    SCOPED_TRACE(asc);
    // The arguments are two value and has-value pairs, then ascending, then whether zero counts as
    // missing. A result of 1 puts the first value after the second, so the same 1 for both
    // directions is what keeps a missing value at the end.
    EXPECT_EQ(CompareDoubleValues(0, false, 5, true, asc, false), 1);
    EXPECT_EQ(CompareDoubleValues(5, true, 0, false, asc, false), -1);
    EXPECT_EQ(CompareDoubleValues(0, false, 0, false, asc, false), 0);
    EXPECT_EQ(CompareDoubleValues(kNaN, true, 5, true, asc, false), 1);  // non-finite: no value
    EXPECT_EQ(CompareDoubleValues(5, true, INFINITY, true, asc, false), -1);
    EXPECT_EQ(CompareDoubleValues(0, true, 7, true, asc, true), 1);  // zero is missing: last
    EXPECT_EQ(CompareIntValues(0, true, -7, true, asc, true), 1);
    EXPECT_EQ(ComparePositiveInts(0, 9, asc), 1);
    // Neither -1 nor 0 is positive, so both are missing and tie, although -1 is the smaller
    // number.
    EXPECT_EQ(ComparePositiveInts(-1, 0, asc), 0);
    EXPECT_EQ(CompareTextNoCase(u"", u"a", asc), 1);
    EXPECT_EQ(CompareTextNoCase(u"b", nullptr, asc), -1);
    EXPECT_EQ(CompareNaturalText(u"", u"12", asc, false), 1);
    EXPECT_EQ(CompareReportDates(Date(2000), Date(2024), asc), 1);
    // Both years count as undated, so they tie even though 1999 is earlier; the pair above shows
    // 2000 losing to 2024 in both directions for the same reason.
    EXPECT_EQ(CompareReportDates(Date(1999), Date(2000), asc), 0);
  }
}

TEST(ListCompare, ValuesCompareInTheChosenDirection) {
  EXPECT_EQ(CompareDoubleValues(1, true, 2, true, true, false), -1);
  EXPECT_EQ(CompareDoubleValues(1, true, 2, true, false, false), 1);
  EXPECT_EQ(CompareIntValues(3, true, 3, true, false, false), 0);
  // Descending puts 9 ahead of 4, so the first argument goes later and the result is 1, where
  // ascending would give -1.
  EXPECT_EQ(ComparePositiveInts(4, 9, false), 1);
  EXPECT_EQ(CompareTextNoCase(u"abc", u"ABD", true), -1);
  EXPECT_EQ(CompareTextNoCase(u"abc", u"ABC", false), 0);
  EXPECT_EQ(CompareReportDates(Date(2024, 2), Date(2024, 1), true), 1);
  EXPECT_EQ(CompareReportDates(Date(2024, 2), Date(2024, 1), false), -1);
}

TEST(ListCompare, NaturalTextOrdersNumbersByValue) {
  // A plain character comparison would put "10" before "9", because '1' is below '9'; here the
  // digits are read as a number.
  EXPECT_EQ(CompareNaturalText(u"9", u"10", true, true), -1);
  EXPECT_EQ(CompareNaturalText(u"9", u"10", false, true), 1);
  // The last argument decides how mixed text meets pure digits: with true "12A" goes behind every
  // all-digit text, with false it sorts ahead of "99".
  EXPECT_EQ(CompareNaturalText(u"12A", u"99", true, true), 1);  // letters after all digits
  EXPECT_EQ(CompareNaturalText(u"12A", u"99", true, false), -1);
  EXPECT_EQ(CompareNaturalText(u"abc", u"ABD", true, true), -1);
  // Sixty and fifty-five digits are far more than a 64-bit integer can hold (20 at most). The
  // expected answer is a tie, so numbers this long are not told apart even by their length.
  const std::u16string huge(60, u'9');
  EXPECT_EQ(CompareNaturalText(huge.c_str(), std::u16string(55, u'1').c_str(), true, true), 0);
}

TEST(ListCompare, DefaultDirectionsComeFromOneTable) {
  for (int column : {3, 5, 9, 10, 11, 12, 13, 38, 41, 45, 50, 53, 70, 81}) {
    EXPECT_EQ(DefaultSortDirection(SortedList::Online, column), kSortDescending) << column;
  }
  for (int column : {0, 2, 15, 16, 32, 34, 44, 46}) {
    EXPECT_EQ(DefaultSortDirection(SortedList::Online, column), kSortAscending) << column;
  }
  // The direction belongs to the pair of list and column: id 3 is descending in the online list
  // above but ascending here.
  EXPECT_EQ(DefaultSortDirection(SortedList::RouteHistory, 5), kSortDescending);
  EXPECT_EQ(DefaultSortDirection(SortedList::RouteHistory, 3), kSortAscending);
}

// Fill writes vehicles into the global node table, and SortBy then sorts a one-column list whose
// row i stands for node i. The comparator reads its values from that table, so Fill has to come
// before SortBy.
class OnlineCompareTest : public ListFixture {
 protected:
  struct Vehicle {
    const char16_t* name;
    const char16_t* id;
    double speed;
    bool position;
    double odometer;
  };
  // An ASSERT in this helper leaves only the helper, not the test that called it, so a failed
  // Reset shows up as further failures in the caller.
  void Fill(std::initializer_list<Vehicle> vehicles) {
    NodeTable& nodes = GetVehicleTables().Nodes;
    ASSERT_TRUE(nodes.Reset(static_cast<int>(vehicles.size())));
    int i = 0;
    for (const Vehicle& v : vehicles) {
      CNode& n = *nodes.Get(i++);
      n.DisplayName = v.name;
      n.VehicleId = v.id;
      CPLOG& r = n.State.LatestReport;
      r.Speed = v.speed;
      r.Odometer = v.odometer;
      // Without a position the coordinates and the date both keep what Reset gave them, so such a
      // vehicle also serves as one without a date.
      if (v.position) {
        r.Longitude = 29.0;
        r.Latitude = 41.0;
        r.LocalDateTime = Date(2024);
      }
    }
  }
  // Sorts the list by the column of that id with the online comparator; the rows' names in order.
  std::u16string SortBy(int columnId, int direction = kSortNone) {
    // Resort only requests the sort and Paint carries it out, so the order must be read after
    // Paint. With kSortNone the column's default direction is chosen during that step and stays in
    // list.SortDirection, where tests can check it.
    const int count = GetVehicleTables().Nodes.Count();
    list.Table.Create(count, 1);
    list.Table.Columns[0].Column = columnId;
    list.Table.Columns[0].Sorted = true;
    list.SortDirection = direction;
    list.Comparator = OnlineListCompare;
    list.Resort();
    Paint();
    std::u16string names;
    for (int row : list.Table.Order) names += GetVehicleTables().Nodes.Get(row)->DisplayName + u",";
    return names;
  }
  void SetUp() override {
    ListFixture::SetUp();
    list.CreateListPane(parent, {0, 0, 300, 600});
    list.SetRect({0, 0, 300, 600});
  }
  void TearDown() override {
    // The node table is global; emptying it keeps these vehicles out of the tests that run next.
    GetVehicleTables().Nodes.Reset(0);
    ListFixture::TearDown();
  }
};

TEST_F(OnlineCompareTest, SpeedFirstSortsDescendingWithoutPositionLastAndTiesByName) {
  Fill({{u"b", u"1", 50, true, 0}, {u"x", u"2", 90, false, 0}, {u"a", u"3", 50, true, 0},
        {u"7", u"4", 50, true, 0}, {u"12", u"5", 50, true, 0}, {u"c", u"6", 80, true, 0}});
  // x has the highest speed, 90, but no position, so it ends last in both directions. The four
  // vehicles at 50 are ordered by name in the direction of the sort: 12, 7, b, a here and a, b, 7,
  // 12 when ascending, with 7 and 12 compared as numbers.
  EXPECT_EQ(SortBy(5), u"c,12,7,b,a,x,");
  EXPECT_EQ(list.SortDirection, kSortDescending);
  EXPECT_EQ(SortBy(5, kSortAscending), u"a,b,7,12,c,x,");
}

TEST_F(OnlineCompareTest, OdometerZeroSortsLastBothWays) {
  Fill({{u"a", u"1", 0, true, 0}, {u"b", u"2", 0, true, 300}, {u"c", u"3", 0, true, 100}});
  // Vehicle a has odometer 0, which would lead an ascending sort if it counted as a reading; it
  // stays behind 100 and 300 instead.
  EXPECT_EQ(SortBy(10, kSortAscending), u"c,b,a,");
  EXPECT_EQ(SortBy(10, kSortDescending), u"b,c,a,");
}

TEST_F(OnlineCompareTest, NodeIdsAlignedInTheFillerOrderByValue) {
  Fill({{u"a", u"12", 0, false, 0}, {u"b", u"7", 0, false, 0}});
  // As text "12" would come before "7"; by value 7 is first, so b leads.
  EXPECT_EQ(SortBy(32), u"b,a,");
  EXPECT_EQ(list.SortDirection, kSortAscending);
}

TEST_F(OnlineCompareTest, OldDatesAreMissingAndTiesGoByNameAscending) {
  Fill({{u"b", u"1", 0, true, 0}, {u"a", u"2", 0, true, 0}, {u"c", u"3", 0, false, 0}, {u"d", u"4", 0, true, 0}});
  // Only d gets a later day; a and b share 1 January 2024, and c has no date. The tie between a
  // and b is resolved as a, b in both directions, unlike the speed column, where the names turn
  // round with the sort.
  GetVehicleTables().Nodes.Get(3)->State.LatestReport.LocalDateTime = Date(2024, 5);
  EXPECT_EQ(SortBy(3), u"d,a,b,c,");
  EXPECT_EQ(SortBy(3, kSortAscending), u"a,b,d,c,");
}

TEST_F(OnlineCompareTest, ColumnWithoutRuleLeavesTheOrder) {
  Fill({{u"b", u"1", 0, true, 0}, {u"a", u"2", 0, true, 0}});
  // For a column without a rule the rows compare equal, and the stable sort keeps them in table
  // order, b before a.
  EXPECT_EQ(SortBy(0), u"b,a,");
}

TEST_F(OnlineCompareTest, SortIsAStrictWeakOrderOverMixedValues) {
  // Missing, zero, non-finite and ordinary values together: sorting twice gives the same order,
  // and the comparator is antisymmetric for every pair.
  Fill({{u"a", u"1", kNaN, true, 0}, {u"b", u"2", 0, true, 10}, {u"c", u"3", 5, false, 0},
        {u"d", u"4", 5, true, kNaN}, {u"e", u"5", -1, true, 2}});
  for (int column : {5, 10}) {
    const std::u16string once = SortBy(column);
    EXPECT_EQ(SortBy(column), once);
    // The comparator is called directly below, outside a sort, so the direction is set explicitly
    // first.
    list.SortDirection = kSortDescending;
    for (int a = 0; a < 5; ++a) {
      for (int b = 0; b < 5; ++b) {
        // The loops include a == b, where a result can equal its own negation only if it is 0, so
        // each row must also compare equal to itself.
        EXPECT_EQ(OnlineListCompare(&a, &b, &list), -OnlineListCompare(&b, &a, &list)) << a << "," << b;
      }
    }
  }
}
