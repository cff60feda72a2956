/*
 * Collects pixel points in an array that grows on demand, so a caller can reserve room with Init
 * or simply start adding.
 */
#include "mapobjects/polygonpoints.h"

#include <algorithm>
#include <new>

#include "core/diagnosticlog.h"

namespace {

constexpr const WCHAR* kSource = u"polygonpoints";
constexpr std::int32_t kMinGrowth = 16;

void LogNoMemory(const WCHAR* function, int line) {
  LogWrite(GetDiagnosticLog(), LOG_INFO, kSource, function, line, u"NOT ENOUGH MEMORY");
}

}  // namespace

// Kind is left as it was; a caller reusing the struct sets it itself.
void PIXELPOINTS::Free() {
  Points.reset();
  Count = 0;
  Capacity = 0;
}

bool PIXELPOINTS::Init(std::int32_t n) {
  Free();
  if (n <= 0) return false;
  Points.reset(new (std::nothrow) POINT[static_cast<std::size_t>(n)]());
  if (!Points) {
    LogNoMemory(u"PIXELPOINTS::Init", __LINE__);
    return false;
  }
  Capacity = n;
  return true;
}

void PIXELPOINTS::AddPoint(int x, int y) {
  if (Count >= Capacity) {
    // The minimum gets growth started, since half of a zero capacity adds nothing: 0, 16, 24, 36.
    const std::int32_t grown = std::max(kMinGrowth, Capacity + Capacity / 2);
    std::unique_ptr<POINT[]> points(new (std::nothrow) POINT[static_cast<std::size_t>(grown)]());
    if (!points) {
      LogNoMemory(u"PIXELPOINTS::AddPoint", __LINE__);
      return;
    }
    // Copied before the assignment below, which releases the old array.
    std::copy(Points.get(), Points.get() + Count, points.get());
    Points = std::move(points);
    Capacity = grown;
  }
  Points[static_cast<std::size_t>(Count++)] = POINT{x, y};
}
