/*
 * Shows a message box as a real window and waits for the answer. Show measures the text, sizes the
 * box around it, creates the label and buttons, and then runs the shared modal loop. A BoxState on
 * Show's stack links the parts: the window procedure reaches it through the window's user data,
 * the key handler by reference, and the loop ends once its answer is no longer 0. When the box
 * can't be created or the loop ends undecided, the safe answer is given.
 */
#include "platform/dialog/windowedmessagebox.h"

#include <algorithm>
#include <string>

#include "platform/dialog/boxwindow.h"
#include "platform/gdi/gdi.h"
#include "platform/win/cursor.h"
#include "platform/win/widgets.h"

namespace platform {
namespace {

constexpr const WCHAR* kBoxClass = u"WidgetMessageBox";
constexpr int kMargin = 16;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 24;
constexpr int kButtonGap = 10;
constexpr int kMinTextWidth = 220;
constexpr int kMaxTextWidth = 480;

struct BoxState {
  UINT type = MB_OK;
  // 0 means undecided, which works because IDOK, IDYES and IDNO are all nonzero.
  int answer = 0;
};

LRESULT BoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null for messages that arrive while CreateWindowExW is still running, since Show stores the
  // pointer only afterwards.
  auto* state = reinterpret_cast<BoxState*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case WM_COMMAND:
      if (state != nullptr && HIWORD(wParam) == BN_CLICKED) state->answer = LOWORD(wParam);
      return 0;
    case WM_CLOSE:
      // Closing only records the answer. The message is kept from DefWindowProcW, which would
      // destroy the window; the modal loop does that once it sees the answer.
      if (state != nullptr) state->answer = SafeMessageBoxAnswer(state->type);
      return 0;
    default: return DefBoxProc(window, message, wParam, lParam);
  }
}

// The text's size laid out within the widest line the box allows.
SIZE MeasureText(HFONT font, const WCHAR* text) {
  SIZE size{kMinTextWidth, 16};
  HDC dc = GetDC(nullptr);
  if (dc == nullptr) return size;
  HGDIOBJ old = SelectObject(dc, font);
  RECT box{0, 0, kMaxTextWidth, 0};
  // DT_CALCRECT draws nothing: it wraps the text at kMaxTextWidth and writes the size needed back
  // into the rectangle.
  DrawTextW(dc, text, -1, &box, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  size.cx = std::clamp(static_cast<int>(box.right), kMinTextWidth, kMaxTextWidth);
  size.cy = std::max(static_cast<int>(box.bottom), 16);
  return size;
}

// Enter clicks the focused button (else the first), Esc closes; false for other keys.
bool TakeDialogKey(WPARAM key, HWND box, BoxState& state, HWND firstButton) {
  if (key == VK_ESCAPE) {
    state.answer = SafeMessageBoxAnswer(state.type);
    return true;
  }
  if (key == VK_RETURN) {
    HWND focus = GetFocus();
    // The label is a child too, but its id is not an answer, so with the focus there Enter falls
    // to the first button.
    HWND button = (focus != nullptr && IsChild(box, focus) && GetDlgCtrlID(focus) != kMessageBoxTextId) ? focus
                                                                                                         : firstButton;
    state.answer = GetDlgCtrlID(button);
    return true;
  }
  return false;
}

}  // namespace

int WindowedMessageBox::Show(HWND owner, const WCHAR* text, const WCHAR* caption, UINT type) {
  if (!RegisterWidgetClasses() || !RegisterBoxWindowClass(kBoxClass, BoxProc)) return SafeMessageBoxAnswer(type);
  HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  const SIZE textSize = MeasureText(font, text);
  const bool yesNo = (type & MB_BUTTONS_MASK) == MB_YESNO;
  const int buttons = yesNo ? 2 : 1;
  // The wider of text and button row decides: for Yes and No with text 220 wide, max(220, 2 * 80 +
  // 10) + 2 * 16 = 252.
  const int width = std::max(static_cast<int>(textSize.cx), buttons * kButtonWidth + kButtonGap) + 2 * kMargin;
  const int height = textSize.cy + kButtonHeight + 3 * kMargin;
  const POINT at = BoxPosition(owner, width, height);
  BoxState state;
  state.type = type;
  HWND box = CreateWindowExW(WS_EX_TOPMOST, kBoxClass, caption, WS_VISIBLE | WS_CLIPCHILDREN, at.x, at.y, width, height,
                             nullptr, nullptr, nullptr, nullptr);
  if (box == nullptr) return SafeMessageBoxAnswer(type);
  SetWindowLongPtrW(box, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));
  HWND label = CreateWindowExW(0, kStaticClass, text, WS_CHILD | WS_VISIBLE, kMargin, kMargin, textSize.cx, textSize.cy,
                               box, reinterpret_cast<HMENU>(static_cast<std::intptr_t>(kMessageBoxTextId)), nullptr,
                               nullptr);
  SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
  const int answers[2] = {yesNo ? IDYES : IDOK, IDNO};
  const WCHAR* const labels[2] = {yesNo ? u"Yes" : u"OK", u"No"};
  // Aligns the row to the right: with width 252 and two buttons, 252 - 16 - 160 - 10 = 66, so the
  // second starts at 156 and ends at 236, one margin from the edge.
  int buttonX = width - kMargin - buttons * kButtonWidth - (buttons - 1) * kButtonGap;
  const int buttonY = height - kMargin - kButtonHeight;
  HWND first = nullptr;
  for (int i = 0; i < buttons; ++i) {
    HWND button = CreateWindowExW(0, kButtonClass, labels[i], WS_CHILD | WS_VISIBLE | WS_TABSTOP, buttonX, buttonY,
                                  kButtonWidth, kButtonHeight, box,
                                  reinterpret_cast<HMENU>(static_cast<std::intptr_t>(answers[i])), nullptr, nullptr);
    SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    if (first == nullptr) first = button;
    buttonX += kButtonWidth + kButtonGap;
  }
  SetFocus(first);
  if (OnShown) OnShown(box);

  // The loop destroys the box before it returns, so the window's pointer to state does not outlive
  // state.
  RunBoxModalLoop(
      box, [&] { return state.answer != 0; }, [&](WPARAM key) { return TakeDialogKey(key, box, state, first); });
  return state.answer != 0 ? state.answer : SafeMessageBoxAnswer(type);
}

}  // namespace platform
