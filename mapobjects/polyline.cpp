/*
 * Stores map-object geometry as lists of coordinate pairs and fills them from encoded text or as
 * circles. Decode reads deltas with ReadPolylineValue, sums them and appends through
 * GetNewCoordinate, then trims the spare room. SetCircle packs edge point and radius into two
 * pairs, which the circle getters read back after checking kind and count. The polygon centre is
 * not kept up to date by appends; UpdatePolygonCenter must be called after the pairs change.
 */
#include "mapobjects/polyline.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "core/boundedtext.h"
#include "core/diagnosticlog.h"
#include "core/geodesy.h"

namespace MapObjects {

namespace {

constexpr const WCHAR* kSource = u"polyline";
constexpr const WCHAR* kNoMemory = u"NOT ENOUGH MEMORY";

void LogNoMemory(const WCHAR* function, int line) {
  LogWrite(GetDiagnosticLog(), LOG_INFO, kSource, function, line, kNoMemory);
}

std::unique_ptr<CoordinatePair[]> NewPairs(std::int32_t n) {
  // Value-initialised: every pair (0, 0).
  return std::unique_ptr<CoordinatePair[]>(new (std::nothrow) CoordinatePair[static_cast<std::size_t>(n)]());
}

}  // namespace

// Sums and area carry the same sign, so the winding direction does not matter. The square (0,0),
// (2,0), (2,2), (0,2) gives area 4 and both sums 24, hence 24 / (6 * 4) = 1 for each coordinate.
CoordinatePair PolygonCentroid(const CoordinatePair* pairs, std::int32_t count) {
  if (pairs == nullptr || count < 3) return {};
  double area2 = 0;
  double sumX = 0;
  double sumY = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    // Index 0 is joined to the last pair, which closes the ring without a repeated first point.
    const CoordinatePair& a = pairs[i == 0 ? count - 1 : i - 1];
    const CoordinatePair& b = pairs[i];
    const double w = a.Longitude * b.Latitude - b.Longitude * a.Latitude;
    area2 += w;
    sumX += (a.Longitude + b.Longitude) * w;
    sumY += (a.Latitude + b.Latitude) * w;
  }
  const double area = area2 / 2;
  if (area == 0) return {};
  return {sumX / (6 * area), sumY / (6 * area)};
}

// The old pairs are released only once the new array exists, so a failure leaves the list intact.
bool MapObjectPoints::Reallocate(std::int32_t n) {
  auto fresh = NewPairs(n);
  if (!fresh) return false;
  std::copy_n(pairs_.get(), std::min(n, count_), fresh.get());
  pairs_ = std::move(fresh);
  capacity_ = n;
  count_ = std::min(count_, n);
  return true;
}

bool MapObjectPoints::GetNewCoordinate(double longitude, double latitude) {
  if (count_ == capacity_) {
    // One and a half times the capacity, at least 32 pairs: 32, 48, 72, 108 and so on.
    const std::int32_t growth = capacity_ / 2;
    // The limit is tested before the addition, because a signed overflow would be undefined.
    if (capacity_ > INT32_MAX - growth || !Reallocate(std::max(kMinGrowth, capacity_ + growth))) {
      LogNoMemory(u"MapObjectPoints::GetNewCoordinate", __LINE__);
      return false;
    }
  }
  pairs_[count_] = {longitude, latitude};
  ++count_;
  return true;
}

bool MapObjectPoints::SetInitialCapacity(std::int32_t n) {
  if (capacity_ >= n) return true;
  FreePairs();
  auto fresh = NewPairs(n);
  if (!fresh) {
    LogNoMemory(u"MapObjectPoints::SetInitialCapacity", __LINE__);
    return false;
  }
  pairs_ = std::move(fresh);
  capacity_ = n;
  return true;
}

bool MapObjectPoints::CompactArray() {
  if (count_ <= 0) {
    FreePairs();
    return true;
  }
  if (capacity_ == count_) return true;
  if (!Reallocate(count_)) {
    LogNoMemory(u"MapObjectPoints::CompactArray", __LINE__);
    return false;
  }
  return true;
}

void MapObjectPoints::CopyPoints(const MapObjectPoints& source) {
  // Without this test, freeing the pairs below would destroy the source of a self-copy.
  if (&source == this) return;
  FreePairs();
  if (source.count_ <= 0 || !source.pairs_) return;
  auto fresh = NewPairs(source.count_);
  if (!fresh) {
    LogNoMemory(u"MapObjectPoints::CopyPoints", __LINE__);
    return;
  }
  std::copy_n(source.pairs_.get(), source.count_, fresh.get());
  pairs_ = std::move(fresh);
  capacity_ = count_ = source.count_;
  // Kind and centre are taken over only together with pairs; an empty source or a failed
  // allocation leaves the old ones.
  Kind = source.Kind;
  CentreLongitude = source.CentreLongitude;
  CentreLatitude = source.CentreLatitude;
}

void MapObjectPoints::FreePairs() {
  pairs_.reset();
  capacity_ = 0;
  count_ = 0;
}

void MapObjectPoints::SetCount(std::int32_t count) { count_ = std::clamp(count, 0, capacity_); }

// Each character less 63 holds five bits, lowest group first, and 32 or more means another
// follows. "_I" gives 32 and 10, so the bits are 10 << 5 = 320 and the value is 160. An odd number
// is negative: "V" gives 23, hence ~11 = -12.
bool ReadPolylineValue(const WCHAR* text, std::int32_t length, std::int32_t* position, std::int32_t* value) {
  std::uint64_t bits = 0;
  int shift = 0;
  for (std::int32_t i = *position; i < length; ++i) {
    const int group = static_cast<int>(text[i]) - 63;
    bits |= static_cast<std::uint64_t>(group & 0x1F) << shift;
    shift += 5;
    if (group < 32 || shift >= 5 * kMaxPolylineGroups) {
      // Zig-zag: bit 0 is the sign; the 32-bit result wraps like the sums it feeds.
      const std::uint64_t magnitude = (bits & 1) != 0 ? ~(bits >> 1) : bits >> 1;
      *value = static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
      *position = i + 1;
      return true;
    }
  }
  return false;
}

// Each pair is a difference from the previous one: at precision 5, latitude deltas 3850000 and
// 220000 give 38.5 and then 40.7. A pair cut off by the end of the text is dropped, while the
// points before it stay.
bool MapObjectPoints::Decode(const WCHAR* text, std::int32_t length, std::int32_t precision) {
  count_ = 0;
  if (text == nullptr) return false;
  if (length < 1) length = WcsLenSafe(text);
  if (length < 2) return false;
  const double scale = precision == 5 ? 1e-5 : 1e-6;
  std::uint32_t latitudeSum = 0;
  std::uint32_t longitudeSum = 0;
  std::int32_t position = 0;
  while (position < length) {
    std::int32_t latitudeDelta = 0;
    std::int32_t longitudeDelta = 0;
    if (!ReadPolylineValue(text, length, &position, &latitudeDelta)) break;
    if (!ReadPolylineValue(text, length, &position, &longitudeDelta)) break;
    // Added as unsigned because wrap-around is defined there; the cast below restores the sign.
    latitudeSum += static_cast<std::uint32_t>(latitudeDelta);
    longitudeSum += static_cast<std::uint32_t>(longitudeDelta);
    const double longitude = static_cast<std::int32_t>(longitudeSum) * scale;
    const double latitude = static_cast<std::int32_t>(latitudeSum) * scale;
    // A failed append is logged there; the sums keep the deltas and decoding goes on.
    GetNewCoordinate(longitude, latitude);
  }
  CompactArray();
  return true;
}

bool PointListArray::Allocate(std::int32_t n) {
  Free();
  if (n <= 0) return true;
  Lists.reset(new (std::nothrow) MapObjectPoints[static_cast<std::size_t>(n)]);
  if (!Lists) return false;
  // Set only after the allocation succeeded, since First relies on a positive count meaning that
  // the lists exist.
  Count = n;
  return true;
}

void MapObjectGeometry::UpdatePolygonCenter() {
  MapObjectPoints* list = Points.First();
  if (list == nullptr || list->Kind != kKindPolygon) return;
  const CoordinatePair centre = PolygonCentroid(list->Pairs(), list->Count());
  // A polygon with fewer than three pairs or no area gets the centre (0, 0).
  list->SetCentre(centre.Longitude, centre.Latitude);
}

// A call with (29, 41, 500) stores (500, 0) in pairs[1] and the edge point at latitude 41 in
// pairs[0]. A later (-10000, -10000, 800) keeps that centre and recomputes the edge for 800
// metres. An object without exactly one list gets a new one, losing its previous lists.
void MapObjectGeometry::SetCircle(double longitude, double latitude, std::int32_t radius) {
  if (Points.Count != 1 && !Points.Allocate(1)) {
    LogNoMemory(u"MapObject::SetCircle", __LINE__);
    return;
  }
  MapObjectPoints& list = Points.Lists[0];
  // Room for two pairs must exist before SetCount, which clamps to the capacity, and before
  // pairs[1] is written.
  if (list.Capacity() < 2) {
    list.FreePairs();
    if (!list.SetInitialCapacity(2)) return;
  }
  list.SetCount(2);
  list.Kind = kKindCircle;
  if (longitude > kNoCoordinateLimit) list.CentreLongitude = longitude;
  if (latitude > kNoCoordinateLimit) list.CentreLatitude = latitude;
  CoordinatePair* pairs = list.Pairs();
  if (radius >= 0) pairs[1].Longitude = radius;
  pairs[1].Latitude = 0;
  // Cleared first, so that no edge of an earlier radius or centre survives when none is computed
  // below.
  pairs[0] = {};
  const double storedRadius = pairs[1].Longitude;
  if (storedRadius > 0 && (list.CentreLongitude != 0 || list.CentreLatitude != 0)) {
    double edgeLongitude = 0;
    double edgeLatitude = 0;
    int flag = 0;
    LongitudeAtDistance(list.CentreLongitude, list.CentreLatitude, storedRadius, &edgeLongitude, &edgeLatitude,
                        &flag);
    // A radius beyond what the parallel allows has no edge point; the circle is not drawn.
    if (std::isfinite(edgeLongitude)) pairs[0] = {edgeLongitude, list.CentreLatitude};
  }
}

std::int32_t MapObjectGeometry::GetCircleRadius() const {
  const MapObjectPoints* list = Points.First();
  if (list == nullptr || list->Kind != kKindCircle || list->Count() < 2) return 0;
  const double radius = list->Pairs()[1].Longitude;
  // Written as a negated range test so that NaN also gives 0; converting a value outside the
  // integer range would be undefined.
  if (!(radius > INT32_MIN && radius < INT32_MAX)) return 0;
  return static_cast<std::int32_t>(radius);
}

double MapObjectGeometry::GetCircleEdgeLongitude() const {
  const MapObjectPoints* list = Points.First();
  if (list == nullptr || list->Kind != kKindCircle || list->Count() < 1) return 0;
  return list->Pairs()[0].Longitude;
}

}  // namespace MapObjects
