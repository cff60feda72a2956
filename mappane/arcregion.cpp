/*
 * Turns a ring sector, given by a centre, two radii and two bearings, into a labelled box on the
 * ground and a translucent fill on the screen. Set replaces the geometry and computes the outline
 * at once; the GDI region is built later, by Draw, because it depends on the zoom. While the zoom
 * stays the same, Draw only shifts that region as the map moves. The object owns the region handle
 * and releases it before a rebuild, on Reset and on destruction.
 */
#include "mappane/arcregion.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/diagnosticlog.h"
#include "core/geodesy.h"
#include "core/textbuilder.h"
#include "core/uifonts.h"
#include "map/mapscreen.h"
#include "platform/gdi/savedclip.h"
#include "platform/win/lasterror.h"

namespace {

constexpr double kPi = 3.1415926535;
constexpr int kOutlineStep = 30;        // degrees between outline points
constexpr int kOutlineMaxPoints = 40;
constexpr int kWedgeStep = 60;          // degrees between wedge points
constexpr int kWedgeMaxSteps = 6;
constexpr int kLabelFontHeight = 14;
constexpr COLORREF kLabelColour = RGB(0, 128, 128);
constexpr int kLabelOffset = 16;
constexpr int kLabelBoxSize = 300;
constexpr int kLabelBoxWidth = 200;

// A value outside the limit becomes 0, not the nearest limit: a latitude of 95 with limit 89 gives
// 0.
double ClampToZero(double value, double limit) { return value < -limit || value > limit ? 0 : value; }

// A bearing brought into [0, 360) by one turn at most, as the outline and the area take it.
double NormaliseOnce(double angle) {
  // The start bearing lies between -360 and 360 after Set, so one turn is enough: -90 becomes 270
  // and 360 becomes 0.
  if (angle < 0) angle += 360;
  if (angle >= 360) angle -= 360;
  return angle;
}

// Small sectors nearly opaque, large ones translucent (of 255).
BYTE AlphaForWidth(int width) {
  if (width < 20) return 230;
  if (width < 50) return 190;
  if (width < 150) return 150;
  if (width < 700) return 110;
  return 60;
}

void LogRegionError(const WCHAR* function, int line) {
  LogWriteError(GetDiagnosticLog(), u"arcregion", function, line, GetLastError());
}

}  // namespace

double ArcLengthFromCosine(double c) {
  // The negated test also catches NaN, for which every ordered comparison is false.
  if (!(c < 1)) return 0;
  c = std::max(c, -1.0);
  return kSphereEarthRadius * std::atan2(std::sqrt(1 - c * c), c);
}

ArcRegion::~ArcRegion() { DeleteRegion(); }

void ArcRegion::DeleteRegion() {
  if (Region != nullptr) DeleteObject(Region);
  Region = nullptr;
}

void ArcRegion::Reset() {
  Extent = BoxCentreLon = BoxCentreLat = 0;
  HalfSize = 0;
  Label[0] = 0;
  CentreLon = CentreLat = 0;
  InnerRadius = OuterRadius = 0;
  StartAngle = EndAngle = 0;
  DeleteRegion();
  CachedZoom = -1;
  CachedOriginX = CachedOriginY = 0;
}

void ArcRegion::Set(double centreLon, double centreLat, int innerRadius, int outerRadius, double startAngle,
                    double endAngle, int red, int green, int blue) {
  // Reset also forgets the cached zoom; without that, Draw at an unchanged zoom would go on
  // showing the previous sector.
  Reset();
  CentreLon = ClampToZero(centreLon, 360);
  CentreLat = ClampToZero(centreLat, 89);
  StartAngle = ClampToZero(startAngle, 360);
  EndAngle = ClampToZero(endAngle, 360);
  innerRadius = std::max(innerRadius, 0);
  outerRadius = std::max(outerRadius, 0);
  InnerRadius = std::min(innerRadius, outerRadius);
  OuterRadius = std::max(innerRadius, outerRadius);
  // A ring is at least one metre wide; at the top of the range it widens inwards.
  if (InnerRadius == OuterRadius) {
    // Two zero radii become 0 and 1. At the largest int an increment would overflow, so the inner
    // radius steps down instead.
    if (OuterRadius < std::numeric_limits<int>::max()) {
      ++OuterRadius;
    } else {
      --InnerRadius;
    }
  }
  Red = std::clamp(red, 0, 255);
  Green = std::clamp(green, 0, 255);
  Blue = std::clamp(blue, 0, 255);
  // Black counts as no colour given and is replaced by the default.
  if (Red == 0 && Green == 0 && Blue == 0) {
    Red = GetRValue(kArcDefaultColour);
    Green = GetGValue(kArcDefaultColour);
    Blue = GetBValue(kArcDefaultColour);
  }
  ComputeOutline();
}

// The clockwise turn from the start to the end bearing that the wedge fills, a full turn at most.
double ArcRegion::Span() const {
  // From 350 to 10 the difference is -340 and the span 20. From -360 to 360 it is 720, which is
  // cut to 360.
  double span = EndAngle - StartAngle;
  if (span < 0) span += 360;
  return std::min(span, 360.0);
}

// The box, the half size and the label, from the outline of the sector as it is drawn: clockwise
// from the start bearing over the wedge's span, also when that passes north.
void ArcRegion::ComputeOutline() {
  const double span = Span();
  const double a = NormaliseOnce(StartAngle);
  // The end may exceed 360, so that the loop runs straight through north: 350 to 10 becomes 350 to
  // 370.
  const double b = a + span;
  // Multiplying by kPi first keeps the product in double; an int square would overflow above 46340
  // metres. Radii 0 and 1000 over 90 degrees give about 0.79 square kilometres.
  const double area = (OuterRadius * kPi * OuterRadius - InnerRadius * kPi * InnerRadius) * span / 360 / 1000000;
  double west = 100000, east = -100000, south = 100000, north = -100000;
  int points = 0;
  auto add = [&](int radius, double bearing) {
    double lon = 0, lat = 0;
    if (points >= kOutlineMaxPoints || !DestinationPoint(CentreLon, CentreLat, radius, bearing, &lon, &lat)) return;
    ++points;
    west = std::min(west, lon);
    east = std::max(east, lon);
    south = std::min(south, lat);
    north = std::max(north, lat);
  };
  for (const int radius : {InnerRadius, OuterRadius}) {
    for (double bearing = a; bearing <= b; bearing += kOutlineStep) add(radius, bearing);
    // The end bearing is added separately because the steps can miss it: a span of 100 gives 0,
    // 30, 60 and 90 from the start. A full turn takes 14 points for each radius, 28 in all, within
    // the limit of 40.
    add(radius, b);
  }
  BoxCentreLon = (west + east) / 2;
  BoxCentreLat = (south + north) / 2;
  Extent = std::max(east - west, north - south);
  HalfSize = static_cast<int>(std::trunc(ArcLengthFromCosine(std::cos(Extent / kSphereRadToDeg)))) / 2;

  TextBuilder text{Label, kArcLabelCapacity + 1, 0, false};
  Label[0] = 0;
  text.AppendFixed(FixedDouble{2.0 * HalfSize / 1000, 2, 0});
  text.Append(u" km\r\n");
  text.AppendFixed(FixedDouble{area, 2, 0});
  text.Append(u" km2");
}

void ArcRegion::CalculateRegion(const MapScreen& screen) {
  DeleteRegion();
  const int cx = screen.LongitudeToX(CentreLon);
  const int cy = screen.LatitudeToY(CentreLat);
  auto pixelRadius = [&](int metres) {
    double lon = 0, lat = 0;
    int flag = 0;
    LongitudeAtDistance(CentreLon, CentreLat, metres, &lon, &lat, &flag);
    return std::isfinite(lon) ? screen.LongitudeToX(lon) - cx : 0;
  };
  // This and the later early returns leave Region null, which Draw takes as nothing to show.
  if (cx == kNoScreenCoordinate || cy == kNoScreenCoordinate) return;
  const int ri = pixelRadius(InnerRadius);
  const int ro = pixelRadius(OuterRadius);
  if (ro < 3 && ri < 2) return;

  // Room for the centre, the start, six steps of 60 degrees and the end.
  POINT wedge[3 + kWedgeMaxSteps];
  int count = 0;
  // The wedge reaches twice the outer radius so that its straight edges stay outside the ring: the
  // middle of a 60 degree edge is still 1.73 radii from the centre.
  const double length = 2.0 * ro;
  auto at = [&](double bearing) {
    const double t = bearing / kSphereRadToDeg;
    // Bearing 0 points up and screen y grows downwards, hence the sine for x and the negated
    // cosine for y; bearing 90 lies to the right.
    return POINT{cx + static_cast<LONG>(std::trunc(std::sin(t) * length)),
                 cy + static_cast<LONG>(std::trunc(-std::cos(t) * length))};
  };
  wedge[count++] = POINT{cx, cy};
  wedge[count++] = at(StartAngle);
  const double span = Span();
  for (int k = 1; k <= kWedgeMaxSteps && k * kWedgeStep <= span; ++k) {
    wedge[count++] = at(std::fmod(StartAngle + k * kWedgeStep, 360.0));
  }
  wedge[count++] = at(EndAngle);

  HRGN ring = CreateEllipticRgn(cx - ro, cy - ro, cx + ro, cy + ro);
  HRGN hole = CreateEllipticRgn(cx - ri, cy - ri, cx + ri, cy + ri);
  HRGN slice = CreatePolygonRgn(wedge, count, WINDING);
  // CombineRgn writes into an existing region, so an empty one is created to receive the result.
  HRGN result = CreateRectRgn(0, 0, 0, 0);
  const bool ok = ring != nullptr && hole != nullptr && slice != nullptr && result != nullptr &&
                  CombineRgn(ring, ring, hole, RGN_DIFF) != ERROR && CombineRgn(result, ring, slice, RGN_AND) != ERROR;
  for (HRGN temporary : {ring, hole, slice}) {
    if (temporary != nullptr) DeleteObject(temporary);
  }
  if (!ok) {
    LogRegionError(u"ArcRegion::CalculateRegion", __LINE__);
    if (result != nullptr) DeleteObject(result);
    return;
  }
  Region = result;
}

void ArcRegion::Draw(HDC dc, const MapScreen& screen) {
  if (OuterRadius <= 0 || dc == nullptr) return;
  // The screen position of longitude 0, latitude 0 tells how far the map has moved: if x was 100
  // and is now 130, the region shifts by 30.
  const int originX = screen.LongitudeToX(0);
  const int originY = screen.LatitudeToY(0);
  if (screen.Zoom != CachedZoom) {
    CachedZoom = screen.Zoom;
    CachedOriginX = originX;
    CachedOriginY = originY;
    CalculateRegion(screen);
  }
  if (Region == nullptr) return;
  if (originX != CachedOriginX || originY != CachedOriginY) {
    OffsetRgn(Region, originX - CachedOriginX, originY - CachedOriginY);
    CachedOriginX = originX;
    CachedOriginY = originY;
  }
  FillSector(dc);
  if (Label[0] != 0) DrawLabel(dc, screen);
}

// The region is in pane (logical) pixels; the clip takes device pixels.
void ArcRegion::FillSector(HDC dc) {
  const SavedClip saved(dc);
  const POINT origin = saved.Origin;
  HRGN clip = CreateRectRgn(0, 0, 0, 0);
  // A copy is shifted to device pixels, so the cached region stays in pane pixels for the next
  // Draw.
  const bool clipped = clip != nullptr && CombineRgn(clip, Region, nullptr, RGN_COPY) != ERROR &&
                       OffsetRgn(clip, origin.x, origin.y) != ERROR && ExtSelectClipRgn(dc, clip, RGN_AND) != ERROR;
  // ExtSelectClipRgn uses its own copy of the region, so the handle can be deleted here.
  if (clip != nullptr) DeleteObject(clip);
  if (!clipped) {
    LogRegionError(u"ArcRegion::Draw", __LINE__);
  } else {
    RECT box{};
    GetClipBox(dc, &box);
    const int w = box.right - box.left;
    const int h = box.bottom - box.top;
    HDC memory = w > 0 && h > 0 ? CreateCompatibleDC(dc) : nullptr;
    HBITMAP bitmap = memory != nullptr ? CreateCompatibleBitmap(dc, w, h) : nullptr;
    HBRUSH brush = bitmap != nullptr ? CreateSolidBrush(RGB(Red, Green, Blue)) : nullptr;
    if (brush != nullptr) {
      HGDIOBJ old = SelectObject(memory, bitmap);
      const RECT all{0, 0, w, h};
      FillRect(memory, &all, brush);
      // The opacity follows the width of the clip box, that is of the visible part, not of the
      // whole sector.
      AlphaBlend(dc, box.left, box.top, w, h, memory, 0, 0, w, h, BLENDFUNCTION{AC_SRC_OVER, 0, AlphaForWidth(w), 0});
      // A bitmap must not be deleted while it is selected into a device context, so the old one
      // goes back first.
      SelectObject(memory, old);
      DeleteObject(brush);
    }
    if (bitmap != nullptr) DeleteObject(bitmap);
    if (memory != nullptr) DeleteDC(memory);
  }
}

void ArcRegion::DrawLabel(HDC dc, const MapScreen& screen) const {
  const int x = screen.LongitudeToX(BoxCentreLon);
  const int y = screen.LatitudeToY(BoxCentreLat);
  HFONT font = CreateUiFont(u"Tahoma", 0, kLabelFontHeight);
  HGDIOBJ oldFont = font != nullptr ? SelectObject(dc, font) : nullptr;
  const COLORREF oldText = SetTextColor(dc, kLabelColour);
  const UINT oldAlign = SetTextAlign(dc, TA_CENTER | TA_BASELINE);
  const int oldMode = SetBkMode(dc, OPAQUE);
  RECT box{x, y + kLabelOffset, x + kLabelBoxWidth, y + kLabelOffset + kLabelBoxSize};
  DrawTextW(dc, Label, -1, &box, DT_NOPREFIX | DT_NOCLIP);
  SetBkMode(dc, oldMode);
  SetTextAlign(dc, oldAlign);
  SetTextColor(dc, oldText);
  if (oldFont != nullptr) SelectObject(dc, oldFont);
  if (font != nullptr) DeleteObject(font);
}

bool ArcRegion::ZoomTo(MapScreen& screen) const {
  // After Reset these are zero, and the view is left as it is.
  if (BoxCentreLon == 0 || BoxCentreLat == 0 || Extent == 0) return false;
  screen.SetView(screen.GetClosestZoomXY(2.0 * HalfSize, true), BoxCentreLon, BoxCentreLat);
  return true;
}
