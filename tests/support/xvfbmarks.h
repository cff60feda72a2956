// The marks of the host window's map as the Xvfb tests read them back: the pixels of the vehicle
// markers, their labels and the map objects, which are pure reds, greens and blues that neither
// the tile placeholder nor the stand-in's tiles (whose red channel is never below 136 or above 180
// at the zoom levels used) hold. The navigation panel's buttons at the top right corner stay where
// they are and are left out.
#pragma once

#include <algorithm>
#include <cstdint>

#include "tests/support/xvfb.h"

inline bool IsMark(std::uint32_t p) {
  const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
  return (r >= 200 && g <= 70 && b <= 70) || (b >= 180 && r <= 40 && g <= 60) || (g >= 140 && r <= 40 && b <= 80);
}

struct Marks {
  int Count = 0;
  double X = 0;  // centroid
  double Y = 0;
  int Left = 1 << 30, Top = 1 << 30, Right = -1, Bottom = -1;  // bounds
};

inline Marks MarksOf(const XvfbPixels& picture) {
  Marks marks;
  for (int y = 0; y < picture.Height; ++y) {
    for (int x = 0; x < picture.Width; ++x) {
      if (y < 40 && x > picture.Width - 80) continue;  // the navigation panel
      if (!IsMark(picture.At(x, y))) continue;
      ++marks.Count;
      marks.X += x;
      marks.Y += y;
      marks.Left = std::min(marks.Left, x);
      marks.Top = std::min(marks.Top, y);
      marks.Right = std::max(marks.Right, x);
      marks.Bottom = std::max(marks.Bottom, y);
    }
  }
  if (marks.Count > 0) {
    marks.X /= marks.Count;
    marks.Y /= marks.Count;
  }
  return marks;
}
