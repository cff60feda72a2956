// The vehicle layer's full repaint: 5,000 moving vehicles on a 1920 x 1080 pane (selection test,
// marker build with its icons and heading arrows, a one-line label each) against the bare floor
// of copying the same icons to the same places with no logic at all, and the same repaint without
// labels. Prints "ratio vehicles_repaint VALUE" (repaint over floor) and
// "ratio vehicles_labels_share VALUE" (the share of the repaint spent on labels).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench/support/ratioreporter.h"
#include "core/bmpimg.h"
#include "core/global.h"
#include "core/globalimageset.h"
#include "core/hiddenwindow.h"
#include "core/inisettings.h"
#include "core/uifonts.h"
#include "map/mapmanager.h"
#include "map/mapscreen.h"
#include "session/vehicletables.h"
#include "vehicles/vehicleimg.h"
#include "vehicles/vehicleimgslots.h"
#include "vehicles/vehiclemarker.h"
#include "vehicles/vehiclesonmap.h"

namespace {

constexpr int kVehicles = 5000;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kZoom = 12;
const WCHAR* const kIcons[] = {u"dot.png", u"square.png", u"vhcl47.png", u"arrow.png", u"vhcl12.png", u"kepce.png"};

// The decimal digits of n as UTF-16 (one string's range, not two temporaries' ends).
std::u16string Utf16Digits(int n) {
  const std::string digits = std::to_string(n);
  return std::u16string(digits.begin(), digits.end());
}

struct Sprite {
  const CxImage* icon;
  const BmpImage* arrow;
  int x, y;        // the icon's top-left
  int ax, ay;      // the arrow's top-left
};

struct Fixture {
  MapScreen screen;
  ScreenLink link;
  VehiclesOnMap vehicles{&link};
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  GeoRect bounds{};
  std::mt19937 random{7};
  int step = 0;

  Fixture() {
    InitGdiLock();
    CreateVehicleImgSlots();
    CG::CreateGlobalImageSet();
    CG::LoadGlobalImages();
    CG::CreateUiFonts();
    CG::SetGpsErrorDurations(1200, 3600, 172800);
    CG::NowSeconds = 100000;
    GetMapManager().ClearAll();
    GetMapManager().Initial() = InitialScreen{29.0, 41.0, 50000};
    screen.Init();
    screen.SetClientRect(RECT{0, 0, kWidth, kHeight});
    screen.SetView(kZoom, 29.0, 41.0);
    screen.GetViewBounds(&bounds);
    link.Screen = &screen;
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateCompatibleBitmap(dc, kWidth, kHeight);
    old = SelectObject(dc, bitmap);

    NodeTable& nodes = GetVehicleTables().Nodes;
    nodes.Reset(kVehicles);
    std::uniform_real_distribution<double> lon(bounds.west, bounds.east);
    std::uniform_real_distribution<double> lat(bounds.south, bounds.north);
    std::uniform_real_distribution<double> course(1, 359);
    for (int i = 0; i < kVehicles; ++i) {
      CNode& node = *nodes.Get(i);
      node.VehicleId = u"V" + Utf16Digits(i);
      node.DisplayName = u"34 TR " + Utf16Digits(1000 + i);
      node.ImageName = kIcons[i % 6];
      CPLOG& r = node.State.LatestReport;
      r.LocalDateTime.wYear = 2026;
      r.Longitude = lon(random);
      r.Latitude = lat(random);
      r.Speed = i % 3 == 0 ? 0 : 40 + i % 50;
      r.Course = course(random);
      r.PacketType = 1;
      r.ReceiveTime = CG::NowSeconds - (i % 7 == 0 ? 2000 : 10);
    }
    nodes.BuildNameIndex();
    vehicles.ShowVehicles(IA_ALL_VEHICLES, 0, 0, 0, false);
    GetIniSettings().MapLabelColumns = {};
    GetIniSettings().MapLabelColumns[COL_VEHICLE] = 1;
    GetIniSettings().MapShowTrace = 0;
  }
  ~Fixture() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    screen.Dispose();
    GetVehicleTables().Reset();
  }

  // Every moving vehicle a few metres along its course.
  void Move() {
    ++step;
    NodeTable& nodes = GetVehicleTables().Nodes;
    const double d = (step % 2 == 0 ? 1 : -1) * 0.0002;
    for (int i = 0; i < kVehicles; ++i) {
      CPLOG& r = nodes.Get(i)->State.LatestReport;
      if (r.Speed > 0) r.Longitude += d;
    }
  }

  // The icons and arrows each vehicle's marker uses, at the places the layer puts them.
  std::vector<Sprite> Sprites() {
    std::vector<Sprite> sprites;
    NodeTable& nodes = GetVehicleTables().Nodes;
    for (int i = 0; i < kVehicles; ++i) {
      const CNode& node = *nodes.Get(i);
      const CPLOG& r = node.State.LatestReport;
      VehicleMarkerInput in;
      in.HeadingAllowed = true;
      in.ShortAge = r.ReceiveTime < CG::NowSeconds - 1200;
      in.Speed = r.Speed;
      in.Course = r.Course;
      in.Large = kZoom > 10;
      in.IconName = node.ImageName.c_str();
      in.Zoom = kZoom;
      in.ZoomLevelCount = 20;
      VehicleMarker marker;
      if (!marker.Build(in)) continue;
      const int x = screen.LongitudeToX(r.Longitude), y = screen.LatitudeToY(r.Latitude);
      sprites.push_back({marker.BuiltinImage, marker.ArrowImage, x + marker.Icon.left, y + marker.Icon.top,
                         x + marker.Arrow.left, y + marker.Arrow.top});
    }
    return sprites;
  }
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void BM_VehiclesRepaint(benchmark::State& state) {
  Fixture& f = Shared();
  GetIniSettings().MapLabelColumns[COL_VEHICLE] = 1;
  for (auto _ : state) {
    f.Move();
    if (f.vehicles.Draw(f.dc, f.screen.Rect, f.bounds) != kVehicles) state.SkipWithError("vehicles missing");
  }
}
BENCHMARK(BM_VehiclesRepaint)->Unit(benchmark::kMillisecond);

void BM_VehiclesRepaintWithoutLabels(benchmark::State& state) {
  Fixture& f = Shared();
  GetIniSettings().MapLabelColumns[COL_VEHICLE] = 0;
  for (auto _ : state) {
    f.Move();
    f.vehicles.Draw(f.dc, f.screen.Rect, f.bounds);
  }
  GetIniSettings().MapLabelColumns[COL_VEHICLE] = 1;
}
BENCHMARK(BM_VehiclesRepaintWithoutLabels)->Unit(benchmark::kMillisecond);

void BM_SpriteCopyFloor(benchmark::State& state) {
  Fixture& f = Shared();
  const std::vector<Sprite> sprites = f.Sprites();
  for (auto _ : state) {
    for (const Sprite& s : sprites) {
      if (s.icon != nullptr) s.icon->Draw(f.dc, s.x, s.y);
      if (s.arrow != nullptr) s.arrow->DrawTransparent(f.dc, s.ax, s.ay);
    }
  }
  state.counters["sprites"] = static_cast<double>(sprites.size());
}
BENCHMARK(BM_SpriteCopyFloor)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  BenchSupport::RatioReporter reporter;
  return BenchSupport::RunWithSummary(argc, argv, reporter, [](const BenchSupport::RatioReporter& r) {
    if (const auto times = r.Pair("BM_VehiclesRepaint", "BM_SpriteCopyFloor")) {
      std::printf("5000 vehicles, 1920x1080: repaint %.2f ms, sprite-copy floor %.2f ms\n", times->first, times->second);
      std::printf("ratio vehicles_repaint %.3f\n", times->first / times->second);
    }
    if (const auto times = r.Pair("BM_VehiclesRepaint", "BM_VehiclesRepaintWithoutLabels")) {
      std::printf("ratio vehicles_labels_share %.3f\n", (times->first - times->second) / times->first);
    }
  });
}
