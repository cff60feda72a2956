// Arbitrary bytes through the push channel's reader and every line it yields through the packet
// dispatcher, fed in pieces whose sizes come from the input: nothing may crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "session/connection.h"
#include "session/pushchannel.h"

namespace {

// No peer: server address changes and session starts in the input reach no network.
class InertSocket final : public IPushSocket {
 public:
  bool ConnectBlocking(const WCHAR*, int, bool, bool) override { return false; }
  bool Send(const char*, int) override { return false; }
  bool Recv(RecvBuf*, bool* gotData) override {
    *gotData = false;
    return false;
  }
  void CloseSocket() override {}
  bool IsOpen() const override { return false; }
};

class InertTransport final : public ISessionTransport {
 public:
  std::unique_ptr<ISessionHttpClient> NewHttpClient(CConnection*) override { return nullptr; }
  std::unique_ptr<IPushSocket> NewPushSocket() override { return std::make_unique<InertSocket>(); }
  std::uint32_t ResolveAddress(const WCHAR*) override { return 0; }
  void FormatAddress(WCHAR* dest, int capacity, std::uint32_t) override {
    if (capacity > 0) dest[0] = 0;
  }
  bool BuildGetRequestText(std::string&, const WCHAR*, int, bool, const char*, const std::string&) override {
    return false;
  }
  bool ViewResponse(Http::CHttpResponse*, ReplyView*) override { return false; }
  void FreeResponse(Http::CHttpResponse*) override {}
};

class Dispatch final : public Push::ILineSink {
 public:
  explicit Dispatch(CConnection& connection) : connection_(connection) {}
  void OnLine(char* line) override {
    // Every other line as a reply line of a session batch, the rest as pushed lines.
    BYTE more = 1;
    connection_.ProcessPacket(line, true, 0, (++count_ % 2) * 2, 0, 0, &more);
  }

 private:
  CConnection& connection_;
  int count_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static CConnection* connection = [] {
    static InertTransport transport;
    SetSessionTransport(&transport);
    auto* made = new CConnection();
    made->Init();
    return made;
  }();
  Push::PushChannelReader reader;
  Dispatch sink(*connection);
  // The first byte picks the piece size; a header is put first half of the time so the framing
  // rules get exercised beyond the header.
  if (size == 0) return 0;
  const std::size_t piece = 1 + data[0] % 64;
  if (data[0] & 0x80) {
    static const char kHeader[] = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    reader.Raw().Append(kHeader, sizeof kHeader - 1);
  }
  for (std::size_t pos = 1; pos < size; pos += piece) {
    const std::size_t n = size - pos < piece ? size - pos : piece;
    reader.Raw().Append(data + pos, static_cast<int>(n));
    if (reader.Process(sink) != Push::ReadOutcome::kOk) break;
  }
  return 0;
}
