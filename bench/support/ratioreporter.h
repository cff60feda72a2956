// Side-by-side benchmark runs: console output as usual, one value of each benchmark kept, and a
// summary printed once every benchmark has run (typically ours against a peer or a limit, as a ratio).
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace BenchSupport {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Keeps the named counter of each run; with no counter named, the run's mean real time.
  explicit RatioReporter(std::string counter = {}) : counter_(std::move(counter)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      if (counter_.empty()) {
        values_[run.benchmark_name()] = run.GetAdjustedRealTime();
        continue;
      }
      const auto it = run.counters.find(counter_);
      if (it != run.counters.end()) values_[run.benchmark_name()] = it->second;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // The kept value of a benchmark, when it ran.
  std::optional<double> Value(const std::string& name) const {
    const auto it = values_.find(name);
    if (it == values_.end()) return std::nullopt;
    return it->second;
  }

  // The kept values of ours and of the peer, when both ran and the peer's is above zero.
  std::optional<std::pair<double, double>> Pair(const std::string& ours, const std::string& peer) const {
    const std::optional<double> a = Value(ours);
    const std::optional<double> b = Value(peer);
    if (!a || !b || *b <= 0) return std::nullopt;
    return std::pair{*a, *b};
  }

 private:
  std::string counter_;
  std::map<std::string, double> values_;
};

// The whole of a benchmark binary's main: runs the benchmarks the command line selects through the
// reporter, then prints the summary. Returns the process exit code.
inline int RunWithSummary(int argc, char** argv, RatioReporter& reporter,
                          const std::function<void(const RatioReporter&)>& summary) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  summary(reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace BenchSupport
