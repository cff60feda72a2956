#include "core/resourcefile.h"

#include "core/diagnosticlog.h"
#include "platform/win/resource.h"

namespace {

void LogPngFailure(int line) {
  LogWrite(GetDiagnosticLog(), LOG_INFO, u"resourcefile", u"ResourceFile::LoadPngResource", line,
           u"Unable to load png resource");
}

}  // namespace

bool ResourceFile::LoadPngResource(CxImage& image, int id) {
  image.Destroy();
  HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(id), RT_RCDATA);
  HGLOBAL loaded = resource != nullptr ? LoadResource(nullptr, resource) : nullptr;
  const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
  const DWORD size = resource != nullptr ? SizeofResource(nullptr, resource) : 0;
  if (data == nullptr || size == 0) {
    LogPngFailure(__LINE__);
    return false;
  }
  if (!image.Decode(static_cast<const BYTE*>(data), size, CXIMAGE_FORMAT_PNG)) {
    LogPngFailure(__LINE__);
    return false;
  }
  return true;
}
