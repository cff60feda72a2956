// End to end: a chunked push stream of full position reports, delivered in socket-sized reads,
// through the push reader, the dispatcher and the real report handler into the records of a
// table of 1,000 vehicles. Beside it, a naive parse of the same de-chunked lines into a plain
// struct (split at commas, numbers converted, texts copied), the work any reader must do.
// Prints reports_per_s (ours, lines a second) and reports_vs_naive (ours over the naive rate).
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/support/ratioreporter.h"
#include "bench/support/reportstream.h"
#include "core/global.h"
#include "session/connection.h"
#include "session/packethandlers.h"
#include "session/pushchannel.h"
#include "session/vehiclehandlers.h"
#include "session/vehicletables.h"

namespace {

// Runs two benchmarks over one generated text. BM_ReportStream defines the vehicles, then feeds
// Stream() in slices of kRead bytes to a reader, whose lines reach the connection through
// Dispatch; BM_NaiveParse walks Body() directly and fills PlainReport records. Both turn their
// line counts into a lines/s counter, from which main forms the ratio. The packet handlers and
// vehicle tables are global, so BM_ReportStream sets them up before its loop and resets them after
// it.
constexpr int kVehicles = 1000;
constexpr int kLines = 100000;
constexpr std::size_t kRead = BenchSupport::kSocketRead;

// Built on the first call and kept, so both benchmarks read the same lines. They ask for the text
// ahead of their loops, which keeps its making out of the measured time.
const std::string& Body() {
  static const std::string body = BenchSupport::ReportBody(kLines, kVehicles);
  return body;
}

const std::string& Stream() {
  static const std::string stream = BenchSupport::ChunkedStream(Body());
  return stream;
}

class Dispatch final : public Push::ILineSink {
 public:
  explicit Dispatch(CConnection& connection) : connection_(connection) {}
  void OnLine(char* line) override {
    ++lines;
    connection_.ProcessPacket(line, true, 0, 0, 0, 0, nullptr);
  }
  // Counted on arrival instead of assumed from kLines, so the rate rests on the lines the reader
  // really delivered.
  long long lines = 0;

 private:
  CConnection& connection_;
};

// Names the vehicles V0000 to V0999, as ReportLine does with i % vehicles, so each report names a
// defined vehicle. All pairs go into one line: C458,2,V0000,34 B 0000,V0001,34 B 0001 and so on.
void DefineVehicles(CConnection& connection) {
  std::string line = "C458,2";
  char field[32];
  for (int i = 0; i < kVehicles; ++i) {
    std::snprintf(field, sizeof field, ",V%04d,34 B %04d", i, i);
    line += field;
  }
  connection.ProcessPacket(line.data(), false, static_cast<int>(line.size()), 0, 0, 0, nullptr);
}

void BM_ReportStream(benchmark::State& state) {
  Packets::ResetPacketTables();
  InstallVehiclePacketHandlers();
  CG::NowSeconds = 1000.0;
  CConnection connection;
  DefineVehicles(connection);
  // SkipWithError does not leave the function, but the loop then makes no pass and RatioReporter
  // drops the run, so no ratio comes from a wrong table.
  if (GetVehicleTables().Nodes.Count() != kVehicles + 1) state.SkipWithError("the vehicle table was not built");
  const std::string& stream = Stream();
  long long lines = 0;
  for (auto _ : state) {
    // The stream opens with a response header, so every pass starts with a reader that has read
    // nothing yet.
    Push::PushChannelReader reader;
    Dispatch sink(connection);
    for (std::size_t pos = 0; pos < stream.size(); pos += kRead) {
      // The last slice is the remainder: 150,000 bytes would go in as 65,536, 65,536 and 18,928.
      reader.Raw().Append(stream.data() + pos, static_cast<int>(std::min(kRead, stream.size() - pos)));
      reader.Process(sink);
    }
    lines += sink.lines;
  }
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
  // The function is entered again for each repetition, which must not find the tables of the one
  // before.
  GetVehicleTables().Reset();
  Packets::ResetPacketTables();
}
BENCHMARK(BM_ReportStream)->Unit(benchmark::kMillisecond);

// The plain record of the naive peer.
struct PlainReport {
  std::string vehicle, type, date, region, driver, road, city, address;
  double longitude = 0, latitude = 0, speed = 0, course = 0, odometer = 0, fuel = 0, temperature = 0, power = 0;
  long altitude = 0, standstill = 0, idling = 0, ignition = 0, satellites = 0, engine = 0;
};

// Gives 0 for an empty or unreadable field, because from_chars then leaves value untouched. Int
// does the same.
double Real(const char* begin, const char* end) {
  double value = 0;
  std::from_chars(begin, end, value);
  return value;
}
long Int(const char* begin, const char* end) {
  long value = 0;
  std::from_chars(begin, end, value);
  return value;
}

void NaiveParse(const char* line, const char* end, std::vector<PlainReport>& records) {
  const char* fields[64];
  const char* ends[64];
  int count = 0;
  // Field n runs from fields[n] up to, not including, ends[n], and the line stays unchanged.
  // Stopping at 64 fields keeps count inside both arrays.
  for (const char* p = line; count < 64;) {
    const char* comma = static_cast<const char*>(std::memchr(p, ',', static_cast<std::size_t>(end - p)));
    fields[count] = p;
    ends[count++] = comma != nullptr ? comma : end;
    if (comma == nullptr) break;
    p = comma + 1;
  }
  // The highest index read below is 46, so 47 fields are needed, exactly what ReportLine writes.
  if (count < 47) return;
  // The digits after the first letter choose the record: V0123 gives 123. The remainder keeps
  // larger numbers inside the vector, so 1000 would share record 0.
  PlainReport& r = records[static_cast<std::size_t>(Int(fields[1] + 1, ends[1])) % records.size()];
  r.vehicle.assign(fields[1], ends[1]);
  r.type.assign(fields[2], ends[2]);
  r.date.assign(fields[3], ends[3]);
  r.longitude = Real(fields[4], ends[4]);
  r.latitude = Real(fields[5], ends[5]);
  r.speed = Real(fields[6], ends[6]);
  r.course = Real(fields[7], ends[7]);
  r.odometer = Real(fields[8], ends[8]);
  r.region.assign(fields[9], ends[9]);
  r.altitude = Int(fields[10], ends[10]);
  r.standstill = Int(fields[11], ends[11]);
  r.idling = Int(fields[12], ends[12]);
  r.ignition = Int(fields[13], ends[13]);
  r.satellites = Int(fields[14], ends[14]);
  r.driver.assign(fields[15], ends[15]);
  r.road.assign(fields[19], ends[19]);
  r.city.assign(fields[23], ends[23]);
  r.fuel = Real(fields[30], ends[30]);
  r.temperature = Real(fields[32], ends[32]);
  r.address.assign(fields[36], ends[36]);
  r.engine = Int(fields[38], ends[38]);
  r.power = Real(fields[46], ends[46]);
}

void BM_NaiveParse(benchmark::State& state) {
  const std::string& body = Body();
  // Kept across passes, so the strings can reuse the memory they already have.
  std::vector<PlainReport> records(kVehicles);
  long long lines = 0;
  for (auto _ : state) {
    const char* p = body.data();
    const char* end = p + body.size();
    while (const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p))) {
      const char* next = static_cast<const char*>(lf) + 1;
      // next is just past the LF, so next - 2 is the CR, which stays out of the last field.
      NaiveParse(p, next - 2, records);
      p = next;
      ++lines;
    }
    benchmark::DoNotOptimize(records.data());
  }
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_NaiveParse)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  BenchSupport::RatioReporter reporter("lines/s");
  return BenchSupport::RunWithSummary(argc, argv, reporter, [](const BenchSupport::RatioReporter& r) {
    const auto rates = r.Pair("BM_ReportStream", "BM_NaiveParse");
    if (!rates) return;
    std::printf("%d full reports into %d vehicles: %.0f lines/s; naive parse into a plain struct: %.0f lines/s\n",
                kLines, kVehicles, rates->first, rates->second);
    BenchSupport::PrintRatio("reports_per_s", rates->first);
    BenchSupport::PrintRatio("reports_vs_naive", rates->first / rates->second);
  });
}
