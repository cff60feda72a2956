// Tile cache: random tile reads and writes through the ".c01" block files against the same tiles
// in two peers: an SQLite table keyed by (z, x, y) tuned for reads (WAL, a 64 MB page cache, the
// database mapped), and one file per tile (z/x/y.png). All in a temporary folder, without syncing
// to disk; every store holds every tile before the runs, and each store's reads land in a receive
// buffer reused as the decoder's input. Prints the rates and the ratios tile_vs_sqlite and
// tile_vs_files (our reads a second over the peer's) and tile_write_vs_sqlite.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "map/tilecachemanager.h"
#include "net/recvbuf.h"
#include "platform/win/codepage.h"
#include "bench/support/ratioreporter.h"

namespace {

// Compares three stores that hold the same generated tiles. One Fixture, made on first use by
// Shared, creates the folder, fills every store and is then used by all five benchmarks; it
// removes the folder when the program ends. The write benchmarks go through the tiles in order and
// so overwrite what is already stored, while the read benchmarks pick tiles at random from the
// same seed. Each reports tiles/s through Rate, and main divides the medians.
constexpr int kZoom = 14;
constexpr int kTiles = 4000;   // over several block files
constexpr int kSpan = 200;     // tiles come from a 200 x 200 area (3 x 3 block files)

// A PNG frame around random bytes: what the cache's image check accepts, sized like a tile.
std::vector<BYTE> FakeTile(std::mt19937& random) {
  // Gives 8,000 to 19,999 bytes; the frame adds 32, so a tile has 8,032 to 20,031.
  const int payload = 8000 + static_cast<int>(random() % 12000);
  std::vector<BYTE> b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  // Appends the highest byte first, as PNG stores its numbers: 8000 becomes 00 00 1F 40.
  auto be = [&b](std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<BYTE>(v >> s));
  };
  be(static_cast<std::uint32_t>(payload));
  b.insert(b.end(), {'I', 'D', 'A', 'T'});
  for (int i = 0; i < payload; ++i) b.push_back(static_cast<BYTE>(random()));
  // The first zero stands where the checksum of IDAT belongs, the second is the length of the
  // empty IEND chunk. With no IHDR and no computed checksum, these tiles are for storing, not for
  // decoding.
  be(0);
  be(0);
  b.insert(b.end(), {'I', 'E', 'N', 'D'});
  be(0xAE426082u);
  return b;
}

struct Tile {
  int x, y;
  std::vector<BYTE> data;
};

// Owns the folder, the database and its two statements. The tiles stay unchanged after the
// constructor, which lets the statements point into their data.
struct Fixture {
  std::string root;
  std::u16string maps;
  std::vector<Tile> tiles;
  sqlite3* db = nullptr;
  sqlite3_stmt* insert = nullptr;
  sqlite3_stmt* select = nullptr;
  bool filled = true;

  Fixture() {
    std::string pattern = (std::filesystem::temp_directory_path() / "drovikan-bench-XXXXXX").string();
    root = mkdtemp(pattern.data());
    std::filesystem::create_directories(root + "/Maps/v1");
    maps = FromUtf8(root + "/Maps");
    std::mt19937 random(5);
    for (int i = 0; i < kTiles; ++i) {
      // Braces evaluate from left to right, so the fixed seed gives the same x, y and bytes in
      // each run. Two tiles can draw the same position; the later one then replaces the earlier in
      // the table and the files, and the reads check for success, not content.
      tiles.push_back(Tile{static_cast<int>(random() % kSpan), static_cast<int>(random() % kSpan), FakeTile(random)});
    }
    sqlite3_open((root + "/tiles.db").c_str(), &db);
    // A negative cache_size counts KiB, so 65,536 of them make 64 MiB. The mapping of 256 MiB is
    // larger than all tiles together, at most about 80 MB. The table must exist before the
    // statements below are prepared.
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=OFF; PRAGMA cache_size=-65536;"
                 "PRAGMA mmap_size=268435456;"
                 "CREATE TABLE tiles (z INTEGER, x INTEGER, y INTEGER, data BLOB, PRIMARY KEY (z, x, y));",
                 nullptr, nullptr, nullptr);
    // Prepared once and reused, so parsing SQL is not part of the measured time. If preparing
    // fails, the statement stays null, its step fails, and WriteSqlite or ReadSqlite reports that.
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO tiles (z, x, y, data) VALUES (?, ?, ?, ?)", -1, &insert, nullptr);
    sqlite3_prepare_v2(db, "SELECT data FROM tiles WHERE z = ? AND x = ? AND y = ?", -1, &select, nullptr);
    // Makes a folder for every possible x in advance, so WriteFile only has to open the file.
    for (int x = 0; x < kSpan; ++x) std::filesystem::create_directories(root + "/files/" + std::to_string(x));
    // filled stands last, so an earlier failure stays recorded without stopping the writes of
    // later tiles.
    for (const Tile& t : tiles) filled = WriteC01(t) && WriteSqlite(t) && WriteFile(t) && filled;
  }
  ~Fixture() {
    // SQLite refuses to close a database that still has open statements, so they are finalized
    // first. The folder goes last, after the database and the cache files are closed.
    sqlite3_finalize(insert);
    sqlite3_finalize(select);
    sqlite3_close(db);
    for (int i = 0; i < TileCache::kPartitionCount; ++i) TileCache::GetPartition(i).FreeFiles();
    std::filesystem::remove_all(root);
  }

  bool WriteC01(const Tile& t) {
    TileCache::TileCacheManagerPartition& p =
        TileCache::GetPartition(TileCache::TileCacheManagerPartition::GetPath(maps.c_str(), u"v1", kZoom, t.x, t.y));
    // The lock is held until the return, so it covers both finding the file and writing through
    // the pointer.
    WriteLockScope hold(&p.lock, u"bench");
    TileCache::TileCacheFile* file = p.GetCacheFile(maps.c_str(), u"v1", kZoom, t.x, t.y, false);
    return file != nullptr && file->_AddTileToCache(t.x, t.y, t.data.data(), static_cast<int>(t.data.size()), nullptr);
  }
  long long ReadC01(const Tile& t, RecvBuf* buffer) {
    TileCache::TileCacheManagerPartition& p =
        TileCache::GetPartition(TileCache::TileCacheManagerPartition::GetPath(maps.c_str(), u"v1", kZoom, t.x, t.y));
    // Reading takes the write lock as well, and its cost is part of the measured read.
    WriteLockScope hold(&p.lock, u"bench");
    TileCache::TileCacheFile* file = p.GetCacheFile(maps.c_str(), u"v1", kZoom, t.x, t.y, true);
    bool invalid = false;
    if (file == nullptr || !file->_LoadTileFromCache(t.x, t.y, buffer, &invalid)) return -1;
    return buffer->length;
  }
  bool WriteSqlite(const Tile& t) {
    // A statement that has been stepped must be reset before SQLite accepts new values for it.
    sqlite3_reset(insert);
    sqlite3_bind_int(insert, 1, kZoom);
    sqlite3_bind_int(insert, 2, t.x);
    sqlite3_bind_int(insert, 3, t.y);
    // SQLITE_STATIC makes SQLite use the tile's bytes without copying them, so they must stay in
    // place while bound; the tiles vector ensures that.
    sqlite3_bind_blob(insert, 4, t.data.data(), static_cast<int>(t.data.size()), SQLITE_STATIC);
    return sqlite3_step(insert) == SQLITE_DONE;
  }
  std::string FilePath(const Tile& t) const {
    return root + "/files/" + std::to_string(t.x) + "/" + std::to_string(t.y) + ".png";
  }
  bool WriteFile(const Tile& t) {
    const std::string path = FilePath(t);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    // A write that stores only part of the tile counts as a failure.
    const bool ok = ::write(fd, t.data.data(), t.data.size()) == static_cast<ssize_t>(t.data.size());
    // close comes first in the condition, so the descriptor is released even when the write
    // failed.
    return ::close(fd) == 0 && ok;
  }
  // The peer's path is made in place, as a tuned reader would: no allocation per read.
  long long ReadFile(const Tile& t, RecvBuf* buffer) {
    char path[512];
    char* const limit = path + sizeof path - 32;  // room for the separators and ".png"
    // Copies at most 448 characters of root, which leaves room for the rest. For x 12 and y 7 the
    // result is root followed by /files/12/7.png, and it must match what FilePath builds.
    char* end = path + root.copy(path, sizeof path - 64);
    end = std::copy_n("/files/", 7, end);
    end = std::to_chars(end, limit, t.x).ptr;
    *end++ = '/';
    end = std::to_chars(end, limit, t.y).ptr;
    // Five bytes: the four characters and the closing zero that open needs.
    std::memcpy(end, ".png", 5);
    const int fd = ::open(path, O_RDONLY);
    if (fd < 0) return -1;
    struct stat status {};
    long long size = -1;
    // Emptied first, so a failed read does not leave the length of the tile before it.
    buffer->length = 0;
    if (::fstat(fd, &status) == 0 && buffer->Reserve(static_cast<int>(status.st_size)) &&
        ::read(fd, buffer->data, static_cast<std::size_t>(status.st_size)) == status.st_size) {
      size = status.st_size;
      buffer->length = static_cast<int>(size);
      buffer->data[size] = 0;
    }
    ::close(fd);
    return size;
  }
  long long ReadSqlite(const Tile& t, RecvBuf* buffer) {
    sqlite3_reset(select);
    sqlite3_bind_int(select, 1, kZoom);
    sqlite3_bind_int(select, 2, t.x);
    sqlite3_bind_int(select, 3, t.y);
    // Stepping to a row means the tile was found; a missing tile gives SQLITE_DONE and so -1.
    if (sqlite3_step(select) != SQLITE_ROW) return -1;
    const int size = sqlite3_column_bytes(select, 0);
    buffer->length = 0;
    // SQLite's pointer is valid only until the statement is stepped or reset again, so the bytes
    // are taken over here. Result columns count from 0, while the bound values above count from 1.
    if (!buffer->Append(sqlite3_column_blob(select, 0), size)) return -1;
    return size;
  }
};

Fixture& Shared(benchmark::State& state) {
  // The first benchmark to call this builds the fixture before its own loop, so filling the stores
  // is never measured.
  static Fixture fixture;
  if (!fixture.filled) state.SkipWithError("the stores could not be filled");
  return fixture;
}

void Rate(benchmark::State& state, long long count) {
  state.counters["tiles/s"] = benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsRate);
}

void BM_C01Write(benchmark::State& state) {
  Fixture& f = Shared(state);
  std::size_t i = 0;
  long long count = 0;
  for (auto _ : state) {
    if (!f.WriteC01(f.tiles[i++ % f.tiles.size()])) state.SkipWithError("write failed");
    ++count;
  }
  Rate(state, count);
}
// The fixed count writes each tile once per run and gives both write benchmarks equal work. It
// also becomes part of the benchmark's name, which main looks up.
BENCHMARK(BM_C01Write)->Iterations(kTiles);

void BM_SqliteWrite(benchmark::State& state) {
  Fixture& f = Shared(state);
  std::size_t i = 0;
  long long count = 0;
  for (auto _ : state) {
    if (!f.WriteSqlite(f.tiles[i++ % f.tiles.size()])) state.SkipWithError("insert failed");
    ++count;
  }
  Rate(state, count);
}
BENCHMARK(BM_SqliteWrite)->Iterations(kTiles);

void BM_C01Read(benchmark::State& state) {
  Fixture& f = Shared(state);
  // The same seed in all three read benchmarks makes them ask for the same tiles in the same
  // order.
  std::mt19937 random(9);
  RecvBuf buffer{};
  long long count = 0;
  for (auto _ : state) {
    if (f.ReadC01(f.tiles[random() % f.tiles.size()], &buffer) < 0) state.SkipWithError("read failed");
    ++count;
  }
  // The buffer serves all reads of the run and is released only here.
  buffer.Free();
  Rate(state, count);
}
BENCHMARK(BM_C01Read);

void BM_SqliteRead(benchmark::State& state) {
  Fixture& f = Shared(state);
  std::mt19937 random(9);
  RecvBuf buffer{};
  long long count = 0;
  for (auto _ : state) {
    if (f.ReadSqlite(f.tiles[random() % f.tiles.size()], &buffer) < 0) state.SkipWithError("select failed");
    ++count;
  }
  buffer.Free();
  Rate(state, count);
}
BENCHMARK(BM_SqliteRead);

void BM_FileRead(benchmark::State& state) {
  Fixture& f = Shared(state);
  std::mt19937 random(9);
  RecvBuf buffer{};
  long long count = 0;
  for (auto _ : state) {
    if (f.ReadFile(f.tiles[random() % f.tiles.size()], &buffer) < 0) state.SkipWithError("file read failed");
    ++count;
  }
  buffer.Free();
  Rate(state, count);
}
BENCHMARK(BM_FileRead);

}  // namespace

int main(int argc, char** argv) {
  BenchSupport::RatioReporter reporter("tiles/s");
  return BenchSupport::RunWithSummary(argc, argv, reporter, [](const BenchSupport::RatioReporter& r) {
    const auto sqlite = r.Pair("BM_C01Read", "BM_SqliteRead");
    const auto files = r.Pair("BM_C01Read", "BM_FileRead");
    // The library adds the iteration count to the name, so 4000 must follow kTiles. With another
    // number Pair finds nothing and the write ratio is left out.
    const auto writes = r.Pair("BM_C01Write/iterations:4000", "BM_SqliteWrite/iterations:4000");
    // Needs all three read benchmarks: if a filter drops one, neither read ratio is printed. These
    // are rates, so a ratio above 1 means the block files are faster.
    if (sqlite && files) {
      std::printf("random reads: .c01 %.0f tiles/s; SQLite %.0f tiles/s; one file per tile %.0f tiles/s\n",
                  sqlite->first, sqlite->second, files->second);
      BenchSupport::PrintRatio("tile_vs_sqlite", sqlite->first / sqlite->second);
      BenchSupport::PrintRatio("tile_vs_files", files->first / files->second);
    }
    if (writes) {
      std::printf("writes: .c01 %.0f tiles/s; SQLite %.0f tiles/s\n", writes->first, writes->second);
      BenchSupport::PrintRatio("tile_write_vs_sqlite", writes->first / writes->second);
    }
  });
}
