// Puts the handlers of the vehicle packets (reports, definitions, trees, attributes, odometer
// baselines, definition stamps) and the vehicle and cache-file services into the dispatcher's
// tables, and the vehicle tables' steps into the start-up and tear-down. The start-up steps also
// name the account's data folders after the session's server address and user name.
#pragma once

namespace CG {
struct StartupHooks;
}

void InstallVehiclePacketHandlers();
void InstallVehicleStartupHooks(CG::StartupHooks& hooks);
