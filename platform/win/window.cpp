#include "platform/win/window.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/win/clock.h"
#include "platform/win/kernelobjects.h"
#include "platform/win/lasterror.h"
#include "platform/win/sync.h"

namespace winkernel {
namespace {

constexpr ULONGLONG kNoTick = std::numeric_limits<ULONGLONG>::max();
constexpr ATOM kFirstClassAtom = 0xC000;

struct ClassRecord {
  WNDCLASSW info{};  // lpszClassName points at name
  std::u16string name;
  ATOM atom = 0;
  std::size_t windowCount = 0;
};

struct TimerRecord {
  HWND window;
  UINT_PTR id;
  UINT period;
  ULONGLONG due;
  TIMERPROC proc;
  std::uint64_t order;  // equal due times come in the order the timers were set
};

struct Filter {
  HWND window = nullptr;
  UINT min = 0;
  UINT max = 0;

  bool Matches(HWND target, UINT message) const {
    if (window != nullptr && target != window) return false;
    if (min == 0 && max == 0) return true;
    return message >= min && message <= max;
  }
};

class MessageQueue : public Waitable {
 public:
  explicit MessageQueue(DWORD owner) : threadId(owner) {}
  bool IsSignaled() const override;

  const DWORD threadId;
  std::deque<MSG> posted;
  bool quit = false;
  int quitCode = 0;
  std::vector<TimerRecord> timers;
  UINT_PTR nextThreadTimerId = 1;
  Filter waitFilter;  // the filter of the owner's wait in progress
};

// A window. Geometry, parent and title are kept for the painting and layout that come later.
struct WindowRecord {
  HWND handle = nullptr;
  DWORD ownerThread = 0;
  std::shared_ptr<MessageQueue> queue;
  std::shared_ptr<ClassRecord> windowClass;
  WNDPROC proc = nullptr;
  HINSTANCE instance = nullptr;
  HWND parent = nullptr;
  HMENU menu = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT rect{};
  std::u16string title;
  LONG_PTR userData = 0;
  bool destroying = false;
  DiscardedMessageHook discardHook = nullptr;
  void* discardContext = nullptr;
};

struct State {
  std::vector<std::shared_ptr<ClassRecord>> classes;
  ATOM nextAtom = kFirstClassAtom;
  std::unordered_map<std::uintptr_t, std::shared_ptr<WindowRecord>> windows;
  std::uintptr_t nextWindowId = 1;
  std::unordered_map<DWORD, std::shared_ptr<MessageQueue>> queues;
  std::uint64_t nextTimerOrder = 0;
};

// Never destroyed: queues of other threads may go away during static destruction.
State& S() {
  static State* state = new State;
  return *state;
}

void ReleaseQueueLocked(DWORD threadId);

// The calling thread's queue. Its destructor (at thread end) drops what is left without calling
// any window procedure.
struct QueueHolder {
  std::shared_ptr<MessageQueue> queue;
  ~QueueHolder() {
    if (!queue) return;
    Guard guard(KernelMutex());
    ReleaseQueueLocked(queue->threadId);
    queue.reset();
  }
};
thread_local QueueHolder t_queue;

std::shared_ptr<MessageQueue> CurrentQueueLocked() {
  if (!t_queue.queue) {
    t_queue.queue = std::make_shared<MessageQueue>(GetCurrentThreadId());
    S().queues[t_queue.queue->threadId] = t_queue.queue;
  }
  return t_queue.queue;
}

HWND HandleFromId(std::uintptr_t id) { return reinterpret_cast<HWND>(id << 4); }

std::shared_ptr<WindowRecord> FindWindowLocked(HWND window) {
  auto raw = reinterpret_cast<std::uintptr_t>(window);
  if (raw == 0 || (raw & 0xF) != 0) return nullptr;
  auto found = S().windows.find(raw >> 4);
  return found == S().windows.end() ? nullptr : found->second;
}

// The window, if it exists and belongs to the calling thread; else null with the last error set.
std::shared_ptr<WindowRecord> OwnWindowLocked(HWND window) {
  auto record = FindWindowLocked(window);
  if (!record) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (record->ownerThread != GetCurrentThreadId()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  return record;
}

bool SameClassName(const std::u16string& a, const WCHAR* b) {
  std::size_t i = 0;
  for (; i < a.size(); ++i) {
    WCHAR x = a[i];
    WCHAR y = b[i];
    if (y == 0) return false;
    if (x >= u'A' && x <= u'Z') x = static_cast<WCHAR>(x + 32);
    if (y >= u'A' && y <= u'Z') y = static_cast<WCHAR>(y + 32);
    if (x != y) return false;
  }
  return b[i] == 0;
}

std::shared_ptr<ClassRecord> FindClassLocked(HINSTANCE instance, const WCHAR* name) {
  for (const auto& record : S().classes) {
    if (record->info.hInstance == instance && SameClassName(record->name, name)) return record;
  }
  return nullptr;
}

void RemoveWindowLocked(const std::shared_ptr<WindowRecord>& record) {
  auto raw = reinterpret_cast<std::uintptr_t>(record->handle);
  if (S().windows.erase(raw >> 4) != 0) --record->windowClass->windowCount;
}

void ReleaseQueueLocked(DWORD threadId) {
  std::vector<std::shared_ptr<WindowRecord>> left;
  for (const auto& [id, record] : S().windows) {
    if (record->ownerThread == threadId) left.push_back(record);
  }
  for (const auto& record : left) RemoveWindowLocked(record);
  S().queues.erase(threadId);
}

// ---- Retrieval ---------------------------------------------------------------------------

const TimerRecord* DueTimerLocked(const MessageQueue& queue, const Filter& filter, ULONGLONG now) {
  const TimerRecord* best = nullptr;
  for (const TimerRecord& timer : queue.timers) {
    if (timer.due > now || !filter.Matches(timer.window, WM_TIMER)) continue;
    if (best == nullptr || timer.due < best->due || (timer.due == best->due && timer.order < best->order)) best = &timer;
  }
  return best;
}

ULONGLONG NextDueLocked(const MessageQueue& queue, const Filter& filter) {
  ULONGLONG next = kNoTick;
  for (const TimerRecord& timer : queue.timers) {
    if (filter.Matches(timer.window, WM_TIMER)) next = std::min(next, timer.due);
  }
  return next;
}

bool HasMessageLocked(const MessageQueue& queue, const Filter& filter, ULONGLONG now) {
  if (queue.quit) return true;
  for (const MSG& message : queue.posted) {
    if (filter.Matches(message.hwnd, message.message)) return true;
  }
  return DueTimerLocked(queue, filter, now) != nullptr;
}

bool MessageQueue::IsSignaled() const { return HasMessageLocked(*this, waitFilter, GetTickCount64()); }

// Takes (or with remove false, copies) the next message the filter admits.
bool TakeMessageLocked(MessageQueue& queue, const Filter& filter, bool remove, MSG* out) {
  for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
    if (!filter.Matches(it->hwnd, it->message)) continue;
    *out = *it;
    if (remove) queue.posted.erase(it);
    return true;
  }
  if (queue.quit) {
    *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0, GetTickCount(), {}};
    if (remove) queue.quit = false;
    return true;
  }
  ULONGLONG now = GetTickCount64();
  const TimerRecord* due = DueTimerLocked(queue, filter, now);
  if (due == nullptr) return false;
  *out = MSG{due->window, WM_TIMER, due->id, reinterpret_cast<LPARAM>(due->proc), static_cast<DWORD>(now), {}};
  if (remove) const_cast<TimerRecord*>(due)->due = now + due->period;
  return true;
}

LRESULT CallWindow(const std::shared_ptr<WindowRecord>& record, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC proc;
  {
    Guard guard(KernelMutex());
    proc = record->proc;
  }
  return proc(record->handle, message, wParam, lParam);
}

}  // namespace

void EndThreadMessaging() {
  std::vector<HWND> windows;
  {
    Guard guard(KernelMutex());
    if (!t_queue.queue) return;
    for (const auto& [id, record] : S().windows) {
      if (record->ownerThread == t_queue.queue->threadId && !record->destroying) windows.push_back(record->handle);
    }
  }
  for (HWND window : windows) DestroyWindow(window);
  Guard guard(KernelMutex());
  ReleaseQueueLocked(t_queue.queue->threadId);
  t_queue.queue.reset();
}

}  // namespace winkernel

using namespace winkernel;

// ---- Classes -------------------------------------------------------------------------------

ATOM RegisterClassW(const WNDCLASSW* windowClass) {
  if (windowClass == nullptr || windowClass->lpfnWndProc == nullptr || windowClass->lpszClassName == nullptr ||
      windowClass->lpszClassName[0] == 0 || windowClass->cbClsExtra != 0 || windowClass->cbWndExtra != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  Guard guard(KernelMutex());
  if (FindClassLocked(windowClass->hInstance, windowClass->lpszClassName)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  if (S().nextAtom == 0xFFFF) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  auto record = std::make_shared<ClassRecord>();
  record->info = *windowClass;
  record->name = windowClass->lpszClassName;
  record->info.lpszClassName = record->name.c_str();
  record->info.lpszMenuName = nullptr;
  record->atom = S().nextAtom++;
  S().classes.push_back(record);
  return record->atom;
}

BOOL GetClassInfoW(HINSTANCE instance, LPCWSTR className, WNDCLASSW* windowClass) {
  if (className == nullptr || windowClass == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Guard guard(KernelMutex());
  auto record = FindClassLocked(instance, className);
  if (!record) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  *windowClass = record->info;
  windowClass->lpszClassName = className;
  return TRUE;
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance) {
  if (className == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Guard guard(KernelMutex());
  auto record = FindClassLocked(instance, className);
  if (!record) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  if (record->windowCount != 0) {
    SetLastError(ERROR_CLASS_HAS_WINDOWS);
    return FALSE;
  }
  auto& classes = S().classes;
  classes.erase(std::find(classes.begin(), classes.end(), record));
  return TRUE;
}

// ---- Windows -------------------------------------------------------------------------------

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  if (className == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto record = std::make_shared<WindowRecord>();
  {
    Guard guard(KernelMutex());
    auto windowClass = FindClassLocked(instance, className);
    if (!windowClass) {
      SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
      return nullptr;
    }
    std::uintptr_t id = S().nextWindowId++;
    record->handle = HandleFromId(id);
    record->ownerThread = GetCurrentThreadId();
    record->queue = CurrentQueueLocked();
    record->windowClass = windowClass;
    record->proc = windowClass->info.lpfnWndProc;
    record->instance = instance;
    record->parent = parent;
    record->menu = menu;
    record->style = style;
    record->exStyle = exStyle;
    record->rect = RECT{x, y, x + width, y + height};
    if (windowName != nullptr) record->title = windowName;
    ++windowClass->windowCount;
    S().windows.emplace(id, record);
  }
  CREATESTRUCTW create{param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style),
                       windowName, className, exStyle};
  LPARAM createParam = reinterpret_cast<LPARAM>(&create);
  if (CallWindow(record, WM_NCCREATE, 0, createParam) == FALSE) {
    CallWindow(record, WM_NCDESTROY, 0, 0);
    Guard guard(KernelMutex());
    RemoveWindowLocked(record);
    return nullptr;
  }
  if (CallWindow(record, WM_CREATE, 0, createParam) == -1) {
    DestroyWindow(record->handle);
    return nullptr;
  }
  return record->handle;
}

BOOL DestroyWindow(HWND window) {
  std::shared_ptr<WindowRecord> record;
  std::vector<MSG> discarded;
  {
    Guard guard(KernelMutex());
    record = OwnWindowLocked(window);
    if (!record) return FALSE;
    if (record->destroying) return TRUE;
    record->destroying = true;
    auto& posted = record->queue->posted;
    for (auto it = posted.begin(); it != posted.end();) {
      if (it->hwnd == window) {
        discarded.push_back(*it);
        it = posted.erase(it);
      } else {
        ++it;
      }
    }
    auto& timers = record->queue->timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const TimerRecord& t) { return t.window == window; }),
                 timers.end());
  }
  if (record->discardHook != nullptr) {
    for (const MSG& message : discarded) record->discardHook(message, record->discardContext);
  }
  CallWindow(record, WM_DESTROY, 0, 0);
  CallWindow(record, WM_NCDESTROY, 0, 0);
  Guard guard(KernelMutex());
  RemoveWindowLocked(record);
  return TRUE;
}

BOOL IsWindow(HWND window) {
  Guard guard(KernelMutex());
  return FindWindowLocked(window) ? TRUE : FALSE;
}

DWORD GetWindowThreadProcessId(HWND window, DWORD* processId) {
  Guard guard(KernelMutex());
  auto record = FindWindowLocked(window);
  if (!record) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (processId != nullptr) *processId = static_cast<DWORD>(getpid());
  return record->ownerThread;
}

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM /*wParam*/, LPARAM /*lParam*/) {
  switch (message) {
    case WM_NCCREATE: return TRUE;
    case WM_CLOSE: DestroyWindow(window); return 0;
    default: return 0;
  }
}

BOOL ScreenToClient(HWND window, POINT* point) {
  Guard guard(KernelMutex());
  auto record = FindWindowLocked(window);
  if (!record || point == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  point->x -= record->rect.left;
  point->y -= record->rect.top;
  return TRUE;
}

BOOL ClientToScreen(HWND window, POINT* point) {
  Guard guard(KernelMutex());
  auto record = FindWindowLocked(window);
  if (!record || point == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  point->x += record->rect.left;
  point->y += record->rect.top;
  return TRUE;
}

LONG_PTR GetWindowLongPtrW(HWND window, int index) {
  Guard guard(KernelMutex());
  auto record = FindWindowLocked(window);
  if (!record) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(record->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(record->instance);
    case GWLP_ID: return reinterpret_cast<LONG_PTR>(record->menu);
    case GWL_STYLE: return static_cast<LONG_PTR>(record->style);
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(record->exStyle);
    case GWLP_USERDATA: return record->userData;
    default: SetLastError(ERROR_INVALID_INDEX); return 0;
  }
}

LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value) {
  Guard guard(KernelMutex());
  auto record = FindWindowLocked(window);
  if (!record) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  LONG_PTR previous = 0;
  switch (index) {
    case GWLP_WNDPROC:
      if (value == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
      }
      previous = reinterpret_cast<LONG_PTR>(record->proc);
      record->proc = reinterpret_cast<WNDPROC>(value);
      break;
    case GWLP_HINSTANCE:
      previous = reinterpret_cast<LONG_PTR>(record->instance);
      record->instance = reinterpret_cast<HINSTANCE>(value);
      break;
    case GWLP_ID:
      previous = reinterpret_cast<LONG_PTR>(record->menu);
      record->menu = reinterpret_cast<HMENU>(value);
      break;
    case GWL_STYLE:
      previous = static_cast<LONG_PTR>(record->style);
      record->style = static_cast<DWORD>(value);
      break;
    case GWL_EXSTYLE:
      previous = static_cast<LONG_PTR>(record->exStyle);
      record->exStyle = static_cast<DWORD>(value);
      break;
    case GWLP_USERDATA:
      previous = record->userData;
      record->userData = value;
      break;
    default: SetLastError(ERROR_INVALID_INDEX); return 0;
  }
  return previous;
}

BOOL SetDiscardedMessageHook(HWND window, DiscardedMessageHook hook, void* context) {
  Guard guard(KernelMutex());
  auto record = OwnWindowLocked(window);
  if (!record) return FALSE;
  record->discardHook = hook;
  record->discardContext = hook != nullptr ? context : nullptr;
  return TRUE;
}

// ---- Messages ------------------------------------------------------------------------------

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Guard guard(KernelMutex());
  std::shared_ptr<MessageQueue> queue;
  if (window == nullptr) {
    queue = CurrentQueueLocked();
  } else {
    auto record = FindWindowLocked(window);
    if (!record || record->destroying) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    queue = record->queue;
  }
  queue->posted.push_back(MSG{window, message, wParam, lParam, GetTickCount(), {}});
  queue->OfferToWaiters();
  return TRUE;
}

BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  Guard guard(KernelMutex());
  auto found = S().queues.find(threadId);
  if (found == S().queues.end()) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  found->second->posted.push_back(MSG{nullptr, message, wParam, lParam, GetTickCount(), {}});
  found->second->OfferToWaiters();
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  Guard guard(KernelMutex());
  auto queue = CurrentQueueLocked();
  queue->quit = true;
  queue->quitCode = exitCode;
}

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<WindowRecord> record;
  {
    Guard guard(KernelMutex());
    record = OwnWindowLocked(window);
    if (!record) return 0;
  }
  return CallWindow(record, message, wParam, lParam);
}

BOOL GetMessageW(MSG* message, HWND window, UINT filterMin, UINT filterMax) {
  if (message == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  Guard guard(KernelMutex());
  if (window != nullptr && !OwnWindowLocked(window)) return -1;
  auto queue = CurrentQueueLocked();
  const Filter filter{window, filterMin, filterMax};
  while (!TakeMessageLocked(*queue, filter, true, message)) {
    queue->waitFilter = filter;
    WaitWithLock(guard, {queue}, false, INFINITE, NextDueLocked(*queue, filter));
    queue->waitFilter = Filter{};
  }
  return message->message == WM_QUIT ? 0 : 1;
}

BOOL PeekMessageW(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
  if (message == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Guard guard(KernelMutex());
  auto queue = CurrentQueueLocked();
  return TakeMessageLocked(*queue, Filter{window, filterMin, filterMax}, (removeFlags & PM_REMOVE) != 0, message)
             ? TRUE
             : FALSE;
}

BOOL TranslateMessage(const MSG* /*message*/) { return FALSE; }

LRESULT DispatchMessageW(const MSG* message) {
  if (message == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (message->message == WM_TIMER && message->lParam != 0) {
    // Only a TIMERPROC of a live timer of this thread is called, never an address a post made up.
    TIMERPROC proc = nullptr;
    {
      Guard guard(KernelMutex());
      for (const TimerRecord& timer : CurrentQueueLocked()->timers) {
        if (timer.window == message->hwnd && timer.id == message->wParam &&
            reinterpret_cast<LPARAM>(timer.proc) == message->lParam) {
          proc = timer.proc;
        }
      }
    }
    if (proc != nullptr) proc(message->hwnd, WM_TIMER, message->wParam, GetTickCount());
    return 0;
  }
  if (message->hwnd == nullptr) return 0;
  std::shared_ptr<WindowRecord> record;
  {
    Guard guard(KernelMutex());
    record = OwnWindowLocked(message->hwnd);
    if (!record) return 0;
  }
  return CallWindow(record, message->message, message->wParam, message->lParam);
}

// ---- Timers --------------------------------------------------------------------------------

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC timerProc) {
  Guard guard(KernelMutex());
  std::shared_ptr<MessageQueue> queue;
  if (window != nullptr) {
    auto record = OwnWindowLocked(window);
    if (!record) return 0;
    if (record->destroying) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    queue = record->queue;
  } else {
    queue = CurrentQueueLocked();
  }
  const UINT period = std::max(elapseMs, USER_TIMER_MINIMUM);
  const ULONGLONG due = GetTickCount64() + period;
  for (TimerRecord& timer : queue->timers) {
    if (timer.window == window && timer.id == id && (window != nullptr || id != 0)) {
      timer.period = period;
      timer.due = due;
      timer.proc = timerProc;
      return window != nullptr && id == 0 ? 1 : id;
    }
  }
  if (window == nullptr) {
    bool taken = true;
    while (taken) {
      id = queue->nextThreadTimerId++;
      if (id == 0) continue;
      taken = std::any_of(queue->timers.begin(), queue->timers.end(),
                          [&](const TimerRecord& t) { return t.window == nullptr && t.id == id; });
    }
  }
  queue->timers.push_back(TimerRecord{window, id, period, due, timerProc, S().nextTimerOrder++});
  return window != nullptr && id == 0 ? 1 : id;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
  Guard guard(KernelMutex());
  std::shared_ptr<MessageQueue> queue;
  if (window != nullptr) {
    auto record = OwnWindowLocked(window);
    if (!record) return FALSE;
    queue = record->queue;
  } else {
    queue = CurrentQueueLocked();
  }
  auto& timers = queue->timers;
  auto found = std::find_if(timers.begin(), timers.end(),
                            [&](const TimerRecord& t) { return t.window == window && t.id == id; });
  if (found == timers.end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  timers.erase(found);
  return TRUE;
}

// ---- Waiting and pumping -------------------------------------------------------------------

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds,
                                DWORD /*wakeMask*/) {
  if (waitAll != FALSE) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return WAIT_FAILED;
  }
  if (count >= MAXIMUM_WAIT_OBJECTS || (count > 0 && handles == nullptr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  Guard guard(KernelMutex());
  std::vector<std::shared_ptr<Waitable>> objects;
  for (DWORD i = 0; i < count; ++i) {
    auto object = LookupHandleLocked(handles[i]);
    if (!object) {
      SetLastError(ERROR_INVALID_HANDLE);
      return WAIT_FAILED;
    }
    objects.push_back(std::move(object));
  }
  auto queue = CurrentQueueLocked();
  queue->waitFilter = Filter{};
  objects.push_back(queue);
  return WaitWithLock(guard, std::move(objects), false, milliseconds, NextDueLocked(*queue, Filter{}));
}

namespace {

enum class PumpStep { kDispatched, kEmpty, kQuit };

PumpStep DispatchOne() {
  MSG message;
  if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) return PumpStep::kEmpty;
  if (message.message == WM_QUIT) {
    PostQuitMessage(static_cast<int>(message.wParam));
    return PumpStep::kQuit;
  }
  TranslateMessage(&message);
  DispatchMessageW(&message);
  return PumpStep::kDispatched;
}

}  // namespace

bool PumpMessagesUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  for (;;) {
    if (done && done()) return true;
    PumpStep step = DispatchOne();
    if (step == PumpStep::kQuit) return false;
    if (step == PumpStep::kDispatched) continue;
    DWORD wait = INFINITE;
    if (timeoutMs != INFINITE) {
      auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
      if (spent >= timeoutMs) return done && done();
      wait = static_cast<DWORD>(timeoutMs - spent);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, wait, QS_ALLINPUT);
  }
}

void PumpMessagesFor(DWORD milliseconds) { PumpMessagesUntil(nullptr, milliseconds); }

std::size_t PumpAvailableMessages() {
  std::size_t count = 0;
  while (DispatchOne() == PumpStep::kDispatched) ++count;
  return count;
}

std::size_t GetLiveWindowCount() {
  Guard guard(KernelMutex());
  return S().windows.size();
}

std::size_t GetActiveTimerCount() {
  Guard guard(KernelMutex());
  std::size_t count = 0;
  for (const auto& [id, queue] : S().queues) count += queue->timers.size();
  return count;
}
