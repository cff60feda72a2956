/*
 * Mouse input on a strip of bitmap controls is turned into pans and zoom changes of the map
 * screen, and the same controls are painted into the pane's DC. The elements reach the map through
 * the shared link and compare themselves with the panel's Pressed pointer, which is set from
 * outside, to decide whether a release or drag is theirs. Painting also prepares dragging: the
 * slider copies the bar beneath it on each Draw, and OnMouseMove later uses that copy to erase the
 * thumb without a full repaint.
 */
#include "mappane/navigationpanel.h"

#include <algorithm>
#include <cmath>

#include "session/idrovikaneventsource.h"
#include "map/mapscreen.h"
#include "session/screenlink.h"

namespace SE {

namespace {

IDrovikanEventSource* EventSourceOf(const ScreenLink* link) { return link != nullptr ? link->EventSource : nullptr; }

// Half up: trunc, plus one when the fraction is at least one half.
int RoundLevel(double v) {
  const double t = std::trunc(v);
  return static_cast<int>(t) + (v - t >= 0.5 ? 1 : 0);
}

}  // namespace

// Divides the track into levelCount - 1 equal steps. With a span of 120 and 13 levels a step is
// 10, so 34 from the bottom gives level 3 and 35 gives level 4. The result is not limited to
// 0..levelCount - 1: a point beyond the track's ends can give a level outside it.
int TrackLevel(double fromBottom, double span, int levelCount) {
  if (levelCount < 2) return 0;
  const double v = fromBottom / (span / (levelCount - 1));
  // A zero span makes the quotient infinite or NaN, and both end as level 0. The clamp after it
  // keeps the value within what the cast to int can hold.
  if (!std::isfinite(v)) return 0;
  return RoundLevel(std::clamp(v, -1e6, 1e6));
}

// ---- Elements -------------------------------------------------------------------------------

CScreenElement::CScreenElement(int bitmapResource) {
  // If the bitmap does not load, the size stays 0 x 0 and Contains is false for every point, so
  // the element can't be hit.
  if (image.InitFromResource(bitmapResource, true, 0)) image.GetSize(&width, &height);
}

MapScreen* CScreenElement::Map() const { return link != nullptr ? link->Screen : nullptr; }

bool CScreenElement::IsPressed() const { return owner != nullptr && owner->Pressed == this; }

void CButtonLeft::OnLButtonUp(int, int) {
  if (IsPressed() && Map() != nullptr) Map()->MoveLeft();
}
void CButtonRight::OnLButtonUp(int, int) {
  if (IsPressed() && Map() != nullptr) Map()->MoveRight();
}
void CButtonUp::OnLButtonUp(int, int) {
  if (IsPressed() && Map() != nullptr) Map()->MoveUp();
}
void CButtonDown::OnLButtonUp(int, int) {
  if (IsPressed() && Map() != nullptr) Map()->MoveDown();
}
void CButtonInitialScreen::OnLButtonUp(int, int) {
  if (IsPressed() && Map() != nullptr) Map()->ZoomInitialScreen();
}
void CButtonZoomIn::OnLButtonUp(int, int) {
  if (MapScreen* map = IsPressed() ? Map() : nullptr) map->SetView(map->Zoom + 1, map->CenterLon, map->CenterLat);
}
void CButtonZoomOut::OnLButtonUp(int, int) {
  if (MapScreen* map = IsPressed() ? Map() : nullptr) map->SetView(map->Zoom - 1, map->CenterLon, map->CenterLat);
}

void CButtonBar::OnLButtonDown(int, int y) {
  MapScreen* map = Map();
  if (map == nullptr) return;
  // The distance is measured up from the bar's bottom edge. With top 96, height 120 and 13 levels,
  // a press at y = 186 is 30 up and gives level 3.
  const int level = TrackLevel(static_cast<double>(top) + height - y, height, map->GetZoomLevelCount());
  map->SetView(level, map->CenterLon, map->CenterLat);
}

CButtonSlider::~CButtonSlider() { ReleaseBackground(); }

void CButtonSlider::ReleaseBackground() {
  // The original bitmap goes back first, because a bitmap can't be deleted while it is selected
  // into a DC. Clearing the fields afterwards makes a second call harmless and lets Draw build the
  // strip again.
  if (SavedDc != nullptr && SavedOld != nullptr) SelectObject(SavedDc, SavedOld);
  if (SavedBitmap != nullptr) DeleteObject(SavedBitmap);
  if (SavedDc != nullptr) DeleteDC(SavedDc);
  SavedDc = nullptr;
  SavedBitmap = nullptr;
  SavedOld = nullptr;
  SavedHeight = 0;
}

void CButtonSlider::OnLButtonDown(int, int y) {
  // Remembers where on the thumb it was grabbed, so it doesn't jump to the pointer: with top 100
  // and a press at 104, a move to 120 puts top at 116.
  GrabOffset = y - top;
  if (owner != nullptr) owner->SetCapture(this, true);
}

void CButtonSlider::OnMouseMove(int, int y) {
  if (!IsPressed() || SavedDc == nullptr) return;
  // std::clamp needs its low bound not above the high one, and TrackBottom falls below TrackTop
  // when the track is shorter than the thumb.
  top = std::clamp(y - GrabOffset, TrackTop, std::max(TrackTop, TrackBottom));
  IDrovikanEventSource* events = EventSourceOf(link);
  HDC dc = events != nullptr ? events->GetDC() : nullptr;
  if (dc == nullptr) return;
  // Putting the clean strip back erases the thumb at its old position before it is drawn at the
  // new one.
  BitBlt(dc, left, TrackTop, width, SavedHeight, SavedDc, 0, 0, SRCCOPY);
  image.Draw(dc, left, top);
  events->ReleaseDC(dc);
}

void CButtonSlider::OnLButtonUp(int, int y) {
  MapScreen* map = Map();
  if (map == nullptr || !IsPressed()) return;
  if (owner != nullptr) owner->SetCapture(nullptr, false);
  const int level = TrackLevel(static_cast<double>(TrackBottom) - y, static_cast<double>(TrackBottom) - TrackTop,
                               map->GetZoomLevelCount());
  map->SetView(level, map->CenterLon, map->CenterLat);
}

void CButtonSlider::Draw(HDC dc, int centreX, int trackTop, int trackBottom) {
  TrackTop = trackTop;
  left = centreX - width / 2;
  // TrackBottom is the lowest value for the thumb's top, not the end of the track, hence the
  // thumb's height is taken off.
  TrackBottom = std::max(0, trackBottom - height);
  if (SavedDc == nullptr && trackBottom > trackTop) {
    SavedHeight = trackBottom - trackTop;
    SavedDc = CreateCompatibleDC(dc);
    SavedBitmap = SavedDc != nullptr ? CreateCompatibleBitmap(dc, std::max(1, width), SavedHeight) : nullptr;
    SavedOld = SavedBitmap != nullptr ? SelectObject(SavedDc, SavedBitmap) : nullptr;
    // SavedOld is null if any of the three steps failed. Releasing everything then keeps the rule
    // that a non-null SavedDc has a usable strip.
    if (SavedOld == nullptr) ReleaseBackground();
  }
  // The strip is copied again on every call, and before the thumb is drawn; otherwise a drag would
  // leave an image of the thumb behind.
  if (SavedDc != nullptr) BitBlt(SavedDc, 0, 0, width, SavedHeight, dc, left, TrackTop, SRCCOPY);
  // During a drag the thumb keeps the position set by OnMouseMove, so a repaint doesn't pull it
  // back to the current zoom.
  if (!IsPressed()) {
    const MapScreen* map = Map();
    const int n = map != nullptr ? map->GetZoomLevelCount() : 0;
    const int z = map != nullptr ? map->Zoom : 0;
    if (n >= 4) {
      // Higher zooms sit nearer the top, and n >= 4 keeps the divisor at least 1. With 13 levels,
      // zoom 8 and a track from 100 to 200, the product is 4 * 100, divided by 10 is 40, and top
      // is 140.
      const int product = (n - z - 1) * (TrackBottom - TrackTop);
      top = TrackTop + static_cast<int>(std::floor(static_cast<double>(product) / (n - 3) + 0.5));
    } else {
      top = (TrackTop + TrackBottom) / 2;
    }
  }
  image.Draw(dc, left, top);
}

// ---- Panel ----------------------------------------------------------------------------------

NavigationPanel::NavigationPanel()
    : Elements{&Left, &Right, &Up, &Down, &InitialScreen, &ZoomIn, &ZoomOut, &Slider, &Bar} {
  for (CScreenElement* e : Elements) e->owner = this;
}

NavigationPanel::~NavigationPanel() {
  for (CScreenElement* e : Elements) e->image.Destroy();
}

bool NavigationPanel::Init(ScreenLink* link, const RECT& rect) {
  Link = link;
  for (CScreenElement* e : Elements) {
    e->owner = this;
    e->link = link;
  }
  Captured = Pressed = Hovered = nullptr;
  Layout(rect.left, rect.top);
  return true;
}

void NavigationPanel::Layout(int l, int t) {
  Left.Place(l + 16, t + 30);
  Right.Place(l + 56, t + 30);
  Up.Place(l + 36, t + 10);
  Down.Place(l + 36, t + 50);
  InitialScreen.Place(l + 36, t + 30);
  ZoomIn.Place(l + 36, t + 75);
  ZoomOut.Place(l + 36, t + 223);
  Bar.Place(l + 40, t + 96);
}

void NavigationPanel::Draw(HDC dc) {
  for (CScreenElement* e : {static_cast<CScreenElement*>(&Left), static_cast<CScreenElement*>(&Right),
                            static_cast<CScreenElement*>(&Up), static_cast<CScreenElement*>(&Down),
                            static_cast<CScreenElement*>(&InitialScreen), static_cast<CScreenElement*>(&ZoomIn),
                            static_cast<CScreenElement*>(&ZoomOut)}) {
    e->image.Draw(dc, e->left, e->top);
  }
  Bar.image.DrawTransparent(dc, Bar.left, Bar.top);
  // Has to follow the bar, because the slider saves what dc shows under the track.
  Slider.Draw(dc, Bar.left + 4, Bar.top + 2, Bar.top + Bar.height - 4);
}

CScreenElement* NavigationPanel::HitTest(int x, int y) const {
  // The slider stands before the bar in Elements, so where the two overlap the thumb gets the
  // mouse.
  for (CScreenElement* e : Elements) {
    if (e->Contains(x, y)) return e;
  }
  return nullptr;
}

void NavigationPanel::SetCapture(CScreenElement* element, bool take) {
  Captured = take ? element : nullptr;
  if (IDrovikanEventSource* events = EventSourceOf(Link)) events->SetMouseCapture(take);
}

bool NavigationPanel::OnMouseMove(int x, int y) {
  CScreenElement* hit = HitTest(x, y);
  // While an element has the capture, it gets the moves even when the pointer is over another
  // element, which is not told of them.
  if (hit != nullptr && Captured != nullptr) {
    CScreenElement* captured = Captured;
    if (Hovered == nullptr && hit == captured) {
      captured->OnMouseEnter();
      captured->OnMouseMove(x, y);
      Hovered = hit;
      return true;
    }
    captured->OnMouseMove(x, y);
    if (Hovered != nullptr) {
      Hovered = hit;
      if (hit != captured) captured->OnMouseLeave();
    }
    return true;
  }
  if (hit != nullptr) {
    if (hit != Hovered) {
      if (Hovered != nullptr) Hovered->OnMouseLeave();
      Hovered = hit;
      hit->OnMouseEnter();
    }
    Hovered->OnMouseMove(x, y);
    return true;
  }
  // Off all elements the captured one still gets the moves, so the thumb follows a pointer that
  // has left the panel. It is told of the leave only if it was the hovered one.
  if (Captured != nullptr) {
    Captured->OnMouseMove(x, y);
    if (Hovered == Captured) Captured->OnMouseLeave();
  } else if (Hovered != nullptr) {
    Hovered->OnMouseLeave();
  }
  Hovered = nullptr;
  return false;
}

}  // namespace SE
