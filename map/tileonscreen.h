// TileOnScreen: one decoded tile held ready for painting, a 256 x 256 memory bitmap with the
// tile's identity, plus an optional scaled copy (for drawing at another size and for the
// enlarged quarters that stand in for missing deeper tiles), and the checkerboard placeholder.
//
// A slot whose dc is null is free; free slots have no identity and are never found by a lookup.
// A fresh slot shows the checkerboard; it is painted into the bitmap only when something needs it
// (a layer that lets it show through, a draw of a slot without image): an opaque tile of the
// slot's size is decoded straight into the bitmap instead.
// Threads: UI thread (GDI work).
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"
#include "platform/win/wintypes.h"

struct MapSource;

inline constexpr COLORREF kCheckerGrey = 14474460;  // 0xDCDCDC
inline constexpr COLORREF kCheckerWhite = 0xFFFFFF;
inline constexpr int kCheckerCell = 16;

struct TileOnScreen {
  std::int32_t zoom = -1;
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool drawn = false;
  std::int32_t imageSize = 0;
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ oldBitmap = nullptr;
  std::int32_t scaledSize = 0;
  HDC scaledDc = nullptr;
  HBITMAP scaledBitmap = nullptr;
  HGDIOBJ scaledOld = nullptr;

  // The bitmap's pixels are not yet the checkerboard the slot shows (see above).
  bool checkerPending = false;

  bool IsFree() const { return dc == nullptr; }
  // A fresh slot showing the checkerboard, without identity. False (slot free) when GDI fails.
  bool Create(HDC reference);
  // Decodes one PNG or JPEG image and draws it over what the slot holds (alpha composes). A
  // failed decode leaves the slot showing what it showed.
  bool InitTile(const MapSource* source, const BYTE* data, int size, const WCHAR* imageType);
  // The slot as a size x size square at (x, y); false for the checkerboard of a slot without
  // image (drawn anyway) and for a free slot.
  bool Draw(HDC dest, int x, int y, int size);
  // The part of this (zoom - 1) or (zoom - 2) tile that covers tile (tileX, tileY) of zoom,
  // enlarged 2 or 4 times, as a size x size square at (x, y).
  bool DrawQuarter2x(HDC dest, int x, int y, int zoom, int tileX, int tileY, int size);
  bool DrawQuarter4x(HDC dest, int x, int y, int zoom, int tileX, int tileY, int size);
  void Reset();
  void ReleaseScaled();
  void EnsureScaledCopy(HDC reference, int size);

 private:
  // Paints the checkerboard into the bitmap when it is still pending.
  void EnsureChecker();
  // The first image of a fresh slot, opaque and of the slot's size, decoded into the bitmap.
  // False when the image needs the general path (nothing written); decoded tells whether it
  // decoded at all.
  bool DecodeStraightIn(const BYTE* data, int size, DWORD format, bool* decoded);
  bool DrawPart(HDC dest, int x, int y, int zoom, int tileX, int tileY, int size, int factor);
};

// Wraps x and y into 0 .. 2^zoom - 1 and returns 2^zoom.
int WrapTileXY(int zoom, int* x, int* y);
// The checkerboard as a 256 x 256 square at (x, y).
void DrawTilePlaceholder(HDC dest, int x, int y);
// The image format of tile data: CXIMAGE_FORMAT_PNG or _JPG, or 0 when it cannot be decoded.
DWORD ChooseTileFormat(const BYTE* data, int size, const WCHAR* imageType);
