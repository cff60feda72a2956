// The network layer's part in the process start-up and tear-down.
#pragma once

namespace CG {
struct StartupHooks;
}

// Fills the network slots: the TLS library at attach, the network start, the proxy report
// counters at tear-down.
void InstallNetworkStartupHooks(CG::StartupHooks& hooks);
