// Walks arbitrary bytes as a chunk chain, with and without collecting the body, and checks that
// both walks agree and that what was consumed and collected lies inside the input.
#include <cstddef>
#include <cstdint>

#include "net/httpresponse.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) return 0;
  const char* text = reinterpret_cast<const char*>(data);
  const int length = static_cast<int>(size);
  const Http::ChunkedResult walk = Http::ReadChunkedBody(text, length, nullptr);
  RecvBuf body{};
  const Http::ChunkedResult collected = Http::ReadChunkedBody(text, length, &body);
  Check(walk.result == collected.result || collected.outOfMemory);
  if (collected.result == Http::ParseResult::kDone) {
    Check(collected.consumed == walk.consumed && collected.consumed <= size);
    Check(static_cast<size_t>(body.length) <= size);
    Check(body.data == nullptr || body.data[body.length] == 0);
  }
  body.Free();
  return 0;
}
