/*
 * Holds the service table behind GetPacketServices, the do-nothing handler, and the reset of both
 * tables to their defaults.
 */
#include "session/packethandlers.h"

namespace Packets {

namespace {

PacketServices g_services;

}  // namespace

bool Handled(CConnection&, PacketContext&) { return true; }

PacketServices& GetPacketServices() { return g_services; }

void ResetPacketTables() {
  detail::handlers = PacketHandlers{};
  g_services = PacketServices{};
}

}  // namespace Packets
