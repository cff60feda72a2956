/*
 * Draws bitmaps with transparent areas by using a one-bit mask and raster operations. Init
 * prepares a pair: the mask has set bits where the picture is transparent, and the picture is
 * black there. Drawing then ANDs the mask into the target and ORs the picture over it, which works
 * only because of that black. BmpImage methods that touch GDI handles run under GdiLock, while
 * ReplaceBitmapColor applies the same mask technique to a bitmap its caller owns, without the
 * lock.
 */
#include "core/bmpimg.h"

#include <cstdlib>

#include "core/diagnosticlog.h"
#include "platform/image/resourceimage.h"

CRITICAL_SECTION GdiLock;

void InitGdiLock() {
  // A non-null Impl marks a lock that exists, so a repeated call does not initialise a lock that
  // may be in use.
  if (GdiLock.Impl == nullptr) InitializeCriticalSection(&GdiLock);
}

void DeleteGdiLock() {
  if (GdiLock.Impl != nullptr) DeleteCriticalSection(&GdiLock);
}

namespace {

// Holds GdiLock when it exists (objects destroyed after detach still release their handles).
class GdiLockScope {
 public:
  // The result is kept in held_, so the destructor leaves just the lock that this scope entered.
  GdiLockScope() : held_(GdiLock.Impl != nullptr) {
    if (held_) EnterCriticalSection(&GdiLock);
  }
  ~GdiLockScope() {
    if (held_) LeaveCriticalSection(&GdiLock);
  }
  GdiLockScope(const GdiLockScope&) = delete;
  GdiLockScope& operator=(const GdiLockScope&) = delete;

 private:
  bool held_;
};

// A memory DC with one bitmap selected for its scope.
class SelectedBitmap {
 public:
  SelectedBitmap(HDC reference, HBITMAP bitmap) : dc_(CreateCompatibleDC(reference)) {
    // GDI lets a bitmap be selected into one DC at a time. If it is selected elsewhere,
    // SelectObject returns null and Ok() is false.
    if (dc_ != nullptr) old_ = SelectObject(dc_, bitmap);
  }
  ~SelectedBitmap() {
    if (dc_ == nullptr) return;
    // The old bitmap goes back first, so that the caller's bitmap is free to be selected again or
    // deleted.
    if (old_ != nullptr) SelectObject(dc_, old_);
    DeleteDC(dc_);
  }
  SelectedBitmap(const SelectedBitmap&) = delete;
  SelectedBitmap& operator=(const SelectedBitmap&) = delete;
  bool Ok() const { return dc_ != nullptr && old_ != nullptr; }
  HDC dc() const { return dc_; }

 private:
  HDC dc_;
  HGDIOBJ old_ = nullptr;
};

// With key 255 and tolerance 10, a channel of 250 is near, while 255 itself is not, so a pixel
// that shares one channel with the key keeps its colour.
bool Near(int channel, int key, int tolerance) { return channel != key && std::abs(channel - key) <= tolerance; }

// Pixels whose three channels all differ from the key by at most tolerance become the key.
void SnapToKey(HBITMAP bitmap, COLORREF key, int tolerance) {
  int width = 0, height = 0, stride = 0;
  std::uint32_t* px = GetBitmapPixels(bitmap, &width, &height, &stride);
  if (px == nullptr) return;
  // COLORREF stores red in the low byte and the pixels store blue there, so the channels are
  // reordered: RGB(1, 2, 3) is 0x00030201 as a COLORREF and 0xFF010203 as a pixel.
  const std::uint32_t keyPixel = 0xFF000000u | (GetRValue(key) << 16) | (GetGValue(key) << 8) | GetBValue(key);
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      // stride counts pixels, not bytes, because px points to 32-bit units.
      std::uint32_t& p = px[y * stride + x];
      const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      if (Near(r, GetRValue(key), tolerance) && Near(g, GetGValue(key), tolerance) &&
          Near(b, GetBValue(key), tolerance)) {
        p = keyPixel;
      }
    }
  }
}

}  // namespace

BmpImage::~BmpImage() { Destroy(); }

bool BmpImage::Init(HBITMAP bitmap, bool useTopLeft, COLORREF key, int tolerance) {
  GdiLockScope lock;
  if (image_ != nullptr || bitmap == nullptr) return false;
  BITMAP info{};
  if (GetObjectW(bitmap, sizeof info, &info) != static_cast<int>(sizeof info) || info.bmWidth <= 0 ||
      info.bmHeight <= 0) {
    LogWrite(GetDiagnosticLog(), LOG_INFO, u"bmpimg", u"BmpImage::Init", __LINE__, u"Unable to load bitmap resource");
    return false;
  }
  HBITMAP mask = CreateBitmap(info.bmWidth, info.bmHeight, 1, 1, nullptr);
  if (mask == nullptr) return false;
  {
    SelectedBitmap image(nullptr, bitmap);
    SelectedBitmap maskDc(nullptr, mask);
    if (!image.Ok() || !maskDc.Ok()) {
      DeleteObject(mask);
      return false;
    }
    // Everything that can fail comes before this point, so a bitmap given back to the caller is
    // unchanged. The corner pixel is read before snapping alters any pixel.
    const COLORREF transparent = useTopLeft ? GetPixel(image.dc(), 0, 0) : key;
    if (tolerance > 0) SnapToKey(bitmap, transparent, tolerance);
    // When GDI copies colour to monochrome, pixels equal to the source DC's background colour
    // become 1 and the others 0. That is how the mask is made.
    const COLORREF oldBk = SetBkColor(image.dc(), transparent);
    BitBlt(maskDc.dc(), 0, 0, info.bmWidth, info.bmHeight, image.dc(), 0, 0, SRCCOPY);
    SetBkColor(image.dc(), oldBk);
    // From monochrome to colour, 0 bits take the text colour and 1 bits the background. ANDing
    // white keeps opaque pixels, and ANDing black clears the transparent ones.
    SetTextColor(image.dc(), RGB(255, 255, 255));
    SetBkColor(image.dc(), RGB(0, 0, 0));
    BitBlt(image.dc(), 0, 0, info.bmWidth, info.bmHeight, maskDc.dc(), 0, 0, SRCAND);
  }
  // Stored after the scope above has deselected both bitmaps, because drawing must select them
  // again.
  image_ = bitmap;
  mask_ = mask;
  width_ = info.bmWidth;
  height_ = info.bmHeight;
  return true;
}

bool BmpImage::InitFromResource(int id, bool useTopLeft, COLORREF key) {
  HBITMAP bitmap = LoadBitmapW(nullptr, MAKEINTRESOURCEW(id));
  if (bitmap == nullptr) return false;
  if (!Init(bitmap, useTopLeft, key, 0)) {
    // A failed Init leaves ownership here, so the bitmap has to be deleted.
    DeleteObject(bitmap);
    return false;
  }
  return true;
}

void BmpImage::Draw(HDC dc, int x, int y) const {
  GdiLockScope lock;
  if (dc == nullptr || image_ == nullptr) return;
  SelectedBitmap image(dc, image_);
  // Transparent areas come out black, since Init cleared them.
  if (image.Ok()) BitBlt(dc, x, y, width_, height_, image.dc(), 0, 0, SRCCOPY);
}

void BmpImage::DrawTransparent(HDC dc, int x, int y) const {
  GdiLockScope lock;
  if (dc == nullptr || image_ == nullptr) return;
  // The mask's SRCAND and the picture's SRCPAINT in one pass, straight from the two bitmaps.
  DrawMaskedBitmap(dc, x, y, image_, mask_);
}

void BmpImage::DrawTransparentStretched(HDC dc, int x, int y, int width, int height) const {
  GdiLockScope lock;
  if (dc == nullptr || image_ == nullptr) return;
  SelectedBitmap image(dc, image_);
  SelectedBitmap mask(dc, mask_);
  if (!image.Ok() || !mask.Ok()) return;
  // The colours are the reverse of those in Init: transparent bits become white, so the AND keeps
  // the target there, and opaque bits become black, which clears the place for the picture's OR.
  const COLORREF oldBk = SetBkColor(dc, RGB(255, 255, 255));
  const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
  const int oldMode = SetStretchBltMode(dc, HALFTONE);
  StretchBlt(dc, x, y, width, height, mask.dc(), 0, 0, width_, height_, SRCAND);
  StretchBlt(dc, x, y, width, height, image.dc(), 0, 0, width_, height_, SRCPAINT);
  SetStretchBltMode(dc, oldMode);
  SetTextColor(dc, oldText);
  SetBkColor(dc, oldBk);
}

void BmpImage::GetSize(int* width, int* height) const {
  if (width != nullptr) *width = image_ != nullptr ? width_ : 0;
  if (height != nullptr) *height = image_ != nullptr ? height_ : 0;
}

void BmpImage::Destroy() {
  GdiLockScope lock;
  if (image_ != nullptr) DeleteObject(image_);
  if (mask_ != nullptr) DeleteObject(mask_);
  image_ = nullptr;
  mask_ = nullptr;
  width_ = 0;
  height_ = 0;
}

void ReplaceBitmapColor(HBITMAP bitmap, COLORREF from, COLORREF to) {
  BITMAP info{};
  if (GetObjectW(bitmap, sizeof info, &info) != static_cast<int>(sizeof info)) return;
  HBITMAP mask = CreateBitmap(info.bmWidth, info.bmHeight, 1, 1, nullptr);
  if (mask == nullptr) return;
  {
    SelectedBitmap image(nullptr, bitmap);
    SelectedBitmap maskDc(nullptr, mask);
    if (image.Ok() && maskDc.Ok()) {
      // A pixel equal to from gets mask bit 1, is ANDed to black and then ORed to the new colour.
      // Any other pixel gets 0, is ANDed with white and ORed with black, and so stays as it was.
      SetBkColor(image.dc(), from);
      BitBlt(maskDc.dc(), 0, 0, info.bmWidth, info.bmHeight, image.dc(), 0, 0, SRCCOPY);
      // Clear the matching pixels: set mask bits paint black (background), clear bits white.
      SetTextColor(image.dc(), RGB(255, 255, 255));
      SetBkColor(image.dc(), RGB(0, 0, 0));
      BitBlt(image.dc(), 0, 0, info.bmWidth, info.bmHeight, maskDc.dc(), 0, 0, SRCAND);
      // OR in the mask painted in the new colour: set bits in `to`, clear bits black.
      SetTextColor(image.dc(), RGB(0, 0, 0));
      SetBkColor(image.dc(), to);
      BitBlt(image.dc(), 0, 0, info.bmWidth, info.bmHeight, maskDc.dc(), 0, 0, SRCPAINT);
    }
  }
  // Runs after the inner scope because a bitmap still selected into a DC cannot be deleted.
  DeleteObject(mask);
}
