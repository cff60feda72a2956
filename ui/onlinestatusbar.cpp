#include "ui/onlinestatusbar.h"

#include <algorithm>

#include "core/hiddenwindow.h"
#include "core/texttable.h"
#include "core/units.h"
#include "platform/locale/locale.h"
#include "session/idrovikaneventsource.h"
#include "session/vehicletables.h"
#include "ui/panecolors.h"
#include "vehicledata/cplog.h"
#include "vehicledata/packettypes.h"

namespace {

constexpr int kRows = 16;
constexpr int kColumns = 6;
constexpr int kNoGpsPacketType = 2;
constexpr double kNoCoordinate = -10000.0;

// Text keys of the labels.
constexpr int kLicensePlate = 577, kDriver = 732, kCrew = 254, kServiceNo = 649, kGroup = 318,
              kVehiclePhone = 78, kDriverPhone = 748, kOwner = 621, kVehicleType = 79, kVehicleClass = 57,
              kBrand = 71, kModel = 72, kLoad = 884, kType = 818, kDate = 785, kTime = 612, kLastLocation = 714,
              kSmartCard = 746, kSpeed = 358, kAddress = 10, kDailyDistance = 323, kLatitude = 268,
              kLongitude = 138;

bool HasPosition(const CPLOG& r) {
  return r.Longitude != kNoCoordinate && r.Latitude != kNoCoordinate && !(r.Longitude == 0 && r.Latitude == 0) &&
         r.LocalDateTime.wYear > 2000;
}

// Short date and time of the report; both empty for year 0.
void FormatDateAndTime(const SYSTEMTIME& t, WCHAR* date, int dateCapacity, WCHAR* time, int timeCapacity) {
  date[0] = time[0] = 0;
  if (t.wYear == 0) return;
  GetDateFormat(&t, nullptr, date, dateCapacity);
  GetTimeFormat(&t, nullptr, time, timeCapacity);
}

void CopyCut(WCHAR* out, int capacity, const std::u16string& text) {
  const int n = std::min(static_cast<int>(text.size()), capacity - 1);
  std::copy_n(text.data(), n, out);
  out[n] = 0;
}

}  // namespace

void OnlineStatusBar::CreatePane(HWND parent, const RECT& rect) {
  if (IsCreated()) return;
  if (!Create(nullptr, parent, 0, 0, rect.right - rect.left, rect.bottom - rect.top, false)) return;
  SetBackgroundColor(0x00FFFFFF);
  SetOddRowColor(0x00FFFFFF);
  SetEvenRowColor(0x00FFFFFF);
  SetHeaderColor(PaneColors::ListHeader);
  SetGridColor(0x00F0F0F0);
  SetFont(u"Arial", 0, 14);
  Table.HeaderHeight = 0;
  GridLineWidth = 0;
  Table.LayoutDirty = true;
  SelectionEnabled = false;
  CloseButtonShown = true;
  ViewToggleShown = false;
}

void OnlineStatusBar::SetNode(int nodeIndex) {
  const CNode* node = GetVehicleTables().Nodes.Get(nodeIndex);
  nodeIndex_ = node != nullptr ? nodeIndex : -1;
  nodeId_ = node != nullptr ? node->VehicleId : std::u16string();
  ShowNode(nodeIndex_, -1, false);
}

void OnlineStatusBar::OnVehicleTableReset() {
  Table.Destroy();
  Table.LayoutDirty = true;
  if (nodeIndex_ < 0) return;
  nodeIndex_ = nodeId_.empty() ? -1 : GetVehicleTables().FindNode(nodeId_.c_str());
  if (nodeIndex_ < 0) {
    nodeId_.clear();
    RepaintIfVisible();
    return;
  }
  ShowNode(nodeIndex_, -1, false);
}

void OnlineStatusBar::EmptyTexts() {
  for (WCHAR* text : {date_, time_, speed_, dailyDistance_, noGpsDate_, noGpsTime_}) text[0] = 0;
}

int OnlineStatusBar::AddPair(int labelColumn, int row, const WCHAR* label, const WCHAR* value) {
  Table.SetCell(row, labelColumn, label, -1);
  Table.SetCell(row, labelColumn + 1, value, -1);
  return row + 1;
}

void OnlineStatusBar::ShowNode(int nodeIndex, int packetType, bool highlight) {
  if (nodeIndex < 0 || nodeIndex != nodeIndex_) return;
  const CNode* node = GetVehicleTables().Nodes.Get(nodeIndex);
  if (node == nullptr || node->VehicleId != nodeId_) return;
  EmptyTexts();
  if (!Table.Create(kRows, kColumns)) return;
  Table.Columns[4].MinWidth = 1;
  Table.Columns[5].MinWidth = 1;
  for (ListViewRow& row : Table.Rows) row.State = kRowShown;
  for (ListViewCell& cell : Table.Cells) cell.TopAligned = true;
  Table.SetColumnBold(0, true);
  Table.Columns[0].MinWidth = 100;
  Table.Columns[1].MinWidth = 120;

  // Identity pair.
  int identityRows = 0;
  const struct {
    const WCHAR* label;
    const std::u16string& value;
  } identity[] = {
      {GetText(kLicensePlate), node->LicensePlate}, {GetText(kDriver), node->Driver},
      {GetText(kCrew), node->AlternateNameE},       {GetText(kServiceNo), node->AlternateNameO},
      {GetText_CIHAZ_NO(), node->VehicleId},    {GetText(kGroup), node->Group},
      {GetText(kVehiclePhone), node->VehiclePhone}, {GetText(kDriverPhone), node->DriverPhone},
      {GetText(kOwner), node->Owner},               {GetText(kVehicleType), node->FurtherText1},
      {GetText(kVehicleClass), node->VehicleClass}, {GetText(kBrand), node->Brand},
      {GetText(kModel), node->Model},               {GetText(kLoad), node->FurtherText2},
  };
  for (const auto& entry : identity) {
    if (!entry.value.empty()) identityRows = AddPair(0, identityRows, entry.label, entry.value.c_str());
  }

  // No-GPS pair.
  int noGpsRows = 0;
  int p = 2;
  const int language = GetUserLanguage();
  if (const CPLOG* noGps = node->State.GetStored(kNoGpsPacketType)) {
    Table.SetColumnBold(2, true);
    Table.Columns[2].MinWidth = 100;
    Table.Columns[3].MinWidth = 150;
    FormatDateAndTime(noGps->LocalDateTime, noGpsDate_, 32, noGpsTime_, 16);
    const WCHAR* name = PacketTypeTable::GetName(language, kNoGpsPacketType);
    Table.SetCell(0, 2, name, -1);
    Table.GetCell(0, 2)->Span = 2;
    AddPair(2, 1, GetText(kType), name);
    AddPair(2, 2, GetText(kDate), noGpsDate_);
    AddPair(2, 3, GetText(kTime), noGpsTime_);
    noGpsRows = 4;
    if (highlight && packetType == kNoGpsPacketType) {
      const double now = GetUptimeSeconds();
      for (int r = 1; r <= 3; ++r) Table.SetCellStamp(r, 3, now);
    }
    p = 4;
  }

  // Position pair.
  int positionRows = 0;
  const CPLOG& latest = node->State.LatestReport;
  if (HasPosition(latest)) {
    Table.SetColumnBold(p, true);
    Table.Columns[static_cast<size_t>(p)].MinWidth = 100;
    Table.Columns[static_cast<size_t>(p + 1)].MinWidth = 150;
    FormatDateAndTime(latest.LocalDateTime, date_, 32, time_, 16);
    {
      std::u16string speed = latest.SpeedText.Text();
      if (speed.size() < 15) speed += std::u16string(u" ") + GetSpeedUnitName(CG::Units.speedUnit);
      CopyCut(speed_, 16, speed);
    }
    int row = 0;
    if (noGpsRows > 0) {
      Table.SetCell(0, p, GetText(kLastLocation), -1);
      Table.GetCell(0, p)->Span = 2;
      row = 1;
    }
    const WCHAR* smartCard = TranslateCardReaderError(latest.DriverText.c_str());
    if (smartCard != nullptr && smartCard[0] != 0) row = AddPair(p, row, GetText(kSmartCard), smartCard);
    row = AddPair(p, row, GetText(kType), PacketTypeTable::GetName(language, latest.PacketType));
    row = AddPair(p, row, GetText(kDate), date_);
    row = AddPair(p, row, GetText(kTime), time_);
    row = AddPair(p, row, GetText(kSpeed), speed_);
    row = AddPair(p, row, GetText(kAddress), latest.FullAddress);
    const double daily = node->GetDailyDistance();
    if (latest.Odometer > 0 && daily >= 0) {
      FormatDistance(dailyDistance_, 32, daily, CG::Units.distanceUnit, true, false, 2);
      row = AddPair(p, row, GetText(kDailyDistance), dailyDistance_);
    }
    row = AddPair(p, row, GetText(kLatitude), latest.LatitudeText);
    row = AddPair(p, row, GetText(kLongitude), latest.LongitudeText);
    positionRows = row;
    if (highlight && packetType != -1 && packetType != kNoGpsPacketType) {
      const double now = GetUptimeSeconds();
      for (int r = 1; r < positionRows; ++r) Table.SetCellStamp(r, p + 1, now);
    }
  }

  const int used = std::max({identityRows, noGpsRows, positionRows});
  for (int r = used; r < kRows; ++r) Table.Rows[static_cast<size_t>(r)].State = kRowHidden;
  RepaintIfVisible();
}

void OnlineStatusBar::Invalidate(const RECT& rect) {
  if (Link != nullptr && Link->EventSource != nullptr) Link->EventSource->InvalidateRect(&rect);
}

void OnlineStatusBar::OnMapButton() {
  if (Link != nullptr && Link->EventSource != nullptr) Link->EventSource->ResetCurrentScreen();
}
