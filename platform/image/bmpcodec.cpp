// BMP files, bare DIBs and ICO/CUR files: own readers that check every offset and size.
#include <algorithm>
#include <cstring>

#include "platform/image/codecs.h"

using namespace image_internal;

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr DWORD kBiRgb = 0;
constexpr DWORD kBiBitfields = 3;
constexpr DWORD kBiAlphaBitfields = 6;
constexpr int kMaxIconEntries = 256;
constexpr size_t kIconHeaderSize = 6;
constexpr size_t kIconEntrySize = 16;

// Wraps borrowed bytes, which must outlive it. Has is the only check here: U16, U32, I32 and At
// read or point without one, so a caller asks Has for the range first.
class Reader {
 public:
  Reader(const BYTE* data, size_t size) : data_(data), size_(size) {}
  // Compares by subtraction because offset + count could wrap round. With size_ 10, offset 8 and
  // count 3, 3 <= 2 is false and the range is refused.
  bool Has(size_t offset, size_t count) const { return offset <= size_ && count <= size_ - offset; }
  std::uint16_t U16(size_t o) const { return static_cast<std::uint16_t>(data_[o] | (data_[o + 1] << 8)); }
  std::uint32_t U32(size_t o) const {
    // The casts come before the shifts because a byte of 0x80 or more shifted left by 24 does not
    // fit an int.
    return static_cast<std::uint32_t>(data_[o]) | (static_cast<std::uint32_t>(data_[o + 1]) << 8) |
           (static_cast<std::uint32_t>(data_[o + 2]) << 16) | (static_cast<std::uint32_t>(data_[o + 3]) << 24);
  }
  std::int32_t I32(size_t o) const { return static_cast<std::int32_t>(U32(o)); }
  const BYTE* At(size_t o) const { return data_ + o; }
  size_t size() const { return size_; }

 private:
  const BYTE* data_;
  size_t size_;
};

// Extracts a channel by its bit mask, scaled to 8 bits.
BYTE Channel(std::uint32_t value, std::uint32_t mask) {
  // Without this return the loop below would find no set bit and shift past the width of the mask.
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1u) == 0) ++shift;
  const std::uint32_t bits = mask >> shift;
  const std::uint32_t v = (value & mask) >> shift;
  // Wide masks keep their top 8 bits, since v * 255 could overflow 32 bits. Mask 0x3FF gives bits
  // 1023, so v is shifted right by 32 - 22 - 8 = 2 and 1023 becomes 255.
  if (bits >= 255) return static_cast<BYTE>(v >> (32 - __builtin_clz(bits) - 8));
  // Narrow masks are scaled with rounding, so a full channel reaches 255. With 5 bits, 16 becomes
  // (16 * 255 + 15) / 31 = 132.
  return static_cast<BYTE>((v * 255 + bits / 2) / bits);
}

// What the pixel reader needs from a header, filled in by ReadDibHeader. Offsets count from the
// start of the DIB header, not of the file. The default masks serve 32-bit pixels stored without
// masks of their own.
struct DibHeader {
  int width = 0;
  int height = 0;  // positive
  bool topDown = false;
  int bpp = 0;
  DWORD compression = kBiRgb;
  std::uint32_t masks[4] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0};  // r, g, b, a
  size_t headerSize = 0;
  size_t paletteOffset = 0;
  int paletteEntries = 0;
  int paletteEntrySize = 4;
};

// Fills h from either header layout, then checks size, depth and compression together, so that
// ReadDibPixels can index and allocate from h without repeating those checks. The palette and
// pixels are not looked at here. On false, h may be partly filled.
bool ReadDibHeader(const Reader& r, bool iconMask, DibHeader& h, std::string& why) {
  if (!r.Has(0, 4)) return why = "truncated bitmap header", false;
  h.headerSize = r.U32(0);
  // The 12-byte header has 16-bit sizes, palette entries of 3 bytes and no palette count. The
  // count stays 0 here and is set from the depth further down.
  if (h.headerSize == 12) {
    if (!r.Has(0, 12)) return why = "truncated bitmap header", false;
    h.width = r.U16(4);
    h.height = static_cast<std::int16_t>(r.U16(6));
    h.bpp = r.U16(10);
    h.paletteEntrySize = 3;
  } else if (h.headerSize >= 40 && h.headerSize <= 1024) {
    if (!r.Has(0, h.headerSize)) return why = "truncated bitmap header", false;
    h.width = r.I32(4);
    const std::int32_t height = r.I32(8);
    // INT32_MIN has no positive counterpart in 32 bits, so the negation further down would
    // overflow.
    if (height == INT32_MIN) return why = "bad bitmap height", false;
    h.height = height;
    h.bpp = r.U16(14);
    h.compression = r.U32(16);
    // Clamped while still unsigned, since a huge count cast to int could turn negative.
    h.paletteEntries = static_cast<int>(std::min<std::uint32_t>(r.U32(32), 256));
    if (h.compression == kBiBitfields || h.compression == kBiAlphaBitfields) {
      size_t maskAt = 40;
      // The masks begin at byte 40 in both cases: behind a 40-byte header, or inside a longer one.
      // A fourth mask, for alpha, is read for compression 6 or when the header is long enough to
      // hold it.
      const int count = h.compression == kBiAlphaBitfields || h.headerSize >= 56 ? 4 : 3;
      if (!r.Has(maskAt, count * 4)) return why = "truncated bit masks", false;
      for (int i = 0; i < 4; ++i) h.masks[i] = i < count ? r.U32(maskAt + i * 4) : 0;
      // Masks behind a 40-byte header push back what follows, so they are counted as header: 40 +
      // 3 * 4 = 52. Longer headers keep their size.
      if (h.headerSize == 40) h.headerSize += count * 4;
    }
  } else {
    return why = "unknown bitmap header", false;
  }
  if (h.height < 0) {
    h.topDown = true;
    h.height = -h.height;
  }
  // Halved after the sign is removed: a 32 x 32 icon stores height 64. A stored height of 1
  // becomes 0 and is refused by the next check.
  if (iconMask) h.height /= 2;  // icon DIBs hold the colour rows and the mask rows
  if (h.width <= 0 || h.height <= 0) return why = "empty bitmap", false;
  if (!SizeAllowed(h.width, h.height, why)) return false;
  if (h.bpp != 1 && h.bpp != 4 && h.bpp != 8 && h.bpp != 16 && h.bpp != 24 && h.bpp != 32) {
    return why = "unsupported bit depth", false;
  }
  if (h.compression != kBiRgb && !((h.compression == kBiBitfields || h.compression == kBiAlphaBitfields) &&
                                   (h.bpp == 16 || h.bpp == 32))) {
    return why = "unsupported compression", false;
  }
  // 16-bit pixels without masks are 5-5-5, so the 8-bit default masks must be replaced.
  if (h.compression == kBiRgb && h.bpp == 16) {
    h.masks[0] = 0x7C00;
    h.masks[1] = 0x03E0;
    h.masks[2] = 0x001F;
  }
  if (h.bpp <= 8) {
    // A count of 0 means the full table for the depth, such as 16 entries at 4 bits.
    if (h.paletteEntries == 0) h.paletteEntries = 1 << h.bpp;
    h.paletteOffset = h.headerSize;
  }
  return true;
}

// Rows are padded to a multiple of 4 bytes. Five 24-bit pixels take 15 bytes: (120 + 31) / 32 = 4
// words, so 16 bytes.
size_t RowBytes(int width, int bpp) { return ((static_cast<size_t>(width) * bpp + 31) / 32) * 4; }

// Turns stored rows into premultiplied pixels, top row first. h must have passed ReadDibHeader.
// The pixel range is checked as a whole before out is allocated, so the loops read colour rows
// without further checks. On false, out may hold old or partial contents, which the callers reset.
bool ReadDibPixels(const Reader& r, const DibHeader& h, size_t pixelOffset, bool iconMask, DecodedImage& out,
                   std::string& why) {
  const size_t row = RowBytes(h.width, h.bpp);
  if (!r.Has(pixelOffset, row * h.height)) return why = "truncated pixel data", false;
  std::uint32_t palette[256] = {};
  if (h.bpp <= 8) {
    // The stored count may exceed what the depth can index: a 4-bit picture with 256 entries has
    // only its first 16 read.
    const int entries = std::min(h.paletteEntries, 1 << h.bpp);
    if (!r.Has(h.paletteOffset, static_cast<size_t>(entries) * h.paletteEntrySize)) {
      return why = "truncated palette", false;
    }
    for (int i = 0; i < entries; ++i) {
      const BYTE* p = r.At(h.paletteOffset + static_cast<size_t>(i) * h.paletteEntrySize);
      palette[i] = Premultiply(p[0], p[1], p[2], 255);
    }
  }
  // The fourth byte of a plain 32-bit pixel counts as alpha only in an icon. Elsewhere alpha needs
  // a mask of its own; otherwise pixels get 255.
  const bool alphaChannel = h.bpp == 32 && (h.compression != kBiRgb ? h.masks[3] != 0 : iconMask);
  out.width = h.width;
  out.height = h.height;
  out.pixels.assign(static_cast<size_t>(h.width) * h.height, 0);
  bool anyAlpha = false;
  for (int y = 0; y < h.height; ++y) {
    const BYTE* src = r.At(pixelOffset + row * y);
    // Stored rows run bottom to top unless topDown is set: with height 3, stored row 0 goes to row
    // 2.
    const int destY = h.topDown ? y : h.height - 1 - y;
    std::uint32_t* dest = &out.pixels[static_cast<size_t>(destY) * h.width];
    for (int x = 0; x < h.width; ++x) {
      switch (h.bpp) {
        // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
        case 1: dest[x] = palette[(src[x / 8] >> (7 - x % 8)) & 1]; break;
        // The left pixel of a pair is the high half of the byte, so x = 3 takes the low half of
        // byte 1.
        case 4: dest[x] = palette[(src[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0xF]; break;
        case 8: dest[x] = palette[src[x]]; break;
        case 24: dest[x] = Premultiply(src[x * 3], src[x * 3 + 1], src[x * 3 + 2], 255); break;
        case 16: {
          const std::uint32_t v = static_cast<std::uint32_t>(src[x * 2] | (src[x * 2 + 1] << 8));
          dest[x] = Premultiply(Channel(v, h.masks[2]), Channel(v, h.masks[1]), Channel(v, h.masks[0]), 255);
          break;
        }
        case 32: {
          const BYTE* p = src + x * 4;
          const std::uint32_t v = static_cast<std::uint32_t>(p[0]) | (p[1] << 8) | (p[2] << 16) |
                                  (static_cast<std::uint32_t>(p[3]) << 24);
          const BYTE a = alphaChannel ? (h.compression != kBiRgb ? Channel(v, h.masks[3]) : p[3]) : 255;
          anyAlpha = anyAlpha || a != 255;
          dest[x] = Premultiply(Channel(v, h.masks[2]), Channel(v, h.masks[1]), Channel(v, h.masks[0]), a);
          break;
        }
      }
    }
  }
  out.alpha = alphaChannel;
  // An icon whose 32-bit pixels carry no alpha at all uses its AND mask instead.
  if (iconMask && (!alphaChannel || !anyAlpha)) {
    // The mask follows the colour rows directly, at 1 bit a pixel with its own padding: a 16-pixel
    // row takes 4 bytes, not 2.
    const size_t maskRow = RowBytes(h.width, 1);
    const size_t maskOffset = pixelOffset + row * h.height;
    // An icon that ends before its mask is still accepted, with its pixels left as decoded.
    if (r.Has(maskOffset, maskRow * h.height)) {
      for (int y = 0; y < h.height; ++y) {
        const BYTE* m = r.At(maskOffset + maskRow * y);
        const int destY = h.topDown ? y : h.height - 1 - y;
        for (int x = 0; x < h.width; ++x) {
          // A set mask bit makes the pixel fully transparent, whatever its colour was.
          if ((m[x / 8] >> (7 - x % 8)) & 1) out.pixels[static_cast<size_t>(destY) * h.width + x] = 0;
        }
      }
    }
    out.alpha = true;
  }
  return true;
}

}  // namespace

// Decodes a DIB without a file header. Nothing states where the pixels are, so they are taken to
// follow the header, masks and palette directly. On failure out is empty and why holds the reason.
bool DecodeDib(const BYTE* data, size_t size, bool iconMask, DecodedImage& out, std::string& why) {
  out = DecodedImage{};
  if (data == nullptr) return why = "no data", false;
  Reader r(data, size);
  DibHeader h;
  if (!ReadDibHeader(r, iconMask, h, why)) return false;
  // The whole stored palette is skipped, including entries the depth cannot index. An 8-bit
  // picture with a 40-byte header and count 0 starts at 40 + 256 * 4 = 1064.
  const size_t pixels = h.headerSize + static_cast<size_t>(h.bpp <= 8 ? h.paletteEntries * h.paletteEntrySize : 0);
  if (!ReadDibPixels(r, h, pixels, iconMask, out, why)) {
    out = DecodedImage{};
    return false;
  }
  return true;
}

// Like DecodeDib, but the file header says where the pixels start, so a gap before them is
// allowed. The size check covers the 14-byte file header and the smallest DIB header, which also
// makes the read of the offset at byte 10 valid.
bool DecodeBmp(const BYTE* data, size_t size, DecodedImage& out, std::string& why) {
  out = DecodedImage{};
  if (data == nullptr || size < kFileHeaderSize + 12 || data[0] != 'B' || data[1] != 'M') {
    return why = "not a BMP", false;
  }
  Reader file(data, size);
  const std::uint32_t offset = file.U32(10);
  // This reader starts behind the file header, since ReadDibHeader counts from the DIB header. The
  // stored offset counts from the file's start and loses 14 when passed on: 54 becomes 40.
  Reader r(data + kFileHeaderSize, size - kFileHeaderSize);
  DibHeader h;
  if (!ReadDibHeader(r, false, h, why)) return false;
  // Also keeps the subtraction below from wrapping round to a huge offset.
  if (offset < kFileHeaderSize + h.headerSize) return why = "bad pixel offset", false;
  if (!ReadDibPixels(r, h, offset - kFileHeaderSize, false, out, why)) {
    out = DecodedImage{};
    return false;
  }
  return true;
}

// Reads the list of pictures without decoding them. Success guarantees 1 to 256 entries. Their
// offsets and lengths are copied unchecked; DecodeIconPicture checks them against the data.
bool ReadIconDirectory(const BYTE* data, size_t size, IconDirectory& directory, std::string& why) {
  directory = IconDirectory{};
  if (data == nullptr) return why = "no data", false;
  Reader r(data, size);
  if (!r.Has(0, kIconHeaderSize) || r.U16(0) != 0 || (r.U16(2) != 1 && r.U16(2) != 2)) {
    return why = "not an icon", false;
  }
  const int count = r.U16(4);
  if (count == 0 || count > kMaxIconEntries || !r.Has(kIconHeaderSize, static_cast<size_t>(count) * kIconEntrySize)) {
    return why = "bad icon directory", false;
  }
  directory.cursor = r.U16(2) == 2;
  directory.entries.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const size_t e = kIconHeaderSize + static_cast<size_t>(i) * kIconEntrySize;
    IconDirectoryEntry& entry = directory.entries[static_cast<size_t>(i)];
    // One byte cannot hold 256, so 0 stands for it.
    entry.width = data[e] == 0 ? 256 : data[e];
    entry.height = data[e + 1] == 0 ? 256 : data[e + 1];
    if (directory.cursor) entry.hotspot = POINT{r.U16(e + 4), r.U16(e + 6)};
    entry.bytes = r.U32(e + 8);
    entry.offset = r.U32(e + 12);
  }
  return true;
}

// Decodes one entry of a directory read from the same data. The 8-byte minimum covers the
// signature compare. A picture is either a whole PNG file or a DIB with colour and mask rows,
// hence the true for iconMask.
bool DecodeIconPicture(const BYTE* data, size_t size, const IconDirectoryEntry& entry, DecodedImage& out,
                       std::string& why) {
  out = DecodedImage{};
  if (data == nullptr || !Reader(data, size).Has(entry.offset, entry.bytes) || entry.bytes < 8) {
    return why = "icon image outside the file", false;
  }
  const BYTE* image = data + entry.offset;
  if (std::memcmp(image, "\x89PNG", 4) == 0) return DecodePng(image, entry.bytes, out, why);
  return DecodeDib(image, entry.bytes, true, out, why);
}

// Chooses by the sizes the directory states, not by those in the pictures. If the chosen picture
// fails to decode, no other entry is tried.
bool DecodeIco(const BYTE* data, size_t size, DecodedImage& out, std::string& why, POINT* hotspot) {
  out = DecodedImage{};
  IconDirectory directory;
  if (!ReadIconDirectory(data, size, directory, why)) return false;
  const auto area = [](const IconDirectoryEntry& e) { return e.width * e.height; };
  // The first of the largest.
  const IconDirectoryEntry& best = *std::max_element(
      directory.entries.begin(), directory.entries.end(),
      [&](const IconDirectoryEntry& a, const IconDirectoryEntry& b) { return area(a) < area(b); });
  // Written before the picture is decoded, so it is set even when decoding then fails; a bad
  // directory leaves it alone.
  if (hotspot != nullptr) *hotspot = best.hotspot;
  return DecodeIconPicture(data, size, best, out, why);
}

// Looks at the first bytes alone, so a match does not mean that the data will decode.
DWORD DetectImageFormat(const BYTE* data, size_t size) {
  if (data == nullptr || size < 4) return CXIMAGE_FORMAT_UNKNOWN;
  if (std::memcmp(data, "\x89PNG", 4) == 0) return CXIMAGE_FORMAT_PNG;
  if (data[0] == 0xFF && data[1] == 0xD8) return CXIMAGE_FORMAT_JPG;
  if (data[0] == 'B' && data[1] == 'M') return CXIMAGE_FORMAT_BMP;
  if (data[0] == 0 && data[1] == 0 && (data[2] == 1 || data[2] == 2) && data[3] == 0) return CXIMAGE_FORMAT_ICO;
  return CXIMAGE_FORMAT_UNKNOWN;
}

namespace image_internal {

bool SizeAllowed(long long width, long long height, std::string& why) {
  // The sides are tested before the product, which keeps the multiplication within small factors.
  if (width <= 0 || height <= 0 || width > CxImage::kMaxSide || height > CxImage::kMaxSide ||
      width * height > CxImage::kMaxPixels) {
    why = "image size out of range";
    return false;
  }
  return true;
}

// 24-bit BI_RGB for opaque pictures; 32-bit with a V4 header and an alpha mask otherwise.
bool EncodeBmp(const DecodedImage& image, std::vector<BYTE>& out, std::string& why) {
  if (!SizeAllowed(image.width, image.height, why)) return false;
  const int bpp = image.alpha ? 32 : 24;
  const size_t header = image.alpha ? 108 : 40;
  const size_t row = RowBytes(image.width, bpp);
  const size_t offset = kFileHeaderSize + header;
  // An opaque 3 x 2 picture has rows of 12 bytes behind an offset of 54, 78 bytes in all.
  const size_t total = offset + row * image.height;
  // The zero fill supplies the row padding and the header fields not written below.
  out.assign(total, 0);
  auto put16 = [&](size_t o, std::uint32_t v) {
    out[o] = static_cast<BYTE>(v);
    out[o + 1] = static_cast<BYTE>(v >> 8);
  };
  auto put32 = [&](size_t o, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[o + i] = static_cast<BYTE>(v >> (8 * i));
  };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, static_cast<std::uint32_t>(total));
  put32(10, static_cast<std::uint32_t>(offset));
  const size_t h = kFileHeaderSize;
  put32(h, static_cast<std::uint32_t>(header));
  put32(h + 4, static_cast<std::uint32_t>(image.width));
  put32(h + 8, static_cast<std::uint32_t>(image.height));
  put16(h + 12, 1);
  put16(h + 14, static_cast<std::uint32_t>(bpp));
  put32(h + 16, image.alpha ? kBiBitfields : kBiRgb);
  put32(h + 20, static_cast<std::uint32_t>(row * image.height));
  put32(h + 24, 2835);
  put32(h + 28, 2835);
  if (image.alpha) {
    // These masks describe the b, g, r, a byte order written below. The non-zero alpha mask is
    // what makes ReadDibPixels take alpha when the file is read back.
    put32(h + 40, 0x00FF0000u);
    put32(h + 44, 0x0000FF00u);
    put32(h + 48, 0x000000FFu);
    put32(h + 52, 0xFF000000u);
    put32(h + 56, 0x73524742u);  // 'sRGB'
  }
  for (int y = 0; y < image.height; ++y) {
    // The height is written as positive, which means bottom to top, so the rows are reversed here.
    BYTE* dest = &out[offset + row * (image.height - 1 - y)];
    for (int x = 0; x < image.width; ++x) {
      const std::uint32_t p = image.pixels[static_cast<size_t>(y) * image.width + x];
      // The file holds straight colour, so premultiplied pixels are divided by their alpha first.
      // Opaque ones need only be split into bytes.
      const Straight s = image.alpha ? Unpremultiply(p)
                                     : Straight{static_cast<BYTE>(p), static_cast<BYTE>(p >> 8),
                                                static_cast<BYTE>(p >> 16), 255};
      BYTE* d = dest + static_cast<size_t>(x) * (bpp / 8);
      d[0] = s.b;
      d[1] = s.g;
      d[2] = s.r;
      if (image.alpha) d[3] = s.a;
    }
  }
  return true;
}

}  // namespace image_internal
