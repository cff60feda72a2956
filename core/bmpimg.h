// Bitmaps with a transparency mask drawn with plain GDI, and the lock that serialises them.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/win/sync.h"

// Serialises all BmpImage GDI work across threads. Made at attach (InitGdiLock), deleted at
// detach (DeleteGdiLock); never held while another lock is taken.
extern CRITICAL_SECTION GdiLock;
void InitGdiLock();
void DeleteGdiLock();

// A colour bitmap and its monochrome mask (set where the picture is transparent; the image holds
// black there). Owns both handles; empty (both null) after construction and after Destroy.
class BmpImage {
 public:
  BmpImage() = default;
  ~BmpImage();
  BmpImage(const BmpImage&) = delete;
  BmpImage& operator=(const BmpImage&) = delete;

  // Takes ownership of bitmap and builds the mask: the transparent colour is the top-left pixel
  // when useTopLeft is set, else key; with tolerance > 0 near pixels become exactly transparent
  // first. False, with the caller keeping the bitmap, when the object already holds an image,
  // the bitmap is null, or its size cannot be read (logged).
  bool Init(HBITMAP bitmap, bool useTopLeft, COLORREF key, int tolerance);
  // Loads the module's BITMAP resource and calls Init with tolerance 0.
  bool InitFromResource(int id, bool useTopLeft, COLORREF key);
  // The whole image, opaque, at (x, y).
  void Draw(HDC dc, int x, int y) const;
  // Only the non-transparent pixels; nothing when dc is null.
  void DrawTransparent(HDC dc, int x, int y) const;
  // The same, stretched to width x height with the HALFTONE mode.
  void DrawTransparentStretched(HDC dc, int x, int y, int width, int height) const;
  // 0 and 0 when empty.
  void GetSize(int* width, int* height) const;
  // Deletes both bitmaps; the object may be initialised again.
  void Destroy();

  bool IsEmpty() const { return image_ == nullptr; }
  HBITMAP Image() const { return image_; }
  HBITMAP Mask() const { return mask_; }

 private:
  HBITMAP image_ = nullptr;
  HBITMAP mask_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

// Every pixel of exactly from becomes to, in place (tints the vehicle icons). No lock: the
// caller owns the bitmap and it is selected into no DC.
void ReplaceBitmapColor(HBITMAP bitmap, COLORREF from, COLORREF to);
