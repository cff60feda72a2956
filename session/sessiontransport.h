// The session's view of the transport: the request record it fills, the HTTP clients it owns
// (slot 0 for the application server, 1 to 39 per other host), the push-channel socket and the
// address helpers. The default transport (session/nettransport.cpp) forwards to the network
// layer's Http::CHttpClient and CSocketEx; tests install a recording one.
//
// Threads: requests are queued and clients made, disposed and polled on the UI thread. The push
// socket is connected and first written by the connection thread, then read and closed on the UI
// thread; the implementation guards its own TLS state.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "net/httprequest.h"
#include "platform/win/wintypes.h"

class CConnection;
struct RecvBuf;
struct ReplyView;
namespace Http {
class CHttpResponse;
}

// One request as the session builds it; copied into the client's queue by ISessionHttpClient::Get.
struct SessionRequest {
  // The same fields and sizes as the network layer's request record it is copied into.
  static constexpr int kPathCapacity = CHttpRequest::kPathCapacity;
  static constexpr int kNameCapacity = CHttpRequest::kNameCapacity;
  static constexpr int kRefererCapacity = CHttpRequest::kRefererCapacity;

  char Path[kPathCapacity] = {};
  std::int32_t Kind = 0;
  std::int32_t Id1 = 0;
  std::int32_t Id2 = 0;
  WCHAR Name[kNameCapacity] = {};
  bool Post = false;
  char Referer[kRefererCapacity] = {};
  std::int32_t ReplyTimeoutMs = 0;  // the whole reply's limit (0: the client's read time-out)
  // "?" then name=value pairs joined by "&", percent-encoded; empty while no pair was added.
  std::string Query;

  // Appends one pair; a null or empty name or value appends nothing.
  void AddParameter(const char* name, const char* value);
  // The form as it travels in a POST body or after the path of a GET: the query without its "?".
  std::size_t FormLength() const { return Query.empty() ? 0 : Query.size() - 1; }
};

class ISessionHttpClient {
 public:
  virtual ~ISessionHttpClient() = default;
  // Binds to the host and port (rebinding drops what is queued), starts the worker and queues a
  // copy of the request on the first or second queue; synchronous waits for the reply to be
  // handled. Replies and failures come back through the owner's callbacks.
  virtual void Get(const WCHAR* host, int port, bool tls, const SessionRequest& request, bool secondQueue,
                   bool synchronous) = 0;
  // The host and port the client is bound to; empty and 0 when unbound.
  virtual const WCHAR* GetHost() const = 0;
  virtual int GetPort() const = 0;
  // Drops both queues, unbinds and closes the connection; the worker keeps running.
  virtual void Dispose() = 0;
  // Dispose, handing back the named requests of the kinds that it drops: the one being served
  // (unless its outcome was already reported; then nothing more is reported for it), then the
  // waiting ones in queue order.
  virtual std::vector<DroppedRequest> DisposeHandingBack(std::span<const std::int32_t> kinds) = 0;
  // Closes a connection idle for more than 90 seconds.
  virtual void CloseIdleConnection() = 0;
  // A request waiting in either queue carries exactly this name.
  virtual bool ContainsName(const WCHAR* name) = 0;
  // Drops every request of that kind still waiting in either queue (the one being sent stays).
  virtual void RemoveByType(std::int32_t kind) = 0;
  // The names of the requests of that kind waiting in either queue, in queue order.
  virtual std::vector<std::u16string> NamesOfType(std::int32_t kind) = 0;
  // Requests queued, and completed plus the current request's progress fraction.
  virtual void GetProgress(int* requestCount, double* doneCount) = 0;
  // Ends the worker; the client does nothing more afterwards and may be deleted.
  virtual void ExitThread() = 0;
};

class IPushSocket {
 public:
  virtual ~IPushSocket() = default;
  // Connects (and, with TLS, handshakes); with blocking false later reads never wait.
  virtual bool ConnectBlocking(const WCHAR* host, int port, bool blocking, bool tls) = 0;
  virtual bool Send(const char* bytes, int count) = 0;
  // Appends everything waiting to the buffer. False when the peer closed or the read failed (the
  // socket is then closed) and when nothing was waiting; *gotData tells whether bytes arrived.
  virtual bool Recv(RecvBuf* buffer, bool* gotData) = 0;
  virtual void CloseSocket() = 0;
  virtual bool IsOpen() const = 0;
};

class ISessionTransport {
 public:
  virtual ~ISessionTransport() = default;
  // Null when the client cannot be made. The owner is told through CConnection's callbacks.
  virtual std::unique_ptr<ISessionHttpClient> NewHttpClient(CConnection* owner) = 0;
  virtual std::unique_ptr<IPushSocket> NewPushSocket() = 0;
  // The IPv4 address (network order) of a dotted text or a resolved host name; 0 on any failure.
  virtual std::uint32_t ResolveAddress(const WCHAR* host) = 0;
  // Dotted text of an address (network order).
  virtual void FormatAddress(WCHAR* dest, int capacity, std::uint32_t address) = 0;
  // The text of a GET request for the path and query (kept alive, without gzip and referer), in
  // the form the proxy settings ask for; false when it cannot be built.
  virtual bool BuildGetRequestText(std::string& text, const WCHAR* host, int port, bool tls, const char* path,
                                   const std::string& query) = 0;
  // What the reply routing reads of a response posted by a client of this transport: kind, ids,
  // name and the body (writable, valid until the response is freed). False when it cannot.
  virtual bool ViewResponse(Http::CHttpResponse* response, ReplyView* view) = 0;
  // Frees a response posted by a client of this transport (its body buffer, then the record).
  virtual void FreeResponse(Http::CHttpResponse* response) = 0;
};

// The transport new CConnection objects use; null installs the default one. Returns the previous
// one (null for the default). The caller keeps ownership. Set before the connection is made.
ISessionTransport* SetSessionTransport(ISessionTransport* transport);
ISessionTransport* GetSessionTransport();

// Whether a push-socket read with these outcome flags (CSocketEx::Recv) ends the connection: a
// peer close or a real error does; a read that would have blocked keeps it.
bool PushReadEndsConnection(bool closed, bool error, DWORD errorCode);

// The direct (no proxy) form of such a request text: request line, User-Agent, Host (with the
// port unless it is the scheme's default), "Connection: keep-alive", an empty line.
bool BuildDirectGetRequest(std::string& text, const WCHAR* host, int port, bool tls, const char* path,
                           const std::string& query);
