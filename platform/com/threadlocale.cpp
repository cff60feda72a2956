/*
 * Keeps one locale identifier per thread, stored as given, without checks.
 */
#include "platform/com/threadlocale.h"

namespace {
thread_local LCID t_locale = 0x0400;
}

LCID GetThreadLocale() { return t_locale; }

BOOL SetThreadLocale(LCID lcid) {
  t_locale = lcid;
  return TRUE;
}
