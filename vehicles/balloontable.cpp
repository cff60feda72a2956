/*
 * Builds a small table of text and icon cells, lays it out, paints it through GDI and handles its
 * mouse input. Rows go into one flat, row-major cell array, and adding one marks the layout as
 * pending. The next Draw measures the cells, turns the sizes into positions and fixes the box;
 * later draws reuse those numbers. Cell positions stay relative to the content, with box corner,
 * margin and scroll added on use. Columns must be set before the first row, and CreateGdiObjects
 * must run before drawing, which needs its fonts, brush and pen.
 */
#include "vehicles/balloontable.h"

#include <algorithm>
#include <new>

#include "core/uifonts.h"
#include "platform/win/cursor.h"
#include "session/connection.h"
#include "session/idrovikaneventsource.h"

namespace {

const WCHAR kFaceName[] = u"Arial";

// Rounds towards minus infinity, where plain integer division rounds towards zero: 7 gives 3, and
// -3 gives -(4 / 2) = -2 instead of -1.
int FloorHalf(int v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }

std::u16string Copy(const WCHAR* text) { return text != nullptr ? std::u16string(text) : std::u16string(); }

// Restores what a drawing pass selected into a DC.
struct DcState {
  HDC Dc;
  // The fields from here on hold what the select and set calls returned, that is, the DC's
  // previous values.
  HGDIOBJ Brush;
  HGDIOBJ Pen;
  HGDIOBJ Font;
  int BkMode;
  UINT Align;
  COLORREF Colour;

  // DrawTextW expects left and top alignment, and the transparent mode keeps the glyphs'
  // background from painting over the box colour.
  DcState(HDC dc, HBRUSH brush, HPEN pen, HFONT font)
      : Dc(dc),
        Brush(SelectObject(dc, brush)),
        Pen(SelectObject(dc, pen)),
        Font(SelectObject(dc, font)),
        BkMode(SetBkMode(dc, TRANSPARENT)),
        Align(SetTextAlign(dc, TA_LEFT | TA_TOP)),
        Colour(SetTextColor(dc, RGB(0, 0, 0))) {}
  // Takes the table's objects out of the DC again; GDI does not delete a brush, pen or font that
  // is still selected, so Dispose depends on this.
  ~DcState() {
    SetTextColor(Dc, Colour);
    SetTextAlign(Dc, Align);
    SetBkMode(Dc, BkMode);
    SelectObject(Dc, Font);
    SelectObject(Dc, Pen);
    SelectObject(Dc, Brush);
  }
  DcState(const DcState&) = delete;
  DcState& operator=(const DcState&) = delete;
};

}  // namespace

// Overwrites the GDI handles without deleting them, so it may run only while the table holds none,
// as in the constructor.
void BalloonTable::Init() {
  Docked = false;
  Kind = kBalloonEmpty;
  Cells.clear();
  Capacity = 0;
  std::fill(std::begin(ColumnWidths), std::end(ColumnWidths), 0);
  Columns = 0;
  Rows = 0;
  Grid = true;
  NormalFont = HoverFont = nullptr;
  Background = nullptr;
  FramePen = nullptr;
  Box = RECT{0, 0, 0, 0};
  NeedsLayout = false;
  ContentWidth = ContentHeight = 0;
  ScrollX = ScrollY = 0;
  LastDragX = LastDragY = 0;
  Dragging = ButtonDown = false;
  DownX = DownY = 0;
  Host = nullptr;
}

// Replaces the handles without deleting earlier ones, so Dispose has to come between two calls.
// Columns and rows are not touched.
bool BalloonTable::CreateGdiObjects(ScreenLink* host) {
  NormalFont = CreateUiFont(kFaceName, 0, kBalloonFontHeight);
  HoverFont = CreateUiFont(kFaceName, kFontUnderline, kBalloonFontHeight);
  Background = CreateSolidBrush(kBalloonBackground);
  FramePen = CreatePen(PS_SOLID, 1, kBalloonFrame);
  Host = host;
  ScrollX = ScrollY = 0;
  LastDragX = LastDragY = 0;
  Dragging = false;
  DownX = DownY = 0;
  return true;
}

void BalloonTable::Dispose() {
  Clear();
  for (HGDIOBJ object : {static_cast<HGDIOBJ>(NormalFont), static_cast<HGDIOBJ>(HoverFont),
                         static_cast<HGDIOBJ>(Background), static_cast<HGDIOBJ>(FramePen)}) {
    if (object != nullptr) DeleteObject(object);
  }
  // With the handles null, the destructor can run this again after an explicit call without
  // deleting anything twice.
  NormalFont = HoverFont = nullptr;
  Background = nullptr;
  FramePen = nullptr;
  Box = RECT{0, 0, 0, 0};
}

void BalloonTable::Clear() {
  // Swapping with an empty vector gives the memory back, which Cells.clear() would not promise.
  // Texts lent out through BalloonLink are gone after this.
  std::vector<BalloonCell>().swap(Cells);
  Capacity = 0;
  Rows = 0;
  // PlaceRows only ever widens a column, so without this reset the next content would inherit the
  // old widths.
  std::fill(std::begin(ColumnWidths), std::end(ColumnWidths), 0);
  Kind = kBalloonEmpty;
}

// ---- Rows -----------------------------------------------------------------------------------

bool BalloonTable::Grow() {
  try {
    // Makes room for 20 more rows at a time: with 2 columns the array grows from 0 to 40 and then
    // to 80 cells. The spare cells are default ones, so drawing and hit testing stop at Rows *
    // Columns, not at Cells.size().
    Cells.resize(static_cast<size_t>(Capacity + Columns * kBalloonGrowRows));
  } catch (const std::bad_alloc&) {
    return false;  // the old cells stay as they were
  }
  Capacity = static_cast<int>(Cells.size());
  return true;
}

bool BalloonTable::AddRow(const NewBalloonCell* given) {
  // The upper limit is the length of ColumnWidths, which PlaceRows indexes by column.
  if (Columns < 1 || Columns > kBalloonMaxColumns || given == nullptr) return false;
  if (Capacity < Columns * (Rows + 1) && !Grow()) return false;
  // Taken after Grow, because a resize may move the cells and leave an earlier pointer dangling.
  BalloonCell* row = &Cells[static_cast<size_t>(Rows * Columns)];
  ++Rows;
  for (int c = 0; c < Columns; ++c) {
    const NewBalloonCell& from = given[c];
    BalloonCell& cell = row[c];
    cell.Icon = from.Icon;
    cell.Text = Copy(from.Text);
    cell.LinkA = Copy(from.LinkA);
    cell.LinkB = Copy(from.LinkB);
    cell.LinkC = Copy(from.LinkC);
    cell.TextLength = static_cast<int>(cell.Text.size());
    cell.RightSpacing = from.RightSpacing;
    cell.TopSpacing = from.TopSpacing;
    cell.BottomSpacing = from.BottomSpacing;
    cell.Centred = from.Centred;
    cell.Callback = from.Callback;
    cell.CallbackText = Copy(from.CallbackText);
    cell.MaxWidth = from.MaxWidth;
    cell.Hovered = false;
  }
  // No DC is at hand to measure text here, so the work waits for the next Draw.
  NeedsLayout = true;
  return true;
}

void BalloonTable::AddTwoCellRow(const CxImage* icon, const WCHAR* first, const WCHAR* value, const WCHAR* linkA,
                                 const WCHAR* linkB, const WCHAR* linkC, int topSpacing, int bottomSpacing) {
  // The row shape is fixed at two cells, so any other column count would make AddRow read past the
  // array or leave cells out.
  if (Columns != 2 || first == nullptr || first[0] == 0) return;
  NewBalloonCell cells[2];
  cells[0].Icon = icon;
  cells[0].Text = first;
  cells[1].Text = value;
  // The links go to the value cell alone; the first cell never becomes a link. A null value still
  // gives a row, with an empty second cell.
  cells[1].LinkA = linkA;
  cells[1].LinkB = linkB;
  cells[1].LinkC = linkC;
  for (NewBalloonCell& cell : cells) {
    cell.RightSpacing = kBalloonRowSpacing;
    cell.TopSpacing = topSpacing;
    cell.BottomSpacing = bottomSpacing;
  }
  AddRow(cells);
}

namespace {
// The label followed by ":", cut to the label buffer.
std::u16string WithColon(const WCHAR* label) {
  std::u16string text = Copy(label);
  text += u':';
  // Keeps at most 255 characters, colon included: a label of 254 still ends with its colon, while
  // one of 300 is cut to its first 255 characters.
  if (text.size() > kBalloonLabelCapacity - 1) text.resize(kBalloonLabelCapacity - 1);
  return text;
}
}  // namespace

void BalloonTable::AddLabelValueRow(const WCHAR* label, const WCHAR* value, const WCHAR* linkA, const WCHAR* linkB,
                                    const WCHAR* linkC, int topSpacing, int bottomSpacing) {
  AddIconLabelValueRow(nullptr, label, value, linkA, linkB, linkC, topSpacing, bottomSpacing);
}

void BalloonTable::AddIconLabelValueRow(const CxImage* icon, const WCHAR* label, const WCHAR* value,
                                        const WCHAR* linkA, const WCHAR* linkB, const WCHAR* linkC, int topSpacing,
                                        int bottomSpacing) {
  if (label == nullptr || label[0] == 0) return;  // a colon alone is no label
  // A local string is enough, since AddRow copies the text before this method returns.
  const std::u16string text = WithColon(label);
  AddTwoCellRow(icon, text.c_str(), value, linkA, linkB, linkC, topSpacing, bottomSpacing);
}

void BalloonTable::AddTextValueRow(const WCHAR* text, const WCHAR* value, const WCHAR* linkA, const WCHAR* linkB,
                                   const WCHAR* linkC, int topSpacing, int bottomSpacing) {
  AddTwoCellRow(nullptr, text, value, linkA, linkB, linkC, topSpacing, bottomSpacing);
}

void BalloonTable::AddIconTextValueRow(const CxImage* icon, const WCHAR* text, const WCHAR* value,
                                       const WCHAR* linkA, const WCHAR* linkB, const WCHAR* linkC, int topSpacing,
                                       int bottomSpacing) {
  AddTwoCellRow(icon, text, value, linkA, linkB, linkC, topSpacing, bottomSpacing);
}

// ---- Layout ---------------------------------------------------------------------------------

// Each cell's size goes into Right (width) and Bottom (height), its position is zeroed.
void BalloonTable::MeasureCells(HDC dc) {
  for (BalloonCell& cell : Cells) {
    SIZE size{0, 0};
    if (!cell.Text.empty()) GetTextExtentPoint32W(dc, cell.Text.c_str(), cell.TextLength, &size);
    int width = size.cx;
    int height = size.cy;
    // A MaxWidth of 0 means no limit. A limited cell reserves less than its text may need, and
    // DrawCell then ends the text with an ellipsis.
    if (cell.MaxWidth > 0) width = std::min(width, cell.MaxWidth);
    if (cell.Icon != nullptr) {
      // Leaves one pixel around the icon and a small gap before the text: a 16 by 16 icon beside
      // text of 50 by 14 gives a cell of 69 by 18. DrawCell uses the same offset of 3.
      width += cell.Icon->GetWidth() + 3;
      height = std::max(height, cell.Icon->GetHeight() + 2);
    }
    cell.Left = cell.Top = 0;
    cell.Right = width;
    cell.Bottom = height;
  }
}

// Reads the sizes that MeasureCells left in Right and Bottom and overwrites them with edges, so it
// needs a fresh measurement before each run.
void BalloonTable::PlaceRows() {
  ContentWidth = ContentHeight = 0;
  if (Grid) {
    for (int r = 0; r < Rows; ++r) {
      for (int c = 0; c < Columns; ++c) {
        const BalloonCell& cell = Cell(r, c);
        // A column is as wide as its widest cell with spacing and gap: cells of 40 and 55 with a
        // spacing of 15 give 55 + 15 + 4 = 74.
        ColumnWidths[c] = std::max(ColumnWidths[c], cell.RightSpacing + cell.Right + kBalloonCellGap);
      }
    }
    for (int c = 0; c < Columns; ++c) ContentWidth += ColumnWidths[c];
  }
  for (int r = 0; r < Rows; ++r) {
    BalloonCell* row = &Cells[static_cast<size_t>(r * Columns)];
    int rowHeight = 0;
    for (int c = 0; c < Columns; ++c) {
      const BalloonCell& cell = row[c];
      rowHeight = std::max(rowHeight, cell.Bottom + cell.TopSpacing + cell.BottomSpacing);
      if (cell.Icon != nullptr) rowHeight = std::max(rowHeight, cell.Icon->GetHeight());
    }
    int x = 0;
    for (int c = 0; c < Columns; ++c) {
      BalloonCell& cell = row[c];
      const int width = cell.Right;
      const int height = cell.Bottom;
      if (Grid) {
        // Centres within the column without its gap: a cell of 40 in a column of 74 starts (74 - 4
        // - 40) / 2 = 15 pixels in.
        cell.Left = x + (cell.Centred ? (ColumnWidths[c] - kBalloonCellGap - width) / 2 : 0);
        cell.Right = cell.Left + width;
        x += ColumnWidths[c];
      } else {
        cell.Left = x;
        // Without a grid, cells follow one another and the gap belongs to the cell's own
        // rectangle. RightSpacing and Centred have no effect here.
        cell.Right = x + width + kBalloonCellGap;
        x = cell.Right;
      }
      // Centres the cell vertically in what the spacings leave: a cell 14 high in a row of 20
      // without spacing starts 3 pixels down.
      cell.Top = ContentHeight + cell.TopSpacing +
                 FloorHalf(rowHeight - cell.TopSpacing - cell.BottomSpacing - height);
      cell.Bottom = cell.Top + height;
    }
    if (!Grid) ContentWidth = std::max(ContentWidth, x);
    ContentHeight += rowHeight;
  }
  ContentWidth += 2 * kBalloonMargin;
  ContentHeight += 2 * kBalloonMargin;
}

// Moves the box into the view first and cuts it last, so a box smaller than its content arises
// only when shifting is not enough. With a view from 0 to 300, content 320 wide and an anchor at
// 50, the box goes from 58..378 to -22..298, then to 2..322, and is cut to 2..298.
void BalloonTable::PlaceBox(int anchorX, int anchorY, const RECT& view) {
  Box.left = anchorX + 8;
  Box.right = Box.left + ContentWidth;
  if (Docked) {
    Box.top = anchorY - 6;
    Box.bottom = Box.top + ContentHeight;
  } else {
    Box.bottom = anchorY - 9;
    Box.top = Box.bottom - ContentHeight;
  }
  if (Box.top < view.top + 2) {
    const int dy = view.top + 2 - Box.top;
    Box.top += dy;
    Box.bottom += dy;
  }
  if (Box.right > view.right) {
    const int dx = Box.right - (view.right - 2);
    Box.left -= dx;
    Box.right -= dx;
    if (Box.left < view.left) {
      const int back = view.left + 2 - Box.left;
      Box.left += back;
      Box.right += back;
    }
  }
  // The cut changes the box but not ContentWidth or ContentHeight; Drag takes its scroll range
  // from that difference.
  Box.bottom = std::min<int>(Box.bottom, view.bottom - 3);
  Box.right = std::min<int>(Box.right, view.right - 2);
}

// The order is fixed: PlaceRows needs the measured sizes, and PlaceBox needs the content size.
// Scrolling restarts because an old offset may not fit the new content.
void BalloonTable::Layout(HDC dc, int anchorX, int anchorY, const RECT& view) {
  ScrollX = ScrollY = 0;
  LastDragX = LastDragY = 0;
  MeasureCells(dc);
  PlaceRows();
  PlaceBox(anchorX, anchorY, view);
}

// ---- Drawing --------------------------------------------------------------------------------

RECT BalloonTable::Mirror(RECT r) const {
  if (!IsRightToLeftLayout()) return r;
  const int width = r.right - r.left;
  // Reflects the rectangle about the middle of the box: in a box from 100 to 300, 110..150 becomes
  // 250..290.
  r.left = Box.left + Box.right - r.right;
  r.right = r.left + width;
  return r;
}

void BalloonTable::Draw(HDC dc, int anchorX, int anchorY, const RECT& view) {
  if (dc == nullptr || Cells.empty()) return;
  DcState state(dc, Background, FramePen, NormalFont);
  if (NeedsLayout) {
    NeedsLayout = false;
    Layout(dc, anchorX, anchorY, view);
  }
  // The right edge is pinned on each draw, so a docked box follows a resized view without a new
  // layout.
  if (Docked) {
    const int width = Box.right - Box.left;
    Box.right = view.right - 6;
    Box.left = Box.right - width;
  }

  HRGN kept = CreateRectRgn(0, 0, 0, 0);
  // GetClipRgn returns 1 only if the DC has a clip region. Otherwise kept becomes null, and
  // selecting null at the end removes the clip again.
  if (kept != nullptr && GetClipRgn(dc, kept) != 1) {
    DeleteObject(kept);
    kept = nullptr;
  }
  POINT origin{0, 0};
  GetViewportOrgEx(dc, &origin);
  HRGN clip = CreateRectRgn(Box.left, Box.top, Box.right, Box.bottom);
  if (clip != nullptr) {
    // Clip regions are in device coordinates while the box is in logical ones, so the viewport
    // origin has to be added.
    OffsetRgn(clip, origin.x, origin.y);
    SelectClipRgn(dc, clip);
    // SelectClipRgn works on a copy, so the region can go at once.
    DeleteObject(clip);
  }

  FillRect(dc, &Box, Background);
  const bool scrolled = ScrollX < 0 || ScrollY < 0;
  POINT before{0, 0};
  // Shifting the origin scrolls the cells without changing their positions. It is undone before
  // the frame is drawn, so background and frame stay in place.
  if (scrolled) OffsetViewportOrgEx(dc, ScrollX, ScrollY, &before);
  for (int i = 0; i < Rows * Columns; ++i) DrawCell(dc, Cells[static_cast<size_t>(i)], false);
  if (scrolled) SetViewportOrgEx(dc, before.x, before.y, nullptr);

  // Rectangle also fills its inside with the selected brush, which would paint over the cells just
  // drawn.
  HGDIOBJ brush = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
  Rectangle(dc, Box.left, Box.top, Box.right, Box.bottom);
  SelectObject(dc, brush);

  SelectClipRgn(dc, kept);
  if (kept != nullptr) DeleteObject(kept);
}

void BalloonTable::DrawCell(HDC dc, BalloonCell& cell, bool erase) {
  const bool link = cell.IsLink();
  const COLORREF colour = link ? SetTextColor(dc, kBalloonLinkColour) : 0;
  HGDIOBJ font = SelectObject(dc, cell.Hovered ? HoverFont : NormalFont);

  RECT r{cell.Left + Box.left + kBalloonMargin, cell.Top + Box.top + kBalloonMargin,
         cell.Right + Box.left + kBalloonMargin, cell.Bottom + Box.top + kBalloonMargin};
  const bool rtl = IsRightToLeftLayout();
  // DT_VCENTER works only together with DT_SINGLELINE, and DT_NOPREFIX shows an ampersand as it is
  // instead of underlining the next letter.
  UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
  if (rtl) format |= DT_RIGHT | DT_RTLREADING;
  if (cell.MaxWidth > 0) format |= DT_WORD_ELLIPSIS;

  RECT text = r;
  if (cell.Icon != nullptr) {
    RECT icon{r.left + 1, r.top + 1, r.left + 1 + cell.Icon->GetWidth(), r.top + 1 + cell.Icon->GetHeight()};
    icon = Mirror(icon);
    if (erase) FillRect(dc, &icon, Background);
    cell.Icon->Draw(dc, icon.left, icon.top);
    text.left += cell.Icon->GetWidth() + 3;
  }
  text = Mirror(text);
  // A single-cell redraw has no freshly filled box beneath it; without this fill the old underline
  // would remain after hovering ends.
  if (erase) FillRect(dc, &text, Background);
  if (!cell.Text.empty()) DrawTextW(dc, cell.Text.c_str(), cell.TextLength, &text, format);

  SelectObject(dc, font);
  if (link) SetTextColor(dc, colour);
}

// ---- Mouse ----------------------------------------------------------------------------------

RECT BalloonTable::HitRect(const BalloonCell& cell) const {
  const int dx = Box.left + kBalloonMargin + ScrollX;
  const int dy = Box.top + kBalloonMargin + ScrollY;
  return Mirror(RECT{cell.Left + dx, cell.Top + dy, cell.Right + dx, cell.Bottom + dy});
}

namespace {
// Right and bottom edges are excluded, so two cells that touch never both contain a point.
bool Inside(const RECT& r, int x, int y) { return r.left <= x && x < r.right && r.top <= y && y < r.bottom; }
}  // namespace

bool BalloonTable::HitTestLink(int x, int y, BalloonLink* link) const {
  for (int i = 0; i < Rows * Columns; ++i) {
    const BalloonCell& cell = Cells[static_cast<size_t>(i)];
    if (!cell.IsLink() || !Inside(HitRect(cell), x, y)) continue;
    // Hands out pointers into the cell, which are valid until the rows change or are cleared.
    if (link != nullptr) *link = BalloonLink{&cell.Text, &cell.LinkA, &cell.LinkB, &cell.LinkC};
    return true;
  }
  return false;
}

void BalloonTable::Drag(int x, int y, bool repaint) {
  // Zero or more means the content fits; a box of 296 with content of 320 gives -24, so ScrollX
  // may run from -24 to 0.
  const int limitX = (Box.right - Box.left) - ContentWidth;
  const int limitY = (Box.bottom - Box.top) - ContentHeight;
  if (limitX >= 0 && limitY >= 0) return;
  // A zero in either coordinate stands for no previous point, so the first move after a press
  // records its position and scrolls nothing.
  if (LastDragX != 0 && LastDragY != 0 && !NeedsLayout && (x != LastDragX || y != LastDragY)) {
    const int oldX = ScrollX;
    const int oldY = ScrollY;
    // The lower bound is held at 0 or below because one direction may fit while the other does
    // not, and clamp needs its bounds in order.
    ScrollX = std::clamp(ScrollX + x - LastDragX, std::min(limitX, 0), 0);
    ScrollY = std::clamp(ScrollY + y - LastDragY, std::min(limitY, 0), 0);
    if ((ScrollX != oldX || ScrollY != oldY) && repaint && Host != nullptr && Host->EventSource != nullptr) {
      Host->EventSource->InvalidateRect(&Box);
    }
  }
  LastDragX = x;
  LastDragY = y;
}

void BalloonTable::RedrawCell(BalloonCell& cell) {
  IDrovikanEventSource* events = Host != nullptr ? Host->EventSource : nullptr;
  HDC dc = events != nullptr ? events->GetDC() : nullptr;
  if (dc == nullptr) return;
  {
    // The inner block ends the DcState before ReleaseDC, so the DC is restored while it is still
    // held.
    DcState state(dc, Background, FramePen, NormalFont);
    const bool scrolled = ScrollX < 0 || ScrollY < 0;
    POINT before{0, 0};
    if (scrolled) OffsetViewportOrgEx(dc, ScrollX, ScrollY, &before);
    DrawCell(dc, cell, true);
    if (scrolled) SetViewportOrgEx(dc, before.x, before.y, nullptr);
  }
  events->ReleaseDC(dc);
}

void BalloonTable::UpdateHover(int x, int y) {
  for (int i = 0; i < Rows * Columns; ++i) {
    BalloonCell& cell = Cells[static_cast<size_t>(i)];
    if (!cell.IsLink()) continue;
    const bool inside = Inside(HitRect(cell), x, y);
    // Redraws a link only when its hover state changes, not on each mouse move.
    if (inside == cell.Hovered) continue;
    cell.Hovered = inside;
    RedrawCell(cell);
  }
}

bool BalloonTable::OnMouseMove(int x, int y, bool repaint) {
  if (Rows == 0 || !InBox(x, y)) return false;
  if (Dragging) {
    Drag(x, y, repaint);
  } else {
    UpdateHover(x, y);
  }
  return true;
}

bool BalloonTable::OnLButtonDown(int x, int y) {
  DownX = x;
  DownY = y;
  ButtonDown = true;
  Dragging = true;
  LastDragX = LastDragY = 0;
  return true;
}

bool BalloonTable::OnLButtonUp(int x, int y) {
  // Compared before the press point is reset below. After a press at (100, 50), a release at (104,
  // 47) is a click and one at (105, 50) is not.
  const bool click = std::abs(x - DownX) <= kBalloonClickTolerance && std::abs(y - DownY) <= kBalloonClickTolerance;
  Dragging = ButtonDown = false;
  LastDragX = LastDragY = 0;
  DownX = DownY = 0;
  if (click) {
    // This frees the link texts too, so a caller that wants the clicked link must use HitTestLink
    // and its result before this call.
    Clear();
    if (Host != nullptr && Host->EventSource != nullptr) Host->EventSource->InvalidateRect(nullptr);
  }
  return true;
}

void BalloonTable::OnSetCursor(int x, int y) const {
  SetCursor(LoadCursorW(nullptr, HitTestLink(x, y, nullptr) ? IDC_HAND : IDC_ARROW));
}
