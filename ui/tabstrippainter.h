// TabStripPainter: the tab bar's painter state as the tab container reads it: the control window
// (given to every new screen), the menu button's rectangle (empty while all tabs fit) and how
// many tabs were drawn last (the tab-bar hit tests run over those). Drawing the strip itself is
// the painter's own work; until it draws, a repaint request goes to the control.
//
// Borrows the control's event source; UI thread only.
#pragma once

#include "session/idrovikaneventsource.h"

class TabStripPainter {
 public:
  void Init(IDrovikanEventSource* source) { source_ = source; }
  void Dispose() { source_ = nullptr; }
  // Repaints the bar: with a device context into it, else through the control.
  void Draw(HDC dc, const RECT& bar) {
    if (dc == nullptr && source_ != nullptr) source_->InvalidateRect(&bar);
  }

  HWND Window = nullptr;  // the control window
  RECT MenuButton{};
  int DrawnCount = 0;

 private:
  IDrovikanEventSource* source_ = nullptr;
};
