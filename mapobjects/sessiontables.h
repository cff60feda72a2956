// SessionTables: the tables of the server session that this layer owns (the map-object store, the
// route table, the two address-search stores, the account flags) and the handlers of the server
// packets and requests that fill and read them. One object per process, beside CConnection; the
// dispatcher hands each line to the handler of its code.
//
// Lines are narrow, writable (handlers split them in place) and cut at their CR LF, except where
// a handler says otherwise. Everything outside (the screens, the request queue, the login object)
// is reached through the SessionPort. Bad lines are dropped; nothing here throws.
//
// Thread: the UI thread only.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "mapobjects/addresssearch.h"
#include "mapobjects/mapobjectstore.h"
#include "mapobjects/routetable.h"
#include "mapobjects/sessionport.h"
#include "vehicles/vehicledrawsettings.h"
#include "platform/win/wintypes.h"
#include "vehicledata/vehicletree.h"

namespace MapObjects {

// One vehicle link line: a colour and up to four vehicles (-1: none); the vehicle layer draws them.
using NodeLinkLine = ::VehicleLinkGroup;

// The server's names of the UI options, option 1 first.
extern const char* const kUiOptionNames[64];
// The session's UI option bytes: index 0 and the 64 named options.
inline constexpr int kUiOptionBytes = 65;

// The values of the settings line, in its order (the process-wide settings and the session's
// durations, read by the caller).
struct UserSettingsValues {
  std::u16string Locale;
  WCHAR ViewingPreference = u'P';
  std::int32_t CoordinateFormat = 0;
  double ShortGpsErrorSeconds = 0;
  double LongGpsErrorSeconds = 0;
  double MaxGpsErrorSeconds = 0;
  std::int32_t MapObjectMaxDrawZoom = 0;
  std::int32_t MinBatteryChargeLevel = 0;
  std::int32_t Language = 0;
  double MapAlarmIconSeconds = 300;
  double BalloonAlarmIconSeconds = 86400;
  double IdlingStartSeconds = 600;
  std::int32_t DistanceUnit = 0;
  std::int32_t SpeedUnit = 0;
  std::int32_t TemperatureUnit = 0;
};

// One packet type's alarm options (the session's rows, by packet type id).
struct PacketTypeOptionRow {
  BYTE ListAlarm = 0;
  BYTE PopupAlarm = 0;
  std::int32_t AlarmSoundType = 0;
};

// "U479,..." with its CR LF (cut without it when the 128-byte line overflows).
std::string BuildUserSettingsLine(const UserSettingsValues& values);
// "U526" and, for each packet type id with a code, ",code,list,popup,sound,", then CR LF.
std::string BuildPacketTypeOptionsLine(const PacketTypeOptionRow* rows, int rowCount);

// Codes of the requests sent here.
inline constexpr const char* kAddMapObjectCode = "U511";
inline constexpr const char* kRouteGeometryCode = "U489";
// Name prefix of the road route shown on a screen (followed by the map-view id).
inline constexpr const WCHAR* kRoadRouteNamePrefix = u"VELTO_PATH";

class SessionTables {
 public:
  explicit SessionTables(SessionPort& port);
  SessionTables(const SessionTables&) = delete;
  SessionTables& operator=(const SessionTables&) = delete;

  // ---- Map objects ----
  // "C609": the whole list; parsing starts behind the first CR LF when the text has one.
  void LoadMapObjects(char* text, std::int32_t minimumCapacity);
  // "C609" as the dispatcher sees it: a live line first replaces the cache file.
  void ProcessMapObjectList(char* line, bool live);
  void ProcessMapObjectAdd(char* line, std::int32_t kind);        // C608
  void ProcessMapObjectAddReply(char* line);                      // C718
  void ProcessMapObjectRemove(char* line, std::int32_t kind);     // C610
  void ProcessMapObjectsChanged();                                // C391
  // "C480": the line (cut at its CR LF) and the file's bytes behind its CR LF up to the end of the
  // reply body; a negative count drops the packet.
  void ProcessMapObjectImageFile(char* line, const char* payload, std::int32_t payloadLength);
  // "U511" for the add-building popup. points: longitude;latitude;... (narrow) or empty for a
  // circle. Refused (logged, nothing sent) when the points hold anything but digits, '.', '-'
  // and ';'.
  bool SendAddMapObject(std::int32_t viewId, const WCHAR* name, const WCHAR* code, double longitude, double latitude,
                        std::int32_t radius, const char* points, const WCHAR* iconName, const WCHAR* type,
                        const WCHAR* category);

  // ---- Routes ----
  // "C499" (saved, live = the line's live flag) and "C541" (temporary, always live).
  void ProcessRoute(char* line, bool temporary, bool live, std::int32_t requestId);
  void RemoveRoute(char* line);                                                   // C543
  bool ProcessRouteGeometry(char* line, bool live, std::int32_t requestId);      // C559
  void ProcessRouteRecord(char* line);                                            // C558
  // A route-geometry request of that name was dropped unsent: the geometry is asked for again
  // when the route is next loaded.
  void RouteGeometryRequestDropped(const WCHAR* name) { geometryRequested_.erase(name); }
  void ClearRoutes();                                                             // C498, C557
  // The geometry from the route's cache file, else one "U489" request for it.
  void LoadRouteGeometry(RouteRecord* record, std::int32_t requestId);
  // The routing service's JSON reply for the screen with that map-view id.
  void ProcessRoadRouteReply(const char* text, std::int32_t length, std::int32_t requestId);
  // The cache file name of a route ("rt" + id + "_" + stamp, no extension); empty when the stamp
  // holds anything but digits.
  static std::u16string RouteCacheName(const RouteRecord& record);

  // ---- Address search ----
  // Requests: sent with kind 0, id 1 the asking map view and id 2 the host's context. Nothing is
  // sent when a required text is null or empty.
  void SendAddrWordSearch(const WCHAR* words, std::int32_t maxResults, double centreX, double centreY,
                          double tolerance, bool exact, std::int32_t context, std::int32_t viewId);
  void SendAddrSearch(std::int32_t viewId, double longitude, double latitude, std::int32_t context, const WCHAR* text,
                      std::int32_t mode);
  void SendAddrSearchIL(const WCHAR* root, const WCHAR* word, std::int32_t context, std::int32_t viewId);
  void SendAddrSearchILCE(const WCHAR* root, const WCHAR* word, const WCHAR* il, std::int32_t context,
                          std::int32_t viewId);
  void SendAddrSearchMAHALLE(const WCHAR* root, const WCHAR* word, const WCHAR* il, const WCHAR* ilce,
                             std::int32_t context, std::int32_t viewId);
  void SendAddrSearchYOL(const WCHAR* root, const WCHAR* word, const WCHAR* il, const WCHAR* ilce,
                         const WCHAR* mahalle, std::int32_t context, std::int32_t viewId);
  void SendAddrGetListIL(const WCHAR* root, std::int32_t context, std::int32_t viewId);
  void SendAddrGetListILCE(const WCHAR* root, const WCHAR* il, std::int32_t context, std::int32_t viewId);
  void SendAddrGetListMAHALLE(const WCHAR* root, const WCHAR* il, const WCHAR* ilce, std::int32_t context,
                              std::int32_t viewId);
  void SendAddrGetListYOL(const WCHAR* root, const WCHAR* il, const WCHAR* ilce, const WCHAR* mahalle,
                          std::int32_t context, std::int32_t viewId);
  // Takes the word-search results; sends the pending words, if any, as the next search in flight.
  bool SetWordSearchResults(std::unique_ptr<AddrPoint[], void (*)(AddrPoint*)> records, std::int32_t count);
  // Replies: the line with the request's id 1 (map view) and id 2 (context).
  void ProcessAddrListReply(char* line, std::int32_t id1, std::int32_t id2);  // C679 .. C686
  void ProcessAddrWordSearchReply(char* line, std::int32_t id1, std::int32_t id2);  // C678
  void ProcessAddrSearchReply(char* line, std::int32_t id1, std::int32_t id2);      // C717
  void ProcessUserAddressSearchReply(char* line, std::int32_t id1);                 // C487
  void ProcessAddressFindReply(char* line, std::int32_t id1);                       // C533

  // ---- Host requests ----
  // Vehicle ids go out as UTF-8, unescaped; an id holding CR, LF or a comma would change the
  // request and is refused (logged, nothing sent). Each returns true when a line was sent.
  bool SendGetCurrentLocation(const WCHAR* vehicleId);  // U466
  bool SendU451(const WCHAR* vehicleId);
  bool SendU415(const WCHAR* vehicleId);
  bool SendDispMenu(const WCHAR* vehicleId, LONGLONG rootId);  // U424
  bool SendU450(const WCHAR* vehicleId);
  void SendMapViewCentre(double longitude, double latitude, std::int32_t width);  // U377
  // The settings line ("U479") and the packet-type option line ("U526") in one request.
  void SendUserSettings(const UserSettingsValues& values, const PacketTypeOptionRow* rows, int rowCount);
  // The list batch of an offline screen (kind 11); stamp: the map-object list stamp, 14 digits or
  // empty.
  void SendListRequests(std::int32_t viewId, const char* mapObjectListStamp);

  // ---- Account and event packets ----
  void ProcessUserGuid(char* line);                                  // C564
  void ProcessPasswordSupport(char* line, std::int32_t kind);        // C576
  void ProcessEmailAddr(char* line);                                 // C597
  void ProcessEmailAddrNotSet(char* line);                           // C598
  void ProcessSetEmailAddrReply(char* line);                         // C600
  void ProcessForgotPasswordReply(char* line, std::int32_t kind);    // C599
  void ProcessTaskError(char* line);                                 // C580
  void ProcessFuelBlockageState(char* line);                         // C575
  void ProcessGenericInput(char* line);                              // C582 .. C589
  void ProcessSmsReceived(char* line);                               // C522
  void ProcessPacketFromUser(char* line);                            // C724

  // ---- Vehicle attribute and list packets ----
  void ProcessNodesInStock(char* line);                         // C495
  void ProcessNodeColourList(char* line, std::int32_t kind);    // C538
  void ProcessNodeColour(char* line);                           // C565, C566
  void ClearNodeColours();                                      // C567
  void ProcessNodeLevelList(char* line);                        // C702
  void ProcessNodeLevel(char* line);                            // C703
  void ProcessNodeMapObjectList(char* line, bool second);       // C529, C653
  void ClearNodeMapObjectLists(bool second);                    // C531, C652
  void AddNodeMapObject2(char* line);                           // C654
  void RemoveNodeMapObject2(char* line);                        // C655
  void ProcessSensorIntervalList(char* line);                   // C640
  void ProcessSensorInterval(char* line);                       // C641
  void ProcessTyreReport(char* line);                           // C819
  void ProcessDriverTable(char* line);                          // C656
  void ProcessMapObjectNodes(char* line);                       // C650
  void ProcessNodeLinks(char* line);                            // C706
  void ProcessUIOptions(char* line);                            // C732
  void ClearMapObjectTrees();                                   // C734
  void ProcessMapObjectTree(char* line);                        // C735
  void ProcessVehicleImageSet(char* line);                      // C634
  // "C635" and "C421": the line and the payload behind its CR LF (a negative count drops it).
  void ProcessVehicleImageFile(char* line, const char* payload, std::int32_t payloadLength);
  void ProcessUserFile(char* line, const char* payload, std::int32_t payloadLength);
  void ProcessGpsErrorDurations(char* line);                    // C820
  // C420: a changed logo is stored as the logo record and its picture asked for ("U394"); a line
  // without a name withdraws the logo from every pane and deletes the record; the stored line
  // again changes nothing.
  void UpdateUserLogo(const char* line);
  // C611, C612, C613: the attribute rows of map objects.
  void ProcessMapObjectField(char* line, std::int32_t kind);
  void RemoveMapObjectField(char* line);
  void RemoveDuplicateMapObjectFields();

  TextRecordList DriverTable;
  // The fuel-quota list: per vehicle its quota and the total fuel it received (M3). No packet
  // of the protocol fills it; the vehicle balloon shows an entry when one is there.
  struct FuelQuota {
    std::u16string VehicleId;
    double Quota = 0;
    double TotalReceived = 0;
  };
  std::vector<FuelQuota> FuelQuotas;
  // The entry of that vehicle id (exact), or null.
  const FuelQuota* FindFuelQuota(const std::u16string& vehicleId) const;
  std::vector<NodeLinkLine> NodeLinks;
  std::vector<NodeTree> MapObjectTrees;  // a tree with root id 0 is a free slot
  std::int32_t MapObjectTreeCount = 0;

  BYTE PasswordSupport = 0;
  BYTE HasEmailAddress = 0;

  MapObjectStore Store;
  RouteTable Routes;
  AddrWordSearchResults WordSearch;
  AddrListQuery ListQuery;
  // IV_OSRM_COORDINATE_RESOLUTION: 5 means the road route's polylines use 1e-5 degrees.
  std::int32_t RoadRoutePrecision = 5;
  // The id of the next map object the host adds itself: -2, then -3, -4, ...
  LONGLONG NextCustomMapObjectId = -2;

 private:
  bool ReadMapObjectRow(char** row, std::int32_t rowFields, bool shortLimits, const WCHAR* function,
                        MapObjectData& data, PointListArray& lists, std::u16string (&texts)[8]);
  void FillSegments(RouteRecord& record, char** fields, std::int32_t rows, std::int32_t rowFields);
  void ShowRouteOnScreen(std::int32_t viewId, RouteRecord& record);

  void SendListQuery(const char* code, const WCHAR* const* texts, const int* capacities, int count,
                     std::int32_t context, std::int32_t viewId);

  SessionPort& port_;
  StoreAnnouncer announcer_;
  // Geometry requests sent and not answered yet, by cache name: a route is never asked for twice
  // while its first request waits. A new route list or record forgets them.
  std::set<std::u16string> geometryRequested_;
};

}  // namespace MapObjects
