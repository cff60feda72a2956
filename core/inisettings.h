// The view settings that outlive the process: the record IniSettings, its file "drovikan.ini" in
// the account's Data folder, and the reader IniFile.
//
// File format: UTF-8, lines ended by CR LF when written (CR, LF or CR LF accepted when read),
// an optional byte-order mark when read (none written); "[Section]" lines, then "key=value"
// lines with decimal integer values and no blanks around "=".
//
// UI thread, except IniFile objects, which belong to the thread that made them.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/win/wintypes.h"

inline constexpr int kColumnCount = 84;
inline constexpr const WCHAR* kSettingsFileName = u"drovikan.ini";

// The key names of the column entries of "[MapView]" and "[LVOnline]", by COLUMN value; slot 4
// is null (no column has the value 4).
extern const WCHAR* const ColumnKeyNames[kColumnCount];

// The Data folder + "/drovikan.ini" (building the folders first when they are due); returns the
// length, or 0 with an empty output when the Data folder is not known or the path does not fit.
int GetSettingsIniPath(WCHAR* output, int capacity);

// One settings file held as UTF-16 text, every line break turned into LF and one LF appended.
class IniFile {
 public:
  // Longest "[" + section + "]" and LF + key + "=", and longest value, in units.
  static constexpr int kMaxPatternLength = 127;
  static constexpr int kMaxValueLength = 63;

  // Reads the whole file; false (and no text) for a missing, unreadable or empty file, one
  // holding nothing before its first zero byte, or invalid UTF-8.
  bool Load(const WCHAR* path);
  // The same for bytes already in memory.
  bool LoadBytes(const char* data, std::size_t size);
  // The value of key in the first "[section]" of the text, else defaultValue: for a missing
  // section or key, a key beyond the section's end, or a value that is not "-" followed by
  // digits or all digits ("-" alone is 0). Values beyond the int32 range are clamped.
  int GetInt(const WCHAR* section, const WCHAR* key, int defaultValue) const;
  void Free();
  bool IsLoaded() const { return loaded_; }

 private:
  std::u16string text_;
  bool loaded_ = false;
};

// A vehicle attribute label and whether its value is shown on the map labels.
struct AttrLabelSetting {
  std::u16string text;
  bool shown = false;
};

// Where Save finds the attribute labels (the session's NodeSubRecordNames). Borrowed.
class IAttrLabelSource {
 public:
  virtual ~IAttrLabelSource() = default;
  virtual std::vector<AttrLabelSetting> GetAttrLabels() const = 0;
};

// Growable wide text for the settings file.
class WideTextBuffer {
 public:
  static constexpr std::size_t kGrowStep = 4000;

  // Each returns the new length, or -1 (nothing appended) when the buffer cannot grow.
  int Append(const WCHAR* text);
  int AppendInt(int value);
  const std::u16string& Text() const { return text_; }

 private:
  std::u16string text_;
};

class IniSettings {
 public:
  IniSettings();

  // Reads the file once per start-up: true when the record is loaded, now or before. On failure
  // (no Data folder, no file, an empty file, invalid UTF-8) the values stay and a later call
  // tries again.
  bool Load();
  // Writes the whole file: built in memory, written to a temporary file in the same folder and
  // renamed over the old one, so an interrupted write leaves the old file as it was. False only
  // when the path is not known (a failed write is logged, not reported).
  bool Save();
  // Load and Save on a given path; LoadFromPath also returns true at once when already loaded.
  bool LoadFromPath(const WCHAR* path);
  bool SaveToPath(const WCHAR* path);
  // The exact UTF-16 text Save writes.
  std::u16string BuildFileText() const;

  // Takes every value from a loaded file (steps of Load after reading; the loaded flag is not
  // touched).
  void ApplyFile(const IniFile& file);

  void SetAttrLabelSource(const IAttrLabelSource* source) { attrLabels_ = source; }

  using Columns = std::array<BYTE, kColumnCount>;

  // In declaration order of the record.
  INT LVAlign = 1;  // 1 to 4
  BYTE MapAlarmIcons = 1;
  BYTE MapShowTrace = 0;
  Columns MapLabelColumns{};
  Columns MapLabelColumnsSetByHost{};
  Columns OnlineColumns{};
  Columns OnlineColumnsSetByHost{};
  BYTE RHAlarmIcons = 1;
  INT RHFilter = 1;  // 0 no filter, 1 filter stopping
  Columns RHListColumns{};
  Columns RHListColumnsSetByHost{};
  BYTE AlarmSound = 0;  // not stored in the file
  BYTE ShowBuildingRegion = 1;
  BYTE ShowBuildingRegionLabels = 1;
  BYTE ShowOnlyProgrammedRegions = 0;
  BYTE NavigationBar = 0;
  BYTE Loaded = 0;
  // Set when the host set the route-history filter: Load then keeps RHFilter.
  BYTE RouteHistoryFilterSet = 0;

 private:
  const IAttrLabelSource* attrLabels_ = nullptr;
};

// The process-wide record: made on first use and never destroyed.
IniSettings& GetIniSettings();

// The steps of the counted start-up and tear-down (the slots init.loadSettings and
// dispose.saveSettings of CG::StartupHooks): IniSettings::Load; IniSettings::Save, then the
// loaded flag cleared so that the next start-up reads the file again.
void LoadSettingsAtStartup();
void SaveSettingsAtTearDown();

namespace CG {
struct StartupHooks;
}
// Fills the slots of these steps and of ResetPathManagerAtTearDown (dispose.resetPathManager).
// The record and the folders are never destroyed, so statics.destroyIniSettings stays empty.
void InstallSettingsStartupHooks(CG::StartupHooks& hooks);

// Reads "[NodeAttrLabel]" into the shown flag of each label with a non-empty text (GetInt of the
// text, default 0). False when labels is null or the file cannot be read; true for count 0.
// Marking the vehicles' attribute rows is the caller's part.
struct NodeAttrLabelFlag {
  const WCHAR* text;
  bool shown;
};
bool LoadNodeAttrLabelSettings(NodeAttrLabelFlag* labels, int count);
