#include "map/tilecachemanager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "core/hiddenwindow.h"
#include "platform/win/clock.h"
#include "net/recvbuf.h"
#include "platform/file/tempfolder.h"
#include "platform/win/lasterror.h"

namespace {

using Bytes = std::vector<BYTE>;
using TileCache::TileCacheFile;
using TileCache::TileCacheManagerPartition;

// A PNG as the check sees it: signature, one data chunk, IEND; extra bytes tell images apart.
Bytes Png(int extra) {
  Bytes b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  auto chunk = [&](const char* type, int length) {
    b.push_back(static_cast<BYTE>(length >> 24));
    b.push_back(static_cast<BYTE>(length >> 16));
    b.push_back(static_cast<BYTE>(length >> 8));
    b.push_back(static_cast<BYTE>(length));
    b.insert(b.end(), type, type + 4);
    for (int i = 0; i < length; ++i) b.push_back(static_cast<BYTE>(i + extra));
    b.insert(b.end(), 4, 0xCC);  // the CRC is not checked
  };
  chunk("IHDR", 13 + extra);
  chunk("IEND", 0);
  return b;
}

Bytes Jpeg(const char* marker) {
  Bytes b = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10};
  b.insert(b.end(), marker, marker + std::strlen(marker));
  b.insert(b.end(), 8, 0);
  return b;
}

Bytes ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void PutEntry(Bytes& index, int i, std::int32_t offset, std::int32_t size) {
  for (int k = 0; k < 4; ++k) {
    index[8 * i + k] = static_cast<BYTE>(static_cast<std::uint32_t>(offset) >> (8 * k));
    index[8 * i + 4 + k] = static_cast<BYTE>(static_cast<std::uint32_t>(size) >> (8 * k));
  }
}

ULONGLONG g_fakeTicks = 5000000;
ULONGLONG FakeTicks() { return g_fakeTicks; }

class TileCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    maps_ = temp_.Wide("Maps");
    std::filesystem::create_directories(temp_.Utf8("Maps/v2"));
    CG::SetUptimeTickSourceForTesting(&FakeTicks);
    // The clock stands still here: the path is checked at every lookup unless a test says not.
    TileCache::SetIdentityCheckInterval(0);
  }
  void TearDown() override {
    partition_.FreeFiles();
    TileCache::SetIdentityCheckInterval(TileCache::kDefaultIdentityCheckSeconds);
    CG::SetUptimeTickSourceForTesting(&GetTickCount64);
  }
  TileCacheFile* File(int z, int x, int y, bool mustExist = false) {
    return partition_.GetCacheFile(maps_.c_str(), u"v2", z, x, y, mustExist);
  }
  bool Add(int z, int x, int y, const Bytes& image) {
    TileCacheFile* file = File(z, x, y);
    return file != nullptr && file->_AddTileToCache(x, y, image.data(), static_cast<int>(image.size()), nullptr);
  }

  TempFolder temp_;
  std::u16string maps_;
  TileCacheManagerPartition partition_{};
};

TEST(TileCachePaths, BlockFileNamesAndEntries) {
  WCHAR path[MAX_PATH];
  ASSERT_GT(TileCache::MakeCacheFilePath(path, MAX_PATH, u"/m", u"v2", 7, 100, 170), 0);
  EXPECT_EQ(std::u16string(path), u"/m/v2/07_1_2.c01");
  ASSERT_GT(TileCache::MakeCacheFilePath(path, MAX_PATH, u"/m", u"v2", 12, -1, 0), 0);
  EXPECT_EQ(std::u16string(path), u"/m/v2/12_-1_0.c01");
  EXPECT_EQ(TileCache::TileIndexInFile(-1, 0), 6320);
  EXPECT_EQ(TileCache::TileIndexInFile(81, 162), 80 + 2);
  EXPECT_EQ(TileCache::BlockOf(-80), -1);
  EXPECT_EQ(TileCache::BlockOf(-81), -2);

  std::u16string longFolder(250, u'a');
  EXPECT_EQ(TileCache::MakeCacheFilePath(path, MAX_PATH, longFolder.c_str(), u"v2", 1, 0, 0), -1);
  EXPECT_EQ(path[0], 0);
}

TEST(TileCachePaths, PartitionIsTheHashOfThePath) {
  std::uint32_t h = 0;
  for (char16_t c : std::u16string(u"/m/v2/07_1_2.c01")) h = h * 101u + c;
  EXPECT_EQ(TileCacheManagerPartition::GetPath(u"/m", u"v2", 7, 100, 170), static_cast<int>(h & 31));
  // All tiles of one block share the partition.
  EXPECT_EQ(TileCacheManagerPartition::GetPath(u"/m", u"v2", 7, 80, 160),
            TileCacheManagerPartition::GetPath(u"/m", u"v2", 7, 159, 239));
}

TEST(IsValidTileImage, Cases) {
  Bytes png = Png(0);
  Bytes trailing = png;
  trailing.push_back(0);
  Bytes truncated(png.begin(), png.end() - 1);
  Bytes noIend(png.begin(), png.end() - 12);
  Bytes bigChunk = png;
  bigChunk[8] = 0xFF;  // a first chunk length far past the data
  Bytes badSignature = png;
  badSignature[1] = 'p';
  Bytes jfif = Jpeg("JFIF");
  Bytes exif = Jpeg("Exif");
  Bytes adobe = Jpeg("Adobe");
  Bytes otherJpeg = Jpeg("Other");
  Bytes exifWithoutSoi = exif;
  exifWithoutSoi[0] = 0;
  struct Case {
    const char* name;
    const Bytes* data;
    bool valid;
  } cases[] = {{"png", &png, true},          {"trailing bytes", &trailing, false}, {"truncated", &truncated, false},
               {"no IEND", &noIend, false},  {"chunk past end", &bigChunk, false}, {"signature", &badSignature, false},
               {"jfif", &jfif, true},        {"exif", &exif, true},                {"adobe", &adobe, true},
               {"other app marker", &otherJpeg, false}, {"exif without SOI", &exifWithoutSoi, false}};
  for (const Case& c : cases) EXPECT_EQ(TileCache::IsValidTileImage(c.data->data(), c.data->size()), c.valid) << c.name;
  EXPECT_FALSE(TileCache::IsValidTileImage(nullptr, 100));
  EXPECT_FALSE(TileCache::IsValidTileImage(png.data(), 9));
}

TEST_F(TileCacheTest, LayoutAfterWritesAndRewrites) {
  Bytes a = Png(1);
  Bytes b = Png(2);
  Bytes c = Png(3);
  ASSERT_TRUE(Add(7, 100, 170, a));  // entry 20 * 80 + 10
  ASSERT_TRUE(Add(7, 81, 161, b));   // entry 1 * 80 + 1
  ASSERT_TRUE(Add(7, 100, 170, c));  // a rewrite appends and re-points

  Bytes expected(TileCache::kIndexBytes, 0);
  const std::int32_t offA = TileCache::kIndexBytes;
  const std::int32_t offB = offA + static_cast<std::int32_t>(a.size());
  const std::int32_t offC = offB + static_cast<std::int32_t>(b.size());
  PutEntry(expected, 20 * 80 + 10, offC, static_cast<std::int32_t>(c.size()));
  PutEntry(expected, 81, offB, static_cast<std::int32_t>(b.size()));
  expected.insert(expected.end(), a.begin(), a.end());
  expected.insert(expected.end(), b.begin(), b.end());
  expected.insert(expected.end(), c.begin(), c.end());
  EXPECT_EQ(ReadAll(temp_.Utf8("Maps/v2/07_1_2.c01")), expected);

  RecvBuf buffer{};
  bool invalid = true;
  TileCacheFile* file = File(7, 100, 170, true);
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(file->_LoadTileFromCache(100, 170, &buffer, &invalid));
  EXPECT_FALSE(invalid);
  EXPECT_EQ(Bytes(buffer.data, buffer.data + buffer.length), c);
  EXPECT_TRUE(file->HasTile(81, 161));
  EXPECT_FALSE(file->HasTile(82, 161));
  EXPECT_FALSE(file->_LoadTileFromCache(82, 161, &buffer, &invalid));
  EXPECT_FALSE(invalid);
  buffer.Free();
}

TEST_F(TileCacheTest, InvalidOrEmptyImageChangesNothing) {
  Bytes notImage = Png(1);
  notImage.push_back(7);  // bytes after IEND
  WCHAR text[200] = {};
  TextBuilder errors{text, 200, 0, false};
  TileCacheFile* file = File(3, 1, 1);
  ASSERT_NE(file, nullptr);
  EXPECT_FALSE(file->_AddTileToCache(1, 1, notImage.data(), static_cast<int>(notImage.size()), &errors));
  EXPECT_FALSE(file->_AddTileToCache(1, 1, notImage.data(), 0, &errors));
  EXPECT_EQ(std::u16string(text), u"AddTileToCache> Tile file size is 0\r\n");
  EXPECT_FALSE(std::filesystem::exists(temp_.Utf8("Maps/v2/03_0_0.c01")));
}

TEST_F(TileCacheTest, EntryInsideTheIndexIsDeletedOnFirstRead) {
  Bytes index(TileCache::kIndexBytes, 0);
  PutEntry(index, TileCache::TileIndexInFile(4, 5), 40000, 10);
  Bytes good = Png(4);
  PutEntry(index, TileCache::TileIndexInFile(4, 6), TileCache::kIndexBytes, static_cast<std::int32_t>(good.size()));
  index.insert(index.end(), good.begin(), good.end());
  {
    std::ofstream out(temp_.Utf8("Maps/v2/09_0_0.c01"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(index.data()), static_cast<std::streamsize>(index.size()));
  }
  TileCacheFile* file = File(9, 4, 5, true);
  ASSERT_NE(file, nullptr);
  RecvBuf buffer{};
  bool invalid = false;
  EXPECT_FALSE(file->_LoadTileFromCache(4, 5, &buffer, &invalid));
  EXPECT_TRUE(invalid);
  EXPECT_EQ(buffer.length, 0);
  ASSERT_TRUE(file->DeleteTile(4, 5));
  EXPECT_FALSE(file->DeleteTile(4, 5));  // already gone

  Bytes after = ReadAll(temp_.Utf8("Maps/v2/09_0_0.c01"));
  Bytes expected = index;
  PutEntry(expected, TileCache::TileIndexInFile(4, 5), 0, 0);
  EXPECT_EQ(after, expected);  // same size: the file was not truncated
  // A fresh record reads the index from the file.
  partition_.FreeFiles();
  file = File(9, 4, 6, true);
  ASSERT_NE(file, nullptr);
  EXPECT_FALSE(file->HasTile(4, 5));
  EXPECT_TRUE(file->_LoadTileFromCache(4, 6, &buffer, &invalid));
  buffer.Free();
}

TEST_F(TileCacheTest, EntryPastTheEndOfTheFileIsInvalid) {
  Bytes index(TileCache::kIndexBytes, 0);
  PutEntry(index, 0, TileCache::kIndexBytes, 500);
  std::ofstream(temp_.Utf8("Maps/v2/02_0_0.c01"), std::ios::binary)
      .write(reinterpret_cast<const char*>(index.data()), static_cast<std::streamsize>(index.size()));
  RecvBuf buffer{};
  bool invalid = false;
  TileCacheFile* file = File(2, 0, 0, true);
  ASSERT_NE(file, nullptr);
  EXPECT_FALSE(file->_LoadTileFromCache(0, 0, &buffer, &invalid));
  EXPECT_TRUE(invalid);
  buffer.Free();
}

TEST_F(TileCacheTest, CorruptSizeIsRefusedBeforeAnyAllocation) {
  // A size near 2 GiB in a small file: the range is checked against the file, nothing reserved.
  Bytes index(TileCache::kIndexBytes, 0);
  PutEntry(index, 0, TileCache::kIndexBytes, 0x7FFFFF00);
  PutEntry(index, 1, 0x7FFFFF00, 16);
  std::ofstream(temp_.Utf8("Maps/v2/02_0_0.c01"), std::ios::binary)
      .write(reinterpret_cast<const char*>(index.data()), static_cast<std::streamsize>(index.size()));
  TileCacheFile* file = File(2, 0, 0, true);
  ASSERT_NE(file, nullptr);
  for (int y : {0, 1}) {
    RecvBuf buffer{};
    bool invalid = false;
    EXPECT_FALSE(file->_LoadTileFromCache(0, y, &buffer, &invalid));
    EXPECT_TRUE(invalid);
    EXPECT_EQ(buffer.capacity, 0) << y;
    EXPECT_EQ(buffer.data, nullptr) << y;
    buffer.Free();
  }
  // The same through a path (no reader kept open).
  RecvBuf buffer{};
  EXPECT_FALSE(buffer.AppendFileRange(temp_.Wide("Maps/v2/02_0_0.c01").c_str(), TileCache::kIndexBytes, 0x7FFFFF00));
  EXPECT_EQ(buffer.capacity, 0);
  buffer.Free();
}

TEST_F(TileCacheTest, ShortIndexReadsAsEmptyAndIsRebuiltOnWrite) {
  std::ofstream(temp_.Utf8("Maps/v2/05_0_0.c01"), std::ios::binary) << "garbage";
  TileCacheFile* file = File(5, 3, 3, true);
  ASSERT_NE(file, nullptr);
  EXPECT_FALSE(file->HasTile(0, 0));
  Bytes a = Png(5);
  ASSERT_TRUE(file->_AddTileToCache(3, 3, a.data(), static_cast<int>(a.size()), nullptr));
  Bytes content = ReadAll(temp_.Utf8("Maps/v2/05_0_0.c01"));
  ASSERT_EQ(content.size(), TileCache::kIndexBytes + a.size());
  EXPECT_TRUE(file->HasTile(3, 3));
  EXPECT_FALSE(file->HasTile(0, 0));
}

TEST_F(TileCacheTest, MissingFolderFailsAndCreatesNothing) {
  TileCacheFile* file = partition_.GetCacheFile(maps_.c_str(), u"absent", 4, 0, 0, false);
  ASSERT_NE(file, nullptr);
  Bytes a = Png(1);
  WCHAR text[200] = {};
  TextBuilder errors{text, 200, 0, false};
  EXPECT_FALSE(file->_AddTileToCache(0, 0, a.data(), static_cast<int>(a.size()), &errors));
  EXPECT_EQ(std::u16string(text), u"AddTileToCache> Unable to open file\r\n");
  EXPECT_EQ(partition_.GetCacheFile(maps_.c_str(), u"absent", 4, 0, 0, true), nullptr);
}

TEST_F(TileCacheTest, FileThatCannotTakeAnotherOffsetIsDeletedWhole) {
  const std::string path = temp_.Utf8("Maps/v2/06_0_0.c01");
  std::ofstream(path, std::ios::binary) << "x";
  std::filesystem::resize_file(path, 0x7FFFFFF0u);  // sparse
  Bytes a = Png(1);
  EXPECT_FALSE(Add(6, 0, 0, a));
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_TRUE(Add(6, 0, 0, a));  // a new file starts again
}

TEST_F(TileCacheTest, DeleteTileNeverCreatesTheFile) {
  TileCacheFile* file = File(8, 0, 0);
  ASSERT_NE(file, nullptr);
  Bytes a = Png(1);
  ASSERT_TRUE(file->_AddTileToCache(0, 0, a.data(), static_cast<int>(a.size()), nullptr));
  ASSERT_TRUE(file->HasTile(0, 0));
  std::filesystem::remove(temp_.Utf8("Maps/v2/08_0_0.c01"));
  EXPECT_FALSE(file->DeleteTile(0, 0));  // the index in memory still had it; the file is gone
  EXPECT_FALSE(std::filesystem::exists(temp_.Utf8("Maps/v2/08_0_0.c01")));
}

TEST_F(TileCacheTest, RecordReuseTakesTheLeastRecentlyUsed) {
  // 32 files, each known to the partition; file k was read at tick 1000 * k.
  Bytes a = Png(1);
  std::vector<TileCacheFile*> records;
  for (int k = 0; k < 32; ++k) {
    g_fakeTicks = 5000000 + 1000 * k;
    ASSERT_TRUE(Add(10, 80 * k, 0, a));
    TileCacheFile* again = File(10, 80 * k, 0, true);
    records.push_back(again);
  }
  g_fakeTicks = 6000000;
  // Reading file 0 again makes file 1 the least recently used.
  RecvBuf buffer{};
  bool invalid = false;
  ASSERT_TRUE(records[0]->_LoadTileFromCache(0, 0, &buffer, &invalid));
  buffer.Free();
  TileCacheFile* reused = File(11, 0, 0);
  EXPECT_EQ(reused, records[1]);
  EXPECT_EQ(reused->lastUse, 0);  // only written to: the first to go next time
  EXPECT_EQ(reused->zoom, 11);
  EXPECT_FALSE(reused->headerLoaded);
  TileCacheFile* next = File(12, 0, 0);
  EXPECT_EQ(next, records[1]);
}

TEST_F(TileCacheTest, ReuseAcrossTheTickWrapCountsTheWrap) {
  Bytes a = Png(1);
  std::vector<TileCacheFile*> records;
  for (int k = 0; k < 32; ++k) {
        records.push_back(File(10, 80 * k, 0));
    records.back()->lastUse = 4294900.0 + k;
  }
  records[5]->lastUse = 10.0;
  g_fakeTicks = 20000;  // 20 s: every other record's lastUse lies "in the future"
  // Ages across the wrap are about 87 s - k; record 5's is 10 s, so record 0 is the oldest.
  EXPECT_EQ(File(13, 0, 0), records[0]);
}

TEST_F(TileCacheTest, DeleteAllFilesForgetsTheFolderAndRemovesItsBlockFiles) {
  Bytes a = Png(1);
  ASSERT_TRUE(Add(3, 0, 0, a));
  ASSERT_TRUE(Add(4, 0, 0, a));
  std::ofstream(temp_.Utf8("Maps/v2/keep.txt")) << "x";
  std::filesystem::create_directories(temp_.Utf8("Maps/other"));
  TileCacheFile* other = partition_.GetCacheFile(maps_.c_str(), u"other", 3, 0, 0, false);
  ASSERT_TRUE(other->_AddTileToCache(0, 0, a.data(), static_cast<int>(a.size()), nullptr));

  partition_.DeleteAllFiles(temp_.Wide("Maps/v2").c_str());
  EXPECT_FALSE(std::filesystem::exists(temp_.Utf8("Maps/v2/03_0_0.c01")));
  EXPECT_FALSE(std::filesystem::exists(temp_.Utf8("Maps/v2/04_0_0.c01")));
  EXPECT_TRUE(std::filesystem::exists(temp_.Utf8("Maps/v2/keep.txt")));
  EXPECT_TRUE(std::filesystem::exists(temp_.Utf8("Maps/other/03_0_0.c01")));
  int known = 0;
  for (TileCacheFile* file : partition_.files) known += file != nullptr;
  EXPECT_EQ(known, 1);
  EXPECT_EQ(File(3, 0, 0, true), nullptr);
}

// Reads one tile through a lookup that checks the file exists, as the painter does.
struct ReadResult {
  bool found;  // the lookup gave a record
  bool read;
  bool invalid;
  Bytes image;
};

ReadResult ReadThroughLookup(TileCacheManagerPartition& partition, const std::u16string& maps, int z, int x, int y) {
  ReadResult result{};
  TileCacheFile* file = partition.GetCacheFile(maps.c_str(), u"v2", z, x, y, true);
  result.found = file != nullptr;
  if (file == nullptr) return result;
  RecvBuf buffer{};
  result.read = file->_LoadTileFromCache(x, y, &buffer, &result.invalid);
  if (result.read) result.image.assign(buffer.data, buffer.data + buffer.length);
  buffer.Free();
  return result;
}

TEST_F(TileCacheTest, FileReplacedWhileOpenIsReadAfresh) {
  Bytes a = Png(1);
  Bytes b = Png(2);
  ASSERT_TRUE(Add(7, 0, 0, a));
  ASSERT_TRUE(ReadThroughLookup(partition_, maps_, 7, 0, 0).read);
  ASSERT_TRUE(File(7, 0, 0, true)->reader.IsOpen());

  // Another file takes the path: tile (1, 1) only, where the old index had (0, 0).
  Bytes index(TileCache::kIndexBytes, 0);
  PutEntry(index, TileCache::TileIndexInFile(1, 1), TileCache::kIndexBytes, static_cast<std::int32_t>(b.size()));
  index.insert(index.end(), b.begin(), b.end());
  std::ofstream(temp_.Utf8("Maps/v2/other"), std::ios::binary)
      .write(reinterpret_cast<const char*>(index.data()), static_cast<std::streamsize>(index.size()));
  std::filesystem::rename(temp_.Utf8("Maps/v2/other"), temp_.Utf8("Maps/v2/07_0_0.c01"));

  ReadResult old = ReadThroughLookup(partition_, maps_, 7, 0, 0);
  EXPECT_TRUE(old.found);
  EXPECT_FALSE(old.read);
  EXPECT_FALSE(old.invalid);  // no such tile in the new index, nothing to delete
  EXPECT_EQ(ReadThroughLookup(partition_, maps_, 7, 1, 1).image, b);
  EXPECT_EQ(ReadAll(temp_.Utf8("Maps/v2/07_0_0.c01")), index);
}

TEST_F(TileCacheTest, FileDeletedWhileOpenIsGoneAndMadeAgainOnWrite) {
  Bytes a = Png(1);
  Bytes b = Png(2);
  ASSERT_TRUE(Add(7, 0, 0, a));
  ASSERT_TRUE(ReadThroughLookup(partition_, maps_, 7, 0, 0).read);
  std::filesystem::remove(temp_.Utf8("Maps/v2/07_0_0.c01"));
  EXPECT_FALSE(ReadThroughLookup(partition_, maps_, 7, 0, 0).found);

  // The writer makes a new file; the record's reader was on the deleted one.
  ASSERT_TRUE(Add(7, 1, 1, b));
  EXPECT_EQ(ReadThroughLookup(partition_, maps_, 7, 1, 1).image, b);
  ReadResult old = ReadThroughLookup(partition_, maps_, 7, 0, 0);
  EXPECT_FALSE(old.read);
  EXPECT_FALSE(old.invalid);
}

// Between identity checks the open reader is trusted: a file replaced or deleted under it is read
// as it was until the interval has passed, then the path is looked at again.
TEST_F(TileCacheTest, AFileChangedUnderTheReaderIsNoticedOnceTheCheckIntervalHasPassed) {
  TileCache::SetIdentityCheckInterval(2.0);
  const Bytes a = Png(1);
  const Bytes b = Png(2);
  const std::string path = temp_.Utf8("Maps/v2/07_0_0.c01");
  for (const bool deleted : {false, true}) {
    SCOPED_TRACE(deleted ? "deleted" : "replaced");
    std::filesystem::remove(path);
    partition_.FreeFiles();
    g_fakeTicks = 5000000;
    ASSERT_TRUE(Add(7, 0, 0, a));
    ASSERT_EQ(ReadThroughLookup(partition_, maps_, 7, 0, 0).image, a);
    std::filesystem::remove(path);
    if (!deleted) {
      Bytes other(TileCache::kIndexBytes, 0);
      PutEntry(other, TileCache::TileIndexInFile(0, 0), TileCache::kIndexBytes, static_cast<std::int32_t>(b.size()));
      other.insert(other.end(), b.begin(), b.end());
      std::ofstream(path, std::ios::binary)
          .write(reinterpret_cast<const char*>(other.data()), static_cast<std::streamsize>(other.size()));
    }
    g_fakeTicks += 1999;
    EXPECT_EQ(ReadThroughLookup(partition_, maps_, 7, 0, 0).image, a) << "within the interval";
    g_fakeTicks += 1;
    const ReadResult after = ReadThroughLookup(partition_, maps_, 7, 0, 0);
    EXPECT_EQ(after.found, !deleted);
    EXPECT_EQ(after.image, deleted ? Bytes{} : b);
  }
}

// A bad tile read between identity checks is dropped from the file it was read from only: a file
// that took the path since keeps its entry, and the record reads that file afresh.
TEST_F(TileCacheTest, ABadTileOfAReplacedFileLeavesTheNewFilesEntry) {
  TileCache::SetIdentityCheckInterval(60.0);
  const Bytes a = Png(1);
  const Bytes b = Png(2);
  ASSERT_TRUE(Add(7, 0, 0, a));
  ASSERT_EQ(ReadThroughLookup(partition_, maps_, 7, 0, 0).image, a);
  Bytes other(TileCache::kIndexBytes, 0);
  PutEntry(other, TileCache::TileIndexInFile(0, 0), TileCache::kIndexBytes, static_cast<std::int32_t>(b.size()));
  other.insert(other.end(), b.begin(), b.end());
  const std::string path = temp_.Utf8("Maps/v2/07_0_0.c01");
  std::ofstream(temp_.Utf8("Maps/v2/other"), std::ios::binary)
      .write(reinterpret_cast<const char*>(other.data()), static_cast<std::streamsize>(other.size()));
  std::filesystem::rename(temp_.Utf8("Maps/v2/other"), path);

  EXPECT_FALSE(File(7, 0, 0, true)->DeleteTile(0, 0));
  EXPECT_EQ(ReadAll(path), other);
  EXPECT_EQ(ReadThroughLookup(partition_, maps_, 7, 0, 0).image, b);
}

// Our own write is read at once, whatever the interval: it goes through the path, and a reader
// on a file no longer there is dropped by it.
TEST_F(TileCacheTest, OwnWritesAreReadAtOnceBetweenChecks) {
  TileCache::SetIdentityCheckInterval(60.0);
  const Bytes a = Png(1);
  const Bytes b = Png(2);
  ASSERT_TRUE(Add(7, 0, 0, a));
  ASSERT_EQ(ReadThroughLookup(partition_, maps_, 7, 0, 0).image, a);
  ASSERT_TRUE(Add(7, 0, 1, b));
  EXPECT_EQ(ReadThroughLookup(partition_, maps_, 7, 0, 1).image, b) << "appended to the open file";
  std::filesystem::remove(temp_.Utf8("Maps/v2/07_0_0.c01"));
  ASSERT_TRUE(Add(7, 1, 1, b));
  EXPECT_EQ(ReadThroughLookup(partition_, maps_, 7, 1, 1).image, b) << "written to a new file at the path";
  const ReadResult old = ReadThroughLookup(partition_, maps_, 7, 0, 0);
  EXPECT_FALSE(old.read) << "the deleted file's tiles are gone with it";
  EXPECT_FALSE(old.invalid);
}

// A read uses the size the last lookup saw; a tile written after it lies beyond that size and
// must still be read.
TEST_F(TileCacheTest, TileAddedAfterTheLookupIsReadThroughTheOpenReader) {
  Bytes a = Png(1);
  Bytes b = Png(2);
  ASSERT_TRUE(Add(7, 0, 0, a));
  ASSERT_TRUE(ReadThroughLookup(partition_, maps_, 7, 0, 0).read);
  TileCacheFile* file = File(7, 0, 0, true);
  ASSERT_TRUE(file->reader.IsOpen());

  ASSERT_TRUE(file->_AddTileToCache(0, 1, b.data(), static_cast<int>(b.size()), nullptr));
  ASSERT_TRUE(file->reader.IsOpen());
  RecvBuf buffer{};
  bool invalid = false;
  EXPECT_TRUE(file->_LoadTileFromCache(0, 1, &buffer, &invalid));
  EXPECT_FALSE(invalid);
  EXPECT_EQ(Bytes(buffer.data, buffer.data + buffer.length), b);
  buffer.Free();
  EXPECT_EQ(ReadThroughLookup(partition_, maps_, 7, 0, 0).image, a);
}

TEST_F(TileCacheTest, FileCutShortWhileOpenGivesAnInvalidTile) {
  Bytes a = Png(1);
  Bytes b = Png(2);
  ASSERT_TRUE(Add(7, 0, 0, a));
  ASSERT_TRUE(Add(7, 0, 1, b));
  ASSERT_TRUE(ReadThroughLookup(partition_, maps_, 7, 0, 1).read);
  std::filesystem::resize_file(temp_.Utf8("Maps/v2/07_0_0.c01"), TileCache::kIndexBytes + a.size() + 3);

  ReadResult cut = ReadThroughLookup(partition_, maps_, 7, 0, 1);
  EXPECT_FALSE(cut.read);
  EXPECT_TRUE(cut.invalid);
  EXPECT_EQ(ReadThroughLookup(partition_, maps_, 7, 0, 0).image, a);
}

// Tiles inside the size the last check saw are copied out of the mapped file; a file cut shorter
// under the mapping (by someone else, between two checks) gives an invalid tile, not a fault.
TEST_F(TileCacheTest, AFileCutShorterUnderItsMappingGivesAnInvalidTile) {
  if (!platform::MappedView::kAvailable) GTEST_SKIP() << "no views in this build";
  TileCache::SetIdentityCheckInterval(60.0);
  const Bytes a = Png(1);
  const Bytes big = Png(20000);  // several pages
  ASSERT_TRUE(Add(7, 0, 0, a));
  ASSERT_TRUE(Add(7, 0, 1, big));
  ASSERT_EQ(ReadThroughLookup(partition_, maps_, 7, 0, 1).image, big);
  TileCacheFile* file = File(7, 0, 0, true);
  ASSERT_TRUE(file->view.IsMapped());
  EXPECT_EQ(file->view.Length(), TileCache::kIndexBytes + a.size() + big.size());
  EXPECT_EQ(ReadThroughLookup(partition_, maps_, 7, 0, 0).image, a);

  std::filesystem::resize_file(temp_.Utf8("Maps/v2/07_0_0.c01"), TileCache::kIndexBytes + a.size() + 10);
  const ReadResult cut = ReadThroughLookup(partition_, maps_, 7, 0, 1);
  EXPECT_FALSE(cut.read);
  EXPECT_TRUE(cut.invalid);
  EXPECT_FALSE(file->view.IsMapped());
  EXPECT_EQ(ReadThroughLookup(partition_, maps_, 7, 0, 0).image, a) << "read from the file";

  // The next check maps what is left.
  TileCache::SetIdentityCheckInterval(0);
  EXPECT_EQ(ReadThroughLookup(partition_, maps_, 7, 0, 0).image, a);
  EXPECT_EQ(file->view.Length(), TileCache::kIndexBytes + a.size() + 10);
}

TEST_F(TileCacheTest, ReadersPerPartitionAreBoundedAndReopenedWhenNeeded) {
  Bytes a = Png(1);
  constexpr int kFiles = TileCache::kReadersPerPartition + 2;
  for (int k = 0; k < kFiles; ++k) {
    g_fakeTicks = 5000000 + 1000 * k;
    ASSERT_TRUE(Add(10, 80 * k, 0, a));
    ASSERT_TRUE(ReadThroughLookup(partition_, maps_, 10, 80 * k, 0).read);
  }
  auto openReaders = [this] {
    int open = 0;
    for (TileCacheFile* file : partition_.files) open += file != nullptr && file->reader.IsOpen();
    return open;
  };
  EXPECT_EQ(openReaders(), TileCache::kReadersPerPartition);
  EXPECT_FALSE(File(10, 0, 0)->reader.IsOpen());  // the least recently read went first
  g_fakeTicks = 6000000;
  EXPECT_EQ(ReadThroughLookup(partition_, maps_, 10, 0, 0).image, a);
  EXPECT_TRUE(File(10, 0, 0)->reader.IsOpen());
  EXPECT_EQ(openReaders(), TileCache::kReadersPerPartition);
}

// Another process using the same data folder: its writer holds the cache file while this one
// tries to write into it.
TEST_F(TileCacheTest, SecondProcessWritingTheSameFileIsExcludedAndRetried) {
  const Bytes first = Png(1);
  ASSERT_TRUE(Add(10, 0, 0, first));
  const std::u16string path = temp_.Wide("Maps/v2/10_0_0.c01");
  int ready[2];
  int release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    close(release[1]);
    TileCache::FileApi writer;
    const char opened = writer.CreateOpen(path.c_str(), platform::FileAccess::ReadWrite,
                                          platform::FileDisposition::OpenAlways, u"other process")
                            ? 1
                            : 0;
    char c = 0;
    if (write(ready[1], &opened, 1) != 1 || read(release[0], &c, 1) != 1) _exit(2);
    usleep(60 * 1000);  // released while the other process is in its retries
    writer.Close();
    _exit(0);
  }
  close(ready[1]);
  close(release[0]);
  char opened = 0;
  ASSERT_EQ(read(ready[0], &opened, 1), 1);
  ASSERT_EQ(opened, 1);

  // Held for longer than the six attempts: the write fails, and the file the other process
  // holds open is not deleted under it.
  EXPECT_FALSE(Add(10, 1, 0, Png(2)));
  EXPECT_TRUE(platform::PathExists(path.c_str()));
  EXPECT_EQ(ReadThroughLookup(partition_, maps_, 10, 0, 0).image, first);

  // Released during the retries: the write goes through.
  const char go = 1;
  ASSERT_EQ(write(release[1], &go, 1), 1);
  EXPECT_TRUE(Add(10, 1, 0, Png(2)));
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  close(ready[0]);
  close(release[1]);
  EXPECT_EQ(ReadThroughLookup(partition_, maps_, 10, 1, 0).image, Png(2));
  EXPECT_EQ(ReadThroughLookup(partition_, maps_, 10, 0, 0).image, first);

  // Within one process the writer's open excludes a second writer the same way.
  TileCache::FileApi holder;
  ASSERT_TRUE(holder.CreateOpen(path.c_str(), platform::FileAccess::ReadWrite, platform::FileDisposition::OpenAlways,
                                u"holder"));
  TileCache::FileApi second;
  EXPECT_FALSE(second.CreateOpen(path.c_str(), platform::FileAccess::ReadWrite, platform::FileDisposition::OpenAlways,
                                 u"second"));
  EXPECT_EQ(second.LastError(), ERROR_SHARING_VIOLATION);
  TileCache::FileApi reader;
  EXPECT_TRUE(reader.CreateOpen(path.c_str(), platform::FileAccess::Read, platform::FileDisposition::OpenExisting,
                                u"reader"));
}

TEST(RecvBufFileRange, AppendsBehindTheContentOrChangesNothing) {
  TempFolder temp;
  std::ofstream(temp.Utf8("f"), std::ios::binary) << "0123456789";
  RecvBuf buffer{};
  ASSERT_TRUE(buffer.Append("ab", 2));
  ASSERT_TRUE(buffer.AppendFileRange(temp.Wide("f").c_str(), 3, 4));
  EXPECT_STREQ(buffer.data, "ab3456");
  EXPECT_FALSE(buffer.AppendFileRange(temp.Wide("f").c_str(), 8, 3));
  EXPECT_FALSE(buffer.AppendFileRange(temp.Wide("missing").c_str(), 0, 1));
  EXPECT_STREQ(buffer.data, "ab3456");
  // From a file already open: the same rules.
  platform::File open;
  ASSERT_TRUE(open.Open(temp.Wide("f").c_str(), platform::FileAccess::Read, platform::FileDisposition::OpenExisting));
  ASSERT_TRUE(buffer.AppendFileRange(open, u"f", 0, 2));
  EXPECT_FALSE(buffer.AppendFileRange(open, u"f", 9, 2));
  EXPECT_STREQ(buffer.data, "ab345601");
  buffer.Free();
}

// A size the caller saw the file at only spares the size query: a range beyond it is still
// checked against the file, and a file cut below it reads short; a failure changes nothing.
TEST(RecvBufFileRange, AKnownSizeGivesWhatTheFileHolds) {
  struct Case {
    long long offset;
    int count;
    std::uint64_t knownSize;
    const char* expected;  // null: the append fails
  };
  const Case cases[] = {
      {0, 4, 10, "0123"},  // inside the known size
      {6, 4, 10, "6789"},  // up to its end
      {6, 4, 8, "6789"},   // beyond a stale known size, inside the file
      {8, 3, 8, nullptr},  // beyond both
      {8, 4, 20, nullptr}, // the file is shorter than the size once seen
      {0, 0, 10, ""},
  };
  TempFolder temp;
  std::ofstream(temp.Utf8("f"), std::ios::binary) << "0123456789";
  platform::File open;
  ASSERT_TRUE(open.Open(temp.Wide("f").c_str(), platform::FileAccess::Read, platform::FileDisposition::OpenExisting));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.offset << "+" << c.count << " known " << c.knownSize);
    RecvBuf buffer{};
    ASSERT_TRUE(buffer.Append("ab", 2));
    EXPECT_EQ(buffer.AppendFileRange(open, u"f", c.offset, c.count, c.knownSize), c.expected != nullptr);
    EXPECT_EQ(std::string(buffer.data, static_cast<std::size_t>(buffer.length)),
              std::string("ab") + (c.expected != nullptr ? c.expected : ""));
    EXPECT_EQ(buffer.data[buffer.length], 0);
    buffer.Free();
  }
}

}  // namespace
