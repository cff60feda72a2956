/*
 * Walks the icon handles in order, skips those that add nothing, and appends each remaining
 * picture with its pixels turned from premultiplied to straight alpha.
 */
#include "platform/x11/windowicon.h"

#include <algorithm>
#include <cstdint>

#include "platform/image/codecs.h"

namespace {

// A premultiplied pixel as the straight ARGB cardinal the window manager reads.
unsigned long Straight(std::uint32_t premultiplied) {
  const image_internal::Straight s = image_internal::Unpremultiply(premultiplied);
  // Alpha ends up in the top byte: an opaque red pixel gives 0xFFFF0000.
  return static_cast<unsigned long>(s.a) << 24 | static_cast<unsigned long>(s.r) << 16 |
         static_cast<unsigned long>(s.g) << 8 | s.b;
}

}  // namespace

std::vector<unsigned long> NetWmIconCardinals(const std::vector<HICON>& icons) {
  std::vector<unsigned long> cardinals;
  std::vector<HICON> done;
  for (HICON icon : icons) {
    if (icon == nullptr || std::find(done.begin(), done.end(), icon) != done.end()) continue;
    // Noted before the picture is read, so a repeated handle that has no picture is not tried
    // again.
    done.push_back(icon);
    platform::IconImage picture;
    if (!platform::IconPicture(icon, &picture)) continue;
    cardinals.push_back(static_cast<unsigned long>(picture.width));
    cardinals.push_back(static_cast<unsigned long>(picture.height));
    for (std::uint32_t pixel : picture.pixels) cardinals.push_back(Straight(pixel));
  }
  return cardinals;
}
