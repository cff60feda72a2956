// The two allocators the component model passes memory across interfaces with.
//
// Task memory (CoTaskMemAlloc): what a callee allocates and the caller frees, such as the element
// names in a storage's STATSTG. Plain heap blocks; CoTaskMemFree(nullptr) does nothing.
//
// Global memory (GlobalAlloc): the blocks a data transfer hands over in an HGLOBAL medium. A
// handle is an opaque value, never the block's address and never given out again, so a stale or
// made-up handle is refused (null, 0 or the handle back) and touches nothing; GlobalLock gives the
// block's address, which stays put until GlobalFree (the GMEM_MOVEABLE and GMEM_FIXED flags are
// taken alike). Safe from any thread; a block is used by one thread at a time.
#pragma once

#include <cstddef>

#include "platform/win/wintypes.h"

void* CoTaskMemAlloc(SIZE_T size);
void* CoTaskMemRealloc(void* block, SIZE_T size);
void CoTaskMemFree(void* block);

using HGLOBAL = void*;

inline constexpr UINT GMEM_FIXED = 0x0000;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GMEM_SHARE = 0x2000;
inline constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// A block of size bytes (always zeroed), or null when there is no memory for it.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T size);
// The block's address (counted: each lock wants an unlock), or null for a bad handle.
void* GlobalLock(HGLOBAL memory);
// FALSE once the last lock is gone (and for a bad handle), TRUE while locks remain.
BOOL GlobalUnlock(HGLOBAL memory);
// The block's size in bytes, 0 for a bad handle.
SIZE_T GlobalSize(HGLOBAL memory);
// Null when the block was freed, the handle back when it was not a live block.
HGLOBAL GlobalFree(HGLOBAL memory);
// Live global blocks, for tests that check a medium was released.
std::size_t GlobalLiveBlockCount();
