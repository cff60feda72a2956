/*
 * Connects a TCP socket, directly or by way of a proxy, optionally puts TLS on it, and moves bytes
 * between it and a RecvBuf. ConnectBlocking runs the stages in order: proxy lookup, address, TCP
 * connect, then for TLS the proxy tunnel and the handshake. Recv and Send then take the plain or
 * the TLS path according to tls_. Waits go through WaitFor, which also polls the event that Abort
 * signals from another thread. lock_ guards the TLS objects, while socketLock_ keeps Shutdown from
 * acting on a descriptor that CloseSocket is closing.
 */
#include "net/socketex.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "core/boundedtext.h"
#include "net/netlog.h"
#include "net/proxysettings.h"
#include "platform/win/lasterror.h"

namespace {

constexpr const WCHAR* kSource = u"socketex";
constexpr DWORD kInvalidAddress = 0xFFFFFFFFu;

std::mutex g_caFileLock;
std::string g_caFile;  // guarded by g_caFileLock

// The file set by SetTlsCaFile, else the one the process environment names (kCaFileVariable).
std::string CaFile() {
  {
    std::lock_guard<std::mutex> guard(g_caFileLock);
    if (!g_caFile.empty()) return g_caFile;
  }
  const char* named = std::getenv(kCaFileVariable);
  return named != nullptr ? named : "";
}

// Call this straight after the failing call: any later library call may overwrite errno.
DWORD LastSocketError() { return Win32ErrorFromErrno(errno); }

// ---- A socket BIO whose writes never raise SIGPIPE -----------------------------------------
int BioFd(BIO* bio) { return static_cast<int>(reinterpret_cast<std::intptr_t>(BIO_get_data(bio))); }

// The retry flag is what makes SSL_get_error answer SSL_ERROR_WANT_WRITE. Without it a full send
// buffer or an interrupted call would count as a fatal error and end the session.
int BioWrite(BIO* bio, const char* data, int length) {
  BIO_clear_retry_flags(bio);
  const ssize_t n = ::send(BioFd(bio), data, static_cast<size_t>(length), MSG_NOSIGNAL);
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) BIO_set_retry_write(bio);
  return static_cast<int>(n);
}

int BioRead(BIO* bio, char* data, int length) {
  BIO_clear_retry_flags(bio);
  const ssize_t n = ::recv(BioFd(bio), data, static_cast<size_t>(length), 0);
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) BIO_set_retry_read(bio);
  return static_cast<int>(n);
}

// OpenSSL flushes the BIO during the handshake and takes a result of 0 or less as failure, so the
// flush must answer 1 although nothing is buffered here.
long BioCtrl(BIO*, int command, long, void*) { return command == BIO_CTRL_FLUSH ? 1 : 0; }

// OpenSSL refuses to read or write through a BIO whose init flag is not set.
int BioCreate(BIO* bio) {
  BIO_set_init(bio, 1);
  return 1;
}

// Built once, on first use, and shared by all TLS sockets; the static initialisation is
// thread-safe. No destroy callback is set, so freeing the BIO leaves the descriptor open and
// CloseSocket stays its owner.
BIO_METHOD* NoSignalSocketMethod() {
  static BIO_METHOD* method = [] {
    BIO_METHOD* m = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "nosignal socket");
    BIO_meth_set_write(m, BioWrite);
    BIO_meth_set_read(m, BioRead);
    BIO_meth_set_ctrl(m, BioCtrl);
    BIO_meth_set_create(m, BioCreate);
    return m;
  }();
  return method;
}

bool SetNonBlocking(int fd, bool nonBlocking) {
  const int flags = fcntl(fd, F_GETFL, 0);
  if (flags < 0) return false;
  return fcntl(fd, F_SETFL, nonBlocking ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK)) == 0;
}

bool ToAnsi(char* dest, int capacity, const WCHAR* text) { return WideToAnsi(dest, capacity, text) >= 0; }

}  // namespace

// Control characters are the bytes below 0x20 and 0x7F, so tab, CR and LF count even without
// blankToo, while a plain space counts only with it. The bytes are read as unsigned, otherwise
// those from 0x80 up could turn negative and pass for control characters.
bool HasControlOrBlank(const char* text, bool blankToo) {
  if (text == nullptr) return false;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
    if (*p < 0x20 || *p == 0x7F || (blankToo && *p == ' ')) return true;
  }
  return false;
}

bool InitTlsLibrary() {
  static std::once_flag once;
  // Threads that arrive during the first call wait until it has finished, so none goes on with a
  // half-initialised library.
  std::call_once(once, [] {
    OPENSSL_init_ssl(OPENSSL_INIT_LOAD_SSL_STRINGS | OPENSSL_INIT_LOAD_CRYPTO_STRINGS, nullptr);
    OPENSSL_init_ssl(0, nullptr);
  });
  return true;
}

void SetTlsCaFile(const std::string& path) {
  std::lock_guard<std::mutex> guard(g_caFileLock);
  g_caFile = path;
}

DWORD ParseIPv4(const WCHAR* text) {
  if (text == nullptr || text[0] == 0) return 0;
  char ascii[32];
  int i = 0;
  for (; text[i] != 0; ++i) {
    if (i >= 31 || text[i] > 0x7F) return kInvalidAddress;
    ascii[i] = static_cast<char>(text[i]);
  }
  ascii[i] = 0;
  in_addr address{};
  if (inet_pton(AF_INET, ascii, &address) != 1) return kInvalidAddress;
  return address.s_addr;
}

int FormatIPv4(WCHAR* dest, int capacity, DWORD address) {
  in_addr a{};
  a.s_addr = address;
  char text[INET_ADDRSTRLEN];
  inet_ntop(AF_INET, &a, text, sizeof text);
  WCHAR wide[INET_ADDRSTRLEN];
  int i = 0;
  for (; text[i] != 0; ++i) wide[i] = static_cast<WCHAR>(text[i]);
  wide[i] = 0;
  return WcsCopy(dest, capacity, wide);
}

bool ResolveHostToIp(WCHAR* dest, int capacity, const WCHAR* host) {
  // Emptied first, so that a failed lookup does not leave an earlier address in dest.
  if (dest != nullptr && capacity > 0) dest[0] = 0;
  char name[kConnectHostCapacity];
  if (host == nullptr || host[0] == 0 || !ToAnsi(name, sizeof name, host)) return false;
  addrinfo hints{};
  // IPv4 only, which is what makes the cast to sockaddr_in below valid. Of several addresses the
  // first one is used.
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* result = nullptr;
  if (getaddrinfo(name, nullptr, &hints, &result) != 0 || result == nullptr) return false;
  const auto* address = reinterpret_cast<const sockaddr_in*>(result->ai_addr);
  FormatIPv4(dest, capacity, address->sin_addr.s_addr);
  freeaddrinfo(result);
  return true;
}

// ---- CSocketEx ------------------------------------------------------------------------------

CSocketEx::CSocketEx() {
  InitializeCriticalSection(&lock_);
  // Non-blocking, so that the write in Abort cannot stall. If the event cannot be made, wakeFd_ is
  // negative and WaitFor polls the socket alone.
  wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

CSocketEx::~CSocketEx() {
  // Must come before the lock is deleted, since closing takes lock_ to free the TLS objects.
  CloseSocket();
  if (wakeFd_ >= 0) ::close(wakeFd_);
  DeleteCriticalSection(&lock_);
}

// Ends the traffic in both directions without closing the descriptor, so a thread blocked in recv
// or send returns and the number cannot be reused under it. The lock spans the load and the call,
// otherwise CloseSocket could close the descriptor in between.
void CSocketEx::Shutdown() {
  std::lock_guard<std::mutex> guard(socketLock_);
  const int fd = socket_.load();
  if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
}

void CSocketEx::Abort() {
  // The flag is set before the event is written, so a wait that wakes up already finds it. The
  // socket is shut down last, which also ends calls that are blocked in the socket itself rather
  // than in WaitFor.
  aborted_.store(true);
  if (wakeFd_ >= 0) {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakeFd_, &one, sizeof one);
  }
  Shutdown();
}

// Waits for events on fd, for the abort event or for the time-out. A timeoutMs of 0 or less waits
// without limit, so a caller whose remaining time has run out must not pass it on. kReady can also
// mean an error or hang-up on the socket, which the caller's next socket call reports.
CSocketEx::WaitResult CSocketEx::WaitFor(int fd, short events, int timeoutMs) {
  pollfd fds[2] = {{fd, events, 0}, {wakeFd_, POLLIN, 0}};
  for (;;) {
    if (aborted_.load()) return WaitResult::kAborted;
    const int n = ::poll(fds, wakeFd_ >= 0 ? 2 : 1, timeoutMs > 0 ? timeoutMs : -1);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return WaitResult::kFailed;
    if (n == 0) return WaitResult::kTimeout;
    // Abort also shuts the socket down, which makes fd ready as well; checking the abort first
    // keeps that from being returned as kReady.
    if (aborted_.load() || (fds[1].revents & POLLIN) != 0) return WaitResult::kAborted;
    return WaitResult::kReady;
  }
}

// Leaves the socket in blocking mode on success. On failure the descriptor stays in socket_, and
// ConnectBlocking closes it.
bool CSocketEx::ConnectTcp(DWORD address, int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  {
    std::lock_guard<std::mutex> guard(socketLock_);
    // Published before the connect starts, so that Shutdown can reach the socket while it is still
    // connecting.
    socket_.store(fd);
  }
  const int one = 1;
  // Turns off Nagle's algorithm, so small writes go out at once instead of waiting for earlier
  // ones to be acknowledged.
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  // Non-blocking connect, waited for with poll on the abort event, so Abort wakes it.
  if (!SetNonBlocking(fd, true)) return false;
  sockaddr_in target{};
  target.sin_family = AF_INET;
  target.sin_port = htons(static_cast<uint16_t>(port));
  target.sin_addr.s_addr = address;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0) {
    if (errno != EINPROGRESS) return false;
    const WaitResult wait = WaitFor(fd, POLLOUT, static_cast<int>(connectTimeoutMs_));
    if (wait == WaitResult::kTimeout) {
      netlog::Write(LOG_ERROR, kSource, u"CSocketEx::ConnectBlocking", __LINE__, u"TCP connect timed out");
      return false;
    }
    if (wait != WaitResult::kReady) return false;
    // Writable means only that the attempt has ended. SO_ERROR tells how: 0 for connected, or for
    // instance ECONNREFUSED.
    int error = 0;
    socklen_t length = sizeof error;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) return false;
  }
  return SetNonBlocking(fd, false);
}

// Asks the proxy, in clear text, for a tunnel to the target. Host "mail" and port 443 send
// "CONNECT mail:443 HTTP/1.0" and an empty line. It must run before the handshake, whose bytes are
// meant for the target behind the proxy.
bool CSocketEx::OpenTunnel(const WCHAR* host, int port) {
  char hostText[kTunnelHostCapacity];
  if (WideToAnsi(hostText, sizeof hostText, host) < 0) {
    netlog::Write(LOG_ERROR, kSource, u"CSocketEx::ConnectBlocking", __LINE__, u"NOT ENOUGH ARRAY SIZE");
    return false;
  }
  // The host goes into the request line as it is: a blank would split that line, and CR LF would
  // start a new header line.
  if (HasControlOrBlank(hostText, true)) {
    netlog::Write(LOG_ERROR, kSource, u"CSocketEx::ConnectBlocking", __LINE__, u"Refused a host with control characters or blanks");
    return false;
  }
  const std::string request = std::string("CONNECT ") + hostText + ":" + std::to_string(port) + " HTTP/1.0\r\n\r\n";
  if (request.size() >= static_cast<size_t>(kTunnelRequestCapacity)) {
    netlog::Write(LOG_ERROR, kSource, u"CSocketEx::ConnectBlocking", __LINE__, u"NOT ENOUGH ARRAY SIZE");
    return false;
  }
  RecvBuf reply{};
  bool accepted = false;
  if (Send_NoSsl(request.data(), static_cast<int>(request.size())) && RecvUntilCrLfCrLf_NoSsl(&reply)) {
    // In "HTTP/1.0 200 OK" the first blank stands before the status, and atoi stops at the next
    // one, giving 200. Any other status, such as 407, is a refusal. The text functions can be used
    // because a successful read leaves a non-empty, zero-terminated buffer.
    const char* blank = std::strchr(reply.data, ' ');
    accepted = blank != nullptr && std::strncmp(reply.data, "HTTP/", 5) == 0 && std::atoi(blank + 1) == 200;
    if (!accepted) netlog::WriteMasked(LOG_ERROR, kSource, u"CSocketEx::ConnectBlocking", __LINE__, u"Proxy refused the tunnel: ",
                                       std::string_view(reply.data, std::min<size_t>(reply.length, 200)));
  }
  reply.Free();
  return accepted;
}

// Builds the context, the session and its BIO under lock_, then runs the handshake. A failure
// midway leaves what was built in ssl_ and sslContext_, and ConnectBlocking frees it through
// CloseSocket.
bool CSocketEx::Handshake(const WCHAR* host) {
  char name[kConnectHostCapacity];
  if (!ToAnsi(name, sizeof name, host)) return false;
  const bool literal = ParseIPv4(host) != kInvalidAddress;
  CriticalSectionLock guard(&lock_);
  sslContext_ = SSL_CTX_new(TLS_client_method());
  if (sslContext_ == nullptr) return false;
  SSL_CTX_set_min_proto_version(sslContext_, TLS1_2_VERSION);
  SSL_CTX_set_default_verify_paths(sslContext_);
  const std::string caFile = CaFile();
  // These certificates add to the default ones. A file that cannot be loaded is logged and the
  // handshake goes on with the defaults.
  if (!caFile.empty() && SSL_CTX_load_verify_locations(sslContext_, caFile.c_str(), nullptr) != 1) {
    netlog::Write(LOG_ERROR, kSource, u"CSocketEx::ConnectBlocking", __LINE__, u"Cannot load the CA file");
  }
  // With this mode a server certificate that does not verify, or does not match the name or
  // address set below, makes SSL_connect fail.
  SSL_CTX_set_verify(sslContext_, SSL_VERIFY_PEER, nullptr);
  ssl_ = SSL_new(sslContext_);
  if (ssl_ == nullptr) return false;
  BIO* bio = BIO_new(NoSignalSocketMethod());
  if (bio == nullptr) return false;
  BIO_set_data(bio, reinterpret_cast<void*>(static_cast<std::intptr_t>(socket_.load())));
  // The session takes over the BIO, and one reference serves both directions, so SSL_free releases
  // it and no separate BIO_free is needed.
  SSL_set_bio(ssl_, bio, bio);
  // Names are matched against the certificate's subject alternative names only, never its CN.
  SSL_set_hostflags(ssl_, X509_CHECK_FLAG_NEVER_CHECK_SUBJECT);
  // An IPv4 literal is matched against the certificate's IP address entries, and no server name is
  // sent, since that extension carries DNS names only. For a name, the first call sets what is
  // checked, and the second tells the server which certificate is wanted.
  if (literal) {
    if (X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl_), name) != 1) return false;
  } else {
    if (SSL_set1_host(ssl_, name) != 1 || SSL_set_tlsext_host_name(ssl_, name) != 1) return false;
  }
  // The socket stays non-blocking for the whole TLS session, even for a blocking connection:
  // SSL_read and SSL_write run under lock_ and must return instead of waiting there. blocking_
  // decides later whether Recv waits.
  return SetNonBlocking(socket_.load(), true) && RunHandshake();
}

// On the non-blocking socket, under lock_: the handshake, waited for with poll on the abort event
// up to the connect time-out. False (logged with the reason) when it fails, stalls or is aborted.
bool CSocketEx::RunHandshake() {
  // One deadline covers all rounds: with a time-out of 10000 ms of which 3000 are used up, the
  // next wait gets 7000.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(connectTimeoutMs_);
  for (;;) {
    const int result = SSL_connect(ssl_);
    if (result == 1) return true;
    const int sslError = SSL_get_error(ssl_, result);
    if (sslError == SSL_ERROR_WANT_READ || sslError == SSL_ERROR_WANT_WRITE) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      const WaitResult wait =
          left.count() <= 0 ? WaitResult::kTimeout
                            : WaitFor(socket_.load(), sslError == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT,
                                      static_cast<int>(left.count()));
      if (wait == WaitResult::kReady) continue;
      netlog::Write(LOG_ERROR, kSource, u"CSocketEx::ConnectBlocking", __LINE__,
                    wait == WaitResult::kTimeout ? u"TLS handshake timed out" : u"TLS handshake aborted");
      // OpenSSL's error queue belongs to the thread and SSL_get_error looks at it, so an entry
      // left behind could distort the result of a later TLS call on this thread.
      ERR_clear_error();
      return false;
    }
    // Adds the reason when the certificate was refused. For other failures the result is normally
    // X509_V_OK and the plain text is logged.
    const long verify = SSL_get_verify_result(ssl_);
    std::u16string text = u"TLS handshake failed";
    if (verify != X509_V_OK) text += u": " + netlog::Widen(X509_verify_cert_error_string(verify));
    netlog::Write(LOG_ERROR, kSource, u"CSocketEx::ConnectBlocking", __LINE__, text);
    ERR_clear_error();
    return false;
  }
}

// Can be called again on the same object, since it closes any earlier connection first. Failures
// after the connect has started go through CloseSocket, so false leaves neither a descriptor nor
// TLS objects behind.
bool CSocketEx::ConnectBlocking(const WCHAR* host, int port, bool blocking, bool tls) {
  CloseSocket();
  InitTlsLibrary();
  if (aborted_.load()) return false;
  DWORD proxyAddress = 0;
  WORD proxyPort = 0;
  ProxySettings::DetectProxy(&proxyAddress, &proxyPort, host, port);
  const bool viaProxy = proxyAddress != 0;

  DWORD address = 0;
  int targetPort = port;
  // With a proxy the host is not resolved here; for TLS its name is passed on in the CONNECT
  // request.
  if (viaProxy) {
    address = proxyAddress;
    targetPort = proxyPort;
  } else {
    if (host == nullptr || host[0] == 0) return false;
    address = ParseIPv4(host);
    if (address == kInvalidAddress) {
      WCHAR dotted[32];
      if (!ResolveHostToIp(dotted, 32, host)) {
        netlog::Write(LOG_ERROR, kSource, u"CSocketEx::ConnectBlocking", __LINE__, u"Cannot resolve " + std::u16string(host));
        return false;
      }
      address = ParseIPv4(dotted);
    }
    if (address == 0 || address == kInvalidAddress) return false;
  }
  if (port <= 0 || port > 65535 || targetPort <= 0 || targetPort > 65535) return false;

  if (!ConnectTcp(address, targetPort)) {
    CloseSocket();
    return false;
  }
  blocking_ = blocking ? 1 : 0;
  tls_ = tls ? 1 : 0;
  // A plain connection sends no CONNECT, even through a proxy: the caller's bytes then go to the
  // proxy itself.
  if (!tls) {
    if (!blocking && !SetNonBlocking(socket_.load(), true)) {
      CloseSocket();
      return false;
    }
    return true;
  }
  if ((viaProxy && !OpenTunnel(host, port)) || !Handshake(host)) {
    CloseSocket();
    return false;
  }
  return true;
}

// A failed growth has freed the buffer along with the bytes received earlier. The stream can no
// longer be continued without a gap, so the connection is closed too.
char* CSocketEx::ReadSpaceOrClose(RecvBuf* buffer) {
  if (char* space = buffer->AppendSpace(kSocketReadBlock)) return space;
  netlog::Write(LOG_ERROR, kSource, u"CSocketEx::Recv", __LINE__, u"NOT ENOUGH MEMORY");
  CloseSocket();
  return nullptr;
}

// The read and SSL_get_error stay under one lock, so that no other thread uses the session between
// them. Without a session it returns 0 with SSL_ERROR_NONE, a pair SSL_read cannot produce, and
// RecvTls recognises the case by it.
int CSocketEx::ReadTls(char* block, int* sslError) {
  CriticalSectionLock guard(&lock_);
  *sslError = SSL_ERROR_NONE;
  if (ssl_ == nullptr) return 0;
  const int n = SSL_read(ssl_, block, kSocketReadBlock);
  if (n <= 0) *sslError = SSL_get_error(ssl_, n);
  return n;
}

// Outcomes of Recv:
//  - data arrived: appended, gotData; true (once: after one block; else when nothing more waits)
//  - non-blocking and nothing waiting (no bytes, no buffered plaintext, or TLS wants more): true
//  - peer closed: false, closed, connection closed
//  - WSAEWOULDBLOCK on a plain read: false, error, code, connection kept
//  - a blocking read past the receive time-out: false, error, WSAETIMEDOUT, connection kept
//  - a TLS error or close_notify: false, error and closed, no code, connection closed
//  - any other failure: false, error, code, connection closed
bool CSocketEx::Recv(RecvBuf* buffer, bool* gotData, bool* closed, bool* error, DWORD* errorCode, bool once) {
  *gotData = false;
  *closed = false;
  *error = false;
  *errorCode = 0;
  if (buffer == nullptr) return false;
  if (socket_.load() < 0) {
    *closed = true;
    return false;
  }
  const bool hadBlock = buffer->data != nullptr;
  const bool result = tls_ ? RecvTls(buffer, gotData, closed, error, errorCode, once)
                           : RecvPlain(buffer, gotData, closed, error, errorCode, once);
  // The reads go into room made ahead of them: a buffer that had no block and got nothing is
  // left as it was found.
  if (!hadBlock && buffer->length == 0) buffer->Free();
  return result;
}

// Before a read: a non-blocking socket reads only what has arrived; a blocking one waits up to the
// receive time-out. Failures are reported through the flags, the socket closed where it is lost.
CSocketEx::ReadWait CSocketEx::WaitReadable(int fd, bool* closed, bool* error, DWORD* errorCode) {
  // The flag is tested, not the descriptor's mode, because a TLS socket is non-blocking in both
  // cases.
  if (!blocking_) {
    int waiting = 0;
    if (ioctl(fd, FIONREAD, &waiting) != 0) {
      *error = true;
      *errorCode = LastSocketError();
      CloseSocket();
      return ReadWait::kFailed;
    }
    if (waiting > 0) return ReadWait::kReadable;
    // No byte waiting also after the peer's close: a readable socket with nothing to read is
    // the end of the stream (or an error), which the read that follows reports.
    pollfd check{fd, POLLIN, 0};
    const int ready = ::poll(&check, 1, 0);
    if (ready > 0 && (check.revents & (POLLIN | POLLHUP | POLLERR)) != 0) return ReadWait::kReadable;
    return ReadWait::kNothingWaiting;
  }
  // A receiveTimeoutMs_ of 0 waits without limit. A time-out keeps the connection, so the caller
  // can try again, while an abort is reported as closed and not as an error.
  const WaitResult wait = WaitFor(fd, POLLIN, static_cast<int>(receiveTimeoutMs_));
  if (wait == WaitResult::kTimeout) {
    *error = true;
    *errorCode = WSAETIMEDOUT;
    return ReadWait::kFailed;
  }
  if (wait == WaitResult::kAborted || wait == WaitResult::kFailed) {
    *closed = true;
    CloseSocket();
    return ReadWait::kFailed;
  }
  return ReadWait::kReadable;
}

// Reads go straight into the buffer's room for one block.
bool CSocketEx::RecvPlain(RecvBuf* buffer, bool* gotData, bool* closed, bool* error, DWORD* errorCode, bool once) {
  for (;;) {
    const int fd = socket_.load();
    const ReadWait wait = WaitReadable(fd, closed, error, errorCode);
    if (wait != ReadWait::kReadable) return wait == ReadWait::kNothingWaiting;
    char* block = ReadSpaceOrClose(buffer);
    if (block == nullptr) return false;
    const ssize_t n = ::recv(fd, block, kSocketReadBlock, 0);
    if (n > 0) {
      buffer->Commit(static_cast<int>(n));
      *gotData = true;
      if (once) return true;
      continue;
    }
    if (n == 0) {
      *closed = true;
      netlog::Write(LOG_INFO, kSource, u"CSocketEx::Recv", __LINE__, u"Connection closed");
      CloseSocket();
      return false;
    }
    if (errno == EINTR) continue;
    *error = true;
    *errorCode = LastSocketError();
    if (*errorCode == WSAEWOULDBLOCK) return false;
    netlog::WriteError(kSource, u"CSocketEx::Recv", __LINE__, u"recv returned SOCKET_ERROR", *errorCode);
    CloseSocket();
    return false;
  }
}

bool CSocketEx::RecvTls(RecvBuf* buffer, bool* gotData, bool* closed, bool* error, DWORD* errorCode, bool once) {
  for (;;) {
    const int fd = socket_.load();
    int pending = 0;
    {
      CriticalSectionLock guard(&lock_);
      // Bytes already decrypted inside OpenSSL do not show up in poll or FIONREAD. If a record is
      // larger than the read block, its rest waits here, and waiting on the socket first could
      // stall although data is at hand.
      if (ssl_ != nullptr) pending = SSL_pending(ssl_);
    }
    if (pending == 0) {
      const ReadWait wait = WaitReadable(fd, closed, error, errorCode);
      if (wait != ReadWait::kReadable) return wait == ReadWait::kNothingWaiting;
    }
    char* block = ReadSpaceOrClose(buffer);
    if (block == nullptr) return false;
    int sslError = SSL_ERROR_NONE;
    const int n = ReadTls(block, &sslError);
    if (n > 0) {
      buffer->Commit(n);
      *gotData = true;
      if (once) return true;
      continue;
    }
    if (sslError == SSL_ERROR_WANT_READ || sslError == SSL_ERROR_WANT_WRITE) {
      if (!blocking_) return true;  // a partial record: nothing to hand out yet
      // A blocking read goes back to WaitReadable for the rest of the record, and the receive
      // time-out starts anew.
      continue;
    }
    if (sslError == SSL_ERROR_NONE) {
      // No TLS session (a failed write freed it): see whether the peer is still there.
      char peek = 0;
      // MSG_PEEK leaves the byte in the socket and MSG_DONTWAIT keeps the test from blocking. A
      // byte, or "would block", means the connection still stands; 0 means the peer has closed it.
      const ssize_t p = ::recv(fd, &peek, 1, MSG_PEEK | MSG_DONTWAIT);
      if (p > 0 || (p < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))) {
        // Returning true without data invites the next call at once; the pause keeps a blocking
        // caller's loop from spinning.
        if (blocking_) Sleep(kNoTlsSessionPauseMs);
        return true;
      }
      *closed = true;
      netlog::Write(LOG_INFO, kSource, u"CSocketEx::Recv", __LINE__, u"recv returned " + netlog::Number(p));
      CloseSocket();
      return false;
    }
    ERR_clear_error();
    *error = true;
    *closed = true;
    netlog::Write(LOG_INFO, kSource, u"CSocketEx::Recv", __LINE__, u"recv returned 0. bError = true");
    CloseSocket();
    return false;
  }
}

// Reads the proxy's reply while the connection is still in clear text. The receive time-out
// applies to each wait, not to the whole reply, and the caller frees the buffer whatever the
// result.
bool CSocketEx::RecvUntilCrLfCrLf_NoSsl(RecvBuf* buffer) {
  char block[kProxyReplyReadBlock];
  const int fd = socket_.load();
  for (;;) {
    if (WaitFor(fd, POLLIN, static_cast<int>(receiveTimeoutMs_)) != WaitResult::kReady) return false;
    const ssize_t n = ::recv(fd, block, sizeof block, 0);
    if (n == 0) {
      netlog::Write(LOG_INFO, kSource, u"CSocketEx::RecvUntilCrLfCrLf_NoSsl", __LINE__, u"Connection closed");
      return false;
    }
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      netlog::WriteError(kSource, u"CSocketEx::RecvUntilCrLfCrLf_NoSsl", __LINE__, u"recv returned SOCKET_ERROR",
                         LastSocketError());
      return false;
    }
    if (!buffer->Append(block, static_cast<int>(n))) return false;
    // The whole buffer is searched after each read, because the mark may be split: one read can
    // end in CR LF and the next begin with CR LF. memmem goes by length, so a zero byte in the
    // reply does not end the search.
    if (memmem(buffer->data, static_cast<size_t>(buffer->length), "\r\n\r\n", 4) != nullptr) return true;
  }
}

// True means that all bytes were handed to the kernel, not that the peer has them. On false a part
// may already be sent, and the socket is left open for the caller to close.
bool CSocketEx::Send_NoSsl(const void* bytes, int count) {
  const char* data = static_cast<const char*>(bytes);
  int sent = 0;
  while (sent < count) {
    const int fd = socket_.load();
    const ssize_t n = ::send(fd, data + sent, static_cast<size_t>(count - sent), MSG_NOSIGNAL);
    if (n >= 0) {
      sent += static_cast<int>(n);
      continue;
    }
    if (errno == EINTR) continue;
    const DWORD code = LastSocketError();
    if (code == WSAEWOULDBLOCK) {
      // The send buffer of a non-blocking socket is full: wait without a time-out until there is
      // room or Abort is called. Any other outcome falls through and is logged as the failure.
      if (WaitFor(fd, POLLOUT, 0) == WaitResult::kReady) continue;
    }
    netlog::WriteError(kSource, u"CSocketEx::Send_NoSsl", __LINE__,
                       u"send returned SOCKET_ERROR for socket " + netlog::Number(fd), code);
    return false;
  }
  return true;
}

bool CSocketEx::SendTls(const void* bytes, int count) {
  // SSL_write has no defined behaviour for 0 bytes, so an empty send succeeds without calling it.
  if (count <= 0) return true;
  for (;;) {
    int n = 0;
    int sslError = SSL_ERROR_NONE;
    {
      CriticalSectionLock guard(&lock_);
      if (ssl_ == nullptr) return false;
      // Partial writes are not enabled, so a positive result means that all count bytes were
      // taken. After a "want" result OpenSSL expects the same bytes and count again, which the
      // loop passes unchanged.
      n = SSL_write(ssl_, bytes, count);
      if (n > 0) return true;
      sslError = SSL_get_error(ssl_, n);
      if (sslError != SSL_ERROR_WANT_READ && sslError != SSL_ERROR_WANT_WRITE) {
        ERR_clear_error();
        // Frees the session but keeps the socket open. A reader on another thread then finds ssl_
        // null, and RecvTls tests the bare socket instead.
        FreeSslLocked();
        return false;
      }
    }
    // Wait outside the lock, so that a reader on another thread is not held up.
    const short events = sslError == SSL_ERROR_WANT_WRITE ? POLLOUT : POLLIN;
    if (WaitFor(socket_.load(), events, 0) != WaitResult::kReady) return false;
  }
}

bool CSocketEx::Send(const void* bytes, int count) {
  if (socket_.load() < 0) return false;
  return tls_ ? SendTls(bytes, count) : Send_NoSsl(bytes, count);
}

// The caller must hold lock_. The session, the context or both may be missing, as after a
// handshake that failed early.
void CSocketEx::FreeSslLocked() {
  if (ssl_ == nullptr && sslContext_ == nullptr) return;  // plain: no TLS state on this thread
  if (ssl_ != nullptr) {
    // Sends close_notify, if the connection still allows it, without waiting for the peer's
    // answer.
    SSL_shutdown(ssl_);
    SSL_free(ssl_);
    ssl_ = nullptr;
  }
  if (sslContext_ != nullptr) {
    SSL_CTX_free(sslContext_);
    sslContext_ = nullptr;
  }
  // Shutting down a broken session can leave entries in the thread's error queue.
  ERR_clear_error();
}

void CSocketEx::FreeSsl() {
  CriticalSectionLock guard(&lock_);
  FreeSslLocked();
}

// The TLS objects go first, because close_notify still needs the descriptor. lock_ is released
// again before socketLock_ is taken, so the two are not held together here. With no socket open it
// closes nothing, so repeated calls do no harm.
void CSocketEx::CloseSocket() {
  FreeSsl();
  std::lock_guard<std::mutex> guard(socketLock_);
  const int fd = socket_.load();
  if (fd >= 0) {
    netlog::Write(LOG_INFO, kSource, u"CSocketEx::CloseSocket", __LINE__, u"Closing socket " + netlog::Number(fd));
    if (::close(fd) != 0) netlog::WriteError(kSource, u"CSocketEx::CloseSocket", __LINE__, u"closesocket failed", LastSocketError());
    // Stored under socketLock_, so Shutdown sees either the open descriptor or -1, but not a
    // closed number the system may have given to another file.
    socket_.store(-1);
  }
  tls_ = 0;
}
