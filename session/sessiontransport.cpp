// The transport registry and the direct form of the push request text.
#include "session/sessiontransport.h"

#include <string>

#include "core/boundedtext.h"
#include "net/socketex.h"

bool BuildDirectGetRequest(std::string& text, const WCHAR* host, int port, bool tls, const char* path,
                           const std::string& query) {
  if (path == nullptr || *path == 0 || host == nullptr) return false;
  char hostText[300];
  // A host text that would break the request's lines is never put on the wire.
  if (WideToAnsi(hostText, sizeof hostText, host) < 0 || HasControlOrBlank(hostText, true)) return false;
  while (*path == '/') ++path;
  text = "GET /";
  text += path;
  text += query;
  text += " HTTP/1.1\r\nUser-Agent: Mozilla/5.0 (Windows NT 10.0; Trident/7.0) like Gecko\r\nHost: ";
  text += hostText;
  if (!((tls && port == 443) || (!tls && port == 80))) text += ":" + std::to_string(port);
  text += "\r\nConnection: keep-alive\r\n\r\n";
  for (const char c : text) {
    if (c == 0) return false;
  }
  return true;
}

namespace {

ISessionTransport* g_transport = nullptr;

}  // namespace

// The network layer's transport (nettransport.cpp).
ISessionTransport* DefaultSessionTransport();

ISessionTransport* SetSessionTransport(ISessionTransport* transport) {
  ISessionTransport* previous = g_transport;
  g_transport = transport;
  return previous;
}

ISessionTransport* GetSessionTransport() { return g_transport != nullptr ? g_transport : DefaultSessionTransport(); }

