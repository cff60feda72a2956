// OnlineListView: the vehicle list of an online screen, one row per record of the session's
// vehicle table (row r is vehicle r), a row shown while the screen's vehicle selection includes
// the vehicle. Its columns are the ones the user switched on ([LVOnline]) that the account's
// user-interface options allow, in one fixed order; the first may show the vehicle's marker.
//
// A report refills only its vehicle's row (UpdateRow) and flashes it; a vehicle table rebuilt
// needs Refresh, which re-points every cell. A row click selects the vehicle: the screen's status
// bar shows it.
//
// Owns: its table (through CListView) and its seven unit titles. Borrows: every cell text (they
// point into the vehicle records, kept until the next refill) and the screen link. UI thread only.
#pragma once

#include <array>

#include "core/inisettings.h"
#include "session/screenlink.h"
#include "ui/listview.h"

class CNode;

// One possible column of the online list.
struct OnlineColumnEntry {
  int Column;      // COLUMN id
  int Option;      // UIOPTION that must be on; 0 none; -1 the radio-status switch
  int TitleKey;    // text key; 0: one of the list's own unit titles
  int MinWidth;    // 0: stretchable
  bool Wrap;
};

// The possible columns in display order.
extern const std::array<OnlineColumnEntry, 72> kOnlineColumns;

inline constexpr int kOnlineTitleCapacity = 51;
inline constexpr int kIconRowHeight = 35;

class OnlineListView : public CListView {
 public:
  OnlineListView();
  ~OnlineListView() override;

  // Drops the table and the pane's window parts; the next layout creates them again.
  void Clear();
  // Rebuilds columns and rows from the vehicle table and the column settings.
  void Refresh();
  // Re-points one vehicle's row after a report; repaints unless it was hidden and stays hidden.
  void UpdateRow(int nodeIndex, bool highlight);
  // The row's vehicle becomes the screen's chosen one: the status bar shows it.
  void CentreOnRowVehicle(int row, int column, bool showMap);

  // Sets every column index (-1 not shown) from the settings and options; the number taken.
  int AssignColumns(const IniSettings::Columns& shown);
  int ColumnIndex(int column) const;
  bool IsFilled() const { return filled_; }
  int LastCentredNode() const { return lastCentred_; }

  void SetSpeedTitle();
  void SetDailyDistanceTitle();
  void SetOdometerTitle();
  void SetAltitudeTitle();

  ScreenLink* Link = nullptr;

  // IListViewEvents
  bool IsRowShown(int row) override;
  void OnColumnClick(int column) override;
  void OnRowClick(int row, int column) override { CentreOnRowVehicle(row, column, false); }
  void OnRowDoubleClick(int row, int column) override { CentreOnRowVehicle(row, column, true); }
  void OnShownRowCountChanged(int count) override;
  void Invalidate(const RECT& rect) override;
  bool OnKey(int key, int flags) override { return CListView::OnKeyDown(key, flags); }
  void OnMapButton() override {}
  void OnToggleMapButton() override {}
  void OnListAlignChanged(int) override {}
  bool DrawCell(HDC, int, RECT*, bool) override { return false; }
  const WCHAR* GetRowText(int) override { return u""; }

 private:
  void BuildColumns();
  void FillRow(const CNode& node, int row);
  void MakeTitles();
  const WCHAR* TitleOf(const OnlineColumnEntry& entry) const;

  WCHAR speedTitle_[kOnlineTitleCapacity] = {};
  WCHAR dailyDistanceTitle_[kOnlineTitleCapacity] = {};
  WCHAR odometerTitle_[kOnlineTitleCapacity] = {};
  WCHAR altitudeTitle_[kOnlineTitleCapacity] = {};
  WCHAR chargeTitle_[kOnlineTitleCapacity] = {};
  WCHAR powerTitle_[kOnlineTitleCapacity] = {};
  WCHAR humidityTitle_[kOnlineTitleCapacity] = {};
  bool filled_ = false;
  int lastCentred_ = -1;
  std::array<short, kColumnCount> columnIndex_{};
};
