// Keep-alive requests per second on loopback: the HTTP client (its worker thread draining a
// queue of requests over one connection) against libcurl (one easy handle reused, so its
// connection is kept alive too), both talking to the same server with the same small reply.
// Beside the rates, the latency of one request at a time (sent, answered, handed back) as its
// 99th percentile, ours and libcurl's taking turns request by request. Prints the rates, http_rate
// (ours over libcurl's), http_p99 (our p99 over libcurl's) and http_p50 (the same for the medians).
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <semaphore.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "bench/support/ratioreporter.h"
#include "net/httpclient.h"
#include "tests/support/loopbackserver.h"

namespace {

constexpr int kBatch = 500;
const std::string kReply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Type: text/plain\r\n\r\nok";

loopback::Server& TheServer() {
  static loopback::Server* server = new loopback::Server([](loopback::Connection& c) {
    std::string request;
    while (c.ReadUntil("\r\n\r\n", &request)) {
      if (!c.Write(kReply)) return;
    }
  });
  return *server;
}

class Counter : public Http::IHttpCallback {
 public:
  Counter() { sem_init(&done_, 0, 0); }
  ~Counter() override { sem_destroy(&done_); }
  bool OnBeforeRequest(std::int32_t, std::int32_t, std::int32_t, const WCHAR*) override { return true; }
  bool OnResponse(Http::CHttpResponse* response) override {
    response->Delete();
    Done();
    return true;
  }
  void OnRequestFailed(std::int32_t, std::int32_t, std::int32_t, const WCHAR*) override {
    failed_ = true;
    Done();
  }
  void OnProgress() override {}
  bool OnEvent(WPARAM) override { return false; }

  void Expect(int count) { remaining_.store(count); }
  void Wait() {
    while (sem_wait(&done_) != 0) continue;  // EINTR
  }
  bool Failed() const { return failed_; }

 private:
  // The last one wakes the waiter: one wake-up, no spinning before the sleep and no lock to take
  // again after it, so the owner's side of the hand-off costs what a real owner's would at least.
  void Done() {
    if (remaining_.fetch_sub(1) == 1) sem_post(&done_);
  }
  std::atomic<int> remaining_{0};
  std::atomic<bool> failed_{false};
  sem_t done_;
};

void BM_HttpClient(benchmark::State& state) {
  const int port = TheServer().Port();
  Counter counter;
  auto* client = new Http::CHttpClient();
  for (auto _ : state) {
    counter.Expect(kBatch);
    for (int i = 0; i < kBatch; ++i) {
      CHttpRequest request;
      std::snprintf(request.Path, sizeof request.Path, "/bench/%d", i);
      client->Get(u"127.0.0.1", port, false, &counter, request, false, false);
    }
    counter.Wait();
  }
  client->ExitThread();
  if (counter.Failed()) state.SkipWithError("a request failed");
  state.counters["requests/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kBatch, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HttpClient)->Unit(benchmark::kMillisecond)->UseRealTime();

size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

void BM_Libcurl(benchmark::State& state) {
  const std::string base = "http://127.0.0.1:" + std::to_string(TheServer().Port()) + "/bench/";
  CURL* curl = curl_easy_init();
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Discard);
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "gzip");
  curl_easy_setopt(curl, CURLOPT_TCP_NODELAY, 1L);
  curl_easy_setopt(curl, CURLOPT_PROXY, "");
  bool failed = false;
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) {
      const std::string url = base + std::to_string(i);
      curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
      failed |= curl_easy_perform(curl) != CURLE_OK;
    }
  }
  curl_easy_cleanup(curl);
  if (failed) state.SkipWithError("a request failed");
  state.counters["requests/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kBatch, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Libcurl)->Unit(benchmark::kMillisecond)->UseRealTime();

// The given percentile of the latencies, in microseconds.
double Percentile(std::vector<double> micros, size_t percent) {
  if (micros.empty()) return 0;
  std::sort(micros.begin(), micros.end());
  return micros[std::min(micros.size() - 1, micros.size() * percent / 100)];
}

double MicrosSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

// One request at a time, ours and libcurl's taking turns request by request, so a burst of load
// on the shared machine falls on both alike: each is timed from the call until its reply is
// handed back (ours: from Get until the callback's reply wakes the caller).
void BM_OneAtATimeSideBySide(benchmark::State& state) {
  const int port = TheServer().Port();
  Counter counter;
  auto* client = new Http::CHttpClient();
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/one";
  CURL* curl = curl_easy_init();
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Discard);
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "gzip");
  curl_easy_setopt(curl, CURLOPT_TCP_NODELAY, 1L);
  curl_easy_setopt(curl, CURLOPT_PROXY, "");
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  bool failed = false;
  std::vector<double> ours;
  std::vector<double> peer;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    counter.Expect(1);
    CHttpRequest request;
    std::snprintf(request.Path, sizeof request.Path, "/one");
    client->Get(u"127.0.0.1", port, false, &counter, request, false, false);
    counter.Wait();
    ours.push_back(MicrosSince(start));
    start = std::chrono::steady_clock::now();
    failed |= curl_easy_perform(curl) != CURLE_OK;
    peer.push_back(MicrosSince(start));
  }
  client->ExitThread();
  curl_easy_cleanup(curl);
  if (failed || counter.Failed()) state.SkipWithError("a request failed");
  for (const auto& [percent, name] : {std::pair<size_t, std::string>{99, "p99"}, {50, "p50"}}) {
    const double mine = Percentile(ours, percent);
    const double theirs = Percentile(peer, percent);
    state.counters[name + "_us"] = mine;
    state.counters["libcurl_" + name + "_us"] = theirs;
    if (theirs > 0) state.counters[name + "_ratio"] = mine / theirs;
  }
}
BENCHMARK(BM_OneAtATimeSideBySide)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  BenchSupport::RatioReporter reporter("requests/s");
  const int code = BenchSupport::RunWithSummary(argc, argv, reporter, [](const BenchSupport::RatioReporter& r) {
    if (const auto rates = r.Pair("BM_HttpClient/real_time", "BM_Libcurl/real_time")) {
      std::printf("HTTP client: %.0f requests/s; libcurl: %.0f requests/s; ratio %.3f (1 is parity)\n", rates->first,
                  rates->second, rates->first / rates->second);
      BenchSupport::PrintRatio("http_rate", rates->first / rates->second);
    }
    const auto ours = r.CounterValue("BM_OneAtATimeSideBySide/real_time", "p99_us");
    const auto peer = r.CounterValue("BM_OneAtATimeSideBySide/real_time", "libcurl_p99_us");
    if (ours && peer) std::printf("one request at a time, p99: %.1f us; libcurl: %.1f us\n", *ours, *peer);
    // The median of each repetition's ratio: both p99s of a repetition saw the same load.
    if (const auto ratio = r.CounterValue("BM_OneAtATimeSideBySide/real_time", "p99_ratio")) {
      BenchSupport::PrintRatio("http_p99", *ratio);
    }
    if (const auto ratio = r.CounterValue("BM_OneAtATimeSideBySide/real_time", "p50_ratio")) {
      BenchSupport::PrintRatio("http_p50", *ratio);
    }
  });
  curl_global_cleanup();
  return code;
}
