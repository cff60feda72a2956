// Alarm popups: one top-level window per vehicle, refilled by its later alarms, the list growing
// past 64 records, the rows of a report, closing and reopening; and the alarm sound, where a
// looping alarm keeps a play-once alarm silent until it is stopped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/texttable.h"
#include "platform/sound/playsound.h"
#include "platform/win/icon.h"
#include "platform/win/window.h"
#include "session/connection.h"
#include "session/vehicletables.h"
#include "support/recordingeventsource.h"
#include "ui/popupalarmwindow.h"
#include "vehicledata/cplog.h"
#include "vehicledata/node.h"

namespace {

constexpr int kSpeedingType = 7;

// The popup list and the vehicle tables are process-wide, so each test starts with two fresh
// vehicles and ends with both emptied. Tests raise alarms by vehicle index and then inspect the
// record and its window.
class PopupAlarmTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUserLanguage(ENGLISH);
    PopupAlarmWindow::CreateFonts();
    MakeVehicles(2);
  }
  void TearDown() override {
    // Closes the windows a test left open, so the next test's window counts start clean.
    GetPopupAlarmWindowList().Dispose();
    GetVehicleTables().Reset();
    SetUserLanguage(TURKISH);
  }

  static void MakeVehicles(int n) {
    NodeTable& nodes = GetVehicleTables().Nodes;
    // A failed assertion here leaves only this helper; the calling test goes on.
    ASSERT_TRUE(nodes.Reset(n));
    for (int i = 0; i < n; ++i) {
      CNode& node = *nodes.Get(i);
      const std::string digits = std::to_string(i);
      node.VehicleId = u"V" + std::u16string(digits.begin(), digits.end());
      node.DisplayName = u"Car " + node.VehicleId;
      // Every vehicle gets the same latest position, which is where an alarm without coordinates
      // of its own is expected to point.
      node.State.LatestReport.Longitude = 32.5;
      node.State.LatestReport.Latitude = 39.5;
    }
  }

  static CPLOG Report(int type) {
    CPLOG report;
    report.PacketType = type;
    return report;
  }

  // Searches by vehicle id because a record's slot says nothing about the vehicle's index. Gives
  // null when the vehicle has no record, which is also the state after its window is closed.
  static PopupAlarmWindow* Record(int vehicle) {
    PopupAlarmWindowList& list = GetPopupAlarmWindowList();
    const std::u16string id = GetVehicleTables().Nodes.Get(vehicle)->VehicleId;
    for (int i = 0; i < list.Count; ++i) {
      if (id == list.Records[i].VehicleId) return &list.Records[i];
    }
    return nullptr;
  }

  static std::vector<std::string> Rows(const PopupAlarmWindow& record) {
    std::vector<std::string> rows;
    for (int i = 0; i < record.RowCount; ++i) {
      std::string row;
      // The label already ends in the colon that AddRow gives it, so joining with a space yields
      // "Vehicle: Car V0".
      for (char16_t c : record.Rows[static_cast<std::size_t>(i)].Label + u" " + record.Rows[static_cast<std::size_t>(i)].Value) {
        row += c < 128 ? static_cast<char>(c) : '?';
      }
      rows.push_back(row);
    }
    return rows;
  }

  static std::u16string Title(HWND window) {
    // Zeroed first, so a window without a title reads as an empty string.
    WCHAR title[200] = {};
    GetWindowTextW(window, title, 200);
    return title;
  }
};

TEST_F(PopupAlarmTest, ARepeatedAlarmRefillsTheVehiclesOneWindow) {
  CPLOG first = Report(kSpeedingType);
  first.Speed = 93;
  ASSERT_TRUE(PopupAlarmWindow::Show(0, first));
  PopupAlarmWindow* record = Record(0);
  ASSERT_NE(record, nullptr);
  HWND window = record->Window;
  ASSERT_TRUE(IsWindow(window));
  EXPECT_TRUE(IsWindowVisible(window));
  const std::u16string title = Title(window);
  EXPECT_EQ(title.rfind(u"Car V0 - ", 0), 0u);
  // Forces the paint to happen now. The rows are laid out during painting, so LaidOut would not be
  // set without it.
  UpdateWindow(window);
  EXPECT_TRUE(record->LaidOut);

  // This alarm carries no speed, so the 93 of the first one must not survive among the refilled
  // rows.
  CPLOG second = Report(1);
  second.EventType = 2;
  ASSERT_TRUE(PopupAlarmWindow::Show(0, second));
  EXPECT_EQ(Record(0), record);
  EXPECT_EQ(record->Window, window);
  EXPECT_EQ(Title(window), title) << "the title keeps the first alarm's type";
  EXPECT_FALSE(record->LaidOut) << "the new rows are laid out at the next paint";
  const std::vector<std::string> rows = Rows(*record);
  EXPECT_EQ(rows.front(), "Vehicle: Car V0");
  EXPECT_EQ(rows.back(), "Map: Show on Map");
  EXPECT_NE(std::find(rows.begin(), rows.end(), "Source: Log"), rows.end());
  for (const std::string& row : rows) EXPECT_EQ(row.find("Speed"), std::string::npos) << row;
  // Has to come before the InvalidateRect below, which creates the very update region this line
  // expects to be absent.
  EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE)) << "no repaint is asked for";
  InvalidateRect(window, nullptr, TRUE);  // the next paint, whatever causes it
  UpdateWindow(window);
  EXPECT_TRUE(record->LaidOut);
  EXPECT_EQ(record->LinkRect.top, record->Rows[static_cast<std::size_t>(record->RowCount - 1)].ValueRect.top);
  EXPECT_GT(record->LinkRect.right, record->LinkRect.left);
}

TEST_F(PopupAlarmTest, TheWindowShowsTheModulesWindowIconLargeAndSmall) {
  ASSERT_TRUE(PopupAlarmWindow::Show(0, Report(kSpeedingType)));
  ASSERT_NE(Record(0), nullptr);
  HICON big = nullptr;
  HICON small = nullptr;
  ASSERT_TRUE(GetShownWindowIcons(Record(0)->Window, &big, &small));
  platform::IconImage bigPicture;
  platform::IconImage smallPicture;
  ASSERT_TRUE(platform::IconPicture(big, &bigPicture));
  ASSERT_TRUE(platform::IconPicture(small, &smallPicture));
  EXPECT_EQ(bigPicture.width, 32);
  EXPECT_EQ(smallPicture.width, 16);
  platform::IconImage moduleIcon;
  ASSERT_TRUE(platform::IconPicture(LoadIconW(nullptr, MAKEINTRESOURCEW(kPopupAlarmIconId)), &moduleIcon));
  EXPECT_EQ(bigPicture.pixels, moduleIcon.pixels);
}

TEST_F(PopupAlarmTest, AReportWithoutAPositionPointsAtTheVehiclesLatest) {
  CPLOG placed = Report(kSpeedingType);
  placed.Longitude = 30.25;
  placed.Latitude = 40.75;
  ASSERT_TRUE(PopupAlarmWindow::Show(0, placed));
  EXPECT_EQ(Record(0)->Longitude, 30.25);
  EXPECT_EQ(Record(0)->Latitude, 40.75);
  ASSERT_TRUE(PopupAlarmWindow::Show(1, Report(kSpeedingType)));
  EXPECT_EQ(Record(1)->Longitude, 32.5);
  EXPECT_EQ(Record(1)->Latitude, 39.5);
  // Only vehicles 0 and 1 exist, so index 5 is refused and Show returns false.
  EXPECT_FALSE(PopupAlarmWindow::Show(5, Report(kSpeedingType))) << "no such vehicle";
}

TEST_F(PopupAlarmTest, SixtyFiveVehiclesGrowTheListOnceAndAClosedWindowsRecordIsReused) {
  MakeVehicles(65);
  const std::size_t windowsBefore = GetLiveWindowCount();
  for (int i = 0; i < 64; ++i) ASSERT_TRUE(PopupAlarmWindow::Show(i, Report(kSpeedingType)));
  EXPECT_EQ(GetPopupAlarmWindowList().Count, 64);
  ASSERT_TRUE(PopupAlarmWindow::Show(64, Report(kSpeedingType)));
  // Count is the number of record slots, not of open windows: 64 alarms fill the 64 slots, and the
  // next one raises it to 128 while 65 windows are open.
  EXPECT_EQ(GetPopupAlarmWindowList().Count, 128);
  EXPECT_EQ(GetLiveWindowCount(), windowsBefore + 65);

  PopupAlarmWindow* third = Record(3);
  ASSERT_NE(third, nullptr);
  // The position is kept as an index, so the record taken after reopening can be compared by its
  // place in the list.
  const std::ptrdiff_t slot = third - GetPopupAlarmWindowList().Records;
  HWND closed = third->Window;
  // Sent rather than posted, so the window is already gone when the call returns.
  SendMessageW(closed, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(closed));
  EXPECT_EQ(Record(3), nullptr);
  ASSERT_TRUE(PopupAlarmWindow::Show(3, Report(kSpeedingType)));
  ASSERT_NE(Record(3), nullptr);
  EXPECT_EQ(Record(3) - GetPopupAlarmWindowList().Records, slot) << "the freed record is taken first";
  EXPECT_NE(Record(3)->Window, closed);
  // TearDown calls Dispose once more, so it has to cope with a list that is already empty.
  GetPopupAlarmWindowList().Dispose();
  EXPECT_EQ(GetLiveWindowCount(), windowsBefore);
}

TEST_F(PopupAlarmTest, AddRowSkipsEmptyValuesAndStopsAtTwentyFour) {
  PopupAlarmWindow record;
  // An empty value is skipped without being an error, so the result is still true. False is
  // returned when all the rows are taken.
  EXPECT_TRUE(record.AddRow(u"Empty", u""));
  EXPECT_EQ(record.RowCount, 0);
  for (int i = 0; i < kPopupAlarmRowCount; ++i) EXPECT_TRUE(record.AddRow(u"Row", u"value"));
  EXPECT_FALSE(record.AddRow(u"Row", u"one too many"));
  EXPECT_EQ(record.RowCount, kPopupAlarmRowCount);
  EXPECT_EQ(record.Rows[0].Label, u"Row:");
}

TEST_F(PopupAlarmTest, ShowOnMapCentresTheLiveScreensOnTheAlarm) {
  CreateConnection();
  CConnection* connection = GetConnection();
  ASSERT_NE(connection, nullptr);
  RecordingEventSource events;
  events.OnlineScreen = true;
  ScreenLink link;
  link.EventSource = &events;
  // The connection is handed a pointer to a local, so the link must be removed again before the
  // test ends.
  connection->AddScreen(&link);
  CPLOG report = Report(kSpeedingType);
  report.Longitude = 30.25;
  report.Latitude = 40.75;
  ASSERT_TRUE(PopupAlarmWindow::Show(0, report));
  PopupAlarmWindow* record = Record(0);
  UpdateWindow(record->Window);
  ASSERT_TRUE(record->LaidOut);
  // The link's rectangle is known only after a paint, hence the UpdateWindow above. The two clicks
  // lie one pixel outside and one pixel inside its left edge.
  const RECT linkRect = record->LinkRect;
  // Beside the link nothing happens; on it every live screen is asked to centre there.
  SendMessageW(record->Window, WM_LBUTTONUP, 0, MAKELPARAM(linkRect.left - 1, linkRect.top + 1));
  EXPECT_EQ(events.Count("ShowBalloonAt"), 0);
  SendMessageW(record->Window, WM_LBUTTONUP, 0, MAKELPARAM(linkRect.left + 1, linkRect.top + 1));
  const std::vector<std::string> shown = events.Texts("ShowBalloonAt");
  ASSERT_EQ(shown.size(), 1u);
  // Only the beginning is compared: the report's own coordinates and the vehicle's name, not the
  // rest of the balloon text.
  EXPECT_EQ(shown[0].rfind("ShowBalloonAt(1000, 30.25, 40.75, \"Car V0 ", 0), 0u) << shown[0];
  connection->RemoveScreen(&link);
}

TEST(AlarmSoundTest, ALoopingAlarmKeepsAPlayOnceAlarmSilentUntilStopped) {
  // The recorder counts the sounds and is a process-wide setting, so it is switched off again at
  // the end.
  UseSoundRecorderForTesting(true);
  ResetSoundRecord();
  PopupAlarmServices services;
  services.PlayAlarmWave(true);
  EXPECT_TRUE(services.IsAlarmSoundLooping());
  // Started stays at 1, because a play-once request during a loop is dropped and not queued for
  // later.
  services.PlayAlarmWave(false);
  EXPECT_EQ(GetSoundRecord().Started, 1);
  EXPECT_EQ(GetSoundRecord().LoopsStarted, 1);
  services.StopAlarmWave();
  EXPECT_FALSE(services.IsAlarmSoundLooping());
  EXPECT_EQ(GetSoundRecord().Stops, 1);
  services.PlayAlarmWave(false);
  EXPECT_TRUE(WaitForSoundToEnd(20000));
  // The count of 2 is made up of the loop and this last sound; the dropped request adds nothing.
  EXPECT_EQ(GetSoundRecord().Started, 2);
  EXPECT_FALSE(services.IsAlarmSoundLooping()) << "a play-once sound ends by itself";
  UseSoundRecorderForTesting(false);
}

}  // namespace
