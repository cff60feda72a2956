/*
 * Implements events, threads, waits and critical sections on standard C++ primitives. Handles map
 * to shared Waitable objects in one table, and a single kernel mutex guards that table, the
 * objects' states and their waiter lists. A wait tests its objects, registers a Waiter with each
 * and sleeps on the Waiter's own condition variable; SetEvent or a finishing thread changes a
 * state and offers it to the registered waiters, completing their waits on their behalf. Functions
 * ending in Locked expect the caller to hold the mutex. Critical sections stand apart, each with
 * its own mutex.
 */
#include "platform/win/sync.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/win/clock.h"
#include "platform/win/kernelobjects.h"
#include "platform/win/lasterror.h"

// Recursive because the owning thread may enter a section again; each enter needs its own leave.
struct CriticalSectionImpl {
  std::recursive_mutex mutex;
};

namespace winkernel {
namespace {

using SteadyClock = std::chrono::steady_clock;

// An event that is a plain flag under the kernel mutex. Setting it twice with nobody waiting still
// releases just one auto-reset wait, since sets are not counted.
class EventObject : public Waitable {
 public:
  EventObject(bool manualReset, bool initialState) : manualReset_(manualReset), signaled_(initialState) {}
  bool IsSignaled() const override { return signaled_; }
  void Consume() override {
    // A satisfied wait takes an auto-reset event's signal with it; a manual-reset event stays
    // signaled until Reset.
    if (!manualReset_) signaled_ = false;
  }
  void Set() {
    signaled_ = true;
    // With an auto-reset event, a waiter that accepts the offer has already cleared signaled_ when
    // this returns.
    OfferToWaiters();
  }
  void Reset() { signaled_ = false; }

 private:
  bool manualReset_;
  bool signaled_;
};

// Becomes signaled when the thread's function has returned and stays so, since ended is never set
// back. Until then exitCode reads STILL_ACTIVE.
class ThreadObject : public Waitable {
 public:
  bool IsSignaled() const override { return ended; }
  bool ended = false;
  DWORD exitCode = STILL_ACTIVE;
};

// Handle values are ids times 4: never null, never INVALID_HANDLE_VALUE, never reused.
struct HandleTable {
  std::unordered_map<std::uintptr_t, std::shared_ptr<Waitable>> objects;
  std::uintptr_t nextId = 1;
  // Counts threads by their execution, not by handles: closing a thread's handle does not lower
  // it.
  std::size_t runningThreads = 0;
};

// Deliberately never destroyed: threads may still finish after static destruction began.
HandleTable& Handles() {
  static HandleTable* table = new HandleTable;
  return *table;
}

std::uintptr_t HandleId(HANDLE handle) { return reinterpret_cast<std::uintptr_t>(handle) >> 2; }

HANDLE InsertHandleLocked(std::shared_ptr<Waitable> object) {
  HandleTable& table = Handles();
  std::uintptr_t id = table.nextId++;
  table.objects.emplace(id, std::move(object));
  // The first id, 1, becomes handle value 4; the two low bits stay clear, which the lookup relies
  // on.
  return reinterpret_cast<HANDLE>(id << 2);
}

template <typename T>
std::shared_ptr<T> LookupLocked(HANDLE handle) {
  // A handle of another kind, such as a thread passed to SetEvent, casts to null and is reported
  // like an unknown handle.
  auto object = std::dynamic_pointer_cast<T>(LookupHandleLocked(handle));
  if (!object) SetLastError(ERROR_INVALID_HANDLE);
  return object;
}

std::atomic<DWORD> g_nextThreadId{1};
std::atomic<int> g_failThreadCreations{0};
// 0 means no id assigned yet, which is why g_nextThreadId starts at 1.
thread_local DWORD t_threadId = 0;

}  // namespace

std::mutex& KernelMutex() {
  static std::mutex* mutex = new std::mutex;
  return *mutex;
}

std::shared_ptr<Waitable> LookupHandleLocked(HANDLE handle) {
  std::uintptr_t raw = reinterpret_cast<std::uintptr_t>(handle);
  // Without the low-bit test, a value such as 6 would shift down to id 1 and find the object of
  // handle 4.
  if (raw == 0 || (raw & 3) != 0) return nullptr;
  auto& objects = Handles().objects;
  auto found = objects.find(HandleId(handle));
  return found == objects.end() ? nullptr : found->second;
}

void Waitable::OfferToWaiters() {
  // Iterates over a copy because a satisfied waiter unregisters itself, which erases from waiters_
  // during the loop.
  std::vector<Waiter*> waiting = waiters_;
  for (Waiter* waiter : waiting) {
    // Notified while the kernel mutex is held: the Waiter lives on the sleeping thread's stack and
    // cannot go away until that thread gets the mutex back. Waiters are tried in order of
    // registration, so one set of an auto-reset event releases the earliest one that can use it.
    if (!waiter->done && waiter->TrySatisfy()) waiter->wake.notify_one();
  }
}

// Completes the wait if its condition holds now, run either by the waiting thread or by the one
// that signals. Once done is set the result is final, so a later call neither consumes a second
// time nor changes it.
bool Waiter::TrySatisfy() {
  if (done) return true;
  if (waitAll) {
    // All objects are checked before any is consumed, so an incomplete wait leaves the signals for
    // others.
    for (const auto& object : objects) {
      if (!object->IsSignaled()) return false;
    }
    for (const auto& object : objects) object->Consume();
    result = WAIT_OBJECT_0;
  } else {
    auto first = std::find_if(objects.begin(), objects.end(), [](const auto& object) { return object->IsSignaled(); });
    if (first == objects.end()) return false;
    (*first)->Consume();
    // The lowest signaled index wins and only that object is consumed: with objects 1 and 2 of
    // three signaled, the result is WAIT_OBJECT_0 + 1 and object 2 keeps its signal.
    result = WAIT_OBJECT_0 + static_cast<DWORD>(first - objects.begin());
  }
  done = true;
  // Leaves every list, not just that of the signaled object, so no object keeps a pointer to a
  // finished Waiter. Before Register this finds nothing to remove.
  Unregister();
  return true;
}

void Waiter::Register() {
  for (const auto& object : objects) object->waiters_.push_back(this);
}

void Waiter::Unregister() {
  for (const auto& object : objects) {
    auto& list = object->waiters_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
}

// Waits with the kernel mutex held on entry; sleeping releases it and waking takes it again. As
// the first test and the registration happen under one hold, no signal can slip in between. The
// vector's shared pointers keep the objects alive even if their handles are closed during the
// wait. wakeAtTick adds a moment at which the objects are tested again without ending the wait.
DWORD WaitWithLock(Guard& guard, std::vector<std::shared_ptr<Waitable>> objects, bool waitAll, DWORD milliseconds,
                   ULONGLONG wakeAtTick) {
  constexpr ULONGLONG kNoTick = std::numeric_limits<ULONGLONG>::max();
  Waiter waiter;
  waiter.objects = std::move(objects);
  waiter.waitAll = waitAll;
  if (waiter.TrySatisfy()) return waiter.result;
  if (milliseconds == 0) return WAIT_TIMEOUT;

  const bool forever = milliseconds == INFINITE;
  const auto deadline = SteadyClock::now() + std::chrono::milliseconds(forever ? 0 : milliseconds);
  waiter.Register();
  for (;;) {
    bool hasLimit = !forever;
    auto until = deadline;
    if (wakeAtTick != kNoTick) {
      ULONGLONG tick = GetTickCount64();
      auto atTick = SteadyClock::now() + std::chrono::milliseconds(wakeAtTick > tick ? wakeAtTick - tick : 0);
      // Sleeps until the earlier of the two limits: with 500 ms left and the tick 200 ms away, it
      // wakes after 200 ms, tests, and goes on towards the deadline.
      until = hasLimit ? std::min(until, atTick) : atTick;
      hasLimit = true;
      if (wakeAtTick <= tick) wakeAtTick = kNoTick;  // look once more, then only for signals
    }
    if (hasLimit) {
      waiter.wake.wait_until(guard, until);
    } else {
      waiter.wake.wait(guard);
    }
    // Tested before the deadline, so a signal that arrives together with the timeout counts as
    // success. It also absorbs spurious wakeups, which just lead to another round.
    if (waiter.TrySatisfy()) return waiter.result;
    if (!forever && SteadyClock::now() >= deadline) {
      waiter.Unregister();
      return WAIT_TIMEOUT;
    }
  }
}

}  // namespace winkernel

using winkernel::Guard;
using winkernel::KernelMutex;

// ---- Critical sections ---------------------------------------------------------------------

void InitializeCriticalSection(CRITICAL_SECTION* section) { section->Impl = new CriticalSectionImpl; }

BOOL InitializeCriticalSectionAndSpinCount(CRITICAL_SECTION* section, DWORD /*spinCount*/) {
  InitializeCriticalSection(section);
  return TRUE;
}

static CriticalSectionImpl& CheckedImpl(CRITICAL_SECTION* section) {
  // A section that was deleted has a null Impl and ends the process here instead of locking freed
  // memory.
  if (section == nullptr || section->Impl == nullptr) std::abort();
  return *section->Impl;
}

void EnterCriticalSection(CRITICAL_SECTION* section) { CheckedImpl(section).mutex.lock(); }

BOOL TryEnterCriticalSection(CRITICAL_SECTION* section) { return CheckedImpl(section).mutex.try_lock() ? TRUE : FALSE; }

void LeaveCriticalSection(CRITICAL_SECTION* section) { CheckedImpl(section).mutex.unlock(); }

void DeleteCriticalSection(CRITICAL_SECTION* section) {
  delete section->Impl;
  section->Impl = nullptr;
}

// ---- Waits and handles ---------------------------------------------------------------------

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) { return WaitForMultipleObjects(1, &handle, FALSE, milliseconds); }

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
  if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || handles == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  Guard guard(KernelMutex());
  std::vector<std::shared_ptr<winkernel::Waitable>> objects;
  for (DWORD i = 0; i < count; ++i) {
    auto object = winkernel::LookupHandleLocked(handles[i]);
    if (!object) {
      SetLastError(ERROR_INVALID_HANDLE);
      return WAIT_FAILED;
    }
    // The same object twice is refused, whichever kind of wait is asked for; two different handles
    // are never compared by value, only by the object they lead to.
    if (std::find(objects.begin(), objects.end(), object) != objects.end()) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return WAIT_FAILED;
    }
    objects.push_back(std::move(object));
  }
  return winkernel::WaitWithLock(guard, std::move(objects), waitAll != FALSE, milliseconds,
                                 std::numeric_limits<ULONGLONG>::max());
}

BOOL CloseHandle(HANDLE handle) {
  Guard guard(KernelMutex());
  if (!winkernel::LookupHandleLocked(handle)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Drops just the table's reference. A wait in progress or a running thread holds its own, so
  // closing a thread's handle does not stop the thread.
  winkernel::Handles().objects.erase(winkernel::HandleId(handle));
  return TRUE;
}

// ---- Events --------------------------------------------------------------------------------

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES /*attributes*/, BOOL manualReset, BOOL initialState, LPCWSTR name) {
  if (name != nullptr) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  auto event = std::make_shared<winkernel::EventObject>(manualReset != FALSE, initialState != FALSE);
  Guard guard(KernelMutex());
  return winkernel::InsertHandleLocked(std::move(event));
}

BOOL SetEvent(HANDLE event) {
  Guard guard(KernelMutex());
  auto object = winkernel::LookupLocked<winkernel::EventObject>(event);
  if (!object) return FALSE;
  object->Set();
  return TRUE;
}

BOOL ResetEvent(HANDLE event) {
  Guard guard(KernelMutex());
  auto object = winkernel::LookupLocked<winkernel::EventObject>(event);
  if (!object) return FALSE;
  object->Reset();
  return TRUE;
}

// ---- Threads -------------------------------------------------------------------------------

DWORD GetCurrentThreadId() {
  // Threads not started by CreateThread get their id on first asking; the others have it set
  // before their start routine runs.
  if (winkernel::t_threadId == 0) winkernel::t_threadId = winkernel::g_nextThreadId.fetch_add(1);
  return winkernel::t_threadId;
}

HANDLE CreateThread(LPSECURITY_ATTRIBUTES /*attributes*/, SIZE_T /*stackSize*/, LPTHREAD_START_ROUTINE start,
                    LPVOID parameter, DWORD creationFlags, DWORD* threadId) {
  if (start == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if ((creationFlags & CREATE_SUSPENDED) != 0) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  for (int left = winkernel::g_failThreadCreations.load(); left > 0;) {
    // A failed exchange reloads left, so concurrent callers use up each requested failure once and
    // the counter never drops below zero.
    if (winkernel::g_failThreadCreations.compare_exchange_weak(left, left - 1)) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
  }
  auto thread = std::make_shared<winkernel::ThreadObject>();
  const DWORD newId = winkernel::g_nextThreadId.fetch_add(1);
  HANDLE handle;
  {
    // Entered and counted before the thread starts, because a short thread may finish, and lower
    // the count, before this function returns.
    Guard guard(KernelMutex());
    handle = winkernel::InsertHandleLocked(thread);
    ++winkernel::Handles().runningThreads;
  }
  try {
    std::thread([thread, start, parameter, newId] {
      winkernel::t_threadId = newId;
      DWORD exitCode = start(parameter);
      // Runs before the thread is marked as ended, so whoever waits on the handle resumes only
      // after this cleanup.
      winkernel::EndThreadMessaging();
      Guard guard(KernelMutex());
      // The exit code, the ended flag and the count change under one hold of the mutex, so a
      // released waiter reads the final code rather than STILL_ACTIVE.
      thread->exitCode = exitCode;
      thread->ended = true;
      --winkernel::Handles().runningThreads;
      thread->OfferToWaiters();
    }).detach();
  } catch (const std::exception&) {
    // std::thread throws when the system cannot start a thread; the handle and the count are taken
    // back, as the closure that would lower the count never runs.
    Guard guard(KernelMutex());
    winkernel::Handles().objects.erase(winkernel::HandleId(handle));
    --winkernel::Handles().runningThreads;
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (threadId != nullptr) *threadId = newId;
  return handle;
}

BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode) {
  Guard guard(KernelMutex());
  auto object = winkernel::LookupLocked<winkernel::ThreadObject>(thread);
  if (!object || exitCode == nullptr) {
    // An unknown handle already had its error set by the lookup; only a null exitCode still needs
    // one.
    if (object) SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *exitCode = object->exitCode;
  return TRUE;
}

void Sleep(DWORD milliseconds) {
  if (milliseconds == INFINITE) {
    // INFINITE is the largest DWORD and would otherwise end as an ordinary sleep of about 49.7
    // days.
    for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::size_t GetOpenKernelHandleCount() {
  // Counts table entries, so a finished thread is included until its handle is closed.
  Guard guard(KernelMutex());
  return winkernel::Handles().objects.size();
}

std::size_t GetRunningThreadCount() {
  Guard guard(KernelMutex());
  return winkernel::Handles().runningThreads;
}

void FailThreadCreationForTesting(int count) { winkernel::g_failThreadCreations.store(count); }

std::size_t GetWaiterCountForTesting(HANDLE handle) {
  Guard guard(KernelMutex());
  auto object = winkernel::LookupHandleLocked(handle);
  return object ? object->WaiterCount() : 0;
}
