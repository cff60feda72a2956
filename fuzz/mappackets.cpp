// The map session's handlers ("C455", "C721", "C722", "C617", "UOPT", "C532", "C639", "C539",
// "C700", "C704") with the map layer's services installed and one registered screen: each input
// line gets one of the codes by its first byte and goes out live or as a batch reply. Nothing may
// crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/lines.h"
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
  ForEachSelectedLine(data, size, [&](unsigned char selector, std::string rest) {
    std::string line = CodedLine(kCodes[selector % std::size(kCodes)], rest);
    BYTE keepGoing = 1;
    connection.ProcessPacket(line.data(), (selector & 0x80) == 0, static_cast<int>(line.size()),
                             (selector & 0x40) != 0 ? Session::kKindSessionBatch : 0, 7, 0, &keepGoing);
  });
  w.source.Clear();
  return 0;
}
