/*
 * Drives CSocketEx against loopback servers over plain TCP, TLS and an HTTP proxy tunnel, and
 * checks both what arrives and how each ending is reported. A server's handler plays the peer on
 * another thread while the test connects, sends and collects replies in a RecvBuf, which the test
 * itself must free once it holds data. RecvOnce gathers the result and flags of one Recv into an
 * Outcome, and RecvAtLeast repeats it until a reply of known size is in. The TLS tests share one
 * certificate folder, set up before the first of them and deleted after the last.
 */
#include "net/socketex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "net/proxysettings.h"
#include "support/fakeproxysource.h"
#include "support/loopbackserver.h"
#include "support/refusingport.h"
#include "support/testcerts.h"

namespace {

// Returned by value, so the pointer from PortHost().c_str() is valid only until the end of the
// full expression that calls connect.
std::u16string PortHost() { return u"127.0.0.1"; }

// Every field starts as false or 0, so a flag that Recv leaves unwritten reads as not set.
struct Outcome {
  bool result = false;
  bool gotData = false;
  bool closed = false;
  bool error = false;
  DWORD code = 0;
};

// once goes through as the last argument of Recv: tests on blocking connections leave it true,
// tests on non-blocking ones pass false.
Outcome RecvOnce(CSocketEx& socket, RecvBuf* buffer, bool once = true) {
  Outcome o;
  o.result = socket.Recv(buffer, &o.gotData, &o.closed, &o.error, &o.code, once);
  return o;
}

// Reads until at least count bytes are in buffer or the socket fails.
bool RecvAtLeast(CSocketEx& socket, RecvBuf* buffer, int count) {
  // TCP keeps no message boundaries, so one Recv may bring just part of a reply; the bytes add up
  // in buffer across calls. The buffer may end up with more than count bytes, and on failure it
  // keeps what came before.
  while (buffer->length < count) {
    if (!RecvOnce(socket, buffer).result) return false;
  }
  return true;
}

TEST(Address, ParseAndFormatIPv4) {
  EXPECT_EQ(ParseIPv4(u""), 0u);
  EXPECT_EQ(ParseIPv4(nullptr), 0u);
  EXPECT_EQ(ParseIPv4(u"somehost"), 0xFFFFFFFFu);
  EXPECT_EQ(ParseIPv4(u"1.2.3"), 0xFFFFFFFFu);
  EXPECT_EQ(ParseIPv4(u"1.2.3.4 "), 0xFFFFFFFFu);
  // The broadcast address is itself all ones, so its result cannot be told from the failure value
  // of the lines above.
  EXPECT_EQ(ParseIPv4(u"255.255.255.255"), 0xFFFFFFFFu);
  const DWORD address = ParseIPv4(u"1.2.3.4");
  const BYTE* bytes = reinterpret_cast<const BYTE*>(&address);
  EXPECT_EQ(bytes[0], 1);  // network order
  EXPECT_EQ(bytes[3], 4);
  WCHAR text[16];
  EXPECT_EQ(FormatIPv4(text, 16, address), 7);
  EXPECT_EQ(std::u16string(text), u"1.2.3.4");
  EXPECT_EQ(FormatIPv4(text, 4, address), -1);
  EXPECT_TRUE(ResolveHostToIp(text, 16, u"localhost"));
  EXPECT_EQ(std::u16string(text), u"127.0.0.1");
  EXPECT_FALSE(ResolveHostToIp(text, 16, u""));
}

TEST(PlainSocket, ConnectSendReceiveAndPeerClose) {
  loopback::Server server([](loopback::Connection& c) {
    std::string line;
    if (c.ReadUntil("\n", &line)) c.Write("reply:" + line);
  });
  CSocketEx socket;
  // The failed connect leaves the object usable: the next line connects with the same socket.
  EXPECT_FALSE(socket.ConnectBlocking(u"", server.Port(), true, false));
  ASSERT_TRUE(socket.ConnectBlocking(PortHost().c_str(), server.Port(), true, false));
  ASSERT_TRUE(socket.Send("hello\n", 6));
  RecvBuf buffer{};
  // The handler's line still has its newline, so the reply is 6 bytes of prefix plus 6 of hello
  // and newline, 12 in all.
  ASSERT_TRUE(RecvAtLeast(socket, &buffer, 12));
  EXPECT_STREQ(buffer.data, "reply:hello\n");
  // The handler has returned by now and its connection ends. Recv reports that as a false result
  // with closed set, and closes its own side too.
  const Outcome end = RecvOnce(socket, &buffer);
  EXPECT_FALSE(end.result);
  EXPECT_TRUE(end.closed);
  EXPECT_FALSE(socket.IsOpen());
  socket.CloseSocket();  // harmless when closed
  buffer.Free();
}

// The tests' stand-in for a server that is down: a connection to its port is refused, and no
// other socket (even one with SO_REUSEADDR, as the tests' servers use) can bind the port meanwhile.
TEST(RefusingPort, ConnectionsAreRefusedAndThePortStaysTaken) {
  const TestSupport::RefusingPort down;
  ASSERT_NE(down.Port(), 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(down.Port()));

  const int client = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(client, 0);
  // errno is checked right after the call, before another system call can replace the reason.
  EXPECT_NE(::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  EXPECT_EQ(errno, ECONNREFUSED);
  ::close(client);

  const int other = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(other, 0);
  const int one = 1;
  // With this option set, leftovers of earlier connections on the port do not block a bind, so the
  // failure below shows that the port is really held.
  setsockopt(other, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  EXPECT_NE(::bind(other, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  EXPECT_EQ(errno, EADDRINUSE);
  ::close(other);

  CSocketEx socket;
  EXPECT_FALSE(socket.ConnectBlocking(PortHost().c_str(), down.Port(), true, false));
}

TEST(PlainSocket, NonBlockingReadsWhatWaitsAndNoMore) {
  constexpr int kTotal = 200000;
  loopback::Server server([&](loopback::Connection& c) {
    c.Write(std::string(kTotal, 'z'));
    // Keeps the connection open after the write; otherwise the idle read at the end of the test
    // would meet a close instead of an empty queue.
    c.WaitForPeerClose();
  });
  CSocketEx socket;
  ASSERT_TRUE(socket.ConnectBlocking(u"localhost", server.Port(), false, false));
  RecvBuf buffer{};
  // Nothing may be waiting yet; every call returns true until all bytes are in.
  while (buffer.length < kTotal) {
    // A true result may come with no bytes at all, so the loop goes by buffer.length and not by
    // the result.
    const Outcome o = RecvOnce(socket, &buffer, false);
    ASSERT_TRUE(o.result);
    ASSERT_FALSE(o.error);
  }
  EXPECT_EQ(buffer.length, kTotal);
  const Outcome idle = RecvOnce(socket, &buffer, false);
  EXPECT_TRUE(idle.result);
  EXPECT_FALSE(idle.gotData);
  socket.CloseSocket();
  buffer.Free();
}

TEST(PlainSocket, NonBlockingReadSeesThePeerClose) {
  // The server sends a little and closes; a non-blocking reader must see the close, not an
  // endless run of "nothing waiting".
  loopback::Server server([](loopback::Connection& c) { c.Write("last"); });
  CSocketEx socket;
  ASSERT_TRUE(socket.ConnectBlocking(u"127.0.0.1", server.Port(), false, false));
  RecvBuf buffer{};
  Outcome o;
  // Bounds the wait: up to 2000 tries with a sleep of 1 ms each give the close about two seconds
  // or more to arrive, and a close that is never seen fails the test instead of hanging it.
  for (int i = 0; i < 2000; ++i) {
    o = RecvOnce(socket, &buffer, false);
    if (!o.result) break;
    Sleep(1);
  }
  EXPECT_FALSE(o.result);
  EXPECT_TRUE(o.closed);
  // An orderly close on a plain connection sets closed without error, and the bytes received
  // before it stay in the buffer.
  EXPECT_FALSE(o.error);
  EXPECT_EQ(socket.GetSocket(), -1);
  EXPECT_STREQ(buffer.data, "last");
  buffer.Free();
}

// Reads go into room made in the buffer ahead of them; a read that brings nothing leaves an
// empty buffer without a block, as it found it.
TEST(PlainSocket, AReadThatBringsNothingLeavesAnEmptyBufferUnallocated) {
  loopback::Server server([](loopback::Connection& c) { c.Close(); });
  CSocketEx socket;
  ASSERT_TRUE(socket.ConnectBlocking(u"127.0.0.1", server.Port(), true, false));
  RecvBuf buffer{};
  const Outcome o = RecvOnce(socket, &buffer);
  EXPECT_TRUE(o.closed);
  EXPECT_EQ(buffer.data, nullptr);
  EXPECT_EQ(buffer.capacity, 0);
}

TEST(PlainSocket, ReceiveTimeOutKeepsTheConnection) {
  loopback::Server server([](loopback::Connection& c) { c.WaitForPeerClose(); });
  CSocketEx socket;
  ASSERT_TRUE(socket.ConnectBlocking(u"127.0.0.1", server.Port(), true, false));
  socket.SetReceiveTimeout(30);
  RecvBuf buffer{};
  const Outcome o = RecvOnce(socket, &buffer);
  // A time-out is reported as an error with its own code, but unlike a close by the peer it leaves
  // the socket open, so the caller may read again.
  EXPECT_FALSE(o.result);
  EXPECT_TRUE(o.error);
  EXPECT_EQ(o.code, WSAETIMEDOUT);
  EXPECT_TRUE(socket.IsOpen());
  socket.CloseSocket();
}

TEST(PlainSocket, AbortFromAnotherThreadEndsABlockedReadAndLaterConnects) {
  loopback::Server server([](loopback::Connection& c) { c.WaitForPeerClose(); });
  CSocketEx socket;
  ASSERT_TRUE(socket.ConnectBlocking(u"127.0.0.1", server.Port(), true, false));
  // Whether the abort comes before or during the read, the read ends and the socket is closed.
  std::thread aborter([&] { socket.Abort(); });
  RecvBuf buffer{};
  const Outcome o = RecvOnce(socket, &buffer);
  // Joined before the checks, so that the other thread is done with the socket; destroying a
  // thread that is still joinable would also end the process.
  aborter.join();
  EXPECT_FALSE(o.result);
  EXPECT_TRUE(o.closed);
  EXPECT_FALSE(socket.IsOpen());
  // The abort outlasts the read: the server is still there, yet the same object refuses to connect
  // again.
  EXPECT_FALSE(socket.ConnectBlocking(u"127.0.0.1", server.Port(), true, false));
}

TEST(PlainSocket, WritingToAClosedPeerFailsWithoutSignal) {
  loopback::Server server([](loopback::Connection& c) { c.Close(); });
  CSocketEx socket;
  ASSERT_TRUE(socket.ConnectBlocking(u"127.0.0.1", server.Port(), true, false));
  const std::string block(65536, 'x');
  bool failed = false;
  // The first sends can succeed, because the kernel accepts the data before it learns that the
  // peer is gone. The loop therefore repeats, up to 200 blocks of 65536 bytes, until one fails.
  for (int i = 0; i < 200 && !failed; ++i) failed = !socket.Send(block.data(), static_cast<int>(block.size()));
  EXPECT_TRUE(failed);  // and the process is still here: no SIGPIPE
  socket.CloseSocket();
}

class TlsSocket : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    certs_ = new testcerts::Folder();
    SetTlsCaFile(certs_->CaFile());
  }
  static void TearDownTestSuite() {
    // Comes before the delete, because until here the setting names the CA file that certs_
    // supplied.
    SetTlsCaFile("");
    delete certs_;
  }
  static std::unique_ptr<loopback::Server> Serve(const std::string& cert, loopback::Handler handler) {
    // The certificate and key make this a TLS server; the plain tests construct theirs with a
    // handler alone.
    return std::make_unique<loopback::Server>(std::move(handler), certs_->Cert(cert), certs_->Key(cert));
  }
  // Static because the framework builds a new fixture object for each test, while the folder has
  // to last for the whole suite.
  static testcerts::Folder* certs_;
};
testcerts::Folder* TlsSocket::certs_ = nullptr;

TEST_F(TlsSocket, GoodCertificateByNameAndByAddress) {
  constexpr int kBig = 300000;  // several records: reads continue while plaintext is buffered
  auto server = Serve("good", [](loopback::Connection& c) {
    std::string line;
    while (c.ReadUntil("\n", &line)) c.Write(line == "big\n" ? std::string(kBig, 'b') : "tls:" + line);
  });
  for (const char16_t* host : {u"localhost", u"127.0.0.1"}) {
    // Both host names are 9 characters long, which is what the end pointer relies on; a host of
    // another length would need its own bound.
    SCOPED_TRACE(std::string(host, host + 9));
    CSocketEx socket;
    ASSERT_TRUE(socket.ConnectBlocking(host, server->Port(), true, true));
    ASSERT_TRUE(socket.Send("hi\n", 3));
    RecvBuf buffer{};
    ASSERT_TRUE(RecvAtLeast(socket, &buffer, 7));
    EXPECT_STREQ(buffer.data, "tls:hi\n");
    // Empties the buffer for the next reply. If the 7 bytes stayed, they would count towards kBig
    // and the length check below would be off.
    buffer.Free();
    ASSERT_TRUE(socket.Send("big\n", 4));
    ASSERT_TRUE(RecvAtLeast(socket, &buffer, kBig));
    EXPECT_EQ(buffer.length, kBig);
    buffer.Free();
    socket.CloseSocket();
  }
}

TEST_F(TlsSocket, NonBlockingTlsReadReturnsAtOnceWhenIdle) {
  auto server = Serve("good", [](loopback::Connection& c) {
    std::string line;
    while (c.ReadUntil("\n", &line)) c.Write("pushed\r\n");
  });
  CSocketEx socket;
  ASSERT_TRUE(socket.ConnectBlocking(u"localhost", server->Port(), false, true));
  RecvBuf buffer{};
  // The server writes only after it has received a line, so there is no plaintext to deliver yet.
  Outcome idle = RecvOnce(socket, &buffer, false);
  EXPECT_TRUE(idle.result);
  EXPECT_FALSE(idle.gotData);
  // The answer is 8 bytes, six letters plus CR and LF, which is the length the polling loop below
  // waits for.
  ASSERT_TRUE(socket.Send("go\n", 3));
  while (buffer.length < 8) ASSERT_TRUE(RecvOnce(socket, &buffer, false).result);
  EXPECT_STREQ(buffer.data, "pushed\r\n");
  buffer.Free();
  socket.CloseSocket();
}

TEST_F(TlsSocket, BadCertificatesAreRefused) {
  for (const char* cert : {"wrongname", "expired", "unknownca", "commonnameonly"}) {
    SCOPED_TRACE(cert);
    auto server = Serve(cert, [](loopback::Connection& c) { c.WaitForPeerClose(); });
    CSocketEx socket;
    // The certificate is checked as part of connecting, so a refusal shows here, before the caller
    // can send anything.
    EXPECT_FALSE(socket.ConnectBlocking(u"localhost", server->Port(), true, true));
    EXPECT_FALSE(socket.IsOpen());
  }
  // The good certificate names localhost and 127.0.0.1, not 127.0.0.2.
  auto server = Serve("good", [](loopback::Connection& c) { c.WaitForPeerClose(); });
  CSocketEx socket;
  EXPECT_FALSE(socket.ConnectBlocking(u"127.0.0.2", server->Port(), true, true));
}

// A peer that accepts and then stalls the handshake (after a few bytes, or none) fails the connect
// at the connect time-out instead of holding the connecting thread.
TEST_F(TlsSocket, StalledHandshakeFailsAtTheConnectTimeOut) {
  for (const bool someBytes : {false, true}) {
    SCOPED_TRACE(someBytes);
    auto server = std::make_unique<loopback::Server>([someBytes](loopback::Connection& c) {
      // The explicit length 5 is needed because the string holds a zero byte, where a plain C
      // string would end after 4. With the 55 filler bytes that makes 60.
      if (someBytes) c.Write(std::string("\x16\x03\x03\x30\x00", 5) + std::string(55, 'x'));  // 60 bytes of a long record
      c.WaitForPeerClose();
    });
    CSocketEx socket;
    // The TCP connection itself succeeds, so this limit has to cover the handshake as well.
    socket.SetConnectTimeout(400);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(socket.ConnectBlocking(u"127.0.0.1", server->Port(), true, true));
    const auto took = std::chrono::steady_clock::now() - start;
    // The lower bound sits a little under 400 ms to allow for timer rounding. The upper one is far
    // below the default of 30 seconds, so passing shows that the limit set above was the one used.
    EXPECT_GE(took, std::chrono::milliseconds(350));
    EXPECT_LT(took, std::chrono::seconds(5));
    EXPECT_FALSE(socket.IsOpen());
  }
  EXPECT_EQ(CSocketEx::kConnectTimeoutMs, 30000u);
}

TEST_F(TlsSocket, PeerClosingEndsTheReadWithError) {
  auto server = Serve("good", [](loopback::Connection& c) { c.Close(); });
  CSocketEx socket;
  ASSERT_TRUE(socket.ConnectBlocking(u"localhost", server->Port(), true, true));
  RecvBuf buffer{};
  const Outcome o = RecvOnce(socket, &buffer);
  EXPECT_FALSE(o.result);
  // Over TLS this close counts as an error as well as a close, with code 0, whereas the plain
  // non-blocking test expects error to stay false.
  EXPECT_TRUE(o.error);
  EXPECT_TRUE(o.closed);
  EXPECT_EQ(o.code, 0u);
  EXPECT_FALSE(socket.IsOpen());
}

// A proxy that tunnels CONNECT requests when told to, else answers 407.
void TunnelProxy(loopback::Connection& c, bool allow, std::string* seen) {
  std::string request;
  if (!c.ReadUntil("\r\n\r\n", &request)) return;
  *seen = request;
  if (!allow) {
    c.Write("HTTP/1.0 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"x\"\r\n\r\n");
    return;
  }
  // The search starts at 8, just past "CONNECT ". In "CONNECT localhost:4433 HTTP/1.0" it finds
  // the colon at 17, and atoi reads 4433 and stops at the space.
  const size_t colon = request.find(':', 8);
  const int port = std::atoi(request.c_str() + colon + 1);
  // The upstream side is a raw socket: the process's own proxy settings point at this proxy.
  const int upstream = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in target{};
  target.sin_family = AF_INET;
  target.sin_port = htons(static_cast<uint16_t>(port));
  // The host named in the request is not used; the tunnel goes to the loopback address on the
  // requested port.
  target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(upstream, reinterpret_cast<sockaddr*>(&target), sizeof target) != 0) {
    ::close(upstream);
    return;
  }
  // Has to go out before any relayed byte: the client starts its TLS handshake after this reply,
  // and the blank line marks where the tunnel begins.
  c.Write("HTTP/1.1 200 Connection established\r\n\r\n");
  // Relay both ways until either side ends.
  std::thread back([&] {
    char block[4096];
    // Ends at 0 when the upstream closes or -1 on an error. The shutdown after the loop then wakes
    // the ReadSome of the other direction.
    for (ssize_t n; (n = ::recv(upstream, block, sizeof block, 0)) > 0;) {
      if (!c.Write(std::string(block, static_cast<size_t>(n)))) break;
    }
    ::shutdown(c.Fd(), SHUT_RDWR);
  });
  char block[4096];
  for (int n; (n = c.ReadSome(block, sizeof block)) > 0;) {
    // MSG_NOSIGNAL turns a write to a closed upstream into an error return instead of SIGPIPE. A
    // short send also ends the relay.
    if (::send(upstream, block, static_cast<size_t>(n), MSG_NOSIGNAL) != n) break;
  }
  ::shutdown(upstream, SHUT_RDWR);
  // The shutdown above makes the thread's recv return, so the join can finish. Closing waits for
  // it, since the thread still uses the descriptor and locals of this function.
  back.join();
  ::close(upstream);
}

TEST_F(TlsSocket, TunnelThroughProxyAndRefusal) {
  auto target = Serve("good", [](loopback::Connection& c) {
    std::string line;
    if (c.ReadUntil("\n", &line)) c.Write("via tunnel\n");
  });
  std::string seen;
  // Atomic because the test changes it while the proxy's handler reads it on another thread.
  std::atomic<bool> allow{true};
  loopback::Server proxy([&](loopback::Connection& c) { TunnelProxy(c, allow.load(), &seen); });
  testproxy::FakeSource source;
  source.enable = 1;
  source.server = "127.0.0.1:" + std::to_string(proxy.Port());
  // Declared after source, so it is destroyed first and does not outlive the object it points to.
  testproxy::ScopedSource scoped(&source);

  CSocketEx socket;
  ASSERT_TRUE(socket.ConnectBlocking(u"localhost", target->Port(), true, true));
  // The proxy stores the request before it answers, and connect returns after that answer, so seen
  // is filled by now.
  EXPECT_EQ(seen, "CONNECT localhost:" + std::to_string(target->Port()) + " HTTP/1.0\r\n\r\n");
  ASSERT_TRUE(socket.Send("x\n", 2));
  RecvBuf buffer{};
  ASSERT_TRUE(RecvAtLeast(socket, &buffer, 11));
  EXPECT_STREQ(buffer.data, "via tunnel\n");
  buffer.Free();
  socket.CloseSocket();

  // With a 407 from the proxy the connect fails; it does not fall back to reaching the target
  // directly.
  allow = false;
  EXPECT_FALSE(socket.ConnectBlocking(u"localhost", target->Port(), true, true));
  EXPECT_FALSE(socket.IsOpen());
}

}  // namespace
