#include "mappane/userlogo.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "core/boundedtext.h"
#include "core/file.h"
#include "core/packetfields.h"
#include "core/pathmanager.h"
#include "platform/image/cximage.h"

namespace {

constexpr int kLogoMaxFields = 64;

int LeadingDecimal(const char* text) { return static_cast<int>(std::strtol(text, nullptr, 10)); }

}  // namespace

void ParseUserLogoLine(WCHAR* name, WCHAR* stamp, int* number, const char* line) {
  name[0] = 0;
  stamp[0] = 0;
  *number = 0;
  if (line == nullptr) return;
  char copy[kLogoLineBytes + 1];
  StrCopy(copy, sizeof copy, line);
  char* fields[kLogoMaxFields] = {};
  if (SplitFields(fields, kLogoMaxFields, copy, ',') < 4) return;
  Utf8ToWide(name, kLogoNameCapacity + 1, fields[1]);
  Utf8ToWide(stamp, kLogoStampCapacity + 1, fields[2]);
  *number = LeadingDecimal(fields[3]);
}

bool ReadUserLogoRecord(WCHAR* name, WCHAR* stamp, int* number) {
  name[0] = 0;
  stamp[0] = 0;
  *number = 0;
  PathManager& paths = GetPathManager();
  const std::u16string data = paths.GetFolder(PathFolder::Data);
  if (data.empty() || paths.GetFolder(PathFolder::Files).empty()) return false;
  const std::u16string record = data + u"/userlogo.dat";
  std::size_t size = 0;
  if (std::unique_ptr<char[]> text = _File::LoadFile(record.c_str(), &size)) {
    ParseUserLogoLine(name, stamp, number, text.get());
  }
  if (name[0] != 0) {
    const std::u16string picture = paths.MakeFilePath(PathFolder::Files, name);
    if (picture.empty() || !_File::FileExists(picture.c_str())) {
      name[0] = 0;
      stamp[0] = 0;
      *number = 0;
    }
  }
  return true;
}

void UserLogo::Load(HDC dc) {
  if (LoadedOnce) return;
  WCHAR name[kLogoNameCapacity + 1];
  WCHAR stamp[kLogoStampCapacity + 1];
  int number = 0;
  if (!ReadUserLogoRecord(name, stamp, &number)) return;
  LoadedOnce = true;
  Image.Destroy();
  if (name[0] == 0) return;
  const std::u16string path = GetPathManager().MakeFilePath(PathFolder::Files, name);
  CxImage picture;
  if (path.empty() || !picture.Load(path.c_str(), CXIMAGE_FORMAT_BMP)) return;
  HDC memory = CreateCompatibleDC(dc);
  if (memory == nullptr) return;
  HBITMAP bitmap = CreateCompatibleBitmap(dc != nullptr ? dc : memory, picture.GetWidth(), picture.GetHeight());
  if (bitmap != nullptr) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    picture.Draw(memory, 0, 0, picture.GetWidth(), picture.GetHeight());
    SelectObject(memory, old);
    if (!Image.Init(bitmap, true, 0, 0)) DeleteObject(bitmap);
  }
  DeleteDC(memory);
}

void UserLogo::Draw(HDC dc, int x, int y) {
  if (Image.IsEmpty()) Load(dc);
  if (!Image.IsEmpty()) Image.DrawTransparent(dc, x, y);
}
