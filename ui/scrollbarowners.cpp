/*
 * Keeps window and owner pairs in a flat array searched linearly, where a null window marks a
 * reusable slot. Count is the array's length, free slots included, so it does not tell how many
 * bars are registered.
 */
#include "ui/scrollbarowners.h"

#include <new>

namespace {

constinit ScrollBarOwners g_registry{};
constexpr std::int32_t kGrowth = 30;

}  // namespace

void ScrollBarOwners::Free() {
  delete[] Entries;
  Entries = nullptr;
  Count = 0;
}

bool ScrollBarOwners::Add(HWND window, CListView* owner) {
  if (window == nullptr) return false;
  for (std::int32_t i = 0; i < Count; ++i) {
    if (Entries[i].Window == nullptr) {
      Entries[i] = {window, owner};
      return true;
    }
  }
  // The old array is released only after the copy, so a failed allocation leaves existing entries
  // intact. Starting empty, the 31st window grows 30 slots to 60 and takes index 30.
  auto* grown = new (std::nothrow) ScrollBarOwner[static_cast<size_t>(Count + kGrowth)]();
  if (grown == nullptr) return false;
  for (std::int32_t i = 0; i < Count; ++i) grown[i] = Entries[i];
  delete[] Entries;
  Entries = grown;
  Entries[Count] = {window, owner};
  Count += kGrowth;
  return true;
}

void ScrollBarOwners::Remove(HWND window) {
  if (window == nullptr) return;
  for (std::int32_t i = 0; i < Count; ++i) {
    if (Entries[i].Window == window) Entries[i] = {};
  }
}

CListView* ScrollBarOwners::Find(HWND window) const {
  if (window == nullptr) return nullptr;
  for (std::int32_t i = 0; i < Count; ++i) {
    if (Entries[i].Window == window) return Entries[i].Owner;
  }
  return nullptr;
}

ScrollBarOwners& GetListScrollBarRegistry() { return g_registry; }
