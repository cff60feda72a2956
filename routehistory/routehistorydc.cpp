/*
 * Paints one pane's route history up to a playback moment and moves that moment forward on a
 * timer. Link leads to the map screen and to the RouteHistoryDownload, whose T_STAT holds the
 * rows, the segments and the time order; without them the drawing and picking methods return
 * early. The shared state is T_STAT::AnimationPosition: OnTimer advances it, and Draw,
 * DrawTrackLines and the hit tests leave out rows later than it. Timer ticks and map clicks both
 * end in SelectRow, which moves the list selection and tells the host. Link has to be set through
 * Init or InitColumnTitles first, and List separately by the owner.
 */
#include "routehistory/routehistorydc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/diagnosticlog.h"
#include "core/gdipluscanvas.h"
#include "core/globalimageset.h"
#include "core/hiddenwindow.h"
#include "core/inisettings.h"
#include "core/resourcefile.h"
#include "core/textbuilder.h"
#include "core/texttable.h"
#include "core/units.h"
#include "platform/gdi/savedclip.h"
#include "platform/win/lasterror.h"
#include "platform/win/window.h"
#include "session/idrovikaneventsource.h"
#include "session/sessionlog.h"
#include "vehicledata/packettypes.h"
#include "vehicles/vehicleimg.h"
#include "vehicles/vehiclemarker.h"

namespace RouteHistory {
namespace {

constexpr const WCHAR* kSource = u"routehistorydc";
constexpr int kLargeStopImageId = 398;
// Widens the view test so that a symbol whose point lies just past the edge, but whose image
// reaches into the view, is still drawn.
constexpr double kViewMarginDegrees = 0.02;
// A track point is kept once it is at least 14 pixels from the last kept one on either axis: x is
// tested with > 13 and y with >= 14, which is the same limit for whole pixels.
constexpr int kThinningX = 13;
constexpr int kThinningY = 14;
constexpr int kDotLineAlpha = 150;
constexpr int kLineAlpha = 180;
constexpr int kArrowZoom = 11;
constexpr int kLabelCharacters = 62;
constexpr std::size_t kMaxTrackSegmentChars = 127;  // one pair of points of the track text

// The error code is read before anything else, since a later system call could overwrite it. The
// line is cut to 319 characters to leave room for the terminating zero.
void LogTimerError(const WCHAR* function) {
  const DWORD error = GetLastError();
  WCHAR message[256];
  FormatSystemError(message, 256, error);
  WCHAR text[320];
  std::u16string line = u"timer error " + std::u16string(message);
  const size_t n = std::min<size_t>(line.size(), 319);
  line.copy(text, n);
  text[n] = 0;
  Session::LogInfo(kSource, function, __LINE__, text);
}

SYSTEMTIME Year2100() {
  SYSTEMTIME t{};
  t.wYear = 2100;
  t.wMonth = 1;
  t.wDay = 1;
  return t;
}

// With a west edge of 24.10, longitudes from 24.08 on pass. The test is a plain comparison of
// degrees and does not wrap around at 180.
bool InBounds(const RouteHistoryRow& row, const GeoRect& b) {
  return row.Longitude >= b.west - kViewMarginDegrees && row.Longitude <= b.east + kViewMarginDegrees &&
         row.Latitude <= b.north + kViewMarginDegrees && row.Latitude >= b.south - kViewMarginDegrees;
}

// 3725 seconds give 1 h, 2 min, 5 s. A negative duration, which arises when the next report has an
// earlier time, counts as zero.
void SplitDuration(int seconds, int* h, int* m, int* s) {
  if (seconds < 0) seconds = 0;
  *h = seconds >= 3600 ? seconds / 3600 : 0;
  *m = (seconds - *h * 3600) / 60;
  *s = seconds % 60;
}

}  // namespace

// Rate 5 picks the fifth entry, 300 ms, which matches kDefaultPeriodMs; 0 is taken as 1 (3000 ms)
// and 12 as 10 (10 ms). The first clamp also keeps the table index in range.
int PeriodOfRate(int rate) {
  static constexpr int kPeriods[] = {3000, 2000, 1000, 600, 300, 200, 100, 50, 20, 10};
  rate = std::clamp(rate, 1, 10);
  return std::clamp(kPeriods[rate - 1], 10, 4000);
}

DrawingSwitches& GetDrawingSwitches() {
  static DrawingSwitches switches;
  return switches;
}

// The mode is copied once, so a later change of the settings does not reach an object that already
// exists.
RouteHistoryDC::RouteHistoryDC() : DotLineMode(GetSettings().DotLineMode) {}

// The timer belongs to the hidden window and not to this object, so it has to be killed here or it
// would go on ticking after the pane is gone.
RouteHistoryDC::~RouteHistoryDC() {
  StopTimer();
  if (labelFont_ != nullptr) DeleteObject(labelFont_);
}

void RouteHistoryDC::Init(ScreenLink* link) {
  Link = link;
  if (!LargeStopImage.IsValid()) ResourceFile::LoadPngResource(LargeStopImage, kLargeStopImageId);
}

namespace {

// text + " (" + unit + ")", cut to the title length.
std::u16string UnitTitleText(const WCHAR* text, const WCHAR* unit) {
  std::u16string title = text != nullptr ? text : u"";
  title += u" (";
  if (unit != nullptr) title += unit;
  title += u")";
  // The cut applies to the finished title, so an over-long text loses its unit and closing bracket
  // first.
  if (title.size() > static_cast<size_t>(kUnitTitleCharacters)) title.resize(kUnitTitleCharacters);
  return title;
}

}  // namespace

// The titles are rebuilt on every call, but Link is replaced only when both a link and a list are
// present. Clear empties the titles, so this has to run again before they are next shown.
void RouteHistoryDC::InitColumnTitles(ScreenLink* link) {
  UnitTitles[kSpeedTitle] = UnitTitleText(GetText(358), GetSpeedUnitName(CG::Units.speedUnit));
  UnitTitles[kOdometerTitle] = UnitTitleText(GetText(504), GetDistanceUnitName(CG::Units.distanceUnit));
  UnitTitles[kAltitudeTitle] = UnitTitleText(GetText(892), GetDistanceUnitName(CG::Units.altitudeUnit));
  UnitTitles[kDistanceTitle] = UnitTitleText(GetText(502), GetDistanceUnitName(CG::Units.distanceUnit));
  UnitTitles[kTemperatureTitle] = UnitTitleText(GetText(651), GetTemperatureUnitName(CG::Units.temperatureUnit));
  UnitTitles[kBatteryTitle] = UnitTitleText(GetText(574), u"%");
  UnitTitles[kHumidityTitle] = UnitTitleText(GetText(533), u"%");
  if (link == nullptr || List == nullptr) return;
  Link = link;
  List->RebuildTable(UnitTitles);
}

RouteHistoryDownload* RouteHistoryDC::History() const {
  return Link != nullptr ? dynamic_cast<RouteHistoryDownload*>(Link->RouteHistory) : nullptr;
}

// Created at the first label and kept until the destructor, so callers must select it out of their
// device context but not delete it.
HFONT RouteHistoryDC::LabelFont() {
  if (labelFont_ == nullptr) {
    labelFont_ = CreateFontW(12, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             DEFAULT_QUALITY, DEFAULT_PITCH, u"Tahoma");
  }
  return labelFont_;
}

// ---- Playback -------------------------------------------------------------------------------

void RouteHistoryDC::KillRecordedTimer() {
  if (TimerId == 0) return;
  if (!KillTimer(CG::HiddenWindow, TimerId)) LogTimerError(u"RouteHistoryDC::StopTimer");
  // Zero means that no timer is recorded. It is set even when KillTimer fails, so that OnTimer no
  // longer takes ticks with the old id as its own.
  TimerId = 0;
}

void RouteHistoryDC::StopTimer() { KillRecordedTimer(); }

// Any earlier timer is killed first, otherwise its id would be lost while it kept running. Each
// start takes a new id, so a tick of the old timer still waiting in the message queue does not
// match in OnTimer. Outside RH_ANIMATE_ON_MAP the call amounts to a stop of the timer.
void RouteHistoryDC::ResumeAnimation() {
  KillRecordedTimer();
  if (Mode != RH_ANIMATE_ON_MAP) return;
  Animating = true;
  TimerId = CG::NextAnimationTimerId();
  if (SetTimer(CG::HiddenWindow, TimerId, static_cast<UINT>(Period), nullptr) == 0) {
    LogTimerError(u"RouteHistoryDC::ResumeAnimation");
  }
}

void RouteHistoryDC::SetAnimationRate(int rate) {
  Rate = std::clamp(rate, 1, 10);
  Period = PeriodOfRate(Rate);
  // A running playback gets a new timer with the new period and continues from the same position.
  if (Animating) ResumeAnimation();
}

// Switching to the animation mode does not start anything by itself; the timer starts with
// StartAnimation or ResumeAnimation, which test Mode and so must come after this.
void RouteHistoryDC::SetMode(int mode) {
  Mode = mode;
  StopTimer();
  Animating = false;
}

void RouteHistoryDC::Clear() {
  StopTimer();
  Animating = false;
  for (auto& title : UnitTitles) title.clear();
}

void RouteHistoryDC::ApplyTrackBounds() {
  MapScreen* screen = Screen();
  RouteHistoryDownload* history = History();
  if (screen == nullptr) return;
  // The limits start inside out so that the first valid position replaces all four. If no row has
  // one, maxLon stays below minLon and the initial view is used; a single point gives equal limits
  // and still counts as a track. Rows later than the playback time are included.
  double minLon = 360, maxLon = -360, minLat = 90, maxLat = -90;
  if (history != nullptr) {
    T_STAT& stat = history->GetStat();
    for (const RouteHistorySegment& segment : stat.Segments) {
      for (int i = segment.FirstRow; i <= segment.LastRow; ++i) {
        const RouteHistoryRow& row = stat.Rows[i];
        if (!row.HasValidPosition()) continue;
        minLon = std::min(minLon, row.Longitude);
        maxLon = std::max(maxLon, row.Longitude);
        minLat = std::min(minLat, row.Latitude);
        maxLat = std::max(maxLat, row.Latitude);
      }
    }
  }
  if (maxLon >= minLon) {
    screen->ZoomToFitRect(GeoRect{minLon, maxLat, maxLon, minLat}, 8000, 0, kInnerMarginPixels);
  } else {
    screen->ZoomInitialScreen();
  }
}

// Position 0 is the earliest row in time order. The view is fitted to the whole track before the
// first tick, so that playback begins with the route in sight.
void RouteHistoryDC::StartAnimation() {
  RouteHistoryDownload* history = History();
  if (Screen() != nullptr && history != nullptr) {
    history->GetStat().AnimationPosition = 0;
    ApplyTrackBounds();
  }
  ResumeAnimation();
}

void RouteHistoryDC::ZoomToFit() { ApplyTrackBounds(); }

bool RouteHistoryDC::OnTimer(UINT_PTR timerId) {
  // Ticks of other timers are turned away first, so the caller can offer the id elsewhere. With a
  // matching id, false means that the host or its control window is gone, and playback has been
  // stopped.
  if (timerId == 0 || timerId != TimerId) return false;
  IDrovikanEventSource* events = Link != nullptr ? Link->EventSource : nullptr;
  if (events == nullptr || events->GetControlWindow() == nullptr) {
    StopTimer();
    Animating = false;
    return false;
  }
  RouteHistoryDownload* history = History();
  T_STAT* stat = history != nullptr ? &history->GetStat() : nullptr;
  if (stat == nullptr || stat->AnimationPosition >= stat->RowCount) {
    StopTimer();
    Animating = false;
    return true;
  }
  Animating = true;
  MapScreen* screen = Screen();
  bool moved = false;
  // The search goes through Order, so vehicles are mixed by time, and passes over rows without a
  // position or a segment. One tick therefore moves to the next row that can be shown, however
  // many lie between.
  for (int k = stat->AnimationPosition + 1; k < stat->RowCount; ++k) {
    RouteHistoryRow& row = stat->Rows[stat->Order[static_cast<size_t>(k)]];
    if (!row.HasValidPosition()) continue;
    RouteHistorySegment* segment = stat->FindSegment(row.Node);
    if (segment == nullptr) continue;
    segment->CurrentRow = &row;
    // With a single vehicle the map follows it. If the next row falls within 12 pixels of the
    // pane's edge or outside, this tick only recentres the map and returns without advancing: at
    // position 4 with row 5 out of view, the view moves now and position 5 is reached on the next
    // tick.
    if (stat->SegmentCount == 1 && screen != nullptr) {
      const int x = screen->LongitudeToX(row.Longitude);
      const int y = screen->LatitudeToY(row.Latitude);
      const RECT& r = screen->Rect;
      if (x < r.left + kInnerMarginPixels || x > r.right - kInnerMarginPixels || y < r.top + kInnerMarginPixels ||
          y > r.bottom - kInnerMarginPixels) {
        screen->SetView(screen->Zoom, row.Longitude, row.Latitude);
        if (Link->MapPane != nullptr) Link->MapPane->Invalidate();
        return true;
      }
    }
    stat->AnimationPosition = k;
    moved = true;
    break;
  }
  if (!moved) {
    // Past the last positioned row the playback has nothing more to show: it ends here.
    StopTimer();
    Animating = false;
  }
  if (Link->MapPane != nullptr) Link->MapPane->Invalidate();
  // AnimationPosition counts in time order while SelectRow wants a storage index, hence the step
  // through Order. The picked row of the segment is left alone, so the ring stays where the user
  // put it.
  if (stat->AnimationPosition >= 0 && stat->AnimationPosition < stat->RowCount) {
    SelectRow(stat->Order[static_cast<size_t>(stat->AnimationPosition)], false, true);
  }
  return true;
}

// The index is a place in T_STAT::Rows. An index out of range, such as the -1 that SelectPointAt
// passes when nothing was hit, makes the host clear its display and leaves the list selection as
// it was.
void RouteHistoryDC::SelectRow(int index, bool selectInSegment, bool makeVisible) {
  IDrovikanEventSource* events = Link != nullptr ? Link->EventSource : nullptr;
  RouteHistoryDownload* history = History();
  T_STAT* stat = history != nullptr ? &history->GetStat() : nullptr;
  if (stat == nullptr || index < 0 || index >= stat->RowCount) {
    if (events != nullptr) events->FireOnGPSLogMapClickClear();
    return;
  }
  if (List != nullptr && List->SelectListRow(index) && makeVisible && !List->IsListRowFullyVisible(index)) {
    List->ScrollListRowToTop(index);
  }
  RouteHistoryRow& row = stat->Rows[index];
  if (selectInSegment) {
    if (RouteHistorySegment* segment = stat->FindSegment(row.Node)) segment->SelectedRow = &row;
  }
  if (events == nullptr) return;
  int h = 0, m = 0, s = 0;
  SplitDuration(row.SecondsToNext, &h, &m, &s);
  // Copies, so that the pointers given to the host stay good even if its handler causes the rows
  // to be replaced during the call.
  const std::u16string vehicle = row.Vehicle;
  const std::u16string distance = row.DistanceText;
  const std::u16string address = row.Address;
  const SYSTEMTIME& t = row.LocalTime;
  events->FireOnGPSLogMapClick(vehicle.c_str(), h, m, s, row.Speed, distance.c_str(), t.wDay, t.wMonth, t.wYear,
                               t.wHour, t.wMinute, t.wSecond, address.c_str());
}

// ---- Drawing --------------------------------------------------------------------------------

void RouteHistoryDC::Draw(HDC dc, const GeoRect& bounds, const RECT& paneRect) {
  RouteHistoryDownload* history = History();
  if (dc == nullptr || history == nullptr || Screen() == nullptr) return;
  const SavedClip saved(dc);
  const POINT origin = saved.Origin;
  // A clip region is in device coordinates, so the viewport origin is added: a pane at left 0 with
  // an origin of 200 is clipped from 200. SelectClipRgn works on a copy, so the region can be
  // deleted at once.
  if (HRGN pane = CreateRectRgn(paneRect.left + origin.x, paneRect.top + origin.y, paneRect.right + origin.x,
                                paneRect.bottom + origin.y)) {
    SelectClipRgn(dc, pane);
    DeleteObject(pane);
  }

  // The lines go first so that the symbols are painted over them.
  if (DotLineMode == DLM_DOT_LINE || DotLineMode == DLM_LINE) {
    DrawTrackLines(dc, DotLineMode == DLM_DOT_LINE ? kDotLineAlpha : kLineAlpha);
  }
  T_STAT& stat = history->GetStat();
  const SYSTEMTIME limit = stat.GetAnimationTime();
  const bool dots = DotLineMode != DLM_LINE;
  const bool lineMode = DotLineMode == DLM_LINE;
  const bool icon = GetIniSettings().RHAlarmIcons != 0;
  for (RouteHistorySegment& segment : stat.Segments) {
    RouteHistoryRow* vehicleRow = nullptr;
    // Pass 0 draws the moving reports and pass 1 the standing ones, so stop symbols end up on top.
    // Pass 1 also notes the vehicle row before the other tests, which makes it the last positioned
    // row up to the playback time, whether moving or out of view.
    for (int pass = 0; pass < 2; ++pass) {
      for (int i = segment.FirstRow; i <= segment.LastRow; ++i) {
        RouteHistoryRow& row = stat.Rows[i];
        // The first row later than the playback time ends the segment, which relies on a segment's
        // rows being stored in time order. A row at exactly that time is still drawn, since the
        // comparison is strict.
        if (CompareSystemTime(limit, row.UtcTime)) break;
        if (!row.HasValidPosition()) continue;
        if (pass == 1) vehicleRow = &row;
        const bool moving = row.Speed > 0;
        if (&row == segment.CurrentRow || moving != (pass == 0) || !InBounds(row, bounds)) continue;
        DrawPoint(dc, &row, false, dots, lineMode, false, icon, false);
      }
    }
    // The picked row is drawn after the ordinary symbols so that its ring is not covered, and the
    // vehicle marker comes last, above everything of its segment.
    if (segment.SelectedRow != nullptr) DrawPoint(dc, segment.SelectedRow, false, dots, lineMode, false, icon, true);
    if (vehicleRow != nullptr) DrawPoint(dc, vehicleRow, true, dots, lineMode, true, icon, false);
  }
}

void RouteHistoryDC::DrawTrackLines(HDC dc, int alpha) {
  RouteHistoryDownload* history = History();
  MapScreen* screen = Screen();
  if (history == nullptr || screen == nullptr) return;
  T_STAT& stat = history->GetStat();
  const SYSTEMTIME limit = stat.GetAnimationTime();
  GdiPlusCanvas canvas{};
  std::vector<POINT> points;
  for (const RouteHistorySegment& segment : stat.Segments) {
    points.clear();
    try {
      // Room for every row of the segment is taken up front, so push_back below cannot run out of
      // memory; on failure just this vehicle's line is left out.
      points.reserve(static_cast<size_t>(segment.LastRow - segment.FirstRow + 1));
    } catch (const std::bad_alloc&) {
      continue;
    }
    for (int i = segment.FirstRow; i <= segment.LastRow; ++i) {
      const RouteHistoryRow& row = stat.Rows[i];
      if (CompareSystemTime(limit, row.UtcTime)) break;
      if (!row.HasValidPosition()) continue;
      const POINT p{screen->LongitudeToX(row.Longitude), screen->LatitudeToY(row.Latitude)};
      // The distance is measured from the last kept point: of x = 100, 110 and 114 on one height,
      // 110 is dropped and 114 kept. The current row is kept regardless, so the line reaches it.
      // Points outside the view are not filtered out, because a line between two of them may cross
      // it.
      if (points.empty() || std::abs(p.x - points.back().x) > kThinningX ||
          std::abs(p.y - points.back().y) >= kThinningY || &row == segment.CurrentRow) {
        points.push_back(p);
      }
    }
    if (points.size() >= 2) {
      canvas.DrawLines(dc, points.data(), static_cast<int>(points.size()), alpha, 0, 0, 255, 8.0f);
    }
  }
}

void RouteHistoryDC::DrawPoint(HDC dc, RouteHistoryRow* row, bool asVehicle, bool dots, bool lineMode, bool label,
                               bool icon, bool highlight) {
  MapScreen* screen = Screen();
  if (row == nullptr || screen == nullptr) return;
  const int x = screen->LongitudeToX(row->Longitude);
  const int y = screen->LatitudeToY(row->Latitude);
  row->ScreenX = static_cast<std::int16_t>(x);
  row->ScreenY = static_cast<std::int16_t>(y);
  const GlobalImageSet* images = CG::GetGlobalImageSet();
  if (asVehicle) {
    VehicleMarkerInput in;
    in.HeadingAllowed = true;
    in.Speed = row->Speed;
    in.Course = row->Course;
    in.StatusIcons = icon;
    in.Zoom = screen->Zoom;
    in.ZoomLevelCount = screen->GetZoomLevelCount();
    VehicleMarker marker;
    BuildAndPlace(marker, dc, in, 0, false, x, y, false, false);
  } else if (images != nullptr) {
    if (dots && row->Speed > 0) {
      // Without a usable course, or zoomed out below level 11, a plain dot stands for the arrow.
      if (row->Course <= 0 || screen->Zoom < kArrowZoom) {
        images->RouteHistoryDot.DrawTransparent(dc, x - 3, y - 3);
      } else if (row->Course > 360) {
        images->RouteHistoryDot.DrawTransparent(dc, x - 5, y - 5);
      } else {
        // Rounds to the nearest ten degrees: 87 becomes 90 and picks image 9. Courses 1 to 4 round
        // to 0, which is turned into 360, so north is image 36 and index 0 is not used.
        int heading = (row->Course / 10 + (row->Course % 10 >= 5 ? 1 : 0)) * 10;
        if (heading == 0) heading = 360;
        images->RouteHistoryHeading[static_cast<size_t>(heading / 10)].DrawTransparent(dc, x - 17, y - 17);
      }
    } else if ((dots || lineMode) && row->Speed <= 0) {
      if (GetDrawingSwitches().LargeIcon && LargeStopImage.IsValid()) {
        LargeStopImage.Draw(dc, x - 6, y - 6);
      } else {
        images->RouteHistoryPoint.Draw(dc, x - 3, y - 3);
      }
    }
  }
  if (label) {
    std::u16string text = u" ";
    const bool cut = row->Vehicle.size() > static_cast<size_t>(kLabelCharacters);
    text += row->Vehicle.substr(0, kLabelCharacters);
    if (!row->Vehicle.empty() && !cut) text += u" ";
    // The box only fixes the centre below the marker; DT_NOCLIP lets a name wider than its 20
    // pixels run out on both sides.
    RECT box{x - 10, y + 15, x + 10, y + 25};
    HGDIOBJ oldFont = SelectObject(dc, LabelFont());
    const COLORREF oldText = SetTextColor(dc, RGB(255, 0, 0));
    const COLORREF oldBack = SetBkColor(dc, RGB(255, 255, 255));
    const int oldMode = SetBkMode(dc, OPAQUE);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
    SetBkMode(dc, oldMode);
    SetBkColor(dc, oldBack);
    SetTextColor(dc, oldText);
    SelectObject(dc, oldFont);
  }
  if (icon && !asVehicle) {
    const PacketTypeRow* type = PacketTypeTable::GetRow(row->PacketType);
    // Only packet types whose Information is 0 get a picture beside the symbol, and the vehicle
    // marker gets none here because it receives the icon flag itself.
    if (type != nullptr && type->Information == 0) {
      if (const CxImage* picture = GetPacketTypeIcon(row->PacketType, row->Speed, true, row->IdlingSeconds, row->Value)) {
        const long w = picture->GetWidth();
        const long h = picture->GetHeight();
        picture->Draw(dc, x + w - 9, y - h - 3);
      }
    }
  }
  if (highlight && images != nullptr && images->RouteHistoryHighlight.IsValid()) {
    const long w = images->RouteHistoryHighlight.GetWidth();
    const long h = images->RouteHistoryHighlight.GetHeight();
    images->RouteHistoryHighlight.Draw(dc, x - w / 2, y - h / 2);
  }
}

int RouteHistoryDC::HitTestPoints(int x, int y, int r, RouteHistoryRow** out, int maximum, const MapScreen& screen) {
  RouteHistoryDownload* history = History();
  if (out == nullptr || maximum <= 0 || history == nullptr) return 0;
  T_STAT& stat = history->GetStat();
  const SYSTEMTIME limit = stat.GetAnimationTime();
  int found = 0;
  for (const RouteHistorySegment& segment : stat.Segments) {
    for (int i = segment.FirstRow; i <= segment.LastRow; ++i) {
      RouteHistoryRow& row = stat.Rows[i];
      if (CompareSystemTime(limit, row.UtcTime)) break;
      if (!row.HasValidPosition()) continue;
      const int px = screen.LongitudeToX(row.Longitude);
      const int py = screen.LatitudeToY(row.Latitude);
      // The test is a square with open edges: r = 5 accepts offsets from -4 to 4. The pointers
      // written to out lead into the history's rows and are good until those are cleared or
      // reloaded.
      if (std::abs(px - x) < r && std::abs(py - y) < r) {
        out[found++] = &row;
        if (found >= maximum) return found;
      }
    }
  }
  return found;
}

void RouteHistoryDC::SelectPointAt(int x, int y) {
  RouteHistoryDownload* history = History();
  MapScreen* screen = Screen();
  if (history == nullptr || screen == nullptr) return;
  T_STAT& stat = history->GetStat();
  const SYSTEMTIME limit = stat.AnimationPosition >= 0 && stat.AnimationPosition < stat.RowCount
                               ? stat.Rows[stat.Order[static_cast<size_t>(stat.AnimationPosition)]].UtcTime
                               : Year2100();
  // The nearest report within the pick distance over all vehicles wins (ties: the earliest walked).
  int best = -1;
  long long bestDistance = 0;
  for (const RouteHistorySegment& segment : stat.Segments) {
    for (int i = segment.FirstRow; i <= segment.LastRow; ++i) {
      RouteHistoryRow& row = stat.Rows[i];
      if (CompareSystemTime(limit, row.UtcTime)) break;
      const int px = screen->LongitudeToX(row.Longitude);
      const int py = screen->LatitudeToY(row.Latitude);
      row.ScreenX = static_cast<std::int16_t>(px);
      row.ScreenY = static_cast<std::int16_t>(py);
      const int dx = std::abs(px - x);
      const int dy = std::abs(py - y);
      if (dx >= kPickPixels || dy >= kPickPixels) continue;
      // Squared pixels are enough to compare: offsets 3 and 4 give 25. The strict comparison below
      // is what lets the earlier row win a tie.
      const long long distance = static_cast<long long>(dx) * dx + static_cast<long long>(dy) * dy;
      if (best < 0 || distance < bestDistance) {
        best = i;
        bestDistance = distance;
      }
    }
  }
  SelectRow(best, true, true);
}

void RouteHistoryDC::BuildTrackSegmentsText(std::string& buffer) const {
  RouteHistoryDownload* history = History();
  if (history == nullptr || history->GetStat().SegmentCount != 1) return;
  const RouteHistoryRow* previous = nullptr;
  for (int i = 0; i < history->GetRowCount(); ++i) {
    const RouteHistoryRow* row = history->GetRow(i);
    if (!row->HasValidPosition()) continue;
    if (previous != nullptr) {
      const std::string pair = "," + FixedSixDecimals(previous->Longitude) + "," + FixedSixDecimals(previous->Latitude) +
                               "," + FixedSixDecimals(row->Longitude) + "," + FixedSixDecimals(row->Latitude);
      // Positions P1, P2, P3 give the pairs P1-P2 and P2-P3, appended to what the buffer already
      // holds. A pair that is too long is left out whole, so the text never ends in half a number.
      if (pair.size() <= kMaxTrackSegmentChars) buffer += pair;
    }
    previous = row;
  }
}

}  // namespace RouteHistory
