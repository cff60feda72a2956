// The packet dispatcher: the table in its order, the code prefixes, the cache files, the
// dispatcher's own handlers and the unhandled packet.
#include <set>

#include "session/dispatcher.h"
#include "sessiontest.h"

namespace SessionTest {
namespace {

// Every code in dispatch order, as the protocol lists them.
const char* const kOrder[] = {
    "PLOG", "PLO1", "PLO2", "PLO3", "C649", "C506", "SONL", "DISC", "C456", "C436", "C438", "C386", "C418",
    "C660", "C458", "C323", "M323", "C607", "C325", "M325", "C734", "C735", "C460", "C614", "C462", "C611",
    "C613", "C612", "C399", "C496", "C495", "C487", "C717", "C498", "C557", "C558", "C499", "C543", "C559",
    "C541", "UOPT", "C820", "SESS", "C564", "C576", "C565", "C566", "C371", "M327", "C609", "C608", "C718",
    "C610", "C391", "C455", "C721", "C722", "C617", "U376", "C661", "C480", "C635", "C420", "C421", "C531",
    "C529", "C532", "C639", "C533", "CSVA", "C567", "C538", "C539", "C700", "C605", "C575", "C580", "C597",
    "C598", "C599", "C600", "C732", "C702", "C706", "C703", "C704", "C582", "C583", "C584", "C585", "C586",
    "C587", "C588", "C589", "C634", "C644", "C640", "C652", "C653", "C654", "C655", "C650", "C656", "C641",
    "C818", "C819", "C678", "C679", "C680", "C681", "C682", "C683", "C684", "C685", "C686", "C724", "C522",
    "ONLN", "LOGN", "PING", "C736", "C439", "C350"};

// Compares the table with kOrder entry by entry, so adding, removing or moving a code means
// changing both. The set's insert reports false for a code seen before, which catches duplicates.
TEST(DispatchTableTest, HoldsEveryCodeOnceInDispatchOrder) {
  int count = 0;
  const Packets::DispatchEntry* table = Packets::GetDispatchTable(&count);
  ASSERT_EQ(count, static_cast<int>(std::size(kOrder)));
  std::set<std::string> seen;
  for (int i = 0; i < count; ++i) {
    EXPECT_STREQ(table[i].code, kOrder[i]) << i;
    EXPECT_TRUE(seen.insert(table[i].code).second) << table[i].code;
    // Exactly one of the two is set: either the entry has a fixed handler, or it points to a slot
    // that is filled at run time. Both or neither fails.
    EXPECT_NE(table[i].handler == nullptr, table[i].slot == nullptr) << table[i].code;
    // Compares addresses, so the lookup must return this very entry and not another one that also
    // matches.
    EXPECT_EQ(Packets::FindDispatchEntry(table[i].code), &table[i]);
  }
}

TEST(DispatchTableTest, ACodeMatchesOnlyWhenFollowedByACommaOrTheEnd) {
  struct Case {
    const char* line;
    const char* code;  // null: unhandled
  };
  // The pairs probe the end of the match: "PLOGX" and "C6491" run on past a known code, "C58" and
  // "PLO" stop short of one, and "c589" differs only in case. None of them may match, while a bare
  // code or one followed by a comma does.
  const Case cases[] = {
      {"PLOG", "PLOG"},       {"PLOG,1,2", "PLOG"}, {"PLOGX,1", nullptr}, {"PLO1,", "PLO1"},
      {"PLO3,a", "PLO3"},     {"C6491", nullptr},   {"C58", nullptr},     {"", nullptr},
      {"C589,x", "C589"},     {"c589", nullptr},    {"ONLN,OK", "ONLN"},  {"ZZZZ", nullptr},
      {"PLO", nullptr},       {"P", nullptr},       {"PLO1", "PLO1"},     {"PLOG1", nullptr},
      {"PLO2,", "PLO2"},
  };
  for (const Case& c : cases) {
    const Packets::DispatchEntry* entry = Packets::FindDispatchEntry(c.line);
    if (c.code == nullptr) {
      EXPECT_EQ(entry, nullptr) << c.line;
    } else {
      ASSERT_NE(entry, nullptr) << c.line;
      EXPECT_STREQ(entry->code, c.code) << c.line;
    }
  }
}

TEST(DispatchTableTest, TextHelpers) {
  EXPECT_TRUE(Packets::MatchPacketCode("U494,1", "U494"));
  EXPECT_TRUE(Packets::MatchPacketCode("U494", "U494"));
  EXPECT_FALSE(Packets::MatchPacketCode("U4941", "U494"));
  EXPECT_FALSE(Packets::MatchPacketCode("U49", "U494"));
  EXPECT_TRUE(Packets::IsAllDigits("0123"));
  EXPECT_FALSE(Packets::IsAllDigits(""));
  EXPECT_FALSE(Packets::IsAllDigits("12a"));
  // Null and empty text both count as not all digits, so a caller may pass a missing field and go
  // on to convert only after a true result.
  EXPECT_FALSE(Packets::IsAllDigits(nullptr));
}

// The services and slots a test fills record what reaches them.
struct Recorder {
  // The services and handlers are plain functions without an object, so the record has to be
  // static. All of them write to this one list, which lets a test check the order between saving,
  // handling and deleting.
  static inline std::vector<std::string> calls;
  // What the definitions handler returns. A test sets it to false to play a list that could not be
  // processed; Reset puts it back to true.
  static inline bool definitionsResult = true;
  static void Reset() {
    calls.clear();
    definitionsResult = true;
  }
  // Knows a single vehicle, V1 at index 3, and answers -1 for any other id. The 3 is what the
  // terminal message tests expect in their events.
  static int FindNode(const char* id) { return std::string(id) == "V1" ? 3 : -1; }
  // Writes the list as its number and tells a file started anew from one added to, so "save 1
  // append C607,t" means the line was added to the file of list 1.
  static void Save(Packets::CacheList list, const char* line, bool newFile) {
    calls.push_back("save " + std::to_string(static_cast<int>(list)) + (newFile ? " new " : " append ") + line);
  }
  static void Delete(Packets::CacheList list) { calls.push_back("delete " + std::to_string(static_cast<int>(list))); }
  static void Load(CConnection&, Packets::CacheList list) {
    calls.push_back("load " + std::to_string(static_cast<int>(list)));
  }
  static void ResetStore() { calls.push_back("reset store"); }
  static bool Definitions(CConnection&, Packets::PacketContext& context) {
    calls.push_back(std::string("definitions ") + (context.live ? "live" : "replayed"));
    return definitionsResult;
  }
  static bool Report(CConnection&, Packets::PacketContext& context) {
    calls.push_back(std::string("report ") + context.line + " kind " + std::to_string(context.kind));
    return true;
  }
  static bool ImageFile(CConnection&, Packets::PacketContext& context) {
    calls.push_back("image file " + std::to_string(context.bodyLength));
    return true;
  }
};

class DispatcherTest : public SessionFixture {
 protected:
  // The base fixture is set up first, and the services and three handler slots are then pointed at
  // the recorder. Other slots stay as the base leaves them, so a code such as C735 can be tested
  // with an empty slot.
  void SetUp() override {
    SessionFixture::SetUp();
    Recorder::Reset();
    Packets::PacketServices& services = Packets::GetPacketServices();
    services.FindNodeIndex = &Recorder::FindNode;
    services.SavePacketToFile = &Recorder::Save;
    services.DeleteCacheFile = &Recorder::Delete;
    services.LoadPacketFile = &Recorder::Load;
    services.ResetMapObjectStore = &Recorder::ResetStore;
    Packets::PacketHandlers& handlers = Packets::GetPacketHandlers();
    handlers.ProcessVehicleDefinitions = &Recorder::Definitions;
    handlers.ProcessPLOGPacket = &Recorder::Report;
    handlers.ProcessMapObjectImageFile = &Recorder::ImageFile;
    online_.OnlineScreen = true;
    C().AddScreen(&screen_.Link);
  }
  // Takes the line by value, because ProcessPacket wants a writable buffer, and ends it with a
  // zero. The false marks the line as replayed from a cache file, not live.
  void Replayed(std::string line) {
    line.push_back(0);
    C().ProcessPacket(line.data(), false, 0, 0, 0, 0, nullptr);
  }

  // Declared before screen_, whose constructor receives its address.
  RecordingEventSource online_;
  Screen screen_{1, &online_};
};

TEST_F(DispatcherTest, LiveDefinitionLinesAreRecordedInTheirCacheFilesFirst) {
  Line("C458,a");
  Line("C323,t");
  Line("C607,t");
  Line("M325,t");
  Line("C498,r");
  Line("C499,r");
  Replayed("C458,b");
  // C458, C323 and C498 each start a new file for lists 0, 1 and 2; C607, M325 and C499 add to the
  // file already begun. Saving comes before handling. The replayed line is not saved, or reading a
  // cache file would write to it again.
  EXPECT_EQ(Recorder::calls, (std::vector<std::string>{"save 0 new C458,a", "definitions live", "save 1 new C323,t",
                                                        "save 1 append C607,t", "save 1 append M325,t",
                                                        "save 2 new C498,r", "save 2 append C499,r",
                                                        "definitions replayed"}));
}

TEST_F(DispatcherTest, FailedDefinitionsDeleteTheirCacheFileLiveOrReplayed) {
  Recorder::definitionsResult = false;
  Line("C458,a");
  Replayed("C458,b");
  // The live line is saved before its handler runs, so a failure has to remove the file again. A
  // failed replay removes it too, and the broken list is not replayed at the next login.
  EXPECT_EQ(Recorder::calls, (std::vector<std::string>{"save 0 new C458,a", "definitions live", "delete 0",
                                                        "definitions replayed", "delete 0"}));
}

TEST_F(DispatcherTest, AnUnchangedListReplaysItsCacheFile) {
  Line("C660,U494,20260101000000");
  Line("C660,U510");
  Line("C660,U512");
  Line("C660,U4941");
  Line("C660,U999");
  Line("C660");
  // U494 loads list 0, U510 list 1 and U512 list 3, whose object store is emptied first so that
  // the replay fills an empty one. U4941, U999 and the line without a field load nothing, since
  // the field must match as a whole.
  EXPECT_EQ(Recorder::calls, (std::vector<std::string>{"load 0", "load 1", "reset store", "load 3"}));
}

TEST_F(DispatcherTest, ReportsReachTheirHandlerWithTheKind) {
  Line("PLOG", 2);
  Line("C649,12,PLOG,x");
  Line("PLOGX,1");
  // C649 goes to the same handler as PLOG, and the handler receives the whole line with its code.
  // PLOGX matches no code and becomes the single raw packet counted below.
  EXPECT_EQ(Recorder::calls, (std::vector<std::string>{"report PLOG kind 2", "report C649,12,PLOG,x kind 0"}));
  EXPECT_EQ(online_.Count("FireReceiveRawPacket"), 1);
}

// The push channel hands the report family straight to its handler: whatever the line, what
// reaches the handlers, the cache files and the screens is what ProcessPacket gives a live line.
TEST_F(DispatcherTest, PushedLinesGetWhatProcessPacketGivesALiveLine) {
  // Static because the handler below can capture nothing. It notes each field of the context, so a
  // difference between the two channels in any of them shows, not only one in the line.
  static std::vector<std::string> contexts;
  Packets::GetPacketHandlers().ProcessPLOGPacket = [](CConnection& connection, Packets::PacketContext& context) {
    contexts.push_back(std::string(context.line) + (context.live ? " live " : " replayed ") +
                       std::to_string(context.bodyLength) + " " + std::to_string(context.kind) + " " +
                       std::to_string(context.id1) + " " + std::to_string(context.id2) +
                       (context.continueFlag != nullptr ? " flag" : ""));
    return Recorder::Report(connection, context);
  };
  // A mix of report lines, with and without fields, near misses such as PLOGX and PLO, an empty
  // line, a definition line that is also cached, and an unknown code.
  const char* const lines[] = {"PLOG,V1,MARK", "PLOG", "PLO1,V1", "PLO1", "PLO2,V1", "PLO3", "C649,1,PLOG",
                               "PLOGX,1",      "PLO",  "P",       "",     "PLOG1", "C458,a", "ZZZZ,1"};
  for (const char* line : lines) {
    std::string pushed = line;
    pushed.push_back(0);
    C().ProcessPushLine(pushed.data());
  }
  // Copied before the recorder is reset, since the second pass writes to the same lists.
  const std::vector<std::string> pushedCalls = Recorder::calls;
  const std::vector<std::string> pushedContexts = contexts;
  const int pushedRaw = online_.Count("FireReceiveRawPacket");
  Recorder::Reset();
  contexts.clear();
  for (const char* line : lines) Line(line);
  EXPECT_EQ(pushedCalls, Recorder::calls);
  EXPECT_EQ(pushedContexts, contexts);
  // This counter is not reset between the passes, so equal behaviour shows as twice the first
  // count.
  EXPECT_EQ(pushedRaw * 2, online_.Count("FireReceiveRawPacket"));
  // Seven of the fourteen lines reach the report handler: two PLOG, two PLO1, one PLO2, one PLO3
  // and the C649. Without this check, two empty lists would also compare equal.
  EXPECT_EQ(pushedContexts.size(), 7u);
}

TEST_F(DispatcherTest, ABinaryFileLineStopsTheRestOfItsReply) {
  Reply(0, "C480,icon.png,3\r\nXYZ\r\nC605\r\n");
  // The length runs from the start of the C480 line to the end of the reply: 17 bytes for that
  // line with its line end, 5 for XYZ and 6 for C605, together 28. What follows belongs to the
  // file, so XYZ is not dispatched as a line and raises no raw packet.
  EXPECT_EQ(Recorder::calls, (std::vector<std::string>{"image file 28"}));
  EXPECT_EQ(online_.Count("FireReceiveRawPacket"), 0);
}

TEST_F(DispatcherTest, ALaterLineCountsTheBodyFromItsOwnStart) {
  Reply(0, "PING\r\nC480,icon.png,3\r\nXYZ\r\n");
  // The 6 bytes of the PING line are left out: 17 for the C480 line and 5 for XYZ make 22.
  EXPECT_EQ(Recorder::calls, (std::vector<std::string>{"image file 22"}));
}

TEST_F(DispatcherTest, UnhandledLinesGoToTheFirstScreenWithAnEventSource) {
  Line("ZZZZ,\xC3\xA7");
  ASSERT_EQ(online_.Texts("FireReceiveRawPacket").size(), 1u);
  // The two UTF-8 bytes of the letter must come through the event as the same text, not as two
  // separate characters.
  EXPECT_EQ(online_.Texts("FireReceiveRawPacket")[0], "FireReceiveRawPacket(\"ZZZZ,\xC3\xA7\")");
  Line("");
  Line("PING");
  Line("C818,1");
  Line("SONL");
  Line("C735,x");  // a slot not filled yet: handled, no raw packet
  // The count still stands at the one from ZZZZ: an empty line and codes found in the table raise
  // no raw packet, whether or not anything was done with them.
  EXPECT_EQ(online_.Count("FireReceiveRawPacket"), 1);
}

TEST_F(DispatcherTest, AnUnhandledLineWithoutScreensIsOnlyLogged) {
  C().RemoveScreen(&screen_.Link);
  Line("ZZZZ");
  EXPECT_EQ(online_.Count("FireReceiveRawPacket"), 0);
}

TEST_F(DispatcherTest, TerminalMessagesNameTheVehicleAndGoToTheFirstOnlineScreen) {
  // V1 becomes index 3 through the FindNodeIndex service. V2 is unknown and the third line lacks
  // its text field, so neither raises an event.
  Line("DISC,V1,x,y,hello there");
  Line("DISC,V2,x,y,unknown vehicle");
  Line("DISC,V1,x,y");  // too few fields
  // 9000000000 does not fit in 32 bits and must arrive whole. In the text, a backslash followed by
  // v stands for a comma, which would otherwise split the field, so the item reads "menu, item".
  Line("C456,V1,9000000000,2,7,menu\\v item");
  Line("C386,V1,0,1234");
  Line("C418,V1,1.25");
  EXPECT_EQ(online_.Texts("FireReceiveDispTextMessage"),
            std::vector<std::string>{"FireReceiveDispTextMessage(3, \"hello there\")"});
  EXPECT_EQ(online_.Texts("FireReceiveDispMenuItem"),
            std::vector<std::string>{"FireReceiveDispMenuItem(3, 9000000000, 2, 7, \"menu, item\")"});
  EXPECT_EQ(online_.Texts("FireReceiveOdoCountValue"), std::vector<std::string>{"FireReceiveOdoCountValue(3, 1234)"});
  EXPECT_EQ(online_.Texts("FireReceiveOdoCountCalibrationFactor"),
            std::vector<std::string>{"FireReceiveOdoCountCalibrationFactor(3, 1.25)"});
}

TEST_F(DispatcherTest, TerminalMessagesNeedAnOnlineScreen) {
  // The vehicle is known and the line complete, so the missing online screen is the only reason
  // that no event is raised.
  online_.OnlineScreen = false;
  Line("DISC,V1,x,y,hello");
  EXPECT_EQ(online_.Count("FireReceiveDispTextMessage"), 0);
}

}  // namespace
}  // namespace SessionTest
