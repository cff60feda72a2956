// The report list view: a header of column titles and rows of texts, one selected and focused row
// at a time (single selection), drawn with the full row highlighted. A click on a row selects and
// focuses it (LVN_ITEMCHANGED for the row that lost the state and for the row that got it); a
// double click or Enter activates the focused row (LVN_ITEMACTIVATE). The wheel scrolls three
// rows a notch; Up, Down, Home and End move the focus and keep it in view.
#include <algorithm>
#include <vector>

#include "platform/win/widgetsinternal.h"

namespace widgets_internal {
namespace {

// Keeps the rows and columns of a report list in two vectors and answers the LVM_ messages on
// them; a row's index in its vector is the item number callers use. Handle decodes each message
// and hands it to a private method. Clicks and keys both end in SetFocusedRow, which goes through
// ChangeState and UpdateState to tell the parent and then scrolls the row into view. Paint, RowAt
// and the scrolling share top_ and the two heights taken from the font, so drawing and hit testing
// agree. The parent runs inside each notification and may change or destroy the list, hence the
// repeated Alive and Valid tests.
struct Column {
  std::u16string title;
  int width = 0;
};

struct Row {
  std::vector<std::u16string> texts;  // one per column (shorter: the rest empty)
  // The caller's own value, never interpreted here: it is handed back in notifications and can be
  // searched for with LVFI_PARAM.
  LPARAM param = 0;
  UINT state = 0;  // LVIS_FOCUSED | LVIS_SELECTED
};

// State bits outside these two are dropped by ChangeState and so never reach a row.
constexpr UINT kStateMask = LVIS_FOCUSED | LVIS_SELECTED;

class ListViewWidget final : public Widget {
 public:
  using Widget::Widget;

  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK: {
        if (!Enabled()) return 0;
        SetFocus(window_);
        // SetFocus sends messages at once, and a handler may have destroyed this window before it
        // returns.
        if (!Alive()) return 0;
        const int row = RowAt(GET_Y_LPARAM(lParam));
        if (row >= 0) SetFocusedRow(row);
        // Activation comes after the row has taken the focus, so the parent hears LVN_ITEMCHANGED
        // (if the state changed) before LVN_ITEMACTIVATE.
        if (message == WM_LBUTTONDBLCLK && row >= 0 && Alive()) Activate(row);
        return 0;
      }
      case WM_MOUSEWHEEL:
        // Multiplying before dividing keeps part of a notch: a delta of 60 gives 180 / 120 = 1
        // row, where 60 / 120 first would give 0. A positive delta (wheel away from the user)
        // lowers top_, and ScrollTo limits the result.
        ScrollTo(top_ - 3 * GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA);
        return 0;
      case WM_KEYDOWN:
        if (Enabled()) Key(static_cast<UINT>(wParam));
        return 0;
      case WM_GETDLGCODE: return DLGC_WANTARROWS;
      case WM_SETFOCUS:
      // Selection colours depend on who has the focus, so both changes need a repaint.
      case WM_KILLFOCUS: Redraw(); return 0;
      case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        const auto previous = static_cast<LRESULT>(extended_);
        const auto mask = static_cast<DWORD>(wParam);
        // A zero mask replaces the whole style; otherwise only masked bits change. With 0x20 set,
        // mask 0x20 and value 0 clear full row selection and leave the other bits alone.
        extended_ = mask == 0 ? static_cast<DWORD>(lParam) : (extended_ & ~mask) | (static_cast<DWORD>(lParam) & mask);
        return previous;
      }
      case LVM_INSERTCOLUMNW: return InsertColumn(static_cast<int>(wParam), reinterpret_cast<const LVCOLUMNW*>(lParam));
      case LVM_GETITEMCOUNT: return Count();
      case LVM_INSERTITEMW: return InsertRow(reinterpret_cast<const LVITEMW*>(lParam));
      case LVM_SETITEMW: return SetRow(reinterpret_cast<const LVITEMW*>(lParam));
      case LVM_GETITEMW: return GetRow(reinterpret_cast<LVITEMW*>(lParam));
      case LVM_SETITEMTEXTW: {
        const auto* item = reinterpret_cast<const LVITEMW*>(lParam);
        if (item == nullptr) return FALSE;
        // Works on a copy so the caller's record stays as it was; forcing the mask to LVIF_TEXT
        // makes SetRow ignore any state or param it holds.
        LVITEMW copy = *item;
        copy.iItem = static_cast<int>(static_cast<INT>(wParam));
        copy.mask = LVIF_TEXT;
        return SetRow(&copy);
      }
      case LVM_GETITEMTEXTW: {
        auto* item = reinterpret_cast<LVITEMW*>(lParam);
        const int row = static_cast<int>(static_cast<INT>(wParam));
        if (item == nullptr || !Valid(row) || item->pszText == nullptr || item->cchTextMax <= 0) return 0;
        const std::u16string& text = TextOf(rows_[static_cast<std::size_t>(row)], item->iSubItem);
        // One unit of cchTextMax is kept for the terminating null: "hello" into a buffer of 4
        // gives "hel" and the answer 3.
        const std::size_t count = std::min(text.size(), static_cast<std::size_t>(item->cchTextMax - 1));
        std::copy_n(text.data(), count, item->pszText);
        item->pszText[count] = 0;
        return static_cast<LRESULT>(count);
      }
      case LVM_DELETEITEM: return DeleteRow(static_cast<int>(static_cast<INT>(wParam)));
      case LVM_DELETEALLITEMS:
        // The rows go with their focus and selection, and no LVN_ITEMCHANGED is sent for them.
        rows_.clear();
        top_ = 0;
        Redraw();
        return TRUE;
      case LVM_GETNEXTITEM: return NextRow(static_cast<int>(static_cast<INT>(wParam)), static_cast<UINT>(lParam));
      case LVM_FINDITEMW: return Find(static_cast<int>(static_cast<INT>(wParam)), reinterpret_cast<const LVFINDINFOW*>(lParam));
      case LVM_SETITEMSTATE: {
        const auto* item = reinterpret_cast<const LVITEMW*>(lParam);
        if (item == nullptr) return FALSE;
        const int row = static_cast<int>(static_cast<INT>(wParam));
        if (row == -1) {
          // Row -1 means every row. Clearing bits this way notifies once for each row that had
          // them. Count() is read again on each round because the parent may delete rows while it
          // is being notified.
          for (int i = 0; i < Count(); ++i) ChangeState(i, item->state, item->stateMask);
        } else if (Valid(row)) {
          ChangeState(row, item->state, item->stateMask);
        } else {
          return FALSE;
        }
        return TRUE;
      }
      case LVM_ENSUREVISIBLE: EnsureVisible(static_cast<int>(static_cast<INT>(wParam))); return TRUE;
      case kWidgetListHeaderHeight: return HeaderHeight();
      case kWidgetListRowHeight: return RowHeight();
      case kWidgetListTopIndex: return top_;
      default: return Widget::Handle(message, wParam, lParam);
    }
  }

 protected:
  void Paint(HDC dc, const RECT& client) override {
    FillSolid(dc, client, RGB(255, 255, 255));
    const int header = HeaderHeight();
    const int rowHeight = RowHeight();
    RECT headerRect{client.left, client.top, client.right, client.top + header};
    FillSolid(dc, headerRect, GetSysColor(COLOR_BTNFACE));
    int x = client.left;
    for (const Column& column : columns_) {
      const RECT cell{x, headerRect.top, x + column.width, headerRect.bottom};
      DrawLine(dc, column.title, RECT{cell.left + 4, cell.top, cell.right - 2, cell.bottom}, DT_LEFT,
               GetSysColor(COLOR_BTNTEXT));
      FillSolid(dc, RECT{cell.right - 1, cell.top + 2, cell.right, cell.bottom - 2}, kFrameColor);
      x += column.width;
    }
    FillSolid(dc, RECT{client.left, headerRect.bottom - 1, client.right, headerRect.bottom}, kFrameColor);
    const bool focused = GetFocus() == window_;
    // Without the focus the selection stays visible only with LVS_SHOWSELALWAYS, and then in the
    // button face colour with normal text.
    const bool showSelection = focused || (Style() & LVS_SHOWSELALWAYS) != 0;
    for (int i = top_; i < Count(); ++i) {
      const int y = header + (i - top_) * rowHeight;
      // The last row may be cut off by the lower edge; it is still drawn, though VisibleRows does
      // not count it.
      if (y >= client.bottom) break;
      const Row& row = rows_[static_cast<std::size_t>(i)];
      const bool selected = showSelection && (row.state & LVIS_SELECTED) != 0;
      COLORREF textColor = GetSysColor(COLOR_WINDOWTEXT);
      if (selected) {
        const COLORREF back = focused ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_BTNFACE);
        // Without LVS_EX_FULLROWSELECT the highlight ends with the first column, which is why the
        // cells after it keep the normal text colour below.
        const int right = FullRow() ? client.right : client.left + (columns_.empty() ? 0 : columns_[0].width);
        FillSolid(dc, RECT{client.left, y, right, y + rowHeight}, back);
        if (focused) textColor = GetSysColor(COLOR_HIGHLIGHTTEXT);
      }
      int cellX = client.left;
      for (std::size_t c = 0; c < columns_.size(); ++c) {
        const RECT cell{cellX + 4, y, cellX + columns_[c].width - 2, y + rowHeight};
        DrawLine(dc, TextOf(row, static_cast<int>(c)), cell, DT_LEFT | DT_END_ELLIPSIS,
                 (c == 0 || FullRow()) ? textColor : GetSysColor(COLOR_WINDOWTEXT));
        cellX += columns_[c].width;
      }
    }
  }

 private:
  int Count() const { return static_cast<int>(rows_.size()); }
  bool Valid(int row) const { return row >= 0 && row < Count(); }
  bool FullRow() const { return (extended_ & LVS_EX_FULLROWSELECT) != 0; }
  int HeaderHeight() const { return LineHeight(Font()) + 6; }
  int RowHeight() const { return LineHeight(Font()) + 4; }
  // Counts whole rows only and never answers less than 1, so paging always moves and a tiny window
  // still scrolls. With a line height of 16 the header is 22 and a row 20; a client height of 200
  // gives 178 / 20 = 8.
  int VisibleRows() const {
    RECT client{};
    GetClientRect(window_, &client);
    return std::max(1, static_cast<int>(client.bottom - HeaderHeight()) / RowHeight());
  }

  // The empty text is static because a reference is returned; rows may hold fewer texts than there
  // are columns.
  static const std::u16string& TextOf(const Row& row, int column) {
    static const std::u16string empty;
    return column >= 0 && column < static_cast<int>(row.texts.size()) ? row.texts[static_cast<std::size_t>(column)] : empty;
  }

  int RowAt(int y) const {
    const int header = HeaderHeight();
    // Must come before the division: integer division rounds toward zero, so a y just inside the
    // header would otherwise hit the top row. With header 22, row height 20 and top_ 4, y = 65
    // gives 4 + 43 / 20 = 6.
    if (y < header) return -1;
    const int row = top_ + (y - header) / RowHeight();
    return Valid(row) ? row : -1;
  }

  LRESULT InsertColumn(int at, const LVCOLUMNW* column) {
    if (column == nullptr) return -1;
    Column added;
    if ((column->mask & LVCF_TEXT) != 0 && column->pszText != nullptr) added.title = column->pszText;
    if ((column->mask & LVCF_WIDTH) != 0) added.width = std::max(column->cx, 0);
    // A position out of range is moved to the nearest end, so the returned index can differ from
    // the one asked for.
    const auto index = static_cast<std::size_t>(std::clamp(at, 0, static_cast<int>(columns_.size())));
    columns_.insert(columns_.begin() + static_cast<std::ptrdiff_t>(index), std::move(added));
    for (Row& row : rows_) {
      // Shifts the texts to stay under their own columns. A row too short to reach the new column
      // needs nothing, since TextOf already reads it as empty.
      if (row.texts.size() > index) row.texts.insert(row.texts.begin() + static_cast<std::ptrdiff_t>(index), std::u16string());
    }
    Redraw();
    return static_cast<LRESULT>(index);
  }

  LRESULT InsertRow(const LVITEMW* item) {
    if (item == nullptr || item->iSubItem != 0) return -1;
    Row row;
    // A new row always gets a first text, even an empty one, so the sort below can read texts[0].
    row.texts.emplace_back((item->mask & LVIF_TEXT) != 0 && item->pszText != nullptr ? item->pszText : u"");
    if ((item->mask & LVIF_PARAM) != 0) row.param = item->lParam;
    int at = std::clamp(item->iItem, 0, Count());
    if ((Style() & LVS_SORTASCENDING) != 0) {
      // With LVS_SORTASCENDING the requested position is ignored. Texts compare by UTF-16 unit, so
      // "Z" sorts before "a", and an equal text goes after those already there: "b" into a, b, b,
      // c lands at 3.
      auto place = std::upper_bound(rows_.begin(), rows_.end(), row.texts[0],
                                    [](const std::u16string& text, const Row& other) { return text < TextOf(other, 0); });
      at = static_cast<int>(place - rows_.begin());
    }
    rows_.insert(rows_.begin() + at, std::move(row));
    // Done after the insertion because ChangeState works by index and must clear the same bits on
    // the other rows.
    if ((item->mask & LVIF_STATE) != 0) ChangeState(at, item->state, item->stateMask);
    Redraw();
    return at;
  }

  LRESULT SetRow(const LVITEMW* item) {
    // The negative test matters: iSubItem is cast to an unsigned size below and would become a
    // huge column number.
    if (item == nullptr || !Valid(item->iItem) || item->iSubItem < 0) return FALSE;
    Row& row = rows_[static_cast<std::size_t>(item->iItem)];
    if ((item->mask & LVIF_TEXT) != 0) {
      const auto column = static_cast<std::size_t>(item->iSubItem);
      // Fills the gap with empty texts: setting column 3 of a row with one text leaves four
      // entries, 1 and 2 empty.
      if (row.texts.size() <= column) row.texts.resize(column + 1);
      row.texts[column] = item->pszText != nullptr ? item->pszText : u"";
    }
    // The param belongs to the whole row, so a change aimed at a later column does not touch it.
    if ((item->mask & LVIF_PARAM) != 0 && item->iSubItem == 0) row.param = item->lParam;
    if ((item->mask & LVIF_STATE) != 0) ChangeState(item->iItem, item->state, item->stateMask);
    Redraw();
    return TRUE;
  }

  LRESULT GetRow(LVITEMW* item) const {
    if (item == nullptr || !Valid(item->iItem)) return FALSE;
    const Row& row = rows_[static_cast<std::size_t>(item->iItem)];
    if ((item->mask & LVIF_PARAM) != 0) item->lParam = row.param;
    if ((item->mask & LVIF_STATE) != 0) item->state = row.state & item->stateMask;
    if ((item->mask & LVIF_TEXT) != 0 && item->pszText != nullptr && item->cchTextMax > 0) {
      const std::u16string& text = TextOf(row, item->iSubItem);
      const std::size_t count = std::min(text.size(), static_cast<std::size_t>(item->cchTextMax - 1));
      std::copy_n(text.data(), count, item->pszText);
      item->pszText[count] = 0;
    }
    return TRUE;
  }

  LRESULT DeleteRow(int row) {
    if (!Valid(row)) return FALSE;
    rows_.erase(rows_.begin() + row);
    // Keeps top_ on an existing row, or at 0 once the list is empty.
    top_ = std::clamp(top_, 0, std::max(Count() - 1, 0));
    Redraw();
    return TRUE;
  }

  // The search begins after start, so -1 includes row 0. With both flags a row must have both
  // states; with none the next row is the answer, and -1 means no match.
  LRESULT NextRow(int start, UINT flags) const {
    for (int i = std::max(start + 1, 0); i < Count(); ++i) {
      const UINT state = rows_[static_cast<std::size_t>(i)].state;
      if ((flags & LVNI_FOCUSED) != 0 && (state & LVIS_FOCUSED) == 0) continue;
      if ((flags & LVNI_SELECTED) != 0 && (state & LVIS_SELECTED) == 0) continue;
      return i;
    }
    return -1;
  }

  LRESULT Find(int start, const LVFINDINFOW* info) const {
    if (info == nullptr) return -1;
    for (int i = std::max(start + 1, 0); i < Count(); ++i) {
      const Row& row = rows_[static_cast<std::size_t>(i)];
      // Unlike the flags of NextRow, these are alternatives: a row matches by param or by text.
      // The text must equal the whole first column, case included.
      if ((info->flags & LVFI_PARAM) != 0 && row.param == info->lParam) return i;
      if ((info->flags & LVFI_STRING) != 0 && info->psz != nullptr && TextOf(row, 0) == info->psz) return i;
    }
    return -1;
  }

  // Sets the masked bits of a row's state and tells the parent when they changed. In single
  // selection the focus and the selection each belong to one row: taking one clears it elsewhere.
  void ChangeState(int row, UINT state, UINT mask) {
    mask &= kStateMask;
    // The bits being switched on. When bits are only cleared this is 0, and no other row is
    // touched.
    const UINT taken = state & mask;
    if (taken != 0) {
      for (int i = 0; i < Count(); ++i) {
        if (i != row && (rows_[static_cast<std::size_t>(i)].state & taken) != 0) {
          UpdateState(i, rows_[static_cast<std::size_t>(i)].state & ~taken);
          if (!Alive()) return;
        }
      }
    }
    // Checked only now because the notifications above may have made the parent remove rows.
    if (!Valid(row)) return;
    // With row 2 holding both bits (3), ChangeState(5, 3, 3) first takes row 2 to 0 and then row 5
    // to (0 & ~3) | 3 = 3, so the parent hears of the loss before the gain.
    UpdateState(row, (rows_[static_cast<std::size_t>(row)].state & ~mask) | taken);
  }

  void UpdateState(int row, UINT next) {
    Row& entry = rows_[static_cast<std::size_t>(row)];
    const UINT old = entry.state;
    // An unchanged state sends nothing, so clicking the selected row again does not notify.
    if (old == next) return;
    // Stored before notifying, so a parent that queries the list from its handler sees the new
    // state. The entry is not used after NotifyParent, since the vector may have changed by then.
    entry.state = next;
    Redraw();
    NMLISTVIEW change{};
    change.iItem = row;
    change.uNewState = next;
    change.uOldState = old;
    change.uChanged = LVIF_STATE;
    change.lParam = entry.param;
    NotifyParent(change.hdr, LVN_ITEMCHANGED);
  }

  void SetFocusedRow(int row) {
    ChangeState(row, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    if (Alive()) EnsureVisible(row);
  }

  void Activate(int row) {
    NMITEMACTIVATE activate{};
    activate.iItem = row;
    activate.uNewState = rows_[static_cast<std::size_t>(row)].state;
    // Activating changes no state, so old and new are the same.
    activate.uOldState = activate.uNewState;
    activate.lParam = rows_[static_cast<std::size_t>(row)].param;
    NotifyParent(activate.hdr, LVN_ITEMACTIVATE);
  }

  void Key(UINT key) {
    if (rows_.empty()) return;
    const int focused = static_cast<int>(NextRow(-1, LVNI_FOCUSED));
    int next = focused;
    switch (key) {
      case VK_DOWN: next = focused < 0 ? 0 : std::min(focused + 1, Count() - 1); break;
      case VK_UP: next = focused < 0 ? 0 : std::max(focused - 1, 0); break;
      case VK_HOME: next = 0; break;
      case VK_END: next = Count() - 1; break;
      // Without a focused row, paging down counts from row 0. With focus on 3, 8 visible rows and
      // 10 in all, min(11, 9) gives the last row.
      case VK_NEXT: next = std::min(std::max(focused, 0) + VisibleRows(), Count() - 1); break;
      case VK_PRIOR: next = std::max(focused - VisibleRows(), 0); break;
      case VK_RETURN:
        if (focused >= 0) Activate(focused);
        return;
      default: return;
    }
    // Runs even when the focus does not move: nothing is notified then, but a focused row that was
    // scrolled away comes back into view.
    if (next >= 0) SetFocusedRow(next);
  }

  void ScrollTo(int top) {
    // The last page stays full: 50 rows with 8 visible stop at 42, and a list that fits stays at
    // 0.
    const int limit = std::max(Count() - VisibleRows(), 0);
    const int clamped = std::clamp(top, 0, limit);
    if (clamped == top_) return;
    top_ = clamped;
    Redraw();
  }

  void EnsureVisible(int row) {
    if (!Valid(row)) return;
    if (row < top_) ScrollTo(row);
    // Puts the row at the bottom of the view: row 20 with 8 visible rows gives top 13, showing 13
    // to 20.
    if (row >= top_ + VisibleRows()) ScrollTo(row - VisibleRows() + 1);
  }

  std::vector<Column> columns_;
  std::vector<Row> rows_;
  DWORD extended_ = 0;
  int top_ = 0;  // first shown row
};

}  // namespace

LRESULT ListViewProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return WidgetProc<ListViewWidget>(w, m, wp, lp); }

}  // namespace widgets_internal

// Asks by message because the widget class is local to the unnamed namespace above.
int GetListViewHeaderHeight(HWND listView) {
  return static_cast<int>(SendMessageW(listView, widgets_internal::kWidgetListHeaderHeight, 0, 0));
}
int GetListViewRowHeight(HWND listView) {
  return static_cast<int>(SendMessageW(listView, widgets_internal::kWidgetListRowHeight, 0, 0));
}
int GetListViewTopIndex(HWND listView) {
  return static_cast<int>(SendMessageW(listView, widgets_internal::kWidgetListTopIndex, 0, 0));
}
