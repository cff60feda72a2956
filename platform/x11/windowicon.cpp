#include "platform/x11/windowicon.h"

#include <algorithm>
#include <cstdint>

namespace {

unsigned long Straight(std::uint32_t premultiplied) {
  const std::uint32_t alpha = premultiplied >> 24;
  if (alpha == 0) return 0;
  auto channel = [&](int shift) {
    const std::uint32_t value = (premultiplied >> shift) & 0xFF;
    return std::min<std::uint32_t>(255, (value * 255 + alpha / 2) / alpha) << shift;
  };
  return (alpha << 24) | channel(16) | channel(8) | channel(0);
}

}  // namespace

std::vector<unsigned long> NetWmIconCardinals(const std::vector<HICON>& icons) {
  std::vector<unsigned long> cardinals;
  std::vector<HICON> done;
  for (HICON icon : icons) {
    if (icon == nullptr || std::find(done.begin(), done.end(), icon) != done.end()) continue;
    done.push_back(icon);
    platform::IconImage picture;
    if (!platform::IconPicture(icon, &picture)) continue;
    cardinals.push_back(static_cast<unsigned long>(picture.width));
    cardinals.push_back(static_cast<unsigned long>(picture.height));
    for (std::uint32_t pixel : picture.pixels) cardinals.push_back(Straight(pixel));
  }
  return cardinals;
}
