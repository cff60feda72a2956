// The save-file dialog: where the user chooses a file name and type to save something under. Like
// the message box, the dialog is a service: the host program installs one that shows a box, tests
// install one that answers as scripted, and the default answers "cancelled" at once (noted on
// standard error), so no code path ever waits on a nested loop without a host.
//
// Thread: the UI thread. The installed service is process-wide; installing returns the previous
// one so tests can restore it.
#pragma once

#include <string>
#include <vector>

#include "platform/win/wintypes.h"

namespace platform {

// One entry of the type list: its name as shown ("PNG - Portable Network Graphics") and its
// patterns ("*.jpg;*.jpeg").
struct SaveFileFilter {
  std::u16string Name;
  std::u16string Patterns;
};

struct SaveFileRequest {
  HWND Owner = nullptr;  // may be null
  std::u16string Title;  // empty: the service's own caption
  std::vector<SaveFileFilter> Filters;
  // Added (with its dot) by the dialog to a chosen name that has no extension; empty: none.
  std::u16string DefaultExtension;
  // The proposed name (a bare name or a path).
  std::u16string FileName;
  // Ask before an existing file is chosen.
  bool PromptOverwrite = false;
  // The longest path accepted, in characters without the terminator; a longer choice is not
  // offered back (the dialog refuses it) rather than cut.
  int MaxPathLength = 259;
};

struct SaveFileAnswer {
  // The chosen path exactly as the user chose it (extension added as above); never cut.
  std::u16string Path;
  // The chosen type: 1 for the first filter, 2 for the second, ...
  int FilterIndex = 1;
};

class ISaveFileService {
 public:
  virtual ~ISaveFileService() = default;
  // Shows the dialog. True with *answer filled when the user chose a file; false when the dialog
  // was cancelled (answer untouched).
  virtual bool Show(const SaveFileRequest& request, SaveFileAnswer* answer) = 0;
};

// Installs the service (null returns to the default) and returns the previous one (null for the
// default).
ISaveFileService* SetSaveFileService(ISaveFileService* service);

// Asks through the installed service. An answer whose path is empty or longer than the request's
// limit counts as cancelled.
bool ShowSaveFileDialog(const SaveFileRequest& request, SaveFileAnswer* answer);

}  // namespace platform
