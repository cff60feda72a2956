/*
 * Checks Win32-style calls for error codes, ticks, wall clock, random numbers and module paths
 * against fixed expectations, some of them taken from the POSIX clock. Most tests follow one
 * pattern: put the service into a known state, call it, then compare both the returned value and
 * the last error. That state outlives a single call, so a test that shifts the ticks or replaces
 * the wall clock has to put it back for the tests that follow.
 */
#include <gtest/gtest.h>

#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <string>

#include "platform/win/clock.h"
#include "platform/win/lasterror.h"
#include "platform/win/module.h"
#include "platform/win/random.h"

namespace {

TEST(LastErrorTest, ErrnoMapsToTheWin32Codes) {
  struct Case {
    int errnoValue;
    DWORD code;
  };
  // Two errno values may share one code, as EACCES and EPERM do, so the mapping cannot be
  // reversed. The last row is a value with no mapping of its own and pins the fallback.
  const Case cases[] = {
      {0, ERROR_SUCCESS},          {ENOENT, ERROR_FILE_NOT_FOUND},   {ENOTDIR, ERROR_PATH_NOT_FOUND},
      {EACCES, ERROR_ACCESS_DENIED}, {EPERM, ERROR_ACCESS_DENIED},   {EBADF, ERROR_INVALID_HANDLE},
      {ENOMEM, ERROR_NOT_ENOUGH_MEMORY}, {EINVAL, ERROR_INVALID_PARAMETER}, {EEXIST, ERROR_ALREADY_EXISTS},
      {ENOSPC, ERROR_DISK_FULL},   {ECONNREFUSED, WSAECONNREFUSED}, {ETIMEDOUT, WSAETIMEDOUT},
      {ECONNRESET, WSAECONNRESET}, {EWOULDBLOCK, WSAEWOULDBLOCK},   {9999, ERROR_GEN_FAILURE},
  };
  for (const Case& c : cases) EXPECT_EQ(Win32ErrorFromErrno(c.errnoValue), c.code) << "errno " << c.errnoValue;
}

TEST(LastErrorTest, SystemMessagesAreWrittenWholeOrNotAtAll) {
  WCHAR buffer[64];
  // The returned length leaves out the terminator: "Access is denied." is 17 characters, and no
  // line break follows it.
  DWORD length = FormatSystemMessageW(ERROR_ACCESS_DENIED, buffer, 64);
  EXPECT_EQ(std::u16string(buffer), u"Access is denied.");
  EXPECT_EQ(length, 17u);

  // Every code the header names has a message.
  for (DWORD code : {ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_INVALID_HANDLE, ERROR_NOT_ENOUGH_MEMORY,
                     ERROR_INVALID_PARAMETER, ERROR_INSUFFICIENT_BUFFER, ERROR_ALREADY_EXISTS, ERROR_FILE_EXISTS,
                     ERROR_DISK_FULL, ERROR_HANDLE_EOF, WSAECONNREFUSED, WSAHOST_NOT_FOUND}) {
    EXPECT_GT(FormatSystemMessageW(code, buffer, 64), 0u) << code;
  }

  // Cleared first, so that the code read below must come from the failing call. The text needs 17
  // units plus a terminator, 18 in all, so a capacity of 17 is one short.
  SetLastError(0);
  EXPECT_EQ(FormatSystemMessageW(ERROR_ACCESS_DENIED, buffer, 17), 0u);  // no room for the terminator
  // A failed call empties the buffer, so the message written earlier cannot be mistaken for a
  // result.
  EXPECT_EQ(buffer[0], 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(FormatSystemMessageW(123456, buffer, 64), 0u);
  EXPECT_EQ(GetLastError(), ERROR_MR_MID_NOT_FOUND);
  EXPECT_EQ(FormatSystemMessageW(ERROR_ACCESS_DENIED, nullptr, 64), 0u);
}

class TickTest : public ::testing::Test {
 protected:
  // Runs after a failed assertion too, so a shifted count does not reach the next test.
  void TearDown() override { ResetTickCountForTesting(); }
};

TEST_F(TickTest, TheThirtyTwoBitCountWrapsWhileTheWideOneGoesOn) {
  constexpr ULONGLONG kWrap = 1ull << 32;
  // Starts 1000 ms before the wrap. After the 3000 ms step the low 32 bits read about 2000, while
  // the wide count reads about kWrap + 2000.
  SetTickCountForTesting(kWrap - 1000);
  DWORD before = GetTickCount();
  EXPECT_GE(before, 0xFFFFFFFFu - 1000);
  AdvanceTickCountForTesting(3000);
  DWORD after = GetTickCount();
  EXPECT_LT(after, 60000u);  // wrapped: about 2000
  EXPECT_GE(GetTickCount64(), kWrap + 2000);
  // Traced: 2000 - 4294966296 is 3000 modulo 2^32, and 3000 / 1000 is 3. The division also absorbs
  // up to 999 ms of real time between the two readings.
  EXPECT_EQ(static_cast<DWORD>(after - before) / 1000, 3u);  // differences modulo 2^32 stay right
}

TEST_F(TickTest, TheTickCountNeverGoesBack) {
  ULONGLONG first = GetTickCount64();
  ULONGLONG second = GetTickCount64();
  // Equality is allowed because both readings can fall within the same millisecond.
  EXPECT_LE(first, second);
}

TEST(WallClockTest, ATestClockReplacesTheWallClock) {
  // The fields run year, month, day of week, day, so this is Thursday 29 February. The local time
  // is three hours ahead, which moves it into Friday 1 March and makes a mix-up of the two clocks
  // visible in month and hour.
  const SYSTEMTIME utc{2024, 2, 4, 29, 23, 59, 58, 999};
  const SYSTEMTIME local{2024, 3, 5, 1, 2, 59, 58, 999};
  SetWallClockForTesting(&utc, &local);
  SYSTEMTIME readUtc{};
  SYSTEMTIME readLocal{};
  GetSystemTime(&readUtc);
  GetLocalTime(&readLocal);
  // Null pointers bring the real clock back. The checks below use the copies already read, and the
  // last part of the test needs real time.
  SetWallClockForTesting(nullptr, nullptr);
  EXPECT_EQ(readUtc.wDay, 29);
  EXPECT_EQ(readUtc.wMilliseconds, 999);
  EXPECT_EQ(readLocal.wMonth, 3);
  EXPECT_EQ(readLocal.wHour, 2);

  SYSTEMTIME real{};
  GetLocalTime(&real);
  EXPECT_GE(real.wYear, 2024);
  EXPECT_GE(real.wMonth, 1);
  EXPECT_LE(real.wMonth, 12);
  EXPECT_LT(real.wMilliseconds, 1000);
}

// Readings across a change of second follow the clock: each equals the broken-down time of the
// second read just before or just after it, local and UTC.
TEST(WallClockTest, ReadingsFollowTheClockAcrossASecondBoundary) {
  auto parts = [](time_t second, bool local) {
    std::tm tm{};
    if (local) {
      localtime_r(&second, &tm);
    } else {
      gmtime_r(&second, &tm);
    }
    return tm;
  };
  // tm counts years from 1900 and months from 0, so 2024 is stored as 124 and March as 2.
  // Milliseconds are not compared, since tm has none.
  auto same = [](const SYSTEMTIME& t, const std::tm& tm) {
    return t.wYear == tm.tm_year + 1900 && t.wMonth == tm.tm_mon + 1 && t.wDay == tm.tm_mday &&
           t.wHour == tm.tm_hour && t.wMinute == tm.tm_min && t.wSecond == tm.tm_sec && t.wDayOfWeek == tm.tm_wday;
  };
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const time_t start = now.tv_sec;
  int changes = 0;
  // Each pass brackets the two readings between two clock reads, and the loop ends after the first
  // pass that sees the second change, so it takes about a second at most on an idle machine.
  for (time_t previous = start; changes < 1;) {
    clock_gettime(CLOCK_REALTIME, &now);
    const time_t before = now.tv_sec;
    SYSTEMTIME local{};
    SYSTEMTIME utc{};
    GetLocalTime(&local);
    GetSystemTime(&utc);
    clock_gettime(CLOCK_REALTIME, &now);
    const time_t after = now.tv_sec;
    EXPECT_TRUE(same(local, parts(before, true)) || same(local, parts(after, true)));
    EXPECT_TRUE(same(utc, parts(before, false)) || same(utc, parts(after, false)));
    if (after != previous) ++changes;
    previous = after;
    // Short enough to give many samples around the boundary without spinning.
    usleep(2000);
  }
}

TEST(RandomTest, ValuesStayInTheFifteenBitRangeAndASeedRepeats) {
  SeedRandom15(7);
  // Both start at the opposite end of the range, so the values drawn can only narrow them towards
  // the true extremes.
  int low = kRandom15Max;
  int high = 0;
  int first[8];
  for (int i = 0; i < 20000; ++i) {
    int value = Random15();
    ASSERT_GE(value, 0);
    ASSERT_LE(value, kRandom15Max);
    low = std::min(low, value);
    high = std::max(high, value);
    if (i < 8) first[i] = value;
  }
  // With 32768 equally likely values, 20000 draws would put about 61 below 100, so a miss at
  // either end points to a skewed range rather than bad luck.
  EXPECT_LT(low, 100);  // the whole range is used
  EXPECT_GT(high, kRandom15Max - 100);
  // The same seed must replay the first eight values in the same order.
  SeedRandom15(7);
  for (int value : first) EXPECT_EQ(Random15(), value);
}

TEST(ModuleTest, TheExecutablePathComesWholeOrCutCleanly) {
  WCHAR path[MAX_PATH];
  DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  ASSERT_GT(length, 0u);
  std::u16string text(path, length);
  EXPECT_EQ(text.front(), u'/');
  // Tied to the name of the test binary: renaming that target means changing this text too.
  EXPECT_NE(text.find(u"test_platform_win"), std::u16string::npos);

  WCHAR own[MAX_PATH];
  EXPECT_GT(GetModuleFileNameW(GetOwnModuleHandle(), own, MAX_PATH), 0u);
  EXPECT_EQ(std::u16string(own), text);  // linked statically: the module is the executable

  WCHAR small[5];
  SetLastError(0);
  // A cut path reports the full capacity, 5, as its length, yet holds four characters and a
  // terminator. The last error is what tells it from a path that fits.
  EXPECT_EQ(GetModuleFileNameW(nullptr, small, 5), 5u);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(std::u16string(small), text.substr(0, 4));
  // The address of a local array is no module, so the lookup fails instead of falling back to the
  // executable.
  EXPECT_EQ(GetModuleFileNameW(reinterpret_cast<HMODULE>(&small), own, MAX_PATH), 0u);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

}  // namespace
