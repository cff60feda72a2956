/*
 * Clicked points become a chain of segments, each starting where the one before it ended, which is
 * painted with GDI over the map. AddPoint, RemoveLast and Clear change the chain; Draw only reads
 * it, turning degrees into pixels through the screen on every paint. Init has to come before Draw,
 * which paints nothing without a screen. If no label font could be made, the labels use the font
 * already selected in the DC.
 */
#include "mappane/measureline.h"

#include <cmath>
#include <new>

#include "core/geodesy.h"
#include "core/uifonts.h"
#include "core/units.h"
#include "map/mapscreen.h"
#include "mappane/arcregion.h"

namespace {

constexpr int kLabelFontHeight = 13;
constexpr int kPenWidth = 4;
constexpr COLORREF kLineColour = RGB(0, 0, 180);
constexpr COLORREF kLabelText = RGB(0, 44, 170);
constexpr COLORREF kLabelBackground = RGB(255, 255, 150);
constexpr int kLabelRaise = 8;
constexpr int kOpenStrokeHalf = 2;
constexpr int kLabelDecimals = 3;

}  // namespace

double SegmentLength(double lon1, double lat1, double lon2, double lat2) {
  const double phi1 = lat1 / kSphereRadToDeg;
  const double phi2 = lat2 / kSphereRadToDeg;
  const double dLambda = (lon2 - lon1) / kSphereRadToDeg;
  // The sum is the cosine of the central angle: for (0, 0) and (90, 0) it is 1 * 1 * 0 + 0 = 0, a
  // quarter of a great circle.
  return ArcLengthFromCosine(std::cos(phi2) * std::cos(phi1) * std::cos(dLambda) + std::sin(phi2) * std::sin(phi1));
}

MeasureLine::~MeasureLine() { Free(); }

void MeasureLine::Init(const MapScreen* screen) {
  screen_ = screen;
  if (font_ != nullptr) DeleteObject(font_);
  font_ = CreateUiFont(u"Tahoma", 0, kLabelFontHeight);
}

MeasureSegment* MeasureLine::Grow() {
  try {
    // Capacity grows in fixed steps, 0 to 16 to 32. Running out of memory becomes a null result
    // here, so AddPoint needs no exception handling.
    if (Segments.size() == Segments.capacity()) Segments.reserve(Segments.capacity() + kMeasureGrowth);
    return &Segments.emplace_back();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

bool MeasureLine::AddPoint(double lon, double lat) {
  if (IsOpen()) {
    Segments[0].Lon2 = lon;
    Segments[0].Lat2 = lat;
    return true;
  }
  const bool empty = Segments.empty();
  // A copy, not a reference: Grow may move the storage, and it makes the new element the back.
  // Clicks A, B, C give {A, 0, 0}, then {A, B}, then {A, B} and {B, C}.
  const MeasureSegment last = empty ? MeasureSegment{} : Segments.back();
  MeasureSegment* segment = Grow();
  if (segment == nullptr) {
    Clear();
    return false;
  }
  *segment = empty ? MeasureSegment{lon, lat, 0, 0} : MeasureSegment{last.Lon2, last.Lat2, lon, lat};
  return true;
}

bool MeasureLine::RemoveLast() {
  if (Segments.empty()) return false;
  Segments.pop_back();
  return true;
}

// Swapping with an empty vector also gives the memory back, which clear() would not do.
void MeasureLine::Clear() { std::vector<MeasureSegment>().swap(Segments); }

void MeasureLine::Free() {
  Clear();
  if (font_ != nullptr) DeleteObject(font_);
  font_ = nullptr;
}

void MeasureLine::Draw(HDC dc) const {
  if (Segments.empty() || screen_ == nullptr || dc == nullptr) return;
  HPEN pen = CreatePen(PS_SOLID, kPenWidth, kLineColour);
  HGDIOBJ oldPen = pen != nullptr ? SelectObject(dc, pen) : nullptr;
  if (IsOpen()) {
    const int x = screen_->LongitudeToX(Segments[0].Lon1);
    const int y = screen_->LatitudeToY(Segments[0].Lat1);
    MoveToEx(dc, x - kOpenStrokeHalf, y, nullptr);
    LineTo(dc, x + kOpenStrokeHalf, y);
  } else {
    for (const MeasureSegment& s : Segments) {
      MoveToEx(dc, screen_->LongitudeToX(s.Lon1), screen_->LatitudeToY(s.Lat1), nullptr);
      LineTo(dc, screen_->LongitudeToX(s.Lon2), screen_->LatitudeToY(s.Lat2));
    }
  }
  // The pen must be out of the DC before it is deleted, since GDI does not free a selected pen.
  if (oldPen != nullptr) SelectObject(dc, oldPen);
  if (pen != nullptr) DeleteObject(pen);
  // Labels come after all the lines, so no later segment is drawn across an earlier label.
  if (!IsOpen()) DrawLabels(dc);
}

// The running total at the end of every segment; none at the first point.
void MeasureLine::DrawLabels(HDC dc) const {
  const COLORREF oldText = SetTextColor(dc, kLabelText);
  const COLORREF oldBk = SetBkColor(dc, kLabelBackground);
  const int oldMode = SetBkMode(dc, OPAQUE);
  const UINT oldAlign = SetTextAlign(dc, TA_CENTER | TA_BASELINE);
  HGDIOBJ oldFont = font_ != nullptr ? SelectObject(dc, font_) : nullptr;
  double total = 0;
  for (const MeasureSegment& s : Segments) {
    total += SegmentLength(s.Lon1, s.Lat1, s.Lon2, s.Lat2);
    WCHAR text[kMeasureLabelCapacity + 1] = {};
    FormatDistanceMeters(text, kMeasureLabelCapacity + 1, total, CG::Units.distanceUnit, true, kLabelDecimals);
    const int x = screen_->LongitudeToX(s.Lon2);
    const int y = screen_->LatitudeToY(s.Lat2);
    RECT box{x, y - kLabelRaise, x, y - kLabelRaise};
    // This call only grows the empty box to the size of the text; the next one draws in it. Legs
    // of 100 m and 250 m are labelled from totals of 100 and 350.
    DrawTextW(dc, text, -1, &box, DT_NOPREFIX | DT_NOCLIP | DT_CALCRECT);
    DrawTextW(dc, text, -1, &box, DT_NOPREFIX | DT_NOCLIP);
  }
  if (oldFont != nullptr) SelectObject(dc, oldFont);
  SetTextAlign(dc, oldAlign);
  SetBkMode(dc, oldMode);
  SetBkColor(dc, oldBk);
  SetTextColor(dc, oldText);
}
