// The packet handlers the dispatcher calls, and the services it needs of the vehicle, map-object,
// route and map tables.
//
// The session layer lies below the layers that own those tables, so their handlers are reached
// through two tables of named slots that the owners fill at attach (before any packet arrives):
//   Packets::GetPacketHandlers()   one slot per handler named in the dispatch table;
//   Packets::GetPacketServices()   the vehicle lookup, the update stamps, the cache files, ...
// A slot that is not filled keeps its default: a handler does nothing and counts as handled (so
// its code raises no raw-packet event); a service answers "nothing there" (no vehicle, no stamp,
// no cache file). For example, in the vehicles layer:
//   Packets::GetPacketHandlers().ProcessPLOGPacket = &ProcessPositionReport;
//
// Every handler gets the dispatch context of CConnection::ProcessPacket. The result of a handler
// is read only for "C458" (false: the vehicle-definitions cache file is deleted); every other
// handler returns true. UI thread only.
#pragma once

#include <cstdint>

#include "platform/win/wintypes.h"

class CConnection;

namespace Packets {

struct PacketContext {
  char* line;  // writable; handlers split it in place
  bool live;   // false for lines replayed from a cache file
  // Bytes of the reply body from the start of this line to the end of the body (0 for pushed and
  // replayed lines). A binary payload behind the line's CR LF holds bodyLength - strlen(line) - 2
  // bytes; a negative count means there is none.
  int bodyLength;
  std::int32_t kind;
  std::int32_t id1;
  std::int32_t id2;
  BYTE* continueFlag;  // may be null; a handler clears it to stop the rest of a reply
};

using PacketHandler = bool (*)(CConnection& connection, PacketContext& context);

// The default of every handler slot: does nothing, handled.
bool Handled(CConnection& connection, PacketContext& context);

// One slot per handler; the comment gives the code(s) it handles.
struct PacketHandlers {
  // Position and status reports, vehicle definitions, trees and attributes.
  PacketHandler ProcessPLOGPacket = &Handled;            // PLOG PLO1 PLO2 PLO3 C649
  PacketHandler ProcessRouteTexts = &Handled;            // C506
  PacketHandler ProcessEmergencyList = &Handled;         // C436
  PacketHandler ProcessTowingList = &Handled;            // C438
  PacketHandler ProcessVehicleDefinitions = &Handled;    // C458 (after the cache file)
  PacketHandler ClearVehicleTreeList = &Handled;         // C323 M323 (after the cache file)
  PacketHandler ProcessVehicleTree = &Handled;           // C607 (after the cache file)
  PacketHandler ProcessNodeAttribute = &Handled;         // C460
  PacketHandler ProcessNodeAttributesFinished = &Handled;  // C614
  PacketHandler RemoveNodeAttribute = &Handled;          // C462
  PacketHandler ProcessVehicleImageName = &Handled;      // C399
  PacketHandler ProcessDailyOdometer = &Handled;         // C644
  PacketHandler ProcessDefinitionStamps = &Handled;      // C371 M327
  // User options, rights and definition updates; map sources.
  PacketHandler ProcessInStockRight = &Handled;          // C496
  PacketHandler ProcessUserOptions = &Handled;           // UOPT
  PacketHandler ProcessUserRights = &Handled;            // C532
  PacketHandler ProcessUserPktTypeOptions = &Handled;    // C639
  PacketHandler ProcessServiceUrls = &Handled;           // C539
  PacketHandler ProcessUpdatedDefinitions = &Handled;    // C700
  PacketHandler ProcessMapDataChanged = &Handled;        // C704
  PacketHandler ParseMapListStart = &Handled;            // C455
  PacketHandler ParseMapLine = &Handled;                 // C721
  PacketHandler ParseSelectedMaps = &Handled;            // C722
  PacketHandler ParseInitialScreen = &Handled;           // C617
  PacketHandler UpdateUserLogo = &Handled;               // C420
  // Map objects, routes, address search, attribute and list packets, account packets.
  PacketHandler ClearMapObjectTreeList = &Handled;       // C734
  PacketHandler ProcessMapObjectTree = &Handled;         // C735
  PacketHandler ProcessMapObjectField = &Handled;        // C611
  PacketHandler RemoveDuplicateFields = &Handled;        // C613
  PacketHandler RemoveMapObjectField = &Handled;         // C612
  PacketHandler ProcessNodesInStock = &Handled;          // C495
  PacketHandler ProcessUserAddressSearchReply = &Handled;  // C487
  PacketHandler ProcessAddrSearchReply = &Handled;       // C717
  PacketHandler ClearRouteTable = &Handled;              // C498 (after the cache file)
  PacketHandler ProcessRouteTableSize = &Handled;        // C557
  PacketHandler ProcessRouteRecord = &Handled;           // C558
  PacketHandler ProcessRoute = &Handled;                 // C499 (after the cache file)
  PacketHandler RemoveRoute = &Handled;                  // C543
  PacketHandler ProcessRouteGeometry = &Handled;         // C559
  PacketHandler ProcessTemporaryRoute = &Handled;        // C541 (ProcessRoute with live true)
  PacketHandler ProcessGpsErrorDurations = &Handled;     // C820
  PacketHandler ProcessUserGuid = &Handled;              // C564
  PacketHandler ProcessPasswordSupport = &Handled;       // C576
  PacketHandler ProcessNodeColour = &Handled;            // C565 C566
  PacketHandler ProcessMapObjectListReload = &Handled;   // C609
  PacketHandler ProcessMapObjectAdd = &Handled;          // C608
  PacketHandler ProcessMapObjectAddReply = &Handled;     // C718
  PacketHandler ProcessMapObjectRemove = &Handled;       // C610 (after the line is logged)
  PacketHandler ProcessMapObjectsChanged = &Handled;     // C391 (after the line is logged)
  PacketHandler LoadMapObjectImageList = &Handled;       // C661
  PacketHandler ProcessMapObjectImageFile = &Handled;    // C480 (continue flag already cleared)
  PacketHandler ProcessVehicleImageFile = &Handled;      // C635 (continue flag already cleared)
  PacketHandler ProcessUserFile = &Handled;              // C421 (continue flag already cleared)
  PacketHandler ClearNodeMapObjectLists = &Handled;      // C531
  PacketHandler ProcessNodeMapObjectList = &Handled;     // C529
  PacketHandler ProcessAddressFindReply = &Handled;      // C533
  PacketHandler ClearNodeColours = &Handled;             // C567
  PacketHandler ProcessNodeColourList = &Handled;        // C538
  PacketHandler ProcessFuelBlockageState = &Handled;     // C575
  PacketHandler ProcessTaskError = &Handled;             // C580
  PacketHandler ProcessEmailAddr = &Handled;             // C597
  PacketHandler ProcessEmailAddrNotSet = &Handled;       // C598
  PacketHandler ProcessForgotPasswordReply = &Handled;   // C599
  PacketHandler ProcessSetEmailAddrReply = &Handled;     // C600
  PacketHandler ProcessUIOptions = &Handled;             // C732
  PacketHandler ProcessNodeLevelList = &Handled;         // C702
  PacketHandler ProcessNodeLinks = &Handled;             // C706
  PacketHandler ProcessNodeLevel = &Handled;             // C703
  PacketHandler ProcessGenericInput = &Handled;          // C582 .. C589
  PacketHandler ProcessVehicleImageSet = &Handled;       // C634
  PacketHandler ProcessSensorIntervalList = &Handled;    // C640
  PacketHandler ClearNodeMapObjectLists2 = &Handled;     // C652
  PacketHandler ProcessNodeMapObjectList2 = &Handled;    // C653
  PacketHandler AddNodeMapObject2 = &Handled;            // C654
  PacketHandler RemoveNodeMapObject2 = &Handled;         // C655
  PacketHandler ProcessMapObjectNodes = &Handled;        // C650
  PacketHandler ProcessDriverTable = &Handled;           // C656
  PacketHandler ProcessSensorInterval = &Handled;        // C641
  PacketHandler ProcessTyreReport = &Handled;            // C819
  PacketHandler ProcessAddrWordSearchReply = &Handled;   // C678
  PacketHandler ProcessAddrSearchILReply = &Handled;     // C679
  PacketHandler ProcessAddrSearchILCEReply = &Handled;   // C680
  PacketHandler ProcessAddrSearchMAHALLEReply = &Handled;  // C681
  PacketHandler ProcessAddrSearchYOLReply = &Handled;    // C682
  PacketHandler ProcessAddrGetListILReply = &Handled;    // C683
  PacketHandler ProcessAddrGetListILCEReply = &Handled;  // C684
  PacketHandler ProcessAddrGetListMAHALLEReply = &Handled;  // C685
  PacketHandler ProcessAddrGetListYOLReply = &Handled;   // C686
  PacketHandler ProcessPacketFromUser = &Handled;        // C724
  PacketHandler ProcessSmsReceived = &Handled;           // C522
};

namespace detail {
// The handler table; constant-initialised, so a read needs no guard (the report lines read it
// once a line).
inline PacketHandlers handlers;
}  // namespace detail

inline PacketHandlers& GetPacketHandlers() { return detail::handlers; }

// The definition lists that have a cache file.
enum class CacheList { kVehicleDefinitions, kVehicleTree, kRouteList, kMapObjectList };
// The update stamps the first and second batch send.
enum class StampSlot { kVehicleDefinitions, kVehicleTree, kMapObjectList };
inline constexpr int kStampTextCapacity = 15;

struct PacketServices {
  // The vehicle's position in the vehicle table by its id (UTF-8, compared exactly); -1 when it
  // is unknown or the table is empty.
  int (*FindNodeIndex)(const char* vehicleId) = nullptr;
  // The 14-digit text of an update stamp into text (kStampTextCapacity bytes); empty for none.
  void (*GetUpdateStampText)(StampSlot slot, char* text) = nullptr;
  // Records a live line in the list's cache file (a new file replaces the old one).
  void (*SavePacketToFile)(CacheList list, const char* line, bool newFile) = nullptr;
  // Deletes the list's cache file.
  void (*DeleteCacheFile)(CacheList list) = nullptr;
  // Feeds every stored line of the list's cache file back through the dispatcher (live false);
  // a file that does not replay whole has its list's stamp discarded.
  void (*LoadPacketFile)(CConnection& connection, CacheList list) = nullptr;
  // The end of a batch of live lines: the cache files written go in place, then their stamps.
  void (*FinishCacheFiles)() = nullptr;
  // Empties the map-object store before its list is replayed.
  void (*ResetMapObjectStore)() = nullptr;
  // Empties the vehicle table (every vehicle record freed): a new server or user.
  void (*ClearNodeTable)() = nullptr;
  // Tear-down (CConnection::Dispose): frees the session's tables that the layers above keep: the
  // address search results and query, the vehicle image sets, the vehicle link lines and the
  // driver table.
  void (*FreeSessionTables)() = nullptr;
  // Tear-down: empties the map-object trees (freed with the vehicle trees).
  void (*FreeMapObjectTrees)() = nullptr;
  // A named request of kind 0 (an icon file, a vehicle picture, a route's geometry) that a reset
  // of HTTP client 0 dropped unsent: its owner forgets having asked, so it is asked for again at
  // once. UI thread.
  void (*RequestDropped)(const WCHAR* name) = nullptr;
};

PacketServices& GetPacketServices();

// Restores every slot of both tables to its default (tests).
void ResetPacketTables();

}  // namespace Packets
