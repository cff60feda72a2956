// The session's request client 0 recorded: a pane's test makes the connection with this
// transport and reads each server line it sent (nothing reaches a network).
#pragma once

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "session/sessiontransport.h"
#include "support/inerttransport.h"

namespace PaneRequests {

// The "pkt" value of a query, percent-decoded.
inline std::string PacketOf(const std::string& query) {
  const std::string key = "pkt=";
  std::size_t start = query.starts_with(key) ? 0 : query.find("&" + key);
  if (start == std::string::npos) return {};
  start += query.starts_with(key) ? key.size() : key.size() + 1;
  std::string value;
  for (std::size_t i = start; i < query.size() && query[i] != '&'; ++i) {
    if (query[i] == '%' && i + 2 < query.size()) {
      value.push_back(static_cast<char>(std::strtol(query.substr(i + 1, 2).c_str(), nullptr, 16)));
      i += 2;
    } else {
      value.push_back(query[i] == '+' ? ' ' : query[i]);
    }
  }
  return value;
}

struct Sent {
  std::string Packet;
  int Kind;
  int Id1;
};

class RecordingClient final : public ISessionHttpClient {
 public:
  explicit RecordingClient(std::vector<Sent>* log) : log_(log) {}
  void Get(const WCHAR*, int, bool, const SessionRequest& request, bool, bool) override {
    log_->push_back({PacketOf(request.Query), request.Kind, request.Id1});
  }
  const WCHAR* GetHost() const override { return u""; }
  int GetPort() const override { return 0; }
  void Dispose() override {}
  std::vector<DroppedRequest> DisposeHandingBack(std::span<const std::int32_t>) override { return {}; }
  void CloseIdleConnection() override {}
  bool ContainsName(const WCHAR*) override { return false; }
  void RemoveByType(std::int32_t) override {}
  std::vector<std::u16string> NamesOfType(std::int32_t) override { return {}; }
  void GetProgress(int* count, double* done) override {
    *count = 0;
    *done = 0;
  }
  void ExitThread() override {}

 private:
  std::vector<Sent>* log_;
};

// Request client 0 records what it is given; nothing reaches a network.
class RecordingTransport final : public TestSupport::InertTransport {
 public:
  std::unique_ptr<ISessionHttpClient> NewHttpClient(CConnection*) override {
    return std::make_unique<RecordingClient>(&sent);
  }
  std::vector<Sent> sent;
};

}  // namespace PaneRequests
