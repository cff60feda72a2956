/*
 * Keeps a growing list of coordinates, paints each as a flag with its number, and turns the list
 * into a routing request. RequestRoute chooses between two forms: with a usable service address of
 * the asked kind the points are filled into that address's path, otherwise they follow a command
 * code in a line for the application server. ParseEncoded fills the same list from a polyline, so
 * a RoadRoute also works as a plain decoder.
 */
#include "mapobjects/roadroute.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "core/globalimageset.h"
#include "core/textbuilder.h"
#include "core/uifonts.h"
#include "map/mapscreen.h"
#include "mapobjects/packetwire.h"

namespace MapObjects {

namespace {

constexpr COLORREF kNumberText = RGB(0, 44, 170);
constexpr COLORREF kNumberBack = RGB(255, 255, 150);
constexpr int kFlagFootX = 3;
constexpr int kFlagHeight = 32;
constexpr int kNumberOffsetY = 20;

// The length leaves out the closing zero, so the next call writes over it and the text stays one C
// string.
bool Append(ByteBuffer& buffer, const std::string& text) {
  if (!buffer.Reserve(static_cast<int>(text.size()))) return false;
  std::memcpy(buffer.data + buffer.length, text.data(), text.size());
  buffer.length += static_cast<int>(text.size());
  buffer.data[buffer.length] = 0;
  return true;
}

}  // namespace

// ---- Routing services -----------------------------------------------------------------------

void RoutingServices::SetUrl(bool fastest, const WCHAR* url) {
  ParsedUrl& target = fastest ? Fastest : Shortest;
  bool& has = fastest ? HasFastest : HasShortest;
  has = target.Parse(url, nullptr, 0) && target.host[0] != 0;
}

const ParsedUrl* RoutingServices::Get(bool fastest) const {
  if (fastest) return HasFastest ? &Fastest : nullptr;
  return HasShortest ? &Shortest : nullptr;
}

RoutingServices& GetRoutingServices() {
  // Never deleted, so references handed out stay valid until the process ends.
  static auto* services = new RoutingServices();
  return *services;
}

// Only the first placeholder is replaced; the text on both sides is kept. An empty result makes
// RequestRoute send nothing.
std::string FillRoutingPath(const char* path, const ByteBuffer& locations) {
  if (path == nullptr) return {};
  const std::string text = path;
  const std::size_t at = text.find(kRoutingPlaceholder);
  if (at == std::string::npos) return {};
  const std::string params = locations.data != nullptr ? std::string(locations.data, locations.length) : "";
  std::string filled = text.substr(0, at) + params + text.substr(at + std::strlen(kRoutingPlaceholder));
  if (filled.size() > kRoutingPathBytes) return {};
  return filled;
}

// ---- The waypoints --------------------------------------------------------------------------

RoadRoute::~RoadRoute() {
  if (font_ != nullptr) DeleteObject(font_);
}

void RoadRoute::Init(MapScreen* view) {
  view_ = view;
  // A second call changes the view but keeps the font, so no handle is lost.
  if (font_ == nullptr) font_ = CreateUiFont(u"Tahoma", 0, kRoadRouteFontHeight);
}

bool RoadRoute::AddPoint(double longitude, double latitude) {
  if (count_ >= Capacity()) {
    // Capacity() is the vector's size, so it goes 0, 128, 256, 384 and then grows by half: 384 +
    // 192 = 576.
    const std::int32_t growth = std::max(kRoadRouteMinGrowth, Capacity() / 2);
    try {
      // A resize that throws leaves the vector as it was, so the points so far survive.
      points_.resize(points_.size() + static_cast<std::size_t>(growth));
    } catch (const std::bad_alloc&) {
      return false;
    }
  }
  points_[static_cast<std::size_t>(count_++)] = CoordinatePair{longitude, latitude};
  return true;
}

bool RoadRoute::RemoveLast() {
  if (count_ <= 0) return false;
  points_[static_cast<std::size_t>(--count_)] = CoordinatePair{};
  return true;
}

void RoadRoute::FreePoints() {
  points_.clear();
  points_.shrink_to_fit();
  count_ = 0;
}

void RoadRoute::ToLonLatText(ByteBuffer& buffer) const {
  for (std::int32_t i = 0; i < count_; ++i) {
    const CoordinatePair& p = points_[static_cast<std::size_t>(i)];
    if (!Append(buffer, "," + FixedSixDecimals(p.Longitude) + "," + FixedSixDecimals(p.Latitude))) return;
  }
}

// Latitude comes first here, the reverse of ToLonLatText: longitude 4.5 and latitude 52 give
// "&loc=52.000000,4.500000".
void RoadRoute::ToLocParams(ByteBuffer& buffer) const {
  for (std::int32_t i = 0; i < count_; ++i) {
    const CoordinatePair& p = points_[static_cast<std::size_t>(i)];
    if (!Append(buffer, "&loc=" + FixedSixDecimals(p.Latitude) + "," + FixedSixDecimals(p.Longitude))) return;
  }
}

bool RoadRoute::ParseEncoded(const char* text, std::int32_t precision) {
  FreePoints();
  if (text == nullptr || std::strlen(text) < 2) return false;
  const std::size_t length = std::strlen(text);
  // The polyline alphabet is ASCII: the narrow text is read unit by unit.
  const std::u16string wide(text, text + length);
  const double scale = precision == 5 ? 1e-5 : 1e-6;
  std::int32_t position = 0;
  // The polyline holds differences, so both sums run on from point to point. Unsigned addition
  // wraps where signed overflow would be undefined, and the cast back restores the sign. Latitude
  // steps 5200000 and 150 sum to 5200150, which at 1e-5 is 52.0015.
  std::uint32_t latitude = 0;
  std::uint32_t longitude = 0;
  const auto size = static_cast<std::int32_t>(wide.size());
  while (position < size) {
    std::int32_t dLat = 0;
    std::int32_t dLon = 0;
    // Latitude precedes longitude in the text. A value that cannot be read ends the loop, and the
    // points before it are kept.
    if (!ReadPolylineValue(wide.c_str(), size, &position, &dLat)) break;
    if (!ReadPolylineValue(wide.c_str(), size, &position, &dLon)) break;
    latitude += static_cast<std::uint32_t>(dLat);
    longitude += static_cast<std::uint32_t>(dLon);
    AddPoint(static_cast<std::int32_t>(longitude) * scale, static_cast<std::int32_t>(latitude) * scale);
  }
  return true;
}

void RoadRoute::Draw(HDC dc) const {
  if (dc == nullptr || count_ == 0 || view_ == nullptr) return;
  const GlobalImageSet* images = CG::GetGlobalImageSet();
  DcStateGuard state(dc);
  SetTextColor(dc, kNumberText);
  SetBkColor(dc, kNumberBack);
  // Opaque mode is what paints kNumberBack behind the digits.
  SetBkMode(dc, OPAQUE);
  SetTextAlign(dc, TA_CENTER | TA_BASELINE);
  if (font_ != nullptr) SelectObject(dc, font_);
  for (std::int32_t i = 0; i < count_; ++i) {
    const CoordinatePair& p = points_[static_cast<std::size_t>(i)];
    const int x = view_->LongitudeToX(p.Longitude);
    const int y = view_->LatitudeToY(p.Latitude);
    // The offsets put the flag's foot on the waypoint: at (100, 200) the image is drawn at (97,
    // 168) and the number's rectangle starts at (100, 220).
    if (images != nullptr) images->RouteFlag.Draw(dc, x - kFlagFootX, y - kFlagHeight);
    std::u16string number;
    for (char c : std::to_string(i + 1)) number += static_cast<WCHAR>(c);
    RECT rect{x, y + kNumberOffsetY, x, y + kNumberOffsetY};
    DrawTextW(dc, number.c_str(), -1, &rect, DT_CALCRECT | DT_NOPREFIX);
    DrawTextW(dc, number.c_str(), -1, &rect, DT_NOPREFIX | DT_NOCLIP);
  }
}

bool RoadRoute::RequestRoute(bool fastest, std::int32_t screenId, IRoadRouteRequests& requests,
                             const RoutingServices& services) const {
  ByteBuffer buffer{};
  buffer.growStep = 4000;
  bool sent = false;
  // A configured service is the only target: if its path cannot be filled, nothing goes to the
  // application server instead.
  if (const ParsedUrl* service = services.Get(fastest)) {
    ToLocParams(buffer);
    const std::string path = FillRoutingPath(service->path, buffer);
    if (!path.empty()) {
      requests.SendServiceRequest(*service, path.c_str(), screenId);
      sent = true;
    }
  } else {
    ToLonLatText(buffer);
    std::string line = std::string(kRoadRouteRequestCode) + (fastest ? ",2" : ",1");
    if (buffer.data != nullptr) line.append(buffer.data, static_cast<std::size_t>(buffer.length));
    requests.SendServerRequest(line.c_str(), screenId);
    sent = true;
  }
  buffer.Free();
  return sent;
}

}  // namespace MapObjects
