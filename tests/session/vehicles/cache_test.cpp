// Definition cache files and update stamps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/file.h"
#include "session/definitioncache.h"
#include "session/packethandlers.h"
#include "vehicletest.h"

namespace {

// Drives the definition cache through live packets and then inspects the files themselves. A list
// arrives as packet lines, is collected apart from the old file and replaces it when whole; its
// stamp from C371 or M327 is stored only after that. At a later login the stamp text goes to the
// server, and a C660 packet answers that a list is unchanged, which replays the cached file into
// the tables. Bad lists cost the cache its file or its stamp, so that the list is requested again.
// The fixture gives the tests a data folder, without which nothing is read or written.
std::string Narrow(const std::u16string& path) { return std::string(path.begin(), path.end()); }

// Binary mode keeps the "\r\n" line ends that the tests compare. A file that cannot be opened
// reads as empty, so use Exists to tell a missing file from an empty one.
std::string ReadFile(const std::u16string& path) {
  std::ifstream in(Narrow(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::u16string& path, const std::string& bytes) {
  // The temporary stream closes at the end of this statement, so the bytes are on file before the
  // caller goes on.
  std::ofstream(Narrow(path), std::ios::binary) << bytes;
}

bool Exists(DefinitionFile file) { return _File::FileExists(GetDefinitionFilePath(file).c_str()); }

// Day of week and milliseconds stay zero; the byte comparison in StampRecordLayout relies on that.
SYSTEMTIME Stamp(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second) {
  SYSTEMTIME t{};
  t.wYear = year;
  t.wMonth = month;
  t.wDay = day;
  t.wHour = hour;
  t.wMinute = minute;
  t.wSecond = second;
  return t;
}

std::string StampText(Packets::StampSlot slot) {
  // Starts as "x" so that a call which writes nothing is not mistaken for an empty stamp.
  char text[Packets::kStampTextCapacity] = "x";
  Packets::GetPacketServices().GetUpdateStampText(slot, text);
  return text;
}

class Cache : public VehicleTest::VehicleFixture {
 protected:
  void SetUp() override {
    VehicleFixture::SetUp();
    data_ = UseDataFolder();
    ASSERT_FALSE(data_.empty());
  }
  // Live lines handled as one reply.
  void Batch(std::initializer_list<std::string> lines) {
    for (const std::string& line : lines) Packet(line);
    // Ending the batch is what puts a tree list's file in place; a C458 list is a single line and
    // is written at once.
    connection_->FinishPacketBatch();
  }
  // Loads a fresh object from the file, so it shows what another process would find and not what
  // this one holds in memory.
  std::string StoredTreeStamp() {
    UpdateStamps stamps;
    stamps.Load();
    char text[Packets::kStampTextCapacity];
    FormatStampText(stamps.Slot(UpdateStamps::kVehicleTreeSlot), text, sizeof text);
    return text;
  }
  std::u16string data_;
};

// The record is 388 bytes: a four-byte 2, then slots of 16 bytes, so slot n starts at 4 + 16n.
// Slot 2, the tree stamp, is at 36 and slot 1 at 20. A slot is a SYSTEMTIME in little-endian
// words: 2021 is 0x07E5, stored as E5 07, and the zero word after the month is the day of week.
TEST_F(Cache, StampRecordLayout) {
  UpdateStamps stamps;
  stamps.SetVehicleTreeStamp(Stamp(2021, 8, 31, 12, 5, 0));
  const std::string bytes = ReadFile(GetDefinitionFilePath(DefinitionFile::kUpdateStamps));
  ASSERT_EQ(bytes.size(), 388u);
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x02\0\0\0", 4));
  const std::string slot2 = bytes.substr(36, 16);
  EXPECT_EQ(slot2, std::string("\xE5\x07\x08\x00\x00\x00\x1F\x00\x0C\x00\x05\x00\x00\x00\x00\x00", 16));
  // Setting one stamp leaves its neighbour zero.
  EXPECT_EQ(bytes.substr(20, 16), std::string(16, '\0'));

  UpdateStamps again;
  ASSERT_TRUE(again.Load());
  EXPECT_EQ(again.Slot(2).wYear, 2021);
  EXPECT_EQ(again.Slot(2).wMinute, 5);
}

TEST_F(Cache, StampFileSizes) {
  UpdateStamps stamps;
  stamps.SetVehicleDefinitionsStamp(Stamp(2021, 8, 31, 12, 0, 0));
  const std::u16string path = GetDefinitionFilePath(DefinitionFile::kUpdateStamps);
  const std::string record = ReadFile(path);
  // One byte too many (389) and an empty file are refused, but two records' length (776) loads
  // from the first. A leading number other than 2 is refused whatever the size.
  const struct {
    std::string bytes;
    bool valid;
  } cases[] = {{record + "x", false}, {"", false}, {record + std::string(388, '\0'), true},
               {std::string("\x03\0\0\0", 4) + record.substr(4), false}};
  for (const auto& c : cases) {
    WriteFile(path, c.bytes);
    UpdateStamps loaded;
    EXPECT_EQ(loaded.Load(), c.valid) << c.bytes.size();
    // A refused file leaves the slots zeroed rather than half filled.
    EXPECT_EQ(loaded.Slot(1).wYear, c.valid ? 2021 : 0) << c.bytes.size();
  }
}

TEST_F(Cache, FirstLoginSendsEmptyStamps) {
  EXPECT_EQ(StampText(Packets::StampSlot::kVehicleDefinitions), "");
  EXPECT_EQ(StampText(Packets::StampSlot::kVehicleTree), "");
  EXPECT_EQ(StampText(Packets::StampSlot::kMapObjectList), "");
}

// A first login finds no stamp file yet: the stamps are empty, and no file error is logged for it.
TEST_F(Cache, NoStampFileYetIsNotLoggedAsAnError) {
  UpdateStamps stamps;
  EXPECT_FALSE(stamps.Load());
  // Fails once for each logged line, so the output shows the text that was logged.
  for (const std::string& line : log_.Lines) ADD_FAILURE() << line;
}

TEST_F(Cache, StampPacketsAndTheirRequestTexts) {
  Batch({"C371,08312021120000,08312021120500,"});
  EXPECT_EQ(StampText(Packets::StampSlot::kVehicleDefinitions), "") << "no cache file yet";
  // The lists arrive a batch later than their stamps, which were held until now.
  Batch({"C458,2,V1,P1,V2,P2,V3,P3", "C323"});
  EXPECT_EQ(StampText(Packets::StampSlot::kVehicleDefinitions), "08312021120000") << "stored once its file is in place";
  EXPECT_EQ(StampText(Packets::StampSlot::kVehicleTree), "08312021120500");
  EXPECT_EQ(StampText(Packets::StampSlot::kMapObjectList), "");
  // Here the definitions list comes before its stamp and still gets it. The stamp is year first, a
  // form accepted beside month first. The empty second field gives the tree list, completed by
  // C323, an empty stamp in place of its old one.
  Batch({"C458,1,V1", "C371,20261220080000,,,20261220090000", "C323"});
  EXPECT_EQ(StampText(Packets::StampSlot::kVehicleDefinitions), "12202026080000") << "sent month first";
  EXPECT_EQ(StampText(Packets::StampSlot::kVehicleTree), "");
  UpdateStamps stamps;
  stamps.Load();
  // The fourth field of C371 goes to this slot, and no list has to arrive for it.
  EXPECT_EQ(stamps.Slot(UpdateStamps::kFifthStampSlot).wHour, 9);
  // Gives the map object list a file, so that the stamp in the M327 below has one to belong to.
  Packets::GetPacketServices().SavePacketToFile(Packets::CacheList::kMapObjectList, "C609,3,10", true);
  Batch({"M327,20261220080000,20261220080000,20261220080000,x,y,20261221000000"});
  stamps.Load();
  EXPECT_EQ(stamps.Slot(UpdateStamps::kMapObjectListSlot).wYear, 2026);
  EXPECT_EQ(stamps.Slot(UpdateStamps::kFifthStampSlot).wDay, 21);
  // Month 13 and day 40 do not exist; the stamp is still stored, but as the earliest date.
  Batch({"C458,1,V1", "C371,20261340080000"});
  stamps.Load();
  EXPECT_EQ(stamps.Slot(UpdateStamps::kVehicleDefinitionsSlot).wYear, 1) << "out of range: 0001-01-01";
}

// A list's stamp is stored only once its whole file is in place, so that a process that ends
// while the list arrives leaves the old file with the old stamp.
TEST_F(Cache, AStampWaitsUntilItsListsFileIsInPlace) {
  const std::u16string tree = GetDefinitionFilePath(DefinitionFile::kVehicleTree);
  Batch({"C323", "C607,4,5,1,1,1,2,Old,g", "C371,,08312021120000,"});
  ASSERT_EQ(StoredTreeStamp(), "08312021120000");

  // The server's order: the stamps, then the list; the batch has not ended.
  Packet("C371,,20261220080000,");
  // From here the new lines are collected beside the old file, which stays readable until the
  // batch ends.
  Packet("C323");
  Packet("C607,4,5,2,1,1,2,New,g");
  EXPECT_EQ(ReadFile(tree), "C323\r\nC607,4,5,1,1,1,2,Old,g\r\n") << "the old list stays until the new one is whole";
  EXPECT_EQ(StoredTreeStamp(), "08312021120000");
  connection_->FinishPacketBatch();
  EXPECT_EQ(ReadFile(tree), "C323\r\nC607,4,5,2,1,1,2,New,g\r\n");
  EXPECT_EQ(StoredTreeStamp(), "12202026080000");

  Batch({"C371,,20261221080000,"});
  EXPECT_EQ(StoredTreeStamp(), "12202026080000") << "a new stamp without its list waits";
  Batch({"C323", "C607,4,5,3,1,1,2,Newer,g"});
  EXPECT_EQ(StoredTreeStamp(), "12212026080000");
  for (const auto& entry : std::filesystem::directory_iterator(Narrow(data_))) {
    EXPECT_NE(entry.path().extension(), ".tmp") << "a temporary file is left: " << entry.path();
  }
}

// Two processes saving one list into one data folder at once: each writes a temporary file of its
// own, so the file in place holds one writer's list whole, never lines of both.
TEST_F(Cache, TwoWritersOfOneFileNeverMixTheirLines) {
  const std::u16string tree = GetDefinitionFilePath(DefinitionFile::kVehicleTree);
  WholeFileWriter first;
  WholeFileWriter second;
  first.Begin(tree);
  first.Add(tree, "C323\r\n", 6);
  // Begun before the first writer has finished, so both temporary files exist at the same time.
  second.Begin(tree);
  second.Add(tree, "C323\r\n", 6);
  first.Add(tree, "C607,4,5,1,1,1,2,First,g\r\n", 26);
  second.Add(tree, "C607,4,5,2,1,1,2,Second,g\r\n", 27);
  ASSERT_TRUE(second.Finish());
  EXPECT_EQ(ReadFile(tree), "C323\r\nC607,4,5,2,1,1,2,Second,g\r\n");
  // The later Finish replaces the file whole, so the first writer's list wins although it was
  // begun earlier.
  ASSERT_TRUE(first.Finish());
  EXPECT_EQ(ReadFile(tree), "C323\r\nC607,4,5,1,1,1,2,First,g\r\n");
  // A file at the name "vtree.dat.tmp" is not this writer's: it is left alone.
  WriteFile(tree + u".tmp", "C323\r\nC6");
  // A writer can be begun again after Finish and starts from an empty file.
  first.Begin(tree);
  first.Add(tree, "C323\r\n", 6);
  ASSERT_TRUE(first.Finish());
  EXPECT_EQ(ReadFile(tree), "C323\r\n");
  EXPECT_EQ(ReadFile(tree + u".tmp"), "C323\r\nC6");
}

// A cache file that does not replay whole gives up its stamp: the next login asks for the list.
TEST_F(Cache, ACacheFileThatDoesNotReplayWholeDiscardsItsStamp) {
  DefineVehicles();
  const struct {
    const char* file;
    bool whole;
  } cases[] = {
      {"C323\r\nC607,4,5,1,1,1,2,G,g\r\nC325\r\n", true},
      {"C323\r\nC607,4,5,1,1,1,2,G,g\r\nC607,4,5,2,1", false},     // cut inside a line
      {"C323\r\nC607,4,5,1,1,1,2,G,g\r\nC607,4,5,2,1,2\r\n", false},  // a count that does not fit
      {"C607,4,5,1,1,1,2,G,g\r\n", false},                             // the start of the list is missing
      {"C323\r\nC458,1,V1\r\n", false},                             // a line of another list
  };
  for (const auto& c : cases) {
    WriteFile(GetDefinitionFilePath(DefinitionFile::kVehicleTree), c.file);
    // Set again for each case, since the case before may have discarded it; file and stamp then
    // look like a matching pair.
    GetVehicleTables().Stamps.SetVehicleTreeStamp(Stamp(2026, 12, 20, 8, 0, 0));
    // U510 says the tree is unchanged, which replays the file just written.
    Batch({"C660,U510"});
    EXPECT_EQ(StampText(Packets::StampSlot::kVehicleTree), c.whole ? "12202026080000" : "") << c.file;
  }
}

TEST_F(Cache, DefinitionsAreCachedAndReplayed) {
  Packet("C458,2,V1,P1,V2,P2");
  EXPECT_EQ(ReadFile(GetDefinitionFilePath(DefinitionFile::kVehicleDefinitions)), "C458,2,V1,P1,V2,P2\r\n");
  Packet("C458,1,V7");
  EXPECT_EQ(ReadFile(GetDefinitionFilePath(DefinitionFile::kVehicleDefinitions)), "C458,1,V7\r\n")
      << "each list replaces the file";
  // Empties the table, so the two records counted below, V7 and the empty last one, must come from
  // the replay.
  GetVehicleTables().FreeNodeTable();
  Packet("C660,U494");
  EXPECT_EQ(GetVehicleTables().Nodes.Count(), 2);
  EXPECT_EQ(Node(u"V7"), 0);
  EXPECT_EQ(ReadFile(GetDefinitionFilePath(DefinitionFile::kVehicleDefinitions)), "C458,1,V7\r\n")
      << "a replayed line is not written back";
}

TEST_F(Cache, BadDefinitionsDeleteTheirCache) {
  // Three fields do not fill rows of two columns, so the list is refused and its cache file goes.
  Packet("C458,2,V1,P1,V2");
  EXPECT_FALSE(Exists(DefinitionFile::kVehicleDefinitions));
  WriteFile(GetDefinitionFilePath(DefinitionFile::kVehicleDefinitions), "C458,2,V1\r\n");
  Packet("C660,U494");
  EXPECT_FALSE(Exists(DefinitionFile::kVehicleDefinitions)) << "also when replayed";
}

TEST_F(Cache, TreeCacheReplayedInOrder) {
  DefineVehicles();
  // The loops run to trees - 1, so 2 and 199 trees are sent; the larger run checks that order and
  // number hold for a long list.
  for (const int trees : {3, 200}) {
    Packet("C323");
    for (int i = 1; i < trees; ++i) Packet("C607,4,5," + std::to_string(i) + ",1,1,2,G" + std::to_string(i) + ",g");
    Packet("C325,ignored");
    connection_->FinishPacketBatch();
    GetVehicleTables().FreeTreeLists();
    Packet("C660,U510");
    const VehicleTables& tables = GetVehicleTables();
    ASSERT_EQ(tables.TreeCount, trees - 1);
    for (int i = 1; i < trees; ++i) EXPECT_EQ(tables.Trees[static_cast<std::size_t>(i - 1)].RootId, i);
  }
}

TEST_F(Cache, ListUnchangedWithoutFiles) {
  int resets = 0;
  // A lambda that captures nothing can still reach a static. The pointer is assigned separately
  // because a static initialiser runs only once, while resets is a new variable on each run.
  static int* counter = nullptr;
  counter = &resets;
  Packets::GetPacketServices().ResetMapObjectStore = [] { ++*counter; };
  DefineVehicles();
  Packet("C660,U512");
  EXPECT_EQ(resets, 1);
  Packet("C660,U494");
  Packet("C660,U999");
  Packet("C660");
  EXPECT_EQ(GetVehicleTables().Nodes.Count(), 4) << "nothing replayed, nothing emptied";
}

TEST_F(Cache, WithoutDataFolderNothingIsTouched) {
  // Comes before DefineVehicles, so that the definitions find no folder to be cached in.
  GetPathManager().SetSessionIdentity(nullptr);
  EXPECT_TRUE(GetDefinitionFilePath(DefinitionFile::kVehicleDefinitions).empty());
  DefineVehicles();
  UpdateStamps stamps;
  EXPECT_FALSE(stamps.Save());
  EXPECT_FALSE(stamps.Load());
  Packet("C660,U494");
  // Still the three vehicles and the empty last record: a replay without a file must not empty the
  // table.
  EXPECT_EQ(GetVehicleTables().Nodes.Count(), 4);
}

}  // namespace
