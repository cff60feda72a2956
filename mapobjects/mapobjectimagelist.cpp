/*
 * Keeps the icons of map objects and paints one object at a time onto a device context. Entries
 * come in bulk from a server line or singly through FindOrAdd, and the index returned there is
 * what DrawMapObject takes. A picture is loaded from the image folder when it is first drawn; if
 * that fails, a request goes out through the installed request interface and the default picture
 * is drawn meanwhile. LastTry and Tries in each entry limit how often this happens. One
 * process-wide list is created, emptied and freed by startup hooks, while its font and default
 * picture are made by Init on first use.
 */
#include "mapobjects/mapobjectimagelist.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "core/boundedtext.h"
#include "core/file.h"
#include "core/gdipluscanvas.h"
#include "core/hiddenwindow.h"
#include "core/numbertext.h"
#include "core/pathmanager.h"
#include "core/uifonts.h"
#include "mapobjects/packetwire.h"
#include "mapobjects/polygonpoints.h"
#include "mapobjects/polyline.h"
#include "core/diagnosticlog.h"
#include "platform/file/file.h"
#include "platform/win/lasterror.h"

namespace MapObjects {

namespace {

// A plain pointer: the list is made and freed by the attach and detach slots, which may run after
// the runtime has destroyed the C++ statics of the library.
MapObjectImageList* g_list = nullptr;
// May be null, in which case no requests are sent and icons come from the folder alone. It is not
// owned here, so it must outlive its use or be set back to null.
IMapObjectImageRequests* g_requests = nullptr;

constexpr int kFieldsPerEntry = 4;

// The extension from the last ".", compared ignoring case.
bool HasExtension(const std::u16string& name, const WCHAR* extension) {
  // The part compared includes the dot, so extensions are passed as ".png". A name without a dot
  // has no extension.
  const std::size_t dot = name.rfind(u'.');
  return dot != std::u16string::npos && WcsICompareSafe(name.c_str() + dot, extension) == 0;
}

DWORD FormatOfName(const std::u16string& name) {
  if (HasExtension(name, u".png")) return CXIMAGE_FORMAT_PNG;
  if (HasExtension(name, u".jpg") || HasExtension(name, u".jpeg")) return CXIMAGE_FORMAT_JPG;
  if (HasExtension(name, u".bmp")) return CXIMAGE_FORMAT_BMP;
  return CXIMAGE_FORMAT_UNKNOWN;
}

// The same minute: year, month, day, hour and minute.
bool SameMinute(const SYSTEMTIME& a, const SYSTEMTIME& b) {
  return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay && a.wHour == b.wHour &&
         a.wMinute == b.wMinute;
}

double SecondsSince(double then) {
  const double now = GetUptimeSeconds();
  // The uptime is taken to restart after 2^32 milliseconds, which is 4294967.296 seconds. With
  // then = 4294960 and now = 5, the result is 5 + 4294967.296 - 4294960 = 12.296 seconds.
  return then > now ? now + 4294967.296 - then : now - then;
}

}  // namespace

void SetMapObjectImageRequests(IMapObjectImageRequests* requests) { g_requests = requests; }

// Flattens an image path into a single file name: "/a/b.png" becomes "a_b.png". LoadFile looks for
// exactly this name, so files must be stored under it. Null, empty or invalid names give an empty
// result, which LoadFile treats as a failure.
std::u16string IconFileName(const WCHAR* path) {
  std::u16string name = path != nullptr ? path : u"";
  if (!name.empty() && (name[0] == u'/' || name[0] == u'\\')) name.erase(0, 1);
  for (WCHAR& c : name) {
    if (c == u'/' || c == u'\\') c = u'_';
  }
  if (name.size() > kImagePathCapacity - 1) name.resize(kImagePathCapacity - 1);
  if (!_File::IsValidFileName(name.c_str())) return {};
  return name;
}

// ---- Entries --------------------------------------------------------------------------------

void MapObjectImageEntry::ClearPicture() {
  // Drops only the loaded picture; path, stamp and request counters stay as they are.
  Bitmap.Destroy();
  Picture.Destroy();
  LoadedScale = 0;
  Width = 0;
  Height = 0;
}

// Loads the picture from the image folder at the given scale and returns false on failure. It
// sends no requests; that is left to EnsureLoaded.
bool MapObjectImageEntry::LoadFile(double scale) {
  if (HasPicture() && LoadedScale == scale) return true;
  // The folder is brought up to date when the data-folder tree is due to be built.
  PathManager& paths = GetPathManager();
  const std::u16string folder = paths.GetFolder(PathFolder::MapObImg);
  if (folder.empty()) return false;
  const std::u16string name = IconFileName(Path.c_str());
  if (name.empty()) return false;
  const std::u16string file = paths.MakeFilePath(PathFolder::MapObImg, name.c_str());
  platform::FileFindData found;
  if (file.empty() || !_File::FileExists(file.c_str(), &found) || found.kind != platform::FileKind::File) return false;
  // A file whose write time differs from the listed minute counts as missing, so that a changed
  // image is requested anew. A stamp with year 0 accepts a file of any date.
  if (Stamp.wYear != 0 && !SameMinute(found.lastWriteTime, Stamp)) return false;

  CxImage picture;
  if (!picture.Load(file.c_str(), FormatOfName(name))) return false;
  int width = picture.GetWidth();
  int height = picture.GetHeight();
  if (scale != 1) {
    // Sizes are cut to whole pixels: 33 * 0.65 = 21.45 becomes 21. A side that shrinks below one
    // pixel makes the load fail.
    width = static_cast<int>(width * scale);
    height = static_cast<int>(height * scale);
    if (width < 1 || height < 1 || !picture.Resample(width, height)) return false;
  }
  // The old picture is kept until the new one is decoded and scaled. A failure after this point
  // leaves the entry without a picture.
  ClearPicture();
  if (BitmapFlag) {
    HBITMAP bitmap = picture.MakeBitmap();
    if (bitmap == nullptr || !Bitmap.Init(bitmap, true, 0, 0)) {
      // Bitmap did not take the handle over, so it has to be deleted here.
      if (bitmap != nullptr) DeleteObject(bitmap);
      return false;
    }
  } else {
    Picture = std::move(picture);
  }
  Width = width;
  Height = height;
  LastTry = 0;
  LoadedScale = scale;
  return true;
}

// Returns true when the entry can be drawn; on false the caller uses the default picture.
bool MapObjectImageEntry::EnsureLoaded(double scale) {
  if (Path.empty()) return false;
  // A loaded bitmap is accepted at whatever scale it was made. Entries held in Picture go on to
  // LoadFile, which reloads them when the scale changes.
  if (!Bitmap.IsEmpty()) return true;
  // While a request is recent the folder is not searched either, so a file that has arrived is
  // noticed after the wait or once RetryImage has cleared LastTry.
  if (LastTry != 0 && SecondsSince(LastTry) < kImageRetrySeconds) return false;
  if (LoadFile(scale)) return true;
  // The limit is tested after LoadFile, so a file that turns up later is still loaded when no more
  // requests are sent.
  if (Tries >= kMaxImageTries) return false;
  ++Tries;
  // The queue knows a request by this shortened name, and RequestDropped shortens paths the same
  // way. The request line is built from the whole path, within its byte limit.
  const std::u16string name = Path.substr(0, kRequestNameUnits);
  if (g_requests == nullptr || g_requests->IsRequestQueued(name.c_str())) return false;
  const std::string line = std::string(kImageRequestCode) + "," +
                           Utf8Field(Path.c_str(), kImageRequestPathBytes, true);
  g_requests->SendImageRequest(line.c_str(), name.c_str());
  LastTry = GetUptimeSeconds();
  return false;
}

// ---- The list -------------------------------------------------------------------------------

void MapObjectImageList::Init() {
  // The drawing code calls this repeatedly; only the first call after construction or Empty does
  // any work.
  if (Initialised) return;
  Initialised = true;
  Font = CreateUiFont(u"Tahoma", 0, kLabelFontHeight);
  DefaultImage.InitFromResource(kDefaultImageResource, true, 0);
}

// Replaces the entries with those in the line. A null line or a wrong field count leaves the
// current entries alone, while a failed allocation leaves the list empty.
bool MapObjectImageList::LoadFromServerList(char* line) {
  if (line == nullptr) return false;
  std::vector<char*> fields = SplitAllFields(line);
  const auto n = static_cast<std::int32_t>(fields.size());
  // One leading field is followed by groups of name, path, stamp and bitmap flag. Nine fields give
  // (9 - 1) / 4 = 2 groups; eight fields are refused.
  if (n <= 1 || (n - 1) % kFieldsPerEntry != 0) return false;
  const std::int32_t groups = (n - 1) / kFieldsPerEntry;
  FreeEntries();
  // The array does not grow later, so the spare entries are the room FindOrAdd has for further
  // paths.
  const std::int32_t capacity = groups + kExtraImageEntries;
  Entries.reset(new (std::nothrow) MapObjectImageEntry[static_cast<std::size_t>(capacity)]);
  if (!Entries) return false;
  Capacity = capacity;
  for (std::int32_t k = 0; k < groups; ++k) {
    char** group = &fields[static_cast<std::size_t>(1 + k * kFieldsPerEntry)];
    const std::u16string name = WireText(group[0], kImageGroupNameCapacity, true);
    const std::u16string path = WireText(group[1], kImagePathCapacity, true);
    // A group without a path keeps its slot, so entry k still belongs to group k.
    if (path.empty()) continue;
    MapObjectImageEntry& entry = Entries[static_cast<std::size_t>(k)];
    entry.Path = path;
    WcsCopy(entry.GroupName, kImageGroupNameCapacity, name.c_str());
    ParseCompactDateTime(&entry.Stamp, group[2]);
    entry.ClearPicture();
    entry.LastTry = 0;
    entry.BitmapFlag = group[3][0] == '1' && HasExtension(path, u".bmp");
  }
  Count = groups;
  return true;
}

// Returns the index of the path, adding it if there is room, or -1 for an empty path or a full
// list. The comparison is case-sensitive. After FreeEntries the capacity is 0, so nothing can be
// added until a server list is loaded.
std::int32_t MapObjectImageList::FindOrAdd(const WCHAR* path) {
  if (path == nullptr || path[0] == 0) return -1;
  for (std::int32_t i = 0; i < Count; ++i) {
    if (Entries[static_cast<std::size_t>(i)].Path == path) return i;
  }
  if (Count >= Capacity) return -1;
  Entries[static_cast<std::size_t>(Count)].Path = path;
  return Count++;
}

void MapObjectImageList::RetryImage(const WCHAR* path) {
  // Clearing LastTry ends the wait, so the next draw looks in the folder at once. Tries is kept,
  // and earlier requests still count towards the limit.
  if (MapObjectImageEntry* entry = GetEntry(FindOrAdd(path))) entry->LastTry = 0;
}

void MapObjectImageList::RequestDropped(const WCHAR* name) {
  if (name == nullptr || name[0] == 0) return;
  const std::u16string_view requested(name);
  for (std::int32_t i = 0; i < Count; ++i) {
    MapObjectImageEntry& entry = Entries[static_cast<std::size_t>(i)];
    // Entries without a pending try are skipped, so their counters are not lowered. Paths that
    // share the same shortened name are all matched.
    if (entry.LastTry == 0 || std::u16string_view(entry.Path).substr(0, kRequestNameUnits) != requested) continue;
    entry.LastTry = 0;
    // The try is given back, so a dropped request does not use up one of the allowed tries.
    if (entry.Tries > 0) --entry.Tries;
  }
}

const WCHAR* MapObjectImageList::GetPath(std::int32_t index) const {
  if (Count <= 0) return nullptr;
  // An index out of range falls back to the first entry; only an empty list gives null. The
  // pointer belongs to the entry and ends with it.
  if (index < 0 || index >= Count) index = 0;
  return Entries[static_cast<std::size_t>(index)].Path.c_str();
}

void MapObjectImageList::FreeEntries() {
  Entries.reset();
  Count = 0;
  // Capacity must drop to 0 as well, or FindOrAdd would write into the freed array.
  Capacity = 0;
}

void MapObjectImageList::Empty() {
  if (Font != nullptr) DeleteObject(Font);
  Font = nullptr;
  DefaultImage.Destroy();
  FreeEntries();
  // Lets a later Init make the font and the default picture again.
  Initialised = false;
}

// ---- Drawing --------------------------------------------------------------------------------

int GetCircleFillAlpha(int radius) {
  if (radius <= 10) return 0;
  if (radius < 70) return 70;
  if (radius < 120) return 60;
  if (radius < 200) return 40;
  return 35;
}

int GetMapObjectLineWidth(int zoom) {
  if (zoom <= 10) return 5;
  if (zoom >= 17) return 14;
  static constexpr int kWidths[] = {6, 7, 8, 9, 10, 12};  // zoom 11 to 16
  // The two tests above keep the index within 0 to 5; zoom 13 reads entry 2, a width of 8.
  return kWidths[zoom - 11];
}

namespace {

constexpr COLORREF kCircleFill = RGB(90, 160, 255);
constexpr COLORREF kPointNumberText = RGB(0, 44, 170);
constexpr COLORREF kPointNumberBack = RGB(255, 255, 150);
constexpr COLORREF kLabelText = RGB(0, 128, 128);


// The translucent fill of a circle: the clip box inside the ellipse blended with one alpha.
void FillCircle(HDC dc, int x, int y, int radius) {
  // Clip regions are in device units and ignore the viewport origin, so it is added by hand: a
  // centre at 50 with an origin of 20 lies at 70.
  POINT origin{0, 0};
  GetViewportOrgEx(dc, &origin);
  HRGN saved = CreateRectRgn(0, 0, 0, 0);
  // GetClipRgn returns 1 only when a clip region is set; otherwise the clip is removed again at
  // the end instead of restored.
  const bool hadClip = saved != nullptr && GetClipRgn(dc, saved) == 1;
  HRGN ellipse = CreateEllipticRgn(x - radius + origin.x, y - radius + origin.y, x + radius + origin.x,
                                   y + radius + origin.y);
  if (ellipse == nullptr || ExtSelectClipRgn(dc, ellipse, RGN_AND) == ERROR) {
    LogWriteError(GetDiagnosticLog(), u"mapobjectimagelist", u"MapObjectImageList::DrawMapObject", __LINE__,
                  GetLastError());
  } else {
    RECT box{};
    // The clip box is now the visible part of the circle, so the bitmap stays no larger than the
    // visible area even for a huge radius.
    if (GetClipBox(dc, &box) != NULLREGION && box.right > box.left && box.bottom > box.top) {
      const int width = box.right - box.left;
      const int height = box.bottom - box.top;
      HDC memory = CreateCompatibleDC(dc);
      HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
      if (memory != nullptr && bitmap != nullptr) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        HBRUSH brush = CreateSolidBrush(kCircleFill);
        const RECT all{0, 0, width, height};
        if (brush != nullptr) {
          FillRect(memory, &all, brush);
          DeleteObject(brush);
        }
        const BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(GetCircleFillAlpha(radius)), 0};
        AlphaBlend(dc, box.left, box.top, width, height, memory, 0, 0, width, height, blend);
        // The bitmap must leave the memory context before it can be deleted.
        SelectObject(memory, old);
      }
      if (bitmap != nullptr) DeleteObject(bitmap);
      if (memory != nullptr) DeleteDC(memory);
    }
  }
  // SelectClipRgn works with a copy, so the saved region can be deleted right after.
  SelectClipRgn(dc, hadClip ? saved : nullptr);
  if (ellipse != nullptr) DeleteObject(ellipse);
  if (saved != nullptr) DeleteObject(saved);
}

// Lines are translucent and their width follows the zoom; polygons are opaque and 3 pixels wide.
void DrawOutline(HDC dc, const PIXELPOINTS& points, int zoom) {
  GdiPlusCanvas canvas{};
  const bool line = points.Kind == kKindLine;
  const int alpha = line ? 160 : 255;
  const int red = 0;
  const int green = line ? 64 : 0;
  const int blue = line ? 255 : 220;
  const float width = static_cast<float>(line ? GetMapObjectLineWidth(zoom) : 3);
  const POINT* p = points.Points.get();
  // A single point has no segment, so a dash of 4 pixels marks it.
  if (points.Count == 1) {
    canvas.DrawLine(dc, p[0].x - 2, p[0].y, p[0].x + 2, p[0].y, alpha, red, green, blue, width);
  } else {
    canvas.DrawLines(dc, p, points.Count, alpha, red, green, blue, width);
    if (points.Kind == kKindPolygon) {
      // DrawLines leaves the shape open; this segment joins the last point to the first.
      canvas.DrawLine(dc, p[0].x, p[0].y, p[points.Count - 1].x, p[points.Count - 1].y, alpha, red, green, blue,
                      width);
    }
  }
  canvas.Release();
}

void DrawPointNumbers(HDC dc, const PIXELPOINTS& points, HFONT font) {
  SetTextColor(dc, kPointNumberText);
  SetBkColor(dc, kPointNumberBack);
  SetBkMode(dc, OPAQUE);
  SetTextAlign(dc, TA_CENTER | TA_BASELINE);
  if (font != nullptr) SelectObject(dc, font);
  for (std::int32_t i = 0; i < points.Count; ++i) {
    const std::u16string number = [&] {
      std::u16string text;
      for (char c : std::to_string(i + 1)) text += static_cast<WCHAR>(c);
      return text;
    }();
    const POINT& p = points.Points[static_cast<std::size_t>(i)];
    // The rectangle starts empty, 18 pixels below the point, and DT_CALCRECT then sizes it to the
    // number.
    RECT rect{p.x, p.y + 18, p.x, p.y + 18};
    DrawTextW(dc, number.c_str(), -1, &rect, DT_CALCRECT | DT_NOPREFIX);
    DrawTextW(dc, number.c_str(), -1, &rect, DT_NOPREFIX | DT_NOCLIP);
  }
}

// The centroid of the closed pixel polygon, truncated; (0, 0) when its area is zero.
POINT PixelCentroid(const PIXELPOINTS& points) {
  // PolygonCentroid works on coordinate pairs, so pixel x travels as longitude and pixel y as
  // latitude.
  std::vector<CoordinatePair> pairs(static_cast<std::size_t>(points.Count));
  for (std::int32_t i = 0; i < points.Count; ++i) {
    pairs[static_cast<std::size_t>(i)] = {static_cast<double>(points.Points[static_cast<std::size_t>(i)].x),
                                          static_cast<double>(points.Points[static_cast<std::size_t>(i)].y)};
  }
  const CoordinatePair c = PolygonCentroid(pairs.data(), points.Count);
  return POINT{static_cast<LONG>(c.Longitude), static_cast<LONG>(c.Latitude)};
}

// Halves and rounds up for positive sizes: 5 gives 3 and 4 gives 2.
int CeilHalf(int n) { return n / 2 + n % 2; }

}  // namespace

// Paints from the bottom up: circle fill, outline, point numbers, background box, icon, border,
// label. Changing the order would let a filled box or an outline cover the icon.
void MapObjectImageList::DrawMapObject(HDC dc, int x, int y, std::int32_t imageIndex, bool fill, COLORREF fillColour,
                                       int minWidth, int minHeight, int borderWidth, COLORREF borderColour,
                                       const WCHAR* label, int edgeX, int edgeY, const PIXELPOINTS* points,
                                       bool pointNumbers, double iconScale, bool icon, bool labelFlag, int zoom) {
  if (dc == nullptr) return;
  Init();
  DcStateGuard state(dc);
  const bool hasPoints = points != nullptr && points->Count > 0 && points->Points;
  // Three or more points move the position to their centroid, for lines as well as polygons, and
  // the icon, box and label follow it.
  if (hasPoints && points->Count > 2) {
    const POINT c = PixelCentroid(*points);
    x = c.x;
    y = c.y;
  }
  // An edge of (0, 0) means there is no circle. Otherwise the edge lies level with the centre, and
  // the horizontal distance is the radius: 230 and 200 give 30.
  if ((edgeX != 0 || edgeY != 0) && std::abs(edgeY - y) <= 1) {
    const int radius = std::abs(edgeX - x);
    if (GetCircleFillAlpha(radius) > 0) FillCircle(dc, x, y, radius);
  }
  if (hasPoints) DrawOutline(dc, *points, zoom);
  if (hasPoints && pointNumbers) DrawPointNumbers(dc, *points, Font);

  MapObjectImageEntry* entry = GetEntry(imageIndex);
  if (entry != nullptr && !entry->EnsureLoaded(iconScale)) entry = nullptr;
  int iconWidth = 0;
  int iconHeight = 0;
  if (entry != nullptr) {
    iconWidth = entry->Width;
    iconHeight = entry->Height;
  } else {
    DefaultImage.GetSize(&iconWidth, &iconHeight);
  }
  // The box leaves room for the border and 4 pixels on each side: a 32 pixel icon with a border of
  // 1 gives 32 + 2 + 8 = 42. A smaller icon than the minimum gets the minimum itself.
  const int width = iconWidth >= minWidth ? iconWidth + 2 * borderWidth + 8 : minWidth;
  const int height = iconHeight >= minHeight ? iconHeight + 2 * borderWidth + 8 : minHeight;
  // The right side is computed from the left one, so an odd width is kept: x = 100 and width 41
  // give 80 to 121.
  const RECT box{x - width / 2, y - height / 2, x - width / 2 + width, y - height / 2 + height};
  if (fill) {
    if (HBRUSH brush = CreateSolidBrush(fillColour)) {
      FillRect(dc, &box, brush);
      DeleteObject(brush);
    }
  }
  // A zero on either axis is taken as no position, and the icon is left out.
  if (icon && x != 0 && y != 0) {
    const int left = x - CeilHalf(iconWidth);
    const int top = y - CeilHalf(iconHeight);
    if (entry == nullptr) {
      DefaultImage.DrawTransparent(dc, left, top);
    } else if (!entry->Bitmap.IsEmpty()) {
      entry->Bitmap.DrawTransparent(dc, left, top);
    } else {
      entry->Picture.Draw(dc, left, top);
    }
  }
  if (borderWidth > 0) {
    if (HPEN pen = CreatePen(PS_SOLID, borderWidth, borderColour)) {
      HGDIOBJ old = SelectObject(dc, pen);
      const int w = borderWidth;
      // The right and bottom sides of the box are exclusive, so the frame is drawn in by the pen
      // width there.
      const POINT frame[] = {{box.left, box.top},
                             {box.right - w, box.top},
                             {box.right - w, box.bottom - w},
                             {box.left, box.bottom - w},
                             {box.left, box.top - 1}};
      Polyline(dc, frame, 5);
      SelectObject(dc, old);
      DeleteObject(pen);
    }
  }
  if (icon && labelFlag && label != nullptr && label[0] != 0) {
    SetTextColor(dc, kLabelText);
    if (Font != nullptr) SelectObject(dc, Font);
    SetBkMode(dc, OPAQUE);
    SetTextAlign(dc, TA_CENTER | TA_BASELINE);
    // The label starts 12 pixels below the box; with a height of 42 that is y + 33. DT_NOCLIP lets
    // longer text run past the rectangle.
    RECT rect{x, y + height / 2 + 12, x + 200, y + height / 2 + 312};
    DrawTextW(dc, label, -1, &rect, DT_NOPREFIX | DT_NOCLIP);
  }
}

// ---- The process-wide list ------------------------------------------------------------------

MapObjectImageList* GetMapObjectImageList() { return g_list; }

void CreateMapObjectImageList() {
  // A second call keeps the existing list. If the allocation fails the pointer stays null, which
  // the drawing code tests for.
  if (g_list == nullptr) g_list = new (std::nothrow) MapObjectImageList();
}

// Releases the font, pictures and entries but keeps the list object, so pointers to it stay valid
// until it is freed.
void EmptyMapObjectImageList() {
  if (g_list != nullptr) g_list->Empty();
}

void FreeMapObjectImageList() {
  delete g_list;  // emptied by its destructor
  // With the pointer cleared, later drawing finds no list, and a new one can be created.
  g_list = nullptr;
}

// Ties the life of the list to three stages: created on attach, emptied on dispose, freed on
// detach.
void InstallMapObjectImageStartupHooks(CG::StartupHooks& hooks) {
  hooks.attach.createMapObjectImageList = &CreateMapObjectImageList;
  hooks.dispose.emptyMapObjectImageList = &EmptyMapObjectImageList;
  hooks.detach.freeMapObjectImageList = &FreeMapObjectImageList;
}

}  // namespace MapObjects
