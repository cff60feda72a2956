// The up-down widget: two arrows that step a position within a range, optionally written into a
// buddy edit. Held down, the step repeats every 100 ms after a first pause of 400 ms, and grows
// as the acceleration table says for the time held.
#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "platform/win/clock.h"
#include "platform/win/widgetsinternal.h"

namespace widgets_internal {
namespace {

// Steps a number up or down while an arrow is held and keeps it in agreement with an optional
// buddy window. A press sets direction_, takes the capture, steps once and starts the timer, whose
// ticks step again until Release sets direction_ back to 0. Each step first takes over the buddy's
// text, asks the parent with UDN_DELTAPOS, then stores and writes the new position and reports it
// with WM_VSCROLL. Those messages can run code that destroys the window or ends the press, so the
// state is checked again after them.
constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kFirstRepeatMs = 400;
constexpr UINT kRepeatMs = 100;

class UpDownWidget final : public Widget {
 public:
  using Widget::Widget;

  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_LBUTTONDOWN: {
        if (!Enabled()) return 0;
        RECT client{};
        GetClientRect(window_, &client);
        // The upper half counts up. In a client area 21 high, y 0 to 9 is up and 10 onwards is
        // down.
        direction_ = GET_Y_LPARAM(lParam) < (client.bottom / 2) ? 1 : -1;
        // Must precede Step, which picks its increment by the time since this moment.
        pressedAt_ = GetTickCount64();
        SetCapture(window_);
        Redraw();
        Step();
        // Step may have led to a lost capture, which sets direction_ to 0; a timer started then
        // would have no release to stop it.
        if (Alive() && direction_ != 0) SetTimer(window_, kRepeatTimer, kFirstRepeatMs, nullptr);
        return 0;
      }
      case WM_LBUTTONUP:
      // Both can arrive for one release, since ReleaseCapture itself causes WM_CAPTURECHANGED; the
      // second finds direction_ at 0 and does nothing.
      case WM_CAPTURECHANGED: Release(message == WM_LBUTTONUP); return 0;
      case WM_TIMER:
        if (wParam != kRepeatTimer || direction_ == 0) return 0;
        // Replaces the first long pause with the repeat interval, and does so before Step, which
        // may destroy the window.
        SetTimer(window_, kRepeatTimer, kRepeatMs, nullptr);
        Step();
        return 0;
      case WM_DESTROY:
        KillTimer(window_, kRepeatTimer);
        return 0;
      case UDM_SETBUDDY: {
        HWND previous = buddy_;
        buddy_ = reinterpret_cast<HWND>(wParam);
        AlignToBuddy();
        ReadBuddy();  // the buddy's number, when it has one, is the position
        return reinterpret_cast<LRESULT>(previous);
      }
      case UDM_GETBUDDY: return reinterpret_cast<LRESULT>(buddy_);
      case UDM_SETACCEL: {
        const auto* table = reinterpret_cast<const UDACCEL*>(lParam);
        if (table == nullptr || wParam == 0) return FALSE;
        accel_.assign(table, table + wParam);
        // CurrentStep takes the last entry whose time has come, so it needs ascending times. The
        // stable sort lets the later of two entries with equal times win.
        std::stable_sort(accel_.begin(), accel_.end(), [](const UDACCEL& a, const UDACCEL& b) { return a.nSec < b.nSec; });
        return TRUE;
      }
      case UDM_SETRANGE32:
        low_ = static_cast<int>(static_cast<INT>(wParam));
        high_ = static_cast<int>(static_cast<INT>(lParam));
        // Only the stored position is limited here; the buddy's text stays as it is until the next
        // write.
        position_ = Clamp(position_);
        return 0;
      case UDM_GETRANGE32:
        if (wParam != 0) *reinterpret_cast<int*>(wParam) = low_;
        if (lParam != 0) *reinterpret_cast<int*>(lParam) = high_;
        return 0;
      case UDM_SETPOS32: {
        const int previous = position_;
        position_ = Clamp(static_cast<int>(static_cast<INT>(lParam)));
        WriteBuddy();
        return previous;
      }
      case UDM_GETPOS32:
        // Picks up what the user has typed into the buddy since the last step.
        ReadBuddy();
        return position_;
      default: return Widget::Handle(message, wParam, lParam);
    }
  }

 protected:
  void Paint(HDC dc, const RECT& client) override {
    FillSolid(dc, client, GetSysColor(COLOR_BTNFACE));
    const int middle = client.bottom / 2;
    FrameSolid(dc, RECT{client.left, client.top, client.right, middle}, kFrameColor);
    FrameSolid(dc, RECT{client.left, middle, client.right, client.bottom}, kFrameColor);
    if (direction_ > 0) FillSolid(dc, RECT{client.left + 1, client.top + 1, client.right - 1, middle - 1}, RGB(204, 228, 247));
    if (direction_ < 0) FillSolid(dc, RECT{client.left + 1, middle + 1, client.right - 1, client.bottom - 1}, RGB(204, 228, 247));
    const COLORREF color = Enabled() ? GetSysColor(COLOR_BTNTEXT) : kGreyText;
    const int cx = (client.left + client.right) / 2;
    const POINT up[3] = {{cx - 3, middle / 2 + 2}, {cx + 3, middle / 2 + 2}, {cx, middle / 2 - 1}};
    const int lowMiddle = (middle + client.bottom) / 2;
    const POINT down[3] = {{cx - 3, lowMiddle - 1}, {cx + 3, lowMiddle - 1}, {cx, lowMiddle + 2}};
    HBRUSH brush = CreateSolidBrush(color);
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    Polygon(dc, up, 3);
    Polygon(dc, down, 3);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
  }

 private:
  // The range may be given with low_ above high_; std::clamp needs its bounds in order, so they
  // are sorted here.
  int Clamp(int value) const { return std::clamp(value, std::min(low_, high_), std::max(low_, high_)); }

  // The step for the time the arrow has been held.
  int CurrentStep() const {
    if (accel_.empty()) return 1;
    const ULONGLONG heldSeconds = (GetTickCount64() - pressedAt_) / 1000;
    UINT step = accel_.front().nInc;
    for (const UDACCEL& entry : accel_) {
      if (entry.nSec <= heldSeconds) step = entry.nInc;
    }
    return static_cast<int>(step);
  }

  void Step() {
    ReadBuddy();
    const int delta = direction_ * CurrentStep();
    // Limited before the parent is asked, so iDelta is the real change: from 98 in a range up to
    // 100, a step of 5 is announced as 2. At the limit nothing is sent at all.
    const int next = Clamp(position_ + delta);
    if (next == position_) return;
    NMUPDOWN change{};
    change.iPos = position_;
    change.iDelta = next - position_;
    // A nonzero answer refuses the step. Otherwise next replaces whatever position the parent set
    // while handling the message.
    if (NotifyParent(change.hdr, UDN_DELTAPOS) != 0 || !Alive()) return;
    position_ = next;
    WriteBuddy();
    HWND parent = GetParent(window_);
    if (parent != nullptr && Alive()) {
      // Sent last, so a parent that asks for the position now gets the new one. The wParam holds
      // only its low 16 bits.
      SendMessageW(parent, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, position_), reinterpret_cast<LPARAM>(window_));
    }
  }

  void Release(bool byButton) {
    if (direction_ == 0) return;
    // Cleared before ReleaseCapture so that the nested WM_CAPTURECHANGED returns early.
    direction_ = 0;
    KillTimer(window_, kRepeatTimer);
    if (byButton && GetCapture() == window_) ReleaseCapture();
    Redraw();
  }

  // The buddy is not owned and may be destroyed at any time, so its handle is tested on each use.
  bool SetsBuddy() const { return buddy_ != nullptr && (Style() & UDS_SETBUDDYINT) != 0 && IsWindow(buddy_); }

  // The buddy's text, when it reads as a whole number, is the position.
  void ReadBuddy() {
    if (!SetsBuddy()) return;
    WCHAR text[32] = {};
    const int length = GetWindowTextW(buddy_, text, 32);
    std::string narrow;
    for (int i = 0; i < length; ++i) {
      // Commas are dropped wherever they stand, so "1,250" reads as 1250.
      if (text[i] == u',') continue;  // a thousands separator
      if (text[i] > 0x7F) return;
      narrow.push_back(static_cast<char>(text[i]));
    }
    int value = 0;
    auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    // The whole text must be a number that fits an int; "12a", an empty text or too many digits
    // leave the position unchanged. A number outside the range is accepted but limited, so 250
    // becomes 100 in a range of 0 to 100.
    if (error == std::errc() && end == narrow.data() + narrow.size() && !narrow.empty()) position_ = Clamp(value);
  }

  void WriteBuddy() {
    if (!SetsBuddy()) return;
    // Written without separators: a buddy showing "1,250" reads "1251" after one step up.
    const std::string digits = std::to_string(position_);
    const std::u16string text(digits.begin(), digits.end());
    SetWindowTextW(buddy_, text.c_str());
  }

  // With UDS_ALIGNRIGHT the arrows sit on the buddy's right end, which gives up their width.
  void AlignToBuddy() {
    if (buddy_ == nullptr || (Style() & UDS_ALIGNRIGHT) == 0 || !IsWindow(buddy_)) return;
    RECT rect{};
    GetWindowRect(buddy_, &rect);
    POINT topLeft{rect.left, rect.top};
    HWND parent = GetParent(buddy_);
    // GetWindowRect gives screen coordinates, while SetWindowPos takes a child's place relative to
    // its parent. The same point then serves both windows, which therefore need the same parent.
    if (parent != nullptr) ScreenToClient(parent, &topLeft);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    // A buddy narrower than the arrows gives up all its width, never more. With arrows of 16, a
    // buddy at x 10 and 80 wide shrinks to 64 and the arrows start at 74.
    const int arrows = std::min(UD_ARROW_WIDTH, width);
    SetWindowPos(buddy_, nullptr, topLeft.x, topLeft.y, width - arrows, height, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(window_, nullptr, topLeft.x + width - arrows, topLeft.y, arrows, height, SWP_NOZORDER | SWP_NOACTIVATE);
  }

  HWND buddy_ = nullptr;  // not owned
  int low_ = 0;
  int high_ = 100;
  int position_ = 0;
  int direction_ = 0;  // 1 up, -1 down while held
  ULONGLONG pressedAt_ = 0;
  std::vector<UDACCEL> accel_;
};

}  // namespace

LRESULT UpDownProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return WidgetProc<UpDownWidget>(w, m, wp, lp); }

}  // namespace widgets_internal
