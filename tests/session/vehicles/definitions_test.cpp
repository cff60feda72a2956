// Vehicle definitions, trees, attribute rows and odometer baselines.
#include <gtest/gtest.h>

#include <string>

#include "core/numbertext.h"
#include "platform/locale/locale.h"
#include "tests/support/commanumbers.h"
#include "vehicletest.h"

namespace {

using VehicleTest::FakeScreen;
using VehicleTest::Utf8;

// Feeds definition packets to the dispatcher and checks the vehicle tables they build. C458
// replaces the node table; the other packets look vehicles up in it by id, so tests define
// vehicles first. C607 adds a tree and C323 empties the list of trees, C460 and C462 set and free
// attribute rows, and C644 sets odometer baselines. Packets with unknown vehicles or missing
// fields must leave the tables as they were. Rows sent with 2 as the second argument of Packet
// wait for C614 to be sorted and named.
class Definitions : public VehicleTest::VehicleFixture {};

// The labels of the rows in use, in list order.
std::vector<std::string> Labels(const NodeSubRecordList& rows) {
  std::vector<std::string> labels;
  for (int i = 0; i < rows.Count(); ++i) {
    // A freed row keeps its place in the list until it is reused, so Count alone does not tell how
    // many are in use.
    if (!rows[i].IsFree()) labels.push_back(Utf8(rows[i].Label));
  }
  return labels;
}

TEST_F(Definitions, RowsAndTheEmptyLastRecord) {
  Packet("C458,2,V1,34ABC12,V2,06XYZ99");
  const NodeTable& nodes = GetVehicleTables().Nodes;
  // Four fields in two columns make two rows, and one empty record follows the last vehicle.
  ASSERT_EQ(nodes.Count(), 3);
  EXPECT_EQ(Utf8(nodes.Get(0)->VehicleId), "V1");
  EXPECT_EQ(Utf8(nodes.Get(0)->LicensePlate), "34ABC12");
  EXPECT_EQ(Utf8(nodes.Get(1)->LicensePlate), "06XYZ99");
  EXPECT_TRUE(nodes.Get(2)->VehicleId.empty());
  EXPECT_EQ(Node(u""), -1) << "an empty id never lands on the empty last record";
  EXPECT_EQ(Node(u"v1"), -1) << "ids are case-sensitive";
}

TEST_F(Definitions, OverLongTextsAreCutNotEmptied) {
  const std::string longId(2100, 'I');
  const std::string longPlate(2100, 'P');
  // A two-unit character across the cut stays whole or goes whole.
  const std::string longDriver = std::string(1998, 'd') + "\xF0\x9F\x9A\x97" + "tail";
  // Each text is cut to 1999 UTF-16 units. In the driver's text 1998 letters leave room for one
  // unit, but the next character needs two, so it is dropped whole and nothing after it is taken.
  Packet("C458,3," + longId + "," + longPlate + "," + longDriver);
  const NodeTable& nodes = GetVehicleTables().Nodes;
  ASSERT_GE(nodes.Count(), 1);
  const CNode& n = *nodes.Get(0);
  EXPECT_EQ(n.VehicleId, std::u16string(1999, u'I'));
  EXPECT_EQ(n.LicensePlate, std::u16string(1999, u'P'));
  EXPECT_EQ(n.Driver, std::u16string(1998, u'd'));
  // The cut id is also the lookup key.
  EXPECT_EQ(Node(std::u16string(1999, u'I').c_str()), 0);
}

TEST_F(Definitions, RouteTextsEmergencyTowingAndImageNamesThroughTheDispatcher) {
  DefineVehicles();  // V1, V2, V3
  FakeScreen& screen = AddScreen();
  // V9 is not defined; it is passed over and the known ids still get their flag.
  Packet("C436,V1,V2,V9");
  Packet("C438,V3");
  // On the wire a backslash followed by b stands for a backslash and one followed by v for a
  // comma, so that a field can hold either without being split.
  Packet("C399,V1,car\\b1.png");
  Packet("C506,V1,Route A,Dep\\vB");
  const NodeTable& nodes = GetVehicleTables().Nodes;
  EXPECT_EQ(nodes.Get(0)->State.Emergency, 1);
  EXPECT_EQ(nodes.Get(1)->State.Emergency, 1);
  EXPECT_EQ(nodes.Get(2)->State.Emergency, 0);
  EXPECT_EQ(nodes.Get(2)->State.Towing, 1);
  EXPECT_EQ(nodes.Get(0)->State.Towing, 0);
  EXPECT_EQ(Utf8(nodes.Get(0)->ImageName), "car\\1.png");
  EXPECT_EQ(Utf8(nodes.Get(0)->State.LatestReport.RouteText), "Route A");
  EXPECT_EQ(Utf8(nodes.Get(0)->State.LatestReport.RouteDepartureText), "Dep,B");
  // The four packets together cause just one screen update.
  EXPECT_EQ(screen.Calls("UpdateNodeOnOnlineScreens"),
            (std::vector<std::string>{"UpdateNodeOnOnlineScreens(0, -1, 0)"}));

  // A new list replaces the old one; no ids clears every flag.
  Packet("C436,V3");
  EXPECT_EQ(nodes.Get(0)->State.Emergency, 0);
  EXPECT_EQ(nodes.Get(2)->State.Emergency, 1);
  Packet("C436");
  Packet("C438");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(nodes.Get(i)->State.Emergency, 0);
    EXPECT_EQ(nodes.Get(i)->State.Towing, 0);
  }
  // Route texts are cut to 39 characters; an unknown vehicle or too few fields change nothing.
  Packet("C506,V2," + std::string(50, 'r'));
  EXPECT_EQ(Utf8(nodes.Get(1)->State.LatestReport.RouteText), std::string(39, 'r'));
  // Without a departure field the packet is still accepted and that text is empty.
  EXPECT_EQ(Utf8(nodes.Get(1)->State.LatestReport.RouteDepartureText), "");
  Packet("C506,V9,x,y");
  Packet("C506,V1");
  Packet("C399,V1");
  EXPECT_EQ(Utf8(nodes.Get(0)->State.LatestReport.RouteText), "Route A");
  EXPECT_EQ(Utf8(nodes.Get(0)->ImageName), "car\\1.png");
  // The trailing comma makes an empty field, which clears the name; the packet without that field,
  // above, changed nothing.
  Packet("C399,V1,");
  EXPECT_TRUE(nodes.Get(0)->ImageName.empty());
}

TEST_F(Definitions, RefusedTablesKeepThePreviousOne) {
  Packet("C458,2,V1,34ABC12,V2,06XYZ99");
  // Three fields for two columns: the table is refused with a log line, and the one before it
  // stays.
  Packet("C458,2,V1,34ABC12,V2");
  EXPECT_TRUE(log_.Contains("Number of fields is not a multiple of number of columns"));
  // Cleared so that the next check covers only the lines below, whose column count is zero, not a
  // number or empty, or which carry no rows. Those are refused without logging.
  log_.Lines.clear();
  for (const char* line : {"C458,0,V1", "C458,2x,V1,P", "C458,,V1", "C458,2"}) Packet(line);
  EXPECT_TRUE(log_.Lines.empty());
  EXPECT_EQ(GetVehicleTables().Nodes.Count(), 3);
  EXPECT_EQ(Node(u"V2"), 1);
}

TEST_F(Definitions, ColumnsOfARow) {
  std::string row[23];
  // Each field names its own column, so a value that lands in the wrong member shows where it came
  // from.
  for (int c = 0; c < 23; ++c) row[c] = "c" + std::to_string(c);
  row[0] = "V1";
  row[1] = "06\\vA";
  // Reads as 1: the digits count up to the first other character.
  row[13] = "1x";
  row[21] = "42";
  // A flag column: 3 is stored as 1.
  row[22] = "3";
  std::string line = "C458,23";
  for (const std::string& field : row) line += "," + field;
  Packet(line);
  const CNode& n = NodeOf(u"V1");
  EXPECT_EQ(Utf8(n.LicensePlate), "06,A");
  EXPECT_EQ(Utf8(n.Driver), "c2");
  EXPECT_EQ(Utf8(n.AlternateNameE), "c3");
  EXPECT_EQ(Utf8(n.VehiclePhone), "c4");
  EXPECT_EQ(Utf8(n.Owner), "c6");
  EXPECT_EQ(Utf8(n.FurtherText1), "c7");
  EXPECT_EQ(Utf8(n.VehicleClass), "c8");
  EXPECT_EQ(Utf8(n.Brand), "c9");
  EXPECT_EQ(Utf8(n.Model), "c10");
  EXPECT_EQ(Utf8(n.FurtherText2), "c11");
  EXPECT_EQ(Utf8(n.ImageName), "c12");
  EXPECT_EQ(n.InStock, 1);
  EXPECT_EQ(Utf8(n.Group), "c14");
  EXPECT_EQ(Utf8(n.State.DefinitionText), "c15");
  EXPECT_EQ(Utf8(n.AlternateNameO), "c17");
  EXPECT_EQ(n.DefinitionInteger, 42);
  EXPECT_EQ(n.DefinitionFlag, 1);
  EXPECT_FALSE(n.DisplayName.empty());
}

TEST_F(Definitions, DefinitionsAskTheScreensToDropTheirData) {
  // Added before the definitions arrive, so that it is there to be told.
  FakeScreen& screen = AddScreen();
  DefineVehicles();
  EXPECT_EQ(screen.Calls("ResetScreensPacketData"), (std::vector<std::string>{"ResetScreensPacketData(true)"}));
}

TEST_F(Definitions, Tree) {
  DefineVehicles();
  // The first number is the header length, counting the packet code itself, and the second the
  // fields per entry. Here the header is C607,4,5,100, with root id 100, and two entries of five
  // follow: id, left bound, right bound, name, kind.
  Packet("C607,4,5,100,1,1,4,Group A,g,2,2,3,V1,n");
  const VehicleTables& tables = GetVehicleTables();
  ASSERT_EQ(tables.TreeCount, 1);
  const VehicleTree& tree = tables.Trees[0];
  EXPECT_EQ(tree.RootId, 100);
  ASSERT_EQ(tree.Entries.size(), 2u);
  EXPECT_EQ(Utf8(tree.Entries[0].Name), "Group A");
  EXPECT_EQ(tree.Entries[0].Kind, 'g');
  EXPECT_EQ(tree.Entries[0].GroupCount, -1);
  // A group has no vehicle, so its index is -1; an entry of kind n is looked up by its name as a
  // vehicle id.
  EXPECT_EQ(tree.Entries[0].NodeIndex, -1);
  EXPECT_EQ(tree.Entries[1].NodeIndex, Node(u"V1"));
  EXPECT_EQ(tree.Entries[1].LeftBound, 2);
  EXPECT_EQ(tree.Entries[1].RightBound, 3);
  EXPECT_TRUE(tree.HasIndexes());

  // Nine fields per entry add a second id, a group count and a colour, among others. The colour is
  // kept on the vehicle, not in the tree. It is sent as red, green, blue, while a COLORREF has red
  // in its lowest byte, so 00FF10 becomes 0x10FF00.
  Packet("C607,4,9,200,7,1,2,V2,n,55,x,4,00FF10");
  EXPECT_EQ(tables.TreeCount, 2);
  EXPECT_EQ(tables.Trees[1].Entries[0].SecondId, 55);
  EXPECT_EQ(tables.Trees[1].Entries[0].GroupCount, 4);
  EXPECT_EQ(NodeOf(u"V2").BackgroundColour, static_cast<COLORREF>(0x10FF00));

  Packet("C323");
  EXPECT_EQ(tables.TreeCount, 0);
  EXPECT_TRUE(tables.Trees.empty());
}

TEST_F(Definitions, MalformedTreesAreIgnored) {
  DefineVehicles();
  // In the first line the header takes four of eight fields, which leaves four where an entry
  // needs five. Each of these lines is dropped whole, without adding an empty tree.
  const char* lines[] = {
      "C607,4,5,100,1,1,4,Group A",       // entries do not fit
      "C607,4,0,100",                     // no fields per entry
      "C607,x,5,100,1,1,4,G,g",           // header count not digits
      "C607,4,5,,1,1,4,G,g",              // no root id
      "C607,99999999999,5,100,1,1,4,G,g",  // header beyond the line
      "C607,2,5,100,1,1,4,G,g",           // header shorter than its own fields
      "C607,4,5",                         // too short
  };
  for (const char* line : lines) Packet(line);
  EXPECT_EQ(GetVehicleTables().TreeCount, 0);
  // The header is six fields long, so h4 and h5 belong to it; the remaining 1 and 2 are two
  // entries of one field.
  Packet("C607,6,1,100,h4,h5,1,2");
  EXPECT_EQ(GetVehicleTables().TreeCount, 1) << "further header fields are skipped";
  EXPECT_EQ(GetVehicleTables().Trees[0].Entries.size(), 2u);
}

TEST_F(Definitions, AttributeRowsUpdateFreeAndReuse) {
  DefineVehicles();
  NodeSubRecordList& rows = NodeOf(u"V1").Attributes;
  Packet("C460,V1,S,L,1,first,,t1");
  // Same vehicle, group field and label as the line before, so the row is updated and none is
  // added.
  Packet("C460,V1,S,L,1,second,,t1");
  ASSERT_EQ(Labels(rows), (std::vector<std::string>{"L"}));
  EXPECT_EQ(Utf8(rows[0].Value), "second");
  Packet("C460,V1,S,M,1,other,,t1");
  // Taken before a row is freed, to show that the next new row does not lengthen the list.
  const int capacity = rows.Count();
  Packet("C462,V1,S,L");
  EXPECT_EQ(Labels(rows), (std::vector<std::string>{"M"}));
  Packet("C460,V1,T,N,1,new,,t1");
  EXPECT_EQ(Labels(rows).size(), 2u);
  EXPECT_EQ(rows.Count(), capacity) << "the freed row is reused";
  // In turn: one field short, an unknown vehicle, and no label to free.
  for (const char* line : {"C460,V1,S,L,1,v,", "C460,V9,S,L,1,v,,t", "C462,V1,S"}) Packet(line);
  EXPECT_EQ(Labels(rows).size(), 2u);
}

TEST_F(Definitions, AttributeValueByKind) {
  LocaleRecord locale = GetUserLocale();
  LocaleRecord comma = locale;
  comma.decimalSeparator[0] = u',';
  comma.decimalSeparator[1] = 0;
  SetUserLocale(comma);
  // Follows each change of the locale record, so that number formatting uses the new separator.
  ReadLocaleNumberFormat();
  DefineVehicles();
  const NodeSubRecordList& rows = NodeOf(u"V1").Attributes;
  const auto value = [&](const std::string& kindField, const std::string& text, const std::string& decimals) {
    Packet("C460,V1,S,L," + kindField + "," + text + "," + decimals + ",t");
    // Every call uses the same group and label, so it rewrites row 0.
    return Utf8(rows[0].Value);
  };
  // Kind 4 is a number: it gets the user's separator and is padded to the decimals asked for, or
  // keeps its own when that field is empty.
  EXPECT_EQ(value("4", "12.5", "1"), "12,5");
  EXPECT_EQ(value("4", "12.5", ""), "12,5");
  EXPECT_EQ(value("4", "12.5", "3"), "12,500");
  EXPECT_EQ(value("2", "12.5", "3"), "12.5") << "other kinds keep the text";
  EXPECT_EQ(value("x", "raw", ""), "raw");
  // A kind that is not a number is stored as 0 and its text is kept.
  EXPECT_EQ(rows[0].Kind, 0);
  value("5", "20210831120000", "");
  EXPECT_EQ(rows[0].Kind, 5);
  EXPECT_EQ(rows[0].DateTime.wYear, 2021);
  EXPECT_FALSE(rows[0].Value.empty());
  // The locale is shared by the whole process, so it has to be put back for later tests.
  SetUserLocale(locale);
  ReadLocaleNumberFormat();
}

// Reals on the wire have a decimal point whatever the host's locale says.
TEST_F(Definitions, AttributeAndOdometerRealsIgnoreTheHostsLocale) {
  DefineVehicles();
  // Lives until the end of the test, so both packets are parsed while it is in force. A parser
  // that followed the host's locale would stop at the point and read 12.5 as 12.
  const CommaNumbers comma;
  if (!comma.Active()) GTEST_SKIP() << "no German locale could be made with localedef";
  Packet("C460,V1,S,L,4,12.5,1,t");
  Packet("C644,V1,1.5,1000.25");
  const std::string value = Utf8(NodeOf(u"V1").Attributes[0].Value);
  // The separator shown depends on the user's locale, so both forms pass; the digits must be
  // intact either way.
  EXPECT_TRUE(value == "12.5" || value == "12,5") << value;
  EXPECT_EQ(NodeOf(u"V1").OdometerOffset, 1.5);
  EXPECT_EQ(NodeOf(u"V1").FirstOdometer, 1000.25);
}

TEST_F(Definitions, FinishSortsRowsAndNamesTheLabels) {
  DefineVehicles();
  Packet("C460,V1,S,B,1,v,,t,0", 2);
  Packet("C460,V1,S,A,1,v,,t,0", 2);
  Packet("C460,V1,R,C,1,v,,t,5", 2);
  Packet("C460,V2,S,D,1,v,,t,0", 2);
  EXPECT_EQ(GetVehicleTables().AttributeNames.Count(), 0) << "batch rows wait for the finish";
  EXPECT_EQ(Labels(NodeOf(u"V1").Attributes), (std::vector<std::string>{"B", "A", "C"}));
  Packet("C614");
  EXPECT_EQ(Labels(NodeOf(u"V1").Attributes), (std::vector<std::string>{"A", "B", "C"}));
  // One name for each of the four labels, gathered from both vehicles.
  EXPECT_EQ(GetVehicleTables().AttributeNames.Count(), 4);
}

TEST_F(Definitions, DailyOdometer) {
  DefineVehicles();
  FakeScreen& screen = AddScreen();
  // Groups of three: vehicle, offset, first reading. V9 is unknown and adds no screen update, so
  // two are expected.
  Packet("C644,V1,1.5,1000,V2,2,0,V9,1,1");
  EXPECT_EQ(NodeOf(u"V1").FirstOdometer, 1000);
  EXPECT_EQ(NodeOf(u"V1").OdometerOffset, 1.5);
  EXPECT_EQ(NodeOf(u"V2").FirstOdometer, 0) << "a first reading of 0 is ignored";
  EXPECT_EQ(screen.Calls("UpdateNodeOnOnlineScreens").size(), 2u);
  screen.Events.Clear();
  // Sent as part of a batch: the reading is stored, as the last check shows, but the screen is not
  // told.
  Packet("C644,V1,1,2000", 2);
  EXPECT_TRUE(screen.Calls("UpdateNodeOnOnlineScreens").empty());
  // An incomplete group of three is ignored, so the reading of 2000 stays.
  Packet("C644,V1,1");
  Packet("C644");
  EXPECT_EQ(NodeOf(u"V1").FirstOdometer, 2000);
}

}  // namespace
