/*
 * Builds and combines pixel regions as y bands of x spans, with half-open ranges. Shapes are
 * sampled one pixel row at a time and go through FromRows, while Combine cuts two regions into
 * strips; both hand their results to Append in ascending y. Append drops empty strips and joins
 * equal touching ones, so each pixel set has a single stored form. The binary searches in Covers
 * and SpansAt, the unchecked front() and back() in Box, and the comparison in operator== all rest
 * on that form.
 */
#include "platform/gdi/region.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace gdi_internal {
namespace {

// Regions are limited to this many rows so that a wild ellipse or polygon cannot exhaust memory.
constexpr long kMaxRegionRows = 1 << 16;

bool Inside(bool inA, bool inB, RegionOp op) {
  switch (op) {
    case RegionOp::And: return inA && inB;
    case RegionOp::Or: return inA || inB;
    case RegionOp::Xor: return inA != inB;
    case RegionOp::Diff: return inA && !inB;
  }
  return false;
}

void Boundaries(const std::vector<Span>& spans, std::vector<int>& out) {
  for (const Span& s : spans) {
    out.push_back(s.x0);
    out.push_back(s.x1);
  }
}

// Finds the first span ending after x, then checks that it has begun; this needs sorted, disjoint
// spans. With [2,5) and [8,9), x = 5 lands on [8,9) and is outside, as x1 is exclusive.
bool Covers(const std::vector<Span>& spans, int x) {
  auto it = std::upper_bound(spans.begin(), spans.end(), x, [](int v, const Span& s) { return v < s.x1; });
  return it != spans.end() && it->x0 <= x;
}

}  // namespace

// Neither list changes between two neighbouring boundaries, so testing the left end settles the
// whole piece. [0,10) Diff [4,6) gives boundaries 0, 4, 6, 10 and the result [0,4), [6,10).
std::vector<Span> CombineSpans(const std::vector<Span>& a, const std::vector<Span>& b, RegionOp op) {
  std::vector<int> xs;
  Boundaries(a, xs);
  Boundaries(b, xs);
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  std::vector<Span> out;
  for (size_t i = 0; i + 1 < xs.size(); ++i) {
    const int x0 = xs[i];
    const int x1 = xs[i + 1];
    if (!Inside(Covers(a, x0), Covers(b, x0), op)) continue;
    // Joins touching pieces: [0,5) Or [5,9) must come out as [0,9), or equal regions would compare
    // as different.
    if (!out.empty() && out.back().x1 == x0) {
      out.back().x1 = x1;
    } else {
      out.push_back({x0, x1});
    }
  }
  return out;
}

// Corners may come in either order; a rectangle of zero width or height gives the empty region.
Region Region::FromRect(int left, int top, int right, int bottom) {
  Region r;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (left < right && top < bottom) r.bands_.push_back({top, bottom, {{left, right}}});
  return r;
}

Region Region::FromEllipse(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  // Too many rows yields an empty region, not a truncated one.
  if (right - left < 1 || bottom - top < 1 || static_cast<long>(bottom) - top > kMaxRegionRows) return {};
  const double cx = (left + right) / 2.0;
  const double cy = (top + bottom) / 2.0;
  const double rx = (right - left) / 2.0;
  const double ry = (bottom - top) / 2.0;
  std::vector<std::vector<Span>> rows;
  for (int y = top; y < bottom; ++y) {
    // Each row is sampled at its pixel centre. For the box 0,0,4,4, row 0 has dy = -0.75 and half
    // about 1.32, giving [1,3); row 1 has half about 1.94, giving [0,4).
    const double dy = (y + 0.5 - cy) / ry;
    std::vector<Span> row;
    if (dy * dy < 1.0) {
      const double half = rx * std::sqrt(1.0 - dy * dy);
      const int x0 = static_cast<int>(std::lround(cx - half));
      const int x1 = static_cast<int>(std::lround(cx + half));
      if (x0 < x1) row.push_back({x0, x1});
    }
    rows.push_back(std::move(row));
  }
  return FromRows(top, rows);
}

Region Region::FromPolygon(const POINT* points, int count, bool winding) {
  if (points == nullptr || count < 3) return {};
  int top = INT_MAX;
  int bottom = INT_MIN;
  for (int i = 0; i < count; ++i) {
    top = std::min(top, static_cast<int>(points[i].y));
    bottom = std::max(bottom, static_cast<int>(points[i].y));
  }
  if (static_cast<long>(bottom) - top > kMaxRegionRows) return {};
  std::vector<std::vector<Span>> rows;
  struct Crossing {
    double x;
    int dir;
  };
  std::vector<Crossing> crossings;
  for (int y = top; y < bottom; ++y) {
    // Vertices have whole coordinates, so a line at y + 0.5 never passes through one, and no
    // corner is counted twice.
    const double sy = y + 0.5;
    crossings.clear();
    for (int i = 0; i < count; ++i) {
      const POINT& p = points[i];
      const POINT& q = points[(i + 1) % count];
      // A horizontal edge never crosses a sample line, and would make the division for t divide by
      // zero.
      if (p.y == q.y) continue;
      const bool down = q.y > p.y;
      const double ya = down ? p.y : q.y;
      const double yb = down ? q.y : p.y;
      if (sy < ya || sy >= yb) continue;
      const double t = (sy - p.y) / static_cast<double>(q.y - p.y);
      crossings.push_back({p.x + t * (q.x - p.x), down ? 1 : -1});
    }
    std::sort(crossings.begin(), crossings.end(), [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
    std::vector<Span> row;
    int wind = 0;
    for (size_t i = 0; i + 1 < crossings.size(); ++i) {
      // With winding, directions are summed and nonzero is inside; otherwise crossings are counted
      // and odd is inside. Two nested squares drawn the same way cross as +1, +1, -1, -1: winding
      // fills the middle (sum 2), even-odd leaves it out (count 2).
      wind += winding ? crossings[i].dir : 1;
      const bool in = winding ? wind != 0 : (wind % 2) != 0;
      if (!in) continue;
      const int x0 = static_cast<int>(std::lround(crossings[i].x));
      const int x1 = static_cast<int>(std::lround(crossings[i + 1].x));
      if (x0 >= x1) continue;
      // Neighbouring intervals can meet after rounding; merging them keeps the spans disjoint with
      // a gap between them.
      if (!row.empty() && row.back().x1 >= x0) {
        row.back().x1 = std::max(row.back().x1, x1);
      } else {
        row.push_back({x0, x1});
      }
    }
    rows.push_back(std::move(row));
  }
  return FromRows(top, rows);
}

Region Region::FromRows(int top, const std::vector<std::vector<Span>>& rows) {
  Region r;
  for (size_t i = 0; i < rows.size(); ++i) {
    const int y = top + static_cast<int>(i);
    r.Append(y, y + 1, rows[i]);
  }
  return r;
}

// Calls must come in ascending y without overlap, since only the last band is looked at for
// merging.
void Region::Append(int y0, int y1, std::vector<Span> spans) {
  if (spans.empty() || y0 >= y1) return;
  if (!bands_.empty() && bands_.back().y1 == y0 && bands_.back().spans == spans) {
    bands_.back().y1 = y1;
    return;
  }
  bands_.push_back({y0, y1, std::move(spans)});
}

// Null when y falls in a gap or outside the region. The pointer refers into bands_, so it lasts
// only until the region changes.
const std::vector<Span>* Region::SpansAt(int y) const {
  auto it = std::upper_bound(bands_.begin(), bands_.end(), y, [](int v, const Band& b) { return v < b.y1; });
  if (it == bands_.end() || it->y0 > y) return nullptr;
  return &it->spans;
}

Region Region::Combine(const Region& a, const Region& b, RegionOp op) {
  std::vector<int> ys;
  for (const Band& band : a.bands_) {
    ys.push_back(band.y0);
    ys.push_back(band.y1);
  }
  for (const Band& band : b.bands_) {
    ys.push_back(band.y0);
    ys.push_back(band.y1);
  }
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  static const std::vector<Span> kNone;
  Region out;
  // Within a strip both regions have constant spans, so its top row stands for all of it. For y
  // ranges [0,10) and [5,20) under And, the strips are 0-5, 5-10 and 10-20, and only 5-10 can
  // survive.
  for (size_t i = 0; i + 1 < ys.size(); ++i) {
    const std::vector<Span>* sa = a.SpansAt(ys[i]);
    const std::vector<Span>* sb = b.SpansAt(ys[i]);
    if (sa == nullptr && sb == nullptr) continue;
    out.Append(ys[i], ys[i + 1], CombineSpans(sa ? *sa : kNone, sb ? *sb : kNone, op));
  }
  return out;
}

// One shift for everything preserves order and gaps, so no bands need merging again.
void Region::Offset(int dx, int dy) {
  for (Band& band : bands_) {
    band.y0 += dy;
    band.y1 += dy;
    for (Span& s : band.spans) {
      s.x0 += dx;
      s.x1 += dx;
    }
  }
}

RECT Region::Box() const {
  if (bands_.empty()) return RECT{0, 0, 0, 0};
  RECT box{INT_MAX, bands_.front().y0, INT_MIN, bands_.back().y1};
  // Bands are sorted by y but their widths vary, so left and right need a pass over all of them.
  for (const Band& band : bands_) {
    box.left = std::min(box.left, band.spans.front().x0);
    box.right = std::max(box.right, band.spans.back().x1);
  }
  return box;
}

bool Region::Contains(int x, int y) const {
  const std::vector<Span>* spans = SpansAt(y);
  return spans != nullptr && Covers(*spans, x);
}

bool Region::operator==(const Region& other) const {
  if (bands_.size() != other.bands_.size()) return false;
  for (size_t i = 0; i < bands_.size(); ++i) {
    const Band& a = bands_[i];
    const Band& b = other.bands_[i];
    if (a.y0 != b.y0 || a.y1 != b.y1 || a.spans != b.spans) return false;
  }
  return true;
}

void Region::ForEachRect(const std::function<void(int, int, int, int)>& visit) const {
  for (const Band& band : bands_) {
    for (const Span& s : band.spans) visit(band.y0, band.y1, s.x0, s.x1);
  }
}

}  // namespace gdi_internal
