// Private to platform/win: the machinery shared by the kernel objects and the message queues.
//
// One process-wide mutex (KernelMutex) guards every kernel object, every wait, the handle table,
// the message queues, the windows and the classes. Nothing is called out (window procedures,
// hooks, thread routines) while it is held.
//
// A wait is a Waiter registered with each object it waits on. An object that becomes signalled
// offers itself to its waiters in arrival order; a waiter whose wait can now complete takes the
// signal at once (auto-reset objects are consumed) and is woken. A released waiter therefore stays
// released whatever happens to the object afterwards.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/win/wintypes.h"

namespace winkernel {

std::mutex& KernelMutex();
using Guard = std::unique_lock<std::mutex>;

struct Waiter;

class Waitable {
 public:
  virtual ~Waitable() = default;
  // Both under KernelMutex.
  virtual bool IsSignaled() const = 0;
  virtual void Consume() {}
  // After the object became signalled, under KernelMutex: completes the waits that now can.
  void OfferToWaiters();
  std::size_t WaiterCount() const { return waiters_.size(); }

 private:
  friend struct Waiter;
  std::vector<Waiter*> waiters_;
};

struct Waiter {
  std::vector<std::shared_ptr<Waitable>> objects;
  bool waitAll = false;
  bool done = false;
  DWORD result = 0;
  std::condition_variable wake;

  // Under KernelMutex: completes the wait when it can (consuming the signals); true when done.
  bool TrySatisfy();
  void Register();
  void Unregister();
};

// Waits, with KernelMutex held through guard, until the objects satisfy the wait or the time runs
// out. wakeAtTick (a GetTickCount64 value, or UINT64_MAX) makes the waiter look again at that
// tick, for objects that become signalled by time alone. Returns WAIT_OBJECT_0 + index or
// WAIT_TIMEOUT.
DWORD WaitWithLock(Guard& guard, std::vector<std::shared_ptr<Waitable>> objects, bool waitAll, DWORD milliseconds,
                   ULONGLONG wakeAtTick);

// The kernel object behind a handle, or null (under KernelMutex).
std::shared_ptr<Waitable> LookupHandleLocked(HANDLE handle);

// Called on a thread started by CreateThread after its routine returned, before its handle is
// signalled: destroys what the thread still has of the message layer. Defined by window.cpp.
void EndThreadMessaging();

}  // namespace winkernel
