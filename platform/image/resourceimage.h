// Pictures from the module's resources: bitmaps as GDI bitmaps, RCDATA pictures, icons and
// cursors through the imaging kit. Safe from any thread (each call makes its own objects).
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/image/cximage.h"
#include "platform/win/resource.h"

// A new opaque 32-bit colour bitmap from the BITMAP resource (the caller deletes it); null when
// the resource is missing or does not decode.
HBITMAP LoadBitmapW(HINSTANCE module, const WCHAR* name);

// The imaging kit's own resource loader: decodes the resource's bytes in the given format
// (CXIMAGE_FORMAT_UNKNOWN: by signature). False, with the image empty, for a null or empty
// resource or undecodable bytes. Logs nothing.
bool LoadResourceImage(CxImage& image, HRSRC resource, DWORD format);

// The largest picture of the icon (cursor false) or cursor resource id, and a cursor's hot spot
// (hotspot may be null; (0, 0) for an icon). False, with the image empty, when it is missing or
// does not decode.
bool LoadIconResource(CxImage& image, int id, bool cursor, POINT* hotspot);
