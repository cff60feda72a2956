#include "session/vehicledefinitions.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "core/boundedtext.h"
#include "core/diagnosticlog.h"
#include "core/inisettings.h"
#include "core/numbertext.h"
#include "core/packetfields.h"
#include "session/connection.h"
#include "session/positionreports.h"
#include "session/vehicletables.h"
#include "vehicledata/node.h"
#include "vehicledata/vehicletree.h"

namespace {

constexpr const WCHAR* kSource = u"vehicledefinitions";
constexpr int kDefinitionTextCapacity = 2000;
constexpr int kKeyTextCapacity = 51;
constexpr int kValueCapacity = 300;
constexpr int kTreeGrowStep = 16;
constexpr int kMinTreeHeader = 4;

bool IsAllDigits(const char* text) {
  if (text == nullptr || *text == 0) return false;
  for (const char* p = text; *p != 0; ++p) {
    if (*p < '0' || *p > '9') return false;
  }
  return true;
}

// A digits-only field as a number, clamped to INT_MAX (so no arithmetic on it overflows).
int DigitsValue(const char* text) {
  const long long value = std::strtoll(text, nullptr, 10);
  return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

// Splits the whole line, as many fields as it has.
std::vector<char*> SplitAll(char* line) {
  std::vector<char*> fields(static_cast<std::size_t>(CountFields(line, ',')));
  const int count = SplitFields(fields.data(), static_cast<int>(fields.size()), line, ',');
  fields.resize(static_cast<std::size_t>(count));
  return fields;
}

// The field unescaped and converted, cut at a whole character to capacity - 1 units.
std::u16string UnescapedText(char* field, int capacity) {
  UnescapeField(field);
  std::u16string text(static_cast<std::size_t>(capacity), u'\0');
  Utf8ToWide(text.data(), capacity, field);  // a cut keeps what fitted
  text.resize(static_cast<std::size_t>(WcsLenSafe(text.c_str())));
  return text;
}

void UnescapedInto(char* field, WCHAR* out, int capacity) {
  UnescapeField(field);
  Utf8ToWide(out, capacity, field);
}

// The shown flags of the "[NodeAttrLabel]" settings applied to the label names.
void ApplyLabelSettings(NodeSubRecordNames& names) {
  const int count = names.Count();
  if (count == 0) return;
  std::vector<NodeAttrLabelFlag> flags(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) flags[static_cast<std::size_t>(i)] = {names[i].Label.c_str(), names[i].LabelShown != 0};
  if (!LoadNodeAttrLabelSettings(flags.data(), count)) return;
  for (int i = 0; i < count; ++i) names[i].LabelShown = flags[static_cast<std::size_t>(i)].shown ? 1 : 0;
}

void RebuildLabelNames(VehicleTables& tables) {
  tables.AttributeNames.Rebuild(tables.Nodes);
  ApplyLabelSettings(tables.AttributeNames);
}

}  // namespace

// ---- Vehicle definitions -------------------------------------------------------------------

void FillNodeFromDefinition(CNode& node, char* const* columns, int columnCount) {
  std::u16string* const texts[] = {
      &node.VehicleId, &node.LicensePlate, &node.Driver,      &node.AlternateNameE, &node.VehiclePhone,
      nullptr,         &node.Owner,        &node.FurtherText1, &node.VehicleClass,  &node.Brand,
      &node.Model,     &node.FurtherText2, &node.ImageName};
  const int textColumns = static_cast<int>(std::size(texts));
  for (int c = 0; c < textColumns && c < columnCount; ++c) {
    if (texts[c] != nullptr) *texts[c] = UnescapedText(columns[c], kDefinitionTextCapacity);
  }
  if (columnCount > 13) node.InStock = columns[13][0] == '1' ? 1 : 0;
  if (columnCount > 14) node.Group = UnescapedText(columns[14], kDefinitionTextCapacity);
  if (columnCount > 15) node.State.DefinitionText = UnescapedText(columns[15], kDefinitionTextCapacity);
  if (columnCount > 17) node.AlternateNameO = UnescapedText(columns[17], kDefinitionTextCapacity);
  if (columnCount > 21) node.DefinitionInteger = static_cast<int>(std::strtol(columns[21], nullptr, 10));
  if (columnCount > 22) node.DefinitionFlag = std::strtol(columns[22], nullptr, 10) != 0 ? 1 : 0;
  node.UpdateDisplayName();
}

bool ProcessVehicleDefinitions(CConnection& connection, char* line) {
  if (line == nullptr) return false;
  std::vector<char*> fields = SplitAll(line);
  const int count = static_cast<int>(fields.size());
  if (count < 3 || !IsAllDigits(fields[1])) return false;
  const int columns = DigitsValue(fields[1]);
  if (columns < 1) return false;
  const int values = count - 2;
  if (values % columns != 0) {
    LogWrite(GetDiagnosticLog(), LOG_INFO, kSource, u"CConnection::ProcessVehicleDefinitions", __LINE__,
             u"Number of fields is not a multiple of number of columns");
    return false;
  }
  connection.ResetScreensPacketData(true);
  VehicleTables& tables = GetVehicleTables();
  // The records are replaced; the RFID tags stay until the session's tables are emptied.
  tables.Nodes.Reset(0);
  const int rows = values / columns;
  try {
    tables.Nodes.Reset(rows + 1);
  } catch (const std::bad_alloc&) {
    tables.Nodes.Reset(0);
    return false;
  }
  for (int i = 0; i < rows; ++i) {
    FillNodeFromDefinition(*tables.Nodes.Get(i), fields.data() + 2 + static_cast<std::size_t>(i) * columns, columns);
  }
  tables.Nodes.BuildNameIndex();
  return true;
}

// ---- Trees ---------------------------------------------------------------------------------

void ClearVehicleTreeList() { GetVehicleTables().FreeTreeLists(); }

namespace {

VehicleTree* TakeFreeTree(VehicleTables& tables) {
  for (VehicleTree& tree : tables.Trees) {
    if (tree.RootId == 0) return &tree;
  }
  const std::size_t used = tables.Trees.size();
  try {
    tables.Trees.resize(used + kTreeGrowStep);
  } catch (const std::bad_alloc&) {
    tables.FreeTreeLists();
    return nullptr;
  }
  return &tables.Trees[used];
}

void FillTreeEntry(VehicleTreeEntry& entry, char* const* f, int fieldsPerEntry, VehicleTables& tables) {
  entry.Id = std::strtoll(f[0], nullptr, 10);
  if (fieldsPerEntry > 1) entry.LeftBound = static_cast<int>(std::strtol(f[1], nullptr, 10));
  if (fieldsPerEntry > 2) entry.RightBound = static_cast<int>(std::strtol(f[2], nullptr, 10));
  if (fieldsPerEntry > 3) UnescapedInto(f[3], entry.Name, kTreeNameCapacity);
  if (fieldsPerEntry > 4) entry.Kind = static_cast<BYTE>(f[4][0]);
  entry.SecondId = fieldsPerEntry > 5 ? std::strtoll(f[5], nullptr, 10) : 0;
  entry.GroupCount = fieldsPerEntry > 7 ? static_cast<int>(std::strtol(f[7], nullptr, 10)) : -1;
  entry.NodeIndex = entry.Kind == 'n' ? tables.FindNode(entry.Name) : -1;
  if (fieldsPerEntry >= 9 && f[8][0] != 0 && entry.Kind == 'n') {
    if (CNode* node = tables.Nodes.Get(entry.NodeIndex)) {
      int red = 0, green = 0, blue = 0;
      ParseRgbHex(f[8], &red, &green, &blue);
      node->BackgroundColour = static_cast<COLORREF>(red | green << 8 | blue << 16);
    }
  }
}

}  // namespace

bool ProcessVehicleTree(char* line) {
  if (line == nullptr) return false;
  std::vector<char*> fields = SplitAll(line);
  const int count = static_cast<int>(fields.size());
  if (count < kMinTreeHeader || !IsAllDigits(fields[1]) || !IsAllDigits(fields[2]) || !IsAllDigits(fields[3])) return false;
  const int header = DigitsValue(fields[1]);
  const int perEntry = DigitsValue(fields[2]);
  // The header count is checked against the line before it is used as a position.
  if (header < kMinTreeHeader || header > count || perEntry < 1) return false;
  if ((count - header) % perEntry != 0) return false;
  VehicleTables& tables = GetVehicleTables();
  VehicleTree* tree = TakeFreeTree(tables);
  if (tree == nullptr) return false;
  const int entries = (count - header) / perEntry;
  try {
    tree->Entries.assign(static_cast<std::size_t>(entries), VehicleTreeEntry{});
  } catch (const std::bad_alloc&) {
    tree->Entries.clear();
    return false;
  }
  tree->RootId = std::strtoll(fields[3], nullptr, 10);
  ++tables.TreeCount;
  for (int i = 0; i < entries; ++i) {
    FillTreeEntry(tree->Entries[static_cast<std::size_t>(i)], fields.data() + header + i * perEntry, perEntry, tables);
  }
  tree->BuildIndexes();
  return true;
}

// ---- Attribute rows ------------------------------------------------------------------------

void ProcessNodeAttribute(char* line, std::int32_t kind) {
  char* f[Session::kMaxPacketFields];
  const int count = SplitFields(f, Session::kMaxPacketFields, line, ',');
  if (count < 8) return;
  VehicleTables& tables = GetVehicleTables();
  CNode* node = tables.Nodes.Get(tables.FindNodeA(f[1]));
  if (node == nullptr) return;
  WCHAR section[kKeyTextCapacity], label[kKeyTextCapacity], value[kValueCapacity], text1[kValueCapacity];
  WCHAR text2[kValueCapacity] = {}, text3[kValueCapacity] = {};
  UnescapedInto(f[2], section, kKeyTextCapacity);
  UnescapedInto(f[3], label, kKeyTextCapacity);
  const int rowKind = f[4][0] >= '1' && f[4][0] <= '6' ? f[4][0] - '0' : 0;
  UnescapedInto(f[5], value, kValueCapacity);
  const int decimals = f[6][0] == 0 ? kAutomaticDecimals : static_cast<int>(std::strtol(f[6], nullptr, 10));
  UnescapedInto(f[7], text1, kValueCapacity);
  const int order = count > 8 ? static_cast<int>(std::strtol(f[8], nullptr, 10)) : 0;
  if (count > 9) UnescapedInto(f[9], text2, kValueCapacity);
  if (count > 10) UnescapedInto(f[10], text3, kValueCapacity);

  SYSTEMTIME dateTime{};
  const SYSTEMTIME* date = nullptr;
  if (rowKind == 4) {
    char narrow[kValueCapacity * 3];
    WideToUtf8(narrow, sizeof narrow, value);
    value[0] = 0;
    FormatLocaleNumber(value, kValueCapacity, FieldToDouble(narrow), decimals);
  } else if (rowKind == 5 || rowKind == 6) {
    ParseCompactDateTime(&dateTime, f[5]);
    date = &dateTime;
    value[0] = 0;
    FormatDateTime(dateTime, value, kValueCapacity, false);
  }
  const bool batch = kind == Session::kKindSessionBatch;
  bool isNew = false;
  NodeSubRecord* row =
      node->Attributes.AddOrUpdate(section, label, rowKind, date, value, text1, text2, text3, order, !batch, &isNew);
  if (row == nullptr || batch || !isNew) return;
  if (const NodeSubRecordName* name = tables.AttributeNames.Find(label)) row->LabelShown = name->LabelShown;
  RebuildLabelNames(tables);
}

void RemoveNodeAttribute(char* line) {
  char* f[Session::kMaxPacketFields];
  if (SplitFields(f, Session::kMaxPacketFields, line, ',') < 4) return;
  VehicleTables& tables = GetVehicleTables();
  CNode* node = tables.Nodes.Get(tables.FindNodeA(f[1]));
  if (node == nullptr) return;
  WCHAR section[kKeyTextCapacity], label[kKeyTextCapacity];
  Utf8ToWide(section, kKeyTextCapacity, f[2]);
  Utf8ToWide(label, kKeyTextCapacity, f[3]);
  for (int i = 0; i < node->Attributes.Count(); ++i) {
    NodeSubRecord& row = node->Attributes[i];
    if (row.Section == section && row.Label == label) {
      row.Section.clear();
      row.Label.clear();
      row.Value.clear();
      row.Text1.clear();
      row.Text2.clear();
      row.Text3.clear();
      return;
    }
  }
}

void FinishNodeAttributes() {
  VehicleTables& tables = GetVehicleTables();
  for (int i = 0; i < tables.Nodes.Count(); ++i) tables.Nodes.Get(i)->Attributes.Sort();
  RebuildLabelNames(tables);
  for (int i = 0; i < tables.Nodes.Count(); ++i) {
    NodeSubRecordList& rows = tables.Nodes.Get(i)->Attributes;
    for (int r = 0; r < rows.Count(); ++r) {
      if (rows[r].Label.empty()) continue;
      if (const NodeSubRecordName* name = tables.AttributeNames.Find(rows[r].Label.c_str())) {
        rows[r].LabelShown = name->LabelShown;
      }
    }
  }
}

// ---- Daily odometer ------------------------------------------------------------------------

void ProcessDailyOdometer(CConnection& connection, char* line, std::int32_t kind) {
  if (line == nullptr) return;
  std::vector<char*> f = SplitAll(line);
  const int values = static_cast<int>(f.size()) - 1;
  if (values <= 0 || values % 3 != 0) return;
  VehicleTables& tables = GetVehicleTables();
  for (int i = 1; i + 2 < static_cast<int>(f.size()); i += 3) {
    WCHAR id[kKeyTextCapacity];
    UnescapedInto(f[static_cast<std::size_t>(i)], id, kKeyTextCapacity);
    const int nodeIndex = tables.FindNode(id);
    CNode* node = tables.Nodes.Get(nodeIndex);
    if (node == nullptr) continue;
    node->SetDailyOdometerStart(FieldToDouble(f[static_cast<std::size_t>(i + 1)]),
                                FieldToDouble(f[static_cast<std::size_t>(i + 2)]));
    if (kind != Session::kKindSessionBatch) UpdateNodeOnScreens(connection, nodeIndex, -1, 0);
  }
}

// ---- Route texts, emergency and towing lists, image names -------------------------------------

namespace {

constexpr int kRouteTextCharacters = 39;
constexpr int kImageNameCapacity = 260;

// The vehicle of a narrow id field; null when unknown or the table is empty.
CNode* NodeOfField(const char* field) {
  VehicleTables& tables = GetVehicleTables();
  return tables.Nodes.Get(tables.FindNodeA(field));
}

// "C436" and "C438": every flag cleared, then set for each listed vehicle.
void ApplyVehicleList(char* line, BYTE NodeState::*flag) {
  NodeTable& nodes = GetVehicleTables().Nodes;
  for (int i = 0; i < nodes.Count(); ++i) nodes.Get(i)->State.*flag = 0;
  const int count = CountFields(line, ',');
  std::unique_ptr<char*[]> fields(new (std::nothrow) char*[static_cast<std::size_t>(count)]);
  if (!fields) {
    LogWrite(GetDiagnosticLog(), LOG_INFO, kSource, u"CConnection::ProcessPacket", __LINE__, u"NOT ENOUGH MEMORY");
    return;
  }
  const int n = SplitFields(fields.get(), count, line, ',');
  for (int i = 1; i < n; ++i) {
    if (CNode* node = NodeOfField(fields[i])) node->State.*flag = 1;
  }
}

}  // namespace

void ProcessRouteTexts(CConnection& connection, char* line) {
  char* fields[4] = {};
  const int n = SplitFields(fields, 4, line, ',');
  if (n < 3) return;
  const int index = GetVehicleTables().FindNodeA(fields[1]);
  CNode* node = GetVehicleTables().Nodes.Get(index);
  if (node == nullptr) return;
  CPLOG& latest = node->State.LatestReport;
  UnescapedInto(fields[2], latest.RouteText, kRouteTextCharacters + 1);
  if (n > 3) UnescapedInto(fields[3], latest.RouteDepartureText, kRouteTextCharacters + 1);
  UpdateNodeOnScreens(connection, index, -1, 0);
}

void ProcessEmergencyList(char* line) { ApplyVehicleList(line, &NodeState::Emergency); }

void ProcessTowingList(char* line) { ApplyVehicleList(line, &NodeState::Towing); }

void ProcessVehicleImageName(char* line) {
  char* fields[4] = {};
  if (SplitFields(fields, 4, line, ',') < 3) return;
  CNode* node = NodeOfField(fields[1]);
  if (node == nullptr) return;
  node->ImageName = UnescapedText(fields[2], kImageNameCapacity);
}
