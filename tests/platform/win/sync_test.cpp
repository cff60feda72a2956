/*
 * Runs events, threads, critical sections and the per-thread last error through their Win32-style
 * contracts. Tests that need a second thread hand it a small job struct on their own stack, hold
 * it at an event where timing matters, and read the results after waiting for the thread to end.
 * That wait both orders the memory accesses and keeps the job alive long enough. Handles are
 * closed by the test that opened them, since the fixtures build on a leak check.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "platform/win/lasterror.h"
#include "platform/win/sync.h"
#include "support/platformleaks.h"

namespace {

// Runs during static initialization, ahead of the tests, as GoogleTest requires. GoogleTest takes
// ownership of the environment and deletes it, so nothing here may.
[[maybe_unused]] auto* const g_leakEnvironment = ::testing::AddGlobalTestEnvironment(new PlatformLeakEnvironment);

constexpr DWORD kLongWaitMs = 20000;  // a safety limit only: the tests never wait for it to pass

class SyncTest : public PlatformLeakCheck {};

// Polls until enough threads are really blocked on the handle; a thread cannot announce this
// itself before it blocks. There is no time limit, so the count must be one that the started
// threads will reach.
void WaitUntilWaiters(HANDLE handle, std::size_t count) {
  while (GetWaiterCountForTesting(handle) < count) Sleep(1);
}

struct WaitJob {
  HANDLE event;
  // Starts as a failure, so a thread that never got to its wait cannot pass for a released one.
  DWORD result = WAIT_FAILED;
};

DWORD WaitOnEvent(void* parameter) {
  auto* job = static_cast<WaitJob*>(parameter);
  // Written before the thread ends and read by the test after waiting on the thread handle, so it
  // needs no lock.
  job->result = WaitForSingleObject(job->event, kLongWaitMs);
  return 0;
}

TEST_F(SyncTest, ManualResetEventStaysSetAndAutoResetReleasesOneWait) {
  // The second argument selects manual reset and the third the initial state: this event starts
  // unset, the next one starts set and releases a single wait.
  HANDLE manual = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE automatic = CreateEventW(nullptr, FALSE, TRUE, nullptr);
  ASSERT_NE(manual, nullptr);
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);
  EXPECT_TRUE(SetEvent(manual));
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
  EXPECT_TRUE(ResetEvent(manual));
  // A nonzero timeout goes through a real sleep, which the zero waits above do not.
  EXPECT_EQ(WaitForSingleObject(manual, 20), WAIT_TIMEOUT);

  EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_OBJECT_0);  // initially set, consumed
  EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_TIMEOUT);
  CloseHandle(manual);
  CloseHandle(automatic);
}

// Every thread already waiting is released by SetEvent even when the event is reset at once.
TEST_F(SyncTest, SetEventReleasesEveryWaiterOfAManualEventDespiteAnImmediateReset) {
  constexpr int kThreads = 4;
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // Built at full size before the threads start: they hold pointers to the elements, so the vector
  // must not grow afterwards.
  std::vector<WaitJob> jobs(kThreads, WaitJob{event});
  std::vector<HANDLE> threads;
  for (auto& job : jobs) threads.push_back(CreateThread(nullptr, 0, WaitOnEvent, &job, 0, nullptr));
  // Without this, a thread arriving after the reset would miss the signal and sit out the whole
  // time limit.
  WaitUntilWaiters(event, kThreads);
  SetEvent(event);
  ResetEvent(event);
  EXPECT_EQ(WaitForMultipleObjects(kThreads, threads.data(), TRUE, kLongWaitMs), WAIT_OBJECT_0);
  for (const auto& job : jobs) EXPECT_EQ(job.result, WAIT_OBJECT_0);
  for (HANDLE thread : threads) CloseHandle(thread);
  CloseHandle(event);
}

TEST_F(SyncTest, SetEventOnAnAutoResetEventReleasesExactlyOneWaiter) {
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  std::vector<WaitJob> jobs(2, WaitJob{event});
  HANDLE threads[2];
  for (int i = 0; i < 2; ++i) threads[i] = CreateThread(nullptr, 0, WaitOnEvent, &jobs[i], 0, nullptr);
  WaitUntilWaiters(event, 2);
  SetEvent(event);
  // Wait-any gives the index of the thread that ended, which shows that one waiter was let go. The
  // waiter count below shows that the other was not.
  DWORD first = WaitForMultipleObjects(2, threads, FALSE, kLongWaitMs);
  ASSERT_LT(first, 2u);
  EXPECT_EQ(GetWaiterCountForTesting(event), 1u);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);  // the signal went to the one waiter
  SetEvent(event);
  // The thread that ended earlier still counts, because a finished thread's handle stays
  // signalled.
  EXPECT_EQ(WaitForMultipleObjects(2, threads, TRUE, kLongWaitMs), WAIT_OBJECT_0);
  EXPECT_EQ(jobs[0].result, WAIT_OBJECT_0);
  EXPECT_EQ(jobs[1].result, WAIT_OBJECT_0);
  for (HANDLE thread : threads) CloseHandle(thread);
  CloseHandle(event);
}

TEST_F(SyncTest, WaitForMultipleObjectsAnyAndAll) {
  HANDLE a = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  HANDLE b = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE both[] = {a, b};
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_TIMEOUT);
  SetEvent(b);
  // Only b is set, so the result carries its index, 1. As a manual-reset event it stays set for
  // the next wait, where a at index 0 takes precedence and is consumed.
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0 + 1);
  SetEvent(a);
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0);  // the lowest index wins

  // Wait-all consumes nothing until all are set together.
  ResetEvent(b);
  // Only a is set here, so the wait-all must time out and leave a untouched. Consuming a before
  // finding b unset would lose a signal.
  SetEvent(a);
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(a, 0), WAIT_OBJECT_0);  // a was still set
  SetEvent(a);
  SetEvent(b);
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(a, 0), WAIT_TIMEOUT);  // the auto-reset one was consumed
  EXPECT_EQ(WaitForSingleObject(b, 0), WAIT_OBJECT_0);

  // The same handle twice is refused even for wait-any, and so is an empty list.
  HANDLE twice[] = {a, a};
  SetLastError(0);
  EXPECT_EQ(WaitForMultipleObjects(2, twice, FALSE, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(WaitForMultipleObjects(0, both, FALSE, 0), WAIT_FAILED);
  CloseHandle(a);
  CloseHandle(b);
}

TEST_F(SyncTest, StaleHandlesFailAndAreNeverReused) {
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ASSERT_TRUE(CloseHandle(event));
  HANDLE next = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // Created directly after the close, when a table that recycles its slots would most likely hand
  // out the same value again.
  EXPECT_NE(next, event);
  SetLastError(0);
  EXPECT_FALSE(SetEvent(event));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_FAILED);
  EXPECT_FALSE(CloseHandle(event));
  EXPECT_FALSE(CloseHandle(nullptr));
  EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
  EXPECT_EQ(WaitForSingleObject(next, 0), WAIT_TIMEOUT);  // the stale handle never reached it
  // Only unnamed events are supported; a name is refused rather than ignored.
  EXPECT_EQ(CreateEventW(nullptr, TRUE, FALSE, u"named"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
  CloseHandle(next);
}

TEST_F(SyncTest, HandlesAreCounted) {
  // Counts are compared with a starting value, so handles already open elsewhere do not matter.
  const std::size_t before = GetOpenKernelHandleCount();
  HANDLE events[3];
  for (HANDLE& event : events) event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  EXPECT_EQ(GetOpenKernelHandleCount(), before + 3);
  for (HANDLE event : events) CloseHandle(event);
  EXPECT_EQ(GetOpenKernelHandleCount(), before);
}

struct GateJob {
  HANDLE gate;
  DWORD threadId = 0;
};

DWORD WaitAtGate(void* parameter) {
  auto* job = static_cast<GateJob*>(parameter);
  // Stored before blocking, and compared with the id from CreateThread once the thread has ended.
  job->threadId = GetCurrentThreadId();
  WaitForSingleObject(job->gate, kLongWaitMs);
  // A value other than zero and STILL_ACTIVE, so the exit code read back must be this thread's
  // own.
  return 42;
}

TEST_F(SyncTest, ThreadEndCanBeWaitedForWithATimeout) {
  GateJob job{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  DWORD id = 0;
  HANDLE thread = CreateThread(nullptr, 0, WaitAtGate, &job, 0, &id);
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(WaitForSingleObject(thread, 20), WAIT_TIMEOUT);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, STILL_ACTIVE);
  // An exact count, so it relies on earlier tests having let their threads finish.
  EXPECT_EQ(GetRunningThreadCount(), 1u);

  SetEvent(job.gate);
  EXPECT_EQ(WaitForSingleObject(thread, kLongWaitMs), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);  // stays signalled
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 42u);
  EXPECT_EQ(job.threadId, id);
  EXPECT_NE(id, GetCurrentThreadId());
  EXPECT_NE(id, 0u);
  EXPECT_EQ(GetRunningThreadCount(), 0u);
  EXPECT_FALSE(SetEvent(thread));  // a thread is not an event
  CloseHandle(thread);
  CloseHandle(job.gate);
}

TEST_F(SyncTest, ClosingAThreadHandleLeavesTheThreadRunning) {
  GateJob job{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  HANDLE thread = CreateThread(nullptr, 0, WaitAtGate, &job, 0, nullptr);
  CloseHandle(thread);
  // The thread still counts as running although no handle refers to it any more.
  EXPECT_EQ(GetRunningThreadCount(), 1u);
  WaitUntilWaiters(job.gate, 1);
  SetEvent(job.gate);
  while (GetRunningThreadCount() != 0) Sleep(1);
  // Only after the running count has dropped to zero: until then the thread may still use the gate
  // and the job on this stack. With its handle closed, polling that count is how the test learns
  // of the end.
  CloseHandle(job.gate);
}

TEST_F(SyncTest, CreateThreadRefusesWhatItDoesNotSupport) {
  EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // The start function is valid here, so the flag alone causes the refusal. No thread starts,
  // which is why a null parameter does no harm.
  EXPECT_EQ(CreateThread(nullptr, 0, WaitAtGate, nullptr, CREATE_SUSPENDED, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
}

struct SectionJob {
  CRITICAL_SECTION* section;
  // Starts TRUE, so a thread that failed to run would break the checks that expect exclusion.
  BOOL entered = TRUE;
};

DWORD TryEnterOnce(void* parameter) {
  auto* job = static_cast<SectionJob*>(parameter);
  job->entered = TryEnterCriticalSection(job->section);
  // A successful try must be undone on this thread, or the section would stay owned after the
  // thread ends.
  if (job->entered) LeaveCriticalSection(job->section);
  return 0;
}

// The try needs a second thread, because the owner can always enter again. Waiting for it before
// returning keeps the job on this stack valid.
BOOL TryFromAnotherThread(CRITICAL_SECTION* section) {
  SectionJob job{section};
  HANDLE thread = CreateThread(nullptr, 0, TryEnterOnce, &job, 0, nullptr);
  WaitForSingleObject(thread, kLongWaitMs);
  CloseHandle(thread);
  return job.entered;
}

TEST_F(SyncTest, CriticalSectionIsRecursiveAndExcludesOtherThreads) {
  CRITICAL_SECTION section{};
  InitializeCriticalSectionAndSpinCount(&section, 4000);
  EnterCriticalSection(&section);
  EXPECT_TRUE(TryEnterCriticalSection(&section));  // again on the owning thread
  EXPECT_FALSE(TryFromAnotherThread(&section));
  LeaveCriticalSection(&section);
  // One enter and one successful try make a depth of two; after a single leave the depth is one,
  // so other threads stay out.
  EXPECT_FALSE(TryFromAnotherThread(&section));  // still held once
  LeaveCriticalSection(&section);
  EXPECT_TRUE(TryFromAnotherThread(&section));
  {
    // The inner scope ends the lock before the section is deleted, which must not happen while it
    // is held.
    CriticalSectionLock lock(&section);
    EXPECT_FALSE(TryFromAnotherThread(&section));
  }
  DeleteCriticalSection(&section);
  EXPECT_EQ(section.Impl, nullptr);
}

DWORD SetOwnLastError(void* parameter) {
  // Differs from the code set on the main thread, so a shared slot would show up on one side or
  // the other.
  SetLastError(ERROR_INVALID_PARAMETER);
  *static_cast<DWORD*>(parameter) = GetLastError();
  return 0;
}

TEST_F(SyncTest, LastErrorIsPerThread) {
  SetLastError(ERROR_ACCESS_DENIED);
  DWORD seenThere = 0;
  HANDLE thread = CreateThread(nullptr, 0, SetOwnLastError, &seenThere, 0, nullptr);
  WaitForSingleObject(thread, kLongWaitMs);
  CloseHandle(thread);
  EXPECT_EQ(seenThere, ERROR_INVALID_PARAMETER);
  // Holds only if the successful thread, wait and close calls above leave the caller's last error
  // alone.
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

}  // namespace
