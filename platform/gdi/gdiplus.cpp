// The anti-aliased canvas on cairo.
#include "platform/gdi/gdiplus.h"

#include <vector>

#include "platform/gdi/gdiinternal.h"

using namespace gdi_internal;

namespace Gdiplus {
namespace {

// Point lists longer than this are refused (InvalidParameter).
constexpr INT kMaxPoints = 1 << 20;

// The channels are passed to cairo unpremultiplied, since cairo multiplies by alpha itself. For
// example 0x80FF0000 becomes red 1.0, green and blue 0 and alpha 128/255, about 0.5.
void SetArgb(cairo_t* cr, ARGB c) {
  cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
                        ((c >> 24) & 0xFF) / 255.0);
}

// Runs draw on a cairo context for the DC as it is now; the DC must still exist.
template <typename Fn>
Status OnDc(HDC handle, SmoothingMode mode, Fn draw) {
  DcObject* dc = FindDc(handle);
  if (dc == nullptr) return InvalidParameter;
  // Default mode counts as anti-aliased here; only None and HighSpeed turn smoothing off.
  const bool aliased = mode == SmoothingModeNone || mode == SmoothingModeHighSpeed;
  cairo_t* cr = BeginCairo(*dc, !aliased);
  // No context means there is nothing to draw on, which is reported apart from a bad handle.
  // EndCairo must not run on this path.
  if (cr == nullptr) return Win32Error;
  draw(cr);
  // Cairo errors stick to the context, so one check after draw covers every call it made. It has
  // to be read before EndCairo finishes the context.
  const Status status = cairo_status(cr) == CAIRO_STATUS_SUCCESS ? Ok : GenericError;
  EndCairo(cr, *dc);
  return status;
}

// Strokes the path the caller has built and leaves the context without one. Butt caps end an open
// line exactly at its end points.
void Stroke(cairo_t* cr, const Pen& pen) {
  SetArgb(cr, pen.GetColor());
  cairo_set_line_width(cr, pen.GetWidth());
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_stroke(cr);
}

void Fill(cairo_t* cr, const SolidBrush& brush) {
  SetArgb(cr, brush.GetColor());
  cairo_fill(cr);
}

// Adds a unit circle under a scaled matrix. For x 10, y 20, w 40, h 20 the centre is (30, 30) and
// the radii are 20 and 10. The matrix is restored before the caller strokes, otherwise the pen
// width would be scaled too and come out uneven. A zero width or height makes the matrix singular,
// so cairo goes into an error state and OnDc returns GenericError.
void EllipsePath(cairo_t* cr, REAL x, REAL y, REAL w, REAL h) {
  cairo_save(cr);
  cairo_translate(cr, x + w / 2.0, y + h / 2.0);
  cairo_scale(cr, w / 2.0, h / 2.0);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 6.283185307179586);
  cairo_close_path(cr);
  cairo_restore(cr);
}

// The list must have passed BadList first: a negative count would turn into a huge size.
std::vector<PointF> ToFloat(const Point* points, INT count) {
  std::vector<PointF> out(static_cast<size_t>(count));
  for (INT i = 0; i < count; ++i) out[i] = PointF{static_cast<REAL>(points[i].X), static_cast<REAL>(points[i].Y)};
  return out;
}

// The upper limit also keeps the spline size 3 * (count - 1) + 1 well within INT.
bool BadList(const void* points, INT count, INT minimum) {
  return points == nullptr || count < minimum || count > kMaxPoints;
}

}  // namespace

// Needs count >= 1 and room in out for 3 * (count - 1) + 1 points, not overlapping p. With (0,0),
// (30,0), (60,30) and tension 0.5, k is 1/6: the first segment gets controls (5,0) and (20,-5),
// the second (40,5) and (55,25). The controls on both sides of (30,0) lie on one line through it,
// so the curve has no corner there. Tension 0 gives straight segments.
void CardinalSplineBeziers(const PointF* p, INT count, REAL tension, PointF* out) {
  // Each segment p[i] -> p[i+1] is a cubic Bezier whose control points follow the tangents
  // (p[i+1] - p[i-1]) * tension / 3, the end points using their single neighbour.
  const REAL k = tension / 3.0f;
  out[0] = p[0];
  for (INT i = 0; i + 1 < count; ++i) {
    const PointF& prev = p[i > 0 ? i - 1 : 0];
    const PointF& a = p[i];
    const PointF& b = p[i + 1];
    const PointF& next = p[i + 2 < count ? i + 2 : count - 1];
    out[3 * i + 1] = PointF{a.X + k * (b.X - prev.X), a.Y + k * (b.Y - prev.Y)};
    out[3 * i + 2] = PointF{b.X - k * (next.X - a.X), b.Y - k * (next.Y - a.Y)};
    out[3 * i + 3] = b;
  }
}

// Only the handle is kept, not the object found. OnDc looks it up again for each drawing call, so
// a DC deleted in between yields InvalidParameter instead of a dangling pointer.
Graphics::Graphics(HDC dc) : dc_(dc), constructed_(FindDc(dc) != nullptr ? Ok : InvalidParameter) {}

// A refused mode leaves the previous one in force. The range test relies on Default and AntiAlias
// being the lowest and highest accepted values.
Status Graphics::SetSmoothingMode(SmoothingMode mode) {
  if (mode < SmoothingModeDefault || mode > SmoothingModeAntiAlias) return InvalidParameter;
  smoothing_ = mode;
  return Ok;
}

Status Graphics::DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2) {
  if (pen == nullptr) return InvalidParameter;
  // Capturing by reference is fine because OnDc runs the lambda before it returns.
  return OnDc(dc_, smoothing_, [&](cairo_t* cr) {
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    Stroke(cr, *pen);
  });
}

Status Graphics::DrawLines(const Pen* pen, const PointF* points, INT count) {
  if (pen == nullptr || BadList(points, count, 2)) return InvalidParameter;
  return OnDc(dc_, smoothing_, [&](cairo_t* cr) {
    cairo_move_to(cr, points[0].X, points[0].Y);
    for (INT i = 1; i < count; ++i) cairo_line_to(cr, points[i].X, points[i].Y);
    Stroke(cr, *pen);
  });
}

Status Graphics::DrawLines(const Pen* pen, const Point* points, INT count) {
  // Checked before the conversion, which reads every point; the PointF overload then checks the
  // copy again.
  if (pen == nullptr || BadList(points, count, 2)) return InvalidParameter;
  const std::vector<PointF> f = ToFloat(points, count);
  return DrawLines(pen, f.data(), count);
}

Status Graphics::DrawEllipse(const Pen* pen, REAL x, REAL y, REAL width, REAL height) {
  if (pen == nullptr) return InvalidParameter;
  return OnDc(dc_, smoothing_, [&](cairo_t* cr) {
    EllipsePath(cr, x, y, width, height);
    Stroke(cr, *pen);
  });
}

Status Graphics::DrawRectangle(const Pen* pen, REAL x, REAL y, REAL width, REAL height) {
  if (pen == nullptr) return InvalidParameter;
  return OnDc(dc_, smoothing_, [&](cairo_t* cr) {
    cairo_rectangle(cr, x, y, width, height);
    Stroke(cr, *pen);
  });
}

Status Graphics::DrawPolygon(const Pen* pen, const PointF* points, INT count) {
  if (pen == nullptr || BadList(points, count, 2)) return InvalidParameter;
  return OnDc(dc_, smoothing_, [&](cairo_t* cr) {
    cairo_move_to(cr, points[0].X, points[0].Y);
    for (INT i = 1; i < count; ++i) cairo_line_to(cr, points[i].X, points[i].Y);
    // Closing the path gives the first corner a mitred join like the others, where a line drawn
    // back to the start would leave two butt ends.
    cairo_close_path(cr);
    Stroke(cr, *pen);
  });
}

Status Graphics::DrawCurve(const Pen* pen, const PointF* points, INT count, REAL tension) {
  if (pen == nullptr || BadList(points, count, 2)) return InvalidParameter;
  // One start point plus three per segment: 4 input points give 10 entries.
  std::vector<PointF> bez(static_cast<size_t>(3 * (count - 1) + 1));
  CardinalSplineBeziers(points, count, tension, bez.data());
  return OnDc(dc_, smoothing_, [&](cairo_t* cr) {
    cairo_move_to(cr, bez[0].X, bez[0].Y);
    // Each step takes two controls and an end point, starting from the end of the previous
    // segment. With 10 entries i is 1, 4 and 7.
    for (size_t i = 1; i + 2 < bez.size(); i += 3) {
      cairo_curve_to(cr, bez[i].X, bez[i].Y, bez[i + 1].X, bez[i + 1].Y, bez[i + 2].X, bez[i + 2].Y);
    }
    Stroke(cr, *pen);
  });
}

Status Graphics::DrawCurve(const Pen* pen, const Point* points, INT count, REAL tension) {
  if (pen == nullptr || BadList(points, count, 2)) return InvalidParameter;
  const std::vector<PointF> f = ToFloat(points, count);
  return DrawCurve(pen, f.data(), count, tension);
}

Status Graphics::FillEllipse(const SolidBrush* brush, REAL x, REAL y, REAL width, REAL height) {
  if (brush == nullptr) return InvalidParameter;
  return OnDc(dc_, smoothing_, [&](cairo_t* cr) {
    EllipsePath(cr, x, y, width, height);
    Fill(cr, *brush);
  });
}

Status Graphics::FillRectangle(const SolidBrush* brush, REAL x, REAL y, REAL width, REAL height) {
  if (brush == nullptr) return InvalidParameter;
  return OnDc(dc_, smoothing_, [&](cairo_t* cr) {
    cairo_rectangle(cr, x, y, width, height);
    Fill(cr, *brush);
  });
}

// Three points are the least that can enclose an area, while DrawPolygon accepts two.
Status Graphics::FillPolygon(const SolidBrush* brush, const PointF* points, INT count) {
  if (brush == nullptr || BadList(points, count, 3)) return InvalidParameter;
  return OnDc(dc_, smoothing_, [&](cairo_t* cr) {
    cairo_move_to(cr, points[0].X, points[0].Y);
    for (INT i = 1; i < count; ++i) cairo_line_to(cr, points[i].X, points[i].Y);
    cairo_close_path(cr);
    Fill(cr, *brush);
  });
}

// Sets up no state: the token is just a nonzero mark, written only on success, and the drawing
// methods here do not depend on this call.
Status GdiplusStartup(std::uintptr_t* token, const GdiplusStartupInput* input, void* /*output*/) {
  if (token == nullptr || input == nullptr || input->GdiplusVersion != 1) return InvalidParameter;
  *token = 1;
  return Ok;
}

// Startup acquires nothing, so there is nothing to release and the token is ignored.
void GdiplusShutdown(std::uintptr_t /*token*/) {}

}  // namespace Gdiplus
