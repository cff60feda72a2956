// The routing service's reply (the road route) through the map-object tables as the session
// hands it over: any bytes, JSON or not, with the polyline and its summary of any type and size,
// for a registered pane. Nothing may crash, hang or leak, and the body is never read past its
// length.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "mapobjects/sessionbinding.h"
#include "mapobjects/sessiontables.h"
#include "session/connection.h"
#include "session/screenlink.h"
#include "tests/support/inerttransport.h"
#include "tests/support/peertestparts.h"
#include "tests/support/recordingeventsource.h"

namespace {

struct World {
  TestSupport::InertTransport transport;
  RecordingEventSource source;
  QuietMapPane pane{7};
  ScreenLink link;
};

void Setup() {
  static World* world = [] {
    auto* w = new World();
    SetSessionTransport(&w->transport);
    MapObjects::InstallPacketHandlers();
    CreateConnection();
    w->link.MapPane = &w->pane;
    w->link.EventSource = &w->source;
    GetConnection()->AddScreen(&w->link);
    return w;
  }();
  world->source.Clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Setup();
  std::unique_ptr<char[]> body(new char[size > 0 ? size : 1]);
  if (size > 0) std::memcpy(body.get(), data, size);
  // The pane it was asked for, or one that is not there.
  const std::int32_t view = size > 0 && (data[0] & 1) != 0 ? 8 : 7;
  MapObjects::GetSessionTables().ProcessRoadRouteReply(size > 0 ? body.get() : nullptr, static_cast<std::int32_t>(size),
                                                       view);
  return 0;
}
