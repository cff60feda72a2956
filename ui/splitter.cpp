/*
 * Paints the bar and moves it while a drag is on. BeginDrag must come first, since DragTo ignores
 * moves until then, and each accepted move goes through SetRect, which also requests the repaint.
 */
#include "ui/splitter.h"

#include "platform/win/cursor.h"

void Splitter::Draw(HDC dc) const {
  if (dc == nullptr) return;
  if (HBRUSH brush = CreateSolidBrush(Color)) {
    FillRect(dc, &Rect, brush);
    DeleteObject(brush);
  }
}

void Splitter::BeginDrag(POINT) {
  Captured = true;
  if (IDrovikanEventSource* source = Source()) source->SetMouseCapture(true);
  Dragging = true;
}

void Splitter::EndDrag(POINT) {
  Captured = false;
  if (IDrovikanEventSource* source = Source()) source->SetMouseCapture(false);
  Dragging = false;
}

void Splitter::DragTo(int x, int y) {
  if (!Dragging) return;
  RECT moved = Rect;
  if (Vertical) {
    // The far edge is derived from the old thickness: a bar at 100 to 106 dragged to 250 ends at
    // 256.
    moved.right = x + (Rect.right - Rect.left);
    moved.left = x;
  } else {
    moved.bottom = y + (Rect.bottom - Rect.top);
    moved.top = y;
  }
  SetRect(moved);
}

void Splitter::SetCursor(POINT) const { ::SetCursor(LoadCursorW(nullptr, Vertical ? IDC_SIZEWE : IDC_SIZENS)); }

void Splitter::SetRect(const RECT& rect) {
  Rect = rect;
  if (IDrovikanEventSource* source = Source()) source->InvalidateRect(&Rect);
}
