// Side-by-side benchmark runs: console output as usual, the value of every repetition of each
// benchmark kept, and a summary printed once every benchmark has run (typically ours against a
// peer or a limit, as a ratio). A benchmark's value is the median of its repetitions; by default
// each binary runs five repetitions interleaved at random, so ours and the peer see the same
// machine load.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace BenchSupport {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Keeps the named counter of each run; with no counter named, the run's real time.
  explicit RatioReporter(std::string counter = {}) : counter_(std::move(counter)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      auto& counters = counters_[run.benchmark_name()];
      counters[kRealTime].push_back(run.GetAdjustedRealTime());
      for (const auto& [name, counter] : run.counters) counters[name].push_back(counter);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // The median of a benchmark's repetitions, when it ran.
  std::optional<double> Value(const std::string& name) const { return CounterValue(name, counter_); }
  // The median of another counter of a benchmark's repetitions, when it ran.
  std::optional<double> CounterValue(const std::string& name, const std::string& counter) const {
    const auto it = counters_.find(name);
    if (it == counters_.end()) return std::nullopt;
    const auto c = it->second.find(counter);
    if (c == it->second.end()) return std::nullopt;
    return Median(c->second);
  }

  // The medians of ours and of the peer, when both ran and the peer's is above zero.
  std::optional<std::pair<double, double>> Pair(const std::string& ours, const std::string& peer) const {
    const std::optional<double> a = Value(ours);
    const std::optional<double> b = Value(peer);
    if (!a || !b || *b <= 0) return std::nullopt;
    return std::pair{*a, *b};
  }

 private:
  static std::optional<double> Median(std::vector<double> values) {
    if (values.empty()) return std::nullopt;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  }

  // The run's real time is kept under the empty counter name, so no counter named means real time.
  static inline const std::string kRealTime;

  std::string counter_;
  std::map<std::string, std::map<std::string, std::vector<double>>> counters_;
};

// Ours and a peer in turns inside one benchmark, one call each per iteration, the order swapped
// every iteration and each call timed alone, so a burst of load on the shared machine hits both
// alike. The "ratio" counter is our time over the peer's.
template <typename Ours, typename Peer>
void TimeSideBySide(benchmark::State& state, Ours ours, Peer peer) {
  double oursSeconds = 0;
  double peerSeconds = 0;
  const auto timed = [](auto& call, double& seconds) {
    const auto start = std::chrono::steady_clock::now();
    call();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  bool oursFirst = true;
  for (auto _ : state) {
    if (oursFirst) {
      timed(ours, oursSeconds);
      timed(peer, peerSeconds);
    } else {
      timed(peer, peerSeconds);
      timed(ours, oursSeconds);
    }
    oursFirst = !oursFirst;
  }
  if (peerSeconds > 0) state.counters["ratio"] = oursSeconds / peerSeconds;
}

// One figure in the form scripts read: "ratio NAME VALUE".
inline void PrintRatio(const char* name, double value) { std::printf("ratio %s %.3f\n", name, value); }

// The whole of a benchmark binary's main: runs the benchmarks the command line selects through the
// reporter (five interleaved repetitions unless the command line sets repetitions), then prints
// the summary. Returns the process exit code.
inline int RunWithSummary(int argc, char** argv, RatioReporter& reporter,
                          const std::function<void(const RatioReporter&)>& summary) {
  std::vector<char*> args(argv, argv + argc);
  bool repetitionsGiven = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0) repetitionsGiven = true;
  }
  static char repetitions[] = "--benchmark_repetitions=5";
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  if (!repetitionsGiven) {
    args.push_back(repetitions);
    args.push_back(interleave);
  }
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  summary(reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace BenchSupport
