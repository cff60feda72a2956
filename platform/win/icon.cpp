/*
 * Turns a group icon resource into a handle: LoadImageW finds the resource, DecodeNearest picks
 * and decodes one of its pictures, Scaled resamples it, and the result enters a process-wide table
 * behind one mutex. DestroyIcon and IconPicture look a handle up in that table before they touch
 * its memory. Decoding runs without the mutex, so a shared icon is looked up before it and again
 * after it.
 */
#include "platform/win/icon.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>

#include "platform/image/cximage.h"
#include "platform/win/lasterror.h"
#include "platform/win/metrics.h"

struct HICON__ {
  platform::IconImage image;
  bool shared = false;
};

namespace {

constexpr int kMaxIconSide = 256;

// live owns the icons; shared only points into it. Its pointers stay valid because DestroyIcon
// never erases an icon marked shared.
struct Icons {
  std::mutex mutex;
  std::map<HICON, std::unique_ptr<HICON__>> live;
  std::map<std::tuple<int, int, int>, HICON> shared;  // (resource id, cx, cy) -> icon
};

Icons& I() {
  static Icons* icons = new Icons;  // outlives every static that may still hold an icon
  return *icons;
}

// The picture of the group icon file's entry nearest cx x cy (the larger one on a tie); false for
// a file that is not an icon directory or whose chosen picture does not decode.
bool DecodeNearest(const BYTE* data, std::size_t size, int cx, int cy, DecodedImage& out) {
  IconDirectory directory;
  std::string why;
  if (!ReadIconDirectory(data, size, directory, why) || directory.cursor) return false;
  const IconDirectoryEntry* best = nullptr;
  int bestDistance = 0;
  for (const IconDirectoryEntry& entry : directory.entries) {
    // Wanting 32 x 32 from 16 x 16 and 48 x 48, both are 32 away, and the larger area picks 48 x
    // 48.
    const int distance = std::abs(entry.width - cx) + std::abs(entry.height - cy);
    if (best == nullptr || distance < bestDistance ||
        (distance == bestDistance && entry.width * entry.height > best->width * best->height)) {
      best = &entry;
      bestDistance = distance;
    }
  }
  const bool decoded = DecodeIconPicture(data, size, *best, out, why);
  // Scaled indexes the pixels by width and height without checks, so their count must match
  // exactly.
  return decoded && out.width > 0 && out.height > 0 && out.width <= kMaxIconSide && out.height <= kMaxIconSide &&
         out.pixels.size() == static_cast<std::size_t>(out.width) * out.height;
}

// The picture scaled to cx x cy (nearest pixel), as the icon keeps it.
platform::IconImage Scaled(const DecodedImage& picture, int cx, int cy) {
  platform::IconImage image{cx, cy, std::vector<std::uint32_t>(static_cast<std::size_t>(cx) * cy)};
  for (int y = 0; y < cy; ++y) {
    const int fromY = y * picture.height / cy;
    for (int x = 0; x < cx; ++x) {
      // Widening 32 to 48 maps x = 47 to 47 * 32 / 48 = 31, the last column; rounding down keeps
      // the index inside the picture. cx and cy are above 0 here, since LoadImageW has replaced
      // zeros.
      const int fromX = x * picture.width / cx;
      image.pixels[static_cast<std::size_t>(y) * cx + x] = picture.pixels[static_cast<std::size_t>(fromY) * picture.width + fromX];
    }
  }
  return image;
}

}  // namespace

HANDLE LoadImageW(HINSTANCE instance, const WCHAR* name, UINT type, int cx, int cy, UINT flags) {
  if (type != IMAGE_ICON || name == nullptr || !IS_INTRESOURCE(name) || cx < 0 || cy < 0 || cx > kMaxIconSide ||
      cy > kMaxIconSide) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Zeros are replaced before the lookup, so a default request and one naming the same size share
  // one key.
  if (cx == 0) cx = GetSystemMetrics(SM_CXICON);
  if (cy == 0) cy = GetSystemMetrics(SM_CYICON);
  const int id = static_cast<int>(reinterpret_cast<std::uintptr_t>(name));
  const bool shared = (flags & LR_SHARED) != 0;
  Icons& icons = I();
  if (shared) {
    std::lock_guard lock(icons.mutex);
    if (auto found = icons.shared.find({id, cx, cy}); found != icons.shared.end()) return found->second;
  }
  HRSRC resource = FindResourceW(instance, name, RT_GROUP_ICON);
  if (resource == nullptr) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  DecodedImage picture;
  const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(instance, resource)));
  if (!DecodeNearest(data, SizeofResource(instance, resource), cx, cy, picture)) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  auto icon = std::make_unique<HICON__>(HICON__{Scaled(picture, cx, cy), shared});
  // The handle is the object's address, taken before the move below empties icon.
  HICON handle = icon.get();
  std::lock_guard lock(icons.mutex);
  if (shared) {
    // Another thread may have loaded the same one meanwhile: keep the first.
    auto [at, added] = icons.shared.emplace(std::make_tuple(id, cx, cy), handle);
    // The unused picture is freed with icon on return; its handle was never given out.
    if (!added) return at->second;
  }
  icons.live.emplace(handle, std::move(icon));
  return handle;
}

HICON LoadIconW(HINSTANCE instance, const WCHAR* name) {
  return static_cast<HICON>(LoadImageW(instance, name, IMAGE_ICON, 0, 0, LR_SHARED));
}

BOOL DestroyIcon(HICON icon) {
  Icons& icons = I();
  std::lock_guard lock(icons.mutex);
  auto found = icons.live.find(icon);
  if (found == icons.live.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!found->second->shared) icons.live.erase(found);
  return TRUE;
}

namespace platform {

bool IconPicture(HICON icon, IconImage* picture) {
  *picture = IconImage{};
  Icons& icons = I();
  // The copy is made under the mutex, so a DestroyIcon on another thread cannot free the pixels
  // midway.
  std::lock_guard lock(icons.mutex);
  auto found = icons.live.find(icon);
  if (found == icons.live.end()) return false;
  *picture = found->second->image;
  return true;
}

}  // namespace platform
