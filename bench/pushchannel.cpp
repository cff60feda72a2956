// A push stream of full position reports (chunked, in socket-sized reads) through the push
// reader, beside the floor: the same reads copied into a buffer as a socket read copies them and
// split at every LF with memchr. The floor's rate counts the lines the stream carries: its own
// LF count also takes the two LFs of every chunk's framing (224,254 LFs for 200,000 lines). Two
// readers: de-chunking and splitting alone (push_split), and with every line dispatched to the
// report handler's entry (push_dispatch); both print as fractions of the floor's lines a second.
// A second floor also reads the chunk framing, at its least, for push_split_vs_dechunking_floor.
// Each ratio comes from a run of ours and the floor in turns (see SideBySide), the median of its
// repetitions; the separate runs print the rates.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "bench/support/ratioreporter.h"
#include "bench/support/reportstream.h"
#include "session/connection.h"
#include "session/packethandlers.h"
#include "session/pushchannel.h"

namespace {

constexpr int kLineCount = 200000;
constexpr std::size_t kRead = BenchSupport::kSocketRead;

long long g_reports = 0;

bool CountReport(CConnection&, Packets::PacketContext&) {
  ++g_reports;
  return true;
}

const std::string& Stream() {
  static const std::string stream = BenchSupport::ChunkedStream(BenchSupport::ReportBody(kLineCount, 400));
  return stream;
}

class CountLines final : public Push::ILineSink {
 public:
  void OnLine(char* line) override {
    ++lines;
    benchmark::DoNotOptimize(line);
  }
  long long lines = 0;
};

// What a tick does with the bytes: each line goes where the connection sends a pushed line.
class Dispatch final : public Push::ILineSink {
 public:
  explicit Dispatch(CConnection& connection) : connection_(connection) {}
  void OnLine(char* line) override {
    ++lines;
    connection_.ProcessPushLine(line);
  }
  long long lines = 0;

 private:
  CConnection& connection_;
};

// The stream's chunks after the response header.
std::string_view Units() {
  const std::string& stream = Stream();
  const std::size_t header = stream.find("\r\n\r\n");
  return std::string_view(stream).substr(header + 4);
}

// One connection's reader, lasting over the runs as it lasts over a session: the header is
// read once, then every run hands it the chunks again in socket-sized reads (the CR LF after the
// last chunk of a run begins the first chunk of the next).
class StreamReader {
 public:
  StreamReader() {
    const std::string& stream = Stream();
    const std::size_t header = stream.find("\r\n\r\n") + 4;
    reader_.Raw().Append(stream.data(), static_cast<int>(header - 2));
    CountLines none;
    reader_.Process(none);
  }
  template <typename Sink>
  long long Read(Sink& sink) {
    const std::string_view units = Units();
    if (first_) {
      reader_.Raw().Append("\r\n", 2);
      first_ = false;
    }
    for (std::size_t pos = 0; pos < units.size(); pos += kRead) {
      reader_.Raw().Append(units.data() + pos, static_cast<int>(std::min(kRead, units.size() - pos)));
      reader_.Process(sink);
    }
    return sink.lines;
  }

 private:
  Push::PushChannelReader reader_;
  bool first_ = true;
};

void BM_PushSplit(benchmark::State& state) {
  StreamReader reader;
  long long lines = 0;
  for (auto _ : state) {
    CountLines sink;
    lines += reader.Read(sink);
  }
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PushSplit)->Unit(benchmark::kMillisecond);

void BM_PushDispatch(benchmark::State& state) {
  Packets::GetPacketHandlers().ProcessPLOGPacket = &CountReport;
  CConnection connection;
  StreamReader reader;
  long long lines = 0;
  for (auto _ : state) {
    Dispatch sink(connection);
    lines += reader.Read(sink);
  }
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
  Packets::ResetPacketTables();
}
BENCHMARK(BM_PushDispatch)->Unit(benchmark::kMillisecond);

// The floor's pass over the stream: each read copied into the buffer and split at every LF.
// Returns the lines the stream carries.
long long MemchrPass(std::vector<char>& buffer) {
  const std::string_view units = Units();
  long long n = 0;
  for (std::size_t pos = 0; pos < units.size(); pos += kRead) {
    const std::size_t length = std::min(kRead, units.size() - pos);
    std::memcpy(buffer.data(), units.data() + pos, length);
    const char* p = buffer.data();
    const char* end = p + length;
    while (const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p))) {
      p = static_cast<const char*>(lf) + 1;
      ++n;
    }
    benchmark::DoNotOptimize(buffer.data());
  }
  benchmark::DoNotOptimize(n);
  return kLineCount;
}

void BM_MemchrLineSplit(benchmark::State& state) {
  std::vector<char> buffer(kRead + 1);
  long long lines = 0;
  for (auto _ : state) lines += MemchrPass(buffer);
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MemchrLineSplit)->Unit(benchmark::kMillisecond);

// The floor with the reader's framing work at its least, to show what the de-chunking itself
// costs: the same reads copied into a buffer, each chunk's size read byte by byte as it streams
// past, and only the chunk data split at every LF with memchr. No line is copied or handed on; a
// line that spans chunks or reads counts where its LF falls. Its state lasts over the passes as
// the reader's does.
class DechunkingFloor {
 public:
  long long Pass() {
    const std::string_view units = Units();
    long long n = 0;
    for (std::size_t pos = 0; pos < units.size(); pos += kRead) {
      const std::size_t length = std::min(kRead, units.size() - pos);
      std::memcpy(buffer_.data(), units.data() + pos, length);
      const char* p = buffer_.data();
      const char* end = p + length;
      while (p < end) {
        if (left_ > 0) {
          const char* stop = p + std::min<long long>(left_, end - p);
          left_ -= stop - p;
          while (const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(stop - p))) {
            p = static_cast<const char*>(lf) + 1;
            ++n;
          }
          p = stop;
          continue;
        }
        const char c = *p++;
        if (c == '\n' && ++lfs_ == 2) {
          left_ = size_;
          size_ = 0;
          lfs_ = 0;
        } else if (lfs_ == 1 && c != '\r') {
          size_ = size_ * 16 + (c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
        }
      }
      benchmark::DoNotOptimize(buffer_.data());
    }
    return n;
  }

 private:
  std::vector<char> buffer_ = std::vector<char>(kRead + 1);
  long long left_ = 0;  // data bytes of the current chunk still to come
  long long size_ = 0;  // the size being read
  int lfs_ = 1;         // LFs of the framing seen: the one ending the last chunk, the size line's
};

void BM_DechunkingFloor(benchmark::State& state) {
  DechunkingFloor floor;
  long long lines = 0;
  for (auto _ : state) lines += floor.Pass();
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DechunkingFloor)->Unit(benchmark::kMillisecond);

// Ours and a floor in turns, a whole pass over the stream each, the order swapped every
// iteration and each pass timed alone: a burst of load on the shared machine then hits both
// alike. The "ratio" counter is our lines a second over the floor's.
template <typename Ours, typename Floor>
void SideBySide(benchmark::State& state, Ours ours, Floor floor) {
  double oursSeconds = 0;
  double floorSeconds = 0;
  long long oursLines = 0;
  long long floorLines = 0;
  const auto timed = [](auto& pass, long long& lines, double& seconds) {
    const auto start = std::chrono::steady_clock::now();
    lines += pass();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  bool oursFirst = true;
  for (auto _ : state) {
    if (oursFirst) {
      timed(ours, oursLines, oursSeconds);
      timed(floor, floorLines, floorSeconds);
    } else {
      timed(floor, floorLines, floorSeconds);
      timed(ours, oursLines, oursSeconds);
    }
    oursFirst = !oursFirst;
  }
  if (oursSeconds > 0 && floorLines > 0) {
    state.counters["ratio"] = (static_cast<double>(oursLines) / oursSeconds) / (static_cast<double>(floorLines) / floorSeconds);
  }
}

void BM_SplitBesideMemchr(benchmark::State& state) {
  StreamReader reader;
  std::vector<char> buffer(kRead + 1);
  SideBySide(
      state,
      [&] {
        CountLines sink;
        return reader.Read(sink);
      },
      [&] { return MemchrPass(buffer); });
}
BENCHMARK(BM_SplitBesideMemchr)->Unit(benchmark::kMillisecond);

void BM_DispatchBesideMemchr(benchmark::State& state) {
  Packets::GetPacketHandlers().ProcessPLOGPacket = &CountReport;
  CConnection connection;
  StreamReader reader;
  std::vector<char> buffer(kRead + 1);
  SideBySide(
      state,
      [&] {
        Dispatch sink(connection);
        return reader.Read(sink);
      },
      [&] { return MemchrPass(buffer); });
  Packets::ResetPacketTables();
}
BENCHMARK(BM_DispatchBesideMemchr)->Unit(benchmark::kMillisecond);

void BM_SplitBesideDechunkingFloor(benchmark::State& state) {
  StreamReader reader;
  DechunkingFloor floor;
  SideBySide(
      state,
      [&] {
        CountLines sink;
        return reader.Read(sink);
      },
      [&] { return floor.Pass(); });
}
BENCHMARK(BM_SplitBesideDechunkingFloor)->Unit(benchmark::kMillisecond);

}  // namespace

// Fifteen interleaved repetitions unless the command line sets them: the ratios are the medians
// of the side-by-side runs' ratios, the rates the medians of the separate runs.
int main(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  static char repetitions[] = "--benchmark_repetitions=15";
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  if (std::none_of(args.begin(), args.end(),
                   [](const char* a) { return std::strncmp(a, "--benchmark_repetitions", 23) == 0; })) {
    args.push_back(repetitions);
    args.push_back(interleave);
  }
  BenchSupport::RatioReporter reporter("lines/s");
  return BenchSupport::RunWithSummary(static_cast<int>(args.size()), args.data(), reporter, [](const BenchSupport::RatioReporter& r) {
    const auto split = r.Pair("BM_PushSplit", "BM_MemchrLineSplit");
    const auto dispatch = r.Pair("BM_PushDispatch", "BM_MemchrLineSplit");
    if (split && dispatch) {
      std::printf("push reader: %.0f lines/s; with dispatch: %.0f lines/s; memchr floor: %.0f lines/s\n", split->first,
                  dispatch->first, split->second);
    }
    if (const auto floor = r.Value("BM_DechunkingFloor")) std::printf("de-chunking floor: %.0f lines/s\n", *floor);
    if (const auto v = r.CounterValue("BM_SplitBesideMemchr", "ratio")) BenchSupport::PrintRatio("push_split", *v);
    if (const auto v = r.CounterValue("BM_DispatchBesideMemchr", "ratio")) BenchSupport::PrintRatio("push_dispatch", *v);
    if (const auto v = r.CounterValue("BM_SplitBesideDechunkingFloor", "ratio")) {
      BenchSupport::PrintRatio("push_split_vs_dechunking_floor", *v);
    }
  });
}
