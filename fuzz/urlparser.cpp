// Parses arbitrary UTF-16 text as a service address and checks that every field of the record
// is terminated within its capacity and the port is in range.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "net/url.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

template <typename Ch, size_t N>
bool Terminated(const Ch (&text)[N]) {
  for (size_t i = 0; i < N; ++i) {
    if (text[i] == 0) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 16384) return 0;
  std::vector<WCHAR> url(size / 2 + 1, 0);
  std::memcpy(url.data(), data, size / 2 * 2);
  ParsedUrl parsed;
  std::memset(&parsed, 0x55, sizeof parsed);
  if (parsed.Parse(url.data(), u"server", 4530)) {
    Check(Terminated(parsed.host));
    Check(Terminated(parsed.path));
    Check(parsed.port >= 0 && parsed.port <= 65535);
  }
  return 0;
}
