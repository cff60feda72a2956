// The drawing layer's objects and handle table. Internal to platform/gdi.
#pragma once

#include <cairo.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/region.h"
#include <string_view>

class IGdiCallLog;

namespace gdi_internal {

enum class Kind { Dc, Bitmap, Pen, Brush, Font, Region };

struct Object {
  explicit Object(Kind k) : kind(k) {}
  virtual ~Object() = default;
  Kind kind;
  bool stock = false;
  int selectedCount = 0;  // DCs that have this object selected
};

struct BitmapObject : Object {
  BitmapObject() : Object(Kind::Bitmap) {}
  ~BitmapObject() override;
  int width = 0;
  int height = 0;
  bool mono = false;
  bool dib = false;
  cairo_surface_t* surface = nullptr;  // ARGB32; mono bitmaps hold only opaque black and white
  std::vector<std::uint32_t> dibPixels;  // the memory of a DIB section
  std::uint32_t* Pixels() const;
  int Stride() const;  // in pixels
  void BeginAccess() const;
  void EndAccess() const;
  // Maps every pixel to opaque black or white (after drawing into a mono bitmap).
  void NormaliseMono() const;
  // Fetches the pixels of the device rectangle (cut to the bitmap) into the processor's caches,
  // for writing; reads and writes nothing.
  void PrefetchRows(RECT area) const;
};

struct PenObject : Object {
  PenObject() : Object(Kind::Pen) {}
  int style = PS_SOLID;
  int width = 1;
  COLORREF color = 0;
};

struct BrushObject : Object {
  BrushObject() : Object(Kind::Brush) {}
  UINT style = BS_SOLID;
  COLORREF color = 0;
};

struct FontObject : Object {
  FontObject() : Object(Kind::Font) {}
  LOGFONTW font{};
};

struct RegionObject : Object {
  RegionObject() : Object(Kind::Region) {}
  Region region;
};

struct DcState {
  HGDIOBJ bitmap = nullptr;
  HGDIOBJ pen = nullptr;
  HGDIOBJ brush = nullptr;
  HGDIOBJ font = nullptr;
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  UINT textAlign = TA_LEFT | TA_TOP;
  int rop2 = R2_COPYPEN;
  int stretchMode = BLACKONWHITE;
  int polyFillMode = ALTERNATE;
  POINT origin{0, 0};
  POINT position{0, 0};
  std::optional<Region> clip;  // device coordinates
};

struct DcObject : Object {
  DcObject() : Object(Kind::Dc) {}
  DcState state;
  std::vector<DcState> saved;
  bool fixedBitmap = false;  // made by CreateDCOnBitmap
  IGdiCallLog* log = nullptr;  // see calllog.h; not owned
};

// Registers a new object and returns its handle (never one given out before).
HGDIOBJ AddObject(std::unique_ptr<Object> object);
template <typename Handle>
Handle AddAs(std::unique_ptr<Object> object) {
  return static_cast<Handle>(AddObject(std::move(object)));
}
Object* FindObject(HGDIOBJ handle);
template <typename T>
T* Find(HGDIOBJ handle, Kind kind) {
  Object* o = FindObject(handle);
  return (o != nullptr && o->kind == kind) ? static_cast<T*>(o) : nullptr;
}
inline DcObject* FindDc(HGDIOBJ dc) { return Find<DcObject>(dc, Kind::Dc); }
inline BitmapObject* FindBitmap(HGDIOBJ b) { return Find<BitmapObject>(b, Kind::Bitmap); }
inline PenObject* FindPen(HGDIOBJ p) { return Find<PenObject>(p, Kind::Pen); }
inline BrushObject* FindBrush(HGDIOBJ b) { return Find<BrushObject>(b, Kind::Brush); }
inline FontObject* FindFont(HGDIOBJ f) { return Find<FontObject>(f, Kind::Font); }
inline RegionObject* FindRegion(HGDIOBJ r) { return Find<RegionObject>(r, Kind::Region); }
bool RemoveObject(HGDIOBJ handle);

HBITMAP DefaultBitmap();

// The DC's drawing target, or null when it has no drawable bitmap.
BitmapObject* TargetOf(const DcObject& dc);
// What can be drawn on: the clip AND the bitmap, in device coordinates.
Region DrawableRegion(const DcObject& dc);
// A cairo context on the DC's bitmap, clipped and translated to logical coordinates; null when
// there is nothing to draw on. EndCairo finishes it (and keeps a mono bitmap black and white).
cairo_t* BeginCairo(const DcObject& dc, bool antialias);
void EndCairo(cairo_t* cr, const DcObject& dc);

void SetSourceColor(cairo_t* cr, COLORREF color);
// Pixel value of an opaque colour.
inline std::uint32_t PixelOf(COLORREF c) {
  return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
         (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}
inline COLORREF ColorOf(std::uint32_t p) {
  return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
}
// A binary raster operation (R2_*) on one pixel; alpha stays opaque.
std::uint32_t ApplyRop2(int rop2, std::uint32_t pen, std::uint32_t dst);

// Draws what fill(cr) paints (in logical coordinates) with the DC's ROP2: directly for
// R2_COPYPEN, through a coverage mask applied pixel by pixel for the others.
using PaintFn = void (*)(cairo_t* cr, const void* context);
void PaintWithRop(const DcObject& dc, COLORREF color, PaintFn paint, const void* context);

// Reports a drawing call to the DC's call log, when it has one.
void LogCall(const DcObject& dc, const char* name, const RECT& bounds, std::u16string_view text = {});
void LogCall(HDC dc, const char* name, const RECT& bounds, std::u16string_view text = {});

// For tests: the blends and the masked draw use their eight-pixel kernels where the processor has
// them (on, the default) or their four- and one-pixel forms (off).
void UseWideKernels(bool on);

LOGFONTW DefaultFont();
const LOGFONTW& FontOf(const DcObject& dc);

}  // namespace gdi_internal
