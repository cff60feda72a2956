// BalloonTable: the grid of text and icon cells that the map pane shows as a pale yellow box
// next to a point of the map (a vehicle's details, the vehicles, map objects or route-history
// points under the pointer, a line of text, the session-ended notice).
//
// It has no window: the map pane forwards paint, mouse and cursor calls to it while the point
// lies in its box, and it draws straight into the pane's DC. It measures its cells on the first
// draw after rows were added, places its box above the anchor point (or pinned to the view's
// right edge when docked) and keeps it inside the view; content larger than the box is scrolled
// by dragging. Link cells (a non-empty link A) are blue, underlined while hovered, show the hand
// cursor and report their texts through HitTestLink.
//
// Owns: the cells' texts, the two fonts, the brush and the pen. Borrows: the cells' icons (from
// the shared image sets, never freed here), the cells' callbacks, and the host screen link (its
// event source gives device contexts and invalidation).
//
// Thread: UI thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/image/cximage.h"
#include "session/screenlink.h"

inline constexpr int kBalloonMaxColumns = 10;
inline constexpr int kBalloonGrowRows = 20;
inline constexpr int kBalloonMargin = 6;
inline constexpr int kBalloonClickTolerance = 4;
inline constexpr COLORREF kBalloonBackground = 0x00E6FFFF;
inline constexpr COLORREF kBalloonFrame = 0x00323232;
inline constexpr COLORREF kBalloonLinkColour = 0x00FF0000;
inline constexpr int kBalloonFontHeight = 14;
inline constexpr int kBalloonRowSpacing = 15;
// The space after every cell, in both layouts, so that neighbouring texts never run together.
inline constexpr int kBalloonCellGap = 4;
inline constexpr int kBalloonLabelCapacity = 256;

// What a table shows (set by its filler after the rows).
enum BalloonKind : int {
  kBalloonEmpty = 0,
  kBalloonVehicles = 2,
  kBalloonMapObjects = 3,
  kBalloonRouteHistory = 4,
  kBalloonSessionEnded = 5,
  kBalloonText = 6,
};

// A balloon owner that can show one vehicle by its id (a cell's callback).
class IBalloon {
 public:
  virtual ~IBalloon() = default;
  virtual void ShowVehicleByName(const WCHAR* vehicleId, int x, int y, bool repaint) = 0;
};

struct BalloonCell {
  const CxImage* Icon = nullptr;
  std::u16string Text;
  std::u16string LinkA;
  std::u16string LinkB;
  std::u16string LinkC;
  int TextLength = 0;
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  bool Hovered = false;
  int RightSpacing = 0;
  int TopSpacing = 0;
  int BottomSpacing = 0;
  bool Centred = false;
  IBalloon* Callback = nullptr;
  std::u16string CallbackText;
  int MaxWidth = 0;

  bool IsLink() const { return !LinkA.empty(); }
};

// One cell as AddRow takes it; texts are copied (null is empty).
struct NewBalloonCell {
  const CxImage* Icon = nullptr;
  const WCHAR* Text = nullptr;
  const WCHAR* LinkA = nullptr;
  const WCHAR* LinkB = nullptr;
  const WCHAR* LinkC = nullptr;
  int RightSpacing = 0;
  int TopSpacing = 0;
  int BottomSpacing = 0;
  bool Centred = false;
  IBalloon* Callback = nullptr;
  const WCHAR* CallbackText = nullptr;
  int MaxWidth = 0;
};

// The texts of a link cell, borrowed from the table until its next change.
struct BalloonLink {
  const std::u16string* Text = nullptr;
  const std::u16string* LinkA = nullptr;
  const std::u16string* LinkB = nullptr;
  const std::u16string* LinkC = nullptr;
};

class BalloonTable {
 public:
  BalloonTable() { Init(); }
  ~BalloonTable() { Dispose(); }
  BalloonTable(const BalloonTable&) = delete;
  BalloonTable& operator=(const BalloonTable&) = delete;

  // An empty table: no storage, no columns, grid layout, no GDI objects, no host.
  void Init();
  // The fonts, brush and pen; the host whose event source repaints and gives DCs. Resets the
  // drag state. True.
  bool CreateGdiObjects(ScreenLink* host);
  // Clear, then the GDI objects go and the box is zeroed.
  void Dispose();
  // Frees the cells; capacity, rows, column widths and kind become 0. Columns, grid, docked and
  // the GDI objects stay.
  void Clear();

  // Appends one row of Columns cells; false (nothing added) when the storage could not grow.
  bool AddRow(const NewBalloonCell* cells);
  // Two-column rows: the label with ":" (or the text as it stands) and the value with its links.
  // Nothing unless the table has 2 columns and the first text is non-empty.
  void AddLabelValueRow(const WCHAR* label, const WCHAR* value, const WCHAR* linkA = nullptr,
                        const WCHAR* linkB = nullptr, const WCHAR* linkC = nullptr, int topSpacing = 0,
                        int bottomSpacing = 0);
  void AddIconLabelValueRow(const CxImage* icon, const WCHAR* label, const WCHAR* value, const WCHAR* linkA = nullptr,
                            const WCHAR* linkB = nullptr, const WCHAR* linkC = nullptr, int topSpacing = 0,
                            int bottomSpacing = 0);
  void AddTextValueRow(const WCHAR* text, const WCHAR* value, const WCHAR* linkA = nullptr,
                       const WCHAR* linkB = nullptr, const WCHAR* linkC = nullptr, int topSpacing = 0,
                       int bottomSpacing = 0);
  void AddIconTextValueRow(const CxImage* icon, const WCHAR* text, const WCHAR* value, const WCHAR* linkA = nullptr,
                           const WCHAR* linkB = nullptr, const WCHAR* linkC = nullptr, int topSpacing = 0,
                           int bottomSpacing = 0);

  // Measures the cells with the DC's selected font, arranges them and places the box.
  void Layout(HDC dc, int anchorX, int anchorY, const RECT& view);
  // Paints the box and its cells into dc (a pending layout runs first); nothing without a DC or
  // storage. The DC's objects, modes and clip are as before afterwards.
  void Draw(HDC dc, int anchorX, int anchorY, const RECT& view);

  // The link cell under the point (its hit rectangle on screen).
  bool HitTestLink(int x, int y, BalloonLink* link) const;
  // True when the table has rows and the point lies in the box (edges included): drags scroll,
  // other moves update the hover state of link cells.
  bool OnMouseMove(int x, int y, bool repaint);
  bool OnLButtonDown(int x, int y);
  // Ends the drag; a release within 4 px of the press is a click, which clears the table and
  // repaints the whole control. True.
  bool OnLButtonUp(int x, int y);
  void OnSetCursor(int x, int y) const;

  // Whether the point lies in the box, edges included.
  bool InBox(int x, int y) const {
    return x >= Box.left && x <= Box.right && y >= Box.top && y <= Box.bottom;
  }
  bool HasRows() const { return Rows > 0; }
  const BalloonCell& Cell(int row, int column) const { return Cells[static_cast<size_t>(row * Columns + column)]; }
  // A cell's rectangle on screen (offset by the box, the margin and the scroll, mirrored in
  // right-to-left layout).
  RECT HitRect(const BalloonCell& cell) const;

  bool Docked = false;
  int Kind = kBalloonEmpty;
  std::vector<BalloonCell> Cells;
  int Capacity = 0;
  int ColumnWidths[kBalloonMaxColumns] = {};
  int Columns = 0;
  int Rows = 0;
  bool Grid = true;
  HFONT NormalFont = nullptr;
  HFONT HoverFont = nullptr;
  HBRUSH Background = nullptr;
  HPEN FramePen = nullptr;
  RECT Box{0, 0, 0, 0};
  bool NeedsLayout = false;
  int ContentWidth = 0;
  int ContentHeight = 0;
  int ScrollX = 0;
  int ScrollY = 0;
  int LastDragX = 0;
  int LastDragY = 0;
  bool Dragging = false;
  int DownX = 0;
  int DownY = 0;
  bool ButtonDown = false;
  ScreenLink* Host = nullptr;

 private:
  bool Grow();
  void AddTwoCellRow(const CxImage* icon, const WCHAR* first, const WCHAR* value, const WCHAR* linkA,
                     const WCHAR* linkB, const WCHAR* linkC, int topSpacing, int bottomSpacing);
  void MeasureCells(HDC dc);
  void PlaceRows();
  void PlaceBox(int anchorX, int anchorY, const RECT& view);
  void DrawCell(HDC dc, BalloonCell& cell, bool erase);
  void RedrawCell(BalloonCell& cell);
  void Drag(int x, int y, bool repaint);
  void UpdateHover(int x, int y);
  RECT Mirror(RECT r) const;
};
