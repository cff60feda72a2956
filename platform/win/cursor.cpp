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
  // The presenter shows the current cursor when it next pulls the display's input; a change asks
  // for that pull, so a cursor set outside input handling (from a timer, a posted message) is
  // shown at once rather than at the next event from the display.
  if (previous != cursor) SignalThreadInput(GetCurrentThreadId());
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
