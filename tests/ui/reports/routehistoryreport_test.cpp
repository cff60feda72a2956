// The route-history report: the page compared byte for byte with its golden file, its rows and
// summary in their edge cases, the page written and opened from a real list and history, and the
// page as a browser renders it (headless Chromium, when it can start here).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/pathmanager.h"
#include "core/texttable.h"
#include "core/units.h"
#include "platform/locale/locale.h"
#include "platform/shell/shell.h"
#include "platform/win/codepage.h"
#include "routehistory/routehistorydownload.h"
#include "support/filebytes.h"
#include "support/headlessbrowser.h"
#include "support/quietlist.h"
#include "support/recordingopener.h"
#include "ui/listview.h"
#include "ui/routehistoryreport.h"
#include "vehicles/htmlpage.h"

namespace {

namespace fs = std::filesystem;

SYSTEMTIME Time(WORD year, WORD month, WORD day, WORD hour, WORD minute) {
  SYSTEMTIME t{};
  t.wYear = year;
  t.wMonth = month;
  t.wDay = day;
  t.wHour = hour;
  t.wMinute = minute;
  return t;
}

class RouteHistoryReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUserLanguage(ENGLISH);
    SetUserLocale(EnglishUsLocale());
    CG::Units = UnitSettings{};
  }
  void TearDown() override { SetUserLanguage(TURKISH); }

  // Three reports of one vehicle: an ordinary row, an alarm row in red and one in green; an
  // address holding markup, a hidden column between the shown ones.
  static RouteHistoryReport Sample() {
    RouteHistoryReport r;
    r.TitleVehicle = u"34 ABC 01";
    r.QueryVehicle = u"V1";
    r.QueryStart = Time(2026, 12, 1, 8, 0);
    r.QueryEnd = Time(2026, 12, 1, 9, 29);
    r.RecordCount = 3;
    r.LastDistanceKm = 12.5;
    r.Columns = {{u"Time", true}, {u"Speed", true}, {u"Idle Duration", false}, {u"Address", true}};
    r.Rows = {{0, {u"08:00", u"40", u"1 min", u"Main Street 1"}},
              {0x000000FF, {u"08:10", u"0", u"2 min", u"<b>Depot</b> & \"yard\""}},
              {0x0000FF00, {u"08:20", u"40"}}};
    return r;
  }
};

TEST_F(RouteHistoryReportTest, ThePageMatchesTheGoldenPageByteForByte) {
  const std::string golden = ReadAll(fs::path(DROVIKAN_FIXTURES_DIR) / "html" / "route_history.htm");
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(ToUtf8(BuildRouteHistoryReportPage(Sample())), golden);
}

TEST_F(RouteHistoryReportTest, RowsColoursAndTheSummaryInTheirEdgeCases) {
  const std::u16string page = BuildRouteHistoryReportPage(Sample());
  EXPECT_NE(page.find(u"<tr style=\"color: #00ff00\"><td>08:20</td><td>40</td><td></td></tr>"), std::u16string::npos);
  EXPECT_NE(page.find(u"<tr bgcolor=\"#eeeeee\" style=\"color: #ff0000\">"), std::u16string::npos);
  EXPECT_EQ(page.find(u"Idle Duration"), std::u16string::npos);
  EXPECT_EQ(page.find(u"2 min"), std::u16string::npos);
  EXPECT_NE(page.find(u"&lt;b&gt;Depot&lt;/b&gt; &amp; &quot;yard&quot;"), std::u16string::npos);

  // No rows, no distance, host rows (no title vehicle).
  RouteHistoryReport empty = Sample();
  empty.Rows.clear();
  empty.RecordCount = 0;
  empty.LastDistanceKm = 0;
  empty.TitleVehicle.clear();
  const std::u16string none = BuildRouteHistoryReportPage(empty);
  EXPECT_NE(none.find(u"Total 0 records<br><br>   "), std::u16string::npos);
  EXPECT_EQ(none.find(u"Total Distance"), std::u16string::npos);
  EXPECT_EQ(none.find(u"License Plate"), std::u16string::npos);
  EXPECT_NE(none.find(u"<b>Device No: V1</b><br>"), std::u16string::npos);
  EXPECT_NE(none.find(u"<td>Address</td></tr></table></body></html>"), std::u16string::npos);

  // A vehicle named like the placeholder stays a name: the summary goes where the page puts it.
  RouteHistoryReport tricky = Sample();
  tricky.TitleVehicle = u"%%_ADET_%%";
  const std::u16string named = BuildRouteHistoryReportPage(tricky);
  EXPECT_NE(named.find(u"<b>License Plate: %%_ADET_%%</b><br>"), std::u16string::npos);
  EXPECT_NE(named.find(u"Total 3 records<br><br>Total Distance: "), std::u16string::npos);
}

// The list's table and the screen's history, written into the Temp folder and opened; a second
// report replaces the first.
TEST_F(RouteHistoryReportTest, TheReportOfAListIsWrittenAndOpened) {
  RecordingOpener opener;
  ASSERT_TRUE(opener.Open(u"reporter"));

  // A list whose type cells are drawn by their owner and read as the owner's row text.
  class List : public QuietList {
   public:
    const WCHAR* GetRowText(int row) override { return row == 0 ? u"Speeding" : u"Ignition"; }
  } list;
  ASSERT_TRUE(list.Table.Create(2, 2));
  list.Table.Columns[0].Title = u"Type";
  list.Table.Columns[1].Title = u"Speed";
  list.Table.SetCell(0, 1, u"97", -1);
  list.Table.SetCell(1, 1, u"0", -1);
  list.Table.GetCell(0, 0)->OwnerDrawn = true;
  list.Table.GetCell(1, 0)->OwnerDrawn = true;
  list.Table.SetRowColor(0, 0x000000FF);
  RouteHistory::RouteHistoryDownload history;

  ASSERT_TRUE(SaveRouteHistoryReport(list, history));
  list.Table.SetCell(1, 1, u"12", -1);
  ASSERT_TRUE(SaveRouteHistoryReport(list, history));
  const std::string path = ToUtf8(GetPathManager().GetFolder(PathFolder::Temp)) + "/routehistory.htm";
  const std::string page = ReadAll(path);
  EXPECT_NE(page.find("<tr style=\"color: #ff0000\"><td>Speeding</td><td>97</td></tr>"), std::string::npos);
  EXPECT_NE(page.find("<td>Ignition</td><td>12</td>"), std::string::npos);
  platform::WaitForStartedPrograms();
  const std::string url = "file://" + path + "\n";
  EXPECT_EQ(opener.Opened(), url + url);
}

// What a reader sees: the grey title row, the shaded odd rows, the alarm row's red text, and the
// address's markup shown as text, not taken as markup.
TEST_F(RouteHistoryReportTest, TheBrowserShowsTheTableAndTheMarkupAsText) {
  HeadlessBrowser browser;
  if (const std::string why = browser.Unavailable(); !why.empty()) GTEST_SKIP() << why;
  const fs::path page = fs::temp_directory_path() / ("drovikan-report-" + std::to_string(getpid()) + ".htm");
  ASSERT_TRUE(WriteHtmlPage(FromUtf8(page.string()), BuildRouteHistoryReportPage(Sample())));
  std::string why;
  const bool rendered = browser.Render(page.string(), 800, 400, &why);
  fs::remove(page);
  if (!rendered) GTEST_SKIP() << why;

  EXPECT_GT(browser.CountPixels(RGB(0xcc, 0xcc, 0xcc)), 5000);  // the title row's band
  EXPECT_GT(browser.CountPixels(RGB(0xee, 0xee, 0xee)), 5000);  // the shaded second row
  int red = 0;
  for (int y = 0; y < static_cast<int>(browser.Screenshot.GetHeight()); ++y) {
    for (int x = 0; x < static_cast<int>(browser.Screenshot.GetWidth()); ++x) {
      const COLORREF c = browser.Screenshot.GetPixelColor(x, y);
      red += GetRValue(c) > 200 && GetGValue(c) < 90 && GetBValue(c) < 90;
    }
  }
  EXPECT_GT(red, 20);
  EXPECT_NE(browser.Dom.find("&lt;b&gt;Depot&lt;/b&gt; &amp; \"yard\""), std::string::npos) << browser.Dom;
  EXPECT_EQ(browser.Dom.find("<b>Depot</b>"), std::string::npos);
  EXPECT_NE(browser.Dom.find("Total 3 records<br><br>Total Distance: 12.50 km"), std::string::npos);
}

}  // namespace
