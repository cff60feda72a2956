/*
 * Stores a table of text or owner-drawn cells, lays it out and paints it, with a header and two
 * scroll bars, inside a parent window. Setters mostly just change state and mark something stale:
 * LayoutDirty, RectChanged, SortPending, or a brush or font reset to null. Paint then settles it
 * in a fixed order: brushes and fonts, sort, layout, scroll bars, rows, header. Table rows keep
 * their place; Order maps display positions to row indexes, and sorting permutes just that.
 * Painting relies on the column widths, row heights and text heights that CalcLayout and
 * MeasureRow left behind.
 */
#include "ui/listview.h"

#include <algorithm>
#include <cstring>

#include "core/hiddenwindow.h"
#include "core/uifonts.h"
#include "platform/win/widgets.h"
#include "platform/win/window.h"
#include "ui/panecolors.h"
#include "ui/scrollbarowners.h"

namespace {

// Extra pixels a cell with Span above 1 may run past its column. MeasureRow and PaintCell must add
// the same amount, or text would wrap differently when drawn than when measured.
constexpr int kSpanExtra = 150;
constexpr double kHighlightSeconds = 2.0;
constexpr COLORREF kButtonFace = 0x00F0F0F0;
constexpr DWORD kChild = 0x40000000;
constexpr DWORD kVisibleStyle = 0x10000000;
const WCHAR kArial[] = u"Arial";

// A scroll bar of the window layer's widget set (a system class, found with any module instance).
HWND MakeBar(HINSTANCE instance, HWND parent, DWORD style, int x, int y, int width, int height) {
  // Without the registered class no bar can be created; the null result is tolerated, since the
  // code using a bar checks Window first.
  if (!RegisterWidgetClasses()) return nullptr;
  return CreateWindowExW(0, kScrollBarClass, nullptr, style, x, y, width, height, parent, nullptr, instance,
                         nullptr);
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

int RectWidth(const RECT& r) { return r.right - r.left; }
int RectHeight(const RECT& r) { return r.bottom - r.top; }

}  // namespace

// ---- Table -------------------------------------------------------------------------------------

bool ListViewTable::Create(int rows, int columns) {
  // The old contents go first, so a refused size leaves an empty table, not the previous one. Zero
  // rows are accepted (a header without rows), zero columns are not.
  Destroy();
  LayoutDirty = true;
  RectChanged = true;
  ContentWidth = 0;
  ContentHeight = 0;
  if (columns <= 0 || rows < 0) return false;
  // Both factors are widened before multiplying, so the cell count is not computed in int.
  Cells.assign(static_cast<size_t>(rows) * static_cast<size_t>(columns), ListViewCell{});
  Rows.assign(static_cast<size_t>(rows), ListViewRow{});
  Columns.assign(static_cast<size_t>(columns), ListViewColumn{});
  Order.resize(static_cast<size_t>(rows));
  // Display order starts as table order: position i shows row i until a sort permutes it.
  for (int i = 0; i < rows; ++i) Order[static_cast<size_t>(i)] = i;
  RowCount = rows;
  ColumnCount = columns;
  return true;
}

void ListViewTable::Destroy() {
  Cells.clear();
  Rows.clear();
  Columns.clear();
  Order.clear();
  RowCount = 0;
  ColumnCount = 0;
}

// Cells are stored row by row: with 5 columns, row 2, column 3 is element 2 * 5 + 3 = 13. Null for
// an index outside the table. The pointer dies with the next Create or Destroy, which replace or
// clear the vector.
ListViewCell* ListViewTable::GetCell(int row, int column) {
  if (Cells.empty() || row < 0 || row >= RowCount || column < 0 || column >= ColumnCount) return nullptr;
  return &Cells[static_cast<size_t>(row) * static_cast<size_t>(ColumnCount) + static_cast<size_t>(column)];
}

const ListViewCell* ListViewTable::GetCell(int row, int column) const {
  return const_cast<ListViewTable*>(this)->GetCell(row, column);
}

// Null and empty text are both stored as null, so measuring and painting need one test for a cell
// without text. Neither the layout nor the row is marked stale here; a caller whose new text needs
// another size has to set LayoutDirty or the row's Remeasure.
bool ListViewTable::SetCell(int row, int column, const WCHAR* text, int parameter) {
  ListViewCell* cell = GetCell(row, column);
  if (cell == nullptr) return false;
  cell->Text = (text != nullptr && text[0] != 0) ? text : nullptr;
  cell->Parameter = parameter;
  return true;
}

void ListViewTable::SetColumnBold(int column, bool bold) {
  for (int r = 0; r < RowCount; ++r) {
    if (ListViewCell* cell = GetCell(r, column)) cell->Bold = bold;
  }
}

// The stamp must be a GetUptimeSeconds reading, the clock PaintRows compares it with. Zero means
// no highlight.
bool ListViewTable::SetCellStamp(int row, int column, double seconds) {
  ListViewCell* cell = GetCell(row, column);
  if (cell == nullptr) return false;
  cell->Stamp = seconds;
  return true;
}

// Color 0 doubles as the ordinary text color: PaintRows turns it white in a selected row and any
// other color light yellow.
bool ListViewTable::SetRowColor(int row, COLORREF color) {
  if (row < 0 || row >= RowCount) return false;
  Rows[static_cast<size_t>(row)].TextColor = color;
  return true;
}

// ---- Scroll-bar state --------------------------------------------------------------------------

int ListScrollBar::MaxPos() const {
  // A position is the first visible unit, so the last one leaves a full page in view: Max 1000
  // with Page 300 gives 701. Without a page the whole range can be reached, and a page larger than
  // the range gives Min.
  if (Page <= 0) return Max;
  return std::max(Min, Max - Page + 1);
}

void ListScrollBar::SetPos(int pos) {
  // Pos is kept even when there is no window, so painting, which reads Pos and not the control,
  // still scrolls.
  Pos = std::clamp(pos, Min, std::max(Min, MaxPos()));
  if (Window == nullptr) return;
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, Pos, 0};
  SetScrollInfo(Window, SB_CTL, &info, TRUE);
}

void ListScrollBar::SetRange(int max, int page, bool disable) {
  Min = 0;
  Max = std::max(0, max);
  Page = std::max(0, page);
  Enabled = !disable;
  // A shrinking range pulls the position back with it: at Pos 600, a new range of 500 with page
  // 300 leaves 201. Otherwise the list would stay scrolled past its end.
  Pos = std::clamp(Pos, Min, std::max(Min, MaxPos()));
  if (Window == nullptr) return;
  // SIF_DISABLENOSCROLL makes Windows gray out a bar that has nothing to scroll; without it the
  // control would be hidden.
  const UINT flags = SIF_RANGE | SIF_PAGE | SIF_POS | (disable ? SIF_DISABLENOSCROLL : 0);
  SCROLLINFO info{sizeof(SCROLLINFO), flags, Min, Max, static_cast<UINT>(Page), Pos, 0};
  SetScrollInfo(Window, SB_CTL, &info, TRUE);
  if ((IsWindowEnabled(Window) != FALSE) != Enabled) EnableWindow(Window, Enabled ? TRUE : FALSE);
}

void ListScrollBar::Show(bool show) {
  Shown = show;
  // The bar's own style: IsWindowVisible is false for every bar while the parent is hidden.
  if (Window == nullptr || ((GetWindowLongPtrW(Window, GWL_STYLE) & kVisibleStyle) != 0) == show) return;
  ShowWindow(Window, show ? SW_SHOW : SW_HIDE);
}

void ListScrollBar::Move(const RECT& rect) {
  // The window is moved only on a real change, which spares a repaint of the bar at each layout.
  if (Window != nullptr && !SameRect(rect, Rect)) {
    MoveWindow(Window, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
  }
  Rect = rect;
}

int ListScrollBar::TrackPos() const {
  // The thumb position during a drag is read from the control because the scroll message itself
  // carries just 16 bits. Without a window, or if the query fails, the settled position is
  // returned.
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, Pos};
  if (Window == nullptr || !GetScrollInfo(Window, SB_CTL, &info)) return Pos;
  return info.nTrackPos;
}

// ---- Life cycle --------------------------------------------------------------------------------

CListView::CListView() {
  // Colors are COLORREF values, 0x00BBGGRR: the selection color 0x00BC7604 is red 04, green 76,
  // blue BC, a strong blue. No GDI object is made here; MakeBrushesAndFonts does that on first
  // use.
  Visible = false;
  colors_[kBackground] = 0x00FFFFFF;
  colors_[kHeader] = 0x00FFFFFF;
  colors_[kOddRow] = 0x00FFFFFF;
  colors_[kEvenRow] = 0x00FFFFFF;
  colors_[kGrid] = PaneColors::ListBorder;
  colors_[kSelected] = 0x00BC7604;
  colors_[kHighlight] = 0x00FFC864;
  std::memcpy(face_, kArial, sizeof(kArial));
}

CListView::~CListView() { Release(); }

bool CListView::Create(HINSTANCE instance, HWND parent, int x, int y, int width, int height, bool visible) {
  if (parent == nullptr || width == 0 || height == 0) return false;
  // A repeated call on a created list takes over the rectangle and returns true; bars and images
  // are left as they are.
  Rect = {x, y, x + width, y + height};
  if (created_) return true;
  LoadImages(true);
  viewToggleRect_ = {};
  closeRect_ = {};
  // `visible` decides only how the bars start out. The Visible member is left to Show.
  const DWORD shown = visible ? kVisibleStyle : 0;
  if (vBar_.Window == nullptr) {
    vBar_.Window = MakeBar(instance, parent, kChild | SBS_VERT | shown, x + width - kBarThickness, y,
                           kBarThickness, height);
    vBar_.Rect = {x + width - kBarThickness, y, x + width, y + height};
    // The registry maps the bar's window to this list, so the entry has to be removed before
    // either goes away; DestroyBars does so. A bar that could not be created is not registered,
    // and Create still succeeds.
    if (vBar_.Window != nullptr) GetListScrollBarRegistry().Add(vBar_.Window, this);
    vBar_.Shown = visible;
  }
  if (hBar_.Window == nullptr) {
    hBar_.Window = MakeBar(instance, parent, kChild | SBS_HORZ | shown, x, y + height - kBarThickness, width,
                           kBarThickness);
    hBar_.Rect = {x, y + height - kBarThickness, x + width, y + height};
    if (hBar_.Window != nullptr) GetListScrollBarRegistry().Add(hBar_.Window, this);
    hBar_.Shown = visible;
  }
  parent_ = parent;
  created_ = true;
  return true;
}

void CListView::CreateListPane(HWND parent, const RECT& rect) {
  if (created_) return;
  // Only the size of `rect` is used; the pane starts at 0,0 and hidden, and SetRect and Show place
  // and reveal it later. A null instance will do because the scroll bar class is a system one.
  if (!Create(nullptr, parent, 0, 0, RectWidth(rect), RectHeight(rect), false)) return;
  SetBackgroundColor(0x00FFFFFF);
  SetOddRowColor(0x00F5EFE6);
  SetEvenRowColor(0x00FFFAFA);
  SetHeaderColor(PaneColors::ListHeader);
  SetGridColor(0x00F0F0F0);
  SetFont(kArial, 0, 14);
  Table.HeaderHeight = 22;
  // The header height enters both the content height and the placement of the titles, so changing
  // it calls for a new layout.
  Table.LayoutDirty = true;
}

void CListView::Release() {
  // Handles are set to null after deletion, so Release can run twice (explicitly and again from
  // the destructor) and a later Create starts afresh.
  for (HBRUSH& brush : brushes_) {
    if (brush != nullptr) DeleteObject(brush);
    brush = nullptr;
  }
  if (font_ != nullptr) DeleteObject(font_);
  if (boldFont_ != nullptr) DeleteObject(boldFont_);
  font_ = boldFont_ = nullptr;
  DestroyBars();
  Table.Destroy();
  ReleaseImages();
  created_ = false;
}

void CListView::DestroyBars() {
  for (ListScrollBar* bar : {&vBar_, &hBar_}) {
    if (bar->Window == nullptr) continue;
    // Unregistered before the window is destroyed, so the registry holds no entry for a dead
    // handle. Resetting the struct afterwards lets Create see a null Window and build a new bar.
    GetListScrollBarRegistry().Remove(bar->Window);
    DestroyWindow(bar->Window);
    *bar = ListScrollBar{};
  }
}

void CListView::LoadImages(bool large) {
  ascending_.Destroy();
  descending_.Destroy();
  ascending_.InitFromResource(1001, true, 0);
  descending_.InitFromResource(1002, true, 0);
  SetLargeIcons(large);
}

void CListView::ReleaseImages() {
  for (BmpImage* image : {&ascending_, &descending_, &restore_, &maximise_, &close_}) image->Destroy();
}

void CListView::SetLargeIcons(bool large) {
  restore_.Destroy();
  maximise_.Destroy();
  close_.Destroy();
  // Two sets of three button images exist, chosen by `large`; the sort arrows have one size and
  // are loaded in LoadImages.
  restore_.InitFromResource(large ? 1008 : 1005, true, 0);
  maximise_.InitFromResource(large ? 1009 : 1006, true, 0);
  close_.InitFromResource(large ? 1010 : 1007, true, 0);
}

// ---- Colours and fonts -------------------------------------------------------------------------

void CListView::SetColor(Color which, COLORREF color) {
  colors_[which] = color;
  // The cached brush still has the old color. Dropping it makes MakeBrushesAndFonts create a new
  // one before the next paint; the caller has to ask for that repaint.
  if (brushes_[which] != nullptr) DeleteObject(brushes_[which]);
  brushes_[which] = nullptr;
}

void CListView::SetBackgroundColor(COLORREF color) { SetColor(kBackground, color); }
void CListView::SetHeaderColor(COLORREF color) { SetColor(kHeader, color); }
void CListView::SetOddRowColor(COLORREF color) { SetColor(kOddRow, color); }
void CListView::SetEvenRowColor(COLORREF color) { SetColor(kEvenRow, color); }
void CListView::SetGridColor(COLORREF color) { SetColor(kGrid, color); }
void CListView::SetSelectedRowColor(COLORREF color) { SetColor(kSelected, color); }
void CListView::SetHighlightColor(COLORREF color) { SetColor(kHighlight, color); }

void CListView::SetFont(const WCHAR* face, int style, int height) {
  if (font_ != nullptr) DeleteObject(font_);
  if (boldFont_ != nullptr) DeleteObject(boldFont_);
  font_ = boldFont_ = nullptr;
  size_t n = 0;
  if (face != nullptr) {
    // At most 63 characters are taken, leaving room for the terminator; longer names are cut. A
    // null face stores an empty name.
    while (n < 63 && face[n] != 0) {
      face_[n] = face[n];
      ++n;
    }
  }
  face_[n] = 0;
  fontStyle_ = style;
  fontHeight_ = height;
  Table.LayoutDirty = true;
}

// Fills in only what is null, so calling it before each paint or measurement costs little. The
// bold font shares the face and height of the normal one and adds the bold flag to its style.
void CListView::MakeBrushesAndFonts() {
  for (int i = 0; i < kColorCount; ++i) {
    if (brushes_[i] == nullptr) brushes_[i] = CreateSolidBrush(colors_[i]);
  }
  if (font_ == nullptr) font_ = CreateUiFont(face_, fontStyle_, fontHeight_);
  if (boldFont_ == nullptr) boldFont_ = CreateUiFont(face_, fontStyle_ | kFontBold, fontHeight_);
}

// ---- Pane state --------------------------------------------------------------------------------

void CListView::Show(bool visible) {
  Visible = visible;
  ShowScrollBars(visible);
}

void CListView::ShowScrollBars(bool show) {
  // The horizontal bar only when the content is wider than the pane: shown otherwise it would
  // cover the last row until the next layout.
  if (vBar_.Window != nullptr) vBar_.Show(show);
  if (hBar_.Window != nullptr) hBar_.Show(show && hBarNeeded_);
}

void CListView::SetRect(const RECT& rect) {
  if (RectWidth(rect) != RectWidth(Rect)) {
    // A new width needs a full layout only if some column both wraps its text and takes a share of
    // the spare width (no MinWidth), since its row heights may then change. For other changes
    // RectChanged is enough: Paint refits the scroll bars and keeps the measured sizes.
    for (const ListViewColumn& column : Table.Columns) {
      if (!column.SingleLine && column.MinWidth <= 0) Table.LayoutDirty = true;
    }
  }
  Table.RectChanged = true;
  Rect = rect;
  RepaintIfVisible();
}

void CListView::RepaintIfVisible() {
  if (Visible) Invalidate(Rect);
}

void CListView::Resort() {
  // Sorting is put off until the next Paint or MeasureColumns, so several requests in a row cost
  // one sort.
  SortPending = true;
  RepaintIfVisible();
}

RECT CListView::ContentRect() const { return content_; }

bool CListView::DecideRow(int row) {
  if (row < 0 || row >= Table.RowCount) return false;
  ListViewRow& r = Table.Rows[static_cast<size_t>(row)];
  // IsRowShown is asked once and its answer kept in the row. When the condition behind it changes,
  // State must go back to kRowUndecided, or the old answer stands.
  if (r.State == kRowUndecided) r.State = IsRowShown(row) ? kRowShown : kRowHidden;
  return r.State == kRowShown;
}

int CListView::SortedColumn() const {
  // With several columns marked Sorted, the leftmost wins; -1 means none is.
  for (int c = 0; c < Table.ColumnCount; ++c) {
    if (Table.Columns[static_cast<size_t>(c)].Sorted) return c;
  }
  return -1;
}

// ---- Sorting -----------------------------------------------------------------------------------

int CListView::CompareRows(CListView* list, const int* a, const int* b) {
  // Without a comparator rows count as equal. Otherwise it must be a strict weak order, as
  // std::stable_sort requires; an inconsistent one makes the sort undefined.
  return list->Comparator != nullptr ? list->Comparator(a, b, list) : 0;
}

void CListView::SortDisplayOrder() {
  if (Comparator == nullptr) return;
  // A stable sort: rows the comparator finds equal keep their display order, so a resort after
  // one row changed moves only that row.
  std::stable_sort(Table.Order.begin(), Table.Order.end(),
                   [this](const int& a, const int& b) { return CompareRows(this, &a, &b) < 0; });
}

// ---- Layout ------------------------------------------------------------------------------------

void CListView::DrawHeader(HDC dc, const RECT& content, bool measure) {
  const int header = Table.HeaderHeight;
  // The measuring pass draws nothing and works from x = 0, unscrolled. It expects CalcLayout to
  // have zeroed the widths, so each column starts from its MinWidth, or from 10 without one, and
  // can shrink from one layout to the next.
  if (measure) {
    int x = 0;
    for (int c = 0; c < Table.ColumnCount; ++c) {
      ListViewColumn& column = Table.Columns[static_cast<size_t>(c)];
      if (column.Width == 0) column.Width = column.MinWidth != 0 ? column.MinWidth : 10;
      column.TitleRect = {x + kLeftMargin, 0, x + column.Width - kRightMargin, header};
      if (column.Title != nullptr && column.Title[0] != 0) {
        RECT extent{0, 0, 0, 0};
        DrawTextW(dc, column.Title, -1, &extent, DT_CALCRECT | DT_NOPREFIX);
        // The 14 extra pixels leave room for the sort arrow: a sortable title 60 wide asks for 74
        // plus margins, and 35 more in the last column.
        int needed = RectWidth(extent) + kLeftMargin + kRightMargin + (column.NotSortable ? 0 : 14);
        needed = std::max(needed, 10);
        if (c == Table.ColumnCount - 1) needed += 35;
        column.Width = std::max(column.Width, needed);
        const int top = (header - RectHeight(extent)) / 2;
        column.TitleRect = {x + kLeftMargin, top, x + kLeftMargin + RectWidth(extent), top + RectHeight(extent)};
      } else {
        // An untitled column falls back to 10 even if it has a MinWidth; MeasureRow raises it to
        // MinWidth again once a shown row is measured.
        column.Width = 10;
      }
      x += column.Width + GridLineWidth;
    }
    return;
  }
  SetTextColor(dc, headerTextColor_);
  RECT band{content.left, content.top, content.right, content.top + header};
  FillRect(dc, &band, brushes_[kHeader]);
  const int h = HScrollPos();
  int x = content.left - h;
  int lastVisible = -1;
  // The last visible column gets no grid line on its right, and it need not be the last column of
  // the table.
  for (int c = 0; c < Table.ColumnCount; ++c) {
    if (Table.Columns[static_cast<size_t>(c)].Visible) lastVisible = c;
  }
  for (int c = 0; c < Table.ColumnCount; ++c) {
    ListViewColumn& column = Table.Columns[static_cast<size_t>(c)];
    if (!column.Visible) continue;
    if (column.Title != nullptr && column.Title[0] != 0) {
      // The width comes from the measured TitleRect, so a layout must have run before the first
      // drawing pass.
      const int width = RectWidth(column.TitleRect);
      RECT title{x + kLeftMargin, content.top + (header - fontHeight_) / 2, x + kLeftMargin + width, 0};
      title.bottom = title.top + header;
      DrawTextW(dc, column.Title, -1, &title, DT_NOPREFIX);
      // Kept where it was drawn, relative to the unscrolled content's left edge (hit tests).
      const int shift = content.left - h;
      // With content.left 100 and a scroll of 30 the shift is 70: a title drawn at 75 is stored as
      // 5 and keeps that value however far the list is scrolled.
      column.TitleRect = {title.left - shift, title.top - content.top, title.right - shift, title.bottom - content.top};
      if (Comparator != nullptr && !column.NotSortable && column.Sorted &&
          (SortDirection == kSortAscending || SortDirection == kSortDescending)) {
        const BmpImage& arrow = SortDirection == kSortAscending ? ascending_ : descending_;
        arrow.DrawTransparent(dc, title.right + 4, title.top + 3);
      }
    }
    if (c != lastVisible) {
      RECT line{x + column.Width, content.top, x + column.Width + GridLineWidth, content.top + header};
      FillRect(dc, &line, brushes_[kGrid]);
    }
    x += column.Width + GridLineWidth;
  }
  if (CloseButtonShown) {
    int w = 0, hgt = 0;
    close_.GetSize(&w, &hgt);
    // The button stays put while the columns scroll. Its rectangle is stored with the scroll
    // offset added, and h is subtracted again for drawing; hit tests must therefore add the offset
    // to the mouse position too.
    closeRect_.right = h + Rect.right - kBarThickness - 3;
    closeRect_.left = closeRect_.right - w;
    closeRect_.top = content.top + 4;
    closeRect_.bottom = closeRect_.top + hgt;
    close_.DrawTransparent(dc, closeRect_.left - h, closeRect_.top);
  }
  if (ViewToggleShown) {
    int w = 0, hgt = 0;
    restore_.GetSize(&w, &hgt);
    // Placed 3 pixels left of the close button, so closeRect_ has to be computed first. The size
    // is that of restore_, whichever of the two images is drawn.
    viewToggleRect_.right = closeRect_.left - 3;
    viewToggleRect_.left = viewToggleRect_.right - w;
    viewToggleRect_.top = content.top + 4;
    viewToggleRect_.bottom = viewToggleRect_.top + hgt;
    const BmpImage& image = ViewState == PaneViewState::Beside ? maximise_ : restore_;
    image.DrawTransparent(dc, viewToggleRect_.left - h, viewToggleRect_.top);
  }
}

// Sets the row's height and each cell's TextHeight, and may widen columns but not narrow them. The
// caller must have selected font_ into the DC, since only bold cells switch fonts here.
void CListView::MeasureRow(int row, HDC dc) {
  ListViewRow& r = Table.Rows[static_cast<size_t>(row)];
  int height = MinRowHeight & 0xFFFF;
  r.Remeasure = false;
  for (int c = 0; c < Table.ColumnCount; ++c) {
    ListViewColumn& column = Table.Columns[static_cast<size_t>(c)];
    ListViewCell* cell = Table.GetCell(row, c);
    // The width is what wrapped text must fit into. A cell with neither text nor owner drawing
    // keeps this rectangle and counts as 10 high.
    RECT rect{0, 0, std::max(column.Width - kLeftMargin - kRightMargin, 10), 10};
    if (cell->OwnerDrawn) {
      rect = {};
      // Owner-drawn cells report their size through the rectangle in measuring mode; if DrawCell
      // declines, one font height by 10 pixels is assumed.
      if (!DrawCell(dc, cell->Parameter, &rect, true)) rect = {0, 0, 10, fontHeight_};
    } else if (cell->Text != nullptr) {
      const int unwidened = rect.right;
      if (cell->Span > 1) rect.right += kSpanExtra;
      HGDIOBJ old = cell->Bold ? SelectObject(dc, boldFont_) : nullptr;
      DrawTextW(dc, cell->Text, -1, &rect,
                DT_CALCRECT | DT_NOPREFIX | (column.SingleLine ? DT_SINGLELINE : DT_WORDBREAK));
      if (old != nullptr) SelectObject(dc, old);
      // The extra span width is taken back so that it affects line breaks but does not widen the
      // column by itself.
      if (cell->Span > 1) rect.right = unwidened;
    }
    // DT_CALCRECT widens the rectangle for a single line, or for a word that is too long to wrap,
    // and the column grows to match. Rows measured earlier were then sized for a narrower column,
    // which is why CalcLayout measures twice.
    column.Width = std::max(column.Width, RectWidth(rect) + kLeftMargin + kRightMargin);
    column.Width = std::max(column.Width, column.MinWidth);
    cell->TextHeight = static_cast<std::uint16_t>(std::clamp(RectHeight(rect), 0, 0xFFFF));
    height = std::max(height, cell->TextHeight + kTopMargin + kBottomMargin);
  }
  r.Height = static_cast<std::uint16_t>(std::min(height, 0xFFFF));
}

void CListView::CalcLayout(HDC dc, int availableWidth) {
  Table.ContentHeight = Table.HeaderHeight;
  for (ListViewColumn& column : Table.Columns) column.Width = 0;
  // Titles are measured in bold because Paint draws them in bold above the rows; the normal font
  // would give widths that are too small.
  HGDIOBJ old = SelectObject(dc, boldFont_);
  DrawHeader(dc, {}, true);
  int headerWidth = 0;
  for (const ListViewColumn& column : Table.Columns) {
    if (column.Visible) headerWidth += column.Width + GridLineWidth;
  }
  SelectObject(dc, font_);
  if (Table.HasCells()) {
    for (int p = 0; p < Table.RowCount; ++p) {
      // First pass: finds the width each column needs. The heights it yields are provisional.
      const int row = Table.Order[static_cast<size_t>(p)];
      if (DecideRow(row)) MeasureRow(row, dc);
    }
    int used = 0;
    int stretchable = 0;
    for (const ListViewColumn& column : Table.Columns) {
      if (!column.Visible) continue;
      used += column.Width + GridLineWidth;
      // Columns with a MinWidth keep their measured width; the others share what is left of the
      // pane.
      if (column.MinWidth <= 0) ++stretchable;
    }
    const int spare = availableWidth - used;
    if (spare > 0 && stretchable > 0) {
      for (ListViewColumn& column : Table.Columns) {
        // Integer division drops the remainder: 100 spare pixels over 3 columns give 33 each and
        // leave 1 unused.
        if (column.Visible && column.MinWidth <= 0) column.Width += spare / stretchable;
      }
    }
    Table.ContentWidth = 0;
    for (const ListViewColumn& column : Table.Columns) {
      if (column.Visible) Table.ContentWidth += column.Width + GridLineWidth;
    }
    for (int p = 0; p < Table.RowCount; ++p) {
      const int row = Table.Order[static_cast<size_t>(p)];
      if (!DecideRow(row)) continue;
      // Second pass: with the final widths wrapped text may need fewer lines, so heights are
      // measured again, and only these are added up.
      MeasureRow(row, dc);
      Table.ContentHeight += Table.Rows[static_cast<size_t>(row)].Height;
    }
    Table.ContentWidth = std::max(Table.ContentWidth, headerWidth);
  } else {
    Table.ContentWidth = headerWidth;
  }
  // The caller's font goes back into the DC, because a font that is still selected must not be
  // deleted later.
  SelectObject(dc, old);
  Table.LayoutDirty = false;
}

void CListView::MeasureColumns(int paneWidth) {
  MakeBrushesAndFonts();
  // A memory DC is enough because text is only measured, so this works before the list has been
  // painted.
  HDC dc = CreateCompatibleDC(nullptr);
  if (dc == nullptr) return;
  if (SortPending) {
    SortDisplayOrder();
    SortPending = false;
  }
  CalcLayout(dc, paneWidth - kBarThickness);
  DeleteDC(dc);
  // CalcLayout has just cleared the flag. It is set again because paneWidth need not match the
  // real pane, so the next Paint must lay out for itself.
  Table.LayoutDirty = true;
}

void CListView::UpdateScrollBars(const RECT& content, HDC dc) {
  if (vBar_.Window != nullptr) {
    // ContentHeight includes the header, so it is compared with the full height of the content
    // area. Shorter content gets an empty range, which also returns the position to 0.
    if (Table.ContentHeight < RectHeight(content)) {
      vBar_.SetRange(0, 0, true);
    } else {
      vBar_.SetRange(Table.ContentHeight, RectHeight(content), false);
    }
    vBar_.Show(Visible && vBarNeeded_);
    vBar_.Move({content.right, content.top, content.right + kBarThickness, content.bottom});
  }
  if (hBar_.Window != nullptr) {
    hBar_.SetRange(Table.ContentWidth, RectWidth(content), false);
    hBar_.Show(Visible && hBarNeeded_);
    hBar_.Move({content.left, content.bottom, content.right, content.bottom + kBarThickness});
  }
  // The square where the two bars meet belongs to neither window and is painted here. A null DC
  // skips it, which PaintRows uses when only the range has changed.
  if (vBarNeeded_ && hBarNeeded_ && dc != nullptr) {
    HBRUSH face = CreateSolidBrush(kButtonFace);
    RECT corner{content.right, content.bottom, content.right + kBarThickness, content.bottom + kBarThickness};
    FillRect(dc, &corner, face);
    DeleteObject(face);
  }
}

// ---- Painting ----------------------------------------------------------------------------------

void CListView::Paint(HDC dc) {
  if (dc == nullptr) return;
  MakeBrushesAndFonts();
  if (SortPending) {
    SortDisplayOrder();
    SortPending = false;
  }
  // LayoutDirty measures everything again; RectChanged alone keeps the measured sizes and refits
  // the bars to the new rectangle.
  const bool relayout = Table.LayoutDirty || Table.RectChanged;
  if (relayout) {
    const int availableWidth = RectWidth(Rect) - kBarThickness;
    const int availableHeight = RectHeight(Rect) - kBarThickness;
    if (Table.LayoutDirty) CalcLayout(dc, availableWidth);
    // The vertical bar is always shown (disabled when there is nothing to scroll).
    vBarNeeded_ = true;
    hBarNeeded_ = availableWidth < Table.ContentWidth;
    (void)availableHeight;
  }
  content_ = Rect;
  if (vBarNeeded_) content_.right -= kBarThickness;
  if (hBarNeeded_) content_.bottom -= kBarThickness;
  if (relayout) {
    // Must run before the clipping below, since the corner between the bars lies outside content_.
    UpdateScrollBars(content_, dc);
    Table.RectChanged = false;
  }

  DcStateGuard state(dc);
  IntersectClipRect(dc, content_.left, content_.top, content_.right, content_.bottom);
  FillRect(dc, &content_, brushes_[kBackground]);
  SelectObject(dc, font_);
  if (!Table.HasCells()) {
    FillRect(dc, &content_, brushes_[kBackground]);
    vBar_.SetRange(0, 0, true);
    DrawHeader(dc, content_, false);
    return;
  }
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, 0);
  PaintRows(dc, content_);
  SetTextColor(dc, 0);
  // The header comes last so that it covers the upper part of a row scrolled halfway beneath it.
  SelectObject(dc, boldFont_);
  DrawHeader(dc, content_, false);
}

void CListView::PaintRows(HDC dc, const RECT& content) {
  TopPosition = -1;
  const double now = GetUptimeSeconds();
  const int headerBottom = content.top + Table.HeaderHeight;
  // Header 22, scroll 30, rows 20 high, content.top 0: y starts at -8. The first row ends at 12,
  // above the header's lower edge, and is skipped; the second spans 12 to 32, is drawn, and gives
  // TopPosition 1 and TopRowY 12.
  int y = headerBottom - vBar_.Pos;
  int shown = 0;
  for (int p = 0; p < Table.RowCount; ++p) {
    const int row = Table.Order[static_cast<size_t>(p)];
    if (!DecideRow(row)) continue;
    ++shown;
    // Rows below the pane are still walked, since each has to be decided and counted; y stays put
    // from here on.
    if (y >= content.bottom) continue;
    ListViewRow& r = Table.Rows[static_cast<size_t>(row)];
    if (r.Remeasure) {
      const int before = r.Height;
      SelectObject(dc, font_);
      MeasureRow(row, dc);
      if (r.Height != before) {
        // Just the difference is applied: a row growing from 20 to 34 adds 14 to the content
        // height, without a full layout. Rows above the visible part are measured too, because
        // their heights shift those below.
        Table.ContentHeight += r.Height - before;
        UpdateScrollBars(content, nullptr);
      }
    }
    if (y + r.Height >= headerBottom) {
      if (TopPosition < 0) {
        TopPosition = p;
        TopRowY = y;
      }
      RECT rowRect{content.left, y, content.right, y + r.Height};
      COLORREF text = r.TextColor;
      if (!r.Selected) {
        // Stripes follow the count of shown rows, not the row index, so hidden or re-sorted rows
        // do not break the alternation.
        FillRect(dc, &rowRect, brushes_[(shown % 2 == 1) ? kOddRow : kEvenRow]);
      } else {
        FillRect(dc, &rowRect, brushes_[kSelected]);
        text = r.TextColor == 0 ? 0x00FFFFFF : 0x0064FFFF;
      }
      SetTextColor(dc, text);
      int lastVisible = -1;
      for (int c = 0; c < Table.ColumnCount; ++c) {
        if (Table.Columns[static_cast<size_t>(c)].Visible) lastVisible = c;
      }
      int x = content.left - HScrollPos();
      for (int c = 0; c < Table.ColumnCount; ++c) {
        const ListViewColumn& column = Table.Columns[static_cast<size_t>(c)];
        if (!column.Visible) continue;
        PaintCell(dc, row, c, {x, y, x + column.Width, y + r.Height}, now);
        // A selected row gets no grid lines, so its color runs unbroken across the columns.
        if (!r.Selected && c != lastVisible) {
          RECT line{x + column.Width, y, x + column.Width + GridLineWidth, y + r.Height};
          FillRect(dc, &line, brushes_[kGrid]);
        }
        x += column.Width + GridLineWidth;
      }
    }
    y += r.Height;
  }
  // Reported after the loop, when the count is complete, and only if it differs from the last
  // paint's.
  if (shown != lastShownCount_) {
    lastShownCount_ = shown;
    OnShownRowCountChanged(shown);
  }
}

void CListView::PaintCell(HDC dc, int row, int column, const RECT& cellRect, double now) {
  ListViewCell* cell = Table.GetCell(row, column);
  const ListViewColumn& col = Table.Columns[static_cast<size_t>(column)];
  const int rowHeight = RectHeight(cellRect);
  if (cell->Stamp > 0) {
    // One monotonic clock stamps and paints: a stamp taken after this paint's reading is fresh.
    const double age = std::max(0.0, now - cell->Stamp);
    // A cell stamped at 10.0 is highlighted at 11.5; at 12.0 the age is 2.0, so the stamp is
    // cleared. Nothing here requests that later paint, so the highlight lasts until one happens.
    // The fill also covers the selection color.
    if (age < kHighlightSeconds) {
      FillRect(dc, &cellRect, brushes_[kHighlight]);
    } else {
      cell->Stamp = 0;
    }
  }
  // Centers the measured text: a 30 pixel row with text 14 high starts it 8 down. TextHeight comes
  // from MeasureRow, so a stale value shifts the text.
  const int offset = cell->TopAligned ? kTopMargin : (rowHeight - cell->TextHeight) / 2;
  if (cell->OwnerDrawn) {
    RECT inner{cellRect.left + kLeftMargin, cellRect.top + offset, cellRect.right - kRightMargin,
               cellRect.top + offset + cell->TextHeight};
    DrawCell(dc, cell->Parameter, &inner, false);
    return;
  }
  if (cell->Text == nullptr) return;
  RECT textRect{cellRect.left + kLeftMargin, cellRect.top + offset, cellRect.right - kRightMargin, cellRect.bottom};
  // Text may run into the next column here. It stays readable because a later cell fills its
  // background only while highlighted.
  if (cell->Span > 1) textRect.right += kSpanExtra;
  HGDIOBJ old = cell->Bold ? SelectObject(dc, boldFont_) : nullptr;
  DrawTextW(dc, cell->Text, -1, &textRect,
            DT_NOPREFIX | (col.SingleLine ? DT_SINGLELINE : DT_WORDBREAK) | (col.RightAligned ? DT_RIGHT : 0));
  if (old != nullptr) SelectObject(dc, old);
}
