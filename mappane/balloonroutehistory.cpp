/*
 * Fetches pointers to the rows under a point from the drawing into a temporary array, then fills
 * the caller's array with one balloon point per row found.
 */
#include "mappane/balloonroutehistory.h"

#include <vector>

#include "routehistory/routehistorydc.h"
#include "routehistory/routehistoryrow.h"

MapObjects::BalloonRouteHistoryPoint PaneBalloonRouteHistory::PointOf(const RouteHistory::RouteHistoryRow& row) {
  MapObjects::BalloonRouteHistoryPoint point;
  point.PacketType = row.PacketType;
  point.Speed = row.Speed;
  point.IdlingSeconds = row.IdlingSeconds > 0 ? row.IdlingSeconds : 0;
  point.Value = row.Value;
  point.Number = row.RowNumberText;
  point.Time = row.LocalTime;
  point.SpeedText = row.SpeedText;
  point.DistanceText = row.DistanceText;
  point.Address = row.Address;
  return point;
}

int PaneBalloonRouteHistory::HitTestPoints(int x, int y, int radius, MapObjects::BalloonRouteHistoryPoint* out,
                                           int maximum, MapScreen& view) {
  // Has to come before the vector: a negative maximum cast to size_t would ask for a huge
  // allocation.
  if (out == nullptr || maximum <= 0) return 0;
  std::vector<RouteHistory::RouteHistoryRow*> rows(static_cast<size_t>(maximum), nullptr);
  const int found = drawing_.HitTestPoints(x, y, radius, rows.data(), maximum, view);
  // Entries of out past found are left as the caller had them.
  for (int i = 0; i < found; ++i) out[i] = PointOf(*rows[static_cast<size_t>(i)]);
  return found;
}
