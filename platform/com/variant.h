// VARIANT: the tagged value of automation calls, with the types the members and events use.
//
// Ownership: a VARIANT owns its BSTR and holds one reference on its interface pointer; a BYREF
// VARIANT owns nothing (it points at the caller's storage). VariantClear frees what is owned and
// leaves VT_EMPTY. Conversions are locale-independent: '.' decimals, no grouping, LCID ignored.
#pragma once

#include "platform/com/bstr.h"
#include "platform/com/hresult.h"
#include "platform/com/unknown.h"

struct IDispatch;

using VARTYPE = std::uint16_t;
using VARIANT_BOOL = std::int16_t;
using DOUBLE = double;
using SCODE = LONG;
using LCID = DWORD;

inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

enum VARENUM : VARTYPE {
  VT_EMPTY = 0,
  VT_NULL = 1,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_R8 = 5,
  VT_BSTR = 8,
  VT_DISPATCH = 9,
  VT_ERROR = 10,
  VT_BOOL = 11,
  VT_VARIANT = 12,
  VT_UNKNOWN = 13,
  VT_I8 = 20,
  VT_INT = 22,
  VT_BYREF = 0x4000,
  VT_TYPEMASK = 0x0FFF,
};

// VariantChangeType flags.
inline constexpr std::uint16_t VARIANT_NOVALUEPROP = 0x01;
inline constexpr std::uint16_t VARIANT_ALPHABOOL = 0x02;  // BOOL to text as "True"/"False"

struct VARIANT {
  VARTYPE vt;
  WORD wReserved1;
  WORD wReserved2;
  WORD wReserved3;
  union {
    std::int16_t iVal;
    LONG lVal;
    INT intVal;
    LONGLONG llVal;
    DOUBLE dblVal;
    VARIANT_BOOL boolVal;
    SCODE scode;
    BSTR bstrVal;
    IUnknown* punkVal;
    IDispatch* pdispVal;
    std::int16_t* piVal;
    LONG* plVal;
    INT* pintVal;
    LONGLONG* pllVal;
    DOUBLE* pdblVal;
    VARIANT_BOOL* pboolVal;
    BSTR* pbstrVal;
    IUnknown** ppunkVal;
    IDispatch** ppdispVal;
    VARIANT* pvarVal;
    void* byref;
  };
};
using VARIANTARG = VARIANT;

void VariantInit(VARIANT* v);
// Frees what v owns; DISP_E_BADVARTYPE (v untouched) for a type this layer does not know.
HRESULT VariantClear(VARIANT* v);
// dest = deep copy of src (dest cleared first). BYREF values copy the reference.
HRESULT VariantCopy(VARIANT* dest, const VARIANT* src);
// As VariantCopy, but a BYREF src gives the value it points at.
HRESULT VariantCopyInd(VARIANT* dest, const VARIANT* src);
// dest = src converted to vt (dest may be src). DISP_E_TYPEMISMATCH when no conversion exists or a
// text does not parse, DISP_E_OVERFLOW when the value does not fit; dest is unchanged on failure.
// Doubles become integers rounding half to even, as the system does.
HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, std::uint16_t flags, VARTYPE vt);
inline HRESULT VariantChangeTypeEx(VARIANT* dest, const VARIANT* src, LCID, std::uint16_t flags, VARTYPE vt) {
  return VariantChangeType(dest, src, flags, vt);
}

// Owning VARIANT with small constructors for the common types.
class Variant : public VARIANT {
 public:
  Variant() { VariantInit(this); }
  Variant(const Variant& o) : Variant() { VariantCopy(this, &o); }
  Variant(Variant&& o) noexcept : VARIANT(o) { VariantInit(&o); }
  Variant& operator=(const Variant& o) {
    if (this != &o) VariantCopy(this, &o);
    return *this;
  }
  ~Variant() { VariantClear(this); }

  static Variant I4(LONG value);
  static Variant I8(LONGLONG value);
  static Variant R8(double value);
  static Variant Bool(bool value);
  // Takes a copy of text; null text gives a VT_BSTR holding null.
  static Variant Text(std::u16string_view text);
  static Variant NullText();
};
