// Splitter: a movable bar between two panes of a screen (between the map and the list pane, or
// between the online list and the status bar). This holds what the screen's layout reads and
// sets: the bar's rectangle, whether it is shown, its colour and orientation, and whether it is
// being dragged. A drag moves only the bar, along its axis, with the mouse captured for the
// control; its painting belongs to the bar's own drawing.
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

  // The drag: the press point, then each move shifts the bar by the pointer's travel.
  void BeginDrag(int x, int y) {
    Dragging = true;
    dragX_ = x;
    dragY_ = y;
    if (Link != nullptr && Link->EventSource != nullptr) Link->EventSource->SetMouseCapture(true);
  }
  void DragTo(int x, int y) {
    if (!Dragging) return;
    RECT moved = Rect;
    if (Vertical) {
      moved.left += x - dragX_;
      moved.right += x - dragX_;
    } else {
      moved.top += y - dragY_;
      moved.bottom += y - dragY_;
    }
    dragX_ = x;
    dragY_ = y;
    SetRect(moved);
  }
  void EndDrag() {
    if (!Dragging) return;
    Dragging = false;
    if (Link != nullptr && Link->EventSource != nullptr) Link->EventSource->SetMouseCapture(false);
  }
  // Over the bar: shown, left and top inclusive, right and bottom exclusive.
  bool Holds(int x, int y) const {
    return Shown && x >= Rect.left && x < Rect.right && y >= Rect.top && y < Rect.bottom;
  }

  RECT Rect{};
  bool Shown = false;
  COLORREF Color = 0;
  bool Vertical = true;
  bool Dragging = false;
  ScreenLink* Link = nullptr;

 private:
  int dragX_ = 0;
  int dragY_ = 0;

  void Repaint() const {
    if (Link == nullptr || Link->EventSource == nullptr) return;
    if (Rect.right > Rect.left && Rect.bottom > Rect.top) Link->EventSource->InvalidateRect(&Rect);
  }
};
