// A host window: a top-level window of the window layer ("Drovikan host" for the first, another
// title for each window the control asks the host to open) whose client area
// holds the control, embedded as a container embeds it (client site, InitNew, the extent, the
// in-place verb at the client area, then UI activation), and resized with the window. The control
// is made new in a storage in memory that the window keeps (or, when it has no storage
// persistence, through its stream persistence). The
// presenter (platform/x11) shows it on the display. Closing the first window ends the host's loop.
//
// Also the snapshot: the control drawn through IViewObject::Draw into a memory DC, saved as PNG.
//
// UI thread only. The window and the site live as long as the HostWindow; the control is
// borrowed and closed (OLECLOSE_NOSAVE) before the window goes.
#pragma once

#include <memory>
#include <string>

#include "platform/com/ole.h"
#include "platform/com/storage.h"

class HostSite;

class HostWindow {
 public:
  static constexpr int kWidth = 1024;
  static constexpr int kHeight = 768;

  // Makes the window (titled title) and embeds control in it; Open() tells whether both worked.
  explicit HostWindow(IUnknown* control, const std::u16string& title = u"Drovikan host");
  ~HostWindow();
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;

  bool Open() const;
  HWND Window() const { return window_; }

 private:
  static LRESULT Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void Resize(int width, int height);

  HWND window_ = nullptr;
  ComPtr<IOleObject> object_;
  ComPtr<IStorage> storage_;  // the control's storage while it is embedded
  std::unique_ptr<HostSite> site_;
  bool embedded_ = false;
};

// Draws the control (width x height) through its IViewObject::Draw and writes the PNG file (an
// empty path writes nothing); false, with why, when the control cannot draw or the file cannot be
// written.
bool DrawSnapshot(IUnknown* control, int width, int height, const std::string& path, std::string& why);
