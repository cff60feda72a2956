// Service addresses (tile templates, the routing service) split once into what an HTTP client
// needs. Placeholders in the path ("<<z>>", "<<osrmloc>>", ...) are left for the users to fill.
#pragma once

#include "platform/win/wintypes.h"

inline constexpr int kParsedUrlHostCapacity = 200;
inline constexpr int kParsedUrlPathCapacity = 3000;

// A plain record owned by its user. Users skip a parsed address whose host is empty.
struct ParsedUrl {
  WCHAR host[kParsedUrlHostCapacity];  // name or address, without port and path
  int port;                            // 80 or 443 from the scheme unless given; 0 without scheme
  BYTE tls;                            // the scheme is "https://"
  char path[kParsedUrlPathCapacity];   // UTF-8, from the first "/" after the host to the end

  // Fills the record. "<<mapserver>>" in the host part stands for serverHost:serverPort (the
  // host stays empty when no server is given). False only for a null or empty url.
  bool Parse(const WCHAR* url, const WCHAR* serverHost, int serverPort);
};
