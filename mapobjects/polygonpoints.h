// PIXELPOINTS: the projected points of one map-object point list, in pixels of a map view. A
// drawing call keeps one on its stack and frees it after each list.
//
// Failed allocations are logged as "NOT ENOUGH MEMORY" under the operation's name. UI thread.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/win/wintypes.h"

struct PIXELPOINTS {
  std::int32_t Count = 0;
  std::unique_ptr<POINT[]> Points;
  std::int32_t Kind = 0;  // the list's kind when it is a polygon (2) or a line (3), else 0
  std::int32_t Capacity = 0;

  // Frees the points; n <= 0 gives false, else room for n points (false when memory runs out).
  bool Init(std::int32_t n);
  // Appends, growing to max(16, capacity * 3 / 2) when full; the point is dropped (logged) when
  // memory runs out.
  void AddPoint(int x, int y);
  void Free();
};
