// ProgressBar: the download progress bar of one map pane, a 145 x 15 bar drawn straight onto the
// control's device context (no invalidation), hidden at 0 and 100 percent. While it shows it
// keeps the background it covers, so hiding it puts the map back.
//
// Owns: the saved background (a memory DC and its bitmap). Borrows: the screen's ScreenLink, for
// the event source's device context. UI thread only.
#pragma once

#include "platform/gdi/gdi.h"
#include "session/screenlink.h"

inline constexpr int kProgressBarWidth = 145;
inline constexpr int kProgressBarHeight = 15;
// The bar's place: this far left of the pane's right edge and below its top.
inline constexpr int kProgressBarRightOffset = 190;
inline constexpr int kProgressBarTopOffset = 6;

class ProgressBar {
 public:
  ProgressBar() = default;
  ~ProgressBar() { ReleaseBackground(); }
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  void SetOwner(ScreenLink* link) { Owner = link; }
  // Draws the bar at (X, Y) or, at 0 or 100 percent, hides it by restoring the saved
  // background. With refresh the background is taken again from dc first.
  void Draw(HDC dc, bool refresh);
  // Stores percent clamped to 0..100 and, when shown, draws the bar at once on the control's DC.
  // Nothing when percent equals the stored value.
  void SetPercent(int percent);
  void ReleaseBackground();

  ScreenLink* Owner = nullptr;
  bool Shown = false;
  int Percent = 0;
  int X = -1;
  int Y = -1;
  HDC SavedDc = nullptr;
  HBITMAP SavedBitmap = nullptr;
  HGDIOBJ SavedOldBitmap = nullptr;

 private:
  void SaveBackground(HDC dc);
};
