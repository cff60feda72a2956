#include "platform/dialog/boxwindow.h"

#include "platform/gdi/gdi.h"
#include "platform/win/cursor.h"
#include "platform/win/widgets.h"

namespace platform {

bool RegisterBoxWindowClass(const WCHAR* className, WNDPROC procedure) {
  WNDCLASSW existing{};
  if (GetClassInfoW(nullptr, className, &existing)) return true;
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = procedure;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = className;
  return RegisterClassW(&windowClass) != 0;
}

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

}  // namespace platform
