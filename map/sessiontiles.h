// The map layer's side of the session: the tile services the session's tile filter, reply
// routing and tick call (tile keys, the cache check, the request queue, storing replies, cache
// ageing), the map transport over CConnection, the map-source packet handlers, and the map's
// start-up steps. The module installs all of it before attach.
#pragma once

#include "core/global.h"

namespace MapSession {

// Installs the tile services, the map transport and the map-source packet handlers.
void InstallServices();
// Fills the map's start-up slots: projection tables and tile-cache partitions at attach, the
// tile request queue at start-up and tear-down, the map sources at tear-down and in the statics.
void InstallStartupHooks(CG::StartupHooks& hooks);

// The road-route reply (request kind 10) belongs to the routes above this layer; they install
// its handler here. Null: the reply is dropped.
using RoadRouteReplyHandler = void (*)(const char* body, int length, int mapViewId);
void SetRoadRouteReplyHandler(RoadRouteReplyHandler handler);

}  // namespace MapSession
