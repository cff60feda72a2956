/*
 * Decides whether a connection goes through an HTTP proxy, and keeps the proxy login and the limit
 * on status reports. DetectProxy drives the decision: it reads the settings from the current
 * source, picks one server entry, turns it into an address and then checks whether the host
 * bypasses it. The switch, source, sink and counters are separate atomics, while the two
 * credential texts share one lock. The source and sink are plain pointers that nothing here frees,
 * so they must outlive their use.
 */
#include "net/proxysettings.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "core/boundedtext.h"
#include "net/socketex.h"

namespace {

constexpr DWORD kInvalidAddress = 0xFFFFFFFFu;
constexpr int kDefaultProxyPort = 80;
constexpr int kDottedCapacity = 200;

// The registry stand-in first; when it names no server, the usual environment variables.
class DefaultProxyConfigSource final : public ProxyConfigSource {
 public:
  bool ReadInternetSettings(HKEY root, DWORD* enable, char* server, char* bypass, char* autoConfigUrl,
                            int capacity) override {
    *enable = 0;
    // Emptied before any lookup, so a missing key or value leaves terminated empty texts.
    server[0] = bypass[0] = autoConfigUrl[0] = 0;
    const bool opened = ReadRegistry(root, enable, server, bypass, autoConfigUrl, capacity);
    // The environment is asked only in the user pass, and only if the registry gave neither a
    // server nor a script URL. If it has nothing to offer, the result still tells whether the key
    // opened.
    if (root == HKEY_CURRENT_USER && server[0] == 0 && autoConfigUrl[0] == 0) return ReadEnvironment(enable, server, bypass, capacity) || opened;
    return opened;
  }

  bool GetAutoProxy(char* server, char* bypass, int, const WCHAR*, int) override {
    server[0] = bypass[0] = 0;  // no script engine: the automatic lookup finds no proxy
    return false;
  }

  bool ResolveHost(WCHAR* dest, int capacity, const WCHAR* host) override { return ResolveHostToIp(dest, capacity, host); }

 private:
  static void ReadText(HKEY key, const WCHAR* name, char* out, int capacity) {
    // The buffer is zero-filled and one unit longer than the size told to the query, so the text
    // ends in a terminator even if the stored value has none.
    std::vector<WCHAR> text(static_cast<size_t>(capacity) + 1, 0);
    DWORD size = static_cast<DWORD>(capacity * sizeof(WCHAR));
    DWORD type = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) != ERROR_SUCCESS ||
        type != REG_SZ) {
      return;
    }
    WideToAnsi(out, capacity, text.data());
  }

  static bool ReadRegistry(HKEY root, DWORD* enable, char* server, char* bypass, char* autoConfigUrl, int capacity) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, kInternetSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    DWORD value = 0;
    DWORD size = sizeof value;
    DWORD type = 0;
    // A value of another type is ignored and leaves the proxy disabled.
    if (RegQueryValueExW(key, u"ProxyEnable", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS &&
        type == REG_DWORD) {
      *enable = value;
    }
    ReadText(key, u"ProxyServer", server, capacity);
    ReadText(key, u"ProxyOverride", bypass, capacity);
    ReadText(key, u"AutoConfigURL", autoConfigUrl, capacity);
    RegCloseKey(key);
    return true;
  }

  // "http://user@host:port/" -> "host:port"
  static std::string HostPort(const char* url) {
    std::string text(url);
    if (const size_t scheme = text.find("://"); scheme != std::string::npos) text.erase(0, scheme + 3);
    if (const size_t at = text.rfind('@'); at != std::string::npos) text.erase(0, at + 1);
    if (const size_t slash = text.find('/'); slash != std::string::npos) text.erase(slash);
    return text;
  }

  static const char* Env(const char* lower, const char* upper) {
    const char* value = std::getenv(lower);
    // An empty lower-case variable counts as unset, so the upper-case one is tried.
    if (value == nullptr || value[0] == 0) value = std::getenv(upper);
    return value != nullptr && value[0] != 0 ? value : nullptr;
  }

  static bool ReadEnvironment(DWORD* enable, char* server, char* bypass, int capacity) {
    std::string list;
    if (const char* http = Env("http_proxy", "HTTP_PROXY")) list = "http=" + HostPort(http);
    // Builds the same form as the registry text, for example "http=a:80;https=b:81", so
    // ChooseServer can read both.
    if (const char* https = Env("https_proxy", "HTTPS_PROXY")) list += (list.empty() ? "" : ";") + ("https=" + HostPort(https));
    if (list.empty()) return false;
    // no_proxy: "*" turns the proxy off; a loopback entry stands for the local bypass. Other
    // entries have no counterpart in the override rules and are left out.
    std::string entries;
    if (const char* noProxy = Env("no_proxy", "NO_PROXY")) {
      for (const char* p = noProxy; *p != 0; ++p) {
        if (*p != ' ') entries += *p;
      }
      // Commas at both ends let the searches below match whole entries only: "localhost, *"
      // becomes ",localhost,*,", while "*.example" does not match ",*,".
      entries = "," + entries + ",";
    }
    if (entries.find(",*,") != std::string::npos) return false;
    *enable = 1;
    StrCopy(server, capacity, list.c_str());
    if (entries.find(",localhost,") != std::string::npos || entries.find(",127.0.0.1,") != std::string::npos) {
      StrCopy(bypass, capacity, "<local>");
    }
    return true;
  }
};

// Null stands for the default source.
std::atomic<ProxyConfigSource*> g_source{nullptr};
std::atomic<bool> g_useProxy{false};
std::atomic<IUnhandledHttpStatusSink*> g_statusSink{nullptr};
std::atomic<int> g_reports407{0};
std::atomic<int> g_otherReports{0};

std::mutex g_credentialsLock;
char g_user[kProxyCredentialCapacity];      // guarded by g_credentialsLock
char g_password[kProxyCredentialCapacity];  // guarded by g_credentialsLock; memory only

// The pointer is loaded once, so the null test and the use see the same source even if another
// thread replaces it.
ProxyConfigSource& Source() {
  ProxyConfigSource* source = g_source.load();
  return source != nullptr ? *source : ProxySettings::DefaultConfigSource();
}

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The address of a dotted text or host name (network order); 0 when it cannot be had.
DWORD AddressOf(ProxyConfigSource& source, const WCHAR* name, WCHAR* dotted, int capacity) {
  // Both 0 and the invalid marker count as no address, so such a text goes on to the resolver. The
  // caller gets the dotted form in either case, which IsLocalAddress needs.
  DWORD address = ParseIPv4(name);
  if (address != kInvalidAddress && address != 0) {
    WcsCopy(dotted, capacity, name);
    return address;
  }
  if (name == nullptr || name[0] == 0 || !source.ResolveHost(dotted, capacity, name)) return 0;
  address = ParseIPv4(dotted);
  return address == kInvalidAddress ? 0 : address;
}

}  // namespace

ProxyConfigSource& ProxySettings::DefaultConfigSource() {
  // Built on first use; the language makes this initialization safe between threads.
  static DefaultProxyConfigSource source;
  return source;
}

void ProxySettings::SetConfigSource(ProxyConfigSource* source) { g_source.store(source); }
void ProxySettings::SetUseProxy(bool use) { g_useProxy.store(use); }
bool ProxySettings::GetUseProxy() { return g_useProxy.load(); }

bool ProxySettings::OverrideBypassesLocal(const char* bypass) {
  return bypass != nullptr && (StrIFind(bypass, "<local>") != nullptr || StrIFind(bypass, "<-loopback>") != nullptr);
}

bool ProxySettings::ChooseServer(const char* serverList, char* name, int nameCapacity, int* port) {
  name[0] = 0;
  *port = 0;
  if (serverList == nullptr || serverList[0] == 0) return false;
  std::vector<std::string> entries;
  std::string current;
  // The loop also handles the terminator as a separator, so the last entry is stored without a
  // closing semicolon. Entries past the limit are dropped.
  for (const char* p = serverList;; ++p) {
    if (*p == ';' || *p == 0) {
      if (entries.size() < static_cast<size_t>(kMaxProxyServerEntries)) entries.push_back(Trim(current));
      current.clear();
      if (*p == 0) break;
    } else {
      current += *p;
    }
  }
  std::string chosen;
  bool found = false;
  for (const std::string& entry : entries) {
    // "https=" does not match, since its "s" stands before the equals sign. The first match wins,
    // even if the text after it turns out unusable.
    if (const char* http = StrIFind(entry.c_str(), "http=")) {
      chosen = http + 5;
      found = true;
      break;
    }
  }
  if (!found) {
    // Only the first entry can serve as a plain one: "proxy:8080" is accepted, "ftp=proxy:21" is
    // refused because it names a protocol.
    if (entries.empty() || entries[0].empty() || entries[0].find('=') != std::string::npos) return false;
    chosen = entries[0];
  }
  std::string portText;
  if (const size_t colon = chosen.find(':'); colon != std::string::npos) {
    portText = chosen.substr(colon + 1);
    chosen.erase(colon);
  }
  // Stays in force for both "host" and "host:", as neither has port text.
  int value = kDefaultProxyPort;
  if (!portText.empty()) {
    value = 0;
    for (char c : portText) {
      // Digits are read up to the first other character, so "8080/" gives 8080.
      if (c < '0' || c > '9') break;
      value = value * 10 + (c - '0');
      // Checked after each digit, so value stays far below the int limit however long the text is.
      if (value > 65535) return false;
    }
  }
  // Port 0, an empty host and a negative StrCopy result all refuse the entry; port is set only
  // once everything fits.
  if (chosen.empty() || value <= 0 || StrCopy(name, nameCapacity, chosen.c_str()) < 0) return false;
  *port = value;
  return true;
}

bool ProxySettings::IsLocalAddress(const WCHAR* dotted) {
  if (dotted == nullptr) return false;
  const std::u16string text(dotted);
  if (text == u"localhost" || text == u"127.0.0.1" || text.starts_with(u"192.168.") || text.starts_with(u"10.")) return true;
  for (int second = 16; second <= 31; ++second) {
    std::u16string prefix = u"172.";
    for (char c : std::to_string(second)) prefix += static_cast<char16_t>(c);
    prefix += u'.';
    if (text.starts_with(prefix)) return true;
  }
  return false;
}

// The outputs are zeroed first and filled only at the very end, so each earlier return, true or
// false, means a direct connection.
bool ProxySettings::DetectProxy(DWORD* outAddress, WORD* outPort, const WCHAR* host, int port) {
  *outAddress = 0;
  *outPort = 0;
  if (!g_useProxy.load()) return false;
  ProxyConfigSource& source = Source();
  DWORD enable = 0;
  char server[kProxySettingsTextCapacity];
  char bypass[kProxySettingsTextCapacity];
  char autoConfigUrl[kProxySettingsTextCapacity];
  source.ReadInternetSettings(HKEY_LOCAL_MACHINE, &enable, server, bypass, autoConfigUrl, kProxySettingsTextCapacity);
  // The machine-wide values win when they name a server; otherwise the user's values replace all
  // of them, including the enable flag.
  if (server[0] == 0) {
    source.ReadInternetSettings(HKEY_CURRENT_USER, &enable, server, bypass, autoConfigUrl, kProxySettingsTextCapacity);
  }
  // A proxy found automatically counts as enabled, whatever the stored flag says.
  if (autoConfigUrl[0] != 0 && source.GetAutoProxy(server, bypass, kProxySettingsTextCapacity, host, port)) enable = 1;
  const bool bypassLocal = OverrideBypassesLocal(bypass);

  char name[kProxySettingsTextCapacity];
  int proxyPort = 0;
  if (enable == 0 || !ChooseServer(server, name, sizeof name, &proxyPort)) return false;
  WCHAR wideName[kProxySettingsTextCapacity];
  AnsiToWide(wideName, kProxySettingsTextCapacity, name, -1);
  WCHAR dotted[kDottedCapacity];
  const DWORD proxyAddress = AddressOf(source, wideName, dotted, kDottedCapacity);
  // A proxy whose address cannot be had is treated as not configured.
  if (proxyAddress == 0) return false;

  // The host goes direct when it is local and the override list says so.
  if (host == nullptr || host[0] == 0) return true;
  WCHAR hostDotted[kDottedCapacity];
  // A host that does not resolve leaves the outputs at 0, though the result still reports a
  // configured proxy.
  if (AddressOf(source, host, hostDotted, kDottedCapacity) == 0) return true;
  if (bypassLocal && IsLocalAddress(hostDotted)) return true;
  *outAddress = proxyAddress;
  *outPort = static_cast<WORD>(proxyPort);
  return true;
}

void ProxySettings::SetLoginInfo(const WCHAR* user, const WCHAR* password) {
  std::lock_guard<std::mutex> guard(g_credentialsLock);
  // Clearing both first means a null argument removes the old text instead of keeping it.
  g_user[0] = 0;
  g_password[0] = 0;
  if (user != nullptr) WideToAnsi(g_user, kProxyCredentialCapacity, user);
  if (password != nullptr) WideToAnsi(g_password, kProxyCredentialCapacity, password);
}

bool ProxySettings::GetLoginInfo(char* user, char* password) {
  // Both copies are made under one lock, so a user is never paired with the password of another
  // SetLoginInfo call.
  std::lock_guard<std::mutex> guard(g_credentialsLock);
  StrCopy(user, kProxyCredentialCapacity, g_user);
  StrCopy(password, kProxyCredentialCapacity, g_password);
  return g_user[0] != 0 || g_password[0] != 0;
}

void ProxySettings::SetStatusSink(IUnhandledHttpStatusSink* sink) { g_statusSink.store(sink); }

void ProxySettings::ReportHttpStatus(int status, const WCHAR* header, const WCHAR* content) {
  std::atomic<int>& counter = status == 407 ? g_reports407 : g_otherReports;
  // fetch_add returns the count before the call: 0 and 1 pass, 2 is turned back. Claiming the
  // place in one atomic step keeps two threads from both taking the last one; the subtraction
  // undoes a refused claim.
  if (counter.fetch_add(1) >= kMaxReportsPerKind) {
    counter.fetch_sub(1);
    return;
  }
  if (IUnhandledHttpStatusSink* sink = g_statusSink.load()) sink->ReportUnhandledHttpStatus(status, header, content);
}

// Only the counters restart; the source, sink, switch and credentials stay as they are.
void ProxySettings::Reset() {
  g_reports407.store(0);
  g_otherReports.store(0);
}
