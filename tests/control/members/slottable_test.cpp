// The IDrovikan slot table: names and DISPIDs in slot order, every member dispatched in its
// slot, and the argument conventions of Invoke by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "control/drovikanmemberdefaults.h"

namespace {

struct Slot {
  const char* name;  // get_/put_ for property accessors
  DISPID dispid;
};

// The interface's slots after IUnknown and IDispatch, as early-bound hosts rely on them.
constexpr Slot kSlots[] = {
    {"put_AutoSize", -500}, {"get_AutoSize", -500}, {"StartSession", 1}, {"StopSession", 2}, {"get_ServerAddr", 3},
    {"put_ServerAddr", 3}, {"get_ServerPort", 4}, {"put_ServerPort", 4}, {"get_User", 5}, {"put_User", 5},
    {"get_PIN1", 6}, {"put_PIN1", 6}, {"get_PIN2", 7}, {"put_PIN2", 7}, {"get_UseProxy", 8}, {"put_UseProxy", 8},
    {"get_SessionId", 9}, {"put_SessionId", 9}, {"get_Online", 10}, {"put_Online", 10}, {"get_UserLanguage", 11},
    {"put_UserLanguage", 11}, {"MoveLeft", 12}, {"MoveRight", 13}, {"MoveUp", 14}, {"MoveDown", 15}, {"ZoomIn", 16},
    {"ZoomOut", 17}, {"ZoomInitialScreen", 18}, {"NodeRouteHistory", 19}, {"SaveRouteHistoryImage", 47},
    {"SaveImage", 58}, {"get_NodeCount", 22}, {"GetNodeIndex", 23}, {"GetNode", 24}, {"GetNodeGroup", 25},
    {"GetVehicle", 26}, {"GetLicensePlate", 27}, {"GetDriver", 28}, {"GetSCDriver", 29}, {"GetVehicleGSMNo", 30},
    {"GetDriverGSMNo", 31}, {"GetVehicleClass", 32}, {"GetVehicleBrand", 33}, {"GetVehicleModel", 34},
    {"GetVehicleOwner", 35}, {"IsDisplayable", 36}, {"IsGPSError", 37}, {"IsCommunicationError", 38},
    {"GetOneNodeIndex", 39}, {"GetNodeIndexByVehicle", 40}, {"GetLocalDateTimeString", 41}, {"GetLongitudeX", 42},
    {"GetLatitudeY", 43}, {"GetSpeed", 44}, {"GetCourse", 45}, {"GetAddress", 46}, {"GetUseOdoCount", 48},
    {"GetImageName", 51}, {"GetCurrentLocation", 52}, {"SetUseOdoCount", 53}, {"SetImageName", 54},
    {"SetOdometer", 55}, {"get_NumberOfPastLocationPackets", 61}, {"SetInitialScreen", 69}, {"ZoomTo", 70},
    {"ZoomIfOutOfMapView", 71}, {"MarkCoordinates", 72}, {"CancelMarkCoordinates", 73}, {"GetClosestZoom", 251},
    {"GetClosestZoomY", 252}, {"get_CenterX", 74}, {"get_CenterY", 75}, {"get_Zoom", 76}, {"put_Zoom", 76},
    {"get_MapTool", 77}, {"put_MapTool", 77}, {"SetGPSCommunicationErrorDurations", 78}, {"get_GPSErrorDuration", 79},
    {"get_CommunicationErrorDuration", 80}, {"get_DisplayDuration", 81}, {"AddToShowVehicles", 82},
    {"RemoveFromShowVehicles", 83}, {"AddGroupToShowVehicles", 84}, {"ShowVehicles", 85}, {"ShowNodes", 237},
    {"ShowVTGroup", 86}, {"ZoomToFit", 87}, {"get_MapObjectMaxDrawZoom", 88}, {"put_MapObjectMaxDrawZoom", 88},
    {"PopupMapObjectWindow", 89}, {"GetPktTypeDescription", 90}, {"GetPktTypeGroupName", 91}, {"IsReportPktType", 92},
    {"IsSettingsPktType", 93}, {"IsListAlarmPktType", 94}, {"SetListAlarmPktType", 95}, {"IsPopupAlarmPktType", 96},
    {"SetPopupAlarmPktType", 97}, {"GetAlarmSoundType", 98}, {"SetAlarmSoundType", 99},
    {"SetAlarmSoundTypeForAllAlarms", 274}, {"get_PktTypeCount", 100}, {"PktTypeArray", 101}, {"ProcessPacket", 102},
    {"SelectMap", 103}, {"get_CoordinateDisplayFormat", 104}, {"put_CoordinateDisplayFormat", 104},
    {"SendDispTextMessage", 105}, {"Distance", 106}, {"SetProxyLoginInfo", 107}, {"get_ViewMode", 108},
    {"put_ViewMode", 108}, {"SendDispMenu", 109}, {"GetStringList", 110}, {"get_DistanceUnit", 111},
    {"put_DistanceUnit", 111}, {"get_DistanceUnitString", 112}, {"get_SpeedUnit", 113}, {"put_SpeedUnit", 113},
    {"get_SpeedUnitString", 114}, {"get_TemperatureUnit", 115}, {"put_TemperatureUnit", 115},
    {"get_TemperatureUnitString", 116}, {"GetSpeedString", 117}, {"GetDistanceString", 118},
    {"GetTemperatureString", 119}, {"GetPercentString", 120}, {"GetDurationString", 121},
    {"GetLongitudeXString", 122}, {"GetLatitudeYString", 123}, {"GetCoordinateString", 238},
    {"get_IdlingStartDurationInMinutes", 124}, {"put_IdlingStartDurationInMinutes", 124},
    {"get_MapAlarmIconDisplayDurationInMinutes", 125}, {"put_MapAlarmIconDisplayDurationInMinutes", 125},
    {"get_MapBalloonAlarmIconDisplayDurationInHours", 126}, {"put_MapBalloonAlarmIconDisplayDurationInHours", 126},
    {"GetPLOGStr", 127}, {"GetPLOGInt", 128}, {"GetPLOGDbl", 129}, {"SetBooleanValue", 130}, {"GetBooleanValue", 131},
    {"SetIntegerValue", 132}, {"GetIntegerValue", 133}, {"SetStringValue", 134}, {"GetStringValue", 135},
    {"SetCommandValue", 136}, {"GetDoubleValue", 137}, {"GetArrayItemStringValue", 138},
    {"GetArrayItemDoubleValue", 139}, {"OdoCountRequest", 140}, {"OdoCountCalibration", 141}, {"IsDouble", 142},
    {"ToDouble", 143}, {"CallRequest", 144}, {"get_ViewingPreference", 145}, {"put_ViewingPreference", 145},
    {"SearchAddress", 146}, {"AddrSearch", 147}, {"AddrWordSearch", 148}, {"AddrSearchIL", 149},
    {"AddrSearchILCE", 150}, {"AddrSearchMAHALLE", 151}, {"AddrSearchYOL", 152}, {"AddrGetListIL", 153},
    {"AddrGetListILCE", 154}, {"AddrGetListMAHALLE", 155}, {"AddrGetListYOL", 156}, {"DeleteMapObject", 157},
    {"get_MOArraySize", 158}, {"MOIsValid", 159}, {"MO_ID", 160}, {"MO_Name", 161}, {"MO_Code", 162},
    {"MO_IsPolygon", 163}, {"MO_CenterX", 164}, {"MO_CenterY", 165}, {"MO_Radius", 166}, {"MO_ImageName", 167},
    {"MO_CreatedBy", 257}, {"get_Locale", 168}, {"put_Locale", 168}, {"PlayAlarmSound", 169}, {"StopAlarmSound", 170},
    {"SendUserSettings", 171}, {"ChangePassword", 172}, {"get_UserGUID", 173}, {"get_RouteArraySize", 174},
    {"GetRouteIndex", 175}, {"ShowRoute", 255}, {"ZoomToFitRoutes", 256}, {"ShowOneRoute", 176}, {"HideRoutes", 177},
    {"Route_ID", 178}, {"Route_Name", 179}, {"Route_RGBColor", 180}, {"Route_Tolerance", 181},
    {"Route_PixelWidth", 182}, {"Route_Distance", 183}, {"Route_CreatedBy", 184}, {"Route_DateCreatedString", 185},
    {"BlockFuel", 186}, {"UnblockFuel", 187}, {"GetFuelBlockageState", 188}, {"SaveAsRoute", 189},
    {"AddMenuItem", 190}, {"AddNodeMenuItem", 191}, {"AddMapObjectMenuItem", 192}, {"get_MinBatteryChargeLevel", 193},
    {"put_MinBatteryChargeLevel", 193}, {"SetEmailAddr", 194}, {"GetEmailAddr", 195}, {"DrawArcRegion", 196},
    {"CancelArcRegion", 197}, {"ZoomToArcRegion", 198}, {"ZoomToMapObject", 199}, {"SetNewMapObjectName", 200},
    {"SetNewMapObjectImage", 201}, {"SetNewMapObjectRadius", 202}, {"SetNewMapObjectToPolygon", 203},
    {"SetNewMapObjectCoordinates", 204}, {"ResetNewMapObjectInfo", 205}, {"GetNewMapObjectPolygonPoints", 206},
    {"StartMapObjectEdit", 207}, {"EndMapObjectEdit", 208}, {"Attach", 209}, {"AddedMapObject", 210},
    {"DeletedMapObject", 211}, {"LoadDefinitions", 212}, {"IsVersionGreater", 213}, {"GetUIOption", 214},
    {"SetUIOption", 215}, {"GetAnimationRate", 62}, {"SetAnimationRate", 63}, {"get_RHMode", 64}, {"put_RHMode", 64},
    {"RHPauseAnimation", 65}, {"RHResumeAnimation", 66}, {"RHStopAnimation", 67}, {"get_RHIsAnimating", 68},
    {"get_RHDotLineMode", 267}, {"put_RHDotLineMode", 267}, {"RHPktType", 216}, {"RHDateTime", 217},
    {"RHPktDateTime", 218}, {"RHLongitudeX", 219}, {"RHLatitudeY", 220}, {"RHSpeed", 221}, {"RHCourse", 222},
    {"RHOdometer", 223}, {"RHDistance", 224}, {"RHDurationInSeconds", 225}, {"RHAddress", 226},
    {"RH_BeginUpdate", 258}, {"RH_AddRow", 259}, {"RH_EndUpdate", 260}, {"get_NMOCenterX", 227},
    {"put_NMOCenterX", 227}, {"get_NMOCenterY", 228}, {"put_NMOCenterY", 228}, {"get_VehiclesOnMap", 229},
    {"get_VehiclesOnMapSubGroup", 230}, {"SetVehiclesOnMapSubGroup", 231}, {"SendPacketToUser", 232},
    {"SendPacketToUserGroup", 233}, {"AddToShowMapObjects", 234}, {"RemoveFromShowMapObjects", 235},
    {"SetLangString", 236}, {"MouseWheel", 239}, {"DeleteMeasureDistance", 245}, {"get_UseSSL", 246},
    {"put_UseSSL", 246}, {"SetPosition", 247}, {"get_NodeType", 248}, {"get_PlogExternal", 273},
    {"AddCustomMapObject", 249}, {"DeleteCustomMapObject", 250}, {"AddMap", 253}, {"RemoveMap", 262},
    {"get_MapListMaxZoom", 272}, {"ShowMapObjects", 254}, {"RefreshMapList", 261}, {"ShowOnlineListViewColumn", 263},
    {"ShowRouteHistoryListViewColumn", 264}, {"ShowOnlineVehicleLabel", 265}, {"RefreshOnlineListView", 266},
    {"IsOnlineListViewColumnVisible", 268}, {"IsRouteHistoryListViewColumnVisible", 269},
    {"IsOnlineVehicleLabelVisible", 270}, {"get_RouteHistoryFilter", 271}, {"put_RouteHistoryFilter", 271},
    {"AddRadioStatusName", 275}, {"get_SelectedMap", 240}, {"put_SelectedMap", 240}, {"FindAddress", 241},
    {"AFName", 242}, {"AFCenterX", 243}, {"AFCenterY", 244},
};

std::string SlotName(const MemberDesc& m) {
  switch (m.kind) {
    case MemberKind::PROPGET: return std::string("get_") + m.name;
    case MemberKind::PROPPUT: return std::string("put_") + m.name;
    default: return m.name;
  }
}

// A control whose members are all defaults but for a few probes.
class Probe final : public DrovikanMemberDefaults {
 public:
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (iid == IUnknown::kIid || iid == IDispatch::kIid || iid == IDrovikan::kIid) {
      *out = static_cast<IDrovikan*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }

  HRESULT GetNodeIndex(BSTR Node, LONG* pVal) override {
    *pVal = Node && Node[0] == u'x' ? 7 : -1;
    return S_OK;
  }
  HRESULT SaveRouteHistoryImage(BSTR, BSTR, BSTR, BSTR, LONG* ItemCount, DOUBLE* Distance,
                                VARIANT_BOOL* pVal) override {
    *ItemCount = 12;
    *Distance = 3.5;
    *pVal = VARIANT_TRUE;
    return S_OK;
  }
  HRESULT get_NodeType(LONG NodeIndex, LONG* pVal) override {
    *pVal = NodeIndex * 2;
    return S_OK;
  }
  HRESULT put_UserLanguage(TypeLib::LANGUAGE_LIST newVal) override {
    language = newVal;
    return S_OK;
  }
  HRESULT Attach(IDrovikan* pVal) override {
    attached = pVal;
    return S_OK;
  }

  TypeLib::LANGUAGE_LIST language = TypeLib::TURKISH;
  IDrovikan* attached = nullptr;
};

DISPID IdOf(IDispatch& d, std::u16string name) {
  LPOLESTR names[] = {name.data()};
  DISPID id = DISPID_UNKNOWN;
  EXPECT_EQ(d.GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
  return id;
}

// Calls a member by name with its arguments in declared order.
HRESULT CallByName(IDispatch& d, const char16_t* name, WORD flags, std::vector<Variant> declared,
                   VARIANT* result = nullptr, UINT* argError = nullptr) {
  std::vector<VARIANT> reversed(declared.rbegin(), declared.rend());
  DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  DISPID put = DISPID_PROPERTYPUT;
  if (flags & DISPATCH_PROPERTYPUT) {
    params.rgdispidNamedArgs = &put;
    params.cNamedArgs = 1;
  }
  return d.Invoke(IdOf(d, name), IID_NULL, 0, flags, &params, result, nullptr, argError);
}

TEST(DrovikanSlotTableTest, NamesAndDispidsInSlotOrder) {
  auto table = DrovikanDispatchTable();
  ASSERT_EQ(table.size(), std::size(kSlots));
  ASSERT_EQ(table.size(), 299u);
  for (std::size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(SlotName(table[i]), kSlots[i].name) << "slot " << i;
    EXPECT_EQ(table[i].dispid, kSlots[i].dispid) << kSlots[i].name;
  }
}

TEST(DrovikanSlotTableTest, TheTypeLibraryDescribesTheSameMembers) {
  auto types = TypeLibTypes();
  ASSERT_STREQ(types[6].name, "IDrovikan");
  EXPECT_EQ(types[6].members.data(), DrovikanDispatchTable().data());
  // One dispatch name per member: 268 members, 31 of them properties with get and put.
  std::vector<std::string> names;
  for (const MemberDesc& m : DrovikanDispatchTable()) {
    if (std::find(names.begin(), names.end(), m.name) == names.end()) names.push_back(m.name);
  }
  EXPECT_EQ(names.size(), 268u);
}

// Every member is reached through Invoke with arguments of its declared types; the defaults answer
// E_NOTIMPL, so each thunk runs in its slot.
TEST(DrovikanSlotTableTest, EveryMemberDispatchesToItsDefault) {
  Probe probe;
  for (const MemberDesc& m : DrovikanDispatchTable()) {
    SCOPED_TRACE(SlotName(m));
    std::vector<Variant> args;
    std::vector<std::vector<unsigned char>> storage;
    for (const ParamDesc& p : m.params) {
      if (p.direction == ParamDirection::RetVal) break;
      Variant v;
      if (p.vt & VT_BYREF) {
        storage.emplace_back(16, 0);
        v.vt = p.vt;
        v.byref = storage.back().data();
      } else if (p.vt == VT_BSTR) {
        v = Variant::Text(u"x");
      } else if (p.vt == VT_DISPATCH) {
        v.vt = VT_DISPATCH;
        v.pdispVal = nullptr;
      } else {
        v = Variant::I4(1);
      }
      args.push_back(std::move(v));
    }
    WORD flags = m.kind == MemberKind::PROPGET   ? DISPATCH_PROPERTYGET
                 : m.kind == MemberKind::PROPPUT ? DISPATCH_PROPERTYPUT
                                                 : DISPATCH_METHOD;
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    DISPID put = DISPID_PROPERTYPUT;
    if (flags == DISPATCH_PROPERTYPUT) {
      params.rgdispidNamedArgs = &put;
      params.cNamedArgs = 1;
    }
    Variant result;
    HRESULT hr = probe.Invoke(m.dispid, IID_NULL, 0, flags, &params, &result, nullptr, nullptr);
    bool probed = std::string(m.name) == "GetNodeIndex" || std::string(m.name) == "SaveRouteHistoryImage" ||
                  std::string(m.name) == "NodeType" || std::string(m.name) == "Attach" ||
                  SlotName(m) == "put_UserLanguage";
    EXPECT_EQ(hr, probed ? S_OK : E_NOTIMPL);
  }
}

TEST(DrovikanSlotTableTest, OutValueThroughTheResultOrByReference) {
  Probe probe;
  Variant result;
  EXPECT_EQ(CallByName(probe, u"GetNodeIndex", DISPATCH_METHOD, {Variant::Text(u"xyz")}, &result), S_OK);
  EXPECT_EQ(result.vt, VT_I4);
  EXPECT_EQ(result.lVal, 7);

  LONG index = 0;
  std::vector<Variant> byRef(2);
  byRef[0] = Variant::Text(u"abc");
  byRef[1].vt = VT_I4 | VT_BYREF;
  byRef[1].plVal = &index;
  EXPECT_EQ(CallByName(probe, u"getnodeindex", DISPATCH_METHOD, byRef), S_OK);
  EXPECT_EQ(index, -1);

  // Indexed property get, as a script host calls it.
  Variant type;
  EXPECT_EQ(CallByName(probe, u"NodeType", DISPATCH_PROPERTYGET | DISPATCH_METHOD, {Variant::I4(4)}, &type), S_OK);
  EXPECT_EQ(type.lVal, 8);
}

TEST(DrovikanSlotTableTest, SeveralOutValues) {
  Probe probe;
  Variant count, distance;
  std::vector<Variant> args{Variant::Text(u"a.png"), Variant::Text(u"n"), Variant::Text(u"s"), Variant::Text(u"e")};
  for (Variant* target : {&count, &distance}) {
    Variant ref;
    ref.vt = VT_VARIANT | VT_BYREF;
    ref.pvarVal = target;
    args.push_back(ref);
  }
  Variant ok;
  EXPECT_EQ(CallByName(probe, u"SaveRouteHistoryImage", DISPATCH_METHOD, args, &ok), S_OK);
  EXPECT_EQ(count.vt, VT_I4);
  EXPECT_EQ(count.lVal, 12);
  EXPECT_EQ(distance.dblVal, 3.5);
  EXPECT_EQ(ok.vt, VT_BOOL);
  EXPECT_EQ(ok.boolVal, VARIANT_TRUE);

  // The middle out values cannot be left out.
  args.pop_back();
  EXPECT_EQ(CallByName(probe, u"SaveRouteHistoryImage", DISPATCH_METHOD, args, &ok), DISP_E_BADPARAMCOUNT);
}

TEST(DrovikanSlotTableTest, ArgumentCountsAndTypes) {
  Probe probe;
  EXPECT_EQ(CallByName(probe, u"GetNodeIndex", DISPATCH_METHOD, {}), DISP_E_BADPARAMCOUNT);
  EXPECT_EQ(CallByName(probe, u"StopSession", DISPATCH_METHOD, {Variant::I4(1)}), DISP_E_BADPARAMCOUNT);

  // Texts convert to enumerations and numbers where they parse...
  EXPECT_EQ(CallByName(probe, u"UserLanguage", DISPATCH_PROPERTYPUT, {Variant::Text(u"1")}), S_OK);
  EXPECT_EQ(probe.language, TypeLib::ENGLISH);
  // ...and give DISP_E_TYPEMISMATCH with the rgvarg index where they do not.
  UINT argError = 99;
  std::vector<Variant> bad{Variant::Text(u"not a number"), Variant::I4(2)};
  EXPECT_EQ(CallByName(probe, u"SetUseOdoCount", DISPATCH_METHOD, bad, nullptr, &argError), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(argError, 1u);

  // A wrong reference type for an out value is a type mismatch of that argument.
  double wrong = 0;
  std::vector<Variant> byRef(2);
  byRef[0] = Variant::Text(u"abc");
  byRef[1].vt = VT_R8 | VT_BYREF;
  byRef[1].pdblVal = &wrong;
  argError = 99;
  EXPECT_EQ(CallByName(probe, u"GetNodeIndex", DISPATCH_METHOD, byRef, nullptr, &argError), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(argError, 0u);
}

TEST(DrovikanSlotTableTest, AnotherControlIsPassedAsItsInterface) {
  Probe probe, other;
  Variant arg;
  arg.vt = VT_DISPATCH;
  arg.pdispVal = static_cast<IDrovikan*>(&other);
  EXPECT_EQ(CallByName(probe, u"Attach", DISPATCH_METHOD, {arg}), S_OK);
  EXPECT_EQ(probe.attached, static_cast<IDrovikan*>(&other));
  arg.pdispVal = nullptr;  // the test's objects are not counted
  UINT argError = 99;
  EXPECT_EQ(CallByName(probe, u"Attach", DISPATCH_METHOD, {Variant::I4(3)}, nullptr, &argError), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(argError, 0u);
}

}  // namespace
