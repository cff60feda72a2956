// The settings switchboard through IDispatch: clamps, raw requests, values that cannot be read
// back, the rights mapping and the UI option bounds.
#include <unistd.h>

#include <filesystem>

#include "map/mapmanager.h"
#include "mapobjects/roadroute.h"
#include "vehicles/vehicledrawsettings.h"
#include "map/tilerequests.h"
#include "map/useroptions.h"
#include "memberstest.h"

namespace MembersTest {
namespace {

using namespace TypeLib;

class SettingsMembersTest : public MembersFixture {
 protected:
  LONG GetInteger(int type) { return Call(u"GetIntegerValue", {Variant::I4(type)}).lVal; }
  bool GetBoolean(int type) { return Call(u"GetBooleanValue", {Variant::I4(type)}).boolVal != 0; }
};

TEST_F(SettingsMembersTest, BoundingBoxSettingsAreClamped) {
  struct Case {
    int type;
    LONG set;
    LONG stored;
  } cases[] = {{IV_BBOX_TILE_X_COUNT, 0, 1},   {IV_BBOX_TILE_X_COUNT, 99, 30}, {IV_BBOX_TILE_Y_COUNT, -3, 1},
               {IV_BBOX_TILE_Y_COUNT, 12, 12}, {IV_BBOX_MORE_PIXELS, -5, 0},   {IV_BBOX_MORE_PIXELS, 1000, 256},
               {IV_CLUSTER_START_ZOOM, 99, 99}, {IV_SPEED_PRECISION, 2, 2}};
  for (const Case& c : cases) {
    Call(u"SetIntegerValue", {Variant::I4(c.type), Variant::I4(c.set)});
    EXPECT_EQ(GetInteger(c.type), c.stored) << c.type << " " << c.set;
  }
  EXPECT_EQ(GetBundleSettings().columns, 30);
  Call(u"SetIntegerValue", {Variant::I4(IV_SPEED_PRECISION), Variant::I4(0)});
  SetBundleColumns(4);
  SetBundleRows(4);
  SetBundleMargin(0);
  EXPECT_EQ(GetInteger(77), 0);  // an unknown value
  Put(u"MinBatteryChargeLevel", Variant::I4(150));
  EXPECT_EQ(Get(u"MinBatteryChargeLevel").lVal, 100);
  Put(u"MinBatteryChargeLevel", Variant::I4(20));
}

TEST_F(SettingsMembersTest, RawPacketsNeedACodeAndGoAsKindSeven) {
  control_.RecordingEventSource::CurrentScreenId = 7;
  for (const char16_t* text : {u"U595", u"U5951", u"U59", u"U424,V1,12"}) {
    Call(u"SetStringValue", {Variant::I4(SV_SNDPKT), Variant::Text(text)});
  }
  ASSERT_EQ(Packets().size(), 2u);
  EXPECT_EQ(Packets()[0], "U595");
  EXPECT_EQ(Packets()[1], "U424,V1,12");
  EXPECT_EQ(transport_.Requests[0].Request.Kind, 7);
  EXPECT_EQ(transport_.Requests[0].Request.Id1, 7);
  // Every unit of a long text in its worst-case UTF-8 length: sent whole, as POST.
  std::u16string wide = u"U599,";
  wide.append(1200, u'\u20AC');
  Call(u"SetStringValue", {Variant::I4(SV_SNDPKT), Variant::Text(wide)});
  ASSERT_EQ(Packets().size(), 3u);
  EXPECT_EQ(Packets()[2].size(), 5u + 1200u * 3u);
}

TEST_F(SettingsMembersTest, ValuesThatCannotBeReadBack) {
  Call(u"SetStringValue", {Variant::I4(SV_COLOR_SPLITTER), Variant::Text(u"FF0000")});
  EXPECT_TRUE(IsNull(Call(u"GetStringValue", {Variant::I4(SV_COLOR_SPLITTER)})));
  Call(u"SetBooleanValue", {Variant::I4(BV_LARGE_ICONS), Variant::Bool(true)});
  EXPECT_FALSE(GetBoolean(BV_LARGE_ICONS));
  EXPECT_FALSE(GetBoolean(BV_UNDEFINED));
  EXPECT_EQ(Text(Call(u"GetStringValue", {Variant::I4(SV_ACTIVEX_VERSION)})), u"1.1.4.110");
  Call(u"SetStringValue", {Variant::I4(SV_DEVICE_ID), Variant::Text(std::u16string(60, u'd'))});
  EXPECT_EQ(Text(Call(u"GetStringValue", {Variant::I4(SV_DEVICE_ID)})), std::u16string(50, u'd'));
  Call(u"SetStringValue", {Variant::I4(SV_DEVICE_ID), Variant::NullText()});
}

TEST_F(SettingsMembersTest, SwitchesRoundTrip) {
  for (int value : {BV_NAVIGATION_BAR, BV_PROGRESS_BAR, BV_ALARM_SOUND, BV_PLOG_EVENT_FILTER_MARK, BV_FULL_SCREEN,
                    BV_BLOCKING_DOWNLOAD, BV_VEHICLE_CLUSTERING, BV_SHOW_MENU_ITEM_RH_NO_FILTER,
                    BV_ENABLE_RADIO_STATUS, BV_UI_ENABLE_DEVICES_IN_STOCK}) {
    const bool before = GetBoolean(value);
    Call(u"SetBooleanValue", {Variant::I4(value), Variant::Bool(!before)});
    EXPECT_EQ(GetBoolean(value), !before) << value;
    Call(u"SetBooleanValue", {Variant::I4(value), Variant::Bool(before)});
  }
  EXPECT_TRUE(GetBoolean(BV_PLOG_EVENT_FILTER_NULL));  // on at start
}

TEST_F(SettingsMembersTest, RightsFollowTheirPacketFields) {
  EXPECT_FALSE(GetBoolean(BV_USERRIGHT_TRACK_VEHICLES));  // before the first rights packet
  auto rights = [](const std::vector<int>& granted) {
    std::string line = "C532";
    for (int field = 1; field <= 46; ++field) {
      line += std::find(granted.begin(), granted.end(), field) != granted.end() ? ",1" : ",0";
    }
    ApplyUserRights(line.data(), GetUserRights());
  };
  rights({24});  // the odometer programming right alone
  EXPECT_TRUE(GetBoolean(BV_USERRIGHT_PROGRAM_ODOMETER));
  EXPECT_TRUE(GetBoolean(BV_USERRIGHT_PROGRAM_VEHICLES_GENERIC));
  EXPECT_FALSE(GetBoolean(BV_USERRIGHT_TURN_OFF_DEVICE));
  rights({1, 5, 10, 37, 46});
  EXPECT_TRUE(GetBoolean(BV_USERRIGHT_TRACK_VEHICLES));
  EXPECT_TRUE(GetBoolean(BV_USERRIGHT_DEFINE_MAP_OBJECT));
  EXPECT_TRUE(GetBoolean(BV_USERRIGHT_TURN_OFF_DEVICE));
  EXPECT_TRUE(GetBoolean(BV_SERVER_PASSWORD_SUPPORT));
  EXPECT_TRUE(GetBoolean(BV_USERRIGHT_PROGRAM_REGION_SCHEDULE));
  EXPECT_FALSE(GetBoolean(BV_USERRIGHT_PROGRAM_VEHICLES_GENERIC));  // field 10 is not one of them
  EXPECT_FALSE(GetBoolean(BV_USERRIGHT_DEFINE_SERVICE_NO));
  rights({});
  EXPECT_FALSE(GetBoolean(BV_USERRIGHT_TRACK_VEHICLES));
}

TEST_F(SettingsMembersTest, InitialScreenAndScreenValuesWithoutAScreen) {
  const InitialScreen& initial = GetMapManager().Initial();
  EXPECT_EQ(GetInteger(IV_INITIAL_ZOOM_IN_METERS), initial.WidthMeters);
  EXPECT_EQ(Call(u"GetDoubleValue", {Variant::I4(DV_INITIAL_CENTERX)}).dblVal, initial.Lon);
  EXPECT_EQ(Call(u"GetDoubleValue", {Variant::I4(DV_UNDEFINED)}).dblVal, 0);
  // Without a current screen the out value stays as the caller had it.
  LONG zoom = 1234;
  Variant ref;
  ref.vt = VT_I4 | VT_BYREF;
  ref.plVal = &zoom;
  Call(u"GetIntegerValue", {Variant::I4(IV_CURRENT_ZOOM_LEVEL), ref});
  EXPECT_EQ(zoom, 1234);
}

TEST_F(SettingsMembersTest, RoutingAddressesTakeTheServerAsDefault) {
  Put(u"ServerAddr", Variant::Text(u"server.test"));
  Put(u"ServerPort", Variant::I4(4600));
  Call(u"SetStringValue",
       {Variant::I4(SV_OSRM_SHORTEST_PATH_URL), Variant::Text(u"http://<<mapserver>>/route?<<osrmloc>>")});
  const MapObjects::RoutingServices& services = MapObjects::GetRoutingServices();
  ASSERT_NE(services.Get(false), nullptr);
  EXPECT_EQ(std::u16string(services.Get(false)->host), u"server.test");
  EXPECT_EQ(services.Get(false)->port, 4600);
  EXPECT_TRUE(IsNull(Call(u"GetStringValue", {Variant::I4(SV_OSRM_SHORTEST_PATH_URL)})));  // not readable
  Call(u"SetStringValue", {Variant::I4(SV_OSRM_SHORTEST_PATH_URL), Variant::Text(u"")});
  EXPECT_EQ(services.Get(false), nullptr);
  // The clustering switches are the vehicle drawing's.
  Call(u"SetIntegerValue", {Variant::I4(IV_CLUSTER_START_ZOOM), Variant::I4(12)});
  EXPECT_EQ(GetVehicleDrawSettings().ClusterStartZoom, 12);
  Call(u"SetIntegerValue", {Variant::I4(IV_CLUSTER_START_ZOOM), Variant::I4(15)});
}

TEST_F(SettingsMembersTest, CustomDataFolders) {
  const std::string root = ::testing::TempDir() + "members-root-" + std::to_string(getpid());
  const std::u16string folder(root.begin(), root.end());
  Call(u"SetStringValue", {Variant::I4(SV_ROOT_PATH), Variant::Text(folder)});
  EXPECT_EQ(Text(Call(u"GetStringValue", {Variant::I4(SV_ROOT_PATH)})), folder);
  Call(u"SetStringValue", {Variant::I4(SV_MAPS_PATH), Variant::Text(folder + u"/tiles")});
  EXPECT_EQ(Text(Call(u"GetStringValue", {Variant::I4(SV_MAPS_PATH)})), folder + u"/tiles");
  Call(u"SetStringValue", {Variant::I4(SV_MAPS_PATH), Variant::NullText()});
  EXPECT_NE(Text(Call(u"GetStringValue", {Variant::I4(SV_MAPS_PATH)})), folder + u"/tiles");
  Call(u"SetStringValue", {Variant::I4(SV_ROOT_PATH), Variant::NullText()});
  EXPECT_NE(Text(Call(u"GetStringValue", {Variant::I4(SV_ROOT_PATH)})), folder);
  std::filesystem::remove_all(root);
}

TEST_F(SettingsMembersTest, UiOptionBounds) {
  EXPECT_TRUE(Call(u"GetUIOption", {Variant::I4(UI_SIGNAL_LEVEL)}).boolVal);  // all on at start
  Call(u"SetUIOption", {Variant::I4(UI_MAX_RESERVED), Variant::Bool(false)});
  EXPECT_FALSE(Call(u"GetUIOption", {Variant::I4(UI_MAX_RESERVED)}).boolVal);
  EXPECT_FALSE(Call(u"GetUIOption", {Variant::I4(-1)}).boolVal);
  Call(u"SetUIOption", {Variant::I4(UI_ODOMETER), Variant::Bool(false)});
  EXPECT_FALSE(Call(u"GetUIOption", {Variant::I4(UI_ODOMETER)}).boolVal);
}

}  // namespace
}  // namespace MembersTest
