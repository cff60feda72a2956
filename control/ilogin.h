// ILogin: the dual interface of the login object, in slot order after the seven IUnknown and
// IDispatch slots. Every member returns S_OK.
#pragma once

#include "control/typelib.h"

// clang-format off
#define ILOGIN_MEMBERS(X) \
  X(METHOD, 1, StartSession, (BSTR ServerAddr, LONG ServerPort, VARIANT_BOOL Https, BSTR User, BSTR PIN1, BSTR PIN2, VARIANT_BOOL UseProxy)) \
  X(METHOD, 2, GetServerPasswordSupportStatus, (BSTR ServerAddr, LONG ServerPort, VARIANT_BOOL UseProxy)) \
  X(METHOD, 3, ForgotPassword, (BSTR ServerAddr, LONG ServerPort, VARIANT_BOOL UseProxy, BSTR Username, BSTR EmailAddr, TypeLib::LANGUAGE_LIST UserLanguage)) \
  X(METHOD, 4, SetProxyLoginInfo, (BSTR Username, BSTR Password))
// clang-format on

struct ILogin : IDispatch {
  static constexpr IID kIid = TypeLib::IID_ILogin;
  COM_DECLARE_MEMBERS(ILOGIN_MEMBERS)

 protected:
  ~ILogin() = default;
};

std::span<const MemberDesc> LoginDispatchTable();
