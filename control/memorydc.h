// MemoryDC: the control's off-screen drawing surface, a memory DC with a colour bitmap selected.
// Owns both handles (Release frees them); kept across paints while the control's size stays in
// its 50-pixel band (see CDrovikan::OnDraw). UI thread only.
#pragma once

#include "platform/gdi/gdi.h"

struct MemoryDC {
  HDC Dc = nullptr;
  HBITMAP Bitmap = nullptr;
  HGDIOBJ Previous = nullptr;  // the bitmap the DC held before ours
  int Width = 0;
  int Height = 0;
  int DrawnWidth = 0;
  int DrawnHeight = 0;

  MemoryDC() = default;
  ~MemoryDC() { Release(); }
  MemoryDC(const MemoryDC&) = delete;
  MemoryDC& operator=(const MemoryDC&) = delete;

  bool Exists() const { return Dc != nullptr; }
  // Frees the DC and the bitmap; all fields zero.
  void Release() {
    if (Dc != nullptr && Previous != nullptr) SelectObject(Dc, Previous);
    if (Bitmap != nullptr) DeleteObject(Bitmap);
    if (Dc != nullptr) DeleteDC(Dc);
    Dc = nullptr;
    Bitmap = nullptr;
    Previous = nullptr;
    Width = Height = DrawnWidth = DrawnHeight = 0;
  }
};
