/*
 * Keeps the view settings of IniSettings in an ini file and reads them back. A load takes the
 * file's bytes, turns them into UTF-16 text with LF breaks in an IniFile, and ApplyFile then asks
 * GetInt for one value after another, each with its own default. A save goes the other way:
 * BuildFileText writes the record out whole and the file is replaced, so what the record does not
 * hold is gone from the file afterwards. The Loaded flag links the two: a successful load sets it,
 * further loads then return at once, and the tear-down clears it after saving.
 */
#include "core/inisettings.h"

#include <climits>
#include <initializer_list>
#include <new>

#include "core/boundedtext.h"
#include "core/diagnosticlog.h"
#include "core/file.h"
#include "core/global.h"
#include "core/pathmanager.h"
#include "core/textbuilder.h"
#include "platform/file/wholefile.h"
#include "platform/win/codepage.h"

// The position is the column number, which the default lists below use as well, and the text is
// the key in the file. Moving a name ties saved flags to another column; respelling one makes its
// saved flag unfindable, so the default comes back.
const WCHAR* const ColumnKeyNames[kColumnCount] = {
    u"Icon", u"No", u"Vehicle", u"DateTime", nullptr, u"Speed", u"DurationHour", u"DurationMinute",
    u"DurationSecond", u"DailyDistance", u"Odometer", u"StandStill", u"Idling", u"IgnTime", u"Distance",
    u"Address", u"Group", u"Type", u"VehiclePhoneNo", u"DriverPhoneNo", u"BelongsTo", u"VehicleType",
    u"VehicleClass", u"VehicleBrand", u"VehicleModel", u"SCDriver", u"Load", u"Latitude", u"Longitude",
    u"LicensePlate", u"Driver", u"Crew", u"Node", u"ChargePercent", u"TemperatureSensor1",
    u"TemperatureSensor2", u"TemperatureSensor3", u"TemperatureSensor4", u"TemperatureDateSensor1",
    u"TemperatureDateSensor2", u"TemperatureDateSensor3", u"TemperatureDateSensor4", u"Source",
    u"Temperature", u"Humidity", u"HumidityDate", u"DoorSensor1", u"DoorSensor2", u"DoorSensor3",
    u"DoorSensor4", u"DoorDateSensor1", u"DoorDateSensor2", u"DoorDateSensor3", u"DoorDateSensor4", u"Route",
    u"RouteDeparture", u"BuildingRegion", u"Road", u"Neighbourhood", u"Village", u"PostalCode", u"Town",
    u"City", u"Country", u"LakeRiverSea", u"FuelLevelPercent", u"FuelLevelLitre", u"LiquidLevelPercent",
    u"LiquidLevelLitre", u"LiquidLevelDate", u"Altitude", u"CellInfo", u"EngineSpeed", u"FuelDiff",
    u"PowerLevel", u"RFID", u"TrailerID", u"MixerSpeed", u"ServiceNo", u"RoadSpeedLimit", u"DoubleValue",
    u"LastCommunicationDateTime", u"SignalLevel", u"RadioStatus",
};

namespace {

constexpr const WCHAR* kSource = u"inisettings";

constexpr int kDefaultOnlineColumns[] = {0, 2, 3, 5, 9, 15};
constexpr int kDefaultMapLabelColumn = 2;
constexpr int kRouteHistoryListColumns[] = {1, 2, 3, 5, 14, 15, 17, 27, 28, 42, 80};

bool IsDigit(WCHAR c) { return c >= u'0' && c <= u'9'; }

// "-" followed by digits, or all digits; clamped to the int32 range. False for anything else.
bool ParseIniInteger(std::u16string_view text, int* value) {
  bool negative = !text.empty() && text[0] == u'-';
  std::u16string_view digits = negative ? text.substr(1) : text;
  if (!negative && digits.empty()) return false;
  long long magnitude = 0;
  constexpr long long kLimit = static_cast<long long>(INT_MAX) + 1;
  for (WCHAR c : digits) {
    if (!IsDigit(c)) return false;
    // Adding digits stops once the limit of 2147483648 is reached, so a long digit run cannot
    // overflow, yet the loop goes on checking that the rest are digits. "99999999999" stops at
    // 9999999999 and is clamped to 2147483647.
    if (magnitude < kLimit) magnitude = magnitude * 10 + (c - u'0');
  }
  if (negative) {
    *value = magnitude >= kLimit ? INT_MIN : static_cast<int>(-magnitude);
  } else {
    *value = magnitude > INT_MAX ? INT_MAX : static_cast<int>(magnitude);
  }
  return true;
}

bool IsDefaultOnlineColumn(int column) {
  for (int c : kDefaultOnlineColumns) {
    if (c == column) return true;
  }
  return false;
}

bool IsDefaultRouteHistoryColumn(int column) {
  for (int c : kRouteHistoryListColumns) {
    if (c == column) return true;
  }
  return false;
}

void LogSettingsError(const WCHAR* function, int line, const WCHAR* path, DWORD error) {
  WCHAR message[kSystemMessageCapacity];
  FormatSystemError(message, kSystemMessageCapacity, error);
  WCHAR text[kLogTextCapacity];
  TextBuilder builder{text, kLogTextCapacity, 0, false};
  text[0] = 0;
  builder.Append(path);
  builder.Append(u" Error: ");
  builder.AppendUInt(error);
  builder.Append(u" ");
  builder.Append(message);
  LogWrite(GetDiagnosticLog(), LOG_ERROR, kSource, function, line, text);
}

}  // namespace

int GetSettingsIniPath(WCHAR* output, int capacity) {
  if (output == nullptr || capacity < 1) return 0;
  output[0] = 0;
  std::u16string data = GetPathManager().GetFolder(PathFolder::Data);
  if (data.empty()) return 0;
  int length = ConcatTextW_s3(output, capacity, data.c_str(), u"/", kSettingsFileName);
  // The length returned must be folder + 1 + name, as a cut path would name some other file. A
  // folder of 20 units must give 20 + 1 + 12 = 33; otherwise the output is emptied and 0 returned.
  if (length != static_cast<int>(data.size()) + 1 + WcsLenSafe(kSettingsFileName)) {
    output[0] = 0;
    return 0;
  }
  return length;
}

// ---- IniFile ---------------------------------------------------------------------------------

bool IniFile::Load(const WCHAR* path) {
  Free();
  std::size_t size = 0;
  std::unique_ptr<char[]> bytes = _File::LoadFile(path, &size);
  if (!bytes) return false;
  return LoadBytes(bytes.get(), size);
}

bool IniFile::LoadBytes(const char* data, std::size_t size) {
  Free();
  if (data == nullptr) return false;
  std::string_view bytes(data, size);
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  // Without a zero byte find gives npos and the text stays whole. The emptiness test comes after
  // both cuts, so a file with only a byte-order mark counts as empty.
  bytes = bytes.substr(0, bytes.find('\0'));
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return false;
  int byteCount = static_cast<int>(bytes.size());
  // The first call has no output and only measures; the second fills a text of just that size.
  // With MB_ERR_INVALID_CHARS one malformed sequence rejects the whole file rather than loading
  // part of it.
  TextConversion measure =
      ConvertCodePageToWide(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), byteCount, nullptr, 0);
  if (!measure.valid || !measure.complete) return false;
  std::u16string text(static_cast<std::size_t>(measure.units), u'\0');
  TextConversion converted =
      ConvertCodePageToWide(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), byteCount, text.data(), measure.units);
  if (!converted.valid || !converted.complete) return false;
  text.resize(static_cast<std::size_t>(converted.units));
  // Each CR becomes an LF on its own, so CR LF ends up as two LFs. The empty line between is
  // harmless because GetInt looks for an LF directly followed by the key.
  for (WCHAR& c : text) {
    if (c == u'\r') c = u'\n';
  }
  // Gives a last line without a break its end, which GetInt relies on when it looks for the end of
  // a value.
  text.push_back(u'\n');
  text_ = std::move(text);
  loaded_ = true;
  return true;
}

void IniFile::Free() {
  text_.clear();
  text_.shrink_to_fit();
  loaded_ = false;
}

// A plain text search, with no table built. In "[Settings]", LF, "LVAlign=3", LF the section is
// found at 0 and LF + "LVAlign=" at 10, so the value runs from 19 up to the LF at 20 and gives 3.
// The comparison is case-sensitive.
int IniFile::GetInt(const WCHAR* section, const WCHAR* key, int defaultValue) const {
  if (!loaded_ || section == nullptr || section[0] == 0) return defaultValue;
  std::u16string sectionPattern = u"[" + std::u16string(section) + u"]";
  if (sectionPattern.size() > static_cast<std::size_t>(kMaxPatternLength)) return defaultValue;
  std::size_t sectionStart = text_.find(sectionPattern);
  if (sectionStart == std::u16string::npos) return defaultValue;
  std::size_t sectionEnd = text_.find(u"\n[", sectionStart + sectionPattern.size());
  if (sectionEnd == std::u16string::npos) sectionEnd = text_.size();

  // The LF in front and the "=" behind make the key match as a whole: "Speed" does not hit
  // "EngineSpeed=" or "MixerSpeed=".
  std::u16string keyPattern = u"\n" + std::u16string(key == nullptr ? u"" : key) + u"=";
  if (keyPattern.size() > static_cast<std::size_t>(kMaxPatternLength)) return defaultValue;
  std::size_t keyAt = text_.find(keyPattern, sectionStart + 1);
  // The search runs through the rest of the text, so a hit past the section's end must be turned
  // down; otherwise a missing AlarmIcons in "[MapView]" would take the one from "[RHMapView]".
  if (keyAt == std::u16string::npos || keyAt >= sectionEnd) return defaultValue;

  std::size_t valueStart = keyAt + keyPattern.size();
  std::size_t valueEnd = text_.find(u'\n', valueStart);  // the text always ends with LF
  std::u16string_view value(text_.data() + valueStart, valueEnd - valueStart);
  if (value.size() > static_cast<std::size_t>(kMaxValueLength)) return defaultValue;
  int result = 0;
  return ParseIniInteger(value, &result) ? result : defaultValue;
}

// ---- WideTextBuffer --------------------------------------------------------------------------

int WideTextBuffer::Append(const WCHAR* text) {
  std::size_t length = static_cast<std::size_t>(WcsLenSafe(text));
  try {
    // Room is taken in whole steps, which keeps many short appends from reallocating each time:
    // 4500 units needed give 4500 / 4000 + 1 = 2 steps, 8000 units. If reserving throws, the text
    // is still as it was.
    if (text_.size() + length > text_.capacity()) {
      std::size_t needed = text_.size() + length;
      text_.reserve((needed / kGrowStep + 1) * kGrowStep);
    }
    text_.append(text, length);
  } catch (const std::exception&) {
    return -1;
  }
  return static_cast<int>(text_.size());
}

int WideTextBuffer::AppendInt(int value) {
  WCHAR digits[16];
  IntegerToText(digits, 16, value, 10);
  return Append(digits);
}

// ---- IniSettings -----------------------------------------------------------------------------

IniSettings::IniSettings() {
  MapLabelColumns[kDefaultMapLabelColumn] = 1;
  for (int column : kDefaultOnlineColumns) OnlineColumns[column] = 1;
  for (int column : kRouteHistoryListColumns) RHListColumns[column] = 1;
}

bool IniSettings::Load() {
  if (Loaded) return true;
  WCHAR path[kPathCapacity];
  if (GetSettingsIniPath(path, kPathCapacity) == 0) return false;
  return LoadFromPath(path);
}

bool IniSettings::LoadFromPath(const WCHAR* path) {
  if (Loaded) return true;
  // No file yet (a new account, nothing saved so far): the defaults stay and the load is tried
  // again later, without a file error in the log at every try.
  if (!_File::FileExists(path)) return false;
  IniFile file;
  if (!file.Load(path)) return false;
  ApplyFile(file);
  Loaded = 1;
  return true;
}

// Columns and the route-history filter that the host has set are left alone; the rest takes the
// file's value or, for a missing or malformed one, the default named here, and not the value the
// record had before.
void IniSettings::ApplyFile(const IniFile& file) {
  auto flag = [&file](const WCHAR* section, const WCHAR* key, int defaultValue) -> BYTE {
    return file.GetInt(section, key, defaultValue) != 0 ? 1 : 0;
  };
  // A column without a key name reads the empty key: a line beginning with "=".
  auto keyOf = [](int column) { return ColumnKeyNames[column] == nullptr ? u"" : ColumnKeyNames[column]; };

  int align = file.GetInt(u"Settings", u"LVAlign", 0);
  LVAlign = (align >= 2 && align <= 4) ? align : 1;
  ShowBuildingRegion = flag(u"Settings", u"ShowBuildingRegion", 1);
  ShowBuildingRegionLabels = flag(u"Settings", u"ShowBuildingRegionLabels", 1);
  ShowOnlyProgrammedRegions = flag(u"Settings", u"ShowOnlyProgrammedRegions", 0);
  NavigationBar = flag(u"Settings", u"NavigationBar", 0);

  for (int column = 0; column < kColumnCount; ++column) {
    if (!OnlineColumnsSetByHost[column]) {
      OnlineColumns[column] = flag(u"LVOnline", keyOf(column), IsDefaultOnlineColumn(column) ? 1 : 0);
    }
  }
  MapAlarmIcons = flag(u"MapView", u"AlarmIcons", 1);
  MapShowTrace = flag(u"MapView", u"ShowTrace", 0);
  for (int column = 0; column < kColumnCount; ++column) {
    if (!MapLabelColumnsSetByHost[column]) {
      MapLabelColumns[column] = flag(u"MapView", keyOf(column), column == kDefaultMapLabelColumn ? 1 : 0);
    }
  }
  RHAlarmIcons = flag(u"RHMapView", u"AlarmIcons", 0);
  if (!RouteHistoryFilterSet) {
    // A missing key gives 1, but a number other than 0 and 1 gives 0.
    int filter = file.GetInt(u"RHListView", u"RHFilter", 1);
    RHFilter = (filter == 0 || filter == 1) ? filter : 0;
  }
  // The column flags follow "RHFilter=" in the section, so a file without them reads as before.
  for (int column = 0; column < kColumnCount; ++column) {
    if (!RHListColumnsSetByHost[column]) {
      RHListColumns[column] = flag(u"RHListView", keyOf(column), IsDefaultRouteHistoryColumn(column) ? 1 : 0);
    }
  }
}

// GetInt finds sections by name, so their order is free, but an entry must stay under its own
// header: AlarmIcons and the column names occur in more than one section.
std::u16string IniSettings::BuildFileText() const {
  WideTextBuffer out;
  auto line = [&out](const WCHAR* text) {
    out.Append(text);
    out.Append(u"\r\n");
  };
  auto entry = [&out](const WCHAR* key, int value) {
    out.Append(key);
    out.Append(u"=");
    out.AppendInt(value);
    out.Append(u"\r\n");
  };
  auto columns = [&entry](const Columns& values) {
    for (int column = 0; column < kColumnCount; ++column) {
      if (ColumnKeyNames[column] != nullptr) entry(ColumnKeyNames[column], values[column] ? 1 : 0);
    }
  };

  line(u"[Settings]");
  entry(u"LVAlign", LVAlign);
  entry(u"ShowBuildingRegion", ShowBuildingRegion ? 1 : 0);
  entry(u"ShowBuildingRegionLabels", ShowBuildingRegionLabels ? 1 : 0);
  entry(u"ShowOnlyProgrammedRegions", ShowOnlyProgrammedRegions ? 1 : 0);
  entry(u"NavigationBar", NavigationBar ? 1 : 0);
  line(u"[MapView]");
  entry(u"AlarmIcons", MapAlarmIcons ? 1 : 0);
  entry(u"ShowTrace", MapShowTrace ? 1 : 0);
  columns(MapLabelColumns);
  line(u"[LVOnline]");
  columns(OnlineColumns);
  line(u"[RHMapView]");
  entry(u"AlarmIcons", RHAlarmIcons ? 1 : 0);
  line(u"[RHListView]");
  entry(u"RHFilter", RHFilter);
  columns(RHListColumns);
  line(u"[NodeAttrLabel]");
  // The header is written even without a source, so SetAttrLabelSource has to come before a save
  // for the labels to be kept.
  if (attrLabels_ != nullptr) {
    for (const AttrLabelSetting& label : attrLabels_->GetAttrLabels()) {
      // A label with a line break would split its line; one beginning with "[" would end the
      // section when read back and lose every later label.
      if (label.text.empty() || label.text.find_first_of(u"\r\n") != std::u16string::npos ||
          label.text[0] == u'[') {
        continue;
      }
      entry(label.text.c_str(), label.shown ? 1 : 0);
    }
  }
  out.Append(u"\r\n");
  return out.Text();
}

bool IniSettings::Save() {
  WCHAR path[kPathCapacity];
  if (GetSettingsIniPath(path, kPathCapacity) == 0) return false;
  return SaveToPath(path);
}

bool IniSettings::SaveToPath(const WCHAR* path) {
  if (path == nullptr || path[0] == 0) return false;
  std::string bytes = ToUtf8(BuildFileText());
  if (bytes.empty()) return true;
  // Through a temporary file of this save's own: the file holds its old or its new text whole.
  const platform::FileStatus status = platform::ReplaceFileContents(path, bytes.data(), bytes.size());
  if (!status) LogSettingsError(u"IniSettings::Save", __LINE__, path, status.error);
  return true;
}

IniSettings& GetIniSettings() {
  static IniSettings* const instance = new IniSettings();
  return *instance;
}

void LoadSettingsAtStartup() { GetIniSettings().Load(); }

void SaveSettingsAtTearDown() {
  IniSettings& settings = GetIniSettings();
  settings.Save();
  // Cleared after the save; the values stay in the record until a later load replaces them.
  settings.Loaded = 0;
}

void InstallSettingsStartupHooks(CG::StartupHooks& hooks) {
  hooks.init.loadSettings = LoadSettingsAtStartup;
  hooks.dispose.resetPathManager = ResetPathManagerAtTearDown;
  hooks.dispose.saveSettings = SaveSettingsAtTearDown;
}

// Reads the file anew instead of going through the record. On failure the flags keep their values;
// once the file is read, a label without an entry gets false. The text must be spelled as
// BuildFileText wrote it, since it is the key.
bool LoadNodeAttrLabelSettings(NodeAttrLabelFlag* labels, int count) {
  if (labels == nullptr) return false;
  if (count <= 0) return true;
  WCHAR path[kPathCapacity];
  if (GetSettingsIniPath(path, kPathCapacity) == 0) return false;
  if (!_File::FileExists(path)) return false;  // nothing saved yet, as for the settings record
  IniFile file;
  if (!file.Load(path)) return false;
  for (int i = 0; i < count; ++i) {
    // An empty text would search for a line beginning with "=", so such a label keeps its flag.
    if (labels[i].text != nullptr && labels[i].text[0] != 0) {
      labels[i].shown = file.GetInt(u"NodeAttrLabel", labels[i].text, 0) != 0;
    }
  }
  return true;
}
