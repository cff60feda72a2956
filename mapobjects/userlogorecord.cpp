/*
 * Applies a logo line to the session: it parses the line, compares it with the stored record, and
 * then either takes the logo off the panes and deletes the record, or stores the new line and
 * requests the picture. ParseUserLogoLine reads both the incoming line and the stored one, so the
 * two compare field by field. A stored record counts only while its picture exists, so a repeated
 * line requests a missing picture again.
 */
#include "mapobjects/userlogorecord.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "core/boundedtext.h"
#include "core/file.h"
#include "core/packetfields.h"
#include "core/pathmanager.h"
#include "core/textbuilder.h"
#include "mapobjects/sessiontables.h"
#include "platform/file/file.h"

namespace {

constexpr int kLogoMaxFields = 64;
// Fits the longest request exactly: 5 bytes of "U394,", 100 of escaped name and 22 of tail make
// 127.
constexpr int kLogoRequestBytes = 127;
constexpr const char* kLogoRequestTail = ",01012000000000,0,logo";

int LeadingDecimal(const char* text) { return static_cast<int>(std::strtol(text, nullptr, 10)); }

std::u16string RecordPath(const std::u16string& dataFolder) { return dataFolder + u"/userlogo.dat"; }

}  // namespace

void ParseUserLogoLine(WCHAR* name, WCHAR* stamp, int* number, const char* line) {
  name[0] = 0;
  stamp[0] = 0;
  *number = 0;
  // The outputs are cleared before this test, so a null line still leaves valid empty strings.
  if (line == nullptr) return;
  char copy[kLogoLineBytes + 1];
  // Splitting works on this copy, so the caller's buffer stays whole; UpdateUserLogo writes that
  // buffer to the record afterwards.
  StrCopy(copy, sizeof copy, line);
  char* fields[kLogoMaxFields] = {};
  if (SplitFields(fields, kLogoMaxFields, copy, ',') < 4) return;
  Utf8ToWide(name, kLogoNameCapacity + 1, fields[1]);
  Utf8ToWide(stamp, kLogoStampCapacity + 1, fields[2]);
  *number = LeadingDecimal(fields[3]);
}

std::u16string UserLogoPicturePath(const WCHAR* name) {
  if (name == nullptr || name[0] == 0) return {};
  const std::u16string_view raw(name);
  for (const WCHAR c : raw) {
    if (c < 0x20 || c == 0x7F) return {};
  }
  if (raw == u"." || raw == u"..") return {};
  WCHAR safe[kLogoNameCapacity + 1] = {};
  _File::MakeSafeFileName(safe, kLogoNameCapacity + 1, name, u'_');
  return GetPathManager().MakeFilePath(PathFolder::Files, safe);
}

bool ReadUserLogoRecord(WCHAR* name, WCHAR* stamp, int* number) {
  name[0] = 0;
  stamp[0] = 0;
  *number = 0;
  PathManager& paths = GetPathManager();
  const std::u16string data = paths.GetFolder(PathFolder::Data);
  // The sole false result: a missing or unreadable record returns true with empty outputs.
  if (data.empty() || paths.GetFolder(PathFolder::Files).empty()) return false;
  // No record is the usual state of an account without a logo, not a read failure to log.
  const std::u16string record = RecordPath(data);
  std::size_t size = 0;
  if (!_File::FileExists(record.c_str())) return true;
  if (std::unique_ptr<char[]> text = _File::LoadFile(record.c_str(), &size)) {
    ParseUserLogoLine(name, stamp, number, text.get());
  }
  if (name[0] != 0) {
    const std::u16string picture = UserLogoPicturePath(name);
    if (picture.empty() || !_File::FileExists(picture.c_str())) {
      name[0] = 0;
      stamp[0] = 0;
      *number = 0;
    }
  }
  return true;
}

namespace MapObjects {

void SessionTables::UpdateUserLogo(const char* line) {
  WCHAR storedName[kLogoNameCapacity + 1];
  WCHAR storedStamp[kLogoStampCapacity + 1];
  int storedNumber = 0;
  // The result can be ignored: the outputs are cleared on failure, and an empty stored name never
  // equals the non-empty name compared below.
  ReadUserLogoRecord(storedName, storedStamp, &storedNumber);

  char copy[kLogoLineBytes + 1];
  StrCopy(copy, sizeof copy, line != nullptr ? line : "");
  WCHAR name[kLogoNameCapacity + 1];
  WCHAR stamp[kLogoStampCapacity + 1];
  int number = 0;
  ParseUserLogoLine(name, stamp, &number, copy);
  const std::u16string data = GetPathManager().GetFolder(PathFolder::Data);

  if (name[0] == 0) {
    // No logo any more: every pane drops its picture and loads none until one is announced.
    for (int slot = 0; slot < kScreenSlots; ++slot) {
      if (IMapPaneActions* pane = port_.GetMapPane(slot)) pane->RemoveCompanyLogo();
    }
    if (!data.empty()) platform::DeleteFile(RecordPath(data).c_str());
    return;
  }
  if (std::u16string_view(name) == storedName && std::u16string_view(stamp) == storedStamp &&
      number == storedNumber) {
    return;
  }
  if (data.empty()) return;
  // Stored before the request goes out, so the record can name a picture that has not arrived;
  // ReadUserLogoRecord reports no logo until it has.
  _File::OverwriteFile(RecordPath(data).c_str(), copy, std::strlen(copy));
  char utf8[kLogoNameCapacity + 1];
  WideToUtf8(utf8, sizeof utf8, name);
  char escaped[kLogoNameCapacity + 1];
  EscapeField(escaped, sizeof escaped, utf8);
  char request[kLogoRequestBytes + 1];
  TextBuilderA text{request, sizeof request, 0, false};
  request[0] = 0;
  text.Append("U394,");
  text.Append(escaped);
  text.Append(kLogoRequestTail);
  port_.SendPacket(request, 0, 0, 0, nullptr);
}

}  // namespace MapObjects
