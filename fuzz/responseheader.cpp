// Parses arbitrary bytes as the start of a reply and checks what the client relies on: the header
// length lies inside the input and ends with the blank line, and lengths stay within their bound.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "net/httpresponse.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) return 0;
  std::vector<char> text(data, data + size);
  text.push_back(0);
  Http::ResponseHeader header;
  const Http::ParseResult result = Http::ParseResponseHeader(text.data(), static_cast<int>(size), &header);
  if (result != Http::ParseResult::kIncomplete) {
    Check(header.headerLength >= 4 && static_cast<size_t>(header.headerLength) <= size);
    Check(std::memcmp(text.data() + header.headerLength - 4, "\r\n\r\n", 4) == 0);
  }
  if (result == Http::ParseResult::kDone) {
    Check(header.contentLength <= Http::kMaxReplyBodyBytes);
    Check(header.status >= 0 && header.status <= 999);
    WCHAR value[64];
    Http::GetHeaderValue(value, 64, text.data(), "Proxy-Authenticate:");
  }
  return 0;
}
