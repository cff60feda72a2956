// A small exclusive lock that costs one atomic compare-exchange when it is free and owns no
// kernel object. A thread that finds it taken sleeps on a manual-reset event borrowed from the
// process-wide WaitEventPool, shared with every other thread waiting on the same lock; the event
// goes back to the pool when the last waiter leaves.
//
// Threads: every call is safe from any thread. The lock is not re-entrant.
// Lock order: a thread holding a ReaderWriterLockSlim_Interlocked may take the pool's lock; the
// pool's lock is never held while waiting for a ReaderWriterLockSlim_Interlocked.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "platform/win/wintypes.h"

// A pooled manual-reset event. Fields change only under the pool's lock.
struct WaitEvent {
  WaitEvent* next;   // free-list link
  HANDLE event;      // created not signalled; null when its creation failed
  int refCount;      // waiters sharing it
};

class WaitEventPool {
 public:
  static constexpr int kDefaultEventCount = 64;

  constexpr WaitEventPool() = default;
  WaitEventPool(const WaitEventPool&) = delete;
  WaitEventPool& operator=(const WaitEventPool&) = delete;

  // Creates count events (below 1 counts as 1) and chains them into the free list. False, with
  // "NOT ENOUGH MEMORY" logged, when the block cannot be allocated. Call only while the pool has
  // no block (at start, or after CloseAll).
  bool _Init(int count);
  // Gives the lock whose wait field this is a shared event: raises the refCount of the event it
  // has, else lends a free one (refCount 1, reset). Leaves the field null, with "NOT ENOUGH ARRAY
  // SIZE" logged, when none is free. Builds the pool with 64 events when it has none. Returns
  // the event the caller now holds a reference to, null when it got none.
  WaitEvent* GetWaitEvent(std::atomic<WaitEvent*>* wait);
  // Drops one waiter of the lock's event; the last one returns it to the free list, clears the
  // field and sets the event once on the way.
  void ReleaseWaitEvent(std::atomic<WaitEvent*>* wait);
  // Sets the lock's event when it has waiters.
  void WakeWaiters(std::atomic<WaitEvent*>* wait);
  // Closes every event and frees the block; the pool is rebuilt on demand afterwards. Call only
  // while no lock is waited for.
  void CloseAll();

  int RefCount(const WaitEvent* entry) const;  // waiters sharing a lent event
  int InUse() const;      // events lent to locks now
  int MaxInUse() const;   // the highest InUse seen
  int EventCount() const; // events in the block; 0 without one

 private:
  bool InitLocked(int count);
  void CloseAllLocked();

  // A std::mutex rather than a platform critical section: it is constant-initialised and
  // trivially destructible, so the pool works from any static initialiser or destructor.
  mutable std::mutex lock_;
  WaitEvent* freeHead_ = nullptr;
  // The block of events, owned; freed by CloseAll. Kept as a raw pointer so that the pool stays
  // trivially destructible (see the lock above).
  WaitEvent* events_ = nullptr;
  int count_ = 0;
  int inUse_ = 0;
  int maxInUse_ = 0;
};

// The process-wide pool, a static object of the start-up order (core/global.cpp).
WaitEventPool& GetWaitEventPool();

// A plain record zeroed by its owner: {0, null} is a free lock. Only the write side exists.
struct ReaderWriterLockSlim_Interlocked {
  static constexpr std::int32_t kWriterHeld = -100000;
  static constexpr DWORD kWaitRoundMs = 12000;

  std::atomic<std::int32_t> state{0};       // 0 free; kWriterHeld held by a writer
  std::atomic<WaitEvent*> wait{nullptr};    // the pooled event its waiters share

  // Returns when the calling thread holds the lock. owner: the caller's function name, used
  // only in diagnostics.
  void EnterWriteLock(const WCHAR* owner);
  // Releases the lock and wakes its waiters. On a lock that is not held it logs the misuse and
  // changes nothing.
  void ReleaseWriteLock();
  // Takes and releases the lock, so that nobody holds it when its owner is destroyed.
  void Dispose();
  // One wait for the lock's release (write: the waiter wants the write side).
  void WaitForWaitEventHandle(const WCHAR* owner, bool write);
  // Drops the calling waiter's reference to the lock's event (see WaitEventPool).
  void ReleaseWaitEvent();
  void WakeWaiters();
};

// Holds the write lock for the rest of a block.
class WriteLockScope {
 public:
  WriteLockScope(ReaderWriterLockSlim_Interlocked* lock, const WCHAR* owner) : lock_(lock) {
    lock_->EnterWriteLock(owner);
  }
  ~WriteLockScope() { lock_->ReleaseWriteLock(); }
  WriteLockScope(const WriteLockScope&) = delete;
  WriteLockScope& operator=(const WriteLockScope&) = delete;

 private:
  ReaderWriterLockSlim_Interlocked* lock_;
};
