// Lines, shapes, fills and single pixels, drawn aliased like GDI.
#include <algorithm>
#include <vector>

#include "platform/gdi/gdiinternal.h"

using namespace gdi_internal;

namespace {

// Borrowed view of the caller's array; nothing is copied, so the array must outlive the paint
// call. Only StrokePoints reads closed; FillPoints closes its path regardless.
struct PointList {
  const POINT* points;
  int count;
  bool closed;
};

// Doubles rather than ints because StrokeEllipseBox moves the edges by half the pen width, e.g.
// 1.5 for a width of 3.
struct Box {
  double left, top, right, bottom;
};

// A missing pen and a PS_NULL pen both come back as nullptr, so callers need a single test for
// "draw no outline".
const PenObject* PenOf(const DcObject& dc) {
  const PenObject* p = FindPen(dc.state.pen);
  return (p == nullptr || p->style == PS_NULL) ? nullptr : p;
}

// Folds BS_NULL into nullptr like PenOf. FillRect, FrameRect, FillRgn and FrameRgn call FindBrush
// directly instead, because they fail on an unknown handle but succeed on a null brush.
const BrushObject* BrushOf(HGDIOBJ handle) {
  const BrushObject* b = FindBrush(handle);
  return (b == nullptr || b->style == BS_NULL) ? nullptr : b;
}

// Pixel-centre offset for odd pen widths, so a 1-pixel line covers exactly one pixel row.
double CentreOffset(int width) { return (width % 2) == 1 ? 0.5 : 0.0; }

struct StrokeContext {
  const PenObject* pen;
  PointList list;
};

// Sets width, caps, joins and dashes but not the colour, which callers hand to PaintWithRop. A
// style without a pattern below leaves n at 0 and is drawn unbroken.
void ApplyPen(cairo_t* cr, const PenObject& pen) {
  cairo_set_line_width(cr, pen.width);
  cairo_set_line_cap(cr, pen.style == PS_SOLID ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  const double w = pen.width;
  static const double kDash[] = {18, 6};
  static const double kDot[] = {3, 3};
  static const double kDashDot[] = {9, 6, 3, 6};
  double pattern[4];
  int n = 0;
  const double* src = nullptr;
  if (pen.style == PS_DASH) src = kDash, n = 2;
  if (pen.style == PS_DOT) src = kDot, n = 2;
  if (pen.style == PS_DASHDOT) src = kDashDot, n = 4;
  // Dashes grow with the pen: PS_DASH at width 3 gives 54 on, 18 off. Widths below 1 scale by 1,
  // since cairo rejects a pattern that is all zeros.
  for (int i = 0; i < n; ++i) pattern[i] = src[i] * (w > 1 ? w : 1);
  if (n > 0) cairo_set_dash(cr, pattern, n, 0);
  // A width-1 solid line: butt caps keep the end pixel out, as GDI does.
  if (pen.width == 1) cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

// Paint callback: context is untyped, so the function and the struct given to PaintWithRop must be
// changed together. This one needs a StrokeContext.
void StrokePoints(cairo_t* cr, const void* context) {
  const auto* c = static_cast<const StrokeContext*>(context);
  const double off = CentreOffset(c->pen->width);
  ApplyPen(cr, *c->pen);
  for (int i = 0; i < c->list.count; ++i) {
    const double x = c->list.points[i].x + off;
    const double y = c->list.points[i].y + off;
    if (i == 0) {
      cairo_move_to(cr, x, y);
    } else {
      cairo_line_to(cr, x, y);
    }
  }
  // Closing, rather than adding a line back to the first point, gives that corner a join like the
  // others instead of two line ends.
  if (c->list.closed) cairo_close_path(cr);
  cairo_stroke(cr);
}

struct FillPolyContext {
  PointList list;
  bool winding;
};

// Unlike StrokePoints, adds no half-pixel offset: the edges of a filled area belong on pixel
// boundaries, not on pixel centres.
void FillPoints(cairo_t* cr, const void* context) {
  const auto* c = static_cast<const FillPolyContext*>(context);
  for (int i = 0; i < c->list.count; ++i) {
    if (i == 0) {
      cairo_move_to(cr, c->list.points[i].x, c->list.points[i].y);
    } else {
      cairo_line_to(cr, c->list.points[i].x, c->list.points[i].y);
    }
  }
  cairo_close_path(cr);
  // The rule matters only where the outline crosses itself: the middle of a five-pointed star
  // drawn in one stroke is filled with winding and left hollow with even-odd.
  cairo_set_fill_rule(cr, c->winding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
  cairo_fill(cr);
}

void FillBox(cairo_t* cr, const void* context) {
  const auto* b = static_cast<const Box*>(context);
  cairo_rectangle(cr, b->left, b->top, b->right - b->left, b->bottom - b->top);
  cairo_fill(cr);
}

// Scales a unit circle to the box. The restore comes before the caller strokes, so the path keeps
// its shape but the pen is not stretched by rx and ry. An empty or inverted box adds no path, and
// the caller then draws nothing.
void EllipsePath(cairo_t* cr, const Box& b) {
  const double rx = (b.right - b.left) / 2;
  const double ry = (b.bottom - b.top) / 2;
  if (rx <= 0 || ry <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, (b.left + b.right) / 2, (b.top + b.bottom) / 2);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, 0, 6.283185307179586);
  cairo_restore(cr);
}

void FillEllipseBox(cairo_t* cr, const void* context) {
  EllipsePath(cr, *static_cast<const Box*>(context));
  cairo_fill(cr);
}

struct StrokeEllipseContext {
  const PenObject* pen;
  Box box;
};

void StrokeEllipseBox(cairo_t* cr, const void* context) {
  const auto* c = static_cast<const StrokeEllipseContext*>(context);
  // Cairo centres a stroke on its path, so the path moves inwards by half the pen. For a box from
  // 0 to 10 and width 2 the radius is 4 and the ink spans radii 3 to 5, ending at the box edge. A
  // pen as wide as the box leaves no radius and draws no outline.
  const double inset = c->pen->width / 2.0;
  ApplyPen(cr, *c->pen);
  EllipsePath(cr, Box{c->box.left + inset, c->box.top + inset, c->box.right - inset, c->box.bottom - inset});
  cairo_stroke(cr);
}

// Used for logging only. Right and bottom hold the largest coordinates themselves, not one past
// them, so a horizontal line has zero height.
RECT BoundsOf(const POINT* points, int count) {
  if (count <= 0) return RECT{0, 0, 0, 0};
  RECT r{points[0].x, points[0].y, points[0].x, points[0].y};
  for (int i = 1; i < count; ++i) {
    r.left = std::min(r.left, points[i].x);
    r.top = std::min(r.top, points[i].y);
    r.right = std::max(r.right, points[i].x);
    r.bottom = std::max(r.bottom, points[i].y);
  }
  return r;
}

BOOL StrokeList(HDC handle, const POINT* points, int count, bool closed) {
  DcObject* dc = FindDc(handle);
  if (dc == nullptr || points == nullptr || count < 0) return FALSE;
  const PenObject* pen = PenOf(*dc);
  // Nothing to draw still counts as success; only a bad DC, null points or a negative count fail.
  if (pen == nullptr || count < 2) return TRUE;
  StrokeContext c{pen, {points, count, closed}};
  PaintWithRop(*dc, pen->color, StrokePoints, &c);
  return TRUE;
}

// Fills a logical rectangle with a colour, ignoring ROP2 (pattern copy).
void FillLogicalRect(const DcObject& dc, const RECT& r, COLORREF color) {
  // Empty and reversed rectangles are skipped, not normalised, so FillRect with left > right
  // returns 1 and paints nothing.
  if (r.left >= r.right || r.top >= r.bottom) return;
  cairo_t* cr = BeginCairo(dc, false);
  if (cr == nullptr) return;
  SetSourceColor(cr, color);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
  cairo_fill(cr);
  EndCairo(cr, dc);
}

}  // namespace

BOOL MoveToEx(HDC handle, int x, int y, POINT* previous) {
  DcObject* dc = FindDc(handle);
  if (dc == nullptr) return FALSE;
  // Must precede the assignment below, or the caller would get the new position back.
  if (previous != nullptr) *previous = dc->state.position;
  dc->state.position = POINT{x, y};
  return TRUE;
}

BOOL LineTo(HDC handle, int x, int y) {
  DcObject* dc = FindDc(handle);
  if (dc == nullptr) return FALSE;
  // The start is copied before the position is updated. The position then moves even when a null
  // pen draws nothing, so a following LineTo continues from here.
  const POINT line[2] = {dc->state.position, POINT{x, y}};
  LogCall(*dc, "LineTo", BoundsOf(line, 2));
  dc->state.position = line[1];
  return StrokeList(handle, line, 2, false);
}

BOOL Polyline(HDC dc, const POINT* points, int count) {
  // The guard is for BoundsOf, which reads the first point; StrokeList does the real argument
  // checks and sets the result.
  if (points != nullptr) LogCall(dc, "Polyline", BoundsOf(points, count));
  return StrokeList(dc, points, count, false);
}

BOOL Polygon(HDC handle, const POINT* points, int count) {
  DcObject* dc = FindDc(handle);
  if (dc == nullptr || points == nullptr || count < 2) return FALSE;
  LogCall(*dc, "Polygon", BoundsOf(points, count));
  // Fill first, outline second, so the pen covers the edge of the filled area.
  if (const BrushObject* brush = BrushOf(dc->state.brush)) {
    FillPolyContext c{{points, count, true}, dc->state.polyFillMode == WINDING};
    PaintWithRop(*dc, brush->color, FillPoints, &c);
  }
  return StrokeList(handle, points, count, true);
}

BOOL Rectangle(HDC handle, int left, int top, int right, int bottom) {
  DcObject* dc = FindDc(handle);
  if (dc == nullptr) return FALSE;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  LogCall(*dc, "Rectangle", RECT{left, top, right, bottom});
  const PenObject* pen = PenOf(*dc);
  if (const BrushObject* brush = BrushOf(dc->state.brush)) {
    // Without a pen the filled area is one pixel smaller on the right and bottom, as in GDI.
    const int shrink = pen == nullptr ? 1 : 0;
    Box box{static_cast<double>(left), static_cast<double>(top), static_cast<double>(right - shrink),
            static_cast<double>(bottom - shrink)};
    PaintWithRop(*dc, brush->color, FillBox, &box);
  }
  // Right and bottom are exclusive, and the whole pen width stays inside them. With left 0, right
  // 10 and width 3, inset is 1 and the corners lie at x 1 and 8; StrokePoints adds 0.5, so the ink
  // covers 0 to 3 and 7 to 10.
  if (pen != nullptr && right - left >= 1 && bottom - top >= 1) {
    const int inset = pen->width / 2;
    const POINT outline[4] = {{left + inset, top + inset},
                              {right - 1 - (pen->width - 1 - inset), top + inset},
                              {right - 1 - (pen->width - 1 - inset), bottom - 1 - (pen->width - 1 - inset)},
                              {left + inset, bottom - 1 - (pen->width - 1 - inset)}};
    StrokeContext c{pen, {outline, 4, true}};
    PaintWithRop(*dc, pen->color, StrokePoints, &c);
  }
  return TRUE;
}

BOOL Ellipse(HDC handle, int left, int top, int right, int bottom) {
  DcObject* dc = FindDc(handle);
  if (dc == nullptr) return FALSE;
  LogCall(*dc, "Ellipse", RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)});
  Box box{static_cast<double>(std::min(left, right)), static_cast<double>(std::min(top, bottom)),
          static_cast<double>(std::max(left, right)), static_cast<double>(std::max(top, bottom))};
  if (const BrushObject* brush = BrushOf(dc->state.brush)) PaintWithRop(*dc, brush->color, FillEllipseBox, &box);
  if (const PenObject* pen = PenOf(*dc)) {
    StrokeEllipseContext c{pen, box};
    PaintWithRop(*dc, pen->color, StrokeEllipseBox, &c);
  }
  return TRUE;
}

int FillRect(HDC handle, const RECT* rect, HBRUSH brushHandle) {
  DcObject* dc = FindDc(handle);
  const BrushObject* brush = FindBrush(brushHandle);
  if (dc == nullptr || rect == nullptr || brush == nullptr) return 0;
  LogCall(*dc, "FillRect", *rect);
  if (brush->style != BS_NULL) FillLogicalRect(*dc, *rect, brush->color);
  return 1;
}

int FrameRect(HDC handle, const RECT* rect, HBRUSH brushHandle) {
  DcObject* dc = FindDc(handle);
  const BrushObject* brush = FindBrush(brushHandle);
  if (dc == nullptr || rect == nullptr || brush == nullptr) return 0;
  LogCall(*dc, "FrameRect", *rect);
  if (brush->style == BS_NULL || IsRectEmpty(rect)) return 1;
  const RECT& r = *rect;
  // Four one-pixel strips inside the rectangle; for 0 to 10 the bottom one is row 9. They overlap
  // at the corners, which is harmless because FillLogicalRect overwrites instead of combining with
  // what is there.
  FillLogicalRect(*dc, RECT{r.left, r.top, r.right, r.top + 1}, brush->color);
  FillLogicalRect(*dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, brush->color);
  FillLogicalRect(*dc, RECT{r.left, r.top, r.left + 1, r.bottom}, brush->color);
  FillLogicalRect(*dc, RECT{r.right - 1, r.top, r.right, r.bottom}, brush->color);
  return 1;
}

BOOL FillRgn(HDC handle, HRGN regionHandle, HBRUSH brushHandle) {
  DcObject* dc = FindDc(handle);
  const RegionObject* region = FindRegion(regionHandle);
  const BrushObject* brush = FindBrush(brushHandle);
  if (dc == nullptr || region == nullptr || brush == nullptr) return FALSE;
  LogCall(*dc, "FillRgn", region->region.Box());
  if (brush->style == BS_NULL) return TRUE;
  // The region is in logical coordinates for FillRgn.
  region->region.ForEachRect([&](int y0, int y1, int x0, int x1) {
    FillLogicalRect(*dc, RECT{x0, y0, x1, y1}, brush->color);
  });
  return TRUE;
}

BOOL FrameRgn(HDC handle, HRGN regionHandle, HBRUSH brushHandle, int width, int height) {
  DcObject* dc = FindDc(handle);
  const RegionObject* region = FindRegion(regionHandle);
  const BrushObject* brush = FindBrush(brushHandle);
  if (dc == nullptr || region == nullptr || brush == nullptr || width < 0 || height < 0) return FALSE;
  LogCall(*dc, "FrameRgn", region->region.Box());
  if (brush->style == BS_NULL) return TRUE;
  // The frame is what of the region lies within width (height) of its outside.
  using gdi_internal::Region;
  using gdi_internal::RegionOp;
  // A pixel stays in inner only if the pixels width to its left and right and height above and
  // below are in the region too. A 10 by 10 square with width 2 and height 1 leaves x 2 to 8, y 1
  // to 9; the difference is the frame. With both at 0, inner equals the region and nothing is
  // painted.
  Region inner = region->region;
  const int shifts[4][2] = {{width, 0}, {-width, 0}, {0, height}, {0, -height}};
  for (const auto& shift : shifts) {
    // Each shift starts from the original region; offsetting one copy repeatedly would add the
    // shifts up.
    Region moved = region->region;
    moved.Offset(shift[0], shift[1]);
    inner = Region::Combine(inner, moved, RegionOp::And);
  }
  const Region frame = Region::Combine(region->region, inner, RegionOp::Diff);
  frame.ForEachRect([&](int y0, int y1, int x0, int x1) { FillLogicalRect(*dc, RECT{x0, y0, x1, y1}, brush->color); });
  return TRUE;
}

// Fixed colours, not read from the system. An unknown index gives 0, which is also black, so
// callers cannot tell the two apart.
COLORREF GetSysColor(int index) {
  switch (index) {
    case COLOR_WINDOW: return RGB(255, 255, 255);
    case COLOR_WINDOWTEXT: return RGB(0, 0, 0);
    case COLOR_HIGHLIGHT: return RGB(0, 120, 215);
    case COLOR_HIGHLIGHTTEXT: return RGB(255, 255, 255);
    case COLOR_BTNFACE: return RGB(240, 240, 240);
    case COLOR_BTNSHADOW: return RGB(160, 160, 160);
    case COLOR_GRAYTEXT: return RGB(109, 109, 109);
    case COLOR_BTNTEXT: return RGB(0, 0, 0);
    case COLOR_BTNHIGHLIGHT: return RGB(255, 255, 255);
    default: return 0;
  }
}

// Writes the pixel directly, without PaintWithRop, so no raster operation is applied. Returns the
// colour actually stored, which on a mono bitmap can differ from the one requested.
COLORREF SetPixel(HDC handle, int x, int y, COLORREF color) {
  DcObject* dc = FindDc(handle);
  if (dc == nullptr) return CLR_INVALID;
  BitmapObject* b = TargetOf(*dc);
  const int dx = x + dc->state.origin.x;
  const int dy = y + dc->state.origin.y;
  // Tested in device coordinates, after adding the origin, and before the write below, which
  // indexes the buffer with no check of its own.
  if (b == nullptr || !DrawableRegion(*dc).Contains(dx, dy)) return CLR_INVALID;
  b->BeginAccess();
  std::uint32_t value = PixelOf(color);
  // Only exact black stays black; RGB(1, 0, 0) already becomes white.
  if (b->mono) value = ColorOf(value) == RGB(0, 0, 0) ? 0xFF000000u : 0xFFFFFFFFu;
  b->Pixels()[dy * b->Stride() + dx] = value;
  b->EndAccess();
  return ColorOf(value);
}

// Applies the same origin shift and region test as SetPixel, so a point outside the drawable
// region yields CLR_INVALID, not a colour.
COLORREF GetPixel(HDC handle, int x, int y) {
  DcObject* dc = FindDc(handle);
  if (dc == nullptr) return CLR_INVALID;
  BitmapObject* b = TargetOf(*dc);
  const int dx = x + dc->state.origin.x;
  const int dy = y + dc->state.origin.y;
  if (b == nullptr || !DrawableRegion(*dc).Contains(dx, dy)) return CLR_INVALID;
  b->BeginAccess();
  return ColorOf(b->Pixels()[dy * b->Stride() + dx]);
}
