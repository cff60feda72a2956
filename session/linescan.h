// The CR search of the push reader's line split: the CRs of a block of kScanBlock bytes as one
// bit a byte, so every line end of a block comes out of one vector compare instead of one
// memchr call a line. The narrow form uses the vector instructions every x86-64 processor has;
// where the processor has the 32-byte ones, the split runs a second copy of its loop built for
// them (WideScan says which).
#pragma once

#include <cstdint>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define PUSH_WIDE_SCAN 1
#endif

namespace Push {

inline constexpr int kScanBlock = 64;

// Bit i is set when text[i] is a CR, for i in [0, kScanBlock).
inline std::uint64_t CarriageReturns(const char* text) {
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const auto bits = [&](int at) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
    return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, cr)))) << at;
  };
  return bits(0) | bits(16) | bits(32) | bits(48);
#else
  std::uint64_t bits = 0;
  for (int i = 0; i < kScanBlock; ++i) bits |= static_cast<std::uint64_t>(text[i] == '\r') << i;
  return bits;
#endif
}

// The CRs of the first n bytes of text (0 < n < kScanBlock), without reading past them.
inline std::uint64_t CarriageReturnsIn(const char* text, int n) {
  std::uint64_t bits = 0;
  for (int i = 0; i < n; ++i) bits |= static_cast<std::uint64_t>(text[i] == '\r') << i;
  return bits;
}

#if defined(PUSH_WIDE_SCAN)
// CarriageReturns with 32-byte compares; only for code built for them.
[[gnu::target("avx2")]] inline std::uint64_t CarriageReturnsWide(const char* text) {
  const __m256i cr = _mm256_set1_epi8('\r');
  const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text));
  const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + 32));
  const auto lowBits = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, cr)));
  const auto highBits = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, cr)));
  return static_cast<std::uint64_t>(highBits) << 32 | lowBits;
}

// Whether this processor runs the wide form: a bit the runtime's processor check set before any
// static initialiser ran (no initialiser of its own here, so the module's load order stays as it is).
inline bool WideScan() { return __builtin_cpu_supports("avx2") != 0; }
#endif

}  // namespace Push
