// The session's default transport: the network layer's HTTP clients, sockets, request texts and
// address helpers.
//
// The push socket is connected and first written by the connection thread, then read and closed
// by the UI thread, which may also close it while a connect is still under way. A CSocketEx has
// one owning thread at a time, so the adapter connects a fresh socket outside its lock and hands
// it over under the lock; every other call takes the lock for its short, non-blocking work. A
// close during a connect aborts that connect, and its socket is dropped when it returns.
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "core/boundedtext.h"
#include "net/httpclient.h"
#include "net/httprequest.h"
#include "net/httpresponse.h"
#include "net/socketex.h"
#include "session/connection.h"
#include "session/sessiontransport.h"

namespace {

constexpr int kResolvedCapacity = 80;
constexpr int kAddressTextCapacity = 16;
constexpr int kPushRequestCapacity = 2048;

// One HTTP client of the session: the network layer's client, with the session object as the
// receiver of its worker's callbacks. The client ends (and frees itself) with ExitThread, after
// which no callback comes.
class NetHttpClient final : public ISessionHttpClient, private Http::IHttpCallback {
 public:
  explicit NetHttpClient(CConnection* owner) : owner_(owner), client_(new Http::CHttpClient()) {
    client_->StartThread();
  }
  ~NetHttpClient() override { ExitThread(); }
  NetHttpClient(const NetHttpClient&) = delete;
  NetHttpClient& operator=(const NetHttpClient&) = delete;

  void Get(const WCHAR* host, int port, bool tls, const SessionRequest& request, bool secondQueue,
           bool synchronous) override {
    if (client_ == nullptr) return;
    CHttpRequest record;
    std::memcpy(record.Path, request.Path, sizeof record.Path);
    record.Kind = request.Kind;
    record.Id1 = request.Id1;
    record.Id2 = request.Id2;
    std::memcpy(record.Name, request.Name, sizeof record.Name);
    record.Post = request.Post;
    std::memcpy(record.Referer, request.Referer, sizeof record.Referer);
    record.ReplyTimeoutMs = request.ReplyTimeoutMs;
    record.Query = request.Query;
    client_->Get(host, port, tls, this, record, secondQueue, synchronous);
  }
  const WCHAR* GetHost() const override { return client_ != nullptr ? client_->GetHost() : u""; }
  int GetPort() const override { return client_ != nullptr ? client_->GetPort() : 0; }
  void Dispose() override {
    if (client_ != nullptr) client_->Dispose();
  }
  std::vector<DroppedRequest> DisposeHandingBack(std::span<const std::int32_t> kinds) override {
    return client_ != nullptr ? client_->DisposeHandingBack(kinds) : std::vector<DroppedRequest>();
  }
  void CloseIdleConnection() override {
    if (client_ != nullptr) client_->CloseIdleConnection();
  }
  void GetProgress(int* requestCount, double* doneCount) override {
    int queued = 0;
    int completed = 0;
    double progress = 0;
    if (client_ != nullptr) client_->GetProgress(&queued, &completed, &progress);
    *requestCount = queued;
    *doneCount = completed + progress;
  }
  bool ContainsName(const WCHAR* name) override { return client_ != nullptr && client_->Queue().ContainsName(name); }
  void RemoveByType(std::int32_t kind) override {
    if (client_ != nullptr) client_->Queue().RemoveByType(kind);
  }
  std::vector<std::u16string> NamesOfType(std::int32_t kind) override {
    return client_ != nullptr ? client_->Queue().NamesOfType(kind) : std::vector<std::u16string>();
  }
  void ExitThread() override {
    if (client_ == nullptr) return;
    client_->ExitThread();
    client_ = nullptr;
  }

 private:
  bool OnBeforeRequest(std::int32_t kind, std::int32_t id1, std::int32_t id2, const WCHAR* name) override {
    return owner_->OnBeforeRequest(kind, id1, id2, name);
  }
  bool OnResponse(Http::CHttpResponse* response) override { return owner_->OnResponse(response); }
  void OnRequestFailed(std::int32_t kind, std::int32_t id1, std::int32_t id2, const WCHAR* name) override {
    owner_->OnRequestFailed(kind, id1, id2, name);
  }
  void OnProgress() override { owner_->OnProgress(); }
  bool OnEvent(WPARAM value) override { return owner_->OnEvent(value); }

  CConnection* owner_;
  Http::CHttpClient* client_;
};

class NetPushSocket final : public IPushSocket {
 public:
  bool ConnectBlocking(const WCHAR* host, int port, bool blocking, bool tls) override {
    auto fresh = std::make_shared<CSocketEx>();
    std::uint64_t generation;
    {
      std::lock_guard<std::mutex> guard(lock_);
      generation = ++generation_;
      connecting_ = fresh;
    }
    const bool connected = fresh->ConnectBlocking(host, port, blocking, tls);
    std::lock_guard<std::mutex> guard(lock_);
    if (connecting_ == fresh) connecting_.reset();
    // Closed (or connected again) meanwhile: this connection is not wanted any more.
    if (!connected || generation != generation_) {
      fresh->CloseSocket();
      return false;
    }
    if (socket_) socket_->CloseSocket();
    socket_ = std::move(fresh);
    return true;
  }

  bool Send(const char* bytes, int count) override {
    std::lock_guard<std::mutex> guard(lock_);
    return socket_ && socket_->IsOpen() && socket_->Send(bytes, count);
  }

  bool Recv(RecvBuf* buffer, bool* gotData) override {
    *gotData = false;
    std::lock_guard<std::mutex> guard(lock_);
    if (!socket_ || !socket_->IsOpen()) return false;
    bool closed = false;
    bool error = false;
    DWORD errorCode = 0;
    const bool ok = socket_->Recv(buffer, gotData, &closed, &error, &errorCode, false);
    if (PushReadEndsConnection(closed, error, errorCode)) socket_->CloseSocket();
    return ok && !closed && !error;
  }

  void CloseSocket() override {
    std::lock_guard<std::mutex> guard(lock_);
    ++generation_;
    if (connecting_) connecting_->Abort();
    if (socket_) socket_->CloseSocket();
  }

  bool IsOpen() const override {
    std::lock_guard<std::mutex> guard(lock_);
    return socket_ && socket_->IsOpen();
  }

 private:
  mutable std::mutex lock_;
  std::shared_ptr<CSocketEx> socket_;
  std::shared_ptr<CSocketEx> connecting_;
  std::uint64_t generation_ = 0;
};

class NetTransport final : public ISessionTransport {
 public:
  std::unique_ptr<ISessionHttpClient> NewHttpClient(CConnection* owner) override {
    return std::make_unique<NetHttpClient>(owner);
  }

  std::unique_ptr<IPushSocket> NewPushSocket() override { return std::make_unique<NetPushSocket>(); }

  std::uint32_t ResolveAddress(const WCHAR* host) override {
    if (host == nullptr || host[0] == 0) return 0;
    DWORD address = ParseIPv4(host);
    if (address == 0xFFFFFFFF) {
      WCHAR resolved[kResolvedCapacity];
      if (!ResolveHostToIp(resolved, kResolvedCapacity, host)) return 0;
      address = ParseIPv4(resolved);
    }
    return address == 0xFFFFFFFF ? 0 : address;
  }

  void FormatAddress(WCHAR* dest, int capacity, std::uint32_t address) override {
    WCHAR text[kAddressTextCapacity];
    FormatIPv4(text, kAddressTextCapacity, address);
    WcsCopy(dest, capacity, text);
  }

  // Kept alive, without gzip and referer; through the proxy the settings name, if any.
  bool BuildGetRequestText(std::string& text, const WCHAR* host, int port, bool tls, const char* path,
                           const std::string& query) override {
    char built[kPushRequestCapacity];
    const int length =
        CHttpRequest::GetHTTPGETString(built, kPushRequestCapacity, host, port, tls, path, query, false, true, false,
                                       nullptr);
    if (length <= 0) return false;
    text.assign(built, static_cast<std::size_t>(length));
    return true;
  }

  bool ViewResponse(Http::CHttpResponse* response, ReplyView* view) override {
    view->Kind = response->Kind;
    view->Id1 = response->Id1;
    view->Id2 = response->Id2;
    view->Name = response->Name;
    view->Body = nullptr;
    view->Length = 0;
    RecvBuf* body = response->Body;
    if (body != nullptr && body->data != nullptr && response->BodyOffset >= 0 &&
        response->BodyOffset < body->length) {
      view->Body = body->data + response->BodyOffset;
      view->Length = body->length - response->BodyOffset;
    }
    return true;
  }
  void FreeResponse(Http::CHttpResponse* response) override { response->Delete(); }
};

}  // namespace

bool PushReadEndsConnection(bool closed, bool error, DWORD errorCode) {
  return closed || (error && errorCode != WSAEWOULDBLOCK);
}

ISessionTransport* DefaultSessionTransport() {
  static NetTransport transport;
  return &transport;
}
