/*
 * Keeps an atomic count of module locks; relaxed ordering loses no update but orders no other
 * memory.
 */
#include "platform/com/unknown.h"

namespace {
std::atomic<LONG> g_moduleLocks{0};
}

void ComModuleLock() { g_moduleLocks.fetch_add(1, std::memory_order_relaxed); }
void ComModuleUnlock() { g_moduleLocks.fetch_sub(1, std::memory_order_relaxed); }
LONG ComModuleLockCount() { return g_moduleLocks.load(std::memory_order_relaxed); }
