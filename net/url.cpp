#include "net/url.h"

#include <string>

#include "core/boundedtext.h"

namespace {

constexpr char16_t kMapServer[] = u"<<mapserver>>";
constexpr int kMaxPort = 65535;

// The decimal digits at text; 0 when there are none or the value is not a port.
int ParsePort(const WCHAR* text) {
  int value = 0;
  for (; *text >= u'0' && *text <= u'9'; ++text) {
    value = value * 10 + (*text - u'0');
    if (value > kMaxPort) return 0;
  }
  return value;
}

const WCHAR* FindChar(const WCHAR* text, WCHAR c) {
  for (; *text != 0; ++text) {
    if (*text == c) return text;
  }
  return nullptr;
}

bool StartsWithScheme(const WCHAR* url, const WCHAR* scheme) { return WcsIFind(url, scheme) == url; }

}  // namespace

bool ParsedUrl::Parse(const WCHAR* url, const WCHAR* serverHost, int serverPort) {
  host[0] = 0;
  port = 0;
  tls = 0;
  path[0] = 0;
  if (url == nullptr || url[0] == 0) return false;

  const WCHAR* rest = url;
  if (StartsWithScheme(url, u"http://")) {
    port = 80;
    rest = url + 7;
  } else if (StartsWithScheme(url, u"https://")) {
    port = 443;
    tls = 1;
    rest = url + 8;
  }

  const std::u16string_view restView(rest);
  if (restView.find(kMapServer) != std::u16string_view::npos) {
    if (serverHost != nullptr && serverHost[0] != 0 && serverPort > 0) {
      std::u16string server(serverHost);
      server += u':';
      for (char c : std::to_string(serverPort)) server += static_cast<char16_t>(c);
      WcsReplaceAll(host, kParsedUrlHostCapacity, rest, kMapServer, server.c_str());
      port = serverPort;
    }
  } else {
    WcsCopy(host, kParsedUrlHostCapacity, rest);
    const WCHAR* slash = FindChar(rest, u'/');
    const WCHAR* colon = FindChar(rest, u':');
    if (slash != nullptr && colon != nullptr && colon < slash) port = ParsePort(colon + 1);
  }

  if (WCHAR* colon = const_cast<WCHAR*>(FindChar(host, u':'))) *colon = 0;
  if (WCHAR* slash = const_cast<WCHAR*>(FindChar(host, u'/'))) *slash = 0;

  if (const WCHAR* slash = FindChar(rest, u'/')) WideToUtf8(path, kParsedUrlPathCapacity, slash);
  return true;
}
