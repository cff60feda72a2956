// Anti-aliased lines, curves and circles on a device context, and the process's GDI+ start.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdiplus.h"

// Starts GDI+ once per process; true when it runs. Later calls return true and do nothing (also
// when the first start failed). GDI+ is never shut down.
bool StartGdiPlus();

// The graphics object for one device context, kept while the same context is drawn on. Users
// zero it (it has no set-up of its own); the destructor releases it. Every drawing call takes the
// context first, attaches to it and returns true when the drawing succeeded; the failing status
// is kept as the last status. Belongs to the painting thread.
class GdiPlusCanvas {
 public:
  struct Holder {
    explicit Holder(HDC dc) : graphics(dc) {}
    Gdiplus::Graphics graphics;
    Gdiplus::Status lastStatus = Gdiplus::Ok;
  };

  ~GdiPlusCanvas() { Release(); }

  // Keeps the graphics object when dc is the context it was made for, otherwise makes a new one
  // (high-quality smoothing). A deleted context is never drawn on: handles are never reused, and
  // drawing on a deleted one fails. False only when the holder cannot be made.
  bool Attach(HDC dc);
  // An ellipse in the box from (x - radius - 0.5, y - radius - 0.5), 2 * radius + 0.5 wide and high.
  bool DrawCircle(HDC dc, int x, int y, int radius, int alpha, int red, int green, int blue, float penWidth);
  bool DrawLine(HDC dc, int x1, int y1, int x2, int y2, int alpha, int red, int green, int blue, float penWidth);
  // Fewer than 2 points draw nothing and return true.
  bool DrawLines(HDC dc, const POINT* points, int count, int alpha, int red, int green, int blue, float penWidth);
  // A cardinal spline through the points with tension 0.3; fewer than 2 points: nothing, true.
  bool DrawCurve(HDC dc, const POINT* points, int count, int alpha, int red, int green, int blue, float penWidth);
  void Release();

  Gdiplus::Status LastStatus() const { return holder != nullptr ? holder->lastStatus : Gdiplus::Ok; }

  Holder* holder = nullptr;
  HDC dc = nullptr;

 private:
  bool Keep(Gdiplus::Status status);
};

inline constexpr float kCurveTension = 0.3f;

// alpha * 2^24 + red * 2^16 + green * 2^8 + blue, each component taken modulo 256.
constexpr Gdiplus::ARGB MakePenColor(int alpha, int red, int green, int blue) {
  return (static_cast<Gdiplus::ARGB>(alpha & 0xFF) << 24) | (static_cast<Gdiplus::ARGB>(red & 0xFF) << 16) |
         (static_cast<Gdiplus::ARGB>(green & 0xFF) << 8) | static_cast<Gdiplus::ARGB>(blue & 0xFF);
}
