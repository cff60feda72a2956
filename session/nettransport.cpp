// The session's default transport: the network layer's sockets and address helpers.
//
// The push socket is connected and first written by the connection thread, then read and closed
// by the UI thread, which may also close it while a connect is still under way. A CSocketEx has
// one owning thread at a time, so the adapter connects a fresh socket outside its lock and hands
// it over under the lock; every other call takes the lock for its short, non-blocking work. A
// close during a connect aborts that connect, and its socket is dropped when it returns.
#include <memory>
#include <mutex>
#include <string>

#include "core/boundedtext.h"
#include "net/socketex.h"
#include "session/sessiontransport.h"

namespace {

constexpr int kResolvedCapacity = 80;
constexpr int kAddressTextCapacity = 16;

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
    if (closed || error) socket_->CloseSocket();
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
  std::unique_ptr<ISessionHttpClient> NewHttpClient(CConnection*) override { return nullptr; }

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

  bool BuildGetRequestText(std::string& text, const WCHAR* host, int port, bool tls, const char* path,
                           const std::string& query) override {
    return BuildDirectGetRequest(text, host, port, tls, path, query);
  }

  bool ViewResponse(Http::CHttpResponse*, ReplyView*) override { return false; }
  void FreeResponse(Http::CHttpResponse*) override {}
};

}  // namespace

ISessionTransport* DefaultSessionTransport() {
  static NetTransport transport;
  return &transport;
}
