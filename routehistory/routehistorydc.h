// RouteHistoryDC: a map pane's route-history drawing and playback.
//
// Draws the screen's route history on top of the map: a thinned blue polyline per vehicle, a
// symbol per report (heading arrow or dot while moving, stop symbol while standing), the
// packet-type icon of alarm reports, a ring on the picked report and the vehicle marker with its
// name at the playback time. Playback walks the rows in time order on a timer of the hidden
// window (ids from the process-wide counter, 2 and up); each tick moves to the next row with a
// valid position and reports it to the host (OnGPSLogMapClick).
//
// Owns: its timer and the large stop image. Borrows: the screen's link (its MapScreen, map pane,
// RouteHistoryDownload and event source), set by Init, and the screen's route-history list, whose
// selection follows SelectRow.
// Thread: the UI thread only (timer ticks come through the hidden window).
#pragma once

#include <array>
#include <string>

#include "map/mapscreen.h"
#include "platform/gdi/gdi.h"
#include "platform/image/cximage.h"
#include "platform/win/wintypes.h"
#include "routehistory/routehistorydownload.h"
#include "session/screenlink.h"

namespace RouteHistory {

enum ROUTE_HISTORY_MODE : int { RH_SHOW_ON_MAP = 0, RH_ANIMATE_ON_MAP = 1 };
enum DOT_LINE_MODE : int { DLM_DOT = 0, DLM_DOT_LINE = 1, DLM_LINE = 2 };

inline constexpr int kDefaultRate = 5;
inline constexpr int kDefaultPeriodMs = 300;
inline constexpr int kInnerMarginPixels = 12;
inline constexpr int kPickPixels = 20;
inline constexpr int kUnitTitleCount = 7;
inline constexpr int kUnitTitleCharacters = 50;

// The unit titles of the route-history list's columns, by their place in RouteHistoryDC::UnitTitles.
enum UnitTitle : int {
  kSpeedTitle = 0,
  kOdometerTitle,
  kAltitudeTitle,
  kDistanceTitle,
  kTemperatureTitle,
  kBatteryTitle,
  kHumidityTitle,
};
using UnitTitleArray = std::array<std::u16string, kUnitTitleCount>;

// The screen's route-history list as the drawing sees it (the list lives in a layer above).
class IRouteHistoryList {
 public:
  // Rebuilds the list's table from the screen's rows under the given column titles.
  virtual void RebuildTable(const UnitTitleArray& unitTitles) = 0;
  // Selects the row with that storage index; false when there is no such row.
  virtual bool SelectListRow(int row) = 0;
  virtual bool IsListRowFullyVisible(int row) = 0;
  virtual void ScrollListRowToTop(int row) = 0;
  // Writes the list as the route-history report and opens it.
  virtual void SaveHtmlReport() = 0;

 protected:
  ~IRouteHistoryList() = default;
};

// The timer period of a rate (clamped to 1..10).
int PeriodOfRate(int rate);

// Process-wide drawing switches. The alarm icons beside the report symbols
// (BV_SHOW_ROUTE_HISTORY_ALARM_ICONS) are the settings record's "[RHMapView]" flag.
struct DrawingSwitches {
  bool LargeIcon = false;  // BV_ROUTEHISTORY_LARGE_ICON: the large stop image for stops
};
DrawingSwitches& GetDrawingSwitches();

class RouteHistoryDC final : public IRouteHistoryDrawing {
 public:
  RouteHistoryDC();
  ~RouteHistoryDC() override;
  RouteHistoryDC(const RouteHistoryDC&) = delete;
  RouteHistoryDC& operator=(const RouteHistoryDC&) = delete;

  // Attaches to the screen's link and loads the large stop image.
  void Init(ScreenLink* link);
  // Builds the unit titles (current units, at most 50 characters each) and, with a link and a
  // list, has the list rebuild its table from the screen's rows.
  void InitColumnTitles(ScreenLink* link);

  // ---- IRouteHistoryDrawing ------------------------------------------------------------------
  int GetMode() const override { return Mode; }
  void Clear() override;
  bool OnTimer(UINT_PTR timerId) override;
  void StartAnimation() override;
  void ZoomToFit() override;

  // ---- Playback ------------------------------------------------------------------------------
  void SetAnimationRate(int rate);
  void ResumeAnimation();
  void StopTimer();
  void SetMode(int mode);
  void SelectRow(int index, bool selectInSegment, bool makeVisible);

  // ---- Drawing and hit tests -----------------------------------------------------------------
  // Draws inside paneRect (clipped there, offset by the viewport origin); bounds are the view's
  // west, north, east and south edges.
  void Draw(HDC dc, const GeoRect& bounds, const RECT& paneRect);
  void DrawTrackLines(HDC dc, int alpha);
  void DrawPoint(HDC dc, RouteHistoryRow* row, bool asVehicle, bool dots, bool lineMode, bool label, bool icon,
                 bool highlight);
  int HitTestPoints(int x, int y, int halfSize, RouteHistoryRow** out, int maximum, const MapScreen& screen);
  void SelectPointAt(int x, int y);
  // The screen's route history as its list shows it, as an HTML report (through the list);
  // nothing without a list.
  void SaveHtmlReport() {
    if (List != nullptr) List->SaveHtmlReport();
  }
  // ",lon1,lat1,lon2,lat2" per pair of consecutive positioned rows of a single-vehicle history.
  void BuildTrackSegmentsText(std::string& buffer) const;

  int Mode = RH_SHOW_ON_MAP;
  bool Animating = false;
  int Period = kDefaultPeriodMs;
  int Rate = kDefaultRate;
  UINT_PTR TimerId = 0;
  UnitTitleArray UnitTitles;
  ScreenLink* Link = nullptr;
  // The screen's route-history list; borrowed, may be null.
  IRouteHistoryList* List = nullptr;
  CxImage LargeStopImage;
  int DotLineMode = DLM_DOT;

 private:
  RouteHistoryDownload* History() const;
  MapScreen* Screen() const { return Link != nullptr ? Link->Screen : nullptr; }
  void ApplyTrackBounds();
  void KillRecordedTimer();
  HFONT LabelFont();

  HFONT labelFont_ = nullptr;
};

}  // namespace RouteHistory
