// The proxy's answer to the CONNECT request of a tunnel: a proxy on 127.0.0.1 answers the tunnel
// with the input and closes. Any status line, header or bytes behind it, cut anywhere. The tunnel
// is refused unless the answer is an HTTP 200, and then the TLS handshake meets the bytes behind
// it. Nothing may crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <string>

#include "net/proxysettings.h"
#include "net/socketex.h"
#include "tests/support/fakeproxysource.h"
#include "tests/support/scriptedserver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static TestSupport::ScriptedServer proxy;
  static testproxy::FakeSource* source = [] {
    auto* made = new testproxy::FakeSource();
    made->enable = 1;
    made->server = "127.0.0.1:" + std::to_string(proxy.Port());
    ProxySettings::SetConfigSource(made);
    ProxySettings::SetUseProxy(true);
    return made;
  }();
  (void)source;
  proxy.SetScript(std::string(reinterpret_cast<const char*>(data), size), false);
  CSocketEx socket;
  socket.SetReceiveTimeout(200);
  socket.SetConnectTimeout(2000);
  // A loopback destination: should the proxy ever be bypassed, nothing leaves the machine.
  socket.ConnectBlocking(u"127.0.0.2", 443, true, true);
  socket.CloseSocket();
  return 0;
}
