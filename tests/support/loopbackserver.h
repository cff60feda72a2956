// A small TCP (optionally TLS) server on 127.0.0.1 for tests of the network layer. Each accepted
// connection runs the test's handler on a thread of its own; the destructor shuts every
// connection down and joins all threads. Servers that misbehave on purpose are just handlers.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/loopbacklisten.h"

namespace loopback {

// A socket BIO that sends with MSG_NOSIGNAL: a client that hangs up mid-write is a failed write
// here, never a SIGPIPE that ends the test process.
inline int NoSignalWrite(BIO* bio, const char* data, int length) {
  BIO_clear_retry_flags(bio);
  const ssize_t n = ::send(BIO_get_fd(bio, nullptr), data, static_cast<size_t>(length), MSG_NOSIGNAL);
  if (n < 0 && BIO_sock_should_retry(static_cast<int>(n))) BIO_set_retry_write(bio);
  return static_cast<int>(n);
}

inline BIO* NewNoSignalSocketBio(int fd) {
  static BIO_METHOD* method = [] {
    BIO_METHOD* m = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK | BIO_TYPE_DESCRIPTOR, "test socket");
    const BIO_METHOD* socket = BIO_s_socket();
    BIO_meth_set_write(m, NoSignalWrite);
    BIO_meth_set_read(m, BIO_meth_get_read(socket));
    BIO_meth_set_puts(m, BIO_meth_get_puts(socket));
    BIO_meth_set_ctrl(m, BIO_meth_get_ctrl(socket));
    BIO_meth_set_create(m, BIO_meth_get_create(socket));
    BIO_meth_set_destroy(m, BIO_meth_get_destroy(socket));
    return m;
  }();
  BIO* bio = BIO_new(method);
  if (bio != nullptr) BIO_set_fd(bio, fd, BIO_NOCLOSE);
  return bio;
}

class Connection {
 public:
  Connection(int fd, SSL* ssl) : fd_(fd), ssl_(ssl) {}
  ~Connection() { Close(); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Up to max bytes; 0 when the peer closed or failed.
  int ReadSome(char* data, int max) {
    if (fd_ < 0) return 0;
    if (ssl_ != nullptr) {
      const int n = SSL_read(ssl_, data, max);
      return n > 0 ? n : 0;
    }
    const ssize_t n = ::recv(fd_, data, static_cast<size_t>(max), 0);
    return n > 0 ? static_cast<int>(n) : 0;
  }

  // Reads until the collected bytes hold marker; the bytes after it stay for the next read.
  bool ReadUntil(const std::string& marker, std::string* out) {
    for (;;) {
      const size_t at = pending_.find(marker);
      if (at != std::string::npos) {
        *out = pending_.substr(0, at + marker.size());
        pending_.erase(0, at + marker.size());
        return true;
      }
      char block[4096];
      const int n = ReadSome(block, sizeof block);
      if (n == 0) return false;
      pending_.append(block, static_cast<size_t>(n));
    }
  }

  bool ReadExactly(size_t count, std::string* out) {
    while (pending_.size() < count) {
      char block[4096];
      const int n = ReadSome(block, sizeof block);
      if (n == 0) return false;
      pending_.append(block, static_cast<size_t>(n));
    }
    *out = pending_.substr(0, count);
    pending_.erase(0, count);
    return true;
  }

  // One HTTP request: the header and, when it names a Content-Length, the body. False at EOF.
  bool ReadRequest(std::string* request) {
    std::string header;
    if (!ReadUntil("\r\n\r\n", &header)) return false;
    *request = header;
    const size_t at = header.find("Content-Length: ");
    if (at != std::string::npos) {
      std::string body;
      if (!ReadExactly(std::strtoul(header.c_str() + at + 16, nullptr, 10), &body)) return false;
      *request += body;
    }
    return true;
  }

  bool Write(const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
      int n = 0;
      if (ssl_ != nullptr) {
        n = SSL_write(ssl_, data.data() + sent, static_cast<int>(data.size() - sent));
      } else {
        n = static_cast<int>(::send(fd_, data.data() + sent, data.size() - sent, MSG_NOSIGNAL));
      }
      if (n <= 0) return false;
      sent += static_cast<size_t>(n);
    }
    return true;
  }

  // Writes the data in pieces of step bytes with a pause between them.
  bool Trickle(const std::string& data, size_t step, int pauseMs) {
    for (size_t i = 0; i < data.size(); i += step) {
      if (!Write(data.substr(i, step))) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    }
    return true;
  }

  // Waits until the peer closes (or the server stops).
  void WaitForPeerClose() {
    char block[256];
    while (ReadSome(block, sizeof block) > 0) {
    }
  }

  void Close() {
    if (ssl_ != nullptr) {
      SSL_free(ssl_);
      ssl_ = nullptr;
    }
    if (fd_ >= 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }

  int Fd() const { return fd_; }

 private:
  int fd_;
  SSL* ssl_;
  std::string pending_;
};

using Handler = std::function<void(Connection&)>;

class Server {
 public:
  // certFile/keyFile non-empty: TLS with that certificate chain and key.
  explicit Server(Handler handler, const std::string& certFile = "", const std::string& keyFile = "")
      : handler_(std::move(handler)) {
    if (!certFile.empty()) {
      context_ = SSL_CTX_new(TLS_server_method());
      if (SSL_CTX_use_certificate_chain_file(context_, certFile.c_str()) != 1 ||
          SSL_CTX_use_PrivateKey_file(context_, keyFile.c_str(), SSL_FILETYPE_PEM) != 1) {
        throw std::runtime_error("cannot load the server certificate");
      }
    }
    listen_ = TestSupport::ListenOnLoopback(&port_);
    if (listen_ < 0) throw std::runtime_error("cannot listen");
    acceptThread_ = std::thread([this] { AcceptLoop(); });
  }

  ~Server() { Stop(); }
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  void Stop() {
    if (stopping_.exchange(true)) return;
    ::shutdown(listen_, SHUT_RDWR);
    acceptThread_.join();
    {
      std::lock_guard<std::mutex> guard(lock_);
      for (int fd : openFds_) ::shutdown(fd, SHUT_RDWR);
    }
    for (auto& t : workers_) t.join();
    ::close(listen_);
    if (context_ != nullptr) SSL_CTX_free(context_);
  }

  int Port() const { return port_; }
  int Accepted() const { return accepted_.load(); }

 private:
  void AcceptLoop() {
    for (;;) {
      const int fd = ::accept(listen_, nullptr, nullptr);
      if (fd < 0 || stopping_.load()) {
        if (fd >= 0) ::close(fd);
        return;
      }
      accepted_.fetch_add(1);
      {
        std::lock_guard<std::mutex> guard(lock_);
        openFds_.push_back(fd);
      }
      workers_.emplace_back([this, fd] { Serve(fd); });
    }
  }

  void Serve(int fd) {
    SSL* ssl = nullptr;
    if (context_ != nullptr) {
      ssl = SSL_new(context_);
      BIO* bio = NewNoSignalSocketBio(fd);
      SSL_set_bio(ssl, bio, bio);
      if (SSL_accept(ssl) != 1) {
        ERR_clear_error();
        SSL_free(ssl);
        Forget(fd);
        ::close(fd);
        return;
      }
    }
    {
      Connection connection(fd, ssl);
      handler_(connection);
      Forget(fd);
    }
  }

  void Forget(int fd) {
    std::lock_guard<std::mutex> guard(lock_);
    for (auto it = openFds_.begin(); it != openFds_.end(); ++it) {
      if (*it == fd) {
        openFds_.erase(it);
        break;
      }
    }
  }

  Handler handler_;
  SSL_CTX* context_ = nullptr;
  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> accepted_{0};
  std::thread acceptThread_;
  std::vector<std::thread> workers_;  // touched by the accept thread, then by Stop after it ended
  std::mutex lock_;
  std::vector<int> openFds_;  // guarded by lock_
};

}  // namespace loopback
