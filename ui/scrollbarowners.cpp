#include "ui/scrollbarowners.h"

namespace {

constinit ScrollBarOwners g_registry{};

}  // namespace

void ScrollBarOwners::Free() {
  delete[] Entries;
  Entries = nullptr;
  Count = 0;
}

ScrollBarOwners& GetListScrollBarRegistry() { return g_registry; }
