/*
 * A user's logo picture is read on first need, converted to a bitmap matching the DC and then
 * drawn from that copy with transparency.
 */
#include "mappane/userlogo.h"

#include <memory>
#include <string>

#include "core/pathmanager.h"
#include "platform/image/cximage.h"

void UserLogo::Load(HDC dc) {
  if (LoadedOnce) return;
  WCHAR name[kLogoNameCapacity + 1];
  WCHAR stamp[kLogoStampCapacity + 1];
  int number = 0;
  if (!ReadUserLogoRecord(name, stamp, &number)) return;
  // Set before the picture is tried, so an empty name or unreadable file isn't retried on every
  // Draw; only a failed record read is.
  LoadedOnce = true;
  Image.Destroy();
  if (name[0] == 0) return;
  const std::u16string path = UserLogoPicturePath(name);
  CxImage picture;
  if (path.empty() || !picture.Load(path.c_str(), CXIMAGE_FORMAT_BMP)) return;
  HDC memory = CreateCompatibleDC(dc);
  if (memory == nullptr) return;
  HBITMAP bitmap = CreateCompatibleBitmap(dc != nullptr ? dc : memory, picture.GetWidth(), picture.GetHeight());
  if (bitmap != nullptr) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    picture.Draw(memory, 0, 0, picture.GetWidth(), picture.GetHeight());
    SelectObject(memory, old);
    // On success the bitmap is left to Image; on failure it is still ours to delete.
    if (!Image.Init(bitmap, true, 0, 0)) DeleteObject(bitmap);
  }
  DeleteDC(memory);
}

void UserLogo::Draw(HDC dc, int x, int y) {
  if (Image.IsEmpty()) Load(dc);
  if (!Image.IsEmpty()) Image.DrawTransparent(dc, x, y);
}
