// The widget registry, the state every widget shares, the window-text and enable functions, and
// the static text and button widgets.
#include "platform/win/widgets.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "platform/win/cursor.h"
#include "platform/win/windowbars.h"
#include "platform/win/widgetsinternal.h"

namespace widgets_internal {
namespace {

// Maps each widget window to the object behind it and supplies what the widgets have in common.
// Widget::Handle answers the shared messages (text, font, painting) and calls the derived Paint;
// derived classes handle their own messages first and pass the rest on. The enabled state lives in
// the window's style bits, not in the objects, so EnableWindow, IsWindowEnabled and the widgets
// read one source. The creation number stored with each entry gives the order for radio groups,
// Tab and GetDlgItem. RegisterWidgetClasses must have succeeded before windows of these classes
// are created.
struct Entry {
  std::uint64_t order;  // creation order, for the radio groups
  std::shared_ptr<Widget> widget;
};

// Never destroyed, so a window that goes late in process shutdown can still be looked up and
// dropped. There is no lock; use it from the UI thread only.
std::map<HWND, Entry>& Registry() {
  static auto* registry = new std::map<HWND, Entry>();  // lives with the process
  return *registry;
}
std::uint64_t g_nextOrder = 0;

// Children of parent among the widgets, in creation order; a window's own scroll bars belong to
// its frame, not among them.
std::vector<HWND> WidgetChildren(HWND parent) {
  // The map iterates by handle value, which says nothing about age, so the creation number is put
  // first in each pair and sorted on.
  std::vector<std::pair<std::uint64_t, HWND>> found;
  for (const auto& [window, entry] : Registry()) {
    if (GetParent(window) == parent && !winkernel::IsOwnScrollBar(window)) found.emplace_back(entry.order, window);
  }
  std::sort(found.begin(), found.end());
  std::vector<HWND> children;
  for (const auto& item : found) children.push_back(item.second);
  return children;
}

}  // namespace

void RegisterWidget(HWND window, std::shared_ptr<Widget> widget) {
  // Registering a handle again replaces its widget and moves it to the end of the creation order.
  Registry()[window] = Entry{g_nextOrder++, std::move(widget)};
}

// Returns a shared pointer, so a caller holding it keeps the object alive even if DropWidget runs
// meanwhile.
std::shared_ptr<Widget> FindWidget(HWND window) {
  auto it = Registry().find(window);
  return it == Registry().end() ? nullptr : it->second.widget;
}

void DropWidget(HWND window) { Registry().erase(window); }

LRESULT Widget::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      if (create != nullptr && create->lpszName != nullptr) text_ = create->lpszName;
      return 0;
    }
    case WM_SETTEXT:
      text_ = lParam != 0 ? reinterpret_cast<const WCHAR*>(lParam) : u"";
      // The window title follows before the hook runs, so code called from OnTextSet reads the new
      // text either way.
      SyncTitle();
      OnTextSet();
      // The hook may lead to a notification (an edit reports EN_CHANGE), and the parent may
      // destroy the window in answer.
      if (Alive()) Redraw();
      return TRUE;
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<WCHAR*>(lParam);
      const auto room = static_cast<std::size_t>(wParam);
      if (buffer == nullptr || room == 0) return 0;
      // room counts the terminating null: "hello" with room 5 copies "hell" and returns 4.
      const std::size_t count = std::min(room - 1, text_.size());
      std::copy_n(text_.data(), count, buffer);
      buffer[count] = 0;
      return static_cast<LRESULT>(count);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(text_.size());
    case WM_SETFONT:
      // Only the handle is kept and nothing here deletes it; the font must stay valid while the
      // widget uses it.
      font_ = reinterpret_cast<HFONT>(wParam);
      if (lParam != 0) Redraw();
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(font_);
    case WM_ENABLE: Redraw(); return 0;
    case WM_ERASEBKGND: return 1;  // Paint covers the whole client area
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC dc = BeginPaint(window_, &paint);
      if (dc != nullptr) {
        RECT client{};
        GetClientRect(window_, &client);
        HGDIOBJ oldFont = SelectObject(dc, Font());
        Paint(dc, client);
        // The old font goes back before the DC is given up, so the widget's font is not left
        // selected in it.
        SelectObject(dc, oldFont);
      }
      EndPaint(window_, &paint);
      return 0;
    }
    default: return DefWindowProcW(window_, message, wParam, lParam);
  }
}

// Goes straight to DefWindowProcW. SetWindowTextW would send WM_SETTEXT back to Handle, which
// calls this method again without end.
void Widget::SyncTitle() { DefWindowProcW(window_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text_.c_str())); }

bool Widget::Enabled() const { return (Style() & WS_DISABLED) == 0; }
DWORD Widget::Style() const { return static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE)); }

void Widget::NotifyCommand(WORD code) {
  HWND parent = GetParent(window_);
  if (parent == nullptr) return;
  // The low word of wParam is the control id, cut to 16 bits, and the high word the code. The call
  // returns after the parent has handled it, and the widget's window may be gone by then.
  SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window_), code), reinterpret_cast<LPARAM>(window_));
}

// The header must be the first member of its record: the parent gets only the header's address and
// casts it to the full type, such as NMLISTVIEW. The parent's answer is returned, 0 without a
// parent.
LRESULT Widget::NotifyParent(NMHDR& header, INT code) {
  HWND parent = GetParent(window_);
  if (parent == nullptr) return 0;
  header.hwndFrom = window_;
  header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(window_));
  header.code = code;
  return SendMessageW(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

HFONT Widget::Font() const {
  // A widget that was given no font, or a null one, uses the stock GUI font, which needs no
  // deleting.
  return font_ != nullptr ? font_ : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// FillRect leaves out the right and bottom edges, so rectangles that share an edge do not overlap.
void FillSolid(HDC dc, const RECT& rect, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

void FrameSolid(HDC dc, const RECT& rect, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FrameRect(dc, &rect, brush);
  DeleteObject(brush);
}

// The length is passed on, so the text needs no terminating null. DT_NOPREFIX draws an ampersand
// as it is instead of underlining the next letter, and DT_VCENTER works only together with
// DT_SINGLELINE.
void DrawLine(HDC dc, std::u16string_view text, RECT rect, UINT align, COLORREF color) {
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, color);
  DrawTextW(dc, text.data(), static_cast<int>(text.size()), &rect,
            align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

int TextWidth(HDC dc, std::u16string_view text) {
  SIZE size{};
  if (text.empty() || !GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size)) return 0;
  return size.cx;
}

// Measures on the screen DC, so no window is needed. Falls back to 16 when there is no DC or no
// metrics, and never returns less than 1, which keeps divisions by a row height valid.
int LineHeight(HFONT font) {
  HDC dc = GetDC(nullptr);
  if (dc == nullptr) return 16;
  HGDIOBJ old = SelectObject(dc, font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICW metrics{};
  const int height = GetTextMetricsW(dc, &metrics) ? static_cast<int>(metrics.tmHeight) : 16;
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return std::max(height, 1);
}

namespace {

// ---- Static --------------------------------------------------------------------------------
class StaticWidget final : public Widget {
 public:
  using Widget::Widget;

 protected:
  void Paint(HDC dc, const RECT& client) override {
    HWND parent = GetParent(window_);
    // The parent is asked on every paint; the brush it returns stays the parent's and is not
    // deleted here.
    const LRESULT brush =
        parent != nullptr
            ? SendMessageW(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window_))
            : 0;
    if (brush != 0) {
      FillRect(dc, &client, reinterpret_cast<HBRUSH>(brush));
    } else {
      FillSolid(dc, client, GetSysColor(COLOR_BTNFACE));
    }
    // The alignment is a value in the low two bits, not separate flags; anything but SS_CENTER or
    // SS_RIGHT draws left.
    const DWORD align = Style() & 0x3;
    const UINT format = align == SS_CENTER ? DT_CENTER : align == SS_RIGHT ? DT_RIGHT : DT_LEFT;
    RECT box = client;
    SetBkMode(dc, TRANSPARENT);
    // Set after the parent was asked, so a text colour the parent put into the DC is replaced.
    SetTextColor(dc, Enabled() ? GetSysColor(COLOR_BTNTEXT) : kGreyText);
    DrawTextW(dc, text_.data(), static_cast<int>(text_.size()), &box, format | DT_WORDBREAK | DT_NOPREFIX);
  }
};

// ---- Button --------------------------------------------------------------------------------
class ButtonWidget final : public Widget {
 public:
  using Widget::Widget;

  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_LBUTTONDOWN:
        if (!Enabled()) return 0;
        pressed_ = true;
        // With the capture the release arrives here even when the pointer has left the button.
        SetCapture(window_);
        SetFocus(window_);
        Redraw();
        return 0;
      case WM_LBUTTONUP: {
        if (!pressed_) return 0;
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; that handler then
        // finds no press to cancel.
        pressed_ = false;
        if (GetCapture() == window_) ReleaseCapture();
        Redraw();
        RECT client{};
        GetClientRect(window_, &client);
        // Releasing outside the button cancels the click. Click comes last because the parent may
        // destroy the window in its handler.
        if (PtInRect(&client, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})) Click();
        return 0;
      }
      case WM_CAPTURECHANGED:
        // Another window took the mouse during a press: the press is dropped without a click.
        if (pressed_) {
          pressed_ = false;
          Redraw();
        }
        return 0;
      case WM_KEYUP:
        if (wParam == VK_SPACE && Enabled()) Click();
        return 0;
      case WM_SETFOCUS:
      case WM_KILLFOCUS: Redraw(); return 0;
      case BM_GETCHECK: return checked_ ? BST_CHECKED : BST_UNCHECKED;
      case BM_SETCHECK:
        // Changes this button alone, without notifying the parent or touching the group;
        // CheckInGroup relies on that when it clears the others.
        checked_ = wParam == BST_CHECKED;
        Redraw();
        return 0;
      case BM_CLICK: Click(); return 0;
      default: return Widget::Handle(message, wParam, lParam);
    }
  }

 protected:
  void Paint(HDC dc, const RECT& client) override {
    const COLORREF textColor = Enabled() ? GetSysColor(COLOR_BTNTEXT) : kGreyText;
    if (IsRadio()) {
      FillSolid(dc, client, GetSysColor(COLOR_BTNFACE));
      const int middle = (client.top + client.bottom) / 2;
      // A circle 12 pixels wide, centred vertically: a client height of 20 gives middle 10 and a
      // circle from 4 to 16. The dot is inset by 3 on each side, and the text starts at 18 to
      // clear it.
      const RECT circle{client.left + 1, middle - 6, client.left + 13, middle + 6};
      HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
      HPEN pen = CreatePen(PS_SOLID, 1, kFrameColor);
      HGDIOBJ oldBrush = SelectObject(dc, white);
      HGDIOBJ oldPen = SelectObject(dc, pen);
      Ellipse(dc, circle.left, circle.top, circle.right, circle.bottom);
      if (checked_) {
        HBRUSH dot = CreateSolidBrush(textColor);
        SelectObject(dc, dot);
        Ellipse(dc, circle.left + 3, circle.top + 3, circle.right - 3, circle.bottom - 3);
        // GDI objects must not be deleted while selected, so the white brush replaces the dot
        // first; the same holds for the pen and brush below.
        SelectObject(dc, white);
        DeleteObject(dot);
      }
      SelectObject(dc, oldBrush);
      SelectObject(dc, oldPen);
      DeleteObject(pen);
      DeleteObject(white);
      DrawLine(dc, text_, RECT{client.left + 18, client.top, client.right, client.bottom}, DT_LEFT, textColor);
      return;
    }
    FillSolid(dc, client, pressed_ ? RGB(204, 228, 247) : GetSysColor(COLOR_BTNFACE));
    FrameSolid(dc, client, GetFocus() == window_ ? RGB(0, 120, 215) : kFrameColor);
    DrawLine(dc, text_, client, DT_CENTER, textColor);
  }

 private:
  // The type is a number in the low four bits, so it is compared whole. BS_AUTORADIOBUTTON (9)
  // contains the bit of BS_DEFPUSHBUTTON (1), and a bit test would confuse them.
  bool IsRadio() const { return (Style() & BS_TYPEMASK) == BS_AUTORADIOBUTTON; }

  void Click() {
    // Done before the notification, so a parent that asks BM_GETCHECK in its BN_CLICKED handler
    // sees the new choice.
    if (IsRadio()) CheckInGroup();
    NotifyCommand(BN_CLICKED);
  }

  // Checks this radio button and unchecks the other auto radio buttons of its group.
  void CheckInGroup() {
    const std::vector<HWND> siblings = WidgetChildren(GetParent(window_));
    auto self = std::find(siblings.begin(), siblings.end(), window_);
    if (self == siblings.end()) return;
    // Walks back to the nearest WS_GROUP sibling, this button included, or to the first one. For A
    // (group), B, C, D (group), E, a click on C gives first = A and last = D, so A and B are
    // unchecked and D and E left alone.
    auto first = self;
    while (first != siblings.begin() && (GetWindowLongPtrW(*first, GWL_STYLE) & WS_GROUP) == 0) --first;
    // Starts after this button, so its own WS_GROUP does not end the range at once.
    auto last = self + 1;
    while (last != siblings.end() && (GetWindowLongPtrW(*last, GWL_STYLE) & WS_GROUP) == 0) ++last;
    for (auto it = first; it != last; ++it) {
      if (*it == window_) continue;
      // Null for siblings that are not buttons, such as a static between the radio buttons; they
      // are passed over.
      auto widget = std::dynamic_pointer_cast<ButtonWidget>(FindWidget(*it));
      if (widget && widget->IsRadio() && widget->checked_) SendMessageW(*it, BM_SETCHECK, BST_UNCHECKED, 0);
    }
    checked_ = true;
    Redraw();
  }

  // True from the mouse press until its release or the loss of the capture; Paint shows it as the
  // tinted face.
  bool pressed_ = false;
  bool checked_ = false;
};

bool IsTabStop(HWND window) {
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
  if ((style & WS_TABSTOP) == 0 || !IsWindowVisible(window) || !IsWindowEnabled(window)) return false;
  // The cast matters because the low style bits mean something else in other classes: a list view
  // with LVS_REPORT and LVS_SHOWSELALWAYS also has 9 there and would be taken for an unchecked
  // radio button.
  auto button = std::dynamic_pointer_cast<ButtonWidget>(FindWidget(window));
  return !button || (style & BS_TYPEMASK) != BS_AUTORADIOBUTTON || SendMessageW(window, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

}  // namespace

// Defined with their widgets.
LRESULT EditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ComboBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ComboDropProc(HWND, UINT, WPARAM, LPARAM);
LRESULT UpDownProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ListViewProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ScrollBarProc(HWND, UINT, WPARAM, LPARAM);
extern const WCHAR* const kComboDropClass;

LRESULT StaticProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return WidgetProc<StaticWidget>(w, m, wp, lp); }
LRESULT ButtonProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return WidgetProc<ButtonWidget>(w, m, wp, lp); }

}  // namespace widgets_internal

using namespace widgets_internal;

// CS_DBLCLKS is what makes a window receive WM_LBUTTONDBLCLK. The button class goes without it, so
// the second press of a quick pair arrives as a normal WM_LBUTTONDOWN and clicks again.
BOOL RegisterWidgetClasses() {
  struct ClassEntry {
    const WCHAR* name;
    WNDPROC proc;
    UINT style;
    LPCWSTR cursor;
  };
  const ClassEntry classes[] = {
      {kStaticClass, StaticProc, 0, IDC_ARROW},
      {kEditClass, EditProc, CS_DBLCLKS, IDC_IBEAM},
      {kButtonClass, ButtonProc, 0, IDC_ARROW},
      {kComboBoxClass, ComboBoxProc, 0, IDC_ARROW},
      {kComboDropClass, ComboDropProc, 0, IDC_ARROW},
      {kUpDownClass, UpDownProc, 0, IDC_ARROW},
      {kListViewClass, ListViewProc, CS_DBLCLKS, IDC_ARROW},
      {kScrollBarClass, ScrollBarProc, CS_DBLCLKS, IDC_ARROW},
  };
  for (const ClassEntry& entry : classes) {
    WNDCLASSW existing{};
    // Skips classes that exist, so repeated calls are harmless and a call after a failure goes on
    // with those still to be registered.
    if (GetClassInfoW(nullptr, entry.name, &existing)) continue;
    WNDCLASSW windowClass{};
    windowClass.style = entry.style;
    windowClass.lpfnWndProc = entry.proc;
    windowClass.hCursor = LoadCursorW(nullptr, entry.cursor);
    windowClass.lpszClassName = entry.name;
    if (RegisterClassW(&windowClass) == 0) return FALSE;
  }
  return TRUE;
}

BOOL SetWindowTextW(HWND window, const WCHAR* text) {
  if (!IsWindow(window)) return FALSE;
  // A null text is sent as an empty one.
  return SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text != nullptr ? text : u"")) != 0;
}

int GetWindowTextLengthW(HWND window) {
  return IsWindow(window) ? static_cast<int>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0)) : 0;
}

BOOL EnableWindow(HWND window, BOOL enable) {
  if (!IsWindow(window)) return FALSE;
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
  const BOOL wasDisabled = (style & WS_DISABLED) != 0 ? TRUE : FALSE;
  const DWORD wanted = enable ? (style & ~WS_DISABLED) : (style | WS_DISABLED);
  // Nothing changes, so no WM_ENABLE is sent and nothing is repainted.
  if (wanted == style) return wasDisabled;
  // The style must change before the messages below, because widgets read WS_DISABLED from it when
  // they handle them and paint.
  SetWindowLongPtrW(window, GWL_STYLE, static_cast<LONG_PTR>(wanted));
  // Also covers a focused window inside the one being disabled, which would otherwise go on
  // receiving keys.
  if (!enable && (GetFocus() == window || IsChild(window, GetFocus()))) SetFocus(nullptr);
  SendMessageW(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
  InvalidateRect(window, nullptr, FALSE);
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND window) {
  if (!IsWindow(window)) return FALSE;
  return (GetWindowLongPtrW(window, GWL_STYLE) & WS_DISABLED) == 0 ? TRUE : FALSE;
}

int GetDlgCtrlID(HWND window) { return static_cast<int>(GetWindowLongPtrW(window, GWLP_ID)); }

HWND GetDlgItem(HWND parent, int id) {
  // Children come in creation order, so of several with the same id the oldest is returned. A
  // window's own scroll bars are not among them.
  for (HWND child : WidgetChildren(parent)) {
    if (GetDlgCtrlID(child) == id) return child;
  }
  return nullptr;
}

BOOL InjectCharInput(HWND topLevel, WCHAR character) {
  if (!IsWindow(topLevel)) return FALSE;
  HWND focus = GetFocus();
  HWND target = (focus != nullptr && (focus == topLevel || IsChild(topLevel, focus))) ? focus : topLevel;
  // Posted, not sent: the character is handled later by the message loop, in turn with other
  // posted input. The 1 is the repeat count.
  return PostMessageW(target, WM_CHAR, static_cast<WPARAM>(character), 1);
}

BOOL MoveFocusToNextTabStop(HWND from, BOOL previous) {
  // A window with widgets inside offers them as candidates; one without is taken as a widget among
  // its siblings.
  std::vector<HWND> candidates = WidgetChildren(from);
  if (candidates.empty()) {
    // A widget: its siblings after it, then round from the first.
    std::vector<HWND> siblings = WidgetChildren(GetParent(from));
    const auto self = std::find(siblings.begin(), siblings.end(), from);
    if (self == siblings.end()) return FALSE;
    // Puts the starting widget first, and the next line drops it. From C in A, B, C, D the
    // candidates are D, A, B; reversed for Shift+Tab they are B, A, D.
    std::rotate(siblings.begin(), self, siblings.end());
    candidates.assign(siblings.begin() + 1, siblings.end());
  }
  if (previous) std::reverse(candidates.begin(), candidates.end());
  for (HWND candidate : candidates) {
    if (!IsTabStop(candidate)) continue;
    SetFocus(candidate);
    return TRUE;
  }
  return FALSE;
}
