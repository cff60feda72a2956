// The scroll bar: a track between two arrow buttons with a thumb, which tells its parent what the
// user asks (WM_VSCROLL or WM_HSCROLL) and shows the state the parent sets (SetScrollInfo).
#include <algorithm>

#include "platform/win/windowbars.h"
#include "platform/win/widgetsinternal.h"

namespace widgets_internal {
namespace {

// Turns mouse input on the bar into scroll requests and draws the bar from the range, page and
// position the parent has set. Press finds the part under the pointer through Measure and PartAt,
// takes the capture, then starts a thumb drag or sends a line or page request that Repeat sends
// again from a timer; Release ends either. Input never changes pos_, so a dragged thumb keeps its
// new place only if the parent sets it. Requests are sent synchronously and may destroy the
// window, hence the Alive() checks after them.
constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kFirstRepeatMs = 400;
constexpr UINT kRepeatMs = 50;
constexpr int kMinThumb = 8;
constexpr COLORREF kTrackColor = RGB(240, 240, 240);
constexpr COLORREF kPartColor = RGB(205, 205, 205);
constexpr COLORREF kPressedColor = RGB(150, 150, 150);
constexpr COLORREF kArrowColor = RGB(96, 96, 96);

enum class Part { kNone, kLineBack, kLineForward, kPageBack, kPageForward, kThumb };

class ScrollBarWidget final : public Widget {
 public:
  using Widget::Widget;

  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case SBM_SETSCROLLINFO: return Set(reinterpret_cast<const SCROLLINFO*>(lParam), wParam != FALSE);
      case SBM_GETSCROLLINFO: return Get(reinterpret_cast<SCROLLINFO*>(lParam));
      case WM_LBUTTONDOWN:
      // The second press of a quick pair may arrive as a double click; it counts as a press like
      // any other, so fast clicking on an arrow loses no steps.
      case WM_LBUTTONDBLCLK: Press(Along(lParam)); return 0;
      case WM_MOUSEMOVE:
        if (pressed_ == Part::kThumb) Drag(Along(lParam));
        // Repeat has no pointer position of its own and judges a held page request by this one.
        last_ = Along(lParam);
        return 0;
      case WM_LBUTTONUP:
        // The thumb ends where the button is released, whatever moves came before.
        if (pressed_ == Part::kThumb) Drag(Along(lParam));
        // Drag may have notified the parent, which may have destroyed the window.
        if (Alive()) Release();
        return 0;
      case WM_CAPTURECHANGED:
        // lParam is the window that gains the capture. Losing it to another window ends the press
        // as a button release would, since WM_LBUTTONUP will then go elsewhere.
        if (pressed_ != Part::kNone && reinterpret_cast<HWND>(lParam) != window_) Release();
        return 0;
      case WM_TIMER:
        if (wParam == kRepeatTimer) Repeat();
        return 0;
      default: return Widget::Handle(message, wParam, lParam);
    }
  }

 protected:
  void Paint(HDC dc, const RECT& client) override {
    FillSolid(dc, client, kTrackColor);
    const Geometry g = Measure();
    const bool live = Live();
    DrawArrowButton(dc, PartRect(g, Part::kLineBack), true, live && pressed_ == Part::kLineBack);
    DrawArrowButton(dc, PartRect(g, Part::kLineForward), false, live && pressed_ == Part::kLineForward);
    // A bar that is live but has nothing to scroll keeps its normal arrows and shows no thumb.
    if (live && CanScroll()) FillSolid(dc, PartRect(g, Part::kThumb), pressed_ == Part::kThumb ? kPressedColor : kPartColor);
  }

 private:
  // Lengths along the bar: the arrows' length, the track between them, the thumb's start and length.
  struct Geometry {
    int length = 0;
    int thickness = 0;
    int arrow = 0;
    int trackStart = 0;
    int trackLength = 0;
    int thumbStart = 0;
    int thumbLength = 0;
  };

  bool Vertical() const { return (Style() & SBS_VERT) != 0; }
  // The last position still fills a whole page: range 0 to 99 with page 10 ends at 99 - 9 = 90.
  // Pages 0 and 1 both allow max_ itself, and a page as large as the range leaves only min_.
  int MaxPos() const { return std::max(min_, max_ - std::max(static_cast<int>(page_) - 1, 0)); }
  bool CanScroll() const { return MaxPos() > min_; }
  // Takes input and draws its parts dark: enabled, and not disabled for having nothing to scroll.
  bool Live() const { return Enabled() && !(disableNoScroll_ && !CanScroll()); }
  int Along(LPARAM lParam) const { return Vertical() ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam); }

  // Computes the layout afresh from the client size and the scroll state, so painting, hit testing
  // and dragging agree. A vertical bar 16 by 200 with range 0 to 99, page 10 and position 45 has
  // 16 pixel arrows, a track of 168, a thumb of 168 * 10 / 100 = 16 and a start of 16 + 152 * 45 /
  // 90 = 92.
  Geometry Measure() const {
    RECT client{};
    GetClientRect(window_, &client);
    Geometry g;
    g.length = Vertical() ? client.bottom : client.right;
    g.thickness = Vertical() ? client.right : client.bottom;
    // In a bar shorter than two square arrows, each arrow gets half the length and the track
    // shrinks to nothing or a single pixel.
    g.arrow = std::min(g.thickness, g.length / 2);
    g.trackStart = g.arrow;
    g.trackLength = std::max(g.length - 2 * g.arrow, 0);
    const long span = static_cast<long>(max_) - min_ + 1;
    g.thumbLength = page_ == 0 ? g.thickness : static_cast<int>(g.trackLength * static_cast<long>(page_) / std::max(span, 1L));
    // The lower bound is itself limited to the track, because std::clamp needs its bounds in order
    // even when the track is shorter than kMinThumb.
    g.thumbLength = std::clamp(g.thumbLength, std::min(kMinThumb, g.trackLength), g.trackLength);
    // During a drag the thumb follows the pointer's position, even if the parent has not yet taken
    // it over or sets another one meanwhile.
    const int shown = dragging_ ? track_ : pos_;
    const int room = g.trackLength - g.thumbLength;
    const long steps = static_cast<long>(MaxPos()) - min_;
    g.thumbStart = g.trackStart + (steps > 0 ? static_cast<int>(room * (static_cast<long>(shown) - min_) / steps) : 0);
    return g;
  }

  RECT PartRect(const Geometry& g, Part part) const {
    int from = 0;
    int to = 0;
    switch (part) {
      case Part::kLineBack: to = g.arrow; break;
      case Part::kLineForward: from = g.length - g.arrow; to = g.length; break;
      case Part::kPageBack: from = g.trackStart; to = g.thumbStart; break;
      case Part::kPageForward: from = g.thumbStart + g.thumbLength; to = g.trackStart + g.trackLength; break;
      case Part::kThumb: from = g.thumbStart; to = g.thumbStart + g.thumbLength; break;
      case Part::kNone: break;
    }
    return Vertical() ? RECT{0, from, g.thickness, to} : RECT{from, 0, to, g.thickness};
  }

  // The arrows are tested first and answer even when nothing can scroll; the track then counts as
  // no part at all. Each part includes its first pixel and excludes its end, so neighbours never
  // overlap.
  Part PartAt(int along) const {
    const Geometry g = Measure();
    if (along < g.arrow) return Part::kLineBack;
    if (along >= g.length - g.arrow) return Part::kLineForward;
    if (!CanScroll()) return Part::kNone;
    if (along < g.thumbStart) return Part::kPageBack;
    if (along >= g.thumbStart + g.thumbLength) return Part::kPageForward;
    return Part::kThumb;
  }

  void DrawArrowButton(HDC dc, const RECT& box, bool back, bool pressed) const {
    FillSolid(dc, box, pressed ? kPressedColor : kPartColor);
    const COLORREF color = Live() ? kArrowColor : kGreyText;
    HBRUSH brush = CreateSolidBrush(color);
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    const int cx = (box.left + box.right) / 2;
    const int cy = (box.top + box.bottom) / 2;
    // A quarter of the shorter side, at least 2. A 16 by 16 button gives d = 4, so the upward
    // arrow has its tip at 8 - 2 - 1 = 5 and its base at 9.
    const int d = std::max(2, static_cast<int>(std::min(box.right - box.left, box.bottom - box.top)) / 4);
    POINT points[3];
    if (Vertical()) {
      const int tip = back ? cy - d / 2 - 1 : cy + d / 2 + 1;
      const int base = back ? tip + d : tip - d;
      points[0] = {cx, tip};
      points[1] = {cx - d, base};
      points[2] = {cx + d, base};
    } else {
      const int tip = back ? cx - d / 2 - 1 : cx + d / 2 + 1;
      const int base = back ? tip + d : tip - d;
      points[0] = {tip, cy};
      points[1] = {base, cy - d};
      points[2] = {base, cy + d};
    }
    Polygon(dc, points, 3);
    // The old objects go back first: a pen or brush must not be deleted while it is selected into
    // a device context.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
  }

  // Applies the fields named in fMask in a fixed order: range, then page, then position, since
  // each is limited by those before it. Returns the position after limiting, which may differ from
  // the one asked for.
  LRESULT Set(const SCROLLINFO* info, bool redraw) {
    if (info == nullptr) return pos_;
    if ((info->fMask & SIF_RANGE) != 0) {
      min_ = info->nMin;
      max_ = std::max(info->nMin, info->nMax);
    }
    if ((info->fMask & SIF_PAGE) != 0) page_ = info->nPage;
    const auto span = static_cast<unsigned long>(static_cast<long>(max_) - min_ + 1);
    if (page_ > span) page_ = static_cast<UINT>(span);
    if ((info->fMask & SIF_POS) != 0) pos_ = info->nPos;
    // Runs even without SIF_POS, because a smaller range or larger page can leave the old position
    // past the end. With range 0 to 99, raising the page from 10 to 50 moves position 90 back to
    // 50.
    pos_ = std::clamp(pos_, min_, MaxPos());
    // A call that sets only the position says nothing about disabling and leaves the flag as it
    // was.
    if ((info->fMask & (SIF_RANGE | SIF_PAGE)) != 0) disableNoScroll_ = (info->fMask & SIF_DISABLENOSCROLL) != 0;
    if (redraw) Redraw();
    return pos_;
  }

  LRESULT Get(SCROLLINFO* info) const {
    if (info == nullptr) return FALSE;
    if ((info->fMask & SIF_RANGE) != 0) {
      info->nMin = min_;
      info->nMax = max_;
    }
    if ((info->fMask & SIF_PAGE) != 0) info->nPage = page_;
    if ((info->fMask & SIF_POS) != 0) info->nPos = pos_;
    // Carries the full int, while the notification's wParam has room for 16 bits only.
    if ((info->fMask & SIF_TRACKPOS) != 0) info->nTrackPos = dragging_ ? track_ : pos_;
    return TRUE;
  }

  // A window's own bar speaks for the window itself (lParam 0), a bar window for itself.
  void Notify(int code, int position) {
    HWND parent = GetParent(window_);
    if (parent == nullptr) return;
    const UINT message = Vertical() ? WM_VSCROLL : WM_HSCROLL;
    const LPARAM from = winkernel::IsOwnScrollBar(window_) ? 0 : reinterpret_cast<LPARAM>(window_);
    // Positions above 65535 lose their high bits here: 70000 arrives as 4464. A parent with a
    // larger range has to ask for SIF_TRACKPOS instead.
    SendMessageW(parent, message, MAKEWPARAM(code, static_cast<WORD>(position & 0xFFFF)), from);
  }

  static int CodeOf(Part part) {
    switch (part) {
      // The SB_ codes for left and right have the same values as those for up and down, so one
      // mapping serves both directions.
      case Part::kLineBack: return SB_LINEUP;
      case Part::kLineForward: return SB_LINEDOWN;
      case Part::kPageBack: return SB_PAGEUP;
      case Part::kPageForward: return SB_PAGEDOWN;
      default: return SB_ENDSCROLL;
    }
  }

  void Press(int along) {
    // A second press while a part is held is ignored, so pressed_ always names the part that took
    // the capture.
    if (!Live() || pressed_ != Part::kNone) return;
    const Part part = PartAt(along);
    if (part == Part::kNone) return;
    pressed_ = part;
    last_ = along;
    SetCapture(window_);
    if (part == Part::kThumb) {
      dragging_ = true;
      // Set before Measure is called, which places the thumb by track_ once dragging_ is on.
      // Starting from pos_ also means a click without movement sends no SB_THUMBTRACK.
      track_ = pos_;
      grab_ = along - Measure().thumbStart;
      Redraw();
      return;
    }
    Redraw();
    Notify(CodeOf(part), 0);
    if (Alive()) SetTimer(window_, kRepeatTimer, kFirstRepeatMs, nullptr);
  }

  // A held arrow repeats; a held page request repeats while the thumb has not reached the pointer.
  void Repeat() {
    if (pressed_ == Part::kNone || pressed_ == Part::kThumb) return;
    // Setting the same timer again replaces the first long pause with the short interval. It comes
    // before Notify, after which the window may be gone.
    SetTimer(window_, kRepeatTimer, kRepeatMs, nullptr);
    // The timer keeps running here, so paging resumes if the pointer moves on past the thumb.
    if ((pressed_ == Part::kPageBack || pressed_ == Part::kPageForward) && PartAt(last_) != pressed_) return;
    Notify(CodeOf(pressed_), 0);
  }

  // Reverses Measure's calculation, rounding to the nearest position. With room 152 and 90 steps,
  // offset 77 gives (77 * 90 + 76) / 152 = 46. Pointer positions beyond the track hold the thumb
  // at its end.
  void Drag(int along) {
    const Geometry g = Measure();
    const int room = g.trackLength - g.thumbLength;
    const long steps = static_cast<long>(MaxPos()) - min_;
    const int offset = std::clamp(along - grab_ - g.trackStart, 0, std::max(room, 0));
    // In long: the steps from min_ may pass INT_MAX (a range spanning every int).
    const int position = room > 0 ? static_cast<int>(min_ + (offset * steps + room / 2) / room) : min_;
    // Several pixels may map to one position; the parent hears only of changes.
    if (position == track_) return;
    track_ = position;
    Redraw();
    Notify(SB_THUMBTRACK, track_);
  }

  void Release() {
    if (pressed_ == Part::kNone) return;
    const Part part = pressed_;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; a nested Release then
    // finds kNone and returns.
    pressed_ = Part::kNone;
    KillTimer(window_, kRepeatTimer);
    if (GetCapture() == window_) ReleaseCapture();
    if (part == Part::kThumb) {
      Notify(SB_THUMBPOSITION, track_);
      if (!Alive()) return;
    }
    // Stays set through SB_THUMBPOSITION, so a parent that asks for SIF_TRACKPOS while handling it
    // still gets the dragged position.
    dragging_ = false;
    Redraw();
    Notify(SB_ENDSCROLL, 0);
  }

  int min_ = 0;
  int max_ = 0;
  UINT page_ = 0;
  // Written only by Set, always within min_ and MaxPos().
  int pos_ = 0;
  bool disableNoScroll_ = false;
  Part pressed_ = Part::kNone;
  bool dragging_ = false;
  int track_ = 0;  // the dragged thumb's position
  int grab_ = 0;   // where the thumb was taken, from its start
  int last_ = 0;   // the pointer along the bar
};

}  // namespace

LRESULT ScrollBarProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return WidgetProc<ScrollBarWidget>(w, m, wp, lp); }

}  // namespace widgets_internal

HWND winkernel::CreateOwnScrollBar(HWND owner, bool vertical) {
  if (!RegisterWidgetClasses()) return nullptr;
  // Created with no size, so nothing shows until it is given one. The style bit decides the
  // direction, which Vertical() reads back on each use.
  return CreateWindowExW(0, kScrollBarClass, nullptr, WS_CHILD | WS_VISIBLE | (vertical ? SBS_VERT : SBS_HORZ), 0, 0,
                         0, 0, owner, nullptr, nullptr, nullptr);
}

namespace {

// The bar window that holds the state: the window itself for SB_CTL, else the window's own bar.
HWND BarWindow(HWND window, int bar) {
  HWND target = bar == SB_CTL ? window : winkernel::GetOwnScrollBar(window, bar);
  return target != nullptr && widgets_internal::FindWidget(target) ? target : nullptr;
}

}  // namespace

// Returns the limited position, or 0 when info is null or no bar is found.
int SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, BOOL redraw) {
  HWND target = info != nullptr ? BarWindow(window, bar) : nullptr;
  if (target == nullptr) return 0;
  const auto position = static_cast<int>(SendMessageW(target, SBM_SETSCROLLINFO, static_cast<WPARAM>(redraw),
                                                      reinterpret_cast<LPARAM>(info)));
  if (target != window && (info->fMask & (SIF_RANGE | SIF_PAGE)) != 0) {
    // A window's own bar with nothing to scroll goes away (its room joins the client area),
    // unless SIF_DISABLENOSCROLL keeps it there disabled.
    SCROLLINFO state{sizeof state, SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
    // Read back from the bar because info may carry only the range or only the page, and the bar
    // may have limited what it was given.
    SendMessageW(target, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&state));
    // The same rule as MaxPos: range 0 to 9 with page 10 ends at 0 and hides the bar, while page 5
    // ends at 5 and shows it.
    const long lastPos = static_cast<long>(state.nMax) - std::max(static_cast<long>(state.nPage) - 1, 0L);
    const bool canScroll = lastPos > state.nMin;
    winkernel::ShowOwnScrollBar(window, bar, canScroll || (info->fMask & SIF_DISABLENOSCROLL) != 0);
  }
  return position;
}

BOOL GetScrollInfo(HWND window, int bar, SCROLLINFO* info) {
  HWND target = info != nullptr ? BarWindow(window, bar) : nullptr;
  if (target == nullptr) return FALSE;
  return static_cast<BOOL>(SendMessageW(target, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)));
}
