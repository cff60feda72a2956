/*
 * Keeps the live state of the vehicles and finds a vehicle's record by its id. Reports enter
 * through NodeState::StorePLOG, which holds the latest one per packet type in slots it owns;
 * NewestStored points into those slots. CNode works out the display name, daily distance, idling
 * and late sensors from that state and its own fields. NodeTable owns the array of nodes and must
 * be used in order: Reset with a count, fill in the ids, then BuildNameIndex, before a lookup can
 * succeed. Ids changed later need BuildNameIndex again, since the sorted index and the hash are
 * built from them.
 */
#include "vehicledata/node.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <string_view>

#include "core/boundedtext.h"
#include "core/numbertext.h"
#include "core/texttable.h"
#include "core/units.h"

namespace CG {
// Read by UpdateDisplayName; display names already made keep their text until that runs again.
WCHAR ViewingPreference = u'P';
// Zero or a negative number switches IsIdlingOverLimit off.
int IdlingStartDurationInMinutes = 10;
}  // namespace CG

namespace {

// Sensors count from 1, so sensor 3 gives type 67. This relies on the four temperature types being
// consecutive.
constexpr int kFirstTemperatureType = PKT_TEMPERATURE_SENSOR_1 - 1;  // type = 64 + sensor
// The year must be greater than this, so 2002 is the first that counts.
constexpr int kYearOfTemperatureData = 2001;

// Reports of these types are stored like others but do not move NewestStored.
bool IsMeasurementType(int type) {
  return (type >= PKT_TEMPERATURE_SENSOR_1 && type <= PKT_TEMPERATURE_SENSOR_4) || type == PKT_HUMIDITY ||
         type == PKT_DEW_POINT;
}

// The result is the caller's storage itself, valid until the next call with the same storage;
// AddOrUpdate copies it into the row before calling again.
const std::u16string& NullToEmpty(const WCHAR* text, std::u16string& storage) {
  storage = text != nullptr ? text : u"";
  return storage;
}

// Compares unit by unit with no case folding or locale. The binary search needs this to agree with
// the operator< that BuildNameIndex sorts by.
int CompareIds(const std::u16string& a, const WCHAR* b) {
  return std::u16string_view(a).compare(std::u16string_view(b));
}

// The same order against an ASCII id, whose UTF-16 form has the same units as its bytes.
int CompareIdsAscii(const std::u16string& a, std::string_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t unit = static_cast<unsigned char>(b[i]);
    if (a[i] != unit) return a[i] < unit ? -1 : 1;
  }
  // With a common prefix the shorter id comes first: "AB" sorts before "AB1".
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// FNV-1a over the UTF-16 units of an id (an ASCII id's bytes are its units).
template <typename Unit>
std::uint32_t HashId(const Unit* id, std::size_t length) {
  // Narrow and UTF-16 forms of one ASCII id give the same hash, so a table built from UTF-16 ids
  // can be searched with the bytes of a packet line.
  std::uint32_t hash = 2166136261u;
  for (std::size_t i = 0; i < length; ++i) {
    // The unsigned step keeps a char from being sign-extended; the product wraps modulo 2^32 by
    // design of the hash.
    hash = (hash ^ static_cast<std::uint16_t>(static_cast<std::make_unsigned_t<Unit>>(id[i]))) * 16777619u;
  }
  return hash;
}

// The id as its first kVehicleIdCapacity - 1 characters, as the UTF-16 conversion cuts it, when
// those are all ASCII.
bool AsciiIdPrefix(const char* id, std::string_view* prefix) {
  // The prefix is a view into the caller's string and is set only on success. Characters past the
  // cut are not looked at, so a non-ASCII one there does not matter.
  int n = 0;
  for (; n < kVehicleIdCapacity - 1 && id[n] != 0; ++n) {
    if (static_cast<unsigned char>(id[n]) >= 0x80) return false;
  }
  *prefix = std::string_view(id, static_cast<std::size_t>(n));
  return true;
}

}  // namespace

// ---- Attribute rows ------------------------------------------------------------------------
NodeSubRecord* NodeSubRecordList::AddOrUpdate(const WCHAR* section, const WCHAR* label, int kind,
                                              const SYSTEMTIME* dateTime, const WCHAR* value, const WCHAR* text1,
                                              const WCHAR* text2, const WCHAR* text3, int order, bool sort,
                                              bool* isNew) {
  // Section and label together are the key of a row, compared exactly, case included; null counts
  // as empty.
  const std::u16string_view wantedSection = section != nullptr ? section : u"";
  const std::u16string_view wantedLabel = label != nullptr ? label : u"";
  NodeSubRecord* row = nullptr;
  bool created = false;
  for (NodeSubRecord& r : rows_) {
    if (r.Section == wantedSection && r.Label == wantedLabel) {
      row = &r;
      break;
    }
  }
  if (row == nullptr) {
    for (NodeSubRecord& r : rows_) {
      // A free row is reused before the list grows.
      if (r.IsFree()) {
        row = &r;
        break;
      }
    }
    if (row == nullptr) {
      try {
        const size_t used = rows_.size();
        // Growth may move the rows, so row pointers returned by earlier calls do not outlast it.
        // The first new row is taken and the others wait for later calls.
        rows_.reserve(used + kGrowStep);
        rows_.resize(used + kGrowStep);
        row = &rows_[used];
      } catch (const std::bad_alloc&) {
        // Here isNew is not written; a caller must test the returned pointer first.
        return nullptr;
      }
    }
    row->Section = wantedSection;
    row->Label = wantedLabel;
    created = true;
  }
  std::u16string storage;
  row->Kind = kind;
  row->DateTime = dateTime != nullptr ? *dateTime : SYSTEMTIME{};
  row->Value = NullToEmpty(value, storage);
  row->Text1 = NullToEmpty(text1, storage);
  row->Text2 = NullToEmpty(text2, storage);
  row->Text3 = NullToEmpty(text3, storage);
  row->Order = order;
  row->LabelShown = 0;
  if (isNew != nullptr) *isNew = created;
  if (sort) {
    // Keep the returned pointer on the same row after sorting.
    const std::u16string s = row->Section;
    // Copies are needed because Sort swaps row contents, after which row may refer to a different
    // entry.
    const std::u16string l = row->Label;
    Sort();
    for (NodeSubRecord& r : rows_) {
      if (r.Section == s && r.Label == l) return &r;
    }
  }
  return row;
}

// Orders in place by Order, then section, then label, ignoring case. It compares all pairs, so the
// cost grows with the square of the row count, free rows included.
void NodeSubRecordList::Sort() {
  auto before = [](const NodeSubRecord& l, const NodeSubRecord& i) {
    if (l.Order != i.Order) return l.Order < i.Order;
    const int section = CompareTextNoCase(l.Section.c_str(), i.Section.c_str(), true);
    if (section != 0) return section < 0;
    return CompareTextNoCase(l.Label.c_str(), i.Label.c_str(), true) < 0;
  };
  const size_t n = rows_.size();
  for (size_t i = 0; i < n; ++i) {
    for (size_t l = i + 1; l < n; ++l) {
      if (before(rows_[l], rows_[i])) std::swap(rows_[i], rows_[l]);
    }
  }
}

bool TextRecordList::Reset(int n) {
  // The old records go before the new ones are allocated, so a failed Reset leaves the list empty
  // rather than as it was.
  Records.clear();
  Records.shrink_to_fit();
  if (n <= 0) return true;
  try {
    Records.resize(static_cast<size_t>(n));
  } catch (const std::bad_alloc&) {
    Records.clear();
    return false;
  }
  return true;
}

bool IdList::Reset(int n) {
  Ids.clear();
  Ids.shrink_to_fit();
  // Zero or a negative count is a valid request for an empty list, not a failure.
  if (n <= 0) return true;
  try {
    Ids.assign(static_cast<size_t>(n), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// ---- Live state ----------------------------------------------------------------------------
void NodeState::Reset() {
  // Leaves LatestReport and the stored reports alone; after a bare Reset, GetStored still finds
  // them while NewestStored is null until the next suitable StorePLOG.
  NewestStored = nullptr;
  Emergency = 0;
  Towing = 0;
  IgnitionState = 0;
  LoadedState = 0;
  PowerLevel = kNoValueReal;
  PowerLevelText.Clear();
  DefinitionText.clear();
  TrailerId.clear();
  CellLocationInfo.clear();
  ClearSystemTime(LastCommunication);
  LastCommunicationText.Clear();
  ChargePercent = kNoValue;
  ChargePercentText.Clear();
  ChargePercentTextNoSign.Clear();
}

void NodeState::Dispose() {
  LatestReport.Clear();
  // NewestStored points into these slots, so the Reset that follows is what keeps it from
  // dangling.
  for (auto& report : PerType) report.reset();
  Reset();
}

// The report stays owned by its slot. A later StorePLOG of the same type overwrites it in place,
// so a kept pointer shows the new values; Dispose ends its life.
const CPLOG* NodeState::GetStored(int packetType) const {
  if (packetType < 0 || packetType >= kPacketTypeCount) return nullptr;
  return PerType[static_cast<size_t>(packetType)].get();
}

bool NodeState::StorePLOG(const CPLOG& report) {
  const int type = report.PacketType;
  if (type == PKT_LOCATION_MARK || type < 0 || type >= kPacketTypeCount) return false;
  auto& slot = PerType[static_cast<size_t>(type)];
  if (!slot) {
    // The new slot stays even if UpdateFrom then refuses a report without a date. GetStored can
    // therefore return a cleared record, with packet type -1 and receive time 0.
    slot.reset(new (std::nothrow) CPLOG());
    if (!slot) return false;
  }
  // False for a report without a date or older than the stored one; an equal date replaces it.
  if (!slot->UpdateFrom(report)) return false;
  if (!IsMeasurementType(type) && type != PKT_LOCATION_NULL) {
    // Strictly later, so on equal times the report already pointed to stays. If it is this same
    // slot, the pointer already shows the new values.
    if (NewestStored == nullptr || IsSystemTimeLater(slot->LocalDateTime, NewestStored->LocalDateTime)) {
      NewestStored = slot.get();
    }
  }
  return true;
}

const CPLOG* NodeState::GetLatestDoorPLOG(int sensor) const {
  if (sensor < 1 || sensor > kDoorSensorCount) return nullptr;
  // Opened and closed types alternate: sensor 1 uses 21 and 22, sensor 2 uses 23 and 24.
  const CPLOG* opened = GetStored(19 + 2 * sensor);
  const CPLOG* closed = GetStored(20 + 2 * sensor);
  // On equal times the closed report wins; null comes back when neither is stored.
  if (opened != nullptr && (closed == nullptr || IsSystemTimeLater(opened->LocalDateTime, closed->LocalDateTime))) {
    return opened;
  }
  return closed;
}

SYSTEMTIME NodeState::GetTemperatureSensorDate(int sensor) const {
  if (sensor < 1 || sensor > kTemperatureSensorCount) return SYSTEMTIME{};
  const CPLOG* report = GetStored(kFirstTemperatureType + sensor);
  return report != nullptr ? report->LocalDateTime : SYSTEMTIME{};
}

bool NodeState::HasLocationNullReport() const {
  const CPLOG* report = GetStored(PKT_LOCATION_NULL);
  // The type is checked too, because a slot can exist while its record is still cleared.
  return report != nullptr && report->PacketType == PKT_LOCATION_NULL;
}

void NodeState::UpdateLastCommunication(const SYSTEMTIME& time) {
  // The time only moves forward; an equal or older one leaves the text untouched.
  if (!IsSystemTimeLater(time, LastCommunication)) return;
  LastCommunication = time;
  LastCommunicationText.Set(DisplayTimeRecipe(LastCommunication));
}

void NodeState::UpdateLastCommunication(const CPLOG& report) {
  const SYSTEMTIME& time = report.LocalDateTime;
  if (!IsSystemTimeLater(time, LastCommunication)) return;
  LastCommunication = time;
  // The report's recipe is read without making its text, so nothing is formatted here.
  const TimeTextRecipe& stored = report.DisplayTimeText.GetRecipe();
  // Compares down to the millisecond. The recipe may stem from another time than LocalDateTime,
  // and then a fresh one is made with today as of now.
  const bool same = std::memcmp(&stored.time, &time, sizeof time) == 0;
  LastCommunicationText.Set(same ? stored : DisplayTimeRecipe(time));
}

// ---- The vehicle ---------------------------------------------------------------------------
const std::u16string& CNode::UpdateDisplayName() {
  DisplayName.clear();
  switch (CG::ViewingPreference) {
    case u'P': DisplayName = LicensePlate; break;
    case u'S': DisplayName = Driver; break;
    case u'E': DisplayName = AlternateNameE; break;
    case u'O': DisplayName = AlternateNameO; break;
    default: break;
  }
  // Covers an unlisted preference as well as an empty field: with 'S' and no driver, the vehicle
  // id is shown.
  if (DisplayName.empty()) DisplayName = VehicleId;
  return DisplayName;
}

void CNode::ResolveDriverDetail(const TextRecordList& drivers) {
  DriverPhone.clear();
  // Without this an empty driver would match a record whose name is empty.
  if (Driver.empty()) return;
  for (const TextRecord& record : drivers.Records) {
    if (record.Texts[0] != Driver) continue;
    for (int i = 1; i <= 4; ++i) {
      if (!record.Texts[i].empty()) {
        DriverPhone = record.Texts[i];
        break;
      }
    }
    // The first record of that name decides, even when its four further texts are empty; a later
    // duplicate is not consulted.
    return;
  }
}

double CNode::GetDailyDistance() const {
  // An odometer of 0 stands for no reading, and -1 for an unknown distance.
  if (FirstOdometer == 0 || CurrentOdometer == 0 || FirstOdometer > CurrentOdometer) return -1;
  // From 1000 to 1042.5 km with an offset of 7.5 gives 50 km. The offset may be negative, hence
  // the check on the result.
  const double distance = CurrentOdometer - FirstOdometer + OdometerOffset;
  return distance < 0 ? -1 : distance;
}

void CNode::SetDailyOdometerStart(double offsetKm, double firstKm) {
  // A start of 0 or less is ignored whole: the earlier offset, start and text remain.
  if (firstKm <= 0) return;
  OdometerOffset = offsetKm;
  FirstOdometer = firstKm;
  FormatDailyDistance(CG::Units.distanceUnit);
}

void CNode::FormatDailyDistance(int distanceUnit) {
  // Emptied first, so an unknown distance shows no text instead of the previous one.
  DailyDistanceText[0] = 0;
  const double distance = GetDailyDistance();
  if (distance < 0) return;
  FormatDistance(DailyDistanceText, 32, distance, distanceUnit, false, false, 2);
}

void CNode::SetCurrentOdometer(double km) {
  // The daily distance text is not remade here; FormatDailyDistance has to follow for it to show
  // the new reading.
  if (km > 0) CurrentOdometer = km;
}

bool CNode::IsIdling() const {
  const CPLOG& r = State.LatestReport;
  // An absent speed (-10000) counts as standing, while absent idling seconds, also -10000, do not
  // count as idling.
  return r.Speed <= 0 && r.PacketType != PKT_IGNITION_TURNED_OFF && r.IdlingSeconds > 0;
}

bool CNode::IsIdlingOverLimit() const {
  const CPLOG& r = State.LatestReport;
  // Ten minutes give 600 s, and exactly 600 s is already over the limit. The product is taken in
  // double because a large int of minutes times 60 would overflow.
  const double limit = CG::IdlingStartDurationInMinutes * 60.0;  // any int of minutes, in seconds
  return r.Speed <= 0 && limit > 0 && r.PacketType != PKT_IGNITION_TURNED_OFF && r.IdlingSeconds >= limit;
}

bool CNode::IsTemperatureSensorLate(int sensor, int* interval, const CPLOG** report) const {
  if (sensor < 1 || sensor > kTemperatureSensorCount) return false;
  const int seconds = TemperatureIntervals[sensor - 1];
  // Interval and report are handed out before lateness is decided, so a caller gets them with a
  // false result too, except for a sensor number out of range.
  if (interval != nullptr) *interval = seconds;
  const CPLOG* stored = State.GetStored(kFirstTemperatureType + sensor);
  if (report != nullptr) *report = stored;
  // Without an interval no report is expected, so the sensor cannot be late.
  if (seconds <= 0) return false;
  // A sensor with an interval that has not reported yet counts as late.
  if (stored == nullptr) return true;
  // Receive time 0 means none was recorded; an age measured from it would say nothing.
  return stored->ReceiveTime != 0 && stored->GetAge() >= kLateSensorIntervals * seconds;
}

bool CNode::AnyTemperatureSensorLate() const {
  for (int sensor = 1; sensor <= kTemperatureSensorCount; ++sensor) {
    if (IsTemperatureSensorLate(sensor, nullptr, nullptr)) return true;
  }
  return false;
}

bool CNode::HasTemperatureData() const {
  for (int type = PKT_TEMPERATURE_SENSOR_1; type <= PKT_TEMPERATURE_SENSOR_4; ++type) {
    const CPLOG* report = State.GetStored(type);
    if (report != nullptr && report->LocalDateTime.wYear > kYearOfTemperatureData) return true;
  }
  return false;
}

// ---- The table -----------------------------------------------------------------------------
bool NodeTable::Reset(int count) {
  // Nodes, index and hash go together, so pointers and indexes from before are void. If the
  // allocation fails the table is left empty with count 0.
  index_.clear();
  hash_.clear();
  idUnits_.clear();
  nodes_.reset();
  count_ = 0;
  if (count <= 0) return true;
  nodes_.reset(new (std::nothrow) CNode[static_cast<size_t>(count)]);
  if (!nodes_) return false;
  count_ = count;
  return true;
}

void NodeTable::BuildNameIndex() {
  index_.clear();
  try {
    index_.resize(static_cast<size_t>(count_));
  } catch (const std::bad_alloc&) {
    index_.clear();
    // The lookups test index_ before the hash, so with an empty index they find nothing.
    return;
  }
  for (size_t i = 0; i < index_.size(); ++i) index_[i] = static_cast<int>(i);
  // Stable, so that of equal ids the first record comes first.
  std::stable_sort(index_.begin(), index_.end(), [this](int a, int b) {
    return nodes_[static_cast<size_t>(a)].VehicleId < nodes_[static_cast<size_t>(b)].VehicleId;
  });
  BuildIdHash();
}

void NodeTable::BuildIdHash() {
  hash_.clear();
  idUnits_.clear();
  // A power of two lets a mask replace the modulo, and at least twice the count keeps half the
  // slots empty, which ends a search for an absent id. 100 nodes give 256 slots.
  std::size_t size = 16;
  while (size < 2 * static_cast<std::size_t>(count_)) size *= 2;
  try {
    // Node -1 marks an empty slot.
    hash_.assign(size, IdSlot{0, -1, 0, 0});
    std::size_t units = 0;
    for (int i = 0; i < count_; ++i) units += nodes_[static_cast<size_t>(i)].VehicleId.size();
    // Room for all ids is reserved inside the try, so the inserts below do not allocate.
    idUnits_.reserve(units);
  } catch (const std::bad_alloc&) {
    hash_.clear();  // lookups go through the sorted index
    idUnits_.clear();
    return;
  }
  // In record order, skipping an id already there: of equal ids the first record is found, as
  // in the sorted index.
  for (int i = 0; i < count_; ++i) {
    const std::u16string& id = nodes_[static_cast<size_t>(i)].VehicleId;
    // Nodes without an id stay out of the hash.
    if (id.empty()) continue;
    const std::uint32_t hash = HashId(id.data(), id.size());
    for (std::size_t slot = hash & (size - 1);; slot = (slot + 1) & (size - 1)) {
      IdSlot& entry = hash_[slot];
      if (entry.node < 0) {
        // The offset is the pool's size before this id's units are appended on the next line.
        // Keeping the units in one pool lets a lookup compare without touching the nodes.
        entry = IdSlot{hash, i, static_cast<std::uint32_t>(idUnits_.size()), static_cast<std::uint32_t>(id.size())};
        idUnits_.insert(idUnits_.end(), id.begin(), id.end());
        break;
      }
      if (entry.hash == hash && nodes_[static_cast<size_t>(entry.node)].VehicleId == id) break;
    }
  }
}

template <typename Unit>
int NodeTable::FindInIdHash(const Unit* id, std::size_t length) const {
  // Needs a non-empty hash_, which both callers check; the mask would otherwise wrap to all ones.
  const std::uint32_t hash = HashId(id, length);
  const std::size_t mask = hash_.size() - 1;
  for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const IdSlot& entry = hash_[slot];
    // Slots are not emptied singly, so a gap in the probe run proves the id absent.
    if (entry.node < 0) return -1;
    if (entry.hash != hash || entry.length != length) continue;
    const char16_t* stored = idUnits_.data() + entry.offset;
    std::size_t i = 0;
    while (i < length && stored[i] == static_cast<std::make_unsigned_t<Unit>>(id[i])) ++i;
    if (i == length) return entry.node;
  }
}

int NodeTable::GetNodeIndex(const WCHAR* vehicleId) const {
  // An empty id would find the table's empty last record.
  if (vehicleId == nullptr || vehicleId[0] == 0 || index_.empty() || index_.size() != static_cast<size_t>(count_)) return -1;
  if (!hash_.empty()) {
    const std::u16string_view id(vehicleId);
    // Reached in the normal case; the binary search below serves when the hash could not be
    // allocated.
    return FindInIdHash(id.data(), id.size());
  }
  auto first = std::lower_bound(index_.begin(), index_.end(), vehicleId, [this](int i, const WCHAR* id) {
    return CompareIds(nodes_[static_cast<size_t>(i)].VehicleId, id) < 0;
  });
  // lower_bound gives the first id not less than the wanted one, so equality must still be
  // checked.
  if (first == index_.end() || CompareIds(nodes_[static_cast<size_t>(*first)].VehicleId, vehicleId) != 0) return -1;
  return *first;
}

int NodeTable::GetNodeIndexA(const char* vehicleId) const {
  if (vehicleId == nullptr) return -1;
  std::string_view ascii;
  // Plain ASCII ids are looked up straight from their bytes, without a conversion. They are cut at
  // the same length as in the wide path, so both give the same node.
  if (AsciiIdPrefix(vehicleId, &ascii)) {
    if (ascii.empty() || index_.empty() || index_.size() != static_cast<size_t>(count_)) return -1;
    if (!hash_.empty()) {
      return FindInIdHash(ascii.data(), ascii.size());
    }
    auto first = std::lower_bound(index_.begin(), index_.end(), ascii, [this](int i, std::string_view id) {
      return CompareIdsAscii(nodes_[static_cast<size_t>(i)].VehicleId, id) < 0;
    });
    if (first == index_.end() || CompareIdsAscii(nodes_[static_cast<size_t>(*first)].VehicleId, ascii) != 0) return -1;
    return *first;
  }
  WCHAR wide[kVehicleIdCapacity];
  Utf8ToWide(wide, kVehicleIdCapacity, vehicleId);
  return GetNodeIndex(wide);
}

int NodeTable::CompareNodeId(const WCHAR* vehicleId, int position) const {
  // The position counts in the sorted index, not in the node array; one outside it gives 1.
  if (position < 0 || static_cast<size_t>(position) >= index_.size()) return 1;
  const int r = CompareIds(nodes_[static_cast<size_t>(index_[static_cast<size_t>(position)])].VehicleId,
                           vehicleId != nullptr ? vehicleId : u"");
  // The sign is that of the wanted id against the stored one: "B2" against a stored "A1" gives 1,
  // meaning search further on.
  return r < 0 ? 1 : (r > 0 ? -1 : 0);
}

const WCHAR* NodeTable::GetAddress(int index) const {
  const CNode* n = Get(index);
  // Points into the live report, so the text changes with it; copy it to keep it.
  return n != nullptr ? n->State.LatestReport.FullAddress : nullptr;
}
double NodeTable::GetCourse(int index) const {
  const CNode* n = Get(index);
  return n != nullptr ? n->State.LatestReport.Course : kNoValueReal;
}
const WCHAR* NodeTable::GetDriver(int index) const {
  const CNode* n = Get(index);
  return n != nullptr ? n->Driver.c_str() : nullptr;
}
double NodeTable::GetLatitudeY(int index) const {
  const CNode* n = Get(index);
  return n != nullptr ? n->State.LatestReport.Latitude : kNoValueReal;
}
double NodeTable::GetLongitudeX(int index) const {
  const CNode* n = Get(index);
  return n != nullptr ? n->State.LatestReport.Longitude : kNoValueReal;
}
const WCHAR* NodeTable::GetLicensePlate(int index) const {
  const CNode* n = Get(index);
  return n != nullptr ? n->LicensePlate.c_str() : nullptr;
}
int NodeTable::GetLocalDateTimeString(int index, WCHAR* output, int capacity) const {
  if (output == nullptr || capacity <= 0) return 0;
  // The output is emptied first, so a missing node or date leaves a valid empty text with length
  // 0.
  output[0] = 0;
  const CNode* n = Get(index);
  if (n == nullptr || n->State.LatestReport.LocalDateTime.wYear <= kLastYearWithoutDate) return 0;
  return FormatDateTime(n->State.LatestReport.LocalDateTime, output, capacity, false);
}
const WCHAR* NodeTable::GetNodeGroup(int index) const {
  const CNode* n = Get(index);
  return n != nullptr ? n->Group.c_str() : nullptr;
}
const WCHAR* NodeTable::GetSCDriver(int index) const {
  const CNode* n = Get(index);
  return n != nullptr ? TranslateCardReaderError(n->State.LatestReport.DriverText.c_str()) : nullptr;
}
double NodeTable::GetSpeed(int index) const {
  const CNode* n = Get(index);
  return n != nullptr ? n->State.LatestReport.Speed : kNoValueReal;
}
const WCHAR* NodeTable::GetVehicle(int index) const {
  const CNode* n = Get(index);
  // The name as UpdateDisplayName last made it.
  return n != nullptr ? n->DisplayName.c_str() : nullptr;
}
