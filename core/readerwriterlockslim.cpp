#include "core/readerwriterlockslim.h"

#include <new>

#include "core/diagnosticlog.h"
#include "core/textbuilder.h"
#include "platform/win/lasterror.h"
#include "platform/win/sync.h"

namespace {

constexpr const WCHAR* kFile = u"readerwriterlockslim";
constexpr int kMaxInUseReportFloor = 4;  // a new maximum above this is logged
constexpr int kWaitTextCapacity = 256;

void LogInfo(const WCHAR* function, const WCHAR* text) {
  LogWrite(GetDiagnosticLog(), LOG_INFO, kFile, function, __LINE__, text);
}

void LogLastError(const WCHAR* function) { LogWriteError(GetDiagnosticLog(), kFile, function, __LINE__, GetLastError()); }

void ResetEventLogged(HANDLE event) {
  if (!ResetEvent(event)) LogLastError(u"WaitEvent::__Reset");
}

void SetEventLogged(HANDLE event) {
  if (!SetEvent(event)) LogLastError(u"WaitEvent::__Set");
}

bool IsHeld(std::int32_t state) { return state < 0; }

}  // namespace

// ---- WaitEventPool -------------------------------------------------------------------------------

bool WaitEventPool::_Init(int count) {
  std::lock_guard<std::mutex> guard(lock_);
  return InitLocked(count);
}

bool WaitEventPool::InitLocked(int count) {
  if (events_ != nullptr) return true;
  if (count < 1) count = 1;
  WaitEvent* block = new (std::nothrow) WaitEvent[count]();
  if (block == nullptr) {
    LogInfo(u"WaitEventPool::_Init", u"NOT ENOUGH MEMORY");
    return false;
  }
  for (int i = 0; i < count; ++i) {
    block[i].event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (block[i].event == nullptr) LogLastError(u"WaitEvent::WaitEvent");
    block[i].next = i + 1 < count ? &block[i + 1] : nullptr;
  }
  events_ = block;
  count_ = count;
  freeHead_ = block;
  return true;
}

WaitEvent* WaitEventPool::GetWaitEvent(std::atomic<WaitEvent*>* wait) {
  std::lock_guard<std::mutex> guard(lock_);
  if (events_ == nullptr) InitLocked(kDefaultEventCount);
  WaitEvent* shared = wait->load();
  if (shared != nullptr) {
    ++shared->refCount;
    return shared;
  }
  WaitEvent* entry = freeHead_;
  if (entry == nullptr) {
    LogInfo(u"WaitEventPool::GetWaitEvent", u"NOT ENOUGH ARRAY SIZE");
    return nullptr;
  }
  freeHead_ = entry->next;
  entry->next = nullptr;
  ++inUse_;
  if (inUse_ > maxInUse_) {
    maxInUse_ = inUse_;
    if (inUse_ > kMaxInUseReportFloor) {
      WCHAR text[kWaitTextCapacity];
      ConcatTextW_sis3is2(text, kWaitTextCapacity, u"MaxEventHandlesUsed = ", inUse_, u" / ", u"", u"", count_, u"",
                          u"");
      LogInfo(u"WaitEventPool::GetWaitEvent", text);
    }
  }
  entry->refCount = 1;
  ResetEventLogged(entry->event);
  wait->store(entry);
  return entry;
}

void WaitEventPool::ReleaseWaitEvent(std::atomic<WaitEvent*>* wait) {
  if (wait->load() == nullptr) return;
  std::lock_guard<std::mutex> guard(lock_);
  WaitEvent* entry = wait->load();
  if (entry == nullptr || entry->refCount == 0) return;
  if (--entry->refCount != 0) return;
  entry->next = freeHead_;
  freeHead_ = entry;
  --inUse_;
  wait->store(nullptr);
  SetEventLogged(entry->event);
}

void WaitEventPool::WakeWaiters(std::atomic<WaitEvent*>* wait) {
  if (wait->load() == nullptr) return;
  std::lock_guard<std::mutex> guard(lock_);
  WaitEvent* entry = wait->load();
  if (entry != nullptr && entry->refCount != 0) SetEventLogged(entry->event);
}

void WaitEventPool::CloseAll() {
  std::lock_guard<std::mutex> guard(lock_);
  CloseAllLocked();
}

void WaitEventPool::CloseAllLocked() {
  if (events_ == nullptr) return;
  for (int i = 0; i < count_; ++i) {
    if (events_[i].event != nullptr && !CloseHandle(events_[i].event)) LogLastError(u"WaitEvent::~WaitEvent");
  }
  delete[] events_;
  events_ = nullptr;
  freeHead_ = nullptr;
  count_ = 0;
  inUse_ = 0;
}

int WaitEventPool::RefCount(const WaitEvent* entry) const {
  std::lock_guard<std::mutex> guard(lock_);
  return entry->refCount;
}

int WaitEventPool::InUse() const {
  std::lock_guard<std::mutex> guard(lock_);
  return inUse_;
}

int WaitEventPool::MaxInUse() const {
  std::lock_guard<std::mutex> guard(lock_);
  return maxInUse_;
}

int WaitEventPool::EventCount() const {
  std::lock_guard<std::mutex> guard(lock_);
  return count_;
}

// ---- ReaderWriterLockSlim_Interlocked ------------------------------------------------------------

void ReaderWriterLockSlim_Interlocked::EnterWriteLock(const WCHAR* owner) {
  for (;;) {
    std::int32_t expected = 0;
    if (state.compare_exchange_strong(expected, kWriterHeld)) return;
    WaitForWaitEventHandle(owner, true);
  }
}

void ReaderWriterLockSlim_Interlocked::ReleaseWriteLock() {
  std::int32_t expected = kWriterHeld;
  if (!state.compare_exchange_strong(expected, 0)) {
    // Adding 100000 to a lock that is not held would leave it unusable; refuse instead.
    LogWrite(GetDiagnosticLog(), LOG_ERROR, kFile, u"ReaderWriterLockSlim_Interlocked::ReleaseWriteLock", __LINE__,
             u"ReleaseWriteLock on a lock that is not held");
    return;
  }
  WakeWaiters();
}

void ReaderWriterLockSlim_Interlocked::Dispose() {
  EnterWriteLock(u"ReaderWriterLockSlim_Interlocked::Dispose");
  ReleaseWriteLock();
}

void ReaderWriterLockSlim_Interlocked::WaitForWaitEventHandle(const WCHAR* owner, bool write) {
  constexpr const WCHAR* kFunction = u"ReaderWriterLockSlim_Interlocked::WaitForWaitEventHandle";
  WaitEventPool& pool = GetWaitEventPool();
  WaitEvent* entry = pool.GetWaitEvent(&wait);
  if (entry == nullptr) {
    // Only when the pool is exhausted: the caller retries at once.
    if (IsHeld(state.load())) LogInfo(kFunction, u"pWait == nullptr");
    return;
  }
  while (IsHeld(state.load())) {
    if (write) {
      ResetEventLogged(entry->event);
      // A release between the check and the reset set the event already and the reset swallowed
      // it: read the state again before sleeping.
      if (!IsHeld(state.load())) break;
    }
    const DWORD result = WaitForSingleObject(entry->event, kWaitRoundMs);
    if (result == WAIT_OBJECT_0) break;
    if (result != WAIT_TIMEOUT) {
      if (result == WAIT_FAILED) LogLastError(u"WaitEvent::__Wait");
      LogInfo(kFunction, u"WAIT_RESULT::FAILED");
      break;
    }
    if (pool.RefCount(entry) <= 1) break;
    WCHAR text[kWaitTextCapacity];
    text[0] = 0;
    TextBuilder b{text, kWaitTextCapacity, 0, false};
    b.Append(owner);
    b.Append(write ? u" is waiting for write lock (thread " : u" is waiting for read lock (thread ");
    b.AppendUInt(GetCurrentThreadId());
    b.Append(u")");
    LogInfo(kFunction, text);
  }
  // This waiter holds a reference, so the lock's wait field is still this entry.
  ReleaseWaitEvent();
}

void ReaderWriterLockSlim_Interlocked::ReleaseWaitEvent() { GetWaitEventPool().ReleaseWaitEvent(&wait); }

void ReaderWriterLockSlim_Interlocked::WakeWaiters() { GetWaitEventPool().WakeWaiters(&wait); }
