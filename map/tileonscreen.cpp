/*
 * Turns encoded map tiles into memory bitmaps and paints them on a device context. A slot goes
 * from Create, which defers its checkerboard, through InitTile, which decodes an image into the
 * bitmap, to Draw or DrawPart, which copy it out. checkerPending and imageSize carry the state
 * between these steps: pending means the bitmap's pixels cannot be shown yet, and imageSize 0
 * means no image has been stored. One scaled copy is cached per slot, so new content has to
 * discard it.
 */
#include "map/tileonscreen.h"

#include <string>

#include "core/diagnosticlog.h"
#include "map/mapmanager.h"
#include "map/projection.h"
#include "platform/image/cximage.h"

namespace {

constexpr const WCHAR* kLogFile = u"tileonscreen";

bool StartsWith(const WCHAR* text, const char* prefix) {
  if (text == nullptr) return false;
  for (; *prefix != 0; ++prefix, ++text) {
    if (*text != static_cast<WCHAR>(*prefix)) return false;
  }
  return true;
}

// White goes down first, then grey on cells whose row + col is even, so the top-left cell is grey.
// With 256-pixel tiles and 16-pixel cells that is a 16 x 16 board.
void PaintChecker(HDC dc, int x, int y) {
  if (HBRUSH white = CreateSolidBrush(kCheckerWhite)) {
    RECT r{x, y, x + kTileSize, y + kTileSize};
    FillRect(dc, &r, white);
    DeleteObject(white);
  }
  HBRUSH grey = CreateSolidBrush(kCheckerGrey);
  if (grey == nullptr) return;
  for (int row = 0; row < kTileSize / kCheckerCell; ++row) {
    for (int col = 0; col < kTileSize / kCheckerCell; ++col) {
      if ((row + col) % 2 != 0) continue;
      RECT cell{x + col * kCheckerCell, y + row * kCheckerCell, x + (col + 1) * kCheckerCell, y + (row + 1) * kCheckerCell};
      FillRect(dc, &cell, grey);
    }
  }
  DeleteObject(grey);
}

// Logs that tile data of the format did not decode; false.
bool LogDecodeError(DWORD format) {
  LogWrite(GetDiagnosticLog(), LOG_ERROR, kLogFile, u"TileOnScreen::InitTile", __LINE__,
           format == CXIMAGE_FORMAT_PNG ? u"CXIMAGE_FORMAT_PNG decode error" : u"CXIMAGE_FORMAT_JPG decode error");
  return false;
}

// The old bitmap is selected back first because GDI does not delete a bitmap that is still
// selected into a DC. Nulling the handles makes a repeated call harmless.
void ReleaseDc(HDC& dc, HBITMAP& bitmap, HGDIOBJ& old) {
  if (dc != nullptr && old != nullptr) SelectObject(dc, old);
  if (bitmap != nullptr) DeleteObject(bitmap);
  if (dc != nullptr) DeleteDC(dc);
  dc = nullptr;
  bitmap = nullptr;
  old = nullptr;
}

}  // namespace

// The PNG letters in the data win over the declared type, so a PNG labelled "jpg" is still decoded
// as PNG. Otherwise the type's prefix decides, in all-lower or all-upper case; a null type gives
// 0.
DWORD ChooseTileFormat(const BYTE* data, int size, const WCHAR* imageType) {
  if (data != nullptr && size > 4 && data[1] == 'P' && data[2] == 'N' && data[3] == 'G') return CXIMAGE_FORMAT_PNG;
  if (StartsWith(imageType, "png") || StartsWith(imageType, "PNG")) return CXIMAGE_FORMAT_PNG;
  if (StartsWith(imageType, "jpg") || StartsWith(imageType, "JPG") || StartsWith(imageType, "jpeg") ||
      StartsWith(imageType, "JPEG")) {
    return CXIMAGE_FORMAT_JPG;
  }
  return 0;
}

int WrapTileXY(int zoom, int* x, int* y) {
  const int n = GetZoomLevelTables().TileCount[ClampZoomLevel(zoom)];
  *x %= n;
  // C++ remainders keep the dividend's sign: with n = 8, x = -1 stays -1 and becomes 7 here, while
  // x = 9 is already 1.
  if (*x < 0) *x += n;
  *y %= n;
  if (*y < 0) *y += n;
  return n;
}

void DrawTilePlaceholder(HDC dest, int x, int y) { PaintChecker(dest, x, y); }

bool TileOnScreen::Create(HDC reference) {
  Reset();
  dc = CreateCompatibleDC(reference);
  if (dc == nullptr) return false;
  bitmap = CreateCompatibleBitmap(reference, kTileSize, kTileSize);
  if (bitmap == nullptr) {
    DeleteDC(dc);
    dc = nullptr;
    return false;
  }
  oldBitmap = SelectObject(dc, bitmap);
  checkerPending = true;
  return true;
}

void TileOnScreen::EnsureChecker() {
  if (!checkerPending || dc == nullptr) return;
  PaintChecker(dc, 0, 0);
  checkerPending = false;
}

// The return value says whether the image was dealt with here, not whether it succeeded; that is
// in decoded. Requiring checkerPending limits this path to a slot without an image, since
// overwriting the pixels later would lose the layers already drawn.
bool TileOnScreen::DecodeStraightIn(const BYTE* data, int size, DWORD format, bool* decoded) {
  *decoded = false;
  if (!checkerPending) return false;
  int width = 0, height = 0, stride = 0;
  std::uint32_t* pixels = GetBitmapPixels(bitmap, &width, &height, &stride);
  if (pixels == nullptr || width != kTileSize || height != kTileSize) return false;
  std::string why;
  switch (DecodeOpaqueInto(data, static_cast<size_t>(size), format, pixels, kTileSize, kTileSize, stride, why)) {
    case OpaqueDecode::Decoded:
      *decoded = true;
      checkerPending = false;
      return true;
    case OpaqueDecode::Failed:
      // What the decoder wrote is not shown: the checkerboard is still pending over it.
      return true;
    case OpaqueDecode::Unsuitable: break;
  }
  return false;
}

bool TileOnScreen::InitTile(const MapSource* /*source*/, const BYTE* data, int size, const WCHAR* imageType) {
  if (dc == nullptr || data == nullptr || size <= 0) return false;
  const DWORD format = ChooseTileFormat(data, size, imageType);
  if (format == 0) return false;
  bool decoded = false;
  if (DecodeStraightIn(data, size, format, &decoded)) {
    if (!decoded) return LogDecodeError(format);
    imageSize = kTileSize;
    ReleaseScaled();
    return true;
  }
  CxImage image;
  if (!image.Decode(data, static_cast<size_t>(size), format)) return LogDecodeError(format);
  // The decode has succeeded by now, so a failed one leaves the slot untouched. Transparent parts
  // of the image need real checkerboard pixels beneath them.
  EnsureChecker();
  imageSize = image.GetWidth();
  image.Draw(dc, 0, 0, -1, -1, nullptr, false);
  ReleaseScaled();  // a copy of the former content is stale
  return true;
}

void TileOnScreen::ReleaseScaled() {
  ReleaseDc(scaledDc, scaledBitmap, scaledOld);
  scaledSize = 0;
}

void TileOnScreen::Reset() {
  ReleaseScaled();
  ReleaseDc(dc, bitmap, oldBitmap);
  checkerPending = false;
  imageSize = 0;
  zoom = -1;
  x = 0;
  y = 0;
  drawn = false;
}

void TileOnScreen::EnsureScaledCopy(HDC reference, int size) {
  // Only one size is kept, so alternating between sizes rebuilds the copy each time.
  if (scaledSize == size && scaledDc != nullptr) return;
  ReleaseScaled();
  if (dc == nullptr || size <= 0 || imageSize <= 0) return;
  scaledDc = CreateCompatibleDC(reference);
  if (scaledDc == nullptr) return;
  scaledBitmap = CreateCompatibleBitmap(reference, size, size);
  if (scaledBitmap == nullptr) {
    DeleteDC(scaledDc);
    scaledDc = nullptr;
    return;
  }
  scaledOld = SelectObject(scaledDc, scaledBitmap);
  const int previous = SetStretchBltMode(scaledDc, HALFTONE);
  StretchBlt(scaledDc, 0, 0, size, size, dc, 0, 0, imageSize, imageSize, SRCCOPY);
  SetStretchBltMode(scaledDc, previous);
  // Set last: after any failure above scaledSize stays 0, which is how callers detect that there
  // is no copy.
  scaledSize = size;
}

bool TileOnScreen::Draw(HDC dest, int x0, int y0, int size) {
  if (dc == nullptr) return false;
  // The placeholder is copied at kTileSize whatever size was asked for.
  if (imageSize == 0) {
    EnsureChecker();
    BitBlt(dest, x0, y0, kTileSize, kTileSize, dc, 0, 0, SRCCOPY);
    return false;
  }
  if (size == imageSize) {
    BitBlt(dest, x0, y0, size, size, dc, 0, 0, SRCCOPY);
    return true;
  }
  EnsureScaledCopy(dest, size);
  if (scaledDc != nullptr && scaledSize == size) {
    BitBlt(dest, x0, y0, size, size, scaledDc, 0, 0, SRCCOPY);
  } else {
    // Without a scaled copy the tile is stretched straight into dest, whose stretch mode is then
    // restored.
    const int previous = SetStretchBltMode(dest, HALFTONE);
    StretchBlt(dest, x0, y0, size, size, dc, 0, 0, imageSize, imageSize, SRCCOPY);
    SetStretchBltMode(dest, previous);
  }
  return true;
}

bool TileOnScreen::DrawPart(HDC dest, int x0, int y0, int tileZoom, int tileX, int tileY, int size, int factor) {
  if (dc == nullptr || imageSize == 0) return false;
  // Wrapping first keeps the remainders below non-negative, so the source offset stays inside the
  // copy.
  WrapTileXY(tileZoom, &tileX, &tileY);
  EnsureScaledCopy(dest, factor * size);
  if (scaledDc == nullptr || scaledSize != factor * size) return false;
  // With factor 4, size 256 and tileX 13, the copy is 1024 wide and 13 % 4 = 1 selects the column
  // starting at 256.
  BitBlt(dest, x0, y0, size, size, scaledDc, size * (tileX % factor), size * (tileY % factor), SRCCOPY);
  return true;
}

bool TileOnScreen::DrawQuarter2x(HDC dest, int x0, int y0, int tileZoom, int tileX, int tileY, int size) {
  return DrawPart(dest, x0, y0, tileZoom, tileX, tileY, size, 2);
}

bool TileOnScreen::DrawQuarter4x(HDC dest, int x0, int y0, int tileZoom, int tileX, int tileY, int size) {
  return DrawPart(dest, x0, y0, tileZoom, tileX, tileY, size, 4);
}
