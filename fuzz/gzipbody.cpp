// Decodes arbitrary bytes as a gzip body under a small output limit and checks the result's
// shape: a terminated block within the limit, or a clean failure.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "net/gzip.h"

namespace {

constexpr std::size_t kLimit = 1 << 22;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool limited = (SetGzipOutputLimit(kLimit), true);
  (void)limited;
  if (size > (1 << 20)) return 0;
  GzipDecoder decoder;
  if (decoder.Decode(data, static_cast<int>(size))) {
    int capacity = 0;
    int length = 0;
    char* output = decoder.ReleaseOutput(&capacity, &length);
    Check(output != nullptr && length >= 0 && length < capacity);
    Check(static_cast<std::size_t>(length) <= kLimit);
    Check(output[length] == 0);
    std::free(output);
  }
  return 0;
}
