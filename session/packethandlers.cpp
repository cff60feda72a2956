#include "session/packethandlers.h"

namespace Packets {

namespace {

PacketHandlers g_handlers;
PacketServices g_services;

}  // namespace

bool Handled(CConnection&, PacketContext&) { return true; }

PacketHandlers& GetPacketHandlers() { return g_handlers; }

PacketServices& GetPacketServices() { return g_services; }

void ResetPacketTables() {
  g_handlers = PacketHandlers{};
  g_services = PacketServices{};
}

}  // namespace Packets
