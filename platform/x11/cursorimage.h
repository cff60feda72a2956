// A module cursor resource (a cursor directory whose first image is a PNG or a DIB) as the two
// one-bit planes an X cursor is made of.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/win/wintypes.h"

struct CursorPlanes {
  int Width = 0;
  int Height = 0;
  int HotX = 0;
  int HotY = 0;
  // Rows of (Width + 7) / 8 bytes, least significant bit first (XCreateBitmapFromData's order).
  std::vector<std::uint8_t> Source;  // 1: drawn in the foreground (dark pixels)
  std::vector<std::uint8_t> Mask;    // 1: part of the cursor (alpha of at least a half)
};

// False for data that is not a cursor directory with a decodable first image, or whose hot spot
// lies outside it (the planes are then left empty).
bool CursorPlanesFromResource(const BYTE* data, std::size_t size, CursorPlanes* planes);
