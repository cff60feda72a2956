// The vehicle layer of a map pane: the selected vehicles as clusters on a 90-pixel grid aligned
// to world pixels, or one by one with trail, marker and label, and the link lines.
#include <algorithm>
#include <new>
#include <string>

#include "core/gdipluscanvas.h"
#include "core/globalimageset.h"
#include "core/inisettings.h"
#include "core/textbuilder.h"
#include "core/uifonts.h"
#include "map/mapscreen.h"
#include "session/vehicletables.h"
#include "vehicledata/node.h"
#include "vehicledata/packettypeenum.h"
#include "vehicles/vehicledrawsettings.h"
#include "vehicles/vehiclelabel.h"
#include "vehicles/vehiclemarker.h"
#include "vehicles/vehiclesonmap.h"

namespace {

// Serves both as the cell edge and as the margin around the pane within which a vehicle still
// counts as in view when clustering.
constexpr int kCell = 90;
// Lets a vehicle just outside the bounds still be drawn, since its marker or label may reach into
// the view.
constexpr double kViewSlackDegrees = 0.02;
constexpr int kTrailMinZoom = 10;  // trails above this zoom
constexpr int kTrailStepPixels = 16;
constexpr int kLabelOffset = 27;
constexpr int kLabelLineHeight = 12;
constexpr COLORREF kLabelColour = 0x0000FF;

// Borrowed, not owned: the caller's vector must stay alive while it is set here. Null means that
// no links are drawn.
const std::vector<VehicleLinkGroup>* g_links = nullptr;

NodeTable& Nodes() { return GetVehicleTables().Nodes; }

// One missing coordinate is enough to make the position unusable.
bool HasPosition(const CPLOG& r) { return r.Longitude != kNoValueReal && r.Latitude != kNoValueReal; }

// The picture and half size of a cluster of n vehicles, by pass; null when n is not of the pass.
const CxImage* ClusterPicture(int pass, int n, int* half) {
  const GlobalImageSet* set = CG::GetGlobalImageSet();
  if (set == nullptr) return nullptr;
  // The ranges of the three passes do not overlap, so a cell gets its picture in one pass at most:
  // 22 vehicles in pass 0, 21 in pass 1, 11 in pass 2. Counts of 0 and 1 match none of them, and
  // *half is then left untouched.
  if (pass == 0 && n >= 22) {
    *half = 36;
    return &set->ClusterLarge;
  }
  if (pass == 1 && n >= 12 && n <= 21) {
    *half = 30;
    return &set->ClusterMedium;
  }
  if (pass == 2 && n >= 2 && n <= 11) {
    *half = 24;
    return &set->ClusterSmall;
  }
  return nullptr;
}

// Fetches into the processor's caches the parts of a record that the selection test and the
// preparing of its marker and label read, spread over the record's many cache lines, a few
// records ahead of the loop that reads them; reads nothing. The texts' own characters are
// fetched by PrefetchRecordTexts, once the record's lines have arrived.
void PrefetchRecordFields(const CNode& node) {
  const CPLOG& r = node.State.LatestReport;
  for (const void* field : {static_cast<const void*>(&node.DisplayName), static_cast<const void*>(&node.ImageName),
                            static_cast<const void*>(&node.IconName), static_cast<const void*>(&node.BackgroundColour),
                            static_cast<const void*>(&r.PacketType), static_cast<const void*>(&r.StatusCode),
                            static_cast<const void*>(&r.Longitude), static_cast<const void*>(&r.Latitude),
                            static_cast<const void*>(&r.Speed), static_cast<const void*>(&r.IdlingSeconds),
                            static_cast<const void*>(&r.ReceiveTime),
                            static_cast<const void*>(&node.State.NewestStored),
                            static_cast<const void*>(&node.State.PerType[PKT_LOCATION_NULL]),
                            static_cast<const void*>(&node.State.Emergency),
                            static_cast<const void*>(&node.State.ChargePercent),
                            static_cast<const void*>(&node.Attributes)}) {
    __builtin_prefetch(field);
  }
}

// Fetches the characters of the texts the marker and the title line read.
void PrefetchRecordTexts(const CNode& node) {
  __builtin_prefetch(node.DisplayName.data());
  // Makes the same choice between icon name and image name as VehicleMarkerInputOf, so the text
  // fetched is the one that will be read.
  __builtin_prefetch(node.IconName.empty() ? node.ImageName.data() : node.IconName.data());
}

// x mod 90 in 0..89, also for negative world pixels.
int FloorMod(int value, int m) { return ((value % m) + m) % m; }

}  // namespace

// Walks the ring from the newest position back to the oldest and thins it out in screen pixels.
// The array must have room for kPositionRingSize points; the result says how many were filled,
// possibly 0.
int CollectTrailPoints(const CNode& node, const MapScreen& map, POINT* points) {
  int kept = 0;
  for (int k = 0; k < kPositionRingSize; ++k) {
    // Adding the ring size keeps the index from going negative: with the newest at index 0, k = 1
    // gives the last slot.
    const NodePosition& p = node.Ring[(node.NewestRingIndex - k + kPositionRingSize) % kPositionRingSize];
    // A slot at exactly 0, 0 is treated as empty and skipped.
    if (p.Longitude == 0 && p.Latitude == 0) continue;
    const POINT point{map.LongitudeToX(p.Longitude), map.LatitudeToY(p.Latitude)};
    // The distance is taken from the last kept point, not from the last one read, so slow movement
    // still adds up. After a point kept at x = 100, one at 110 is dropped and one at 117 is kept,
    // as 17 exceeds 16.
    if (kept == 0 || std::abs(point.x - points[kept - 1].x) > kTrailStepPixels ||
        std::abs(point.y - points[kept - 1].y) > kTrailStepPixels) {
      points[kept++] = point;
    }
  }
  return kept;
}

// One shared instance, created at the first call. Callers get a reference to it, so a change shows
// at the next draw.
VehicleDrawSettings& GetVehicleDrawSettings() {
  static VehicleDrawSettings settings;
  return settings;
}

// Stores the pointer without copying the groups.
void SetVehicleLinkGroups(const std::vector<VehicleLinkGroup>* groups) { g_links = groups; }
const std::vector<VehicleLinkGroup>* GetVehicleLinkGroups() { return g_links; }

int VehiclesOnMap::Draw(HDC dc, const GeoRect& bounds) {
  const MapScreen* map = Screen();
  return Draw(dc, map != nullptr ? map->Rect : RECT{0, 0, 0, 0}, bounds);
}

// Returns the number of vehicles that pass the selection, including those outside the view. The
// pane rectangle matters to the clustered branch, the geographic bounds to the other.
int VehiclesOnMap::Draw(HDC dc, const RECT& pane, const GeoRect& bounds) {
  NodeTable& nodes = Nodes();
  if (nodes.Count() == 0) {
    // With no vehicles, zero is posted just when it is forced or when the last posted count was
    // something else.
    if (forcePost_ || lastPostedCount_ != 0) PostShownCount(0);
    return 0;
  }
  MapScreen* map = Screen();
  if (map == nullptr || dc == nullptr) return 0;
  // The flags are held per vehicle, so a changed table size calls for a reset before the loops
  // below set them.
  if (static_cast<int>(visible_.size()) != nodes.Count()) ResetVisibleFlags();

  // Everything selected from here on is undone by the RestoreDC at the end. The bold font also
  // serves as the font of the label title lines, which DrawPrepared writes with whatever font the
  // DC holds.
  const int saved = SaveDC(dc);
  SelectObject(dc, CG::FontBold);
  SetTextAlign(dc, TA_CENTER | TA_BASELINE);
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, 0xFFFFFF);
  SetTextColor(dc, kLabelColour);

  int count = 0;
  const VehicleDrawSettings& settings = GetVehicleDrawSettings();
  // The start zoom itself still clusters. Link lines belong to the other branch and are not drawn
  // here.
  if (settings.Clustering && map->Zoom <= settings.ClusterStartZoom) {
    ClusterGrid grid;
    if (BuildClusterGrid(map->XToLongitude(pane.left), map->YToLatitude(pane.top), map->Zoom, pane, &grid)) {
      const int right = grid.Left + kCell * grid.Columns;
      const int bottom = grid.Top + kCell * grid.Rows;
      for (int i = 0; i < nodes.Count(); ++i) {
        if (!IsNodeShown(-1, i, nullptr, nullptr)) {
          SetVisible(i, false);
          continue;
        }
        ++count;
        const CPLOG& r = nodes.Get(i)->State.LatestReport;
        const int x = map->LongitudeToX(r.Longitude);
        const int y = map->LatitudeToY(r.Latitude);
        // The margin of one cell lets vehicles just outside the pane count towards clusters at its
        // edge, so a cluster does not change its number as its members slide out of view.
        const bool inView = x > pane.left - kCell && x < pane.right + kCell && y > pane.top - kCell &&
                            y < pane.bottom + kCell;
        SetVisible(i, inView);
        if (!inView || x < grid.Left || x >= right || y < grid.Top || y >= bottom) continue;
        // The division comes first and cuts to a whole row. With 12 columns, 200 pixels down and
        // 100 across give row 2 and column 1, so index 2 * 12 + 1 = 25.
        ClusterCell& cell = grid.Cells[static_cast<std::size_t>((y - grid.Top) / kCell * grid.Columns +
                                                                (x - grid.Left) / kCell)];
        ++cell.Count;
        cell.SumX += x;
        cell.SumY += y;
        // Used when the cell ends up with a single vehicle, which is then this one.
        cell.LastNode = i;
      }
      // Large clusters go first and single vehicles last, so the smaller items lie on top where
      // they overlap.
      for (int pass = 0; pass < 4; ++pass) DrawClusterPass(dc, grid, pass);
    }
  } else {
    // First every record is read (selection, marker, label), then everything is drawn in the
    // same order as one by one.
    frameVehicles_.clear();
    frameLabels_.clear();
    const int zoomLevelCount = map->GetZoomLevelCount();
    std::size_t drawn = 0;  // vehicles of frameVehicles_ already drawn
    // Records this far ahead are fetched while this one is read, their texts half as far.
    constexpr int kRecordsAhead = 8;
    for (int i = 0; i < nodes.Count(); ++i) {
      // The index checks keep the look-ahead inside the table for the last records.
      if (i + kRecordsAhead < nodes.Count()) PrefetchRecordFields(*nodes.Get(i + kRecordsAhead));
      if (i + kRecordsAhead / 2 < nodes.Count()) PrefetchRecordTexts(*nodes.Get(i + kRecordsAhead / 2));
      bool a = false, b = false;
      if (!IsNodeShown(-1, i, &a, &b)) {
        SetVisible(i, false);
        continue;
      }
      ++count;
      const CPLOG& r = nodes.Get(i)->State.LatestReport;
      const bool inView = r.Latitude >= bounds.south - kViewSlackDegrees && r.Latitude <= bounds.north + kViewSlackDegrees &&
                          r.Longitude >= bounds.west - kViewSlackDegrees && r.Longitude <= bounds.east + kViewSlackDegrees;
      SetVisible(i, inView);
      if (!inView) continue;
      try {
        PreparedVehicle vehicle;
        // The label text goes into the shared frameLabels_, and the vehicle keeps its offset
        // there.
        if (PrepareVehicle(i, a, b, 0, zoomLevelCount, &vehicle, &frameLabels_)) frameVehicles_.push_back(vehicle);
      } catch (const std::bad_alloc&) {
        // No room to hold the frame: what is held is drawn, and this vehicle one by one.
        DrawHeldVehicles(dc, &drawn);
        // Drawing the held vehicles first keeps the table order. They advance drawn, so later
        // calls do not draw them again.
        DrawVehicle(dc, i, a, b, 0);
      }
    }
    // Must come before the links, so that the lines and their vehicles lie over the rest.
    DrawHeldVehicles(dc, &drawn);
    DrawLinks(dc);
  }
  RestoreDC(dc, saved);
  PostShownCount(count);
  return count;
}

// Ties the cells to world pixels instead of the pane corner, so that panning does not regroup the
// vehicles. Returns false, with no cells, when memory for them runs out.
bool VehiclesOnMap::BuildClusterGrid(double west, double north, int zoom, const RECT& view, ClusterGrid* grid) {
  // The four extra cells cover the shift to the left and the margin on both sides. For a pane 800
  // wide whose left edge is at world pixel 1000, the offset is 10, the grid starts at -100
  // relative to the pane, and 8 + 4 = 12 columns reach to 980, past the 890 that the margin needs.
  const int columns = (view.right - view.left) / kCell + 4;
  const int rows = (view.bottom - view.top) / kCell + 4;
  std::int32_t worldX = 0, worldY = 0;
  LonLatToWorldPixel(&worldX, &worldY, west, north, zoom, 1.0);
  const int gridLeft = view.left - FloorMod(worldX, kCell);
  const int gridTop = view.top - FloorMod(worldY, kCell);
  grid->Left = gridLeft - kCell;
  grid->Top = gridTop - kCell;
  grid->Columns = columns;
  grid->Rows = rows;
  try {
    grid->Cells.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), ClusterCell{});
  } catch (const std::bad_alloc&) {
    grid->Cells.clear();
    return false;
  }
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      ClusterCell& cell = grid->Cells[static_cast<std::size_t>(r * columns + c)];
      cell.Left = grid->Left + kCell * c;
      cell.Top = grid->Top + kCell * r;
    }
  }
  return true;
}

void VehiclesOnMap::DrawClusterPass(HDC dc, const ClusterGrid& grid, int pass) {
  // Algorithm 1 places the picture in the middle of the cell; any other value places it at the
  // mean position of the vehicles.
  const bool atCentre = GetVehicleDrawSettings().ClusterAlgorithm == 1;
  for (const ClusterCell& cell : grid.Cells) {
    if (pass == 3) {
      if (cell.Count != 1) continue;
      bool a = false, b = false;
      // Called again for the two flags that DrawVehicle needs. The result can be ignored, as the
      // cells hold just vehicles that passed this test.
      IsNodeShown(-1, cell.LastNode, &a, &b);
      DrawVehicle(dc, cell.LastNode, a, b, 0);
      continue;
    }
    int half = 0;
    const CxImage* picture = ClusterPicture(pass, cell.Count, &half);
    if (picture == nullptr) continue;
    // The count is at least 2 here, since ClusterPicture returned a picture, so the division
    // cannot be by zero. Vehicles at x = 100, 110 and 130 give 340 / 3 = 113.
    const int cx = atCentre ? cell.Left + kCell / 2 : cell.SumX / cell.Count;
    const int cy = atCentre ? cell.Top + kCell / 2 : cell.SumY / cell.Count;
    picture->Draw(dc, cx - half, cy - half);
    // The title font and white text must not outlast this cluster: single vehicles drawn later
    // take their title font from the DC.
    const int saved = SaveDC(dc);
    SelectObject(dc, CG::FontTitle);
    SetTextAlign(dc, TA_CENTER | TA_BASELINE);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, 0xFFFFFF);
    WCHAR text[16] = {};
    const int length = IntegerToText(text, 16, cell.Count, 10);
    RECT box{cx, cy + 5, cx + 200, cy + 305};
    DrawTextW(dc, text, length, &box, DT_NOPREFIX | DT_NOCLIP);
    RestoreDC(dc, saved);
  }
}

// Fills what follows from the record and the arguments. PrepareVehicle adds the heading, status
// icon and size settings afterwards.
VehicleMarkerInput VehicleMarkerInputOf(const CNode& node, bool a, bool b, int zoom, int zoomLevelCount) {
  const CPLOG& r = node.State.LatestReport;
  VehicleMarkerInput in;
  in.ShortAge = a;
  in.LongAge = b;
  in.Speed = r.Speed;
  // A vehicle whose latest report is the ignition being turned off counts as not idling, whatever
  // the report says.
  in.IdlingSeconds = r.PacketType == PKT_IGNITION_TURNED_OFF ? 0 : r.IdlingSeconds;
  in.IgnitionOn = node.IsIgnitionOn();
  in.Course = r.Course;
  in.Channel = r.StatusCode;
  in.BatteryCharge = node.State.ChargePercent;
  in.Emergency = node.State.Emergency != 0;
  in.IdlingOverLimit = node.IsIdlingOverLimit();
  // The icon name, else the image name of the vehicle's definition (a set's or a built-in icon's).
  in.IconName = !node.IconName.empty() ? node.IconName.c_str() : node.ImageName.c_str();
  in.NewestStored = node.State.NewestStored;
  in.Zoom = zoom;
  in.ZoomLevelCount = zoomLevelCount;
  return in;
}

// Prepares and draws one vehicle at once with a label string of its own, for single vehicles in
// the grid, link members and the case where the frame cannot be held.
void VehiclesOnMap::DrawVehicle(HDC dc, int i, bool a, bool b, int size) {
  const MapScreen* map = Screen();
  if (map == nullptr) return;
  std::u16string labelTexts;
  PreparedVehicle vehicle;
  try {
    if (!PrepareVehicle(i, a, b, size, map->GetZoomLevelCount(), &vehicle, &labelTexts)) return;
  } catch (const std::bad_alloc&) {
    vehicle.LabelLength = 0;  // the marker without its label
    // Node is set early in PrepareVehicle, so a negative value means that there is nothing to
    // draw.
    if (vehicle.Node < 0) return;
  }
  DrawPrepared(dc, vehicle, labelTexts.c_str());
}

// Gathers what drawing needs except the trail, which DrawPrepared reads from the node. Returns
// false, leaving *out untouched, when the node, the map or the position is missing.
bool VehiclesOnMap::PrepareVehicle(int i, bool a, bool b, int size, int zoomLevelCount, PreparedVehicle* out,
                                   std::u16string* labelTexts) const {
  const CNode* node = Nodes().Get(i);
  const MapScreen* map = Screen();
  if (node == nullptr || map == nullptr) return false;
  const CPLOG& r = node->State.LatestReport;
  if (!HasPosition(r)) return false;
  const int zoom = map->Zoom;
  const IniSettings& ini = GetIniSettings();
  out->Node = i;
  out->X = map->LongitudeToX(r.Longitude);
  out->Y = map->LatitudeToY(r.Latitude);
  VehicleMarkerInput in = VehicleMarkerInputOf(*node, a, b, zoom, zoomLevelCount);
  in.HeadingAllowed = zoom > 0;
  in.StatusIcons = ini.MapAlarmIcons != 0;
  in.RequestedSize = size;
  in.Large = zoom > kTrailMinZoom;
  out->HasMarker = out->Marker.Build(in);
  out->Highlight = node->BackgroundColour;
  out->NoGps = node->State.HasLocationNullReport();

  VehicleLabel label;
  BuildVehicleLabel(*node, ini.MapLabelColumns, &label);
  const std::size_t length = std::char_traits<WCHAR>::length(label.Text);
  if (length > 0) {
    // An offset rather than a pointer, because the string may move as it grows. A first label of 4
    // characters starts at 0 and, with its terminator, puts the next at 5.
    out->LabelStart = labelTexts->size();
    // The terminator is needed because DrawTextW is later called with length -1. LabelLength is
    // set after this line, so a failed append does not leave a length without text.
    labelTexts->append(label.Text, length).push_back(0);
    out->LabelLength = length;
    out->LabelTitleLength = label.TitleLength;
  }
  return true;
}

// labelTexts must be the string that the vehicle's LabelStart was measured in. The trail is drawn
// first, so the marker and label lie over it.
void VehiclesOnMap::DrawPrepared(HDC dc, const PreparedVehicle& vehicle, const WCHAR* labelTexts) const {
  const CNode* node = Nodes().Get(vehicle.Node);
  const MapScreen* map = Screen();
  if (node == nullptr || map == nullptr) return;
  const int zoom = map->Zoom;
  const int x = vehicle.X;
  const int y = vehicle.Y;

  if (GetIniSettings().MapShowTrace != 0 && zoom > kTrailMinZoom) {
    POINT points[kPositionRingSize];
    const int kept = CollectTrailPoints(*node, *map, points);
    if (kept >= 2) {
      GdiPlusCanvas canvas{};
      canvas.DrawCurve(dc, points, kept, 150, 0, 0, 255, 8.0f);
    }
  }

  if (vehicle.HasMarker) vehicle.Marker.Draw(dc, vehicle.Highlight, zoom > kTrailMinZoom, x, y, true, vehicle.NoGps);

  if (vehicle.LabelLength == 0) return;
  const WCHAR* text = labelTexts + vehicle.LabelStart;
  const COLORREF oldColour = SetTextColor(dc, kLabelColour);
  const UINT oldAlign = SetTextAlign(dc, TA_CENTER | TA_BASELINE);
  // A negative title length means that there is no title line, and the whole text is written in
  // the normal font.
  if (vehicle.LabelTitleLength >= 0) {
    ExtTextOutW(dc, x, y + kLabelOffset, 0, nullptr, text, static_cast<UINT>(vehicle.LabelTitleLength), nullptr);
    const WCHAR* rest = text + vehicle.LabelTitleLength;
    // Skips the line break after the title, as the rest gets its own position. For "AB12\r\nIdle"
    // with title length 4, the title goes at y + 27 and "Idle" at y + 39. Reading rest[1] stays
    // inside the text, since a '\r' is followed at least by the terminator.
    if (rest[0] == u'\r' && rest[1] == u'\n') rest += 2;
    if (rest[0] != 0) {
      const HGDIOBJ oldFont = SelectObject(dc, CG::FontNormal);
      RECT box{x, y + kLabelOffset + kLabelLineHeight, x + 200, y + kLabelOffset + kLabelLineHeight + 300};
      DrawTextW(dc, rest, -1, &box, DT_NOPREFIX | DT_NOCLIP);
      SelectObject(dc, oldFont);
    }
  } else {
    const HGDIOBJ oldFont = SelectObject(dc, CG::FontNormal);
    RECT box{x, y + kLabelOffset, x + 200, y + kLabelOffset + 300};
    DrawTextW(dc, text, -1, &box, DT_NOPREFIX | DT_NOCLIP);
    SelectObject(dc, oldFont);
  }
  SetTextAlign(dc, oldAlign);
  SetTextColor(dc, oldColour);
}

// Draws from *drawn to the end and leaves *drawn there, so it can be called again after more
// vehicles are added. The text pointer is taken anew at each call because frameLabels_ may have
// moved in between.
void VehiclesOnMap::DrawHeldVehicles(HDC dc, std::size_t* drawn) const {
  // Far enough ahead for the fetches to arrive, near enough for them to stay; a title line's
  // fetch is done two calls later.
  constexpr std::size_t kPrefetchAhead = 3;
  constexpr std::size_t kTitleAhead = kPrefetchAhead + 2;
  constexpr std::size_t kHeldAhead = kTitleAhead + 3;  // the prepared vehicles themselves
  const WCHAR* labels = frameLabels_.c_str();
  for (; *drawn < frameVehicles_.size(); ++*drawn) {
    // The distances are staggered so that a vehicle's own data is fetched before its title and
    // marker are looked up: while 10 is drawn, 18 is fetched, then the marker of 13 and the title
    // of 15.
    if (*drawn + kHeldAhead < frameVehicles_.size()) {
      const auto* held = reinterpret_cast<const char*>(&frameVehicles_[*drawn + kHeldAhead]);
      for (std::size_t i = 0; i < sizeof(PreparedVehicle); i += 64) __builtin_prefetch(held + i);
    }
    if (*drawn + kPrefetchAhead < frameVehicles_.size()) {
      PrefetchMarker(dc, frameVehicles_[*drawn + kPrefetchAhead]);
    }
    if (*drawn + kTitleAhead < frameVehicles_.size()) PrefetchTitle(dc, frameVehicles_[*drawn + kTitleAhead], labels);
    DrawPrepared(dc, frameVehicles_[*drawn], labels);
  }
}

void VehiclesOnMap::PrefetchMarker(HDC dc, const PreparedVehicle& vehicle) const {
  if (vehicle.HasMarker) vehicle.Marker.Prefetch(dc, vehicle.X, vehicle.Y);
}

void VehiclesOnMap::PrefetchTitle(HDC dc, const PreparedVehicle& vehicle, const WCHAR* labelTexts) const {
  // The title is written in the frame's font, alignment and background, which the DC has now.
  if (vehicle.LabelLength > 0 && vehicle.LabelTitleLength > 0) {
    PrefetchTextLine(dc, vehicle.X, vehicle.Y + kLabelOffset, labelTexts + vehicle.LabelStart,
                     vehicle.LabelTitleLength);
  }
}

void VehiclesOnMap::DrawLinks(HDC dc) {
  const std::vector<VehicleLinkGroup>* groups = g_links;
  MapScreen* map = Screen();
  if (groups == nullptr || map == nullptr) return;
  NodeTable& nodes = Nodes();
  for (const VehicleLinkGroup& group : *groups) {
    bool a = false, b = false, any = false;
    // One shown member is enough to draw the whole group. The search stops there, and that
    // member's a and b are used for all four vehicles below.
    for (int m = 0; m < 4 && !any; ++m) any = IsNodeShown(-1, group.Nodes[m], &a, &b);
    if (!any) continue;
    const HPEN pen = CreatePen(PS_SOLID, 2, group.Colour);
    const HGDIOBJ oldPen = SelectObject(dc, pen);
    for (int m = 0; m < 3; ++m) {
      const CNode* from = nodes.Get(group.Nodes[m]);
      const CNode* to = nodes.Get(group.Nodes[m + 1]);
      if (from == nullptr || to == nullptr) continue;
      const CPLOG& p = from->State.LatestReport;
      const CPLOG& q = to->State.LatestReport;
      // A missing position drops the segments that touch it; the group's other segments are still
      // drawn.
      if (!HasPosition(p) || !HasPosition(q)) continue;
      MoveToEx(dc, map->LongitudeToX(p.Longitude), map->LatitudeToY(p.Latitude), nullptr);
      LineTo(dc, map->LongitudeToX(q.Longitude), map->LatitudeToY(q.Latitude));
    }
    // The vehicles come after the lines so that their markers cover the line ends. Members that
    // the selection hides are drawn and flagged visible too.
    for (int m = 0; m < 4; ++m) {
      if (!nodes.IsValid(group.Nodes[m])) continue;
      DrawVehicle(dc, group.Nodes[m], a, b, 0);
      SetVisible(group.Nodes[m], true);
    }
    // The pen has to be out of the DC before it is deleted.
    SelectObject(dc, oldPen);
    DeleteObject(pen);
  }
}
