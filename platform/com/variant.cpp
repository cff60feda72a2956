/*
 * Copies, clears and converts tagged values without consulting a locale. A conversion first reads
 * through a BYREF source, then either duplicates a value that already has the wanted type or goes
 * by way of text, QueryInterface or an intermediate number with a range check. Results are built
 * in a local value and dest is cleared only once that has succeeded, which lets dest and src be
 * the same and leaves dest as it was on failure. The type check comes first in the public copy,
 * clear and convert calls, so unknown tags are refused before their payload is touched.
 */
#include "platform/com/variant.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "platform/com/dispatch.h"

namespace {

bool KnownBaseType(VARTYPE vt) {
  switch (vt) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_I2:
    case VT_I4:
    case VT_R8:
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_ERROR:
    case VT_BOOL:
    case VT_VARIANT:
    case VT_UNKNOWN:
    case VT_I8:
    case VT_INT:
      return true;
    default:
      return false;
  }
}

// VT_VARIANT is accepted only by reference, VT_EMPTY and VT_NULL only as plain values. Other flag
// bits, such as an array bit, stay in the tag and match no base type.
bool KnownType(VARTYPE vt) {
  if (vt & VT_BYREF) {
    VARTYPE base = vt & ~VT_BYREF;
    return base != VT_EMPTY && base != VT_NULL && KnownBaseType(base);
  }
  return vt != VT_VARIANT && KnownBaseType(vt);
}

// A plain (not BYREF) copy of the value a BYREF VARIANT points at, sharing nothing owned.
VARIANT Dereference(const VARIANT& src) {
  VARIANT v;
  VariantInit(&v);
  // The result borrows the BSTR or interface pointer of the caller's variable, so it must be
  // copied from and never passed to VariantClear.
  v.vt = src.vt & ~VT_BYREF;
  switch (v.vt) {
    case VT_I2: v.iVal = *src.piVal; break;
    case VT_I4: v.lVal = *src.plVal; break;
    case VT_INT: v.intVal = *src.pintVal; break;
    case VT_I8: v.llVal = *src.pllVal; break;
    case VT_R8: v.dblVal = *src.pdblVal; break;
    case VT_BOOL: v.boolVal = *src.pboolVal; break;
    case VT_ERROR: v.scode = *reinterpret_cast<SCODE*>(src.byref); break;
    case VT_BSTR: v.bstrVal = *src.pbstrVal; break;
    case VT_UNKNOWN: v.punkVal = *src.ppunkVal; break;
    case VT_DISPATCH: v.pdispVal = *src.ppdispVal; break;
    // Only one level is followed: a null pointer or a target that is itself BYREF gives a zeroed
    // VARIANT, which is VT_EMPTY.
    case VT_VARIANT: return src.pvarVal && !(src.pvarVal->vt & VT_BYREF) ? *src.pvarVal : VARIANT{};
    default: break;
  }
  return v;
}

std::optional<double> ParseNumber(std::u16string_view text) {
  std::string narrow;
  for (char16_t c : text) {
    // Past this check each character is ASCII, so narrowing to char loses nothing.
    if (c > 0x7F) return std::nullopt;
    narrow.push_back(static_cast<char>(c));
  }
  std::size_t first = narrow.find_first_not_of(" \t");
  std::size_t last = narrow.find_last_not_of(" \t");
  if (first == std::string::npos) return std::nullopt;
  narrow = narrow.substr(first, last - first + 1);
  for (char c : narrow) {
    bool ok = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
    if (!ok) return std::nullopt;  // no hex, no "inf"/"nan"
  }
  errno = 0;
  char* end = nullptr;
  double value = std::strtod(narrow.c_str(), &end);
  // The character filter lets through texts such as "1-2" or "1e"; strtod stops early in them, so
  // the whole text has to be consumed.
  if (end != narrow.c_str() + narrow.size()) return std::nullopt;
  // ERANGE is also set on underflow, which is accepted: "1e400" is refused, while "1e-400" gives
  // zero or a tiny value.
  if (errno == ERANGE && std::isinf(value)) return std::nullopt;
  return value;
}

bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i] >= u'A' && a[i] <= u'Z' ? a[i] + 32 : a[i];
    char16_t y = b[i] >= u'A' && b[i] <= u'Z' ? b[i] + 32 : b[i];
    if (x != y) return false;
  }
  return true;
}

// A numeric source value: integers kept exact, doubles as they are.
struct Number {
  bool isDouble = false;
  // Kept apart from the double because a double is exact only up to 2^53: a VT_I8 of
  // 9007199254740993 would come out one lower.
  LONGLONG integer = 0;
  double real = 0;
};

HRESULT ToNumber(const VARIANT& v, Number& out) {
  switch (v.vt) {
    case VT_EMPTY: out = {}; return S_OK;
    case VT_I2: out.integer = v.iVal; return S_OK;
    case VT_I4: out.integer = v.lVal; return S_OK;
    case VT_INT: out.integer = v.intVal; return S_OK;
    case VT_I8: out.integer = v.llVal; return S_OK;
    // True becomes -1 whatever non-zero value boolVal holds, so every true value converts to the
    // same number.
    case VT_BOOL: out.integer = v.boolVal ? -1 : 0; return S_OK;
    case VT_R8: out.isDouble = true; out.real = v.dblVal; return S_OK;
    case VT_BSTR: {
      std::u16string_view text(v.bstrVal ? v.bstrVal : u"", SysStringLen(v.bstrVal));
      // The words are matched before any trimming, so " true" with a leading blank falls through
      // to ParseNumber and ends as a type mismatch, whereas " 12" is accepted.
      if (EqualsIgnoringCase(text, u"true")) { out.integer = -1; return S_OK; }
      if (EqualsIgnoringCase(text, u"false")) { out.integer = 0; return S_OK; }
      std::optional<double> parsed = ParseNumber(text);
      if (!parsed) return DISP_E_TYPEMISMATCH;
      out.isDouble = true;
      out.real = *parsed;
      return S_OK;
    }
    default: return DISP_E_TYPEMISMATCH;
  }
}

HRESULT ToInteger(const Number& n, LONGLONG low, LONGLONG high, LONGLONG& out) {
  if (n.isDouble) {
    // Rounding comes before the range check: 2.5 gives 2 and 3.5 gives 4, and for VT_I2 32767.4
    // fits while 32767.5 becomes 32768 and overflows.
    double rounded = std::nearbyint(n.real);  // the default rounding mode: half to even
    // Written as a negated "inside the range" test so that NaN, for which every comparison is
    // false, is refused too.
    if (!(rounded >= static_cast<double>(low) && rounded <= static_cast<double>(high))) return DISP_E_OVERFLOW;
    // The upper limit of VT_I8 rounds up to 2^63 as a double, so the test above lets 2^63 itself
    // pass; casting that to LONGLONG would be undefined.
    if (rounded >= 9223372036854775807.0) return DISP_E_OVERFLOW;
    out = static_cast<LONGLONG>(rounded);
  } else {
    if (n.integer < low || n.integer > high) return DISP_E_OVERFLOW;
    out = n.integer;
  }
  return S_OK;
}

std::u16string Widen(const std::string& s) { return std::u16string(s.begin(), s.end()); }

std::u16string FormatDouble(double value) {
  char buffer[40];
  // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 prints as 0.3. Large values
  // switch to an exponent, 1e15 printing as 1E+15. The longest result fits the buffer easily.
  std::snprintf(buffer, sizeof buffer, "%.15G", value);
  return Widen(buffer);
}

HRESULT ToText(const VARIANT& v, std::uint16_t flags, BSTR& out) {
  std::u16string text;
  switch (v.vt) {
    case VT_EMPTY: break;
    case VT_I2: text = Widen(std::to_string(v.iVal)); break;
    case VT_I4: text = Widen(std::to_string(v.lVal)); break;
    case VT_INT: text = Widen(std::to_string(v.intVal)); break;
    case VT_I8: text = Widen(std::to_string(v.llVal)); break;
    case VT_R8: text = FormatDouble(v.dblVal); break;
    case VT_BOOL:
      if (flags & VARIANT_ALPHABOOL) {
        text = v.boolVal ? u"True" : u"False";
      } else {
        text = v.boolVal ? u"-1" : u"0";
      }
      break;
    case VT_BSTR:
      out = SysAllocStringLen(v.bstrVal, SysStringLen(v.bstrVal));
      // A null result is a failure only when the source was not null; a null BSTR converts to a
      // null BSTR.
      return out || !v.bstrVal ? S_OK : E_OUTOFMEMORY;
    default: return DISP_E_TYPEMISMATCH;
  }
  out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return out ? S_OK : E_OUTOFMEMORY;
}

// Converts a plain (not BYREF) value into result, which starts as VT_EMPTY.
HRESULT Convert(const VARIANT& src, std::uint16_t flags, VARTYPE vt, VARIANT& result) {
  // VT_NULL converts to nothing but itself, not even to VT_EMPTY or text, whereas VT_EMPTY
  // converts to 0, False or an empty text.
  if (src.vt == VT_NULL && vt != VT_NULL) return DISP_E_TYPEMISMATCH;
  switch (vt) {
    case VT_EMPTY: return S_OK;
    case VT_NULL: result.vt = VT_NULL; return S_OK;
    case VT_BSTR: {
      BSTR text = nullptr;
      HRESULT hr = ToText(src, flags, text);
      if (FAILED(hr)) return hr;
      result.vt = VT_BSTR;
      result.bstrVal = text;
      return S_OK;
    }
    case VT_UNKNOWN:
    case VT_DISPATCH: {
      if (src.vt != VT_UNKNOWN && src.vt != VT_DISPATCH) return DISP_E_TYPEMISMATCH;
      IUnknown* from = src.vt == VT_UNKNOWN ? src.punkVal : src.pdispVal;
      result.vt = vt;
      if (!from) {
        result.punkVal = nullptr;
        return S_OK;
      }
      void* p = nullptr;
      // A successful QueryInterface returns a reference of its own, which result then owns; the
      // source keeps the one it had.
      HRESULT hr = from->QueryInterface(vt == VT_UNKNOWN ? IUnknown::kIid : IDispatch::kIid, &p);
      if (FAILED(hr)) {
        // The tag was set before the query, so it is put back: on failure result must own nothing,
        // because VariantChangeType returns without clearing it.
        result.vt = VT_EMPTY;
        return hr == E_NOINTERFACE ? DISP_E_TYPEMISMATCH : hr;
      }
      if (vt == VT_UNKNOWN) {
        result.punkVal = static_cast<IUnknown*>(p);
      } else {
        result.pdispVal = static_cast<IDispatch*>(p);
      }
      return S_OK;
    }
    default: break;
  }
  Number n;
  HRESULT hr = ToNumber(src, n);
  if (FAILED(hr)) return hr;
  LONGLONG i = 0;
  switch (vt) {
    case VT_I2:
      hr = ToInteger(n, -32768, 32767, i);
      // The payload is written even after an overflow, which is harmless because the tag stays
      // VT_EMPTY until hr has been checked.
      result.iVal = static_cast<std::int16_t>(i);
      break;
    case VT_I4:
    case VT_INT:
      hr = ToInteger(n, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), i);
      result.lVal = static_cast<LONG>(i);
      break;
    case VT_I8:
      hr = ToInteger(n, std::numeric_limits<LONGLONG>::min(), std::numeric_limits<LONGLONG>::max(), i);
      result.llVal = i;
      break;
    case VT_R8: result.dblVal = n.isDouble ? n.real : static_cast<double>(n.integer); break;
    // Tested without rounding, so 0.4 is true although it would convert to the integer 0.
    case VT_BOOL: result.boolVal = (n.isDouble ? n.real != 0 : n.integer != 0) ? VARIANT_TRUE : VARIANT_FALSE; break;
    default: return DISP_E_TYPEMISMATCH;
  }
  if (FAILED(hr)) return hr;
  result.vt = vt;
  return S_OK;
}

}  // namespace

// Overwrites without freeing, so it is meant for raw storage or for a value whose contents were
// already released or moved elsewhere.
void VariantInit(VARIANT* v) {
  v->vt = VT_EMPTY;
  v->wReserved1 = v->wReserved2 = v->wReserved3 = 0;
  v->llVal = 0;
}

HRESULT VariantClear(VARIANT* v) {
  if (!v) return E_INVALIDARG;
  if (!KnownType(v->vt)) return DISP_E_BADVARTYPE;
  // BYREF tags match none of these cases, so the caller's variable is left alone and only the
  // reference is forgotten.
  switch (v->vt) {
    case VT_BSTR: SysFreeString(v->bstrVal); break;
    case VT_UNKNOWN:
      if (v->punkVal) v->punkVal->Release();
      break;
    case VT_DISPATCH:
      if (v->pdispVal) v->pdispVal->Release();
      break;
    default: break;
  }
  VariantInit(v);
  return S_OK;
}

HRESULT VariantCopy(VARIANT* dest, const VARIANT* src) {
  if (!dest || !src) return E_INVALIDARG;
  if (!KnownType(src->vt)) return DISP_E_BADVARTYPE;
  if (dest == src) return S_OK;
  // The bitwise copy is enough for scalars and BYREF pointers; only a BSTR or an interface pointer
  // needs a duplicate or a reference of its own.
  VARIANT copy = *src;
  if (src->vt == VT_BSTR && src->bstrVal) {
    copy.bstrVal = SysAllocStringLen(src->bstrVal, SysStringLen(src->bstrVal));
    if (!copy.bstrVal) return E_OUTOFMEMORY;
  } else if (src->vt == VT_UNKNOWN && src->punkVal) {
    src->punkVal->AddRef();
  } else if (src->vt == VT_DISPATCH && src->pdispVal) {
    src->pdispVal->AddRef();
  }
  // Cleared only after the copy holds its own string or reference, since releasing what dest held
  // may destroy the object that src's pointer depends on.
  HRESULT hr = VariantClear(dest);
  if (FAILED(hr)) {
    // dest had an unknown type and was left untouched, so the duplicate made above has to be given
    // back here.
    VariantClear(&copy);
    return hr;
  }
  *dest = copy;
  return S_OK;
}

HRESULT VariantCopyInd(VARIANT* dest, const VARIANT* src) {
  if (!dest || !src) return E_INVALIDARG;
  if (!KnownType(src->vt)) return DISP_E_BADVARTYPE;
  if (!(src->vt & VT_BYREF)) return VariantCopy(dest, src);
  // value owns nothing and is not cleared; VariantCopy gives dest its own string or reference, and
  // checks the type found behind a VT_VARIANT reference.
  VARIANT value = Dereference(*src);
  return VariantCopy(dest, &value);
}

HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, std::uint16_t flags, VARTYPE vt) {
  if (!dest || !src) return E_INVALIDARG;
  if (!KnownType(src->vt) || (vt != VT_EMPTY && vt != VT_NULL && !KnownType(vt)) || (vt & VT_BYREF)) {
    return DISP_E_BADVARTYPE;
  }
  // A shallow view of src in both cases, used only for reading and therefore never cleared. It
  // stays valid until dest is cleared below, after the last use.
  VARIANT plain = (src->vt & VT_BYREF) ? Dereference(*src) : *src;
  VARIANT result;
  VariantInit(&result);
  // Equal types skip Convert, which is how VT_ERROR, with no conversion of its own, can still be
  // asked for as VT_ERROR.
  HRESULT hr = plain.vt == vt ? VariantCopy(&result, &plain) : Convert(plain, flags, vt, result);
  if (FAILED(hr)) return hr;
  hr = VariantClear(dest);
  if (FAILED(hr)) {
    VariantClear(&result);
    return hr;
  }
  *dest = result;
  return S_OK;
}

Variant Variant::I4(LONG value) {
  // A new Variant is VT_EMPTY and owns nothing, so here and in the factories below the tag and
  // payload can be overwritten directly.
  Variant v;
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}
Variant Variant::I8(LONGLONG value) {
  Variant v;
  v.vt = VT_I8;
  v.llVal = value;
  return v;
}
Variant Variant::R8(double value) {
  Variant v;
  v.vt = VT_R8;
  v.dblVal = value;
  return v;
}
Variant Variant::Bool(bool value) {
  Variant v;
  v.vt = VT_BOOL;
  v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  return v;
}
Variant Variant::Text(std::u16string_view text) {
  Variant v;
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return v;
}
Variant Variant::NullText() {
  // Stays distinct from an empty text: converting or copying it to VT_BSTR keeps the pointer null,
  // while its length counts as zero.
  Variant v;
  v.vt = VT_BSTR;
  v.bstrVal = nullptr;
  return v;
}
