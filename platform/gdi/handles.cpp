// The handle table: a slot array indexed by the handle, with a generation per slot.
//
// A handle is (generation << 32) | (slot << 4): lookups read the slot without the lock, and a
// handle whose slot has since been freed or reused carries an older generation and is refused.
// A slot is retired once its generation is used up, so no handle value is ever given out twice.
// Adding and removing take the lock; chunks of slots are never freed, so a lookup never reads
// freed table memory.
#include <atomic>
#include <mutex>
#include <vector>

#include "platform/gdi/gdiinternal.h"

namespace gdi_internal {
namespace {

constexpr int kChunkBits = 12;
constexpr std::uint32_t kChunkSlots = 1u << kChunkBits;
constexpr std::uint32_t kMaxChunks = 4096;
constexpr std::uint32_t kMaxSlots = kChunkSlots * kMaxChunks;  // live objects at most
constexpr int kSlotShift = 4;  // handles step by 0x10 within a generation
constexpr std::uint32_t kLastGeneration = 0xFFFFFFFFu;
static_assert(sizeof(std::uintptr_t) == 8, "handles hold a generation above 32 bits");

struct Slot {
  std::atomic<std::uintptr_t> handle{0};  // the live handle, 0 while free
  std::atomic<Object*> object{nullptr};   // owned
  std::uint32_t generation = 0;           // the last one given out; under the lock
};

struct HandleTable {
  std::mutex mutex;
  std::atomic<Slot*> chunks[kMaxChunks] = {};  // made on demand, never freed
  std::uint32_t used = 0;                      // slots ever taken
  std::vector<std::uint32_t> free;             // freed slots with generations left
};

HandleTable& Table() {
  static HandleTable* table = new HandleTable;  // lives to the end of the process
  return *table;
}

std::uintptr_t HandleOf(std::uint32_t slot, std::uint32_t generation) {
  return (static_cast<std::uintptr_t>(generation) << 32) | (static_cast<std::uintptr_t>(slot) << kSlotShift);
}

std::uint32_t IndexOf(std::uintptr_t value) { return static_cast<std::uint32_t>((value & 0xFFFFFFFFu) >> kSlotShift); }

// The slot a handle value names, or null for a value no handle could have (never made chunk,
// stray low bits, generation 0).
Slot* SlotOf(const HandleTable& t, std::uintptr_t value) {
  if ((value & ((1u << kSlotShift) - 1)) != 0 || (value >> 32) == 0) return nullptr;
  const std::uint32_t index = IndexOf(value);
  if (index >= kMaxSlots) return nullptr;
  Slot* chunk = t.chunks[index >> kChunkBits].load(std::memory_order_acquire);
  return chunk == nullptr ? nullptr : &chunk[index & (kChunkSlots - 1)];
}

// A slot to fill, under the lock; null when every slot is live or retired.
Slot* TakeSlot(HandleTable& t, std::uint32_t* index) {
  if (!t.free.empty()) {
    *index = t.free.back();
    t.free.pop_back();
    return SlotOf(t, HandleOf(*index, 1));
  }
  if (t.used == kMaxSlots) return nullptr;
  const std::uint32_t chunk = t.used >> kChunkBits;
  if (t.chunks[chunk].load(std::memory_order_relaxed) == nullptr) {
    t.chunks[chunk].store(new Slot[kChunkSlots], std::memory_order_release);
  }
  *index = t.used++;
  return SlotOf(t, HandleOf(*index, 1));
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
  std::uint32_t index = 0;
  Slot* slot = TakeSlot(t, &index);
  if (slot == nullptr) return nullptr;
  const std::uintptr_t value = HandleOf(index, ++slot->generation);
  // The object first: a reader that sees the handle also sees its object.
  slot->object.store(object.release(), std::memory_order_release);
  slot->handle.store(value, std::memory_order_release);
  return reinterpret_cast<HGDIOBJ>(value);
}

Object* FindObject(HGDIOBJ handle) {
  const auto value = reinterpret_cast<std::uintptr_t>(handle);
  const Slot* slot = SlotOf(Table(), value);
  if (slot == nullptr || slot->handle.load(std::memory_order_acquire) != value) return nullptr;
  Object* object = slot->object.load(std::memory_order_acquire);
  // Checked again: had the slot been freed and refilled in between, object is someone else's.
  return slot->handle.load(std::memory_order_acquire) == value ? object : nullptr;
}

bool RemoveObject(HGDIOBJ handle) {
  const auto value = reinterpret_cast<std::uintptr_t>(handle);
  std::unique_ptr<Object> doomed;
  {
    HandleTable& t = Table();
    std::lock_guard lock(t.mutex);
    Slot* slot = SlotOf(t, value);
    if (slot == nullptr || slot->handle.load(std::memory_order_relaxed) != value) return false;
    slot->handle.store(0, std::memory_order_release);
    doomed.reset(slot->object.exchange(nullptr, std::memory_order_acq_rel));
    if (slot->generation != kLastGeneration) t.free.push_back(IndexOf(value));
  }
  return true;
}

}  // namespace gdi_internal

using namespace gdi_internal;

int GdiLiveObjectCount(DWORD kind) {
  HandleTable& t = Table();
  std::lock_guard lock(t.mutex);
  int count = 0;
  for (std::uint32_t i = 0; i < t.used; ++i) {
    const Slot& slot = t.chunks[i >> kChunkBits].load(std::memory_order_relaxed)[i & (kChunkSlots - 1)];
    const Object* object = slot.object.load(std::memory_order_relaxed);
    if (object == nullptr || object->stock) continue;
    const DWORD type = TypeOf(*object);
    if (kind == 0 || type == kind || (kind == OBJ_DC && type == OBJ_MEMDC)) ++count;
  }
  return count;
}

DWORD GetObjectType(HGDIOBJ object) {
  Object* o = FindObject(object);
  return o == nullptr ? 0 : TypeOf(*o);
}
