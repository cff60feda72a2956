#include "platform/x11/cursorimage.h"

#include "platform/image/cximage.h"

namespace {

constexpr std::size_t kHeaderSize = 6;
constexpr std::size_t kEntrySize = 16;
constexpr int kMaxCursorSide = 256;

unsigned Read16(const BYTE* p) { return static_cast<unsigned>(p[0]) | (static_cast<unsigned>(p[1]) << 8); }
std::uint32_t Read32(const BYTE* p) {
  return static_cast<std::uint32_t>(Read16(p)) | (static_cast<std::uint32_t>(Read16(p + 2)) << 16);
}

}  // namespace

bool CursorPlanesFromResource(const BYTE* data, std::size_t size, CursorPlanes* planes) {
  *planes = CursorPlanes{};
  // Directory: reserved 0, type 2 (cursor), count; then entries of 16 bytes.
  if (data == nullptr || size < kHeaderSize + kEntrySize) return false;
  if (Read16(data) != 0 || Read16(data + 2) != 2 || Read16(data + 4) == 0) return false;
  const BYTE* entry = data + kHeaderSize;
  const int hotX = static_cast<int>(Read16(entry + 4));
  const int hotY = static_cast<int>(Read16(entry + 6));
  const std::uint32_t length = Read32(entry + 8);
  const std::uint32_t offset = Read32(entry + 12);
  if (offset > size || length > size - offset || length == 0) return false;
  CxImage image;
  if (!image.Decode(data + offset, length, CXIMAGE_FORMAT_PNG)) return false;
  const int width = image.GetWidth();
  const int height = image.GetHeight();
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
      const std::uint32_t p = image.GetPixel(x, y);  // premultiplied BGRA
      const unsigned alpha = p >> 24;
      if (alpha < 128) continue;
      const std::size_t at = static_cast<std::size_t>(y) * rowBytes + x / 8;
      const std::uint8_t bit = static_cast<std::uint8_t>(1u << (x % 8));
      planes->Mask[at] |= bit;
      // Straight colour from the premultiplied value; dark pixels are the foreground.
      const unsigned r = ((p >> 16) & 0xFF) * 255 / alpha;
      const unsigned g = ((p >> 8) & 0xFF) * 255 / alpha;
      const unsigned b = (p & 0xFF) * 255 / alpha;
      if (r * 299 + g * 587 + b * 114 < 128 * 1000) planes->Source[at] |= bit;
    }
  }
  return true;
}
