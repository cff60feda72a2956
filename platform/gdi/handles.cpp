// The handle table: handles are counted up and never reused.
#include <mutex>
#include <unordered_map>

#include "platform/gdi/gdiinternal.h"

namespace gdi_internal {
namespace {

// Handle values step by this much, so a handle never looks like a small integer.
constexpr std::uintptr_t kHandleStep = 0x10;
constexpr std::uintptr_t kFirstHandle = 0x100000;

struct HandleTable {
  std::mutex mutex;
  std::unordered_map<std::uintptr_t, std::unique_ptr<Object>> objects;
  std::uintptr_t next = kFirstHandle;
};

HandleTable& Table() {
  static HandleTable* table = new HandleTable;  // lives to the end of the process
  return *table;
}

DWORD TypeOf(const Object& o) {
  switch (o.kind) {
    case Kind::Dc: return OBJ_MEMDC;
    case Kind::Bitmap: return OBJ_BITMAP;
    case Kind::Pen: return OBJ_PEN;
    case Kind::Brush: return OBJ_BRUSH;
    case Kind::Font: return OBJ_FONT;
    case Kind::Region: return OBJ_REGION;
  }
  return 0;
}

}  // namespace

HGDIOBJ AddObject(std::unique_ptr<Object> object) {
  HandleTable& t = Table();
  std::lock_guard lock(t.mutex);
  const std::uintptr_t value = t.next;
  t.next += kHandleStep;
  t.objects.emplace(value, std::move(object));
  return reinterpret_cast<HGDIOBJ>(value);
}

Object* FindObject(HGDIOBJ handle) {
  if (handle == nullptr) return nullptr;
  HandleTable& t = Table();
  std::lock_guard lock(t.mutex);
  auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(handle));
  return it == t.objects.end() ? nullptr : it->second.get();
}

bool RemoveObject(HGDIOBJ handle) {
  std::unique_ptr<Object> doomed;
  {
    HandleTable& t = Table();
    std::lock_guard lock(t.mutex);
    auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == t.objects.end()) return false;
    doomed = std::move(it->second);
    t.objects.erase(it);
  }
  return true;
}

}  // namespace gdi_internal

using namespace gdi_internal;

int GdiLiveObjectCount(DWORD kind) {
  HandleTable& t = Table();
  std::lock_guard lock(t.mutex);
  int count = 0;
  for (const auto& [value, object] : t.objects) {
    if (object->stock) continue;
    const DWORD type = TypeOf(*object);
    if (kind == 0 || type == kind || (kind == OBJ_DC && type == OBJ_MEMDC)) ++count;
  }
  return count;
}

DWORD GetObjectType(HGDIOBJ object) {
  Object* o = FindObject(object);
  return o == nullptr ? 0 : TypeOf(*o);
}
