// The status bar's pair layouts, flashing and its vehicle across a rebuilt vehicle table.
#include <gtest/gtest.h>

#include <string>

#include "core/hiddenwindow.h"
#include "core/texttable.h"
#include "core/units.h"
#include "session/vehicletables.h"
#include "ui/onlinestatusbar.h"
#include "ui/tabscreen.h"
#include "vehicledata/cplog.h"
#include "vehicledata/packettypes.h"

namespace {


// A missing cell and a cell without text both read as empty, so a check against u"" doesn't tell
// them apart.
std::u16string At(OnlineStatusBar& bar, int row, int column) {
  const ListViewCell* cell = bar.Table.GetCell(row, column);
  return cell != nullptr && cell->Text != nullptr ? std::u16string(cell->Text) : std::u16string();
}

// Rows may be in the table without being shown, so the state is counted and not the size.
int ShownRows(const OnlineStatusBar& bar) {
  int n = 0;
  for (const ListViewRow& r : bar.Table.Rows) n += r.State == kRowShown ? 1 : 0;
  return n;
}

// The vehicle table is global: SetUp fills it with two vehicles that differ only in their id, and
// TearDown empties it.
class StatusBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NodeTable& nodes = GetVehicleTables().Nodes;
    ASSERT_TRUE(nodes.Reset(2));
    for (int i = 0; i < 2; ++i) {
      CNode& n = *nodes.Get(i);
      n.VehicleId = i == 0 ? u"V1" : u"V2";
      n.LicensePlate = u"34 AB 12";
      n.Driver = u"Ayla";
      n.Group = u"North";
      CPLOG& r = n.State.LatestReport;
      r.Longitude = 29.0;
      r.Latitude = 41.0;
      // SYSTEMTIME has the weekday between month and day, so this is Tuesday (2), 29 December
      // 2026, 10:30.
      r.LocalDateTime = SYSTEMTIME{2026, 12, 2, 29, 10, 30, 0, 0};
      r.PacketType = 9;
    }
    // Runs after the ids are set, since the index is built from the entries as they stand.
    nodes.BuildNameIndex();
  }
  void TearDown() override { GetVehicleTables().Nodes.Reset(0); }
  CNode& Node(int i) { return *GetVehicleTables().Nodes.Get(i); }
  // Goes through StorePLOG instead of writing LatestReport directly. The report is from 09:00,
  // earlier than the 10:30 position.
  void AddNoGps(int i) {
    CPLOG report;
    report.PacketType = 2;
    report.LocalDateTime = SYSTEMTIME{2026, 12, 2, 29, 9, 0, 0, 0};
    ASSERT_TRUE(Node(i).State.StorePLOG(report));
  }

  OnlineStatusBar bar;
};

}  // namespace

TEST_F(StatusBarTest, IdentityAndPositionPairsSitSideBySide) {
  // A pair is two columns, caption and value: identity takes columns 0 and 1, position 2 and 3.
  // The seven shown rows come from the longer position pair.
  bar.SetNode(0);
  EXPECT_EQ(At(bar, 0, 0), GetText(577));
  EXPECT_EQ(At(bar, 0, 1), u"34 AB 12");
  EXPECT_EQ(At(bar, 1, 1), u"Ayla");
  EXPECT_EQ(At(bar, 2, 0), GetText(188));  // the vehicle id, also non-empty
  EXPECT_EQ(At(bar, 3, 0), GetText(318));
  EXPECT_EQ(At(bar, 0, 2), GetText(818));
  EXPECT_EQ(At(bar, 1, 2), GetText(785));
  EXPECT_EQ(At(bar, 3, 2), GetText(358));
  EXPECT_EQ(At(bar, 4, 2), GetText(10));
  EXPECT_EQ(At(bar, 5, 2), GetText(268));
  EXPECT_EQ(At(bar, 6, 2), GetText(138));
  EXPECT_EQ(ShownRows(bar), 7);
  EXPECT_TRUE(bar.Table.GetCell(0, 0)->Bold);
  EXPECT_TRUE(bar.Table.GetCell(0, 2)->Bold);
  EXPECT_FALSE(bar.Table.GetCell(0, 3)->Bold);
}

TEST_F(StatusBarTest, NoGpsReportTakesTheMiddlePairAndTheLastLocationMovesRight) {
  AddNoGps(0);
  bar.SetNode(0);
  const std::u16string noGps = PacketTypeTable::GetName(GetUserLanguage(), 2);
  EXPECT_EQ(At(bar, 0, 2), noGps);
  // The heading spans both columns of its pair, which is why the cell beside it is empty.
  EXPECT_EQ(bar.Table.GetCell(0, 2)->Span, 2);
  EXPECT_EQ(At(bar, 0, 3), u"");
  EXPECT_EQ(At(bar, 1, 3), noGps);
  EXPECT_EQ(At(bar, 3, 2), GetText(612));
  // The position pair is the same as before, moved from columns 2 and 3 to 4 and 5.
  EXPECT_EQ(At(bar, 0, 4), GetText(714));
  EXPECT_EQ(bar.Table.GetCell(0, 4)->Span, 2);
  EXPECT_EQ(At(bar, 1, 4), GetText(818));
  EXPECT_EQ(ShownRows(bar), 8);
}

TEST_F(StatusBarTest, ReportWithoutPositionShowsNoPositionPair) {
  for (double lon : {-10000.0, 0.0}) {
    Node(0).State.LatestReport.Longitude = lon;
    // Two ways to have no position: a longitude of -10000 is enough even with a valid latitude,
    // and 0, 0 counts as none. Only the four identity rows remain.
    Node(0).State.LatestReport.Latitude = lon == 0 ? 0 : 41.0;
    bar.SetNode(0);
    EXPECT_EQ(At(bar, 0, 2), u"");
    EXPECT_EQ(ShownRows(bar), 4);
  }
}

TEST_F(StatusBarTest, HighlightFlashesThePairTheReportChanged) {
  AddNoGps(0);
  bar.SetNode(0);
  // A stamp of 0 means the cell isn't flashing.
  for (const ListViewCell& cell : bar.Table.Cells) EXPECT_EQ(cell.Stamp, 0);  // SetNode never flashes
  // Type 9 belongs to the position, so its value cells in column 5 get a stamp, but not the
  // heading row.
  bar.ShowNode(0, 9, true);
  EXPECT_EQ(bar.Table.GetCell(1, 3)->Stamp, 0);
  EXPECT_EQ(bar.Table.GetCell(0, 5)->Stamp, 0);
  EXPECT_GT(bar.Table.GetCell(1, 5)->Stamp, 0);
  // Type 2 flashes the middle pair and clears the stamp the position pair had from the previous
  // call.
  bar.ShowNode(0, 2, true);
  EXPECT_GT(bar.Table.GetCell(1, 3)->Stamp, 0);
  EXPECT_GT(bar.Table.GetCell(3, 3)->Stamp, 0);
  EXPECT_EQ(bar.Table.GetCell(1, 5)->Stamp, 0);
}

TEST_F(StatusBarTest, ReportsOfOtherVehiclesChangeNothing) {
  bar.SetNode(0);
  // The bar shows vehicle 0, so a report for vehicle 1 must leave it untouched even with
  // highlighting on.
  bar.ShowNode(1, 9, true);
  for (const ListViewCell& cell : bar.Table.Cells) EXPECT_EQ(cell.Stamp, 0);
}

TEST_F(StatusBarTest, SpeedCarriesTheUnitName) {
  Node(0).State.LatestReport.SpeedText[0] = u'4';
  Node(0).State.LatestReport.SpeedText[1] = u'2';
  Node(0).State.LatestReport.SpeedText[2] = 0;
  bar.SetNode(0);
  EXPECT_EQ(At(bar, 3, 3), std::u16string(u"42 ") + GetSpeedUnitName(CG::Units.speedUnit));
}

TEST_F(StatusBarTest, RebuiltVehicleTableFindsTheVehicleAgainById) {
  bar.SetNode(1);
  NodeTable& nodes = GetVehicleTables().Nodes;
  // The old index 1 now belongs to V9, and V2 has moved to 2. A bar that kept its index would show
  // the wrong vehicle.
  ASSERT_TRUE(nodes.Reset(3));
  nodes.Get(0)->VehicleId = u"V0";
  nodes.Get(1)->VehicleId = u"V9";
  nodes.Get(2)->VehicleId = u"V2";
  nodes.Get(2)->Driver = u"Deniz";
  nodes.BuildNameIndex();
  bar.OnVehicleTableReset();
  EXPECT_EQ(bar.NodeIndex(), 2);
  // The new entry has no licence plate, so the driver moves up to the first row.
  EXPECT_EQ(At(bar, 0, 1), u"Deniz");

  ASSERT_TRUE(nodes.Reset(1));
  nodes.Get(0)->VehicleId = u"V7";
  nodes.BuildNameIndex();
  bar.OnVehicleTableReset();
  // V2 is gone from the table, so the bar drops its vehicle and all its rows.
  EXPECT_EQ(bar.NodeIndex(), -1);
  EXPECT_EQ(bar.Table.RowCount, 0);
}

TEST_F(StatusBarTest, ScreenPassesReportsToItsStatusBarOnlyWhileOnline) {
  TabScreen screen;
  screen.Init(nullptr, nullptr, 0);
  ASSERT_EQ(screen.StatusBar(), &screen.StatusBarPane());
  screen.SetOnlineFlag(true);
  screen.StatusBarPane().SetNode(0);
  screen.UpdateNode(0, 9, true);
  EXPECT_GT(screen.StatusBarPane().Table.GetCell(1, 3)->Stamp, 0);

  // Setting the vehicle again clears the stamps of the online part, so a stamp found below could
  // only come from the offline update.
  screen.StatusBarPane().SetNode(0);
  screen.SetOnlineFlag(false);
  screen.UpdateNode(0, 9, true);
  EXPECT_EQ(screen.StatusBarPane().Table.GetCell(1, 3)->Stamp, 0);

  // With the table emptied, the screen's reset must reach the bar and leave it without a vehicle.
  GetVehicleTables().Nodes.Reset(0);
  screen.ResetPacketData();
  EXPECT_EQ(screen.StatusBarPane().NodeIndex(), -1);
  EXPECT_EQ(screen.StatusBarPane().Table.RowCount, 0);
}
