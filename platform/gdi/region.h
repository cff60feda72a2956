// Pixel regions for clipping: sorted horizontal bands, each a sorted list of disjoint x spans.
// Internal to the drawing layer.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/win/wintypes.h"

namespace gdi_internal {

struct Span {
  int x0;  // inclusive
  int x1;  // exclusive
  bool operator==(const Span&) const = default;
};

struct Band {
  int y0;  // inclusive
  int y1;  // exclusive
  std::vector<Span> spans;
};

enum class RegionOp { And, Or, Xor, Diff };

class Region {
 public:
  Region() = default;
  static Region FromRect(int left, int top, int right, int bottom);
  static Region FromEllipse(int left, int top, int right, int bottom);
  static Region FromPolygon(const POINT* points, int count, bool winding);

  static Region Combine(const Region& a, const Region& b, RegionOp op);
  void Offset(int dx, int dy);

  bool Empty() const { return bands_.empty(); }
  bool IsSimple() const { return bands_.size() == 1 && bands_[0].spans.size() == 1; }
  RECT Box() const;
  bool Contains(int x, int y) const;
  bool operator==(const Region& other) const;
  const std::vector<Band>& Bands() const { return bands_; }
  // Calls visit(y0, y1, x0, x1) for every rectangle of the region.
  void ForEachRect(const std::function<void(int, int, int, int)>& visit) const;

 private:
  // Builds from per-row spans (row y = top + index), merging equal neighbouring rows into bands.
  static Region FromRows(int top, const std::vector<std::vector<Span>>& rows);
  void Append(int y0, int y1, std::vector<Span> spans);
  const std::vector<Span>* SpansAt(int y) const;

  std::vector<Band> bands_;
};

// Sorted, merged spans of a op b.
std::vector<Span> CombineSpans(const std::vector<Span>& a, const std::vector<Span>& b, RegionOp op);

}  // namespace gdi_internal
