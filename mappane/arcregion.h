// ArcRegion: the translucent annulus sector a host places on a map pane (a ring between two radii
// cut to the bearings from a start to an end angle, clockwise from north), labelled with its size
// and area. The pane draws it over the map objects and under the vehicles.
//
// The sector's outline in pane pixels is kept as a region: rebuilt on the first paint at a new
// zoom, and only moved while the map is panned at the same zoom.
//
// Owns: the cached region. UI thread only.
#pragma once

#include "platform/gdi/gdi.h"

class MapScreen;

inline constexpr int kArcLabelCapacity = 80;
inline constexpr COLORREF kArcDefaultColour = RGB(90, 160, 255);

class ArcRegion {
 public:
  ArcRegion() = default;
  ~ArcRegion();
  ArcRegion(const ArcRegion&) = delete;
  ArcRegion& operator=(const ArcRegion&) = delete;

  // Stores a new sector (after Reset): an out-of-range centre or angle becomes 0, the radii are
  // ordered and kept apart by at least 1 m, the colour is clamped (all zero: the default blue);
  // then the bounding box, the half size and the label are computed.
  void Set(double centreLon, double centreLat, int innerRadius, int outerRadius, double startAngle, double endAngle,
           int red, int green, int blue);
  // Forgets the sector (the colour is kept); nothing is drawn until the next Set.
  void Reset();
  // Rebuilds the region for the screen's current view; no region when the ring is under 3 pixels.
  void CalculateRegion(const MapScreen& screen);
  // Fills the sector with its colour at a weight chosen by its size and writes the label under
  // the box centre. dc's clip and text settings are restored.
  void Draw(HDC dc, const MapScreen& screen);
  // Centres the screen on the sector's box at the zoom that shows twice the half size; false
  // (nothing changed) when there is no sector.
  bool ZoomTo(MapScreen& screen) const;

  bool HasRegion() const { return Region != nullptr; }

  double Extent = 0;
  double BoxCentreLon = 0;
  double BoxCentreLat = 0;
  int HalfSize = 0;
  WCHAR Label[kArcLabelCapacity + 1] = {};
  int Red = 90;
  int Green = 160;
  int Blue = 255;
  double CentreLon = 0;
  double CentreLat = 0;
  int InnerRadius = 0;
  int OuterRadius = 0;
  double StartAngle = 0;
  double EndAngle = 0;
  HRGN Region = nullptr;
  int CachedZoom = -1;
  int CachedOriginX = 0;
  int CachedOriginY = 0;

 private:
  void DeleteRegion();
  void ComputeOutline();
  double Span() const;
  void FillSector(HDC dc);
  void DrawLabel(HDC dc, const MapScreen& screen) const;
};

// The great-circle length in metres of an arc whose cosine of the central angle is c (as the
// spherical law of cosines gives it), on the sphere of the geodesy layer. Right for every angle
// up to 180 degrees; 0 for c >= 1.
double ArcLengthFromCosine(double c);
