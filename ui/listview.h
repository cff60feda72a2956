// CListView: the common base of a screen's list panes (the online vehicle list, the route-history
// list, the status bar). A list pane has no window of its own: it is a rectangle of the control
// window, painted into the control's drawing context and fed the control's mouse and key
// messages by its screen. Only its two scroll bars are child windows of the control window; they
// are registered in the scroll-bar registry so that the control routes their messages here.
//
// It draws a table of cells (rows by columns) under a fixed header row: column widths measured
// from titles and texts and stretched to the pane width, alternating row colours, the selected
// row, a two-second highlight of changed cells, owner-drawn cells through the owner, a sort
// arrow, and the close and view-toggle header buttons. It takes presses, releases, double
// clicks, moves, the wheel, scroll-bar messages and keys (Up, Down, Home, End, Page Up, Page
// Down, Enter, Left, Right).
//
// Owns: the table (cells, rows, columns, display order), its brushes, fonts, images and scroll
// bars. Borrows: every text a cell or column points at (the owner keeps them alive until its next
// refill), the parent window and the container. The owner's side is IListViewEvents.
//
// UI thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "core/bmpimg.h"
#include "mappane/rectwnd.h"
#include "platform/gdi/gdi.h"

// Owner interface of a list pane (its second base); slot order fixed.
class IListViewEvents {
 public:
  // Decides an undecided row: true shows it.
  virtual bool IsRowShown(int row) = 0;
  // After a click on a header title (column index; also for an unsortable column).
  virtual void OnColumnClick(int column) = 0;
  // After a click selected a row, or a key moved the selection (column 1).
  virtual void OnRowClick(int row, int column) = 0;
  virtual void OnRowDoubleClick(int row, int column) = 0;
  // When a paint counted a different number of shown rows than the paint before.
  virtual void OnShownRowCountChanged(int count) = 0;
  // The pane must be repainted (client rectangle of the control window).
  virtual void Invalidate(const RECT& rect) = 0;
  virtual bool OnKey(int key, int flags) = 0;
  // The close button was pressed.
  virtual void OnMapButton() = 0;
  // The view-toggle button was pressed.
  virtual void OnToggleMapButton() = 0;
  virtual void OnListAlignChanged(int alignment) = 0;
  // measure: rect arrives empty at the origin and gets the needed size; else paints into rect.
  // False: the cell is not drawn (measured as 10 by the font height).
  virtual bool DrawCell(HDC dc, int parameter, RECT* rect, bool measure) = 0;
  virtual const WCHAR* GetRowText(int row) = 0;

 protected:
  ~IListViewEvents() = default;
};

// Hit kinds of CListView::HitTest.
inline constexpr int kListHitNone = 0;
inline constexpr int kListHitHeader = 1;
inline constexpr int kListHitRow = 2;
inline constexpr int kListHitViewToggle = 3;
inline constexpr int kListHitClose = 4;

// Sort directions of a list.
inline constexpr int kSortNone = 0;
inline constexpr int kSortAscending = 1;
inline constexpr int kSortDescending = 2;

// Row states.
inline constexpr int kRowHidden = 0;
inline constexpr int kRowShown = 1;
inline constexpr int kRowUndecided = 2;

// Key codes, scroll codes and scroll-bar styles the pane takes.
namespace ListInput {
inline constexpr int kKeyReturn = 0x0D;
inline constexpr int kKeyPrior = 0x21;
inline constexpr int kKeyNext = 0x22;
inline constexpr int kKeyEnd = 0x23;
inline constexpr int kKeyHome = 0x24;
inline constexpr int kKeyLeft = 0x25;
inline constexpr int kKeyUp = 0x26;
inline constexpr int kKeyRight = 0x27;
inline constexpr int kKeyDown = 0x28;

inline constexpr UINT kMessageHScroll = 0x0114;
inline constexpr UINT kMessageVScroll = 0x0115;

inline constexpr int kLineUp = 0;  // also line left
inline constexpr int kLineDown = 1;
inline constexpr int kPageUp = 2;
inline constexpr int kPageDown = 3;
inline constexpr int kThumbTrack = 5;
}  // namespace ListInput

struct ListViewColumn {
  bool Visible = true;
  int MinWidth = 0;  // 0 or less: stretchable
  int Width = 0;     // computed
  bool SingleLine = true;
  RECT TitleRect{};             // computed, content coordinates
  const WCHAR* Title = nullptr;  // borrowed; null: no title
  int Column = -1;               // COLUMN id
  bool NotSortable = false;
  bool Sorted = false;
  bool RightAligned = false;
};

struct ListViewRow {
  int State = kRowUndecided;
  bool Remeasure = false;
  bool Selected = false;
  std::uint16_t Height = 0;
  COLORREF TextColor = 0;
};

struct ListViewCell {
  const WCHAR* Text = nullptr;  // borrowed; null: empty
  std::uint16_t TextHeight = 0;
  std::uint16_t Span = 0;   // above 1: drawn 150 px wider, over the next (empty) cell
  double Stamp = 0;         // uptime seconds of the last change; 0 none
  int Parameter = -1;       // owner-draw parameter
  bool OwnerDrawn = false;
  bool Bold = false;
  bool TopAligned = false;
};

struct ListViewTable {
  // Replaces the table: R rows (undecided, unselected) by C columns. False for 0 columns (the
  // table stays empty).
  bool Create(int rows, int columns);
  void Destroy();
  ListViewCell* GetCell(int row, int column);
  const ListViewCell* GetCell(int row, int column) const;
  // An empty text is stored as none. False out of range.
  bool SetCell(int row, int column, const WCHAR* text, int parameter);
  void SetColumnBold(int column, bool bold);
  bool SetCellStamp(int row, int column, double seconds);
  bool SetRowColor(int row, COLORREF color);
  bool HasCells() const { return !Cells.empty(); }

  int ColumnCount = 0;
  std::vector<ListViewCell> Cells;  // row-major
  int RowCount = 0;
  std::vector<ListViewColumn> Columns;
  std::vector<ListViewRow> Rows;
  std::vector<int> Order;  // display position -> row
  int HeaderHeight = 26;
  bool LayoutDirty = false;
  bool RectChanged = false;
  int ContentWidth = 0;
  int ContentHeight = 0;
};

// One scroll bar of a list: its window (registered with the pane) and the state it was given.
struct ListScrollBar {
  HWND Window = nullptr;
  int Min = 0;
  int Max = 0;
  int Page = 0;
  int Pos = 0;
  bool Enabled = true;
  bool Shown = false;
  RECT Rect{};

  // The highest position the bar allows (the last page).
  int MaxPos() const;
  // Stores a position clamped to the bar's range.
  void SetPos(int pos);
  // The range and page; disable: the bar is disabled (SIF_DISABLENOSCROLL with nothing to scroll).
  void SetRange(int max, int page, bool disable);
  // Each change reaches the bar's window too (SetScrollInfo, ShowWindow, MoveWindow).
  void Show(bool show);
  void Move(const RECT& rect);
  // Where the user drags the thumb (the position when not dragging).
  int TrackPos() const;
};

// Compares two row entries (pointers to row indexes) for the list.
class CListView;
using ListCompareProc = int (*)(const int* a, const int* b, CListView* list);

class CListView : public IRectWnd, public IListViewEvents {
 public:
  CListView();
  ~CListView() override;
  CListView(const CListView&) = delete;
  CListView& operator=(const CListView&) = delete;

  // Makes the scroll bars once (registered in the scroll-bar registry). False for no parent or a
  // zero size; the pane stays not created.
  bool Create(HINSTANCE instance, HWND parent, int x, int y, int width, int height, bool visible);
  // Create with the list style of the online and route-history lists; nothing once created.
  void CreateListPane(HWND parent, const RECT& rect);
  // Frees brushes, fonts, images, the table and the scroll bars (unregistered); not created.
  void Release();
  bool IsCreated() const { return created_; }

  void SetBackgroundColor(COLORREF color);
  void SetHeaderColor(COLORREF color);
  void SetOddRowColor(COLORREF color);
  void SetEvenRowColor(COLORREF color);
  void SetGridColor(COLORREF color);
  void SetSelectedRowColor(COLORREF color);
  void SetHighlightColor(COLORREF color);
  void SetFont(const WCHAR* face, int style, int height);
  void SetLargeIcons(bool large);

  // Paints the pane into dc (client coordinates of the control window).
  void Paint(HDC dc);
  // Sort pending; repaint when visible.
  void Resort();
  // Sorts the display order with the comparator now (stable; nothing without a comparator). The
  // paint does this when a sort is pending.
  void SortDisplayOrder();
  void ShowScrollBars(bool show);
  // Measures the columns for a pane of that width without painting (a list that is not shown
  // yet); the pane's first paint lays them out again for its own rectangle.
  void MeasureColumns(int paneWidth);

  // IRectWnd
  void Show(bool visible) override;
  void SetRect(const RECT& rect) override;
  bool OnKeyDown(int virtualKey, int flags) override;

  // Input.
  bool HitTest(int x, int y);
  bool SelectRow(int row);
  bool IsRowFullyVisible(int row);
  void ScrollRowToTop(int row);
  void OnLButtonDown(int x, int y);
  void OnLButtonUp(int x, int y);
  void OnLButtonDblClk(int x, int y);
  void OnMouseMove(int x, int y);
  void OnMouseWheel(int delta);
  LRESULT OnScrollMessage(HWND bar, UINT message, WPARAM wParam);
  void HScroll(int code, int position);
  void VScroll(int code, int step);
  bool IsHeaderDragBeyond(int x, int y) const;
  void OnHeaderDrop(POINT point, const RECT& screen);

  // The sort callback: the pane's comparator, 0 without one.
  static int CompareRows(CListView* list, const int* a, const int* b);

  // Decides an undecided row on the spot (IsRowShown); true when shown.
  bool DecideRow(int row);
  // The first column with the sorted flag, -1 none.
  int SortedColumn() const;

  ListViewTable Table;
  ListCompareProc Comparator = nullptr;
  int SortDirection = kSortNone;
  bool SelectionEnabled = true;
  bool SortPending = true;
  bool CloseButtonShown = true;
  bool ViewToggleShown = true;
  int GridLineWidth = 1;
  int MinRowHeight = 0;
  int SelectedRow = -1;

  int HitKind = kListHitNone;
  int HitRow = -1;
  int HitColumn = -1;
  int TopPosition = -1;
  int TopRowY = 0;

  const ListScrollBar& VerticalBar() const { return vBar_; }
  const ListScrollBar& HorizontalBar() const { return hBar_; }
  COLORREF BackgroundColor() const { return colors_[kBackground]; }
  HCURSOR LastCursor() const { return lastCursor_; }
  bool Pressed() const { return pressed_; }
  int PressKind() const { return pressKind_; }

 protected:
  // The content rectangle of the last paint (the pane less the visible bars).
  RECT ContentRect() const;
  void RepaintIfVisible();

  static constexpr int kLeftMargin = 6;
  static constexpr int kRightMargin = 4;
  static constexpr int kTopMargin = 1;
  static constexpr int kBottomMargin = 1;
  static constexpr int kBarThickness = 16;

 private:
  enum Color { kBackground, kHeader, kOddRow, kEvenRow, kGrid, kSelected, kHighlight, kColorCount };

  void SetColor(Color which, COLORREF color);
  void MakeBrushesAndFonts();
  void CalcLayout(HDC dc, int availableWidth);
  void DrawHeader(HDC dc, const RECT& content, bool measure);
  void MeasureRow(int row, HDC dc);
  void UpdateScrollBars(const RECT& content, HDC dc);
  void PaintRows(HDC dc, const RECT& content);
  void PaintCell(HDC dc, int row, int column, const RECT& cellRect, double now);
  void LoadImages(bool large);
  void ReleaseImages();
  void DestroyBars();
  bool ContentFits() const;
  void SetCursorTo(const WCHAR* cursor);
  int TargetForKey(int key) const;
  int PageTarget(bool down);
  int HScrollPos() const { return hBar_.Pos; }

  HWND parent_ = nullptr;
  ListScrollBar vBar_;
  ListScrollBar hBar_;
  COLORREF colors_[kColorCount];
  HBRUSH brushes_[kColorCount] = {};
  COLORREF headerTextColor_ = 0;
  WCHAR face_[64] = {};
  int fontStyle_ = 0;
  int fontHeight_ = 14;
  HFONT font_ = nullptr;
  HFONT boldFont_ = nullptr;
  BmpImage ascending_;
  BmpImage descending_;
  BmpImage restore_;
  BmpImage maximise_;
  BmpImage close_;
  RECT viewToggleRect_{};
  RECT closeRect_{};
  bool created_ = false;
  bool vBarNeeded_ = false;
  bool hBarNeeded_ = false;
  int lastShownCount_ = 0;
  RECT content_{};
  bool pressed_ = false;
  int pressX_ = 0;
  int pressY_ = 0;
  int pressKind_ = kListHitNone;
  HCURSOR lastCursor_ = nullptr;
};
