// The online vehicle list: its columns under the user-interface options, filling from the vehicle
// table, a report repainting only its row, and the icon row height.
#include <gtest/gtest.h>

#include <string>

#include "core/inisettings.h"
#include "core/texttable.h"
#include "session/connection.h"
#include "session/vehicletables.h"
#include "ui/onlinelistview.h"
#include "ui/tabscreen.h"
#include "vehicledata/cplog.h"
#include "vehicles/vehiclesonmap.h"

// Expands the shared option list into enumerators, so the tests use names such as UI_SPEED with
// the values of that list instead of copies.
#define TEST_UI_ENUMERATOR(name, value) name = value,
enum TestUiOption : int { TYPELIB_VALUES_UIOPTION(TEST_UI_ENUMERATOR) };
#undef TEST_UI_ENUMERATOR

namespace {

// A selection that shows the vehicles whose flag is set.
class FlagSelection : public ISessionVehicleSelection {
 public:
  bool IsNodeShown(int nodeIndex) const override {
    // The range check comes first, so an index outside the three flags is answered as not shown
    // and the array is not read.
    return nodeIndex >= 0 && nodeIndex < 3 && shown[nodeIndex];
  }
  bool TrackNode(int, bool*) override { return false; }
  int GetFollowedNode() const override { return -1; }
  bool shown[3] = {true, true, true};
};

// Counts the repaints the list asks of its control.
class CountingList : public OnlineListView {
 public:
  // Only counts and does not call the base class, so no repaint request goes further.
  void Invalidate(const RECT&) override { ++repaints; }
  int repaints = 0;
};

class OnlineListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The column settings are global and the tests overwrite them; TearDown puts this copy back.
    saved_ = GetIniSettings().OnlineColumns;
    NodeTable& nodes = GetVehicleTables().Nodes;
    ASSERT_TRUE(nodes.Reset(3));
    for (int i = 0; i < 3; ++i) {
      CNode& n = *nodes.Get(i);
      n.VehicleId = std::u16string(u"V") + static_cast<char16_t>(u'1' + i);
      n.DisplayName = std::u16string(u"Truck ") + static_cast<char16_t>(u'1' + i);
    }
    // The index is built from the names, so it has to follow the loop that sets them.
    nodes.BuildNameIndex();
    link_.Vehicles = &selection_;
    list_.Link = &link_;
  }
  void TearDown() override {
    GetIniSettings().OnlineColumns = saved_;
    GetVehicleTables().Nodes.Reset(0);
  }
  static IniSettings::Columns Defaults() {
    IniSettings::Columns c{};
    for (int column : {COL_ICON, COL_VEHICLE, COL_DATETIME, COL_SPEED, COL_DAILY_DISTANCE, COL_ADDRESS}) c[column] = 1;
    return c;
  }
  std::u16string Text(int row, int column) {
    const ListViewCell* cell = list_.Table.GetCell(row, list_.ColumnIndex(column));
    // A column that is not shown, a cell without text and an empty text all give an empty string,
    // so comparing with u"" does not tell them apart.
    return cell != nullptr && cell->Text != nullptr ? std::u16string(cell->Text) : std::u16string();
  }

  IniSettings::Columns saved_{};
  // Members are destroyed in reverse order, so the list goes before the link and the selection it
  // points to.
  FlagSelection selection_;
  ScreenLink link_;
  CountingList list_;
};

}  // namespace

TEST_F(OnlineListTest, DefaultColumnsFollowTheUserInterfaceOptions) {
  CreateConnection();
  CConnection* connection = GetConnection();
  ASSERT_NE(connection, nullptr);
  struct Case {
    bool speed;
    bool odometer;
    std::vector<int> columns;
  };
  const Case cases[] = {
      {false, false, {COL_ICON, COL_VEHICLE, COL_DATETIME, COL_ADDRESS}},
      {true, false, {COL_ICON, COL_VEHICLE, COL_DATETIME, COL_SPEED, COL_ADDRESS}},
      {false, true, {COL_ICON, COL_VEHICLE, COL_DATETIME, COL_DAILY_DISTANCE, COL_ADDRESS}},
      {true, true, {COL_ICON, COL_VEHICLE, COL_DATETIME, COL_SPEED, COL_DAILY_DISTANCE, COL_ADDRESS}},
  };
  BYTE before[Session::kUiOptionCount];
  for (int o = 0; o < Session::kUiOptionCount; ++o) before[o] = connection->GetUIOption(o);
  for (const Case& c : cases) {
    // Starts at 1, so option 0 keeps its value. The others are cleared in each round, so only the
    // speed and odometer settings differ between cases.
    for (int o = 1; o < Session::kUiOptionCount; ++o) connection->SetUIOption(o, 0);
    connection->SetUIOption(UI_SPEED, c.speed ? 1 : 0);
    connection->SetUIOption(UI_ODOMETER, c.odometer ? 1 : 0);
    // A column the options forbid stays out even when switched on.
    IniSettings::Columns shown = Defaults();
    shown[COL_LICENSE_PLATE] = 1;
    EXPECT_EQ(list_.AssignColumns(shown), static_cast<int>(c.columns.size()));
    // Checks the order as well as the presence: the address is at index 3 when both options are
    // off and at 5 when both are on.
    for (size_t i = 0; i < c.columns.size(); ++i) EXPECT_EQ(list_.ColumnIndex(c.columns[i]), static_cast<int>(i));
    EXPECT_EQ(list_.ColumnIndex(COL_LICENSE_PLATE), -1);
  }
  // The options are put back while the connection still exists. The loop above uses EXPECT, so a
  // failed case still reaches this step.
  for (int o = 0; o < Session::kUiOptionCount; ++o) connection->SetUIOption(o, before[o]);
  DestroyConnection();
}

TEST_F(OnlineListTest, RefreshFillsOneRowPerVehicleWithItsTexts) {
  GetIniSettings().OnlineColumns = Defaults();
  CNode& second = *GetVehicleTables().Nodes.Get(1);
  std::u16string(u"Main Street 5").copy(second.State.LatestReport.FullAddress, 13);
  // std::u16string::copy writes no terminator, so the zero after the 13 characters has to be added
  // by hand.
  second.State.LatestReport.FullAddress[13] = 0;
  list_.Refresh();
  EXPECT_TRUE(list_.IsFilled());
  ASSERT_EQ(list_.Table.RowCount, 3);
  EXPECT_EQ(Text(0, COL_VEHICLE), u"Truck 1");
  EXPECT_EQ(Text(2, COL_VEHICLE), u"Truck 3");
  EXPECT_EQ(Text(1, COL_ADDRESS), u"Main Street 5");
  EXPECT_EQ(Text(0, COL_ADDRESS), u"");  // no address: an empty cell
  const ListViewCell* icon = list_.Table.GetCell(2, list_.ColumnIndex(COL_ICON));
  ASSERT_NE(icon, nullptr);
  EXPECT_TRUE(icon->OwnerDrawn);
  // An owner-drawn cell has no text to show; the parameter carries the vehicle's index, 2 for the
  // third row.
  EXPECT_EQ(icon->Parameter, 2);
  EXPECT_EQ(list_.Table.Columns[0].Title, std::u16string(GetText(383)));
  EXPECT_TRUE(list_.Table.Columns[0].NotSortable);
  EXPECT_FALSE(list_.Table.Columns[static_cast<size_t>(list_.ColumnIndex(COL_DATETIME))].SingleLine);
  // The first sortable column is sorted ascending when none was.
  EXPECT_EQ(list_.SortedColumn(), 1);
  EXPECT_EQ(list_.SortDirection, kSortAscending);
}

// A refill keeps the sorted column and its direction while the column is still shown; once it is
// gone the first sortable column is sorted ascending.
TEST_F(OnlineListTest, ARefillKeepsTheSortedColumnOrFallsBackToTheFirstSortable) {
  GetIniSettings().OnlineColumns = Defaults();
  list_.Refresh();
  // The first Refresh has already marked the vehicle column; the mark is removed so that only the
  // date column is sorted.
  for (ListViewColumn& column : list_.Table.Columns) column.Sorted = false;
  list_.Table.Columns[static_cast<size_t>(list_.ColumnIndex(COL_DATETIME))].Sorted = true;
  list_.SortDirection = kSortDescending;
  list_.Refresh();
  EXPECT_EQ(list_.SortedColumn(), list_.ColumnIndex(COL_DATETIME));
  EXPECT_EQ(list_.SortDirection, kSortDescending);

  GetIniSettings().OnlineColumns[COL_DATETIME] = 0;
  list_.Refresh();
  ASSERT_EQ(list_.ColumnIndex(COL_DATETIME), -1);
  EXPECT_EQ(list_.SortedColumn(), list_.ColumnIndex(COL_VEHICLE));
  EXPECT_EQ(list_.SortDirection, kSortAscending);
}

TEST_F(OnlineListTest, IconColumnMakesRowsAtLeast35PixelsHigh) {
  GetIniSettings().OnlineColumns = Defaults();
  list_.Refresh();
  EXPECT_EQ(list_.MinRowHeight, kIconRowHeight);
  IniSettings::Columns noIcon = Defaults();
  noIcon[COL_ICON] = 0;
  GetIniSettings().OnlineColumns = noIcon;
  list_.Refresh();
  // The minimum must fall back to 0 once the icons are gone, or the rows would keep the height
  // meant for them.
  EXPECT_EQ(list_.MinRowHeight, 0);
  EXPECT_EQ(list_.ColumnIndex(COL_VEHICLE), 0);
}

TEST_F(OnlineListTest, AReportRefillsAndFlashesOnlyItsRow) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"OnlineListParent";
  RegisterClassW(&wc);
  HWND parent = CreateWindowExW(0, u"OnlineListParent", u"", 0, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(parent, nullptr);
  GetIniSettings().OnlineColumns = Defaults();
  list_.CreateListPane(parent, RECT{0, 0, 400, 300});
  list_.SetRect(RECT{0, 0, 400, 300});
  ASSERT_TRUE(list_.IsCreated());
  list_.Show(true);
  list_.Refresh();
  // Nothing paints in this test, so the rows are decided by hand; otherwise they would still be
  // undecided when the reports arrive.
  for (int r = 0; r < 3; ++r) list_.DecideRow(r);

  GetVehicleTables().Nodes.Get(1)->DisplayName = u"Renamed";
  // Reset here so that only the repaints caused by UpdateRow are counted.
  list_.repaints = 0;
  list_.UpdateRow(1, true);
  EXPECT_EQ(Text(1, COL_VEHICLE), u"Renamed");
  EXPECT_GT(list_.repaints, 0);
  for (int c = 0; c < list_.Table.ColumnCount; ++c) {
    EXPECT_GT(list_.Table.GetCell(1, c)->Stamp, 0) << c;
    EXPECT_EQ(list_.Table.GetCell(0, c)->Stamp, 0) << c;
    EXPECT_EQ(list_.Table.GetCell(2, c)->Stamp, 0) << c;
  }

  // Hidden and still hidden: re-pointed, not repainted.
  selection_.shown[2] = false;
  // The flag alone would describe a row about to be hidden. Setting the stored state too makes it
  // hidden both before and after the report.
  list_.Table.Rows[2].State = kRowHidden;
  GetVehicleTables().Nodes.Get(2)->DisplayName = u"Away";
  list_.repaints = 0;
  list_.UpdateRow(2, true);
  EXPECT_EQ(Text(2, COL_VEHICLE), u"Away");
  EXPECT_EQ(list_.repaints, 0);
  EXPECT_EQ(list_.Table.GetCell(2, 1)->Stamp, 0);

  // Out of the table: nothing.
  list_.UpdateRow(3, true);
  // Valid rows are 0 to 2, so this and the call before it test both sides of the range.
  list_.UpdateRow(-1, true);
  list_.Clear();
  EXPECT_FALSE(list_.IsFilled());
  // Windows refuses to unregister a class while one of its windows exists, so the window is
  // destroyed first.
  DestroyWindow(parent);
  UnregisterClassW(u"OnlineListParent", nullptr);
}
