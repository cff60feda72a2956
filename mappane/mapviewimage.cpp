// The map pane's picture export: the pane painted off screen (without the navigation panel and
// the title icons) and written as PNG, JPEG or BMP through the imaging kit.
#include <string>
#include <vector>

#include "core/inisettings.h"
#include "mappane/mapview.h"
#include "platform/dialog/savefile.h"
#include "platform/file/wholefile.h"
#include "platform/image/cximage.h"
#include "platform/locale/locale.h"
#include "platform/win/clock.h"
#include "platform/win/cursor.h"
#include "platform/win/lasterror.h"
#include "session/idrovikaneventsource.h"

namespace {

// Writes image to path: the encoded file is written under a new temporary name of its own beside
// path and renamed over it, so an existing file is replaced whole or left as it was, and only the
// name given is written (a link at a temporary name is never followed).
bool WriteImageFile(const CxImage& image, const WCHAR* path, DWORD format) {
  std::vector<BYTE> bytes;
  if (!image.Encode(format, bytes)) return false;
  return platform::ReplaceFileContents(path, bytes.data(), bytes.size()).ok();
}

}  // namespace

HBITMAP CMapView::RenderImage() {
  const int width = Rect.right - Rect.left;
  const int height = Rect.bottom - Rect.top;
  IDrovikanEventSource* events = GetEventSource();
  if (width <= 0 || height <= 0 || events == nullptr) return nullptr;
  // The bitmap only needs a context to be compatible with: the host's when it gives one, else
  // (a windowless control before its window exists) the screen's.
  HDC controlDc = events->GetDC();
  HDC memory = CreateCompatibleDC(controlDc);
  HBITMAP bitmap = memory != nullptr ? CreateCompatibleBitmap(controlDc != nullptr ? controlDc : memory, width, height) : nullptr;
  if (controlDc != nullptr) events->ReleaseDC(controlDc);
  if (bitmap == nullptr) {
    if (memory != nullptr) DeleteDC(memory);
    return nullptr;
  }
  HGDIOBJ old = SelectObject(memory, bitmap);
  const RECT saved = Rect;
  SetRect(RECT{0, 0, width, height});
  BYTE& panel = GetIniSettings().NavigationBar;
  const BYTE savedPanel = panel;
  const bool savedIcons = ViewModeIconsVisible;
  panel = 0;
  ViewModeIconsVisible = false;
  Paint(memory);
  panel = savedPanel;
  ViewModeIconsVisible = savedIcons;
  SetRect(saved);
  SelectObject(memory, old);
  DeleteDC(memory);
  return bitmap;
}

bool CMapView::SaveImage(const WCHAR* path, int format, bool save) {
  HBITMAP bitmap = RenderImage();
  if (bitmap == nullptr) return false;
  if (!save) {
    DeleteObject(bitmap);
    return true;
  }
  ::SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  CxImage image;
  image.CreateFromHBITMAP(bitmap);
  DeleteObject(bitmap);
  bool written = false;
  if (image.IsValid() && path != nullptr && path[0] != 0) {
    if (format == CXIMAGE_FORMAT_JPG) image.SetJpegQuality(kSavedJpegQuality);
    written = WriteImageFile(image, path, static_cast<DWORD>(format));
  }
  ::SetCursor(LoadCursorW(nullptr, IDC_ARROW));
  return written;
}

// ---- Save As --------------------------------------------------------------------------------

std::u16string DefaultImageFileName(const WCHAR* date, const WCHAR* time) {
  auto cleaned = [](const WCHAR* text, WCHAR replacement) {
    std::u16string piece(text != nullptr ? text : u"");
    if (piece.size() > kImageNamePieceLength) piece.resize(kImageNamePieceLength);
    for (WCHAR& c : piece) {
      if (std::u16string_view(u"\"*/:<>?\\|").find(c) != std::u16string_view::npos) c = replacement;
    }
    return piece;
  };
  std::u16string name = u"map ";
  name += cleaned(date, u'.');
  name += u' ';
  name += cleaned(time, u'-');
  if (name.size() > kImageFileNameLength) name.resize(kImageFileNameLength);
  return name;
}

int ImageFormatForFilter(int filterIndex) {
  switch (filterIndex) {
    case 2: return CXIMAGE_FORMAT_JPG;
    case 3: return CXIMAGE_FORMAT_BMP;
    default: return CXIMAGE_FORMAT_PNG;
  }
}

bool CMapView::SaveImageAs() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  WCHAR date[kImageNamePieceLength + 1] = {};
  WCHAR time[kImageNamePieceLength + 1] = {};
  GetDateFormat(&now, nullptr, date, kImageNamePieceLength + 1);
  GetTimeFormat(&now, nullptr, time, kImageNamePieceLength + 1);

  platform::SaveFileRequest request;
  IDrovikanEventSource* events = GetEventSource();
  request.Owner = events != nullptr ? events->GetControlWindow() : nullptr;
  request.Filters = {{u"PNG - Portable Network Graphics", u"*.png"},
                     {u"JPG - JPEG", u"*.jpg;*.jpeg"},
                     {u"BMP - Windows Bitmap", u"*.bmp"}};
  request.DefaultExtension = u"png";
  request.FileName = DefaultImageFileName(date, time);
  request.PromptOverwrite = true;
  request.MaxPathLength = static_cast<int>(kImageFileNameLength) - 1;
  platform::SaveFileAnswer answer;
  if (!platform::ShowSaveFileDialog(request, &answer)) return false;
  return SaveImage(answer.Path.c_str(), ImageFormatForFilter(answer.FilterIndex), true);
}
