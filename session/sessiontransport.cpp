// The transport registry and the stand-in used until a real one is installed.
#include "session/sessiontransport.h"

#include <string>

#include "core/boundedtext.h"

namespace {

// A push socket that never connects.
class ClosedPushSocket final : public IPushSocket {
 public:
  bool ConnectBlocking(const WCHAR*, int, bool, bool) override { return false; }
  bool Send(const char*, int) override { return false; }
  bool Recv(RecvBuf*, bool* gotData) override {
    if (gotData != nullptr) *gotData = false;
    return false;
  }
  void CloseSocket() override {}
  bool IsOpen() const override { return false; }
};

// Dotted IPv4 text to an address in network order (first byte lowest); 0 when it is not one.
std::uint32_t ParseDottedIPv4(const WCHAR* text) {
  if (text == nullptr || *text == 0) return 0;
  std::uint32_t parts[4] = {};
  int part = 0;
  int digits = 0;
  for (const WCHAR* p = text;; ++p) {
    if (*p >= u'0' && *p <= u'9') {
      parts[part] = parts[part] * 10 + static_cast<std::uint32_t>(*p - u'0');
      if (++digits > 3 || parts[part] > 255) return 0;
    } else if ((*p == u'.' || *p == 0) && digits > 0) {
      if (*p == 0) break;
      if (++part > 3) return 0;
      digits = 0;
    } else {
      return 0;
    }
  }
  if (part != 3) return 0;
  return parts[0] | (parts[1] << 8) | (parts[2] << 16) | (parts[3] << 24);
}

}  // namespace

bool BuildDirectGetRequest(std::string& text, const WCHAR* host, int port, bool tls, const char* path,
                           const std::string& query) {
  if (path == nullptr || *path == 0 || host == nullptr) return false;
  char hostText[300];
  if (WideToAnsi(hostText, sizeof hostText, host) < 0) return false;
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

class NoTransport final : public ISessionTransport {
 public:
  std::unique_ptr<ISessionHttpClient> NewHttpClient(CConnection*) override { return nullptr; }
  std::unique_ptr<IPushSocket> NewPushSocket() override { return std::make_unique<ClosedPushSocket>(); }
  std::uint32_t ResolveAddress(const WCHAR* host) override { return ParseDottedIPv4(host); }
  void FormatAddress(WCHAR* dest, int capacity, std::uint32_t address) override {
    char text[16];
    int n = 0;
    for (int i = 0; i < 4; ++i) {
      const unsigned byte = (address >> (8 * i)) & 0xFF;
      if (i > 0) text[n++] = '.';
      if (byte >= 100) text[n++] = static_cast<char>('0' + byte / 100);
      if (byte >= 10) text[n++] = static_cast<char>('0' + byte / 10 % 10);
      text[n++] = static_cast<char>('0' + byte % 10);
    }
    text[n] = 0;
    Utf8ToWide(dest, capacity, text);
  }
  bool BuildGetRequestText(std::string& text, const WCHAR* host, int port, bool tls, const char* path,
                           const std::string& query) override {
    return BuildDirectGetRequest(text, host, port, tls, path, query);
  }
  bool ViewResponse(Http::CHttpResponse*, ReplyView*) override { return false; }
  void FreeResponse(Http::CHttpResponse*) override {}
};

NoTransport g_noTransport;
ISessionTransport* g_transport = nullptr;

}  // namespace

ISessionTransport* DefaultSessionTransport();

ISessionTransport* SetSessionTransport(ISessionTransport* transport) {
  ISessionTransport* previous = g_transport;
  g_transport = transport;
  return previous;
}

ISessionTransport* GetSessionTransport() { return g_transport != nullptr ? g_transport : DefaultSessionTransport(); }

// Until the network layer's adapter is built in, the default transport reaches no peer.
ISessionTransport* DefaultSessionTransport() { return &g_noTransport; }
