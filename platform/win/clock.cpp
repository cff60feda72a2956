/*
 * Serves tick counts and wall-clock times, both replaceable by tests, and checks dates and times
 * of day. Ticks are the boot clock plus g_tickOffsetMs. GetSystemTime and GetLocalTime share
 * ReadWallClock, which asks the override first and otherwise breaks down the real time, cached per
 * thread.
 */
#include "platform/win/clock.h"

#include <atomic>
#include <ctime>
#include <mutex>

namespace {

// Milliseconds added to the monotonic clock's reading (test hooks only).
std::atomic<long long> g_tickOffsetMs{0};

// The mutex keeps utc and local a matching pair; active can be read without it, so reads with no
// override set take no lock.
struct WallClockOverride {
  std::mutex mutex;
  std::atomic<bool> active{false};
  std::atomic<unsigned> replacements{0};
  SYSTEMTIME utc{};
  SYSTEMTIME local{};
};

WallClockOverride& Override() {
  // Never deleted, so threads still running while statics are destroyed can read it.
  static WallClockOverride* state = new WallClockOverride;
  return *state;
}

// Milliseconds since boot, suspended time included.
long long RawTickMs() {
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace

// Unlike RawTickMs this clock leaves out suspended time, and the result does not follow
// g_tickOffsetMs.
long long CoarseSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return static_cast<long long>(now.tv_sec);
}

namespace {

SYSTEMTIME ToSystemTime(const std::tm& parts, long milliseconds) {
  SYSTEMTIME time{};
  // A tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
  time.wYear = static_cast<WORD>(parts.tm_year + 1900);
  time.wMonth = static_cast<WORD>(parts.tm_mon + 1);
  time.wDayOfWeek = static_cast<WORD>(parts.tm_wday);
  time.wDay = static_cast<WORD>(parts.tm_mday);
  time.wHour = static_cast<WORD>(parts.tm_hour);
  time.wMinute = static_cast<WORD>(parts.tm_min);
  time.wSecond = static_cast<WORD>(parts.tm_sec);
  time.wMilliseconds = static_cast<WORD>(milliseconds);
  return time;
}

bool ReadOverride(SYSTEMTIME* time, bool local) {
  WallClockOverride& state = Override();
  if (!state.active.load(std::memory_order_acquire)) return false;
  std::lock_guard<std::mutex> lock(state.mutex);
  // Tested again under the lock, as the override may have been cleared since the first test.
  if (!state.active.load(std::memory_order_relaxed)) return false;
  *time = local ? state.local : state.utc;
  return true;
}

void ReadWallClock(SYSTEMTIME* time, bool local) {
  if (time == nullptr || ReadOverride(time, local)) return;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // The broken-down time changes once a second: each thread keeps its last one, local and UTC.
  struct Second {
    time_t seconds = -1;
    std::tm parts{};
  };
  thread_local Second last[2];
  Second& cached = last[local ? 1 : 0];
  // Compared for inequality, so a clock that was set back also refreshes the parts.
  if (cached.seconds != now.tv_sec) {
    if (local) {
      localtime_r(&now.tv_sec, &cached.parts);
    } else {
      gmtime_r(&now.tv_sec, &cached.parts);
    }
    cached.seconds = now.tv_sec;
  }
  *time = ToSystemTime(cached.parts, now.tv_nsec / 1000000);
}

}  // namespace

ULONGLONG GetTickCount64() { return static_cast<ULONGLONG>(RawTickMs() + g_tickOffsetMs.load()); }

// Keeps the low 32 bits, so it wraps to 0 after 4294967296 ms, about 49.7 days.
DWORD GetTickCount() { return static_cast<DWORD>(GetTickCount64()); }

void GetSystemTime(SYSTEMTIME* time) { ReadWallClock(time, false); }

void GetLocalTime(SYSTEMTIME* time) { ReadWallClock(time, true); }

// Stores a difference, so time runs on from tickNow: a raw reading of 5000 and a tickNow of 1000
// give -4000.
void SetTickCountForTesting(ULONGLONG tickNow) { g_tickOffsetMs.store(static_cast<long long>(tickNow) - RawTickMs()); }

void AdvanceTickCountForTesting(ULONGLONG milliseconds) { g_tickOffsetMs.fetch_add(static_cast<long long>(milliseconds)); }

void ResetTickCountForTesting() { g_tickOffsetMs.store(0); }

void SetWallClockForTesting(const SYSTEMTIME* utc, const SYSTEMTIME* local) {
  WallClockOverride& state = Override();
  std::lock_guard<std::mutex> lock(state.mutex);
  // Either pointer being null switches the override off; that raises the replacements counter too.
  const bool active = utc != nullptr && local != nullptr;
  if (active) {
    state.utc = *utc;
    state.local = *local;
  }
  state.active.store(active, std::memory_order_release);
  state.replacements.fetch_add(1, std::memory_order_release);
}

unsigned WallClockReplacements() { return Override().replacements.load(std::memory_order_acquire); }

bool IsCalendarDay(int year, int month, int day) {
  if (year < 1601 || year > 30827 || month < 1 || month > 12 || day < 1) return false;
  // The month was checked above, so month - 1 is a valid index. February 1900 gets 28 days and
  // February 2000 gets 29.
  static constexpr int kDaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= kDaysInMonth[month - 1] + (month == 2 && leap ? 1 : 0);
}

// Hour 24 and a leap second (60) are refused.
bool IsClockTime(int hour, int minute, int second, int milliseconds) {
  return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59 && milliseconds >= 0 &&
         milliseconds <= 999;
}
