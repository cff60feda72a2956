// The anti-aliased canvas: the small part of the GDI+ flat model the control uses, drawn with
// cairo onto a DC's bitmap. A Graphics is bound to one DC handle; every call re-reads the DC's
// current bitmap, viewport origin and clip, so nothing stale is kept; a call on a deleted DC
// fails with InvalidParameter and draws nothing (DC handles are never reused).
// Colours are ARGB (alpha << 24 | red << 16 | green << 8 | blue), straight alpha; widths and
// coordinates are floats in pixels (world units equal device pixels), measured from the top-left
// corner of the top-left pixel.
// Threads: a Graphics belongs to the thread that paints on its DC.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"

namespace Gdiplus {

using ARGB = std::uint32_t;
using REAL = float;

enum Status {
  Ok = 0,
  GenericError = 1,
  InvalidParameter = 2,
  OutOfMemory = 3,
  NotImplemented = 6,
  Win32Error = 7,
};

enum SmoothingMode {
  SmoothingModeDefault = 0,
  SmoothingModeHighSpeed = 1,
  SmoothingModeHighQuality = 2,
  SmoothingModeNone = 3,
  SmoothingModeAntiAlias = 4,
};

struct Point {
  INT X;
  INT Y;
};
struct PointF {
  REAL X;
  REAL Y;
};
struct RectF {
  REAL X;
  REAL Y;
  REAL Width;
  REAL Height;
};

class Pen {
 public:
  Pen(ARGB color, REAL width) : color_(color), width_(width) {}
  ARGB GetColor() const { return color_; }
  REAL GetWidth() const { return width_; }

 private:
  ARGB color_;
  REAL width_;
};

class SolidBrush {
 public:
  explicit SolidBrush(ARGB color) : color_(color) {}
  ARGB GetColor() const { return color_; }

 private:
  ARGB color_;
};

class Graphics {
 public:
  explicit Graphics(HDC dc);
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  // Ok when the DC was valid at construction.
  Status GetLastStatus() const { return constructed_; }
  HDC GetHDC() const { return dc_; }
  Status SetSmoothingMode(SmoothingMode mode);
  SmoothingMode GetSmoothingMode() const { return smoothing_; }

  Status DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2);
  Status DrawLines(const Pen* pen, const Point* points, INT count);
  Status DrawLines(const Pen* pen, const PointF* points, INT count);
  Status DrawEllipse(const Pen* pen, REAL x, REAL y, REAL width, REAL height);
  Status DrawRectangle(const Pen* pen, REAL x, REAL y, REAL width, REAL height);
  Status DrawPolygon(const Pen* pen, const PointF* points, INT count);
  // A cardinal spline through the points; tension 0 gives straight segments, 0.5 the usual curve.
  Status DrawCurve(const Pen* pen, const Point* points, INT count, REAL tension);
  Status DrawCurve(const Pen* pen, const PointF* points, INT count, REAL tension);
  Status FillEllipse(const SolidBrush* brush, REAL x, REAL y, REAL width, REAL height);
  Status FillRectangle(const SolidBrush* brush, REAL x, REAL y, REAL width, REAL height);
  Status FillPolygon(const SolidBrush* brush, const PointF* points, INT count);

 private:
  HDC dc_;
  Status constructed_;
  SmoothingMode smoothing_ = SmoothingModeDefault;
};

struct GdiplusStartupInput {
  std::uint32_t GdiplusVersion = 1;
  void* DebugEventCallback = nullptr;
  BOOL SuppressBackgroundThread = FALSE;
  BOOL SuppressExternalCodecs = FALSE;
};
// Nothing to start on this platform: Ok for version 1, InvalidParameter otherwise.
Status GdiplusStartup(std::uintptr_t* token, const GdiplusStartupInput* input, void* output);
void GdiplusShutdown(std::uintptr_t token);

// The Bezier control points of a cardinal spline through points (count >= 2): 3 * (count - 1) + 1
// points written to out (the caller gives that room). Exposed for tests.
void CardinalSplineBeziers(const PointF* points, INT count, REAL tension, PointF* out);

}  // namespace Gdiplus
