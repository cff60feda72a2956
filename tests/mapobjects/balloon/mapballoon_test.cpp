// The information balloon over a screen's vehicles: one vehicle in detail, a cut list of many,
// the locked session-ended notice, link clicks and the vehicle detail rows' conditions.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/texttable.h"
#include "mapobjects/mapballoon.h"
#include "mapobjects/sessionbinding.h"
#include "mapobjects/sessiontables.h"
#include "platform/file/file.h"
#include "platform/win/clock.h"
#include "session/connection.h"
#include "support/tileimages.h"
#include "vehicledata/packettypes.h"
#include "vehicles/vehiclesfixture.h"

namespace {

using MapObjects::MapBalloon;

// Sets up a balloon over the fixture's screen, selection and link. The driver records live in the
// process-wide session tables, so they are cleared both before and after each test; a leftover
// record would add driver rows to another test's balloon.
class MapBalloonTest : public VehiclesFixture {
 protected:
  void SetUp() override {
    VehiclesFixture::SetUp();
    balloon_.Init(&link_);
    MapObjects::GetSessionTables().DriverTable.Records.clear();
  }
  void TearDown() override {
    MapObjects::GetSessionTables().DriverTable.Records.clear();
    VehiclesFixture::TearDown();
  }
  // Every vehicle at the same point; all shown.
  void Stack(int n) {
    MakeVehicles(n);
    for (int i = 0; i < n; ++i) Node(i).State.LatestReport.Longitude = 29.0;
    // The selection is filled after the vehicles are made and moved, because the balloon picks its
    // hits from what the selection shows.
    selection_.ShowVehicles(IA_ALL_VEHICLES, 0, 0, 0, false);
  }
  // The click point is derived from the shared position through the screen's own projection, so
  // the tests hold at whatever zoom the fixture uses.
  int X() { return screen_.LongitudeToX(29.0); }
  int Y() { return screen_.LatitudeToY(41.0); }
  // The rows of a two-column table as (first, second) texts.
  static std::vector<std::pair<std::u16string, std::u16string>> Rows(const BalloonTable& table) {
    // Reads just the first two cells of a row, which is the full row in the detail layout but not
    // in the four-column list.
    std::vector<std::pair<std::u16string, std::u16string>> rows;
    for (int r = 0; r < table.Rows; ++r) rows.emplace_back(table.Cell(r, 0).Text, table.Cell(r, 1).Text);
    return rows;
  }
  // Both cells must match exactly, including the colon of a label, so a wrong value fails in the
  // same way as a missing row.
  static bool Has(const BalloonTable& table, const std::u16string& first, const std::u16string& second) {
    for (const auto& row : Rows(table)) {
      if (row.first == first && row.second == second) return true;
    }
    return false;
  }
  // Value rows carry the label with a colon. Heading rows use the bare text, and tests compare
  // those with GetText directly.
  static std::u16string Label(int key) { return std::u16string(GetText(key)) + u":"; }

  MapBalloon balloon_;
};

TEST_F(MapBalloonTest, OneHitShowsTheVehicleInDetail) {
  Stack(1);
  Node(0).LicensePlate = u"34 ABC 1";
  EXPECT_EQ(balloon_.ShowVehicles(X(), Y(), selection_), 1);
  EXPECT_EQ(balloon_.Main.Kind, kBalloonVehicles);
  EXPECT_EQ(balloon_.Main.Columns, 2);
  EXPECT_FALSE(balloon_.Main.Grid);
  EXPECT_TRUE(Has(balloon_.Main, Label(577), u"34 ABC 1"));
  EXPECT_TRUE(Has(balloon_.Main, std::u16string(GetText_CIHAZ_NO()) + u":", u"V0"));
  EXPECT_TRUE(Has(balloon_.Main, GetText(714), u""));
  EXPECT_EQ(balloon_.AnchorX, X());

  // A click that hits nothing closes it.
  EXPECT_EQ(balloon_.ShowVehicles(X() + 200, Y(), selection_), 0);
  EXPECT_FALSE(balloon_.Main.HasRows());
}

TEST_F(MapBalloonTest, ThirtyHitsShowAHeaderTwentyFiveRowsAndAnEllipsis) {
  Stack(30);
  // The search stops one past the 25 rows that are listed, and that extra hit is how the balloon
  // knows there are more. The table then has 1 header, 25 vehicles and 1 ellipsis, 27 rows in all,
  // with the ellipsis at index 26.
  EXPECT_EQ(balloon_.ShowVehicles(X(), Y(), selection_), 26);  // asked for at most 26
  const BalloonTable& table = balloon_.Main;
  EXPECT_EQ(table.Kind, kBalloonVehicles);
  EXPECT_EQ(table.Columns, 4);  // no speed column without UI_SPEED
  EXPECT_TRUE(table.Grid);
  ASSERT_EQ(table.Rows, 27);
  EXPECT_EQ(table.Cell(0, 1).Text, GetText(54));
  EXPECT_EQ(table.Cell(0, 3).Text, GetText(10));
  EXPECT_EQ(table.Cell(1, 1).Text, u"Car 0");
  EXPECT_EQ(table.Cell(26, 1).Text, u"...");
  EXPECT_TRUE(table.Cell(26, 0).Text.empty());
  EXPECT_EQ(table.Cell(1, 3).MaxWidth, 350);
}

TEST_F(MapBalloonTest, TheSessionEndedNoticeIsLockedAndKeptOpen) {
  // A vehicle lies under the click point, so the 0 returned further down comes from the lock and
  // not from an empty spot.
  Stack(1);
  balloon_.ShowSessionEnded(u"10.0.0.7");
  BalloonTable& table = balloon_.Main;
  EXPECT_TRUE(balloon_.Locked);
  EXPECT_TRUE(balloon_.KeepOpen);
  EXPECT_TRUE(table.Docked);
  EXPECT_EQ(table.Kind, kBalloonSessionEnded);
  ASSERT_EQ(table.Rows, 3);
  EXPECT_EQ(table.Cell(0, 0).Text, GetText(96));
  EXPECT_EQ(table.Cell(2, 0).Text, u"IP:");
  EXPECT_EQ(table.Cell(2, 1).Text, u"10.0.0.7");

  EXPECT_EQ(balloon_.ShowVehicles(X(), Y(), selection_), 0);
  // A text balloon asked for while the notice is locked is dropped; the kind of the table stays
  // the same.
  balloon_.ShowText(5, 5, u"an address");
  EXPECT_EQ(table.Kind, kBalloonSessionEnded);
  balloon_.CloseOnContextChange();
  EXPECT_TRUE(table.HasRows());
  // Pressing and releasing inside the notice is reported as not handled and does not close it.
  table.OnLButtonDown(table.Box.left + 3, table.Box.top + 3);
  EXPECT_FALSE(balloon_.OnLButtonUp(table.Box.left + 3, table.Box.top + 3));
  EXPECT_TRUE(table.HasRows());

  // Docked at the pane's top right.
  tiles::Canvas canvas(640, 480);
  balloon_.Draw(canvas.dc(), RECT{0, 0, 640, 480});
  EXPECT_EQ(table.Box.top, 24);
  // On a pane 640 pixels wide the box ends 6 pixels from the right edge.
  EXPECT_EQ(table.Box.right, 634);
}

TEST_F(MapBalloonTest, ADriverPhotoLinkFiresTheVehicleLinkEventAndCloses) {
  Stack(1);
  TextRecord driver;
  // The record's first text is matched against the node's Driver below. The second is shown as the
  // phone number, and the sixth becomes the target of the photo link.
  driver.Texts[0] = u"Ali";
  driver.Texts[1] = u"555 1";
  driver.Texts[5] = u"photos/ali.jpg";
  MapObjects::GetSessionTables().DriverTable.Records.push_back(driver);
  Node(0).Driver = u"Ali";
  ASSERT_EQ(balloon_.ShowVehicles(X(), Y(), selection_), 1);
  EXPECT_TRUE(Has(balloon_.Main, Label(732), u"Ali"));
  EXPECT_TRUE(Has(balloon_.Main, Label(748), u"555 1"));
  tiles::Canvas canvas(640, 480);
  balloon_.Draw(canvas.dc(), RECT{0, 0, 640, 480});
  // Stays at -1 when no row has the link, and the assertion below then stops the test before a
  // cell is read with a negative row.
  int photoRow = -1;
  for (int r = 0; r < balloon_.Main.Rows; ++r) {
    if (balloon_.Main.Cell(r, 1).LinkA == u"photos/ali.jpg") photoRow = r;
  }
  ASSERT_GE(photoRow, 0);
  EXPECT_EQ(balloon_.Main.Cell(photoRow, 1).Text, GetText(306));
  const RECT cell = balloon_.Main.HitRect(balloon_.Main.Cell(photoRow, 1));
  // Clears earlier events so that the first recorded call is the one made by the click.
  events_.Clear();
  balloon_.Main.OnLButtonDown(cell.left + 1, cell.top + 1);
  // The link opens on release, at the same point as the press. The call returns true and the
  // balloon closes after the event has been raised.
  EXPECT_TRUE(balloon_.OnLButtonUp(cell.left + 1, cell.top + 1));
  EXPECT_EQ(events_.Count("FireNodeAttrLinkClick"), 1);
  EXPECT_EQ(events_.Calls.front().Text(), "FireNodeAttrLinkClick(\"photos/ali.jpg\", \"SCDriver\", null)");
  EXPECT_FALSE(balloon_.Main.HasRows());
}

TEST_F(MapBalloonTest, DetailRowsFollowTheirConditions) {
  Stack(1);
  CNode& node = Node(0);
  node.Driver = u"Nobody";  // not in the driver list: no driver row
  node.Brand = u"Make";
  node.Model = u"Mk2";
  SYSTEMTIME due{};
  GetLocalTime(&due);
  // A due date a year ahead keeps the time left well above zero, whenever the test runs.
  due.wYear = static_cast<WORD>(due.wYear + 1);
  bool isNew = false;
  node.Attributes.AddOrUpdate(u"s", u"Service", 6, &due, u"server value", u"", u"", u"", 0, false, &isNew);
  GetVehicleTables().RfidTags = std::make_unique<RfidTagTable>();
  GetVehicleTables().RfidTags->AddTag(u"V0", u"TAG-1");

  ASSERT_EQ(balloon_.ShowVehicles(X(), Y(), selection_), 1);
  const BalloonTable& table = balloon_.Main;
  // The node names a driver, but no record matches, so the name alone must not produce a driver
  // row.
  for (const auto& row : Rows(table)) EXPECT_NE(row.first, Label(732));
  EXPECT_TRUE(Has(table, std::u16string(GetText(499)) + u" " + GetText(517) + u":", u"Make Mk2"));
  EXPECT_TRUE(Has(table, u"RFID Listesi:", u""));
  // Each card has a row of its own under the heading, with the tag in the first cell and nothing
  // in the second.
  EXPECT_TRUE(Has(table, u"TAG-1", u""));
  // The time left is shown; the stored value stays as the server sent it.
  bool service = false;
  for (const auto& row : Rows(table)) {
    if (row.first == u"Service:") {
      service = true;
      EXPECT_NE(row.second, u"server value");
      EXPECT_FALSE(row.second.empty());
    }
  }
  EXPECT_TRUE(service);
  EXPECT_EQ(node.Attributes[0].Value, u"server value");
}

}  // namespace

namespace {

TEST_F(MapBalloonTest, FuelQuotaRowsShowWhatWasReceivedAndWhatIsLeft) {
  Stack(1);
  auto& quotas = MapObjects::GetSessionTables().FuelQuotas;
  const std::u16string received = u"Toplam Alınan Yakıt Miktarı:";
  const std::u16string left = u"Kalan Kota:";
  // The amount left is the quota minus the total: 10.5 - 2.25 = 8.25, written with three decimals.
  // Without a quota only the received row appears, and without a received total neither row does.
  struct Case {
    double quota, total;
    bool receivedRow, leftRow;
  } cases[] = {{10.5, 2.25, true, true}, {0, 2.25, true, false}, {10.5, 0, false, false}};
  for (const Case& c : cases) {
    // The V9 entry checks that the rows are chosen by vehicle id and not simply taken from the
    // list.
    quotas = {{u"V0", c.quota, c.total}, {u"V9", 99, 99}};
    ASSERT_EQ(balloon_.ShowVehicles(X(), Y(), selection_), 1);
    EXPECT_EQ(Has(balloon_.Main, received, u"2.250 M3"), c.receivedRow) << c.quota << " " << c.total;
    EXPECT_EQ(Has(balloon_.Main, left, u"8.250 M3"), c.leftRow) << c.quota << " " << c.total;
  }
  quotas = {{u"V9", 99, 99}};  // another vehicle's entry only: no rows
  ASSERT_EQ(balloon_.ShowVehicles(X(), Y(), selection_), 1);
  for (const auto& row : Rows(balloon_.Main)) EXPECT_NE(row.first, received);
  quotas.clear();
}

TEST_F(MapBalloonTest, AMapObjectBalloonListsItsLinkedVehiclesInDetail) {
  // Both vehicles stand at the object's centre, but only index 1 is linked to it. V0 must
  // therefore stay out although it is just as close to the click.
  Stack(2);
  Node(1).LicensePlate = u"06 XYZ 2";
  MapObjects::SessionTables& tables = MapObjects::GetSessionTables();
  MapObjects::MapObjectData data;
  data.Id = 7;
  data.Name = u"Depot";
  data.CentreLongitude = 29.0;
  data.CentreLatitude = 41.0;
  data.Radius = 40;
  const int index = tables.Store.AddOrUpdate(-1, data, MapObjects::PointListArray{}, false);
  ASSERT_GE(index, 0);
  tables.Store.GetAt(index)->LinkedVehicles = {1, -1, 40};  // -1 and an index past the table are skipped

  // The result counts map objects and not the vehicles listed under them, so it is 1 here.
  ASSERT_EQ(balloon_.ShowMapObjects(X(), Y(), nullptr), 1);
  const auto rows = Rows(balloon_.Main);
  // A line of 55 underscores separates the object's rows from a linked vehicle. One valid link
  // gives exactly one such line, so a skipped index must not leave a line behind.
  const std::u16string rule(55, u'_');
  int rules = 0;
  size_t ruleAt = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].first == rule) {
      ++rules;
      ruleAt = i;
    }
  }
  EXPECT_EQ(rules, 1);
  // Makes sure that a row follows the line before it is read.
  ASSERT_LT(ruleAt + 1, rows.size());
  EXPECT_EQ(rows[ruleAt + 1].first, u" ");
  EXPECT_EQ(rows.front().second, u"Depot");  // the object's own rows come first
  EXPECT_TRUE(Has(balloon_.Main, Label(577), u"06 XYZ 2"));
  EXPECT_TRUE(Has(balloon_.Main, std::u16string(GetText_CIHAZ_NO()) + u":", u"V1"));
  EXPECT_FALSE(Has(balloon_.Main, std::u16string(GetText_CIHAZ_NO()) + u":", u"V0"));
  // The store is shared by the whole process, and an object left in it would be hit by later tests
  // that click the same point.
  tables.Store.FreeAll();
}

// A stored report of the vehicle, received just now on the process clock and dated the given
// number of seconds before the local time.
CPLOG& StoreReport(CNode& node, int type, double value, std::int64_t secondsAgo) {
  auto report = std::make_unique<CPLOG>();
  report->PacketType = type;
  report->SetPacketValue(value);
  report->ReceiveTime = CG::NowSeconds - 1;
  SYSTEMTIME now{};
  GetLocalTime(&now);
  std::int64_t seconds = 0;
  // Subtracting on a count of seconds lets the age cross midnight or the end of a month, which
  // plain SYSTEMTIME fields would not handle.
  platform::SystemTimeToUnix(now, &seconds);
  report->LocalDateTime = platform::UnixToSystemTime(seconds - secondsAgo);
  // There is one slot for each type, so a second report of the same type replaces the first and
  // ends the life of any reference to it. The type must be a valid index of the array.
  node.State.PerType[static_cast<std::size_t>(type)] = std::move(report);
  return *node.State.PerType[static_cast<std::size_t>(type)];
}

// The CAN-bus section takes reports younger than ten minutes; a report's value row needs a value;
// one vehicle never shows fuel rows.
TEST_F(MapBalloonTest, CanSectionValueRowsAndFuelRowsFollowTheirConditions) {
  constexpr int kCanSpeed = 177;  // a type of the CAN-bus group
  constexpr int kSpeedAlarm = 9;
  struct Case {
    const char* what;
    std::int64_t canAge;
    double alarmValue;
    const char16_t* id;
    bool canSection, valueRow, fuelRow;
  };
  // Each later case changes one thing from the first. The CAN limit excludes its own end: 540
  // seconds is shown and 600 is not. Time that passes during the test only makes reports older, so
  // the 600-second case cannot slip back in.
  const Case cases[] = {
      {"nine minutes", 9 * 60, 107, u"V0", true, true, true},
      {"ten minutes", 10 * 60, 107, u"V0", false, true, true},
      {"no value", 9 * 60, kNoValueReal, u"V0", true, false, true},
      {"the vehicle without fuel rows", 9 * 60, 107, u"181809", true, true, false},
  };
  for (const Case& c : cases) {
    Stack(1);
    CNode& node = Node(0);
    // The id is replaced after the vehicle has been set up. The fuel level is the same in all four
    // cases, so only the id can explain a missing fuel row.
    node.VehicleId = c.id;
    node.State.LatestReport.SetFuelLevelPercent(40);
    StoreReport(node, kCanSpeed, 88, c.canAge);
    // The alarm is 30 seconds old in every case, so its age plays no part and only the value
    // decides about its row.
    StoreReport(node, kSpeedAlarm, c.alarmValue, 30);
    ASSERT_EQ(balloon_.ShowVehicles(X(), Y(), selection_), 1) << c.what;
    const BalloonTable& table = balloon_.Main;
    EXPECT_EQ(Has(table, GetText(155), u" "), c.canSection) << c.what;
    const std::u16string alarm = std::u16string(PacketTypeTable::GetName(GetUserLanguage(), kSpeedAlarm)) + u":";
    bool valueRow = false, fuelRow = false;
    for (const auto& row : Rows(table)) {
      // Matches the label alone, because the test asks whether the row exists and not how its
      // value is written.
      valueRow = valueRow || row.first == alarm;
      fuelRow = fuelRow || row.first == Label(845);
    }
    EXPECT_EQ(valueRow, c.valueRow) << c.what;
    EXPECT_EQ(fuelRow, c.fuelRow) << c.what;
  }
}

// With a balloon report duration of 0 every stored report is listed, newest first by its date,
// however long ago it arrived; with the default day, reports that arrived earlier are left out.
TEST_F(MapBalloonTest, WithoutAReportDurationEveryStoredReportIsListedNewestFirst) {
  CreateConnection();
  // Destroys the connection when the test is left, including when an assertion returns early, so
  // that no later test finds it.
  struct Session {
    ~Session() { DestroyConnection(); }
  } session;
  Stack(1);
  CNode& node = Node(0);
  const int types[] = {9, 40, 3};
  // Paired with the types by position: type 9 is dated an hour ago, 40 a minute and 3 two hours.
  // Newest first is therefore 40, 9, 3, which differs from both the stored order and the numeric
  // order.
  const std::int64_t ago[] = {3600, 60, 7200};
  // Only the arrival is moved back, by 200000 seconds, which is more than the 86400 of a day; the
  // dates stay within two hours. This shows that the limit goes by arrival while the order goes by
  // date.
  for (int k = 0; k < 3; ++k) StoreReport(node, types[k], 0, ago[k]).ReceiveTime = CG::NowSeconds - 200000;
  // The header row of a listed report: its type's name with no colon.
  const auto listed = [&] {
    std::vector<int> order;
    for (const auto& row : Rows(balloon_.Main)) {
      for (int type : types) {
        // The single space in the second cell marks a heading, so a value row of the same report
        // is not counted as well.
        if (row == std::pair(std::u16string(PacketTypeTable::GetName(GetUserLanguage(), type)), std::u16string(u" "))) {
          order.push_back(type);
        }
      }
    }
    return order;
  };
  GetConnection()->GetUserSettings().BalloonAlarmIconDurationSeconds = 0;
  ASSERT_EQ(balloon_.ShowVehicles(X(), Y(), selection_), 1);
  EXPECT_EQ(listed(), (std::vector<int>{40, 9, 3}));
  // The reports are unchanged, so the setting alone empties the list. The vehicle itself is still
  // hit and the call still returns 1.
  GetConnection()->GetUserSettings().BalloonAlarmIconDurationSeconds = 86400;
  ASSERT_EQ(balloon_.ShowVehicles(X(), Y(), selection_), 1);
  EXPECT_TRUE(listed().empty());
}

// The first row names the object a region when it is a polygon or a circle with a radius, else a
// building; only a radius above 0 adds the radius row.
TEST_F(MapBalloonTest, AMapObjectIsNamedARegionOrABuildingByItsShape) {
  // The five cases cover both ways to describe an object. Without a point list the radius decides
  // between region and building; with one the kind decides, and the radius of 0 has no say.
  struct Case {
    const char* what;
    std::int32_t kind;  // 0: no point list (a circle from the centre and radius)
    int radius;
    int label;
  };
  const Case cases[] = {
      {"circle", 0, 40, 119}, {"circle of radius 0", 0, 0, 102}, {"polygon", MapObjects::kKindPolygon, 0, 119},
      {"line", MapObjects::kKindLine, 0, 102}, {"point list", MapObjects::kKindPoint, 0, 102}};
  MapObjects::SessionTables& tables = MapObjects::GetSessionTables();
  for (const Case& c : cases) {
    MapObjects::MapObjectData data;
    data.Id = 7;
    data.Name = u"Depot";
    data.CentreLongitude = 29.0;
    data.CentreLatitude = 41.0;
    data.Radius = c.radius;
    MapObjects::PointListArray lists;
    if (c.kind != 0) {
      lists.Allocate(1);
      lists.Lists[0].Kind = c.kind;
      // Around the centre, so that a polygon's own centre stays there.
      for (auto [lon, lat] : {std::pair{28.999, 40.999}, {29.001, 40.999}, {29.001, 41.001}, {28.999, 41.001}}) {
        lists.Lists[0].GetNewCoordinate(lon, lat);
      }
    }
    ASSERT_GE(tables.Store.AddOrUpdate(-1, data, std::move(lists), false), 0) << c.what;
    ASSERT_EQ(balloon_.ShowMapObjects(X(), Y(), nullptr), 1) << c.what;
    const auto rows = Rows(balloon_.Main);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), std::pair(Label(c.label), std::u16string(u"Depot"))) << c.what;
    // Only the first case has a radius, so the expected text can hold its 40. The other cases must
    // not show this row.
    const bool radiusRow = Has(balloon_.Main, Label(867), u"40 " + std::u16string(GetText(506)));
    EXPECT_EQ(radiusRow, c.radius > 0) << c.what;
    // Without this the next case would find two objects at the same point, and the expected count
    // of 1 would fail.
    tables.Store.FreeAll();
  }
}

// Calling with the zoom at which the balloon was opened leaves it alone, while one step further
// closes it. The session notice sets KeepOpen and so survives even a change of three steps.
TEST_F(MapBalloonTest, AZoomChangeClosesTheBalloonUnlessItIsKeptOpen) {
  Stack(1);
  ASSERT_EQ(balloon_.ShowVehicles(X(), Y(), selection_), 1);
  balloon_.CloseIfZoomChanged(screen_.Zoom);
  EXPECT_TRUE(balloon_.Main.HasRows());
  balloon_.CloseIfZoomChanged(screen_.Zoom + 1);
  EXPECT_FALSE(balloon_.Main.HasRows());
  balloon_.ShowSessionEnded(u"10.0.0.1");
  balloon_.CloseIfZoomChanged(screen_.Zoom + 3);
  EXPECT_TRUE(balloon_.Main.HasRows());
}

}  // namespace
