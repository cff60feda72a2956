/*
 * A percentage is painted as a small bar straight onto the control's DC, with the pixels under it
 * kept for when it disappears. SetPercent stores the value and draws through the owner's event
 * source, while Draw can also be called with a DC from a paint. X and Y must be non-negative and
 * Shown set before anything appears.
 */
#include "mappane/progressbar.h"

#include <algorithm>

#include "session/idrovikaneventsource.h"

namespace {

constexpr COLORREF kBarBorder = RGB(0, 0, 170);
constexpr COLORREF kBarBackground = RGB(255, 255, 255);
constexpr COLORREF kBarFill = RGB(85, 85, 255);

void FillWith(HDC dc, const RECT& rect, COLORREF colour) {
  if (HBRUSH brush = CreateSolidBrush(colour)) {
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
  }
}

}  // namespace

void ProgressBar::ReleaseBackground() {
  if (SavedDc != nullptr && SavedOldBitmap != nullptr) SelectObject(SavedDc, SavedOldBitmap);
  if (SavedBitmap != nullptr) DeleteObject(SavedBitmap);
  if (SavedDc != nullptr) DeleteDC(SavedDc);
  SavedDc = nullptr;
  SavedBitmap = nullptr;
  SavedOldBitmap = nullptr;
}

void ProgressBar::SaveBackground(HDC dc) {
  if (SavedBitmap == nullptr) {
    SavedDc = CreateCompatibleDC(dc);
    if (SavedDc == nullptr) return;
    SavedBitmap = CreateCompatibleBitmap(dc, kProgressBarWidth, kProgressBarHeight);
    if (SavedBitmap == nullptr) {
      ReleaseBackground();
      return;
    }
    SavedOldBitmap = SelectObject(SavedDc, SavedBitmap);
  }
  BitBlt(SavedDc, 0, 0, kProgressBarWidth, kProgressBarHeight, dc, X, Y, SRCCOPY);
}

void ProgressBar::Draw(HDC dc, bool refresh) {
  if (X < 0 || Y < 0 || !Shown || dc == nullptr) return;
  if (Percent == 0 || Percent == 100) {
    if (SavedBitmap != nullptr) {
      BitBlt(dc, X, Y, kProgressBarWidth, kProgressBarHeight, SavedDc, 0, 0, SRCCOPY);
      // Dropping the copy makes the next showing of the bar save the map as it looks then.
      ReleaseBackground();
    }
    return;
  }
  // Without refresh, dc may already show the bar, and copying again would store the bar as its own
  // background.
  if (refresh || SavedBitmap == nullptr) SaveBackground(dc);
  HDC memory = CreateCompatibleDC(dc);
  if (memory == nullptr) return;
  // Made from dc, not memory: a new memory DC holds a monochrome bitmap. Composing off screen
  // avoids flicker between the three fills.
  if (HBITMAP bar = CreateCompatibleBitmap(dc, kProgressBarWidth, kProgressBarHeight)) {
    HGDIOBJ old = SelectObject(memory, bar);
    FillWith(memory, RECT{0, 0, kProgressBarWidth, kProgressBarHeight}, kBarBorder);
    FillWith(memory, RECT{1, 1, kProgressBarWidth - 1, kProgressBarHeight - 1}, kBarBackground);
    // 1.41 pixels per percent: 50 gives 70 and 99 gives 139, inside the 141 available.
    FillWith(memory, RECT{2, 2, 2 + static_cast<int>(Percent * 1.41), kProgressBarHeight - 2}, kBarFill);
    BitBlt(dc, X, Y, kProgressBarWidth, kProgressBarHeight, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteObject(bar);
  }
  DeleteDC(memory);
}

void ProgressBar::SetPercent(int percent) {
  if (percent == Percent) return;
  Percent = std::clamp(percent, 0, 100);
  if (!Shown) return;
  IDrovikanEventSource* events = Owner != nullptr ? Owner->EventSource : nullptr;
  if (events == nullptr) return;
  HDC dc = events->GetDC();
  if (dc == nullptr) return;
  Draw(dc, false);
  events->ReleaseDC(dc);
}
