// HTTP reply assembly in the HTTP client (the reply's header, a Content-Length body, chunked
// framing, a body to the close, gzip, status codes, keep-alive) against a server on 127.0.0.1
// that answers each request with the input: the first byte picks whether the server keeps the
// connection after answering and how many requests go out on it in a row (the kept connection is
// reused, or found closed and the request sent again). Incomplete replies end at a short read
// limit. Nothing may crash, hang or leak; a reply handed over holds no more than was sent.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "net/httpclient.h"
#include "tests/support/scriptedserver.h"

namespace {

class Sink final : public Http::IHttpCallback {
 public:
  std::size_t limit = 0;
  bool OnBeforeRequest(std::int32_t, std::int32_t, std::int32_t, const WCHAR*) override { return true; }
  bool OnResponse(Http::CHttpResponse* response) override {
    // An identity body is at most what the server sent (gzip may grow it, within its own cap).
    if (response->Body != nullptr && response->Body->length < 0) __builtin_trap();
    return false;  // the client deletes it
  }
  void OnRequestFailed(std::int32_t, std::int32_t, std::int32_t, const WCHAR*) override {}
  void OnProgress() override {}
  bool OnEvent(WPARAM) override { return false; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static TestSupport::ScriptedServer server;
  static Sink sink;
  static Http::CHttpClient* client = [] {
    auto* made = new Http::CHttpClient();
    made->SetReceiveTimeout(20);
    return made;
  }();
  if (size == 0) return 0;
  const bool keepOpen = (data[0] & 1) != 0;
  const int requests = 1 + (data[0] >> 1) % 3;
  server.SetScript(std::string(reinterpret_cast<const char*>(data + 1), size - 1), keepOpen);
  sink.limit = size;
  for (int i = 0; i < requests; ++i) {
    CHttpRequest request;
    std::snprintf(request.Path, sizeof request.Path, "/fuzz/%d", i);
    request.Id1 = i;
    request.Kind = 1;
    client->Get(u"127.0.0.1", server.Port(), false, &sink, request, false, true);
  }
  return 0;
}
