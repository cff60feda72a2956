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
#include "session/dispatcher.h"
#include "session/sessionlog.h"
#include "session/vehicletables.h"

namespace {

constexpr const WCHAR* kSource = u"definitioncache";
constexpr int kLocalLineCount = 128;
constexpr int kMaxPathUnits = 259;

int IndexOf(DefinitionFile file) { return static_cast<int>(file); }

// The list whose file a stamp slot stands for; the slots without a file: false.
bool FileOfSlot(int slot, DefinitionFile* file) {
  switch (slot) {
    case UpdateStamps::kVehicleDefinitionsSlot: *file = DefinitionFile::kVehicleDefinitions; return true;
    case UpdateStamps::kVehicleTreeSlot: *file = DefinitionFile::kVehicleTree; return true;
    case UpdateStamps::kMapObjectListSlot: *file = DefinitionFile::kMapObjectList; return true;
    default: return false;
  }
}

bool SameStamp(const SYSTEMTIME& a, const SYSTEMTIME& b) {
  return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay && a.wHour == b.wHour &&
         a.wMinute == b.wMinute && a.wSecond == b.wSecond && a.wMilliseconds == b.wMilliseconds;
}

// The codes a cache file's lines may carry: its first line, and every later one.
struct ListCodes {
  const char* first[2];
  const char* later[3];
};

ListCodes CodesOf(DefinitionFile file) {
  switch (file) {
    case DefinitionFile::kVehicleDefinitions: return {{"C458", nullptr}, {nullptr, nullptr, nullptr}};
    case DefinitionFile::kVehicleTree: return {{"C323", "M323"}, {"C607", "C325", "M325"}};
    case DefinitionFile::kMapObjectList: return {{"C609", nullptr}, {nullptr, nullptr, nullptr}};
    default: return {{nullptr, nullptr}, {nullptr, nullptr, nullptr}};
  }
}

template <std::size_t N>
bool HasCode(const char* line, const char* const (&codes)[N]) {
  for (const char* code : codes) {
    if (code != nullptr && Packets::MatchPacketCode(line, code)) return true;
  }
  return false;
}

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
  // A first login has no stamp file yet: empty stamps, and no file error in the log for it.
  const std::unique_ptr<char[]> data =
      _File::FileExists(path.c_str()) ? _File::LoadFile(path.c_str(), &count) : nullptr;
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
  WholeFileWriter writer;
  writer.Begin(path);
  writer.Add(path, bytes, kRecordSize);
  return writer.Finish();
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
  DefinitionCacheWriter& writer = GetVehicleTables().CacheWriter;
  const auto store = [&](int field, int slot) {
    if (count <= field) return;
    SYSTEMTIME stamp{};
    ParseSystemTime(&stamp, fields[field]);
    writer.HoldStamp(slot, stamp);
  };
  store(1, UpdateStamps::kVehicleDefinitionsSlot);
  store(2, UpdateStamps::kVehicleTreeSlot);
  store(3, UpdateStamps::kMapObjectListSlot);
  store(m327 ? 6 : 4, UpdateStamps::kFifthStampSlot);
}

// ---- Whole files ---------------------------------------------------------------------------

void WholeFileWriter::Begin(const std::u16string& path) {
  Drop();
  if (path.empty()) return;
  path_ = path;
  failed_ = false;
  const platform::FileStatus status = file_.Begin(path_.c_str());
  if (!status) Fail(u"open", status);
}

void WholeFileWriter::Add(const std::u16string& path, const void* data, std::size_t count) {
  if (!IsOpen()) {
    std::size_t size = 0;
    const std::unique_ptr<char[]> current = _File::LoadFile(path.c_str(), &size);
    Begin(path);
    if (current != nullptr) Add(path, current.get(), size);
  }
  if (!IsOpen() || failed_ || count == 0) return;
  const platform::FileStatus status = file_.Write(data, count);
  if (!status) Fail(u"write", status);
}

bool WholeFileWriter::Finish() {
  if (!IsOpen()) return false;
  if (!failed_) {
    const platform::FileStatus status = file_.Commit();
    if (!status) Fail(u"put in place", status);
  }
  const bool inPlace = !failed_;
  file_.Drop();
  path_.clear();
  failed_ = false;
  return inPlace;
}

void WholeFileWriter::Drop() {
  if (!IsOpen()) return;
  file_.Drop();
  path_.clear();
  failed_ = false;
}

void WholeFileWriter::Fail(const WCHAR* step, const platform::FileStatus& status) {
  failed_ = true;
  std::u16string text = u"Cache file not written, the old one is kept: ";
  text += step;
  text += u" ";
  text += path_;
  text += u" Error: ";
  const std::string code = std::to_string(status.error);
  text.append(code.begin(), code.end());
  LogWrite(GetDiagnosticLog(), LOG_ERROR, kSource, u"WholeFileWriter", __LINE__, text.c_str());
}

// ---- The session's cache writer -------------------------------------------------------------

void DefinitionCacheWriter::SaveLine(DefinitionFile file, const char* line, bool newList) {
  if (line == nullptr) return;
  const std::u16string path = GetDefinitionFilePath(file);
  if (path.empty()) return;
  WholeFileWriter& writer = files_[IndexOf(file)];
  const bool oneLine = file == DefinitionFile::kVehicleDefinitions || file == DefinitionFile::kMapObjectList;
  if (newList || oneLine) writer.Begin(path);
  writer.Add(path, line, std::strlen(line));
  // The map-object list is one line kept without a line end.
  if (file != DefinitionFile::kMapObjectList) writer.Add(path, "\r\n", 2);
  if (oneLine && writer.Finish()) inPlace_[IndexOf(file)] = true;
}

void DefinitionCacheWriter::Forget(DefinitionFile file) {
  files_[IndexOf(file)].Drop();
  inPlace_[IndexOf(file)] = false;
}

void DefinitionCacheWriter::HoldStamp(int slot, const SYSTEMTIME& stamp) {
  if (slot < 0 || slot >= UpdateStamps::kSlotCount) return;
  DefinitionFile file;
  if (!FileOfSlot(slot, &file)) {
    if (slot == UpdateStamps::kFifthStampSlot) GetVehicleTables().Stamps.SetStamp5(stamp);
    return;
  }
  held_[slot] = stamp;
  held_[slot]->wDayOfWeek = 0;
}

void DefinitionCacheWriter::FinishBatch() {
  for (int i = 0; i < kDefinitionFileCount; ++i) {
    if (files_[i].IsOpen() && files_[i].Finish()) inPlace_[i] = true;
  }
  UpdateStamps& stamps = GetVehicleTables().Stamps;
  bool loaded = false;
  for (int slot = 0; slot < UpdateStamps::kSlotCount; ++slot) {
    DefinitionFile file;
    if (!held_[slot].has_value() || !FileOfSlot(slot, &file)) continue;
    if (!loaded) {
      stamps.Load();
      loaded = true;
    }
    const SYSTEMTIME stamp = *held_[slot];
    if (SameStamp(stamps.Slot(slot), stamp)) {
      held_[slot].reset();  // the list's version is the stored one
      continue;
    }
    if (!inPlace_[IndexOf(file)]) continue;  // its file is not in place yet: the stamp waits
    switch (file) {
      case DefinitionFile::kVehicleDefinitions: stamps.SetVehicleDefinitionsStamp(stamp); break;
      case DefinitionFile::kVehicleTree: stamps.SetVehicleTreeStamp(stamp); break;
      default: stamps.SetMapObjectListStamp(stamp); break;
    }
    held_[slot].reset();
    inPlace_[IndexOf(file)] = false;
  }
}

void DefinitionCacheWriter::Reset() {
  for (WholeFileWriter& writer : files_) writer.Drop();
  for (bool& inPlace : inPlace_) inPlace = false;
  for (std::optional<SYSTEMTIME>& stamp : held_) stamp.reset();
}

// ---- Replay --------------------------------------------------------------------------------

bool LoadPacketFile(CConnection& connection, const std::u16string& path, DefinitionFile file) {
  if (path.empty()) return true;
  std::size_t size = 0;
  const std::unique_ptr<char[]> text = _File::LoadFile(path.c_str(), &size);
  if (text == nullptr || size == 0) return true;
  const bool lineEnds = file != DefinitionFile::kMapObjectList;
  // A file cut short ends inside a line.
  bool whole = !lineEnds || (size >= 2 && text[size - 2] == '\r' && text[size - 1] == '\n');
  const int pieces = CountFieldsByString(text.get(), "\r\n");
  char* local[kLocalLineCount];
  std::unique_ptr<char*[]> allocated;
  char** lines = local;
  if (pieces > kLocalLineCount) {
    allocated.reset(new (std::nothrow) char*[static_cast<std::size_t>(pieces)]);
    if (allocated == nullptr) return true;  // no memory: nothing replayed, the file is not at fault
    lines = allocated.get();
  }
  const ListCodes codes = CodesOf(file);
  const int count = SplitFieldsByString(lines, pieces, text.get(), "\r\n");
  bool first = true;
  for (int i = 0; i < count; ++i) {
    if (lines[i][0] == 0) continue;
    const bool expected = first ? HasCode(lines[i], codes.first) : HasCode(lines[i], codes.later);
    if (codes.first[0] != nullptr && !expected) whole = false;
    first = false;
    if (!connection.ProcessPacket(lines[i], false, static_cast<int>(size), 0, 0, 0, nullptr)) whole = false;
  }
  return whole && !first;
}
