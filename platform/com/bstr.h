// BSTR: a length-prefixed, zero-terminated UTF-16 buffer. The pointer addresses the first unit;
// the 32-bit byte length sits just before it. A null BSTR means the empty text everywhere.
// Allocation failures give null (the callers report E_OUTOFMEMORY). Safe from any thread.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/win/wintypes.h"

using BSTR = WCHAR*;
using OLECHAR = WCHAR;
using LPCOLESTR = const OLECHAR*;

// A copy of a zero-terminated text; null for a null text.
BSTR SysAllocString(LPCOLESTR text);
// length units from text (text null: zero-filled); the result is always terminated.
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
void SysFreeString(BSTR text);
// Units without the terminator; 0 for null.
UINT SysStringLen(BSTR text);
UINT SysStringByteLen(BSTR text);
// Replaces *target with a copy of text; FALSE (and *target kept) when the copy fails.
BOOL SysReAllocString(BSTR* target, LPCOLESTR text);

// Test hook: after the next `allowed` successful allocations on this thread every allocation
// fails, until the guard goes. Lets tests reach the out-of-memory paths.
class ScopedBstrAllocationLimit {
 public:
  explicit ScopedBstrAllocationLimit(int allowed);
  ~ScopedBstrAllocationLimit();
  ScopedBstrAllocationLimit(const ScopedBstrAllocationLimit&) = delete;
  ScopedBstrAllocationLimit& operator=(const ScopedBstrAllocationLimit&) = delete;

 private:
  int previous_;
};

// Owning BSTR. The view of a null BSTR is empty.
class Bstr {
 public:
  Bstr() = default;
  explicit Bstr(std::u16string_view text) : p_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
  explicit Bstr(LPCOLESTR text) : p_(SysAllocString(text)) {}
  Bstr(const Bstr& o) : p_(o.p_ ? SysAllocStringLen(o.p_, SysStringLen(o.p_)) : nullptr) {}
  Bstr(Bstr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  Bstr& operator=(Bstr o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  ~Bstr() { SysFreeString(p_); }

  static Bstr Adopt(BSTR p) {
    Bstr b;
    b.p_ = p;
    return b;
  }
  BSTR Detach() { return std::exchange(p_, nullptr); }
  // For out-parameters: frees what is held and returns the slot to fill.
  BSTR* Put() {
    SysFreeString(std::exchange(p_, nullptr));
    return &p_;
  }
  BSTR Get() const { return p_; }
  UINT Length() const { return SysStringLen(p_); }
  std::u16string_view View() const { return p_ ? std::u16string_view(p_, SysStringLen(p_)) : std::u16string_view(); }

 private:
  BSTR p_ = nullptr;
};
