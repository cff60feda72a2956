// PaneBalloonRouteHistory: the route-history points of one pane as the information balloon lists
// them. It asks the pane's route-history drawing for the reports under a point (only those the
// playback has reached) and hands the balloon the values and texts of each. Borrows the drawing;
// owns nothing. UI thread only.
#pragma once

#include "mapobjects/mapballoon.h"

namespace RouteHistory {
class RouteHistoryDC;
struct RouteHistoryRow;
}  // namespace RouteHistory

class PaneBalloonRouteHistory final : public MapObjects::IBalloonRouteHistory {
 public:
  explicit PaneBalloonRouteHistory(RouteHistory::RouteHistoryDC& drawing) : drawing_(drawing) {}

  int HitTestPoints(int x, int y, int radius, MapObjects::BalloonRouteHistoryPoint* out, int maximum,
                    MapScreen& view) override;

  // The balloon's copy of one report: unknown durations count as 0.
  static MapObjects::BalloonRouteHistoryPoint PointOf(const RouteHistory::RouteHistoryRow& row);

 private:
  RouteHistory::RouteHistoryDC& drawing_;
};
