// CDrovikan: the map control a host places on its forms (coclass Drovikan). Every instance owns
// its tab container with its tabs and screens, raises the host events (_IDrovikanEvents) and
// shares the process-wide services (the session, the caches, the hidden window) with the other
// controls and login objects.
//
// Life cycle: FinalConstruct counts the control into the process-wide start-up; FinalRelease
// counts it out, so the last control or login object to go runs the tear-down (and the settings
// file is written once). UI thread only (apartment object, no locks).
#pragma once

#include "control/drovikanevents.h"
#include "control/drovikanmemberdefaults.h"

class CMapView;

class CDrovikan : public DrovikanMemberDefaults,
                  public IConnectionPointContainer,
                  public ComObjectRoot {
 public:
  CDrovikan();
  HRESULT FinalConstruct();
  void FinalRelease();
  HRESULT InternalQueryInterface(REFIID iid, void** out);

  // IConnectionPointContainer: one point, _IDrovikanEvents.
  HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override;
  HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

  CProxy_IDrovikanEvents& Events() { return events_; }

  // ---- Map view and navigation members (drovikan_map.cpp) ----
  HRESULT MoveLeft() override;
  HRESULT MoveRight() override;
  HRESULT MoveUp() override;
  HRESULT MoveDown() override;
  HRESULT ZoomIn() override;
  HRESULT ZoomOut() override;
  HRESULT ZoomInitialScreen() override;
  HRESULT SetInitialScreen(DOUBLE LongitudeX, DOUBLE LatitudeY, LONG ZoomInMeters) override;
  HRESULT ZoomTo(DOUBLE LongitudeX, DOUBLE LatitudeY, LONG Zoom) override;
  HRESULT ZoomIfOutOfMapView(DOUBLE LongitudeX, DOUBLE LatitudeY) override;
  HRESULT MarkCoordinates(DOUBLE LongitudeX, DOUBLE LatitudeY, BSTR Label) override;
  HRESULT CancelMarkCoordinates() override;
  HRESULT GetClosestZoom(DOUBLE DistanceInMeter, LONG* pVal) override;
  HRESULT GetClosestZoomY(DOUBLE DistanceInMeterY, LONG* pVal) override;
  HRESULT get_CenterX(DOUBLE* pVal) override;
  HRESULT get_CenterY(DOUBLE* pVal) override;
  HRESULT get_Zoom(LONG* pVal) override;
  HRESULT put_Zoom(LONG newVal) override;
  HRESULT get_MapTool(TypeLib::MAP_TOOL* pVal) override;
  HRESULT put_MapTool(TypeLib::MAP_TOOL newVal) override;
  HRESULT SelectMap(BSTR MapID, VARIANT_BOOL Selected) override;
  HRESULT get_SelectedMap(BSTR* pVal) override;
  HRESULT put_SelectedMap(BSTR newVal) override;
  HRESULT AddMap(BSTR MapID, BSTR MapVersion, BSTR MapName, BSTR ImageType, BSTR Url1, BSTR Url2, BSTR Url3,
                 BSTR Url4, VARIANT_BOOL IsLayer, LONG MinZoom, LONG MaxZoom, VARIANT_BOOL DeleteCache,
                 VARIANT_BOOL IsSelected) override;
  HRESULT RemoveMap(BSTR MapID, VARIANT_BOOL DeleteCache) override;
  HRESULT RefreshMapList() override;
  HRESULT get_MapListMaxZoom(LONG* pVal) override;

 private:
  // The map pane of the current screen, and every map pane of the current tab; none until the
  // control holds its tab container (drovikan_map.cpp).
  CMapView* CurrentMapView();
  template <typename Visit>
  void ForEachMapViewOfCurrentTab(Visit visit);

  CProxy_IDrovikanEvents events_;
  bool counted_ = false;  // FinalConstruct ran: FinalRelease balances it
};
