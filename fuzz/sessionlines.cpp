// The session's own lines ("LOGN", "ONLN", "SESS", "CSVA", "C605") through their real handlers:
// each input line gets one of the codes by its first byte and goes out with a request kind the
// byte picks (a login reply, a batch reply, a pushed line). Login refusals, server address
// changes and relogins run for real over a transport that reaches no network. Nothing may crash,
// hang or leak.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/lines.h"
#include "session/connection.h"
#include "session/screenlink.h"
#include "tests/support/inerttransport.h"
#include "tests/support/recordingeventsource.h"

namespace {

constexpr const char* kCodes[] = {"LOGN,", "ONLN,", "SESS,", "CSVA,", "C605"};
constexpr std::int32_t kKinds[] = {0, Session::kKindSessionBatch, Session::kKindLogin, Session::kKindSessionStart};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static TestSupport::InertTransport transport;
  static RecordingEventSource* source = [] {
    SetSessionTransport(&transport);
    return new RecordingEventSource();
  }();
  CConnection connection;
  connection.Init();
  ScreenLink link;
  link.EventSource = source;
  connection.AddScreen(&link);
  connection.put_ServerAddr(u"10.0.0.1");
  connection.put_User(u"fuzz");
  ForEachSelectedLine(data, size, [&](unsigned char selector, std::string rest) {
    std::string line = CodedLine(kCodes[selector % std::size(kCodes)], rest);
    BYTE keepGoing = 1;
    connection.ProcessPacket(line.data(), true, static_cast<int>(line.size()), kKinds[(selector >> 4) % std::size(kKinds)],
                             0, 0, &keepGoing);
  });
  connection.RemoveScreen(&link);
  connection.Dispose();
  source->Clear();
  return 0;
}
