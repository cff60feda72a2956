/*
 * Tests the write side of a lock together with the process-wide pool of events that its waiters
 * share. The fixture starts each test with a closed pool and a counting log sink, and afterwards
 * checks that no event is in use and no kernel handle is left open. Tests with waiters hold the
 * lock, watch the reference count of its event to learn that a thread is really waiting, and only
 * then release. The stress tests rely on plain counters that come out wrong if two writers ever
 * overlap.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "core/diagnosticlog.h"
#include "core/readerwriterlockslim.h"
#include "platform/win/sync.h"

namespace {

// Counts the lines by text; safe from any thread (the log calls it inside its lock).
class CountingSink : public ILogSink {
 public:
  void WriteLine(LogLevel level, const WCHAR*, const WCHAR* text) override {
    const std::u16string t(text);
    // Matched by exact text. One test spins until noEvent rises, so a change to that message would
    // leave it waiting forever.
    if (t == u"pWait == nullptr") ++noEvent;
    if (t == u"NOT ENOUGH ARRAY SIZE") ++poolFull;
    if (level == LOG_ERROR) ++errors;
    ++all;
  }
  std::atomic<int> noEvent{0};
  std::atomic<int> poolFull{0};
  std::atomic<int> errors{0};
  std::atomic<int> all{0};
};

// Has no time limit: a condition that stays false hangs the test instead of failing it.
template <typename Condition>
void SpinUntil(Condition condition) {
  while (!condition()) std::this_thread::yield();
}

class WriteLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Closes events left from earlier use before the handles are counted, so the count in TearDown
    // compares like with like.
    GetWaitEventPool().CloseAll();
    handlesBefore_ = GetOpenKernelHandleCount();
    SetLogSink(GetDiagnosticLog(), &sink_);
  }
  void TearDown() override {
    // Detached first, because sink_ dies with the fixture while the log lives on.
    SetLogSink(GetDiagnosticLog(), nullptr);
    EXPECT_EQ(GetWaitEventPool().InUse(), 0);
    GetWaitEventPool().CloseAll();
    EXPECT_EQ(GetOpenKernelHandleCount(), handlesBefore_);  // every pooled event closed
  }

  // The number of waiters sharing the lock's event, 0 when it has none.
  static int Waiters(ReaderWriterLockSlim_Interlocked& lock) {
    // Reads the pointer once into a local. The lock may drop its event between two reads, and the
    // null check would then say nothing about the second one.
    WaitEvent* entry = lock.wait.load();
    return entry == nullptr ? 0 : GetWaitEventPool().RefCount(entry);
  }

  CountingSink sink_;
  std::size_t handlesBefore_ = 0;
};

TEST_F(WriteLockTest, UncontendedUseTouchesNoPool) {
  ReaderWriterLockSlim_Interlocked lock{};
  lock.EnterWriteLock(u"test");
  EXPECT_EQ(lock.state.load(), ReaderWriterLockSlim_Interlocked::kWriterHeld);
  lock.ReleaseWriteLock();
  { WriteLockScope scope(&lock, u"test"); }
  lock.Dispose();
  EXPECT_EQ(lock.state.load(), 0);
  EXPECT_EQ(lock.wait.load(), nullptr);
  EXPECT_EQ(GetWaitEventPool().EventCount(), 0);  // never built
  EXPECT_EQ(sink_.all.load(), 0);
}

// An unmatched release must leave the state at 0 and log one error; the lock has to work normally
// afterwards.
TEST_F(WriteLockTest, ReleasingAFreeLockIsLoggedAndChangesNothing) {
  ReaderWriterLockSlim_Interlocked lock{};
  lock.ReleaseWriteLock();
  EXPECT_EQ(lock.state.load(), 0);
  EXPECT_EQ(sink_.errors.load(), 1);
  lock.EnterWriteLock(u"test");  // still usable
  lock.ReleaseWriteLock();
  EXPECT_EQ(lock.state.load(), 0);
}

TEST_F(WriteLockTest, WaitersShareOneEventThatReturnsToThePool) {
  ReaderWriterLockSlim_Interlocked lock{};
  lock.EnterWriteLock(u"holder");
  std::atomic<int> acquired{0};
  std::atomic<bool> inside{false};
  std::atomic<bool> overlap{false};
  auto waiter = [&] {
    WriteLockScope scope(&lock, u"waiter");
    // exchange returns the former value, so true means that another thread was still inside.
    if (inside.exchange(true)) overlap = true;
    ++acquired;
    inside = false;
  };
  std::thread first(waiter);
  // The second thread starts only when the first is counted as a waiter, which makes the step from
  // one to two waiters certain.
  SpinUntil([&] { return Waiters(lock) == 1; });
  EXPECT_EQ(GetWaitEventPool().InUse(), 1);
  std::thread second(waiter);
  SpinUntil([&] { return Waiters(lock) == 2; });
  EXPECT_EQ(GetWaitEventPool().InUse(), 1);  // shared, not a second event
  EXPECT_EQ(acquired.load(), 0);

  lock.ReleaseWriteLock();
  first.join();
  second.join();
  EXPECT_EQ(acquired.load(), 2);
  EXPECT_FALSE(overlap.load());
  EXPECT_EQ(lock.state.load(), 0);
  EXPECT_EQ(lock.wait.load(), nullptr);
}

TEST_F(WriteLockTest, ContentionStressKeepsExactCounts) {
  constexpr int kLocks = 3;
  constexpr int kThreads = 8;
  constexpr int kRounds = 4000;
  ReaderWriterLockSlim_Interlocked locks[kLocks] = {};
  long counters[kLocks] = {};  // guarded by locks[i], deliberately not atomic
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int r = 0; r < kRounds; ++r) {
        // Spreads the threads over the locks and moves them on each round: thread 4 takes lock 1,
        // then 2, then 0.
        const int i = (t + r) % kLocks;
        WriteLockScope scope(&locks[i], u"stress");
        ++counters[i];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  long total = 0;
  for (int i = 0; i < kLocks; ++i) {
    EXPECT_EQ(locks[i].state.load(), 0);
    EXPECT_EQ(locks[i].wait.load(), nullptr);
    total += counters[i];
  }
  // 8 threads of 4000 rounds make 32000; a lost increment would show here.
  EXPECT_EQ(total, static_cast<long>(kThreads) * kRounds);
  EXPECT_LE(GetWaitEventPool().MaxInUse(), kLocks);  // one event per contended lock at most
  EXPECT_EQ(sink_.errors.load(), 0);
}

TEST_F(WriteLockTest, AnExhaustedPoolStillExcludes) {
  // Sets up a pool of a single event before the first wait, so the second contended lock finds
  // none left.
  ASSERT_TRUE(GetWaitEventPool()._Init(1));
  ReaderWriterLockSlim_Interlocked a{};
  ReaderWriterLockSlim_Interlocked b{};
  a.EnterWriteLock(u"holder");
  b.EnterWriteLock(u"holder");
  std::atomic<bool> gotA{false};
  std::atomic<bool> gotB{false};
  std::thread onA([&] {
    WriteLockScope scope(&a, u"waiter a");
    gotA = true;
  });
  SpinUntil([&] { return Waiters(a) == 1; });  // a's waiter holds the only event
  std::thread onB([&] {
    WriteLockScope scope(&b, u"waiter b");
    gotB = true;
  });
  // Three such messages show that the waiter keeps retrying and has not slipped through.
  SpinUntil([&] { return sink_.noEvent.load() >= 3; });  // b's waiter spins without an event
  EXPECT_GE(sink_.poolFull.load(), 1);
  EXPECT_FALSE(gotB.load());
  EXPECT_EQ(b.wait.load(), nullptr);

  // Released first, while the other lock is still held, to prove that a waiter without an event
  // gets in on its own.
  b.ReleaseWriteLock();
  onB.join();
  EXPECT_TRUE(gotB.load());
  EXPECT_FALSE(gotA.load());
  a.ReleaseWriteLock();
  onA.join();
  EXPECT_TRUE(gotA.load());
  EXPECT_EQ(GetWaitEventPool().EventCount(), 1);
}

TEST_F(WriteLockTest, StressWithAOneEventPoolKeepsExactCounts) {
  ASSERT_TRUE(GetWaitEventPool()._Init(1));
  SetLogSink(GetDiagnosticLog(), nullptr);  // the spinning waiters log on every retry
  constexpr int kThreads = 6;
  constexpr int kRounds = 2000;
  ReaderWriterLockSlim_Interlocked locks[2] = {};
  long counters[2] = {};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int r = 0; r < kRounds; ++r) {
        // A thread stays on one lock, so three threads share each of the two and each counter must
        // reach 3 * 2000 = 6000.
        WriteLockScope scope(&locks[t % 2], u"stress");
        ++counters[t % 2];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(counters[0] + counters[1], static_cast<long>(kThreads) * kRounds);
  EXPECT_EQ(counters[0], static_cast<long>(kThreads / 2) * kRounds);
}

// SetUp has closed the pool, so the first contended wait has to build it again, with the default
// number of events.
TEST_F(WriteLockTest, CloseAllThenTheNextWaitRebuildsThePool) {
  ReaderWriterLockSlim_Interlocked lock{};
  lock.EnterWriteLock(u"holder");
  std::thread waiter([&] { WriteLockScope scope(&lock, u"waiter"); });
  SpinUntil([&] { return Waiters(lock) == 1; });
  EXPECT_EQ(GetWaitEventPool().EventCount(), WaitEventPool::kDefaultEventCount);
  lock.ReleaseWriteLock();
  waiter.join();
}

}  // namespace
