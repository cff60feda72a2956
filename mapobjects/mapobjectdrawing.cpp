// Drawing of the store's map objects into a map pane, and the hit tests under the pointer.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/inisettings.h"
#include "core/texttable.h"
#include "core/units.h"
#include "map/mapscreen.h"
#include "map/useroptions.h"
#include "mapobjects/mapobjectimagelist.h"
#include "mapobjects/mapobjectstore.h"
#include "mapobjects/polygonpoints.h"
#include "session/vehicletables.h"
#include "vehicledata/packettypeenum.h"
#include "vehicledata/packettypes.h"

namespace MapObjects {

namespace {

// The map-label columns that add lines to an object's label (values of the COLUMN enumeration).
enum LabelColumn : int {
  kColTemperature1 = 34,      // sensors 2 to 4 follow
  kColTemperature1Date = 38,  // sensors 2 to 4 follow
  kColHumidity = 44,
  kColHumidityDate = 45,
  kColDoor1 = 46,             // sensors 2 to 4 follow
  kColDoor1Date = 50,         // sensors 2 to 4 follow
  kColLiquidPercent = 67,
  kColLiquidLitre = 68,
  kColLiquidDate = 69,
};
// Both sensor loops add 0 to 3 to a first column, so this must match the column blocks above. With
// a fifth sensor, 34 + 4 would read column 38, which is the date column of sensor 1.
constexpr int kLabelSensors = 4;
// Reports from this local year or earlier count as undated; 2002 is the first year whose date is
// shown.
constexpr int kLastNoDateYear = 2001;

// The column is used directly as an index, so callers must pass a value that lies within
// MapLabelColumns.
bool ShowsColumn(int column) { return GetIniSettings().MapLabelColumns[static_cast<std::size_t>(column)] != 0; }

// Appends pieces while they fit; once one does not, nothing more is added.
class LabelText {
 public:
  // A piece goes in whole or not at all, and one unit of kLabelCapacity stays free for the
  // terminating zero. Since full_ stays set, a shorter later piece cannot slip in behind a gap.
  void Add(const std::u16string& piece) {
    if (full_) return;
    if (text_.size() + piece.size() > kLabelCapacity - 1) {
      full_ = true;
      return;
    }
    text_ += piece;
  }
  // A line of its own: preceded by CR LF unless the text is still empty.
  void Line(const WCHAR* line) {
    // A null or empty line adds no line break either, so absent values leave no blank rows.
    if (line == nullptr || line[0] == 0) return;
    if (!text_.empty()) Add(u"\r\n");
    Add(line);
  }
  void Line(const std::u16string& line) { Line(line.c_str()); }
  std::u16string Take() { return std::move(text_); }

 private:
  std::u16string text_;
  bool full_ = false;
};

// The date has its own column setting and does not depend on the value's line, so a date can
// appear without its value.
void AddDateLine(LabelText& label, const CPLOG* report, int column) {
  if (report != nullptr && ShowsColumn(column) && report->LocalDateTime.wYear > kLastNoDateYear) {
    label.Line(report->DisplayTimeText);
  }
}

// The order of the blocks is the order in the label. It also decides what is lost when the label
// is full: the liquid lines come last and go first.
void AddVehicleLines(LabelText& label, const CNode& node) {
  const NodeState& state = node.State;
  const CPLOG* humidity = state.GetStored(PKT_HUMIDITY);
  // The stored text only tells whether there is a value; the line itself is formatted from the
  // number.
  if (humidity != nullptr && ShowsColumn(kColHumidity) && humidity->HumidityText[0] != 0) {
    WCHAR text[32] = {};
    FormatPercent(text, 32, humidity->Humidity, 1, true);
    label.Line(text);
  }
  AddDateLine(label, humidity, kColHumidityDate);
  for (int s = 0; s < kLabelSensors; ++s) {
    // The packet types of the four sensors are consecutive, so s = 2 reads the stored report of
    // the third sensor.
    const CPLOG* report = state.GetStored(PKT_TEMPERATURE_SENSOR_1 + s);
    if (report != nullptr && ShowsColumn(kColTemperature1 + s) && report->TemperatureText[0] != 0) {
      label.Line(std::u16string(report->TemperatureText) + u" " + GetTemperatureUnitName(CG::Units.temperatureUnit));
    }
    AddDateLine(label, report, kColTemperature1Date + s);
  }
  for (int s = 0; s < kLabelSensors; ++s) {
    // Doors are numbered from 1 while s starts at 0: s = 0 asks for door 1 and uses column 46. The
    // line shows the name of the report's packet type.
    const CPLOG* report = state.GetLatestDoorPLOG(s + 1);
    if (report != nullptr && ShowsColumn(kColDoor1 + s)) {
      label.Line(PacketTypeTable::GetName(GetUserLanguage(), report->PacketType));
    }
    AddDateLine(label, report, kColDoor1Date + s);
  }
  const CPLOG* liquid = state.GetStored(PKT_LIQUID_LEVEL_PERCENT);
  if (liquid != nullptr && ShowsColumn(kColLiquidPercent) && liquid->LiquidLevelPercent != kNoValueReal) {
    label.Line(liquid->LiquidLevelPercentText);
  }
  // Without a stored percent report the litres come from the latest report. The date line below
  // still uses the stored report, so litres taken this way have no date line.
  const CPLOG& litres = liquid != nullptr ? *liquid : state.LatestReport;
  if (ShowsColumn(kColLiquidLitre) && litres.LiquidLevelLitre != kNoValueReal) label.Line(litres.LiquidLevelLitreText);
  AddDateLine(label, liquid, kColLiquidDate);
}

// The comparisons are strict, so a box that only touches the edge of the view is not drawn.
bool InView(const RECT& box, const RECT& view) {
  return box.left < view.right && box.right > view.left && box.top < view.bottom && box.bottom > view.top;
}

RECT Widened(const POINT& p, int half) { return RECT{p.x - half, p.y - half, p.x + half, p.y + half}; }

// Both limits are exclusive: with x = 100 and a tolerance of 5, centres from 96 to 104 match, and
// 95 and 105 do not. A tolerance of 0 matches nothing.
bool StrictlyNear(int x, int y, const POINT& c, int tolerance) {
  return x - tolerance < c.x && c.x < x + tolerance && y - tolerance < c.y && c.y < y + tolerance;
}

bool ContainsId(const IdList& list, LONGLONG id) {
  return std::find(list.Ids.begin(), list.Ids.end(), id) != list.Ids.end();
}

// The centre of the first point list stands for the whole object, whichever list is being drawn.
// An object without lists gives (0, 0).
POINT CentrePixel(const MapObject& record, MapScreen& view) {
  const MapObjectPoints* first = record.Points.First();
  if (first == nullptr) return POINT{0, 0};
  return POINT{view.LongitudeToX(first->CentreLongitude), view.LatitudeToY(first->CentreLatitude)};
}

}  // namespace

// The scale grows by 0.07 per zoom step from 9 to 16: zoom 12 gives 0.44 + 0.07 * 3 = 0.65 and
// zoom 16 gives 0.93. Zooms below 9 or above 20 use 0.37.
double GetMapObjectIconScale(int zoom) {
  if (zoom >= 9 && zoom <= 16) return 0.44 + 0.07 * (zoom - 9);
  if (zoom >= 17 && zoom <= 20) return 1.0;
  return 0.37;
}

// Decides whether an object may be shown. A filter with a non-empty MapObjects1 settles it alone,
// and with the ini setting on MapObjects2 does, so an empty MapObjects2 then hides all objects.
// The limit on the view width applies only when neither list decided.
bool MapObjectStore::PassesGate(LONGLONG id, MapScreen& view, const CNode* filter) {
  if (filter != nullptr) {
    if (!filter->MapObjects1.Ids.empty()) return ContainsId(filter->MapObjects1, id);
    if (GetIniSettings().ShowOnlyProgrammedRegions != 0) return ContainsId(filter->MapObjects2, id);
  }
  return view.GetViewWidthInMeters() <= GetUserOptions().MapObjectMaxDrawZoom;
}

// Turns one point list into pixels and a box for view tests. The result starts as the centre with
// a margin around it, and that is what remains for a bad index, another kind, a circle without
// radius or too few points.
ProjectedList MapObjectStore::ProjectList(const MapObject& record, std::int32_t list, MapScreen& view,
                                          PIXELPOINTS* points) {
  ProjectedList out;
  out.Centre = CentrePixel(record, view);
  out.Box = Widened(out.Centre, kBoxMargin);
  if (list < 0 || list >= record.Points.Count) return out;
  const MapObjectPoints& source = record.Points.Lists[static_cast<std::size_t>(list)];
  if (source.Kind == kKindCircle) {
    if (record.GetCircleRadius() > 0) {
      // The edge takes the centre's y because DrawMapObject accepts a circle only when both are
      // level. With the centre at x = 200 and the edge at 230, the box reaches 30 pixels plus the
      // margin each way.
      out.Edge = POINT{view.LongitudeToX(record.GetCircleEdgeLongitude()), out.Centre.y};
      out.Box = Widened(out.Centre, std::abs(out.Edge.x - out.Centre.x) + kBoxMargin);
    }
    return out;
  }
  if (source.Kind != kKindPolygon && source.Kind != kKindLine) return out;
  PIXELPOINTS local;
  // Callers that need only the box pass null, and the pixels then go into a local buffer.
  PIXELPOINTS& pixels = points != nullptr ? *points : local;
  pixels.Free();
  pixels.Kind = source.Kind;
  if (source.Count() > 0) pixels.Init(source.Count());
  for (std::int32_t i = 0; i < source.Count(); ++i) {
    const CoordinatePair& pair = source.Pairs()[i];
    // A pair of zeros ends the list; pairs after it are ignored.
    if (pair.Longitude == 0 && pair.Latitude == 0) break;
    pixels.AddPoint(view.LongitudeToX(pair.Longitude), view.LatitudeToY(pair.Latitude));
  }
  const std::int32_t needed = source.Kind == kKindPolygon ? 3 : 2;
  // Shorter lists still hand their pixels back for drawing, but keep the box around the centre.
  if (pixels.Count >= needed) {
    RECT box{pixels.Points[0].x, pixels.Points[0].y, pixels.Points[0].x, pixels.Points[0].y};
    for (std::int32_t i = 1; i < pixels.Count; ++i) {
      const POINT& p = pixels.Points[static_cast<std::size_t>(i)];
      box = RECT{std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x), std::max(box.bottom, p.y)};
    }
    out.Box = RECT{box.left - kBoxMargin, box.top - kBoxMargin, box.right + kBoxMargin, box.bottom + kBoxMargin};
  }
  return out;
}

std::u16string MapObjectStore::BuildLabel(const MapObject& record) {
  LabelText label;
  label.Add(record.Name);
  const NodeTable& nodes = GetVehicleTables().Nodes;
  for (std::int32_t index : record.LinkedVehicles) {
    // An index of -1 marks a slot without a vehicle; the slots after it are still read.
    if (index == -1) continue;
    if (const CNode* node = nodes.Get(index)) AddVehicleLines(label, *node);
  }
  return label.Take();
}

// Fetches the icon index and label text and passes them on to the image list. Returns false, with
// nothing drawn, when the object has no point lists or the image list does not exist.
bool MapObjectStore::DrawOne(HDC dc, int centreX, int centreY, const MapObject& record, bool pointNumbers,
                             bool highlight, int edgeX, int edgeY, const PIXELPOINTS* points, double iconScale,
                             bool icon, bool label, int zoom) const {
  if (record.Points.Count == 0) return false;
  MapObjectImageList* images = GetMapObjectImageList();
  if (images == nullptr) return false;
  images->Init();
  const std::int32_t image = images->FindOrAdd(record.IconName.c_str());
  const std::u16string text = BuildLabel(record);
  images->DrawMapObject(dc, centreX, centreY, image, highlight, kHighlightFill, 0, 0, highlight ? 1 : 0,
                        kHighlightBorder, text.c_str(), edgeX, edgeY, points, pointNumbers, iconScale, icon, label,
                        zoom);
  return true;
}

void MapObjectStore::DrawRecord(HDC dc, const MapObject& record, MapScreen& view, bool highlight, bool labels,
                                double scale, int zoom) {
  for (std::int32_t j = 0; j < record.Points.Count; ++j) {
    // Must be a fresh buffer for each list: ProjectList returns early for circles without touching
    // it, and pixels of the previous list would be drawn again.
    PIXELPOINTS points;
    const ProjectedList projected = ProjectList(record, j, view, &points);
    if (!InView(projected.Box, view.Rect)) continue;
    // Only list 0 carries the icon and label, so an object with several lists does not repeat
    // them.
    DrawOne(dc, projected.Centre.x, projected.Centre.y, record, false, highlight, projected.Edge.x, projected.Edge.y,
            &points, scale, j == 0, j == 0 && labels, zoom);
  }
}

// Draws the stored objects in slot order. The record being edited is skipped and its working copy
// is drawn last, on top of the others.
void MapObjectStore::DrawVisible(HDC dc, MapScreen& view, std::int32_t selectedIndex, const MapObject* edited,
                                 bool drawEdited, const CNode* filter, bool labels) {
  if (MapObjectImageList* images = GetMapObjectImageList()) images->Init();
  const double scale = GetMapObjectIconScale(view.Zoom);
  for (std::int32_t i = 0; i < SlotCount(); ++i) {
    const MapObject& record = records_[static_cast<std::size_t>(i)];
    if (!record.IsUsed() || record.Id == EditedId || record.Visible == 0) continue;
    if (!PassesGate(record.Id, view, filter)) continue;
    DrawRecord(dc, record, view, i == selectedIndex, labels, scale, view.Zoom);
  }
  if (edited != nullptr) DrawEdited(dc, *edited, view, drawEdited, scale);
}

// Draws just the slots the caller names, in the caller's order. Neither the Visible flag nor
// PassesGate is consulted, and the filter argument is ignored.
void MapObjectStore::DrawListed(HDC dc, MapScreen& view, std::int32_t selectedIndex, const MapObject* edited,
                                bool drawEdited, const CNode*, bool labels, const std::int32_t* list,
                                std::int32_t count) {
  if (MapObjectImageList* images = GetMapObjectImageList()) images->Init();
  const double scale = GetMapObjectIconScale(view.Zoom);
  for (std::int32_t k = 0; list != nullptr && k < count; ++k) {
    const MapObject* record = GetAt(list[k]);
    if (record == nullptr || !record->IsUsed() || record->Id == EditedId) continue;
    DrawRecord(dc, *record, view, list[k] == selectedIndex, labels, scale, view.Zoom);
  }
  if (edited != nullptr) DrawEdited(dc, *edited, view, drawEdited, scale);
}

// Draws list 0 of the working copy with its point numbers and without a view test. Zoom 0 selects
// the narrowest line width.
void MapObjectStore::DrawEdited(HDC dc, const MapObject& edited, MapScreen& view, bool drawEdited,
                                double iconScale) const {
  if (!drawEdited) return;
  PIXELPOINTS points;
  const ProjectedList projected = ProjectList(edited, 0, view, &points);
  DrawOne(dc, projected.Centre.x, projected.Centre.y, edited, true, EditedId != kNoEditedId, projected.Edge.x,
          projected.Edge.y, &points, iconScale, true, true, 0);
}

std::int32_t MapObjectStore::HitTest(int x, int y, int tolerance, MapScreen& view, const CNode* filter) const {
  if (GetIniSettings().ShowBuildingRegion == 0) return -1;
  // Without a filter PassesGate would refuse each record for the same reason, so the loop is
  // spared.
  if (filter == nullptr && view.GetViewWidthInMeters() > GetUserOptions().MapObjectMaxDrawZoom) return -1;
  int bestX = kHitBestStart;
  int bestY = kHitBestStart;
  std::int32_t answer = -1;
  for (std::int32_t i = 0; i < SlotCount(); ++i) {
    const MapObject& record = records_[static_cast<std::size_t>(i)];
    if (!record.IsUsed() || !PassesGate(record.Id, view, filter)) continue;
    const POINT c = CentrePixel(record, view);
    if (!StrictlyNear(x, y, c, tolerance)) continue;
    const int dx = std::abs(x - c.x);
    const int dy = std::abs(y - c.y);
    // A later object replaces the best one only when it is nearer on both axes. After a hit at
    // distances (5, 5), one at (3, 4) wins and one at (5, 2) does not, so of two equal hits the
    // lower slot is kept.
    if (dx < bestX && dy < bestY) {
      bestX = dx;
      bestY = dy;
      answer = i;
    }
  }
  return answer;
}

// Collects hits in slot order, not by distance, and stops at maximum. The pointers written refer
// to the store's own records, so they must not be used after those records are moved or freed.
std::int32_t MapObjectStore::GetObjectsAtPoint(int x, int y, int tolerance, const MapObject** out,
                                               std::int32_t maximum, MapScreen& view, const CNode* filter) const {
  if (out == nullptr || maximum < 1) return 0;
  if (filter == nullptr && (GetIniSettings().ShowBuildingRegion == 0 ||
                            view.GetViewWidthInMeters() > GetUserOptions().MapObjectMaxDrawZoom)) {
    return 0;
  }
  std::int32_t written = 0;
  for (std::int32_t i = 0; i < SlotCount() && written < maximum; ++i) {
    const MapObject& record = records_[static_cast<std::size_t>(i)];
    if (!record.IsUsed() || !PassesGate(record.Id, view, filter)) continue;
    if (StrictlyNear(x, y, CentrePixel(record, view), tolerance)) out[written++] = &record;
  }
  return written;
}

bool MapObjectStore::GetBoundingBox(RECT* box, MapScreen& view, const std::int32_t* list, std::int32_t count) const {
  // The rectangle starts inside out so that the first box replaces all four sides. When nothing
  // was merged the caller receives these start values, so the return value has to be checked
  // before the box is used.
  RECT merged{1000000, 1000000, -1000000, -1000000};
  bool any = false;
  for (std::int32_t k = 0; list != nullptr && k < count; ++k) {
    const MapObject* record = GetAt(list[k]);
    if (record == nullptr || !record->IsUsed()) continue;
    for (std::int32_t j = 0; j < record->Points.Count; ++j) {
      const RECT b = ProjectList(*record, j, view, nullptr).Box;
      merged = RECT{std::min(merged.left, b.left), std::min(merged.top, b.top), std::max(merged.right, b.right),
                    std::max(merged.bottom, b.bottom)};
      any = true;
    }
  }
  if (box != nullptr) *box = merged;
  return any;
}

}  // namespace MapObjects
