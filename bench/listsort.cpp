// Sorting the online list: 10,000 vehicles by speed through the list's comparator (the way a
// paint sorts the display order), beside std::stable_sort of the bare speed values. Both start
// from the same shuffled order each round. Prints the time ratio (1 is parity).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "bench/support/ratioreporter.h"
#include "session/vehicletables.h"
#include "tests/support/quietlist.h"
#include "ui/listsort.h"

namespace {

constexpr int kRows = 10000;

// The seed is fixed and the engine is made anew on each call, so every call returns the same
// permutation and both benchmarks start from the same order.
std::vector<int> Shuffled() {
  std::vector<int> order(kRows);
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), std::mt19937(5));
  return order;
}

void FillVehicles() {
  NodeTable& nodes = GetVehicleTables().Nodes;
  // Both benchmarks call this; whichever runs second finds the table full and keeps the same
  // vehicles.
  if (nodes.Count() == kRows) return;
  nodes.Reset(kRows);
  std::mt19937 random(3);
  for (int i = 0; i < kRows; ++i) {
    CNode& n = *nodes.Get(i);
    // Only ten ids exist, V0 to V9: row 27 gets V7, and 1,000 rows share each id.
    n.VehicleId = u"V" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10));
    n.DisplayName = n.VehicleId;
    CPLOG& r = n.State.LatestReport;
    // Whole speeds from 0 to 129 over 10,000 rows put about 77 rows on each speed, so the sort
    // meets many ties.
    r.Speed = static_cast<double>(random() % 130);
    r.Longitude = 29.0;
    r.Latitude = 41.0;
    r.LocalDateTime.wYear = 2026;
    r.LocalDateTime.wMonth = 12;
    r.LocalDateTime.wDay = 29;
  }
}

void BM_ListSort(benchmark::State& state) {
  FillVehicles();
  QuietList list;
  list.Table.Create(kRows, 1);
  // Speed is the table's one column and the sorted one, matching the bare keys of the other
  // benchmark.
  list.Table.Columns[0].Column = COL_SPEED;
  list.Table.Columns[0].Sorted = true;
  list.SortDirection = kSortDescending;
  list.Comparator = OnlineListCompare;
  const std::vector<int> start = Shuffled();
  for (auto _ : state) {
    // Restores the shuffled order; without it every round after the first would sort an already
    // sorted list. The copy is timed, as the copy of the keys is on the other side.
    list.Table.Order = start;
    list.SortDisplayOrder();
    benchmark::DoNotOptimize(list.Table.Order.data());
  }
}
BENCHMARK(BM_ListSort)->Unit(benchmark::kMicrosecond);

void BM_StableSortKeys(benchmark::State& state) {
  FillVehicles();
  const NodeTable& nodes = GetVehicleTables().Nodes;
  const std::vector<int> order = Shuffled();
  std::vector<double> start(kRows);
  // The speeds are laid out in shuffled order before the loop, so the timed sort moves plain
  // doubles and never looks into the node table.
  for (int i = 0; i < kRows; ++i) start[static_cast<size_t>(i)] = nodes.Get(order[static_cast<size_t>(i)])->State.LatestReport.Speed;
  std::vector<double> keys;
  for (auto _ : state) {
    keys = start;
    // Descending, like the list's sort direction.
    std::stable_sort(keys.begin(), keys.end(), std::greater<double>());
    benchmark::DoNotOptimize(keys.data());
  }
}
BENCHMARK(BM_StableSortKeys)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  BenchSupport::RatioReporter reporter;
  return BenchSupport::RunWithSummary(argc, argv, reporter, [](const BenchSupport::RatioReporter& r) {
    const auto times = r.Pair("BM_ListSort", "BM_StableSortKeys");
    if (!times) return;
    std::printf("list sort of %d rows: %.1f us; stable sort of the bare keys: %.1f us\n", kRows, times->first,
                times->second);
    // Time over time: above 1 means the list's sort takes longer than the bare one.
    std::printf("ratio list_sort %.3f\n", times->first / times->second);
  });
}
