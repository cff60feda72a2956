/*
 * Checks how a VARIANT is cleared, copied, followed through a reference and converted to another
 * type. Ownership is made visible in two ways: a Counted object shows its reference count, and
 * BSTR pointers are compared to tell a copy from a shared text. Conversions run from a table, each
 * into a target that already holds a value, so a failure that writes to it is noticed. SameValue
 * then compares the type and the member that type selects.
 */
#include <gtest/gtest.h>

#include "platform/com/dispatch.h"

namespace {

// A counted object for the interface-holding cases.
struct Counted final : IUnknown {
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (iid != IUnknown::kIid) {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    *out = this;
    // The caller receives a reference of its own, so it is counted before the pointer is handed
    // out.
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs; }
  // Only counts and never deletes, since the object lives on the test's stack. The count starts at
  // 1 for the test itself, so ending at 1 means every other reference was given back.
  ULONG Release() override { return --refs; }
  ULONG refs = 1;
};

// Takes the length from the BSTR and not from a terminator; a null BSTR has length 0 and reads as
// empty text. The type is not checked, so callers pass only text variants.
std::u16string TextOf(const VARIANT& v) { return std::u16string(v.bstrVal ? v.bstrVal : u"", SysStringLen(v.bstrVal)); }

TEST(VariantTest, ClearFreesWhatItOwnsAndCopyIsDeep) {
  Counted object;
  {
    Variant v;
    v.vt = VT_UNKNOWN;
    v.punkVal = &object;
    // Storing the raw pointer counts nothing, so v's reference is added by hand: 1 becomes 2, the
    // copy makes 3, clearing the copy 2, and the end of v's scope 1.
    object.AddRef();
    Variant copy = v;
    EXPECT_EQ(object.refs, 3u);
    EXPECT_EQ(VariantClear(&copy), S_OK);
    EXPECT_EQ(copy.vt, VT_EMPTY);
    EXPECT_EQ(object.refs, 2u);
  }
  EXPECT_EQ(object.refs, 1u);

  Variant text = Variant::Text(u"abc");
  Variant copy = text;
  EXPECT_NE(copy.bstrVal, text.bstrVal);
  EXPECT_EQ(TextOf(copy), u"abc");

  Variant bad;
  bad.vt = 0x0FFF;
  EXPECT_EQ(VariantClear(&bad), DISP_E_BADVARTYPE);
  // Gives the variant a known type again before its destructor runs.
  bad.vt = VT_EMPTY;
}

TEST(VariantTest, CopyIndGivesTheValueBehindAReference) {
  LONG storage = 77;
  Variant ref;
  ref.vt = VT_I4 | VT_BYREF;
  ref.plVal = &storage;
  Variant plain;
  // The result drops VT_BYREF and holds the number itself, while the plain VariantCopy below keeps
  // pointing at the caller's variable.
  EXPECT_EQ(VariantCopyInd(&plain, &ref), S_OK);
  EXPECT_EQ(plain.vt, VT_I4);
  EXPECT_EQ(plain.lVal, 77);
  Variant shallow;
  EXPECT_EQ(VariantCopy(&shallow, &ref), S_OK);
  EXPECT_EQ(shallow.plVal, &storage);
}

// One row of the table. Failure rows leave expected empty, because the loop then compares the
// target with its old value.
struct Conversion {
  Variant from;
  VARTYPE to;
  std::uint16_t flags;
  HRESULT hr;
  Variant expected;
};

bool SameValue(const VARIANT& a, const VARIANT& b) {
  if (a.vt != b.vt) return false;
  switch (a.vt) {
    case VT_I2: return a.iVal == b.iVal;
    case VT_I4:
    case VT_INT: return a.lVal == b.lVal;
    case VT_I8: return a.llVal == b.llVal;
    case VT_R8: return a.dblVal == b.dblVal;
    case VT_BOOL: return a.boolVal == b.boolVal;
    case VT_BSTR: return TextOf(a) == TextOf(b);
    // A type without a case matches by type alone, which is enough for an empty variant, as it
    // carries no value.
    default: return true;
  }
}

Variant I2(std::int16_t v) {
  Variant r;
  r.vt = VT_I2;
  r.iVal = v;
  return r;
}
Variant Int(INT v) {
  Variant r;
  r.vt = VT_INT;
  r.intVal = v;
  return r;
}

TEST(VariantTest, ChangeTypeTable) {
  // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2. Values outside
  // the target's range overflow, such as 40000 for VT_I2, which ends at 32767. True is -1 as a
  // number and, without VARIANT_ALPHABOOL, as text. An empty variant converts to 0, but an empty
  // text does not.
  const Conversion cases[] = {
      {Variant::I4(42), VT_BSTR, 0, S_OK, Variant::Text(u"42")},
      {Variant::I8(-9000000000LL), VT_BSTR, 0, S_OK, Variant::Text(u"-9000000000")},
      {Variant::R8(2.5), VT_BSTR, 0, S_OK, Variant::Text(u"2.5")},
      {Variant::Text(u" 42 "), VT_I4, 0, S_OK, Variant::I4(42)},
      {Variant::Text(u"-1.5"), VT_R8, 0, S_OK, Variant::R8(-1.5)},
      {Variant::Text(u"abc"), VT_I4, 0, DISP_E_TYPEMISMATCH, {}},
      {Variant::Text(u""), VT_I4, 0, DISP_E_TYPEMISMATCH, {}},
      {Variant::Text(u"0x10"), VT_I4, 0, DISP_E_TYPEMISMATCH, {}},
      {Variant::R8(2.5), VT_I4, 0, S_OK, Variant::I4(2)},
      {Variant::R8(3.5), VT_I4, 0, S_OK, Variant::I4(4)},
      {Variant::R8(-2.5), VT_I4, 0, S_OK, Variant::I4(-2)},
      {Variant::R8(3e9), VT_I4, 0, DISP_E_OVERFLOW, {}},
      {Variant::I4(40000), VT_I2, 0, DISP_E_OVERFLOW, {}},
      {Variant::I4(-32768), VT_I2, 0, S_OK, I2(-32768)},
      {Variant::I8(1LL << 40), VT_I4, 0, DISP_E_OVERFLOW, {}},
      {Variant::I4(7), VT_INT, 0, S_OK, Int(7)},
      {Variant::I4(5), VT_BOOL, 0, S_OK, Variant::Bool(true)},
      {Variant::I4(0), VT_BOOL, 0, S_OK, Variant::Bool(false)},
      {Variant::Bool(true), VT_I4, 0, S_OK, Variant::I4(-1)},
      {Variant::Bool(true), VT_BSTR, 0, S_OK, Variant::Text(u"-1")},
      {Variant::Bool(false), VT_BSTR, VARIANT_ALPHABOOL, S_OK, Variant::Text(u"False")},
      {Variant::Text(u"TRUE"), VT_BOOL, 0, S_OK, Variant::Bool(true)},
      {Variant::Text(u"0"), VT_BOOL, 0, S_OK, Variant::Bool(false)},
      {Variant(), VT_I4, 0, S_OK, Variant::I4(0)},
      {Variant(), VT_BSTR, 0, S_OK, Variant::Text(u"")},
      {Variant::NullText(), VT_BSTR, 0, S_OK, Variant::Text(u"")},
      {Variant::I4(1), VT_DISPATCH, 0, DISP_E_TYPEMISMATCH, {}},
  };
  for (const Conversion& c : cases) {
    Variant out = Variant::I4(123);
    HRESULT hr = VariantChangeType(&out, &c.from, c.flags, c.to);
    EXPECT_EQ(hr, c.hr) << "from vt " << c.from.vt << " to " << c.to;
    if (SUCCEEDED(c.hr)) {
      EXPECT_TRUE(SameValue(out, c.expected)) << "from vt " << c.from.vt << " to " << c.to;
    } else {
      EXPECT_TRUE(SameValue(out, Variant::I4(123))) << "failure must leave the target unchanged";
    }
  }
}

TEST(VariantTest, ChangeTypeInPlaceAndThroughReferences) {
  Variant v = Variant::Text(u"12");
  // Source and target are the same variant, so the text has to be read before the result replaces
  // it.
  EXPECT_EQ(VariantChangeType(&v, &v, 0, VT_I4), S_OK);
  EXPECT_EQ(v.vt, VT_I4);
  EXPECT_EQ(v.lVal, 12);

  BSTR text = SysAllocString(u"3.25");
  Variant ref;
  ref.vt = VT_BSTR | VT_BYREF;
  ref.pbstrVal = &text;
  Variant out;
  EXPECT_EQ(VariantChangeType(&out, &ref, 0, VT_R8), S_OK);
  EXPECT_EQ(out.dblVal, 3.25);
  Variant same;
  EXPECT_EQ(VariantChangeType(&same, &ref, 0, VT_BSTR), S_OK);
  EXPECT_NE(same.bstrVal, text);  // a copy: the referenced text stays the caller's
  // ref only points at the text and does not own it, so the test frees it.
  SysFreeString(text);
}

}  // namespace
