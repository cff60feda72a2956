// Saved and temporary routes: the process-wide RouteTable of RouteRecord, each a polyline of
// segments with its own pen, and the texts of the route packets that fill it.
//
// Names compare ignoring case (ASCII folding); an empty name marks a free record. Thread: the UI
// thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/win/wintypes.h"

namespace MapObjects {

inline constexpr int kRouteNameCapacity = 51;
inline constexpr int kRouteDescriptionCapacity = 51;
inline constexpr int kRouteDateTextCapacity = 32;
inline constexpr int kRouteStampCapacity = 16;
inline constexpr int kRouteTableGrowth = 10;

struct RouteSegment {
  double Longitude1 = 0;
  double Latitude1 = 0;
  double Longitude2 = 0;
  double Latitude2 = 0;

  // A segment is stored only when all four coordinates are non-zero.
  bool IsComplete() const { return Longitude1 != 0 && Latitude1 != 0 && Longitude2 != 0 && Latitude2 != 0; }
};

struct RouteRecord {
  LONGLONG RouteId = 0;
  WCHAR Name[kRouteNameCapacity] = {};
  std::int32_t PenRed = 200;
  std::int32_t PenGreen = 0;
  std::int32_t PenBlue = 200;
  std::int32_t Percentage = 100;
  std::int32_t PenWidth = 4;
  std::int32_t Length = 0;
  WCHAR Description[kRouteDescriptionCapacity] = {};
  WCHAR DateText[kRouteDateTextCapacity] = {};
  WCHAR Stamp[kRouteStampCapacity] = {};
  std::int32_t Temporary = 0;
  std::vector<RouteSegment> Segments;  // size = capacity; Count of them are stored
  std::int32_t Count = 0;
  double MinLongitude = 0;
  double MaxLongitude = 0;
  double MinLatitude = 0;
  double MaxLatitude = 0;

  bool IsFree() const { return Name[0] == 0; }
  std::int32_t Capacity() const { return static_cast<std::int32_t>(Segments.size()); }
  // Frees the old segments and makes n zeroed ones (count 0); false without memory.
  bool AllocSegments(std::int32_t n);
  // Appends when the segment is complete and room is left; true when stored.
  bool AddSegment(const RouteSegment& segment);
  void ComputeBounds();
  // Frees the segments and resets every field (the record becomes free).
  void Clear();
};

class RouteTable {
 public:
  // The first record whose non-empty name equals the text ignoring case; -1 for null, empty or
  // no match.
  std::int32_t GetRouteIndex(const WCHAR* name) const;
  RouteRecord* GetRoute(const WCHAR* name);
  RouteRecord* GetAt(std::int32_t index);
  // The first free record, reset; with none the table grows by n records. Null without memory.
  RouteRecord* AddRecord(std::int32_t n);
  std::int32_t IndexOf(const RouteRecord* record) const;
  // Every record cleared, the array freed.
  void Clear();
  std::int32_t Count() const { return static_cast<std::int32_t>(records_.size()); }

 private:
  // unique_ptr keeps each record in place while the array grows.
  std::vector<std::unique_ptr<RouteRecord>> records_;
};

}  // namespace MapObjects
