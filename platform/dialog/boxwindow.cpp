/*
 * Gives the windowed boxes their common window behaviour. A box registers its class, asks for a
 * position, creates its window and then stays in the modal loop until its own state says it is
 * decided. Its window procedure answers commands and closing itself and hands other messages to
 * the shared procedure.
 */
#include "platform/dialog/boxwindow.h"

#include "platform/gdi/gdi.h"
#include "platform/win/cursor.h"
#include "platform/win/keystate.h"
#include "platform/win/widgets.h"

namespace platform {

bool RegisterBoxWindowClass(const WCHAR* className, WNDPROC procedure) {
  WNDCLASSW existing{};
  // A class already registered keeps its first procedure and the one passed here is ignored, so a
  // box needs a class name of its own.
  if (GetClassInfoW(nullptr, className, &existing)) return true;
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = procedure;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = className;
  return RegisterClassW(&windowClass) != 0;
}

namespace {

void PaintBoxFace(HWND window) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(window, &paint);
  if (dc != nullptr) {
    HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    FillRect(dc, &paint.rcPaint, face);
    DeleteObject(face);
  }
  EndPaint(window, &paint);
}

}  // namespace

LRESULT DefBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      PaintBoxFace(window);
      return 0;
    case WM_ERASEBKGND: return 1;
    case WM_KEYDOWN:
      if (wParam == VK_TAB) MoveFocusToNextTabStop(window, GetKeyState(VK_SHIFT) < 0);
      return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

POINT BoxPosition(HWND owner, int width, int height) {
  RECT ownerRect{};
  if (owner != nullptr && GetWindowRect(owner, &ownerRect)) {
    // With an owner from 100 to 900 and a box 300 wide, left is (100 + 900 - 300) / 2 = 350, so
    // both centres lie at 500.
    return POINT{(ownerRect.left + ownerRect.right - width) / 2, (ownerRect.top + ownerRect.bottom - height) / 2};
  }
  return POINT{200, 150};
}

void RunBoxModalLoop(HWND box, const std::function<bool()>& decided, const std::function<bool(WPARAM key)>& takeKey) {
  while (!decided() && IsWindow(box)) {
    MSG message{};
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got <= 0) {
      // GetMessageW gives 0 for WM_QUIT and -1 on failure; only the first is posted again, with
      // its exit code.
      if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    const bool ours = message.hwnd == box || IsChild(box, message.hwnd);
    if (ours && message.message == WM_KEYDOWN && takeKey(message.wParam)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  if (IsWindow(box)) DestroyWindow(box);
}

}  // namespace platform
