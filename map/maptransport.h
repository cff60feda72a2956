// What the map layer needs of the session to send its requests: tile downloads (request kind 1),
// the server's tile request "U535", ordinary requests ("U597", the view centre) and the state of
// the HTTP clients' queues. The session installs an implementation over CConnection; the default
// sends nothing, so the map works off-line (it paints from the cache and placeholders).
//
// Threads: UI thread only.
#pragma once

#include "platform/win/wintypes.h"

class IMapTransport {
 public:
  virtual ~IMapTransport() = default;
  // CConnection::SendPacket as an ordinary request.
  virtual void SendRequest(const char* line) = 0;
  // CConnection::SendPacket as a tile request: kind 1, viewId as the first id, key as the name.
  virtual void SendTilePacket(const char* line, int viewId, const WCHAR* key) = 0;
  // CConnection::SendHttpRequest as a tile request (GET, no form fields).
  virtual void SendTileHttpRequest(const WCHAR* host, int port, bool tls, const char* pathAndQuery, int viewId,
                                   const WCHAR* key, const char* referer) = 0;
  // Whether any HTTP client holds a waiting request with that name; whether any holds any.
  virtual bool HasWaitingRequestNamed(const WCHAR* name) = 0;
  virtual bool AnyRequestWaiting() = 0;
  // The session id (narrow; empty before a session exists).
  virtual void GetSessionId(char* dest, int capacity) = 0;
  // CConnection::SendMapViewCentre ("U377").
  virtual void SendMapViewCentre(double lon, double lat, int widthMeters) = 0;
};

// Null installs the default; returns the previous one (null for the default). The caller keeps
// ownership. UI thread.
IMapTransport* SetMapTransport(IMapTransport* transport);
IMapTransport& GetMapTransport();
