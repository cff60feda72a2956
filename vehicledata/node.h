// CNode: one vehicle of the user, its definition texts and its live state (NodeState: the
// latest report, one stored report per packet type, the newest stored report and the status
// flags); the attribute rows of vehicles and map objects (NodeSubRecordList); and NodeTable, the
// vehicles in definition order with their index sorted by vehicle id. A node's position in the
// table is its node index.
//
// Owned texts are std::u16string (empty = the shared empty text). Thread: UI thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/units.h"
#include "platform/win/wintypes.h"
#include "vehicledata/cplog.h"
#include "vehicledata/packettypes.h"

namespace CG {
// The viewing preference: 'N', 'P', 'S', 'E' or 'O' ('P' at start).
extern WCHAR ViewingPreference;
// Minutes of idling after which a vehicle idles over its limit (10 at start).
extern int IdlingStartDurationInMinutes;
}  // namespace CG

// ---- Attribute rows ------------------------------------------------------------------------
struct NodeSubRecord {
  int Kind = 0;          // 0 to 6
  SYSTEMTIME DateTime{};  // kinds 5 and 6
  std::u16string Section;
  std::u16string Label;
  std::u16string Value;
  std::u16string Text1;
  std::u16string Text2;
  std::u16string Text3;
  int Order = 0;
  BYTE LabelShown = 0;

  // A row whose section and label are both empty is free.
  bool IsFree() const { return Section.empty() && Label.empty(); }
};

class NodeSubRecordList {
 public:
  static constexpr int kGrowStep = 10;

  // Updates the row with this section and label, else takes the first free row, else grows by 10
  // rows. Sets kind, date (zero when null), value, the three texts and the order, and clears the
  // label-shown flag; sorts when sort is set. Null texts are empty. The row (valid until the
  // list grows or is sorted again), or null when memory ran out; *isNew tells whether the row
  // was new.
  NodeSubRecord* AddOrUpdate(const WCHAR* section, const WCHAR* label, int kind, const SYSTEMTIME* dateTime,
                             const WCHAR* value, const WCHAR* text1, const WCHAR* text2, const WCHAR* text3, int order,
                             bool sort, bool* isNew);
  // By order number, then section, then label (CompareTextNoCase: ignoring case, empty last).
  void Sort();

  int Count() const { return static_cast<int>(rows_.size()); }
  NodeSubRecord& operator[](int i) { return rows_[static_cast<size_t>(i)]; }
  const NodeSubRecord& operator[](int i) const { return rows_[static_cast<size_t>(i)]; }

 private:
  std::vector<NodeSubRecord> rows_;
};

// ---- Further vehicle records ---------------------------------------------------------------
struct NodePosition {
  double Longitude = 0;
  double Latitude = 0;
  int Speed = 0;   // km/h, truncated
  int Course = 0;  // degrees, truncated
};

// One tyre-pressure record of a vehicle; new records are zeroed.
struct TyreReport {
  WCHAR Sensor[21] = {};
  WCHAR Position[6] = {};
  SYSTEMTIME Time{};
  BYTE HighPressure = 0;
  BYTE LowPressure = 0;
  BYTE HighTemperature = 0;
  BYTE RapidLeak = 0;
  BYTE SensorLowBattery = 0;
  BYTE NoSensorSignal = 0;
  double PressurePsi = 0;
  int Temperature = 0;  // degrees in the temperature unit
};

// 64-bit ids (the map objects linked to a vehicle).
struct IdList {
  std::vector<LONGLONG> Ids;
  // n zeroed ids (n <= 0 leaves the list empty); false when memory ran out (the list is empty).
  bool Reset(int n);
};

// The session's driver table: records of eight texts (the driver's key first).
struct TextRecord {
  std::u16string Texts[8];
};

struct TextRecordList {
  std::vector<TextRecord> Records;
  // Replaces the records by n empty ones (n <= 0: none); false when memory ran out (the list is
  // then empty).
  bool Reset(int n);
};

inline constexpr int kPositionRingSize = 16;
inline constexpr int kVehicleIdCapacity = 51;  // a vehicle id from a packet: 50 units
inline constexpr int kTemperatureSensorCount = 4;
inline constexpr int kDoorSensorCount = 6;
inline constexpr double kLateSensorIntervals = 3.5;

// ---- Live state ----------------------------------------------------------------------------
// NewestStored points into PerType, so a state stays where it was made (no copy, no move).
class NodeState {
 public:
  NodeState() { Reset(); }
  NodeState(const NodeState&) = delete;
  NodeState& operator=(const NodeState&) = delete;

  // Every field with a reset value back to it; the per-type reports stay.
  void Reset();
  // Clears the latest report, frees the per-type reports, then Reset.
  void Dispose();
  // Keeps the report as the stored report of its packet type: never type 1, never outside
  // 0..384; not when the report has no date, or when the slot has another date that the report
  // does not beat (CPLOG::UpdateFrom). The slot becomes the newest stored report (except for the
  // temperature, humidity and dew-point types and type 2) when there is none yet or it is later
  // than the current one. True when stored.
  bool StorePLOG(const CPLOG& report);
  // The later of the sensor's door-opened and door-closed reports (closed on equal times), or
  // null.
  const CPLOG* GetLatestDoorPLOG(int sensor) const;
  // The date of the sensor's report (type 64 + sensor), or an all-zero date.
  SYSTEMTIME GetTemperatureSensorDate(int sensor) const;
  bool HasLocationNullReport() const;
  // Advances the last communication time (and its display text) when the time is later.
  void UpdateLastCommunication(const SYSTEMTIME& time);
  // The same with the report's date-time, taking its display time's recipe (today as the report
  // was stored) when that is the recipe of this very date-time, without another clock reading.
  void UpdateLastCommunication(const CPLOG& report);
  // The stored report of the type, or null.
  const CPLOG* GetStored(int packetType) const;

  CPLOG LatestReport;
  const CPLOG* NewestStored = nullptr;
  std::array<std::unique_ptr<CPLOG>, kPacketTypeCount> PerType;
  BYTE Emergency = 0;
  BYTE Towing = 0;
  int IgnitionState = 0;  // 0 unknown, 1 on, 2 off
  int LoadedState = 0;    // 0 unknown, 1 empty, 2 full
  double PowerLevel = kNoValueReal;
  ValueText<kValueTextCapacity> PowerLevelText;  // the latest report's, made when first read
  std::u16string DefinitionText;
  std::u16string TrailerId;
  std::u16string CellLocationInfo;
  SYSTEMTIME LastCommunication{};
  LazyText<kDisplayTimeCapacity, TimeTextRecipe> LastCommunicationText;
  int ChargePercent = kNoValue;
  ValueText<6> ChargePercentText;
  ValueText<4> ChargePercentTextNoSign;
};

// ---- The vehicle ---------------------------------------------------------------------------
class CNode {
 public:
  CNode() = default;
  CNode(const CNode&) = delete;
  CNode& operator=(const CNode&) = delete;

  // By CG::ViewingPreference; the vehicle id when that gives nothing.
  const std::u16string& UpdateDisplayName();
  // The first non-empty of texts 1 to 4 of the driver table's first record named as the driver.
  void ResolveDriverDetail(const TextRecordList& drivers);
  // km since the day's first odometer plus the offset; -1 when unknown.
  double GetDailyDistance() const;
  void SetDailyOdometerStart(double offsetKm, double firstKm);
  void FormatDailyDistance(int distanceUnit);
  void SetCurrentOdometer(double km);
  bool IsIdling() const;
  bool IsIdlingOverLimit() const;
  bool IsIgnitionOn() const { return State.IgnitionState == 1; }
  bool IsTemperatureSensorLate(int sensor, int* interval, const CPLOG** report) const;
  bool AnyTemperatureSensorLate() const;
  bool HasTemperatureData() const;

  std::u16string VehicleId;
  std::u16string DisplayName;
  std::u16string LicensePlate;
  std::u16string Driver;
  std::u16string AlternateNameE;
  std::u16string AlternateNameO;
  std::u16string VehiclePhone;
  std::u16string DriverPhone;
  std::u16string Owner;
  std::u16string FurtherText1;  // shown as the vehicle type
  std::u16string VehicleClass;
  std::u16string Brand;
  std::u16string Model;
  std::u16string FurtherText2;  // shown as the load
  int DefinitionInteger = -1;
  BYTE DefinitionFlag = 0;
  std::u16string ImageName;
  std::u16string Group;
  BYTE InStock = 0;
  COLORREF BackgroundColour = 0;
  NodeState State;
  NodeSubRecordList Attributes;
  IdList MapObjects1;
  IdList MapObjects2;
  std::vector<TyreReport> Tyres;
  int VisibilityLevel = 0;
  int TemperatureIntervals[kTemperatureSensorCount] = {};
  NodePosition Ring[kPositionRingSize] = {};
  int NewestRingIndex = 0;
  double OdometerOffset = 0;
  double FirstOdometer = 0;
  double CurrentOdometer = 0;
  WCHAR DailyDistanceText[32] = {};
  // Read by the map, balloon and host layers; filled by whoever owns their packets.
  std::u16string CameraAddress;  // the DVR id of the vehicle's camera
  std::u16string IconName;       // a downloaded icon set's name or a built-in icon's
  BYTE UseOdometerCount = 0;     // kept for the host only
  std::u16string BatteryVoltageText;
};

// ---- The table -----------------------------------------------------------------------------
// All records are made in one allocation and stay in place until the table is replaced.
class NodeTable {
 public:
  // Replaces the table by count empty records (count <= 0: none) and empties the index; false
  // when memory ran out (the table is then empty).
  bool Reset(int count);
  int Count() const { return count_; }
  bool IsValid(int index) const { return index >= 0 && index < count_; }
  CNode* Get(int index) { return IsValid(index) ? &nodes_[static_cast<size_t>(index)] : nullptr; }
  const CNode* Get(int index) const { return IsValid(index) ? &nodes_[static_cast<size_t>(index)] : nullptr; }

  // The index 0..count-1 sorted by vehicle id (UTF-16 units as unsigned numbers), and the hash
  // of the ids that lookups use; call after the ids were filled.
  void BuildNameIndex();
  // The first record in index order with exactly this id (case-sensitive), or -1; -1 also for a
  // null or empty id (never the empty last record) and without an index.
  int GetNodeIndex(const WCHAR* vehicleId) const;
  // The same for a UTF-8 id, of which at most 50 characters are used.
  int GetNodeIndexA(const char* vehicleId) const;
  // The id against the id of the record at that index position: -1, 0 or 1 (1 for a position
  // outside the index).
  int CompareNodeId(const WCHAR* vehicleId, int position) const;

  // Accessors of the host's getters; null or -10000 outside the table.
  const WCHAR* GetAddress(int index) const;
  double GetCourse(int index) const;
  const WCHAR* GetDriver(int index) const;
  double GetLatitudeY(int index) const;
  double GetLongitudeX(int index) const;
  const WCHAR* GetLicensePlate(int index) const;
  int GetLocalDateTimeString(int index, WCHAR* output, int capacity) const;
  const WCHAR* GetNodeGroup(int index) const;
  const WCHAR* GetSCDriver(int index) const;
  double GetSpeed(int index) const;
  const WCHAR* GetVehicle(int index) const;

 private:
  // An open-addressing slot: the id's hash, its first record (-1: free) and where the id's units
  // are in idUnits_, so that a lookup reads neither the record nor its string.
  struct IdSlot {
    std::uint32_t hash;
    int node;
    std::uint32_t offset;
    std::uint32_t length;
  };
  void BuildIdHash();
  template <typename Unit>
  int FindInIdHash(const Unit* id, std::size_t length) const;

  std::unique_ptr<CNode[]> nodes_;
  int count_ = 0;
  std::vector<int> index_;
  std::vector<IdSlot> hash_;      // a power of two, at least twice the records; empty when out of memory
  std::vector<char16_t> idUnits_;  // the ids of the slots, as they were when the index was built
};
