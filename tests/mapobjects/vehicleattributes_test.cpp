/*
 * Sends vehicle, map-object, image and logo messages to SessionTables and checks the nodes,
 * tables, files and recorded port calls that result. The lines name a vehicle by its text and the
 * checks by its index: V1 is node 0 and V2 is node 1. Tests often send several lines to the same
 * tables, so a check may depend on what an earlier line left behind. Redraw events pile up in
 * port.Events until a test clears them, and files land in the temporary folder of TablesTest.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <ctime>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>

#include "core/global.h"
#include "mapobjects/userlogorecord.h"
#include "platform/win/codepage.h"
#include "tests/core/files/logrecorder.h"
#include "tablesfixture.h"

namespace MapObjects {
namespace {

// Adds two vehicles and one screen with pane 7 to the base fixture. Names and nodes belong
// together by position, so the name list and the node count have to stay equal.
class AttributesTest : public TablesTest {
 protected:
  void SetUp() override {
    // The base call creates the folders; without it the file tests would have nowhere to write.
    TablesTest::SetUp();
    port.Vehicles = {"V1", "V2"};
    port.Nodes.Reset(2);
    port.AddScreen(0, 7);
  }
  CNode& V(int i) { return *port.Nodes.Get(i); }
};

TEST_F(AttributesTest, ColourList) {
  // RRGGBB text becomes a COLORREF, whose lowest byte is red: FF0000 is stored as 0x0000FF, or
  // 255.
  Run("C538,V1,FF0000", [&](char* l) { tables.ProcessNodeColourList(l, 0); });
  EXPECT_EQ(V(0).BackgroundColour, 255u);
  EXPECT_EQ(port.Events, (std::vector<std::string>{"RedrawNode 0"}));
  port.Events.clear();
  Run("C538,V1,FF0000,V2,00FF00", [&](char* l) { tables.ProcessNodeColourList(l, 0); });
  EXPECT_EQ(V(1).BackgroundColour, 0xFF00u);
  // Both vehicles are redrawn, and the line with two of them adds a RedrawAll that the line with
  // one did not cause.
  EXPECT_EQ(port.Events, (std::vector<std::string>{"RedrawNode 0", "RedrawNode 1", "RedrawAll"}));
  port.Events.clear();
  // An empty colour text clears the colour to 0, and with 2 as the second argument nothing is
  // redrawn.
  Run("C538,V1,", [&](char* l) { tables.ProcessNodeColourList(l, 2); });
  EXPECT_EQ(V(0).BackgroundColour, 0u);
  EXPECT_TRUE(port.Events.empty());
}

// A colour text shorter than six digits keeps the channels it has; the missing digits count as 0.
TEST_F(AttributesTest, ColourListShortTexts) {
  // Digits count from the left: F reads as F0 00 00, so red is 0xF0, and ff800 reads as FF 80 00.
  // Digits after the sixth are ignored, and a pair that is not hexadecimal gives 0.
  const struct {
    const char* text;
    COLORREF colour;
  } cases[] = {
      {"FF8000", 0x0080FFu}, {"FF80", 0x80FFu}, {"FF", 0xFFu}, {"F", 0xF0u},
      {"ff800", 0x0080FFu},  {"GG0000", 0u},    {"", 0u},      {"FF8000AA", 0x0080FFu},
  };
  for (const auto& c : cases) {
    // Starts from a colour that no case expects, so the cases ending in 0 also prove that
    // something was written.
    V(0).BackgroundColour = 0x123456;
    Run(std::string("C538,V1,") + c.text, [&](char* l) { tables.ProcessNodeColourList(l, 0); });
    EXPECT_EQ(V(0).BackgroundColour, c.colour) << c.text;
  }
}

TEST_F(AttributesTest, SingleColours) {
  // Without a fourth field C565 means red; with one, that field is the colour.
  Run("C565,V1,x", [&](char* l) { tables.ProcessNodeColour(l); });
  EXPECT_EQ(V(0).BackgroundColour, 255u);
  Run("C565,V1,x,0000FF", [&](char* l) { tables.ProcessNodeColour(l); });
  EXPECT_EQ(V(0).BackgroundColour, 0xFF0000u);
  Run("C566,V1,x", [&](char* l) { tables.ProcessNodeColour(l); });
  EXPECT_EQ(V(0).BackgroundColour, 0u);
  V(1).BackgroundColour = 5;
  tables.ClearNodeColours();
  EXPECT_EQ(V(1).BackgroundColour, 0u);
  // Unlike the colour list, none of these calls asks for a redraw.
  EXPECT_TRUE(port.Events.empty());
}

TEST_F(AttributesTest, Levels) {
  V(0).VisibilityLevel = 3;
  // A list without entries still resets what was there, so the 3 falls to 0.
  Run("C702", [&](char* l) { tables.ProcessNodeLevelList(l); });
  EXPECT_EQ(V(0).VisibilityLevel, 0);
  Run("C702,V1,2,V2", [&](char* l) { tables.ProcessNodeLevelList(l); });
  EXPECT_EQ(V(0).VisibilityLevel, 2);
  EXPECT_EQ(V(1).VisibilityLevel, 0);
  Run("C703,V2,3", [&](char* l) { tables.ProcessNodeLevel(l); });
  // Level 9 is refused and 3 stays, yet a redraw is sent all the same, which is why two events are
  // expected.
  Run("C703,V2,9", [&](char* l) { tables.ProcessNodeLevel(l); });
  EXPECT_EQ(V(1).VisibilityLevel, 3);
  EXPECT_EQ(port.Events, (std::vector<std::string>{"RedrawNode 1", "RedrawNode 1"}));
}

TEST_F(AttributesTest, InStock) {
  // Field 1 is the index of the first row and field 2 the row width, so V1,1 is the one row here.
  Run("C495,4,2,1,V1,1", [&](char* l) { tables.ProcessNodesInStock(l); });
  EXPECT_EQ(V(0).InStock, 1);
  EXPECT_EQ(port.Events, (std::vector<std::string>{"RedrawAll"}));
  // Each line tries to set V1 back to 0, so a remaining 1 shows that it was ignored. A row needs a
  // name and a value, which rules out the widths 0 and 1.
  for (const char* line : {"C495,4,0,1,V1,0", "C495,4,1,1,V1,0", "C495,99,2,1,V1,0", "C495,x,2,1,V1,0"}) {
    Run(line, [&](char* l) { tables.ProcessNodesInStock(l); });
    EXPECT_EQ(V(0).InStock, 1) << line;
  }
  Run("C495,4,2,0,V1,0,V2,1", [&](char* l) { tables.ProcessNodesInStock(l); });
  EXPECT_EQ(V(0).InStock, 0);
  EXPECT_EQ(V(1).InStock, 1);
}

TEST_F(AttributesTest, MapObjectLists) {
  Run("C529,V1,11,12", [&](char* l) { tables.ProcessNodeMapObjectList(l, false); });
  EXPECT_EQ(V(0).MapObjects1.Ids, (std::vector<LONGLONG>{11, 12}));
  Run("C529,V1", [&](char* l) { tables.ProcessNodeMapObjectList(l, false); });
  EXPECT_TRUE(V(0).MapObjects1.Ids.empty());
  // Setting and emptying the first list cause one redraw between them.
  EXPECT_EQ(port.Events, (std::vector<std::string>{"RedrawNode 0"}));
  Run("C654,V1,7", [&](char* l) { tables.AddNodeMapObject2(l); });
  Run("C654,V1,7", [&](char* l) { tables.AddNodeMapObject2(l); });
  // The size counts slots, not ids: the first add grows the list to ten, and the repeat finds 7
  // already present.
  EXPECT_EQ(V(0).MapObjects2.Ids.size(), 10u);
  EXPECT_EQ(std::count(V(0).MapObjects2.Ids.begin(), V(0).MapObjects2.Ids.end(), 7), 1);
  Run("C655,V1,7", [&](char* l) { tables.RemoveNodeMapObject2(l); });
  // Removal blanks the slot and keeps the length, so code that reads the list has to expect unused
  // slots.
  EXPECT_EQ(V(0).MapObjects2.Ids.size(), 10u);
  EXPECT_EQ(std::count(V(0).MapObjects2.Ids.begin(), V(0).MapObjects2.Ids.end(), 7), 0);
  Run("C653,V2,5,6,7", [&](char* l) { tables.ProcessNodeMapObjectList(l, true); });
  EXPECT_EQ(V(1).MapObjects2.Ids, (std::vector<LONGLONG>{5, 6, 7}));
  // true selects the second list, as it does in ProcessNodeMapObjectList.
  tables.ClearNodeMapObjectLists(true);
  EXPECT_TRUE(V(1).MapObjects2.Ids.empty());
}

TEST_F(AttributesTest, SensorIntervals) {
  V(0).TemperatureIntervals[2] = 99;
  // There is no interval for sensor 5, but the list message still wipes the old values, so the 99
  // is gone.
  Run("C640,V1,5,600", [&](char* l) { tables.ProcessSensorIntervalList(l); });
  EXPECT_EQ(V(0).TemperatureIntervals[2], 0);
  Run("C640,V1,1,600,V2,4,60", [&](char* l) { tables.ProcessSensorIntervalList(l); });
  // Sensor numbers start at 1: sensor 1 is stored at [0] and sensor 4 at [3].
  EXPECT_EQ(V(0).TemperatureIntervals[0], 600);
  EXPECT_EQ(V(1).TemperatureIntervals[3], 60);
  // Number 0 would point to [-1] and has to be refused; number 2 writes [1].
  Run("C641,V2,0,5", [&](char* l) { tables.ProcessSensorInterval(l); });
  Run("C641,V2,2,5", [&](char* l) { tables.ProcessSensorInterval(l); });
  EXPECT_EQ(V(1).TemperatureIntervals[1], 5);
}

TEST_F(AttributesTest, TyreRecordsMatchAfterTheCut) {
  const std::string longSensor(40, 's');
  // The sensor is stored with at most 20 characters and the position with 5. A repeated report has
  // to be compared in its cut form, because 40 characters never equal the 20 that were kept.
  const std::string line = "C819,V1,20261228101500," + longSensor + ",FrontLeft,32.5,40,1,0,0,0,0,1";
  for (int i = 0; i < 3; ++i) Run(line, [&](char* l) { tables.ProcessTyreReport(l); });
  // Four is the number of slots after the list has grown, not the number of sensors.
  ASSERT_EQ(V(0).Tyres.size(), 4u);
  EXPECT_EQ(std::u16string(V(0).Tyres[0].Sensor), std::u16string(20, u's'));
  EXPECT_EQ(std::u16string(V(0).Tyres[0].Position), u"Front");
  EXPECT_EQ(V(0).Tyres[0].PressurePsi, 32.5);
  // Of the six flags at the end of the line the first is HighPressure and the last NoSensorSignal;
  // the line sets just these two.
  EXPECT_EQ(V(0).Tyres[0].HighPressure, 1);
  EXPECT_EQ(V(0).Tyres[0].NoSensorSignal, 1);
  EXPECT_EQ(V(0).Tyres[0].Time.wYear, 2026);
  Run("C819,V1,20261228101500,,P,1,1,0,0,0,0,0,0", [&](char* l) { tables.ProcessTyreReport(l); });
  Run("C819,V9,20261228101500,S,P,1,1,0,0,0,0,0,0", [&](char* l) { tables.ProcessTyreReport(l); });
  EXPECT_EQ(V(0).Tyres.size(), 4u);
}

TEST_F(AttributesTest, DriverTableAndLinks) {
  V(0).Driver = u"d1";
  // Field 1 is the row width: twelve texts at width 6 make two drivers. The empty second text of
  // d1 keeps its place, or the columns after it would shift.
  Run("C656,6,d1,,Ali,x,y,z,d2,B,c,d,e,f", [&](char* l) { tables.ProcessDriverTable(l); });
  ASSERT_EQ(tables.DriverTable.Records.size(), 2u);
  EXPECT_EQ(tables.DriverTable.Records[1].Texts[1], u"B");
  // Five texts do follow, as the width says, but a driver has six, so the old table is kept whole.
  Run("C656,5,a,b,c,d,e", [&](char* l) { tables.ProcessDriverTable(l); });
  EXPECT_EQ(tables.DriverTable.Records.size(), 2u);

  Run("C706,112233,V1,V2,,", [&](char* l) { tables.ProcessNodeLinks(l); });
  ASSERT_EQ(tables.NodeLinks.size(), 1u);
  EXPECT_EQ(tables.NodeLinks[0].Colour, 0x332211u);
  EXPECT_EQ(tables.NodeLinks[0].Nodes[0], 0);
  EXPECT_EQ(tables.NodeLinks[0].Nodes[1], 1);
  // The empty name keeps its position and is stored as -1, which no node index can be.
  EXPECT_EQ(tables.NodeLinks[0].Nodes[2], -1);
  // Here a colour of five digits is not filled up as in the colour list: the link falls back to
  // 0xFF0000, which is blue in a COLORREF.
  Run("C706,12345,V1,V2,,", [&](char* l) { tables.ProcessNodeLinks(l); });
  EXPECT_EQ(tables.NodeLinks[0].Colour, 0xFF0000u);
}

TEST_F(AttributesTest, UiOptions) {
  std::fill(std::begin(port.UiOptions), std::end(port.UiOptions), BYTE{0});
  Run("C732,KONTAK,0", [&](char* l) { tables.ProcessUIOptions(l); });
  // A message first switches the options 0 to 64 on and then applies its own pairs, so only
  // KONTAK, at index 8, ends at 0.
  for (int k = 0; k <= 64; ++k) EXPECT_EQ(port.UiOptions[k], k == 8 ? 0 : 1) << k;
  // Option names match in exact case only: kontak is unknown, so option 8 goes back to 1 through
  // the reset. SINYAL_SEVIYESI is index 64.
  Run("C732,kontak,0,SINYAL_SEVIYESI,0,ROTA", [&](char* l) { tables.ProcessUIOptions(l); });
  EXPECT_EQ(port.UiOptions[8], 1);
  EXPECT_EQ(port.UiOptions[64], 0);
}

TEST_F(AttributesTest, MapObjectTrees) {
  // Rows start at index 4 and are 5 fields wide, and field 3 is the root id. The last field of a
  // row decides how the fourth is read: as a name for g, where SecondId stays -1, and as an object
  // id for n.
  Run("C735,4,5,77,1,1,4,Depots,g,2,2,3,99,n", [&](char* l) { tables.ProcessMapObjectTree(l); });
  ASSERT_EQ(tables.MapObjectTreeCount, 1);
  const NodeTree& tree = tables.MapObjectTrees[0];
  EXPECT_EQ(tree.RootId, 77);
  ASSERT_EQ(tree.Entries.size(), 2u);
  EXPECT_EQ(std::u16string(tree.Entries[0].Name), u"Depots");
  EXPECT_EQ(tree.Entries[0].SecondId, -1);
  EXPECT_EQ(tree.Entries[1].SecondId, 99);
  // The sixth row field packs two numbers into 64 bits: 8589934597 is 2 * 4294967296 + 5, so the
  // upper half gives GroupCount 2 and the lower half NodeIndex 5.
  Run("C735,4,6,78,1,1,4,G,g,8589934597", [&](char* l) { tables.ProcessMapObjectTree(l); });
  EXPECT_EQ(tables.MapObjectTrees[1].Entries[0].NodeIndex, 5);
  EXPECT_EQ(tables.MapObjectTrees[1].Entries[0].GroupCount, 2);
  // A row width below 5, a header past the end of the line and a root that is no number: none of
  // them may add a tree.
  for (const char* bad : {"C735,4,4,1,1,2,3,x", "C735,99,5,1,1,2,3,x,g", "C735,4,5,x,1,2,3,x,g"}) {
    Run(bad, [&](char* l) { tables.ProcessMapObjectTree(l); });
  }
  EXPECT_EQ(tables.MapObjectTreeCount, 2);
  tables.ClearMapObjectTrees();
  EXPECT_EQ(tables.MapObjectTreeCount, 0);
}

TEST_F(AttributesTest, MapObjectNodes) {
  Run("C609,3,10,11,A,C,i,32,39,100,,s,20261228101500", [&](char* l) { tables.LoadMapObjects(l, 0); });
  Run("C650,11,V2,V9,V1", [&](char* l) { tables.ProcessMapObjectNodes(l); });
  // The unknown V9 keeps its place as -1, so the list stays in step with the names in the message.
  EXPECT_EQ(tables.Store.GetAt(0)->LinkedVehicles, (std::vector<std::int32_t>{1, -1, 0}));
  Run("C650,11", [&](char* l) { tables.ProcessMapObjectNodes(l); });
  EXPECT_TRUE(tables.Store.GetAt(0)->LinkedVehicles.empty());
}

TEST_F(AttributesTest, MapObjectFields) {
  Run("C609,3,10,11,Depot,C,i,32,39,100,,s,20261228101500", [&](char* l) { tables.LoadMapObjects(l, 0); });
  Run("C611,11,Depot,Info,Phone,1,555,x,link,2", [&](char* l) { tables.ProcessMapObjectField(l, 0); });
  Run("C611,11,Depot,Info,Area,1,9,x,,1", [&](char* l) { tables.ProcessMapObjectField(l, 0); });
  Run("C611,11,depot,Info,Other,1,9,x,,1", [&](char* l) { tables.ProcessMapObjectField(l, 0); });  // name differs
  const NodeSubRecordList& rows = tables.Store.GetAt(0)->Fields;
  std::vector<std::u16string> labels;
  // The list also contains free slots, which have to be skipped before a label is read.
  for (int i = 0; i < rows.Count(); ++i) {
    if (!rows[i].IsFree()) labels.push_back(rows[i].Label);
  }
  EXPECT_EQ(labels, (std::vector<std::u16string>{u"Area", u"Phone"}));  // order 1 first
  Run("C612,11,Depot,Info,Area", [&](char* l) { tables.RemoveMapObjectField(l); });
  int used = 0;
  for (int i = 0; i < rows.Count(); ++i) {
    used += rows[i].IsFree() ? 0 : 1;
    if (!rows[i].IsFree()) {
      // link came with Phone, whereas Area was sent with an empty text there, so this shows that
      // the right row was removed.
      EXPECT_EQ(rows[i].Text1, u"link");
    }
  }
  EXPECT_EQ(used, 1);
}

TEST_F(AttributesTest, VehicleImagesAndSets) {
  // Each image takes four fields: file, angle, flag and time. For the second one the flag 3 is
  // stored as 0 and the time x as an empty time, hence the year 0; the image itself is kept.
  Run("C634,Trucks,1,2,truck0.png,0,1,20261228101500,truck90.png,90,3,x", [&](char* l) { tables.ProcessVehicleImageSet(l); });
  EXPECT_EQ(port.Images.Calls, (std::vector<std::string>{"Set Trucks 1 2 2", "Image 0 0 truck0.png 0 1 2026",
                                                         "Image 0 1 truck90.png 90 0 0"}));
  const std::string bytes = "PNGDATA";
  Run("C635,truck0.png,-1,20260102030405", [&](char* l) { tables.ProcessVehicleImageFile(l, bytes.data(), 7); });
  EXPECT_EQ(ReadAll(Folder(PathFolder::VehicleImg) + "/truck0.png"), bytes);
  Run("C635,t1.png,3,2026010203040", [&](char* l) { tables.ProcessVehicleImageFile(l, "ab", 2); });  // 13 digits
  EXPECT_EQ(ReadAll(Folder(PathFolder::VehicleImg) + "/t1.png"), "ab");
  // Names that could lead out of the image folder are refused. ok.png is a good name, so there the
  // refusal comes from the rest of the line.
  for (const char* bad : {"C635,../x.png", "C635,a/b.png", "C635,c:x", "C635,..", "C635,ok.png,0"}) {
    Run(bad, [&](char* l) { tables.ProcessVehicleImageFile(l, "zz", 2); });
  }
  // Counts below the whole temporary root, so a file written through ../ would show up as well.
  EXPECT_EQ(AllFiles().size(), 2u);
  // Only the two stored files cause a repaint.
  EXPECT_EQ(port.Screens[0].Source->Count("InvalidateRect"), 2);
}

// The time of a vehicle image file is read year first, whatever its first digit; a text of
// another form, or a day that is not in the calendar, stores the file without the server's time
// and without a file error in the log.
TEST_F(AttributesTest, VehicleImageFileTimeIsYearFirst) {
  // timegm reads the fields as UTC, so the expected values do not depend on the time zone of the
  // machine. tm counts years from 1900 and months from 0.
  const auto utc = [](int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return static_cast<long long>(timegm(&t));
  };
  // 29 February is accepted in 2024 and refused in 2026, which is no leap year. The year 1599 lies
  // before 1601, where Windows file times begin. Hour 24, minute 60 and second 60 are each one
  // past the end.
  const struct {
    const char* stamp;
    long long seconds;  // 0: the file keeps the time it was written
  } cases[] = {
      {"20260102030405", utc(2026, 1, 2, 3, 4, 5)},
      {"19991231235958", utc(1999, 12, 31, 23, 59, 58)},
      {"08312021120000", 0},
      {"20261301000000", 0},
      {"2026010203040", 0},
      {"2026010203040x", 0},
      {"20240229120000", utc(2024, 2, 29, 12, 0, 0)},
      {"20260229120000", 0},
      {"20260231120000", 0},
      {"20260431000000", 0},
      {"15991231000000", 0},
      {"20260102240000", 0},
      {"20260102236000", 0},
      {"20260102235960", 0},
  };
  for (const auto& c : cases) {
    LogRecorder log;
    const long long before = static_cast<long long>(std::time(nullptr));
    // All cases write the same file, so one without a usable stamp must also replace the old time
    // that the case before it may have left.
    Run(std::string("C635,img.png,-1,") + c.stamp, [&](char* l) { tables.ProcessVehicleImageFile(l, "ab", 2); });
    const std::string path = Folder(PathFolder::VehicleImg) + "/img.png";
    EXPECT_EQ(ReadAll(path), "ab") << c.stamp;
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0) << c.stamp;
    if (c.seconds != 0) {
      EXPECT_EQ(static_cast<long long>(st.st_mtime), c.seconds) << c.stamp;
    } else {
      // One second of slack, because the file system may stamp from a coarser clock than time()
      // reads.
      EXPECT_GE(static_cast<long long>(st.st_mtime), before - 1) << c.stamp;
    }
    for (const LogRecorder::Line& line : log.Lines()) {
      EXPECT_NE(line.level, LOG_ERROR) << c.stamp << ": " << ToUtf8(line.text);
    }
  }
}

TEST_F(AttributesTest, UserFiles) {
  const std::string payload = "0123456789";
  // Fields 3 and 4 are start and end: 15 - 5 is 10, the size of the payload. The question mark
  // cannot stand in a file name and becomes an underscore.
  Run("C421,logo?1.png,x,5,15,logo", [&](char* l) { tables.ProcessUserFile(l, payload.data(), 10); });
  EXPECT_EQ(ReadAll(Folder(PathFolder::Files) + "/logo_1.png"), payload);
  // The second file keeps the line as received, with the original name.
  EXPECT_EQ(ReadAll(Folder(PathFolder::Files) + "/logo_1.png.dat"), "C421,logo?1.png,x,5,15,logo");
  EXPECT_EQ(port.Screens[0].Pane->Calls, (std::vector<std::string>{"ReloadLogo", "Invalidate"}));
  Run("C421,a.txt,x,5,16,doc", [&](char* l) { tables.ProcessUserFile(l, payload.data(), 10); });  // length differs
  Run("C421,..,x,0,10,doc", [&](char* l) { tables.ProcessUserFile(l, payload.data(), 10); });
  Run("C421,,x,0,10,doc", [&](char* l) { tables.ProcessUserFile(l, payload.data(), 10); });
  // The hex escape runs on through the letter b, so the name consists of a and the single control
  // character 0x1B.
  Run("C421,a\x01b,x,0,10,doc", [&](char* l) { tables.ProcessUserFile(l, payload.data(), 10); });
  // 0 to -5 does agree with the size -5, so a negative length needs a check of its own.
  Run("C421,b.txt,x,0,-5,doc", [&](char* l) { tables.ProcessUserFile(l, nullptr, -5); });
  EXPECT_EQ(AllFiles().size(), 2u) << ::testing::PrintToString(AllFiles());
}

// The logo record: written and its picture asked for until the picture is there, then the same
// line changes nothing; another stamp asks again; a line without a name withdraws the logo.
TEST_F(AttributesTest, CompanyLogoAnnouncements) {
  const std::string record = Folder(PathFolder::Data) + "/userlogo.dat";
  // The request carries the same fixed time text whatever the stamp of the announcement is.
  const std::string request = "U394,logo.bmp,01012000000000,0,logo";
  const auto logo = [&](const char* line) { Run(line, [&](char* l) { tables.UpdateUserLogo(l); }); };
  logo("C420,logo.bmp,s1,7");
  EXPECT_EQ(ReadAll(record), "C420,logo.bmp,s1,7");
  ASSERT_EQ(port.Requests.size(), 1u);
  EXPECT_EQ(port.Requests[0].Text, request);
  logo("C420,logo.bmp,s1,7");  // the picture has not arrived: asked for again
  ASSERT_EQ(port.Requests.size(), 2u);

  const std::string picture = "BM";
  Run("C421,logo.bmp,x,0,2,logo", [&](char* l) { tables.ProcessUserFile(l, picture.data(), 2); });
  logo("C420,logo.bmp,s1,7");
  // A field after the fourth makes no difference: the logo still counts as known.
  logo("C420,logo.bmp,s1,7,ignored");
  EXPECT_EQ(port.Requests.size(), 2u);
  // The picture is there, but it belongs to stamp s1, so the new stamp overwrites the record and
  // asks again.
  logo("C420,logo.bmp,s2,7");
  ASSERT_EQ(port.Requests.size(), 3u);
  EXPECT_EQ(ReadAll(record), "C420,logo.bmp,s2,7");

  // Storing the picture has already left calls on the pane; they are dropped so that RemoveLogo
  // can be checked alone.
  port.Screens[0].Pane->Calls.clear();
  logo("C420,logo.bmp,s2");  // three fields: no logo
  EXPECT_EQ(port.Screens[0].Pane->Calls, (std::vector<std::string>{"RemoveLogo"}));
  EXPECT_FALSE(std::filesystem::exists(record));
  EXPECT_EQ(port.Requests.size(), 3u);

  // A name a file cannot hold as it is: the picture stored under its safe name is found.
  logo("C420,logo?1.bmp,s,1");
  ASSERT_EQ(port.Requests.size(), 4u);
  Run("C421,logo?1.bmp,x,0,2,logo", [&](char* l) { tables.ProcessUserFile(l, picture.data(), 2); });
  // One more than the capacity, for the terminating zero.
  WCHAR name[kLogoNameCapacity + 1];
  WCHAR stamp[kLogoStampCapacity + 1];
  int number = 0;
  ASSERT_TRUE(ReadUserLogoRecord(name, stamp, &number));
  // The record holds the name as announced, not the safe file name, so both sides have to derive
  // the file name in the same way.
  EXPECT_EQ(std::u16string(name), u"logo?1.bmp");
  logo("C420,logo?1.bmp,s,1");
  EXPECT_EQ(port.Requests.size(), 4u);
  EXPECT_EQ(UserLogoPicturePath(u".."), u"");
}

// An account without a logo has no record: that is no failure, and every new map pane reads the
// record on its first paint, so it must not put a file error into the log each time.
TEST_F(AttributesTest, NoLogoRecordReadsAsNoLogoWithoutALoggedError) {
  LogRecorder log;
  // Filled in advance, so the checks prove that a missing record clears the outputs and does not
  // just leave them alone.
  WCHAR name[kLogoNameCapacity + 1] = u"x";
  WCHAR stamp[kLogoStampCapacity + 1] = u"x";
  int number = 5;
  ASSERT_TRUE(ReadUserLogoRecord(name, stamp, &number));
  EXPECT_EQ(std::u16string(name), u"");
  EXPECT_EQ(std::u16string(stamp), u"");
  EXPECT_EQ(number, 0);
  Run("C420,logo.bmp,s1,7", [&](char* l) { tables.UpdateUserLogo(l); });  // reads the missing record too
  // A log line of whatever level fails the test here, not only an error.
  for (const auto& line : log.Lines()) ADD_FAILURE() << ToUtf8(line.text);
}

TEST_F(AttributesTest, GpsErrorDurations) {
  // The message gives minutes and the globals hold seconds: 5 becomes 300 and 30 becomes 1800.
  Run("C820,5,30,", [&](char* l) { tables.ProcessGpsErrorDurations(l); });
  EXPECT_EQ(CG::ShortGpsErrorSeconds, 300);
  EXPECT_EQ(CG::LongGpsErrorSeconds, 1800);
}

}  // namespace
}  // namespace MapObjects
