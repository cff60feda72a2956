// CLogin: the windowless login object (coclass Login). A host checks a user's credentials with
// it, asks whether the server supports passwords and asks for a forgotten password; the server's
// answers come back as _ILoginEvents.
//
// Life cycle: FinalConstruct takes the next process-wide object id, counts in the process-wide
// start-up and puts the object into the session's login slot (replacing an older login object);
// FinalRelease empties the slot only when it still holds this object, so a newer login object
// keeps receiving its replies, then counts out of the start-up. UI thread only.
#pragma once

#include "control/drovikanevents.h"
#include "control/ilogin.h"
#include "session/loginlink.h"

class CLogin : public IConnectionPointContainer,
               public DispatchImpl<ILogin, &LoginDispatchTable>,
               public ILoginEventSink,
               public ComObjectRoot {
 public:
  CLogin();
  HRESULT FinalConstruct();
  void FinalRelease();
  HRESULT InternalQueryInterface(REFIID iid, void** out);

  // IConnectionPointContainer: one point, _ILoginEvents.
  HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override;
  HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

  // ILogin
  HRESULT StartSession(BSTR ServerAddr, LONG ServerPort, VARIANT_BOOL Https, BSTR User, BSTR PIN1, BSTR PIN2,
                       VARIANT_BOOL UseProxy) override;
  HRESULT GetServerPasswordSupportStatus(BSTR ServerAddr, LONG ServerPort, VARIANT_BOOL UseProxy) override;
  HRESULT ForgotPassword(BSTR ServerAddr, LONG ServerPort, VARIANT_BOOL UseProxy, BSTR Username, BSTR EmailAddr,
                         TypeLib::LANGUAGE_LIST UserLanguage) override;
  HRESULT SetProxyLoginInfo(BSTR Username, BSTR Password) override;

  // ILoginEventSink: the session's replies, raised as events.
  void FireLoginResult(int code, const WCHAR* text) override;
  void FireServerAddrChanged(const WCHAR* host, int port) override;
  void FireUnhandledHttpStatus(int status, const WCHAR* header, const WCHAR* content) override;
  void FireServerPasswordSupportStatusReply(bool supported) override;
  void FireForgotPasswordReply(bool success, const WCHAR* description) override;

  int GetId() const { return id_; }
  CProxy_ILoginEvents& Events() { return events_; }

 private:
  CProxy_ILoginEvents events_;
  int id_ = 0;
  bool counted_ = false;  // FinalConstruct ran: FinalRelease balances it
};

// The "U508" request text of ForgotPassword, or empty when nothing is to be sent (an apostrophe
// in the user name, or neither user name nor e-mail address). Fields are UTF-8, escaped.
std::string BuildForgotPasswordRequest(const WCHAR* username, const WCHAR* emailAddr, int userLanguage);
