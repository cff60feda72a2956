// A route-history reply of 100,000 reports parsed into rows and the track drawn (dots and line),
// beside the floor of a bare split of the same lines at CR LF and commas. Prints the time ratio
// (1 is parity).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/support/ratioreporter.h"
#include "core/globalimageset.h"
#include "map/mapscreen.h"
#include "platform/gdi/gdi.h"
#include "routehistory/routehistorydc.h"
#include "routehistory/routehistorydownload.h"
#include "session/screenlink.h"

namespace {

// Builds one reply text and times two ways through it. BM_ParseAndDraw sets up images, screen,
// history and drawing once, then parses the reply and draws in each pass; BM_BareSplit only cuts a
// copy of the text into fields. Both are reported in milliseconds, and main divides the median
// real times.
constexpr int kRows = 100000;

const std::string& Reply() {
  static const std::string reply = [] {
    std::string text = "PLDA,V1,Vehicle V1\r\n";
    char line[160];
    for (int i = 0; i < kRows; ++i) {
      // One report a minute: row 1500 falls on day 2 at 01:00. After 28 days, or 40,320 rows, the
      // dates start again at day 1.
      const int minute = i % 60;
      const int hour = (i / 60) % 24;
      const int day = 1 + (i / 1440) % 28;
      // The longest row takes 76 characters, so the buffer of 160 never cuts off the CR LF by
      // which the lines are found.
      std::snprintf(line, sizeof line, "SPD2,V1,202612%02d%02d%02d00,202612%02d%02d%02d00,0,%.6f,%.6f,%d,%d,%.1f\r\n",
                    day, hour, minute, day, hour, minute, 29.0 + (i % 1000) * 0.0005, 41.0 + (i / 1000) * 0.0005,
                    i % 6 == 0 ? 0 : 40, (i * 7) % 360, 1000.0 + i * 0.1);
      text += line;
    }
    return text;
  }();
  return reply;
}

void BM_ParseAndDraw(benchmark::State& state) {
  CG::CreateGlobalImageSet();
  CG::LoadGlobalImages();
  MapScreen screen;
  screen.Init();
  screen.SetClientRect(RECT{0, 0, 1024, 768});
  screen.SetView(12, 29.25, 41.25);
  ScreenLink link;
  link.Screen = &screen;
  RouteHistory::RouteHistoryDownload history;
  RouteHistory::RouteHistoryDC drawing;
  // The drawing gets its screen and history through link, so both pointers are set before Init,
  // and link must live as long as the drawing uses it.
  link.RouteHistory = &history;
  drawing.Init(&link);
  drawing.DotLineMode = RouteHistory::DLM_DOT_LINE;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 1024, 768);
  HGDIOBJ old = SelectObject(dc, bitmap);
  GeoRect bounds{};
  screen.GetViewBounds(&bounds);
  const std::string& reply = Reply();
  for (auto _ : state) {
    history.ParseReply(reply.data(), static_cast<int>(reply.size()));
    drawing.Draw(dc, bounds, RECT{0, 0, 1024, 768});
    benchmark::DoNotOptimize(history.GetStat().RowCount);
  }
  // GDI does not delete a bitmap that is still selected, so the old one goes back first.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  screen.Dispose();
  CG::FreeGlobalImages();
  CG::DestroyGlobalImageSet();
}
BENCHMARK(BM_ParseAndDraw)->Unit(benchmark::kMillisecond);

void BM_BareSplit(benchmark::State& state) {
  const std::string& reply = Reply();
  std::vector<const char*> fields;
  fields.reserve(64);
  for (auto _ : state) {
    // The split writes zeros over the text, so each pass needs a new copy; the time of copying
    // counts towards the floor.
    std::string copy = reply;
    size_t count = 0;
    char* text = copy.data();
    char* end = text + copy.size();
    while (text < end) {
      char* lineEnd = static_cast<char*>(std::memchr(text, '\r', static_cast<size_t>(end - text)));
      if (lineEnd == nullptr) break;
      *lineEnd = 0;
      // Clearing keeps the reserved room, so the ten fields of a row cost no allocation.
      fields.clear();
      fields.push_back(text);
      for (char* c = text; c < lineEnd; ++c) {
        if (*c == ',') {
          *c = 0;
          fields.push_back(c + 1);
        }
      }
      count += fields.size();
      // Steps over CR and LF. For "SPD2,V1" the fields start at 0 and 5, the CR is at 7 and the
      // next line starts at 9.
      text = lineEnd + 2;
    }
    benchmark::DoNotOptimize(count);
  }
}
BENCHMARK(BM_BareSplit)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  BenchSupport::RatioReporter reporter;
  return BenchSupport::RunWithSummary(argc, argv, reporter, [](const BenchSupport::RatioReporter& r) {
    const auto times = r.Pair("BM_ParseAndDraw", "BM_BareSplit");
    // Empty when a filter left out either benchmark.
    if (!times) return;
    std::printf("route history of %d rows parsed and drawn: %.1f ms; bare split of the lines: %.1f ms\n", kRows,
                times->first, times->second);
    std::printf("ratio routehistory_parse %.3f\n", times->first / times->second);
  });
}
