#include "platform/win/random.h"

#include <atomic>
#include <chrono>

namespace {

// A SplitMix64 sequence: each call takes the next state with one atomic add, so concurrent
// callers never share a value or corrupt the state.
constexpr std::uint64_t kGoldenGamma = 0x9E3779B97F4A7C15ull;

std::uint64_t InitialSeed() {
  return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
         static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

std::atomic<std::uint64_t> g_state{InitialSeed()};

std::uint64_t Mix(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

int Random15() {
  std::uint64_t state = g_state.fetch_add(kGoldenGamma) + kGoldenGamma;
  return static_cast<int>(Mix(state) >> 49);  // the top 15 bits
}

void SeedRandom15(std::uint64_t seed) { g_state.store(seed); }
