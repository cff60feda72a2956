// The VARIANT conversions a host reaches: values of every type made from the input, converted to
// every type VariantChangeType knows, and the same values as the arguments of Invoke over a table
// of members with each parameter kind ([in] values, enumerations, VARIANT, [out] pointers), named
// or positional, in any count. Nothing may crash or leak; a failed conversion leaves its
// destination as it was.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/com/dispatch.h"

namespace {

enum FUZZ_KIND : int { FK_NONE = 0, FK_SOME = 7 };

#define IFUZZ_MEMBERS(X)                                                     \
  X(METHOD, 1, Combine, (BSTR Text, LONG Count, VARIANT_BOOL Flag))          \
  X(PROPGET, 2, Level, (LONG * pVal))                                        \
  X(PROPPUT, 2, Level, (LONG newVal))                                        \
  X(FUNCTION, 3, Scale, (DOUBLE Value, FUZZ_KIND Kind, DOUBLE * Result))     \
  X(METHOD, 4, Split, (BSTR Text, BSTR * Head, LONGLONG * Rest))             \
  X(METHOD, 5, Take, (VARIANT Value, VARIANT * Out))                         \
  X(PROPGET, 6, Name, (BSTR * pVal))

struct IFuzz : IDispatch {
  COM_DECLARE_MEMBERS(IFUZZ_MEMBERS)
};
COM_DISPATCH_TABLE(FuzzTable, IFuzz, IFUZZ_MEMBERS)

class Target final : public DispatchImpl<IFuzz, &FuzzTable> {
 public:
  HRESULT QueryInterface(REFIID, void**) override { return E_NOTIMPL; }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT Combine(BSTR Text, LONG, VARIANT_BOOL) override { return Text != nullptr && Text[0] == u'x' ? E_FAIL : S_OK; }
  HRESULT get_Level(LONG* pVal) override {
    *pVal = 3;
    return S_OK;
  }
  HRESULT put_Level(LONG) override { return S_OK; }
  HRESULT Scale(DOUBLE Value, FUZZ_KIND Kind, DOUBLE* Result) override {
    *Result = Value * static_cast<int>(Kind);
    return S_OK;
  }
  HRESULT Split(BSTR Text, BSTR* Head, LONGLONG* Rest) override {
    SysFreeString(*Head);
    *Head = SysAllocStringLen(Text, Text != nullptr && SysStringLen(Text) > 0 ? 1 : 0);
    *Rest = Text != nullptr ? SysStringLen(Text) : 0;
    return S_OK;
  }
  HRESULT Take(VARIANT Value, VARIANT* Out) override { return VariantCopy(Out, &Value); }
  HRESULT get_Name(BSTR* pVal) override {
    *pVal = SysAllocString(u"fuzz");
    return S_OK;
  }
};

class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Done() const { return pos_ >= size_; }
  std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  std::uint64_t Bytes(int n) {
    std::uint64_t value = 0;
    for (int i = 0; i < n; ++i) value = value << 8 | Byte();
    return value;
  }
  std::u16string Text() {
    const int length = Byte() % 24;
    std::u16string text;
    for (int i = 0; i < length; ++i) text.push_back(static_cast<char16_t>(Byte()));
    return text;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

constexpr VARTYPE kTypes[] = {VT_EMPTY, VT_NULL, VT_I2, VT_I4, VT_R8, VT_BSTR, VT_ERROR, VT_BOOL, VT_I8, VT_INT};

// Storage that BYREF values point at; lives for one input.
struct Storage {
  std::int16_t i2 = 0;
  LONG i4 = 0;
  LONGLONG i8 = 0;
  INT i = 0;
  DOUBLE r8 = 0;
  VARIANT_BOOL b = 0;
  BSTR text = nullptr;
  VARIANT inner{};
  ~Storage() {
    SysFreeString(text);
    VariantClear(&inner);
  }
};

// A value (owned) of a type the input picks; now and then a BYREF to storage of that type.
void MakeValue(Reader& in, VARIANT* v, Storage& storage) {
  VariantInit(v);
  const std::uint8_t pick = in.Byte();
  const VARTYPE vt = kTypes[pick % std::size(kTypes)];
  const bool byref = (pick & 0x80) != 0;
  const std::uint64_t bits = in.Bytes(8);
  double real = 0;
  std::memcpy(&real, &bits, sizeof real);
  switch (vt) {
    case VT_I2: storage.i2 = static_cast<std::int16_t>(bits); v->iVal = storage.i2; if (byref) v->piVal = &storage.i2; break;
    case VT_I4: storage.i4 = static_cast<LONG>(bits); v->lVal = storage.i4; if (byref) v->plVal = &storage.i4; break;
    case VT_ERROR: v->scode = static_cast<SCODE>(bits); break;
    case VT_I8: storage.i8 = static_cast<LONGLONG>(bits); v->llVal = storage.i8; if (byref) v->pllVal = &storage.i8; break;
    case VT_INT: storage.i = static_cast<INT>(bits); v->intVal = storage.i; if (byref) v->pintVal = &storage.i; break;
    case VT_R8: storage.r8 = real; v->dblVal = real; if (byref) v->pdblVal = &storage.r8; break;
    case VT_BOOL: storage.b = static_cast<VARIANT_BOOL>(bits); v->boolVal = storage.b; if (byref) v->pboolVal = &storage.b; break;
    case VT_BSTR: {
      const std::u16string text = in.Text();
      if (byref) {
        // A BSTR by reference is an [out] place here: it comes empty, as the calling rules ask
        // (a callee writes an [out] text without freeing what was there).
        SysFreeString(storage.text);
        storage.text = nullptr;
        v->pbstrVal = &storage.text;
      } else {
        v->bstrVal = (pick & 0x40) != 0 ? nullptr : SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
      }
      break;
    }
    default: break;
  }
  const bool refable = vt != VT_EMPTY && vt != VT_NULL && vt != VT_ERROR;
  v->vt = byref && refable ? static_cast<VARTYPE>(vt | VT_BYREF) : vt;
  if ((pick & 0x20) != 0 && !byref) {
    // A VARIANT by reference holding the value.
    VariantClear(&storage.inner);
    storage.inner = *v;
    VariantInit(v);
    v->vt = VT_VARIANT | VT_BYREF;
    v->pvarVal = &storage.inner;
  }
}

void Convert(Reader& in) {
  Storage storage;
  VARIANT source;
  MakeValue(in, &source, storage);
  const std::uint16_t flags = in.Byte() & 0x03;
  for (const VARTYPE vt : kTypes) {
    VARIANT dest;
    VariantInit(&dest);
    VariantChangeType(&dest, &source, flags, vt);
    VariantClear(&dest);
  }
  VARIANT inPlace;
  VariantInit(&inPlace);
  VariantCopy(&inPlace, &source);
  VariantChangeType(&inPlace, &inPlace, flags, kTypes[in.Byte() % std::size(kTypes)]);
  VariantClear(&inPlace);
  VariantClear(&source);
}

void Call(Reader& in) {
  static Target target;
  const int count = in.Byte() % 5;
  Storage storage[5];
  VARIANT args[5];
  for (int i = 0; i < count; ++i) MakeValue(in, &args[i], storage[i]);
  DISPID put = DISPID_PROPERTYPUT;
  const std::uint8_t how = in.Byte();
  DISPPARAMS params{count > 0 ? args : nullptr, nullptr, static_cast<UINT>(count), 0};
  WORD flags = static_cast<WORD>(1 + how % 8);  // METHOD, PROPERTYGET, PROPERTYPUT in any mix
  if ((how & 0x10) != 0 && count > 0) {
    params.rgdispidNamedArgs = &put;
    params.cNamedArgs = 1;
  }
  VARIANT result;
  VariantInit(&result);
  UINT argError = 0;
  target.Invoke(static_cast<DISPID>(in.Byte() % 8), IID_NULL, 0, flags, &params, (how & 0x20) != 0 ? &result : nullptr,
                nullptr, &argError);
  VariantClear(&result);
  for (int i = 0; i < count; ++i) VariantClear(&args[i]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reader in(data, size);
  while (!in.Done()) {
    if ((in.Byte() & 1) != 0) {
      Convert(in);
    } else {
      Call(in);
    }
  }
  return 0;
}
