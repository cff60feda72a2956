// Tile cache: random tile reads and writes through the ".c01" block files against the same tiles
// in an SQLite table keyed by (z, x, y) (the kind of cache peer map controls keep), both in a
// temporary folder, without syncing to disk. Prints the rates and the ratios at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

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

namespace {

constexpr int kZoom = 14;
constexpr int kTiles = 4000;   // over several block files
constexpr int kSpan = 200;     // tiles come from a 200 x 200 area (3 x 3 block files)

// A PNG frame around random bytes: what the cache's image check accepts, sized like a tile.
std::vector<BYTE> FakeTile(std::mt19937& random) {
  const int payload = 8000 + static_cast<int>(random() % 12000);
  std::vector<BYTE> b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  auto be = [&b](std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<BYTE>(v >> s));
  };
  be(static_cast<std::uint32_t>(payload));
  b.insert(b.end(), {'I', 'D', 'A', 'T'});
  for (int i = 0; i < payload; ++i) b.push_back(static_cast<BYTE>(random()));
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

struct Fixture {
  std::string root;
  std::u16string maps;
  std::vector<Tile> tiles;
  sqlite3* db = nullptr;
  sqlite3_stmt* insert = nullptr;
  sqlite3_stmt* select = nullptr;

  Fixture() {
    std::string pattern = (std::filesystem::temp_directory_path() / "drovikan-bench-XXXXXX").string();
    root = mkdtemp(pattern.data());
    std::filesystem::create_directories(root + "/Maps/v1");
    maps = FromUtf8(root + "/Maps");
    std::mt19937 random(5);
    for (int i = 0; i < kTiles; ++i) {
      tiles.push_back(Tile{static_cast<int>(random() % kSpan), static_cast<int>(random() % kSpan), FakeTile(random)});
    }
    sqlite3_open((root + "/tiles.db").c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=OFF;"
                 "CREATE TABLE tiles (z INTEGER, x INTEGER, y INTEGER, data BLOB, PRIMARY KEY (z, x, y));",
                 nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO tiles (z, x, y, data) VALUES (?, ?, ?, ?)", -1, &insert, nullptr);
    sqlite3_prepare_v2(db, "SELECT data FROM tiles WHERE z = ? AND x = ? AND y = ?", -1, &select, nullptr);
  }
  ~Fixture() {
    sqlite3_finalize(insert);
    sqlite3_finalize(select);
    sqlite3_close(db);
    for (int i = 0; i < TileCache::kPartitionCount; ++i) TileCache::GetPartition(i).FreeFiles();
    std::filesystem::remove_all(root);
  }

  bool WriteC01(const Tile& t) {
    TileCache::TileCacheManagerPartition& p =
        TileCache::GetPartition(TileCache::TileCacheManagerPartition::GetPath(maps.c_str(), u"v1", kZoom, t.x, t.y));
    WriteLockScope hold(&p.lock, u"bench");
    TileCache::TileCacheFile* file = p.GetCacheFile(maps.c_str(), u"v1", kZoom, t.x, t.y, false);
    return file != nullptr && file->_AddTileToCache(t.x, t.y, t.data.data(), static_cast<int>(t.data.size()), nullptr);
  }
  long long ReadC01(const Tile& t, RecvBuf* buffer) {
    TileCache::TileCacheManagerPartition& p =
        TileCache::GetPartition(TileCache::TileCacheManagerPartition::GetPath(maps.c_str(), u"v1", kZoom, t.x, t.y));
    WriteLockScope hold(&p.lock, u"bench");
    TileCache::TileCacheFile* file = p.GetCacheFile(maps.c_str(), u"v1", kZoom, t.x, t.y, true);
    bool invalid = false;
    if (file == nullptr || !file->_LoadTileFromCache(t.x, t.y, buffer, &invalid)) return -1;
    return buffer->length;
  }
  bool WriteSqlite(const Tile& t) {
    sqlite3_reset(insert);
    sqlite3_bind_int(insert, 1, kZoom);
    sqlite3_bind_int(insert, 2, t.x);
    sqlite3_bind_int(insert, 3, t.y);
    sqlite3_bind_blob(insert, 4, t.data.data(), static_cast<int>(t.data.size()), SQLITE_STATIC);
    return sqlite3_step(insert) == SQLITE_DONE;
  }
  long long ReadSqlite(const Tile& t, std::vector<BYTE>* out) {
    sqlite3_reset(select);
    sqlite3_bind_int(select, 1, kZoom);
    sqlite3_bind_int(select, 2, t.x);
    sqlite3_bind_int(select, 3, t.y);
    if (sqlite3_step(select) != SQLITE_ROW) return -1;
    const int size = sqlite3_column_bytes(select, 0);
    const auto* blob = static_cast<const BYTE*>(sqlite3_column_blob(select, 0));
    out->assign(blob, blob + size);
    return size;
  }
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void Rate(benchmark::State& state, long long count) {
  state.counters["tiles/s"] = benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsRate);
}

void BM_C01Write(benchmark::State& state) {
  Fixture& f = Shared();
  std::size_t i = 0;
  long long count = 0;
  for (auto _ : state) {
    if (!f.WriteC01(f.tiles[i++ % f.tiles.size()])) state.SkipWithError("write failed");
    ++count;
  }
  Rate(state, count);
}
BENCHMARK(BM_C01Write)->Iterations(kTiles);

void BM_SqliteWrite(benchmark::State& state) {
  Fixture& f = Shared();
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
  Fixture& f = Shared();
  std::mt19937 random(9);
  RecvBuf buffer{};
  long long count = 0;
  for (auto _ : state) {
    if (f.ReadC01(f.tiles[random() % f.tiles.size()], &buffer) < 0) state.SkipWithError("read failed");
    ++count;
  }
  buffer.Free();
  Rate(state, count);
}
BENCHMARK(BM_C01Read);

void BM_SqliteRead(benchmark::State& state) {
  Fixture& f = Shared();
  std::mt19937 random(9);
  std::vector<BYTE> out;
  long long count = 0;
  for (auto _ : state) {
    if (f.ReadSqlite(f.tiles[random() % f.tiles.size()], &out) < 0) state.SkipWithError("select failed");
    ++count;
  }
  Rate(state, count);
}
BENCHMARK(BM_SqliteRead);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      const auto it = run.counters.find("tiles/s");
      if (it != run.counters.end()) rates_[run.benchmark_name()] = it->second;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatio(const char* what, const char* ratioName, const std::string& ours, const std::string& peer) const {
    const auto a = Find(ours);
    const auto b = Find(peer);
    if (a <= 0 || b <= 0) return;
    std::printf("%s: .c01 %.0f tiles/s; SQLite %.0f tiles/s (above 1: .c01 faster)\n", what, a, b);
    std::printf("ratio %s %.3f\n", ratioName, a / b);
  }

 private:
  double Find(const std::string& prefix) const {
    for (const auto& [name, rate] : rates_) {
      if (name.rfind(prefix, 0) == 0) return rate;
    }
    return 0;
  }
  std::map<std::string, double> rates_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("random reads", "tile_vs_sqlite", "BM_C01Read", "BM_SqliteRead");
  reporter.PrintRatio("writes", "tile_write_vs_sqlite", "BM_C01Write", "BM_SqliteWrite");
  benchmark::Shutdown();
  return 0;
}
