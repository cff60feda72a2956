// Arbitrary bytes through the push channel's reader and every line it yields through the packet
// dispatcher, fed in pieces whose sizes come from the input: nothing may crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "session/connection.h"
#include "session/pushchannel.h"
#include "tests/support/inerttransport.h"

namespace {

using TestSupport::InertTransport;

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
