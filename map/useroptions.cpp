/*
 * Reads comma-separated option lines into the user's settings, rights, packet type options and
 * service URLs, and builds the batch of requests that follows a change of definitions. The line
 * parsers cut their input in place, so a line can be parsed only once. Field 0 is not read as a
 * value; the data starts at field 1. Some results go to the caller's arguments, while
 * ApplyUserOptions also writes the global CG settings, the watchdog limits and the vehicle tables.
 */
#include "map/useroptions.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <utility>

#include "core/boundedtext.h"
#include "core/diagnosticlog.h"
#include "core/global.h"
#include "core/numbertext.h"
#include "core/packetfields.h"
#include "core/texttable.h"
#include "core/units.h"
#include "session/connection.h"
#include "session/vehicletables.h"
#include "vehicledata/node.h"
#include "vehicledata/packettypes.h"

namespace {

UserOptions g_options;
BYTE g_rights[kUserRightCount] = {};

// The C library's decimal reading (leading digits, 0 when none), 64-bit.
long long ReadInteger(const char* field) { return field == nullptr ? 0 : std::strtoll(field, nullptr, 10); }

// The same reading held to the 32-bit range, so that a number too large for the setting cannot
// wrap around into another value.
std::int32_t ReadInt32(const char* field) {
  // For example, 4294967297 would become 1 if it were simply cut to 32 bits; here it gives
  // INT_MAX.
  const long long value = ReadInteger(field);
  return static_cast<std::int32_t>(value > INT_MAX ? INT_MAX : (value < INT_MIN ? INT_MIN : value));
}

// Multiplies by factor and stops at the 32-bit limits. The limit is divided first so that the
// product cannot overflow: with factor 60 the largest value multiplied is 35791394, and 35791395
// already gives INT_MAX. factor must be positive.
std::int32_t ScaledSeconds(const char* field, long long factor) {
  const long long value = ReadInteger(field);
  if (value > static_cast<long long>(INT_MAX) / factor) return INT_MAX;
  if (value < static_cast<long long>(INT_MIN) / factor) return INT_MIN;
  return static_cast<std::int32_t>(value * factor);
}

bool IsEmpty(const char* field) { return field == nullptr || field[0] == 0; }

// A service URL number: decimal digits only (leading zeros allowed), else -1; a number too large
// for any slot gives a value above the slots.
int ServiceUrlNumber(const char* field) {
  if (field == nullptr || field[0] == 0) return -1;
  int value = 0;
  for (const char* c = field; *c != 0; ++c) {
    if (*c < '0' || *c > '9') return -1;
    // Stops growing once it is above kServiceUrlCount, so a long row of digits cannot overflow,
    // yet the remaining characters are still checked.
    value = value > kServiceUrlCount ? value : value * 10 + (*c - '0');
  }
  return value;
}

// Field f of C532 sets byte b (field 4 and the stock right are handled apart).
constexpr int kRightBytes[47] = {
    -1, 0,  1,  2,  -1, 8,  35, 36, 37, 38, 39, 45, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33,
    34, 11, 10, 3,  4,  5,  7,  9,  40, 41, 12, 13, 14, 17, 18, 19, 20, 21, 15, 16, 42, 43, 44};

}  // namespace

UserOptions& GetUserOptions() { return g_options; }
BYTE* GetUserRights() { return g_rights; }

// Returns -1 for a field that sets no byte as well as for one outside the table, so callers need a
// single test.
int UserRightByteOfField(int field) {
  if (field < 0 || field >= static_cast<int>(std::size(kRightBytes))) return -1;
  return kRightBytes[field];
}

// Fields are known by position, and a short line is allowed: most settings whose field is missing
// keep their value. Only a line without field 1 is refused, before any setting is changed.
bool ApplyUserOptions(char* line, UserOptions& options, SessionUserSettings& session, bool* guidReceived) {
  if (guidReceived != nullptr) *guidReceived = false;
  char* f[64] = {};
  const int n = SplitFields(f, 64, line, ',');
  if (n < 2) return false;
  auto has = [n](int i) { return i < n; };
  {
    const char c = f[1][0];
    // An unknown letter or an empty field falls back to 'P'.
    CG::ViewingPreference = (c == 'N' || c == 'P' || c == 'S' || c == 'E' || c == 'O') ? static_cast<WCHAR>(c) : u'P';
  }
  if (has(2)) Utf8ToWide(options.Locale, kLocaleCapacity, f[2]);
  if (has(3)) {
    CG::Units.coordinateFormat = f[3][0] == '1' ? 1 : (f[3][0] == '2' ? 2 : 0);
  }
  if (has(4)) {
    // Starts from the present values, so that an empty or missing field keeps its duration while
    // all three are still set in one call.
    double shortSeconds = CG::ShortGpsErrorSeconds;
    double longSeconds = CG::LongGpsErrorSeconds;
    double maxSeconds = CG::MaxGpsErrorSeconds;
    if (!IsEmpty(f[4])) shortSeconds = ScaledSeconds(f[4], 60);
    if (has(5) && !IsEmpty(f[5])) longSeconds = ScaledSeconds(f[5], 60);
    if (has(6) && !IsEmpty(f[6])) maxSeconds = ScaledSeconds(f[6], 60);
    CG::SetGpsErrorDurations(shortSeconds, longSeconds, maxSeconds);
  }
  if (has(7) && !IsEmpty(f[7])) {
    const long long v = ReadInteger(f[7]);
    // Zero, negative numbers and text without digits all select 220000.
    options.MapObjectMaxDrawZoom = v < 1 ? 220000 : static_cast<std::int32_t>(v > INT_MAX ? INT_MAX : v);
  }
  if (has(9) && !IsEmpty(f[9])) {
    const long long v = ReadInteger(f[9]);
    options.MinBatteryChargeLevel = v < 0 ? 0 : static_cast<std::int32_t>(v > INT_MAX ? INT_MAX : v);
  }
  if (has(10)) {
    Utf8ToWide(options.UserGuid, kUserGuidCapacity, f[10]);
    // Reports that the field was there, even if it was empty.
    if (guidReceived != nullptr) *guidReceived = true;
  }
  if (has(13)) session.MapAlarmIconDurationSeconds = ScaledSeconds(f[13], 60);
  if (has(14)) session.BalloonAlarmIconDurationSeconds = ScaledSeconds(f[14], 3600);
  if (has(15)) {
    const std::int32_t seconds = ScaledSeconds(f[15], 60);
    // Converted to seconds and back, with at least one minute: "5" gives 300 / 60 = 5, while "0"
    // and "-3" give 60 / 60 = 1.
    CG::IdlingStartDurationInMinutes = (seconds <= 0 ? 60 : seconds) / 60;
  }
  if (has(16)) CG::Units.distanceUnit = ReadInt32(f[16]);
  if (has(17)) CG::Units.speedUnit = ReadInt32(f[17]);
  if (has(18)) CG::Units.temperatureUnit = ReadInt32(f[18]);
  // Unlike its neighbours, this setting is reset to 0 when the field is missing.
  session.SpeedAlarmIconsPersist = has(20) && ReadInt32(f[20]) != 0 ? 1 : 0;
  if (has(25)) CG::Units.altitudeUnit = ReadInt32(f[25]);
  if (has(26)) {
    // Held where the no-data limit (N + 15 seconds) still fits.
    const std::int32_t value = ReadInt32(f[26]);
    GetWatchdogLimits() = WatchdogLimitsFromOption(value < 0 ? 0 : std::min(value, INT_MAX - 15));
  }
  if (has(27)) GetVehicleTables().Switches.BatchReportAgeLimit = ReadInt32(f[27]);
  return true;
}

void ApplyUserRights(char* line, BYTE* rights) {
  for (int i = 0; i <= 44; ++i) rights[i] = 0;
  char* f[64] = {};
  const int n = SplitFields(f, 64, line, ',');
  if (n < 10) return;
  for (int field = 1; field < n && field <= 46; ++field) {
    // The table turns a field number into a byte index: a '1' in field 5 sets byte 8. Only the
    // first character of the field is looked at.
    const int byte = kRightBytes[field];
    if (byte < 0 || f[field][0] != '1') continue;
    rights[byte] = 1;
  }
}

// After field 0 the line holds groups of seven fields, one per packet type, of which the first six
// are read. rows is indexed by packet type, while order lists the types sorted by name.
bool ApplyPktTypeOptions(char* line, PktTypeOption* rows, std::int32_t* order) {
  const int count = CountFields(line, ',');
  std::unique_ptr<char*[]> f(new (std::nothrow) char*[static_cast<std::size_t>(count)]);
  if (!f) {
    LogWrite(GetDiagnosticLog(), LOG_INFO, u"useroptions", u"CConnection::ProcessUserPktTypeOptions", __LINE__,
             u"NOT ENOUGH MEMORY");
    return false;
  }
  const int n = SplitFields(f.get(), count, line, ',');
  // Checked before rows and order are written, so a broken line leaves the old options in place. A
  // line with field 0 alone passes and resets every type.
  if ((n - 1) % 7 != 0) return false;
  for (int i = 0; i < Session::kPacketTypeCount; ++i) {
    rows[i] = PktTypeOption{i, 0, 0, 0, 0, 0};
    order[i] = i;
  }
  for (int r = 1; r + 6 < n; r += 7) {
    WCHAR code[16];
    Utf8ToWide(code, 16, f[r]);
    const int type = PacketTypeTable::FindByCodeW(code);
    // Unknown codes are skipped without failing the line. If a code appears twice, the later group
    // wins.
    if (type < 0 || type >= Session::kPacketTypeCount) continue;
    PktTypeOption& row = rows[type];
    row.ListAlarm = f[r + 1][0] == '1';
    row.PopupAlarm = f[r + 2][0] == '1';
    row.ReportType = f[r + 3][0] == '1';
    row.SettingsType = f[r + 4][0] == '1';
    row.AlarmSoundType = ReadInt32(f[r + 5]);
  }
  const int language = GetUserLanguage();
  // Each pass brings the smallest remaining name to position i. Only the type numbers in order are
  // swapped, so rows can still be indexed by type.
  for (int i = 0; i < Session::kPacketTypeCount; ++i) {
    for (int l = i + 1; l < Session::kPacketTypeCount; ++l) {
      if (CompareTextNoCase(PacketTypeTable::GetName(language, order[i]), PacketTypeTable::GetName(language, order[l]),
                            true) > 0) {
        std::swap(order[i], order[l]);
      }
    }
  }
  return true;
}

// urls holds kServiceUrlCount buffers allocated with new[], or null. After field 0 come pairs of
// number and URL, so the field count must be odd; an even count returns before anything is freed.
bool ApplyServiceUrls(char* line, WCHAR** urls) {
  char* f[64] = {};
  const int n = SplitFields(f, 64, line, ',');
  if (n % 2 == 0) return false;
  for (int i = 0; i < kServiceUrlCount; ++i) {
    // All slots are emptied first, so a service missing from the line ends up null instead of
    // keeping its old URL.
    delete[] urls[i];
    urls[i] = nullptr;
  }
  for (int p = 1; p + 1 < n; p += 2) {
    const int slot = ServiceUrlNumber(f[p]);
    if (slot < 1 || slot > kServiceUrlCount) continue;
    UnescapeField(f[p + 1]);
    std::unique_ptr<WCHAR[]> text(new (std::nothrow) WCHAR[kServiceUrlCapacity]);
    if (!text) continue;
    if (Utf8ToWide(text.get(), kServiceUrlCapacity, f[p + 1]) == 0 || text[0] == 0) continue;
    // Frees the text set by an earlier pair with the same number. Slot numbers start at 1, array
    // indexes at 0.
    delete[] urls[slot - 1];
    urls[slot - 1] = text.release();
  }
  return true;
}

// The batch starts with U494, then the request for the named tree if field 1 names one, then a
// fixed list, each ended by CR LF. On false, batch and withRefresh are left untouched.
bool BuildUpdatedDefinitionsBatch(char* line, std::string* batch, bool* withRefresh) {
  char* f[8] = {};
  const int n = SplitFields(f, 8, line, ',');
  if (n < 2) return false;
  batch->assign("U494\r\n");
  if (std::strcmp(f[1], "vehicletree") == 0) batch->append("U510\r\n");
  if (std::strcmp(f[1], "mapobjecttree") == 0) batch->append("U602\r\n");
  for (const char* code : {"U624", "PLO3,0,0", "U467", "U527", "U528", "U580", "U531", "U529"}) {
    batch->append(code);
    batch->append("\r\n");
  }
  *withRefresh = n > 2 && f[2][0] == '1';
  return true;
}

bool IsMapDataChangedDrop(char* line) {
  char* f[4] = {};
  const int n = SplitFields(f, 4, line, ',');
  // Only the first character counts; a missing or empty field gives false.
  return n >= 2 && f[1][0] == '1';
}
