/*
 * Reduces the first picture of a cursor directory to two one-bit planes. The picture is decoded to
 * premultiplied 32-bit pixels, then one pass sets a mask bit for each pixel opaque enough to show
 * and a source bit for the dark ones among them.
 */
#include "platform/x11/cursorimage.h"

#include "platform/image/cximage.h"

namespace {

constexpr int kMaxCursorSide = 256;

}  // namespace

bool CursorPlanesFromResource(const BYTE* data, std::size_t size, CursorPlanes* planes) {
  *planes = CursorPlanes{};
  IconDirectory directory;
  DecodedImage image;
  std::string why;
  if (!ReadIconDirectory(data, size, directory, why) || !directory.cursor) return false;
  const IconDirectoryEntry& first = directory.entries.front();
  if (!DecodeIconPicture(data, size, first, image, why)) return false;
  const int width = image.width;
  const int height = image.height;
  const int hotX = static_cast<int>(first.hotspot.x);
  const int hotY = static_cast<int>(first.hotspot.y);
  if (width > kMaxCursorSide || height > kMaxCursorSide || hotX >= width || hotY >= height) return false;
  const int rowBytes = (width + 7) / 8;
  planes->Width = width;
  planes->Height = height;
  planes->HotX = hotX;
  planes->HotY = hotY;
  planes->Source.assign(static_cast<std::size_t>(rowBytes) * height, 0);
  planes->Mask.assign(static_cast<std::size_t>(rowBytes) * height, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = image.pixels[static_cast<std::size_t>(y) * width + x];  // premultiplied BGRA
      const unsigned alpha = p >> 24;
      // Both bits stay 0, so the pixel is transparent; this also keeps alpha 0 away from the
      // divisions below.
      if (alpha < 128) continue;
      const std::size_t at = static_cast<std::size_t>(y) * rowBytes + x / 8;
      const std::uint8_t bit = static_cast<std::uint8_t>(1u << (x % 8));
      planes->Mask[at] |= bit;
      // Straight colour from the premultiplied value; dark pixels are the foreground.
      const unsigned r = ((p >> 16) & 0xFF) * 255 / alpha;
      const unsigned g = ((p >> 8) & 0xFF) * 255 / alpha;
      const unsigned b = (p & 0xFF) * 255 / alpha;
      // The weights add up to 1000, so brightness is compared with 128 without dividing: opaque
      // full red gives 76245 and is dark, full green gives 149685 and is not.
      if (r * 299 + g * 587 + b * 114 < 128 * 1000) planes->Source[at] |= bit;
    }
  }
  return true;
}
