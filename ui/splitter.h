// Splitter: a 6-pixel bar between two panes of a screen (between the map and the list pane, or
// between the online list and the status bar). A bar has no window: the screen decides its
// rectangle in its layout, paints it (Draw) and routes the mouse to it; a drag moves the bar to
// the pointer along its axis with the mouse captured for the control, and the screen's layout
// then clamps it and resizes the panes.
//
// Borrows the screen's link (its event source captures the mouse and repaints); the screen gives
// it before any mouse message can arrive. UI thread only.
#pragma once

#include "platform/gdi/gdi.h"
#include "session/idrovikaneventsource.h"
#include "session/screenlink.h"

inline constexpr COLORREF kSplitterDefaultColor = 0x00C8C8C8;

class Splitter {
 public:
  bool SetLink(ScreenLink* link) {
    Link = link;
    return true;
  }
  // Fills the rectangle with the colour (the screen paints only shown bars).
  void Draw(HDC dc) const;
  // Shown, and the point in [left, right) x [top, bottom).
  bool ContainsPoint(int x, int y) const {
    return Shown && x >= Rect.left && x < Rect.right && y >= Rect.top && y < Rect.bottom;
  }
  // Takes the mouse capture for the control and starts a drag (the press point is not used).
  void BeginDrag(POINT point);
  // Gives the capture back and ends the drag.
  void EndDrag(POINT point);
  // Only while dragging: a vertical bar moves its left edge to x, a horizontal bar its top edge
  // to y, keeping its thickness. A bar that is not dragged stays where it is.
  void DragTo(int x, int y);
  // The sizing cursor of the bar's axis.
  void SetCursor(POINT point) const;
  // Stores the rectangle and has the control repaint it.
  void SetRect(const RECT& rect);

  bool Vertical = true;
  COLORREF Color = kSplitterDefaultColor;
  bool Dragging = false;
  bool Shown = false;
  RECT Rect{};
  bool Captured = false;
  ScreenLink* Link = nullptr;

 private:
  IDrovikanEventSource* Source() const { return Link != nullptr ? Link->EventSource : nullptr; }
};
