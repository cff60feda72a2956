// A large captured-like push stream (chunked, mostly position reports) through the push
// channel's de-chunking, line splitting and dispatch, against a plain memchr line split of the
// same bytes, the limit. Prints lines per second of both and their ratio at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/support/ratioreporter.h"
#include "session/connection.h"
#include "session/packethandlers.h"
#include "session/pushchannel.h"

namespace {

constexpr int kLineCount = 200000;

long long g_reports = 0;

bool CountReport(CConnection&, Packets::PacketContext&) {
  ++g_reports;
  return true;
}

// Report lines as the server writes them, with an occasional other packet, cut into chunks of
// varying sizes that split lines anywhere.
const std::string& Stream() {
  static const std::string stream = [] {
    std::mt19937 random(7);
    std::string body;
    char line[256];
    for (int i = 0; i < kLineCount; ++i) {
      if (i % 50 == 49) {
        std::snprintf(line, sizeof line, "C386,V%04d,0,%d\r\n", i % 400, i);
      } else {
        std::snprintf(line, sizeof line,
                      "PLOG,V%04d,20261229%06d,28.%06d,41.%06d,%d,%d,1,0,12,MARK,Istiklal Cd. No:%d,0,0\r\n", i % 400,
                      i % 240000, static_cast<int>(random() % 1000000), static_cast<int>(random() % 1000000),
                      static_cast<int>(random() % 130), static_cast<int>(random() % 360), i % 200);
      }
      body += line;
    }
    std::string framed = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nTransfer-Encoding: chunked\r\n\r\n";
    std::size_t pos = 0;
    while (pos < body.size()) {
      const std::size_t n = std::min<std::size_t>(body.size() - pos, 200 + random() % 8000);
      char size[32];
      std::snprintf(size, sizeof size, "%zx\r\n", n);
      framed += size;
      framed.append(body, pos, n);
      framed += "\r\n";
      pos += n;
    }
    return framed;
  }();
  return stream;
}

// What a tick does with the bytes: the reader de-chunks and splits, each line goes to the
// dispatcher as a live packet.
class Dispatch final : public Push::ILineSink {
 public:
  explicit Dispatch(CConnection& connection) : connection_(connection) {}
  void OnLine(char* line) override {
    ++lines;
    connection_.ProcessPacket(line, true, 0, 0, 0, 0, nullptr);
  }
  long long lines = 0;

 private:
  CConnection& connection_;
};

void BM_PushChannel(benchmark::State& state) {
  Packets::GetPacketHandlers().ProcessPLOGPacket = &CountReport;
  CConnection connection;
  const std::string& stream = Stream();
  // Delivered in reads of 64 KiB, as a busy socket hands them over.
  constexpr std::size_t kRead = 65536;
  long long lines = 0;
  for (auto _ : state) {
    Push::PushChannelReader reader;
    Dispatch sink(connection);
    for (std::size_t pos = 0; pos < stream.size(); pos += kRead) {
      const std::size_t n = std::min(kRead, stream.size() - pos);
      reader.Raw().Append(stream.data() + pos, static_cast<int>(n));
      reader.Process(sink);
    }
    lines += sink.lines;
  }
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
  Packets::ResetPacketTables();
}
BENCHMARK(BM_PushChannel)->Unit(benchmark::kMillisecond);

void BM_MemchrLineSplit(benchmark::State& state) {
  const std::string& stream = Stream();
  long long lines = 0;
  for (auto _ : state) {
    const char* p = stream.data();
    const char* end = p + stream.size();
    long long n = 0;
    while (const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p))) {
      p = static_cast<const char*>(lf) + 1;
      ++n;
    }
    benchmark::DoNotOptimize(n);
    lines += n;
  }
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MemchrLineSplit)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  BenchSupport::RatioReporter reporter("lines/s");
  return BenchSupport::RunWithSummary(argc, argv, reporter, [](const BenchSupport::RatioReporter& r) {
    const auto rates = r.Pair("BM_PushChannel", "BM_MemchrLineSplit");
    if (!rates) return;
    std::printf("push channel: %.0f lines/s; memchr split: %.0f lines/s; ratio %.3f (1 is the limit)\n",
                rates->first, rates->second, rates->first / rates->second);
  });
}
