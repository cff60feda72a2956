// The process-wide switches of the vehicle layer that the host sets (clustering and its start
// zoom and placement) and the session's vehicle link lines that the layer draws.
//
// Thread: the UI thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win/wintypes.h"

struct VehicleDrawSettings {
  bool Clustering = false;     // BV_VEHICLE_CLUSTERING
  int ClusterStartZoom = 15;   // IV_CLUSTER_START_ZOOM: clusters only at zoom <= this
  int ClusterAlgorithm = 0;    // IV_CLUSTER_ALGORITHM: 1 cell centre, else the vehicles' mean
};
VehicleDrawSettings& GetVehicleDrawSettings();

// One link line of the session: a colour and up to four vehicles (-1: none).
struct VehicleLinkGroup {
  COLORREF Colour = 0xFF0000;
  std::int32_t Nodes[4] = {-1, -1, -1, -1};
};
// The session's link list (borrowed; null, the default, draws no links).
void SetVehicleLinkGroups(const std::vector<VehicleLinkGroup>* groups);
const std::vector<VehicleLinkGroup>* GetVehicleLinkGroups();
