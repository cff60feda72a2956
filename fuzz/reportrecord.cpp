// Applies arbitrary bytes as a report line's date, region and address fields to a report record
// and checks that its texts stay terminated inside their fields and its part indexes inside the
// pool.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/boundedtext.h"
#include "core/packetfields.h"
#include "vehicledata/cplog.h"

namespace {

constexpr int kMaxFields = 64;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

template <int N>
void CheckTerminated(const WCHAR (&text)[N]) {
  int n = 0;
  while (n < N && text[n] != 0) ++n;
  Check(n < N);
}

const char* Field(char* const* fields, int count, int index) { return index < count ? fields[index] : nullptr; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<char> line(data, data + size);
  line.push_back(0);
  char* f[kMaxFields];
  const int n = SplitFields(f, kMaxFields, line.data(), ',');

  CPLOG r;
  r.SetDateTime(Field(f, n, 0));
  if (const char* region = Field(f, n, 1)) Utf8ToWide(r.RegionText, kRegionTextCapacity, region);
  const char* parts[kAddressPartCount];
  for (int i = 0; i < kAddressPartCount; ++i) parts[i] = Field(f, n, 6 + i);
  r.ParsePLOGAddress(Field(f, n, 2), Field(f, n, 3), Field(f, n, 4), Field(f, n, 5), parts);

  CheckTerminated(r.DisplayTimeText.Units());
  CheckTerminated(r.FullAddress);
  for (int i = 0; i < kAddressPartCount; ++i) {
    const int index = r.AddressPartIndex[i];
    Check(index >= -1 && index < kAddressPoolCapacity);
    if (index >= 0) {
      Check(r.GetAddressPart(i)[0] != 0);
      Check(index + WcsLenSafe(r.GetAddressPart(i)) < kAddressPoolCapacity);
    }
  }
  WCHAR out[1100];
  for (int member = 0; member <= 24; ++member) {
    const int length = r.GetStr(out, 1100, member);
    Check(length >= 0 && length < 1100 && WcsLenSafe(out) == length);
  }
  CPLOG copy;
  copy.UpdateFrom(r);
  return 0;
}
