// TabStripPainter: draws the tab bar of a tab container. It measures the captions, places the tabs
// from the left 2 pixels apart, draws as many as fit (the first always), marks the current tab
// (bold, white, open towards the content below), draws a close box on every tab that has one and
// an overflow button when not all tabs fit. Where it drew each tab and close box goes into the
// container's captions and the overflow button into MenuButton: the tab-bar hit tests use exactly
// these rectangles.
//
// Owns its fonts, pen and the two images (Init makes them, Dispose frees them). Borrows the
// control's event source, which gives a device context of the control window when Draw is called
// without one. UI thread only.
#pragma once

#include "core/bmpimg.h"
#include "session/idrovikaneventsource.h"

struct TabCaption;

inline constexpr COLORREF kTabFrameColor = RGB(110, 110, 110);
inline constexpr COLORREF kTabTextColor = RGB(0, 0, 30);
inline constexpr COLORREF kCurrentTabColor = RGB(255, 255, 255);
inline constexpr int kTabCloseImage = 1007;
inline constexpr int kTabOverflowImage = 1072;
inline constexpr int kEmptyCaptionWidth = 30;

class TabStripPainter {
 public:
  TabStripPainter() = default;
  ~TabStripPainter() { Dispose(); }
  TabStripPainter(const TabStripPainter&) = delete;
  TabStripPainter& operator=(const TabStripPainter&) = delete;

  // Makes the fonts ("Arial" 15, normal and bold), the frame pen and loads both images; no tab
  // drawn yet. Always true (a missing image is drawn as nothing and measures 0).
  bool Init(IDrovikanEventSource* source);
  // Frees the fonts, the pen and the images; Init may run again.
  void Dispose();
  // Paints the whole bar and records the hit rectangles. Without a device context one comes from
  // the event source (nothing without a window or a context; the rectangles stay as they were).
  void Draw(HDC dc, const RECT& bar, TabCaption* captions, int count, int current);
  // Paints one tab and, with a close box, stores where the close box went.
  void DrawTab(HDC dc, TabCaption& entry, HFONT font, COLORREF background, COLORREF frame, bool selected);

  HWND Window = nullptr;  // the control window; null: the bar cannot be painted outside a paint call
  RECT MenuButton{};      // the overflow button as last drawn; all zero while every tab fits
  int DrawnCount = 0;     // tabs drawn, from index 0, by the last paint

  int CloseImageWidth() const { return closeWidth_; }
  int OverflowImageWidth() const { return overflowWidth_; }

 private:
  HFONT font_ = nullptr;
  HFONT boldFont_ = nullptr;
  HPEN framePen_ = nullptr;
  COLORREF frameColor_ = kTabFrameColor;
  BmpImage closeImage_;
  int closeWidth_ = 0;
  int closeHeight_ = 0;
  BmpImage overflowImage_;
  int overflowWidth_ = 0;
  int overflowHeight_ = 0;
  IDrovikanEventSource* source_ = nullptr;
};
