// The drop-down list combo box: a field showing the chosen entry with an arrow, and a dropped list
// (a WS_POPUP top-level window) that holds the capture while open. A click on an entry chooses it
// and closes the list; a click elsewhere closes it unchanged. With the field focused, Up and Down
// choose the neighbouring entry, F4 opens and closes the list, Enter takes the marked entry and
// Esc closes the list unchanged.
#include <algorithm>
#include <vector>

#include "platform/win/widgetsinternal.h"

namespace widgets_internal {

extern const WCHAR* const kComboDropClass = u"WidgetComboDropList";

namespace {

constexpr int kArrowWidth = 16;

class ComboBoxWidget;

// The dropped list; it only draws and reports clicks to its combo box.
class ComboDropWidget final : public Widget {
 public:
  using Widget::Widget;
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;
  ComboBoxWidget* owner = nullptr;

 protected:
  void Paint(HDC dc, const RECT& client) override;
};

class ComboBoxWidget final : public Widget {
 public:
  using Widget::Widget;

  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_CREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        dropHeight_ = create->cy;
        FitField();
        return Widget::Handle(message, wParam, lParam);
      }
      case WM_SETFONT: {
        const LRESULT result = Widget::Handle(message, wParam, lParam);
        FitField();
        return result;
      }
      case WM_DESTROY: CloseList(false); return 0;
      case WM_LBUTTONDOWN:
        if (!Enabled()) return 0;
        SetFocus(window_);
        if (drop_ != nullptr) {
          CloseList(false);
        } else {
          OpenList();
        }
        return 0;
      case WM_KEYDOWN:
        if (Enabled()) Key(static_cast<UINT>(wParam));
        return 0;
      case WM_SETFOCUS:
      case WM_KILLFOCUS: Redraw(); return 0;
      case WM_GETDLGCODE: return DLGC_WANTARROWS;
      case CB_ADDSTRING: return Add(reinterpret_cast<const WCHAR*>(lParam));
      case CB_DELETESTRING: {
        const auto index = static_cast<std::size_t>(wParam);
        if (index >= items_.size()) return CB_ERR;
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
        if (selected_ == static_cast<int>(index)) selected_ = -1;
        if (selected_ > static_cast<int>(index)) --selected_;
        Redraw();
        return static_cast<LRESULT>(items_.size());
      }
      case CB_GETCOUNT: return static_cast<LRESULT>(items_.size());
      case CB_GETCURSEL: return selected_;
      case CB_SETCURSEL: {
        const auto index = static_cast<int>(static_cast<INT>(wParam));
        selected_ = (index >= 0 && index < Count()) ? index : -1;
        Redraw();
        return selected_ >= 0 ? selected_ : CB_ERR;
      }
      case CB_GETLBTEXTLEN: {
        const auto index = static_cast<std::size_t>(wParam);
        return index < items_.size() ? static_cast<LRESULT>(items_[index].size()) : CB_ERR;
      }
      case CB_GETLBTEXT: {
        const auto index = static_cast<std::size_t>(wParam);
        auto* buffer = reinterpret_cast<WCHAR*>(lParam);
        if (index >= items_.size() || buffer == nullptr) return CB_ERR;
        std::copy(items_[index].begin(), items_[index].end(), buffer);
        buffer[items_[index].size()] = 0;
        return static_cast<LRESULT>(items_[index].size());
      }
      case CB_RESETCONTENT:
        CloseList(false);
        items_.clear();
        selected_ = -1;
        Redraw();
        return 0;
      case CB_SHOWDROPDOWN:
        if (wParam != 0 && drop_ == nullptr) OpenList();
        if (wParam == 0) CloseList(false);
        return TRUE;
      case CB_GETDROPPEDSTATE: return drop_ != nullptr ? TRUE : FALSE;
      case kWidgetGetDropList: return reinterpret_cast<LRESULT>(drop_);
      default: return Widget::Handle(message, wParam, lParam);
    }
  }

  // From the dropped list.
  void ListClicked(POINT point, bool inside) {
    if (!inside) {
      CloseList(false);
      return;
    }
    const int index = ItemAt(point.y);
    if (index >= 0) marked_ = index;
    CloseList(index >= 0);
  }
  void ListHovered(POINT point) {
    const int index = ItemAt(point.y);
    if (index >= 0 && index != marked_) {
      marked_ = index;
      InvalidateRect(drop_, nullptr, FALSE);
    }
  }
  void PaintList(HDC dc, const RECT& client) {
    FillSolid(dc, client, RGB(255, 255, 255));
    for (int i = 0; i < Count(); ++i) {
      const RECT row{client.left + 1, 1 + i * itemHeight_, client.right - 1, 1 + (i + 1) * itemHeight_};
      const bool marked = i == marked_;
      if (marked) FillSolid(dc, row, GetSysColor(COLOR_HIGHLIGHT));
      DrawLine(dc, items_[static_cast<std::size_t>(i)], RECT{row.left + 3, row.top, row.right - 3, row.bottom},
               DT_LEFT, marked ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_WINDOWTEXT));
    }
    FrameSolid(dc, client, kFrameColor);
  }
  HFONT ListFont() const { return Font(); }
  void ListGone() { drop_ = nullptr; }

 protected:
  void Paint(HDC dc, const RECT& client) override {
    FillSolid(dc, client, Enabled() ? RGB(255, 255, 255) : GetSysColor(COLOR_BTNFACE));
    FrameSolid(dc, client, GetFocus() == window_ ? RGB(0, 120, 215) : kFrameColor);
    const COLORREF textColor = Enabled() ? GetSysColor(COLOR_WINDOWTEXT) : kGreyText;
    if (selected_ >= 0) {
      DrawLine(dc, items_[static_cast<std::size_t>(selected_)],
               RECT{client.left + 3, client.top, client.right - kArrowWidth, client.bottom}, DT_LEFT, textColor);
    }
    // The arrow: a small downward triangle centred in the right end.
    const int cx = client.right - kArrowWidth / 2;
    const int cy = (client.top + client.bottom) / 2;
    const POINT arrow[3] = {{cx - 4, cy - 2}, {cx + 4, cy - 2}, {cx, cy + 2}};
    HBRUSH brush = CreateSolidBrush(textColor);
    HPEN pen = CreatePen(PS_SOLID, 1, textColor);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    Polygon(dc, arrow, 3);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
  }

 private:
  int Count() const { return static_cast<int>(items_.size()); }

  LRESULT Add(const WCHAR* text) {
    std::u16string item = text != nullptr ? text : u"";
    auto at = items_.end();
    if ((Style() & CBS_SORT) != 0) at = std::upper_bound(items_.begin(), items_.end(), item);
    const auto index = at - items_.begin();
    items_.insert(at, std::move(item));
    if (selected_ >= index) ++selected_;
    Redraw();
    return static_cast<LRESULT>(index);
  }

  // The field is one row of the font high; the created height is the dropped list's.
  void FitField() {
    itemHeight_ = LineHeight(Font()) + 2;
    RECT rect{};
    GetWindowRect(window_, &rect);
    POINT topLeft{rect.left, rect.top};
    HWND parent = GetParent(window_);
    if (parent != nullptr) ScreenToClient(parent, &topLeft);
    SetWindowPos(window_, nullptr, topLeft.x, topLeft.y, rect.right - rect.left, itemHeight_ + 6,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }

  int ItemAt(int y) const {
    if (y < 1 || itemHeight_ <= 0) return -1;
    const int index = (y - 1) / itemHeight_;
    return index < Count() ? index : -1;
  }

  void Key(UINT key) {
    if (key == VK_F4) {
      if (drop_ != nullptr) {
        CloseList(false);
      } else {
        OpenList();
      }
      return;
    }
    if (drop_ != nullptr) {
      if (key == VK_ESCAPE) CloseList(false);
      if (key == VK_RETURN) CloseList(marked_ >= 0);
      if (key == VK_DOWN || key == VK_UP) {
        marked_ = std::clamp(marked_ + (key == VK_DOWN ? 1 : -1), 0, std::max(Count() - 1, 0));
        InvalidateRect(drop_, nullptr, FALSE);
      }
      return;
    }
    int next = selected_;
    if (key == VK_DOWN) next = std::min(selected_ + 1, Count() - 1);
    if (key == VK_UP) next = std::max(selected_ - 1, 0);
    if (key == VK_HOME) next = 0;
    if (key == VK_END) next = Count() - 1;
    if (next >= 0 && next != selected_) Choose(next);
  }

  void Choose(int index) {
    selected_ = index;
    Redraw();
    NotifyCommand(CBN_SELCHANGE);
  }

  void OpenList() {
    if (drop_ != nullptr) return;
    NotifyCommand(CBN_DROPDOWN);
    if (!Alive()) return;
    RECT field{};
    GetWindowRect(window_, &field);
    const int height = std::clamp(Count() * itemHeight_ + 2, itemHeight_ + 2, std::max(dropHeight_, itemHeight_ + 2));
    drop_ = CreateWindowExW(WS_EX_TOPMOST, kComboDropClass, u"", WS_POPUP | WS_VISIBLE, field.left, field.bottom,
                            field.right - field.left, height, nullptr, nullptr, nullptr, nullptr);
    if (drop_ == nullptr) return;
    auto list = std::static_pointer_cast<ComboDropWidget>(FindWidget(drop_));
    list->owner = this;
    marked_ = selected_;
    SetCapture(drop_);
  }

  // Closes the dropped list; take chooses the marked entry.
  void CloseList(bool take) {
    if (drop_ == nullptr) return;
    HWND list = drop_;
    drop_ = nullptr;
    if (auto widget = std::static_pointer_cast<ComboDropWidget>(FindWidget(list))) widget->owner = nullptr;
    if (GetCapture() == list) ReleaseCapture();
    DestroyWindow(list);
    NotifyCommand(CBN_CLOSEUP);
    if (!Alive()) return;
    if (take && marked_ >= 0 && marked_ != selected_) Choose(marked_);
  }

  std::vector<std::u16string> items_;
  int selected_ = -1;
  int marked_ = -1;
  int dropHeight_ = 100;
  int itemHeight_ = 18;
  HWND drop_ = nullptr;
};

LRESULT ComboDropWidget::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_MOUSEMOVE:
      if (owner != nullptr) owner->ListHovered(point);
      return 0;
    case WM_LBUTTONDOWN: {
      RECT client{};
      GetClientRect(window_, &client);
      if (owner != nullptr) owner->ListClicked(point, PtInRect(&client, point) != FALSE);
      return 0;
    }
    case WM_CAPTURECHANGED:
      // Another window took the mouse: the list closes unchanged.
      if (owner != nullptr && reinterpret_cast<HWND>(lParam) != window_) owner->ListClicked(POINT{-1, -1}, false);
      return 0;
    case WM_DESTROY:
      if (owner != nullptr) owner->ListGone();
      return 0;
    default: return Widget::Handle(message, wParam, lParam);
  }
}

void ComboDropWidget::Paint(HDC dc, const RECT& client) {
  if (owner == nullptr) return;
  SelectObject(dc, owner->ListFont());
  owner->PaintList(dc, client);
}

}  // namespace

LRESULT ComboBoxProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return WidgetProc<ComboBoxWidget>(w, m, wp, lp); }
LRESULT ComboDropProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return WidgetProc<ComboDropWidget>(w, m, wp, lp); }

}  // namespace widgets_internal

HWND GetComboDropList(HWND comboBox) {
  using namespace widgets_internal;
  if (!FindWidget(comboBox)) return nullptr;
  return reinterpret_cast<HWND>(SendMessageW(comboBox, kWidgetGetDropList, 0, 0));
}
