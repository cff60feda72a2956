// The type library TesmolyDesLib: identities of the library, its classes and interfaces, its
// enumerations (as C++ enums in namespace TypeLib, generated from typelibenums.h), the constant
// NUMERIC_NULL, and the description of its 39 types in the library's order.
#pragma once

#include <span>

#include "core/typelibenums.h"
#include "platform/com/dispatch.h"

namespace TypeLib {

#define TYPELIB_ENUMERATOR(name, value) name = value,
#define TYPELIB_DECLARE_ENUM(E) enum E : int { TYPELIB_VALUES_##E(TYPELIB_ENUMERATOR) };
TYPELIB_ENUMERATIONS(TYPELIB_DECLARE_ENUM)
#undef TYPELIB_DECLARE_ENUM
#undef TYPELIB_ENUMERATOR

// Module CONSTANTS: the no-value marker of doubles and report integers.
inline constexpr LONG NUMERIC_NULL = -10000;

inline constexpr GUID LIBID_TesmolyDesLib = MakeGuid("16366AB0-2E1C-4130-9B05-123F72275137");
inline constexpr WORD kMajorVersion = 1;
inline constexpr WORD kMinorVersion = 0;
inline constexpr LCID kLocale = 0x0409;

inline constexpr CLSID CLSID_Drovikan = MakeGuid("26947EDC-16DD-47D9-B4B9-226C80D4E07D");
inline constexpr CLSID CLSID_Login = MakeGuid("B56E65F4-5BF1-4A0B-9AB3-33EB130E6BED");
inline constexpr IID IID_IDrovikan = MakeGuid("65D2F154-7E6D-42C0-B100-D9D09F42E5B6");
inline constexpr IID DIID__IDrovikanEvents = MakeGuid("840E406A-EAD7-41EC-80D6-88DDCC2C3FCD");
inline constexpr IID IID_ILogin = MakeGuid("40DD616E-49BD-4CC5-B4E1-3DDAF928848F");
inline constexpr IID DIID__ILoginEvents = MakeGuid("D9CC8581-CA52-4331-B210-5135DB510DD6");

}  // namespace TypeLib

struct EnumValueDesc {
  const char* name;
  int value;
};

struct EnumDesc {
  const char* name;
  std::span<const EnumValueDesc> values;  // in value order
};

// One event of a source interface.
struct EventDesc {
  const char* name;
  DISPID dispid;
  const char* declaration;            // "(LONG NodeIndex, TypeLib::PKT_TYPE PktType)"
  std::span<const VARTYPE> argTypes;  // declared order
};

enum class TypeKind { Enum, DispInterface, DualInterface, CoClass, Module };

struct TypeDesc {
  const char* name;
  TypeKind kind;
  GUID guid;                             // null for enumerations and the module
  const char* helpText;                  // null when the library gives none
  const EnumDesc* enumeration;           // Enum
  std::span<const EventDesc> events;     // DispInterface
  std::span<const MemberDesc> members;   // DualInterface
};

// The enumerations in the library's order.
std::span<const EnumDesc> TypeLibEnumerations();
// An enumeration by name, or null.
const EnumDesc* FindTypeLibEnumeration(const char* name);
// The 39 types in the library's order.
std::span<const TypeDesc> TypeLibTypes();
