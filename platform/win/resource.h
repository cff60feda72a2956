// The module's resources: the table the build generates and compiles into the module (pictures,
// bitmaps, the icon, the cursors, the alarm wave), reached through the Windows resource calls.
// Resource data is constant and lives as long as the process. The lookups are safe from any
// thread; SetResourceTable is not (tests call it before anything looks resources up).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win/wintypes.h"

// Resource types as stored in the table. WAVE is named by text in the calls ("WAVE"); it has a
// number of its own here, outside the range of the numbered types.
inline constexpr std::uint32_t kResourceCursor = 1;
inline constexpr std::uint32_t kResourceBitmap = 2;
inline constexpr std::uint32_t kResourceIcon = 3;
inline constexpr std::uint32_t kResourceRcData = 10;
inline constexpr std::uint32_t kResourceGroupCursor = 12;
inline constexpr std::uint32_t kResourceGroupIcon = 14;
inline constexpr std::uint32_t kResourceWave = 0x10001;

// One entry. Bitmaps are stored as DIBs (the bitmap file without its 14-byte file header),
// RCDATA pictures as PNG files, icons and cursors as whole .ico/.cur files under the group types,
// waves as RIFF WAVE files.
struct EmbeddedResource {
  std::uint32_t type;
  std::uint32_t id;
  const char* data;
  std::uint32_t size;
};

// The table compiled into the module, sorted by (type, id).
extern const EmbeddedResource kEmbeddedResources[];
extern const std::size_t kEmbeddedResourceCount;
// Parallel to kEmbeddedResources: a few words on what each entry shows (for the image sheet).
extern const char* const kEmbeddedResourceNames[];

// Test seam: replaces the table the calls below search (null restores the built-in one) and
// returns the previous replacement (null for the built-in one). The table must be sorted by
// (type, id) and outlive its use.
const EmbeddedResource* SetResourceTable(const EmbeddedResource* table, std::size_t count);

struct HRSRC__;
using HRSRC = HRSRC__*;
using HGLOBAL = void*;

inline const WCHAR* MAKEINTRESOURCEW(int id) {
  return reinterpret_cast<const WCHAR*>(static_cast<std::uintptr_t>(static_cast<WORD>(id)));
}
inline bool IS_INTRESOURCE(const WCHAR* name) { return (reinterpret_cast<std::uintptr_t>(name) >> 16) == 0; }
inline const WCHAR* const RT_CURSOR = MAKEINTRESOURCEW(1);
inline const WCHAR* const RT_BITMAP = MAKEINTRESOURCEW(2);
inline const WCHAR* const RT_ICON = MAKEINTRESOURCEW(3);
inline const WCHAR* const RT_RCDATA = MAKEINTRESOURCEW(10);
inline const WCHAR* const RT_GROUP_CURSOR = MAKEINTRESOURCEW(12);
inline const WCHAR* const RT_GROUP_ICON = MAKEINTRESOURCEW(14);

// The module handle is accepted and not checked: the system is one module. Names are ids
// (MAKEINTRESOURCEW); types are ids or the text "WAVE" (any case). Null when there is no such
// resource.
HRSRC FindResourceW(HMODULE module, const WCHAR* name, const WCHAR* type);
// The resource's bytes (null for a null resource); nothing to free.
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
const void* LockResource(HGLOBAL loaded);
// 0 for a null resource.
DWORD SizeofResource(HMODULE module, HRSRC resource);
