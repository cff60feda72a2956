/*
 * Checks the export of a vehicle table as an HTML page, from building the text and writing the
 * file to opening it in a browser. SampleTable feeds the golden-page, export and browser tests, so
 * a change to its cells must be matched in the golden file and in the strings those tests search
 * for. Pages go to temporary folders and are read back as bytes. The export test also sets the
 * process-wide path manager and opener program and puts both back at its end, since later tests in
 * the same run would otherwise see its values.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/pathmanager.h"
#include "platform/shell/shell.h"
#include "platform/win/codepage.h"
#include "support/filebytes.h"
#include "support/headlessbrowser.h"
#include "vehicles/htmlpage.h"
#include "vehicles/vehicleshtmlexport.h"
#include "vehicles/vehiclesonmap.h"

namespace {

// Puts the awkward inputs into one table: a hidden column, markup in a title and in cells, quotes,
// letters outside ASCII and a short row. A column is given as width, title and a shown flag. Rows
// also carry a text for the hidden column, so cell positions follow the full column list and not
// just the shown ones.
VehicleListTable SampleTable() {
  VehicleListTable table;
  table.Columns = {{80, u"Plate", true}, {60, u"Hidden", false}, {120, u"Driver <name>", true},
                   {40, u"Speed", true}};
  table.Rows = {{u"34 ABC 01", u"x", u"\u00C7a\u011Flar & \"Ay\u015Fe\"", u"87"},
                {u"06 \u65E5\u672C", u"y", u"<script>alert(1)</script>", u"0"},
                {u"35 Z 9"}};  // a short row: its missing cells are written empty
  return table;
}

TEST(ShownVehiclesPage, MatchesTheGoldenPageByteForByte) {
  const std::u16string page = BuildShownVehiclesPage(SampleTable(), u"Vehicles On Map", u"Total %1 vehicles");
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "htmlexport_test";
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "vehicles1.htm";
  ASSERT_TRUE(WriteHtmlPage(FromUtf8(file.string()), page));
  // The writer fills a ".part" file beside the page first; once it reports success that name must
  // be gone.
  EXPECT_FALSE(std::filesystem::exists(folder / "vehicles1.htm.part"));
  const std::string golden = ReadAll(std::filesystem::path(DROVIKAN_FIXTURES_DIR) / "html" / "shown_vehicles.htm");
  // Stops on an empty golden text, so that the comparison below can't pass with two empty strings.
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(ReadAll(file), golden);
  std::filesystem::remove_all(folder);
}

// With no rows the table closes right after the title row, and %1 becomes 0. The first column
// value, 50, comes out as the width attribute. The run of blanks after the line breaks is the part
// of the placeholder that the sentence did not fill.
TEST(ShownVehiclesPage, AnEmptyListHasTheHeaderAndCountZero) {
  VehicleListTable table;
  table.Columns = {{50, u"Plate", true}};
  const std::u16string page = BuildShownVehiclesPage(table, u"T", u"Total %1 vehicles");
  EXPECT_NE(page.find(u"<body>Total 0 vehicles<br><br>      "), std::u16string::npos);
  EXPECT_NE(page.find(u"<td nowrap width=\"50\">Plate</td></tr></table>"), std::u16string::npos);
}

// The sentence overwrites the placeholder in place, so the page keeps its length: 98 characters
// are "a", 96 of placeholder and "b". The 94 x's fit and leave room for two characters, but
// "&amp;" needs five, so it is dropped whole along with all that follows it.
TEST(ShownVehiclesPage, ALongSentenceIsCutAtThePlaceholderAndNeverInsideAReference) {
  std::u16string page = u"a" + ReportPageFrame::Placeholder() + u"b";
  std::u16string summary(94, u'x');
  summary += u"&amp;<br><br>";
  ASSERT_TRUE(FillPlaceholder(page, summary));
  EXPECT_EQ(page.size(), 98u);
  EXPECT_EQ(page.substr(1, 94), std::u16string(94, u'x'));
  EXPECT_EQ(page.substr(95), u"  b");  // "&amp;" did not fit whole: the blanks stay
  // A page without the placeholder is reported as a failure.
  std::u16string none = u"no mark";
  EXPECT_FALSE(FillPlaceholder(none, u"x"));
}

// Characters with a meaning in a URL are escaped: a blank gives %20, "#" gives %23 and "%" itself
// gives %25. Other letters are escaped per UTF-8 byte, so U+00E7 becomes the two bytes C3 A7. A
// relative path has no file URL and gives an empty string.
TEST(FileUrl, AbsolutePathsArePercentEncoded) {
  EXPECT_EQ(FileUrlForPath(u"/tmp/a b/v#1%.htm"), "file:///tmp/a%20b/v%231%25.htm");
  EXPECT_EQ(FileUrlForPath(u"/t/\u00E7.htm"), "file:///t/%C3%A7.htm");
  EXPECT_EQ(FileUrlForPath(u"relative/x.htm"), "");
}

TEST(HtmlPage, AFailedWriteLeavesNothingBehind) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "htmlexport_missing";
  // Removing the folder first is what makes the write fail; the writer must report this and must
  // not create the folder itself.
  std::filesystem::remove_all(folder);
  EXPECT_FALSE(WriteHtmlPage(FromUtf8((folder / "x.htm").string()), u"page"));
  EXPECT_FALSE(std::filesystem::exists(folder));
}

// Whatever lies at the temporary name beforehand is never written through: a link to another
// file, a link to a file not yet there (which would be created), or a second name of another file.
TEST(HtmlPage, TheTemporaryFileIsAlwaysANewFile) {
  namespace fs = std::filesystem;
  // The process id in the name keeps test runs at the same time out of each other's folder.
  const fs::path folder = fs::temp_directory_path() / ("htmlpage-part-" + std::to_string(getpid()));
  enum class Before { LinkToFile, LinkToNothing, SecondName };
  for (Before before : {Before::LinkToFile, Before::LinkToNothing, Before::SecondName}) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path page = folder / "page.htm";
    const fs::path part = folder / "page.htm.part";
    const fs::path other = folder / "other.txt";
    // For LinkToNothing the target is left out on purpose, so the link made below dangles and
    // opening it for writing would create other.txt.
    if (before != Before::LinkToNothing) std::ofstream(other, std::ios::binary) << "keep me";
    if (before == Before::SecondName) {
      // A hard link shares its content with other.txt, so truncating the ".part" file in place
      // would wipe "keep me" too. A writer that only checks for symbolic links would fail this
      // case.
      fs::create_hard_link(other, part);
    } else {
      fs::create_symlink(other, part);
    }
    EXPECT_TRUE(WriteHtmlPage(FromUtf8(page.string()), u"<html>new</html>")) << static_cast<int>(before);
    EXPECT_EQ(ReadAll(page), "<html>new</html>");
    // Renaming a link into place would leave the page as a link to other.txt, even though its
    // content reads correctly.
    EXPECT_FALSE(fs::is_symlink(page));
    if (before == Before::LinkToNothing) {
      EXPECT_FALSE(fs::exists(other)) << "the link's target was created";
    } else {
      EXPECT_EQ(ReadAll(other), "keep me") << static_cast<int>(before);
    }
    // symlink_status looks at the name itself. A plain exists() follows links and would say false
    // for a dangling link that is still there.
    EXPECT_FALSE(fs::exists(fs::symlink_status(part)));
  }
  fs::remove_all(folder);
}

// The export from a screen's online list: the session's Temp folder keeps only the newest page of
// its kind, other files stay, and the browser is asked to open each new page.
TEST(ShownVehiclesPage, AnExportReplacesTheEarlierPagesAndIsOpened) {
  namespace fs = std::filesystem;
  class Identity : public ISessionIdentity {
   public:
    std::u16string GetServerAddress() const override { return u"127.0.0.1"; }
    std::u16string GetUserName() const override { return u"exporter"; }
  } identity;
  // Only GetOnlineListTable matters to the export; the other methods are there because the
  // interface requires them.
  class Screen : public IVehicleSelectionScreen {
   public:
    void ClearBalloonUnlessPinned() override {}
    int SetAllListRowStates(int) override { return 0; }
    void SetListRowState(int, int) override {}
    void RefilterList() override {}
    bool GetOnlineListTable(VehicleListTable* table) override {
      *table = SampleTable();
      return true;
    }
  } screen;
  // mkdtemp writes the final name over the X's, so this must be a writable array and not a pointer
  // to a literal.
  char pattern[] = "/tmp/drovikan-export-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string root = pattern;
  GetPathManager().SetBaseFolder(FromUtf8(root + "/Base").c_str());
  GetPathManager().SetSessionIdentity(&identity);
  ASSERT_TRUE(GetPathManager().BuildPaths());
  const fs::path temp = ToUtf8(GetPathManager().GetFolder(PathFolder::Temp));
  const std::string opener = root + "/opener.sh";
  // The script stands in for the browser and appends its first argument as one line to "opened",
  // so the number of lines is the number of pages opened. The temporary stream closes at the end
  // of the statement, which puts the script on disk before it is made executable.
  std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << root << "/opened'\n";
  fs::permissions(opener, fs::perms::owner_all);
  platform::SetOpenerProgram(opener);
  // With these variables gone, the environment can't name a browser to be used instead of the
  // script.
  unsetenv("DROVIKAN_BROWSER_COMMAND");
  unsetenv("BROWSER");
  // The first two names have digits between "vehicles" and ".htm" and count as earlier pages,
  // however long the number. The other two must survive: one has a further extension, the other
  // belongs to another kind of page.
  for (const char* name : {"vehicles0.htm", "vehicles999999999.htm", "vehicles.htm.txt", "routehistory.htm"}) {
    std::ofstream(temp / name) << "old";
  }

  VehiclesOnMap selection(nullptr, &screen);
  const auto pages = [&] {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(temp)) names.push_back(entry.path().filename());
    // A directory iterator gives no fixed order, so the names are sorted. "vehicles.htm.txt" comes
    // before the exported page because "." sorts ahead of the digits.
    std::sort(names.begin(), names.end());
    return names;
  };
  // The first round replaces the two old pages and the second replaces the page of the first, so
  // three files are left both times.
  for (int round = 0; round < 2; ++round) {
    selection.ExportHtml();
    const std::vector<std::string> names = pages();
    ASSERT_EQ(names.size(), 3u) << round;
    EXPECT_EQ(names[0], "routehistory.htm");
    EXPECT_EQ(names[1], "vehicles.htm.txt");
    EXPECT_EQ(names[2].rfind("vehicles", 0), 0u);
    EXPECT_NE(ReadAll(temp / names[2]).find("34 ABC 01"), std::string::npos);
  }
  // The opener runs as a separate process; without this wait the file could be read before both
  // lines are in it.
  platform::WaitForStartedPrograms();
  const std::string opened = ReadAll(root + "/opened");
  EXPECT_EQ(std::count(opened.begin(), opened.end(), '\n'), 2);
  EXPECT_NE(opened.find("file://" + (temp / pages()[2]).string() + "\n"), std::string::npos);

  platform::SetOpenerProgram({});
  // The identity is a local object, so the path manager must let go of its pointer before the test
  // returns.
  GetPathManager().SetSessionIdentity(nullptr);
  GetPathManager().SetBaseFolder(nullptr);
  fs::remove_all(root);
}

// What a reader sees: the grey title row, the count sentence, and the driver's markup as text.
TEST(ShownVehiclesPage, TheBrowserShowsTheTableAndTheMarkupAsText) {
  HeadlessBrowser browser;
  // A machine without a usable browser skips the test instead of failing it.
  if (const std::string why = browser.Unavailable(); !why.empty()) GTEST_SKIP() << why;
  const std::filesystem::path page =
      std::filesystem::temp_directory_path() / ("drovikan-vehicles-" + std::to_string(getpid()) + ".htm");
  ASSERT_TRUE(WriteHtmlPage(FromUtf8(page.string()),
                            BuildShownVehiclesPage(SampleTable(), u"Vehicles On Map", u"Total %1 vehicles")));
  std::string why;
  const bool rendered = browser.Render(page.string(), 800, 300, &why);
  // The page is removed before the skip below, so a run that could not render leaves no file
  // behind.
  std::filesystem::remove(page);
  if (!rendered) GTEST_SKIP() << why;
  EXPECT_GT(browser.CountPixels(RGB(0xcc, 0xcc, 0xcc)), 5000);
  EXPECT_NE(browser.Dom.find("Total 3 vehicles"), std::string::npos) << browser.Dom;
  // Dom is the page as the browser writes it out after parsing. Text that was escaped properly
  // shows up as references again, while a real element would show up as "<script>", which the next
  // check rules out.
  EXPECT_NE(browser.Dom.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  EXPECT_EQ(browser.Dom.find("<script>"), std::string::npos);
  EXPECT_NE(browser.Dom.find(ToUtf8(u"\u00C7a\u011Flar")), std::string::npos);  // the Turkish name, whole
}

}  // namespace
