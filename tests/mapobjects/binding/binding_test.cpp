// The map-object layer's handlers behind the real dispatcher: replies routed through the one
// CConnection reach the tables, requests go out through its HTTP client, files land in the data
// folder.
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "core/pathmanager.h"
#include "map/useroptions.h"
#include "session/vehiclehandlers.h"
#include "session/vehicletables.h"
#include "mapobjects/sessionbinding.h"
#include "session/sessiontest.h"
#include "support/recordingsessionport.h"

namespace MapObjects {
namespace {

using SessionTest::QueuedRequest;
using SessionTest::RecordingTransport;
using SessionTest::Screen;

// Answers with the same server and user that SetUp puts on the connection, so path manager and
// session name one account.
class Identity : public ISessionIdentity {
 public:
  std::u16string GetServerAddress() const override { return u"10.0.0.1"; }
  std::u16string GetUserName() const override { return u"anna"; }
};

// Each test gets its own temporary folder, recording transport, live connection and one screen
// with id 7. Replies enter through Reply, outgoing packets are read back through Sent, and written
// files are found through Folder. The tables outlive the fixture, so TearDown empties them;
// otherwise the next test would start with old records and different indexes.
class BindingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X characters in place, so this must be a writable array, not a
    // pointer to a literal.
    char pattern[] = "/tmp/drovikan-binding-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    const std::string base = root_ + "/Tesmoly";
    GetPathManager().SetBaseFolder(std::u16string(base.begin(), base.end()).c_str());
    GetPathManager().SetSessionIdentity(&identity_);
    Packets::ResetPacketTables();
    // Swapped in before the connection is created and swapped back only after it is destroyed, so
    // the connection lives entirely on the recorder.
    previous_ = SetSessionTransport(&transport_);
    CreateConnection();
    ASSERT_TRUE(CG::CreateHiddenWindow(GetOwnModuleHandle()));
    C().Init();
    C().put_ServerAddr(u"10.0.0.1");
    C().put_User(u"anna");
    InstallPacketHandlers();
    C().AddScreen(&screen_.Link);
    RegisterMapPaneActions(&screen_.Pane, &actions_);
  }
  void TearDown() override {
    // Pane and link were registered by the address of a fixture member, so both are withdrawn
    // before the fixture goes away.
    UnregisterMapPaneActions(&screen_.Pane);
    C().RemoveScreen(&screen_.Link);
    C().Dispose();
    // Runs while the hidden window and the connection still exist, so messages already queued are
    // dispatched before either is destroyed.
    PumpAvailableMessages();
    CG::DestroyHiddenWindow();
    DestroyConnection();
    SetSessionTransport(previous_);
    Packets::ResetPacketTables();
    GetSessionTables().Store.FreeAll();
    GetSessionTables().Routes.Clear();
    GetPathManager().SetSessionIdentity(nullptr);
    GetPathManager().SetBaseFolder(nullptr);
    std::filesystem::remove_all(root_);
  }

  static CConnection& C() { return *GetConnection(); }
  // The view points into the by-value copy of the body: the handlers get writable characters that
  // live only until RouteReply returns.
  void Reply(std::int32_t kind, std::string body, std::int32_t id1 = 0, std::int32_t id2 = 0) {
    ReplyView view;
    view.Kind = kind;
    view.Id1 = id1;
    view.Id2 = id2;
    view.Body = body.data();
    view.Length = static_cast<int>(body.size());
    C().RouteReply(view);
  }
  std::vector<std::string> Sent() const {
    std::vector<std::string> packets;
    for (const QueuedRequest& r : transport_.Requests) packets.push_back(r.Packet());
    return packets;
  }
  std::string Folder(PathFolder folder) {
    const std::u16string f = GetPathManager().GetFolder(folder);
    return std::string(f.begin(), f.end());
  }

  Identity identity_;
  std::string root_;
  RecordingTransport transport_;
  ISessionTransport* previous_ = nullptr;
  RecordingEventSource source_;
  // source_ is declared earlier, so it is constructed before the screen that takes its address and
  // destroyed after it.
  Screen screen_{7, &source_};
  RecordingMapPane actions_{7};
};

TEST_F(BindingTest, AnAddedObjectReachesTheStoreAndTheHost) {
  Reply(0, "C608,11,Depot,D1,icon,32.85,39.92,250,,me,20261228101500\r\n");
  // The store starts empty, so id 11 lands at index 0; the host event is then expected with 0, not
  // 11.
  const int index = GetSessionTables().Store.GetIndexById(11);
  ASSERT_EQ(index, 0);
  EXPECT_EQ(source_.Texts("FireAddedMapObjectEvent"), (std::vector<std::string>{"FireAddedMapObjectEvent(0)"}));
  EXPECT_EQ(actions_.Count("InsertRow 0 Depot"), 1);
}

TEST_F(BindingTest, AnIconFileBehindALaterLineKeepsItsExactLength) {
  const std::string bytes(1200, 'x');
  // The reply is 1225 bytes: 6 for the first line, 19 for the second and 1200 of file data with no
  // end mark. The data length therefore has to leave out both lines, not just the one that names
  // the file.
  Reply(0, "C391\r\nC480,/icons/a.png\r\n" + bytes);
  std::ifstream in(Folder(PathFolder::MapObImg) + "/icons_a.png", std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(written, bytes);
}

TEST_F(BindingTest, ARouteIsDrawnCachedAndLoadedAgainFromItsFile) {
  Reply(0, "C558,x,12,North,255,0,0,100,3,1000,d,3\r\n");
  RouteRecord* north = GetSessionTables().Routes.GetRoute(u"North");
  ASSERT_NE(north, nullptr);
  // No geometry file exists yet, so this call has to ask the server; the reply below then fills
  // the record and writes the file.
  GetSessionTables().LoadRouteGeometry(north, 7);
  ASSERT_FALSE(Sent().empty());
  EXPECT_EQ(Sent().back(), "U489,North");
  Reply(0, "C559,12,North,3,1,32.1,39.9,32.2,39.9\r\n", 7);
  EXPECT_EQ(north->Count, 1);
  EXPECT_TRUE(std::filesystem::exists(Folder(PathFolder::Data) + "/rt12_3.dat"));
  EXPECT_EQ(actions_.Count("Zoom"), 1);

  // As after a restart: the record comes again, its geometry from the file.
  GetSessionTables().Routes.Clear();
  // Counted before the second load: if the file were not used, another U489 request would raise
  // the count and fail the last check.
  const std::size_t sent = Sent().size();
  Reply(0, "C558,x,12,North,255,0,0,100,3,1000,d,3\r\n");
  north = GetSessionTables().Routes.GetRoute(u"North");
  GetSessionTables().LoadRouteGeometry(north, 7);
  EXPECT_EQ(north->Count, 1);
  EXPECT_EQ(Sent().size(), sent);
}

TEST_F(BindingTest, APointAddressAnswerReachesTheHost) {
  GetSessionTables().SendAddrSearch(7, 29.5, 41, 3, u"here", 0);
  EXPECT_EQ(Sent().back(), "U591,29.500000,41.000000,here,0,,,,,1");
  // The ids 7 and 3 repeat the first and fourth arguments of the search, which tie the answer to
  // its request.
  Reply(0, "C717,29.5,41,here,0,,,,,Main road 5\r\n", 7, 3);
  EXPECT_EQ(source_.Count("FireAddrSearchReply"), 1);
}

TEST_F(BindingTest, SettingsAndListBatchFromTheSession) {
  GetUserOptions().MapObjectMaxDrawZoom = 12;
  // sizeof counts the terminator too: six UTF-16 units, 12 bytes.
  std::memcpy(GetUserOptions().Locale, u"tr-TR", sizeof u"tr-TR");
  SendUserSettingsOfSession();
  SendListRequestsOfSession(7);
  // Each of the two calls joins its lines into a single request, hence two requests and not one
  // per line.
  ASSERT_EQ(transport_.Requests.size(), 2u);
  const std::string settings = transport_.Requests[0].Packet();
  EXPECT_EQ(settings.rfind("U479,tr-TR,", 0), 0u) << settings;
  EXPECT_NE(settings.find(",12,"), std::string::npos) << settings;
  EXPECT_NE(settings.find("\r\nU526,"), std::string::npos);
  EXPECT_EQ(transport_.Requests[1].Packet().rfind("U471\r\nU525\r\n", 0), 0u);
  EXPECT_EQ(transport_.Requests[1].Request.Kind, 11);
}

class CountingVehicleImages : public RecordingVehicleImages {
 public:
  void FreeImageSets() override { ++Freed; }
  int Freed = 0;
};

// Every table is first given some content, because a check for emptiness proves nothing about a
// table that was never filled.
TEST_F(BindingTest, TearDownLeavesNoTableOfTheSessionBehind) {
  SessionTables& tables = GetSessionTables();
  tables.WordSearch.Results.reset(new AddrPoint[2]);
  tables.WordSearch.ResultCount = 2;
  tables.WordSearch.PendingWords = u"main street";
  tables.ListQuery.SetQuery(u"root", u"word", nullptr, nullptr, nullptr);
  tables.ListQuery.ResultCount = 1;
  ASSERT_TRUE(tables.DriverTable.Reset(3));
  tables.NodeLinks.resize(2);  // indexes into the vehicle table about to be freed
  tables.MapObjectTrees.resize(1);
  tables.MapObjectTreeCount = 1;
  VehicleTables& vehicles = GetVehicleTables();
  vehicles.Trees.resize(1);
  vehicles.TreeCount = 1;
  vehicles.RfidTags.reset(new RfidTagTable());
  CountingVehicleImages images;
  SetVehicleImages(&images);
  CG::StartupHooks hooks{};
  InstallVehicleStartupHooks(hooks);
  // Installing the hooks makes the path manager use the session's own identity; this puts the
  // fixture's back.
  GetPathManager().SetSessionIdentity(&identity_);

  // The tear-down's order: the session's Dispose, then the tree lists.
  C().Dispose();
  hooks.dispose.freeTreeLists();
  // The recorder is a local object, so it is unregistered before it goes out of scope. TearDown
  // disposes the connection once more, so Dispose must bear a second call.
  SetVehicleImages(nullptr);

  EXPECT_EQ(tables.WordSearch.Results, nullptr);
  EXPECT_EQ(tables.WordSearch.ResultCount, 0);
  EXPECT_TRUE(tables.WordSearch.PendingWords.empty());
  EXPECT_EQ(tables.ListQuery.ResultCount, 0);
  EXPECT_TRUE(tables.ListQuery.Root.empty());
  EXPECT_TRUE(tables.DriverTable.Records.empty());
  EXPECT_TRUE(tables.NodeLinks.empty());
  EXPECT_EQ(images.Freed, 1);
  EXPECT_EQ(vehicles.RfidTags, nullptr);
  EXPECT_TRUE(vehicles.Trees.empty());
  EXPECT_EQ(vehicles.TreeCount, 0);
  EXPECT_TRUE(tables.MapObjectTrees.empty());
  EXPECT_EQ(tables.MapObjectTreeCount, 0);
}

TEST_F(BindingTest, ANewAccountIsNeverBoundToTheOldAccountsDataFolder) {
  CG::StartupHooks hooks{};
  InstallVehicleStartupHooks(hooks);  // the folders are named after the session's own identity
  C().put_User(u"bob");
  const std::string bob = Folder(PathFolder::Data);
  // Ends on anna, so that the next put_User is a real change of account.
  C().put_User(u"anna");
  const std::string anna = Folder(PathFolder::Data);
  ASSERT_NE(bob, anna);
  // An HTTP worker rebuilds the paths while the user changes: here from inside the change, at
  // the point where the session's old tables are dropped.
  Packets::GetPacketServices().ClearNodeTable = [] { GetPathManager().GetFolder(PathFolder::Data); };
  // The hook asks for the folder in the middle of this change. If the old user were still in force
  // then, or the path built then were kept, the next check would see anna's folder.
  C().put_User(u"bob");
  EXPECT_EQ(Folder(PathFolder::Data), bob);
  C().put_ServerAddr(u"10.0.0.2");
  const std::string otherServer = Folder(PathFolder::Data);
  EXPECT_NE(otherServer, bob);
  Packets::GetPacketServices().ClearNodeTable = nullptr;
  C().put_ServerAddr(u"10.0.0.1");
  // Returning to the first server with the same user must give the same folder again, so the name
  // depends on the account alone.
  EXPECT_EQ(Folder(PathFolder::Data), bob);
  GetPathManager().SetSessionIdentity(&identity_);
}

TEST_F(BindingTest, TheSettingsLineCarriesTheServersDurations) {
  std::string options = "UOPT,P,,,,,,,,,,,,2,3,4";
  ASSERT_TRUE(ApplyUserOptions(options.data(), GetUserOptions(), C().GetUserSettings()));
  SendUserSettingsOfSession();
  // This variable outlives the test. It is set after the line was sent, so 10 cannot reach the
  // fields checked below.
  CG::IdlingStartDurationInMinutes = 10;
  ASSERT_EQ(transport_.Requests.size(), 1u);
  std::string line = transport_.Requests[0].Packet();
  line = line.substr(0, line.find("\r\n"));
  std::vector<std::string> fields;
  // Keeps empty fields, so positions stay true: "a,,b" gives three. At the last field the length
  // is huge, and substr cuts it at the end of the line.
  for (std::size_t start = 0;;) {
    const std::size_t comma = line.find(',', start);
    fields.push_back(line.substr(start, comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  ASSERT_GE(fields.size(), 15u) << line;
  EXPECT_EQ(fields[12], "2") << line;  // minutes on the map
  EXPECT_EQ(fields[13], "3") << line;  // hours in the balloon
  EXPECT_EQ(fields[14], "4") << line;  // idling minutes
}

}  // namespace
}  // namespace MapObjects
