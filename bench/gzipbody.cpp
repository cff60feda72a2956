// Gzip body decoding: the reply-body decoder against zlib's own gzip decoding (inflate with gzip
// framing) of the same bytes into a growing buffer. Prints both rates and their ratio at the end.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench/support/ratioreporter.h"
#include "net/gzip.h"
#include "net/recvbuf.h"

namespace {

// Position-report-like text, a few MiB, gzip-compressed by zlib.
const std::string& Compressed() {
  // The text is built and compressed once, on the first call. Both benchmarks make that call
  // before their timed loop, so none of this work is measured, and the fixed seed gives them the
  // same input.
  static const std::string compressed = [] {
    std::mt19937 random(11);
    std::string text;
    char line[160];
    while (text.size() < (std::size_t{4} << 20)) {
      // The longest line is 62 characters with its CR LF, well inside the 160-byte buffer, so
      // nothing is cut off.
      std::snprintf(line, sizeof line, "PLOG,V%04u,20261229%06u,28.%06u,41.%06u,%u,%u,1,0,12\r\n",
                    static_cast<unsigned>(random() % 400), static_cast<unsigned>(random() % 240000),
                    static_cast<unsigned>(random() % 1000000), static_cast<unsigned>(random() % 1000000),
                    static_cast<unsigned>(random() % 130), static_cast<unsigned>(random() % 360));
      text += line;
    }
    z_stream s{};
    // 15 asks for the largest window (32 KiB) and the added 16 makes zlib write a gzip header and
    // trailer instead of its own.
    deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // deflateBound is asked after the init so that it counts the gzip framing. With that much
    // room, one deflate call with Z_FINISH completes the stream.
    std::string out(deflateBound(&s, text.size()), '\0');
    s.next_in = reinterpret_cast<Bytef*>(text.data());
    s.avail_in = static_cast<uInt>(text.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = static_cast<uInt>(out.size());
    deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
  }();
  return compressed;
}

void BM_GzipDecoder(benchmark::State& state) {
  const std::string& source = Compressed();
  long long bytes = 0;
  for (auto _ : state) {
    // A new buffer every iteration keeps its allocation and release inside the timing, as malloc
    // and free are on the zlib side.
    RecvBuf body{};
    if (!GunzipToRecvBuf(&body, source.data(), static_cast<int>(source.size()))) state.SkipWithError("decode failed");
    // Decoded bytes are counted, not compressed ones, on both sides, so the two rates compare
    // directly.
    bytes += body.length;
    benchmark::DoNotOptimize(body.data);
    body.Free();
  }
  state.counters["bytes/s"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GzipDecoder)->Unit(benchmark::kMillisecond);

// zlib decoding the gzip framing itself, growing its output the way a body buffer would.
void BM_ZlibGzip(benchmark::State& state) {
  const std::string& source = Compressed();
  long long bytes = 0;
  for (auto _ : state) {
    z_stream s{};
    inflateInit2(&s, 15 + 16);
    // The first guess is four times the compressed size, doubled whenever it fills: 1 MB of input
    // would start at 4 MB, then go to 8 MB.
    std::size_t capacity = source.size() * 4;
    char* out = static_cast<char*>(std::malloc(capacity));
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(source.data()));
    s.avail_in = static_cast<uInt>(source.size());
    int result = Z_OK;
    while (result == Z_OK) {
      // Room is made before the call, because inflate with no output space makes no progress and
      // returns Z_BUF_ERROR, which would end the loop as a failure.
      if (s.total_out == capacity) {
        capacity *= 2;
        out = static_cast<char*>(std::realloc(out, capacity));
      }
      // Recomputed from total_out each time, since realloc may have moved the block.
      s.next_out = reinterpret_cast<Bytef*>(out + s.total_out);
      s.avail_out = static_cast<uInt>(capacity - s.total_out);
      result = inflate(&s, Z_NO_FLUSH);
    }
    // Z_STREAM_END comes only after the gzip trailer's checksum and length have matched; a
    // truncated or damaged input leaves the loop with another code.
    if (result != Z_STREAM_END) state.SkipWithError("inflate failed");
    bytes += static_cast<long long>(s.total_out);
    benchmark::DoNotOptimize(out);
    inflateEnd(&s);
    std::free(out);
  }
  state.counters["bytes/s"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ZlibGzip)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  BenchSupport::RatioReporter reporter("bytes/s");
  return BenchSupport::RunWithSummary(argc, argv, reporter, [](const BenchSupport::RatioReporter& r) {
    // Ours comes first, so a ratio above 1 means our decoder is the faster one.
    const auto rates = r.Pair("BM_GzipDecoder", "BM_ZlibGzip");
    if (!rates) return;
    std::printf("gzip decoder: %.1f MB/s; zlib gzip: %.1f MB/s; ratio %.3f (1 is parity)\n", rates->first / 1e6,
                rates->second / 1e6, rates->first / rates->second);
    BenchSupport::PrintRatio("gzip_vs_zlib", rates->first / rates->second);
  });
}
