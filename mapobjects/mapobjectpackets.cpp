// The server's map-object packets: the whole list, single additions and removals, the answer to
// a failed save, icon files; and the add request.
#include <cstring>
#include <string>

#include "session/idrovikaneventsource.h"
#include "core/boundedtext.h"
#include "core/diagnosticlog.h"
#include "core/file.h"
#include "core/numbertext.h"
#include "core/packetfields.h"
#include "core/textbuilder.h"
#include "core/pathmanager.h"
#include "core/texttable.h"
#include "core/texttablekeys.h"
#include "mapobjects/packetwire.h"
#include "mapobjects/sessiontables.h"
#include "platform/dialog/messagebox.h"

namespace MapObjects {

namespace {

constexpr const WCHAR* kSource = u"mapobjectpackets";
// These minimums guard unchecked reads: LoadMapObjects uses fields 1 and 2, and ReadMapObjectRow
// uses columns 0 to 9. An add packet carries one field in front of its row, hence 11. Reading a
// further column without a check means raising them.
constexpr int kListHeaderMin = 3;
constexpr int kListRowMin = 10;
constexpr int kAddMinFields = 11;
constexpr int kAddReplyMinFields = 3;
constexpr int kTextBytes = 255;

void LogInfo(const WCHAR* function, int line, const WCHAR* text) {
  LogWrite(GetDiagnosticLog(), LOG_INFO, kSource, function, line, text);
}

// The text of the field at position p of a row of rowFields fields; empty when absent.
std::u16string RowText(char** row, std::int32_t rowFields, int p, int maxUnits) {
  // Columns 12 to 14 may be missing, so a row of ten fields gives empty texts for them instead of
  // a read past its end.
  return p < rowFields ? WireText(row[p], maxUnits + 1, true) : std::u16string();
}

// Polygon pairs from "lon;lat;lon;lat..." (an odd last number ignored). True with no lists when
// the text holds no pair; false when memory ran out (logged under function).
bool ReadPoints(char* text, const WCHAR* function, PointListArray& lists) {
  // Freed first, so that text without a pair leaves the caller with no lists rather than with
  // earlier ones.
  lists.Free();
  if (text == nullptr || text[0] == 0) return true;
  const int count = CountFields(text, ';');
  std::vector<char*> numbers(static_cast<std::size_t>(count));
  SplitFields(numbers.data(), count, text, ';');
  // Integer division drops an unpaired last number: "32.5;39.9;32.6" has three numbers and gives
  // one pair.
  const int pairs = count / 2;
  if (pairs < 1) return true;
  if (!lists.Allocate(1)) {
    LogInfo(function, __LINE__, u"NOT ENOUGH MEMORY");
    return false;
  }
  MapObjectPoints& list = lists.Lists[0];
  list.Kind = kKindPolygon;
  if (!list.SetInitialCapacity(pairs)) {
    LogInfo(function, __LINE__, u"NOT ENOUGH MEMORY");
    lists.Free();
    return false;
  }
  for (int i = 0; i < pairs; ++i) {
    if (!list.GetNewCoordinate(WireDouble(numbers[2 * i]), WireDouble(numbers[2 * i + 1]))) {
      LogInfo(function, __LINE__, u"NOT ENOUGH MEMORY");
      // A half-filled polygon is dropped whole, so after a failure the caller finds no lists at
      // all.
      lists.Free();
      return false;
    }
  }
  return true;
}

}  // namespace

// The text pointers in data point into texts, so the caller must keep texts alive and unchanged
// for as long as it uses data. The row needs at least ten fields. shortLimits selects the tighter
// icon and saved-by lengths used for single additions; the full list passes false.
bool SessionTables::ReadMapObjectRow(char** row, std::int32_t rowFields, bool shortLimits, const WCHAR* function,
                                     MapObjectData& data, PointListArray& lists, std::u16string (&texts)[8]) {
  texts[0] = RowText(row, rowFields, 1, 200);                     // name
  texts[1] = RowText(row, rowFields, 2, 50);                      // code
  texts[2] = RowText(row, rowFields, 3, shortLimits ? 50 : 255);  // icon
  texts[3] = RowText(row, rowFields, 8, shortLimits ? 50 : 79);   // saved by
  texts[4] = RowText(row, rowFields, 12, 349);                    // address
  texts[5] = RowText(row, rowFields, 13, 50);                     // type
  texts[6] = RowText(row, rowFields, 14, 50);                     // category
  // Resetting data first gives the members not set below their defaults instead of values from an
  // earlier row.
  data = MapObjectData{};
  data.Id = WireInt64(row[0]);
  data.Name = texts[0].c_str();
  data.Code = texts[1].c_str();
  data.IconName = texts[2].c_str();
  data.CentreLongitude = WireDouble(row[4]);
  data.CentreLatitude = WireDouble(row[5]);
  data.Radius = WireInt(row[6]);
  data.SavedBy = texts[3].c_str();
  ParseCompactDateTime(&data.Date, row[9]);
  data.Address = texts[4].c_str();
  data.Type = texts[5].c_str();
  data.Category = texts[6].c_str();
  // Unreadable numbers do not fail the row here; the result is false only when ReadPoints runs out
  // of memory.
  return ReadPoints(row[7], function, lists);
}

// Replaces the whole store from a list text. The text's own header gives the number of header
// fields and the fields per row, so the server can append columns without breaking the row
// arithmetic here.
void SessionTables::LoadMapObjects(char* text, std::int32_t minimumCapacity) {
  if (text == nullptr) return;
  // A header line before the list: parsing starts behind its CR LF (a lone CR is not a line end).
  if (char* cr = std::strchr(text, '\r'); cr != nullptr && cr[1] == '\n') text = cr + 2;
  std::vector<char*> fields = SplitAllFields(text);
  const std::int32_t count = static_cast<std::int32_t>(fields.size());
  if (count < kListHeaderMin) return;
  const std::int32_t headers = WireInt(fields[1]);
  const std::int32_t rowFields = WireInt(fields[2]);
  // This must come before the remainder below: it rules out a zero divisor and a negative field
  // count. With 3 headers, 15 fields per row and 33 fields in all, 30 are left, which makes 2
  // objects.
  if (headers < kListHeaderMin || rowFields < kListRowMin || headers > count) return;
  if ((count - headers) % rowFields != 0) return;
  const std::int32_t objects = (count - headers) / rowFields;
  // Allocate discards the present records, so it runs only once the shape of the list is accepted;
  // a malformed list leaves the store as it was. The extra ten slots take later additions without
  // growing.
  if (!Store.Allocate(std::max(objects, minimumCapacity) + 10)) return;
  for (std::int32_t k = 0; k < objects; ++k) {
    char** row = &fields[static_cast<std::size_t>(headers + k * rowFields)];
    MapObjectData data;
    PointListArray lists;
    std::u16string texts[8];
    // Running out of memory ends the load, and the rows stored before this one stay.
    if (!ReadMapObjectRow(row, rowFields, false, u"CConnection::LoadMapObjects", data, lists, texts)) return;
    // Row k goes straight to slot k, without the search by id that index -1 would start. The
    // listener is not told about single rows, and a row the store refuses leaves its slot free.
    Store.AddOrUpdate(k, data, std::move(lists), false);
  }
}

void SessionTables::ProcessMapObjectList(char* line, bool live) {
  if (line == nullptr) return;
  // The line is handed over for saving while it is still whole, because LoadMapObjects splits it
  // into fields. With live false nothing is saved.
  if (live) port_.SaveMapObjectListLine(line);
  LoadMapObjects(line, 0);
}

void SessionTables::ProcessMapObjectAdd(char* line, std::int32_t kind) {
  std::vector<char*> fields = SplitAllFields(line);
  if (fields.size() < kAddMinFields) return;
  MapObjectData data;
  PointListArray lists;
  std::u16string texts[8];
  // Field 0 stands before the row, so the row starts at field 1 and has one field less than the
  // packet: 11 fields make a row of 10.
  const auto rowFields = static_cast<std::int32_t>(fields.size() - 1);
  if (!ReadMapObjectRow(&fields[1], rowFields, true, u"CConnection::ProcessMapObjectAdd", data, lists, texts)) return;
  // Index -1 makes the store update the record with this id, or take a free slot when there is
  // none. Kind 2 stores it without telling the listener.
  Store.AddOrUpdate(-1, data, std::move(lists), kind != 2);
}

void SessionTables::ProcessMapObjectAddReply(char* line) {
  std::vector<char*> fields = SplitAllFields(line);
  if (fields.size() < kAddReplyMinFields) return;
  const LONGLONG id = WireInt64(fields[1]);
  std::u16string text;
  if (id == -2) {
    text = u"Bina ekleme yetkiniz yok.";
  } else if (id == -5) {
    text = u"Ayn\u0131 isimli bir bina zaten mevcut.";
  } else {
    text = u"Bina kaydedilemedi. ID ";
    // to_string yields only digits and a minus sign, so widening each char is enough; an id of -7
    // ends the text with "ID -7".
    for (char c : std::to_string(id)) text += static_cast<WCHAR>(c);
  }
  MessageBoxW(nullptr, text.c_str(), GetText(TextKey::BINA_BOLGE_EKLE), MB_OK | MB_ICONWARNING);
}

void SessionTables::ProcessMapObjectRemove(char* line, std::int32_t kind) {
  std::vector<char*> fields = SplitAllFields(line);
  // One packet may name several ids. Those not in the store are passed over, since Remove just
  // returns -1 for them.
  for (std::size_t i = 1; i < fields.size(); ++i) Store.Remove(WireInt64(fields[i]), kind != 2);
}

void SessionTables::ProcessMapObjectsChanged() {
  for (int slot = 0; slot < kScreenSlots; ++slot) {
    if (IMapPaneActions* pane = port_.GetMapPane(slot)) pane->Invalidate();
  }
}

// Stores an icon file sent by the server, then lets the image list load it and repaints the
// screens. Each check returns before anything is written, so a refused packet leaves the files as
// they are.
void SessionTables::ProcessMapObjectImageFile(char* line, const char* payload, std::int32_t payloadLength) {
  constexpr const WCHAR* kFunction = u"CConnection::ProcessMapObjectImageFile";
  std::vector<char*> fields = SplitAllFields(line);
  if (fields.size() < 2) return;
  // The unchanged path is kept beside the file name derived from it, because the image list finds
  // its entries by the exact path.
  const std::u16string path = WireText(fields[1], 260, true);
  if (fields.size() > 2 && fields[2][0] != 0) {
    const std::int32_t status = WireInt(fields[2]);
    // An absent or empty status passes, as do -1 and positive values; 0, -2 and lower mean there
    // is no file to store.
    if (status <= 0 && status != -1) {
      const std::u16string text = u"File " + path + u" does not exist on server";
      LogInfo(kFunction, __LINE__, text.c_str());
      return;
    }
  }
  // One plain name inside the folder: a leading separator dropped, the others made '_'.
  std::u16string name = path;
  // This has to give the same name as IconFileName, or the image list would look for another file:
  // "/icons/red.png" becomes "icons_red.png".
  if (!name.empty() && (name[0] == u'/' || name[0] == u'\\')) name.erase(0, 1);
  for (WCHAR& c : name) {
    if (c == u'/' || c == u'\\') c = u'_';
  }
  // Tested after the separators are replaced, so it judges the name that will really be opened,
  // including an empty one or "..".
  if (!_File::IsValidFileName(name.c_str())) {
    LogInfo(kFunction, __LINE__, u"Refused icon file name");
    return;
  }
  if (payloadLength < 0 || (payload == nullptr && payloadLength > 0)) {
    LogInfo(kFunction, __LINE__, u"Icon file without its bytes");
    return;
  }
  const std::u16string file = GetPathManager().MakeFilePath(PathFolder::MapObImg, name.c_str());
  if (file.empty()) return;
  SYSTEMTIME date{};
  if (fields.size() > 3) ParseCompactDateTime(&date, fields[3]);
  const auto count = static_cast<std::size_t>(payloadLength);
  // A packet without a date leaves the year at 0 and takes the branch without a time stamp.
  // Otherwise the stamp goes onto the file, since the list loads an icon only when its file
  // carries the server's time.
  if (date.wYear >= 2001) {
    _File::SaveFile(file.c_str(), payload, 0, count, _File::kCreateAlways, &date);
  } else {
    _File::OverwriteFile(file.c_str(), payload, count);
  }
  // The retry comes after the write and before the repaints, so that the paint they cause can
  // already load the new file.
  port_.RetryMapObjectImage(path.c_str());
  for (int slot = 0; slot < kScreenSlots; ++slot) {
    if (IDrovikanEventSource* source = port_.GetEventSource(slot)) source->InvalidateRect(nullptr);
    if (IMapPaneActions* pane = port_.GetMapPane(slot)) pane->RedrawMapObjectPopup();
  }
}

bool SessionTables::SendAddMapObject(std::int32_t viewId, const WCHAR* name, const WCHAR* code, double longitude,
                                     double latitude, std::int32_t radius, const char* points, const WCHAR* iconName,
                                     const WCHAR*, const WCHAR*) {
  const std::string pointText = points != nullptr ? points : "";
  // The points text goes into the packet as it is, unlike the fields built by Utf8Field. Letting
  // through only digits, ".", "-" and ";" keeps commas and line ends from shifting the fields.
  for (char c : pointText) {
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == ';')) {
      LogInfo(u"CConnection::SendAddMapObject", __LINE__, u"Refused points text");
      return false;
    }
  }
  std::string line = std::string(kAddMapObjectCode) + ",";
  line += Utf8Field(name, kTextBytes, true) + ",";
  line += Utf8Field(code, kTextBytes, true) + ",";
  line += Utf8Field(iconName, kTextBytes, true) + ",";
  // Both forms keep longitude, latitude and radius in the same places. A polygon leaves the radius
  // empty and adds its points as a fourth field; with a centre of 0,0 all three are empty, so
  // ",,," still puts the points fourth.
  if (!pointText.empty()) {
    if (longitude == 0 && latitude == 0) {
      line += ",,,";
    } else {
      line += FixedSixDecimals(longitude) + "," + FixedSixDecimals(latitude) + ",,";
    }
    line += pointText;
  } else {
    line += FixedSixDecimals(longitude) + "," + FixedSixDecimals(latitude) + "," + std::to_string(radius);
  }
  port_.SendPacket(line.c_str(), 0, viewId, 0, nullptr);
  return true;
}

}  // namespace MapObjects
