// Which zoom's tiles a window shows: the stand-in tile server paints each zoom's tile background
// in its own colour (red 40 + 8 x zoom), so sampled pixels of the window's picture tell the zoom
// and how much of the view its tiles cover.
#pragma once

#include <map>

#include "tests/support/xvfb.h"

// How many sampled pixels (every 8th in both directions) show a tile background of each zoom,
// and how many were sampled. The top-left corner, where the navigation panel may be drawn, is
// left out.
struct ZoomSamples {
  std::map<int, int> counts;
  int samples = 0;
};

inline ZoomSamples SampleZooms(const XvfbPixels& picture) {
  constexpr int kStep = 8;
  ZoomSamples z;
  for (int y = 0; y < picture.Height; y += kStep) {
    for (int x = 0; x < picture.Width; x += kStep) {
      if (x < 100 && y < 260) continue;
      ++z.samples;
      const int red = (picture.At(x, y) >> 16) & 0xFF;
      if (red >= 40 && (red - 40) % 8 == 0) ++z.counts[(red - 40) / 8];
    }
  }
  return z;
}

// The zoom whose tile background covers more than half of the sampled pixels, or -1 (the tiles
// are not painted yet).
inline int ZoomShown(const XvfbPixels& picture) {
  const ZoomSamples z = SampleZooms(picture);
  for (const auto& [zoom, count] : z.counts) {
    if (count * 2 > z.samples) return zoom;
  }
  return -1;
}

// The share of the sampled pixels that show a tile of zoom.
inline double ShareOfZoom(const XvfbPixels& picture, int zoom) {
  const ZoomSamples z = SampleZooms(picture);
  const auto found = z.counts.find(zoom);
  return z.samples == 0 || found == z.counts.end() ? 0 : static_cast<double>(found->second) / z.samples;
}

// The share of ShareOfZoom when every tile in view is painted (the rest are the vehicles, their
// labels and the map objects drawn over them).
constexpr double kWholeMapShare = 0.97;
