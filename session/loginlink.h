// How the session raises the login object's events (_ILoginEvents). The login object (CLogin, in
// the control layer) implements it and registers itself with CConnection::SetLoginObject while it
// lives; there is at most one. UI thread only; texts are borrowed for the call and may be null.
#pragma once

#include "platform/win/wintypes.h"

class ILoginEventSink {
 public:
  virtual ~ILoginEventSink() = default;
  // LoginResult: code 0 accepted (text: the user GUID), 2 unable to connect, 3 refused.
  virtual void FireLoginResult(int code, const WCHAR* text) = 0;
  virtual void FireServerAddrChanged(const WCHAR* host, int port) = 0;
  virtual void FireUnhandledHttpStatus(int status, const WCHAR* header, const WCHAR* content) = 0;
  // ServerPasswordSupportStatusReply and ForgotPasswordReply, the answers to the login object's
  // own requests. A login object without them ignores the answers.
  virtual void FireServerPasswordSupportStatusReply(bool supported) { (void)supported; }
  virtual void FireForgotPasswordReply(bool success, const WCHAR* description) {
    (void)success;
    (void)description;
  }
};
