#include "platform/com/bstr.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// Allocations still allowed on this thread; negative: no limit.
thread_local int t_allocationsLeft = -1;

bool AllocationAllowed() {
  if (t_allocationsLeft < 0) return true;
  if (t_allocationsLeft == 0) return false;
  --t_allocationsLeft;
  return true;
}

// The header holds the byte length; it is 8 bytes so the text stays aligned on 64-bit.
constexpr std::size_t kHeader = 8;

std::uint32_t* LengthField(BSTR text) {
  return reinterpret_cast<std::uint32_t*>(reinterpret_cast<char*>(text) - sizeof(std::uint32_t));
}

}  // namespace

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
  constexpr UINT kMaxUnits = (std::numeric_limits<std::uint32_t>::max() - kHeader) / sizeof(WCHAR) - 1;
  if (length > kMaxUnits || !AllocationAllowed()) return nullptr;
  std::size_t bytes = static_cast<std::size_t>(length) * sizeof(WCHAR);
  auto* block = static_cast<char*>(std::malloc(kHeader + bytes + sizeof(WCHAR)));
  if (!block) return nullptr;
  auto* units = reinterpret_cast<BSTR>(block + kHeader);
  *LengthField(units) = static_cast<std::uint32_t>(bytes);
  if (text) {
    std::memcpy(units, text, bytes);
  } else {
    std::memset(units, 0, bytes);
  }
  units[length] = 0;
  return units;
}

BSTR SysAllocString(LPCOLESTR text) {
  if (!text) return nullptr;
  UINT length = 0;
  while (text[length] != 0) ++length;
  return SysAllocStringLen(text, length);
}

void SysFreeString(BSTR text) {
  if (text) std::free(reinterpret_cast<char*>(text) - kHeader);
}

UINT SysStringByteLen(BSTR text) { return text ? *LengthField(text) : 0; }
UINT SysStringLen(BSTR text) { return SysStringByteLen(text) / sizeof(WCHAR); }

BOOL SysReAllocString(BSTR* target, LPCOLESTR text) {
  if (!target) return FALSE;
  BSTR copy = SysAllocString(text);
  if (text && !copy) return FALSE;
  SysFreeString(*target);
  *target = copy;
  return TRUE;
}

ScopedBstrAllocationLimit::ScopedBstrAllocationLimit(int allowed) : previous_(t_allocationsLeft) {
  t_allocationsLeft = allowed;
}
ScopedBstrAllocationLimit::~ScopedBstrAllocationLimit() { t_allocationsLeft = previous_; }
