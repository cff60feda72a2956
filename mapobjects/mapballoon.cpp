/*
 * Turns a click on the map into balloon rows and a later click on one of those rows into a host
 * event. A show call moves the anchor and resets the opening state through Start, hit-tests, then
 * fills Main with a detail view for one hit or a grid for several, and with nothing hit it clears
 * Main. It also records a Kind, which the button-up handler reads to choose the event to fire. The
 * session-ended notice sets Locked, which the vehicle, map-object and text calls test before they
 * touch anything. KeepOpen decides whether a zoom change, another context change or a link click
 * clears the rows.
 */
#include "mapobjects/mapballoon.h"

#include <algorithm>
#include <string>

#include "core/globalimageset.h"
#include "core/numbertext.h"
#include "core/texttable.h"
#include "core/units.h"
#include "map/mapscreen.h"
#include "mapobjects/mapobjectstore.h"
#include "mapobjects/sessionbinding.h"
#include "session/vehicletables.h"
#include "mapobjects/sessiontables.h"
#include "session/connection.h"
#include "session/idrovikaneventsource.h"
#include "vehicledata/node.h"
#include "vehicles/vehicleimg.h"
#include "vehicles/vehiclesonmap.h"

namespace MapObjects {

namespace {

constexpr int kUiOdometer = 5;
constexpr int kUiSpeed = 46;
// 52 characters plus "..." make 55, so a shortened address is no longer than the longest one shown
// whole.
constexpr int kRouteAddressShown = 52;
constexpr int kRouteAddressLimit = 55;

const WCHAR* Tx(int key) { return GetText(key); }

// Widening char by char is enough here, as the text holds nothing but ASCII digits and perhaps a
// minus sign.
std::u16string NumberText(long long n) {
  const std::string digits = std::to_string(n);
  return std::u16string(digits.begin(), digits.end());
}

SessionUserSettings UserSettings() {
  CConnection* connection = GetConnection();
  return connection != nullptr ? connection->GetUserSettings() : SessionUserSettings{};
}

// Without a connection an option counts as off, so its column is left out.
bool UiOption(int option) {
  CConnection* connection = GetConnection();
  return connection != nullptr && connection->GetUIOption(option) != 0;
}

// The capacity counts a closing zero, as a character buffer would: 64 leaves room for 63
// characters, and a longer title loses its end, the bracket first.
std::u16string UnitTitle(int key, const WCHAR* unit, size_t capacity) {
  std::u16string text = std::u16string(Tx(key)) + u" (" + unit + u")";
  if (text.size() > capacity - 1) text.resize(capacity - 1);
  return text;
}

// The short date and time of a local date-time joined by a space; empty for year 0.
std::u16string ShortDateTime(const SYSTEMTIME& time) {
  if (time.wYear == 0) return {};
  WCHAR text[64] = {};
  ::FormatDateTime(time, text, 64, false);
  return text;
}

// A row whose name column holds "..." (the list was cut).
void AddEllipsisRow(BalloonTable& table, int nameColumn) {
  // The array has the greatest number of columns, so the same row serves each of the grids;
  // nameColumn must lie below kBalloonMaxColumns.
  NewBalloonCell cells[kBalloonMaxColumns];
  cells[nameColumn].Text = u"...";
  table.AddRow(cells);
}

}  // namespace

bool MapBalloon::Init(ScreenLink* host) {
  Host = host;
  Main.CreateGdiObjects(host);
  Second.CreateGdiObjects(host);
  return true;
}

void MapBalloon::FollowPane(const RECT& from, const RECT& to) {
  const auto centre = [](LONG low, LONG high) { return low + (high - low) / 2; };
  // A docked balloon follows the pane's top edge and leaves AnchorX alone. Otherwise the shift of
  // the centre counts: a pane widened from 0..400 to 0..600 moves its centre from 200 to 300, so
  // AnchorX grows by 100.
  if (Main.Docked) {
    AnchorY += to.top - from.top;
  } else {
    AnchorX += centre(to.left, to.right) - centre(from.left, from.right);
    AnchorY += centre(to.top, to.bottom) - centre(from.top, from.bottom);
  }
  Main.NeedsLayout = true;
  Second.NeedsLayout = true;
}

// Runs before the hit test, so the anchor and the flags change even when nothing is found. It
// undoes KeepOpen and Docked, which is why the callers that respect the lock test it first.
void MapBalloon::Start(int x, int y) {
  AnchorX = x;
  AnchorY = y;
  KeepOpen = false;
  Main.Docked = false;
  // The zoom is kept for CloseIfZoomChanged; -1 stands for a balloon opened without a map screen.
  OpenedAtZoom = Host != nullptr && Host->Screen != nullptr ? Host->Screen->Zoom : -1;
}

void MapBalloon::CloseIfZoomChanged(int zoom) {
  // Goes through the context-change call rather than clearing directly, so that KeepOpen still
  // protects the rows.
  if (Main.HasRows() && zoom != OpenedAtZoom) CloseOnContextChange();
}

void MapBalloon::Draw(HDC dc, const RECT& view) {
  Main.Draw(dc, AnchorX, AnchorY, view);
  Second.Draw(dc, AnchorX, AnchorY, view);
}

void MapBalloon::CloseOnContextChange() {
  if (!KeepOpen) Main.Clear();
}

// ---- Vehicles -------------------------------------------------------------------------------

int MapBalloon::ShowVehicles(int x, int y, const VehiclesOnMap& vehicles) {
  if (Locked) return 0;
  Start(x, y);
  CNode* hits[kBalloonHitLimit] = {};
  // The limit of 26 is one more than the 25 rows listed. A 26th hit thus tells that the list was
  // cut, and the returned count stops at 26 however many vehicles are there.
  const int count = vehicles.GetVehiclesAtPoint(x, y, kVehicleHitRadius, hits, kBalloonHitLimit);
  if (count <= 0) {
    Main.Clear();
    return 0;
  }
  if (count == 1) {
    // This call sets the columns and the grid flag and clears the table itself, so none of that is
    // done here.
    BuildVehicleRows(Main, *hits[0], true);
    Main.Kind = kBalloonVehicles;
    return 1;
  }
  const bool speed = UiOption(kUiSpeed);
  Main.Grid = true;
  Main.Columns = speed ? 5 : 4;
  Main.Clear();

  // The title stays in a named string so that the pointer put into the header cell is still valid
  // when the row is added.
  const std::u16string speedTitle = UnitTitle(358, GetSpeedUnitName(CG::Units.speedUnit), 64);
  NewBalloonCell header[5];
  // The counter steps through the columns, and the speed column takes a step only when it is
  // shown. The data rows below must make the same steps, or the cells would no longer stand under
  // their titles.
  int c = 0;
  header[c++].RightSpacing = 2;
  header[c++].Text = Tx(54);
  header[c++].Text = Tx(612);
  if (speed) header[c++].Text = speedTitle.c_str();
  header[c].Text = Tx(10);
  header[c].RightSpacing = 5;
  Main.AddRow(header);

  const double iconSeconds = UserSettings().MapAlarmIconDurationSeconds;
  for (int i = 0; i < std::min(count, kBalloonListLimit); ++i) {
    CNode& node = *hits[i];
    const CPLOG& latest = node.State.LatestReport;
    const CPLOG* newest = node.State.NewestStored;
    WCHAR time[64] = {};
    latest.FormatDateTime(time, 64, false, true);
    NewBalloonCell row[5];
    c = 0;
    // The icon comes from the newest stored report, while the texts come from the latest report.
    // Once the stored one reaches the age limit of the user settings, the cell stays empty but
    // keeps its column.
    if (newest != nullptr && newest->GetAge() < iconSeconds) {
      row[c].Icon = GetPacketTypeIcon(newest->PacketType, newest->Speed, false, newest->IdlingSeconds,
                                      newest->PacketValue);
    }
    row[c].Centred = true;
    row[c++].RightSpacing = 1;
    row[c++].Text = node.DisplayName.c_str();
    row[c++].Text = time;
    if (speed) row[c++].Text = latest.SpeedText;
    row[c].Text = latest.FullAddress;
    row[c].MaxWidth = 350;
    row[c].RightSpacing = 5;
    Main.AddRow(row);
  }
  if (count > kBalloonListLimit) AddEllipsisRow(Main, 1);
  Main.Kind = kBalloonVehicles;
  return count;
}

// ---- Route-history points -------------------------------------------------------------------

int MapBalloon::ShowRouteHistoryPoints(int x, int y, IBalloonRouteHistory& history) {
  Start(x, y);
  BalloonRouteHistoryPoint hits[kBalloonHitLimit];
  // Without a host screen there is nothing to test against, so the count is 0 and the balloon
  // closes as for a miss.
  const int count = Host != nullptr && Host->Screen != nullptr
                        ? history.HitTestPoints(x, y, kObjectHitRadius, hits, kBalloonHitLimit, *Host->Screen)
                        : 0;
  if (count <= 0) {
    Main.Clear();
    return 0;
  }
  const bool speed = UiOption(kUiSpeed);
  const bool odometer = UiOption(kUiOdometer);
  Main.Grid = true;
  // Icon, number, time and address make four columns; speed and odometer bring it to six at most,
  // the size of the cell arrays below.
  Main.Columns = 4 + (speed ? 1 : 0) + (odometer ? 1 : 0);
  Main.Clear();

  const std::u16string speedTitle = UnitTitle(358, GetSpeedUnitName(CG::Units.speedUnit), 80);
  const std::u16string distanceTitle = UnitTitle(502, GetDistanceUnitName(CG::Units.distanceUnit), 80);
  NewBalloonCell header[6];
  int c = 0;
  header[c++].RightSpacing = 2;
  header[c++].Text = Tx(540);
  header[c++].Text = Tx(785);
  if (speed) header[c++].Text = speedTitle.c_str();
  if (odometer) header[c++].Text = distanceTitle.c_str();
  header[c].Text = Tx(10);
  Main.AddRow(header);

  for (int i = 0; i < std::min(count, kBalloonListLimit); ++i) {
    const BalloonRouteHistoryPoint& point = hits[i];
    const std::u16string time = ShortDateTime(point.Time);
    std::u16string address = point.Address;
    // An address of 55 characters stays whole; one of 60 becomes its first 52 plus "...".
    if (address.size() > kRouteAddressLimit) address = address.substr(0, kRouteAddressShown) + u"...";
    NewBalloonCell row[6];
    c = 0;
    // There is no age limit on the icon here, unlike in the vehicle list, as the points belong to
    // the past anyway.
    row[c].Icon = GetPacketTypeIcon(point.PacketType, point.Speed, false, point.IdlingSeconds, point.Value);
    row[c].Centred = true;
    row[c++].RightSpacing = 1;
    row[c++].Text = point.Number.c_str();
    row[c++].Text = time.c_str();
    if (speed) row[c++].Text = point.SpeedText.c_str();
    if (odometer) row[c++].Text = point.DistanceText.c_str();
    row[c].Text = address.c_str();
    Main.AddRow(row);
  }
  if (count > kBalloonListLimit) AddEllipsisRow(Main, 1);
  Main.Kind = kBalloonRouteHistory;
  return count;
}

// ---- Map objects ----------------------------------------------------------------------------

namespace {

void AddMapObjectDetail(BalloonTable& table, const MapObject& object) {
  const int radius = object.GetCircleRadius();
  const MapObjectPoints* first = object.Points.First();
  // An object counts as a region when its first points form a polygon or when it has a radius;
  // this picks the title of the name row. An object without points can still be a region by its
  // radius.
  const bool region = (first != nullptr && first->Kind == kKindPolygon) || radius > 0;
  table.AddLabelValueRow(Tx(region ? 119 : 102), object.Name.c_str());
  if (radius > 0) {
    const std::u16string text = NumberText(radius) + u" " + Tx(506);
    table.AddLabelValueRow(Tx(867), text.c_str());
  }
  const std::pair<int, const std::u16string*> texts[] = {
      {456, &object.Code}, {797, &object.Type}, {436, &object.Category}, {10, &object.Address}};
  for (const auto& [key, text] : texts) {
    if (!text->empty()) table.AddLabelValueRow(Tx(key), text->c_str());
  }
  for (int i = 0; i < object.Fields.Count(); ++i) {
    const NodeSubRecord& field = object.Fields[i];
    if (field.Value.empty()) continue;
    table.AddLabelValueRow(field.Label.c_str(), field.Value.c_str(), field.Text1.c_str(), field.Text2.c_str(),
                           field.Text3.c_str());
  }
  WCHAR latitude[64] = {};
  WCHAR longitude[64] = {};
  // An object without points is shown at latitude and longitude 0.
  FormatLatitude(latitude, 64, first != nullptr ? first->CentreLatitude : 0, false, CG::Units.coordinateFormat);
  FormatLongitude(longitude, 64, first != nullptr ? first->CentreLongitude : 0, false, CG::Units.coordinateFormat);
  table.AddLabelValueRow(Tx(268), latitude);
  table.AddLabelValueRow(Tx(138), longitude);
  table.AddLabelValueRow(Tx(785), ShortDateTime(object.Date).c_str());
  table.AddLabelValueRow(Tx(437), object.SavedBy.c_str());
  // The vehicles linked to the object, each under a rule, in full detail.
  for (std::int32_t index : object.LinkedVehicles) {
    // A link with a negative index, or one whose vehicle is not in the table, is passed over
    // without leaving a rule behind.
    CNode* vehicle = index >= 0 ? GetVehicleTables().Nodes.Get(index) : nullptr;
    if (vehicle == nullptr) continue;
    table.AddTextValueRow(std::u16string(55, u'_').c_str(), nullptr);
    table.AddTextValueRow(u" ", nullptr);
    // The last argument is false because clearing would wipe the object's own rows added above.
    MapBalloon::BuildVehicleRows(table, *vehicle, false);
  }
}

}  // namespace

int MapBalloon::ShowMapObjects(int x, int y, const CNode* followed) {
  if (Locked) return 0;
  Start(x, y);
  const MapObject* hits[kBalloonHitLimit] = {};
  SessionTables& tables = GetSessionTables();
  const int count = Host != nullptr && Host->Screen != nullptr
                        ? tables.Store.GetObjectsAtPoint(x, y, kObjectHitRadius, hits, kBalloonHitLimit,
                                                         *Host->Screen, followed)
                        : 0;
  if (count <= 0) {
    Main.Clear();
    return 0;
  }
  if (count == 1) {
    // The detail helper just appends, so the layout and the clearing have to be done here, before
    // it runs.
    Main.Grid = false;
    Main.Columns = 2;
    Main.Clear();
    AddMapObjectDetail(Main, *hits[0]);
    Main.Kind = kBalloonMapObjects;
    return 1;
  }
  Main.Grid = true;
  Main.Columns = 3;
  Main.Clear();
  NewBalloonCell header[3];
  header[0].Text = Tx(104);
  header[1].Text = Tx(785);
  header[2].Text = Tx(437);
  Main.AddRow(header);
  for (int i = 0; i < std::min(count, kBalloonListLimit); ++i) {
    const std::u16string time = ShortDateTime(hits[i]->Date);
    NewBalloonCell row[3];
    row[0].Text = hits[i]->Name.c_str();
    row[1].Text = time.c_str();
    row[2].Text = hits[i]->SavedBy.c_str();
    Main.AddRow(row);
  }
  // The name is in column 0, as this grid has no icon column.
  if (count > kBalloonListLimit) AddEllipsisRow(Main, 0);
  Main.Kind = kBalloonMapObjects;
  return count;
}

// ---- Texts ----------------------------------------------------------------------------------

void MapBalloon::ShowText(int x, int y, const WCHAR* text) {
  if (Locked) return;
  Start(x, y);
  Main.Grid = false;
  Main.Columns = 2;
  Main.Clear();
  Main.AddTextValueRow(text, nullptr, nullptr, nullptr, nullptr, 4, 4);
  Main.Kind = kBalloonText;
}

void MapBalloon::ShowSessionEnded(const WCHAR* address) {
  // No method of this class takes the lock off again. Start is not used here, since it would reset
  // KeepOpen and Docked, which the notice needs to stay up and pinned.
  Locked = true;
  AnchorX = 0;
  AnchorY = 30;
  KeepOpen = true;
  Main.Docked = true;
  Main.Grid = false;
  Main.Columns = 2;
  Main.Clear();
  const GlobalImageSet* images = CG::GetGlobalImageSet();
  Main.AddIconTextValueRow(images != nullptr ? &images->WarningYellow : nullptr, Tx(96), u" ", nullptr, nullptr,
                           nullptr, 4, 4);
  Main.AddTextValueRow(Tx(692), u" ", nullptr, nullptr, nullptr, 4, 4);
  if (address != nullptr && address[0] != 0) Main.AddLabelValueRow(u"IP", address, nullptr, nullptr, nullptr, 4, 4);
  Main.Kind = kBalloonSessionEnded;
}

void MapBalloon::ShowVehicleByName(const WCHAR*, int, int, bool) { Second.Clear(); }

// ---- Clicks ---------------------------------------------------------------------------------

bool MapBalloon::OnLButtonUp(int x, int y) {
  if (Locked) return false;
  BalloonLink link;
  if (Main.HitTestLink(x, y, &link)) {
    // The link texts are copied before the event fires. The pointers given to the host then stay
    // valid even if the rows they came from are cleared or rebuilt during the call.
    const std::u16string a = *link.LinkA;
    const std::u16string b = *link.LinkB;
    const std::u16string c = *link.LinkC;
    IDrovikanEventSource* events = Host != nullptr ? Host->EventSource : nullptr;
    // An empty link text reaches the host as a null text.
    auto text = [](const std::u16string& s) { return s.empty() ? nullptr : s.c_str(); };
    if (events != nullptr && Main.Kind == kBalloonVehicles) {
      events->FireNodeAttrLinkClick(text(a), text(b), text(c));
    } else if (events != nullptr && Main.Kind == kBalloonMapObjects) {
      events->FireMapObjectAttrLinkClick(text(a), text(b), text(c));
    }
    // A link click closes the balloon even when no event was fired, for example without an event
    // source; the table's own button-up still runs after it.
    if (!KeepOpen) Main.Clear();
  }
  return Main.OnLButtonUp(x, y);
}

}  // namespace MapObjects
