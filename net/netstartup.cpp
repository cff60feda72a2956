#include "net/netstartup.h"

#include "core/global.h"
#include "net/proxysettings.h"
#include "net/socketex.h"

void InstallNetworkStartupHooks(CG::StartupHooks& hooks) {
  hooks.attach.initTlsLibrary = [] { InitTlsLibrary(); };
  // POSIX sockets need no start; writes never raise SIGPIPE (MSG_NOSIGNAL everywhere).
  hooks.init.startNetwork = [] { return true; };
  hooks.dispose.resetProxySettings = &ProxySettings::Reset;
}
