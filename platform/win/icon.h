// Window icons: pictures loaded from the module's group icon resources.
//
// An icon handle owns one picture of a fixed size, chosen from the group's pictures as the one
// nearest the size asked for and scaled to it. Handles from LoadImageW without LR_SHARED belong
// to the caller, who frees them with DestroyIcon; shared ones (LoadIconW, LR_SHARED) live as long
// as the process, one per (resource, size), and DestroyIcon leaves them be. Nothing here draws:
// windows keep their icons (class icons, WM_SETICON) and the presenter of the top-level windows
// reads the pictures (IconPicture) to show them.
//
// Threads: any; handles are checked, so a destroyed or made-up handle is refused, never read.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win/resource.h"
#include "platform/win/wintypes.h"

inline constexpr UINT IMAGE_ICON = 1;
inline constexpr UINT LR_DEFAULTSIZE = 0x00000040;
inline constexpr UINT LR_SHARED = 0x00008000;

// instance: the module (not checked); name: a group icon resource id (MAKEINTRESOURCEW). type
// must be IMAGE_ICON. cx, cy: the size wanted; 0 takes the system's large icon size. Null, with
// the last error set, for another type, a missing resource or one that does not decode.
HANDLE LoadImageW(HINSTANCE instance, const WCHAR* name, UINT type, int cx, int cy, UINT flags);
// The module's group icon at the large icon size, shared.
HICON LoadIconW(HINSTANCE instance, const WCHAR* name);
// Frees an icon the caller owns (TRUE; shared icons stay and also give TRUE). FALSE with
// ERROR_INVALID_HANDLE for a handle that is not a live icon.
BOOL DestroyIcon(HICON icon);

namespace platform {
// An icon's picture: premultiplied BGRA pixels, row by row from the top.
struct IconImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};
// A copy of the icon's picture; false (picture left empty) for a handle that is not a live icon.
bool IconPicture(HICON icon, IconImage* picture);
}  // namespace platform
