// BitBlt, StretchBlt, AlphaBlend and the masked picture draw.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define DROVIKAN_AVX2_KERNELS 1
#endif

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

// Source pixels a blit combines: width x height, rows stride pixels apart; null pixels for the
// operations that take none.
struct SourceView {
  const std::uint32_t* pixels = nullptr;
  int stride = 0;
  int width = 0;
  int height = 0;
};

SourceView ViewOf(const SourceBlock& block) {
  return {block.pixels.empty() ? nullptr : block.pixels.data(), block.width, block.width, block.height};
}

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

// Calls visit(y0, y1, x0, x1) for every rectangle of dest's drawable region inside the device
// rectangle [left, right) x [top, bottom). Without a clip region, or with a clip of one rectangle
// (the usual pane clip), that is one rectangle, found without building regions.
template <typename Visit>
void ForEachDrawableRect(const DcObject& dest, const BitmapObject& target, int left, int top, int right, int bottom,
                         Visit&& visit) {
  if (!dest.state.clip || dest.state.clip->IsSimple()) {
    if (dest.state.clip) {
      const RECT box = dest.state.clip->Box();
      left = std::max(left, static_cast<int>(box.left));
      top = std::max(top, static_cast<int>(box.top));
      right = std::min(right, static_cast<int>(box.right));
      bottom = std::min(bottom, static_cast<int>(box.bottom));
    }
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, target.width);
    bottom = std::min(bottom, target.height);
    if (left < right && top < bottom) visit(top, bottom, left, right);
    return;
  }
  const Region area =
      Region::Combine(DrawableRegion(dest), Region::FromRect(left, top, right, bottom), RegionOp::And);
  area.ForEachRect(visit);
}

// The rows of block combined into px through Rop (a constant, so the switch folds away).
// Loops without branches, so the compiler may use vector instructions (see OverRow).
// clang vectorises these loops by its own cost model; the attribute is the other compiler's.
#if defined(__clang__)
#define DROVIKAN_VECTORISE_LOOPS
#else
#define DROVIKAN_VECTORISE_LOOPS __attribute__((optimize("vect-cost-model=dynamic")))
#endif

template <DWORD Rop>
DROVIKAN_VECTORISE_LOOPS void CombineRows(std::uint32_t* px, int stride, int x, int y,
                                                                       const SourceView& block, std::uint32_t pattern,
                                                                       int y0, int y1, int x0, int x1) {
  const int n = x1 - x0;
  for (int yy = y0; yy < y1; ++yy) {
    std::uint32_t* __restrict d = px + yy * stride + x0;
    if (block.pixels == nullptr) {
      for (int i = 0; i < n; ++i) d[i] = Combine(Rop, 0, d[i], pattern);
    } else {
      const std::uint32_t* __restrict s = block.pixels + (yy - y) * block.stride + (x0 - x);
      for (int i = 0; i < n; ++i) d[i] = Combine(Rop, s[i], d[i], pattern);
    }
  }
}

template <DWORD Rop>
void ApplyWith(const DcObject& dest, BitmapObject& target, int x, int y, const SourceView& block,
               std::uint32_t pattern) {
  std::uint32_t* px = target.Pixels();
  const int stride = target.Stride();
  ForEachDrawableRect(dest, target, x, y, x + block.width, y + block.height, [&](int y0, int y1, int x0, int x1) {
    CombineRows<Rop>(px, stride, x, y, block, pattern, y0, y1, x0, x1);
  });
}

// Writes block at device (x, y) of dest through rop, inside dest's drawable region.
void Apply(const DcObject& dest, int x, int y, const SourceView& block, DWORD rop) {
  BitmapObject* target = TargetOf(dest);
  if (target == nullptr) return;
  std::uint32_t pattern = kBlack;
  if (const BrushObject* brush = FindBrush(dest.state.brush); brush != nullptr && brush->style != BS_NULL) {
    pattern = PixelOf(brush->color);
  }
  target->BeginAccess();
  switch (rop) {
    case SRCCOPY: ApplyWith<SRCCOPY>(dest, *target, x, y, block, pattern); break;
    case SRCPAINT: ApplyWith<SRCPAINT>(dest, *target, x, y, block, pattern); break;
    case SRCAND: ApplyWith<SRCAND>(dest, *target, x, y, block, pattern); break;
    case SRCINVERT: ApplyWith<SRCINVERT>(dest, *target, x, y, block, pattern); break;
    case NOTSRCCOPY: ApplyWith<NOTSRCCOPY>(dest, *target, x, y, block, pattern); break;
    case DSTINVERT: ApplyWith<DSTINVERT>(dest, *target, x, y, block, pattern); break;
    case PATCOPY: ApplyWith<PATCOPY>(dest, *target, x, y, block, pattern); break;
    case BLACKNESS: ApplyWith<BLACKNESS>(dest, *target, x, y, block, pattern); break;
    case WHITENESS: ApplyWith<WHITENESS>(dest, *target, x, y, block, pattern); break;
    default: break;
  }
  target->EndAccess();
  if (target->mono) target->NormaliseMono();
}

// SRCCOPY between two colour bitmaps: the rows of the source rectangle at (sx, sy) copied
// straight into dest at device (x, y), inside dest's drawable region.
void CopyRows(const DcObject& dest, BitmapObject& target, int x, int y, int width, int height, const BitmapObject& src,
              int sx, int sy) {
  src.BeginAccess();
  target.BeginAccess();
  const std::uint32_t* spx = src.Pixels();
  const int sstride = src.Stride();
  std::uint32_t* px = target.Pixels();
  const int stride = target.Stride();
  ForEachDrawableRect(dest, target, x, y, x + width, y + height, [=](int y0, int y1, int x0, int x1) {
    const std::uint32_t* s = spx + static_cast<std::ptrdiff_t>(sy + y0 - y) * sstride + sx + (x0 - x);
    std::uint32_t* d = px + static_cast<std::ptrdiff_t>(y0) * stride + x0;
    const std::size_t bytes = static_cast<std::size_t>(x1 - x0) * sizeof(std::uint32_t);
    for (int rows = y1 - y0; rows > 0; --rows, s += sstride, d += stride) std::memcpy(d, s, bytes);
  });
  target.EndAccess();
}

#ifdef DROVIKAN_AVX2_KERNELS
std::atomic<bool> g_wideKernels{true};

// True where the processor runs the eight-pixel kernels below (and tests have not switched them off).
bool HasAvx2() {
  static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("avx2") != 0);
  return has && g_wideKernels.load(std::memory_order_relaxed);
}

// The lanes of a last, partial step of eight: all ones for the first n (0 < n < 8).
__attribute__((target("avx2"))) inline __m256i FirstLanes(int n) {
  return _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

// Eight pixels of the masked draw (see MaskedRow).
__attribute__((target("avx2"))) inline __m256i Masked8(__m256i m, __m256i p, __m256i q) {
  const __m256i colour = _mm256_set1_epi32(0x00FFFFFF);
  // All ones where the mask is clear: there the destination is not kept.
  const __m256i clear = _mm256_cmpeq_epi32(_mm256_and_si256(m, colour), _mm256_setzero_si256());
  const __m256i kept = _mm256_andnot_si256(clear, q);
  const __m256i black = _mm256_set1_epi32(static_cast<int>(kBlack));
  return _mm256_or_si256(black, _mm256_and_si256(_mm256_or_si256(p, kept), colour));
}

// MaskedRow eight pixels at a time, the last few through masked loads and stores.
__attribute__((target("avx2"))) void MaskedRowAvx2(std::uint32_t* d, const std::uint32_t* image,
                                                   const std::uint32_t* mask, int n) {
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i m = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(mask + i));
    const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(image + i));
    const __m256i q = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), Masked8(m, p, q));
  }
  if (i == n) return;
  const __m256i lanes = FirstLanes(n - i);
  const __m256i m = _mm256_maskload_epi32(reinterpret_cast<const int*>(mask + i), lanes);
  const __m256i p = _mm256_maskload_epi32(reinterpret_cast<const int*>(image + i), lanes);
  const __m256i q = _mm256_maskload_epi32(reinterpret_cast<const int*>(d + i), lanes);
  _mm256_maskstore_epi32(reinterpret_cast<int*>(d + i), lanes, Masked8(m, p, q));
}
#endif

// A row of the masked draw: where the mask is set the destination is kept and the picture ORed
// in, elsewhere the picture is copied; opaque either way (SRCAND of the mask, then SRCPAINT).
DROVIKAN_VECTORISE_LOOPS void MaskedRow(std::uint32_t* __restrict d, const std::uint32_t* __restrict image,
                                        const std::uint32_t* __restrict mask, int n) {
#ifdef DROVIKAN_AVX2_KERNELS
  if (HasAvx2()) {
    MaskedRowAvx2(d, image, mask, n);
    return;
  }
#endif
  for (int i = 0; i < n; ++i) {
    const std::uint32_t keep = (mask[i] & 0xFFFFFF) != 0 ? 0xFFFFFFu : 0u;
    d[i] = kBlack | ((image[i] | (d[i] & keep)) & 0xFFFFFF);
  }
}

// The same into a monochrome destination: the picture's white pixels are set bits, every other
// colour a clear one (the colour to mono rule with a white background).
void MaskedRowMono(std::uint32_t* d, const std::uint32_t* image, const std::uint32_t* mask, int n) {
  for (int i = 0; i < n; ++i) {
    const std::uint32_t keep = (mask[i] & 0xFFFFFF) != 0 ? 0xFFFFFFu : 0u;
    const std::uint32_t source = (image[i] & 0xFFFFFF) == 0xFFFFFF ? kWhite : kBlack;
    d[i] = kBlack | ((source | (d[i] & keep)) & 0xFFFFFF);
  }
}

// Two 8-bit channels packed as 0x00XX00YY: each times a / 255 rounded to nearest (exact), plus
// the matching channel of add, saturated at 255.
inline std::uint32_t MulAddPair(std::uint32_t pair, std::uint32_t a, std::uint32_t add) {
  constexpr std::uint32_t kMask = 0x00FF00FFu;
  std::uint32_t t = pair * a + 0x00800080u;
  t = ((t + ((t >> 8) & kMask)) >> 8) & kMask;
  t += add;
  t |= 0x10000100u - ((t >> 8) & kMask);
  return t & kMask;
}

#ifdef DROVIKAN_AVX2_KERNELS
// Eight pixels' channels (16-bit lanes, two pixels per half) times their own 255 - alpha, / 255
// rounded: the SSE2 arithmetic of OverRow, twice as wide.
__attribute__((target("avx2"))) inline __m256i ScaleByInverseAlpha(__m256i source, __m256i dest) {
  const __m256i alpha =
      _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(source, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
  const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(dest, _mm256_sub_epi16(_mm256_set1_epi16(0xFF), alpha)),
                                     _mm256_set1_epi16(0x80));
  return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

// Eight pixels of source-over: the SSE2 arithmetic of OverRow, twice as wide.
__attribute__((target("avx2"))) inline __m256i Over8(__m256i sp, __m256i dp) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i lo = ScaleByInverseAlpha(_mm256_unpacklo_epi8(sp, zero), _mm256_unpacklo_epi8(dp, zero));
  const __m256i hi = ScaleByInverseAlpha(_mm256_unpackhi_epi8(sp, zero), _mm256_unpackhi_epi8(dp, zero));
  return _mm256_adds_epu8(_mm256_packus_epi16(lo, hi), sp);
}

// OverRow eight pixels at a time, the last few through masked loads and stores. Eight sources all
// zero leave the destination as it is and eight opaque ones replace it, which is what the
// arithmetic gives for them, so neither reads the destination.
__attribute__((target("avx2"))) void OverRowAvx2(const std::uint32_t* s, std::uint32_t* d, int n) {
  const __m256i alphaBits = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i sp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    if (_mm256_testz_si256(sp, sp)) continue;
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(sp, alphaBits), alphaBits)) == -1) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), sp);
      continue;
    }
    const __m256i dp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), Over8(sp, dp));
  }
  if (i == n) return;
  const __m256i lanes = FirstLanes(n - i);
  const __m256i sp = _mm256_maskload_epi32(reinterpret_cast<const int*>(s + i), lanes);
  if (_mm256_testz_si256(sp, sp)) return;
  const __m256i dp = _mm256_maskload_epi32(reinterpret_cast<const int*>(d + i), lanes);
  _mm256_maskstore_epi32(reinterpret_cast<int*>(d + i), lanes, Over8(sp, dp));
}
#endif

// Source-over of n pixels: per channel d * (255 - sa) / 255 rounded, plus s, saturated at 255
// (an opaque source pixel gives s and a zero one d exactly). Eight pixels at a time where the
// processor has AVX2, else four in 16-bit lanes where SSE2 exists, with the same arithmetic as the
// scalar form.
void OverRow(const std::uint32_t* s, std::uint32_t* d, int n) {
#ifdef DROVIKAN_AVX2_KERNELS
  if (HasAvx2()) {
    OverRowAvx2(s, d, n);
    return;
  }
#endif
  int i = 0;
#ifdef __SSE2__
  const __m128i zero = _mm_setzero_si128();
  const __m128i half = _mm_set1_epi16(0x80);
  const __m128i full = _mm_set1_epi16(0xFF);
  // Two pixels' channels (16-bit lanes) times their own 255 - alpha, / 255 rounded.
  const auto scale = [&](__m128i source, __m128i dest) {
    __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(source, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(dest, _mm_sub_epi16(full, alpha)), half);
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
  };
  for (; i + 4 <= n; i += 4) {
    const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    const __m128i lo = scale(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dp, zero));
    const __m128i hi = scale(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dp, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_adds_epu8(_mm_packus_epi16(lo, hi), sp));
  }
#endif
  constexpr std::uint32_t kMask = 0x00FF00FFu;
  for (; i < n; ++i) {
    const std::uint32_t sp = s[i], dp = d[i];
    const std::uint32_t ia = 0xFF - (sp >> 24);
    d[i] = MulAddPair(dp & kMask, ia, sp & kMask) | (MulAddPair((dp >> 8) & kMask, ia, (sp >> 8) & kMask) << 8);
  }
}

// The unscaled, fully opaque-constant AlphaBlend: the source rectangle at (sx, sy) composed over
// dest at device (x, y), inside dest's drawable region. Draws the same pixels as the general
// path through cairo's source-over (its rounding and saturation), without building surfaces.
void BlendRows(const DcObject& dest, BitmapObject& target, int x, int y, int width, int height,
               const std::uint32_t* spx, int sstride, int sx, int sy, bool sourceAlpha) {
  target.BeginAccess();
  std::uint32_t* px = target.Pixels();
  const int stride = target.Stride();
  ForEachDrawableRect(dest, target, x, y, x + width, y + height, [&](int y0, int y1, int x0, int x1) {
    for (int yy = y0; yy < y1; ++yy) {
      const std::uint32_t* s = spx + (sy + yy - y) * sstride + sx + (x0 - x);
      std::uint32_t* d = px + yy * stride + x0;
      if (!sourceAlpha) {
        for (int n = x1 - x0; n > 0; --n) *d++ = *s++ | 0xFF000000u;
      } else {
        OverRow(s, d, x1 - x0);
      }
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

void gdi_internal::UseWideKernels(bool on) {
#ifdef DROVIKAN_AVX2_KERNELS
  g_wideKernels.store(on, std::memory_order_relaxed);
#else
  (void)on;
#endif
}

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
    Apply(*dest, dx, dy, ViewOf(block), rop);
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
  if (src->mono == target->mono && src != target) {
    // Nothing to convert: combine straight from the source bitmap.
    src->BeginAccess();
    Apply(*dest, dx, dy, SourceView{src->Pixels() + ay * src->Stride() + ax, src->Stride(), width, height}, rop);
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
  Apply(*dest, dx, dy, ViewOf(block), rop);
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
  Apply(*dest, x + dest->state.origin.x, y + dest->state.origin.y, ViewOf(block), rop);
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
  if (BitmapObject* target = TargetOf(*dest);
      same && blend.SourceConstantAlpha == 255 && !target->mono && !src->mono && target != src) {
    src->BeginAccess();
    BlendRows(*dest, *target, x + dest->state.origin.x, y + dest->state.origin.y, width, height, src->Pixels(),
              src->Stride(), ax, ay, (blend.AlphaFormat & AC_SRC_ALPHA) != 0);
    return TRUE;
  }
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

BOOL AlphaBlendPixels(HDC destHandle, int x, int y, const std::uint32_t* pixels, int width, int height,
                      int strideInPixels, bool sourceAlpha) {
  DcObject* dest = FindDc(destHandle);
  if (dest == nullptr || pixels == nullptr) return FALSE;
  LogCall(*dest, "AlphaBlend", RECT{x, y, x + width, y + height});
  if (width <= 0 || height <= 0 || strideInPixels < width) return FALSE;
  BitmapObject* target = TargetOf(*dest);
  if (target == nullptr) return FALSE;
  if (!target->mono) {
    BlendRows(*dest, *target, x + dest->state.origin.x, y + dest->state.origin.y, width, height, pixels,
              strideInPixels, 0, 0, sourceAlpha);
    return TRUE;
  }
  // A mono target takes the general path's conversion: blend through a bitmap holding the block.
  cairo_surface_t* block = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(block));
  const int stride = cairo_image_surface_get_stride(block) / 4;
  for (int row = 0; row < height; ++row) std::copy_n(pixels + row * strideInPixels, width, data + row * stride);
  if (!sourceAlpha) {
    for (int row = 0; row < height; ++row) {
      for (int col = 0; col < width; ++col) data[row * stride + col] |= 0xFF000000u;
    }
  }
  cairo_surface_mark_dirty(block);
  cairo_t* cr = BeginCairo(*dest, false);
  if (cr != nullptr) {
    cairo_rectangle(cr, x, y, width, height);
    cairo_clip(cr);
    cairo_set_source_surface(cr, block, x, y);
    cairo_paint(cr);
    EndCairo(cr, *dest);
  }
  cairo_surface_destroy(block);
  return cr != nullptr ? TRUE : FALSE;
}

void PrefetchDrawArea(HDC destHandle, const RECT& area) {
  const DcObject* dest = FindDc(destHandle);
  const BitmapObject* target = dest != nullptr ? TargetOf(*dest) : nullptr;
  if (target == nullptr) return;
  const POINT o = dest->state.origin;
  target->PrefetchRows(RECT{area.left + o.x, area.top + o.y, area.right + o.x, area.bottom + o.y});
}

BOOL DrawMaskedBitmap(HDC destHandle, int x, int y, HBITMAP imageHandle, HBITMAP maskHandle) {
  DcObject* dest = FindDc(destHandle);
  const BitmapObject* image = FindBitmap(imageHandle);
  const BitmapObject* mask = FindBitmap(maskHandle);
  if (dest == nullptr || image == nullptr || mask == nullptr || image->stock || mask->stock) return FALSE;
  if (image->mono || !mask->mono || image->width != mask->width || image->height != mask->height) return FALSE;
  if (image->selectedCount > 0 || mask->selectedCount > 0) return FALSE;
  const RECT bounds{x, y, x + image->width, y + image->height};
  LogCall(*dest, "BitBlt", bounds);
  LogCall(*dest, "BitBlt", bounds);
  BitmapObject* target = TargetOf(*dest);
  if (target == nullptr || image->width == 0 || image->height == 0) return FALSE;
  const int dx = x + dest->state.origin.x;
  const int dy = y + dest->state.origin.y;
  image->BeginAccess();
  mask->BeginAccess();
  target->BeginAccess();
  const std::uint32_t* ipx = image->Pixels();
  const std::uint32_t* mpx = mask->Pixels();
  const int istride = image->Stride();
  const int mstride = mask->Stride();
  std::uint32_t* px = target->Pixels();
  const int stride = target->Stride();
  const auto row = target->mono ? MaskedRowMono : MaskedRow;
  ForEachDrawableRect(*dest, *target, dx, dy, dx + image->width, dy + image->height,
                      [&](int y0, int y1, int x0, int x1) {
                        for (int yy = y0; yy < y1; ++yy) {
                          const int offset = (yy - dy) * istride + (x0 - dx);
                          const int moffset = (yy - dy) * mstride + (x0 - dx);
                          row(px + yy * stride + x0, ipx + offset, mpx + moffset, x1 - x0);
                        }
                      });
  target->EndAccess();
  if (target->mono) target->NormaliseMono();
  return TRUE;
}
