// A session transport that reaches no network: no HTTP client can be made, the push socket never
// connects, and no address resolves. For programs that drive the dispatcher with made-up lines
// (fuzz targets), where server address changes and session starts in the input must stay local,
// and the base of test transports that override only the HTTP client.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "session/sessiontransport.h"

namespace TestSupport {

class InertSocket final : public IPushSocket {
 public:
  bool ConnectBlocking(const WCHAR*, int, bool, bool) override { return false; }
  bool Send(const char*, int) override { return false; }
  bool Recv(RecvBuf*, bool* gotData) override {
    *gotData = false;
    return false;
  }
  void CloseSocket() override {}
  bool IsOpen() const override { return false; }
};

class InertTransport : public ISessionTransport {
 public:
  std::unique_ptr<ISessionHttpClient> NewHttpClient(CConnection*) override { return nullptr; }
  std::unique_ptr<IPushSocket> NewPushSocket() override { return std::make_unique<InertSocket>(); }
  std::uint32_t ResolveAddress(const WCHAR*) override { return 0; }
  void FormatAddress(WCHAR* dest, int capacity, std::uint32_t) override {
    if (capacity > 0) dest[0] = 0;
  }
  bool BuildGetRequestText(std::string&, const WCHAR*, int, bool, const char*, const std::string&) override {
    return false;
  }
  bool ViewResponse(Http::CHttpResponse*, ReplyView*) override { return false; }
  void FreeResponse(Http::CHttpResponse*) override {}
};

}  // namespace TestSupport
