// Message boxes: the one place where the system asks the user a question or warns them with a
// modal box. The box itself is a service: the host program installs one that shows it, tests
// install one that records it, and the default writes the box to standard error and answers at
// once with the box's safe answer (OK for a notice, No for a yes/no question), so no code path
// ever waits on a nested loop without a host.
//
// Thread: the UI thread. The installed service is process-wide; installing returns the previous
// one so tests can restore it.
#pragma once

#include "platform/win/wintypes.h"

// Button sets and icons (combined with |).
inline constexpr UINT MB_OK = 0x00000000;
inline constexpr UINT MB_YESNO = 0x00000004;
inline constexpr UINT MB_ICONQUESTION = 0x00000020;
inline constexpr UINT MB_ICONWARNING = 0x00000030;
inline constexpr UINT MB_BUTTONS_MASK = 0x0000000F;

// Answers.
inline constexpr int IDOK = 1;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

namespace platform {

class IMessageBoxService {
 public:
  virtual ~IMessageBoxService() = default;
  // Shows the box and returns the answer (IDOK, IDYES or IDNO). owner may be null.
  virtual int Show(HWND owner, const WCHAR* text, const WCHAR* caption, UINT type) = 0;
};

// Installs the service (null returns to the default) and returns the previous one (null for the
// default).
IMessageBoxService* SetMessageBoxService(IMessageBoxService* service);

// The answer the default gives: IDNO for a yes/no box, else IDOK.
int SafeMessageBoxAnswer(UINT type);

}  // namespace platform

// Shows a box through the installed service. Null texts count as empty.
int MessageBoxW(HWND owner, const WCHAR* text, const WCHAR* caption, UINT type);
