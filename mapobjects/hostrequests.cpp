// The request builders the host members, the context menus and the offline screens call
// directly: vehicle requests, the default map view, the user settings and the list batch.
#include <cmath>
#include <string>

#include "core/diagnosticlog.h"
#include "core/textbuilder.h"
#include "mapobjects/packetwire.h"
#include "mapobjects/sessiontables.h"
#include "vehicledata/packettypes.h"

namespace MapObjects {

namespace {

constexpr int kSettingsLineBytes = 128;
// Upper bound of the packet type ids that are asked for a code: 0 to 384.
constexpr int kPacketTypeIds = 385;

// The vehicle id as UTF-8 within maxBytes; false (logged) when it holds CR, LF or a comma.
bool VehicleIdField(const WCHAR* id, int maxBytes, const WCHAR* function, std::string& out) {
  // A comma separates fields and CR LF ends a line in these requests, so an id holding one of them
  // would be read as further fields or lines. A null id skips the loop.
  for (const WCHAR* p = id; p != nullptr && *p != 0; ++p) {
    if (*p == u'\r' || *p == u'\n' || *p == u',') {
      LogWrite(GetDiagnosticLog(), LOG_INFO, u"hostrequests", function, __LINE__, u"Refused vehicle id");
      return false;
    }
  }
  out = Utf8Field(id, maxBytes, false);
  return true;
}

// The line as a whole is held to maxBytes, the code and its comma included. With needsId false a
// null or empty id is let through. The id "34ABC" with code U466 gives "U466,34ABC". True says
// that the line was handed to the port, not that it was answered.
bool SendVehicleRequest(SessionPort& port, const char* code, const WCHAR* id, int maxBytes, bool needsId,
                        const WCHAR* function) {
  if (needsId && (id == nullptr || id[0] == 0)) return false;
  std::string field;
  if (!VehicleIdField(id, maxBytes, function, field)) return false;
  std::string line = std::string(code) + "," + field;
  if (line.size() > static_cast<std::size_t>(maxBytes)) line.resize(static_cast<std::size_t>(maxBytes));
  port.SendPacket(line.c_str(), 0, 0, 0, nullptr);
  return true;
}

// Whole units, cut towards zero: 150 seconds per 60 give "2", 59 give "0". The range test comes
// before the cast because casting a double that does not fit is undefined; NaN fails the
// comparisons and gives "0" too.
std::string Truncated(double seconds, double per) {
  const double value = std::trunc(seconds / per);
  return std::to_string(value > INT32_MIN && value < INT32_MAX ? static_cast<long long>(value) : 0LL);
}

}  // namespace

std::string BuildUserSettingsLine(const UserSettingsValues& v) {
  std::string line = "U479," + Utf8Field(v.Locale.c_str(), 7, false) + ",";
  line += Utf8Field(std::u16string(1, v.ViewingPreference).c_str(), 4, false) + ",";
  // The fields go by position, so the constants "0" and "10" hold their places and the order must
  // stay. Seconds leave as whole minutes, except the balloon icon time, which leaves as hours:
  // 7200 gives "2".
  const std::string values[] = {
      std::to_string(v.CoordinateFormat),
      Truncated(v.ShortGpsErrorSeconds, 60),
      Truncated(v.LongGpsErrorSeconds, 60),
      Truncated(v.MaxGpsErrorSeconds, 60),
      std::to_string(v.MapObjectMaxDrawZoom),
      "0",
      std::to_string(v.MinBatteryChargeLevel),
      std::to_string(v.Language),
      "10",
      Truncated(v.MapAlarmIconSeconds, 60),
      Truncated(v.BalloonAlarmIconSeconds, 3600),
      Truncated(v.IdlingStartSeconds, 60),
      std::to_string(v.DistanceUnit),
      std::to_string(v.SpeedUnit),
      std::to_string(v.TemperatureUnit),
  };
  for (std::size_t i = 0; i < std::size(values); ++i) {
    line += values[i];
    if (i + 1 < std::size(values)) line += ",";
  }
  // The builder holds 127 bytes: an overflowing line stops there, without its CR LF.
  if (line.size() + 2 > kSettingsLineBytes - 1) {
    // 125 bytes of text still get their CR LF, 127 in all; from 126 on there is no room for it.
    line.resize(std::min<std::size_t>(line.size(), kSettingsLineBytes - 1));
    return line;
  }
  return line + "\r\n";
}

// The row index is the packet type id, so rows must be in id order and hold rowCount entries. Ids
// without a code are left out, and a rowCount of 0 gives the bare "U526" line.
std::string BuildPacketTypeOptionsLine(const PacketTypeOptionRow* rows, int rowCount) {
  std::string line = "U526";
  for (int id = 0; id < kPacketTypeIds && id < rowCount; ++id) {
    char code[8] = {};
    PacketTypeTable::GetCode(code, sizeof code, id);
    if (code[0] == 0) continue;
    const PacketTypeOptionRow& row = rows[id];
    line += ",";
    line += code;
    line += row.ListAlarm != 0 ? ",1" : ",0";
    line += row.PopupAlarm != 0 ? ",1" : ",0";
    // The closing comma and the next entry's leading one leave an empty field between two entries:
    // ",AB,1,0,3,,CD,0,0,1,".
    line += "," + std::to_string(row.AlarmSoundType) + ",";
  }
  return line + "\r\n";
}

bool SessionTables::SendGetCurrentLocation(const WCHAR* vehicleId) {
  return SendVehicleRequest(port_, "U466", vehicleId, 255, true, u"CConnection::SendGetCurrentLocation");
}

bool SessionTables::SendU451(const WCHAR* vehicleId) {
  return SendVehicleRequest(port_, "U451", vehicleId, 255, false, u"CConnection::SendU451");
}

bool SessionTables::SendU415(const WCHAR* vehicleId) {
  return SendVehicleRequest(port_, "U415", vehicleId, 127, true, u"CConnection::SendU415");
}

bool SessionTables::SendU450(const WCHAR* vehicleId) {
  return SendVehicleRequest(port_, "U450", vehicleId, 255, false, u"CConnection::SendU450");
}

// Refuses a line that is too long instead of cutting it: the root id stands last, so a cut could
// turn 12345 into another number such as 123.
bool SessionTables::SendDispMenu(const WCHAR* vehicleId, LONGLONG rootId) {
  if (vehicleId == nullptr || vehicleId[0] == 0) return false;
  std::string field;
  if (!VehicleIdField(vehicleId, 255, u"CConnection::SendDispMenu", field)) return false;
  const std::string line = "U424," + field + "," + std::to_string(rootId);
  // Sent only when it was built whole.
  if (line.size() > 254) return false;
  port_.SendPacket(line.c_str(), 0, 0, 0, nullptr);
  return true;
}

void SessionTables::SendMapViewCentre(double longitude, double latitude, std::int32_t width) {
  std::string line = "U377," + FixedSixDecimals(longitude) + "," + FixedSixDecimals(latitude) + "," + std::to_string(width);
  if (line.size() > 126) line.resize(126);
  port_.SendPacket(line.c_str(), 0, 0, 0, nullptr);
}

void SessionTables::SendUserSettings(const UserSettingsValues& values, const PacketTypeOptionRow* rows,
                                     int rowCount) {
  const std::string text = BuildUserSettingsLine(values) + BuildPacketTypeOptionsLine(rows, rowCount);
  port_.SendPacket(text.c_str(), 0, 0, 0, nullptr);
}

void SessionTables::SendListRequests(std::int32_t viewId, const char* mapObjectListStamp) {
  std::string text;
  for (const char* code : {"U471", "U525", "U543", "U595", "U596", "U516", "U374", "U600"}) {
    text += code;
    text += "\r\n";
  }
  text += "U512,";
  // A stamp that is not all digits leaves the field empty, and the request still goes out as
  // "U512,".
  if (AllDigits(mapObjectListStamp)) text += mapObjectListStamp;
  text += "\r\n";
  port_.SendPacket(text.c_str(), 11, viewId, 0, nullptr);
}

}  // namespace MapObjects
