// BitBlt, StretchBlt and AlphaBlend.
#include <algorithm>
#include <vector>

#include "platform/gdi/gdiinternal.h"

using namespace gdi_internal;

namespace {

constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

bool NeedsSource(DWORD rop) { return rop != BLACKNESS && rop != WHITENESS && rop != DSTINVERT && rop != PATCOPY; }

bool KnownRop(DWORD rop) {
  switch (rop) {
    case SRCCOPY:
    case SRCPAINT:
    case SRCAND:
    case SRCINVERT:
    case NOTSRCCOPY:
    case DSTINVERT:
    case PATCOPY:
    case BLACKNESS:
    case WHITENESS: return true;
    default: return false;
  }
}

std::uint32_t Combine(DWORD rop, std::uint32_t s, std::uint32_t d, std::uint32_t pattern) {
  switch (rop) {
    case SRCCOPY: return s;
    case SRCPAINT: return kBlack | ((s | d) & 0xFFFFFF);
    case SRCAND: return kBlack | (s & d & 0xFFFFFF);
    case SRCINVERT: return kBlack | ((s ^ d) & 0xFFFFFF);
    case NOTSRCCOPY: return kBlack | (~s & 0xFFFFFF);
    case DSTINVERT: return kBlack | (~d & 0xFFFFFF);
    case PATCOPY: return pattern;
    case BLACKNESS: return kBlack;
    case WHITENESS: return kWhite;
    default: return d;
  }
}

// A block of source pixels already converted to what the destination holds (colour or mono).
struct SourceBlock {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

// Converts pixels between colour and mono by the DCs' colours, in place.
void Convert(SourceBlock& block, bool sourceMono, const DcObject* source, bool destMono, const DcObject& dest) {
  if (sourceMono == destMono) return;
  if (sourceMono) {
    const std::uint32_t fore = PixelOf(dest.state.textColor);
    const std::uint32_t back = PixelOf(dest.state.bkColor);
    for (std::uint32_t& p : block.pixels) p = (p & 0xFFFFFF) != 0 ? back : fore;
  } else {
    const COLORREF key = source != nullptr ? source->state.bkColor : RGB(255, 255, 255);
    for (std::uint32_t& p : block.pixels) p = ColorOf(p) == key ? kWhite : kBlack;
  }
}

// Writes block at device (x, y) of dest through rop, inside dest's drawable region.
void Apply(const DcObject& dest, int x, int y, const SourceBlock& block, DWORD rop) {
  BitmapObject* target = TargetOf(dest);
  if (target == nullptr) return;
  const Region area = Region::Combine(DrawableRegion(dest), Region::FromRect(x, y, x + block.width, y + block.height),
                                      RegionOp::And);
  std::uint32_t pattern = kBlack;
  if (const BrushObject* brush = FindBrush(dest.state.brush); brush != nullptr && brush->style != BS_NULL) {
    pattern = PixelOf(brush->color);
  }
  target->BeginAccess();
  std::uint32_t* px = target->Pixels();
  const int stride = target->Stride();
  area.ForEachRect([&](int y0, int y1, int x0, int x1) {
    for (int yy = y0; yy < y1; ++yy) {
      for (int xx = x0; xx < x1; ++xx) {
        const std::uint32_t s = block.pixels.empty() ? 0 : block.pixels[(yy - y) * block.width + (xx - x)];
        std::uint32_t& d = px[yy * stride + xx];
        d = Combine(rop, s, d, pattern);
      }
    }
  });
  target->EndAccess();
  if (target->mono) target->NormaliseMono();
}

// SRCCOPY between two colour bitmaps: the rows of the source rectangle at (sx, sy) copied
// straight into dest at device (x, y), inside dest's drawable region.
void CopyRows(const DcObject& dest, BitmapObject& target, int x, int y, int width, int height, const BitmapObject& src,
              int sx, int sy) {
  const Region area = Region::Combine(DrawableRegion(dest), Region::FromRect(x, y, x + width, y + height), RegionOp::And);
  src.BeginAccess();
  target.BeginAccess();
  const std::uint32_t* spx = src.Pixels();
  const int sstride = src.Stride();
  std::uint32_t* px = target.Pixels();
  const int stride = target.Stride();
  area.ForEachRect([&](int y0, int y1, int x0, int x1) {
    for (int yy = y0; yy < y1; ++yy) {
      std::copy_n(spx + (sy + yy - y) * sstride + sx + (x0 - x), x1 - x0, px + yy * stride + x0);
    }
  });
  target.EndAccess();
}

// The source rectangle (device coordinates) scaled to width x height with the filter.
cairo_surface_t* Scaled(const BitmapObject& src, double sx, double sy, double sw, double sh, int width, int height,
                        cairo_filter_t filter) {
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(out);
  cairo_scale(cr, width / sw, height / sh);
  cairo_set_source_surface(cr, src.surface, -sx, -sy);
  cairo_pattern_t* pattern = cairo_get_source(cr);
  cairo_pattern_set_filter(pattern, filter);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(out);
  return out;
}

SourceBlock BlockFromSurface(cairo_surface_t* s, int width, int height) {
  SourceBlock block;
  block.width = width;
  block.height = height;
  block.pixels.resize(static_cast<size_t>(width) * height);
  const auto* data = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s));
  const int stride = cairo_image_surface_get_stride(s) / 4;
  for (int y = 0; y < height; ++y) std::copy_n(data + y * stride, width, block.pixels.begin() + y * width);
  return block;
}

}  // namespace

BOOL BitBlt(HDC destHandle, int x, int y, int width, int height, HDC sourceHandle, int sx, int sy, DWORD rop) {
  DcObject* dest = FindDc(destHandle);
  if (dest == nullptr || !KnownRop(rop) || width < 0 || height < 0) return FALSE;
  LogCall(*dest, "BitBlt", RECT{x, y, x + width, y + height});
  BitmapObject* target = TargetOf(*dest);
  if (target == nullptr) return FALSE;
  int dx = x + dest->state.origin.x;
  int dy = y + dest->state.origin.y;
  if (!NeedsSource(rop)) {
    SourceBlock block;
    block.width = width;
    block.height = height;
    Apply(*dest, dx, dy, block, rop);
    return TRUE;
  }
  DcObject* source = FindDc(sourceHandle);
  if (source == nullptr) return FALSE;
  const BitmapObject* src = TargetOf(*source);
  if (src == nullptr) return FALSE;
  int ax = sx + source->state.origin.x;
  int ay = sy + source->state.origin.y;
  // Keep to the part of the source rectangle that lies inside the source bitmap.
  if (ax < 0) width += ax, dx -= ax, ax = 0;
  if (ay < 0) height += ay, dy -= ay, ay = 0;
  width = std::min(width, src->width - ax);
  height = std::min(height, src->height - ay);
  if (width <= 0 || height <= 0) return TRUE;
  if (rop == SRCCOPY && src != target && !src->mono && !target->mono) {
    CopyRows(*dest, *target, dx, dy, width, height, *src, ax, ay);
    return TRUE;
  }
  SourceBlock block;
  block.width = width;
  block.height = height;
  block.pixels.resize(static_cast<size_t>(width) * height);
  src->BeginAccess();
  const std::uint32_t* spx = src->Pixels();
  const int sstride = src->Stride();
  for (int row = 0; row < height; ++row) {
    std::copy_n(spx + (ay + row) * sstride + ax, width, block.pixels.begin() + row * width);
  }
  Convert(block, src->mono, source, target->mono, *dest);
  Apply(*dest, dx, dy, block, rop);
  return TRUE;
}

BOOL StretchBlt(HDC destHandle, int x, int y, int width, int height, HDC sourceHandle, int sx, int sy,
                int sourceWidth, int sourceHeight, DWORD rop) {
  if (width == sourceWidth && height == sourceHeight) {
    return BitBlt(destHandle, x, y, width, height, sourceHandle, sx, sy, rop);
  }
  DcObject* dest = FindDc(destHandle);
  DcObject* source = FindDc(sourceHandle);
  if (dest == nullptr || source == nullptr || !KnownRop(rop)) return FALSE;
  LogCall(*dest, "StretchBlt", RECT{x, y, x + width, y + height});
  if (width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return FALSE;
  BitmapObject* target = TargetOf(*dest);
  const BitmapObject* src = TargetOf(*source);
  if (target == nullptr || src == nullptr) return FALSE;
  const int ax = sx + source->state.origin.x;
  const int ay = sy + source->state.origin.y;
  const bool smooth = dest->state.stretchMode == HALFTONE;
  cairo_surface_t* scaled = Scaled(*src, ax, ay, sourceWidth, sourceHeight, width, height,
                                   smooth ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
  SourceBlock block = BlockFromSurface(scaled, width, height);
  cairo_surface_destroy(scaled);
  if (src->mono) {
    for (std::uint32_t& p : block.pixels) p = (p & 0xFF) >= 128 ? kWhite : kBlack;
  }
  Convert(block, src->mono, source, target->mono, *dest);
  Apply(*dest, x + dest->state.origin.x, y + dest->state.origin.y, block, rop);
  return TRUE;
}

BOOL AlphaBlend(HDC destHandle, int x, int y, int width, int height, HDC sourceHandle, int sx, int sy,
                int sourceWidth, int sourceHeight, BLENDFUNCTION blend) {
  DcObject* dest = FindDc(destHandle);
  DcObject* source = FindDc(sourceHandle);
  if (dest == nullptr || source == nullptr || blend.BlendOp != AC_SRC_OVER) return FALSE;
  LogCall(*dest, "AlphaBlend", RECT{x, y, x + width, y + height});
  if (width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return FALSE;
  const BitmapObject* src = TargetOf(*source);
  if (src == nullptr || TargetOf(*dest) == nullptr) return FALSE;
  const int ax = sx + source->state.origin.x;
  const int ay = sy + source->state.origin.y;
  if (ax < 0 || ay < 0 || ax + sourceWidth > src->width || ay + sourceHeight > src->height) return FALSE;
  const bool same = width == sourceWidth && height == sourceHeight;
  cairo_surface_t* scaled =
      Scaled(*src, ax, ay, sourceWidth, sourceHeight, width, height, same ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
  if ((blend.AlphaFormat & AC_SRC_ALPHA) == 0) {
    auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(scaled));
    const int stride = cairo_image_surface_get_stride(scaled) / 4;
    for (int row = 0; row < height; ++row) {
      for (int col = 0; col < width; ++col) data[row * stride + col] |= 0xFF000000u;
    }
    cairo_surface_mark_dirty(scaled);
  }
  cairo_t* cr = BeginCairo(*dest, false);
  if (cr != nullptr) {
    cairo_rectangle(cr, x, y, width, height);
    cairo_clip(cr);
    cairo_set_source_surface(cr, scaled, x, y);
    cairo_paint_with_alpha(cr, blend.SourceConstantAlpha / 255.0);
    EndCairo(cr, *dest);
  }
  cairo_surface_destroy(scaled);
  return cr != nullptr ? TRUE : FALSE;
}
