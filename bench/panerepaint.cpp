// Map pane repaint: a full paint of a 1920 x 1080 map pane whose tiles are already decoded (a
// warm tile cache: the slots of the last paint are kept), against the floor of drawing the same
// decoded tiles with one memcpy per row into the pane's bitmap. Prints
// "ratio repaint VALUE" (paint time over floor time; 1 would be no overhead at all), the median of
// the repetitions of the two in turns; the separate runs print the times.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "map/mapscreen.h"
#include "map/tilecachemanager.h"
#include "map/tilerequests.h"
#include "mappane/mapview.h"
#include "platform/image/cximage.h"
#include "bench/support/ratioreporter.h"
#include "bench/support/tilemaps.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kZoom = 12;

struct Fixture {
  BenchSupport::BenchMapsFolder maps{"drovikan-repaint-"};
  ScreenLink link;
  CMapView pane;
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  std::vector<CxImage> decoded;  // the view's tiles, decoded once
  std::vector<POINT> places;     // where each goes in the pane

  Fixture() {
    InitTileRequestQueue(nullptr);
    BenchSupport::BenchMapsFolder::AddBaseMap();
    pane.Init(&link);
    pane.Screen.SetSelectedMaps(nullptr);
    pane.SetRect(RECT{0, 0, kWidth, kHeight});
    pane.Screen.SetView(kZoom, 29.0, 41.0);
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateCompatibleBitmap(dc, kWidth, kHeight);
    old = SelectObject(dc, bitmap);
    pane.Paint(dc);  // learns the painted range
    const MapScreen& s = pane.Screen;
    const int n = 1 << kZoom;
    const int sx = kWidth / 2 - (s.CenterWorldX - s.PaintedTiles[0] * 256);
    const int sy = kHeight / 2 - (s.CenterWorldY - s.PaintedTiles[1] * 256);
    for (int x = s.PaintedTiles[0]; x <= s.PaintedTiles[2]; ++x) {
      for (int y = s.PaintedTiles[1]; y <= s.PaintedTiles[3]; ++y) {
        const int c = ((x % n) + n) % n;
        const std::vector<BYTE> png = BenchSupport::TilePng(c, y);
        SaveTileToCache(u"b", kZoom, c, y, nullptr, png.data(), static_cast<int>(png.size()));
        decoded.emplace_back();
        decoded.back().Decode(png.data(), png.size(), CXIMAGE_FORMAT_PNG);
        places.push_back(POINT{sx + (x - s.PaintedTiles[0]) * 256, sy + (y - s.PaintedTiles[1]) * 256});
      }
    }
    pane.Screen.ResetAllTiles();
    pane.Paint(dc);  // warm: every tile decoded into its slot
  }
  ~Fixture() {
    pane.Dispose();
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    FreeTileRequestQueue();
  }
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void BM_PaneRepaint(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) f.pane.Paint(f.dc);
  state.counters["tiles"] = static_cast<double>(f.decoded.size());
}
BENCHMARK(BM_PaneRepaint)->Unit(benchmark::kMillisecond);

// The same tiles, clipped to the pane's bitmap, one memcpy per visible row.
class FloorPass {
 public:
  explicit FloorPass(Fixture& f) : f_(f), target_(GetBitmapPixels(f.bitmap, &width_, &height_, &stride_)) {}
  bool Ready() const { return target_ != nullptr; }
  void operator()() {
    for (std::size_t i = 0; i < f_.decoded.size(); ++i) {
      const POINT p = f_.places[i];
      const int x0 = std::max(0, static_cast<int>(p.x));
      const int x1 = std::min(width_, static_cast<int>(p.x) + 256);
      if (x1 <= x0) continue;
      const std::uint32_t* source = f_.decoded[i].Pixels();
      for (int row = std::max(0, static_cast<int>(-p.y)); row < 256 && p.y + row < height_; ++row) {
        std::memcpy(target_ + (p.y + row) * stride_ + x0, source + row * 256 + (x0 - p.x),
                    static_cast<std::size_t>(x1 - x0) * sizeof(std::uint32_t));
      }
    }
    benchmark::ClobberMemory();
  }

 private:
  Fixture& f_;
  int width_ = 0;
  int height_ = 0;
  int stride_ = 0;
  std::uint32_t* target_;
};

void BM_MemcpyFloor(benchmark::State& state) {
  FloorPass floor(Shared());
  if (!floor.Ready()) {
    state.SkipWithError("no pixels");
    return;
  }
  for (auto _ : state) floor();
}
BENCHMARK(BM_MemcpyFloor)->Unit(benchmark::kMillisecond);

// The repaint and the floor in turns: the ratio printed comes from here.
void BM_RepaintBesideFloor(benchmark::State& state) {
  Fixture& f = Shared();
  FloorPass floor(f);
  if (!floor.Ready()) {
    state.SkipWithError("no pixels");
    return;
  }
  BenchSupport::TimeSideBySide(state, [&] { f.pane.Paint(f.dc); }, floor);
}
BENCHMARK(BM_RepaintBesideFloor)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  BenchSupport::RatioReporter reporter;
  return BenchSupport::RunWithSummary(argc, argv, reporter, [](const BenchSupport::RatioReporter& r) {
    const auto times = r.Pair("BM_PaneRepaint", "BM_MemcpyFloor");
    if (!times) return;
    std::printf("1920x1080 pane repaint: %.3f ms; memcpy floor: %.3f ms\n", times->first, times->second);
    if (const auto ratio = r.CounterValue("BM_RepaintBesideFloor", "ratio")) BenchSupport::PrintRatio("repaint", *ratio);
  });
}
