#include "session/definitioncache.h"

#include <cstring>
#include <memory>
#include <new>

#include "core/boundedtext.h"
#include "core/file.h"
#include "core/numbertext.h"
#include "core/packetfields.h"
#include "core/pathmanager.h"
#include "session/connection.h"
#include "session/vehicletables.h"

namespace {

constexpr int kLocalLineCount = 128;
constexpr int kMaxPathUnits = 259;

void PutU16(BYTE* out, WORD value) {
  out[0] = static_cast<BYTE>(value & 0xFF);
  out[1] = static_cast<BYTE>(value >> 8);
}

WORD GetU16(const BYTE* in) { return static_cast<WORD>(in[0] | in[1] << 8); }

const WCHAR* FileName(DefinitionFile file) {
  switch (file) {
    case DefinitionFile::kVehicleDefinitions: return u"vdef2.dat";
    case DefinitionFile::kVehicleTree: return u"vtree.dat";
    case DefinitionFile::kMapObjectList: return u"mapoblst.dat";
    case DefinitionFile::kRouteList: return u"route.dat";
    case DefinitionFile::kUpdateStamps: return u"usrupdef.dat";
  }
  return u"";
}

bool CacheFileExists(DefinitionFile file) {
  const std::u16string path = GetDefinitionFilePath(file);
  return !path.empty() && _File::FileExists(path.c_str());
}

}  // namespace

std::u16string GetDefinitionFilePath(DefinitionFile file) {
  std::u16string path = GetPathManager().MakeFilePath(PathFolder::Data, FileName(file));
  if (path.size() > static_cast<std::size_t>(kMaxPathUnits)) path.clear();
  return path;
}

// ---- Update stamps -------------------------------------------------------------------------

void UpdateStamps::Clear() {
  for (SYSTEMTIME& slot : slots_) slot = SYSTEMTIME{};
}

void UpdateStamps::Serialize(BYTE (&bytes)[kRecordSize]) const {
  std::memset(bytes, 0, kRecordSize);
  bytes[0] = static_cast<BYTE>(kVersion);
  for (int i = 0; i < kSlotCount; ++i) {
    const SYSTEMTIME& t = slots_[i];
    BYTE* out = bytes + 4 + i * 16;
    const WORD values[8] = {t.wYear, t.wMonth, 0, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
    for (int k = 0; k < 8; ++k) PutU16(out + 2 * k, values[k]);
  }
}

bool UpdateStamps::Deserialize(const BYTE* bytes, std::size_t count) {
  if (bytes == nullptr || count < kRecordSize) return false;
  const std::uint32_t version = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
                                static_cast<std::uint32_t>(bytes[2]) << 16 |
                                static_cast<std::uint32_t>(bytes[3]) << 24;
  if (version != static_cast<std::uint32_t>(kVersion)) return false;
  for (int i = 0; i < kSlotCount; ++i) {
    const BYTE* in = bytes + 4 + i * 16;
    SYSTEMTIME& t = slots_[i];
    t.wYear = GetU16(in);
    t.wMonth = GetU16(in + 2);
    t.wDayOfWeek = GetU16(in + 4);
    t.wDay = GetU16(in + 6);
    t.wHour = GetU16(in + 8);
    t.wMinute = GetU16(in + 10);
    t.wSecond = GetU16(in + 12);
    t.wMilliseconds = GetU16(in + 14);
  }
  return true;
}

bool UpdateStamps::Load() {
  const std::u16string path = GetDefinitionFilePath(DefinitionFile::kUpdateStamps);
  if (path.empty()) return false;
  std::size_t count = 0;
  const std::unique_ptr<char[]> data = _File::LoadFile(path.c_str(), &count);
  if (data != nullptr && count % kRecordSize == 0 &&
      Deserialize(reinterpret_cast<const BYTE*>(data.get()), count)) {
    return true;
  }
  Clear();
  return false;
}

bool UpdateStamps::Save() {
  const std::u16string path = GetDefinitionFilePath(DefinitionFile::kUpdateStamps);
  if (path.empty()) return false;
  BYTE bytes[kRecordSize];
  Serialize(bytes);
  return _File::OverwriteFile(path.c_str(), bytes, kRecordSize);
}

void UpdateStamps::SetSlot(int slot, const SYSTEMTIME& stamp) {
  Load();
  slots_[slot] = stamp;
  slots_[slot].wDayOfWeek = 0;
  Save();
}

SYSTEMTIME UpdateStamps::GetVehicleDefinitionsStamp() {
  if (!CacheFileExists(DefinitionFile::kVehicleDefinitions)) return SYSTEMTIME{};
  Load();
  return slots_[kVehicleDefinitionsSlot];
}

SYSTEMTIME UpdateStamps::GetVehicleTreeStamp() {
  if (!CacheFileExists(DefinitionFile::kVehicleTree)) return SYSTEMTIME{};
  Load();
  return slots_[kVehicleTreeSlot];
}

SYSTEMTIME UpdateStamps::GetMapObjectListStamp() {
  Load();
  return slots_[kMapObjectListSlot];
}

void FormatStampText(const SYSTEMTIME& stamp, char* text, int capacity) {
  if (text == nullptr || capacity < 1) return;
  text[0] = 0;
  if (stamp.wYear == 0) return;
  char digits[kDateTimeDigitsCapacity];
  if (FormatDateTimeDigits(digits, kDateTimeDigitsCapacity, &stamp)) StrCopy(text, capacity, digits);
}

void ProcessDefinitionStamps(char* line) {
  char* fields[Session::kMaxPacketFields];
  const int count = SplitFields(fields, Session::kMaxPacketFields, line, ',');
  const bool m327 = std::strncmp(line, "M327", 4) == 0;
  UpdateStamps& stamps = GetVehicleTables().Stamps;
  const auto store = [&](int field, void (UpdateStamps::*setter)(const SYSTEMTIME&)) {
    if (count <= field) return;
    SYSTEMTIME stamp{};
    ParseSystemTime(&stamp, fields[field]);
    (stamps.*setter)(stamp);
  };
  store(1, &UpdateStamps::SetVehicleDefinitionsStamp);
  store(2, &UpdateStamps::SetVehicleTreeStamp);
  store(3, &UpdateStamps::SetMapObjectListStamp);
  store(m327 ? 6 : 4, &UpdateStamps::SetStamp5);
}

// ---- Cache files ---------------------------------------------------------------------------

void SavePacketToFile(const std::u16string& path, const char* line, bool newList) {
  if (path.empty() || line == nullptr) return;
  if (newList && _File::FileExists(path.c_str())) platform::DeleteFile(path.c_str());
  const _File::FilePiece pieces[2] = {{line, std::strlen(line)}, {"\r\n", 2}};
  _File::AppendFile(path.c_str(), pieces, 2);
}

void LoadPacketFile(CConnection& connection, const std::u16string& path) {
  if (path.empty()) return;
  std::size_t size = 0;
  const std::unique_ptr<char[]> text = _File::LoadFile(path.c_str(), &size);
  if (text == nullptr || size == 0) return;
  const int pieces = CountFieldsByString(text.get(), "\r\n");
  char* local[kLocalLineCount];
  std::unique_ptr<char*[]> allocated;
  char** lines = local;
  if (pieces > kLocalLineCount) {
    allocated.reset(new (std::nothrow) char*[static_cast<std::size_t>(pieces)]);
    if (allocated == nullptr) return;
    lines = allocated.get();
  }
  const int count = SplitFieldsByString(lines, pieces, text.get(), "\r\n");
  for (int i = 0; i < count; ++i) {
    if (lines[i][0] == 0) continue;
    connection.ProcessPacket(lines[i], false, static_cast<int>(size), 0, 0, 0, nullptr);
  }
}
