// CListView's input side: hit tests, mouse, wheel, scroll-bar messages, keys and selection.
#include <algorithm>
#include <cstdlib>

#include "platform/win/cursor.h"
#include "ui/listview.h"

using namespace ListInput;

namespace {

constexpr int kLineStep = 10;
constexpr int kWheelStep = 30;
constexpr int kArrowRoom = 14;
constexpr int kDragSlop = 4;

bool Inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

}  // namespace

bool CListView::ContentFits() const { return Table.ContentHeight < (Rect.bottom - Rect.top) - kBarThickness; }

// ---- Scrolling ---------------------------------------------------------------------------------

void CListView::HScroll(int code, int position) {
  if (hBar_.Window == nullptr) return;
  const int width = Rect.right - Rect.left;
  int pos = hBar_.Pos;
  switch (code) {
    case kLineUp: pos = std::max(0, pos - kLineStep); break;
    case kLineDown: pos = std::min(Table.ContentWidth, pos + kLineStep); break;
    case kPageUp: pos = std::max(0, pos - width); break;
    case kPageDown: pos = std::min(Table.ContentWidth, pos + width); break;
    case kThumbTrack: pos = position; break;
    default: return;
  }
  hBar_.SetPos(pos);
  RepaintIfVisible();
}

void CListView::VScroll(int code, int step) {
  if (vBar_.Window == nullptr) return;
  if (ContentFits()) {
    vBar_.SetRange(vBar_.Max, vBar_.Max, true);
    return;
  }
  const int height = Rect.bottom - Rect.top;
  const int line = step != 0 ? step : kLineStep;
  int pos = vBar_.Pos;
  switch (code) {
    case kLineUp: pos = std::max(0, pos - line); break;
    case kLineDown: pos = std::min(Table.ContentHeight, pos + line); break;
    case kPageUp: pos = std::max(0, pos - height); break;
    case kPageDown: pos = std::min(Table.ContentHeight, pos + height); break;
    case kThumbTrack: pos = step; break;  // the track position the bar reports
    default: return;
  }
  vBar_.SetPos(pos);
  RepaintIfVisible();
}

void CListView::OnMouseWheel(int delta) {
  if (vBar_.Window == nullptr) return;
  if (ContentFits()) {
    vBar_.SetRange(vBar_.Max, vBar_.Max, true);
    return;
  }
  // Only the sign counts: below 1 scrolls down.
  const int pos = delta < 1 ? std::min(Table.ContentHeight, vBar_.Pos + kWheelStep) : std::max(0, vBar_.Pos - kWheelStep);
  vBar_.SetPos(pos);
  RepaintIfVisible();
}

LRESULT CListView::OnScrollMessage(HWND bar, UINT message, WPARAM wParam) {
  const int code = static_cast<int>(wParam & 0xFFFF);
  const int position = static_cast<int>((wParam >> 16) & 0xFFFF);
  bool scrolled = false;
  if (message == kMessageHScroll && bar != nullptr && bar == hBar_.Window) {
    HScroll(code, position);
    scrolled = true;
  } else if (message == kMessageVScroll && bar != nullptr && bar == vBar_.Window) {
    VScroll(code, code == kThumbTrack ? vBar_.TrackPos() : 0);
    scrolled = true;
  }
  if (scrolled && Container != nullptr) Container->SetFocusedPane(this);
  return 0;
}

// ---- Hit test ----------------------------------------------------------------------------------

bool CListView::HitTest(int x, int y) {
  HitKind = kListHitNone;
  HitRow = -1;
  HitColumn = -1;
  const int h = hBar_.Pos;
  auto shifted = [h](RECT r) {
    r.left -= h;
    r.right -= h;
    return r;
  };
  if (ViewToggleShown && Inside(shifted(viewToggleRect_), x, y)) {
    HitKind = kListHitViewToggle;
    return true;
  }
  if (CloseButtonShown && Inside(shifted(closeRect_), x, y)) {
    HitKind = kListHitClose;
    return true;
  }
  if (y >= Rect.top && y < Rect.top + Table.HeaderHeight) {
    HitKind = kListHitHeader;
    int left = Rect.left - h;
    for (int c = 0; c < Table.ColumnCount; ++c) {
      const ListViewColumn& column = Table.Columns[static_cast<size_t>(c)];
      if (!column.Visible) continue;
      // The title rectangle is kept in content coordinates from the pane's left edge.
      RECT title{left + column.TitleRect.left, Rect.top, left + column.TitleRect.right + kArrowRoom,
                 Rect.top + Table.HeaderHeight};
      if (Inside(title, x, y)) {
        HitColumn = c;
        break;
      }
    }
    return true;
  }
  if (TopPosition < 0) return false;
  int rowY = TopRowY;
  for (int p = TopPosition; p < Table.RowCount; ++p) {
    const int row = Table.Order[static_cast<size_t>(p)];
    if (!DecideRow(row)) continue;
    const int height = Table.Rows[static_cast<size_t>(row)].Height;
    if (rowY <= y && y < rowY + height) {
      HitKind = kListHitRow;
      HitRow = row;
      HitColumn = 0;
      int left = Rect.left - h;
      for (int c = 0; c < Table.ColumnCount; ++c) {
        const ListViewColumn& column = Table.Columns[static_cast<size_t>(c)];
        if (!column.Visible) continue;
        if (left <= x && x < left + column.Width) {
          HitColumn = c;
          break;
        }
        left += column.Width + GridLineWidth;
      }
      return true;
    }
    rowY += height;
  }
  return false;
}

// ---- Mouse -------------------------------------------------------------------------------------

void CListView::OnLButtonDown(int x, int y) {
  pressed_ = false;
  pressX_ = pressY_ = 0;
  pressKind_ = kListHitNone;
  if (!HitTest(x, y)) return;
  pressed_ = true;
  pressX_ = x;
  pressY_ = y;
  pressKind_ = HitKind;
  switch (HitKind) {
    case kListHitViewToggle:
      pressed_ = false;
      OnToggleMapButton();
      break;
    case kListHitClose:
      pressed_ = false;
      OnMapButton();
      break;
    case kListHitHeader: {
      const int column = HitColumn;
      if (column < 0) break;
      if (column < Table.ColumnCount && !Table.Columns[static_cast<size_t>(column)].NotSortable) {
        const int previous = SortedColumn();
        for (ListViewColumn& c : Table.Columns) c.Sorted = false;
        Table.Columns[static_cast<size_t>(column)].Sorted = true;
        if (previous == column) {
          SortDirection = SortDirection == kSortAscending ? kSortDescending : kSortAscending;
        } else {
          SortDirection = kSortNone;
        }
      }
      if (Comparator != nullptr) {
        SortPending = true;
        RepaintIfVisible();
      }
      OnColumnClick(column);
      break;
    }
    case kListHitRow:
      if (HitRow >= 0) {
        const int row = HitRow;
        const int column = HitColumn;
        SelectRow(row);
        OnRowClick(row, column);
      }
      break;
    default: break;
  }
}

void CListView::OnLButtonDblClk(int x, int y) {
  if (!HitTest(x, y)) return;
  if (pressKind_ == kListHitViewToggle) return;
  if (HitKind != kListHitRow || HitRow < 0) return;
  const int row = HitRow;
  const int column = HitColumn;
  SelectRow(row);
  OnRowDoubleClick(row, column);
}

void CListView::OnLButtonUp(int x, int y) {
  if (pressed_ && !IsHeaderDragBeyond(x, y)) HitTest(x, y);
  Capture = false;
  pressed_ = false;
  pressX_ = pressY_ = 0;
  pressKind_ = kListHitNone;
  OnMouseMove(x, y);
}

bool CListView::IsHeaderDragBeyond(int x, int y) const {
  return Capture && pressed_ && pressKind_ == kListHitHeader &&
         (std::abs(x - pressX_) > kDragSlop || std::abs(y - pressY_) > kDragSlop);
}

void CListView::SetCursorTo(const WCHAR* cursor) {
  lastCursor_ = LoadCursorW(nullptr, cursor);
  SetCursor(lastCursor_);
}

void CListView::OnMouseMove(int x, int y) {
  if (IsHeaderDragBeyond(x, y)) {
    SetCursorTo(IDC_SIZEALL);
    return;
  }
  switch (HitKind) {
    case kListHitHeader: {
      if (Comparator == nullptr) return;
      bool hand = false;
      if (HitColumn >= 0 && HitColumn < Table.ColumnCount) {
        const ListViewColumn& column = Table.Columns[static_cast<size_t>(HitColumn)];
        hand = !column.NotSortable;
      }
      SetCursorTo(hand ? IDC_HAND : IDC_ARROW);
      break;
    }
    case kListHitViewToggle:
    case kListHitClose: SetCursorTo(IDC_HAND); break;
    default: SetCursorTo(IDC_ARROW); break;
  }
}

void CListView::OnHeaderDrop(POINT point, const RECT& screen) {
  const int dx = (screen.right - screen.left) / 20;
  const int dy = (screen.bottom - screen.top) / 20;
  const int midX = (screen.left + screen.right) / 2;
  const int midY = (screen.top + screen.bottom) / 2;
  const struct {
    RECT zone;
    int align;
  } zones[] = {
      {{screen.left + dx, screen.top, screen.right - dx, midY - dy}, 3},
      {{screen.left + dx, midY + dy, screen.right - dx, screen.bottom}, 4},
      {{midX + dx, screen.top + dy, screen.right, screen.bottom - dy}, 2},
      {{screen.left, screen.top + dy, midX - dx, screen.bottom - dy}, 1},
  };
  for (const auto& z : zones) {
    if (Inside(z.zone, point.x, point.y)) {
      OnListAlignChanged(z.align);
      return;
    }
  }
}

// ---- Selection ---------------------------------------------------------------------------------

bool CListView::SelectRow(int row) {
  if (!SelectionEnabled || row < 0 || row >= Table.RowCount) return false;
  if (SelectedRow >= 0 && SelectedRow < Table.RowCount) Table.Rows[static_cast<size_t>(SelectedRow)].Selected = false;
  Table.Rows[static_cast<size_t>(row)].Selected = true;
  SelectedRow = row;
  RepaintIfVisible();
  return true;
}

bool CListView::IsRowFullyVisible(int row) {
  if (TopPosition < 0) return false;
  int y = TopRowY;
  for (int p = TopPosition; p < Table.RowCount; ++p) {
    const int r = Table.Order[static_cast<size_t>(p)];
    if (y >= Rect.bottom) return false;
    const bool shown = DecideRow(r);
    if (r == row) {
      if (!shown) return false;
      const int height = Table.Rows[static_cast<size_t>(r)].Height;
      return Rect.top + Table.HeaderHeight <= y && y + height <= Rect.bottom;
    }
    if (shown) y += Table.Rows[static_cast<size_t>(r)].Height;
  }
  return false;
}

void CListView::ScrollRowToTop(int row) {
  int sum = 0;
  for (int p = 0; p < Table.RowCount; ++p) {
    const int r = Table.Order[static_cast<size_t>(p)];
    const bool shown = DecideRow(r);
    if (r == row) {
      if (!shown) return;
      TopPosition = p;
      TopRowY = sum;
      if (vBar_.Window == nullptr) return;
      if (ContentFits()) {
        vBar_.SetRange(vBar_.Max, vBar_.Max, true);
        return;
      }
      vBar_.SetPos(sum);
      RepaintIfVisible();
      return;
    }
    if (shown) sum += Table.Rows[static_cast<size_t>(r)].Height;
  }
}

// ---- Keys --------------------------------------------------------------------------------------

int CListView::TargetForKey(int key) const {
  const auto& order = Table.Order;
  auto notHidden = [this](int row) { return Table.Rows[static_cast<size_t>(row)].State != kRowHidden; };
  if (key == kKeyHome || key == kKeyEnd) {
    if (key == kKeyHome) {
      for (int row : order)
        if (notHidden(row)) return row;
    } else {
      for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (notHidden(*it)) return *it;
    }
    return -1;
  }
  if (SelectedRow < 0) return -1;
  const auto at = std::find(order.begin(), order.end(), SelectedRow);
  if (at == order.end()) return -1;
  if (key == kKeyUp) {
    for (auto it = std::make_reverse_iterator(at); it != order.rend(); ++it)
      if (notHidden(*it)) return *it;
  } else {
    for (auto it = at + 1; it != order.end(); ++it)
      if (notHidden(*it)) return *it;
  }
  return -1;
}

int CListView::PageTarget(bool down) {
  if (TopPosition < 0) return -1;
  int y = TopRowY;
  int last = -1;
  if (down) {
    for (int p = TopPosition; p < Table.RowCount; ++p) {
      const int r = Table.Order[static_cast<size_t>(p)];
      if (!DecideRow(r)) continue;
      last = r;
      if (y >= Rect.bottom) return r;
      y += Table.Rows[static_cast<size_t>(r)].Height;
    }
  } else {
    const int limit = Rect.top - (Rect.bottom - Rect.top);
    for (int p = TopPosition; p >= 0; --p) {
      const int r = Table.Order[static_cast<size_t>(p)];
      if (!DecideRow(r)) continue;
      last = r;
      const int height = Table.Rows[static_cast<size_t>(r)].Height;
      if (y + height < limit) return r;
      y -= height;
    }
  }
  return last;
}

bool CListView::OnKeyDown(int virtualKey, int) {
  int target = -1;
  switch (virtualKey) {
    case kKeyUp:
    case kKeyDown:
    case kKeyHome:
    case kKeyEnd: target = TargetForKey(virtualKey); break;
    case kKeyPrior:
    case kKeyNext:
      target = PageTarget(virtualKey == kKeyNext);
      if (target < 0 || target == SelectedRow) return false;
      break;
    case kKeyReturn: target = SelectedRow; break;
    case kKeyLeft:
    case kKeyRight:
      hBar_.SetPos(virtualKey == kKeyLeft ? std::max(0, hBar_.Pos - kLineStep)
                                          : std::min(Table.ContentWidth, hBar_.Pos + kLineStep));
      RepaintIfVisible();
      return true;
    default: return false;
  }
  if (target < 0 || !SelectRow(target)) return false;
  if (!IsRowFullyVisible(target)) ScrollRowToTop(target);
  OnRowClick(target, 1);
  return true;
}
