// The connection object: TCP to an IPv4 address, optionally through an HTTP proxy, optionally TLS.
//
// Threads: one thread owns the object (connects, reads, writes, closes). Other threads may only
// call Shutdown and Abort, which end a connection or a wait in progress without closing the
// socket; the owner's next call sees the failure and closes. The TLS objects are guarded by the
// object's lock, so a failing write on one thread and a read on another never meet a freed session.
//
// TLS: peer verification against the system's trusted roots plus the CA file set by SetTlsCaFile;
// the certificate must match the host named by the caller (a name, or an IPv4 literal checked as an
// address); the name goes out as server name indication, a literal does not. After the handshake a
// TLS socket is non-blocking; blocking-mode reads wait for it with poll.
//
// Writes never raise SIGPIPE. Errors are Win32 socket codes (WSAEWOULDBLOCK, ...).
#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "net/recvbuf.h"
#include "platform/win/sync.h"
#include "platform/win/wintypes.h"

struct ssl_st;
struct ssl_ctx_st;

inline constexpr int kSocketReadBlock = 32767;
inline constexpr int kProxyReplyReadBlock = 8192;
inline constexpr int kConnectHostCapacity = 128;      // ANSI bytes of a host to resolve
inline constexpr int kTunnelHostCapacity = 300;       // ANSI bytes of the host in a CONNECT line
inline constexpr int kTunnelRequestCapacity = 800;
inline constexpr DWORD kNoTlsSessionPauseMs = 300;

class CSocketEx {
 public:
  CSocketEx();
  ~CSocketEx();
  CSocketEx(const CSocketEx&) = delete;
  CSocketEx& operator=(const CSocketEx&) = delete;

  // Connects (through the proxy that ProxySettings names for host and port, with a CONNECT tunnel
  // for TLS) and handshakes. blocking false: plain sockets become non-blocking after connecting.
  // False (connection closed) on any failure or after Abort.
  bool ConnectBlocking(const WCHAR* host, int port, bool blocking, bool tls);
  // Appends what arrives to buffer; once: one block only. See the outcome rules in socketex.cpp.
  bool Recv(RecvBuf* buffer, bool* gotData, bool* closed, bool* error, DWORD* errorCode, bool once);
  // Reads the plain socket until buffer holds CR LF CR LF. Never closes; the caller does.
  bool RecvUntilCrLfCrLf_NoSsl(RecvBuf* buffer);
  bool Send(const void* bytes, int count);
  bool Send_NoSsl(const void* bytes, int count);
  // Ends TLS and closes the socket; harmless on a closed object. Owner thread only.
  void CloseSocket();
  void FreeSsl();

  // Any thread: shuts the open connection down so that a read or write in progress ends; the owner
  // closes it. Nothing when closed.
  void Shutdown();
  // Any thread, sticky: Shutdown, and every connect in progress or later fails at once.
  void Abort();

  bool IsOpen() const { return socket_.load() >= 0; }
  int GetSocket() const { return socket_.load(); }
  bool IsTls() const { return tls_; }
  // Blocking-mode reads give up after this many milliseconds with WSAETIMEDOUT (0: never).
  void SetReceiveTimeout(DWORD milliseconds) { receiveTimeoutMs_ = milliseconds; }
  // The TCP connect and the TLS handshake each give up after this many milliseconds (default
  // kConnectTimeoutMs); a failed attempt is logged with its reason.
  void SetConnectTimeout(DWORD milliseconds) { connectTimeoutMs_ = milliseconds; }
  static constexpr DWORD kConnectTimeoutMs = 30000;

 private:
  enum class WaitResult { kReady, kTimeout, kAborted, kFailed };
  WaitResult WaitFor(int fd, short events, int timeoutMs);
  enum class ReadWait { kReadable, kNothingWaiting, kFailed };
  ReadWait WaitReadable(int fd, bool* closed, bool* error, DWORD* errorCode);
  bool ConnectTcp(DWORD address, int port);
  bool OpenTunnel(const WCHAR* host, int port);
  bool Handshake(const WCHAR* host);
  bool RunHandshake();
  int ReadTls(char* block, int* sslError);
  bool RecvTls(RecvBuf* buffer, bool* gotData, bool* closed, bool* error, DWORD* errorCode, bool once);
  bool RecvPlain(RecvBuf* buffer, bool* gotData, bool* closed, bool* error, DWORD* errorCode, bool once);
  // The buffer's room for one read block; null (logged, the connection closed) when it cannot grow.
  char* ReadSpaceOrClose(RecvBuf* buffer);
  bool SendTls(const void* bytes, int count);
  void FreeSslLocked();

  ssl_st* ssl_ = nullptr;          // guarded by lock_
  ssl_ctx_st* sslContext_ = nullptr;  // guarded by lock_
  CRITICAL_SECTION lock_;
  std::mutex socketLock_;          // guards closing and shutting down socket_ across threads
  std::atomic<int> socket_{-1};
  int wakeFd_ = -1;                // eventfd, readable after Abort
  std::atomic<bool> aborted_{false};
  BYTE blocking_ = 1;
  BYTE tls_ = 0;
  DWORD receiveTimeoutMs_ = 0;
  DWORD connectTimeoutMs_ = kConnectTimeoutMs;
};

// Starts the TLS library once per process; true.
bool InitTlsLibrary();
// A PEM file of extra trusted CA certificates for every later TLS connect (empty: the file the
// environment variable kCaFileVariable names, if any).
void SetTlsCaFile(const std::string& path);
inline constexpr char kCaFileVariable[] = "DROVIKAN_CA_FILE";

// The IPv4 address in network order; 0 for a null or empty text; 0xFFFFFFFF when the text is not
// a dotted IPv4 address (255.255.255.255 included).
DWORD ParseIPv4(const WCHAR* text);
// Dotted text of an address in network order (bounded text rule: length, or -1 when cut).
int FormatIPv4(WCHAR* dest, int capacity, DWORD address);
// The host's first IPv4 address as dotted text; false when resolution fails (dest then empty).
bool ResolveHostToIp(WCHAR* dest, int capacity, const WCHAR* host);

// True when text holds a byte below 0x20, DEL, or (with blankToo) a blank: never put on the wire.
bool HasControlOrBlank(const char* text, bool blankToo);
