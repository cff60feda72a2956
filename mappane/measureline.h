// MeasureLine: the polyline a user clicks on a map pane with the distance-measure tool, labelled
// at every vertex after the first with the distance walked so far in the user's distance unit.
// A line of one click is open: one segment whose end is (0, 0), drawn as a short stroke.
//
// Owns: its segments and the label font. Borrows: the pane's MapScreen (Init), which outlives the
// line. UI thread only.
#pragma once

#include <vector>

#include "platform/gdi/gdi.h"

class MapScreen;

inline constexpr int kMeasureGrowth = 16;  // segments added at a time
inline constexpr int kMeasureLabelCapacity = 64;
// The map menu's measure commands.
inline constexpr int kCommandUndoMeasurePoint = 32882;
inline constexpr int kCommandDeleteMeasure = 32883;

struct MeasureSegment {
  double Lon1 = 0;
  double Lat1 = 0;
  double Lon2 = 0;
  double Lat2 = 0;
};

class MeasureLine {
 public:
  MeasureLine() = default;
  ~MeasureLine();
  MeasureLine(const MeasureLine&) = delete;
  MeasureLine& operator=(const MeasureLine&) = delete;

  // Keeps the screen and makes the label font (a second call replaces the font).
  void Init(const MapScreen* screen);
  // The first click opens the line, the second closes its first segment, every further one adds
  // a segment from the last end. When there is no room the line is emptied and the point dropped
  // (false).
  bool AddPoint(double lon, double lat);
  // Drops the last segment; false when there is none.
  bool RemoveLast();
  // Empties the line (the font stays).
  void Clear();
  // Empties the line and deletes the font.
  void Free();
  void Draw(HDC dc) const;

  bool IsOpen() const { return Segments.size() == 1 && Segments[0].Lon2 == 0 && Segments[0].Lat2 == 0; }
  int Count() const { return static_cast<int>(Segments.size()); }

  std::vector<MeasureSegment> Segments;

 private:
  MeasureSegment* Grow();
  void DrawLabels(HDC dc) const;

  const MapScreen* screen_ = nullptr;
  HFONT font_ = nullptr;
};

// The great-circle length in metres between two points (degrees), by the spherical law of
// cosines.
double SegmentLength(double lon1, double lat1, double lon2, double lat2);
