/*
 * Puts task memory straight on the C heap and global memory in a table that maps handle ids to
 * byte vectors. A handle is only ever a lookup key, searched for under the table's mutex and never
 * dereferenced. The mutex covers the table and the lock counts, not the bytes a caller reaches
 * through GlobalLock.
 */
#include "platform/com/memory.h"

#include <cstdlib>
#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

namespace {

struct GlobalBlock {
  std::vector<BYTE> bytes;
  int locks = 0;
};

struct GlobalTable {
  std::mutex lock;
  // References to elements survive rehashing in this container, so addresses from GlobalLock stay
  // good while other blocks are added or erased.
  std::unordered_map<std::uintptr_t, GlobalBlock> blocks;
  std::uintptr_t next = 0x10000;  // handles are ids, spaced apart from small integers
};

GlobalTable& Table() {
  static GlobalTable table;
  return table;
}

GlobalBlock* Find(GlobalTable& table, HGLOBAL memory) {
  const auto it = table.blocks.find(reinterpret_cast<std::uintptr_t>(memory));
  return it != table.blocks.end() ? &it->second : nullptr;
}

}  // namespace

void* CoTaskMemAlloc(SIZE_T size) { return std::malloc(size == 0 ? 1 : size); }
// A size of 0 is raised to 1 because realloc to 0 may free the block and return null, which a
// caller would take for a failure.
void* CoTaskMemRealloc(void* block, SIZE_T size) { return std::realloc(block, size == 0 ? 1 : size); }
void CoTaskMemFree(void* block) { std::free(block); }

HGLOBAL GlobalAlloc(UINT, SIZE_T size) {
  // Every block starts zeroed, so no block hands out old heap bytes.
  GlobalBlock block;
  try {
    block.bytes.resize(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  } catch (const std::length_error&) {
    return nullptr;
  }
  GlobalTable& table = Table();
  std::lock_guard guard(table.lock);
  const std::uintptr_t id = table.next;
  // The id is used up even if the insertion below fails; ids run 0x10000, 0x10010 and so on.
  table.next += 16;
  try {
    table.blocks.emplace(id, std::move(block));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return reinterpret_cast<HGLOBAL>(id);
}

void* GlobalLock(HGLOBAL memory) {
  GlobalTable& table = Table();
  std::lock_guard guard(table.lock);
  GlobalBlock* block = Find(table, memory);
  if (block == nullptr) return nullptr;
  ++block->locks;
  // A block of 0 bytes still has an address of its own.
  return block->bytes.empty() ? static_cast<void*>(block) : block->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL memory) {
  GlobalTable& table = Table();
  std::lock_guard guard(table.lock);
  GlobalBlock* block = Find(table, memory);
  if (block == nullptr || block->locks == 0) return FALSE;
  // After two locks, the first unlock returns TRUE and the second FALSE.
  return --block->locks > 0 ? TRUE : FALSE;
}

SIZE_T GlobalSize(HGLOBAL memory) {
  GlobalTable& table = Table();
  std::lock_guard guard(table.lock);
  GlobalBlock* block = Find(table, memory);
  return block != nullptr ? block->bytes.size() : 0;
}

HGLOBAL GlobalFree(HGLOBAL memory) {
  GlobalTable& table = Table();
  std::lock_guard guard(table.lock);
  // Lock counts are not consulted, so a block is freed even while locked and its address dies with
  // it.
  return table.blocks.erase(reinterpret_cast<std::uintptr_t>(memory)) == 1 ? nullptr : memory;
}

std::size_t GlobalLiveBlockCount() {
  GlobalTable& table = Table();
  std::lock_guard guard(table.lock);
  return table.blocks.size();
}
