// The small server packets that set one property of the vehicles or fill one of the session's
// side tables: colours, visibility levels, in-stock flags, map-object lists, sensor intervals,
// tyre records, the driver table, link lines, UI options, map-object trees, vehicle images, user
// files, the GPS error durations, and the field rows of map objects. None raises a host event.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "session/idrovikaneventsource.h"
#include "core/boundedtext.h"
#include "core/diagnosticlog.h"
#include "core/file.h"
#include "core/global.h"
#include "core/numbertext.h"
#include "core/pathmanager.h"
#include "core/packetfields.h"
#include "core/textbuilder.h"
#include "mapobjects/packetwire.h"
#include "mapobjects/sessiontables.h"
#include "platform/win/clock.h"
#include "session/positionreports.h"

namespace MapObjects {

// The position is the meaning: ProcessUIOptions switches option k + 1 for the name at index k, so
// "KONTAK" at index 7 is option 8. Inserting or reordering a name would shift the options after
// it.
const char* const kUiOptionNames[64] = {
    "ANLIK_KONUM_ISTE", "GPS_SINYALI_ALINAMIYOR", "DURAKLAMA_ALARMI", "HAREKET_ALARMI", "MESAFE_SAYACI",
    "DURAKLAMA_SAYACI", "ACIL_DURUM", "KONTAK", "ROLANTI", "PIL_SARJ_SEVIYESI", "KAPI_SENSOR_1", "KAPI_SENSOR_2",
    "KAPI_SENSOR_3", "KAPI_SENSOR_4", "SICAKLIK_SENSOR_1", "SICAKLIK_SENSOR_2", "SICAKLIK_SENSOR_3",
    "SICAKLIK_SENSOR_4", "NEM", "SMS", "EMAIL", "SURUCU_TANIMA_BIRIMI", "HIZ_SENSORU", "KM_SENSORU",
    "MESAJLASMA_BIRIMI", "SESLI_GORUSME", "CANBUS", "YAKIT", "SIVI_SEVIYESI", "BARKOD", "ARAC_KOMUTLARI", "ROTA",
    "YUKSEKLIK", "MOTOR_DEVRI", "AKU_VOLTAJI", "PLAKA", "SURUCU", "ARAC_TEL_NO", "SURUCU_TEL_NO", "SAHIBI",
    "ARAC_TIPI", "ARAC_CINSI", "ARAC_MARKASI", "ARAC_MODELI", "YUK", "HIZ", "TUR", "RFID", "TRAILERID",
    "MIKSER_DONUS_HIZI", "EKIP", "SERVIS_NO", "BINA_BOLGE", "YOL", "MAHALLE", "KOY", "POSTA_KODU", "ILCE", "SEHIR",
    "ULKE", "AKARSU_DENIZ", "YOL_HIZ_LIMITI", "HUCRE_BOLGE_BILGISI", "SINYAL_SEVIYESI"};

namespace {

constexpr const WCHAR* kSource = u"vehicleattributes";
constexpr int kMaxFields = 64;
constexpr int kTyreGrowth = 4;
constexpr int kTyreSensorUnits = 20;
constexpr int kTyrePositionUnits = 5;
constexpr int kIdListGrowth = 10;

void LogInfo(const WCHAR* function, int line, const WCHAR* text) {
  LogWrite(GetDiagnosticLog(), LOG_INFO, kSource, function, line, text);
}

// The vehicle a packet names by its identifier (its index through index when asked); nullptr when
// there is no such vehicle or no vehicle table.
CNode* NamedNode(SessionPort& port, const char* id, int* index = nullptr) {
  NodeTable* nodes = port.GetNodeTable();
  const int found = port.FindNodeIndex(id);
  // Written even when the function returns nullptr, so the caller must test the node before using
  // the index.
  if (index != nullptr) *index = found;
  return nodes != nullptr ? nodes->Get(found) : nullptr;
}

// RRGGBB with each channel's two hex digits (clamped to 255) as a COLORREF; digits missing from
// a short text count as 0, so an empty text is black.
COLORREF HexColour(const std::u16string& text) {
  int red = 0, green = 0, blue = 0;
  ParseRgbHexW(text.c_str(), &red, &green, &blue);
  return RGB(static_cast<BYTE>(red), static_cast<BYTE>(green), static_cast<BYTE>(blue));
}

// A one-character level "0" to "3", else -1.
int LevelOf(const char* field) { return field[0] >= '0' && field[0] <= '3' ? field[0] - '0' : -1; }

// A plain file name from the server: refused when empty, ".", "..", or when it holds a
// separator, a drive colon or a control character.
bool IsPlainFileName(const std::u16string& name) { return _File::IsValidFileName(name.c_str()); }

// The server's time of a vehicle image file: exactly 14 digits, year first (YYYYMMDDhhmmss),
// whatever the first digit; false when the text has another form or a value out of range.
bool ParseImageFileTime(const char* text, SYSTEMTIME* time) {
  // The digit and length tests come first because the lambda below reads fixed positions and
  // subtracts '0' without checking.
  if (text == nullptr || std::strlen(text) != 14 || !AllDigits(text)) return false;
  const auto number = [text](int at, int digits) {
    WORD value = 0;
    // Builds the number digit by digit; four digits reach 9999 at most, which a WORD holds. The
    // text "19990131080500" yields 1999, 1, 31, 8, 5 and 0.
    for (int i = 0; i < digits; ++i) value = static_cast<WORD>(value * 10 + (text[at + i] - '0'));
    return value;
  };
  SYSTEMTIME t{};
  t.wYear = number(0, 4);
  t.wMonth = number(4, 2);
  t.wDay = number(6, 2);
  t.wHour = number(8, 2);
  t.wMinute = number(10, 2);
  t.wSecond = number(12, 2);
  // A day the calendar has not (31 February) is no time the file could be given.
  const bool valid = IsCalendarDay(t.wYear, t.wMonth, t.wDay) && IsClockTime(t.wHour, t.wMinute, t.wSecond, 0);
  // The output is written only for a valid time, so the caller's value survives a refusal.
  if (valid) *time = t;
  return valid;
}

}  // namespace

// The line itself says where its records begin (field 1) and how many fields each has (field 2),
// so longer records still parse. With "x,4,2,1,A,1,B,0" there are 8 fields, so (8 - 4) / 2 = 2
// records: A is in stock and B is not.
void SessionTables::ProcessNodesInStock(char* line) {
  std::vector<char*> fields = SplitAllFields(line);
  const auto count = static_cast<std::int32_t>(fields.size());
  if (count < 4 || !AllDigits(fields[1]) || !AllDigits(fields[2])) return;
  const std::int32_t first = WireInt(fields[1]);
  const std::int32_t size = WireInt(fields[2]);
  // Requires at least one record and no partial one. A record needs two fields because the loop
  // reads entry[0] and entry[1].
  if (size < 2 || first > count || (count - first) % size != 0 || (count - first) / size < 1) return;
  const bool redraw = fields[3][0] == '1';
  NodeTable* nodes = port_.GetNodeTable();
  for (std::int32_t k = 0; k < (count - first) / size; ++k) {
    char** entry = &fields[static_cast<std::size_t>(first + k * size)];
    const int index = port_.FindNodeIndex(entry[0]);
    CNode* node = nodes != nullptr ? nodes->Get(index) : nullptr;
    if (node == nullptr) continue;
    // Only the exact text "1" counts as in stock; "10" or an empty field stores 0.
    node->InStock = entry[1][0] == '1' && entry[1][1] == 0 ? 1 : 0;
    if (redraw) port_.RedrawAllScreens();
  }
}

void SessionTables::ProcessNodeColourList(char* line, std::int32_t kind) {
  std::vector<char*> fields = SplitAllFields(line);
  const auto count = fields.size();
  // The command plus identifier and colour pairs always makes an odd count, so an even one means a
  // broken pair and the whole line is refused.
  if (count < 3 || count % 2 == 0) return;
  NodeTable* nodes = port_.GetNodeTable();
  for (std::size_t i = 1; i + 1 < count; i += 2) {
    const int index = port_.FindNodeIndex(fields[i]);
    CNode* node = nodes != nullptr ? nodes->Get(index) : nullptr;
    if (node == nullptr) continue;
    node->BackgroundColour = HexColour(WireText(fields[i + 1], 32, false));
    // Kind 2 skips the redraw for the single vehicle; it changes nothing else in this method.
    if (kind != 2) port_.RedrawScreensShowingNode(index);
  }
  // Since the count is odd here, 4 or more means at least two pairs. One pair of kind 2 therefore
  // causes no redraw at all, while two pairs redraw everything whatever the kind.
  if (count >= 4) port_.RedrawAllScreens();
}

// The fourth character of the command chooses the action: '5' sets the background colour, anything
// else puts it back to 0. The length test makes that character readable.
void SessionTables::ProcessNodeColour(char* line) {
  if (line == nullptr || std::strlen(line) < 4) return;
  const bool set = line[3] == '5';
  std::vector<char*> fields = SplitAllFields(line);
  if (fields.size() < 3) return;
  CNode* node = NamedNode(port_, fields[1]);
  if (node == nullptr) return;
  if (!set) {
    node->BackgroundColour = 0;
  } else if (fields.size() == 3) {
    node->BackgroundColour = RGB(255, 0, 0);
  } else {
    int red = 0, green = 0, blue = 0;
    ParseRgbHex(fields[3], &red, &green, &blue);
    // An empty colour field stores 0, the same value that the reset branch and ClearNodeColours
    // use.
    node->BackgroundColour = fields[3][0] == 0 ? 0 : RGB(static_cast<BYTE>(red), static_cast<BYTE>(green), static_cast<BYTE>(blue));
  }
}

void SessionTables::ClearNodeColours() {
  if (NodeTable* nodes = port_.GetNodeTable()) {
    for (int i = 0; i < nodes->Count(); ++i) nodes->Get(i)->BackgroundColour = 0;
  }
}

// The list replaces all levels: each vehicle first goes back to 0, so one that the line does not
// name, or names with an invalid level, ends at 0.
void SessionTables::ProcessNodeLevelList(char* line) {
  NodeTable* nodes = port_.GetNodeTable();
  if (nodes == nullptr) return;
  for (int i = 0; i < nodes->Count(); ++i) nodes->Get(i)->VisibilityLevel = 0;
  std::vector<char*> fields = SplitAllFields(line);
  // Testing i + 1 drops a last identifier that has no level after it.
  for (std::size_t i = 1; i + 1 < fields.size(); i += 2) {
    CNode* node = nodes->Get(port_.FindNodeIndex(fields[i]));
    const int level = LevelOf(fields[i + 1]);
    if (node != nullptr && level >= 0) node->VisibilityLevel = level;
  }
}

// Changes one vehicle and leaves the others alone, unlike the list form. An invalid level keeps
// the old value, but the screens that show the vehicle are still redrawn.
void SessionTables::ProcessNodeLevel(char* line) {
  std::vector<char*> fields = SplitAtMost(line, kMaxFields);
  if (fields.size() < 3) return;
  int index = -1;
  CNode* node = NamedNode(port_, fields[1], &index);
  if (node == nullptr) return;
  const int level = LevelOf(fields[2]);
  if (level >= 0) node->VisibilityLevel = level;
  port_.RedrawScreensShowingNode(index);
}

// Replaces the whole of one of the vehicle's two id lists; second selects which. The ids start at
// field 2, so a line with 5 fields carries 3 ids.
void SessionTables::ProcessNodeMapObjectList(char* line, bool second) {
  std::vector<char*> fields = SplitAllFields(line);
  if (fields.size() < 2) return;
  int index = -1;
  CNode* node = NamedNode(port_, fields[1], &index);
  if (node == nullptr) return;
  IdList& list = second ? node->MapObjects2 : node->MapObjects1;
  const int ids = static_cast<int>(fields.size()) - 2;
  // Reset comes before the count test so that a line without ids still empties the list. When it
  // fails, the loop must not run, because it writes by index into the space Reset prepared.
  if (!list.Reset(ids) || ids < 1) return;
  for (int i = 0; i < ids; ++i) list.Ids[static_cast<std::size_t>(i)] = WireInt64(fields[static_cast<std::size_t>(i + 2)]);
  // Only a change of the first list leads to a redraw here; AddNodeMapObject2 and
  // RemoveNodeMapObject2 redraw for single changes to the second.
  if (!second) port_.RedrawScreensShowingNode(index);
}

void SessionTables::ClearNodeMapObjectLists(bool second) {
  if (NodeTable* nodes = port_.GetNodeTable()) {
    for (int i = 0; i < nodes->Count(); ++i) (second ? nodes->Get(i)->MapObjects2 : nodes->Get(i)->MapObjects1).Reset(0);
  }
}

// Adds one id to the vehicle's second list, in which 0 marks a free place. A place freed by
// RemoveNodeMapObject2 is used again before the list grows.
void SessionTables::AddNodeMapObject2(char* line) {
  std::vector<char*> fields = SplitAtMost(line, kMaxFields);
  if (fields.size() < 3) return;
  int index = -1;
  CNode* node = NamedNode(port_, fields[1], &index);
  if (node == nullptr) return;
  const LONGLONG id = WireInt64(fields[2]);
  std::vector<LONGLONG>& ids = node->MapObjects2.Ids;
  // An id already in the list is not added twice, and since nothing changes there is no redraw.
  if (std::find(ids.begin(), ids.end(), id) != ids.end()) return;
  auto slot = std::find(ids.begin(), ids.end(), 0);
  if (slot == ids.end()) {
    try {
      const std::size_t first = ids.size();
      // Growing can move the storage and invalidate iterators, so the old size is remembered and
      // the iterator is made anew from it. Ten used places become twenty: the new id goes to index
      // 10 and the nine after it stay free.
      ids.resize(first + kIdListGrowth, 0);
      slot = ids.begin() + static_cast<std::ptrdiff_t>(first);
    } catch (const std::bad_alloc&) {
      port_.RedrawScreensShowingNode(index);
      return;
    }
  }
  *slot = id;
  port_.RedrawScreensShowingNode(index);
}

void SessionTables::RemoveNodeMapObject2(char* line) {
  std::vector<char*> fields = SplitAtMost(line, kMaxFields);
  if (fields.size() < 3) return;
  int index = -1;
  CNode* node = NamedNode(port_, fields[1], &index);
  if (node == nullptr) return;
  const LONGLONG id = WireInt64(fields[2]);
  // Removal overwrites the id with 0 and keeps the length and the order of the rest, so code that
  // walks this list has to skip zeros.
  std::replace(node->MapObjects2.Ids.begin(), node->MapObjects2.Ids.end(), id, LONGLONG{0});
  port_.RedrawScreensShowingNode(index);
}

void SessionTables::ProcessSensorIntervalList(char* line) {
  NodeTable* nodes = port_.GetNodeTable();
  if (nodes == nullptr) return;
  // The intervals are cleared before the line is checked, so an empty or malformed list leaves
  // every vehicle without intervals.
  for (int i = 0; i < nodes->Count(); ++i) std::fill_n(nodes->Get(i)->TemperatureIntervals, kTemperatureSensorCount, 0);
  std::vector<char*> fields = SplitAllFields(line);
  const auto count = fields.size();
  // Expects the command and whole groups of vehicle, sensor and interval: 7 fields are two groups,
  // while 8 are refused.
  if (count <= 3 || (count - 1) % 3 != 0) return;
  for (std::size_t i = 1; i + 2 < count; i += 3) {
    CNode* node = nodes->Get(port_.FindNodeIndex(fields[i]));
    const std::int32_t sensor = WireInt(fields[i + 1]);
    // Sensors are numbered from 1 in the packet and from 0 in the array. The range test guards the
    // write below against a number outside the array.
    if (node != nullptr && sensor >= 1 && sensor <= kTemperatureSensorCount) {
      node->TemperatureIntervals[sensor - 1] = WireInt(fields[i + 2]);
    }
  }
}

// Sets one sensor of one vehicle and keeps all other intervals, where the list form starts from
// zero.
void SessionTables::ProcessSensorInterval(char* line) {
  std::vector<char*> fields = SplitAtMost(line, kMaxFields);
  if (fields.size() < 4) return;
  CNode* node = NamedNode(port_, fields[1]);
  const std::int32_t sensor = WireInt(fields[2]);
  if (node != nullptr && sensor >= 1 && sensor <= kTemperatureSensorCount) {
    node->TemperatureIntervals[sensor - 1] = WireInt(fields[3]);
  }
}

// Finds the vehicle's record for a sensor and position, or adds one, and then overwrites its
// readings in both cases. Thirteen fields are needed because the last flag is read from field 12.
void SessionTables::ProcessTyreReport(char* line) {
  std::vector<char*> fields = SplitAtMost(line, kMaxFields);
  if (fields.size() < 13) return;
  // The identifier has to be unescaped before the lookup, which compares it with the plain one.
  UnescapeField(fields[1]);
  CNode* node = NamedNode(port_, fields[1]);
  if (node == nullptr) return;
  // Compared after cutting to the stored sizes, so a repeated report finds its record again.
  const std::u16string sensor = WireText(fields[3], kTyreSensorUnits + 1, true);
  const std::u16string position = WireText(fields[4], kTyrePositionUnits + 1, true);
  // Sensor and position together are the key of a record, so neither may be empty.
  if (sensor.empty() || position.empty()) return;
  auto record = std::find_if(node->Tyres.begin(), node->Tyres.end(), [&](const TyreReport& t) {
    return sensor == t.Sensor && position == t.Position;
  });
  // The key texts are written only for a new record; a found one already holds them.
  if (record == node->Tyres.end()) {
    try {
      const std::size_t first = node->Tyres.size();
      node->Tyres.resize(first + kTyreGrowth);
      record = node->Tyres.begin() + static_cast<std::ptrdiff_t>(first);
    } catch (const std::bad_alloc&) {
      return;
    }
    WcsCopy(record->Sensor, kTyreSensorUnits + 1, sensor.c_str());
    WcsCopy(record->Position, kTyrePositionUnits + 1, position.c_str());
  }
  ParseCompactDateTime(&record->Time, fields[2]);
  // The order of these pointers is the order of fields 7 to 12: high pressure comes from field 7
  // and the missing sensor signal from field 12. Keep both in step when a flag is added.
  BYTE* flags[] = {&record->HighPressure, &record->LowPressure, &record->HighTemperature,
                   &record->RapidLeak, &record->SensorLowBattery, &record->NoSensorSignal};
  for (int i = 0; i < 6; ++i) *flags[i] = WireInt(fields[static_cast<std::size_t>(7 + i)]) != 0 ? 1 : 0;
  record->PressurePsi = WireDouble(fields[5]);
  record->Temperature = WireInt(fields[6]);
}

// Searches from the front with an exact comparison, so the first of several equal identifiers
// wins. The pointer refers to the table's own entry and must not be kept across a change of
// FuelQuotas.
const SessionTables::FuelQuota* SessionTables::FindFuelQuota(const std::u16string& vehicleId) const {
  for (const FuelQuota& entry : FuelQuotas) {
    if (entry.VehicleId == vehicleId) return &entry;
  }
  return nullptr;
}

// Replaces the driver table. Field 1 gives the number of fields in a record and the records follow
// from field 2: with size 6, a line of 14 fields holds (14 - 2) / 6 = 2 drivers.
void SessionTables::ProcessDriverTable(char* line) {
  std::vector<char*> fields = SplitAllFields(line);
  const auto count = static_cast<std::int32_t>(fields.size());
  if (count < 2) return;
  const std::int32_t size = WireInt(fields[1]);
  // A line with just the size passes this test, as 0 divides evenly, and then resets the table to
  // no records.
  if (size <= 5 || (count - 2) % size != 0) return;
  const std::int32_t records = (count - 2) / size;
  if (!DriverTable.Reset(records)) return;
  for (std::int32_t k = 0; k < records; ++k) {
    char** row = &fields[static_cast<std::size_t>(2 + k * size)];
    TextRecord& record = DriverTable.Records[static_cast<std::size_t>(k)];
    // At most eight texts are taken from a record; further columns are stepped over, since each
    // row advances by the full size.
    const int texts = std::min(size, 8);
    for (int t = 0; t < texts; ++t) record.Texts[t] = WireText(row[t], 256, true);
  }
  // The vehicles look up their driver details again, as what they resolved earlier came from the
  // table just replaced.
  if (NodeTable* nodes = port_.GetNodeTable()) {
    for (int i = 0; i < nodes->Count(); ++i) nodes->Get(i)->ResolveDriverDetail(DriverTable);
  }
}

// Replaces the vehicles linked to a map object. The links are stored as indexes into the vehicle
// table, not as identifiers, so they hold only while the vehicles keep their places there.
void SessionTables::ProcessMapObjectNodes(char* line) {
  std::vector<char*> fields = SplitAllFields(line);
  if (fields.size() < 2) return;
  MapObject* record = Store.GetAt(Store.GetIndexById(WireInt64(fields[1])));
  if (record == nullptr) return;
  // The old links go first, so a line with no vehicles, or a failed allocation below, leaves the
  // object without links.
  record->LinkedVehicles.clear();
  record->LinkedVehicles.shrink_to_fit();
  if (fields.size() <= 2) return;
  try {
    record->LinkedVehicles.resize(fields.size() - 2);
  } catch (const std::bad_alloc&) {
    record->LinkedVehicles.clear();
    return;
  }
  for (std::size_t i = 2; i < fields.size(); ++i) record->LinkedVehicles[i - 2] = port_.FindNodeIndex(fields[i]);
}

void SessionTables::ProcessNodeLinks(char* line) {
  std::vector<char*> fields = SplitAllFields(line);
  const auto count = fields.size();
  // A link takes five fields, a colour and four vehicles, so 11 fields make two links. A line that
  // does not fit is refused before the clear below and the present links stay.
  if (count <= 5 || (count - 1) % 5 != 0) return;
  NodeLinks.clear();
  try {
    NodeLinks.resize((count - 1) / 5);
  } catch (const std::bad_alloc&) {
    NodeLinks.clear();
    return;
  }
  for (std::size_t k = 0; k < NodeLinks.size(); ++k) {
    char** group = &fields[1 + 5 * k];
    const std::u16string colour = WireText(group[0], 32, false);
    // A colour that does not have exactly six characters gives the default. A COLORREF keeps blue
    // in its high byte, so 0xFF0000 is blue, not red.
    NodeLinks[k].Colour = colour.size() == 6 ? HexColour(colour) : 0xFF0000;
    // An empty vehicle field is stored as -1, so a link can name fewer than four vehicles.
    for (int v = 0; v < 4; ++v) NodeLinks[k].Nodes[v] = group[v + 1][0] == 0 ? -1 : port_.FindNodeIndex(group[v + 1]);
  }
  port_.RedrawAllScreens();
}

void SessionTables::ProcessUIOptions(char* line) {
  // Every option is switched on first, so the line only has to name those to switch off, and an
  // option left out of it is on.
  for (int option = 0; option < kUiOptionBytes; ++option) port_.SetUiOption(option, 1);
  // All 64 names with their values and the command take 129 fields, which fits within this limit.
  std::vector<char*> fields = SplitAtMost(line, 160);
  for (std::size_t i = 1; i + 1 < fields.size(); i += 2) {
    for (int k = 0; k < 64; ++k) {
      // Only a value that starts with '0' switches an option off; an empty value leaves it on. An
      // unknown name matches nothing and is passed over.
      if (std::strcmp(fields[i], kUiOptionNames[k]) == 0) port_.SetUiOption(k + 1, fields[i + 1][0] == '0' ? 0 : 1);
    }
  }
}

void SessionTables::ClearMapObjectTrees() {
  MapObjectTrees.clear();
  // The count is kept apart from the vector's size, which also includes free slots, so both have
  // to be reset together.
  MapObjectTreeCount = 0;
}

// Adds one tree to the session's trees. Fields 1 and 2 give the start and the size of its entries
// and field 3 the root id; a size above 6 is accepted and the extra fields are ignored.
void SessionTables::ProcessMapObjectTree(char* line) {
  std::vector<char*> fields = SplitAllFields(line);
  const auto count = static_cast<std::int32_t>(fields.size());
  if (count < 4 || !AllDigits(fields[1]) || !AllDigits(fields[2]) || !AllDigits(fields[3])) return;
  const std::int32_t first = WireInt(fields[1]);
  const std::int32_t size = WireInt(fields[2]);
  if (size < 5 || first > count || (count - first) % size != 0) return;
  const std::int32_t n = (count - first) / size;
  // A RootId of 0 marks a free slot. Slots are added sixteen at a time, so most trees find one
  // without a resize.
  auto slot = std::find_if(MapObjectTrees.begin(), MapObjectTrees.end(), [](const NodeTree& t) { return t.RootId == 0; });
  try {
    if (slot == MapObjectTrees.end()) {
      const std::size_t at = MapObjectTrees.size();
      MapObjectTrees.resize(at + 16);
      slot = MapObjectTrees.begin() + static_cast<std::ptrdiff_t>(at);
    }
    // The entries are allocated before RootId is set, so if memory runs out the slot still reads
    // as free and the count is unchanged.
    slot->Entries.assign(static_cast<std::size_t>(n), VehicleTreeEntry{});
  } catch (const std::bad_alloc&) {
    return;
  }
  slot->RootId = WireInt64(fields[3]);
  ++MapObjectTreeCount;
  for (std::int32_t k = 0; k < n; ++k) {
    char** e = &fields[static_cast<std::size_t>(first + k * size)];
    VehicleTreeEntry& entry = slot->Entries[static_cast<std::size_t>(k)];
    entry.Id = WireInt64(e[0]);
    entry.LeftBound = WireInt(e[1]);
    entry.RightBound = WireInt(e[2]);
    UnescapeField(e[3]);
    entry.Kind = static_cast<BYTE>(e[4][0]);
    // The kind decides how field 3 is read: for 'n' it is a number and goes to SecondId, otherwise
    // it is the entry's name and SecondId becomes -1.
    if (entry.Kind == 'n') {
      entry.SecondId = WireInt64(e[3]);
    } else {
      Utf8ToWide(entry.Name, kTreeNameCapacity, e[3]);
      entry.SecondId = -1;
    }
    if (size >= 6) {
      // One 64-bit number carries two values, the node index in the low half and the group count
      // in the high half. 8589934597 is 2 * 4294967296 + 5, so the index is 5 and the count 2. The
      // unsigned type keeps the shift from copying a sign bit.
      const auto packed = static_cast<ULONGLONG>(WireInt64(e[5]));
      entry.NodeIndex = static_cast<int>(static_cast<std::uint32_t>(packed & 0xFFFFFFFFu));
      entry.GroupCount = static_cast<int>(static_cast<std::uint32_t>(packed >> 32));
    } else {
      entry.NodeIndex = 0;
      entry.GroupCount = 0;
    }
  }
  // The indexes are built last because they have to reflect the filled entries.
  slot->BuildIndexes();
}

void SessionTables::ProcessVehicleImageSet(char* line) {
  std::vector<char*> fields = SplitAllFields(line);
  const auto count = fields.size();
  // Four leading fields and then four for each image: 12 fields describe two images, and a set
  // without images is refused.
  if (count <= 7 || (count - 4) % 4 != 0) return;
  IVehicleImages* images = port_.GetVehicleImages();
  if (images == nullptr) return;
  const int n = static_cast<int>((count - 4) / 4);
  const std::u16string name = WireText(fields[1], 51, true);
  const int set = images->AddImageSet(name.c_str(), WireInt(fields[2]), WireInt(fields[3]), n);
  // A negative number means that the set was not added, so there is nothing to attach the images
  // to.
  if (set < 0) return;
  for (int i = 0; i < n; ++i) {
    char** image = &fields[static_cast<std::size_t>(4 + 4 * i)];
    const std::u16string file = WireText(image[0], 51, true);
    const std::int32_t kind = WireInt(image[2]);
    SYSTEMTIME stamp{};
    ParseCompactDateTime(&stamp, image[3]);
    // Kinds other than 1 and 2 are passed on as 0.
    images->SetImage(set, i, file.c_str(), WireInt(image[1]), kind == 1 || kind == 2 ? kind : 0, stamp);
  }
}

void SessionTables::ProcessVehicleImageFile(char* line, const char* payload, std::int32_t payloadLength) {
  constexpr const WCHAR* kFunction = u"CConnection::ProcessVehicleImageFile";
  std::vector<char*> fields = SplitAllFields(line);
  if (fields.size() < 2) return;
  const std::u16string name = WireText(fields[1], 260, true);
  if (!IsPlainFileName(name)) {
    LogInfo(kFunction, __LINE__, u"Refused vehicle image file name");
    return;
  }
  // The count field accepts -1 (unknown) and any positive value.
  if (fields.size() > 2) {
    const std::int32_t status = WireInt(fields[2]);
    if (status != -1 && status < 1) return;
  }
  // An empty payload may come with a null pointer; a null pointer with a positive length is
  // refused because there would be nothing to read.
  if (payloadLength < 0 || (payload == nullptr && payloadLength > 0)) return;
  const std::u16string path = GetPathManager().MakeFilePath(PathFolder::VehicleImg, name.c_str());
  if (path.empty()) return;
  SYSTEMTIME time{};
  // A missing or invalid time does not refuse the image; the file is then written without a given
  // time.
  const bool stamped = fields.size() > 3 && ParseImageFileTime(fields[3], &time);
  const auto count = static_cast<std::size_t>(payloadLength);
  if (stamped) {
    _File::SaveFile(path.c_str(), payload, 0, count, _File::kCreateAlways, &time);
  } else {
    _File::OverwriteFile(path.c_str(), payload, count);
  }
  // Reloading comes after the file is written, and the repaint after the reload, so that the panes
  // draw the new image.
  if (IVehicleImages* images = port_.GetVehicleImages()) images->ReloadImage(name.c_str());
  for (int slot = 0; slot < kScreenSlots; ++slot) {
    if (IDrovikanEventSource* source = port_.GetEventSource(slot)) source->InvalidateRect(nullptr);
  }
}

void SessionTables::ProcessUserFile(char* line, const char* payload, std::int32_t payloadLength) {
  constexpr const WCHAR* kFunction = u"CConnection::ProcessUserFile";
  if (line == nullptr) return;
  // The header is copied before splitting, which cuts the line into separate strings in place. At
  // most 255 bytes of it are kept.
  const std::string header(line, std::min<std::size_t>(std::strlen(line), 255));
  std::vector<char*> fields = SplitAllFields(line);
  if (fields.size() < 6) return;
  WCHAR raw[100] = {};
  Utf8ToWide(raw, 100, fields[1]);
  if (raw[0] == 0) return;
  const std::u16string_view rawName(raw);
  // The raw name is tested before the replacement below, which could hide a control character
  // behind '_'.
  const bool hasControl = std::any_of(rawName.begin(), rawName.end(), [](WCHAR c) { return c < 0x20 || c == 0x7F; });
  if (rawName == u"." || rawName == u".." || hasControl) {
    LogInfo(kFunction, __LINE__, u"Refused user file name");
    return;
  }
  WCHAR name[100] = {};
  _File::MakeSafeFileName(name, 100, raw, u'_');
  if (!_File::IsValidFileName(name)) {
    LogInfo(kFunction, __LINE__, u"Refused user file name");
    return;
  }
  // Fields 3 and 4 bound the piece of the file, and their difference must equal the payload
  // length: 100 and 350 require 250 bytes. The subtraction is done in 64 bits so that extreme
  // values cannot overflow.
  const LONGLONG expected = static_cast<LONGLONG>(WireInt(fields[4])) - WireInt(fields[3]);
  if (payloadLength < 0 || expected != payloadLength || (payload == nullptr && payloadLength > 0)) return;
  // The header is stored next to the file under the same name with ".dat" added, so "a.bmp" gets
  // "a.bmp.dat".
  const std::u16string headerPath =
      GetPathManager().MakeFilePath(PathFolder::Files, (std::u16string(name) + u".dat").c_str());
  const std::u16string path = GetPathManager().MakeFilePath(PathFolder::Files, name);
  if (path.empty() || headerPath.empty()) return;
  _File::OverwriteFile(headerPath.c_str(), header.data(), header.size());
  _File::OverwriteFile(path.c_str(), payload, static_cast<std::size_t>(payloadLength));
  // Files of other kinds are only stored; the panes need to know about the logo alone.
  if (std::strcmp(fields[5], "logo") != 0) return;
  for (int slot = 0; slot < kScreenSlots; ++slot) {
    if (IMapPaneActions* pane = port_.GetMapPane(slot)) {
      pane->ReloadCompanyLogo();
      pane->Invalidate();
      return;
    }
  }
}

void SessionTables::ProcessGpsErrorDurations(char* line) {
  std::vector<char*> fields = SplitAtMost(line, kMaxFields);
  if (fields.size() < 4) return;
  // Starts from the current durations, so an empty field keeps its value. The others arrive in
  // minutes and are stored in seconds: "5" becomes 300.
  double values[3] = {CG::ShortGpsErrorSeconds, CG::LongGpsErrorSeconds, CG::MaxGpsErrorSeconds};
  for (int i = 0; i < 3; ++i) {
    if (fields[static_cast<std::size_t>(i + 1)][0] != 0) values[i] = WireInt(fields[static_cast<std::size_t>(i + 1)]) * 60.0;
  }
  CG::SetGpsErrorDurations(values[0], values[1], values[2]);
}

void SessionTables::ProcessMapObjectField(char* line, std::int32_t kind) {
  std::vector<char*> fields = SplitAtMost(line, kMaxFields);
  if (fields.size() < 10) return;
  const LONGLONG id = WireInt64(fields[1]);
  const std::u16string name = WireText(fields[2], 51, true);
  const std::u16string section = WireText(fields[3], 256, true);
  const std::u16string label = WireText(fields[4], 256, true);
  const char k = fields[5][0];
  // The value kind must be a single digit from 1 to 6; anything else, such as "12" or an empty
  // field, becomes 0.
  const int valueKind = k >= '1' && k <= '6' && fields[5][1] == 0 ? k - '0' : 0;
  SYSTEMTIME date{};
  std::u16string value;
  // Kinds 5 and 6 carry a time, which is passed on both parsed and as formatted text. For the
  // other kinds the field is plain text and the date stays zero.
  if (valueKind == 5 || valueKind == 6) {
    ParseCompactDateTime(&date, fields[6]);
    WCHAR text[64] = {};
    FormatDateTime(date, text, 64, false);
    value = text;
  } else {
    value = WireText(fields[6], 300, true);
  }
  const std::u16string text1 = WireText(fields[8], 256, true);
  // Ten fields are required, so fields 10 and 11 may be absent, and a missing one gives an empty
  // text.
  const std::u16string text2 = fields.size() > 10 ? WireText(fields[10], 256, true) : std::u16string();
  const std::u16string text3 = fields.size() > 11 ? WireText(fields[11], 256, true) : std::u16string();
  Store.SetField(id, name.c_str(), section.c_str(), label.c_str(), valueKind, &date, value.c_str(), text1.c_str(),
                 text2.c_str(), text3.c_str(), WireInt(fields[9]), kind);
}

void SessionTables::RemoveMapObjectField(char* line) {
  std::vector<char*> fields = SplitAtMost(line, kMaxFields);
  if (fields.size() < 5) return;
  // The name, section and label are cut to the same sizes as in ProcessMapObjectField; with other
  // sizes a long text would no longer match the stored field.
  const std::u16string name = WireText(fields[2], 51, true);
  const std::u16string section = WireText(fields[3], 256, true);
  const std::u16string label = WireText(fields[4], 256, true);
  Store.RemoveField(WireInt64(fields[1]), name.c_str(), section.c_str(), label.c_str());
}

void SessionTables::RemoveDuplicateMapObjectFields() { Store.SortFields(); }

}  // namespace MapObjects
