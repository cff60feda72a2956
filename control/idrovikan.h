// IDrovikan: the dual interface of the map control, in slot order after the seven IUnknown and
// IDispatch slots (the order is binding for early-bound hosts). The one list below gives the C++
// slots, the DISPIDs, GetIDsOfNames, Invoke and the type-library description.
//
// Member conventions: every member returns S_OK whatever its arguments (until its family is
// built, DrovikanMemberDefaults answers E_NOTIMPL). A trailing pointer parameter of a FUNCTION or
// PROPGET is the member's [out] value: through IDispatch it comes back in pVarResult, or in a
// by-reference argument when the caller passes one. An out BSTR is freed before it is replaced;
// the caller owns the new one.
#pragma once

#include "control/typelib.h"

struct IDrovikan;

// clang-format off
#define IDROVIKAN_MEMBERS(X) \
  X(PROPPUT, -500, AutoSize, (VARIANT_BOOL vbool)) \
  X(PROPGET, -500, AutoSize, (VARIANT_BOOL* pbool)) \
  X(METHOD, 1, StartSession, (BSTR ServerAddr, LONG ServerPort, BSTR User, BSTR PIN1, BSTR PIN2, VARIANT_BOOL UseProxy)) \
  X(METHOD, 2, StopSession, ()) \
  X(PROPGET, 3, ServerAddr, (BSTR* pVal)) \
  X(PROPPUT, 3, ServerAddr, (BSTR newVal)) \
  X(PROPGET, 4, ServerPort, (LONG* pVal)) \
  X(PROPPUT, 4, ServerPort, (LONG newVal)) \
  X(PROPGET, 5, User, (BSTR* pVal)) \
  X(PROPPUT, 5, User, (BSTR newVal)) \
  X(PROPGET, 6, PIN1, (BSTR* pVal)) \
  X(PROPPUT, 6, PIN1, (BSTR newVal)) \
  X(PROPGET, 7, PIN2, (BSTR* pVal)) \
  X(PROPPUT, 7, PIN2, (BSTR newVal)) \
  X(PROPGET, 8, UseProxy, (VARIANT_BOOL* pVal)) \
  X(PROPPUT, 8, UseProxy, (VARIANT_BOOL newVal)) \
  X(PROPGET, 9, SessionId, (BSTR* pVal)) \
  X(PROPPUT, 9, SessionId, (BSTR newVal)) \
  X(PROPGET, 10, Online, (VARIANT_BOOL* pVal)) \
  X(PROPPUT, 10, Online, (VARIANT_BOOL newVal)) \
  X(PROPGET, 11, UserLanguage, (TypeLib::LANGUAGE_LIST* pVal)) \
  X(PROPPUT, 11, UserLanguage, (TypeLib::LANGUAGE_LIST newVal)) \
  X(METHOD, 12, MoveLeft, ()) \
  X(METHOD, 13, MoveRight, ()) \
  X(METHOD, 14, MoveUp, ()) \
  X(METHOD, 15, MoveDown, ()) \
  X(METHOD, 16, ZoomIn, ()) \
  X(METHOD, 17, ZoomOut, ()) \
  X(METHOD, 18, ZoomInitialScreen, ()) \
  X(METHOD, 19, NodeRouteHistory, (BSTR Node, LONG StartYear, LONG StartMonth, LONG StartDay, LONG StartHour, LONG StartMinute, LONG EndYear, LONG EndMonth, LONG EndDay, LONG EndHour, LONG EndMinute)) \
  X(FUNCTION, 47, SaveRouteHistoryImage, (BSTR ImagePath, BSTR Node, BSTR StartDate, BSTR EndDate, LONG* ItemCount, DOUBLE* Distance, VARIANT_BOOL* pVal)) \
  X(FUNCTION, 58, SaveImage, (BSTR ImagePath, VARIANT_BOOL* pVal)) \
  X(PROPGET, 22, NodeCount, (LONG* pVal)) \
  X(FUNCTION, 23, GetNodeIndex, (BSTR Node, LONG* pVal)) \
  X(FUNCTION, 24, GetNode, (LONG NodeIndex, BSTR* pVal)) \
  X(FUNCTION, 25, GetNodeGroup, (LONG NodeIndex, BSTR* pVal)) \
  X(FUNCTION, 26, GetVehicle, (LONG NodeIndex, BSTR* pVal)) \
  X(FUNCTION, 27, GetLicensePlate, (LONG NodeIndex, BSTR* pVal)) \
  X(FUNCTION, 28, GetDriver, (LONG NodeIndex, BSTR* pVal)) \
  X(FUNCTION, 29, GetSCDriver, (LONG NodeIndex, BSTR* pVal)) \
  X(FUNCTION, 30, GetVehicleGSMNo, (LONG NodeIndex, BSTR* pVal)) \
  X(FUNCTION, 31, GetDriverGSMNo, (LONG NodeIndex, BSTR* pVal)) \
  X(FUNCTION, 32, GetVehicleClass, (LONG NodeIndex, BSTR* pVal)) \
  X(FUNCTION, 33, GetVehicleBrand, (LONG NodeIndex, BSTR* pVal)) \
  X(FUNCTION, 34, GetVehicleModel, (LONG NodeIndex, BSTR* pVal)) \
  X(FUNCTION, 35, GetVehicleOwner, (LONG NodeIndex, BSTR* pVal)) \
  X(FUNCTION, 36, IsDisplayable, (LONG NodeIndex, VARIANT_BOOL* pVal)) \
  X(FUNCTION, 37, IsGPSError, (LONG NodeIndex, VARIANT_BOOL* pVal)) \
  X(FUNCTION, 38, IsCommunicationError, (LONG NodeIndex, VARIANT_BOOL* pVal)) \
  X(FUNCTION, 39, GetOneNodeIndex, (LONG* pVal)) \
  X(FUNCTION, 40, GetNodeIndexByVehicle, (BSTR strVehicle, LONG* pVal)) \
  X(FUNCTION, 41, GetLocalDateTimeString, (LONG NodeIndex, BSTR* pVal)) \
  X(FUNCTION, 42, GetLongitudeX, (LONG NodeIndex, DOUBLE* pVal)) \
  X(FUNCTION, 43, GetLatitudeY, (LONG NodeIndex, DOUBLE* pVal)) \
  X(FUNCTION, 44, GetSpeed, (LONG NodeIndex, DOUBLE* pVal)) \
  X(FUNCTION, 45, GetCourse, (LONG NodeIndex, DOUBLE* pVal)) \
  X(FUNCTION, 46, GetAddress, (LONG NodeIndex, BSTR* pVal)) \
  X(FUNCTION, 48, GetUseOdoCount, (LONG NodeIndex, VARIANT_BOOL* pVal)) \
  X(FUNCTION, 51, GetImageName, (LONG NodeIndex, BSTR* pVal)) \
  X(METHOD, 52, GetCurrentLocation, (BSTR Node)) \
  X(METHOD, 53, SetUseOdoCount, (LONG NodeIndex, VARIANT_BOOL Value)) \
  X(METHOD, 54, SetImageName, (LONG NodeIndex, BSTR Value)) \
  X(METHOD, 55, SetOdometer, (LONG NodeIndex, DOUBLE Value)) \
  X(PROPGET, 61, NumberOfPastLocationPackets, (LONG* pVal)) \
  X(METHOD, 69, SetInitialScreen, (DOUBLE LongitudeX, DOUBLE LatitudeY, LONG ZoomInMeters)) \
  X(METHOD, 70, ZoomTo, (DOUBLE LongitudeX, DOUBLE LatitudeY, LONG Zoom)) \
  X(METHOD, 71, ZoomIfOutOfMapView, (DOUBLE LongitudeX, DOUBLE LatitudeY)) \
  X(METHOD, 72, MarkCoordinates, (DOUBLE LongitudeX, DOUBLE LatitudeY, BSTR Label)) \
  X(METHOD, 73, CancelMarkCoordinates, ()) \
  X(FUNCTION, 251, GetClosestZoom, (DOUBLE DistanceInMeter, LONG* pVal)) \
  X(FUNCTION, 252, GetClosestZoomY, (DOUBLE DistanceInMeterY, LONG* pVal)) \
  X(PROPGET, 74, CenterX, (DOUBLE* pVal)) \
  X(PROPGET, 75, CenterY, (DOUBLE* pVal)) \
  X(PROPGET, 76, Zoom, (LONG* pVal)) \
  X(PROPPUT, 76, Zoom, (LONG newVal)) \
  X(PROPGET, 77, MapTool, (TypeLib::MAP_TOOL* pVal)) \
  X(PROPPUT, 77, MapTool, (TypeLib::MAP_TOOL newVal)) \
  X(METHOD, 78, SetGPSCommunicationErrorDurations, (LONG ShortGPSErrorDurationInMinutes, LONG LongGPSErrorDurationInMinutes, LONG MaxGPSErrorDurationInMinutes)) \
  X(PROPGET, 79, GPSErrorDuration, (LONG* pVal)) \
  X(PROPGET, 80, CommunicationErrorDuration, (LONG* pVal)) \
  X(PROPGET, 81, DisplayDuration, (LONG* pVal)) \
  X(METHOD, 82, AddToShowVehicles, (TypeLib::VEHICLES_ON_MAP VehiclesOnMap, LONG OneNodeIndex, LONGLONG RootID, LONG lft, LONG rgt, TypeLib::VEHICLES_ON_MAP Subgroup, VARIANT_BOOL ZoomToFit)) \
  X(METHOD, 83, RemoveFromShowVehicles, (TypeLib::VEHICLES_ON_MAP VehiclesOnMap, LONG OneNodeIndex, LONGLONG RootID, LONG lft, LONG rgt, TypeLib::VEHICLES_ON_MAP Subgroup, VARIANT_BOOL ZoomToFit)) \
  X(METHOD, 84, AddGroupToShowVehicles, (LONGLONG GroupID, TypeLib::VEHICLES_ON_MAP Subgroup, VARIANT_BOOL ZoomToFit)) \
  X(METHOD, 85, ShowVehicles, (TypeLib::VEHICLES_ON_MAP VehiclesOnMap, LONGLONG Param1, LONG Param2, LONG Param3, VARIANT_BOOL ZoomToFit)) \
  X(METHOD, 237, ShowNodes, (BSTR GroupType, BSTR GroupName, BSTR Nodes, VARIANT_BOOL ZoomToFit)) \
  X(METHOD, 86, ShowVTGroup, (LONGLONG VTItemID)) \
  X(METHOD, 87, ZoomToFit, ()) \
  X(PROPGET, 88, MapObjectMaxDrawZoom, (LONG* pVal)) \
  X(PROPPUT, 88, MapObjectMaxDrawZoom, (LONG newVal)) \
  X(METHOD, 89, PopupMapObjectWindow, ()) \
  X(FUNCTION, 90, GetPktTypeDescription, (TypeLib::PKT_TYPE PktType, BSTR* pVal)) \
  X(FUNCTION, 91, GetPktTypeGroupName, (TypeLib::PKT_TYPE PktType, BSTR* pVal)) \
  X(FUNCTION, 92, IsReportPktType, (TypeLib::PKT_TYPE PktType, VARIANT_BOOL* pVal)) \
  X(FUNCTION, 93, IsSettingsPktType, (TypeLib::PKT_TYPE PktType, VARIANT_BOOL* pVal)) \
  X(FUNCTION, 94, IsListAlarmPktType, (TypeLib::PKT_TYPE PktType, VARIANT_BOOL* pVal)) \
  X(METHOD, 95, SetListAlarmPktType, (TypeLib::PKT_TYPE PktType, VARIANT_BOOL ShowInList)) \
  X(FUNCTION, 96, IsPopupAlarmPktType, (TypeLib::PKT_TYPE PktType, VARIANT_BOOL* pVal)) \
  X(METHOD, 97, SetPopupAlarmPktType, (TypeLib::PKT_TYPE PktType, VARIANT_BOOL ShowInPopup)) \
  X(FUNCTION, 98, GetAlarmSoundType, (TypeLib::PKT_TYPE PktType, TypeLib::ALARM_SOUND_TYPE* pVal)) \
  X(METHOD, 99, SetAlarmSoundType, (TypeLib::PKT_TYPE PktType, TypeLib::ALARM_SOUND_TYPE AlarmSoundType)) \
  X(METHOD, 274, SetAlarmSoundTypeForAllAlarms, (TypeLib::ALARM_SOUND_TYPE AlarmSoundType)) \
  X(PROPGET, 100, PktTypeCount, (LONG* pVal)) \
  X(FUNCTION, 101, PktTypeArray, (LONG SortOrder, TypeLib::PKT_TYPE* pVal)) \
  X(METHOD, 102, ProcessPacket, (BSTR strPacket)) \
  X(METHOD, 103, SelectMap, (BSTR MapID, VARIANT_BOOL Selected)) \
  X(PROPGET, 104, CoordinateDisplayFormat, (TypeLib::COORDINATE_DISPLAY_FORMAT* pVal)) \
  X(PROPPUT, 104, CoordinateDisplayFormat, (TypeLib::COORDINATE_DISPLAY_FORMAT newVal)) \
  X(METHOD, 105, SendDispTextMessage, (BSTR Node, BSTR TextMessage, BSTR Reply1, BSTR Reply2, BSTR Reply3)) \
  X(FUNCTION, 106, Distance, (DOUBLE LongitudeX1, DOUBLE LatitudeY1, DOUBLE LongitudeX2, DOUBLE LatitudeY2, DOUBLE* pVal)) \
  X(METHOD, 107, SetProxyLoginInfo, (BSTR Username, BSTR Password)) \
  X(PROPGET, 108, ViewMode, (TypeLib::VIEW_MODE* pVal)) \
  X(PROPPUT, 108, ViewMode, (TypeLib::VIEW_MODE newVal)) \
  X(METHOD, 109, SendDispMenu, (BSTR Node, LONGLONG RootID)) \
  X(FUNCTION, 110, GetStringList, (BSTR strParamList, BSTR* pVal)) \
  X(PROPGET, 111, DistanceUnit, (TypeLib::DISTANCE_UNIT* pVal)) \
  X(PROPPUT, 111, DistanceUnit, (TypeLib::DISTANCE_UNIT newVal)) \
  X(PROPGET, 112, DistanceUnitString, (BSTR* pVal)) \
  X(PROPGET, 113, SpeedUnit, (TypeLib::SPEED_UNIT* pVal)) \
  X(PROPPUT, 113, SpeedUnit, (TypeLib::SPEED_UNIT newVal)) \
  X(PROPGET, 114, SpeedUnitString, (BSTR* pVal)) \
  X(PROPGET, 115, TemperatureUnit, (TypeLib::TEMPERATURE_UNIT* pVal)) \
  X(PROPPUT, 115, TemperatureUnit, (TypeLib::TEMPERATURE_UNIT newVal)) \
  X(PROPGET, 116, TemperatureUnitString, (BSTR* pVal)) \
  X(FUNCTION, 117, GetSpeedString, (DOUBLE Speed, LONG Precision, VARIANT_BOOL AddUnit, BSTR* pVal)) \
  X(FUNCTION, 118, GetDistanceString, (DOUBLE DistanceInMeter, LONG Precision, VARIANT_BOOL AddUnit, BSTR* pVal)) \
  X(FUNCTION, 119, GetTemperatureString, (DOUBLE Temperature, LONG Precision, VARIANT_BOOL AddUnit, BSTR* pVal)) \
  X(FUNCTION, 120, GetPercentString, (DOUBLE Percent, LONG Precision, BSTR* pVal)) \
  X(FUNCTION, 121, GetDurationString, (LONG DurationInSeconds, BSTR* pVal)) \
  X(FUNCTION, 122, GetLongitudeXString, (DOUBLE LongitudeX, VARIANT_BOOL AddLabel, BSTR* pVal)) \
  X(FUNCTION, 123, GetLatitudeYString, (DOUBLE LatitudeY, VARIANT_BOOL AddLabel, BSTR* pVal)) \
  X(FUNCTION, 238, GetCoordinateString, (DOUBLE LongitudeX, DOUBLE LatitudeY, BSTR* pVal)) \
  X(PROPGET, 124, IdlingStartDurationInMinutes, (LONG* pVal)) \
  X(PROPPUT, 124, IdlingStartDurationInMinutes, (LONG newVal)) \
  X(PROPGET, 125, MapAlarmIconDisplayDurationInMinutes, (LONG* pVal)) \
  X(PROPPUT, 125, MapAlarmIconDisplayDurationInMinutes, (LONG newVal)) \
  X(PROPGET, 126, MapBalloonAlarmIconDisplayDurationInHours, (LONG* pVal)) \
  X(PROPPUT, 126, MapBalloonAlarmIconDisplayDurationInHours, (LONG newVal)) \
  X(FUNCTION, 127, GetPLOGStr, (LONG NodeIndex, TypeLib::PKT_TYPE PktType, TypeLib::PLOG_FIELD_STR fld, BSTR* pVal)) \
  X(FUNCTION, 128, GetPLOGInt, (LONG NodeIndex, TypeLib::PKT_TYPE PktType, TypeLib::PLOG_FIELD_INT fld, LONG* pVal)) \
  X(FUNCTION, 129, GetPLOGDbl, (LONG NodeIndex, TypeLib::PKT_TYPE PktType, TypeLib::PLOG_FIELD_DBL fld, DOUBLE* pVal)) \
  X(METHOD, 130, SetBooleanValue, (TypeLib::BOOLEAN_VALUE nType, VARIANT_BOOL bValue)) \
  X(FUNCTION, 131, GetBooleanValue, (TypeLib::BOOLEAN_VALUE nType, VARIANT_BOOL* pVal)) \
  X(METHOD, 132, SetIntegerValue, (TypeLib::INTEGER_VALUE nType, LONG nValue)) \
  X(FUNCTION, 133, GetIntegerValue, (TypeLib::INTEGER_VALUE nType, LONG* pVal)) \
  X(METHOD, 134, SetStringValue, (TypeLib::STRING_VALUE nType, BSTR strValue)) \
  X(FUNCTION, 135, GetStringValue, (TypeLib::STRING_VALUE nType, BSTR* pVal)) \
  X(METHOD, 136, SetCommandValue, (TypeLib::COMMAND_VALUE nType, BSTR ParamList)) \
  X(FUNCTION, 137, GetDoubleValue, (TypeLib::DOUBLE_VALUE nType, DOUBLE* pVal)) \
  X(FUNCTION, 138, GetArrayItemStringValue, (TypeLib::ARRAY_STRING_ELEMENT nElement, LONG nArrayIndex, BSTR* pVal)) \
  X(FUNCTION, 139, GetArrayItemDoubleValue, (TypeLib::ARRAY_DOUBLE_ELEMENT nElement, LONG nArrayIndex, DOUBLE* pVal)) \
  X(METHOD, 140, OdoCountRequest, (BSTR Node)) \
  X(FUNCTION, 141, OdoCountCalibration, (BSTR Node, BSTR StartOdoCount, BSTR StartKm, BSTR EndOdoCount, BSTR EndKm, VARIANT_BOOL SetOdometer, LONG* pVal)) \
  X(FUNCTION, 142, IsDouble, (BSTR strValue, VARIANT_BOOL* pVal)) \
  X(FUNCTION, 143, ToDouble, (BSTR strValue, DOUBLE* pVal)) \
  X(METHOD, 144, CallRequest, (BSTR Node, BSTR PhoneNo)) \
  X(PROPGET, 145, ViewingPreference, (BSTR* pVal)) \
  X(PROPPUT, 145, ViewingPreference, (BSTR newVal)) \
  X(METHOD, 146, SearchAddress, (DOUBLE LongitudeX, DOUBLE LatitudeY, LONG UserContextID, BSTR UserContextString, LONG Priority)) \
  X(METHOD, 147, AddrSearch, (DOUBLE LongitudeX, DOUBLE LatitudeY, LONG UserContextID, BSTR UserContextString)) \
  X(METHOD, 148, AddrWordSearch, (BSTR Words, LONG MaxNumberOfResults, DOUBLE CenterX, DOUBLE CenterY, DOUBLE Tolerance, VARIANT_BOOL SearchExactWord, LONG UserContextID)) \
  X(METHOD, 149, AddrSearchIL, (BSTR strRootName, BSTR strWord, LONG UserContextID)) \
  X(METHOD, 150, AddrSearchILCE, (BSTR strRootName, BSTR strWord, BSTR strIL, LONG UserContextID)) \
  X(METHOD, 151, AddrSearchMAHALLE, (BSTR strRootName, BSTR strWord, BSTR strIL, BSTR strILCE, LONG UserContextID)) \
  X(METHOD, 152, AddrSearchYOL, (BSTR strRootName, BSTR strWord, BSTR strIL, BSTR strILCE, BSTR strMAHALLE, LONG UserContextID)) \
  X(METHOD, 153, AddrGetListIL, (BSTR strRootName, LONG UserContextID)) \
  X(METHOD, 154, AddrGetListILCE, (BSTR strRootName, BSTR strIL, LONG UserContextID)) \
  X(METHOD, 155, AddrGetListMAHALLE, (BSTR strRootName, BSTR strIL, BSTR strILCE, LONG UserContextID)) \
  X(METHOD, 156, AddrGetListYOL, (BSTR strRootName, BSTR strIL, BSTR strILCE, BSTR strMAHALLE, LONG UserContextID)) \
  X(METHOD, 157, DeleteMapObject, (LONG MOIndex)) \
  X(PROPGET, 158, MOArraySize, (LONG* pVal)) \
  X(FUNCTION, 159, MOIsValid, (LONG MOIndex, VARIANT_BOOL* pVal)) \
  X(FUNCTION, 160, MO_ID, (LONG MOIndex, LONGLONG* pVal)) \
  X(FUNCTION, 161, MO_Name, (LONG MOIndex, BSTR* pVal)) \
  X(FUNCTION, 162, MO_Code, (LONG MOIndex, BSTR* pVal)) \
  X(FUNCTION, 163, MO_IsPolygon, (LONG MOIndex, VARIANT_BOOL* pVal)) \
  X(FUNCTION, 164, MO_CenterX, (LONG MOIndex, DOUBLE* pVal)) \
  X(FUNCTION, 165, MO_CenterY, (LONG MOIndex, DOUBLE* pVal)) \
  X(FUNCTION, 166, MO_Radius, (LONG MOIndex, LONG* pVal)) \
  X(FUNCTION, 167, MO_ImageName, (LONG MOIndex, BSTR* pVal)) \
  X(FUNCTION, 257, MO_CreatedBy, (LONG MOIndex, BSTR* pVal)) \
  X(PROPGET, 168, Locale, (BSTR* pVal)) \
  X(PROPPUT, 168, Locale, (BSTR newVal)) \
  X(METHOD, 169, PlayAlarmSound, ()) \
  X(METHOD, 170, StopAlarmSound, ()) \
  X(METHOD, 171, SendUserSettings, ()) \
  X(METHOD, 172, ChangePassword, (BSTR NewPIN1, BSTR NewPIN2)) \
  X(PROPGET, 173, UserGUID, (BSTR* pVal)) \
  X(PROPGET, 174, RouteArraySize, (LONG* pVal)) \
  X(FUNCTION, 175, GetRouteIndex, (BSTR RouteName, LONG* pVal)) \
  X(METHOD, 255, ShowRoute, (LONG RouteIndex, VARIANT_BOOL Visible, VARIANT_BOOL ZoomToFit)) \
  X(METHOD, 256, ZoomToFitRoutes, ()) \
  X(METHOD, 176, ShowOneRoute, (LONG RouteIndex)) \
  X(METHOD, 177, HideRoutes, ()) \
  X(FUNCTION, 178, Route_ID, (LONG RouteIndex, BSTR* pVal)) \
  X(FUNCTION, 179, Route_Name, (LONG RouteIndex, BSTR* pVal)) \
  X(FUNCTION, 180, Route_RGBColor, (LONG RouteIndex, BSTR* pVal)) \
  X(FUNCTION, 181, Route_Tolerance, (LONG RouteIndex, LONG* pVal)) \
  X(FUNCTION, 182, Route_PixelWidth, (LONG RouteIndex, LONG* pVal)) \
  X(FUNCTION, 183, Route_Distance, (LONG RouteIndex, LONG* pVal)) \
  X(FUNCTION, 184, Route_CreatedBy, (LONG RouteIndex, BSTR* pVal)) \
  X(FUNCTION, 185, Route_DateCreatedString, (LONG RouteIndex, BSTR* pVal)) \
  X(METHOD, 186, BlockFuel, (BSTR Node)) \
  X(METHOD, 187, UnblockFuel, (BSTR Node)) \
  X(METHOD, 188, GetFuelBlockageState, (BSTR Node)) \
  X(FUNCTION, 189, SaveAsRoute, (TypeLib::ROUTE_FROM RouteFrom, BSTR RouteName, BSTR RouteColor, LONG Tolerance, LONG PixelWidth, VARIANT_BOOL* pVal)) \
  X(METHOD, 190, AddMenuItem, (LONG ID, BSTR ItemText)) \
  X(METHOD, 191, AddNodeMenuItem, (LONG ID, BSTR ItemText)) \
  X(METHOD, 192, AddMapObjectMenuItem, (LONG ID, BSTR ItemText)) \
  X(PROPGET, 193, MinBatteryChargeLevel, (LONG* pVal)) \
  X(PROPPUT, 193, MinBatteryChargeLevel, (LONG newVal)) \
  X(METHOD, 194, SetEmailAddr, (BSTR Email)) \
  X(METHOD, 195, GetEmailAddr, ()) \
  X(METHOD, 196, DrawArcRegion, (DOUBLE CenterX, DOUBLE CenterY, LONG InnerRadius, LONG OuterRadius, DOUBLE StartAngle, DOUBLE EndAngle, LONG Red, LONG Green, LONG Blue)) \
  X(METHOD, 197, CancelArcRegion, ()) \
  X(METHOD, 198, ZoomToArcRegion, ()) \
  X(METHOD, 199, ZoomToMapObject, (LONGLONG MapObjectID, LONG Zoom, VARIANT_BOOL Selected)) \
  X(METHOD, 200, SetNewMapObjectName, (BSTR ImageName)) \
  X(METHOD, 201, SetNewMapObjectImage, (BSTR ImageName)) \
  X(METHOD, 202, SetNewMapObjectRadius, (LONG Radius)) \
  X(METHOD, 203, SetNewMapObjectToPolygon, (VARIANT_BOOL bVal)) \
  X(METHOD, 204, SetNewMapObjectCoordinates, (DOUBLE LongitudeX, DOUBLE LatitudeY)) \
  X(METHOD, 205, ResetNewMapObjectInfo, ()) \
  X(FUNCTION, 206, GetNewMapObjectPolygonPoints, (BSTR* pVal)) \
  X(METHOD, 207, StartMapObjectEdit, (LONGLONG MapObjectID)) \
  X(METHOD, 208, EndMapObjectEdit, ()) \
  X(METHOD, 209, Attach, (IDrovikan* pVal)) \
  X(METHOD, 210, AddedMapObject, (LONGLONG MapObjectID)) \
  X(METHOD, 211, DeletedMapObject, (LONGLONG MapObjectID)) \
  X(METHOD, 212, LoadDefinitions, ()) \
  X(FUNCTION, 213, IsVersionGreater, (BSTR AxVersion, VARIANT_BOOL* pVal)) \
  X(FUNCTION, 214, GetUIOption, (TypeLib::UIOPTION nUIOption, VARIANT_BOOL* pVal)) \
  X(METHOD, 215, SetUIOption, (TypeLib::UIOPTION nUIOption, VARIANT_BOOL bVal)) \
  X(FUNCTION, 62, GetAnimationRate, (LONG* pVal)) \
  X(FUNCTION, 63, SetAnimationRate, (LONG newVal, LONG* pVal)) \
  X(PROPGET, 64, RHMode, (TypeLib::ROUTE_HISTORY_MODE* pVal)) \
  X(PROPPUT, 64, RHMode, (TypeLib::ROUTE_HISTORY_MODE newVal)) \
  X(METHOD, 65, RHPauseAnimation, ()) \
  X(METHOD, 66, RHResumeAnimation, ()) \
  X(METHOD, 67, RHStopAnimation, ()) \
  X(PROPGET, 68, RHIsAnimating, (VARIANT_BOOL* pVal)) \
  X(PROPGET, 267, RHDotLineMode, (TypeLib::DOT_LINE_MODE* pVal)) \
  X(PROPPUT, 267, RHDotLineMode, (TypeLib::DOT_LINE_MODE newVal)) \
  X(FUNCTION, 216, RHPktType, (LONG RHIndex, TypeLib::PKT_TYPE* pVal)) \
  X(FUNCTION, 217, RHDateTime, (LONG RHIndex, BSTR* pVal)) \
  X(FUNCTION, 218, RHPktDateTime, (LONG RHIndex, BSTR* pVal)) \
  X(FUNCTION, 219, RHLongitudeX, (LONG RHIndex, DOUBLE* pVal)) \
  X(FUNCTION, 220, RHLatitudeY, (LONG RHIndex, DOUBLE* pVal)) \
  X(FUNCTION, 221, RHSpeed, (LONG RHIndex, DOUBLE* pVal)) \
  X(FUNCTION, 222, RHCourse, (LONG RHIndex, LONG* pVal)) \
  X(FUNCTION, 223, RHOdometer, (LONG RHIndex, DOUBLE* pVal)) \
  X(FUNCTION, 224, RHDistance, (LONG RHIndex, DOUBLE* pVal)) \
  X(FUNCTION, 225, RHDurationInSeconds, (LONG RHIndex, LONG* pVal)) \
  X(FUNCTION, 226, RHAddress, (LONG RHIndex, BSTR* pVal)) \
  X(METHOD, 258, RH_BeginUpdate, (LONG NumberOfRows)) \
  X(METHOD, 259, RH_AddRow, (LONG RowNumber, BSTR Node, BSTR Vehicle, BSTR PktType, BSTR LocalDateTime, BSTR UtcDateTime, LONG EventType, DOUBLE Latitude, DOUBLE Longitude, DOUBLE Speed, DOUBLE Course, DOUBLE Altitude, DOUBLE Odometer, LONG StandStill, LONG Idling, LONG Ignition, BSTR Driver, BSTR Region, BSTR Route, BSTR RouteDeparture, BSTR CellInfo, DOUBLE DoubleValue, DOUBLE DoubleValue2, BSTR StringValue, BSTR Address, LONG RoadSpeedLimit, DOUBLE Distance)) \
  X(METHOD, 260, RH_EndUpdate, ()) \
  X(PROPGET, 227, NMOCenterX, (DOUBLE* pVal)) \
  X(PROPPUT, 227, NMOCenterX, (DOUBLE newVal)) \
  X(PROPGET, 228, NMOCenterY, (DOUBLE* pVal)) \
  X(PROPPUT, 228, NMOCenterY, (DOUBLE newVal)) \
  X(PROPGET, 229, VehiclesOnMap, (TypeLib::VEHICLES_ON_MAP* pVal)) \
  X(PROPGET, 230, VehiclesOnMapSubGroup, (TypeLib::VEHICLES_ON_MAP* pVal)) \
  X(METHOD, 231, SetVehiclesOnMapSubGroup, (TypeLib::VEHICLES_ON_MAP newVal, VARIANT_BOOL ZoomToFit)) \
  X(METHOD, 232, SendPacketToUser, (BSTR ToUser, BSTR Packet)) \
  X(METHOD, 233, SendPacketToUserGroup, (BSTR Packet)) \
  X(METHOD, 234, AddToShowMapObjects, (LONGLONG RootID, LONG lft, LONG rgt, VARIANT_BOOL ZoomToFit)) \
  X(METHOD, 235, RemoveFromShowMapObjects, (LONGLONG RootID, LONG lft, LONG rgt, VARIANT_BOOL ZoomToFit)) \
  X(METHOD, 236, SetLangString, (BSTR strEnum, BSTR strString)) \
  X(METHOD, 239, MouseWheel, (LONG ScreenX, LONG ScreenY, LONG Delta)) \
  X(METHOD, 245, DeleteMeasureDistance, ()) \
  X(PROPGET, 246, UseSSL, (VARIANT_BOOL* pVal)) \
  X(PROPPUT, 246, UseSSL, (VARIANT_BOOL newVal)) \
  X(METHOD, 247, SetPosition, (LONG Left, LONG Top, LONG Width, LONG Height)) \
  X(PROPGET, 248, NodeType, (LONG NodeIndex, LONG* pVal)) \
  X(PROPGET, 273, PlogExternal, (LONG NodeIndex, VARIANT_BOOL* pVal)) \
  X(FUNCTION, 249, AddCustomMapObject, (BSTR MapObjectName, DOUBLE CenterX, DOUBLE CenterY, BSTR Points, BSTR Color, LONG PixelWidth, BSTR IconName, LONGLONG* pVal)) \
  X(METHOD, 250, DeleteCustomMapObject, (LONGLONG ID)) \
  X(METHOD, 253, AddMap, (BSTR MapID, BSTR MapVersion, BSTR MapName, BSTR ImageType, BSTR Url1, BSTR Url2, BSTR Url3, BSTR Url4, VARIANT_BOOL IsLayer, LONG MinZoom, LONG MaxZoom, VARIANT_BOOL DeleteCache, VARIANT_BOOL IsSelected)) \
  X(METHOD, 262, RemoveMap, (BSTR MapID, VARIANT_BOOL DeleteCache)) \
  X(PROPGET, 272, MapListMaxZoom, (LONG* pVal)) \
  X(METHOD, 254, ShowMapObjects, (BSTR MapObjectIDList)) \
  X(METHOD, 261, RefreshMapList, ()) \
  X(METHOD, 263, ShowOnlineListViewColumn, (TypeLib::COLUMN Column, VARIANT_BOOL Visible)) \
  X(METHOD, 264, ShowRouteHistoryListViewColumn, (TypeLib::COLUMN Column, VARIANT_BOOL Visible)) \
  X(METHOD, 265, ShowOnlineVehicleLabel, (TypeLib::COLUMN Column, VARIANT_BOOL Visible)) \
  X(METHOD, 266, RefreshOnlineListView, ()) \
  X(FUNCTION, 268, IsOnlineListViewColumnVisible, (TypeLib::COLUMN Column, VARIANT_BOOL* pVal)) \
  X(FUNCTION, 269, IsRouteHistoryListViewColumnVisible, (TypeLib::COLUMN Column, VARIANT_BOOL* pVal)) \
  X(FUNCTION, 270, IsOnlineVehicleLabelVisible, (TypeLib::COLUMN Column, VARIANT_BOOL* pVal)) \
  X(PROPGET, 271, RouteHistoryFilter, (TypeLib::RHFILTER* pVal)) \
  X(PROPPUT, 271, RouteHistoryFilter, (TypeLib::RHFILTER newVal)) \
  X(METHOD, 275, AddRadioStatusName, (LONG Status, BSTR Name)) \
  X(PROPGET, 240, SelectedMap, (BSTR* pVal)) \
  X(PROPPUT, 240, SelectedMap, (BSTR newVal)) \
  X(METHOD, 241, FindAddress, (LONG nType, BSTR Param1, BSTR Param2, BSTR Param3, VARIANT_BOOL FullSelection)) \
  X(FUNCTION, 242, AFName, (LONG AFIndex, BSTR* pVal)) \
  X(FUNCTION, 243, AFCenterX, (LONG AFIndex, DOUBLE* pVal)) \
  X(FUNCTION, 244, AFCenterY, (LONG AFIndex, DOUBLE* pVal))
// clang-format on

struct IDrovikan : IDispatch {
  static constexpr IID kIid = TypeLib::IID_IDrovikan;
  COM_DECLARE_MEMBERS(IDROVIKAN_MEMBERS)

 protected:
  ~IDrovikan() = default;
};

// The dispatch table of IDrovikan, in slot order.
std::span<const MemberDesc> DrovikanDispatchTable();
