#include <gtest/gtest.h>

#include <set>
#include <string>

#include "control/typelib.h"
#include "core/numbertext.h"
#include "core/texttable.h"
#include "core/units.h"
#include "vehicledata/packettypeenum.h"

namespace {

// The library's enumerations agree with the ones the lower layers use.
static_assert(int{TypeLib::PKT_TYPE_MAX} == int{::PKT_TYPE_MAX} && int{TypeLib::PKT_DEVICE_SLEEP} == int{::PKT_DEVICE_SLEEP});
static_assert(int{TypeLib::BOSNIAN} == int{::BOSNIAN} && int{TypeLib::MACEDONIAN} == int{::MACEDONIAN});
static_assert(int{TypeLib::DISTANCE_UNIT_FEET} == int{::DISTANCE_UNIT_FEET} && int{TypeLib::SPEED_UNIT_KNOT} == int{::SPEED_UNIT_KNOT});
static_assert(int{TypeLib::TEMPERATURE_UNIT_FAHRENHEIT} == int{::TEMPERATURE_UNIT_FAHRENHEIT});
static_assert(int{TypeLib::CDF_UNIVERSAL_TRANSVERSE_MERCATOR} == int{::CDF_UNIVERSAL_TRANSVERSE_MERCATOR});
static_assert(TypeLib::NUMERIC_NULL == -10000);

TEST(TypeLibraryTest, EveryEnumerationHasAllItsValues) {
  const struct {
    const char* name;
    std::size_t count;
    int first;
    int last;
  } expected[] = {
      {"PKT_TYPE", 387, -1, 385},
      {"VEHICLES_ON_MAP", 18, 0, 27},
      {"TASK_ITEM", 8, 0, 8},
      {"TASK_ERROR_NO", 9, 0, 8},
      {"LANGUAGE_LIST", 16, 0, 15},
      {"MAP_TOOL", 8, 0, 7},
      {"ALARM_SOUND_TYPE", 3, 0, 2},
      {"COORDINATE_DISPLAY_FORMAT", 3, 0, 2},
      {"VIEW_MODE", 3, 0, 2},
      {"DISTANCE_UNIT", 5, 0, 4},
      {"SPEED_UNIT", 3, 0, 2},
      {"TEMPERATURE_UNIT", 2, 0, 1},
      {"PLOG_FIELD_STR", 21, 1, 23},
      {"PLOG_FIELD_INT", 24, 1, 24},
      {"PLOG_FIELD_DBL", 10, 1, 10},
      {"BOOLEAN_VALUE", 77, 0, 82},
      {"INTEGER_VALUE", 14, 0, 15},
      {"STRING_VALUE", 27, 0, 28},
      {"COMMAND_VALUE", 2, 0, 11},
      {"DOUBLE_VALUE", 5, 0, 4},
      {"ARRAY_STRING_ELEMENT", 5, 1, 5},
      {"ARRAY_DOUBLE_ELEMENT", 8, 1, 8},
      {"ROUTE_FROM", 3, 1, 3},
      {"UIOPTION", 66, 0, 65},
      {"ROUTE_HISTORY_MODE", 2, 0, 1},
      {"DOT_LINE_MODE", 3, 0, 2},
      {"COLUMN", 85, -1, 84},
      {"RHFILTER", 2, 0, 1},
      {"LOGIN_RESULT", 4, 0, 3},
      {"PLOG_EVENTTYPE", 3, 0, 2},
      {"IGNITION_ON_OFF_STATE", 3, 0, 2},
      {"URL", 1, 1, 1},
  };
  ASSERT_EQ(TypeLibEnumerations().size(), std::size(expected));
  std::set<std::string> names;
  for (const auto& e : expected) {
    SCOPED_TRACE(e.name);
    const EnumDesc* found = FindTypeLibEnumeration(e.name);
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(found->values.size(), e.count);
    EXPECT_EQ(found->values.front().value, e.first);
    EXPECT_EQ(found->values.back().value, e.last);
    for (std::size_t i = 1; i < found->values.size(); ++i) {
      EXPECT_LT(found->values[i - 1].value, found->values[i].value) << found->values[i].name;
    }
    for (const EnumValueDesc& v : found->values) EXPECT_TRUE(names.insert(v.name).second) << v.name;
  }
}

TEST(TypeLibraryTest, SpotValues) {
  using namespace TypeLib;
  EXPECT_EQ(IA_STOPPING_MOVING, 27);
  EXPECT_EQ(COL_ADDRESS, 15);
  EXPECT_EQ(BV_USERRIGHT_PROGRAM_REGION_SCHEDULE, 81);
  EXPECT_EQ(SV_WEBSERVICE_URL_10_Reserved, 22);
  EXPECT_EQ(UI_SIGNAL_LEVEL, 64);
  EXPECT_EQ(CV_DELETE_MAP_CACHE, 11);
  EXPECT_EQ(LR_INVALID_SERVER_OR_USERNAME_OR_PASSWORD, 3);
  EXPECT_EQ(E_ROUTE_NODE_MAPPING_EXISTS, 8);
  EXPECT_EQ(T_DELETE_ROUTE, 8);
}

TEST(TypeLibraryTest, TheThirtyNineTypesInTheLibrarysOrder) {
  const char* order[] = {"_IDrovikanEvents", "PKT_TYPE", "VEHICLES_ON_MAP", "TASK_ITEM", "TASK_ERROR_NO", "Drovikan",
                         "IDrovikan", "LANGUAGE_LIST", "MAP_TOOL", "ALARM_SOUND_TYPE", "COORDINATE_DISPLAY_FORMAT",
                         "VIEW_MODE", "DISTANCE_UNIT", "SPEED_UNIT", "TEMPERATURE_UNIT", "PLOG_FIELD_STR",
                         "PLOG_FIELD_INT", "PLOG_FIELD_DBL", "BOOLEAN_VALUE", "INTEGER_VALUE", "STRING_VALUE",
                         "COMMAND_VALUE", "DOUBLE_VALUE", "ARRAY_STRING_ELEMENT", "ARRAY_DOUBLE_ELEMENT", "ROUTE_FROM",
                         "UIOPTION", "ROUTE_HISTORY_MODE", "DOT_LINE_MODE", "COLUMN", "RHFILTER", "_ILoginEvents",
                         "LOGIN_RESULT", "Login", "ILogin", "PLOG_EVENTTYPE", "IGNITION_ON_OFF_STATE", "URL",
                         "CONSTANTS"};
  auto types = TypeLibTypes();
  ASSERT_EQ(types.size(), 39u);
  for (std::size_t i = 0; i < types.size(); ++i) {
    EXPECT_STREQ(types[i].name, order[i]);
    if (types[i].kind == TypeKind::Enum) {
      EXPECT_NE(types[i].enumeration, nullptr) << order[i];
    }
  }
  EXPECT_EQ(types[0].events.size(), 61u);
  EXPECT_EQ(types[31].events.size(), 5u);
  EXPECT_EQ(types[34].members.size(), 4u);
  EXPECT_EQ(types[5].guid, TypeLib::CLSID_Drovikan);
  EXPECT_EQ(FormatGuid(TypeLib::LIBID_TesmolyDesLib), u"{16366AB0-2E1C-4130-9B05-123F72275137}");
}

}  // namespace
