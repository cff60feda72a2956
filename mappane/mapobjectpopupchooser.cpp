// The editor popup's icon chooser: every icon of the map-object image list in cells under their
// group headers (optionally one group), a hot cell under the mouse, the chosen cell, and the
// vertical scroll position. The chooser paints into a memory bitmap copied in one step; hover and
// click redraw only the two cells concerned.
#include <algorithm>

#include "mapobjects/mapobjectimagelist.h"
#include "mappane/mapobjectpopup.h"
#include "mappane/maptool.h"
#include "session/idrovikaneventsource.h"

namespace {

constexpr COLORREF kHeaderColour = RGB(0, 102, 153);
constexpr COLORREF kChosenFill = RGB(200, 200, 255);
constexpr COLORREF kHotBorder = RGB(100, 100, 200);
constexpr COLORREF kChosenBorder = RGB(0, 80, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr int kLineStep = 16;
constexpr int kWheelStep = 20;
// Negative so that it cannot collide with the SB_ codes, which start at 0 and share the switch in
// ScrollChooser.
constexpr int kWheelRequest = -1;

MapObjects::MapObjectImageList* Images() { return MapObjects::GetMapObjectImageList(); }

}  // namespace

// An empty filter accepts any index unchecked; otherwise the whole group name must match, case
// included.
bool MapObjectPopup::PassesFilter(std::int32_t entry) const {
  if (filter_.empty()) return true;
  const MapObjects::MapObjectImageList* images = Images();
  return images != nullptr && entry >= 0 && entry < images->Count &&
         std::u16string_view(images->Entries[static_cast<std::size_t>(entry)].GroupName) == filter_;
}

// Reserves one blank cell per matching icon. Entries and positions are filled in by the next
// paint, so until then IconAtPoint finds nothing.
void MapObjectPopup::FilterIconList(const WCHAR* groupName) {
  cells_.clear();
  filter_ = groupName != nullptr ? groupName : u"";
  if (filter_.size() > static_cast<std::size_t>(kPresetCapacity)) filter_.resize(kPresetCapacity);
  std::size_t shown = 0;
  if (const MapObjects::MapObjectImageList* images = Images()) {
    for (std::int32_t i = 0; i < images->Count; ++i) shown += PassesFilter(i) ? 1 : 0;
  }
  cells_.assign(shown, Cell{});
  // The cells are new: a position kept from longer content could lie past all of them.
  scroll_ = 0;
  if (chooser_ != nullptr) InvalidateRect(chooser_, nullptr, TRUE);
}

void MapObjectPopup::InvalidateChooser() {
  if (chooser_ != nullptr) InvalidateRect(chooser_, nullptr, FALSE);
}

// Painting is also the layout pass: it measures the icons, places the cells that hit testing and
// single-cell redraws rely on, and works out the content height for scrolling.
void MapObjectPopup::PaintChooser(HWND window) {
  PAINTSTRUCT paint{};
  HDC target = BeginPaint(window, &paint);
  RECT client{};
  GetClientRect(window, &client);
  HDC dc = target != nullptr ? CreateCompatibleDC(target) : nullptr;
  HBITMAP bitmap = dc != nullptr ? CreateCompatibleBitmap(target, std::max(1, static_cast<int>(client.right)),
                                                          std::max(1, static_cast<int>(client.bottom)))
                                 : nullptr;
  // EndPaint is needed here too, or the window would stay invalid and keep receiving WM_PAINT. The
  // previous layout is kept.
  if (bitmap == nullptr) {
    if (dc != nullptr) DeleteDC(dc);
    EndPaint(window, &paint);
    return;
  }
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  HBRUSH white = CreateSolidBrush(kWhite);
  FillRect(dc, &client, white);
  DeleteObject(white);

  MapObjects::MapObjectImageList* images = Images();
  const std::int32_t count = images != nullptr ? images->Count : 0;
  // The cell size: the largest icon, and 12 pixels around it.
  cellWidth_ = cellHeight_ = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    MapObjects::MapObjectImageEntry& entry = images->Entries[static_cast<std::size_t>(i)];
    if (!entry.EnsureLoaded(1.0)) continue;
    cellWidth_ = std::max(cellWidth_, static_cast<int>(entry.Width));
    cellHeight_ = std::max(cellHeight_, static_cast<int>(entry.Height));
  }
  if (cellWidth_ != 0 && cellHeight_ != 0) {
    cellWidth_ += 12;
    cellHeight_ += 12;
  }

  int x = 0;
  // Starting above the client area by the scroll position puts the stored cells in client
  // coordinates, so mouse points are compared without adding the scroll.
  int y = -scroll_;
  bool rowHasCells = false;
  const WCHAR* lastHeader = u"";
  std::size_t slot = 0;
  HPEN pen = CreatePen(PS_SOLID, 1, kHeaderColour);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldFont = SelectObject(dc, boldFont_);
  SetTextColor(dc, kHeaderColour);
  SetBkMode(dc, TRANSPARENT);
  for (std::int32_t i = 0; i < count; ++i) {
    if (!PassesFilter(i)) continue;
    const WCHAR* group = images->Entries[static_cast<std::size_t>(i)].GroupName;
    // Compares the text, not the pointers. A header appears whenever the group differs from the
    // previous shown icon's, so a group split up in the list gets several headers.
    if (std::u16string_view(group) != lastHeader) {
      // A header starts below a row that already holds cells.
      if (rowHasCells) y += cellHeight_;
      RECT header{9, y + 8, client.right - 8, y + 8};
      // The first call draws nothing but extends header.bottom to the text height; the rule and
      // the first cell row are placed from that value.
      DrawTextW(dc, group, -1, &header, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
      DrawTextW(dc, group, -1, &header, DT_SINGLELINE | DT_NOPREFIX);
      MoveToEx(dc, header.left - 1, header.bottom, nullptr);
      LineTo(dc, client.right - 8, header.bottom);
      x = 8;
      y = header.bottom + 6;
      rowHasCells = false;
      lastHeader = group;
    }
    // The image list may have grown since the cells were counted; surplus icons take up space but
    // are neither stored nor drawn. The cell must be stored before DrawIconCell, which looks its
    // position up.
    if (slot < cells_.size()) {
      cells_[slot] = Cell{i, x, y};
      ++slot;
      DrawIconCell(dc, i);
    }
    rowHasCells = true;
    // Tests whether the next cell's right edge fits. With cells 44 wide and a client width of 200,
    // cells start at 8, 52, 96 and 140; then 140 + 88 = 228 wraps. Clearing rowHasCells stops a
    // following header from skipping another row.
    if (x + 2 * cellWidth_ < client.right) {
      x += cellWidth_;
    } else {
      x = 8;
      y += cellHeight_;
      rowHasCells = false;
    }
  }
  // The pen and the bitmap must be selected out of the DC before they are deleted.
  SelectObject(dc, oldFont);
  SelectObject(dc, oldPen);
  DeleteObject(pen);

  const int bottom = rowHasCells ? y + cellHeight_ : y;
  // Adding scroll_ back cancels the shifted start, so the height does not depend on the position:
  // a bottom at 250 with scroll 100 gives 358, as does 350 with scroll 0.
  contentHeight_ = bottom + scroll_ + 8;
  UpdateChooserBar(client.bottom);
  BitBlt(target, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
  EndPaint(window, &paint);
}

// The chooser's own bar: the content height as its range and the client height as its page while
// the content is taller; else nothing to scroll, and the bar stays shown, disabled.
void MapObjectPopup::UpdateChooserBar(int clientHeight) {
  if (chooser_ == nullptr) return;
  SCROLLINFO bar{sizeof bar, SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, 0, 0, 0, scroll_, 0};
  if (contentHeight_ > clientHeight) {
    bar.nMax = contentHeight_;
    bar.nPage = static_cast<UINT>(clientHeight);
  }
  SetScrollInfo(chooser_, SB_VERT, &bar, TRUE);
}

// Draws at the position stored by the last paint and does nothing for -1 or an icon without a
// cell, so callers may pass either. The hot border outranks the chosen one, while the chosen fill
// remains.
void MapObjectPopup::DrawIconCell(HDC dc, std::int32_t entry) {
  MapObjects::MapObjectImageList* images = Images();
  if (images == nullptr || entry < 0 || entry >= images->Count) return;
  const auto cell = std::find_if(cells_.begin(), cells_.end(), [entry](const Cell& c) { return c.Entry == entry; });
  if (cell == cells_.end()) return;
  const bool chosen = entry == chosen_;
  const COLORREF border = entry == hot_ ? kHotBorder : chosen ? kChosenBorder : kWhite;
  images->DrawMapObject(dc, cell->X + cellWidth_ / 2, cell->Y + cellHeight_ / 2, entry, true,
                        chosen ? kChosenFill : kWhite, cellWidth_, cellHeight_, 1, border, nullptr, 0, 0, nullptr,
                        false, 1.0, true, false, 17);
}

// Draws straight to the window, outside WM_PAINT, so hover and clicks avoid a full layout.
void MapObjectPopup::RedrawIconCell(std::int32_t entry) {
  if (chooser_ == nullptr) return;
  HDC dc = GetDC(chooser_);
  if (dc == nullptr) return;
  DrawIconCell(dc, entry);
  ReleaseDC(chooser_, dc);
}

std::int32_t MapObjectPopup::IconAtPoint(int x, int y) const {
  if (cellWidth_ == 0 || cellHeight_ == 0) return -1;
  for (const Cell& cell : cells_) {
    if (cell.Entry < 0) continue;
    // Right and bottom edges are excluded: a cell at 8 with width 44 covers 8 to 51, and 52
    // belongs to its neighbour.
    if (x >= cell.X && x < cell.X + cellWidth_ && y >= cell.Y && y < cell.Y + cellHeight_) return cell.Entry;
  }
  return -1;
}

void MapObjectPopup::ChooserMouseMove(int x, int y) {
  const std::int32_t hot = IconAtPoint(x, y);
  if (hot == hot_) return;
  const std::int32_t previous = hot_;
  // Must change before the redraws, since DrawIconCell takes the border from hot_; otherwise the
  // old cell would keep its hot border.
  hot_ = hot;
  RedrawIconCell(previous);
  RedrawIconCell(hot_);
  lastHot_ = hot_;
}

void MapObjectPopup::ChooserLeftDown(int x, int y) {
  // Wheel messages go to the window with the focus.
  SetFocus(chooser_);
  // A click outside the cells gives -1 and clears the choice; the add-object tool is still
  // selected below.
  const std::int32_t chosen = IconAtPoint(x, y);
  if (chosen != chosen_) {
    const std::int32_t previous = chosen_;
    chosen_ = chosen;
    RedrawIconCell(previous);
    RedrawIconCell(chosen_);
    lastChosen_ = chosen_;
  }
  SetMapTool(MapTools::MT_ADD_MAP_OBJECT);
}

void MapObjectPopup::SelectIconByName(const WCHAR* path) {
  MapObjects::MapObjectImageList* images = Images();
  if (images == nullptr) return;
  std::int32_t chosen = images->FindOrAdd(path);
  // An icon that cannot be found or added falls back to the first entry.
  if (chosen == -1) chosen = 0;
  if (chosen == lastChosen_) return;
  const std::int32_t previous = chosen_;
  chosen_ = chosen;
  RedrawIconCell(previous);
  RedrawIconCell(chosen_);
  const std::int32_t previousHot = hot_;
  // Clearing the hot cell lets the new choice show its own border even if the mouse was last over
  // it.
  hot_ = -1;
  RedrawIconCell(previousHot);
  lastChosen_ = chosen_;
}

// The amount is the thumb position for SB_THUMBTRACK and the signed wheel movement for
// kWheelRequest; other requests ignore it.
void MapObjectPopup::ScrollChooser(int request, int amount) {
  if (chooser_ == nullptr) return;
  RECT client{};
  GetClientRect(chooser_, &client);
  int position = scroll_;
  switch (request) {
    case SB_LINEUP: position -= kLineStep; break;
    case SB_LINEDOWN: position += kLineStep; break;
    case SB_PAGEUP: position -= client.bottom; break;
    case SB_PAGEDOWN: position += client.bottom; break;
    case SB_THUMBTRACK: {
      // The bar's own track position is whole; the request's word holds only 16 bits of it.
      SCROLLINFO bar{sizeof bar, SIF_TRACKPOS, 0, 0, 0, 0, 0};
      // The low words must agree before the bar's value is used: 70000 arrives as 4464, and 70000
      // & 0xFFFF is 4464, so 70000 is taken. On a mismatch the passed amount is used.
      const bool whole = GetScrollInfo(chooser_, SB_VERT, &bar) && (bar.nTrackPos & 0xFFFF) == (amount & 0xFFFF);
      position = whole ? bar.nTrackPos : amount;
      break;
    }
    case kWheelRequest:
      if (amount == 0) return;
      // The sign alone counts: a negative amount moves down 20 pixels, whatever its size.
      position += amount < 0 ? kWheelStep : -kWheelStep;
      break;
    default: return;
  }
  const int limit = contentHeight_ > client.bottom ? contentHeight_ : 0;
  position = std::clamp(position, 0, limit);
  if (position == scroll_) return;
  scroll_ = position;
  UpdateChooserBar(client.bottom);
  // The cells keep their old coordinates until this repaint lays them out at the new position.
  InvalidateRect(chooser_, nullptr, FALSE);
}
