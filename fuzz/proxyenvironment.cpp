// The proxy environment variables (http_proxy, https_proxy, no_proxy and their upper-case forms)
// as the proxy detection reads them when the Internet settings name no proxy: any values, for a
// host and port the input picks. Name lookups stay local (only dotted addresses resolve) and no
// automatic lookup runs. Nothing may crash or leak.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/boundedtext.h"
#include "net/proxysettings.h"
#include "platform/registry/registry.h"

namespace {

// The default source's settings (the environment among them), with lookups kept local.
class LocalSource final : public ProxyConfigSource {
 public:
  bool ReadInternetSettings(HKEY root, DWORD* enable, char* server, char* bypass, char* autoConfigUrl,
                            int capacity) override {
    const bool read = ProxySettings::DefaultConfigSource().ReadInternetSettings(root, enable, server, bypass,
                                                                                 autoConfigUrl, capacity);
    autoConfigUrl[0] = 0;
    return read;
  }
  bool GetAutoProxy(char*, char*, int, const WCHAR*, int) override { return false; }
  bool ResolveHost(WCHAR* dest, int capacity, const WCHAR* host) override {
    int dots = 0;
    for (const WCHAR* p = host; *p != 0; ++p) {
      if (*p == u'.') {
        ++dots;
      } else if (*p < u'0' || *p > u'9') {
        return false;
      }
    }
    return dots == 3 && WcsCopy(dest, capacity, host) >= 0;
  }
};

constexpr const char* kNames[] = {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "no_proxy", "NO_PROXY"};
constexpr const WCHAR* kHosts[] = {u"127.0.0.1", u"localhost", u"10.1.2.3", u"example.test", u""};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static LocalSource source;
  static bool once = [] {
    // No registry file of the machine is read: an empty store of our own.
    SetRegistryFileForTesting("/tmp/drovikan-fuzz-proxy-registry-" + std::to_string(getpid()) + ".txt");
    ProxySettings::SetConfigSource(&source);
    return true;
  }();
  (void)once;
  if (size < 2) return 0;
  // Byte 0 picks the host and port; then values separated by '\n', one per variable in order.
  const WCHAR* host = kHosts[data[0] % std::size(kHosts)];
  const int port = (data[0] & 0x80) != 0 ? 443 : 80;
  const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  std::size_t start = 0;
  for (const char* name : kNames) {
    if (start > rest.size()) {
      unsetenv(name);
      continue;
    }
    std::size_t end = rest.find('\n', start);
    if (end == std::string::npos) end = rest.size();
    std::string value = rest.substr(start, end - start);
    if (value.find('\0') != std::string::npos) value.resize(value.find('\0'));
    setenv(name, value.c_str(), 1);
    start = end + 1;
  }
  DWORD address = 0;
  WORD proxyPort = 0;
  ProxySettings::SetUseProxy(true);
  ProxySettings::DetectProxy(&address, &proxyPort, host, port);
  return 0;
}
