#include "core/file.h"

#include <limits>
#include <new>

#include "core/boundedtext.h"
#include "core/diagnosticlog.h"
#include "core/textbuilder.h"

namespace _File {

namespace {

constexpr const WCHAR* kSource = u"file";

// path + " Error: " + code + " " + the system's text; the path alone for code 0.
void LogFileError(const WCHAR* function, int line, const WCHAR* path, DWORD error) {
  WCHAR text[kLogTextCapacity];
  TextBuilder builder{text, kLogTextCapacity, 0, false};
  text[0] = 0;
  builder.Append(path);
  if (error != 0) {
    WCHAR message[kSystemMessageCapacity];
    FormatSystemError(message, kSystemMessageCapacity, error);
    builder.Append(u" Error: ");
    builder.AppendUInt(error);
    builder.Append(u" ");
    builder.Append(message);
  }
  LogWrite(GetDiagnosticLog(), LOG_ERROR, kSource, function, line, text);
}

void LogOutOfMemory(const WCHAR* path, std::uint64_t size) {
  WCHAR text[kLogTextCapacity];
  TextBuilder builder{text, kLogTextCapacity, 0, false};
  text[0] = 0;
  builder.Append(path);
  builder.Append(u" (");
  builder.AppendInt64(static_cast<LONGLONG>(size));
  builder.Append(u" bytes)");
  LogWrite(GetDiagnosticLog(), LOG_INFO, kSource, u"_File::LoadFile", __LINE__, u"NOT ENOUGH MEMORY");
  LogWrite(GetDiagnosticLog(), LOG_INFO, kSource, u"_File::LoadFile", __LINE__, text);
}

bool IsEmpty(const WCHAR* path) { return path == nullptr || path[0] == 0; }

bool IsForbiddenNameChar(WCHAR c) {
  switch (c) {
    case u'\\': case u'/': case u':': case u'*': case u'?': case u'"': case u'<': case u'>': case u'|':
      return true;
    default:
      return c < 0x20 || c == 0x7F;
  }
}

}  // namespace

std::unique_ptr<char[]> LoadFile(const WCHAR* path, std::size_t* byteCount, bool* outOfMemory) {
  if (byteCount != nullptr) *byteCount = 0;
  if (outOfMemory != nullptr) *outOfMemory = false;
  if (IsEmpty(path)) return nullptr;
  platform::File file;
  platform::FileStatus status =
      file.Open(path, platform::FileAccess::Read, platform::FileDisposition::OpenExisting);
  if (!status) {
    LogFileError(u"_File::LoadFile", __LINE__, path, status.error);
    return nullptr;
  }
  std::uint64_t size = 0;
  status = file.Size(&size);
  if (!status) {
    LogFileError(u"_File::LoadFile", __LINE__, path, status.error);
    return nullptr;
  }
  if (size == 0) return nullptr;
  // size + 1 must neither wrap nor exceed what one buffer may hold.
  if (size > kMaxLoadSize || size >= std::numeric_limits<std::size_t>::max()) {
    LogOutOfMemory(path, size);
    if (outOfMemory != nullptr) *outOfMemory = true;
    return nullptr;
  }
  std::size_t count = static_cast<std::size_t>(size);
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[count + 1]);
  if (!buffer) {
    LogOutOfMemory(path, size);
    if (outOfMemory != nullptr) *outOfMemory = true;
    return nullptr;
  }
  std::size_t done = 0;
  status = file.Read(buffer.get(), count, &done);
  if (!status) {
    LogFileError(u"_File::LoadFile", __LINE__, path, status.error);
    return nullptr;
  }
  // A file that shrank since its size was taken still yields what was read; one that is empty
  // by now counts as empty.
  if (done == 0) return nullptr;
  buffer[done] = 0;
  if (byteCount != nullptr) *byteCount = done;
  return buffer;
}

bool SaveFile(const WCHAR* path, const void* data, std::uint64_t offset, std::size_t count, int disposition,
              const SYSTEMTIME* time) {
  if (IsEmpty(path) || disposition < kCreateNew || disposition > kOpenAlways) return false;
  if (count > 0 && data == nullptr) return false;
  platform::File file;
  platform::FileStatus status =
      file.Open(path, platform::FileAccess::Write, static_cast<platform::FileDisposition>(disposition));
  if (!status) {
    LogFileError(u"_File::SaveFile", __LINE__, path, status.error);
    return false;
  }
  if (count == 0) return true;
  if (offset != 0) {
    status = file.Seek(offset);
    if (!status) {
      LogFileError(u"_File::SaveFile", __LINE__, path, status.error);
      return false;
    }
  }
  std::size_t done = 0;
  status = file.Write(data, count, &done);
  if (!status || done != count) {
    LogFileError(u"_File::SaveFile", __LINE__, path, status.error);
    return false;
  }
  if (time != nullptr && time->wYear != 0) {
    status = file.SetTimes(*time);
    if (!status) LogFileError(u"_File::SaveFile", __LINE__, path, status.error);
  }
  return true;
}

bool OverwriteFile(const WCHAR* path, const void* data, std::size_t count) {
  return SaveFile(path, data, 0, count, kCreateAlways, nullptr);
}

bool AppendFile(const WCHAR* path, const FilePiece* pieces, int pieceCount) {
  if (IsEmpty(path) || (pieceCount > 0 && pieces == nullptr)) return false;
  platform::File file;
  platform::FileStatus status =
      file.Open(path, platform::FileAccess::Write, platform::FileDisposition::OpenAlways);
  if (status) status = file.SeekToEnd();
  for (int i = 0; status && i < pieceCount; ++i) {
    std::size_t done = 0;
    if (pieces[i].count > 0 && pieces[i].data == nullptr) return false;
    status = file.Write(pieces[i].data, pieces[i].count, &done);
  }
  if (!status) {
    LogFileError(u"_File::AppendFile", __LINE__, path, status.error);
    return false;
  }
  return true;
}

bool FileExists(const WCHAR* path, platform::FileFindData* findData) {
  if (IsEmpty(path)) return false;
  platform::FileFindData info;
  if (!platform::GetFileInfo(path, &info)) return false;
  if (findData != nullptr) *findData = std::move(info);
  return true;
}

bool IsValidFileName(const WCHAR* name) {
  if (IsEmpty(name)) return false;
  if (WcsCompareSafe(name, u".") == 0 || WcsCompareSafe(name, u"..") == 0) return false;
  for (const WCHAR* c = name; *c != 0; ++c) {
    if (IsForbiddenNameChar(*c)) return false;
  }
  return true;
}

int MakeSafeFileName(WCHAR* dest, int capacity, const WCHAR* source, WCHAR replacement) {
  if (dest == nullptr || capacity < 1) return 0;
  if (IsForbiddenNameChar(replacement) || replacement == 0) replacement = u'_';
  int length = 0;
  for (const WCHAR* c = source; c != nullptr && *c != 0 && length < capacity - 1; ++c) {
    dest[length++] = IsForbiddenNameChar(*c) ? replacement : *c;
  }
  dest[length] = 0;
  if (WcsCompareSafe(dest, u".") == 0 || WcsCompareSafe(dest, u"..") == 0) {
    WCHAR dotReplacement = replacement == u'.' ? u'_' : replacement;
    for (int i = 0; i < length; ++i) dest[i] = dotReplacement;
  }
  return length;
}

}  // namespace _File
