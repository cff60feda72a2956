// The calling thread's locale identifier, as the component layer keeps it: LOCALE_USER_DEFAULT
// until the thread sets another. Conversions ignore it (they are locale-independent); operations
// that must run under a given locale set it and put the old one back (ScopedThreadLocale).
#pragma once

#include "platform/win/wintypes.h"

using LCID = DWORD;

LCID GetThreadLocale();
BOOL SetThreadLocale(LCID lcid);

class ScopedThreadLocale {
 public:
  explicit ScopedThreadLocale(LCID lcid) : previous_(GetThreadLocale()) { SetThreadLocale(lcid); }
  ~ScopedThreadLocale() { SetThreadLocale(previous_); }
  ScopedThreadLocale(const ScopedThreadLocale&) = delete;
  ScopedThreadLocale& operator=(const ScopedThreadLocale&) = delete;

 private:
  LCID previous_;
};
