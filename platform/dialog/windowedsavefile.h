// The Save-As box as a window: a top-level window of the window layer with the file name, the
// type list and Save and Cancel buttons of the widget set. Show runs a nested message loop until
// a name is taken or the box is cancelled (Cancel, Esc, closing, or WM_QUIT, which is posted again
// for the outer loop).
//
// A name is taken by Save or Enter: a name without one of the offered extensions gets one (below);
// a relative name is taken against the current directory; a path longer than the request allows is
// refused with a warning, and an existing file, when the request asks, only after a Yes to the
// question (both boxes through MessageBoxW). The host program installs it as the save-file
// service where a display exists.
//
// Thread: the UI thread; one box at a time per service.
#pragma once

#include <functional>

#include "platform/dialog/savefile.h"

namespace platform {

class WindowedSaveFileBox final : public ISaveFileService {
 public:
  bool Show(const SaveFileRequest& request, SaveFileAnswer* answer) override;

  // Called with the box once it is shown, before its loop starts (a presenter or a test).
  std::function<void(HWND box)> OnShown;
};

// The name as the box takes it with the filter chosen (1 the first): unchanged when the request
// has no default extension, when the name ends with one of the extensions the filters name (any
// case), or when it has an extension and the chosen filter takes every name; unchanged too when it
// ends with a dot (no extension wanted). Otherwise a dot and the chosen filter's first extension
// are added, or the default extension when that filter names none. So "map 18.12.2026" becomes
// "map 18.12.2026.png", and "route" with the JPEG filter chosen "route.jpg".
std::u16string SaveFileNameWithExtension(const std::u16string& name, const SaveFileRequest& request, int filterIndex);

// The ids of the box's controls.
inline constexpr int kSaveFileNameId = 101;
inline constexpr int kSaveFileTypeId = 102;
inline constexpr int kSaveFileSaveId = 1;    // IDOK
inline constexpr int kSaveFileCancelId = 2;  // IDCANCEL

}  // namespace platform
