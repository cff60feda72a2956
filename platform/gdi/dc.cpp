// Device contexts, object selection, saved states, bitmaps, pens, brushes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>

#include "platform/gdi/gdiinternal.h"

namespace gdi_internal {

// Bitmaps larger than this in either direction are refused.
constexpr int kMaxBitmapSide = 1 << 15;

// For a DIB the surface wraps dibPixels; this body runs before the members are destroyed, so the
// surface is gone before its memory is freed.
BitmapObject::~BitmapObject() {
  if (surface != nullptr) cairo_surface_destroy(surface);
}

std::uint32_t* BitmapObject::Pixels() const {
  return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface));
}

// Cairo reports the stride in bytes; dividing by 4 gives 32-bit pixels, the unit that indexing
// into Pixels() needs.
int BitmapObject::Stride() const { return cairo_image_surface_get_stride(surface) / 4; }

// Direct pixel access goes between these two calls: the flush completes pending cairo drawing
// before memory is read, and marking dirty tells cairo that the memory changed behind its back.
void BitmapObject::BeginAccess() const { cairo_surface_flush(surface); }
void BitmapObject::EndAccess() const { cairo_surface_mark_dirty(surface); }

// Only a hint to the CPU: the area is clamped to the bitmap first, and an empty result or a
// missing surface returns without touching anything.
void BitmapObject::PrefetchRows(RECT area) const {
  constexpr std::uintptr_t kCacheLine = 64;
  area.left = std::max<LONG>(area.left, 0);
  area.top = std::max<LONG>(area.top, 0);
  area.right = std::min<LONG>(area.right, width);
  area.bottom = std::min<LONG>(area.bottom, height);
  const std::uint32_t* px = surface != nullptr ? Pixels() : nullptr;
  if (px == nullptr || area.left >= area.right || area.top >= area.bottom) return;
  const int stride = Stride();
  for (LONG y = area.top; y < area.bottom; ++y) {
    const std::uint32_t* row = px + static_cast<std::ptrdiff_t>(y) * stride;
    // Rounds the address of the first pixel down to a 64-byte boundary, so one prefetch per step
    // covers the row: a start at 0x1010 becomes 0x1000, then 0x1040 and so on up to the last
    // pixel's line.
    const auto first = reinterpret_cast<std::uintptr_t>(row + area.left) & ~(kCacheLine - 1);
    const auto last = reinterpret_cast<std::uintptr_t>(row + area.right - 1);
    for (std::uintptr_t line = first; line <= last; line += kCacheLine) {
      __builtin_prefetch(reinterpret_cast<const void*>(line), 1);
    }
  }
}

// Mono bitmaps are stored as 32-bit pixels like the others, so after drawing each pixel is forced
// back to opaque black or opaque white.
void BitmapObject::NormaliseMono() const {
  BeginAccess();
  std::uint32_t* px = Pixels();
  const int stride = Stride();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint32_t& p = px[y * stride + x];
      // The weights add up to 100, so lum stays within 0 to 255. Pure green gives 255 * 59 / 100 =
      // 150 and turns white; pure red gives 76 and turns black.
      const int lum = (((p >> 16) & 0xFF) * 30 + ((p >> 8) & 0xFF) * 59 + (p & 0xFF) * 11) / 100;
      p = lum >= 128 ? 0xFFFFFFFFu : 0xFF000000u;
    }
  }
  EndAccess();
}

namespace {

struct Stock {
  HGDIOBJ objects[DEFAULT_GUI_FONT + 1] = {};
  HGDIOBJ defaultBitmap = nullptr;
};

// The stock flag is what keeps DeleteObject from removing the object and Select from counting it,
// so it is set before the object gets a handle.
HGDIOBJ MakeStock(std::unique_ptr<Object> o) {
  o->stock = true;
  return AddObject(std::move(o));
}

HGDIOBJ StockBrush(UINT style, COLORREF color) {
  auto b = std::make_unique<BrushObject>();
  b->style = style;
  b->color = color;
  return MakeStock(std::move(b));
}

HGDIOBJ StockPen(int style, COLORREF color) {
  auto p = std::make_unique<PenObject>();
  p->style = style;
  p->color = color;
  return MakeStock(std::move(p));
}

// Returns null for a negative or oversized side, or when cairo cannot create the surface. Zero is
// accepted: the surface is then at least 1 pixel each way, while width and height keep the zero
// that TargetOf checks.
std::unique_ptr<BitmapObject> NewBitmap(int width, int height, bool mono) {
  if (width < 0 || height < 0 || width > kMaxBitmapSide || height > kMaxBitmapSide) return nullptr;
  auto b = std::make_unique<BitmapObject>();
  b->width = width;
  b->height = height;
  b->mono = mono;
  b->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(width, 1), std::max(height, 1));
  // Cairo reports failure through the status of the returned surface, not through a null pointer;
  // returning here lets the BitmapObject destructor release that surface.
  if (cairo_surface_status(b->surface) != CAIRO_STATUS_SUCCESS) return nullptr;
  return b;
}

const Stock& Stocks() {
  // Built once on first use, which the language makes thread-safe for a local static, and never
  // freed, so the handles stay usable during program shutdown.
  static const Stock* stock = [] {
    auto* s = new Stock;
    s->objects[WHITE_BRUSH] = StockBrush(BS_SOLID, RGB(255, 255, 255));
    s->objects[LTGRAY_BRUSH] = StockBrush(BS_SOLID, RGB(192, 192, 192));
    s->objects[GRAY_BRUSH] = StockBrush(BS_SOLID, RGB(128, 128, 128));
    s->objects[DKGRAY_BRUSH] = StockBrush(BS_SOLID, RGB(64, 64, 64));
    s->objects[BLACK_BRUSH] = StockBrush(BS_SOLID, RGB(0, 0, 0));
    s->objects[NULL_BRUSH] = StockBrush(BS_NULL, 0);
    s->objects[WHITE_PEN] = StockPen(PS_SOLID, RGB(255, 255, 255));
    s->objects[BLACK_PEN] = StockPen(PS_SOLID, RGB(0, 0, 0));
    s->objects[NULL_PEN] = StockPen(PS_NULL, 0);
    auto font = std::make_unique<FontObject>();
    font->font = DefaultFont();
    s->objects[SYSTEM_FONT] = MakeStock(std::move(font));
    font = std::make_unique<FontObject>();
    font->font = DefaultFont();
    s->objects[DEFAULT_GUI_FONT] = MakeStock(std::move(font));
    auto bitmap = NewBitmap(1, 1, true);
    s->defaultBitmap = MakeStock(std::move(bitmap));
    return s;
  }();
  return *stock;
}

// Stock objects are shared by every DC on every thread and never deleted: their selections are
// not counted (a count there would be written by DCs of different threads at once).
void Select(HGDIOBJ handle, int delta) {
  if (Object* o = FindObject(handle); o != nullptr && !o->stock) o->selectedCount += delta;
}

void SelectState(const DcState& s, int delta) {
  Select(s.bitmap, delta);
  Select(s.pen, delta);
  Select(s.brush, delta);
  Select(s.font, delta);
}

// A handle of the saved state that was deleted meanwhile falls back to the default object.
void ReviveState(DcState& s) {
  // Must run before the state becomes current, so that the selection counts are taken on the
  // objects that are really in use. Each slot has its own default, the same ones NewDc starts
  // with.
  const Stock& st = Stocks();
  if (FindBitmap(s.bitmap) == nullptr) s.bitmap = st.defaultBitmap;
  if (FindPen(s.pen) == nullptr) s.pen = st.objects[BLACK_PEN];
  if (FindBrush(s.brush) == nullptr) s.brush = st.objects[WHITE_BRUSH];
  if (FindFont(s.font) == nullptr) s.font = st.objects[SYSTEM_FONT];
}

// RGN_COPY has no RegionOp and would end up as Or here; CombineRgn and ExtSelectClipRgn both
// handle it before they call this.
RegionOp OpOf(int mode) {
  switch (mode) {
    case RGN_AND: return RegionOp::And;
    case RGN_XOR: return RegionOp::Xor;
    case RGN_DIFF: return RegionOp::Diff;
    default: return RegionOp::Or;
  }
}

int KindOf(const Region& r) {
  if (r.Empty()) return NULLREGION;
  return r.IsSimple() ? SIMPLEREGION : COMPLEXREGION;
}

HRGN NewRegion(Region r) {
  auto o = std::make_unique<RegionObject>();
  o->region = std::move(r);
  return AddAs<HRGN>(std::move(o));
}

}  // namespace

HBITMAP DefaultBitmap() { return static_cast<HBITMAP>(Stocks().defaultBitmap); }

// Null means there is nothing to draw on. The shared default bitmap counts as no target, so a new
// DC from CreateCompatibleDC draws nothing until a bitmap of its own is selected.
BitmapObject* TargetOf(const DcObject& dc) {
  BitmapObject* b = FindBitmap(dc.state.bitmap);
  if (b == nullptr || b->stock || b->width == 0 || b->height == 0) return nullptr;
  return b;
}

// The result is in bitmap coordinates, with the viewport origin not applied. Without a target it
// is empty; without a clip it is the whole bitmap.
Region DrawableRegion(const DcObject& dc) {
  const BitmapObject* b = TargetOf(dc);
  if (b == nullptr) return {};
  Region bounds = Region::FromRect(0, 0, b->width, b->height);
  if (!dc.state.clip) return bounds;
  return Region::Combine(*dc.state.clip, bounds, RegionOp::And);
}

// Returns null without a target, so callers must check before drawing. A context that was returned
// has to go to EndCairo, which destroys it and finishes the bitmap.
cairo_t* BeginCairo(const DcObject& dc, bool antialias) {
  const BitmapObject* b = TargetOf(dc);
  if (b == nullptr) return nullptr;
  cairo_t* cr = cairo_create(b->surface);
  if (dc.state.clip) {
    // An empty clip region adds no rectangles, and cairo_clip with an empty path then blocks all
    // drawing, as an empty clip should. A clip that is not set skips this block and leaves the
    // bitmap open.
    dc.state.clip->ForEachRect([cr](int y0, int y1, int x0, int x1) { cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0); });
    cairo_clip(cr);
  }
  // Comes after the clip because the clip is kept in bitmap coordinates; translating first would
  // move the clip along with the drawing.
  cairo_translate(cr, dc.state.origin.x, dc.state.origin.y);
  cairo_set_antialias(cr, antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
  return cr;
}

void EndCairo(cairo_t* cr, const DcObject& dc) {
  cairo_destroy(cr);
  const BitmapObject* b = TargetOf(dc);
  if (b == nullptr) return;
  // NormaliseMono reads and writes the pixels directly, so drawing has to be complete in memory
  // first.
  cairo_surface_flush(b->surface);
  if (b->mono) b->NormaliseMono();
}

void SetSourceColor(cairo_t* cr, COLORREF c) {
  cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

// Combines the low 24 bits of pen and destination and always returns an opaque pixel. For example,
// R2_NOT turns 0xFF112233 into 0xFFEEDDCC. Modes without a case act like a plain copy of the pen.
std::uint32_t ApplyRop2(int rop2, std::uint32_t pen, std::uint32_t dst) {
  std::uint32_t v;
  switch (rop2) {
    case R2_BLACK: v = 0; break;
    case R2_WHITE: v = 0xFFFFFF; break;
    case R2_NOT: v = ~dst; break;
    case R2_XORPEN: v = pen ^ dst; break;
    case R2_NOTXORPEN: v = ~(pen ^ dst); break;
    case R2_NOP: v = dst; break;
    default: v = pen; break;
  }
  return 0xFF000000u | (v & 0xFFFFFF);
}

// R2_COPYPEN is painted straight onto the bitmap. The other modes need the old pixel value, so the
// shape is first painted into a mask and then combined pixel by pixel; the callback is the same
// for both and must not rely on the source colour.
void PaintWithRop(const DcObject& dc, COLORREF color, PaintFn paint, const void* context) {
  if (dc.state.rop2 == R2_COPYPEN) {
    cairo_t* cr = BeginCairo(dc, false);
    if (cr == nullptr) return;
    SetSourceColor(cr, color);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    paint(cr, context);
    EndCairo(cr, dc);
    return;
  }
  BitmapObject* b = TargetOf(dc);
  if (b == nullptr) return;
  // With a mask, a pixel that paint covers twice is still combined once; under R2_XORPEN a second
  // pass would undo the first.
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, b->width, b->height);
  cairo_t* cr = cairo_create(mask);
  // The mask gets the same clip, origin and antialiasing setup as BeginCairo, so both paths cover
  // the same pixels.
  if (dc.state.clip) {
    dc.state.clip->ForEachRect([cr](int y0, int y1, int x0, int x1) { cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0); });
    cairo_clip(cr);
  }
  cairo_translate(cr, dc.state.origin.x, dc.state.origin.y);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  paint(cr, context);
  cairo_destroy(cr);
  cairo_surface_flush(mask);
  const unsigned char* m = cairo_image_surface_get_data(mask);
  const int mstride = cairo_image_surface_get_stride(mask);
  b->BeginAccess();
  std::uint32_t* px = b->Pixels();
  const int stride = b->Stride();
  const std::uint32_t pen = PixelOf(color);
  for (int y = 0; y < b->height; ++y) {
    for (int x = 0; x < b->width; ++x) {
      // The mask has one byte per pixel and its own stride in bytes, while px is indexed in 32-bit
      // pixels, hence the two separate offsets.
      if (m[y * mstride + x] >= 128) px[y * stride + x] = ApplyRop2(dc.state.rop2, pen, px[y * stride + x]);
    }
  }
  b->EndAccess();
  cairo_surface_destroy(mask);
  if (b->mono) b->NormaliseMono();
}

// Never fails: a font handle that no longer resolves gives the default font. Otherwise the
// reference points into the font object, so it must not be kept beyond that object's life.
const LOGFONTW& FontOf(const DcObject& dc) {
  FontObject* f = FindFont(dc.state.font);
  static const LOGFONTW kDefault = DefaultFont();
  return f != nullptr ? f->font : kDefault;
}

}  // namespace gdi_internal

using namespace gdi_internal;

// ---- device contexts ----

static HDC NewDc(HGDIOBJ bitmap, bool fixed) {
  const Stock& st = Stocks();
  auto dc = std::make_unique<DcObject>();
  dc->state.bitmap = bitmap != nullptr ? bitmap : st.defaultBitmap;
  dc->state.pen = st.objects[BLACK_PEN];
  dc->state.brush = st.objects[WHITE_BRUSH];
  dc->state.font = st.objects[SYSTEM_FONT];
  dc->fixedBitmap = fixed;
  // The stock pen, brush and font are not counted, so in effect this counts the bitmap passed in
  // by CreateDCOnBitmap, which cannot be deleted while the DC holds it.
  SelectState(dc->state, +1);
  return AddAs<HDC>(std::move(dc));
}

// The reference DC is only checked for validity; nothing is copied from it.
HDC CreateCompatibleDC(HDC reference) {
  if (reference != nullptr && FindDc(reference) == nullptr) return nullptr;
  return NewDc(nullptr, false);
}

HDC CreateDCOnBitmap(HBITMAP bitmap) {
  BitmapObject* b = FindBitmap(bitmap);
  // A stock bitmap is refused because TargetOf would never draw on it, and a fixed DC could not be
  // given another one.
  if (b == nullptr || b->stock) return nullptr;
  return NewDc(bitmap, true);
}

BOOL DeleteDC(HDC handle) {
  DcObject* dc = FindDc(handle);
  if (dc == nullptr) return FALSE;
  // Releases the selections while the DC still exists, so its bitmap, pen, brush and font can be
  // deleted afterwards. Saved states hold no counts and need no release.
  SelectState(dc->state, -1);
  return RemoveObject(handle) ? TRUE : FALSE;
}

// Puts the object into the slot for its kind and returns the handle that was there, which callers
// select back when done. Null means that nothing changed, except for regions, which return a
// region kind.
HGDIOBJ SelectObject(HDC handle, HGDIOBJ object) {
  DcObject* dc = FindDc(handle);
  Object* o = FindObject(object);
  if (dc == nullptr || o == nullptr) return nullptr;
  HGDIOBJ* slot = nullptr;
  switch (o->kind) {
    case Kind::Bitmap: {
      if (dc->fixedBitmap) return nullptr;
      // A bitmap can be selected into one DC at a time through this call. Selecting it again into
      // the DC that already holds it is allowed.
      if (!o->stock && o->selectedCount > 0 && dc->state.bitmap != object) return nullptr;
      slot = &dc->state.bitmap;
      break;
    }
    case Kind::Pen: slot = &dc->state.pen; break;
    case Kind::Brush: slot = &dc->state.brush; break;
    case Kind::Font: slot = &dc->state.font; break;
    case Kind::Region: {
      // The region is copied into the clip, not held by handle, so it is not counted and may be
      // deleted right away.
      const int kind = SelectClipRgn(handle, static_cast<HRGN>(object));
      return reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(kind));
    }
    case Kind::Dc: return nullptr;
  }
  HGDIOBJ previous = *slot;
  // When the same object is selected again, this decrement and the increment below cancel out.
  Select(previous, -1);
  *slot = object;
  if (!o->stock) o->selectedCount += 1;
  return previous;
}

// Refuses DCs, which go through DeleteDC, stock objects, and anything still selected; the caller
// has to select another object first and try again.
BOOL DeleteObject(HGDIOBJ handle) {
  Object* o = FindObject(handle);
  if (o == nullptr || o->kind == Kind::Dc || o->stock || o->selectedCount > 0) return FALSE;
  return RemoveObject(handle) ? TRUE : FALSE;
}

HGDIOBJ GetStockObject(int index) {
  if (index < 0 || index > DEFAULT_GUI_FONT) return nullptr;
  // An index in range that Stocks() does not fill returns null.
  return Stocks().objects[index];
}

HGDIOBJ GetCurrentObject(HDC handle, UINT kind) {
  DcObject* dc = FindDc(handle);
  if (dc == nullptr) return nullptr;
  switch (kind) {
    case OBJ_BITMAP: return dc->state.bitmap;
    case OBJ_PEN: return dc->state.pen;
    case OBJ_BRUSH: return dc->state.brush;
    case OBJ_FONT: return dc->state.font;
    default: return nullptr;
  }
}

// Returns the number of bytes written, or 0 for a bad handle, a null buffer, a buffer that is too
// small, or a kind without a description here, such as pens and regions.
int GetObjectW(HGDIOBJ handle, int size, void* buffer) {
  Object* o = FindObject(handle);
  if (o == nullptr || buffer == nullptr) return 0;
  if (auto* b = dynamic_cast<BitmapObject*>(o)) {
    if (size < static_cast<int>(sizeof(BITMAP))) return 0;
    BITMAP bm{};
    bm.bmWidth = b->width;
    bm.bmHeight = b->height;
    bm.bmPlanes = 1;
    bm.bmBitsPixel = b->mono ? 1 : 32;
    // Describes mono rows as 1 bit per pixel padded to 16 bits, not as the 32-bit pixels stored
    // inside: a width of 17 gives 32 / 16 * 2 = 4 bytes. CreateBitmap reads its input in the same
    // layout.
    bm.bmWidthBytes = b->mono ? ((b->width + 15) / 16) * 2 : b->width * 4;
    // Only a DIB section exposes its memory this way; other bitmaps report null bits.
    bm.bmBits = b->dib ? b->dibPixels.data() : nullptr;
    std::memcpy(buffer, &bm, sizeof bm);
    return sizeof bm;
  }
  if (auto* f = dynamic_cast<FontObject*>(o)) {
    if (size < static_cast<int>(sizeof(LOGFONTW))) return 0;
    std::memcpy(buffer, &f->font, sizeof f->font);
    return sizeof f->font;
  }
  if (auto* br = dynamic_cast<BrushObject*>(o)) {
    if (size < static_cast<int>(sizeof(LOGBRUSH))) return 0;
    LOGBRUSH lb{br->style, br->color, 0};
    std::memcpy(buffer, &lb, sizeof lb);
    return sizeof lb;
  }
  return 0;
}

int SaveDC(HDC handle) {
  DcObject* dc = FindDc(handle);
  if (dc == nullptr) return 0;
  // The copy does not raise any selection counts, so an object used only by a saved state can be
  // deleted; RestoreDC then replaces it through ReviveState.
  dc->saved.push_back(dc->state);
  // The new depth is the level to pass to RestoreDC, and it starts at 1, which leaves 0 to mean
  // failure.
  return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC handle, int level) {
  DcObject* dc = FindDc(handle);
  if (dc == nullptr) return FALSE;
  const int count = static_cast<int>(dc->saved.size());
  // A negative level counts back from the newest state: with 3 saved, -1 gives 3 and -3 gives 1.
  // Level 0 falls outside the range and is refused.
  const int target = level < 0 ? count + 1 + level : level;
  if (target < 1 || target > count) return FALSE;
  DcState restored = dc->saved[target - 1];
  // Drops the restored level and everything saved after it: restoring level 1 of 3 leaves no saved
  // states. The state was copied out above, since this destroys the original.
  dc->saved.resize(target - 1);
  // A DC made on a bitmap keeps that bitmap for life, whatever the saved state holds.
  if (dc->fixedBitmap) restored.bitmap = dc->state.bitmap;
  ReviveState(restored);
  // Counts are released for the old state and taken for the new one, in that order around the
  // assignment; objects present in both end up unchanged.
  SelectState(dc->state, -1);
  dc->state = std::move(restored);
  SelectState(dc->state, +1);
  return TRUE;
}

BOOL SetViewportOrgEx(HDC handle, int x, int y, POINT* previous) {
  DcObject* dc = FindDc(handle);
  if (dc == nullptr) return FALSE;
  if (previous != nullptr) *previous = dc->state.origin;
  // The origin shifts later drawing but not an existing clip, which stays in bitmap coordinates.
  dc->state.origin = POINT{x, y};
  return TRUE;
}

BOOL GetViewportOrgEx(HDC handle, POINT* origin) {
  DcObject* dc = FindDc(handle);
  if (dc == nullptr || origin == nullptr) return FALSE;
  *origin = dc->state.origin;
  return TRUE;
}

BOOL OffsetViewportOrgEx(HDC handle, int dx, int dy, POINT* previous) {
  DcObject* dc = FindDc(handle);
  if (dc == nullptr) return FALSE;
  // An origin of (5, 5) offset by (3, -2) becomes (8, 3); previous receives (5, 5).
  return SetViewportOrgEx(handle, dc->state.origin.x + dx, dc->state.origin.y + dy, previous);
}

// One setter/getter pair per DC attribute; invalid DCs answer with the given failure value.
#define DC_ATTRIBUTE(Setter, Getter, Type, field, failure)      \
  Type Setter(HDC handle, Type value) {                         \
    DcObject* dc = FindDc(handle);                              \
    if (dc == nullptr) return failure;                          \
    Type previous = dc->state.field;                            \
    dc->state.field = value;                                    \
    return previous;                                            \
  }                                                             \
  Type Getter(HDC handle) {                                     \
    DcObject* dc = FindDc(handle);                              \
    return dc == nullptr ? failure : dc->state.field;           \
  }

// Colours and alignment need their own failure values because 0 is valid for them: black, and
// top-left alignment. The setters store the value as given, without a range check.
DC_ATTRIBUTE(SetTextColor, GetTextColor, COLORREF, textColor, CLR_INVALID)
DC_ATTRIBUTE(SetBkColor, GetBkColor, COLORREF, bkColor, CLR_INVALID)
DC_ATTRIBUTE(SetBkMode, GetBkMode, int, bkMode, 0)
DC_ATTRIBUTE(SetTextAlign, GetTextAlign, UINT, textAlign, GDI_ERROR_ALIGN)
DC_ATTRIBUTE(SetROP2, GetROP2, int, rop2, 0)
DC_ATTRIBUTE(SetStretchBltMode, GetStretchBltMode, int, stretchMode, 0)
#undef DC_ATTRIBUTE

int SetPolyFillMode(HDC handle, int mode) {
  DcObject* dc = FindDc(handle);
  // Unlike the attribute setters above, this one rejects unknown modes and leaves the current mode
  // alone.
  if (dc == nullptr || (mode != ALTERNATE && mode != WINDING)) return 0;
  const int previous = dc->state.polyFillMode;
  dc->state.polyFillMode = mode;
  return previous;
}

// ---- bitmaps ----

HBITMAP CreateCompatibleBitmap(HDC reference, int width, int height) {
  if (reference != nullptr && FindDc(reference) == nullptr) return nullptr;
  auto b = NewBitmap(width, height, false);
  if (b == nullptr) return nullptr;
  // A new ARGB32 surface starts fully transparent; painting it makes every pixel opaque black.
  cairo_t* cr = cairo_create(b->surface);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(b->surface);
  return AddAs<HBITMAP>(std::move(b));
}

// Accepts 1-bit or 32-bit input with one plane. Without bits, the bitmap starts opaque black.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 32)) return nullptr;
  const bool mono = bitsPerPixel == 1;
  auto b = NewBitmap(width, height, mono);
  if (b == nullptr) return nullptr;
  std::uint32_t* px = b->Pixels();
  const int stride = b->Stride();
  const auto* src = static_cast<const BYTE*>(bits);
  const int monoRowBytes = ((width + 15) / 16) * 2;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint32_t value = 0xFF000000u;
      if (src != nullptr && mono) {
        const BYTE byte = src[y * monoRowBytes + x / 8];
        // The leftmost pixel is the highest bit of its byte: x = 9 reads byte 1 with mask 0x80 >>
        // 1 = 0x40. A set bit becomes white.
        value = (byte & (0x80 >> (x % 8))) ? 0xFFFFFFFFu : 0xFF000000u;
      } else if (src != nullptr) {
        // Rows of 32-bit input follow each other without padding, and the alpha byte is taken over
        // as given. Copying with memcpy puts no alignment demand on the caller's buffer.
        std::memcpy(&value, src + (static_cast<size_t>(y) * width + x) * 4, 4);
      }
      px[y * stride + x] = value;
    }
  }
  b->EndAccess();
  return AddAs<HBITMAP>(std::move(b));
}

HBITMAP CreateDIBSection(HDC reference, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset) {
  // Cleared before the checks, so the caller finds null there after any failure.
  if (bits != nullptr) *bits = nullptr;
  if (reference != nullptr && FindDc(reference) == nullptr) return nullptr;
  if (info == nullptr || usage != DIB_RGB_COLORS || section != nullptr || offset != 0) return nullptr;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  // Only top-down 32-bit sections: the caller's rows are the layer's rows.
  if (h.biBitCount != 32 || h.biCompression != BI_RGB || h.biHeight >= 0 || h.biWidth <= 0) return nullptr;
  const int width = h.biWidth;
  const int height = -h.biHeight;
  if (width > kMaxBitmapSide || height > kMaxBitmapSide) return nullptr;
  auto b = std::make_unique<BitmapObject>();
  b->width = width;
  b->height = height;
  b->dib = true;
  b->dibPixels.assign(static_cast<size_t>(width) * height, 0);
  // The surface draws directly into dibPixels, which is also the memory given to the caller, so
  // both see the same pixels. The vector must not be resized while the surface exists, because
  // that could move its memory.
  b->surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(b->dibPixels.data()),
                                                   CAIRO_FORMAT_ARGB32, width, height, width * 4);
  if (cairo_surface_status(b->surface) != CAIRO_STATUS_SUCCESS) return nullptr;
  if (bits != nullptr) *bits = b->dibPixels.data();
  return AddAs<HBITMAP>(std::move(b));
}

// Gives direct access to the bitmap's own memory, with stride in pixels, not bytes. Mono bitmaps
// are refused, since arbitrary writes would break their black-or-white rule.
std::uint32_t* GetBitmapPixels(HBITMAP bitmap, int* width, int* height, int* stride) {
  BitmapObject* b = FindBitmap(bitmap);
  if (b == nullptr || b->mono) return nullptr;
  b->BeginAccess();
  b->EndAccess();
  if (width != nullptr) *width = b->width;
  if (height != nullptr) *height = b->height;
  if (stride != nullptr) *stride = b->Stride();
  return b->Pixels();
}

int GetMonoBit(HBITMAP bitmap, int x, int y) {
  BitmapObject* b = FindBitmap(bitmap);
  if (b == nullptr || !b->mono || x < 0 || y < 0 || x >= b->width || y >= b->height) return -1;
  b->BeginAccess();
  // The alpha byte is masked out because black is stored as 0xFF000000, which is not zero. The
  // result is 1 for white, 0 for black, and -1 from the check above for a bad handle or position.
  return (b->Pixels()[y * b->Stride() + x] & 0xFFFFFF) != 0 ? 1 : 0;
}

// ---- pens, brushes ----

HPEN CreatePen(int style, int width, COLORREF color) {
  if (style != PS_SOLID && style != PS_DASH && style != PS_DOT && style != PS_DASHDOT && style != PS_NULL) {
    return nullptr;
  }
  auto p = std::make_unique<PenObject>();
  p->style = style;
  // A width of 0 or less becomes 1, so a stored pen always has a drawable width.
  p->width = std::max(width, 1);
  p->color = color & 0xFFFFFF;
  return AddAs<HPEN>(std::move(p));
}

HBRUSH CreateSolidBrush(COLORREF color) {
  auto b = std::make_unique<BrushObject>();
  b->color = color & 0xFFFFFF;
  return AddAs<HBRUSH>(std::move(b));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
  // Solid and null are the only styles accepted; the hatch field is ignored.
  if (brush == nullptr || (brush->lbStyle != BS_SOLID && brush->lbStyle != BS_NULL)) return nullptr;
  auto b = std::make_unique<BrushObject>();
  b->style = brush->lbStyle;
  b->color = brush->lbColor & 0xFFFFFF;
  return AddAs<HBRUSH>(std::move(b));
}

// ---- regions ----

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  return NewRegion(Region::FromRect(left, top, right, bottom));
}

HRGN CreateRectRgnIndirect(const RECT* r) {
  return r == nullptr ? nullptr : CreateRectRgn(r->left, r->top, r->right, r->bottom);
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
  return NewRegion(Region::FromEllipse(left, top, right, bottom));
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
  if (points == nullptr || count < 0 || (fillMode != ALTERNATE && fillMode != WINDING)) return nullptr;
  return NewRegion(Region::FromPolygon(points, count, fillMode == WINDING));
}

// The destination must be an existing region. It may also be one of the sources, because the
// result is computed before it is assigned.
int CombineRgn(HRGN dest, HRGN source1, HRGN source2, int mode) {
  RegionObject* d = FindRegion(dest);
  RegionObject* a = FindRegion(source1);
  if (d == nullptr || a == nullptr || mode < RGN_AND || mode > RGN_COPY) return ERROR;
  if (mode == RGN_COPY) {
    d->region = a->region;
    return KindOf(d->region);
  }
  // Looked up only now because RGN_COPY does not use the second source, so callers may pass null
  // for it.
  RegionObject* b = FindRegion(source2);
  if (b == nullptr) return ERROR;
  d->region = Region::Combine(a->region, b->region, OpOf(mode));
  return KindOf(d->region);
}

int OffsetRgn(HRGN handle, int dx, int dy) {
  RegionObject* r = FindRegion(handle);
  if (r == nullptr) return ERROR;
  r->region.Offset(dx, dy);
  return KindOf(r->region);
}

int GetRgnBox(HRGN handle, RECT* box) {
  RegionObject* r = FindRegion(handle);
  if (r == nullptr || box == nullptr) return ERROR;
  *box = r->region.Box();
  return KindOf(r->region);
}

BOOL PtInRegion(HRGN handle, int x, int y) {
  RegionObject* r = FindRegion(handle);
  return (r != nullptr && r->region.Contains(x, y)) ? TRUE : FALSE;
}

BOOL EqualRgn(HRGN a, HRGN b) {
  RegionObject* ra = FindRegion(a);
  RegionObject* rb = FindRegion(b);
  // Two invalid handles do not compare equal.
  return (ra != nullptr && rb != nullptr && ra->region == rb->region) ? TRUE : FALSE;
}

BOOL SetRectRgn(HRGN handle, int left, int top, int right, int bottom) {
  RegionObject* r = FindRegion(handle);
  if (r == nullptr) return FALSE;
  r->region = Region::FromRect(left, top, right, bottom);
  return TRUE;
}

// Logs the call and then sets the clip. ExtSelectClipRgn does not log, so each call through here
// is reported once.
int SelectClipRgn(HDC dc, HRGN region) {
  if (region == nullptr) {
    DcObject* d = FindDc(dc);
    if (d == nullptr) return ERROR;
    LogCall(*d, "SelectClipRgn", RECT{0, 0, 0, 0});
    d->state.clip.reset();
    return SIMPLEREGION;
  }
  RECT box{0, 0, 0, 0};
  // A bad region handle leaves the box all zero; the call is still logged, and ExtSelectClipRgn
  // then returns ERROR.
  GetRgnBox(region, &box);
  LogCall(dc, "SelectClipRgn", box);
  return ExtSelectClipRgn(dc, region, RGN_COPY);
}

int ExtSelectClipRgn(HDC handle, HRGN region, int mode) {
  DcObject* dc = FindDc(handle);
  if (dc == nullptr || mode < RGN_AND || mode > RGN_COPY) return ERROR;
  RegionObject* r = FindRegion(region);
  if (r == nullptr) {
    // Only a null handle together with RGN_COPY removes the clip; a stale handle or another mode
    // is an error and leaves the clip as it was.
    if (region != nullptr || mode != RGN_COPY) return ERROR;
    dc->state.clip.reset();
    return SIMPLEREGION;
  }
  if (mode == RGN_COPY) {
    dc->state.clip = r->region;
  } else if (!dc->state.clip) {
    // No clip means "everything"; only AND and OR with a region are meaningful then.
    if (mode == RGN_AND || mode == RGN_OR) dc->state.clip = r->region;
    if (mode == RGN_DIFF || mode == RGN_XOR) {
      const BitmapObject* b = TargetOf(*dc);
      // The whole bitmap stands in for the missing clip: on a 100 by 50 bitmap, RGN_DIFF with (0,
      // 0, 10, 50) leaves x from 10 to 100. Without a target the starting area is empty.
      Region all = Region::FromRect(0, 0, b ? b->width : 0, b ? b->height : 0);
      dc->state.clip = Region::Combine(all, r->region, OpOf(mode));
    }
  } else {
    dc->state.clip = Region::Combine(*dc->state.clip, r->region, OpOf(mode));
  }
  // The clip is set on every path that gets here, so it can be dereferenced.
  return KindOf(*dc->state.clip);
}

int IntersectClipRect(HDC handle, int left, int top, int right, int bottom) {
  DcObject* dc = FindDc(handle);
  if (dc == nullptr) return ERROR;
  const POINT o = dc->state.origin;
  // The arguments are logical while the clip is in bitmap coordinates: with the origin at (10,
  // 20), the rectangle (0, 0, 5, 5) becomes (10, 20, 15, 25).
  Region rect = Region::FromRect(left + o.x, top + o.y, right + o.x, bottom + o.y);
  dc->state.clip = dc->state.clip ? Region::Combine(*dc->state.clip, rect, RegionOp::And) : rect;
  return KindOf(*dc->state.clip);
}

// Returns 1 after copying the clip into the region, 0 when no clip is set, in which case the
// region is left untouched, and -1 for a bad handle.
int GetClipRgn(HDC handle, HRGN region) {
  DcObject* dc = FindDc(handle);
  RegionObject* r = FindRegion(region);
  if (dc == nullptr || r == nullptr) return -1;
  if (!dc->state.clip) return 0;
  r->region = *dc->state.clip;
  return 1;
}

int GetClipBox(HDC handle, RECT* box) {
  DcObject* dc = FindDc(handle);
  if (dc == nullptr || box == nullptr) return ERROR;
  const Region drawable = DrawableRegion(*dc);
  *box = drawable.Box();
  // Turns bitmap coordinates back into logical ones, the reverse of IntersectClipRect. An empty
  // box is not shifted.
  if (!drawable.Empty()) OffsetRect(box, -dc->state.origin.x, -dc->state.origin.y);
  return KindOf(drawable);
}

// ---- rectangles ----

BOOL SetRect(RECT* r, int left, int top, int right, int bottom) {
  if (r == nullptr) return FALSE;
  *r = RECT{left, top, right, bottom};
  return TRUE;
}

BOOL SetRectEmpty(RECT* r) { return SetRect(r, 0, 0, 0, 0); }

// Null and inverted rectangles count as empty too, not just those of zero size.
BOOL IsRectEmpty(const RECT* r) { return (r == nullptr || r->left >= r->right || r->top >= r->bottom) ? TRUE : FALSE; }

BOOL OffsetRect(RECT* r, int dx, int dy) {
  if (r == nullptr) return FALSE;
  r->left += dx;
  r->right += dx;
  r->top += dy;
  r->bottom += dy;
  return TRUE;
}

// Negative amounts shrink: (0, 0, 10, 10) with -2, -2 becomes (2, 2, 8, 8). Shrinking too far
// gives an inverted rectangle, which IsRectEmpty treats as empty.
BOOL InflateRect(RECT* r, int dx, int dy) {
  if (r == nullptr) return FALSE;
  r->left -= dx;
  r->right += dx;
  r->top -= dy;
  r->bottom += dy;
  return TRUE;
}

BOOL IntersectRect(RECT* dest, const RECT* a, const RECT* b) {
  if (dest == nullptr || a == nullptr || b == nullptr) return FALSE;
  // Computed in a local, so dest may be the same rectangle as a or b. Rectangles that merely share
  // an edge give an empty result, which is stored as all zero.
  RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
         std::min(a->bottom, b->bottom)};
  if (IsRectEmpty(&r)) {
    SetRectEmpty(dest);
    return FALSE;
  }
  *dest = r;
  return TRUE;
}

BOOL UnionRect(RECT* dest, const RECT* a, const RECT* b) {
  if (dest == nullptr || a == nullptr || b == nullptr) return FALSE;
  // An empty rectangle must not stretch the union towards its position, so the other one is taken
  // as is. If both are empty, dest receives b and the result is FALSE.
  if (IsRectEmpty(a)) {
    *dest = *b;
  } else if (IsRectEmpty(b)) {
    *dest = *a;
  } else {
    *dest = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                 std::max(a->bottom, b->bottom)};
  }
  return IsRectEmpty(dest) ? FALSE : TRUE;
}

BOOL PtInRect(const RECT* r, POINT p) {
  // Right and bottom edges are outside: (0, 0, 10, 10) contains (9, 9) but not (10, 9).
  return (r != nullptr && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom) ? TRUE : FALSE;
}
