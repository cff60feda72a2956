// A ProxyConfigSource with values set by the test; host names resolve through a small table.
#pragma once

#include <map>
#include <string>

#include "core/boundedtext.h"
#include "net/proxysettings.h"

namespace testproxy {

class FakeSource : public ProxyConfigSource {
 public:
  DWORD enable = 0;
  std::string server;
  std::string bypass;
  std::string autoConfigUrl;
  std::string autoServer;  // what the automatic lookup answers
  // When set, only a read of HKEY_CURRENT_USER sees the values above; another root still succeeds,
  // but with proxy use off and empty strings.
  bool currentUserOnly = false;
  std::map<std::u16string, std::u16string> hosts{{u"localhost", u"127.0.0.1"}};
  // Counts every ResolveHost call, including those that find no host.
  int resolveCalls = 0;

  bool ReadInternetSettings(HKEY root, DWORD* outEnable, char* outServer, char* outBypass, char* outAuto,
                            int capacity) override {
    *outEnable = 0;
    // The outputs are cleared first, so the early return below leaves valid empty strings.
    outServer[0] = outBypass[0] = outAuto[0] = 0;
    if (currentUserOnly && root != HKEY_CURRENT_USER) return true;
    *outEnable = enable;
    StrCopy(outServer, capacity, server.c_str());
    StrCopy(outBypass, capacity, bypass.c_str());
    StrCopy(outAuto, capacity, autoConfigUrl.c_str());
    return true;
  }

  // Succeeds only when autoServer is non-empty; the bypass list comes back empty and the last two
  // arguments are ignored.
  bool GetAutoProxy(char* outServer, char* outBypass, int capacity, const WCHAR*, int) override {
    StrCopy(outServer, capacity, autoServer.c_str());
    outBypass[0] = 0;
    return !autoServer.empty();
  }

  bool ResolveHost(WCHAR* dest, int capacity, const WCHAR* host) override {
    ++resolveCalls;
    // The lookup is exact and case-sensitive: "localhost" resolves by default, "LOCALHOST" does
    // not.
    auto it = hosts.find(host);
    if (it == hosts.end()) {
      dest[0] = 0;
      return false;
    }
    WcsCopy(dest, capacity, it->second.c_str());
    return true;
  }
};

// Installs a source and proxy use for one scope.
class ScopedSource {
 public:
  // The source is borrowed and must outlive this object.
  explicit ScopedSource(FakeSource* source) {
    ProxySettings::SetConfigSource(source);
    ProxySettings::SetUseProxy(true);
  }
  // Resets to no proxy and no source rather than to the earlier state, so an inner scope also ends
  // an outer one's effect.
  ~ScopedSource() {
    ProxySettings::SetUseProxy(false);
    ProxySettings::SetConfigSource(nullptr);
  }
  ScopedSource(const ScopedSource&) = delete;
  ScopedSource& operator=(const ScopedSource&) = delete;
};

}  // namespace testproxy
