/*
 * Exercises a dispatch table generated from a macro list, through a small object that records or
 * computes from what Invoke hands it. One list declares the interface's methods and describes them
 * in SampleTable, and DispatchImpl uses that table to resolve names and to convert and pass
 * arguments. The helper Call takes arguments in declared order and reverses them as IDispatch
 * requires, so argument error indexes count from the last declared argument. The tests cover the
 * table itself, name lookup, conversion, properties, results, references and the errors for bad
 * calls.
 */
#include <gtest/gtest.h>

#include "platform/com/dispatch.h"

namespace {

// The value 7 serves as the factor in Scale, so the results below show that the enumeration
// arrived with its number.
enum SAMPLE_KIND : int { SK_NONE = 0, SK_SOME = 7 };

// Each row gives the kind, the dispatch id, the name and the parameters. The order of the rows is
// the order of the table's entries, which the tests index by number, so a new row belongs at the
// end. Level has two rows that share id 2, one to read and one to write.
#define ISAMPLE_MEMBERS(X)                                                  \
  X(METHOD, 1, Combine, (BSTR Text, LONG Count, VARIANT_BOOL Flag))         \
  X(PROPGET, 2, Level, (LONG * pVal))                                       \
  X(PROPPUT, 2, Level, (LONG newVal))                                       \
  X(FUNCTION, 3, Scale, (DOUBLE Value, SAMPLE_KIND Kind, DOUBLE * Result))  \
  X(METHOD, 4, Split, (BSTR Text, BSTR * Head, LONGLONG * Rest))            \
  X(PROPGET, 5, Name, (BSTR * pVal))

struct ISample : IDispatch {
  // PROPGET and PROPPUT rows become methods with the prefixes get_ and put_; the others keep their
  // name.
  COM_DECLARE_MEMBERS(ISAMPLE_MEMBERS)
};
COM_DISPATCH_TABLE(SampleTable, ISample, ISAMPLE_MEMBERS)

class Sample final : public DispatchImpl<ISample, &SampleTable> {
 public:
  HRESULT QueryInterface(REFIID, void**) override { return E_NOTIMPL; }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }

  HRESULT Combine(BSTR Text, LONG Count, VARIANT_BOOL Flag) override {
    // A null BSTR stands for an empty string, and a std::u16string must not be assigned a null
    // pointer.
    text = Text ? Text : u"";
    count = Count;
    flag = Flag;
    return S_OK;
  }
  HRESULT get_Level(LONG* pVal) override {
    *pVal = level;
    return S_OK;
  }
  HRESULT put_Level(LONG newVal) override {
    level = newVal;
    return S_OK;
  }
  HRESULT Scale(DOUBLE Value, SAMPLE_KIND Kind, DOUBLE* Result) override {
    *Result = Value * static_cast<int>(Kind);
    return S_OK;
  }
  HRESULT Split(BSTR Text, BSTR* Head, LONGLONG* Rest) override {
    // Head is replaced rather than just filled, so the caller has to pass a variable holding null
    // or a BSTR it owns. Text needs at least one character, because one is copied and the rest
    // counted.
    SysFreeString(*Head);
    *Head = SysAllocStringLen(Text, 1);
    *Rest = SysStringLen(Text) - 1;
    return S_OK;
  }
  // The new string belongs to the caller, which is Invoke in these tests.
  HRESULT get_Name(BSTR* pVal) override {
    *pVal = SysAllocString(u"sample");
    return S_OK;
  }

  std::u16string text;
  LONG count = 0;
  VARIANT_BOOL flag = 0;
  LONG level = 0;
};

DISPID IdOf(IDispatch& d, const char16_t* name) {
  // GetIDsOfNames takes pointers to writable characters, so the literal is copied first.
  std::u16string copy(name);
  LPOLESTR names[] = {copy.data()};
  DISPID id = 0;
  EXPECT_EQ(d.GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK) << copy.size();
  return id;
}

// Arguments in declared order, handed to Invoke reversed.
HRESULT Call(IDispatch& d, DISPID id, WORD flags, std::vector<Variant> declared, VARIANT* result = nullptr,
             UINT* argError = nullptr) {
  // These are plain copies of the VARIANT structures. Strings and pointers in them still belong to
  // declared, which lives until Invoke has returned.
  std::vector<VARIANT> reversed(declared.rbegin(), declared.rend());
  DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  DISPID put = DISPID_PROPERTYPUT;
  // A property put must name its new value DISPID_PROPERTYPUT. Named arguments come first in
  // rgvarg, and the value is the only argument here.
  if (flags & DISPATCH_PROPERTYPUT) {
    params.rgdispidNamedArgs = &put;
    params.cNamedArgs = 1;
  }
  return d.Invoke(id, IID_NULL, 0, flags, &params, result, nullptr, argError);
}

TEST(DispatchTableTest, SlotOrderAndDescriptionComeFromTheList) {
  auto table = SampleTable();
  ASSERT_EQ(table.size(), 6u);
  EXPECT_STREQ(table[1].name, "Level");
  EXPECT_EQ(table[1].kind, MemberKind::PROPGET);
  EXPECT_EQ(table[2].kind, MemberKind::PROPPUT);
  ASSERT_EQ(table[3].params.size(), 3u);
  EXPECT_EQ(table[3].params[1].vt, VT_I4);  // enumerations travel as I4
  // The trailing pointer of a FUNCTION row is its result, while pointers in a METHOD row such as
  // Split are plain output parameters.
  EXPECT_EQ(table[3].params[2].direction, ParamDirection::RetVal);
  EXPECT_EQ(table[4].params[1].direction, ParamDirection::Out);
  EXPECT_EQ(table[4].params[2].vt, VT_I8 | VT_BYREF);
  // Parameter names are cut from the declaration text by position, without the type or the
  // asterisk.
  EXPECT_EQ(ParameterName(table[0].declaration, 2), "Flag");
  EXPECT_EQ(ParameterName(table[1].declaration, 0), "pVal");
}

TEST(DispatchTableTest, NamesResolveIgnoringCase) {
  Sample s;
  EXPECT_EQ(IdOf(s, u"combine"), 1);
  EXPECT_EQ(IdOf(s, u"LEVEL"), 2);
  std::u16string member = u"Combine", p1 = u"flag", p2 = u"nothing";
  // The first name is the member and the rest are its parameters, whose ids are their declared
  // positions: Flag is the third of Combine and gets 2. One unknown name fails the call, but the
  // other ids are still filled in.
  LPOLESTR names[] = {member.data(), p1.data(), p2.data()};
  DISPID ids[3];
  EXPECT_EQ(s.GetIDsOfNames(IID_NULL, names, 3, 0, ids), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(ids[0], 1);
  EXPECT_EQ(ids[1], 2);
  EXPECT_EQ(ids[2], DISPID_UNKNOWN);
  std::u16string unknown = u"Missing";
  LPOLESTR one[] = {unknown.data()};
  EXPECT_EQ(s.GetIDsOfNames(IID_NULL, one, 1, 0, ids), DISP_E_UNKNOWNNAME);
}

TEST(DispatchTableTest, InvokeTakesReversedArgumentsAndConverts) {
  Sample s;
  std::vector<Variant> args;
  args.push_back(Variant::Text(u"hello"));
  args.push_back(Variant::Text(u"12"));  // converted to I4
  args.push_back(Variant::I4(1));        // converted to BOOL
  // Invoke sees 1, "12", "hello" and has to put them back in order. The text becomes the number
  // 12, and the 1 becomes VARIANT_TRUE, which is -1.
  EXPECT_EQ(Call(s, 1, DISPATCH_METHOD, std::move(args)), S_OK);
  EXPECT_EQ(s.text, u"hello");
  EXPECT_EQ(s.count, 12);
  EXPECT_EQ(s.flag, VARIANT_TRUE);
}

TEST(DispatchTableTest, PropertiesNeedTheNamedArgumentAndGiveTheirValue) {
  Sample s;
  std::vector<Variant> one;
  one.push_back(Variant::I4(9));
  EXPECT_EQ(Call(s, 2, DISPATCH_PROPERTYPUT, one), S_OK);
  EXPECT_EQ(s.level, 9);
  Variant result;
  // Callers may set both flags for a read, and the getter is still found.
  EXPECT_EQ(Call(s, 2, DISPATCH_PROPERTYGET | DISPATCH_METHOD, {}, &result), S_OK);
  EXPECT_EQ(result.vt, VT_I4);
  EXPECT_EQ(result.lVal, 9);

  std::vector<VARIANT> raw(one.begin(), one.end());
  // The same value without the DISPID_PROPERTYPUT name is refused.
  DISPPARAMS noName{raw.data(), nullptr, 1, 0};
  EXPECT_EQ(s.Invoke(2, IID_NULL, 0, DISPATCH_PROPERTYPUT, &noName, nullptr, nullptr, nullptr), DISP_E_PARAMNOTFOUND);

  Variant name;
  EXPECT_EQ(Call(s, 5, DISPATCH_PROPERTYGET, {}, &name), S_OK);
  EXPECT_EQ(std::u16string_view(name.bstrVal), u"sample");
  EXPECT_EQ(Call(s, 5, DISPATCH_PROPERTYGET, {}, nullptr), S_OK);  // the unwanted result is freed
}

TEST(DispatchTableTest, ResultAndReferenceArguments) {
  Sample s;
  std::vector<Variant> args;
  args.push_back(Variant::R8(1.5));
  args.push_back(Variant::I4(SK_SOME));
  Variant result;
  EXPECT_EQ(Call(s, 3, DISPATCH_METHOD, std::move(args), &result), S_OK);
  EXPECT_EQ(result.vt, VT_R8);
  // 1.5 times the 7 of SK_SOME.
  EXPECT_EQ(result.dblVal, 10.5);

  // Allocated as a BSTR because Split frees the old string before it stores the new one.
  BSTR head = SysAllocString(u"old");
  LONGLONG rest = 0;
  std::vector<Variant> split(3);
  split[0] = Variant::Text(u"abc");
  split[1].vt = VT_BSTR | VT_BYREF;
  split[1].pbstrVal = &head;
  split[2].vt = VT_I8 | VT_BYREF;
  split[2].pllVal = &rest;
  EXPECT_EQ(Call(s, 4, DISPATCH_METHOD, split), S_OK);
  EXPECT_EQ(std::u16string_view(head), u"a");
  // The text has three characters and the first went to head, which leaves 2.
  EXPECT_EQ(rest, 2);
  SysFreeString(head);

  split[2] = Variant::I8(0);  // not a reference
  // Starts at a value that is no index in this call, so the check shows that it was written.
  UINT argError = 99;
  EXPECT_EQ(Call(s, 4, DISPATCH_METHOD, split, nullptr, &argError), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(argError, 0u);  // rgvarg index of the last declared argument
}

TEST(DispatchTableTest, CallErrors) {
  Sample s;
  std::vector<Variant> two;
  two.push_back(Variant::Text(u"x"));
  two.push_back(Variant::I4(1));
  // Combine takes three arguments.
  EXPECT_EQ(Call(s, 1, DISPATCH_METHOD, two), DISP_E_BADPARAMCOUNT);

  std::vector<Variant> bad;
  bad.push_back(Variant::Text(u"x"));
  bad.push_back(Variant::Text(u"not a number"));
  bad.push_back(Variant::I4(0));
  UINT argError = 99;
  EXPECT_EQ(Call(s, 1, DISPATCH_METHOD, bad, nullptr, &argError), DISP_E_TYPEMISMATCH);
  // The middle one of three arguments has index 1 counted from either end.
  EXPECT_EQ(argError, 1u);

  EXPECT_EQ(Call(s, 77, DISPATCH_METHOD, {}), DISP_E_MEMBERNOTFOUND);
  // Name has only a PROPGET row, so there is nothing to write to.
  EXPECT_EQ(Call(s, 5, DISPATCH_PROPERTYPUT, {Variant::Text(u"x")}), DISP_E_MEMBERNOTFOUND);  // read-only
  constexpr IID kOther = MakeGuid("11111111-2222-3333-4444-555555555555");
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  // The interface id argument is reserved and has to be IID_NULL.
  EXPECT_EQ(s.Invoke(5, kOther, 0, DISPATCH_PROPERTYGET, &none, nullptr, nullptr, nullptr), DISP_E_UNKNOWNINTERFACE);
  DISPID named = 0;
  std::vector<VARIANT> raw(bad.begin(), bad.end());
  // Names an argument by its position, which method calls do not accept.
  DISPPARAMS withNames{raw.data(), &named, 3, 1};
  EXPECT_EQ(s.Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &withNames, nullptr, nullptr, nullptr), DISP_E_NONAMEDARGS);
}

TEST(DispatchTableTest, TheResultMayComeByReferenceInstead) {
  Sample s;
  double out = 0;
  std::vector<Variant> args(3);
  args[0] = Variant::R8(2);
  args[1] = Variant::I4(SK_SOME);
  args[2].vt = VT_R8 | VT_BYREF;
  args[2].pdblVal = &out;
  // With three arguments the caller supplies the place for the result, so 2 times 7 goes to out
  // and this variant stays empty.
  Variant result;
  EXPECT_EQ(Call(s, 3, DISPATCH_METHOD, args, &result), S_OK);
  EXPECT_EQ(out, 14);
  EXPECT_EQ(result.vt, VT_EMPTY);

  // A script host's VARIANT reference receives the value with its own type.
  Variant target = Variant::Text(u"replaced");
  // Clears the old reference to out before the slot is given another type and pointer.
  args[2] = Variant();
  args[2].vt = VT_VARIANT | VT_BYREF;
  args[2].pvarVal = &target;
  EXPECT_EQ(Call(s, 3, DISPATCH_METHOD, args), S_OK);
  EXPECT_EQ(target.vt, VT_R8);
  EXPECT_EQ(target.dblVal, 14);

  std::vector<Variant> one;
  one.push_back(Variant::R8(2));
  // Scale accepts two arguments, or three with the result's reference, but not one.
  EXPECT_EQ(Call(s, 3, DISPATCH_METHOD, one), DISP_E_BADPARAMCOUNT);
}

}  // namespace
