// Splitter: a movable bar between two panes of a screen (between the map and the list pane, or
// between the online list and the status bar). This holds what the screen's layout reads and
// sets: the bar's rectangle, whether it is shown, its colour and orientation, and whether it is
// being dragged. Its painting and dragging belong to the bar's own input handling.
//
// Borrows the screen's link (for repaints through the control); UI thread only.
#pragma once

#include "session/idrovikaneventsource.h"
#include "session/screenlink.h"

class Splitter {
 public:
  // Moves the bar and has the control repaint the old and the new place.
  void SetRect(const RECT& rect) {
    Repaint();
    Rect = rect;
    Repaint();
  }

  RECT Rect{};
  bool Shown = false;
  COLORREF Color = 0;
  bool Vertical = true;
  bool Dragging = false;
  ScreenLink* Link = nullptr;

 private:
  void Repaint() const {
    if (Link == nullptr || Link->EventSource == nullptr) return;
    if (Rect.right > Rect.left && Rect.bottom > Rect.top) Link->EventSource->InvalidateRect(&Rect);
  }
};
