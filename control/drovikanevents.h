// The host events: the outgoing dispatch interfaces _IDrovikanEvents (of every control) and
// _ILoginEvents (of every login object), each written once as an X-macro list
//   E(dispid, Name, (declared arguments), (argument names))
// from which the firing operations Fire_Name and the type-library description are made.
//
// Firing follows the delivery rules of ConnectionPoint::Fire: every advised sink in turn, the
// arguments reversed and built afresh for each sink (texts copied into new BSTRs, a null text as a
// null BSTR), DISPATCH_METHOD with LCID 0x0400, and the last sink's HRESULT (S_OK without sinks).
// Callers ignore the result. UI thread only.
#pragma once

#include <tuple>

#include "control/typelib.h"
#include "platform/com/connectionpoint.h"

// clang-format off
#define DROVIKAN_EVENTS(E) \
  E(1, Connecting, (), ()) \
  E(2, Connected, (), ()) \
  E(3, NotConnected, (), ()) \
  E(4, InitLastInfo, (), ()) \
  E(5, DisplayPLOG, (LONG NodeIndex, TypeLib::PKT_TYPE PktType), (NodeIndex, PktType)) \
  E(6, ZoomChange, (LPCWSTR Zoom), (Zoom)) \
  E(7, FileDownloadProgress, (LONG nPercent), (nPercent)) \
  E(8, PastLocationDownloadComplete, (), ()) \
  E(9, OnGPSLogMapClick, (LPCWSTR Vehicle, LONG nDurHour, LONG nDurMin, LONG nDurSec, DOUBLE Speed, LPCWSTR Distance, LONG nDay, LONG nMonth, LONG nYear, LONG nHour, LONG nMinute, LONG nSecond, LPCWSTR Address), (Vehicle, nDurHour, nDurMin, nDurSec, Speed, Distance, nDay, nMonth, nYear, nHour, nMinute, nSecond, Address)) \
  E(10, OnGPSLogMapClickClear, (), ()) \
  E(11, NumberOfVehiclesOnMapChanged, (LONG VehicleCount), (VehicleCount)) \
  E(12, Message, (LPCWSTR Message, LONG MsgType), (Message, MsgType)) \
  E(13, MapClick, (DOUBLE dLongitudeX, DOUBLE dLatitudeY), (dLongitudeX, dLatitudeY)) \
  E(14, ShowInNewWindow, (TypeLib::VEHICLES_ON_MAP VehiclesOnMap, LONGLONG Param1, LONG Param2, LONG Param3), (VehiclesOnMap, Param1, Param2, Param3)) \
  E(15, ReceiveDispTextMessage, (LONG NodeIndex, LPCWSTR TextMessage), (NodeIndex, TextMessage)) \
  E(16, ReceiveDispMenuItem, (LONG NodeIndex, LONGLONG RootID, LONG PageNo, LONG OpCode, LPCWSTR DispMessage), (NodeIndex, RootID, PageNo, OpCode, DispMessage)) \
  E(17, MapToolChanged, (LONG nMapTool), (nMapTool)) \
  E(18, UnhandledHttpStatus, (LONG HttpStatus, LPCWSTR Header, LPCWSTR Content), (HttpStatus, Header, Content)) \
  E(19, ReceiveOdoCountValue, (LONG NodeIndex, LONG OdoCount), (NodeIndex, OdoCount)) \
  E(20, ReceiveOdoCountCalibrationFactor, (LONG NodeIndex, DOUBLE CalibrationFactor), (NodeIndex, CalibrationFactor)) \
  E(21, ServerAddrChanged, (LPCWSTR ServerAddr, LONG ServerPort), (ServerAddr, ServerPort)) \
  E(22, AddedMapObjectEvent, (LONG MOIndex), (MOIndex)) \
  E(23, DeletingMapObjectEvent, (LONG MOIndex), (MOIndex)) \
  E(24, DeletedMapObjectEvent, (LONG MOIndex), (MOIndex)) \
  E(25, DefinitionsUpdatedOnline, (VARIANT_BOOL ByThisUser), (ByThisUser)) \
  E(27, TaskError, (TypeLib::TASK_ITEM TaskNo, TypeLib::TASK_ERROR_NO ErrorNo, LPCWSTR Description, LPCWSTR Node), (TaskNo, ErrorNo, Description, Node)) \
  E(28, FuelBlockageState, (LONG NodeIndex, TypeLib::TASK_ERROR_NO ErrorNo, VARIANT_BOOL Blocked), (NodeIndex, ErrorNo, Blocked)) \
  E(29, GenericInput, (LONG NodeIndex, LONG GenericInputNo, LPCWSTR Caption, LPCWSTR Description), (NodeIndex, GenericInputNo, Caption, Description)) \
  E(30, ReceivePLOG, (LONG NodeIndex, TypeLib::PKT_TYPE PktType), (NodeIndex, PktType)) \
  E(31, ReceiveRawPacket, (LPCWSTR Packet), (Packet)) \
  E(32, MenuItemClick, (LONG ID, DOUBLE LongitudeX, DOUBLE LatitudeY), (ID, LongitudeX, LatitudeY)) \
  E(33, NodeMenuItemClick, (LONG ID, DOUBLE LongitudeX, DOUBLE LatitudeY, LONG NodeIndex), (ID, LongitudeX, LatitudeY, NodeIndex)) \
  E(34, MapObjectMenuItemClick, (LONG ID, DOUBLE LongitudeX, DOUBLE LatitudeY, LONG MOIndex), (ID, LongitudeX, LatitudeY, MOIndex)) \
  E(35, EmailAddrReply, (LPCWSTR Email), (Email)) \
  E(36, EmailAddrNotSet, (), ()) \
  E(37, SetEmailAddrReply, (VARIANT_BOOL Success, LPCWSTR Description), (Success, Description)) \
  E(38, NodeAttrLinkClick, (LPCWSTR Link, LPCWSTR Param1, LPCWSTR Param2), (Link, Param1, Param2)) \
  E(39, MapObjectAttrLinkClick, (LPCWSTR Link, LPCWSTR Param1, LPCWSTR Param2), (Link, Param1, Param2)) \
  E(40, SetVehiclesOnMapText, (LPCWSTR GroupType, LPCWSTR GroupName), (GroupType, GroupName)) \
  E(41, MapObjectNodeMappings, (LONGLONG MapObjectID), (MapObjectID)) \
  E(42, DragDropOnNode, (LPCWSTR NodeList, INT Count), (NodeList, Count)) \
  E(43, AddressSearchReply, (LONG UserContextID, LPCWSTR UserContextString, DOUBLE LongitudeX, DOUBLE LatitudeY, LPCWSTR Address, LPCWSTR UserMapObject, LPCWSTR Building, LPCWSTR Area, LPCWSTR Road, LPCWSTR Neighbourhood, LPCWSTR Village, LPCWSTR Town, LPCWSTR City, LPCWSTR Country, LPCWSTR LakeRiverSea), (UserContextID, UserContextString, LongitudeX, LatitudeY, Address, UserMapObject, Building, Area, Road, Neighbourhood, Village, Town, City, Country, LakeRiverSea)) \
  E(44, AddrSearchReply, (LONG UserContextID, LPCWSTR UserContextString, DOUBLE LongitudeX, DOUBLE LatitudeY, LPCWSTR Address, LPCWSTR UserMapObject, LPCWSTR Building, LPCWSTR Area, LPCWSTR Highway, LPCWSTR IntercityRoad, LPCWSTR CityRoad, LPCWSTR Neighbourhood, LPCWSTR Village, LPCWSTR Town, LPCWSTR City, LPCWSTR Country, LPCWSTR LakeRiverSea, LPCWSTR PostalCode, LPCWSTR BuildingNumber, LPCWSTR CameraRegion, LPCWSTR ResponsibilityArea), (UserContextID, UserContextString, LongitudeX, LatitudeY, Address, UserMapObject, Building, Area, Highway, IntercityRoad, CityRoad, Neighbourhood, Village, Town, City, Country, LakeRiverSea, PostalCode, BuildingNumber, CameraRegion, ResponsibilityArea)) \
  E(45, AddrWordSearchResult, (LPCWSTR strWords, LONG nCount, LONG nUserContextID), (strWords, nCount, nUserContextID)) \
  E(46, AddrSearchILResult, (LPCWSTR strRootName, LPCWSTR strWord, LONG nCount, LONG nUserContextID), (strRootName, strWord, nCount, nUserContextID)) \
  E(47, AddrSearchILCEResult, (LPCWSTR strRootName, LPCWSTR strWord, LONG nCount, LONG nUserContextID), (strRootName, strWord, nCount, nUserContextID)) \
  E(48, AddrSearchMAHALLEResult, (LPCWSTR strRootName, LPCWSTR strWord, LONG nCount, LONG nUserContextID), (strRootName, strWord, nCount, nUserContextID)) \
  E(49, AddrSearchYOLResult, (LPCWSTR strRootName, LPCWSTR strWord, LPCWSTR strIL, LONG nCount, LONG nUserContextID), (strRootName, strWord, strIL, nCount, nUserContextID)) \
  E(50, AddrGetListILResult, (LPCWSTR strRootName, LONG nCount, LONG nUserContextID), (strRootName, nCount, nUserContextID)) \
  E(51, AddrGetListILCEResult, (LPCWSTR strRootName, LPCWSTR strIL, LONG nCount, LONG nUserContextID), (strRootName, strIL, nCount, nUserContextID)) \
  E(52, AddrGetListMAHALLEResult, (LPCWSTR strRootName, LPCWSTR strIL, LPCWSTR strILCE, LONG nCount, LONG nUserContextID), (strRootName, strIL, strILCE, nCount, nUserContextID)) \
  E(53, AddrGetListYOLResult, (LPCWSTR strRootName, LPCWSTR strIL, LPCWSTR strILCE, LPCWSTR strMAHALLE, LONG nCount, LONG nUserContextID), (strRootName, strIL, strILCE, strMAHALLE, nCount, nUserContextID)) \
  E(54, OpenCameraView, (LPCWSTR strNode, LPCWSTR strLicensePlate, LPCWSTR strDVRID), (strNode, strLicensePlate, strDVRID)) \
  E(55, SMSReceived, (LONGLONG nID, LPCWSTR strGSMNo, LPCWSTR strMessage, LPCWSTR strOperator, LPCWSTR strSendDate), (nID, strGSMNo, strMessage, strOperator, strSendDate)) \
  E(56, ReceivePacketFromUser, (LPCWSTR FromUser, LPCWSTR Packet), (FromUser, Packet)) \
  E(57, NumberOfMapObjectsOnMapChanged, (LONG MapObjectCount), (MapObjectCount)) \
  E(61, MapObjectPopupWindowClosed, (), ()) \
  E(62, SelectedMapObjectChanged, (LONG MOIndex), (MOIndex)) \
  E(64, AddressFindReply, (LONG nType, LPCWSTR Param1, LPCWSTR Param2, LPCWSTR Param3, LONG nCount), (nType, Param1, Param2, Param3, nCount)) \
  E(65, AddNewMapObject, (LPCWSTR strObjectName, LPCWSTR strObjectCode, LONG nRadius, LPCWSTR strImageName, DOUBLE dCenterX, DOUBLE dCenterY), (strObjectName, strObjectCode, nRadius, strImageName, dCenterX, dCenterY)) \
  E(66, RefreshRouteHistory, (VARIANT_BOOL Filtered), (Filtered))

// The argument names must repeat the declared names in the same order, because the firing
// operation forwards exactly that second list. Dispids count separately for each interface:
// UnhandledHttpStatus is 2 here but 18 for a control. A sink tells events apart by this number and
// reads the arguments by position, so renumbering a row or reordering its arguments breaks hosts
// built against the old list; a new event takes an unused number.
#define LOGIN_EVENTS(E) \
  E(1, LoginResult, (TypeLib::LOGIN_RESULT LoginResult, LPCWSTR UserGUID), (LoginResult, UserGUID)) \
  E(2, UnhandledHttpStatus, (LONG HttpStatus, LPCWSTR Header, LPCWSTR Content), (HttpStatus, Header, Content)) \
  E(3, ServerAddrChanged, (LPCWSTR ServerAddr, LONG ServerPort), (ServerAddr, ServerPort)) \
  E(4, ServerPasswordSupportStatusReply, (VARIANT_BOOL ServerHasPasswordSupport), (ServerHasPasswordSupport)) \
  E(5, ForgotPasswordReply, (VARIANT_BOOL Success, LPCWSTR Description), (Success, Description))
// clang-format on

#define DROVIKAN_FIRE_OPERATION(dispid, name, params, args)                        \
  HRESULT Fire_##name params {                                                     \
    return std::apply([this](const auto&... a) { return FireEvent(point_, dispid, a...); }, \
                      std::forward_as_tuple args);                                \
  }

// The connection point of a control: its sink list and the 61 firing operations.
class CProxy_IDrovikanEvents {
 public:
  // The owner is the container object that this connection point belongs to. The pointer goes
  // straight to the connection point, and the DIID beside it fixes which outgoing interface a sink
  // has to offer.
  explicit CProxy_IDrovikanEvents(IConnectionPointContainer* owner) : point_(owner, TypeLib::DIID__IDrovikanEvents) {}
  // Gives out the proxy's own sink list, not a copy. A sink advised through this reference is
  // reached by the firing operations below, and the reference is valid only as long as the proxy
  // exists.
  ConnectionPoint& Point() { return point_; }
  // Expands to one member function per row. Row 7 becomes HRESULT Fire_FileDownloadProgress(LONG
  // nPercent), which packs nPercent with std::forward_as_tuple and lets std::apply call
  // FireEvent(point_, 7, nPercent). The detour through a tuple makes rows without arguments work
  // as well: for Connecting the list () gives an empty tuple, and the call is FireEvent(point_, 1)
  // with no stray comma. The tuple holds references only, which is enough because the delivery has
  // ended before the operation returns and its parameters go away.
  DROVIKAN_EVENTS(DROVIKAN_FIRE_OPERATION)

 private:
  // Held by value, so the sink list lives and dies with the proxy. All firing operations of the
  // class share it, which is why one advised sink hears every event of the interface.
  ConnectionPoint point_;
};

// The connection point of a login object and its five firing operations.
class CProxy_ILoginEvents {
 public:
  // Differs from the control's proxy only in the DIID and the event list. The two keep separate
  // sink lists, so a host that listens to a control hears nothing from a login object until it
  // advises that object too.
  explicit CProxy_ILoginEvents(IConnectionPointContainer* owner) : point_(owner, TypeLib::DIID__ILoginEvents) {}
  // As for a control, this is the list itself, so advising or unadvising through it takes effect
  // for the firing operations below.
  ConnectionPoint& Point() { return point_; }
  // The same macro serves both proxies. ServerAddrChanged and UnhandledHttpStatus exist in both
  // with equal arguments but other dispids, here 3 and 2, for a control 21 and 18, so one sink
  // implementation cannot treat the two interfaces as one.
  LOGIN_EVENTS(DROVIKAN_FIRE_OPERATION)

 private:
  // Has to be called point_ as in the other proxy, because DROVIKAN_FIRE_OPERATION writes that
  // name into each operation it generates.
  ConnectionPoint point_;
};

// The events of each interface in declaration order.
std::span<const EventDesc> DrovikanEventTable();
// Both tables are views of constant arrays built at compile time. They own nothing, need no
// release and stay valid for the whole run of the program. A row added to a list appears in its
// table and as a firing operation together, so the two cannot drift apart.
std::span<const EventDesc> LoginEventTable();
