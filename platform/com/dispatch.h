// IDispatch and the dispatch tables behind it.
//
// Each automation interface is written once, as an X-macro list of its members in slot order:
//   X(KIND, dispid, Name, (parameter declarations))
// with KIND one of METHOD (no result), FUNCTION (the last pointer parameter is [out, retval]),
// PROPGET (C++ name get_Name, last parameter [out, retval]) and PROPPUT (put_Name, one value).
// COM_DECLARE_MEMBERS declares the interface's pure virtual operations in that order and
// COM_DISPATCH_TABLE builds the table from the same list, so the C++ slot order, IDispatch and
// the type-library description cannot drift apart.
//
// Parameter types: BSTR, LONG/INT, LONGLONG, DOUBLE, VARIANT_BOOL, enumerations (as I4),
// IDispatch*, IUnknown*, pointers to our own dispatch interfaces (as VT_DISPATCH, asked for the
// interface), VARIANT; a pointer to one of the value types is [out]. Invoke takes the arguments
// reversed (the last declared one is rgvarg[0]) and converts each with VariantChangeType; a failed
// conversion names the argument's rgvarg position in puArgErr. [out] arguments come as VT_BYREF of
// the exact type or as a VT_BYREF VARIANT; the result parameter may instead be left out, and then
// comes back in pVarResult. Any other argument count is DISP_E_BADPARAMCOUNT. Member and parameter
// names resolve ignoring ASCII case.
#pragma once

#include <array>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/com/variant.h"

using DISPID = LONG;
using LPOLESTR = OLECHAR*;

inline constexpr DISPID DISPID_UNKNOWN = -1;
inline constexpr DISPID DISPID_VALUE = 0;
inline constexpr DISPID DISPID_PROPERTYPUT = -3;

inline constexpr WORD DISPATCH_METHOD = 0x1;
inline constexpr WORD DISPATCH_PROPERTYGET = 0x2;
inline constexpr WORD DISPATCH_PROPERTYPUT = 0x4;
inline constexpr WORD DISPATCH_PROPERTYPUTREF = 0x8;

inline constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;
inline constexpr LCID LOCALE_USER_DEFAULT = 0x0400;

struct DISPPARAMS {
  VARIANTARG* rgvarg;
  DISPID* rgdispidNamedArgs;
  UINT cArgs;
  UINT cNamedArgs;
};

struct EXCEPINFO {
  WORD wCode;
  WORD wReserved;
  BSTR bstrSource;
  BSTR bstrDescription;
  BSTR bstrHelpFile;
  DWORD dwHelpContext;
  void* pvReserved;
  HRESULT (*pfnDeferredFillIn)(EXCEPINFO*);
  SCODE scode;
};

// Type information objects are not provided: GetTypeInfoCount answers 0.
struct ITypeInfo;

struct IDispatch : IUnknown {
  static constexpr IID kIid = MakeGuid("00020400-0000-0000-C000-000000000046");
  virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
  virtual HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) = 0;
  virtual HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) = 0;
  virtual HRESULT Invoke(DISPID member, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                         EXCEPINFO* exception, UINT* argError) = 0;

 protected:
  ~IDispatch() = default;
};

// ---- Member tables -------------------------------------------------------------------------

enum class MemberKind : WORD { METHOD, FUNCTION, PROPGET, PROPPUT };
enum class ParamDirection : BYTE { In, Out, RetVal };

struct ParamDesc {
  VARTYPE vt;
  ParamDirection direction;
};

// One row of a dispatch table. self is the interface pointer the table belongs to.
struct MemberDesc {
  const char* name;         // the dispatch name (no get_/put_)
  DISPID dispid;
  MemberKind kind;
  const char* declaration;  // the parameter list as written in the interface, "(BSTR User, ...)"
  std::span<const ParamDesc> params;
  HRESULT (*invoke)(void* self, DISPPARAMS* params, VARIANT* result, UINT* argError);
};

// The name of the n-th parameter in a declaration text ("" when there is none).
std::string ParameterName(const char* declaration, std::size_t index);
// The parameter declarations of a declaration text, one per parameter, trimmed.
std::vector<std::string> SplitDeclaration(const char* declaration);

// IDispatch operations over a table; self is the interface pointer the table's thunks expect.
HRESULT DispatchGetIDsOfNames(std::span<const MemberDesc> members, LPOLESTR* names, UINT count, DISPID* ids);
HRESULT DispatchInvoke(std::span<const MemberDesc> members, void* self, DISPID member, REFIID iid, WORD flags,
                       DISPPARAMS* params, VARIANT* result, UINT* argError);

namespace dispatch_detail {

template <class T>
struct ValueType {
  static constexpr bool kKnown = false;
};
#define COM_VALUE_TYPE(T, VT)                  \
  template <>                                  \
  struct ValueType<T> {                        \
    static constexpr bool kKnown = true;       \
    static constexpr VARTYPE kVt = VT;         \
  };
COM_VALUE_TYPE(BSTR, VT_BSTR)
COM_VALUE_TYPE(LONG, VT_I4)
COM_VALUE_TYPE(LONGLONG, VT_I8)
COM_VALUE_TYPE(DOUBLE, VT_R8)
COM_VALUE_TYPE(VARIANT_BOOL, VT_BOOL)
COM_VALUE_TYPE(IDispatch*, VT_DISPATCH)
COM_VALUE_TYPE(IUnknown*, VT_UNKNOWN)
COM_VALUE_TYPE(VARIANT, VT_VARIANT)
#undef COM_VALUE_TYPE

// A pointer to an automation interface of our own (one with a kIid) travels as VT_DISPATCH.
template <class T>
constexpr bool IsInterfacePointer() {
  if constexpr (std::is_pointer_v<T> && std::is_class_v<std::remove_pointer_t<T>>) {
    return std::is_base_of_v<IDispatch, std::remove_pointer_t<T>> && !std::is_same_v<T, IDispatch*>;
  } else {
    return false;
  }
}

template <class T>
constexpr bool IsValue() {
  if constexpr (IsInterfacePointer<T>()) {
    return true;
  } else {
    return std::is_enum_v<T> || ValueType<T>::kKnown;
  }
}
template <class T>
constexpr VARTYPE VtOf() {
  if constexpr (std::is_enum_v<T>) {
    return VT_I4;
  } else if constexpr (IsInterfacePointer<T>()) {
    return VT_DISPATCH;
  } else {
    return ValueType<T>::kVt;
  }
}
template <class T>
constexpr bool IsOut() {
  if constexpr (std::is_pointer_v<T> && !IsValue<T>()) {
    return IsValue<std::remove_pointer_t<T>>();
  } else {
    return false;
  }
}

template <class F>
struct MemberTraits;
template <class I, class... A>
struct MemberTraits<HRESULT (I::*)(A...)> {
  using Interface = I;
  using Args = std::tuple<A...>;
  static constexpr std::size_t kCount = sizeof...(A);
};

template <class Args, MemberKind K>
constexpr bool HasRetVal() {
  constexpr std::size_t n = std::tuple_size_v<Args>;
  if constexpr (n == 0 || (K != MemberKind::PROPGET && K != MemberKind::FUNCTION)) {
    return false;
  } else {
    return IsOut<std::tuple_element_t<n - 1, Args>>();
  }
}

template <class T, bool kLastIsRetVal>
constexpr ParamDesc DescOf() {
  static_assert(IsValue<T>() || IsOut<T>(), "parameter type without an automation type");
  if constexpr (IsOut<T>()) {
    return ParamDesc{static_cast<VARTYPE>(VtOf<std::remove_pointer_t<T>>() | VT_BYREF),
                     kLastIsRetVal ? ParamDirection::RetVal : ParamDirection::Out};
  } else {
    return ParamDesc{VtOf<T>(), ParamDirection::In};
  }
}

template <class Args, MemberKind K, std::size_t... I>
constexpr auto ParamDescs(std::index_sequence<I...>) {
  constexpr std::size_t n = sizeof...(I);
  return std::array<ParamDesc, n>{DescOf<std::tuple_element_t<I, Args>, I + 1 == n && HasRetVal<Args, K>()>()...};
}

// Holds one converted [in] argument for the duration of the call.
template <class T>
class InArg {
 public:
  ~InArg() {
    if constexpr (IsInterfacePointer<T>()) {
      if (interface_) interface_->Release();
    }
  }
  HRESULT Load(const VARIANT& source) {
    if constexpr (std::is_same_v<T, VARIANT>) {
      return VariantCopyInd(&value_, &source);
    } else if constexpr (IsInterfacePointer<T>()) {
      HRESULT hr = VariantChangeType(&value_, &source, 0, VT_DISPATCH);
      if (FAILED(hr)) return hr;
      if (!value_.pdispVal) return S_OK;
      void* found = nullptr;
      if (FAILED(value_.pdispVal->QueryInterface(std::remove_pointer_t<T>::kIid, &found))) return DISP_E_TYPEMISMATCH;
      interface_ = static_cast<T>(found);
      return S_OK;
    } else {
      return VariantChangeType(&value_, &source, 0, VtOf<T>());
    }
  }
  void Finish() {}
  T Get() {
    if constexpr (IsInterfacePointer<T>()) {
      return interface_;
    } else if constexpr (std::is_same_v<T, VARIANT>) {
      return value_;
    } else if constexpr (std::is_enum_v<T>) {
      return static_cast<T>(value_.lVal);
    } else if constexpr (std::is_same_v<T, BSTR>) {
      return value_.bstrVal;
    } else if constexpr (std::is_same_v<T, LONG>) {
      return value_.lVal;
    } else if constexpr (std::is_same_v<T, LONGLONG>) {
      return value_.llVal;
    } else if constexpr (std::is_same_v<T, DOUBLE>) {
      return value_.dblVal;
    } else if constexpr (std::is_same_v<T, VARIANT_BOOL>) {
      return value_.boolVal;
    } else if constexpr (std::is_same_v<T, IDispatch*>) {
      return value_.pdispVal;
    } else {
      return value_.punkVal;
    }
  }

 private:
  Variant value_;
  std::conditional_t<IsInterfacePointer<T>(), T, std::nullptr_t> interface_ = nullptr;
};


// The [out, retval] slot; moves its value into the result VARIANT or frees it.
template <class T>
class RetVal {
 public:
  RetVal() {
    if constexpr (std::is_same_v<T, VARIANT>) VariantInit(&value_);
  }
  ~RetVal() {
    if constexpr (std::is_same_v<T, VARIANT>) {
      VariantClear(&value_);
    } else if constexpr (std::is_same_v<T, BSTR>) {
      SysFreeString(value_);
    } else if constexpr (std::is_same_v<T, IDispatch*> || std::is_same_v<T, IUnknown*>) {
      if (value_) value_->Release();
    }
  }
  RetVal(const RetVal&) = delete;
  RetVal& operator=(const RetVal&) = delete;
  T* Get() { return &value_; }
  void MoveTo(VARIANT* result) {
    if (!result) return;
    VariantClear(result);
    if constexpr (std::is_same_v<T, VARIANT>) {
      *result = value_;
      VariantInit(&value_);
      return;
    } else {
      result->vt = VtOf<T>();
      if constexpr (std::is_enum_v<T>) {
        result->lVal = static_cast<LONG>(value_);
      } else if constexpr (std::is_same_v<T, BSTR>) {
        result->bstrVal = std::exchange(value_, nullptr);
      } else if constexpr (std::is_same_v<T, LONG>) {
        result->lVal = value_;
      } else if constexpr (std::is_same_v<T, LONGLONG>) {
        result->llVal = value_;
      } else if constexpr (std::is_same_v<T, DOUBLE>) {
        result->dblVal = value_;
      } else if constexpr (std::is_same_v<T, VARIANT_BOOL>) {
        result->boolVal = value_;
      } else if constexpr (std::is_same_v<T, IDispatch*>) {
        result->pdispVal = std::exchange(value_, nullptr);
      } else {
        result->punkVal = std::exchange(value_, nullptr);
      }
    }
  }

 private:
  T value_{};
};

// An [out] argument passed by reference: the caller's VT_BYREF storage of the exact type, or a
// VT_BYREF VARIANT (as script hosts pass) that receives the value once the call succeeded.
template <class T>
class OutArg {
 public:
  HRESULT Load(const VARIANT& source) {
    if (source.vt == (VtOf<std::remove_pointer_t<T>>() | VT_BYREF) && source.byref) {
      p_ = static_cast<T>(source.byref);
      return S_OK;
    }
    if (source.vt == (VT_VARIANT | VT_BYREF) && source.pvarVal) {
      target_ = source.pvarVal;
      p_ = value_.Get();
      return S_OK;
    }
    return DISP_E_TYPEMISMATCH;
  }
  void Finish() {
    if (target_) value_.MoveTo(target_);
  }
  T Get() { return p_; }

 private:
  T p_ = nullptr;
  VARIANT* target_ = nullptr;
  RetVal<std::remove_pointer_t<T>> value_;
};

template <class T>
using ArgHolder = std::conditional_t<IsOut<T>(), OutArg<T>, InArg<T>>;

// Every argument given (an [out] last one by reference): cArgs == the parameter count.
template <auto M, std::size_t... I>
HRESULT InvokeAllGiven(void* self, DISPPARAMS* params, UINT* argError, std::index_sequence<I...>) {
  using Traits = MemberTraits<decltype(M)>;
  using Args = typename Traits::Args;
  constexpr UINT kCount = static_cast<UINT>(Traits::kCount);
  [[maybe_unused]] std::tuple<ArgHolder<std::tuple_element_t<I, Args>>...> holders;
  HRESULT hr = S_OK;
  [[maybe_unused]] auto load = [&](auto& holder, std::size_t index) {
    if (FAILED(hr)) return;
    UINT position = kCount - 1 - static_cast<UINT>(index);
    hr = holder.Load(params->rgvarg[position]);
    if (FAILED(hr) && argError) *argError = position;
  };
  (load(std::get<I>(holders), I), ...);
  if (FAILED(hr)) return hr;
  hr = (static_cast<typename Traits::Interface*>(self)->*M)(std::get<I>(holders).Get()...);
  if (SUCCEEDED(hr)) (std::get<I>(holders).Finish(), ...);
  return hr;
}

// The last [out] parameter comes back through pVarResult: cArgs == the parameter count - 1.
template <auto M, std::size_t... I>
HRESULT InvokeWithResult(void* self, DISPPARAMS* params, VARIANT* result, UINT* argError,
                         std::index_sequence<I...>) {
  using Traits = MemberTraits<decltype(M)>;
  using Args = typename Traits::Args;
  constexpr std::size_t kLast = Traits::kCount - 1;
  constexpr UINT kInCount = static_cast<UINT>(kLast);
  [[maybe_unused]] std::tuple<ArgHolder<std::tuple_element_t<I, Args>>...> holders;
  HRESULT hr = S_OK;
  [[maybe_unused]] auto load = [&](auto& holder, std::size_t index) {
    if (FAILED(hr) || index == kLast) return;
    UINT position = kInCount - 1 - static_cast<UINT>(index);
    hr = holder.Load(params->rgvarg[position]);
    if (FAILED(hr) && argError) *argError = position;
  };
  (load(std::get<I>(holders), I), ...);
  if (FAILED(hr)) return hr;
  RetVal<std::remove_pointer_t<std::tuple_element_t<kLast, Args>>> ret;
  auto arg = [&]<std::size_t J>() {
    if constexpr (J == kLast) {
      return ret.Get();
    } else {
      return std::get<J>(holders).Get();
    }
  };
  hr = (static_cast<typename Traits::Interface*>(self)->*M)(arg.template operator()<I>()...);
  if (SUCCEEDED(hr)) {
    ((I != kLast ? std::get<I>(holders).Finish() : void()), ...);
    ret.MoveTo(result);
  }
  return hr;
}

template <auto M, MemberKind K>
HRESULT Invoke(void* self, DISPPARAMS* params, VARIANT* result, UINT* argError) {
  using Traits = MemberTraits<decltype(M)>;
  constexpr auto kSequence = std::make_index_sequence<Traits::kCount>();
  if constexpr (HasRetVal<typename Traits::Args, K>()) {
    if (params->cArgs + 1 == Traits::kCount) return InvokeWithResult<M>(self, params, result, argError, kSequence);
  }
  if (params->cArgs != Traits::kCount) return DISP_E_BADPARAMCOUNT;
  return InvokeAllGiven<M>(self, params, argError, kSequence);
}

template <auto M, MemberKind K>
struct Params {
  using Traits = MemberTraits<decltype(M)>;
  static constexpr auto kDescs = ParamDescs<typename Traits::Args, K>(std::make_index_sequence<Traits::kCount>());
};

template <auto M, MemberKind K>
constexpr MemberDesc MakeMember(const char* name, DISPID dispid, const char* declaration) {
  return MemberDesc{name, dispid, K, declaration, std::span<const ParamDesc>(Params<M, K>::kDescs),
                    &Invoke<M, K>};
}

}  // namespace dispatch_detail

#define COM_CXX_NAME_METHOD(name) name
#define COM_CXX_NAME_FUNCTION(name) name
#define COM_CXX_NAME_PROPGET(name) get_##name
#define COM_CXX_NAME_PROPPUT(name) put_##name
#define COM_CXX_NAME(kind, name) COM_CXX_NAME_##kind(name)

#define COM_DECLARE_MEMBER(kind, dispid, name, params) virtual HRESULT COM_CXX_NAME(kind, name) params = 0;
// Inside an interface: its members in the list's order.
#define COM_DECLARE_MEMBERS(list) list(COM_DECLARE_MEMBER)

#define COM_TABLE_ROW(kind, dispid, name, params)                                                     \
  ::dispatch_detail::MakeMember<&ComTableInterface::COM_CXX_NAME(kind, name), MemberKind::kind>(#name, \
                                                                                               dispid, #params),
// Defines `std::span<const MemberDesc> function()` giving the table of interface I.
#define COM_DISPATCH_TABLE(function, I, list)                        \
  std::span<const MemberDesc> function() {                           \
    using ComTableInterface = I;                                     \
    static constexpr MemberDesc kMembers[] = {list(COM_TABLE_ROW)};  \
    return kMembers;                                                 \
  }

// The IDispatch operations of a dual interface I whose table Table() gives.
template <class I, std::span<const MemberDesc> (*Table)()>
class DispatchImpl : public I {
 public:
  HRESULT GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    if (info) *info = nullptr;
    return DISP_E_BADINDEX;
  }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    return DispatchGetIDsOfNames(Table(), names, count, ids);
  }
  HRESULT Invoke(DISPID member, REFIID iid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                 UINT* argError) override {
    return DispatchInvoke(Table(), static_cast<I*>(this), member, iid, flags, params, result, argError);
  }
};
