/*
 * Downloads queued HTTP and HTTPS requests one after another on a worker thread, reusing one
 * connection to the bound host where it can. Get binds the client, queues the request and wakes
 * the worker, which sends it, gathers the reply in a buffer and reports to the owner's callback.
 * Separate locks guard the binding, the queues, the activity state and the callbacks;
 * activityLock_ is taken before the queue lock where both are needed. While the worker runs, other
 * threads shut down or abort the socket and leave its closing to the worker. Whichever of owner
 * and worker leaves last deletes the client.
 */
#include "net/httpclient.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>

#include <linux/futex.h>
#include <openssl/crypto.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "core/boundedtext.h"
#include "core/hiddenwindow.h"
#include "net/gzip.h"
#include "net/netlog.h"
#include "net/proxysettings.h"
#include "platform/com/unknown.h"
#include "platform/win/sync.h"

namespace Http {

namespace {

constexpr const WCHAR* kSource = u"httpclient";
// Counted in characters, with the terminating zero.
constexpr int kStatusHeaderCapacity = 300;
// The share of the progress shown until the header is complete; the body moves it through the
// remaining 0.7.
constexpr double kHeaderProgress = 0.3;

std::u16string WideText(const WCHAR* text) { return text != nullptr ? std::u16string(text) : std::u16string(); }

void Log(LogLevel level, const WCHAR* function, int line, const std::u16string& text) {
  netlog::Write(level, kSource, function, line, text);
}

bool ViaProxy(const WCHAR* host, int port) {
  DWORD address = 0;
  WORD proxyPort = 0;
  ProxySettings::DetectProxy(&address, &proxyPort, host, port);
  // An address of 0 stands for a direct connection.
  return address != 0;
}

// The states of the worker's wake word, which the kernel reads as a plain int.
static_assert(sizeof(std::atomic<int>) == sizeof(int) && std::atomic<int>::is_always_lock_free);
// Clear: no work announced and the worker awake. Set: a wake is pending and stays so until the
// worker takes it. Sleeping: the worker is in, or about to enter, the futex wait, and only then
// does Wake need a system call.
constexpr int kWakeClear = 0;
constexpr int kWakeSet = 1;
constexpr int kWakeSleeping = 2;

// Sleeps while *word holds expected (a wake, a signal or a spurious return all come back here).
void FutexWait(std::atomic<int>* word, int expected) {
  syscall(SYS_futex, reinterpret_cast<int*>(word), FUTEX_WAIT_PRIVATE, expected, nullptr, nullptr, 0);
}

void FutexWake(std::atomic<int>* word) {
  syscall(SYS_futex, reinterpret_cast<int*>(word), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

// A reset hands back the named requests of the kinds its owner asks again for.
bool IsHandedBackKind(std::span<const std::int32_t> kinds, std::int32_t kind, const WCHAR* name) {
  // A request without a name is never handed back, because kind and name are all its owner would
  // get to ask again with.
  return name != nullptr && name[0] != 0 && std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// The reply's bytes after the header, converted from the ANSI code page.
std::unique_ptr<WCHAR[]> ContentText(const RecvBuf* received, int headerLength) {
  // Without the header only; the extra element in the allocation is for the terminating zero. The
  // result is null when memory runs out.
  const int count = received->length - headerLength;
  std::unique_ptr<WCHAR[]> text(new (std::nothrow) WCHAR[static_cast<size_t>(count) + 1]);
  if (text) AnsiToWide(text.get(), count + 1, received->data + headerLength, count);
  return text;
}

}  // namespace

// ---- Request lists -------------------------------------------------------------------------

bool CHttpRequestList::Add(CHttpRequest&& request) {
  try {
    records_.push_back(std::move(request));
  } catch (const std::bad_alloc&) {
    Dispose();
    return false;
  }
  return true;
}

bool CHttpRequestList::PopFront(CHttpRequest* out) {
  // A record with an empty Path counts as removed: RemoveByType clears records where they stand,
  // and they are dropped here when their turn comes.
  while (!records_.empty()) {
    CHttpRequest& first = records_.front();
    if (first.Path[0] != 0) {
      *out = std::move(first);
      records_.pop_front();
      return true;
    }
    records_.pop_front();
  }
  return false;
}

void CHttpRequestList::Dispose() {
  for (CHttpRequest& record : records_) record.Clear();
  records_.clear();
}

void CHttpRequestQueue::RemoveByType(std::int32_t kind) {
  std::lock_guard<std::mutex> guard(lock_);
  for (CHttpRequestList* list : {&a_, &b_}) {
    for (CHttpRequest& record : list->records_) {
      if (record.Path[0] != 0 && record.Kind == kind) record.Clear();
    }
  }
}

bool CHttpRequestQueue::ContainsName(const WCHAR* name) {
  const std::u16string wanted = WideText(name);
  std::lock_guard<std::mutex> guard(lock_);
  for (CHttpRequestList* list : {&a_, &b_}) {
    for (const CHttpRequest& record : list->records_) {
      if (record.Path[0] != 0 && wanted == record.Name) return true;
    }
  }
  return false;
}

std::vector<std::u16string> CHttpRequestQueue::NamesOfType(std::int32_t kind) {
  std::vector<std::u16string> names;
  std::lock_guard<std::mutex> guard(lock_);
  for (CHttpRequestList* list : {&a_, &b_}) {
    for (const CHttpRequest& record : list->records_) {
      if (record.Path[0] != 0 && record.Kind == kind) names.push_back(WideText(record.Name));
    }
  }
  return names;
}

// Names are collected and the lists emptied under one hold of the lock, so no request can be added
// or taken in between. Requests of other kinds, or without a name, are dropped without being
// listed.
std::vector<DroppedRequest> CHttpRequestQueue::ClearHandingBack(std::span<const std::int32_t> kinds) {
  std::vector<DroppedRequest> dropped;
  std::lock_guard<std::mutex> guard(lock_);
  for (CHttpRequestList* list : {&a_, &b_}) {
    for (const CHttpRequest& record : list->records_) {
      if (record.Path[0] != 0 && IsHandedBackKind(kinds, record.Kind, record.Name)) {
        dropped.push_back({record.Kind, WideText(record.Name)});
      }
    }
    list->Dispose();
  }
  queuedCount_ = 0;
  completedCount_ = 0;
  return dropped;
}

void CHttpRequestQueue::Clear() {
  std::lock_guard<std::mutex> guard(lock_);
  a_.Dispose();
  b_.Dispose();
  queuedCount_ = 0;
  completedCount_ = 0;
}

// ---- Reply state -----------------------------------------------------------------------------

struct CHttpClient::ReplyState {
  // Once set, later calls go on with the stored header and do not parse it again.
  bool headerDone = false;
  ResponseHeader header;
  std::uint64_t chunkedLength = 0;  // the chunked part through its final CR LF CR LF
  // The reply was read to its end and dealt with. This does not mean that the request was
  // answered: a 404 is complete, yet ends in a failure report.
  bool complete = false;
  bool failed = false;  // framing error or a body that could not be built: close, unanswered
};

// ---- Client: owner's side --------------------------------------------------------------------

CHttpClient::CHttpClient() : clock_(&GetUptimeSeconds) {}

CHttpClient::~CHttpClient() {
  queue_.Clear();
  socket_.CloseSocket();
}

// A request with an empty Path only binds the client and starts the worker. A synchronous call
// must not come from a callback on the worker thread, which would then wait for itself.
void CHttpClient::Get(const WCHAR* host, int port, bool tls, IHttpCallback* callback, CHttpRequest& request,
                      bool useQueueB, bool synchronous) {
  constexpr const WCHAR* kFunction = u"Http::CHttpClient::Get";
  if (host == nullptr || host[0] == 0) {
    Log(LOG_WARNING, kFunction, __LINE__, u"Warning: ServerAddr = \"\"");
    return;
  }
  if (port <= 0 || port > 65535) {
    Log(LOG_WARNING, kFunction, __LINE__, u"Warning: ServerPort = " + netlog::Number(port));
    return;
  }
  bool rebind = false;
  bool bound = false;
  {
    // Only compares and notes the outcome here: Unbind takes the same lock, which is not
    // recursive, so the rebinding happens after this block.
    std::lock_guard<std::mutex> guard(bindingLock_);
    bound = host_[0] != 0;
    if (bound && WideText(host_) != host) {
      Log(LOG_WARNING, kFunction, __LINE__, u"Warning: Different server address " + WideText(host) + u", " + host_);
      rebind = true;
    }
    if (bound && port_ != port) {
      Log(LOG_WARNING, kFunction, __LINE__,
          u"Warning: Different server port " + netlog::Number(port_) + u", " + netlog::Number(port));
      rebind = true;
    }
  }
  if (rebind) {
    // Queued requests were meant for the old server, so they go before the new binding is made.
    queue_.Clear();
    Unbind();
    RequestClose();
    bound = false;
  }
  if (!bound) {
    // A host that is not a dotted address comes back as 0xFFFFFFFF and is looked up by name. The
    // lookup can take long and so runs without the binding lock.
    DWORD address = ParseIPv4(host);
    if (address == 0xFFFFFFFFu) {
      WCHAR dotted[32];
      address = ResolveHostToIp(dotted, 32, host) ? ParseIPv4(dotted) : 0;
    }
    if (address == 0 || address == 0xFFFFFFFFu) return;
    std::lock_guard<std::mutex> guard(bindingLock_);
    WcsCopy(host_, kClientHostCapacity, host);
    address_ = address;
    port_ = static_cast<WORD>(port);
    tls_ = tls;
    // Together with the step in Unbind this makes every binding distinct, even one to the same
    // host and port, so the worker can tell a new binding by this number alone.
    ++generation_;
  }
  // There is one callback for the whole client: the latest Get also decides who hears about
  // requests queued earlier.
  callback_.store(callback);
  StartThread();
  if (request.Path[0] == 0) return;
  if (thread_ == nullptr) {
    // No worker to serve it: a synchronous caller would wait for ever.
    netlog::WriteError(kSource, kFunction, __LINE__, u"The download thread could not be started", GetLastError());
    CallRequestFailed(request);
    request.Clear();
    return;
  }

  HANDLE event = nullptr;
  if (synchronous) {
    // An auto-reset event that starts unsignalled, private to this one call.
    event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    request.WaitEvent = CWaitEventHandle(event);
  }
  bool queued = false;
  {
    std::lock_guard<std::mutex> guard(queue_.lock_);
    queued = (useQueueB ? queue_.b_ : queue_.a_).Add(std::move(request));
    if (queued) ++queue_.queuedCount_;
  }
  // Comes after the record is in the list; woken earlier, the worker could find nothing and go
  // back to sleep.
  Wake();
  if (event == nullptr) return;
  if (queued && WaitForSingleObject(event, INFINITE) != WAIT_OBJECT_0) {
    netlog::WriteError(kSource, kFunction, __LINE__, u"WaitForSingleObject failed", GetLastError());
  }
  // A failed Add leaves the request with the caller, so it must let go of the event before the
  // handle is closed below.
  if (!queued) request.WaitEvent = CWaitEventHandle();
  CloseHandle(event);
}

void CHttpClient::StartThread() {
  if (thread_ != nullptr) return;
  // The worker holds the module while it lives: it may outlive ExitThread's wait (a host-name
  // lookup cannot be interrupted), and the library must not be unloaded under it.
  ComModuleLock();
  thread_ = CreateThread(nullptr, 0, &CHttpClient::DownloadThreadEntry, this, 0, nullptr);
  if (thread_ == nullptr) ComModuleUnlock();
}

void CHttpClient::ExitThread() {
  constexpr const WCHAR* kFunction = u"Http::CHttpClient::ExitThread";
  {
    std::lock_guard<std::mutex> guard(callbackLock_);  // waits for a callback in progress
    // Each callback tests exit_ under the same lock, so once this block is left no further
    // callback starts. For that reason ExitThread must not be called from inside a callback: the
    // lock is not recursive.
    exit_.store(true);
  }
  socket_.Abort();  // ends a connect, read or write in progress; the worker closes the socket
  HANDLE thread = thread_;
  if (thread == nullptr) {
    // Without a worker there is no second owner to wait for.
    delete this;
    return;
  }
  Wake();
  const DWORD waited = WaitForSingleObject(thread, kExitWaitMs);
  if (waited == WAIT_TIMEOUT) {
    Log(LOG_ERROR, kFunction, __LINE__, u"WAIT_TIMEOUT");
  } else if (waited != WAIT_OBJECT_0) {
    netlog::WriteError(kSource, kFunction, __LINE__, u"WaitForSingleObject failed", GetLastError());
  }
  CloseHandle(thread);
  LeaveByFinalOwner();
}

// Called once by ExitThread and once by the worker. The first call finds false and leaves the
// object alone, the second finds true and deletes it; so a worker that outlasts the wait still has
// a valid client.
void CHttpClient::LeaveByFinalOwner() {
  if (released_.exchange(true)) delete this;
}

std::vector<DroppedRequest> CHttpClient::DisposeHandingBack(std::span<const std::int32_t> kinds) {
  std::vector<DroppedRequest> dropped;
  {
    // One step against the worker: a request is either still queued or being served here.
    std::lock_guard<std::mutex> activity(activityLock_);
    // A settled request is already on its way to a callback, so handing it back as well would give
    // its owner two outcomes.
    const bool open = serving_.active && !serving_.settled && !serving_.handedBack;
    if (open && IsHandedBackKind(kinds, serving_.kind, serving_.name.c_str())) {
      serving_.handedBack = true;
      dropped.push_back({serving_.kind, serving_.name});
    }
    std::vector<DroppedRequest> waiting = queue_.ClearHandingBack(kinds);
    std::move(waiting.begin(), waiting.end(), std::back_inserter(dropped));
  }
  // A request of another kind that is being served is not marked; it merely loses its connection
  // with the rest.
  Unbind();
  RequestClose();
  return dropped;
}

void CHttpClient::CloseIdleConnection() {
  std::lock_guard<std::mutex> guard(activityLock_);
  // A lastActivity_ of 0 means that nothing has been looked up since the last idle close, so the
  // same idle spell is not closed and logged again.
  if (busy_ || lastActivity_ <= 0.0 || !socket_.IsOpen()) return;
  if (ElapsedSeconds(clock_.load()(), lastActivity_) <= kIdleCloseSeconds) return;
  RequestClose();
  lastActivity_ = 0.0;
  Log(LOG_INFO, u"Http::CHttpClient::CloseIdleConnection", __LINE__,
      u"Closed idle connection (" + netlog::Number(static_cast<long long>(kIdleCloseSeconds)) + u" seconds)");
}

// The three values are read under one lock and so belong together; a null pointer skips its value.
void CHttpClient::GetProgress(int* queued, int* completed, double* progress) {
  std::lock_guard<std::mutex> guard(queue_.lock_);
  if (queued != nullptr) *queued = queue_.queuedCount_;
  if (completed != nullptr) *completed = queue_.completedCount_;
  if (progress != nullptr) *progress = queue_.progress_;
}

void CHttpClient::Unbind() {
  std::lock_guard<std::mutex> guard(bindingLock_);
  host_[0] = 0;
  address_ = 0;
  port_ = 0;
  tls_ = false;
  ++generation_;
}

// Any thread: the connection is shut down now and closed by the worker, which is woken for it.
void CHttpClient::RequestClose() {
  // Set before the shutdown and the wake, so that the worker finds the request for closing when
  // either of them rouses it.
  closeRequested_.store(true);
  socket_.Shutdown();
  Wake();
}

void CHttpClient::Wake() {
  // The release pairs with the acquire in WaitForWake: what was written before the wake is visible
  // to the worker after it. Several wakes before the worker looks merge into one, which is enough
  // because it drains all it finds.
  if (wake_.exchange(kWakeSet, std::memory_order_release) == kWakeSleeping) FutexWake(&wake_);
}

// ---- Worker ----------------------------------------------------------------------------------

DWORD CHttpClient::DownloadThreadEntry(void* parameter) {
  auto* client = static_cast<CHttpClient*>(parameter);
  // An exception leaving a thread's entry function would end the process. After one, the steps
  // below still run, so the object and the module lock are given up as usual.
  try {
    client->_DownloadThreadProc();
  } catch (...) {
    Log(LOG_ERROR, u"Http::CHttpClient::_DownloadThreadProc", __LINE__,
        u"An error occurred in http download thread proc.");
  }
  OPENSSL_thread_stop();  // this thread's TLS library state goes with it
  client->LeaveByFinalOwner();
  ComModuleUnlock();  // last: nothing of the client is touched after it
  return 0;
}

void CHttpClient::_DownloadThreadProc() {
  for (;;) {
    ResetCounts();
    CallProgress();
    WaitForWake();
    // Tested before draining, since ExitThread uses the same wake.
    if (exit_.load()) break;
    if (!DrainQueues()) break;
  }
  queue_.Clear();
  socket_.CloseSocket();
  Log(LOG_INFO, u"Http::CHttpClient::_DownloadThreadProc", __LINE__, u"Exiting _DownloadThreadProc()");
}

void CHttpClient::WaitForWake() {
  for (;;) {
    int seen = kWakeSet;
    // Takes a pending wake without sleeping. Example: the word is 0, becomes 2, and the worker
    // sleeps; Wake sets it to 1 and rouses it; the next round turns 1 into 0 and returns. After a
    // spurious return the word is still 2 and the worker goes back to waiting.
    if (wake_.compare_exchange_strong(seen, kWakeClear, std::memory_order_acquire)) return;
    // Announce the sleep; a Wake in between turns the word to set, and the exchange is tried again.
    if (seen == kWakeClear && !wake_.compare_exchange_strong(seen, kWakeSleeping, std::memory_order_relaxed)) continue;
    FutexWait(&wake_, kWakeSleeping);  // returns at once once the word is no longer "sleeping"
  }
}

// Serves requests until the queues are empty (true) or a send or receive failure stops the
// draining until the next wake (true), or the client exits (false).
bool CHttpClient::DrainQueues() {
  CloseIfRequested();
  Binding binding = CopyBinding();
  // The proxy is looked up once per binding and again only when the generation has changed.
  bool viaProxy = ViaProxy(binding.host, binding.port);
  for (;;) {
    if (exit_.load()) return false;
    CHttpRequest request;
    {
      // Taking a request and marking the worker busy are one step for the idle close.
      std::lock_guard<std::mutex> guard(activityLock_);
      // Also stamped by the lookup that finds the queues empty, so the idle time runs from the end
      // of the last work.
      lastActivity_ = clock_.load()();
      ++workLookups_;
      if (!PopNext(&request)) return true;
      busy_ = true;
      // Filled in under the same hold of the lock that took the request out, so DisposeHandingBack
      // finds it either in a queue or here. Name is copied because the request itself belongs to
      // the worker.
      serving_ = Serving{true, false, false, request.Kind, WideText(request.Name)};
    }
    const Binding now = CopyBinding();
    if (now.generation != binding.generation) {
      binding = now;
      viaProxy = ViaProxy(binding.host, binding.port);
    }
    const bool goOn = ServeRequest(request, binding, viaProxy);
    {
      std::lock_guard<std::mutex> guard(activityLock_);
      busy_ = false;
      serving_ = Serving{};
    }
    if (exit_.load()) return false;
    if (!goOn) return true;
  }
}

// One request from the queue to its end. False when a send or receive failure stops the draining.
bool CHttpClient::ServeRequest(CHttpRequest& request, const Binding& binding, bool viaProxy) {
  SetProgress(kHeaderProgress);
  CallProgress();
  // A close asked for while the previous request was served must take effect before the connection
  // is used again.
  CloseIfRequested();
  // Every request through a proxy uses a fresh connection; so does a new binding.
  if (viaProxy || connectedGeneration_ != binding.generation) socket_.CloseSocket();
  if (!socket_.IsOpen() && !Connect(binding)) {
    ReportFailed(request);
    request.Clear();
    // A failed connect does not stop the draining; the next request tries to connect anew.
    return true;
  }
  if (!CallBeforeRequest(request) || IsHandedBack()) {
    // Refused by the owner, or taken back by a reset (its owner asks again): not sent, no report.
    request.Skip = true;
    request.Answered = true;
  } else if (!neverAgain_.empty() && IsNeverAgain(GetRequestUrl(request, binding))) {  // no URL made for an empty list
    // Answered stays false here, so the request is not sent but is reported as failed below.
    request.Skip = true;
  } else if (!Exchange(request, binding)) {
    ReportFailed(request);
    socket_.CloseSocket();
    request.Clear();
    return false;
  }
  request.WaitEvent.CloseWaitEventHandle();
  if (exit_.load()) {
    request.Clear();
    return false;
  }
  // Reached by replies that gave no response object, such as a 404, another error status or a
  // time-out.
  if (!request.Answered) ReportFailed(request);
  request.Clear();
  return true;
}

// A request that fails before any reply byte (a kept-alive connection the server has closed
// meanwhile) is sent once more on a new connection.
bool CHttpClient::Exchange(CHttpRequest& request, const Binding& binding) {
  // Becomes true for a failed send, and for a connection that ended before the first reply byte.
  // The second attempt passes null instead, so there is no third.
  bool retry = false;
  if (SendRequest(request, binding, true, &retry) && GetResponse(request, binding, &retry)) return true;
  // A reset took the request back: its owner asks again, on the new binding.
  if (!retry || exit_.load() || IsHandedBack()) return false;
  socket_.CloseSocket();
  if (!Connect(binding)) return false;
  return SendRequest(request, binding, true, nullptr) && GetResponse(request, binding, nullptr);
}

bool CHttpClient::Connect(const Binding& binding) {
  socket_.SetReceiveTimeout(receiveTimeoutMs_.load());
  // Noted so that ServeRequest can tell a connection made for an older binding and replace it.
  connectedGeneration_ = binding.generation;
  return binding.host[0] != 0 && socket_.ConnectBlocking(binding.host, binding.port, true, binding.tls);
}

bool CHttpClient::SendRequest(CHttpRequest& request, const Binding& binding, bool keepAlive, bool* retry) {
  constexpr const WCHAR* kFunction = u"Http::CHttpClient::SendRequest";
  if (exit_.load()) return false;
  // Leaves 800 bytes beside the query and never less than 2048 in all: a query of 100 gives 2048,
  // one of 3000 gives 3800.
  const size_t capacity = std::max<size_t>(request.Query.size() + 800, 2048);
  std::unique_ptr<char[]> text(new (std::nothrow) char[capacity]);
  if (!text) {
    Log(LOG_ERROR, kFunction, __LINE__, u"NOT ENOUGH MEMORY");
    return false;
  }
  const int length = CHttpRequest::GetHTTPGETString(text.get(), static_cast<int>(capacity), binding.host, binding.port,
                                                    binding.tls, request.Path, request.Query, request.Post, keepAlive,
                                                    true, request.Referer);
  if (length < 1) {
    Log(LOG_ERROR, kFunction, __LINE__, u"CHttpRequest::GetHTTPGETString returned error");
    return false;
  }
  const bool sent = socket_.Send(text.get(), length);
  std::memset(text.get(), 0, static_cast<size_t>(length));  // may hold the proxy credentials
  if (!sent) {
    if (retry != nullptr) *retry = true;
    Log(LOG_ERROR, kFunction, __LINE__, u"m_HttpSocket.Send returned false");
    socket_.CloseSocket();
    return false;
  }
  return true;
}

bool CHttpClient::GetResponse(CHttpRequest& request, const Binding& binding, bool* retry) {
  constexpr const WCHAR* kFunction = u"Http::CHttpClient::GetResponse";
  // Returning false here leaves retry untouched, so an exiting client does not send again.
  if (request.Skip || exit_.load()) return false;
  ReplyState state;
  RecvBuf received{};
  struct FreeOnExit {
    RecvBuf* buffer;
    ~FreeOnExit() { buffer->Free(); }
  } freeOnExit{&received};
  bool anyData = false;
  const DWORD readTimeoutMs = receiveTimeoutMs_.load();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(request.ReplyTimeoutMs);
  for (;;) {
    bool gotData = false;
    bool closed = false;
    bool error = false;
    DWORD code = 0;
    // A reply past its own limit ends like a read time-out: unanswered, the connection closed.
    DWORD wait = readTimeoutMs;
    if (request.ReplyTimeoutMs > 0) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      // A wait of 0 would mean no limit, so a deadline already passed gives 1 ms. Example: with a
      // read time-out of 30000, a reply limit of 5000 and 4200 ms gone, the wait is min(30000,
      // 800) = 800.
      const DWORD rest = static_cast<DWORD>(std::max<long long>(1, left.count()));
      wait = readTimeoutMs == 0 ? rest : std::min(readTimeoutMs, rest);
    }
    socket_.SetReceiveTimeout(wait);
    socket_.Recv(&received, &gotData, &closed, &error, &code, true);
    if (exit_.load()) return false;
    // Data is handled before the error and closed flags, so a last part reported together with the
    // end of the connection can still complete the reply.
    if (gotData) {
      anyData = true;
      ProcessResponseData(&received, request, binding, state);
      if (state.complete) return true;
      if (state.failed) {
        socket_.CloseSocket();
        return true;  // the request ends unanswered
      }
      // The buffer grows with what arrives (the socket's growth steps), never ahead of it to an
      // announced length: any server may announce up to 2 GB.
    }
    if (error) {
      netlog::WriteError(kSource, kFunction, __LINE__, u"recv failed", code);
      if (code == WSAETIMEDOUT) {
        // A late reply would be read as the next request's: the connection goes.
        socket_.CloseSocket();
        // True although nothing was answered: the request is reported as failed, but the draining
        // goes on with the next one.
        return true;
      }
      if (!anyData && code == 0 && retry != nullptr) *retry = true;
      socket_.CloseSocket();
      return false;
    }
    if (closed && !anyData && retry != nullptr) {
      *retry = true;
      socket_.CloseSocket();
      return false;
    }
    // The peer closed after a part of the reply, or on the second attempt before any of it. The
    // request counts as completed but stays unanswered.
    if (closed) {
      CountCompleted();
      CallProgress();
      socket_.CloseSocket();
      return true;
    }
  }
}

// Runs after each arrival on everything received so far, and returns with neither complete nor
// failed set while the reply is unfinished.
void CHttpClient::ProcessResponseData(RecvBuf* received, CHttpRequest& request, const Binding& binding,
                                      ReplyState& state) {
  constexpr const WCHAR* kFunction = u"Http::CHttpClient::GetResponse";
  if (!state.headerDone) {
    const ParseResult parsed = ParseResponseHeader(received->data, received->length, &state.header);
    if (parsed == ParseResult::kIncomplete) {
      SetProgress(kHeaderProgress);
      CallProgress();
      return;
    }
    if (parsed == ParseResult::kFramingError) {
      Log(LOG_ERROR, kFunction, __LINE__, u"Reply with a bad Content-Length; closing the connection");
      state.failed = true;
      return;
    }
    state.headerDone = true;
  }
  const ResponseHeader& header = state.header;
  if (!header.chunked) {
    const std::uint64_t total = static_cast<std::uint64_t>(header.headerLength) + header.contentLength;
    // The sum is formed in 64 bits and refused here because buffer lengths are int; later casts of
    // the content length rely on this test.
    if (total >= INT_MAX) {
      Log(LOG_ERROR, kFunction, __LINE__, u"Reply too long; closing the connection");
      state.failed = true;
      return;
    }
    // With a total of 2000 bytes and 1000 received this gives 0.3 + 0.7 * 0.5 = 0.65. The cap
    // below covers more bytes than announced.
    const double progress = kHeaderProgress + (1.0 - kHeaderProgress) * received->length / static_cast<double>(total);
    SetProgress(std::min(1.0, progress));
    CallProgress();
    if (static_cast<std::uint64_t>(received->length) < total) return;
  } else {
    const ChunkedResult chunks =
        ReadChunkedBody(received->data + header.headerLength, received->length - header.headerLength, nullptr);
    if (chunks.result == ParseResult::kFramingError) {
      Log(LOG_ERROR, kFunction, __LINE__, u"Reply with a bad chunk; closing the connection");
      state.failed = true;
      return;
    }
    if (chunks.result == ParseResult::kIncomplete) return;
    state.chunkedLength = chunks.consumed;
  }
  Dispatch(received, request, binding, state);
  if (state.complete) FinishReply(state);
}

void CHttpClient::Dispatch(RecvBuf* received, CHttpRequest& request, const Binding& binding, ReplyState& state) {
  const int status = state.header.status;
  if (status == 200) {
    if (!DeliverBody(received, request, state)) {
      Log(LOG_ERROR, u"Http::CHttpClient::GetResponse", __LINE__, u"The reply body could not be built");
      state.failed = true;
      return;
    }
  } else if (status == 403 || status == 404) {
    // The URL is not asked for again by this client while the list lasts; the present request ends
    // unanswered and so is reported as failed.
    AddNeverAgain(GetRequestUrl(request, binding));
  } else if (status != 408 && status != 0) {
    PostStatusReport(received, state);
  }
  state.complete = true;
}

bool CHttpClient::DeliverBody(RecvBuf* received, CHttpRequest& request, ReplyState& state) {
  const ResponseHeader& header = state.header;
  RecvBuf* body = RecvBuf::New();
  if (body == nullptr) return false;
  const char* data = received->data + header.headerLength;
  bool built = false;
  if (header.chunked) {
    built = ReadChunkedBody(data, received->length - header.headerLength, body).result == ParseResult::kDone;
  } else {
    built = body->Append(data, static_cast<int>(header.contentLength));
  }
  // The body is source and target at once, which GunzipToRecvBuf allows because it decodes into a
  // block of its own first.
  if (built && header.gzip) built = GunzipToRecvBuf(body, body->data, body->length);
  if (built && body->data == nullptr) built = body->Reserve(0);
  CHttpResponse* response = built ? new (std::nothrow) CHttpResponse() : nullptr;
  if (response == nullptr) {
    // Until a response object has taken it, the body belongs to this method.
    body->Delete();
    return false;
  }
  response->Kind = request.Kind;
  response->Id1 = request.Id1;
  response->Id2 = request.Id2;
  std::memcpy(response->Name, request.Name, sizeof response->Name);
  response->Body = body;
  response->BodyOffset = 0;
  // Set even if the response is refused or the request was handed back, so ServeRequest adds no
  // failure report to it.
  request.Answered = true;
  // Settle comes first: if a reset has taken the request back, its owner will ask again and must
  // not get this reply too. A true result from the callback passes the response to it; otherwise
  // it is deleted here.
  if (!Settle() || !CallResponse(response)) response->Delete();
  return true;
}

void CHttpClient::PostStatusReport(const RecvBuf* received, const ReplyState& state) {
  const int status = state.header.status;
  std::unique_ptr<HttpStatusReport> report(new (std::nothrow) HttpStatusReport());
  if (report) {
    report->Status = status;
    report->Header.reset(new (std::nothrow) WCHAR[kStatusHeaderCapacity]);
    if (report->Header) {
      // Starts empty, so a header that is not found leaves an empty text and the fallback below
      // can be told by its first character.
      report->Header[0] = 0;
      if (status == 407) {
        GetHeaderValue(report->Header.get(), kStatusHeaderCapacity, received->data, "Proxy-Authenticate:");
        if (report->Header[0] == 0) {
          GetHeaderValue(report->Header.get(), kStatusHeaderCapacity, received->data, "Authenticate:");
        }
      } else {
        const char* blank = std::strchr(received->data, ' ');
        const char* lineEnd = std::strstr(received->data, "\r\n");
        if (blank != nullptr && lineEnd != nullptr && blank < lineEnd) {
          // Takes what follows the first blank of the status line: "HTTP/1.1 500 Internal Server
          // Error" gives the 25 characters "500 Internal Server Error". At most 299 are kept.
          const int count = std::min<int>(static_cast<int>(lineEnd - blank - 1), kStatusHeaderCapacity - 1);
          AnsiToWide(report->Header.get(), kStatusHeaderCapacity, blank + 1, count);
        }
      }
    }
    report->Content = ContentText(received, state.header.headerLength);
  }
  // The status travels beside the report as well, so it gets through even when there was no memory
  // for the report.
  CG::PostHttpStatusReport(std::move(report), status);
}

void CHttpClient::FinishReply(ReplyState& state) {
  const ResponseHeader& header = state.header;
  // Close when asked, and when the reply has no length of its own (its end is not known).
  if (header.close || (!header.chunked && !header.hasContentLength)) socket_.CloseSocket();
  CountCompleted();
  CallProgress();
}

// ---- Worker helpers --------------------------------------------------------------------------

bool CHttpClient::PopNext(CHttpRequest* out) {
  std::lock_guard<std::mutex> guard(queue_.lock_);
  // The second queue is served only when the first has nothing left, and this is decided anew for
  // each request.
  return queue_.a_.PopFront(out) || queue_.b_.PopFront(out);
}

void CHttpClient::SetProgress(double progress) {
  std::lock_guard<std::mutex> guard(queue_.lock_);
  queue_.progress_ = progress;
}

void CHttpClient::ResetCounts() {
  std::lock_guard<std::mutex> guard(queue_.lock_);
  // Requests queued before the worker came round (the first ones race its start) stay counted.
  if (queue_.a_.Count() > 0 || queue_.b_.Count() > 0) return;
  queue_.queuedCount_ = 0;
  queue_.completedCount_ = 0;
  queue_.progress_ = 0.0;
}

void CHttpClient::CountCompleted() {
  std::lock_guard<std::mutex> guard(queue_.lock_);
  ++queue_.completedCount_;
  // Back to 0 because the finished request now shows in the count, not in the fraction.
  queue_.progress_ = 0.0;
}

// A copy taken in one step, so host, port, TLS and generation fit together and the lock is not
// held during network calls.
CHttpClient::Binding CHttpClient::CopyBinding() {
  std::lock_guard<std::mutex> guard(bindingLock_);
  Binding binding;
  std::memcpy(binding.host, host_, sizeof binding.host);
  binding.address = address_;
  binding.port = port_;
  binding.tls = tls_;
  binding.generation = generation_;
  return binding;
}

void CHttpClient::CloseIfRequested() {
  // The exchange takes the wish and clears it, so one request for closing closes once.
  if (closeRequested_.exchange(false)) socket_.CloseSocket();
}

bool CHttpClient::IsNeverAgain(const std::string& url) const {
  const std::string line = url + "\r\n";
  for (size_t at = neverAgain_.find(line); at != std::string::npos; at = neverAgain_.find(line, at + 1)) {
    if (at == 0 || neverAgain_[at - 1] == '\n') return true;  // whole lines only
  }
  return false;
}

void CHttpClient::AddNeverAgain(const std::string& url) {
  if (IsNeverAgain(url)) return;
  try {
    neverAgain_ += url;
    neverAgain_ += "\r\n";
  } catch (const std::bad_alloc&) {
    // A URL added without its line end would run into the next entry, so the whole list is given
    // up; its URLs may then be requested again.
    neverAgain_.clear();
  }
}

std::string CHttpClient::GetRequestUrl(const CHttpRequest& request, const Binding& binding) {
  char host[kRequestHostCapacity];
  WideToAnsi(host, sizeof host, binding.host);
  std::string url = binding.tls ? "https://" : "http://";
  url += host;
  // The usual port is left out: 443 with TLS adds nothing, 8443 adds ":8443". The text must come
  // out the same for storing and for looking up, or the never-again list would not match.
  if (binding.port != (binding.tls ? 443 : 80)) url += ":" + std::to_string(binding.port);
  url += request.Path;
  url += request.Query;
  return url;
}

// ---- Callbacks ---------------------------------------------------------------------------------

bool CHttpClient::CallBeforeRequest(const CHttpRequest& request) {
  std::lock_guard<std::mutex> guard(callbackLock_);
  IHttpCallback* callback = callback_.load();
  // Without a callback the request goes ahead; on exit it does not.
  if (exit_.load() || callback == nullptr) return !exit_.load();
  return callback->OnBeforeRequest(request.Kind, request.Id1, request.Id2, request.Name);
}

bool CHttpClient::CallResponse(CHttpResponse* response) {
  std::lock_guard<std::mutex> guard(callbackLock_);
  IHttpCallback* callback = callback_.load();
  if (exit_.load() || callback == nullptr) return false;
  return callback->OnResponse(response);
}

void CHttpClient::CallRequestFailed(const CHttpRequest& request) {
  std::lock_guard<std::mutex> guard(callbackLock_);
  IHttpCallback* callback = callback_.load();
  if (exit_.load() || callback == nullptr) return;
  callback->OnRequestFailed(request.Kind, request.Id1, request.Id2, request.Name);
}

// Decides under the activity lock who ends the request: after true a reset no longer hands it
// back, after false the reset has it and the worker stays silent.
bool CHttpClient::Settle() {
  std::lock_guard<std::mutex> guard(activityLock_);
  if (serving_.handedBack) return false;
  serving_.settled = true;
  return true;
}

bool CHttpClient::IsHandedBack() {
  std::lock_guard<std::mutex> guard(activityLock_);
  return serving_.handedBack;
}

void CHttpClient::ReportFailed(const CHttpRequest& request) {
  if (Settle()) CallRequestFailed(request);
}

// Called with neither the queue lock nor the activity lock held, so the owner can call GetProgress
// from inside OnProgress.
void CHttpClient::CallProgress() {
  std::lock_guard<std::mutex> guard(callbackLock_);
  IHttpCallback* callback = callback_.load();
  if (exit_.load() || callback == nullptr) return;
  callback->OnProgress();
}

}  // namespace Http
