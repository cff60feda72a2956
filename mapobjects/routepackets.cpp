// Saved and temporary routes: the route packets, the per-route geometry cache files with the
// geometry request, and the routing service's road route.
#include <cjson/cJSON.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "core/boundedtext.h"
#include "core/file.h"
#include "core/numbertext.h"
#include "core/pathmanager.h"
#include "core/diagnosticlog.h"
#include "mapobjects/packetwire.h"
#include "mapobjects/roadroute.h"
#include "mapobjects/sessiontables.h"

namespace MapObjects {

namespace {

constexpr int kRouteMinFields = 9;
constexpr int kGeometryMinFields = 5;
constexpr int kGeometryFileLineLimit = 159;
constexpr int kCacheNamePartLimit = 31;
constexpr int kRouteRequestNameBytes = 80;
constexpr int kRouteRecordMinFields = 12;
constexpr int kMaxPenWidth = 20;
// A routing reply holds at most this many points; the polyline alphabet is "?" to "~".
constexpr std::size_t kMaxRoadRoutePoints = 200000;
constexpr unsigned char kPolylineFirstChar = 63;
constexpr unsigned char kPolylineLastChar = 126;

void CopyInto(WCHAR* dest, int capacity, const std::u16string& text) { WcsCopy(dest, capacity, text.c_str()); }

std::u16string Widen(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

std::u16string DisplayDateTime(const SYSTEMTIME& time) {
  WCHAR text[kRouteDateTextCapacity] = {};
  FormatDateTime(time, text, kRouteDateTextCapacity, false);
  return text;
}

// The route of that name emptied for a refill, or a new record when there is none (nullptr when
// memory ran out).
RouteRecord* EmptiedOrNewRoute(RouteTable& routes, const std::u16string& name) {
  // A refill in place keeps the index under which panes hold the route. Until the caller writes a
  // name, the emptied record counts as free.
  RouteRecord* record = routes.GetRoute(name.c_str());
  if (record == nullptr) return routes.AddRecord(kRouteTableGrowth);
  record->Clear();
  return record;
}

}  // namespace

// Needs AllocSegments first, since AddSegment refuses a segment when there is no room. Fields
// after the fourth in a row are stepped over: with five per row, row 2 starts at field 10.
void SessionTables::FillSegments(RouteRecord& record, char** fields, std::int32_t rows, std::int32_t rowFields) {
  for (std::int32_t r = 0; r < rows; ++r) {
    char** row = fields + static_cast<std::ptrdiff_t>(r) * rowFields;
    record.AddSegment({WireDouble(row[0]), WireDouble(row[1]), WireDouble(row[2]), WireDouble(row[3])});
  }
  record.ComputeBounds();
}

void SessionTables::ShowRouteOnScreen(std::int32_t viewId, RouteRecord& record) {
  const std::int32_t index = Routes.IndexOf(&record);
  for (int slot = 0; slot < kScreenSlots; ++slot) {
    IMapPaneActions* pane = port_.GetMapPane(slot);
    if (pane == nullptr || pane->GetViewId() != viewId) continue;
    const int released = pane->ShowRoute(index, record.Temporary != 0);
    // A temporary route that the pane let go is cleared, so AddRecord can reuse it. The same index
    // must be left alone: a new road route for the same request id refills its old record, and
    // clearing it would wipe the new result.
    if (released >= 0 && released != index) {
      if (RouteRecord* old = Routes.GetAt(released); old != nullptr && old->Temporary != 0) old->Clear();
    }
    return;
  }
}

// Reads a header of variable length, then segment rows; fields 1 and 2 give the two lengths. With
// live false the route is stored but not shown.
void SessionTables::ProcessRoute(char* line, bool temporary, bool live, std::int32_t requestId) {
  std::vector<char*> fields = SplitAllFields(line);
  const auto count = static_cast<std::int32_t>(fields.size());
  if (count < kRouteMinFields || !AllDigits(fields[1]) || !AllDigits(fields[2]) || fields[3][0] == 0) return;
  const std::int32_t headers = WireInt(fields[1]);
  const std::int32_t rowFields = WireInt(fields[2]);
  // Segment rows need their four coordinates; the header may not reach past the line.
  if (rowFields < 4 || headers > count || (count - headers) % rowFields != 0) return;
  const std::u16string name = WireText(fields[3], kRouteNameCapacity, true);
  // A temporary route takes a free record even if its name is already in the table, while a saved
  // one refills the record of the same name.
  RouteRecord* record = temporary ? Routes.AddRecord(kRouteTableGrowth) : EmptiedOrNewRoute(Routes, name);
  if (record == nullptr) return;
  CopyInto(record->Name, kRouteNameCapacity, name);
  record->PenRed = WireInt(fields[4]);
  record->PenGreen = WireInt(fields[5]);
  record->PenBlue = WireInt(fields[6]);
  record->Percentage = WireInt(fields[7]) == 0 ? 100 : WireInt(fields[7]);
  record->PenWidth = WireInt(fields[8]) == 0 ? 4 : WireInt(fields[8]);
  // Each optional field is read only when the header reaches it; with a header of nine, field 9
  // would already be a coordinate.
  if (headers >= 10) record->Length = WireInt(fields[9]);
  if (headers >= 11) CopyInto(record->Description, kRouteDescriptionCapacity, WireText(fields[10], 51, false));
  if (headers >= 12) {
    SYSTEMTIME date{};
    ParseCompactDateTime(&date, fields[11]);
    CopyInto(record->DateText, kRouteDateTextCapacity, DisplayDateTime(date));
  }
  record->Temporary = temporary ? 1 : 0;
  // With 20 fields, a header of 12 and rows of 4, (20 - 12) / 4 = 2 segments. No rows is valid and
  // gives a route without segments.
  const std::int32_t rows = (count - headers) / rowFields;
  if (!record->AllocSegments(rows)) return;
  FillSegments(*record, fields.data() + headers, rows, rowFields);
  if (live) ShowRouteOnScreen(requestId, *record);
}

void SessionTables::RemoveRoute(char* line) {
  std::vector<char*> fields = SplitAllFields(line);
  if (fields.size() < 2) return;
  const std::u16string name = WireText(fields[1], 160, true);
  const std::int32_t index = Routes.GetRouteIndex(name.c_str());
  if (index < 0) return;
  // The index is looked up first because Clear empties the name the search needs. The record can
  // now be reused, so the panes must forget its index.
  Routes.GetAt(index)->Clear();
  for (int slot = 0; slot < kScreenSlots; ++slot) {
    if (IMapPaneActions* pane = port_.GetMapPane(slot)) pane->DropRoute(index);
  }
  port_.RedrawAllScreens();
}

// Serves both a live answer and a line read back from the cache file; only a live one is written
// to the file and zooms the pane. Geometry never creates a record, so the route must already be in
// the table.
bool SessionTables::ProcessRouteGeometry(char* line, bool live, std::int32_t requestId) {
  if (line == nullptr) return false;
  if (live) {
    // Splitting ends the fields inside the text itself, so the key is read from a copy and the
    // line is still whole when it goes to the file.
    std::string head(line, std::min<std::size_t>(std::strlen(line), kGeometryFileLineLimit));
    std::vector<char*> headFields = SplitAllFields(head.data());
    if (headFields.size() >= kGeometryMinFields && AllDigits(headFields[1]) && AllDigits(headFields[3]) &&
        std::strlen(headFields[1]) <= kCacheNamePartLimit && std::strlen(headFields[3]) <= kCacheNamePartLimit) {
      // Field 1 "17" and field 3 "555" give rt17_555.dat, the form RouteCacheName builds from id
      // and stamp. The digit check keeps path characters out of the name.
      const std::u16string cacheName = u"rt" + Widen(headFields[1]) + u"_" + Widen(headFields[3]);
      geometryRequested_.erase(cacheName);
      const std::u16string name = cacheName + u".dat";
      const std::u16string path = GetPathManager().MakeFilePath(PathFolder::Data, name.c_str());
      if (!path.empty()) {
        const std::string content = std::string(line) + "\r\n";
        _File::OverwriteFile(path.c_str(), content.data(), content.size());
      }
    }
  }
  std::vector<char*> fields = SplitAllFields(line);
  const auto count = static_cast<std::int32_t>(fields.size());
  if (count < kGeometryMinFields) return false;
  const std::u16string name = WireText(fields[2], kRouteNameCapacity, true);
  RouteRecord* record = Routes.GetRoute(name.c_str());
  if (record == nullptr) return false;
  // Any other flag leaves the old segments and still counts as success. With 13 fields, 13 - 5 = 8
  // values make two segments; a count that is not a multiple of four is refused before the old
  // segments are freed.
  if (fields[4][0] == '1') {
    const std::int32_t values = count - kGeometryMinFields;
    if (values % 4 != 0 || !record->AllocSegments(values / 4)) return false;
    FillSegments(*record, fields.data() + kGeometryMinFields, values / 4, 4);
  }
  if (live) {
    for (int slot = 0; slot < kScreenSlots; ++slot) {
      IMapPaneActions* pane = port_.GetMapPane(slot);
      if (pane == nullptr || pane->GetViewId() != requestId) continue;
      pane->ZoomToFitRect(record->MinLongitude, record->MaxLongitude, record->MinLatitude, record->MaxLatitude, 5000,
                          0, 12);
      break;
    }
  }
  return true;
}

std::u16string SessionTables::RouteCacheName(const RouteRecord& record) {
  for (const WCHAR* p = record.Stamp; *p != 0; ++p) {
    if (*p < u'0' || *p > u'9') return {};
  }
  return u"rt" + Widen(std::to_string(record.RouteId)) + u"_" + record.Stamp;
}

// Tries the cache file first and asks the server only when there is no usable file or its line is
// refused. Without a data folder it does neither.
void SessionTables::LoadRouteGeometry(RouteRecord* record, std::int32_t requestId) {
  if (record == nullptr || record->IsFree()) return;
  if (GetPathManager().GetFolder(PathFolder::Data).empty()) return;
  const std::u16string cacheName = RouteCacheName(*record);
  if (!cacheName.empty() && record->RouteId >= 0) {
    const std::u16string path = GetPathManager().MakeFilePath(PathFolder::Data, (cacheName + u".dat").c_str());
    std::size_t size = 0;
    std::unique_ptr<char[]> text = path.empty() ? nullptr : _File::LoadFile(path.c_str(), &size);
    if (text) {
      // Only the first line counts. Without a line end, strcspn stops at the closing zero and the
      // write changes nothing.
      text[std::strcspn(text.get(), "\r\n")] = 0;
      if (ProcessRouteGeometry(text.get(), false, requestId)) return;
    }
  }
  const std::u16string requestName = u"rt" + Widen(std::to_string(record->RouteId)) + u"_" + record->Stamp;
  // One request per id and stamp: the mark goes away with a live answer, a new record for the same
  // pair, or ClearRoutes.
  if (geometryRequested_.count(requestName) != 0 || port_.IsRequestQueued(requestName.c_str())) return;
  geometryRequested_.insert(requestName);
  const std::string line = std::string(kRouteGeometryCode) + "," +
                           Utf8Field(record->Name, kRouteRequestNameBytes, true);
  port_.SendPacket(line.c_str(), 0, requestId, 0, requestName.c_str());
}

// Fills everything but the geometry: emptying the record drops its segments, and LoadRouteGeometry
// fetches them again.
void SessionTables::ProcessRouteRecord(char* line) {
  std::vector<char*> fields = SplitAtMost(line, 64);
  if (fields.size() < kRouteRecordMinFields) return;
  const std::u16string name = WireText(fields[3], kRouteNameCapacity, true);
  RouteRecord* record = EmptiedOrNewRoute(Routes, name);
  if (record == nullptr) return;
  // The key must be built as in LoadRouteGeometry. Dropping the mark lets the emptied record ask
  // for its geometry again.
  geometryRequested_.erase(u"rt" + Widen(std::to_string(WireInt64(fields[2]))) + u"_" + WireText(fields[11], 16, false));
  // Out of range gives 0, not the nearest limit: 300 and -5 both become 0.
  const auto channel = [](const char* field) {
    const std::int32_t value = WireInt(field);
    return value < 0 || value > 255 ? 0 : value;
  };
  record->RouteId = WireInt64(fields[2]);
  CopyInto(record->Name, kRouteNameCapacity, name);
  record->PenRed = channel(fields[4]);
  record->PenGreen = channel(fields[5]);
  record->PenBlue = channel(fields[6]);
  const std::int32_t percentage = WireInt(fields[7]);
  record->Percentage = percentage <= 0 ? 100 : percentage;
  const std::int32_t width = WireInt(fields[8]);
  record->PenWidth = width <= 0 ? 4 : std::min(width, kMaxPenWidth);
  record->Length = WireInt(fields[9]);
  CopyInto(record->Description, kRouteDescriptionCapacity, WireText(fields[10], kRouteDescriptionCapacity, false));
  // The stamp is kept as text because it is part of the cache and request names; DateText gets the
  // formatted date.
  AnsiToWide(record->Stamp, kRouteStampCapacity, fields[11], -1);
  SYSTEMTIME date{};
  ParseSystemTime(&date, fields[11]);
  CopyInto(record->DateText, kRouteDateTextCapacity, DisplayDateTime(date));
  record->Temporary = 0;
}

void SessionTables::ClearRoutes() {
  Routes.Clear();
  geometryRequested_.clear();
}

namespace {

// Why a routing reply was dropped, for the log; null when the reply is usable.
const WCHAR* CheckRoadRouteReply(const cJSON* json, const cJSON** geometry, const cJSON** distance) {
  // Both results point into the parsed JSON and are valid only while it lives. The distance is
  // optional and stays null without a summary.
  if (!cJSON_IsObject(json)) return u"Routing reply: not a JSON object";
  *geometry = cJSON_GetObjectItemCaseSensitive(json, "route_geometry");
  if (*geometry == nullptr) return u"Routing reply: no route_geometry";
  if (!cJSON_IsString(*geometry) || (*geometry)->valuestring == nullptr) {
    return u"Routing reply: route_geometry is not a string";
  }
  // Half the length is the most points the text can hold: 400001 characters give 200000 and pass,
  // 400002 give 200001 and do not.
  const std::size_t length = std::strlen((*geometry)->valuestring);
  for (std::size_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>((*geometry)->valuestring[i]);
    if (c < kPolylineFirstChar || c > kPolylineLastChar) return u"Routing reply: route_geometry is not a polyline";
  }
  // Each point takes at least two characters.
  if (length / 2 > kMaxRoadRoutePoints) return u"Routing reply: too many points";
  const cJSON* summary = cJSON_GetObjectItemCaseSensitive(json, "route_summary");
  *distance = nullptr;
  if (summary != nullptr) {
    if (!cJSON_IsObject(summary)) return u"Routing reply: route_summary is not an object";
    *distance = cJSON_GetObjectItemCaseSensitive(summary, "total_distance");
    if (*distance != nullptr && !cJSON_IsNumber(*distance)) return u"Routing reply: total_distance is not a number";
  }
  return nullptr;
}

void LogRoadRoute(int line, const WCHAR* text) {
  LogWrite(GetDiagnosticLog(), LOG_WARNING, u"routepackets", u"CConnection::ProcessRoadRouteReply", line, text);
}

}  // namespace

void SessionTables::ProcessRoadRouteReply(const char* text, std::int32_t length, std::int32_t requestId) {
  if (text == nullptr || length <= 0) {
    LogRoadRoute(__LINE__, u"Routing reply: empty body");
    return;
  }
  // Skips whatever precedes the first brace. The search and the parser both go by length, so the
  // text needs no closing zero.
  const char* brace = static_cast<const char*>(std::memchr(text, '{', static_cast<std::size_t>(length)));
  if (brace == nullptr) {
    LogRoadRoute(__LINE__, u"Routing reply: no JSON object");
    return;
  }
  const std::size_t rest = static_cast<std::size_t>(text + length - brace);
  std::unique_ptr<cJSON, void (*)(cJSON*)> json(cJSON_ParseWithLength(brace, rest), cJSON_Delete);
  if (!json) {
    LogRoadRoute(__LINE__, u"Routing reply: bad JSON");
    return;
  }
  const cJSON* geometry = nullptr;
  const cJSON* distance = nullptr;
  if (const WCHAR* why = CheckRoadRouteReply(json.get(), &geometry, &distance)) {
    LogRoadRoute(__LINE__, why);
    return;
  }
  // Used as a decoder only, so Init is not called. The result is judged by Count, as ParseEncoded
  // can return true without a point.
  RoadRoute decoded;
  decoded.ParseEncoded(geometry->valuestring, RoadRoutePrecision);
  if (decoded.Count() < 1) {
    LogRoadRoute(__LINE__, u"Routing reply: no point in route_geometry");
    return;
  }
  // One record per request id: the next answer for the same id refills it under the same index.
  const std::u16string name = kRoadRouteNamePrefix + Widen(std::to_string(requestId));
  RouteRecord* record = EmptiedOrNewRoute(Routes, name);
  if (record == nullptr) return;
  CopyInto(record->Name, kRouteNameCapacity, name);
  record->PenRed = 0;
  record->PenGreen = 0;
  record->PenBlue = 255;
  record->Percentage = 100;
  record->PenWidth = 4;
  if (distance != nullptr) {
    const double metres = distance->valuedouble;
    // Fractions are cut, so 1234.9 gives 1234. NaN fails the comparisons and becomes 0 like a
    // value out of range, as casting either would be undefined.
    record->Length = metres > 0 && metres < INT32_MAX ? static_cast<std::int32_t>(metres) : 0;
  }
  record->Temporary = 1;
  if (!record->AllocSegments(decoded.Count())) {
    // The name is already set, so without this the record would stay in use with no route in it.
    record->Clear();
    return;
  }
  const CoordinatePair* p = decoded.Points().data();
  // Five points make four segments, so one slot stays spare. A single point gives a route without
  // segments.
  for (std::int32_t i = 0; i + 1 < decoded.Count(); ++i) {
    record->AddSegment({p[i].Longitude, p[i].Latitude, p[i + 1].Longitude, p[i + 1].Latitude});
  }
  record->ComputeBounds();
  ShowRouteOnScreen(requestId, *record);
}

}  // namespace MapObjects
