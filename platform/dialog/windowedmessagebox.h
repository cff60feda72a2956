// The message box as a window: a top-level window of the window layer (the display's presenter
// shows it) with the text, and OK or Yes and No buttons of the widget set. Show runs a nested
// message loop until a button is clicked (Enter clicks the focused button), Esc is pressed or the
// box is closed (both give the safe answer, as the default service does), or WM_QUIT arrives (the
// safe answer; WM_QUIT is posted again for the outer loop). The host program installs it as the
// message-box service where a display exists.
//
// Thread: the UI thread; one box at a time per service.
#pragma once

#include <functional>

#include "platform/dialog/messagebox.h"

namespace platform {

class WindowedMessageBox final : public IMessageBoxService {
 public:
  int Show(HWND owner, const WCHAR* text, const WCHAR* caption, UINT type) override;

  // Called with the box once it is shown, before its loop starts (a presenter or a test).
  std::function<void(HWND box)> OnShown;
};

// The ids of the box's buttons are the answers (IDOK, IDYES, IDNO).
inline constexpr int kMessageBoxTextId = 100;

}  // namespace platform
