// Splits, unescapes and escapes arbitrary bytes as packet lines, narrow and wide, and checks the
// invariants the packet parser relies on.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/packetfields.h"

namespace {

constexpr int kMaxFields = 64;
// Smaller than many fields, so a field of 128 or more units cannot fit with its terminator and the
// escape has to stop within the buffer.
constexpr int kEscapeCapacity = 128;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

template <typename Ch>
int Length(const Ch* text) {
  int n = 0;
  while (text[n] != 0) ++n;
  return n;
}

void FuzzNarrow(const uint8_t* data, size_t size) {
  // The added NUL bounds every scan; a NUL inside the input ends the text sooner, and empty input
  // is one empty field.
  std::vector<char> line(data, data + size);
  line.push_back(0);
  // Counted before the split, which cuts its own copy in place; `line` stays whole for the packet
  // split below.
  const int count = CountFields(line.data(), ',');

  std::vector<char> split = line;
  char* fields[kMaxFields];
  const int n = SplitFields(fields, kMaxFields, split.data(), ',');
  Check(n >= 1 && n <= kMaxFields);
  // With 3 fields counted the split gives 3; with 70 it stops at 64.
  Check(n == (count < kMaxFields ? count : kMaxFields));

  for (int i = 0; i < n; ++i) {
    const int before = Length(fields[i]);
    char escaped[kEscapeCapacity];
    // Escaping reads the field first, because UnescapeField then rewrites it in place.
    const int escapedLength = EscapeField(escaped, kEscapeCapacity, fields[i]);
    Check(escapedLength >= 0 && escapedLength < kEscapeCapacity && escaped[escapedLength] == 0);
    const int after = UnescapeField(fields[i]);
    Check(after <= before && fields[i][after] == 0);
  }

  std::vector<char> lines = line;
  char* packets[kMaxFields];
  const int packetCount = SplitFieldsByString(packets, kMaxFields, lines.data(), "\r\n");
  Check(packetCount >= 1 && packetCount <= CountFieldsByString(line.data(), "\r\n"));
}

void FuzzWide(const uint8_t* data, size_t size) {
  // Five bytes make three units: two are filled, the odd byte is dropped and the last stays 0 as
  // terminator.
  std::vector<WCHAR> line(size / 2 + 1, 0);
  std::memcpy(line.data(), data, size / 2 * 2);
  const int count = CountFieldsW(line.data(), u',');

  WCHAR* fields[kMaxFields];
  const int n = SplitFieldsW(fields, kMaxFields, line.data(), u',');
  Check(n == (count < kMaxFields ? count : kMaxFields));
  for (int i = 0; i < n; ++i) {
    const int before = Length(fields[i]);
    WCHAR escaped[kEscapeCapacity];
    const int escapedLength = EscapeFieldW(escaped, kEscapeCapacity, fields[i]);
    Check(escapedLength >= 0 && escapedLength < kEscapeCapacity && escaped[escapedLength] == 0);
    Check(UnescapeFieldW(fields[i]) <= before);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzNarrow(data, size);
  FuzzWide(data, size);
  return 0;
}
