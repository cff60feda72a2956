// MapBalloon: the information balloon of one map pane, the pale yellow box that answers a click
// on the map. It fills its main BalloonTable with the vehicles under the click (one vehicle in
// full detail, several as a list), the route-history points or the map objects under it, one
// line of text (an address), or the locked session-ended notice pinned to the pane's top right.
// A click on a link cell of a vehicle or map-object balloon is reported to the host as
// NodeAttrLinkClick or MapObjectAttrLinkClick.
//
// Owns: its two tables (the second one, for a vehicle shown by a cell's callback, stays empty:
// no row this system adds carries a callback). Borrows: the host screen link, the vehicle table,
// the map-object store and the session tables, the image sets whose pictures the cells show.
//
// Thread: UI thread only.
#pragma once

#include <string>

#include "platform/win/wintypes.h"
#include "vehicles/balloontable.h"

class CNode;
class CPLOG;
class MapScreen;
class VehiclesOnMap;
struct TextRecord;

namespace MapObjects {

inline constexpr int kBalloonListLimit = 25;
inline constexpr int kBalloonHitLimit = 26;
inline constexpr int kVehicleHitRadius = 22;
inline constexpr int kObjectHitRadius = 18;

// One route-history point as the balloon lists it (the route-history drawing's row).
struct BalloonRouteHistoryPoint {
  int PacketType = -1;
  double Speed = 0;
  int IdlingSeconds = 0;
  double Value = 0;
  std::u16string Number;
  SYSTEMTIME Time{};
  std::u16string SpeedText;
  std::u16string DistanceText;
  std::u16string Address;
};

// The route-history points of a pane under a point (RouteHistoryDC's hit test).
class IBalloonRouteHistory {
 public:
  virtual ~IBalloonRouteHistory() = default;
  // The points within radius pixels of (x, y) in the view, in the drawing's order, at most
  // maximum; returns the number written.
  virtual int HitTestPoints(int x, int y, int radius, BalloonRouteHistoryPoint* out, int maximum,
                            MapScreen& view) = 0;
};

class MapBalloon final : public IBalloon {
 public:
  MapBalloon() = default;
  ~MapBalloon() override = default;
  MapBalloon(const MapBalloon&) = delete;
  MapBalloon& operator=(const MapBalloon&) = delete;

  // Stores the host and makes both tables' GDI objects. True.
  bool Init(ScreenLink* host);

  // The number of vehicles within 22 px (0: nothing shown, the table is cleared).
  int ShowVehicles(int x, int y, const VehiclesOnMap& vehicles);
  // The number of route-history points within 18 px. Not refused by the lock.
  int ShowRouteHistoryPoints(int x, int y, IBalloonRouteHistory& history);
  // The number of map objects within 18 px of the host's map screen.
  int ShowMapObjects(int x, int y, const CNode* followed);
  void ShowText(int x, int y, const WCHAR* text);
  // The locked notice at the top right of the pane; the address may be null.
  void ShowSessionEnded(const WCHAR* address);
  // No row carries a callback, so nothing reaches this; the second table is cleared.
  void ShowVehicleByName(const WCHAR* vehicleId, int x, int y, bool repaint) override;
  // Link cells fire the host's link event; then the table's own button-up. False while locked.
  bool OnLButtonUp(int x, int y);
  // The main table is cleared unless keep open is set (a context change of the pane).
  void CloseOnContextChange();
  // A context change when the map's zoom is no longer the one the balloon was opened at.
  void CloseIfZoomChanged(int zoom);
  // Both tables at the anchor, the pane rectangle as view.
  void Draw(HDC dc, const RECT& view);

  // Rows of one vehicle (2 columns, free layout), cleared first when asked.
  static void BuildVehicleRows(BalloonTable& table, CNode& vehicle, bool clear);
  struct ReportFlags {
    bool BlankFirst = false;
    bool TypeHeader = false;
    bool Satellites = false;
    bool Value = false;
    bool Fuel = true;
  };
  static void AddReportRows(BalloonTable& table, const CPLOG& report, int speedUnit, ReportFlags flags);
  static void AddDriverRows(BalloonTable& table, const TextRecord* driver);

  // The pane moved from one rectangle to another while its map kept its centre: the anchor moves
  // with the centre, so the balloon keeps pointing at the place it shows; the session-ended
  // notice keeps its place below the pane's top edge.
  void FollowPane(const RECT& from, const RECT& to);

  bool KeepOpen = false;
  BalloonTable Main;
  ScreenLink* Host = nullptr;
  BalloonTable Second;
  int AnchorX = 0;
  int AnchorY = 0;
  bool Locked = false;
  int OpenedAtZoom = -1;  // the host map's zoom when the balloon was last shown

 private:
  void Start(int x, int y);
};

// The driver record of that name (exact, case-sensitive) in the session's driver table; null
// for an empty name or none.
const TextRecord* FindDriverByName(const std::u16string& name);

}  // namespace MapObjects
