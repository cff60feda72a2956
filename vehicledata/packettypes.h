// The packet-type table: for each of the 385 packet types (PKT_TYPE, ids 0..384) its four-character
// code, its name and group text keys, how its value is shown, and whether it is an information
// type or an event/alarm type; and the code index that turns a packet code into a type id.
//
// The table is constant data, initialised at compile time: it is complete before any static
// initialiser runs and never changes, so readers on any thread need no lock.
#pragma once

#include <array>

#include "platform/win/wintypes.h"
#include "vehicledata/packettypeenum.h"

inline constexpr int kPacketTypeCount = 385;
// FindByCodeW converts the wide code into this many bytes (terminator included).
inline constexpr int kPacketCodeBufferSize = 32;
// The binary search over the code index gives up after this many probes.
inline constexpr int kMaxCodeProbes = 300;

struct PacketTypeRow {
  INT Id;            // equal to the row's position
  const char* Code;  // four characters; the empty text for row 0
  INT NameKey;       // TextKey of the type's name
  INT GroupKey;      // TextKey of the type's group name
  INT ValueKind;     // 0 no unit, 1..19 (see the units module)
  INT Decimals;      // 0, 1 or 2
  BYTE HasValue;     // 1: reports of this type carry a value worth showing
  BYTE Information;  // 1: information or measurement type; 0: event or alarm type
};

namespace PacketTypeTable {

// The rows in id order, and the ids sorted by code (CompareCodeTexts; the empty code first).
extern const PacketTypeRow kRows[kPacketTypeCount];
extern const std::array<INT, kPacketTypeCount> kCodeIndex;

// Byte-wise comparison of two codes as unsigned bytes: <0, 0 or >0.
constexpr int CompareCodeTexts(const char* a, const char* b) {
  for (;; ++a, ++b) {
    const auto ua = static_cast<unsigned char>(*a);
    const auto ub = static_cast<unsigned char>(*b);
    if (ua != ub) return ua < ub ? -1 : 1;
    if (ua == 0) return 0;
  }
}

// The comparison of the codes of two type ids (both 0..384).
int CompareCodes(int idA, int idB);

// The row of a type id, or null outside 0..384.
const PacketTypeRow* GetRow(int id);

// The type id of a code, or -1. A text that begins with "MARK" followed by a comma or its end
// gives 1 (so a whole "MARK," packet line is accepted); any other text must be exactly a code.
// The empty text gives 0; null gives -1.
int FindByCode(const char* code);
// The wide code converted to the system code page (at most 31 characters), then FindByCode.
int FindByCodeW(const WCHAR* code);

// The type's name and group name in the language (through the text table, overrides included);
// the empty text for ids outside 0..384. Never null.
const WCHAR* GetName(int language, int id);
const WCHAR* GetGroupName(int language, int id);
// The name as GetName, and the row's value kind and has-value flag (0 and 0 outside 0..384).
// Either out pointer may be null.
const WCHAR* GetNameAndValueKind(int language, int id, int* valueKind, BYTE* hasValue);
// The same in the current user language.
const WCHAR* GetNameAndValueKind(int id, int* valueKind, BYTE* hasValue);

// Bounded copy of the type's code into output (the empty text outside 0..384); the result of
// the bounded copy: the length, or -1 when the code was cut.
int GetCode(char* output, int capacity, int id);

}  // namespace PacketTypeTable
