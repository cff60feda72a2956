// A reply body through the reply routing and its line splitter (ProcessReplyLines) with the
// vehicle and map-object handlers installed: the body is the input after its first byte, which
// picks the request kind (a plain reply, a session batch, a list batch, a relogin). Lines of any
// code, CR or LF alone, a body without a last CR LF and binary payloads behind a line all go
// through. Nothing may crash, hang or leak, and the body is never read past its length.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "mapobjects/sessionbinding.h"
#include "session/connection.h"
#include "session/screenlink.h"
#include "session/vehiclehandlers.h"
#include "session/vehicletables.h"
#include "tests/support/inerttransport.h"
#include "tests/support/peertestparts.h"
#include "tests/support/recordingeventsource.h"

namespace {

constexpr std::int32_t kKinds[] = {0, Session::kKindSessionBatch, Session::kKindListBatch, Session::kKindRelogin};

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
    InstallVehiclePacketHandlers();
    MapObjects::InstallPacketHandlers();
    CreateConnection();
    w->source.AcceptAddressFindResults = false;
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
  if (size == 0) return 0;
  // The body in a buffer of exactly its length, so that a read past it is seen.
  const std::size_t length = size - 1;
  std::unique_ptr<char[]> body(new char[length > 0 ? length : 1]);
  if (length > 0) std::memcpy(body.get(), data + 1, length);
  ReplyView reply;
  reply.Kind = kKinds[data[0] % std::size(kKinds)];
  reply.Id1 = 7;
  reply.Body = length > 0 ? body.get() : nullptr;
  reply.Length = static_cast<int>(length);
  GetConnection()->RouteReply(reply);
  GetVehicleTables().Reset();
  w.source.Clear();
  return 0;
}
