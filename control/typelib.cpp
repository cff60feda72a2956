/*
 * Builds a static description of the type library from macro lists and dispatch tables. The macros
 * turn the shared enumeration list into constant arrays, BuildTypes points into those arrays by
 * name, and TypeLibTypes keeps the finished vector for the life of the process.
 */
#include "control/typelib.h"

#include <cstring>

#include "control/drovikanevents.h"
#include "control/idrovikan.h"
#include "control/ilogin.h"

namespace {

#define TYPELIB_VALUE_ROW(name, value) EnumValueDesc{#name, value},
// For an enumeration E this defines kValues_E, with one row per name and value. The arrays must
// exist before kEnums, whose spans point into them.
#define TYPELIB_VALUE_ARRAY(E) constexpr EnumValueDesc kValues_##E[] = {TYPELIB_VALUES_##E(TYPELIB_VALUE_ROW)};
TYPELIB_ENUMERATIONS(TYPELIB_VALUE_ARRAY)
#define TYPELIB_ENUM_ROW(E) EnumDesc{#E, kValues_##E},
constexpr EnumDesc kEnums[] = {TYPELIB_ENUMERATIONS(TYPELIB_ENUM_ROW)};

// A misspelt name is not caught when compiling: it gives a null pointer, and the type is then
// listed without its values.
const EnumDesc* Enum(const char* name) { return FindTypeLibEnumeration(name); }

TypeDesc EnumType(const char* name) { return TypeDesc{name, TypeKind::Enum, {}, nullptr, Enum(name), {}, {}}; }

std::vector<TypeDesc> BuildTypes() {
  using namespace TypeLib;
  // The push order is the library's type order, so new entries must not be sorted or grouped. The
  // count is 1 + 4 + 2 + 24 + 4 + 3 + 1 = 39.
  std::vector<TypeDesc> types;
  types.push_back({"_IDrovikanEvents", TypeKind::DispInterface, DIID__IDrovikanEvents, "_IDrovikanEvents Interface",
                   nullptr, DrovikanEventTable(), {}});
  for (const char* e : {"PKT_TYPE", "VEHICLES_ON_MAP", "TASK_ITEM", "TASK_ERROR_NO"}) types.push_back(EnumType(e));
  types.push_back({"Drovikan", TypeKind::CoClass, CLSID_Drovikan, "Drovikan Desktop", nullptr, {}, {}});
  types.push_back({"IDrovikan", TypeKind::DualInterface, IID_IDrovikan, "IDrovikan Desktop Interface", nullptr, {},
                   DrovikanDispatchTable()});
  for (const char* e : {"LANGUAGE_LIST", "MAP_TOOL", "ALARM_SOUND_TYPE", "COORDINATE_DISPLAY_FORMAT", "VIEW_MODE",
                        "DISTANCE_UNIT", "SPEED_UNIT", "TEMPERATURE_UNIT", "PLOG_FIELD_STR", "PLOG_FIELD_INT",
                        "PLOG_FIELD_DBL", "BOOLEAN_VALUE", "INTEGER_VALUE", "STRING_VALUE", "COMMAND_VALUE",
                        "DOUBLE_VALUE", "ARRAY_STRING_ELEMENT", "ARRAY_DOUBLE_ELEMENT", "ROUTE_FROM", "UIOPTION",
                        "ROUTE_HISTORY_MODE", "DOT_LINE_MODE", "COLUMN", "RHFILTER"}) {
    types.push_back(EnumType(e));
  }
  types.push_back({"_ILoginEvents", TypeKind::DispInterface, DIID__ILoginEvents, "_ILoginEvents Interface", nullptr,
                   LoginEventTable(), {}});
  types.push_back(EnumType("LOGIN_RESULT"));
  types.push_back({"Login", TypeKind::CoClass, CLSID_Login, "Login Class", nullptr, {}, {}});
  types.push_back({"ILogin", TypeKind::DualInterface, IID_ILogin, "ILogin Interface", nullptr, {}, LoginDispatchTable()});
  for (const char* e : {"PLOG_EVENTTYPE", "IGNITION_ON_OFF_STATE", "URL"}) types.push_back(EnumType(e));
  types.push_back({"CONSTANTS", TypeKind::Module, {}, nullptr, nullptr, {}, {}});
  return types;
}

}  // namespace

std::span<const EnumDesc> TypeLibEnumerations() { return kEnums; }

const EnumDesc* FindTypeLibEnumeration(const char* name) {
  for (const EnumDesc& e : kEnums) {
    // The match is exact, including letter case.
    if (std::strcmp(e.name, name) == 0) return &e;
  }
  return nullptr;
}

std::span<const TypeDesc> TypeLibTypes() {
  // Built at the first call and never changed afterwards, so spans handed out stay valid; C++
  // makes this initialisation thread-safe.
  static const std::vector<TypeDesc> types = BuildTypes();
  return types;
}
