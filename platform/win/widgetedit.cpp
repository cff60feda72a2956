// The edit widget: one line of text with a caret, typed characters inserted at the caret,
// Backspace, Delete, the arrows, Home and End; ES_NUMBER takes digits only, ES_AUTOHSCROLL keeps
// the caret in view, EM_SETLIMITTEXT caps what the user types. Every change of the text, typed or
// set, sends EN_CHANGE.
#include <algorithm>

#include "platform/win/widgetsinternal.h"

namespace widgets_internal {
namespace {

constexpr int kInset = 3;

class EditWidget final : public Widget {
 public:
  using Widget::Widget;

  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_CHAR:
        if (Enabled()) Type(static_cast<char16_t>(wParam));
        return 0;
      case WM_KEYDOWN:
        if (Enabled()) Key(static_cast<UINT>(wParam));
        return 0;
      case WM_LBUTTONDOWN:
        if (!Enabled()) return 0;
        SetFocus(window_);
        caret_ = CaretAt(GET_X_LPARAM(lParam));
        Redraw();
        return 0;
      case WM_SETFOCUS:
      case WM_KILLFOCUS: Redraw(); return 0;
      case WM_GETDLGCODE: return DLGC_WANTARROWS;
      case EM_GETSEL: return MAKELPARAM(static_cast<int>(caret_), static_cast<int>(caret_));
      case EM_SETSEL:
        caret_ = std::min(static_cast<std::size_t>(wParam), text_.size());
        Redraw();
        return 0;
      case EM_SETLIMITTEXT: limit_ = static_cast<std::size_t>(wParam); return 0;
      case EM_GETLIMITTEXT: return static_cast<LRESULT>(limit_ == 0 ? 0x7FFFFFFE : limit_);
      default: return Widget::Handle(message, wParam, lParam);
    }
  }

 protected:
  void OnTextSet() override {
    caret_ = text_.size();
    scroll_ = 0;
    NotifyCommand(EN_CHANGE);
  }

  void Paint(HDC dc, const RECT& client) override {
    const bool framed = (GetWindowLongPtrW(window_, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0;
    FillSolid(dc, client, Enabled() ? RGB(255, 255, 255) : GetSysColor(COLOR_BTNFACE));
    if (framed) FrameSolid(dc, client, GetFocus() == window_ ? RGB(0, 120, 215) : kFrameColor);
    KeepCaretInView(dc, client);
    RECT inner{client.left + kInset, client.top + 1, client.right - kInset, client.bottom - 1};
    SaveDC(dc);
    IntersectClipRect(dc, inner.left, inner.top, inner.right, inner.bottom);
    RECT line = inner;
    line.left -= scroll_;
    line.right = std::max(line.right, line.left + TextWidth(dc, text_) + 1);
    DrawLine(dc, text_, line, DT_LEFT, Enabled() ? GetSysColor(COLOR_WINDOWTEXT) : kGreyText);
    if (GetFocus() == window_) {
      const int x = inner.left - scroll_ + TextWidth(dc, std::u16string_view(text_).substr(0, caret_));
      const int height = LineHeight(Font());
      const int top = (inner.top + inner.bottom - height) / 2;
      FillSolid(dc, RECT{x, top, x + 1, top + height}, GetSysColor(COLOR_WINDOWTEXT));
    }
    RestoreDC(dc, -1);
  }

 private:
  void Type(char16_t character) {
    if (character == VK_BACK) {
      if (caret_ == 0) return;
      text_.erase(--caret_, 1);
      Changed();
      return;
    }
    if (character < 0x20 || character == 0x7F) return;  // other control characters
    if ((Style() & ES_NUMBER) != 0 && (character < u'0' || character > u'9')) return;
    if (limit_ != 0 && text_.size() >= limit_) return;
    text_.insert(caret_++, 1, character);
    Changed();
  }

  void Key(UINT key) {
    switch (key) {
      case VK_LEFT: caret_ = caret_ > 0 ? caret_ - 1 : 0; break;
      case VK_RIGHT: caret_ = std::min(caret_ + 1, text_.size()); break;
      case VK_HOME: caret_ = 0; break;
      case VK_END: caret_ = text_.size(); break;
      case VK_DELETE:
        if (caret_ < text_.size()) {
          text_.erase(caret_, 1);
          Changed();
        }
        return;
      default: return;
    }
    Redraw();
  }

  void Changed() {
    SyncTitle();
    Redraw();
    NotifyCommand(EN_CHANGE);
  }

  // The caret position nearest to x (client coordinates).
  std::size_t CaretAt(int x) {
    HDC dc = GetDC(window_);
    if (dc == nullptr) return text_.size();
    HGDIOBJ old = SelectObject(dc, Font());
    const int target = x - kInset + scroll_;
    std::size_t best = 0;
    int bestDistance = std::abs(target);
    for (std::size_t i = 1; i <= text_.size(); ++i) {
      const int distance = std::abs(TextWidth(dc, std::u16string_view(text_).substr(0, i)) - target);
      if (distance < bestDistance) {
        best = i;
        bestDistance = distance;
      }
    }
    SelectObject(dc, old);
    ReleaseDC(window_, dc);
    return best;
  }

  void KeepCaretInView(HDC dc, const RECT& client) {
    const int width = std::max(1, static_cast<int>(client.right - client.left) - 2 * kInset - 1);
    if ((Style() & ES_AUTOHSCROLL) == 0) {
      scroll_ = 0;
      return;
    }
    const int x = TextWidth(dc, std::u16string_view(text_).substr(0, caret_));
    if (x - scroll_ > width) scroll_ = x - width;
    if (x < scroll_) scroll_ = x;
  }

  std::size_t caret_ = 0;
  std::size_t limit_ = 0;
  int scroll_ = 0;  // pixels of text scrolled out on the left
};

}  // namespace

LRESULT EditProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return WidgetProc<EditWidget>(w, m, wp, lp); }

}  // namespace widgets_internal
