/*
 * Turns packet codes into type ids and type ids into the data of their rows. Codes go through a
 * search over the code-sorted index, while ids go through GetRow, whose null for an unknown id
 * each getter turns into an empty text or zeros. The tables are only read here, so calls need no
 * order.
 */
#include "vehicledata/packettypes.h"

#include "core/boundedtext.h"
#include "core/texttable.h"

namespace PacketTypeTable {

namespace {

constexpr const WCHAR* kEmpty = u"";

// The tests stop at the first mismatch, so a text shorter than four characters is not read past
// its end. "MARKS" does not match and goes on to the search.
bool IsMarkPrefix(const char* text) {
  return text[0] == 'M' && text[1] == 'A' && text[2] == 'R' && text[3] == 'K' && (text[4] == ',' || text[4] == 0);
}

// The position counts in code order and is not a type id.
const char* CodeAt(int position) { return kRows[kCodeIndex[position]].Code; }

}  // namespace

int CompareCodes(int idA, int idB) { return CompareCodeTexts(kRows[idA].Code, kRows[idB].Code); }

const PacketTypeRow* GetRow(int id) { return id >= 0 && id < kPacketTypeCount ? &kRows[id] : nullptr; }

int FindByCode(const char* code) {
  if (code == nullptr) return -1;
  if (IsMarkPrefix(code)) return PKT_LOCATION_MARK;

  int lo = 0;
  int hi = kPacketTypeCount - 1;
  int probe = kPacketTypeCount / 2;
  // Each miss shrinks lo..hi, so 385 codes need at most 9 probes and the limit is not reached.
  for (int probes = 0; probes < kMaxCodeProbes; ++probes) {
    const int order = CompareCodeTexts(code, CodeAt(probe));
    // Where types share a code, stepping back to the first of them makes the result independent of
    // where the probe landed.
    if (order == 0) {
      while (probe > 0 && CompareCodeTexts(code, CodeAt(probe - 1)) == 0) --probe;
      return kCodeIndex[probe];
    }
    if (order < 0) {
      if (probe == 0) return -1;
      hi = probe - 1;
    } else {
      if (probe == kPacketTypeCount - 1) return -1;
      lo = probe + 1;
    }
    if (hi < lo) return -1;
    probe = (lo + hi) / 2;
  }
  return -1;
}

int FindByCodeW(const WCHAR* code) {
  if (code == nullptr) return -1;
  char narrow[kPacketCodeBufferSize];
  // A longer text is cut to its first 31 characters; it then matches only as a "MARK," line.
  WideToAnsi(narrow, kPacketCodeBufferSize, code);
  return FindByCode(narrow);
}

const WCHAR* GetName(int language, int id) {
  const PacketTypeRow* row = GetRow(id);
  return row != nullptr ? TextLookup(language, row->NameKey) : kEmpty;
}

const WCHAR* GetGroupName(int language, int id) {
  const PacketTypeRow* row = GetRow(id);
  return row != nullptr ? TextLookup(language, row->GroupKey) : kEmpty;
}

const WCHAR* GetNameAndValueKind(int language, int id, int* valueKind, BYTE* hasValue) {
  const PacketTypeRow* row = GetRow(id);
  if (valueKind != nullptr) *valueKind = row != nullptr ? row->ValueKind : 0;
  if (hasValue != nullptr) *hasValue = row != nullptr ? row->HasValue : 0;
  return GetName(language, id);
}

const WCHAR* GetNameAndValueKind(int id, int* valueKind, BYTE* hasValue) {
  return GetNameAndValueKind(GetUserLanguage(), id, valueKind, hasValue);
}

int GetCode(char* output, int capacity, int id) {
  const PacketTypeRow* row = GetRow(id);
  return StrCopy(output, capacity, row != nullptr ? row->Code : "");
}

}  // namespace PacketTypeTable
