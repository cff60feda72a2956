/*
 * Keeps menus in a mutex-guarded table keyed by handle and shows them as popup windows that it
 * draws itself. The building calls look a menu up under the lock and read or edit its items;
 * tracking works on copies of the item lists, one Level per open popup, so the lock is not held
 * while windows open or messages run. TrackPopupMenuEx opens the root popup and gives it the mouse
 * capture, then RunLoop feeds keys and mouse messages to TakeInput, which moves the hot item,
 * opens and closes levels, or ends the loop through Choose or Cancel. One global pointer holds the
 * tracking state and is set only during that call.
 */
#include "platform/win/menu.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/win/cursor.h"
#include "platform/win/lasterror.h"
#include "platform/win/metrics.h"
#include "platform/win/sync.h"
#include "platform/win/window.h"

namespace {

// ---- The menu store -----------------------------------------------------------------------

struct Item {
  UINT type = MFT_STRING;  // MFT_ bits
  UINT state = 0;          // MFS_ bits
  // Cut to 16 bits wherever it is stored, so that it fits the low word of WM_COMMAND; AppendMenuW
  // leaves it 0 for separators and submenu items.
  UINT id = 0;
  // When set, the item opens instead of being chosen, and a lookup by id searches inside the
  // submenu rather than matching this item.
  HMENU submenu = nullptr;
  std::u16string text;
};

// A submenu is a store entry of its own; the parent's item refers to it by handle and does not
// hold the Menu itself.
struct Menu {
  std::vector<Item> items;
  bool attached = false;  // a submenu of another menu
};

struct Store {
  // Not recursive. Functions whose names end in Locked expect the caller to hold it; NewMenu,
  // ItemsOf and the public menu calls take it themselves, so calling those with it held would
  // deadlock.
  std::mutex mutex;
  std::unordered_map<std::uintptr_t, std::unique_ptr<Menu>> menus;
  // Only counts up, so a destroyed menu's handle is not handed out again and a stale one fails the
  // lookup.
  std::uintptr_t next = 0x10000;
};

// The function-local static is built on the first call, so menus can be created even while other
// globals are still being initialised.
Store& S() {
  static Store store;
  return store;
}

Menu* FindLocked(HMENU handle) {
  auto found = S().menus.find(reinterpret_cast<std::uintptr_t>(handle));
  return found == S().menus.end() ? nullptr : found->second.get();
}

// Sets the last error on a miss but still returns the null, which FindItemLocked accepts; callers
// can therefore nest the two calls and test one result.
Menu* FindOrFailLocked(HMENU handle) {
  Menu* menu = FindLocked(handle);
  if (menu == nullptr) SetLastError(ERROR_INVALID_MENU_HANDLE);
  return menu;
}

HMENU NewMenu() {
  std::lock_guard lock(S().mutex);
  const std::uintptr_t handle = S().next++;
  S().menus.emplace(handle, std::make_unique<Menu>());
  return reinterpret_cast<HMENU>(handle);
}

// Destroys a menu and, through recursion, the submenus its items name. The entry leaves the map
// first because the nested calls erase from the same map, while the local pointer keeps the item
// list alive for the loop. A handle that is already gone is skipped.
void DestroyLocked(HMENU handle) {
  auto found = S().menus.find(reinterpret_cast<std::uintptr_t>(handle));
  if (found == S().menus.end()) return;
  std::unique_ptr<Menu> menu = std::move(found->second);
  S().menus.erase(found);
  for (const Item& item : menu->items) {
    if (item.submenu != nullptr) DestroyLocked(item.submenu);
  }
}

bool IsSeparator(const Item& item) { return (item.type & MFT_SEPARATOR) != 0; }
// MFS_GRAYED is two bits in Win32, equal to MF_GRAYED | MF_DISABLED; either one counts as grayed
// here.
bool IsGrayed(const Item& item) { return (item.state & MFS_GRAYED) != 0; }

// The item named by a command id (depth first, submenus included) or a position.
Item* FindItemLocked(Menu* menu, UINT item, bool byPosition) {
  if (menu == nullptr) return nullptr;
  // A position counts separators and submenu items too, and refers to this menu alone, not to its
  // submenus.
  if (byPosition) return item < menu->items.size() ? &menu->items[item] : nullptr;
  for (Item& entry : menu->items) {
    // Separators and submenu items are passed over, so a search for id 0 does not stop at one of
    // them. With duplicate ids the first in depth-first order wins.
    if (entry.submenu == nullptr && !IsSeparator(entry) && entry.id == item) return &entry;
    if (entry.submenu != nullptr) {
      if (Item* inner = FindItemLocked(FindLocked(entry.submenu), item, false)) return inner;
    }
  }
  return nullptr;
}

UINT FlagsOf(const Item& item) {
  // Works because the MF_ and MFS_ constants share their bit values: a grayed (3) and checked (8)
  // item yields 11, before the separator and popup bits are added.
  UINT flags = item.state & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
  if (IsSeparator(item)) flags |= MF_SEPARATOR;
  if (item.submenu != nullptr) flags |= MF_POPUP;
  return flags;
}

// Returns a copy so that the caller can go on without the lock; an unknown handle gives an empty
// list, like a menu without items.
std::vector<Item> ItemsOf(HMENU handle) {
  std::lock_guard lock(S().mutex);
  const Menu* menu = FindLocked(handle);
  return menu == nullptr ? std::vector<Item>{} : menu->items;
}

// True when id is an enabled command reachable through enabled submenus.
bool IsChoosable(HMENU handle, UINT id) {
  for (const Item& item : ItemsOf(handle)) {
    if (IsSeparator(item) || IsGrayed(item)) continue;
    if (item.submenu != nullptr) {
      // ItemsOf has released the lock by now, which the recursion needs as it locks again. A
      // grayed submenu was skipped above, so its commands are out of reach even when they are
      // enabled themselves.
      if (IsChoosable(item.submenu, id)) return true;
    } else if (item.id == id) {
      return true;
    }
  }
  return false;
}

// ---- Tracking -----------------------------------------------------------------------------

constexpr int kFrame = 2;            // border and padding around the items
constexpr int kItemHeight = 22;
constexpr int kSeparatorHeight = 7;
constexpr int kCheckSpace = 24;      // the check mark's column
constexpr int kArrowSpace = 22;      // the submenu arrow's column
constexpr int kMinTextWidth = 60;
constexpr int kScrollArrow = 16;     // a scrolling popup's arrow bands, at its top and bottom
constexpr UINT_PTR kScrollTimer = 1;
constexpr UINT kScrollMs = 60;       // one item a tick while the pointer rests on an arrow
constexpr int kWheelItems = 3;       // items a wheel notch scrolls
const WCHAR* const kPopupClass = u"#MenuPopup";

// One open popup. Its items are a copy taken on opening, so edits to the menu during tracking do
// not disturb hot and rects, which go by index into that copy.
struct Level {
  HMENU menu = nullptr;
  HWND window = nullptr;
  std::vector<Item> items;
  std::vector<RECT> rects;  // the items' places unscrolled, one per item
  // Index into items, -1 for none; it may name a grayed item but not a separator.
  int hot = -1;
  bool rightToLeft = false;
  // A popup taller than the screen is cut to it and scrolls its items between two arrow bands.
  int scroll = 0;     // pixels the items are moved up
  int scrollMax = 0;  // 0: the popup does not scroll
  int height = 0;     // the popup window's height
  int arrowHot = 0;   // -1 / +1 while the pointer rests on the up / down arrow
};

bool Scrolls(const Level& level) { return level.scrollMax > 0; }

// An item's place in the popup's client area.
RECT ShownRect(const Level& level, std::size_t index) {
  RECT box = level.rects[index];
  // Layout places the first item at y 2; at scroll 0 this moves it to 18, right below the upper
  // arrow band, and scrolling by 22 takes it to -4.
  if (Scrolls(level)) OffsetRect(&box, 0, kScrollArrow - level.scroll);
  return box;
}

// The band of the client area that shows items (between the arrows of a scrolling popup).
RECT ItemBand(const Level& level, int width) {
  if (!Scrolls(level)) return RECT{0, 0, width, level.height};
  // For a height of 600 the items show from y 18 to 582.
  return RECT{0, kFrame + kScrollArrow, width, level.height - kFrame - kScrollArrow};
}

// State of a single tracking call, held as a local of TrackPopupMenuEx. levels[0] is the root
// popup and each later level is the submenu opened from the one before it. chosen stays 0 after a
// cancel.
struct Tracker {
  HMENU menu = nullptr;
  HWND owner = nullptr;
  UINT flags = 0;
  bool done = false;
  UINT chosen = 0;
  std::vector<Level> levels;
};

Tracker* g_tracker = nullptr;  // the menu being tracked; UI thread
// RunLoop asks it whenever the message queue has run empty; null leaves the choice to keyboard and
// mouse alone.
MenuChooser g_chooser = nullptr;
void* g_chooserContext = nullptr;

// Layout measures and Paint draws with this one font, so the measured widths hold for the drawn
// text. The negative height asks for a character height of 12 pixels, not a cell height.
HFONT MenuFont() {
  // Lives for the process, like the system's menu font.
  static HFONT font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, u"Tahoma");
  return font;
}

// Declared ahead because the class registration needs its address, while its body uses painting
// and input code defined further down.
LRESULT PopupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

bool EnsurePopupClass() {
  WNDCLASSW info{};
  if (GetClassInfoW(nullptr, kPopupClass, &info)) return true;
  // No background brush is set: Paint fills the whole client area itself.
  info.lpfnWndProc = PopupProc;
  info.lpszClassName = kPopupClass;
  info.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // A class that has come to exist since the check above also counts as success.
  return RegisterClassW(&info) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// Only marks the tracker; RunLoop then ends and TrackPopupMenuEx closes the windows. Handlers can
// thus call it in the middle of their work without a Level vanishing under them. Does nothing when
// no menu is tracked.
void Cancel() {
  if (g_tracker == nullptr) return;
  g_tracker->done = true;
  g_tracker->chosen = 0;
}

// Unlike Cancel this requires a live tracker. An id of 0 reads as a cancel to the caller of
// TrackPopupMenuEx.
void Choose(UINT id) {
  g_tracker->done = true;
  g_tracker->chosen = id;
}

// Finds nothing while a popup is being created or destroyed, since its level joins the list after
// the window exists and leaves it before the window goes; PopupProc has to cope with null.
Level* LevelOfWindow(HWND window) {
  if (g_tracker == nullptr) return nullptr;
  for (Level& level : g_tracker->levels) {
    if (level.window == window) return &level;
  }
  return nullptr;
}

// Measures the items and lays them out; returns the popup's size.
SIZE Layout(Level& level) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, MenuFont());
  int textWidth = kMinTextWidth;
  for (const Item& item : level.items) {
    if (IsSeparator(item) || item.text.empty()) continue;
    SIZE size{};
    GetTextExtentPoint32W(dc, item.text.c_str(), static_cast<int>(item.text.size()), &size);
    textWidth = std::max(textWidth, static_cast<int>(size.cx));
  }
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  // With no text wider than the minimum this gives 4 + 24 + 60 + 22 = 110.
  const int width = kFrame * 2 + kCheckSpace + textWidth + kArrowSpace;
  // Two commands and a separator get the rows 2 to 24, 24 to 46 and 46 to 53, which with the lower
  // border makes a height of 55.
  int y = kFrame;
  level.rects.clear();
  for (const Item& item : level.items) {
    const int height = IsSeparator(item) ? kSeparatorHeight : kItemHeight;
    level.rects.push_back(RECT{kFrame, y, width - kFrame, y + height});
    y += height;
  }
  return SIZE{width, y + kFrame};
}

void DrawCheck(HDC dc, const RECT& box, COLORREF color) {
  HPEN pen = CreatePen(PS_SOLID, 2, color);
  HGDIOBJ old = SelectObject(dc, pen);
  const int cx = (box.left + box.right) / 2;
  const int cy = (box.top + box.bottom) / 2;
  MoveToEx(dc, cx - 5, cy, nullptr);
  LineTo(dc, cx - 2, cy + 3);
  LineTo(dc, cx + 5, cy - 4);
  // A pen must be out of the DC before it is deleted; the other drawing helpers keep the same
  // order.
  SelectObject(dc, old);
  DeleteObject(pen);
}

void DrawArrow(HDC dc, const RECT& box, bool pointsLeft, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  // Polygon outlines with the pen and fills with the brush, so both carry the same colour.
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  const int cx = (box.left + box.right) / 2;
  const int cy = (box.top + box.bottom) / 2;
  const POINT right[] = {{cx - 2, cy - 4}, {cx + 2, cy}, {cx - 2, cy + 4}};
  const POINT left[] = {{cx + 2, cy - 4}, {cx - 2, cy}, {cx + 2, cy + 4}};
  Polygon(dc, pointsLeft ? left : right, 3);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(pen);
  DeleteObject(brush);
}

void FillBox(HDC dc, const RECT& box, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &box, brush);
  DeleteObject(brush);
}

// The up and down arrows of a scrolling popup, greyed at the end they point to.
void DrawScrollArrows(const Level& level, HDC dc, const RECT& client) {
  for (int direction : {-1, 1}) {
    const int top = direction < 0 ? kFrame : level.height - kFrame - kScrollArrow;
    // The upper arrow is live once anything has scrolled out above, the lower one until scroll
    // reaches scrollMax.
    const bool more = direction < 0 ? level.scroll > 0 : level.scroll < level.scrollMax;
    const COLORREF color = more ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT);
    HBRUSH brush = CreateSolidBrush(color);
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    const int cx = (client.left + client.right) / 2;
    const int cy = top + kScrollArrow / 2;
    const POINT up[] = {{cx, cy - 3}, {cx - 5, cy + 2}, {cx + 5, cy + 2}};
    const POINT down[] = {{cx, cy + 3}, {cx - 5, cy - 2}, {cx + 5, cy - 2}};
    Polygon(dc, direction < 0 ? up : down, 3);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
  }
}

void Paint(const Level& level, HDC dc) {
  RECT client{};
  GetClientRect(level.window, &client);
  FillBox(dc, client, GetSysColor(COLOR_BTNFACE));
  HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
  FrameRect(dc, &client, frame);
  DeleteObject(frame);
  HGDIOBJ oldFont = SelectObject(dc, MenuFont());
  SetBkMode(dc, TRANSPARENT);
  // A partly scrolled item would otherwise draw over the arrow bands, so the clip below confines
  // items to their band. The saved state brings back the full area afterwards.
  const int saved = SaveDC(dc);
  const RECT band = ItemBand(level, client.right);
  IntersectClipRect(dc, band.left, band.top, band.right, band.bottom);
  for (std::size_t i = 0; i < level.items.size(); ++i) {
    const Item& item = level.items[i];
    const RECT box = ShownRect(level, i);
    if (box.bottom <= band.top || box.top >= band.bottom) continue;
    if (IsSeparator(item)) {
      const int y = (box.top + box.bottom) / 2;
      FillBox(dc, RECT{box.left + 4, y, box.right - 4, y + 1}, GetSysColor(COLOR_BTNSHADOW));
      continue;
    }
    const bool hot = static_cast<int>(i) == level.hot;
    if (hot) FillBox(dc, box, GetSysColor(COLOR_HIGHLIGHT));
    // Grayed wins over hot: such an item gets the highlight box but keeps its gray text.
    const COLORREF color = IsGrayed(item) ? GetSysColor(COLOR_GRAYTEXT)
                           : hot          ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                          : GetSysColor(COLOR_BTNTEXT);
    SetTextColor(dc, color);
    // Left to right: check, text, arrow; right to left the mirror image.
    RECT check = box;
    RECT arrow = box;
    RECT text = box;
    if (level.rightToLeft) {
      check.left = box.right - kCheckSpace;
      arrow.right = box.left + kArrowSpace;
      text.left = arrow.right;
      text.right = check.left;
    } else {
      check.right = box.left + kCheckSpace;
      arrow.left = box.right - kArrowSpace;
      text.left = check.right;
      text.right = arrow.left;
    }
    DrawTextW(dc, item.text.c_str(), static_cast<int>(item.text.size()), &text,
              DT_SINGLELINE | DT_VCENTER | (level.rightToLeft ? DT_RIGHT | DT_RTLREADING : DT_LEFT));
    if ((item.state & MFS_CHECKED) != 0) DrawCheck(dc, check, color);
    if (item.submenu != nullptr) DrawArrow(dc, arrow, level.rightToLeft, color);
  }
  // Has to come before the arrows, which lie outside the clipped band and would not show.
  RestoreDC(dc, saved);
  if (Scrolls(level)) DrawScrollArrows(level, dc, client);
  SelectObject(dc, oldFont);
}

bool IsRightToLeft(const std::vector<Item>& items, UINT flags) {
  // The first item's flag speaks for the whole menu; an empty menu goes by the tracking flags
  // alone.
  return (flags & TPM_LAYOUTRTL) != 0 || (!items.empty() && (items.front().type & MFT_RIGHTORDER) != 0);
}

// Keeps a popup of that size on the screen: one that would pass the right or the bottom edge
// moves back inside, one past the left or top edge moves right or down.
void KeepOnScreen(int* x, int* y, SIZE size) {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  // The far edges are handled first and the near ones last, so a popup larger than the screen ends
  // up at 0 with its start visible.
  if (*x + size.cx > width) *x = width - size.cx;
  if (*y + size.cy > height) *y = height - size.cy;
  if (*x < 0) *x = 0;
  if (*y < 0) *y = 0;
}

// Opens a popup level at a screen point: it starts at x, or ends there with TPM_RIGHTALIGN
// (centred with TPM_CENTERALIGN); TPM_BOTTOMALIGN ends it at y. A submenu (parent: its parent's
// window rectangle) that does not fit on its side of the parent opens on the other side.
bool OpenLevel(HMENU menu, POINT at, UINT alignFlags, const RECT* parent = nullptr) {
  Level level;
  level.menu = menu;
  // An empty menu still opens, as a bare popup with no rows.
  level.items = ItemsOf(menu);
  // Decided anew for each level, so a submenu can run in another direction than its parent when
  // the tracking flags do not force one.
  level.rightToLeft = IsRightToLeft(level.items, g_tracker->flags);
  SIZE size = Layout(level);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  // Scrolling takes more than 2 * 18 + 22 = 58 pixels of screen, room for both arrow bands and an
  // item; on a lower screen the popup keeps its full height.
  if (size.cy > screenHeight && screenHeight > 2 * (kFrame + kScrollArrow) + kItemHeight) {
    // Cut to the screen: the items scroll in the band between the arrows.
    const int band = screenHeight - 2 * (kFrame + kScrollArrow);
    // 40 commands on a 600 pixel screen: the content is 884 - 4 = 880 and the band 600 - 36 = 564,
    // so scrollMax is 316. At that scroll the last item's bottom, 882 unscrolled, lands at 882 +
    // 16 - 316 = 582, exactly the band's end.
    level.scrollMax = (size.cy - 2 * kFrame) - band;
    size.cy = screenHeight;
  }
  level.height = size.cy;
  int x = at.x;
  int y = at.y;
  if ((alignFlags & TPM_RIGHTALIGN) != 0) x -= size.cx;
  else if ((alignFlags & TPM_CENTERALIGN) != 0) x -= size.cx / 2;
  if ((alignFlags & TPM_BOTTOMALIGN) != 0) y -= size.cy;
  else if ((alignFlags & TPM_VCENTERALIGN) != 0) y -= size.cy / 2;
  if (parent != nullptr) {
    // A 150 wide submenu at x 898 of a parent spanning 700 to 900 would reach 1048 on a 1000 pixel
    // screen, so it opens to the left at 700 + 2 - 150 = 552. The next line turns a submenu that
    // runs off the left edge to the right side; if neither side fits, KeepOnScreen has the last
    // word.
    if (x + size.cx > GetSystemMetrics(SM_CXSCREEN)) x = parent->left + kFrame - size.cx;
    if (x < 0) x = parent->right - kFrame;
  }
  KeepOnScreen(&x, &y, size);
  level.window = CreateWindowExW(0, kPopupClass, u"", WS_POPUP | WS_VISIBLE, x, y, size.cx, size.cy, nullptr, nullptr,
                                 nullptr, nullptr);
  if (level.window == nullptr) return false;
  InvalidateRect(level.window, nullptr, FALSE);
  // From here on LevelOfWindow finds the popup. The vector may reallocate, so a reference to a
  // Level that a caller took earlier must not be used after OpenLevel.
  g_tracker->levels.push_back(std::move(level));
  return true;
}

// Closes from the deepest level up and leaves the first depth levels as they are, so references to
// those stay valid.
void CloseLevelsFrom(std::size_t depth) {
  while (g_tracker->levels.size() > depth) {
    HWND window = g_tracker->levels.back().window;
    // Taken off the list before the window is destroyed, so messages sent during DestroyWindow no
    // longer find the level. For the root this also keeps the capture check in PopupProc from
    // seeing it.
    g_tracker->levels.pop_back();
    DestroyWindow(window);
  }
}

void SetHot(std::size_t depth, int hot) {
  Level& level = g_tracker->levels[depth];
  // Mouse moves come here constantly; an unchanged hot item must not repaint the popup each time.
  if (level.hot == hot) return;
  level.hot = hot;
  InvalidateRect(level.window, nullptr, FALSE);
}

// Opens the submenu of the level's hot item (closing deeper levels first); false when the hot
// item has no enabled submenu.
bool OpenHotSubmenu(std::size_t depth, bool highlightFirst) {
  Level& level = g_tracker->levels[depth];
  if (level.hot < 0) return false;
  const Item item = level.items[static_cast<std::size_t>(level.hot)];
  if (item.submenu == nullptr || IsGrayed(item)) return false;
  // Already open: leaving it alone keeps it from flickering, and keeps its own submenus open,
  // while the pointer moves along the parent item.
  if (g_tracker->levels.size() > depth + 1 && g_tracker->levels[depth + 1].menu == item.submenu) return true;
  CloseLevelsFrom(depth + 1);
  RECT frame{};
  GetWindowRect(level.window, &frame);
  const RECT box = ShownRect(level, static_cast<std::size_t>(level.hot));
  // The popup overlaps its parent by the 2 pixel frame. Its first item lies 2 pixels below its
  // top, so taking kFrame off y puts that item level with the parent's item.
  POINT at{level.rightToLeft ? frame.left + kFrame : frame.right - kFrame, frame.top + box.top - kFrame};
  // The level reference may dangle once this call returns, which is why everything needed from it
  // is passed in and the new popup is fetched afresh below.
  if (!OpenLevel(item.submenu, at, level.rightToLeft ? TPM_RIGHTALIGN : 0, &frame)) return false;
  if (highlightFirst) {
    const Level& opened = g_tracker->levels.back();
    for (std::size_t i = 0; i < opened.items.size(); ++i) {
      if (!IsSeparator(opened.items[i])) {
        SetHot(depth + 1, static_cast<int>(i));
        break;
      }
    }
  }
  return true;
}

// The deepest open level under a screen point and the item there (-1 for none); *arrow -1 or
// +1 when the point is on a scrolling popup's up or down arrow, else 0.
bool HitTest(POINT screen, std::size_t* depth, int* item, int* arrow = nullptr) {
  // Deepest first, since a submenu lies over the edge of its parent and should win where they
  // overlap. When no popup is hit, the outputs keep the caller's values.
  for (std::size_t d = g_tracker->levels.size(); d-- > 0;) {
    const Level& level = g_tracker->levels[d];
    RECT frame{};
    GetWindowRect(level.window, &frame);
    if (!PtInRect(&frame, screen)) continue;
    *depth = d;
    *item = -1;
    if (arrow != nullptr) *arrow = 0;
    const POINT client{screen.x - frame.left, screen.y - frame.top};
    const RECT band = ItemBand(level, frame.right - frame.left);
    if (!PtInRect(&band, client)) {
      // A non-scrolling popup's band is its whole client area, so only the arrow bands and the
      // frame beside them come here.
      if (arrow != nullptr && Scrolls(level)) *arrow = client.y < band.top ? -1 : 1;
      return true;
    }
    for (std::size_t i = 0; i < level.rects.size(); ++i) {
      const RECT box = ShownRect(level, i);
      // A separator leaves the item at -1: the point is inside the popup but on nothing that can
      // be hot.
      if (PtInRect(&box, client) && !IsSeparator(level.items[i])) *item = static_cast<int>(i);
    }
    return true;
  }
  return false;
}

// Scrolls a level by pixels (kept within its range); its open submenus close, as their items
// moved away. False when it was at that end already.
bool ScrollLevel(std::size_t depth, int pixels) {
  Level& level = g_tracker->levels[depth];
  // With scroll 310, a step of 22 and scrollMax 316 the result is 316; the next step changes
  // nothing and returns false. Without scrolling, scrollMax is 0 and so is the result.
  const int scroll = std::clamp(level.scroll + pixels, 0, level.scrollMax);
  if (scroll == level.scroll) return false;
  level.scroll = scroll;
  CloseLevelsFrom(depth + 1);
  InvalidateRect(level.window, nullptr, FALSE);
  return true;
}

// Scrolls a level so that its hot item shows whole.
void ShowHot(std::size_t depth) {
  const Level& level = g_tracker->levels[depth];
  if (!Scrolls(level) || level.hot < 0) return;
  const RECT box = ShownRect(level, static_cast<std::size_t>(level.hot));
  // Only top and bottom are used, so the width does not matter.
  const RECT band = ItemBand(level, 0);
  // An item whose top is 10 above the band scrolls by -10; one whose bottom is 22 below it scrolls
  // by 22.
  if (box.top < band.top) ScrollLevel(depth, box.top - band.top);
  else if (box.bottom > band.bottom) ScrollLevel(depth, box.bottom - band.bottom);
}

// While the pointer rests on an arrow the level scrolls a step a tick (its window's timer).
void SetArrowHot(std::size_t depth, int arrow) {
  Level& level = g_tracker->levels[depth];
  // Setting a running timer again restarts its wait, so a pointer that keeps moving on the arrow
  // would hold the scrolling back; only a change gets past this line.
  if (level.arrowHot == arrow) return;
  level.arrowHot = arrow;
  if (arrow != 0) {
    SetTimer(level.window, kScrollTimer, kScrollMs, nullptr);
  } else {
    KillTimer(level.window, kScrollTimer);
  }
}

void OnScrollTimer(HWND window) {
  if (g_tracker == nullptr) return;
  for (std::size_t d = 0; d < g_tracker->levels.size(); ++d) {
    Level& level = g_tracker->levels[d];
    if (level.window != window) continue;
    // Moves one item height per tick, up or down by the sign of arrowHot. Once the end is reached
    // ScrollLevel returns false and the timer stops; a later mouse move on the arrow starts it
    // again.
    if (level.arrowHot == 0 || !ScrollLevel(d, level.arrowHot * kItemHeight)) SetArrowHot(d, 0);
    return;
  }
}

void OnMouseMove(POINT screen) {
  std::size_t depth = 0;
  int item = -1;
  int arrow = 0;
  // Stops the scroll timers of the levels the pointer is not on, including when it has left the
  // popups altogether.
  for (std::size_t d = 0; d < g_tracker->levels.size(); ++d) {
    if (!HitTest(screen, &depth, &item, &arrow) || depth != d) SetArrowHot(d, 0);
  }
  if (!HitTest(screen, &depth, &item, &arrow)) return;
  SetArrowHot(depth, arrow);
  if (arrow != 0) return;
  SetHot(depth, item);
  // Over a separator or the frame nothing is hot, but an open submenu stays open, so the pointer
  // can cross on its way there.
  if (item < 0) return;
  // A command or a grayed item closes whatever submenu another item had opened.
  if (!OpenHotSubmenu(depth, false)) CloseLevelsFrom(depth + 1);
}

void OnButtonUp(POINT screen) {
  std::size_t depth = 0;
  int index = -1;
  // A release outside the popups or on no item is ignored and tracking goes on.
  if (!HitTest(screen, &depth, &index) || index < 0) return;
  SetHot(depth, index);
  const Item& item = g_tracker->levels[depth].items[static_cast<std::size_t>(index)];
  if (item.submenu != nullptr) {
    OpenHotSubmenu(depth, false);
  } else if (!IsGrayed(item)) {
    Choose(item.id);
  }
}

void MoveHot(Level& level, std::size_t depth, int step) {
  const int count = static_cast<int>(level.items.size());
  int index = level.hot;
  // Bounded by the item count, so a menu of separators alone, or an empty one, ends the search and
  // leaves hot unchanged.
  for (int tries = 0; tries < count; ++tries) {
    // With nothing hot, down starts at the first item and up at the last. Otherwise it wraps:
    // among 5 items, 4 goes to (4 + 1 + 5) % 5 = 0 and 0 goes to (0 - 1 + 5) % 5 = 4. Adding count
    // keeps the left side of % from going negative.
    index = index < 0 ? (step > 0 ? 0 : count - 1) : (index + step + count) % count;
    if (!IsSeparator(level.items[static_cast<std::size_t>(index)])) {
      SetHot(depth, index);
      return;
    }
  }
}

void OnKey(UINT key) {
  // Keys go to the deepest popup. Handlers close only levels below the root, so at least one level
  // exists while the loop runs.
  const std::size_t depth = g_tracker->levels.size() - 1;
  Level& level = g_tracker->levels[depth];
  const UINT openKey = level.rightToLeft ? VK_LEFT : VK_RIGHT;
  const UINT closeKey = level.rightToLeft ? VK_RIGHT : VK_LEFT;
  // Escape on a submenu closes just that one and on the root cancels the menu; the close arrow has
  // no effect on the root.
  if (key == VK_ESCAPE || (key == closeKey && depth > 0)) {
    if (depth == 0) Cancel();
    else CloseLevelsFrom(depth);
  } else if (key == VK_DOWN || key == VK_UP) {
    MoveHot(level, depth, key == VK_DOWN ? 1 : -1);
    ShowHot(depth);
  } else if (key == openKey) {
    OpenHotSubmenu(depth, true);
  } else if (key == VK_RETURN && level.hot >= 0) {
    const Item& item = level.items[static_cast<std::size_t>(level.hot)];
    if (item.submenu != nullptr) OpenHotSubmenu(depth, true);
    else if (!IsGrayed(item)) Choose(item.id);
  }
}

bool IsMouseMessage(UINT message) { return message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK; }
// The range also takes in key releases and WM_CHAR, all of which TakeInput swallows so that no
// window sees typing meant for the menu.
bool IsKeyMessage(UINT message) { return message >= WM_KEYDOWN && message <= WM_SYSKEYUP; }
bool IsButtonDown(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
         message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK;
}

// The menu's share of the input while it is tracked; true when the message was taken.
bool TakeInput(const MSG& message) {
  if (IsKeyMessage(message.message)) {
    if (message.message == WM_KEYDOWN) OnKey(static_cast<UINT>(message.wParam));
    return true;
  }
  if (message.message == WM_MOUSEWHEEL) {
    // The popup under the pointer (in screen coordinates), else the deepest one.
    const POINT screen{GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)};
    // HitTest leaves depth untouched on a miss, which makes the deepest popup the fallback.
    std::size_t depth = g_tracker->levels.size() - 1;
    int item = -1;
    HitTest(screen, &depth, &item);
    const int notches = GET_WHEEL_DELTA_WPARAM(message.wParam) / WHEEL_DELTA;
    // Turning the wheel away from the user gives a positive delta and must move towards the top,
    // hence the minus; one notch is 3 * 22 = 66 pixels.
    if (Scrolls(g_tracker->levels[depth])) ScrollLevel(depth, -notches * kWheelItems * kItemHeight);
    return true;
  }
  if (!IsMouseMessage(message.message)) return false;
  POINT screen{GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)};
  // Unlike the wheel message, these carry coordinates relative to the window they were sent to,
  // while HitTest works on the screen.
  ClientToScreen(message.hwnd, &screen);
  std::size_t depth = 0;
  int item = -1;
  int arrow = 0;
  const bool inside = HitTest(screen, &depth, &item, &arrow);
  if (message.message == WM_MOUSEMOVE) {
    OnMouseMove(screen);
  } else if (IsButtonDown(message.message)) {
    // The press outside is swallowed along with the cancel, so it does not also click what lies
    // under it. Inside, a press on an item does nothing yet; the release chooses.
    if (!inside) Cancel();
    else if (arrow != 0) ScrollLevel(depth, arrow * kItemHeight);
  } else if (message.message == WM_LBUTTONUP ||
             (message.message == WM_RBUTTONUP && (g_tracker->flags & TPM_RIGHTBUTTON) != 0)) {
    OnButtonUp(screen);
  }
  return true;
}

LRESULT PopupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC dc = BeginPaint(window, &paint);
      const Level* level = LevelOfWindow(window);
      // BeginPaint and EndPaint run even without a level, because the update region has to be
      // validated or WM_PAINT would keep coming.
      if (dc != nullptr && level != nullptr) Paint(*level, dc);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_TIMER:
      if (wParam == kScrollTimer) OnScrollTimer(window);
      return 0;
    case WM_CAPTURECHANGED:
      // Something else took the mouse: the menu gives up, as it can no longer see clicks.
      if (g_tracker != nullptr && !g_tracker->done && !g_tracker->levels.empty() &&
          g_tracker->levels.front().window == window) {
        Cancel();
      }
      return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

// Runs the tracking loop until a choice or a cancel.
void RunLoop() {
  while (!g_tracker->done) {
    MSG message{};
    while (!g_tracker->done && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        // PeekMessageW has removed the quit message, so it is posted again for the application's
        // own loop to find.
        PostQuitMessage(static_cast<int>(message.wParam));
        Cancel();
        break;
      }
      // Timers, paints and other messages are not input to the menu and go to their windows, so
      // the rest of the application stays live during tracking.
      if (!TakeInput(message)) DispatchMessageW(&message);
      // A dispatched message may have destroyed the owner, which leaves nobody to receive the
      // command.
      if (!IsWindow(g_tracker->owner)) Cancel();
    }
    if (g_tracker->done) break;
    // Asked only after the queue is drained, and before the wait below, so it sees the popups in
    // their current state.
    if (g_chooser != nullptr) {
      const UINT_PTR choice = g_chooser(g_tracker->menu, g_tracker->levels.front().window, g_chooserContext);
      if (choice != kMenuKeepTracking) {
        const UINT id = static_cast<UINT>(choice);
        // The answer is held to the rules a user is bound by: 0, an unknown id or a grayed command
        // cancels.
        if (id != 0 && IsChoosable(g_tracker->menu, id)) Choose(id);
        else Cancel();
        break;
      }
    }
    // With no handles given it wakes only for messages, so the loop does not spin while the menu
    // is idle.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_ALLINPUT);
  }
}

}  // namespace

// ---- Building -------------------------------------------------------------------------------

HMENU CreatePopupMenu() { return NewMenu(); }
HMENU CreateMenu() { return NewMenu(); }

BOOL DestroyMenu(HMENU menu) {
  std::lock_guard lock(S().mutex);
  if (FindOrFailLocked(menu) == nullptr) return FALSE;
  DestroyLocked(menu);
  // A destroyed submenu leaves its parent's item pointing nowhere; clear such links.
  for (auto& [handle, other] : S().menus) {
    for (Item& item : other->items) {
      if (item.submenu == menu) item.submenu = nullptr;
    }
  }
  return TRUE;
}

BOOL IsMenu(HMENU menu) {
  std::lock_guard lock(S().mutex);
  return FindLocked(menu) != nullptr ? TRUE : FALSE;
}

BOOL AppendMenuW(HMENU handle, UINT flags, UINT_PTR idOrSubmenu, LPCWSTR text) {
  std::lock_guard lock(S().mutex);
  Menu* menu = FindOrFailLocked(handle);
  if (menu == nullptr) return FALSE;
  Item item;
  // A separator ignores the text, the id and the other flags.
  if ((flags & MF_SEPARATOR) != 0) {
    item.type = MFT_SEPARATOR;
  } else {
    if (text != nullptr) item.text = text;
    if ((flags & MF_POPUP) != 0) {
      HMENU submenu = reinterpret_cast<HMENU>(idOrSubmenu);
      Menu* child = FindLocked(submenu);
      // A submenu can hang under only one item, and not under its own menu. The checks come before
      // anything is stored, so a failed call leaves both menus as they were.
      if (child == nullptr || child == menu || child->attached) {
        SetLastError(child == nullptr ? ERROR_INVALID_MENU_HANDLE : ERROR_INVALID_PARAMETER);
        return FALSE;
      }
      child->attached = true;
      item.submenu = submenu;
    } else {
      item.id = static_cast<UINT>(idOrSubmenu & 0xFFFF);
    }
    // Disabled and grayed are not told apart: both are stored as MFS_GRAYED.
    if ((flags & (MF_GRAYED | MF_DISABLED)) != 0) item.state |= MFS_GRAYED;
    if ((flags & MF_CHECKED) != 0) item.state |= MFS_CHECKED;
  }
  menu->items.push_back(std::move(item));
  return TRUE;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  std::lock_guard lock(S().mutex);
  // A bad handle sets the last error and comes through as null, the same result as an item that
  // does not exist.
  Item* entry = FindItemLocked(FindOrFailLocked(menu), item, (flags & MF_BYPOSITION) != 0);
  if (entry == nullptr) return -1;
  const BOOL previous = static_cast<BOOL>(entry->state & MFS_GRAYED);
  entry->state &= ~MFS_GRAYED;
  if ((flags & (MF_GRAYED | MF_DISABLED)) != 0) entry->state |= MFS_GRAYED;
  return previous;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
  std::lock_guard lock(S().mutex);
  Item* entry = FindItemLocked(FindOrFailLocked(menu), item, (flags & MF_BYPOSITION) != 0);
  if (entry == nullptr) return static_cast<DWORD>(-1);
  const DWORD previous = entry->state & MFS_CHECKED;
  // Clears the check bit before setting it, so the call leaves the grayed bits alone and a missing
  // MF_CHECKED unchecks.
  entry->state = (entry->state & ~MFS_CHECKED) | ((flags & MF_CHECKED) != 0 ? MFS_CHECKED : 0);
  return previous;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  std::lock_guard lock(S().mutex);
  const Item* entry = FindItemLocked(FindOrFailLocked(menu), item, (flags & MF_BYPOSITION) != 0);
  return entry == nullptr ? static_cast<UINT>(-1) : FlagsOf(*entry);
}

int GetMenuItemCount(HMENU menu) {
  std::lock_guard lock(S().mutex);
  const Menu* found = FindOrFailLocked(menu);
  return found == nullptr ? -1 : static_cast<int>(found->items.size());
}

UINT GetMenuItemID(HMENU menu, int position) {
  std::lock_guard lock(S().mutex);
  if (position < 0) return static_cast<UINT>(-1);
  const Item* entry = FindItemLocked(FindOrFailLocked(menu), static_cast<UINT>(position), true);
  // A submenu item has no command id to report, so it answers like a missing item.
  if (entry == nullptr || entry->submenu != nullptr) return static_cast<UINT>(-1);
  return entry->id;
}

HMENU GetSubMenu(HMENU menu, int position) {
  std::lock_guard lock(S().mutex);
  if (position < 0) return nullptr;
  const Item* entry = FindItemLocked(FindOrFailLocked(menu), static_cast<UINT>(position), true);
  return entry == nullptr ? nullptr : entry->submenu;
}

int GetMenuStringW(HMENU menu, UINT item, LPWSTR text, int capacity, UINT flags) {
  std::lock_guard lock(S().mutex);
  const Item* entry = FindItemLocked(FindOrFailLocked(menu), item, (flags & MF_BYPOSITION) != 0);
  if (entry == nullptr) return 0;
  // Without a buffer the call reports the full length, terminator not counted.
  if (text == nullptr) return static_cast<int>(entry->text.size());
  if (capacity <= 0) return 0;
  // One place is kept for the terminator: 5 characters into a capacity of 4 copies 3 and returns
  // 3.
  const std::size_t count = std::min(entry->text.size(), static_cast<std::size_t>(capacity - 1));
  std::copy_n(entry->text.begin(), count, text);
  text[count] = 0;
  return static_cast<int>(count);
}

BOOL GetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFOW* info) {
  if (info == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard lock(S().mutex);
  const Item* entry = FindItemLocked(FindOrFailLocked(menu), item, byPosition != FALSE);
  if (entry == nullptr) {
    // Only when the menu exists; otherwise the invalid-handle error already set would be
    // overwritten.
    if (FindLocked(menu) != nullptr) SetLastError(ERROR_NOT_FOUND);
    return FALSE;
  }
  if ((info->fMask & (MIIM_FTYPE | MIIM_TYPE)) != 0) info->fType = entry->type;
  if ((info->fMask & MIIM_STATE) != 0) info->fState = entry->state;
  if ((info->fMask & MIIM_ID) != 0) info->wID = entry->id;
  if ((info->fMask & MIIM_SUBMENU) != 0) info->hSubMenu = entry->submenu;
  if ((info->fMask & (MIIM_STRING | MIIM_TYPE)) != 0) {
    if (info->dwTypeData != nullptr && info->cch > 0) {
      const std::size_t count = std::min(entry->text.size(), static_cast<std::size_t>(info->cch - 1));
      std::copy_n(entry->text.begin(), count, info->dwTypeData);
      info->dwTypeData[count] = 0;
    }
    // Reports the whole length even if the copy was cut, so a caller can ask with a null buffer
    // first and then allocate length + 1.
    info->cch = static_cast<UINT>(entry->text.size());
  }
  return TRUE;
}

BOOL SetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFOW* info) {
  if (info == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard lock(S().mutex);
  Item* entry = FindItemLocked(FindOrFailLocked(menu), item, byPosition != FALSE);
  if (entry == nullptr) {
    if (FindLocked(menu) != nullptr) SetLastError(ERROR_NOT_FOUND);
    return FALSE;
  }
  if ((info->fMask & (MIIM_FTYPE | MIIM_TYPE)) != 0) entry->type = info->fType;
  // Other state bits are dropped, as the rest of the code works with these two alone.
  if ((info->fMask & MIIM_STATE) != 0) entry->state = info->fState & (MFS_GRAYED | MFS_CHECKED);
  if ((info->fMask & MIIM_ID) != 0) entry->id = info->wID & 0xFFFF;
  // A null text clears the old one; the string is copied, so the caller's buffer need not outlive
  // the call.
  if ((info->fMask & (MIIM_STRING | MIIM_TYPE)) != 0) entry->text = info->dwTypeData != nullptr ? info->dwTypeData : u"";
  return TRUE;
}

// ---- Tracking -------------------------------------------------------------------------------

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const TPMPARAMS*) {
  if (!IsMenu(menu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  if (!IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // RunLoop pumps only the calling thread's queue, so the owner has to belong to this thread.
  if (GetWindowThreadProcessId(owner, nullptr) != GetCurrentThreadId()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // Tracking does not nest: a handler that runs inside the loop cannot start a second menu.
  if (g_tracker != nullptr) {
    SetLastError(ERROR_POPUP_ALREADY_ACTIVE);
    return FALSE;
  }
  if (!EnsurePopupClass()) return FALSE;
  Tracker tracker;
  tracker.menu = menu;
  tracker.owner = owner;
  tracker.flags = flags;
  // Points at a local, so each way out from here on resets it to null.
  g_tracker = &tracker;
  // A right-to-left popup ends at the point.
  const UINT align = IsRightToLeft(ItemsOf(menu), flags) ? flags | TPM_RIGHTALIGN : flags;
  if (!OpenLevel(menu, POINT{x, y}, align)) {
    g_tracker = nullptr;
    return FALSE;
  }
  // With the capture, clicks outside the popups reach the loop too and can cancel the menu.
  HWND previousCapture = SetCapture(tracker.levels.front().window);
  (void)previousCapture;
  RunLoop();
  tracker.done = true;  // the capture's release below is ours, not a cancel
  // If another window has taken the capture in the meantime, it keeps it.
  if (GetCapture() == tracker.levels.front().window) ReleaseCapture();
  // Needs g_tracker, so it runs before the pointer is cleared.
  CloseLevelsFrom(0);
  g_tracker = nullptr;
  // The id goes back as the result, 0 for a cancel, and no WM_COMMAND is posted.
  if ((flags & TPM_RETURNCMD) != 0) return static_cast<BOOL>(tracker.chosen);
  if (tracker.chosen == 0) return FALSE;
  // Posted, not sent: the owner handles the command after this call has returned and the popups
  // are gone.
  PostMessageW(owner, WM_COMMAND, MAKEWPARAM(static_cast<int>(tracker.chosen), 0), 0);
  return TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}

// Returns once the cancel is marked; the popups close when the tracking loop gets control back.
BOOL EndMenu() {
  if (g_tracker == nullptr) return FALSE;
  Cancel();
  return TRUE;
}

// Depth 0 is the root popup, 1 its open submenu and so on; null for a depth that is not open.
HWND GetTrackedMenuWindow(int depth) {
  if (g_tracker == nullptr || depth < 0 || static_cast<std::size_t>(depth) >= g_tracker->levels.size()) return nullptr;
  return g_tracker->levels[static_cast<std::size_t>(depth)].window;
}

// Only the previous function is returned, not its context, so a caller that wants to restore both
// has to keep the context itself.
MenuChooser SetMenuChooser(MenuChooser chooser, void* context) {
  MenuChooser previous = g_chooser;
  g_chooser = chooser;
  g_chooserContext = context;
  return previous;
}

// Each submenu counts as a menu of its own, attached or not.
std::size_t GetLiveMenuCount() {
  std::lock_guard lock(S().mutex);
  return S().menus.size();
}
