// What the server-packet handlers of this layer (map objects, routes, address search, vehicle
// attributes and lists, host requests, account events) need from the session and from the
// screens. The session implements SessionPort over CConnection and its registered screens; the
// screen parts that belong to the user interface (the balloon, the map screen's zoom, the shown
// routes, the editor popup, the company logo) are reached through IMapPaneActions, which the map
// pane implements. Tests give recording implementations.
//
// Thread: UI thread only. Every pointer handed out is borrowed for the call.
#pragma once

#include <cstdint>

#include "mapobjects/mapobjectstore.h"
#include "vehicles/vehicleimages.h"
#include "vehicledata/node.h"
#include "platform/win/wintypes.h"

class IDrovikanEventSource;

namespace MapObjects {

inline constexpr int kScreenSlots = 100;

// One screen's map pane, as the packet handlers act on it.
class IMapPaneActions {
 public:
  virtual ~IMapPaneActions() = default;
  // The process-unique map-view id; requests made for the pane carry it.
  virtual int GetViewId() const = 0;
  virtual void Invalidate() = 0;
  // Screen position of a coordinate (MapScreen::LongitudeToX / LatitudeToY).
  virtual int LongitudeToX(double longitude) const = 0;
  virtual int LatitudeToY(double latitude) const = 0;
  // A one-row balloon at the screen point (MapBalloon::ShowText).
  virtual void ShowBalloonText(int x, int y, const WCHAR* text) = 0;
  // The marked address of the pane (CMapView::SetMarkedAddress).
  virtual void SetMarkedAddress(double longitude, double latitude, const WCHAR* text) = 0;
  // MapScreen::ZoomToFitRect over the box (longitudes and latitudes in degrees).
  virtual void ZoomToFitRect(double minLongitude, double maxLongitude, double minLatitude, double maxLatitude,
                             int marginMetres, int minZoom, int maxZoom) = 0;
  // Puts the route record on the pane. A temporary route takes the place of the pane's previous
  // temporary one, whose index is returned so that its record is freed (-1 when there was none).
  virtual int ShowRoute(int routeIndex, bool temporary) = 0;
  // Drops every shown-route slot that refers to the route record.
  virtual void DropRoute(int routeIndex) = 0;
  // The editor popup's list page: a row for the object, or the row removed (and its tabs redrawn).
  virtual void InsertMapObjectRow(int index, const MapObject& object) = 0;
  virtual void RemoveMapObjectRow(int index) = 0;
  // The map-object popup is redrawn (an icon arrived).
  virtual void RedrawMapObjectPopup() = 0;
  // The company logo is loaded again.
  virtual void ReloadCompanyLogo() = 0;
  // The company logo is withdrawn: the pane drops its picture and loads none until told again.
  virtual void RemoveCompanyLogo() = 0;
};

// The vehicle image sets of the map's vehicle drawing (the vehicle layer's).
using IVehicleImages = ::IVehicleImages;

class SessionPort : public IPacketSender {
 public:
  // The screen in a registration slot (0 to 99): its event source and its map pane, each may be
  // null. A slot without a screen gives null for both.
  virtual IDrovikanEventSource* GetEventSource(int slot) = 0;
  virtual IMapPaneActions* GetMapPane(int slot) = 0;

  virtual void RedrawAllScreens() = 0;
  virtual void RedrawScreensShowingNode(int nodeIndex) = 0;

  // The login object's replies; false when no login object is set.
  virtual bool ReportPasswordSupport(bool supported) = 0;
  virtual bool ReportForgotPassword(bool success, const WCHAR* description) = 0;
  virtual void SetUserGuid(const WCHAR* guid) = 0;

  // The process-wide vehicle table; null while there is none.
  virtual NodeTable* GetNodeTable() = 0;
  // The session's UI option bytes (1 to 64).
  virtual void SetUiOption(int option, BYTE value) = 0;
  // The vehicle image sets (null while there are none).
  virtual IVehicleImages* GetVehicleImages() = 0;
  // The vehicle's node index by its id (UTF-8, exact); -1 when unknown.
  virtual int FindNodeIndex(const char* vehicleId) = 0;
  // True when a queued request on any HTTP client carries that name.
  virtual bool IsRequestQueued(const WCHAR* name) = 0;
  // The map-object image list: a file arrived (MapObjectImageList::RetryImage).
  virtual void RetryMapObjectImage(const WCHAR* path) = 0;
  // A live map-object list line replaces the list's cache file.
  virtual void SaveMapObjectListLine(const char* line) = 0;

  // ---- Helpers over the slots ----
  // The first slot whose map pane has that view id and whose screen has an event source; -1.
  int FindScreenByViewId(int viewId);
  // The event source of that screen; null when none.
  IDrovikanEventSource* FindEventSource(int viewId);
  // The first slot's event source (slot order); null when no screen has one.
  IDrovikanEventSource* FirstEventSource();
};

// Fans the store's announcements out over the screens: each screen with a map pane gets the
// popup row and a repaint, and each with an event source the host event.
class StoreAnnouncer : public IMapObjectStoreListener {
 public:
  StoreAnnouncer(SessionPort& port, const MapObjectStore& store) : port_(port), store_(store) {}
  void OnMapObjectAdded(std::int32_t index, bool replaced) override;
  void OnMapObjectDeleting(std::int32_t index) override;
  void OnMapObjectDeleted(std::int32_t index) override;
  void RedrawAllScreens() override { port_.RedrawAllScreens(); }
  void ResetImageList() override;

 private:
  SessionPort& port_;
  const MapObjectStore& store_;
};

}  // namespace MapObjects
