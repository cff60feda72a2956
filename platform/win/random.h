// The system's private random generator, with the 15-bit range (0 to 32767) that its random
// names and ids assume. Not for secrets. Safe from any thread (one process-wide sequence).
#pragma once

#include <cstdint>

inline constexpr int kRandom15Max = 32767;

// The next value, 0 to kRandom15Max.
int Random15();
// Restarts the sequence; the same seed gives the same values. Unseeded, the sequence starts from
// a value taken at process start.
void SeedRandom15(std::uint64_t seed);
