// Locks, events, waits and threads.
//
// Kernel handles (events and threads) are entries of one process-wide table whose ids are never
// reused: a closed or never-issued handle fails with ERROR_INVALID_HANDLE and never reaches
// another object. Closing a handle while another thread waits on it leaves that wait running
// until it is satisfied or times out.
//
// Thread safety: every call in this header is safe from any thread. Failures set the calling
// thread's last error (lasterror.h).
#pragma once

#include <cstddef>

#include "platform/win/wintypes.h"

// ---- Critical sections -------------------------------------------------------------------
// Recursive: the owning thread may enter again and must leave as often as it entered. The
// record may sit in zeroed memory; InitializeCriticalSection allocates the lock and
// DeleteCriticalSection frees it (and zeroes the record). Entering a deleted or never
// initialised section is a programming error (it aborts).
struct CriticalSectionImpl;
struct CRITICAL_SECTION {
  CriticalSectionImpl* Impl = nullptr;
};
using LPCRITICAL_SECTION = CRITICAL_SECTION*;

void InitializeCriticalSection(CRITICAL_SECTION* section);
// The spin count is accepted and ignored. Always TRUE.
BOOL InitializeCriticalSectionAndSpinCount(CRITICAL_SECTION* section, DWORD spinCount);
void EnterCriticalSection(CRITICAL_SECTION* section);
BOOL TryEnterCriticalSection(CRITICAL_SECTION* section);
void LeaveCriticalSection(CRITICAL_SECTION* section);
// The section must not be held by any thread.
void DeleteCriticalSection(CRITICAL_SECTION* section);

// Holds a critical section for one scope.
class CriticalSectionLock {
 public:
  explicit CriticalSectionLock(CRITICAL_SECTION* section) : section_(section) { EnterCriticalSection(section_); }
  ~CriticalSectionLock() { LeaveCriticalSection(section_); }
  CriticalSectionLock(const CriticalSectionLock&) = delete;
  CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;

 private:
  CRITICAL_SECTION* section_;
};

// ---- Waits -------------------------------------------------------------------------------
inline constexpr DWORD WAIT_OBJECT_0 = 0x00000000;
inline constexpr DWORD WAIT_ABANDONED_0 = 0x00000080;  // never returned: there are no mutexes
inline constexpr DWORD WAIT_TIMEOUT = 0x00000102;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
inline constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;

// An event is signalled while set; a thread is signalled once it has ended. A satisfied wait on
// an auto-reset event resets it (one waiter is released per SetEvent).
// WAIT_FAILED (with ERROR_INVALID_HANDLE) for a stale handle.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
// 1 to MAXIMUM_WAIT_OBJECTS handles, no handle twice. waitAll FALSE: WAIT_OBJECT_0 + the lowest
// index that is signalled. waitAll TRUE: WAIT_OBJECT_0 once all are signalled at the same time;
// the auto-reset events among them are reset together, and none is consumed before that.
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds);

BOOL CloseHandle(HANDLE handle);

// ---- Events ------------------------------------------------------------------------------
// Unnamed events only: a name fails with ERROR_NOT_SUPPORTED.
// SetEvent on a manual-reset event releases every thread already waiting on it, even if another
// thread resets the event at once; on an auto-reset event it releases exactly one waiter (the
// longest waiting one that can be satisfied) or stays set until one comes.
HANDLE CreateEventW(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState, LPCWSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

// ---- Threads -----------------------------------------------------------------------------
using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID parameter);
inline constexpr DWORD STILL_ACTIVE = 259;
inline constexpr DWORD CREATE_SUSPENDED = 0x00000004;  // not supported: fails with ERROR_NOT_SUPPORTED

// Starts a thread running start(parameter) and returns a handle that becomes signalled when the
// routine has returned and the thread's message queue and windows are gone. The stack size is
// ignored. The routine must not let an exception escape (that terminates the process).
// Closing the handle does not stop the thread.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, SIZE_T stackSize, LPTHREAD_START_ROUTINE start,
                    LPVOID parameter, DWORD creationFlags, DWORD* threadId);
// STILL_ACTIVE while the thread runs, then the routine's result.
BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode);
// A process-unique, never-zero id of the calling thread (ids are not reused).
DWORD GetCurrentThreadId();
void Sleep(DWORD milliseconds);

// ---- Leak checks (tests) -----------------------------------------------------------------
// Open kernel handles (events and threads) of the whole process.
std::size_t GetOpenKernelHandleCount();
// Threads started by CreateThread whose handles are not yet signalled.
std::size_t GetRunningThreadCount();
// Waits now blocked on the object (0 for a stale handle).
std::size_t GetWaiterCountForTesting(HANDLE handle);
// The next count calls of CreateThread fail with ERROR_NOT_ENOUGH_MEMORY, as when the system has
// no room for another thread.
void FailThreadCreationForTesting(int count);
