// Test doubles for the session: a recording transport (HTTP clients that keep every queued
// request, a scripted push socket), map panes, and a fixture that makes a CConnection over them
// with the hidden window pumping its messages.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>

#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "core/global.h"
#include "core/hiddenwindow.h"
#include "net/recvbuf.h"
#include "platform/win/module.h"
#include "platform/win/window.h"
#include "session/connection.h"
#include "session/packethandlers.h"
#include "support/recordingeventsource.h"

namespace SessionTest {

// Replaces the network, the map panes and the login window around a CConnection with in-memory
// doubles. SessionFixture installs a RecordingTransport, then makes the connection, which gets its
// HTTP clients and push socket from it. The connection owns those objects; the transport keeps
// plain pointers to them so that tests can script and inspect them, and these are good only while
// the connection keeps the objects. Outgoing requests end up in one list shared by all clients,
// where FormKeys and FormValue take the queries apart. Replies come back directly through Reply,
// or as a TestResponse posted to the hidden window and delivered by Pump.
inline std::string Narrow(const WCHAR* text) {
  std::string out;
  // A null text gives an empty string. Each unit keeps just its low byte, so ASCII text alone
  // comes through unchanged.
  for (const WCHAR* p = text; p != nullptr && *p != 0; ++p) out.push_back(static_cast<char>(*p));
  return out;
}

// The form keys of a query ("?a=1&b=2" or "a=1&b=2") in order.
inline std::vector<std::string> FormKeys(const std::string& query) {
  std::vector<std::string> keys;
  // Steps over a leading '?'. For "?a=1&b=2" the scan starts at 1, finds '&' at 4 and takes key a,
  // goes on at 5, treats the end (8) as the next '&', takes b and stops at 9.
  std::size_t pos = query.empty() || query[0] != '?' ? 0 : 1;
  while (pos < query.size()) {
    std::size_t amp = query.find('&', pos);
    if (amp == std::string::npos) amp = query.size();
    const std::string pair = query.substr(pos, amp - pos);
    keys.push_back(pair.substr(0, pair.find('=')));
    pos = amp + 1;
  }
  return keys;
}

// The decoded value of a form key; empty when absent.
inline std::string FormValue(const std::string& query, const std::string& key) {
  std::size_t pos = query.empty() || query[0] != '?' ? 0 : 1;
  while (pos < query.size()) {
    std::size_t amp = query.find('&', pos);
    if (amp == std::string::npos) amp = query.size();
    const std::string pair = query.substr(pos, amp - pos);
    const std::size_t eq = pair.find('=');
    // The key is compared as it stands in the query, undecoded, and the first match wins.
    if (pair.substr(0, eq) == key) {
      std::string value;
      const std::string raw = pair.substr(eq + 1);
      for (std::size_t i = 0; i < raw.size(); ++i) {
        // Needs two more characters after the sign. In "4%2C1" the sign is at 1, "2C" becomes a
        // comma, i moves to 3 and the loop goes on with the final 1. A '+' is kept as it is, and
        // digits that are not hex make stoi throw.
        if (raw[i] == '%' && i + 2 < raw.size()) {
          value.push_back(static_cast<char>(std::stoi(raw.substr(i + 1, 2), nullptr, 16)));
          i += 2;
        } else {
          value.push_back(raw[i]);
        }
      }
      return value;
    }
    pos = amp + 1;
  }
  return {};
}

// One accepted Get call: where it was sent, the two flags it came with and a copy of the request.
struct QueuedRequest {
  std::string Host;
  int Port = 0;
  bool Tls = false;
  bool SecondQueue = false;
  bool Synchronous = false;
  SessionRequest Request;
  std::string Packet() const { return FormValue(Request.Query, "pkt"); }
};

class RecordingHttpClient final : public ISessionHttpClient {
 public:
  // Both pointers are borrowed from the transport, which must outlive its clients.
  explicit RecordingHttpClient(std::vector<QueuedRequest>* log, const std::set<std::string>* unresolvable = nullptr)
      : log_(log), unresolvable_(unresolvable) {}
  void Get(const WCHAR* host, int port, bool tls, const SessionRequest& request, bool secondQueue,
           bool synchronous) override {
    // A host that does not resolve is refused as the real client refuses it: unbound, unsent.
    if (unresolvable_ != nullptr && unresolvable_->count(Narrow(host)) != 0) {
      // An empty host marks the client as unbound, so a refused request also loses the binding to
      // an earlier host.
      host_.clear();
      port_ = 0;
      return;
    }
    host_.assign(host, host + std::char_traits<WCHAR>::length(host));
    // The vector holds its own terminating zero, so GetHost can hand out its data as a C string.
    host_.push_back(0);
    port_ = port;
    QueuedRequest queued;
    queued.Host = Narrow(host);
    queued.Port = port;
    queued.Tls = tls;
    queued.SecondQueue = secondQueue;
    queued.Synchronous = synchronous;
    // Copied field by field: a field added to SessionRequest keeps its default in the record until
    // it is copied here as well.
    queued.Request.Kind = request.Kind;
    queued.Request.Id1 = request.Id1;
    queued.Request.Id2 = request.Id2;
    queued.Request.Post = request.Post;
    queued.Request.Query = request.Query;
    // Path, Name and Referer are arrays inside the request, so sizeof covers each one whole,
    // terminator included.
    std::memcpy(queued.Request.Path, request.Path, sizeof request.Path);
    std::memcpy(queued.Request.Name, request.Name, sizeof request.Name);
    std::memcpy(queued.Request.Referer, request.Referer, sizeof request.Referer);
    queued.Request.ReplyTimeoutMs = request.ReplyTimeoutMs;
    log_->push_back(std::move(queued));
  }
  const WCHAR* GetHost() const override { return host_.empty() ? u"" : host_.data(); }
  int GetPort() const override { return port_; }
  // Drops the waiting tile names but keeps host and port, so a disposed client still reports where
  // it was last bound.
  void Dispose() override {
    ++Disposed;
    QueuedTileNames.clear();
  }
  std::vector<DroppedRequest> DisposeHandingBack(std::span<const std::int32_t> kinds) override {
    std::vector<DroppedRequest> dropped;
    // Tile names are handed back only if the caller asks for that kind. They are gathered before
    // Dispose, which empties the list.
    if (std::find(kinds.begin(), kinds.end(), Session::kKindTile) != kinds.end()) {
      for (const std::u16string& name : QueuedTileNames) dropped.push_back({Session::kKindTile, name});
    }
    Dispose();
    return dropped;
  }
  void CloseIdleConnection() override { ++IdlePolls; }
  void GetProgress(int* requestCount, double* doneCount) override {
    *requestCount = RequestCount;
    *doneCount = DoneCount;
  }
  // Matches the one name a test has set; while that is empty, an empty or null name matches.
  bool ContainsName(const WCHAR* name) override { return Narrow(name) == QueuedName; }
  // Notes the kind and removes nothing, neither from the log nor from QueuedTileNames.
  void RemoveByType(std::int32_t kind) override { RemovedKinds.push_back(kind); }
  std::vector<std::u16string> NamesOfType(std::int32_t kind) override {
    return kind == Session::kKindTile ? QueuedTileNames : std::vector<std::u16string>();
  }
  std::vector<std::int32_t> RemovedKinds;
  // The tile requests the client reports waiting (until it is disposed).
  std::vector<std::u16string> QueuedTileNames;
  void ExitThread() override { ++Exited; }
  std::string QueuedName;

  int Disposed = 0;
  int IdlePolls = 0;
  int Exited = 0;
  int RequestCount = 0;
  double DoneCount = 0;

 private:
  std::vector<QueuedRequest>* log_;
  const std::set<std::string>* unresolvable_;
  std::vector<WCHAR> host_;
  int port_ = 0;
};

// A push socket whose connect result and incoming bytes the test scripts. The connection thread
// connects and sends; the UI thread reads and closes.
class ScriptedPushSocket final : public IPushSocket {
 public:
  bool ConnectBlocking(const WCHAR* host, int port, bool, bool tls) override {
    std::unique_lock<std::mutex> guard(lock_);
    // Counted and announced before the wait, so WaitForConnects returns while the connect is still
    // held inside this call.
    ++connects_;
    connecting_.notify_all();
    // Waiting gives up the lock, so the test can call the other methods meanwhile. The condition
    // is checked first, so a socket that is not held goes straight through.
    released_.wait(guard, [&] { return !holdConnect_; });
    lastHost_ = Narrow(host);
    lastPort_ = port;
    lastTls_ = tls;
    // Read after the hold, so a test may still change the result while the connect is held.
    open_ = connectResult_;
    // A new connection: what the old peer sent or did is gone.
    peerClosed_ = false;
    incoming_.clear();
    return connectResult_;
  }
  bool Send(const char* bytes, int count) override {
    std::lock_guard<std::mutex> guard(lock_);
    // Fails without a record when the socket is closed or the test has scripted a failure, so Sent
    // lists successful sends alone.
    if (!open_ || !sendResult_) return false;
    sent_.emplace_back(bytes, static_cast<std::size_t>(count));
    return true;
  }
  bool Recv(RecvBuf* buffer, bool* gotData) override {
    std::lock_guard<std::mutex> guard(lock_);
    *gotData = false;
    if (!open_) return false;
    if (incoming_.empty()) {
      // False with the socket still open means nothing has come yet; false with it closed means
      // the peer has gone.
      if (!peerClosed_) return false;
      // Reached once no bytes are left, so data delivered before ClosePeer is read first and the
      // close is seen at a later Recv.
      open_ = false;
      return false;
    }
    // Joins all waiting deliveries into one read, so packets delivered separately may reach the
    // reader together.
    while (!incoming_.empty()) {
      buffer->Append(incoming_.front().data(), static_cast<int>(incoming_.front().size()));
      incoming_.pop_front();
    }
    *gotData = true;
    return true;
  }
  void CloseSocket() override {
    std::lock_guard<std::mutex> guard(lock_);
    // Counts closes of an open socket. A repeated close, or one after the peer's end was noticed,
    // adds nothing.
    if (open_) ++closes_;
    open_ = false;
  }
  bool IsOpen() const override {
    std::lock_guard<std::mutex> guard(lock_);
    return open_;
  }

  // While held, a connect waits inside ConnectBlocking until Release.
  void Hold() {
    std::lock_guard<std::mutex> guard(lock_);
    holdConnect_ = true;
  }
  void Release() {
    std::lock_guard<std::mutex> guard(lock_);
    holdConnect_ = false;
    released_.notify_all();
  }
  void WaitForConnects(int count) {
    std::unique_lock<std::mutex> guard(lock_);
    // The count runs from the socket's creation and is not reset by a new connection: pass 2 to
    // wait for the second connect. It says that the connect has begun, not that it is finished.
    connecting_.wait(guard, [&] { return connects_ >= count; });
  }
  int LastPort() const {
    std::lock_guard<std::mutex> guard(lock_);
    return lastPort_;
  }
  bool LastTls() const {
    std::lock_guard<std::mutex> guard(lock_);
    return lastTls_;
  }
  void SetConnectResult(bool ok) {
    std::lock_guard<std::mutex> guard(lock_);
    connectResult_ = ok;
  }
  void SetSendResult(bool ok) {
    std::lock_guard<std::mutex> guard(lock_);
    sendResult_ = ok;
  }
  // Bytes delivered before a connect completes are lost, since connecting empties the list.
  void Deliver(const std::string& bytes) {
    std::lock_guard<std::mutex> guard(lock_);
    incoming_.push_back(bytes);
  }
  void ClosePeer() {
    std::lock_guard<std::mutex> guard(lock_);
    peerClosed_ = true;
  }
  int Connects() const {
    std::lock_guard<std::mutex> guard(lock_);
    return connects_;
  }
  int Closes() const {
    std::lock_guard<std::mutex> guard(lock_);
    return closes_;
  }
  std::vector<std::string> Sent() const {
    // Returns a copy made under the lock, so a test can look through it while the connection
    // thread goes on sending.
    std::lock_guard<std::mutex> guard(lock_);
    return sent_;
  }
  std::string LastHost() const {
    std::lock_guard<std::mutex> guard(lock_);
    return lastHost_;
  }

 private:
  // Mutable because the const getters lock it too.
  mutable std::mutex lock_;
  std::condition_variable connecting_;
  std::condition_variable released_;
  bool holdConnect_ = false;
  bool connectResult_ = true;
  bool sendResult_ = true;
  bool open_ = false;
  bool peerClosed_ = false;
  int connects_ = 0;
  int closes_ = 0;
  std::string lastHost_;
  int lastPort_ = 0;
  bool lastTls_ = false;
  std::deque<std::string> incoming_;
  std::vector<std::string> sent_;
};

// A response as the recording transport posts it.
struct TestResponse {
  // Tests set the kind and ids here; ViewResponse fills in body, length and name from the two
  // strings, so values put into those fields are overwritten.
  ReplyView View;
  std::string Body;
  std::u16string Name;
};

class RecordingTransport final : public ISessionTransport {
 public:
  std::unique_ptr<ISessionHttpClient> NewHttpClient(CConnection*) override {
    // Lets a test run the connection without any client, even client 0.
    if (!CanMakeClients) return nullptr;
    auto client = std::make_unique<RecordingHttpClient>(&Requests, &Unresolvable);
    // The plain pointer is noted before ownership goes to the caller.
    Clients.push_back(client.get());
    return client;
  }
  std::unique_ptr<IPushSocket> NewPushSocket() override {
    auto socket = std::make_unique<ScriptedPushSocket>();
    // Points to the newest socket; an earlier one is no longer reachable from the test.
    Socket = socket.get();
    return socket;
  }
  std::uint32_t ResolveAddress(const WCHAR* host) override {
    const auto it = Addresses.find(Narrow(host));
    // An unknown host gives 0, the sign that it did not resolve.
    return it == Addresses.end() ? 0 : it->second;
  }
  void FormatAddress(WCHAR* dest, int capacity, std::uint32_t address) override {
    const std::string text = std::to_string(address & 0xFF) + "." + std::to_string((address >> 8) & 0xFF) + "." +
                             std::to_string((address >> 16) & 0xFF) + "." + std::to_string(address >> 24);
    int i = 0;
    // Stops one short of the capacity to leave room for the zero, so a long address is cut. The
    // capacity must be at least 1.
    for (; i + 1 < capacity && i < static_cast<int>(text.size()); ++i) dest[i] = static_cast<WCHAR>(text[i]);
    dest[i] = 0;
  }
  bool BuildGetRequestText(std::string& text, const WCHAR* host, int port, bool tls, const char* path,
                           const std::string& query) override {
    return BuildDirectGetRequest(text, host, port, tls, path, query);
  }
  bool ViewResponse(Http::CHttpResponse* response, ReplyView* view) override {
    auto* test = reinterpret_cast<TestResponse*>(response);
    *view = test->View;
    // An empty body is given as null with length 0. The pointers lead into the response itself, so
    // the view is good until FreeResponse.
    view->Body = test->Body.empty() ? nullptr : test->Body.data();
    view->Length = static_cast<int>(test->Body.size());
    view->Name = test->Name.empty() ? nullptr : test->Name.c_str();
    return true;
  }
  void FreeResponse(Http::CHttpResponse* response) override {
    // The response must have been made with new as a TestResponse, because it is deleted as one
    // here.
    delete reinterpret_cast<TestResponse*>(response);
    ++FreedResponses;
  }

  // Requests queued on any client, in order.
  std::vector<QueuedRequest> Requests;
  std::vector<RecordingHttpClient*> Clients;
  ScriptedPushSocket* Socket = nullptr;
  // Each address has two names, so a test can change the host text and keep the address, or change
  // both.
  std::map<std::string, std::uint32_t> Addresses{{"10.0.0.1", 0x0100000A}, {"server.test", 0x0100000A},
                                                 {"10.0.0.2", 0x0200000A}, {"other.test", 0x0200000A}};
  bool CanMakeClients = true;
  int FreedResponses = 0;
  // Hosts whose requests the clients refuse unsent, as hosts that do not resolve.
  std::set<std::string> Unresolvable;
};

class FakeMapPane : public ISessionMapPane {
 public:
  explicit FakeMapPane(int viewId) : ViewId(viewId) {}
  int GetViewId() const override { return ViewId; }
  void Invalidate() override { ++Invalidated; }
  bool IsRedrawPending() const override { return RedrawPending; }
  // Nothing in the fake takes the flag back; a test that expects another redraw request must clear
  // it.
  void SetRedrawPending() override { RedrawPending = true; }
  double GetLastDisplayPLOGTime() const override { return LastDisplayPLOGTime; }
  void SetLastDisplayPLOGTime(double seconds) override { LastDisplayPLOGTime = seconds; }
  void SetProgress(int percent) override { Progress.push_back(percent); }
  void InitRouteHistoryColumns() override { ++ColumnInits; }
  IRouteHistoryDrawing* GetRouteHistoryDrawing() override { return Drawing; }
  // One switch for all tiles: the arguments are ignored.
  bool IsTileVisible(const WCHAR*, int, int, int) const override { return TilesVisible; }
  bool IsMapSelected(const WCHAR* mapName) const override { return Narrow(mapName) == SelectedMap; }
  int GetZoom() const override { return Zoom; }
  void ResetTile(int zoom, int x, int y) override {
    ResetTiles.push_back(std::to_string(zoom) + "/" + std::to_string(x) + "/" + std::to_string(y));
  }
  void ResetAllTiles() override { ++AllTilesReset; }

  int ViewId;
  int Invalidated = 0;
  bool RedrawPending = false;
  double LastDisplayPLOGTime = 0;
  std::vector<int> Progress;
  int ColumnInits = 0;
  IRouteHistoryDrawing* Drawing = nullptr;
  bool TilesVisible = true;
  std::string SelectedMap;
  int Zoom = 10;
  std::vector<std::string> ResetTiles;
  int AllTilesReset = 0;
};

// A registered screen: its link, its pane and the control's event source it belongs to.
struct Screen {
  // Link points at this object's own Pane, so a Screen must stay where it was made: a copy's Link
  // would still point at the first one's pane.
  Screen(int viewId, RecordingEventSource* source) : Pane(viewId) {
    Link.MapPane = &Pane;
    Link.EventSource = source;
  }
  FakeMapPane Pane;
  ScreenLink Link;
};

class LoginRecorder : public ILoginEventSink {
 public:
  void FireLoginResult(int code, const WCHAR* text) override {
    // A null text is written as null, so a missing text can be told from an empty one.
    Calls.push_back("LoginResult(" + std::to_string(code) + ", " + (text ? Narrow(text) : "null") + ")");
  }
  void FireServerAddrChanged(const WCHAR* host, int port) override {
    Calls.push_back("ServerAddrChanged(" + Narrow(host) + ", " + std::to_string(port) + ")");
  }
  // The third text is not recorded, so tests cannot check it through this class.
  void FireUnhandledHttpStatus(int status, const WCHAR* header, const WCHAR*) override {
    Calls.push_back("UnhandledHttpStatus(" + std::to_string(status) + ", " + (header ? Narrow(header) : "null") + ")");
  }
  std::vector<std::string> Calls;
};

// A CConnection over the recording transport, with the hidden window delivering its messages.
class SessionFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Packets::ResetPacketTables();
    // Installed before the connection is made, so clients and socket come from the fake from the
    // start. The former transport is kept for TearDown.
    previous_ = SetSessionTransport(&transport_);
    connection_ = std::make_unique<CConnection>();
    CG::SetHiddenWindowSink(connection_.get());
    ProxySettings::Reset();
    ProxySettings::SetStatusSink(connection_.get());
    // A failure here leaves SetUp at once; GoogleTest then skips the test body but still runs
    // TearDown.
    ASSERT_TRUE(CG::CreateHiddenWindow(GetOwnModuleHandle()));
    // The clock is a plain global that starts at 1000 for each test; a test moves time by writing
    // to it.
    CG::NowSeconds = 1000.0;
    CG::OnlineConnectCount = 0;
    connection_->Init();
  }
  void TearDown() override {
    connection_->Dispose();
    // Delivers what is still queued, including anything Dispose posted, while the window and the
    // connection that receives it still exist.
    Pump();
    CG::DestroyHiddenWindow();
    CG::SetHiddenWindowSink(nullptr);
    ProxySettings::SetStatusSink(nullptr);
    // Destroyed after the window and both sinks are gone, so no message can reach a dead
    // connection, and before the former transport is put back.
    connection_.reset();
    SetSessionTransport(previous_);
    Packets::ResetPacketTables();
  }

  CConnection& C() { return *connection_; }
  static void Pump() { PumpAvailableMessages(); }
  // The cast holds because the transport makes no other type of client. The result is null when
  // client 0 could not be made.
  RecordingHttpClient* Client0() { return static_cast<RecordingHttpClient*>(connection_->GetHttpClient(0)); }
  // Usable once the connection has asked the transport for a push socket; until then the pointer
  // is null.
  ScriptedPushSocket& Socket() { return *transport_.Socket; }

  // Server and user set as the control's StartSession sets them.
  void Configure(const WCHAR* host = u"10.0.0.1", const WCHAR* user = u"anna") {
    C().put_ServerAddr(host);
    C().put_User(user);
    C().put_PIN1(u"1234");
    C().put_PIN2(u"5678");
  }
  // Feeds a reply body through the routing as the hidden window would.
  void Reply(std::int32_t kind, std::string body, std::int32_t id1 = 0, std::int32_t id2 = 0) {
    ReplyView view;
    view.Kind = kind;
    view.Id1 = id1;
    view.Id2 = id2;
    // The body is a parameter passed by value, so it lives until RouteReply returns. An empty one
    // is given as null, the same form ViewResponse uses.
    view.Body = body.empty() ? nullptr : body.data();
    view.Length = static_cast<int>(body.size());
    C().RouteReply(view);
  }
  void Line(std::string line, std::int32_t kind = 0) {
    // Adds the terminating zero to the fixture's own copy, so the packet code gets a buffer it may
    // write to.
    line.push_back(0);
    C().ProcessPacket(line.data(), true, 0, kind, 0, 0, nullptr);
  }
  // Waits for the connection thread, then delivers what it posted.
  void FinishConnectionThread() {
    C().CloseConnectionThread();
    Pump();
  }
  std::vector<std::string> SentPackets() const {
    std::vector<std::string> packets;
    // One entry per request in sending order; a request without a packet field gives an empty
    // text.
    for (const QueuedRequest& r : transport_.Requests) packets.push_back(r.Packet());
    return packets;
  }

  RecordingTransport transport_;
  ISessionTransport* previous_ = nullptr;
  // Declared after transport_ and so destroyed before it, which the clients' borrowed pointers
  // need even if TearDown did not get that far.
  std::unique_ptr<CConnection> connection_;
};

}  // namespace SessionTest
