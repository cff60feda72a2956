// The map-object image list: the one process-wide list of icons for map objects, made empty at
// attach, emptied by every tear-down and freed at detach. The server's icon list fills the
// entries; drawing and the editor's icon chooser take pictures from them.
//
// An icon is loaded from its file in the map-object image folder when the file is there with the
// server's time stamp; otherwise the list asks the server for the file ("U441"), at most every
// 30 seconds and at most ten times per icon. The session writes the file when it arrives and
// calls RetryImage, so the next paint loads it.
//
// The file of an icon is its path without one leading separator, every "/" and "\" made "_";
// a name that is then still not a plain file name ("", ".", "..", or holding a character a file
// name cannot hold) is never opened, so every icon stays inside its folder.
//
// Thread: the UI thread (attach and detach: the thread that loads the library).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/bmpimg.h"
#include "core/global.h"
#include "platform/image/cximage.h"

struct PIXELPOINTS;

namespace MapObjects {

inline constexpr int kImageGroupNameCapacity = 51;  // characters with the terminator
inline constexpr int kImagePathCapacity = 260;      // characters with the terminator
inline constexpr int kExtraImageEntries = 50;       // room kept beyond the server's list
inline constexpr double kImageRetrySeconds = 30;
inline constexpr int kMaxImageTries = 10;
inline constexpr int kDefaultImageResource = 323;   // 9 x 9 bitmap with a transparency mask
inline constexpr int kLabelFontHeight = 13;
// The request that asks the server for an icon file.
inline constexpr const char* kImageRequestCode = "U441";
inline constexpr int kImageRequestPathBytes = 599;
inline constexpr int kRequestNameUnits = 79;        // what the queues compare of a request name

// How the list asks the server for files. The session binding installs the connection's; with
// none installed nothing is asked for.
class IMapObjectImageRequests {
 public:
  virtual ~IMapObjectImageRequests() = default;
  // True when a request with that name waits in a queue of any of the session's HTTP clients.
  virtual bool IsRequestQueued(const WCHAR* name) = 0;
  // Sends the request line (ended by CR LF) with kind 0, no ids, the name, on the second queue.
  virtual void SendImageRequest(const char* line, const WCHAR* name) = 0;
};
void SetMapObjectImageRequests(IMapObjectImageRequests* requests);  // borrowed; null: none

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

  // True when the icon can be drawn now. Otherwise, paced and counted, the file is asked for.
  bool EnsureLoaded(double scale);
  // Loads the icon from its file at the scale; false for a missing, stale, refused or undecodable
  // file (the entry's picture is then left as it was).
  bool LoadFile(double scale);
  // Drops the loaded picture (the path, stamp and counters stay).
  void ClearPicture();
  bool HasPicture() const { return !Bitmap.IsEmpty() || Picture.IsValid(); }
};

// The outline width of a line object at a zoom level: 5 up to zoom 10, 6 to 10 for zooms 11 to
// 15, 12 at 16, 14 from 17.
int GetMapObjectLineWidth(int zoom);
// The constant alpha of a circle's translucent fill at a pixel radius; 0 (no fill) up to 10.
int GetCircleFillAlpha(int pixelRadius);

// The file name (inside the image folder) of an icon path: one leading "/" or "\" dropped, the
// others made "_", at most 259 characters. Empty when that is not a plain file name.
std::u16string IconFileName(const WCHAR* path);

class MapObjectImageList {
 public:
  MapObjectImageList() = default;
  ~MapObjectImageList() { Empty(); }
  MapObjectImageList(const MapObjectImageList&) = delete;
  MapObjectImageList& operator=(const MapObjectImageList&) = delete;

  // Once until the next Empty: the label font and the default image.
  void Init();
  // Replaces all entries from the server's icon list (group, path, stamp, flag per entry); false
  // (entries unchanged) for a line of one field or a field count not 1 + a multiple of 4.
  bool LoadFromServerList(char* line);
  // The entry with exactly this path; when absent and there is room, a new entry for it. -1 for
  // an empty path or a full list.
  std::int32_t FindOrAdd(const WCHAR* path);
  // A file for the path arrived: its entry (added like FindOrAdd) may load it at once.
  void RetryImage(const WCHAR* path);
  // The icon request of that name was dropped unsent: the entries it asked for are asked for
  // again at their next paint, the dropped request not counted as a try.
  void RequestDropped(const WCHAR* name);
  // The entry's path; outside 0 .. count-1 entry 0's; null without entries.
  const WCHAR* GetPath(std::int32_t index) const;
  MapObjectImageEntry* GetEntry(std::int32_t index) {
    return index >= 0 && index < Count ? &Entries[static_cast<std::size_t>(index)] : nullptr;
  }

  // Paints one object or icon cell (see the drawing of map objects). points may be null.
  void DrawMapObject(HDC dc, int x, int y, std::int32_t imageIndex, bool fill, COLORREF fillColour, int minWidth,
                     int minHeight, int borderWidth, COLORREF borderColour, const WCHAR* label, int edgeX, int edgeY,
                     const PIXELPOINTS* points, bool pointNumbers, double iconScale, bool icon, bool labelFlag,
                     int zoom);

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
