// The map session's handlers ("C455", "C721", "C722", "C617", "UOPT", "C532", "C639", "C539",
// "C700", "C704") with the map layer's services installed and one registered screen: each input
// line gets one of the codes by its first byte and goes out live or as a batch reply. Nothing may
// crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <string>

#include "map/sessiontiles.h"
#include "session/connection.h"
#include "session/screenlink.h"
#include "tests/support/inerttransport.h"
#include "tests/support/peertestparts.h"
#include "tests/support/recordingeventsource.h"

namespace {

constexpr const char* kCodes[] = {"C455", "C721,", "C722,", "C617,", "UOPT,", "C532,", "C639,", "C539,", "C700,", "C704,"};

struct World {
  TestSupport::InertTransport transport;
  RecordingEventSource source;
  QuietMapPane pane{7};
  ScreenLink link;
};

World& Setup() {
  static World* world = [] {
    auto* w = new World();
    SetSessionTransport(&w->transport);
    MapSession::InstallServices();
    CreateConnection();
    w->source.OnlineScreen = true;
    w->link.MapPane = &w->pane;
    w->link.EventSource = &w->source;
    GetConnection()->AddScreen(&w->link);
    return w;
  }();
  return *world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  World& w = Setup();
  CConnection& connection = *GetConnection();
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::size_t start = 0;
  while (start < input.size()) {
    std::size_t end = input.find('\n', start);
    if (end == std::string::npos) end = input.size();
    const std::string piece = input.substr(start, end - start);
    start = end + 1;
    if (piece.empty()) continue;
    const unsigned char selector = static_cast<unsigned char>(piece[0]);
    std::string line = kCodes[selector % std::size(kCodes)] + piece.substr(1);
    if (line.find('\0') != std::string::npos) line.resize(line.find('\0'));
    BYTE keepGoing = 1;
    connection.ProcessPacket(line.data(), (selector & 0x80) == 0, static_cast<int>(line.size()),
                             (selector & 0x40) != 0 ? Session::kKindSessionBatch : 0, 7, 0, &keepGoing);
  }
  w.source.Clear();
  return 0;
}
