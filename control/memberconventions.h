// Helpers for the IDrovikan members: the value conventions at the automation surface (BOOL as
// VARIANT_BOOL, out BSTRs freed before they are replaced) and the small rules several families
// share. UI thread only.
#pragma once

#include "platform/com/bstr.h"
#include "platform/com/variant.h"

class CDrovikan;
class IDrovikanEventSource;

namespace Members {

// The control's own version, as hosts compare it and the version setting reads it.
inline constexpr const WCHAR* kControlVersion = u"1.1.4.110";

inline VARIANT_BOOL ToVariantBool(bool value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }
// A BOOL argument counts as TRUE when its low 16 bits are non-zero.
inline bool IsTrue(VARIANT_BOOL value) { return static_cast<std::uint16_t>(value) != 0; }

// Frees what *out holds, then stores a new copy of text (null text: NULL). The caller owns it.
void StoreText(BSTR* out, const WCHAR* text);
// The same for a counted text.
void StoreText(BSTR* out, const WCHAR* text, int length);

// Whether AxVersion names a later version than own: four dotted (or comma-separated) parts of
// decimal digits each, compared as numbers from the first; the first part that differs decides.
// Fewer than four parts, an empty part or any other character answers false.
bool IsVersionGreater(const WCHAR* axVersion, const WCHAR* own);

// A vehicle id that may go into a request line: non-empty and free of CR, LF and commas (which
// would start another field or another request). A refused id is logged with the member's name.
bool IsRequestSafeNodeId(const WCHAR* node, const WCHAR* member);

// A host date text (14 or 17 characters, year first or month first) into a time; all zero for
// another length, 0001-01-01 for values out of range.
SYSTEMTIME ReadHostDateTime(BSTR text);

}  // namespace Members
