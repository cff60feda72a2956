// ScriptedServer: one TCP listener on 127.0.0.1 served by one thread, for fuzz targets of the
// network layer. Each request that arrives (a header up to CR LF CR LF and the body its
// Content-Length names) is answered with the current script's bytes; then the connection is
// closed, or kept for the next request when the script says so. A connection the client leaves
// ends quietly. The script is set by the caller between requests.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "tests/support/loopbacklisten.h"

namespace TestSupport {

class ScriptedServer {
 public:
  ScriptedServer() {
    listen_ = ListenOnLoopback(&port_);
    if (listen_ < 0) std::abort();
    std::thread([this] { Run(); }).detach();  // lives as long as the process
  }

  int Port() const { return port_; }
  // The answer to the next requests, and whether the connection stays open after it.
  void SetScript(std::string bytes, bool keepOpen) {
    std::lock_guard<std::mutex> guard(lock_);
    script_ = std::move(bytes);
    keepOpen_ = keepOpen;
  }

 private:
  static constexpr int kReadLimitMs = 2000;

  void Run() {
    for (;;) {
      const int fd = ::accept(listen_, nullptr, nullptr);
      if (fd < 0) continue;
      std::string pending;
      while (ReadRequest(fd, pending)) {
        std::string bytes;
        bool keepOpen = false;
        {
          std::lock_guard<std::mutex> guard(lock_);
          bytes = script_;
          keepOpen = keepOpen_;
        }
        if (!Write(fd, bytes) || !keepOpen) break;
      }
      ::close(fd);
    }
  }

  // One request from pending and what arrives; false when the client left or went quiet.
  static bool ReadRequest(int fd, std::string& pending) {
    std::size_t end;
    while ((end = pending.find("\r\n\r\n")) == std::string::npos) {
      if (!ReadMore(fd, pending)) return false;
    }
    std::size_t total = end + 4;
    const std::size_t at = pending.find("Content-Length: ");
    if (at != std::string::npos && at < end) total += std::strtoul(pending.c_str() + at + 16, nullptr, 10);
    while (pending.size() < total) {
      if (!ReadMore(fd, pending)) return false;
    }
    pending.erase(0, total);
    return true;
  }
  static bool ReadMore(int fd, std::string& pending) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, kReadLimitMs) != 1) return false;
    char block[4096];
    const ssize_t n = ::recv(fd, block, sizeof block, 0);
    if (n <= 0) return false;
    pending.append(block, static_cast<std::size_t>(n));
    return true;
  }
  static bool Write(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
      const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<std::size_t>(n);
    }
    return true;
  }

  int listen_ = -1;
  int port_ = 0;
  std::mutex lock_;
  std::string script_;
  bool keepOpen_ = false;
};

}  // namespace TestSupport
