/*
 * Draws anti-aliased circles, lines and curves through one cached GDI+ graphics object. Each
 * drawing method calls Attach first, which reuses or rebuilds that object, then builds a pen for
 * this call alone and passes the GDI+ result through Keep. GDI+ must have been started with
 * StartGdiPlus before the first drawing.
 */
#include "core/gdipluscanvas.h"

#include <new>
#include <vector>

bool StartGdiPlus() {
  static bool started = false;
  static bool tried = false;
  if (tried) return true;
  tried = true;
  Gdiplus::GdiplusStartupInput input;
  std::uintptr_t token = 0;
  started = Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
  return started;
}

bool GdiPlusCanvas::Attach(HDC target) {
  if (holder != nullptr && dc == target) return true;
  // The old holder goes before the new one is made, so a failed allocation leaves an empty canvas
  // and not one still bound to the previous context.
  Release();
  holder = new (std::nothrow) Holder(target);
  if (holder == nullptr) return false;
  dc = target;
  holder->graphics.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
  holder->lastStatus = holder->graphics.GetLastStatus();
  return true;
}

void GdiPlusCanvas::Release() {
  delete holder;
  holder = nullptr;
  dc = nullptr;
}

// Needs a holder, so it may run only after Attach has returned true.
bool GdiPlusCanvas::Keep(Gdiplus::Status status) {
  holder->lastStatus = status;
  return status == Gdiplus::Ok;
}

bool GdiPlusCanvas::DrawCircle(HDC target, int x, int y, int radius, int alpha, int red, int green, int blue,
                               float penWidth) {
  if (!Attach(target)) return false;
  Gdiplus::Pen pen(MakePenColor(alpha, red, green, blue), penWidth);
  // For x = 10 and radius = 5 the box starts at 4.5 and is 10.5 wide, so it ends at 15.
  const float left = static_cast<float>(x) - static_cast<float>(radius) - 0.5f;
  const float top = static_cast<float>(y) - static_cast<float>(radius) - 0.5f;
  const float size = 2.0f * static_cast<float>(radius) + 0.5f;
  return Keep(holder->graphics.DrawEllipse(&pen, left, top, size, size));
}

bool GdiPlusCanvas::DrawLine(HDC target, int x1, int y1, int x2, int y2, int alpha, int red, int green, int blue,
                             float penWidth) {
  if (!Attach(target)) return false;
  Gdiplus::Pen pen(MakePenColor(alpha, red, green, blue), penWidth);
  return Keep(holder->graphics.DrawLine(&pen, static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                                        static_cast<float>(y2)));
}

namespace {
// count must not be negative, since the cast would turn it into a huge size; both callers have
// already refused anything below 2.
std::vector<Gdiplus::Point> ToPoints(const POINT* points, int count) {
  std::vector<Gdiplus::Point> out(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) out[i] = Gdiplus::Point{points[i].x, points[i].y};
  return out;
}
}  // namespace

bool GdiPlusCanvas::DrawLines(HDC target, const POINT* points, int count, int alpha, int red, int green, int blue,
                              float penWidth) {
  if (!Attach(target)) return false;
  // Comes after Attach, so even a call that draws nothing moves the canvas to the new context; the
  // last status is left as it was.
  if (points == nullptr || count < 2) return true;
  Gdiplus::Pen pen(MakePenColor(alpha, red, green, blue), penWidth);
  const std::vector<Gdiplus::Point> p = ToPoints(points, count);
  return Keep(holder->graphics.DrawLines(&pen, p.data(), count));
}

bool GdiPlusCanvas::DrawCurve(HDC target, const POINT* points, int count, int alpha, int red, int green, int blue,
                              float penWidth) {
  if (!Attach(target)) return false;
  if (points == nullptr || count < 2) return true;
  Gdiplus::Pen pen(MakePenColor(alpha, red, green, blue), penWidth);
  const std::vector<Gdiplus::Point> p = ToPoints(points, count);
  return Keep(holder->graphics.DrawCurve(&pen, p.data(), count, kCurveTension));
}
