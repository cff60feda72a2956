// Building a request-packet-like line into a fixed buffer (the ConcatText family and TextBuilderA)
// against the same text built with std::string appends and std::to_chars. Prints the ratio of the
// mean times at the end.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <string>

#include "bench/support/ratioreporter.h"
#include "core/textbuilder.h"

namespace {

// Formats the same series of requests in three ways and compares the time per line. Each benchmark
// counts i up from 0 and gets its values from NextRequest, so all three see the same numbers in
// the same order. The first two write into a fixed buffer on the stack, while the peer grows a new
// std::string in each pass. main divides the median real time of each of the first two by the
// peer's.
struct Request {
  int viewId;
  double longitude;
  double latitude;
  double scale;
  BYTE zoom;
};

// Values change with every call, so no line can be computed ahead. For i = 100 the viewId is 1003,
// the scale 3.5 and the zoom 13; the zoom stays within 3 to 17.
Request NextRequest(int i) {
  return {1000 + i % 97, 28.97953 + i * 1e-5, 41.01513 - i * 1e-5, 1.5 + (i % 7), static_cast<BYTE>(3 + i % 15)};
}

void BM_ConcatTextA(benchmark::State& state) {
  char line[256];
  int i = 0;
  for (auto _ : state) {
    Request r = NextRequest(i++);
    int n = ConcatTextA_s3isfsfsdsc(line, sizeof line, "U394", ",", "v", r.viewId, ",", FixedDouble{r.longitude, 6, 0},
                                    ",", FixedDouble{r.latitude, 6, 0}, ",", r.scale, ",", r.zoom);
    benchmark::DoNotOptimize(n);
    // Marks the buffer as used, so the compiler cannot drop the writes into it.
    benchmark::DoNotOptimize(line);
  }
}
BENCHMARK(BM_ConcatTextA);

void BM_TextBuilderA(benchmark::State& state) {
  char line[256];
  int i = 0;
  for (auto _ : state) {
    Request r = NextRequest(i++);
    // A new builder over the same buffer in each pass, so every line starts again at its
    // beginning.
    TextBuilderA b{line, sizeof line, 0, false};
    b.Append("U394,v");
    b.AppendInt(r.viewId);
    b.Append(",");
    b.AppendFixed({r.longitude, 6, 0});
    b.Append(",");
    b.AppendFixed({r.latitude, 6, 0});
    b.Append(",");
    b.AppendDouble(r.scale);
    b.Append(",");
    b.AppendUInt(r.zoom);
    benchmark::DoNotOptimize(b.length);
    benchmark::DoNotOptimize(line);
  }
}
BENCHMARK(BM_TextBuilderA);

template <typename T>
void AppendNumber(std::string& out, T value) {
  char digits[64];
  auto result = std::to_chars(digits, digits + sizeof digits, value);
  // to_chars writes no closing zero, so result.ptr alone tells where the digits end.
  out.append(digits, result.ptr);
}

// Always six decimals: 28.97953 becomes 28.979530. The buffer has room for 57 digits before the
// point.
void AppendFixed6(std::string& out, double value) {
  char digits[64];
  auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 6);
  out.append(digits, result.ptr);
}

void BM_StdStringPeer(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) {
    Request r = NextRequest(i++);
    // Starts empty in each pass. The first line, U394,v1000,28.979530,41.015130,1.500000,3, has 41
    // characters, more than a std::string usually holds in place, so allocation is part of the
    // peer's time.
    std::string line;
    line += "U394,v";
    AppendNumber(line, r.viewId);
    line += ",";
    AppendFixed6(line, r.longitude);
    line += ",";
    AppendFixed6(line, r.latitude);
    line += ",";
    AppendFixed6(line, r.scale);
    line += ",";
    AppendNumber(line, static_cast<unsigned>(r.zoom));
    benchmark::DoNotOptimize(line.data());
  }
}
BENCHMARK(BM_StdStringPeer);

}  // namespace

int main(int argc, char** argv) {
  BenchSupport::RatioReporter reporter;  // mean times
  return BenchSupport::RunWithSummary(argc, argv, reporter, [](const BenchSupport::RatioReporter& r) {
    const auto peer = r.Value("BM_StdStringPeer");
    // Without a peer time above zero there is nothing to divide by, so nothing is printed.
    if (!peer || *peer <= 0) return;
    for (const char* name : {"BM_ConcatTextA", "BM_TextBuilderA"}) {
      const auto time = r.Value(name);
      if (!time) continue;
      std::printf("%s / std::string+to_chars: %.2f (below 1 is faster than the peer)\n", name, *time / *peer);
      // Comparing with a std::string compares the characters; two plain pointers would compare
      // addresses.
      const std::string ratioName = std::string(name == std::string("BM_ConcatTextA") ? "concat_text" : "text_builder") +
                                    "_vs_string";
      BenchSupport::PrintRatio(ratioName.c_str(), *time / *peer);
    }
  });
}
