/*
 * Checks how IniSettings takes its values from an ini text, writes them back and finds the file of
 * the current account. The load tests apply bytes straight from memory, while the save tests write
 * into a temporary folder and compare the bytes or load them into a second object. The
 * process-wide test uses the shared settings and PathManager, so it sets a base folder and an
 * identity first and takes both out again at its end. A last test looks only at which functions
 * are put into the start-up hooks.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "core/global.h"
#include "core/inisettings.h"
#include "core/pathmanager.h"
#include "platform/win/codepage.h"
#include "tests/core/files/logrecorder.h"
#include "tests/platform/file/filesizelimit.h"
#include "tests/platform/file/tempfolder.h"
#include "tests/support/filebytes.h"

namespace {

namespace fs = std::filesystem;

// Starts from newly constructed settings, so no choice of the host is marked and a key absent from
// the text gets the default of ApplyFile. The load is checked with EXPECT because ASSERT cannot be
// used in a function that returns a value.
IniSettings Loaded(const std::string& text) {
  IniFile file;
  EXPECT_TRUE(file.LoadBytes(text.data(), text.size()));
  IniSettings settings;
  settings.ApplyFile(file);
  return settings;
}

// Hands out whatever the test puts into labels. The settings are given its address, so it has to
// live as long as they use it; the test declares it before them for that reason.
class FakeLabels : public IAttrLabelSource {
 public:
  std::vector<AttrLabelSetting> GetAttrLabels() const override { return labels; }
  std::vector<AttrLabelSetting> labels;
};

// The index of a name is also the index of its flag in the column arrays: slot 0 is Icon, so
// Icon=0 in a section clears element 0 of that section's array. Code that walks the table has to
// skip the null in slot 4.
TEST(ColumnKeyNamesTest, SlotFourHasNoKey) {
  EXPECT_EQ(ColumnKeyNames[4], nullptr);
  EXPECT_EQ(std::u16string(ColumnKeyNames[0]), u"Icon");
  EXPECT_EQ(std::u16string(ColumnKeyNames[29]), u"LicensePlate");
  EXPECT_EQ(std::u16string(ColumnKeyNames[56]), u"BuildingRegion");
  EXPECT_EQ(std::u16string(ColumnKeyNames[83]), u"RadioStatus");
}

// An LVAlign out of range goes back to 1 and not to the nearest limit: 7 gives 1, not 4. For
// RHFilter a readable number such as 5 or -1 switches the filter off, while the unreadable x
// leaves the default 1.
TEST(LoadTest, ClampsAndDefaults) {
  struct Case {
    const char* text;
    int lvAlign;
    int rhFilter;
  } cases[] = {
      {"[Settings]\nLVAlign=7\n", 1, 1},     {"[Settings]\nLVAlign=3\n", 3, 1},
      {"[Settings]\nLVAlign=-2\n", 1, 1},    {"[Settings]\nLVAlign=4\n", 4, 1},
      {"[Settings]\nLVAlign=x\n", 1, 1},     {"[RHListView]\nRHFilter=5", 1, 0},
      {"[RHListView]\nRHFilter=0", 1, 0},    {"[RHListView]\nRHFilter=-1\n", 1, 0},
      {"[RHListView]\nRHFilter=x\n", 1, 1},
  };
  for (const auto& c : cases) {
    IniSettings settings = Loaded(c.text);
    EXPECT_EQ(settings.LVAlign, c.lvAlign) << c.text;
    EXPECT_EQ(settings.RHFilter, c.rhFilter) << c.text;
  }
  // The flag becomes 1 for a readable number other than 0, so -3 switches it on. A blank or a plus
  // before the digit makes the value unreadable and gives the default 0, and a lone minus reads as
  // 0.
  IniSettings trace = Loaded("[MapView]\nShowTrace= 1\n");
  EXPECT_EQ(trace.MapShowTrace, 0);
  EXPECT_EQ(Loaded("[MapView]\nShowTrace=+1\n").MapShowTrace, 0);
  EXPECT_EQ(Loaded("[MapView]\nShowTrace=-\n").MapShowTrace, 0);
  EXPECT_EQ(Loaded("[MapView]\nShowTrace=-3\n").MapShowTrace, 1);
  // A file without the section: the defaults of Load, which differ from construction for the
  // route-history alarm icons.
  IniSettings empty = Loaded("[Other]\n");
  EXPECT_EQ(empty.RHAlarmIcons, 0);
  EXPECT_EQ(empty.MapAlarmIcons, 1);
  EXPECT_EQ(empty.ShowBuildingRegion, 1);
  EXPECT_EQ(empty.OnlineColumns[15], 1);
  // Slot 4 has no key, so no file can switch it on.
  EXPECT_EQ(empty.OnlineColumns[4], 0);
  EXPECT_EQ(empty.MapLabelColumns[2], 1);
}

// A search that ran on past the end of [MapView] would meet Odometer=1 further down and wrongly
// set slot 10 of the map labels. Icon stands in both sections, and each array takes its own.
TEST(LoadTest, KeysAreLookedUpInTheirOwnSection) {
  IniSettings settings = Loaded("[MapView]\nIcon=0\n[LVOnline]\nOdometer=1\nIcon=0\n");
  EXPECT_EQ(settings.MapLabelColumns[10], 0);  // Odometer only in [LVOnline]
  EXPECT_EQ(settings.OnlineColumns[10], 1);
  EXPECT_EQ(settings.OnlineColumns[0], 0);
}

// A slot marked in a SetByHost array keeps its value whatever the file says; the slots beside it
// still follow the file. RouteHistoryFilterSet does the same for the single RHFilter value.
TEST(LoadTest, TheHostsChoicesWin) {
  IniFile file;
  std::string text =
      "[MapView]\nOdometer=1\nVehicle=0\n[LVOnline]\nIcon=0\n[RHListView]\nRHFilter=0\nVehicle=0\nNode=1\nSpeed=0\n";
  ASSERT_TRUE(file.LoadBytes(text.data(), text.size()));
  IniSettings settings;
  settings.MapLabelColumnsSetByHost[2] = 1;  // the host kept Vehicle on
  settings.OnlineColumnsSetByHost[0] = 1;
  settings.RouteHistoryFilterSet = 1;
  settings.RHFilter = 1;
  // Changed without its mark, so ApplyFile overwrites it.
  settings.RHListColumns[1] = 0;
  settings.RHListColumnsSetByHost[5] = 1;  // the host kept Speed on
  settings.ApplyFile(file);
  EXPECT_EQ(settings.MapLabelColumns[2], 1);
  EXPECT_EQ(settings.MapLabelColumns[10], 1);
  EXPECT_EQ(settings.OnlineColumns[0], 1);
  EXPECT_EQ(settings.RHFilter, 1);
  EXPECT_EQ(settings.RHListColumns[1], 1);   // no key: the default
  EXPECT_EQ(settings.RHListColumns[2], 0);   // route-history flags come from their own section
  EXPECT_EQ(settings.RHListColumns[32], 1);
  EXPECT_EQ(settings.RHListColumns[5], 1);
  // Node=1 stands only under [RHListView], so the map label in the same slot stays off.
  EXPECT_EQ(settings.MapLabelColumns[32], 0);
}

// Pins key order, line breaks and default values together: a change to any of them in
// BuildFileText needs the same change in the fixture. The text is compared before it is written
// and again from disk, so a fault in building it can be told from one in saving it.
TEST(SaveTest, TheDefaultFileByteForByte) {
  IniSettings settings;
  std::string expected = ReadAll(DROVIKAN_FIXTURES_DIR "/settings/default.ini");
  // An empty fixture would prove nothing, so the test stops here.
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(ToUtf8(settings.BuildFileText()), expected);
  TempFolder temp;
  std::u16string path = temp.Wide("drovikan.ini");
  EXPECT_TRUE(settings.SaveToPath(path.c_str()));
  EXPECT_EQ(ReadAll(temp.Utf8("drovikan.ini")), expected);
  EXPECT_EQ(temp.Names(), std::vector<std::string>{"drovikan.ini"}) << "no temporary file is left";
}

// The slots run from 0 to 83, which makes 84, and slot 4 is not written, which leaves 83. The
// count takes one equals sign for each entry between two headings, so it relies on the sections
// standing in the order [MapView], [LVOnline], [RHMapView].
TEST(SaveTest, EachColumnSectionHas83Entries) {
  std::string text = ToUtf8(IniSettings().BuildFileText());
  auto entriesOf = [&text](const std::string& section, const std::string& next) {
    std::size_t from = text.find(section);
    std::size_t to = text.find(next, from);
    std::string body = text.substr(from, to - from);
    return std::count(body.begin(), body.end(), '=');
  };
  EXPECT_EQ(entriesOf("[MapView]", "[LVOnline]"), 83 + 2);  // with AlarmIcons and ShowTrace
  EXPECT_EQ(entriesOf("[LVOnline]", "[RHMapView]"), 83);
}

// Saves values that differ from the defaults, such as LVAlign 3 against 1 and MapAlarmIcons 0
// against 1, so that an entry lost on the way would show up as its default.
TEST(SaveTest, RoundTrip) {
  FakeLabels labels;
  // Three of these labels cannot stand as an entry: one would read as a section heading, one would
  // break into two lines and one has no key. They are left out, and the labels behind them are
  // still written.
  labels.labels = {{u"Fuel", true},       {u"[Bracket", true}, {u"Door\r\nX", true},
                   {u"", true},           {u"\u00C7\u0131kt\u0131", true}, {u"Hidden", false},
                   {u"After", true}};
  IniSettings saved;
  saved.SetAttrLabelSource(&labels);
  saved.LVAlign = 3;
  saved.ShowBuildingRegion = 0;
  saved.NavigationBar = 1;
  saved.MapShowTrace = 1;
  saved.MapAlarmIcons = 0;
  saved.MapLabelColumns[2] = 0;
  saved.MapLabelColumns[81] = 1;
  saved.OnlineColumns[0] = 0;
  saved.OnlineColumns[4] = 1;  // slot 4 is never written
  saved.OnlineColumns[83] = 1;
  saved.RHAlarmIcons = 1;
  saved.RHFilter = 0;
  saved.RHListColumns[1] = 0;
  saved.RHListColumns[71] = 1;
  TempFolder temp;
  std::u16string path = temp.Wide("drovikan.ini");
  ASSERT_TRUE(saved.SaveToPath(path.c_str()));

  IniSettings loaded;
  ASSERT_TRUE(loaded.LoadFromPath(path.c_str()));
  EXPECT_EQ(loaded.Loaded, 1);
  EXPECT_EQ(loaded.LVAlign, 3);
  EXPECT_EQ(loaded.ShowBuildingRegion, 0);
  EXPECT_EQ(loaded.ShowBuildingRegionLabels, 1);
  EXPECT_EQ(loaded.NavigationBar, 1);
  EXPECT_EQ(loaded.MapShowTrace, 1);
  EXPECT_EQ(loaded.MapAlarmIcons, 0);
  EXPECT_EQ(loaded.RHAlarmIcons, 1);
  EXPECT_EQ(loaded.RHFilter, 0);
  // Slot 4 was set to 1 but has no line in the file, so the loaded array is expected to hold 0
  // there and to match everywhere else.
  IniSettings::Columns online = saved.OnlineColumns;
  online[4] = 0;
  EXPECT_EQ(loaded.OnlineColumns, online);
  EXPECT_EQ(loaded.MapLabelColumns, saved.MapLabelColumns);
  EXPECT_EQ(loaded.RHListColumns, saved.RHListColumns);

  std::string text = ReadAll(temp.Utf8("drovikan.ini"));
  // Searching for the lines as one piece also checks their order. Fuel and the non-ASCII label are
  // neighbours here, although the three refused labels lie between them in the source. A label
  // that is not shown is written as 0 instead of being dropped.
  EXPECT_NE(text.find("\r\nFuel=1\r\n\xC3\x87\xC4\xB1kt\xC4\xB1=1\r\nHidden=0\r\nAfter=1\r\n\r\n"), std::string::npos);
  EXPECT_EQ(text.find("Bracket"), std::string::npos);
  EXPECT_EQ(text.find("Door\r"), std::string::npos);
  // The second half of the broken label must not turn up as an entry of its own.
  EXPECT_EQ(text.find("\nX="), std::string::npos);
  IniFile file;
  ASSERT_TRUE(file.Load(path.c_str()));
  EXPECT_EQ(file.GetInt(u"NodeAttrLabel", u"After", 0), 1);
}

// The new text goes into a temporary file, which takes the place of the old one only when it was
// written whole. The limit of 100 bytes is shorter than the default file, so the first save breaks
// off. It ends with the inner block, so the second save can succeed.
TEST(SaveTest, AnInterruptedSaveLeavesTheOldFile) {
  TempFolder temp;
  std::u16string path = temp.Wide("drovikan.ini");
  WriteAll(temp.Utf8("drovikan.ini"), "[Settings]\r\nLVAlign=2\r\n");
  LogRecorder log;
  IniSettings settings;
  {
    // The new file cannot be written whole (the disk is full, say): nothing is lost.
    FileSizeLimit limit(100);
    EXPECT_TRUE(settings.SaveToPath(path.c_str()));  // a failed write is logged, not reported
  }
  EXPECT_EQ(ReadAll(temp.Utf8("drovikan.ini")), "[Settings]\r\nLVAlign=2\r\n");
  EXPECT_TRUE(log.HasTextStartingWith(path + u" Error: "));
  EXPECT_EQ(temp.Names(), std::vector<std::string>{"drovikan.ini"}) << "the temporary file is removed";
  EXPECT_TRUE(settings.SaveToPath(path.c_str()));
  EXPECT_EQ(ReadAll(temp.Utf8("drovikan.ini")), ReadAll(DROVIKAN_FIXTURES_DIR "/settings/default.ini"));
}

// Two processes saving into one data folder at once each write a temporary file of their own: a
// file at the name "drovikan.ini.tmp" (another writer's, being written) is neither truncated nor
// published.
TEST(SaveTest, AnotherWritersTemporaryFileIsLeftAlone) {
  TempFolder temp;
  std::u16string path = temp.Wide("drovikan.ini");
  // Ends in the middle of a key, like a file that another process is still writing.
  WriteAll(temp.Utf8("drovikan.ini.tmp"), "[Settings]\r\nLVAl");
  IniSettings settings;
  EXPECT_TRUE(settings.SaveToPath(path.c_str()));
  EXPECT_EQ(ReadAll(temp.Utf8("drovikan.ini")), ReadAll(DROVIKAN_FIXTURES_DIR "/settings/default.ini"));
  EXPECT_EQ(ReadAll(temp.Utf8("drovikan.ini.tmp")), "[Settings]\r\nLVAl");
  EXPECT_EQ(temp.Names(), (std::vector<std::string>{"drovikan.ini", "drovikan.ini.tmp"}));
}

// Three loads fail in turn: no file, an empty file and bytes that are not UTF-8. LVAlign stays 4,
// while applying a file without the key would have set it to 1. Loaded stays 0, and that is what
// lets the next call read the disk again.
TEST(SaveTest, AFailedLoadKeepsTheValuesAndRetries) {
  TempFolder temp;
  std::u16string path = temp.Wide("drovikan.ini");
  IniSettings settings;
  settings.LVAlign = 4;
  EXPECT_FALSE(settings.LoadFromPath(path.c_str()));
  WriteAll(temp.Utf8("drovikan.ini"), "");
  EXPECT_FALSE(settings.LoadFromPath(path.c_str()));
  WriteAll(temp.Utf8("drovikan.ini"), "[Settings]\nLVAlign=\xFF\n");
  EXPECT_FALSE(settings.LoadFromPath(path.c_str()));
  EXPECT_EQ(settings.LVAlign, 4);
  EXPECT_EQ(settings.Loaded, 0);
  WriteAll(temp.Utf8("drovikan.ini"), "[Settings]\nLVAlign=2\n");
  EXPECT_TRUE(settings.LoadFromPath(path.c_str()));
  EXPECT_EQ(settings.LVAlign, 2);
  // Loaded: later calls do not read again.
  WriteAll(temp.Utf8("drovikan.ini"), "[Settings]\nLVAlign=3\n");
  // Returns true without reading, so the value stays 2 although the file now says 3.
  EXPECT_TRUE(settings.LoadFromPath(path.c_str()));
  EXPECT_EQ(settings.LVAlign, 2);
}

// A new account has no settings file yet; the load is tried again at every login and list fill, and
// finding no file there is no failure to log each time.
TEST(SaveTest, NoSettingsFileYetIsNotLoggedAsAnError) {
  TempFolder temp;
  const std::u16string path = temp.Wide("drovikan.ini");
  LogRecorder log;
  IniSettings settings;
  EXPECT_FALSE(settings.LoadFromPath(path.c_str()));
  EXPECT_FALSE(settings.LoadFromPath(path.c_str()));
  EXPECT_EQ(settings.Loaded, 0);
  // Turns each recorded line into a failure that shows its text, so an unexpected message can be
  // read in the test output.
  for (const auto& line : log.Lines()) ADD_FAILURE() << ToUtf8(line.text);
}

// The user name starts empty, which counts as nobody being signed in. The test fills it in later
// to make the account appear.
class Identity : public ISessionIdentity {
 public:
  std::u16string GetServerAddress() const override { return u"a"; }
  std::u16string GetUserName() const override { return user; }
  std::u16string user;
};

// The process-wide record and folders: the file lives in the account's Data folder.
TEST(ProcessSettingsTest, TheFileFollowsTheAccount) {
  TempFolder temp;
  fs::create_directories(temp.Utf8("Tesmoly"));
  Identity identity;
  PathManager& paths = GetPathManager();
  paths.SetBaseFolder(temp.Wide("Tesmoly").c_str());
  paths.SetSessionIdentity(&identity);

  WCHAR path[kPathCapacity];
  EXPECT_EQ(GetSettingsIniPath(path, kPathCapacity), 0);  // no user yet
  EXPECT_EQ(path[0], 0);
  IniSettings& settings = GetIniSettings();
  // Without a user there is no path, so both loading and saving report failure.
  EXPECT_FALSE(settings.Load());
  EXPECT_FALSE(settings.Save());

  identity.user = std::u16string(u"b");  // a temporary: g++ 12 warns falsely on assigning the literal
  // Changing the user inside the identity does not tell PathManager anything; the mark makes it
  // work out the folders anew.
  paths.MarkDirty();
  std::u16string expected = temp.Wide("Tesmoly/Desktop/6100000062c3/Data/drovikan.ini");
  EXPECT_EQ(GetSettingsIniPath(path, kPathCapacity), static_cast<int>(expected.size()));
  EXPECT_EQ(std::u16string(path), expected);
  // The path does not fit into 10 units, which gives 0, the same result as having no user.
  // Otherwise the result is the length without the closing zero.
  EXPECT_EQ(GetSettingsIniPath(path, 10), 0);
  EXPECT_FALSE(settings.Load());  // no file yet
  settings.NavigationBar = 1;
  SaveSettingsAtTearDown();
  EXPECT_EQ(settings.Loaded, 0);
  // Set back to 0 so that the 1 found after the load can only have come from the file. Saving left
  // Loaded at 0, so the start-up step does read it.
  settings.NavigationBar = 0;
  LoadSettingsAtStartup();
  EXPECT_EQ(settings.Loaded, 1);
  EXPECT_EQ(settings.NavigationBar, 1);

  // Only the first entry has a text to look up. The empty and the null one keep their flag.
  NodeAttrLabelFlag flags[] = {{u"Fuel", true}, {u"", true}, {nullptr, true}};
  WriteAll(ToUtf8(expected), "[NodeAttrLabel]\r\nFuel=0\r\nOther=1\r\n");
  EXPECT_TRUE(LoadNodeAttrLabelSettings(flags, 3));
  EXPECT_FALSE(flags[0].shown);
  EXPECT_TRUE(flags[1].shown);  // entries without a text are left alone
  WriteAll(ToUtf8(expected), "[NodeAttrLabel]\r\nFuel=1\r\n");
  // The labels are read from the file at every call, unlike the settings, which are read once: the
  // flag follows the new text.
  EXPECT_TRUE(LoadNodeAttrLabelSettings(flags, 1));
  EXPECT_TRUE(flags[0].shown);
  // A null array is refused, while a count of 0 with a valid array succeeds with nothing to do.
  EXPECT_FALSE(LoadNodeAttrLabelSettings(nullptr, 1));
  EXPECT_TRUE(LoadNodeAttrLabelSettings(flags, 0));
  {
    // A new account has no file yet: the labels are not read, and that is no error to log.
    fs::remove(ToUtf8(expected));
    LogRecorder log;
    EXPECT_FALSE(LoadNodeAttrLabelSettings(flags, 1));
    for (const auto& line : log.Lines()) ADD_FAILURE() << ToUtf8(line.text);
  }

  // PathManager outlives this test, but the identity is a local variable, so its address must be
  // taken out before the function ends. The base folder goes too, since the temporary folder
  // disappears.
  paths.SetSessionIdentity(nullptr);
  paths.SetBaseFolder(nullptr);
}

}  // namespace

namespace {

// Starts from empty hooks of its own, so a pointer found in a slot was put there by the install
// call and the shared hooks stay untouched.
TEST(StartupHooksTest, TheSettingsStepsAreInstalled) {
  CG::StartupHooks hooks{};
  InstallSettingsStartupHooks(hooks);
  EXPECT_EQ(hooks.init.loadSettings, &LoadSettingsAtStartup);
  EXPECT_EQ(hooks.dispose.saveSettings, &SaveSettingsAtTearDown);
  EXPECT_EQ(hooks.dispose.resetPathManager, &ResetPathManagerAtTearDown);
}

}  // namespace
