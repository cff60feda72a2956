// RoadRoute: the waypoints a user clicks on a map pane for a road route, drawn as numbered flags,
// and the request for the shortest or fastest road route through them. Each map pane owns one
// (a plain member; Init gives it the pane's view).
//
// With a routing-service address of the asked kind the pane's request goes to that service: the
// address's path holds "<<osrmloc>>", replaced by one "&loc=" latitude "," longitude per waypoint.
// Without one it goes to the application server as "U484,1" (shortest) or "U484,2" (fastest) with
// the waypoints. Either answer comes back to the session, which shows the computed route in the
// pane's computed-route slot.
//
// UI thread only; the request runs on an HTTP client's worker thread and its answer is handed
// back to the UI thread before it is parsed.
#pragma once

#include <cstdint>
#include <vector>

#include "core/textbuilder.h"
#include "mapobjects/polyline.h"
#include "net/url.h"
#include "platform/gdi/gdi.h"

class MapScreen;

namespace MapObjects {

inline constexpr int kRoadRouteMinGrowth = 128;
inline constexpr int kRoadRouteFontHeight = 16;
inline constexpr int kRoutingPathBytes = 4095;   // the service path with the waypoints filled in
inline constexpr const char* kRoutingPlaceholder = "<<osrmloc>>";
inline constexpr const char* kRoadRouteRequestCode = "U484";
inline constexpr std::int32_t kRoadRouteKind = 10;  // the request kind of the routing service
// The pane's road-route commands.
inline constexpr int kCommandShortestRoute = 32878;
inline constexpr int kCommandFastestRoute = 32879;
inline constexpr int kCommandDeleteRoute = 32880;
inline constexpr int kCommandUndoWaypoint = 32881;

// The two routing-service addresses (SV_OSRM_SHORTEST_PATH_URL, SV_OSRM_FASTEST_PATH_URL), kept
// parsed, and the polyline resolution of the answers (IV_OSRM_COORDINATE_RESOLUTION: 5 means
// 1e-5 degrees, anything else 1e-6). Process-wide; set through the control's settings.
struct RoutingServices {
  ParsedUrl Shortest{};
  ParsedUrl Fastest{};
  bool HasShortest = false;
  bool HasFastest = false;

  // A null or empty address clears it; an address without a host is not kept.
  void SetUrl(bool fastest, const WCHAR* url);
  const ParsedUrl* Get(bool fastest) const;
};
RoutingServices& GetRoutingServices();

// How the requests leave (the session's; tests record them).
class IRoadRouteRequests {
 public:
  virtual ~IRoadRouteRequests() = default;
  // An HTTP GET of path on the service's host with request kind 10 and the screen id as id 1.
  virtual void SendServiceRequest(const ParsedUrl& service, const char* path, std::int32_t screenId) = 0;
  // A request line (ended by CR LF) to the application server: kind 0, the screen id, POST.
  virtual void SendServerRequest(const char* line, std::int32_t screenId) = 0;
};
// The session's senders (over the one CConnection).
IRoadRouteRequests& SessionRoadRouteRequests();

class RoadRoute {
 public:
  RoadRoute() = default;
  ~RoadRoute();
  RoadRoute(const RoadRoute&) = delete;
  RoadRoute& operator=(const RoadRoute&) = delete;

  // Keeps the view (borrowed, outlives the route) and makes the font.
  void Init(MapScreen* view);
  // Appends a waypoint, growing by max(128, capacity / 2); false (dropped) without memory.
  bool AddPoint(double longitude, double latitude);
  // Removes the last waypoint; false when there is none.
  bool RemoveLast();
  void FreePoints();
  // Appends "," longitude "," latitude per waypoint, six decimals. The buffer is dropped when it
  // cannot grow.
  void ToLonLatText(ByteBuffer& buffer) const;
  // Appends "&loc=" latitude "," longitude per waypoint, six decimals.
  void ToLocParams(ByteBuffer& buffer) const;
  // Frees the waypoints and decodes an encoded polyline into them (precision 5: 1e-5, else 1e-6).
  // False for a null text or one shorter than two characters.
  bool ParseEncoded(const char* text, std::int32_t precision);
  // The flags and their numbers (the pane's paint, after the map objects); nothing without
  // waypoints or without a view.
  void Draw(HDC dc) const;
  // Commands 32878 and 32879: sends the routing request for the screen. Returns true when a
  // request was sent; the pane returns its map tool to dragging in any case.
  bool RequestRoute(bool fastest, std::int32_t screenId, IRoadRouteRequests& requests,
                    const RoutingServices& services = GetRoutingServices()) const;

  const std::vector<CoordinatePair>& Points() const { return points_; }
  std::int32_t Count() const { return count_; }
  std::int32_t Capacity() const { return static_cast<std::int32_t>(points_.size()); }
  HFONT Font() const { return font_; }

 private:
  std::vector<CoordinatePair> points_;  // size = capacity; count_ of them in use
  std::int32_t count_ = 0;
  MapScreen* view_ = nullptr;
  HFONT font_ = nullptr;
};

// The routing service's path with the location parameters in place of "<<osrmloc>>"; empty when
// the path has no placeholder or the result exceeds 4095 bytes.
std::string FillRoutingPath(const char* path, const ByteBuffer& locations);

}  // namespace MapObjects
