// The HTTP client: queued requests to one host over one keep-alive connection, sent on a worker
// thread of its own; replies, failures and progress go to the owner through IHttpCallback.
//
// Threads: Get, Dispose, DisposeHandingBack, CloseIdleConnection, ExitThread, GetProgress and the queue's
// RemoveByType, ContainsName and Clear are called on the owner's (UI) thread; everything else runs
// on the worker. The worker owns the connection: other threads only shut it down and ask the
// worker to close it, and the idle close never hits a request in progress.
//
// Life: make a client with new; end it with ExitThread, after which the owner never touches it
// again (it is freed by its worker, or by ExitThread itself). The worker holds the COM module
// lock while it runs, so the library is not unloaded under a worker that outlived ExitThread's
// wait. Once ExitThread has begun no
// callback is made, so the owner may go away when it returns. Callbacks run on the worker and
// must not wait for the thread that calls ExitThread.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "net/httprequest.h"
#include "net/httpresponse.h"
#include "net/recvbuf.h"
#include "net/socketex.h"
#include "platform/win/wintypes.h"

namespace Http {

class IHttpCallback {
 public:
  virtual ~IHttpCallback() = default;
  // Last chance to drop a request; false: not sent, counted as answered, no failure report.
  virtual bool OnBeforeRequest(std::int32_t kind, std::int32_t id1, std::int32_t id2, const WCHAR* name) = 0;
  // A reply with status 200; true: the callee owns it; false: the client deletes it.
  virtual bool OnResponse(CHttpResponse* response) = 0;
  virtual void OnRequestFailed(std::int32_t kind, std::int32_t id1, std::int32_t id2, const WCHAR* name) = 0;
  // Counts or progress changed.
  virtual void OnProgress() = 0;
  // Not called by the client.
  virtual bool OnEvent(WPARAM value) = 0;
};

// Waiting requests, in order; records with an empty path were removed in place and are skipped.
class CHttpRequestList {
 public:
  // False (and the list disposed) when it cannot grow.
  bool Add(CHttpRequest&& request);
  // The first record with a path, moved out; false when none is left.
  bool PopFront(CHttpRequest* out);
  // Every record cleared (events signalled), the list emptied.
  void Dispose();
  int Count() const { return static_cast<int>(records_.size()); }

 private:
  friend class CHttpRequestQueue;
  std::deque<CHttpRequest> records_;
};

class CHttpRequestQueue {
 public:
  // Under the lock: every waiting record of the kind in both lists is cleared in place.
  void RemoveByType(std::int32_t kind);
  // Under the lock: a waiting record in either list carries exactly this name.
  bool ContainsName(const WCHAR* name);
  // Under the lock: the names of the waiting records of the kind in both lists, in queue order.
  std::vector<std::u16string> NamesOfType(std::int32_t kind);
  // Under the lock: both lists disposed, both counts 0.
  void Clear();
  // Clear, handing back the kind and name of every named waiting record of the kinds, in order.
  std::vector<DroppedRequest> ClearHandingBack(std::span<const std::int32_t> kinds);

 private:
  friend class CHttpClient;
  std::mutex lock_;
  CHttpRequestList a_;  // always served first
  CHttpRequestList b_;
  int queuedCount_ = 0;     // added since the worker last ran dry
  int completedCount_ = 0;  // replies completed since then
  double progress_ = 0.0;   // of the reply being read
};

inline constexpr int kClientHostCapacity = 128;
inline constexpr double kIdleCloseSeconds = 90.0;
inline constexpr DWORD kExitWaitMs = 6000;
inline constexpr DWORD kDefaultReceiveTimeoutMs = 60000;

class CHttpClient {
 public:
  CHttpClient();
  CHttpClient(const CHttpClient&) = delete;
  CHttpClient& operator=(const CHttpClient&) = delete;

  // Binds to host and port (another host or port drops what is queued), starts the worker and
  // queues the request (moved in) on queue A, or B when asked. synchronous: waits until the
  // worker has finished with it. An empty host, port 0 or a host that cannot be resolved queue
  // nothing and leave the request to the caller.
  void Get(const WCHAR* host, int port, bool tls, IHttpCallback* callback, CHttpRequest& request, bool useQueueB,
           bool synchronous);
  void StartThread();
  // Ends the worker; see Life above.
  void ExitThread();
  // Drops both queues (events signalled), unbinds and has the connection closed; the worker runs on.
  void Dispose() { DisposeHandingBack({}); }
  // Dispose, handing back the named requests of the kinds that it drops: first the one being
  // served unless its outcome is already reported (the worker then reports nothing for it and
  // makes no second attempt), then the waiting ones in queue order. Owner's thread.
  std::vector<DroppedRequest> DisposeHandingBack(std::span<const std::int32_t> kinds);
  // Closes a connection without work for more than 90 seconds (owner's one-second tick).
  void CloseIdleConnection();

  CHttpRequestQueue& Queue() { return queue_; }
  // Requests queued and replies completed since the worker last ran dry, and the current reply's
  // progress (0 to 1), read together.
  void GetProgress(int* queued, int* completed, double* progress);
  // The bound host and port; empty and 0 when unbound. Owner's thread.
  const WCHAR* GetHost() const { return host_; }
  int GetPort() const { return port_; }

  // Blocking reads give up after this long; the request then fails and the connection closes.
  void SetReceiveTimeout(DWORD milliseconds) { receiveTimeoutMs_.store(milliseconds); }
  // The clock of the idle close (seconds, 32-bit tick wrap like the uptime clock). Tests.
  void SetClockForTesting(double (*clock)()) { clock_.store(clock); }
  // Whether the worker's connection is open (tests and progress display).
  bool IsConnectionOpen() const { return socket_.IsOpen(); }
  // How often the worker has looked for work (each time it also notes the time). Tests.
  int WorkLookupsForTesting() {
    std::lock_guard<std::mutex> guard(activityLock_);
    return workLookups_;
  }

 private:
  struct Binding {
    WCHAR host[kClientHostCapacity] = {};
    DWORD address = 0;
    WORD port = 0;
    bool tls = false;
    std::uint64_t generation = 0;
  };
  struct ReplyState;
  // The request being served, as a reset sees it. Guarded by activityLock_.
  struct Serving {
    bool active = false;
    bool settled = false;     // its outcome went to the owner
    bool handedBack = false;  // a reset took it back: no outcome is reported
    std::int32_t kind = 0;
    std::u16string name;
  };

  ~CHttpClient();
  static DWORD DownloadThreadEntry(void* parameter);
  void _DownloadThreadProc();
  // The worker's wake, as an auto-reset event: Wake sets it (any thread), WaitForWake waits until
  // it is set and clears it (the worker). A futex word: the worker sleeps at once, with no spinning
  // or yielding first, and a Wake makes a system call only when the worker sleeps.
  void Wake();
  void WaitForWake();
  bool DrainQueues();
  bool ServeRequest(CHttpRequest& request, const Binding& binding, bool viaProxy);
  bool Exchange(CHttpRequest& request, const Binding& binding);
  bool Connect(const Binding& binding);
  bool SendRequest(CHttpRequest& request, const Binding& binding, bool keepAlive, bool* retry);
  bool GetResponse(CHttpRequest& request, const Binding& binding, bool* retry);
  void ProcessResponseData(RecvBuf* received, CHttpRequest& request, const Binding& binding, ReplyState& state);
  void Dispatch(RecvBuf* received, CHttpRequest& request, const Binding& binding, ReplyState& state);
  bool DeliverBody(RecvBuf* received, CHttpRequest& request, ReplyState& state);
  void PostStatusReport(const RecvBuf* received, const ReplyState& state);
  void FinishReply(ReplyState& state);

  bool PopNext(CHttpRequest* out);
  void SetProgress(double progress);
  void ResetCounts();
  void CountCompleted();
  Binding CopyBinding();
  void Unbind();
  void RequestClose();
  void CloseIfRequested();
  bool IsNeverAgain(const std::string& url) const;
  void AddNeverAgain(const std::string& url);
  void LeaveByFinalOwner();

  // Callbacks, made only while the client is not exiting; serialised against ExitThread.
  bool CallBeforeRequest(const CHttpRequest& request);
  bool CallResponse(CHttpResponse* response);
  void CallRequestFailed(const CHttpRequest& request);
  // The worker's outcomes of the request being served: each settles it first, and reports
  // nothing when a reset has handed it back.
  bool Settle();
  bool IsHandedBack();
  void ReportFailed(const CHttpRequest& request);
  void CallProgress();

  static std::string GetRequestUrl(const CHttpRequest& request, const Binding& binding);

  // Binding: written on the owner's thread, copied by the worker under bindingLock_.
  std::mutex bindingLock_;
  WCHAR host_[kClientHostCapacity] = {};
  DWORD address_ = 0;
  WORD port_ = 0;
  bool tls_ = false;
  std::uint64_t generation_ = 0;

  CHttpRequestQueue queue_;
  std::mutex callbackLock_;
  std::atomic<IHttpCallback*> callback_{nullptr};  // calls through it hold callbackLock_
  std::atomic<bool> exit_{false};
  HANDLE thread_ = nullptr;
  std::atomic<int> wake_{0};  // kWakeClear, kWakeSet or kWakeSleeping (clear, the worker asleep on it)
  std::atomic<bool> released_{false};  // the second of worker and ExitThread to finish frees the client

  CSocketEx socket_;  // the worker's; others only shut it down
  std::atomic<bool> closeRequested_{false};
  std::uint64_t connectedGeneration_ = 0;  // worker only

  std::mutex activityLock_;
  bool busy_ = false;          // a request is in progress; guarded by activityLock_
  double lastActivity_ = 0.0;  // guarded by activityLock_
  int workLookups_ = 0;        // guarded by activityLock_
  Serving serving_;            // guarded by activityLock_

  std::string neverAgain_;  // worker only: URLs answered with 403 or 404, each followed by CR LF
  std::atomic<DWORD> receiveTimeoutMs_{kDefaultReceiveTimeoutMs};
  std::atomic<double (*)()> clock_;
};

}  // namespace Http
