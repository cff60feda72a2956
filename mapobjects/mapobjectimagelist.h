// The map-object image list: the one process-wide list of icons for map objects, made empty at
// attach, emptied by every tear-down and freed at detach. The server's icon list fills the
// entries; drawing and the editor's icon chooser take pictures from them.
//
// Thread: the UI thread (attach and detach: the thread that loads the library).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/bmpimg.h"
#include "core/global.h"
#include "platform/image/cximage.h"

namespace MapObjects {

inline constexpr int kImageGroupNameCapacity = 51;  // characters with the terminator

struct MapObjectImageEntry {
  WCHAR GroupName[kImageGroupNameCapacity] = {};
  std::u16string Path;   // the image path on the server; the key of the entry
  BmpImage Bitmap;       // at most one of Bitmap and Picture holds the loaded icon
  CxImage Picture;
  SYSTEMTIME Stamp{};    // year 0 accepts any file
  double LoadedScale = 0;
  double LastTry = 0;
  std::int32_t Tries = 0;
  bool BitmapFlag = false;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
};

class MapObjectImageList {
 public:
  MapObjectImageList() = default;
  ~MapObjectImageList() { Empty(); }
  MapObjectImageList(const MapObjectImageList&) = delete;
  MapObjectImageList& operator=(const MapObjectImageList&) = delete;

  // Frees every entry's texts and pictures and the array; count and capacity 0.
  void FreeEntries();
  // FreeEntries, and the font, the default image and the initialised flag: what the tear-down
  // leaves (the next use initialises the list again). Harmless on an empty list.
  void Empty();

  BmpImage DefaultImage;
  std::unique_ptr<MapObjectImageEntry[]> Entries;
  HFONT Font = nullptr;
  std::int32_t Count = 0;
  std::int32_t Capacity = 0;
  bool Initialised = false;
};

// The one list; null before attach, after detach, or when it could not be made.
MapObjectImageList* GetMapObjectImageList();

void CreateMapObjectImageList();
void EmptyMapObjectImageList();
void FreeMapObjectImageList();

void InstallMapObjectImageStartupHooks(CG::StartupHooks& hooks);

}  // namespace MapObjects
