// Proxy discovery, the proxy credentials and the limit on reports of unhandled HTTP statuses.
//
// When proxy use is switched on, every connection asks DetectProxy, per host and port, whether an
// HTTP proxy serves it. The Internet-Settings values come from a ProxyConfigSource (by default the
// registry stand-in, then the http_proxy/https_proxy/no_proxy variables); the automatic lookup of
// a configuration script has no engine here and answers "no proxy".
//
// Thread safety: every call is safe from any thread. Each detection works on its own values; the
// credentials are kept under a lock. The password is held in memory only and never logged.
#pragma once

#include "platform/registry/registry.h"
#include "platform/win/wintypes.h"

inline constexpr int kProxySettingsTextCapacity = 1000;  // each Internet-Settings text
inline constexpr int kProxyCredentialCapacity = 64;      // user and password, ANSI, with terminator
inline constexpr int kMaxProxyServerEntries = 64;
inline constexpr int kMaxReportsPerKind = 2;

inline const WCHAR kInternetSettingsKey[] = u"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";

// Where the Internet-Settings values and host addresses come from. Tests inject their own.
class ProxyConfigSource {
 public:
  virtual ~ProxyConfigSource() = default;
  // The values under root (HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER); texts are ANSI and terminated
  // within capacity. False when the key cannot be opened (outputs empty).
  virtual bool ReadInternetSettings(HKEY root, DWORD* enable, char* server, char* bypass, char* autoConfigUrl,
                                    int capacity) = 0;
  // The automatic lookup for host and port; true when a proxy came back.
  virtual bool GetAutoProxy(char* server, char* bypass, int capacity, const WCHAR* host, int port) = 0;
  // The first IPv4 address of host as dotted text; false when it cannot be resolved.
  virtual bool ResolveHost(WCHAR* dest, int capacity, const WCHAR* host) = 0;
};

// Receives the unhandled statuses passed on by ReportHttpStatus (the session implements it).
class IUnhandledHttpStatusSink {
 public:
  virtual ~IUnhandledHttpStatusSink() = default;
  virtual void ReportUnhandledHttpStatus(int status, const WCHAR* header, const WCHAR* content) = 0;
};

class ProxySettings {
 public:
  // The proxy for host and port: address in network order and port, or 0 and 0. The result tells
  // whether a proxy is configured at all (the outputs may still be 0 when the host bypasses it).
  static bool DetectProxy(DWORD* outAddress, WORD* outPort, const WCHAR* host, int port);

  static void SetUseProxy(bool use);
  static bool GetUseProxy();

  // Stores both as ANSI texts of at most 63 bytes; null gives an empty text.
  static void SetLoginInfo(const WCHAR* user, const WCHAR* password);
  // Copies of the credentials (each kProxyCredentialCapacity bytes); true when either is set.
  static bool GetLoginInfo(char* user, char* password);

  // Passes a status on to the sink at most twice per kind (407, any other) until Reset.
  static void ReportHttpStatus(int status, const WCHAR* header, const WCHAR* content);
  static void SetStatusSink(IUnhandledHttpStatusSink* sink);

  // Report counters back to 0; run by the process-wide tear-down.
  static void Reset();

  // The default source: the registry stand-in, then the environment. Null restores it.
  static void SetConfigSource(ProxyConfigSource* source);
  static ProxyConfigSource& DefaultConfigSource();

  // The override-list and server-list rules, exposed for tests.
  static bool OverrideBypassesLocal(const char* bypass);
  // The proxy entry to use from a server list ("http=" entry first, else a lone plain entry);
  // false when none fits. name gets the host text, port the port (80 when none is given).
  static bool ChooseServer(const char* serverList, char* name, int nameCapacity, int* port);
  // Whether an address (dotted text, or "localhost") is local or private and goes direct.
  static bool IsLocalAddress(const WCHAR* dotted);
};
