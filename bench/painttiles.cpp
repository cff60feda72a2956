// Tile painting: a full paint of a 1920 x 1080 view from a warm tile cache (every slot dropped
// first, so each tile is read from its ".c01" file, decoded and drawn) against the bare cost of
// decoding and drawing the same tiles from memory. Prints both and the ratio at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "map/mapscreen.h"
#include "map/tilecachemanager.h"
#include "map/tilerequests.h"
#include "platform/image/cximage.h"
#include "bench/support/tilemaps.h"

namespace {

constexpr int kZoom = 12;

// Sets up what both benchmarks share. The order in the constructor matters: the first paint must
// run before PaintedTiles is read, and the tile files are then written for exactly that range.
struct Fixture {
  BenchSupport::BenchMapsFolder maps{"drovikan-paint-"};
  MapScreen screen;
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  std::vector<std::vector<BYTE>> images;  // the view's tiles, in paint order
  std::vector<POINT> places;

  Fixture() {
    BenchSupport::BenchMapsFolder::AddBaseMap();
    screen.Init();
    screen.SetClientRect(RECT{0, 0, 1920, 1080});
    screen.SetView(kZoom, 29.0, 41.0);
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateCompatibleBitmap(dc, 1920, 1080);
    old = SelectObject(dc, bitmap);
    screen.PaintTiles(dc, nullptr);  // learns the painted range
    const int n = 1 << kZoom;
    for (int x = screen.PaintedTiles[0]; x <= screen.PaintedTiles[2]; ++x) {
      for (int y = screen.PaintedTiles[1]; y <= screen.PaintedTiles[3]; ++y) {
        // Wraps the column around the world. At zoom 12 there are 4096 columns, so -1 becomes 4095
        // and 4096 becomes 0; n is added because % keeps the sign of a negative x.
        const int c = ((x % n) + n) % n;
        images.push_back(BenchSupport::TilePng(c, y));
        // The cache file gets the same PNG bytes that are kept in images, so both benchmarks
        // decode identical data.
        SaveTileToCache(u"b", kZoom, c, y, nullptr, images.back().data(), static_cast<int>(images.back().size()));
        // Places use the unwrapped x, so they stay contiguous across the wrap: columns start at
        // -128, 128, 384 and so on.
        places.push_back(POINT{static_cast<LONG>((x - screen.PaintedTiles[0]) * 256 - 128),
                               static_cast<LONG>((y - screen.PaintedTiles[1]) * 256 - 128)});
      }
    }
  }
  ~Fixture() {
    screen.Dispose();
    // The old bitmap goes back first, since GDI does not delete a bitmap still selected into a
    // device context.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
};

// Built on first use, before the caller's timed loop, and then reused by the other benchmark.
Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void BM_PaintFromCache(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    // Without this, later paints could use tiles already decoded in their slots and skip the file
    // read and decode. The reset is part of the measured time.
    f.screen.ResetAllTiles();
    if (!f.screen.PaintTiles(f.dc, nullptr)) state.SkipWithError("paint failed");
  }
  state.counters["tiles"] = static_cast<double>(f.images.size());
}
BENCHMARK(BM_PaintFromCache)->Unit(benchmark::kMillisecond);

void BM_DecodeAndDraw(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    for (std::size_t i = 0; i < f.images.size(); ++i) {
      // A new image per tile, so creating and releasing its pixels counts in the floor too.
      CxImage image;
      image.Decode(f.images[i].data(), f.images[i].size(), CXIMAGE_FORMAT_PNG);
      image.Draw(f.dc, f.places[i].x, f.places[i].y);
    }
  }
}
BENCHMARK(BM_DecodeAndDraw)->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // Times are in each benchmark's own unit, milliseconds for both here. Repetitions share a
    // name, so the last one stays; aggregates such as the mean carry a suffix and do not replace
    // it.
    for (const auto& run : runs) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintSummary() const {
    const auto paint = times_.find("BM_PaintFromCache");
    const auto bare = times_.find("BM_DecodeAndDraw");
    // Prints nothing when either benchmark did not run, for example when a filter left it out.
    if (paint == times_.end() || bare == times_.end() || paint->second <= 0) return;
    std::printf("1920x1080 paint from the cache: %.2f ms; decode and draw alone: %.2f ms\n", paint->second,
                bare->second);
    std::printf("ratio paint_tiles %.3f\n", paint->second / bare->second);
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Initialize has already removed the flags it knows, so whatever remains is an error.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Must follow the run, which fills the reporter's times.
  reporter.PrintSummary();
  benchmark::Shutdown();
  return 0;
}
