// Shared machinery of the widget classes: the per-window state objects, their procedure, the
// parent notifications and the drawing helpers. Internal to platform/win/widget*.cpp.
#pragma once

#include <memory>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/win/widgets.h"
#include "platform/win/keystate.h"

namespace widgets_internal {

// One widget's state, made at WM_NCCREATE and dropped at WM_NCDESTROY. The procedure holds a
// reference while a message is handled, so a handler whose notification destroys the window may
// still return through its own state (it must not touch the window again: check Alive()).
class Widget {
 public:
  explicit Widget(HWND window) : window_(window) {}
  virtual ~Widget() = default;
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;

  // The messages every widget shares (create, text, font, paint, enable); the rest go to
  // DefWindowProcW.
  virtual LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  HWND Window() const { return window_; }
  bool Alive() const { return IsWindow(window_) != FALSE; }

 protected:
  // Draws the whole widget; the font is selected, the client rectangle given.
  virtual void Paint(HDC dc, const RECT& client) = 0;
  // The window's title follows the widget's text (GetWindowTextW reads the title).
  void SyncTitle();
  // The text was replaced by WM_SETTEXT.
  virtual void OnTextSet() {}
  bool Enabled() const;
  DWORD Style() const;
  // Sends WM_COMMAND with the code to the parent.
  void NotifyCommand(WORD code);
  // Sends WM_NOTIFY to the parent; its answer.
  LRESULT NotifyParent(NMHDR& header, INT code);
  HFONT Font() const;
  void Redraw() { InvalidateRect(window_, nullptr, FALSE); }

  HWND window_;
  std::u16string text_;
  HFONT font_ = nullptr;  // not owned
};

// The procedure of the class T.
template <class T>
LRESULT WidgetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

void RegisterWidget(HWND window, std::shared_ptr<Widget> widget);
std::shared_ptr<Widget> FindWidget(HWND window);
void DropWidget(HWND window);

template <class T>
LRESULT WidgetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    RegisterWidget(window, std::make_shared<T>(window));
    return TRUE;
  }
  std::shared_ptr<Widget> widget = FindWidget(window);
  if (!widget) return DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    DropWidget(window);
    return 0;
  }
  if (message == WM_KEYDOWN && wParam == VK_TAB) {
    // A key goes to the widget that had the focus when it was posted: a Tab queued behind another
    // one goes on from where that one left the focus.
    HWND focus = GetFocus();
    HWND from = focus != nullptr && GetParent(focus) == GetParent(window) ? focus : window;
    if (MoveFocusToNextTabStop(from, GetKeyState(VK_SHIFT) < 0)) return 0;
  }
  return widget->Handle(message, wParam, lParam);
}

// ---- Drawing helpers ----
void FillSolid(HDC dc, const RECT& rect, COLORREF color);
void FrameSolid(HDC dc, const RECT& rect, COLORREF color);
// One line of text, vertically centred in rect, clipped to it.
void DrawLine(HDC dc, std::u16string_view text, RECT rect, UINT align, COLORREF color);
int TextWidth(HDC dc, std::u16string_view text);
// The height of one line in the font (at least 1).
int LineHeight(HFONT font);

// A combo box's dropped list (GetComboDropList); private to the widgets.
inline constexpr UINT kWidgetGetDropList = 0x7FF0;
// A list view's header height, row height and first shown row.
inline constexpr UINT kWidgetListHeaderHeight = 0x7FF1;
inline constexpr UINT kWidgetListRowHeight = 0x7FF2;
inline constexpr UINT kWidgetListTopIndex = 0x7FF3;

inline constexpr COLORREF kFrameColor = RGB(122, 122, 122);
inline constexpr COLORREF kGreyText = RGB(160, 160, 160);

}  // namespace widgets_internal
