#include "platform/win/cursor.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/win/sync.h"
#include "platform/win/window.h"

namespace {

// A cursor handle is the address of one of these records, which live for the process.
struct CursorRecord {
  int resourceId = 0;  // module cursor
  int standardId = 0;  // IDC_ cursor
};

constexpr std::array<int, 10> kStandardIds = {32512, 32513, 32514, 32515, 32642, 32643, 32644, 32645, 32646, 32649};

std::mutex& Lock() {
  static std::mutex lock;
  return lock;
}

// Never destroyed, so handles stay valid through static destruction.
std::vector<CursorRecord*>& Records() {
  static auto* records = new std::vector<CursorRecord*>;
  return *records;
}

HCURSOR HandleFor(int resourceId, int standardId) {
  std::lock_guard guard(Lock());
  for (CursorRecord* r : Records()) {
    if (r->resourceId == resourceId && r->standardId == standardId) return reinterpret_cast<HCURSOR>(r);
  }
  auto* r = new CursorRecord{resourceId, standardId};
  Records().push_back(r);
  return reinterpret_cast<HCURSOR>(r);
}

const CursorRecord* RecordOf(HCURSOR cursor) {
  std::lock_guard guard(Lock());
  for (CursorRecord* r : Records()) {
    if (reinterpret_cast<HCURSOR>(r) == cursor) return r;
  }
  return nullptr;
}

std::atomic<HCURSOR> g_current{nullptr};
std::atomic<LONG> g_x{0};
std::atomic<LONG> g_y{0};

// The display's observer of cursor changes and the thread it was set on.
struct ChangeObserver {
  CursorChangeObserver observer = nullptr;
  void* context = nullptr;
  DWORD thread = 0;
};

std::mutex& ObserverLock() {
  static std::mutex lock;
  return lock;
}

ChangeObserver& Observer() {
  static ChangeObserver observer;
  return observer;
}

ChangeObserver CurrentObserver() {
  std::lock_guard guard(ObserverLock());
  return Observer();
}

}  // namespace

HCURSOR LoadCursorW(HINSTANCE instance, const WCHAR* name) {
  if (name == nullptr || !IS_INTRESOURCE(name)) return nullptr;
  const int id = static_cast<int>(reinterpret_cast<std::uintptr_t>(name));
  if (instance == nullptr) {
    for (int standard : kStandardIds) {
      if (standard == id) return HandleFor(0, id);
    }
    return nullptr;
  }
  if (FindResourceW(instance, name, RT_GROUP_CURSOR) == nullptr) return nullptr;
  return HandleFor(id, 0);
}

HCURSOR SetCursor(HCURSOR cursor) {
  const HCURSOR previous = g_current.exchange(cursor);
  if (previous == cursor) return previous;
  const DWORD thread = GetCurrentThreadId();
  // On the observer's thread the change is shown right here, so a cursor set before work that
  // retrieves no messages (the wait cursor of a long save) is seen during that work. Elsewhere the
  // presenter shows the current cursor when it next pulls the display's input, which the change
  // asks for: a cursor set from a timer or a posted message is shown without waiting for input.
  const ChangeObserver observer = CurrentObserver();
  if (observer.observer != nullptr && observer.thread == thread) {
    observer.observer(observer.context);
  } else {
    SignalThreadInput(thread);
  }
  return previous;
}

CursorChangeObserver SetCursorChangeObserver(CursorChangeObserver observer, void* context) {
  std::lock_guard guard(ObserverLock());
  ChangeObserver& current = Observer();
  const CursorChangeObserver previous = current.observer;
  current = observer != nullptr ? ChangeObserver{observer, context, GetCurrentThreadId()} : ChangeObserver{};
  return previous;
}

HCURSOR GetCursor() { return g_current.load(); }

int CursorResourceId(HCURSOR cursor) {
  const CursorRecord* r = RecordOf(cursor);
  return r != nullptr ? r->resourceId : 0;
}

int StandardCursorId(HCURSOR cursor) {
  const CursorRecord* r = RecordOf(cursor);
  return r != nullptr ? r->standardId : 0;
}

BOOL GetCursorPos(POINT* point) {
  if (point == nullptr) return FALSE;
  point->x = g_x.load();
  point->y = g_y.load();
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  g_x.store(x);
  g_y.store(y);
  return TRUE;
}
