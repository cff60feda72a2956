/*
 * Keeps one alarm popup per vehicle in the shared g_list and plays the alarm sound. Show finds or
 * makes the vehicle's record, Fill turns the report into rows of text, and the next WM_PAINT
 * measures and draws them. WndProc gets from a window to its record by searching the list for the
 * handle, so no window holds a pointer and records may move when the array grows. CreateFonts has
 * to run before the first paint, because Paint selects the two fonts without making them. The list
 * has no lock, so calls must stay on one thread.
 */
#include "ui/popupalarmwindow.h"

#include <algorithm>

#include "core/boundedtext.h"
#include "core/diagnosticlog.h"
#include "core/textbuilder.h"
#include "core/texttable.h"
#include "core/uifonts.h"
#include "core/units.h"
#include "platform/win/cursor.h"
#include "platform/win/icon.h"
#include "platform/win/lasterror.h"
#include "platform/win/metrics.h"
#include "platform/win/module.h"
#include "platform/sound/playsound.h"
#include "platform/win/resource.h"
#include "platform/win/window.h"
#include "session/connection.h"
#include "session/vehicletables.h"
#include "vehicledata/cplog.h"
#include "vehicledata/node.h"
#include "vehicledata/packettypes.h"

namespace {

constexpr const WCHAR* kFile = u"popupalarmwindow";
constexpr const WCHAR* kFontFace = u"Verdana";
constexpr int kFontHeight = 15;
constexpr int kTitleCapacity = 128;
constexpr int kLabelCapacity = 128;
constexpr int kValueCapacity = 128;
constexpr int kWidth = 520;
constexpr int kHeight = 240;
constexpr int kMargin = 12;
constexpr int kGap = 20;
constexpr int kRowStep = 19;
constexpr int kFirstGrowth = 64;
constexpr int kBalloonWidthMeters = 1000;
// A COLORREF holds blue in the highest of its three colour bytes, so this is pure blue, not red.
constexpr COLORREF kLinkColor = 0x00FF0000;
// Where a new popup goes: the system's default place, cascading.
constexpr int kCascadeStart = 48;
constexpr int kCascadeStep = 24;
constexpr int kCascadeSteps = 10;

constinit PopupAlarmWindowList g_list{};

void DeleteFont(HFONT& font) {
  if (font != nullptr) DeleteObject(font);
  font = nullptr;
}

const WCHAR* TypeName(int type) { return PacketTypeTable::GetName(GetUserLanguage(), type); }

PopupAlarmWindow* RecordOf(HWND window) {
  PopupAlarmWindowList& list = g_list;
  for (std::int32_t i = 0; i < list.Count; ++i) {
    // Free records hold a null handle, so a null window would match the first of them; the extra
    // test stops that.
    if (list.Records[i].Window == window && window != nullptr) return &list.Records[i];
  }
  return nullptr;
}

// Runs before each window is made but does its work once: the flag in the list cuts later calls
// short, and a class the module already has counts as registered.
bool RegisterPopupClass(PopupAlarmWindowList& list) {
  if (list.ClassRegistered) return true;
  WNDCLASSW existing{};
  if (!GetClassInfoW(GetOwnModuleHandle(), kPopupAlarmClassName, &existing)) {
    WNDCLASSEXW info{};
    info.cbSize = sizeof(info);
    info.lpfnWndProc = &PopupAlarmWindow::WndProc;
    info.hInstance = GetOwnModuleHandle();
    // Shared icons: they live as long as the process, so as long as the class.
    info.hIcon = static_cast<HICON>(LoadImageW(info.hInstance, MAKEINTRESOURCEW(kPopupAlarmIconId), IMAGE_ICON,
                                               GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), LR_SHARED));
    info.hIconSm = static_cast<HICON>(LoadImageW(info.hInstance, MAKEINTRESOURCEW(kPopupAlarmIconId), IMAGE_ICON,
                                                 GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    info.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    info.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    info.lpszClassName = kPopupAlarmClassName;
    if (RegisterClassExW(&info) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
  }
  list.ClassRegistered = true;
  return true;
}

// The first free record, growing the list by max(64, count / 2) zeroed records; null when the
// list cannot grow.
PopupAlarmWindow* FreeRecord(PopupAlarmWindowList& list) {
  for (std::int32_t i = 0; i < list.Count; ++i) {
    if (list.Records[i].IsFree()) return &list.Records[i];
  }
  // From empty the list goes to 64 records, then 128, 192 and, once half the count exceeds 64, to
  // 288.
  const std::int32_t growth = std::max(kFirstGrowth, list.Count / 2);
  auto* grown = new (std::nothrow) PopupAlarmWindow[static_cast<std::size_t>(list.Count + growth)];
  if (grown == nullptr) return nullptr;
  // A record pointer taken before this point dangles after the delete, so it must be fetched
  // again. The windows are unaffected, since they are matched by handle.
  for (std::int32_t i = 0; i < list.Count; ++i) grown[i] = std::move(list.Records[i]);
  delete[] list.Records;
  list.Records = grown;
  const std::int32_t first = list.Count;
  list.Count += growth;
  return &list.Records[first];
}

}  // namespace

HFONT PopupAlarmWindow::FontNormal = nullptr;
HFONT PopupAlarmWindow::FontBold = nullptr;

void PopupAlarmWindow::CreateFonts() {
  if (FontNormal == nullptr) FontNormal = CreateUiFont(kFontFace, 0, kFontHeight);
  if (FontBold == nullptr) FontBold = CreateUiFont(kFontFace, kFontBold, kFontHeight);
}

bool PopupAlarmWindow::AddRow(const WCHAR* label, const WCHAR* value) {
  // An empty value counts as success, which lets Fill offer optional fields without testing them
  // first.
  if (value == nullptr || value[0] == 0) return true;
  if (RowCount >= kPopupAlarmRowCount) return false;
  PopupAlarmRow& row = Rows[static_cast<std::size_t>(RowCount++)];
  WCHAR text[kLabelCapacity];
  TextBuilder b{text, kLabelCapacity, 0, false};
  text[0] = 0;
  b.Append(label);
  b.Append(u":");
  // Both texts are copied into the row's own strings, so the caller can reuse its buffer right
  // after the call.
  row.Label = text;
  row.Value = value;
  row.LabelRect = RECT{};
  row.ValueRect = RECT{};
  return true;
}

void PopupAlarmWindow::Fill(const CNode& vehicle, const CPLOG& report) {
  // One known coordinate is enough for the report to supply both; the pair is never mixed from two
  // reports. A report with neither takes the position of the vehicle's latest report.
  const bool positioned = report.Longitude != kNoValue || report.Latitude != kNoValue;
  const CPLOG& latest = vehicle.State.LatestReport;
  Longitude = positioned ? report.Longitude : latest.Longitude;
  Latitude = positioned ? report.Latitude : latest.Latitude;
  const WCHAR* typeName = TypeName(report.PacketType);
  TextBuilder map{MapText, kPopupMapTextCapacity, 0, false};
  MapText[0] = 0;
  map.Append(vehicle.DisplayName.c_str());
  map.Append(u" ");
  map.Append(typeName);

  for (PopupAlarmRow& row : Rows) row = PopupAlarmRow{};
  RowCount = 0;
  LaidOut = false;

  // One buffer serves the formatted values in turn. It is emptied before the date, packet value,
  // speed and temperature are formatted, so that if nothing is written AddRow skips the row
  // instead of showing the previous value.
  WCHAR value[kValueCapacity];
  AddRow(GetText(TextKey::ARAC), vehicle.DisplayName.c_str());
  AddRow(GetText(TextKey::GRUP), vehicle.Group.c_str());
  AddRow(GetText(TextKey::SURUCU), vehicle.Driver.c_str());
  value[0] = 0;
  report.FormatDateTime(value, kValueCapacity, false, false);
  AddRow(GetText(TextKey::TARIH), value);
  AddRow(GetText(TextKey::ALARM_TURU), typeName);
  if (report.PacketValue != kNoValue) {
    const PacketTypeRow* type = PacketTypeTable::GetRow(report.PacketType);
    value[0] = 0;
    // Without a table row there are no decimals or kind to format with; the value stays empty and
    // AddRow drops it.
    if (type != nullptr) FormatPacketValue(value, kValueCapacity, report.PacketValue, type->Decimals, type->ValueKind);
    AddRow(typeName, value);
  }
  if (report.EventType == EVENTTYPE_CURRENTVALUE) AddRow(GetText(TextKey::Kaynak), GetText(TextKey::ANLIK_DEGER));
  if (report.EventType == EVENTTYPE_LOGVALUE) AddRow(GetText(TextKey::Kaynak), GetText(TextKey::LOG));
  if (report.Speed != kNoValue) {
    value[0] = 0;
    FormatSpeed(value, kValueCapacity, report.Speed, CG::Units.speedUnit, true, CG::Units.speedPrecision);
    AddRow(GetText(TextKey::HIZ), value);
  }
  if (report.StandstillSeconds > 0) AddRow(GetText(TextKey::DURAKLAMA_SURESI), report.StandstillText);
  if (report.IdlingSeconds > 0) AddRow(GetText(TextKey::ROLANTI_SURESI), report.IdlingText);
  if (report.IgnitionSeconds > 0) AddRow(GetText(TextKey::KONTAK_ACIK_SURESI), report.IgnitionText);
  // Returns the shared buffer itself, so the result holds only until the next value is formatted.
  auto number = [&value](int n) {
    IntegerToText(value, kValueCapacity, n, 10);
    return value;
  };
  if (report.TemperatureSensorNo != kNoValue) AddRow(GetText(TextKey::SENSOR), number(report.TemperatureSensorNo));
  if (report.Temperature != kNoValue) {
    value[0] = 0;
    FormatTemperature(value, kValueCapacity, report.Temperature, CG::Units.temperatureUnit, true, 1);
    AddRow(GetText(TextKey::SICAKLIK), value);
  }
  if (report.DoorSensorNo != kNoValue) AddRow(GetText(TextKey::SENSOR), number(report.DoorSensorNo));
  if (report.ChargePercent != kNoValue) {
    IntegerToText(value, kValueCapacity, report.ChargePercent, 10);
    // The builder starts at the end of the digits: 87 becomes "87 %".
    TextBuilder b{value, kValueCapacity, WcsLenSafe(value), false};
    b.Append(u" %");
    AddRow(GetText(TextKey::SARJ_DUZEYI), value);
  }
  AddRow(GetText(TextKey::SURUCU_TANIMA_BIRIMI), TranslateCardReaderError(report.DriverText.c_str()));
  AddRow(GetText(TextKey::BOLGE), report.RegionText);
  AddRow(GetText(TextKey::ROTA), report.RouteText);
  AddRow(GetText(TextKey::ADRES__Adres), report.FullAddress);
  // Must stay the last row: Paint colours the last value as the link and takes its rectangle for
  // the hit tests. The rows above take at most 20 of the 24 slots, so there is room for it.
  AddRow(GetText(TextKey::HARITA), GetText(TextKey::HARITADA_GOSTER));
}

void PopupAlarmWindow::Paint(HDC dc) {
  if (!LaidOut) {
    int y = kMargin;
    for (std::int32_t i = 0; i < RowCount; ++i) {
      PopupAlarmRow& row = Rows[static_cast<std::size_t>(i)];
      RECT label{};
      RECT value{};
      SelectObject(dc, FontBold);
      DrawTextW(dc, row.Label.c_str(), static_cast<int>(row.Label.size()), &label, DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
      SelectObject(dc, FontNormal);
      DrawTextW(dc, row.Value.c_str(), static_cast<int>(row.Value.size()), &value, DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
      const int labelWidth = label.right - label.left;
      const int valueWidth = value.right - value.left;
      row.LabelRect = RECT{kMargin, y, kMargin + labelWidth, y + kFontHeight};
      // The gap counts from the label's width, not its right edge. A label 60 wide spans 12 to 72
      // and its value starts at 60 + 20 = 80, leaving 8 pixels between them. Rows begin at y 12,
      // 31, 50 and so on.
      row.ValueRect = RECT{labelWidth + kGap, y, labelWidth + kGap + valueWidth, y + kFontHeight};
      y += kRowStep;
    }
    LinkRect = RowCount > 0 ? Rows[static_cast<std::size_t>(RowCount - 1)].ValueRect : RECT{};
    LaidOut = true;
  }
  const UINT format = DT_NOPREFIX | DT_NOCLIP | DT_SINGLELINE | DT_VCENTER;
  SetBkMode(dc, TRANSPARENT);
  for (std::int32_t i = 0; i < RowCount; ++i) {
    PopupAlarmRow& row = Rows[static_cast<std::size_t>(i)];
    SelectObject(dc, FontBold);
    DrawTextW(dc, row.Label.c_str(), static_cast<int>(row.Label.size()), &row.LabelRect, format);
    SelectObject(dc, FontNormal);
    const bool link = i == RowCount - 1;
    const COLORREF previous = link ? SetTextColor(dc, kLinkColor) : 0;
    DrawTextW(dc, row.Value.c_str(), static_cast<int>(row.Value.size()), &row.ValueRect, format);
    if (link) SetTextColor(dc, previous);
  }
}

bool PopupAlarmWindow::Show(int nodeIndex, const CPLOG& report) {
  PopupAlarmWindowList& list = g_list;
  if (!RegisterPopupClass(list)) return false;
  const CNode* vehicle = GetVehicleTables().Nodes.Get(nodeIndex);
  if (vehicle == nullptr) return false;
  for (std::int32_t i = 0; i < list.Count; ++i) {
    PopupAlarmWindow& record = list.Records[i];
    if (!record.IsFree() && vehicle->VehicleId == record.VehicleId) {
      record.Fill(*vehicle, report);
      return true;
    }
  }
  PopupAlarmWindow* record = FreeRecord(list);
  if (record == nullptr) return false;
  WCHAR title[kTitleCapacity];
  TextBuilder b{title, kTitleCapacity, 0, false};
  title[0] = 0;
  b.Append(vehicle->DisplayName.c_str());
  b.Append(u" - ");
  b.Append(TypeName(report.PacketType));
  // The position follows the record's slot and repeats after ten: slot 0 opens at 48, slot 9 at
  // 264 and slot 10 at 48 again, for both x and y.
  const int slot = static_cast<int>(record - list.Records) % kCascadeSteps;
  const int at = kCascadeStart + slot * kCascadeStep;
  HWND window = CreateWindowExW(0, kPopupAlarmClassName, title,
                                WS_VISIBLE | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX, at, at, kWidth, kHeight,
                                nullptr, nullptr, GetOwnModuleHandle(), nullptr);
  // The record is still untouched here: its vehicle id is written after the window exists, so a
  // failed creation leaves it free.
  if (window == nullptr) return false;
  WcsCopyN(record->VehicleId, kPopupVehicleIdCapacity, vehicle->VehicleId.c_str(),
           std::min(static_cast<int>(vehicle->VehicleId.size()), kPopupVehicleIdCapacity - 1));
  record->Window = window;
  record->Fill(*vehicle, report);
  // Messages sent during creation found no record and went to the default procedure, so the rows
  // need a paint of their own now.
  InvalidateRect(window, nullptr, TRUE);
  return true;
}

LRESULT PopupAlarmWindow::WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  PopupAlarmWindow* record = RecordOf(window);
  if (record == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC dc = BeginPaint(window, &paint);
      if (dc != nullptr) record->Paint(dc);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_SETCURSOR: {
      POINT point{};
      // WM_SETCURSOR carries no coordinates, so the position is read and turned into client
      // coordinates, which LinkRect uses.
      GetCursorPos(&point);
      ScreenToClient(window, &point);
      if (record->InLink(point.x, point.y)) {
        SetCursor(LoadCursorW(nullptr, IDC_HAND));
        return TRUE;
      }
      break;
    }
    case WM_LBUTTONUP:
      if (record->InLink(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))) {
        if (CConnection* connection = GetConnection()) {
          connection->ShowBalloonOnOnlineScreens(kBalloonWidthMeters, record->Longitude, record->Latitude,
                                                 record->MapText);
        }
      }
      return 0;
    case WM_CLOSE:
      // Dispose destroys the window itself, so the message must not go on to the default
      // procedure, which would destroy it a second time. The record is blank afterwards.
      record->Dispose();
      return 0;
    default: break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// The right and bottom edges are outside: a link from x 80 to 180 takes 80 through 179. A new
// record's rectangle is empty until its first paint, so it has no link yet.
bool PopupAlarmWindow::InLink(int x, int y) const {
  return x >= LinkRect.left && x < LinkRect.right && y >= LinkRect.top && y < LinkRect.bottom;
}

void PopupAlarmWindow::Dispose() {
  // DestroyWindow sends messages before it returns, and WndProc can still find the record then,
  // because it is cleared only afterwards.
  if (Window != nullptr && !DestroyWindow(Window)) {
    LogWriteError(GetDiagnosticLog(), kFile, u"PopupAlarmWindow::Dispose", __LINE__, GetLastError());
  }
  *this = PopupAlarmWindow{};
}

void PopupAlarmWindowList::Dispose() {
  // The windows go before the array, since destroying them calls WndProc, which searches it.
  for (std::int32_t i = 0; i < Count; ++i) Records[i].Dispose();
  delete[] Records;
  Records = nullptr;
  Count = 0;
  DeleteFont(PopupAlarmWindow::FontNormal);
  DeleteFont(PopupAlarmWindow::FontBold);
}

PopupAlarmWindowList& GetPopupAlarmWindowList() { return g_list; }

bool PopupAlarmServices::ShowPopupAlarmWindow(int nodeIndex, const CPLOG& report) {
  return PopupAlarmWindow::Show(nodeIndex, report);
}

void PopupAlarmServices::PlayAlarmWave(bool loop) {
  // Only a looped sound blocks new ones. A single play leaves the flag false, so the next alarm
  // starts its own sound.
  if (looping_) return;
  const DWORD flags = SND_RESOURCE | SND_ASYNC | (loop ? SND_LOOP : 0);
  PlaySoundW(MAKEINTRESOURCEW(kAlarmWaveResource), GetOwnModuleHandle(), flags);
  looping_ = loop;
}

void PopupAlarmServices::StopAlarmWave() {
  // A null sound name stops what PlaySound is playing; clearing the flag lets PlayAlarmWave start
  // again.
  PlaySoundW(nullptr, GetOwnModuleHandle(), SND_ASYNC);
  looping_ = false;
}

PopupAlarmServices& GetPopupAlarmServices() {
  static PopupAlarmServices services;
  return services;
}
