/*
 * Runs the client's worker thread against servers on loopback and checks both what the callbacks
 * report and what the servers received. The recorder turns callbacks into short strings and can
 * stop the worker at a chosen request; the server scripts its answers by request line or by a
 * running index. Both are shared between threads, so a mutex guards their lists and a condition
 * variable wakes the waiting test. Servers and recorders are declared before the client that uses
 * them, because the worker must end before they do. Gzip limit, certificate file and proxy login
 * are global and are reset by the tests that set them.
 */
#include "net/httpclient.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <functional>
#include <malloc.h>
#include <poll.h>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/hiddenwindow.h"
#include "net/gzip.h"
#include "net/proxysettings.h"
#include "platform/com/unknown.h"
#include "platform/win/module.h"
#include "platform/win/sync.h"
#include "platform/win/window.h"
#include "support/fakeproxysource.h"
#include "support/gzipdata.h"
#include "support/loopbackserver.h"
#include "support/testcerts.h"

namespace {

using namespace std::chrono_literals;
// Only a guard against a hang: every wait below ends on a condition long before it.
constexpr auto kDeadline = 20s;

// Records the callbacks; a gate holds the worker inside OnBeforeRequest for one request id.
class Recorder : public Http::IHttpCallback {
 public:
  // Decides whether a request may be sent; when empty, each one may. The worker reads it without
  // the lock, so it has to be set before the first request is queued.
  std::function<bool(int id)> before;

  bool OnBeforeRequest(std::int32_t, std::int32_t id1, std::int32_t, const WCHAR*) override {
    Check();
    std::unique_lock<std::mutex> lock(mutex_);
    // A request whose id has a gate announces itself and then waits; the wait gives up the mutex,
    // so OpenGate can get in. An opened gate keeps its entry with the value true, and a later
    // request with that id passes straight through.
    if (gates_.count(id1) != 0) {
      reached_.insert(id1);
      changed_.notify_all();
      changed_.wait_for(lock, kDeadline, [&] { return gates_[id1]; });
    }
    // The lock is released first, so the function may itself call the recorder's methods.
    lock.unlock();
    return before ? before(id1) : true;
  }
  bool OnResponse(Http::CHttpResponse* response) override {
    Check();
    const RecvBuf* body = response->Body;
    // The text is copied into the event before Delete, because the body belongs to the response.
    Add("ok " + std::to_string(response->Id1) + " " + std::string(body->data, static_cast<size_t>(body->length)));
    response->Delete();
    return true;
  }
  void OnRequestFailed(std::int32_t, std::int32_t id1, std::int32_t, const WCHAR*) override {
    Check();
    Add("fail " + std::to_string(id1));
  }
  void OnProgress() override { Check(); }
  bool OnEvent(WPARAM) override { return false; }

  // The count is the total since the recorder was made, not the number of new events: after one
  // event, waiting for 2 waits for one more. False means that the deadline passed.
  bool WaitForEvents(size_t count) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, kDeadline, [&] { return events_.size() >= count; });
  }
  std::vector<std::string> Events() {
    std::lock_guard<std::mutex> guard(mutex_);
    return events_;
  }
  // The worker stops inside OnBeforeRequest of request id until the gate opens.
  void CloseGateAt(int id) {
    std::lock_guard<std::mutex> guard(mutex_);
    gates_[id] = false;
  }
  bool WaitAtGate(int id) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, kDeadline, [&] { return reached_.count(id) != 0; });
  }
  void OpenGate(int id) {
    // The value is changed under the mutex so that a worker just about to wait cannot miss the
    // notification.
    std::lock_guard<std::mutex> guard(mutex_);
    gates_[id] = true;
    changed_.notify_all();
  }
  // After this any callback is a failure.
  void Forbid() { forbidden_ = true; }

 private:
  void Check() {
    // The flag is atomic because the test thread sets it while callback threads read it without
    // the mutex.
    if (forbidden_.load()) ADD_FAILURE() << "callback after ExitThread";
  }
  void Add(const std::string& event) {
    std::lock_guard<std::mutex> guard(mutex_);
    events_.push_back(event);
    changed_.notify_all();
  }
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> events_;
  std::map<int, bool> gates_;  // id -> open
  std::set<int> reached_;
  std::atomic<bool> forbidden_{false};
};

// Each line in extra must bring its own line end, because the blank line that closes the header
// follows directly. Reply("x") announces a length of 1 and ends in "x".
std::string Reply(const std::string& body, const std::string& extra = "") {
  return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + extra + "\r\n" + body;
}

// An HTTP server on loopback: answer(request line, index) gives what is written back; an empty
// answer closes the connection without a reply, "hold" waits until the client closes, "cut:" and
// a text writes the text and then waits until the client closes.
class HttpServer {
 public:
  using Answer = std::function<std::string(const std::string& line, int index)>;
  explicit HttpServer(Answer answer, const std::string& cert = "", const std::string& key = "")
      : answer_(std::move(answer)),
        server_([this](loopback::Connection& c) { Serve(c); }, cert, key) {}

  int Port() const { return server_.Port(); }
  // Comparing this count with the number of requests shows whether connections were reused.
  int Connections() const { return server_.Accepted(); }
  std::vector<std::string> Lines() {
    std::lock_guard<std::mutex> guard(mutex_);
    return lines_;
  }
  std::string LastRequest() {
    std::lock_guard<std::mutex> guard(mutex_);
    return last_;
  }
  bool WaitForRequests(size_t count) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, kDeadline, [&] { return lines_.size() >= count; });
  }
  bool WaitForPeerCloses(int count) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, kDeadline, [&] { return peerCloses_ >= count; });
  }

 private:
  // Serves one connection, request after request. Leaving by break, or because no further request
  // comes, waits for the client to close and counts that; the plain returns skip the count.
  // WaitForPeerCloses therefore does not see connections that this side ended.
  void Serve(loopback::Connection& c) {
    std::string request;
    while (c.ReadRequest(&request)) {
      int index = 0;
      const std::string line = request.substr(0, request.find("\r\n"));
      {
        // The request is recorded before it is answered, so a test can wait for its arrival while
        // the reply is held back. The index runs over all connections of the server, and the lock
        // is gone before a slow answer is written.
        std::lock_guard<std::mutex> guard(mutex_);
        index = static_cast<int>(lines_.size());
        lines_.push_back(line);
        last_ = request;
        changed_.notify_all();
      }
      const std::string answer = answer_(line, index);
      if (answer.empty()) return;
      if (answer == "hold") break;
      if (answer.starts_with("cut:")) {
        if (!c.Write(answer.substr(4))) return;
        break;
      }
      // Pieces of 3 bytes with 1 ms between them split status line, chunk sizes and body across
      // many arrivals.
      if (answer.starts_with("trickle:")) {
        if (!c.Trickle(answer.substr(8), 3, 1)) return;
      } else if (answer.starts_with("slow:")) {  // a byte every 100 ms
        if (!c.Trickle(answer.substr(5), 1, 100)) return;
      } else if (!c.Write(answer)) {
        return;
      }
    }
    c.WaitForPeerClose();
    std::lock_guard<std::mutex> guard(mutex_);
    ++peerCloses_;
    changed_.notify_all();
  }

  Answer answer_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> lines_;
  std::string last_;
  int peerCloses_ = 0;
  loopback::Server server_;  // last: its threads stop before the members above go
};

CHttpRequest MakeRequest(const std::string& path, int id, int kind = 1) {
  CHttpRequest request;
  // A path longer than the field is cut, not written past its end.
  std::snprintf(request.Path, sizeof request.Path, "%s", path.c_str());
  request.Id1 = id;
  request.Kind = kind;
  return request;
}

// A client ended by ExitThread when the test ends.
struct Client {
  Http::CHttpClient* client = new Http::CHttpClient();
  // Runs also when a failed ASSERT leaves the test early. Nothing here deletes the client or uses
  // it after ExitThread.
  ~Client() { client->ExitThread(); }
  Http::CHttpClient* operator->() const { return client; }
  // The request comes by value, so tests can pass temporaries while the client gets a variable of
  // its own to take the contents from.
  void Get(int port, Recorder& recorder, CHttpRequest request, bool queueB = false, bool sync = false,
           const char16_t* host = u"127.0.0.1", bool tls = false) {
    client->Get(host, port, tls, &recorder, request, queueB, sync);
  }
};

TEST(HttpClient, RepliesCompleteAcrossArrivalsOnOneConnection) {
  const std::string gzipped = testgzip::Member("first ") + testgzip::Member("second");
  HttpServer server([&](const std::string&, int index) -> std::string {
    switch (index) {
      case 0: return "trickle:" + Reply("hello");
      case 1: return "trickle:HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3;ext=1\r\nabc\r\n2\r\nde\r\n0\r\n\r\n";
      case 2: return Reply(gzipped, "Content-Encoding: gzip\r\n");
      default: return Reply("", "content-length: 0\r\n");
    }
  });
  Recorder recorder;
  Client client;
  for (int i = 0; i < 3; ++i) client.Get(server.Port(), recorder, MakeRequest("/r" + std::to_string(i), i));
  ASSERT_TRUE(recorder.WaitForEvents(3));
  EXPECT_EQ(recorder.Events(), (std::vector<std::string>{"ok 0 hello", "ok 1 abcde", "ok 2 first second"}));
  // Sharing one connection works only if each reply is read to its exact end; bytes left over
  // would be taken for the start of the next header.
  EXPECT_EQ(server.Connections(), 1);
  EXPECT_NE(server.LastRequest().find("Accept-Encoding: gzip\r\n"), std::string::npos);
  EXPECT_NE(server.LastRequest().find("Connection: keep-alive\r\n"), std::string::npos);
}

TEST(HttpClient, StatusTableAndTheNeverAgainList) {
  HttpServer server([](const std::string& line, int) -> std::string {
    if (line.starts_with("GET /missing")) return "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n";
    if (line.starts_with("GET /forbidden")) return "HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n";
    if (line.starts_with("GET /nostatus")) return "HTTP/1.1\r\nContent-Length: 0\r\n\r\n";
    if (line.starts_with("GET /broken")) return "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 4\r\n\r\noops";
    if (line.starts_with("GET /auth")) {
      return "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"p\"\r\n"
             "Content-Length: 2\r\n\r\nno";
    }
    if (line.starts_with("GET /slow")) return "HTTP/1.1 408 Request Timeout\r\nContent-Length: 0\r\n\r\n";
    return Reply("fine");
  });
  // Reports are posted to this window, and a message queue belongs to the thread that made the
  // window, so the same thread has to create it and read the messages below.
  ASSERT_TRUE(CG::CreateHiddenWindow(GetOwnModuleHandle()));
  Recorder recorder;
  {
    Client client;
    client.Get(server.Port(), recorder, MakeRequest("/missing", 1));
    // This path merely begins like the one refused before and is still sent, so the list compares
    // whole paths.
    client.Get(server.Port(), recorder, MakeRequest("/missing2", 2));
    client.Get(server.Port(), recorder, MakeRequest("/missing", 3));  // not sent again
    client.Get(server.Port(), recorder, MakeRequest("/broken", 4));
    client.Get(server.Port(), recorder, MakeRequest("/auth", 5));
    client.Get(server.Port(), recorder, MakeRequest("/slow", 6));
    client.Get(server.Port(), recorder, MakeRequest("/forbidden", 8));
    client.Get(server.Port(), recorder, MakeRequest("/forbidden", 9));  // not sent again either
    client.Get(server.Port(), recorder, MakeRequest("/nostatus", 10));
    client.Get(server.Port(), recorder, MakeRequest("/ok", 7));
    ASSERT_TRUE(recorder.WaitForEvents(10));
  }
  EXPECT_EQ(recorder.Events(), (std::vector<std::string>{"fail 1", "fail 2", "fail 3", "fail 4", "fail 5", "fail 6",
                                                         "fail 8", "fail 9", "fail 10", "ok 7 fine"}));
  // Ten requests less the two repeats, 3 and 9, which fail without reaching the server.
  EXPECT_EQ(server.Lines().size(), 8u);

  // The reports for 500 and 407 wait in the hidden window's queue, in this order.
  std::vector<std::pair<int, std::u16string>> reports;
  MSG message;
  while (PeekMessageW(&message, nullptr, HWM_HTTP_STATUS, HWM_HTTP_STATUS, PM_REMOVE)) {
    // The message carries a pointer that the receiver owns; the unique_ptr frees it. The status
    // travels twice, in the report and in lParam.
    std::unique_ptr<HttpStatusReport> report(reinterpret_cast<HttpStatusReport*>(message.wParam));
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(static_cast<int>(message.lParam), report->Status);
    reports.emplace_back(report->Status, std::u16string(report->Header.get()) + u"|" + report->Content.get());
  }
  // The header text is the status line without the protocol for 500, and the Proxy-Authenticate
  // value with its leading blank for 407. The 404, 403, 408 and statusless replies leave no
  // message.
  EXPECT_EQ(reports, (std::vector<std::pair<int, std::u16string>>{
                         {500, u"500 Internal Server Error|oops"}, {407, u" Basic realm=\"p\"|no"}}));
  CG::DestroyHiddenWindow();
}

TEST(HttpClient, QueueAIsServedBeforeQueueB) {
  HttpServer server([](const std::string&, int index) { return Reply(std::to_string(index)); });
  Recorder recorder;
  Client client;
  // Both gates are closed before the first request, so the worker stands still while the queues
  // are filled and the order does not depend on timing. During request 0, b1, a1 and a2 are added
  // and come out as a1, a2, b1; during b1, b2 and a3 are added and come out as a3, b2.
  recorder.CloseGateAt(0);
  recorder.CloseGateAt(11);
  client.Get(server.Port(), recorder, MakeRequest("/0", 0));
  ASSERT_TRUE(recorder.WaitAtGate(0));
  client.Get(server.Port(), recorder, MakeRequest("/b1", 11), true);
  client.Get(server.Port(), recorder, MakeRequest("/a1", 1));
  client.Get(server.Port(), recorder, MakeRequest("/a2", 2));
  recorder.OpenGate(0);
  ASSERT_TRUE(recorder.WaitAtGate(11));  // serving b1: an A request added now goes next
  client.Get(server.Port(), recorder, MakeRequest("/b2", 12), true);
  client.Get(server.Port(), recorder, MakeRequest("/a3", 3));
  recorder.OpenGate(11);
  ASSERT_TRUE(server.WaitForRequests(6));
  ASSERT_TRUE(recorder.WaitForEvents(6));
  EXPECT_EQ(server.Lines(), (std::vector<std::string>{"GET /0 HTTP/1.1", "GET /a1 HTTP/1.1", "GET /a2 HTTP/1.1",
                                                      "GET /b1 HTTP/1.1", "GET /a3 HTTP/1.1", "GET /b2 HTTP/1.1"}));
}

TEST(HttpClient, RefusedAndRemovedRequestsAreNotReported) {
  HttpServer server([](const std::string&, int) { return Reply("x"); });
  Recorder recorder;
  // Request 2 is refused just before sending: it reaches neither the server nor the events.
  recorder.before = [](int id) { return id != 2; };
  Client client;
  recorder.CloseGateAt(1);
  client.Get(server.Port(), recorder, MakeRequest("/1", 1));
  ASSERT_TRUE(recorder.WaitAtGate(1));
  client.Get(server.Port(), recorder, MakeRequest("/2", 2));
  CHttpRequest named = MakeRequest("/3", 3, 5);
  // The size of the literal includes its terminating zero.
  std::memcpy(named.Name, u"tile-3", sizeof u"tile-3");
  client.Get(server.Port(), recorder, std::move(named));
  client.Get(server.Port(), recorder, MakeRequest("/4", 4, 5), true);
  client.Get(server.Port(), recorder, MakeRequest("/5", 5));
  EXPECT_TRUE(client->Queue().ContainsName(u"tile-3"));
  EXPECT_FALSE(client->Queue().ContainsName(u"TILE-3"));
  // Kind 5 waits in both queues, request 3 in A and request 4 in B, and both must go. The request
  // with id 5 has kind 1 and stays.
  client->Queue().RemoveByType(5);
  EXPECT_FALSE(client->Queue().ContainsName(u"tile-3"));
  recorder.OpenGate(1);
  // Request 5 was queued last in queue A, so its event shows that the worker has already passed
  // over request 2.
  ASSERT_TRUE(recorder.WaitForEvents(2));
  ASSERT_TRUE(server.WaitForRequests(2));
  EXPECT_EQ(recorder.Events(), (std::vector<std::string>{"ok 1 x", "ok 5 x"}));
  EXPECT_EQ(server.Lines(), (std::vector<std::string>{"GET /1 HTTP/1.1", "GET /5 HTTP/1.1"}));
}

TEST(HttpClient, SynchronousRequests) {
  HttpServer server([](const std::string&, int) { return Reply("sync"); });
  Recorder recorder;
  Client client;
  CHttpRequest request = MakeRequest("/s", 1);
  client->Get(u"127.0.0.1", server.Port(), false, &recorder, request, false, true);
  EXPECT_EQ(recorder.Events(), (std::vector<std::string>{"ok 1 sync"}));  // handled before Get returned

  CHttpRequest unresolvable = MakeRequest("/u", 2);
  client->Get(u"no-such-host.invalid", server.Port(), false, &recorder, unresolvable, false, true);
  // The path is still there, so the request was not taken over. Neither this call nor the one with
  // port 0 reports anything, which is why the event count stays at 1.
  EXPECT_STREQ(unresolvable.Path, "/u");  // left to the caller, nothing awaited
  CHttpRequest noPort = MakeRequest("/p", 3);
  client->Get(u"127.0.0.1", 0, false, &recorder, noPort, false, true);
  EXPECT_EQ(recorder.Events().size(), 1u);
}

TEST(HttpClient, ASynchronousRequestFailsWhenTheWorkerCannotStart) {
  HttpServer server([](const std::string&, int) { return Reply("late"); });
  Recorder recorder;
  Client client;
  // The next three attempts to start a thread fail, one for each request below. A synchronous call
  // must then report the failure and return, not wait for a worker that does not exist.
  FailThreadCreationForTesting(3);
  std::size_t handles = 0;
  for (int id = 1; id <= 3; ++id) {
    CHttpRequest request = MakeRequest("/s", id);
    client->Get(u"127.0.0.1", server.Port(), false, &recorder, request, false, true);  // returns
    // Counted after the first try, because that one may create handles the client keeps; the next
    // two must not add to them.
    if (id == 1) handles = GetOpenKernelHandleCount();
  }
  EXPECT_EQ(recorder.Events(), (std::vector<std::string>{"fail 1", "fail 2", "fail 3"}));
  EXPECT_EQ(GetOpenKernelHandleCount(), handles);  // no event left behind by the later tries
  // Once threads can start again the client works.
  CHttpRequest request = MakeRequest("/s", 4);
  client->Get(u"127.0.0.1", server.Port(), false, &recorder, request, false, true);
  EXPECT_EQ(recorder.Events(), (std::vector<std::string>{"fail 1", "fail 2", "fail 3", "ok 4 late"}));
  EXPECT_EQ(server.Lines().size(), 1u);
}

TEST(HttpClient, ARequestOnAConnectionTheServerClosedWhileIdleIsSentAgain) {
  // The server closes a connection that stays idle for 0.2 s; the client's requests come 0.5 s
  // apart, so each one after the first finds its kept-alive connection closed by the peer.
  std::atomic<int> requests{0};
  loopback::Server server([&](loopback::Connection& c) {
    std::string request;
    for (;;) {
      pollfd fd{c.Fd(), POLLIN, 0};
      // No data within 200 ms, or an error, ends the handler and with it the connection.
      if (::poll(&fd, 1, 200) <= 0) return;  // idle: the connection goes
      if (!c.ReadRequest(&request)) return;
      const int index = requests.fetch_add(1);
      if (!c.Write(Reply("r" + std::to_string(index)))) return;
    }
  });
  Recorder recorder;
  Client client;
  for (int id = 1; id <= 3; ++id) {
    client.Get(server.Port(), recorder, MakeRequest("/k", id));
    ASSERT_TRUE(recorder.WaitForEvents(static_cast<size_t>(id)));
    if (id < 3) Sleep(500);
  }
  EXPECT_EQ(recorder.Events(), (std::vector<std::string>{"ok 1 r0", "ok 2 r1", "ok 3 r2"}));
  // Requests are counted as the server reads them, so 3 shows that each was received once although
  // two had to be sent on a new connection.
  EXPECT_EQ(requests.load(), 3);
}

TEST(HttpClient, TheBodyBufferGrowsWithTheDataNotWithTheAnnouncedLength) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator does not report through mallinfo2";
#else
  // 900 MB announced, 5 bytes sent, then nothing: the client must not hold 900 MB meanwhile.
  HttpServer server([](const std::string&, int) -> std::string {
    return "HTTP/1.1 200 OK\r\nContent-Length: 900000000\r\n\r\nhello";
  });
  Recorder recorder;
  Client client;
  client->SetReceiveTimeout(1500);
  // hblkhd is the number of bytes malloc holds in separately mapped blocks, which is where an
  // allocation of 900 MB would show up.
  const std::size_t before = mallinfo2().hblkhd;
  client.Get(server.Port(), recorder, MakeRequest("/big", 1));
  ASSERT_TRUE(server.WaitForRequests(1));
  std::size_t most = 0;
  // 50 samples 10 ms apart cover about half a second, well inside the receive time-out of 1500 ms,
  // so the request is still waiting for the rest of its body.
  for (int i = 0; i < 50; ++i) {
    most = std::max(most, mallinfo2().hblkhd);
    Sleep(10);
  }
  // These values are unsigned: if the peak lies below the starting value, the minimum makes the
  // difference 0 where it would otherwise wrap around. The allowance is 64 MiB.
  EXPECT_LT(most - std::min(most, before), std::size_t{64} << 20);
  ASSERT_TRUE(recorder.WaitForEvents(1));
  EXPECT_EQ(recorder.Events(), (std::vector<std::string>{"fail 1"}));
#endif
}

TEST(HttpClient, RebindingToAnotherPortDropsTheConnection) {
  HttpServer first([](const std::string&, int) { return Reply("one"); });
  HttpServer second([](const std::string&, int) { return Reply("two"); });
  Recorder recorder;
  Client client;
  client.Get(first.Port(), recorder, MakeRequest("/", 1));
  ASSERT_TRUE(recorder.WaitForEvents(1));
  client.Get(second.Port(), recorder, MakeRequest("/", 2));
  ASSERT_TRUE(recorder.WaitForEvents(2));
  EXPECT_EQ(recorder.Events(), (std::vector<std::string>{"ok 1 one", "ok 2 two"}));
  // The second reply alone would not show that the old connection is gone; the first server has to
  // see it close.
  EXPECT_TRUE(first.WaitForPeerCloses(1));
}

class TlsHttpClient : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // One set of certificates serves the whole suite. The CA file is a global setting, so it is
    // cleared when the suite ends, before the folder object is deleted.
    certs_ = new testcerts::Folder();
    SetTlsCaFile(certs_->CaFile());
  }
  static void TearDownTestSuite() {
    SetTlsCaFile("");
    delete certs_;
  }
  static testcerts::Folder* certs_;
};
testcerts::Folder* TlsHttpClient::certs_ = nullptr;

TEST_F(TlsHttpClient, AConnectionClosedBeforeTheReplyIsTriedOnceMore) {
  // The first connection ends without a byte of reply; the second answers.
  HttpServer server([](const std::string&, int index) { return index == 0 ? std::string() : Reply("again"); },
                    certs_->Cert("good"), certs_->Key("good"));
  Recorder recorder;
  Client client;
  client.Get(server.Port(), recorder, MakeRequest("/t", 1), false, false, u"localhost", true);
  ASSERT_TRUE(recorder.WaitForEvents(1));
  EXPECT_EQ(recorder.Events(), (std::vector<std::string>{"ok 1 again"}));
  EXPECT_EQ(server.Connections(), 2);
  // The server received the request twice, once on each connection, but the caller gets a single
  // event.
  EXPECT_EQ(server.Lines().size(), 2u);
}

TEST_F(TlsHttpClient, ABadCertificateFailsTheRequest) {
  HttpServer server([](const std::string&, int) { return Reply("never"); }, certs_->Cert("wrongname"),
                    certs_->Key("wrongname"));
  Recorder recorder;
  Client client;
  client.Get(server.Port(), recorder, MakeRequest("/t", 1), false, false, u"localhost", true);
  ASSERT_TRUE(recorder.WaitForEvents(1));
  EXPECT_EQ(recorder.Events(), (std::vector<std::string>{"fail 1"}));
  // The certificate is checked before anything is sent, so the server sees no request line at all.
  EXPECT_TRUE(server.Lines().empty());
}

TEST(HttpClient, ThroughAProxyEveryRequestHasItsOwnConnection) {
  HttpServer proxy([](const std::string& line, int) -> std::string {
    if (line.find("/denied") != std::string::npos) {
      return "HTTP/1.1 407 Proxy Authentication Required\r\nContent-Length: 0\r\n\r\n";
    }
    return Reply("proxied", "Connection: close\r\n");
  });
  testproxy::FakeSource source;
  source.enable = 1;
  // The address requested below is not contacted: the proxy setting leads the client to the
  // loopback server, which sees the absolute URL of the target.
  source.server = "127.0.0.1:" + std::to_string(proxy.Port());
  testproxy::ScopedSource scoped(&source);
  ProxySettings::SetLoginInfo(u"anna", u"s3cret");
  Recorder recorder;
  {
    Client client;
    for (int i = 1; i <= 2; ++i) client.Get(4530, recorder, MakeRequest("/p", i), false, false, u"81.1.1.1");
    client.Get(4530, recorder, MakeRequest("/denied", 3), false, false, u"81.1.1.1");
    ASSERT_TRUE(recorder.WaitForEvents(3));
  }
  ProxySettings::SetLoginInfo(nullptr, nullptr);
  EXPECT_EQ(recorder.Events(), (std::vector<std::string>{"ok 1 proxied", "ok 2 proxied", "fail 3"}));
  EXPECT_EQ(proxy.Connections(), 3);
  EXPECT_EQ(proxy.Lines()[0], "GET http://81.1.1.1:4530/p HTTP/1.1");
  EXPECT_NE(proxy.LastRequest().find("Proxy-Authorization: Basic YW5uYTpzM2NyZXQ=\r\n"), std::string::npos);
}

// Atomic because the worker reads the clock while the test moves it.
std::atomic<double> g_now{1000.0};
double FakeClock() { return g_now.load(); }

// Waits until the worker has looked for work again after the request: it is idle and has noted
// the time of that look.
bool WaitForIdleWorker(Http::CHttpClient* client, int lookups) {
  const auto deadline = std::chrono::steady_clock::now() + kDeadline;
  // Polls because the lookup counter comes without a notification; the deadline turns a stuck
  // worker into a failed assertion.
  while (client->WorkLookupsForTesting() < lookups) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

TEST(HttpClient, IdleConnectionIsClosedAfterNinetySeconds) {
  HttpServer server([](const std::string&, int) { return Reply("x"); });
  Recorder recorder;
  Client client;
  client->SetClockForTesting(&FakeClock);
  client->CloseIdleConnection();  // never used: nothing to do
  g_now = 1000.0;
  client.Get(server.Port(), recorder, MakeRequest("/", 1));
  ASSERT_TRUE(recorder.WaitForEvents(1));
  // The first look takes the request and the second finds no more work, noting 1000 as the start
  // of the idle time. Moving the clock before that second look could make the idle time start at
  // 1090.
  ASSERT_TRUE(WaitForIdleWorker(client.client, 2));
  g_now = 1090.0;
  client->CloseIdleConnection();
  // The connection has now been idle for 90.5 seconds, past the limit, and has to be gone.
  g_now = 1090.5;
  client->CloseIdleConnection();
  EXPECT_TRUE(server.WaitForPeerCloses(1));
  // A new request opens a new connection.
  client.Get(server.Port(), recorder, MakeRequest("/", 2));
  ASSERT_TRUE(recorder.WaitForEvents(2));
  EXPECT_EQ(server.Connections(), 2);
}

TEST(HttpClient, IdleCloseWaitsForTheSecondsLimit) {
  HttpServer server([](const std::string&, int) { return Reply("x"); });
  Recorder recorder;
  Client client;
  client->SetClockForTesting(&FakeClock);
  g_now = 5000.0;
  client.Get(server.Port(), recorder, MakeRequest("/", 1));
  ASSERT_TRUE(recorder.WaitForEvents(1));
  ASSERT_TRUE(WaitForIdleWorker(client.client, 2));
  // 89 seconds are still below the limit, so the second request must travel on the same
  // connection.
  g_now = 5089.0;
  client->CloseIdleConnection();
  client.Get(server.Port(), recorder, MakeRequest("/", 2));
  ASSERT_TRUE(recorder.WaitForEvents(2));
  EXPECT_EQ(server.Connections(), 1);
}

// The counts the progress is shown from hold every request queued, also the first ones, which
// are queued while the worker that is started for them comes up.
TEST(HttpClient, RequestsQueuedAsTheWorkerStartsAreCountedUntilAnswered) {
  // Without a reply nothing can complete, so the counts stand still while they are read.
  HttpServer server([](const std::string&, int) { return std::string("hold"); });
  // A fault in how the worker starts would depend on timing, hence the repeated rounds with a new
  // client.
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    Recorder recorder;
    Client client;
    for (int i = 0; i < 3; ++i) client.Get(server.Port(), recorder, MakeRequest("/", i));
    // One request per round reaches the server, since the first is held and blocks the other two;
    // its list keeps growing, which gives round + 1.
    ASSERT_TRUE(server.WaitForRequests(static_cast<size_t>(round + 1)));  // the worker is at work
    int queued = 0;
    int completed = 0;
    client->GetProgress(&queued, &completed, nullptr);
    // The request already being served still counts as queued until it is answered.
    EXPECT_EQ(queued, 3);
    EXPECT_EQ(completed, 0);
  }
}

TEST(HttpClient, ExitEndsABlockedReadWithoutCallbacks) {
  HttpServer server([](const std::string&, int) { return std::string("hold"); });
  Recorder recorder;
  auto* client = new Http::CHttpClient();
  CHttpRequest first = MakeRequest("/", 1);
  CHttpRequest second = MakeRequest("/", 2);
  client->Get(u"127.0.0.1", server.Port(), false, &recorder, first, false, false);
  client->Get(u"127.0.0.1", server.Port(), false, &recorder, second, false, false);
  ASSERT_TRUE(server.WaitForRequests(1));
  // Taken once the request has arrived, so the blocked worker is included; one thread fewer right
  // after ExitThread means that it waited for the worker to end.
  const std::size_t threadsBefore = GetRunningThreadCount();
  client->ExitThread();
  recorder.Forbid();
  EXPECT_EQ(GetRunningThreadCount(), threadsBefore - 1);
  // Neither the request cut off in its read nor the one still queued is reported.
  EXPECT_TRUE(recorder.Events().empty());
  EXPECT_TRUE(server.WaitForPeerCloses(1));
}

TEST(HttpClient, ExitWakesAWorkerBlockedInConnect) {
  // A listener whose accept queue is full: a further connect waits for the system to give up.
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port was left at 0, so the system picks a free one, and getsockname then reads it back for
  // the client to use.
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 0), 0);
  socklen_t length = sizeof address;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  // This connection is not accepted and stays open until the test ends, which keeps the queue
  // full.
  const int filler = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_EQ(::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

  const std::size_t threadsBefore = GetRunningThreadCount();
  Recorder recorder;
  auto* client = new Http::CHttpClient();
  CHttpRequest request = MakeRequest("/", 1);
  client->Get(u"127.0.0.1", ntohs(address.sin_port), false, &recorder, request, false, false);
  // The worker sets the progress to 0.3 just before it connects.
  for (double progress = 0.0; progress < 0.25;) {
    // The first 0.25 or more shows that the worker has come as far as connecting, so ExitThread
    // meets it there and not in an earlier step.
    client->GetProgress(nullptr, nullptr, &progress);
    std::this_thread::yield();
  }
  client->ExitThread();
  recorder.Forbid();
  // Here the count was taken before the client existed, so the two numbers are equal once its
  // worker is gone.
  EXPECT_EQ(GetRunningThreadCount(), threadsBefore);  // the worker has ended, not timed out
  EXPECT_TRUE(recorder.Events().empty());
  ::close(filler);
  ::close(listener);
}

TEST(HttpClient, AWorkerHoldsTheModuleUntilItHasEnded) {
  HttpServer server([](const std::string&, int) { return Reply("x"); });
  Recorder recorder;
  const LONG before = ComModuleLockCount();
  auto* client = new Http::CHttpClient();
  CHttpRequest request = MakeRequest("/", 1);
  client->Get(u"127.0.0.1", server.Port(), false, &recorder, request, false, true);
  // The request was synchronous, so the worker is known to be running, and it accounts for the one
  // extra lock.
  EXPECT_EQ(ComModuleLockCount(), before + 1);
  client->ExitThread();
  // The lock may be released shortly after ExitThread has returned, so the test waits for it, for
  // up to about 5 seconds.
  for (int i = 0; i < 5000 && ComModuleLockCount() != before; ++i) Sleep(1);  // the worker's last step
  EXPECT_EQ(ComModuleLockCount(), before);
}

TEST(HttpClient, AClientThatNeverStartedEndsCleanly) {
  auto* client = new Http::CHttpClient();
  // No request was made, so both calls have to cope with a client that has no worker.
  client->Dispose();
  client->ExitThread();
}

// A request with its own reply limit fails at that limit, whether the server holds the reply back
// or trickles it; the connection goes and the next request is served on a new one.
TEST(HttpClient, AReplyPastItsOwnLimitFailsTheRequest) {
  HttpServer server([&](const std::string& line, int) -> std::string {
    if (line.starts_with("GET /silent")) return "hold";
    // The reply has 40 header bytes and 100 body bytes, so at 100 ms each it would take about 14
    // seconds. Since data keeps arriving, a time-out for a single read would not fire; the 500 ms
    // must cover the reply as a whole.
    if (line.starts_with("GET /slow")) return "slow:" + Reply(std::string(100, 's'));
    return Reply("good");
  });
  Recorder recorder;
  Client client;  // the default read time-out of a minute
  int id = 0;
  for (const char* path : {"/silent", "/slow"}) {
    SCOPED_TRACE(path);
    CHttpRequest request = MakeRequest(path, ++id);
    request.ReplyTimeoutMs = 500;
    const auto start = std::chrono::steady_clock::now();
    client.Get(server.Port(), recorder, std::move(request));
    ASSERT_TRUE(recorder.WaitForEvents(static_cast<size_t>(id)));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);  // well before the minute's time-out
    client.Get(server.Port(), recorder, MakeRequest("/ok", ++id));
    ASSERT_TRUE(recorder.WaitForEvents(static_cast<size_t>(id)));
  }
  EXPECT_EQ(recorder.Events(), (std::vector<std::string>{"fail 1", "ok 2 good", "fail 3", "ok 4 good"}));
  // The first connection is lost to "/silent", the second serves "/ok" and is lost to "/slow", and
  // the third serves the last request.
  EXPECT_EQ(server.Connections(), 3);
}

TEST(HttpClient, MisbehavingServersFailTheRequestAndLoseTheConnection) {
  // A megabyte of one letter packs into a short reply, yet its content is far beyond the output
  // limit of 1000 set below.
  const std::string bomb = testgzip::Member(std::string(1 << 20, 'z'));
  HttpServer server([&](const std::string& line, int) -> std::string {
    if (line.starts_with("GET /huge")) return "HTTP/1.1 200 OK\r\nContent-Length: 99999999999999\r\n\r\n";
    if (line.starts_with("GET /chunk")) return "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n";
    if (line.starts_with("GET /early")) return "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc";
    if (line.starts_with("GET /bomb")) return Reply(bomb, "Content-Encoding: gzip\r\n");
    if (line.starts_with("GET /silent")) return "hold";
    if (line.starts_with("GET /nolength")) return "HTTP/1.1 200 OK\r\n\r\n";
    return Reply("good");
  });
  SetGzipOutputLimit(1000);
  Recorder recorder;
  {
    Client client;
    // Long enough for any loopback reply under load; the silent and short replies wait it out.
    client->SetReceiveTimeout(2000);
    int id = 0;
    for (const char* path : {"/huge", "/ok", "/chunk", "/ok", "/early", "/ok", "/bomb", "/ok", "/nolength", "/ok"}) {
      client.Get(server.Port(), recorder, MakeRequest(path, ++id));
      // Each request waits for the one before it, so an "/ok" directly follows each bad reply and
      // shows that the client has recovered.
      ASSERT_TRUE(recorder.WaitForEvents(static_cast<size_t>(id)));  // an early close stops the draining
    }
    client.Get(server.Port(), recorder, MakeRequest("/silent", ++id));
    ASSERT_TRUE(recorder.WaitForEvents(static_cast<size_t>(id)));
    client.Get(server.Port(), recorder, MakeRequest("/ok", ++id));
    ASSERT_TRUE(recorder.WaitForEvents(static_cast<size_t>(id)));
  }
  // The limit is global; the client has already ended with its scope, so no reply is decoded while
  // it changes.
  SetGzipOutputLimit(kDefaultGzipOutputLimit);
  EXPECT_EQ(recorder.Events(),
            (std::vector<std::string>{"fail 1", "ok 2 good", "fail 3", "ok 4 good", "fail 5", "ok 6 good", "fail 7",
                                      "ok 8 good", "ok 9 ", "ok 10 good", "fail 11", "ok 12 good"}));
  // Every failure above and the reply without a length cost the connection.
  EXPECT_EQ(server.Connections(), 7);
}

// A reset while a reply is awaited or half read: a request of a kind the owner takes back is
// handed back and nothing is reported for it, and it is not sent again on the old connection; any
// other kind fails as before. The waiting requests of the kind come back after it, in order.
TEST(HttpClient, AResetHandsBackTheRequestWhoseReplyItCut) {
  struct Case {
    const char* path;
    std::vector<std::int32_t> handedBackKinds;
    std::vector<std::string> handedBack;  // names
    std::string cutRequestEvent;          // empty: none
  };
  // The kinds decide the outcome: with kind 1 listed, the cut and the waiting request come back by
  // name. With an empty list, or one naming just kind 2, the cut request fails and the waiting one
  // vanishes without an event.
  const Case cases[] = {
      {"/half", {1}, {"cut", "waiting"}, ""},
      {"/silent", {1}, {"cut", "waiting"}, ""},
      {"/half", {}, {}, "fail 1"},
      {"/half", {2}, {}, "fail 1"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(::testing::PrintToString(test.handedBackKinds) + test.path);
    HttpServer server([&](const std::string& line, int) -> std::string {
      if (line.starts_with("GET /half")) return "cut:HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabcde";
      if (line.starts_with("GET /silent")) return "hold";
      return Reply("good");
    });
    Recorder recorder;
    Client client;
    CHttpRequest cut = MakeRequest(test.path, 1);
    std::memcpy(cut.Name, u"cut", sizeof u"cut");
    client.Get(server.Port(), recorder, std::move(cut));
    // The first reply does not complete, so this request and the next are still queued when the
    // reset comes.
    CHttpRequest waiting = MakeRequest("/ok", 2);
    std::memcpy(waiting.Name, u"waiting", sizeof u"waiting");
    client.Get(server.Port(), recorder, std::move(waiting));
    client.Get(server.Port(), recorder, MakeRequest("/ok", 3, 5));  // unnamed: dropped silently
    ASSERT_TRUE(server.WaitForRequests(1));
    if (std::string(test.path) == "/half") {
      // Wait until the first half of the body is read.
      const auto limit = std::chrono::steady_clock::now() + kDeadline;
      double progress = 0;
      // The comma expression fetches the progress and then tests it. The worker stands at 0.3 when
      // it connects, so a value above 0.31 means that part of the body has been read.
      while ((client->GetProgress(nullptr, nullptr, &progress), progress) <= 0.31) {
        ASSERT_LT(std::chrono::steady_clock::now(), limit);
        std::this_thread::sleep_for(1ms);
      }
    }

    std::vector<std::string> names;
    for (const DroppedRequest& dropped : client->DisposeHandingBack(test.handedBackKinds)) {
      // The unnamed request has kind 5, which no case lists, so it must not turn up here.
      EXPECT_EQ(dropped.Kind, 1);
      names.emplace_back(dropped.Name.begin(), dropped.Name.end());
    }
    EXPECT_EQ(names, test.handedBack);
    ASSERT_TRUE(server.WaitForPeerCloses(1));
    // The client serves the next request; whatever it reported for the cut one came before.
    client.Get(server.Port(), recorder, MakeRequest("/next", 9));
    std::vector<std::string> expected;
    if (!test.cutRequestEvent.empty()) expected.push_back(test.cutRequestEvent);
    expected.push_back("ok 9 good");
    ASSERT_TRUE(recorder.WaitForEvents(expected.size()));
    EXPECT_EQ(recorder.Events(), expected);
    const std::vector<std::string> lines = server.Lines();
    // Two lines mean that the cut request was not sent again and that the queued ones did not go
    // out after the reset.
    ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
    EXPECT_TRUE(lines[1].starts_with("GET /next")) << lines[1];
  }
}

}  // namespace
