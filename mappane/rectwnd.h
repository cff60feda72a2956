// The pane interfaces of a tab screen. A pane (the map pane, the lists, the status bar) has no
// window of its own: it is a rectangle of the control window, painted into the control's drawing
// surface and fed the control's mouse and key messages by its screen.
//
// IRectWnd: the base of every pane. The screen sets the pane state below (view state, visible,
// focus, the lists' alignment); the pane keeps its rectangle and capture flag. The slot order of
// the three operations is fixed.
//
// IRectWndContainer: implemented by the control; a list that takes the keyboard focus tells it so.
//
// UI thread only. A pane never owns its container.
#pragma once

#include "platform/win/wintypes.h"

class IRectWnd;

class IRectWndContainer {
 public:
  // Gives the focus flag to that pane of the current screen (and takes it from the screen's other
  // pane); nothing without a current screen.
  virtual void SetFocusedPane(IRectWnd* pane) = 0;

 protected:
  ~IRectWndContainer() = default;
};

// How a pane is shown by the screen's view mode.
enum class PaneViewState : int {
  Beside = 0,  // shown beside the other pane
  Alone = 1,   // the only pane
  Hidden = 2,  // hidden by the view mode
};

class IRectWnd {
 public:
  // Slot 0: stores the visible flag (and shows or hides what the pane owns).
  virtual void Show(bool visible) = 0;
  // Slot 1: moves the pane to the rectangle (client coordinates of the control window).
  virtual void SetRect(const RECT& rect) = 0;
  // Slot 2: a key press for the focused pane; true when the pane used it.
  virtual bool OnKeyDown(int virtualKey, int flags) = 0;

  virtual ~IRectWnd() = default;

  // A list keeps its list alignment here: 1 left of the map, 2 right, 3 above, 4 below.
  int Alignment = 1;
  PaneViewState ViewState = PaneViewState::Beside;
  RECT Rect{};
  // True at construction; a list starts hidden and clears it in its own constructor.
  bool Visible = true;
  // The pane holds the mouse (set and cleared by the map pane during its drags).
  bool Capture = false;
  // The control's container interface; borrowed, null until the screen wires it.
  IRectWndContainer* Container = nullptr;
  // The pane receives key presses.
  bool Focus = false;
};
