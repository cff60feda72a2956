// A test fixture base that fails a test which leaves a kernel handle, a running thread, a window
// or a timer of the platform layer behind.
#pragma once

#include <gtest/gtest.h>

#include "platform/win/sync.h"
#include "platform/win/window.h"

struct PlatformCounts {
  std::size_t handles = GetOpenKernelHandleCount();
  std::size_t threads = GetRunningThreadCount();
  std::size_t windows = GetLiveWindowCount();
  std::size_t timers = GetActiveTimerCount();
};

inline void ExpectNoPlatformLeaks(const PlatformCounts& before) {
  PlatformCounts after;
  EXPECT_EQ(after.handles, before.handles) << "kernel handles left open";
  EXPECT_EQ(after.threads, before.threads) << "threads left running";
  EXPECT_EQ(after.windows, before.windows) << "windows left alive";
  EXPECT_EQ(after.timers, before.timers) << "timers left active";
}

class PlatformLeakCheck : public ::testing::Test {
 protected:
  void TearDown() override { ExpectNoPlatformLeaks(before_); }

 private:
  PlatformCounts before_;
};

// Register once per test binary: fails the run when anything of the platform layer is still
// alive after the last test.
class PlatformLeakEnvironment : public ::testing::Environment {
 public:
  void TearDown() override { ExpectNoPlatformLeaks(PlatformCounts{0, 0, 0, 0}); }
};
