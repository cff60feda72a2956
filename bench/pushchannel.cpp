// A push stream of full position reports (chunked, in socket-sized reads) through the push
// reader, beside the floor: the same reads copied into a buffer as a socket read copies them and
// split at every LF with memchr. The floor's rate counts the lines the stream carries: its own
// LF count also takes the two LFs of every chunk's framing (224,254 LFs for 200,000 lines). Two
// readers: de-chunking and splitting alone (push_split), and with every line dispatched to the
// report handler's entry (push_dispatch); both print as fractions of the floor's lines a second.
// A second floor also reads the chunk framing, at its least, for push_split_vs_dechunking_floor.
#include <benchmark/benchmark.h>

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

void BM_MemchrLineSplit(benchmark::State& state) {
  const std::string_view units = Units();
  std::vector<char> buffer(kRead + 1);
  long long lines = 0;
  for (auto _ : state) {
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
    lines += kLineCount;
  }
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MemchrLineSplit)->Unit(benchmark::kMillisecond);

// The floor with the reader's framing work at its least, to show what the de-chunking itself
// costs: the same reads copied into a buffer, each chunk's size read byte by byte as it streams
// past, and only the chunk data split at every LF with memchr. No line is copied or handed on; a
// line that spans chunks or reads counts where its LF falls.
void BM_DechunkingFloor(benchmark::State& state) {
  const std::string_view units = Units();
  std::vector<char> buffer(kRead + 1);
  long long lines = 0;
  long long left = 0;  // data bytes of the current chunk still to come
  long long size = 0;  // the size being read
  int lfs = 1;         // LFs of the framing seen: the one ending the last chunk, the size line's
  for (auto _ : state) {
    long long n = 0;
    for (std::size_t pos = 0; pos < units.size(); pos += kRead) {
      const std::size_t length = std::min(kRead, units.size() - pos);
      std::memcpy(buffer.data(), units.data() + pos, length);
      const char* p = buffer.data();
      const char* end = p + length;
      while (p < end) {
        if (left > 0) {
          const char* stop = p + std::min<long long>(left, end - p);
          left -= stop - p;
          while (const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(stop - p))) {
            p = static_cast<const char*>(lf) + 1;
            ++n;
          }
          p = stop;
          continue;
        }
        const char c = *p++;
        if (c == '\n' && ++lfs == 2) {
          left = size;
          size = 0;
          lfs = 0;
        } else if (lfs == 1 && c != '\r') {
          size = size * 16 + (c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
        }
      }
      benchmark::DoNotOptimize(buffer.data());
    }
    lines += n;
  }
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DechunkingFloor)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  BenchSupport::RatioReporter reporter("lines/s");
  return BenchSupport::RunWithSummary(argc, argv, reporter, [](const BenchSupport::RatioReporter& r) {
    const auto split = r.Pair("BM_PushSplit", "BM_MemchrLineSplit");
    const auto dispatch = r.Pair("BM_PushDispatch", "BM_MemchrLineSplit");
    if (!split || !dispatch) return;
    std::printf("push reader: %.0f lines/s; with dispatch: %.0f lines/s; memchr floor: %.0f lines/s\n", split->first,
                dispatch->first, split->second);
    BenchSupport::PrintRatio("push_split", split->first / split->second);
    BenchSupport::PrintRatio("push_dispatch", dispatch->first / dispatch->second);
    if (const auto framed = r.Pair("BM_PushSplit", "BM_DechunkingFloor")) {
      std::printf("de-chunking floor: %.0f lines/s\n", framed->second);
      BenchSupport::PrintRatio("push_split_vs_dechunking_floor", framed->first / framed->second);
    }
  });
}
