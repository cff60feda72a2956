/*
 * Finds resources in the module and hands their bytes to the imaging kit's decoders. Bitmaps are
 * copied into a new GDI bitmap owned by the caller, other pictures go into the caller's CxImage.
 * LoadIconResource builds on LoadResourceImage, and both empty the image first, so a failed load
 * never leaves an old picture behind.
 */
#include "platform/image/resourceimage.h"

#include <string>

namespace {

const BYTE* Bytes(HRSRC resource) { return static_cast<const BYTE*>(LockResource(LoadResource(nullptr, resource))); }

}  // namespace

HBITMAP LoadBitmapW(HINSTANCE module, const WCHAR* name) {
  HRSRC resource = FindResourceW(module, name, RT_BITMAP);
  if (resource == nullptr) return nullptr;
  DecodedImage picture;
  std::string why;
  if (!DecodeDib(Bytes(resource), SizeofResource(module, resource), false, picture, why)) return nullptr;
  HBITMAP bitmap = CreateCompatibleBitmap(nullptr, picture.width, picture.height);
  int stride = 0;
  std::uint32_t* pixels = GetBitmapPixels(bitmap, nullptr, nullptr, &stride);
  if (pixels == nullptr) {
    DeleteObject(bitmap);
    return nullptr;
  }
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      // Forcing alpha to 255 over premultiplied colour shows translucent pixels as if drawn on
      // black. The bitmap's rows are stride apart, the picture's are packed.
      pixels[y * stride + x] = picture.pixels[static_cast<std::size_t>(y) * picture.width + x] | 0xFF000000u;
    }
  }
  return bitmap;
}

bool LoadResourceImage(CxImage& image, HRSRC resource, DWORD format) {
  image.Destroy();
  const DWORD size = SizeofResource(nullptr, resource);
  if (resource == nullptr || size == 0) return false;
  return image.Decode(Bytes(resource), size, format);
}

bool LoadIconResource(CxImage& image, int id, bool cursor, POINT* hotspot) {
  image.Destroy();
  HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(id), cursor ? RT_GROUP_CURSOR : RT_GROUP_ICON);
  // This also refuses a resource that was not found.
  if (!LoadResourceImage(image, resource, CXIMAGE_FORMAT_ICO)) return false;
  if (hotspot != nullptr) {
    // CxImage keeps no hot spot, so the bytes are decoded a second time just to get it.
    DecodedImage unused;
    std::string why;
    DecodeIco(Bytes(resource), SizeofResource(nullptr, resource), unused, why, hotspot);
  }
  return true;
}
