// Keeps a device context's clip region for the length of a scope: taken (as a copy, or none when
// the context has no clip) at construction, put back at destruction. Also reads the viewport
// origin, which a clip in logical pixels needs added before it is selected (clips take device
// pixels). Borrows the context, which must outlive the object; the thread that draws into it.
#pragma once

#include "platform/gdi/gdi.h"

class SavedClip {
 public:
  explicit SavedClip(HDC dc) : Dc(dc), Saved(CreateRectRgn(0, 0, 0, 0)) {
    if (Saved != nullptr && GetClipRgn(dc, Saved) != 1) {
      DeleteObject(Saved);
      Saved = nullptr;
    }
    GetViewportOrgEx(dc, &Origin);
  }
  ~SavedClip() {
    SelectClipRgn(Dc, Saved);
    if (Saved != nullptr) DeleteObject(Saved);
  }
  SavedClip(const SavedClip&) = delete;
  SavedClip& operator=(const SavedClip&) = delete;

  // The viewport origin when the clip was taken.
  POINT Origin{0, 0};

 private:
  HDC Dc;
  HRGN Saved;
};
