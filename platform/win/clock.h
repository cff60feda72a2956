// The tick counters and the wall clock.
// The tick count is milliseconds of the monotonic clock since an arbitrary start (the system's
// boot by default); tests may move that start. The wall clock may be replaced by a fixed time.
// All functions are safe from any thread; the test hooks are process-wide.
#pragma once

#include "platform/win/wintypes.h"

ULONGLONG GetTickCount64();
// The low 32 bits of GetTickCount64: wraps to 0 every 2^32 ms (about 49.7 days).
DWORD GetTickCount();

// Whole seconds of a coarse monotonic clock (a few nanoseconds to read, updated every few
// milliseconds): enough to tell that a reading kept in the last second may be stale.
long long CoarseSeconds();

// Coordinated universal time and local time (the process's time zone), to the millisecond.
void GetSystemTime(SYSTEMTIME* time);
void GetLocalTime(SYSTEMTIME* time);

// Whether the members name a day of the Gregorian calendar from 1601 to 30827 (the range a
// SYSTEMTIME covers), leap years counted.
bool IsCalendarDay(int year, int month, int day);
// Whether the members name a time of day: hour 0-23, minute and second 0-59, milliseconds 0-999.
bool IsClockTime(int hour, int minute, int second, int milliseconds);

// ---- Test hooks ---------------------------------------------------------------------------
// Moves the start of the tick count so that GetTickCount64 reads tickNow at this moment; it goes
// on counting from there. Timers of the message layer count in this clock, so moving it forward
// makes them due. Readings below 0 are not possible: tickNow is taken as is.
void SetTickCountForTesting(ULONGLONG tickNow);
// Moves the tick count forward by milliseconds.
void AdvanceTickCountForTesting(ULONGLONG milliseconds);
// Back to the monotonic clock's own start.
void ResetTickCountForTesting();

// Replaces the wall clock by fixed readings (both must be given); null restores the real clock.
void SetWallClockForTesting(const SYSTEMTIME* utc, const SYSTEMTIME* local);
// Counts the calls of SetWallClockForTesting: a reading kept by a caller is stale once it moved.
unsigned WallClockReplacements();
