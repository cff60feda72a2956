/*
 * Looks resources up by binary search in a table sorted by (type, id), either the built-in one or
 * a replacement. A found HRSRC is simply the address of its table entry, so LoadResource and
 * SizeofResource read that entry directly and LockResource passes the data pointer through.
 */
#include "platform/win/resource.h"

#include <algorithm>
#include <atomic>

namespace {

struct Table {
  const EmbeddedResource* entries;
  std::size_t count;
};

std::atomic<const EmbeddedResource*> g_override{nullptr};
std::size_t g_overrideCount = 0;

Table Current() {
  const EmbeddedResource* replaced = g_override.load(std::memory_order_acquire);
  if (replaced != nullptr) return {replaced, g_overrideCount};
  return {kEmbeddedResources, kEmbeddedResourceCount};
}

// Five steps include the terminator, so "WAVES" fails at its last letter, and a shorter text fails
// at its own terminator before anything past it is read.
bool IsWave(const WCHAR* type) {
  const char16_t wave[] = u"WAVE";
  for (int i = 0; i < 5; ++i) {
    char16_t c = type[i];
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    if (c != wave[i]) return false;
  }
  return true;
}

bool TypeNumber(const WCHAR* type, std::uint32_t& out) {
  if (type == nullptr) return false;
  if (IS_INTRESOURCE(type)) {
    out = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(type));
    return true;
  }
  if (!IsWave(type)) return false;
  out = kResourceWave;
  return true;
}

const EmbeddedResource* Entry(HRSRC resource) { return reinterpret_cast<const EmbeddedResource*>(resource); }

}  // namespace

const EmbeddedResource* SetResourceTable(const EmbeddedResource* table, std::size_t count) {
  // Stored before the pointer is published, so a reader that acquires the new pointer also sees
  // its count.
  g_overrideCount = table != nullptr ? count : 0;
  return g_override.exchange(table, std::memory_order_acq_rel);
}

HRSRC FindResourceW(HMODULE, const WCHAR* name, const WCHAR* type) {
  std::uint32_t kind = 0;
  if (name == nullptr || !IS_INTRESOURCE(name) || !TypeNumber(type, kind)) return nullptr;
  const auto id = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(name));
  const Table table = Current();
  const EmbeddedResource* end = table.entries + table.count;
  const EmbeddedResource* found =
      std::lower_bound(table.entries, end, std::pair{kind, id}, [](const EmbeddedResource& e, const auto& key) {
        return e.type != key.first ? e.type < key.first : e.id < key.second;
      });
  // lower_bound gives the first entry not below the key, which may be the end or a different
  // resource.
  if (found == end || found->type != kind || found->id != id) return nullptr;
  return reinterpret_cast<HRSRC>(const_cast<EmbeddedResource*>(found));
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
  const EmbeddedResource* e = Entry(resource);
  return e == nullptr ? nullptr : const_cast<char*>(e->data);
}

const void* LockResource(HGLOBAL loaded) { return loaded; }

DWORD SizeofResource(HMODULE, HRSRC resource) {
  const EmbeddedResource* e = Entry(resource);
  return e == nullptr ? 0 : e->size;
}
