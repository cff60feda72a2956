// Map-object geometry: MapObjectPoints, one growable list of (longitude, latitude) pairs with a
// kind and a centre; the circle form and polygon centroid of a MapObject; and the decoder of
// encoded polylines (5-bit groups, zig-zag signed values, latitude before longitude).
//
// Conventions: allocated pairs beyond the count are zero, and a (0, 0) pair ends the usable points
// for drawing. A circle is one list of two pairs: pairs[0] the edge point due east of the centre,
// pairs[1] (radius in metres, 0).
//
// Failed allocations are logged as "NOT ENOUGH MEMORY" under the operation's name. Plain value
// code: UI thread only, no locks.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/win/wintypes.h"

namespace MapObjects {

inline constexpr std::int32_t kKindNone = 0;
inline constexpr std::int32_t kKindPoint = 1;
inline constexpr std::int32_t kKindPolygon = 2;
inline constexpr std::int32_t kKindLine = 3;
inline constexpr std::int32_t kKindCircle = 4;

// Coordinates at or below this mean "keep the current value" (the host's "no value" is -10000).
inline constexpr double kNoCoordinateLimit = -1000.0;
inline constexpr int kMinGrowth = 32;  // the smallest allocation of a growing list
// A polyline value never takes more than this many 5-bit groups (35 bits covers any 32-bit
// value); a longer run of continuation characters ends the value there.
inline constexpr int kMaxPolylineGroups = 7;

struct CoordinatePair {
  double Longitude = 0;
  double Latitude = 0;
};

// The centroid of the closed polygon (shoelace rule); (0, 0) for fewer than three pairs or an area
// of zero.
CoordinatePair PolygonCentroid(const CoordinatePair* pairs, std::int32_t count);

class MapObjectPoints {
 public:
  MapObjectPoints() = default;
  MapObjectPoints(const MapObjectPoints&) = delete;
  MapObjectPoints& operator=(const MapObjectPoints&) = delete;

  // Appends a pair, growing to max(32, capacity * 3 / 2) zeroed pairs when full; false (list
  // unchanged) when memory runs out.
  bool GetNewCoordinate(double longitude, double latitude);
  // At least n pairs of room: nothing when the capacity suffices, else the pairs are discarded
  // and n zeroed pairs allocated. On failure the list is empty (count and capacity 0).
  bool SetInitialCapacity(std::int32_t n);
  // Shrinks the allocation to exactly count pairs (none for an empty list). On failure the larger
  // allocation stays and false is returned.
  bool CompactArray();
  // Replaces this list by a copy of the source with capacity = count. On failure the list is
  // empty.
  void CopyPoints(const MapObjectPoints& source);
  // Decodes an encoded polyline into this list (emptied first, allocation kept). length < 1 reads
  // up to the terminator. Precision 5 scales by 1e-5, anything else by 1e-6. False for a null
  // text or one of fewer than two characters; true otherwise, also when no point came out.
  bool Decode(const WCHAR* text, std::int32_t length, std::int32_t precision);

  // Frees the pairs; count and capacity 0. Kind and centre stay.
  void FreePairs();
  void SetCentre(double longitude, double latitude) {
    CentreLongitude = longitude;
    CentreLatitude = latitude;
  }

  const CoordinatePair* Pairs() const { return pairs_.get(); }
  CoordinatePair* Pairs() { return pairs_.get(); }
  std::int32_t Capacity() const { return capacity_; }
  std::int32_t Count() const { return count_; }
  // Sets the count within the capacity (the circle form uses two pairs).
  void SetCount(std::int32_t count);

  std::int32_t Kind = kKindNone;
  double CentreLongitude = 0;
  double CentreLatitude = 0;

 private:
  // Replaces the allocation by n zeroed pairs keeping the first min(n, count) pairs.
  bool Reallocate(std::int32_t n);

  std::unique_ptr<CoordinatePair[]> pairs_;
  std::int32_t capacity_ = 0;
  std::int32_t count_ = 0;
};

// One value of an encoded polyline, read from text[*position] on. True with the decoded value and
// the position after it; false when the text ends inside the value (position unchanged).
// Sums are the caller's: values are 32-bit and add with wrap-around.
bool ReadPolylineValue(const WCHAR* text, std::int32_t length, std::int32_t* position, std::int32_t* value);

// An array of point lists allocated together with its element count.
struct PointListArray {
  std::unique_ptr<MapObjectPoints[]> Lists;
  std::int32_t Count = 0;

  // n new empty lists; false (and empty) when memory runs out.
  bool Allocate(std::int32_t n);
  void Free() {
    Lists.reset();
    Count = 0;
  }
  MapObjectPoints* First() { return Count > 0 ? &Lists[0] : nullptr; }
  const MapObjectPoints* First() const { return Count > 0 ? &Lists[0] : nullptr; }
};

// The geometry part of a map object; the store's record derives from it.
class MapObjectGeometry {
 public:
  // When list 0 is a polygon: its centre becomes the centroid of its pairs.
  void UpdatePolygonCenter();
  // Turns the object into a circle. Coordinates at or below -1000 keep the current centre value, a
  // negative radius keeps the stored radius. The edge point is (0, 0) for a zero radius, a centre
  // of (0, 0), or an edge that cannot be computed.
  void SetCircle(double longitude, double latitude, std::int32_t radius);
  // The radius when list 0 is a circle with two pairs (truncated toward zero); else 0.
  std::int32_t GetCircleRadius() const;
  // The edge longitude when list 0 is a circle with at least one pair; else 0.
  double GetCircleEdgeLongitude() const;

  PointListArray Points;
};

}  // namespace MapObjects
