// The navigation panel: bitmap buttons drawn over the top-left corner of a map pane. Four pan
// buttons around an initial-screen button, a zoom-in button, a vertical zoom bar with a slider
// thumb and a zoom-out button below the bar. It owns no window: the pane paints it (Draw) and
// hands it the mouse (the pane sets Pressed, routes moves through OnMouseMove and presses and
// releases to the element under the pointer).
//
// Owns the nine element bitmaps and the slider's saved strip of the bar; borrows the screen's
// ScreenLink, through which the elements reach the map screen they move and the event source
// (mouse capture, device contexts). UI thread only.
#pragma once

#include <array>

#include "core/bmpimg.h"
#include "platform/gdi/gdi.h"

struct ScreenLink;
class MapScreen;

namespace SE {

class NavigationPanel;

// One element: its rectangle [left, left + width) x [top, top + height) in the control window's
// client coordinates (width and height are its bitmap's), its panel, the screen's link and its
// bitmap. The mouse operations do nothing here.
class CScreenElement {
 public:
  explicit CScreenElement(int bitmapResource);
  virtual ~CScreenElement() = default;
  CScreenElement(const CScreenElement&) = delete;
  CScreenElement& operator=(const CScreenElement&) = delete;

  virtual void OnMouseEnter() {}
  virtual void OnMouseLeave() {}
  virtual void OnMouseMove(int x, int y) { (void)x, (void)y; }
  virtual void OnLButtonDown(int x, int y) { (void)x, (void)y; }
  virtual void OnLButtonUp(int x, int y) { (void)x, (void)y; }

  bool Contains(int x, int y) const { return x >= left && x < left + width && y >= top && y < top + height; }
  void Place(int x, int y) { left = x, top = y; }

  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  NavigationPanel* owner = nullptr;
  ScreenLink* link = nullptr;
  BmpImage image;

 protected:
  // The map screen of the link, or null.
  MapScreen* Map() const;
  // This element is the panel's pressed one.
  bool IsPressed() const;
};

class CButton : public CScreenElement {
 public:
  using CScreenElement::CScreenElement;
};

// The buttons act on release, only when the press was on the same button.
class CButtonLeft final : public CButton {
 public:
  CButtonLeft() : CButton(243) {}
  void OnLButtonUp(int x, int y) override;
};
class CButtonRight final : public CButton {
 public:
  CButtonRight() : CButton(244) {}
  void OnLButtonUp(int x, int y) override;
};
class CButtonUp final : public CButton {
 public:
  CButtonUp() : CButton(242) {}
  void OnLButtonUp(int x, int y) override;
};
class CButtonDown final : public CButton {
 public:
  CButtonDown() : CButton(245) {}
  void OnLButtonUp(int x, int y) override;
};
class CButtonInitialScreen final : public CButton {
 public:
  CButtonInitialScreen() : CButton(246) {}
  void OnLButtonUp(int x, int y) override;
};
class CButtonZoomIn final : public CButton {
 public:
  CButtonZoomIn() : CButton(248) {}
  void OnLButtonUp(int x, int y) override;
};
class CButtonZoomOut final : public CButton {
 public:
  CButtonZoomOut() : CButton(249) {}
  void OnLButtonUp(int x, int y) override;
};

// The bar: a press jumps to the level its height maps to (bottom edge level 0, top edge the
// last level).
class CButtonBar final : public CButton {
 public:
  CButtonBar() : CButton(247) {}
  void OnLButtonDown(int x, int y) override;
};

// The slider thumb: dragged along the track while pressed (redrawn at once over the saved strip
// of the bar), sets the level of the release point on release, and otherwise follows the zoom.
class CButtonSlider final : public CButton {
 public:
  CButtonSlider() : CButton(250) {}
  ~CButtonSlider() override;
  void OnMouseMove(int x, int y) override;
  void OnLButtonDown(int x, int y) override;
  void OnLButtonUp(int x, int y) override;
  // Places the thumb on the track [trackTop, trackBottom] of the bar just drawn into dc and draws
  // it; the first call also keeps the strip under the track for the drag.
  void Draw(HDC dc, int centreX, int trackTop, int trackBottom);
  // Releases the saved strip (selected back, deleted).
  void ReleaseBackground();

  int TrackTop = 0;
  int TrackBottom = 0;
  int GrabOffset = 0;
  HDC SavedDc = nullptr;
  HBITMAP SavedBitmap = nullptr;
  HGDIOBJ SavedOld = nullptr;
  int SavedHeight = 0;
};

class NavigationPanel {
 public:
  static constexpr int kElementCount = 9;

  NavigationPanel();
  ~NavigationPanel();
  NavigationPanel(const NavigationPanel&) = delete;
  NavigationPanel& operator=(const NavigationPanel&) = delete;

  // Links every element to this panel and link, clears Captured, Pressed and Hovered, and lays
  // the panel out at the top-left corner of rect. Always true.
  bool Init(ScreenLink* link, const RECT& rect);
  // Places the eight fixed elements for the pane's top-left corner (the slider is placed by its
  // drawing).
  void Layout(int left, int top);
  // The buttons opaque, the bar with its mask, then the slider on the bar.
  void Draw(HDC dc);
  // Routes a move; true when the point is over an element.
  bool OnMouseMove(int x, int y);
  // The first element whose rectangle holds the point, in the table's order; null for none.
  CScreenElement* HitTest(int x, int y) const;
  // Captured = element when take, else none; the event source takes or releases the mouse.
  void SetCapture(CScreenElement* element, bool take);

  CButtonLeft Left;
  CButtonRight Right;
  CButtonUp Up;
  CButtonDown Down;
  CButtonInitialScreen InitialScreen;
  CButtonZoomIn ZoomIn;
  CButtonZoomOut ZoomOut;
  CButtonSlider Slider;
  CButtonBar Bar;
  CScreenElement* Captured = nullptr;
  CScreenElement* Pressed = nullptr;
  CScreenElement* Hovered = nullptr;
  ScreenLink* Link = nullptr;
  std::array<CScreenElement*, kElementCount> Elements{};
};

// The level a point maps to on a track of the given span (bottom at 0), rounded half up: level 0
// with fewer than two levels. Shared by the bar press and the slider release.
int TrackLevel(double fromBottom, double span, int levelCount);

}  // namespace SE
